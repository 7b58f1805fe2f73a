#pragma once
// The chart engine's tuning and diagnostic settings: built-in defaults, overridden by the keys of
// group "JubLib" of an INI file beside the chart ("<chart>.ini", then "jub.ini") or in the chart
// folder ("jub.ini"). The file comes from a card: values that would break the renderer keep their
// defaults, and the default chart can only name a file inside the folder.

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPen>
#include <vector>

#include "chartengine/features/jub_depth.h"

namespace JubLib {

class JubSettings {
public:
    // The defaults; both hazard text pens exist already, in their default colours.
    JubSettings();
    // The defaults, then load(path).
    explicit JubSettings(const QString& path);
    ~JubSettings() = default;

    // Chooses the settings file of path: a folder's "jub.ini"; for a file, "<name without its
    // last suffix>.ini" beside it, else that folder's "jub.ini". Only a regular file that exists
    // is read; otherwise nothing changes and jubIniFound stays false. Never throws.
    void load(const QString& path);

    // The colour of a hexadecimal text: 0xAARRGGBB, an alpha of 0 meaning opaque;
    // defaultColor for a text that does not convert or is 0.
    QColor getColor(const QString& colorAsString, QColor defaultColor) const;
    // A new pen on every call: default when no boundary pen is set, else the boundary colour at
    // scaleFactor times the thickness. tileSize does not matter.
    QSharedPointer<QPen> getBoundaryPen(int tileSize, double scaleFactor) const;
    const QSharedPointer<QPen>& getHazardTextOutlinePen() const { return m_hazardOutlinePen; }
    const QSharedPointer<QPen>& getHazardTextPen() const { return m_hazardPen; }

    void setDisplayPixelsPerMeter(int ppm) { m_displayPixelsPerMeter = ppm; }
    int displayPixelsPerMeter() const { return m_displayPixelsPerMeter; }
    bool hasDisplayPixelsPerMeter() const { return m_displayPixelsPerMeter != -1; }
    JubDepth maxContourDepth() const { return JubDepth::FromFeet(m_maxContourDepthFeet); }
    QColor getBackgroundColor(QColor chartColor) const;
    bool isLineOffsetUsed() const { return m_defaultLineOffset != -1; }
    bool outputRenderTimes() const { return !m_renderTimesFilename.isEmpty(); }

    bool jubIniFound() const { return m_jubIniFound; }
    // The settings file load read; empty when none was chosen.
    QString settingsFile() const { return m_settingsFile; }
    bool displayTileId() const { return m_displayTileId; }
    bool displayRenderTime() const { return m_displayRenderTime; }
    bool displayPivotPoint() const { return m_displayPivotPoint; }
    bool antiAlias() const { return m_antiAlias; }
    bool uniqueStringPerTile() const { return m_uniqueStringPerTile; }
    bool uniqueStringPerFrame() const { return m_uniqueStringPerFrame; }
    // Null until a settings file is read; then relative to the chart folder.
    QString defaultChart() const { return m_defaultChart; }
    QString defaultTheme() const { return m_defaultTheme; }
    bool drawBoundaryPen() const { return m_drawBoundaryPen; }
    qreal boundaryPenThickness() const { return m_boundaryPenThickness; }
    QColor boundaryPenColor() const { return m_boundaryPenColor; }
    int defaultLineOffset() const { return m_defaultLineOffset; }
    int contourGridSize() const { return m_contourGridSize; }
    double contourGridDeadspace() const { return m_contourGridDeadspace; }
    int contourChainsPerFeature() const { return m_contourChainsPerFeature; }
    int contourLabelsPerChain() const { return m_contourLabelsPerChain; }
    int contourDistanceBetween() const { return m_contourDistanceBetween; }
    int contourOverzoomLevels() const { return m_contourOverzoomLevels; }
    QString renderTimesFilename() const { return m_renderTimesFilename; }
    int encMinLevelAdjustment() const { return m_encMinLevelAdjustment; }
    bool useMinimumZOrder() const { return m_useMinimumZOrder; }
    qreal minimumZOrder() const { return m_minimumZOrder; }
    std::vector<int> disabledLayers() const { return m_disabledLayers; }
    bool rasterTransparency() const { return m_rasterTransparency; }
    bool renderENC() const { return m_renderEnc; }
    bool renderUnprocessedEncCS() const { return m_renderUnprocessedEncCs; }
    bool renderXQvector() const { return m_renderXQvector; }
    bool renderNautical() const { return m_renderNautical; }
    bool renderFishing() const { return m_renderFishing; }
    bool renderHdBoundary() const { return m_renderHdBoundary; }
    int defaultDepthAreaMinimum() const { return m_depthAreaMinimum; }
    int defaultDepthAreaMaximum() const { return m_depthAreaMaximum; }
    QColor defaultDepthAreaMinimumColor() const { return m_defaultDepthAreaMinimumColor; }
    QColor defaultDepthAreaMaximumColor() const { return m_defaultDepthAreaMaximumColor; }
    int maxContourDepthFeet() const { return m_maxContourDepthFeet; }

private:
    static QSharedPointer<QPen> hazardPen(const QColor& color);

    bool m_jubIniFound = false;
    bool m_displayTileId = false;
    bool m_displayRenderTime = false;
    bool m_displayPivotPoint = false;
    bool m_antiAlias = false;
    bool m_uniqueStringPerTile = false;
    bool m_uniqueStringPerFrame = false;
    QString m_defaultChart;
    QString m_defaultTheme;
    int m_defaultLineOffset = -1;
    bool m_drawBoundaryPen = false;
    qreal m_boundaryPenThickness = 0.0;
    QColor m_boundaryPenColor;
    int m_contourGridSize = 4;
    double m_contourGridDeadspace = 0.3;
    int m_contourChainsPerFeature = 100;
    int m_contourLabelsPerChain = 6;
    int m_contourDistanceBetween = 60;
    int m_contourOverzoomLevels = 3;
    QString m_renderTimesFilename{""};
    int m_encMinLevelAdjustment = 0;
    int m_displayPixelsPerMeter = -1;
    qreal m_minimumZOrder = -100.0;
    bool m_useMinimumZOrder = false;
    std::vector<int> m_disabledLayers;
    bool m_rasterTransparency = false;
    bool m_renderEnc = true;
    bool m_renderUnprocessedEncCs = false;
    bool m_renderXQvector = true;
    int m_depthAreaMinimum = 0;
    int m_depthAreaMaximum = 10000;
    QColor m_defaultDepthAreaMinimumColor{255, 204, 153};
    QColor m_defaultDepthAreaMaximumColor{255, 128, 0};
    QSharedPointer<QPen> m_hazardOutlinePen;
    QSharedPointer<QPen> m_hazardPen;
    bool m_renderNautical = true;
    bool m_renderFishing = true;
    bool m_renderHdBoundary = false;
    QColor m_backgroundColor;
    int m_maxContourDepthFeet = 36000;
    QString m_settingsFile;
};

typedef QSharedPointer<JubSettings> JubSettingsPtr;

}  // namespace JubLib

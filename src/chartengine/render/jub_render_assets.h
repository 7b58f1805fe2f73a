#pragma once

#include <QtCore/QRect>
#include <QtCore/QSharedPointer>
#include <QtCore/QtGlobal>
#include <climits>
#include <map>
#include <vector>

#include "chartengine/render/jub_render_item.h"
#include "chartengine/render/jub_render_types.h"

namespace JubLib {

class JubDepth;
class JubPresentation;
class JubSettings;
class JubViewOptions;

// The drawing kit of one chart file: pens, brushes, fonts and font metrics built from its
// presentation on first use and shared by every object that names the same definition.
// One drawing thread at a time: look-ups fill the caches.
class JubRenderAssets {
public:
    // No presentation: only the depth brush, depth units and accessors answer.
    JubRenderAssets();
    // Settings and resolution image may be left out; the display resolution then comes from the
    // fonts' own rule.
    explicit JubRenderAssets(QSharedPointer<JubPresentation> presentation,
                             QSharedPointer<JubSettings> settings = {}, const QImage& dpiImage = QImage());
    ~JubRenderAssets();
    JubRenderAssets(const JubRenderAssets&) = delete;
    JubRenderAssets& operator=(const JubRenderAssets&) = delete;

    // All throw "Object is not initialized yet!" without a presentation. An index outside the
    // caches gives null instead of reaching past them (it comes from the card unchecked).
    QPenPtr GetPen(Int32 index, qreal scaleFactor);
    QPenPtr GetBackgroundPen(Int32 index, qreal scaleFactor);
    const QBrushPtr& GetBrush(Int32 index);
    // Held here until the presentation changes: drawing takes them for every label.
    const QPenPtr& GetTextPen(Int32 index);
    const QPenPtr& GetTextOutlinePen(Int32 index);
    const QFontPtr& GetFont(Int32 index);
    QFontMetricsPtr GetFontMetrics(Int32 index);
    QPenPtr GetEncPen(unsigned colourIndex) const;
    QBrushPtr GetEncBrush(unsigned colourIndex, unsigned char alpha) const;
    // Null without view options.
    QBrushPtr GetDepthBrush(const JubDepth& shallow, const JubDepth& deep, bool checkAll) const;

    // References: labels ask for these per item, and a copy costs two atomic operations.
    const QSharedPointer<JubPresentation>& presentation() const { return m_presentation; }
    const QSharedPointer<JubSettings>& settings() const { return m_settings; }
    const QSharedPointer<JubViewOptions>& viewOptions() const { return m_viewOptions; }
    void SetViewOptions(QSharedPointer<JubViewOptions> viewOptions) { m_viewOptions = viewOptions; }
    const QImage* getDpiImage() const { return &m_dpiImage; }
    // Metres without view options.
    byte getDepthUnits() const;

    // Drops every cached object and every slot.
    void clear();
    // Empties every slot and keeps the sizes: objects are built again from the current tables.
    void reset();

    // Cache sizes, for owners and tests.
    int lineSlots() const { return (int)m_foregroundPens.size(); }
    int areaSlots() const { return (int)m_brushes.size(); }
    int textSlots() const { return (int)m_fonts.size(); }
    int encSlots() const { return (int)m_encPens.size(); }
    int penCount(Int32 index) const;

    QSharedPointer<JubPresentation> m_presentation;
    std::vector<std::map<qreal, QPenPtr>> m_backgroundPens;
    std::vector<std::map<qreal, QPenPtr>> m_foregroundPens;
    std::vector<QBrushPtr> m_brushes;
    std::vector<QFontPtr> m_fonts;
    std::vector<QFontMetricsPtr> m_fontMetrics;
    std::vector<QPenPtr> m_textPens;
    std::vector<QPenPtr> m_textOutlinePens;
    std::vector<QPenPtr> m_encPens;
    std::vector<QBrushPtr> m_encBrushes;
    QSharedPointer<JubViewOptions> m_viewOptions;
    QImage m_dpiImage;  // its dotsPerMeterX is the display's resolution
    QSharedPointer<JubSettings> m_settings;

private:
    void init(int pens, int brushes, int fonts, int encPens, int encBrushes);
    void requirePresentation() const;
    QFontPtr buildFont(Int32 index) const;
};
typedef QSharedPointer<JubRenderAssets> JubRenderAssetsPtr;

// What S-52 line and area drawing passes down: an optional fixed pen, fill, overlay and pattern
// images with their view boxes, and the render assets for everything else.
class JubEncRenderAssets {
public:
    JubEncRenderAssets(JubRenderAssetsPtr renderAssets, JubQImagePtr lineImage, JubQImagePtr areaImage)
        : m_lineImage(lineImage), m_areaImage(areaImage), m_renderAssets(renderAssets) {}
    JubEncRenderAssets(JubRenderAssetsPtr renderAssets, QBrushPtr brush)
        : m_brush(brush), m_renderAssets(renderAssets) {}
    JubEncRenderAssets(JubRenderAssetsPtr renderAssets, QPenPtr pen)
        : m_pen(pen), m_renderAssets(renderAssets) {}
    JubEncRenderAssets(JubRenderAssetsPtr renderAssets, QPenPtr pen, QBrushPtr brush)
        : m_pen(pen), m_brush(brush), m_renderAssets(renderAssets) {}
    JubEncRenderAssets(JubRenderAssetsPtr renderAssets, QPenPtr pen, QBrushPtr brush, JubQImagePtr lineImage,
                       JubQImagePtr areaImage)
        : m_pen(pen),
          m_brush(brush),
          m_lineImage(lineImage),
          m_areaImage(areaImage),
          m_renderAssets(renderAssets) {}

    QPenPtr GetPen() const { return m_pen; }
    QPenPtr GetPen(int lineIndex, float scaleFactor) const;
    QBrushPtr GetBrush() const { return m_brush; }
    JubQImagePtr GetAreaImage() const { return m_areaImage; }
    JubQImagePtr GetLineImage() const { return m_lineImage; }
    JubRenderAssetsPtr GetRenderAssets() const { return m_renderAssets; }
    QBrushPtr overlayBrush() const { return m_overlayBrush; }
    QRect viewBox() const { return m_viewBox; }
    QRect overlayViewBox() const { return m_overlayViewBox; }
    void setViewBox(const QRect& box) { m_viewBox = box; }
    void setOverlayBrush(QBrushPtr brush) { m_overlayBrush = brush; }
    void setOverlayViewBox(const QRect& box) { m_overlayViewBox = box; }
    // The brush is the area's whole fill, already weighed against the view's shades and
    // highlights: the area's drawing takes it as it is.
    bool fillDecided() const { return m_fillDecided; }
    void setFillDecided(bool decided) { m_fillDecided = decided; }

    bool hasPen() const { return !m_pen.isNull(); }
    bool hasBrush() const { return !m_brush.isNull(); }
    bool hasAreaImage() const { return !m_areaImage.isNull(); }
    bool hasLineImage() const { return !m_lineImage.isNull(); }
    bool hasOverlayBrush() const { return !m_overlayBrush.isNull(); }
    bool hasViewBox() const { return m_viewBox.width() > 0; }
    bool hasOverlayViewBox() const { return m_overlayViewBox.width() > 0; }

    // Null without render assets or view options.
    QBrushPtr GetDepthBrush(const JubDepth& shallow, const JubDepth& deep) const;

private:
    QPenPtr m_pen;
    QBrushPtr m_brush;
    QBrushPtr m_overlayBrush;
    JubQImagePtr m_lineImage;
    JubQImagePtr m_areaImage;
    QRect m_viewBox;
    QRect m_overlayViewBox;
    bool m_fillDecided = false;
    JubRenderAssetsPtr m_renderAssets;
};
typedef QSharedPointer<JubEncRenderAssets> JubEncRenderAssetsPtr;

// Per-tile render assets: the tile's origin in tile-size units and a fudge factor.
class JubTileRenderAssets {
public:
    // index × size in pixels. Pattern phases are taken from these modulo the pattern's size, so
    // they keep 64 bits: deep levels reach beyond the range of int.
    static Int64 pixelOffset(Int64 index, Int64 size) { return index * size; }
    Int64 m_xOffset = 0;
    Int64 m_yOffset = 0;
    qreal m_fudgeFactor = 1.0;
};

}  // namespace JubLib

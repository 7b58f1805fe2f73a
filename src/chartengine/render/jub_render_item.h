#pragma once
// Stand-in until render items are drawn: the items and placements a vector tile builds, with the
// fields the tile sets and reads, the vector-object constructor and the sounding factory. Items
// are values; placements are shared lists that the tile replaces, never edits. Render draws
// nothing yet: a process-wide hook (set by tests only) sees its calls.

#include <QtCore/QList>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QUuid>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPen>
#include <QtGui/QTransform>
#include <functional>

#include "chartengine/features/jub_depth.h"
#include "chartengine/features/jub_feature_definition.h"
#include "chartengine/files/jub_points.h"
#include "chartengine/files/jub_presentation_structs.h"
#include "chartengine/files/jub_types.h"

class QPainter;

namespace JubLib {

class JubFile;
class JubPresentation;
class JubTextPlotInterface;
class JubRenderAssets;
class JubSounding;
class JubTileId;
class JubVectorObject;

// One placement: tile fractions (0 to 1 across the producing tile) and a direction.
class JubRenderPosition {
public:
    JubRenderPosition() = default;
    JubRenderPosition(JubTilePointF location, float angleRad) : m_location(location), m_angleRad(angleRad) {}

    JubTilePointF m_location;
    float m_angleRad = 0;
};
typedef QSharedPointer<QList<JubRenderPosition>> JubRenderPositionVectorPtr;

class JubRenderItem {
public:
    JubRenderItem() = default;
    // Levels from the object's render hints and its definition; feature id and type; no placement.
    JubRenderItem(const JubVectorObject& object, QSharedPointer<JubFile> file, JubTileId tileId);

    // Trimmed; an empty result clears the text.
    void SetText(const QString& text);
    void SetDepth(const JubDepth& depth) {
        m_jubDepth = depth;
        m_hasDepth = true;
    }
    // Something to draw, whatever the level.
    bool NeedsRendering() const {
        return m_render && (m_hasText || m_hasIcon || m_tideStationId >= 0 || m_svgSymbolIndex >= 0 ||
                            !m_vectorSymbolName.isEmpty() || m_hasDepth || m_hasImage || m_hasEncText);
    }
    // One line for dumps and test failures.
    QString ToString() const;
    // Draws the item through the transform (tile fractions to the painter) at the level, its
    // texts checked against the others of the checker.
    void Render(QPainter& painter, QTransform transform, QSharedPointer<JubPresentation> presentation,
                QSharedPointer<JubRenderAssets> renderAssets, int level, double rotation,
                QSharedPointer<JubTextPlotInterface> textPlot);

    // Outlined text with its baseline at anchorLocation - offset; throws "Font is missing" without
    // a font, draws nothing without a pen.
    static void RenderText(QPainter& painter, QPointF anchorLocation, JubPixelPoint offset,
                           const QString& text, QSharedPointer<QFont> font,
                           QSharedPointer<QPen> foregroundPen, QSharedPointer<QPen> outlinePen,
                           QSharedPointer<QFontMetrics> fontMetrics);
    static void RenderText(QPainter& painter, QRectF rect, int flags, const QString& text,
                           QSharedPointer<QFont> font, QSharedPointer<QPen> foregroundPen,
                           QSharedPointer<QPen> outlinePen);
    // The icon's cell of the texture map with its top-left corner at the anchor plus the cell's delta.
    static void RenderIcon(QPainter& painter, QPointF anchorLocation, QSharedPointer<QImage> iconTextureMap,
                           const TextureInfoStruct& textureInfo);

    JubRenderPositionVectorPtr m_positions{new QList<JubRenderPosition>};
    bool m_hasText = false;
    QString m_text;
    Int32 m_textStyleIndex = -1;
    bool m_hasIcon = false;
    Int32 m_iconIndex = 0;
    QUuid m_textureMapUuid;
    JubPixelPoint m_iconPixelOffset;
    Int32 m_svgSymbolIndex = -1;
    Int32 m_tideStationId = -1;
    bool m_linkTextAndIcon = false;
    bool m_render = true;
    sbyte m_minLevel = 0;
    sbyte m_maxLevel = 0;
    bool m_hasDepth = false;
    JubDepth m_jubDepth;
    bool m_isHazard = false;
    Int32 m_pointFlags = 0;
    QString m_vectorSymbolName;
    float m_zOrder = 0;
    Int32 m_featureId = 0;
    JubFeatureTypes m_featureType = JubFeatureTypes_General;
    bool m_hasImage = false;
    bool m_hasEncText = false;
    byte m_textGrouping = 127;
    byte m_renderOrder = 0;
    bool m_hasContourLabel = false;
};
typedef QSharedPointer<QList<JubRenderItem>> JubRenderItemVectorPtr;

typedef std::function<void(const JubRenderItem& item, QPainter& painter, const QTransform& transform,
                           int level)>
    JubRenderItemRenderHook;
void JubSetRenderItemRenderHook(JubRenderItemRenderHook hook);

class JubRenderItemFactory {
public:
    // The depth figure of one sounding at its position; unsafe soundings take the hazard digits.
    static JubRenderItem CreateFromSounding(const JubVectorObject& object, JubSounding sounding,
                                            QSharedPointer<JubFile> file, JubTileId tileId,
                                            QSharedPointer<JubPresentation> presentation,
                                            QSharedPointer<JubRenderAssets> renderAssets);
};

}  // namespace JubLib

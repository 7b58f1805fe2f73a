#pragma once
// The things a chart tile hands over to be drawn above its areas and lines: icons, labels, depth
// figures, pre-rendered images and tide or current stations, each with one or more placements.
// Items are values: copies own their placements, assigned items share them with their source.

#include <QtCore/QList>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QUuid>
#include <QtCore/QWeakPointer>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPen>
#include <QtGui/QTransform>
#include <atomic>
#include <functional>

#include "chartengine/features/jub_depth.h"
#include "chartengine/features/jub_feature_definition.h"
#include "chartengine/features/jub_height.h"
#include "chartengine/files/jub_points.h"
#include "chartengine/files/jub_presentation_structs.h"
#include "chartengine/files/jub_types.h"
#include "chartengine/files/jub_values.h"
#include "chartengine/query/jub_datetime.h"
#include "chartengine/render/jub_render_types.h"

class QPainter;
class QSvgRenderer;

namespace JubLib {

class JubFile;
class JubPresentation;
class JubTextPlotInterface;
class JubRenderAssets;
class JubSounding;
class JubSoundingTexture;
class JubTileId;
class JubPlottedItems;
class JubVectorObject;
class JubView;
class JubViewOptions;

// One placement: tile fractions (0 to 1 across the producing tile) and a direction.
class JubRenderPosition {
public:
    JubRenderPosition() = default;
    JubRenderPosition(JubTilePointF location, float angleRad) : m_location(location), m_angleRad(angleRad) {}

    JubTilePointF GetLocation() const { return m_location; }
    float GetAngleRad() const { return m_angleRad; }
    void SetLocation(JubTilePointF location) { m_location = location; }
    void SetAngleRad(float angle) { m_angleRad = angle; }
    // Mapped in single precision, as placements are stored.
    void AdjustLocation(const QTransform& transform);
    bool isOnTile() const {
        return m_location.x >= 0 && m_location.x <= 1 && m_location.y >= 0 && m_location.y <= 1;
    }
    QString ToString() const;

    JubTilePointF m_location;
    float m_angleRad = 0;
};
typedef QSharedPointer<QList<JubRenderPosition>> JubRenderPositionVectorPtr;
typedef QSharedPointer<QList<JubRenderPositionVectorPtr>> JubRenderPositionVectorsPtr;

// The placements a reader walks without making a list: those of the list, or the one an item
// holds in itself.
struct JubRenderPositionSpan {
    const JubRenderPosition* first = nullptr;
    const JubRenderPosition* last = nullptr;
    const JubRenderPosition* begin() const { return first; }
    const JubRenderPosition* end() const { return last; }
    qsizetype size() const { return last - first; }
    bool empty() const { return first == last; }
    const JubRenderPosition& front() const { return *first; }
};

// An item's placements: a shared list, made on first use, as most items are handed the list of
// their geometry and a list of their own would only be thrown away. Assigning shares the list;
// copy-constructing gives the new owner a copy of it, as item copies own their placements.
// Reading an item's placements makes its list too, so an item is used by one task at a time (its
// drawing changes it anyway). A point's one placement can be held in place instead (no list, so
// neither the item nor its copies allocate one): reading it through the list makes the list then;
// span() and the adjustments read and write it where it is.
class JubRenderPositions {
public:
    using List = QList<JubRenderPosition>;
    JubRenderPositions() = default;
    JubRenderPositions(JubRenderPositionVectorPtr list) : m_list(std::move(list)), m_state(Made) {}
    explicit JubRenderPositions(const JubRenderPosition& one) : m_one(one), m_state(One) {}
    // A copy of a list of one placement holds it in place.
    JubRenderPositions(const JubRenderPositions& other) : m_one(other.m_one), m_state(other.m_state) {
        if (other.m_state != Made || !other.m_list) return;
        if (other.m_list->size() == 1) {
            m_one = other.m_list->constFirst();
            m_state = One;
            return;
        }
        m_list = JubRenderPositionVectorPtr::create(*other.m_list);
    }
    JubRenderPositions& operator=(const JubRenderPositions& other) {
        m_list = other.get();
        m_state = Made;
        return *this;
    }
    // A moved item keeps its list as it was: shared lists stay shared, none is made.
    JubRenderPositions(JubRenderPositions&& other) noexcept
        : m_list(std::move(other.m_list)), m_one(other.m_one), m_state(other.m_state) {
        other.m_state = Unmade;
    }
    JubRenderPositions& operator=(JubRenderPositions&& other) noexcept {
        if (this == &other) return *this;
        m_list = std::move(other.m_list);
        m_one = other.m_one;
        m_state = other.m_state;
        other.m_state = Unmade;
        return *this;
    }
    JubRenderPositions& operator=(JubRenderPositionVectorPtr list) {
        m_list = std::move(list);
        m_state = Made;
        return *this;
    }
    void reset(List* list = nullptr) { *this = JubRenderPositionVectorPtr(list); }

    const JubRenderPositionVectorPtr& get() const {
        if (m_state != Made) {
            m_list = JubRenderPositionVectorPtr::create();
            if (m_state == One) m_list->append(m_one);
            m_state = Made;
        }
        return m_list;
    }
    operator const JubRenderPositionVectorPtr&() const { return get(); }
    List* data() const { return get().data(); }
    // The list when there is one, made by nobody: for a look ahead that must change nothing.
    const List* peek() const { return m_state == Made ? m_list.data() : nullptr; }
    // The placements as they are, nothing made.
    JubRenderPositionSpan span() const {
        if (m_state == One) return {&m_one, &m_one + 1};
        if (m_state == Made && m_list) return {m_list->constData(), m_list->constData() + m_list->size()};
        return {};
    }
    // The placement held in place, else null.
    JubRenderPosition* one() { return m_state == One ? &m_one : nullptr; }
    // Adds a placement: the first is held in place, a second makes the list.
    void add(const JubRenderPosition& p) {
        if (m_state == Unmade) {
            m_one = p;
            m_state = One;
            return;
        }
        get()->append(p);
    }
    List* operator->() const { return get().data(); }
    List& operator*() const { return *get(); }
    bool isNull() const { return m_state == Made && !m_list; }
    explicit operator bool() const { return !isNull(); }

private:
    enum State : unsigned char { Unmade, One, Made };
    mutable JubRenderPositionVectorPtr m_list;
    JubRenderPosition m_one;
    mutable State m_state = Unmade;
};

// Text and style of a label that carries its own style instead of a text definition index.
class RenderTextInfo {
public:
    RenderTextInfo() = default;
    // Fields from the definition, bottom-justified, the text trimmed; no font, no pens.
    RenderTextInfo(const QString& text, const JubTextDefinitionStruct& definition);
    // The text as given; the vertical offset's sign is reversed; offsets narrowed to 8 bits.
    RenderTextInfo(const QString& text, JubTextJustificationType horizontalJustification,
                   JubTextJustificationType verticalJustification, Int16 fontSize, byte characterSpacing,
                   Int16 horizontalOffset, Int16 verticalOffset, QFontPtr font, QPenPtr fontPen,
                   QPenPtr outlinePen);

    Int32 quilletFont() const { return m_quilletFont; }
    Int16 colorIndex() const { return m_colorIndex; }
    Int16 outlineColorIndex() const { return m_outlineColorIndex; }
    byte outlineThickness() const { return m_outlineThickness; }
    Int16 backgroundColorIndex() const { return m_backgroundColorIndex; }
    Int16 backgroundOutlineColorIndex() const { return m_backgroundOutlineColorIndex; }
    bool drawBackground() const { return m_background; }
    byte backgroundPadding() const { return m_backgroundPadding; }
    byte backgroundOutlineThickness() const { return m_backgroundOutlineThickness; }
    byte backgroundTransparency() const { return m_backgroundTransparency; }
    JubTextLayoutType textType() const { return m_textType; }
    byte textJustification() const { return m_textJustification; }
    byte textVerticalJustification() const { return m_textVerticalJustification; }
    bool displayUpperCase() const { return m_displayUpperCase; }
    sbyte horizontalOffset() const { return m_horizontalOffset; }
    sbyte vertifcalOffset() const { return m_verticalOffset; }
    sbyte minLevel() const { return m_minLevel; }
    sbyte maxLevel() const { return m_maxLevel; }
    Int16 brevanFontSize() const { return m_brevanFontSize; }
    sbyte fontSpacing() const { return m_fontSpacing; }
    byte brevanFontStyle() const { return m_brevanFontStyle; }
    const QString& text() const { return m_text; }
    const QFontPtr& font() const { return m_font; }
    const QPenPtr& fontPen() const { return m_fontPen; }
    const QPenPtr& outlinePen() const { return m_outlinePen; }
    bool hasText() const { return !m_text.isEmpty(); }
    // Within the text's own level range (a maximum below 1 sets no upper limit).
    bool shouldDisplayText(int level) const {
        return level >= m_minLevel && (m_maxLevel < 1 || level <= m_maxLevel);
    }

    // The null rectangle without a font.
    QRect GetTextRectangle() const;
    // Throws "invalid text justification" for a justification other than left, centred, right.
    JubPixelPoint GetTextAnchor(QRect textRect, QFontMetricsPtr fontMetrics) const;
    JubPixelPoint GetTextAnchor(QFontMetricsPtr fontMetrics) const;
    JubPixelPoint GetTextAnchor() const;
    // The text alone in an image just large enough, one pixel more each side when outlined.
    JubQImagePtr GetImage(QFontMetricsPtr fontMetrics, QFontPtr font, QPenPtr foregroundPen,
                          QPenPtr outlinePen) const;

    Int32 m_quilletFont = 0;
    Int16 m_colorIndex = 0;
    Int16 m_outlineColorIndex = 0;
    byte m_outlineThickness = 0;
    Int16 m_backgroundColorIndex = 0;
    Int16 m_backgroundOutlineColorIndex = 0;
    bool m_background = false;
    byte m_backgroundPadding = 0;
    byte m_backgroundOutlineThickness = 0;
    byte m_backgroundTransparency = 100;
    JubTextLayoutType m_textType = JubTextLayoutType_Point;
    byte m_textJustification = JubTextJustificationType_Left;
    byte m_textVerticalJustification = 1;
    bool m_displayUpperCase = false;
    sbyte m_horizontalOffset = 0;
    sbyte m_verticalOffset = 0;
    sbyte m_minLevel = -1;
    sbyte m_maxLevel = 0;
    Int16 m_brevanFontSize = 10;
    sbyte m_fontSpacing = 10;
    byte m_brevanFontStyle = 1;
    QString m_text;
    QFontPtr m_font;
    QPenPtr m_fontPen;
    QPenPtr m_outlinePen;
};
typedef QSharedPointer<RenderTextInfo> RenderTextInfoPtr;

// A pre-rendered image with its offset from the placement and its rotation in degrees.
class RenderImageInfo {
public:
    RenderImageInfo(UInt16 width, UInt16 height, Int16 x, Int16 y, JubQImagePtr image, float rotation)
        : m_width(width), m_height(height), m_x(x), m_y(y), m_image(std::move(image)), m_rotation(rotation) {}

    UInt16 width() const { return m_width; }
    UInt16 height() const { return m_height; }
    Int16 x() const { return m_x; }
    Int16 y() const { return m_y; }
    JubQImagePtr image() const { return m_image; }
    float rotation() const { return m_rotation; }
    bool hasImage() const { return m_image && !m_image->isNull(); }
    bool hasRotation() const { return m_rotation != 0; }
    // The image's top-left corner for a placement point.
    QPointF GetAdjustedPoint(QPointF point) const { return point + QPointF(m_x, m_y); }
    QRectF GetExtents(QPointF point) const {
        return QRectF(GetAdjustedPoint(point), QSizeF(m_width, m_height));
    }

    UInt16 m_width;
    UInt16 m_height;
    Int16 m_x;
    Int16 m_y;
    JubQImagePtr m_image;
    float m_rotation;
};
typedef QSharedPointer<RenderImageInfo> RenderImageInfoPtr;

class RenderItemBase {
public:
    RenderItemBase();
    // Levels from the object's render hints and its definition, z-order from the definition.
    RenderItemBase(const JubVectorObject& object, QWeakPointer<JubFile> file, JubTileId tileId);
    RenderItemBase(const RenderItemBase&) = default;
    RenderItemBase& operator=(const RenderItemBase&) = default;
    RenderItemBase(RenderItemBase&&) = default;
    RenderItemBase& operator=(RenderItemBase&&) = default;

    // Tiles are built on several tasks, so the counter is atomic.
    static UInt32 nextUniqueId() { return UNIQUE_ID.fetch_add(1, std::memory_order_relaxed); }
    static std::atomic<UInt32> UNIQUE_ID;

    QWeakPointer<JubFile> m_jubFile;
    UInt32 m_uniqueId;
    JubRenderPositions m_positions;
    bool m_hasText = false;
    QString m_text;
    Int32 m_textStyleIndex = -1;
    JubPixelPoint m_textPixelOffset;
    QRect m_textRectangle;
    bool m_textLocationSet = false;
    bool m_hasIcon = false;
    Int32 m_iconIndex = 0;
    QUuid m_textureMapUuid;
    JubPixelPoint m_iconPixelOffset;
    Int32 m_svgSymbolIndex = -1;
    Int32 m_tideStationId = -1;
    bool m_linkTextAndIcon = false;
    bool m_declutter = false;
    bool m_render = true;
    sbyte m_minLevel = 0;
    sbyte m_maxLevel = -1;
    bool m_hasDepth = false;
    JubDepth m_jubDepth;
    bool m_isHazard = false;
    bool m_isLightSector = false;
    Int32 m_pointFlags = 0;
    QString m_vectorSymbolName;
    float m_zOrder = -100.0f;
};

class JubRenderItem : public RenderItemBase {
public:
    JubRenderItem() = default;
    // A plain item: grouping 0.
    JubRenderItem(Int32 featureId, qreal zOrder, JubFeatureTypes featureType);
    // An image item; the image info must not be null.
    JubRenderItem(Int32 featureId, qreal zOrder, JubFeatureTypes featureType, QSharedPointer<JubFile> file,
                  RenderImageInfoPtr renderImageInfo, byte renderOrder);
    // A label with its own style, laid out with its font when it has one.
    JubRenderItem(Int32 featureId, qreal zOrder, JubFeatureTypes featureType, QSharedPointer<JubFile> file,
                  RenderTextInfoPtr renderTextInfo, byte textGrouping);
    JubRenderItem(const JubVectorObject& object, QSharedPointer<JubFile> file, JubTileId tileId);
    // The same from the tile's own reference to its chart: no strong one is taken for it.
    JubRenderItem(const JubVectorObject& object, const QWeakPointer<JubFile>& file, JubTileId tileId);
    // Keeps the source's number but owns a copy of its placements.
    JubRenderItem(const JubRenderItem& other) = default;
    // Shares the placements, image and text info with the source.
    JubRenderItem& operator=(const JubRenderItem& other) = default;
    // Takes the source's number and placements as they are (shared lists stay shared).
    JubRenderItem(JubRenderItem&& other) = default;
    JubRenderItem& operator=(JubRenderItem&& other) = default;

    // Trimmed; an empty result clears the text.
    void SetText(const QString& text);
    void SetText(QString&& text);
    // Upper-cased by its text definition; else the own-style text; else empty.
    QString GetText(const QSharedPointer<JubPresentation>& presentation) const;
    void SetTextLocation(const QString& text, const QFontMetricsPtr& fontMetrics,
                         const JubTextDefinitionStruct& textDefinition);
    void SetDepth(const JubDepth& depth) {
        m_jubDepth = depth;
        m_hasDepth = true;
    }
    JubDepth GetDepth() const { return m_jubDepth; }
    void ClearDepth() {
        m_jubDepth = JubDepth();
        m_hasDepth = false;
    }
    void ClearText() {
        m_text.clear();
        m_hasText = false;
    }
    bool HasAnyText() const { return m_hasText || m_hasEncText; }
    bool HasText() const { return m_hasText; }
    bool HasEncText() const { return m_hasEncText; }
    bool HasIcon() const { return m_hasIcon; }
    bool HasImage() const { return m_hasImage; }
    bool HasDepth() const { return m_hasDepth; }
    bool HasTideStationId() const { return m_tideStationId >= 0; }
    bool HasSvgSymbol() const { return m_svgSymbolIndex >= 0; }
    bool HasVectorSymbolName() const { return !m_vectorSymbolName.isEmpty(); }
    RenderImageInfoPtr GetImageInfo() const { return m_renderImageInfo; }
    RenderTextInfoPtr GetTextInfo() const { return m_renderTextInfo; }
    UInt32 GetUniqueId() const { return m_uniqueId; }

    // Something to draw, whatever the level.
    bool NeedsRendering() const {
        return m_render && (m_hasText || m_hasIcon || m_tideStationId >= 0 || m_svgSymbolIndex >= 0 ||
                            !m_vectorSymbolName.isEmpty() || m_hasDepth || m_hasImage || m_hasEncText);
    }
    // Something to draw at the view's level; the options are not consulted.
    bool NeedsRendering(QSharedPointer<JubViewOptions> viewOptions,
                        const QSharedPointer<JubView>& view) const;
    bool NeedsRendering(int level) const {
        return level >= m_minLevel && (m_maxLevel < 1 || level <= m_maxLevel) && NeedsRendering();
    }
    // A label laid along a line; the frame's item pass leaves these out.
    bool IsAngledText(QSharedPointer<JubPresentation> presentation) const;

    void AddRenderPosition(const JubRenderPosition& position) { m_positions->append(position); }
    void SetRenderPositions(JubRenderPositionVectorPtr positions) { m_positions = positions; }
    JubRenderPositionVectorPtr GetRenderPositions() const { return m_positions; }
    int RenderPositionCount() const { return (int)m_positions->size(); }
    void ClearRenderPositions() { m_positions->clear(); }
    float GetzOrder() const { return m_zOrder; }
    // In place, in single precision; shared lists move for every item that shares them.
    void AdjustRenderPositions(const QTransform& transform);

    // A strict weak order: z-order, then the first placement's y and x, then the render order.
    static bool SortByZOrder(const JubRenderItem& a, const JubRenderItem& b);
    static bool SortByGrouping(const JubRenderItem& a, const JubRenderItem& b) {
        return a.m_textGrouping < b.m_textGrouping;
    }

    QString ToString() const;
    QString ToStringWithLocations() const;

    // Draws the item at each placement mapped by coordinateTransform (tile fractions to the
    // painter); labels are checked with overlapCheck when given. Always false.
    bool Render(QPainter& painter, const QTransform& coordinateTransform,
                const QSharedPointer<JubPresentation>& presentation,
                const QSharedPointer<JubRenderAssets>& renderAssets, int maxLevel, double mapRotation,
                const QSharedPointer<JubTextPlotInterface>& overlapCheck);
    // The frame rectangle the label takes at its first placement, grown by padding; empty for an
    // item without placements.
    QRect GetTextCollisionRectangle(QSharedPointer<JubPresentation> presentation,
                                    JubRenderAssets& renderAssets, QTransform tileToFrame, int padding) const;
    // The same for declutter: null, with hidden set, when a part of the rectangle found without
    // laying out the label's ink (its laid-out size and where the ink can start) already meets a
    // box of placed; such a label would meet it with the whole rectangle too.
    QRect GetTextCollisionRectangle(QSharedPointer<JubPresentation> presentation,
                                    JubRenderAssets& renderAssets, QTransform tileToFrame, int padding,
                                    const JubPlottedItems* placed, bool* hidden) const;
    // The item's symbol as an image (station glyph, SVG symbol, file icon or pre-rendered image,
    // the depth drawn over it); null when there is none.
    JubQImagePtr GetIcon(QSharedPointer<JubRenderAssets> renderAssets, int mapRotation, int maxLevel);
    JubQImagePtr RenderAsImage(QSharedPointer<JubRenderAssets>) const {
        return m_renderImageInfo && m_renderImageInfo->hasImage() ? m_renderImageInfo->image()
                                                                  : JubQImagePtr();
    }
    // Throws "Image info is not yet set..." without image info.
    JubQImagePtr GetImage() const;
    // Throws "Image info is not yet set..." or "There is no image present.".
    void RenderImage(QPainter& painter, QPointF anchorLocation) const;

    // Outlined text with its baseline at anchorLocation - offset; throws "Font is missing" without
    // a font, draws nothing without a pen.
    static void RenderText(QPainter& painter, QPointF anchorLocation, JubPixelPoint offset,
                           const QString& text, QFontPtr font, QPenPtr foregroundPen, QPenPtr outlinePen,
                           QFontMetricsPtr fontMetrics);
    static void RenderText(QPainter& painter, QRectF rect, int flags, const QString& text, QFontPtr font,
                           QPenPtr foregroundPen, QPenPtr outlinePen);
    // The icon's cell of the texture map with its top-left corner at the anchor plus the cell's delta.
    static void RenderIcon(QPainter& painter, QPointF anchorLocation, JubQImagePtr iconTextureMap,
                           const TextureInfoStruct& textureInfo);
    // Whole and subscript digits as outlined text at anchorLocation - offset.
    static void RenderDepth(QPainter& painter, QPointF anchorLocation, JubPixelPoint offset, QFontPtr font,
                            QFontPtr subscriptFont, QPenPtr foregroundPen, QPenPtr outlinePen,
                            QFontMetricsPtr fontMetrics, JubDepthUnits depthUnits, JubDepth depth,
                            bool includeFractional);
    // Digits copied from the texture, centred on the painter's origin.
    static void RenderDepth(QPainter& painter, QSharedPointer<JubRenderAssets> renderAssets, JubDepth depth,
                            JubDepthUnits depthUnit, QSharedPointer<JubSoundingTexture> soundingTexture,
                            float scaleFactor, bool drawFractional);
    // The element id (else the whole document) centred on the painter's origin, scaled.
    static void RenderSvgSymbol(QPainter& painter, QSharedPointer<JubRenderAssets> renderAssets,
                                float scaleFactor, QSvgRenderer& renderer, const QString& id);

    // Tide gauge and current arrow at the painter's origin, from the station's predictions.
    JubHeight RenderTide(QPainter& painter, QSharedPointer<JubRenderAssets> renderAssets, float scaleFactor,
                         bool smallIcon, JubDepthUnits depthUnit, JubDateTime dateTime) const;
    float RenderCurrent(QPainter& painter, QSharedPointer<JubRenderAssets> renderAssets, float scaleFactor,
                        float mapRotation, bool smallIcon, JubSpeedUnits speedUnit,
                        JubDateTime dateTime) const;
    static JubQImagePtr RenderTideCurrentStation(QSharedPointer<JubRenderAssets> renderAssets,
                                                 JubRenderItem& renderItem,
                                                 const QSharedPointer<JubViewOptions>& viewOptions,
                                                 double mapRotation, int maxLevel);

    Int32 m_featureId = 0;
    JubFeatureTypes m_featureType = JubFeatureTypes_General;
    RenderImageInfoPtr m_renderImageInfo;
    bool m_hasImage = false;
    RenderTextInfoPtr m_renderTextInfo;
    bool m_hasEncText = false;
    byte m_textGrouping = 127;
    byte m_renderOrder = 0;
    bool m_hasContourLabel = false;

private:
    // A copy still takes a number from the counter, though it keeps its source's.
    struct CopyNumber {
        CopyNumber() = default;
        CopyNumber(const CopyNumber&) { nextUniqueId(); }
        CopyNumber& operator=(const CopyNumber&) { return *this; }
    };
    [[no_unique_address]] CopyNumber m_copyNumber;
};
typedef QSharedPointer<QList<JubRenderItem>> JubRenderItemVectorPtr;

typedef std::function<void(const JubRenderItem& item, QPainter& painter, const QTransform& transform,
                           int level)>
    JubRenderItemRenderHook;
// Tests only: sees every Render call before the item draws.
void JubSetRenderItemRenderHook(JubRenderItemRenderHook hook);

// While one lives on a thread, the items that thread draws look up each icon (chart file, texture
// map, index) once: the label pass of a frame, during which no presentation changes.
class JubRenderItemPass {
public:
    JubRenderItemPass();
    ~JubRenderItemPass();
    JubRenderItemPass(const JubRenderItemPass&) = delete;
    JubRenderItemPass& operator=(const JubRenderItemPass&) = delete;

private:
    quint64 m_outer;
};

class JubRenderItemFactory {
public:
    // The depth figure of one sounding at its position; unsafe soundings take the hazard digits.
    static JubRenderItem CreateFromSounding(const JubVectorObject& object, JubSounding sounding,
                                            QSharedPointer<JubFile> file, JubTileId tileId,
                                            QSharedPointer<JubPresentation> presentation,
                                            QSharedPointer<JubRenderAssets> renderAssets);
};

// A scale factor from the view options as drawing takes it: one that is not a number above 0 and
// up to 16 would make nothing readable (or take seconds to draw), so it counts as 1.
inline float JubSensibleScale(float scale) {
    return scale > 0 && scale <= 16 ? scale : 1.0f;
}

// Station glyphs around the painter's origin: a gauge box filled to offset (0 to 1) and a current
// arrow turned by rotation degrees.
void renderTide(QPainter& painter, QColor color, float offset, bool small, bool falling, bool rising);
void renderCurrent(QPainter& painter, float scaleFactor, QColor color, float offset, float rotation,
                   bool small);
// The built-in default glyph documents.
QSvgRenderer& JubTideDefaultRenderer();
QSvgRenderer& JubCurrentDefaultRenderer();
const QByteArray& JubTideDefaultDocument();
const QByteArray& JubCurrentDefaultDocument();
extern const JubDateTime MILLENIUM;

}  // namespace JubLib

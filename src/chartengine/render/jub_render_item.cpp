/*
 * Builds the drawable items of a chart tile and prepares what their drawing later needs: text
 * measures, anchors, level range, sort order and placements. An item takes its levels and z-order
 * from a vector object and its feature, or from plain arguments, and then receives text, depth or
 * positions through setters or the sounding factory. Labels with their own style are laid out in
 * the constructor, through a process-wide measure cache guarded by a mutex. Others are laid out
 * when SetTextLocation is called. Sorting and printing read placements through span(), so neither
 * makes a list as a side effect.
 */
#include "chartengine/render/jub_render_item.h"

#include <QtCore/QHash>
#include <QtGui/QPainter>
#include <cmath>
#include <mutex>
#include <vector>

#include "chartengine/features/jub_feature.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_single.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_text_box_cache.h"
#include "chartengine/render/jub_text_utils.h"
#include "chartengine/tiles/jub_sounding.h"
#include "chartengine/tiles/jub_tile_id.h"
#include "chartengine/tiles/jub_vector_object.h"
#include "chartengine/tiles/jub_view.h"

namespace JubLib {

// Shared by items built on several tasks. Copying an item also draws a number, so the ids in use
// have gaps and their count says nothing about how many items exist.
std::atomic<UInt32> RenderItemBase::UNIQUE_ID{0};

void JubRenderPosition::AdjustLocation(const QTransform& transform) {
    const QPointF p = transform.map(JubSinglePoint(m_location.x, m_location.y));
    m_location = {JubSingle(p.x()), JubSingle(p.y())};
}

QString JubRenderPosition::ToString() const {
    // The location is formatted into one string first, so the outer pattern has just two places to
    // fill.
    return QStringLiteral("JubRenderPosition:: location: %1, angle(rad): %2")
        .arg(QStringLiteral("(%1,%2)").arg(m_location.x).arg(m_location.y))
        .arg(m_angleRad);
}

// Font and pens stay null here, so GetTextRectangle() gives a null rectangle and the
// GetTextAnchor() without arguments a default point. The overloads that take metrics still work.
RenderTextInfo::RenderTextInfo(const QString& text, const JubTextDefinitionStruct& d)
    : m_quilletFont(d.QuilletFont),
      m_colorIndex(d.ColorIndex),
      m_outlineColorIndex(d.OutlineColorIndex),
      m_outlineThickness(d.OutlineThickness),
      m_backgroundColorIndex(d.BackgroundColorIndex),
      m_backgroundOutlineColorIndex(d.BackgroundOutlineColorIndex),
      m_background(d.Background != 0),
      m_backgroundPadding(d.BackgroundPadding),
      m_backgroundOutlineThickness(d.BackgroundOutlineThickness),
      m_backgroundTransparency(d.BackgroundTransparency),
      m_textType((JubTextLayoutType)d.TextType),
      m_textJustification(d.TextJustification),
      m_textVerticalJustification(0),
      m_displayUpperCase(d.UpperCase != 0),
      m_horizontalOffset(d.HorizontalOffset),
      m_verticalOffset(d.VerticalOffset),
      m_minLevel(d.MinLevel),
      m_maxLevel(d.MaxLevel),
      m_brevanFontSize(d.BrevanFontSize),
      m_fontSpacing(d.FontSpacing),
      m_brevanFontStyle(d.FontStyle),
      m_text(text.trimmed()) {}

// The minus is applied before the narrowing: a vertical offset of 5 is stored as -5. Values beyond
// 8 bits wrap, so a horizontal offset of 200 becomes -56. The level range keeps its defaults (-1
// and 0), which lets the text show at every level from -1 up.
RenderTextInfo::RenderTextInfo(const QString& text, JubTextJustificationType horizontalJustification,
                               JubTextJustificationType verticalJustification, Int16 fontSize,
                               byte characterSpacing, Int16 horizontalOffset, Int16 verticalOffset,
                               QFontPtr font, QPenPtr fontPen, QPenPtr outlinePen)
    : m_textJustification(horizontalJustification),
      m_textVerticalJustification(verticalJustification),
      m_horizontalOffset((sbyte)horizontalOffset),
      m_verticalOffset((sbyte)-verticalOffset),
      m_brevanFontSize(fontSize),
      m_fontSpacing((sbyte)characterSpacing),
      m_text(text),
      m_font(std::move(font)),
      m_fontPen(std::move(fontPen)),
      m_outlinePen(std::move(outlinePen)) {}

namespace {

// What an item's text measures in its font. Laying a text out is the dearest step of preparing a
// text item and the same few texts recur over features and tiles, so each font keeps the
// measures of its texts (a bounded number, dropped all at once when full).
struct TextMeasures {
    QRect itemRectangle;    // boundingRect(QRect(), AlignLeft | AlignBottom, text)
    QRect anchorRectangle;  // JubTextUtils::GetTextRectangle(text, metrics, 0)
    int ascent = 0, height = 0;
};

// Returns a copy, since a reference into the hash could be left dangling by another thread's
// clear() once the lock is released. The lock is also held while a new text is laid out.
TextMeasures measuresOf(const QFont& font, const QString& text) {
    struct FontTexts {
        QFont font;
        QHash<QString, TextMeasures> texts;
    };
    static std::mutex mutex;
    static std::vector<FontTexts> fonts;
    constexpr qsizetype kTextsPerFont = 4096;
    constexpr size_t kFonts = 16;
    std::lock_guard<std::mutex> lock(mutex);
    FontTexts* own = nullptr;
    // A font is added only when no entry equals it, so at most one entry matches.
    for (FontTexts& f : fonts)
        if (f.font == font) own = &f;
    if (!own) {
        // Clearing has to come before own is set, as it points into this vector. With 16 fonts
        // held, a seventeenth drops all of them and starts again with itself.
        if (fonts.size() >= kFonts) fonts.clear();
        fonts.push_back({font, {}});
        own = &fonts.back();
    }
    const auto found = own->texts.constFind(text);
    if (found != own->texts.constEnd()) return *found;
    // Reached only on a miss, so a full cache goes on serving the texts it knows. The iterator
    // found is not used after this point.
    if (own->texts.size() >= kTextsPerFont) own->texts.clear();
    const QFontMetricsPtr metrics(new QFontMetrics(font));
    TextMeasures m;
    m.itemRectangle = metrics->boundingRect(QRect(), Qt::AlignLeft | Qt::AlignBottom, text);
    m.anchorRectangle = JubTextUtils::GetTextRectangle(text, metrics, 0);
    m.ascent = metrics->ascent();
    m.height = metrics->height();
    own->texts.insert(text, m);
    return m;
}

}  // namespace

QRect RenderTextInfo::GetTextRectangle() const {
    if (!m_font) return QRect();
    return measuresOf(*m_font, m_text).itemRectangle;
}

// The height is taken off half the ascent, rounded up: with ascent 12, height 15 and vertical
// offset 0, y is 0 + 13 / 2 - 15 = -9.
JubPixelPoint RenderTextInfo::GetTextAnchor(QRect textRect, QFontMetricsPtr fontMetrics) const {
    JubPixelPoint p;
    p.x = JubTextUtils::AnchorX(textRect, m_textJustification, m_horizontalOffset);
    p.y = m_verticalOffset + (fontMetrics->ascent() + 1) / 2 - fontMetrics->height();
    return p;
}

// Lays the text out on each call; only the overload without arguments uses the cached measures.
JubPixelPoint RenderTextInfo::GetTextAnchor(QFontMetricsPtr fontMetrics) const {
    return GetTextAnchor(JubTextUtils::GetTextRectangle(m_text, fontMetrics, 0), fontMetrics);
}

// Repeats the formula of the overload taking a rectangle, with cached numbers. Change both
// together, or a label's anchor will depend on which one was called.
JubPixelPoint RenderTextInfo::GetTextAnchor() const {
    if (!m_font) return {};
    const TextMeasures m = measuresOf(*m_font, m_text);
    JubPixelPoint p;
    p.x = JubTextUtils::AnchorX(m.anchorRectangle, m_textJustification, m_horizontalOffset);
    p.y = m_verticalOffset + (m.ascent + 1) / 2 - m.height;
    return p;
}

RenderItemBase::RenderItemBase() : m_uniqueId(nextUniqueId()) {}

// The mask keeps the low five bits of the hints, so the minimum level is 0 to 31. The tile id is
// not used.
RenderItemBase::RenderItemBase(const JubVectorObject& object, QWeakPointer<JubFile> file, JubTileId)
    : m_jubFile(std::move(file)),
      m_uniqueId(nextUniqueId()),
      m_minLevel((sbyte)(object.record().RenderHints & 0x1F)) {
    // Without a feature the defaults stay: a maximum level of -1, which sets no upper limit, and
    // z-order -100.
    if (const JubFeature* feature = object.feature().data()) {
        m_maxLevel = feature->maxLevel();
        m_zOrder = feature->zOrder();
    }
}

JubRenderItem::JubRenderItem(Int32 featureId, qreal zOrder, JubFeatureTypes featureType)
    : m_featureId(featureId), m_featureType(featureType), m_textGrouping(0) {
    m_zOrder = (float)zOrder;
}

JubRenderItem::JubRenderItem(Int32 featureId, qreal zOrder, JubFeatureTypes featureType,
                             QSharedPointer<JubFile> file, RenderImageInfoPtr renderImageInfo,
                             byte renderOrder)
    : m_featureId(featureId),
      m_featureType(featureType),
      m_renderImageInfo(std::move(renderImageInfo)),
      m_textGrouping(0),
      m_renderOrder(renderOrder) {
    // Base class members cannot stand in this constructor's initializer list, so they are assigned
    // here, over the values the base constructor set.
    m_zOrder = (float)zOrder;
    m_jubFile = file;
    // Test the member, not the parameter, which was emptied by the move above.
    if (m_renderImageInfo) {
        m_hasImage = m_renderImageInfo->hasImage();
        // Opposite in sign to RenderImageInfo::GetAdjustedPoint, which adds x and y: an image at
        // (5, -3) gives an offset of (-5, 3).
        m_iconPixelOffset = {-m_renderImageInfo->x(), -m_renderImageInfo->y()};
    }
}

JubRenderItem::JubRenderItem(Int32 featureId, qreal zOrder, JubFeatureTypes featureType,
                             QSharedPointer<JubFile> file, RenderTextInfoPtr renderTextInfo,
                             byte textGrouping)
    : m_featureId(featureId),
      m_featureType(featureType),
      m_renderTextInfo(std::move(renderTextInfo)),
      m_textGrouping(textGrouping) {
    m_zOrder = (float)zOrder;
    m_jubFile = file;
    // m_hasEncText is set only once the text info is known to exist, and GetText relies on that
    // when it dereferences the info unchecked. The location counts as set even without a font,
    // with a null rectangle and a default anchor.
    if (m_renderTextInfo && m_renderTextInfo->hasText()) {
        m_hasEncText = true;
        m_textLocationSet = true;
        m_textRectangle = m_renderTextInfo->GetTextRectangle();
        m_textPixelOffset = m_renderTextInfo->GetTextAnchor();
    }
}

JubRenderItem::JubRenderItem(const JubVectorObject& object, QSharedPointer<JubFile> file, JubTileId tileId)
    : JubRenderItem(object, file.toWeakRef(), tileId) {}

// The text grouping keeps its default of 127 here, unlike the 0 of plain and image items. Without
// a feature the type stays General.
JubRenderItem::JubRenderItem(const JubVectorObject& object, const QWeakPointer<JubFile>& file, JubTileId tileId)
    : RenderItemBase(object, file, tileId), m_featureId(object.featureId()) {
    if (const JubFeature* feature = object.feature().data()) m_featureType = feature->featureType();
}

// m_hasText must follow m_text, as the rendering checks read the flag alone. A text of blanks only
// ends up as no text.
void JubRenderItem::SetText(const QString& text) {
    m_text = text.trimmed();
    m_hasText = !m_text.isEmpty();
}

// A label handed over is trimmed where it is: most need no trimming and keep their text as it came.
void JubRenderItem::SetText(QString&& text) {
    m_text = std::move(text).trimmed();
    m_hasText = !m_text.isEmpty();
}

// A valid style index wins even when m_text is empty. With no valid index m_text is not returned
// at all, only the own-style text.
QString JubRenderItem::GetText(const QSharedPointer<JubPresentation>& presentation) const {
    if (m_textStyleIndex >= 0 && presentation && presentation->TextDefinitionTable() &&
        m_textStyleIndex < presentation->GetTextDefinitionCount())
        return presentation->GetTextDefinition(m_textStyleIndex).UpperCase ? m_text.toUpper() : m_text;
    if (m_hasEncText) return m_renderTextInfo->text();
    return QString();
}

// Stores geometry only; the text passed in is not kept in the item.
void JubRenderItem::SetTextLocation(const QString& text, const QFontMetricsPtr& fontMetrics,
                                    const JubTextDefinitionStruct& textDefinition) {
    // Laid out once per text and metrics: every new frame brings new copies of the same labels.
    const JubTextBox box = JubTextBoxCache::StyleText(text, fontMetrics, textDefinition);
    m_textRectangle = box.rectangle;
    m_textPixelOffset = box.anchor;
    m_textLocationSet = true;
}

bool JubRenderItem::NeedsRendering(QSharedPointer<JubViewOptions>,
                                   const QSharedPointer<JubView>& view) const {
    return view && NeedsRendering(view->MaxLevel());
}

bool JubRenderItem::IsAngledText(QSharedPointer<JubPresentation> presentation) const {
    switch (m_featureType) {
        case JubFeatureTypes_General:
        case JubFeatureTypes_DepthSounding:
        case JubFeatureTypes_DepthArea:
        case JubFeatureTypes_DepthContour:
        case JubFeatureTypes_TarnmarkContour:
        case JubFeatureTypes_ENC_DEPCNT:
            // For the types above, a line style alone is not enough: the item must carry text of
            // its own. Other types are judged by their style alone.
            if (!m_hasText) return false;
            break;
        default:
            break;
    }
    if (m_textStyleIndex < 0 || !presentation || !presentation->TextDefinitionTable() ||
        m_textStyleIndex >= presentation->GetTextDefinitionCount())
        return false;
    const byte type = presentation->GetTextDefinition(m_textStyleIndex).TextType;
    return type == JubTextLayoutType_Line || type == JubTextLayoutType_Splined;
}

void JubRenderItem::AdjustRenderPositions(const QTransform& transform) {
    // Handled first because dereferencing m_positions below would turn a placement held in place
    // into a list.
    if (JubRenderPosition* one = m_positions.one()) {
        one->AdjustLocation(transform);
        return;
    }
    for (JubRenderPosition& p : *m_positions) p.AdjustLocation(transform);
}

namespace {

// NaN keys sort last and equal to each other, so that a chart's odd values keep the order strict.
int compareKeys(double a, double b) {
    const bool na = std::isnan(a), nb = std::isnan(b);
    // Under a plain < a NaN would seem equal to every number, and the sort's equivalence would no
    // longer be transitive. Here (NaN, 3) gives 1, (3, NaN) gives -1 and two NaNs give 0.
    if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

// Each key decides only when all before it are equal: at the same z-order, a first placement with
// y 0.2 goes before one with y 0.7, whatever their x.
bool JubRenderItem::SortByZOrder(const JubRenderItem& a, const JubRenderItem& b) {
    if (const int c = compareKeys(a.m_zOrder, b.m_zOrder)) return c < 0;
    const JubRenderPositionSpan sa = a.m_positions.span(), sb = b.m_positions.span();
    const bool pa = !sa.empty(), pb = !sb.empty();
    if (pa != pb) return pb;  // an item without placements first
    if (pa) {
        // Both spans are known to be non-empty here, which front() needs.
        const JubTilePointF la = sa.front().m_location, lb = sb.front().m_location;
        if (const int c = compareKeys(la.y, lb.y)) return c < 0;
        if (const int c = compareKeys(la.x, lb.x)) return c < 0;
    }
    return a.m_renderOrder < b.m_renderOrder;
}

QString JubRenderItem::ToString() const {
    // Each part fills its own pattern before being appended, so a label containing "%1" is not
    // changed by a later arg().
    QString s = QStringLiteral("feature: %1").arg(m_featureId);
    s += m_hasText ? QStringLiteral(", text: %1").arg(m_text) : QStringLiteral(", (no text)");
    s += QStringLiteral(", textIndex: %1").arg(m_textStyleIndex);
    s += m_hasIcon ? QStringLiteral(", iconIndex: %1").arg(m_iconIndex) : QStringLiteral(", (no icon)");
    s += m_hasDepth ? QStringLiteral(", depth: %1").arg(QStringLiteral("%1").arg(m_jubDepth.Meters()))
                    : QStringLiteral(", (no depth)");
    s += QStringLiteral(", UniqueId: %1").arg(m_uniqueId);
    return s;
}

QString JubRenderItem::ToStringWithLocations() const {
    QString s = ToString();
    for (const JubRenderPosition& p : m_positions.span()) s += QLatin1Char(' ') + p.ToString();
    return s;
}

JubRenderItem JubRenderItemFactory::CreateFromSounding(const JubVectorObject& object, JubSounding sounding,
                                                       QSharedPointer<JubFile> file, JubTileId tileId,
                                                       QSharedPointer<JubPresentation> presentation,
                                                       QSharedPointer<JubRenderAssets> renderAssets) {
    JubRenderItem item(object, file, tileId);
    const QSharedPointer<JubViewOptions> view = renderAssets ? renderAssets->viewOptions() : nullptr;
    JubDepth depth = sounding.depth();
    // The offset is added for types other than soundings, and before SetDepth, so the figure shown
    // and the hazard check below use the same depth.
    if (item.m_featureType != JubFeatureTypes_DepthSounding && view) depth = depth + view->offset();
    item.SetDepth(depth);
    // Divides by 256 to get tile fractions: a position of (64, 192) becomes (0.25, 0.75). The
    // single placement is held in place, so no list is allocated for each sounding.
    item.m_positions =
        JubRenderPositions(JubRenderPosition({sounding.position().x() / 256.0, sounding.position().y() / 256.0}, 0.0f));
    // The item then has its depth and placement but no text style and no digit texture.
    if (!view || !presentation) return item;
    const UInt32 categories = object.feature() ? object.feature()->categories() : 0;
    // A depth equal to the safety depth counts too, but depth alone is not enough: the feature's
    // type must be among the hazard types or share a category bit with the view's mask. Without a
    // feature the categories are 0 and the mask never matches.
    const bool unsafe =
        depth <= view->safetyDepth() &&
        (view->getHazardTypes().contains(item.m_featureType) || (view->getHazardCategories() & categories));
    // When the theme sets the text size itself, the view's scale is left out.
    const float scale = presentation->themeSetsTextSize() ? 1.0f : view->textScaleFactor();
    const Int32 textIndex = presentation->GetDepthSoundingTextIndex();
    item.m_textStyleIndex = textIndex;
    // A default QColor is an invalid colour, which tells ordinary soundings apart from those given
    // the hazard colour.
    item.m_textureMapUuid =
        presentation->GetSoundingTextureUuid(textIndex, scale, unsafe ? QColor(255, 64, 0) : QColor());
    return item;
}

}  // namespace JubLib

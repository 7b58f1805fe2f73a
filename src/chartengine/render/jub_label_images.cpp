// Labels as ready-made images cached per frame, icons composed into one image, and the frame
// rectangles they cover.

#include <QtCore/QDebug>
#include <QtCore/QHashFunctions>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <cmath>
#include <cstring>

#include "chartengine/files/jub_exception.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_icon_table.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_text_utils.h"

namespace JubLib {

namespace {

// Turns an item's label or icon into a ready image and works out where it sits on the frame. A
// label is measured with a scaled font and described by a key of text, font, pens, size and flags.
// The key's hash picks a bucket in the frame's cache and full comparison picks the image in it, so
// hashes may collide but must agree for equal keys. The image getters also write offsets back into
// the item, and return null when its weak file reference no longer resolves.
UInt32 combine(UInt32 h, UInt32 v) {
    // The rotation makes order count, so a value repeated in two fields does not cancel:
    // combine(combine(0, 1), 1) is 32 ^ 1 = 33, where plain XOR would give 0.
    return ((h << 5) | (h >> 27)) ^ v;
}

UInt32 stringHash(const QString& text) {
    return (UInt32)qHash(text, 0);
}

bool sameFont(const QFontPtr& a, const QFontPtr& b) {
    // The pointer test also covers two nulls; one null against a real font is unequal.
    return a == b || (a && b && *a == *b);
}

bool samePen(const QPenPtr& a, const QPenPtr& b) {
    return a == b || (a && b && *a == *b);
}

// Scaled on a copy: the item's font is shared with other items and the drawing code.
QFontPtr scaledFont(const QFontPtr& font, double scaleFactor) {
    if (!font) return font;
    QFontPtr copy(new QFont(*font));
    const float s = JubSensibleScale((float)scaleFactor);
    // Qt reports -1 for the point size of a font set in pixels, so exactly one of the two units is
    // scaled. The floor of 1 matters for small pixel sizes: 1 * 0.3 would round to 0, which Qt
    // does not accept.
    if (copy->pointSizeF() > 0)
        copy->setPointSizeF((float)copy->pointSizeF() * s);
    else if (copy->pixelSize() > 0)
        copy->setPixelSize(std::max(1, (int)std::lround(copy->pixelSize() * s)));
    return copy;
}

float textScale(const JubPresentationPtr& presentation, const JubRenderAssetsPtr& assets) {
    // A theme that sets its own text size wins over the user's scale factor.
    if (presentation && presentation->themeSetsTextSize()) return 1.0f;
    const JubViewOptionsPtr options = assets ? assets->viewOptions() : JubViewOptionsPtr();
    return options ? JubSensibleScale(options->textScaleFactor()) : 1.0f;
}

QFontMetricsPtr metricsOn(const QFont& font, const JubRenderAssets& assets) {
    const QImage* dpi = assets.getDpiImage();
    // Metrics depend on the device's resolution, so text is measured against the DPI image when
    // there is one and against Qt's default otherwise.
    return QFontMetricsPtr(new QFontMetrics(font, dpi && !dpi->isNull() ? (QPaintDevice*)dpi : nullptr));
}

}  // namespace

UInt32 qrealHash(float value) {
    UInt32 bits;
    // Hashes the bit pattern rather than a rounded value, so 1.25 and 1.5 stay distinct.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

UInt32 vectorHash(const QVector<float>& values) {
    UInt32 h = 0;
    // XOR ignores order and equal pairs cancel: {2, 2} hashes to 0 like an empty list. That costs
    // only a shared bucket, as the pens themselves are compared afterwards.
    for (float v : values) h ^= qrealHash(v);
    return h;
}

UInt32 rectHash(const QRect& rect) {
    return (UInt32)rect.left() ^ (UInt32)rect.top() ^ (UInt32)rect.right() ^ (UInt32)rect.bottom();
}

// Fonts sized in pixels all contribute the same point size here and are told apart by sameFont.
// Anything added must also take part in QFont's equality, or equal fonts would land in different
// buckets.
UInt32 fontHash(const QFont& font) {
    return stringHash(font.family()) ^ (font.style() != QFont::StyleNormal ? 1u : 0u) ^
           (font.kerning() ? 1u : 0u) ^ qrealHash((float)font.letterSpacing()) ^
           qrealHash((float)font.pointSizeF()) ^ (font.underline() ? 1u : 0u) ^ (UInt32)font.weight() ^
           qrealHash((float)font.wordSpacing());
}

UInt32 penHash(const QPen& pen) {
    QVector<float> dashes;
    for (qreal d : pen.dashPattern()) dashes.append((float)d);
    return (UInt32)pen.capStyle() ^ (UInt32)pen.color().rgba() ^ qrealHash((float)pen.dashOffset()) ^
           vectorHash(dashes) ^ (UInt32)pen.joinStyle() ^ qrealHash((float)pen.miterLimit()) ^
           (UInt32)pen.style() ^ qrealHash((float)pen.widthF());
}

// Fonts and pens compare by value because scaledFont makes a new copy for each request; by pointer
// alone, a repeated label with a scaled font would miss the cache.
bool JubTextImageKey::operator==(const JubTextImageKey& other) const {
    return text == other.text && sameFont(font, other.font) && samePen(foregroundPen, other.foregroundPen) &&
           samePen(outlinePen, other.outlinePen) && size == other.size && flags == other.flags;
}

UInt32 JubTextImageKey::hash() const {
    UInt32 h = stringHash(text);
    h = combine(h, font ? fontHash(*font) : 0);
    h = combine(h, foregroundPen ? penHash(*foregroundPen) : 0);
    h = combine(h, outlinePen ? penHash(*outlinePen) : 0);
    h = combine(h, size);
    return combine(h, (UInt32)flags);
}

// Returns the image stored under an equal key, or calls draw and stores its result. A null image
// is not stored, so the next request draws again.
JubQImagePtr JubFrame::cachedTextImage(const JubTextImageKey& key,
                                       const std::function<JubQImagePtr()>& draw) {
    const UInt32 hash = key.hash();
    JubTextImageBucket bucket;
    if (const JubTextImageBucket* cached = m_textImageCache.object(hash)) {
        for (const JubTextImageEntry& entry : *cached)
            if (entry.key == key) return entry.image;
        // A copy, because the insert below replaces the bucket under this hash and deletes the old
        // one; the entries already there must be carried over.
        bucket = *cached;
    }
    const JubQImagePtr image = draw();
    if (!image) return image;
    bucket.append({key, image});
    qsizetype cost = 0;
    for (const JubTextImageEntry& entry : bucket) cost += entry.image->sizeInBytes();
    // The cost is the bytes of all images in the bucket, at least 1, so colliding labels are
    // evicted together. The cache may drop a bucket costlier than its limit at once; image keeps
    // the caller's own reference.
    m_textImageCache.insert(hash, new JubTextImageBucket(bucket), std::max<qsizetype>(1, cost));
    return image;
}

JubQImagePtr JubFrame::GetTextImage(TileIdPtr, JubRenderItem& renderItem) {
    const JubFilePtr file = renderItem.m_jubFile.toStrongRef();
    if (!file) return JubQImagePtr();
    return getTextImage(renderItem, textScale(file->GetPresentation(), assetsOf(file)));
}

JubQImagePtr JubFrame::getTextImage(JubRenderItem& renderItem, double scaleFactor) {
    const JubFilePtr file = renderItem.m_jubFile.toStrongRef();
    const JubRenderAssetsPtr assets = file ? assetsOf(file) : JubRenderAssetsPtr();
    if (!assets) return JubQImagePtr();
    JubTextImageKey key;
    // Encoded text brings its own font, pens and justification; other items take theirs from the
    // presentation's text style table below. The item's placement is set before the cache lookup,
    // so a hit positions it as well as a miss.
    if (renderItem.m_hasEncText) {
        const RenderTextInfoPtr info = renderItem.GetTextInfo();
        if (!info || !info->font()) return JubQImagePtr();
        key.text = info->text();
        key.font = scaledFont(info->font(), scaleFactor);
        key.foregroundPen = info->fontPen();
        key.outlinePen = info->outlinePen();
        const QFontMetricsPtr metrics = metricsOn(*key.font, *assets);
        const QRect rect = metrics->boundingRect(QRect(), Qt::AlignLeft | Qt::AlignBottom, key.text);
        renderItem.m_textRectangle = rect;
        renderItem.m_textLocationSet = true;
        renderItem.m_textPixelOffset = info->GetTextAnchor(rect, metrics);
        key.flags = JubTextUtils::ToQtAlignment(info->textJustification(), info->textVerticalJustification());
        // Extents one less than width and height, folded together: a 40 by 12 rectangle gives 39 ^
        // 11 = 44.
        key.size = (UInt32)(rect.right() - rect.left()) ^ (UInt32)(rect.bottom() - rect.top());
        return cachedTextImage(key, [&]() {
            // QRect's right and bottom are inclusive, hence the + 1 to get back the full 40 by 12.
            return JubTextUtils::getTextImage(
                key.text, key.font, key.foregroundPen, key.outlinePen,
                QRectF(0, 0, rect.right() - rect.left() + 1, rect.bottom() - rect.top() + 1), key.flags);
        });
    }
    const JubPresentationPtr presentation = assets->presentation();
    const int style = renderItem.m_textStyleIndex;
    if (!presentation || !presentation->TextDefinitionTable() || style < 0 ||
        style >= presentation->GetTextDefinitionCount())
        return JubQImagePtr();
    const QFontPtr font = assets->GetFont(style);
    if (!font) return JubQImagePtr();
    key.text = renderItem.GetText(presentation);
    key.font = scaledFont(font, scaleFactor);
    key.foregroundPen = assets->GetTextPen(style);
    key.outlinePen = assets->GetTextOutlinePen(style);
    const QFontMetricsPtr metrics = metricsOn(*key.font, *assets);
    const JubTextDefinitionStruct definition = presentation->GetTextDefinition(style);
    // An item already placed keeps its rectangle. The one pixel shift must stay in this branch, or
    // each call would move the label further left.
    if (!renderItem.m_textLocationSet || renderItem.m_textRectangle.isNull()) {
        renderItem.SetTextLocation(key.text, metrics, definition);
        renderItem.m_textPixelOffset.x -= 1;
    }
    const QRect rect = JubTextUtils::GetTextRectangle(key.text, metrics, 0);
    key.size = rectHash(rect);
    const JubQImagePtr image = cachedTextImage(key, [&]() {
        return JubTextUtils::getTextImage(key.text, key.font, metrics, key.foregroundPen, key.outlinePen);
    });
    const int height = renderItem.m_textLocationSet ? renderItem.m_textRectangle.height() : 0;
    // Assigned afresh on each call, so it does not accumulate: ascent 11, offset 1 and height 14
    // give 12 / 2 - 14 = -8.
    renderItem.m_textPixelOffset.y = (metrics->ascent() + definition.VerticalOffset) / 2 - height;
    return image;
}

// Tries the sources in turn, tide or current station, SVG symbol, icon table, then the item's own
// image; a later one that applies replaces the earlier result, so their order is their priority.
JubQImagePtr JubFrame::GetIcon(JubRenderItem& renderItem) {
    JubQImagePtr result;
    const JubFilePtr file = renderItem.m_jubFile.toStrongRef();
    const JubRenderAssetsPtr assets = file ? assetsOf(file) : JubRenderAssetsPtr();
    const JubPresentationPtr presentation = assets ? assets->presentation() : JubPresentationPtr();
    if (!presentation) return result;
    const JubViewOptionsPtr options = assets->viewOptions();
    // Anchors an image at its centre, rounded down: 25 by 16 gives (12, 8).
    const auto half = [&renderItem](const JubQImagePtr& image) {
        renderItem.m_iconPixelOffset = {image->width() / 2, image->height() / 2};
    };
    if (renderItem.m_tideStationId >= 0 && options) {
        result = JubRenderItem::RenderTideCurrentStation(assets, renderItem, options, 0.0,
                                                         m_view ? m_view->MaxLevel() : 0);
        if (result) {
            half(result);
            if (renderItem.m_featureType == JubFeatureTypes_CurrentStation ||
                renderItem.m_featureType == JubFeatureTypes_TideCurrentStation)
                renderItem.m_pointFlags = JubPointFlags_ORIENTATION_NORTH_UP;
        }
    }
    // A symbol standing alone follows the symbol scale; one tied to text or a depth follows the
    // text scale, so the two grow together.
    const bool plainSymbol = !renderItem.m_hasText && !renderItem.m_hasEncText &&
                             !renderItem.m_linkTextAndIcon && !renderItem.m_hasDepth;
    const float scale = plainSymbol ? (options ? JubSensibleScale(options->symbolScaleFactor()) : 1.0f)
                                    : textScale(presentation, assets);
    if (renderItem.m_svgSymbolIndex >= 0) {
        result = presentation->GetIconImageFromSvg((unsigned)renderItem.m_svgSymbolIndex, scale, true, true);
        if (result) half(result);
    } else if (result) {
        half(result);
    }
    if (renderItem.m_hasIcon)
        result = file->GetIconImage(renderItem.m_textureMapUuid, renderItem.m_iconIndex);
    const RenderImageInfoPtr imageInfo = renderItem.GetImageInfo();
    if (imageInfo && imageInfo->hasImage()) {
        result = imageInfo->image();
        // An image supplied by the item carries its own origin, which replaces the centre.
        renderItem.m_iconPixelOffset = {-imageInfo->x(), -imageInfo->y()};
    }
    if (renderItem.m_hasDepth && result && !result->isNull()) {
        // The depth is drawn on a new image, leaving the source image untouched for its other
        // holders.
        JubQImagePtr composed(new QImage(result->size(), result->format()));
        // A new QImage starts with undefined pixels, so it is filled before anything is blended
        // over it.
        composed->fill(19);
        QPainter painter(composed.data());
        painter.drawImage(QPointF(0, 0), *result);
        painter.translate(renderItem.m_iconPixelOffset.x, renderItem.m_iconPixelOffset.y);
        const JubDepthUnits units = options ? options->depthUnits() : JubDepthUnits_Meters;
        // Strictly below 30 m: 12.4 m qualifies and 30 m does not, nor does any depth shown in
        // feet.
        const bool fractional =
            renderItem.m_jubDepth < JubDepth::FromMeters(30) && units != JubDepthUnits_Feet;
        JubSoundingTexturePtr texture = presentation->GetSoundingTexture(renderItem.m_textureMapUuid);
        JubRenderItem::RenderDepth(painter, assets, renderItem.m_jubDepth, units, texture, 0, fractional);
        painter.end();
        // The item's depth is reset once drawn; code that needs the value must read it before
        // GetIcon.
        renderItem.m_jubDepth = JubDepth();
        result = composed;
    }
    return result;
}

// The item's first position is the icon's bottom left corner. An empty QRect means no table, an
// index out of range, no position or an unusable placement.
QRect JubFrame::GetIconRectangle(const JubRenderItem& renderItem, QTransform tileToFrame) const {
    const JubFilePtr file = renderItem.m_jubFile.toStrongRef();
    const JubPresentationPtr presentation = file ? file->GetPresentation() : JubPresentationPtr();
    const JubIconTablePtr table = presentation ? presentation->CurrentIconTable() : JubIconTablePtr();
    if (!table || renderItem.m_iconIndex < 0 || renderItem.m_iconIndex >= table->IconCount() ||
        renderItem.GetRenderPositions()->isEmpty())
        return QRect();
    const TextureInfoStruct icon = table->Icon(renderItem.m_iconIndex);
    const JubTilePointF l = renderItem.GetRenderPositions()->first().m_location;
    const QPointF p = tileToFrame.map(QPointF(l.x, l.y));
    const float x = (float)p.x(), y = (float)p.y();
    // Rounded outward to cover partly touched pixels: a 16 by 20 icon at (10.3, 50.6) spans 10 to
    // 27 across and 30 to 51 down.
    const float left = std::floor(x), top = std::floor(y - icon.Height), right = std::ceil(x + icon.Width),
                bottom = std::ceil(y);
    // A placement far off the frame (or not a number) covers nothing of it.
    if (!(std::fabs(left) < 1e9f && std::fabs(top) < 1e9f && std::fabs(right) < 1e9f &&
          std::fabs(bottom) < 1e9f))
        return QRect();
    // The bound above keeps these casts within int. Both corners are inclusive, so that example is
    // 18 by 22.
    return QRect(QPoint((int)left, (int)top), QPoint((int)right, (int)bottom));
}

QRect JubFrame::GetIconRectangle(const JubRenderItem&) {
    qDebug() << "GetIconRectangle"
             << "Not Implemented." << QString("JubFrame:%1").arg(__LINE__);
    throw JubNotImplementedException("Not implemented yet!");
}

QRect JubFrame::getTextCollisionRectangle(JubPresentationPtr presentation, JubRenderAssets& renderAssets,
                                          const JubRenderItem& renderItem, QTransform tileToFrame,
                                          int padding) const {
    return renderItem.GetTextCollisionRectangle(presentation, renderAssets, tileToFrame, padding);
}

}  // namespace JubLib

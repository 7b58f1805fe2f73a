#include "chartengine/render/jub_text_utils.h"

#include <QtCore/QHash>
#include <QtGui/QFontMetrics>
#include <QtGui/QGlyphRun>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <array>
#include <atomic>
#include <cmath>

#include "chartengine/files/jub_exception.h"
#include "chartengine/render/jub_image_blend.h"

namespace JubLib {

namespace {

// The eight neighbours the outline is drawn at, in drawing order.
const int kOutline[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

JubQImagePtr transparentImage(int width, int height) {
    if (width <= 0 || height <= 0 || width > JubMaxTextImageSide || height > JubMaxTextImageSide)
        return JubQImagePtr(new QImage());
    JubQImagePtr image(new QImage(width, height, QImage::Format_ARGB32_Premultiplied));
    image->fill(Qt::transparent);
    return image;
}

}  // namespace

QRect JubTextUtils::GetTextRectangle(const QString& text, QFontMetricsPtr fontMetrics, int padding) {
    const QRect first = fontMetrics->boundingRect(text);
    QRect r = fontMetrics->boundingRect(first, 0, text);
    r.adjust(-padding, -padding, padding, padding);
    return r;
}

int JubTextUtils::AnchorX(QRect textRect, byte justification, int horizontalOffset) {
    const int w = textRect.right() - textRect.left() + 1;
    switch (justification) {
        case JubTextJustificationType_Left:
            return -horizontalOffset;
        case JubTextJustificationType_Centered:
            return w / 2 - horizontalOffset;
        case JubTextJustificationType_Right:
            return w - horizontalOffset;
        default:
            throw JubException("invalid text justification");
    }
}

JubPixelPoint JubTextUtils::GetTextAnchor(const QString&, QRect textRect, QFontMetricsPtr fontMetrics,
                                          JubTextDefinitionStruct& textDefinition) {
    JubPixelPoint p;
    p.x = AnchorX(textRect, textDefinition.TextJustification, textDefinition.HorizontalOffset);
    p.y = textDefinition.VerticalOffset - fontMetrics->ascent() / 2;
    return p;
}

JubPixelPoint JubTextUtils::GetTextAnchor(const QString& text, QFontMetricsPtr fontMetrics,
                                          JubTextDefinitionStruct& textDefinition) {
    return GetTextAnchor(text, GetTextRectangle(text, fontMetrics, 0), fontMetrics, textDefinition);
}

QString JubTextUtils::StringStrip(const QString& source, const QString& delimiterCharacter) {
    const qsizetype first = source.indexOf(delimiterCharacter, 0, Qt::CaseSensitive);
    const qsizetype last = source.lastIndexOf(delimiterCharacter, -1, Qt::CaseSensitive);
    return source.mid(first + 1, last - first - 1);
}

int JubTextUtils::ToQtAlignment(byte horizontal, byte vertical) {
    static const int h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const int v[] = {Qt::AlignBottom, Qt::AlignVCenter, Qt::AlignTop};
    return (horizontal < 3 ? h[horizontal] : 0) | (vertical < 3 ? v[vertical] : 0);
}

JubQImagePtr JubTextUtils::getTextImage(const QString& text, QFontPtr font, QPenPtr foregroundPen,
                                        QPenPtr outlinePen, QRectF rect, int flags) {
    const double w = rect.width(), h = rect.height();
    const JubQImagePtr image = transparentImage(w >= 1 && w <= JubMaxTextImageSide ? (int)w : 0,
                                                h >= 1 && h <= JubMaxTextImageSide ? (int)h : 0);
    if (image->isNull() || !font || !foregroundPen) return image;
    QPainter painter(image.data());
    painter.setFont(*font);
    drawOutlinedText(painter, rect, flags, text, *foregroundPen, outlinePen.data());
    return image;
}

namespace {

// Shaping and laying out a label costs far more than drawing its glyphs, and a chart draws the same
// labels frame after frame: what they give is kept per task, as fonts and glyph runs belong to the
// task that made them.
struct LayoutKey {
    QFont font;
    int dpiX = 0, dpiY = 0, deviceType = 0;
    QString text;
    int flags = 0;
    QRectF rect;
    bool operator==(const LayoutKey& o) const {
        return dpiX == o.dpiX && dpiY == o.dpiY && deviceType == o.deviceType && flags == o.flags &&
               rect == o.rect && text == o.text && font == o.font;
    }
};

size_t qHash(const LayoutKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.font, k.dpiX, k.dpiY, k.text, k.flags, k.rect.x(), k.rect.y(), k.rect.width(),
                      k.rect.height());
}

LayoutKey layoutKey(const QFont& font, const QPaintDevice* device, const QString& text, int flags = 0,
                    QRectF rect = QRectF()) {
    LayoutKey k{font, -1, -1, 0, text, flags, rect};
    if (device) {
        k.dpiX = device->logicalDpiX();
        k.dpiY = device->logicalDpiY();
        k.deviceType = device->devType();
    }
    return k;
}

struct ShapedLine {
    bool valid = false;
    qreal ascent = 0;
    QList<QGlyphRun> runs;
};

struct LayoutCache {
    // Enough for every label of a few screens; beyond it the cache starts again.
    static constexpr qsizetype kMaxEntries = 8192;
    QHash<LayoutKey, ShapedLine> shaped;
    QHash<LayoutKey, QRectF> bounds;
    QHash<LayoutKey, QRect> metricsBounds;
    int generation = 0;
    template <typename T>
    static void makeRoom(QHash<LayoutKey, T>& hash) {
        if (hash.size() >= kMaxEntries) hash.clear();
    }
};

// Fonts added to the application may change which font a family resolves to.
std::atomic<int> s_fontGeneration{0};

int fontGeneration() {
    static const bool watching = [] {
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, [] { s_fontGeneration++; });
        return true;
    }();
    (void)watching;
    return s_fontGeneration.load();
}

LayoutCache& layoutCache() {
    thread_local LayoutCache cache;
    const int generation = fontGeneration();
    if (cache.generation != generation) {
        cache.shaped.clear();
        cache.bounds.clear();
        cache.metricsBounds.clear();
        cache.generation = generation;
    }
    return cache;
}

const ShapedLine& shapedLine(const QFont& font, const QPaintDevice* device, const QString& text) {
    LayoutCache& cache = layoutCache();
    LayoutKey key = layoutKey(font, device, text);
    if (const auto it = cache.shaped.constFind(key); it != cache.shaped.constEnd()) return *it;
    ShapedLine shaped;
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.isValid()) {
        shaped.valid = true;
        shaped.ascent = line.ascent();
        shaped.runs = layout.glyphRuns();
    }
    LayoutCache::makeRoom(cache.shaped);
    return *cache.shaped.insert(std::move(key), std::move(shaped));
}

void drawRuns(QPainter& painter, QPointF baseline, const ShapedLine& shaped, const QPen& foregroundPen,
              const QPen* outlinePen) {
    const QPointF origin = baseline - QPointF(0, shaped.ascent);
    if (outlinePen) {
        painter.setPen(*outlinePen);
        for (const auto& d : kOutline)
            for (const QGlyphRun& run : shaped.runs) painter.drawGlyphRun(origin + QPointF(d[0], d[1]), run);
    }
    painter.setPen(foregroundPen);
    for (const QGlyphRun& run : shaped.runs) painter.drawGlyphRun(origin, run);
}

// The text is shaped once and its glyphs drawn nine times.
void drawShaped(QPainter& painter, QPointF baseline, const QString& text, const QPen& foregroundPen,
                const QPen* outlinePen) {
    const ShapedLine& shaped = shapedLine(painter.font(), painter.device(), text);
    if (shaped.valid) drawRuns(painter, baseline, shaped, foregroundPen, outlinePen);
}

// A label drawn into an image of its own, kept per task: drawing it again is one blend of the image
// instead of nine passes over its glyphs. Images start on the baseline point's pixel.
struct LabelImageKey {
    LayoutKey layout;
    QRgb foreground = 0, outline = 0;
    bool outlined = false;
    bool operator==(const LabelImageKey& o) const {
        return foreground == o.foreground && outline == o.outline && outlined == o.outlined &&
               layout == o.layout;
    }
};

size_t qHash(const LabelImageKey& k, size_t seed = 0) {
    return qHashMulti(seed, qHash(k.layout), k.foreground, k.outline, k.outlined);
}

struct LabelImage {
    enum Kind { Direct, Blank, Image };  // Direct: the painter's own text drawing must do
    Kind kind = Direct;
    QPointF baseline;  // where the line's baseline starts, from the anchor
    QPoint corner;     // the image's top-left corner from the baseline point's pixel
    QImage image;
};

struct LabelImageCache {
    // A label image holds a few kilobytes: some thousand labels, then the cache starts again.
    static constexpr qsizetype kMaxEntries = 2048;
    QHash<LabelImageKey, LabelImage> images;
    int generation = 0;
    // Changes with every change of images (an insertion may move the others): what was found in
    // it before stands while this stays.
    quint64 epoch = 1;
};

LabelImageCache& labelImageCache() {
    thread_local LabelImageCache cache;
    const int generation = fontGeneration();
    if (cache.generation != generation) {
        cache.images.clear();
        cache.generation = generation;
        cache.epoch++;
    }
    return cache;
}

// Text in this pen is one solid colour, which the image keeps.
bool solidTextPen(const QPen& pen) {
    return pen.style() != Qt::NoPen && pen.brush().style() == Qt::SolidPattern;
}

void makeLabelImage(LabelImage& label, const ShapedLine& shaped, const QPen& foregroundPen,
                    const QPen* outlinePen) {
    label.kind = LabelImage::Blank;
    if (!shaped.valid) return;
    QRectF ink;
    for (const QGlyphRun& run : shaped.runs) ink |= run.boundingRect();
    if (ink.isEmpty()) return;
    // Runs measure from the line's top; the outline and antialiasing reach a pixel or two further.
    ink.translate(0, -shaped.ascent);
    const int left = (int)std::floor(ink.left()) - 3, top = (int)std::floor(ink.top()) - 3;
    const int w = (int)std::ceil(ink.right()) + 3 - left, h = (int)std::ceil(ink.bottom()) + 3 - top;
    if (w > JubMaxTextImageSide || h > JubMaxTextImageSide) {
        label.kind = LabelImage::Direct;
        return;
    }
    label.image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    label.image.fill(Qt::transparent);
    QPainter painter(&label.image);
    drawRuns(painter, QPointF(-left, -top), shaped, foregroundPen, outlinePen);
    label.corner = QPoint(left, top);
    label.kind = LabelImage::Image;
}

// Whether the painter only moves what it draws and blends it plainly, as a label image needs.
bool takesLabelImage(const QPainter& painter, const QTransform& t) {
    return t.type() <= QTransform::TxTranslate && painter.opacity() == 1.0 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.testRenderHint(QPainter::TextAntialiasing);
}

// A kept label's image blended at anchor; true when drawn or nothing is to be drawn, false when
// the painter's own text drawing must do.
bool blendLabelImage(QPainter& painter, const QTransform& t, const LabelImage& label, QPointF anchor) {
    if (label.kind != LabelImage::Image) return label.kind == LabelImage::Blank;
    const QPointF at = t.map(anchor + label.baseline);
    // Far off the device (or not a number): nothing of it shows.
    if (!(std::fabs(at.x()) < 1e9 && std::fabs(at.y()) < 1e9)) return true;
    // The glyphs' pixel grid as the painter's own text drawing rounds it.
    const QPointF pixel(std::floor(at.x() + 0.5) + label.corner.x(),
                        std::floor(at.y() + 0.5) + label.corner.y());
    JubDrawImage(painter, pixel - QPointF(t.dx(), t.dy()), label.image);
    return true;
}

// blendLabelImage as on the painter moved by shift (t, its device transform then) from the identity,
// without moving it; false when the blend cannot stand in for the painter's drawing.
bool blendLabelImageMoved(QPainter& painter, const QTransform& t, QPointF shift, const LabelImage& label,
                          QPointF anchor, JubBlendPixelsPtr& pixels) {
    if (label.kind != LabelImage::Image) return label.kind == LabelImage::Blank;
    const QPointF at = t.map(anchor + label.baseline);
    if (!(std::fabs(at.x()) < 1e9 && std::fabs(at.y()) < 1e9)) return true;
    const QPointF pixel(std::floor(at.x() + 0.5) + label.corner.x(),
                        std::floor(at.y() + 0.5) + label.corner.y());
    return JubBlendImageMoved(painter, pixel - QPointF(t.dx(), t.dy()), shift, label.image, pixels);
}

// The label from its image when the painter only moves what it draws and blends it plainly; false
// when nothing was drawn and the caller must draw the text itself.
template <typename Make>
bool drawLabelImage(QPainter& painter, const LabelImageKey& key, QPointF anchor, Make&& make) {
    const QTransform t = painter.deviceTransform();
    if (!takesLabelImage(painter, t)) return false;
    LabelImageCache& cache = labelImageCache();
    auto it = cache.images.constFind(key);
    if (it == cache.images.constEnd()) {
        LabelImage label;
        make(label);
        if (cache.images.size() >= LabelImageCache::kMaxEntries) cache.images.clear();
        it = cache.images.insert(key, std::move(label));
        cache.epoch++;
    }
    return blendLabelImage(painter, t, *it, anchor);
}

LabelImageKey labelKey(const QFont& font, const QPaintDevice* device, const QString& text, int flags,
                       QRectF rect, const QPen& foregroundPen, const QPen* outlinePen) {
    return LabelImageKey{layoutKey(font, device, text, flags, rect), foregroundPen.color().rgba(),
                         outlinePen ? outlinePen->color().rgba() : 0u, outlinePen != nullptr};
}

// The kept images found lately, by the text drawn and the very font (a copy of it): a frame
// draws the same labels from the same texts frame after frame, and the hash's key compares
// whole fonts. Each look holds its font and text, so that neither's data is another's later, and
// a copy of the image found with the pixels its blend lays: a label drawn again on a frame whose
// caches hold nothing of it is read from one place rather than found in three.
struct KeptLook {
    quint64 epoch = 0;  // the cache's when found; 0 for none
    QFont font;
    QString text;
    int dpiX = 0, dpiY = 0, deviceType = 0, flags = 0;
    QRectF rect;
    QRgb foreground = 0, outline = 0;
    bool outlined = false;
    LabelImage label;
    JubBlendPixelsPtr pixels;
};

// Bit for bit: QRectF's own comparison is fuzzy, and the hash takes the exact values.
bool sameRect(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// The look of a label's kept image, or null.
KeptLook* keptImage(const QFont& font, const QPaintDevice* device, const QString& text, int flags,
                    QRectF rect, const QPen& foregroundPen, const QPen* outlinePen) {
    thread_local std::array<KeptLook, 1024> looks;
    const LabelImageCache& cache = labelImageCache();
    const int dpiX = device ? device->logicalDpiX() : -1, dpiY = device ? device->logicalDpiY() : -1;
    const int deviceType = device ? device->devType() : 0;
    const QRgb foreground = foregroundPen.color().rgba(),
               outline = outlinePen ? outlinePen->color().rgba() : 0u;
    KeptLook& look =
        looks[(size_t)(((quintptr)text.constData() >> 4) ^ (quintptr)text.size()) % looks.size()];
    if (look.epoch == cache.epoch && look.dpiX == dpiX && look.dpiY == dpiY &&
        look.deviceType == deviceType && look.flags == flags && sameRect(look.rect, rect) &&
        look.foreground == foreground && look.outline == outline &&
        look.outlined == (outlinePen != nullptr) && look.text == text) {
        if (look.font.isCopyOf(font)) return &look;
        // A painter's font is made anew by every pass that sets it: an equal one finds the same
        // image in the hash, whose key compares fonts so.
        if (look.font == font) {
            look.font = font;
            return &look;
        }
    }
    const auto it =
        cache.images.constFind(labelKey(font, device, text, flags, rect, foregroundPen, outlinePen));
    if (it == cache.images.constEnd()) return nullptr;
    look =
        KeptLook{cache.epoch,           font, text, dpiX, dpiY, deviceType, flags, rect, foreground, outline,
                 outlinePen != nullptr, *it,  {}};
    return &look;
}

// drawLabelImage for a label whose image is kept already; false, drawing nothing, when none is.
bool drawKeptLabelImage(QPainter& painter, const QFont& font, const QString& text, int flags, QRectF rect,
                        const QPen& foregroundPen, const QPen* outlinePen, QPointF anchor) {
    const QTransform t = painter.deviceTransform();
    if (!takesLabelImage(painter, t)) return false;
    const KeptLook* look = keptImage(font, painter.device(), text, flags, rect, foregroundPen, outlinePen);
    return look && blendLabelImage(painter, t, look->label, anchor);
}

bool singleLine(const QString& text) {
    for (const QChar c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c == QLatin1Char('\t'))
            return false;
    return true;
}

// Whether a label at a point, and one laid out in a rectangle by flags, can be drawn from a label
// image: one line in solid pens.
bool imageCanDraw(const QString& text, const QPen& foregroundPen, const QPen* outlinePen) {
    return singleLine(text) && solidTextPen(foregroundPen) && (!outlinePen || solidTextPen(*outlinePen));
}

bool imageCanDraw(const QString& text, int flags, const QPen& foregroundPen, const QPen* outlinePen) {
    return !(flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextShowMnemonic)) &&
           imageCanDraw(text, foregroundPen, outlinePen);
}

}  // namespace

void JubTextUtils::drawOutlinedText(QPainter& painter, QPointF p, const QString& text,
                                    const QPen& foregroundPen, const QPen* outlinePen) {
    if (singleLine(text)) {
        drawShaped(painter, p, text, foregroundPen, outlinePen);
        return;
    }
    if (outlinePen) {
        painter.setPen(*outlinePen);
        for (const auto& d : kOutline) painter.drawText(p + QPointF(d[0], d[1]), text);
    }
    painter.setPen(foregroundPen);
    painter.drawText(p, text);
}

void JubTextUtils::drawOutlinedText(QPainter& painter, QRectF rect, int flags, const QString& text,
                                    const QPen& foregroundPen, const QPen* outlinePen) {
    if (singleLine(text) && !(flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextShowMnemonic))) {
        // Laid out once to find where the line's baseline falls in the rectangle.
        const QRectF laidOut = JubTextUtils::boundingRect(painter, rect, flags, text);
        // A text larger than its rectangle is clipped to it: left to the painter.
        if ((flags & Qt::TextDontClip) || rect.contains(laidOut)) {
            const qreal ascent = QFontMetricsF(painter.font(), painter.device()).ascent();
            drawShaped(painter, QPointF(laidOut.left(), laidOut.top() + ascent), text, foregroundPen,
                       outlinePen);
            return;
        }
    }
    if (outlinePen) {
        painter.setPen(*outlinePen);
        for (const auto& d : kOutline) painter.drawText(rect.translated(d[0], d[1]), flags, text);
    }
    painter.setPen(foregroundPen);
    painter.drawText(rect, flags, text);
}

bool JubTextUtils::drawOutlinedTextImage(QPainter& painter, QPointF p, const QString& text,
                                         const QPen& foregroundPen, const QPen* outlinePen) {
    if (!imageCanDraw(text, foregroundPen, outlinePen)) return false;
    // Flags -1: the point form, placed by p rather than by a rectangle.
    return drawLabelImage(
        painter, labelKey(painter.font(), painter.device(), text, -1, QRectF(), foregroundPen, outlinePen), p,
        [&](LabelImage& label) {
            makeLabelImage(label, shapedLine(painter.font(), painter.device(), text), foregroundPen,
                           outlinePen);
        });
}

bool JubTextUtils::drawOutlinedTextImage(QPainter& painter, QRectF rect, int flags, const QString& text,
                                         const QPen& foregroundPen, const QPen* outlinePen) {
    if (!imageCanDraw(text, flags, foregroundPen, outlinePen)) return false;
    return drawLabelImage(
        painter, labelKey(painter.font(), painter.device(), text, flags, rect, foregroundPen, outlinePen),
        QPointF(), [&](LabelImage& label) {
            const QRectF laidOut = JubTextUtils::boundingRect(painter, rect, flags, text);
            // A text larger than its rectangle is clipped to it: left to the painter.
            if (!(flags & Qt::TextDontClip) && !rect.contains(laidOut)) return;
            const qreal ascent = QFontMetricsF(painter.font(), painter.device()).ascent();
            makeLabelImage(label, shapedLine(painter.font(), painter.device(), text), foregroundPen,
                           outlinePen);
            label.baseline = QPointF(laidOut.left(), laidOut.top() + ascent);
        });
}

bool JubTextUtils::drawKeptTextImage(QPainter& painter, const QFont& font, QPointF p, const QString& text,
                                     const QPen& foregroundPen, const QPen* outlinePen) {
    if (!imageCanDraw(text, foregroundPen, outlinePen)) return false;
    return drawKeptLabelImage(painter, font, text, -1, QRectF(), foregroundPen, outlinePen, p);
}

bool JubTextUtils::drawKeptTextImageMoved(QPainter& painter, const QFont& font, QPointF shift, QPointF p,
                                          const QString& text, const QPen& foregroundPen,
                                          const QPen* outlinePen) {
    if (!painter.deviceTransform().isIdentity() || !painter.worldTransform().isIdentity() ||
        !imageCanDraw(text, foregroundPen, outlinePen))
        return false;
    // The device transform painter.translate(shift) would make.
    const QTransform t = QTransform::fromTranslate(shift.x(), shift.y());
    if (!takesLabelImage(painter, t)) return false;
    KeptLook* look = keptImage(font, painter.device(), text, -1, QRectF(), foregroundPen, outlinePen);
    return look && blendLabelImageMoved(painter, t, shift, look->label, p, look->pixels);
}

bool JubTextUtils::drawKeptTextImage(QPainter& painter, const QFont& font, QRectF rect, int flags,
                                     const QString& text, const QPen& foregroundPen, const QPen* outlinePen) {
    if (!imageCanDraw(text, flags, foregroundPen, outlinePen)) return false;
    return drawKeptLabelImage(painter, font, text, flags, rect, foregroundPen, outlinePen, QPointF());
}

QRectF JubTextUtils::boundingRect(QPainter& painter, QRectF rect, int flags, const QString& text) {
    LayoutCache& cache = layoutCache();
    LayoutKey key = layoutKey(painter.font(), painter.device(), text, flags, rect);
    if (const auto it = cache.bounds.constFind(key); it != cache.bounds.constEnd()) return *it;
    const QRectF r = painter.boundingRect(rect, flags, text);
    LayoutCache::makeRoom(cache.bounds);
    cache.bounds.insert(std::move(key), r);
    return r;
}

QRect JubTextUtils::boundingRect(const QFont& font, const QPaintDevice* device, int flags,
                                 const QString& text) {
    LayoutCache& cache = layoutCache();
    LayoutKey key = layoutKey(font, device, text, flags);
    if (const auto it = cache.metricsBounds.constFind(key); it != cache.metricsBounds.constEnd()) return *it;
    const QRect r =
        (device ? QFontMetrics(font, device) : QFontMetrics(font)).boundingRect(QRect(), flags, text);
    LayoutCache::makeRoom(cache.metricsBounds);
    cache.metricsBounds.insert(std::move(key), r);
    return r;
}

int JubTextUtils::FontGeneration() {
    return fontGeneration();
}

JubQImagePtr JubTextUtils::getTextImage(const QString& text, QFontPtr font, QFontMetricsPtr fontMetrics,
                                        QPenPtr foregroundPen, QPenPtr outlinePen) {
    const QRect r = GetTextRectangle(text, fontMetrics, 0);
    const int grow = outlinePen ? 2 : 0;
    const qint64 w = (qint64)r.right() - 2 * (qint64)r.left() + 1 + grow;
    const qint64 h = (qint64)r.bottom() - r.top() + 1 + grow;
    const JubQImagePtr image =
        transparentImage(w <= JubMaxTextImageSide ? (int)w : 0, h <= JubMaxTextImageSide ? (int)h : 0);
    if (image->isNull() || !font || !foregroundPen) return image;
    QPainter painter(image.data());
    painter.setFont(*font);
    if (outlinePen) {
        drawOutlinedText(painter, QPointF(1 - r.left(), 1 - r.top()), text, *foregroundPen,
                         outlinePen.data());
    } else {
        painter.setPen(*foregroundPen);
        painter.drawText(QPointF(-r.left(), -r.top()), text);
    }
    return image;
}

}  // namespace JubLib

#include <QtCore/QVarLengthArray>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <array>
#include <cmath>
#include <utility>

#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_single.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_image_blend.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_render_item.h"
#include "chartengine/render/jub_text_box_cache.h"
#include "chartengine/render/jub_text_utils.h"
#include "chartengine/tiles/jub_sounding_texture.h"

namespace JubLib {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kPi = 3.14159265358979323846;
// Contour labels closer than this to a tile edge would be cut by the neighbouring tile.
constexpr double kContourMargin = 0.035;

JubRenderItemRenderHook s_hook;

// The icons looked up in the thread's pass (0: none), by index and texture map.
struct IconLook {
    quint64 pass = 0;
    QWeakPointer<JubFile> file;
    QUuid uuid;
    int index = -1;
    JubQImagePtr image;
    TextureInfoStruct cell;
    // The image's pixels as blended, found by its first blend in the pass.
    JubBlendPixelsPtr pixels;
};
thread_local quint64 s_pass = 0;
thread_local quint64 s_passes = 0;
thread_local std::array<IconLook, 16> s_icons;

// The text styles whose outline pen the thread's pass found to be none: the render assets keep no
// answer for those and would ask the text definitions again for every item.
struct NoOutline {
    quint64 pass = 0;
    const JubRenderAssets* assets = nullptr;
    Int32 index = -1;
};
thread_local std::array<NoOutline, 8> s_noOutlines;

// Restores the painter even when a placement throws.
class PainterStateGuard {
public:
    explicit PainterStateGuard(QPainter& painter) : m_painter(painter) { m_painter.save(); }
    ~PainterStateGuard() { m_painter.restore(); }
    PainterStateGuard(const PainterStateGuard&) = delete;
    PainterStateGuard& operator=(const PainterStateGuard&) = delete;

private:
    QPainter& m_painter;
};

float textScale(const JubPresentationPtr& presentation, const QSharedPointer<JubViewOptions>& view) {
    if (presentation && presentation->themeSetsTextSize()) return 1.0f;
    return view ? JubSensibleScale(view->textScaleFactor()) : 1.0f;
}

float symbolScale(const QSharedPointer<JubViewOptions>& view) {
    return view ? JubSensibleScale(view->symbolScaleFactor()) : 1.0f;
}

bool drawsFraction(const JubDepth& depth, const QSharedPointer<JubViewOptions>& view) {
    const JubDepthUnits units = view ? view->depthUnits() : JubDepthUnits_Meters;
    return depth < JubDepth::FromMeters(30) && units != JubDepthUnits_Feet;
}

const int kOutline[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

// A placement changes the transform, and the pen and font when it draws a label: those are put back
// (the cheaper way); a station glyph changes more and has the whole state saved and restored.
class PlacementGuard {
public:
    // The pen and font are copied as they are made: a QFont made empty first would look up the
    // application's font for every placement drawn.
    PlacementGuard(QPainter& painter, bool whole)
        : m_painter(painter),
          m_whole(whole),
          m_transform(painter.worldTransform()),
          m_pen(painter.pen()),
          m_font(painter.font()) {
        if (whole) painter.save();
    }
    ~PlacementGuard() {
        if (m_whole) {
            m_painter.restore();
            return;
        }
        m_painter.setWorldTransform(m_transform);
        if (m_painter.pen() != m_pen) m_painter.setPen(m_pen);
        if (!(m_painter.font() == m_font)) m_painter.setFont(m_font);
    }
    PlacementGuard(const PlacementGuard&) = delete;
    PlacementGuard& operator=(const PlacementGuard&) = delete;

private:
    QPainter& m_painter;
    bool m_whole;
    QTransform m_transform;
    QPen m_pen;
    QFont m_font;
};

// The scaled copy of a shared font with its metrics on a device, kept per task while the shared
// font is that same object, unchanged (the copy kept here makes a change in place detach it): a new
// copy for every item would have Qt look up its glyphs again.
struct ScaledFont {
    QFont source;
    float scale = 0;
    int dpiX = 0, dpiY = 0, deviceType = -1;
    QFontPtr font;
    QFontMetricsPtr metrics;
};

// A device's resolution and type, asked once per pass and device: each is a virtual call for
// every item, and within a pass the device paints at one resolution.
struct DeviceLook {
    quint64 pass = 0;
    const QPaintDevice* device = nullptr;
    int dpiX = 0, dpiY = 0, type = -1;
    // The device and 16 pixels around it: what a placement beyond it paints is never seen (an
    // image's size without the device's metric calls).
    QRectF shown;
};

const DeviceLook& deviceOf(const QPaintDevice* device) {
    thread_local DeviceLook look;
    if (s_pass && look.pass == s_pass && look.device == device) return look;
    look = DeviceLook{s_pass,
                      device,
                      device ? device->logicalDpiX() : 0,
                      device ? device->logicalDpiY() : 0,
                      device ? device->devType() : -1,
                      QRectF()};
    if (device) {
        const QImage* image = look.type == QInternal::Image ? static_cast<const QImage*>(device) : nullptr;
        look.shown = image ? QRectF(0, 0, image->width(), image->height()).adjusted(-16, -16, 16, 16)
                           : QRectF(0, 0, device->width(), device->height()).adjusted(-16, -16, 16, 16);
    }
    return look;
}

const ScaledFont& scaledFont(const QFont& shared, float s, const QPaintDevice* device) {
    thread_local std::array<ScaledFont, 8> kept;
    thread_local size_t next = 0;
    const DeviceLook& look = deviceOf(device);
    const int dpiX = look.dpiX, dpiY = look.dpiY, type = look.type;
    for (const ScaledFont& f : kept)
        if (f.font && f.scale == s && f.dpiX == dpiX && f.dpiY == dpiY && f.deviceType == type &&
            f.source.isCopyOf(shared))
            return f;
    // A new shared font equal to a kept one (render assets made again) takes its copy and metrics,
    // so that what was measured with them stays found.
    for (ScaledFont& f : kept)
        if (f.font && f.scale == s && f.dpiX == dpiX && f.dpiY == dpiY && f.deviceType == type &&
            f.source == shared) {
            f.source = shared;
            return f;
        }
    ScaledFont& f = kept[next];
    next = (next + 1) % kept.size();
    f = ScaledFont{shared, s, dpiX, dpiY, type, QFontPtr(new QFont(shared)), {}};
    if (f.font->pointSizeF() > 0)
        f.font->setPointSizeF(f.font->pointSizeF() * s);
    else if (f.font->pixelSize() > 0 && s > 0 && s < 100)
        f.font->setPixelSize(std::max(1, (int)std::lround(f.font->pixelSize() * s)));
    f.metrics.reset(device ? new QFontMetrics(*f.font, device) : new QFontMetrics(*f.font));
    return f;
}

// The painter's font as setFont(font) made it, noted within the thread's pass per painter: setting
// a font makes a new one from it and the device's (an allocation), and the placement puts the old
// one back. Within a pass the painter paints one device, whose font stays.
struct FontAsSet {
    quint64 pass = 0;
    const QPainter* painter = nullptr;
    const QPaintDevice* device = nullptr;
    QFont source, set;
};
thread_local std::array<FontAsSet, 8> s_fontsAsSet;
thread_local size_t s_nextFontAsSet = 0;

const QFont* fontAsSet(const QPainter& painter, const QFont& font) {
    if (!s_pass) return nullptr;
    for (const FontAsSet& f : s_fontsAsSet)
        if (f.pass == s_pass && f.painter == &painter && f.device == painter.device() &&
            f.source.isCopyOf(font))
            return &f.set;
    return nullptr;
}

void noteFontAsSet(const QPainter& painter, const QFont& font) {
    if (!s_pass) return;
    s_fontsAsSet[s_nextFontAsSet] = FontAsSet{s_pass, &painter, painter.device(), font, painter.font()};
    s_nextFontAsSet = (s_nextFontAsSet + 1) % s_fontsAsSet.size();
}

// A label as RenderText draws it, from the kept label image where that can stand in: one kept
// already is drawn without setting the painter's font.
void drawLabel(QPainter& painter, const QRectF* rect, int flags, QPointF baseline, const QString& text,
               const QFontPtr& font, const QPenPtr& pen, const QPenPtr& outline) {
    if (font && pen) {
        if (const QFont* set = fontAsSet(painter, *font))
            if (rect
                    ? JubTextUtils::drawKeptTextImage(painter, *set, *rect, flags, text, *pen, outline.data())
                    : JubTextUtils::drawKeptTextImage(painter, *set, baseline, text, *pen, outline.data()))
                return;
        painter.setFont(*font);
        if (!fontAsSet(painter, *font)) noteFontAsSet(painter, *font);
        if (rect ? JubTextUtils::drawOutlinedTextImage(painter, *rect, flags, text, *pen, outline.data())
                 : JubTextUtils::drawOutlinedTextImage(painter, baseline, text, *pen, outline.data()))
            return;
    }
    if (rect)
        JubRenderItem::RenderText(painter, *rect, flags, text, font, pen, outline);
    else
        JubRenderItem::RenderText(painter, baseline, JubPixelPoint{}, text, font, pen, outline, {});
}

}  // namespace

void JubSetRenderItemRenderHook(JubRenderItemRenderHook hook) {
    s_hook = std::move(hook);
}

namespace {

// The outline pen of a text style; within a pass a style found without one is not asked again.
const QPenPtr& outlinePenOf(JubRenderAssets& assets, Int32 index) {
    static const QPenPtr none;
    NoOutline* look = s_pass ? &s_noOutlines[(size_t)index % s_noOutlines.size()] : nullptr;
    if (look && look->pass == s_pass && look->assets == &assets && look->index == index) return none;
    const QPenPtr& pen = assets.GetTextOutlinePen(index);
    if (look && !pen) *look = NoOutline{s_pass, &assets, index};
    return pen;
}

// A text style as the items of a pass draw it, looked up once for the pass (per render assets,
// style, scale and device) rather than once an item: whether the presentation defines it, its
// definition, pens and font, and the scaled copy of the font with its metrics. The look holds what
// it hands out, and the assets by a weak reference, so that assets made again at the same address
// are not taken for the old ones.
struct StyleLook {
    quint64 pass = 0;
    QWeakPointer<JubRenderAssets> assets;
    const QPaintDevice* device = nullptr;
    Int32 index = -1;
    float scale = 0;
    bool hasDefinition = false;
    JubTextDefinitionStruct definition;
    QPenPtr textPen, outlinePen;
    QFontPtr sharedFont, font;
    QFontMetricsPtr metrics;
};
thread_local std::array<StyleLook, 16> s_styles;

// Null outside a pass: every item looks its style up itself then.
const StyleLook* styleOf(const QSharedPointer<JubRenderAssets>& assets,
                         const JubPresentationPtr& presentation, Int32 index, float s,
                         const QPaintDevice* device) {
    if (!s_pass || index < 0) return nullptr;
    StyleLook& look = s_styles[(size_t)index % s_styles.size()];
    if (look.pass == s_pass && look.index == index && look.scale == s && look.device == device &&
        look.assets == assets)
        return &look;
    look = StyleLook();
    look.pass = s_pass;
    look.assets = assets;
    look.device = device;
    look.index = index;
    look.scale = s;
    look.hasDefinition =
        presentation && presentation->TextDefinitionTable() && index < presentation->GetTextDefinitionCount();
    if (!look.hasDefinition) return &look;
    look.definition = presentation->TextDefinitionTable()->Definition(index);
    look.textPen = assets->GetTextPen(index);
    // A definition without an outline makes no outline pen, and the assets keep none to answer
    // with: they would ask the table again.
    if (look.definition.OutlineThickness != 0) look.outlinePen = assets->GetTextOutlinePen(index);
    look.sharedFont = assets->GetFont(index);
    if (look.sharedFont) {
        const ScaledFont& scaled = scaledFont(*look.sharedFont, s, device);
        look.font = scaled.font;
        look.metrics = scaled.metrics;
    }
    return &look;
}

// The icon image and cell of a texture map's index in the presentation of the item's chart;
// false when the chart has gone. Within a pass from the thread's table, the chart found alive
// without a strong reference to it: taking one for every item drawn was two atomic operations
// each, and the table's own image is what is drawn.
// The image is the table's, held for the pass (no counted copy for each item), or else held by holder;
// within a pass, found is the table's look.
bool iconOf(const QWeakPointer<JubFile>& chart, const QUuid& uuid, int index, JubQImagePtr& holder,
            const QImage*& image, TextureInfoStruct& cell, IconLook*& found) {
    IconLook* look = s_pass ? &s_icons[(size_t)(index ^ qHash(uuid)) % s_icons.size()] : nullptr;
    found = look;
    if (look && look->pass == s_pass && look->file == chart && look->index == index && look->uuid == uuid &&
        !chart.isNull()) {
        image = look->image.data();
        cell = look->cell;
        return true;
    }
    const QSharedPointer<JubFile> file = chart.toStrongRef();
    if (!file) return false;
    const JubPresentationPtr& icons = file->GetPresentation();
    holder = icons->GetIconImage(file->GetFileSource(), uuid, index);
    image = holder.data();
    cell = icons->GetIcon(file->GetFileSource(), uuid, index);
    if (look) *look = IconLook{s_pass, chart, uuid, index, holder, cell, {}};
    return true;
}

}  // namespace

JubRenderItemPass::JubRenderItemPass() : m_outer(s_pass) {
    s_pass = ++s_passes;
}

JubRenderItemPass::~JubRenderItemPass() {
    s_pass = m_outer;
    if (m_outer) return;
    // No image or font is held beyond the pass.
    for (IconLook& look : s_icons) look = IconLook();
    for (FontAsSet& f : s_fontsAsSet) f = FontAsSet();
    for (StyleLook& look : s_styles) look = StyleLook();
}

bool JubRenderItem::Render(QPainter& painter, const QTransform& coordinateTransform,
                           const QSharedPointer<JubPresentation>&,
                           const QSharedPointer<JubRenderAssets>& renderAssets, int maxLevel,
                           double mapRotation, const QSharedPointer<JubTextPlotInterface>& overlapCheck) {
    if (s_hook) s_hook(*this, painter, coordinateTransform, maxLevel);
    if (!renderAssets) return false;
    // renderAssets holds these for the whole call.
    const QSharedPointer<JubViewOptions>& view = renderAssets->viewOptions();
    const JubPresentationPtr& presentation = renderAssets->presentation();
    const QSharedPointer<JubSettings>& settings = renderAssets->settings();

    float s = (m_hasText || m_hasEncText || m_linkTextAndIcon || m_hasDepth) ? textScale(presentation, view)
                                                                             : symbolScale(view);

    if (!m_vectorSymbolName.isEmpty() && presentation)
        m_svgSymbolIndex = presentation->GetSvgVectorSymbol(m_vectorSymbolName);

    // The icon drawn, held by iconHolder or, within a pass, by the pass's icon table.
    JubQImagePtr iconHolder;
    const QImage* iconImage = nullptr;
    TextureInfoStruct cell;
    bool drawIcon = false, svgFallback = false;
    if (m_svgSymbolIndex >= 0 && presentation) {
        iconHolder = presentation->GetIconImageFromSvg((unsigned)m_svgSymbolIndex, s, true, true);
        if (!iconHolder || iconHolder->isNull()) {
            iconHolder.reset();
            svgFallback = true;
        } else {
            iconImage = iconHolder.data();
            cell.Width = iconImage->width();
            cell.Height = iconImage->height();
            cell.DeltaX = (float)-(cell.Width / 2);
            cell.DeltaY = (float)-(cell.Height / 2);
            drawIcon = cell.Width != 0 || cell.Height != 0;
        }
    }
    IconLook* iconLook = nullptr;
    if (m_hasIcon && iconOf(m_jubFile, m_textureMapUuid, m_iconIndex, iconHolder, iconImage, cell, iconLook))
        drawIcon = (cell.Width != 0 || cell.Height != 0) && iconImage;
    // The icon's pixels as blended: the pass's look keeps them while it holds this icon, so that a
    // frame's few dozen icons are not each found again by their image's key.
    JubBlendPixelsPtr ownIconPixels;
    const auto iconPixels = [&]() -> JubBlendPixelsPtr& {
        return iconLook && iconImage && iconLook->image.data() == iconImage ? iconLook->pixels
                                                                            : ownIconPixels;
    };
    const bool drawImage = m_renderImageInfo && m_renderImageInfo->hasImage();

    // Text style; a missing or unknown style passes the level test and is not angled. The pens
    // and fonts are held by the assets, the settings or the item for the whole call.
    static const QPenPtr noPen;
    static const QFontPtr noFont;
    static const JubTextDefinitionStruct noDefinition;
    const QPenPtr *textPen = &noPen, *outlinePen = &noPen;
    const QFontPtr* sharedFont = &noFont;
    const QPaintDevice* const device = painter.device();
    // Within a pass, from the pass's look of the style.
    const StyleLook* style =
        presentation ? styleOf(renderAssets, presentation, m_textStyleIndex, s, device) : nullptr;
    const bool hasDefinition = style ? style->hasDefinition
                                     : presentation && m_textStyleIndex >= 0 &&
                                           presentation->TextDefinitionTable() &&
                                           m_textStyleIndex < presentation->GetTextDefinitionCount();
    // Held by the presentation's table (or the pass's look) for the whole call.
    const JubTextDefinitionStruct& definition =
        !hasDefinition ? noDefinition
        : style        ? style->definition
                       : presentation->TextDefinitionTable()->Definition(m_textStyleIndex);
    bool levelPassed = true, angled = false;
    if (hasDefinition) {
        if (style) {
            textPen = &style->textPen;
            outlinePen = &style->outlinePen;
            sharedFont = &style->sharedFont;
        } else {
            textPen = &renderAssets->GetTextPen(m_textStyleIndex);
            // A definition without an outline makes no outline pen, and the assets keep none to
            // answer with: they would ask the table again for every item.
            if (definition.OutlineThickness != 0) outlinePen = &outlinePenOf(*renderAssets, m_textStyleIndex);
            sharedFont = &renderAssets->GetFont(m_textStyleIndex);
        }
        levelPassed =
            maxLevel >= definition.MinLevel && (definition.MaxLevel >= maxLevel || definition.MaxLevel < 1);
        angled =
            definition.TextType == JubTextLayoutType_Line || definition.TextType == JubTextLayoutType_Splined;
    }
    if (m_isHazard && settings) {
        textPen = &settings->getHazardTextPen();
        outlinePen = &settings->getHazardTextOutlinePen();
    }
    // The text drawn, held by the item (or its text info) for the whole call: no copy of it is made
    // unless its style shows it in capitals.
    static const QString noText;
    const QString* shownText = &noText;
    QString capitals;
    if (m_hasEncText) {
        shownText = &m_renderTextInfo->text();
        textPen = &m_renderTextInfo->fontPen();
        outlinePen = &m_renderTextInfo->outlinePen();
        sharedFont = &m_renderTextInfo->font();
    }
    // A scaled copy: the shared font keeps its size whatever happens while drawing.
    static const QFontMetricsPtr noMetrics;
    const QFontPtr* scaledCopy = &noFont;
    const QFontMetricsPtr* scaledMetrics = &noMetrics;
    if (style && !m_hasEncText && *sharedFont) {
        scaledCopy = &style->font;
        scaledMetrics = &style->metrics;
    } else if (*sharedFont) {
        // Kept by scaledFont until its next call.
        const ScaledFont& scaled = scaledFont(**sharedFont, s, device);
        scaledCopy = &scaled.font;
        scaledMetrics = &scaled.metrics;
    }
    const QFontPtr& font = *scaledCopy;
    const QFontMetricsPtr& metrics = *scaledMetrics;
    bool drawText = false;
    if (m_hasEncText && metrics) {
        m_textRectangle =
            JubTextUtils::boundingRect(*font, device, Qt::AlignLeft | Qt::AlignBottom, *shownText);
        m_textLocationSet = true;
        // The anchor needs only the text's width, which the alignment does not change.
        m_textPixelOffset = m_renderTextInfo->GetTextAnchor(m_textRectangle, metrics);
        drawText = *textPen != nullptr;
    }
    if (m_hasText && levelPassed && hasDefinition && metrics && *textPen) {
        // GetText, from the definition at hand.
        shownText = &m_text;
        if (definition.UpperCase) {
            capitals = m_text.toUpper();
            shownText = &capitals;
        }
        drawText = true;
        if (!m_textLocationSet) {
            // As SetTextLocation, with the font the metrics measure: a new text is laid out once.
            const JubTextBox box = JubTextBoxCache::StyleText(*shownText, *font, device, metrics, definition);
            m_textRectangle = box.rectangle;
            m_textPixelOffset = box.anchor;
            m_textLocationSet = true;
        }
    }
    const QString& text = *shownText;
    const bool drawDepth = m_hasDepth && levelPassed;
    // Drawn without a transform, an item of nothing but an icon and a label paints nothing where
    // both lie wholly beyond the device: such a placement takes its label's place and is not painted.
    const bool cullable = device && painter.worldTransform().isIdentity() && !drawImage && !svgFallback &&
                          m_tideStationId < 0 && !drawDepth && (!drawText || m_textLocationSet);
    const QRectF shown = cullable ? deviceOf(device).shown : QRectF();
    // On a painter that places what it draws as it is, an unturned icon drawn alone is blended at
    // its point: moving the painter there and back, and keeping its pen and font to put back, cost
    // more than the blend of most icons. The blend reads the same position either way.
    const bool placedAsIs = drawIcon && !drawImage && !svgFallback && !(m_tideStationId >= 0 && presentation) &&
                            painter.deviceTransform().isIdentity();
    // The same for an unturned label kept as an image, and its icon, on a painter that neither
    // moves nor turns what it draws.
    const bool labelAsIs = drawText && !m_renderTextInfo && !drawImage && !svgFallback &&
                           m_tideStationId < 0 && font && *textPen &&
                           painter.deviceTransform().isIdentity() && painter.worldTransform().isIdentity();

    // What a placement at pt turned by r paints of its icon and label, in device pixels.
    const auto paintedBox = [&](QPointF pt, double r, bool icon, const TextureInfoStruct& iconCell,
                                bool label) {
        QRectF box;
        if (icon)
            box =
                QRectF(iconCell.DeltaX, iconCell.DeltaY, std::max<double>(iconCell.Width, iconImage->width()),
                       std::max<double>(iconCell.Height, iconImage->height()));
        if (label)
            box |= QRectF(m_textRectangle.left() - m_textPixelOffset.x,
                          m_textRectangle.top() - m_textPixelOffset.y, m_textRectangle.width() + 1,
                          m_textRectangle.height() + 1);
        if (box.isNull()) return QRectF();
        if (r == 0) return box.translated(pt);
        // Turned about the point: within the circle through the box's farthest corner.
        const double reach = std::hypot(std::max(std::fabs(box.left()), std::fabs(box.right())),
                                        std::max(std::fabs(box.top()), std::fabs(box.bottom())));
        return QRectF(pt.x() - reach, pt.y() - reach, 2 * reach, 2 * reach);
    };
    for (const JubRenderPosition& placement : m_positions.span()) {
        const QPointF pt =
            coordinateTransform.map(JubSinglePoint(placement.m_location.x, placement.m_location.y));
        const double a = placement.m_angleRad;
        if (!std::isfinite(pt.x()) || !std::isfinite(pt.y()) || !std::isfinite(a)) continue;
        if (m_hasEncText && a != 0) angled = true;

        double r;
        if (drawText) {
            r = 0;
            if (angled) {
                r = -a - mapRotation;
                if (r > kPi / 2)
                    r -= kPi;
                else if (r < -kPi / 2)
                    r += kPi;
            }
        } else {
            r = -a;
            if ((m_pointFlags & JubPointFlags_ORIENTATION_MASK) == JubPointFlags_ORIENTATION_NORTH_UP)
                r -= mapRotation;
        }

        bool textHere = drawText, iconHere = drawIcon, svgHere = svgFallback;
        if (drawText && overlapCheck) {
            QRectF rect;
            if (m_textLocationSet)
                rect = QRectF(pt.x() - m_textPixelOffset.x + m_textRectangle.left(),
                              pt.y() - m_textPixelOffset.y + m_textRectangle.top(), m_textRectangle.width(),
                              m_textRectangle.height());
            else
                rect = QRectF(pt.x() - m_textPixelOffset.x, pt.y() - m_textPixelOffset.y, 0, 0);
            if (angled) {
                const QRectF box = QTransform().rotateRadians(r).mapRect(rect);
                rect = QRectF(pt.x() - box.width() / 2, pt.y() - box.height() / 2, box.width(), box.height());
            }
            if (!overlapCheck->CheckAndAdd(text, rect)) {
                textHere = false;
                if (m_linkTextAndIcon) iconHere = svgHere = false;
            }
        }
        if (m_hasContourLabel && drawDepth) {
            const JubTilePointF l = placement.m_location;
            if (l.x < kContourMargin || l.x > 1 - kContourMargin || l.y < kContourMargin ||
                l.y > 1 - kContourMargin)
                continue;
        }

        if (cullable && !paintedBox(pt, r, iconHere, cell, textHere).intersects(shown)) continue;
        if (placedAsIs && iconHere && !textHere && !drawDepth && r == 0 &&
            JubBlendImage(painter, pt + QPointF(cell.DeltaX, cell.DeltaY), *iconImage, iconPixels()))
            continue;
        bool iconDone = false;
        if (labelAsIs && textHere && !drawDepth && r == 0)
            if (const QFont* set = fontAsSet(painter, *font)) {
                iconDone = iconHere && JubBlendImage(painter, pt + QPointF(cell.DeltaX, cell.DeltaY),
                                                     *iconImage, iconPixels());
                if ((iconDone || !iconHere) &&
                    JubTextUtils::drawKeptTextImageMoved(painter, *set, pt,
                                                         QPointF(-m_textPixelOffset.x, -m_textPixelOffset.y),
                                                         text, **textPen, outlinePen->data()))
                    continue;
            }

        PlacementGuard guard(painter, m_tideStationId >= 0 && presentation);
        painter.translate(pt);
        if (r != 0) painter.rotate(r * kDegreesPerRadian);
        if (drawImage) RenderImage(painter, QPointF(0, 0));
        if (svgHere) {
            QSvgRenderer empty;  // no document: draws nothing
            RenderSvgSymbol(painter, renderAssets, s, empty, QString());
        }
        if (m_tideStationId >= 0 && presentation) {
            const Int32 soundingIndex = presentation->GetDepthSoundingTextIndex();
            m_textureMapUuid = presentation->GetSoundingTextureUuid(soundingIndex, s, QColor());
            if (!view || !view->detailedTideStations() || maxLevel <= 12) {
                RenderSvgSymbol(painter, renderAssets, s,
                                m_featureType == JubFeatureTypes_TideStation ? JubTideDefaultRenderer()
                                                                             : JubCurrentDefaultRenderer(),
                                QString());
            } else {
                if (maxLevel >= 16) s = JubSensibleScale(view->textScaleFactor());
                const bool small = maxLevel < 16;
                if (m_featureType == JubFeatureTypes_TideStation)
                    RenderTide(painter, renderAssets, s, small, view->depthUnits(), view->gpsDateTime());
                else
                    RenderCurrent(painter, renderAssets, s, (float)mapRotation, small, view->speedUnits(),
                                  view->gpsDateTime());
            }
        }
        if (iconHere && !iconDone) JubDrawImage(painter, QPointF(cell.DeltaX, cell.DeltaY), *iconImage);
        if (drawDepth) {
            const JubSoundingTexturePtr texture =
                presentation ? presentation->GetSoundingTexture(m_textureMapUuid) : JubSoundingTexturePtr();
            RenderDepth(painter, renderAssets, m_jubDepth, view ? view->depthUnits() : JubDepthUnits_Meters,
                        texture, s, drawsFraction(m_jubDepth, view));
        } else if (textHere) {
            if (m_renderTextInfo) {
                const QRect t = m_textLocationSet ? m_textRectangle : QRect();
                const QRectF target(t.left() - m_textPixelOffset.x, t.top() - m_textPixelOffset.y,
                                    t.right() - t.left() + 1, t.bottom() - t.top() + 1);
                drawLabel(painter, &target,
                          JubTextUtils::ToQtAlignment(m_renderTextInfo->textJustification(),
                                                      m_renderTextInfo->textVerticalJustification()),
                          QPointF(), text, font, *textPen, *outlinePen);
            } else {
                drawLabel(painter, nullptr, 0, QPointF(-m_textPixelOffset.x, -m_textPixelOffset.y), text,
                          font, *textPen, *outlinePen);
            }
        }
    }
    return false;
}

namespace {

// The collision rectangle of a label's box and anchor at pt.
QRect placeTextBox(const JubTextBox& box, int outline, QPointF pt, int padding) {
    const QRect rect = box.rectangle.adjusted(-outline, -outline, outline, outline);
    const JubPixelPoint anchor = box.anchor;
    const float fx = std::floor((float)pt.x() - anchor.x + rect.left() - padding);
    const float fy = std::floor((float)pt.y() - anchor.y + rect.top() - padding);
    // A placement far off the frame (or not a number) covers nothing of it.
    if (!(std::fabs(fx) < 1e9f && std::fabs(fy) < 1e9f)) return QRect();
    const int x = (int)fx, y = (int)fy;
    return QRect(QPoint(x, y), QPoint(x + rect.right() - rect.left() + 2 * padding,
                                      y + rect.bottom() - rect.top() + 2 * padding));
}

// The part of placeTextBox's rectangle that a plain text of that laid-out size covers wherever its
// ink's corner lies: its left within half a line of the pen's start, its top no lower than the
// ascent and less than half a line above it. A pixel in on each side for float's rounding; null
// when nothing is sure or the placement lies too far off for float to place it within a pixel.
QRect textCore(const JubTextBoxCache::StyleSize& size, int anchorX, int anchorY, int grow, QPointF pt) {
    if (!(std::fabs(pt.x()) < 1e6 && std::fabs(pt.y()) < 1e6)) return QRect();
    const int ascent = size.ascent, half = (ascent + size.descent) / 2 + 1;
    const double x = pt.x() - anchorX - grow, y = pt.y() - anchorY - grow;
    const qint64 left = (qint64)std::floor(x + half) + 1;
    const qint64 right = (qint64)std::floor(x - half) + size.size.width() - 1 + 2 * grow - 1;
    const qint64 top = (qint64)std::floor(y - ascent + 2) + 1;
    const qint64 bottom = (qint64)std::floor(y - ascent - half) + size.size.height() - 1 + 2 * grow - 1;
    if (left > right || top > bottom) return QRect();
    return QRect(QPoint((int)left, (int)top), QPoint((int)right, (int)bottom));
}

}  // namespace

QRect JubRenderItem::GetTextCollisionRectangle(QSharedPointer<JubPresentation> presentation,
                                               JubRenderAssets& renderAssets, QTransform tileToFrame,
                                               int padding) const {
    return GetTextCollisionRectangle(presentation, renderAssets, tileToFrame, padding, nullptr, nullptr);
}

QRect JubRenderItem::GetTextCollisionRectangle(QSharedPointer<JubPresentation> presentation,
                                               JubRenderAssets& renderAssets, QTransform tileToFrame,
                                               int padding, const JubPlottedItems* placed,
                                               bool* hidden) const {
    if (hidden) *hidden = false;
    const JubRenderPositionSpan placements = m_positions.span();
    if (placements.empty()) return QRect();
    const QString text = GetText(presentation);
    const JubTilePointF l = placements.front().m_location;
    const QPointF pt = tileToFrame.map(JubSinglePoint(l.x, l.y));
    JubTextBox box;
    int outline = 0;
    if (m_hasEncText) {
        if (!m_renderTextInfo->font()) return QRect();
        const QImage* dpi = renderAssets.getDpiImage();
        box = JubTextBoxCache::OwnStyleText(text, *m_renderTextInfo, dpi->isNull() ? nullptr : dpi);
    } else {
        const QFontMetricsPtr metrics = renderAssets.GetFontMetrics(m_textStyleIndex);
        if (renderAssets.GetTextOutlinePen(m_textStyleIndex)) outline = 1;
        if (!metrics || !presentation || m_textStyleIndex >= presentation->GetTextDefinitionCount())
            return QRect();
        const JubTextDefinitionStruct definition = presentation->GetTextDefinition(m_textStyleIndex);
        // Laying out the ink is half the work: a label whose sure part meets a placed one is
        // hidden without it (a justification that throws is left to StyleText).
        const QFontPtr font =
            placed && hidden && definition.TextJustification <= JubTextJustificationType_Right
                ? renderAssets.GetFont(m_textStyleIndex)
                : QFontPtr();
        if (font) {
            const JubTextBoxCache::StyleSize size = JubTextBoxCache::StyleTextSize(text, *font, metrics);
            if (size.boxKnown)
                return placeTextBox(JubTextBoxCache::BoxOf(size, definition), outline, pt, padding);
            if (size.plain) {
                const int anchorX =
                    JubTextUtils::AnchorX(QRect(QPoint(0, 0), size.size), definition.TextJustification,
                                          definition.HorizontalOffset);
                const int anchorY = definition.VerticalOffset - size.halfAscent;
                const QRect core = textCore(size, anchorX, anchorY, outline + padding, pt);
                if (!core.isNull() && placed->collides(core)) {
                    *hidden = true;
                    return QRect();
                }
            }
        }
        box = JubTextBoxCache::StyleText(text, metrics, definition);
    }
    return placeTextBox(box, outline, pt, padding);
}

JubQImagePtr JubRenderItem::GetIcon(QSharedPointer<JubRenderAssets> renderAssets, int mapRotation,
                                    int maxLevel) {
    JubQImagePtr result;
    if (!renderAssets || !renderAssets->presentation()) return result;
    const JubPresentationPtr presentation = renderAssets->presentation();
    const QSharedPointer<JubViewOptions> view = renderAssets->viewOptions();
    if (m_tideStationId >= 0 && view) {
        result = RenderTideCurrentStation(renderAssets, *this, view, mapRotation, maxLevel);
        if (result) m_iconPixelOffset = {result->width() / 2, result->height() / 2};
    }
    const float s = (m_hasText || m_hasEncText || m_linkTextAndIcon || m_hasDepth)
                        ? textScale(presentation, view)
                        : symbolScale(view);
    if (!m_vectorSymbolName.isEmpty() && m_svgSymbolIndex < 0)
        m_svgSymbolIndex = presentation->GetSvgVectorSymbol(m_vectorSymbolName);
    if (m_svgSymbolIndex >= 0) {
        if (JubQImagePtr svg =
                presentation->GetIconImageFromSvg((unsigned)m_svgSymbolIndex, s, true, false)) {
            result = svg;
            m_iconPixelOffset = {result->width() / 2, result->height() / 2};
        }
    }
    if (m_hasIcon) {
        if (const QSharedPointer<JubFile> file = m_jubFile.toStrongRef())
            result = file->GetIconImage(m_textureMapUuid, m_iconIndex);
    }
    if (m_renderImageInfo && m_renderImageInfo->hasImage()) {
        result = m_renderImageInfo->image();
        m_iconPixelOffset = {-m_renderImageInfo->x(), -m_renderImageInfo->y()};
    }
    if (m_hasDepth && result && !result->isNull()) {
        JubQImagePtr composite(new QImage(result->size(), result->format()));
        composite->fill(Qt::transparent);
        QPainter painter(composite.data());
        painter.drawImage(QPointF(0, 0), *result);
        painter.translate(m_iconPixelOffset.x, m_iconPixelOffset.y);
        RenderDepth(painter, renderAssets, m_jubDepth, view ? view->depthUnits() : JubDepthUnits_Meters,
                    presentation->GetSoundingTexture(m_textureMapUuid), s, drawsFraction(m_jubDepth, view));
        painter.end();
        result = composite;
        m_jubDepth = JubDepth();  // drawn into the icon: a later Render draws no digits
        m_hasDepth = true;
    }
    return result;
}

void JubRenderItem::RenderDepth(QPainter& painter, QSharedPointer<JubRenderAssets>, JubDepth depth,
                                JubDepthUnits depthUnit, QSharedPointer<JubSoundingTexture> texture, float,
                                bool drawFractional) {
    const QPainter::RenderHints hints = painter.renderHints();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const JubQImagePtr image = texture ? texture->GetImage() : JubQImagePtr();
    if (image && !image->isNull()) {
        const QString whole = depth.ToStringWhole(depthUnit);
        const QString fraction = drawFractional ? depth.ToStringFractional(depthUnit, 1) : QString();
        // Each cell is looked up once, for the width and for drawing.
        QVarLengthArray<std::pair<JubSoundingsTextureInfo, bool>, 12> cells;
        int width = 0;
        auto look = [&](const QString& digits, bool subscript) {
            for (const QChar& c : digits) {
                cells.append({texture->GetTextureInfo(QString::fromRawData(&c, 1), subscript), subscript});
                width += cells.last().first.CharacterWidth;
            }
        };
        look(whole, false);
        look(fraction, true);
        int x = -(width / 2);
        for (const auto& [cell, subscript] : cells) {
            const int top = subscript ? 3 - cell.Height / 2 : -(cell.Height / 2);
            painter.drawImage(QPointF(x, top), *image,
                              QRectF(cell.OriginX, cell.OriginY, cell.Width, cell.Height));
            x += cell.CharacterWidth;
        }
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, hints.testFlag(QPainter::SmoothPixmapTransform));
}

void JubRenderItem::RenderDepth(QPainter& painter, QPointF anchorLocation, JubPixelPoint offset,
                                QFontPtr font, QFontPtr subscriptFont, QPenPtr foregroundPen,
                                QPenPtr outlinePen, QFontMetricsPtr fontMetrics, JubDepthUnits depthUnits,
                                JubDepth depth, bool includeFractional) {
    if (!font || !subscriptFont || !foregroundPen || !fontMetrics) return;
    const QString whole = depth.ToStringWhole(depthUnits);
    const QString fraction = depth.ToStringFractional(depthUnits, 1);
    const int w = fontMetrics->horizontalAdvance(whole);
    const QPointF p = anchorLocation - QPointF(offset.x, offset.y);
    const QPointF f = p + QPointF(w, 2);
    if (outlinePen) {
        painter.setPen(*outlinePen);
        for (const auto& d : kOutline) {
            painter.setFont(*font);
            painter.drawText(p + QPointF(d[0], d[1]), whole);
            if (includeFractional) {
                painter.setFont(*subscriptFont);
                painter.drawText(f + QPointF(d[0], d[1]), fraction);
            }
        }
    }
    painter.setPen(*foregroundPen);
    painter.setFont(*font);
    painter.drawText(p, whole);
    if (includeFractional) {
        painter.setFont(*subscriptFont);
        painter.drawText(f, fraction);
    }
}

void JubRenderItem::RenderText(QPainter& painter, QPointF anchorLocation, JubPixelPoint offset,
                               const QString& text, QFontPtr font, QPenPtr foregroundPen, QPenPtr outlinePen,
                               QFontMetricsPtr) {
    if (!font) throw JubException("Font is missing");
    if (!foregroundPen) return;
    painter.setFont(*font);
    JubTextUtils::drawOutlinedText(painter, anchorLocation - QPointF(offset.x, offset.y), text,
                                   *foregroundPen, outlinePen.data());
}

void JubRenderItem::RenderText(QPainter& painter, QRectF rect, int flags, const QString& text, QFontPtr font,
                               QPenPtr foregroundPen, QPenPtr outlinePen) {
    if (!font || !foregroundPen) return;
    painter.setFont(*font);
    JubTextUtils::drawOutlinedText(painter, rect, flags, text, *foregroundPen, outlinePen.data());
}

void JubRenderItem::RenderIcon(QPainter& painter, QPointF anchorLocation, JubQImagePtr iconTextureMap,
                               const TextureInfoStruct& textureInfo) {
    if (!iconTextureMap) return;
    painter.drawImage(
        QRectF(anchorLocation.x() + textureInfo.DeltaX, anchorLocation.y() + textureInfo.DeltaY,
               textureInfo.Width, textureInfo.Height),
        *iconTextureMap,
        QRectF(textureInfo.OriginX, textureInfo.OriginY, textureInfo.Width, textureInfo.Height));
}

void JubRenderItem::RenderImage(QPainter& painter, QPointF anchorLocation) const {
    if (!m_renderImageInfo) throw JubException("Image info is not yet set...");
    const RenderImageInfo& info = *m_renderImageInfo;
    if (!info.image() || info.image()->isNull()) throw JubException("There is no image present.");
    if (info.rotation() == 0) {
        painter.drawImage(
            QRectF(anchorLocation.x() + info.x(), anchorLocation.y() + info.y(), info.width(), info.height()),
            *info.image());
        return;
    }
    PainterStateGuard guard(painter);
    painter.translate(anchorLocation);
    painter.rotate(info.rotation());
    painter.drawImage(QPointF(-(info.width() / 2), -(info.height() / 2)), *info.image());
}

JubQImagePtr JubRenderItem::GetImage() const {
    if (!m_renderImageInfo) throw JubException("Image info is not yet set...");
    JubQImagePtr image(
        new QImage(m_renderImageInfo->width(), m_renderImageInfo->height(), QImage::Format_ARGB32));
    image->fill(Qt::transparent);
    if (image->isNull()) return image;
    QPainter painter(image.data());
    RenderImage(painter, QPointF(0, 0));
    return image;
}

void JubRenderItem::RenderSvgSymbol(QPainter& painter, QSharedPointer<JubRenderAssets>, float scaleFactor,
                                    QSvgRenderer& renderer, const QString& id) {
    if (!renderer.isValid() || JubSensibleScale(scaleFactor) != scaleFactor) return;
    painter.scale(scaleFactor, scaleFactor);
    if (!id.isEmpty() && renderer.elementExists(id)) {
        const QRectF b = renderer.boundsOnElement(id);
        const QRectF v = renderer.viewBoxF();
        renderer.render(
            &painter, id,
            QRectF(b.x() - v.x() - v.width() / 2, b.y() - v.y() - v.height() / 2, b.width(), b.height()));
    } else {
        const QRect v = renderer.viewBox();
        renderer.render(&painter, QRectF(-v.width() / 2, -v.height() / 2, v.width(), v.height()));
    }
    painter.scale(1 / scaleFactor, 1 / scaleFactor);
}

JubQImagePtr RenderTextInfo::GetImage(QFontMetricsPtr fontMetrics, QFontPtr font, QPenPtr foregroundPen,
                                      QPenPtr outlinePen) const {
    if (!fontMetrics || !font || !foregroundPen) return JubQImagePtr(new QImage());
    const QRect r = JubTextUtils::GetTextRectangle(m_text, fontMetrics, 0);
    int width = r.right() + 1 - 2 * r.left(), height = r.height();
    QPointF origin(-r.left(), -r.top());
    if (outlinePen) {
        width += 2;
        height += 2;
        origin += QPointF(1, 1);
    }
    if (width <= 0 || height <= 0 || width > JubMaxTextImageSide || height > JubMaxTextImageSide)
        return JubQImagePtr(new QImage());
    JubQImagePtr image(new QImage(width, height, QImage::Format_ARGB32_Premultiplied));
    image->fill(Qt::transparent);
    QPainter painter(image.data());
    painter.setFont(*font);
    JubTextUtils::drawOutlinedText(painter, origin, m_text, *foregroundPen, outlinePen.data());
    return image;
}

}  // namespace JubLib

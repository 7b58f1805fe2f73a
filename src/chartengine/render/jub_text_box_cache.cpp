#include "chartengine/render/jub_text_box_cache.h"

#include <QtCore/QHash>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QGlyphRun>
#include <QtGui/QPaintDevice>
#include <QtGui/QRawFont>
#include <QtGui/QTextLayout>
#include <algorithm>
#include <cmath>

#include "chartengine/render/jub_render_item.h"
#include "chartengine/render/jub_text_utils.h"

namespace JubLib {

namespace {

// Justification and the two offsets, the label's placement about its anchor.
int placement(byte justification, sbyte horizontalOffset, sbyte verticalOffset) {
    return justification | (byte)horizontalOffset << 8 | (byte)verticalOffset << 16;
}

struct StyleKey {
    const QFontMetrics* metrics;
    QString text;
    bool operator==(const StyleKey& o) const { return metrics == o.metrics && text == o.text; }
};

size_t qHash(const StyleKey& key, size_t seed = 0) {
    return qHashMulti(seed, (const void*)key.metrics, key.text);
}

// A text measured with a style's metrics: its laid-out size first, its ink's corner when asked.
struct StyleEntry {
    QFontMetricsPtr metrics;  // keeps the key's address from being reused
    QSize size;
    int ascent = 0, descent = 0, halfAscent = 0;
    bool cornerKnown = false;
    QPoint corner;
    enum { Unknown, Plain, Other } plain = Unknown;
};

struct OwnStyleKey {
    QFont font;
    int dpiX, dpiY;
    QString text, anchorText;
    int placement;
    bool operator==(const OwnStyleKey& o) const {
        return dpiX == o.dpiX && dpiY == o.dpiY && placement == o.placement && text == o.text &&
               anchorText == o.anchorText && font == o.font;
    }
};

size_t qHash(const OwnStyleKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.font, key.dpiY, key.text, key.placement);
}

// The font a style's glyphs come from when no fallback font stands in.
struct OwnFont {
    QFontMetricsPtr metrics;  // keeps the key's address from being reused
    QRawFont font;
};

// A style's font at the resolution its metrics measure at: making one is an allocation.
struct MeasuredFont {
    QFontMetricsPtr metrics;  // keeps the key's address from being reused
    QFont font;
};

struct Boxes {
    QHash<StyleKey, StyleEntry> style;
    QHash<const QFontMetrics*, OwnFont> ownFonts;
    QHash<const QFontMetrics*, MeasuredFont> measuredFonts;
    QHash<OwnStyleKey, JubTextBox> ownStyle;
    int fontGeneration = -1;
    void clear() {
        style.clear();
        ownFonts.clear();
        measuredFonts.clear();
        ownStyle.clear();
    }
};

// Metrics measure otherwise once fonts come or go.
Boxes& boxes() {
    thread_local Boxes b;
    const int generation = JubTextUtils::FontGeneration();
    if (b.fontGeneration != generation) {
        b.clear();
        b.fontGeneration = generation;
    }
    return b;
}

template <typename Hash>
void makeRoom(Hash& hash) {
    if (hash.size() >= JubTextBoxCache::MaxEntries) hash.clear();
}

// The ascent in pixels of the smallest fonts laid out once.
constexpr double kLeastAscent = 6;

// Printable ASCII and the precomposed Latin letters: no controls, line breaks, marks that stack
// on a letter, shorter forms or letters written from the right.
bool latinLine(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 0x20 && u <= 0x7e) || (u >= 0xa0 && u <= 0x24f))) return false;
    }
    return true;
}

const QFont& measuredFont(Boxes& b, const QFont& font, const QPaintDevice* device,
                          const QFontMetricsPtr& metrics) {
    auto it = b.measuredFonts.find(metrics.data());
    if (it == b.measuredFonts.end()) {
        makeRoom(b.measuredFonts);
        it = b.measuredFonts.insert(metrics.data(),
                                    MeasuredFont{metrics, device ? QFont(font, device) : font});
    }
    return it->font;
}

// GetTextRectangle lays the text out in the rectangle of its ink: what it gives is the ink's
// corner and the laid-out size, which no corner changes (one line or more, no wrapping and no
// alignment), save where the text holds a choice of shorter forms (U+009C) that must fit it.
// With the metrics' font (at their resolution) a new single line of Latin text has both at once.
StyleEntry& styleEntry(Boxes& b, const QString& text, const QFontMetricsPtr& metrics,
                       const QFont* font = nullptr, const QPaintDevice* device = nullptr) {
    StyleKey key{metrics.data(), text};
    if (const auto it = b.style.find(key); it != b.style.end()) return *it;
    makeRoom(b.style);
    StyleEntry e;
    e.metrics = metrics;
    e.ascent = metrics->ascent();
    e.descent = metrics->descent();
    e.halfAscent = e.ascent / 2;
    if (font &&
        JubTextBoxCache::LaidOutOnce(text, measuredFont(b, *font, device, metrics), e.size, e.corner)) {
        e.cornerKnown = true;
    } else if (text.contains(QChar(0x9c))) {
        const QRect r = JubTextUtils::GetTextRectangle(text, metrics, 0);
        e.size = r.size();
        e.corner = r.topLeft();
        e.cornerKnown = true;
        e.plain = StyleEntry::Other;
    } else {
        e.size = metrics->boundingRect(QRect(), 0, text).size();
    }
    return *b.style.insert(std::move(key), std::move(e));
}

bool plainText(Boxes& b, const QString& text, const QFont& font, const QFontMetricsPtr& metrics) {
    if (!latinLine(text)) return false;
    auto it = b.ownFonts.find(metrics.data());
    if (it == b.ownFonts.end()) {
        makeRoom(b.ownFonts);
        // Which characters the font has does not depend on the resolution it is measured at.
        it = b.ownFonts.insert(metrics.data(), OwnFont{metrics, QRawFont::fromFont(font)});
    }
    if (!it->font.isValid()) return false;
    for (const QChar c : text)
        if (!it->font.supportsCharacter(c)) return false;
    return true;
}

JubTextBox styleText(StyleEntry& e, const QString& text, const QFontMetricsPtr& metrics,
                     const JubTextDefinitionStruct& definition) {
    if (!e.cornerKnown) {
        e.corner = metrics->boundingRect(text).topLeft();
        e.cornerKnown = true;
    }
    return JubTextBoxCache::BoxOf(
        JubTextBoxCache::StyleSize{e.size, false, true, e.corner, e.halfAscent, e.ascent, e.descent},
        definition);
}

}  // namespace

JubTextBox JubTextBoxCache::StyleText(const QString& text, const QFontMetricsPtr& metrics,
                                      const JubTextDefinitionStruct& definition) {
    return styleText(styleEntry(boxes(), text, metrics), text, metrics, definition);
}

JubTextBox JubTextBoxCache::StyleText(const QString& text, const QFont& font, const QPaintDevice* device,
                                      const QFontMetricsPtr& metrics,
                                      const JubTextDefinitionStruct& definition) {
    return styleText(styleEntry(boxes(), text, metrics, &font, device), text, metrics, definition);
}

// Laid out in an empty rectangle, a text is one unwrapped line at the rectangle's corner, its size
// the line's natural width and its fonts' ascent and descent, rounded outward. Its ink, where one
// font draws it all, is its glyphs' boxes at their pen positions reaching up at least to that
// font's ascent, the corner rounded half up as Qt rounds its fixed-point sums. Where more fonts
// share the line, the metrics combine their parts otherwise.
bool JubTextBoxCache::LaidOutOnce(const QString& text, const QFont& measured, QSize& size, QPoint& corner) {
    if (!latinLine(text)) return false;
    QTextLayout layout(text, measured);
    // Else the glyph runs would shape the text again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return false;
    }
    line.setLineWidth(0x01000000);
    const bool oneLine = !layout.createLine().isValid();
    layout.endLayout();
    if (!oneLine) return false;
    const QList<QGlyphRun> runs = line.glyphRuns();
    if (runs.size() != 1) return false;
    const QGlyphRun& run = runs.front();
    const QRawFont raw = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (glyphs.isEmpty() || positions.size() != glyphs.size()) return false;
    // The ink of glyphs of a few pixels, and of pens that stand still or step back (spacing tighter
    // than the glyphs), is not what the metrics give: they leave some glyphs out.
    const double baseline = line.ascent();
    const double width = line.naturalTextWidth();
    if (baseline < kLeastAscent || !(width > positions.back().x())) return false;
    for (qsizetype i = 1; i < positions.size(); i++)
        if (!(positions[i].x() > positions[i - 1].x())) return false;
    // Sums of 1/64ths of a pixel well within a double's bits: exact, as Qt's fixed-point ones.
    double left = HUGE_VAL, top = -raw.ascent();
    for (qsizetype i = 0; i < glyphs.size(); i++) {
        const QRectF box = raw.boundingRect(glyphs[i]);
        left = std::min(left, positions[i].x() + box.x());
        top = std::min(top, positions[i].y() - baseline + box.y());
    }
    size = QSize((int)std::ceil(width), (int)std::ceil(baseline + line.descent()));
    corner = QPoint((int)std::floor(left + 0.5), (int)std::floor(top + 0.5));
    return true;
}

JubTextBox JubTextBoxCache::BoxOf(const StyleSize& size, const JubTextDefinitionStruct& definition) {
    JubTextBox box;
    box.rectangle = QRect(size.corner, size.size);
    // As JubTextUtils::GetTextAnchor.
    box.anchor.x =
        JubTextUtils::AnchorX(box.rectangle, definition.TextJustification, definition.HorizontalOffset);
    box.anchor.y = definition.VerticalOffset - size.halfAscent;
    return box;
}

JubTextBoxCache::StyleSize JubTextBoxCache::StyleTextSize(const QString& text, const QFont& font,
                                                          const QFontMetricsPtr& metrics) {
    Boxes& b = boxes();
    StyleEntry& e = styleEntry(b, text, metrics);
    if (e.plain == StyleEntry::Unknown)
        e.plain = plainText(b, text, font, metrics) ? StyleEntry::Plain : StyleEntry::Other;
    return StyleSize{e.size,   e.plain == StyleEntry::Plain, e.cornerKnown, e.corner, e.halfAscent, e.ascent,
                     e.descent};
}

JubTextBox JubTextBoxCache::OwnStyleText(const QString& text, const RenderTextInfo& info,
                                         const QPaintDevice* device) {
    Boxes& b = boxes();
    OwnStyleKey key{*info.font(),
                    device ? device->logicalDpiX() : -1,
                    device ? device->logicalDpiY() : -1,
                    text,
                    info.text(),
                    placement(info.textJustification(), info.horizontalOffset(), info.vertifcalOffset())};
    if (const auto it = b.ownStyle.constFind(key); it != b.ownStyle.constEnd()) return *it;
    const QFontMetricsPtr metrics(new QFontMetrics(*info.font(), device));
    JubTextBox box;
    box.rectangle = JubTextUtils::GetTextRectangle(text, metrics, 0);
    box.anchor =
        text == info.text() ? info.GetTextAnchor(box.rectangle, metrics) : info.GetTextAnchor(metrics);
    makeRoom(b.ownStyle);
    b.ownStyle.insert(std::move(key), box);
    return box;
}

int JubTextBoxCache::Size() {
    const Boxes& b = boxes();
    int n = (int)b.ownStyle.size();
    for (const StyleEntry& e : b.style) n += e.cornerKnown;
    return n;
}

void JubTextBoxCache::Clear() {
    boxes().clear();
}

}  // namespace JubLib

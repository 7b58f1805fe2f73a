#include "chartengine/render/jub_text_box_cache.h"

#include <QtCore/QHash>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPaintDevice>
#include <QtGui/QRawFont>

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

struct Boxes {
    QHash<StyleKey, StyleEntry> style;
    QHash<const QFontMetrics*, OwnFont> ownFonts;
    QHash<OwnStyleKey, JubTextBox> ownStyle;
    int fontGeneration = -1;
    void clear() {
        style.clear();
        ownFonts.clear();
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

// GetTextRectangle lays the text out in the rectangle of its ink: what it gives is the ink's
// corner and the laid-out size, which no corner changes (one line or more, no wrapping and no
// alignment), save where the text holds a choice of shorter forms (U+009C) that must fit it.
StyleEntry& styleEntry(Boxes& b, const QString& text, const QFontMetricsPtr& metrics) {
    StyleKey key{metrics.data(), text};
    if (const auto it = b.style.find(key); it != b.style.end()) return *it;
    makeRoom(b.style);
    StyleEntry e;
    e.metrics = metrics;
    e.ascent = metrics->ascent();
    e.descent = metrics->descent();
    e.halfAscent = e.ascent / 2;
    if (text.contains(QChar(0x9c))) {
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
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Printable ASCII and the precomposed Latin letters: no controls, line breaks, marks that
        // stack on a letter, or shorter forms.
        if (!((u >= 0x20 && u <= 0x7e) || (u >= 0xa0 && u <= 0x24f))) return false;
    }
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

}  // namespace

JubTextBox JubTextBoxCache::StyleText(const QString& text, const QFontMetricsPtr& metrics,
                                      const JubTextDefinitionStruct& definition) {
    StyleEntry& e = styleEntry(boxes(), text, metrics);
    if (!e.cornerKnown) {
        e.corner = metrics->boundingRect(text).topLeft();
        e.cornerKnown = true;
    }
    return BoxOf(StyleSize{e.size, false, true, e.corner, e.halfAscent, e.ascent, e.descent}, definition);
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

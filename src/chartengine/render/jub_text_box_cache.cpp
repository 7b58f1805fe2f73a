#include "chartengine/render/jub_text_box_cache.h"

#include <QtCore/QHash>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPaintDevice>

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
    int placement;
    bool operator==(const StyleKey& o) const {
        return metrics == o.metrics && placement == o.placement && text == o.text;
    }
};

size_t qHash(const StyleKey& key, size_t seed = 0) {
    return qHashMulti(seed, (const void*)key.metrics, key.text, key.placement);
}

struct StyleEntry {
    QFontMetricsPtr metrics;  // keeps the key's address from being reused
    JubTextBox box;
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

struct Boxes {
    QHash<StyleKey, StyleEntry> style;
    QHash<OwnStyleKey, JubTextBox> ownStyle;
    int fontGeneration = -1;
};

// Metrics measure otherwise once fonts come or go.
Boxes& boxes() {
    thread_local Boxes b;
    const int generation = JubTextUtils::FontGeneration();
    if (b.fontGeneration != generation) {
        b.style.clear();
        b.ownStyle.clear();
        b.fontGeneration = generation;
    }
    return b;
}

template <typename Hash>
void makeRoom(Hash& hash) {
    if (hash.size() >= JubTextBoxCache::MaxEntries) hash.clear();
}

}  // namespace

JubTextBox JubTextBoxCache::StyleText(const QString& text, const QFontMetricsPtr& metrics,
                                      const JubTextDefinitionStruct& definition) {
    Boxes& b = boxes();
    StyleKey key{
        metrics.data(), text,
        placement(definition.TextJustification, definition.HorizontalOffset, definition.VerticalOffset)};
    if (const auto it = b.style.constFind(key); it != b.style.constEnd()) return it->box;
    JubTextDefinitionStruct d = definition;
    JubTextBox box;
    box.rectangle = JubTextUtils::GetTextRectangle(text, metrics, 0);
    box.anchor = JubTextUtils::GetTextAnchor(text, box.rectangle, metrics, d);
    makeRoom(b.style);
    b.style.insert(std::move(key), StyleEntry{metrics, box});
    return box;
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
    return (int)(b.style.size() + b.ownStyle.size());
}

void JubTextBoxCache::Clear() {
    Boxes& b = boxes();
    b.style.clear();
    b.ownStyle.clear();
}

}  // namespace JubLib

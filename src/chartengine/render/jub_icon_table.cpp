/*
 * Turns a texture map block into icon rectangles and a sheet image, and paints glyph atlases for
 * text. Both ways of reading a block go through one header check, so the record loop and the image
 * offset rest on a checked count. A sheet and a record from the table together give one cut-out
 * icon. An atlas is painted once, in its constructor, and the pass that places each glyph also
 * enters its rectangle in the map.
 */
#include "chartengine/render/jub_icon_table.h"

#include <QtGui/QGlyphRun>
#include <QtGui/QPainter>
#include <QtGui/QRawFont>
#include <exception>
#include <vector>

#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

constexpr qint64 kHeader = 8;
constexpr qint64 kRecord = 24;
const char kHeaderError[] = "Error reading Texture Map Header.";

// The header, with IconCount checked against what the payload holds before anything is reserved.
TextureMapHeaderStruct readHeader(const JubBlockPtr& block) {
    if (!block || block->blockId() != JubBlockId_TextureMap)
        throw JubException("Not a texture map table block");
    const QByteArray& data = block->data();
    const TextureMapHeaderStruct header(data, kHeader);
    // The division drops a partial record: a 60-byte payload leaves 52 bytes after the header,
    // room for 2 records, so a count of 3 throws.
    if (header.IconCount < 0 || header.IconCount > (data.size() - kHeader) / kRecord)
        throw JubException(kHeaderError);
    return header;
}

}  // namespace

// readHeader runs in the initializer list, so a null or wrong block throws before the body
// dereferences it.
JubIconTable::JubIconTable(JubBlockPtr block) : m_header(readHeader(block)) {
    const JubQBufferPtr buffer = block->Buffer();
    buffer->seek(kHeader);
    m_icons.reserve((size_t)m_header.IconCount);
    for (Int32 k = 0; k < m_header.IconCount; k++) m_icons.push_back(TextureInfoStruct(buffer));
    if (block->IncludesUuid()) {
        m_uuid = block->getUuid();
    } else {
        m_uuid = QUuid::createUuid();
        m_uuidWasGenerated = true;
    }
}

TextureInfoStruct JubIconTable::Icon(int index) const {
    if (index < 0 || (size_t)index >= m_icons.size()) return TextureInfoStruct();
    return m_icons[(size_t)index];
}

JubQImagePtr JubIconTable::GetIconTextureMap(JubBlockPtr block) {
    const TextureMapHeaderStruct header = readHeader(block);
    const qint64 at = kHeader + kRecord * header.IconCount;
    const QByteArray& data = block->data();
    JubQImagePtr image(new QImage);
    // The view avoids copying the payload. A failed decode leaves a null QImage inside a non-null
    // pointer, which is why getIconImage tests both.
    image->loadFromData(QByteArrayView(data.constData() + at, data.size() - at));
    return image;
}

JubQImagePtr getIconImage(const JubQImagePtr& textureMap, const TextureInfoStruct& info) {
    if (!textureMap || textureMap->isNull()) return JubQImagePtr();
    // Clipped in 64 bits: stored rectangles may reach past the ends of int.
    if (info.Width <= 0 || info.Height <= 0) return JubQImagePtr();
    // A rectangle starting at -5 with width 20 on a 64-pixel sheet gives x0 = 0 and x1 = 15, so
    // the icon comes out 15 wide, not 20.
    const qint64 x0 = std::max<qint64>(0, info.OriginX), y0 = std::max<qint64>(0, info.OriginY);
    const qint64 x1 = std::min<qint64>(textureMap->width(), (qint64)info.OriginX + info.Width);
    const qint64 y1 = std::min<qint64>(textureMap->height(), (qint64)info.OriginY + info.Height);
    // This must precede the copy: QImage::copy takes a null rectangle to mean the whole image.
    if (x1 <= x0 || y1 <= y0) return JubQImagePtr();
    return JubQImagePtr(
        new QImage(textureMap->copy(QRect((int)x0, (int)y0, (int)(x1 - x0), (int)(y1 - y0)))));
}

JubDynamicTextureMap::JubDynamicTextureMap(const QString& characters) {
    createBlankMap(characters);
}

JubDynamicTextureMap::JubDynamicTextureMap(const QString& characters, const QFont& font,
                                           const QFontMetrics& metrics, const QPenPtr& foreground,
                                           const QPenPtr& outline) {
    try {
        init(characters, font, metrics, foreground, outline);
    } catch (...) {
        // Unwinding has already destroyed init's painter, so the image can be replaced. Callers
        // see no error, only transparent glyphs with an advance of 0.
        m_charMap.clear();
        createBlankMap(characters);
    }
}

// Smallest power of two not below v: 5 gives 8, 8 stays 8, 0 or less gives 1. The bound stops the
// shift before int overflows.
int JubDynamicTextureMap::next2power(int v) {
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
}

// Takes the first i whose halved square exceeds n: for 10 characters, 4 gives 8 and 5 gives 12, so
// the result is 5.
int JubDynamicTextureMap::charactersPerRow(const QString& characters) {
    const int n = (int)characters.size();
    if (n <= 1) return n;
    for (int i = 2; i < n; i++)
        if (n < (i * i) / 2) return i;
    return n;
}

void JubDynamicTextureMap::createBlankMap(const QString& characters) {
    m_image.reset(new QImage(2, 2, QImage::Format_ARGB32_Premultiplied));
    m_image->fill(0u);
    for (const QChar c : characters) m_charMap.insert(QString(c), JubSoundingsTextureInfo{0, 0, 1, 1, 0});
}

void JubDynamicTextureMap::init(const QString& characters, const QFont& font, const QFontMetrics& metrics,
                                const QPenPtr& foreground, const QPenPtr& outline) {
    const bool outlined = !outline.isNull();
    const int startX = outlined ? 1 : 0;
    // An outlined entry spans x - 1 up to but not including x + w + 2, and the next starts at x +
    // w + spacing - 1, so the minimum of 4 leaves one column between them.
    const int spacing = outlined ? std::max(4, 2 * (outline->width() + 1)) : 2;
    const int baseline = metrics.ascent() + (outlined ? 1 : 0);
    const int entryHeight = metrics.ascent() + (outlined ? 2 : 0);
    const int originShift = outlined ? -1 : 0, extraWidth = outlined ? 3 : 0, extraAdvance = outlined ? 2 : 0;
    const int extraHeight = outlined ? 2 : 0;

    // Each glyph is measured once: the widths serve both the layout and the drawing.
    std::vector<int> widths((size_t)characters.size());
    qint64 sum = 0;
    for (int i = 0; i < characters.size(); i++) {
        widths[(size_t)i] = metrics.boundingRect(characters[i]).width();
        sum += widths[(size_t)i] + (i > 0 ? spacing : 0);
    }
    if (sum > (1 << 20)) throw std::length_error("glyph atlas too wide");
    // A font a chart sizes beyond reason would ask for gigabytes; 16 M pixels hold any real atlas.
    const qint64 width = next2power((int)sum), height = next2power(metrics.height() + extraHeight);
    if (width * height > (1 << 24)) throw std::length_error("glyph atlas too large");
    m_image.reset(new QImage((int)width, (int)height, QImage::Format_ARGB32_Premultiplied));
    if (m_image->isNull()) throw std::bad_alloc();
    m_image->fill(0u);
    QPainter painter(m_image.data());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    // All glyphs go out in one run per pen rather than one text layout per character.
    const QRawFont raw = QRawFont::fromFont(font);
    const QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(characters) : QList<quint32>();
    // A surrogate pair is two QChars but one glyph, so the counts differ and positions would no
    // longer match; such strings are drawn character by character, as are fonts without a valid
    // raw font.
    const bool asRun = glyphs.size() == characters.size();
    QList<QPointF> positions;
    int x = startX;
    for (int i = 0; i < characters.size(); i++) {
        const QChar c = characters[i];
        const int w = widths[(size_t)i];
        positions.append(QPointF(x, baseline));
        // A first outlined glyph 7 wide with spacing 4 gets x 0, width 10 and advance 9, and the
        // next is drawn at 12. For a repeated character the last place is kept.
        m_charMap.insert(QString(c), JubSoundingsTextureInfo{x + originShift, 1, w + extraWidth, entryHeight,
                                                             w + extraAdvance});
        x += w + spacing;
    }
    auto draw = [&](int dx, int dy) {
        if (asRun) {
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glyphs);
            QList<QPointF> moved = positions;
            for (QPointF& p : moved) p += QPointF(dx, dy);
            run.setPositions(moved);
            painter.drawGlyphRun(QPointF(0, 0), run);
        } else {
            for (int i = 0; i < characters.size(); i++)
                painter.drawText(positions[i] + QPointF(dx, dy), QString(characters[i]));
        }
    };
    // Eight one-pixel shifts form the halo, whatever the pen's width. They come before the
    // foreground, which they would otherwise cover.
    if (outlined) {
        painter.setPen(*outline);
        for (int dx = -1; dx <= 1; dx++)
            for (int dy = -1; dy <= 1; dy++)
                if (dx || dy) draw(dx, dy);
    }
    painter.setPen(foreground ? *foreground : QPen(Qt::black));
    draw(0, 0);
}

}  // namespace JubLib

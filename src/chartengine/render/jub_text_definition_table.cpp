/*
 * Parses a block of text definition records once, in the constructor, then turns a record's index
 * into a font or pen on request. A font joins two sources: the record picks an entry of a
 * process-wide table for family, default size and boldness, and may override size, spacing and
 * style. Pens take their colours from a colour table passed in by the caller. The records do not
 * change after construction, and fonts and pens are made anew on each call. The application object
 * has to exist before the font table is first used, because font registration is tried just once.
 */
#include "chartengine/render/jub_text_definition_table.h"

#include <QtCore/QFile>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <mutex>

#include "chartengine/files/jub_exception.h"
#include "chartengine/render/jub_font_weight.h"

namespace JubLib {

namespace {

// Metres per point: dots per metre times this gives dots per point, so 3780 gives about 1.333.
constexpr double kPointsPerDot = 0.00035277758727788065;
const char kHeaderError[] = "Error reading Text Definition Block Header.";

void registerDejaVu() {
    if (!QGuiApplication::instance()) return;  // no font database without the application
    if (QFontDatabase::families().contains("DejaVu Sans")) return;
    for (const char* file : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})
        if (QFile::exists(file)) QFontDatabase::addApplicationFont(file);
}

}  // namespace

// The order of the pushes is the numbering that records refer to: after entries 0 and 1, size i of
// the list gives 2 + 2i regular and 3 + 2i bold, so 28 (i = 4) is entries 10 and 11. The 14 sizes
// make 30 entries in all, which must equal JubBuiltInFontCount, since GetFont checks against that
// constant and not the vector's size.
const std::vector<JubBuiltInFont>& JubTextDefinitionTable::builtInFonts() {
    static std::once_flag once;
    static std::vector<JubBuiltInFont> fonts;
    std::call_once(once, [] {
        registerDejaVu();
        static const int sizes[] = {19, 22, 23, 26, 28, 35, 43, 51, 60, 81, 96, 103, 136, 181};
        fonts.push_back(JubBuiltInFont());
        fonts.push_back({"DejaVu Sans", 12, true});
        for (int size : sizes) {
            fonts.push_back({"DejaVu Sans", size, false});
            fonts.push_back({"DejaVu Sans", size, true});
        }
    });
    return fonts;
}

double JubTextDefinitionTable::getDotsPerInch() {
    static const double dots = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX() * kPointsPerDot;
    return dots;
}

JubTextDefinitionTable::JubTextDefinitionTable(JubBlockPtr block) {
    if (!block || block->blockId() != JubBlockId_TextDefinitions)
        throw JubException("Not a text definitions table block");
    const JubQBufferPtr buffer = block->Buffer();
    buffer->seek(0);
    m_header = JubTextDefinitionBlockHeaderStruct(buffer);
    const qint64 size = buffer->size();
    // Rules out a division by zero and a negative count below.
    if (m_header.TextDefinitionSize < 1 || m_header.HeaderSize < 4 || m_header.HeaderSize > size)
        throw JubException(kHeaderError);
    // Records start where the header says it ends, however many bytes reading it took.
    buffer->seek(m_header.HeaderSize);
    // Rounds down, while the loop reads to the end of the buffer: 84 bytes of 40-byte records
    // count as 2, and the 4 left over start a third read, which throws. A payload of just the
    // header gives an empty table.
    m_definitionsCount = (Int32)((size - m_header.HeaderSize) / m_header.TextDefinitionSize);
    m_definitions.reserve((size_t)m_definitionsCount);
    while (!buffer->atEnd())
        m_definitions.push_back(JubTextDefinitionStruct(buffer, m_header.TextDefinitionSize));
}

JubTextDefinitionStruct JubTextDefinitionTable::TextDefinition(Int32 index) const {
    return Definition(index);
}

// The reference lasts as long as the table, or for the whole process when it is the default
// record.
const JubTextDefinitionStruct& JubTextDefinitionTable::Definition(Int32 index) const {
    static const JubTextDefinitionStruct none;
    if (index < 0 || (size_t)index >= m_definitions.size()) return none;
    return m_definitions[index];
}

QFontPtr JubTextDefinitionTable::GetFont(Int32 index, int displayPixelsPerMeter) const {
    const std::vector<JubBuiltInFont>& fonts = builtInFonts();
    if (index < 0 || index >= m_definitionsCount || (size_t)index >= m_definitions.size()) return QFontPtr();
    const JubTextDefinitionStruct& d = m_definitions[index];
    if (d.QuilletFont < 0 || d.QuilletFont >= JubBuiltInFontCount) return QFontPtr();
    const JubBuiltInFont& entry = fonts[d.QuilletFont];
    int size = entry.pointSize;
    if (d.BrevanFontSize > 0) {
        // Truncated, not rounded: size 10 at 3780 pixels per metre is 13.33 and becomes 13.
        size = displayPixelsPerMeter > 0 ? (int)(displayPixelsPerMeter * kPointsPerDot * d.BrevanFontSize)
                                         : (int)(d.BrevanFontSize * getDotsPerInch());
    }
    QFontPtr font(new QFont(entry.family, size, -1, false));
    // Spacing is held in tenths: 15 adds 1.5 pixels after each letter, and a negative value
    // tightens the text.
    const double spacing = d.FontSpacing * 0.1;
    if (spacing != 0) font->setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    // The entry's boldness counts only when the style is 0; with the Brevan bit set, the style's
    // own weight code replaces it.
    if (d.FontStyle == 0) {
        if (entry.bold) JubSetLegacyWeight(*font, 75);
    } else if (d.FontStyle & JubTextStyle_Brevan) {
        static const int weights[] = {25, 50, 63, 75, 87};
        const int code = d.FontStyle & JubTextStyle_WeightMask;
        // Keeps the index within the five weights; code 3 gives 75, the same as a bold entry.
        if (code > 4) throw JubException(QString("Bad font style: %1").arg(d.FontStyle));
        JubSetLegacyWeight(*font, weights[code]);
        if (d.FontStyle & JubTextStyle_Italic) font->setStyle(QFont::StyleItalic);
        if (d.FontStyle & JubTextStyle_Underline) font->setUnderline(true);
        if (d.FontStyle & JubTextStyle_Overline) font->setOverline(true);
    }
    return font;
}

QPenPtr JubTextDefinitionTable::pen(const QColor& color) {
    return QPenPtr(new QPen(QBrush(color, Qt::SolidPattern), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
}

QPenPtr JubTextDefinitionTable::GetPen(Int32 index, JubColorTablePtr colorTable) const {
    if (index < 0 || (size_t)index >= m_definitions.size() || !colorTable) return QPenPtr();
    const Int16 color = m_definitions[index].ColorIndex;
    if (!colorTable->Contains(color)) return QPenPtr();
    return pen(colorTable->Color(color));
}

QPenPtr JubTextDefinitionTable::GetOutlinePen(Int32 index, JubColorTablePtr colorTable) const {
    if (index < 0 || (size_t)index >= m_definitions.size() || !colorTable) return QPenPtr();
    const JubTextDefinitionStruct& d = m_definitions[index];
    // Thickness only decides whether there is an outline; the pen does not carry it and keeps
    // width 0.
    if (d.OutlineThickness == 0 || !colorTable->Contains(d.OutlineColorIndex)) return QPenPtr();
    return pen(colorTable->Color(d.OutlineColorIndex));
}

}  // namespace JubLib

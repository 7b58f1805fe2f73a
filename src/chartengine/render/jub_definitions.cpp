/*
 * Reads a card's definition tables into vectors of records and makes Qt pens and brushes from
 * them. Area and point records are found by offset in readIndexed, while line records are read one
 * after another to the end of the buffer; openDefinitions checks block and header for these
 * tables. JubDashLinePatternDefinition walks records of varying length. makePen builds a line's
 * pen solid, and the dashes are put on afterwards from the set given to SetLinePatterns; without
 * that set lines stay solid.
 */
#include "chartengine/render/jub_definitions.h"

#include <QtCore/QDebug>

#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

constexpr qint64 kHeaderSize = 8;

// Opens the block past its 8-byte header; refuses a stored definition size below 1, which would
// divide by zero or never advance.
template <typename Header>
JubQBufferPtr openDefinitions(const JubBlockPtr& block, JubBlockId id, const char* notThis, Header& header) {
    if (!block || block->blockId() != id) throw JubException(notThis);
    const JubQBufferPtr buffer = block->Buffer();
    buffer->seek(0);
    header = Header(buffer, kHeaderSize);
    if (header.DefinitionSize < 1) throw JubException(Header::text());
    return buffer;
}

template <typename Record, typename Header>
std::vector<Record> readIndexed(const JubBlockPtr& block, JubBlockId id, const char* notThis) {
    Header header;
    const JubQBufferPtr buffer = openDefinitions(block, id, notThis, header);
    // The division drops a partial last record: 50 bytes with definitions of 12 give (50 - 8) / 12
    // = 3 records and leave 6 bytes unread.
    const qint64 count = (buffer->size() - kHeaderSize) / header.DefinitionSize;
    std::vector<Record> records((size_t)std::max<qint64>(count, 0));
    for (qint64 i = 0; i < count; i++) {
        // Stepping by the stored size puts each record at its place however many bytes the one
        // before consumed: with a size of 12, record 2 starts at 8 + 2 * 12 = 32.
        buffer->seek(kHeaderSize + i * header.DefinitionSize);
        records[(size_t)i] = Record(buffer, header.DefinitionSize);
    }
    return records;
}

template <typename Vector>
bool inside(const Vector& v, int index) {
    // The shared bounds test: at turns a failure into an exception, the Has methods of areas and
    // points turn it into false.
    return index >= 0 && (size_t)index < v.size();
}

QPenPtr makePen(const JubColorTablePtr& colors, Int32 colorIndex, Int32 thickness, float scaleFactor) {
    if (!colors || !colors->Contains(colorIndex)) return QPenPtr();
    QPenPtr pen(new QPen(colors->Color(colorIndex)));
    // Qt draws a pen of width 0 one pixel wide at any scale. Thickness 3 at scaleFactor 0.5 gives
    // 3 * 256 * 0.5 = 384 units; thickness 0 ends at width 0 like thickness 1.
    pen->setWidthF(thickness == 1 ? 0.0 : (qreal)thickness * 256.0 * (qreal)scaleFactor);
    pen->setStyle(Qt::SolidLine);
    pen->setJoinStyle(Qt::RoundJoin);
    return pen;
}

}  // namespace

namespace {

// Each table's header with its own read error, for the shared reader.
struct AreaHeader : JubAreaDefinitionBlockHeaderStruct {
    using JubAreaDefinitionBlockHeaderStruct::JubAreaDefinitionBlockHeaderStruct;
    static const char* text() { return JubAreaDefinitionBlockHeaderText; }
};
struct LineHeader : JubLineDefinitionBlockHeaderStruct {
    using JubLineDefinitionBlockHeaderStruct::JubLineDefinitionBlockHeaderStruct;
    static const char* text() { return JubLineDefinitionBlockHeaderText; }
};
struct PointHeader : JubPointDefinitionBlockHeaderStruct {
    using JubPointDefinitionBlockHeaderStruct::JubPointDefinitionBlockHeaderStruct;
    static const char* text() { return JubPointDefinitionBlockHeaderText; }
};

}  // namespace

JubAreaDefinition::JubAreaDefinition(JubBlockPtr block)
    : m_areaDefinitions(readIndexed<JubAreaDefinitionStruct, AreaHeader>(block, JubBlockId_AreaDefinitions,
                                                                         "Not a area definition block")) {}

JubAreaDefinitionStruct JubAreaDefinition::at(int index) const {
    if (!inside(m_areaDefinitions, index)) throw JubException("Index is out of range.");
    return m_areaDefinitions[(size_t)index];
}

bool JubAreaDefinition::HasText(int index) const {
    return inside(m_areaDefinitions, index) && m_areaDefinitions[(size_t)index].HasText();
}

bool JubAreaDefinition::HasDisplayName(int index) const {
    return inside(m_areaDefinitions, index) && m_areaDefinitions[(size_t)index].HasDisplayName();
}

QBrushPtr JubAreaDefinition::GetBrush(int index, JubColorTablePtr colorTable) const {
    // The index is checked first, so a bad one throws even when there is no colour table.
    const JubAreaDefinitionStruct d = at(index);
    if (!colorTable || !colorTable->Contains(d.ColorIndex)) return QBrushPtr();
    return QBrushPtr(new QBrush(colorTable->Color(d.ColorIndex), Qt::SolidPattern));
}

JubPointDefinition::JubPointDefinition(JubBlockPtr block)
    : m_pointDefinitions(readIndexed<JubPointDefinitionStruct, PointHeader>(
          block, JubBlockId_PointDefinitions, "Not a point definition block")) {}

JubPointDefinitionStruct JubPointDefinition::at(int index) const {
    if (!inside(m_pointDefinitions, index)) throw JubException("Index is out of bounds.");
    return m_pointDefinitions[(size_t)index];
}

bool JubPointDefinition::HasIcon(int index) const {
    return inside(m_pointDefinitions, index) && m_pointDefinitions[(size_t)index].HasIcon();
}
bool JubPointDefinition::HasDisplayName(int index) const {
    return inside(m_pointDefinitions, index) && m_pointDefinitions[(size_t)index].HasDisplayName();
}
bool JubPointDefinition::HasText(int index) const {
    return inside(m_pointDefinitions, index) && m_pointDefinitions[(size_t)index].HasText();
}
bool JubPointDefinition::LinkTextAndIcon(int index) const {
    return inside(m_pointDefinitions, index) && m_pointDefinitions[(size_t)index].LinkTextAndIcon();
}

JubLineDefinition::JubLineDefinition(JubBlockPtr block) {
    LineHeader header;
    const JubQBufferPtr buffer =
        openDefinitions(block, JubBlockId_LineDefinitions, "Not a line definition block", header);
    buffer->seek(kHeaderSize);
    m_lineDefinitions.reserve((size_t)((buffer->size() - kHeaderSize) / header.DefinitionSize + 1));
    // There is no seek between records, so each one read must leave the buffer at the start of the
    // next, and leftover bytes still start a last record.
    while (!buffer->atEnd())
        m_lineDefinitions.push_back(JubLineDefinitionStruct(buffer, header.DefinitionSize));
}

JubLineDefinitionStruct JubLineDefinition::at(int index) const {
    if (!inside(m_lineDefinitions, index)) throw JubException("Index is out of bounds.");
    return m_lineDefinitions[(size_t)index];
}

QPenPtr JubLineDefinition::GetPen(int index, JubColorTablePtr colorTable, float scaleFactor) const {
    const JubLineDefinitionStruct d = at(index);
    if (!d.HasForeground()) return QPenPtr();
    QPenPtr pen = makePen(colorTable, d.ColorIndex, d.Thickness, scaleFactor);
    // The pattern has to follow makePen, which sets a solid style and may return null.
    if (pen && m_linePatternDefinitions && d.HasLinePattern())
        m_linePatternDefinitions->SetPatternToPen(d.LinePatternIndex, *pen);
    return pen;
}

QPenPtr JubLineDefinition::GetBackgroundPen(int index, JubColorTablePtr colorTable, float scaleFactor) const {
    const JubLineDefinitionStruct d = at(index);
    if (!d.HasBackground()) return QPenPtr();
    QPenPtr pen = makePen(colorTable, d.BackgroundColorIndex, d.BackgroundThickness, scaleFactor);
    // The background has its own pattern flag and index; index 0xFFFF leaves its pen solid.
    if (pen && m_linePatternDefinitions && (d.Flags & JubLineDefinitionFlags_BackgroundPattern) &&
        d.BackgroundPatternIndex != 0xFFFF)
        m_linePatternDefinitions->SetPatternToPen(d.BackgroundPatternIndex, *pen);
    return pen;
}

JubLinePatternDash::JubLinePatternDash(const JubLinePatternDefinitionHeaderStruct& header,
                                       const JubQBufferPtr& buffer, qint64 offset) {
    if (!header.IsDashed()) throw JubException("Not a dash-line pattern.");
    // Each length takes 4 bytes, so 12 bytes give n = 3. A size of 0 passes and leaves the pattern
    // empty.
    if (header.PatternSize < 0 || header.PatternSize % 4 != 0)
        throw JubException("Invalid dash pattern. Needs to be even!");
    const qint64 n = header.PatternSize / 4;
    // Checked before the reserve, so a PatternSize larger than the block is refused before memory
    // is taken for it.
    if (!buffer->seek(offset) || offset + header.PatternSize > buffer->size())
        throw JubException("Error reading Line Pattern Definition.");
    m_dashPattern.reserve((size_t)n * 2);
    for (qint64 i = 0; i < n; i++) m_dashPattern.push_back(JubLinePatternDefinitionStruct(buffer));
    // Dash and gap alternate, so an odd list must run twice to end on a gap: 4, 2, 1 becomes dash
    // 4, gap 2, dash 1, gap 4, dash 2, gap 1. n still holds the old count, so just the first half
    // is copied.
    if (n % 2 == 1)
        for (qint64 i = 0; i < n; i++) m_dashPattern.push_back(m_dashPattern[(size_t)i]);
    for (const JubLinePatternDefinitionStruct& d : m_dashPattern) m_dashPatternPen.append(d.PatternLength);
}

void JubLinePatternDash::SetPatternToPen(QPen& pen) const {
    pen.setStyle(Qt::CustomDashLine);
    // Qt multiplies the lengths by the pen width: a length of 2 on a pen 384 wide covers 768
    // units.
    pen.setDashPattern(m_dashPatternPen);
    // Qt's default square cap would lengthen each dash by half a pen width at both ends and shrink
    // the gaps.
    pen.setCapStyle(Qt::FlatCap);
}

JubDashLinePatternDefinition::JubDashLinePatternDefinition(JubBlockPtr block) {
    if (!block || block->blockId() != JubBlockId_LinePatterns)
        throw JubException("Not a line definition block");
    const qint64 size = block->data().size();
    qint64 start = 0;
    // The records have no common header before them, so the walk starts at 0: a header of 8 bytes
    // with 16 bytes of dashes puts the next record at 24. An empty block gives an empty set.
    while (start < size) {
        qint64 processed = 0;
        m_linePatterns.push_back(ParseSinglePatternDefinition(block, start, processed));
        start += processed;
    }
}

JubLinePatternDashPtr JubDashLinePatternDefinition::ParseSinglePatternDefinition(JubBlockPtr block,
                                                                                 qint64 start,
                                                                                 qint64& processed) {
    if (!block || block->blockId() != JubBlockId_LinePatterns)
        throw JubException("Not a line definition block");
    const JubQBufferPtr buffer = block->Buffer();
    if (!buffer->seek(start)) throw JubException("Error reading Line Pattern Header.");
    const JubLinePatternDefinitionHeaderStruct header(buffer, 8);
    // Each parsed record overwrites these three, so IsSolid, IsDashed, IsFlagNone and GetReserved
    // tell of the last record read. A direct call of this method changes them too, without adding
    // a pattern.
    m_patternType = header.Type;
    m_Flags = header.Flags;
    m_reserved = header.reserved;
    if (!header.IsDashed()) throw JubException("Unknown pattern.");
    // A record must move the walk on, or the block would be read for ever.
    const qint64 step = (qint64)header.HeaderSize + (qint64)header.PatternSize;
    if (step <= 0) throw JubException("Error reading Line Pattern Header.");
    // The lengths start after the header size stored in the record, not where reading the header
    // stopped.
    JubLinePatternDashPtr dash(new JubLinePatternDash(header, buffer, start + header.HeaderSize));
    processed = step;
    return dash;
}

void JubDashLinePatternDefinition::SetPatternToPen(int index, QPen& pen) {
    // Line definitions pass their stored index unchecked, so it is tested here, and a line whose
    // pattern is not in the set stays solid.
    if (index >= 0 && index < Count()) m_linePatterns[(size_t)index]->SetPatternToPen(pen);
}

JubLinePatternDashPtr JubDashLinePatternDefinition::at(int) const {
    qDebug() << "JubDashLinePatternDefinition::at"
             << "Not Implemented." << __FILE__ << __LINE__;
    throw JubNotImplementedException("Not implemented yet!");
}

}  // namespace JubLib

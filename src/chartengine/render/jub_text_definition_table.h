#pragma once
// The text definitions of one theme (block 776) and the fonts and pens they give. The built-in
// font table has 30 entries: entry 0 is empty, entries 1 to 29 are "DejaVu Sans" at fixed sizes.
// The block comes from a card: bad sizes are refused when the table is read, and a definition
// naming no font entry or no colour gives a null font or pen.

#include <QtCore/QString>
#include <vector>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_presentation_structs.h"
#include "chartengine/render/jub_color_table.h"
#include "chartengine/render/jub_render_types.h"

namespace JubLib {

struct JubBuiltInFont {
    QString family;
    int pointSize = 0;
    bool bold = false;
};

constexpr int JubBuiltInFontCount = 30;

class JubTextDefinitionTable {
public:
    // Throws "Not a text definitions table block" for another block, "Error reading Text
    // Definition Block Header." for a header that does not fit the payload or a record size
    // below 1, and "Error reading Text Definition." for a cut record.
    explicit JubTextDefinitionTable(JubBlockPtr block);

    Int32 HeaderSize() const { return m_header.HeaderSize; }
    UInt32 NameIndex() const { return m_header.ThemeNameIndex; }
    Int32 TextDefinitionSize() const { return m_header.TextDefinitionSize; }
    Int32 Count() const { return m_definitionsCount; }
    // A default record outside the table.
    JubTextDefinitionStruct TextDefinition(Int32 index) const;
    // The same, held by the table (a default record of its own outside it): the label pass reads
    // one for every item it draws.
    const JubTextDefinitionStruct& Definition(Int32 index) const;

    // Null outside the table or for a font entry outside 0 .. 29. displayPixelsPerMeter > 0
    // scales an explicit size; otherwise the display's dots per point do. Throws "Bad font
    // style: n" for weight codes 5 to 7.
    QFontPtr GetFont(Int32 index, int displayPixelsPerMeter) const;
    // New cosmetic pens of the text or outline colour; null outside the table, for a colour the
    // table lacks, and (outline) when the definition has no outline.
    QPenPtr GetPen(Int32 index, JubColorTablePtr colorTable) const;
    QPenPtr GetOutlinePen(Int32 index, JubColorTablePtr colorTable) const;

    // The display's dots per typographic point, from a 1 x 1 image's resolution.
    static double getDotsPerInch();
    // The process-wide font table; "DejaVu Sans" is registered with Qt's font database on first
    // use when the system's fonts do not hold it.
    static const std::vector<JubBuiltInFont>& builtInFonts();

private:
    static QPenPtr pen(const QColor& color);

    JubTextDefinitionBlockHeaderStruct m_header;
    std::vector<JubTextDefinitionStruct> m_definitions;
    Int32 m_definitionsCount = 0;
};

typedef QSharedPointer<JubTextDefinitionTable> JubTextDefinitionTablePtr;

}  // namespace JubLib

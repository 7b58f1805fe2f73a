#pragma once
// The colour table of one theme (block 768): a theme name index, then one 4-byte colour per entry
// in the argb layout (blue, green, red, alpha). Colour indexes everywhere in the presentation, and
// the S-52 colour tokens, are positions in this table.

#include <QtCore/QSharedPointer>
#include <QtGui/QColor>
#include <vector>

#include "chartengine/files/jub_block.h"

namespace JubLib {

class JubColorTable {
public:
    JubColorTable() = default;
    explicit JubColorTable(std::vector<QColor> colors) : m_colors(std::move(colors)) {}
    // Throws "Not a color table block" for another block and "Error reading Color Table." for a
    // payload too short to hold the name index; one to three trailing bytes are ignored.
    explicit JubColorTable(JubBlockPtr block);

    Int32 NameIndex() const { return m_nameIndex; }
    int Count() const { return (int)m_colors.size(); }
    bool Contains(int index) const { return index >= 0 && index < Count(); }
    // An invalid colour outside the table.
    QColor Color(int index) const { return Contains(index) ? m_colors[index] : QColor(); }

private:
    Int32 m_nameIndex = -1;
    std::vector<QColor> m_colors;
};

typedef QSharedPointer<JubColorTable> JubColorTablePtr;

}  // namespace JubLib

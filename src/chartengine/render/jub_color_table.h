#pragma once
// Stand-in until the presentation tables are built: the colours of a theme by colour index, as
// the text and symbol code reads them.

#include <QtCore/QSharedPointer>
#include <QtGui/QColor>
#include <vector>

namespace JubLib {

class JubColorTable {
public:
    JubColorTable() = default;
    explicit JubColorTable(std::vector<QColor> colors) : m_colors(std::move(colors)) {}

    int Count() const { return (int)m_colors.size(); }
    bool Contains(int index) const { return index >= 0 && index < Count(); }
    // An invalid colour outside the table.
    QColor Color(int index) const { return Contains(index) ? m_colors[index] : QColor(); }

private:
    std::vector<QColor> m_colors;
};

typedef QSharedPointer<JubColorTable> JubColorTablePtr;

}  // namespace JubLib

#pragma once
// Where the labels placed in a frame lie, so that declutter checks a new label only against the
// labels near it: a frame places a thousand labels and more, and checking each against all
// before it grows with the square of their number.

#include <QtCore/QHash>
#include <QtCore/QRect>
#include <QtCore/QVarLengthArray>
#include <vector>

#include "chartengine/files/jub_types.h"
#include "chartengine/tiles/jub_tile_id.h"

namespace JubLib {

// A label already placed in the frame.
struct JubPlottedItem {
    JubTileId m_sourceTile;
    Int32 m_featureId = 0;
    QRect m_pixelLocation;
};

// The labels placed in a frame, in order, with their boxes in square cells of the frame.
class JubPlottedItems {
public:
    void append(const JubPlottedItem& item);
    void clear();
    qsizetype size() const { return (qsizetype)m_items.size(); }
    bool isEmpty() const { return m_items.empty(); }
    const JubPlottedItem& operator[](qsizetype i) const { return m_items[(size_t)i]; }
    std::vector<JubPlottedItem>::const_iterator begin() const { return m_items.begin(); }
    std::vector<JubPlottedItem>::const_iterator end() const { return m_items.end(); }
    // Whether box meets (QRect::intersects) the box of a placed label.
    bool collides(const QRect& box) const;

private:
    // Cells of 64 pixels; a box over more than 16 cells is kept aside and checked with each.
    static constexpr int kCellShift = 6;
    static constexpr qint64 kMaxCells = 16;
    struct Span {
        qint64 x0, y0, x1, y1;  // cells, inclusive
        qint64 cells() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    };
    static Span span(const QRect& box);
    static quint64 key(qint64 x, qint64 y) { return (quint64)(quint32)x << 32 | (quint32)y; }

    std::vector<JubPlottedItem> m_items;
    QHash<quint64, QVarLengthArray<int, 4>> m_cells;
    std::vector<int> m_large;
};

}  // namespace JubLib

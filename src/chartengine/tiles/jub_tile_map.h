#pragma once
// Which cells of a square grid are covered, at every level of a quad tree over it: a layer's tile
// coverage as a chart file stores it. A node exists when part of its cell is covered; a node
// without children is full (its whole cell covered); a node with children covers what they cover.
//
// Stored form, little-endian: width, height and depth (signed 32-bit each), then one byte per node
// in pre-order, bit i set when child i (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right) is
// present, each present child's subtree following in child order. No node bytes: an empty map.
//
// The readers take depths 0 to 30 only and no node below the map's depth; anything else, and a
// header cut short, is JubException "bad buffer", so that a damaged chart cannot make a tree
// deeper than the map. A node byte missing at the end of the data reads as a full node.

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QSharedPointer>

namespace JubLib {

class JubTileNode;
typedef QSharedPointer<JubTileNode> JubTileNodePtr;

class JubTileNode {
public:
    // A chain of nodes leading depth levels down to cell (x, y), whose last node is full.
    JubTileNode(int x, int y, int depth);
    // One node and its subtree read at offset, which is left after the last byte read. level is
    // this node's level in a map of depth mapDepth.
    JubTileNode(QSharedPointer<QBuffer> buffer, int& offset, int level = 0, int mapDepth = 30);
    JubTileNode(const QByteArray& buffer, int* offset, int level = 0, int mapDepth = 30);

    // True when cell (x, y) depth levels below is covered: a node exists for it or a full node
    // lies on its path. depth 0 is this node. A negative depth throws "invalid depth".
    bool ContainsNode(int x, int y, int depth) const;
    // The node of that cell, null when there is none (also for depth 0 and inside a full node).
    JubTileNodePtr GetNode(int x, int y, int depth) const;
    int CountNodes() const;
    // The child on the way to cell (x, y) depth levels down, and the cell's coordinates in it.
    static int getChildIndex(int x, int y, int depth, int& childX, int& childY);
    bool operator==(const JubTileNode& other) const;
    bool operator!=(const JubTileNode& other) const { return !(*this == other); }

    // Writes the node and its subtree at offset and advances it. The buffer form expects an open,
    // writable buffer; a failed write throws "Unable to write to buffer".
    void CopyToBuffer(QSharedPointer<QBuffer> buffer, int& offset) const;
    void CopyToBuffer(QByteArray& buffer, int* offset) const;

    void Add(int x, int y, int depth);
    // Removes the cell's node with its subtree, splitting full nodes on the way so that a cell
    // inside a full node can be taken out. True when this node has no children left and is to be
    // dropped by its parent (always for depth 0).
    bool Remove(int x, int y, int depth);
    bool IsFull() const;
    JubTileNodePtr BR() const { return m_children[3]; }

    JubTileNodePtr m_children[4];

private:
    friend struct JubTileNodeReader;
    JubTileNode() = default;
    unsigned char nodeByte() const;
};

struct JubTileMapHeader {
    // 12 bytes at *offset; *offset advances by the bytes read. Fewer than 12 bytes there (or a
    // buffer that cannot be read) throw "bad buffer".
    JubTileMapHeader(const QByteArray& buffer, int* offset);
    JubTileMapHeader(QSharedPointer<QBuffer> buffer, int* offset);
    // Depth 0.
    JubTileMapHeader(int width, int height) : m_width(width), m_height(height), m_depth(0) {}

    int32_t m_width;
    int32_t m_height;
    int32_t m_depth;
};

class JubTileMap {
public:
    static constexpr int MaxDepth = 30;

    // Empty; depth 0 to 30, else "invalid depth".
    explicit JubTileMap(int depth);
    // Empty, the smallest depth whose grid holds width × height; "invalid depth" beyond 2^30.
    JubTileMap(int width, int height);
    // Read from offset; the caller's offset is not changed.
    JubTileMap(QSharedPointer<QBuffer> buffer, int offset);
    // Read from *offset, which is left after the last byte read.
    JubTileMap(const QByteArray& buffer, int* offset);

    // Normalises width, height and depth (never lowering the depth) and empties the map.
    void init();

    int width() const { return m_width; }
    int height() const { return m_height; }
    int depth() const { return m_depth; }
    JubTileNodePtr root() const { return m_root; }

    // Cells of the deepest level, or of any level; "coordinate error" outside the grid.
    bool ContainsNode(int x, int y) const;
    bool ContainsNode(int x, int y, int level) const;
    JubTileNodePtr GetNode(int x, int y) const;
    JubTileNodePtr GetNode(int x, int y, int level) const;
    int CountNodes() const;
    void Add(int x, int y);
    // Deepens the map when level is below its depth.
    void Add(int x, int y, int level);
    void Remove(int x, int y);
    // Deepens a map that is not empty when level is below its depth (a full cell may be split).
    void Remove(int x, int y, int level);

    // Writes the stored form at offset into buffer, or into a new buffer (offset 0) when buffer is
    // null; advances offset past it and closes the buffer. A given buffer smaller than the map
    // throws "Buffer too small".
    void CopyToBuffer(QSharedPointer<QBuffer>& buffer, int& offset) const;
    // Not available: throws JubNotImplementedException "Not implemented yet!".
    void CopyToBuffer(QByteArray& buffer, int* offset) const;

    bool operator==(const JubTileMap& other) const;

private:
    void readNodes(const JubTileMapHeader& header);
    static void checkCell(int x, int y, int level);

    int m_width;
    int m_height;
    int m_depth;
    JubTileNodePtr m_root;
};

typedef QSharedPointer<JubTileMap> JubTileMapPtr;

}  // namespace JubLib

/*
 * Keeps a set of grid cells as a quad tree and converts it to and from a 12-byte header followed
 * by one byte per node. A missing node stands for an empty area and a node without children for a
 * completely filled one; adding and removing must never confuse the two. The map checks
 * coordinates and holds the root, while the nodes do the recursive work, using up one bit of x and
 * y per level. Adding merges four full quarters into their parent, and removing splits a full node
 * again.
 */
#include "chartengine/tiles/jub_tile_map.h"

#include <QtCore/QDebug>
#include <QtCore/QtEndian>
#include <QtCore/QtGlobal>

#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

const int kMaxDepth = JubTileMap::MaxDepth;

void checkDepth(int depth) {
    if (depth < 0 || depth > kMaxDepth) throw JubException("invalid depth");
}

}  // namespace

// Reads nodes in pre-order from either buffer form; a byte that cannot be read counts as 0 (a full
// node). A node at the map's depth with children would be a cell below the deepest level.
struct JubTileNodeReader {
    // When set, nodes are read from this device; when null, from bytes.
    QSharedPointer<QBuffer> device;
    const QByteArray* bytes;

    // At the end of the data the device form still advances offset, while the array form leaves it
    // where it is.
    unsigned char next(int& offset) const {
        if (device) {
            char c = 0;
            const bool ok = device->seek(offset) && device->getChar(&c);
            offset++;
            return ok ? (unsigned char)c : 0;
        }
        if (offset < 0 || offset >= bytes->size()) return 0;
        return (unsigned char)bytes->at(offset++);
    }

    void read(JubTileNode& node, int& offset, int level, int mapDepth) const {
        // The low four bits tell which children follow, lowest first, each with its whole subtree
        // before the next. The bytes 05 00 00 are a node with children 0 and 2, both full.
        const unsigned char bits = next(offset) & 0x0F;
        // Also bounds the recursion: however the bytes are made up, nesting cannot go below
        // mapDepth.
        if (bits != 0 && level >= mapDepth) throw JubException("bad buffer");
        for (int i = 0; i < 4; i++) {
            if (!(bits & (1 << i))) continue;
            JubTileNodePtr child(new JubTileNode);
            read(*child, offset, level + 1, mapDepth);
            node.m_children[i] = child;
        }
    }
};

// Builds the single path down to one cell. The last node, at depth 0, gets no children and is
// therefore full.
JubTileNode::JubTileNode(int x, int y, int depth) {
    checkDepth(depth);
    if (depth == 0) return;
    int childX, childY;
    const int index = getChildIndex(x, y, depth, childX, childY);
    m_children[index] = JubTileNodePtr(new JubTileNode(childX, childY, depth - 1));
}

JubTileNode::JubTileNode(QSharedPointer<QBuffer> buffer, int& offset, int level, int mapDepth) {
    if (!buffer || !buffer->isReadable()) throw JubException("bad buffer");
    JubTileNodeReader{buffer, nullptr}.read(*this, offset, level, mapDepth);
}

JubTileNode::JubTileNode(const QByteArray& buffer, int* offset, int level, int mapDepth) {
    JubTileNodeReader{QSharedPointer<QBuffer>(), &buffer}.read(*this, *offset, level, mapDepth);
}

// The top bit of x and y at this depth picks the quadrant; the remaining bits are the position
// inside it. For (5, 2) at depth 3 the steps are child 1 with (1, 2), child 2 with (1, 0), then
// child 1 with (0, 0).
int JubTileNode::getChildIndex(int x, int y, int depth, int& childX, int& childY) {
    const int shift = depth - 1;
    const int mask = shift >= 31 ? -1 : (int)((1u << shift) - 1u);
    childX = x & mask;
    childY = y & mask;
    const int bitX = shift >= 31 ? (x < 0) : (x >> shift) & 1;
    const int bitY = shift >= 31 ? (y < 0) : (y >> shift) & 1;
    return bitX + 2 * bitY;
}

bool JubTileNode::ContainsNode(int x, int y, int depth) const {
    if (depth < 0) throw JubException("invalid depth");
    const JubTileNode* node = this;
    for (; depth > 0; depth--) {
        // A full node covers every cell inside it.
        if (node->IsFull()) return true;
        int childX, childY;
        const JubTileNode* child = node->m_children[getChildIndex(x, y, depth, childX, childY)].data();
        if (!child) return false;
        node = child;
        x = childX;
        y = childY;
    }
    // The cell's own node exists, though it may be only partly filled. With only (5, 2) of depth 3
    // stored, asking for (1, 0) at depth 1 also gives true.
    return true;
}

// Unlike ContainsNode this does not stop at a full node: a cell covered by a full ancestor has no
// node of its own and gives null. Depth 0 gives null as well, since a node has no shared pointer
// to itself; the map returns its root for that case.
JubTileNodePtr JubTileNode::GetNode(int x, int y, int depth) const {
    if (depth < 0) throw JubException("invalid depth");
    JubTileNodePtr node;
    const JubTileNode* at = this;
    for (; depth > 0; depth--) {
        int childX, childY;
        node = at->m_children[getChildIndex(x, y, depth, childX, childY)];
        if (!node) return node;
        at = node.data();
        x = childX;
        y = childY;
    }
    return node;
}

int JubTileNode::CountNodes() const {
    int count = 1;
    for (const JubTileNodePtr& child : m_children) {
        if (child) count += child->CountNodes();
    }
    return count;
}

// Compares the shape of the trees, not the area: a full node differs from one with four full
// children. Add merges the latter form, but nodes read from a buffer keep it.
bool JubTileNode::operator==(const JubTileNode& other) const {
    for (int i = 0; i < 4; i++) {
        if (m_children[i].isNull() != other.m_children[i].isNull()) return false;
        if (m_children[i] && *m_children[i] != *other.m_children[i]) return false;
    }
    return true;
}

unsigned char JubTileNode::nodeByte() const {
    unsigned char bits = 0;
    for (int i = 0; i < 4; i++) {
        if (m_children[i]) bits |= (unsigned char)(1 << i);
    }
    return bits;
}

// Writes parent before children, in the order JubTileNodeReader expects, one byte per node.
// Afterwards offset stands behind the last byte of the subtree.
void JubTileNode::CopyToBuffer(QSharedPointer<QBuffer> buffer, int& offset) const {
    if (!buffer || !buffer->seek(offset)) throw JubException("Unable to write to buffer");
    offset++;
    if (!buffer->putChar((char)nodeByte())) throw JubException("Unable to write to buffer");
    for (const JubTileNodePtr& child : m_children) {
        if (child) child->CopyToBuffer(buffer, offset);
    }
}

void JubTileNode::CopyToBuffer(QByteArray& buffer, int* offset) const {
    if (*offset < 0) throw JubException("Unable to write to buffer");
    const char byte = (char)nodeByte();
    // Bytes inside the array are overwritten in place; from its end on the array grows.
    if (*offset < buffer.size()) {
        buffer[*offset] = byte;
    } else {
        buffer.append(byte);
    }
    (*offset)++;
    for (const JubTileNodePtr& child : m_children) {
        if (child) child->CopyToBuffer(buffer, offset);
    }
}

void JubTileNode::Add(int x, int y, int depth) {
    checkDepth(depth);
    if (depth == 0) {
        // The whole area of this node is being added, so finer detail below it is dropped and the
        // node becomes full.
        for (JubTileNodePtr& child : m_children) child.reset();
        return;
    }
    // The cell is already covered. Going on would give the node a single child and so lose the
    // other three quarters.
    if (IsFull()) return;
    int childX, childY;
    JubTileNodePtr& child = m_children[getChildIndex(x, y, depth, childX, childY)];
    if (child) {
        child->Add(childX, childY, depth - 1);
    } else {
        child = JubTileNodePtr(new JubTileNode(childX, childY, depth - 1));
    }
    // Four full quarters become one full node. As each caller up the path runs the same test, one
    // added cell can collapse several levels.
    for (const JubTileNodePtr& c : m_children) {
        if (!c || !c->IsFull()) return;
    }
    for (JubTileNodePtr& c : m_children) c.reset();
}

// Returns true when nothing is left of this node, and the caller then has to drop it. A node
// cannot stand for an empty area itself, since one without children counts as full.
bool JubTileNode::Remove(int x, int y, int depth) {
    checkDepth(depth);
    if (depth == 0) return true;
    // A full node is split into four full children so that one of them can go.
    if (IsFull()) {
        for (JubTileNodePtr& c : m_children) c = JubTileNodePtr(new JubTileNode(0, 0, 0));
    }
    int childX, childY;
    JubTileNodePtr& child = m_children[getChildIndex(x, y, depth, childX, childY)];
    // The cell was not in the set; the node keeps its other children, so it is not empty.
    if (!child) return false;
    // At depth 1 the child is the cell itself and goes with all that is below it. Higher up it
    // goes only if it reports itself empty.
    if (depth > 1 && !child->Remove(childX, childY, depth - 1)) return false;
    child.reset();
    // Here the last child has just been taken away, so no children means empty, not full.
    return IsFull();
}

bool JubTileNode::IsFull() const {
    return !m_children[0] && !m_children[1] && !m_children[2] && !m_children[3];
}

// --- header ---

namespace {

void readHeaderBytes(const char* data, JubTileMapHeader& header) {
    header.m_width = qFromLittleEndian<qint32>(data);
    header.m_height = qFromLittleEndian<qint32>(data + 4);
    header.m_depth = qFromLittleEndian<qint32>(data + 8);
}

}  // namespace

JubTileMapHeader::JubTileMapHeader(const QByteArray& buffer, int* offset)
    : m_width(0), m_height(0), m_depth(0) {
    // Added in 64 bits, so that an offset near the int limit cannot overflow and pass the test.
    if (*offset < 0 || (qint64)*offset + 12 > buffer.size()) throw JubException("bad buffer");
    readHeaderBytes(buffer.constData() + *offset, *this);
    *offset += 12;
}

JubTileMapHeader::JubTileMapHeader(QSharedPointer<QBuffer> buffer, int* offset)
    : m_width(0), m_height(0), m_depth(0) {
    if (!buffer || *offset < 0 || buffer->size() < (qint64)*offset + 12) throw JubException("bad buffer");
    // A closed buffer is opened here and stays open; the map's constructor depends on it, because
    // the node reader refuses a buffer that is not readable.
    if (!buffer->isOpen() && !buffer->open(QIODevice::ReadOnly)) throw JubException("bad buffer");
    if (!buffer->isReadable() || !buffer->seek(*offset)) throw JubException("bad buffer");
    char data[12];
    const qint64 read = buffer->read(data, 12);
    // The offset moves by what was really read, even when the short read then throws.
    if (read > 0) *offset += (int)read;
    if (read != 12) throw JubException("bad buffer");
    readHeaderBytes(data, *this);
}

// --- map ---

namespace {

// The smallest depth, not below depth, whose grid holds m cells across; −1 beyond 2^30.
int normalisedDepth(int depth, int width, int height) {
    // For depth 2 and 5 × 3 cells, m is 5 and 1 << 2 is too small, so the result is 3, a grid of 8
    // × 8. A depth that is already large enough stays as it is.
    const int m = std::max(width, height);
    while (depth <= kMaxDepth && (1 << depth) < m) depth++;
    return depth > kMaxDepth ? -1 : depth;
}

}  // namespace

JubTileMap::JubTileMap(int depth) : m_width(0), m_height(0), m_depth(0) {
    checkDepth(depth);
    m_depth = depth;
    m_width = m_height = 1 << depth;
}

JubTileMap::JubTileMap(int width, int height) : m_width(width), m_height(height), m_depth(0) {
    init();
}

JubTileMap::JubTileMap(QSharedPointer<QBuffer> buffer, int offset) : m_width(0), m_height(0), m_depth(0) {
    const JubTileMapHeader header(buffer, &offset);
    readNodes(header);
    // No bytes after the header mean an empty map, so the root stays null.
    if (offset < buffer->size()) m_root = JubTileNodePtr(new JubTileNode(buffer, offset, 0, m_depth));
}

JubTileMap::JubTileMap(const QByteArray& buffer, int* offset) : m_width(0), m_height(0), m_depth(0) {
    const JubTileMapHeader header(buffer, offset);
    readNodes(header);
    if (*offset < buffer.size()) m_root = JubTileNodePtr(new JubTileNode(buffer, offset, 0, m_depth));
}

// Takes only the size from the header. It must run before the root is read, because m_depth limits
// how deep the nodes may nest.
void JubTileMap::readNodes(const JubTileMapHeader& header) {
    if (header.m_depth < 0 || header.m_depth > kMaxDepth) throw JubException("bad buffer");
    const int depth = normalisedDepth(header.m_depth, header.m_width, header.m_height);
    if (depth < 0) throw JubException("bad buffer");
    m_depth = depth;
    m_width = m_height = 1 << depth;
}

void JubTileMap::init() {
    if (m_depth < 0 || m_depth > kMaxDepth) throw JubException("invalid depth");
    const int depth = normalisedDepth(m_depth, m_width, m_height);
    if (depth < 0) throw JubException("invalid depth");
    m_depth = depth;
    m_width = m_height = 1 << depth;
    m_root.reset();
}

void JubTileMap::checkCell(int x, int y, int level) {
    // The level is tested before the shifts, which would be undefined for a negative or too large
    // level.
    if (x < 0 || y < 0 || level < 0 || level > kMaxDepth || x >= (1 << level) || y >= (1 << level)) {
        throw JubException("coordinate error");
    }
}

bool JubTileMap::ContainsNode(int x, int y) const {
    if (x >= m_width || y >= m_height) throw JubException("coordinate error");
    checkCell(x, y, m_depth);
    if (m_depth == 0) return true;
    return m_root && m_root->ContainsNode(x, y, m_depth);
}

// Coordinates count cells of the given level, which may be finer than the map: a full node on the
// way answers for the cells inside it.
bool JubTileMap::ContainsNode(int x, int y, int level) const {
    checkCell(x, y, level);
    if (level == 0) return true;
    return m_root && m_root->ContainsNode(x, y, level);
}

JubTileNodePtr JubTileMap::GetNode(int x, int y) const {
    if (x >= m_width || y >= m_height) throw JubException("coordinate error");
    checkCell(x, y, m_depth);
    if (m_depth == 0 || !m_root) return m_root;
    return m_root->GetNode(x, y, m_depth);
}

JubTileNodePtr JubTileMap::GetNode(int x, int y, int level) const {
    checkCell(x, y, level);
    if (level == 0 || !m_root) return m_root;
    return m_root->GetNode(x, y, level);
}

int JubTileMap::CountNodes() const {
    return m_root ? m_root->CountNodes() : 0;
}

void JubTileMap::Add(int x, int y) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) throw JubException("coordinate error");
    if (m_root) {
        m_root->Add(x, y, m_depth);
    } else {
        m_root = JubTileNodePtr(new JubTileNode(x, y, m_depth));
    }
}

void JubTileMap::Add(int x, int y, int level) {
    checkCell(x, y, level);
    // A deeper level only refines the grid. Nodes are placed from the root downwards, so those
    // already stored keep their area.
    if (m_depth < level) {
        m_depth = level;
        m_width = m_height = 1 << level;
    }
    if (m_root) {
        m_root->Add(x, y, level);
    } else {
        m_root = JubTileNodePtr(new JubTileNode(x, y, level));
    }
}

void JubTileMap::Remove(int x, int y) {
    if (x >= m_width || y >= m_height) throw JubException("coordinate error");
    checkCell(x, y, m_depth);
    if (m_depth == 0) {
        m_root.reset();
    } else if (m_root && m_root->Remove(x, y, m_depth)) {
        // The root reported itself empty; left in place without children it would read as a
        // completely filled map.
        m_root.reset();
    }
}

void JubTileMap::Remove(int x, int y, int level) {
    checkCell(x, y, level);
    // Taking a cell out of a full node of the deepest level splits it into cells below that level.
    if (m_depth < level && m_root) {
        m_depth = level;
        m_width = m_height = 1 << level;
    }
    if (level == 0) {
        m_root.reset();
    } else if (m_root && m_root->Remove(x, y, level)) {
        m_root.reset();
    }
}

void JubTileMap::CopyToBuffer(QSharedPointer<QBuffer>& buffer, int& offset) const {
    // Twelve header bytes and one per node. A map of depth 3 holding only (5, 2) has four nodes
    // and takes 16 bytes, ending in 02 04 02 00.
    const qint64 needed = (qint64)offset + 12 + CountNodes();
    if (buffer) {
        if (buffer->size() < needed) throw JubException("Buffer too small");
        // A buffer opened for reading only would drop every byte while the caller saw success.
        if (!buffer->isWritable()) {
            if (buffer->isOpen()) buffer->close();
            if (!buffer->open(QIODevice::ReadWrite)) throw JubException("Unable to write to buffer");
        }
    } else {
        buffer = QSharedPointer<QBuffer>::create();
        buffer->open(QIODevice::WriteOnly);
        // A new buffer starts at 0, whatever offset the caller passed.
        offset = 0;
    }
    if (!buffer->seek(offset)) throw JubException("Unable to write to buffer");
    for (const qint32 value : {m_width, m_height, m_depth}) {
        char bytes[4];
        qToLittleEndian<qint32>(value, bytes);
        if (buffer->write(bytes, 4) != 4) throw JubException("Unable to write to buffer");
        offset += 4;
    }
    if (m_root) m_root->CopyToBuffer(buffer, offset);
    // The caller gets the buffer closed, with offset behind the last byte written, and has to open
    // it before using it directly.
    buffer->close();
}

void JubTileMap::CopyToBuffer(QByteArray&, int*) const {
    qCritical() << "CopyToBuffer"
                << "Not Implemented." << __FILE__ << __LINE__;
    throw JubNotImplementedException("Not implemented yet!");
}

bool JubTileMap::operator==(const JubTileMap& other) const {
    if (m_width != other.m_width || m_height != other.m_height || m_depth != other.m_depth) return false;
    // Without this test a null root would be dereferenced below. Two empty maps of the same size
    // are equal.
    if (m_root.isNull() || other.m_root.isNull()) return m_root.isNull() == other.m_root.isNull();
    return *m_root == *other.m_root;
}

}  // namespace JubLib

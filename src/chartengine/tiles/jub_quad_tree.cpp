#include "chartengine/tiles/jub_quad_tree.h"

#include <QtCore/QMutexLocker>
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "chartengine/files/jub_exception.h"
#include "chartengine/tiles/jub_tile_interface.h"

namespace JubLib {

JubTilePtr JubFrameTileInterface::servingTile(bool forItemsOnly) {
    if (!sourceTileLoaded()) return JubTilePtr();
    const JubTilePtr tile = getTile();
    return tile && tile->itemsOnly() && !forItemsOnly ? JubTilePtr() : tile;
}

namespace {

// The quadrant of t's ancestor at the level below `level` that leads to t.
Quadrant quadrantTowards(const JubTileId& t, int level) {
    const int s = std::min(t.GetLevel() - level - 1, 31);
    return 2 * (JubShiftRight(t.GetY(), s) & 1) + (JubShiftRight(t.GetX(true), s) & 1);
}

JubTileId startId(const JubTileId& t) {
    const int s = std::min(t.GetLevel(), 31);
    return JubTileId(JubShiftRight(t.GetX(), s), JubShiftRight(t.GetY(), s), 0);
}

// Descents toward t stop at t's level and at level 30.
int descentLevel(const JubTileId& t) {
    return std::min(t.GetLevel(), JubQuadTreeMaxLevel);
}

}  // namespace

JubQuadTreeNode::JubQuadTreeNode(JubQDevicePtr file, JubTileId tileId, float distanceSqr)
    : m_tileId(TileIdPtr::create(tileId)), m_distanceSqr(distanceSqr) {
    if (!Read(file)) throw JubException("Error reading quad tree node");
}

JubQuadTreeNode::JubQuadTreeNode(const JubQuadTreeNodeHeader& header, const JubQDevicePtr& file,
                                 const JubTileId& tileId)
    : m_header(header), m_tileId(TileIdPtr::create(tileId)) {
    readKeys(file);
}

JubQuadTreeNode::JubQuadTreeNode(const JubQuadTreeNode& read, const JubTileId& tileId, float distanceSqr)
    : m_header(read.m_header),
      m_keys(read.m_keys),
      m_tileId(TileIdPtr::create(tileId)),
      m_distanceSqr(distanceSqr) {}

JubQuadTreeNode::JubQuadTreeNode(const uchar* bytes, const JubTileId& tileId, float distanceSqr)
    : m_tileId(TileIdPtr::create(tileId)), m_distanceSqr(distanceSqr) {
    memcpy(&m_header, bytes, sizeof(JubQuadTreeNodeHeader));
    for (int i = 0; i < m_header.layerCount; ++i) {
        JubQuadTreeTileKey key;
        memcpy(&key, bytes + sizeof(JubQuadTreeNodeHeader) + i * sizeof(JubQuadTreeTileKey), sizeof(key));
        addKey(key);
    }
}

void JubQuadTreeNode::addKey(const JubQuadTreeTileKey& key) {
    // Copies share the list: one read again takes a list of its own first.
    if (!m_keys)
        m_keys = std::make_shared<Keys>();
    else if (m_keys.use_count() > 1)
        m_keys = std::make_shared<Keys>(*m_keys);
    const int layer = int(key.key >> 48);
    for (auto& kept : *m_keys)
        if (kept.first == layer) {
            kept.second = key;
            return;
        }
    m_keys->emplace_back(layer, key);
}

const JubQuadTreeTileKey* JubQuadTreeNode::findKey(int layer) const {
    if (!m_keys) return nullptr;
    for (const auto& kept : *m_keys)
        if (kept.first == layer) return &kept.second;
    return nullptr;
}

bool JubQuadTreeNode::Read(JubQDevicePtr file) {
    if (!m_header.Read(file, sizeof(JubQuadTreeNodeHeader))) return false;
    readKeys(file);
    return true;
}

void JubQuadTreeNode::readKeys(const JubQDevicePtr& file) {
    for (int i = 0; i < m_header.layerCount; ++i) {
        const JubQuadTreeTileKey key(file);
        addKey(key);
    }
}

void JubQuadTreeNode::dropChildrenBeyond(Int64 payloadSize) {
    for (Int32& child : m_header.children)
        if (child > 0 && Int64(child) > payloadSize - Int64(sizeof(JubQuadTreeNodeHeader))) child = 0;
}

bool JubQuadTreeNode::isLeaf() {
    for (Int32 child : m_header.children)
        if (child > 0) return false;
    return true;
}

Int64 JubQuadTreeNode::getLayerOffset(Int32 layer) {
    const JubQuadTreeTileKey* found = findKey(layer);
    if (!found) throw JubException("Layer does not exist!");
    return Int64(found->key & 0xFFFFFFFFFFFFULL);
}

JubQuadTreeFrameTile::JubQuadTreeFrameTile(JubFileWeakPtr file, const JubQuadTreeNodePtr& node,
                                           const JubCommonAncestorPtr& ancestor, JubTileId frameTileId,
                                           float distanceSqr, bool loadTile, int layer)
    : m_file(file),
      m_node(node),
      m_ancestor(ancestor),
      m_frameTileIdPtr(TileIdPtr::create(frameTileId)),
      m_distanceSqr(distanceSqr),
      m_loadTile(loadTile),
      m_layer(layer) {}

void JubQuadTreeFrameTile::setTile(JubTilePtr tile) {
    if (!m_ancestor) m_ancestor = JubCommonAncestorPtr::create();
    m_ancestor->setTile(tile);
}

QString JubQuadTreeFrameTile::ToString() {
    return QString("[%1,%2]").arg(m_node->getTileId().ToString(), m_frameTileIdPtr->ToString());
}

int JubIndexTreeBase::walkLevel(JubTileFilterPtr& filter) {
    return std::max(0, std::min(filter->MaxLevel(), JubQuadTreeMaxLevel));
}

bool JubIndexTreeBase::isBaseMap() {
    const QSharedPointer<JubFile> file = m_file.toStrongRef();
    return file && file->GetFileSource() && (file->GetFileSource()->ProductFamily() & 0xFFFF) == 0;
}

bool JubIndexTreeBase::compareFrameTileDistance(JubFrameTilePtr a, JubFrameTilePtr b) {
    return a->getDistanceSqr() < b->getDistanceSqr();
}

bool JubIndexTreeBase::compareNodeDistance(JubQuadTreeNodePtr a, JubQuadTreeNodePtr b) {
    return a->getDistanceSqr() < b->getDistanceSqr();
}

JubQuadTreeNodePtr JubIndexTreeBase::getNode(JubTileId& t) {
    QMutexLocker lock(queryMutex());
    JubTileId id = startId(t);
    JubQuadTreeNodePtr node = readNode(rootOffset(), id, 0.0f);
    while (descentLevel(t) > id.GetLevel()) {
        const Quadrant q = quadrantTowards(t, id.GetLevel());
        if (!node->hasChild(q)) break;
        id = id.Child(q);
        node = readNode(node->getChildOffset(q), id, 0.0f);
    }
    return node;
}

JubQuadTreeNodePtr JubIndexTreeBase::getNode(JubTileId t, int layer) {
    QMutexLocker lock(queryMutex());
    JubQuadTreeNodePtr node = readNode(rootOffset(), startId(t), 0.0f);
    if (!node->containsLayer(layer)) return JubQuadTreeNodePtr();
    while (descentLevel(t) > node->getTileId().GetLevel()) {
        const JubTileId id = node->getTileId();
        const Quadrant q = quadrantTowards(t, id.GetLevel());
        if (!node->hasChild(q)) break;
        JubQuadTreeNodePtr child = readNode(node->getChildOffset(q), id.Child(q), 0.0f);
        if (!child->containsLayer(layer)) break;
        node = child;
    }
    return node;
}

QVector<JubQuadTreeNodePtr> JubIndexTreeBase::getNodesToLeaf(JubTilePointF p, int layer) {
    QMutexLocker lock(queryMutex());
    QVector<JubQuadTreeNodePtr> path;
    if (!(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1)) return path;
    JubQuadTreeNodePtr node = readNode(rootOffset(), JubTileId::Root(), 0.0f);
    if (m_tileIndexRules && !node->containsLayer(layer)) return path;
    path.append(node);
    while (node->getTileId().GetLevel() < JubQuadTreeMaxLevel) {
        const JubTileId id = node->getTileId();
        const Quadrant q = id.GetQuadrant(p);
        if (!node->hasChild(q)) break;
        JubQuadTreeNodePtr child = readNode(node->getChildOffset(q), id.Child(q), 0.0f);
        if (!child->containsLayer(layer)) break;
        node = child;
        path.append(node);
    }
    return path;
}

JubQuadTreeNodePtr JubIndexTreeBase::getLeafNode(JubTilePointF point, int layer) {
    const QVector<JubQuadTreeNodePtr> path = getNodesToLeaf(point, layer);
    return path.isEmpty() ? JubQuadTreeNodePtr() : path.last();
}

std::vector<JubFrameTilePtr> JubIndexTreeBase::frameTilesUnlocked(JubTileFilterPtr filter, int layer,
                                                                  const JubTileId& root) {
    std::vector<JubFrameTilePtr> out;
    if (!filter->Includes(root)) return out;
    JubQuadTreeNodePtr node = readNode(rootOffset(), root, 0.0f);
    getFrameTiles(filter, layer, node, out);
    std::sort(out.begin(), out.end(), compareFrameTileDistance);
    return out;
}

std::vector<JubFrameTilePtr> JubIndexTreeBase::GetFrameTiles(JubTileFilterPtr filter, int layer,
                                                             JubTileId& root) {
    QMutexLocker lock(queryMutex());
    return frameTilesUnlocked(filter, layer, root);
}

std::vector<JubFrameTilePtr> JubIndexTreeBase::GetFrameTiles(JubTileFilterPtr filter, int layer) {
    JubTileId root = JubTileId::Root();
    return GetFrameTiles(filter, layer, root);
}

void JubIndexTreeBase::getFrameTiles(JubTileFilterPtr& filter, int layer, JubQuadTreeNodePtr& node,
                                     std::vector<JubFrameTilePtr>& out) {
    const JubTileId id = node->getTileId();
    if (!filter->Includes(id) || !node->containsLayer(layer)) return;
    const QPointF centre = filter->CenterRoot();
    if (id.GetLevel() >= walkLevel(filter)) {
        out.push_back(makeFrameTile(node, JubCommonAncestorPtr::create(), id, float(id.DistanceSqr(centre)),
                                    true, layer));
        return;
    }
    // Shared by the node's sub tiles, made for the first of them.
    JubCommonAncestorPtr nodeAncestor;
    for (Quadrant q : JubQuandrants) {
        JubTileId c = id.Child(q);
        if (!filter->Includes(c)) continue;
        const Int64 off = node->getChildOffset(q);
        if (off > 0) {
            JubQuadTreeNodePtr child = readNode(off, c, 0.0f);
            if (child->containsLayer(layer)) {
                getFrameTiles(filter, layer, child, out);
                continue;
            }
        }
        if (m_tileIndexRules) {
            getSubTiles(filter, layer, node, JubCommonAncestorPtr::create(), c, out, true);
        } else if (node->isLeaf() || isBaseMap()) {
            if (!nodeAncestor) nodeAncestor = JubCommonAncestorPtr::create();
            getSubTiles(filter, layer, node, nodeAncestor, c, out, off > 0);
        }
    }
}

void JubIndexTreeBase::getSubTiles(JubTileFilterPtr& filter, int layer, JubQuadTreeNodePtr& source,
                                   const JubCommonAncestorPtr& ancestor, JubTileId& t,
                                   std::vector<JubFrameTilePtr>& out, bool loadSubTileData) {
    if (t.GetLevel() >= walkLevel(filter)) {
        out.push_back(
            makeFrameTile(source, ancestor, t, float(t.DistanceSqrCenter(filter)), loadSubTileData, layer));
        return;
    }
    for (Quadrant q : JubQuandrants) {
        JubTileId c = t.Child(q);
        if (filter->Includes(c)) getSubTiles(filter, layer, source, ancestor, c, out, loadSubTileData);
    }
}

std::vector<JubQuadTreeNodePtr> JubIndexTreeBase::GetNodes(JubTileFilterPtr filter, int layer,
                                                           JubTileId& root) {
    QMutexLocker lock(queryMutex());
    std::vector<JubQuadTreeNodePtr> out;
    if (!filter->Includes(root)) return out;
    getNodes(filter, layer, readNode(rootOffset(), root, float(root.DistanceSqrCenter(filter))), out);
    std::sort(out.begin(), out.end(), compareNodeDistance);
    return out;
}

void JubIndexTreeBase::getNodes(JubTileFilterPtr& filter, int layer, JubQuadTreeNodePtr node,
                                std::vector<JubQuadTreeNodePtr>& out) {
    const JubTileId id = node->getTileId();
    if (!filter->Includes(id) || !node->containsLayer(layer)) return;
    if (id.GetLevel() >= walkLevel(filter)) {
        out.push_back(node);
        return;
    }
    for (Quadrant q : JubQuandrants) {
        const JubTileId c = id.Child(q);
        if (!filter->Includes(c)) continue;
        const Int64 off = node->getChildOffset(q);
        if (off <= 0) {
            out.push_back(node);
            return;
        }
        JubQuadTreeNodePtr child = readNode(off, c, float(c.DistanceSqrCenter(filter)));
        if (!child->containsLayer(layer)) {
            out.push_back(node);
            return;
        }
        getNodes(filter, layer, child, out);
    }
}

JubQuadTree::JubQuadTree(JubFileWeakPtr file, JubQDevicePtr filePtr, Int64 payloadSize)
    : JubIndexTreeBase(file, false), m_filePtr(filePtr), m_rootPosition(filePtr ? filePtr->pos() : 0) {
    m_payloadSize = payloadSize >= 0 ? payloadSize : (filePtr ? filePtr->size() - m_rootPosition : 0);
}

QSharedPointer<JubQuadTreeNode> JubQuadTree::nodeInMemory(Int64 offset, const JubTileId& tileId,
                                                          float distanceSqr) {
    if (!m_inMemoryTried) {
        m_inMemoryTried = true;
        // What the read gives is kept, however short: nodes beyond it come from the device.
        if (m_filePtr && m_payloadSize > 0 && m_payloadSize <= kTreeInMemory &&
            m_filePtr->seek(m_rootPosition))
            m_inMemory = m_filePtr->read(m_payloadSize);
    }
    const Int64 size = m_inMemory.size();
    constexpr Int64 header = sizeof(JubQuadTreeNodeHeader), key = sizeof(JubQuadTreeTileKey);
    if (offset < 0 || offset > size - header) return QSharedPointer<JubQuadTreeNode>();
    const uchar* bytes = reinterpret_cast<const uchar*>(m_inMemory.constData()) + offset;
    UInt16 layers = 0;
    memcpy(&layers, bytes + offsetof(JubQuadTreeNodeHeader, layerCount), sizeof(layers));
    if (offset + header + layers * key > size) return QSharedPointer<JubQuadTreeNode>();
    return QSharedPointer<JubQuadTreeNode>(new JubQuadTreeNode(bytes, tileId, distanceSqr));
}

JubQuadTreeNodePtr JubQuadTree::readNode(Int64 offset, const JubTileId& tileId, float distanceSqr) {
    const auto kept = m_readNodes.find(offset);
    if (kept != m_readNodes.end())
        return QSharedPointer<JubQuadTreeNode>::create(*kept->second, tileId, distanceSqr);
    QSharedPointer<JubQuadTreeNode> node = nodeInMemory(offset, tileId, distanceSqr);
    if (!node) {
        if (!m_filePtr || !m_filePtr->seek(m_rootPosition + offset))
            throw JubException("Error reading quad tree node");
        node.reset(new JubQuadTreeNode(m_filePtr, tileId, distanceSqr));
    }
    node->dropChildrenBeyond(m_payloadSize);
    // A few thousand nodes cover every view a chart task shows; an index walked beyond them
    // starts over rather than grow without bound.
    if (m_readNodes.size() >= 16384) m_readNodes.clear();
    m_readNodes.emplace(offset,
                        QSharedPointer<const JubQuadTreeNode>(new JubQuadTreeNode(*node, tileId, 0.0f)));
    return node;
}

JubFrameTilePtr JubQuadTree::makeFrameTile(const JubQuadTreeNodePtr& node,
                                           const JubCommonAncestorPtr& ancestor, const JubTileId& frameTileId,
                                           float distanceSqr, bool loadTile, int layer) {
    return QSharedPointer<JubQuadTreeFrameTile>::create(m_file, node, ancestor, frameTileId, distanceSqr,
                                                        loadTile, layer);
}

std::vector<JubFrameTilePtr> JubQuadTree::GetFrameTiles(JubTileFilterPtr filter, int layer,
                                                        std::vector<JubTileId>) {
    QMutexLocker lock(&m_fileMutex);
    std::vector<JubFrameTilePtr> out;
    JubQuadTreeNodePtr root = readNode(0, JubTileId::Root(), 0.0f);
    getFrameTiles(filter, layer, root, out);
    const int copy = filter->DateLineCrossEtoW() ? -1 : filter->DateLineCrossWtoE() ? 1 : 0;
    if (copy != 0) {
        JubQuadTreeNodePtr shifted = readNode(0, JubTileId::Root(copy), 0.0f);
        getFrameTiles(filter, layer, shifted, out);
    }
    std::sort(out.begin(), out.end(), compareFrameTileDistance);
    return out;
}

}  // namespace JubLib

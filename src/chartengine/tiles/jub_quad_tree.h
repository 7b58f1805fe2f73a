#pragma once
// The tile indexes' interfaces (tree, node, frame tile), the holder of a loaded source tile that
// frame tiles share, and the index over a chart's quad-tree block.
//
// Stored node (payload offsets from the block's first payload byte): four int32 child offsets
// (above 0: present), a uint16 key count, a uint16 reserved, then 8-byte keys: layer id in bits
// 48 to 63, the tile's block offset in bits 0 to 47. The root is at payload offset 0.

#include <QtCore/QByteArray>
#include <QtCore/QMutex>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVector>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_tile_structs.h"
#include "chartengine/files/jub_types.h"
#include "chartengine/tiles/jub_tile_id.h"
#include "chartengine/tiles/jub_tile_range.h"

namespace JubLib {

class JubTileInterface;
typedef QSharedPointer<JubTileInterface> JubTilePtr;

// Walks and point descents go no deeper than this, whatever a filter or a looping tree asks.
constexpr int JubQuadTreeMaxLevel = 30;

// One loaded source tile, shared by every frame tile cut from it.
class JubCommonAncestor {
public:
    JubCommonAncestor() = default;
    explicit JubCommonAncestor(JubTilePtr tile) : m_tile(tile) {}
    JubTilePtr getTile() const { return m_tile; }
    void setTile(JubTilePtr tile) { m_tile = tile; }
    bool hasTile() const { return !m_tile.isNull(); }

private:
    JubTilePtr m_tile;
};
typedef QSharedPointer<JubCommonAncestor> JubCommonAncestorPtr;

class JubQuadTreeNodeInterface {
public:
    virtual bool hasChild(Quadrant quadrant) = 0;
    virtual bool isLeaf() = 0;
    virtual Int64 getChildOffset(Quadrant quadrant) = 0;
    virtual bool containsLayer(Int32 layer) = 0;
    virtual JubTileId getTileId() = 0;
    virtual TileIdPtr getTileIdPtr() = 0;
    // Throws JubException "Layer does not exist!" for a layer the node does not hold.
    virtual Int64 getLayerOffset(Int32 layer) = 0;
    virtual JubTilePtr getTile() = 0;
    virtual void setTile(JubTilePtr tile) = 0;
    virtual float getDistanceSqr() = 0;
    virtual ~JubQuadTreeNodeInterface() = default;
};
typedef QSharedPointer<JubQuadTreeNodeInterface> JubQuadTreeNodePtr;

// One tile of a frame at the frame's level with the stored node whose data is drawn into it.
class JubFrameTileInterface {
public:
    virtual JubTileId getFrameTileId() = 0;
    virtual TileIdPtr getFrameTileIdPtr() = 0;
    virtual JubTileId getSourceTileId() = 0;
    virtual TileIdPtr getSourceTileIdPtr() = 0;
    virtual Int64 getOffset(int layer) = 0;
    virtual Int64 getOffset() = 0;
    virtual JubTilePtr getTile() = 0;
    virtual JubFileWeakPtr getFile() = 0;
    virtual void setTile(JubTilePtr tile) = 0;
    virtual bool sourceTileLoaded() = 0;
    // The loaded source tile when it serves, else null: one loaded for its render items alone
    // (JubTileOptions_ItemsOnly) serves only a load for items, and is loaded whole to be drawn.
    JubTilePtr servingTile(bool forItemsOnly);
    virtual bool loadTile() = 0;
    virtual bool isSubtile() = 0;
    virtual bool isLeaf() = 0;
    virtual JubCommonAncestorPtr getAncestor() = 0;
    virtual void setAncestor(JubCommonAncestorPtr ancestor) = 0;
    virtual void removeAncestor() = 0;
    virtual int layer() = 0;
    virtual void setLayer(int layer) = 0;
    virtual float getDistanceSqr() = 0;
    virtual QString ToString() = 0;
    virtual ~JubFrameTileInterface() = default;
};
typedef QSharedPointer<JubFrameTileInterface> JubFrameTilePtr;

class JubQuadTreeInterface {
public:
    // The stored node on the way to t, any layer: t's own or its deepest stored ancestor.
    virtual JubQuadTreeNodePtr getNode(JubTileId& t) = 0;
    // t's node when stored with the layer, else its deepest stored ancestor with it; null when
    // the root lacks the layer.
    virtual JubQuadTreeNodePtr getNode(JubTileId t, int layer) = 0;
    // The deepest node with the layer on the path to a root point; null outside the root tile.
    virtual JubQuadTreeNodePtr getLeafNode(JubTilePointF point, int layer) = 0;
    virtual QVector<JubQuadTreeNodePtr> getNodesToLeaf(JubTilePointF point, int layer) = 0;
    // The frame tiles at the filter's level under root, nearest the filter's centre first.
    virtual std::vector<JubFrameTilePtr> GetFrameTiles(JubTileFilterPtr filter, int layer,
                                                       JubTileId& root) = 0;
    virtual std::vector<JubFrameTilePtr> GetFrameTiles(JubTileFilterPtr filter, int layer) = 0;
    // The stored nodes the filter needs, no deeper than its level, nearest first.
    virtual std::vector<JubQuadTreeNodePtr> GetNodes(JubTileFilterPtr filter, int layer, JubTileId& root) = 0;
    virtual ~JubQuadTreeInterface() = default;
};
typedef QSharedPointer<JubQuadTreeInterface> JubQuadTreePtr;

class JubQuadTreeNode : public JubQuadTreeNodeInterface {
public:
    // Reads a node at the device's position; throws "Error reading quad tree node" when the
    // header cannot be read whole and "Error reading tile key" for a short key.
    JubQuadTreeNode(JubQDevicePtr file, JubTileId tileId, float distanceSqr);
    // Reads the header's keys from the device's position; distance 0.
    JubQuadTreeNode(const JubQuadTreeNodeHeader& header, const JubQDevicePtr& file, const JubTileId& tileId);
    // The stored node read before, under the id and at the distance of this query, without its tile.
    JubQuadTreeNode(const JubQuadTreeNode& read, const JubTileId& tileId, float distanceSqr);
    // The node stored at bytes, which hold its header and every key it counts.
    JubQuadTreeNode(const uchar* bytes, const JubTileId& tileId, float distanceSqr);

    // False when the header cannot be read whole; a repeated layer keeps its last key.
    bool Read(JubQDevicePtr file);
    // Children at or beyond payloadSize - 20 are dropped: an offset out of the block is no child.
    void dropChildrenBeyond(Int64 payloadSize);

    bool hasChild(Quadrant quadrant) override { return m_header.children[quadrant & 3] > 0; }
    bool isLeaf() override;
    Int64 getChildOffset(Quadrant quadrant) override { return m_header.children[quadrant & 3]; }
    bool containsLayer(Int32 layer) override { return findKey(layer) != nullptr; }
    JubTileId getTileId() override { return *m_tileId; }
    TileIdPtr getTileIdPtr() override { return m_tileId; }
    Int64 getLayerOffset(Int32 layer) override;
    JubTilePtr getTile() override { return m_tile; }
    void setTile(JubTilePtr tile) override { m_tile = tile; }
    float getDistanceSqr() override { return m_distanceSqr; }

    const JubQuadTreeNodeHeader& header() const { return m_header; }

private:
    void readKeys(const JubQDevicePtr& file);
    // A repeated layer keeps its last key.
    void addKey(const JubQuadTreeTileKey& key);
    const JubQuadTreeTileKey* findKey(int layer) const;

    JubQuadTreeNodeHeader m_header;
    // The keys by layer, a few a node, shared by every copy of a node read before: a walk of a
    // moved view copies hundreds of them, and a list of its own each was an allocation a layer.
    typedef std::vector<std::pair<int, JubQuadTreeTileKey>> Keys;
    std::shared_ptr<Keys> m_keys;
    TileIdPtr m_tileId;
    JubTilePtr m_tile;
    float m_distanceSqr = 0.0f;
};

class JubQuadTreeFrameTile : public JubFrameTileInterface {
public:
    JubQuadTreeFrameTile(JubFileWeakPtr file, const JubQuadTreeNodePtr& node,
                         const JubCommonAncestorPtr& ancestor, JubTileId frameTileId, float distanceSqr,
                         bool loadTile, int layer);

    JubTileId getFrameTileId() override { return *m_frameTileIdPtr; }
    TileIdPtr getFrameTileIdPtr() override { return m_frameTileIdPtr; }
    JubTileId getSourceTileId() override { return m_node->getTileId(); }
    TileIdPtr getSourceTileIdPtr() override { return m_node->getTileIdPtr(); }
    Int64 getOffset(int layer) override { return m_node->getLayerOffset(layer); }
    Int64 getOffset() override { return m_node->getLayerOffset(m_layer); }
    JubTilePtr getTile() override { return m_ancestor ? m_ancestor->getTile() : JubTilePtr(); }
    JubFileWeakPtr getFile() override { return m_file; }
    void setTile(JubTilePtr tile) override;
    bool sourceTileLoaded() override { return m_ancestor && m_ancestor->hasTile(); }
    bool loadTile() override { return m_loadTile; }
    bool isSubtile() override { return *m_frameTileIdPtr != m_node->getTileId(); }
    bool isLeaf() override { return m_node->isLeaf(); }
    JubCommonAncestorPtr getAncestor() override { return m_ancestor; }
    void setAncestor(JubCommonAncestorPtr ancestor) override { m_ancestor = ancestor; }
    void removeAncestor() override { m_ancestor.clear(); }
    int layer() override { return m_layer; }
    void setLayer(int layer) override { m_layer = layer; }
    float getDistanceSqr() override { return m_distanceSqr; }
    // "[source,frame]" with both ids as JubTileId::ToString gives them.
    QString ToString() override;

protected:
    JubFileWeakPtr m_file;
    JubQuadTreeNodePtr m_node;
    JubCommonAncestorPtr m_ancestor;
    TileIdPtr m_frameTileIdPtr;
    float m_distanceSqr;
    bool m_loadTile;
    int m_layer;
};

// The walks both indexes share. They differ in how a node is read and in the rules the
// constructor's flags select; every walk stops at the filter's level and at level 30.
class JubIndexTreeBase : public JubQuadTreeInterface {
public:
    JubQuadTreeNodePtr getNode(JubTileId& t) override;
    JubQuadTreeNodePtr getNode(JubTileId t, int layer) override;
    JubQuadTreeNodePtr getLeafNode(JubTilePointF point, int layer) override;
    QVector<JubQuadTreeNodePtr> getNodesToLeaf(JubTilePointF point, int layer) override;
    std::vector<JubFrameTilePtr> GetFrameTiles(JubTileFilterPtr filter, int layer, JubTileId& root) override;
    std::vector<JubFrameTilePtr> GetFrameTiles(JubTileFilterPtr filter, int layer) override;
    std::vector<JubQuadTreeNodePtr> GetNodes(JubTileFilterPtr filter, int layer, JubTileId& root) override;

protected:
    // tileIndexRules: the tile-index tree's walk (every over-zoomed quadrant its own ancestor,
    // no leaf or base-map test, sub tiles always loaded, the root of a point path tested).
    explicit JubIndexTreeBase(JubFileWeakPtr file, bool tileIndexRules)
        : m_file(file), m_tileIndexRules(tileIndexRules) {}

    // The node at an offset (the root's offset for the root) under the id.
    virtual JubQuadTreeNodePtr readNode(Int64 offset, const JubTileId& tileId, float distanceSqr) = 0;
    virtual Int64 rootOffset() const = 0;
    virtual JubFrameTilePtr makeFrameTile(const JubQuadTreeNodePtr& node,
                                          const JubCommonAncestorPtr& ancestor, const JubTileId& frameTileId,
                                          float distanceSqr, bool loadTile, int layer) = 0;
    // Held over every whole query; null when the index reads through a self-locking source.
    virtual QMutex* queryMutex() { return nullptr; }

    void getFrameTiles(JubTileFilterPtr& filter, int layer, JubQuadTreeNodePtr& node,
                       std::vector<JubFrameTilePtr>& out);
    void getSubTiles(JubTileFilterPtr& filter, int layer, JubQuadTreeNodePtr& source,
                     const JubCommonAncestorPtr& ancestor, JubTileId& tileId,
                     std::vector<JubFrameTilePtr>& out, bool loadSubTileData);
    void getNodes(JubTileFilterPtr& filter, int layer, JubQuadTreeNodePtr node,
                  std::vector<JubQuadTreeNodePtr>& out);
    // The filter's level, never below 0 or beyond level 30.
    static int walkLevel(JubTileFilterPtr& filter);
    // The chart is the internal base map (product family's low 16 bits 0).
    bool isBaseMap();

    static bool compareFrameTileDistance(JubFrameTilePtr a, JubFrameTilePtr b);
    static bool compareNodeDistance(JubQuadTreeNodePtr a, JubQuadTreeNodePtr b);

    JubFileWeakPtr m_file;
    bool m_tileIndexRules;

private:
    std::vector<JubFrameTilePtr> frameTilesUnlocked(JubTileFilterPtr filter, int layer,
                                                    const JubTileId& root);
};

class JubQuadTree : public JubIndexTreeBase {
public:
    // The root is at the device's current position; payloadSize bounds child offsets (below 0:
    // the device's size from there).
    JubQuadTree(JubFileWeakPtr file, JubQDevicePtr filePtr, Int64 payloadSize = -1);

    // Every query of the frame's view at once, the root copies west or east of the date line
    // after the main world's (at most one copy); the list does not change the result.
    std::vector<JubFrameTilePtr> GetFrameTiles(JubTileFilterPtr filter, int layer,
                                               std::vector<JubTileId> list);
    using JubIndexTreeBase::GetFrameTiles;

protected:
    JubQuadTreeNodePtr readNode(Int64 offset, const JubTileId& tileId, float distanceSqr) override;
    Int64 rootOffset() const override { return 0; }
    JubFrameTilePtr makeFrameTile(const JubQuadTreeNodePtr& node, const JubCommonAncestorPtr& ancestor,
                                  const JubTileId& frameTileId, float distanceSqr, bool loadTile,
                                  int layer) override;
    QMutex* queryMutex() override { return &m_fileMutex; }

private:
    // The node at offset from the tree's bytes in memory, or null when they do not hold it whole.
    QSharedPointer<JubQuadTreeNode> nodeInMemory(Int64 offset, const JubTileId& tileId, float distanceSqr);

    JubQDevicePtr m_filePtr;
    qint64 m_rootPosition;
    Int64 m_payloadSize;
    QMutex m_fileMutex;
    // A tree of up to kTreeInMemory bytes is read whole at its first query, under m_fileMutex: a
    // chart just opened walks dozens of its nodes for its first frame, each a seek and a read per
    // key from the device. Nodes that reach beyond what was read are read from the device.
    static constexpr Int64 kTreeInMemory = 1 << 20;
    bool m_inMemoryTried = false;
    QByteArray m_inMemory;
    // The nodes read so far by their offset, under m_fileMutex: every render of a moved view walks
    // the same nodes again, and reading each from the device costs a seek and two reads.
    std::unordered_map<Int64, QSharedPointer<const JubQuadTreeNode>> m_readNodes;
};

}  // namespace JubLib

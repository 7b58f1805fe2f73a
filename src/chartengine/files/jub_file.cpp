#include "chartengine/files/jub_file.h"

#include <QtCore/QSet>

#include "chartengine/tiles/jub_quad_tree.h"
#include "chartengine/tiles/jub_tile_index_quad_tree.h"

namespace JubLib {

JubFeatureCategoriesPtr JubFile::categories(JubFeatureCategoriesPtr& table, JubBlockId id) {
    if (table) return table;
    JubFeatureCategoriesPtr made(new JubFeatureCategories(id, m_source->GetDictionary()));
    JubFileHeaderStruct header;
    m_source->GetFileHeader(&header, sizeof header);
    if (header.FeatureOffset > 0) m_source->GetBlocks(header.FeatureOffset, made);
    table = made;
    return table;
}

int JubFile::TileSize() {
    JubFileHeaderStruct header;
    m_source->GetFileHeader(&header, sizeof header);
    return Int32(header.TileSize);
}

JubQuadTreePtr JubFile::GetQuadTree() {
    if (m_quadTree) return m_quadTree;
    JubFileHeaderStruct header;
    m_source->GetFileHeader(&header, sizeof header);
    m_quadTree = m_source->GetQuadTree(m_self, header.TileOffset);
    if (m_quadTree) return m_quadTree;
    Int64 tileIndex = 0;
    QSet<Int64> seen;
    for (Int64 offset = header.TileOffset; offset > 0 && tileIndex == 0 && !seen.contains(offset) &&
                                           seen.size() < JubFileSourceFile::MaxChainBlocks;) {
        seen.insert(offset);
        const JubBlockHeaderStruct block = m_source->GetBlockHeader(offset, JubBlockId_ANY);
        if (block.CompactBlockHeader.BlockId == JubBlockId_TileIndex) tileIndex = offset;
        offset = block.NextBlockOffset;
    }
    if (tileIndex > 0) m_quadTree.reset(new JubTileIndexQuadTree(m_source, tileIndex, m_self));
    return m_quadTree;
}

std::vector<JubFrameTilePtr> JubFile::GetFrameTiles(JubTileFilterPtr filter, int layer) {
    std::vector<JubFrameTilePtr> out;
    const JubQuadTreePtr tree = GetQuadTree();
    if (!tree) return out;
    for (int copy : {0, -1, 1}) {
        if ((copy == -1 && !filter->DateLineCrossEtoW()) || (copy == 1 && !filter->DateLineCrossWtoE()))
            continue;
        JubTileId root = JubTileId::Root(copy);
        const std::vector<JubFrameTilePtr> tiles = tree->GetFrameTiles(filter, layer, root);
        out.insert(out.end(), tiles.begin(), tiles.end());
    }
    return out;
}

}  // namespace JubLib

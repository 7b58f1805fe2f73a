// The quad-tree index of JubFileSourceFile.

#include <QtCore/QFileInfo>

#include "chartengine/files/jub_enum_collection.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source_tile_index.h"
#include "chartengine/render/jub_enc_mariner_settings.h"
#include "chartengine/tiles/jub_quad_tree.h"

namespace JubLib {

JubQuadTreePtr JubFileSourceFile::GetQuadTree(JubFileWeakPtr file, Int64 offset) {
    Int32 dataSize = 0, headerSize = 0;
    const Int64 at = getOffset(offset, JubBlockId_QuadTree, dataSize, headerSize);
    if (at <= 0) return JubQuadTreePtr();
    if (GetBlockHeader(at, JubBlockId_ANY).CompactBlockHeader.Flags & JubBlockFlags_Compressed) {
        const JubBlockPtr block = GetBlock(at, JubBlockId_ANY);
        return JubQuadTreePtr(new JubQuadTree(file, block->Buffer(), block->data().size()));
    }
    // Unbuffered: every node is a seek and two small reads anywhere in the block, which a
    // buffer would refill each time.
    const JubQFilePtr device(new QFile(offsetToSegmentFileName(at + headerSize)));
    if (!device->open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        !device->seek(segmentPosition(at + headerSize)))
        throw JubException("Cannot open segment");
    // Child offsets beyond the payload, or beyond the segment file, are no children.
    const Int64 payload = std::max<Int64>(0, std::min<Int64>(dataSize, device->size() - device->pos()));
    return JubQuadTreePtr(new JubQuadTree(file, device, payload));
}

}  // namespace JubLib

namespace JubLib {

bool dirExists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

JubEncMarinerSettingsPtr JubFileSourceFile::GetJubEncMarinerSettings(JubBlockPtr block) {
    return JubEncMarinerSettingsPtr(new JubEncMarinerSettings(block));
}

JubEnumCollectionPtr JubFileSourceFile::GetJubEnumCollection(JubBlockPtr block, JubDictionaryPtr dictionary) {
    return JubEnumCollectionPtr(new JubEnumCollection(block, dictionary));
}

Int64 JubFileSourceFile::tileIndex(JubTileId tileId, int layer, Int64 offset) {
    // Each step goes one level down, so the walk ends after the tile's level.
    while (offset > 0) {
        if (tileId.GetLevel() <= 0) return offset;
        const JubBlockPtr block = GetBlock(offset, JubBlockId_TileIndex);
        if (!block) return 0;
        const JubTileIndex node(block);
        if (!node.ContainsLayer(layer)) return 0;
        const Quadrant quadrant = tileId.GetRootQuadrant();
        tileId = *tileId.RelativeTileId(1);
        offset = node.Child(quadrant);
    }
    return 0;
}

}  // namespace JubLib

namespace JubLib {

bool JubFileSourceFile::compareTileIdIndex(TileIdIndexPtr left, TileIdIndexPtr right) {
    return left->distanceSqr() < right->distanceSqr();
}

}  // namespace JubLib

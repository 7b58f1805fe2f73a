// The quad-tree index of JubFileSourceFile.

#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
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

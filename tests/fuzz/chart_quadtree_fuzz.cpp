// Quad-tree queries over random block bytes: the input's last 12 bytes choose the layer, the
// level and a view-sized area; the rest is the quad-tree block's payload.

#include <stdint.h>
#include <string.h>

#include <QtCore/QBuffer>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/tiles/jub_quad_tree.h"
#include "fixtures/tile_filter.h"

using namespace JubLib;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 12) return 0;
    uint8_t p[12];
    memcpy(p, data + size - 12, 12);
    const int layer = p[0] & 3;
    const int level = p[1] % 40;  // beyond level 30 too
    // The area, the point and the tile id below are cut from the same parameter bytes, so they
    // change together.
    const JubTileFilterPtr filter = tessix_test::viewSizedArea(p + 2, level);
    const double left = filter->CenterRoot().x();
    QSharedPointer<QBuffer> buffer(new QBuffer);
    // The parameter bytes are left out of the tree's data; an input of exactly 12 bytes gives an
    // empty tree.
    buffer->setData(reinterpret_cast<const char*>(data), (qsizetype)(size - 12));
    buffer->open(QIODevice::ReadOnly);
    JubQuadTree tree(JubFileWeakPtr(), buffer);
    // The first value runs from -512 to 65023, the second from 0 to 4095 and the third from 0 to
    // 63. The last two share bits of p[11]: 0x1F adds 3840 to the second and makes the third 7.
    const JubTileId tileId((p[8] | p[9] << 8) - 512, p[10] | (p[11] & 15) << 8, p[11] >> 2);
    const JubTilePointF point{(p[2] | p[3] << 8) / 65535.0, (p[4] | p[5] << 8) / 65535.0};
    // Each query has its own try, so bytes that one rejects still reach the others.
    try {
        for (const auto& t : tree.GetFrameTiles(filter, layer, std::vector<JubTileId>())) {
            t->getOffset();
            t->ToString();
        }
    } catch (const JubException&) {
    }
    try {
        // Starts from the root tile on the side where the area's centre lies: a centre of 1.2
        // gives root 1, and -0.1 gives root -1.
        JubTileId root = JubTileId::Root(left < 0 ? -1 : left >= 1 ? 1 : 0);
        tree.GetNodes(filter, layer, root);
    } catch (const JubException&) {
    }
    try {
        // Works on a copy, so tileId is the same for the second call whatever the first does to
        // its argument.
        JubTileId t = tileId;
        tree.getNode(t);
        tree.getNode(tileId, layer);
    } catch (const JubException&) {
    }
    try {
        tree.getNodesToLeaf(point, layer);
    } catch (const JubException&) {
    }
    return 0;
}

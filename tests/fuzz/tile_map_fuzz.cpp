// A layer's tile coverage map as a chart file stores it: the input is read at an offset its first
// byte gives, through the buffer device and through the byte array. What reads is queried,
// written back and read again, which must give the same map and the same bytes.

#include <stdint.h>
#include <stdlib.h>

#include <QtCore/QBuffer>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/tiles/jub_tile_map.h"

using namespace JubLib;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

namespace {

QByteArray write(const JubTileMap& map) {
    QSharedPointer<QBuffer> out;
    int offset = 0;
    map.CopyToBuffer(out, offset);
    if (offset != 12 + map.CountNodes()) abort();
    return out->data();
}

void check(const JubTileMap& map) {
    if (map.depth() < 0 || map.depth() > JubTileMap::MaxDepth || map.width() != (1 << map.depth()) ||
        map.height() != map.width()) {
        abort();
    }
    // Walk a diagonal of cells at every level; none may fault.
    for (int level = 0; level <= map.depth(); level++) {
        const int n = 1 << level;
        for (int i = 0; i < 4; i++) {
            const int x = (int)(((int64_t)n * i) / 4), y = n - 1 - x;
            const bool covered = map.ContainsNode(x, y, level);
            // A cell with a node is covered.
            if (map.GetNode(x, y, level) && !covered) abort();
        }
    }
    const QByteArray bytes = write(map);
    int offset = 0;
    const JubTileMap again(bytes, &offset);
    if (!(again == map) || offset != bytes.size() || write(again) != bytes) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte: the offset of the map in the rest (its top bit a negative offset).
    const int offset = data[0] & 0x80 ? -(int)(data[0] & 0x7F) : data[0] & 0x1F;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), (qsizetype)size - 1);

    QSharedPointer<JubTileMap> fromBuffer, fromArray;
    try {
        auto buffer = QSharedPointer<QBuffer>::create();
        buffer->setData(bytes);
        fromBuffer = QSharedPointer<JubTileMap>::create(buffer, offset);
    } catch (const JubException&) {
    }
    int at = offset;
    try {
        fromArray = QSharedPointer<JubTileMap>::create(bytes, &at);
    } catch (const JubException&) {
    }
    // Both forms agree on what they read.
    if (fromBuffer.isNull() != fromArray.isNull()) abort();
    if (!fromBuffer) return 0;
    if (!(*fromBuffer == *fromArray)) abort();
    check(*fromBuffer);

    // Changes driven by the last bytes keep the map sound.
    JubTileMap& map = *fromBuffer;
    for (size_t i = size > 9 ? size - 8 : 1; i + 1 < size; i += 2) {
        const int level = data[i] % (map.depth() + 2);
        const int n = 1 << std::min(level, JubTileMap::MaxDepth);
        const int x = (int)((data[i + 1] * (int64_t)n) >> 8), y = (int)((data[i] * (int64_t)n) >> 8);
        try {
            if (data[i + 1] & 1) {
                map.Remove(x, y, level);
            } else {
                map.Add(x, y, level);
            }
        } catch (const JubException&) {
        }
    }
    check(map);
    return 0;
}

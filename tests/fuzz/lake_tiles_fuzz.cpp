// A lake card's tile file: the input is level 1's sub-file A. The walk of GetQMKImageInit and
// GetQMKImageTile runs over two image frames, tiles are fetched by cell number with and without
// the tile cache, and every decoded tile's pixels are read. Whatever was taken from the heap goes
// back.

#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "fixtures/lake_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/qmk_tiles.h"
#include "runtime/l_log.h"

namespace {

constexpr size_t kHeapBytes = 16u << 20;

struct Setting {
    tessix_test::TempDir dir;
    std::vector<uint64_t> heap = std::vector<uint64_t>(kHeapBytes / 8);
    std::string folder;
    Setting() {
        opt_nolog = TRUE;
        if (!ClSetHeap(heap.data(), kHeapBytes)) abort();
        folder = tessix_test::writeLakeCard(dir.path() + "/card", tessix_test::LakeCard());
        // A square of 20000 units, which the two walks below are placed against.
        const int bounds[] = {400000, 5000000, 420000, 5020000};
        std::vector<U8> x;
        for (int v : bounds)
            for (int i = 0; i < 4; i++) x.push_back((U8)((U32)v >> (8 * i)));
        if (!tessix_test::writeBytes(folder + "QM2X.bin", x)) abort();
    }
};

void check(bool ok) {
    if (!ok) abort();
}

volatile unsigned s_sink;  // keeps the reads

unsigned sum(const QMKImageTile* t) {
    unsigned s = 0;
    for (long i = 0; i < (long)t->TileWidth * t->TileHeight; i++) s += t->pixels[i];
    return s;
}

// Sets the image bounds, then takes tiles until none is left or 80 have come. The bounds are a
// global and are set before the init call. For 2000 pixels at scale 10 the half width is 10000, so
// easting 410000 gives 399999 to 420001.
void walk(int E, int N, int w, int h, double scale) {
    const int hx = (int)(w * 0.5 * scale), hy = (int)(h * 0.5 * scale);
    ZvlImageBounds = {E - 1 - hx, N - 1 - hy, E + hx + 1, N + hy + 1};
    CL_POINT p;
    // A refused init leaves nothing to terminate.
    if (!GetQMKImageInit(w, h, E, N, scale, 1, 'A', 0, 1, 1, 0, 0, &p)) return;
    int error = 0;
    for (int n = 0; n < 80; n++) {
        QMKImageTile* t = GetQMKImageTile(&p, 1, nullptr, &error);
        if (!t) break;
        // Checked before sum, which trusts width and height for the number of pixels it reads.
        check(t->TileWidth == t->TileHeight && t->TileWidth >= 1 && t->TileWidth <= QMK_MAX_TILE_SIZE);
        check(t->nConvert >= 1 && t->nConvert <= 256);
        s_sink = sum(t);
        // The tile is the caller's to free, after its pixels have been read.
        cl_free(t);
    }
    GetQMKImageTerminate();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    READ_BUFFER_SIZE = 1048576;
    MAXBUFFEREDIMAGETILES = 0;
    const long room = ClFreeMemorySize();
    if (!QMKToZvlInit(s.folder.c_str())) abort();
    if (!tessix_test::writeBytes(s.folder + "QM2A.bin", std::vector<U8>(data, data + size))) abort();
    walk(410000, 5010000, 2000, 2000, 10);
    // A small frame near the corner: its bounds start at 399499 and 4999999, just outside the
    // card's square.
    walk(401000, 5001000, 300, 200, 10);
    int error = 0;
    // Includes a negative cell number as well as ordinary ones; any may fail, but a null tile and
    // a nonzero error must come together.
    for (int cell : {0, 1, 27, 36, 63, 64, -1}) {
        QMKImageTile* t = GetQMKImageTileFromScaleAndID(1, cell, nullptr, &error, 0);
        check((t != nullptr) == (error == 0));
        if (t) cl_free(t);
        // With the cache on, the tile isn't freed here. The room check passes only if it has been
        // given back by the time QMKToZvlClose returns.
        GetQMKImageTileFromScaleAndID(1, cell, nullptr, &error, 1);
    }
    QMKToZvlClose();
    check(ClFreeMemorySize() == room);
    return 0;
}

// Trolling-motor follow-the-contour on a generated lake card: the input draws the tiles of a
// 3 x 2 grid (land, a contour of depth 10, an area of 11 to 16, two bits a pixel), then picks at
// a position with a radius, spacing and track capacity from the input, and runs track requests
// of input modes, offsets, knot windows and smoothing levels on the pick and on each other's
// results, reading the tracks and their depths. Everything taken from the heap goes back.

#include <math.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "fixtures/lake_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fuzz_input.h"
#include "lakechart/chartlib.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/cl_utm.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_colors.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/qmk_tiles.h"
#include "lakechart/qmk_torvane.h"
#include "runtime/l_log.h"

namespace {

constexpr size_t kHeapBytes = 32u << 20;
constexpr int kTile = 16;
// The card's single level has cells of 32 units, so 3 columns and 2 rows fill its bounds of 96 by
// 64.
constexpr int kCells = 6;

// Built once, on the first input, and kept for the whole process. The instance, the heap and the
// folder are shared by all later inputs, so each input has to leave the library's globals and
// caches as it found them.
struct Setting {
    tessix_test::TempDir dir;
    std::vector<uint64_t> heap = std::vector<uint64_t>(kHeapBytes / 8);
    std::string folder;
    ClInstanceHandle instance = nullptr;
    Setting() {
        opt_nolog = TRUE;
        if (!ClSetHeap(heap.data(), kHeapBytes)) abort();
        tessix_test::LakeCard card;
        card.depthLayers = 0;
        card.levels = {{1, 400000, 5000000, 400096, 5000064, 32, 32, 3, 2, 1.0}};
        card.symbols = tessix_test::LakeSymbols::Wide;
        card.minsym = 0;
        card.maxsym = 1;
        card.symbolDepths = {{10, 0}, {11, 16}};
        folder = tessix_test::writeLakeCard(dir.path() + "/Tkmark", card);
        std::vector<U8> x;
        // The bounds are stored low byte first: 400000 is 0x00061A80 and becomes 80 1A 06 00.
        for (int v : {400000, 5000000, 400096, 5000064})
            for (int i = 0; i < 4; i++) x.push_back((U8)((U32)v >> (8 * i)));
        if (!tessix_test::writeBytes(folder + "QM1X.bin", x)) abort();
        // All land, so that a tile file exists before the instance is created and renders.
        writeTiles(std::vector<U8>((size_t)kCells * kTile * kTile, 0));
        instance = ClCreateInstance((dir.path() + "/").c_str());
        if (!instance) abort();
        // The instance keeps its work bitmap: the first render takes it.
        render();
    }
    // Draws the card around the middle of its bounds and throws the pixels away; only the effect
    // on the instance matters. The conversion works in place, so afterwards c.y is the latitude
    // and c.x the longitude.
    void render() {
        ClRenderChartParams p{};
        DPOINT c = {400048, 5000032};
        ConvertUTMtoLatLon(&c, UTMZone, (int)s_lUTMZoneHemisphere);
        p.dblLatitude = c.y;
        p.dblLongitude = c.x;
        p.dblScale = 1;
        p.bIsNorthUp = 1;
        std::vector<U8> out(120 * 80);
        ClBitmap bitmap = {120, 80, out.data()};
        ClRenderChart(instance, &p, &bitmap, nullptr, nullptr);
    }
    void writeTiles(const std::vector<U8>& pixels) {
        // Land, the contour symbol 0 and the area symbol 1: blue 254, green and red the symbol + 32768.
        std::vector<std::vector<U8>> colours(256, std::vector<U8>{0, 0, 0});
        colours[0] = {178, 165, 99};
        // Red is the low byte and green the high one: 0x00 and 0x80 give 32768 + 0, and 0x01 and
        // 0x80 below give 32768 + 1.
        colours[1] = {0x00, 0x80, 254};
        colours[2] = {0x01, 0x80, 254};
        std::vector<tessix_test::LakeTileRecord> records;
        for (int c = 0; c < kCells; c++) {
            // Cell c owns 256 consecutive pixels, so cell 2 takes 512 up to but not including 768.
            const std::vector<U8> px(pixels.begin() + (long)c * kTile * kTile,
                                     pixels.begin() + (long)(c + 1) * kTile * kTile);
            records.push_back(
                {c, tessix_test::lakeTilePack(tessix_test::lakeBmp(kTile, kTile, px, colours, 256))});
        }
        if (!tessix_test::writeBytes(folder + "QM1A.bin", tessix_test::lakeTileFile(kTile, records))) abort();
        // The file was replaced under the same name, so whatever was buffered from the previous
        // one has to go, or this input could be run on older tiles.
        ClearReadBuffer(0, -1);
        ClearTorvaneTileBuffer();
    }
};

void check(bool ok) {
    if (!ok) abort();
}

// Also called with a null request, which must still report a count. Starting n at -1 makes a count
// that was never written fail the check.
void readTrack(TorvaneRequest* t, int levelOffset) {
    int n = -1, nd = -1;
    const int* p = GetFTCTrack(t, &n);
    check(n >= 0 && (n == 0 || p) && (!t || n <= t->iMaxTrackPoints));
    // Points are pairs of ints; the limits fit longitude, then latitude, in millionths of a
    // degree.
    for (int i = 0; i < n; i++) check(std::abs(p[2 * i]) <= 180000000 && std::abs(p[2 * i + 1]) <= 90000000);
    // The offset is a global, set only around the depth read and zeroed again so that it can't
    // leak into later requests. It runs from -15 to 15 against depths of 10 to 16, yet no depth
    // may come out negative.
    DepthOffset = levelOffset;
    const int* d = GetFTCTrackDepths(t, &nd);
    if (d) {
        check(nd == n);
        for (int i = 0; i < nd; i++) check(d[i] >= 0);
    }
    DepthOffset = 0;
    IsFTCTrackContinuous(t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    std::vector<U8> pixels((size_t)kCells * kTile * kTile);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // Low bits come first, and 3 wraps to land: 0xE4 gives 0, 1, 2, 0. The whole grid uses 384
        // input bytes.
        const U8 b = take<U8>(data, size);
        for (int k = 0; k < 4; k++) pixels[i + k] = (U8)(((b >> (2 * k)) & 3) % 3);
    }
    s.writeTiles(pixels);
    // Measured after writeTiles has emptied the buffers, the same state in which it is compared at
    // the end.
    const long room = ClFreeMemorySize();

    // Eastings run from 399990 to 400117.5 and northings from 4999990 to 5000092, so picks also
    // land outside the card on every side.
    const double e = 400000 + take<U8>(data, size) * 0.5 - 10, n = 5000000 + take<U8>(data, size) * 0.4 - 10;
    const double radius = take<U8>(data, size) % 41;
    const double spacing = 0.5 + take<U8>(data, size) % 64;
    const int capacity = (int)(take<U8>(data, size) % 200) - 2;
    DPOINT at = {e, n};
    ConvertUTMtoLatLon(&at, UTMZone, (int)s_lUTMZoneHemisphere);
    char text[64];
    int depth = 0, az[2], deeper[2], user[2];
    TorvaneRequest* pick =
        ClQMKPilotInit(at.y, at.x, radius, capacity, 0, spacing, text, &depth, az, deeper, user);
    // The capacity runs from -2 to 197, and one below 1 must be refused.
    check(!pick || capacity >= 1);
    std::vector<TorvaneRequest*> live;
    if (pick) live.push_back(pick);
    // The ranges overshoot on purpose: mode is -2 to 8 where only 1 to 7 may give a track, window
    // -2 to 9 and smoothing -1 to 3.
    for (int step = 0; step < 4 && size > 0 && !live.empty(); step++) {
        const int mode = (int)(take<U8>(data, size) % 11) - 2;
        const double offset = take<int8_t>(data, size) * 0.5;
        const int window = (int)(take<U8>(data, size) % 12) - 2;
        const int smoothing = (int)(take<U8>(data, size) % 5) - 1;
        const int wantDepths = take<U8>(data, size) & 1;
        const int levelOffset = (int)(take<U8>(data, size) % 31) - 15;
        DPOINT near = {400000 + take<U8>(data, size) * 0.5, 5000000 + take<U8>(data, size) * 0.4};
        ConvertUTMtoLatLon(&near, UTMZone, (int)s_lUTMZoneHemisphere);
        // While every request succeeds this is the newest result. After a refusal the list is
        // shorter and the index wraps: at step 1 with only the pick alive it is 0 again.
        TorvaneRequest* from = live[(size_t)step % live.size()];
        TorvaneRequest* t =
            QMKTorvaneRequestTrack(from, mode, near.x, near.y, 0, 0, offset, window, smoothing, wantDepths);
        check(!t || (mode >= 1 && mode <= 7));
        readTrack(t, levelOffset);
        if (t) live.push_back(t);
    }
    if (pick && size > 0 && take<U8>(data, size) & 1) {
        const U8 colours[8] = {0, 0, 255, 0, 0, 255, 0, 0};
        QMKTorvaneEnableSelectionImage(pick, colours, take<U8>(data, size) % 4, 1);
        s.render();
    }
    // Creation order, so a request is cleared before the ones made from it. The selection image
    // must be gone afterwards, because the instance lives on into the next input.
    for (TorvaneRequest* t : live) QMKTorvaneClear(t);
    check(TorvaneCreateSelectionImage == nullptr);
    // Tiles and file data still buffered would count as missing room in the comparison below.
    ClearTorvaneTileBuffer();
    ClearReadBuffer(0, -1);
    check(ClFreeMemorySize() == room);
    return 0;
}

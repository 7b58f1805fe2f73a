// Lake chart labels and chart-info queries. The labelling after rotation of an 800 x 480 output (its
// 933-pixel work square) with 2,000 points (aid symbols and chart texts), 500 lake names, 300
// highway shields and 2,048 contour depth labels in view, at 4 m a pixel (depth labels, symbols, texts,
// shields) and 12 (texts, names, shields); and a chart-info query on a depth layer (depth probe with
// its ring search over a 256-pixel tile, then the aids around). Each against a plain scan of the same
// records in memory, decoded and tested against the view (vs_scan: the scan's time over ours).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/lake_cards.h"
#include "fixtures/test_util.h"
#include "lake_heap.h"
#include "lakechart/chartlib.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/qmk_ctext.h"
#include "lakechart/qmk_labels.h"
#include "lakechart/qmk_objects.h"
#include "lakechart/qmk_render.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/qmk_textenum.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Cx = 411250, Cy = 5011250;  // the middle of cell 36 of level 1 (grid id 2)

std::vector<U8> joined(const std::vector<std::vector<U8>>& records) {
    std::vector<U8> b;
    for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
    return b;
}

// Offsets in 1/10000 of a 2500 m cell for a position metres east (or north) of C.
int off(int metres) {
    return (1250 + metres) * 4;
}

// The card's label files, written once into a folder of their own under /tmp; the payloads are kept
// for the scan.
struct LabelCard {
    std::string root, folder;
    std::vector<U8> points, names, shields, ctext;
    LabelCard() {
        char name[] = "/tmp/lakelabelsXXXXXX";
        if (!mkdtemp(name)) abort();
        root = name;
        tessix_test::LakeCard card;
        card.depthLayers = 2;
        card.symbols = tessix_test::LakeSymbols::Wide;
        card.minsym = 0;
        card.maxsym = 1;
        card.symbolDepths = {{10, 20}, {12, 0}};
        folder = tessix_test::writeLakeCard(root + "/Tkmark", card);
        std::vector<tessix_test::LakeGlyph> glyphs;
        for (int c = 32; c < 127; c++) glyphs.push_back({c, 6, 9, std::vector<U8>(54, (U8)(c % 3 == 0))});
        tessix_test::writeLakeFonts(folder, {14, 16}, glyphs);
        std::vector<std::vector<U8>> recs;
        for (int i = 0; i < 2000; i++) {
            const int x = (i * 37) % 2400 - 1200, y = (i * 53) % 2400 - 1200;
            recs.push_back(tessix_test::lakePointRecord(i, 7, 0, off(x), off(y), i % 2 ? "T" + std::to_string(i) : ""));
        }
        points = joined(recs);
        recs.clear();
        for (int i = 0; i < 500; i++)
            recs.push_back(tessix_test::lakeNameRecord(1000 - i, 2, off((i * 41) % 2400 - 1200), off((i * 67) % 2400 - 1200),
                                                       "Lake " + std::to_string(i)));
        names = joined(recs);
        // Shields on level 2 (grid id 3, 625 m cells): cells 593 to 596 and the row above.
        std::vector<tessix_test::LakeTileRecord> shieldCells;
        for (int c = 0; c < 6; c++) {
            recs.clear();
            for (int i = 0; i < 50; i++)
                recs.push_back(tessix_test::lakePointRecord(0, -(5001 + i % 2), 0, (i * 397) % 10000, (i * 211) % 10000,
                                                            std::to_string(i % 7 + 10 * c)));
            shieldCells.push_back({(c < 3 ? 593 : 622) + c, joined(recs)});
            shields.insert(shields.end(), shieldCells.back().data.begin(), shieldCells.back().data.end());
        }
        recs.clear();
        for (int i = 0; i < 2048; i++) {
            const int x = off((i * 29) % 2400 - 1200), y = 10000 - off((i * 43) % 2400 - 1200);
            recs.push_back(tessix_test::lakeCTextRecord(0, (char)('1' + i % 9), x, y, 14, (i * 17) % 3600));
            recs.push_back(tessix_test::lakeCTextRecord(1, '0', x, y, 14, (i * 17) % 3600));
        }
        ctext = joined(recs);
        std::vector<U8> bounds;
        for (int v : {400000, 5000000, 420000, 5020000})
            for (int k = 0; k < 4; k++) bounds.push_back((U8)((U32)v >> (8 * k)));
        const std::vector<U8> symbol =
            tessix_test::lakeBmp(9, 9, std::vector<U8>(81, 1), {{255, 255, 255}, {200, 10, 10}}, 2);
        if (!tessix_test::writeBytes(folder + "QMpnts.bin", tessix_test::lakeObjectFile(2, {{36, points}})) ||
            !tessix_test::writeBytes(folder + "QMlnames.bin", tessix_test::lakeObjectFile(2, {{36, names}})) ||
            !tessix_test::writeBytes(folder + "QM3S.bin", tessix_test::lakeObjectFile(3, shieldCells)) ||
            !tessix_test::writeBytes(folder + "QMctextA.bin", tessix_test::lakeObjectFile(2, {{36, ctext}})) ||
            !tessix_test::writeBytes(folder + "QMctextX.bin", bounds) ||
            !tessix_test::writeBytes(folder + "QM3X.bin", bounds) || !tessix_test::writeBytes(folder + "QM7.bmp", symbol) ||
            !tessix_test::writeBytes(folder + "sh5001a.bmp", symbol) ||
            !tessix_test::writeBytes(folder + "sh5002a.bmp", symbol) ||
            !tessix_test::writeBytes(folder + "QMobjlst.txt", {'|', '7', ',', 'B', 'u', 'o', 'y', '\r'}))
            abort();
        // A 256-pixel depth tile under C on level 2 (cell 594 has its corner at C): an area with
        // exact depths only near its corners, so that the ring search runs its whole radius.
        std::vector<U8> px(256 * 256, 1);
        for (int k : {0, 255}) px[(size_t)k * 256 + k] = 2;
        std::vector<std::vector<U8>> colours = {{30, 20, 10}};
        for (int id = 0; id < 2; id++) colours.push_back({(U8)((id + 32768) & 0xFF), (U8)((id + 32768) >> 8), 254});
        colours.resize(256, {0, 0, 0});
        if (!tessix_test::writeBytes(
                folder + "QM3A.bin",
                tessix_test::lakeTileFile(256, {{594, tessix_test::lakeTilePack(tessix_test::lakeBmp(256, 256, px, colours, 256))}},
                                          4, 1)))
            abort();
    }
    ~LabelCard() { std::filesystem::remove_all(root); }
};

// The scan: every record decoded and tested against the square; the count found.
long scan(const std::vector<U8>& bytes, int size, int half) {
    long found = 0;
    for (size_t at = 0; at + (size_t)size <= bytes.size(); at += (size_t)size) {
        S16 xo, yo;
        memcpy(&xo, &bytes[at + (size == 12 ? 4 : 8)], 2);
        memcpy(&yo, &bytes[at + (size == 12 ? 6 : 10)], 2);
        const int x = 410000 + ((xo / 10) * 2500) / 1000, y = 5010000 + ((yo / 10) * 2500) / 1000;
        found += x >= Cx - half && x <= Cx + half && y >= Cy - half && y <= Cy + half && (size == 12 || bytes[at + 12] != 1);
    }
    return found;
}

void BM_LakeLabelling800x480(benchmark::State& state) {
    tessix_bench::lakeLibraryHeap();
    static LabelCard card;
    const double m = (double)state.range(0);
    if (QMKToZvlInit(card.folder.c_str()) != 15) abort();
    static ClChartInstance instance{};
    snprintf(instance.szChartPath, sizeof instance.szChartPath, "%s", card.folder.c_str());
    if (TextImagesInit(&instance.textImages, instance.szChartPath, 14) != clError_Success) abort();
    instance.dblBitmapScale = m;
    const int side = 933;
    std::vector<U8> pixels(800 * 480, 0);
    DisplayContourText = 1;
    double oursSeconds = 0, refSeconds = 0;
    long found = 0;
    for (auto _ : state) {
        QMKPostRotationContext context = {};
        context.instance = &instance;
        PaletteClear(&context.output.palette);
        int grey;
        PaletteColorAdd(&context.output.palette, 0x404040, &grey);
        context.output.width = 800;
        context.output.height = 480;
        context.output.pixels = pixels.data();
        context.centreEasting = Cx;
        context.centreNorthing = Cy;
        context.rotation = 30;
        BmInit(&context.symbol);
        const auto t0 = Clock::now();
        if (!QMKPostRotationProcessing(&context, side, side, Cx, Cy, m, 0, 0, 1, 1, 0, 0, 0, 0, nullptr, nullptr))
            abort();
        const auto t1 = Clock::now();
        BmDestroy(&context.symbol);
        const auto t2 = Clock::now();
        const int half = (int)(m * side / 2);
        found += scan(card.points, 76, half) + scan(card.names, 84, half) + scan(card.shields, 76, half) +
                 scan(card.ctext, 12, half);
        benchmark::DoNotOptimize(found);
        const auto t3 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += each;
        refSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(each);
    }
    TextImagesDestroy(&instance.textImages);
    QMKToZvlClose();
    state.counters["ms_per_labelling"] = state.iterations() ? oursSeconds * 1e3 / (double)state.iterations() : 0;
    state.counters["vs_scan"] = oursSeconds > 0 ? refSeconds / oursSeconds : 0;
}
BENCHMARK(BM_LakeLabelling800x480)->ArgName("m_per_px")->Arg(4)->Arg(12)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LakeChartInfoQuery(benchmark::State& state) {
    tessix_bench::lakeLibraryHeap();
    static LabelCard card;
    if (QMKToZvlInit(card.folder.c_str()) != 15) abort();
    double oursSeconds = 0, refSeconds = 0;
    int texts = 0;
    char buffer[1024];
    // The tile as decoded, for the scan.
    std::vector<U8> tile(256 * 256, 1);
    long found = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        QMKTextEnum* e = nullptr;
        if (!QMKBeginEnumObjectsText(Cx + 312, Cy + 312, 62.5, 2.5, &e)) abort();
        texts = 0;
        while (QMKEnumNextObjectText(e, buffer, 1023)) texts++;
        QMKEndEnumObjectsText(e);
        const auto t1 = Clock::now();
        for (int y = 0; y < 25; y++)
            for (int x = 0; x < 25; x++) found += tile[(size_t)(128 + y) * 256 + 128 + x] == 2;
        found += scan(card.points, 76, 63);
        benchmark::DoNotOptimize(found);
        const auto t2 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += each;
        refSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(each);
    }
    QMKToZvlClose();
    state.counters["texts"] = texts;
    state.counters["us_per_query"] = state.iterations() ? oursSeconds * 1e6 / (double)state.iterations() : 0;
    state.counters["vs_scan"] = oursSeconds > 0 ? refSeconds / oursSeconds : 0;
}
BENCHMARK(BM_LakeChartInfoQuery)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

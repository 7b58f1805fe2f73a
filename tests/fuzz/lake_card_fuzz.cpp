// A lake card folder whose files are those of a good card but one: the input's first byte chooses
// the file (set-up, grid definition, parameter text, either symbol depth list, a level's A file),
// the rest is its content. The card is opened as the library opens it, its grid levels and scales
// are walked, its card name read, and the file is read again through the read cache. Whatever was
// taken from the heap goes back when the card is closed.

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

constexpr const char* kFiles[] = {"setup.bin",    "QMgrddef.bin", "ZvlParm.txt",
                                  "QMsymls2.bin", "QMsymlst.bin", "QM2A.bin"};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];
constexpr size_t kHeapBytes = 4u << 20;

struct Setting {
    tessix_test::TempDir dir;
    std::vector<uint64_t> heap = std::vector<uint64_t>(kHeapBytes / 8);
    std::string folder;
    Setting() {
        opt_nolog = TRUE;  // the library logs every refusal
        if (!ClSetHeap(heap.data(), kHeapBytes)) abort();
        folder = dir.path() + "/";
    }
};

void check(bool ok) {
    if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    if (size < 1) return 0;
    tessix_test::LakeCard card;
    card.hasParams = true;
    card.params = "SDF=250 READBUF=65536 IMAGEBUF=1\n";
    card.symbols = tessix_test::LakeSymbols::Wide;
    card.minsym = 10;
    card.maxsym = 13;
    card.symbolDepths = {{5, 0}, {5, 10}, {10, 0}, {10, 20}};
    for (const auto& f : tessix_test::lakeCardFiles(card))
        tessix_test::writeBytes(s.folder + f.first, f.second);
    remove((s.folder + "QMsymlst.bin").c_str());
    const std::string mutated = s.folder + kFiles[data[0] % kFileCount];
    if (!tessix_test::writeBytes(mutated, std::vector<U8>(data + 1, data + size))) abort();

    // Settings as a fresh unit has them, so that every input runs alike.
    READ_BUFFER_SIZE = 1048576;
    MAXBUFFEREDIMAGETILES = 0;
    const long room = ClFreeMemorySize();
    const int zone = QMKToZvlInit(s.folder.c_str());
    if (zone) {
        check(NumGrids >= 1 && NumGrids <= QMK_MAX_GRIDS);
        check(maxsym - minsym + 1 <= QMK_MAX_SYMBOLS);
        check(READ_BUFFER_SIZE >= 0 && READ_BUFFER_SIZE <= (long)kHeapBytes);
        check((long)MAXBUFFEREDIMAGETILES * QMK_IMAGE_TILE_BYTES <= (long)kHeapBytes);
        for (int level = 0; level < NumGrids; level++) {
            const GRIDDEF& g = GridDefs[level];
            check(g.nGridCol == 0 || (g.GridWidth >= 1 && g.GridHeight >= 1 && g.nGridRow >= 1));
            MetersPerPixel = g.dScale;
            SetGridVals(level);
            const CL_POINT points[] = {
                {g.GridMinX, g.GridMinY}, {g.GridMaxX / 2 + g.GridMinX / 2, g.GridMaxY}, {0, 0}, {-5, 7}};
            for (const CL_POINT& p : points) {
                const int cell = GridCellID(&p);
                MNMXCORL r;
                if (cell >= 0 && GetGridBounds(cell, &r)) check(r.xmn <= r.xmx);
                GridCellRow(&p);
            }
            GetClosestScaleIndex(g.dScale);
            AdjustToClosestScale(g.dScale * 0.75);
        }
        SetQMKImageMode(2);
        SetQMKImageMode(1);
    }
    char name[16];
    QMKGetCardName(s.folder.c_str(), name, sizeof name);
    // The file read back through the cache in pieces the input's bytes give.
    FILE* f = db_fopen2(mutated.c_str());
    if (f) {
        std::vector<U8> buffer(300);
        for (size_t i = 1; i + 1 < size && i < 40; i += 2) {
            db_fseek(f, data[i], SEEK_SET);
            db_fread(buffer.data(), 2, data[i + 1] + 1, f);
        }
        db_fclose(f);
    }
    QMKToZvlClose();
    check(ClFreeMemorySize() == room);
    return 0;
}

// Labelling of a mutated lake card. The input is a run of files, each a byte naming it (modulo the
// list below), a 16-bit length and its bytes: the point, name, shield, contour-text, text and symbol
// name files, the contour-text bounds and symbol and shield bitmaps. The labelling after rotation
// runs at scales that switch on every pass, turned and not, and chart-info queries are asked on
// and off the depth layers. Whatever was taken from the heap goes back.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "fixtures/lake_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/chartlib.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_labels.h"
#include "lakechart/qmk_render.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/qmk_textenum.h"
#include "lakechart/qmk_tiles.h"
#include "runtime/l_log.h"

namespace {

constexpr size_t kHeapBytes = 32u << 20;
// The input names a file by its position here, so reordering or inserting entries changes what
// existing inputs mean.
const char* const kFiles[] = {"QMpnts.bin",   "QMcities.bin", "QMlnames.bin", "QM2S.bin",    "QM3S.bin",
                              "QMctextA.bin", "QMtext.bin",   "QMobjlst.txt", "QMctextX.bin", "QM7.bmp",
                              "sh5001a.bmp",  "sh5002b.bmp",  "QM3A.bin",     "QM3X.bin"};
constexpr int kFileCount = sizeof kFiles / sizeof kFiles[0];

struct Setting {
    tessix_test::TempDir dir;
    std::vector<uint64_t> heap = std::vector<uint64_t>(kHeapBytes / 8);
    std::string folder;
    Setting() {
        opt_nolog = TRUE;
        if (!ClSetHeap(heap.data(), kHeapBytes)) abort();
        tessix_test::LakeCard card;
        card.depthLayers = 2;
        folder = tessix_test::writeLakeCard(dir.path() + "/card", card);
        std::vector<tessix_test::LakeGlyph> glyphs;
        // Codes 32 to 126, each 2 by 3 with six equal bytes: odd codes are all ones and even codes
        // all zeros, so A (65) is filled and B (66) is blank.
        for (int c = 32; c < 127; c++) glyphs.push_back({c, 2, 3, std::vector<U8>(6, (U8)(c & 1))});
        tessix_test::writeLakeFonts(folder, {14, 16}, glyphs);
    }
};

void check(bool ok) {
    if (!ok) abort();
}

// Asks for a stop exactly once, on the call that brings the counter to 0: starting from 3, the
// first two calls return 0 and the third returns 1. With the counter at 0 it returns 0.
int stopAfter(ClInstanceHandle, void* left) {
    int& n = *static_cast<int*>(left);
    return n > 0 && --n == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    // Files left by the previous input, or by the card itself, would make the result depend on
    // more than this input. One that the input doesn't name stays absent.
    for (const char* name : kFiles) remove((s.folder + name).c_str());
    size_t at = 0;
    int stopAt = 0;
    // This byte comes before the run of files: 0 means no stop callback, 1 to 15 the call at which
    // it asks to stop.
    if (size > 0) stopAt = data[at++] % 16;
    while (at + 3 <= size) {
        const int file = data[at] % kFileCount;
        size_t length = (size_t)data[at + 1] | (size_t)data[at + 2] << 8;
        at += 3;
        // A length beyond the end is cut to what is left, so 500 with 20 bytes remaining writes
        // 20.
        if (length > size - at) length = size - at;
        check(tessix_test::writeBytes(s.folder + kFiles[file], std::vector<U8>(data + at, data + at + length)));
        at += length;
    }
    READ_BUFFER_SIZE = 1048576;
    // Taken before QMKToZvlInit, so what that call, the instance and the text images use must all
    // be returned by the end.
    const long room = ClFreeMemorySize();
    if (!QMKToZvlInit(s.folder.c_str())) abort();

    ClChartInstance* instance = static_cast<ClChartInstance*>(cl_malloc(sizeof(ClChartInstance)));
    check(instance != nullptr);
    // The memory comes raw from the library's heap, and only a few fields are filled in below; the
    // rest rely on being zero.
    memset(instance, 0, sizeof *instance);
    snprintf(instance->szChartPath, sizeof instance->szChartPath, "%s", s.folder.c_str());
    // Size 14 is one of the two passed to writeLakeFonts.
    TextImagesInit(&instance->textImages, instance->szChartPath, 14);
    std::vector<U8> pixels(300 * 200, 0);
    // A global that outlives this input; it is put back after the loop.
    const int contour = DisplayContourText;
    DisplayContourText = 1;
    // Six passes, three scales by two rotations, all drawing over the same pixels without clearing
    // them.
    for (double m : {2.0, 12.0, 60.0}) {
        for (int rotation : {0, 131}) {
            instance->dblBitmapScale = m;
            QMKPostRotationContext context = {};
            context.instance = instance;
            PaletteClear(&context.output.palette);
            int grey;
            PaletteColorAdd(&context.output.palette, 0x404040, &grey);
            context.output.width = 300;
            context.output.height = 200;
            context.output.pixels = pixels.data();
            context.centreEasting = 411250;
            context.centreNorthing = 5011250;
            context.rotation = rotation;
            BmInit(&context.symbol);
            // stopAfter uses the counter up, so each pass needs a fresh one.
            int left = stopAt;
            QMKPostRotationProcessing(&context, 360, 360, 411250, 5011250, m, 0, 0, 1, 1, 0, 0, 1, 5,
                                      stopAt ? stopAfter : nullptr, &left);
            BmDestroy(&context.symbol);
        }
    }
    DisplayContourText = contour;
    TextImagesDestroy(&instance->textImages);
    cl_free(instance);

    for (double scale : {2.0, 0.0, 12.0}) {
        QMKTextEnum* e = nullptr;
        check(QMKBeginEnumObjectsText(411250, 5011250, 120, scale, &e) == 1);
        char text[40];
        // The buffer holds 40 bytes and the call is told 39, so a terminator must be found within
        // the 40. The cap of 200 bounds the time a damaged file can take.
        for (int n = 0; n < 200 && QMKEnumNextObjectText(e, text, 39); n++) check(memchr(text, 0, 40) != nullptr);
        QMKEndEnumObjectsText(e);
    }
    QMKToZvlClose();
    // Only meaningful after QMKToZvlClose, since the room was measured before the matching init.
    check(ClFreeMemorySize() == room);
    return 0;
}

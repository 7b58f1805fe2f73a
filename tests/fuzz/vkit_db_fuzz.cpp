// Vector chart databases, mutated, walked as tools/vkit_dump walks them: map directory, port pages,
// languages and texts, every map's zoom and view, its layers, features, attributes, vectors and
// relations. The input is the chart file itself; the block cache reads it from memory (its read
// function serves the input's bytes, the slot's file only gives the size). The reader may end any
// walk early with a status, or abandon it at a read past the file's end, but never read or write
// outside a buffer, loop, or stop the unit.

#include "vkit_dump/vkit_walk.h"
#include "vkit_fuzz_unit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Unit& u = unit("FUZZ.ZV1");
    const S32 slot = s32OpenInput(u, data, size);
    static const U32 kTexts[] = {9, 9001, 9002, 10000, 10001, 20199, 65535, 70000};
    VKIT_WALK_OPTIONS o;
    o.iScale = 12 + (int)(size % 6);
    o.pu32Texts = kTexts;
    o.iTexts = (int)(sizeof kTexts / sizeof kTexts[0]);
    o.pcLanguage = size % 3 == 0 ? "DE" : nullptr;
    o.iMaxLayers = 256;
    o.iMaxFeatures = 4096;
    o.iMaxBuffers = 256;
    u.run([&] { VKIT_bWalk(slot, o, nullptr); });
    vCloseInput(slot);
    return 0;
}

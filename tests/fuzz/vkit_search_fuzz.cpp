// Vector chart databases, mutated, searched as `tools/vkit_dump FILE find` searches them: the nearest
// points page by page, the areas holding a position and the lines near it in every map, and the
// point features carrying a unique id. The position, distance limit, id and zoom come from the
// input's size and first bytes. The searches may end early with a status, or be abandoned at a read
// past the file's end, but never read or write outside a buffer, loop, or stop the unit.

#include "vkit_dump/vkit_find.h"
#include "vkit_fuzz_unit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Unit& u = unit("FUZZ.ZV1");
    const S32 slot = s32OpenInput(u, data, size);
    VKIT_FIND_OPTIONS o;
    const uint8_t b0 = size > 0 ? data[0] : 0, b1 = size > 1 ? data[1] : 0;
    // Near the generator's charts (60.1 N, 24.9 E) and elsewhere.
    o.s32X = 2771000 + (S32)(b0 % 16) * 4000 - 32000;
    o.s32Y = 8385000 + (S32)(b1 % 16) * 4000 - 32000;
    o.dMaxNM = size % 4 == 0 ? 0 : (double)(size % 40);
    o.u32Uid = size % 5 == 0 ? 2001 + (U32)(size % 3) : 0;
    o.iScale = 10 + (int)(size % 8);
    o.iMaxPages = 64;
    u.run([&] { VKIT_bFind(slot, o, nullptr); });
    vCloseInput(slot);
    return 0;
}

// Photo charts, mutated, walked by every search of the photo index as `tools/vkit_dump FILE photos`
// lists them: the chart information, then the view searches with and without the scale filter and
// the handle searches, each with and without the file test, batch by batch. The input is the photo
// chart itself; its pictures are looked for in an empty card folder. The searches may end early with
// a status, or be abandoned at a read past the file's end, but never read or write outside a buffer,
// loop, or stop the unit.

#include "vkit_dump/vkit_photos.h"
#include "vkit_fuzz_unit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Unit& u = unit("FUZZ.ZV1");
    const S32 slot = s32OpenInput(u, data, size);
    VKIT_PHOTOS_OPTIONS o;
    o.bAll = true;
    o.iMaxBatches = 64;
    // Around the generator's photos (60.1 N, 24.9 E), or the whole world.
    if (size % 2 == 0) {
        o.s32West = 2771000;
        o.s32South = 8384000;
        o.s32East = 2776000 + (S32)(size % 7) * 1000;
        o.s32North = 8389000;
    }
    o.dScale = (double)(1u << (size % 16));
    u.run([&] { VKIT_bPhotos(slot, o, nullptr); });
    vCloseInput(slot);
    return 0;
}

// Ports-and-services databases, mutated, walked as `tools/vkit_dump FILE ports` walks them: the
// directory, languages and graphic modes, every site with its name, position, icon, main port,
// service tree, file names, XF2 entities and other data, the service lists, the pages by name and
// the nearest, name, area and service queries. The input is the file itself (a card database, or a
// chart whose port-pages directory lists databases); the block cache reads it from memory. The port
// database may end any walk early with a status, or abandon it at a read past the file's end, but
// never read or write outside a buffer, loop, or stop the unit.

#include "vkit_dump/vkit_ports.h"
#include "vkit_fuzz_unit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Unit& u = unit("PORTS.ZV1");
    const S32 slot = s32OpenInput(u, data, size);
    // Every query of the dump, around positions and names that the seeds' sites use.
    VKIT_PORTS_OPTIONS o;
    o.iLanguage = size % 2 ? 1 : 3;
    o.bNear = true;
    o.s32NearX = size % 3 == 0 ? -20030000 : 1000000;
    o.s32NearY = 5000000;
    o.pcName = size % 4 == 0 ? "" : "Porto";
    o.bArea = true;
    o.s32West = size % 5 == 0 ? 19000000 : -5000000;
    o.s32East = size % 5 == 0 ? -19000000 : 5000000;
    o.s32South = -10000000;
    o.s32North = 10000000;
    o.iService = (int)(size % 9);
    o.iMaxSites = 512;
    o.iMaxEntries = 16 + (int)(size % 3);
    u.run([&] { VKIT_bWalkPorts(slot, o, nullptr); });
    vCloseInput(slot);
    return 0;
}

// Harmonic tide and current stations: the loaders over service data of any size (0 to 2500 bytes)
// and any type word, a secondary's reference as well, then one prediction request on what loaded.
// Input: type word (2 bytes), reference type word (2), flags (1: bit 0 current, bit 1 secondary),
// reference length (2), then the reference's bytes and the station's. The loaders may refuse a
// station, but never read or write outside a buffer, loop, or hand the engines a station outside
// their domain.

#include <vector>

#include "fixtures/vkit_ports.h"
#include "vectorkit/tc_interface.h"
#include "vectorkit/tc_station.h"
#include "vkit_fuzz_unit.h"

using namespace tessix_test::vkit;

namespace {

Bytes database(U16 word, U16 refWord, bool current, bool secondary, const Bytes& station, const Bytes& reference) {
    PortSpec s;
    PortSite site;
    site.name = "Station";
    site.qualifierCode = current ? kCurrentCode : kTideCode;
    site.services = {{1, dataRecordOffset(1)}};
    s.sites = {site};
    s.items = {{1, 1, 0}};
    s.languages = {{1, "English", {"Station"}}};
    s.modes = {{1, 4, {{1, {1, 2, 3, 4}}}}};
    s.itemToTable = {{(U16)(current ? 14 : 13), 1}};
    PortDataRecord a, b;
    a.recordWord = word;
    a.data = station;
    if (secondary) {
        a.blockWord = current ? 14 : 13;
        a.blockValue = dataRecordOffset(2);
    }
    b.recordWord = refWord;
    b.data = reference;
    s.dataTables = {{(U16)(current ? 14 : 13), {a, b}}};
    return buildPorts(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 7 || size > 7 + 2 * 2500) return 0;
    const U16 word = (U16)(data[0] | data[1] << 8), refWord = (U16)(data[2] | data[3] << 8);
    const bool current = data[4] & 1, secondary = data[4] & 2;
    size_t refLength = (size_t)(data[5] | data[6] << 8);
    if (refLength > size - 7) refLength = size - 7;
    const Bytes reference(data + 7, data + 7 + refLength), station(data + 7 + refLength, data + size);
    if (reference.size() > 2500 || station.size() > 2500) return 0;
    const Bytes db = database(word, refWord, current, secondary, station, reference);

    Unit& u = unit("PORTS.ZV1");
    const S32 slot = s32OpenInput(u, db.data(), db.size());
    static BPTABLE t;
    u.run([&] {
        bp_ResetBPTable(&t);
        bp_SetPortPagesStatus(&t, 3, 0);
        if (bp_ReadBPTableAddr(&t, slot) != BP_SUCCESS) return;
        t.HarmonicInfoTable.LocalTimeOffset = (SINT)(size % 5) * 18000 - 36000;
        SINT item = 0, w = 0, length = 0, refTable = 0;
        UINT32 refOffset = 0;
        if (bp_GetItemId(&t, current ? 14 : 13, &item) != BP_SUCCESS) return;
        if (bp_GetPortServiceDataInfo(&t, item, dataRecordOffset(1), &w, &length, &refTable, &refOffset) !=
            BP_SUCCESS)
            return;
        HARMONIC_MEMORY& m = t.HarmonicInfoTable.MHC;
        const SLONG start = 946684800 + 86400 * (SLONG)(size % 4000);
        if (!current) {
            static NOAA_TIDE_GLOBALS g;
            tc_InitGlobalsStruct(&g, 0, &t);
            if (tc_NOAATideDataLoad(&g, item, dataRecordOffset(1), refOffset, length, &w) != TC_SUCCESS) return;
            if (!harmonic_station_in_domain(&g.Primary)) abort();
            TIDE out[30];
            if (refOffset)
                TC_compute_secondary_tide_array(&g.Secondary, start, 900, 30, out, m.Buffer.Vect.Sint,
                                                m.Buffer.Vect.Fixed);
            else
                TC_next_primary_tides(&g.Primary, start, out, 5, m.Buffer.Vect.Fixed);
            return;
        }
        static NOAA_CURRENT_GLOBALS g;
        tc_InitGlobalsStruct(&g, 1, &t);
        if (tc_NOAACurrentDataLoad(&g, item, dataRecordOffset(1), refTable, refOffset, length, &w) != TC_SUCCESS)
            return;
        CURRENT out[30];
        const bool rotary = (w & TC_KIND_MASK) != 0;
        if (rotary && !rotary_station_in_domain(&g.Rotary)) abort();
        if (!rotary && !current_station_in_domain(&g.AxisA)) abort();
        if (refOffset && rotary)
            TC_compute_secondary_rotary_array(&g.Secondary, start, 900, 30, out, m.Buffer.El.CurrentData,
                                              m.Buffer.El.Enum, m.Buffer.El.Fixed);
        else if (refOffset)
            TC_next_secondary_currents(&g.Secondary, start, out, 6, m.Buffer.Vect.Fixed);
        else if (rotary)
            TC_compute_primary_rotary_array(&g.Rotary, start, 900, 30, out, m.Buffer.El.CurrentData,
                                            m.Buffer.El.Fixed);
        else
            TC_next_primary_currents(&g.AxisA, start, out, 6, m.Buffer.Vect.Fixed);
    });
    vCloseInput(slot);
    return 0;
}

// Harmonic tide and current stations: the loaders over service data of any size (0 to 2500 bytes)
// and any type word, a secondary's reference as well, then one harmonic request on what loaded (one value, a 25-hour series or the day's
// events).
// Input: type word (2 bytes), reference type word (2), flags (1: bit 0 current, bit 1 secondary),
// reference length (2), then the reference's bytes and the station's. The loaders may refuse a
// station, but never read or write outside a buffer, loop, or hand the engines a station outside
// their domain.

#include <vector>

#include "fixtures/vkit_ports.h"
#include "vectorkit/tc_noaa.h"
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
        // One request in 2000 to 2038, of a form the input picks.
        const UT_DATE date = (UT_DATE)(((size % 28) + 1) * 10000 + ((size / 28) % 12 + 1) * 100 + (size / 7) % 38);
        const int form = (int)(size % 3);
        if (!current) {
            static NOAA_TIDE_GLOBALS g;
            static TIDE out[100];
            static DAILY_TIDES day;
            tc_InitGlobalsStruct(&g, 0, &t);
            if (tc_NOAATideDataLoad(&g, item, dataRecordOffset(1), refOffset, length, &w) != TC_SUCCESS) return;
            if (!harmonic_station_in_domain(&g.Primary)) abort();
            const SINT primary = refOffset == 0;
            if (form == 0) tc_NOAATide(&g, primary, date, 120000, out);
            if (form == 1) tc_NOAATides(&g, primary, date, 0, 25, 5, out);
            if (form == 2) tc_NOAADailyTides(&g, primary, date, &day);
            return;
        }
        static NOAA_CURRENT_GLOBALS g;
        static CURRENT out[100];
        static DAILY_CURRENTS day;
        tc_InitGlobalsStruct(&g, 1, &t);
        if (tc_NOAACurrentDataLoad(&g, item, dataRecordOffset(1), refTable, refOffset, length, &w) != TC_SUCCESS)
            return;
        const bool rotary = (w & TC_KIND_MASK) != 0;
        if (rotary && !rotary_station_in_domain(&g.Rotary)) abort();
        if (!rotary && !current_station_in_domain(&g.AxisA)) abort();
        const SINT secondary = refOffset != 0;
        if (form == 0 && !rotary) tc_NOAACurrent(&g, !secondary, date, 120000, out);
        if (form == 0 && rotary && !secondary) tc_NOAAPrimaryRotaryCurrent(&g, nullptr, 1339718400, out);
        if (form == 1 || (form == 0 && rotary && secondary)) tc_NOAACurrents(&g, secondary, w, date, 0, 25, 5, out);
        if (form == 2) tc_NOAADailyCurrents(&g, secondary, w, date, &day);
    });
    vCloseInput(slot);
    return 0;
}

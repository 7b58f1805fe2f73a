// BA stations through the tide service: a tide site and a stream site over a BA standard or
// secondary port and a stream table of any bytes and type words, asked one of the service's six
// requests by code at any date, time, hours and step.
// Input: selector (1: the request), type words of tide records 1 and 2 and of the stream record
// (2 each), date and time bytes (4), hours (1, signed), step (2), variation (1), the length of tide
// record 2 (2), then tide record 2's bytes, and the rest split evenly between tide record 1 and
// the stream record. No request may read or write outside a buffer or loop without end.

#include <vector>

#include "fixtures/vkit_ports.h"
#include "vectorkit/tc_service.h"
#include "vkit_fuzz_unit.h"

using namespace tessix_test::vkit;

namespace {

constexpr size_t kHead = 18;

Bytes database(U16 w1, U16 w2, U16 w3, const Bytes& r1, const Bytes& r2, const Bytes& r3) {
    PortSpec s;
    PortSite tide, stream;
    tide.name = "Tide";
    tide.qualifierCode = kTideCode;
    tide.services = {{1, dataRecordOffset(1)}};
    stream.name = "Stream";
    stream.qualifierCode = kCurrentCode;
    stream.services = {{2, dataRecordOffset(1)}};
    s.sites = {tide, stream};
    s.items = {{1, 1, 0}, {2, 2, 0}};
    s.languages = {{1, "English", {"Tide", "Stream"}}};
    s.modes = {{1, 4, {{1, {1, 2, 3, 4}}}}};
    s.itemToTable = {{13, 1}, {14, 2}};
    Bytes common;
    for (U32 v : {2000u, 51u, 133u})
        for (int k = 0; k < 4; k++) common.push_back((U8)(v >> (8 * k)));
    s.common = {{0, common}};
    PortDataRecord a, b, c;
    a.recordWord = w1, a.data = r1, a.blockWord = 13, a.blockValue = (w1 & 0xF0) == 0x20 ? dataRecordOffset(2) : 0;
    b.recordWord = w2, b.data = r2;
    c.recordWord = w3, c.data = r3, c.blockWord = 13, c.blockValue = dataRecordOffset(2);
    s.dataTables = {{13, {a, b}}, {14, {c}}};
    return buildPorts(s);
}

U16 word(const uint8_t* p) {
    return (U16)(p[0] | p[1] << 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHead || size > kHead + 3 * 1600) return 0;
    const int form = data[0] % 6;
    const U16 w1 = word(data + 1), w2 = word(data + 3), w3 = word(data + 5);
    const UT_DATE date = (UT_DATE)((data[7] % 32) * 10000 + (data[8] % 13) * 100 + data[9] % 40);
    const UT_TIME time = (UT_TIME)((data[10] % 25) * 10000 + (data[10] / 25 % 6) * 1000);
    const SINT hours = (signed char)data[11] % 50;
    const UINT step = word(data + 12) | (data[14] & 1 ? 0x10000u : 0);
    const double variation = (signed char)data[15];
    size_t length2 = word(data + 16);
    if (length2 > size - kHead) length2 = size - kHead;
    const uint8_t* rest = data + kHead + length2;
    const size_t half = (size - kHead - length2) / 2;
    const Bytes r2(data + kHead, rest), r1(rest, rest + half), r3(rest + half, data + size);
    const Bytes db = database(w1, w2, w3, r1, r2, r3);

    Unit& u = unit("PORTS.ZV1");
    const S32 slot = s32OpenInput(u, db.data(), db.size());
    static BPTABLE t;
    u.run([&] {
        bp_ResetBPTable(&t);
        bp_SetPortPagesStatus(&t, 3, 0);
        if (bp_ReadBPTableAddr(&t, slot) != BP_SUCCESS) return;
        t.HarmonicInfoTable.LocalTimeOffset = (SINT)(data[15] % 5) * 18000 - 36000;
        tc_SetMagneticVariation(&t, variation);
        const UT_DATETIME dt = {date, time};
        static TIDE tides[1000];
        static CURRENT currents[1000];
        static DAILY_TIDES dayTides;
        static DAILY_CURRENTS dayCurrents;
        TIDE tide;
        CURRENT current;
        switch (form) {
            case 0: tc_GetTideByPortCode(&t, 1, dt, &tide); break;
            case 1: tc_GetTidesByPortCode(&t, 1, dt, hours, step, tides, 1000); break;
            case 2: tc_DailyTidesByPortCode(&t, 1, date, &dayTides); break;
            case 3: tc_GetCurrentByPortCode(&t, 2, dt, &current); break;
            case 4: tc_GetCurrentsByPortCode(&t, 2, dt, hours, step, currents, 1000); break;
            default: tc_DailyCurrentsByPortCode(&t, 2, date, &dayCurrents); break;
        }
    });
    vCloseInput(slot);
    return 0;
}

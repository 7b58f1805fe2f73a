// The navigation settings: a forced seeding (factory reset) beside writing the keys it seeds one by
// one through the same database call,
// a live-map notice (family A) beside one key write, and the registrations of a GPS detection
// beside posting as many mails.

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "bench_task.h"
#include "nav/t_nav.h"
#include "nav/t_nav_defaults.h"
#include "nav/t_nav_newdata.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "runtime/u_mail.h"

namespace {

U32 s_u32SeededKeys = 0;

// A key as the database holds it, to be written again with its own value and attributes.
struct HeldKey {
    FOURCHARID id;
    DB_DATA_TYPE value;
    DB_ATTRIBUTES attrs;
};
std::vector<HeldKey> s_seeded;

std::map<FOURCHARID, HeldKey> allKeys() {
    std::map<FOURCHARID, HeldKey> keys;
    for (U8 letter = 'A'; letter <= 'Z'; letter++) {
        MULTI_FETCH_CONTROL_STRUCTURE c{};
        c.cMatch = letter;
        while (H_DATABASE_bFetchNextBeginningWith(&c)) keys[c.id] = HeldKey{c.id, c.data, c.extras};
    }
    return keys;
}

void setUp() {
    if (s_u32SeededKeys) return;
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_NAV_NVRAM_vInit();
    T_NAV_vInitTracksWaypointsRoutes();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    const auto before = allKeys();
    T_NAV_vSetDefaultSettings(FALSE);
    for (const auto& k : allKeys())
        if (!before.count(k.first)) s_seeded.push_back(k.second);
    s_u32SeededKeys = (U32)s_seeded.size();
}

void writeOneKey() {
    static U32 n = 0;
    H_DATABASE_bUpdateEverythingU32(FCC("BNCH"), ++n, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

// The notices a seeding sends the navigation and chart tasks, taken as those tasks take them.
void drain() {
    for (MBOX box : {M_NAV, M_CHART})
        while (MsgHeader* m = L_MBOX_Receive(box)) H_MEMORY_vDumpMail(m);
}

// One seeded key written again as a seeding writes it, its subscribers' notices included.
void writeNextSeededKey() {
    static size_t i = 0;
    const HeldKey& k = s_seeded[i];
    H_DATABASE_bUpdateEverything(k.id, k.value, P_NORMAL, k.attrs.DataType, k.attrs.ppcText,
                                 k.attrs.u32TimeOut);
    if (++i == s_seeded.size()) {
        i = 0;
        drain();
    }
}

void BM_NavForcedSeeding(benchmark::State& state) {
    setUp();
    const double ratio = bench::ratioToReference(state, true, writeNextSeededKey, [] {
        T_NAV_vSetDefaultSettings(TRUE);
        drain();
    });
    // Against writing the same keys in a plain loop (target at most 1.5).
    state.counters["vs_plain_key_writes"] = ratio / s_u32SeededKeys;
    state.counters["keys"] = s_u32SeededKeys;
}
BENCHMARK(BM_NavForcedSeeding)->Unit(benchmark::kMicrosecond);

void BM_NavLiveMapNotice(benchmark::State& state) {
    setUp();
    MESSAGE_NEW_DATA m{};
    m.FourCharId = FCC("SACT");
    m.bValid = TRUE;
    const double ratio = bench::ratioToReference(state, true, writeOneKey, [&] {
        m.dbValue.u32Val = (m.dbValue.u32Val + 1) % 100;
        T_NAV_vHandleNewData(&m);
    });
    state.counters["vs_one_key_write"] = ratio;
    drain();
}
BENCHMARK(BM_NavLiveMapNotice)->Unit(benchmark::kMicrosecond);

// The menu and view tasks' mail, taken as those tasks take it (their handling is not timed).
U32 drainRegistrations() {
    U32 n = 0;
    while (MsgHeader* m = L_MBOX_Receive(M_MENU)) {
        H_MEMORY_vDumpMail(m);
        n++;
    }
    return n;
}

void postOneMail() {
    U_MAIL_bPost(M_MENU, U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_USER_TEST), MSG_PRIORITY_NORMAL);
    drainRegistrations();
}

// A detection after the first: every view, layer, item and data-box key again (target under 20 ms).
void BM_NavGPSDetectedRegistration(benchmark::State& state) {
    setUp();
    for (const char* k : {"TMNU", "TVUE"})
        H_DATABASE_bUpdateEverythingU32(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), M_MENU, P_NORMAL, D_MAILBOX,
                                        nullptr, DB_NO_TIMEOUT);
    U32 mails = 0;
    bench::run(true, [&] {
        T_NAV_vHandleGPSDetected();
        mails = drainRegistrations();
    });
    const double ratio = bench::ratioToReference(state, true, postOneMail, [] {
        T_NAV_vHandleGPSDetected();
        drainRegistrations();
    });
    state.counters["mails"] = mails;
    state.counters["vs_posted_mails"] = mails ? ratio / mails : 0;
}
BENCHMARK(BM_NavGPSDetectedRegistration)->Unit(benchmark::kMicrosecond);

}  // namespace

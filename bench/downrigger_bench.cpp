// A downrigger master's notification of eight data items, from the bytes on the link to the unit's
// settings keys (framing, reading, dispatch, the protocol's caches and the key map), against
// writing the same eight keys directly (counter vs_direct_writes).

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>

#include <chrono>
#include <string>

#include "accessory/u_plendor_control_profile.h"
#include "fixtures/downrigger_master.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"

namespace {

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The bytes as the link hands them to the profile.
void fromMaster(const std::string& bytes) {
    PlendorEventDataParams d = {(const U8*)bytes.data(), (int)bytes.size()};
    PlendorEventParams p;
    p.pDataParams = &d;
    U_PLENDOR_CONTROL_PROFILE_vHandleEvent(PlendorEventData, &p);
}

// An authorised link whose data-item subscription has the id 1001.
bool link() {
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    if (!tessix_test::authoriseProfile(nullptr)) return false;
    // No link task reads mailbox 77 here.
    U_PLENDOR_CONTROL_PROFILE_vRegisterNetworkDatabaseItems(M_BTNC, TRUE, FALSE);
    return U_PLENDOR_CONTROL_PROFILE_bAuthorized();
}

const struct {
    const char* device;
    const char* fcid;
    const char key[5];
} kItems[8] = {{"downrigger1", "RDLC", "OLC1"}, {"downrigger2", "RDLC", "OLC2"}, {"downrigger3", "RDLC", "OLC3"},
               {"downrigger4", "RDLC", "OLC4"}, {"downrigger1", "IVLT", "OVL1"}, {"downrigger2", "IBAT", "OBA2"},
               {"downrigger3", "SD11", "OP13"}, {"downrigger4", "SD1I", "OPI4"}};

void BM_DownriggerNotifiedItems(benchmark::State& state) {
    static const bool ready = link();
    if (!ready) {
        state.SkipWithError("no link");
        return;
    }
    double notified = 0, direct = 0;
    U32 v = 0;
    for (auto _ : state) {
        v++;
        std::string text = R"({"apiver":3,"id":1001,"type":"notify","method":"notifyDbItems","params":{"dbItemArray":[)";
        for (int i = 0; i < 8; i++)
            text += std::string(i ? "," : "") + "{\"deviceId\":\"" + kItems[i].device + "\",\"fcid\":\"" +
                    kItems[i].fcid + "\",\"value\":" + std::to_string(v * 8 + (U32)i) + "}";
        text += "]}}";
        auto t0 = std::chrono::steady_clock::now();
        fromMaster(text);
        notified += seconds(t0);
        U32 got = 0;
        H_DATABASE_bFetchU32(FCC("OPI4"), &got);
        if (got != v * 8 + 7) state.SkipWithError("not written");
        t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 8; i++) H_DATABASE_bUpdateValueU32(FCC(kItems[i].key), v * 8 + 100 + (U32)i, P_NORMAL);
        direct += seconds(t0);
    }
    state.counters["vs_direct_writes"] = notified / direct;
}
BENCHMARK(BM_DownriggerNotifiedItems);

}  // namespace

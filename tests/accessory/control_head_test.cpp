#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "accessory/u_plendor_control_profile.h"
#include "fixtures/downrigger_master.h"
#include "fixtures/json_query.h"
#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "runtime/h_memory.h"
#include "runtime/u_convert.h"

namespace control_head_test {

// The profile leaves Uninitialized once per process.
TESSIX_PROCESS_PER_TEST(ControlHead);
TESSIX_PROCESS_PER_TEST(ControlHeadMap);

using tessix_test::DownriggerMaster;
using tessix_test::jqField;

template <typename F>
std::string printed(F f) {
    fflush(stdout);
    testing::internal::CaptureStdout();
    f();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

U32 u32(const char (&key)[5]) {
    U32 v = 0xDEADBEEF;
    H_DATABASE_bFetchU32(FCC(key), &v);
    return v;
}

float fl(const char (&key)[5]) {
    float v = -1;
    H_DATABASE_bFetchFloat(FCC(key), &v);
    return v;
}

U32 bits(float f) {
    U32 u;
    memcpy(&u, &f, sizeof u);
    return u;
}

// Change notices waiting in a mailbox, taken off it.
std::vector<FOURCHARID> notices(MBOX mbox) {
    std::vector<FOURCHARID> out;
    while (MsgHeader* m = L_MBOX_Receive(mbox)) {
        out.push_back(reinterpret_cast<MESSAGE_NEW_DATA*>(m)->FourCharId);
        H_MEMORY_vFree(m);
    }
    return out;
}

bool has(const std::vector<FOURCHARID>& v, const char (&key)[5]) {
    for (FOURCHARID k : v)
        if (k == FCC(key)) return true;
    return false;
}

class ControlHead : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
    }
    DownriggerMaster master;
    // The unit's texts since the last look, as "type method" of each.
    std::vector<std::string> sentKinds() {
        std::vector<std::string> out;
        for (const std::string& t : master.takeSent()) out.push_back(jqField(t, ".type + \" \" + .method"));
        return out;
    }
};

// Every (state, event) row of the machine, walked from the start, and events no row takes.
TEST_F(ControlHead, TheStateMachineFollowsItsTable) {
    master.forward = false;
    BD_ADDR_t unit = DownriggerMaster::kUnit;
    const BD_ADDR_t found = {0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    ASSERT_EQ(U_PLENDOR_CONTROL_PROFILE_nInit(&unit, "Head", "H", 1, DownriggerMaster::onEvent), 0);
    struct Step {
        PlendorEvent event;
        PlendorControlState after;
        bool logged;
    };
    using S = PlendorControlState;
    const std::vector<Step> walk = {
        {PlendorEventData, PlendorControlStateUninitialized, true},
        {PlendorEventInitUnpaired, PlendorControlStateUnpaired, false},
        {PlendorEventForgotten, PlendorControlStateUnpaired, true},
        {PlendorEventConnectAsClient, PlendorControlStateClient, false},
        {PlendorEventOpMode, PlendorControlStateClient, false},
        {PlendorEventLabelChanged, PlendorControlStateClient, false},
        {PlendorEventData, PlendorControlStateClient, true},
        {PlendorEventDisconnectAsClient, PlendorControlStateUnpaired, false},
        {PlendorEventStartScan, PlendorControlStatePairingScanning, false},
        {PlendorEventScanError, PlendorControlStateUnpaired, false},
        {PlendorEventStartScan, PlendorControlStatePairingScanning, false},
        {PlendorEventScanStopped, PlendorControlStateUnpaired, false},
        {PlendorEventScanFound, PlendorControlStateUnpaired, true},
        {PlendorEventStartScan, PlendorControlStatePairingScanning, false},
        {PlendorEventScanFound, PlendorControlStatePairingFound, false},
        {PlendorEventConnected, PlendorControlStatePairingFound, true},
        {PlendorEventConnectToMaster, PlendorControlStatePairingConnecting, false},
        {PlendorEventConnectionFailed, PlendorControlStateUnpaired, false},
        {PlendorEventStartScan, PlendorControlStatePairingScanning, false},
        {PlendorEventScanFound, PlendorControlStatePairingFound, false},
        {PlendorEventConnectToMaster, PlendorControlStatePairingConnecting, false},
        {PlendorEventConnected, PlendorControlStateConnected, false},
        {PlendorEventOpMode, PlendorControlStateConnected, true},
        {PlendorEventDeviceInfo, PlendorControlStateConnected, true},
        {PlendorEventData, PlendorControlStateConnected, false},
        {PlendorEventAuthorized, PlendorControlStateAuthorized, false},
        {PlendorEventManualUpDown, PlendorControlStateAuthorized, false},
        {PlendorEventCycleMode, PlendorControlStateAuthorized, false},
        {PlendorEventBottomTracking, PlendorControlStateAuthorized, false},
        {PlendorEventOpMode, PlendorControlStateAuthorized, false},
        {PlendorEventDeviceInfo, PlendorControlStateAuthorized, false},
        {PlendorEventLabelChanged, PlendorControlStateAuthorized, false},
        {PlendorEventData, PlendorControlStateAuthorized, false},
        {PlendorEventConnected, PlendorControlStateAuthorized, true},
        {PlendorEventSoftwareUpdate, PlendorControlStateSoftwareUpdate, false},
        {PlendorEventData, PlendorControlStateSoftwareUpdate, false},
        {PlendorEventSoftwareUpdateSuccess, PlendorControlStateSoftwareUpdateSuccess, false},
        {PlendorEventData, PlendorControlStateSoftwareUpdateSuccess, false},
        {PlendorEventSoftwareUpdateFailure, PlendorControlStateSoftwareUpdateSuccess, true},
        {PlendorEventDisconnected, PlendorControlStatePairedDisconnected, false},
        {PlendorEventConnectToMaster, PlendorControlStateConnecting, false},
        {PlendorEventConnectionFailed, PlendorControlStatePairedDisconnected, false},
        {PlendorEventConnectToMaster, PlendorControlStateConnecting, false},
        {PlendorEventConnected, PlendorControlStateConnected, false},
        {PlendorEventDisconnected, PlendorControlStatePairedDisconnected, false},
        {PlendorEventConnectToMaster, PlendorControlStateConnecting, false},
        {PlendorEventConnected, PlendorControlStateConnected, false},
        {PlendorEventAuthorized, PlendorControlStateAuthorized, false},
        {PlendorEventDisconnected, PlendorControlStatePairedDisconnected, false},
        {PlendorEventConnectToMaster, PlendorControlStateConnecting, false},
        {PlendorEventConnected, PlendorControlStateConnected, false},
        {PlendorEventAuthorized, PlendorControlStateAuthorized, false},
        {PlendorEventSoftwareUpdate, PlendorControlStateSoftwareUpdate, false},
        {PlendorEventDisconnected, PlendorControlStatePairedDisconnected, false},
        {PlendorEventConnectToMaster, PlendorControlStateConnecting, false},
        {PlendorEventConnected, PlendorControlStateConnected, false},
        {PlendorEventAuthorized, PlendorControlStateAuthorized, false},
        {PlendorEventSoftwareUpdate, PlendorControlStateSoftwareUpdate, false},
        {PlendorEventSoftwareUpdateFailure, PlendorControlStateSoftwareUpdateFailure, false},
        {PlendorEventData, PlendorControlStateSoftwareUpdateFailure, false},
        {PlendorEventDisconnected, PlendorControlStatePairedDisconnected, false},
        {PlendorEventForgotten, PlendorControlStateUnpaired, false},
        {PlendorEventInitPaired, PlendorControlStateUnpaired, true},
        {PlendorEventStartScan, PlendorControlStatePairingScanning, false},
        {PlendorEventScanFound, PlendorControlStatePairingFound, false},
        {PlendorEventConnectToMaster, PlendorControlStatePairingConnecting, false},
        {PlendorEventConnected, PlendorControlStateConnected, false},
        {PlendorEventDisconnected, PlendorControlStatePairedDisconnected, false},
        {PlendorEventConnectToMaster, PlendorControlStateConnecting, false},
        {PlendorEventForgotten, PlendorControlStateUnpaired, false},
    };
    const std::string empty;
    for (size_t i = 0; i < walk.size(); i++) {
        const Step& s = walk[i];
        const S before = U_PLENDOR_CONTROL_PROFILE_eGetControlState();
        PlendorEventScanFoundParams scan = {found};
        PlendorEventDataParams data = {(const U8*)"x", 1};
        PlendorEventParams p;
        if (s.event == PlendorEventScanFound) p.pScanFoundParams = &scan;
        else p.pDataParams = &data;
        const std::string out = printed([&] { U_PLENDOR_CONTROL_PROFILE_vHandleEvent(s.event, &p); });
        EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_eGetControlState(), s.after) << "step " << i;
        const std::string line = "U_PLENDOR_CONTROL_PROFILE_vBadEventInState: state = " +
                                 std::to_string((int)before) + ", event = " + std::to_string((int)s.event);
        EXPECT_EQ(out.find(line) != std::string::npos, s.logged) << "step " << i << ": " << out;
        // The first connection after pairing stores the address; a reconnection connects slot 1.
        if (before == PlendorControlStatePairingConnecting && s.after == PlendorControlStateConnected) {
            EXPECT_EQ(u32("SBO1"), 0x1122u);
            EXPECT_EQ(u32("SBO2"), 0x33445566u);
            EXPECT_NE(out.find("U_PLENDOR_CONTROL_PROFILE_vUpdateMacAddress"), std::string::npos);
            EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bDeviceConnected(jsonDeviceIdDownrigger1), FALSE);
        }
        if (before == PlendorControlStateConnecting && s.after == PlendorControlStateConnected) {
            const jsonDeviceInfoEntry e = U_BLUETOOTH_JSON_sGetDeviceInfoEntry(1);
            EXPECT_EQ(memcmp(&e.sDeviceInfo.bdAddress, &found, sizeof found), 0);
            EXPECT_EQ(e.sDeviceInfo.bConnected, TRUE);
        }
        if (s.event == PlendorEventForgotten && s.after == PlendorControlStateUnpaired && !s.logged) {
            EXPECT_EQ(u32("SBO1"), 0u);
            EXPECT_EQ(u32("SBO2"), 0u);
            EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_u64GetAdress(), 0u);
        }
    }
    // Requests raise the matching events: in the state that takes them, or the failures.
    const size_t before = master.events().size();
    U_PLENDOR_CONTROL_PROFILE_vScan();
    U_PLENDOR_CONTROL_PROFILE_vConnect();
    U_PLENDOR_CONTROL_PROFILE_vDisconnectNetworkClient();
    U_PLENDOR_CONTROL_PROFILE_vConnectNetworkClient();
    U_PLENDOR_CONTROL_PROFILE_vForgetMaster();
    const std::vector<PlendorEvent> raised = {PlendorEventStartScan, PlendorEventConnectionFailed,
                                              PlendorEventDisconnectAsClientFailed, PlendorEventConnectAsClient};
    EXPECT_EQ(std::vector<PlendorEvent>(master.events().begin() + (long)before, master.events().end()), raised);
}

TEST_F(ControlHead, InitialisationReadsThePairingOnce) {
    H_DATABASE_bUpdateValueU32(FCC("SBO1"), 0x1122, P_NORMAL);
    BD_ADDR_t unit = DownriggerMaster::kUnit;
    // "SBO2" missing: unpaired.
    ASSERT_EQ(U_PLENDOR_CONTROL_PROFILE_nInit(&unit, "Head", "H", 1, nullptr), 0);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_u64GetAdress(), 0u);
    // Still Uninitialized, so it runs again in full.
    H_DATABASE_bUpdateValueU32(FCC("SBO2"), 0x33445566, P_NORMAL);
    master.forward = false;
    ASSERT_EQ(U_PLENDOR_CONTROL_PROFILE_nInit(&unit, "Head", "H", 1,
                                              [](PlendorEvent e, PlendorEventParams* p) {
                                                  EXPECT_EQ(p, nullptr);
                                                  U_PLENDOR_CONTROL_PROFILE_vHandleEvent(e, nullptr);
                                              }),
              0);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_u64GetAdress(), 0x112233445566ull);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_eGetControlState(), PlendorControlStatePairedDisconnected);
    BD_ADDR_t a;
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_nGetBdAddress(&a), 0);
    EXPECT_EQ(a.BD_ADDR5, 0x11);
    EXPECT_EQ(a.BD_ADDR0, 0x66);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_nGetBdAddress(nullptr), -1);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_nInit(&unit, "Head", "H", 1, nullptr), -1);
    // The unit is in slot 10, connected, due to the master; its keys exist, settings subscribed.
    const jsonDeviceInfoEntry own = U_BLUETOOTH_JSON_sGetDeviceInfoEntry(10);
    EXPECT_STREQ(own.sDeviceInfo.cName, "Head");
    EXPECT_EQ(own.sDeviceInfo.bConnected, TRUE);
    EXPECT_EQ(own.u32NotifyMask, 2u);
    EXPECT_EQ(u32("OBL3"), 0u);
    EXPECT_EQ(fl("OLC4"), 0.0f);
    H_DATABASE_bUpdateValueU32(FCC("OPI2"), 5, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("OLC2"), 5, P_NORMAL);
    const auto mail = notices(M_BTNC);
    EXPECT_TRUE(has(mail, "OPI2"));
    EXPECT_FALSE(has(mail, "OLC2"));
}

TEST_F(ControlHead, PairsWithTheMasterAndTakesItsBytes) {
    ASSERT_TRUE(master.pair());
    // The challenge's answer carried the plain value, and the master is in slot 1.
    const std::vector<std::string>& all = master.sent();
    bool answered = false;
    for (const auto& t : all)
        if (jqField(t, ".method") == "authChallenge")
            answered = jqField(t, "[.id,.result,.params.authData,.params.version]|join(\",\")") == "900,ok,424242,7";
    EXPECT_TRUE(answered);
    EXPECT_EQ(U_BLUETOOTH_JSON_eGetDeviceId(&DownriggerMaster::kMaster), jsonDeviceIdDownrigger1);
    // Two messages in one chunk, both executed in order.
    master.send("{\"apiver\":3,\"id\":1,\"type\":\"command\",\"method\":\"autoUp\",\"params\":{\"deviceId\":"
                "\"downrigger1\"}}  {\"apiver\":3,\"id\":2,\"type\":\"command\",\"method\":\"powerOff\",\"params\":"
                "{\"deviceId\":\"downrigger1\"}}");
    EXPECT_EQ(sentKinds(), (std::vector<std::string>{"response autoUp", "response powerOff"}));
    // One split over two chunks runs when its end arrives.
    const std::string split = "{\"apiver\":3,\"id\":3,\"type\":\"command\",\"method\":\"identifyDownrigger\","
                              "\"params\":{\"deviceId\":\"downrigger2\"}}";
    master.send(split.substr(0, 30));
    EXPECT_TRUE(sentKinds().empty());
    master.send(split.substr(30));
    EXPECT_EQ(sentKinds(), std::vector<std::string>{"response identifyDownrigger"});
    // A refused message is NAKed and not acted on: its half-read record runs no handler.
    master.send("{\"apiver\":3,\"id\":4,\"type\":\"command\",\"method\":\"autoUp\",\"params\":{\"deviceId\":7}}");
    EXPECT_EQ(sentKinds(), std::vector<std::string>{"nak autoUp"});
    // A chunk of 4096 bytes empties the buffer: the start of a message before it is lost.
    master.send(split.substr(0, 30));
    master.send(std::string(4096, ' '));
    master.send(split.substr(30));  // only its inner object is left, and that is refused
    EXPECT_EQ(sentKinds(), std::vector<std::string>{"nak unknown"});
    // A chunk that does not fit after the buffered bytes replaces them.
    master.send(split.substr(0, 30));
    master.send(std::string(4095 - split.size(), ' ') + split);
    EXPECT_EQ(sentKinds(), std::vector<std::string>{"response identifyDownrigger"});

    // Device information reaches the table, the events and the networking callback.
    static int s_networked = 0;
    U_PLENDOR_CONTROL_PROFILE_vSetNetworkingCallbacks(nullptr, [](jsonDeviceInfo* d) {
        s_networked = d->eDeviceId;
        return 0;
    });
    const std::string out = printed([&] { master.notifyDevice("downrigger2", "0A:0B:0C:0D:0E:0F", "Two", true); });
    EXPECT_NE(out.find("device info callback"), std::string::npos);
    EXPECT_NE(out.find("0A:0B:0C:0D:0E:0F, 100, 1"), std::string::npos) << out;
    EXPECT_EQ(s_networked, 2);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bDeviceConnected(jsonDeviceIdDownrigger2), TRUE);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bDeviceConnected(jsonDeviceIdDownrigger3), FALSE);
    master.notifyDevice("downrigger1", "00:11:22:33:44:55", "Master", true, 321);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_u32GetControllerVersion(), 321u);
    jsonDeviceInfoArray array;
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_nGetDeviceInfoArray(&array), 3);
    // The master goes: its subscriptions end, the others are marked deleted.
    U_PLENDOR_CONTROL_PROFILE_vHandleEvent(PlendorEventDisconnected, nullptr);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_eGetControlState(), PlendorControlStatePairedDisconnected);
    EXPECT_EQ(U_BLUETOOTH_JSON_sGetDeviceInfoEntry(2).sDeviceInfo.eDeviceId, jsonDeviceIdDeleted);
    EXPECT_EQ(U_BLUETOOTH_JSON_sGetMessageCallback(0).u32MsgId, 0u);
}

TEST_F(ControlHead, CommandsKeepTheirPreconditions) {
    // Before Authorized every command is refused and sends nothing.
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_nAutoUpCommand(jsonDeviceIdDownrigger1), -1);
    ASSERT_TRUE(master.pair());
    using C = std::function<int()>;
    const struct {
        C command;
        int rc;
        const char* sent;  // "type method" or null for nothing
    } cases[] = {
        {[] { return U_PLENDOR_CONTROL_PROFILE_nAutoUpCommand(jsonDeviceIdDownriggerAll); }, 0, "command autoUp"},
        {[] { return U_PLENDOR_CONTROL_PROFILE_nAutoUpCommand(jsonDeviceIdVantrek); }, -1, nullptr},
        {[] { return U_PLENDOR_CONTROL_PROFILE_nSetWaterZeroCommand(jsonDeviceIdDownrigger4); }, 0,
         "command setWaterZero"},
        {[] { return U_PLENDOR_CONTROL_PROFILE_nManualUpCommand(jsonDeviceIdDownrigger2, FALSE); }, -1, nullptr},
        {[] { return U_PLENDOR_CONTROL_PROFILE_nManualUpCommand(jsonDeviceIdDownriggerAll, TRUE); }, -1, nullptr},
        {[] { return U_PLENDOR_CONTROL_PROFILE_nManualUpCommand(jsonDeviceIdDownrigger2, TRUE); }, 0,
         "command manualUp"},
        {[] { return U_PLENDOR_CONTROL_PROFILE_nCycleModeCommand(jsonDeviceIdDownrigger3, FALSE); }, -1, nullptr},
        {[] { return U_PLENDOR_CONTROL_PROFILE_nBottomTrackingCommand(jsonDeviceIdDownrigger3, TRUE); }, 0,
         "command bottomTracking"},
        {[] { return U_PLENDOR_CONTROL_PROFILE_nGoToDepthPresetCommand(jsonDeviceIdDownriggerAll, jsonDepthPreset2); },
         -1, nullptr},
        {[] { return U_PLENDOR_CONTROL_PROFILE_nGoToDepthPresetCommand(jsonDeviceIdDownrigger1, jsonDepthPreset2); },
         0, "command goToDepthPreset"},
        {[] { return U_PLENDOR_CONTROL_PROFILE_nForgetPairingCommand(jsonDeviceIdPhone); }, -1, nullptr},
        {[] { return U_PLENDOR_CONTROL_PROFILE_nForgetPairingCommand(jsonDeviceIdDownrigger1); }, 0,
         "command forgetPairing"},
        {[] { return U_PLENDOR_CONTROL_PROFILE_nForgetPairingCommand(jsonDeviceIdTest); }, -1, nullptr},
        {[] { return U_PLENDOR_CONTROL_PROFILE_nIdentifyDownriggerCommand(jsonDeviceIdDownrigger2); }, 0,
         "command identifyDownrigger"},
    };
    master.takeSent();
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        EXPECT_EQ(cases[i].command(), cases[i].rc) << i;
        const auto kinds = sentKinds();
        if (cases[i].sent) EXPECT_EQ(kinds, std::vector<std::string>{cases[i].sent}) << i;
        else EXPECT_TRUE(kinds.empty()) << i;
    }
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bManualUpHeld(jsonDeviceIdDownrigger2), TRUE);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bManualUpHeld(jsonDeviceIdDownriggerAll), TRUE);
    // A held button repeats once per tick.
    U_PLENDOR_CONTROL_PROFILE_vHandleTimer();
    const std::vector<std::string> sent = master.takeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(jqField(sent[0], "[.method,.params.deviceId,(.params.enable|tostring)]|join(\",\")"),
              "manualUp,downrigger2,true");
    // The response to a press raises the manual event.
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_nManualDownCommand(jsonDeviceIdDownrigger4, TRUE), 0);
    const std::string press = master.takeSent().at(0);
    const size_t before = master.events().size();
    master.send("{\"apiver\":3,\"id\":" + jqField(press, ".id") +
                ",\"type\":\"response\",\"method\":\"manualDown\",\"result\":\"ok\",\"params\":null}");
    ASSERT_EQ(master.events().size(), before + 1);
    EXPECT_EQ(master.events().back(), PlendorEventManualUpDown);
    // Cycle mode reported: enabling again is refused.
    master.notifyItems({{"downrigger3", "RDRM", PlendorOpModeCyclePause}});
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bCycleMode(jsonDeviceIdDownrigger3), TRUE);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_nCycleModeCommand(jsonDeviceIdDownrigger3, TRUE), -1);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_nCycleModeCommand(jsonDeviceIdDownrigger3, FALSE), 0);
    // Releasing all buttons sends the release and clears the flag.
    master.takeSent();
    U_PLENDOR_CONTROL_PROFILE_vStopManualUpDown();
    EXPECT_EQ(sentKinds(), (std::vector<std::string>{"command manualUp", "command manualDown"}));
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bManualUpHeld(jsonDeviceIdDownriggerAll), FALSE);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bManualDownHeld(jsonDeviceIdDownriggerAll), FALSE);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_nManualUpCommand(jsonDeviceIdDownrigger2, FALSE), -1);

    // A software update: the host's callback gets the chunk buffer; More ends it as a failure.
    static std::vector<U32> s_counts;
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_nSoftwareUpdateCommand(7, 900,
                                                               [](U8* buf, U32 size, U32 n, jsonResultCode) {
                                                                   EXPECT_NE(buf, nullptr);
                                                                   EXPECT_EQ(size, 512u);
                                                                   s_counts.push_back(n);
                                                                   return (BOOLEAN)TRUE;
                                                               }),
              0);
    master.pump();
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_eGetControlState(), PlendorControlStateSoftwareUpdate);
    const std::string id = jqField(master.takeSent().at(0), ".id");
    auto answer = [&](const char* result, int n) {
        master.send("{\"apiver\":3,\"id\":" + id + ",\"type\":\"response\",\"method\":\"softwareUpdate\",\"result\":\"" +
                    result + "\",\"params\":{\"numBytes\":" + std::to_string(n) + "}}");
    };
    answer("ok", 512);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_eGetControlState(), PlendorControlStateSoftwareUpdate);
    answer("more", 600);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_eGetControlState(), PlendorControlStateSoftwareUpdateFailure);
    EXPECT_EQ(s_counts, (std::vector<U32>{512, 600}));
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bSoftwareUpdateComplete(), TRUE);
}

TEST_F(ControlHead, AsANetworkClientCommandsGoToTheNetwork) {
    BD_ADDR_t unit = DownriggerMaster::kUnit;
    master.forward = true;
    ASSERT_EQ(U_PLENDOR_CONTROL_PROFILE_nInit(&unit, "Head", "H", 1, nullptr), 0);
    U_PLENDOR_CONTROL_PROFILE_vHandleEvent(PlendorEventInitUnpaired, nullptr);
    U_PLENDOR_CONTROL_PROFILE_vHandleEvent(PlendorEventConnectAsClient, nullptr);
    ASSERT_EQ(U_PLENDOR_CONTROL_PROFILE_bClientMode(), TRUE);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_nAutoUpCommand(jsonDeviceIdDownrigger1), -1);
    static std::vector<std::vector<int>> s_calls;
    U_PLENDOR_CONTROL_PROFILE_vSetNetworkingCallbacks(
        [](jsonMethod m, jsonDeviceId d, jsonDepthPreset p, BOOLEAN f) {
            s_calls.push_back({m, d, p, f});
            return 0;
        },
        nullptr);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_nGoToDepthPresetCommand(jsonDeviceIdDownrigger3, jsonDepthPreset4), 0);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_nManualDownCommand(jsonDeviceIdDownrigger2, TRUE), 0);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_nSoftwareUpdateCommand(1, 2, nullptr), -1);
    EXPECT_EQ(s_calls, (std::vector<std::vector<int>>{{14, 3, 4, 0}, {6, 2, 0, 1}}));
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bManualDownHeld(jsonDeviceIdDownrigger2), TRUE);
    EXPECT_TRUE(master.sent().empty());
}

// ---- the data-item map

class ControlHeadMap : public ControlHead {};

TEST_F(ControlHeadMap, LooksUpKeysLabelsAndDevices) {
    const struct {
        const char* accessory;
        int device;
        const char* unit;
    } keys[] = {
        {"RDLC", 3, "OLC3"}, {"RDLC", 0, "OLC1"}, {"RDLC", 5, "SNUL"}, {"RDLC", -1, "SNUL"},
        {"XXXX", 1, "SNUL"}, {"SUTE", 4, "OUTE"}, {"IDEP", 2, "ODEP"}, {"SD15", 4, "OP54"},
    };
    for (const auto& k : keys)
        EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(
                      MAKE_FOURCHARID(k.accessory[0], k.accessory[1], k.accessory[2], k.accessory[3]),
                      (jsonDeviceId)k.device),
                  MAKE_FOURCHARID(k.unit[0], k.unit[1], k.unit[2], k.unit[3]))
            << k.accessory << " " << k.device;
    // No label reported yet: every label names device 0, which is never connected.
    for (int l = PlendorDeviceLabel_1; l <= PlendorDeviceLabel_4; l++)
        EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_eGetDeviceIdFromLabel((PlendorDeviceLabel)l), jsonDeviceIdDownriggerAll);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_eGetDeviceIdFromLabel(PlendorDeviceLabel_All), jsonDeviceIdDownriggerAll);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_eGetDeviceIdFromLabel((PlendorDeviceLabel)53), jsonDeviceIdUnknown);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bDeviceConnected(jsonDeviceIdDownriggerAll), FALSE);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_fcidGetDownriggerLabel(jsonDeviceIdDownrigger2), FCC("OBL2"));
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_fcidGetDownriggerLabel(jsonDeviceIdDownriggerAll), FCC("SNUL"));
    // The map's rows: 45, types and data types as the table; the iterator's 144 keys.
    int perDownrigger = 0;
    PlendorDatabaseItemMap row;
    for (int i = 0; U_PLENDOR_CONTROL_PROFILE_bGetMapRow(i, &row); i++)
        if (row.ePlendorDbType == PlendorDbTypeClientStatus || row.ePlendorDbType == PlendorDbTypeClientSetting)
            perDownrigger++;
    EXPECT_EQ(perDownrigger, 33);
    EXPECT_FALSE(U_PLENDOR_CONTROL_PROFILE_bGetMapRow(45, &row));
    NetworkDbItemState state = {0, 0};
    std::vector<FOURCHARID> walk;
    for (FOURCHARID k; (k = U_PLENDOR_CONTROL_PROFILE_fcidGetNextNetworkDatabaseItem(&state)) != FCC("SNUL");)
        walk.push_back(k);
    ASSERT_EQ(walk.size(), 144u);
    EXPECT_EQ(walk[0], FCC("ODEP"));
    EXPECT_EQ(walk[8], FCC("OLC1"));
    EXPECT_EQ(walk[11], FCC("OLC4"));
    for (int i = 0; i < 4; i++) EXPECT_EQ(walk[8 + 30 * 4 + i], FCC("OUTE"));  // row 38, four times
    EXPECT_EQ(walk[143], FCC("OBL4"));
    NetworkDbItemState bad = {2, 4};
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_fcidGetNextNetworkDatabaseItem(&bad), FCC("SNUL"));
}

TEST_F(ControlHeadMap, NotifiedItemsWriteTheUnitsKeys) {
    ASSERT_TRUE(master.pair());
    notices(M_BTNC);
    static MBOX s_watch = M_INFO;
    for (const char* k : {"OP13", "OVL2", "OLC2"})
        H_DATABASE_bRegisterForDataWithConditions(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), s_watch, TRUE, FALSE,
                                                  FALSE);
    master.notifyItems({{"downrigger3", "SD11", bits(4.5f)},
                        {"downrigger2", "IVLT", bits(12.5f)},
                        {"downrigger2", "RDLC", bits(7.25f)},
                        {"downriggerAll", "SBL2", 51},
                        {"downrigger1", "SBL3", 48},
                        {"downrigger1", "SBL4", 53},
                        {"phone", "RDLC", bits(9.0f)},
                        {"downrigger1", "XXXX", 1}});
    EXPECT_EQ(fl("OP13"), 4.5f);
    EXPECT_EQ(fl("OVL2"), 12.5f);
    EXPECT_EQ(fl("OLC2"), 7.25f);
    EXPECT_EQ(u32("OBL2"), 51u);
    // A setting is not sent back through mailbox 77; a status notifies every subscriber.
    const auto toLink = notices(M_BTNC);
    EXPECT_FALSE(has(toLink, "OP13"));
    const auto watched = notices(s_watch);
    EXPECT_TRUE(has(watched, "OP13"));
    EXPECT_TRUE(has(watched, "OVL2"));
    // Label 3 is now downrigger 2's; 48 and 53 changed nothing.
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_eGetDeviceIdFromLabel(PlendorDeviceLabel_3), jsonDeviceIdDownrigger2);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_eGetDeviceIdFromLabel(PlendorDeviceLabel_2), jsonDeviceIdDownriggerAll);
    int labelEvents = 0;
    for (PlendorEvent e : master.events()) labelEvents += e == PlendorEventLabelChanged;
    EXPECT_EQ(labelEvents, 1);
    // An operating mode other than the manual one ends a held button.
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_nManualUpCommand(jsonDeviceIdDownrigger1, TRUE), 0);
    master.notifyItems({{"downrigger1", "RDRM", PlendorOpModeManualUp}});
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bManualUpHeld(jsonDeviceIdDownrigger1), TRUE);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bManualUp(jsonDeviceIdDownrigger1), TRUE);
    const std::string out = printed([&] { master.notifyItems({{"downrigger1", "RDRM", PlendorOpModeHome}}); });
    EXPECT_NE(out.find("Downrigger #1: mode = 1"), std::string::npos);
    EXPECT_NE(out.find("Manual Up Stopped"), std::string::npos);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bManualUpHeld(jsonDeviceIdDownrigger1), FALSE);
    EXPECT_EQ(u32("ORM1"), 1u);
}

TEST_F(ControlHeadMap, ChangedSettingsGoToTheMaster) {
    ASSERT_TRUE(master.pair());
    H_DATABASE_bUpdateValueU32(FCC("SSTS"), 2, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SSEN"), 1, P_NORMAL);
    auto sentItem = [&]() {
        const auto sent = master.takeSent();
        std::string out;
        for (const auto& t : sent)
            out += jqField(t, "[.method,.params.deviceId,.params.fcid,(.params.value|tostring)]|join(\",\")") + ";";
        return out;
    };
    master.takeSent();
    U_PLENDOR_CONTROL_PROFILE_vHandleUpdateDbItem(FCC("OBL1"), 50);
    EXPECT_EQ(sentItem(), "setDbItem,downriggerAll,SBL1,50;");
    U_PLENDOR_CONTROL_PROFILE_vHandleUpdateDbItem(FCC("OPI4"), 3);
    EXPECT_EQ(sentItem(), "setDbItem,downrigger4,SD1I,3;");
    U_PLENDOR_CONTROL_PROFILE_vHandleUpdateDbItem(FCC("OLC2"), 3);
    U_PLENDOR_CONTROL_PROFILE_vHandleUpdateDbItem(FCC("ZZZZ"), 3);
    EXPECT_EQ(sentItem(), "");
    // The unit's own sonar feeds the downriggers while "STXS" is 0.
    U_PLENDOR_CONTROL_PROFILE_vHandleUpdateDbItem(FCC("IDEP"), bits(2.0f));
    EXPECT_EQ(sentItem(), "setDbItem,downrigger1,IDEP," + std::to_string(bits(2.0f)) + ";");
    master.notifyItems({{"downrigger1", "STXS", 0}});
    EXPECT_EQ(sentItem(), "setDbItem,downrigger1,RMSD,1;setDbItem,downrigger1,SSEN,1;");
    master.notifyItems({{"downrigger1", "STXS", 1}});
    U_PLENDOR_CONTROL_PROFILE_vHandleUpdateDbItem(FCC("IDEP"), bits(2.0f));
    EXPECT_EQ(sentItem(), "");
}

TEST_F(ControlHeadMap, NetworkedControlHeadsShareSettings) {
    BD_ADDR_t unit = DownriggerMaster::kUnit;
    ASSERT_EQ(U_PLENDOR_CONTROL_PROFILE_nInit(&unit, "Head", "H", 1, nullptr), 0);
    const MBOX peer = M_INFO;
    // A master shares every key; a client the settings, set to 0 first.
    H_DATABASE_bUpdateValueU32(FCC("OPI1"), 9, P_NORMAL);
    U_PLENDOR_CONTROL_PROFILE_vRegisterNetworkDatabaseItems(peer, FALSE, TRUE);
    EXPECT_EQ(u32("OPI1"), 0u);
    H_DATABASE_bUpdateValueU32(FCC("OPI1"), 4, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("OLC1"), 4, P_NORMAL);
    auto mail = notices(peer);
    EXPECT_TRUE(has(mail, "OPI1"));
    EXPECT_FALSE(has(mail, "OLC1"));
    U_PLENDOR_CONTROL_PROFILE_vRegisterNetworkDatabaseItems(peer, FALSE, FALSE);
    H_DATABASE_bUpdateValueU32(FCC("OPI1"), 5, P_NORMAL);
    EXPECT_TRUE(notices(peer).empty());

    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bIsSendableNetworkSetting(TRUE, FCC("OLC2")), TRUE);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bIsSendableNetworkSetting(FALSE, FCC("OLC2")), FALSE);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bIsSendableNetworkSetting(FALSE, FCC("OBL2")), TRUE);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bIsSendableNetworkSetting(TRUE, FCC("ZZZZ")), FALSE);
    // A master applies settings only; a client applies everything with its side effects.
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bHandleUpdateNetworkDbItem(peer, TRUE, FCC("ORM2"), 7), FALSE);
    EXPECT_EQ(u32("ORM2"), 0u);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bHandleUpdateNetworkDbItem(peer, TRUE, FCC("OUS3"), 7), TRUE);
    EXPECT_EQ(u32("OUS3"), 7u);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bHandleUpdateNetworkDbItem(peer, FALSE, FCC("ORM2"), 8), TRUE);
    EXPECT_EQ(u32("ORM2"), 8u);
    U_PLENDOR_CONTROL_PROFILE_vHandleEvent(PlendorEventInitUnpaired, nullptr);
    U_PLENDOR_CONTROL_PROFILE_vHandleEvent(PlendorEventConnectAsClient, nullptr);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bCycleMode(jsonDeviceIdDownrigger2), TRUE);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bHandleUpdateNetworkDbItem(peer, FALSE, FCC("OBL4"), 49), TRUE);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_eGetDeviceIdFromLabel(PlendorDeviceLabel_1), jsonDeviceIdDownrigger4);
    EXPECT_EQ(U_PLENDOR_CONTROL_PROFILE_bHandleUpdateNetworkDbItem(peer, FALSE, FCC("ZZZZ"), 1), FALSE);
}

}  // namespace control_head_test

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "accessory/u_authentication.h"
#include "accessory/u_bluetooth_anchor.h"
#include "accessory/u_bluetooth_vantle.h"
#include "accessory/u_modularmath.h"
#include "fixtures/anchor_loopback.h"
#include "fixtures/test_runtime.h"

using tessix_test::AnchorLoopback;
using tessix_test::anchorPeer;
using tessix_test::kAnchorV1;

namespace vantle_test {

const vantleAddress kPeer = anchorPeer(0x11), kOther = anchorPeer(0x77);

int parse(const std::string& text, vantleMessage* m, const vantleAddress& from = kPeer) {
    vantleAddress src = from;
    return U_BLUETOOTH_VANTLE_nParseVantleMessage(&src, (const U8*)text.c_str(), (int)text.size(), m);
}

std::string compose(const vantleMessage& m) {
    return tessix_test::composeAnchorMessage(m, kAnchorV1);
}

std::string head(const char* type, const char* method, U32 id = 5) {
    return std::string(R"({"apiver":1,"id":)") + std::to_string(id) + R"(,"type":")" + type +
           R"(","method":")" + method + "\"";
}

std::string rsp(const char* method, const char* output, U32 id = 5,
                const char* result = "vantleResultSuccess") {
    return head("vantleMsgRsp", method, id) + R"(,"result":")" + result + R"(","output":)" + output + "}";
}

std::string cmd(const char* method, const char* input, U32 id = 5) {
    return head("vantleMsgCmd", method, id) + R"(,"input":)" + input + "}";
}

std::string notify(const char* method, const char* params, U32 id = 5) {
    return head("vantleMsgNotify", method, id) + R"(,"notify":)" + params + "}";
}

std::string nak(const char* method, U32 id = 5) {
    return head("vantleMsgNak", method, id) + "}";
}

// --- messages

TEST(VantleMessages, FindsOneMessageAtATime) {
    const std::string two = cmd("getVantleMode", "null", 1) + " " + cmd("getVantleState", "null", 2);
    int start = -1, size = -1;
    ASSERT_TRUE(
        U_BLUETOOTH_VANTLE_bCompleteVantleMessage((const U8*)two.data(), (int)two.size(), &start, &size));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(two.substr(0, (size_t)size), cmd("getVantleMode", "null", 1));
    const std::string rest = two.substr((size_t)size);
    ASSERT_TRUE(
        U_BLUETOOTH_VANTLE_bCompleteVantleMessage((const U8*)rest.data(), (int)rest.size(), &start, &size));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(rest.substr((size_t)start, (size_t)size), cmd("getVantleState", "null", 2));
    EXPECT_FALSE(U_BLUETOOTH_VANTLE_bCompleteVantleMessage((const U8*)"x{{}", 4, &start, &size));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(size, 0);
}

TEST(VantleMessages, ReadsOnlyThisVersionsMessages) {
    const struct {
        std::string text;
        int result;
    } cases[] = {
        {R"({"apiver":1,"id":5,"type":"vantleMsgNak"})", -1},
        {nak("getVantleMode"), 0},
        {R"({"apiver":2,"id":5,"type":"vantleMsgNak","method":"getVantleMode"})", -1},
        {R"({"apiver":"1","id":5,"type":"vantleMsgNak","method":"getVantleMode"})", -1},
        {R"({"apiver":1,"id":5,"type":"vantleMsgNak","method":"getVantleMode","extra":1})", -1},
        {R"({"apiver":1,"id":5,"type":"vantleMsgNak","method":"getVantleMode","result":"vantleResultSuccess"})",
         -1},
        {R"({"apiver":1,"id":5,"type":"vantleMsgUnknown","method":"getVantleMode"})", -1},
        {nak("vantleMethodUnknown"), -1},
        {nak("connectToFactoryTest"), -1},
        {cmd("setVantleMode", "null"), 0},
        {cmd("deployVantle", "null"), 0},
        {cmd("setVantleMode", R"({"mode":"vantleModeSoftBottom"})"), 0},
        {cmd("setVantleMode", R"({"mode":"vantleModeCheck"})"), -1},
        {cmd("setVantleMode", R"({"mode":"vantleModeUnknown"})"), -1},
        {cmd("setVantleMode", R"({"mode":1})"), -1},
        {cmd("setVantleMode", "3"), -1},
        {cmd("setVantleMode", "{}"), -1},
        {rsp("getVantleState", R"({"leftState":"vantleStateHome","rightState":"vantleStateNotAvailable"})"),
         0},
        {rsp("getVantleState", R"({"leftState":"vantleStateHome","rightState":"vantleStateDeployingBreak"})"),
         -1},
        {rsp("getVantleState",
             R"({"leftState":"vantleStateHome","rightState":"vantleStateHome","battery":3})"),
         -1},
        {rsp("getVantleState", R"({"leftState":"vantleStateHome"})"), -1},
        {rsp("getVantleMode", R"({"mode":"vantleModeStandard"})", 5, "vantleResultTimeout"), 0},
        {rsp("getVantleMode", R"({"mode":"vantleModeStandard"})", 5, "vantleResultBusy"), -1},
        {notify("notifyVantleState", R"({"leftState":"vantleStateHome","rightState":"vantleStateStop"})"), 0},
        {notify("setVantleMode", R"({"mode":"vantleModeStandard"})"), -1},
        // The expected parameters hold the held bit, which this version can neither read nor write.
        {cmd("deployVantle", R"({"target":"vantleTargetLeft"})"), -1},
        {cmd("deployVantle", R"({"target":"vantleTargetLeft","held":true})"), -1},
        {cmd("startSwUpdate", R"({"numBytes":1.5})"), -1},
        {cmd("forgetDevice", R"({"macAddress":"0A:1B:2C"})"), -1},
        {cmd("forgetDevice", R"({"macAddress":null})"), -1},
        {rsp("getDeviceInfo",
             R"({"designation":"vantleDesignationLeft","macAddress":"00:00:00:00:00:01",)"
             R"("peerType":"vantlePeerTypeQuirra","deviceName":"a","version":1,"connected":true,)"
             R"("battery":3,"serialNumber":"b"})"),
         -1},
        {"[1,2,3,4]", -1},
        {cmd("setVantleMode", "null").substr(1), -1},
    };
    for (const auto& c : cases) {
        vantleMessage m;
        EXPECT_EQ(parse(c.text, &m), c.result) << c.text;
    }
}

TEST(VantleMessages, ReadsHeaderAndValues) {
    vantleMessage m;
    memset(&m, 0x5A, sizeof m);
    ASSERT_EQ(parse(nak("setVantleMode", 77), &m, kOther), 0);
    EXPECT_EQ(memcmp(&m.sVantleAddress, &kOther, sizeof kOther), 0);
    EXPECT_EQ(m.eVantlePeerType, vantlePeerTypeVantle);
    EXPECT_EQ(m.eVantleHeaderMask, (U32)vantleHeaderMaskNak);
    EXPECT_EQ(m.u32ApiVer, 1u);
    EXPECT_EQ(m.u32MsgId, 77u);
    EXPECT_EQ(m.eVantleResult, vantleResultInvalidHeader);
    EXPECT_EQ(m.sVantleParams.eVantleParamMask, 0u);
    EXPECT_EQ(m.sVantleParams.eMode, 0);  // no section: the zeroed record
    // Ids and integers keep their low 32 bits; "data" all 64.
    ASSERT_EQ(parse(head("vantleMsgCmd", "authChallenge", 0) + R"(,"id":4294967297,"input":)"
                                                               R"({"encryptionKey":4294967298,"data":-2}})",
                    &m),
              0);
    EXPECT_EQ(m.u32MsgId, 1u);
    EXPECT_EQ(m.sVantleParams.nKey, 2);
    EXPECT_EQ(m.sVantleParams.u64AuthData, ~1ull);
    // The address comes most significant first; long texts are cut to their fields.
    ASSERT_EQ(parse(rsp("queryPort",
                        R"({"designation":"vantleDesignationRight","macAddress":"0A:1B:2C:3D:4E:5F",)"
                        R"("peerType":"vantlePeerTypeFactoryTest",)"
                        R"("deviceName":"0123456789012345678901234567890123456789","version":7,)"
                        R"("connected":false,"battery":80,"serialNumber":"ABCDEFGHIJKLMNOPQRSTUVWXYZ"})"),
                    &m),
              0);
    const vantleParams& p = m.sVantleParams;
    EXPECT_EQ(p.tBdMacAddress.BD_ADDR0, 0x5F);
    EXPECT_EQ(p.tBdMacAddress.BD_ADDR5, 0x0A);
    EXPECT_STREQ(p.cDeviceName, "01234567890123456789012345678901");
    EXPECT_STREQ(p.cSerialNumber, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(p.ePeerType, vantlePeerTypeFactoryTest);
    EXPECT_EQ(p.eMode, vantleModeUnknown);  // the section's presets
    EXPECT_EQ(p.eTarget, vantleTargetUnknown);
    const std::string text = compose(m);
    EXPECT_NE(text.find(R"("macAddress" : "0A:1B:2C:3D:4E:5F")"), std::string::npos) << text;
    // A short address zeroes the field.
    ASSERT_EQ(parse(cmd("forgetDevice", R"({"macAddress":"0A:1B:2C"})"), &m), -1);
    EXPECT_EQ(m.sVantleParams.tBdMacAddress.BD_ADDR5, 0);
}

// A record of the method and type with the expected parameters and values other than the presets.
vantleMessage sample(vantleMethod method, vantleMsgType type) {
    static const U32 masks[] = {vantleHeaderMaskCmd, vantleHeaderMaskRsp, vantleHeaderMaskNotification,
                                vantleHeaderMaskNak};
    vantleMessage m = AnchorLoopback::nak(kPeer, method, 3000000000u + (U32)method, 1);
    m.eMsgType = type;
    m.eVantleHeaderMask = masks[type];
    m.eVantleResult = type == vantleMsgRsp ? vantleResultTimeout : vantleResultInvalidHeader;
    vantleParams& p = m.sVantleParams;
    p.eAccessoryPower = p.eLeftAccessoryPower = p.eRightAccessoryPower = vantlePowerOn;
    p.eMode = vantleModeRoughWater;
    p.eTarget = vantleTargetRight;
    p.eDesignation = vantleDesignationLeft;
    p.eLeftState = vantleStatePausedRetracting;
    p.eRightState = vantleStateNotAvailable;
    p.eLedType = vantleLedAccent;
    p.eLedIntensity = vantleIntensityMedium;
    p.ePanelIntensity = vantleIntensityLow;
    p.tBdMacAddress = {0x5F, 0x4E, 0x3D, 0x2C, 0x1B, 0x0A};
    p.ePeerType = vantlePeerTypeFactoryTest;
    p.ePairingEvent = vantlePairingEventPairedLowEnergy;
    strcpy(p.cDeviceName, "Bow \"anchor\" \xc3\xa9");
    strcpy(p.cSerialNumber, "SN-1");
    p.bEnable = p.bConnected = TRUE;
    p.nLeftDepth = -4;
    p.nRightDepth = 2147483647;
    p.nVersion = 1234;
    p.nNumBytes = 99;
    p.nBattery = 55;
    p.nPort = 2;
    p.nKey = 9;
    p.u64AuthData = 0xFEDCBA9876543210ull;
    if (type != vantleMsgNak) p.eVantleParamMask = U_BLUETOOTH_ANCHOR_eExpectedParams(method, type);
    return m;
}

TEST(VantleMessages, WritesWhatItReads) {
    for (int method = 0; method < VANTLE_V1_METHODS; method++) {
        for (int type = vantleMsgCmd; type <= vantleMsgNak; type++) {
            const vantleMessage m = sample((vantleMethod)method, (vantleMsgType)type);
            const vantleParamMask mask = m.sVantleParams.eVantleParamMask;
            if (mask == vantleParamMaskNone || (mask & ~VANTLE_V1_PARAMS)) continue;
            const std::string text = compose(m);
            vantleMessage back;
            ASSERT_EQ(parse(text, &back), 0) << text;
            EXPECT_EQ(compose(back), text);
            EXPECT_EQ(back.u32MsgId, m.u32MsgId);
            EXPECT_EQ(back.eVantleResult, m.eVantleResult);
            if (mask == 0 && type != vantleMsgNak) {
                EXPECT_NE(text.find("\" : null"), std::string::npos) << text;
            }
        }
    }
}

TEST(VantleMessages, WritesOnlyThisVersionsNames) {
    vantleMessage m = sample(vantleMethodDeployVantle, vantleMsgCmd);  // target and the held bit
    m.sVantleParams.bHeld = TRUE;
    std::string text = compose(m);
    EXPECT_NE(text.find(R"("target" : "vantleTargetRight")"), std::string::npos) << text;
    EXPECT_EQ(text.find("held"), std::string::npos) << text;
    m = sample(vantleMethodGetVantleState, vantleMsgRsp);
    m.sVantleParams.eLeftState = vantleStateDeployingBreak;
    m.eVantleResult = vantleResultBusy;
    text = compose(m);
    EXPECT_NE(text.find(R"("leftState" : "vantleStateUnknown")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("result" : "vantleResultUnknown")"), std::string::npos) << text;
    // The text and its length are printed; a buffer too small for the text is refused.
    m = sample(vantleMethodSetVantleMode, vantleMsgCmd);
    testing::internal::CaptureStdout();
    U8 buffer[512];
    const int n = U_BLUETOOTH_VANTLE_nComposeVantleMessage(&m, buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Wrote the file size: " + std::to_string(n) + "\n");
    EXPECT_EQ(U_BLUETOOTH_VANTLE_nComposeVantleMessage(&m, buffer, n - 1), -1);
    EXPECT_EQ(buffer[n - 1], '\n');
}

// --- engine

TESSIX_PROCESS_PER_TEST(VantleEngine);

struct Call {
    vantleCallbackType kind;
    U32 id;
    int type, method, result;
    std::vector<long long> v;
    std::string name;
};
std::vector<Call> g_calls;

#define HEAD vantleAddress *, U32 id, vantleMsgType t, vantleMethod m, vantleResultCode r
Call& rec(vantleCallbackType kind, U32 id, vantleMsgType t, vantleMethod m, vantleResultCode r) {
    g_calls.push_back(Call{kind, id, t, m, r, {}, ""});
    return g_calls.back();
}
int onResult(HEAD, void*) {
    rec(vantleCallbackTypeResult, id, t, m, r);
    return 0;
}
int onMode(HEAD, vantleModeType x, void*) {
    rec(vantleCallbackTypeMode, id, t, m, r).v = {x};
    return 0;
}
int onState(HEAD, vantleStateType a, vantleStateType b, void*) {
    rec(vantleCallbackTypeState, id, t, m, r).v = {a, b};
    return 0;
}
int onDevice(HEAD, BD_ADDR_t* addr, vantlePeerType p, char* name, char* serial, int version, int battery,
             BOOLEAN connected, vantleDesignationType d, void*) {
    Call& c = rec(vantleCallbackTypeDeviceInfo, id, t, m, r);
    c.v = {addr ? addr->BD_ADDR0 : -1, p, version, battery, connected, d};
    c.name = std::string(name) + "/" + serial;
    return 0;
}
int onSwUpdate(HEAD, int n, void*) {
    rec(vantleCallbackTypeSwUpdate, id, t, m, r).v = {n};
    return 0;
}
int onAuth(HEAD, U64 x, void*) {
    rec(vantleCallbackTypeAuthentication, id, t, m, r).v = {(long long)x};
    return 0;
}
#undef HEAD

class VantleEngine : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        g_calls.clear();
    }
    void TearDown() override { U_BLUETOOTH_VANTLE_nClearAllCallbacks(nullptr); }
    U32 sentId() const { return link.lastSent().u32MsgId; }
    int answer(vantleMessage m) { return link.reply(kPeer, m); }
    vantleAddress dest = kPeer;
    AnchorLoopback link{kAnchorV1};
};

TEST_F(VantleEngine, NumbersCommandsFrom1001) {
    EXPECT_EQ(U_BLUETOOTH_VANTLE_nSetVantleMode(&dest, vantleModeSoftBottom, onResult, nullptr), 0);
    EXPECT_EQ(U_BLUETOOTH_VANTLE_nDeployVantle(&dest, vantleTargetAll, onResult, nullptr), 0);
    ASSERT_EQ(link.sent.size(), 2u);
    vantleMessage first;
    ASSERT_EQ(parse(link.sent[0], &first), 0) << link.sent[0];
    EXPECT_EQ(first.u32MsgId, 1001u);
    EXPECT_EQ(first.sVantleParams.eMode, vantleModeSoftBottom);
    EXPECT_EQ(sentId(), 1002u);
    EXPECT_NE(link.sent[1].find(R"("target" : "vantleTargetAll")"), std::string::npos) << link.sent[1];
    EXPECT_EQ(link.sent[1].find("held"), std::string::npos);
    // Without a transmit hook nothing goes out.
    U_BLUETOOTH_VANTLE_nSetVantleControlMsgCallback(nullptr, nullptr);
    EXPECT_EQ(U_BLUETOOTH_VANTLE_nCycleVantleLeds(&dest, onResult, nullptr), -1);
    vantleAddress none = {};
    EXPECT_EQ(U_BLUETOOTH_VANTLE_nSendVantleModeNotification(none, vantleModeStandard), -1);
}

TEST_F(VantleEngine, TimeOutKeepsTheEntryForALateAnswer) {
    U_BLUETOOTH_VANTLE_nGetVantleMode(&dest, onMode, nullptr);
    const U32 id = sentId();
    U_BLUETOOTH_VANTLE_nStartSwUpdate(&dest, 4096, onSwUpdate, nullptr);
    U_BLUETOOTH_VANTLE_nGetDeviceInfo(&dest, onDevice, nullptr);
    for (U32 i = 1; i < VANTLE_V1_TIMEOUT_TICKS; i++) U_BLUETOOTH_VANTLE_vTimerTick();
    EXPECT_TRUE(g_calls.empty());
    U_BLUETOOTH_VANTLE_vTimerTick();
    // The mode and device callbacks learn of the time-out with neutral values; the update does not.
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].kind, vantleCallbackTypeMode);
    EXPECT_EQ(g_calls[0].result, vantleResultTimeout);
    EXPECT_EQ(g_calls[0].type, vantleMsgRsp);
    EXPECT_EQ(g_calls[0].v, std::vector<long long>{-1});
    EXPECT_EQ(g_calls[1].v, (std::vector<long long>{-1, -1, 0, 0, FALSE, -1}));
    EXPECT_EQ(g_calls[1].name, "/");
    for (int i = 0; i < 50; i++) U_BLUETOOTH_VANTLE_vTimerTick();
    EXPECT_EQ(g_calls.size(), 2u);
    vantleMessage late = sample(vantleMethodGetVantleMode, vantleMsgRsp);
    late.u32MsgId = id;
    EXPECT_EQ(answer(late), 0);
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[2].v, std::vector<long long>{vantleModeRoughWater});
    EXPECT_EQ(g_calls[2].result, vantleResultTimeout);  // the sample's own result
    EXPECT_EQ(answer(late), -1);                        // answered once
}

TEST_F(VantleEngine, DeviceListingEndsWithTheLastDevice) {
    U_BLUETOOTH_VANTLE_nGetDeviceInfo(&dest, onDevice, nullptr);
    vantleMessage m = sample(vantleMethodGetDeviceInfo, vantleMsgRsp);
    m.u32MsgId = sentId();
    m.eVantleResult = vantleResultSuccess;
    EXPECT_EQ(answer(m), 0);
    EXPECT_EQ(answer(m), 0);
    // Each answer restarts the wait for the next.
    for (U32 i = 1; i < VANTLE_V1_TIMEOUT_TICKS; i++) U_BLUETOOTH_VANTLE_vTimerTick();
    m.eVantleResult = vantleResultNoMoreDevices;
    EXPECT_EQ(answer(m), 0);
    EXPECT_EQ(answer(m), -1);
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[2].v, (std::vector<long long>{0x5F, vantlePeerTypeFactoryTest, 1234, 55, TRUE,
                                                    vantleDesignationLeft}));
    EXPECT_EQ(g_calls[2].name, "Bow \"anchor\" \xc3\xa9/SN-1");
    // A software update ends with its completion.
    U_BLUETOOTH_VANTLE_nStartSwUpdate(&dest, 100, onSwUpdate, nullptr);
    m = sample(vantleMethodStartSwUpdate, vantleMsgRsp);
    m.u32MsgId = sentId();
    m.eVantleResult = vantleResultSuccess;
    EXPECT_EQ(answer(m), 0);
    m.eVantleResult = vantleResultUpdateComplete;
    EXPECT_EQ(answer(m), 0);
    EXPECT_EQ(answer(m), -1);
}

TEST_F(VantleEngine, NotificationsReachTheirSubscription) {
    U_BLUETOOTH_VANTLE_nNotifyVantleState(&dest, TRUE, onState, nullptr);
    const U32 id = sentId();
    vantleMessage n = sample(vantleMethodNotifyVantleState, vantleMsgNotify);
    n.u32MsgId = id;
    EXPECT_EQ(answer(n), 0);
    EXPECT_EQ(answer(n), 0);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].result, vantleResultSuccess);
    EXPECT_EQ(g_calls[1].type, vantleMsgNotify);
    EXPECT_EQ(g_calls[1].v, (std::vector<long long>{vantleStatePausedRetracting, vantleStateNotAvailable}));
    n.u32MsgId = id + 1;
    EXPECT_EQ(answer(n), -1);
    // A notification of a method that has none is reported and refused.
    testing::internal::CaptureStdout();
    EXPECT_EQ(link.receive(kPeer, notify("setVantleMode", "null", id)), std::vector<int>{-1});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "U_BLUETOOTH_VANTLE_nHandleError: msgid = 1001, type = 2, method = 0, header = 0x0000008f, "
              "param mask = 0x00000000\r\n");
    EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(VantleEngine, ThirtyThirdCommandGoesOutWithoutEntry) {
    for (int i = 0; i < VANTLE_V1_CALLBACK_ENTRIES; i++)
        U_BLUETOOTH_VANTLE_nGetVantleMode(&dest, onMode, nullptr);
    EXPECT_EQ(U_BLUETOOTH_VANTLE_nGetVantleMode(&dest, onMode, nullptr), 0);
    EXPECT_EQ(link.sent.size(), 33u);
    vantleMessage m = sample(vantleMethodGetVantleMode, vantleMsgRsp);
    m.u32MsgId = sentId();
    EXPECT_EQ(answer(m), -1);
    m.u32MsgId = 1001;
    EXPECT_EQ(answer(m), 0);
    // The freed entry takes the next command.
    EXPECT_EQ(U_BLUETOOTH_VANTLE_nGetVantleMode(&dest, onMode, nullptr), 0);
    m.u32MsgId = sentId();
    EXPECT_EQ(answer(m), 0);
}

TEST_F(VantleEngine, NakReachesTheCallbackOnce) {
    U_BLUETOOTH_VANTLE_nSetVantleMode(&dest, vantleModeStandard, onResult, nullptr);
    const U32 id = sentId();
    EXPECT_EQ(answer(AnchorLoopback::nak(kPeer, vantleMethodSetVantleMode, id, 1)), 0);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].result, vantleResultInvalidHeader);
    EXPECT_EQ(g_calls[0].type, vantleMsgNak);
    EXPECT_EQ(answer(AnchorLoopback::nak(kPeer, vantleMethodSetVantleMode, id, 1)), 0);  // no entry: dropped
    EXPECT_EQ(g_calls.size(), 1u);
    // Updates and challenges learn nothing from a NAK.
    U_BLUETOOTH_VANTLE_nStartSwUpdate(&dest, 8, onSwUpdate, nullptr);
    EXPECT_EQ(answer(AnchorLoopback::nak(kPeer, vantleMethodStartSwUpdate, sentId(), 1)), 0);
    U_BLUETOOTH_VANTLE_nSendAuthenticationCommand(&dest, 2, 99, onAuth, nullptr);
    EXPECT_EQ(answer(AnchorLoopback::nak(kPeer, vantleMethodAuthChallenge, sentId(), 1)), 0);
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(VantleEngine, AnswersThePeersTwoCommands) {
    BD_ADDR_t own = {9, 8, 7, 6, 5, 4};
    U_BLUETOOTH_VANTLE_nSetDeviceInfo(&own, vantlePeerTypeZorvu, "Unit with a name longer than thirty-two",
                                      "12345", 2320);
    EXPECT_EQ(link.receive(kOther, cmd("getDeviceInfo", "null", 7)), std::vector<int>{0});
    ASSERT_EQ(link.sent.size(), 1u);
    vantleMessage m;
    ASSERT_EQ(parse(link.sent[0], &m), 0) << link.sent[0];
    EXPECT_EQ(m.u32MsgId, 7u);
    EXPECT_EQ(m.u32ApiVer, 1u);
    EXPECT_EQ(m.eVantleResult, vantleResultNoMoreDevices);
    EXPECT_EQ(m.sVantleParams.tBdMacAddress.BD_ADDR0, 9);
    EXPECT_EQ(m.sVantleParams.ePeerType, vantlePeerTypeZorvu);
    EXPECT_EQ(m.sVantleParams.eDesignation, vantleDesignationPeripheral);
    EXPECT_EQ(m.sVantleParams.nVersion, 2320);
    EXPECT_TRUE(m.sVantleParams.bConnected);
    EXPECT_STREQ(m.sVantleParams.cDeviceName, "Unit with a name longer than thi");
    EXPECT_EQ(link.receive(kOther, cmd("getVantleMode", "null", 8)), std::vector<int>{-1});

    // The challenge: refused without keys or for an index outside the table, nothing sent.
    tessix_test::TempDir dir;
    setenv("TESSIX_CWD", dir.path().c_str(), 1);
    const U64 n = 65537ull * 65521ull, phi = 65536ull * 65520ull, e = 11;
    const U64 d = U_MODULARMATH_ullModuloInverse((S64)e, (S64)phi);
    const U64 r = 123456789, c = U_MODULARMATH_ullFastModularExponentiate(r, e, n);
    const std::string challenge = R"({"encryptionKey":4,"data":)" + std::to_string(c) + "}";
    EXPECT_EQ(link.receive(kOther, cmd("authChallenge", challenge.c_str(), 9)), std::vector<int>{-1});
    {
        std::ofstream f(dir.file(U_AUTHENTICATION_KEY_FILE));
        f << "4 " << n << " " << e << " " << d << "\n";
    }
    EXPECT_EQ(link.receive(kOther, cmd("authChallenge", R"({"encryptionKey":10,"data":5})", 10)),
              std::vector<int>{-1});
    EXPECT_EQ(link.receive(kOther, cmd("authChallenge", R"({"encryptionKey":-1,"data":5})", 10)),
              std::vector<int>{-1});
    EXPECT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.receive(kOther, cmd("authChallenge", challenge.c_str(), 11)), std::vector<int>{0});
    ASSERT_EQ(link.sent.size(), 2u);
    ASSERT_EQ(parse(link.sent[1], &m), 0) << link.sent[1];
    EXPECT_EQ(m.u32MsgId, 11u);
    EXPECT_EQ(m.eVantleResult, vantleResultSuccess);
    EXPECT_EQ(m.sVantleParams.eVantleParamMask, (vantleParamMask)vantleParamData);
    EXPECT_EQ(m.sVantleParams.u64AuthData, r);
    unsetenv("TESSIX_CWD");
}

TEST_F(VantleEngine, EntriesBelongToPeerIdAndKind) {
    U_BLUETOOTH_VANTLE_nGetVantleMode(&dest, onMode, nullptr);
    vantleMessage m = sample(vantleMethodGetVantleMode, vantleMsgRsp);
    m.u32MsgId = sentId();
    EXPECT_EQ(link.reply(kOther, m), -1);  // another peer
    m.eVantleMethod = vantleMethodGetVantleState;
    m.sVantleParams.eVantleParamMask =
        U_BLUETOOTH_ANCHOR_eExpectedParams(vantleMethodGetVantleState, vantleMsgRsp);
    EXPECT_EQ(answer(m), -1);  // another kind
    EXPECT_EQ(U_BLUETOOTH_VANTLE_nClearAllCallbacks(&dest), 0);
    for (int i = 0; i < VANTLE_V1_CALLBACK_ENTRIES; i++) {
        const vantleCallbackEntry e = U_BLUETOOTH_VANTLE_sGetCallbackEntry(i);
        EXPECT_EQ(e.sVantleAddress.nChannel, 0);
    }
    // An entry without a callback is found and answers nothing.
    U_BLUETOOTH_VANTLE_nGetVantleMode(&dest, nullptr, nullptr);
    m = sample(vantleMethodGetVantleMode, vantleMsgRsp);
    m.u32MsgId = sentId();
    EXPECT_EQ(answer(m), 0);
    EXPECT_TRUE(g_calls.empty());
    vantleMessage odd = m;
    odd.eVantleMethod = vantleMethodConnectToFactoryTest;
    EXPECT_EQ(U_BLUETOOTH_VANTLE_nExecuteVantleMessage(&odd), -1);
}

}  // namespace vantle_test

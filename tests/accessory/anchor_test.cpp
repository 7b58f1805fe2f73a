#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "accessory/json_canon.h"
#include "accessory/u_authentication.h"
#include "accessory/u_bluetooth_anchor.h"
#include "accessory/u_modularmath.h"
#include "fixtures/anchor_loopback.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"

using tessix_test::AnchorLoopback;
using tessix_test::anchorPeer;

namespace {

// One call of a user's callback, its values in order.
struct Call {
    vantleCallbackType kind;
    vantleAddress addr;
    U32 id;
    int type, method, result;
    std::vector<long long> v;
    std::string name, serial;
    std::vector<U8> data;
};
std::vector<Call> g_calls;

Call& record(vantleCallbackType kind, vantleAddress* a, U32 id, vantleMsgType t, vantleMethod m, vantleResultCode r) {
    g_calls.push_back(Call{kind, *a, id, t, m, r, {}, "", "", {}});
    return g_calls.back();
}

#define HEAD vantleAddress *a, U32 id, vantleMsgType t, vantleMethod m, vantleResultCode r
#define REC(kind) record(kind, a, id, t, m, r)
int onResult(HEAD, void*) {
    REC(vantleCallbackTypeResult);
    return 0;
}
int onMode(HEAD, vantleModeType x, void*) {
    REC(vantleCallbackTypeMode).v = {x};
    return 0;
}
int onState(HEAD, vantleStateType l, vantleStateType rr, void*) {
    REC(vantleCallbackTypeState).v = {l, rr};
    return 0;
}
int onDepth(HEAD, int l, int rr, void*) {
    REC(vantleCallbackTypeDepth).v = {l, rr};
    return 0;
}
int onLeds(HEAD, vantleLedType l, vantleIntensityType i, vantleIntensityType p, void*) {
    REC(vantleCallbackTypeLeds).v = {l, i, p};
    return 0;
}
int onPower(HEAD, vantlePowerType l, vantlePowerType rr, void*) {
    REC(vantleCallbackTypeAccessoryPower).v = {l, rr};
    return 0;
}
int onDevice(HEAD, BD_ADDR_t* addr, vantlePeerType p, char* name, char* serial, int version, int battery,
             BOOLEAN connected, vantleDesignationType d, void*) {
    Call& c = REC(vantleCallbackTypeDeviceInfo);
    c.v = {addr ? addr->BD_ADDR0 : -1, p, version, battery, connected, d};
    c.name = name;
    c.serial = serial;
    return 0;
}
int onSwUpdate(HEAD, int n, void*) {
    REC(vantleCallbackTypeSwUpdate).v = {n};
    return 0;
}
int onAuth(HEAD, U64 answer, void*) {
    REC(vantleCallbackTypeAuthentication).v = {(long long)answer};
    return 0;
}
int onSpeed(HEAD, vantleSpeedType s, void*) {
    REC(vantleCallbackTypeSpeed).v = {s};
    return 0;
}
int onInt(HEAD, int x, void*) {
    REC(vantleCallbackTypeMediumSpeed).v = {x};
    return 0;
}
int onLog(HEAD, BD_ADDR_t* addr, U8* data, int size, void*) {
    Call& c = REC(vantleCallbackTypeReadLog);
    c.v = {addr ? addr->BD_ADDR0 : -1, size};
    if (data) c.data.assign(data, data + size);
    return 0;
}
int onFcid(HEAD, FOURCHARID fcid, U32 value, void*) {
    REC(vantleCallbackTypeFcid).v = {(long long)fcid, (long long)value};
    return 0;
}
#undef REC
#undef HEAD

int slotsOf(const vantleAddress& peer) {
    int n = 0;
    for (int i = 0; i < VANTLE_CALLBACK_SLOTS; i++) {
        const vantleCallbackEntry e = U_BLUETOOTH_ANCHOR_sGetCallbackSlot(i);
        n += memcmp(&e.sVantleAddress, &peer, sizeof peer) == 0;
    }
    return n;
}

const vantleAddress kPeer = anchorPeer(0x11), kOther = anchorPeer(0x77), kOtherChannel = anchorPeer(0x11, 2);

class Anchor : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        g_calls.clear();
        clear();
    }
    void TearDown() override { clear(); }
    static void clear() {
        for (vantleAddress a : {kPeer, kOther, kOtherChannel}) U_BLUETOOTH_ANCHOR_nClearAllCallbacks(&a);
    }
    vantleAddress dest = kPeer;
    AnchorLoopback link;
    U32 sentId() const { return link.lastSent().u32MsgId; }
};

// --- framing and reading

TEST_F(Anchor, FindsCompleteFrames) {
    const struct {
        const char* bytes;
        bool complete;
        int start, size;
    } cases[] = {
        {"", false, 0, 0},
        {"ab{", false, 2, 0},
        {"ab{}", true, 2, 2},
        {"no brace", false, 0, 0},
        {"{\"a\":\"}\"}", true, 0, 7},
        {"{\"a\":\"{\"}", false, 0, 0},
        {"x{{}}{}", true, 1, 4},
    };
    for (const auto& c : cases) {
        int start = -1, size = -1;
        EXPECT_EQ(U_BLUETOOTH_ANCHOR_bCompleteVantleMessage((const U8*)c.bytes, (int)strlen(c.bytes), &start, &size),
                  c.complete)
            << c.bytes;
        EXPECT_EQ(start, c.start) << c.bytes;
        EXPECT_EQ(size, c.size) << c.bytes;
    }
}

int parse(const std::string& text, vantleMessage* m, const vantleAddress& from = kPeer) {
    vantleAddress src = from;
    U_BLUETOOTH_ANCHOR_vInitVantleMessage(m);
    const int r = U_BLUETOOTH_ANCHOR_nParseVantleMessage(&src, (const U8*)text.c_str(), (int)text.size(), m);
    return r;
}

TEST_F(Anchor, ReaderRefusesWhatIsNotAMessage) {
    const std::string rsp = R"("apiver":2,"id":5,"type":"vantleMsgRsp","method":"getVantleMode",)"
                            R"("result":"vantleResultSuccess",)";
    const struct {
        std::string text;
        int result;
    } cases[] = {
        {"{" + rsp + R"("output":{"mode":"vantleModeCheck"}})", 0},
        {"{" + rsp + R"("output":null})", 0},
        {R"({"apiver":2,"id":5,"type":"vantleMsgNak"})", -1},
        {"{" + rsp + R"("output":null,"input":null})", -1},
        {R"({"apiver":2,"id":5,"type":"vantleMsgNak","method":"getVantleMode","result":"vantleResultSuccess"})", -1},
        {R"({"apiver":3,"id":5,"type":"vantleMsgNak","method":"getVantleMode"})", -1},
        {R"({"apiver":"2","id":5,"type":"vantleMsgNak","method":"getVantleMode"})", -1},
        {R"({"apiver":1,"id":5,"type":"vantleMsgNak","method":"getVantleMode"})", 0},
        {R"({"apiver":2,"id":5,"type":"vantleMsgNak","method":"vantleMethodUnknown"})", -1},
        {R"({"apiver":2,"id":5,"type":"vantleMsgUnknown","method":"getVantleMode"})", -1},
        {R"({"apiver":2,"id":5,"type":"vantleMsgNak","method":"getvantlemode"})", -1},
        {R"({"apiver":2,"id":5,"type":"vantleMsgNak","method":"getVantleMode","extra":1})", -1},
        {R"({"apiver":2,"id":-1,"type":"vantleMsgNak","method":"getVantleMode"})", -1},
        {R"({"apiver":2,"id":4294967295,"type":"vantleMsgNak","method":"getVantleMode"})", 0},
        {"{" + rsp + R"("output":{"mode":"vantleModeUnknown"}})", -1},
        {"{" + rsp + R"("output":{"mode":"vantleModeCheck","speed":"vantleSpeedLow"}})", -1},
        {"{" + rsp + R"("output":{"mode":"vantleModeCheck","colour":1}})", -1},
        {"{" + rsp + R"("output":{}})", -1},
        {"{" + rsp + R"("output":3})", -1},
        {R"({"apiver":2,"id":5,"type":"vantleMsgCmd","method":"getDatabaseItem","input":{"fcid":"TMM"}})", -1},
        {R"({"apiver":2,"id":5,"type":"vantleMsgCmd","method":"getDatabaseItem","input":{"fcid":"TMMCX"}})", -1},
        {R"({"apiver":2,"id":5,"type":"vantleMsgCmd","method":"setVantleMode","input":{"mode":1}})", -1},
        {R"({"apiver":2,"id":5,"type":"vantleMsgCmd","method":"startSwUpdate","input":{"numBytes":2147483648}})", -1},
        {R"({"apiver":2,"id":5,"type":"vantleMsgCmd","method":"startSwUpdate","input":{"numBytes":1.5}})", -1},
        {R"({"apiver":2,"id":5,"type":"vantleMsgCmd","method":"forgetDevice","input":{"macAddress":"12:34"}})", -1},
        {R"({"apiver":2,"id":5,"type":"vantleMsgCmd","method":"forgetDevice","input":{"macAddress":"1FF:2:3:4:5:6"}})",
         -1},
        // A notification of a method without notifications: refused with parameters, let through without.
        {R"({"apiver":2,"id":5,"type":"vantleMsgNotify","method":"getVantleMode","notify":{"mode":"vantleModeCheck"}})",
         -1},
        {R"({"apiver":2,"id":5,"type":"vantleMsgNotify","method":"getVantleMode","notify":null})", 0},
        {"[1,2,3,4]", -1},
        {R"({"apiver":2,"id":5,"type":"vantleMsgNak"})", -1},
        {"{" + rsp + R"("output":{"mode":"vantleModeCheck"})", -1},
    };
    for (const auto& c : cases) {
        vantleMessage m;
        EXPECT_EQ(parse(c.text, &m), c.result) << c.text;
        U_BLUETOOTH_ANCHOR_vFreeVantleMessage(&m);
    }
}

TEST_F(Anchor, ReadsValueForms) {
    vantleMessage m;
    ASSERT_EQ(parse(R"({"apiver":2,"id":9,"type":"vantleMsgCmd","method":"forgetDevice",)"
                    R"("input":{"macAddress":"a1-B2 c3:d4.e5:f6 and more"}})",
                    &m),
              0);
    EXPECT_EQ(m.sVantleParams.tBdMacAddress.BD_ADDR5, 0xA1);
    EXPECT_EQ(m.sVantleParams.tBdMacAddress.BD_ADDR0, 0xF6);
    for (const char* own : {"\"00:00:00:00:00:00\"", "null"}) {
        ASSERT_EQ(parse(std::string(R"({"apiver":2,"id":9,"type":"vantleMsgCmd","method":"forgetDevice",)") +
                            R"("input":{"macAddress":)" + own + "}}",
                        &m),
                  0);
        EXPECT_EQ(memcmp(&m.sVantleParams.tBdMacAddress, &kPeer.addr, sizeof kPeer.addr), 0) << own;
    }
    ASSERT_EQ(parse(R"({"apiver":2,"id":9,"type":"vantleMsgCmd","method":"getDatabaseItem","input":{"fcid":"TMMC"}})",
                    &m),
              0);
    EXPECT_EQ(m.sVantleParams.fcid, FCC("TMMC"));
    // Long texts are cut to their fields.
    ASSERT_EQ(parse(R"({"apiver":2,"id":9,"type":"vantleMsgRsp","method":"queryPort","result":"vantleResultSuccess",)"
                    R"("output":{"designation":"vantleDesignationLeft","macAddress":null,"peerType":"vantlePeerTypeVantle",)"
                    R"("deviceName":"0123456789012345678901234567890123456789","version":1,"connected":false,)"
                    R"("battery":3,"serialNumber":"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}})",
                    &m),
              0);
    EXPECT_STREQ(m.sVantleParams.cDeviceName, "01234567890123456789012345678901");
    EXPECT_STREQ(m.sVantleParams.cSerialNumber, "ABCDEFGHIJKLMNOP");
    // Ten pieces of 128 characters: the first eight make the 1024 characters kept.
    std::string pieces;
    for (int i = 0; i < 10; i++) pieces += std::string(i ? "," : "") + "\"" + std::string(128, i < 8 ? 'A' : 'B') + "\"";
    const int before = U_BLUETOOTH_ANCHOR_nOutstandingTransferPackets();
    ASSERT_EQ(parse(R"({"apiver":2,"id":9,"type":"vantleMsgRsp","method":"readLog","result":"vantleResultSuccess",)"
                    R"("output":{"macAddress":null,"transferData":[)" + pieces + "]}}",
                    &m),
              0);
    EXPECT_EQ(m.sVantleParams.nTransferSize, 768);
    EXPECT_EQ(m.sVantleParams.pu8TransferData[767], 0);
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_nOutstandingTransferPackets(), before + 1);
    U_BLUETOOTH_ANCHOR_vFreeVantleMessage(&m);
    // A text refused after its data was decoded still holds the block until the free step.
    EXPECT_EQ(parse(R"({"apiver":2,"id":9,"type":"vantleMsgRsp","method":"readLog","result":"vantleResultSuccess",)"
                    R"("output":{"transferData":["AAEC"],"transferData":["AAECAw=="],"colour":1}})",
                    &m),
              -1);
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_nOutstandingTransferPackets(), before + 1);
    U_BLUETOOTH_ANCHOR_vFreeVantleMessage(&m);
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_nOutstandingTransferPackets(), before);
}

// A record of the method and type carrying every parameter its set holds, with values other than
// the reader's presets.
vantleMessage sample(vantleMethod method, vantleMsgType type, vantleParamMask set) {
    static const U32 masks[] = {vantleHeaderMaskCmd, vantleHeaderMaskRsp, vantleHeaderMaskNotification,
                                vantleHeaderMaskNak};
    vantleMessage m;
    memset(&m, 0, sizeof m);
    m.sVantleAddress = kPeer;
    m.eVantlePeerType = vantlePeerTypeVantle;
    m.u32ApiVer = 2;
    m.u32MsgId = 4000000000u + (U32)method;
    m.eMsgType = type;
    m.eVantleMethod = method;
    m.eVantleResult = type == vantleMsgRsp ? vantleResultBusy : vantleResultInvalidHeader;
    m.eVantleHeaderMask = masks[type];
    vantleParams& p = m.sVantleParams;
    p.eAccessoryPower = p.eLeftAccessoryPower = p.eRightAccessoryPower = vantlePowerUnknown;
    p.eMode = vantleModeUnknown;
    p.eTarget = vantleTargetUnknown;
    p.eDesignation = vantleDesignationUnknown;
    p.eLeftState = p.eRightState = vantleStateUnknown;
    p.eLedType = vantleLedUnknown;
    p.eLedIntensity = p.ePanelIntensity = vantleIntensityUnknown;
    p.eSpeed = vantleSpeedUnknown;
    p.eActiveAnchoring = vantleActiveAnchoringUnknown;
    p.ePeerType = vantlePeerTypeUnknown;
    p.ePairingEvent = vantlePairingEventUnknown;
    if (type == vantleMsgNak) return m;
    p.eVantleParamMask = set;
    const auto has = [&](vantleParamMask bit) { return (set & bit) != 0; };
    if (has(vantleParamEnable)) p.bEnable = TRUE;
    if (has(vantleParamLeftDepth)) p.nLeftDepth = -7;
    if (has(vantleParamRightDepth)) p.nRightDepth = 2147483647;
    if (has(vantleParamAccessoryPower)) p.eAccessoryPower = vantlePowerOn;
    if (has(vantleParamLeftAccessoryPower)) p.eLeftAccessoryPower = vantlePowerOff;
    if (has(vantleParamRightAccessoryPower)) p.eRightAccessoryPower = vantlePowerOn;
    if (has(vantleParamMode)) p.eMode = vantleModeAutoBottom;
    if (has(vantleParamTarget)) p.eTarget = vantleTargetAll;
    if (has(vantleParamDesignation)) p.eDesignation = vantleDesignationRight;
    if (has(vantleParamLeftState)) p.eLeftState = vantleStateDeployingBreak;
    if (has(vantleParamRightState)) p.eRightState = vantleStateHome;
    if (has(vantleParamLedType)) p.eLedType = vantleLedPanel;
    if (has(vantleParamLedIntensity)) p.eLedIntensity = vantleIntensityHigh;
    if (has(vantleParamPanelIntensity)) p.ePanelIntensity = vantleIntensityOff;
    if (has(vantleParamMacAddress)) p.tBdMacAddress = {0x06, 0x05, 0x04, 0x03, 0x02, 0xA1};
    if (has(vantleParamPeerType)) p.ePeerType = vantlePeerTypeQuirra;
    if (has(vantleParamDeviceName)) strcpy(p.cDeviceName, "Bow \"anchor\" \\ \xc3\xa9");
    if (has(vantleParamVersion)) p.nVersion = 12345;
    if (has(vantleParamNumBytes)) p.nNumBytes = 99;
    if (has(vantleParamConnected)) p.bConnected = TRUE;
    if (has(vantleParamBattery)) p.nBattery = 87;
    if (has(vantleParamSerialNumber)) strcpy(p.cSerialNumber, "SN-0001");
    if (has(vantleParamPairingEvent)) p.ePairingEvent = vantlePairingEventTimeout;
    if (has(vantleParamPort)) p.nPort = 3;
    if (has(vantleParamEncryptionKey)) p.nKey = 9;
    if (has(vantleParamData)) p.u64AuthData = 0xFEDCBA9876543210ull;
    if (has(vantleParamSpeed)) p.eSpeed = vantleSpeedMedium;
    if (has(vantleParamMediumSpeed)) p.nMediumSpeed = 50;
    if (has(vantleParamLowSpeed)) p.nLowSpeed = 10;
    if (has(vantleParamHighSpeed)) p.nHighSpeed = 90;
    if (has(vantleParamDeploySensitivity)) p.nDeploySensitivity = 4;
    if (has(vantleParamDeploySensitivityRight)) p.nDeploySensitivityRight = 5;
    if (has(vantleParamStowSensitivity)) p.nStowSensitivity = 6;
    if (has(vantleParamStowSensitivityRight)) p.nStowSensitivityRight = 7;
    if (has(vantleParamActiveAnchoring)) p.eActiveAnchoring = vantleActiveAnchoringDisabled;
    if (has(vantleParamLogCount)) p.nLogCount = 12;
    if (has(vantleParamLogIndex)) p.nLogIndex = 11;
    if (has(vantleParamFcid)) p.fcid = FCC("TMMC");
    if (has(vantleParamValue)) p.nValue = (S32)4000000000u;
    if (has(vantleParamHeld)) p.bHeld = TRUE;
    return m;
}

// Every method and message type: composed, read back to the same record, loaded by python and
// jq, and dispatched to its handler.
TEST_F(Anchor, EveryMessageTypeRoundTrips) {
    static U8 block[200];
    for (int i = 0; i < 200; i++) block[i] = (U8)(i * 7);
    tessix_test::TempDir dir;
    std::ofstream all(dir.file("all.json"));
    int messages = 0;
    for (int method = 0; method < vantleMethodCount; method++) {
        for (int type = 0; type < vantleMsgCount; type++) {
            const vantleParamMask set = U_BLUETOOTH_ANCHOR_eExpectedParams((vantleMethod)method, (vantleMsgType)type);
            if (set == vantleParamMaskNone) continue;
            vantleMessage m = sample((vantleMethod)method, (vantleMsgType)type, set);
            if (set & vantleParamTransferData) {
                m.sVantleParams.pu8TransferData = block;
                m.sVantleParams.nTransferSize = 200;
            }
            const std::string text = tessix_test::composeAnchorMessage(m);
            ASSERT_FALSE(text.empty());
            all << text;
            EXPECT_NE(read(text), "REFUSE") << text;
            vantleMessage back;
            ASSERT_EQ(parse(text, &back), 0) << text;
            EXPECT_EQ(back.eVantleHeaderMask, m.eVantleHeaderMask);
            EXPECT_EQ(back.u32MsgId, m.u32MsgId);
            EXPECT_EQ(back.eVantleResult, m.eVantleResult);
            if (set & vantleParamTransferData) {
                ASSERT_EQ(back.sVantleParams.nTransferSize, 200);
                EXPECT_EQ(memcmp(back.sVantleParams.pu8TransferData, block, 200), 0);
            }
            // Without parameters the record keeps its parameters as initialised.
            vantleParams a = set ? m.sVantleParams : vantleParams{}, b = back.sVantleParams;
            a.pu8TransferData = b.pu8TransferData = nullptr;
            EXPECT_EQ(memcmp(&a, &b, sizeof a), 0) << text;
            // Nothing is pending and the unit serves only two commands; NAKs of methods without a
            // slot end quietly.
            int want = type == vantleMsgNak ? 0 : -1;
            if (type == vantleMsgCmd && method == vantleMethodGetDeviceInfo) want = 0;
            EXPECT_EQ(U_BLUETOOTH_ANCHOR_nExecuteVantleMessage(&back), want) << text;
            U_BLUETOOTH_ANCHOR_vFreeVantleMessage(&back);
            messages++;
        }
    }
    EXPECT_EQ(messages, 62 * 3 + 15);
    all.close();
    const std::string jq = "jq -c . '" + dir.file("all.json") + "' > /dev/null";
    EXPECT_EQ(system(jq.c_str()), 0);
    const std::string py = "python3 -c 'import json,sys; d=json.JSONDecoder(); t=open(sys.argv[1]).read(); i=0\n"
                           "while i < len(t):\n    _, i = d.raw_decode(t, i)\n    i = len(t) - len(t[i:].lstrip())' '" +
                           dir.file("all.json") + "'";
    EXPECT_EQ(system(py.c_str()), 0);
}

TEST_F(Anchor, ComposesLogDataInPieces) {
    static U8 block[200];
    vantleMessage m = sample(vantleMethodReadLog, vantleMsgRsp, vantleParamMacAddress | vantleParamTransferData);
    m.sVantleParams.pu8TransferData = block;
    m.sVantleParams.nTransferSize = 200;
    const std::string text = tessix_test::composeAnchorMessage(m);
    JSON_decoder root = new_JSON_decoder(text.c_str());
    ASSERT_NE(root, nullptr);
    JSON_decoder out = JSON_util_get_child(root, JSON_util_get_child_count(root) - 1);
    JSON_decoder data = JSON_util_get_child(out, 1);
    ASSERT_STREQ(JSON_util_get_key(data), "transferData");
    ASSERT_EQ(JSON_util_get_child_count(data), 3);
    EXPECT_EQ(strlen(JSON_util_get_string(JSON_util_get_child(data, 0))), 128u);
    EXPECT_EQ(strlen(JSON_util_get_string(JSON_util_get_child(data, 1))), 128u);
    EXPECT_EQ(strlen(JSON_util_get_string(JSON_util_get_child(data, 2))), 12u);
    JSON_decoder_done(root);
    // Without data, one empty string; an empty command set is written as null.
    m.sVantleParams.pu8TransferData = nullptr;
    EXPECT_NE(tessix_test::composeAnchorMessage(m).find("\"transferData\" : [\n         \"\"\n      ]"),
              std::string::npos);
    vantleMessage get = sample(vantleMethodGetVantleMode, vantleMsgCmd, 0);
    const std::string getText = tessix_test::composeAnchorMessage(get);
    EXPECT_NE(getText.find("\"input\" : null"), std::string::npos) << getText;
    // Each composition gives only its own text; a buffer too small gives -1, nothing written past it.
    EXPECT_EQ(tessix_test::composeAnchorMessage(get), getText);
    std::vector<U8> small(getText.size() + 8, 0xEE);
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_nComposeVantleMessage(&get, small.data(), (int)getText.size() - 1), -1);
    EXPECT_EQ(small[getText.size() - 1], 0xEE);
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_nComposeVantleMessage(&get, small.data(), (int)getText.size()), (int)getText.size());
}

// --- operations and slots

TEST_F(Anchor, SetModeSendsItsCommandAndGetsItsResult) {
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_nSetVantleMode(&dest, vantleModeAutoBottom, onResult, nullptr), 0);
    ASSERT_EQ(link.sent.size(), 1u);
    const vantleMessage cmd = link.lastSent();
    EXPECT_EQ(read(link.sent[0]).substr(0, 200),
              "{s617069766572:i2,s6964:i" + std::to_string(cmd.u32MsgId) +
                  ",s74797065:s76616e746c654d7367436d64,s6d6574686f64:s73657456616e746c654d6f6465,"
                  "s696e707574:{s6d6f6465:s76616e746c654d6f64654175746f426f74746f6d}}");
    EXPECT_GE(cmd.u32MsgId, VANTLE_FIRST_MSG_ID);
    EXPECT_EQ(link.reply(kPeer, AnchorLoopback::response(kPeer, vantleMethodSetVantleMode, cmd.u32MsgId,
                                                         vantleResultSuccess, 0)),
              0);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].result, vantleResultSuccess);
    EXPECT_EQ(g_calls[0].id, cmd.u32MsgId);
    // The slot went with the first answer.
    EXPECT_EQ(link.reply(kPeer, AnchorLoopback::response(kPeer, vantleMethodSetVantleMode, cmd.u32MsgId,
                                                         vantleResultSuccess, 0)),
              -1);
    U_BLUETOOTH_ANCHOR_nSetVantleMode(&dest, vantleModeCheck, onResult, nullptr);
    EXPECT_EQ(link.lastSent().u32MsgId, cmd.u32MsgId + 1);
    link.txResult = 5;
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_nCycleVantleLeds(&dest, onResult, nullptr), 5);
}

// Every request sends its method with exactly its command set, takes a slot of its callback type
// and hands the response's values to the callback.
TEST_F(Anchor, EveryRequestReachesItsCallback) {
    BD_ADDR_t forget = {1, 2, 3, 4, 5, 6};
    const struct {
        vantleMethod method;
        std::function<int(vantleAddress*)> send;
        std::vector<long long> values;  // what the callback receives from sample()'s response
    } cases[] = {
        {vantleMethodSetVantleMode, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nSetVantleMode(d, vantleModeCheck, onResult, nullptr); }, {}},
        {vantleMethodGetVantleMode, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetVantleMode(d, onMode, nullptr); }, {vantleModeAutoBottom}},
        {vantleMethodNotifyVantleMode, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nNotifyVantleMode(d, TRUE, onMode, nullptr); }, {vantleModeAutoBottom}},
        {vantleMethodDeployVantle, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nDeployVantle(d, vantleTargetLeft, TRUE, onResult, nullptr); }, {}},
        {vantleMethodRetractVantle, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nRetractVantle(d, vantleTargetAll, FALSE, onResult, nullptr); }, {}},
        {vantleMethodPauseVantle, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nPauseVantle(d, vantleTargetRight, onResult, nullptr); }, {}},
        {vantleMethodGetVantleState, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetVantleState(d, onState, nullptr); }, {vantleStateDeployingBreak, vantleStateHome}},
        {vantleMethodNotifyVantleState, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nNotifyVantleState(d, TRUE, onState, nullptr); }, {vantleStateDeployingBreak, vantleStateHome}},
        {vantleMethodGetVantleDepth, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetVantleDepth(d, onDepth, nullptr); }, {-7, 2147483647}},
        {vantleMethodNotifyVantleDepth, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nNotifyVantleDepth(d, TRUE, onDepth, nullptr); }, {-7, 2147483647}},
        {vantleMethodSetVantleLeds, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nSetVantleLeds(d, vantleLedWork, vantleIntensityLow, onResult, nullptr); }, {}},
        {vantleMethodGetVantleLeds, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetVantleLeds(d, onLeds, nullptr); }, {vantleLedPanel, vantleIntensityHigh, vantleIntensityOff}},
        {vantleMethodNotifyVantleLeds, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nNotifyVantleLeds(d, TRUE, onLeds, nullptr); }, {vantleLedPanel, vantleIntensityHigh, vantleIntensityOff}},
        {vantleMethodCycleVantleLeds, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nCycleVantleLeds(d, onResult, nullptr); }, {}},
        {vantleMethodSetAccessoryPower, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nSetAccessoryPower(d, vantleTargetAll, vantlePowerOn, onResult, nullptr); }, {}},
        {vantleMethodGetAccessoryPower, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetAccessoryPower(d, onPower, nullptr); }, {vantlePowerOff, vantlePowerOn}},
        {vantleMethodNotifyAccessoryPower, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nNotifyAccessoryPower(d, TRUE, onPower, nullptr); }, {vantlePowerOff, vantlePowerOn}},
        {vantleMethodPairingEvent, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nPairingEvent(d, vantlePairingEventEnter, onResult, nullptr); }, {}},
        {vantleMethodSetVantleDesignation, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nSetVantleDesignation(d, vantleDesignationLeft, onResult, nullptr); }, {}},
        {vantleMethodReverseVantleDesignation, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nReverseVantleDesignation(d, onResult, nullptr); }, {}},
        {vantleMethodSetManualMode, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nSetManualMode(d, vantleTargetLeft, TRUE, onResult, nullptr); }, {}},
        {vantleMethodForgetDevice, [&](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nForgetDevice(d, &forget, onResult, nullptr); }, {}},
        {vantleMethodGetDeviceInfo, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetDeviceInfo(d, onDevice, nullptr); }, {6, vantlePeerTypeQuirra, 12345, 87, 1, vantleDesignationRight}},
        {vantleMethodStartSwUpdate, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nStartSwUpdate(d, onSwUpdate, 1000, nullptr); }, {99}},
        {vantleMethodQueryPort, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nQueryPort(d, 2, onDevice, nullptr); }, {6, vantlePeerTypeQuirra, 12345, 87, 1, vantleDesignationRight}},
        {vantleMethodDisconnectPort, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nDisconnectPort(d, 2, onDevice, nullptr); }, {6, vantlePeerTypeQuirra, 12345, 87, 1, vantleDesignationRight}},
        {vantleMethodAuthChallenge, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nSendAuthenticationCommand(d, onAuth, 3, 77, nullptr); }, {(long long)0xFEDCBA9876543210ull}},
        {vantleMethodConnectToFactoryTest, [](vantleAddress* d) { return U_BLUETOOTH_nConnectToFactoryTest(d, onResult, nullptr); }, {}},
        {vantleMethodSetAnchorSpeed, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nSetAnchorSpeed(d, vantleSpeedHigh, onResult, nullptr); }, {}},
        {vantleMethodGetAnchorSpeed, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetAnchorSpeed(d, onSpeed, nullptr); }, {vantleSpeedMedium}},
        {vantleMethodNotifyAnchorSpeed, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nNotifyAnchorSpeed(d, TRUE, onSpeed, nullptr); }, {vantleSpeedMedium}},
        {vantleMethodSetMediumSpeed, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nSetMediumSpeed(d, 1, onResult, nullptr); }, {}},
        {vantleMethodGetMediumSpeed, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetMediumSpeed(d, onInt, nullptr); }, {50}},
        {vantleMethodNotifyMediumSpeed, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nNotifyMediumSpeed(d, TRUE, onInt, nullptr); }, {50}},
        {vantleMethodSetLowSpeed, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nSetLowSpeed(d, 1, onResult, nullptr); }, {}},
        {vantleMethodGetLowSpeed, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetLowSpeed(d, onInt, nullptr); }, {10}},
        {vantleMethodNotifyLowSpeed, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nNotifyLowSpeed(d, TRUE, onInt, nullptr); }, {10}},
        {vantleMethodSetHighSpeed, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nSetHighSpeed(d, 1, onResult, nullptr); }, {}},
        {vantleMethodGetHighSpeed, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetHighSpeed(d, onInt, nullptr); }, {90}},
        {vantleMethodNotifyHighSpeed, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nNotifyHighSpeed(d, TRUE, onInt, nullptr); }, {90}},
        {vantleMethodSetDeploySensitivity, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nSetDeploySensitivity(d, 1, onResult, nullptr); }, {}},
        {vantleMethodGetDeploySensitivity, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetDeploySensitivity(d, onInt, nullptr); }, {4}},
        {vantleMethodNotifyDeploySensitivity, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nNotifyDeploySensitivity(d, TRUE, onInt, nullptr); }, {4}},
        {vantleMethodSetDeploySensitivityRight, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nSetDeploySensitivityRight(d, 1, onResult, nullptr); }, {}},
        {vantleMethodGetDeploySensitivityRight, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetDeploySensitivityRight(d, onInt, nullptr); }, {5}},
        {vantleMethodNotifyDeploySensitivityRight, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nNotifyDeploySensitivityRight(d, TRUE, onInt, nullptr); }, {5}},
        {vantleMethodSetStowSensitivity, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nSetStowSensitivity(d, 1, onResult, nullptr); }, {}},
        {vantleMethodGetStowSensitivity, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetStowSensitivity(d, onInt, nullptr); }, {6}},
        {vantleMethodNotifyStowSensitivity, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nNotifyStowSensitivity(d, TRUE, onInt, nullptr); }, {6}},
        {vantleMethodSetStowSensitivityRight, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nSetStowSensitivityRight(d, 1, onResult, nullptr); }, {}},
        {vantleMethodGetStowSensitivityRight, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetStowSensitivityRight(d, onInt, nullptr); }, {7}},
        {vantleMethodNotifyStowSensitivityRight, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nNotifyStowSensitivityRight(d, TRUE, onInt, nullptr); }, {7}},
        {vantleMethodSetActiveAnchoring, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nSetActiveAnchoring(d, vantleActiveAnchoringOn, onResult, nullptr); }, {}},
        {vantleMethodGetActiveAnchoring, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetActiveAnchoring(d, (vantleActiveAnchoringCallback)onSpeed, nullptr); }, {vantleActiveAnchoringDisabled}},
        {vantleMethodNotifyActiveAnchoring, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nNotifyActiveAnchoring(d, TRUE, (vantleActiveAnchoringCallback)onSpeed, nullptr); }, {vantleActiveAnchoringDisabled}},
        {vantleMethodGetLogCount, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetLogCount(d, onInt, nullptr); }, {12}},
        {vantleMethodReadLog, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nReadLog(d, 4, onLog, nullptr); }, {6, 0}},
        {vantleMethodEraseLogs, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nEraseLogs(d, onResult, nullptr); }, {}},
        {vantleMethodSetDatabaseItem, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nSetDatabaseItem(d, FCC("TMMC"), 5, onResult, nullptr); }, {}},
        {vantleMethodGetDatabaseItem, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nGetDatabaseItem(d, FCC("TMMC"), onFcid, nullptr); }, {FCC("TMMC"), 4000000000LL}},
        {vantleMethodNotifyDatabaseItem, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nNotifyDatabaseItem(d, FCC("TMMC"), TRUE, onFcid, nullptr); }, {FCC("TMMC"), 4000000000LL}},
        {vantleMethodResetFactoryDefaults, [](vantleAddress* d) { return U_BLUETOOTH_ANCHOR_nResetFactoryDefaults(d, onResult, nullptr); }, {}},
    };
    ASSERT_EQ(sizeof cases / sizeof cases[0], (size_t)vantleMethodCount);
    for (const auto& c : cases) {
        SCOPED_TRACE(U_BLUETOOTH_ANCHOR_pcComposeVantleMethod(c.method));
        g_calls.clear();
        link.sent.clear();
        ASSERT_EQ(c.send(&dest), 0);
        ASSERT_EQ(link.sent.size(), 1u);
        const vantleMessage cmd = link.lastSent();
        EXPECT_EQ(cmd.eVantleMethod, c.method);
        EXPECT_EQ(cmd.eMsgType, vantleMsgCmd);
        EXPECT_EQ(cmd.sVantleParams.eVantleParamMask, U_BLUETOOTH_ANCHOR_eExpectedParams(c.method, vantleMsgCmd));
        EXPECT_EQ(slotsOf(kPeer), 1);
        vantleMessage rsp = sample(c.method, vantleMsgRsp, U_BLUETOOTH_ANCHOR_eExpectedParams(c.method, vantleMsgRsp));
        rsp.u32MsgId = cmd.u32MsgId;
        rsp.eVantleResult = vantleResultFailure;
        EXPECT_EQ(link.reply(kPeer, rsp), 0);
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(g_calls[0].id, cmd.u32MsgId);
        EXPECT_EQ(g_calls[0].type, vantleMsgRsp);
        EXPECT_EQ(g_calls[0].method, c.method);
        EXPECT_EQ(g_calls[0].result, vantleResultFailure);
        EXPECT_EQ(g_calls[0].v, c.values);
        U_BLUETOOTH_ANCHOR_nClearAllCallbacks(&dest);
    }
    EXPECT_EQ(link.lastSent().sVantleParams.eVantleParamMask, 0u);
}

TEST_F(Anchor, ForgetDeviceWritesTheAddressText) {
    BD_ADDR_t a = {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0xf5};
    U_BLUETOOTH_ANCHOR_nForgetDevice(&dest, &a, onResult, nullptr);
    EXPECT_NE(link.sent.back().find("\"macAddress\" : \"F5:4E:3D:2C:1B:0A\""), std::string::npos) << link.sent.back();
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_nSendVantleModeNotification(kPeer, vantleModeCheck), -1);
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_nNotify(&dest, nullptr, nullptr), -1);
}

TEST_F(Anchor, AnswersFindOnlyTheirOwnSlot) {
    U_BLUETOOTH_ANCHOR_nGetVantleMode(&dest, onMode, nullptr);
    const U32 id = sentId();
    // A Result response under the id of a pending Mode request finds no slot.
    EXPECT_EQ(link.reply(kPeer, AnchorLoopback::response(kPeer, vantleMethodSetVantleMode, id, vantleResultSuccess, 0)),
              -1);
    // Nor does the right answer from another peer, or on another channel.
    vantleMessage rsp = sample(vantleMethodGetVantleMode, vantleMsgRsp, vantleParamMode);
    rsp.u32MsgId = id;
    EXPECT_EQ(link.reply(kOther, rsp), -1);
    EXPECT_EQ(link.reply(kOtherChannel, rsp), -1);
    EXPECT_TRUE(g_calls.empty());
    // The state response missing a value is refused by the reader.
    U_BLUETOOTH_ANCHOR_nGetVantleState(&dest, onState, nullptr);
    EXPECT_NE(link.sent.back().find("\"input\" : null"), std::string::npos);
    vantleMessage half = sample(vantleMethodGetVantleState, vantleMsgRsp, vantleParamLeftState);
    half.u32MsgId = sentId();
    EXPECT_EQ(link.reply(kPeer, half), -1);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(slotsOf(kPeer), 2);
}

TEST_F(Anchor, TimeOutsCallWithTheirDefaults) {
    U_BLUETOOTH_ANCHOR_nGetVantleLeds(&dest, onLeds, nullptr);
    const U32 id = sentId();
    for (int i = 0; i < 59; i++) U_BLUETOOTH_ANCHOR_vTimerTick();
    EXPECT_TRUE(g_calls.empty());
    U_BLUETOOTH_ANCHOR_vTimerTick();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].id, id);
    EXPECT_EQ(g_calls[0].result, vantleResultTimeout);
    EXPECT_EQ(g_calls[0].type, vantleMsgRsp);
    EXPECT_EQ(g_calls[0].v, (std::vector<long long>{-1, -1, -1}));
    EXPECT_EQ(slotsOf(kPeer), 0);
    // Without a transmit callback the request gives -1, and its slot times out all the same; a slot
    // without callback is freed at its time-out too.
    U_BLUETOOTH_ANCHOR_nSetVantleControlMsgCallback(nullptr, nullptr);
    g_calls.clear();
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_nGetDeviceInfo(&dest, onDevice, nullptr), -1);
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_nGetVantleDepth(&dest, nullptr, nullptr), -1);
    EXPECT_EQ(slotsOf(kPeer), 2);
    for (int i = 0; i < 60; i++) U_BLUETOOTH_ANCHOR_vTimerTick();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].v, (std::vector<long long>{-1, -1, 0, 0, 0, -1}));
    EXPECT_EQ(g_calls[0].name, "");
    EXPECT_EQ(slotsOf(kPeer), 0);
}

const vantleParamMask kDepths = vantleParamLeftDepth | vantleParamRightDepth;

TEST_F(Anchor, SubscriptionsLastAndEndWhenDisabled) {
    U_BLUETOOTH_ANCHOR_nNotifyVantleDepth(&dest, TRUE, onDepth, nullptr);
    const U32 id = sentId();
    vantleMessage rsp = sample(vantleMethodNotifyVantleDepth, vantleMsgRsp, kDepths);
    rsp.u32MsgId = id;
    EXPECT_EQ(link.reply(kPeer, rsp), 0);
    for (int i = 0; i < 1000; i++) U_BLUETOOTH_ANCHOR_vTimerTick();
    vantleMessage note = AnchorLoopback::notification(kPeer, vantleMethodNotifyVantleDepth, id, kDepths);
    note.sVantleParams.nLeftDepth = 3;
    note.sVantleParams.nRightDepth = 4;
    EXPECT_EQ(link.reply(kPeer, note), 0);
    EXPECT_EQ(link.reply(kPeer, note), 0);
    ASSERT_EQ(g_calls.size(), 3u);
    for (size_t i = 1; i < 3; i++) {
        EXPECT_EQ(g_calls[i].type, vantleMsgNotify);
        EXPECT_EQ(g_calls[i].result, vantleResultSuccess);
        EXPECT_EQ(g_calls[i].v, (std::vector<long long>{3, 4}));
    }
    // Enabled twice and a pending get, then disabled: one slot left, for the disabling answer.
    U_BLUETOOTH_ANCHOR_nNotifyVantleDepth(&dest, TRUE, onDepth, nullptr);
    U_BLUETOOTH_ANCHOR_nGetVantleDepth(&dest, onDepth, nullptr);
    U_BLUETOOTH_ANCHOR_nGetVantleDepth(&(dest = kOther), onDepth, nullptr);
    dest = kPeer;
    EXPECT_EQ(slotsOf(kPeer), 3);
    U_BLUETOOTH_ANCHOR_nNotifyVantleDepth(&dest, FALSE, onDepth, nullptr);
    EXPECT_EQ(slotsOf(kPeer), 1);
    EXPECT_EQ(slotsOf(kOther), 1);
    const vantleCallbackEntry left = [] {
        for (int i = 0; i < VANTLE_CALLBACK_SLOTS; i++) {
            const vantleCallbackEntry e = U_BLUETOOTH_ANCHOR_sGetCallbackSlot(i);
            if (memcmp(&e.sVantleAddress, &kPeer, sizeof kPeer) == 0) return e;
        }
        return vantleCallbackEntry{};
    }();
    EXPECT_TRUE(left.bOneTimeCallback);
    EXPECT_EQ(left.u32MsgId, sentId());
    g_calls.clear();
    for (int i = 0; i < 60; i++) U_BLUETOOTH_ANCHOR_vTimerTick();
    EXPECT_EQ(g_calls.size(), 2u);  // the disabling request and the other peer's get
}

TEST_F(Anchor, DatabaseItemsKeepTheirKeys) {
    U_BLUETOOTH_ANCHOR_nNotifyDatabaseItem(&dest, FCC("TMMC"), TRUE, onFcid, nullptr);
    U_BLUETOOTH_ANCHOR_nNotifyDatabaseItem(&dest, FCC("SATL"), TRUE, onFcid, nullptr);
    const U32 satl = sentId();
    U_BLUETOOTH_ANCHOR_nNotifyDatabaseItem(&dest, FCC("TMMC"), FALSE, onFcid, nullptr);
    EXPECT_EQ(slotsOf(kPeer), 2);
    vantleMessage note = AnchorLoopback::notification(kPeer, vantleMethodNotifyDatabaseItem, satl, vantleParamValue);
    note.sVantleParams.nValue = 42;
    EXPECT_EQ(link.reply(kPeer, note), 0);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].v, (std::vector<long long>{FCC("SATL"), 42}));
}

TEST_F(Anchor, NaksEndOnlyTheFirstMethods) {
    U_BLUETOOTH_ANCHOR_nGetVantleState(&dest, onState, nullptr);
    EXPECT_EQ(link.reply(kPeer, AnchorLoopback::nak(kPeer, vantleMethodGetVantleState, sentId())), 0);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].type, vantleMsgNak);
    EXPECT_EQ(g_calls[0].result, vantleResultInvalidHeader);
    EXPECT_EQ(g_calls[0].v, (std::vector<long long>{0, 0}));
    EXPECT_EQ(slotsOf(kPeer), 0);
    g_calls.clear();
    U_BLUETOOTH_ANCHOR_nGetAnchorSpeed(&dest, onSpeed, nullptr);
    EXPECT_EQ(link.reply(kPeer, AnchorLoopback::nak(kPeer, vantleMethodGetAnchorSpeed, sentId())), 0);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(slotsOf(kPeer), 1);
    for (int i = 0; i < 60; i++) U_BLUETOOTH_ANCHOR_vTimerTick();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].result, vantleResultTimeout);
    EXPECT_EQ(g_calls[0].v, (std::vector<long long>{-1}));
    // A subscription answered by a NAK stays; a software update's NAK calls nothing.
    g_calls.clear();
    U_BLUETOOTH_ANCHOR_nNotifyVantleMode(&dest, TRUE, onMode, nullptr);
    EXPECT_EQ(link.reply(kPeer, AnchorLoopback::nak(kPeer, vantleMethodNotifyVantleMode, sentId())), 0);
    EXPECT_EQ(slotsOf(kPeer), 1);
    U_BLUETOOTH_ANCHOR_nStartSwUpdate(&dest, onSwUpdate, 10, nullptr);
    EXPECT_EQ(link.reply(kPeer, AnchorLoopback::nak(kPeer, vantleMethodStartSwUpdate, sentId())), 0);
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(Anchor, AFullTableStillSends) {
    for (int i = 0; i < VANTLE_CALLBACK_SLOTS; i++) U_BLUETOOTH_ANCHOR_nGetVantleMode(&dest, onMode, nullptr);
    EXPECT_EQ(slotsOf(kPeer), VANTLE_CALLBACK_SLOTS);
    link.sent.clear();
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_nGetVantleMode(&dest, onMode, nullptr), 0);
    EXPECT_EQ(link.sent.size(), 1u);
    vantleMessage rsp = sample(vantleMethodGetVantleMode, vantleMsgRsp, vantleParamMode);
    rsp.u32MsgId = sentId();
    EXPECT_EQ(link.reply(kPeer, rsp), -1);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Anchor, ClearingOnePeerLeavesTheOthers) {
    for (vantleAddress a : {kPeer, kOther, kOtherChannel}) U_BLUETOOTH_ANCHOR_nGetVantleMode(&a, onMode, nullptr);
    U_BLUETOOTH_ANCHOR_nNotifyVantleState(&dest, TRUE, onState, nullptr);
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_nClearAllCallbacks(&dest), 0);
    EXPECT_EQ(slotsOf(kPeer), 0);
    EXPECT_EQ(slotsOf(kOther), 1);
    EXPECT_EQ(slotsOf(kOtherChannel), 1);
    for (int i = 0; i < 60; i++) U_BLUETOOTH_ANCHOR_vTimerTick();
    EXPECT_EQ(g_calls.size(), 2u);  // the cleared slots call nothing
}

TEST_F(Anchor, MultiPartAnswers) {
    U_BLUETOOTH_ANCHOR_nGetDeviceInfo(&dest, onDevice, nullptr);
    U32 id = sentId();
    for (vantleResultCode r : {vantleResultSuccess, vantleResultSuccess, vantleResultNoMoreDevices}) {
        vantleMessage rsp = sample(vantleMethodGetDeviceInfo, vantleMsgRsp,
                                   U_BLUETOOTH_ANCHOR_eExpectedParams(vantleMethodGetDeviceInfo, vantleMsgRsp));
        rsp.u32MsgId = id;
        rsp.eVantleResult = r;
        EXPECT_EQ(link.reply(kPeer, rsp), 0);
        if (r == vantleResultSuccess) {
            for (int i = 0; i < 59; i++) U_BLUETOOTH_ANCHOR_vTimerTick();  // each answer renews the time-out
        }
    }
    EXPECT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[0].name, "Bow \"anchor\" \\ \xc3\xa9");
    EXPECT_EQ(slotsOf(kPeer), 0);
    g_calls.clear();
    U_BLUETOOTH_ANCHOR_nReadLog(&dest, 2, onLog, nullptr);
    id = sentId();
    U8 bytes[3] = {1, 2, 3};
    for (vantleResultCode r : {vantleResultSuccess, vantleResultSuccess, vantleResultTransferComplete}) {
        vantleMessage rsp = sample(vantleMethodReadLog, vantleMsgRsp, vantleParamMacAddress | vantleParamTransferData);
        rsp.u32MsgId = id;
        rsp.eVantleResult = r;
        rsp.sVantleParams.pu8TransferData = bytes;
        rsp.sVantleParams.nTransferSize = 3;
        EXPECT_EQ(link.reply(kPeer, rsp), 0);
    }
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[2].data, (std::vector<U8>{1, 2, 3}));
    EXPECT_EQ(slotsOf(kPeer), 0);
    g_calls.clear();
    U_BLUETOOTH_ANCHOR_nStartSwUpdate(&dest, onSwUpdate, 500, nullptr);
    id = sentId();
    for (vantleResultCode r : {vantleResultSuccess, vantleResultUpdateComplete}) {
        vantleMessage rsp = sample(vantleMethodStartSwUpdate, vantleMsgRsp, vantleParamNumBytes);
        rsp.u32MsgId = id;
        rsp.eVantleResult = r;
        EXPECT_EQ(link.reply(kPeer, rsp), 0);
    }
    EXPECT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(slotsOf(kPeer), 0);
}

// --- what the unit serves

std::string peerCommand(U32 id, const char* method, const char* input) {
    return std::string(R"({"apiver":2,"id":)") + std::to_string(id) + R"(,"type":"vantleMsgCmd","method":")" + method +
           R"(","input":)" + input + "}";
}

TEST_F(Anchor, ServesDeviceInformation) {
    std::vector<int> r = link.receive(kOther, peerCommand(7, "getDeviceInfo", "null"));
    ASSERT_EQ(r, std::vector<int>{0});
    ASSERT_EQ(link.sent.size(), 1u);
    vantleMessage m;
    ASSERT_EQ(parse(link.sent[0], &m), 0);
    EXPECT_EQ(m.u32MsgId, 7u);
    EXPECT_EQ(m.eMsgType, vantleMsgRsp);
    EXPECT_EQ(m.eVantleResult, vantleResultNoMoreDevices);
    EXPECT_EQ(m.sVantleParams.ePeerType, vantlePeerTypeZorvu);
    EXPECT_STREQ(m.sVantleParams.cDeviceName, "");
    EXPECT_TRUE(m.sVantleParams.bConnected);
    EXPECT_EQ(m.sVantleParams.eDesignation, vantleDesignationPeripheral);
    BD_ADDR_t own = {9, 8, 7, 6, 5, 4};
    U_BLUETOOTH_ANCHOR_nSetDeviceInfo(&own, vantlePeerTypeBrevan, "a name longer than the thirty-two bytes",
                                      "serial-number-too-long", 2500);
    link.receive(kOther, peerCommand(8, "getDeviceInfo", "null"));
    ASSERT_EQ(parse(link.sent[1], &m, kOther), 0);
    EXPECT_STREQ(m.sVantleParams.cDeviceName, "a name longer than the thirty-tw");
    EXPECT_STREQ(m.sVantleParams.cSerialNumber, "serial-number-to");
    EXPECT_EQ(m.sVantleParams.tBdMacAddress.BD_ADDR0, 9);
    EXPECT_EQ(m.sVantleParams.nVersion, 2500);
    U_BLUETOOTH_ANCHOR_nSetDeviceInfo(nullptr, vantlePeerTypeZorvu, "", "", 0);
    // Other commands from the peer are refused without an answer.
    EXPECT_EQ(link.receive(kOther, peerCommand(9, "getVantleMode", "null")), std::vector<int>{-1});
    EXPECT_EQ(link.sent.size(), 2u);
}

TEST_F(Anchor, AnswersTheChallengeWithTheProvisionedKey) {
    tessix_test::TempDir dir;
    setenv("TESSIX_CWD", dir.path().c_str(), 1);
    const std::string challenge = peerCommand(21, "authChallenge", R"({"encryptionKey":3,"data":)" "1234567})");
    EXPECT_EQ(link.receive(kOther, challenge), std::vector<int>{-1});  // no keys: refused, nothing sent
    EXPECT_TRUE(link.sent.empty());
    // Key 3: n = 65537 * 65521, e = 11, d its inverse modulo the totient.
    const U64 n = 65537ull * 65521ull, phi = 65536ull * 65520ull, e = 11;
    const U64 d = U_MODULARMATH_ullModuloInverse((S64)e, (S64)phi);
    {
        std::ofstream f(dir.file(U_AUTHENTICATION_KEY_FILE));
        f << "3 " << n << " " << e << " " << d << "\n";
    }
    const U64 r = 987654321, c = U_MODULARMATH_ullFastModularExponentiate(r, e, n);
    EXPECT_EQ(link.receive(kOther, peerCommand(22, "authChallenge",
                                              (R"({"encryptionKey":3,"data":)" + std::to_string(c) + "}").c_str())),
              std::vector<int>{0});
    ASSERT_EQ(link.sent.size(), 1u);
    vantleMessage m;
    ASSERT_EQ(parse(link.sent[0], &m, kOther), 0);
    EXPECT_EQ(m.u32MsgId, 22u);
    EXPECT_EQ(m.eVantleMethod, vantleMethodAuthChallenge);
    EXPECT_EQ(m.eVantleResult, vantleResultSuccess);
    EXPECT_EQ(m.sVantleParams.u64AuthData, r);
    // A key index outside the table is refused.
    EXPECT_EQ(link.receive(kOther, peerCommand(23, "authChallenge", R"({"encryptionKey":10,"data":5})")),
              std::vector<int>{-1});
    unsetenv("TESSIX_CWD");
}

TEST_F(Anchor, FramesArriveInPieces) {
    U_BLUETOOTH_ANCHOR_nGetVantleMode(&dest, onMode, nullptr);
    vantleMessage rsp = sample(vantleMethodGetVantleMode, vantleMsgRsp, vantleParamMode);
    rsp.u32MsgId = sentId();
    const std::string text = "noise" + tessix_test::composeAnchorMessage(rsp);
    EXPECT_TRUE(link.receive(kPeer, text.substr(0, 20)).empty());
    EXPECT_EQ(link.pending(), text.substr(5, 15));
    EXPECT_EQ(link.receive(kPeer, text.substr(20)), std::vector<int>{0});
    EXPECT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_u32GetAnchorType(), (U32)ANCHOR_VANTLE);
}

}  // namespace

/*
 * Drives the JSON message module of a Bluetooth accessory through its public calls, from framing
 * and parsing to pending requests, the device table and the data item caches. Incoming text goes
 * through receive(), which parses it and executes what was accepted. What the module transmits
 * passes through hook() into g_sent, and what it reports to a requester is stored by the callbacks
 * in g_calls. Time advances by calling the timer tick. Several tests name ids such as 1001
 * literally, so adding or moving a sender call shifts the ids expected after it.
 */
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "accessory/u_authentication.h"
#include "accessory/u_bluetooth_json.h"
#include "accessory/u_modularmath.h"
#include "fixtures/json_query.h"
#include "fixtures/test_runtime.h"

namespace downrigger_test {

// Every test starts with the module as the process starts: empty tables, ids from 1001.
TESSIX_PROCESS_PER_TEST(Downrigger);

// The first byte of the record is the last group of the text, so {0xAB, ..., 0x01} reads
// 01:...:AB. kOther follows the same order and reads 10:00:00:00:00:02.
const BD_ADDR_t kPeer = {0xAB, 0x89, 0x67, 0x45, 0x23, 0x01};  // 01:23:45:67:89:AB
const BD_ADDR_t kOther = {2, 0, 0, 0, 0, 0x10};
// The all-zero address marks an unused callback slot in pending(), and acts as a wildcard when
// requests are removed.
const BD_ADDR_t kZero = {0, 0, 0, 0, 0, 0};
// This is what the device table stores in place of an all-zero address, which would otherwise look
// like an empty entry.
const BD_ADDR_t kUnknown = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Compares the raw bytes, so two addresses are equal only when all of their bytes are.
bool same(const BD_ADDR_t& a, const BD_ADDR_t& b) {
    return memcmp(&a, &b, sizeof a) == 0;
}

// What the transmit hook got.
struct Sent {
    // A copy of the record, so a test can still read it after the hook has returned and the sender
    // has finished with its own.
    jsonMessage m;
    // Stays empty when composing failed, which makes a later jq query on it fail too.
    std::string text;
};
std::vector<Sent> g_sent;
int g_hookResult = 0;

// Composes the record the way a real transmitter would, then stores record and text together. The
// message is stored before the result is returned, so a send that is made to fail through
// g_hookResult still counts in g_sent.
int hook(jsonMessage* m, void*) {
    U8 buf[4096];
    const int n = U_BLUETOOTH_JSON_nComposeMessage(m, buf, sizeof buf);
    g_sent.push_back({*m, n > 0 ? std::string((const char*)buf, (size_t)n) : std::string()});
    return g_hookResult;
}

// One call of a callback.
struct Call {
    int kind;  // 0 result, 1 device info, 2 items, 3 software update, 4 challenge
    U32 id;
    int type, method, result;
    // Holds what the callback of that kind was handed: a device id, a number of items or a number
    // of bytes. It is 0 for a plain result, and -99 when the record pointer was null.
    long long value;
    // Tells a missing record from one whose value happens to be -99. Callbacks without a record
    // pointer leave it false.
    bool null;
};
std::vector<Call> g_calls;

S32 onResult(BD_ADDR_t*, U32 id, jsonMsgType t, jsonMethod m, jsonResultCode r, void*) {
    g_calls.push_back({0, id, t, m, r, 0, false});
    return 0;
}
// The pointer is checked before it is read, so a call without device information is recorded
// instead of crashing the test.
S32 onDevice(BD_ADDR_t*, U32 id, jsonMsgType t, jsonMethod m, jsonResultCode r, jsonDeviceInfo* d, void*) {
    g_calls.push_back({1, id, t, m, r, d ? d->eDeviceId : -99, d == nullptr});
    return 0;
}
S32 onItems(BD_ADDR_t*, U32 id, jsonMsgType t, jsonMethod m, jsonResultCode r, jsonDbItemArray* a, void*) {
    g_calls.push_back({2, id, t, m, r, a ? a->nSize : -99, a == nullptr});
    return 0;
}
// The number of bytes comes by value, so there is no null case to record here.
S32 onUpdate(BD_ADDR_t*, U32 id, jsonMsgType t, jsonMethod m, jsonResultCode r, S32 n, void*) {
    g_calls.push_back({3, id, t, m, r, n, false});
    return 0;
}

class Downrigger : public ::testing::Test {
protected:
    // The module's tables are fresh because each test has its own process. The clearing here
    // covers the test's own globals, and the hook must be installed before the first send, or the
    // module would use the one it starts with.
    void SetUp() override {
        tessix_test::vInitRuntime();
        g_sent.clear();
        g_calls.clear();
        g_hookResult = 0;
        U_BLUETOOTH_JSON_nSetTxMessageCallback(hook, nullptr);
    }
    // Parses the text from the peer and, when accepted, executes it; the parse's result.
    static int receive(const BD_ADDR_t& from, const std::string& text, jsonMessage* out = nullptr) {
        // The parser takes a pointer to a non-const address, so it gets a local copy and the
        // shared constants stay as they are.
        BD_ADDR_t a = from;
        jsonMessage m;
        const int rc = U_BLUETOOTH_JSON_nParseMessage(&a, (const U8*)text.c_str(), (int)text.size(), &m);
        // Copied before execution, so the caller sees what the parser read and not what executing
        // the message may have done to the record.
        if (out) *out = m;
        // A refused message must not be executed. Its NAK has been sent from inside the parse by
        // then, which is why tests find it in g_sent after a result of -1.
        if (rc == 0) U_BLUETOOTH_JSON_nExecuteMessage(&m);
        return rc;
    }
    static std::string msg(const std::string& members) { return "{" + members + "}"; }
    // Returns the four header members without braces, so a test can append "result" or "params"
    // before msg() closes the object. The order matters, because the parser keeps what it read
    // before the member that made it give up.
    static std::string header(U32 id, const char* type, const char* method) {
        return "\"apiver\":3,\"id\":" + std::to_string(id) + ",\"type\":\"" + type + "\",\"method\":\"" + method +
               "\"";
    }
    // Standard output of f.
    template <typename F>
    static std::string printed(F f) {
        // Anything still buffered from earlier must leave before the capture starts, or it would
        // turn up in the captured text and upset the checks for empty output.
        fflush(stdout);
        testing::internal::CaptureStdout();
        f();
        fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
    // Counts requests by looking at each slot's address, since a slot in use has one that is not
    // all zero. A request made to the all-zero address would therefore not be counted.
    static int pending() {
        int n = 0;
        for (int i = 0; i < JSON_CALLBACK_SLOTS; i++)
            if (!same(U_BLUETOOTH_JSON_sGetMessageCallback(i).bdAddress, kZero)) n++;
        return n;
    }
    // A writable copy, because the senders take a non-const pointer.
    BD_ADDR_t peer = kPeer;
};

// ---- framing

TEST_F(Downrigger, FindsCompleteMessages) {
    // The end is found by counting braces from the first opening one. In "xx{{}}yy" the depth goes
    // 1, 2, 1, 0 at index 5, giving start 2 and size 4. In "ab{{}" it stops at 1, so the start is
    // reported with size 0. In the last row the brace inside the string raises the depth to 2, and
    // it takes both closing braces, up to index 9, to reach 0, hence size 10.
    const struct {
        std::string bytes;
        int start, size;
        bool complete;
    } cases[] = {
        {"xx{{}}yy", 2, 4, true},
        {"ab{{}", 2, 0, false},
        {"no brace", 0, 0, false},
        {"", 0, 0, false},
        {"{\"a\":\"{\"}}x", 0, 10, true},  // braces in strings count
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that both outputs are written even when no message is found, as the
        // expected values are then 0 and not left over.
        int start = -1, size = -1;
        EXPECT_EQ(U_BLUETOOTH_JSON_bCompleteMessage((const U8*)c.bytes.data(), (int)c.bytes.size(), &start, &size),
                  c.complete ? TRUE : FALSE)
            << c.bytes;
        EXPECT_EQ(start, c.start) << c.bytes;
        EXPECT_EQ(size, c.size) << c.bytes;
    }
}

// ---- parsing and its NAKs

TEST_F(Downrigger, RefusedMessagesAreAnsweredWithANak) {
    struct Case {
        std::string text;
        bool accepted;
        U32 nakId;  // 0: a new id
        // -1 means the method had not been read, or was not known, when the message was refused.
        // For accepted rows this and nakId are not looked at.
        int nakMethod;
        const char* line;  // printed, when not null
    };
    // A NAK consists of exactly these four members, so the rows that add "params" or "result" to
    // it are refused although each member is valid by itself.
    const std::string nak = header(5, "nak", "autoUp");
    // The rows go through the ways a message can fail: text that cannot be decoded, something
    // other than an object, too few members, a wrong header, and parameters of the wrong type,
    // length or name. The array has four elements so that its count is not what fails. "SD1" and
    // "SD111" show that an fcid needs exactly four characters, and "deleted" is a device id that
    // may be received while "unknown" is not.
    const std::vector<Case> cases = {
        // "apiver" 2 read last: the id and method were read already.
        {R"({"id":41,"type":"command","method":"autoUp","apiver":2,"params":null})", false, 41, jsonMethodAutoUp,
         "Failed to Parse Header"},
        // Read first: nothing else was.
        {R"({"apiver":2,"id":41,"type":"command","method":"autoUp","params":null})", false, 0, -1, nullptr},
        {msg(nak), true, 0, 0, nullptr},
        {msg(nak + ",\"params\":null"), false, 5, jsonMethodAutoUp, nullptr},
        {msg(nak + ",\"result\":\"ok\""), false, 5, jsonMethodAutoUp, nullptr},
        // A NAK of a method not known: accepted when its type came first.
        {R"({"apiver":3,"id":6,"type":"nak","method":"later"})", true, 0, 0, "Parsed unknown method: later"},
        {R"({"apiver":3,"id":6,"method":"later","type":"nak"})", false, 6, -1, nullptr},
        {msg(header(7, "command", "autoUp") + R"(,"params":{"deviceId":"downrigger1"},"foo":1)"), false, 7,
         jsonMethodAutoUp, "Parsed unknown header: foo"},
        {msg(header(8, "response", "autoUp") + R"(,"result":"ok","params":{"deviceId":"downrigger1"})"), false, 8,
         jsonMethodAutoUp, "Failed to Parse Params"},
        {msg(header(9, "response", "autoUp") + R"(,"result":"ok","params":null)"), true, 0, 0, nullptr},
        {R"({"apiver":3,"id":10,"type":"command"})", false, 0, -1, "Child count not at least 4"},
        {R"([1,2,3,4])", false, 0, -1, "Not JSON object"},
        {R"({"apiver":3,)", false, 0, -1, "Failed to get decoder"},
        {msg(header(11, "notify", "setDbItem") + R"(,"params":{"deviceId":"downrigger1"})"), false, 11,
         jsonMethodSetDbItem, nullptr},
        {msg(header(12, "command", "setDbItem") + R"(,"params":{"deviceId":"downrigger1","fcid":"SD1","value":1})"),
         false, 12, jsonMethodSetDbItem, nullptr},
        {msg(header(13, "command", "setDbItem") +
             R"(,"params":{"deviceId":"downrigger1","fcid":"SD111","value":1})"),
         false, 13, jsonMethodSetDbItem, nullptr},
        {msg(header(14, "command", "setDbItem") + R"(,"params":{"deviceId":"unknown","fcid":"SD11","value":1})"),
         false, 14, jsonMethodSetDbItem, nullptr},
        {msg(header(15, "command", "setDbItem") + R"(,"params":{"deviceId":"deleted","fcid":"SD11","value":1})"),
         true, 0, 0, nullptr},
        {msg(header(16, "command", "setDbItem") + R"(,"params":{"deviceId":"boat","fcid":"SD11","value":1})"),
         false, 16, jsonMethodSetDbItem, "Parsed unknown device id: boat"},
        {msg(header(17, "command", "notifyDeviceInfo") + R"(,"params":{"enable":1})"), false, 17,
         jsonMethodNotifyDeviceInfo, nullptr},
        {msg(header(18, "command", "goToDepthPreset") + R"(,"params":{"deviceId":"downrigger2","depthPreset":"x"})"),
         false, 18, jsonMethodGoToDepthPreset, "Parsed unknown depth preset: x"},
        {msg(header(19, "command", "forgetPairing") + R"(,"params":{"address":"01:23:45"})"), false, 19,
         jsonMethodForgetPairing, "Parsed invalid MAC address: 01:23:45"},
        {msg(header(20, "command", "autoUp") + R"(,"params":{"deviceId":"downrigger1","bogus":1})"), false, 20,
         jsonMethodAutoUp, "Parsed unknown param: bogus"},
    };
    for (const Case& c : cases) {
        // Each row is judged by the first message sent, so earlier answers must be gone.
        g_sent.clear();
        int rc = 0;
        const std::string out = printed([&] { rc = receive(kPeer, c.text); });
        EXPECT_EQ(rc, c.accepted ? 0 : -1) << c.text;
        if (c.line) {
            EXPECT_NE(out.find(c.line), std::string::npos) << c.text << "\n" << out;
        }
        if (c.accepted) {
            // An accepted command is executed and may be answered with a response of its own, so
            // the check rules out a NAK and not every transmission.
            EXPECT_TRUE(g_sent.empty() || g_sent[0].m.eMsgType != jsonMsgNak) << c.text;
            continue;
        }
        // A refusal prints the whole received text, whichever stage failed.
        EXPECT_NE(out.find("Received = " + c.text), std::string::npos) << out;
        ASSERT_EQ(g_sent.size(), 1u) << c.text;
        const jsonMessage& n = g_sent[0].m;
        EXPECT_EQ(n.eMsgType, jsonMsgNak);
        EXPECT_TRUE(same(n.bdAddress, kPeer));
        // The header mask must be the one for NAKs, and not that of the message being refused.
        EXPECT_EQ(n.eHeaderMask, jsonHeaderMaskNak);
        if (c.nakId) {
            EXPECT_EQ(n.u32MsgId, c.nakId) << c.text;
        } else {
            // When no id could be read, the NAK takes one from the module's own counter, which
            // starts at JSON_FIRST_MSG_ID. Ids used by the rows lie below that, so the two cases
            // cannot be confused.
            EXPECT_GE(n.u32MsgId, JSON_FIRST_MSG_ID) << c.text;
        }
        EXPECT_EQ((int)n.eMethod, c.nakMethod) << c.text;
    }
}

TEST_F(Downrigger, ReadsParametersAsTheTableSays) {
    jsonMessage m;
    // A parameter left out is accepted, with the mismatch printed.
    const std::string partial = msg(header(30, "command", "setDbItem") +
                                    R"(,"params":{"deviceId":"downrigger1","fcid":"SD11"})");
    // The masks show which parameter is missing: 0x80 is the device id and 0x40 the fcid, together
    // 0xC0 or 192, and the expected 0xC8 has 0x08 for the value as well.
    const std::string out = printed([&] { EXPECT_EQ(receive(kPeer, partial, &m), 0); });
    EXPECT_NE(out.find("Expected parameter mismatch: parsed = 0x000000C0, expected = 0x000000C8"), std::string::npos)
        << out;
    EXPECT_EQ(m.sParams.eParamMask, 192);
    EXPECT_EQ(m.sParams.fcid, FCC("SD11"));

    // The name has exactly 16 characters, the longest one accepted. The empty serial and the
    // negative version are valid too, and the result "more" is kept as its own code.
    const std::string info = msg(header(31, "response", "notifyDeviceInfo") +
                                 R"(,"result":"more","params":{"deviceId":"downrigger2","address":"01:23:45:67:89:AB",)"
                                 R"("name":"sixteen chars ok","serial":"","version":-5,"connected":true})");
    EXPECT_EQ(receive(kPeer, info, &m), 0);
    EXPECT_EQ(m.eResult, jsonResultMore);
    EXPECT_EQ(m.sParams.eParamMask, jsonParamMaskDeviceInfo);
    // The first group of the text goes to the highest byte, BD_ADDR5, and the last to BD_ADDR0.
    EXPECT_EQ(m.sParams.bdAddress.BD_ADDR5, 0x01);
    EXPECT_EQ(m.sParams.bdAddress.BD_ADDR0, 0xAB);
    EXPECT_STREQ(m.sParams.cName, "sixteen chars ok");
    EXPECT_EQ(m.sParams.nVersion, -5);
    EXPECT_EQ(m.sParams.bConnected, TRUE);
    // 17 characters are too many.
    std::string longName = info;
    // One character more makes the parser refuse the whole message. This differs from recording a
    // device directly, where a long name is cut.
    longName.replace(longName.find("sixteen chars ok"), 16, "seventeen chars!!");
    EXPECT_EQ(receive(kPeer, longName), -1);

    // 64 bits of "authData", the low 32 of the others.
    const std::string challenge = msg(header(32, "command", "authChallenge") +
                                      R"(,"params":{"deviceId":"downrigger1","version":4294967297,)"
                                      R"("authKey":2,"authData":-2})");
    U_BLUETOOTH_JSON_vInitJsonMessage(&m);
    BD_ADDR_t a = kPeer;
    // Parsed without being executed, so no key is needed for the challenge. The size given is 0
    // and the message is still read, so here the parser relies on the zero that ends c_str().
    EXPECT_EQ(U_BLUETOOTH_JSON_nParseMessage(&a, (const U8*)challenge.c_str(), 0, &m), 0);
    // -2 keeps all its 64 bits and becomes 0xFFFFFFFFFFFFFFFE. The version 4294967297 is 2^32 + 1,
    // of which the low 32 bits leave 1.
    EXPECT_EQ(m.sParams.u64AuthData, 0xFFFFFFFFFFFFFFFEull);
    EXPECT_EQ(m.sParams.nVersion, 1);
}

TEST_F(Downrigger, ADataItemArrayIsAcceptedOnlyWhole) {
    // Joins the elements with commas into the array of an otherwise valid response, so that a
    // refusal can only come from the elements.
    auto items = [](const std::vector<std::string>& elements) {
        std::string a;
        for (const auto& e : elements) a += (a.empty() ? "" : ",") + e;
        return msg(header(40, "response", "notifyDbItems") + R"(,"result":"ok","params":{"dbItemArray":[)" + a +
                   "]}");
    };
    const std::string good = R"({"deviceId":"downrigger2","fcid":"RDLC","value":12})";
    jsonMessage m;
    // No request with id 40 is waiting. That concerns execution alone, and receive() returns the
    // parser's result.
    EXPECT_EQ(receive(kPeer, items({good, good}), &m), 0);
    EXPECT_EQ(m.sParams.sDbItemArray.nSize, 2);
    EXPECT_EQ(m.sParams.sDbItemArray.aDbItems[1].eDeviceId, jsonDeviceIdDownrigger2);
    EXPECT_EQ(m.sParams.sDbItemArray.aDbItems[1].u32Value, 12u);
    // An empty array is valid and gives size 0, unlike a missing or broken one.
    EXPECT_EQ(receive(kPeer, items({}), &m), 0);
    EXPECT_EQ(m.sParams.sDbItemArray.nSize, 0);
    // An element needs "deviceId", "fcid" and "value" once each, with the right types, and nothing
    // else. The rows break this by a missing member, an extra one, a boolean value, a repeated
    // member and an element that is no object.
    const std::vector<std::string> bad = {
        R"({"deviceId":"downrigger2","fcid":"RDLC"})",
        R"({"deviceId":"downrigger2","fcid":"RDLC","value":1,"extra":2})",
        R"({"deviceId":"downrigger2","fcid":"RDLC","value":true})",
        R"({"deviceId":"downrigger2","fcid":"RDLC","value":1,"value":2})",
        R"(3)",
    };
    // The bad element comes second, after one that is read successfully, which shows that a partly
    // read array is not accepted.
    for (const auto& b : bad) EXPECT_EQ(receive(kPeer, items({good, b})), -1) << b;
    // Room for eight in the record: nine are refused rather than written past it.
    EXPECT_EQ(receive(kPeer, items(std::vector<std::string>(8, good)), &m), 0);
    EXPECT_EQ(m.sParams.sDbItemArray.nSize, 8);
    g_sent.clear();
    EXPECT_EQ(receive(kPeer, items(std::vector<std::string>(9, good)), &m), -1);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].m.eMsgType, jsonMsgNak);
}

TEST_F(Downrigger, AddressTexts) {
    // Groups may be separated by colons or dashes, may have one digit and may be in lower case.
    // 0x101 keeps its low eight bits, 0x01. A text with five groups, or one ending in a separator
    // with no sixth group, is refused.
    const struct {
        const char* text;
        int rc;
        BD_ADDR_t a;
    } cases[] = {
        {"01:23:45:67:89:AB", 0, kPeer},
        {"1-23-45-67-89-ab", 0, kPeer},
        {"101:23:45:67:89:AB", 0, kPeer},  // the low eight bits of a group
        {"", -1, kZero},
        {"01:23:45:67:89", -1, kZero},
        {"01:23:45:67:89:", -1, kZero},
    };
    for (const auto& c : cases) {
        // Starts from another address, so the zeros expected on failure must have been written by
        // the parser and are not just an untouched output.
        BD_ADDR_t a = kOther;
        EXPECT_EQ(U_BLUETOOTH_JSON_nParseMacAddress(c.text, &a), c.rc) << c.text;
        EXPECT_TRUE(same(a, c.a)) << c.text;
    }
    EXPECT_STREQ(U_BLUETOOTH_JSON_pcComposeMacAddress(&kPeer), "01:23:45:67:89:AB");
}

// ---- composing

TEST_F(Downrigger, ComposesNaksAndNullParameters) {
    // The result is passed but must not appear, since a NAK is written with its four header
    // members and nothing else. The final 0 ends the parameter list, which is empty here.
    jsonMessage* n = U_BLUETOOTH_JSON_pPopulateMessage(&peer, 77, jsonMsgNak, jsonMethodAutoUp, jsonResultOk, nullptr,
                                                       nullptr, 0);
    U8 buf[4096];
    ASSERT_GT(U_BLUETOOTH_JSON_nComposeMessage(n, buf, sizeof buf), 0);
    const std::string nak = (const char*)buf;
    EXPECT_EQ(tessix_test::jqField(nak, "keys_unsorted|join(\",\")"), "apiver,id,type,method");
    EXPECT_EQ(tessix_test::jqField(nak, "[.apiver,.id,.type,.method]|join(\",\")"), "3,77,nak,autoUp");
    // A method of -1 is written "unknown" without a diagnostic.
    n->eMethod = jsonMethodUnknown;
    std::string out = printed([&] { U_BLUETOOTH_JSON_nComposeMessage(n, buf, sizeof buf); });
    EXPECT_EQ(tessix_test::jqField((const char*)buf, ".method"), "unknown");
    EXPECT_EQ(out, "");
    // A number outside the table is a mistake worth printing, unlike -1, which an ordinary NAK
    // carries when the method was not read.
    n->eMethod = (jsonMethod)40;
    out = printed([&] { U_BLUETOOTH_JSON_nComposeMessage(n, buf, sizeof buf); });
    EXPECT_NE(out.find("Composed unknown method: 40"), std::string::npos);
    // A populated record is allocated for the caller, who has to free it.
    free(n);

    // Id 0 asks for a new id. This command has no parameters, yet "params" is still written, as
    // null, because the member belongs to the header. "result" is left out since it is not part of
    // a command.
    jsonMessage* c = U_BLUETOOTH_JSON_pPopulateMessage(&peer, 0, jsonMsgCommand, jsonMethodInlineTestMode,
                                                       jsonResultOk, nullptr, nullptr, 0);
    ASSERT_GT(U_BLUETOOTH_JSON_nComposeMessage(c, buf, sizeof buf), 0);
    EXPECT_EQ(tessix_test::jqField((const char*)buf, ".params|type"), "null");
    EXPECT_EQ(tessix_test::jqField((const char*)buf, "has(\"result\")"), "false");
    free(c);
}

TEST_F(Downrigger, ComposedTextNeverPassesTheBuffer) {
    // Parameters are passed as pairs of a mask bit and its value, ended by a 0. Here the device id
    // is 2.
    jsonMessage* m = U_BLUETOOTH_JSON_pPopulateMessage(&peer, 3, jsonMsgCommand, jsonMethodAutoUp, jsonResultOk,
                                                       nullptr, nullptr, jsonParamMaskDeviceId, (U32)2, 0);
    U8 buf[4096];
    const int len = U_BLUETOOTH_JSON_nComposeMessage(m, buf, sizeof buf);
    ASSERT_GT(len, 0);
    // The returned length leaves out the terminating zero, which is written all the same and lets
    // tests treat the buffer as a C string.
    EXPECT_EQ(buf[len], 0);
    EXPECT_EQ((int)strlen((const char*)buf), len);
    // Text and its zero must fit; one byte less is refused and nothing past the size is touched.
    std::vector<U8> small((size_t)len + 8, 0xEE);
    EXPECT_EQ(U_BLUETOOTH_JSON_nComposeMessage(m, small.data(), len), -1);
    for (size_t i = (size_t)len; i < small.size(); i++) EXPECT_EQ(small[i], 0xEE) << i;
    EXPECT_EQ(U_BLUETOOTH_JSON_nComposeMessage(m, small.data(), len + 1), len);
    free(m);
}

// Every message the tables allow, composed with sample values: python3 and jq load each, jq reads
// each member back to the record's value, and the parser reads it back to the same record.
TEST_F(Downrigger, EveryMessageRoundTripsThroughPythonAndJq) {
    jsonDbItemArray items;
    // The unused elements are zeroed because the whole array is later compared with memcmp, and
    // stray bytes in them would make equal lists differ.
    memset(&items, 0, sizeof items);
    items.nSize = 2;
    items.aDbItems[0] = {jsonDeviceIdDownrigger3, FCC("SD11"), 0xFFFFFFFFu};
    items.aDbItems[1] = {jsonDeviceIdDownriggerAll, FCC("SBL1"), 51};
    tessix_test::TempDir dir;
    std::ofstream all(dir.file("all.json"));
    int messages = 0;
    for (int method = 0; method < jsonMethodCount; method++) {
        for (int type = 0; type < jsonMsgCount; type++) {
            const S32 expected = U_BLUETOOTH_JSON_nExpectedParamMask((jsonMethod)method, (jsonMsgType)type);
            // jsonParamMaskNone marks a method and type that do not go together. It is not the
            // same as a mask of 0, which stands for a valid message without parameters.
            if (expected == jsonParamMaskNone) continue;
            jsonMessage* m = U_BLUETOOTH_JSON_pPopulateMessage(
                &peer, 4000000000u, (jsonMsgType)type, (jsonMethod)method, jsonResultComplete, nullptr, nullptr, 0);
            // The fields are filled directly and not through the parameter list. All of them get a
            // value whatever the mask says, so composing has to pick by the mask, and a member
            // written without its bit would fail when parsed back.
            jsonParams& p = m->sParams;
            p.eParamMask = expected;
            p.bEnable = TRUE;
            p.bConnected = FALSE;
            p.nVersion = -3;
            p.nAuthKey = 9;
            p.nNumBytes = 512;
            // Values are written as signed 32-bit numbers, so 3000000000 appears as 3000000000 -
            // 4294967296 = -1294967296 and must turn back into the same bits when read.
            p.u32Value = 3000000000u;
            p.fcid = FCC("SD1I");
            p.eDeviceId = jsonDeviceIdDeleted;
            p.eDepthPreset = jsonDepthPreset5;
            // The highest and the lowest bit are both set, so a loss of sign or of precision on
            // either end would show.
            p.u64AuthData = 0x8000000000000001ull;
            p.bdAddress = kOther;
            // The quotes and the backslash check that strings are escaped when written and
            // restored when read.
            strcpy(p.cName, "Rigger \"2\"\\");
            strcpy(p.cSerial, "SN-1");
            p.sDbItemArray = items;
            // Taken before the record is freed, for the comparisons after the parse.
            const jsonMessage record = *m;
            U8 buf[4096];
            const int len = U_BLUETOOTH_JSON_nComposeMessage(m, buf, sizeof buf);
            free(m);
            ASSERT_GT(len, 0);
            const std::string text((const char*)buf, (size_t)len);
            // Messages are written one after another with no separator added. Both readers at the
            // end have to find where each stops, so a message with an unbalanced end would spoil
            // the count.
            all << text;
            messages++;
            jsonMessage back;
            BD_ADDR_t a = kPeer;
            // Only parsed, not executed, so none of these commands is carried out or answered.
            ASSERT_EQ(U_BLUETOOTH_JSON_nParseMessage(&a, buf, len, &back), 0) << text;
            EXPECT_EQ(back.eHeaderMask, record.eHeaderMask);
            EXPECT_EQ(back.u32MsgId, 4000000000u);
            EXPECT_EQ(back.eMsgType, type);
            EXPECT_EQ(back.eMethod, method);
            if (type == jsonMsgResponse) {
                EXPECT_EQ(back.eResult, jsonResultComplete);
            }
            // A NAK has no "params" member, so it comes back with mask 0 whatever the table
            // expects for its method.
            EXPECT_EQ(back.sParams.eParamMask, type == jsonMsgNak ? 0 : expected) << text;
            if (expected & jsonParamMaskDbItemArray) {
                // Compares all eight elements including the unused ones, so the parser has to
                // leave the rest of the array zero.
                EXPECT_EQ(memcmp(&back.sParams.sDbItemArray, &items, sizeof items), 0);
                EXPECT_EQ(tessix_test::jqField(text, ".params.dbItemArray[0]|[.deviceId,.fcid,.value]|join(\",\")"),
                          "downrigger3,SD11,-1");
            }
            // jq reads each member back to the record's value.
            const struct {
                // A member is checked only when its bit is in the expected mask. A filter for an
                // absent member would give null and fail for no reason.
                int bit;
                const char* filter;
                const char* value;
            } members[] = {
                {jsonParamMaskEnable, ".params.enable", "true"},
                {jsonParamMaskConnected, ".params.connected", "false"},
                {jsonParamMaskVersion, ".params.version", "-3"},
                {jsonParamMaskAuthKey, ".params.authKey", "9"},
                {jsonParamMaskNumBytes, ".params.numBytes", "512"},
                {jsonParamMaskValue, ".params.value", "-1294967296"},
                {jsonParamMaskFcid, ".params.fcid", "SD1I"},
                {jsonParamMaskDeviceId, ".params.deviceId", "deleted"},
                {jsonParamMaskDepthPreset, ".params.depthPreset", "preset5"},
                {jsonParamMaskAddress, ".params.address", "10:00:00:00:00:02"},
                {jsonParamMaskName, ".params.name", "Rigger \"2\"\\"},
                {jsonParamMaskSerial, ".params.serial", "SN-1"},
            };
            for (const auto& mm : members)
                if (expected & mm.bit) {
                    EXPECT_EQ(tessix_test::jqField(text, mm.filter), mm.value) << text;
                }
            // Checked through the parser and not through jq, which may round integers of this size
            // because they do not fit exactly in a double.
            if (expected & jsonParamMaskAuthData) {
                EXPECT_EQ(back.sParams.u64AuthData, 0x8000000000000001ull);
            }
            // The id is written unsigned, so 4000000000 stays as it is, unlike the parameter
            // "value".
            EXPECT_EQ(tessix_test::jqField(text, "[.apiver,.id,.type,.method]|join(\",\")"),
                      "3,4000000000," + std::string(U_BLUETOOTH_JSON_pcMsgTypeName(type)) + "," +
                          U_BLUETOOTH_JSON_pcMethodName(method));
        }
    }
    // 53 messages: 17 methods as command and as response, 2 that also exist as notifications, and
    // 17 NAKs. A new method or notification changes this sum.
    EXPECT_EQ(messages, 17 * 2 + 2 + 17);
    // The other programs read the file by name, so the buffered rest has to be on disk first.
    all.close();
    // raw_decode reads one document from position i and returns where it ended. Whitespace is then
    // skipped and the next one is read. The exit status is 0 only when the number of documents
    // equals the one given.
    const std::string py = "python3 -c 'import json,sys; d=json.JSONDecoder(); t=open(sys.argv[1]).read(); i=0; n=0\n"
                           "while i < len(t):\n    _, i = d.raw_decode(t, i); n += 1\n"
                           "    i = len(t) - len(t[i:].lstrip())\n"
                           "sys.exit(0 if n == int(sys.argv[2]) else 1)' '" +
                           dir.file("all.json") + "' " + std::to_string(messages);
    EXPECT_EQ(system(py.c_str()), 0);
    // -s collects all documents into one array, and -e turns a false comparison into a failing
    // exit status.
    const std::string jq = "jq -e -s 'length == " + std::to_string(messages) + "' '" + dir.file("all.json") +
                           "' > /dev/null";
    EXPECT_EQ(system(jq.c_str()), 0);
}

TEST_F(Downrigger, IdsComeFromOneCounter) {
    jsonMessage* a = U_BLUETOOTH_JSON_pPopulateMessage(&peer, 0, jsonMsgCommand, jsonMethodAutoUp, jsonResultOk,
                                                       nullptr, nullptr, jsonParamMaskDeviceId, (U32)1, 0);
    jsonMessage* b = U_BLUETOOTH_JSON_pPopulateMessage(&peer, 55, jsonMsgResponse, jsonMethodAutoUp, jsonResultOk,
                                                       nullptr, nullptr, 0);
    jsonMessage* c = U_BLUETOOTH_JSON_pPopulateMessage(&peer, 0, jsonMsgCommand, jsonMethodAutoUp, jsonResultOk,
                                                       nullptr, nullptr, jsonParamMaskDeviceId, (U32)1, 0);
    // Id 0 takes the next number from the counter, while an id given by the caller is kept and
    // uses none up. The three calls therefore give 1001, 55 and 1002.
    EXPECT_EQ(a->u32MsgId, 1001u);
    EXPECT_EQ(b->u32MsgId, 55u);
    EXPECT_EQ(c->u32MsgId, 1002u);
    EXPECT_EQ(a->u32ApiVer, 3u);
    EXPECT_EQ(a->eHeaderMask, jsonHeaderMaskCommand);
    EXPECT_EQ(b->eHeaderMask, jsonHeaderMaskResponse);
    free(a);
    free(b);
    free(c);
    // A populated set that differs from the expected one is said.
    const std::string out = printed([&] {
        // The mismatch is printed but not fatal: a record is still returned, and has to be freed.
        // 0x80 is the device id that an autoUp command should carry.
        free(U_BLUETOOTH_JSON_pPopulateMessage(&peer, 1, jsonMsgCommand, jsonMethodAutoUp, jsonResultOk, nullptr,
                                               nullptr, 0));
    });
    EXPECT_NE(out.find("U_BLUETOOTH_JSON_pPopulateMessage: Expected parameter mismatch, expected = 0x00000080, "
                       "populated = 0x00000000."),
              std::string::npos);
}

// ---- pending requests

TEST_F(Downrigger, ThirtyTwoRequestsWaitTwelveTicks) {
    // Each accepted command fills one slot, so these take ids 1001 to 1032 and the whole table.
    for (int i = 0; i < 32; i++)
        EXPECT_EQ(U_BLUETOOTH_JSON_nAutoUpCommand(&peer, jsonDeviceIdDownrigger1, onResult, nullptr), 0);
    EXPECT_EQ(pending(), 32);
    // The 33rd is still handed to the hook.
    EXPECT_EQ(U_BLUETOOTH_JSON_nAutoUpCommand(&peer, jsonDeviceIdDownrigger1, onResult, nullptr), -1);
    // Sending comes before recording, so the 33rd message has gone out although -1 says that
    // nobody waits for its answer.
    EXPECT_EQ(g_sent.size(), 33u);
    // A hook's failure is the sender's and records nothing.
    g_hookResult = 5;
    // Frees one slot and returns how many were removed. Without it the next command would fail for
    // lack of room, and the hook's result could not be told apart.
    EXPECT_EQ(U_BLUETOOTH_JSON_nRemoveMessageCallback(&peer, 1001, jsonMethodAutoUp), 1);
    EXPECT_EQ(U_BLUETOOTH_JSON_nAutoUpCommand(&peer, jsonDeviceIdDownrigger1, onResult, nullptr), 5);
    EXPECT_EQ(pending(), 31);
    // A request waits 12 ticks. After 11 nothing may have been called, and the next tick ends all
    // 31 at once, starting with 1002 because 1001 was removed.
    for (int t = 0; t < 11; t++) U_BLUETOOTH_JSON_vTimerTick();
    EXPECT_TRUE(g_calls.empty());
    U_BLUETOOTH_JSON_vTimerTick();
    ASSERT_EQ(g_calls.size(), 31u);
    EXPECT_EQ(g_calls[0].result, jsonResultTimeout);
    // A time-out reaches the callback as if it were a response, with its own result code, so a
    // requester has one path for both.
    EXPECT_EQ(g_calls[0].type, jsonMsgResponse);
    EXPECT_EQ(g_calls[0].id, 1002u);
    EXPECT_EQ(pending(), 0);
    // The answer after the time-out finds nothing.
    g_calls.clear();
    const std::string out = printed([&] {
        EXPECT_EQ(receive(kPeer, msg(header(1002, "response", "autoUp") + R"(,"result":"ok","params":null)")), 0);
    });
    EXPECT_NE(out.find("Failed to set response callback (not found) : id = 1002, method = 4, type = 1"),
              std::string::npos);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Downrigger, ResponsesReachTheirRequests) {
    EXPECT_EQ(U_BLUETOOTH_JSON_nAutoUpCommand(&peer, jsonDeviceIdDownrigger1, onResult, nullptr), 0);
    // Sent without a callback, to show that such a request occupies a slot as any other and takes
    // id 1002.
    EXPECT_EQ(U_BLUETOOTH_JSON_nPowerOffCommand(&peer, jsonDeviceIdDownrigger2, nullptr, nullptr), 0);
    // Another peer's answer with the same id is not the request's.
    EXPECT_EQ(receive(kOther, msg(header(1001, "response", "autoUp") + R"(,"result":"ok","params":null)")), 0);
    EXPECT_TRUE(g_calls.empty());
    // A failure ends the request just as success does, and the code is passed on to the callback
    // unchanged.
    EXPECT_EQ(receive(kPeer, msg(header(1001, "response", "autoUp") + R"(,"result":"failure","params":null)")), 0);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].result, jsonResultFailure);
    // Without a callback the request ends all the same.
    EXPECT_EQ(receive(kPeer, msg(header(1002, "response", "powerOff") + R"(,"result":"ok","params":null)")), 0);
    EXPECT_EQ(pending(), 0);
    // A NAK calls nothing: the request stays and times out.
    EXPECT_EQ(U_BLUETOOTH_JSON_nAutoUpCommand(&peer, jsonDeviceIdDownrigger1, onResult, nullptr), 0);
    EXPECT_EQ(receive(kPeer, msg(header(1003, "nak", "autoUp"))), 0);
    EXPECT_EQ(g_calls.size(), 1u);
    // The call count was still 1 after the NAK, so the second call can only come from these 12
    // ticks.
    for (int t = 0; t < 12; t++) U_BLUETOOTH_JSON_vTimerTick();
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].result, jsonResultTimeout);
    // A record of no type read is refused, whatever its method.
    jsonMessage m;
    // Initialising leaves the record without a type, and setting a method afterwards is not enough
    // to have it executed.
    U_BLUETOOTH_JSON_vInitJsonMessage(&m);
    m.eMethod = jsonMethodAutoUp;
    EXPECT_EQ(U_BLUETOOTH_JSON_nExecuteMessage(&m), -1);
    // Now the type is valid and the method number is out of range, which is refused as well.
    m.eMethod = (jsonMethod)17;
    m.eMsgType = jsonMsgCommand;
    EXPECT_EQ(U_BLUETOOTH_JSON_nExecuteMessage(&m), -1);
}

TEST_F(Downrigger, WithoutAHookCommandsAreRecordedAndTimeOut) {
    // The hook in place at start, as no user installed one.
    U_BLUETOOTH_JSON_nSetTxMessageCallback(U_BLUETOOTH_JSON_nTxMessageCallbackNotSet, nullptr);
    // A null hook is refused and the one in place stays, as the text printed by the next command
    // shows.
    EXPECT_EQ(U_BLUETOOTH_JSON_nSetTxMessageCallback(nullptr, nullptr), -1);
    const std::string out = printed([&] {
        // The default hook reports success, so the command counts as sent and is recorded, and
        // ends in a time-out as no answer can come.
        EXPECT_EQ(U_BLUETOOTH_JSON_nSoftwareUpdateCommand(&peer, 2, 100, onUpdate, nullptr), 0);
    });
    EXPECT_NE(out.find("Tx Message Callback Not Set\r"), std::string::npos);
    for (int t = 0; t < 12; t++) U_BLUETOOTH_JSON_vTimerTick();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].kind, 3);
    EXPECT_EQ(g_calls[0].result, jsonResultTimeout);
    // With no answer there is no number of bytes to report, so the callback gets 0.
    EXPECT_EQ(g_calls[0].value, 0);
}

TEST_F(Downrigger, SoftwareUpdateAnswersKeepTheRequest) {
    auto answer = [&](U32 id, const char* result, int bytes) {
        return receive(kPeer, msg(header(id, "response", "softwareUpdate") + ",\"result\":\"" + result +
                                  "\",\"params\":{\"numBytes\":" + std::to_string(bytes) + "}"));
    };
    EXPECT_EQ(U_BLUETOOTH_JSON_nSoftwareUpdateCommand(&peer, 2, 300, onUpdate, nullptr), 0);
    // The 33 ticks in all are well over the 12 allowed. The request survives because each "ok"
    // arrives after 11 ticks and restarts the wait.
    for (int i = 1; i <= 3; i++) {
        for (int t = 0; t < 11; t++) U_BLUETOOTH_JSON_vTimerTick();
        EXPECT_EQ(answer(1001, "ok", 100 * i), 0);  // each ok gives 12 more ticks
    }
    // "complete" is the answer that ends the request, where "ok" means that the update goes on.
    // The callback has then run four times, the third with 300 bytes.
    EXPECT_EQ(answer(1001, "complete", 300), 0);
    ASSERT_EQ(g_calls.size(), 4u);
    EXPECT_EQ(g_calls[3].result, jsonResultComplete);
    EXPECT_EQ(g_calls[2].value, 300);
    EXPECT_EQ(pending(), 0);
    // "more" leaves it waiting without a time-out.
    EXPECT_EQ(U_BLUETOOTH_JSON_nSoftwareUpdateCommand(&peer, 2, 300, onUpdate, nullptr), 0);
    EXPECT_EQ(answer(1002, "more", 0), 0);
    // Far beyond 12 ticks, so the wait really is switched off and not just made longer. Only a
    // later answer or a removal ends such a request.
    for (int t = 0; t < 40; t++) U_BLUETOOTH_JSON_vTimerTick();
    EXPECT_EQ(g_calls.size(), 5u);
    EXPECT_EQ(pending(), 1);
    // Every request of every peer goes at once.
    EXPECT_EQ(U_BLUETOOTH_JSON_nAutoUpCommand(&peer, jsonDeviceIdDownrigger1, onResult, nullptr), 0);
    BD_ADDR_t none = kZero;
    // The zero address, id 0 and the unknown method each match anything. The 2 removed are the
    // update left waiting and the autoUp command.
    EXPECT_EQ(U_BLUETOOTH_JSON_nRemoveMessageCallback(&none, 0, jsonMethodUnknown), 2);
}

// ---- device table

TEST_F(Downrigger, SubscribersGetOneDevicePerTick) {
    // The slot in the table is the device id, so these three end up in slots 1, 2 and 10.
    BD_ADDR_t one = {1, 0, 0, 0, 0, 1}, unit = {10, 0, 0, 0, 0, 1};
    EXPECT_EQ(U_BLUETOOTH_JSON_nSetDeviceInfo(&one, jsonDeviceIdDownrigger1, "Master", "M1", 3, TRUE,
                                              jsonDeviceIdDownrigger1, jsonDeviceIdControlHead),
              0);
    EXPECT_EQ(U_BLUETOOTH_JSON_nSetDeviceInfo(&peer, jsonDeviceIdDownrigger2, "Two", "D2", 4, TRUE,
                                              jsonDeviceIdDownrigger1, jsonDeviceIdControlHead),
              0);
    EXPECT_EQ(U_BLUETOOTH_JSON_nSetDeviceInfo(&unit, jsonDeviceIdControlHead, "Head", "H", 5, TRUE,
                                              jsonDeviceIdControlHead, jsonDeviceIdControlHead),
              0);
    // Each bit of the mask stands for the slot of a device to be told. 2 is 1 << 1, slot 1, the
    // master.
    EXPECT_EQ(U_BLUETOOTH_JSON_sGetDeviceInfoEntry(10).u32NotifyMask, 2u);  // due to the master
    // The peer in slot 2 subscribes.
    EXPECT_EQ(receive(kPeer, msg(header(70, "command", "notifyDeviceInfo") + R"(,"params":{"enable":true})")), 0);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].m.eMsgType, jsonMsgResponse);
    EXPECT_EQ(g_sent[0].m.u32MsgId, 70u);
    // The subscriber's own entry in slot 2 is passed over. The response carries slot 1, and the
    // next tick brings slot 10 as a notification.
    EXPECT_EQ(g_sent[0].m.sParams.eDeviceId, jsonDeviceIdDownrigger1);
    EXPECT_EQ(tessix_test::jqField(g_sent[0].text, ".params.name"), "Master");
    U_BLUETOOTH_JSON_vTimerTick();
    ASSERT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(g_sent[1].m.eMsgType, jsonMsgNotify);
    // Notifications reuse the id of the subscribing command, which is how the receiver finds its
    // subscription.
    EXPECT_EQ(g_sent[1].m.u32MsgId, 70u);
    EXPECT_EQ(g_sent[1].m.sParams.eDeviceId, jsonDeviceIdControlHead);
    U_BLUETOOTH_JSON_vTimerTick();
    // Both other devices have been reported, so further ticks send nothing until something
    // changes.
    EXPECT_EQ(g_sent.size(), 2u);
    // A subscriber in no slot gets the empty information and nothing after.
    g_sent.clear();
    EXPECT_EQ(receive(kOther, msg(header(71, "command", "notifyDeviceInfo") + R"(,"params":{"enable":true})")), 0);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].m.sParams.eDeviceId, jsonDeviceIdDownriggerAll);
    EXPECT_EQ(tessix_test::jqField(g_sent[0].text, ".params.address"), "00:00:00:00:00:00");
    for (int t = 0; t < 3; t++) U_BLUETOOTH_JSON_vTimerTick();
    EXPECT_EQ(g_sent.size(), 1u);
    // Unsubscribing: ok once, then failure.
    for (const char* result : {"ok", "failure"}) {
        g_sent.clear();
        EXPECT_EQ(receive(kPeer, msg(header(72, "command", "notifyDeviceInfo") + R"(,"params":{"enable":false})")), 0);
        ASSERT_EQ(g_sent.size(), 1u);
        EXPECT_EQ(tessix_test::jqField(g_sent[0].text, ".result"), result);
    }
    // A full subscription table answers failure.
    for (int i = 0; i < 31; i++) {
        // The first byte makes each address different. kOther subscribed earlier and never left,
        // so it still counts beside these 31 and the next subscriber finds no room.
        BD_ADDR_t a = {(U8)(i + 1), 7, 0, 0, 0, 0};
        receive(a, msg(header(80, "command", "notifyDeviceInfo") + R"(,"params":{"enable":true})"));
    }
    g_sent.clear();
    BD_ADDR_t late = {99, 7, 0, 0, 0, 0};
    EXPECT_EQ(receive(late, msg(header(81, "command", "notifyDeviceInfo") + R"(,"params":{"enable":true})")), 0);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].m.eResult, jsonResultFailure);
    // Without a destination nothing is sent.
    g_sent.clear();
    EXPECT_EQ(U_BLUETOOTH_JSON_nSendDeviceInfoResponseOrNotification(nullptr, 5, FALSE), -1);
    EXPECT_TRUE(g_sent.empty());
}

TEST_F(Downrigger, RecordingMovingAndConnectingDevices) {
    BD_ADDR_t zero = kZero;
    // The all-zero address is stored as the unknown one.
    U_BLUETOOTH_JSON_nSetDeviceInfo(&zero, jsonDeviceIdVantrek, "Probe", "P", 1, TRUE, jsonDeviceIdDownrigger1,
                                    jsonDeviceIdControlHead);
    // Id 5 is slot 5. Storing the zero address itself would make the slot look unused.
    EXPECT_TRUE(same(U_BLUETOOTH_JSON_sGetDeviceInfoEntry(5).sDeviceInfo.bdAddress, kUnknown));
    // An address that slot 0 holds leaves it for its own id.
    U_BLUETOOTH_JSON_nSetDeviceInfo(&peer, jsonDeviceIdDownriggerAll, "All", "", 0, FALSE, jsonDeviceIdDownrigger1,
                                    jsonDeviceIdControlHead);
    U_BLUETOOTH_JSON_nSetDeviceInfo(&peer, jsonDeviceIdDownrigger3, "Three", "", 0, TRUE, jsonDeviceIdDownrigger1,
                                    jsonDeviceIdControlHead);
    // An address may be in one slot at a time. Slot 0 is emptied when the same address is recorded
    // under id 3, so a lookup by address has one answer.
    EXPECT_TRUE(same(U_BLUETOOTH_JSON_sGetDeviceInfoEntry(0).sDeviceInfo.bdAddress, kZero));
    EXPECT_TRUE(same(U_BLUETOOTH_JSON_sGetDeviceInfoEntry(3).sDeviceInfo.bdAddress, kPeer));
    EXPECT_EQ(U_BLUETOOTH_JSON_eGetDeviceId(&peer), jsonDeviceIdDownrigger3);
    // Names are cut to 16 characters.
    U_BLUETOOTH_JSON_nSetDeviceInfo(&peer, jsonDeviceIdDownrigger3, "a name of twenty chars", "", 0, TRUE,
                                    jsonDeviceIdDownrigger1, jsonDeviceIdControlHead);
    jsonDeviceInfo info;
    ASSERT_EQ(U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(jsonDeviceIdDownrigger3, &info), 0);
    // 16 characters are kept, the same limit the parser applies by refusing.
    EXPECT_STREQ(info.cName, "a name of twenty");
    // Ordinary ids run from 0 to 10, so 11 has no slot and nothing is recorded.
    EXPECT_EQ(U_BLUETOOTH_JSON_nSetDeviceInfo(&peer, (jsonDeviceId)11, "", "", 0, TRUE, jsonDeviceIdDownrigger1,
                                              jsonDeviceIdControlHead),
              -1);
    // Moving to the id it has keeps the entry; moving elsewhere takes it along.
    EXPECT_EQ(U_BLUETOOTH_JSON_nUpdateDeviceId(&peer, jsonDeviceIdDownrigger3), 0);
    ASSERT_EQ(U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(jsonDeviceIdDownrigger3, &info), 0);
    EXPECT_STREQ(info.cName, "a name of twenty");
    EXPECT_EQ(U_BLUETOOTH_JSON_nUpdateDeviceId(&peer, jsonDeviceIdDownrigger4), 0);
    EXPECT_EQ(U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(jsonDeviceIdDownrigger3, &info), -1);
    // With a null address the lookup takes the address from the record passed in, and then
    // overwrites that record with the entry found.
    info.bdAddress = kPeer;
    ASSERT_EQ(U_BLUETOOTH_JSON_nGetDeviceInfoByAddress(nullptr, &info), 0);
    EXPECT_EQ(info.eDeviceId, jsonDeviceIdDownrigger4);
    EXPECT_STREQ(info.cName, "a name of twenty");
    // Id 86 forgets the device's details but keeps its address.
    EXPECT_EQ(U_BLUETOOTH_JSON_nSetDeviceInfo(&peer, jsonDeviceIdDeleted, "", "", 0, TRUE, jsonDeviceIdDownrigger1,
                                              jsonDeviceIdControlHead),
              0);
    // The address is still found, in slot 4, but the id stored there now stands for deleted, and a
    // lookup by address reports it as unknown.
    EXPECT_EQ(U_BLUETOOTH_JSON_eGetDeviceId(&peer), jsonDeviceIdUnknown);
    ASSERT_EQ(U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(jsonDeviceIdDownrigger4, &info), 0);
    EXPECT_STREQ(info.cName, "");

    // A peer in no slot (or of id -1) is taken for the master.
    U_BLUETOOTH_JSON_vConnect(&peer);
    ASSERT_EQ(U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(jsonDeviceIdDownrigger1, &info), 0);
    EXPECT_TRUE(same(info.bdAddress, kPeer));
    EXPECT_EQ(info.bConnected, TRUE);
    BD_ADDR_t other = kOther;
    // A second peer without a slot is taken for the master as well and replaces the first in slot
    // 1.
    U_BLUETOOTH_JSON_vConnect(&other);
    ASSERT_EQ(U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(jsonDeviceIdDownrigger1, &info), 0);
    EXPECT_TRUE(same(info.bdAddress, kOther));
    // Disconnecting removes the peer's requests without calling them.
    EXPECT_EQ(U_BLUETOOTH_JSON_nAutoUpCommand(&other, jsonDeviceIdDownrigger1, onResult, nullptr), 0);
    EXPECT_EQ(U_BLUETOOTH_JSON_nAutoUpCommand(&peer, jsonDeviceIdDownrigger1, onResult, nullptr), 0);
    U_BLUETOOTH_JSON_vDisconnect(&other);
    // Each peer had one request. Only the one of the disconnected peer goes, and the other keeps
    // waiting.
    EXPECT_EQ(pending(), 1);
    EXPECT_TRUE(g_calls.empty());
    ASSERT_EQ(U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(jsonDeviceIdDownrigger1, &info), 0);
    // The entry stays in its slot after a disconnection, and just the flag changes.
    EXPECT_EQ(info.bConnected, FALSE);

    // The array holds the slots in use in slot order.
    U_BLUETOOTH_JSON_nClearDeviceInfo();
    BD_ADDR_t a0 = {1, 0, 0, 0, 0, 0}, a4 = {4, 0, 0, 0, 0, 0}, a10 = {10, 0, 0, 0, 0, 0};
    // Recorded in the order 0, 10, 4 on purpose, so the sorted result below cannot come from the
    // order of the calls.
    U_BLUETOOTH_JSON_nSetDeviceInfo(&a0, jsonDeviceIdDownriggerAll, "", "", 0, TRUE, jsonDeviceIdDownrigger1,
                                    jsonDeviceIdControlHead);
    U_BLUETOOTH_JSON_nSetDeviceInfo(&a10, jsonDeviceIdControlHead, "", "", 0, TRUE, jsonDeviceIdDownrigger1,
                                    jsonDeviceIdControlHead);
    U_BLUETOOTH_JSON_nSetDeviceInfo(&a4, jsonDeviceIdDownrigger4, "", "", 0, TRUE, jsonDeviceIdDownrigger1,
                                    jsonDeviceIdControlHead);
    jsonDeviceInfoArray array;
    EXPECT_EQ(U_BLUETOOTH_JSON_nGetDeviceInfoArray(&array), 3);
    // The array is packed, so its index is not the device id: element 1 is device 4.
    EXPECT_EQ(array.aDeviceInfo[0].eDeviceId, 0);
    EXPECT_EQ(array.aDeviceInfo[1].eDeviceId, 4);
    EXPECT_EQ(array.aDeviceInfo[2].eDeviceId, 10);
    // Others are marked deleted; slots 0 and 10 stay.
    U_BLUETOOTH_JSON_nClearOtherDeviceInfo();
    EXPECT_EQ(U_BLUETOOTH_JSON_sGetDeviceInfoEntry(4).sDeviceInfo.eDeviceId, jsonDeviceIdDeleted);
    EXPECT_EQ(U_BLUETOOTH_JSON_sGetDeviceInfoEntry(10).sDeviceInfo.eDeviceId, jsonDeviceIdControlHead);
}

// ---- commands and data items

TEST_F(Downrigger, DataItemsFillTheCachesBySourceAndDevice) {
    BD_ADDR_t master = {1, 1, 1, 1, 1, 1}, two = {2, 2, 2, 2, 2, 2}, stranger = {3, 3, 3, 3, 3, 3};
    U_BLUETOOTH_JSON_nSetDeviceInfo(&master, jsonDeviceIdDownrigger1, "", "", 0, TRUE, jsonDeviceIdDownrigger1,
                                    jsonDeviceIdControlHead);
    U_BLUETOOTH_JSON_nSetDeviceInfo(&two, jsonDeviceIdDownrigger2, "", "", 0, TRUE, jsonDeviceIdDownrigger1,
                                    jsonDeviceIdControlHead);
    // The subscriptions come first, because an incoming notification is matched to the waiting
    // request with its id. They take 1001 to 1003 in this order, as the next line relies on.
    for (BD_ADDR_t* a : {&master, &two, &stranger})
        EXPECT_EQ(U_BLUETOOTH_JSON_nNotifyDbItemsCommand(a, TRUE, onItems, nullptr), 0);
    const U32 ids[3] = {1001, 1002, 1003};
    auto notify = [&](const BD_ADDR_t& from, U32 id, const char* device, const char* fcid, int value) {
        return receive(from, msg(header(id, "notify", "notifyDbItems") + R"(,"params":{"dbItemArray":[{"deviceId":")" +
                                 device + "\",\"fcid\":\"" + fcid + "\",\"value\":" + std::to_string(value) + "}]}"));
    };
    // The lookup succeeds for a known item even when no value has arrived, and then yields
    // JSON_NO_VALUE. Groups not kept per device are read with device 0.
    auto cached = [](jsonDbItemGroup g, int device, const char* fcid) {
        U32 v = 0;
        EXPECT_TRUE(U_BLUETOOTH_JSON_bGetCachedDbItem(g, (jsonDeviceId)device, MAKE_FOURCHARID(fcid[0], fcid[1], fcid[2], fcid[3]), &v));
        return v;
    };
    EXPECT_EQ(cached(jsonDbItemGroupMasterStatus, 0, "IDEP"), JSON_NO_VALUE);
    EXPECT_EQ(notify(two, ids[1], "downrigger1", "IDEP", 1200), 0);
    // The master's own status is taken from the master alone, so device 2 reporting it changes
    // nothing.
    EXPECT_EQ(cached(jsonDbItemGroupMasterStatus, 0, "IDEP"), JSON_NO_VALUE);
    EXPECT_EQ(notify(master, ids[0], "downrigger1", "IDEP", 1200), 0);
    EXPECT_EQ(cached(jsonDbItemGroupMasterStatus, 0, "IDEP"), 1200u);
    EXPECT_EQ(notify(two, ids[1], "downrigger3", "SD11", 77), 0);
    // Client settings are stored under the device named in the item, not under the sender: device
    // 2 sets a value for device 3.
    EXPECT_EQ(cached(jsonDbItemGroupClientSettings, 3, "SD11"), 77u);
    EXPECT_EQ(notify(master, ids[0], "downriggerAll", "SD11", 78), 0);
    // An item for all downriggers does not spread to the single clients. Device 3 keeps 77, and
    // the others still have no value.
    for (int d = 1; d <= 4; d++) EXPECT_EQ(cached(jsonDbItemGroupClientSettings, d, "SD11"), d == 3 ? 77u : JSON_NO_VALUE);
    EXPECT_EQ(notify(stranger, ids[2], "downrigger4", "SLNG", 2), 0);
    // A shared setting is accepted even from an address that is in no slot.
    EXPECT_EQ(cached(jsonDbItemGroupSharedSettings, 0, "SLNG"), 2u);
    EXPECT_EQ(notify(master, ids[0], "downrigger2", "RDLC", 31), 0);
    EXPECT_EQ(cached(jsonDbItemGroupClientStatus, 2, "RDLC"), 31u);
    // This fcid belongs to no group, so it is not cached, but the notification is still valid and
    // reaches the callback.
    EXPECT_EQ(notify(master, ids[0], "downrigger1", "XXXX", 31), 0);
    EXPECT_EQ(U_BLUETOOTH_JSON_eGetValidDbItemGroup(FCC("XXXX")), jsonDbItemGroupUnknown);
    // Every notification reached its subscription's callback, which stays.
    EXPECT_EQ(g_calls.size(), 7u);
    EXPECT_EQ(pending(), 3);
    // More than the 12 ticks a plain request waits: a subscription that has received a
    // notification no longer times out.
    for (int t = 0; t < 20; t++) U_BLUETOOTH_JSON_vTimerTick();
    EXPECT_EQ(g_calls.size(), 7u);
    // This unit's own items count as from the control head.
    jsonDbItem own = {jsonDeviceIdDownrigger1, FCC("SSDL"), 9};
    // A null address stands for this unit itself, and from it a master setting is accepted.
    U_BLUETOOTH_JSON_vUpdateDatabaseItemEx(nullptr, &own);
    EXPECT_EQ(cached(jsonDbItemGroupMasterSettings, 0, "SSDL"), 9u);
}

TEST_F(Downrigger, CommandsFromThePeerAreRefused) {
    // These commands parse correctly and are answered with a failure response, not a NAK. The
    // response keeps the parameters its method needs, filled with neutral values, such as 0 bytes
    // or one "SNUL" item, because leaving them out would break the format.
    const struct {
        const char* method;
        const char* params;
        const char* paramsBack;
    } cases[] = {
        {"autoUp", R"({"deviceId":"downrigger1"})", "null"},
        {"manualUp", R"({"deviceId":"downrigger1","enable":true})", "null"},
        {"inlineTestMode", "null", "null"},
        {"forgetPairing", R"({"address":"01:02:03:04:05:06"})", "null"},
        {"softwareUpdate", R"({"version":3,"numBytes":10})", R"({"numBytes":0})"},
        {"notifyDbItems", R"({"enable":true})", R"({"dbItemArray":[{"deviceId":"downriggerAll","fcid":"SNUL","value":0}]})"},
    };
    U32 id = 500;
    for (const auto& c : cases) {
        g_sent.clear();
        EXPECT_EQ(receive(kPeer, msg(header(id, "command", c.method) + ",\"params\":" + c.params)), 0) << c.method;
        ASSERT_EQ(g_sent.size(), 1u) << c.method;
        const std::string& t = g_sent[0].text;
        EXPECT_EQ(tessix_test::jqField(t, "[.id,.type,.method,.result]|join(\",\")"),
                  std::to_string(id) + ",response," + c.method + ",failure");
        // Both sides go through tojson, so differences in spacing do not matter.
        EXPECT_EQ(tessix_test::jqField(t, ".params|tojson"), tessix_test::jqField(c.paramsBack, "tojson")) << t;
        id++;
    }
}

TEST_F(Downrigger, TheChallengeIsAnsweredWithTheNamedKey) {
    tessix_test::TempDir dir;
    setenv("TESSIX_CWD", dir.path().c_str(), 1);
    // The exponent must have no factor in common with phi, or it has no inverse. r has to be
    // smaller than n to come back unchanged, and n is below 2^32, so a product of two remainders
    // still fits in 64 bits.
    const U64 n = 65537ull * 65521ull, phi = 65536ull * 65520ull, e = 11;
    {
        // The inner block closes the file before the first challenge, so the key is on disk when
        // the module looks for it. The line gives the key number, n, the public exponent and its
        // inverse.
        std::ofstream f(dir.file(U_AUTHENTICATION_KEY_FILE));
        f << "3 " << n << " " << e << " " << U_MODULARMATH_ullModuloInverse((S64)e, (S64)phi) << "\n";
    }
    // Occupies slot 1 beforehand, so the end of the test can show that the challenger replaces it.
    BD_ADDR_t held = {9, 9, 9, 9, 9, 9};
    U_BLUETOOTH_JSON_nSetDeviceInfo(&held, jsonDeviceIdDownrigger1, "Old", "", 0, TRUE, jsonDeviceIdDownrigger1,
                                    jsonDeviceIdControlHead);
    // The challenge is r raised to e modulo n. Raising it to the inverse exponent returns r, which
    // only the holder of the key can do.
    const U64 r = 987654321, c = U_MODULARMATH_ullFastModularExponentiate(r, e, n);
    auto challenge = [&](int key) {
        g_sent.clear();
        return receive(kPeer, msg(header(60, "command", "authChallenge") +
                                  R"(,"params":{"deviceId":"downrigger1","version":12,"authKey":)" +
                                  std::to_string(key) + ",\"authData\":" + std::to_string(c) + "}"));
    };
    // Outside 0 to 9 the key table is not reached.
    for (int key : {10, -1, 2147483647}) {
        EXPECT_EQ(challenge(key), 0);
        ASSERT_EQ(g_sent.size(), 1u);
        // The refusal is an ordinary response with result failure and without parameters, so no
        // data leaves with it.
        EXPECT_EQ(g_sent[0].m.eResult, jsonResultFailure) << key;
        EXPECT_EQ(g_sent[0].m.sParams.eParamMask, 0);
    }
    EXPECT_EQ(challenge(3), 0);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].m.eResult, jsonResultOk);
    EXPECT_EQ(g_sent[0].m.u32MsgId, 60u);
    EXPECT_EQ(g_sent[0].m.sParams.u64AuthData, r);
    EXPECT_EQ(tessix_test::jqField(g_sent[0].text, ".params.version"), "12");
    // r is small enough for jq to handle exactly, unlike the 64-bit value in the round trip test.
    EXPECT_EQ(tessix_test::jqField(g_sent[0].text, ".params.authData"), std::to_string(r));
    // The unknown challenger took slot 1 as the master, not connected.
    jsonDeviceInfo info;
    ASSERT_EQ(U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(jsonDeviceIdDownrigger1, &info), 0);
    EXPECT_TRUE(same(info.bdAddress, kPeer));
    EXPECT_EQ(info.bConnected, FALSE);
    // The name "Old" is gone, so the slot was given a new entry and did not just get another
    // address.
    EXPECT_STREQ(info.cName, "");
    unsetenv("TESSIX_CWD");
}

TEST_F(Downrigger, SendersWriteTheirParameters) {
    // A writable copy for the sender, which takes the address to forget separately from the peer
    // it sends to.
    BD_ADDR_t forget = kOther;
    const struct {
        // Wrapped in a function so the sender runs inside printed(), one row at a time, and its
        // output can be checked.
        std::function<int()> send;
        const char* params;
    } cases[] = {
        {[&] { return U_BLUETOOTH_JSON_nManualUpCommand(&peer, jsonDeviceIdDownrigger2, FALSE, onResult, nullptr); },
         R"({"deviceId":"downrigger2","enable":false})"},
        {[&] { return U_BLUETOOTH_JSON_nSetDbItemCommand(&peer, jsonDeviceIdDownrigger4, FCC("SD1I"), 7, onResult,
                                                         nullptr); },
         R"({"deviceId":"downrigger4","fcid":"SD1I","value":7})"},
        {[&] { return U_BLUETOOTH_JSON_nGoToDepthPresetCommand(&peer, jsonDeviceIdDownrigger1, jsonDepthPresetRecall,
                                                               onResult, nullptr); },
         R"({"deviceId":"downrigger1","depthPreset":"recall"})"},
        {[&] { return U_BLUETOOTH_JSON_nForgetPairingCommand(&peer, &forget, onResult, nullptr); },
         R"({"address":"10:00:00:00:00:02"})"},
        {[&] { return U_BLUETOOTH_JSON_nSoftwareUpdateCommand(&peer, 5, 4096, onUpdate, nullptr); },
         R"({"version":5,"numBytes":4096})"},
        {[&] { return U_BLUETOOTH_JSON_nInlineTestModeCommand(&peer, onResult, nullptr); }, "null"},
        {[&] { return U_BLUETOOTH_JSON_nSoftwareUpdateProgress(&peer, 88, jsonResultMore, 64); }, R"({"numBytes":64})"},
    };
    for (const auto& c : cases) {
        g_sent.clear();
        std::string out = printed([&] { EXPECT_EQ(c.send(), 0); });
        // A mismatch line would mean that a sender filled in other parameters than the table
        // expects for its method, even if the text looked right.
        EXPECT_EQ(out.find("mismatch"), std::string::npos) << out;
        ASSERT_EQ(g_sent.size(), 1u);
        EXPECT_EQ(tessix_test::jqField(g_sent[0].text, ".params|tojson"), tessix_test::jqField(c.params, "tojson"))
            << g_sent[0].text;
    }
}

}  // namespace downrigger_test

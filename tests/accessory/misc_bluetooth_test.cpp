#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "accessory/u_misc_bluetooth.h"
#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"

namespace phone_link_test {

class PhoneLink : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_MISC_BLUETOOTH_vSetHci(&kFake);
        s_adapters.clear();
        s_open = true;
    }
    void TearDown() override { U_MISC_BLUETOOTH_vSetHci(nullptr); }

    // The kernel's adapters as the fake lists them (address in BlueZ order, least significant first).
    struct Adapter {
        U16 id;
        std::vector<U8> addr;
        bool raw, infoFails;
        std::vector<U8> ownAddr;  // what the adapter itself reports; empty: the read fails
    };
    static std::vector<Adapter> s_adapters;
    static bool s_open;
    static int fakeOpen() { return s_open ? 42 : -1; }
    static int fakeList(int sk, U16* ids, int max) {
        EXPECT_EQ(sk, 42);
        int n = 0;
        for (const Adapter& a : s_adapters)
            if (n < max) ids[n++] = a.id;
        return n;
    }
    static const Adapter* find(U16 id) {
        for (const Adapter& a : s_adapters)
            if (a.id == id) return &a;
        return nullptr;
    }
    static int fakeInfo(int, U16 id, U8 addr[6], BOOLEAN* raw) {
        const Adapter* a = find(id);
        if (!a || a->infoFails) return -1;
        memcpy(addr, a->addr.data(), 6);
        *raw = a->raw ? TRUE : FALSE;
        return 0;
    }
    static int fakeRead(U16 id, U8 addr[6]) {
        const Adapter* a = find(id);
        if (!a || a->ownAddr.empty()) return -1;
        memcpy(addr, a->ownAddr.data(), 6);
        return 0;
    }
    static void fakeClose(int sk) { EXPECT_EQ(sk, 42); }
    static constexpr U_MISC_BLUETOOTH_HCI kFake = {fakeOpen, fakeList, fakeInfo, fakeRead, fakeClose};
};
std::vector<PhoneLink::Adapter> PhoneLink::s_adapters;
bool PhoneLink::s_open = true;

TEST_F(PhoneLink, NamesAndNumbers) {
    EXPECT_EQ(U_MISC_BLUETOOTH_eFetchModelNumber(), 596u);
    EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchUnitName(), MODEL_pcFetchModelText(596));
    EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchModelName(), U_MISC_BLUETOOTH_pcFetchUnitName());
    H_DATABASE_bUpdateValueU32(FCC("SMDL"), 595, P_NORMAL);
    EXPECT_EQ(U_MISC_BLUETOOTH_eFetchModelNumber(), 595u);
    EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchModelName(), MODEL_pcFetchModelText(595));
    EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchManufacturerName(), U_MISC_BLUETOOTH_MANUFACTURER);

    EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchSerialNumber(), "00000000000");
    H_DATABASE_bUpdateValueU32(FCC("SEDU"), 12345, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SEIU"), 7, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SENU"), 42, P_NORMAL);
    EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchSerialNumber(), "12345070042");
    H_DATABASE_bUpdateValueU32(FCC("SENU"), 1234567, P_NORMAL);
    EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchSerialNumber(), "12345074567");

    const struct {
        bool present;
        U32 rev;
        const char* text;
    } revisions[] = {{false, 0, "1.0"},
                     {true, 0, "1.0."},
                     {true, 3, "3"},
                     {true, 123456789, "123456789"},
                     {true, 1234567890, "123456789"}};
    for (const auto& r : revisions) {
        H_DATABASE_vInit();
        if (r.present) H_DATABASE_bUpdateValueU32(FCC("CREV"), r.rev, P_NORMAL);
        EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchHardwareVersion(), r.text) << r.rev;
    }
    EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchFirmwareVersion(), "2.320");
    EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchCurrentLanguage(), "en");
    EXPECT_STREQ(U_MISC_BLUETOOTH_pcFetchSupportedLanguages(), "en");
}

std::vector<U8> bytes(const U8* p, int n) {
    return std::vector<U8>(p, p + n);
}

TEST_F(PhoneLink, ParameterGroups) {
    int n = -1;
    U_MISC_BLUETOOTH_pu8FetchExternalAccessoryMessageIDs(&n);
    EXPECT_EQ(n, 0);
    const U8* p = U_MISC_BLUETOOTH_pu8FetchDeviceMessageIDs(&n);
    EXPECT_EQ(bytes(p, n), (std::vector<U8>{0xEA, 0x00, 0xEA, 0x01}));
    p = U_MISC_BLUETOOTH_pu8FetchPowerProvidingCapability(&n);
    EXPECT_EQ(bytes(p, n), std::vector<U8>{0});
    p = U_MISC_BLUETOOTH_pu8MaximumCurrentDrawnFromDevice(&n);
    EXPECT_EQ(bytes(p, n), (std::vector<U8>{0, 0}));

    p = U_MISC_BLUETOOTH_pu8SupportedExternalAccessoryProtocol(&n);
    ASSERT_EQ(n, U_MISC_BLUETOOTH_PROTOCOL_GROUP);
    std::vector<U8> want = {0, 5, 0, 0, 1, 0, 25, 0, 1};
    for (const char* c = U_MISC_BLUETOOTH_PROTOCOL_NAME; *c; c++) want.push_back((U8)*c);
    want.push_back(0);
    for (U8 b : {0, 5, 0, 2, 0}) want.push_back(b);
    EXPECT_EQ(bytes(p, n), want);

    s_adapters = {{0, {0x66, 0x55, 0x44, 0x33, 0x22, 0x11}, false, false, {}}};
    p = U_MISC_BLUETOOTH_pu8BluetoothTransportComponent(&n);
    ASSERT_EQ(n, U_MISC_BLUETOOTH_TRANSPORT_GROUP);
    want = {0,   6,   0, 0, 0, 1, 0, 14, 0,  1, 'B', 'l',  'u',  'e',  't',  'o',  'o',
            't', 'h', 0, 0, 4, 0, 2, 0,  10, 0, 3,   0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    EXPECT_EQ(bytes(p, n), want);
    // No adapter: the group still ends in six bytes, all zero.
    s_open = false;
    p = U_MISC_BLUETOOTH_pu8BluetoothTransportComponent(&n);
    ASSERT_EQ(n, U_MISC_BLUETOOTH_TRANSPORT_GROUP);
    EXPECT_EQ(bytes(p + 28, 6), std::vector<U8>(6, 0));
}

TEST_F(PhoneLink, AdapterAddress) {
    const struct {
        const char* what;
        bool open;
        std::vector<Adapter> adapters;
        bool found;
        std::vector<U8> address;
    } cases[] = {
        {"no socket", false, {}, false, {0, 0, 0, 0, 0, 0}},
        {"no adapter", true, {}, false, {0, 0, 0, 0, 0, 0}},
        {"the last listed",
         true,
         {{0, {1, 2, 3, 4, 5, 6}, false, false, {}}, {3, {9, 8, 7, 6, 5, 4}, false, false, {}}},
         true,
         {4, 5, 6, 7, 8, 9}},
        {"its information fails",
         true,
         {{0, {1, 2, 3, 4, 5, 6}, false, true, {}}},
         false,
         {0, 0, 0, 0, 0, 0}},
        {"raw mode, read from the adapter",
         true,
         {{1, {0, 0, 0, 0, 0, 0}, true, false, {0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0}}},
         true,
         {0xF0, 0xE0, 0xD0, 0xC0, 0xB0, 0xA0}},
        {"raw mode, no answer", true, {{1, {0, 0, 0, 0, 0, 0}, true, false, {}}}, false, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        s_open = c.open;
        s_adapters = c.adapters;
        U8 out[6];
        memset(out, 0xCC, sizeof out);
        EXPECT_EQ(U_MISC_BLUETOOTH_bFetchMyBluetoothMACAddress(out), c.found ? TRUE : FALSE) << c.what;
        EXPECT_EQ(bytes(out, 6), c.address) << c.what;
    }
    WENDLE track;
    memset(&track, 0x5A, sizeof track);
    U_TORVANE_COMMON_vGenerateWendleUID(&track);
    for (size_t i = 0; i < sizeof track; i++) ASSERT_EQ(((U8*)&track)[i], 0x5A);
}

}  // namespace phone_link_test

#include "accessory/u_misc_bluetooth.h"

#include <bluetooth/bluetooth.h>
#include <bluetooth/hci.h>
#include <bluetooth/hci_lib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "runtime/h_database.h"
#include "runtime/l_log.h"

namespace {

constexpr int GROUP_BUFFER = 48;
constexpr int MAX_DEVICES = 16;
constexpr int READ_ADDRESS_TIMEOUT_MS = 1000;

U8 s_au8Group[GROUP_BUFFER];
char s_acSerialNumber[15];
char s_acHardwareVersion[10];
char s_acFirmwareVersion[24];

int bluezOpen(void) {
    return socket(AF_BLUETOOTH, SOCK_RAW | SOCK_CLOEXEC, BTPROTO_HCI);
}

int bluezDeviceList(int sk, U16* ids, int max) {
    auto* dl = (hci_dev_list_req*)calloc(1, sizeof(hci_dev_list_req) + (size_t)max * sizeof(hci_dev_req));
    if (!dl) {
        log_me("PMP - Can't allocate memory\r\n");
        return -1;
    }
    dl->dev_num = (uint16_t)max;
    int n = -1;
    if (ioctl(sk, HCIGETDEVLIST, (void*)dl) < 0) {
        log_me("PMP - Can't get device list\r\n");
    } else {
        n = dl->dev_num < max ? dl->dev_num : max;
        for (int i = 0; i < n; i++) ids[i] = dl->dev_req[i].dev_id;
    }
    free(dl);
    return n;
}

int bluezDeviceInfo(int sk, U16 id, U8 addr[6], BOOLEAN* raw) {
    hci_dev_info di;
    memset(&di, 0, sizeof di);
    di.dev_id = id;
    if (ioctl(sk, HCIGETDEVINFO, (void*)&di) < 0) return -1;
    memcpy(addr, di.bdaddr.b, 6);
    *raw = hci_test_bit(HCI_RAW, &di.flags) ? TRUE : FALSE;
    return 0;
}

int bluezReadAddress(U16 id, U8 addr[6]) {
    const int dd = hci_open_dev(id);
    if (dd < 0) return -1;
    bdaddr_t a;
    const int r = hci_read_bd_addr(dd, &a, READ_ADDRESS_TIMEOUT_MS);
    hci_close_dev(dd);
    if (r < 0) return -1;
    memcpy(addr, a.b, 6);
    return 0;
}

void bluezClose(int sk) {
    close(sk);
}

const U_MISC_BLUETOOTH_HCI s_bluez = {bluezOpen, bluezDeviceList, bluezDeviceInfo, bluezReadAddress,
                                      bluezClose};
const U_MISC_BLUETOOTH_HCI* s_pHci = &s_bluez;

// Appends one parameter; the new length.
int put(int at, U16 id, const void* data, int size) {
    const int length = 4 + size;
    s_au8Group[at] = (U8)(length >> 8);
    s_au8Group[at + 1] = (U8)length;
    s_au8Group[at + 2] = (U8)(id >> 8);
    s_au8Group[at + 3] = (U8)id;
    if (size) memcpy(s_au8Group + at + 4, data, (size_t)size);
    return at + length;
}

U32 fetch(const char (&key)[5]) {
    U32 value = 0;
    H_DATABASE_bFetchU32(FCC(key), &value);
    return value;
}

}  // namespace

MODEL_TYPE U_MISC_BLUETOOTH_eFetchModelNumber(void) {
    U32 model = MODEL_DEFAULT;
    H_DATABASE_bFetchU32(FCC("SMDL"), &model);
    return model;
}

const char* U_MISC_BLUETOOTH_pcFetchUnitName(void) {
    return MODEL_pcFetchModelText(U_MISC_BLUETOOTH_eFetchModelNumber());
}

const char* U_MISC_BLUETOOTH_pcFetchModelName(void) {
    return U_MISC_BLUETOOTH_pcFetchUnitName();
}

const char* U_MISC_BLUETOOTH_pcFetchManufacturerName(void) {
    return U_MISC_BLUETOOTH_MANUFACTURER;
}

const char* U_MISC_BLUETOOTH_pcFetchSerialNumber(void) {
    snprintf(s_acSerialNumber, sizeof s_acSerialNumber, "%05u%02u%04u", (unsigned)(fetch("SEDU") % 100000),
             (unsigned)(fetch("SEIU") % 100), (unsigned)(fetch("SENU") % 10000));
    return s_acSerialNumber;
}

const char* U_MISC_BLUETOOTH_pcFetchFirmwareVersion(void) {
    // The version record holds two-byte characters, high byte first: the phone reads plain text.
    const VERSION_INFO* v = VERSION_pversion_infoGetCurrentVersion();
    size_t n = 0;
    for (size_t i = 0; i + 1 < sizeof v->version && n + 1 < sizeof s_acFirmwareVersion; i += 2) {
        const char c = v->version[i + 1];
        if (v->version[i] == 0 && c == 0) break;
        s_acFirmwareVersion[n++] = c;
    }
    s_acFirmwareVersion[n] = 0;
    return s_acFirmwareVersion;
}

const char* U_MISC_BLUETOOTH_pcFetchHardwareVersion(void) {
    U32 rev = 0;
    if (!H_DATABASE_bFetchU32(FCC("CREV"), &rev)) return "1.0";
    if (rev == 0) return "1.0.";
    snprintf(s_acHardwareVersion, sizeof s_acHardwareVersion, "%d", (int)rev);
    return s_acHardwareVersion;
}

const U8* U_MISC_BLUETOOTH_pu8FetchExternalAccessoryMessageIDs(int* iLength) {
    *iLength = 0;
    return s_au8Group;
}

const U8* U_MISC_BLUETOOTH_pu8FetchDeviceMessageIDs(int* iLength) {
    static const U8 s_ids[] = {0xEA, 0x00, 0xEA, 0x01};
    *iLength = (int)sizeof s_ids;
    return s_ids;
}

const U8* U_MISC_BLUETOOTH_pu8FetchPowerProvidingCapability(int* iLength) {
    static const U8 s_none[] = {0};
    *iLength = 1;
    return s_none;
}

const U8* U_MISC_BLUETOOTH_pu8MaximumCurrentDrawnFromDevice(int* iLength) {
    static const U8 s_none[] = {0, 0};
    *iLength = 2;
    return s_none;
}

const U8* U_MISC_BLUETOOTH_pu8SupportedExternalAccessoryProtocol(int* iLength) {
    static_assert(sizeof U_MISC_BLUETOOTH_PROTOCOL_NAME == 21, "20 characters and the zero");
    const U8 identifier = 1, match = 0;
    int n = put(0, 0, &identifier, 1);
    n = put(n, 1, U_MISC_BLUETOOTH_PROTOCOL_NAME, sizeof U_MISC_BLUETOOTH_PROTOCOL_NAME);
    n = put(n, 2, &match, 1);
    *iLength = n;
    return s_au8Group;
}

const char* U_MISC_BLUETOOTH_pcFetchCurrentLanguage(void) {
    return "en";
}

const char* U_MISC_BLUETOOTH_pcFetchSupportedLanguages(void) {
    return "en";
}

const U8* U_MISC_BLUETOOTH_pu8BluetoothTransportComponent(int* iLength) {
    U8 address[6];
    U_MISC_BLUETOOTH_bFetchMyBluetoothMACAddress(address);
    const U8 identifier[2] = {0, 1};
    int n = put(0, 0, identifier, 2);
    n = put(n, 1, "Bluetooth", 10);
    n = put(n, 2, nullptr, 0);
    n = put(n, 3, address, 6);
    *iLength = n;
    return s_au8Group;
}

BOOLEAN U_MISC_BLUETOOTH_bFetchMyBluetoothMACAddress(U8* buffer) {
    U8 address[6] = {0, 0, 0, 0, 0, 0};
    BOOLEAN found = FALSE;
    const int sk = s_pHci->pfOpen();
    if (sk < 0) {
        log_me("PMP - Can't open HCI socket.\r\n");
    } else {
        U16 ids[MAX_DEVICES];
        const int n = s_pHci->pfDeviceList(sk, ids, MAX_DEVICES);
        for (int i = 0; i < n; i++) {
            U8 a[6];
            BOOLEAN raw = FALSE;
            if (s_pHci->pfDeviceInfo(sk, ids[i], a, &raw) != 0) continue;
            static const U8 zero[6] = {0, 0, 0, 0, 0, 0};
            // An adapter in raw mode does not report its address: ask the adapter itself.
            if (raw && memcmp(a, zero, 6) == 0 && s_pHci->pfReadAddress(ids[i], a) != 0) continue;
            memcpy(address, a, 6);
            found = TRUE;
        }
        s_pHci->pfClose(sk);
    }
    for (int i = 0; i < 6; i++) buffer[i] = address[5 - i];
    return found;
}

void U_TORVANE_COMMON_vGenerateWendleUID(WENDLE* pWendle) {
    (void)pWendle;
}

void U_MISC_BLUETOOTH_vSetHci(const U_MISC_BLUETOOTH_HCI* pHci) {
    s_pHci = pHci ? pHci : &s_bluez;
}

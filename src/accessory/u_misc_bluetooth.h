#pragma once
// The values with which the unit identifies itself to a phone as an accessory of its link (names,
// serial number, versions, message identifiers, power figures, the external accessory protocol,
// languages, the Bluetooth transport) and the local Bluetooth adapter's address.
//
// Parameter groups are runs of parameters, each a 4-byte header (total length, identifier; U16
// big-endian) and its data. Groups, serial number and versions live in static buffers that each
// call overwrites: one caller at a time.

#include "base/u_nav_twr.h"
#include "runtime/model.h"
#include "runtime/types.h"

typedef WENDLE_V1 WENDLE;

// The protocol the companion app opens (20 characters) and the maker's name: our own values.
#define U_MISC_BLUETOOTH_PROTOCOL_NAME "com.tessix.accessory"
#define U_MISC_BLUETOOTH_MANUFACTURER "Tessix"
constexpr int U_MISC_BLUETOOTH_PROTOCOL_GROUP = 35;
constexpr int U_MISC_BLUETOOTH_TRANSPORT_GROUP = 34;

// "SMDL", MODEL_DEFAULT (596) when the key does not exist.
MODEL_TYPE U_MISC_BLUETOOTH_eFetchModelNumber(void);
const char* U_MISC_BLUETOOTH_pcFetchUnitName(void);
const char* U_MISC_BLUETOOTH_pcFetchModelName(void);
const char* U_MISC_BLUETOOTH_pcFetchManufacturerName(void);
// "%05d%02d%04d" of "SEDU", "SEIU" and "SENU"; an absent key counts 0, a value wider than its
// field keeps its low digits.
const char* U_MISC_BLUETOOTH_pcFetchSerialNumber(void);
// The running software's version ("2.320").
const char* U_MISC_BLUETOOTH_pcFetchFirmwareVersion(void);
// "1.0" without "CREV", "1.0." for 0, else its value (at most nine digits).
const char* U_MISC_BLUETOOTH_pcFetchHardwareVersion(void);
const U8* U_MISC_BLUETOOTH_pu8FetchExternalAccessoryMessageIDs(int* iLength);
const U8* U_MISC_BLUETOOTH_pu8FetchDeviceMessageIDs(int* iLength);
const U8* U_MISC_BLUETOOTH_pu8FetchPowerProvidingCapability(int* iLength);
const U8* U_MISC_BLUETOOTH_pu8MaximumCurrentDrawnFromDevice(int* iLength);
const U8* U_MISC_BLUETOOTH_pu8SupportedExternalAccessoryProtocol(int* iLength);
const char* U_MISC_BLUETOOTH_pcFetchCurrentLanguage(void);
const char* U_MISC_BLUETOOTH_pcFetchSupportedLanguages(void);
// The transport group, ending in the adapter's address (zero when none answered).
const U8* U_MISC_BLUETOOTH_pu8BluetoothTransportComponent(int* iLength);
// The local adapter's address into six bytes, most significant first: the last adapter the
// kernel lists. False, and the address zero, when no adapter answered or the HCI calls failed.
BOOLEAN U_MISC_BLUETOOTH_bFetchMyBluetoothMACAddress(U8* buffer);
// Leaves the track record as it is: the track keeps the identifier it has.
void U_TORVANE_COMMON_vGenerateWendleUID(WENDLE* pWendle);

// The kernel's HCI interface as the address look-up uses it; BlueZ's by default. Addresses in
// BlueZ order (byte 0 least significant).
typedef struct {
    int (*pfOpen)(void);                                                    // a raw HCI socket, or -1
    int (*pfDeviceList)(int sk, U16* pu16Ids, int nMax);                    // the listed adapters, or -1
    int (*pfDeviceInfo)(int sk, U16 u16Id, U8 au8Addr[6], BOOLEAN* pbRaw);  // 0, or -1
    int (*pfReadAddress)(U16 u16Id, U8 au8Addr[6]);  // asks the adapter itself; 0, or -1
    void (*pfClose)(int sk);
} U_MISC_BLUETOOTH_HCI;
// Another interface (a test's); none restores BlueZ's.
void U_MISC_BLUETOOTH_vSetHci(const U_MISC_BLUETOOTH_HCI* pHci);

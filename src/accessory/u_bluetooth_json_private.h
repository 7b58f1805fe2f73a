#pragma once
// What the downrigger protocol's own files share.

#include "accessory/u_bluetooth_json.h"

// Whether an address is all zero.
bool U_BLUETOOTH_JSON_bNoAddress(const BD_ADDR_t* pBdAddress);
bool U_BLUETOOTH_JSON_bSameAddress(const BD_ADDR_t* a, const BD_ADDR_t* b);
// Slot 1 cleared and given the peer as master downrigger (id 1), connected or not.
void U_BLUETOOTH_JSON_vSetMaster(const BD_ADDR_t* pBdAddress, BOOLEAN bConnected);
// The device-information pump of the tick.
void U_BLUETOOTH_JSON_vPumpDeviceInfo(void);

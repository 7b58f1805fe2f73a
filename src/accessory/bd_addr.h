#pragma once
// The Bluetooth device address that every accessory protocol carries.

#include "runtime/types.h"

// A Bluetooth device address, BD_ADDR0 the least significant byte; all zero means none.
typedef struct {
    U8 BD_ADDR0, BD_ADDR1, BD_ADDR2, BD_ADDR3, BD_ADDR4, BD_ADDR5;
} BD_ADDR_t;

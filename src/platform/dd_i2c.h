#pragma once
// An I2C bus device ("/dev/i2c-N" under TESSIX_ROOT). On the unit it is the kernel's character
// device: a chip is selected by its bus address, a write sends bytes to it and a read takes bytes
// from it. Off the unit the device may be a plain file standing for one chip's registers: a
// one-byte write sets the register address, a read returns the registers from there on.

#include "runtime/types.h"

// A descriptor, or -1 with errno.
int DD_I2C_nOpen(const char* device);
BOOLEAN DD_I2C_bSelect(int fd, U8 address);
// Bytes transferred, or -1.
S32 DD_I2C_s32Write(int fd, const U8* bytes, U32 count);
S32 DD_I2C_s32Read(int fd, U8* bytes, U32 count);
void DD_I2C_vClose(int fd);

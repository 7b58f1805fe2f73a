#pragma once
// Every absolute device, sysfs and mount path of the platform layers goes through here, so that
// tests and the PC run can place the unit's file tree under a folder of their own.

#include <string>

#include "runtime/types.h"

// The path under TESSIX_ROOT when that is set, else the path itself. Returns buffer, or none when
// the result does not fit.
const char* DD_PATH_cpDevicePath(const char* path, char* buffer, U32 size);
std::string DD_PATH_sDevicePath(const char* path);
// True only on the unit's own board with TESSIX_ROOT unset; the system clock is set only then.
BOOLEAN DD_PATH_bOnDevice(void);

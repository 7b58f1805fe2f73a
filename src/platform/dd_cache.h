#pragma once
// Cache and power-board hooks of the unit; they have no effect on this platform.

#include "runtime/types.h"

void DD_CACHE_vSetNonCacheableArea0(void* first, void* last);
void DD_CACHE_vSetNonCacheableArea1(void* first, void* last);
void DD_CACHE_vResetNonCacheableArea0(void);
void DD_CACHE_vResetNonCacheableArea1(void);
void DD_CACHE_vFlush(void);
void DD_CACHE_vEnable(void);
void DD_CACHE_vDisable(void);

/*
 * Gives the cache hooks empty bodies, so callers link unchanged and the area bounds are ignored.
 */
#include "platform/dd_cache.h"

void DD_CACHE_vSetNonCacheableArea0(void*, void*) {}
void DD_CACHE_vSetNonCacheableArea1(void*, void*) {}
void DD_CACHE_vResetNonCacheableArea0(void) {}
void DD_CACHE_vResetNonCacheableArea1(void) {}
void DD_CACHE_vFlush(void) {}
void DD_CACHE_vEnable(void) {}
void DD_CACHE_vDisable(void) {}

// Stand-in: reverse gain until the gain curves exist.
#include "sonar/standin_simson.h"

#include <string.h>

void S_TVG_ReverseTvgSonar(PING_DESCRIPTOR* pPing, U8* pu8TvgdData, U8* pu8RawData) {
    if (!pPing || pu8TvgdData == pu8RawData) return;
    U32 n = pPing->u32NumberOfSamples < PING_MAX_SAMPLES ? pPing->u32NumberOfSamples : PING_MAX_SAMPLES;
    memmove(pu8RawData, pu8TvgdData, n);
}

/*
 * Clears and copies stored sonar columns while each column keeps the au8Data buffer it was given.
 */
#include "sonar/s_tsu.h"

#include <string.h>

void S_TSU_vResetColumn(TSU_STORE_COLUMN* c) {
    c->fDepthMetres = 0;
    c->fHeadingTrueDegrees = 0;
    c->u8SampleFactor = 1;
    c->u32SamplesInStore = 0;
    c->bNoiseTooHighForBlend = FALSE;
    c->Location.bPositionValid = FALSE;
    c->u32TimeStamp = 0;
    c->HeadingSource = HEADING_SOURCE_NO_DATA;
    c->u32PingIndex = 0;
    if (c->au8Data) memset(c->au8Data, 0, c->u32TSUDataLength);
}

void S_TSU_vCopyTsuColumn(TSU_STORE_COLUMN* pDest, const TSU_STORE_COLUMN* pSrc) {
    if (pDest == pSrc) return;
    // The struct assignment overwrites the pointer too, so it is saved first and put back before
    // the samples are copied.
    U8* own = pDest->au8Data;
    *pDest = *pSrc;
    pDest->au8Data = own;
    if (own && pSrc->au8Data) memmove(own, pSrc->au8Data, pSrc->u32TSUDataLength);
}

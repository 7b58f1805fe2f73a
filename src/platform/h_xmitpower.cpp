#include "platform/h_xmitpower.h"

TXPOWER H_XMITPOWER_eSelectTransmitPower(float fDepthInMetres, BOOLEAN bIceMode) {
    if (bIceMode) {
        // Ten and sixty feet as the depth's own precision holds them, so that a depth given as
        // exactly 60 ft (18.288f, just above 18.288) still counts as 60 ft.
        if (fDepthInMetres < 3.048f) return TXPOWER_LOW;
        return fDepthInMetres <= 18.288f ? TXPOWER_MED : TXPOWER_HI;
    }
    if (fDepthInMetres < 15.0f) return TXPOWER_LOW;
    return fDepthInMetres <= 55.0f ? TXPOWER_MED : TXPOWER_HI;
}

// The shoreline source's face to the sounding store.
#include "livemap/u_shorelineextractor.h"

#include <sys/stat.h>

#include <string>

#include "livemap/u_qmkslwrapper.h"
#include "runtime/l_log.h"

// Forwards the sounding store's calls to the single global grid record, adding a marker-file test
// before a load and an availability test before tiling; a card is verified first, then a box
// prepared, then its points fetched.
BOOLEAN U_SHORELINEEXTRACTOR_bInvalidateQZFlatruleCard(void) {
    return U_QMKSLWRAPPER_bInvalidateQZFlatruleCard();
}

BOOLEAN U_SHORELINEEXTRACTOR_bVerifyQZFlatruleCard(const char* cPath, S32 s32Device) {
    // Runs before the marker test, so the early FALSE below also comes after the previous card's
    // invalidation.
    U_QMKSLWRAPPER_bInvalidateQZFlatruleCard();
    struct stat st;
    // No separator is added: "/card/" gives "/card/Tkmark/qzudgrid.bin".
    const std::string marker = std::string(cPath) + "Tkmark/qzudgrid.bin";
    if (stat(marker.c_str(), &st) != 0) return FALSE;
    log_me("[%d]%s: blank-chart card in slot %d\n", __LINE__, __func__, (int)s32Device);
    return U_QMKSLWRAPPER_bLoadQZFlatruleCardQmk(cPath);
}

BOOLEAN U_SHORELINEEXTRACTOR_bFlatruleSLAviable(void) {
    return U_QMKSLWRAPPER_bFlatruleSLAviable();
}

BOOLEAN U_SHORELINEEXTRACTOR_bPrepareSLTiling(double dLatMin, double dLatMax, double dLongMin,
                                              double dLongMax) {
    if (!U_QMKSLWRAPPER_bFlatruleSLAviable()) return FALSE;
    return U_QMKSLWRAPPER_bPrepareSLTiling(dLatMin, dLatMax, dLongMin, dLongMax);
}

S32 U_SHORELINEEXTRACTOR_s32GetSL(double* pdLat, double* pdLong, float* pfDpt, float* pfBT, S32 s32Index,
                                  S32 s32Size) {
    // The result is a count, not an index: 20 points added from 100 make 120 the next s32Index.
    return U_QMKSLWRAPPER_s32GetSL(pdLat, pdLong, pfDpt, pfBT, s32Index, s32Size);
}

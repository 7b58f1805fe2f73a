// Stand-in until the shoreline extractor is built: the card's marker file stands for a loaded grid;
// its points are those a test hands over.
#include "livemap/standin_shorelineextractor.h"

#include <sys/stat.h>

#include <string>

#include "runtime/l_log.h"

namespace {
BOOLEAN s_bHasQmkQZ = FALSE;
double s_dLatMin, s_dLatMax, s_dLongMin, s_dLongMax;
// Built on first use, so it exists even for a call made during the static initialisation of
// another unit.
std::vector<LIVEMAP_SOUNDING>& points() {
    static std::vector<LIVEMAP_SOUNDING> s_points;
    return s_points;
}
}  // namespace

void U_SHORELINEEXTRACTOR_vSetStandInShoreline(const std::vector<LIVEMAP_SOUNDING>& p) {
    points() = p;
}

BOOLEAN U_SHORELINEEXTRACTOR_bInvalidateQZFlatruleCard(void) {
    s_bHasQmkQZ = FALSE;
    return TRUE;
}

// cPath needs its closing slash, since the marker name is appended directly. Clearing the flag
// first means that a failed check also forgets the card found before.
BOOLEAN U_SHORELINEEXTRACTOR_bVerifyQZFlatruleCard(const char* cPath, S32 s32Device) {
    s_bHasQmkQZ = FALSE;
    struct stat st;
    const std::string marker = std::string(cPath) + "Tkmark/qzudgrid.bin";
    if (stat(marker.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FALSE;
    log_me("[%d]%s: blank-chart card in slot %d\n", __LINE__, __func__, (int)s32Device);
    s_bHasQmkQZ = TRUE;
    return TRUE;
}

BOOLEAN U_SHORELINEEXTRACTOR_bFlatruleSLAviable(void) {
    return s_bHasQmkQZ;
}

// The box is kept even without a card; the result only tells whether one is loaded.
BOOLEAN U_SHORELINEEXTRACTOR_bPrepareSLTiling(double dLatMin, double dLatMax, double dLongMin,
                                              double dLongMax) {
    s_dLatMin = dLatMin;
    s_dLatMax = dLatMax;
    s_dLongMin = dLongMin;
    s_dLongMax = dLongMax;
    return s_bHasQmkQZ;
}

// Appends from s32Index and returns the number added, not the new end. s32Size is the whole
// buffer, so index 5 of 8 leaves room for three points. A box with dLongMin above dLongMax matches
// none.
S32 U_SHORELINEEXTRACTOR_s32GetSL(double* pdLat, double* pdLong, float* pfDpt, float* pfBT, S32 s32Index,
                                  S32 s32Size) {
    S32 n = 0;
    for (const LIVEMAP_SOUNDING& p : points()) {
        if (s32Index + n >= s32Size) break;
        if (p.dLat < s_dLatMin || p.dLat > s_dLatMax || p.dLong < s_dLongMin || p.dLong > s_dLongMax)
            continue;
        pdLat[s32Index + n] = p.dLat;
        pdLong[s32Index + n] = p.dLong;
        pfDpt[s32Index + n] = p.fDpt;
        pfBT[s32Index + n] = p.fBT;
        n++;
    }
    return n;
}

// Stand-in of the live-map generator's redraw notice (see the header).
#include "livemap/standin_mapgenerator.h"

#include <atomic>

#include "runtime/h_database.h"

BOOLEAN U_MAPGENERATOR_bSetZqlUpdated(void) {
    H_DATABASE_bUpdateValueBoolean(FCC("CALL"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("CACD"), TRUE, P_NORMAL);
    return TRUE;
}

namespace {
std::atomic<BOOLEAN> s_bHasSocialData{FALSE};
}

BOOLEAN U_SOCIALDATAMNG_bHasSocialData(void) {
    return s_bHasSocialData.load();
}

void U_SOCIALDATAMNG_vSetHasSocialData(BOOLEAN bHas) {
    s_bHasSocialData.store(bHas);
}

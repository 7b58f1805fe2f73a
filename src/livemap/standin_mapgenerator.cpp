// Stand-in of the live-map generator's redraw notice (see the header).
#include "livemap/standin_mapgenerator.h"

#include "runtime/h_database.h"

BOOLEAN U_MAPGENERATOR_bSetZqlUpdated(void) {
    H_DATABASE_bUpdateValueBoolean(FCC("CALL"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("CACD"), TRUE, P_NORMAL);
    return TRUE;
}

// Stand-in of the cursor move to an AIS target (see the header).
#include "navscreens/standin_navais.h"

#include "base/gp_navig.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "navscreens/standin_navinfo.h"
#include "runtime/h_database.h"
#include "sensors/u_ais.h"

// A null target, or a position that cannot be projected, returns before anything is recorded or
// written, so the cursor stays as it was.
void T_NAV_vCursorToAisPoint(ais_DeviceInfo* pTarget) {
    if (!pTarget) return;
    const POSITION to = {pTarget->aisInfo.Latitude, pTarget->aisInfo.Longitude};
    POINT cursor;
    if (nv_DegrToMeter(&to, &cursor) != NV_SUCCESS) return;
    T_NAV_INFO_vRecordCall("CursorToAisPoint %d %d", (int)cursor.x, (int)cursor.y);
    T_NAV_vMakeCursorActive();
    // Latitude is the vertical axis of the projection, so ICLT takes y and ICLN takes x. The two
    // degree keys below come from the same position, which keeps both pairs on one spot.
    H_DATABASE_bUpdateEverythingS32(FCC("ICLT"), cursor.y, P_NORMAL, D_POSITION_LAT_MM, nullptr,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("ICLN"), cursor.x, P_NORMAL, D_POSITION_LON_MM, nullptr,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("ICTD"), (float)to.lat, P_NORMAL, D_POSITION_LAT, nullptr,
                                      DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("ICND"), (float)to.lon, P_NORMAL, D_POSITION_LON, nullptr,
                                      DB_NO_TIMEOUT);
    S32 x = 0, y = 0;
    // Without both boat coordinates the cursor has still moved; only its distance and bearing keep
    // their earlier values.
    if (H_DATABASE_bFetchS32(FCC("ILAT"), &y) && H_DATABASE_bFetchS32(FCC("ILON"), &x))
        T_NAV_vUpdateCursorDistAndBearing(POINT{x, y}, cursor);
}

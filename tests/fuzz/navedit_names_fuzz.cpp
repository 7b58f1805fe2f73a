// The edit screens that nothing in the unit opens, over stored names and position texts of any
// bytes: waypoint names of 12 bytes and track and route names of 20 (8-bit or 2-byte, without an
// end, preset codes), latitude and longitude texts of any characters ending within their 32 bytes (full-width digits too),
// through the name and position editors and the renders, with random keys. The input:
// byte 0: the language (% 27); byte 1: bits 0-1 the position format (5 + % 3), bit 2 a
// man-overboard waypoint, bit 3 answers the questions with Yes; then 12 bytes of waypoint name,
// 20 of track name, 20 of route name, 32 of latitude text, 32 of longitude text; the rest are
// keys (value % 5: up, right, down, left, exit), each screen taking the next run of them.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "menu/t_messagebox.h"
#include "nav/t_nav.h"
#include "nav_fuzz_unit.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_priv.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_navedit.h"

namespace {

const char* const kTitle[NUMBER_OF_LANGUAGES] = {
    "T", "T", "T", "T", "T", "T", "T", "T", "T", "T", "T", "T", "T", "T",
    "T", "T", "T", "T", "T", "T", "T", "T", "\0T\0", "\0T\0", "\0T\0", "\0T\0", "\0T\0"};

struct Setting : navfuzz::Unit {
    std::vector<U32> pixels;
    BITMAP bitmap;
    Setting() : pixels(400 * 480) {
        G_TRUETYPE_bInit();
        G_BUFFERS_pCreateBitmap(800, 480, &bitmap, pixels.data());
    }
};

void done(U32) {}
void track(U16) {}
void route(U16, BOOLEAN) {}

// Runs keys through the open screen, drawing after each; checks the edit positions stay inside
// their buffers.
void drive(Setting& s, const uint8_t*& keys, size_t& left, size_t n) {
    static const CURSOR_POSITION kDirs[4] = {CURSOR_NORTH, CURSOR_EAST, CURSOR_SOUTH, CURSOR_WEST};
    T_NAV_EDIT_vRender(&s.bitmap, nullptr);
    for (size_t i = 0; i < n && left > 0; i++, keys++, left--) {
        MSG_KEY_CHANGE m{};
        m.state = KEY_DOWN;
        m.count = 1 + (*keys >> 7);
        const U8 k = (U8)(*keys % 5);
        m.key = k == 4 ? KEYBIT_EXIT : KEYBIT_CURSOR;
        m.cursor = k < 4 ? kDirs[k] : CURSOR_NORTH;
        T_NAV_EDIT_bHandleKeys(&m);
        T_NAV_EDIT_vRender(&s.bitmap, nullptr);
        if (s_WptEdit.nPosition < 0 || s_WptEdit.nPosition >= (S32)sizeof s_WptEdit.sLat) abort();
        if (s_TrkEdit.nPosition < 0 || s_TrkEdit.nPosition > 16) abort();
        if (s_RteEdit.eState == RTE_EDIT_NAME_VALUE && (s_RteEdit.nPosition < 0 || s_RteEdit.nPosition > 6))
            abort();
        if (s_RteEdit.Route.nCount > MAX_ROUTE_POINTS) abort();
    }
}

void answer(bool bYes, void (*yes)(void), void (*no)(void)) {
    if (T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF) == 0) return;
    // The questions are asked in the current language: their texts are matched in its form.
    for (const char* const* t : {Save_Changes, Discard_Incomplete_Route})
        T_MESSAGEBOX_vRemoveAllMatching(t[nCurrentLanguage()]);
    if (bYes)
        yes();
    else
        no();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    constexpr size_t kHead = 2 + 12 + 20 + 20 + 32 + 32;
    if (size < kHead) return 0;
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), data[0] % NUMBER_OF_LANGUAGES, P_NORMAL);
    U_WSTRING_vUpdateCurrentLanguage();
    H_DATABASE_bUpdateValueU32(FCC("SIPF"), 5 + (data[1] & 3) % 3, P_NORMAL);
    const bool yes = data[1] & 8;
    const uint8_t* p = data + 2;

    T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
    WAYPOINT w{};
    w.u8Status = (data[1] & 4) ? WPT_STATUS_MOB : WPT_STATUS_WAYPOINT;
    w.u8Icon = p[0];
    w.u16Depth = (U16)(p[1] << 8 | p[2]);
    w.u32DateTime = 1700000000;
    w.pt = POINT{1000000, 5000000};
    memcpy(w.sName, p, 12);
    const U16 a = T_NAV_nAddWaypoint(&w, TRUE);
    w.u8Status = WPT_STATUS_WAYPOINT;
    w.pt.x += 1000;
    const U16 b = T_NAV_nAddWaypoint(&w, TRUE);
    p += 12;
    U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
    U_NAV_vAddTrackPoint(&s_CurrentTrack, POINT{1000000, 5000000}, 0, FALSE);
    U_NAV_vAddTrackPoint(&s_CurrentTrack, POINT{1000100, 5000100}, 0, FALSE);
    char name[22] = {};  // ended as narrow and as wide text, as the store takes a name
    memcpy(name, p, 20);
    const U16 t = T_NAV_nAddTrack(&s_CurrentTrack, 1700000000, name, FALSE);
    U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
    p += 20;
    ROUTE r{};
    r.u32DateTime = 1700000000;
    memcpy(r.sName, p, 20);
    if (a != NAV_NO_INDEX && b != NAV_NO_INDEX) {
        r.anWaypoint[r.nCount++] = a;
        r.anWaypoint[r.nCount++] = b;
    }
    const U16 rt = T_NAV_u16RouteAdd(&r);
    p += 20;
    const uint8_t* lat = p;
    const uint8_t* lon = p + 32;
    const uint8_t* keys = data + kHead;
    size_t left = size - kHead;
    const size_t run = left / 6 + 1;

    if (a != NAV_NO_INDEX) {
        T_NAV_EDIT_vEditWaypointSetup(a, done, done, kTitle);
        L_MUTEX_LockWait(RES_NAV_EDIT);
        memcpy(s_WptEdit.sLat, lat, 32);
        memcpy(s_WptEdit.sLon, lon, 32);
        // The formatter always ends its texts, and the editors never move an end.
        s_WptEdit.sLat[30] = s_WptEdit.sLat[31] = s_WptEdit.sLon[30] = s_WptEdit.sLon[31] = 0;
        L_MUTEX_Unlock(RES_NAV_EDIT);
        drive(s, keys, left, run);
        answer(yes, T_NAV_vEWSave, T_NAV_vEWCancel);
    }
    if (t != NAV_NO_INDEX) {
        T_NAV_EDIT_vEditTrackSetup(t, done, done, kTitle);
        drive(s, keys, left, run);
        answer(yes, T_NAV_vETSave, T_NAV_vETCancel);
    }
    if (rt != NAV_NO_INDEX) {
        T_NAV_EDIT_vEditRouteSetup(rt, done, done, kTitle);
        drive(s, keys, left, run);
        answer(yes, T_NAV_vERSave, T_NAV_vERCancel);
        T_NAV_EDIT_vRouteInfoSetup(rt, kTitle);
        drive(s, keys, left, run);
        if (T_NAV_EDIT_bSelectRouteSetup(yes, route, nullptr, kTitle)) drive(s, keys, left, run);
    }
    if (T_NAV_EDIT_bSelectTrackSetup(track, nullptr, kTitle)) drive(s, keys, left, run);
    T_NAV_EDIT_vResetState();
    return 0;
}

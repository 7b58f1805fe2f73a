// Opening a port's pilot-book page from the info window.
#include <stdio.h>
#include <string.h>

#include "chartsource/u_chart_cache.h"
#include "nav/t_nav_newdata.h"
#include "navscreens/t_nav_info_priv.h"
#include "pilotbook/t_html.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"

namespace {

// Finds the pilot-book file of the port at a point, turns its name into a URL on the card that
// holds the chart and loads the page. T_NAV_INFO_vOpenPilotBook owns the text buffers and runs
// vOpen under the chart recovery; vOpen stops silently at the first step that fails. Whatever the
// outcome, bRetrievingData ends up FALSE.
constexpr U32 kMaskClose = 0x1FFFE;
constexpr U32 kBuffer = 127;

struct PILOT_BOOK {
    POINT pt;
    char* file;
    char* path;
    char* marina;
};

// A page name stays under the pilot-book folder: no ".." part (it follows "pb", so a leading '/' is
// its own separator).
bool bSafePage(const char* f) {
    for (const char* p = f; (p = strstr(p, "..")) != nullptr; p += 2) {
        // "/a/../b" is refused while "/a..b" passes, since its dots are no path part of their own.
        const bool start = p == f || p[-1] == '/';
        const bool end = p[2] == 0 || p[2] == '/';
        if (start && end) return false;
    }
    return true;
}

void vOpen(void* pv) {
    PILOT_BOOK* b = static_cast<PILOT_BOOK*>(pv);
    S32 slot = -1;
    if (!T_NAV_INFO_bPortHasPilotBookEntry(&b->pt, b->file, 126, b->marina, 126, &slot)) return;
    if (!T_NAV_INFO_bPilotBookPath(b->file, b->path, kBuffer)) return;
    const HTML_DEVICE device = U_CHART_CACHE_s32GetChartDevice(slot) == 1 ? HTML_DEVICE_MMC1 : HTML_DEVICE_MMC0;
    char* url = T_HTML_psMakeURL("file", nullptr, device, b->path);
    if (!url) return;
    T_HTML_vLoadURL(0, url, device, b->marina, 0);
    H_MEMORY_vFree(url);
    BOOLEAN available = FALSE;
    // The page is already loaded by now; these tests only decide whether the view is switched to
    // it.
    if (!H_DATABASE_bFetchBoolean(FCC("IPPB"), &available) || !available ||
        U_VIEW_eCurrentView() == CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY)
        return;
    T_NAV_vSetOpenPilotBook(TRUE);
    H_DATABASE_bUpdateValueBoolean(FCC("SVCH"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("CVAS"), 3, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, P_NORMAL);
    L_MUTEX_LockWait(RES_NAV_INFO);
    U_KEYBOARD_bUnregisterKeys(M_NAV, kMaskClose);
    U_VIEW_bUnRegisterLayer(NAV_INFO_LAYER);
    s_bKeysRegistered = FALSE;
    T_NAV_INFO_vUnlock();
}

char* psBuffer() {
    char* p = static_cast<char*>(H_MEMORY_pvMalloc(kBuffer));
    memset(p, 0, kBuffer);
    return p;
}

}  // namespace

BOOLEAN T_NAV_INFO_bPilotBookPath(char* pFile, char* pPath, U32 nPath) {
    for (char* c = pFile; *c; c++)
        if (*c == '\\') *c = '/';
    // The path and the name go into nPath bytes: a name too long for it is not opened.
    if (!bSafePage(pFile)) return FALSE;
    // snprintf returns the length it needed, so n >= nPath means a cut path; with 127 bytes the
    // 18-character prefix leaves 108 for the name.
    const int n = snprintf(pPath, nPath, "devediro/charts/pb%s", pFile);
    return n >= 0 && n < (int)nPath ? TRUE : FALSE;
}

void T_NAV_INFO_vOpenPilotBook(const POINT* pptMM, const POSITION*) {
    // Allocated outside vOpen, so the buffers are released below even when the recovery cuts vOpen
    // short.
    PILOT_BOOK b = {*pptMM, psBuffer(), psBuffer(), psBuffer()};
    U_CHART_CACHE_bRunWithRecovery(vOpen, &b);
    H_MEMORY_vFree(b.file);
    H_MEMORY_vFree(b.path);
    H_MEMORY_vFree(b.marina);
    L_MUTEX_LockWait(RES_NAV_INFO);
    s_Info.bRetrievingData = FALSE;
    T_NAV_INFO_vUnlock();
}

// The HTML task: loading pages of the card's pilot book, the pane's selection and scrolling, and
// drawing the pane off screen for the view task to copy.
#include "pilotbook/t_html.h"

#include <ctype.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <initializer_list>
#include <string>

#include "base/u_wstring.h"
#include "chartsource/u_chart_cache.h"
#include "graphics/g_bmp.h"
#include "graphics/g_box.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "menu/u_menu_fonts.h"
#include "pilotbook/t_html_icons.h"
#include "platform/dd_path.h"
#include "runtime/error.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_nav.h"
#include "view/t_view.h"

namespace {

// Index 0 goes with CSD0 and HTML_DEVICE_MMC0, index 1 with CSD1 and HTML_DEVICE_MMC1. Both roots
// end in a slash because the pilot-book paths are appended to them as they stand.
const char* const kCardRoots[] = {"/mnt/mmc0/", "/mnt/mmc1/"};
const char kPilotBook[] = "devediro/charts/pb/";
const char kHomePage[] = "devediro/charts/pb/index.pbp";

HTML_BROWSER_INFO s_HtmlBrowserInfo;
// A U32 holds two 16-bit pixels, hence the division by 2. Both buffers are sized for the full
// screen width, so a change of the split only reshapes the bitmaps and needs no new memory.
U32 HtmlBitmapBuffer0[HTML_SCREEN_WIDTH * HTML_BITMAP_HEIGHT / 2];
U32 HtmlBitmapBuffer1[HTML_SCREEN_WIDTH * HTML_BITMAP_HEIGHT / 2];
BOOLEAN s_bKeysRegistered = FALSE;

HTML_BROWSER_INFO& browser() {
    return s_HtmlBrowserInfo;
}

// A device that is neither card gives an empty string and not null, so the result can go straight
// into a std::string or a %s.
const char* pcCardRoot(HTML_DEVICE eDevice) {
    return eDevice == HTML_DEVICE_MMC0 ? kCardRoots[0] : eDevice == HTML_DEVICE_MMC1 ? kCardRoots[1] : "";
}

bool bCardDevice(HTML_DEVICE eDevice) {
    return eDevice == HTML_DEVICE_MMC0 || eDevice == HTML_DEVICE_MMC1;
}

// The copy belongs to the caller, who releases it with H_MEMORY_vFree. Null comes back for a null
// string and also when the pool has no memory.
char* pcPoolCopy(const char* s) {
    if (!s) return nullptr;
    const size_t n = strlen(s);
    auto* p = static_cast<char*>(H_MEMORY_pvMalloc((U32)n + 1));
    if (p) memcpy(p, s, n + 1);
    return p;
}

// Queues the load for the HTML task, so that a caller on another task does not lay out a page
// itself. Both strings are copied, which lets callers pass local buffers; vHandleLoad frees the
// copies. A null pURL asks for the current page again, and eDevice and the comment then play no
// part.
void vSendLoad(const char* pURL, HTML_DEVICE eDevice, const char* pComment, BOOLEAN bRelative,
               BOOLEAN bFallback) {
    auto* msg = static_cast<MSG_HTML_LOAD_URL*>(H_MEMORY_pvMalloc(sizeof(MSG_HTML_LOAD_URL)));
    if (!msg) return;
    memset(msg, 0, sizeof *msg);
    msg->header.Cmd = CMD_ID_HTML_LOAD_URL;
    msg->s32BrowserId = 0;
    msg->pURL = pcPoolCopy(pURL);
    msg->pSearchComment = pcPoolCopy(pComment);
    msg->eDevice = eDevice;
    msg->bRelative = bRelative;
    msg->bFallback = bFallback;
    L_MBOX_Send(M_HTML, &msg->header.msghdr, 3, 0);
}

bool bFileExists(const char* unitPath) {
    char path[PATH_MAX];
    const char* p = DD_PATH_cpDevicePath(unitPath, path, sizeof path);
    return p && FS_GetFileAttributes(p) != FS_ATTR_NONE;
}

// Pages are read only from the pilot-book folder of the card they came from: a link or an absolute
// URL must not open any other file of the unit. The folder's name matches in any letter case, as
// the card's file system has it; the file is then opened without following any link and without
// "..", so that what the name says is what is read.
bool bInsidePilotBook(const char* unitPath, HTML_DEVICE eDevice) {
    if (!bCardDevice(eDevice) || !unitPath) return false;
    const std::string folder = std::string(pcCardRoot(eDevice)) + kPilotBook;
    // Something must follow the folder name, so the bare folder is refused as well.
    if (strncasecmp(unitPath, folder.c_str(), folder.size()) != 0 || !unitPath[folder.size()]) return false;
    // Only a whole ".." component counts: "pb/../x.pbp" is refused, while "pb/a..b.pbp" passes
    // because no slash stands before the dots.
    for (const char* p = unitPath; (p = strstr(p, "..")) != nullptr; p += 2)
        if ((p == unitPath || p[-1] == '/') && (p[2] == '/' || p[2] == 0)) return false;
    return true;
}

// The number N of the page's file name between its last "/" and its last "."; -1 when either is
// missing.
S32 s32PageNumber(const char* url, bool* pbNumbered) {
    const char* slash = strrchr(url, '/');
    const char* dot = strrchr(url, '.');
    *pbNumbered = false;
    // A dot that occurs only in a folder name, as in "a.b/12", lies before the last slash and does
    // not count as the start of an extension.
    if (!slash || !dot || dot < slash) return 0;
    // strtol stops at the first character that is not a digit, so "12.pbp" gives 12 and
    // "index.pbp" gives 0. Zero means not numbered, which is why the callers test the flag.
    const S32 n = (S32)strtol(slash + 1, nullptr, 10);
    *pbNumbered = n != 0;
    return n;
}

// Reads the page's address from cURL, so the new address must be stored before this is called.
void vUpdateButtons(HTML_BROWSER_INFO& b) {
    bool numbered = false;
    const S32 n = s32PageNumber(b.cURL, &numbered);
    if (numbered) {
        for (int k = 0; k < 2; k++) {
            char rel[32];
            snprintf(rel, sizeof rel, "./%d.pbp", k == 0 ? n - 1 : n + 1);
            // The neighbour is resolved against the current page: from ".../12.pbp" the two passes
            // look for 11.pbp and 13.pbp in the same folder. A button is enabled only if its file
            // exists, so a gap in the numbering disables it.
            char* local = HTWWWToLocal(rel, b.cURL);
            const BOOLEAN exists = local && bFileExists(local) ? TRUE : FALSE;
            if (local) H_MEMORY_vFree(local);
            (k == 0 ? b.bPrevEnable : b.bNextEnable) = exists;
        }
        b.bHomeEnable = TRUE;
    } else {
        b.bPrevEnable = b.bNextEnable = FALSE;
        // Home leads upwards through the index pages, so it is off only on the card's top index,
        // where there is nothing above.
        b.bHomeEnable = strstr(b.cURL, kHomePage) ? FALSE : TRUE;
    }
    // A selected link belonged to the layout that has just been replaced, so that selection is
    // dropped even on a reload. A selected button keeps its selection as long as it is still
    // enabled.
    const LINK_STATE s = b.eLinkState;
    if (s == LINK_STATE_HYPERLINK || (s == LINK_STATE_PREVIOUS && !b.bPrevEnable) ||
        (s == LINK_STATE_HOME && !b.bHomeEnable) || (s == LINK_STATE_NEXT && !b.bNextEnable))
        b.eLinkState = LINK_STATE_INACTIVE;
}

// Bundles the arguments and the result, because the recovery runner passes its callback a single
// untyped pointer.
struct LAYOUT_JOB {
    HTML_BROWSER_INFO* b;
    const char* file;
    UINT32 result;
};

void vLayoutJob(void* pv) {
    auto* job = static_cast<LAYOUT_JOB*>(pv);
    job->result = htk_loadPage(&job->b->GrContext.pixdim, job->file, &job->b->PageInfo);
}

void vPostReload(void) {
    T_HTML_vRefreshPage(0);
}

COLOR colEntry(U32 i) {
    return COLOR_colEntry(i);
}

void vFill(BITMAP* bmp, COLOR c, S32 x, S32 y, S32 w, S32 h) {
    if (w <= 0 || h <= 0) return;
    const POINT at = {x, y};
    G_BOX_vDrawFilled(bmp, c, &at, (U32)w, (U32)h);
}

void vPutIcon(BITMAP* bmp, const ICON* icon, S32 cx, S32 cy) {
    // The position is the icon's lower corner worked out from its centre: a centre of 40 and a
    // width of 25 give 40 - 12 = 28.
    const POINT at = {cx - icon->nWidth / 2, cy - icon->nHeight / 2};
    G_ICON_vPut(bmp, icon, &at);
}

U32 u32Language(void) {
    U32 lang = 0;
    H_DATABASE_bFetchU32(FCC("SLNG"), &lang);
    // The value is used as an index into the title texts, so a missing or out-of-range setting
    // falls back to entry 0.
    return lang < NUMBER_OF_LANGUAGES ? lang : 0;
}

S32 s32WindowHeight(const HTML_BROWSER_INFO& b) {
    return b.PageInfo.displayinfo.page_details.winDim.ph;
}
S32 s32PageHeight(const HTML_BROWSER_INFO& b) {
    return b.PageInfo.displayinfo.page_details.max_height;
}

void vClick(bool good) {
    L_SEMA_Signal(good ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD);
}

// ---- selection

bool bVisible(const HTML_BROWSER_INFO& b) {
    // The lower limit is inside and the upper one outside: with a top of 100 and a height of 300,
    // links at 100 and 399 are visible and one at 400 is not.
    const S32 y = b.LinkInfo.pos.py, top = b.StartPos.py;
    return y >= top && y < top + s32WindowHeight(b);
}

// Moves through the links in a direction from the active one, skipping those on the near side of
// the window; a visible one stays selected. True when one is selected.
bool bStepLinks(HTML_BROWSER_INFO& b, int direction, bool checkCurrent) {
    HTML_PAGE_INFO* page = &b.PageInfo;
    // With checkCurrent set, the link the caller has just activated is tested first. Otherwise the
    // search begins at its neighbour, or the selection would never leave a visible link.
    bool first = checkCurrent;
    for (;;) {
        if (!first && htk_activateHyperLink(page, direction, &b.LinkInfo) != HTK_SUCCESS) break;
        first = false;
        const S32 y = b.LinkInfo.pos.py, top = b.StartPos.py;
        if (bVisible(b)) return true;
        // Going down with a top of 100 and a height of 300, links at 40 and 90 are passed over and
        // one at 150 is taken. If the next link were at 450, the search would end, since going
        // further only leads away from the window.
        const bool nearSide = direction == HTML_DOWN ? y < top : y >= top + s32WindowHeight(b);
        if (!nearSide) break;
    }
    htk_deactivateHyperLink(page);
    return false;
}

// One step through a ring: the visible links in page order, then previous, home, next, and back to
// the links; backwards is the reverse. Buttons are returned even when disabled, and vSelect skips
// them. Entering the links from a button starts at the first link going forward and at the last
// one going back.
LINK_STATE eStep(HTML_BROWSER_INFO& b, LINK_STATE s, bool forward) {
    HTML_PAGE_INFO* page = &b.PageInfo;
    const int links = page->displayinfo.num_hyper_links;
    if (forward) {
        switch (s) {
            case LINK_STATE_HYPERLINK:
                return bStepLinks(b, HTML_DOWN, false) ? LINK_STATE_HYPERLINK : LINK_STATE_PREVIOUS;
            case LINK_STATE_PREVIOUS:
                return LINK_STATE_HOME;
            case LINK_STATE_HOME:
                return LINK_STATE_NEXT;
            default:  // inactive and next
                if (links == 0) return LINK_STATE_PREVIOUS;
                htk_activateHyperLink(page, HTML_START, &b.LinkInfo);
                return bStepLinks(b, HTML_DOWN, true) ? LINK_STATE_HYPERLINK : LINK_STATE_PREVIOUS;
        }
    }
    switch (s) {
        case LINK_STATE_HYPERLINK:
            return bStepLinks(b, HTML_UP, false) ? LINK_STATE_HYPERLINK : LINK_STATE_NEXT;
        case LINK_STATE_PREVIOUS:
            if (links == 0) return LINK_STATE_NEXT;
            htk_activateHyperLink(page, HTML_END, &b.LinkInfo);
            return bStepLinks(b, HTML_UP, true) ? LINK_STATE_HYPERLINK : LINK_STATE_NEXT;
        case LINK_STATE_HOME:
            return LINK_STATE_PREVIOUS;
        case LINK_STATE_NEXT:
            return LINK_STATE_HOME;
        default:
            return LINK_STATE_NEXT;
    }
}

void vSelect(bool forward) {
    HTML_BROWSER_INFO& b = browser();
    LINK_STATE s = b.eLinkState;
    bool found = false;
    // Four steps are enough to come round the ring from any state. If no visible link and no
    // enabled button turns up, the selection becomes inactive.
    for (int step = 0; step < 4 && !found; step++) {
        s = eStep(b, s, forward);
        found = s == LINK_STATE_HYPERLINK || (s == LINK_STATE_PREVIOUS && b.bPrevEnable) ||
                (s == LINK_STATE_HOME && b.bHomeEnable) || (s == LINK_STATE_NEXT && b.bNextEnable);
    }
    b.eLinkState = found ? s : LINK_STATE_INACTIVE;
    T_HTML_vDrawPage();
}

bool bPaneShown(void) {
    return T_HTML_bIsMyView((LAYER_ID)-3, (SPLIT_WINDOW_TYPE)-3) != FALSE;
}

void vScrollUp(S32 step) {
    HTML_BROWSER_INFO& b = browser();
    S32& y = b.StartPos.py;
    if (y <= 0) {
        y = 0;
        vClick(false);
        return;
    }
    // The last step is shortened to end exactly at the top: from 30 with a step of 40 the result
    // is 0, not -10.
    y = y - step > 0 ? y - step : 0;
    b.eScrollState = SCROLL_STATE_UP;
    T_HTML_vDrawPage();
}

void vScrollDown(S32 step) {
    HTML_BROWSER_INFO& b = browser();
    S32& y = b.StartPos.py;
    const S32 H = s32WindowHeight(b), M = s32PageHeight(b);
    // The furthest scroll position shows the page's last row at the window's end. With a page of
    // 1000 and a window of 380 it is 620, so a step of 40 from 600 ends at 620. A page shorter
    // than the window gives 0.
    const S32 last = M - H > 0 ? M - H : 0;
    if (y + H >= M) {
        y = last;
        vClick(false);
        return;
    }
    y = y + step < last ? y + step : last;
    b.eScrollState = SCROLL_STATE_DOWN;
    T_HTML_vDrawPage();
}

void vHandleLoad(MSG_HTML_LOAD_URL* m) {
    // Drawing follows only a successful load. A refused page, or an empty one that queued its
    // index instead, publishes no new picture from here.
    if (T_HTML_bLoadPage((U32)m->s32BrowserId, m->pURL, m->eDevice, m->pSearchComment, m->bRelative,
                         m->bFallback))
        T_HTML_vDrawPage();
    // vSendLoad allocated the strings separately from the message, so they are released here
    // whether or not the load worked. The message itself is still needed by T_HTML_vMain, which
    // disposes of it after the handler returns.
    if (m->pURL) H_MEMORY_vFree(m->pURL);
    if (m->pSearchComment) H_MEMORY_vFree(m->pSearchComment);
    m->pURL = m->pSearchComment = nullptr;
}

void vHandleNewData(const MESSAGE_NEW_DATA* m) {
    switch (m->FourCharId) {
        case FCC("CSD0"):
        case FCC("CSD1"):
            T_HTML_vLoadHomepage();
            break;
        case FCC("CVAS"):
        case FCC("CVEW"):
            T_HTML_vCheckKeyRegistration((LAYER_ID)-3, (SPLIT_WINDOW_TYPE)-3);
            break;
        case FCC("SZCH"):
            // The context comes first because the reload lays the page out with the margins and
            // width computed there.
            T_HTML_vUpdateBrowserGraphicsContext(0);
            vPostReload();
            break;
        case FCC("SPAL"):
            if (m->dbValue.u32Val == 1 || m->dbValue.u32Val == 3) {
                const COLOR c = 0xFDC4;
                COLOR_vSetColorTableSection(177, 1, &c);
                COLOR_vSetColorTableSection(178, 1, &c);
            }
            vPostReload();
            break;
        default:
            break;
    }
}

void vRunSystem(void) {
    for (const char* k : {"CSD0", "CSD1"})
        H_DATABASE_bRegisterForDataWithConditions(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), M_HTML, TRUE,
                                                  FALSE, FALSE);
    // The order matters: the context update returns at once until the browser is set up with its
    // buffers, and the home page is laid out with the context's margins.
    T_HTML_vInitBrowser(0, CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SZCH"), RES_HTML,
                        HtmlBitmapBuffer0, HtmlBitmapBuffer1);
    T_HTML_vUpdateBrowserGraphicsContext(0);
    T_HTML_vLoadHomepage();
}

void vHandleMail(GENERIC_MESSAGE* msg) {
    switch (msg->Cmd) {
        case CMD_ID_SHUTDOWN:
            // The page data is reset while the toolkit is still running; the toolkit is shut down
            // after that.
            htk_initHtml_Page_Info(&browser().PageInfo);
            htk_shutdownToolKit();
            break;
        case CMD_ID_RUN_SYSTEM:
            vRunSystem();
            break;
        case CMD_ID_NEW_DATA:
            vHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(msg));
            break;
        case CMD_ID_KEY_CHANGE:
            T_HTML_vHandleKey(reinterpret_cast<MSG_KEY_CHANGE*>(msg));
            break;
        case CMD_ID_HTML_LOAD_URL:
            vHandleLoad(reinterpret_cast<MSG_HTML_LOAD_URL*>(msg));
            break;
        default:
            break;
    }
}

}  // namespace

HTML_BROWSER_INFO* T_HTML_psBrowser(void) {
    return &s_HtmlBrowserInfo;
}

char* T_HTML_psMakeURL(const char* psAccess, const char* psHost, HTML_DEVICE eDevice, const char* psPath) {
    auto* url = static_cast<char*>(H_MEMORY_pvMalloc(HTML_URL_SIZE));
    if (!url) return nullptr;
    snprintf(url, HTML_URL_SIZE, "%s://%s%s%s", psAccess ? psAccess : "", psHost ? psHost : "",
             pcCardRoot(eDevice), psPath ? psPath : "");
    return url;
}

void T_HTML_vLoadURL(U32, const char* pURL, HTML_DEVICE eDevice, const char* pSearchComment,
                     BOOLEAN bRelative) {
    char* url = pcPoolCopy(pURL);
    if (url) {
        // Lower case comes first so that ".HTM" is found as well. The new extension is as long as
        // ".htm", so it fits in the copy, and whatever followed is cut off: "Page.HTML" becomes
        // "page.pbp".
        for (char* p = url; *p; p++) *p = (char)tolower((unsigned char)*p);
        if (char* htm = strstr(url, ".htm")) strcpy(htm, ".pbp");
    }
    vSendLoad(url, eDevice, pSearchComment, bRelative, FALSE);
    if (url) H_MEMORY_vFree(url);
}

void T_HTML_vRefreshPage(U32) {
    vSendLoad(nullptr, HTML_DEVICE_UNDEF, nullptr, FALSE, FALSE);
}

void T_HTML_vRefreshAllBrowsers(void) {
    T_HTML_vRefreshPage(0);
}

BOOLEAN T_HTML_bIsMyView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
    // The value -3 stands for whatever view or split is current, so callers can ask about the
    // present state without fetching it themselves.
    if ((S32)eView == -3) eView = U_VIEW_eCurrentView();
    if ((S32)eSplit == -3) eSplit = U_VIEW_eCurrentSplit();
    return eSplit == SPLIT_RIGHT_WINDOW && eView == CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY;
}

void T_HTML_vInitBrowser(U32, LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, FOURCHARID fcidSplitPos,
                         MUTEX DrawResource, U32* pBuffer0, U32* pBuffer1) {
    HTML_BROWSER_INFO& b = browser();
    b.eView = eView;
    b.eSplit = eSplit;
    b.fcidSplitPos = fcidSplitPos;
    b.DrawResource = DrawResource;
    b.bActiveBitmapValid = FALSE;
    b.eScrollState = SCROLL_STATE_NONE;
    b.HtmlInactiveBitmap.pBuffer = pBuffer0;
    // The view task copies from the active bitmap under this mutex, so its buffer is changed only
    // while holding it. The inactive bitmap is not read by that copy.
    L_MUTEX_LockWait(DrawResource);
    b.HtmlActiveBitmap.pBuffer = pBuffer1;
    L_MUTEX_Unlock(DrawResource);
    // Set last, because drawing and the context update take this flag to mean that the buffers are
    // in place.
    b.bInit = TRUE;
}

void T_HTML_vUpdateBrowserGraphicsContext(U32) {
    HTML_BROWSER_INFO& b = browser();
    // The view task may draw the pane before the task has set the browser up: no buffers to build
    // the context on yet, and the set-up builds it.
    if (!b.bInit) return;
    // An even split is assumed when the database has no value.
    U32 split = 50;
    H_DATABASE_bFetchU32(b.fcidSplitPos, &split);
    if (b.eSplit == SPLIT_FULL_WINDOW) {
        b.s32ScreenBitmapWidth = HTML_SCREEN_WIDTH;
        b.s32LeftBitmapMargin = 160;
        b.s32RightBitmapMargin = 0;
        b.s32DrawBitmapWidth = HTML_SCREEN_WIDTH;
    } else if (b.eSplit == SPLIT_LEFT_WINDOW || b.eSplit == SPLIT_RIGHT_WINDOW) {
        const S32 W = b.eSplit == SPLIT_LEFT_WINDOW
                          ? T_VIEW_s32SplitViewLeftWidth(HTML_SCREEN_WIDTH, (S32)split)
                          : T_VIEW_s32SplitViewRightWidth(HTML_SCREEN_WIDTH, (S32)split);
        b.s32ScreenBitmapWidth = W;
        b.s32LeftBitmapMargin = b.eSplit == SPLIT_LEFT_WINDOW ? 160 : W % 2;
        b.s32RightBitmapMargin = b.eSplit == SPLIT_LEFT_WINDOW ? W % 2 : 0;
        // The drawing width is rounded up to an even number of pixels, and the spare column
        // becomes a margin. A right pane of 241 is drawn 242 wide with a left margin of 1; a left
        // pane has the spare column on its right.
        b.s32DrawBitmapWidth = W + W % 2;
    }
    // Keeps the bitmaps within the static buffers, which hold HTML_SCREEN_WIDTH pixels per row,
    // and also covers a width that was never set.
    if (b.s32DrawBitmapWidth <= 0 || b.s32DrawBitmapWidth > HTML_SCREEN_WIDTH)
        b.s32DrawBitmapWidth = HTML_SCREEN_WIDTH;
    // The old picture has the old width, so it must not be copied again until T_HTML_vDrawPage has
    // published a new one.
    b.bActiveBitmapValid = FALSE;
    const U32 w = (U32)b.s32DrawBitmapWidth;
    U32* inactive = b.HtmlInactiveBitmap.pBuffer;
    U32* active = b.HtmlActiveBitmap.pBuffer;
    G_BUFFERS_pCreateBitmap(w, HTML_BITMAP_HEIGHT, &b.HtmlInactiveBitmap, inactive);
    L_MUTEX_LockWait(b.DrawResource);
    G_BUFFERS_pCreateBitmap(w, HTML_BITMAP_HEIGHT, &b.HtmlActiveBitmap, active);
    L_MUTEX_Unlock(b.DrawResource);
    // Buffer pointers count in U32, two pixels each, so a row of 240 pixels is 120 words. The page
    // area starts HTML_PAGE_TOP rows into each buffer. GrContext addresses the inactive buffer and
    // pActiveHtmlBuffer the same place in the active one.
    const U32 pitchWords = b.HtmlInactiveBitmap.__u32PixelWidthOfBuffer / 2;
    gr_InitGC(&b.GrContext, {(SINT)w, HTML_PAGE_ROWS}, inactive + pitchWords * HTML_PAGE_TOP);
    b.pActiveHtmlBuffer = active + pitchWords * HTML_PAGE_TOP;
}

void T_HTML_vLoadHomepage(void) {
    bool found = false;
    for (int slot = 0; slot < 2 && !found; slot++) {
        BOOLEAN present = FALSE, valid = FALSE;
        const FOURCHARID key = slot == 0 ? FCC("CSD0") : FCC("CSD1");
        // A slot counts only if the value was fetched, is valid and says present. The first card
        // with a home page wins, and the second is then not looked at.
        if (!H_DATABASE_bFetchBoolean(key, &present, &valid) || !valid || !present) continue;
        char url[HTML_URL_SIZE];
        snprintf(url, sizeof url, "file://%s%s", kCardRoots[slot], kHomePage);
        char* local = HTWWWToLocal(url, "");
        if (local && bFileExists(local)) {
            vSendLoad(url, slot == 0 ? HTML_DEVICE_MMC0 : HTML_DEVICE_MMC1, nullptr, FALSE, FALSE);
            found = true;
        }
        if (local) H_MEMORY_vFree(local);
    }
    log_me("[%d]%s: pilot book %s", __LINE__, __func__, found ? "found" : "none");
    // Written in both cases, so removing the card with the pilot book also clears the flag.
    H_DATABASE_bUpdateValueBoolean(FCC("IPPB"), found ? TRUE : FALSE, P_NORMAL);
}

// Resolves the address, checks it, lays the page out and then makes it the current page. TRUE
// means that there is a new page to draw. The current address, device and scroll position are
// replaced only after a successful layout, so relative links keep resolving against the last page
// that loaded.
BOOLEAN T_HTML_bLoadPage(U32, const char* pUrlPath, HTML_DEVICE eDevice, const char* pSearchComment,
                         BOOLEAN bRelative, BOOLEAN bFallback) {
    HTML_BROWSER_INFO& b = browser();
    char* file = nullptr;
    if (pUrlPath) {
        if (!bCardDevice(eDevice)) return FALSE;
        file = HTWWWToLocal(pUrlPath, bRelative ? b.cURL : nullptr);
    } else {
        // A reload takes address and device from the current page. The comment is dropped, so the
        // page opens at its top again.
        eDevice = b.eDevice;
        if (!bCardDevice(eDevice)) return FALSE;
        file = HTWWWToLocal(b.cURL, nullptr);
        pSearchComment = nullptr;
    }
    if (!file) return FALSE;
    BOOLEAN ok = FALSE;
    if (!bInsidePilotBook(file, eDevice)) {
        log_me("[%d]%s: %s is not a page of the card's pilot book", __LINE__, __func__, file);
    } else {
        HTML_PAGE_INFO* page = &b.PageInfo;
        htk_initHtml_Page_Info(page);
        htk_setFgColor(page, 15);
        htk_setBgColor(page, 0x80003A08);
        htk_setHyperLinkColor(page, 29);
        htk_setHighlightFgColor(page, 0x80000821);
        htk_setHighlightBgColor(page, 30);
        htk_setTMargin(page, 0);
        htk_setBMargin(page, 0);
        htk_setLMargin(page, b.s32LeftBitmapMargin + 13);
        // The wider right margin leaves room for the scroll bar, which T_HTML_vDrawPage puts in
        // the last 6 columns before the spare one.
        htk_setRMargin(page, b.s32RightBitmapMargin + 19);
        // The result starts as an error, so a layout that does not run to its end cannot be taken
        // for a success.
        LAYOUT_JOB job = {&b, file, HTK_MISSING_ARG};
        if (U_CHART_CACHE_bRunWithRecovery(vLayoutJob, &job)) {
            if (page->displayinfo.num_display_elements == 0) {
                // An empty page leads to the index above it, once: an empty index ends there.
                if (!bFallback) vSendLoad("../index.pbp", b.eDevice, nullptr, TRUE, TRUE);
            } else if (job.result == HTK_SUCCESS) {
                char* www = HTLocalToWWW(file, "file");
                if (www) {
                    snprintf(b.cURL, sizeof b.cURL, "%s", www);
                    H_MEMORY_vFree(www);
                    b.eDevice = eDevice;
                    vUpdateButtons(b);
                    b.StartPos = {0, 0};
                    PIXELPOS pos;
                    // A comment that is not found is no error: the page then opens at the top, as
                    // set just before.
                    if (pSearchComment && htk_getCommentPos(page, 0, pSearchComment, &pos) == HTK_SUCCESS)
                        b.StartPos = {0, pos.py};
                    ok = TRUE;
                }
            }
        }
    }
    H_MEMORY_vFree(file);
    htk_garbageCollect();
    return ok;
}

void T_HTML_vFollowLink(void) {
    if (!bPaneShown()) return;
    HTML_BROWSER_INFO& b = browser();
    bool numbered = false;
    const S32 n = s32PageNumber(b.cURL, &numbered);
    char rel[32];
    switch (b.eLinkState) {
        case LINK_STATE_HYPERLINK:
            // An absolute link carries its own path and must not be joined to the current page's
            // address.
            vSendLoad(b.LinkInfo.hyper_link, b.eDevice, nullptr,
                      HTURL_isAbsolute(b.LinkInfo.hyper_link) ? FALSE : TRUE, FALSE);
            break;
        case LINK_STATE_PREVIOUS:
        case LINK_STATE_NEXT:
            snprintf(rel, sizeof rel, "./%d.pbp", b.eLinkState == LINK_STATE_PREVIOUS ? n - 1 : n + 1);
            vSendLoad(rel, b.eDevice, nullptr, TRUE, FALSE);
            break;
        case LINK_STATE_HOME:
            // From a page Home leads to the index of its own folder, and from an index to the one
            // a folder higher: pb/x/12.pbp goes to pb/x/index.pbp and then to pb/index.pbp.
            vSendLoad(strstr(b.cURL, "index.pbp") ? "../index.pbp" : "./index.pbp", b.eDevice, nullptr, TRUE,
                      FALSE);
            break;
        default:
            break;
    }
}

// Called on every view or split mail, so it acts only when the pane appears or disappears. The
// static flag keeps registering and unregistering in pairs.
void T_HTML_vCheckKeyRegistration(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
    const bool mine = T_HTML_bIsMyView(eView, eSplit) != FALSE;
    if (mine && !s_bKeysRegistered) {
        U_KEYBOARD_bRegisterKeys(M_HTML, KEYBIT_GOTO, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
        U_KEYBOARD_bRegisterKeys(M_HTML, KEYBIT_ZOOM_IN | KEYBIT_ZOOM_OUT, KEY_CHANGE, FALSE, FALSE,
                                 NOT_CURSOR_KEY, REGISTER_VIEW);
        U_KEYBOARD_bRegisterKeys(M_HTML, KEYBIT_CURSOR, KEY_CHANGE, TRUE, TRUE, CURSOR_4, REGISTER_VIEW);
        s_bKeysRegistered = TRUE;
    } else if (!mine && s_bKeysRegistered) {
        U_KEYBOARD_bUnregisterKeys(M_HTML, KEYBIT_GOTO | KEYBIT_ZOOM_IN | KEYBIT_ZOOM_OUT | KEYBIT_CURSOR);
        s_bKeysRegistered = FALSE;
    }
}

void T_HTML_vHandleKey(const MSG_KEY_CHANGE* k) {
    HTML_BROWSER_INFO& b = browser();
    const S32 H = s32WindowHeight(b);
    if (k->key == KEYBIT_GOTO) {
        if (k->state != KEY_UP) {
            vClick(true);
            T_HTML_vFollowLink();
        }
        return;
    }
    if (!bPaneShown()) return;
    if (k->key == KEYBIT_CURSOR) {
        switch (k->cursor) {
            case CURSOR_NORTH:
                vScrollUp(HTML_SCROLL_STEP);
                break;
            case CURSOR_SOUTH:
                vScrollDown(HTML_SCROLL_STEP);
                break;
            case CURSOR_EAST:
                vSelect(true);
                break;
            case CURSOR_WEST:
                vSelect(false);
                break;
            // This cursor value ends a scroll; the page is drawn once more with the scroll state
            // cleared.
            case CURSOR_UP:
                b.eScrollState = SCROLL_STATE_NONE;
                T_HTML_vDrawPage();
                return;
            default:
                return;
        }
        if (k->count == 1) vClick(true);
        return;
    }
    if (k->key == KEYBIT_ZOOM_IN || k->key == KEYBIT_ZOOM_OUT) {
        if (k->state == KEY_UP) {
            b.eScrollState = SCROLL_STATE_NONE;
            T_HTML_vDrawPage();
            return;
        }
        vClick(true);
        // The zoom keys move by a window less one scroll step, so some rows stay in sight. With a
        // window of 380 and a step of 20 the page moves by 360.
        if (k->key == KEYBIT_ZOOM_IN)
            vScrollUp(H - HTML_SCROLL_STEP);
        else
            vScrollDown(H - HTML_SCROLL_STEP);
    }
}

// Draws the whole pane into the inactive bitmap, which the view task does not copy, and swaps it
// in at the end. The mutex is therefore held only for the exchange of pointers and not during the
// drawing.
void T_HTML_vDrawPage(void) {
    HTML_BROWSER_INFO& b = browser();
    if (!b.bInit) return;
    BITMAP* bmp = &b.HtmlInactiveBitmap;
    const S32 D = b.s32DrawBitmapWidth, E = b.s32LeftBitmapMargin, R = b.s32RightBitmapMargin;
    G_BMP_vSet(bmp, colEntry(238));
    htk_drawPage(&b.PageInfo, &b.GrContext, &b.StartPos, nullptr, b.eLinkState == LINK_STATE_HYPERLINK);
    // Title bar.
    vFill(bmp, colEntry(236), E + 3, 434, D - E - 6, 2);
    const FONT_DEF* font = U_MENU_pBold17();
    const char* title = Pilot_Book[u32Language()];
    const S32 tw = (S32)G_STRING_u32GetWidth(font, title), th = (S32)G_STRING_u32GetHeight(font);
    // Centres the title between the left margin and the right edge; vertically it is centred in
    // the 44 rows below 482.
    POINT at = {(E + bmp->pixels_wide - tw) / 2, 482 - (th + 44) / 2};
    G_STRING_vPut(bmp, colEntry(35), &at, font, title);
    // Scroll bar.
    const S32 H = s32WindowHeight(b), M = s32PageHeight(b), Y = b.StartPos.py;
    const S32 x = D - R - 6;
    vFill(bmp, colEntry(239), x, 42, 6, 389);
    // A page that fits the window gets no thumb, and the test also keeps the division by M - H
    // from being one by zero.
    if (M > H && M > 0) {
        const S32 P = Y * 100 / (M - H), Q = 100 - P;
        // T is the thumb height in hundredths of a pixel. With H 400 and M 1600 it is 389 * 25 =
        // 9725, so h is 97. At the top Q is 100 and y is 292 + 42 = 334, which ends the thumb at
        // 431, the bar's upper edge; at the end of the page y is 42. Very long pages get a fixed
        // height of 10, so the thumb stays visible.
        const S32 T = 389 * (H * 100 / M);
        S32 h, y;
        if (T > 1099) {
            h = T / 100;
            y = (389 - T / 100) * Q / 100 + 42;
        } else {
            h = 10;
            y = Q * 379 / 100 + 42;
        }
        vFill(bmp, colEntry(240), x, y, 1, h);
        vFill(bmp, colEntry(240), x, y + h - 1, 6, 1);
        vFill(bmp, colEntry(241), x + 1, y + 1, 4, h - 2);
        vFill(bmp, colEntry(242), x + 1, y, 5, 1);
        vFill(bmp, colEntry(242), x + 5, y, 1, h - 1);
    }
    // Bottom bar with the three buttons.
    vFill(bmp, colEntry(236), E + 3, 37, D - E - 6, 2);
    vFill(bmp, colEntry(236), E + (D - E) / 3, 1, 2, 36);
    vFill(bmp, colEntry(236), E + 2 * (D - E) / 3, 1, 2, 36);
    // The centres lie at one, three and five sixths of the width, with half the divisor added for
    // rounding. With D 240 and E 0 they are 40, 120 and 200, midway between the dividers at 80 and
    // 160.
    const struct {
        LINK_STATE state;
        BOOLEAN enabled;
        const ICON *sel, *normal, *off;
        S32 cx;
    } buttons[] = {
        {LINK_STATE_PREVIOUS, b.bPrevEnable, &previous_arrow_sel_icon, &previous_arrow_icon,
         &previous_arrow_unavail_icon, E + ((D - E) + 3) / 6},
        {LINK_STATE_HOME, b.bHomeEnable, &Home_sel_icon, &Home_icon, &Home_unavail_icon,
         E + ((D - E) + 1) / 2},
        {LINK_STATE_NEXT, b.bNextEnable, &next_arrow_sel_icon, &next_arrow_icon, &next_arrow_unavail_icon,
         E + (5 * (D - E) + 3) / 6},
    };
    for (const auto& k : buttons)
        vPutIcon(bmp, b.eLinkState == k.state ? k.sel : k.enabled ? k.normal : k.off, k.cx, 19);
    // Publish: the finished buffer becomes the active one.
    L_MUTEX_LockWait(b.DrawResource);
    U32* finished = b.HtmlInactiveBitmap.pBuffer;
    b.HtmlInactiveBitmap.pBuffer = b.HtmlActiveBitmap.pBuffer;
    b.HtmlActiveBitmap.pBuffer = finished;
    b.bActiveBitmapValid = TRUE;
    // The page pointers must change places together with the bitmap buffers. Otherwise the next
    // htk_drawPage would write into the picture that is on show.
    VSCREENPTR drawing = b.pActiveHtmlBuffer;
    b.pActiveHtmlBuffer = b.GrContext.vsptr;
    b.GrContext.vsptr = drawing;
    L_MUTEX_Unlock(b.DrawResource);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_HTML_vDrawHtmlView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    static bool s_bInit = false;
    static S32 s_u32ClipLeft = 0;
    HTML_BROWSER_INFO& b = browser();
    const WINDOW_LOCATION& w = psWindowSpec->drawWindow;
    // The first call only notes the pane's left edge. A later change means that the split has
    // moved, so the bitmaps are reshaped and the page is queued for a new layout. That leaves the
    // active bitmap invalid, and this call paints plain background.
    if (!s_bInit) {
        s_bInit = true;
        s_u32ClipLeft = w.s32ClipLeft;
    } else if (w.s32ClipLeft != s_u32ClipLeft) {
        s_u32ClipLeft = w.s32ClipLeft;
        T_HTML_vUpdateBrowserGraphicsContext(0);
        vPostReload();
    }
    // The clip limits are set on a copy of the descriptor, so the caller's bitmap keeps its own
    // while both share the same pixels.
    BITMAP dest = *pBitmap;
    dest.s32ClipLeft = dest.s32ClipLeft_full_screen = w.s32ClipLeft;
    dest.s32ClipRight = dest.s32ClipRight_full_screen = w.s32ClipRight;
    dest.s32ClipTop = dest.s32ClipTop_full_screen = w.s32ClipTop;
    dest.s32ClipBottom = dest.s32ClipBottom_full_screen = w.s32ClipBottom;
    if (!b.bActiveBitmapValid || !b.bInit) {
        // The clip limits are inclusive, hence the + 1: columns 240 to 479 are 240 wide.
        vFill(&dest, colEntry(238), w.s32ClipLeft, w.s32ClipBottom, w.s32ClipRight - w.s32ClipLeft + 1,
              w.s32ClipTop - w.s32ClipBottom + 1);
        return;
    }
    // Held during the copy so that T_HTML_vDrawPage cannot swap the buffers halfway through.
    L_MUTEX_LockWait(b.DrawResource);
    const S32 width = b.s32ScreenBitmapWidth;
    // Copies only if the pane fits the target in both directions. A left margin of 1 is the spare
    // column of an odd-width right pane, so the copy starts at column 1; otherwise it starts at 0.
    if (width > 0 && w.s32ClipLeft >= 0 && w.s32ClipLeft + width <= (S32)pBitmap->__u32PixelWidthOfBuffer &&
        b.HtmlActiveBitmap.pixels_high <= (S32)pBitmap->__u32PixelHeightOfBuffer)
        G_BMP_vCopyRegion(&b.HtmlActiveBitmap, &dest, b.s32LeftBitmapMargin == 1 ? 1 : 0, w.s32ClipLeft,
                          (U32)width);
    L_MUTEX_Unlock(b.DrawResource);
}

void T_HTML_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
    if (H_DATABASE_bUpdateEverythingU32(FCC("THTM"), M_HTML, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT))
        ERROR_FATAL("Somebody else registered the HTML Task Mailbox");
    htk_initToolKit(STANDARD_WRAP);
    // Mail for the keys registered below can arrive before the run-system command. Until then this
    // flag makes the context update and the drawing return early.
    browser().bInit = FALSE;
    for (const char* k : {"CVEW", "CVAS", "SZCH", "SPAL"})
        H_DATABASE_bRegisterForDataWithConditions(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), M_HTML, TRUE,
                                                  FALSE, FALSE);
    for (;;) {
        L_SEMA_Wait(SEMA_MBOX_HTML);
        // Empties the mailbox on each wake-up, so several messages behind one signal are all
        // handled. A message is disposed of only after its handler has returned, so handlers must
        // not keep pointers into it.
        while (MsgHeader* msg = L_MBOX_Receive(M_HTML)) {
            vHandleMail(reinterpret_cast<GENERIC_MESSAGE*>(msg));
            H_MEMORY_vDumpMail(msg);
        }
    }
}

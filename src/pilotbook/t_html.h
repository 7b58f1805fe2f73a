#pragma once
// The HTML task: shows the pilot-book pages of vector chart cards in the right pane of the chart
// and pilot-book split view, and follows their links. It loads, lays out and draws into its own pair
// of pane bitmaps; the view task only copies the finished one (T_HTML_vDrawHtmlView).

#include "graphics/g_types.h"
#include "pilotbook/htk_defs.h"
#include "runtime/message.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

enum HTML_DEVICE : U32 {
    HTML_DEVICE_UNDEF = 0,
    HTML_DEVICE_NET = 1,
    HTML_DEVICE_MMC0 = 2,
    HTML_DEVICE_MMC1 = 3,
    HTML_DEVICE_NAND = 4,
    HTML_DEVICE_MEM = 5,
};

enum LINK_STATE : U32 {
    LINK_STATE_INACTIVE = 0,
    LINK_STATE_HYPERLINK = 1,
    LINK_STATE_PREVIOUS = 2,
    LINK_STATE_HOME = 3,
    LINK_STATE_NEXT = 4,
};

enum SCROLL_STATE : U32 {
    SCROLL_STATE_NONE = 0,
    SCROLL_STATE_UP = 1,
    SCROLL_STATE_DOWN = 2,
};

// The task owns pURL and pSearchComment (pool blocks) once sent.
struct MSG_HTML_LOAD_URL {
    GENERIC_MESSAGE header;
    S32 s32BrowserId;
    char* pURL;  // none: reload the current page
    char* pSearchComment;
    HTML_DEVICE eDevice;
    BOOLEAN bRelative;
    BOOLEAN bFallback;  // this load is itself the fallback of an empty page
};

constexpr U32 HTML_URL_SIZE = 512;
constexpr S32 HTML_BITMAP_HEIGHT = 480;
constexpr S32 HTML_SCREEN_WIDTH = 800;
constexpr S32 HTML_PAGE_ROWS = 369;
constexpr S32 HTML_PAGE_TOP = 52;  // rows of the pane bitmap above the page area
constexpr S32 HTML_SCROLL_STEP = 19;

struct HTML_BROWSER_INFO {
    BITMAP HtmlInactiveBitmap;
    BITMAP HtmlActiveBitmap;
    GR_CONTEXT GrContext;
    U32* pActiveHtmlBuffer;
    MUTEX DrawResource;
    char cURL[HTML_URL_SIZE];
    HTML_DEVICE eDevice;
    LAYER_ID eView;
    SPLIT_WINDOW_TYPE eSplit;
    FOURCHARID fcidSplitPos;
    HTML_PAGE_INFO PageInfo;
    PIXELPOS StartPos;
    HYPER_LINK_INFO LinkInfo;
    BOOLEAN bInit;
    BOOLEAN bActiveBitmapValid;
    LINK_STATE eLinkState;
    SCROLL_STATE eScrollState;
    S32 s32LeftBitmapMargin;
    S32 s32RightBitmapMargin;
    S32 s32ScreenBitmapWidth;
    S32 s32DrawBitmapWidth;
    BOOLEAN bPrevEnable, bHomeEnable, bNextEnable;
};

void T_HTML_vMain(void);
// "access://host<card root>path" in a pool block of 512 bytes; the caller frees it.
char* T_HTML_psMakeURL(const char* psAccess, const char* psHost, HTML_DEVICE eDevice, const char* psPath);
// Mails a load of pURL (lower-cased, its first ".htm" made ".pbp" and the rest cut) to the task.
void T_HTML_vLoadURL(U32 u32BrowserId, const char* pURL, HTML_DEVICE eDevice, const char* pSearchComment,
                     BOOLEAN bRelative);
void T_HTML_vRefreshPage(U32 u32BrowserId);
void T_HTML_vRefreshAllBrowsers(void);
// Either argument may be -3: the current view or split.
BOOLEAN T_HTML_bIsMyView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
void T_HTML_vInitBrowser(U32 u32BrowserId, LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, FOURCHARID fcidSplitPos,
                         MUTEX DrawResource, U32* pBuffer0, U32* pBuffer1);
void T_HTML_vUpdateBrowserGraphicsContext(U32 u32BrowserId);
// The pane's draw function, run by the view task.
void T_HTML_vDrawHtmlView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// Parts of the task, run in the HTML task (tests call them there).
BOOLEAN T_HTML_bLoadPage(U32 u32BrowserId, const char* pUrlPath, HTML_DEVICE eDevice,
                         const char* pSearchComment, BOOLEAN bRelative, BOOLEAN bFallback = FALSE);
void T_HTML_vLoadHomepage(void);
void T_HTML_vFollowLink(void);
void T_HTML_vHandleKey(const MSG_KEY_CHANGE* pKey);
void T_HTML_vDrawPage(void);
void T_HTML_vCheckKeyRegistration(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
HTML_BROWSER_INFO* T_HTML_psBrowser(void);

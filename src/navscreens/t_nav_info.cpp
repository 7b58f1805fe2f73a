// The chart object info window: its state, opening, keys, drawing and closing.
#include <string.h>

#include "base/u_wstring.h"
#include "chartsource/u_chart_generic.h"
#include "graphics/g_bmp.h"
#include "graphics/g_box.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_image.h"
#include "graphics/g_line.h"
#include "graphics/g_pixel.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "menu/t_info.h"
#include "menu/u_dialog.h"
#include "nav/t_nav_actions.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_info_priv.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_navinfo.h"

NAV_INFO_LIST s_Info;
NAV_INFO_OBJECTS s_VossartInfo;
U32 s_u32MaxLineWidth = 384;
int s32MaxVossartInfoLines = 8;
BOOLEAN s_bKeysRegistered = FALSE;
int s_PHOTO_POS_X = 80, s_PHOTO_POS_Y = 0, s_PHOTO_SIZE_X = 640, s_PHOTO_SIZE_Y = 480;
U32 s_aSharedBitmapBuffer[800 * 480 / 2];

namespace {

constexpr U32 kMaskAllButCursor = 0x1FFEF;
constexpr U32 kMaskClose = 0x1FFFE;
constexpr COLOR kWhite = 0xFFFF;
constexpr COLOR kGrey = 0x632C;
constexpr U32 kListPitch = 27, kObjectPitch = 32, kGraphLift = 185;

void vGood() {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void vBad() {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

NAV_FORMAT_ENUM ePositionFormat() {
    U32 f = F_DD_MM_MMM;
    if (!H_DATABASE_bFetchU32(FCC("SIPF"), &f)) f = F_DD_MM_MMM;
    return (NAV_FORMAT_ENUM)f;
}

// An AIS target within 10 NM of the cursor.
bool bAisNearCursor() {
    if (!T_NAV_bIsAISAvailable()) return false;
    float lat = 0, lon = 0;
    if (!H_DATABASE_bFetchFloat(FCC("ICTD"), &lat) || !H_DATABASE_bFetchFloat(FCC("ICND"), &lon)) return false;
    POSITION pos = {lat, lon};
    POINT pt = {0, 0};
    if (nv_DegrToMeter(&pos, &pt) != NV_SUCCESS) return false;
    L_MUTEX_LockWait(RES_AIS_DATA);
    ais_DeviceInfo* target = nullptr;
    const BOOLEAN found = T_NAV_bFindNearbyAisTarget(&pt, 10.0, &target);
    L_MUTEX_Unlock(RES_AIS_DATA);
    return found != FALSE;
}

void vPhotoArea() {
    const int x0 = (int)T_INFO_u32XOrigin();
    if (2400 - 3 * x0 <= 1923) {
        s_PHOTO_SIZE_X = 800 - x0;
        s_PHOTO_SIZE_Y = 3 * (800 - x0) / 4;
        s_PHOTO_POS_X = x0;
        s_PHOTO_POS_Y = (480 - s_PHOTO_SIZE_Y) / 2;
    } else {
        s_PHOTO_SIZE_X = 640;
        s_PHOTO_SIZE_Y = 480;
        s_PHOTO_POS_X = x0 + (160 - x0) / 2;
        s_PHOTO_POS_Y = 0;
    }
}

void vFreeBitmapHeader(BITMAP** ppBitmap) {
    if (*ppBitmap) H_MEMORY_vFree(*ppBitmap);
    *ppBitmap = nullptr;
}

BOOLEAN bRedraw(BOOLEAN* pbRetrieving, BOOLEAN (*pfnGraph)(void)) {
    *pbRetrieving = TRUE;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    const BOOLEAN drawn = pfnGraph();
    *pbRetrieving = FALSE;
    return drawn;
}

// One window's key: TRUE when consumed.
template <typename W>
bool bWindowKey(W& w, const MSG_KEY_CHANGE* pMsg, U32 u32Visible, U32 u32Lines, BOOLEAN (*pfnGraph)(void)) {
    if (pMsg->key == KEYBIT_EXIT || pMsg->key == KEYBIT_INFO) {
        T_NAV_INFO_vResetState();
        vGood();
        return true;
    }
    if (pMsg->key != KEYBIT_CURSOR) return false;
    const bool first = pMsg->count <= 1;
    switch (pMsg->cursor) {
        case CURSOR_NORTH:
            if (w.nTop > 0) {
                w.nTop--;
                if (first) vGood();
            } else {
                vBad();
            }
            return true;
        case CURSOR_SOUTH:
            if (w.nTop + u32Visible < u32Lines) {
                w.nTop++;
                if (first) vGood();
            } else {
                vBad();
            }
            return true;
        case CURSOR_EAST:
        case CURSOR_WEST:
            if (!w.bGraphPresent) {
                vBad();
                return true;
            }
            w.nGraphDate += pMsg->cursor == CURSOR_EAST ? 86400 : -86400;
            if (first) vGood();
            w.bGraphPresent = bRedraw(&w.bRetrievingData, pfnGraph);
            return true;
        default:
            vBad();
            return true;
    }
}

void vRegister() {
    U_KEYBOARD_bRegisterKeys(M_NAV, kMaskAllButCursor, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                             REGISTER_DIALOG_BOX);
    U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
    U_VIEW_bRegisterLayer(T_NAV_INFO_vRender, NAV_INFO_LAYER, (LAYER_ID)-1, 0, 0, TRUE, nullptr, nullptr, nullptr);
    s_bKeysRegistered = TRUE;
}

void vText(BITMAP* b, COLOR c, S32 x, S32 y, const FONT_DEF* f, const char* s) {
    POINT at = {x, y};
    G_STRING_vPut(b, c, &at, f, s);
}

void vTextRight(BITMAP* b, COLOR c, S32 right, S32 y, const FONT_DEF* f, const char* s) {
    vText(b, c, right - (S32)G_STRING_u32GetWidth(f, s), y, f, s);
}

void vHLine(BITMAP* b, COLOR c, S32 x, S32 y, S32 length) {
    POINT a = {x, y}, e = {x + length - 1, y};
    G_LINE_vDraw(b, c, &a, &e);
}

// The graph image and its three separator lines.
void vDrawGraphArea(BITMAP* b, BITMAP* pGraph, S32 X, S32 Y, U32 u32Box) {
    POINT to = {X + 10, Y + 10}, from = {0, 0};
    G_BMP_vPlaceLogicalOnLogical(b, &to, pGraph, &from, NAV_INFO_GRAPH_WIDTH, NAV_INFO_GRAPH_HEIGHT);
    vHLine(b, COLOR_colEntry(239), X + 8, Y + 193, (S32)u32Box - 16);
    vHLine(b, COLOR_colEntry(32), X + 8, Y + 192, (S32)u32Box - 16);
    vHLine(b, COLOR_colEntry(236), X + 8, Y + 191, (S32)u32Box - 16);
}

void vRenderPhoto(BITMAP* b) {
    if (!s_Info.bPhotoPresent || !s_Info.pPhotoBitmap) return;
    POINT to = {s_PHOTO_POS_X, s_PHOTO_POS_Y}, from = {0, 0};
    G_BMP_vPlaceLogicalOnLogical(b, &to, s_Info.pPhotoBitmap, &from, (U32)s_PHOTO_SIZE_X, (U32)s_PHOTO_SIZE_Y);
    G_BOX_vDraw(b, COLOR_colEntry(128), &to, (U32)s_PHOTO_SIZE_X, (U32)s_PHOTO_SIZE_Y);
    for (int inset = 1; inset <= 2; inset++) {
        POINT in = {s_PHOTO_POS_X + inset, s_PHOTO_POS_Y + inset};
        G_BOX_vDraw(b, COLOR_colEntry(131), &in, (U32)(s_PHOTO_SIZE_X - 2 * inset), (U32)(s_PHOTO_SIZE_Y - 2 * inset));
    }
}

// Where a window was drawn: its box, and whether it holds the graph.
struct Drawn {
    S32 X = 0, Y = 0;
    U32 width = 0, box = 0;
    bool graph = false;
};

Drawn vRenderList(BITMAP* b) {
    const FONT_DEF* font = T_NAV_INFO_pTextFont();
    const bool scrolling = s_Info.nCount > NAV_INFO_LIST_VISIBLE;
    const U32 n = scrolling ? NAV_INFO_LIST_VISIBLE : s_Info.nCount;
    U32 message = scrolling ? 192 : kListPitch * n;
    U32 box = scrolling ? 247 : kListPitch * n + 55;
    const bool graph = s_Info.bGraphPresent && s_Info.pGraphBitmap;
    const U32 width = graph ? 480 : 420;
    s_u32MaxLineWidth = graph ? 444 : 384;
    if (graph) {
        message += kGraphLift;
        box += kGraphLift;
    }
    const S32 x0 = (S32)T_INFO_u32XOrigin();
    const S32 X = x0 + (b->pixels_wide - x0 - (S32)width) / 2;
    const S32 Y = (b->pixels_high - (S32)box) / 2;
    const POINT corner = {X, Y};
    const char* const* title = s_Info.psTitle ? s_Info.psTitle : Chart_Info;
    U_DIALOG_vDrawBorderAndTitle(b, &corner, title[s_Info.nLang % NUMBER_OF_LANGUAGES], JUSTIFICATION_LEFT, width,
                                 box, message, FALSE);
    const S32 lift = graph ? (S32)kGraphLift : 0;
    const POINT tab = {X + 18, Y + 30 + lift};
    T_NAV_vDrawScrollTab(b, &tab, s_u32MaxLineWidth, s_Info.nTop > 0, s_Info.nTop + n < s_Info.nCount);
    for (U32 i = 0; i < n && s_Info.nTop + i < s_Info.nCount; i++) {
        const U32 k = s_Info.nTop + i;
        const S32 y = Y + 12 + (S32)(kListPitch * (n - 1 - i)) + (scrolling ? 30 : 0) + lift;
        if (s_Info.sLineLeft[k]) {
            vText(b, kWhite, X + 18, y, font, s_Info.sLineLeft[k]);
            if (s_Info.sLine[k]) vTextRight(b, kWhite, X + (S32)width - 18, y, font, s_Info.sLine[k]);
        } else if (s_Info.sLine[k]) {
            vText(b, kWhite, X + 18, y, font, s_Info.sLine[k]);
        }
    }
    if (graph) vDrawGraphArea(b, s_Info.pGraphBitmap, X, Y, width);
    return {X, Y, width, box, graph};
}

// The display lines of an object window item.
U32 u32ItemLines(U32 i, const FONT_DEF* font, LINEOFTEXT* pLines) {
    if (s_VossartInfo.bPosition[i]) return 2;
    const char* s = s_VossartInfo.sData[i];
    if (!s || G_STRING_u32GetWidth(font, s) <= 384) return 1;
    const U16 n = U_DIALOG_u16ExtractTextIntoLines(s, pLines, font, 384, FALSE);
    return n ? n : 1;
}

Drawn vRenderObjects(BITMAP* b) {
    const FONT_DEF* font = T_NAV_INFO_pTextFont();
    G_TRUETYPE_vSetASCIIMode(TRUE);
    LINEOFTEXT lines[20];
    U32 total = 0;
    for (U32 i = 0; i < s_VossartInfo.nCount; i++) total += u32ItemLines(i, font, lines);
    s_VossartInfo.nLines = total;
    const bool graph = s_VossartInfo.bGraphPresent && s_VossartInfo.pGraphBitmap;
    const U32 m = graph ? 5 : 8;
    s32MaxVossartInfoLines = (int)m;
    const bool scrolling = total > m;
    U32 message = scrolling ? (graph ? 190 : 286) : kObjectPitch * total;
    U32 box = scrolling ? (graph ? 245 : 341) : kObjectPitch * total + 55;
    const U32 width = graph ? 480 : 420;
    s_u32MaxLineWidth = graph ? 444 : 384;
    if (graph) {
        message += kGraphLift;
        box += kGraphLift;
    }
    const S32 x0 = (S32)T_INFO_u32XOrigin();
    const S32 X = x0 + (b->pixels_wide - x0 - (S32)width) / 2;
    const S32 Y = (b->pixels_high - (S32)box) / 2;
    const POINT corner = {X, Y};
    const U32 lang = s_VossartInfo.nLang % NUMBER_OF_LANGUAGES;
    U_DIALOG_vDrawBorderAndTitle(b, &corner, Chart_Info[nCurrentLanguage() % NUMBER_OF_LANGUAGES],
                                 JUSTIFICATION_LEFT, width, box, message, FALSE);
    const S32 lift = graph ? (S32)kGraphLift : 0;
    if (scrolling) {
        const POINT tab = {X + 18, Y + 30 + lift};
        T_NAV_vDrawScrollTab(b, &tab, s_u32MaxLineWidth, s_VossartInfo.nTop > 0, s_VossartInfo.nTop + m < total);
    }
    const U32 visible = scrolling ? m : total;
    const COLOR text = COLOR_colEntry(35);
    const S32 right = X + (S32)width - 18;
    auto baseline = [&](U32 k) { return Y + 12 + (S32)(kObjectPitch * (visible - 1 - k)) + (scrolling ? 30 : 0) + lift; };
    U32 g = 0;  // display line of the first line of the item
    bool full = false;
    for (U32 i = 0; i < s_VossartInfo.nCount && !full; i++) {
        const U32 n = u32ItemLines(i, font, lines);
        S32 lastBaseline = 0;
        bool drawn = false, cut = false;
        for (U32 l = 0; l < n; l++) {
            const U32 d = g + l;
            if (d < s_VossartInfo.nTop) continue;
            const U32 k = d - s_VossartInfo.nTop;
            if (k >= m) {
                cut = true;
                full = true;
                break;
            }
            const S32 y = baseline(k);
            if (s_VossartInfo.bPosition[i]) {
                char value[96];
                char line[220];
                const bool lat = l == 0;
                U_NAV_vFormatPosition(lat ? D_POSITION_LAT : D_POSITION_LON,
                                      lat ? s_VossartInfo.pPosition[i].lat : s_VossartInfo.pPosition[i].lon, value,
                                      s_VossartInfo.ePosFormat, lang, IPS_SPACE);
                U_WSTRING_vw_strncpy(line, (lat ? Latitude : Longitude)[lang], 100, FALSE);
                U_WSTRING_vAscii2UnicodeCat(line, ": ", 0);
                U_WSTRING_vw_strncat(line, value, 96, FALSE);
                vTextRight(b, text, right, y + 1, font, line);
            } else if (n == 1) {
                vText(b, text, X + 18, y, font, s_VossartInfo.sData[i]);
            } else {
                const bool wide = U_WSTRING_bIsUnicodeLanguage() != FALSE;
                char piece[2 * 79 + 2] = {};
                U32 bytes = lines[l].u8NumberOfCharsInLine;
                if (bytes > (wide ? 158u : 79u)) bytes = wide ? 158 : 79;
                memcpy(piece, lines[l].pcStartOfText, bytes);
                vText(b, text, X + 18, y, font, piece);
            }
            lastBaseline = y;
            drawn = true;
            if (k == m - 1 && (l + 1 < n || i + 1 < s_VossartInfo.nCount)) full = true;
        }
        if (s_VossartInfo.bPosition[i] && drawn) {
            const ICON* icon = s_VossartInfo.pIcon[i];
            const S32 h = (S32)G_ICON_u32GetHeight(icon);
            const bool upper = g >= s_VossartInfo.nTop && g - s_VossartInfo.nTop < m;
            const bool lower = g + 1 >= s_VossartInfo.nTop && g + 1 - s_VossartInfo.nTop < m;
            if (icon && upper && lower) {
                const POINT at = {X + 18, baseline(g + 1 - s_VossartInfo.nTop) - 1 + (64 - h) / 2};
                G_ICON_vPut(b, icon, &at);
            } else if (icon && icon->eCompression == ICON_PNG_IMAGE32) {
                const POINT at = {X + 18, lastBaseline - 32 + (32 - h / 2) / 2};
                G_IMAGE32_vPut_Half(b, reinterpret_cast<const IMAGE32*>(icon), &at, upper ? 2 : 1, 0);
            }
        }
        if (drawn && !cut && !full) {
            const bool next = i + 1 < s_VossartInfo.nCount && s_VossartInfo.bPosition[i + 1];
            vHLine(b, next ? text : kGrey, X + 18, lastBaseline - 8, (S32)width - 36);
        }
        g += n;
    }
    if (graph) vDrawGraphArea(b, s_VossartInfo.pGraphBitmap, X, Y, width);
    G_TRUETYPE_vSetASCIIMode(FALSE);
    return {X, Y, width, box, graph};
}

// The last window drawn, kept with what it was drawn from: a frame of an unchanged window copies
// it instead of filling the box and drawing every text again. The box is opaque, so the picture
// does not depend on what lies under it; the graph area is not kept but copied from the graph
// image every frame, as a fresh drawing does.
constexpr U32 kKeptWidth = 480, kKeptHeight = 448;
U32 s_aKeptBuffer[kKeptWidth * kKeptHeight / 2];
// Everything the window's picture is drawn from, but the texts themselves: those change only
// under mutex 12, which counts the changes.
struct Key {
    U8 bytes[128 + sizeof(COLOR) * COLOR_TABLE_SIZE + NAV_INFO_MAX_LINES * 2 * sizeof(char*) +
             NAV_INFO_MAX_ITEMS * (sizeof(BOOLEAN) + sizeof(POSITION) + 2 * sizeof(void*))];
    size_t size = 0;
    template <class T>
    void add(const T& v) {
        memcpy(bytes + size, &v, sizeof v);
        size += sizeof v;
    }
    bool operator==(const Key& o) const { return size == o.size && memcmp(bytes, o.bytes, size) == 0; }
};

struct Kept {
    BITMAP picture;
    bool valid = false;
    Key key;
    Drawn at;
    U32 lines = 0, maxLineWidth = 0;
    int maxLines = 0;
};
Kept s_Kept;
U32 s_u32Changes;  // raised at every release of mutex 12 after a change

const Key& rKey(const BITMAP* b, bool objects) {
    static Key k;
    k.size = 0;
    k.add(s_u32Changes);
    k.add(objects);
    k.add(b->pixels_wide);
    k.add(b->pixels_high);
    k.add(b->s32ClipLeft);
    k.add(b->s32ClipBottom);
    k.add(b->s32ClipRight);
    k.add(b->s32ClipTop);
    k.add(T_INFO_u32XOrigin());
    k.add(nCurrentLanguage());
    k.add(U_WSTRING_bIsUnicodeLanguage());
    for (U32 i = 0; i < COLOR_TABLE_SIZE; i++) k.add(COLOR_colEntry(i));
    if (objects) {
        const NAV_INFO_OBJECTS& o = s_VossartInfo;
        k.add(o.nCount);
        k.add(o.nTop);
        k.add(o.nLang);
        k.add(o.ePosFormat);
        k.add(o.bGraphPresent && o.pGraphBitmap);
        for (U32 i = 0; i < o.nCount && i < NAV_INFO_MAX_ITEMS; i++) {
            k.add(o.bPosition[i]);
            k.add(o.pPosition[i]);
            k.add(o.pIcon[i]);
            k.add(o.sData[i]);
        }
    } else {
        k.add(s_Info.nCount);
        k.add(s_Info.nTop);
        k.add(s_Info.nLang);
        k.add(s_Info.psTitle);
        k.add(s_Info.bGraphPresent && s_Info.pGraphBitmap);
        for (U32 i = 0; i < s_Info.nCount && i < NAV_INFO_MAX_LINES; i++) {
            k.add(s_Info.sLineLeft[i]);
            k.add(s_Info.sLine[i]);
        }
    }
    return k;
}

// Copies the rows from..to (exclusive) of columns x0..x1 (exclusive) of the window between the
// frame and the kept picture.
void vCopy(BITMAP* to, const BITMAP* from, bool toFrame, const Drawn& d, S32 x0, S32 x1, S32 y0, S32 y1) {
    if (x1 <= x0 || y1 <= y0) return;
    const POINT frame = {d.X + x0, d.Y + y0}, kept = {x0, y0};
    G_BMP_vPlaceLogicalOnLogical(to, toFrame ? &frame : &kept, from, toFrame ? &kept : &frame, (U32)(x1 - x0),
                                 (U32)(y1 - y0));
}

// The kept picture into the frame, around the graph area, which comes from the graph image.
void vPutKept(BITMAP* b, BITMAP* pGraph) {
    const Drawn& d = s_Kept.at;
    const S32 W = (S32)d.width, H = (S32)d.box;
    if (!d.graph) {
        vCopy(b, &s_Kept.picture, true, d, 0, W, 0, H);
        return;
    }
    const S32 gx = 10, gy = 10, gw = (S32)NAV_INFO_GRAPH_WIDTH, gh = (S32)NAV_INFO_GRAPH_HEIGHT;
    vCopy(b, &s_Kept.picture, true, d, 0, W, 0, gy);
    vCopy(b, &s_Kept.picture, true, d, 0, gx, gy, gy + gh);
    vCopy(b, &s_Kept.picture, true, d, gx + gw, W, gy, gy + gh);
    vCopy(b, &s_Kept.picture, true, d, 0, W, gy + gh, H);
    POINT to = {d.X + gx, d.Y + gy}, from = {0, 0};
    G_BMP_vPlaceLogicalOnLogical(b, &to, pGraph, &from, NAV_INFO_GRAPH_WIDTH, NAV_INFO_GRAPH_HEIGHT);
}

// Draws the open window, or copies its kept picture when nothing it is drawn from has changed.
void vRenderWindow(BITMAP* b, bool objects) {
    const Key& key = rKey(b, objects);
    BITMAP* graph = objects ? s_VossartInfo.pGraphBitmap : s_Info.pGraphBitmap;
    if (s_Kept.valid && key == s_Kept.key) {
        if (objects) {
            s_VossartInfo.nLines = s_Kept.lines;
            s32MaxVossartInfoLines = s_Kept.maxLines;
        }
        s_u32MaxLineWidth = s_Kept.maxLineWidth;
        vPutKept(b, graph);
        return;
    }
    const Drawn d = objects ? vRenderObjects(b) : vRenderList(b);
    // Kept only when the whole box lies inside the frame's clip.
    s_Kept.valid = d.X >= b->s32ClipLeft && d.Y >= b->s32ClipBottom && d.X + (S32)d.width - 1 <= b->s32ClipRight &&
                   d.Y + (S32)d.box - 1 <= b->s32ClipTop && d.width <= kKeptWidth && d.box <= kKeptHeight;
    if (!s_Kept.valid) return;
    if (!s_Kept.picture.pBuffer) G_BUFFERS_pCreateBitmap(kKeptWidth, kKeptHeight, &s_Kept.picture, s_aKeptBuffer);
    vCopy(&s_Kept.picture, b, false, d, 0, (S32)d.width, 0, (S32)d.box);
    s_Kept.key = key;
    s_Kept.at = d;
    s_Kept.lines = s_VossartInfo.nLines;
    s_Kept.maxLines = s32MaxVossartInfoLines;
    s_Kept.maxLineWidth = s_u32MaxLineWidth;
}

void vRenderRetrieving(BITMAP* b, U32 u32Lang) {
    U_DIALOG_vDrawDialog(b, Retrieving_Data[u32Lang % NUMBER_OF_LANGUAGES], T_NAV_INFO_pTextFont(), nullptr, nullptr,
                         JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
}

}  // namespace

const FONT_DEF* T_NAV_INFO_pTextFont(void) {
    return U_WSTRING_bIsUnicodeLanguage() ? wide_size17_font_def_ptr : sans_bold_size17_font_def_ptr;
}

const FONT_DEF* T_NAV_INFO_pSmallFont(void) {
    return U_WSTRING_bIsUnicodeLanguage() ? wide_size14_font_def_ptr : sans_bold_size14_font_def_ptr;
}

void T_NAV_INFO_vUnlock(void) {
    s_u32Changes++;
    L_MUTEX_Unlock(RES_NAV_INFO);
}

BITMAP* T_NAV_INFO_pCreateGraphBitmap(void) {
    return G_BUFFERS_pCreateBitmap(NAV_INFO_GRAPH_WIDTH, NAV_INFO_GRAPH_HEIGHT, nullptr, s_aSharedBitmapBuffer);
}

void T_NAV_INFO_vSetup(BOOLEAN bIsPhoto, BOOLEAN) {
    const bool objects = U_CHART_GENERIC_bIsChartVossart() && !bAisNearCursor();
    L_MUTEX_LockWait(RES_NAV_INFO);
    // A window still open (a second request before the first was closed) is closed first, so that
    // its texts and image headers are not lost.
    if (s_VossartInfo.bActive || s_Info.bActive) T_NAV_INFO_vResetState();
    const U32 lang = (U32)nCurrentLanguage();
    if (objects) {
        s_VossartInfo.nTop = 0;
        s_VossartInfo.bActive = TRUE;
        s_VossartInfo.nLang = lang;
        s_VossartInfo.ePosFormat = ePositionFormat();
        s_VossartInfo.psTitle = Chart_Info;
        s_VossartInfo.bRetrievingData = TRUE;
        s_VossartInfo.bGraphPresent = FALSE;
        s_VossartInfo.pGraphBitmap = nullptr;
    } else {
        s_Info.nCount = 0;
        s_Info.nTop = 0;
        s_Info.bActive = TRUE;
        s_Info.nLang = lang;
        s_Info.ePosFormat = ePositionFormat();
        for (U32 i = 0; i < NAV_INFO_MAX_LINES; i++) {
            s_Info.bMallocedLine[i] = FALSE;
            s_Info.sLineLeft[i] = nullptr;
            s_Info.sLine[i] = nullptr;
            s_Info.nIndent[i] = 0;
        }
        s_Info.bGraphPresent = FALSE;
        s_Info.pGraphBitmap = nullptr;
        s_Info.bPhotoActive = bIsPhoto;
        s_Info.bPhotoPresent = FALSE;
        s_Info.pPhotoName = nullptr;
        s_Info.pPhotoBitmap = nullptr;
        s_Info.psTitle = Chart_Info;
        s_Info.bRetrievingData = TRUE;
        vPhotoArea();
    }
    vRegister();
    T_NAV_INFO_vUnlock();
}

BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE* pMsg) {
    L_MUTEX_LockWait(RES_NAV_INFO);
    bool consumed = false;
    if (s_VossartInfo.bActive)
        consumed = bWindowKey(s_VossartInfo, pMsg, (U32)s32MaxVossartInfoLines, s_VossartInfo.nLines,
                              T_NAV_INFO_bDrawVossartGraph);
    else if (s_Info.bActive)
        consumed = bWindowKey(s_Info, pMsg, NAV_INFO_LIST_VISIBLE, s_Info.nCount, T_NAV_INFO_bDrawGraph);
    T_NAV_INFO_vUnlock();
    if (consumed) L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return consumed ? TRUE : FALSE;
}

void T_NAV_INFO_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    L_MUTEX_LockWait(RES_NAV_INFO);
    if (s_VossartInfo.bActive) {
        vRenderWindow(pBitmap, true);
        if (s_VossartInfo.bRetrievingData) vRenderRetrieving(pBitmap, s_VossartInfo.nLang);
    } else if (s_Info.bActive) {
        if (s_Info.bPhotoActive)
            vRenderPhoto(pBitmap);
        else
            vRenderWindow(pBitmap, false);
        if (s_Info.bRetrievingData) vRenderRetrieving(pBitmap, s_Info.nLang);
    }
    L_MUTEX_Unlock(RES_NAV_INFO);
}

void T_NAV_INFO_vReset(U32) {
    L_MUTEX_LockWait(RES_NAV_INFO);
    T_NAV_INFO_vResetState();
    T_NAV_INFO_vUnlock();
}

void T_NAV_INFO_vResetState(void) {
    if (s_VossartInfo.bActive) {
        T_NAV_INFO_vFreeVossartData();
        s_VossartInfo.nCount = 0;
        s_VossartInfo.nTop = 0;
        s_VossartInfo.nLines = 0;
        s_VossartInfo.bActive = FALSE;
        s_VossartInfo.bGraphPresent = FALSE;
        U_CHART_GENERIC_vFreeVossartInfo();
        T_NAV_INFO_vFreeMallocedLines();
        vFreeBitmapHeader(&s_VossartInfo.pGraphBitmap);
        vFreeBitmapHeader(&s_Info.pGraphBitmap);
    } else if (s_Info.bActive) {
        s_Info.bActive = FALSE;
        T_NAV_INFO_vFreeMallocedLines();
        vFreeBitmapHeader(&s_Info.pGraphBitmap);
        s_Info.bGraphPresent = FALSE;
        s_Info.bPhotoActive = FALSE;
        s_Info.bPhotoPresent = FALSE;
        vFreeBitmapHeader(&s_Info.pPhotoBitmap);
        if (s_Info.pPhotoName) H_MEMORY_vFree(s_Info.pPhotoName);
        s_Info.pPhotoName = nullptr;
    }
    if (s_bKeysRegistered) {
        U_KEYBOARD_bUnregisterKeys(M_NAV, kMaskClose);
        s_bKeysRegistered = FALSE;
    }
    U_VIEW_bUnRegisterLayer(NAV_INFO_LAYER);
}

void T_NAV_INFO_vRedrawGraph(void) {
    L_MUTEX_LockWait(RES_NAV_INFO);
    if (s_VossartInfo.bActive && s_VossartInfo.bGraphPresent)
        s_VossartInfo.bGraphPresent = bRedraw(&s_VossartInfo.bRetrievingData, T_NAV_INFO_bDrawVossartGraph);
    if (s_Info.bActive && s_Info.bGraphPresent)
        s_Info.bGraphPresent = bRedraw(&s_Info.bRetrievingData, T_NAV_INFO_bDrawGraph);
    T_NAV_INFO_vUnlock();
}

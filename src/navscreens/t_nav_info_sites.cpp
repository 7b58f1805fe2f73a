// The info window's content from vector chart cards: object descriptions, sites with their port
// services and the day's tides or currents, port-services guide entries, the ports under the cursor
// and the port photos, and the list window's graph from the kit's prediction. Runs in the
// chart-info task; every chart read happens under U_CHART_CACHE_bRunWithRecovery, so nothing with a
// destructor lives here.
#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "base/u_file.h"
#include "base/u_wstring.h"
#include "charttask/t_chart_mapchoice.h"
#include "charttask/t_chart_ports.h"
#include "charttask/t_chart_task.h"
#include "graphics/g_buffers.h"
#include "menu/u_info.h"
#include "navscreens/t_nav_info_ports.h"
#include "navscreens/t_nav_info_priv.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/u_convert.h"
#include "terrain/iit_toolkit.h"
#include "texts/u_text_navinfo.h"
#include "vectorkit/tc_service.h"
#include "vectorkit/ut_date.h"
#include "vectorkit/xp_descr.h"

namespace {

// Fills the info window from the vector charts at a point. T_NAV_INFO_vAddChartInfo shifts the
// point by the stored chart offset, then vAddChartInfo lists chart objects, the closest sites and
// the guide entries as text lines; sites branch to port services, tides or currents, and the first
// station gets the graph. Other entry points find a port, its pilot-book file or its photo. Many
// working buffers are static and s_Map is shared by several searches, so two tasks must not run
// this code at once. The search loops poll bOpen and stop once the window is closed.
constexpr double kSearchScale = 0.0390625;
// Returned only when the window did not take a line. Missing data and failed look-ups give
// kSuccess instead, so a port without services does not end the list of sites, but a refused port
// line does.
constexpr U32 kLineRefused = 0x1000811Fu;
// Doubles as the success value that the kit's xp_ and tc_ calls are compared with.
constexpr U32 kSuccess = 0x80000000u;
// kWrapX is the full turn, 2 x 20038300 = 40076600, so one addition or subtraction carries an x
// across the 180-degree meridian.
constexpr S32 kMaxX = 20038300, kWrapX = 40076600, kMaxY = 15433198;
// A search hands out at most the features of the whole map; this only bounds a kit that never ends.
constexpr int kMaxFound = 100000;

// One context serves the three kinds of object. vObjects resets it on entry, so the results of one
// kind must be turned into lines before the next kind is searched.
XP_OBJSLIST_CONTEXT ObjectListContext;
MAPCONTEXT2 s_Map;
TIDE Tides[100];
CURRENT Currents[100];

// The answer may be out of date as soon as the lock is released. It serves to end loops early;
// code that sets the graph or the photo tests bActive again under its own lock.
bool bOpen() {
    L_MUTEX_LockWait(RES_NAV_INFO);
    const bool open = s_Info.bActive != FALSE;
    T_NAV_INFO_vUnlock();
    return open;
}

// A narrow text in the current text form, in a pool block of the store's size or larger.
char* psPoolText(const char* narrow, U32 size = NAV_INFO_LINE_BYTES) {
    char* b = static_cast<char*>(H_MEMORY_pvMalloc(size));
    memset(b, 0, size);
    // The default block of 90 bytes takes 90 / 2 - 2 = 43 characters, which is 86 bytes of wide
    // text with zero bytes behind it, the limit of NAV_INFO_TEXT_BYTES. The block belongs to the
    // caller, who hands it on with the release flag set.
    U_WSTRING_vAscii2Unicode(b, narrow, size / 2 - 2, FALSE);
    return b;
}

// Widens in place a narrow text that fills at most half the buffer.
void vCurrentForm(char* buf, U32 size) {
    // In a 178-byte buffer this zeroes byte 88, so at most 88 narrow characters remain. Widened
    // they fill 176 bytes, and bytes 176 and 177 hold the wide terminator. A longer text would not
    // fit once widened.
    buf[size / 2 - 1] = 0;
    buf[size - 1] = buf[size - 2] = 0;
    U_WSTRING_vReplaceNarrowWithWide(buf);
}

// Takes 64 bits because a coordinate plus an offset can leave the 32-bit range. 20100000 becomes
// 20100000 - 40076600 = -19976600; a value still outside after one turn is held at the edge.
S32 s32WrapX(S64 x) {
    if (x > kMaxX) x -= kWrapX;
    if (x < -kMaxX) x += kWrapX;
    return (S32)(x > kMaxX ? kMaxX : x < -kMaxX ? -kMaxX : x);
}

// True only when both parts of the shift can be read: "SCON" for x and "SCOT" for y. Otherwise the
// callers leave the point unshifted rather than move it along one axis.
bool bOffset(S32* dx, S32* dy) {
    return H_DATABASE_bFetchS32(FCC("SCON"), dx) && H_DATABASE_bFetchS32(FCC("SCOT"), dy);
}

// Bearing and rhumb-line distance; a point on the origin is at distance 0.
bool bDistance(const POINT& from, const POINT& to, double* pd) {
    if (from.x == to.x && from.y == to.y) {
        *pd = 0;
        return true;
    }
    // The bearing is computed from the metre points, the distance from the same points in degrees
    // together with that bearing, so both forms are needed. When a step fails, *pd holds nothing
    // usable; callers read it only after true.
    POSITION a, b;
    if (nv_MeterToDegr(&from, &a) != NV_SUCCESS || nv_MeterToDegr(&to, &b) != NV_SUCCESS) return false;
    double bearing = 0;
    return nv_RouteAngle(&from, &to, &bearing) == NV_SUCCESS && nv_CalcDistance(&a, &b, bearing, pd) == NV_SUCCESS;
}

// A slot out of range and a slot without a second table both come back as null, which callers test
// before they use the table.
BPTABLE* pSecondTable(S32 slot) {
    return slot >= 0 && slot < (S32)T_CHART_FILES ? g_pPortPagesTable2[slot] : nullptr;
}

// The port nearest the point in the second table of the vector chart there, within the search
// distance: its slot, point and code.
bool bPortAt(const POINT* pptCursor, S32* pSlot, POINT* pptPort, S32* pCode) {
    POINT at = *pptCursor;
    RESOURCECONTEXT2* res = nullptr;
    if (!T_CHART_bGetCurrentMapContext(CHART_FILETYPE_ZV1, &at, &s_Map, &res)) return false;
    const S32 slot = s_Map.sMapHeader.iChartDeviceId;
    // The search radius follows the map view: a range of 64 gives 64 x 0.0390625 = 2.5, compared
    // with the result of bDistance.
    const double range = s_Map.sMapView.fRange * kSearchScale;
    BPTABLE* t = pSecondTable(slot);
    // The filter is state kept in the table and outlives this call, so each search sets the filter
    // it needs first.
    if (!t || bp_SetSiteFilters(t, PORT, ALL_SITES, nullptr) != BP_SUCCESS) return false;
    BUFFER codes;
    codes.Count = 0;
    if (bp_GetClosestPortCodes(t, at.x, at.y, &codes, 1) != BP_SUCCESS || codes.Count != 1) return false;
    SLONG xy[2];
    if (bp_GetPortCoord(t, codes.Buff[0], xy) != BP_SUCCESS) return false;
    const POINT port = {xy[0], xy[1]};
    double d = 0;
    // A port exactly on the point is accepted without a distance, even if the range is 0. Written
    // as !(d < range), the test also refuses a distance that is not a number.
    if ((port.x != at.x || port.y != at.y) && (!bDistance(at, port, &d) || !(d < range))) return false;
    *pSlot = slot;
    *pptPort = port;
    *pCode = codes.Buff[0];
    return true;
}

void vTimeOfEvent(UT_TIMEOFS hhmmss, S32 offset, char* out) {
    // hhmmss holds the time as decimal digits, 134500 for 13:45:00; the seconds are dropped. With
    // an offset of 3600 that gives 49500 - 3600 + 172800 = 218700. The two added days keep an
    // early hour with a large offset from going negative before the cast to U32.
    const S32 hh = hhmmss / 10000, mm = (hhmmss / 100) % 100;
    const S64 secs = ((S64)hh * 60 + mm) * 60 - offset + 172800;
    // The 12-hour form applies when "SITF" cannot be read.
    U32 format = F_12HOUR;
    H_DATABASE_bFetchU32(FCC("SITF"), &format);
    T_INFO_vFormatTime((U32)secs, FALSE, format == F_12HOUR ? TRUE : FALSE, out, nullptr, nullptr);
}

// The station's local offset from the user's zone, and the day of "IDTM" at it.
bool bStationDay(BPTABLE* t, UT_DATE* pDate) {
    // Writes into the table: a zone of 60 with daylight time on gives 60 x 60 + 3600 = 7200
    // seconds. vTimeOfEvent gets this value and T_NAV_INFO_bDrawGraph reads it, so this must run
    // before both. If either setting cannot be read, the table keeps the offset it had.
    S32 zone = 0;
    BOOLEAN dst = FALSE;
    if (H_DATABASE_bFetchS32(FCC("SLTZ"), &zone) && H_DATABASE_bFetchBoolean(FCC("SDST"), &dst))
        t->HarmonicInfoTable.LocalTimeOffset = zone * 60 + (dst ? 3600 : 0);
    U32 now = 0;
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("IDTM"), &now, &valid) || !valid) return false;
    UT_TIME time = 0;
    return ut_time2date(t->HarmonicInfoTable.LocalTimeOffset, pDate, &time, (UT_TIME_T)now) == UT_OK;
}

// The first station of a fill gets the graph.
void vStationGraph(BPTABLE* t, S32 code, BOOLEAN bTide) {
    // The window may have been closed since the fill began, so the state is tested under the lock,
    // and the lock is kept while T_NAV_INFO_bDrawGraph reads the fields set here. A photo rules
    // the graph out because both images use the one shared pixel buffer. If drawing fails,
    // bGraphPresent stays FALSE and the next station may try.
    L_MUTEX_LockWait(RES_NAV_INFO);
    if (s_Info.bActive && !s_Info.bPhotoPresent && !s_Info.bGraphPresent) {
        s_Info.pPortPagesTable = t;
        s_Info.nSiteCode = code;
        s_Info.bGraphIsTideStation = bTide;
        U32 now = 0;
        H_DATABASE_bFetchU32(FCC("IDTM"), &now);
        s_Info.nGraphDate = (S32)now;
        if (!s_Info.pGraphBitmap) s_Info.pGraphBitmap = T_NAV_INFO_pCreateGraphBitmap();
        s_Info.bGraphPresent = T_NAV_INFO_bDrawGraph();
    }
    T_NAV_INFO_vUnlock();
}

// Turns the collected descriptions into window lines. The first one with code 'J' is added and
// remembered in land; a later 'F' then replaces that line instead of adding its own. So 'J' with
// text "A" followed by 'F' with text "B" leaves "B". Other descriptions are added only if the same
// text is not listed yet. When the window refuses a line, the rest is dropped.
void vConvertObjectList(XP_OBJSLIST_CONTEXT* pList) {
    static char text[XP_TEXT_BUFFER], sentence[2 * XP_TEXT_BUFFER + 2], land[2 * XP_TEXT_BUFFER + 2];
    bool haveLand = false;
    // The kit's line count is capped at the array size before it is used as a loop bound.
    const SINT n = pList->sObjsInfo.iMaxLines < XP_MAX_DESCRIPTIONS ? pList->sObjsInfo.iMaxLines : XP_MAX_DESCRIPTIONS;
    for (SINT i = 0; i < n && bOpen(); i++) {
        const XP_OBJ_DESCR* d = &pList->sObjsInfo.sObjDescr[i];
        ULONG abbreviated = 0;
        memset(text, 0, sizeof text);
        if (xp_GetNaturalLanguageString(d, text, &abbreviated) != kSuccess || !text[0]) continue;
        memset(sentence, 0, sizeof sentence);
        // The target is twice the size of text because vCurrentForm widens the sentence in place;
        // the memset before it supplies the terminator.
        memcpy(sentence, text, strnlen(text, sizeof text - 1));
        vCurrentForm(sentence, sizeof sentence);
        const UINT16 code = d->uiObjCode[0];
        if (code == 'J' && !haveLand) {
            memcpy(land, sentence, sizeof land);
            haveLand = true;
            if (!T_NAV_INFO_bAddLine(sentence, FALSE, 0)) break;
        } else if (code == 'F' && haveLand) {
            if (!T_NAV_INFO_bReplaceLine(land, sentence, FALSE)) break;
        } else if (!T_NAV_INFO_bLineExists(sentence)) {
            if (!T_NAV_INFO_bAddLine(sentence, FALSE, 0)) break;
        }
    }
}

// One kind of chart object: 1 points, 2 lines, 3 areas.
void vObjects(MAPCONTEXT2* map, const POINT& pt, SINT kind, double dist) {
    XP_OBJSLIST_CONTEXT* c = &ObjectListContext;
    xp_reset_objectinfo_list(c);
    memset(&c->sSearchCtx, 0, sizeof c->sSearchCtx);
    SEARCHCRITERIA2& k = c->sSearchCtx.sCriteria;
    k.ucS57Type = 0;
    k.ulUNIQID = 0;
    k.usVALFLAG = 2;
    k.lLatitudeCoordinates = pt.y;
    k.lLongitudeCoordinates = pt.x;
    // Only points use the caller's radius. Lines have a fixed distance of 10 and areas 0, whatever
    // the map's range.
    k.fMaxDistance = kind == 1 ? (FLOAT)dist : kind == 2 ? 10.0f : 0.0f;
    for (int n = 0; n < kMaxFound && bOpen(); n++) {
        // The kit hands out one match per call. first is 1 to start the search and 0 to go on from
        // the position held in sSearchCtx, so that context must not be cleared inside the loop.
        const SINT first = n == 0 ? 1 : 0;
        const ERRORCODE s = kind == 1 ? ch2_FindPoint(map, 0, &c->sFeatureCtx, &c->sSearchCtx, first, 0, 1)
                            : kind == 3 ? ch2_FindArea(map, 0, &c->sFeatureCtx, &c->sSearchCtx, first, 0, 1, 0)
                                        : ch2_FindLine(map, 0, &c->sFeatureCtx, &c->sSearchCtx, first, 0, 1, 0);
        if (s != CH2_SUCCESS) break;
        const UCHAR type = c->sFeatureCtx.sFeatureRecordInfo.ucS57Type;
        // These types are passed over without ending the search. The test belongs to the kind:
        // type 136 is skipped among points but would still be described as an area.
        if (kind == 1 && (type == 136 || type == 201)) continue;
        if (kind == 3 && type == 82) continue;
        // Only collects into the context; the text is made in one pass when the search is over.
        xp_load_object_info(map, c, kind);
    }
    vConvertObjectList(c);
}

// --- Port-services guide entries ---

enum PSG_LINE_TYPE {
    // The values index the arrays of PSG_LINES and set the order in which the lines are shown, so
    // they must run without gaps from 0 to below PSG_LINE_COUNT. Renumbering them moves lines in
    // the window.
    PSG_LINE_CATSER = 0,
    PSG_LINE_CATSUB = 1,
    PSG_LINE_OBJNAM = 2,
    PSG_LINE_STRNAM = 3,
    PSG_LINE_CITY_STATE_ZIP = 4,
    PSG_LINE_NATION = 5,
    PSG_LINE_TELNUM = 6,
    PSG_LINE_FRENUM = 7,
    PSG_LINE_FAXNUM = 8,
    PSG_LINE_E_MAIL = 9,
    PSG_LINE_WEBSIT = 10,
    PSG_LINE_COUNT = 11,
};

// One row turns one chart attribute into prefix, value and postfix, appended to the line named by
// eLineType. sListSep matters only for attributes that arrive as a list of codes.
struct PSG_INFO_FORMAT {
    char sPrefix[20];
    U16 u16Attribute;
    char sListSep[20];
    char sPostfix[20];
    PSG_LINE_TYPE eLineType;
};

// Row order is text order within a shared line. The three PSG_LINE_CITY_STATE_ZIP rows with values
// A, B and C build "A, B C"; without B the line reads "A, C", since each postfix comes with its
// own value.
const PSG_INFO_FORMAT s_PsgInfoFormat[13] = {
    {"-", 204, "", "-", PSG_LINE_CATSER},
    {"--", 205, ", ", "--", PSG_LINE_CATSUB},
    {"", 109, "", "", PSG_LINE_OBJNAM},
    {"", 223, "", "", PSG_LINE_STRNAM},
    {"", 224, "", ", ", PSG_LINE_CITY_STATE_ZIP},
    {"", 226, "", " ", PSG_LINE_CITY_STATE_ZIP},
    {"", 202, "", "", PSG_LINE_CITY_STATE_ZIP},
    {"", 106, "", "", PSG_LINE_NATION},
    {"tel: ", 221, "", "", PSG_LINE_TELNUM},
    {"toll-free: ", 212, "", "", PSG_LINE_FRENUM},
    {"fax: ", 211, "", "", PSG_LINE_FAXNUM},
    {"email: ", 210, "", "", PSG_LINE_E_MAIL},
    {"http://", 222, "", "", PSG_LINE_WEBSIT},
};

constexpr U32 kPsgLine = 512;

struct PSG_LINES {
    char text[PSG_LINE_COUNT][kPsgLine];
    // Tells a line that received an attribute from an untouched one, so that unused line types
    // leave no gaps in the window.
    bool valid[PSG_LINE_COUNT];
};

void vAppend(char* line, const char* s) {
    // The size is not passed in: each buffer given here must be kPsgLine bytes long. Text that
    // does not fit is cut and the line stays terminated.
    const size_t used = strnlen(line, kPsgLine - 1);
    snprintf(line + used, kPsgLine - used, "%s", s);
}

void vAppendTranslated(char* line, const char* s) {
    static char t[kPsgLine];
    // Only attribute values take this way; prefixes and postfixes are appended unchanged.
    T_NAV_INFO_vTranslateAmpersand(t, sizeof t, s);
    vAppend(line, t);
}

// Works in two stages: each format row adds its attribute to a line in L, then the filled lines go
// to the window in the order of PSG_LINE_TYPE. An error code makes vPsgObjects stop its search; a
// window that refuses a line is not an error and gives CH2_SUCCESS.
ERRORCODE ePsgEntry(MAPCONTEXT2* map, FEATURECONTEXT2* feature, RESOURCECONTEXT2* res) {
    static PSG_LINES L;
    static ATTRIBUTEINFO2 info;
    static char value[kPsgLine], resource[260];
    memset(&L, 0, sizeof L);
    for (const PSG_INFO_FORMAT& row : s_PsgInfoFormat) {
        memset(&info, 0, sizeof info);
        const ERRORCODE s = ch2_GetSpecificAttribute(map, feature, &info, row.u16Attribute);
        // An error abandons the entry before any of it has reached the window. Any other result
        // than success just means that this row adds nothing.
        if (CH2_bIsError(s)) return s;
        if (s != CH2_SUCCESS) continue;
        char* line = L.text[row.eLineType];
        vAppend(line, row.sPrefix);
        // value is static, so without this an attribute of another type, or a resource that cannot
        // be read, would repeat the text of the row before.
        value[0] = 0;
        switch (info.ucAttributeType) {
            case CH2_ATTR_ENUM: {
                const char* e = ch2_GetAttributeEnumText(row.u16Attribute, info.uAttributeValue.ucEnum);
                snprintf(value, sizeof value, "%s", e ? e : "");
                break;
            }
            case CH2_ATTR_LIST: {
                SINT n = info.uAttributeValue.sList.iNoInList;
                // The count comes from chart data and is held between 0 and 256 before it bounds
                // the loop.
                if (n < 0) n = 0;
                if (n > 256) n = 256;
                for (SINT i = 0; i < n; i++) {
                    const char* e = ch2_GetAttributeEnumText(row.u16Attribute,
                                                             info.uAttributeValue.sList.ucAttributeListValue[i]);
                    // The separator goes before each text but the first, so three texts with ", "
                    // become "a, b, c".
                    if (i) vAppend(value, row.sListSep);
                    vAppend(value, e ? e : "");
                }
                break;
            }
            case CH2_ATTR_STRING: {
                SINT n = info.uAttributeValue.sString.iNoOfCharsInString;
                if (n < 0) n = 0;
                if (n > 256) n = 256;
                // The precision limits the read to n characters, so cString needs no terminator.
                snprintf(value, sizeof value, "%.*s", (int)n, info.uAttributeValue.sString.cString);
                break;
            }
            case CH2_ATTR_TEXT_ID: {
                // Passed in as the room for the text. resource is 260 zeroed bytes, so a text of
                // the full 256 is still terminated.
                UINT16 len = 256;
                memset(resource, 0, sizeof resource);
                if (ch2_GetResourceText(info.uAttributeValue.ulResourceId, res, resource, &len) == CH2_SUCCESS)
                    snprintf(value, sizeof value, "%.256s", resource);
                break;
            }
            default:
                break;
        }
        vAppendTranslated(line, value);
        vAppend(line, row.sPostfix);
        L.valid[row.eLineType] = true;
    }
    static char key[2 * PSG_LINE_COUNT * kPsgLine + 2], one[2 * kPsgLine + 2];
    memset(key, 0, sizeof key);
    for (int t = 0; t < PSG_LINE_COUNT; t++) {
        if (!L.valid[t]) continue;
        memset(one, 0, sizeof one);
        U_WSTRING_vAscii2Unicode(one, L.text[t], kPsgLine - 1, FALSE);
        U_WSTRING_vw_strncat(key, one, sizeof one, FALSE);
    }
    if (T_NAV_INFO_bLineExists(key)) return CH2_SUCCESS;
    // Two zero bytes are an empty text in either character width. Added as a line, it sets the
    // entry apart from what stands above it; if even this is refused, nothing of the entry is
    // added.
    one[0] = one[1] = 0;
    if (!T_NAV_INFO_bAddLine(one, FALSE, 0)) return CH2_SUCCESS;
    for (int t = 0; t < PSG_LINE_COUNT; t++) {
        if (!L.valid[t]) continue;
        memset(one, 0, sizeof one);
        U_WSTRING_vAscii2Unicode(one, L.text[t], kPsgLine - 1, FALSE);
        if (!T_NAV_INFO_bAddLine(one, FALSE, 0)) break;
    }
    return CH2_SUCCESS;
}

void vPsgObjects(const POINT& pt, double dist) {
    static MAPCONTEXT2 map;
    static FEATURECONTEXT2 feature;
    static SEARCHCONTEXT2 search;
    POINT at = pt;
    RESOURCECONTEXT2* res = nullptr;
    // The guide is a chart type of its own, looked up separately from the ZV1 map; where there is
    // none at the point, the window simply gets no guide entries.
    if (!T_CHART_bGetCurrentMapContext(CHART_FILETYPE_PSG, &at, &map, &res)) return;
    memset(&search, 0, sizeof search);
    search.sCriteria.ucS57Type = 214;
    search.sCriteria.usVALFLAG = 2;
    search.sCriteria.ulUNIQID = 0;
    search.sCriteria.lLatitudeCoordinates = pt.y;
    search.sCriteria.lLongitudeCoordinates = pt.x;
    search.sCriteria.fMaxDistance = (FLOAT)dist;
    for (int n = 0; n < kMaxFound && bOpen(); n++) {
        if (ch2_FindPoint(&map, 188, &feature, &search, n == 0 ? 1 : 0, 0, 1) != CH2_SUCCESS) break;
        if (CH2_bIsError(ePsgEntry(&map, &feature, res))) break;
    }
}

// Description languages of the kit by user language 0 to 20.
const SINT kDescriptionLanguage[21] = {0, 5, 6, 8, 1, 3, 10, 0, 4, 7, 0, 0, 2, 9, 0, 0, 0, 0, 0, 0, 0};

// The recovery call hands its callback a single void pointer, so the arguments travel in a struct.
struct ADD_CHART_INFO {
    POINT pt;
};

void vAddChartInfo(void* pv) {
    const POINT pt = static_cast<ADD_CHART_INFO*>(pv)->pt;
    POINT at = pt;
    RESOURCECONTEXT2* res = nullptr;
    if (!T_CHART_bGetCurrentMapContext(CHART_FILETYPE_ZV1, &at, &s_Map, &res)) return;
    const double dist = s_Map.sMapView.fRange * kSearchScale;
    const U32 lang = (U32)nCurrentLanguage();
    // A language number past the 21 entries falls back to 0, the value that several entries of the
    // table hold too.
    const SINT code = lang < 21 ? kDescriptionLanguage[lang] : 0;
    const UNIT_TYPE units = H_DATABASE_CurrentUnits(D_DEPTH);
    // Any depth unit other than feet or fathoms selects 1.
    const SINT depth = units == U_FEET ? 2 : units == U_FATHOMS ? 3 : 1;
    RESOURCECONTEXT2* psg = nullptr;
    RESOURCECONTEXT2* photos = nullptr;
    if (T_CHART_bChartsAreLoaded()) {
        const S32 slot = s_Map.sMapHeader.iChartDeviceId;
        const S32 psgSlot = U_CHART_CACHE_s32GetPSGChartId(slot), ppSlot = U_CHART_CACHE_s32GetPPChartId(slot);
        // The guide and photo charts belong to the slot of the chart under the point. If one is
        // absent or its context cannot be had, xp_Init gets null for it and the fill goes on.
        if (psgSlot < 0 || !T_CHART_bGetResourceContext(&psg, psgSlot)) psg = nullptr;
        if (ppSlot < 0 || !T_CHART_bGetResourceContext(&photos, ppSlot)) photos = nullptr;
    }
    xp_Init(code, res, psg, photos, depth);
    // The order decides the layout. Lines are appended, and a sentence already listed is not added
    // again, so a text found both as a point and as a line keeps the place of the point.
    vObjects(&s_Map, pt, 1, dist);
    vObjects(&s_Map, pt, 3, dist);
    vObjects(&s_Map, pt, 2, dist);
    // Sites are taken from each slot that has a first table, not only from the chart under the
    // point, with up to 5 from each.
    for (U32 i = 0; i < T_CHART_FILES && bOpen(); i++)
        if (g_pPortPagesTable[i])
            T_NAV_INFO_vGetClosestSites(g_pPortPagesTable[i], g_pPortPagesTable2[i], &pt, dist, 5);
    vPsgObjects(pt, dist);
}

// --- Photos ---

struct PHOTO {
    // Work block of one photo request: pt and bIsPortPos go in, prefix, folder and bFound come
    // out, and the three contexts carry the chart feature from the search to the attribute reads.
    // It starts zeroed, so bFound stays FALSE if the recovery cuts the read short.
    POINT pt;
    BOOLEAN bIsPortPos;
    MAPCONTEXT2 map;
    FEATURECONTEXT2 feature;
    RESOURCECONTEXT2 resource;
    char prefix[16];
    char folder[160];
    BOOLEAN bFound;
};

// A photo file name: begins with the number, not followed by another digit.
bool bPhotoName(const char* name, const char* prefix) {
    const size_t n = strlen(prefix);
    // With prefix "12", "12.jpg" and "12b.jpg" match but "123.jpg" does not; letter case is
    // ignored. name[n] is read only after n characters have matched, so it is at worst the
    // terminator.
    return strncasecmp(name, prefix, n) == 0 && !isdigit((unsigned char)name[n]);
}

// A folder of the card: relative, without "..".
bool bSafeFolder(const char* f) {
    if (f[0] == '/') return false;
    for (const char* p = f; (p = strstr(p, "..")) != nullptr; p += 2) {
        // Only a ".." that forms a whole path part counts: "a/../b" is refused and "a..b" passes.
        // An empty folder passes too, which is what eGetPhotoInfo leaves when the feature names
        // none.
        const bool start = p == f || p[-1] == '/';
        const bool end = p[2] == 0 || p[2] == '/';
        if (start && end) return false;
    }
    return true;
}

// The outcome is told by bFound, not by the return value, which vPhoto ignores: when no photo
// feature is found this returns 0 and bFound stays FALSE. The number in attribute 213 is required,
// while the folder in attribute 214 may be missing.
ERRORCODE eGetPhotoInfo(PHOTO* p) {
    static ATTRIBUTEINFO2 info;
    if (!T_NAV_INFO_bSearchForPhoto(&p->pt, &p->map, &p->feature, &p->resource, p->bIsPortPos)) return 0;
    memset(&info, 0, sizeof info);
    ERRORCODE s = ch2_GetSpecificAttribute(&p->map, &p->feature, &info, 213);
    if (s != CH2_SUCCESS) return s;
    snprintf(p->prefix, sizeof p->prefix, "%lu", (unsigned long)info.uAttributeValue.ulUnsignedInteger);
    p->folder[0] = 0;
    memset(&info, 0, sizeof info);
    if (ch2_GetSpecificAttribute(&p->map, &p->feature, &info, 214) == CH2_SUCCESS) {
        char text[128] = {};
        // One less than the buffer, whose zeroed last byte then ends a text of full length.
        UINT16 len = 127;
        if (ch2_GetResourceText(info.uAttributeValue.ulResourceId, &p->resource, text, &len) == CH2_SUCCESS) {
            // Done before the folder is stored, because bSafeFolder recognises only '/' as a
            // separator.
            for (char* c = text; *c; c++)
                if (*c == '\\') *c = '/';
            snprintf(p->folder, sizeof p->folder, "%s", text);
        }
    }
    p->bFound = TRUE;
    return CH2_SUCCESS;
}

void vPhoto(void* pv) {
    PHOTO* p = static_cast<PHOTO*>(pv);
    eGetPhotoInfo(p);
}

}  // namespace

void T_NAV_INFO_vTranslateAmpersand(char* pOutput, U32 nOutput, const char* pInput) {
    if (!pOutput || !nOutput) return;
    U32 o = 0;
    for (const char* c = pInput; c && *c; c++) {
        const char* piece = *c == '&' ? "and" : nullptr;
        const U32 n = piece ? 3 : 1;
        // Leaves room for the terminator and copies "and" whole or not at all. "R&B" into 6 bytes
        // gives "RandB"; into 4 bytes it stops at "R", since 1 + 3 is not below 4.
        if (o + n >= nOutput) break;
        if (piece)
            memcpy(pOutput + o, piece, 3);
        else
            pOutput[o] = *c;
        o += n;
    }
    pOutput[o] = 0;
}

BOOLEAN T_NAV_INFO_bDrawGraph(void) {
    // Bitmap, table, station code and date all come from s_Info, so they must be set and
    // RES_NAV_INFO held before the call, as vStationGraph does.
    BITMAP* b = s_Info.pGraphBitmap;
    BPTABLE* t = static_cast<BPTABLE*>(s_Info.pPortPagesTable);
    if (!b || !t) return FALSE;
    const S32 offset = t->HarmonicInfoTable.LocalTimeOffset;
    UT_DATE date = 0;
    UT_TIME time = 0;
    // Turns the stored time into the calendar day at the table's local offset and then into that
    // day's midnight, so the curve begins at midnight and not at the stored time.
    if (ut_time2date(offset, &date, &time, (UT_TIME_T)s_Info.nGraphDate) != UT_OK) return FALSE;
    UT_DATETIME midnight = {0, 0};
    if (ut_mkdatetime(&midnight, date, 0) != UT_OK) return FALSE;
    static float a[100], d[100];
    if (s_Info.bGraphIsTideStation) {
        // Cleared first, so that entries the kit does not fill are plotted as 0 and not as values
        // of an earlier station.
        memset(Tides, 0, sizeof Tides);
        if (tc_GetTidesByPortCode(t, s_Info.nSiteCode, midnight, 25, 5, Tides, 100) != kSuccess) return FALSE;
        // 97 samples make 96 steps; at 4 pixels each the curve is 384 pixels wide and fits the 460
        // of the bitmap.
        for (int i = 0; i < 97; i++) a[i] = (float)Tides[i].Intensity;
        T_NAV_INFO_vPlotTides(b, s_Info.nGraphDate, offset, a, 97, 4.0);
    } else {
        memset(Currents, 0, sizeof Currents);
        if (tc_GetCurrentsByPortCode(t, s_Info.nSiteCode, midnight, 25, 5, Currents, 100) != kSuccess)
            return FALSE;
        for (int i = 0; i < 97; i++) {
            a[i] = (float)Currents[i].Intensity;
            d[i] = (float)Currents[i].Direction;
        }
        T_NAV_INFO_vPlotCurrents(b, s_Info.nGraphDate, offset, a, d, 97, 4.0, FALSE);
    }
    return TRUE;
}

U32 T_NAV_INFO_eGetPortTelephone(BPTABLE* pPortPagesTable2, S32 nPortCode) {
    // Having no table, no "Tel." entry or an entry that is not text counts as success without a
    // line, so T_NAV_INFO_eGetPortServices still goes on to the services.
    if (!pPortPagesTable2 || nPortCode < 0) return kSuccess;
    static OTHERDATA data;
    memset(&data, 0, sizeof data);
    UCHAR name[] = "Tel.";
    if (bp_GetOtherDataByName(pPortPagesTable2, nPortCode, name, &data) != BP_SUCCESS) return kSuccess;
    if (data.AttributeType != ATTRIB_STRING) return kSuccess;
    // One zeroed byte more than the field, so a number that fills the field is still terminated.
    char value[BP_OTHERDATA_STRING + 1] = {};
    memcpy(value, data.AttribValue.String, BP_OTHERDATA_STRING);
    char* label = psPoolText("TEL: ");
    // psPoolText takes size / 2 - 2 characters, which for this size is exactly
    // BP_OTHERDATA_STRING, so the whole field passes.
    char* text = psPoolText(value, 2 * sizeof value + 2);
    return T_NAV_INFO_bAddChartInfoLineEx(label, TRUE, text, TRUE, 0) ? kSuccess : kLineRefused;
}

U32 T_NAV_INFO_eGetPortServices(BPTABLE* pPortPagesTable, BPTABLE* pPortPagesTable2, S32 nPortCode) {
    if (T_NAV_INFO_eGetPortTelephone(pPortPagesTable2, nPortCode) != kSuccess) return kLineRefused;
    static PORTSERV tree[100];
    static BUFFER top, sub;
    if (!pPortPagesTable || bp_GetPortBPServices(pPortPagesTable, nPortCode, tree, 100) != BP_SUCCESS) return kSuccess;
    top.Count = 0;
    if (bp_GetPortPrincipalServices(tree, &top, 100) != BP_SUCCESS) return kSuccess;
    // Gives false only when the window refuses the line. A code without a token is skipped and
    // counts as done, so the remaining services are still listed.
    auto add = [&](SINT kind, SINT code, U32 indent) {
        char token[2 * 88 + 2] = {};
        if (bp_GetToken(pPortPagesTable, kind, code, reinterpret_cast<UCHAR*>(token), 88) != BP_SUCCESS) return true;
        vCurrentForm(token, sizeof token);
        return T_NAV_INFO_bAddLine(token, FALSE, indent) != FALSE;
    };
    const SINT pairs = top.Count < 100 ? top.Count : 100;
    // Buff holds pairs of kind and code: service 3 is read from Buff[6] and Buff[7]. The second
    // condition keeps the higher index inside the array whatever Count says.
    for (SINT i = 0; i < pairs && 2 * i + 1 < BP_BUFFER_VALUES; i++) {
        const SINT kind = top.Buff[2 * i], code = top.Buff[2 * i + 1];
        if (!add(kind, code, 1)) return kLineRefused;
        // sub is reused for each service, so its count is cleared first. If the look-up fails, the
        // service stays listed without sub-services.
        sub.Count = 0;
        if (bp_GetPortSubServices(tree, kind, code, &sub, 100) != BP_SUCCESS) continue;
        const SINT subs = sub.Count < 100 ? sub.Count : 100;
        for (SINT j = 0; j < subs && 2 * j + 1 < BP_BUFFER_VALUES; j++)
            if (!add(sub.Buff[2 * j], sub.Buff[2 * j + 1], 2)) return kLineRefused;
    }
    return kSuccess;
}

U32 T_NAV_INFO_eGetTideInfo(BPTABLE* t, S32 nSiteCode) {
    UT_DATE date = 0;
    static DAILY_TIDES daily;
    memset(&daily, 0, sizeof daily);
    // The order matters: bStationDay supplies date and sets the table's offset, and the kit is
    // asked only if that worked.
    if (bStationDay(t, &date) && tc_DailyTidesByPortCode(t, nSiteCode, date, &daily) == kSuccess) {
        static const char* const kLabels[] = {"High Tide: ",   "Low Tide: ",    "Up Tide: ",
                                              "Down Tide: ",   "Rising Tide: ", "Falling Tide: "};
        const UNIT_TYPE units = H_DATABASE_CurrentUnits(D_DEPTH);
        const char* unit = H_DATABASE_pcUnitsString(units, (U32)nCurrentLanguage() % NUMBER_OF_LANGUAGES);
        for (const TIDE& e : daily.Tide) {
            // Type 6 marks an entry to pass over; 0 to 5 select a label and higher values are
            // shown as "Unknown: ".
            if (e.Type == 6) continue;
            char time[64] = {}, value[160] = {}, n[32];
            vTimeOfEvent(e.Time, t->HarmonicInfoTable.LocalTimeOffset, time);
            U_WSTRING_vw_strncpy(value, time, 60, FALSE);
            // Heights arrive in metres and pass through the internal unit to the user's depth
            // unit: 1.5 m shown in feet reads " 4.92".
            const double h = dConvertFromInternal(dConvertToInternal(e.Intensity, D_DEPTH, U_METRES), D_DEPTH, units);
            snprintf(n, sizeof n, " %3.2f", h);
            U_WSTRING_vAscii2UnicodeCat(value, n, 0);
            if (unit) U_WSTRING_vw_strncat(value, unit, 16, FALSE);
            char* label = psPoolText(e.Type < 6 ? kLabels[e.Type] : "Unknown: ");
            // The label is a pool block and is released by the call; value lives on the stack, so
            // its flag must be FALSE.
            if (!T_NAV_INFO_bAddChartInfoLineEx(label, TRUE, value, FALSE, 0)) return kLineRefused;
        }
    }
    // Also reached when the day's events could not be had, so the graph does not depend on them. A
    // refused line returns earlier, without a graph for this station.
    vStationGraph(t, nSiteCode, TRUE);
    return kSuccess;
}

U32 T_NAV_INFO_eGetCurrentInfo(BPTABLE* t, S32 nSiteCode) {
    UT_DATE date = 0;
    static DAILY_CURRENTS daily;
    memset(&daily, 0, sizeof daily);
    if (bStationDay(t, &date) && tc_DailyCurrentsByPortCode(t, nSiteCode, date, &daily) == kSuccess) {
        static const char* const kLabels[] = {"Max Flood:",     "Max Ebb:",      "Slack Before Flood:",
                                              "Slack Before Ebb:", "Flood Current:", "Ebb Current:",
                                              "Indirect Current:", "Slack:"};
        const U32 lang = (U32)nCurrentLanguage() % NUMBER_OF_LANGUAGES;
        const UNIT_TYPE units = H_DATABASE_CurrentUnits(D_SPEED);
        const UNIT_TYPE heading = H_DATABASE_CurrentUnits(D_HEADING);
        float variation = 0;
        BOOLEAN varValid = FALSE;
        const bool magnetic =
            heading == U_DEG_MAGNETIC && H_DATABASE_bFetchFloat(FCC("IMGV"), &variation, &varValid) && varValid;
        for (const CURRENT& e : daily.Curr) {
            // Type 8, the first number past the eight labels, marks an entry to pass over.
            if (e.Type == 8) continue;
            char time[64] = {}, value[200] = {}, n[32];
            vTimeOfEvent(e.Time, t->HarmonicInfoTable.LocalTimeOffset, time);
            U_WSTRING_vw_strncpy(value, time, 60, FALSE);
            // An event without speed shows only its time, and one with a negative direction shows
            // its time and speed.
            if (e.Intensity > 0) {
                const double s = dConvertFromInternal(dConvertToInternal(e.Intensity, D_SPEED, U_KNOTS), D_SPEED, units);
                snprintf(n, sizeof n, " %3.2f", s);
                U_WSTRING_vAscii2UnicodeCat(value, n, 0);
                const char* u = H_DATABASE_pcUnitsString(units, lang);
                if (u) U_WSTRING_vw_strncat(value, u, 16, FALSE);
                if (e.Direction >= 0) {
                    double d = e.Direction;
                    // Adding 360 first keeps a small direction from going negative: 5 degrees with
                    // a variation of 10 gives fmod(355, 360) = 355 and not -5.
                    if (magnetic) d = fmod(d + 360.0 - variation, 360.0);
                    snprintf(n, sizeof n, " %03.0f", d);
                    U_WSTRING_vAscii2UnicodeCat(value, n, 0);
                    const char* hu = H_DATABASE_pcUnitsString(heading, lang);
                    if (hu) U_WSTRING_vw_strncat(value, hu, 16, FALSE);
                }
            }
            char* label = psPoolText(e.Type < 8 ? kLabels[e.Type] : "Unknown");
            if (!T_NAV_INFO_bAddChartInfoLineEx(label, TRUE, value, FALSE, 2)) return kLineRefused;
        }
    }
    vStationGraph(t, nSiteCode, FALSE);
    return kSuccess;
}

void T_NAV_INFO_vGetClosestSites(BPTABLE* t, BPTABLE* t2, const POINT* pptMM, double fMaxDistanceNM, S32 nMaxCount) {
    if (!t || bp_SetSiteFilters(t, GENERIC_SITE, ALL_SITES, nullptr) != BP_SUCCESS) return;
    static BUFFER codes;
    codes.Count = 0;
    // Keeps the request within what codes can hold.
    if (nMaxCount > BP_BUFFER_VALUES) nMaxCount = BP_BUFFER_VALUES;
    if (bp_GetClosestPortCodes(t, pptMM->x, pptMM->y, &codes, nMaxCount) != BP_SUCCESS) return;
    static const char* const kLabels[] = {"",      "PORT: ",         "POINT OF INTEREST: ", "LAKE OR POND: ",
                                          "TOWN: ", "TIDE STATION: ", "CURRENT STATION: "};
    const SINT count = codes.Count < nMaxCount ? codes.Count : nMaxCount;
    for (SINT i = 0; i < count && bOpen(); i++) {
        const SINT code = codes.Buff[i];
        SLONG xy[2];
        if (bp_GetPortCoord(t, code, xy) != BP_SUCCESS) return;
        POINT site = {xy[0], xy[1]};
        double d = 0;
        // Relies on the sites coming nearest first: the first one beyond the limit ends the list,
        // as those after it would be farther still.
        if (!bDistance(*pptMM, site, &d) || d > fMaxDistanceNM) return;
        S32 dx = 0, dy = 0;
        // The distance was measured in chart coordinates; only now is the shift that
        // T_NAV_INFO_vAddChartInfo added taken off again for display. With a shift of 200 in x, a
        // cursor at 1000 searches at 1200, and a site found at 1250 is shown at 1050.
        if (bOffset(&dx, &dy)) {
            site.x = s32WrapX((S64)site.x - dx);
            site.y = (S32)((S64)site.y - dy);
        }
        POSITION pos = {0, 0};
        nv_MeterToDegr(&site, &pos);
        SITE_QUALIFIER q = VOID_QUALIFIER;
        if (bp_GetSiteQualifier(t, code, &q) != BP_SUCCESS) return;
        static char name[2 * 176 + 2];
        memset(name, 0, sizeof name);
        if (bp_GetPortName(t, code, reinterpret_cast<UCHAR*>(name), 176) != BP_SUCCESS) return;
        vCurrentForm(name, sizeof name);
        if (T_NAV_INFO_bLineExists(name)) return;
        // The qualifier is checked against 1 to 6 before it indexes the labels; any other site is
        // listed with an empty label.
        char* label = psPoolText((S32)q >= 1 && (S32)q <= 6 ? kLabels[q] : "");
        if (!T_NAV_INFO_bAddChartInfoLineEx(label, TRUE, name, FALSE, 0)) return;
        const U32 lang = s_Info.nLang % NUMBER_OF_LANGUAGES;
        // The first pass writes the latitude line and the second the longitude line, in the
        // window's own language and position format.
        for (int k = 0; k < 2; k++) {
            char l[96] = {}, v[96] = {};
            U_WSTRING_vw_strncpy(l, (k ? Longitude : Latitude)[lang], 80, FALSE);
            U_WSTRING_vAscii2UnicodeCat(l, ": ", 0);
            U_NAV_vFormatPosition(k ? D_POSITION_LON : D_POSITION_LAT, k ? pos.lon : pos.lat, v, s_Info.ePosFormat,
                                  lang, IPS_SPACE);
            if (!T_NAV_INFO_bAddChartInfoLine(l, v, FALSE, 0)) return;
        }
        if (q == PORT && T_NAV_INFO_eGetPortServices(t, t2, code) == kLineRefused) return;
        if (q == TIDE_STATION) T_NAV_INFO_eGetTideInfo(t, code);
        if (q == CURRENT_STATION) T_NAV_INFO_eGetCurrentInfo(t, code);
        // The kit's station look-ups leave the table filtered to their kind of station, under which
        // the next site (a current station after a tide station) could not be read.
        if ((q == TIDE_STATION || q == CURRENT_STATION) &&
            bp_SetSiteFilters(t, GENERIC_SITE, ALL_SITES, nullptr) != BP_SUCCESS)
            return;
    }
}

void T_NAV_INFO_vAddChartInfo(POINT ptMM) {
    ADD_CHART_INFO a;
    a.pt = ptMM;
    S32 dx = 0, dy = 0;
    if (bOffset(&dx, &dy)) {
        // x goes round the globe but y is held at the limit, as there is no way across the poles:
        // a y of 15433698 becomes 15433198. The sums are made in 64 bits so that they cannot
        // overflow before that.
        a.pt.x = s32WrapX((S64)ptMM.x + dx);
        const S64 y = (S64)ptMM.y + dy;
        a.pt.y = (S32)(y > kMaxY ? kMaxY : y < -kMaxY ? -kMaxY : y);
    }
    U_CHART_CACHE_bRunWithRecovery(vAddChartInfo, &a);
}

// Sets up no recovery of its own although it reads the chart, so the caller must provide it.
// Either output may be null, and both are written only on success.
BOOLEAN T_NAV_INFO_bGetPortAtCursor(const POINT* pptCursor, POINT* pptPort, S32* pPortCode) {
    S32 slot = -1, code = 0;
    POINT port = {0, 0};
    if (!bPortAt(pptCursor, &slot, &port, &code)) return FALSE;
    if (pptPort) *pptPort = port;
    if (pPortCode) *pPortCode = code;
    return TRUE;
}

BOOLEAN T_NAV_INFO_bPortHasPilotBookEntry(const POINT* pptMM, char* pFilename, U32 nFilenameLength, char* pMarina,
                                          U32 nMarinaLength, S32* pChartId) {
    S32 slot = -1, code = 0;
    POINT port = {0, 0};
    if (!bPortAt(pptMM, &slot, &port, &code)) return FALSE;
    BPTABLE* t2 = pSecondTable(slot);
    static EXTERNALFILENAME_INFO info;
    memset(&info, 0, sizeof info);
    if (!t2 || bp_GetExternFileName(t2, code, 1, &info) != BP_SUCCESS) return FALSE;
    if (pFilename && nFilenameLength) {
        // The length is measured within the field and passed as the precision, so a name that
        // fills ExtFileName without a terminator is still read within bounds.
        const size_t n = strnlen(reinterpret_cast<const char*>(info.ExtFileName), sizeof info.ExtFileName);
        snprintf(pFilename, nFilenameLength, "%.*s", (int)n, reinterpret_cast<const char*>(info.ExtFileName));
    }
    if (pChartId) *pChartId = slot;
    // A port name that cannot be read leaves pMarina empty but does not turn the result to FALSE,
    // since the file name is already found.
    if (pMarina && nMarinaLength) {
        pMarina[0] = 0;
        if (bp_GetPortName(t2, code, reinterpret_cast<UCHAR*>(pMarina), (SINT)nMarinaLength) != BP_SUCCESS)
            pMarina[0] = 0;
    }
    return TRUE;
}

BOOLEAN T_NAV_INFO_bSearchForPhoto(const POINT* pptMM, MAPCONTEXT2* pMapContext, FEATURECONTEXT2* pFeatureContext,
                                   RESOURCECONTEXT2* pResourceContext, BOOLEAN bIsPortPos) {
    // There are two ways to the photo feature. For a port position, the port's service data gives
    // the unique ID of a point in the photo chart that goes with the slot, and that point is
    // fetched directly. Otherwise the photo chart at the point is searched, and the first match
    // within the radius is taken.
    POINT at = *pptMM;
    RESOURCECONTEXT2* res = nullptr;
    if (bIsPortPos) {
        if (!T_CHART_bGetCurrentMapContext(CHART_FILETYPE_ZV1, &at, &s_Map, &res)) return FALSE;
        const S32 slot = s_Map.sMapHeader.iChartDeviceId;
        const S32 photos = U_CHART_CACHE_s32GetPPChartId(slot);
        BPTABLE* t = pSecondTable(slot);
        if (photos < 0 || !t || bp_SetSiteFilters(t, PORT, ALL_SITES, nullptr) != BP_SUCCESS) return FALSE;
        static BUFFER codes;
        codes.Count = 0;
        if (bp_GetClosestPortCodes(t, at.x, at.y, &codes, 1) != BP_SUCCESS || codes.Count != 1) return FALSE;
        SLONG xy[2];
        // The point must equal the port's own coordinates, such as those
        // T_NAV_INFO_bGetPortAtCursor returns; a point merely near the port gives FALSE.
        if (bp_GetPortCoord(t, codes.Buff[0], xy) != BP_SUCCESS || xy[0] != at.x || xy[1] != at.y) return FALSE;
        static SERVICEDATA_INFO data;
        memset(&data, 0, sizeof data);
        if (bp_GetXF2ServiceData(t, codes.Buff[0], 215, 1, &data) != BP_SUCCESS || data.ServiceData.uNoOfEntites < 1)
            return FALSE;
        MAPDIRECTORY2* dir = nullptr;
        if (!T_CHART_bGetMapDirectory(&dir, photos)) return FALSE;
        if (ch2_FindPointByID(photos, dir, data.ServiceData.XF2Data[0].UniqueID, pMapContext, pFeatureContext) !=
            CH2_SUCCESS)
            return FALSE;
        RESOURCECONTEXT2* pr = nullptr;
        if (!T_CHART_bGetResourceContext(&pr, photos) || !pr) return FALSE;
        *pResourceContext = *pr;
        return TRUE;
    }
    if (!T_CHART_bGetCurrentMapContext(CHART_FILETYPE_PP, &at, pMapContext, &res)) return FALSE;
    // Without a resource context the caller's struct stays as it was, so it should be zeroed
    // beforehand, as T_NAV_INFO_vOpenPanoramicPhoto does.
    if (res) *pResourceContext = *res;
    static SEARCHCONTEXT2 search;
    memset(&search, 0, sizeof search);
    search.sCriteria.ucS57Type = 215;
    search.sCriteria.usVALFLAG = 2;
    search.sCriteria.ulUNIQID = 0;
    search.sCriteria.lLatitudeCoordinates = pptMM->y;
    search.sCriteria.lLongitudeCoordinates = pptMM->x;
    search.sCriteria.fMaxDistance = (FLOAT)(pMapContext->sMapView.fRange * kSearchScale);
    return ch2_FindPoint(pMapContext, 184, pFeatureContext, &search, 1, 0, 1) == CH2_SUCCESS ? TRUE : FALSE;
}

void T_NAV_INFO_vOpenPanoramicPhoto(const POINT* pptMM, const POSITION*, BOOLEAN bIsPortPos) {
    PHOTO* p = static_cast<PHOTO*>(H_MEMORY_pvMalloc(sizeof(PHOTO)));
    memset(p, 0, sizeof *p);
    p->pt = *pptMM;
    p->bIsPortPos = bIsPortPos;
    // The chart reads run under the recovery; the card's files are opened only after it has
    // returned with a feature found. The block is released here on either outcome.
    if (U_CHART_CACHE_bRunWithRecovery(vPhoto, p) && p->bFound) T_NAV_INFO_bLoadPhoto(p->folder, p->prefix);
    H_MEMORY_vFree(p);
    L_MUTEX_LockWait(RES_NAV_INFO);
    // Cleared whether or not a photo was found, or the window would stay marked as retrieving.
    s_Info.bRetrievingData = FALSE;
    T_NAV_INFO_vUnlock();
}

// Lists the photo folder on each card present and loads the first file of the prefix. A folder
// that leaves the card (a leading '/' or "..") is refused.
BOOLEAN T_NAV_INFO_bLoadPhoto(const char* pcFolder, const char* pcPrefix) {
    // An empty prefix would match any file whose name does not begin with a digit.
    if (!bSafeFolder(pcFolder) || !pcPrefix[0]) return FALSE;
    for (int unit = 0; unit < 2; unit++) {
        BOOLEAN card = FALSE;
        if (!H_DATABASE_bFetchBoolean(unit ? FCC("CSD1") : FCC("CSD0"), &card) || !card) continue;
        char* root = U_FILE_psCreateDeviceName("mmc", unit);
        if (!root) continue;
        char* dir = U_FILE_psComposeFileName(root, pcFolder);
        FS_DIR* listing = dir ? FS_OpenDir(dir) : nullptr;
        // Runs to the end of the listing. Once a photo is shown, further matches are passed over
        // because wanted is false; after a file that could not be read, the next match gets its
        // turn, on this card or the other.
        while (listing) {
            TESSIX_DIRENT* e = FS_ReadDir(listing);
            if (!e) break;
            char name[260] = {};
            FS_DirEnt2Name(e, name);
            if (!bPhotoName(name, pcPrefix)) continue;
            L_MUTEX_LockWait(RES_NAV_INFO);
            // Tested again for each match, as the window may be closed during the listing. The
            // lock is then kept through the decoding, because the pixels go into the buffer that
            // the graphs use too.
            const bool wanted = s_Info.bActive && s_Info.bPhotoActive && !s_Info.bPhotoPresent;
            if (wanted) {
                if (!s_Info.pPhotoBitmap)
                    s_Info.pPhotoBitmap = G_BUFFERS_pCreateBitmap((U32)s_PHOTO_SIZE_X, (U32)s_PHOTO_SIZE_Y, nullptr,
                                                                  s_aSharedBitmapBuffer);
                // pPhotoName owns its block. It is set again below even when no new name could be
                // built, so the released pointer does not stay behind.
                if (s_Info.pPhotoName) H_MEMORY_vFree(s_Info.pPhotoName);
                const size_t dl = strlen(dir);
                char* full = nullptr;
                // Puts a slash between folder and file only if dir does not end in one; the string
                // made on the way is released at once.
                if (dl && dir[dl - 1] != '/') {
                    char* withSlash = U_FILE_psComposeFileName(dir, "/");
                    full = withSlash ? U_FILE_psComposeFileName(withSlash, name) : nullptr;
                    if (withSlash) H_MEMORY_vFree(withSlash);
                } else {
                    full = U_FILE_psComposeFileName(dir, name);
                }
                s_Info.pPhotoName = full;
                if (full) {
                    ImageInfo info = {0, 0, 0};
                    // RES_IIT is taken while RES_NAV_INFO is held. Code that needs both must take
                    // them in this order, or two tasks could wait for each other.
                    L_MUTEX_LockWait(RES_IIT);
                    const iitError got = iitGetImageInfo(full, &info);
                    L_MUTEX_Unlock(RES_IIT);
                    BITMAP* b = s_Info.pPhotoBitmap;
                    const S32 pitch = (S32)b->__u32PixelWidthOfBuffer;
                    // Pixels take 2 bytes and rows lie pitch pixels apart, so the size is computed
                    // from pitch and not from the photo width. At 800 x 480 that is 768000 bytes,
                    // exactly the shared buffer of 192000 four-byte words; anything larger would
                    // not fit.
                    ItlImage img = {reinterpret_cast<U8*>(s_aSharedBitmapBuffer), pitch, s_PHOTO_SIZE_Y, 2,
                                    (U32)(pitch * s_PHOTO_SIZE_Y * 2)};
                    const ItlRect src = {0, 0, info.width, info.height};
                    // The whole source image is mapped onto the whole photo area, whatever its own
                    // size.
                    const ItlRect dst = {0, 0, s_PHOTO_SIZE_X, s_PHOTO_SIZE_Y};
                    iitError read = -1;
                    if (got == IIT_OK) {
                        L_MUTEX_LockWait(RES_IIT);
                        read = iitReadImage(full, &img, &src, &dst);
                        L_MUTEX_Unlock(RES_IIT);
                    }
                    // A photo that could not be read is not shown over stale pixels.
                    s_Info.bPhotoPresent = got == IIT_OK && read == IIT_OK ? TRUE : FALSE;
                }
            }
            T_NAV_INFO_vUnlock();
        }
        if (listing) FS_CloseDir(listing);
        if (dir) H_MEMORY_vFree(dir);
        H_MEMORY_vFree(root);
    }
    L_MUTEX_LockWait(RES_NAV_INFO);
    // Tells whether a photo is shown now, so the result is also TRUE if one was present before the
    // call.
    const BOOLEAN present = s_Info.bPhotoPresent;
    T_NAV_INFO_vUnlock();
    return present;
}

// The info window's content: the line store of the list window (copies, wrapping, de-duplication),
// the object window's items and the fill request of the chart-info task.
#include <string.h>

#include "base/u_wstring.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_lakelist.h"
#include "graphics/g_fonts.h"
#include "graphics/g_string.h"
#include "menu/t_info_icons.h"
#include "menu/u_info.h"
#include "nav/t_nav_icons.h"
#include "navscreens/t_nav_info_priv.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_navinfo.h"

namespace {

// The index of the last slot: nCount <= kLastLine means that at least one more line can be stored.
constexpr U32 kLastLine = NAV_INFO_MAX_LINES - 1;
// Engine texts are copied whole up to this size (a pool block of a reasonable class).
constexpr U32 kMaxItemText = 1022;

bool bWide() {
    return U_WSTRING_bIsUnicodeLanguage() != FALSE;
}

// The length is used as a byte count for copies and offsets, not as a number of characters; a null
// text counts as empty.
U32 u32Bytes(const char* s) {
    return s ? U_WSTRING_u32w_strlen(s, FALSE) : 0;
}

// Two-byte characters are stored high byte first, so a wide space is 0 followed by ' '. Testing
// both bytes avoids taking the low byte of another character for a space.
bool bSpace(const char* p, bool wide) {
    return wide ? (p[0] == 0 && p[1] == ' ') : p[0] == ' ';
}

// One character's advance; a two-byte character is measured whole.
U32 u32CharWidth(const FONT_DEF* f, const char* p, bool wide) {
    // The cast keeps characters above 127 from turning into negative values.
    if (!wide) return G_FONTS_u32GetWidth(f, (BYTE)p[0]);
    const char c[4] = {p[0], p[1], 0, 0};
    return G_STRING_u32GetWidth(f, c);
}

// The stored texts of the list window live in blocks of this one size. Clearing the block supplies
// the terminator for both text forms.
char* psBlock() {
    char* b = static_cast<char*>(H_MEMORY_pvMalloc(NAV_INFO_LINE_BYTES));
    memset(b, 0, NAV_INFO_LINE_BYTES);
    return b;
}

char* psCopyBytes(const char* p, U32 n) {
    char* b = psBlock();
    // Copies at most NAV_INFO_TEXT_BYTES; the terminator is what remains of the cleared block, so
    // NAV_INFO_LINE_BYTES has to stay larger than that limit.
    memcpy(b, p, n > NAV_INFO_TEXT_BYTES ? NAV_INFO_TEXT_BYTES : n);
    return b;
}

// Two spaces in the current text form.
char* psTwoSpaces() {
    char* b = psBlock();
    if (bWide()) {
        b[1] = ' ';
        b[3] = ' ';
    } else {
        b[0] = b[1] = ' ';
    }
    return b;
}

// Takes ownership of both blocks, either of which may be null. The caller holds RES_NAV_INFO and
// has checked that a slot is free.
void vStore(char* pLeft, char* pValue, U32 nIndent) {
    const U32 i = s_Info.nCount;
    s_Info.sLineLeft[i] = pLeft;
    s_Info.sLine[i] = pValue;
    // One flag covers label and value, so both must be pool blocks of their own.
    s_Info.bMallocedLine[i] = TRUE;
    s_Info.nIndent[i] = nIndent;
    s_Info.nCount = i + 1;
}

// Cuts the value into lines of the available width: each further segment one level deeper. Breaks
// at spaces; a word wider than a whole line is broken between characters. A segment also ends
// before it would exceed what a stored text holds, so that nothing is cut away.
void vWrap(const char* pValue, U32 nIndent, bool bLabelled) {
    const bool wide = bWide();
    const U32 unit = wide ? 2 : 1;
    // In the wide form an odd last byte is dropped, so that the loops below step over whole
    // characters.
    const U32 len = u32Bytes(pValue) & ~(unit - 1);
    const FONT_DEF* f = T_NAV_INFO_pTextFont();
    const U64 max = s_u32MaxLineWidth;
    U32 pos = 0;
    bool first = true;
    // When the list is full the rest of the text is dropped without notice to the caller.
    while (pos < len && s_Info.nCount <= kLastLine) {
        const U32 indent = first ? nIndent : nIndent + 1;
        // Each level of indentation costs 20 pixels, so the further segments have 20 pixels less
        // than the first.
        U64 used = 20ull * indent;
        const U32 start = pos;
        bool words = false;
        while (pos < len) {
            // Spaces are taken without a width test and stay at the end of their segment. Joining
            // the segments thus gives the original text, which T_NAV_INFO_bLineExists depends on.
            if (bSpace(pValue + pos, wide)) {
                if (pos + unit - start > NAV_INFO_TEXT_BYTES) break;
                used += u32CharWidth(f, pValue + pos, wide);
                pos += unit;
                continue;
            }
            // Measures the whole next word before deciding. With a limit of 300, words of 120 and
            // spaces of 8, two words and their spaces use 256; the third would reach 376 and
            // starts the next segment.
            U32 end = pos;
            U64 w = 0;
            while (end < len && !bSpace(pValue + end, wide)) {
                w += u32CharWidth(f, pValue + end, wide);
                end += unit;
            }
            if (used + w < max && end - start <= NAV_INFO_TEXT_BYTES) {
                used += w;
                pos = end;
                words = true;
                continue;
            }
            // Reached when the next word does not fit. If the segment already holds a word it ends
            // here, and the long word gets a line of its own first.
            if (!words) {
                // The word alone does not fit: as many characters as fit, at least one.
                do {
                    used += u32CharWidth(f, pValue + pos, wide);
                    pos += unit;
                } while (pos < end && pos + unit - start <= NAV_INFO_TEXT_BYTES &&
                         used + u32CharWidth(f, pValue + pos, wide) < max);
            }
            break;
        }
        if (pos == start) break;
        // Under a label each segment gets its own block of spaces, because the store releases the
        // left text of every line separately.
        vStore(bLabelled ? psTwoSpaces() : nullptr, psCopyBytes(pValue + start, pos - start), indent);
        first = false;
    }
}

void vRelease(char* p, BOOLEAN bFree) {
    if (bFree && p) H_MEMORY_vFree(p);
}

U32 u32Lang() {
    // Keeps the language within the text tables.
    return s_Info.nLang % NUMBER_OF_LANGUAGES;
}

// "Label: " of a user text in the window's language.
void vLabel(char* pOut, U32 nOut, const char* const* pText, const char* pPrefix = nullptr) {
    // Two zero bytes make the text empty in the narrow and in the wide form, so that the appending
    // calls start from a valid end.
    pOut[0] = pOut[1] = 0;
    if (pPrefix) U_WSTRING_vAscii2Unicode(pOut, pPrefix, nOut - 2, FALSE);
    U_WSTRING_vw_strncat(pOut, pText[u32Lang()], nOut - 4 - u32Bytes(pOut), FALSE);
    U_WSTRING_vAscii2UnicodeCat(pOut, ": ", 0);
}

// FALSE means that the window is closed or full, and the callers then give up on the remaining
// lines.
BOOLEAN bAddPosition(const POSITION* ppos) {
    char label[96], value[96];
    vLabel(label, sizeof label, Latitude);
    U_NAV_vFormatPosition(D_POSITION_LAT, ppos->lat, value, s_Info.ePosFormat, u32Lang(), IPS_SPACE);
    if (!T_NAV_INFO_bAddChartInfoLine(label, value, FALSE, 0)) return FALSE;
    vLabel(label, sizeof label, Longitude);
    U_NAV_vFormatPosition(D_POSITION_LON, ppos->lon, value, s_Info.ePosFormat, u32Lang(), IPS_SPACE);
    return T_NAV_INFO_bAddChartInfoLine(label, value, FALSE, 0);
}

// A key that cannot be fetched counts as false.
bool bKeyTrue(FOURCHARID key) {
    BOOLEAN v = FALSE;
    return H_DATABASE_bFetchBoolean(key, &v) && v;
}

void vLakeTexts(const POINT* pptMM) {
    U32 choice = 0;
    // The texts are listed when the setting is 0 or cannot be fetched.
    if (H_DATABASE_bFetchU32(FCC("SCSL"), &choice) && choice != 0) return;
    S32 dx = 0, dy = 0;
    // The shift is applied with both parts or not at all: if one fetch fails, the other value is
    // dropped too.
    if (!H_DATABASE_bFetchS32(FCC("SCON"), &dx) || !H_DATABASE_bFetchS32(FCC("SCOT"), &dy)) dx = dy = 0;
    POINT pt = {(S32)((S64)pptMM->x + dx), (S32)((S64)pptMM->y + dy)};
    POSITION pos = {0, 0};
    nv_MeterToDegr(&pt, &pos);
    if (!U_CHART_GENERIC_bEnumChartInfoBegin(pos.lat, pos.lon)) return;
    while (const char* t = U_CHART_GENERIC_pcEnumChartInfoNext()) {
        // Room for the widened text: 87 characters take 2 x 88 + 2 bytes.
        char* copy = static_cast<char*>(H_MEMORY_pvMalloc(2 * 88 + 2));
        memset(copy, 0, 2 * 88 + 2);
        strncpy(copy, t, 87);
        U_WSTRING_vReplaceNarrowWithWide(copy);
        // The copy belongs to the call from here on, even when it fails, so leaving the loop leaks
        // nothing. The loop still has to reach the end call below, which closes the enumeration.
        if (!T_NAV_INFO_bAddChartInfoLineEx(nullptr, FALSE, copy, TRUE, 0)) break;
    }
    U_CHART_GENERIC_pcEnumChartInfoEnd();
}

void vEngineText(const char* p, U32 u32Len) {
    if (p && u32Len) T_NAV_INFO_vInsertVossartData(p, u32Len);
}

void vEngineInfo(const VOSSARTINFO& info) {
    if (info.s32InfoLength > 0) {
        const U32 n = (U32)info.s32InfoLength;
        // The engine's length is limited to the buffer it describes, so a larger value does not
        // read past cTemp.
        T_NAV_INFO_vInsertVossartData(info.cTemp, n < sizeof info.cTemp ? n : (U32)sizeof info.cTemp);
    }
}

// Appends the items in display order: first the spot itself, then for each object its position,
// type, name, description, attributes, credit, tide and current texts. The engine is asked without
// holding RES_NAV_INFO; each insert takes the mutex for itself.
void vFillObjects(const POSITION* ppos) {
    T_NAV_INFO_vInsertVossartPosition(bKeyTrue(FCC("ICAC")) ? &T_INFO_CursorWhiteIcon : &boat_icon_0_medium, ppos);
    if (U_CHART_GENERIC_bVossartInfo(ppos->lat, ppos->lon)) {
        const U32 total = U_CHART_GENERIC_u32GetTotalVossartItem();
        for (U32 i = 0; i < total; i++) {
            U32 attributes = 0, len = 0;
            POSITION at = {0, 0};
            const ICON* icon = U_CHART_GENERIC_pGetVossartInfo(i, &attributes, &at.lat, &at.lon);
            T_NAV_INFO_vInsertVossartPosition(icon, &at);
            const char* t = U_CHART_GENERIC_pcVossartInfoFeatureType(i, &len);
            vEngineText(t, len);
            t = U_CHART_GENERIC_pcVossartInfoName(i, &len);
            vEngineText(t, len);
            t = U_CHART_GENERIC_pcVossartInfoDescription(i, &len);
            vEngineText(t, len);
            for (U32 a = 0; a < attributes; a++) {
                t = U_CHART_GENERIC_pcVossartInfoAttrib(i, a, &len);
                vEngineText(t, len);
            }
            t = U_CHART_GENERIC_pcVossartInfoCredit(i, &len);
            vEngineText(t, len);
            // Being static, these buffers are shared by all calls, so one task at a time may run
            // this function.
            static VOSSARTINFO now, slack, events[6];
            U32 count = 0;
            // Cleared for every object: a length of zero marks an entry without text, and
            // leftovers of the previous object would otherwise be listed again.
            memset(&now, 0, sizeof now);
            memset(events, 0, sizeof events);
            if (U_CHART_GENERIC_bVossartInfoTide(i, &now, events, &count)) {
                vEngineInfo(now);
                // The count comes from the engine, while the array holds six events; further ones
                // are ignored.
                for (U32 e = 0; e < count && e < 6; e++) vEngineInfo(events[e]);
            }
            count = 0;
            memset(&now, 0, sizeof now);
            memset(&slack, 0, sizeof slack);
            memset(events, 0, sizeof events);
            if (U_CHART_GENERIC_bVossartInfoCurrent(i, &now, &slack, events, &count)) {
                vEngineInfo(now);
                vEngineInfo(slack);
                for (U32 e = 0; e < count && e < 6; e++) vEngineInfo(events[e]);
            }
        }
    }
    BOOLEAN tide = FALSE;
    const BOOLEAN station = U_CHART_GENERIC_bVossartInfoFindTideStation(&tide);
    L_MUTEX_LockWait(RES_NAV_INFO);
    // The window can have been closed during the engine calls, so its state is tested again under
    // the mutex before a bitmap is created for it.
    if (s_VossartInfo.bActive && station) {
        s_VossartInfo.bGraphIsTideStation = tide;
        U32 now = 0;
        H_DATABASE_bFetchU32(FCC("IDTM"), &now);
        s_VossartInfo.nGraphDate = (S32)now;
        // The bitmap is created for the first station and reused by later fills.
        if (!s_VossartInfo.pGraphBitmap) s_VossartInfo.pGraphBitmap = T_NAV_INFO_pCreateGraphBitmap();
        s_VossartInfo.bGraphPresent = T_NAV_INFO_bDrawVossartGraph();
    } else {
        s_VossartInfo.bGraphPresent = FALSE;
    }
    // Cleared on every path, with or without a station, since the retrieval is over either way.
    s_VossartInfo.bRetrievingData = FALSE;
    T_NAV_INFO_vUnlock();
}

}  // namespace

// Gives a new block that the caller must store or release; null stays null, while an empty text
// still gets a block. Longer texts are cut to the store's limit.
char* T_NAV_INFO_psCopyText(const char* pText) {
    return pText ? psCopyBytes(pText, u32Bytes(pText)) : nullptr;
}

// Stores label and value on one line when their widths together fit, otherwise the label on its
// own line with the wrapped value below: 80 and 250 pixels against a limit of 300 make at least
// two lines. TRUE means that the window was open with a free slot, not that the whole value found
// room.
BOOLEAN T_NAV_INFO_bAddChartInfoLineEx(char* sLineLeft, BOOLEAN bFreeLeft, char* sLine, BOOLEAN bFreeLine,
                                       U32 nIndent) {
    L_MUTEX_LockWait(RES_NAV_INFO);
    BOOLEAN added = FALSE;
    if (s_Info.bActive && s_Info.nCount <= kLastLine) {
        const FONT_DEF* f = T_NAV_INFO_pTextFont();
        char* left = T_NAV_INFO_psCopyText(sLineLeft);
        const U32 leftWidth = left ? G_STRING_u32GetWidth(f, left) : 0;
        char* value = T_NAV_INFO_psCopyText(sLine);
        const U32 valueWidth = value ? G_STRING_u32GetWidth(f, value) : 0;
        if ((U64)leftWidth + valueWidth <= s_u32MaxLineWidth) {
            vStore(left, value, nIndent);
        } else {
            // The copy may be shortened, so wrapping starts again from the caller's full text.
            if (value) H_MEMORY_vFree(value);
            if (left) vStore(left, nullptr, nIndent);
            // The label may have taken the last slot, hence the second test.
            if (u32Bytes(sLine) && s_Info.nCount <= kLastLine) vWrap(sLine, nIndent, left != nullptr);
        }
        added = TRUE;
    }
    T_NAV_INFO_vUnlock();
    // The handed-over texts are released whether or not a line was added, so the caller must not
    // touch them afterwards.
    vRelease(sLineLeft, bFreeLeft);
    vRelease(sLine, bFreeLine);
    return added;
}

// One flag stands for both texts here; the Ex form is for callers that hand over just one of them.
BOOLEAN T_NAV_INFO_bAddChartInfoLine(char* sLineLeft, char* sLine, BOOLEAN bMalloced, U32 nIndent) {
    return T_NAV_INFO_bAddChartInfoLineEx(sLineLeft, bMalloced, sLine, bMalloced, nIndent);
}

BOOLEAN T_NAV_INFO_bAddLine(char* sLine, BOOLEAN bMalloced, U32 nIndent) {
    return T_NAV_INFO_bAddChartInfoLineEx(nullptr, FALSE, sLine, bMalloced, nIndent);
}

// Compares the text piece by piece with the stored lines, starting at a top-level line. "AB CD"
// wrapped into "AB " and "CD" matches three bytes, then two, and is found once all five are used
// up. Null or empty text is not listed.
BOOLEAN T_NAV_INFO_bLineExists(const char* sLine) {
    const U32 total = u32Bytes(sLine);
    if (!total) return FALSE;
    L_MUTEX_LockWait(RES_NAV_INFO);
    BOOLEAN listed = FALSE;
    U32 i = 0;
    while (s_Info.bActive && !listed && i < s_Info.nCount) {
        if (s_Info.nIndent[i] != 0 || !u32Bytes(s_Info.sLine[i])) {
            i++;
            continue;
        }
        U32 pos = 0, j = i;
        for (; j < s_Info.nCount; j++) {
            const U32 n = u32Bytes(s_Info.sLine[j]);
            // A line without a value, one longer than what is left, or one with different bytes
            // ends the attempt.
            if (!n || total - pos < n || memcmp(sLine + pos, s_Info.sLine[j], n) != 0) break;
            pos += n;
            if (pos == total) {
                listed = TRUE;
                break;
            }
        }
        i = j + 1;
    }
    T_NAV_INFO_vUnlock();
    return listed;
}

// Changes the value alone and keeps label and indentation. The new text is not wrapped, so one
// that is too long for the store is cut; a null one leaves the line without a value.
BOOLEAN T_NAV_INFO_bReplaceLine(const char* sOldLine, char* sNewLine, BOOLEAN bMalloced) {
    L_MUTEX_LockWait(RES_NAV_INFO);
    BOOLEAN replaced = FALSE;
    for (U32 i = 0; s_Info.bActive && sOldLine && i < s_Info.nCount; i++) {
        if (!s_Info.sLine[i] || U_WSTRING_s32w_strncmp(s_Info.sLine[i], sOldLine, 88) != 0) continue;
        if (s_Info.bMallocedLine[i]) H_MEMORY_vFree(s_Info.sLine[i]);
        s_Info.sLine[i] = T_NAV_INFO_psCopyText(sNewLine);
        s_Info.bMallocedLine[i] = TRUE;
        replaced = TRUE;
        break;
    }
    T_NAV_INFO_vUnlock();
    vRelease(sNewLine, bMalloced);
    return replaced;
}

// Takes no lock itself, unlike the functions that add lines. It visits every slot rather than the
// first nCount, and clears pointers and flags so that a second call releases nothing twice.
void T_NAV_INFO_vFreeMallocedLines(void) {
    for (U32 i = 0; i < NAV_INFO_MAX_LINES; i++) {
        if (s_Info.bMallocedLine[i]) {
            if (s_Info.sLine[i]) H_MEMORY_vFree(s_Info.sLine[i]);
            if (s_Info.sLineLeft[i]) H_MEMORY_vFree(s_Info.sLineLeft[i]);
        }
        s_Info.bMallocedLine[i] = FALSE;
        s_Info.sLine[i] = nullptr;
        s_Info.sLineLeft[i] = nullptr;
    }
    s_Info.nCount = 0;
    s_Info.nTop = 0;
}

// The position is copied, but the icon is kept as a pointer and must outlive the item. When the
// window is closed or full, nothing is stored.
void T_NAV_INFO_vInsertVossartPosition(const ICON* pIcon, const POSITION* pPos) {
    L_MUTEX_LockWait(RES_NAV_INFO);
    const U32 i = s_VossartInfo.nCount;
    if (s_VossartInfo.bActive && i < NAV_INFO_MAX_ITEMS) {
        s_VossartInfo.bPosition[i] = TRUE;
        s_VossartInfo.pPosition[i] = *pPos;
        s_VossartInfo.pIcon[i] = pIcon;
        s_VossartInfo.sData[i] = nullptr;
        s_VossartInfo.nCount = i + 1;
    }
    T_NAV_INFO_vUnlock();
}

void T_NAV_INFO_vInsertVossartData(const char* pChar, U32 u32Size) {
    if (!pChar || !u32Size) return;
    // The limit is even, so cutting at it does not split a two-byte character.
    if (u32Size > kMaxItemText) u32Size = kMaxItemText;
    L_MUTEX_LockWait(RES_NAV_INFO);
    const U32 i = s_VossartInfo.nCount;
    if (s_VossartInfo.bActive && i < NAV_INFO_MAX_ITEMS) {
        char* copy = static_cast<char*>(H_MEMORY_pvMalloc(u32Size + 2));
        memcpy(copy, pChar, u32Size);
        // The input need not be terminated; the two extra bytes end the copy in either text form.
        copy[u32Size] = copy[u32Size + 1] = 0;
        s_VossartInfo.bPosition[i] = FALSE;
        s_VossartInfo.pIcon[i] = nullptr;
        s_VossartInfo.sData[i] = copy;
        s_VossartInfo.nCount = i + 1;
    }
    T_NAV_INFO_vUnlock();
}

// Like its counterpart for lines it takes no lock itself. Position items own no text, so just the
// others are released.
void T_NAV_INFO_vFreeVossartData(void) {
    for (U32 i = 0; i < NAV_INFO_MAX_ITEMS; i++) {
        if (!s_VossartInfo.bPosition[i] && s_VossartInfo.sData[i]) H_MEMORY_vFree(s_VossartInfo.sData[i]);
        s_VossartInfo.sData[i] = nullptr;
        s_VossartInfo.bPosition[i] = FALSE;
    }
}

void T_NAV_INFO_vGetWaypointInfo(U32 u32Waypoint, const POSITION* ppos) {
    // Held until the last line is added, because w points into the shared waypoint data. Adding a
    // line takes RES_NAV_INFO inside this lock, so code holding RES_NAV_INFO must not wait for
    // RES_NAV_DATA.
    L_MUTEX_LockWait(RES_NAV_DATA);
    const WAYPOINT* w = T_NAV_pGetWaypoint((U16)u32Waypoint);
    // Twice the line size leaves room for the name to double when it is widened in place.
    char label[96], value[2 * NAV_INFO_LINE_BYTES];
    bool ok = w != nullptr;
    if (ok) {
        memset(value, 0, sizeof value);
        memcpy(value, w->sName, NAV_WAYPOINT_NAME_SIZE);
        U_WSTRING_vReplaceNarrowWithWide(value);
        vLabel(label, sizeof label, Waypoint);
        ok = T_NAV_INFO_bAddChartInfoLine(label, value, FALSE, 0);
    }
    if (ok) ok = bAddPosition(ppos);
    if (ok) {
        const UNIT_TYPE units = H_DATABASE_CurrentUnits(D_DEPTH);
        char depth[64] = {};
        // The depth is stored in hundredths: 1234 is formatted as 12.34.
        T_INFO_vFormatDepth(w->u16Depth * 0.01, units, depth, FALSE);
        U_WSTRING_vAscii2UnicodeCat(depth, " ", 0);
        const char* unit = H_DATABASE_pcUnitsString(units, u32Lang());
        if (unit) U_WSTRING_vw_strncat(depth, unit, 16, FALSE);
        vLabel(label, sizeof label, Depth);
        ok = T_NAV_INFO_bAddChartInfoLine(label, depth, FALSE, 1);
    }
    if (ok) {
        char time[64] = {}, date[64] = {};
        T_INFO_vFormatTime(w->u32DateTime, FALSE, TRUE, time, date, nullptr);
        vLabel(label, sizeof label, Time);
        ok = T_NAV_INFO_bAddChartInfoLine(label, time, FALSE, 1);
        vLabel(label, sizeof label, Date);
        if (ok) T_NAV_INFO_bAddChartInfoLine(label, date, FALSE, 1);
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
}

// Chooses the content by the window that is open. The flags are read under the mutex, which is
// then released so that chart queries do not block the other tasks; if the window closes
// meanwhile, the adding functions find it inactive and store nothing.
void T_NAV_INFO_vFill(const POINT* pptMM, const POSITION* ppos) {
    L_MUTEX_LockWait(RES_NAV_INFO);
    const bool list = s_Info.bActive != FALSE;
    const bool objects = s_VossartInfo.bActive != FALSE;
    T_NAV_INFO_vUnlock();
    if (list) {
        U32 wpt = 0xFFFF;
        // 0xFFFF stands for no waypoint. A waypoint under the cursor replaces the other content;
        // its lines include the position.
        if (bKeyTrue(FCC("ICAC")) && H_DATABASE_bFetchU32(FCC("ICWP"), &wpt) && wpt != 0xFFFF) {
            T_NAV_INFO_vGetWaypointInfo(wpt, ppos);
        } else {
            // The adding function takes the same mutex again inside bAddPosition, so this relies
            // on a mutex that its holder may lock twice.
            L_MUTEX_LockWait(RES_NAV_INFO);
            const bool placed = bAddPosition(ppos);
            T_NAV_INFO_vUnlock();
            // If the position found no room, the searches below could add nothing either and are
            // skipped.
            if (placed) {
                vLakeTexts(pptMM);
                if (bKeyTrue(FCC("ICAC"))) {
                    POSITION p = *ppos;
                    POINT pt = {0, 0};
                    if (nv_DegrToMeter(&p, &pt) == NV_SUCCESS) {
                        // The target points into the AIS data, so the lock covers both the search
                        // and the listing. It is taken while RES_NAV_INFO is free, which keeps the
                        // order the same as for the waypoint data.
                        L_MUTEX_LockWait(RES_AIS_DATA);
                        ais_DeviceInfo* target = nullptr;
                        if (T_NAV_bFindNearbyAisTarget(&pt, 10.0, &target)) T_NAV_INFO_vFillVessel(target);
                        L_MUTEX_Unlock(RES_AIS_DATA);
                    }
                }
                if (U_CHART_GENERIC_bIsChartZadavezor()) T_NAV_INFO_vAddChartInfo(*pptMM);
            }
        }
        // Cleared last and for both branches, so that the window counts as retrieving until its
        // lines are complete.
        L_MUTEX_LockWait(RES_NAV_INFO);
        s_Info.bRetrievingData = FALSE;
        T_NAV_INFO_vUnlock();
    } else if (objects && U_CHART_GENERIC_bIsChartVossart()) {
        vFillObjects(ppos);
    } else if (objects) {
        // The chart source changed since the window opened: nothing to list, but the notice goes.
        L_MUTEX_LockWait(RES_NAV_INFO);
        s_VossartInfo.bRetrievingData = FALSE;
        T_NAV_INFO_vUnlock();
    }
}

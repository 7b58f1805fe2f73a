// The waypoint manager's forms on random inputs: a group tree built from the input (names of any
// bytes, unterminated, wide or preset codes, bodies poked with any link so that trees may loop),
// then a sequence of operations: open a form, keys, values written into the selected text row,
// draws, answers to "Save Changes?", searches with any terms, jumps and deletes in the results,
// route info, and the two name matches on their own. Every walk must end, every index stay inside
// its table.
//
// Input: a flags byte (language, ice mode, distance units, position format), a tree section
// (count, then per item: kind byte, parent byte, 12 name bytes), a poke section (count, then
// (group byte, item byte, link byte, link byte)), then operations: a byte whose value modulo 12
// picks the operation, then its arguments (an open: item and form bytes; a key: a byte holding
// the key in bits 0 to 2 and the direction in bits 3 and 4).

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/u_nav.h"
#include "base/u_stristr.h"
#include "base/u_wstring.h"
#include "fuzz/nav_fuzz_unit.h"
#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "menu/t_messagebox.h"
#include "navscreens/t_nav_group_edit.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_navgroup_edit.h"

namespace {

// Cursor over the fuzz bytes, shared by reference so that each reader carries on where the last
// one stopped. The bytes are not copied: p points into the caller's data and holds only while that
// call runs.
struct Input {
    const uint8_t* p;
    size_t n;
    bool empty() const { return n == 0; }
    uint8_t byte() {
        // Past the end the input reads as zeros, so readers need no length check and an empty
        // input works. Loops must test empty() themselves, since byte() never reports the end.
        if (!n) return 0;
        n--;
        return *p++;
    }
};

// Half a U32 for each of the 800 x 480 pixels, that is two bytes a pixel, plus one spare word.
U32 s_pixels[800 * 480 / 2 + 1];
BITMAP s_page;

// Eight entries, so the low three bits of the flags byte index it without a range check.
const U32 kLanguages[] = {0, 3, 16, 21, 22, 23, 25, 26};

// Makes a link value for a group body. The top two bits of a choose the sort: an item really made,
// two kinds of composed values that need not name anything stored, or the raw 16 bits, which here
// lie in 0xC000 to 0xFFFF.
U16 linkOf(uint8_t a, uint8_t b, const std::vector<U16>& made) {
    switch (a >> 6) {
        case 0:
            return made.empty() ? NAV_NO_INDEX : made[b % made.size()];
        case 1:
            // The modulo binds before the outer OR, so the low part stays within 0 to 2999: a =
            // 0x41, b = 0x05 gives 64 | 5 = 69 and the link 0xC045.
            return (U16)(0xC000 | ((a & 0x3F) << 6 | b) % 3000);
        case 2:
            return (U16)(NAV_LINK_ROUTE | b % 52);
        default:
            return (U16)(a << 8 | b);
    }
}

// Fills the store and returns in made the link id of each item that was stored. Later operations
// pick their targets from made, so it may stay empty but never holds NAV_NO_INDEX.
void buildTree(Input& in, std::vector<U16>& made) {
    // Starting with the root keeps the list non-empty, which the modulo on its size relies on.
    std::vector<U16> groups{T_NAV_GROUP_DATA_nGetRootGroup()};
    std::vector<U16> points;
    const unsigned count = in.byte() % 40;
    for (unsigned i = 0; i < count && !in.empty(); i++) {
        const uint8_t kind = in.byte(), parentByte = in.byte();
        char name[NAV_ROUTE_NAME_SIZE] = {};
        // Twelve raw bytes with no end forced; the group and waypoint cases copy them as they are.
        // The rest of the larger buffer stays zero.
        for (U32 k = 0; k < NAV_WAYPOINT_NAME_SIZE; k++) name[k] = (char)in.byte();
        // Chosen before the new item joins groups, so a group is never offered as its own parent
        // here. Loops come from the pokes further down.
        const U16 parent = groups[parentByte % groups.size()];
        U16 id = NAV_NO_INDEX;
        // The low two bits of kind select the item type; the higher bits are reused as its
        // options.
        switch (kind % 4) {
            case 0: {
                GROUP_HEADER h{};
                h.u8Status = WPT_STATUS_GROUP_HEADER;
                h.bWpNotShared = (kind >> 2) & 1;
                h.u16FirstBodyIndex = NAV_NO_INDEX;
                h.u16ParentIndex = NAV_NO_INDEX;
                h.u32DateTime = 1000 + i;
                memcpy(h.sName, name, sizeof h.sName);
                id = T_NAV_GROUP_DATA_nNewGroup(&h);
                if (id != NAV_NO_INDEX) groups.push_back(id);
                break;
            }
            case 1: {
                WAYPOINT w{};
                w.u8Status = kind & 0x40 ? WPT_STATUS_MOB : WPT_STATUS_WAYPOINT;
                w.bWpNotShared = (kind >> 2) & 1;
                w.bHide = (kind >> 3) & 1;
                w.u8Icon = (U8)(kind >> 1);
                // Either 1700000000, the same value the entry function puts in IDTM, or a small
                // number that grows with i, so date searches meet both near and far dates.
                w.u32DateTime = kind & 0x20 ? 1700000000u : 1000u + i;
                // Spreads points around the position set in ILAT and ILON: parentByte 120 gives x
                // = 1000000 exactly, and kind 0x25 (37) gives y = 5000000 + 111000 - 300000 =
                // 4811000.
                w.pt = POINT{1000000 + (S32)parentByte * 5000 - 600000, 5000000 + (S32)kind * 3000 - 300000};
                memcpy(w.sName, name, sizeof w.sName);
                id = T_NAV_nAddWaypoint(&w, TRUE);
                if (id != NAV_NO_INDEX) points.push_back(id);
                break;
            }
            case 2: {
                ROUTE r{};
                r.u32DateTime = 2000 + i;
                memcpy(r.sName, name, NAV_WAYPOINT_NAME_SIZE);
                // Takes 0 to 31 points in steps of 7 with wrap-around, so a route may be empty or
                // repeat a waypoint. With kind 0x1A, parentByte 4 and five points stored, it takes
                // three: indices 4, 1 and 3.
                for (U32 k = 0; k < (U32)(kind >> 3) && !points.empty(); k++)
                    r.anWaypoint[r.nCount++] = points[(parentByte + k * 7) % points.size()];
                const U16 index = T_NAV_u16RouteAdd(&r);
                // T_NAV_u16RouteAdd gives a table index; the tree and made need a link, hence the
                // added type bits.
                if (index != NAV_NO_INDEX) id = (U16)(NAV_LINK_ROUTE | index);
                break;
            }
            default: {
                static TRACK s_track;
                // The track is static and keeps the last one's content, so it is wiped before each
                // use.
                memset(&s_track, 0, sizeof s_track);
                U_NAV_vClearTrack(&s_track.sHeader);
                for (int k = 0; k < 1 + (kind >> 5); k++)
                    U_NAV_vAddTrackPoint(&s_track, POINT{1000000 + 100 * k, 5000000}, 10, TRUE);
                // Unlike the other items, a track gets its name as a bare pointer with no size, so
                // it must be ended first.
                name[NAV_TRACK_NAME_SIZE - 1] = 0;
                const U16 slot = T_NAV_nAddTrack(&s_track, 3000 + i, name, FALSE);
                if (slot != NAV_NO_INDEX) {
                    id = (U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | slot);
                    T_NAV_bSetTrackStyle(slot, kind & 3);
                }
                break;
            }
        }
        // An item the store refused is skipped; the remaining input still builds the others.
        if (id == NAV_NO_INDEX) continue;
        made.push_back(id);
        // The result is ignored: an item that could not be linked stays in made and can still be
        // opened by its id.
        T_NAV_GROUP_DATA_bAddLink(parent, id);
    }
    // Bodies with any link in them: loops, missing items, other units' tracks.
    const unsigned pokes = in.byte() % 8;
    // Writes straight into the stored body, past T_NAV_GROUP_DATA_bAddLink. A group poked with its
    // own id or that of a group above it makes the loop the walks have to survive.
    for (unsigned i = 0; i < pokes && !in.empty(); i++) {
        const U16 g = groups[in.byte() % groups.size()];
        const uint8_t item = in.byte(), a = in.byte(), b = in.byte();
        GROUP_HEADER* h = T_NAV_GROUP_pGroupHeader(g);
        if (!h) continue;
        // A group may have no body yet, so both the slot and its status are tested before a write.
        // Only the first body of a group is reached.
        GROUP_SLOT* body = T_NAV_pGetGroupSlot(h->u16FirstBodyIndex);
        if (!body || body->body.u8Status != WPT_STATUS_GROUP_BODY) continue;
        body->body.u16Item[item % NAV_GROUP_BODY_ITEMS] = linkOf(a, b, made);
    }
}

// Random bytes into the selected text row, within its positions.
void writeText(Input& in) {
    POPUP_WINDOW* p = NAV_GROUP_S().pPopupWindow;
    // The key handler is what identifies the popup as an edit window; without this test the cast
    // below would read another window type as one.
    if (!p || !p->bActive || p->pKeyHandleFunc != T_NAV_GROUP_bEditWindowHandleKeys) return;
    auto* w = (POPUP_EDIT_WINDOW*)p;
    for (EDIT_FIELD* f = w->pEditFields; f && f->name; f++) {
        // A negative highlight marks a row that is not selected. The first selected row decides:
        // it is written if it holds text, otherwise nothing is.
        if (f->highlight < 0) continue;
        if (f->type != EDIT_TYPE_CHAR && f->type != EDIT_TYPE_CHAR_U && f->type != EDIT_TYPE_MIXED_CHAR) return;
        // string_len counts characters, and a wide language takes two bytes for each: a length of
        // 12 allows 24 bytes. Bytes after the n written keep their old content.
        const U32 bytes = T_NAV_GROUP_bWide() ? 2u * f->string_len : f->string_len;
        const U32 n = in.byte() % (bytes + 1);
        U8* v = (U8*)f->value_string;
        for (U32 i = 0; i < n; i++) v[i] = in.byte();
        return;
    }
}

void key(U32 bit, CURSOR_POSITION dir) {
    MSG_KEY_CHANGE m{};
    m.key = bit;
    m.state = KEY_DOWN;
    m.cursor = dir;
    m.count = 1;
    T_NAV_GROUP_bHandleKeys(&m);
}

// Runs after each operation, so a broken limit aborts at the operation that caused it.
void check(void) {
    const NAV_GROUP_STATE& s = NAV_GROUP_S();
    if (s.u16ListCount > NAV_GROUP_LIST_SIZE || s.u16SearchResultListCount > NAV_GROUP_LIST_SIZE) abort();
    if (s.u16ShowItemsCount > 32) abort();
    const NAV_ROUTE_INFO_STATE& i = T_NAV_GROUP_ROUTE_INFO_S();
    if (i.u16ListCount > MAX_ROUTE_POINTS + 1 || i.u16ShowItemsCount > 6) abort();
    // Reduces to first + shown <= list count: the visible window of the route info may touch the
    // end of the list but not pass it.
    if ((U32)i.u16FirstShowItemIndex + i.u16ShowItemsCount + 1 > (U32)i.u16ListCount + 1) abort();
    POPUP_WINDOW* p = s.pPopupWindow;
    if (p && p->bActive && p->pKeyHandleFunc == T_NAV_GROUP_bEditWindowHandleKeys) {
        for (EDIT_FIELD* f = ((POPUP_EDIT_WINDOW*)p)->pEditFields; f->name; f++)
            if (f->highlight > (S16)f->string_len && f->string_len > 0) abort();
    }
}

typedef int (*OPEN_FN)(int);
const OPEN_FN kOpen[] = {T_NAV_GROUP_vNewWaypoint, T_NAV_GROUP_vEditWaypoint,      T_NAV_GROUP_vSaveAsWaypoint,
                         T_NAV_GROUP_vNewGroup,    T_NAV_GROUP_vEditGroup,         T_NAV_GROUP_vNewRoute,
                         T_NAV_GROUP_vEditRoute,   T_NAV_GROUP_vSaveAsRoute,       T_NAV_GROUP_vEditTrack,
                         T_NAV_GROUP_vSaveAsTrack, T_NAV_GROUP_vSearchByName,      T_NAV_GROUP_vSearchByDate,
                         T_NAV_GROUP_vSearchByDistance, T_NAV_GROUP_vSearchByIcon, T_NAV_GROUP_vSearchByIconCategory,
                         T_NAV_GROUP_vRouteInfo,   T_NAV_GROUP_vAddRemoveRoute,    T_NAV_GROUP_vRouteEditReorder,
                         T_NAV_GROUP_vRouteEditDelete, T_NAV_GROUP_vSearchJumpTo};
// Indexed by three bits; the cursor fills four of the eight places, so half of all key bytes move
// it.
const U32 kKeys[] = {KEYBIT_EXIT, KEYBIT_INFO, KEYBIT_MARK, KEYBIT_MENU, KEYBIT_CURSOR, KEYBIT_CURSOR, KEYBIT_CURSOR,
                     KEYBIT_CURSOR};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Must come before fonts: its constructor starts the runtime and the database. Both are built
    // once and serve all inputs of the process.
    static navfuzz::Unit unit;
    static const bool fonts = [] {
        G_BUFFERS_pCreateBitmap(800, 480, &s_page, s_pixels);
        G_TRUETYPE_bInit();
        return true;
    }();
    (void)fonts;
    const std::string dir = unit.data.path();
    // Stored files would carry items from one input into the next. They go before the store is
    // initialised again, so that a failure depends on its own input alone.
    for (const char* f : {"wpts", "routes", "tracks", "cr_track"}) std::filesystem::remove_all(dir + "/" + f);
    T_NAV_GROUP_vShutdown();
    H_DATABASE_vInit();
    // The language the last input chose goes with the settings it was in.
    U_WSTRING_vUpdateCurrentLanguage();
    // Set again because H_DATABASE_vInit above drops what the Unit constructor had put there.
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), 5000000, P_NORMAL, D_POSITION_LAT_MM, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("ILON"), 1000000, P_NORMAL, D_POSITION_LON_MM, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateValueU32(FCC("IDTM"), 1700000000, P_NORMAL);
    T_NAV_NVRAM_vInit();
    T_NAV_vInitTracksWaypointsRoutes();

    Input in{data, size};
    // For example 0x9B: language kLanguages[3] = 21, ice mode on, bits 4 and 5 = 1 so SUDS is 3
    // and SIDF is 1, and position format formats[2] = 7.
    const uint8_t flags = in.byte();
    const U32 lang = kLanguages[flags & 7];
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), lang, P_NORMAL);
    U_WSTRING_vUpdateCurrentLanguage();
    G_TRUETYPE_vSelectFontSet(0);
    H_DATABASE_bUpdateValueBoolean(FCC("SICE"), (flags >> 3) & 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SUDS"), 2 + ((flags >> 4) & 3), P_NORMAL);
    const U32 formats[] = {5, 6, 7, 9};
    H_DATABASE_bUpdateValueU32(FCC("SIPF"), formats[flags >> 6], P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SIDF"), (flags >> 4) & 3, P_NORMAL);

    std::vector<U16> made;
    // The tree is complete before T_NAV_GROUP_vSetup, so the manager opens on it, pokes included.
    buildTree(in, made);
    T_NAV_GROUP_vSetup();
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    // A form left from the previous input must not take the first operations of this one.
    s.pPopupWindow = nullptr;

    // The cap of 400 bounds the time of one input; each round takes at least one byte, so short
    // inputs end sooner.
    for (unsigned ops = 0; ops < 400 && !in.empty(); ops++) {
        const uint8_t op = in.byte();
        switch (op % 12) {
            case 0: {
                const U16 id = made.empty() ? NAV_NO_INDEX : made[in.byte() % made.size()];
                T_NAV_GROUP_bEnterDirectory(s.u16CurrentGroupID, id);
                // The form is drawn independently of the item, so an editor may open on an item of
                // another kind or, with made empty, on none.
                kOpen[in.byte() % (sizeof kOpen / sizeof kOpen[0])](0);
                break;
            }
            case 1:
            case 2:
            case 3:
            case 4: {
                const uint8_t a = in.byte();
                // The direction becomes 1, 3, 5 or 7: a = 0x1C gives kKeys[4], a cursor key, with
                // direction 1 + 3 * 2 = 7.
                key(kKeys[a & 7], (CURSOR_POSITION)(1 + ((a >> 3) & 3) * 2));
                break;
            }
            case 5:
                writeText(in);
                break;
            case 6:
                if (s.pPopupWindow && s.pPopupWindow->bActive && s.pPopupWindow->pDrawFunc)
                    s.pPopupWindow->pDrawFunc(s.pPopupWindow, &s_page);
                break;
            case 7:
                // The top bit of op is free to choose between two actions: 7 cancels, while 139
                // (0x8B, also 7 modulo 12) saves. Both are called whether or not a form is open.
                if (op & 0x80)
                    T_NAV_GROUP_vEditWindowSaveAndExit();
                else
                    T_NAV_GROUP_vEditWindowCancelAndExit();
                break;
            case 8:
                if (s.eMode == MODE_SEARCH) {
                    if (op & 0x80)
                        T_NAV_GROUP_vSearchDelete();
                    else
                        T_NAV_GROUP_vExitSearch();
                }
                break;
            case 9: {
                // The name matches on their own: any bytes, the term at most 16.
                char text[24] = {}, term[18] = {};
                // Two of the 24 bytes stay zero, which ends the text both as narrow and as wide.
                for (U32 i = 0; i < 22; i++) text[i] = (char)in.byte();
                const U32 n = in.byte() % 17;
                for (U32 i = 0; i < n; i++) term[i] = (char)in.byte();
                const char* r = stristr(text, term);
                if (r && (r < text || r > text + strlen(text))) abort();
                const char* w = U_WSTRING_pw_stristrEX(text, term, TRUE);
                // The limit is the buffer, not strlen: wide text may hold zero bytes before its
                // end.
                if (w && (w < text || w >= text + sizeof text)) abort();
                break;
            }
            case 10:
                T_NAV_GROUP_vRender(&s_page, nullptr);
                break;
            default: {
                const U16 id = made.empty() ? NAV_NO_INDEX : made[in.byte() % made.size()];
                // Only groups and routes are entered as directories; other items and NAV_NO_INDEX
                // leave the place unchanged.
                if (T_NAV_GROUP_bIsGroup(id) || T_NAV_GROUP_bIsRoute(id)) T_NAV_GROUP_bEnterDirectory(id, NAV_NO_INDEX);
                break;
            }
        }
        check();
    }
    T_NAV_GROUP_vShutdown();
    s.pPopupWindow = nullptr;
    // The questions nobody answers here would fill the message-box pools.
    T_MESSAGEBOX_vRemoveAllMatching(T_NAV_GROUP_pcText(Save_Changes));
    // Questions are matched by their text, so they have to go while this input's language is still
    // the current one.
    T_MESSAGEBOX_vRemoveAllMatching(T_NAV_GROUP_pcText(WPM_Confirm_Deletion));
    return 0;
}

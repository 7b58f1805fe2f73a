/*
 * Lets the user browse the snapshots and recordings on the memory card, open a snapshot full size,
 * delete entries and start playback. Three slots hold neighbouring list entries; scrolling rotates
 * the slot pointers and asks the card task by message to load what is new. Menu actions and card
 * task reports mostly just set atomic flags, which the view task acts on when it next draws the
 * thumbnail list. The review state decides what is drawn, which keys work and which hot menu rows
 * exist, and its changes are written to the database. Values coming back from the database drive
 * the banners, the playback speed list and the end of a recording. Drawing and key handling take
 * the same recursive lock, as both change the slots.
 */
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

#include "base/u_wstring.h"
#include "graphics/g_bmp.h"
#include "graphics/g_box.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "menu/t_menu.h"
#include "menu/u_dialog.h"
#include "menu/u_menu.h"
#include "platform/h_display.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/system_state.h"
#include "runtime/u_mail.h"
#include "storage/t_mmc_review.h"
#include "texts/u_text_info.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_startup.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"
#include "view/t_view.h"
#include "view/t_view_review_internal.h"

namespace treview {

// Lower left corner of each slot's 206 x 126 frame, indexed by THUMBNAIL_LOCATION. y counts
// upwards, so the top slot has the largest value.
constexpr S32 kSlotAnchorY[3] = {324, 156, 12};
constexpr S32 kSlotAnchorX = 35;

// --- Browsing state: view task, except the flags the menu and card tasks set ---
std::atomic<S32> s_eSRViewState{SR_VIEW_INIT};
// Storage for the three slots. linkSlots ties one snapshot buffer and one recording header to each
// slot for good, so scrolling never copies pixels.
THUMBNAIL_DATA_FILE s_thumbData[3];
SONAR_RECORD_THUMB_HEADER s_recData[3];
THUMBNAIL_HEADER_TYPE s_slotStore[3];
// These name positions on the screen, top to bottom, and not fixed slots: they rotate over
// s_slotStore. They are null until linkSlots has run.
THUMBNAIL_HEADER_TYPE* s_psCurrentThumbnail = nullptr;
THUMBNAIL_HEADER_TYPE* s_psNextThumbnail = nullptr;
THUMBNAIL_HEADER_TYPE* s_psNextNextThumbnail = nullptr;
THUMBNAIL_SCROLL_INFO s_ScreenCaptureScrollInfo;
// Type of the entry before the top one. THUMBNAIL_NONE makes the UP key wrap to the end of the
// list.
THUMBNAIL_TYPE s_ePreviousThumbNail = THUMBNAIL_NONE;
THUMBNAIL_TYPE s_ePreviousThumbNailImage = THUMBNAIL_NONE;
THUMBNAIL_TYPE s_eNextThumbNailImage = THUMBNAIL_NONE;
// Makes the next T_VIEW_vUpdateThumbnails start again from the first entry. True at the start, so
// the first drawing of the list fills the slots.
std::atomic<bool> s_bInitialThumbNailSearch{true};
// Type of the entry just saved, or THUMBNAIL_NONE. The next list update takes it and moves the top
// slot to that entry.
std::atomic<U32> s_eLatestThumbNailType{THUMBNAIL_NONE};
// Set by the menu actions and taken by carryOutDeletions, so that the slots change only during a
// list update.
std::atomic<bool> s_bDeleteAllImages{false}, s_bDeleteAllRecordings{false}, s_bDeleteCurrentImage{false};
// Set when a single deletion completes as well. The drawing looks at it only when the top slot is
// empty.
std::atomic<bool> s_bAllDeleted{false};
// A page from the display pool, held for as long as a full-size image is open. leaveFullImage
// gives it up.
BITMAP* s_pFileImage = nullptr;
std::atomic<U32> s_u32LatestRequestID{0};
BITMAP* s_pFrozenBitmap = nullptr;
TIMER_INFO* s_pFrozenTimer = nullptr;
std::atomic<bool> s_bOkToCapture{true};
// The hot menu's review rows are set again by the view task (a new playback mode) and by the menu
// task (a recording started or stopped from that menu): one at a time, or a row goes twice.
std::mutex s_menuRowsLock;
// The hot menu as last registered.
S32 s_menuState = -1;
THUMBNAIL_TYPE s_menuTopType = THUMBNAIL_NONE;
PLAYBACK_MENU_TYPE s_menuSpeedList = PLAYBACK_MENU_FULL;

// The hot menu's rows of a review state with the given entry at the top of the list.
enum SNAPSHOT_ROW : U32 {
    ROW_STOP_RECORDING = 1u << 0,
    ROW_STOP_PLAYBACK = 1u << 1,
    ROW_PLAYBACK_SPEED = 1u << 2,
    ROW_START_RECORDING = 1u << 3,
    ROW_DELETE_IMAGE = 1u << 4,
    ROW_DELETE_RECORDING = 1u << 5,
    ROW_DELETE_ALL_IMAGES = 1u << 6,
    ROW_DELETE_ALL_RECORDINGS = 1u << 7,
};

// Depends on its arguments alone, so the registered rows and the wanted ones can be compared as
// bit sets. A list with an image on top gives 8 + 16 + 64 + 128 = 216. The full image state gives
// the same rows as the thumbnails.
U32 snapshotRows(S32 state, THUMBNAIL_TYPE top) {
    if (state < 0) return 0;  // none registered yet
    if (state == SR_VIEW_RECORDING) return ROW_STOP_RECORDING;
    if (state == SR_VIEW_PLAYBACK) return ROW_STOP_PLAYBACK | ROW_PLAYBACK_SPEED;
    U32 rows = ROW_START_RECORDING | ROW_DELETE_ALL_IMAGES | ROW_DELETE_ALL_RECORDINGS;
    if (top == THUMBNAIL_IMAGE_TYPE) rows |= ROW_DELETE_IMAGE;
    if (top == THUMBNAIL_RECORDING_TYPE) rows |= ROW_DELETE_RECORDING;
    return rows;
}

// --- Recording and playback ---
U32 s_u32SavedState = STATE_NORMAL_RUN;
// Selects which part of kSpeedValues the menu offers. T_VIEW_vReviewNewData picks it from the
// playback mode.
std::atomic<PLAYBACK_MENU_TYPE> s_u32PlaybackSpeedMenu{PLAYBACK_MENU_FULL};
PROGRESS_ICON_STATE s_pProgressIcon[PROGRESS_ICON_SLOTS];
U32 s_u32StartDateTime = 0;
U8 s_u8DeviceNumber = 0;
char s_sRecordingName[14] = " ";
// The character at index 8 is the digit of the card slot, which is compared when a slot's state
// changes.
char s_sPlaybackFile[64] = "";
U32 s_u32CardFreeKB = 0, s_u32CardSizeKB = 0;
BOOLEAN s_bChirpOnSaved = FALSE;
U32 s_u32ChirpMode = 0;
BOOLEAN s_bImagingWKChirpOnSaved = FALSE, s_bImagingVKChirpOnSaved = FALSE;
FOURCHARID s_fcidCurrentWKFrequency = 0, s_fcidCurrentVKFrequency = 0;
U32 s_u32ImagingWKFreq = 0, s_u32ImagingVKFreq = 0;

// --- Banners ---
TIMER_INFO* s_pSimMessageTimer = nullptr;
std::atomic<bool> s_bDisplaySimMessage{false};
bool s_bSimPlaybackMsgEnabled = true;
// Last CCST value received. Banners are switched when bannerState differs between this value and
// the next.
U32 s_state = 0;
std::atomic<U32> s_bannerKind{0};
U32 s_u32BannerTicks = 0;
bool s_bReviewStarted = false;

// The speed menus offer consecutive runs of this table, so its order matters.
const U32 kSpeedValues[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

}  // namespace treview

using namespace treview;

namespace treview {

void click(bool good) {
    L_SEMA_Signal(good ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD);
}

void setU32(FOURCHARID key, U32 v) {
    H_DATABASE_bUpdateValueU32(key, v, P_NORMAL);
}

// Returns the fallback when the database cannot deliver the key.
U32 fetchU32(FOURCHARID key, U32 fallback) {
    U32 v;
    return H_DATABASE_bFetchU32(key, &v) ? v : fallback;
}

// Does its work once; later calls return at the first test. Functions that use the slots call it
// first, so none depends on T_VIEW_vReviewSystemStart having run.
void linkSlots() {
    if (s_psCurrentThumbnail) return;
    for (int i = 0; i < 3; i++) {
        s_slotStore[i].snapshot = &s_thumbData[i];
        s_slotStore[i].recording = &s_recData[i];
    }
    s_psCurrentThumbnail = &s_slotStore[0];
    s_psNextThumbnail = &s_slotStore[1];
    s_psNextNextThumbnail = &s_slotStore[2];
}

}  // namespace treview

namespace {

// A slot counts as empty by its type alone. Its buffers stay attached and are reused for the next
// entry.
void emptySlot(THUMBNAIL_HEADER_TYPE* t) {
    t->eType = THUMBNAIL_NONE;
    t->sName[0] = '\0';
    t->bWrongSizeThumbnail = FALSE;
}

bool holds(const THUMBNAIL_HEADER_TYPE* t) {
    return t->eType != THUMBNAIL_NONE;
}

// Wipes what the slot showed before and then asks the card task to load the entry. Until that is
// done the slot has blank data and not the previous entry's. An empty slot is ignored.
void T_VIEW_vRequestThumbnailLoad(THUMBNAIL_HEADER_TYPE* t) {
    if (!holds(t)) return;
    t->bWrongSizeThumbnail = FALSE;
    // Zero means not known yet, and drawInfo leaves out the card usage until the size is set.
    t->u32CardSizeKB = t->u32CardAvailableKB = 0;
    CMD_ID cmd;
    if (t->eType == THUMBNAIL_RECORDING_TYPE) {
        t->recording->bWaypointValid = FALSE;
        t->recording->u32NumberOfPings = 0;
        t->recording->RecordingStartWaypoint.sName[0] = '\0';
        cmd = CMD_ID_LOAD_RECORDING;
    } else {
        t->snapshot->Header.WaypointValid = FALSE;
        // Entry 34 is also the view's background colour, so an image not yet loaded appears as an
        // empty frame.
        for (COLOR& c : t->snapshot->ImageData) c = COLOR_colEntry(34);
        cmd = CMD_ID_LOAD_THUMBNAIL;
    }
    const MBOX mmc = U_MAIL_mbxTaskMailbox(FCC("TMMC"));
    if (!mmc) return;
    auto* m = U_MAIL_pNew<MSG_LOAD_THUMBNAIL>(cmd);
    // The message carries its own copy of the name, because scrolling may change the slot's name
    // before the message is handled. The destination is the slot header, whose address stays the
    // same when the positions rotate.
    m->pFilename = U_UTILS_strdup(t->sName);
    m->pThumbnailDestination = t;
    if (!U_MAIL_bPost(mmc, m, MSG_PRIORITY_NORMAL)) {
        // The pool took the record back, not the copy.
    }
}

// Fills the middle and bottom slots with the entries after the top one, and loads all three.
void fillFromTop() {
    THUMBNAIL_SCROLL_INFO& si = s_ScreenCaptureScrollInfo;
    emptySlot(s_psNextThumbnail);
    emptySlot(s_psNextNextThumbnail);
    si.u32MiddleThumbNailPosition = si.u32BottomThumbNailPosition = 0;
    // Each search starts from the name found by the one before, so the first empty slot ends the
    // chain and the slots below it stay empty.
    if (holds(s_psCurrentThumbnail)) {
        s_psNextThumbnail->eType = T_MMC_eFindNextThumbNail(
            s_psCurrentThumbnail->sName, s_psNextThumbnail->sName, &si.u32MiddleThumbNailPosition);
    }
    if (holds(s_psNextThumbnail)) {
        s_psNextNextThumbnail->eType = T_MMC_eFindNextThumbNail(
            s_psNextThumbnail->sName, s_psNextNextThumbnail->sName, &si.u32BottomThumbNailPosition);
    }
    if (!holds(s_psNextThumbnail)) s_psNextThumbnail->sName[0] = '\0';
    if (!holds(s_psNextNextThumbnail)) s_psNextNextThumbnail->sName[0] = '\0';
    T_VIEW_vRequestThumbnailLoad(s_psCurrentThumbnail);
    T_VIEW_vRequestThumbnailLoad(s_psNextThumbnail);
    T_VIEW_vRequestThumbnailLoad(s_psNextNextThumbnail);
}

// Only tells whether there is an entry before this one and of which type; the name and position
// found are dropped.
THUMBNAIL_TYPE previousOf(const THUMBNAIL_HEADER_TYPE* t) {
    char name[THUMBNAIL_NAME_SIZE];
    U32 pos;
    return holds(t) ? T_MMC_eFindPreviousThumbNail(t->sName, name, &pos) : THUMBNAIL_NONE;
}

// The text is either an entry's name or one of the fixed phrases for deleting everything. Without
// a card task mailbox nothing is sent.
void sendDelete(const char* what) {
    const MBOX mmc = U_MAIL_mbxTaskMailbox(FCC("TMMC"));
    if (!mmc) return;
    auto* m = U_MAIL_pNew<MSG_DELETE_IMAGE>(CMD_ID_DELETE_IMAGE);
    snprintf(m->FileName, sizeof m->FileName, "%s", what);
    U_MAIL_bPost(mmc, m, MSG_PRIORITY_NORMAL);
}

// Takes each flag with an exchange, so a request is carried out once and one made during this call
// waits for the next update. Deleting everything takes precedence over deleting the current entry.
void carryOutDeletions() {
    THUMBNAIL_SCROLL_INFO& si = s_ScreenCaptureScrollInfo;
    const bool allImages = s_bDeleteAllImages.exchange(false);
    const bool allRecordings = s_bDeleteAllRecordings.exchange(false);
    const bool current = s_bDeleteCurrentImage.exchange(false);
    if (!allImages && !allRecordings && !current) return;
    if (allImages || allRecordings) {
        emptySlot(s_psCurrentThumbnail);
        emptySlot(s_psNextThumbnail);
        emptySlot(s_psNextNextThumbnail);
        sendDelete(allImages ? "all images" : "all recordings");
    } else if (holds(s_psCurrentThumbnail)) {
        char gone[THUMBNAIL_NAME_SIZE];
        // The name is copied because the slot holding it is reused below.
        snprintf(gone, sizeof gone, "%s", s_psCurrentThumbnail->sName);
        char before[THUMBNAIL_NAME_SIZE];
        U32 beforePos = 0;
        // The neighbour is looked up before the deletion is posted, while the list still has the
        // entry to search from.
        const THUMBNAIL_TYPE beforeType = T_MMC_eFindPreviousThumbNail(gone, before, &beforePos);
        sendDelete(gone);
        // The entry below moves up if there is one. Otherwise the one before is shown, and if
        // there is neither, the list is empty.
        if (holds(s_psNextThumbnail)) {
            THUMBNAIL_HEADER_TYPE* old = s_psCurrentThumbnail;
            s_psCurrentThumbnail = s_psNextThumbnail;
            s_psNextThumbnail = s_psNextNextThumbnail;
            // The deleted entry's slot becomes the bottom one, so only that slot needs loading.
            s_psNextNextThumbnail = old;
            emptySlot(s_psNextNextThumbnail);
            si.u32MiddleThumbNailPosition = si.u32BottomThumbNailPosition;
            if (holds(s_psNextThumbnail)) {
                // The list still holds the deleted entry until the card task is done: skip it.
                s_psNextNextThumbnail->eType = T_MMC_eFindNextThumbNail(
                    s_psNextThumbnail->sName, s_psNextNextThumbnail->sName, &si.u32BottomThumbNailPosition);
                if (!holds(s_psNextNextThumbnail)) s_psNextNextThumbnail->sName[0] = '\0';
                T_VIEW_vRequestThumbnailLoad(s_psNextNextThumbnail);
            }
        } else if (beforeType != THUMBNAIL_NONE) {
            s_psCurrentThumbnail->eType = beforeType;
            snprintf(s_psCurrentThumbnail->sName, THUMBNAIL_NAME_SIZE, "%s", before);
            si.u32TopThumbNailPosition = beforePos;
            T_VIEW_vRequestThumbnailLoad(s_psCurrentThumbnail);
            s_ePreviousThumbNail = previousOf(s_psCurrentThumbnail);
        } else {
            emptySlot(s_psCurrentThumbnail);
        }
    }
    // The top entry's type may have changed, and with it the choice between the two single delete
    // rows.
    T_VIEW_vUpdateSnapshotMenu();
}

// Unicode languages have just two sizes and no bold: 14 stays 14 and anything else becomes 17. For
// the others size 19 is bold whatever is asked, and an unlisted size gives 17.
const FONT_DEF* font(int size, bool bold) {
    if (U_WSTRING_bIsUnicodeLanguage())
        return size == 14 ? wide_size14_font_def_ptr : wide_size17_font_def_ptr;
    if (size == 14) return bold ? sans_bold_size14_font_def_ptr : sans_size14_font_def_ptr;
    if (size == 19) return sans_bold_size19_font_def_ptr;
    return bold ? sans_bold_size17_font_def_ptr : sans_size17_font_def_ptr;
}

}  // namespace

namespace treview {

COLOR ct(int i) {
    return COLOR_colEntry(i);
}

}  // namespace treview

namespace {

// Three nested one-pixel boxes form a frame 3 wide. Of 206 x 126 this leaves 200 x 120 inside,
// starting at x + 3, y + 3.
void outlines(BITMAP* b, COLOR c, S32 x, S32 y) {
    for (int k = 0; k < 3; k++) {
        POINT p = {x + k, y + k};
        G_BOX_vDraw(b, c, &p, (U32)(206 - 2 * k), (U32)(126 - 2 * k));
    }
}

void T_VIEW_vDrawBoldFilledBox(BITMAP* b, COLOR outline, S32 x, S32 y, U32 w, U32 h, U32 lineWidth) {
    // The bounds end the loop before a nested box would have no size left, since w - 2k is
    // unsigned and would wrap.
    for (U32 k = 0; k < lineWidth && 2 * k < w && 2 * k < h; k++) {
        POINT p = {x + (S32)k, y + (S32)k};
        G_BOX_vDraw(b, outline, &p, w - 2 * k, h - 2 * k);
    }
    // Filled only if something remains inside the outline: 206 x 126 with a line width of 3 leaves
    // 200 x 120.
    if (2 * lineWidth < w && 2 * lineWidth < h) {
        POINT p = {x + (S32)lineWidth, y + (S32)lineWidth};
        G_BOX_vDrawFilled(b, ct(238), &p, w - 2 * lineWidth, h - 2 * lineWidth);
    }
}

// Text 100 wide in a field of 200 from column 38 starts at 88. Text wider than the field sticks
// out equally on both sides.
void centredText(BITMAP* b, const char* text, const FONT_DEF* f, COLOR c, S32 left, S32 width, S32 y) {
    const U32 w = G_STRING_u32GetWidth(f, (const BYTE*)text);
    POINT p = {left + (width - (S32)w) / 2, y};
    G_STRING_vPut(b, c, &p, f, (const BYTE*)text);
}

// A small triangle standing for an arrow icon, lit when highlighted.
void arrow(BITMAP* b, S32 x, S32 y, THUMBNAIL_SCROLL_STATE dir, bool lit) {
    const COLOR c = lit ? ct(241) : ct(131);
    // Eight strips, 16, 14 and so on down to 2 long, make up the triangle, with the longest at its
    // base. As y counts upwards, the UP arrow has its base at y and its tip at y + 7.
    for (S32 i = 0; i < 8; i++) {
        POINT p;
        switch (dir) {
            case THUMBNAIL_SCROLL_STATE_UP:
                p = {x + i, y + i};
                G_BOX_vDrawFilled(b, c, &p, (U32)(16 - 2 * i), 1);
                break;
            case THUMBNAIL_SCROLL_STATE_DOWN:
                p = {x + i, y + 7 - i};
                G_BOX_vDrawFilled(b, c, &p, (U32)(16 - 2 * i), 1);
                break;
            case THUMBNAIL_SCROLL_STATE_RIGHT:
                p = {x + i, y + i};
                G_BOX_vDrawFilled(b, c, &p, 1, (U32)(16 - 2 * i));
                break;
            default:
                p = {x + 7 - i, y + i};
                G_BOX_vDrawFilled(b, c, &p, 1, (U32)(16 - 2 * i));
                break;
        }
    }
}

void T_VIEW_vDrawThumbNail(BITMAP* b, const THUMBNAIL_HEADER_TYPE* t, THUMBNAIL_LOCATION where) {
    const S32 ax = kSlotAnchorX, ay = kSlotAnchorY[where];
    const bool top = where == THUMBNAIL_LOCATION_TOP;
    const COLOR outline = top ? ct(241) : ct(131);
    // The card could be read but the picture does not have the thumbnail's dimensions, so its
    // pixels must not be copied; a plain box is drawn instead.
    const bool bad = t->bWrongSizeThumbnail;
    if (t->eType == THUMBNAIL_IMAGE_TYPE && !bad) {
        U16* px = reinterpret_cast<U16*>(b->pBuffer);
        const U32 pitch = b->__u32PixelWidthOfBuffer;
        for (U32 row = 0; row < THUMBNAIL_HEIGHT; row++) {
            const S32 y = ay + 3 + (S32)row;
            // Rows beyond the page are skipped, as this writes to the page buffer directly without
            // the clipping of a drawing call.
            if (y < 0 || y >= b->pixels_high) continue;
            U16* dst = px + (size_t)(b->pixels_high - 1 - y) * pitch + 38;
            memcpy(dst, &t->snapshot->ImageData[row * THUMBNAIL_WIDTH], THUMBNAIL_WIDTH * sizeof(COLOR));
        }
        outlines(b, outline, ax, ay);
    } else {
        T_VIEW_vDrawBoldFilledBox(b, outline, ax, ay, 206, 126, 3);
        if (t->eType == THUMBNAIL_RECORDING_TYPE && !bad) {
            // At most 11 characters of the name are kept, and it is cut at its first dot.
            char name[12];
            snprintf(name, sizeof name, "%s", t->recording->RecordingStartWaypoint.sName);
            if (char* dot = strchr(name, '.')) *dot = '\0';
            POINT icon = {ax + 40, ay + 34};
            G_BOX_vDrawFilled(b, ct(131), &icon, 126, 60);
            centredText(b, name, font(14, true), ct(241), ax + 40, 126, ay + 17);
        } else {
            POINT icon = {ax + 56, ay + 17};
            G_BOX_vDraw(b, ct(241), &icon, 94, 90);
        }
    }
    // Only the top slot can be opened or deleted, so the arrows are drawn around it alone.
    if (!top) return;
    const THUMBNAIL_SCROLL_STATE scroll = s_ScreenCaptureScrollInfo.eScrollState;
    // Centres the 16 wide arrow over the 200 wide picture: 35 + 92 + 3 = 130, so it covers columns
    // 130 to 145.
    const S32 ux = ax + (200 - 16) / 2 + 3;
    arrow(b, ux, ay + 130, THUMBNAIL_SCROLL_STATE_UP, scroll == THUMBNAIL_SCROLL_STATE_UP);
    arrow(b, ux, ay - 8 - 7, THUMBNAIL_SCROLL_STATE_DOWN, scroll == THUMBNAIL_SCROLL_STATE_DOWN);
    // A wrong-sized picture cannot be opened, so it gets no arrow to the right.
    if (!bad)
        arrow(b, ax + 207, ay + (120 - 16) / 2, THUMBNAIL_SCROLL_STATE_RIGHT,
              scroll == THUMBNAIL_SCROLL_STATE_RIGHT);
}

void drawScrollBar(BITMAP* b, U32 n, U32 position) {
    if (n == 0) return;
    S32 h;
    // Three entries are visible at a time, so the bar is 300 / n percent of the 477 pixel track:
    // ten entries give 30 percent, or 143. One or two entries fill the track, and beyond 100
    // entries the height stays at 10.
    if (n < 3)
        h = 477;
    else if (300 / n > 2)
        h = (S32)((300 / n) * 477 / 100);
    else
        h = 10;
    // position belongs to the lowest entry shown, so the last one puts the bar at the bottom: 10
    // of 10 gives 478 - 477 = 1. With 3 of 10 it is 478 - 143 = 335, and the bar of 143 ends at
    // 477, the top. The product is 64 bits wide so that it cannot overflow.
    const S32 y = 478 - (S32)(((U64)position * 100 / n) * 477 / 100);
    POINT p = {1, y};
    G_BOX_vDraw(b, ct(240), &p, 6, (U32)h);
    p = {2, y + 1};
    if (h > 2) G_BOX_vDrawFilled(b, ct(241), &p, 4, (U32)(h - 2));
}

// Picks the unit by size: 1536 KB gives "1.5MB", 204800 KB "200MB" without decimals, and 2097152
// KB "2.0GB". The optional minus also separates the size from the time printed before it, as in
// "5:30-1.5MB".
void sizeText(char* out, size_t n, U32 kb, bool minus) {
    const char* sign = minus ? "-" : "";
    if (kb > 1048575)
        snprintf(out, n, "%s%.1fGB", sign, kb / 1048576.0);
    else if (kb >= 102400)
        snprintf(out, n, "%s%.0fMB", sign, kb / 1024.0);
    else
        snprintf(out, n, "%s%.1fMB", sign, kb / 1024.0);
}

void infoRow(BITMAP* b, S32 y, const char* label, const char* value) {
    // An empty value drops its label too. The caller moves on to the next line all the same, so
    // the rows below keep their places.
    if (!value || !*value) return;
    char text[64];
    snprintf(text, sizeof text, "%s:", label);
    POINT p = {309, y};
    G_STRING_vPut(b, ct(35), &p, font(14, false), (const BYTE*)text);
    const U32 w = G_STRING_u32GetWidth(font(14, true), (const BYTE*)value);
    // Values are right-aligned to column 758: one 100 wide starts at 658.
    POINT v = {758 - (S32)w, y};
    G_STRING_vPut(b, ct(241), &v, font(14, true), (const BYTE*)value);
}

// Serves two cases: the running figures of a recording or playback, where t is not used and may be
// null, and the details of the top entry otherwise.
void drawInfo(BITMAP* b, const THUMBNAIL_HEADER_TYPE* t) {
    POINT p = {300, 11};
    G_BOX_vDraw(b, ct(239), &p, 474, 420);
    p = {301, 12};
    G_BOX_vDraw(b, ct(239), &p, 472, 418);
    p = {302, 13};
    G_BOX_vDrawFilled(b, ct(238), &p, 470, 416);
    const int lang = nCurrentLanguage();
    S32 y = 408;
    char value[48] = "";
    const SR_VIEW_STATE st = (SR_VIEW_STATE)s_eSRViewState.load();
    if (st == SR_VIEW_RECORDING || st == SR_VIEW_PLAYBACK) {
        RUNNING_VALUES v;
        T_VIEW_vRunningValues(&v);
        infoRow(b, y, Label_Name[lang], s_sRecordingName);
        y -= 25;
        snprintf(value, sizeof value, "%u mS", (unsigned)v.u32CurrentPingMs);
        infoRow(b, y, Label_Current_Ping[lang], value);
        y -= 25;
        snprintf(value, sizeof value, "%u mS", (unsigned)v.u32AveragePingMs);
        infoRow(b, y, Label_Average_Ping[lang], value);
        y -= 25;
        // Negative remaining time is shown as zero. 330000 ms become 330 s and are printed as
        // 5:30.
        const U64 secs = (U64)(v.s64RemainingTimeMs > 0 ? v.s64RemainingTimeMs : 0) / 1000;
        char size[24];
        sizeText(size, sizeof size, (U32)(v.s64RemainingSizeKB > 0 ? v.s64RemainingSizeKB : 0), true);
        snprintf(value, sizeof value, "%llu:%02u%s", (unsigned long long)(secs / 60), (unsigned)(secs % 60),
                 size);
        infoRow(b, y, Label_Remaining[lang], value);
        // The bar: the share of the file played, or of the card recorded.
        POINT bar = {331, 135};
        G_BOX_vDraw(b, ct(32), &bar, 405, 68);
        // A total that is still zero gives an empty bar and avoids the division; values beyond the
        // total are capped below at the full width.
        const double f = st == SR_VIEW_PLAYBACK
                             ? (v.u64TotalTimeMs ? (double)v.u32TimeFromStartMs / v.u64TotalTimeMs : 0.0)
                             : (s_u32CardSizeKB ? (double)v.u32SizeFromStartKB / s_u32CardSizeKB : 0.0);
        const U32 w = (U32)((f > 1.0 ? 1.0 : f) * 403);
        POINT fill = {332, 137};
        if (w > 0) G_BOX_vDrawFilled(b, ct(241), &fill, w, 64);
        return;
    } else if (t && holds(t)) {
        // Shows the file name without its directory.
        const char* slash = strrchr(t->sName, '/');
        infoRow(b, y, Label_Name[lang], slash ? slash + 1 : t->sName);
        y -= 25;
        if (t->eType == THUMBNAIL_RECORDING_TYPE) {
            const SONAR_RECORD_THUMB_HEADER* r = t->recording;
            snprintf(value, sizeof value, "%u mS", (unsigned)r->u32FirstPingPeriodMs);
            infoRow(b, y, Label_Current_Ping[lang], value);
            y -= 25;
            const U32 secs = r->u32TotalTimeMs / 1000;
            char size[24];
            // The product of pings and bytes per ping can exceed 32 bits, so it is formed in 64
            // bits and reduced to KB before the cast.
            sizeText(size, sizeof size, (U32)((U64)r->u32NumberOfPings * r->u32PingSizeBytes / 1024), true);
            snprintf(value, sizeof value, "%u:%02u%s", (unsigned)(secs / 60), (unsigned)(secs % 60), size);
            infoRow(b, y, Label_Remaining[lang], value);
        }
    }
    // The progress bar: the used share of the card for a snapshot.
    POINT bar = {331, 135};
    G_BOX_vDraw(b, ct(32), &bar, 405, 68);
    // The size is zero until the slot's load has filled it in, so no usage is drawn before that.
    if (t && holds(t) && t->u32CardSizeKB > 0) {
        // With 8000 KB in all and 2000 KB available, 0.75 is used and the bar is 0.75 x 401 = 300
        // wide.
        const double used = 1.0 - (double)t->u32CardAvailableKB / t->u32CardSizeKB;
        POINT fill = {333, 137};
        const U32 w = (U32)(used * 401);
        if (w > 0) G_BOX_vDrawFilled(b, ct(241), &fill, w, 64);
        char size[24];
        sizeText(size, sizeof size, t->u32CardSizeKB, false);
        const U32 sw = G_STRING_u32GetWidth(font(17, false), (const BYTE*)size);
        POINT lab = {732 - (S32)sw, 106};
        G_STRING_vPut(b, ct(35), &lab, font(17, false), (const BYTE*)size);
        POINT zero = {333, 106};
        G_STRING_vPut(b, ct(35), &zero, font(17, false), (const BYTE*)"0");
    }
}

// Takes the place of the top slot when the list is empty: the same frame, and a fill of its 200 x
// 120 interior with the text centred in it.
void drawEmptySlot(BITMAP* b) {
    outlines(b, ct(241), kSlotAnchorX, kSlotAnchorY[0]);
    POINT p = {38, 327};
    G_BOX_vDrawFilled(b, ct(238), &p, 200, 120);
    centredText(b, No_Images_Found[nCurrentLanguage()], font(14, true), ct(241), 38, 200, 341);
}

}  // namespace

namespace treview {

// Can be called when no image is open. The pointer is cleared so that the page is not released
// twice and the next opening leases a new one.
void leaveFullImage() {
    if (s_pFileImage) T_VIEW_vFreeSnapshotImage(s_pFileImage);
    s_pFileImage = nullptr;
}

// Cuts at the first dot after the last slash, not at the last dot: "/a.b/img.x.y" with "PNG"
// becomes "/a.b/img.PNG". Dots in directory names are left alone, and a name without a dot just
// gets the extension.
std::string cutWithExtension(const char* path, const char* ext) {
    std::string s = path;
    const size_t slash = s.rfind('/');
    const size_t dot = s.find('.', slash == std::string::npos ? 0 : slash);
    if (dot != std::string::npos) s.resize(dot);
    return s + "." + ext;
}

}  // namespace treview

namespace {

// The full picture has the top entry's path with the extension PNG. A page must already be leased
// in s_pFileImage.
void loadFullImage() {
    const std::string name = cutWithExtension(s_psCurrentThumbnail->sName, "PNG");
    char buffer[THUMBNAIL_NAME_SIZE + 8];
    snprintf(buffer, sizeof buffer, "%s", name.c_str());
    T_VIEW_bRequestSnapshotImage(&s_pFileImage, buffer, 0);
}

// Looks for images only, passing over recordings, unlike previousOf. It has to run again whenever
// the top entry changes in the full image state.
void noteImageNeighbours() {
    char name[THUMBNAIL_NAME_SIZE];
    U32 pos;
    s_ePreviousThumbNailImage = T_MMC_eFindPreviousThumbNailImage(s_psCurrentThumbnail->sName, name, &pos);
    s_eNextThumbNailImage = T_MMC_eFindNextThumbNailImage(s_psCurrentThumbnail->sName, name, &pos);
}

// Returns whether the key did something, which decides between the good and the bad click.
bool keyThumbnails(CURSOR_POSITION c) {
    THUMBNAIL_SCROLL_INFO& si = s_ScreenCaptureScrollInfo;
    if (c == CURSOR_NORTH) {
        if (s_ePreviousThumbNail != THUMBNAIL_NONE) {
            // Moving up turns the bottom slot into the new top one, so two of the three entries
            // stay loaded and one is requested.
            THUMBNAIL_HEADER_TYPE* fresh = s_psNextNextThumbnail;
            s_psNextNextThumbnail = s_psNextThumbnail;
            s_psNextThumbnail = s_psCurrentThumbnail;
            s_psCurrentThumbnail = fresh;
            // The bottom position is taken from the middle one before that is overwritten from the
            // top one.
            si.u32BottomThumbNailPosition = si.u32MiddleThumbNailPosition;
            si.u32MiddleThumbNailPosition = si.u32TopThumbNailPosition;
            s_psCurrentThumbnail->eType = T_MMC_eFindPreviousThumbNail(
                s_psNextThumbnail->sName, s_psCurrentThumbnail->sName, &si.u32TopThumbNailPosition);
            T_VIEW_vRequestThumbnailLoad(s_psCurrentThumbnail);
            s_ePreviousThumbNail = previousOf(s_psCurrentThumbnail);
            T_VIEW_vUpdateSnapshotMenu();
            return true;
        }
        // Already at the first entry, so this wraps to the last one, which is shown alone because
        // nothing follows it.
        if (holds(s_psCurrentThumbnail)) {
            emptySlot(s_psNextThumbnail);
            emptySlot(s_psNextNextThumbnail);
            si.u32MiddleThumbNailPosition = si.u32BottomThumbNailPosition = 0;
            s_psCurrentThumbnail->eType =
                T_MMC_eFindLastThumbNail(s_psCurrentThumbnail->sName, &si.u32TopThumbNailPosition);
            T_VIEW_vRequestThumbnailLoad(s_psCurrentThumbnail);
            s_ePreviousThumbNail = previousOf(s_psCurrentThumbnail);
            T_VIEW_vUpdateSnapshotMenu();
            return true;
        }
        return false;
    }
    if (c == CURSOR_SOUTH) {
        if (holds(s_psNextThumbnail)) {
            THUMBNAIL_HEADER_TYPE* old = s_psCurrentThumbnail;
            const THUMBNAIL_TYPE oldType = old->eType;
            s_psCurrentThumbnail = s_psNextThumbnail;
            s_psNextThumbnail = s_psNextNextThumbnail;
            s_psNextNextThumbnail = old;
            si.u32TopThumbNailPosition = si.u32MiddleThumbNailPosition;
            si.u32MiddleThumbNailPosition = si.u32BottomThumbNailPosition;
            emptySlot(s_psNextNextThumbnail);
            si.u32BottomThumbNailPosition = 0;
            if (holds(s_psNextThumbnail)) {
                s_psNextNextThumbnail->eType = T_MMC_eFindNextThumbNail(
                    s_psNextThumbnail->sName, s_psNextNextThumbnail->sName, &si.u32BottomThumbNailPosition);
                if (!holds(s_psNextNextThumbnail)) s_psNextNextThumbnail->sName[0] = '\0';
                T_VIEW_vRequestThumbnailLoad(s_psNextNextThumbnail);
            }
            // The entry that just left the top is now the one before it, so no search is needed.
            s_ePreviousThumbNail = oldType;
            T_VIEW_vUpdateSnapshotMenu();
            return true;
        }
        // On the last entry DOWN wraps to the first. The slots are only emptied here; the next
        // drawing finds the first entry and loads from there.
        if (holds(s_psCurrentThumbnail)) {
            s_bInitialThumbNailSearch = true;
            emptySlot(s_psCurrentThumbnail);
            emptySlot(s_psNextThumbnail);
            emptySlot(s_psNextNextThumbnail);
            return true;
        }
        return false;
    }
    if (c == CURSOR_EAST) {
        if (s_psCurrentThumbnail->eType == THUMBNAIL_RECORDING_TYPE) {
            T_VIEW_vStartPlayback();
            return true;
        }
        if (s_psCurrentThumbnail->eType != THUMBNAIL_IMAGE_TYPE || s_psCurrentThumbnail->bWrongSizeThumbnail)
            return false;
        // A page still held is used again. If the pool has none, the key is refused and the state
        // stays as it was.
        if (!s_pFileImage) {
            U32* page = H_DISPLAY_pu32GetDisplayBuffer();
            if (!page) return false;
            s_pFileImage = G_BUFFERS_pCreateFullScreenBitmapHeader();
            s_pFileImage->pBuffer = page;
        }
        noteImageNeighbours();
        loadFullImage();
        T_VIEW_vSetSRViewState(SR_VIEW_FULLIMAGE);
        return true;
    }
    return false;
}

// LEFT returns to the list; UP and DOWN step through the images, leaving out recordings and
// wrapping at both ends. A lone image wraps to itself and is loaded again.
bool keyFullImage(CURSOR_POSITION c) {
    THUMBNAIL_SCROLL_INFO& si = s_ScreenCaptureScrollInfo;
    if (c == CURSOR_WEST) {
        leaveFullImage();
        T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
        return true;
    }
    if (c != CURSOR_NORTH && c != CURSOR_SOUTH) return false;
    char name[THUMBNAIL_NAME_SIZE];
    U32 pos = 0;
    THUMBNAIL_TYPE t;
    if (c == CURSOR_NORTH) {
        t = T_MMC_eFindPreviousThumbNailImage(s_psCurrentThumbnail->sName, name, &pos);
        if (t == THUMBNAIL_NONE) t = T_MMC_eFindLastThumbNailImage(name, &pos);
    } else {
        t = T_MMC_eFindNextThumbNailImage(s_psCurrentThumbnail->sName, name, &pos);
        if (t == THUMBNAIL_NONE) t = T_MMC_eFindFirstThumbNailImage(name, &pos);
    }
    if (t == THUMBNAIL_NONE) return false;
    s_psCurrentThumbnail->eType = t;
    snprintf(s_psCurrentThumbnail->sName, THUMBNAIL_NAME_SIZE, "%s", name);
    si.u32TopThumbNailPosition = pos;
    // The slots follow the image shown, so returning to the list finds it on top with its
    // neighbours below.
    fillFromTop();
    s_ePreviousThumbNail = previousOf(s_psCurrentThumbnail);
    noteImageNeighbours();
    loadFullImage();
    return true;
}

}  // namespace

SR_VIEW_STATE T_VIEW_eSRViewState(void) {
    return (SR_VIEW_STATE)s_eSRViewState.load();
}

// The slot returned is the one at that position now; the next scroll may give the position to
// another slot.
THUMBNAIL_HEADER_TYPE* T_VIEW_psThumbnailSlot(THUMBNAIL_LOCATION eLocation) {
    linkSlots();
    return eLocation == THUMBNAIL_LOCATION_TOP      ? s_psCurrentThumbnail
           : eLocation == THUMBNAIL_LOCATION_MIDDLE ? s_psNextThumbnail
                                                    : s_psNextNextThumbnail;
}

const THUMBNAIL_SCROLL_INFO* T_VIEW_psScrollInfo(void) {
    return &s_ScreenCaptureScrollInfo;
}

BOOLEAN T_VIEW_bAllDeleted(void) {
    return s_bAllDeleted;
}

// Carries out a change of review state with its database values, background view and hot menu.
// Each way out of recording or playback has to pass through here, or what was set on entry stays
// set.
void T_VIEW_vSetSRViewState(SR_VIEW_STATE eNewViewState) {
    const SR_VIEW_STATE old = (SR_VIEW_STATE)s_eSRViewState.load();
    // Asking for the present state does nothing. This matters because clearing CSRE makes
    // T_VIEW_vReviewNewData ask for the thumbnails once more.
    if (old == eNewViewState) return;
    // Puts back the system state saved when playback began and returns from the chart to the
    // review view.
    auto endPlaybackView = [] {
        setU32(FCC("CCST"), s_u32SavedState);
        T_VIEW_vSetBackgroundLayer(CAPTURE_REVIEW_VIEW_PRIORITY);
    };
    if (eNewViewState == SR_VIEW_RECORDING) {
        setU32(FCC("CSRE"), TRUE);
        setU32(FCC("CPSP"), PLAYBACK_MODE_RECORD);
        if (old == SR_VIEW_PLAYBACK) endPlaybackView();
    } else {
        // Leaving a recording clears CSRE only if it is still set, so a recording ended through
        // that value does not write it a second time.
        BOOLEAN recording = FALSE;
        if (old == SR_VIEW_RECORDING && H_DATABASE_bFetchBoolean(FCC("CSRE"), &recording) && recording)
            setU32(FCC("CSRE"), FALSE);
        if (eNewViewState == SR_VIEW_PLAYBACK) {
            // Saved before the next line overwrites it, since endPlaybackView needs the value from
            // before playback.
            s_u32SavedState = fetchU32(FCC("CCST"), STATE_NORMAL_RUN);
            setU32(FCC("CCST"), STATE_PLAYBACK);
            setU32(FCC("CPSP"), PLAYBACK_MODE_FORWARD);
            linkSlots();
            // The start time comes from the top slot, so that slot must hold the recording to be
            // played.
            H_DATABASE_bUpdateEverythingU32(
                FCC("CRST"), s_psCurrentThumbnail->recording->RecordingStartWaypoint.u32DateTime, P_NORMAL,
                D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
            T_VIEW_vSetBackgroundLayer(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY);
            s_u32PlaybackSpeedMenu = PLAYBACK_MENU_FULL;
        } else if (old == SR_VIEW_PLAYBACK) {
            endPlaybackView();
        }
    }
    // The name and card sizes belong to one run, so they are reset before the next. The other
    // states stop playback instead.
    if (eNewViewState == SR_VIEW_RECORDING || eNewViewState == SR_VIEW_PLAYBACK) {
        s_u32CardFreeKB = s_u32CardSizeKB = 0;
        snprintf(s_sRecordingName, sizeof s_sRecordingName, " ");
    } else {
        setU32(FCC("CPSP"), PLAYBACK_MODE_STOP);
    }
    // Stored before the menu update, which reads the state to choose its rows.
    s_eSRViewState = eNewViewState;
    T_VIEW_vUpdateSnapshotMenu();
}

// Serves the rows for deleting an image and for deleting a recording: whatever is in the top slot
// goes. Here it is only flagged, and the view task deletes it at the next list update.
void T_VIEW_vDeleteCurrentImage(void) {
    linkSlots();
    const S32 st = s_eSRViewState.load();
    if ((st == SR_VIEW_THUMBNAILS || st == SR_VIEW_FULLIMAGE) && holds(s_psCurrentThumbnail)) {
        s_bDeleteCurrentImage = true;
        click(true);
        // The full image is drawn without a list update, so the flag is acted on only after
        // returning to the thumbnails.
        if (st == SR_VIEW_FULLIMAGE) T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
    } else {
        click(false);
    }
}

void T_VIEW_vDeleteAllImages(void) {
    linkSlots();
    const S32 st = s_eSRViewState.load();
    // Any entry in the top slot will do, even a recording; the check just shows that the list is
    // not empty.
    if ((st == SR_VIEW_THUMBNAILS || st == SR_VIEW_FULLIMAGE) && holds(s_psCurrentThumbnail)) {
        s_bDeleteAllImages = true;
        click(true);
        if (st == SR_VIEW_FULLIMAGE) T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
    } else {
        click(false);
    }
}

void T_VIEW_vDeleteAllRecordings(void) {
    linkSlots();
    const S32 st = s_eSRViewState.load();
    // As for the images: an empty list, a recording or a playback refuses the request with the bad
    // click.
    if ((st == SR_VIEW_THUMBNAILS || st == SR_VIEW_FULLIMAGE) && holds(s_psCurrentThumbnail)) {
        s_bDeleteAllRecordings = true;
        click(true);
        if (st == SR_VIEW_FULLIMAGE) T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
    } else {
        click(false);
    }
}

// The flag makes the list jump to the new image at its next update, and another capture is allowed
// again.
void T_VIEW_vSnapshotSaveComplete(void) {
    s_eLatestThumbNailType = THUMBNAIL_IMAGE_TYPE;
    s_bOkToCapture = true;
}

// The list stays as it is, but capturing must be allowed again or no later capture could start.
void T_VIEW_vSnapshotSaveFailed(void) {
    s_bOkToCapture = true;
}

void T_VIEW_vRecordingSaveComplete(void) {
    s_eLatestThumbNailType = THUMBNAIL_RECORDING_TYPE;
    s_bOkToCapture = true;
}

void T_VIEW_vDeleteComplete(void) {
    s_bAllDeleted = true;
}

// Besides reporting the deletion, this searches the list afresh, since entries of the other kind
// may remain.
void T_VIEW_vDeleteAllComplete(void) {
    s_bAllDeleted = true;
    s_bInitialThumbNailSearch = true;
}

// Brings the slots in line with the card. An entry just saved comes first, then a pending search
// from the start, and deletions last, when the slots hold what they are to act on.
void T_VIEW_vUpdateThumbnails(void) {
    linkSlots();
    THUMBNAIL_SCROLL_INFO& si = s_ScreenCaptureScrollInfo;
    const U32 latest = s_eLatestThumbNailType.exchange(THUMBNAIL_NONE);
    if (latest != THUMBNAIL_NONE) {
        const THUMBNAIL_TYPE t = T_MMC_eFindLatestThumbnail(
            s_psCurrentThumbnail->sName, (THUMBNAIL_TYPE)latest, &si.u32TopThumbNailPosition);
        if (t != THUMBNAIL_NONE) {
            s_psCurrentThumbnail->eType = t;
            fillFromTop();
            s_ePreviousThumbNail = previousOf(s_psCurrentThumbnail);
            // A search still pending would move the list from the new entry back to the first one.
            s_bInitialThumbNailSearch = false;
        } else {
            // The saved entry was not found, so the next update starts from the first entry
            // instead.
            s_bInitialThumbNailSearch = true;
        }
        T_VIEW_vUpdateSnapshotMenu();
    } else if (s_bInitialThumbNailSearch.exchange(false)) {
        s_psCurrentThumbnail->eType =
            T_MMC_eFindFirstThumbNail(s_psCurrentThumbnail->sName, &si.u32TopThumbNailPosition);
        if (!holds(s_psCurrentThumbnail)) s_psCurrentThumbnail->sName[0] = '\0';
        fillFromTop();
        // The top slot holds the first entry, so nothing can come before it.
        s_ePreviousThumbNail = THUMBNAIL_NONE;
        T_VIEW_vUpdateSnapshotMenu();
    }
    carryOutDeletions();
}

// Draws according to the review state. The slots are brought up to date only in the thumbnail
// state, under the lock that key handling also takes.
void T_VIEW_vDrawCaptureReviewView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    std::lock_guard<std::recursive_mutex> slots(T_MMC_mtxReviewSlots());
    linkSlots();
    // The page comes from the pool with an older frame on it.
    G_BMP_vSet(pBitmap, ct(34));
    const SR_VIEW_STATE st = (SR_VIEW_STATE)s_eSRViewState.load();
    if (st == SR_VIEW_INIT) return;
    THUMBNAIL_SCROLL_INFO& si = s_ScreenCaptureScrollInfo;
    if (st == SR_VIEW_FULLIMAGE) {
        // Nothing is copied unless a page is held and the top entry is an image; the arrows and
        // border are drawn in either case.
        if (s_pFileImage && s_psCurrentThumbnail->eType == THUMBNAIL_IMAGE_TYPE)
            G_BMP_vCopyRegion(s_pFileImage, pBitmap, 0, 0, 800);
        arrow(pBitmap, 392, 480 - 7 - 8, THUMBNAIL_SCROLL_STATE_UP,
              si.eScrollState == THUMBNAIL_SCROLL_STATE_UP);
        arrow(pBitmap, 392, 7, THUMBNAIL_SCROLL_STATE_DOWN, si.eScrollState == THUMBNAIL_SCROLL_STATE_DOWN);
        arrow(pBitmap, 16 + 9, 232, THUMBNAIL_SCROLL_STATE_LEFT,
              si.eScrollState == THUMBNAIL_SCROLL_STATE_LEFT);
        T_VIEW_vDrawSnapshotPreviewBorder(pBitmap);
        // An arrow is lit for a single frame after its key, so the scroll state is cleared once
        // drawn.
        si.eScrollState = THUMBNAIL_SCROLL_STATE_NONE;
        return;
    }
    centredText(pBitmap, ScreenCapture_View[nCurrentLanguage()], font(19, true), ct(241), 270, 530, 452);
    // During recording and playback the slots are left alone, and the running figures take the
    // place of the entry's details.
    if (st == SR_VIEW_RECORDING || st == SR_VIEW_PLAYBACK) {
        drawInfo(pBitmap, nullptr);
        POINT icon = {38, 327};
        G_BOX_vDrawFilled(pBitmap, ct(131), &icon, 200, 120);
        return;
    }
    // Has to come before the slots are looked at, since it may refill, move or empty them.
    T_VIEW_vUpdateThumbnails();
    U32 shown = 0;
    if (holds(s_psCurrentThumbnail)) {
        T_VIEW_vDrawThumbNail(pBitmap, s_psCurrentThumbnail, THUMBNAIL_LOCATION_TOP);
        drawInfo(pBitmap, s_psCurrentThumbnail);
        shown++;
        if (holds(s_psNextThumbnail)) {
            T_VIEW_vDrawThumbNail(pBitmap, s_psNextThumbnail, THUMBNAIL_LOCATION_MIDDLE);
            shown++;
        }
        if (holds(s_psNextNextThumbnail)) {
            T_VIEW_vDrawThumbNail(pBitmap, s_psNextNextThumbnail, THUMBNAIL_LOCATION_BOTTOM);
            shown++;
        }
        // The scroll bar expects the position of the lowest entry shown, which is in the last slot
        // filled.
        const U32 position = shown == 1   ? si.u32TopThumbNailPosition
                             : shown == 2 ? si.u32MiddleThumbNailPosition
                                          : si.u32BottomThumbNailPosition;
        drawScrollBar(pBitmap, T_MMC_u32ThumbNailsInList(), position);
    } else {
        drawEmptySlot(pBitmap);
        if (s_bAllDeleted)
            U_DIALOG_vDrawDialog(pBitmap, No_Images_Found[nCurrentLanguage()], font(17, true), nullptr,
                                 nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_SCREEN_CENTER);
    }
    si.nThumbNailsDisplayed = shown;
    si.eScrollState = THUMBNAIL_SCROLL_STATE_NONE;
}

// Handles cursor keys by review state and answers with a click. Any other key gets the bad click
// and no redraw.
void T_VIEW_vHandleReviewKey(const MSG_KEY_CHANGE* pMsg) {
    std::lock_guard<std::recursive_mutex> slots(T_MMC_mtxReviewSlots());
    linkSlots();
    if (pMsg->key != KEYBIT_CURSOR) {
        click(false);
        return;
    }
    // Kept from before the action, so that a playback started by this very key can be told apart
    // below.
    const SR_VIEW_STATE st = (SR_VIEW_STATE)s_eSRViewState.load();
    const CURSOR_POSITION c = pMsg->cursor;
    THUMBNAIL_SCROLL_INFO& si = s_ScreenCaptureScrollInfo;
    // The arrow is marked before the key is tried, so it lights up even if the key is then
    // refused.
    if (c == CURSOR_NORTH) si.eScrollState = THUMBNAIL_SCROLL_STATE_UP;
    if (c == CURSOR_SOUTH) si.eScrollState = THUMBNAIL_SCROLL_STATE_DOWN;
    if (c == CURSOR_EAST && st == SR_VIEW_THUMBNAILS) si.eScrollState = THUMBNAIL_SCROLL_STATE_RIGHT;
    if (c == CURSOR_WEST && st == SR_VIEW_FULLIMAGE && s_pFileImage)
        si.eScrollState = THUMBNAIL_SCROLL_STATE_LEFT;
    bool good;
    if (st == SR_VIEW_THUMBNAILS)
        good = keyThumbnails(c);
    else if (st == SR_VIEW_FULLIMAGE)
        good = keyFullImage(c);
    else if (st == SR_VIEW_PLAYBACK && (c == CURSOR_EAST || c == CURSOR_WEST))
        good = T_VIEW_bUpdatePlaybackMode(c);
    else
        good = false;
    // Playback gives its own clicks; starting one from the list does too.
    const bool playbackOwnClick = st == SR_VIEW_PLAYBACK || (st == SR_VIEW_THUMBNAILS && c == CURSOR_EAST &&
                                                             s_eSRViewState.load() == SR_VIEW_PLAYBACK);
    if (!playbackOwnClick) click(good);
    // Requested for refused keys too, so that the lit arrow is shown at once.
    T_VIEW_vRequestExpeditedViewUpdate();
}

// Brings the hot menu in line with the review state, the top entry and the speed list. The rows
// registered last time are worked out again from the remembered state, so a call that changes
// nothing costs only the comparison.
void T_VIEW_vUpdateSnapshotMenu(void) {
    std::lock_guard<std::mutex> rows(s_menuRowsLock);
    linkSlots();
    S32 st = s_eSRViewState.load();
    const THUMBNAIL_TYPE top = s_psCurrentThumbnail->eType;
    // The first call ends the initial state; until then the view is drawn blank.
    if (st == SR_VIEW_INIT) {
        st = SR_VIEW_THUMBNAILS;
        s_eSRViewState = SR_VIEW_THUMBNAILS;
    }
    const bool newSpeeds = st == SR_VIEW_PLAYBACK && s_menuSpeedList != s_u32PlaybackSpeedMenu;
    if (st == s_menuState && top == s_menuTopType && !newSpeeds) return;
    // Only the rows that differ are taken away and added: the open hot menu ends when its chosen
    // row goes, so "Start Recording" taken away and put back as the list loads under an open menu
    // would close it, and the RIGHT meant for the row would play the recording shown.
    const U32 had = snapshotRows(s_menuState, s_menuTopType);
    const U32 want = snapshotRows(st, top);
    // Going from an image to a recording on top changes the set from 216 to 232: gone is 16, the
    // delete image row, and added is 32, the delete recording row. The other three rows stay
    // untouched.
    U32 gone = had & ~want, added = want & ~had;
    // The speed row is in both sets, yet its list of values differs, so it has to be registered
    // anew. Masking with had removes it only if it is there.
    if (newSpeeds) {
        gone |= had & ROW_PLAYBACK_SPEED;
        added |= ROW_PLAYBACK_SPEED;
    }
    const LAYER_ID review = CAPTURE_REVIEW_VIEW_PRIORITY;
    // Rows are removed with the same view they were registered for: USED_BY_ALL while recording or
    // playing, so that they can be reached from other views, and the review view for the rest.
    if (gone & ROW_STOP_RECORDING)
        U_MENU_bUnregisterHotMenuItem(Stop_Recording, USED_BY_ALL, SPLIT_FULL_WINDOW);
    if (gone & ROW_STOP_PLAYBACK)
        U_MENU_bUnregisterHotMenuItem(Stop_Playback, USED_BY_ALL, SPLIT_FULL_WINDOW);
    if (gone & ROW_PLAYBACK_SPEED)
        U_MENU_bUnregisterHotMenuItem(Playback_Speed, USED_BY_ALL, SPLIT_FULL_WINDOW);
    if (gone & ROW_START_RECORDING) U_MENU_bUnregisterHotMenuItem(Start_Recording, review, SPLIT_FULL_WINDOW);
    if (gone & ROW_DELETE_IMAGE) U_MENU_bUnregisterHotMenuItem(Delete_Image, review, SPLIT_FULL_WINDOW);
    if (gone & ROW_DELETE_RECORDING)
        U_MENU_bUnregisterHotMenuItem(Delete_Recording, review, SPLIT_FULL_WINDOW);
    if (gone & ROW_DELETE_ALL_IMAGES)
        U_MENU_bUnregisterHotMenuItem(Delete_All_Images, review, SPLIT_FULL_WINDOW);
    if (gone & ROW_DELETE_ALL_RECORDINGS)
        U_MENU_bUnregisterHotMenuItem(Delete_All_Recordings, review, SPLIT_FULL_WINDOW);
    if (added & ROW_STOP_RECORDING)
        U_MENU_bRegisterHotActionMenu(Stop_Recording, nullptr, MENU_STOP_RECORDING,
                                      T_VIEW_vToggleRecordingState, FALSE, M_BASIC, USED_BY_ALL,
                                      SPLIT_FULL_WINDOW);
    if (added & ROW_STOP_PLAYBACK)
        U_MENU_bRegisterHotActionMenu(Stop_Playback, nullptr, MENU_STOP_PLAYBACK, T_VIEW_vStopPlayback, FALSE,
                                      M_BASIC, USED_BY_ALL, SPLIT_FULL_WINDOW);
    if (added & ROW_PLAYBACK_SPEED) {
        // Start and length in kSpeedValues for each list type: list 0 offers 1 to 11, list 1
        // offers 6 to 11, list 2 offers 1 to 6, and list 3 just 11. The order must match
        // PLAYBACK_MENU_TYPE.
        static const U32 kFirst[] = {0, 5, 0, 10};
        static const U32 kCount[] = {11, 6, 6, 1};
        const U32 list = s_u32PlaybackSpeedMenu;
        U_MENU_bRegisterHotIconSelectorMenu(Playback_Speed, nullptr, MENU_PLAYBACK_SPEED, FCC("CPSM"),
                                            kCount[list], nullptr, kSpeedValues + kFirst[list], M_BASIC,
                                            USED_BY_ALL, SPLIT_FULL_WINDOW);
    }
    if (added & ROW_START_RECORDING)
        U_MENU_bRegisterHotActionMenu(Start_Recording, nullptr, MENU_START_RECORDING,
                                      T_VIEW_vToggleRecordingState, FALSE, M_BASIC, review,
                                      SPLIT_FULL_WINDOW);
    if (added & ROW_DELETE_IMAGE)
        U_MENU_bRegisterHotActionMenu(Delete_Image, nullptr, MENU_DELETE_IMAGE, T_VIEW_vDeleteCurrentImage,
                                      TRUE, M_BASIC, review, SPLIT_FULL_WINDOW);
    if (added & ROW_DELETE_RECORDING)
        U_MENU_bRegisterHotActionMenu(Delete_Recording, nullptr, MENU_DELETE_RECORDING,
                                      T_VIEW_vDeleteCurrentImage, TRUE, M_BASIC, review, SPLIT_FULL_WINDOW);
    if (added & ROW_DELETE_ALL_IMAGES)
        U_MENU_bRegisterHotActionMenu(Delete_All_Images, nullptr, MENU_DELETE_ALL_IMAGES,
                                      T_VIEW_vDeleteAllImages, TRUE, M_BASIC, review, SPLIT_FULL_WINDOW);
    if (added & ROW_DELETE_ALL_RECORDINGS)
        U_MENU_bRegisterHotActionMenu(Delete_All_Recordings, nullptr, MENU_DELETE_ALL_RECORDINGS,
                                      T_VIEW_vDeleteAllRecordings, TRUE, M_BASIC, review, SPLIT_FULL_WINDOW);
    // Remembered while the lock is still held, as the next call works out from these which rows
    // exist.
    s_menuState = st;
    s_menuTopType = top;
    s_menuSpeedList = s_u32PlaybackSpeedMenu.load();
}

// --- Review view state used by the view keys ---

BOOLEAN T_VIEW_bPlaybackRunning(void) {
    return s_eSRViewState.load() == SR_VIEW_PLAYBACK;
}

// Sets the state directly, without the database writes of T_VIEW_vSetSRViewState. The menu needs
// no update, because both states have the same rows.
void T_VIEW_vResetViewScreenshot(void) {
    leaveFullImage();
    if (s_eSRViewState.load() == SR_VIEW_FULLIMAGE) s_eSRViewState = SR_VIEW_THUMBNAILS;
}

// Reacts to a changed database value; keys not listed are ignored.
void T_VIEW_vReviewNewData(FOURCHARID key, U32 value) {
    switch (key) {
        case FCC("CSRE"):
            // While a recording runs, banner 2 takes the place of any other. When it ends, the
            // review returns to the thumbnails and banner 1 comes back if the system state still
            // calls for it.
            if (value) {
                if (s_pSimMessageTimer) hideBanner();
                showBanner(2);
            } else {
                T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
                hideBanner();
                if (bannerState(s_state) && s_bSimPlaybackMsgEnabled) showBanner(1);
            }
            break;
        case FCC("CCST"): {
            const bool was = bannerState(s_state), now = bannerState(value);
            // Stored even when the messages are off, so that turning SMSG on later can show the
            // banner that is due. Only a change in bannerState shows or hides it.
            s_state = value;
            if (was && !now && s_bSimPlaybackMsgEnabled) hideBanner();
            if (!was && now && s_bSimPlaybackMsgEnabled) showBanner(1);
            break;
        }
        case FCC("SMSG"):
            s_bSimPlaybackMsgEnabled = value != 0;
            if (bannerState(s_state)) {
                if (value)
                    showBanner(1);
                else
                    hideBanner();
            }
            break;
        case FCC("CPSP"): {
            T_VIEW_vUpdateProgressIcons((PLAYBACK_MODE_TYPE)value);
            // At the start of a recording the rewind speeds are dropped, and at its end the
            // forward ones. These modes are tested before the general range, and a value outside
            // all the tests leaves the list as it is.
            if (value == PLAYBACK_MODE_BEGIN || value == PLAYBACK_MODE_PAUSED_BEGIN)
                s_u32PlaybackSpeedMenu = PLAYBACK_MENU_NO_REW;
            else if (value == PLAYBACK_MODE_END || value == PLAYBACK_MODE_PAUSED_END)
                s_u32PlaybackSpeedMenu = PLAYBACK_MENU_NO_FWD;
            else if (value == PLAYBACK_MODE_END_FILL)
                s_u32PlaybackSpeedMenu = PLAYBACK_MENU_END_FILL;
            else if (value >= 2 && value <= 14)
                s_u32PlaybackSpeedMenu = PLAYBACK_MENU_FULL;
            T_VIEW_vUpdatePlaybackSpeedState(TRUE, FALSE);
            // Comes after the speed list has been chosen, since the menu update compares that list
            // with the one registered.
            T_VIEW_vUpdateSnapshotMenu();
            break;
        }
        case FCC("CPSM"):
            T_VIEW_vUpdatePlaybackSpeedState(FALSE, TRUE);
            break;
        case FCC("CSD0"):
        case FCC("CSD1"): {
            // A change in either card slot makes the next list update start from the first entry.
            s_bInitialThumbNailSearch = true;
            const int slot = key == FCC("CSD0") ? 0 : 1;
            const S32 st = s_eSRViewState.load();
            // Tells whether the running recording or playback uses the slot that changed. The
            // length is tested first, so that the character at index 8 exists.
            const bool onSlot = (st == SR_VIEW_RECORDING && s_u8DeviceNumber == slot) ||
                                (st == SR_VIEW_PLAYBACK && strlen(s_sPlaybackFile) > 8 &&
                                 s_sPlaybackFile[8] == (char)('0' + slot));
            // A zero for the slot in use ends the recording or playback; the other slot does not
            // disturb it.
            if (!value && onSlot) T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
            break;
        }
        default:
            break;
    }
}

// Registers the review view with its settings and menu entries on each call. What follows the test
// of bFirst is done a single time.
void T_VIEW_vReviewSystemStart(BOOLEAN bFirst) {
    linkSlots();
    static const DB_TEXT kOffOn2[] = {Off, On};
    static const U32 kCaptureValues[] = {0, 2};
    H_DATABASE_bUpdateEverythingU32(FCC("SCSC"), 0, P_DEFAULT_SETTING, D_UNKNOWN, Screen_Capture_Waypoint,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SCSC"), M_VIEW, TRUE, FALSE, FALSE);
    H_DATABASE_bUpdateEverythingU32(FCC("SVCR"), TRUE, P_DEFAULT_SETTING, D_UNKNOWN,
                                    Snapshot_and_Recording_View, DB_NO_TIMEOUT);
    U_VIEW_bRegisterLayer(T_VIEW_vDrawCaptureReviewView, CAPTURE_REVIEW_VIEW_PRIORITY, USED_BY_NONE, 0,
                          FCC("SVCR"), TRUE, Playback, Simulation, Simulation);
    U_MENU_bRegisterMainSelectorMenu(Screen_Capture_Waypoint, Accessories, MENU_SCREEN_CAPTURE, FCC("SCSC"),
                                     2, kOffOn2, kCaptureValues, M_BASIC);
    // Also takes the review state from SR_VIEW_INIT to the thumbnails.
    T_VIEW_vUpdateSnapshotMenu();
    if (!bFirst || s_bReviewStarted) return;
    s_bReviewStarted = true;
    BOOLEAN super = FALSE;
    // The menu entry for switching the simulation messages exists only when SMSU is set. Otherwise
    // the messages are always on.
    if (H_DATABASE_bFetchBoolean(FCC("SMSU"), &super) && super) {
        BOOLEAN enabled = TRUE;
        // The default is written only when the database has no value, so a stored choice is kept.
        if (!H_DATABASE_bFetchBoolean(FCC("SMSG"), &enabled)) {
            H_DATABASE_bUpdateEverythingU32(FCC("SMSG"), TRUE, P_NORMAL, D_UNKNOWN,
                                            Simulation_Playback_Messages, DB_NO_TIMEOUT);
            enabled = TRUE;
        }
        s_bSimPlaybackMsgEnabled = enabled;
        static const U32 kOffOnValues[] = {0, 1};
        U_MENU_bRegisterMainSelectorMenu(Simulation_Playback_Messages, Setup, MENU_SIM_MSG_MODE, FCC("SMSG"),
                                         2, kOffOn2, kOffOnValues, M_BASIC);
        H_DATABASE_bRegisterForDataWithConditions(FCC("SMSG"), M_VIEW, TRUE, FALSE, FALSE);
    } else {
        s_bSimPlaybackMsgEnabled = true;
    }
    H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), M_VIEW, TRUE, FALSE, FALSE);
    // The current state is read once here, so that a banner already due is shown and later changes
    // are compared with the right value.
    s_state = fetchU32(FCC("CCST"), 0);
    if (bannerState(s_state) && s_bSimPlaybackMsgEnabled) showBanner(1);
}

// Puts back the two defaults set at system start and, by returning to the thumbnails, ends a
// recording or playback in progress.
void T_VIEW_vReviewResetPOS(void) {
    setU32(FCC("SCSC"), 0);
    setU32(FCC("SVCR"), TRUE);
    T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
}

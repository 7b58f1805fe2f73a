// Waypoint manager: the generic edit window's keys, the stepping of its values, its field hooks
// and its save and cancel paths.

#include "navscreens/t_nav_group_edit.h"

#include <stdio.h>
#include <string.h>

#include "base/u_wstring.h"
#include "menu/t_info.h"
#include "menu/u_info.h"
#include "nav/t_nav_conf.h"
#include "navscreens/t_nav_edit.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_navgroup.h"
#include "texts/u_text_navgroup_edit.h"

namespace {

// Shared by the key handlers and, through T_NAV_GROUP_EDIT_S, by the code that opens a form.
// T_NAV_GROUP_vOpenEditWindow clears its five flags, so create and mark flags have to be set after
// that call.
NAV_GROUP_EDIT_STATE s_Edit{};

EDIT_FIELD* fieldAt(POPUP_EDIT_WINDOW* w, int i) {
    return &w->pEditFields[i];
}

// The field array carries no count: it ends with an entry whose name is null, which each form must
// supply. A null array counts as 0 fields.
int fieldCount(const POPUP_EDIT_WINDOW* w) {
    int n = 0;
    while (w->pEditFields && w->pEditFields[n].name) n++;
    return n;
}

// The selection is stored in the fields themselves: the first one whose highlight is not negative.
// Whoever selects a row must therefore set the old one to -1, or the earlier of the two wins.
int selectedIndex(POPUP_EDIT_WINDOW* w) {
    const int n = fieldCount(w);
    for (int i = 0; i < n; i++)
        if (w->pEditFields[i].highlight >= 0) return i;
    return -1;
}

// Asked again at each row move, because bInactive can change while the window is open, as
// trackStyleRule does.
bool selectable(const EDIT_FIELD* f) {
    return f->type != EDIT_TYPE_STATIC && !f->bDisabled && !f->bInactive;
}

bool textField(const EDIT_FIELD* f) {
    return f->type == EDIT_TYPE_CHAR || f->type == EDIT_TYPE_CHAR_U || f->type == EDIT_TYPE_MIXED_CHAR;
}

// Fields stepped as a whole with left and right. A string list counts here just while its row is
// highlighted; with the cursor on a position it goes through the mask like a character field.
bool oneValue(const EDIT_FIELD* f) {
    return f->type == EDIT_TYPE_ICON_ARRAY || f->type == EDIT_TYPE_COLOR || f->type == EDIT_TYPE_TRACKSTYLE ||
           (f->type == EDIT_TYPE_STRING_LIST && f->highlight == 0);
}

// Text fields alone take two bytes per character in a Unicode language; digit, direction and index
// fields stay at one byte per position.
bool wideField(const EDIT_FIELD* f) {
    return textField(f) && T_NAV_GROUP_bWide();
}

// The mask letter of 1-based position n; 0 beyond the mask.
char maskAt(const EDIT_FIELD* f, U32 n) {
    if (!f->candidate_mask || n == 0) return 0;
    const U32 len = (U32)strlen(f->candidate_mask);
    return n <= len ? f->candidate_mask[n - 1] : 0;
}

// A blank in the mask is a fixed separator that the cursor skips: with mask "09 59" and string_len
// 5 the usable positions are 1, 2, 4 and 5. A field without a mask has none.
bool position(const EDIT_FIELD* f, U32 n) {
    const char m = maskAt(f, n);
    return n >= 1 && n <= f->string_len && m != 0 && m != ' ';
}

// Wide characters are stored high byte first, as T_NAV_GROUP_u16FieldChar reads them: position 3
// occupies bytes 4 and 5. There is no bounds check, so the caller keeps n within the buffer.
void setFieldChar(EDIT_FIELD* f, U32 n, U16 c) {
    U8* v = (U8*)f->value_string;
    if (!v || n == 0) return;
    if (wideField(f)) {
        v[2 * (n - 1)] = (U8)(c >> 8);
        v[2 * (n - 1) + 1] = (U8)c;
    } else {
        v[n - 1] = (U8)c;
    }
}

// A position past the end of the text becomes a blank, the text ending after it.
void openPosition(EDIT_FIELD* f, U32 n) {
    // A non-zero character means the position is already inside the text. For "AB" with string_len
    // 10, opening position 3 gives "AB " with the end at position 4.
    if (!textField(f) || T_NAV_GROUP_u16FieldChar(f, n) != 0) return;
    const char m = maskAt(f, n);
    if (m != 'C' && m != 'U') return;
    setFieldChar(f, n, 0x0020);
    // At the last position no end mark is written, as it would fall beyond string_len.
    if (n < f->string_len) setFieldChar(f, n + 1, 0);
}

void runHook(POPUP_EDIT_WINDOW* w, EDIT_FIELD* f) {
    if (f->pHookDataFunc) f->pHookDataFunc(w);
}

// Works by field order: index 2 holds the style and index 3 the row that depends on it. Style 0
// makes that row inactive, so the up and down keys pass over it.
void trackStyleRule(POPUP_EDIT_WINDOW* w, const EDIT_FIELD* f) {
    if (f->type != EDIT_TYPE_TRACKSTYLE || fieldCount(w) < 4) return;
    const U8 style = w->pEditFields[2].value_string ? *(const U8*)w->pEditFields[2].value_string : 0;
    w->pEditFields[3].bInactive = style == 0;
}

// The value is one byte, here a list index, colour or style. It is stored before the rule and the
// hook run, since both read the new value from the field.
void stepOneValue(POPUP_EDIT_WINDOW* w, EDIT_FIELD* f, bool forward) {
    U8* v = (U8*)f->value_string;
    if (v)
        *v = (U8)T_NAV_GROUP_cEditWindowStepValue(f->pDisplayList, f->nDisplayList, *v, f->type, forward);
    trackStyleRule(w, f);
    runHook(w, f);
    w->bDirty = TRUE;
}

// Steps the character at position n with the mask letter of n.
void stepChar(POPUP_EDIT_WINDOW* w, EDIT_FIELD* f, U32 n, bool forward) {
    const char m = maskAt(f, n);
    const U16 c = T_NAV_GROUP_u16FieldChar(f, n);
    const GROUP_MGR_EDIT_TYPE t = m ? (GROUP_MGR_EDIT_TYPE)m : f->type;
    setFieldChar(f, n, T_NAV_GROUP_cEditWindowStepValue(f->pDisplayList, f->nDisplayList, c, t, forward));
    w->bDirty = TRUE;
    runHook(w, f);
}

// Lets the form check and take over the field values under the store's mutex. A form without an
// update function counts as accepted.
bool update(POPUP_EDIT_WINDOW* w) {
    if (!w->pUpdateDataFunc) return true;
    L_MUTEX_LockWait(RES_NAV_DATA);
    const bool ok = w->pUpdateDataFunc(w);
    L_MUTEX_Unlock(RES_NAV_DATA);
    return ok;
}

// The callback must leave w itself valid, because bActive is written after it returns.
void destroy(POPUP_EDIT_WINDOW* w) {
    if (w->parent.pDestoryFunc) {
        L_MUTEX_LockWait(RES_NAV_DATA);
        w->parent.pDestoryFunc();
        L_MUTEX_Unlock(RES_NAV_DATA);
    }
    w->parent.bActive = FALSE;
}

// The counters a create window advanced go back when it closes with nothing stored.
void restoreCounters(void) {
    // Handles one kind of item per call, group before waypoint. The flag drops before the counter
    // is written, so a second call does not write it again.
    if (s_Edit.bNewGroupCreated) {
        s_Edit.bNewGroupCreated = FALSE;
        H_DATABASE_bUpdateEverythingS32(FCC("SGID"), s_Edit.s32OldGroupCount2Name, P_NORMAL, D_UNKNOWN, nullptr,
                                        DB_NO_TIMEOUT);
    } else if (s_Edit.bNewWaypointCreated) {
        s_Edit.bNewWaypointCreated = FALSE;
        H_DATABASE_bUpdateEverythingS32(FCC("SWID"), s_Edit.s32OldWaypointCount2Name, P_NORMAL, D_UNKNOWN, nullptr,
                                        DB_NO_TIMEOUT);
    } else {
        // A route has no saved counter, so dropping the flag is enough. This branch also runs when
        // no create is in progress, where it changes nothing.
        s_Edit.bNewRouteCreated = FALSE;
    }
}

// Update, save, destroy and close; false when the update refused.
bool actionRow(POPUP_EDIT_WINDOW* w) {
    // A form without a save function closes straight away, without running its update. When the
    // update refuses, the window stays open with its fields and create flags untouched.
    if (w->pSaveFunc) {
        if (!update(w)) {
            T_NAV_GROUP_vBad();
            return false;
        }
        L_MUTEX_LockWait(RES_NAV_DATA);
        w->pSaveFunc(w->pData, w->u32Index);
        L_MUTEX_Unlock(RES_NAV_DATA);
        // A save that stored its new item cleared the create flag.
        restoreCounters();
    }
    destroy(w);
    T_NAV_GROUP_vGood();
    return true;
}

// Leaves the character editor but not the window: the cursor goes from its position back to the
// row (0). If the update refuses, editor and cursor stay as they are so that the value can be
// corrected.
void closeEditor(POPUP_EDIT_WINDOW* w, EDIT_FIELD* f) {
    if (!update(w)) {
        T_NAV_GROUP_vBad();
        return;
    }
    if (f) f->highlight = 0;
    s_Edit.bEditMenuChange = FALSE;
    T_NAV_GROUP_vGood();
}

// The popup may be of another kind, so it is recognised by its key handler before the cast. The
// cast relies on parent being the first member. A further handler for edit windows must be added
// here, or save and cancel by confirmation do nothing.
POPUP_EDIT_WINDOW* currentEditWindow(void) {
    POPUP_WINDOW* p = NAV_GROUP_S().pPopupWindow;
    if (!p || (p->pKeyHandleFunc != T_NAV_GROUP_bEditWindowHandleKeys &&
               p->pKeyHandleFunc != T_NAV_GROUP_bEditWaypointSettingsWindowHandleKeys))
        return nullptr;
    return (POPUP_EDIT_WINDOW*)p;
}

// The confirmation's answers run in the message-box task: they take the store's mutex.
void confirmYes(void) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_GROUP_vEditWindowSaveAndExit();
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_GROUP_vRedraw();
}

void confirmNo(void) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_GROUP_vEditWindowCancelAndExit();
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_GROUP_vRedraw();
}

// Leaves one level per press: an open editor closes first, then a changed window asks whether to
// save, and an unchanged one is cancelled and closed. While the question is open the window
// remains, and confirmYes or confirmNo finishes it.
void exitKey(POPUP_EDIT_WINDOW* w, EDIT_FIELD* f) {
    if (s_Edit.bEditMenuChange) {
        closeEditor(w, f);
        return;
    }
    if (w->bDirty) {
        // The counters go back with the answer, as only then is it known whether anything is stored.
        T_NAV_CONF_vSetup(T_NAV_GROUP_pcText(Save_Changes), confirmYes, confirmNo);
    } else {
        // The cancel callback runs before the destroy callback, while the form's data still exists
        // as the window left it.
        if (w->pCancelFunc) w->pCancelFunc(w->u32Index);
        destroy(w);
        restoreCounters();
    }
    T_NAV_GROUP_vGood();
}

void upKey(POPUP_EDIT_WINDOW* w, int sel) {
    EDIT_FIELD* f = sel >= 0 ? fieldAt(w, sel) : nullptr;
    // With the cursor on a character, up changes that character instead of moving between rows.
    if (f && s_Edit.bEditMenuChange && f->highlight >= 1) {
        stepChar(w, f, (U32)f->highlight, true);
        return;
    }
    // Covers both no selection (-1) and the first row (0), so f is not null in the loop below.
    if (sel <= 0) {
        T_NAV_GROUP_vBad();
        return;
    }
    for (int i = sel - 1; i >= 0; i--) {
        if (!selectable(fieldAt(w, i))) continue;
        f->highlight = -1;
        fieldAt(w, i)->highlight = 0;
        T_NAV_GROUP_vGood();
        return;
    }
    T_NAV_GROUP_vBad();
}

// The counterpart of upKey, but it also works with no selection: sel is then -1, the search starts
// at row 0 and f is null, hence the test before deselecting. Neither key wraps round the ends.
void downKey(POPUP_EDIT_WINDOW* w, int sel) {
    EDIT_FIELD* f = sel >= 0 ? fieldAt(w, sel) : nullptr;
    if (f && s_Edit.bEditMenuChange && f->highlight >= 1) {
        stepChar(w, f, (U32)f->highlight, false);
        return;
    }
    const int n = fieldCount(w);
    for (int i = sel + 1; i < n; i++) {
        if (!selectable(fieldAt(w, i))) continue;
        if (f) f->highlight = -1;
        fieldAt(w, i)->highlight = 0;
        T_NAV_GROUP_vGood();
        return;
    }
    T_NAV_GROUP_vBad();
}

void rightKey(POPUP_EDIT_WINDOW* w, EDIT_FIELD* f) {
    if (!f) {
        T_NAV_GROUP_vBad();
        return;
    }
    if (f->type == EDIT_TYPE_SAVE) {
        actionRow(w);
        return;
    }
    if (oneValue(f)) {
        stepOneValue(w, f, false);
        T_NAV_GROUP_vGood();
        return;
    }
    // A highlighted row counts as position 0, so the search below begins at position 1.
    const U32 c = f->highlight > 0 ? (U32)f->highlight : 0;
    for (U32 n = c + 1; n <= f->string_len; n++) {
        if (!position(f, n)) continue;
        f->highlight = (S16)n;
        // The cursor moves first; if it is now past the end of the text, the position gets a blank
        // that up and down can step.
        openPosition(f, n);
        T_NAV_GROUP_vGood();
        return;
    }
    // No usable position follows. In the editor the values are updated and the cursor returns to
    // the row; a refusal leaves it where it is. Outside the editor the cursor goes to position 1.
    if (s_Edit.bEditMenuChange) {
        if (!update(w)) {
            T_NAV_GROUP_vBad();
            return;
        }
        f->highlight = 0;
    } else {
        f->highlight = 1;
        // A field without a mask, such as a yes/no value, arrives here on the first press and
        // changes at once; stepChar then uses the field's own type.
        if (!textField(f)) stepChar(w, f, 1, false);
    }
    T_NAV_GROUP_vBad();
}

void leftKey(POPUP_EDIT_WINDOW* w, EDIT_FIELD* f) {
    if (!f) {
        T_NAV_GROUP_vBad();
        return;
    }
    const U32 c = f->highlight > 0 ? (U32)f->highlight : 0;
    // Text cannot be entered from its row with left, and the save row has nothing to the left.
    if (f->type == EDIT_TYPE_SAVE || (c == 0 && textField(f))) {
        T_NAV_GROUP_vBad();
        return;
    }
    if (oneValue(f)) {
        stepOneValue(w, f, true);
        T_NAV_GROUP_vGood();
        return;
    }
    // From the first position the cursor returns to the row. In the editor that ends the key;
    // outside it the cursor is carried on to the last position below.
    if (c == 1) {
        f->highlight = 0;
        if (s_Edit.bEditMenuChange) {
            T_NAV_GROUP_vGood();
            return;
        }
    } else if (c >= 2 && s_Edit.bEditMenuChange) {
        // Here c is at least 2, so c - 1 starts at 1 or more, and the unsigned count ends the loop
        // on reaching 0.
        for (U32 n = c - 1; n >= 1; n--) {
            if (!position(f, n)) continue;
            f->highlight = (S16)n;
            T_NAV_GROUP_vGood();
            return;
        }
        f->highlight = 1;
        T_NAV_GROUP_vBad();
        return;
    } else if (c == 0 && s_Edit.bEditMenuChange) {
        T_NAV_GROUP_vBad();
        return;
    }
    // Carried to the last position, empty name positions becoming blanks on the way.
    U32 last = 0;
    for (U32 n = 1; n <= f->string_len; n++) {
        if (!position(f, n)) continue;
        // Opening runs from left to right because each step ends the text just after itself and
        // the next one replaces that end: "AB" in a four-character field becomes "AB  " with no
        // gap in between.
        openPosition(f, n);
        last = n;
    }
    if (last == 0) return;
    f->highlight = (S16)last;
    // Fields other than text have their last position stepped in the same key press; text just
    // receives the cursor.
    if (!textField(f)) {
        stepChar(w, f, last, true);
        T_NAV_GROUP_vGood();
        return;
    }
    // For text the good click sounds when another usable position lies before the last one; a
    // single-position text moves silently.
    for (U32 n = 1; n < last; n++) {
        if (position(f, n)) {
            T_NAV_GROUP_vGood();
            return;
        }
    }
}

// Reads a wide text high byte first, the same order as field values, so the results can be
// compared. A missing text gives 0.
U16 firstChar(const char* const* text) {
    const char* t = T_NAV_GROUP_pcText(text);
    if (!t) return 0;
    if (T_NAV_GROUP_bWide()) return (U16)(((U8)t[0] << 8) | (U8)t[1]);
    return (U8)t[0];
}

U16 firstOfAlphabet(void) {
    return firstChar(Alphabet);
}

// Finds c in the set and takes its neighbour, wrapping at both ends. In "0123" from '0' backward:
// (0 + 4 - 1) % 4 = 3, so '3'. Adding n first keeps the unsigned index from going below 0.
U16 stepDigits(const char* set, U16 c, bool forward) {
    const U32 n = (U32)strlen(set);
    for (U32 i = 0; i < n; i++) {
        if ((U8)set[i] != c) continue;
        return (U8)set[forward ? (i + 1) % n : (i + n - 1) % n];
    }
    return firstOfAlphabet();
}

// The cycle is the first preset to the last, then no type, then the first again. A code outside
// the presets enters at the first going forward and at the last going backward.
U16 stepMixed(U16 c, bool forward) {
    // 0xFDD2 has no preset; 0xFDFF (no type) closes the cycle.
    if (c < NAV_CHINESE_WPT_FIRST || c > 0xFDFE) {
        if (c == NAV_CHINESE_WPT_NONE) return forward ? NAV_CHINESE_WPT_FIRST : NAV_CHINESE_WPT_LAST;
        return forward ? NAV_CHINESE_WPT_FIRST : NAV_CHINESE_WPT_LAST;
    }
    if (c > NAV_CHINESE_WPT_LAST) return forward ? NAV_CHINESE_WPT_FIRST : NAV_CHINESE_WPT_LAST;
    U16 n;
    if (forward) {
        n = c == NAV_CHINESE_WPT_LAST ? NAV_CHINESE_WPT_NONE : (U16)(c + 1);
        // Steps over the gap in the direction of travel: 0xFDD1 goes forward to 0xFDD3, and 0xFDD3
        // goes back to 0xFDD1.
        if (n == 0xFDD2) n = 0xFDD3;
    } else {
        n = c == NAV_CHINESE_WPT_FIRST ? NAV_CHINESE_WPT_NONE : (U16)(c - 1);
        if (n == 0xFDD2) n = 0xFDD1;
    }
    return n;
}

// Two letters form the whole cycle, so the direction of the step does not matter. They are read
// from the texts at each call and so follow the current language.
U16 stepDirection(const char* const* a, const char* const* b, U16 c) {
    const U16 x = firstChar(a), y = firstChar(b);
    if (c == x) return y;
    if (c == y) return x;
    return T_NAV_GROUP_bWide() ? 0 : c;
}

// An empty list gives 0 and avoids a division by zero. Adding count before subtracting keeps the
// index from going negative: with 72 entries, 0 backward is (0 + 72 - 1) % 72 = 71.
U16 wrap(U16 old, U16 count, bool forward) {
    if (count == 0) return 0;
    return (U16)(forward ? (old + 1) % count : (old + count - 1) % count);
}

}  // namespace

NAV_GROUP_EDIT_STATE& T_NAV_GROUP_EDIT_S(void) {
    return s_Edit;
}

bool T_NAV_GROUP_bWide(void) {
    return U_WSTRING_bIsUnicodeLanguage();
}

bool T_NAV_GROUP_bPresetLanguage(void) {
    const int l = nCurrentLanguage();
    return l == LANGUAGE_KOREAN || l == LANGUAGE_CHINESE_SIMPLIFIED || l == LANGUAGE_CHINESE_TRADITIONAL;
}

EDIT_FIELD T_NAV_GROUP_sEditField(const char* const* name, GROUP_MGR_EDIT_TYPE type, U16 len, void* value,
                                  const char* mask, S16 pct, const void* list, U16 count, EDIT_HOOK_FN hook) {
    EDIT_FIELD f{};
    f.name = name;
    // Zero would mean a selected row, so the cleared value has to be replaced by -1.
    f.highlight = -1;
    f.type = type;
    f.string_len = len;
    f.value_string = value;
    f.candidate_mask = mask;
    f.left_part_percent = pct;
    f.pHookDataFunc = hook;
    f.pDisplayList = list;
    f.nDisplayList = count;
    return f;
}

// Returns 0 for a field without a value, for position 0 and for the end mark; openPosition takes 0
// as the sign that the position lies past the text.
U16 T_NAV_GROUP_u16FieldChar(const EDIT_FIELD* f, U32 n) {
    const U8* v = (const U8*)f->value_string;
    if (!v || n == 0) return 0;
    if (wideField(f)) return (U16)((v[2 * (n - 1)] << 8) | v[2 * (n - 1) + 1]);
    return v[n - 1];
}

// For digit, text and direction types the value is a character code; for lists, icons, colours and
// styles it is an index or number. stepOneValue and stepChar both come here and store the result
// themselves.
U16 T_NAV_GROUP_cEditWindowStepValue(const void* pDisplayList, U16 nDisplayList, U16 oldValue,
                                     GROUP_MGR_EDIT_TYPE type, BOOLEAN bForward) {
    const bool fwd = bForward != 0;
    const U32 lang = (U32)nCurrentLanguage();
    switch (type) {
        // The blank belongs to this cycle, between '9' and '0', so such a position can also be
        // left empty.
        case EDIT_TYPE_00:
            return stepDigits(" 0123456789", oldValue, fwd);
        case EDIT_TYPE_01:
            return stepDigits("01", oldValue, fwd);
        case EDIT_TYPE_03:
            return stepDigits("0123", oldValue, fwd);
        case EDIT_TYPE_05:
            return stepDigits("012345", oldValue, fwd);
        case EDIT_TYPE_07:
            return stepDigits("01234567", oldValue, fwd);
        case EDIT_TYPE_09:
            return stepDigits("0123456789", oldValue, fwd);
        case EDIT_TYPE_CHAR:
            if (!T_NAV_GROUP_bWide()) {
                // An end mark is stepped as if it were a blank, so an empty position starts from a
                // character of the text.
                const char c = oldValue ? (char)oldValue : ' ';
                return (U8)(fwd ? T_NAV_cNextCharInAlphabet(lang, c) : T_NAV_cPrevCharInAlphabet(lang, c));
            }
            // Wide text steps through the wide alphabet.
            [[fallthrough]];
        case EDIT_TYPE_CHAR_U: {
            const U16 c = oldValue ? oldValue : 0x0020;
            return fwd ? T_NAV_u16NextWCharInAlphabet(lang, c) : T_NAV_u16PrevWCharInAlphabet(lang, c);
        }
        case EDIT_TYPE_MIXED_CHAR:
            return stepMixed(oldValue, fwd);
        case EDIT_TYPE_NS:
            return stepDirection(Direction_N, Direction_S, oldValue);
        case EDIT_TYPE_EW:
            return stepDirection(Direction_E, Direction_W, oldValue);
        case EDIT_TYPE_ICON_ARRAY: {
            // The field holds an index into the list, not the icon number itself. Without a list
            // there is nothing to index, and 0 is returned.
            if (!pDisplayList || nDisplayList == 0) return 0;
            const U16* icons = (const U16*)pDisplayList;
            U16 n = wrap(oldValue, nDisplayList, fwd);
            // Icon 30 marks man overboard: it is never chosen for a waypoint.
            if (icons[n] == 30) n = wrap(n, nDisplayList, fwd);
            return n;
        }
        // The entries are not read here; the count alone sets the range.
        case EDIT_TYPE_STRING_LIST:
        case EDIT_TYPE_ICON_VAR:
            return wrap(oldValue, nDisplayList, fwd);
        case EDIT_TYPE_YESNO:
            return oldValue == 0 ? 1 : 0;
        case EDIT_TYPE_ICON:
            return wrap(oldValue, 72, fwd);
        case EDIT_TYPE_COLOR:
            // The mask wraps both ends of 0 to 15: 15 + 1 = 16 gives 0, and 0 - 1 = -1 gives 15.
            // The track style below wraps in the same way within 0 to 3.
            return (U16)((fwd ? oldValue + 1 : oldValue - 1) & 15);
        case EDIT_TYPE_TRACKSTYLE:
            return (U16)((fwd ? oldValue + 1 : oldValue - 1) & 3);
        default:
            return 255;
    }
}

// The selected field is looked up afresh for each key, since it is kept in the fields. The result
// is TRUE in every case, also for an unknown key, which gives the bad click.
BOOLEAN T_NAV_GROUP_bEditWindowHandleKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg) {
    auto* w = (POPUP_EDIT_WINDOW*)pWindow;
    if (!w || !pMsg || !w->pEditFields) return TRUE;
    const int sel = selectedIndex(w);
    EDIT_FIELD* f = sel >= 0 ? fieldAt(w, sel) : nullptr;
    switch (pMsg->key) {
        case KEYBIT_EXIT:
            exitKey(w, f);
            break;
        case KEYBIT_INFO:
            // Closes the character editor alone; without an open editor the key does nothing and
            // makes no sound.
            if (s_Edit.bEditMenuChange) closeEditor(w, f);
            break;
        case KEYBIT_MARK:
            // Acts as the save row for a window whose opener set bMarkFlag. The flag drops once
            // the window has closed, so after a refused update the key can be pressed again.
            if (s_Edit.bMarkFlag && actionRow(w)) s_Edit.bMarkFlag = FALSE;
            break;
        case KEYBIT_CURSOR:
            switch (pMsg->cursor) {
                case CURSOR_NORTH:
                    upKey(w, sel);
                    break;
                case CURSOR_SOUTH:
                    downKey(w, sel);
                    break;
                case CURSOR_EAST:
                    rightKey(w, f);
                    break;
                case CURSOR_WEST:
                    leftKey(w, f);
                    break;
                default:
                    break;
            }
            break;
        default:
            T_NAV_GROUP_vBad();
            break;
    }
    return TRUE;
}

BOOLEAN T_NAV_GROUP_bEditWaypointSettingsWindowHandleKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg) {
    return T_NAV_GROUP_bEditWindowHandleKeys(pWindow, pMsg);
}

// The same steps as actionRow, but the callbacks run without locking here: the caller holds the
// mutex, as confirmYes does. A refused update leaves the window open and still marked as changed.
void T_NAV_GROUP_vEditWindowSaveAndExit(void) {
    POPUP_EDIT_WINDOW* w = currentEditWindow();
    if (!w) return;
    if (w->pUpdateDataFunc && !w->pUpdateDataFunc(w)) {
        T_NAV_GROUP_vBad();
        return;
    }
    if (w->pSaveFunc) w->pSaveFunc(w->pData, w->u32Index);
    // Has to follow the save: a create flag still set at this point means that no new item was
    // stored.
    restoreCounters();
    if (w->parent.pDestoryFunc) w->parent.pDestoryFunc();
    w->parent.bActive = FALSE;
    T_NAV_GROUP_vGood();
}

// Finds the window again through the shared popup pointer, because the answer to the confirmation
// carries no argument. With no edit window current it does nothing.
void T_NAV_GROUP_vEditWindowCancelAndExit(void) {
    POPUP_EDIT_WINDOW* w = currentEditWindow();
    if (!w) return;
    if (w->pCancelFunc) w->pCancelFunc(w->u32Index);
    if (w->parent.pDestoryFunc) w->parent.pDestoryFunc();
    w->parent.bActive = FALSE;
    restoreCounters();
    T_NAV_GROUP_vGood();
}

// A field hook: looks for the first string list directly followed by an icon field and gives that
// field the icons of the chosen category. The two rows must therefore stay next to each other in a
// form.
void T_NAV_GROUP_vEditIconCategoryChange(POPUP_EDIT_WINDOW* pWindow) {
    if (!pWindow || !pWindow->pEditFields) return;
    const int n = fieldCount(pWindow);
    for (int i = 0; i + 1 < n; i++) {
        EDIT_FIELD* cat = fieldAt(pWindow, i);
        EDIT_FIELD* icon = fieldAt(pWindow, i + 1);
        if (cat->type != EDIT_TYPE_STRING_LIST || icon->type != EDIT_TYPE_ICON_ARRAY) continue;
        const U8 c = cat->value_string ? *(const U8*)cat->value_string : 0xFF;
        // An unknown category keeps the present icon list and selection.
        if (c >= ICONCATEGORY_COUNT) return;
        const ICON_LIST l = T_NAV_GROUP_sIconList((ICONCATEGORY_MENU)c);
        icon->pDisplayList = l.pIcons;
        icon->nDisplayList = (U16)l.u32Count;
        // The old index belonged to the previous list and could lie beyond the end of the new one.
        if (icon->value_string) *(U8*)icon->value_string = 0;
        return;
    }
}

void T_NAV_GROUP_vEditTrackStyleChange(POPUP_EDIT_WINDOW* pWindow) {
    if (!pWindow || fieldCount(pWindow) < 4) return;
    const U8 style = pWindow->pEditFields[2].value_string ? *(const U8*)pWindow->pEditFields[2].value_string : 0;
    // Active for styles 1 to 3. Within the stepped range 0 to 3 this agrees with trackStyleRule.
    pWindow->pEditFields[3].bInactive = !(style >= 1 && style <= 3);
}

void T_NAV_GROUP_vOpenEditWindow(POPUP_EDIT_WINDOW* w, const char* const* pTitle, S32 nWidth, S32 nHeight) {
    const S32 o = (S32)T_INFO_u32XOrigin();
    w->parent.strTitle = pTitle;
    w->parent.nWidth = nWidth;
    w->parent.nHeight = nHeight;
    // Centred in the part of the 800 x 480 screen right of the origin o. With o = 200 and a 400 x
    // 300 window: x = 200 + (800 - 400 - 200) / 2 = 300, y = (480 - 300) / 2 = 90.
    w->parent.ptAnchor = POINT{o + (800 - nWidth - o) / 2, (480 - nHeight) / 2};
    w->parent.pDrawFunc = T_NAV_GROUP_vEditWindowDraw;
    // A handler already set is kept, so a form that wants its own sets it before this call.
    if (!w->parent.pKeyHandleFunc) w->parent.pKeyHandleFunc = T_NAV_GROUP_bEditWindowHandleKeys;
    w->parent.bActive = TRUE;
    w->bDirty = FALSE;
    const int n = fieldCount(w);
    // The first row is selected without asking selectable, so the order of a form's fields decides
    // where the user starts.
    for (int i = 0; i < n; i++) w->pEditFields[i].highlight = (S16)(i == 0 ? 0 : -1);
    // A window starts without an editor and without a create in progress; the opener sets its own.
    s_Edit.bEditMenuChange = FALSE;
    s_Edit.bMarkFlag = FALSE;
    s_Edit.bNewGroupCreated = s_Edit.bNewWaypointCreated = s_Edit.bNewRouteCreated = FALSE;
    // Comes last, so that drawing and keys find the window through this pointer with its frame and
    // selection already set.
    NAV_GROUP_S().pPopupWindow = &w->parent;
}

// The note is drawn before the popup, so the popup covers it where they overlap. The mutex is held
// throughout, which keeps the destroy callbacks, run under the same mutex, from interfering with a
// draw.
void T_NAV_GROUP_vWaypointSettingsRender(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
    if (!pBitmap) return;
    L_MUTEX_LockWait(RES_NAV_DATA);
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    POPUP_WINDOW* note = s.pPopupAlarmWindow ? &s.pPopupAlarmWindow->parent : nullptr;
    if (note && note->bActive && note->pDrawFunc) note->pDrawFunc(note, pBitmap);
    POPUP_WINDOW* pop = s.pPopupWindow;
    if (pop && pop->bActive && pop->pDrawFunc) pop->pDrawFunc(pop, pBitmap);
    L_MUTEX_Unlock(RES_NAV_DATA);
}

// ---- Helpers of the forms ------------------------------------------------------------------------

void T_NAV_GROUP_vTrimName(char* pName, U32 u32Size, bool bWide) {
    if (!pName || u32Size == 0) return;
    if (!bWide) {
        // The count is bounded by the buffer, so a name that fills it without an end mark is
        // handled too. Stopping at one character turns a name of three blanks into a single blank,
        // which T_NAV_GROUP_bIsOneBlank recognises.
        U32 n = (U32)strnlen(pName, u32Size);
        while (n >= 2 && pName[n - 1] == ' ') pName[--n] = 0;
        return;
    }
    U32 n = 0;
    while (2 * n + 1 < u32Size && (pName[2 * n] || pName[2 * n + 1])) n++;
    // A wide blank is the byte pair 00 20. Both bytes are cleared for each one removed, so the
    // text still ends in a full two-byte zero.
    while (n >= 2 && pName[2 * (n - 1)] == 0 && pName[2 * (n - 1) + 1] == ' ') {
        n--;
        pName[2 * n] = pName[2 * n + 1] = 0;
    }
}

bool T_NAV_GROUP_bIsOneBlank(const char* pName, bool bWide) {
    if (!bWide) return pName[0] == ' ' && pName[1] == 0;
    // Compares the bytes 00 20 00 00, so a wide buffer must hold at least four bytes.
    return pName[0] == 0 && pName[1] == ' ' && pName[2] == 0 && pName[3] == 0;
}

void T_NAV_GROUP_vCreatedLine(U32 u32DateTime, char* pcOut, U32 u32Size) {
    // Both start empty, so a part the formatter leaves alone prints as nothing. Note that it takes
    // the time before the date, while the line shows the date first.
    char date[T_INFO_VALUE_SIZE] = "", time[T_INFO_VALUE_SIZE] = "";
    T_INFO_vFormatTime(u32DateTime, FALSE, FALSE, time, date, nullptr);
    snprintf(pcOut, u32Size, "%s: %s %s", T_NAV_GROUP_pcText(WPM_Created), date, time);
}

// Icon fields work with list positions, so a stored icon number has to be turned into one first.
// The 0 for an unlisted icon is also the position of the first icon, so callers cannot tell the
// two apart.
U8 T_NAV_GROUP_u8IconIndex(U8 u8Icon) {
    const ICON_LIST l = T_NAV_GROUP_sIconList(ICONCATEGORY_DEFAULT);
    for (U32 i = 0; i < l.u32Count; i++)
        if (l.pIcons[i] == u8Icon) return (U8)i;
    return 0;
}

// The shown id may belong to a group or a route: a group needs both its header and a valid
// directory, otherwise the id is tried as a route. If neither fits, nothing changes.
void T_NAV_GROUP_vReenterShown(U16 u16Highlight) {
    const U16 shown = NAV_GROUP_S().u16CurrentGroupID;
    if (T_NAV_GROUP_pGroupHeader(shown) && T_NAV_GROUP_bDirectoryValid(shown))
        T_NAV_GROUP_bEnterGroup(shown, u16Highlight);
    else if (T_NAV_GROUP_pRoute(shown))
        T_NAV_GROUP_bEnterRoute(shown, u16Highlight);
}

#include "menu/u_menu.h"

#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_line.h"
#include "graphics/g_truetype.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/model.h"
#include "runtime/u_mail.h"

namespace {

bool menuMailbox(MBOX* pMbox) {
    *pMbox = U_MAIL_mbxTaskMailbox(FCC("TMNU"));
    return *pMbox != 0;
}

template <typename T>
T* newMail(CMD_ID cmd) {
    return U_MAIL_pNew<T>(cmd);
}

template <typename T>
void post(MBOX mbox, T* m) {
    U_MAIL_bPost(mbox, m, MSG_PRIORITY_NORMAL);
}

MSG_ADD_MENU_ITEM* newItem(MENU_TEXT pMenuName, MENU_PRIORITY menuPriority, MENU_USER_LEVEL userLevel,
                           MENU_CONTROL control, LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    auto* m = newMail<MSG_ADD_MENU_ITEM>(CMD_ID_REGISTER_MENU_ITEM);
    m->view = view;
    m->splitType = splitType;
    m->descriptor.pMenuName = pMenuName;
    m->descriptor.menuPriority = menuPriority;
    m->descriptor.menuUserLevel = userLevel;
    m->descriptor.control = control;
    return m;
}

void fillSelector(M_SELECTION_BOX_PARAMETERS* p, FOURCHARID FourCharId, U32 numSelctions,
                  const MENU_TEXT* pSelectionList, const U32* pSelectionValues) {
    p->FourCharId = FourCharId;
    p->numberSelections = numSelctions;
    p->pSelectionList = pSelectionList;
    p->pSelectionValueArray = pSelectionValues;
}

constexpr U32 kTextSize = 17;
constexpr U32 kRegular = 1, kBold = 0;
constexpr U32 kArrowSize = 11;

COLOR colour(U32 entry) {
    return gCOLOR_pcolColorTable[entry];
}

// A filled arrow kArrowSize high pointing left or right, its base at x.
void arrow(BITMAP* pBitmap, PIXEL x, PIXEL y, bool bRight, COLOR c) {
    const PIXEL half = (PIXEL)kArrowSize / 2;
    for (PIXEL i = 0; i <= half; i++) {
        const PIXEL col = bRight ? x + i : x - i;
        POINT a = {col, y + i}, b = {col, y + (PIXEL)kArrowSize - 1 - i};
        G_LINE_vDraw(pBitmap, c, &a, &b);
    }
}

}  // namespace

BOOLEAN U_MENU_bRegisterMainSelectorMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                         FOURCHARID FourCharId, U32 numSelctions,
                                         const MENU_TEXT* pSelectionList, const U32* pSelectionValues,
                                         MENU_USER_LEVEL userLevel) {
    MBOX mbox;
    if (!menuMailbox(&mbox)) return FALSE;
    MSG_ADD_MENU_ITEM* m =
        newItem(pMenuName, menuPriority, userLevel, M_SELECTION_BOX, USED_BY_ALL, SPLIT_FULL_WINDOW);
    m->pTabName = pTabName;
    fillSelector(&m->descriptor.parameters.selector, FourCharId, numSelctions, pSelectionList,
                 pSelectionValues);
    post(mbox, m);
    return TRUE;
}

BOOLEAN U_MENU_bRegisterMainActionMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                       MENU_ACTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel) {
    MBOX mbox;
    if (!menuMailbox(&mbox)) return FALSE;
    MSG_ADD_MENU_ITEM* m =
        newItem(pMenuName, menuPriority, userLevel, M_ACTION, USED_BY_ALL, SPLIT_FULL_WINDOW);
    m->pTabName = pTabName;
    m->descriptor.parameters.action.pt2Function = p2Function;
    m->descriptor.parameters.action.confirm = bConfirm;
    post(mbox, m);
    return TRUE;
}

BOOLEAN U_MENU_bUnregisterMainMenuItem(MENU_TEXT pMenuName, MENU_TEXT pTabName) {
    MBOX mbox;
    if (!menuMailbox(&mbox)) return FALSE;
    auto* m = newMail<MSG_REMOVE_MENU>(CMD_ID_UNREGISTER_MENU_ITEM);
    m->pMenuName = pMenuName;
    m->pTabName = pTabName;
    m->view = USED_BY_ALL;
    m->splitType = SPLIT_FULL_WINDOW;
    post(mbox, m);
    return TRUE;
}

BOOLEAN U_MENU_bRegisterEskerritMenu(LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    MBOX mbox;
    if (!menuMailbox(&mbox)) return FALSE;
    auto* m = newMail<MSG_ADD_HOT_MENU>(CMD_ID_REGISTER_HOT_MENU);
    m->view = view;
    m->type = splitType;
    post(mbox, m);
    return TRUE;
}

BOOLEAN U_MENU_bRegisterHotSelectorMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                        MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                        const MENU_TEXT* pSelectionList, const U32* pSelectionValues,
                                        MENU_USER_LEVEL userLevel, LAYER_ID view,
                                        SPLIT_WINDOW_TYPE splitType) {
    MBOX mbox;
    if (!menuMailbox(&mbox)) return FALSE;
    MSG_ADD_MENU_ITEM* m = newItem(pMenuName, menuPriority, userLevel, M_SELECTION_BOX, view, splitType);
    m->pMenuIcon = pMenuIcon;
    fillSelector(&m->descriptor.parameters.selector, FourCharId, numSelctions, pSelectionList,
                 pSelectionValues);
    post(mbox, m);
    return TRUE;
}

BOOLEAN U_MENU_bRegisterHotSliderMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                      FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                      MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                      MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                      SPLIT_WINDOW_TYPE splitType) {
    MBOX mbox;
    if (!menuMailbox(&mbox)) return FALSE;
    MSG_ADD_MENU_ITEM* m = newItem(pMenuName, menuPriority, userLevel, M_SLIDER, view, splitType);
    m->pMenuIcon = pMenuIcon;
    M_SLIDER_PARAMETERS& s = m->descriptor.parameters.slider;
    s.FourCharId = FourCharId;
    s.pLimits = pLimits;
    s.pCtrlTextLeft = pControlTextLeft;
    s.pCtrlTextRight = pControlTextRight;
    s.valueStrSuffix = pValueSuffix;
    post(mbox, m);
    return TRUE;
}

BOOLEAN U_MENU_bUnregisterHotMenuItem(MENU_TEXT pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    MBOX mbox;
    if (!menuMailbox(&mbox)) return FALSE;
    auto* m = newMail<MSG_REMOVE_MENU>(CMD_ID_UNREGISTER_MENU_ITEM);
    m->pMenuName = pMenuName;
    m->view = view;
    m->splitType = splitType;
    post(mbox, m);
    return TRUE;
}

void U_MENU_vActivateSpecifiedHotMenu(U32 u32View) {
    MBOX mbox;
    if (!menuMailbox(&mbox)) return;
    auto* m = newMail<MSG_ACTIVATE_HOT_MENU>(CMD_ID_ACTIVATE_HOT_MENU);
    m->u32view = u32View;
    post(mbox, m);
}

// Simple shapes stand for the menu's control pictures until the menu subsystem exists.
void U_MENU_vDrawControlSelectionBox(BITMAP* pBitmap, POINT anchor, U8 u8CurSel,
                                     const M_SELECTION_BOX_PARAMETERS* parameters, U32 u32selectorWidth, U32,
                                     COLOR) {
    if (!parameters || !parameters->pSelectionList || u8CurSel >= parameters->numberSelections) return;
    const char* text = parameters->pSelectionList[u8CurSel][nCurrentLanguage()];
    const U32 width = G_TRUETYPE_u32GetWidth(text, kTextSize, kBold);
    const PIXEL x = u32selectorWidth >= width ? anchor.x + (PIXEL)((u32selectorWidth - width) / 2)
                                              : anchor.x - (PIXEL)((width - u32selectorWidth) / 2);
    const PIXEL y0 = anchor.y - 2;
    POINT at = {x, y0 + 6};
    G_TRUETYPE_vPut(pBitmap, text, &at, colour(35), kTextSize, kBold);
    if (u8CurSel > 0) arrow(pBitmap, x - 4, y0 + 4, false, colour(35));
    if ((U32)u8CurSel + 1 < parameters->numberSelections)
        arrow(pBitmap, x + (PIXEL)width + 4, y0 + 4, true, colour(35));
}

void U_MENU_vDrawControlProgressBar(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                    const M_PROGRESS_BAR_PARAMETERS* parameters, DATA_FORMAT dataFormat,
                                    U32 u32barWidth, U32) {
    if (!parameters || u32barWidth < 8) return;
    POINT left = {anchor.x - 5 - (PIXEL)G_TRUETYPE_u32GetWidth(parameters->minString, kTextSize, kBold),
                  anchor.y + 8};
    G_TRUETYPE_vPut(pBitmap, parameters->minString, &left, colour(35), kTextSize, kRegular);
    POINT right = {anchor.x + (PIXEL)u32barWidth + 5, anchor.y + 8};
    G_TRUETYPE_vPut(pBitmap, parameters->maxString, &right, colour(35), kTextSize, kRegular);
    POINT tray = {anchor.x, anchor.y + 3};
    G_BOX_vDraw(pBitmap, colour(35), &tray, u32barWidth, 16);
    U32 fill = 0;
    if (dataFormat == DF_FLOAT) {
        const float v = dbValue.fVal, lo = parameters->minValue.fVal, hi = parameters->maxValue.fVal;
        if (v >= lo && lo != hi) fill = (U32)((v - lo) / (hi - lo) * (float)(u32barWidth - 6));
    } else {
        const S32 v = dbValue.s32Val, lo = parameters->minValue.s32Val, hi = parameters->maxValue.s32Val;
        if (v >= lo && lo != hi) fill = (U32)(((v - lo) * 126 / (hi - lo)) * (S32)(u32barWidth - 6) / 126);
    }
    if (fill > u32barWidth - 6) fill = u32barWidth - 6;
    if (fill > 0) {
        POINT bar = {anchor.x + 3, anchor.y + 6};
        G_BOX_vDrawFilled(pBitmap, colour(241), &bar, fill, 10);
    }
}

void U_MENU_vDrawControlAction(BITMAP* pBitmap, POINT anchor, U32, U32 u32menuWidth, U32) {
    const PIXEL width = (PIXEL)kArrowSize / 2 + 1;
    arrow(pBitmap, anchor.x + (PIXEL)u32menuWidth - width - 2, anchor.y + 8, true, colour(241));
}

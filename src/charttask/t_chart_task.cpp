// The chart task (see the header).
#include "charttask/t_chart_task.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

#include "chartsource/t_chart_layer.h"
#include "chartsource/t_chart_select.h"
#include "chartsource/u_chart_cache.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart.h"
#include "charttask/t_chart_grid.h"
#include "charttask/t_chart_image.h"
#include "charttask/t_chart_queries.h"
#include "charttask/t_chart_render.h"
#include "charttask/t_chart_services.h"
#include "charttask/t_chart_slots.h"
#include "graphics/g_color.h"
#include "menu/t_menu.h"
#include "menu/t_messagebox.h"
#include "menu/u_menu.h"
#include "nav/t_nav_chartmenus.h"
#include "navstore/t_nav_twr.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/u_convert.h"
#include "storage/t_mmc.h"
#include "storage/u_emmc.h"
#include "texts/u_text_chart.h"
#include "texts/u_text_nav.h"

namespace {

// Milliseconds between redraw ticks, which start with CMD_ID_RUN_SYSTEM, and between auto zoom
// ticks, which run while "SAZM" is on.
constexpr U32 kRenderTickMs = 400, kAutoZoomTickMs = 1000;
constexpr S32 kManualZoomTicks = 19;  // auto zoom resumes on the tick after these
// One-second pauses, so a card removal holds up the chart task for at most about ten seconds while
// "IBMU" is still nonzero.
constexpr U32 kCardRemovalPauses = 10;

// Flags and copied settings that pass between the mail handling, the rendering and the exported
// functions below. Each is atomic by itself, but nothing keeps several of them consistent with
// each other.
std::atomic<bool> s_bUpdatingBaseMap{false}, s_bChartsAvailable{false}, s_bInvalidateChartImages{false};
std::atomic<bool> s_bAbortDetailedRender{false}, s_bDetailedRenderingInProgress{false};
std::atomic<bool> s_bInvalidateSavedMain{false}, s_bInvalidateSavedLeft{false};
std::atomic<bool> s_bUpdateAutoZoomScale{false}, s_bChartDeclutterEnable{false}, s_bHasChartInPopupWindow{false};
std::atomic<bool> s_bBasemapUpdatePopuped{false}, s_bLinevex{false};
std::atomic<bool> s_bLargeText{false}, s_bLargeSymbol{false}, s_LurecastOverlayOnOff{true};
std::atomic<bool> s_bGrabInstaneousHeading{false};
std::atomic<float> s_fGrabInstaneousHeading{0};
// The slot whose card last had a base map update offered, or -1 when no offer stands. vIbmu
// updates only from this slot.
std::atomic<S32> s_s32BaseMapSlot{-1};
std::atomic<U32> s_eOverlayStyle{0}, s_eDataBoxOption{0}, s_u32Flushes{0};
TIMER_INFO* s_clkRedraw = nullptr;
TIMER_INFO* s_autozoomblk = nullptr;
// Created by the first declutter, in whichever task pressed the key; two tasks may press it.
std::atomic<TIMER_INFO*> s_clkChartDeclutter{nullptr};
// Covers the declutter flag together with the creation, start and stop of its timer, so that two
// tasks pressing the key at once cannot both allocate a timer.
std::mutex s_DeclutterMutex;
constexpr U32 kDeclutterMs = 10000;

const COLOR kNavBlack[16] = {0x0000, 0x4C95, 0xFFFF, 0xDED5, 0x0000, 0xFFFF, 0xDED5, 0xFFFF,
                             0xFFFF, 0x9495, 0x26C0, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000};
const COLOR kNavWhite[16] = {0xFFFF, 0x4C95, 0x0000, 0x4A4A, 0xFFFF, 0x0000, 0x4A4A, 0x0000,
                             0x0000, 0x4A4A, 0x26C0, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000};
// Only 33 entries are listed. The language sets the other 15 to zero, and T_CHART_vLoadPalettesOf
// hands over all 48.
const COLOR kCartoBlack[48] = {0xDED5, 0x6800, 0x2240, 0x9360, 0x212A, 0x900A, 0x2495, 0x4A4A, 0x6DB5, 0xB000,
                               0x05A0, 0xDEC0, 0x0015, 0x492A, 0x024A, 0x0000, 0x224A, 0x224A, 0x224A, 0xB480,
                               0x9120, 0xB5A0, 0x4C95, 0x9495, 0xFFFF, 0x0000, 0x9360, 0xDED5, 0x0000, 0xFDC4,
                               0xFDC4, 0x0000, 0xE400};
const COLOR kCartoWhite[48] = {0x0000, 0x9000, 0xB7F5, 0xFFF5, 0x000A, 0x900A, 0x6FFF, 0x9495, 0x4A4A, 0xF800,
                               0x07E0, 0xFFE0, 0x001F, 0xB255, 0xB7FF, 0xFFFF, 0x4C95, 0x4C95, 0x4C95, 0xDC80,
                               0x9120, 0xB5A0, 0x9000, 0x9495, 0x0000, 0xFFFF, 0xFFF5, 0x0000, 0x0000, 0xFDC4,
                               0xFDC4, 0x0000, 0xE400};

// Has changes of the key mailed to the chart task, where vNewData receives them. The key must have
// at least four characters. With updates TRUE a write of the unchanged value is a notice as well,
// which "CREQ", "IBMU" and "SCSL" use.
void vSubscribe(const char* key, BOOLEAN invalidations = FALSE, BOOLEAN updates = FALSE) {
    H_DATABASE_bRegisterForDataWithConditions(MAKE_FOURCHARID(key[0], key[1], key[2], key[3]), M_CHART, TRUE,
                                              invalidations, updates);
}

void vTaskWriteS32(const char (&key)[5], S32 v) {
    H_DATABASE_bUpdateEverythingS32(FCC(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

void vTaskWriteBoolean(const char (&key)[5], BOOLEAN v) {
    H_DATABASE_bUpdateEverythingBoolean(FCC(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

// Drops the chart images at once and counts it for T_CHART_sTaskState. Most notices set
// s_bInvalidateChartImages instead, and vMain then flushes once for the whole batch of mail.
void vFlushImages(void) {
    T_CHART_vInvalidateChartImages();
    s_u32Flushes++;
}

void vInvalidateSavedBitmaps(void) {
    s_bInvalidateSavedMain = true;
    s_bInvalidateSavedLeft = true;
}

// Asks for an abort only when the mail is being handled from within a detailed render. Set at
// another time, the flag would stay up until the next T_CHART_bTakeAbortRequest.
void vAbortIfRendering(BOOLEAN bDetailed) {
    if (bDetailed) s_bAbortDetailedRender = true;
}

// The shared ending for settings that change how the chart looks. The flags are set before the
// view is signalled, so that whoever wakes on the semaphore already finds the saved bitmaps marked
// as stale.
void vCommonTail(BOOLEAN bDetailed) {
    vTaskWriteBoolean("CSMR", FALSE);
    s_bInvalidateChartImages = true;
    vAbortIfRendering(bDetailed);
    vInvalidateSavedBitmaps();
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

U32 u32Language(void) {
    return (U32)nCurrentLanguage();
}

void vStartAutoZoom(void) {
    if (s_autozoomblk) L_TIMER_Start(s_autozoomblk, 0, kAutoZoomTickMs, SEMA_CHART_AUTOZOOM_CHECK);
}

// The base-map update check of a slot; bStart: the form of the system start.
void vBaseMapCheck(S32 slot, bool bStart) {
    // Compares the unit's own base map with the one on the card in this slot and puts up the
    // update dialog when they differ. A card without a valid base map ends the check.
    const char* folder = slot ? "/mnt/mmc1/" : "/mnt/mmc0/";
    U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath("/usr/tessix/Vossart/");
    const U32 P = U_CHART_GENERIC_u32GetVossartDataCurrentPartNumber();
    const U32 V = U_CHART_GENERIC_u32GetVossartDataCurrentVersionNumber();
    const U32 B = U_CHART_GENERIC_u32GetVossartDataCurrentSoftwareNumber();
    if (!U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath(folder)) return;
    const U32 p = U_CHART_GENERIC_u32GetVossartDataBasemapPartNumber(folder);
    const U32 v = U_CHART_GENERIC_u32GetVossartDataBasemapVersionNumber(folder);
    const U32 b = U_CHART_GENERIC_u32GetVossartDataBasemapSoftwareNumber(folder);
    // The part numbers must agree. A unit that reports part number 0 accepts a card carrying
    // U_CHART_GENERIC_BASEMAP_PART instead.
    const bool part = P == p || (P == 0 && p == (U32)U_CHART_GENERIC_BASEMAP_PART);
    // A difference in either number is enough: 5.2 in the unit and 5.3 on the card leads to an
    // offer, 5.2 on both does not. A card with software number 0 is passed over at system start
    // only.
    if (!part || (V == v && B == b) || (bStart && b == 0)) return;
    // Keeps the first card notice after start from repeating the offer that the start check has
    // just made. vCardChange clears the flag when it ends, so a later insertion can offer again.
    if (!bStart && s_bBasemapUpdatePopuped) return;
    log_me("[%d]%s: base map update offered from slot %d: %u.%u to %u.%u", __LINE__, __func__, (int)slot,
           (unsigned)V, (unsigned)B, (unsigned)v, (unsigned)b);
    T_MENU_vRemoveMenus();
    T_MESSAGEBOX_vSetupUpdateBaseMapDialog(B, b, v);
    // Kept for vIbmu, which needs the slot to remount the card once the update is accepted.
    s_s32BaseMapSlot = slot;
    if (bStart) s_bBasemapUpdatePopuped = true;
}

// Handles "CSD0" and "CSD1": value 1 is a card put in, other values count as a card taken out.
// Either way the slots are classified again before the charts are reloaded, since the loading goes
// by the slot types.
void vCardChange(S32 slot, U32 value, BOOLEAN bDetailed) {
    const char* folder = slot ? "/mnt/mmc1/" : "/mnt/mmc0/";
    const BOOLEAN hasBaseMap = U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath(folder);
    if (value == 1) {
        if (hasBaseMap) vBaseMapCheck(slot, false);
    } else if (s_s32BaseMapSlot >= 0) {
        // Waits for "IBMU" to return to 0 before the dialog is taken away. A failed fetch ends the
        // wait as well. The chart task handles no other mail while it sleeps here.
        for (U32 i = 0; i < kCardRemovalPauses; i++) {
            U32 state = 0;
            if (!H_DATABASE_bFetchU32(FCC("IBMU"), &state) || state == 0) break;
            L_CLOCK_Sleep(1000);
        }
        T_MESSAGEBOX_vRemoveBaseMapUpdate();
        s_s32BaseMapSlot = -1;
    }
    T_CHART_vEstablishChartTypesInSlots(FALSE);
    T_CHART_vReloadCharts(u32Language());
    vAbortIfRendering(bDetailed);
    T_NAV_vRegisterChartDetailMenuItem();
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    // Cleared last, because vBaseMapCheck above still has to see the flag set at system start.
    s_bBasemapUpdatePopuped = false;
}

// Applies a lake layer choice: "CLMB" is the base, "CLMO" the overlay and "CLRO" the right
// overlay.
void vLayerSelection(FOURCHARID id, S32 value) {
    vFlushImages();
    const bool chosen = id == FCC("CLMB") ? T_CHART_bSelectBaseLayer(value)
                                          : T_CHART_bSelectOverlayLayer(value, id == FCC("CLRO") ? TRUE : FALSE);
    // A choice that failed matters only if a slot has a type above 0. Then the chosen chart could
    // not be opened or has no cache ID, so the slots are classified afresh, with force, and the
    // charts reloaded.
    if (chosen || (T_CHART_s32SlotType(0) <= 0 && T_CHART_s32SlotType(1) <= 0)) return;
    T_CHART_vEstablishChartTypesInSlots(TRUE);
    T_CHART_vReloadCharts(u32Language());
}

// The chart menu's reset of the base and overlay choices: the reload finds no saved choice and
// takes the first base without overlay.
void vResetBaseOverlay(BOOLEAN bDetailed) {
    for (FOURCHARID id : {FCC("SCB1"), FCC("SCB2"), FCC("SCO1"), FCC("SCO2"), FCC("SO1R"), FCC("SO2R")})
        H_DATABASE_bUpdateValueS32(id, -1, P_NORMAL);
    for (FOURCHARID id : {FCC("SCB3"), FCC("SCO3"), FCC("SO3R")})
        H_DATABASE_bUpdateValueVoidPointer(id, nullptr, P_NORMAL);
    T_CHART_vReloadCharts(u32Language());
    // A detailed render that let this notice in would go on drawing from the charts just closed.
    vAbortIfRendering(bDetailed);
    U_MENU_bUnregisterMainMenuItem(Base_Overlay_Reset, Zvl_Chart_Tab);
}

// The navigation task's chart menu set-up found the custom level; it may have changed since.
void vCustomLayerMenu(void) {
    U32 level = 0;
    if (T_CHART_LAYER_bIsCustomNeeded() && H_DATABASE_bFetchU32(FCC("SCDL"), &level) && level == 4)
        T_CHART_LAYER_vSetupCustomChartLayerMenu(TRUE);
}

void vRequest(U32 request, BOOLEAN bDetailed) {
    // The reset to T_CHART_REQUEST_NONE below comes back as a notice of its own, because "CREQ" is
    // followed with updates. This test ends that second round.
    if (request == T_CHART_REQUEST_NONE) return;
    // Taken: a request written from now on comes as a notice of its own.
    vTaskWriteS32("CREQ", T_CHART_REQUEST_NONE);
    if (request == T_CHART_REQUEST_BASE_OVERLAY_RESET)
        vResetBaseOverlay(bDetailed);
    else if (request == T_CHART_REQUEST_MAP_SOURCE_ITEM)
        T_CHART_vRegisterTressetMenuItem();
    else if (request == T_CHART_REQUEST_CUSTOM_LAYER_MENU)
        vCustomLayerMenu();
    else
        log_me("[%d]%s: no request %u", __LINE__, __func__, (unsigned)request);
}

// Runs the base map update by the values of "IBMU": 2 starts it, 3 is written here when the
// remount call has returned, and 0 clears the flag. The notice for 3 matches no branch and does
// nothing.
void vIbmu(U32 value) {
    if (value == 0) {
        s_bUpdatingBaseMap = false;
    } else if (value == 2) {
        const S32 slot = s_s32BaseMapSlot;
        // No offer was made: there is no card to update from.
        if (slot < 0) {
            log_me("[%d]%s: IBMU 2 without an offered base map, nothing to update", __LINE__, __func__);
            return;
        }
        // While this is set, vMain leaves out the redraw ticks, and T_CHART_sTaskState reports it.
        s_bUpdatingBaseMap = true;
        U_CHART_GENERIC_u32InitUpdateMapdata();
        T_MMC_bRemountForMapUpdate(slot);
        H_DATABASE_bUpdateEverythingU32(FCC("IBMU"), 3, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        s_bUpdatingBaseMap = false;
    }
}

// Acts on one database change. The value arrives as a 32-bit word whatever its type, so each case
// reads it its own way: booleans from the low byte, signed numbers by a cast, floats by copying
// the bits.
void vNewData(const MESSAGE_NEW_DATA* m, BOOLEAN bDetailed) {
    const FOURCHARID id = m->FourCharId;
    const U32 v = m->dbValue.u32Val;
    // The first letter of the key lies in the lowest byte of the id.
    const char c0 = (char)id, c1 = (char)(id >> 8), c2 = (char)(id >> 16), c3 = (char)(id >> 24);
    // Accepts the layer keys "JL00" to "JL31". "JL31" passes because '1' is allowed after '3';
    // "JL32" fails, goes on to the switch and is ignored there, as it does not begin with S.
    if (c0 == 'J' && c1 == 'L' && c2 >= '0' && c2 <= '3' && c3 >= '0' && c3 <= '9' && (c2 < '3' || c3 <= '1')) {
        T_CHART_LAYER_vProcessLayerChange(id, (BOOLEAN)(v & 0xFF));
        T_NAV_vRegisterChartDetailMenuItem();
        return vCommonTail(bDetailed);
    }
    switch (id) {
        case FCC("SLNG"):
            T_NAV_vRegisterChartDetailMenuItem();
            return vCommonTail(bDetailed);
        // The selection is stored before the reload, which has to load by the new source and not
        // by the former one.
        case FCC("SCSL"):
            T_CHART_vSetTresset(v);
            log_me("[%d]%s: SCSL %u", __LINE__, __func__, (unsigned)v);
            T_CHART_vReloadCharts(u32Language());
            T_NAV_vRegisterChartDetailMenuItem();
            return vCommonTail(bDetailed);
        // Level 4 is the custom level, the one for which the menu of single layers is set up.
        case FCC("SCDL"):
            T_CHART_LAYER_vSetupCustomChartLayerMenu(v == 4 ? TRUE : FALSE);
            return vCommonTail(bDetailed);
        // Carried over into "SCOL" as a yes or no. "SCOL" is followed too, so its change arrives
        // as a separate notice.
        case FCC("SCCL"):
            vTaskWriteBoolean("SCOL", v ? TRUE : FALSE);
            return vCommonTail(bDetailed);
        // Applies the present base and overlay again for the main chart and carries the value over
        // into "SCDC", with -1 turned into 0: 4 gives 4, -1 gives 0.
        case FCC("SCOC"): {
            // A copy of a whole choice, so base and overlay belong together.
            const T_CHART_LAYERS l = T_CHART_sLayers();
            log_me("[%d]%s: SCOC %d, U_CHART_GENERIC_pGetLayerID(%d) %s", __LINE__, __func__, (int)(S32)v,
                   (int)l.u32Base, U_CHART_GENERIC_pGetLayerID(l.u32Base) ? U_CHART_GENERIC_pGetLayerID(l.u32Base) : "");
            T_CHART_vSetSatelliteLayer(l.u32Base, l.s32Overlay, FALSE);
            vTaskWriteS32("SCDC", (S32)v == -1 ? 0 : (S32)v);
            return vCommonTail(bDetailed);
        }
        // The same for the right chart, without a second key to write.
        case FCC("SCRC"): {
            const T_CHART_LAYERS l = T_CHART_sLayers();
            log_me("[%d]%s: SCRC %d", __LINE__, __func__, (int)(S32)v);
            T_CHART_vSetSatelliteLayer(l.u32BaseR, l.s32OverlayR, TRUE);
            return vCommonTail(bDetailed);
        }
        case FCC("SCHD"):
        case FCC("SCHR"):
        case FCC("SCHZ"): {
            float f;
            static_assert(sizeof f == sizeof v, "the value word as a float");
            // Takes over the bit pattern and does not convert the number: the word 0x40A00000
            // becomes 5.0, where a cast would give about 1.08 billion.
            memcpy(&f, &v, sizeof f);
            // Each key has a partner that receives its value: "SCHD" writes "SCOD", "SCHR" writes
            // "SCOQ" and "SCHZ" writes "SCOZ".
            const FOURCHARID to = id == FCC("SCHD") ? FCC("SCOD") : id == FCC("SCHR") ? FCC("SCOQ") : FCC("SCOZ");
            H_DATABASE_bUpdateEverythingFloat(to, f, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
            return vCommonTail(bDetailed);
        }
        case FCC("SCMB"): case FCC("SUDP"): case FCC("SCLG"): case FCC("SCOE"): case FCC("SCSD"):
        case FCC("SCSN"): case FCC("SCSS"): case FCC("SCBC"): case FCC("SCCP"): case FCC("SCDC"):
        case FCC("SCOL"): case FCC("SCRL"): case FCC("SCOD"): case FCC("SCRD"): case FCC("SCOQ"):
        case FCC("SCRQ"): case FCC("CSMR"): case FCC("IPCG"): case FCC("SCLO"): case FCC("SCOZ"):
        case FCC("SCRZ"):
            return vCommonTail(bDetailed);
        // Like the common ending, but "CSMR" is left as it is.
        case FCC("SPCO"):
        case FCC("SPOT"):
            s_bInvalidateChartImages = true;
            if (id == FCC("SPCO")) s_eOverlayStyle = v;
            vAbortIfRendering(bDetailed);
            vInvalidateSavedBitmaps();
            L_SEMA_Signal(SEMA_VIEW_UPDATE);
            return;
        // A new scale makes the saved bitmaps stale, while the chart images are kept. "SNCL" thins
        // out the waypoints of the left table and "SNCS" those of the right; "INCN", the popup's
        // scale, leaves both tables alone.
        case FCC("SNCS"):
        case FCC("SNCL"):
        case FCC("INCN"):
            vAbortIfRendering(bDetailed);
            if (id != FCC("INCN"))
                T_NAV_TWR_vDeclutterWaypointsScan(id == FCC("SNCL") ? DCLTR_TABLE_LEFT : DCLTR_TABLE_RIGHT);
            vInvalidateSavedBitmaps();
            L_SEMA_Signal(SEMA_VIEW_UPDATE);
            return;
        case FCC("SUDS"):
            vInvalidateSavedBitmaps();
            L_SEMA_Signal(SEMA_VIEW_UPDATE);
            return;
        // The colours are loaded before the view is signalled, so that the next drawing already
        // uses them.
        case FCC("SPAL"):
            s_bInvalidateChartImages = true;
            vInvalidateSavedBitmaps();
            vAbortIfRendering(bDetailed);
            T_CHART_vLoadPalettes();
            L_SEMA_Signal(SEMA_VIEW_UPDATE);
            return;
        // Sets the flag without waking the view. The images are dropped when vMain finishes its
        // current pass, and later drawing picks up the new size.
        case FCC("SCTS"):
            s_bLargeText = (v & 0xFF) != 0;
            s_bInvalidateChartImages = true;
            return;
        case FCC("SCYS"):
            s_bLargeSymbol = (v & 0xFF) != 0;
            s_bInvalidateChartImages = true;
            return;
        case FCC("SNSC"):
            s_bInvalidateChartImages = true;
            return;
        case FCC("CS07"):
            s_LurecastOverlayOnOff = (v & 0xFF) != 0;
            log_me("[%d]%s: received CS07, value %d\n", __LINE__, __func__, (int)(v & 0xFF));
            s_bInvalidateChartImages = true;
            return;
        // Switching on asks for a new scale at once and does not wait for the first tick. On or
        // off, the manual zoom marks and tick counts of both windows start from zero, so an
        // earlier manual zoom no longer holds auto zoom back.
        case FCC("SAZM"):
            if (v) {
                s_bUpdateAutoZoomScale = true;
                vStartAutoZoom();
            } else if (s_autozoomblk) {
                L_TIMER_Stop(s_autozoomblk);
            }
            vTaskWriteS32("KZMC", 0);
            vTaskWriteS32("KZLC", 0);
            H_DATABASE_bUpdateEverythingFloat(FCC("KSMC"), 0.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
            H_DATABASE_bUpdateEverythingFloat(FCC("KSLC"), 0.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
            vTaskWriteS32("KTMC", 0);
            vTaskWriteS32("KTLC", 0);
            return;
        case FCC("SDBO"):
            s_eDataBoxOption = v;
            return;
        // A nonzero value switches "IARO" off, but writes it only if it is on.
        case FCC("KZHD"): {
            BOOLEAN aro = FALSE;
            if ((v & 0xFF) != 0 && H_DATABASE_bFetchBoolean(FCC("IARO"), &aro) && aro)
                H_DATABASE_bUpdateValueBoolean(FCC("IARO"), FALSE, P_NORMAL);
            return;
        }
        case FCC("SCOR"):
            // Value 2 freezes the heading of this moment. It is taken once and kept until "SCOR"
            // gets another value; without a valid "IHDG" nothing is frozen.
            if (v == 2) {
                float heading = 0;
                BOOLEAN valid = FALSE;
                if (!s_bGrabInstaneousHeading && H_DATABASE_bFetchFloat(FCC("IHDG"), &heading, &valid) && valid) {
                    float corrected = 0;
                    // Prefers the corrected heading "IHDC" and falls back on "IHDG". The heading
                    // is stored before the flag is raised, so a task that sees the flag also finds
                    // a heading.
                    s_fGrabInstaneousHeading =
                        H_DATABASE_bFetchFloat(FCC("IHDC"), &corrected) ? corrected : heading;
                    s_bGrabInstaneousHeading = true;
                }
            } else {
                s_bGrabInstaneousHeading = false;
            }
            return;
        case FCC("CALT"):
        case FCC("CART"): {
            // Turns a transparency in percent into an opacity: 0 gives 255, 50 gives 12750 / 100 =
            // 127, and 100 gives 0. The value must not exceed 100, because the subtraction is
            // unsigned.
            const U8 alpha = (U8)((25500u - 255u * v) / 100u);
            log_me("[%d]%s: Quarvis Transparency %s is %d\n", __LINE__, __func__, id == FCC("CALT") ? "CALT" : "CART",
                   (int)alpha);
            T_CHART_vSetLiveMapAlpha(alpha, id == FCC("CART") ? TRUE : FALSE);
            return;
        }
        case FCC("IBMU"):
            return vIbmu(v);
        case FCC("CREQ"):
            return vRequest(v, bDetailed);
        // The new slot type is stored before the reload that depends on it.
        case FCC("CSL0"):
        case FCC("CSL1"):
            T_CHART_vSetSlotType(id == FCC("CSL1") ? 1 : 0, (S32)v);
            log_me("[%d]%s: CSL0 %d, CSL1 %d", __LINE__, __func__, (int)T_CHART_s32SlotType(0),
                   (int)T_CHART_s32SlotType(1));
            T_CHART_vReloadCharts(u32Language());
            return;
        case FCC("CSD0"):
        case FCC("CSD1"):
            return vCardChange(id == FCC("CSD1") ? 1 : 0, v, bDetailed);
        case FCC("CLMB"):
        case FCC("CLMO"):
        case FCC("CLRO"):
            return vLayerSelection(id, (S32)v);
        // Followed keys without a case of their own, such as "SM10", "SX10" and "SDH0", end up
        // here.
        default:
            // The chart-object display keys only flush.
            if (c0 == 'S') s_bInvalidateChartImages = true;
            return;
    }
}

// Brings the charts up once the system runs. The chart library is initialised before the slots are
// classified, the base map offers follow the loading, and the redraw timer starts last, so no
// redraw tick comes before the first load.
void vRunSystem(void) {
    for (const char* key : {"CSD0", "CSD1", "SPOT", "SPCO"}) vSubscribe(key);
    U32 style = 0;
    // The key was only just followed, so its present value is fetched here and not awaited as a
    // notice.
    H_DATABASE_bFetchU32(FCC("SPCO"), &style);
    s_eOverlayStyle = style;
    U_CHART_GENERIC_u32InitVossartLibrary(0);
    T_CHART_vEstablishChartTypesInSlots(FALSE);
    T_CHART_vReloadCharts(u32Language());
    vBaseMapCheck(0, true);
    vBaseMapCheck(1, true);
    s_clkRedraw = L_TIMER_Allocate();
    if (!s_clkRedraw) ERROR_FATAL("No Timers");
    L_TIMER_Start(s_clkRedraw, 0, kRenderTickMs, SEMA_CHART_REDRAW);
}

// Lets auto zoom take over again after a manual zoom, separately for the main window ("KZMC",
// "KTMC") and the left one ("KZLC", "KTLC"). The first key marks a manual zoom with 1, the second
// counts the ticks since then.
void vAutoZoomTick(void) {
    struct Window {
        // References to arrays, because vTaskWriteS32 accepts only keys of exactly four characters
        // plus the terminator.
        const char (&zoomed)[5];
        const char (&ticks)[5];
    };
    const Window windows[] = {{"KZMC", "KTMC"}, {"KZLC", "KTLC"}};
    for (const Window& w : windows) {
        S32 zoomed = 0, ticks = 0;
        H_DATABASE_bFetchS32(FCC(w.zoomed), &zoomed);
        H_DATABASE_bFetchS32(FCC(w.ticks), &ticks);
        if (zoomed != 1) continue;
        // A count of 18 becomes 19 and is stored; on the next tick 19 becomes 20, which exceeds
        // 19, so auto zoom resumes. With a tick each second that is about 20 seconds.
        if (++ticks > kManualZoomTicks) {
            s_bUpdateAutoZoomScale = true;
            vTaskWriteS32(w.zoomed, 0);
            vTaskWriteS32(w.ticks, 0);
        } else {
            vTaskWriteS32(w.ticks, ticks);
        }
    }
}

// Gives background rendering its turn. A chart in the popup window comes first and shuts out the
// main and left charts for this tick, unless its scale "INCN" cannot be fetched. A window without
// a stored scale is skipped.
void vRenderTick(void) {
    if (T_CHART_bCrossSpeedRange()) s_bUpdateAutoZoomScale = true;
    S32 scale = 0;
    if (s_bHasChartInPopupWindow && H_DATABASE_bFetchS32(FCC("INCN"), &scale)) {
        T_CHART_bBackgroundRender((U32)scale, CHART_TYPE_POPUP, TRUE);
        return;
    }
    if (H_DATABASE_bFetchS32(FCC("SNCS"), &scale))
        T_CHART_bBackgroundRender((U32)scale, CHART_TYPE_MAIN, TRUE);
    if (H_DATABASE_bFetchS32(FCC("SNCL"), &scale))
        T_CHART_bBackgroundRender((U32)scale, CHART_TYPE_LEFT, TRUE);
}

void vDeclutterTimeout(void) {
    // A timeout signalled just before a zoom ended the declutter finds the flag down and must
    // change nothing.
    if (!s_clkChartDeclutter || !s_bChartDeclutterEnable) return;
    U32 mask = 0, detail = 0;
    H_DATABASE_bFetchU32(FCC("SLAY"), &mask);
    // At the custom level, layer "JL00" is set again from bit 0 of "SLAY": a mask of 5 switches it
    // on, a mask of 4 off.
    if (H_DATABASE_bFetchU32(FCC("SCDL"), &detail) && detail == 4)
        T_CHART_LAYER_vProcessLayerChange(FCC("JL00"), (mask & 1) ? TRUE : FALSE);
    vFlushImages();
    s_bChartDeclutterEnable = false;
}

}  // namespace

void T_CHART_vLoadPalettes(void) {
    U32 palette = 0;
    // Without a stored palette the colour table stays as it is.
    if (H_DATABASE_bFetchU32(FCC("SPAL"), &palette)) T_CHART_vLoadPalettesOf(palette);
}

// Palette 3 selects the dark tables and every other number the light ones. They fill entries 96 to
// 111 and 148 to 195 of the colour table.
void T_CHART_vLoadPalettesOf(U32 u32Palette) {
    const bool black = u32Palette == 3;
    COLOR_vSetColorTableSection(96, 16, black ? kNavBlack : kNavWhite);
    COLOR_vSetColorTableSection(148, 48, black ? kCartoBlack : kCartoWhite);
}

// Writes the default chart settings, at start through vMain and on CMD_ID_RESET_POS with
// bForceFactoryDefaults. The two differ in the priority of the writes, 15 or P_NORMAL; "CLMR" and
// "SCDT" are written with P_NORMAL in both cases.
void T_CHART_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults) {
    const U32 p = bForceFactoryDefaults ? (U32)P_NORMAL : 15u;
    const bool domestic = MODEL_bDomesticModel();
    // Takes the feet figure on a domestic model and the metre figure on others, then converts it
    // to the internal unit. The pairs are round numbers for each unit and not conversions: 15 ft
    // stands beside 5 m, which is about 16.4 ft.
    auto depth = [domestic](double ft, double m) {
        return (float)dConvertToInternal(domestic ? ft : m, D_DEPTH, domestic ? U_FEET : U_METRES);
    };
    auto u32 = [p](const char* k, U32 v, DATA_TYPE t = D_UNKNOWN) {
        H_DATABASE_bUpdateEverythingU32(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), v, p, t, nullptr, DB_NO_TIMEOUT);
    };
    auto s32 = [p](const char* k, S32 v) {
        H_DATABASE_bUpdateEverythingS32(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), v, p, D_SIGNED32, nullptr,
                                        DB_NO_TIMEOUT);
    };
    auto flt = [p](const char* k, float v) {
        H_DATABASE_bUpdateEverythingFloat(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), v, p, D_DEPTH, nullptr,
                                          DB_NO_TIMEOUT);
    };
    auto boolean = [](const char* k, BOOLEAN v, U32 prio, DATA_TYPE t = D_UNKNOWN) {
        H_DATABASE_bUpdateEverythingBoolean(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), v, prio, t, nullptr,
                                            DB_NO_TIMEOUT);
    };
    u32("SCMB", 1);
    boolean("SCOE", FALSE, p);
    boolean("SCLG", FALSE, p);
    boolean("SCSS", TRUE, p);
    u32("SCDL", 3);
    flt("SCSD", depth(15, 5));
    u32("SCOT", 0);
    u32("SCON", 0);
    u32("SCSN", 1);
    flt("SM10", depth(20, 6));
    flt("SX10", depth(30, 9));
    flt("SCRD", depth(20, 6));
    flt("SCRQ", depth(30, 9));
    boolean("SCHD", TRUE, p, D_DEPTH);
    flt("SCHZ", depth(10, 3));
    flt("SCOZ", depth(10, 3));
    boolean("SCRZ", TRUE, p, D_DEPTH);
    flt("SCLO", 0.0f);
    u32("SCCL", 1);
    u32("SCOL", 1);
    u32("SCRL", 1);
    u32("SCDC", 4);
    s32("SCOC", 4);
    s32("SCRC", 4);
    u32("IPCG", 0);
    u32("CART", 0);
    // The base and overlay written below are the ones now in use, so the defaults do not move the
    // user to another lake layer.
    const T_CHART_LAYERS l = T_CHART_sLayers();
    u32("CLMB", l.u32Base);
    s32("CLMO", l.s32Overlay);
    u32("CALT", 0);
    T_CHART_LAYER_vSetupDatabaseItems(bForceFactoryDefaults);
    u32("SCSL", 0);
    boolean("CLMR", FALSE, P_NORMAL);
    boolean("SCDT", TRUE, P_NORMAL);
    boolean("SCTS", FALSE, p);
    boolean("SCYS", FALSE, p);
    u32("SCSY", 0);
}

// Closes everything loaded and sets the charts up again for the language. Files are closed and the
// tables cleared before the chart memory is released, and the setup comes last because it fills
// them anew. Called while a detailed render is under way, it must be followed by an abort of that
// render.
void T_CHART_vReloadCharts(U32 nLanguage) {
    vTaskWriteBoolean("IPEN", FALSE);
    s_bChartsAvailable = false;
    U_CHART_CACHE_vCloseAllChartFiles();
    T_CHART_vClearChartTables();
    U_CHART_GENERIC_vChartCardClose();
    T_CHART_vFreeAll();
    T_CHART_vSetupCharts(nLanguage);
    // Says that the reload is over, not that a chart was found.
    s_bChartsAvailable = true;
}

void T_CHART_vRequest(T_CHART_REQUEST eRequest) {
    // The task follows the key's updates: the same request again is a notice as well.
    H_DATABASE_bUpdateEverythingU32(FCC("CREQ"), eRequest, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

// Only raises flags. The images are dropped at the end of vMain's next pass, and the view is not
// signalled.
void T_CHART_vReRenderAll(void) {
    vInvalidateSavedBitmaps();
    s_bInvalidateChartImages = true;
}

// Looks without clearing, so the chart library, which gets this as a hook, can ask repeatedly and
// keeps getting TRUE until T_CHART_bTakeAbortRequest takes the request.
BOOLEAN T_CHART_bAbortDetailedRender(void) {
    return s_bAbortDetailedRender ? TRUE : FALSE;
}

BOOLEAN T_CHART_bTakeAbortRequest(void) {
    // Reads and clears in one step. With a separate read and write, a request raised in between
    // would be lost. The other functions that take a request work the same way.
    return s_bAbortDetailedRender.exchange(false) ? TRUE : FALSE;
}

BOOLEAN T_CHART_bTakeInvalidateSavedBitmap(BOOLEAN bLeft) {
    return (bLeft ? s_bInvalidateSavedLeft : s_bInvalidateSavedMain).exchange(false) ? TRUE : FALSE;
}

BOOLEAN T_CHART_bTakeAutoZoomUpdate(void) {
    return s_bUpdateAutoZoomScale.exchange(false) ? TRUE : FALSE;
}

void T_CHART_vSetChartInPopupWindow(BOOLEAN bEnable) {
    s_bHasChartInPopupWindow = bEnable != FALSE;
}

BOOLEAN T_CHART_bRendering(void) {
    return s_bDetailedRenderingInProgress ? TRUE : FALSE;
}

void T_CHART_vSetRendering(BOOLEAN bRendering) {
    s_bDetailedRenderingInProgress = bRendering != FALSE;
}

U32 T_CHART_u32OverlayStyle(void) {
    return s_eOverlayStyle;
}

const char* const* T_CHART_sGetInternalMapString(void) {
    // The flag is set in vMain from the state of the internal storage; until then the Ardentis
    // texts are returned.
    return s_bLinevex ? Map_Source_Linevex : Map_Source_Ardentis;
}

BOOLEAN T_CHART_bChartsAreLoaded(void) {
    return s_bChartsAvailable ? TRUE : FALSE;
}

// Empties the chart mailbox. A detailed render passes TRUE when it lets mail in, so that changes
// affecting the picture, or closing the charts it draws from, make it stop.
void T_CHART_vHandleMail(BOOLEAN bDetailedRenderInProgress) {
    while (MsgHeader* msg = L_MBOX_Receive(M_CHART)) {
        const CMD_ID cmd = reinterpret_cast<const GENERIC_MESSAGE*>(msg)->Cmd;
        switch (cmd) {
            case CMD_ID_SHUTDOWN:
                // The pointer is cleared after the release, so a second shutdown message does not
                // release the timer again.
                if (s_clkRedraw) {
                    L_TIMER_Stop(s_clkRedraw);
                    L_TIMER_Release(s_clkRedraw);
                    s_clkRedraw = nullptr;
                }
                vAbortIfRendering(bDetailedRenderInProgress);
                break;
            case CMD_ID_RESET_POS:
                T_CHART_vSetDefaultSettings(TRUE);
                break;
            case CMD_ID_RUN_SYSTEM:
                vRunSystem();
                break;
            case CMD_ID_NEW_DATA:
                vNewData(reinterpret_cast<const MESSAGE_NEW_DATA*>(msg), bDetailedRenderInProgress);
                break;
            default:
                break;
        }
        // Each message is released here after it was handled, so no handler may keep a pointer
        // into it.
        H_MEMORY_vDumpMail(msg);
    }
}

// Gives the chart source and storage code the chart task's functions for memory, for checkpoints
// during a detailed render and for asking about an abort.
void T_CHART_vRegisterHooks(void) {
    U_CHART_GENERIC_vSetChartTaskHooks(T_CHART_pvMalloc, T_CHART_u32ChartMemoryLeft,
                                       T_CHART_bCheckpointDetailed, T_CHART_bAbortDetailedRender);
    U_EMMC_vSetScratchMemory(T_CHART_vpAlloc);
}

// The chart task itself: registers its mailbox, writes defaults, follows its keys, copies the
// settings it needs and then waits for events without end. The charts are first loaded when
// CMD_ID_RUN_SYSTEM arrives.
void T_CHART_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
    // A nonzero result is taken to mean that the mailbox key already had an owner. A second chart
    // task would share all the state above, so this is fatal.
    if (H_DATABASE_bUpdateEverythingU32(FCC("TCRT"), M_CHART, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT))
        ERROR_FATAL("Somebody else registered the Chart Task Mailbox");
    // The layer-group keys exist only once followed: followed first, so that the defaults reach them.
    T_CHART_LAYER_vRegisterForDatabaseItems(M_CHART);
    T_CHART_vSetDefaultSettings(FALSE);
    T_CHART_vInitChartImages();
    for (const char* key : {"KZHD", "SAZM", "SCOR", "SLNG", "SCDL", "SCLG", "SCMB", "SCOE", "SCSS", "SCSD", "SUDP",
                            "SNCS", "SNCL", "INCN", "SUDS", "SCSN", "SCDC", "SCOC", "SCRC", "SCCL", "SCOL", "SCRL",
                            "SCHD", "SCOD", "SCRD", "SCHR", "SCOQ", "SCRQ", "SCHZ", "SCOZ", "SCRZ", "SDH0", "SM10",
                            "SX10", "SCLO"})
        vSubscribe(key);
    vSubscribe("IPCG", TRUE, TRUE);
    for (const char* key : {"CALT", "CART", "CLMB", "CLMO", "CLRO", "SNSC"}) vSubscribe(key);
    s_bLinevex = U_EMMC_eGetEmmcState(0) == EMMC_STATE_LINEVEX;
    vSubscribe("SPAL");
    T_CHART_vLoadPalettes();
    T_CHART_vRegisterPortBitmaps();
    vSubscribe("SCSL", FALSE, TRUE);
    vSubscribe("IBMU", FALSE, TRUE);
    // Cleared before the key is followed, so that a request left in the database is not carried
    // out at start.
    vTaskWriteS32("CREQ", T_CHART_REQUEST_NONE);
    vSubscribe("CREQ", FALSE, TRUE);
    U32 selection = 0;
    H_DATABASE_bFetchU32(FCC("SCSL"), &selection);
    // Stored now, so that the first load at system start already uses the saved source.
    T_CHART_vSetTresset(selection);
    s_autozoomblk = L_TIMER_Allocate();
    BOOLEAN autoZoom = FALSE;
    if (H_DATABASE_bFetchBoolean(FCC("SAZM"), &autoZoom) && autoZoom) vStartAutoZoom();
    U32 boxes = 0;
    H_DATABASE_bFetchU32(FCC("SDBO"), &boxes);
    s_eDataBoxOption = boxes;
    for (const char* key : {"SDBO", "CSMR", "CS07"}) vSubscribe(key);
    // The slots count as having no usable type until vRunSystem classifies them; vLayerSelection
    // ignores types of 0 and below.
    vTaskWriteS32("CSL0", -1);
    vTaskWriteS32("CSL1", -1);
    vSubscribe("CSL0");
    vSubscribe("CSL1");
    BOOLEAN large = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SCTS"), &large);
    s_bLargeText = large != FALSE;
    // Reset so that a failed fetch of "SCYS" does not take over the value of "SCTS".
    large = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SCYS"), &large);
    s_bLargeSymbol = large != FALSE;
    H_DATABASE_bUpdateEverythingBoolean(FCC("SCTS"), FALSE, 15, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingBoolean(FCC("SCYS"), FALSE, 15, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SCSY"), 0, 15, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    vSubscribe("SCTS");
    vSubscribe("SCYS");

    // The list ends with 0.
    const SEMA waits[] = {SEMA_MBOX_CHART, SEMA_CHART_REDRAW, SEMA_CHART_AUTOZOOM_CHECK, SEMA_CHART_CHART_DECLUTTER, 0};
    for (;;) {
        const SEMA fired = (SEMA)L_SEMA_WaitMultiple(waits);
        if (fired == SEMA_CHART_REDRAW) {
            if (!s_bUpdatingBaseMap) vRenderTick();
        } else if (fired == SEMA_MBOX_CHART) {
            T_CHART_vHandleMail(FALSE);
        } else if (fired == SEMA_CHART_AUTOZOOM_CHECK) {
            vAutoZoomTick();
        } else if (fired == SEMA_CHART_CHART_DECLUTTER) {
            vDeclutterTimeout();
        }
        // However many notices asked for it, one flush is done per pass. The flag is cleared
        // before the flush, so a request made meanwhile is kept for the next pass. Raising the
        // flag does not wake the task by itself; it waits for the next semaphore, with the redraw
        // timer running at most about one tick.
        if (s_bInvalidateChartImages.exchange(false)) vFlushImages();
    }
}

void T_CHART_vChartDeclutter(void) {
    {
        std::lock_guard<std::mutex> lock(s_DeclutterMutex);
        // Pressing the key again while the declutter is active neither restarts nor extends the
        // ten seconds; only the key click sounds.
        if (!s_bChartDeclutterEnable) {
            s_bChartDeclutterEnable = true;
            if (!s_clkChartDeclutter) s_clkChartDeclutter = L_TIMER_Allocate();
            // If no timer could be allocated, the declutter still begins, and then only a zoom
            // ends it.
            if (TIMER_INFO* t = s_clkChartDeclutter) L_TIMER_Start(t, kDeclutterMs, 0, SEMA_CHART_CHART_DECLUTTER);
            s_bInvalidateChartImages = true;
        }
    }
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

// Ends the declutter early on a zoom. The timer is stopped under the same lock that starts it, so
// a key press in another task cannot fall between the stop and the clearing of the flag.
void T_CHART_vChartDeclutterHandleZoom(void) {
    std::lock_guard<std::mutex> lock(s_DeclutterMutex);
    if (!s_bChartDeclutterEnable) return;
    if (TIMER_INFO* t = s_clkChartDeclutter) L_TIMER_Stop(t);
    s_bChartDeclutterEnable = false;
    log_me("[%d]%s: done\n", __LINE__, __func__);
}

BOOLEAN T_CHART_bChartDeclutterActive(void) {
    return s_bChartDeclutterEnable ? TRUE : FALSE;
}

// Copies the state without taking any request, so looking at it changes nothing. The fields are
// read one after another and may stem from slightly different moments.
T_CHART_TASK_STATE T_CHART_sTaskState(void) {
    T_CHART_TASK_STATE s{};
    s.bInvalidateSavedMain = s_bInvalidateSavedMain;
    s.bInvalidateSavedLeft = s_bInvalidateSavedLeft;
    s.bUpdateAutoZoomScale = s_bUpdateAutoZoomScale;
    s.bUpdatingBaseMap = s_bUpdatingBaseMap;
    s.bBasemapUpdatePopuped = s_bBasemapUpdatePopuped;
    s.s32BaseMapSlot = s_s32BaseMapSlot;
    s.u32Flushes = s_u32Flushes;
    s.bLargeText = s_bLargeText;
    s.bLargeSymbol = s_bLargeSymbol;
    s.bLurecastOverlay = s_LurecastOverlayOnOff;
    s.u32OverlayStyle = s_eOverlayStyle;
    s.u32DataBoxOption = s_eDataBoxOption;
    s.bGrabHeading = s_bGrabInstaneousHeading;
    s.fGrabHeading = s_fGrabInstaneousHeading;
    s.u32Tresset = T_CHART_u32Tresset();
    s.as32SlotType[0] = T_CHART_s32SlotType(0);
    s.as32SlotType[1] = T_CHART_s32SlotType(1);
    return s;
}

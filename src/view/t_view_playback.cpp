/*
 * Plays recordings back, toggles recording, works out the figures and icons shown for both, and
 * runs the blinking banner. T_VIEW_vStartPlayback keeps the user's sonar settings in shared
 * variables and overwrites them from the recording's beam mask, and T_VIEW_vStopPlayback writes
 * them back. The playback mode lives in the database key "CPSP", which the key handling, the
 * icons' availability, the running values and the banner text depend on. Both banners share one
 * layer, with s_bannerKind telling which is registered and s_bDisplaySimMessage whether it is in
 * its visible phase.
 */
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <atomic>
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
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "runtime/u_hook.h"
#include "runtime/u_mail.h"
#include "storage/t_mmc_playback.h"
#include "storage/t_mmc_review.h"
#include "texts/u_text_info.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_startup.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"
#include "view/t_view.h"
#include "view/t_view_review_internal.h"

using namespace treview;

namespace {

U_HOOK<void()> s_PlaybackStartFreqMenus;
U_HOOK<void()> s_PlaybackEndFreqMenus;

}  // namespace

namespace treview {

// --- Banners ---

bool bannerState(U32 state) {
    return state == STATE_SIMULATION || state == STATE_POINT_OF_SALE || state == STATE_PLAYBACK;
}

void hideBanner() {
    if (s_pSimMessageTimer) L_TIMER_Stop(s_pSimMessageTimer);
    // The exchange hands the old kind to one caller, so the layer is unregistered once even if two
    // calls meet.
    if (s_bannerKind.exchange(0) != 0) U_VIEW_bUnRegisterLayer(SIMULATION_MESSAGE_LAYER);
    s_bDisplaySimMessage = false;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void showBanner(U32 kind) {
    if (!s_pSimMessageTimer) s_pSimMessageTimer = L_TIMER_Allocate();
    if (s_pSimMessageTimer) L_TIMER_Start(s_pSimMessageTimer, 1000, 1000, SEMA_TIMER_SIM_MSG);
    // Both banner kinds use the same layer number, so one already up is taken down before the
    // other drawing function is registered.
    if (s_bannerKind.exchange(kind) != 0) U_VIEW_bUnRegisterLayer(SIMULATION_MESSAGE_LAYER);
    U_VIEW_bRegisterLayer(kind == 2 ? T_VIEW_vDrawRecordingMessage : T_VIEW_vDrawSimMessage,
                          SIMULATION_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
    s_bDisplaySimMessage = true;
    // Counting starts afresh, so a new banner gets its full visible phase.
    s_u32BannerTicks = 0;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

}  // namespace treview

namespace {

const LAYER_ITEM* shownBackground(LAYER_ID current) {
    // Null stands for both a view that is not registered and one that is registered but not shown;
    // the banners then draw nothing. The list is walked without taking RES_VIEW_LIST, so this
    // belongs on the view task's thread.
    for (const LAYER_ITEM* c = T_VIEW_psLayerList(); c; c = c->next)
        if (c->layer == current) return c->bCurrentDisplayMode ? c : nullptr;
    return nullptr;
}

void restorePlaybackSettings() {
    setU32(FCC("SCFE"), s_bChirpOnSaved);
    setU32(FCC("SCFT"), s_u32ChirpMode);
    // The opposite value goes in first, so the write after it changes the key even when playback
    // left it at the saved value. "SCJE" below is handled the same way.
    setU32(FCC("SCIE"), !s_bImagingWKChirpOnSaved);
    setU32(FCC("SCIE"), s_bImagingWKChirpOnSaved);
    // Zero means no frequency key was selected when playback started, so there is nothing to write
    // back. Otherwise the value under the selected key is restored before the selection itself.
    if (s_fcidCurrentWKFrequency) {
        setU32(s_fcidCurrentWKFrequency, s_u32ImagingWKFreq);
        setU32(FCC("SWKF"), s_fcidCurrentWKFrequency);
    }
    setU32(FCC("SCJE"), !s_bImagingVKChirpOnSaved);
    setU32(FCC("SCJE"), s_bImagingVKChirpOnSaved);
    if (s_fcidCurrentVKFrequency) {
        setU32(s_fcidCurrentVKFrequency, s_u32ImagingVKFreq);
        setU32(FCC("SVKF"), s_fcidCurrentVKFrequency);
    }
}

// The down-looking frequency key and value chosen by a 3-bit code of the beam mask.
void frequencyOf(U32 code, FOURCHARID* key, U32* value) {
    // Both outputs are set for every code, so callers may pass uninitialised variables. Code 4
    // gives "SSF1" with 1210; codes without a case, such as 0 or 2, give "SSF4" with 462.
    switch (code) {
        case 1:
            *key = FCC("SSF3"), *value = 262;
            break;
        case 3:
            *key = FCC("SSF5"), *value = 812;
            break;
        case 4:
            *key = FCC("SSF1"), *value = 1210;
            break;
        default:
            *key = FCC("SSF4"), *value = 462;
            break;
    }
}

}  // namespace

// --- Recording and playback ---

namespace {

// Toggles asked for from other tasks' threads, not yet carried out.
std::atomic<U32> s_u32TogglesPending{0};

void toggleRecordingNow() {
    // Recording starts from the thumbnails or the full image and stops back to the thumbnails. In
    // the initial and playback states the toggle does nothing.
    const S32 st = s_eSRViewState.load();
    if (st == SR_VIEW_THUMBNAILS || st == SR_VIEW_FULLIMAGE) {
        leaveFullImage();
        T_VIEW_vSetSRViewState(SR_VIEW_RECORDING);
    } else if (st == SR_VIEW_RECORDING) {
        T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
        click(true);
    }
}

}  // namespace

namespace treview {

std::atomic<bool> s_bLoopRuns{false};

void takeUpRequests() {
    // Taking the count and zeroing it is one step, so a toggle arriving meanwhile waits for the
    // next call instead of being lost. Toggles are counted, not merged: two pending ones started
    // from the thumbnails start a recording and stop it again.
    for (U32 n = s_u32TogglesPending.exchange(0); n > 0; n--) toggleRecordingNow();
}

}  // namespace treview

void T_VIEW_vToggleRecordingState(void) {
    // The review state is the view task's own: the menu's Start and Stop Recording and the
    // remote's key, which run on their tasks' threads, leave the toggle to the view task, which it
    // carries out as soon as it wakes. Without the task's loop (tests) it acts at once.
    if (s_bLoopRuns && L_TASK_GetID(0) != VIEWTASK) {
        // Counted before the signal, so the view task finds the request when it wakes.
        s_u32TogglesPending++;
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        return;
    }
    toggleRecordingNow();
}

void T_VIEW_vSetPlaybackFreqMenuHooks(void (*pfnStart)(void), void (*pfnEnd)(void)) {
    s_PlaybackStartFreqMenus.vSet(pfnStart);
    s_PlaybackEndFreqMenus.vSet(pfnEnd);
}

void T_VIEW_vStartPlayback(void) {
    linkSlots();
    const std::string name = cutWithExtension(s_psCurrentThumbnail->sName, "SON");
    snprintf(s_sPlaybackFile, sizeof s_sPlaybackFile, "%s", name.c_str());
    snprintf(s_sRecordingName, sizeof s_sRecordingName, "%s",
             s_psCurrentThumbnail->recording->RecordingStartWaypoint.sName);
    T_VIEW_vSetSRViewState(SR_VIEW_PLAYBACK);
    if (!T_MMC_bOpenPlaybackFile(TRUE, s_sPlaybackFile)) {
        click(false);
        return;
    }
    const U32 m = s_psCurrentThumbnail->recording->u32BeamMask;
    s_PlaybackStartFreqMenus();
    BOOLEAN b = FALSE;
    // The user's values are read before the recorded ones are written to the same keys;
    // T_VIEW_vStopPlayback depends on these copies.
    H_DATABASE_bFetchBoolean(FCC("SCFE"), &b);
    s_bChirpOnSaved = b;
    s_u32ChirpMode = fetchU32(FCC("SCFT"), 0);
    // A mask above 0x100000 turns "SCFE" on, with bits 16 to 19 as the mode: 0x250000 gives mode
    // 5.
    if (m <= 0x100000) {
        setU32(FCC("SCFE"), FALSE);
    } else {
        setU32(FCC("SCFE"), TRUE);
        setU32(FCC("SCFT"), (m >> 16) & 0xF);
    }
    // The recorded configuration stays as it is while it plays.
    for (MENU_TEXT item :
         {Sonar_Imaging_Display_Frequency, Sonar_Imaging_CHIRP_Display_Frequency, Sonar_VK_Display_Frequency,
          Sonar_VK_CHIRP_Display_Frequency, Sonar_WK_Display_Frequency, Sonar_WK_CHIRP_Display_Frequency})
        U_MENU_bUnregisterMainMenuItem(item, Sonar);
    b = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SCIE"), &b);
    s_bImagingWKChirpOnSaved = b;
    s_fcidCurrentWKFrequency = fetchU32(FCC("SWKF"), 0);
    // "SWKF" holds the name of another key, so the frequency takes two fetches: first the selected
    // key, then the value stored under it. "SVKF" works alike.
    s_u32ImagingWKFreq = s_fcidCurrentWKFrequency ? fetchU32(s_fcidCurrentWKFrequency, 0) : 0;
    b = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SCJE"), &b);
    s_bImagingVKChirpOnSaved = b;
    s_fcidCurrentVKFrequency = fetchU32(FCC("SVKF"), 0);
    s_u32ImagingVKFreq = s_fcidCurrentVKFrequency ? fetchU32(s_fcidCurrentVKFrequency, 0) : 0;

    // Bit 27 goes to "SCIE" and bits 24 to 26 choose the frequency. A mask of 0x4C000000 gives 1
    // and code 4, so "SWKF" selects "SSF1" at 1210.
    setU32(FCC("SCIE"), (m >> 27) & 1);
    FOURCHARID key;
    U32 value;
    frequencyOf((m >> 24) & 7, &key, &value);
    setU32(FCC("SWKF"), key);
    setU32(key, value);

    setU32(FCC("SCJE"), (m >> 28) & 1);
    // Bits 29 to 31 stay in place above a cleared bit 28, so the result is even. The mask
    // 0x4C000000 gives 4, again "SSF1" at 1210.
    const U32 side = (m >> 28) & 0xE;
    if (side == 4) {
        key = FCC("SSF1"), value = 1210;
    } else if (side == 2) {
        key = FCC("SSF4"), value = 462;
    } else {
        // With neither side code, one frequency serves both selections: the "SWKF" choice written
        // above is replaced, and "SVKF" below gets the same key.
        frequencyOf((m >> 24) & 0xF, &key, &value);
        setU32(FCC("SCIE"), TRUE);
        setU32(FCC("SWKF"), key);
        setU32(key, value);
    }
    setU32(FCC("SVKF"), key);
    setU32(key, value);
    click(true);
}

void T_VIEW_vStopPlayback(void) {
    if (s_eSRViewState.load() != SR_VIEW_PLAYBACK) {
        click(false);
        return;
    }
    const bool onReview = T_VIEW_eCurrentLayer() == CAPTURE_REVIEW_VIEW_PRIORITY;
    // Away from the review view the menu task is sent an EXIT key press, and the good click at the
    // end is left out.
    if (!onReview) {
        const MBOX menu = U_MAIL_mbxTaskMailbox(FCC("TMNU"));
        if (menu) {
            auto* k = U_MAIL_pNew<MSG_KEY_CHANGE>(CMD_ID_KEY_CHANGE);
            k->key = KEYBIT_EXIT;
            k->state = KEY_DOWN;
            k->count = 0;
            k->cursor = CURSOR_ILLEGAL;
            U_MAIL_bPost(menu, k, MSG_PRIORITY_NORMAL);
        }
    }
    T_MENU_vRemoveMenus();
    T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
    T_MMC_bOpenPlaybackFile(FALSE, nullptr);
    // The settings are back in the database before the hook updates the frequency menus for the
    // live transducers.
    restorePlaybackSettings();
    s_PlaybackEndFreqMenus();
    if (onReview) click(true);
}

BOOLEAN T_VIEW_bUpdatePlaybackMode(U32 u32Direction) {
    const U32 mode = fetchU32(FCC("CPSP"), 0);
    // Zero is no playback mode and stands for a refused step. The codes run in order from 4x
    // reverse to 4x forward, so a key press moves by one: east from paused (6) gives slow forward
    // (7), while east from 10 is refused. Paused at the beginning allows only east, and paused at
    // the end only west.
    U32 next = 0;
    if (mode == PLAYBACK_MODE_PAUSED_BEGIN) {
        if (u32Direction == CURSOR_EAST) next = PLAYBACK_MODE_FORWARD_SLOW;
    } else if (mode == PLAYBACK_MODE_PAUSED_END) {
        if (u32Direction == CURSOR_WEST) next = PLAYBACK_MODE_REVERSE_SLOW;
    } else if (mode >= PLAYBACK_MODE_4XREVERSE && mode <= PLAYBACK_MODE_4XFORWARD) {
        if (u32Direction == CURSOR_EAST && mode < PLAYBACK_MODE_4XFORWARD) next = mode + 1;
        if (u32Direction == CURSOR_WEST && mode > PLAYBACK_MODE_4XREVERSE) next = mode - 1;
    }
    L_SEMA_Signal(next ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD);
    if (!next) return FALSE;
    setU32(FCC("CPSP"), next);
    return TRUE;
}

void T_VIEW_vUpdatePlaybackSpeedState(BOOLEAN bCPSPChanged, BOOLEAN bCPSMChanged) {
    const U32 cpsp = fetchU32(FCC("CPSP"), 0);
    const U32 cpsm = fetchU32(FCC("CPSM"), 0);
    // A notice caused by a write made below finds the two keys equal and goes no further, so they
    // do not keep setting each other.
    if (cpsp == cpsm) return;
    if (bCPSMChanged) {
        if ((cpsm >= 1 && cpsm <= 5) || (cpsm >= 7 && cpsm <= 11)) {
            // "CPSM" has one paused value for all three paused modes. Copying it over a pause at
            // the beginning or end would lose which end was reached, so those two are left alone
            // below.
            setU32(FCC("CPSP"), cpsm);
        } else if (cpsm == PLAYBACK_MODE_PAUSED && cpsp != PLAYBACK_MODE_PAUSED_BEGIN &&
                   cpsp != PLAYBACK_MODE_PAUSED_END) {
            setU32(FCC("CPSP"), cpsm);
        }
    }
    if (bCPSPChanged) {
        // End-fill, stop and record (12 to 14) are not passed on to "CPSM".
        if (cpsp >= 1 && cpsp <= 11)
            setU32(FCC("CPSM"), cpsp);
        else if (cpsp == PLAYBACK_MODE_PAUSED_BEGIN || cpsp == PLAYBACK_MODE_PAUSED_END)
            setU32(FCC("CPSM"), PLAYBACK_MODE_PAUSED);
    }
}

void T_VIEW_vUpdateProgressIcons(PLAYBACK_MODE_TYPE ePlaybackMode) {
    // Every slot is cleared first, so each case sets just the slots that differ; modes without a
    // case, such as begin and end, leave all of them inactive.
    for (PROGRESS_ICON_STATE& s : s_pProgressIcon) s = PROGRESS_INACTIVE;
    // The order must match the slot order given with PROGRESS_ICON_SLOTS, since these names index
    // the array.
    enum { REW, PLAYREV, SLOWREV, PAUSE, SLOWPLAY, PLAY, FFW, REC, STOP };
    switch (ePlaybackMode) {
        case 2:
        case 3:
            s_pProgressIcon[REW] = PROGRESS_ACTIVE;
            break;
        case 4:
            s_pProgressIcon[PLAYREV] = PROGRESS_ACTIVE;
            break;
        case 5:
            s_pProgressIcon[SLOWREV] = PROGRESS_ACTIVE;
            break;
        case 6:
        // End-fill shows the pause icon too.
        case 12:
            s_pProgressIcon[PAUSE] = PROGRESS_ACTIVE;
            break;
        case 7:
            s_pProgressIcon[SLOWPLAY] = PROGRESS_ACTIVE;
            break;
        case 8:
            s_pProgressIcon[PLAY] = PROGRESS_ACTIVE;
            break;
        case 9:
        case 10:
            s_pProgressIcon[FFW] = PROGRESS_ACTIVE;
            break;
        case 13:
            s_pProgressIcon[STOP] = PROGRESS_ACTIVE;
            break;
        case 14:
            s_pProgressIcon[REC] = PROGRESS_ACTIVE;
            break;
        case 15:
            s_pProgressIcon[PAUSE] = PROGRESS_ACTIVE;
            // Nothing lies before the beginning, so the three reverse slots are marked
            // unavailable; a pause at the end does the same to the three forward ones.
            s_pProgressIcon[REW] = s_pProgressIcon[PLAYREV] = s_pProgressIcon[SLOWREV] =
                PROGRESS_NOT_AVAILABLE;
            break;
        case 16:
            s_pProgressIcon[PAUSE] = PROGRESS_ACTIVE;
            s_pProgressIcon[SLOWPLAY] = s_pProgressIcon[PLAY] = s_pProgressIcon[FFW] = PROGRESS_NOT_AVAILABLE;
            break;
        default:
            break;
    }
}

const PROGRESS_ICON_STATE* T_VIEW_pProgressIcons(void) {
    return s_pProgressIcon;
}

PLAYBACK_MENU_TYPE T_VIEW_ePlaybackSpeedMenu(void) {
    return s_u32PlaybackSpeedMenu;
}

void T_VIEW_vRunningValues(RUNNING_VALUES* v) {
    // Held to the end of the function, because the current thumbnail's recording header is read
    // further down. The mutex is recursive, so a caller that already holds it can call this.
    std::lock_guard<std::recursive_mutex> slots(T_MMC_mtxReviewSlots());
    linkSlots();
    *v = {};
    BOOLEAN latValid = FALSE, lonValid = FALSE;
    U32 ignored;
    // Only the valid flags matter here: the position counts when both keys can be read and both
    // are valid.
    v->bPositionValid = H_DATABASE_bFetchU32(FCC("ILAT"), &ignored, &latValid) && latValid &&
                        H_DATABASE_bFetchU32(FCC("ILON"), &ignored, &lonValid) && lonValid;
    v->u32TimeFromStartMs = fetchU32(FCC("CRTS"), 0);
    // Whole kilobytes, rounded down: 1535 bytes give 1.
    v->u32SizeFromStartKB = fetchU32(FCC("CRBS"), 0) / 1024;
    v->u32CurrentPingMs = fetchU32(FCC("CRCP"), 0);
    v->u32AveragePingMs = fetchU32(FCC("CRAV"), 0);
    const U32 mode = fetchU32(FCC("CPSP"), 0);
    const U32 perPing = fetchU32(FCC("CRPB"), 0);
    if (s_eSRViewState.load() == SR_VIEW_PLAYBACK) {
        const SONAR_RECORD_THUMB_HEADER* r = s_psCurrentThumbnail->recording;
        v->u64TotalTimeMs = r->u32TotalTimeMs;
        // The product is formed in 64 bits: 100000 pings of 50000 bytes are 5000000000 bytes, too
        // many for 32 bits, and give 4882812 KB.
        v->u32TotalSizeKB = (U32)((U64)r->u32NumberOfPings * r->u32PingSizeBytes / 1024);
        if (mode == PLAYBACK_MODE_END_FILL ||
            (mode >= PLAYBACK_MODE_4XREVERSE && mode <= PLAYBACK_MODE_REVERSE_SLOW)) {
            // In the reverse modes what remains is the way back to the start, which equals the
            // time and size already covered. End-fill is treated alike.
            v->s64RemainingSizeKB = v->u32SizeFromStartKB;
            v->s64RemainingTimeMs = v->u32TimeFromStartMs;
        } else {
            // Signed 64-bit arithmetic lets a position past the total come out negative instead of
            // wrapping to a huge figure.
            v->s64RemainingTimeMs = (S64)v->u64TotalTimeMs - v->u32TimeFromStartMs;
            v->s64RemainingSizeKB = (S64)v->u32TotalSizeKB - v->u32SizeFromStartKB;
        }
    } else if (perPing != 0) {
        // A zero ping size skips this branch, which avoids dividing by it and leaves totals and
        // remainders at zero. At 100 ms and 2048 bytes per ping, g below is 50 ms per KB, so
        // 1000000 free KB last 50000000 ms.
        v->s64RemainingSizeKB = (S64)s_u32CardFreeKB - v->u32SizeFromStartKB;
        // Milliseconds of recording per KB at the present rate.
        const U64 g = (U64)v->u32AveragePingMs * 1024 / perPing;
        v->u32TotalSizeKB = s_u32CardSizeKB;
        // A nonsense average period could still leave 64 bits: such a figure stops at the largest.
        const auto times = [g](U64 kb) -> U64 {
            // Dividing the limit beforehand detects the overflow without causing it, and the test
            // for zero keeps that division valid. The limit is the largest signed value, so the
            // cast to S64 below cannot turn negative.
            const U64 most = (U64)INT64_MAX;
            return kb != 0 && g > most / kb ? most : g * kb;
        };
        v->u64TotalTimeMs = times(s_u32CardSizeKB);
        // A negative remainder counts as no space left; cast to unsigned as it is, it would become
        // enormous.
        v->s64RemainingTimeMs = (S64)times((U64)(v->s64RemainingSizeKB > 0 ? v->s64RemainingSizeKB : 0));
    }
}

void T_VIEW_vHandlePingStart(const MSG_PING_VIEW_START* pMsg) {
    // The start time is taken in every state, the device, card figures and name only while
    // recording.
    s_u32StartDateTime = pMsg->u32StartDateTime;
    if (s_eSRViewState.load() != SR_VIEW_RECORDING) return;
    s_u8DeviceNumber = pMsg->u8DeviceNumber;
    s_u32CardFreeKB = pMsg->u32CardAvailableKB;
    s_u32CardSizeKB = pMsg->u32CardSizeKB;
    // The precision stops reading after eight characters, so a name filling the whole field needs
    // no terminating zero.
    snprintf(s_sRecordingName, sizeof s_sRecordingName, "%.8s.SON", pMsg->sFileName);
}

// --- Banners ---

void T_VIEW_vDrawSimMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    BOOLEAN demo = FALSE;
    // The banner is suppressed while "CDSM" is true, and during the hidden phase of its blinking.
    if ((H_DATABASE_bFetchBoolean(FCC("CDSM"), &demo) && demo) || !s_bDisplaySimMessage) return;
    const LAYER_ITEM* layer = shownBackground(psWindowSpec->currentLayer);
    if (!layer) return;
    const U32 state = fetchU32(FCC("CCST"), 0);
    // Stays null in states without a banner text, and nothing is drawn then.
    VIEW_TEXT text = nullptr;
    if (state == STATE_POINT_OF_SALE) {
        text = layer->pPOSString;
    } else if (state == STATE_PLAYBACK) {
        const U32 mode = fetchU32(FCC("CPSP"), 0);
        // All three paused modes share one text; otherwise the view supplies its own.
        text = (mode == PLAYBACK_MODE_PAUSED || mode == PLAYBACK_MODE_PAUSED_BEGIN ||
                mode == PLAYBACK_MODE_PAUSED_END)
                   ? Playback_Paused
                   : layer->pPlaybackString;
    } else if (state == STATE_SIMULATION) {
        text = layer->pSimString;
    }
    if (text) U_DIALOG_vDrawDialogGenericNotification(pBitmap, text[nCurrentLanguage()]);
}

void T_VIEW_vDrawRecordingMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    if (!s_bDisplaySimMessage) return;
    if (!shownBackground(psWindowSpec->currentLayer)) return;
    U_DIALOG_vDrawDialogGenericNotification(pBitmap, Recording_Banner[nCurrentLanguage()]);
}

void T_VIEW_vSimMessageTick(void) {
    // A tick still pending after the banner was taken down has no effect.
    if (s_bannerKind.load() == 0) return;
    s_u32BannerTicks++;
    const bool visible = s_bDisplaySimMessage;
    // The banner shows for 3 ticks and hides for 8, an 11 second cycle. The count restarts at each
    // change, and the signal asks for a frame that shows it.
    if (visible && s_u32BannerTicks >= 3) {
        s_bDisplaySimMessage = false;
        s_u32BannerTicks = 0;
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
    } else if (!visible && s_u32BannerTicks >= 8) {
        s_bDisplaySimMessage = true;
        s_u32BannerTicks = 0;
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
    }
}

BOOLEAN T_VIEW_bBannerVisible(void) {
    // During the hidden phase this is false although the layer is still registered;
    // T_VIEW_u32BannerKind tells the registration alone.
    return s_bannerKind.load() != 0 && s_bDisplaySimMessage;
}

U32 T_VIEW_u32BannerKind(void) {
    return s_bannerKind.load();
}

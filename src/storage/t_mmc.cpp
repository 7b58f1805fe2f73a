// The SD card task: brings the cards of the two slots into service and out again, serves the
// card work other tasks mail it, and shows each job's outcome in its message layer.

#include "storage/t_mmc.h"

#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "base/u_file.h"
#include "base/u_wstring.h"
#include "chartsource/u_chart_generic.h"
#include "graphics/g_color.h"
#include "menu/u_dialog.h"
#include "menu/u_menu_fonts.h"
#include "navstore/t_nav_data.h"
#include "platform/dd_sd.h"
#include "runtime/error.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_hook.h"
#include "storage/t_mmc_files.h"
#include "storage/t_mmc_internal.h"
#include "storage/u_emmc.h"
#include "texts/u_text_card.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

namespace {

U_HOOK<BOOLEAN()> s_CloseLog;
U_HOOK<void()> s_NavMark;
U_HOOK<void(const char*, U8, POINT*, BOOLEAN*)> s_NavNamedMark;
U_HOOK<void(const char*)> s_NavNote;

std::atomic<SAVE_STATUS> s_eSuccess{BUSY};
std::atomic<BOOLEAN> s_bRegistered{FALSE};
std::mutex s_nameLock;
char s_cFileName[25];

std::atomic<BOOLEAN> s_bSDcardInitCheck{TRUE};
std::atomic<BOOLEAN> s_bChecksStopped{FALSE};
U32 s_eReturnState = STATE_NORMAL_RUN;
TIMER_INFO* s_pCheckTimer = nullptr;
TIMER_INFO* s_pWarningTimer = nullptr;
std::atomic<BOOLEAN> s_bWarningShown{FALSE};
// The message layer's timing: the tick of its first draw in a run of states, 0 for none.
std::atomic<U32> s_u32MessageStart{0};
std::atomic<U32> s_u32ImportStart{0};
std::atomic<BOOLEAN> s_bImportMessage{FALSE};
std::atomic<U32> s_u32SavedLines{0};

U32 now() {
    return H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

const char* text(const char* const* table) {
    const int lang = nCurrentLanguage();
    return table[(U32)lang < NUMBER_OF_LANGUAGES ? lang : 0];
}

bool wideLanguage() {
    return U_WSTRING_bIsUnicodeLanguage() != FALSE;
}

// Appends plain text, as wide characters in a wide-text language.
void append(std::string& out, const char* plain) {
    for (const char* p = plain; *p; p++) {
        if (wideLanguage()) out += '\0';
        out += *p;
    }
}

// A table text: its bytes up to the end (two zero bytes in wide text).
void appendText(std::string& out, const char* t) {
    if (!wideLanguage()) {
        out += t;
        return;
    }
    for (const char* p = t; p[0] || p[1]; p += 2) out.append(p, 2);
}

void registerMessage(DRAW_FUNCTION* fn) {
    U_VIEW_bRegisterLayer(fn, MMC_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
}

void unregisterMessage() {
    U_VIEW_bUnRegisterLayer(MMC_MESSAGE_LAYER);
    s_bRegistered = FALSE;
    s_u32MessageStart = 0;
}

bool isStayingState(SAVE_STATUS s) {
    return s == BUSY || s == DELETING || s == BUSY_ENDFILL;
}

std::string name() {
    std::lock_guard<std::mutex> lock(s_nameLock);
    return s_cFileName;
}

bool folderThere(const std::string& path) {
    const int fd = FS_nOpenFolderAt(AT_FDCWD, path.c_str());
    if (fd < 0) return false;
    close(fd);
    return true;
}

void showWarning() {
    if (!s_bWarningShown) {
        L_TIMER_Start(s_pWarningTimer, 6000, 0, SEMA_TIMER_ZADAVEZOR_MSG);
        U_VIEW_bRegisterLayer(T_MMC_vDrawCardWarningMessage, MMC_WARNING_MESSAGE_LAYER, USED_BY_ALL, 0, 0,
                              TRUE, nullptr, nullptr, nullptr);
        s_bWarningShown = TRUE;
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
    } else {
        L_SEMA_WaitTicks(SEMA_TIMER_ZADAVEZOR_MSG, 0);
        L_TIMER_Start(s_pWarningTimer, 6000, 0, SEMA_TIMER_ZADAVEZOR_MSG);
    }
}

void bringIntoService(int slot) {
    log_me("[%d]%s: card remounted as MSDOS", slot, "T_MMC_bInitMMC");
    T_MMC_vUpdateCardFlags(slot, [](CARD_FLAGS& f) { f.bCardPresent = 1; });
    const std::string root = T_MMC_sCardRoot(slot);
    if (!DD_SD_bIsHardwareWriteEnabled((U8)slot)) {
        // A locked card may be a vendor card too: looked for all the same, so that it never
        // inherits the flag of the slot's previous card.
        const bool vendor = folderThere(root + "DEVEDIRO");
        T_MMC_vUpdateCardFlags(slot, [&](CARD_FLAGS& f) {
            f.bHardwareWP = 1;
            f.bWriteEnabled = 0;
            f.bCardZadavezor = vendor ? 1 : 0;
            if (vendor) f.bQuestionAsked = 1;
        });
    } else {
        const bool vendor = folderThere(root + "DEVEDIRO");
        T_MMC_vUpdateCardFlags(slot, [&](CARD_FLAGS& f) {
            f.bHardwareWP = 0;
            f.bCardZadavezor = vendor ? 1 : 0;
            if (vendor) f.bQuestionAsked = 1;
            f.bZadavezorWP = 0;
            f.bWriteEnabled = !f.bHardwareWP && !f.bZadavezorWP;
        });
    }
    const CARD_FLAGS f = T_MMC_sCardFlags(slot);
    if (!f.bCardZadavezor) T_MMC_vProfileExchange(slot);
    if (wideLanguage() && f.bCardZadavezor) showWarning();
    T_MMC_vUpdateFlash(slot);
    U_EMMC_bUpdateeMMC((U32)slot);
    if (!s_bSDcardInitCheck) T_MMC_vOfferNavImport(slot);
    // Recordings cut off by a power loss are made whole before anything lists them.
    T_MMC_vMendCardRecordings(slot);
    // The list first: whoever follows "CSD0" and "CSD1" finds it built again.
    T_MMC_vInvalidateThumbNailList();
    H_DATABASE_bUpdateValueBoolean(slot == 0 ? FCC("CSD0") : FCC("CSD1"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CBMI"), 0, P_NORMAL);
    log_me("[%d]%s: CBMI to 0, CSD%d to TRUE", slot, "T_MMC_vHandleTimer", slot);
}

void handleMail(GENERIC_MESSAGE* m) {
    switch (m->Cmd) {
        case CMD_ID_SHUTDOWN:
            T_MMC_vStopForShutdown();
            break;
        case CMD_ID_NEW_DATA: {
            auto* d = reinterpret_cast<MESSAGE_NEW_DATA*>(m);
            if (d->FourCharId != FCC("DLUA") || T_MMC_bUpdateQueried()) break;
            log_me("\033[31;5m Calling T_MMC_vUpdateFlash(10) \033[0m");
            T_MMC_vUpdateFlash(10);
            H_DATABASE_bUpdateValueBoolean(FCC("DLUA"), FALSE, P_NORMAL);
            break;
        }
        case CMD_ID_KEY_CHANGE: {
            auto* k = reinterpret_cast<MSG_KEY_CHANGE*>(m);
            if (k->key != 8) break;
            L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
            U_KEYBOARD_bUnregisterKeys(M_MMC, 8);
            unregisterMessage();
            break;
        }
        case CMD_ID_EXPORT_NAV_DATA:
            H_DATABASE_bUpdateValueBoolean(FCC("CSNE"), TRUE, P_NORMAL);
            T_NAV_DATA_vExportAllTracksWaypointsRoutes();
            break;
        case CMD_ID_EXPORT_SELECTED_NAV_DATA:
            T_NAV_DATA_vExportSelectedTracksWaypointsRoutes();
            break;
        case CMD_ID_LOAD_BMP:
            T_MMC_vHandleLoadBitmap(m);
            break;
        case CMD_ID_LOAD_TARNMARK_IMAGE: {
            auto* t = reinterpret_cast<MSG_LOAD_TARNMARK_IMAGE*>(m);
            L_MUTEX_LockWait(RES_CHART_IMAGES);
            T_MMC_vReadTarnmarkBMP(t->pBitmap);
            L_MUTEX_Unlock(RES_CHART_IMAGES);
            L_SEMA_Signal(SEMA_VIEW_UPDATE);
            break;
        }
        default:
            // Snapshots, deletes, thumbnails and recording headers.
            T_MMC_bHandleReviewMail(m);
    }
}

}  // namespace

SAVE_STATUS T_MMC_eSaveStatus(void) {
    return s_eSuccess.load();
}

void T_MMC_vSetSaveStatus(SAVE_STATUS e) {
    s_eSuccess = e;
}

void T_MMC_vRegisterHooks(void) {
    T_NAV_DATA_vSetMakeDirectoryHook(T_MMC_pcDeviceMakeDirectory);
}

void T_MMC_vSetCloseLogHook(BOOLEAN (*pfnCloseLog)(void)) {
    s_CloseLog.vSet(pfnCloseLog);
}

void T_MMC_vSetNavHooks(const MMC_NAV_HOOKS* pHooks) {
    s_NavMark.vSet(pHooks ? pHooks->pfnMark : nullptr);
    s_NavNamedMark.vSet(pHooks ? pHooks->pfnNamedMark : nullptr);
    s_NavNote.vSet(pHooks ? pHooks->pfnNote : nullptr);
}

void T_MMC_vNavMark(void) {
    s_NavMark();
}

void T_MMC_vNavNamedMark(const char* pcName, U8 u8Icon, POINT* pPos, BOOLEAN* pbValid) {
    if (pbValid) *pbValid = FALSE;
    s_NavNamedMark(pcName, u8Icon, pPos, pbValid);
}

void T_MMC_vNavNote(const char* pcNote) {
    s_NavNote(pcNote);
}

void T_MMC_vStopForShutdown(void) {
    if (s_pCheckTimer) {
        L_TIMER_Stop(s_pCheckTimer);
        L_TIMER_Release(s_pCheckTimer);
        s_pCheckTimer = nullptr;
    }
    L_SEMA_WaitTicks(SEMA_TIMER_MMC, 0);
    s_CloseLog();
    DD_SD_vUmount(0);
    DD_SD_vUmount(1);
    s_bChecksStopped = TRUE;
}

U32 T_MMC_u32ReturnState(void) {
    return s_eReturnState;
}

void T_MMC_vSetMessageName(const char* pcName) {
    std::lock_guard<std::mutex> lock(s_nameLock);
    snprintf(s_cFileName, sizeof s_cFileName, "%s", pcName ? pcName : "");
}

void T_MMC_vSetSavedLines(U32 u32Lines) {
    s_u32SavedLines = u32Lines;
}

BOOLEAN T_MMC_bImportRefusalShown(void) {
    return s_bImportMessage.load();
}

BOOLEAN T_MMC_bMessageShown(void) {
    return s_bRegistered.load();
}

void T_MMC_vDrawErrorMessage(void) {
    BOOLEAN expected = FALSE;
    if (!s_bRegistered.compare_exchange_strong(expected, TRUE)) return;
    s_eSuccess = MMC_CREATE_ERROR;
    registerMessage(T_MMC_vDrawMessage);
}

void T_MMC_vShowMessage(SAVE_STATUS eStatus) {
    s_eSuccess = eStatus;
    BOOLEAN expected = FALSE;
    if (!s_bRegistered.compare_exchange_strong(expected, TRUE)) return;
    registerMessage(T_MMC_vDrawMessage);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_MMC_vMessageText(char* pcText, U32 u32Size, U32* pu32FontSize) {
    std::string out;
    U32 font = 17;
    SAVE_STATUS state = s_eSuccess.load();
    BOOLEAN phone = FALSE;
    if (!H_DATABASE_bFetchBoolean(FCC("DCIP"), &phone) || !phone) {
        phone = FALSE;
        H_DATABASE_bFetchBoolean(FCC("DLIP"), &phone);
    }
    const std::string nm = name();
    auto named = [&](const char* const* t) {
        appendText(out, text(t));
        append(out, " ");
        append(out, nm.c_str());
    };
    auto percent = [&](U32 n) {
        char num[16];
        snprintf(num, sizeof num, "%u%%", (unsigned)n);
        append(out, num);
    };
    switch (state) {
        case SUCCESS:
            named(Successfully_saved);
            break;
        case FAILURE:
            named(Failure_saving);
            break;
        case BUSY: {
            named(Saving);
            append(out, ": ");
            percent(s_u32SavedLines.load() * 100 / 480);
            break;
        }
        case NO_MMC:
            appendText(out, text(phone ? No_card_found_BT_transfer : No_card_found));
            break;
        case DELETING:
            if (nm == "all images")
                appendText(out, text(Deleting_all_images));
            else if (nm == "all recordings")
                appendText(out, text(Deleting_all_recordings));
            else
                named(Deleting);
            break;
        case DELETED:
            if (nm == "all images")
                appendText(out, text(Deleted_all_images));
            else if (nm == "all recordings")
                appendText(out, text(Deleted_all_recordings));
            else
                named(Successfully_deleted);
            break;
        case ZADAVEZOR_WRITE_DISABLE:
            appendText(out, text(No_Zadavezor));
            break;
        case BUSY_ENDFILL:
        case BUSY_ENDFILL_DONE: {
            U32 columns = 0;
            H_DATABASE_bFetchU32(FCC("CTCU"), &columns);
            if (columns > 818) {
                s_eSuccess = BUSY_ENDFILL_DONE;
                columns = 818;
            }
            appendText(out, text(Acquiring));
            append(out, " : ");
            percent(columns * 100 / 818);
            break;
        }
        case MMC_FULL:
            appendText(out, text(MMC_Card_Full));
            font = 14;
            break;
        case MMC_CREATE_ERROR:
            appendText(out, text(phone ? MMC_Create_Error_BT_transfer : MMC_Create_Error));
            font = 14;
            break;
        case MMC_WRITE_ERROR:
            appendText(out, text(MMC_Write_Error));
            font = 14;
            break;
        case MMC_FILE_TOO_BIG:
            appendText(out, text(MMC_File_Too_Big));
            break;
        default:
            break;
    }
    if (pu32FontSize) *pu32FontSize = font;
    if (!pcText || u32Size < 2) return;
    const size_t n = out.size() < u32Size - 2 ? out.size() : (size_t)(u32Size - 2) & ~(size_t)1;
    memcpy(pcText, out.data(), n);
    pcText[n] = pcText[n + 1] = '\0';
}

void T_MMC_vDrawMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    if (!s_bRegistered) return;
    const SAVE_STATUS state = s_eSuccess.load();
    if (!isStayingState(state) && state != MMC_FILE_TOO_BIG) {
        const U32 t = now();
        U32 start = s_u32MessageStart.load();
        if (start == 0) {
            s_u32MessageStart = t ? t : 1;
        } else if (t - start >= 3000) {
            unregisterMessage();
            return;
        }
    } else {
        s_u32MessageStart = 0;
    }
    static char s_text[600];
    U32 size = 17;
    T_MMC_vMessageText(s_text, sizeof s_text, &size);
    const FONT_DEF* font = size == 14 ? U_MENU_pBold14() : U_MENU_pBold17();
    if (pBitmap)
        U_DIALOG_vDrawDialog(pBitmap, s_text, font, nullptr, nullptr, JUSTIFICATION_CENTER,
                             JUSTIFICATION_CENTER);
}

void T_MMC_vDrawImportMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    if (pBitmap)
        U_DIALOG_vDrawDialog(pBitmap, text(Importing_Not_Allowed_While_Navigating), U_MENU_pBold14(), nullptr,
                             nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
    if (now() - s_u32ImportStart.load() > 10000) {
        U_VIEW_bUnRegisterLayer(MMC_MESSAGE_LAYER);
        s_bImportMessage = FALSE;
    }
}

void T_MMC_vDrawCardWarningMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    if (!pBitmap) return;
    const char* t = text(Japanese_CD_Zadavezor);
    const FONT_DEF* font = U_MENU_pBold17();
    LINEOFTEXT lines[U_DIALOG_MAX_LINES];
    U32 n = U_DIALOG_u16ExtractTextIntoLines(t, lines, font, 0xFFFF, FALSE);
    U32 width = (n ? lines[0].u16WidthOfLine : 0) + 4;
    if (width >= (U32)pBitmap->pixels_wide - 4) {
        n = U_DIALOG_u16ExtractTextIntoLines(t, lines, font, (U16)(pBitmap->pixels_wide - 8), FALSE);
        if (n > 5) n = 5;
        width = 0;
        for (U32 i = 0; i < n; i++)
            if (lines[i].u16WidthOfLine + 4u > width) width = lines[i].u16WidthOfLine + 4u;
    }
    POINT anchor = {pBitmap->pixels_wide / 2, pBitmap->pixels_high / 2};
    U_DIALOG_vDrawMessageBlockOutlined(pBitmap, t, font, 2, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER,
                                       &anchor, width, COLOR_colEntry(35), COLOR_colEntry(32),
                                       COLOR_colEntry(130));
}

void T_MMC_vOfferNavImport(int nSlot) {
    const std::string folder = T_MMC_sCardRoot(nSlot) + "TESSIX";
    bool found = false;
    if (FS_DIR* d = FS_OpenDir(folder.c_str())) {
        while (TESSIX_DIRENT* e = FS_ReadDir(d)) {
            char entry[256];
            FS_DirEnt2Name(e, entry);
            if (U_FILE_bCheckExtension(entry, "ZJ") || U_FILE_bCheckExtension(entry, "QNV")) found = true;
        }
        FS_CloseDir(d);
        L_CLOCK_Sleep(1000);
    }
    if (!found) return;
    U32 navigating = 0;
    if (!H_DATABASE_bFetchU32(FCC("INIP"), &navigating) || navigating != 0) {
        const U32 t = now();
        s_u32ImportStart = t;
        s_bImportMessage = TRUE;
        registerMessage(T_MMC_vDrawImportMessage);
        return;
    }
    T_NAV_DATA_vImportFromMMC(nSlot);
}

namespace {

// The start-up screens (splash, start menu, disclaimers) take the keys: a card's questions wait
// until they are gone, whatever the system state says.
bool startingUp(bool stateKnown, U32 state) {
    if (stateKnown && state == STATE_STARTUP) return true;
    U32 view = 0;
    if (!H_DATABASE_bFetchU32(FCC("CVEW"), &view)) return false;
    return view == STARTUP_SPLASH_VIEW_PRIORITY || view == STARTUP_MENU_VIEW_PRIORITY ||
           view == STARTUP_ICE_MODE_DISCLAIMER || view == STARTUP_CHART_DISCLAIMER;
}

}  // namespace

void T_MMC_vCheckCards(void) {
    U32 state = 0;
    const bool known = H_DATABASE_bFetchU32(FCC("CCST"), &state);
    if (known && state != STATE_UPDATING_CODE) s_eReturnState = state;
    if (startingUp(known, state) || state == STATE_BURN_IN || state == STATE_DIAGNOSTIC ||
        state == STATE_INLINE_TEST) {
        if (s_pCheckTimer) L_TIMER_Start(s_pCheckTimer, 2000, 0, SEMA_TIMER_MMC);
        return;
    }
    for (int slot = 0; slot < 2; slot++) {
        if (T_MMC_bCardUnmounted(slot)) continue;
        if (T_MMC_sCardFlags(slot).bCardPresent) {
            const bool present = DD_SD_bIsCardPresent((U8)slot);
            if (present && DD_SD_bSameCardPresent((U8)slot)) continue;
            // Gone, or another card in its place: one taken out and another put in while the
            // watcher let the slot settle wakes this task once, with a card there. The old one is
            // put out of service all the same, so that whoever follows "CSD0"/"CSD1" reads the
            // new one afresh. Unmounted before they turn false, so that they find the card gone
            // and the thumbnail list without it.
            if (present) log_me("[%d]%s: another card in slot %d", 0, "T_MMC_vCheckCards", slot);
            T_MMC_vSetGoneFlags(slot);
            L_CLOCK_Sleep(1000);
            DD_SD_vUmount((U8)slot);
            T_MMC_vTakeOutOfService(slot);
            if (!present) continue;
        }
        T_MMC_vSetGoneFlags(slot);
        if (!DD_SD_bInitCard((U8)slot)) continue;
        bringIntoService(slot);
    }
    s_bSDcardInitCheck = FALSE;
}

void T_MMC_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", 0, "T_MMC_vMain", (long)gettid());
    if (H_DATABASE_bUpdateEverythingU32(FCC("TMMC"), M_MMC, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT))
        ERROR_FATAL("Somebody else registered the MMC Task Maibox");
    H_DATABASE_bUpdateValueBoolean(FCC("CSD0"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("CSD1"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueVoidPointer(FCC("CCHA"), nullptr, P_NORMAL);
    H_DATABASE_bUpdateValueVoidPointer(FCC("CCH1"), nullptr, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CTCU"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("CSNE"), FALSE, P_NORMAL);
    s_pCheckTimer = L_TIMER_Allocate();
    L_TIMER_Start(s_pCheckTimer, 2, 0, SEMA_TIMER_MMC);
    for (int slot = 0; slot < 2; slot++) T_MMC_vSetGoneFlags(slot);
    s_pWarningTimer = L_TIMER_Allocate();
    H_DATABASE_bRegisterForDataWithConditions(FCC("DLUA"), M_MMC, TRUE, FALSE, FALSE);
    T_MMC_vSetUpdateQueried(FALSE);
    const SEMA waitList[] = {SEMA_MBOX_MMC, SEMA_TIMER_MMC, SEMA_TIMER_ZADAVEZOR_MSG, 0};
    for (;;) {
        const S32 woken = L_SEMA_WaitMultiple(waitList);
        if (woken == (S32)SEMA_TIMER_ZADAVEZOR_MSG) {
            U_VIEW_bUnRegisterLayer(MMC_WARNING_MESSAGE_LAYER);
            s_bWarningShown = FALSE;
            L_SEMA_Signal(SEMA_VIEW_UPDATE);
        } else if (woken == (S32)SEMA_MBOX_MMC) {
            while (MsgHeader* msg = L_MBOX_Receive(M_MMC)) {
                handleMail(reinterpret_cast<GENERIC_MESSAGE*>(msg));
                H_MEMORY_vDumpMail(msg);
            }
        } else if (woken == (S32)SEMA_TIMER_MMC && !s_bChecksStopped) {
            T_MMC_vCheckCards();
        }
    }
}

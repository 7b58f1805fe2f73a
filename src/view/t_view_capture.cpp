/*
 * Freezes the screen into a leased display page for the card task to save, and leases pages into
 * which that task loads saved pictures. A capture fills a page, makes it the frozen picture,
 * clears s_bOkToCapture and posts the bitmap; T_VIEW_vHandleReleaseBitmap later ends the freeze
 * and gives the page back. Picture loads share the counter s_u32LatestRequestID, which
 * T_VIEW_vFreeSnapshotImage uses to cancel loads before the page is returned.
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

using namespace treview;

// --- Capture ---

void T_VIEW_vScreenCapture(void) {
    if (!s_bOkToCapture) {
        click(false);
        return;
    }
    // Capturing during a playback also pauses it.
    if (s_eSRViewState.load() == SR_VIEW_PLAYBACK) setU32(FCC("CPSP"), PLAYBACK_MODE_PAUSED);
    U32* page = H_DISPLAY_pu32GetDisplayBuffer();
    if (!page) {
        click(false);
        return;
    }
    s_pFrozenBitmap = G_BUFFERS_pCreateFullScreenBitmapHeader();
    s_pFrozenBitmap->pBuffer = page;
    H_DISPLAY_vScreenDump(reinterpret_cast<SCREEN_BUFFER*>(page));
    if (!s_pFrozenTimer) s_pFrozenTimer = L_TIMER_Allocate();
    // While the picture is frozen, SEMA_TIMER_VIEW_UPDATE is signalled every half second; the
    // timer is allocated once and kept for later captures.
    if (s_pFrozenTimer) L_TIMER_Start(s_pFrozenTimer, 500, 500, SEMA_TIMER_VIEW_UPDATE);
    T_VIEW_vSetFrozenBitmap(s_pFrozenBitmap);
    s_bOkToCapture = false;
    // The card task gives the click once it knows whether the snapshot was saved.
    const MBOX mmc = U_MAIL_mbxTaskMailbox(FCC("TMMC"));
    // Without a card task mailbox m stays null and takes the same way out as a failed post.
    auto* m = mmc ? U_MAIL_pNew<MSG_GET_SCREEN_DUMP>(CMD_ID_SCREEN_DUMP) : nullptr;
    if (m) m->pBitmap = s_pFrozenBitmap;
    if (!m || !U_MAIL_bPost(mmc, m, MSG_PRIORITY_NORMAL)) {
        // Nobody will save it: unfreeze at once.
        T_VIEW_vHandleReleaseBitmap();
        s_bOkToCapture = true;
        click(false);
    }
}

void T_VIEW_vHandleLongMark(void) {
    if (s_eSRViewState.load() == SR_VIEW_RECORDING || !s_bOkToCapture) {
        click(false);
        return;
    }
    T_VIEW_vScreenCapture();
}

void T_VIEW_vHandleReleaseBitmap(void) {
    if (!s_pFrozenBitmap) return;
    if (s_pFrozenTimer) L_TIMER_Stop(s_pFrozenTimer);
    // Frames copy from the frozen bitmap while it is set, so it is unset before its page and
    // header are given back.
    T_VIEW_vSetFrozenBitmap(nullptr);
    H_DISPLAY_vFreeDisplayBuffer(s_pFrozenBitmap->pBuffer);
    G_BUFFERS_vFreeFullScreenBitmapHeader(s_pFrozenBitmap);
    s_pFrozenBitmap = nullptr;
}

BOOLEAN T_VIEW_bRequestSnapshotImage(BITMAP** pBitmap, char* sName, SEMA sema) {
    if (!*pBitmap) {
        U32* page = H_DISPLAY_pu32GetDisplayBuffer();
        if (!page) return FALSE;
        *pBitmap = G_BUFFERS_pCreateFullScreenBitmapHeader();
        (*pBitmap)->pBuffer = page;
        G_BMP_vSet(*pBitmap, ct(34));
    }
    // A page already handed to the card task is filled there, before the picture is decoded into it,
    // so that only one task writes it.
    const std::string name = cutWithExtension(sName, "PNG");
    // fetch_add returns the old count: with 7 stored, this request becomes 8 and the counter holds
    // 8.
    const U32 id = s_u32LatestRequestID.fetch_add(1) + 1;
    const MBOX mmc = U_MAIL_mbxTaskMailbox(FCC("TMMC"));
    if (!mmc) {
        // The semaphore is signalled although nothing was loaded, so a waiter is not left hanging;
        // the page keeps what it held.
        if (sema) L_SEMA_Signal(sema);
        return TRUE;
    }
    auto* m = U_MAIL_pNew<MSG_LOAD_BITMAP>(CMD_ID_LOAD_BMP);
    m->pBitmap = *pBitmap;
    // The name above dies with this call, so the message carries its own copy.
    m->pFileName = U_UTILS_strdup(name.c_str());
    m->u32RequestID = id;
    m->pu32LatestRequestID = &s_u32LatestRequestID;
    m->ackSema = sema;
    if (!U_MAIL_bPost(mmc, m, MSG_PRIORITY_NORMAL) && sema) L_SEMA_Signal(sema);
    return TRUE;
}

void T_VIEW_vFreeSnapshotImage(BITMAP* pBitmap) {
    if (!pBitmap) return;
    // A load still queued or running for this page must not write it once it is given back.
    T_MMC_vCancelImageLoads(pBitmap, s_u32LatestRequestID.load());
    H_DISPLAY_vFreeDisplayBuffer(pBitmap->pBuffer);
    G_BUFFERS_vFreeFullScreenBitmapHeader(pBitmap);
}

void T_VIEW_vDrawSnapshotPreviewBorder(BITMAP* pBitmap) {
    for (S32 k = 0; k < 3; k++) {
        // Three nested boxes make a border three pixels thick: k = 2 starts at (2, 2) and measures
        // 796 by 476.
        POINT p = {k, k};
        G_BOX_vDraw(pBitmap, ct(241), &p, (U32)(800 - 2 * k), (U32)(480 - 2 * k));
    }
}

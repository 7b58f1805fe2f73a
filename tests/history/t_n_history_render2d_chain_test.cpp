// The history task takes columns as the process task hands them over, and the view task draws
// them with the full-screen 2D renderer onto the page on display.

#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "fixtures/test_util.h"
#include "graphics/g_color.h"
#include "history/history_fixture.h"
#include "history/t_n_history.h"
#include "history/t_n_history_intake.h"
#include "history/t_n_history_keys.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_task.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/u_convert.h"
#include "sonar/t_n_process_internal.h"
#include "view/view_fixture.h"

namespace {

using tessix_test::eventually;

constexpr U32 kBottomSample = 300;  // of 480 shown: row 479 - 300 from the bottom
constexpr COLOR kEcho = 0x80C0;

class HistoryToPage : public tessix_test::ViewTaskTest {
protected:
    void SetUp() override {
        ViewTaskTest::SetUp();
        U_CONVERT_vInitialiseConversionUtility();
        COLOR_vFetchColorTableSection(0, 256, m_saved);
        T_N_HISTORY_vResetState();
        H_DATABASE_bUpdateValueU32(FCC("CCST"), 1, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SSRW"), 0, P_NORMAL);
        H_DATABASE_bUpdateValueBoolean(FCC("SSCI"), FALSE, P_NORMAL);  // no colour bar at the right edge
        H_DATABASE_bUpdateValueU32(FCC("SICS"), 0, P_NORMAL);
        vInitializeAccumulators();
        // The view first: the history task sets its windows up for the view on show.
        ASSERT_TRUE(reg(SONAR_VIEW_PRIORITY, USED_BY_NONE, 0, SPLIT_FULL_WINDOW, 0, false, 0, true,
                        T_N_HISTORY_vDrawFullScreenSonar));
        T_VIEW_vSetBackgroundLayer(SONAR_VIEW_PRIORITY);
        ASSERT_TRUE(eventually([] { return currentView() == SONAR_VIEW_PRIORITY; }));
        L_MBOX_DefineSema(M_HISTORY, SEMA_MBOX_HISTORY);
        ASSERT_EQ(L_TASK_Start(HISTORYTASK), lsSUCCESS);
        L_SEMA_Wait(SEMA_TNHIST_WAIT);
        for (const char* k : {"TPNG", "TSNR"})
            H_DATABASE_bUpdateValueU32(history_test::fourcc(k), 1, P_NORMAL);
        mailHistory();
    }
    // The task ends before what it set up for the pane is put back: its key registrations stay
    // with the history's flags for the process, and a later test of the registrations would find
    // the 2D pane's keys taken already.
    void TearDown() override {
        if (H_DATABASE_bFetchU32(FCC("TSMG"), nullptr)) {  // the task started
            auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
            m->Cmd = CMD_ID_SHUTDOWN;
            L_MBOX_SendWait(M_HISTORY, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
            H_MEMORY_vFree(m);
        }
        T_N_HISTORY_vResetKeys();
        COLOR_vSetColorTableSection(0, 256, m_saved);
    }
    static void mailHistory() { history_test::vSettleHistoryTask(); }
    COLOR m_saved[256];
};

TEST_F(HistoryToPage, PingsWithABottomShowItAtItsRowOnTheDisplayedPage) {
    L_MUTEX_LockWait(RES_S_INFO);
    GRAYSCALE_TABLE& t = g_sHistory.StandardBeamGrayScaleTable;
    for (U32 v = 0; v < 256; v++) t.acColor[v] = (COLOR)(0x8000 | v);
    t.ePostProcessMode = POST_PROCESS_NONE;
    g_sHistory.bDrawDepthLine = FALSE;
    g_sHistory.SonarViewInfo.u32DepthLines = 0;
    SONAR_WINDOW& w = g_sHistory.SonarViewInfo.Window[0];
    w.bManualDepthRange = TRUE;
    w.u32UpperSample = 0;
    w.u32LowerSample = 480;
    w.u32UpperDigits = 0;
    w.u32LowerDigits = 30;
    const BEAM beam = w.Beam;
    L_MUTEX_Unlock(RES_S_INFO);
    ASSERT_LT(beam, STORED_BEAMS);

    // Pings of 20,000 samples: water, then the bottom from sample 300 on.
    RETURN_ACCUMULATOR* a = T_N_PROCESS_pAccumulator(beam);
    U8* data = a->pu8Data[a->u8Use];
    std::fill(data, data + 20000, 0x10);
    std::fill(data + kBottomSample, data + 20000, 0xC0);
    a->u32NumberOfSamples[a->u8Use] = 20000;
    for (U32 i = 0; i < 200; i++) T_N_HISTORY_vAddColumns(1, beam, 1);  // as the process task does

    // The newest columns at the right edge: the first row of the bottom's colour from the top is
    // the bottom's row.
    const PIXEL bottomRow = 479 - (PIXEL)kBottomSample;
    auto firstEchoRow = [](PIXEL x) {
        const std::vector<U16> page = shownPage();
        for (PIXEL y = 479; y >= 0; y--)
            if (page[(size_t)(479 - y) * 800 + (size_t)x] == kEcho) return y;
        return (PIXEL)-1;
    };
    // Plain frames, as the process task asks for them: expedited ones leave the whole-picture
    // redraw for later, so a stream of them can keep the columns off the page. The picture
    // scrolls in over several frames; on a loaded machine under ThreadSanitizer that took 12 s, and a
    // request every few milliseconds only queues frames the view task has not drawn yet.
    EXPECT_TRUE(eventually([&] {
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        return std::abs(firstEchoRow(790) - bottomRow) <= 2 && std::abs(firstEchoRow(700) - bottomRow) <= 2;
    }, 60000, 20)) << firstEchoRow(790)
        << " " << firstEchoRow(700);
    EXPECT_NE(shownPixel(790, bottomRow + 40), kEcho);
    // Older than the 200 columns taken: no echo.
    EXPECT_EQ(firstEchoRow(500), -1);
    mailHistory();
}

}  // namespace

#pragma once
// A frame bitmap and sonar windows whose rings hold known columns, for the renderer tests. A
// failing test leaves the frame as a PNG in its temporary folder.

#include <stdio.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_pixel.h"
#include "graphics/g_png.h"
#include "graphics/g_truetype.h"
#include "history/history_fixture.h"
#include "history/t_n_history_intake.h"
#include "history/t_n_history_render2d.h"
#include "history/t_n_history_windows.h"

namespace history_test {

constexpr COLOR kFrame = 0x1111;       // the frame before drawing
constexpr COLOR kWhite = 0xFFFE;       // colour-table entry 35
constexpr COLOR kEdge = 0x0131;        // entry 131
constexpr COLOR kBlack = 0x0032;       // entry 32
constexpr COLOR kBackground = 0x0841;  // the picture's background

class RenderTest : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        T_N_HISTORY_vCreateHistoryBitmaps();
        gCOLOR_pcolColorTable[35] = kWhite;
        gCOLOR_pcolColorTable[131] = kEdge;
        gCOLOR_pcolColorTable[32] = kBlack;
        g_sHistory.BackGroundColor = kBackground;
        g_sHistory.bDrawDepthLine = FALSE;
        GRAYSCALE_TABLE& t = g_sHistory.StandardBeamGrayScaleTable;
        for (U32 v = 0; v < 256; v++) t.acColor[v] = (COLOR)(0x8000 | v);
        t.ePostProcessMode = POST_PROCESS_NONE;
        setU32("SICS", 0);
        setU32("SSRW", 0);
        setFloat("SSRT", 1.0f);
        m_frame.reset(G_BUFFERS_pCreateFullScreenBitmap());
        G_BMP_vSet(m_frame.get(), kFrame);
    }
    void TearDown() override {
        if (HasFailure()) {
            const std::string name =
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::string file = m_dir.file("frame.png");
            G_PNG_bWriteBitmap(file.c_str(), m_frame.get());
            printf("frame of %s written to %s\n", name.c_str(), file.c_str());
        }
        s_bEndFill = FALSE;
        HistoryTest::TearDown();
    }

    // Column c of window w's ring.
    static COLOR ringColour(U32 w, U32 c) { return (COLOR)(0x1000 * (w + 2) + c); }

    // Shows the view with beam 1 selected; every ring holds its known columns, the newest at 799,
    // windows span 100 units over 480 samples and no depth lines are drawn.
    void show(LAYER_ID view) {
        g_sHistory.beamSelect = 1;
        setView(view);
        vSetupSonarWindows();
        SONAR_VIEW_INFO& v = g_sHistory.SonarViewInfo;
        v.u32DepthLines = 0;
        v.RTSBeam = 1;
        v.unitsDepth = U_FEET;
        v.bPescal = FALSE;
        for (U32 i = 0; i < SONAR_WINDOWS; i++) {
            SONAR_WINDOW& w = win(i);
            if (!w.ScreenHistory.pBmp) continue;
            BITMAP* r = w.ScreenHistory.pBmp;
            for (S32 x = 0; x < r->pixels_wide; x++)
                for (S32 y = 0; y < r->pixels_high; y++)
                    *G_PIXEL_pu16Physical(r, x, y) = ringColour(i, (U32)x);
            w.ScreenHistory.u16NextFreeColumn = 0;
            w.bTriggerTotalScreenUpdate = FALSE;
            w.u32UpperDigits = 0;
            w.u32LowerDigits = 100;
            w.u32UpperSample = 0;
            w.u32LowerSample = 480;
            w.fUpperDisplayedMetres = 0;
            w.fLowerDisplayedMetres = 30;
        }
    }
    // Every column of beam b's store holds 2000 samples of value(column, sample).
    template <typename F>
    void fillStore(BEAM b, U32 next, F value) {
        history_test::vFillStore(m_data[b], b, next, 2000, value);
    }
    static WINDOW_SPECIFICATION spec(LAYER_ID layer, S32 left, S32 right) {
        WINDOW_SPECIFICATION s = {};
        s.currentLayer = layer;
        s.activeWindow = SPLIT_FULL_WINDOW;
        s.drawWindowType = left == 0 && right == 799 ? SPLIT_FULL_WINDOW : SPLIT_RIGHT_WINDOW;
        s.drawWindow = {left, 479, right, 0};
        return s;
    }
    BITMAP* frame() { return m_frame.get(); }
    COLOR at(S32 x, S32 y) { return *G_PIXEL_pu16Logical(m_frame.get(), x, y); }

    std::unique_ptr<BITMAP, void (*)(BITMAP*)> m_frame{nullptr, G_BUFFERS_vFreeFullScreenBitmap};
    std::vector<U8> m_data[STORED_BEAMS];
    tessix_test::TempDir m_dir;
};

}  // namespace history_test

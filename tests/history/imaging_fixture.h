#pragma once
// Rings of known content and a full page to draw the imaging pictures into. Every ring pixel
// encodes its window, column and sample, so a test can tell which ring, which column (age) and
// which sample landed on a screen pixel.

#include "graphics/canvas.h"
#include "graphics/g_truetype.h"
#include "history/history_fixture.h"
#include "history/t_n_history_windows.h"
#include "view/u_view.h"

namespace history_test {

// Ring pixel of window w, ring column c, sample s (row from the ring's top).
inline COLOR ringColour(U32 w, U32 c, U32 s) {
    return (COLOR)(0x0101 + w * 30011u + c * 1021u + s * 7u);
}

class ImagingTest : public HistoryTest {
protected:
    static constexpr COLOR kBlack32 = 0x0841, kBlack131 = 0x0020, kWhite = 0xFFDF;
    void SetUp() override {
        HistoryTest::SetUp();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        // Fixed-role entries get colours no ring pixel is likely to have.
        const COLOR fixed[][2] = {{32, kBlack32}, {131, kBlack131}, {35, kWhite},  {236, 0x3186},
                                  {237, 0x4208},  {238, 0x528A},    {239, 0x630C}, {241, 0xFC00}};
        for (const auto& f : fixed) COLOR_vSetColorTableSection(f[0], 1, &f[1]);
        T_N_HISTORY_vCreateHistoryBitmaps();
        setUnits(U_METRES);
        setU32("ICAC", 0);
        setU32("SSVL", 0);
        setU32("VKRO", 1);
    }
    // Sets the windows up for a view and fills every ring; the newest column is next - 1.
    void setupView(LAYER_ID view, SPLIT_WINDOW_TYPE split = SPLIT_FULL_WINDOW, U16 next = 10) {
        setView(view, split);
        vSetupSonarWindows();
        for (U32 w = 0; w < SONAR_WINDOWS; w++) {
            SONAR_HISTORY& r = win(w).ScreenHistory;
            for (S32 c = 0; c < r.pBmp->pixels_wide; c++)
                for (S32 s = 0; s < r.pBmp->pixels_high; s++)
                    *G_PIXEL_pu16Physical(r.pBmp, c, s) = ringColour(w, (U32)c, (U32)s);
            r.u16NextFreeColumn = next;
            win(w).bTriggerTotalScreenUpdate = FALSE;
        }
    }
    // The ring column `age` columns older than the newest.
    static U32 columnOfAge(U32 w, U32 age) {
        const SONAR_HISTORY& r = win(w).ScreenHistory;
        const U32 n = (U32)r.pBmp->pixels_wide;
        return (r.u16NextFreeColumn + 8 * n - 1 - age) % n;
    }
    static WINDOW_SPECIFICATION spec(LAYER_ID view, SPLIT_WINDOW_TYPE pane, WINDOW_LOCATION clip,
                                     SPLIT_WINDOW_TYPE active = SPLIT_FULL_WINDOW) {
        WINDOW_SPECIFICATION s{};
        s.currentLayer = view;
        s.activeWindow = active;
        s.drawWindowType = pane;
        s.drawWindow = clip;
        return s;
    }
    static constexpr WINDOW_LOCATION kFullScreen = {0, 479, 799, 0};

    tessix_test::Canvas m_page{800, 480};
};

}  // namespace history_test

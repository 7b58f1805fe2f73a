// The sonar renderers draw on the view task from copies they take under mutex 28, while the
// history task changes the blends a transducer brings and the process task clears the rings as a
// playback starts. ThreadSanitizer (the history folder runs under it) reports a copy taken beside a
// write that holds neither the copy's lock nor the ring's.

#include <atomic>
#include <thread>

#include "history/imaging_fixture.h"
#include "history/t_n_history.h"
#include "history/t_n_history_downscan.h"
#include "history/t_n_history_palette.h"
#include "history/t_n_history_playback.h"
#include "history/t_n_history_render2d.h"

namespace {

using history_test::ImagingTest;

class RendererCopies : public ImagingTest {
protected:
    void TearDown() override {
        s_db_TransducerSelect = 0;
        ImagingTest::TearDown();
    }
};

TEST_F(RendererCopies, TheTransducerChangesWhileTheSonarIsCopied) {
    setupView(SONAR_VIEW_PRIORITY);
    std::atomic<bool> done{false};
    // A true down-looking transducer (15), then one without such a beam (1), again and again.
    std::thread history([&] {
        for (int i = 0; i < 300; i++) {
            s_db_TransducerSelect = i % 2 ? 15 : 1;
            T_N_HISTORY_vSetWKBeamBlend();
        }
        done = true;
    });
    bool copied = true;
    while (!done && copied) {
        SONAR_SNAPSHOT snap;
        copied = T_N_HISTORY_bTakeWindowSnapshot(SONAR_VIEW_PRIORITY, 0, TRUE, &snap) == TRUE;
    }
    history.join();
    EXPECT_TRUE(copied);
    // The last change stands in the next copy: transducer 15 has the down-looking beam of its own.
    SONAR_SNAPSHOT snap;
    ASSERT_TRUE(T_N_HISTORY_bTakeWindowSnapshot(SONAR_VIEW_PRIORITY, 0, TRUE, &snap));
    EXPECT_TRUE(snap.bIsTrueWK);
    EXPECT_EQ(g_sHistory.sBeamInfo[4].beamBlend, BEAM_NADREL_PICTURE);
    EXPECT_EQ(g_sHistory.sBeamInfo[2].beamBlend, NO_BEAM);
}

TEST_F(RendererCopies, APlaybackStartsWhileTheDownLookingPictureIsDrawn) {
    setupView(NADRELIMAGING_VIEW_PRIORITY);
    const WINDOW_SPECIFICATION s = spec(NADRELIMAGING_VIEW_PRIORITY, SPLIT_FULL_WINDOW, kFullScreen);
    std::atomic<bool> done{false};
    std::thread process([&] {
        for (int i = 0; i < 20; i++) T_N_HISTORY_vPrepareForPlayback();
        done = true;
    });
    while (!done) {
        WINDOW_SPECIFICATION pane = s;
        T_N_HISTORY_vDrawNadrelImaging(m_page.bitmap(), &pane);
    }
    process.join();
    // The rings start again empty: the next picture is the background where the old columns were.
    EXPECT_EQ(win(0).ScreenHistory.u16NextFreeColumn, 0);
    WINDOW_SPECIFICATION pane = s;
    T_N_HISTORY_vDrawNadrelImaging(m_page.bitmap(), &pane);
    EXPECT_EQ(m_page.At(400, 240), g_sHistory.BackGroundColor.load());
}

}  // namespace

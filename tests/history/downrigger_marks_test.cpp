// The downrigger marks of the sonar page, fed by a simulated downrigger master through the
// control-head profile as the unit would be.
#include <math.h>
#include <string.h>

#include <atomic>
#include <memory>
#include <thread>

#include "accessory/u_plendor_control_profile.h"
#include "fixtures/downrigger_master.h"
#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_pixel.h"
#include "history/render_fixture.h"
#include "history/t_n_history.h"
#include "history/t_n_history_overlays.h"
#include "menu/t_info_layers.h"

namespace downrigger_marks_test {

using namespace history_test;
using tessix_test::DownriggerMaster;

// The profile leaves Uninitialized once per process.
TESSIX_PROCESS_PER_TEST(DownriggerMarks);

S64 bits(float f) {
    U32 u;
    memcpy(&u, &f, sizeof u);
    return (S64)(S32)u;
}

class DownriggerMarks : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        H_DATABASE_bUpdateValueBoolean(FCC("SCW0"), TRUE, P_NORMAL);
        H_DATABASE_bUpdateValueBoolean(FCC("SCH0"), FALSE, P_NORMAL);
    }
    DownriggerMaster master;
};

TEST_F(DownriggerMarks, AConnectedDownriggerIsMarkedAtItsDepthUntilItGoes) {
    ASSERT_TRUE(master.pair());
    // Downrigger 2 carries label 2, at 12.5 m.
    master.notifyDevice("downrigger2", "0A:0B:0C:0D:0E:0F", "Two", true);
    master.notifyItems({{"downriggerAll", "SBL2", PlendorDeviceLabel_2}, {"downrigger2", "RDLC", bits(12.5f)}});
    DOVRIG_DISPLAY d;
    memset(&d, 0x55, sizeof d);
    T_N_HISTORY_vScanDovrigs(&d, FCC("SCW0"), FCC("SCH0"));
    const BOOLEAN connected[4] = {FALSE, TRUE, FALSE, FALSE};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(d.bConnected[k], connected[k]) << k;
        EXPECT_EQ(d.fDepth[k], k == 1 ? 12.5f : 0.0f) << k;
    }
    EXPECT_EQ(d.u32Number, 1u);
    EXPECT_EQ(d.bCwEnable, TRUE);
    EXPECT_EQ(d.bVtEnable, FALSE);

    // The page: the column of one downrigger (36 pixels) right of the picture, the pennant of
    // label 2 in it at 12.5 m of the 0 to 30 m shown.
    show(SONAR_VIEW_PRIORITY);
    WINDOW_SPECIFICATION s = spec(SONAR_VIEW_PRIORITY, 0, 799);
    T_N_HISTORY_vDrawFullScreenSonar(frame(), &s);
    std::unique_ptr<BITMAP, void (*)(BITMAP*)> icon{G_BUFFERS_pCreateFullScreenBitmap(),
                                                    G_BUFFERS_vFreeFullScreenBitmap};
    const COLOR kNone = 0x0BAD;
    G_BMP_vSet(icon.get(), kNone);
    const POINT mark = {797 + 3 - 36, (S32)(480.0f - 480.0f / 30.0f * 12.5f - 11.0f)};
    G_ICON_vPut(icon.get(), &WSVGA_Dovrig_Depth_Indicator_2, &mark);
    // It has just moved from 0 m: its moving line shows under it.
    COLOR outline = 0;
    const COLOR fill = T_INFO_u32GetVantrekOverlayColor(SONAR_VIEW_PRIORITY, &outline);
    const COLOR rows[4] = {outline, fill, fill, outline};
    for (S32 i = 0; i < 4; i++) G_LINE_vDrawRow(icon.get(), rows[i], 0, mark.x, mark.y + 10 + i);
    int pixels = 0, matching = 0;
    for (S32 x = 0; x < 800; x++)
        for (S32 y = 0; y < 480; y++) {
            const COLOR c = *G_PIXEL_pu16Logical(icon.get(), x, y);
            if (c == kNone) continue;
            pixels++;
            matching += at(x, y) == c;
        }
    ASSERT_GT(pixels, 20);
    EXPECT_EQ(matching, pixels);
    EXPECT_EQ(at(700, 240), ringColour(0, 799 - (760 - 700)));  // the picture ends at 760

    // Another label's depth moves nothing; the master reports downrigger 2 gone.
    master.notifyDevice("downrigger2", "0A:0B:0C:0D:0E:0F", "Two", false);
    T_N_HISTORY_vScanDovrigs(&d, FCC("SCW0"), FCC("SCH0"));
    EXPECT_EQ(d.u32Number, 0u);
    EXPECT_EQ(d.bConnected[1], FALSE);
    G_BMP_vSet(frame(), kFrame);
    T_N_HISTORY_vDrawFullScreenSonar(frame(), &s);
    matching = 0;
    for (S32 x = 0; x < 800; x++)
        for (S32 y = 0; y < 480; y++) {
            const COLOR c = *G_PIXEL_pu16Logical(icon.get(), x, y);
            if (c != kNone) matching += at(x, y) == c;
        }
    EXPECT_LT(matching, pixels / 2);
    EXPECT_EQ(at(799, 240), ringColour(0, 799));  // no column: the picture is full width

    // A depth that is no number counts as not valid.
    master.notifyDevice("downrigger2", "0A:0B:0C:0D:0E:0F", "Two", true);
    master.notifyItems({{"downrigger2", "RDLC", bits(NAN)}});
    T_N_HISTORY_vScanDovrigs(&d, FCC("SCW0"), FCC("SCH0"));
    EXPECT_EQ(d.u32Number, 1u);
    EXPECT_EQ(d.fDepth[1], 0.0f);
}

// The history task scans while the host task takes the master's notices.
TEST_F(DownriggerMarks, ScanningWhileTheHostWritesIsSafe) {
    ASSERT_TRUE(master.pair());
    std::atomic<bool> done{false};
    std::thread history([&] {
        DOVRIG_DISPLAY d;
        while (!done.load()) {
            T_N_HISTORY_vScanDovrigs(&d, FCC("SCW0"), FCC("SCH0"));
            if (d.u32Number > 4) ADD_FAILURE() << d.u32Number;
        }
    });
    for (int i = 0; i < 200; i++) {
        master.notifyDevice(i % 2 ? "downrigger3" : "downrigger2", "0A:0B:0C:0D:0E:0F", "Rig", i % 3 != 0);
        master.notifyItems({{"downriggerAll", i % 2 ? "SBL1" : "SBL3", PlendorDeviceLabel_1 + i % 4},
                            {"downrigger3", "RDLC", bits((float)i)}});
    }
    done = true;
    history.join();
}

}  // namespace downrigger_marks_test

// Depth labels of the live map: thinning by scale, the strict clip, and the upright angle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/g_buffers.h"
#include "graphics/g_pixel.h"
#include "graphics/g_truetype.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_overlay.h"
#include "nav_unit.h"

namespace {

TEST(ZqlLabelAngle, ChartRotationLessContourIsKeptUpright) {
    const double kDeg = M_PI / 180;
    const struct {
        double chartDeg, contourDeg, expectDeg;
    } cases[] = {{30, 200, 10},  {0, 0, 0},      {0, 90, -90}, {0, 91, 89},
                 {0, -100, -80}, {350, 10, -20}, {10, 725, 5}};
    for (const auto& c : cases)
        EXPECT_NEAR(T_NAV_dZQLLabelAngle(c.chartDeg * kDeg, c.contourDeg) / kDeg, c.expectDeg, 1e-9)
            << c.chartDeg << " " << c.contourDeg;
}

class ZqlLabels : public navtest::NavUnit {
protected:
    void SetUp() override {
        NavUnit::SetUp();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        G_TRUETYPE_vSelectFontSet(0);
        G_TRUETYPE_vSetASCIIMode(FALSE);
        G_BUFFERS_pCreateBitmap(800, 480, &m_bmp, m_pixels.data());
        m_nvi.pBitmap = &m_bmp;
        m_nvi.nPixelsPerMMM = 1 << 20;  // a metre a pixel
        gr_ResetRotationContext(&m_nvi.RotContext);
        gr_SetRotationAngle(&m_nvi.RotContext, 0);
        s_u32CurrentDepthUnit = U_METRES;
    }
    bool changedNear(S32 x, S32 y) {
        for (S32 j = y - 8; j <= y + 8; j++)
            for (S32 i = x - 6; i <= x + 6; i++)
                if (i >= 0 && i < 800 && j >= 0 && j < 480 && *G_PIXEL_pu16Logical(&m_bmp, i, j) != kGround)
                    return true;
        return false;
    }
    // Not a colour-table entry, so any text shows against it.
    static const U16 kGround = 0x1234;
    std::vector<U32> m_pixels = std::vector<U32>(800 * 480 / 2, kGround * 0x10001u);
    BITMAP m_bmp{};
    NAV_VIEW_INFO m_nvi{};
    // The record holds a resampled image of its own: too large for the stack.
    std::unique_ptr<ZQL_OVERLAY> m_pZql = std::make_unique<ZQL_OVERLAY>();
    ZQL_OVERLAY& m_zql = *m_pZql;
};

// Labels 30 px apart in rows 0-5; column 0 sits on the clip's left edge. After each drawn label
// the scan skips by the thinning step, and so do the rows with a drawn label.
TEST_F(ZqlLabels, ThinnedByScaleAndDroppedOnTheClipEdge) {
    const S32 kCentreMM = 1000000;
    auto pixelOf = [](int e, int f) { return POINT{30 + 30 * f, 40 + 70 * e}; };
    const struct {
        double scale;
        int step;
    } cases[] = {{1.0, 1}, {0.6, 2}, {0.3, 3}, {0.1, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale);
        std::fill(m_pixels.begin(), m_pixels.end(), kGround * 0x10001u);
        m_zql.MapLabels = ZQL_LABELS{};
        m_zql.MapLabels.bValid = TRUE;
        for (int e = 0; e < 6; e++)
            for (int f = 0; f < 26; f++) {
                ZQL_DEPTH_LABEL& l = m_zql.MapLabels.eDepthLabels[e][f];
                const POINT p = pixelOf(e, f);
                l.bIsValid = l.bConvertedIntoMM = TRUE;
                l.s32LabelLongMM = kCentreMM + p.x - 400;
                l.s32LabelLatMM = kCentreMM + p.y - 240;
                l.dDepth = 12.4;
            }
        T_NAV_vRenderZQLLabel(&m_nvi, &m_bmp, &m_zql, kCentreMM, kCentreMM, 30, 0, 770, 480, c.scale);
        for (int e = 0; e < 6; e++)
            for (int f = 0; f < 26; f++) {
                const bool rowDrawn = e % c.step == 0;
                const bool expect = rowDrawn && f >= 1 && (f - 1) % c.step == 0;
                const POINT p = pixelOf(e, f);
                EXPECT_EQ(changedNear(p.x, p.y), expect) << "row " << e << " column " << f;
            }
    }
}

// Zoomed far out a map's labels fall onto a few pixels: they never pile up into one another,
// and where even the thinned labels lie closer than a label is high none are drawn.
TEST_F(ZqlLabels, LabelsNeverRunIntoEachOther) {
    const S32 kCentreMM = 1000000;
    const auto place = [&](int f, S32 x, S32 y, double depth) {
        ZQL_DEPTH_LABEL& l = m_zql.MapLabels.eDepthLabels[0][f];
        l.bIsValid = l.bConvertedIntoMM = TRUE;
        l.s32LabelLongMM = kCentreMM + x - 400;
        l.s32LabelLatMM = kCentreMM + y - 240;
        l.dDepth = depth;
    };
    const auto draw = [&](double scale) {
        std::fill(m_pixels.begin(), m_pixels.end(), kGround * 0x10001u);
        T_NAV_vRenderZQLLabel(&m_nvi, &m_bmp, &m_zql, kCentreMM, kCentreMM, 0, 0, 800, 480, scale);
        std::vector<U16> out(m_pixels.size() * 2);
        memcpy(out.data(), m_pixels.data(), out.size() * 2);
        return out;
    };
    m_zql.MapLabels.bValid = TRUE;
    // One label alone: what it looks like.
    place(0, 400, 240, 24);
    const std::vector<U16> alone = draw(1.0);
    ASSERT_TRUE(changedNear(400, 240));
    // Others of other depths a few pixels away, the way a map 2 km across a pane lays them:
    // only the first is drawn, and the picture is that of the label alone.
    place(2, 403, 241, 21);
    place(4, 398, 238, 18);
    EXPECT_EQ(alone, draw(1.0)) << "labels drawn over each other";
    // One clear of them still has its place.
    place(6, 500, 240, 19);
    draw(1.0);
    EXPECT_TRUE(changedNear(500, 240));
    // So far out that label cells lie 4 pixels apart even five cells at a time: no labels.
    draw(0.02);
    EXPECT_FALSE(changedNear(400, 240));
    EXPECT_FALSE(changedNear(500, 240));
}

TEST_F(ZqlLabels, InvalidOrPendingLabelsAndMissingGridDrawNothing) {
    m_zql.MapLabels.bValid = TRUE;
    const auto label = [](BOOLEAN valid, BOOLEAN pending) {
        ZQL_DEPTH_LABEL l{};
        l.bIsValid = valid;
        l.bNeedUpdate = pending;
        l.bConvertedIntoMM = TRUE;
        l.dDepth = 5;
        return l;
    };
    m_zql.MapLabels.eDepthLabels[0][0] = label(TRUE, TRUE);    // pending
    m_zql.MapLabels.eDepthLabels[0][1] = label(FALSE, FALSE);  // invalid
    T_NAV_vRenderZQLLabel(&m_nvi, &m_bmp, &m_zql, 0, 0, 0, 0, 800, 480, 1);
    m_zql.MapLabels.eDepthLabels[0][2] = label(TRUE, FALSE);
    m_zql.MapLabels.bValid = FALSE;
    T_NAV_vRenderZQLLabel(&m_nvi, &m_bmp, &m_zql, 0, 0, 0, 0, 800, 480, 1);
    EXPECT_FALSE(changedNear(400, 240));
    m_zql.MapLabels.bValid = TRUE;
    T_NAV_vRenderZQLLabel(&m_nvi, &m_bmp, &m_zql, 0, 0, 0, 0, 800, 480, 1);
    EXPECT_TRUE(changedNear(400, 240));
}

}  // namespace

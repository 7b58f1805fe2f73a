// Whole-box answers of the highway view's point tests must hold for every point in the box, or a
// track run skipped by them would draw differently from one tested point by point; and the view's
// projection must be the maths library's.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "nav/t_nav_highway.h"

namespace {

TEST(PerspectiveBox, AnswersHoldForEveryPointInTheBox) {
    std::mt19937 rng(47);
    int rejected = 0, visible = 0;
    for (const S32 eye : {40, 4096, 1 << 16, 1 << 24}) {
        for (const S32 angle : {0, 20, 90, 137, 271}) {
            NAV_VIEW_INFO nvi{};
            nvi.nEyeOffsetMM = eye;
            nvi.nPixelsPerMMM = 1 << 20;
            gr_ResetRotationContext(&nvi.RotContext);
            gr_SetRotationAngle(&nvi.RotContext, angle);
            const NAV_PERSPECTIVE p(&nvi);
            std::uniform_int_distribution<S32> at(-5 * eye, 5 * eye), size(0, eye / 4);
            for (int b = 0; b < 400; b++) {
                const POINT lo{at(rng), at(rng)};
                const POINT hi{lo.x + size(rng), lo.y + size(rng)};
                const bool bRejected = p.bBoxRejected(lo, hi), bVisible = p.bBoxVisible(lo, hi);
                rejected += bRejected, visible += bVisible;
                if (!bRejected && !bVisible) continue;
                ASSERT_FALSE(bRejected && bVisible);
                // Corners, edges and inside points; the boundaries are where rounding bites.
                U32 any = 0, all = NAV_PERSP_ALL;
                std::uniform_int_distribution<S32> x(lo.x, hi.x), y(lo.y, hi.y);
                for (int k = 0; k < 64; k++) {
                    const POINT q{k & 1 ? hi.x : k & 2 ? lo.x : x(rng), k & 4 ? hi.y : k & 8 ? lo.y : y(rng)};
                    const U32 f = p.u32Flags(q);
                    any |= f, all &= f;
                    if (bVisible) {
                        ASSERT_EQ(f, NAV_PERSP_ALL) << eye << " " << angle << ": " << q.x << "," << q.y;
                    }
                }
                if (bRejected) {
                    const U32 sides = NAV_PERSP_RIGHT | NAV_PERSP_LEFT;
                    const bool oneMissing = (any & (sides | NAV_PERSP_NEAR)) != (sides | NAV_PERSP_NEAR);
                    const bool beyond = (all & sides) == sides && (any & NAV_PERSP_HORIZON) == 0;
                    EXPECT_TRUE(oneMissing || beyond) << eye << " " << angle << ": " << lo.x << "," << lo.y;
                }
            }
        }
    }
    // Both answers must actually come up, or the loop above proves nothing.
    EXPECT_GT(rejected, 1000);
    EXPECT_GT(visible, 200);
}

// The view's own projection must give the maths library's pixel for every point: rounding halves
// (small eye offsets make many), both sides of the fine-scale rescaling, points at and behind the
// eye and numerators too wide for the quick division.
TEST(PerspectiveProjection, EqualsTheMathsLibrary) {
    std::mt19937 rng(131);
    for (const S32 eye : {1, 2, 3, 40, 4096, 1 << 16, 1 << 24, 0x7FFFFFFF}) {
        for (const S32 ppm : {1, 1 << 10, 0x40000, 0x40001, 1 << 20, 0x7FFFFFFF}) {
            for (const S32 angle : {0, 20, 137, 271}) {
                NAV_VIEW_INFO nvi{};
                nvi.nEyeOffsetMM = eye;
                nvi.nPixelsPerMMM = ppm;
                nvi.CenterOffset = POINT{400, 440};
                gr_ResetRotationContext(&nvi.RotContext);
                gr_SetRotationAngle(&nvi.RotContext, angle);
                const NAV_PERSPECTIVE p(&nvi);
                const S64 span = std::min<S64>(6LL * eye + 8, 0x7FFFFFFF);
                std::uniform_int_distribution<S64> near(-span, span), any(INT32_MIN, INT32_MAX);
                for (int k = 0; k < 300; k++) {
                    const POINT q = k % 3 == 2 ? POINT{(S32)any(rng), (S32)any(rng)}
                                               : POINT{(S32)near(rng), (S32)near(rng)};
                    POINT want = q;
                    U_NAV_vConvertMMToHighwayViewPixel(&want, 0, &nvi.RotContext, &nvi.CenterOffset, ppm,
                                                       eye);
                    const POINT got = p.ptProject(q);
                    ASSERT_TRUE(got.x == want.x && got.y == want.y)
                        << eye << " " << ppm << " " << angle << ": " << q.x << "," << q.y;
                }
            }
        }
    }
}

TEST(PerspectiveBox, The3DViewTestsEveryPoint) {
    NAV_VIEW_INFO nvi{};
    nvi.nEyeOffsetMM = 4096;
    nvi.bPremiumRender = TRUE;
    gr_ResetRotationContext(&nvi.RotContext);
    const NAV_PERSPECTIVE p(&nvi);
    EXPECT_FALSE(p.bBoxRejected(POINT{-100000, -100000}, POINT{-90000, -90000}));
    EXPECT_FALSE(p.bBoxVisible(POINT{0, 0}, POINT{1, 1}));
}

}  // namespace

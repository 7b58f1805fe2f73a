// The chart image cache: taking and returning images, the lookup of the image for a view, the
// reuse test, and chart memory taking image slots away.

#include "charttask/t_chart_image.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

TESSIX_PROCESS_PER_TEST(ChartImages);

namespace {

constexpr S32 kScale = 14;
const POINT kCentre = {500000, 600000};

// An image rendered around kCentre at one pixel per metre: the requested centre's position in it
// is its offset from kCentre, rotated, from the bitmap's middle.
struct Image {
    // The defaults agree with those of lookup, so an image from render({}) is a candidate for a
    // plain lookup. The case tables fill these fields by position, so their order matters.
    S32 rotation = 0;
    S32 suitability = -30;
    bool complete = true;
    const char* path = "0AB";
    U8 type = CHART_TYPE_MAIN;
    U8 transparency = 0;
    S32 scale = kScale;
};

// Takes a slot and fills in what the lookup goes by, as if a chart had been drawn into it; no
// pixels are written. Taking makes a slot the newest, so the order of calls is the order of age.
// Null when no slot could be had.
CHART_IMAGE* render(const Image& i) {
    CHART_IMAGE* p = T_CHART_pGetUnusedChartImage();
    if (!p) return nullptr;
    // A slot just taken carries these two marks until the caller overwrites them, as happens
    // below, and can't be found before that.
    EXPECT_EQ(p->nChartScale, T_CHART_PREPARING_SCALE);
    EXPECT_EQ(p->nChartRotation, T_CHART_PREPARING_ROTATION);
    MAPCONTEXT2& m = p->MapContext;
    m = MAPCONTEXT2{};
    m.sMapHeader.slRightInMercatorMeters = 1 << 24;
    m.sMapHeader.slTopInMercatorMeters = 1 << 24;
    m.sMapHeader.slResolutionX = 1 << 24;
    m.sMapHeader.slResolutionY = 1 << 24;
    p->ptCenterRel = kCentre;
    gr_ResetRotationContext(&p->RotContext);
    gr_SetRotationAngle(&p->RotContext, (double)i.rotation);
    p->nChartRotation = i.rotation;
    p->nChartScale = i.scale;
    p->nSuitability = i.suitability;
    p->bRenderComplete = i.complete;
    p->bChartView = TRUE;
    snprintf(p->PathID, sizeof p->PathID, "%s", i.path);
    p->QuarvisTransparency = i.transparency;
    p->Chart_Type = i.type;
    p->dVossartScaleAdjustment = 1.0;
    return p;
}

struct Found {
    CHART_IMAGE* image;
    POINT at;
    BOOLEAN covered;
};

Found lookup(POINT centre, S32 rotation, bool offset = false, const char* path = "0AB", U8 type = CHART_TYPE_MAIN) {
    // Neither this position nor 7 is a result the tests expect of a hit, so an output that was not
    // written shows.
    Found f{nullptr, {-1, -1}, 7};
    f.image = T_CHART_pGetChartImage(&centre, rotation, kScale, &f.at, &f.covered, TRUE, offset ? TRUE : FALSE, path,
                                     0, type, FALSE);
    return f;
}

std::vector<CHART_IMAGE*> newestFirst() {
    std::vector<CHART_IMAGE*> out;
    for (CHART_IMAGE* p = T_CHART_pNewestChartImage(); p; p = p->pOlder) out.push_back(p);
    return out;
}

class ChartImages : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        U_CHART_GENERIC_vSetChartSourceZadavezor();
        T_CHART_vFreeAll();
        T_CHART_vInitChartImages();
        // In a 1024 by 768 image the requested centre is covered only strictly inside these
        // margins: x from 401 to 623, y from 301 to 467.
        T_CHART_vSetBorderPixels(400, 400, 300, 300);
    }
};

TEST_F(ChartImages, RotationDifference) {
    struct Case {
        S32 a, b, d;
    };
    // The difference is the shorter way round: 355 and 2 are 353 apart one way and 7 the other,
    // and 0 and 181 give 360 - 181 = 179. Whole turns and negative angles are covered too: 720 is
    // the same as 0.
    for (const Case& c : {Case{355, 2, 7}, Case{2, 355, 7}, Case{0, 180, 180}, Case{0, 181, 179}, Case{720, 0, 0},
                          Case{-5, 5, 10}, Case{360, 0, 0}, Case{90, 270, 180}})
        EXPECT_EQ(T_CHART_nAbsRotationDiff(c.a, c.b), c.d) << c.a << " " << c.b;
}

TEST_F(ChartImages, TakenImagesAreNewestAndTheOldestIsReusedWhenNoneIsFree) {
    std::vector<CHART_IMAGE*> taken;
    for (int i = 0; i < T_CHART_IMAGES; i++) taken.push_back(T_CHART_pGetUnusedChartImage());
    EXPECT_EQ(taken[0], T_CHART_pChartImage(0)) << "the free list in index order";
    EXPECT_EQ(T_CHART_pOldestChartImage(), taken[0]);
    EXPECT_EQ(T_CHART_pNewestChartImage(), taken.back());
    // With none free, the oldest is moved to the newest end, so taken[1] becomes the oldest and
    // the count stays at T_CHART_IMAGES.
    CHART_IMAGE* reused = T_CHART_pGetUnusedChartImage();
    EXPECT_EQ(reused, taken[0]);
    EXPECT_EQ(T_CHART_pNewestChartImage(), taken[0]);
    EXPECT_EQ(T_CHART_pOldestChartImage(), taken[1]);
    EXPECT_EQ(newestFirst().size(), (size_t)T_CHART_IMAGES);
    // Returned from the middle and from both ends; the free list hands the last returned first.
    taken[5]->s32RenderingPercentage = 40;
    // taken[5] lies in the middle, taken[0] is at this moment the newest and taken[1] the oldest,
    // so each way of unlinking is exercised.
    T_CHART_vReturnUnusedChartImage(taken[5]);
    T_CHART_vReturnUnusedChartImage(taken[0]);
    T_CHART_vReturnUnusedChartImage(taken[1]);
    EXPECT_EQ(taken[5]->s32RenderingPercentage, 0);
    EXPECT_EQ(T_CHART_pNewestChartImage(), taken[19]);
    EXPECT_EQ(T_CHART_pOldestChartImage(), taken[2]);
    const std::vector<CHART_IMAGE*> order = newestFirst();
    EXPECT_EQ(order.size(), (size_t)T_CHART_IMAGES - 3);
    for (size_t i = 0; i + 1 < order.size(); i++) EXPECT_EQ(order[i + 1]->pNewer, order[i]);
    EXPECT_EQ(T_CHART_pGetUnusedChartImage(), taken[1]);
    EXPECT_EQ(T_CHART_pGetUnusedChartImage(), taken[0]);
    EXPECT_EQ(T_CHART_pGetUnusedChartImage(), taken[5]);
    // Each image has its own part of the buffer.
    EXPECT_EQ(reinterpret_cast<U8*>(T_CHART_pChartImage(1)->pBitmap->pBuffer) -
                  reinterpret_cast<U8*>(T_CHART_pChartImage(0)->pBitmap->pBuffer),
              (ptrdiff_t)T_CHART_IMAGE_BYTES);
    // Flushing unlinks what is taken and puts the free list back in index order, whatever order
    // the returns had left.
    T_CHART_vInvalidateChartImages();
    EXPECT_EQ(T_CHART_pNewestChartImage(), nullptr);
    EXPECT_EQ(T_CHART_pGetUnusedChartImage(), T_CHART_pChartImage(0));
}

TEST_F(ChartImages, ReturningToAnEmptyCacheDoesNothing) {
    CHART_IMAGE* p = T_CHART_pGetUnusedChartImage();
    T_CHART_vInvalidateChartImages();
    // The flush has already put p, slot 0, on the free list. Chaining it a second time could hand
    // the same slot out twice, so the two takes below must give slots 0 and 1.
    T_CHART_vReturnUnusedChartImage(p);
    EXPECT_EQ(T_CHART_pGetUnusedChartImage(), T_CHART_pChartImage(0));
    EXPECT_EQ(T_CHART_pGetUnusedChartImage(), T_CHART_pChartImage(1)) << "the free list was not touched";
}

TEST_F(ChartImages, RotationIsCheckedOnlyWithAnOffsetCentre) {
    render({355});
    struct Case {
        S32 rotation;
        bool offset, found;
    };
    // Against the image at 355, rotations 15 and 335 are both 20 degrees off and accepted, while
    // 16 and 334 are 21 off and refused. Without an offset even 180, which is 175 off, is found.
    for (const Case& c : {Case{2, false, true}, Case{2, true, true}, Case{15, true, true}, Case{16, true, false},
                          Case{180, false, true}, Case{335, true, true}, Case{334, true, false}}) {
        const Found f = lookup(kCentre, c.rotation, c.offset);
        EXPECT_EQ(f.image != nullptr, c.found) << c.rotation << " " << c.offset;
        EXPECT_TRUE(f.covered);
        if (f.image) {
            EXPECT_EQ(f.at.x, 512);
        }
    }
}

TEST_F(ChartImages, CandidatesMatchPathScaleTransparencyAndWindow) {
    render({0, -30, true, "0AB", CHART_TYPE_MAIN});
    render({0, -30, true, "0AB", CHART_TYPE_LEFT});
    EXPECT_EQ(lookup(kCentre, 0, false, nullptr).image, nullptr) << "no path finds none";
    EXPECT_EQ(lookup(kCentre, 0, false, "0A").image, nullptr);
    EXPECT_EQ(lookup(kCentre, 0, false, "0ABC").image, nullptr);
    EXPECT_EQ(lookup(kCentre, 0, false, "0AB", CHART_TYPE_POPUP).image, T_CHART_pChartImage(0)) << "pop-up finds main";
    EXPECT_EQ(lookup(kCentre, 0, false, "0AB", CHART_TYPE_LEFT).image, T_CHART_pChartImage(1));
    EXPECT_EQ(lookup(kCentre, 0, false, "0AB", CHART_TYPE_WEATHER).image, nullptr);
    POINT c = kCentre;
    BOOLEAN covered = FALSE;
    EXPECT_EQ(T_CHART_pGetChartImage(&c, 0, kScale + 1, nullptr, &covered, TRUE, FALSE, "0AB", 0, 0, FALSE), nullptr);
    EXPECT_TRUE(covered) << "none found counts as covered";
    EXPECT_EQ(T_CHART_pGetChartImage(&c, 0, kScale, nullptr, nullptr, TRUE, FALSE, "0AB", 1, 0, FALSE), nullptr);
    // A composite path of nine characters is compared whole.
    render({0, -30, true, "0AB:1CDEF"});
    EXPECT_EQ(lookup(kCentre, 0, false, "0AB:1CDEF").image, T_CHART_pChartImage(2));
    EXPECT_EQ(lookup(kCentre, 0, false, "0AB:1CDEX").image, nullptr);
    // An image being prepared is never found.
    T_CHART_pGetUnusedChartImage();
    // This asks for the very scale and rotation that the slot taken above still carries.
    EXPECT_EQ(T_CHART_pGetChartImage(&c, T_CHART_PREPARING_ROTATION, T_CHART_PREPARING_SCALE, nullptr, nullptr, TRUE,
                                     FALSE, "", 0, 0, FALSE),
              nullptr);
}

TEST_F(ChartImages, EdgesAndPartialFallback) {
    CHART_IMAGE* img = render({});
    struct Case {
        S32 dx, dy;
        bool found;
        BOOLEAN covered;
        POINT at;
    };
    // At one pixel a metre the centre lands on (512 + dx, 384 + dy). To be found it needs x from 1
    // to 1023 and y from 1 to 767. Inside the borders it is covered as well; between the two the
    // image is only a fallback. A miss leaves the position alone and reports covered.
    const Case cases[] = {
        {0, 0, true, TRUE, {512, 384}},
        {-111, 83, true, TRUE, {401, 467}},
        {-112, 0, true, FALSE, {400, 384}},  // on the border: overshoot 0, but not inside
        {-512, 0, false, TRUE, {-1, -1}},    // x = 0
        {-511, 0, true, FALSE, {1, 384}},
        {511, 0, true, FALSE, {1023, 384}},
        {512, 0, false, TRUE, {-1, -1}},  // x = width
        {0, -384, false, TRUE, {-1, -1}},
        {0, 383, true, FALSE, {512, 767}},
    };
    for (const Case& c : cases) {
        const Found f = lookup({kCentre.x + c.dx, kCentre.y + c.dy}, 0);
        EXPECT_EQ(f.image == img, c.found) << c.dx << " " << c.dy;
        EXPECT_EQ(f.covered, c.covered) << c.dx << " " << c.dy;
        EXPECT_EQ(f.at.x, c.at.x) << c.dx << " " << c.dy;
        EXPECT_EQ(f.at.y, c.at.y) << c.dx << " " << c.dy;
    }
    // Borders so wide that the overshoot reaches 3584: no fallback.
    T_CHART_vSetBorderPixels(2000, 2000, 1500, 1500);
    // Each side reaches past the middle by 2000 - 512 = 1488 or 1500 - 384 = 1116, in all 5208.
    const Found f = lookup(kCentre, 0);
    EXPECT_EQ(f.image, nullptr) << "overshoot 2 x 1488 + 2 x 1116";
    T_CHART_vSetBorderPixels(1000, 1000, 300, 300);
    EXPECT_EQ(lookup(kCentre, 0).image, img) << "overshoot 2 x 488 is a fallback";
}

TEST_F(ChartImages, TheSmallestOvershootIsTheFallback) {
    CHART_IMAGE* far = render({});
    // The requested centre falls at x = 512 - 300 = 212 here, 188 short of the border at 400. In
    // the other two it is 38 and 238 short. The best one is neither the newest nor the oldest, so
    // age can't pick it.
    far->ptCenterRel = {kCentre.x + 300, kCentre.y};
    CHART_IMAGE* near = render({});
    near->ptCenterRel = {kCentre.x + 150, kCentre.y};
    CHART_IMAGE* farther = render({});
    farther->ptCenterRel = {kCentre.x + 350, kCentre.y};
    const Found f = lookup(kCentre, 0);
    EXPECT_EQ(f.image, near);
    EXPECT_FALSE(f.covered);
    EXPECT_EQ(f.at.x, 362);
    EXPECT_EQ(newestFirst().front(), near) << "the result becomes the newest";
}

TEST_F(ChartImages, AmongCoveringImagesSuitabilityThenRotationDecide) {
    struct Case {
        const char* name;
        std::vector<Image> images;  // oldest first
        S32 rotation;
        size_t want;  // index into images
    };
    // All these images cover the centre. The expected results are those of a search from the
    // newest to the oldest, in which a finished older image takes over when its suitability is
    // higher or its rotation closer. In the first case 10 is met first and 3 replaces it; 350 and
    // 10 are both 10 degrees off, so the newer stays.
    const Case cases[] = {
        {"closer rotation wins", {{3}, {10}}, 0, 0},
        {"equal closeness keeps the newer", {{350}, {10}}, 0, 1},
        {"an unfinished closer image does not replace", {{3, -30, false}, {10}}, 0, 1},
        {"an unfinished newest is found first", {{3}, {10, -30, false}}, 0, 0},
        {"higher suitability wins over rotation", {{20, -5}, {0, -30}}, 0, 0},
        {"lower suitability still wins by rotation", {{0, -40}, {10, -30}}, 0, 0},
        {"lower suitability and rotation no closer", {{10, -40}, {10, -30}}, 0, 1},
    };
    for (const Case& c : cases) {
        T_CHART_vInvalidateChartImages();
        std::vector<CHART_IMAGE*> made;
        for (const Image& i : c.images) made.push_back(render(i));
        const Found f = lookup(kCentre, c.rotation);
        EXPECT_EQ(f.image, made[c.want]) << c.name;
        EXPECT_TRUE(f.covered) << c.name;
    }
}

TEST_F(ChartImages, ChartMemoryTakesImageSlots) {
    for (int i = 0; i < 5; i++) render({});
    const U32 before = T_CHART_u32ChartMemoryLeft();
    EXPECT_EQ(before, T_CHART_CHART_MEMORY);
    // 40100 bytes use 40104, the next multiple of eight, cut from the top end of the bitmap
    // buffer. That reaches into the last image slot, which is lost, and the five images rendered
    // are flushed with it.
    U8* p = static_cast<U8*>(T_CHART_pvMalloc(40100));
    EXPECT_EQ(T_CHART_s32ChartImageCount(), 19);
    EXPECT_EQ(T_CHART_pNewestChartImage(), nullptr) << "the cache was flushed";
    EXPECT_EQ(p, static_cast<U8*>(T_CHART_vpAlloc()) + T_CHART_BITMAP_BUFFER_BYTES - 40104);
    EXPECT_EQ(T_CHART_u32ChartMemoryLeft(), before - 40104);
    // Nineteen images now, the twentieth take reuses the oldest.
    for (int i = 0; i < 19; i++) EXPECT_EQ(T_CHART_pGetUnusedChartImage(), T_CHART_pChartImage(i));
    EXPECT_EQ(T_CHART_pGetUnusedChartImage(), T_CHART_pChartImage(0));
    // Memory within the same slot takes nothing more.
    T_CHART_pvMalloc(8);
    EXPECT_EQ(T_CHART_s32ChartImageCount(), 19);
    // The images just taken survive this time, as no further slot had to go.
    EXPECT_NE(T_CHART_pNewestChartImage(), nullptr);
    // All of what is left: no image at all.
    T_CHART_pvMalloc(T_CHART_u32ChartMemoryLeft());
    EXPECT_EQ(T_CHART_s32ChartImageCount(), 0);
    EXPECT_EQ(T_CHART_u32ChartMemoryLeft(), 0u);
    EXPECT_EQ(T_CHART_pGetUnusedChartImage(), nullptr);
    EXPECT_EQ(lookup(kCentre, 0).image, nullptr);
    // A reload gives everything back; the next flush chains all twenty again.
    T_CHART_vFreeAll();
    EXPECT_EQ(T_CHART_u32ChartMemoryLeft(), T_CHART_CHART_MEMORY);
    T_CHART_vInvalidateChartImages();
    for (int i = 0; i < T_CHART_IMAGES; i++) EXPECT_EQ(T_CHART_pGetUnusedChartImage(), T_CHART_pChartImage(i));
}

using ChartMemoryDeathTest = ChartImages;

// The alias shares the fixture but gives the suite a name ending in DeathTest, which GoogleTest
// runs ahead of other suites.
TEST_F(ChartMemoryDeathTest, MoreThanIsLeftResetsTheUnit) {
    tessix_test::TempDir data;
    // Set before the death statement, since that runs in a child process, which inherits the
    // environment and writes FATAL.LOG there for the parent to read.
    setenv("TESSIX_CWD", data.path().c_str(), 1);
    EXPECT_EXIT(T_CHART_pvMalloc(T_CHART_CHART_MEMORY + 1), ::testing::ExitedWithCode(10), "");
    EXPECT_NE(tessix_test::readFile(data.file("FATAL.LOG")).find("T_CHART_pvMalloc failed."), std::string::npos);
    unsetenv("TESSIX_CWD");
}

}  // namespace

/*
 * Checks the text renderer against FreeType itself: a RefFace loads the same face at the same
 * size, and its metrics, advances, kerning and glyph bitmaps give the expected values. Text is
 * drawn into Canvas buffers and read back either pixel by pixel or as the set of changed pixels,
 * whose extremes BoundsOf collects. The font tables, glyph caches, selected font set and ASCII
 * mode belong to the process rather than to a test, so a test that changes a mode puts it back.
 * The test for the domestic model needs a process in which the fonts have not been set up, and
 * skips itself otherwise.
 */
#include "graphics/g_truetype.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <math.h>

#include <algorithm>

#include "graphics/canvas.h"
#include "graphics/text_reference.h"
#include "runtime/model.h"

namespace {

using tessix_test::Canvas;
using tessix_test::Face;
using tessix_test::PixelSet;
using tessix_test::RefFace;
using tessix_test::TextTest;
using tessix_test::Wide;

// The second index is the pixel size itself, with no offset and no range check here, so pass only
// sizes the table holds.
const FONT_DEF* Regular(U32 size) {
    return &sans_fonts[1][size];
}

// All four edges are inclusive and y grows upward, so a width is right - left + 1.
struct Box {
    PIXEL left, bottom, right, top;
};

// An empty set leaves the box inverted, with left at INT32_MAX and right at INT32_MIN. A check
// such as "right < x" then passes without any pixel, so pair it with a check that something was
// drawn.
Box BoundsOf(const PixelSet& s) {
    Box b = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const auto& p : s) {
        b.left = std::min(b.left, p.first);
        b.right = std::max(b.right, p.first);
        b.bottom = std::min(b.bottom, p.second);
        b.top = std::max(b.top, p.second);
    }
    return b;
}

// The expected pixel for coverage a, channel by channel with truncating division. A channel of 30
// over 10 at a = 128 gives (3840 + 1270) / 255 = 20. Full and zero coverage return the colour
// untouched, without splitting it into channels and joining it again.
COLOR Blend(COLOR text, COLOR bg, U32 a) {
    if (a == 0) return bg;
    if (a == 255) return text;
    const U32 r = (a * G_COLOR_u32Red(text) + (255 - a) * G_COLOR_u32Red(bg)) / 255;
    const U32 g = (a * G_COLOR_u32Green(text) + (255 - a) * G_COLOR_u32Green(bg)) / 255;
    const U32 b = (a * G_COLOR_u32Blue(text) + (255 - a) * G_COLOR_u32Blue(bg)) / 255;
    return G_COLOR_colorFromChannels(r, g, b);
}

using TrueTypeText = TextTest;

TEST_F(TrueTypeText, RowsCarryTheMetricsOfEachFaceAndSize) {
    const struct {
        Face face;
        const FONT_DEF* rows;
    } faces[] = {{Face::Bold, sans_fonts[0]}, {Face::Regular, sans_fonts[1]}, {Face::Wide, wide_fonts[0]}};
    for (const auto& f : faces) {
        for (U32 size : {9u, 17u, 44u, 100u, 161u}) {
            RefFace ref(f.face, size);
            const FONT_DEF& row = f.rows[size];
            const FT_Size_Metrics& m = ref.face()->size->metrics;
            EXPECT_EQ(row.u32Height, size);
            // FreeType keeps these metrics in 1/64 pixel. The ascender field is expected to hold
            // the whole line height, not FreeType's own ascender.
            EXPECT_EQ(row.u32Ascender, (U32)(m.height / 64)) << size;
            // FreeType's descender is negative below the baseline. It is truncated toward zero
            // before the sign is turned: -300 / 64 is -4, so the row holds 4.
            EXPECT_EQ(row.u32Descender, (U32)(-(m.descender / 64))) << size;
            EXPECT_EQ(row.u32MaxWidth, (U32)(m.max_advance / 64)) << size;
            EXPECT_EQ(row.u32InterCharSpacing, 0u);
        }
    }
    EXPECT_EQ(sans_size17_font_def_ptr, &sans_fonts[1][17]);
    EXPECT_EQ(sans_bold_size9_font_def_ptr, &sans_fonts[0][9]);
    EXPECT_EQ(wide_size161_font_def_ptr, &wide_fonts[0][161]);
}

// The glyph caches keep what they rasterise whatever the heap held before: glibc hands out
// blocks filled with a pattern here, as the sanitizer's heap does by itself.
class TrueTypeCache : public TextTest {
protected:
    void SetUp() override {
        // Set before the base SetUp so that blocks allocated during set-up carry the pattern too.
        // The setting holds for the whole process, which is why TearDown switches it off again.
        mallopt(M_PERTURB, 0x5A);
        TextTest::SetUp();
    }
    void TearDown() override {
        TextTest::TearDown();
        mallopt(M_PERTURB, 0);
    }
};

TEST_F(TrueTypeCache, TextDrawnAgainComesFromTheCaches) {
    const char kText[] = "Harbour 12.5 m";
    // The first font comes back after another face and size, so the repeat checks also run after a
    // font switch.
    const FONT_DEF* const fonts[] = {Regular(17), &sans_fonts[0][30], Regular(17)};
    for (const FONT_DEF* font : fonts) {
        Canvas c(400, 80);
        POINT at = {2, 30};
        G_TRUETYPE_M_vPut(c.bitmap(), kText, &at, 0xFFFF, font);
        const PixelSet first = c.Changed();
        // Read after the first drawing, which may rasterise. From here on the count must stand
        // still; the flush further down shows that rasterising does raise it.
        const U32 blocks = G_TRUETYPE_u32FreeTypeBlocks();
        for (int i = 0; i < 3; i++) {
            Canvas again(400, 80);
            // Drawing moves the anchor to the end of the text, so it is set anew before each call.
            at = {2, 30};
            G_TRUETYPE_M_vPut(again.bitmap(), kText, &at, 0xFFFF, font);
            EXPECT_EQ(again.Changed(), first);
        }
        // Measuring by size and face index must agree with measuring by font row, and must also be
        // served from the caches, as the block count is compared only afterwards.
        EXPECT_EQ(G_TRUETYPE_u32GetWidth(kText, font->u32Height, font == Regular(17) ? 1 : 0),
                  G_TRUETYPE_M_u32GetWidth(kText, font));
        EXPECT_EQ(G_TRUETYPE_u32FreeTypeBlocks(), blocks) << "rasterised again at size " << font->u32Height;
    }
    // Emptied caches rasterise again, and draw the same.
    Canvas before(400, 80), after(400, 80);
    POINT at = {2, 30};
    G_TRUETYPE_M_vPut(before.bitmap(), kText, &at, 0xFFFF, Regular(17));
    G_TRUETYPE_vFlushCaches();
    const U32 blocks = G_TRUETYPE_u32FreeTypeBlocks();
    at = {2, 30};
    G_TRUETYPE_M_vPut(after.bitmap(), kText, &at, 0xFFFF, Regular(17));
    EXPECT_GT(G_TRUETYPE_u32FreeTypeBlocks(), blocks);
    EXPECT_EQ(after.Changed(), before.Changed());
}

TEST_F(TrueTypeText, GlyphIsBlendedIntoItsBoxOnTheBaseline) {
    // The two colours have no set bit in common, so swapped blend weights would show in the
    // pixels.
    const COLOR text = 0xF81F, bg = 0x07E0;
    for (U32 code : {(U32)'H', (U32)'g', (U32)'&'}) {
        Canvas c(60, 50, bg);
        RefFace ref(Face::Regular, 17);
        const auto glyph = ref.Glyph(code);
        ASSERT_GT(glyph.width, 0);
        const char s[2] = {(char)code, 0};
        POINT at = {20, 15};
        G_TRUETYPE_M_vPut(c.bitmap(), s, &at, text, Regular(17));
        // The pen moves by the width of the glyph's bitmap plus one empty column.
        EXPECT_EQ(at.x, 20 + glyph.width + 1);
        for (PIXEL y = 0; y < 50; y++) {
            for (PIXEL x = 0; x < 60; x++) {
                // Turns a canvas position, y up, into a bitmap position, rows down. With top = 12
                // the uppermost row lies at y = 15 + 12 - 1 = 26, which gives row 0, and y = 25
                // gives row 1. The bitmap starts right at the anchor's column, with no side
                // bearing added.
                const int col = x - 20, row = 15 + glyph.top - 1 - y;
                const bool inside = col >= 0 && col < glyph.width && row >= 0 && row < glyph.rows;
                const COLOR want = inside ? Blend(text, bg, glyph.At(col, row)) : bg;
                ASSERT_EQ(c.At(x, y), want) << (char)code << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(TrueTypeText, WidthFollowsTheAdvanceSpaceAndKerningRules) {
    RefFace ref(Face::Regular, 17);
    const FONT_DEF* f = Regular(17);
    const S32 a = ref.Advance('A'), v = ref.Advance('V');
    // Without a negative kerning for this pair the "AV" case could not tell kerned text from
    // unkerned.
    ASSERT_LT(ref.Kerning('A', 'V'), 0);
    // A space is half the font size, truncated: 17 / 2 = 8, so "A A" measures 2 * a + 8. Kerning
    // applies only between direct neighbours: a space, or a character without a glyph, separates
    // the pair, although the latter adds no width itself.
    const struct {
        const char* text;
        S32 want;
    } cases[] = {
        {"A", a},
        {"A A", 2 * a + 17 / 2},
        {"AV", a + v + ref.Kerning('A', 'V')},
        {"A V", a + v + 17 / 2},
        {"", 0},
        {"\x81", 0},  // no character in coding 0
        {"A\x81V", a + v},
    };
    for (const auto& c : cases) EXPECT_EQ((S32)G_TRUETYPE_M_u32GetWidth(c.text, f), c.want) << c.text;
    // A null text or a null font measures 0 instead of failing.
    EXPECT_EQ(G_TRUETYPE_M_u32GetWidth(nullptr, f), 0u);
    EXPECT_EQ(G_TRUETYPE_M_u32GetWidth("A", nullptr), 0u);
}

TEST_F(TrueTypeText, ConsecutiveCallsContinueTheLine) {
    Canvas c(200, 40);
    POINT at = {10, 12};
    G_TRUETYPE_M_vPut(c.bitmap(), "AB", &at, 0xFFFF, Regular(17));
    const PIXEL afterAB = at.x;
    EXPECT_EQ(afterAB, 10 + (PIXEL)G_TRUETYPE_M_u32GetWidth("AB", Regular(17)));
    const PixelSet ab = c.Changed();
    G_TRUETYPE_M_vPut(c.bitmap(), "C", &at, 0xFFFF, Regular(17));
    EXPECT_EQ(at.x, afterAB + (PIXEL)G_TRUETYPE_M_u32GetWidth("C", Regular(17)));
    EXPECT_LT(BoundsOf(ab).right, afterAB);
    // The canvas still holds "AB", so its pixels are taken out to find where "C" begins: exactly
    // at the x the first call left behind.
    PixelSet cOnly;
    for (const auto& p : c.Changed())
        if (!ab.count(p)) cOnly.insert(p);
    EXPECT_EQ(BoundsOf(cOnly).left, afterAB);
}

TEST_F(TrueTypeText, NothingOutsideTheClipOrWithoutWidth) {
    Canvas c(100, 40);
    c.ClipTo(20, 0, 60, 39);
    // Both clip edges are inclusive, and what counts is the x at which the text starts. At 19
    // nothing appears even though the 'A' would reach into the clip, while at 60 its first column
    // is still drawn.
    const struct {
        PIXEL x;
        const char* text;
        bool drawn;
    } cases[] = {{19, "A", false}, {61, "A", false}, {20, "A", true}, {60, "A", true}};
    for (const auto& k : cases) {
        c.Clear();
        POINT at = {k.x, 10};
        G_TRUETYPE_M_vPut(c.bitmap(), k.text, &at, 0xFFFF, Regular(17));
        EXPECT_EQ(!c.Changed().empty(), k.drawn) << k.x;
        // A rejected text must not move the anchor, so the caller can tell that nothing was put.
        if (!k.drawn) {
            EXPECT_EQ(at.x, k.x);
        }
    }
    Canvas z(100, 40);
    for (const char* text : {"", "\x81\x81"}) {
        POINT at = {0, 10};
        G_TRUETYPE_M_vPut(z.bitmap(), text, &at, 0xFFFF, Regular(17));
        EXPECT_EQ(at.x, 0);
        EXPECT_TRUE(z.Changed().empty());
    }
}

TEST_F(TrueTypeText, AGlyphCrossingTheTopOrBottomEdgeEndsTheText) {
    RefFace ref(Face::Regular, 17);
    const auto a = ref.Glyph('a'), h = ref.Glyph('H');
    ASSERT_LT(a.top, h.top);
    // 'H' reaches the top edge, the two 'a' before it do not.
    const PIXEL height = 40, baseline = height - h.top;
    Canvas c(100, height);
    POINT at = {5, baseline};
    G_TRUETYPE_M_vPut(c.bitmap(), "aaH", &at, 0xFFFF, Regular(17));
    EXPECT_EQ(at.x, 5 + (PIXEL)G_TRUETYPE_M_u32GetWidth("aa", Regular(17)));
    EXPECT_LT(BoundsOf(c.Changed()).right, at.x);
    EXPECT_FALSE(c.Changed().empty());

    // A descender below row 0 stops at once; the anchor keeps the x reached.
    Canvas d(100, 40);
    POINT low = {5, 1};
    // The 'A' would fit, but it is not drawn either: a glyph that crosses the edge ends the text
    // rather than being skipped.
    G_TRUETYPE_M_vPut(d.bitmap(), "gA", &low, 0xFFFF, Regular(17));
    EXPECT_EQ(low.x, 5);
    EXPECT_TRUE(d.Changed().empty());
}

TEST_F(TrueTypeText, CharacterMapsOfTheEightBitCodings) {
    RefFace ref(Face::Regular, 17);
    // The same byte means different characters by set: 0xD6 is U+0426 in set 1 and U+00D6 in the
    // others. ASCII mode overrides the set, so 0xD6 in set 1 becomes U+00D6 again and 0xD0 in set
    // 0 changes from U+011E to U+00D0.
    const struct {
        int set;
        bool ascii;
        const char* text;
        U32 uni;  // 0: no glyph
    } cases[] = {
        {0, false, "\xD6", 0x00D6}, {1, false, "\xD6", 0x0426}, {2, false, "\xD6", 0x00D6},
        {3, false, "\xD6", 0x00D6}, {0, false, "\x8A", 0x0160}, {1, false, "\x8A", 0x0160},
        {2, false, "\x8A", 0},      {1, false, "\xBA", 0x00BA}, {0, false, "\xD0", 0x011E},
        {1, true, "\xD6", 0x00D6},  {0, true, "\xD0", 0x00D0},
    };
    for (const auto& c : cases) {
        G_TRUETYPE_vSelectFontSet(c.set);
        G_TRUETYPE_vSetASCIIMode(c.ascii);
        // The character is recognised by its advance alone, so a new case is telling only if the
        // characters it could be confused with differ in width.
        EXPECT_EQ((S32)G_TRUETYPE_M_u32GetWidth(c.text, Regular(17)), c.uni ? ref.Advance(c.uni) : 0)
            << c.set << " " << c.ascii << " " << std::hex << c.uni;
    }
    // Both settings outlive the test, and other tests here count on coding 0, in which 0x81 has no
    // character.
    G_TRUETYPE_vSetASCIIMode(FALSE);
    G_TRUETYPE_vSelectFontSet(0);
}

TEST_F(TrueTypeText, WideTextInTheUnicodeFace) {
    tessix_test::SetLanguage(24);
    RefFace wide(Face::Wide, 21), latin(Face::Regular, 21);
    const FONT_DEF* f = &wide_fonts[0][21];
    // The ideographic space measures like a space; Latin letters come from the regular face.
    const S32 a = latin.Advance('A');
    EXPECT_EQ((S32)G_TRUETYPE_M_u32GetWidth(Wide({'A', 0x3000, 'A'}).data(), f), 2 * a + 21 / 2);
    EXPECT_EQ((S32)G_TRUETYPE_M_u32GetWidth(Wide({'A', ' ', 'A'}).data(), f), 2 * a + 21 / 2);
    EXPECT_EQ((S32)G_TRUETYPE_M_u32GetWidth(Wide({0x4E2D}).data(), f), wide.Advance(0x4E2D));

    Canvas c(100, 50);
    POINT at = {10, 15};
    // The temporary made by Wide lives until the end of the full expression, so its data stays
    // valid for the whole call; do not keep the pointer beyond it.
    G_TRUETYPE_M_vPut(c.bitmap(), Wide({0x4E2D}).data(), &at, 0xFFFF, f);
    const auto g = wide.Glyph(0x4E2D);
    const Box b = BoundsOf(c.Changed());
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 15 + g.top - 1);
    // With top = 18 and rows = 20 the glyph covers y = 13 to 32, which is 20 rows.
    EXPECT_EQ(b.bottom, 15 + g.top - g.rows);
}

TEST_F(TrueTypeText, LargeSizesDrawEveryGlyph) {
    for (U32 size : {100u, 133u, 161u}) {
        RefFace ref(Face::Regular, size);
        EXPECT_EQ((S32)G_TRUETYPE_M_u32GetWidth("8W", Regular(size)),
                  ref.Advance('8') + ref.Advance('W') + ref.Kerning('8', 'W'))
            << size;
        // The canvas leaves room above and below the largest glyph, since one that touched an edge
        // would not be drawn at all.
        Canvas c(400, 300);
        POINT at = {10, 20};
        G_TRUETYPE_M_vPut(c.bitmap(), "8", &at, 0xFFFF, Regular(size));
        const auto g = ref.Glyph('8');
        const Box b = BoundsOf(c.Changed());
        EXPECT_EQ(b.top - b.bottom + 1, g.rows) << size;
        EXPECT_EQ(b.right - b.left + 1, g.width) << size;
    }
}

TEST_F(TrueTypeText, FixedDigitWidths) {
    EXPECT_EQ(G_TRUETYPE_s32FixedDigitWidth(1, 0), 0);
    // Sizes run up to 161; both 0 and 162 are out of range and give 0.
    EXPECT_EQ(G_TRUETYPE_s32FixedDigitWidth(1, 162), 0);
    EXPECT_EQ(G_TRUETYPE_s32FixedDigitWidth(1, 17), (S32)G_TRUETYPE_M_u32GetWidth("0", Regular(17)));
    EXPECT_EQ(G_TRUETYPE_s32FixedDigitWidth(0, 17), (S32)G_TRUETYPE_M_u32GetWidth("0", &sans_fonts[0][17]));
    EXPECT_EQ(G_TRUETYPE_s32FixedDigitWidth(2, 17), G_TRUETYPE_s32FixedDigitWidth(0, 17));

    const S32 c44 = G_TRUETYPE_s32FixedDigitWidth(1, 44), c30 = G_TRUETYPE_s32FixedDigitWidth(1, 30);
    // Digits, '-' and '/' each take one digit cell. A point after a digit takes half a cell of the
    // smaller size 30, and the digits behind it use that size too: with cells of 24 and 17, "1.5"
    // measures 24 + 8 + 17 = 49.
    const struct {
        const char* text;
        S32 want;
    } cases[] = {
        {"12", 2 * c44},
        {"-1/2", 4 * c44},
        {"1.5", c44 + c30 / 2 + c30},
        // After an ordinary character the point is ordinary too.
        {"a.5",
         (S32)(G_TRUETYPE_M_u32GetWidth("a", Regular(44)) + G_TRUETYPE_M_u32GetWidth(".", Regular(44))) +
             c44},
    };
    for (const auto& c : cases)
        EXPECT_EQ((S32)G_TRUETYPE_u32GetWidthNumWidthFixed(c.text, 44, 1), c.want) << c.text;
}

TEST_F(TrueTypeText, FixedWidthDigitsSitInTheirCellsAndLeaveTheAnchor) {
    const S32 cell = G_TRUETYPE_s32FixedDigitWidth(1, 44);
    Canvas fixed(300, 80), manual(300, 80);
    POINT at = {10, 20};
    G_TRUETYPE_vPutNumWidthFixed(fixed.bitmap(), "11", &at, 0xFFFF, 44, 1);
    EXPECT_EQ(at.x, 10);
    // Each digit starts at the left edge of its cell, so two single puts one cell apart must give
    // the same pixels.
    for (S32 x : {10, 10 + cell}) {
        POINT p = {x, 20};
        G_TRUETYPE_M_vPut(manual.bitmap(), "1", &p, 0xFFFF, Regular(44));
    }
    EXPECT_EQ(fixed.Changed(), manual.Changed());

    POINT still = {10, 20};
    // The variant taking size and face index leaves the anchor alone, unlike the one taking a font
    // row. It draws into the canvas already compared above, so the extra pixels do no harm.
    G_TRUETYPE_vPut(fixed.bitmap(), "12", &still, 0xFFFF, 17, 1);
    EXPECT_EQ(still.x, 10);
}

TEST_F(TrueTypeText, RotatedTextTurnsAboutTheBaselineStart) {
    Canvas straight(200, 200), turned(200, 200), upright(200, 200);
    POINT at = {60, 60};
    G_TRUETYPE_M_vPut(straight.bitmap(), "Wide", &at, 0xFFFF, Regular(17));
    const Box s = BoundsOf(straight.Changed());
    const POINT origin = {0, 0};
    POINT anchor = {60, 60};
    // An angle of 0 still goes through the rotating call, whose edges may differ by one pixel from
    // the plain one.
    G_TRUETYPE_M_vPutRotated(turned.bitmap(), "Wide", &anchor, 0xFFFF, Regular(17), &origin, 0.0);
    const Box t = BoundsOf(turned.Changed());
    EXPECT_NEAR(t.left, s.left, 1);
    EXPECT_NEAR(t.right, s.right, 1);
    EXPECT_NEAR(t.bottom, s.bottom, 1);
    EXPECT_NEAR(t.top, s.top, 1);
    // The angle is in radians and turns counter-clockwise: after a quarter turn the text climbs
    // from y = 60, so its box is taller than wide.
    G_TRUETYPE_M_vPutRotated(upright.bitmap(), "Wide", &anchor, 0xFFFF, Regular(17), &origin, M_PI / 2);
    const Box u = BoundsOf(upright.Changed());
    EXPECT_GT(u.top - u.bottom, u.right - u.left);
    EXPECT_GE(u.bottom, 60 - 1);
}

}  // namespace

namespace {

TEST(TrueTypeModels, ADomesticModelHasTheLatinFacesOnly) {
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    // Font data already present means an earlier test has set up the tables, so this model can no
    // longer be tried in this process.
    if (sans_fonts[1][17].pu8TTFdata) GTEST_SKIP() << "set up already in this process";
    // The model has to be stored before G_TRUETYPE_bInit, which is expected to set up the faces
    // that belong to it.
    H_DATABASE_bUpdateEverythingU32(FCC("SMDL"), MODEL_DOMESTIC, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    ASSERT_TRUE(G_TRUETYPE_bInit());
    EXPECT_GT(G_TRUETYPE_M_u32GetWidth("A", &sans_fonts[0][17]), 0u);
    // Without the wide face its rows stay zero. Measuring with such a row gives 0, and so does the
    // digit width for face index 2.
    EXPECT_EQ(wide_fonts[0][17].u32Ascender, 0u);
    EXPECT_EQ(G_TRUETYPE_M_u32GetWidth("A", &wide_fonts[0][17]), 0u);
    EXPECT_EQ(G_TRUETYPE_s32FixedDigitWidth(2, 17), 0);
    EXPECT_GT(G_TRUETYPE_s32FixedDigitWidth(1, 17), 0);
}

}  // namespace

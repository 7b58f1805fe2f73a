// The 3D dataset library's number conversions, zlib wrappers and heap string.

#include <gtest/gtest.h>
#include <math.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "terrain/dam_lstring.h"
#include "terrain/dam_types.h"

namespace {

// Pins the exact results of the number conversions, the length rules of the zlib wrappers and the
// range rules of the heap string. The string tests share a fixture that starts the runtime before
// any string is made. Each string is first set up by LString_LString, which leaves it without
// text, or by LString_LString2, which copies in a text; the other calls then work on it.
TEST(DamUnits, FixUnfixAndRoundAsTabled) {
    struct {
        double v;
        damFixed fixed;
    } fixes[] = {{1.0, 8}, {0.0625, 1}, {-1.0, -8}, {0.0, 0}, {-0.0625, 0}, {0.124, 1}, {-2.5, -20},
                 {1000.1, 8001}, {1e-9, 0}};
    // Eight units make 1.0 and halves go up: 0.0625 is 0.5 units and gives 1, while -0.0625 gives
    // 0, not -1. 1000.1 is 8000.8 units and gives 8001.
    for (const auto& c : fixes) EXPECT_EQ(FIX(c.v), c.fixed) << c.v;
    EXPECT_EQ(UNFIX(80), 10.0f);
    EXPECT_EQ(UNFIX(0), 0.0f);
    EXPECT_EQ(UNFIX(-3), -0.375f);
    struct {
        double x;
        S32 r;
    } rounds[] = {{2.5, 3}, {-2.5, -3}, {0.49, 0}, {-0.49, 0}, {0.0, 0}, {7.0, 7}};
    // Unlike FIX, halves go away from zero here, so -2.5 gives -3.
    for (const auto& c : rounds) EXPECT_EQ(ROUND(c.x), c.r) << c.x;
}

TEST(DamUnits, FixableOnlyWithEighthsInRange) {
    EXPECT_TRUE(DamFixable(0));
    EXPECT_TRUE(DamFixable(-1.0e8));
    EXPECT_TRUE(DamFixable(1.3e8));
    EXPECT_FALSE(DamFixable(NAN));
    EXPECT_FALSE(DamFixable(INFINITY));
    // In eighths this is 1.12e9 and the accepted 1.3e8 is 1.04e9, so values are refused well
    // before 2^31.
    EXPECT_FALSE(DamFixable(1.4e8));
    EXPECT_FALSE(DamFixable(-1.4e8));
}

TEST(DamUnits, FieldsAreLittleEndianAtAnyAlignment) {
    // The leading 0xAA shifts every field to an odd offset, so a getter that needed aligned
    // addresses would not do.
    const U8 b[] = {0xAA, 0x34, 0x12, 0x78, 0x56, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    EXPECT_EQ(DamGetU16(b + 1), 0x1234);
    EXPECT_EQ(DamGetU32(b + 1), 0x56781234u);
    EXPECT_EQ(DamGetF32(b + 5), 1.0f);
    EXPECT_EQ(DamGetF64(b + 9), 1.0);
}

TEST(DamUnits, ZipperRoundTripAndTooSmallBuffer) {
    std::vector<U8> src(3000);
    for (size_t i = 0; i < src.size(); i++) src[i] = (U8)(i * 7 / 13);
    std::vector<U8> packed(4000);
    // The length goes in as the buffer's capacity and comes back as the number of bytes produced.
    U32 packedLength = (U32)packed.size();
    ASSERT_EQ(Zipper_EncodeData(src.data(), (U32)src.size(), packed.data(), &packedLength, 6), Z_OK);
    ASSERT_LT(packedLength, src.size());

    std::vector<U8> out(3000);
    U32 length = (U32)out.size();
    EXPECT_EQ(Zipper_DecodeData(packed.data(), packedLength, out.data(), &length), Z_OK);
    EXPECT_EQ(length, 3000u);
    EXPECT_EQ(out, src);

    // zlib writes what it produced into the length even when it fails; the capacity comes back.
    length = 100;
    EXPECT_EQ(Zipper_DecodeData(packed.data(), packedLength, out.data(), &length), Z_BUF_ERROR);
    EXPECT_EQ(length, 100u);
    // Restores the capacity that the failed call left at 100; otherwise the small buffer, not the
    // damaged byte, could cause the next error.
    length = (U32)out.size();
    packed[packedLength / 2] ^= 0x55;
    // Only the sign is checked, since the zlib error depends on what the changed byte breaks. The
    // 3000 left in length is the capacity, not a count of decoded bytes.
    EXPECT_LT(Zipper_DecodeData(packed.data(), packedLength, out.data(), &length), 0);
    EXPECT_EQ(length, 3000u);
}

class DamLString : public ::testing::Test {
protected:
    void SetUp() override { tessix_test::vInitRuntime(); }
    // Keeps a string without text distinguishable from an empty one in the comparisons.
    static std::string text(const LString& s) { return s.text ? s.text : "<none>"; }
};

TEST_F(DamLString, SplitsPathsAndTakesExtensions) {
    struct {
        const char* path;
        const char* dir;
        const char* name;
    } splits[] = {
        {"/card/CHARTS/lake.DDS", "/card/CHARTS/", "lake.DDS"},
        {"lake.DDS", "", "lake.DDS"},
        {"a/b/", "a/b/", "/"},  // the range rule gives the last character
        {"/x", "/", "x"},
    };
    for (const auto& c : splits) {
        LString path, dir, name;
        LString_LString2(&path, c.path);
        // The old text shows that a path without a slash empties the directory rather than leaving
        // it alone.
        LString_LString2(&dir, "old");
        LString_LString(&name);
        LString_SplitFilePath(&path, &dir, &name);
        EXPECT_EQ(text(dir), c.dir) << c.path;
        EXPECT_EQ(text(name), c.name) << c.path;
        LString_Destructor(&path);
        LString_Destructor(&dir);
        LString_Destructor(&name);
    }
    struct {
        const char* name;
        const char* ext;
    } exts[] = {{"a.tar.gz", "gz"}, {"name.", ""}, {"plain", ""}, {"x.DDS", "DDS"}};
    for (const auto& c : exts) {
        LString s, ext;
        LString_LString2(&s, c.name);
        // Likewise, a name without a dot must replace this with an empty text. With several dots
        // the last one counts, so a.tar.gz gives gz.
        LString_LString2(&ext, "before");
        LString_GetExtension(&s, &ext);
        EXPECT_EQ(text(ext), c.ext) << c.name;
        LString_Destructor(&s);
        LString_Destructor(&ext);
    }
}

TEST_F(DamLString, SplittingNoneOrEmptyKeepsTheName) {
    LString none, dir, name;
    LString_LString(&none);
    LString_LString2(&dir, "d/");
    LString_LString2(&name, "keep");
    LString_SplitFilePath(&none, &dir, &name);
    EXPECT_EQ(text(dir), "");
    EXPECT_EQ(text(name), "keep");
    // Both outputs may be null, at least when the path has no text.
    LString_SplitFilePath(&none, nullptr, nullptr);
    LString_Destructor(&dir);
    LString_Destructor(&name);
}

TEST_F(DamLString, SearchesComparesAndCopiesRanges) {
    LString s, d;
    LString_LString2(&s, "a/b/");
    LString_LString(&d);
    // Positions count from 1 and the last match wins: a/b/ has slashes at 2 and 4. That leaves 0
    // free to mean not found.
    EXPECT_EQ(LString_OffsetCharEnd(&s, '/'), 4);
    EXPECT_EQ(LString_OffsetCharEnd(&s, 'z'), 0);
    EXPECT_EQ(LString_Length(&s), 4);
    LString_Set(&s, "Lake.DDS");
    EXPECT_EQ(LString_IsEqualString(&s, "LAKE.dds"), 1);
    EXPECT_EQ(LString_IsEqualString(&s, "LAKE.dd"), 0);
    EXPECT_EQ(LString_IsEqualString(&d, "x"), 0);
    struct {
        S32 first, last;
        const char* got;
    } ranges[] = {{1, 4, "Lake"}, {6, 100, "DDS"}, {50, 60, "S"}, {0, 2, "La"}, {-5, 1, "L"}};
    // Both ends are inclusive and are pulled into 1 to 8, the length of Lake.DDS. So 6..100
    // becomes 6..8, 50..60 becomes 8..8 and gives the last character, and -5..1 becomes 1..1.
    for (const auto& c : ranges) {
        LString_CopyChars(&s, c.first, c.last, &d);
        EXPECT_EQ(text(d), c.got) << c.first << ".." << c.last;
    }
    // Source and destination share one text here, so it must not be lost before the range has been
    // taken from it.
    LString_CopyChars(&s, 1, 4, &s);  // into itself
    EXPECT_EQ(text(s), "Lake");
    LString_SetNullStr(&s);
    EXPECT_EQ(LString_Length(&s), 0);
    EXPECT_EQ(LString_OffsetCharEnd(&s, '/'), 0);
    LString empty, untouched;
    LString_LString(&empty);
    LString_LString2(&untouched, "stays");
    // A source without text leaves the destination untouched instead of emptying it, just as the
    // name is kept when such a path is split.
    LString_CopyChars(&empty, 1, 3, &untouched);
    EXPECT_EQ(text(untouched), "stays");
    LString_Destructor(&s);
    LString_Destructor(&d);
    LString_Destructor(&untouched);
}

}  // namespace

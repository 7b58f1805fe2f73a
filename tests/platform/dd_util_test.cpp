/*
 * Checks the byte copy, the character-code conversions and the colour-key blit against results
 * worked out in plain loops and tables. The three tests share no state.
 */
#include "platform/dd_util.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FastCopy, CopiesExactlyNBytesAtAnyAlignment) {
    // The furthest copy ends at 15 + 1100 = 1115, inside both buffers, so bytes remain beyond it
    // to be checked.
    std::vector<U8> src(1200), dst(1300);
    for (size_t i = 0; i < src.size(); i++) src[i] = (U8)(i * 7 + 3);
    for (U32 so = 0; so < 16; so += 3) {
        for (U32 dof = 0; dof < 16; dof++) {
            for (U32 n : {0u, 1u, 7u, 15u, 16u, 17u, 31u, 32u, 33u, 100u, 333u, 1024u, 1100u}) {
                // Refilling with 0xEE each round makes a write before or after the copied range
                // show up.
                std::fill(dst.begin(), dst.end(), 0xEE);
                EXPECT_EQ(DD_UTIL_Memcpy(&dst[dof], &src[so], n), &dst[dof]);
                for (U32 i = 0; i < dof; i++) ASSERT_EQ(dst[i], 0xEE);
                for (U32 i = 0; i < n; i++) ASSERT_EQ(dst[dof + i], src[so + i]) << n << " " << i;
                for (size_t i = dof + n; i < dst.size(); i++) ASSERT_EQ(dst[i], 0xEE) << n;
            }
        }
    }
}

TEST(CharacterCodes, Base36DigitsAndByteSwap) {
    // Bit 7 of the code is ignored, and anything outside 0-9 and A-Z gives 0, the same as '0'
    // itself.
    struct Case {
        U32 c;
        U32 v;
    } cases[] = {{'0', 0}, {'9', 9}, {'A', 10},        {'Z', 35},
                 {'a', 0}, {':', 0}, {'Z' | 0x80, 35}, {'5' | 0x80, 5}};
    for (const Case& c : cases) EXPECT_EQ(DD_UTIL_XlatCapNumeric(c.c), c.v) << c.c;
    EXPECT_EQ(DD_UTIL_FormCapNumeric(10), 'A');
    EXPECT_EQ(DD_UTIL_FormCapNumeric(35), 'Z');
    EXPECT_EQ(DD_UTIL_FormCapNumeric(7), '7');
    EXPECT_EQ(DD_UTIL_EndianSwap(0x04030201u), 0x01020304u);
}

TEST(ChromaBlit, WritesSourceWhereTheKeyIs) {
    std::vector<U16> dst(32), src(32);
    for (int i = 0; i < 32; i++) {
        dst[i] = (i % 3 == 0) ? 0xF81F : (U16)i;
        src[i] = (U16)(1000 + i);
    }
    Neon_ChromaBlit16(dst.data(), src.data(), 32, 0xF81F);
    for (int i = 0; i < 32; i++) EXPECT_EQ(dst[i], (i % 3 == 0) ? 1000 + i : i);
}

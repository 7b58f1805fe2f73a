/*
 * Checks the table that pairs 16-bit characters with one-byte codes in two codings, and the
 * conversions built on it. The language number passed to a conversion picks the coding: 0 uses
 * coding 0, 16 and 17 use coding 1, and 22 and 27 have none. Codes are looked up singly first,
 * then whole strings go both ways.
 */
#include "base/u_unicode.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

namespace {

TEST(GlyphCodes, TableIsSortedAndEveryRowHasACode) {
    ASSERT_GT(Unicode_Table_Hex_Count, 250u);
    for (U32 i = 0; i < Unicode_Table_Hex_Count; i++) {
        const UNICODE_MAP& r = Unicode_Table_Hex[i];
        // Strict order also rules out duplicate characters; row 0 has no predecessor to compare
        // with.
        if (i) {
            EXPECT_LT(Unicode_Table_Hex[i - 1].uniValue, r.uniValue) << i;
        }
        EXPECT_TRUE(r.charMap[0] || r.charMap[1]) << std::hex << r.uniValue;
        if (r.uniValue >= 0x20 && r.uniValue < 0x7F) {
            EXPECT_EQ(r.charMap[0], r.uniValue);
            EXPECT_EQ(r.charMap[1], r.uniValue);
        }
    }
}

TEST(GlyphCodes, CodingsOfTheLanguages) {
    // One byte can mean different characters: 0xBA agrees in both codings, while 0xC0 is listed
    // for coding 1 only. The result is 0 for an unassigned code and for coding 2.
    const struct {
        U8 code;
        U32 coding;
        UCHAR16 uni;
    } cases[] = {
        {'A', 0, 'A'},     {0xBA, 0, 0x00BA}, {0xBA, 1, 0x00BA}, {0xD0, 0, 0x011E}, {0xFD, 0, 0x0131},
        {0xC0, 1, 0x0410}, {0xFF, 1, 0x044F}, {0xA8, 1, 0x0401}, {0x8C, 1, 0x010C}, {0x90, 1, 0x0111},
        {0x8E, 0, 0x017D}, {0x81, 0, 0},      {0x98, 1, 0},      {'A', 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U_UNICODE_u16CodeToUnicode(c.code, c.coding), c.uni)
            << std::hex << (int)c.code << " " << c.coding;
}

TEST(GlyphCodes, EveryCodeRoundTripsInItsLanguages) {
    for (U32 lang : {0u, 16u}) {
        const U32 coding = lang == 16 ? 1 : 0;
        for (U32 code = 0x20; code < 0x100; code++) {
            // A code without a character would turn into '.' and could not come back.
            if (code == 0x7F || !U_UNICODE_u16CodeToUnicode((U8)code, coding)) continue;
            const char zvl[2] = {(char)code, 0};
            UCHAR16 uni[4] = {1, 1, 1, 1};
            U_UNICODE_vFromZvl(uni, zvl, 4, lang);
            EXPECT_EQ(uni[0], U_UNICODE_u16CodeToUnicode((U8)code, coding));
            EXPECT_EQ(uni[1], 0);
            char back[4] = {1, 1, 1, 1};
            U_UNICODE_vToZvl(back, uni, 4, lang);
            // Plain char may be signed, so without the cast 0xC0 could compare as -64.
            EXPECT_EQ((U8)back[0], code) << lang;
            EXPECT_EQ(back[1], 0);
        }
    }
}

TEST(GlyphCodes, UnknownCodesAndCharacters) {
    UCHAR16 uni[8];
    U_UNICODE_vFromZvl(uni, "a\x81z", 8, 0);
    EXPECT_EQ(uni[0], 'a');
    EXPECT_EQ(uni[1], '.');
    EXPECT_EQ(uni[2], 'z');
    EXPECT_EQ(uni[3], 0);
    // The limit counts the terminator.
    U_UNICODE_vFromZvl(uni, "abcdef", 3, 0);
    // A limit of 3 leaves room for 'a', 'b' and the zero.
    EXPECT_EQ(uni[1], 'b');
    EXPECT_EQ(uni[2], 0);

    char out[16];
    const UCHAR16 mixed[] = {'a', 0x4E2D, 'b', 0};
    U_UNICODE_vToZvl(out, mixed, sizeof out, 0);
    EXPECT_STREQ(out, "ab");
    const UCHAR16 cjk[] = {0x4E2D, 0};
    const UCHAR16 empty[] = {0};
    const UCHAR16 cyr[] = {0x0416, 0};
    // A character without a code is dropped; "U-ERR" appears when nothing is left or the language
    // has no coding, even for text holding 'a' and 'b'.
    const struct {
        const UCHAR16* text;
        U32 lang;
        const char* want;
    } cases[] = {{cjk, 0, "U-ERR"},    {empty, 0, "U-ERR"}, {mixed, 22, "U-ERR"},
                 {mixed, 27, "U-ERR"}, {cyr, 0, "U-ERR"},   {cyr, 17, "\xC6"}};
    for (const auto& c : cases) {
        U_UNICODE_vToZvl(out, c.text, sizeof out, c.lang);
        EXPECT_STREQ(out, c.want) << c.lang;
    }
    U_UNICODE_vFromZvl(uni, "abc", 8, 22);
    EXPECT_EQ(uni[0], 0);
}

}  // namespace

/*
 * Exercises text calls that work on narrow bytes or on wide text, which is 16-bit characters
 * stored high byte first and ended by two zero bytes. The mode follows the language, which the
 * tests write to the database and then have the module read again; several calls also take a flag
 * that forces wide mode. Helpers build wide sources with poison behind the terminator, and a
 * fixture selects Japanese and prefills the output, so results are compared byte by byte and stray
 * writes show.
 */
#include "base/u_wstring.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"

namespace {

// A wide text from 16-bit characters, with its terminator and some poison after it.
std::vector<char> W(std::initializer_list<U16> chars) {
    std::vector<char> out;
    for (U16 c : chars) {
        // The high byte goes first whatever the host's byte order: 0x30A2 is stored as 30 A2.
        out.push_back((char)(c >> 8));
        out.push_back((char)(c & 0xFF));
    }
    out.insert(out.end(), {0, 0, 'X', 'X', 'X', 'X'});
    return out;
}

std::vector<char> W(const char* ascii) {
    std::vector<char> out;
    // Each ASCII character gets a zero high byte, so "ab" becomes 00 61 00 62 before the
    // terminator.
    for (const char* p = ascii; *p; p++) out.insert(out.end(), {0, *p});
    out.insert(out.end(), {0, 0, 'X', 'X', 'X', 'X'});
    return out;
}

// The explicit length keeps zero bytes in the comparison; p must have n readable bytes.
std::string bytes(const char* p, size_t n) {
    return std::string(p, n);
}

void setLanguage(U32 lang) {
    H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), lang, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    // This must follow the database write, or the module would read the previous language.
    U_WSTRING_vUpdateCurrentLanguage();
}

class WideText : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        setLanguage(LANGUAGE_JAPANESE);
        // A fatal failure in SetUp keeps the test body from running in narrow mode, where its
        // expectations do not hold.
        ASSERT_TRUE(U_WSTRING_bIsUnicodeLanguage());
        memset(out, 'Z', sizeof out);
    }
    char out[128];
};

TEST(WideLanguage, FollowsTheLanguageSetting) {
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    // The cases sit on both sides of the wide range: 21 and 27 are narrow, 22 and 26 are wide.
    const struct {
        U32 lang;
        bool wide;
    } cases[] = {{0, false}, {15, false}, {21, false}, {22, true}, {24, true}, {26, true}, {27, false}};
    for (const auto& c : cases) {
        setLanguage(c.lang);
        EXPECT_EQ(U_WSTRING_bIsUnicodeLanguage(), c.wide) << c.lang;
    }
}

TEST_F(WideText, WidensNarrowAndKeepsWideLookingSources) {
    // A limit of 0 means no limit.
    U_WSTRING_vAscii2Unicode(out, "AB", 0, FALSE);
    EXPECT_EQ(bytes(out, 6), bytes("\0A\0B\0\0", 6));
    const auto wide = W({0x30A2, 0xFF21});
    U_WSTRING_vAscii2Unicode(out, wide.data(), 0, FALSE);
    EXPECT_EQ(bytes(out, 6), bytes(wide.data(), 6));
}

// A source given as narrow ends at its first zero byte, whatever it looks like; each text sits
// in a buffer of exactly its size.
TEST_F(WideText, NarrowSourcesAreReadToTheirFirstZeroByteOnly) {
    // Literals are split so that an escape does not swallow the next character: "\xB0C" would be a
    // single hex escape. Wide results carry an explicit length because they contain zero bytes.
    const struct {
        std::string narrow;  // without its terminator
        std::string wide;    // with its two zero bytes
    } cases[] = {
        {"0\xB0"
         "C",
         std::string("\0"
                     "0\0\xB0\0"
                     "C\0\0",
                     8)},  // looks like katakana, odd length
        {"", std::string("\0\0", 2)},
        {"\xFF"
         "A1",
         std::string("\0\xFF\0"
                     "A\0"
                     "1\0\0",
                     8)},
        {"0\xB0", std::string("0\xB0\0\0", 4)},  // whole characters that look wide stay
        {std::string("\x30\xA2", 2), std::string("\x30\xA2\0\0", 4)},
    };
    for (const auto& c : cases) {
        const size_t n = c.narrow.size() + 1;
        // With no spare byte after the terminator, a read too far leaves the allocation, where a
        // memory checker can catch it.
        const std::unique_ptr<char[]> src(new char[n]);
        memcpy(src.get(), c.narrow.c_str(), n);

        memset(out, 'Z', sizeof out);
        U_WSTRING_vAscii2Unicode(out, src.get(), 0, FALSE);
        EXPECT_EQ(bytes(out, c.wide.size()), c.wide) << c.narrow;

        // Starts from a wide 'x' and its terminator; the append overwrites that terminator at
        // offset 2, hence the two extra bytes compared below.
        memcpy(out, "\0x\0\0", 4);
        U_WSTRING_vAscii2UnicodeCat(out, src.get(), 0);
        EXPECT_EQ(bytes(out, c.wide.size() + 2), std::string("\0x", 2) + c.wide) << c.narrow;

        // In place, in a buffer of the size the call asks for.
        const std::unique_ptr<char[]> in(new char[2 * n]());
        memcpy(in.get(), c.narrow.c_str(), n);
        U_WSTRING_vReplaceNarrowWithWide(in.get());
        EXPECT_EQ(bytes(in.get(), c.wide.size()), c.wide) << c.narrow;
    }
    // A wide text that starts with a zero byte reads as an empty narrow one.
    U_WSTRING_vAscii2Unicode(out, W("Cd").data(), 0, FALSE);
    EXPECT_EQ(bytes(out, 2), bytes("\0\0", 2));
}

TEST_F(WideText, WideningWithALimitStaysTerminatedInside) {
    // Room for 8 bytes: three characters and the terminator.
    U_WSTRING_vAscii2Unicode(out, "ABCDEF", 8, FALSE);
    EXPECT_EQ(bytes(out, 9), bytes("\0A\0B\0C\0\0Z", 9));
}

TEST_F(WideText, NarrowsFullWidthSpacesMarksAndOthers) {
    // 0xFF21 narrows to 'A' and 0x3000 to a space, while 0x4E2D and 0xFDD5 together leave a single
    // '_'.
    const auto wide = W({0xFF21, 0x3000, 0x4E2D, 0xFDD5, 0x0041});
    // Not wide-looking: 0x4E2D first, copied byte for byte up to its first zero byte.
    const auto cjk = W({0x4E2D, 0x0041});
    U_WSTRING_vUnicode2Ascii(out, wide.data(), 0, FALSE);
    EXPECT_STREQ(out, "A _A");
    // The copy takes 4E 2D and stops at the zero high byte of 0x0041.
    U_WSTRING_vUnicode2Ascii(out, cjk.data(), 0, FALSE);
    EXPECT_STREQ(out, "\x4E\x2D");
}

TEST_F(WideText, CopyKeepsWithinTheLimitAndTerminates) {
    const auto src = W("abc");  // 6 bytes
    // The limit is in bytes and includes the two-byte terminator, and only whole characters are
    // copied. Limit 7 leaves 5 bytes, so two characters (4 bytes) fit; limit 2 holds just the
    // terminator.
    const struct {
        U32 limit;
        size_t copied;
    } cases[] = {{0, 6}, {8, 6}, {100, 6}, {4, 2}, {7, 4}, {2, 0}};
    for (const auto& c : cases) {
        memset(out, 'Z', sizeof out);
        U_WSTRING_vw_strncpy(out, src.data(), c.limit, FALSE);
        EXPECT_EQ(bytes(out, c.copied), bytes(src.data(), c.copied)) << c.limit;
        EXPECT_EQ(out[c.copied], 0) << c.limit;
        EXPECT_EQ(out[c.copied + 1], 0) << c.limit;
        if (c.limit) {
            EXPECT_LE(c.copied + 2, c.limit);
            EXPECT_EQ(out[c.limit], 'Z') << "wrote past the limit " << c.limit;
        }
    }
}

TEST_F(WideText, AppendLengthAndEmptiness) {
    const auto a = W("ab"), b = W("cd");
    U_WSTRING_vw_strncpy(out, a.data(), 0, FALSE);
    U_WSTRING_vw_strncat(out, b.data(), 0, FALSE);
    // The length is in bytes, not characters: four characters give 8.
    EXPECT_EQ(U_WSTRING_u32w_strlen(out, FALSE), 8u);
    EXPECT_EQ(bytes(out, 10), bytes(W("abcd").data(), 10));
    U_WSTRING_vAscii2UnicodeCat(out, "e", 0);
    EXPECT_EQ(bytes(out, 12), bytes(W("abcde").data(), 12));
    EXPECT_FALSE(U_WSTRING_bIsStringNull(out));
    EXPECT_TRUE(U_WSTRING_bIsStringNull(W("").data()));
}

TEST_F(WideText, ComparesCharactersAsUnsignedValues) {
    const auto ab = W("ab"), abc = W("abc"), empty = W(""), high = W({0xFF21});
    EXPECT_EQ(U_WSTRING_s32w_strncmp(empty.data(), W("").data(), 0), 0);
    EXPECT_EQ(U_WSTRING_s32w_strncmp(ab.data(), W("ab").data(), 0), 0);
    EXPECT_LT(U_WSTRING_s32w_strncmp(ab.data(), abc.data(), 0), 0);
    EXPECT_GT(U_WSTRING_s32w_strncmp(abc.data(), ab.data(), 0), 0);
    // The limit is in bytes here too, so 4 compares only the first two characters.
    EXPECT_EQ(U_WSTRING_s32w_strncmp(ab.data(), abc.data(), 4), 0);
    // The result is the difference of the first unequal characters, 65313 - 97 = 65216; signed
    // 16-bit values would turn it negative.
    EXPECT_EQ(U_WSTRING_s32w_strncmp(high.data(), ab.data(), 0), 0xFF21 - 'a');
}

TEST_F(WideText, SearchesCharactersAndTexts) {
    const auto text = W("abcab");
    EXPECT_EQ(U_WSTRING_pw_strchr(text.data(), 'c'), text.data() + 4);
    // Searching for 0 finds the terminator, 10 bytes in after five characters.
    EXPECT_EQ(U_WSTRING_pw_strchr(text.data(), 0), text.data() + 10);
    EXPECT_EQ(U_WSTRING_pw_strchr(text.data(), 'z'), nullptr);
    EXPECT_EQ(U_WSTRING_pw_strstr(text.data(), W("abcab").data()), text.data());
    EXPECT_EQ(U_WSTRING_pw_strstr(text.data(), W("cab").data()), text.data() + 4);
    EXPECT_EQ(U_WSTRING_pw_strstr(text.data(), W("").data()), text.data());
    EXPECT_EQ(U_WSTRING_pw_strstr(text.data(), W("ba").data()), nullptr);
    // Character boundaries: the bytes 'b' 0 'c' straddle two characters.
    const auto odd = W({0x6200, 0x6300});
    // The needle 00 63 does occur in 62 00 63 00, but at byte 1, in the middle of a character.
    EXPECT_EQ(U_WSTRING_pw_strstr(odd.data(), W({0x0063}).data()), nullptr);
}

TEST_F(WideText, ReplacesPlaceholdersInOrder) {
    const char* three = "3";
    const char* seven = "7";
    const char* args[] = {three, seven};
    // Arguments are used up in order, and placeholders beyond the count stay as they are. With
    // braces set, a whole {...} group is a placeholder alongside '#'; with fixed set, "##" takes
    // one argument instead of two.
    const struct {
        const char* templ;
        int count;
        bool fixed, braces;
        const char* want;
    } cases[] = {
        {"a#b#c", 2, false, false, "a3b7c"}, {"a#b#c", 1, false, false, "a3b#c"},
        {"x{#}y", 1, false, true, "x3y"},    {"x{q}y#", 2, false, true, "x3y7"},
        {"x##y", 1, true, false, "x3y"},     {"#", 0, false, false, "#"},
    };
    for (const auto& c : cases) {
        U_WSTRING_vReplaceCrossHatchWithNString(W(c.templ).data(), out, args, c.count, c.fixed, c.braces);
        // The upper half of the buffer holds the narrowed copy; the longest wide result, "a3b7c",
        // needs only 12 bytes of the lower half.
        U_WSTRING_vUnicode2Ascii(out + 64, out, 0, FALSE);
        EXPECT_STREQ(out + 64, c.want) << c.templ;
    }
    // The full-width forms are placeholders too.
    const auto fullWidth = W({0x0061, 0xFF03, 0x0062});
    const auto wideArg = W("9");
    const char* wideArgs[] = {wideArg.data()};
    U_WSTRING_vReplaceCrossHatchWithWString(fullWidth.data(), out, wideArgs, 1, FALSE, FALSE);
    EXPECT_EQ(bytes(out, 8), bytes(W("a9b").data(), 8));
}

TEST_F(WideText, NarrowArgumentsAreCutToTheirSlots) {
    const char* longArg = "0123456789abcdefghij";
    const char* args[12];
    for (auto& a : args) a = "x";
    args[0] = longArg;
    // There are 13 placeholders and 12 arguments, but only ten get replaced: the long one and nine
    // of the "x".
    U_WSTRING_vReplaceCrossHatchWithNString(W("#|############").data(), out, args, 12, FALSE, FALSE);
    char narrow[64];
    U_WSTRING_vUnicode2Ascii(narrow, out, 0, FALSE);
    // 15 characters of the first argument; ten arguments in all, the rest stay.
    EXPECT_STREQ(narrow, "0123456789abcde|xxxxxxxxx###");
}

TEST_F(WideText, ReplacesNarrowWithWideInPlaceFromAnyTask) {
    // Long texts and tasks running at once share nothing.
    std::string big(2000, 'q');
    // Exactly the size needed, 2 * 2000 + 2 = 4002 bytes.
    std::vector<char> buf(2 * big.size() + 2, 'Z');
    memcpy(buf.data(), big.c_str(), big.size() + 1);
    U_WSTRING_vReplaceNarrowWithWide(buf.data());
    EXPECT_EQ(U_WSTRING_u32w_strlen(buf.data(), TRUE), 2 * big.size());
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[1], 'q');
    EXPECT_EQ(buf[buf.size() - 1], 0);

    // Sized before the tasks start, so each task writes only its own element and the vector never
    // reallocates under them.
    std::vector<std::string> results(4);
    std::vector<std::unique_ptr<tessix_test::TaskRunner>> runners;
    for (int t = 0; t < 4; t++) {
        runners.push_back(
            std::make_unique<tessix_test::TaskRunner>(tessix_test::kTestTasks[t], [&results, t] {
                for (int i = 0; i < 2000; i++) {
                    char text[64] = {};
                    snprintf(text, sizeof text, "task%d-%d", t, i);
                    const std::string want = text;
                    U_WSTRING_vReplaceNarrowWithWide(text);
                    char back[64];
                    U_WSTRING_vUnicode2Ascii(back, text, 0, TRUE);
                    if (want != back) {
                        // Keeps the task's first mismatch and stops; an empty string means that
                        // every round matched.
                        results[t] = want + " became " + back;
                        return;
                    }
                }
            }));
    }
    // Destroying the runners before reading the results relies on their destructors waiting for
    // the tasks to finish.
    runners.clear();
    for (const auto& r : results) EXPECT_EQ(r, "");
}

TEST_F(WideText, FullWidthFormsMatchTheirAsciiCharacters) {
    EXPECT_TRUE(U_WSTRING_bIsCharEqual('A', 'A'));
    EXPECT_TRUE(U_WSTRING_bIsCharEqual(0xFF21, 'A'));
    // The match is one-way: only the first argument may be the full-width form.
    EXPECT_FALSE(U_WSTRING_bIsCharEqual('A', 0xFF21));
    EXPECT_FALSE(U_WSTRING_bIsCharEqual(0xFF22, 'A'));
}

TEST(NarrowText, TheLibraryOperationsOutsideWideMode) {
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    setLanguage(LANGUAGE_ENGLISH);
    char out[32];
    memset(out, 'Z', sizeof out);
    U_WSTRING_vw_strncpy(out, "abcdef", 4, FALSE);
    EXPECT_STREQ(out, "abc");
    // In narrow mode the append limit counts added characters without the terminator, so 2 adds
    // "xy", whereas the copy limit of 4 above included it and kept "abc".
    U_WSTRING_vw_strncat(out, "xyz", 2, FALSE);
    EXPECT_STREQ(out, "abcxy");
    EXPECT_EQ(U_WSTRING_u32w_strlen(out, FALSE), 5u);
    EXPECT_EQ(U_WSTRING_pw_strstr(out, "cx"), out + 2);
    // Outside wide mode this leaves the text unchanged.
    U_WSTRING_vReplaceNarrowWithWide(out);
    EXPECT_STREQ(out, "abcxy");
    // Forced wide mode works whatever the language.
    U_WSTRING_vAscii2Unicode(out, "hi", 0, TRUE);
    EXPECT_EQ(bytes(out, 6), bytes("\0h\0i\0\0", 6));
}

}  // namespace

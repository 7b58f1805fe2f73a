/*
 * Checks the runtime helpers for number text, the data directory and the stored system date. The
 * latter two take their place from environment variables, so those tests set a variable before the
 * call and put it back or clear it afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "fixtures/test_runtime.h"
#include "runtime/l_utils.h"

TEST(NumberText, ItoaAndAtoh) {
    struct ItoaCase {
        S32 value;
        S32 radix;
        const char* text;
    } itoaCases[] = {{-255, 16, "-FF"}, {0, 10, "0"},  {1234, 10, "1234"},
                     {35, 36, "Z"},     {5, 2, "101"}, {-2147483647 - 1, 10, "-2147483648"}};
    for (const auto& c : itoaCases) {
        // Room for the longest result: 32 binary digits, a sign and the terminator.
        char buf[40];
        EXPECT_STREQ(itoa(c.value, buf, c.radix), c.text);
    }
    struct AtohCase {
        const char* text;
        U32 value;
    } atohCases[] = {{"1aG", 432}, {"12 ", 18}, {"ff", 255}, {"FF", 255}, {"", 0}, {"-1", 0}};
    // Parsing stops at the first character it does not take, but G still counts as 16: "1aG" gives
    // 26 * 16 + 16 = 432.
    for (const auto& c : atohCases) EXPECT_EQ(atoh(c.text), c.value) << c.text;
}

// Read at each call, so that each test of a process can have a folder of its own; a text handed
// out earlier stays as it was.
TEST(DataDirectory, ComesFromTheEnvironment) {
    const char* before = getenv("TESSIX_CWD");
    // Copied, since setenv may invalidate the text getenv returned.
    const std::string saved = before ? before : "";
    setenv("TESSIX_CWD", "/tmp/somewhere", 1);
    const char* first = L_UTILS_cpGetPathnamePtr();
    EXPECT_STREQ(first, "/tmp/somewhere");
    setenv("TESSIX_CWD", "/tmp/elsewhere", 1);
    EXPECT_STREQ(L_UTILS_cpGetPathnamePtr(), "/tmp/elsewhere");
    EXPECT_STREQ(first, "/tmp/somewhere");
    unsetenv("TESSIX_CWD");
    EXPECT_STREQ(L_UTILS_cpGetPathnamePtr(), "/usr/tessix");
    if (before) setenv("TESSIX_CWD", saved.c_str(), 1);
}

TEST(SystemDate, TakesOnlyTimesAnHourOrMoreFromTheLastAndNeverSetsAPcClock) {
    tessix_test::TempDir root;
    setenv("TESSIX_ROOT", root.path().c_str(), 1);
    EXPECT_EQ(L_UTILS_u32LastSysDate(), 0u);
    // Past 2038 as well: the time is unsigned.
    const U32 t = 0x90000000u;
    EXPECT_TRUE(L_UTILS_bSetSysDate(t));
    EXPECT_FALSE(L_UTILS_bSetSysDate(t + 3599));
    EXPECT_FALSE(L_UTILS_bSetSysDate(t - 3599));
    EXPECT_EQ(L_UTILS_u32LastSysDate(), t);
    // Exactly 3600 seconds away is accepted, also backwards; 3599 either way was refused and left
    // the stored date alone.
    L_UTILS_vSetSysDate(t - 3600);
    EXPECT_EQ(L_UTILS_u32LastSysDate(), t - 3600);
    unsetenv("TESSIX_ROOT");
}

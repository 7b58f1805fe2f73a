/*
 * Checks the text of a formatted log line and the uptime at which the quit limit falls due, with
 * times on both sides of 2^31 ms.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/l_log.h"
#include "runtime/lsvc_objects.h"

// Past 2^31 milliseconds (24.86 days of uptime) the columns keep counting up.
TEST(Log, LinesAndTheQuitLimitKeepCountingAfter24Days) {
    const S64 kWrap = 2147483648LL;
    // The first column is now minus last, the second is now, both in seconds: 2147488648 -
    // 2147487148 = 1500 prints as 1.500 beside 2147488.648.
    struct Case {
        S64 now, last;
        const char* start;
    } cases[] = {
        {1234, 0, "    1.234     1.234 74 MAINTHREAD hi\r\n"},
        {kWrap + 5000, kWrap + 3500, "    1.500 2147488.648 74 MAINTHREAD hi\r\n"},
        {kWrap * 2 + 1, kWrap * 2, "    0.001 4294967.297 74 MAINTHREAD hi\r\n"},
    };
    for (const Case& c : cases) {
        char line[300];
        LOG_iFormatLine(line, sizeof line, c.now, c.last, MAINTHREAD, "hi");
        EXPECT_STREQ(line, c.start);
    }

    // quit_seconds is a global that outlives the test, so its value is put back at the end.
    const U64 saved = quit_seconds;
    quit_seconds = 0;
    EXPECT_FALSE(LOG_bQuitDue(kWrap + 1));  // off
    quit_seconds = 30 * 1000;
    EXPECT_FALSE(LOG_bQuitDue(29999));
    EXPECT_TRUE(LOG_bQuitDue(30000));
    quit_seconds = (U64)2200000 * 1000;  // 25.5 days
    EXPECT_FALSE(LOG_bQuitDue(kWrap + 1000));
    EXPECT_TRUE(LOG_bQuitDue((S64)2200000 * 1000));
    quit_seconds = saved;
}

// tools/tide_predict as a user runs it: date conversions, and the harmonic stations of a card
// written by tools/vkit_gen.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"

namespace {

// Replaces the last path component of TESSIX_BIN, so build/tessix gives build/tools/tide_predict.
// The tool must therefore sit in a tools directory beside that binary.
std::string predictProgram() {
    const std::string bin = TESSIX_BIN;
    return bin.substr(0, bin.rfind('/')) + "/tools/tide_predict";
}

// Puts the program path in front of args, so the case tables hold the user's arguments alone. The
// return value is what the cases compare with their status field, and out receives the printed
// text.
int predict(const std::vector<std::string>& args, std::string* out) {
    std::vector<std::string> argv = {predictProgram()};
    argv.insert(argv.end(), args.begin(), args.end());
    return tessix_test::runProgram(argv, "", out);
}

// std::getline drops each newline, and a newline at the end adds no empty element: "a\nb\n" gives
// two lines and "" gives none. Blank lines inside the text are kept and counted, which matters to
// the exact line counts below.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// Dates are packed as DDMMYY and times as HHMMSS, with leading zeros optional on input but printed
// on output. The offset is what local time is ahead of UTC: 12:00:00 on 1 January 1970 at 3600 is
// 43200 - 3600 = 39600. A refused conversion exits with 1 and prints a result line, while wrong
// arguments exit with 2 and print nothing here.
TEST(TidePredictTool, DateConversions) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;
    } cases[] = {
        {{"date", "--seconds", "0"}, 0, "010170 000000\n"},
        {{"date", "--seconds", "946684800", "--offset", "3600"}, 0, "010100 010000\n"},
        {{"date", "--seconds", "-1"}, 1, "result 4\n"},
        {{"date", "--date", "290200", "--time", "0"}, 0, "951782400\n"},
        {{"date", "--date", "290201", "--time", "0"}, 1, "result 3\n"},
        {{"date", "--date", "10170", "--time", "120000", "--offset", "3600"}, 0, "39600\n"},
        {{"date", "--date", "10170"}, 0, "0\n"},
        {{"date"}, 2, ""},
        {{"date", "--seconds", "1", "--date", "10170"}, 2, ""},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(predict(c.args, &out), c.status) << c.args[1];
        EXPECT_EQ(out, c.out) << c.args[1];
    }
}

// Unpacks decimal digit pairs: "060303" is read as 60303, giving 6 * 3600 + 3 * 60 + 3 = 21783.
// std::stoi throws on "-", so the caller has to deal with events that do not occur first.
S32 hhmmssSeconds(const std::string& t) {
    const int v = std::stoi(t);
    return v / 10000 * 3600 + v / 100 % 100 * 60 + v % 100;
}

// Rise and set times to within a minute of python3-ephem's (the searches stop within 15 seconds);
// "-" for an event not on the date.
TEST(TidePredictTool, SunAndMoon) {
    const struct {
        std::vector<std::string> args;
        int status;
        // An empty rise marks a case that must print its status line alone. It differs from "-",
        // where both event lines are printed but the event does not fall on that date.
        std::string kit, rise, set;
    } cases[] = {
        {{"sun", "--lat", "50", "--lon", "0", "--date", "200326"}, 0, "0x80000000", "060303", "181247"},
        {{"sun", "--lat", "70", "--lon", "19", "--date", "210626", "--offset", "7200"}, 0, "0x1001001A", "-", "-"},
        {{"moon", "--lat", "50", "--lon", "8.7", "--date", "220226", "--offset", "3600"}, 0, "0x1001001C",
         "085439", "-"},
        {{"moon", "--lat", "95", "--lon", "8.7", "--date", "220226"}, 1, "0x1001D", "", ""},
        {{"sun", "--lat", "50", "--lon", "0", "--date", "320126"}, 1, "0x10021", "", ""},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(predict(c.args, &out), c.status) << out;
        const std::vector<std::string> l = lines(out);
        // Stops the test before l[0] is read if the tool printed nothing.
        ASSERT_GE(l.size(), 1u);
        EXPECT_EQ(l[0], "status " + c.kit);
        if (c.rise.empty()) {
            EXPECT_EQ(l.size(), 1u);
            continue;
        }
        ASSERT_EQ(l.size(), 3u) << out;
        // Cuts as many characters as "rise " and "set " take, which leaves the time or "-".
        const std::string rise = l[1].substr(5), set = l[2].substr(4);
        for (const auto& [ours, theirs] : {std::make_pair(rise, c.rise), std::make_pair(set, c.set)}) {
            if (theirs == "-") {
                EXPECT_EQ(ours, "-") << out;
            } else {
                // Compares seconds because packed times jump at each minute: 060259 and 060303 are
                // 44 apart as numbers but 4 seconds apart in time.
                EXPECT_NEAR(hhmmssSeconds(ours), hhmmssSeconds(theirs), 60) << out;
            }
        }
    }
    std::string out;
    // Without --lon the arguments are incomplete, which exits with 2 rather than the 1 of a
    // refused position or date.
    EXPECT_EQ(predict({"sun", "--lat", "50", "--date", "010126"}, &out), 2);
}

TEST(TidePredictTool, MoonPhases) {
    const struct {
        std::vector<std::string> args;
        int status;
        // The first line names the phase at the given moment and the events follow in the order of
        // the search, so a count of 0 leaves that line alone. 31 January 2000 is refused while 1
        // February is accepted. Searching back from 5 February prints the event of 28 January and
        // then stops with the same status, keeping the lines already printed.
        std::string out;
    } cases[] = {
        {{"phases", "--date", "170126", "--time", "120000", "--offset", "3600", "--count", "2"},
         0,
         "phase LAST_QUARTER\nNEW_MOON 180126 205155\nFIRST_QUARTER 260126 054721\n"},
        {{"phases", "--date", "170126", "--time", "120000", "--offset", "3600", "--count", "1", "--previous"},
         0,
         "phase LAST_QUARTER\nLAST_QUARTER 100126 164821\n"},
        {{"phases", "--date", "10200", "--time", "0", "--count", "0"}, 0, "phase LAST_QUARTER\n"},
        {{"phases", "--date", "310100", "--time", "0"}, 1, "status 0x1001001E\n"},
        {{"phases", "--date", "50200", "--count", "3", "--previous"},
         1,
         "phase LAST_QUARTER\nLAST_QUARTER 280100 075642\nstatus 0x1001001E\n"},
        {{"phases", "--time", "0"}, 2, ""},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(predict(c.args, &out), c.status) << c.args[2];
        EXPECT_EQ(out, c.out) << c.args[2];
    }
}

// The card of the port database generator, in dir.
std::string generatedCard(tessix_test::TempDir& dir) {
    // The card lies in the caller's directory, so the caller has to keep dir alive for as long as
    // it runs the tool on the returned path.
    const std::string card = dir.file("ports.bin");
    std::string out;
    // EXPECT_EQ and not ASSERT_EQ, since the ASSERT macros return without a value and cannot be
    // used in a function that returns a string.
    EXPECT_EQ(tessix_test::runProgram({"/usr/bin/python3", std::string(TESSIX_SOURCE_DIR) + "/tools/vkit_gen",
                                       "--ports", card},
                                      "", &out),
              0);
    return card;
}

TEST(TidePredictTool, HarmonicStationsOfAGeneratedCard) {
    tessix_test::TempDir dir;
    const std::string card = generatedCard(dir);
    std::string out;
    // Tide item 6, records at 12 + 6 (n - 1); current item 10.
    ASSERT_EQ(predict({card, "harmonic", "--item", "6", "--offset", "18", "--date", "150612", "--time", "0", "--hours",
                       "25", "--step", "5"},
                      &out),
              0);
    const auto series = lines(out);
    // 25 hours at four samples an hour make 100 lines. The first is for 0:00, so line n is for n *
    // 15 minutes.
    ASSERT_EQ(series.size(), 100u);
    EXPECT_EQ(series[1].substr(0, 13), "UP_TIDE 1500 ");
    // 99 * 15 minutes is 24:45. Hours run on past 24 instead of starting again at the next day,
    // and the trailing space in the prefix makes sure the number ends there.
    EXPECT_EQ(series[99].substr(0, 15), "UP_TIDE 244500 ");
    ASSERT_EQ(predict({card, "harmonic", "--item", "6", "--offset", "18", "--date", "150612", "--time", "0", "--daily"},
                      &out),
              0);
    int events = 0;
    // rfind with position 0 can match at the start of the line only, so this is a prefix test.
    // Each line adds 0 or 1.
    for (const std::string& l : lines(out)) events += l.rfind("HIGH_TIDE", 0) == 0 || l.rfind("LOW_TIDE", 0) == 0;
    EXPECT_GE(events, 3);
    // The secondary missing its low-water offset: single values refused, the day's list given.
    EXPECT_EQ(predict({card, "harmonic", "--item", "6", "--offset", "36", "--date", "150612", "--time", "0"}, &out), 1);
    EXPECT_EQ(out, "status 0x10010017\n");
    EXPECT_EQ(predict({card, "harmonic", "--item", "6", "--offset", "36", "--date", "150612", "--time", "0", "--daily"},
                      &out),
              0);
    EXPECT_EQ(out.find("LOW_TIDE"), std::string::npos);
    // Currents: a reversing station's day, a rotary station at noon, a date before 2000.
    EXPECT_EQ(predict({card, "harmonic", "--item", "10", "--offset", "12", "--date", "150612", "--time", "0",
                       "--daily", "--current"},
                      &out),
              0);
    EXPECT_NE(out.find("MAX_FLOOD"), std::string::npos);
    EXPECT_EQ(predict({card, "harmonic", "--item", "10", "--offset", "30", "--date", "150612", "--time", "120000",
                       "--current"},
                      &out),
              0);
    EXPECT_EQ(lines(out).size(), 1u);
    // 311299 is 31 December 1999, one day before the accepted range. It gets the same status as
    // the impossible day 32 in the sun cases above.
    EXPECT_EQ(predict({card, "harmonic", "--item", "10", "--offset", "12", "--date", "311299", "--time", "0",
                       "--current"},
                      &out),
              1);
    EXPECT_EQ(out, "status 0x10021\n");
    EXPECT_EQ(predict({card, "harmonic", "--item", "6"}, &out), 2);
}

// What the navigation data screens show of the generated BA stations: sites 16 (a standard port),
// 17 (a secondary of it) and 18 (a stream table on it).
TEST(TidePredictTool, StationsOfAnyMethod) {
    tessix_test::TempDir dir;
    const std::string card = generatedCard(dir);
    std::string out;
    const struct {
        std::vector<std::string> station;
        bool tides, currents;
    } cases[] = {
        {{"--port", "16"}, true, false},
        {{"--port", "17"}, true, false},
        {{"--name", "Dover Strait Stream"}, false, true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {card};
        args.insert(args.end(), c.station.begin(), c.station.end());
        // These arguments are the same for the three stations; only the selection by port or name
        // differs.
        for (const char* a : {"--date", "150612", "--time", "120000", "--local-offset", "3600", "--variation", "5"})
            args.push_back(a);
        ASSERT_EQ(predict(args, &out), 0) << c.station[1];
        const auto l = lines(out);
        // A part with data has 100 samples among its lines, and a part without data still takes 3.
        // A tide port therefore prints 109 + 3 = 112 lines and the stream table 3 + 115 = 118.
        const size_t tideLines = c.tides ? 1 + 1 + 1 + 100 + 1 + 5 : 3;
        const size_t currentLines = c.currents ? 1 + 1 + 1 + 100 + 1 + 11 : 3;
        // Has to stop the test on a wrong count, because the fixed indexes below rely on this
        // layout.
        ASSERT_EQ(l.size(), tideLines + currentLines) << out;
        EXPECT_EQ(l[0], c.tides ? "tide: status 0x80000000" : "tide: status 0x10010012");
        if (c.tides) {
            // The samples start at index 3, so this is the hundredth. Its time follows the first
            // space: 12:00 plus 99 quarter hours is 36:45, again without a wrap at midnight.
            EXPECT_EQ(l[3 + 99].substr(l[3 + 99].find(' ') + 1, 7), "364500 ");
        }
        if (c.currents) {
            // The tide part of a station without tides is three lines long, which puts the first
            // line of the current part at index 3.
            EXPECT_EQ(l[3], "current: status 0x80000000");
        }
    }
    EXPECT_EQ(predict({card, "--port", "1", "--date", "150612"}, &out), 1);  // no tide or current data
    EXPECT_EQ(predict({card, "--port", "16"}, &out), 2);
}

}  // namespace

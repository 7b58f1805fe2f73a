// A year of sun and moon rises and sets and of moon phases computed by python3-ephem for a
// harbour, a tropical and a polar place, coded into series and decoded again: every event comes
// back in order with its kind, within one DeltaFactor of ephem's time; the days the sun stays up
// or down come back at 12:00 UTC.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "tide_test_util.h"

using namespace JubLib;
using namespace tessix_test;
using namespace tide_test;

namespace {

const char* const kPython = "/usr/bin/python3";

struct Event {
    int64_t time;
    char kind;
};

// The script's series by name.
std::map<std::string, std::vector<Event>> skyEvents() {
    std::string out;
    const int status =
        runProgram({kPython, std::string(TESSIX_SOURCE_DIR) + "/tests/chartengine/tools/sky_events.py",
                    "2024", "harbour:50.9:-1.4", "tropic:1.29:103.85", "polar:78.22:15.65:sun"},
                   "", &out);
    EXPECT_EQ(status, 0);
    std::map<std::string, std::vector<Event>> series;
    std::istringstream lines(out);
    std::string first, second, name;
    while (lines >> first >> second) {
        if (first == "series") {
            name = second;
            if (second != "phases") {
                lines >> second;
                name += " " + second;
            }
            continue;
        }
        series[name].push_back({std::stoll(first), second[0]});
    }
    return series;
}

JubMoonSunEventFlags flagOf(char kind) {
    switch (kind) {
        case 'R':
            return JubMoonSunEventFlags_Rise;
        case 'S':
            return JubMoonSunEventFlags_Set;
        case 'U':
            return JubMoonSunEventFlags_AlwaysUp;
        case 'D':
            return JubMoonSunEventFlags_AlwaysDown;
        case 'N':
            return JubMoonSunEventFlags_New;
        case 'Q':
            return JubMoonSunEventFlags_FirstQuarter;
        case 'F':
            return JubMoonSunEventFlags_Full;
        default:
            return JubMoonSunEventFlags_ThirdQuarter;
    }
}

uint32_t firstFlags(char kind) {
    const std::map<char, uint32_t> flags = {{'R', 8},   {'S', 16},  {'U', 32},  {'D', 64},
                                            {'N', 128}, {'Q', 256}, {'F', 512}, {'T', 1024}};
    return flags.at(kind);
}

template <typename P>
void expectSame(P& p, const std::vector<Event>& events, const std::string& name) {
    size_t i = 0;
    for (JubMoonSunPrediction e = p.GetFirst(); e.IsValid(); e = p.GetNext(), i++) {
        ASSERT_LT(i, events.size()) << name;
        EXPECT_EQ(e.GetFlags(), flagOf(events[i].kind)) << name << " event " << i;
        const bool marker = events[i].kind == 'U' || events[i].kind == 'D';
        EXPECT_NEAR((double)e.GetDateTime().msecSinceEpoch(), (double)events[i].time, marker ? 0 : 60000)
            << name << " event " << i;
    }
    EXPECT_EQ(i, events.size()) << name;
    EXPECT_EQ(p.PredictionCount(), (int)events.size() - 1);
}

}  // namespace

TEST(JubSkyEvents, EphemYearDecodesAgain) {
    if (!haveProgram(kPython)) GTEST_SKIP() << "python3 is not installed";
    const auto all = skyEvents();
    ASSERT_EQ(all.size(), 6u);
    for (const auto& [name, events] : all) {
        ASSERT_GT(events.size(), 40u) << name;
        std::vector<SkyEvent> coded;
        for (const Event& e : events) coded.push_back({e.time, e.kind == 'U' || e.kind == 'D'});
        for (bool compressed : {false, true}) {
            if (name == "phases") {
                const auto p = JubMoonPhasePredictor::Create();
                const QByteArray payload =
                    q(encodeSkyEvents(5, firstFlags(events[0].kind), coded, 60000, compressed));
                p->ProcessBlock(
                    JubBlockPtr(new JubBlock(payload, JubBlockId_MoonPhaseTable, JubBlockFlags_None, 0)), 0,
                    {});
                expectSame(*p, events, name);
            } else {
                const auto p = JubMoonSunPredictor::Create(
                    q(encodeSkyEvents(4, firstFlags(events[0].kind), coded, 60000, compressed)));
                expectSame(*p, events, name);
                // The first event at or after a time in the middle of the year.
                const JubMoonSunPrediction mid =
                    p->GetFirstAfter(JubDateTime(events[events.size() / 2].time - 120000));
                EXPECT_NEAR((double)mid.GetDateTime().msecSinceEpoch(),
                            (double)events[events.size() / 2].time, 60000);
            }
        }
    }
    // The polar sun has days always up and always down.
    int up = 0, down = 0;
    for (const Event& e : all.at("polar sun")) {
        up += e.kind == 'U';
        down += e.kind == 'D';
    }
    EXPECT_GT(up, 100);
    EXPECT_GT(down, 80);
}

// A year of sun and moon rises and sets and of moon phases computed by python3-ephem for a
// harbour, a tropical and a polar place, coded into series and decoded again: every event comes
// back in order with its kind, within one DeltaFactor of ephem's time; the days the sun stays up
// or down come back at 12:00 UTC. chart_gen's tide stations carry the sky ephem computes for
// where each of them is.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "chartengine/files/jub_file.h"
#include "fixtures/harmonic_tide.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "tide_test_util.h"

using namespace JubLib;
using namespace tessix_test;
using namespace tide_test;

namespace {

// Sun, moon and phase events computed by a Python script are the reference for two checks of the
// sky predictors. skyEvents runs the script and parses its text into named series. The first test
// codes those series into payloads and decodes them again, while the second has chart_gen write
// charts and reads the predictors from their stations. Decoding is stateful: GetFirst starts a
// walk and GetNext continues it until an invalid prediction ends it, and expectSame follows that
// walk beside the reference list.
const char* const kPython = "/usr/bin/python3";

// The time is in milliseconds since the epoch, and the kind is one of the letters R, S, U, D, N,
// Q, F and T that flagOf maps.
struct Event {
    int64_t time;
    char kind;
};

// The script's series by name.
std::map<std::string, std::vector<Event>> skyEvents(std::vector<std::string> args = {
                                                        "2024", "harbour:50.9:-1.4", "tropic:1.29:103.85",
                                                        "polar:78.22:15.65:sun"}) {
    std::string out;
    args.insert(args.begin(),
                {kPython, std::string(TESSIX_SOURCE_DIR) + "/tests/chartengine/tools/sky_events.py"});
    // A failed run is only recorded here, because ASSERT macros need a function returning void.
    // Parsing goes on with whatever was printed, so callers check sizes or look series up with
    // at().
    const int status = runProgram(args, "", &out);
    EXPECT_EQ(status, 0);
    std::map<std::string, std::vector<Event>> series;
    std::istringstream lines(out);
    std::string first, second, name;
    // The text is read as pairs of words: "series harbour" takes one more word, "sun", and opens
    // the key "harbour sun", while any other pair is a time and a kind for the series opened last.
    while (lines >> first >> second) {
        if (first == "series") {
            name = second;
            // The phases belong to no place and have no third word, so reading one here would
            // swallow the time of the first event.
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

// 'T' is reached through the default, so an unknown letter also counts as a third quarter.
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

// The bit given to the encoder for a series' first event, doubling from 8 for a rise to 1024 for a
// third quarter. Unlike flagOf, an unknown letter throws here.
uint32_t firstFlags(char kind) {
    const std::map<char, uint32_t> flags = {{'R', 8},   {'S', 16},  {'U', 32},  {'D', 64},
                                            {'N', 128}, {'Q', 256}, {'F', 512}, {'T', 1024}};
    return flags.at(kind);
}

// Walks a sun, moon or phase predictor from its first event and compares kind and time with the
// list, index by index.
template <typename P>
void expectSame(P& p, const std::vector<Event>& events, const std::string& name) {
    size_t i = 0;
    for (JubMoonSunPrediction e = p.GetFirst(); e.IsValid(); e = p.GetNext(), i++) {
        // Stops before events[i] is read past its end when too many events are decoded. It leaves
        // this function only, not the calling test.
        ASSERT_LT(i, events.size()) << name;
        EXPECT_EQ(e.GetFlags(), flagOf(events[i].kind)) << name << " event " << i;
        // Markers for days up or down must match to the millisecond; other events may be off by
        // 60000 ms, the delta factor the first test codes with.
        const bool marker = events[i].kind == 'U' || events[i].kind == 'D';
        EXPECT_NEAR((double)e.GetDateTime().msecSinceEpoch(), (double)events[i].time, marker ? 0 : 60000)
            << name << " event " << i;
    }
    // Catches a walk that ends early, which the loop alone would let pass, even with no event
    // decoded at all.
    EXPECT_EQ(i, events.size()) << name;
    // PredictionCount is one less than the number of events walked: 50 events give 49.
    EXPECT_EQ(p.PredictionCount(), (int)events.size() - 1);
}

}  // namespace

TEST(JubSkyEvents, EphemYearDecodesAgain) {
    if (!haveProgram(kPython)) GTEST_SKIP() << "python3 is not installed";
    const auto all = skyEvents();
    // Sun and moon for the harbour and the tropic, the sun alone for the polar place, and the
    // phases: 2 + 2 + 1 + 1.
    ASSERT_EQ(all.size(), 6u);
    for (const auto& [name, events] : all) {
        ASSERT_GT(events.size(), 40u) << name;
        std::vector<SkyEvent> coded;
        // Only the time and the marker bit are coded. The encoder is told the kind of the first
        // event alone, so the decoder has to work out all later kinds itself.
        for (const Event& e : events) coded.push_back({e.time, e.kind == 'U' || e.kind == 'D'});
        for (bool compressed : {false, true}) {
            if (name == "phases") {
                // The phase predictor starts empty and gets its payload as a block, whereas the
                // sun and moon predictor takes the payload on creation.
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
                // The search starts two minutes early, twice the allowed error, so an event
                // decoded up to a minute early still lies after the time asked for.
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
    // Makes sure the reference really holds many markers, so that the exact comparison in
    // expectSame was exercised.
    EXPECT_GT(up, 100);
    EXPECT_GT(down, 80);
}

// The stations of chart_gen's tide chart (120 days from 2024-03-01, sun and moon) and of its chart
// set's harbour (4 days from 2024-06-01, the sun), and both charts' moon phases (120 and 30 days).
TEST(JubSkyEvents, ChartGenStationsHaveEphemsSky) {
    if (!haveProgram(kPython)) GTEST_SKIP() << "python3 is not installed";
    if (defaultHarmonicsFile().empty()) GTEST_SKIP() << "xtide-data is not installed";
    TempDir dir;
    std::string out;
    ASSERT_EQ(runProgram({CHART_GEN_BIN, "tides", dir.path()}, "", &out), 0) << out;
    ASSERT_EQ(runProgram({CHART_GEN_BIN, "sets", dir.path()}, "", &out), 0) << out;
    // The station events and the phases of a chart can cover different spans, 4 and 30 days for
    // the harbour, which is why the script runs twice per chart.
    const struct {
        std::string chart, from;
        int days, phaseDays;
        bool moon;
    } charts[] = {{dir.file("tides.jub"), "2024/3/1", 120, 120, true},
                  {dir.file("card/harbour.jub"), "2024/6/1", 4, 30, false}};
    for (const auto& c : charts) {
        SCOPED_TRACE(c.chart);
        const JubFilePtr file = JubFile::Create(JubFileSourceFile::Create(QString::fromStdString(c.chart)));
        ASSERT_EQ(file->GetTideStationCount(), 2);
        std::vector<std::string> args = {c.from, std::to_string(c.days)};
        for (int i = 0; i < 2; i++) {
            // The position is read from the chart itself and passed on with six decimals, in the
            // form "s0:50.900000:-1.400000:sun".
            const JubLocation at = file->GetTideStation(i)->location();
            args.push_back("s" + std::to_string(i) + ":" + std::to_string(at.lat) + ":" +
                           std::to_string(at.lon) + (c.moon ? "" : ":sun"));
        }
        const auto ephem = skyEvents(args);
        for (int i = 0; i < 2; i++) {
            const JubTideStationPtr station = file->GetTideStation(i);
            const std::string name = "s" + std::to_string(i);
            ASSERT_TRUE(station->SunPredictor());
            expectSame(*station->SunPredictor(), ephem.at(name + " sun"), name + " sun");
            if (c.moon) {
                ASSERT_TRUE(station->MoonPredictor());
                expectSame(*station->MoonPredictor(), ephem.at(name + " moon"), name + " moon");
            }
        }
        const std::vector<Event> phases = skyEvents({c.from, std::to_string(c.phaseDays)}).at("phases");
        const JubMoonPhasePredictorPtr predictor = file->GetMoonPhasePredictor();
        ASSERT_TRUE(predictor);
        // Only times are collected; the kind stays 0 because the phases' kinds are not compared in
        // this test.
        std::vector<Event> held;
        for (JubMoonSunPrediction e = predictor->GetFirst(); e.IsValid(); e = predictor->GetNext())
            held.push_back({e.GetDateTime().msecSinceEpoch(), 0});
        // Equal sizes are required first, since the loop below indexes both lists with k.
        ASSERT_EQ(held.size(), phases.size());
        // Even the 30-day chart must hold four phases, as a full cycle of the moon takes about
        // 29.5 days.
        ASSERT_GE(held.size(), 4u);
        for (size_t k = 0; k < phases.size(); k++)
            EXPECT_NEAR((double)held[k].time, (double)phases[k].time, 60000) << "phase " << k;
    }
}

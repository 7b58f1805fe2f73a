// The tide and current service: stations by code and by name whatever their method, the date and
// series checks, magnetic variation and the station's meridian.

#include <cmath>

#include "tc_ba_fixture.h"
#include "vectorkit/tc_service.h"

namespace kit_test {
namespace {

using tessix_test::vkit::buildPorts;
using tessix_test::vkit::dataRecordOffset;
using tessix_test::vkit::kCurrentCode;
using tessix_test::vkit::kTideCode;

// Thirteen values, matching the thirteen entries of dirs in sService; the same list is passed as
// both of the first two arguments of streamHours.
const std::vector<float> kFlow = {0.2f, 0.8f, 1.5f, 2.0f, 1.6f, 0.9f, 0.1f, 0.7f, 1.4f, 1.8f, 1.3f, 0.6f, 0.2f};

// Sites: 1 a BA standard port, 2 a secondary of it, 3 a harmonic station, 4 a tide site without
// data, 5 a BA stream, 6 a harmonic current, 7 a tide site of an unknown method, 8 a current
// site whose record is a standard port, 9 a current site without data.
PortSpec sService() {
    // Just below 360, so that a small positive variation carries the sum past north and the wrap
    // is exercised, not just an addition.
    const std::vector<S16> dirs(13, 358);
    const std::vector<U32> later = {bitsOf(0), bitsOf(60), bitsOf(360), bitsOf(60),
                                    bitsOf(180), bitsOf(60), bitsOf(540), bitsOf(60)};
    const std::vector<U32> zeros4 = {bitsOf(0), bitsOf(0), bitsOf(0), bitsOf(0)};
    PortSpec s;
    // The list replaces the services of the site; an empty one gives a site that exists but has no
    // record to look up, as for codes 4 and 9.
    auto site = [](const char* name, U16 kind, std::vector<std::pair<U16, U32>> services) {
        PortSite p = sSite(name, kind);
        p.services = services;
        return p;
    };
    // The order matters: the tests address these sites by position, counted from 1. The number
    // given to dataRecordOffset is separate: it counts records within the item's own table, so
    // site 7 uses tide record 4 and site 8 current record 3.
    s.sites = {site("Alpha Tide", kTideCode, {{kTideItem, dataRecordOffset(1)}}),
               site("Beta Tide", kTideCode, {{kTideItem, dataRecordOffset(2)}}),
               site("Gamma Tide", kTideCode, {{kTideItem, dataRecordOffset(3)}}),
               site("Delta Tide", kTideCode, {}),
               site("Alpha Stream", kCurrentCode, {{kCurrentItem, dataRecordOffset(1)}}),
               site("Gamma Stream", kCurrentCode, {{kCurrentItem, dataRecordOffset(2)}}),
               site("Epsilon Tide", kTideCode, {{kTideItem, dataRecordOffset(4)}}),
               site("Zeta Stream", kCurrentCode, {{kCurrentItem, dataRecordOffset(3)}}),
               site("Eta Stream", kCurrentCode, {})};
    s.items = {{1, 1, 0}, {2, 2, 0}};
    s.languages = sLanguages({"Tide", "Current"});
    s.modes = sModes();
    s.itemToTable = {{13, kTideItem}, {14, kCurrentItem}};
    s.common = commonData();
    // Records must stay in the order the sites' offsets expect. The first argument of dataRecord
    // is the type word, which selects the method: the tide record with 0x30 and the current record
    // with 0x80 are the ones refused with TC_NO_METHOD. The secondary and the stream both name
    // table 13, record 1, as their reference.
    s.dataTables = {
        {13,
         {dataRecord(0x80, baSimple(60, BaConstants())),
          dataRecord(0x20, baSecondary(later, zeros4), 13, dataRecordOffset(1)),
          dataRecord(0, tideRecord(60, 1.2f, {{0.8f, 120.0f}, {0.3f, 150.0f}, {0.1f, 200.0f}})),
          dataRecord(0x30, baSimple(60, BaConstants()))}},
        {14,
         {dataRecord(0x20, baStream(60, streamHours(kFlow, kFlow, dirs)), 13, dataRecordOffset(1)),
          dataRecord(0, currentRecord(60, bitsOf(45.0f), bitsOf(225.0f), 0.1f, {{1.5f, 20.0f}, {0.4f, 60.0f}})),
          dataRecord(0x80, baSimple(60, BaConstants()))}},
    };
    return s;
}

class Service : public BaTest {
protected:
    void SetUp() override {
        BaTest::SetUp();
        ASSERT_EQ(load(buildPorts(sService())), BP_SUCCESS);
        // The offset is given as HHMMSS, so 10000 is one hour, kept as 3600 seconds. It equals the
        // 60-minute meridian of the records.
        run([&] { return tc_SetLocalTimeOffset(&t, 10000); });
    }
    // Dates are packed as DDMMYY and times as HHMMSS; leading zeros drop out, so 10200 is 1
    // February 2000.
    UT_DATETIME at(UT_DATE d, UT_TIME time = 0) { return UT_DATETIME{d, time}; }
};

TEST_F(Service, SettingsAndHelpers) {
    EXPECT_EQ(t.HarmonicInfoTable.LocalTimeOffset, 3600);
    // The result is the direction plus the variation, brought into 0 to 360: 358 + 5 = 363 gives
    // 3, and 5 - 10 = -5 gives 355. Whole turns vanish, as with 720. A direction of exactly 0
    // stays 0 even with a variation of 5.
    const struct {
        double variation, in, out;
    } cases[] = {{5, 358, 3}, {5, 0, 0}, {-10, 5, 355}, {0, 123, 123}, {720, 10, 10}};
    for (const auto& c : cases) {
        tc_SetMagneticVariation(&t, c.variation);
        EXPECT_DOUBLE_EQ(tc_MagneticVariation(&t, c.in), c.out) << c.variation << " " << c.in;
    }
    EXPECT_EQ(tc_sign(-0.5), -1);
    // Zero counts as positive, so the sign is never 0.
    EXPECT_EQ(tc_sign(0), 1);
    UT_DATE date;
    UT_TIME time;
    SINT month = 0, day = 0;
    // The earliest accepted date lies between these two: 31 January 2000 is refused and 1 February
    // 2000 is taken.
    UT_DATETIME dt = at(310100, 120000);
    EXPECT_EQ(tc_SplitDateTime(&dt, &date, &time, &month, &day), TC_TOO_EARLY);
    dt = at(10200, 120000);
    EXPECT_EQ(tc_SplitDateTime(&dt, &date, &time, &month, &day), TC_SUCCESS);
    EXPECT_EQ(month, 2);
    EXPECT_EQ(day, 1);
    EXPECT_EQ(time, 120000u);
    // 30 February 2012 fits the packing but is no calendar day.
    dt = at(300212, 0);
    EXPECT_EQ(tc_SplitDateTime(&dt, &date, &time, &month, &day), TC_BAD_TIME);
    SLONG meridian = 0;
    // The record holds its meridian in minutes, 60, and the call returns seconds. Site 4 has no
    // record to read it from.
    EXPECT_EQ(run([&] { return tc_GetTimeMeridian(&t, 1, 0, &meridian); }), TC_SUCCESS);
    EXPECT_EQ(meridian, 3600);
    EXPECT_EQ(run([&] { return tc_GetTimeMeridian(&t, 4, 0, &meridian); }), TC_VALUE_MISSING);
}

// Every method through one interface, and the stations it refuses.
TEST_F(Service, MethodsAndRefusals) {
    const struct {
        SINT code;
        ERRORCODE single, series, daily;
    } tides[] = {
        {1, TC_SUCCESS, TC_SUCCESS, TC_SUCCESS},
        {2, TC_SUCCESS, TC_SUCCESS, TC_SUCCESS},
        {3, TC_SUCCESS, TC_SUCCESS, TC_SUCCESS},
        {4, TC_VALUE_MISSING, TC_VALUE_MISSING, TC_VALUE_MISSING},
        {7, TC_NO_METHOD, TC_NO_METHOD, TC_NO_METHOD},
    };
    for (const auto& c : tides) {
        TIDE one;
        std::vector<TIDE> series(100);
        DAILY_TIDES day;
        EXPECT_EQ(run([&] { return tc_GetTideByPortCode(&t, c.code, at(150612, 120000), &one); }), c.single) << c.code;
        EXPECT_EQ(run([&] { return tc_GetTidesByPortCode(&t, c.code, at(150612), 25, 5, series.data(), 100); }),
                  c.series)
            << c.code;
        EXPECT_EQ(run([&] { return tc_DailyTidesByPortCode(&t, c.code, 150612, &day); }), c.daily) << c.code;
        // After a refusal the outputs are not examined; only the status counts.
        if (c.daily != TC_SUCCESS) continue;
        EXPECT_EQ((UT_TIME)one.Time, 120000u);
        // A step of 5 is 15 minutes, so the hundredth value lies 99 * 15 = 1485 minutes after
        // midnight. Its time runs on past 24 hours, as 24:45:00, instead of starting again at 0.
        EXPECT_EQ(series[99].Time, 244500);
        int events = 0;
        // Slots without an event hold NOTIDE, so the number of events is found by counting the
        // others.
        for (const TIDE& e : day.Tide) events += e.Type != NOTIDE;
        EXPECT_GE(events, 3);
        for (const TIDE& e : day.Tide)
            if (e.Type != NOTIDE) {
                // Unlike the series, daily events stay within the day asked for.
                EXPECT_TRUE(e.Time >= 0 && e.Time <= 235959) << e.Time;
            }
    }
    const struct {
        SINT code;
        ERRORCODE single, series, daily;
    } currents[] = {
        {5, TC_SUCCESS, TC_SUCCESS, TC_SUCCESS},
        {6, TC_SUCCESS, TC_SUCCESS, TC_SUCCESS},
        {8, TC_NO_METHOD, TC_NO_METHOD, TC_NO_METHOD},
    };
    // The variation stays set in t for the rest of this test, and the direction check after the
    // loop relies on it.
    tc_SetMagneticVariation(&t, 5);
    for (const auto& c : currents) {
        CURRENT one;
        std::vector<CURRENT> series(100);
        DAILY_CURRENTS day;
        EXPECT_EQ(run([&] { return tc_GetCurrentByPortCode(&t, c.code, at(150612, 120000), &one); }), c.single);
        EXPECT_EQ(run([&] { return tc_GetCurrentsByPortCode(&t, c.code, at(150612), 25, 5, series.data(), 100); }),
                  c.series);
        EXPECT_EQ(run([&] { return tc_DailyCurrentsByPortCode(&t, c.code, 150612, &day); }), c.daily);
        if (c.series != TC_SUCCESS) continue;
        for (const CURRENT& e : series) {
            EXPECT_NE(e.Type, NOCURR);
            EXPECT_GE(e.Intensity, 0.0);
            EXPECT_TRUE(e.Direction >= 0 && e.Direction < 360);
        }
    }
    // The stream's directions of 358 degrees come out at 3 with a variation of 5.
    CURRENT one;
    ASSERT_EQ(run([&] { return tc_GetCurrentByPortCode(&t, 5, at(150612, 120000), &one); }), TC_SUCCESS);
    EXPECT_NEAR(one.Direction, 3.0, 1e-9);
    DAILY_CURRENTS day;
    // For a site without data the daily call has a status of its own, while the single call
    // reports a missing value. Both still fill their output with NOCURR; one held a valid current
    // from the call before, so the check shows it was overwritten.
    EXPECT_EQ(run([&] { return tc_DailyCurrentsByPortCode(&t, 9, 150612, &day); }), TC_NO_CURRENT_DATA);
    EXPECT_EQ(run([&] { return tc_GetCurrentByPortCode(&t, 9, at(150612), &one); }), TC_VALUE_MISSING);
    EXPECT_EQ(one.Type, NOCURR);
    for (const CURRENT& e : day.Curr) EXPECT_EQ(e.Type, NOCURR);
}

TEST_F(Service, SeriesChecks) {
    // The step counts units of 3 minutes and only its low 16 bits matter: 7 is 21 minutes, and
    // 1500 / 21 gives 71 whole steps in 25 hours; 65536 + 20 acts as 20, one hour, giving 25
    // values; 65536 acts as 0 and is refused. A buffer one short of the 100 values needed is
    // refused outright, with nothing written, not filled in part.
    const struct {
        SINT hours;
        UINT step;
        size_t capacity;
        ERRORCODE status;
        size_t written;
    } cases[] = {
        {25, 5, 100, TC_SUCCESS, 100}, {25, 7, 100, TC_SUCCESS, 71},   {25, 0, 100, TC_BAD_STEP, 0},
        {25, 65536, 100, TC_BAD_STEP, 0}, {25, 65536 + 20, 100, TC_SUCCESS, 25}, {0, 5, 100, TC_BAD_STEP, 0},
        {-3, 5, 100, TC_BAD_STEP, 0},     {25, 5, 99, TC_BAD_STEP, 0},
    };
    for (SINT code : {1, 5}) {
        for (const auto& c : cases) {
            // Type 99 marks an untouched element. The one extra element past the capacity passed
            // to the call would reveal a write beyond it, since it is counted too.
            std::vector<TIDE> tides(c.capacity + 1, TIDE{99, 0, 0});
            std::vector<CURRENT> currents(c.capacity + 1, CURRENT{99, 0, 0, 0});
            const ERRORCODE s = run([&] {
                return code == 1 ? tc_GetTidesByPortCode(&t, code, at(150612), c.hours, c.step, tides.data(), c.capacity)
                                 : tc_GetCurrentsByPortCode(&t, code, at(150612), c.hours, c.step, currents.data(),
                                                            c.capacity);
            });
            EXPECT_EQ(s, c.status) << code << " " << c.hours << " " << c.step;
            size_t written = 0;
            for (size_t k = 0; k <= c.capacity; k++) written += code == 1 ? tides[k].Type != 99 : currents[k].Type != 99;
            EXPECT_EQ(written, c.written) << code << " " << c.hours << " " << c.step;
        }
    }
    // The same date limit as in tc_SplitDateTime holds through the lookup by code.
    TIDE one;
    EXPECT_EQ(run([&] { return tc_GetTideByPortCode(&t, 1, at(310100, 120000), &one); }), TC_TOO_EARLY);
    EXPECT_EQ(run([&] { return tc_GetTideByPortCode(&t, 1, at(10200, 120000), &one); }), TC_SUCCESS);
}

TEST_F(Service, ByName) {
    TIDE byName, byCode;
    // Fatal checks, because the comparison below would otherwise read values that no call had
    // filled.
    ASSERT_EQ(run([&] { return tc_GetTideByPortName(&t, "Beta Tide", at(150612, 80000), &byName); }), TC_SUCCESS);
    ASSERT_EQ(run([&] { return tc_GetTideByPortCode(&t, 2, at(150612, 80000), &byCode); }), TC_SUCCESS);
    EXPECT_EQ(byName.Intensity, byCode.Intensity);
    DAILY_CURRENTS day;
    EXPECT_EQ(run([&] { return tc_DailyCurrentsByPortName(&t, "Gamma Stream", 150612, &day); }), TC_SUCCESS);
    EXPECT_NE(day.Curr[0].Type, NOCURR);
    // The exact status for an unknown name is left open; it only must not be success.
    EXPECT_NE(run([&] { return tc_GetTideByPortName(&t, "Nowhere", at(150612), &byName); }), TC_SUCCESS);
}

}  // namespace
}  // namespace kit_test

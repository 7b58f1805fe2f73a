// Loading BA standard ports, secondary ports and stream tables, and the constants of a date.

#include <cmath>

#include "tc_ba_fixture.h"

namespace kit_test {
namespace {

using tessix_test::vkit::buildPorts;
using tessix_test::vkit::dataRecordOffset;

using BaStations = BaTest;

// Builds small port databases in memory, loads tide and stream records from them by number, and
// checks both the loaded station and the constants worked out for a date. Loading and dating are
// separate steps: a record may load and still be refused once a date asks for its constants, so
// the tests check the status of each. Stations keep metres, seconds and degrees in floating point,
// while the constants of a date are whole millimetres and fixed-point phases. The last test needs
// no database and checks the day arithmetic behind the mean level.
constexpr UT_DATE kJune = 150612;  // 15 June 2012
// Dates are packed as ddmmyy. A second month shows that monthly values follow the date: June is
// index 5, March index 2.
constexpr UT_DATE kMarch = 150312;

std::vector<float> months(float first) {
    std::vector<float> v;
    for (int m = 0; m < 12; m++) v.push_back(first + 0.01f * (float)m);
    return v;
}

// Metres as the loader keeps them: millimetres truncated.
UINT16 mm(float metres) {
    // The product is taken in double on purpose: 0.12f is slightly under 0.12, so this gives 119,
    // while a float product would round up to 120.
    return (UINT16)((double)metres * 1000.0);
}

// Records are built from raw bits so that kNone can stand among ordinary values.
std::vector<U32> bitsOfAll(const std::vector<float>& v) {
    std::vector<U32> b;
    for (float x : v) b.push_back(bitsOf(x));
    return b;
}

TEST_F(BaStations, SimpleRecords) {
    BaConstants feet;
    // 10 feet is 3.048 m, the MHWS expected below; the third level is absent.
    feet.levels = {bitsOf(10.0f), bitsOf(8.0f), kNone, bitsOf(1.0f)};
    BaConstants shallow;
    // F6 stays absent here, and in the other rows F4 does too; an absent shallow-water constant
    // counts as amplitude 0 and does not refuse the station.
    shallow.f4Phase = bitsOf(30.0f);
    shallow.f4 = bitsOf(0.05f);
    // The record's length tells its form, so 83 bytes, one short of the simple record, is refused.
    // Word 0x81 marks levels in feet; 0x40 is refused although its data are well formed.
    const struct {
        U16 word;
        Bytes data;
        ERRORCODE status;
        bool seasonal;
        double mhws;
    } cases[] = {
        {0x80, baSimple(60, BaConstants()), TC_SUCCESS, false, 4.5},
        {0x80, baSimple(60, BaConstants(), {}, true), TC_SUCCESS, false, 4.5},  // 88 bytes
        {0x80, baSimple(60, BaConstants(), months(0.1f)), TC_SUCCESS, true, 4.5},  // 132 bytes
        {0x81, baSimple(-300, feet), TC_SUCCESS, false, 3.048},
        {0x80, baSimple(60, shallow), TC_SUCCESS, false, 4.5},
        {0x80, Bytes(83, 0), TC_BAD_STATION, false, 0},
        {0x40, baSimple(60, BaConstants()), TC_BAD_REFERENCE, false, 0},
    };
    EXPECT_EQ(baSimple(0, BaConstants()).size(), 84u);
    EXPECT_EQ(baSimple(0, BaConstants(), months(0)).size(), 132u);
    for (const auto& c : cases) {
        ASSERT_EQ(load(buildPorts(stationSpec({dataRecord(c.word, c.data)}, {}))), BP_SUCCESS);
        BA_TIDE_STATION s;
        ASSERT_EQ(loadBaTide(1, &s), c.status) << c.data.size();
        if (c.status != TC_SUCCESS) continue;
        EXPECT_EQ((s.Flags & TC_BA_MONTHLY_SEASONAL) != 0, c.seasonal);
        // December is 0.1 + 0.11; without seasonal changes the table is zero.
        EXPECT_NEAR(s.StdSeasonal[11], c.seasonal ? 0.21 : 0.0, 1e-6);
        EXPECT_NEAR(s.MHWS, c.mhws, 1e-6);
        // The record holds minutes, the station seconds: -300 becomes -18000.
        EXPECT_EQ(s.TimeMeridian, c.word == 0x81 ? -18000 : 3600);
        BA_TIDE_PARAMS p;
        ASSERT_EQ(tc_GetTideParamByDate(&s, kJune, 0, &p), TC_SUCCESS);
        // The station keeps a pointer to the caller's p, so p must outlive any use of s.Params.
        EXPECT_EQ(s.Params, &p);
        EXPECT_EQ(p.MeanLevel, 2500);
        EXPECT_EQ(p.M2.Amplitude, 1200);
        // A full turn is 65536, so 40 degrees is 7281.8, rounded to 7282. Phases are rounded while
        // amplitudes are truncated.
        EXPECT_EQ(p.M2.Phase, (fixed)std::lround(40.0 / 360.0 * 65536));
        EXPECT_EQ(p.O1.Amplitude, mm(0.12f));  // truncated
        EXPECT_EQ(p.SeasonalLevel, c.seasonal ? 150 : 0);  // June: 0.1 + 0.05
        // Finds the shallow-water row by its position; moving rows means changing this index.
        EXPECT_EQ(p.F4.Amplitude, c.data == cases[4].data ? 50 : 0);
        EXPECT_EQ(p.ZoneOffset, s.TimeMeridian);
    }
    // Feet: the four levels in metres, the constants as they are.
    ASSERT_EQ(load(buildPorts(stationSpec({dataRecord(0x81, baSimple(0, feet))}, {}))), BP_SUCCESS);
    BA_TIDE_STATION s;
    ASSERT_EQ(loadBaTide(1, &s), TC_SUCCESS);
    EXPECT_NEAR(s.MHWN, 8 * 0.3048, 1e-6);
    // An absent level stays absent through the conversion from feet and does not stop the load.
    EXPECT_TRUE(IsNaF(&s.MLWN));
    EXPECT_NEAR(s.MeanLevelConst, 2.5, 1e-6);
}

TEST_F(BaStations, ExtendedRecords) {
    const std::vector<U32> none = {};
    // Items 1 .. 13: mean level, M2 phase and amplitude, S2, K1, O1, F4, f4, F6, f6.
    auto items = [&](std::vector<U32> m2Amplitude, std::vector<U32> o1Phase) {
        // One value holds for the whole year, twelve are monthly and none means absent. The last
        // entry is the seasonal item.
        return std::vector<std::vector<U32>>{one(2.0f), one(40),    m2Amplitude, one(75),   one(0.4f),
                                             one(200),  one(0.15f), o1Phase,     one(0.12f), one(10),
                                             one(0.1f), none,       none,        none};
    };
    const auto twelve = bitsOfAll(months(1.0f));
    auto noSeasonal = items(one(1.0f), one(185));
    noSeasonal.pop_back();  // ends before the seasonal item's count byte
    auto fifteen = items(twelve, one(185));  // three values past the table: skipped
    // The loader must still step over all fifteen floats, or it would read the next item's count
    // byte in the wrong place; the S2 to F4 items follow, and the O1 phase check would show it.
    for (float v : {9.0f, 9.0f, 9.0f}) fifteen[2].push_back(bitsOf(v));
    // The flag bit is the item's index from 0: monthly M2 amplitude, index 2, sets bit 2, and
    // monthly O1 phase, index 7, sets bit 7.
    const struct {
        std::vector<std::vector<U32>> items;
        UINT16 flags;
        UINT16 juneM2;
        fixed juneO1Phase;
    } cases[] = {
        {items(twelve, one(185)), 1u << 2, mm(1.05f), (fixed)std::lround(185.0 / 360 * 65536)},
        {items(one(1.0f), one(185)), 0, 1000, (fixed)std::lround(185.0 / 360 * 65536)},
        {items(one(1.0f), bitsOfAll(months(100.0f))), 1u << 7, 1000, (fixed)std::lround(100.05 / 360 * 65536)},
        {noSeasonal, 0, 1000, (fixed)std::lround(185.0 / 360 * 65536)},
        {fifteen, 1u << 2, mm(1.05f), (fixed)std::lround(185.0 / 360 * 65536)},
    };
    for (const auto& c : cases) {
        const auto& it = c.items;
        ASSERT_EQ(load(buildPorts(stationSpec({dataRecord(0x90, baExtended(0, it))}, {}))), BP_SUCCESS);
        BA_TIDE_STATION s;
        ASSERT_EQ(loadBaTide(1, &s), TC_SUCCESS);
        EXPECT_EQ(s.Flags, c.flags);
        BA_TIDE_PARAMS p;
        ASSERT_EQ(tc_GetTideParamByDate(&s, kJune, 0, &p), TC_SUCCESS);
        EXPECT_EQ(p.M2.Amplitude, c.juneM2);
        EXPECT_EQ(p.O1.Phase, c.juneO1Phase);
        EXPECT_EQ(p.MeanLevel, 2000);
        EXPECT_EQ(p.F4.Phase, (fixed)std::lround(10.0 / 360 * 65536));
        EXPECT_EQ(p.F4.Amplitude, 100);
        EXPECT_EQ(p.F6.Amplitude, 0);
        EXPECT_EQ(p.SeasonalLevel, 0);
        ASSERT_EQ(tc_GetTideParamByDate(&s, kMarch, 0, &p), TC_SUCCESS);
        // A June value of 1000 marks the rows with one M2 amplitude for the year; the monthly rows
        // must change from 1049 to 1019.
        EXPECT_EQ(p.M2.Amplitude, c.juneM2 == 1000 ? 1000 : mm(1.02f));
    }
}

// Constants that the date cannot use.
TEST_F(BaStations, ConstantsOfADate) {
    BaConstants zeroK1;  // amplitude 0: its phase is not read
    zeroK1.k1 = 0;
    BaConstants noPhase = zeroK1;
    BaConstants big;
    big.m2 = 70.0f;  // 70 000 mm does not fit 16 bits
    BaConstants tooHigh;
    // 40 000 mm would fit an unsigned 16-bit value but not a signed one, and the mean level is
    // refused.
    tooHigh.mean = 40.0f;
    Bytes absentPhase = baSimple(0, zeroK1);
    const U32 none = kNone;
    // The constants start at byte 32, after a 16-byte head and four levels. K1 phase is float 5,
    // counting the mean level as 0, so it lies at byte 52.
    std::memcpy(&absentPhase[32 + 4 * 5], &none, 4);  // the K1 phase
    Bytes absentO1 = baSimple(0, BaConstants());
    std::memcpy(&absentO1[32 + 4 * 8], &none, 4);  // the O1 amplitude
    Bytes absentMean = baSimple(0, BaConstants());
    std::memcpy(&absentMean[32], &none, 4);
    const struct {
        Bytes data;
        ERRORCODE status;
    } cases[] = {
        {absentPhase, TC_SUCCESS},
        {absentO1, TC_VALUE_MISSING},
        {absentMean, TC_VALUE_MISSING},
        {baSimple(0, big), TC_VALUE_MISSING},
        {baSimple(0, tooHigh), TC_VALUE_MISSING},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(load(buildPorts(stationSpec({dataRecord(0x80, c.data)}, {}))), BP_SUCCESS);
        BA_TIDE_STATION s;
        // Each of these records loads; the refusal comes only when a date asks for the constants.
        ASSERT_EQ(loadBaTide(1, &s), TC_SUCCESS);
        BA_TIDE_PARAMS p;
        EXPECT_EQ(tc_GetTideParamByDate(&s, kJune, 0, &p), c.status);
        if (c.status == TC_SUCCESS) {
            EXPECT_EQ(p.K1.Phase, 0);
        }
    }
}

TEST_F(BaStations, SecondaryPorts) {
    // In minutes. 360 becomes 21600 s, 40 becomes 2400 s and -5 becomes -300 s; the second
    // low-water pair is absent.
    const std::vector<U32> eight = {bitsOf(0), bitsOf(10), bitsOf(360), bitsOf(40),
                                    bitsOf(180), bitsOf(-5), kNone, kNone};
    const std::vector<U32> four = {bitsOf(0.3f), bitsOf(0.2f), kNone, bitsOf(-0.1f)};
    ASSERT_EQ(load(buildPorts(stationSpec(
                  {dataRecord(0x81, baSimple(60, BaConstants())),
                   dataRecord(0x28, baSecondary(eight, four, months(0.2f)), 13, dataRecordOffset(1)),
                   dataRecord(0x20, baSecondary(eight, four), 13, dataRecordOffset(1)),
                   dataRecord(0x20, baSecondary(eight, four), 13, dataRecordOffset(2)),
                   dataRecord(0x20, Bytes(63, 0), 13, dataRecordOffset(1))},
                  {}))),
              BP_SUCCESS);
    BA_TIDE_STATION s;
    SINT primary = -1;
    ASSERT_EQ(loadBaTide(2, &s, &primary), TC_SUCCESS);
    // The record has a reference offset, so it is a secondary port, and the standard port it names
    // is loaded with it.
    EXPECT_EQ(primary, 0);
    EXPECT_EQ(s.DiffFlags, 0x28);
    EXPECT_EQ(s.RefServiceType, 0x81);
    EXPECT_EQ(s.HWTime2, 21600.0);
    EXPECT_EQ(s.HWDiff2, 2400.0);
    EXPECT_EQ(s.LWDiff1, -300.0);
    EXPECT_TRUE(IsNaF(&s.LWTime2));
    EXPECT_NEAR(s.DiffMHWS, 0.3 * 0.3048, 1e-6);  // the standard port is in feet
    EXPECT_TRUE(IsNaF(&s.DiffMLWN));
    // Unlike the height differences, the seasonal changes are not converted from feet: February
    // stays 0.2 + 0.01.
    EXPECT_NEAR(s.SecSeasonal[1], 0.21, 1e-6);
    // Taken from the standard port; the secondary record's head is all zeros.
    EXPECT_EQ(s.TimeMeridian, 3600);
    ASSERT_EQ(loadBaTide(3, &s), TC_SUCCESS);
    EXPECT_EQ(s.SecSeasonal[11], 0.0);
    EXPECT_EQ(loadBaTide(4, &s), TC_BAD_REFERENCE);  // a secondary of a secondary
    EXPECT_EQ(loadBaTide(5, &s), TC_BAD_STATION);
}

TEST_F(BaStations, StreamTables) {
    std::vector<float> spring(13), neap(13);
    std::vector<S16> dirs(13);
    for (int k = 0; k < 13; k++) {
        spring[k] = 0.1f * (float)k;
        neap[k] = 0.05f * (float)k;
        dirs[k] = (S16)(30 * k);
    }
    auto negative = streamHours(spring, neap, dirs);
    // One negative direction or one absent rate, even in the last hour, refuses the whole table.
    negative[4].direction = -1;
    auto missing = streamHours(spring, neap, dirs);
    missing[12].neap = kNone;
    const Bytes table = baStream(60, streamHours(spring, neap, dirs));
    // A 9-byte head, 13 hours of 12 bytes and 12 separator bytes between them: 9 + 156 + 12.
    EXPECT_EQ(table.size(), 177u);
    ASSERT_EQ(load(buildPorts(stationSpec(
                  {dataRecord(0x80, baSimple(0, BaConstants())), dataRecord(0x20, baSecondary({}, {}), 13, 0)},
                  {dataRecord(0x20, table, 13, dataRecordOffset(1)),
                   dataRecord(0x20, baStream(60, negative), 13, dataRecordOffset(1)),
                   dataRecord(0x20, baStream(60, missing), 13, dataRecordOffset(1)),
                   dataRecord(0x20, Bytes(table.begin(), table.end() - 1), 13, dataRecordOffset(1)),
                   dataRecord(0x20, table, 13, dataRecordOffset(2)), dataRecord(0x20, table, 13, 0)}))),
              BP_SUCCESS);
    BA_TIDE_STATION tide;
    BA_CURRENT_STATION c;
    ASSERT_EQ(loadBaStream(1, &tide, &c), TC_SUCCESS);
    EXPECT_EQ(c.TimeMeridian, 3600);
    EXPECT_EQ(c.StationFlags, 0x5A);
    // 360 degrees is kept as it stands, not folded to 0.
    EXPECT_EQ(c.Hours[12].Direction, 360.0);
    EXPECT_NEAR(c.Hours[3].SpringRate, 0.3, 1e-6);
    EXPECT_NEAR(c.Hours[3].NeapRate, 0.15, 1e-6);
    // The stream load also fills the tide station from the standard port it refers to.
    EXPECT_NEAR(tide.MHWS, 4.5, 1e-6);
    EXPECT_EQ(t.HarmonicInfoTable.max_cst, 133);
    // For records 2 to 6: a negative direction, an absent rate, a table one byte short, a
    // reference to a secondary port, and no reference.
    const ERRORCODE refused[] = {TC_VALUE_MISSING, TC_VALUE_MISSING, TC_BAD_STATION, TC_BAD_REFERENCE,
                                 TC_BAD_REFERENCE};
    for (int n = 2; n <= 6; n++) EXPECT_EQ(loadBaStream(n, &tide, &c), refused[n - 2]) << n;
}

// The mean level by the days from springs: the lag shifts them, a lag beyond 15 days is refused.
TEST(BaMeanLevel, DaysFromSprings) {
    // New moon 2012-06-19 15:02 UTC, full moon 2012-06-04 11:12 UTC.
    DOUBLE table[TC_BA_MEAN_LEVELS] = {1, 1.0, 2.0, 2.1, 2.2, 2.3, 2.4, 2.5, 2.6, 2.7};
    const struct {
        UT_DATE date;
        DOUBLE lag;
        ERRORCODE status;
        DOUBLE level;
    } cases[] = {
        {70612, 1, TC_SUCCESS, 2.2},    // 3 days after springs (rounded up), less the lag: T[4]
        {120612, 0, TC_SUCCESS, 1.0},   // 8 days from either: T[1]
        {190612, 0, TC_SUCCESS, 2.1},   // the day of a new moon: 1 day (rounded up) before
        {70612, 16, TC_VALUE_MISSING, 0},
        {30100, 0, TC_PHASE_OUTSIDE, 0},
    };
    for (const auto& c : cases) {
        // Entry 0 of the table is the lag in days; the levels start at entry 1. In these cases 1
        // day reads T[3], 2 days T[4] and 8 days T[1].
        table[0] = c.lag;
        DOUBLE level = -1;
        EXPECT_EQ(tc_BA_Mean_Level(0, c.date, 0, table, &level), c.status) << c.date;
        if (c.status == TC_SUCCESS) {
            EXPECT_EQ(level, c.level) << c.date;
        }
    }
    SLONG days = 0;
    // The difference is first minus second, rounded up: one day and one second gives 2, while
    // exactly one day back gives -1.
    EXPECT_EQ(ddays(0, 20612, 1, 10612, 0, &days), TC_SUCCESS);
    EXPECT_EQ(days, 2);
    EXPECT_EQ(ddays(0, 10612, 0, 20612, 0, &days), TC_SUCCESS);
    EXPECT_EQ(days, -1);
    UT_DATE d = 10312;
    UT_TIME tm = 120000;
    // From 1 March 2012, one day back is 29 February, a leap day. The next call goes on from that
    // result, and a negative count moves forward to 2 March with the time unchanged.
    EXPECT_EQ(subtract_days(0, &d, &tm, 1), TC_SUCCESS);
    EXPECT_EQ(d, 290212u);
    EXPECT_EQ(subtract_days(0, &d, &tm, -2), TC_SUCCESS);
    EXPECT_EQ(d, 20312u);
    EXPECT_EQ(tm, 120000u);
}

}  // namespace
}  // namespace kit_test

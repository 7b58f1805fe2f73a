// Loading harmonic tide and current stations from a port database's service data.

#include "tc_station_fixture.h"
#include "vectorkit/tc_ba_station.h"

#include "vectorkit/ch_read.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_util.h"

namespace kit_test {
namespace {

using tessix_test::vkit::buildPorts;
using tessix_test::vkit::dataRecordOffset;

// Builds n identical pairs. The amplitude is never 0, so a loader that drops zero amplitudes has
// to deal with each of them.
std::vector<Pair> pairs(int n, float amplitude = 0.01f) {
    return std::vector<Pair>((size_t)n, Pair{amplitude, 45.0f});
}

// n pairs of which those past the constituent table have amplitude 0.
std::vector<Pair> rows(int n) {
    std::vector<Pair> p = pairs(n);
    // The loop starts at the first row past the table, so it changes nothing when n is within it.
    // For n = 150 and a table of 133, the 17 pairs at 133 to 149 become 0, which makes the record
    // long but still loadable.
    for (int i = (int)CONSTITUENT_COUNT; i < n; i++) p[(size_t)i].amplitude = 0;
    return p;
}

TEST(StationRecords, FloatsAndFixedPoint) {
    const struct {
        U32 bits;
        bool missing;
        double value;
    } floats[] = {{0x7F800000u, true, 0},  {0xFF800000u, true, 0},      {0x7FC00000u, true, 0},
                  {0x00000001u, false, 0}, {0x3F800000u, false, 1.0},   {0x4F800000u, true, 0},  // 2^32
                  {0x4F7FFFFFu, false, 4294967040.0}, {0x30000000u, false, 1.0 / 2147483648.0},
                  {0x2F800000u, true, 0}};  // 2^-31, then 2^-32
    // Infinities and NaN count as missing, and so do magnitudes of 2^32 and up or 2^-32 and down.
    // 0x4F7FFFFF is the largest float below 2^32, 2^32 - 256, and must still be read. The smallest
    // denormal is not missing: it reads as 0.
    for (const auto& c : floats) {
        // The bytes are laid out low byte first by hand, as in the database, so the test does not
        // depend on the host's byte order.
        UCHAR b[4] = {(UCHAR)c.bits, (UCHAR)(c.bits >> 8), (UCHAR)(c.bits >> 16), (UCHAR)(c.bits >> 24)};
        UCHAR* p = b;
        // Starting from -1 shows that a result of 0 was really written and not just left over.
        DOUBLE d = -1;
        EXPECT_EQ(IsNaN(&p, &d) != 0, c.missing) << std::hex << c.bits;
        // The read pointer moves on by four bytes even for a missing value; otherwise the fields
        // after it would be read from the wrong place.
        EXPECT_EQ(p, b + 4);
        if (!c.missing) {
            EXPECT_EQ(d, c.value) << std::hex << c.bits;
        }
    }
    // Angles are held as turns in 16.16 fixed point: 90 degrees is 0.25 turn, and 0.25 * 65536 =
    // 16384.
    EXPECT_EQ(tc_ToFixed(90.0 / 360.0), 16384);
    EXPECT_EQ(tc_ToFixed(-90.0 / 360.0), -16384);
    // Half a unit rounds away from zero on both sides, so a value and its negative convert to
    // results of equal size.
    EXPECT_EQ(tc_ToFixed(0.5 / 65536), 1);
    EXPECT_EQ(tc_ToFixed(-0.5 / 65536), -1);
    EXPECT_EQ(tc_ToFLOAT(-32768), -0.5);
    // The limit is that of a signed 32-bit number: 32768 * 65536 is 2^31, one more than it can
    // hold. Values have to pass this check before conversion, since 1e300 has no fixed form at
    // all.
    EXPECT_TRUE(tc_FitsFixed(32767.99));
    EXPECT_FALSE(tc_FitsFixed(32768.0));
    EXPECT_FALSE(tc_FitsFixed(1e300));
}

using Stations = StationTest;

// Record sizes: the fixed part alone, 150 pairs, one pair too many, and records shorter than the
// fixed part.
TEST_F(Stations, TideRecordSizes) {
    const struct {
        Bytes data;
        ERRORCODE status;
        ULONG count;
    } cases[] = {
        {tideRecord(0, 1.0f, {}), TC_SUCCESS, 0},
        {tideRecord(0, 1.0f, rows(150)), TC_SUCCESS, 133},
        {tideRecord(0, 1.0f, pairs(140)), TC_BAD_STATION, 0},  // names rows past the table
        {tideRecord(0, 1.0f, pairs(151)), TC_BAD_STATION, 0},
        {Bytes(30, 0), TC_BAD_STATION, 0},
        {Bytes(0), TC_BAD_STATION, 0},
    };
    for (const auto& c : cases) {
        // The database is rebuilt for each case with a single record, so record 1 is always the
        // case under test and nothing carries over from the one before.
        ASSERT_EQ(load(buildPorts(stationSpec({dataRecord(0, c.data)}, {}))), BP_SUCCESS);
        NOAA_TIDE_GLOBALS g;
        EXPECT_EQ(loadTide(1, &g), c.status) << c.data.size();
        if (c.status == TC_SUCCESS) {
            EXPECT_EQ(g.Primary.Count, c.count);
        }
        if (c.status == TC_SUCCESS) {
            // num_cst counts the pairs stored in the record, while Count above holds just those
            // kept. For 1236 bytes, (1236 - 36) / 8 = 150 pairs are stored and 133 kept.
            EXPECT_EQ(t.HarmonicInfoTable.num_cst, (SINT)(c.data.size() - 36) / 8);
        }
    }
    EXPECT_EQ(tideRecord(0, 0, pairs(150)).size(), 1236u);
    EXPECT_EQ(tideRecord(0, 0, pairs(151)).size(), 1244u);
}

// The low bit of the record's word selects the unit: 1 means feet at 304.8 mm, 0 means metres at
// 1000 mm. Engine values are whole millimetres with the fraction cut off, so 1 foot gives 304,
// half a foot 152 and a datum of 2 feet 609.
TEST_F(Stations, TideStationValues) {
    // Feet, zone +60 minutes, local offset UTC+10: the zone shift does not wrap.
    const Bytes feet = tideRecord(60, 2.0f, {{1.0f, 90.0f}, {0.0f, 10.0f}, {0.5f, -90.0f}},
                                  {bitsOf(1.0f), kMissing, bitsOf(-1.0f), kMissing});
    const Bytes metres = tideRecord(0, 1.25f, {{0.25f, 180.0f}});
    ASSERT_EQ(load(buildPorts(stationSpec({dataRecord(1, feet), dataRecord(0, metres)}, {}))), BP_SUCCESS);
    // The local offset has to be set before the station is loaded, because the load derives the
    // zone shifts from it: 36000 - 3600 = 32400.
    t.HarmonicInfoTable.LocalTimeOffset = 36000;
    NOAA_TIDE_GLOBALS g;
    ASSERT_EQ(loadTide(1, &g), TC_SUCCESS);
    EXPECT_EQ(g.Primary.Count, 2u);
    EXPECT_EQ(t.HarmonicInfoTable.num_cst, 3);
    // Components points into the table t and is not a copy held by g, so g is usable only as long
    // as t is.
    EXPECT_EQ(g.Primary.Components, t.HarmonicInfoTable.MHC.HarmonicComponentA);
    EXPECT_EQ(g.Primary.Components[0].amplitude, 304);
    EXPECT_EQ(g.Primary.Components[0].phase, 16384);
    EXPECT_EQ(g.Primary.Components[0].index, 0);
    EXPECT_EQ(g.Primary.Components[1].amplitude, 152);
    // A negative phase stays negative and is not moved up to 270 degrees.
    EXPECT_EQ(g.Primary.Components[1].phase, -16384);
    // The index is the pair's position in the record, which names its constituent. It must survive
    // the dropping of earlier pairs, so the second kept pair has index 2, not 1.
    EXPECT_EQ(g.Primary.Components[1].index, 2);  // the pair of amplitude 0 is dropped
    EXPECT_EQ(g.Primary.Datum, 609);
    // The double beside each engine value keeps the fraction that the whole millimetres lose.
    EXPECT_DOUBLE_EQ(g.DatumValue, 609.6);
    EXPECT_DOUBLE_EQ(g.RefHeights[0], 304.8);
    // A missing height keeps its missing mark instead of turning into 0, which would look like a
    // real height.
    EXPECT_TRUE(IsNaF(&g.RefHeights[1]));
    EXPECT_DOUBLE_EQ(g.RefHeights[2], -304.8);
    EXPECT_EQ(g.RefZoneOffset, 3600);
    EXPECT_EQ(g.StationZoneOffset, 3600);
    EXPECT_EQ(g.Primary.ZoneOffset, 3600);
    EXPECT_EQ(g.Primary.ZoneShift, 32400);
    EXPECT_EQ(g.LocalShift, 32400);

    ASSERT_EQ(loadTide(2, &g), TC_SUCCESS);
    // Here the station's zone is 0, so the shift is the full 36000 seconds. Held in a signed
    // 16-bit field it would turn into -29536.
    EXPECT_EQ(g.Primary.ZoneShift, 36000);  // beyond 16 bits: 9 h 06 min
    EXPECT_EQ(g.Primary.Components[0].amplitude, 250);
    EXPECT_EQ(g.Primary.Components[0].phase, 32768);
    EXPECT_EQ(g.Primary.Datum, 1250);
}

// Values that cannot be what a tide station holds are refused rather than wrapped.
TEST_F(Stations, TideValuesOutOfRange) {
    // The records are in metres. Two amplitudes of 20 m are 20000 mm each and fit in 16 bits, but
    // their sum of 40000 does not, so the total matters as well as each value. A phase of 1e10
    // degrees is about 28 million turns, against a fixed limit of 32768.
    const Bytes cases[] = {
        tideRecord(0, 1.0f, {{70.0f, 0.0f}}),           // 70000 mm: past 16 bits
        tideRecord(0, 1.0f, {{-1.0f, 0.0f}}),           // negative amplitude
        tideRecord(0, 1.0f, {{20.0f, 0.0f}, {20.0f, 0.0f}}),  // beyond the engine's range
        tideRecord(0, 40.0f, {}),                       // datum past 16 bits
        tideRecord(0, 1.0f, {{1.0f, 1e10f}}),           // phase past the fixed range
        Record().word(0).word(0).zeros(28).bits(kMissing).b,  // no datum
        Record().word(0).word(0).zeros(28).f(1.0f).bits(kMissing).f(0.0f).b,  // no amplitude
    };
    for (const Bytes& data : cases) {
        ASSERT_EQ(load(buildPorts(stationSpec({dataRecord(0, data)}, {}))), BP_SUCCESS);
        NOAA_TIDE_GLOBALS g;
        EXPECT_EQ(loadTide(1, &g), TC_BAD_STATION) << data.size();
    }
}

TEST_F(Stations, TideSecondary) {
    const U32 m = kMissing;
    const Bytes reference = tideRecord(-300, 1.0f, {{0.5f, 0.0f}});
    // The refused cases each break one rule: a reference whose word has 0x80 set, a ratio of 40000
    // past the fixed limit of 32768, a height offset of 40 m that is 40000 mm and past 16 bits,
    // and a time of 1e9 minutes whose seconds overflow 32 bits.
    const struct {
        std::vector<U32> six;  // high time, ratio, offset, low time, ratio, offset
        U16 referenceWord;
        ERRORCODE status;
    } cases[] = {
        {{bitsOf(30.0f), bitsOf(1.5f), bitsOf(0.1f), bitsOf(-12.5f), bitsOf(0.5f), m}, 1, TC_SUCCESS},
        {{m, m, m, m, m, m}, 0, TC_SUCCESS},
        {{bitsOf(30.0f), bitsOf(1.5f), bitsOf(0.1f), 0, 0, 0}, 0x80, TC_BAD_REFERENCE},
        {{bitsOf(30.0f), bitsOf(40000.0f), 0, 0, 0, 0}, 0, TC_BAD_STATION},
        {{bitsOf(30.0f), 0, bitsOf(40.0f), 0, 0, 0}, 0, TC_BAD_STATION},
        {{bitsOf(1e9f), 0, 0, 0, 0, 0}, 0, TC_BAD_STATION},
    };
    for (const auto& c : cases) {
        // Record 1 is the secondary, and its link holds a service number, 13 for tides, and the
        // offset of record 2, the reference.
        ASSERT_EQ(load(buildPorts(stationSpec(
                      {dataRecord(0x40, tideSecondary(60, c.six), 13, dataRecordOffset(2)),
                       dataRecord(c.referenceWord, reference)},
                      {}))),
                  BP_SUCCESS);
        t.HarmonicInfoTable.LocalTimeOffset = 7200;
        NOAA_TIDE_GLOBALS g;
        EXPECT_EQ(loadTide(1, &g), c.status);
        if (c.status != TC_SUCCESS) continue;
        EXPECT_EQ(g.StationZoneOffset, 3600);
        EXPECT_EQ(g.Secondary.ZoneOffset, 3600);
        EXPECT_EQ(g.Secondary.ZoneShift, 3600);
        EXPECT_EQ(g.RefZoneOffset, -18000);
        // Secondary and reference each get a shift from their own zone: 7200 - 3600 = 3600 for the
        // station, 7200 + 18000 = 25200 for the reference.
        EXPECT_EQ(g.Primary.ZoneShift, 25200);
        EXPECT_EQ(g.LocalShift, 3600);
        EXPECT_EQ(g.Secondary.Reference.Count, 1u);
        EXPECT_EQ(g.Secondary.Reference.Components, t.HarmonicInfoTable.MHC.HarmonicComponentA);
        // In this case all six corrections are missing, which is allowed, and the reference is in
        // metres, so 0.5 gives 500.
        if (c.referenceWord != 1) {
            EXPECT_TRUE(IsNaF(&g.HighTimeDiff) && IsNaF(&g.LowOffset));
            EXPECT_EQ(g.Primary.Components[0].amplitude, 500);
            continue;
        }
        // The reference is in feet: the offsets are converted with its factor.
        EXPECT_EQ(g.Secondary.HighTimeOffset, 1800);
        // Times are stored in minutes and kept in seconds: -12.5 * 60 = -750. Ratios are 16.16
        // fixed point, so 1.5 becomes 98304.
        EXPECT_EQ(g.Secondary.LowTimeOffset, -750);
        EXPECT_EQ(g.Secondary.HighHeightRatio, 98304);
        EXPECT_EQ(g.Secondary.LowHeightRatio, 32768);
        // 0.1 foot is 30.48 mm. The tolerance is there because 0.1 has no exact float form.
        EXPECT_NEAR(g.HighOffset, 30.48, 1e-4);
        EXPECT_EQ(g.Secondary.HighHeightOffset, 30);
        EXPECT_TRUE(IsNaF(&g.LowOffset));
        // The engine's field has no way to say missing, so it gets a neutral 0, while LowOffset
        // keeps the mark.
        EXPECT_EQ(g.Secondary.LowHeightOffset, 0);
        EXPECT_EQ(g.Primary.Components[0].amplitude, 152);
    }
}

TEST_F(Stations, ShortSecondaryRecordsAreRefused) {
    ASSERT_EQ(load(buildPorts(stationSpec({dataRecord(0, Bytes(20, 0), 13, dataRecordOffset(2)),
                                           dataRecord(0, tideRecord(0, 0, {}))},
                                          {dataRecord(0, Bytes(20, 0), 14, dataRecordOffset(3)),
                                           dataRecord(0, Bytes(40, 0), 14, dataRecordOffset(3)),
                                           dataRecord(0, currentRecord(0, 0, 0, 0, {}))}))),
              BP_SUCCESS);
    NOAA_TIDE_GLOBALS g;
    EXPECT_EQ(loadTide(1, &g), TC_BAD_STATION);
    NOAA_CURRENT_GLOBALS c;
    EXPECT_EQ(loadCurrent(1, &c), TC_BAD_STATION);
    EXPECT_EQ(loadCurrent(2, &c), TC_BAD_STATION);  // long, but without room for the directions
    // The reference loads on its own, so the two refusals before it come from the secondary
    // records.
    EXPECT_EQ(loadCurrent(3, &c), TC_SUCCESS);
}

TEST_F(Stations, CurrentStations) {
    // The first row of axis B has amplitude 0, so one pair is kept and its index must be 1.
    const std::vector<Pair> b = {{0.0f, 0.0f}, {0.25f, 270.0f}};
    const Bytes reversing = currentRecord(-60, bitsOf(10.0f), bitsOf(190.5f), 0.1f, {{1.5f, 0.0f}, {0.5f, 90.0f}});
    const Bytes squareRoot = currentRecord(0, kMissing, bitsOf(180.0f), 1.0f, {{2.0f, 0.0f}});
    const Bytes rotary = currentRecord(0, bitsOf(45.0f), bitsOf(225.0f), 0.0f, {{1.0f, 0.0f}, {0.5f, 30.0f}}, 0.2f, &b);
    // The last record loses four bytes, so its final pair has an amplitude but no phase.
    ASSERT_EQ(load(buildPorts(stationSpec({}, {dataRecord(0, reversing), dataRecord(2, squareRoot),
                                               dataRecord(8, rotary), dataRecord(12, rotary),
                                               dataRecord(12, Bytes(rotary.begin(), rotary.end() - 4))}))),
              BP_SUCCESS);
    NOAA_CURRENT_GLOBALS g;
    ASSERT_EQ(loadCurrent(1, &g), TC_SUCCESS);
    EXPECT_EQ(t.HarmonicInfoTable.num_cst, 2);
    EXPECT_EQ(g.AxisA.Harmonics.Count, 2u);
    EXPECT_EQ(g.AxisA.Harmonics.Components[0].amplitude, 1500);
    EXPECT_EQ(g.AxisA.Harmonics.Datum, 100);
    EXPECT_EQ(g.AxisA.SquareRootSpeed, 0u);
    // Directions are held in minutes of arc: 10 * 60 = 600 and 190.5 * 60 = 11430.
    EXPECT_EQ(g.AxisA.FloodDirection, 600);
    EXPECT_EQ(g.AxisA.EbbDirection, 11430);
    EXPECT_DOUBLE_EQ(g.EbbDirValue, 190.5);
    EXPECT_EQ(g.RefZoneOffset, -3600);
    EXPECT_EQ(g.AxisA.Harmonics.ZoneShift, 3600);

    ASSERT_EQ(loadCurrent(2, &g), TC_SUCCESS);
    EXPECT_EQ(g.AxisA.SquareRootSpeed, 1u);
    // A square-root station is scaled by 100 and not by 1000, so 2.0 gives 200 and its datum of
    // 1.0 gives 100.
    EXPECT_EQ(g.AxisA.Harmonics.Components[0].amplitude, 200);
    EXPECT_EQ(g.AxisA.Harmonics.Datum, 100);
    EXPECT_EQ(g.AxisA.FloodDirection, 0);  // absent
    // Unlike a missing height, a missing direction becomes 0 in the double as well, so it can't be
    // told from a true 0.
    EXPECT_EQ(g.FloodDirValue, 0.0);

    for (int n : {3, 4}) {
        ASSERT_EQ(loadCurrent(n, &g), TC_SUCCESS) << n;
        EXPECT_EQ(t.HarmonicInfoTable.num_cst, 2);
        EXPECT_EQ(g.Rotary.AxisA.Harmonics.Count, 2u);
        EXPECT_EQ(g.Rotary.AxisB.Harmonics.Count, 1u);
        EXPECT_EQ(g.AxisB.Harmonics.Components, t.HarmonicInfoTable.MHC.HarmonicComponentB);
        EXPECT_EQ(g.AxisB.Harmonics.Components[0].index, 1);
        EXPECT_EQ(g.AxisB.Harmonics.Components[0].phase, 49152);
        EXPECT_EQ(g.AxisB.Harmonics.Datum, 200);
        EXPECT_EQ(g.Rotary.FloodDirection, 2700);
        EXPECT_EQ(g.Rotary.EbbDirection, 13500);
        // Records 3 and 4 hold the same data; the extra bit 4 in the word (12 = 8 + 4) is what
        // makes the flood direction the major direction.
        EXPECT_EQ(g.Rotary.MajorDirection, n == 4 ? 2700 : 0);
        // This pointer refers to a member of g itself, so a plain copy of g would still point into
        // the first one.
        EXPECT_EQ(g.Secondary.Reference, &g.Rotary);
    }
    EXPECT_EQ(loadCurrent(5, &g), TC_BAD_STATION);  // axis B cut short
}

TEST_F(Stations, CurrentSecondaries) {
    const U32 m = kMissing;
    const U32 directions[2] = {bitsOf(90.0f), m};
    const Bytes reference = currentRecord(0, bitsOf(10.0f), bitsOf(190.0f), 0.0f, {{1.0f, 0.0f}});
    const std::vector<Pair> axisB = {{0.5f, 0.0f}};
    const Bytes rotary = currentRecord(0, bitsOf(10.0f), bitsOf(190.0f), 0.0f, {{1.0f, 0.0f}}, 0.0f, &axisB);
    const std::vector<U32> six = {bitsOf(-10.0f), bitsOf(20.0f), m, bitsOf(1.5f), bitsOf(0.8f), m};
    // Records 1, 2 and 5 are secondaries that refer to records 3 (reversing), 4 (rotary) and 6,
    // whose word 0x20 makes it unusable as a reference.
    ASSERT_EQ(load(buildPorts(stationSpec(
                  {}, {dataRecord(0, currentSecondary(120, six), 14, dataRecordOffset(3)),
                       dataRecord(0, currentSecondary(120, six, directions), 14, dataRecordOffset(4)),
                       dataRecord(0, reference), dataRecord(8, rotary),
                       dataRecord(0, currentSecondary(0, six), 14, dataRecordOffset(6)), dataRecord(0x20, reference)}))),
              BP_SUCCESS);
    NOAA_CURRENT_GLOBALS g;
    ASSERT_EQ(loadCurrent(1, &g), TC_SUCCESS);
    EXPECT_EQ(g.StationZoneOffset, 7200);
    EXPECT_EQ(g.Secondary.ZoneShift, -7200);
    EXPECT_EQ(g.RefZoneOffset, 0);
    EXPECT_EQ(g.Secondary.SlackFloodTimeOffset, -600);
    EXPECT_EQ(g.Secondary.FloodTimeOffset, 1200);
    EXPECT_TRUE(IsNaF(&g.SlackTimeDiff2));
    EXPECT_EQ(g.Secondary.EbbTimeOffset, 90);
    // EbbTimeDiff is in seconds too: the stored 1.5 minutes become 90.
    EXPECT_DOUBLE_EQ(g.EbbTimeDiff, 90.0);
    EXPECT_EQ(g.Secondary.FloodSpeedRatio, tc_ToFixed(0.8f));
    EXPECT_TRUE(IsNaF(&g.EbbRatio));
    // The kind of reference decides the target: AxisA for a reversing station, the whole Rotary
    // block for a rotary one.
    EXPECT_EQ(g.Secondary.Reference, &g.AxisA);
    EXPECT_EQ(g.Secondary.FloodDirection, 0);

    ASSERT_EQ(loadCurrent(2, &g), TC_SUCCESS);
    EXPECT_EQ(g.Secondary.FloodDirection, 5400);
    EXPECT_EQ(g.Secondary.EbbDirection, 0);
    EXPECT_DOUBLE_EQ(g.SecFloodDirValue, 90.0);
    EXPECT_EQ(g.Secondary.Reference, &g.Rotary);
    EXPECT_EQ(loadCurrent(5, &g), TC_BAD_REFERENCE);
}

TEST_F(Stations, CommonValues) {
    ASSERT_EQ(load(buildPorts(stationSpec({}, {}))), BP_SUCCESS);
    // These values come from the database alone, with no station loaded.
    EXPECT_EQ(call([&] { return tc_GetGlobalCommonConstituents(&t); }), TC_SUCCESS);
    EXPECT_EQ(t.HarmonicInfoTable.first_year, 2000);
    EXPECT_EQ(t.HarmonicInfoTable.num_epochs, 51);
    EXPECT_EQ(t.HarmonicInfoTable.max_cst, 133);
}

}  // namespace
}  // namespace kit_test

namespace kit_test {
namespace {

// Every record form the database generator writes loads: tide records 2 to 5, current records 1 to
// 7 (the last a secondary missing a slack time).
TEST_F(StationTest, TheGeneratorsStationsLoad) {
    tessix_test::TempDir dir;
    const std::string file = dir.file("ports.bin");
    std::string out;
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3", std::string(TESSIX_SOURCE_DIR) + "/tools/vkit_gen",
                                       "--ports", file},
                                      "", &out),
              0);
    const std::string raw = tessix_test::readFile(file);
    ASSERT_EQ(load(Bytes(raw.begin(), raw.end())), BP_SUCCESS);
    SINT tideItem = 0, currentItem = 0;
    // The loaders take an item id, so the service numbers 13 and 14 have to be looked up first.
    ASSERT_EQ(call([&] { return bp_GetItemId(&t, 13, &tideItem); }), BP_SUCCESS);
    ASSERT_EQ(call([&] { return bp_GetItemId(&t, 14, &currentItem); }), BP_SUCCESS);
    ASSERT_EQ(call([&] { return tc_GetGlobalCommonConstituents(&t); }), TC_SUCCESS);
    EXPECT_EQ(t.HarmonicInfoTable.max_cst, 133);
    // Looks up the record, prepares the globals, then loads the station, and returns the first
    // failing status. The tide flag must match the type behind g, because the void pointer is cast
    // on its word alone.
    const auto loadOne = [&](SINT item, int n, bool tide, void* g) {
        return call([&] {
            SINT word = 0, length = 0, refTable = 0;
            UINT32 refOffset = 0;
            const UINT32 offset = dataRecordOffset(n);
            ERRORCODE s = bp_GetPortServiceDataInfo(&t, item, offset, &word, &length, &refTable, &refOffset);
            if (s != BP_SUCCESS) return s;
            if (tide) {
                auto* tg = tc_InitGlobalsStruct(static_cast<NOAA_TIDE_GLOBALS*>(g), 0, &t);
                return tc_NOAATideDataLoad(tg, item, offset, refOffset, length, &word);
            }
            auto* cg = tc_InitGlobalsStruct(static_cast<NOAA_CURRENT_GLOBALS*>(g), 1, &t);
            return tc_NOAACurrentDataLoad(cg, item, offset, refTable, refOffset, length, &word);
        });
    };
    NOAA_TIDE_GLOBALS tg;
    for (int n = 2; n <= 5; n++) EXPECT_EQ(loadOne(tideItem, n, true, &tg), TC_SUCCESS) << n;
    // tg is reused by the loop, so these checks see record 5, the last one loaded.
    EXPECT_EQ(tg.Secondary.Reference.Count, 3u);
    EXPECT_TRUE(IsNaF(&tg.LowOffset));
    EXPECT_FALSE(IsNaF(&tg.HighOffset));
    ASSERT_EQ(loadOne(tideItem, 3, true, &tg), TC_SUCCESS);
    // 3 * 304.8 = 914.4, cut to 914.
    EXPECT_EQ(tg.Primary.Components[0].amplitude, 914);  // 3 feet
    NOAA_CURRENT_GLOBALS cg;
    for (int n = 1; n <= 7; n++) EXPECT_EQ(loadOne(currentItem, n, false, &cg), TC_SUCCESS) << n;
    // The BA records: tide records 6 to 12 and the stream table, current record 8.
    for (int n = 6; n <= 12; n++) {
        BA_TIDE_STATION ba = BA_TIDE_STATION();
        ba.BPTable = &t;
        // A record passes only if it loads and then also yields parameters for a date.
        EXPECT_EQ(call([&] {
                      SINT word = 0, length = 0, refTable = 0;
                      UINT32 refOffset = 0;
                      ERRORCODE s = bp_GetPortServiceDataInfo(&t, tideItem, dataRecordOffset(n), &word, &length,
                                                              &refTable, &refOffset);
                      if (s != BP_SUCCESS) return s;
                      s = tc_BATideDataLoad(&ba, tideItem, dataRecordOffset(n), refOffset, length, &word);
                      BA_TIDE_PARAMS p;
                      return s != TC_SUCCESS ? s : tc_GetTideParamByDate(&ba, 150612, 0, &p);
                  }),
                  TC_SUCCESS)
            << n;
        if (n == 7) {
            // The whole word is compared, so any further flag would fail as well.
            EXPECT_EQ(ba.Flags, (1u << 2) | (1u << 13));
        }
        if (n == 8) {
            EXPECT_NEAR(ba.MHWS, 5.9, 1e-5);
        }
    }
    BA_TIDE_STATION ba = BA_TIDE_STATION();
    BA_CURRENT_STATION stream = BA_CURRENT_STATION();
    ba.BPTable = stream.BPTable = &t;
    EXPECT_EQ(call([&] {
                  SINT word = 0, length = 0, refTable = 0;
                  UINT32 refOffset = 0;
                  ERRORCODE s = bp_GetPortServiceDataInfo(&t, currentItem, dataRecordOffset(8), &word, &length,
                                                          &refTable, &refOffset);
                  return s != BP_SUCCESS ? s
                                         : tc_BACurrentDataLoad(&ba, &stream, currentItem, dataRecordOffset(8),
                                                                refTable, refOffset, length, &word);
              }),
              TC_SUCCESS);
    // cg still holds record 7 from the loop above. This check has to stay ahead of the next load,
    // which overwrites it with record 6.
    EXPECT_TRUE(IsNaF(&cg.SlackTimeDiff2));
    ASSERT_EQ(loadOne(currentItem, 6, false, &cg), TC_SUCCESS);
    EXPECT_EQ(cg.Secondary.Reference, &cg.Rotary);
    EXPECT_EQ(cg.Rotary.MajorDirection, 2700);
    // The secondary has a flood direction of its own, 3000 / 60 = 50 degrees, beside the
    // reference's major direction of 45.
    EXPECT_EQ(cg.Secondary.FloodDirection, 3000);
}

}  // namespace
}  // namespace kit_test

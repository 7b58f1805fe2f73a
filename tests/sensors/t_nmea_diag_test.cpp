// Satellite records and their keys, the GSV block parser with the in-line test samples, the fix
// texts and the GPS diagnostic view drawn into a page.

#include "sensors/t_nmea_diag.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "fixtures/test_util.h"
#include "graphics/canvas.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_string.h"
#include "graphics/text_reference.h"
#include "menu/t_info.h"
#include "runtime/h_database.h"
#include "runtime/l_sema.h"
#include "runtime/system_state.h"
#include "sensors/t_nmea.h"
#include "sensors/t_nmea_internal.h"
#include "texts/u_text_gps.h"
#include "texts/u_text_nmea.h"

namespace {

using tessix_test::Canvas;

// The defaults store a value that does not expire. FixTexts passes a time-out of 1 to get a fix
// indicator that goes stale.
void setU32(FOURCHARID k, U32 v, U32 priority = P_NORMAL, U32 timeout = DB_NO_TIMEOUT) {
    H_DATABASE_bUpdateEverythingU32(k, v, priority, D_UNKNOWN, nullptr, timeout);
}

// The fetch result is ignored. The preset pattern matches no value expected here, so a fetch that
// leaves v alone cannot pass for a stored 0.
U32 fetch(FOURCHARID k) {
    U32 v = 0xDEADBEEF;
    H_DATABASE_bFetchU32(k, &v);
    return v;
}

class SatelliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
    }
    // Parses a sentence's blocks into channels 1.. as the GSV parser does.
    static void parse(std::string text, S32 firstChannel, U32 priority, S32* inUse, BOOLEAN glonass = FALSE) {
        // The parser takes a char** and moves it along, so the text is copied into a writable
        // buffer, and the end mark is added by hand because a vector has none.
        std::vector<char> buf(text.begin(), text.end());
        buf.push_back(0);
        char* p = buf.data();
        // At most four blocks, as in one GSV sentence, go to consecutive channels. The loop ends
        // early once the parser leaves p null.
        for (S32 k = 0; k < 4 && p; k++)
            T_NMEA_vParseSatelliteDetails(&p, firstChannel + k, &priority, &inUse, glonass);
    }
};

// A record of 0 marks a case the packer must refuse, so 0 can never stand for a valid satellite.
struct RecordCase {
    U32 num, elevation, azimuth, snr;
    BOOLEAN used;
    U32 record;
};

TEST_F(SatelliteTest, RecordsPackTheirFieldsAndRefuseImpossibleValues) {
    // The number starts at bit 0, the elevation at bit 8, the azimuth at 15, the signal at 24, and
    // bit 31 is the used flag. Satellite 12 at 45, 180, 38 gives 0x265A2D0C. The valid extremes
    // 90, 359 and 99 sit next to refusals of 91, 360 and 100.
    const RecordCase cases[] = {
        {1, 0, 0, 0, FALSE, 0x00000001},
        {99, 90, 359, 99, TRUE, 0x80000000u | (99u << 24) | (359u << 15) | (90u << 8) | 99u},
        {12, 45, 180, 38, FALSE, (38u << 24) | (180u << 15) | (45u << 8) | 12u},
        {0, 10, 10, 10, FALSE, 0},    // no satellite number
        {100, 10, 10, 10, FALSE, 0},  // number
        {5, 91, 10, 10, FALSE, 0},    // elevation
        {5, 10, 360, 10, FALSE, 0},   // azimuth
        {5, 10, 10, 100, TRUE, 0},    // signal
    };
    for (const RecordCase& c : cases) {
        const U32 r = T_NMEA_u32PackSatRecord({c.num, c.elevation, c.azimuth, c.snr, c.used});
        EXPECT_EQ(r, c.record) << c.num << " " << c.elevation << " " << c.azimuth << " " << c.snr;
        // A refused record holds no fields, so there is nothing to compare after unpacking.
        if (r == 0) continue;
        const SAT_RECORD_FIELDS back = T_NMEA_sUnpackSatRecord(r);
        EXPECT_EQ(back.u32SatNum, c.num);
        EXPECT_EQ(back.u32Elevation, c.elevation);
        EXPECT_EQ(back.u32Azimuth, c.azimuth);
        EXPECT_EQ(back.u32SNR, c.snr);
        EXPECT_EQ(back.bUsed, c.used);
    }
}

// Channels 1 to 9 use their digit, 10 to 20 the letters A to K: 13 is 10 + 3, so D. GLONASS
// changes the third letter from A to B. Channels outside 1..20 yield 0 instead of a key.
TEST_F(SatelliteTest, ChannelKeys) {
    EXPECT_EQ(T_NMEA_fcidSatKey(1, FALSE), FCC("ISA1"));
    EXPECT_EQ(T_NMEA_fcidSatKey(9, FALSE), FCC("ISA9"));
    EXPECT_EQ(T_NMEA_fcidSatKey(10, FALSE), FCC("ISAA"));
    EXPECT_EQ(T_NMEA_fcidSatKey(20, FALSE), FCC("ISAK"));
    EXPECT_EQ(T_NMEA_fcidSatKey(13, TRUE), FCC("ISBD"));
    EXPECT_EQ(T_NMEA_fcidSatKey(0, FALSE), 0u);
    EXPECT_EQ(T_NMEA_fcidSatKey(21, TRUE), 0u);
}

TEST_F(SatelliteTest, GsvBlocksBecomeKeysWithTheWriterAndATimeOut) {
    // Satellite 12 stands second and 3 first, so a match does not depend on the order of the list.
    S32 inUse[12] = {3, 12, 0};
    parse("12,45,180,38,07,95,10,20,03,,90,*", 1, P_INTERNAL_GPS, inUse);
    EXPECT_EQ(fetch(FCC("ISA1")), T_NMEA_u32PackSatRecord({12, 45, 180, 38, TRUE}));
    EXPECT_EQ(fetch(FCC("ISA2")), 0u) << "elevation 95";
    EXPECT_EQ(fetch(FCC("ISA3")), T_NMEA_u32PackSatRecord({3, 0, 90, 0, TRUE})) << "empty fields count as 0";
    DB_ATTRIBUTES extras = {};
    U32 v;
    // The data type and the time-out are part of what the parser writes. The view tests store
    // their records with the same two values.
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("ISA1"), &v, nullptr, &extras));
    EXPECT_EQ(extras.DataType, D_SAT_DATA);
    EXPECT_EQ(extras.u32TimeOut, 4u);

    // A weaker writer does not replace a valid record.
    parse("20,10,10,10", 1, P_EXTERNAL_AIS, nullptr);
    EXPECT_EQ(fetch(FCC("ISA1")), T_NMEA_u32PackSatRecord({12, 45, 180, 38, TRUE}));
    // GLONASS keys and channels outside 1..20.
    parse("70,30,300,25", 20, P_INTERNAL_GPS, nullptr, TRUE);
    // Channel 20 is the last one with a key, K. Without a list of satellites in use the record
    // comes out as unused.
    EXPECT_EQ(fetch(FCC("ISBK")), T_NMEA_u32PackSatRecord({70, 30, 300, 25, FALSE}));
    parse("71,30,300,25", 21, P_INTERNAL_GPS, nullptr);
    // L would follow K if channel 21 had a key. It is spelled out here because T_NMEA_fcidSatKey
    // returns 0 for that channel.
    EXPECT_FALSE(H_DATABASE_bFetchU32(MAKE_FOURCHARID('I', 'S', 'A', 'L'), &v));
}

// The GSA sentences of several constellations fill the list past twelve entries; the first zero
// entry ends it.
TEST_F(SatelliteTest, UsedSearchCoversTheWholeListUpToItsEnd) {
    // 15 is the twelfth entry and 7 the fourteenth, so the two lookups fall on either side of a
    // twelve-entry limit. The remaining entries are zero from the initialiser and end the list.
    S32 list[NMEA_SATS_IN_USE] = {1, 2, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 65, 7};
    parse("07,45,180,38", 1, P_INTERNAL_GPS, list);
    EXPECT_TRUE(T_NMEA_sUnpackSatRecord(fetch(FCC("ISA1"))).bUsed);
    parse("15,45,180,38", 2, P_INTERNAL_GPS, list);
    EXPECT_TRUE(T_NMEA_sUnpackSatRecord(fetch(FCC("ISA2"))).bUsed);
    // The first zero entry ends the list.
    S32 shortList[12] = {4, 0, 9};
    // Satellite 9 is in the array but behind the zero, so it must count as unused.
    parse("09,45,180,38", 3, P_INTERNAL_GPS, shortList);
    EXPECT_FALSE(T_NMEA_sUnpackSatRecord(fetch(FCC("ISA3"))).bUsed);
}

TEST_F(SatelliteTest, InlineTestCollectsTenSamplesPerChannel) {
    // Values from 996 up are states, not averages: 998 until the internal receiver has delivered
    // data, 997 until it has delivered a sentence, 996 while the satellite has no average yet.
    EXPECT_EQ(T_NMEA_u32GetAvgCnoValues(12), 998u) << "no internal receiver";
    NMEA_PORT_INFO* port = T_NMEA_pInitPortInfo(ID_INTERNAL_GPS);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(T_NMEA_u32GetAvgCnoValues(12), 998u);
    port->bDataReceived = TRUE;
    EXPECT_EQ(T_NMEA_u32GetAvgCnoValues(12), 997u);
    port->bSentenceReceived = TRUE;
    EXPECT_EQ(T_NMEA_u32GetAvgCnoValues(12), 996u);

    // Outside the in-line test, or from another receiver, nothing is collected.
    parse("12,45,180,38", 1, P_INTERNAL_GPS, nullptr);
    // The sample parsed just before came ahead of this state, and the next two come from the
    // external receiver and from GLONASS. None may count, or the ten samples below would finish
    // early.
    setU32(FCC("CCST"), STATE_INLINE_TEST);
    parse("12,45,180,38", 1, P_EXTERNAL_GPS, nullptr);
    parse("12,45,180,38", 1, P_INTERNAL_GPS, nullptr, TRUE);
    EXPECT_EQ(T_NMEA_u32GetAvgCnoValues(12), 996u);

    // The semaphore is set pending first so that its change to done can be observed. The loop
    // checks before each sample that fewer than ten do not complete it.
    L_SEMA_SetPending(SEMA_USER_TEST);
    for (U32 i = 0; i < 10; i++) {
        EXPECT_NE(L_SEMA_GetWaitingTaskID(SEMA_USER_TEST), -lsSEMA_DONE) << "before sample " << i;
        parse("12,45,180," + std::to_string(30 + i) + ",31,10,10,40,44,10,10,41", 1, P_INTERNAL_GPS, nullptr);
    }
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(SEMA_USER_TEST), -lsSEMA_DONE);
    // The signals 30 to 39 average 34.5 and the result is cut to 34, unlike the averages on the
    // page, which are rounded.
    EXPECT_EQ(T_NMEA_u32GetAvgCnoValues(12), 34u);  // 345 / 10
    EXPECT_EQ(T_NMEA_u32GetAvgCnoValues(31), 40u);
    // For 99 the answer is a summary: 1344 reads as 1000 + 3 * 100 + 44, where 44 is the number of
    // the last satellite, not its signal of 41.
    EXPECT_EQ(T_NMEA_u32GetAvgCnoValues(99), 1344u) << "three seen, the last one 44";
}

struct FixCase {
    int pfi;  // -1: absent
    int gsm;  // -1: absent
    bool compass;
    const char* text;
    S32 e;
};

TEST_F(SatelliteTest, FixTexts) {
    // An absent or zero IPFI means no fix whatever IGSM says, and an IPFI of 2 wins over IGSM.
    // With IPFI at 1, IGSM decides; if it is absent, a stored GPSC turns "No Fix" into "Unknown".
    // The same text can have different numbers: "Unknown" is 1 for an IGSM of 1 but 0 for 5.
    const FixCase cases[] = {
        {-1, 3, false, "No Fix", 1}, {1, -1, false, "No Fix", 1},  {1, -1, true, "Unknown", 1},
        {0, 3, false, "No Fix", 1},  {2, 3, false, "Enhanced", 4}, {1, 2, false, "2D Fix", 2},
        {1, 3, false, "3D Fix", 3},  {1, 1, false, "Unknown", 1},  {1, 5, false, "Unknown", 0},
    };
    for (const FixCase& c : cases) {
        // Absence is itself an input, so keys of the previous case must not survive.
        H_DATABASE_vInit();
        if (c.pfi >= 0) setU32(FCC("IPFI"), (U32)c.pfi);
        if (c.gsm >= 0) setU32(FCC("IGSM"), (U32)c.gsm);
        if (c.compass) setU32(FCC("GPSC"), 5);
        EXPECT_STREQ(T_NMEA_pFixType()[0], c.text) << c.pfi << " " << c.gsm;
        EXPECT_EQ(T_NMEA_pFixTypeEnum(), c.e) << c.pfi << " " << c.gsm;
    }
    // A fix indicator that has timed out is no fix.
    H_DATABASE_vInit();
    setU32(FCC("IGSM"), 3);
    setU32(FCC("IPFI"), 1, P_NORMAL, 1);
    EXPECT_STREQ(T_NMEA_pFixType()[0], "3D Fix");
    // An expired entry can still be fetched, with its valid flag FALSE. Code that looks at the
    // return value alone would go on showing the old fix.
    ASSERT_TRUE(tessix_test::eventually([] {
        BOOLEAN valid = TRUE;
        U32 v;
        return H_DATABASE_bFetchU32(FCC("IPFI"), &v, &valid) && !valid;
    }));
    EXPECT_STREQ(T_NMEA_pFixType()[0], "No Fix");
    EXPECT_EQ(T_NMEA_pFixTypeEnum(), 1);

    // Turning a number into a text is a mapping of its own: "No Fix" is 0 here, while
    // T_NMEA_pFixTypeEnum reports 1 for it.
    EXPECT_STREQ(T_NMEA_pFixTypeFromEnum(0)[0], "No Fix");
    EXPECT_STREQ(T_NMEA_pFixTypeFromEnum(1)[0], "Fix");
    EXPECT_STREQ(T_NMEA_pFixTypeFromEnum(4)[0], "Enhanced");
}

TEST(SkyLabels, FootprintIsWidestAtNorthAndSouth) {
    // Each row holds an azimuth, its lower limit and its upper limit. A label is wider than it is
    // high, so it covers 66 degrees at north and south but 24 at east and west. At azimuth 0 the
    // lower limit wraps round to 327.
    const int rows[][3] = {{0, 327, 33},    {45, 26, 60},    {90, 78, 102},   {135, 120, 154},
                           {180, 147, 213}, {225, 206, 240}, {270, 258, 282}, {315, 300, 334}};
    for (const auto& r : rows) {
        EXPECT_EQ(T_NMEA_u16LabelLimit((U16)r[0], FALSE), r[1]) << r[0];
        EXPECT_EQ(T_NMEA_u16LabelLimit((U16)r[0], TRUE), r[2]) << r[0];
    }
}

// ---- the view on a page ----------------------------------------------------------------------

constexpr U32 kEntries[] = {32, 35, 196, 236, 237, 238, 239, 240, 241, 242, 243};

// The tests read single pixels and tell by colour which table entry drew them. Heights count
// upwards, so north has the larger y.
class DiagnosticView : public tessix_test::TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        U_CONVERT_vInitialiseConversionUtility();
        for (size_t i = 0; i < sizeof kEntries / sizeof kEntries[0]; i++) {
            m_saved[i] = gCOLOR_pcolColorTable[kEntries[i]];
            // Every entry in kEntries gets a colour of its own, for example 0x1101 for entry 35
            // and 0x1A0A for 243. Two equal colours would let a wrong entry pass.
            const COLOR c = (COLOR)(0x1000 + 0x0101 * i);
            COLOR_vSetColorTableSection(kEntries[i], 1, &c);
        }
        const U32 origin = T_INFO_u32XOrigin();
        // The origin is taken one pixel to the left, except that 0 stays 0 and does not become -1.
        m_x0 = origin ? (S32)origin - 1 : 0;
        m_c = {m_x0 + 211, 297};
    }
    void TearDown() override {
        // The colour table is global, so the saved entries go back for whatever test runs next.
        for (size_t i = 0; i < sizeof kEntries / sizeof kEntries[0]; i++)
            COLOR_vSetColorTableSection(kEntries[i], 1, &m_saved[i]);
        TextTest::TearDown();
    }
    static COLOR entry(U32 i) { return gCOLOR_pcolColorTable[i]; }
    // Stores a record directly under its channel key, bypassing the GSV parser. Impossible fields
    // would be packed as 0.
    static void satellite(S32 channel, BOOLEAN glonass, SAT_RECORD_FIELDS s) {
        H_DATABASE_bUpdateEverythingU32(T_NMEA_fcidSatKey(channel, glonass), T_NMEA_u32PackSatRecord(s),
                                        P_INTERNAL_GPS, D_SAT_DATA, nullptr, 4);
    }
    void draw(Canvas& page) {
        WINDOW_SPECIFICATION spec = {};
        T_NMEA_vDrawDiagnosticView(page.bitmap(), &spec);
    }
    // The value of a right-column row as drawn, against the same text drawn alone.
    void expectRowValue(Canvas& page, S32 captionY, const char* value) {
        Canvas ref(800, 480, entry(239));
        // Values end at x 790, so their left edge depends on the text width.
        POINT at = {790 - (S32)G_STRING_u32GetWidth(sans_bold_size19_font_def_ptr, value), captionY - 22};
        G_STRING_vPut(ref.bitmap(), entry(241), &at, sans_bold_size19_font_def_ptr, value);
        int differing = 0;
        // The strip is wider than the value and includes empty background, so a stray extra digit
        // to the left counts as a difference too.
        for (PIXEL y = captionY - 27; y < captionY - 4; y++)
            for (PIXEL x = m_x0 + 600; x <= 790; x++) differing += page.At(x, y) != ref.At(x, y);
        EXPECT_EQ(differing, 0) << "value " << value << " of the row at " << captionY;
    }
    POINT label(S32 dx, S32 dy) const { return {m_c.x + dx, m_c.y + dy}; }

    COLOR m_saved[sizeof kEntries / sizeof kEntries[0]];
    S32 m_x0 = 0;
    POINT m_c = {0, 0};
};

TEST_F(DiagnosticView, EmptySkyShowsRingsAndZeroAverages) {
    Canvas page(800, 480);
    draw(page);
    EXPECT_EQ(page.At(m_c.x, m_c.y), entry(237));
    // The radius is two pixels per degree from the zenith, so the rings stand for elevations of
    // 60, 30 and 0 degrees.
    for (S32 r : {60, 120, 180}) {
        for (S32 k : {r - 2, r - 1, r, r + 1}) {
            EXPECT_EQ(page.At(m_c.x + k, m_c.y), entry(236)) << "ring " << r << " east, " << k;
            EXPECT_EQ(page.At(m_c.x - k, m_c.y), entry(236)) << "ring " << r << " west, " << k;
        }
        EXPECT_EQ(page.At(m_c.x + r + 3, m_c.y), entry(237));
        EXPECT_EQ(page.At(m_c.x + r - 4, m_c.y), entry(237));
    }
    // A single satellite's label would stand at this spot.
    EXPECT_EQ(page.At(m_c.x, m_c.y + 131), entry(237)) << "no label";
    // The cardinal letters stand on their boxes around the rings.
    const struct { S32 dx, dy, h; } letters[] = {{-2, 78, 25}, {87, -15, 23}, {-2, -101, 25}, {-92, -15, 23}};
    for (const auto& l : letters) {
        int ink = 0;
        for (PIXEL y = m_c.y + l.dy; y < m_c.y + l.dy + l.h; y++)
            for (PIXEL x = m_c.x + l.dx - 10; x <= m_c.x + l.dx + 10; x++) ink += page.At(x, y) == entry(35);
        EXPECT_GT(ink, 10) << l.dx << "," << l.dy;
        EXPECT_EQ(page.At(m_c.x + l.dx, m_c.y + l.dy + l.h + 1), entry(237)) << "above the box";
    }
    // The row at 242 shows the average of the four strongest signals, the row at 300 that of all
    // counted ones.
    expectRowValue(page, 242, "0");
    expectRowValue(page, 300, "0");
}

struct BarCase {
    U32 snr;
    BOOLEAN used;
    U32 width;
};

TEST_F(DiagnosticView, OneSatelliteGetsADotALeaderAndALabelAtTheTop) {
    // The bar is 46 pixels wide at a signal of 50 and stays there above it: 45 * 46 / 50 is 41.4,
    // cut to 41, and 99 still gives 46.
    const BarCase cases[] = {{45, TRUE, 41}, {25, FALSE, 23}, {50, TRUE, 46}, {99, FALSE, 46}, {0, TRUE, 0}};
    for (const BarCase& c : cases) {
        // Without this the satellite of the previous case would remain stored.
        H_DATABASE_vInit();
        // East on the horizon: the dot sits on the outer ring.
        satellite(4, FALSE, {7, 0, 90, c.snr, c.used});
        Canvas page(800, 480);
        draw(page);
        EXPECT_EQ(page.At(m_c.x + 180, m_c.y), entry(35)) << c.snr;
        EXPECT_EQ(page.At(m_c.x + 180, m_c.y + 8), entry(35)) << c.snr;
        // A single label stands at north, 131 pixels out.
        const POINT l = label(0, 131);
        EXPECT_EQ(page.At(l.x - 43, l.y - 12), entry(32));
        EXPECT_EQ(page.At(l.x + 43, l.y + 12), entry(32));
        EXPECT_EQ(page.At(l.x - 39, l.y - 8), entry(237)) << "number cell";
        const S32 barLeft = l.x - 4, barY = l.y - 2;
        const COLOR fill = entry(c.used ? 241 : 236), outline = entry(c.used ? 240 : 243);
        if (c.width > 2) {
            EXPECT_EQ(page.At(barLeft, barY), outline) << c.snr;
            EXPECT_EQ(page.At(barLeft + (S32)c.width / 2, barY), fill) << c.snr;
            EXPECT_EQ(page.At(barLeft + (S32)c.width - 1, barY), outline) << c.snr;
        }
        // A full bar leaves no free pixel to its right to test.
        if (c.width < 46) {
            EXPECT_EQ(page.At(barLeft + (S32)c.width + 1, barY), entry(239)) << c.snr;
        }
        // The leader runs from the dot up to the label.
        const S32 midX = (m_c.x + 180 + l.x) / 2, midY = (m_c.y + l.y) / 2;
        bool leader = false;
        // A few pixels either side are accepted, since the slanted line need not hit the computed
        // midpoint exactly.
        for (S32 dx = -2; dx <= 2; dx++) leader |= page.At(midX + dx, midY) == entry(35);
        EXPECT_TRUE(leader) << c.snr;
    }
}

TEST_F(DiagnosticView, FewSatellitesShareTheCircleEvenly) {
    satellite(1, FALSE, {10, 30, 300, 45, TRUE});
    satellite(2, FALSE, {11, 30, 10, 40, TRUE});
    satellite(3, TRUE, {65, 30, 200, 42, TRUE});
    satellite(4, TRUE, {66, 30, 100, 47, FALSE});  // an unused GLONASS signal does not count
    satellite(5, FALSE, {11, 60, 20, 40, TRUE});   // the same satellite again replaces it
    Canvas page(800, 480);
    draw(page);
    // Sorted by azimuth 20, 100, 200, 300: labels at 0, 90, 180 and 270 degrees.
    for (POINT l : {label(0, 131), label(131, 0), label(0, -131), label(-131, 0)}) {
        EXPECT_EQ(page.At(l.x - 43, l.y - 12), entry(32)) << l.x << "," << l.y;
        EXPECT_EQ(page.At(l.x - 39, l.y - 8), entry(237)) << l.x << "," << l.y;
    }
    // Every record counts its signal, the repeated satellite twice: 45, 40, 40, 42.
    expectRowValue(page, 300, "42");
    // 167 / 4 is 41.75, shown as 42. Four signals count, so both rows agree. Including the unused
    // 47 would give 43 for all and 44 for the top four.
    expectRowValue(page, 242, "42");
}

TEST_F(DiagnosticView, ThreeLabelsStandAtThirdsWhateverTheirAzimuths) {
    satellite(1, FALSE, {3, 10, 10, 40, TRUE});
    satellite(2, FALSE, {4, 10, 20, 42, TRUE});
    satellite(3, FALSE, {5, 10, 30, 45, TRUE});
    Canvas page(800, 480);
    draw(page);
    for (POINT l : {label(0, 131), label(112, -65), label(-112, -65)})
        EXPECT_EQ(page.At(l.x - 43, l.y - 12), entry(32)) << l.x << "," << l.y;
    // 80 degrees from the zenith at azimuth 10: two pixels a degree.
    EXPECT_EQ(page.At(m_c.x + 28, m_c.y + 158), entry(35));
    // 127 / 3 is 42.3.
    expectRowValue(page, 300, "42");
    expectRowValue(page, 242, "0");  // fewer than four signals
}

TEST_F(DiagnosticView, ManySatellitesKeepTheirLabelsApart) {
    // The azimuths lie 17 degrees apart, less than the 24 degrees of even the narrowest label, so
    // labels cannot all stand at their satellite's azimuth.
    for (S32 ch = 1; ch <= 20; ch++)
        satellite(ch, FALSE, {(U32)ch, 20, (U32)(ch * 17 % 360), (U32)(20 + ch), TRUE});
    for (S32 ch = 1; ch <= 5; ch++) satellite(ch, TRUE, {(U32)(64 + ch), 20, (U32)(ch * 7), 30, TRUE});
    Canvas page(800, 480);
    draw(page);
    // Twenty signals are counted, 21..40 of the GPS satellites: top four 40, 39, 38, 37.
    expectRowValue(page, 242, "39");
    // With the five GLONASS signals of 30 included it would be 760 / 25, or 30.4, and the row
    // would show 30.
    expectRowValue(page, 300, "31");  // 610 / 20 rounded
}

TEST_F(DiagnosticView, ValueRowsFollowTheirKeys) {
    H_DATABASE_bUpdateEverythingFloat(FCC("IHDP"), 0.9f, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    setU32(FCC("SUHD"), U_DEG_MAGNETIC);
    // The course itself is stored, so the dashes expected below do not come from a missing IHDG.
    H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 5.0f, P_NORMAL, D_HEADING, nullptr, DB_NO_TIMEOUT);
    Canvas page(800, 480);
    draw(page);
    // The leading blanks belong to the text and count towards its width.
    expectRowValue(page, 416, "  0.90");
    expectRowValue(page, 130, "---");  // a magnetic course needs the variation
}

// The wide languages draw with the wide fonts; the chart and its labels stay where they are.
TEST_F(DiagnosticView, WideLanguageDrawsTheSameChart) {
    tessix_test::SetLanguage(22);
    satellite(1, FALSE, {21, 45, 90, 48, TRUE});
    H_DATABASE_bUpdateEverythingFloat(FCC("ILTD"), 45.5f, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("ILND"), -122.25f, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    setU32(FCC("CGPS"), ID_INTERNAL_GPS);
    Canvas page(800, 480);
    draw(page);
    // An elevation of 45 degrees puts the dot 90 pixels from the centre.
    EXPECT_EQ(page.At(m_c.x + 90, m_c.y), entry(35));
    const POINT l = label(0, 131);
    EXPECT_EQ(page.At(l.x - 43, l.y - 12), entry(32));
    // A signal of 48 makes the bar 44 pixels wide, so a point 20 pixels in lies in its fill.
    EXPECT_EQ(page.At(l.x - 4 + 20, l.y - 2), entry(241));
    // The position and source rows carry text.
    int drawn = 0;
    for (PIXEL y = 55; y < 125; y++)
        for (PIXEL x = m_x0 + 200; x <= m_x0 + 412; x++) drawn += page.At(x, y) == entry(241);
    // The threshold asks that text was drawn here, not which characters.
    EXPECT_GT(drawn, 50);
}

}  // namespace

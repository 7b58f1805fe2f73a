// The navigation data boxes, each checked against its texts, lines and icons drawn at their
// anchors on the same background.

#include "navscreens/t_nav_infobox.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "base/u_nav.h"
#include "fixtures/test_clock.h"
#include "graphics/canvas.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "graphics/text_reference.h"
#include "menu/u_info.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_icons.h"
#include "navscreens/castro.h"
#include "navscreens/t_nav_infobox_icons.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"
#include "texts/u_text_info.h"
#include "texts/u_text_nav.h"

namespace {

using tessix_test::Canvas;

// Both canvases of a comparison start from this colour, so the semitransparent bar blends to the
// same values on each.
constexpr COLOR kBackground = 0x1234;
// The two coordinates differ and neither is zero, so a box that ignores its anchor or swaps the
// axes lands on other pixels. A box of 158 by 94 from here ends at x 178 and y 124, which leaves a
// margin on a canvas of 220 by 160 where stray pixels show up.
const POINT kAt = {20, 30};

// An invalid key is one written with a time-out of a second that has passed: tests that ask
// for one hold a TestClock and call expire() after writing.
void setU32(const char (&k)[5], U32 v, DATA_TYPE t = D_UNKNOWN, BOOLEAN valid = TRUE) {
    // The parameter type char[5] is four letters and the terminator, so a key literal of any other
    // length does not compile.
    H_DATABASE_bUpdateEverythingU32(FCC(k), v, P_NORMAL, t, nullptr, valid ? DB_NO_TIMEOUT : 1);
}
// Needed for SLTZ, the zone offset in minutes, which is negative west of Greenwich.
void setS32(const char (&k)[5], S32 v) {
    H_DATABASE_bUpdateEverythingS32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}
void setFloat(const char (&k)[5], float v, DATA_TYPE t, BOOLEAN valid = TRUE) {
    H_DATABASE_bUpdateEverythingFloat(FCC(k), v, P_NORMAL, t, nullptr, valid ? DB_NO_TIMEOUT : 1);
}
// Steps just past the one-second time-out. Keys written with DB_NO_TIMEOUT stay valid.
void expire() {
    tessix_test::TestClock::advance(1100);
}

// Chosen anew on each call, so the expected drawing follows a language switched in the middle of a
// test.
const FONT_DEF* font(U32 size) {
    return U_WSTRING_bIsUnicodeLanguage() ? &wide_fonts[0][size] : &sans_fonts[0][size];
}
COLOR entry(U32 e) {
    return gCOLOR_pcolColorTable[e];
}
S32 width(U32 size, const char* s) {
    return (S32)G_STRING_u32GetWidth(font(size), s);
}
// The point is taken by value because G_STRING_vPut gets its address and moves it along the text;
// the caller's anchor stays put.
void put(BITMAP* b, POINT at, U32 size, const char* s) {
    G_STRING_vPut(b, entry(35), &at, font(size), s);
}
// Centred in the box; a text wider than the box starts at its left edge.
void putCentred(BITMAP* b, S32 y, U32 size, const char* s) {
    // The room left over is split evenly and rounded down: a text 101 wide leaves 57 and starts 28
    // from the edge. A negative room must become 0, or the text would start left of the box.
    const S32 room = 158 - width(size, s);
    put(b, {kAt.x + (room > 0 ? room / 2 : 0), y}, size, s);
}
// Texts one after the other from a point.
void putRun(BITMAP* b, POINT at, std::initializer_list<std::pair<const char*, U32>> pieces) {
    // One point serves all the pieces: each put leaves it at the end of its text, where the next
    // begins, even when the font size changes.
    for (const auto& p : pieces) G_STRING_vPut(b, entry(35), &at, font(p.second), p.first);
}
void background(BITMAP* b) {
    T_INFO_vDrawInfoBar(b, 158, 94, kAt.x, kAt.y, IBS_SEMITRANSPARENT_ZORVU_DARK_GRAY_BAR);
}
// Two lines of one pixel on adjacent rows, since G_LINE_vDraw is called once per row. With h 48
// and the default left they lie at y 78 and 79, from x 24 to 175.
void linePair(BITMAP* b, S32 h, S32 left = 4) {
    for (S32 i = 0; i < 2; i++) {
        POINT from = {kAt.x + left, kAt.y + h + i}, to = {kAt.x + 155, kAt.y + h + i};
        G_LINE_vDraw(b, entry(236), &from, &to);
    }
}
void icon(BITMAP* b, const ICON* i, S32 x, S32 y) {
    const POINT at = {x, y};
    G_ICON_vPut(b, i, &at);
}

// The sets of changed pixels are compared first, because the loop visits only the expected ones
// and would miss anything drawn in excess. Two untouched canvases count as equal, which the tests
// for empty boxes use. The ASSERT stops at the first wrong colour and leaves only this helper, so
// the calling test goes on.
void expectSame(Canvas& drawn, Canvas& expected, const std::string& what) {
    EXPECT_EQ(drawn.Changed(), expected.Changed()) << what;
    for (const auto& p : expected.Changed())
        ASSERT_EQ(drawn.At(p.first, p.second), expected.At(p.first, p.second)) << what;
}

// Every test starts from a 24-hour clock, zone 0, no daylight saving and one position format. A
// test that needs something else overwrites the key before it draws.
class Boxes : public tessix_test::TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        U_CONVERT_vInitialiseConversionUtility();
        setU32("SITF", 4);
        setS32("SLTZ", 0);
        setU32("SDST", 0);
        setU32("SIPF", F_DD_MM_MMM);
    }
    // Draws with a copy of the anchor, since a renderer may move the point it is given. Stacked
    // downwards, a box must leave x alone, and that is checked on each draw.
    void draw(INFO_BOX_RENDERING_FUNCTION f, Canvas& c) {
        POINT at = kAt;
        f(c.bitmap(), &at, VIBD_DOWN, 0);
        EXPECT_EQ(at.x, kAt.x);
    }
};

// --- Sunrise and sunset ---

struct SunRow {
    // May be null in a case table; the test must fill it in before drawing, as it is measured and
    // printed unchecked.
    const char* time;
    const char* suffix;
};

// The icon stands at the left, centred in the height of 94, and the lines begin 8 beyond its width
// so that they do not cross it. Sunrise takes the upper row at 54, sunset the lower at 4, as y
// grows upwards.
void expectSunBox(BITMAP* e, SunRow rise, SunRow set) {
    background(e);
    const S32 w = (S32)G_ICON_u32GetWidth(&Zvl_Sunrise_Sunset_Icon),
              h = (S32)G_ICON_u32GetHeight(&Zvl_Sunrise_Sunset_Icon);
    linePair(e, 48, w + 8);
    icon(e, &Zvl_Sunrise_Sunset_Icon, kAt.x + 4, kAt.y + (94 - h) / 2);
    for (const auto& row : {std::make_pair(rise, 54), std::make_pair(set, 4)}) {
        // The time and its smaller suffix are right-aligned as one run that ends at 155. With
        // widths of 50 and 20 it starts at 20 + 155 - 70 = 105.
        const S32 x = kAt.x + 155 - width(26, row.first.time) - width(16, row.first.suffix);
        putRun(e, {x, kAt.y + row.second}, {{row.first.time, 26}, {row.first.suffix, 16}});
    }
}

// The almanac's clock minute of today's sunrise and sunset at the position.
void sunMinutes(float lat, float lon, U32 y, U32 m, U32 d, int* rise, int* set) {
    // The zone argument of 0.0 keeps the results in UTC. The function returns void because
    // ASSERT_TRUE demands it; on failure it returns before writing, so callers set both results
    // beforehand. The last pair of values is not used.
    U32 rh, rm, sh, sm, nh, nm;
    ASSERT_TRUE(ASTRO_bGetSunriseSunsetTimes(lat, lon, y, m, d, 0.0, &rh, &rm, &sh, &sm, &nh, &nm));
    *rise = (int)(rh * 60 + rm);
    *set = (int)(sh * 60 + sm);
}

TEST_F(Boxes, SunriseAndSunsetInTheUsersZoneAndHourFormat) {
    // 2026-03-20 at 0 N 0 E; the zone puts the sunrise at 6:45 local. Near 107 W the sunset
    // falls at about 01:15 UTC of the next day, which -300 minutes makes 20:15.
    struct Case {
        float lon;
        U32 format;
        // A localRise of 0 or more fixes the zone by the sunrise; -1 selects zoneFromSet instead.
        // The row that is not fixed has a null time and is worked out from the almanac.
        int localRise, zoneFromSet;  // minutes: the wanted local sunrise, or the sunset's at -300
        SunRow rise, set;
    } const kCases[] = {
        {0.0f, 3, 6 * 60 + 45, 0, {"6:45", "AM"}, {nullptr, "PM"}},
        {0.0f, 4, 6 * 60 + 45, 0, {"06:45", ""}, {nullptr, ""}},
        {-107.0f, 3, -1, 20 * 60 + 15, {nullptr, "PM"}, {"8:15", "PM"}},
    };
    const U32 noon = 1773964800 + 12 * 3600;  // 2026-03-20 12:00 UTC
    for (const Case& c : kCases) {
        setFloat("ILTD", 0.0f, D_POSITION_LAT);
        setFloat("ILND", c.lon, D_POSITION_LON);
        setU32("IDTM", noon, D_DATETIME);
        setU32("SITF", c.format);
        int rise = 0, set = 0;
        sunMinutes(0.0f, c.lon, 2026, 3, 20, &rise, &set);
        S32 zone;
        if (c.localRise >= 0) {
            // The offset is fitted to the almanac, so the expected text holds whatever exact
            // minute it gives. A sunrise at 364, which is 6:04 UTC, gives 405 - 364 = 41.
            zone = c.localRise - rise;
        } else {
            ASSERT_NEAR(set, 75, 5);  // 01:15 UTC
            // The sunset belongs to the next UTC day, so its true minute is set + 1440. With set
            // at 75 the zone is 1215 - 75 - 1440 = -300. The check before this makes sure that the
            // sunset really has passed midnight.
            zone = c.zoneFromSet - set - 1440;
            ASSERT_NEAR(zone, -300, 5);
        }
        setS32("SLTZ", zone);
        // The other row's text from the clock the almanac gives.
        char other[8];
        // Adding a day before the remainder keeps the value from going negative: a rise at 792 in
        // zone -300 gives 1932, which becomes 492, or 8:12.
        const int otherLocal = ((c.localRise >= 0 ? set : rise) + zone + 1440) % 1440;
        const int h = otherLocal / 60, m = otherLocal % 60;
        // The 24-hour form pads the hour to two digits. The 12-hour form does not, and shows both
        // hour 0 and hour 12 as 12.
        if (c.format == 4)
            snprintf(other, sizeof other, "%02d:%02d", h, m);
        else
            snprintf(other, sizeof other, "%d:%02d", h % 12 == 0 ? 12 : h % 12, m);
        SunRow riseRow = c.rise, setRow = c.set;
        (c.localRise >= 0 ? setRow : riseRow).time = other;
        // The suffix of the computed row is replaced by one that follows from its hour, so the
        // value in the table does not matter there. In 24-hour format both suffixes stay empty.
        if (c.format == 3) (c.localRise >= 0 ? setRow : riseRow).suffix = h < 12 ? "AM" : "PM";

        Canvas drawn(220, 160, kBackground), expected(220, 160, kBackground);
        draw(IBRF_vRenderSunriseSunsetInfoBox, drawn);
        expectSunBox(expected.bitmap(), riseRow, setRow);
        expectSame(drawn, expected, std::string(riseRow.time) + " " + setRow.time);
    }
}

TEST_F(Boxes, AmPmSuffixFollowsTheHourFormatAndLanguage) {
    struct Case {
        U32 lang, format;
        int hour;
        const char* const* text;  // null: empty
    } const kCases[] = {
        {0, 3, 11, nullptr}, {0, 3, 12, nullptr},  {0, 4, 11, nullptr},
        {26, 3, 0, Info_Am}, {26, 3, 23, Info_Pm}, {26, 4, 9, nullptr},
    };
    for (const Case& c : kCases) {
        tessix_test::SetLanguage(c.lang);
        setU32("SITF", c.format);
        struct tm t;
        memset(&t, 0, sizeof t);
        t.tm_hour = c.hour;
        char suffix[20];
        // A nonzero fill shows any byte that the function leaves untouched. All 20 bytes are
        // compared with a zeroed buffer, so the suffix must be padded with zeros to the end, and
        // be all zeros when there is none.
        memset(suffix, 0x55, sizeof suffix);
        IBRF_vAddAmPm(suffix, &t);
        char want[20] = {};
        // A null text means empty only in 24-hour format. In 12-hour format it stands for the
        // plain letters, with 11 the last hour of AM and 12 the first of PM.
        if (c.text)
            memcpy(want, c.text[c.lang], U_WSTRING_u32w_strlen(c.text[c.lang], TRUE));
        else if (c.format == 3)
            memcpy(want, c.hour <= 11 ? "AM" : "PM", 2);
        EXPECT_EQ(memcmp(suffix, want, sizeof want), 0) << c.lang << " " << c.hour;
    }
}

// --- Moon phases ---

// The dates of the user's zone: the full moon of 2026-12-24 01:28 UTC falls on 12/23 five hours
// west, where 01:00 UTC is still the 13th.
TEST_F(Boxes, MoonPhaseDatesMonthFirstInFourQuadrants) {
    setFloat("ILTD", 48.85f, D_POSITION_LAT);
    setFloat("ILND", 2.35f, D_POSITION_LON);
    setU32("IDTM", 1797206400 + 3600, D_DATETIME);  // 2026-12-14 01:00 UTC
    // The expected dates stay month first all the same, so the box must not follow this setting.
    setU32("SDFM", 0);                              // day-first date format
    for (const auto& zone : {std::make_pair(0, "12/24"), std::make_pair(-300, "12/23")}) {
        setS32("SLTZ", zone.first);
        Canvas drawn(220, 160, kBackground), expected(220, 160, kBackground);
        draw(IBRF_vRenderMoonPhaseInfoBox, drawn);
        BITMAP* e = expected.bitmap();
        background(e);
        linePair(e, 46);
        // Columns 78 and 79 split the width of 158 into two halves of 79.
        for (S32 x = 78; x <= 79; x++) {
            POINT from = {kAt.x + x, kAt.y + 2}, to = {kAt.x + x, kAt.y + 90};
            G_LINE_vDraw(e, entry(236), &from, &to);
        }
        // python3-ephem: new moon 2027-01-07, first quarter 12-17, full moon 12-24, last quarter 12-30.
        const struct {
            // Each quadrant holds the next date of its phase, so seen from 14 December the new
            // moon is the one in January.
            const ICON* i;
            const char* date;
            S32 left, top, textY;
        } kQuadrants[] = {
            {&Zvl_Zorvu_9_Moon_Phase_Databox_New, "01/07", 0, 91, 51},
            {&Zvl_Zorvu_9_Moon_Phase_Databox_First, "12/17", 79, 91, 51},
            {&Zvl_Zorvu_9_Moon_Phase_Databox_Full, zone.second, 0, 43, 2},
            {&Zvl_Zorvu_9_Moon_Phase_Databox_Third, "12/30", 79, 43, 2},
        };
        for (const auto& q : kQuadrants) {
            // The icon is 22 square and hangs from the top of its quadrant: it starts 28 into the
            // half, and for a top of 91 its lower edge is at 69.
            icon(e, q.i, kAt.x + q.left + (79 - 22) / 2, kAt.y + q.top - 22);
            const S32 w = width(16, q.date);
            // Guards the centring below, which would move a wider text out of its half.
            ASSERT_LE(w, 78);
            put(e, {kAt.x + q.left + (79 - w) / 2, kAt.y + q.textY}, 16, q.date);
        }
        expectSame(drawn, expected, std::string("moon at ") + std::to_string(zone.first));
    }
}

TEST_F(Boxes, SunAndMoonBoxesNeedPositionAndTime) {
    // No position or time is written here, so the test also relies on none being left over from an
    // earlier one.
    for (INFO_BOX_RENDERING_FUNCTION f : {IBRF_vRenderSunriseSunsetInfoBox, IBRF_vRenderMoonPhaseInfoBox}) {
        Canvas drawn(220, 160, kBackground);
        draw(f, drawn);
        EXPECT_TRUE(drawn.Changed().empty());
    }
}

// --- Clocks and the position ---

TEST_F(Boxes, TimeBoxesWithoutAValidTime) {
    tessix_test::TestClock clock;
    setU32("IDTM", 1700000000, D_DATETIME, FALSE);
    expire();
    Canvas timeDate(220, 160, kBackground), timeOnly(220, 160, kBackground), expected(220, 160, kBackground);
    draw(IBRF_vRenderTimeDateInfoBox, timeDate);
    EXPECT_TRUE(timeDate.Changed().empty());
    draw(IBRF_vRenderTimeOnlyInfoBox, timeOnly);
    BITMAP* e = expected.bitmap();
    // background() is left out on purpose: without a valid time this box puts its dashes and title
    // straight on the canvas, while the box with the date draws nothing.
    put(e, {kAt.x + (158 - width(26, "---")) / 2, kAt.y + 4}, 26, "---");
    put(e, {kAt.x + 5, kAt.y + 97 - (S32)G_FONTS_u32GetCoreHeight(font(17))}, 17, Info_Title_Time[0]);
    expectSame(timeOnly, expected, "no bar");
}

TEST_F(Boxes, TimeBoxesWithATime) {
    setU32("IDTM", 1700000000, D_DATETIME);  // 2023-11-14 22:13:20 UTC
    setU32("SITF", 3);
    Canvas drawn(220, 160, kBackground), expected(220, 160, kBackground);
    draw(IBRF_vRenderTimeOnlyInfoBox, drawn);
    BITMAP* e = expected.bitmap();
    background(e);
    char clock[T_INFO_TIME_SIZE];
    T_INFO_vFormatTime(1700000000, FALSE, TRUE, clock, nullptr, nullptr);
    // Pins the hour and minute independently, as the expected drawing is built from the same
    // formatted text: 22:13 must read 10:13 in the 12-hour format.
    EXPECT_EQ(std::string(clock).substr(0, 5), "10:13");
    put(e, {kAt.x + (158 - width(26, clock)) / 2, kAt.y + 4}, 26, clock);
    put(e, {kAt.x + 5, kAt.y + 97 - (S32)G_FONTS_u32GetCoreHeight(font(17))}, 17, Info_Title_Time[0]);
    expectSame(drawn, expected, "time");
}

TEST_F(Boxes, PositionShowsLatitudeOverLongitudeAndHidesAnInvalidOne) {
    struct Case {
        bool latValid, lonValid;
        // The bar is drawn in every case. An invalid longitude hides only itself, but an invalid
        // latitude hides the longitude as well.
        bool lat, lon;  // drawn (the blink phase is off: no info task runs)
    } const kCases[] = {{true, true, true, true}, {true, false, true, false}, {false, true, false, false}};
    tessix_test::TestClock clock;
    for (const Case& c : kCases) {
        setFloat("ILTD", 45.5f, D_POSITION_LAT, c.latValid);
        setFloat("ILND", -73.25f, D_POSITION_LON, c.lonValid);
        // Only the key written as invalid lapses. Both keys are written again on each pass, so
        // nothing carries over from the case before.
        expire();
        Canvas drawn(220, 160, kBackground), expected(220, 160, kBackground);
        draw(IBRF_vRenderPositionInfoBox, drawn);
        BITMAP* e = expected.bitmap();
        background(e);
        char text[U_NAV_POSITION_TEXT_SIZE];
        if (c.lat) {
            U_NAV_vFormatPosition(D_POSITION_LAT, 45.5f, text, F_DD_MM_MMM, 0, IPS_SPACE);
            putCentred(e, kAt.y + 55, 16, text);
        }
        if (c.lon) {
            U_NAV_vFormatPosition(D_POSITION_LON, -73.25f, text, F_DD_MM_MMM, 0, IPS_SPACE);
            // Wider than the box: from its left edge.
            ASSERT_GT(width(16, text), 158);
            // The two lines lie on either side of 47, half the height of the box: the longitude's
            // top edge touches it and the latitude starts 8 above it.
            putCentred(e, kAt.y + 47 - (S32)G_STRING_u32GetHeight(font(16)), 16, text);
        }
        expectSame(drawn, expected, std::to_string(c.latValid) + std::to_string(c.lonValid));
    }
}

// --- Navigation boxes ---

void expectThreeRow(BITMAP* e, const char* caption, const char* name, FOURCHARID top, FOURCHARID bottom,
                    U8 i) {
    background(e);
    // The bars are 2 thick and part the box into three rows: values above 64 and below 30, and the
    // waypoint between them, with its icon centred on 47.
    const POINT bar1 = {kAt.x + 2, kAt.y + 62}, bar2 = {kAt.x + 2, kAt.y + 30};
    G_BOX_vDrawFilled(e, entry(236), &bar1, 154, 2);
    G_BOX_vDrawFilled(e, entry(236), &bar2, 154, 2);
    // The value rows come from T_INFO_nDrawInfoBox itself, so the comparison covers the key, place
    // and fonts chosen by the box, not how the value is formatted.
    T_INFO_nDrawInfoBox(e, 158, 30, kAt.x + 2, kAt.y + 64, top, font(26), font(14), IBS_NONE, JUSTIFY_LEFT,
                        0);
    icon(e, g_NAV_Icons_Large[i], kAt.x + 2,
         kAt.y + 47 - (S32)(G_ICON_u32GetHeight(g_NAV_Icons_Large[i]) / 2));
    // The caption's top edge meets the upper bar and its right edge is at 156, where the name
    // below it ends too.
    put(e, {kAt.x + 156 - width(9, caption), kAt.y + 64 - (S32)G_STRING_u32GetHeight(font(9))}, 9, caption);
    put(e, {kAt.x + 156 - width(14, name), kAt.y + 36}, 14, name);
    T_INFO_nDrawInfoBox(e, 158, 31, kAt.x + 2, kAt.y - 1, bottom, font(26), font(14), IBS_NONE, JUSTIFY_LEFT,
                        0);
}

TEST_F(Boxes, WaypointBoxesNameTheWaypointOrShowDashes) {
    WAYPOINT w;
    memset(&w, 0, sizeof w);
    w.u8Status = WPT_STATUS_WAYPOINT;
    w.u8Icon = 5;
    // Copies exactly the size of the field, so the literal must be at least that long. It is
    // longer than the 7 characters that the box shows, so the cut is tested.
    memcpy(w.sName, "TWELVECHARSX", sizeof w.sName);
    const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
    ASSERT_NE(slot, NAV_NO_INDEX);
    setFloat("ITTG", 0, D_TIME);
    setFloat("IDTG", 1200.0f, D_DISTANCE);
    // This is the program's own route and not a copy: the cases edit it in place.
    ROUTE* route = T_NAV_pGetCurrentRoute();
    ASSERT_NE(route, nullptr);
    struct Case {
        U32 inip;
        // The next-waypoint box goes by IDWP and the final box by the route, so the last two cases
        // set the two sources against each other.
        U32 idwp;
        U32 routeCount;
        bool last;
        const char* name;
        U8 icon;
    } const kCases[] = {
        {0, slot, 0, false, "---", 0},       // not navigating
        {1, slot, 0, false, "TWELVEC", 5},   // 7 characters of the name
        {1, 0xFFFF, 0, false, "---", 0},     // no destination
        {1, slot, 0, true, "---", 0},        // a route without waypoints
        {1, 0xFFFF, 1, true, "TWELVEC", 5},  // the route's last waypoint
    };
    for (const Case& c : kCases) {
        setU32("INIP", c.inip);
        setU32("IDWP", c.idwp);
        route->nCount = c.routeCount;
        // Written even when the count is 0, so that the fourth case proves that the count decides
        // and not a slot left in the array.
        route->anWaypoint[0] = slot;
        Canvas drawn(220, 160, kBackground), expected(220, 160, kBackground);
        draw(c.last ? IBRF_vRenderDistanceToGoOverTimeToGoFinalInfoBox
                    : IBRF_vRenderDistanceToGoOverTimeToGoInfoBox,
             drawn);
        expectThreeRow(expected.bitmap(), (c.last ? END : NEXT)[0], c.name, FCC(c.last ? "ITTF" : "ITTG"),
                       FCC(c.last ? "IDTF" : "IDTG"), c.icon);
        expectSame(drawn, expected, std::string(c.name) + (c.last ? " end" : " next"));
    }
    // Empties the shared route for later tests. A mismatch in expectSame does not skip this, as
    // its ASSERT returns only from the helper.
    route->nCount = 0;
}

TEST_F(Boxes, DualBoxesStayEmptyUntilNavigating) {
    setFloat("IXTE", 12.0f, D_DISTANCE);
    setFloat("IDTG", 1200.0f, D_DISTANCE);
    // Both distances are valid on both passes, so INIP alone decides whether anything, even the
    // bar, is drawn.
    for (U32 inip : {0u, 1u}) {
        setU32("INIP", inip);
        Canvas drawn(220, 160, kBackground), expected(220, 160, kBackground);
        draw(IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox, drawn);
        if (inip) {
            BITMAP* e = expected.bitmap();
            background(e);
            linePair(e, 48);
            T_INFO_nDrawInfoBox(e, 158, 44, kAt.x, kAt.y + 50, FCC("IXTE"), font(26), font(14), IBS_NONE,
                                JUSTIFY_LEFT, 0);
            T_INFO_nDrawInfoBox(e, 158, 49, kAt.x, kAt.y - 1, FCC("IDTG"), font(26), font(14), IBS_NONE,
                                JUSTIFY_LEFT, 0);
        }
        expectSame(drawn, expected, std::to_string(inip));
    }
}

TEST_F(Boxes, WaypointOverTimeToGoStepsRightOnlyWhenAsked) {
    for (VIB_DIRECTION d : {VIBD_DOWN, VIBD_RIGHT}) {
        Canvas c(220, 160, kBackground);
        POINT at = kAt;
        // Called directly because draw() demands that x stays the same. Towards the right the box
        // moves the point by its width of 158, from 20 to 178, ready for a neighbour. INIP is not
        // set here, and the box must still draw something.
        IBRF_vRenderWayPointOverTimeToGoInfoBox(c.bitmap(), &at, d, 0);
        EXPECT_EQ(at.x, kAt.x + (d == VIBD_RIGHT ? 158 : 0));
        EXPECT_FALSE(c.Changed().empty());
    }
}

}  // namespace

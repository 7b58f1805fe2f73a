// The chart object info window: its two forms drawn and scrolled, the line store's wrapping and
// look-ups, the graphs, the AIS vessel lines (against gpsdecode on the same sentences), the sites
// of port databases written by fixtures/vkit_ports.h, and photos on the cards. Everything runs on
// the chart-info task, which the window's content comes from.

#include <gtest/gtest.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/u_wstring.h"
#include "chartsource/u_chart_cache.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_calls.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/canvas.h"
#include "graphics/g_color.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "graphics/g_icon.h"
#include "menu/t_info.h"
#include "nav/t_nav_chartmenus.h"
#include "nav/t_nav_icons.h"
#include "navscreens/t_nav_info_priv.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea_ais.h"
#include "sensors/u_ais.h"
#include "sensors/u_ais_mid.h"
#include "terrain/iit_toolkit.h"
#include "texts/u_text_navinfo.h"

namespace {

TESSIX_LEND_UNIT_TASK(CHARTINFOTASK);

using tessix_test::Canvas;
using Strings = std::vector<std::string>;

void onTask(const std::function<void()>& fn) {
    tessix_test::vRunAsTask(CHARTINFOTASK, fn);
}

void setU32(const char (&k)[5], U32 v) {
    H_DATABASE_bUpdateEverythingU32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}
void setS32(const char (&k)[5], S32 v) {
    H_DATABASE_bUpdateEverythingS32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}
void setFloat(const char (&k)[5], float v) {
    H_DATABASE_bUpdateEverythingFloat(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}
void setBool(const char (&k)[5], bool v) {
    H_DATABASE_bUpdateEverythingBoolean(FCC(k), v ? TRUE : FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

// The clicks a key left: "good", "bad" or "".
std::string click() {
    if (L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) >= 0) return "good";
    if (L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) >= 0) return "bad";
    return "";
}

MSG_KEY_CHANGE key(U32 bit, CURSOR_POSITION c = CURSOR_UP, U32 count = 1) {
    MSG_KEY_CHANGE m;
    memset(&m, 0, sizeof m);
    m.key = bit;
    m.state = KEY_DOWN;
    m.count = count;
    m.cursor = c;
    return m;
}

std::string text(const char* s) {
    return s ? std::string(s) : std::string("(none)");
}

// The list as "label|value" lines.
Strings listed() {
    Strings out;
    for (U32 i = 0; i < s_Info.nCount; i++) out.push_back(text(s_Info.sLineLeft[i]) + "|" + text(s_Info.sLine[i]));
    return out;
}

// The value of the line whose label starts with the text; a value too wide beside its label follows
// it in segments labelled with two spaces.
std::string valueOf(const std::string& label) {
    for (U32 i = 0; i < s_Info.nCount; i++) {
        if (!s_Info.sLineLeft[i] || std::string(s_Info.sLineLeft[i]).rfind(label, 0) != 0) continue;
        if (s_Info.sLine[i]) return s_Info.sLine[i];
        std::string joined;
        for (U32 k = i + 1; k < s_Info.nCount && s_Info.sLineLeft[k] && std::string(s_Info.sLineLeft[k]) == "  "; k++)
            joined += text(s_Info.sLine[k]);
        return joined.empty() ? "(none)" : joined;
    }
    return "(missing)";
}

// Every pixel of the text, drawn white at the anchor, is white in the picture.
bool drawnAt(Canvas& c, S32 x, S32 y, const char* s, COLOR colour = 0xFFFF, const FONT_DEF* font = nullptr) {
    Canvas ref(800, 480, 0x0841);
    POINT at = {x, y};
    G_STRING_vPut(ref.bitmap(), colour, &at, font ? font : T_NAV_INFO_pTextFont(), s);
    int n = 0;
    for (const auto& p : ref.Changed()) {
        if (ref.At(p.first, p.second) != colour) continue;
        n++;
        if (p.first >= c.bitmap()->pixels_wide || p.second >= c.bitmap()->pixels_high ||
            c.At(p.first, p.second) != colour)
            return false;
    }
    return n > 0;
}

class NavInfo : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        U_CONVERT_vInitialiseConversionUtility();
        U_CHART_CACHE_vInit();
        U_CHART_GENERIC_vSetChartSourceZadavezor();
        setU32("SUDP", U_METRES);
        setU32("SUSP", U_KNOTS);
        setU32("SUHD", U_DEG_TRUE);
        setU32("SITF", 4);
        setU32("SIDF", 1);
        setS32("SLTZ", 0);
        setBool("SDST", false);
    }
    void TearDown() override {
        onTask([] { T_NAV_INFO_vReset(P_NORMAL); });
        U_CHART_GENERIC_vUseEngineCalls(nullptr);
        U_CHART_GENERIC_vSetChartSourceZadavezor();
        U_CHART_CACHE_vCloseAllChartFiles();
        memset(&s_aAisDB, 0, sizeof s_aAisDB);
    }
    // Opens the list window and fills it with short lines.
    void listOf(U32 n) {
        onTask([n] {
            T_NAV_INFO_vSetup(FALSE, TRUE);
            for (U32 i = 0; i < n; i++) {
                char line[16];
                snprintf(line, sizeof line, "Line %u", i + 1);
                ASSERT_TRUE(T_NAV_INFO_bAddLine(line, FALSE, 0));
            }
            s_Info.bRetrievingData = FALSE;  // as the fill leaves it
        });
    }
    std::string press(const MSG_KEY_CHANGE& m, BOOLEAN* consumed = nullptr) {
        std::string c;
        onTask([&] {
            click();
            const BOOLEAN took = T_NAV_INFO_bHandleKeys(&m);
            if (consumed) *consumed = took;
            c = click();
        });
        return c;
    }
    void render(Canvas& c) {
        onTask([&] { T_NAV_INFO_vRender(c.bitmap(), nullptr); });
    }
};

// Six lines show without scrolling; a seventh shifts the lines up by 30 pixels under a scroll tab
// with its down mark, and cursor south scrolls once.
TEST_F(NavInfo, SixLinesFitSevenScroll) {
    struct Case {
        U32 lines;
        S32 top;      // the dialog's lower edge
        bool tab;
        Strings keys;  // south, south, north
    };
    const Case cases[] = {{6, (480 - 217) / 2, false, {"bad", "bad", "bad"}},
                          {7, (480 - 247) / 2, true, {"good", "bad", "good"}}};
    for (const Case& k : cases) {
        listOf(k.lines);
        Canvas c(800, 480, 0x0841);
        render(c);
        const S32 X = (800 - 420) / 2, Y = k.top;
        const S32 first = Y + 12 + 27 * 5 + (k.tab ? 30 : 0);
        EXPECT_TRUE(drawnAt(c, X + 18, first, "Line 1")) << k.lines;
        EXPECT_TRUE(drawnAt(c, X + 18, first - 27 * 5, "Line 6")) << k.lines;
        EXPECT_EQ(c.At(X + 18 + 10, Y + 30) == COLOR_colEntry(236), k.tab) << k.lines;
        EXPECT_EQ(press(key(KEYBIT_CURSOR, CURSOR_SOUTH)), k.keys[0]);
        EXPECT_EQ(s_Info.nTop, k.tab ? 1u : 0u);
        if (k.tab) {
            c.Clear();
            render(c);
            EXPECT_TRUE(drawnAt(c, X + 18, first, "Line 2"));
            EXPECT_TRUE(drawnAt(c, X + 18, first - 27 * 5, "Line 7"));
        }
        EXPECT_EQ(press(key(KEYBIT_CURSOR, CURSOR_SOUTH)), k.keys[1]);
        EXPECT_EQ(press(key(KEYBIT_CURSOR, CURSOR_NORTH)), k.keys[2]);
        // Held down: repeats scroll without a click.
        if (k.tab) {
            EXPECT_EQ(press(key(KEYBIT_CURSOR, CURSOR_SOUTH, 3)), "");
            EXPECT_EQ(s_Info.nTop, 1u);
        }
    }
}

// Exit and info close the window and are consumed; other keys, and any key with no window open,
// go on to the navigation task.
TEST_F(NavInfo, KeysTheWindowTakes) {
    struct Case {
        U32 key;
        CURSOR_POSITION cursor;
        bool open;
        BOOLEAN consumed;
        const char* click;
        bool openAfter;
    };
    const Case cases[] = {
        {KEYBIT_INFO, CURSOR_UP, true, TRUE, "good", false},   {KEYBIT_EXIT, CURSOR_UP, true, TRUE, "good", false},
        {KEYBIT_MENU, CURSOR_UP, true, FALSE, "", true},       {KEYBIT_INFO, CURSOR_UP, false, FALSE, "", false},
        {KEYBIT_CURSOR, CURSOR_EAST, true, TRUE, "bad", true},  // no graph to page
        {KEYBIT_CURSOR, CURSOR_NORTH_EAST, true, TRUE, "bad", true},
    };
    for (const Case& k : cases) {
        if (k.open) listOf(2);
        BOOLEAN consumed = FALSE;
        EXPECT_EQ(press(key(k.key, k.cursor), &consumed), k.click) << k.key;
        EXPECT_EQ(consumed, k.consumed) << k.key;
        EXPECT_EQ(s_Info.bActive != FALSE, k.openAfter) << k.key;
        onTask([] { T_NAV_INFO_vReset(P_NORMAL); });
    }
}

// An engine chart opens the object window unless an AIS target is within 10 NM of the cursor.
TEST_F(NavInfo, AisTargetNearTheCursorOpensTheList) {
    U_CHART_GENERIC_vSetChartSourceMode(CSM_VOSSARTBASEMAP);
    onTask([] { T_NAV_vSetupAISMenuItems(); });
    setBool("SAIS", true);
    setFloat("ICTD", 45.0f);
    setFloat("ICND", 0.0f);
    struct Case {
        double nm;
        bool list;
    };
    for (const Case& k : {Case{5.0, true}, Case{12.0, false}}) {
        memset(&s_aAisDB, 0, sizeof s_aAisDB);
        ais_InitStruct(&s_aAisDB);
        aisTargetINFO& t = s_aAisDB.TargetStruct[0].aisInfo;
        t.validTarget = TRUE;
        t.MMSI = 211000001;
        t.Latitude = 45.0 + k.nm / 60.0;
        t.Longitude = 0.0;
        t.validityFlag[AIS_VALID_LATITUDE] = t.validityFlag[AIS_VALID_LONGITUDE] = TRUE;
        t.validityFlag[7] = TRUE;
        s_aAisDB.NumOfTargets = 1;
        onTask([] { T_NAV_INFO_vSetup(FALSE, TRUE); });
        EXPECT_EQ(s_Info.bActive != FALSE, k.list) << k.nm;
        EXPECT_EQ(s_VossartInfo.bActive != FALSE, !k.list) << k.nm;
        onTask([] { T_NAV_INFO_vReset(P_NORMAL); });
    }
}

// Four positions and ten one-line texts make 18 display lines; eight show, cursor south stops at
// line 10, and a position cut by the visible range shows its one line.
TEST_F(NavInfo, ObjectWindowLinesAndScrolling) {
    U_CHART_GENERIC_vSetChartSourceMode(CSM_VOSSARTBASEMAP);
    onTask([] {
        T_NAV_INFO_vSetup(FALSE, TRUE);
        const POSITION p = {45.5, -1.25};
        for (int i = 0; i < 4; i++) {
            T_NAV_INFO_vInsertVossartPosition(&boat_icon_0_medium, &p);
            for (int t = 0; t < (i < 2 ? 3 : 2); t++) {
                char s[32];
                snprintf(s, sizeof s, "Text %d.%d", i, t);
                T_NAV_INFO_vInsertVossartData(s, (U32)strlen(s));
            }
        }
        T_NAV_INFO_vInsertVossartData("", 0);  // no empty item
        s_VossartInfo.bRetrievingData = FALSE;
    });
    ASSERT_TRUE(s_VossartInfo.bActive);
    EXPECT_EQ(s_VossartInfo.nCount, 14u);
    Canvas c(800, 480, 0x0841);
    render(c);
    EXPECT_EQ(s_VossartInfo.nLines, 18u);
    for (int i = 0; i < 10; i++) EXPECT_EQ(press(key(KEYBIT_CURSOR, CURSOR_SOUTH)), "good") << i;
    EXPECT_EQ(press(key(KEYBIT_CURSOR, CURSOR_SOUTH)), "bad");
    EXPECT_EQ(s_VossartInfo.nTop, 10u);
    // Lines: P P T T T | P P T T T | P P T T | P P T T; from line 6 the first shows the second
    // position's longitude alone.
    for (int i = 0; i < 4; i++) EXPECT_EQ(press(key(KEYBIT_CURSOR, CURSOR_NORTH)), "good");
    EXPECT_EQ(s_VossartInfo.nTop, 6u);
    c.Clear();
    render(c);
    const S32 X = (800 - 420) / 2, Y = (480 - 341) / 2;
    const S32 first = Y + 12 + 32 * 7 + 30;
    char lon[96] = {}, line[128] = {};
    U_NAV_vFormatPosition(D_POSITION_LON, -1.25, lon, F_DD_MM_MMM, 0, IPS_SPACE);
    snprintf(line, sizeof line, "Longitude: %s", lon);
    const S32 right = X + 420 - 18 - (S32)G_STRING_u32GetWidth(T_NAV_INFO_pTextFont(), line);
    EXPECT_TRUE(drawnAt(c, right, first + 1, line, COLOR_colEntry(35)));
    EXPECT_TRUE(drawnAt(c, X + 18, first - 32, "Text 1.0", COLOR_colEntry(35)));
    // Beside the lone line, the lower half of the icon only: what the icons add to the picture near
    // that line lies in the half's rows.
    Canvas plain(800, 480, 0x0841);
    for (const ICON*& i : s_VossartInfo.pIcon) i = nullptr;
    render(plain);
    const S32 h = (S32)G_ICON_u32GetHeight(&boat_icon_0_medium), w = (S32)G_ICON_u32GetWidth(&boat_icon_0_medium);
    const S32 half = first - 32 + (32 - h / 2) / 2;
    int changed = 0;
    for (S32 y = first - 32; y < first + 20; y++)
        for (S32 x = X + 18; x < X + 18 + w; x++)
            if (c.At(x, y) != plain.At(x, y)) {
                changed++;
                EXPECT_GE(y, half) << x;
                EXPECT_LE(y, half + h / 2) << x;
            }
    EXPECT_GT(changed, 0);
}

// A frame of an unchanged window copies the picture kept from the last drawing, over any
// background: it equals a fresh drawing, also after the graph image is redrawn or a colour of the
// window changes; a text changed under the window's mutex is drawn afresh.
TEST_F(NavInfo, KeptPictureEqualsAFreshDrawing) {
    const auto same = [](Canvas& a, Canvas& b) { return std::equal(a.Raw(), a.Raw() + 800 * 480, b.Raw()); };
    std::vector<float> heights(240);
    for (bool objects : {false, true}) {
        SCOPED_TRACE(objects ? "object window" : "list window");
        if (objects) {
            U_CHART_GENERIC_vSetChartSourceMode(CSM_VOSSARTBASEMAP);
            onTask([] {
                T_NAV_INFO_vSetup(FALSE, TRUE);
                const POSITION p = {45.5, -1.25};
                for (int i = 0; i < 3; i++) {
                    T_NAV_INFO_vInsertVossartPosition(&boat_icon_0_medium, &p);
                    const std::string t = i ? "Text " + std::to_string(i)
                                            : "A text long enough to be wrapped over two display lines of the window";
                    T_NAV_INFO_vInsertVossartData(t.c_str(), (U32)t.size());
                }
            });
        } else {
            listOf(8);
        }
        L_MUTEX_LockWait(RES_NAV_INFO);
        BITMAP* graph = T_NAV_INFO_pCreateGraphBitmap();
        for (size_t i = 0; i < heights.size(); i++) heights[i] = 1.0f + sinf((float)i / 20);
        T_NAV_INFO_vPlotTides(graph, 1700000000, 0, heights.data(), 240, 1.6);
        (objects ? s_VossartInfo.pGraphBitmap : s_Info.pGraphBitmap) = graph;
        (objects ? s_VossartInfo.bGraphPresent : s_Info.bGraphPresent) = TRUE;
        (objects ? s_VossartInfo.bRetrievingData : s_Info.bRetrievingData) = FALSE;
        T_NAV_INFO_vUnlock();
        enum Change { kNone, kGraph, kColour };
        for (Change change : {kNone, kGraph, kColour}) {
            SCOPED_TRACE(change);
            Canvas first(800, 480, 0x0841), kept(800, 480, 0xF800), fresh(800, 480, 0xF800);
            render(first);
            const COLOR fill = COLOR_colEntry(237), red = 0xF800;
            if (change == kGraph) {
                for (float& h : heights) h = 2.0f - h;
                onTask([&] { T_NAV_INFO_vPlotTides(graph, 1700000000, 0, heights.data(), 240, 1.6); });
            }
            if (change == kColour) COLOR_vSetColorTableSection(237, 1, &red);
            render(kept);
            L_MUTEX_LockWait(RES_NAV_INFO);
            T_NAV_INFO_vUnlock();
            render(fresh);
            EXPECT_TRUE(same(kept, fresh));
            if (change == kColour) COLOR_vSetColorTableSection(237, 1, &fill);
        }
        // A text changed in place without the mutex is not seen: the frame is the kept picture.
        Canvas before(800, 480, 0x0841), after(800, 480, 0x0841);
        render(before);
        char* t = objects ? s_VossartInfo.sData[1] : s_Info.sLine[0];
        const char old = t[0];
        t[0] = 'X';
        render(after);
        EXPECT_TRUE(same(before, after));
        L_MUTEX_LockWait(RES_NAV_INFO);
        T_NAV_INFO_vUnlock();
        render(after);
        EXPECT_FALSE(same(before, after));
        t[0] = old;
        onTask([] { T_NAV_INFO_vReset(P_NORMAL); });
    }
    // The drawing with the graph left the width of a line with a graph; the next tests wrap without.
    s_u32MaxLineWidth = 384;
}

// A label and a value too wide together: the label on a line of its own, then the value in
// segments, each narrower than what is left at its indent, one level deeper after the first.
TEST_F(NavInfo, WrapsAtEachIndent) {
    const std::string value =
        "The quick brown fox jumps over the lazy dog near the harbour entrance while the tide turns "
        "and the lights come on along the breakwater";
    struct Case {
        const char* label;
        U32 indent;
    };
    for (const Case& k : {Case{"A long enough label text: ", 0}, Case{nullptr, 2}}) {
        onTask([&] {
            T_NAV_INFO_vSetup(FALSE, TRUE);
            std::string v = value;
            std::string l = k.label ? k.label : "";
            ASSERT_TRUE(T_NAV_INFO_bAddChartInfoLine(k.label ? &l[0] : nullptr, &v[0], FALSE, k.indent));
        });
        U32 i = 0;
        if (k.label) {
            EXPECT_EQ(text(s_Info.sLineLeft[0]), k.label);
            EXPECT_EQ(s_Info.sLine[0], nullptr);
            i = 1;
        }
        std::string joined;
        ASSERT_GT(s_Info.nCount, i + 1);
        for (U32 n = i; n < s_Info.nCount; n++) {
            const U32 indent = n == i ? k.indent : k.indent + 1;
            EXPECT_EQ(s_Info.nIndent[n], indent);
            EXPECT_EQ(text(s_Info.sLineLeft[n]), k.label ? "  " : "(none)");
            const U32 w = G_STRING_u32GetWidth(T_NAV_INFO_pTextFont(), s_Info.sLine[n]);
            EXPECT_LT(w, 384 - 20 * indent + 8) << s_Info.sLine[n];  // a trailing space may pass the limit
            joined += s_Info.sLine[n];
        }
        EXPECT_EQ(joined, value);
        // The wrapped text is listed when it starts at the top level; a part of it, or a text that
        // goes on, is not.
        onTask([&] {
            EXPECT_EQ(T_NAV_INFO_bLineExists(value.c_str()), k.indent == 0 ? TRUE : FALSE);
            EXPECT_FALSE(T_NAV_INFO_bLineExists(value.substr(0, 30).c_str()));
            EXPECT_FALSE(T_NAV_INFO_bLineExists((value + " again").c_str()));
        });
        onTask([] { T_NAV_INFO_vReset(P_NORMAL); });
    }
}

// The store ends at 286 lines; a wrapped line that would pass it is cut. Long texts are cut to 86
// bytes; replacing finds the line by its value.
TEST_F(NavInfo, StoreLimits) {
    onTask([] {
        T_NAV_INFO_vSetup(FALSE, TRUE);
        for (int i = 0; i < 284; i++) {
            char s[8] = "x";
            ASSERT_TRUE(T_NAV_INFO_bAddLine(s, FALSE, 0));
        }
        std::string words;
        for (int i = 0; i < 60; i++) words += "segment ";
        EXPECT_TRUE(T_NAV_INFO_bAddLine(&words[0], FALSE, 0));
        EXPECT_EQ(s_Info.nCount, 286u);
        char more[] = "more";
        EXPECT_FALSE(T_NAV_INFO_bAddLine(more, FALSE, 0));
        char* handed = static_cast<char*>(H_MEMORY_pvMalloc(8));
        strcpy(handed, "gone");
        EXPECT_FALSE(T_NAV_INFO_bAddLine(handed, TRUE, 0));  // released all the same (ASan would tell)
        char old[] = "x", fresh[] = "replaced";
        EXPECT_TRUE(T_NAV_INFO_bReplaceLine(old, fresh, FALSE));
        EXPECT_EQ(text(s_Info.sLine[0]), "replaced");
        std::string longer(120, 'i');
        EXPECT_TRUE(T_NAV_INFO_bReplaceLine("replaced", &longer[0], FALSE));
        EXPECT_EQ(strlen(s_Info.sLine[0]), 86u);
    });
}

// The graphs' axes, labels, curves and present-time mark.
class NavInfoGraph : public NavInfo {
protected:
    Canvas c{460, 180, 0};
    COLOR at(S32 x, S32 y) { return c.At(x, y); }
};

// Heights of -0.4 to 1.6 m in feet run from -2 to 6 with the zero line at y 56; heights all above
// zero keep the lowest label at 0 and a middle line at y 86; a day of zero heights draws.
TEST_F(NavInfoGraph, TideAxes) {
    setU32("SUDP", U_FEET);
    struct Case {
        float low, high;
        S32 line;  // the zero or middle line
    };
    for (const Case& k : {Case{-0.4f, 1.6f, 56}, Case{0.2f, 1.6f, 86}, Case{0, 0, 86}}) {
        std::vector<float> h(97);
        for (size_t i = 0; i < h.size(); i++) h[i] = i < 48 ? k.low : k.high;
        c.Clear();
        T_NAV_INFO_vPlotTides(c.bitmap(), 1700000000, 0, h.data(), (U32)h.size(), 4.0);
        EXPECT_EQ(at(400, k.line), COLOR_colEntry(131)) << k.low;
        EXPECT_EQ(at(400, 146), COLOR_colEntry(131)) << k.low;
    }
    // 1.6 m is 5.25 ft, below the highest label 6: y = 26 + lrint(7.25 * 120 / 8) = 135.
    std::vector<float> h(97, 1.6f);
    h[0] = -0.4f;
    c.Clear();
    T_NAV_INFO_vPlotTides(c.bitmap(), 1700000000, 0, h.data(), (U32)h.size(), 4.0);
    EXPECT_EQ(at(300, 26 + (S32)lrint((1.6 / 0.3048 + 2) * 120 / 8)), COLOR_colEntry(128));
}

// Time labels by the hour format; the present-time mark at the time of day.
TEST_F(NavInfoGraph, TimeAxisAndMark) {
    std::vector<float> h(97, 1.0f);
    for (U32 format : {3u, 4u}) {
        setU32("SITF", format);
        c.Clear();
        const S32 noon = 1700006400 - 1700006400 % 86400 + 43200;
        T_NAV_INFO_vPlotTides(c.bitmap(), noon, 0, h.data(), (U32)h.size(), 4.0);
        EXPECT_TRUE(drawnAt(c, 68, 2, format == 3 ? "12AM" : "0:00", COLOR_colEntry(128), T_NAV_INFO_pSmallFont()))
            << format;
        EXPECT_EQ(at(2 * (43200 / 450 + 34), 100), COLOR_colEntry(241));
    }
}

// Slack water keeps the direction curve; magnetic directions are drawn turned by the variation.
TEST_F(NavInfoGraph, CurrentDirections) {
    struct Case {
        float speed;  // of the second sample, direction 0
        S32 y;        // the direction curve at the second sample
    };
    for (const Case& k : {Case{0.1f, 31}, Case{0.3f, 1}}) {
        std::vector<float> s(97, 1.0f), d(97, 180.0f);
        s[1] = k.speed;
        d[1] = 0;
        c.Clear();
        T_NAV_INFO_vPlotCurrents(c.bitmap(), 1700000000, 0, s.data(), d.data(), 97, 4.0, FALSE);
        EXPECT_EQ(at(72, k.y), COLOR_colEntry(128)) << k.speed;
    }
    setU32("SUHD", U_DEG_MAGNETIC);
    setFloat("IMGV", 15.0f);
    std::vector<float> s(97, 1.0f), d(97, 10.0f);
    c.Clear();
    T_NAV_INFO_vPlotCurrents(c.bitmap(), 1700000000, 0, s.data(), d.data(), 97, 4.0, FALSE);
    EXPECT_EQ(at(200, 60), COLOR_colEntry(128));
}

// The engine's day: 240 samples draw, 239 do not; paging moves the day and keeps the time of day.
std::vector<S32> g_starts;
int g_samples = 240;
BOOLEAN fakeTides(int start, int, VOSSARTTIDE* t, int* n) {
    g_starts.push_back(start);
    for (int i = 0; i < g_samples; i++) t[i].fTideHight = (float)(i % 50) / 10.0f;
    *n = g_samples;
    return TRUE;
}
BOOLEAN fakeStation(BOOLEAN* tide) {
    *tide = TRUE;
    return TRUE;
}

TEST_F(NavInfoGraph, EngineGraphPages) {
    U_CHART_GENERIC_ENGINE_CALLS calls = U_CHART_GENERIC_rRealEngine();
    calls.bGetVossartTideInfo = fakeTides;
    calls.bFindTideStation = fakeStation;
    U_CHART_GENERIC_vUseEngineCalls(&calls);
    U_CHART_GENERIC_vSetChartSourceMode(CSM_VOSSARTBASEMAP);
    const U32 now = 1700000000;
    setU32("IDTM", now);
    for (int samples : {239, 240}) {
        g_samples = samples;
        g_starts.clear();
        onTask([] {
            T_NAV_INFO_vSetup(FALSE, TRUE);
            const POINT pt = {0, 0};
            const POSITION pos = {45, 1};
            T_NAV_INFO_vFill(&pt, &pos);
        });
        EXPECT_EQ(s_VossartInfo.bGraphPresent != FALSE, samples == 240);
        ASSERT_EQ(g_starts.size(), 1u);
        EXPECT_EQ(g_starts[0], (S32)(now - now % 86400));
        if (samples == 240) {
            EXPECT_EQ(press(key(KEYBIT_CURSOR, CURSOR_EAST)), "good");
            EXPECT_EQ(press(key(KEYBIT_CURSOR, CURSOR_EAST)), "good");
            EXPECT_EQ(g_starts.back(), (S32)(now - now % 86400 + 2 * 86400));
            EXPECT_EQ(s_VossartInfo.nGraphDate, (S32)(now + 2 * 86400));
            EXPECT_TRUE(s_VossartInfo.bGraphPresent);
            EXPECT_EQ(press(key(KEYBIT_CURSOR, CURSOR_WEST)), "good");
            EXPECT_EQ(g_starts.back(), (S32)(now - now % 86400 + 86400));
        }
        onTask([] { T_NAV_INFO_vReset(P_NORMAL); });
    }
}

// A vessel's lines: invalid fields show "---", the dimensions one line, unknown statuses "---",
// and the time stamp's second in the receive minute by the protocol's rules.
TEST_F(NavInfo, VesselLines) {
    struct Case {
        U32 second;
        const char* stamp;
    };
    const Case cases[] = {{10, "12:34:10"}, {59, "12:33:59"}, {60, "12:34:20"}, {63, "12:34:20"}, {30, "12:33:30"}};
    for (const Case& k : cases) {
        ais_DeviceInfo d;
        memset(&d, 0, sizeof d);
        d.aisInfo.MMSI = 244123456;
        d.aisInfo.NavStatus = UNDER_WAY_SAILING;
        d.aisInfo.validityFlag[AIS_VALID_NAV_STATUS] = TRUE;
        d.aisInfo.TimeStamp_UTCsec = (UCHAR)k.second;
        d.ReceiveLastTime = 1700000000 - 1700000000 % 86400 + 12 * 3600 + 34 * 60 + 20;
        onTask([&] {
            T_NAV_INFO_vSetup(FALSE, TRUE);
            T_NAV_INFO_vFillVessel(&d);
        });
        EXPECT_EQ(s_Info.psTitle, Target_Info);
        EXPECT_EQ(valueOf("Name"), "---");
        EXPECT_EQ(valueOf("Navigation Status"), "---");
        EXPECT_EQ(valueOf("Registration"), "Netherlands");
        EXPECT_EQ(valueOf("Time stamp"), k.stamp) << k.second;
        const Strings l = listed();
        EXPECT_NE(std::find(l.begin(), l.end(), "Ship Dimension / vessel length: ---|(none)"), l.end());
        EXPECT_EQ(valueOf(" Bow"), "(missing)");
        onTask([] { T_NAV_INFO_vReset(P_NORMAL); });
    }
    // Dimensions and a window nearly full.
    ais_DeviceInfo d;
    memset(&d, 0, sizeof d);
    d.aisInfo.ShipDimension = {20, 5, 3, 3};
    d.aisInfo.validityFlag[AIS_VALID_DIMENSION] = TRUE;
    onTask([&] {
        T_NAV_INFO_vSetup(FALSE, TRUE);
        T_NAV_INFO_vFillVessel(&d);
    });
    EXPECT_EQ(valueOf(" Bow"), "20");
    EXPECT_EQ(valueOf(" Starboard"), "3");
    onTask([&] {
        T_NAV_INFO_vReset(P_NORMAL);
        T_NAV_INFO_vSetup(FALSE, TRUE);
        for (int i = 0; i < 280; i++) {
            char s[4] = "x";
            T_NAV_INFO_bAddLine(s, FALSE, 0);
        }
        T_NAV_INFO_vFillVessel(&d);
    });
    EXPECT_EQ(s_Info.nCount, 286u);
    EXPECT_EQ(text(s_Info.sLineLeft[285]), " Stern");
}

std::vector<std::string> linesOf(const std::string& t) {
    std::vector<std::string> out;
    std::istringstream in(t);
    std::string l;
    while (std::getline(in, l))
        if (!l.empty()) out.push_back(l);
    return out;
}

// A flat JSON object's values as text.
std::map<std::string, std::string> flatJson(const std::string& s) {
    std::map<std::string, std::string> m;
    size_t i = 0;
    while ((i = s.find('"', i)) != std::string::npos) {
        const size_t k = s.find('"', i + 1);
        const std::string name = s.substr(i + 1, k - i - 1);
        size_t v = k + 2;
        std::string value;
        if (s[v] == '"') {
            size_t e = v + 1;
            while (s[e] != '"') {
                if (s[e] == '\\') e++;
                value += s[e++];
            }
            i = e + 1;
        } else {
            const size_t e = s.find_first_of(",}", v);
            value = s.substr(v, e - v);
            i = e;
        }
        m[name] = value;
    }
    return m;
}

// The window's vessel lines for every target of recorded sentences agree with gpsdecode's reading
// of the same sentences: name, MMSI, speed, course, dimensions and ship type.
TEST_F(NavInfo, VesselLinesAgreeWithGpsdecode) {
    if (!tessix_test::haveProgram("/usr/bin/gpsdecode")) GTEST_SKIP() << "gpsdecode not installed";
    const std::string sentences =
        tessix_test::readFile(std::string(TESSIX_SOURCE_DIR) + "/tests/fixtures/ais/ais_sentences.nmea");
    std::string out;
    // Unscaled: speeds and courses in tenths, 1023 and 3600 for none.
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/gpsdecode", "-u", "-j"}, sentences, &out), 0);
    std::map<std::string, std::map<std::string, std::string>> last;  // by MMSI, fields of any message
    for (const std::string& l : linesOf(out)) {
        auto g = flatJson(l);
        for (const auto& f : g) last[g["mmsi"]][f.first] = f.second;
    }
    ais_InitStruct(&s_aAisDB);
    for (const std::string& s : linesOf(sentences)) {
        std::string line = s;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        U32 n = 0, count = 0, time = 1700000000;
        ais_DecodeVDM(&s_aAisDB, &n, &count, line.c_str(), &time);
    }
    int compared = 0;
    for (U32 i = 0; i < s_aAisDB.NumOfTargets; i++) {
        const ais_DeviceInfo* d = &s_aAisDB.TargetStruct[i];
        const auto& g = last[std::to_string(d->aisInfo.MMSI)];
        onTask([&] {
            T_NAV_INFO_vSetup(FALSE, TRUE);
            T_NAV_INFO_vFillVessel(d);
        });
        EXPECT_EQ(valueOf("MMSI"), std::to_string(d->aisInfo.MMSI));
        if (g.count("shipname")) {
            EXPECT_EQ(valueOf("Name"), g.at("shipname").empty() ? "---" : g.at("shipname"));
            char type[AIS_SHIP_TYPE_TEXT_SIZE] = {};
            T_NMEA_vGetShipTypeStr((U32)atoi(g.at("shiptype").c_str()), 0, type);
            EXPECT_EQ(valueOf("Ship type"), type);
        }
        if (g.count("to_bow")) {
            EXPECT_EQ(valueOf(" Bow"), g.at("to_bow"));
            EXPECT_EQ(valueOf(" Stern"), g.at("to_stern"));
            EXPECT_EQ(valueOf(" Port"), g.at("to_port"));
            EXPECT_EQ(valueOf(" Starboard"), g.at("to_starboard"));
        }
        // Search and rescue aircraft (message 9) give knots, the others tenths.
        const double unit = g.count("type") && g.at("type") == "9" ? 1 : 10;
        if (g.count("speed")) {
            const int raw = atoi(g.at("speed").c_str());
            if (raw == 1023) {
                EXPECT_EQ(valueOf("Speed"), "---") << d->aisInfo.MMSI;
            } else {
                EXPECT_NEAR(atof(valueOf("Speed").c_str()) * unit, raw, 0.01) << d->aisInfo.MMSI;
                compared++;
            }
        }
        if (g.count("course")) {
            const int raw = atoi(g.at("course").c_str());
            if (raw == 3600) {
                EXPECT_EQ(valueOf("Course"), "---") << d->aisInfo.MMSI;
            } else {
                EXPECT_NEAR(atof(valueOf("Course").c_str()) * 10, raw, 0.01) << d->aisInfo.MMSI;
            }
        }
        onTask([] { T_NAV_INFO_vReset(P_NORMAL); });
    }
    EXPECT_GE(compared, 5);
}

// The flag states of some MMSIs (ITU-R M.585).
TEST(NavInfoRegistration, MaritimeIdentificationDigits) {
    struct Case {
        U32 mmsi;
        const char* country;
    };
    const Case cases[] = {{211000001, "Germany"}, {366999999, "United States"}, {503123456, "Australia"},
                          {775000000, "Venezuela"}, {217000000, "Unknown"},      {99123456, "Unknown"},
                          {970123456, "Unknown"}};
    for (const Case& k : cases) EXPECT_STREQ(GetRegInfoFromMMSI(k.mmsi), k.country) << k.mmsi;
}

// Pilot-book page names as a port guide writes them: backslashes become slashes under the folder;
// a name that would not fit the 127-byte path, or one with a ".." part, is not opened.
TEST(NavInfoPilotBook, PagePaths) {
    struct Case {
        std::string name;
        BOOLEAN opened;
        std::string path;
    };
    const Case cases[] = {{"\\Harbours\\North\\p12.htm", TRUE, "devediro/charts/pb/Harbours/North/p12.htm"},
                          {"plain.htm", TRUE, "devediro/charts/pbplain.htm"},
                          {std::string(108, 'a'), TRUE, "devediro/charts/pb" + std::string(108, 'a')},
                          {std::string(109, 'a'), FALSE, ""},
                          {std::string(126, 'a'), FALSE, ""},
                          {"\\..\\..\\secret.htm", FALSE, ""},
                          {"..", FALSE, ""},
                          {"a..b.htm", TRUE, "devediro/charts/pba..b.htm"}};
    for (const Case& k : cases) {
        std::string name = k.name;
        char path[127] = {};
        EXPECT_EQ(T_NAV_INFO_bPilotBookPath(&name[0], path, sizeof path), k.opened) << k.name;
        if (k.opened) {
            EXPECT_EQ(std::string(path), k.path);
        }
    }
}

// Photos on the cards: the first file of the number on the first card that has it; "12" does not
// take "123.jpg"; a folder that leaves the card is refused; a file that cannot be read is not shown.
class NavInfoPhoto : public NavInfo {
protected:
    void SetUp() override {
        NavInfo::SetUp();
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        m_load.resize(4 << 20);
        ASSERT_EQ(iitInitToolkit(m_load.data(), (U32)m_load.size(), 0, nullptr, nullptr, nullptr), 0);
    }
    void TearDown() override {
        iitShutdown();
        unsetenv("TESSIX_ROOT");
        NavInfo::TearDown();
    }
    void jpeg(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        const std::string cmd = "/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB', (64, 48), (200, 30, "
                                "40)).save('" + path + "')\"";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    BOOLEAN load(const char* folder, const char* prefix) {
        BOOLEAN shown = FALSE;
        onTask([&] {
            T_NAV_INFO_vSetup(TRUE, TRUE);
            shown = T_NAV_INFO_bLoadPhoto(folder, prefix);
        });
        return shown;
    }
    tessix_test::TempDir m_root;
    std::vector<U8> m_load;
};

TEST_F(NavInfoPhoto, FoundOnTheCardThatHasIt) {
    const std::string card1 = m_root.path() + "/mnt/mmc1/photos/";
    jpeg(card1 + "123.jpg");
    jpeg(card1 + "1234.jpg");
    std::filesystem::create_directories(m_root.path() + "/mnt/mmc0/photos");
    {
        FILE* f = fopen((m_root.path() + "/mnt/mmc0/photos/77.jpg").c_str(), "wb");
        fputs("not a picture", f);
        fclose(f);
    }
    setBool("CSD0", true);
    setBool("CSD1", true);
    struct Case {
        const char* folder;
        const char* prefix;
        BOOLEAN shown;
        const char* name;
    };
    const Case cases[] = {{"photos", "123", TRUE, "/mnt/mmc1/photos/123.jpg"},
                          {"photos", "12", FALSE, nullptr},
                          {"photos", "77", FALSE, nullptr},
                          {"../mmc1/photos", "123", FALSE, nullptr},
                          {"/mnt/mmc1/photos", "123", FALSE, nullptr}};
    for (const Case& k : cases) {
        EXPECT_EQ(load(k.folder, k.prefix), k.shown) << k.folder << " " << k.prefix;
        if (k.name) {
            ASSERT_NE(s_Info.pPhotoName, nullptr);
            EXPECT_EQ(std::string(s_Info.pPhotoName), m_root.path() + k.name);
        }
        onTask([] { T_NAV_INFO_vReset(P_NORMAL); });
    }
    // The data-box column moves the photo area.
    EXPECT_EQ(s_PHOTO_SIZE_X, 640);
    EXPECT_EQ(s_PHOTO_SIZE_Y, 480);
    EXPECT_EQ(s_PHOTO_POS_X, (S32)T_INFO_u32XOrigin() + (160 - (S32)T_INFO_u32XOrigin()) / 2);
}

}  // namespace

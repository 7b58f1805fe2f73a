// The port under the cursor on a vector chart loaded by the chart task, with its companion port
// database (fixtures/vkit_ports.h): found on its point, or within the search distance of the view
// range (1/25.6 of it), not beyond. The harbour card (fixtures/harbour_chart.h): the port's photo
// record found through its extended service data and shown from the card that has the photo.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "charttask/chart_maps.h"
#include "charttask/t_chart_mapchoice.h"
#include "charttask/t_chart_ports.h"
#include "fixtures/harbour_chart.h"
#include "fixtures/vkit_ports.h"
#include "graphics/canvas.h"
#include "navscreens/t_nav_info_ports.h"
#include "navscreens/t_nav_info_priv.h"
#include "terrain/iit_toolkit.h"

namespace {

// Two fixtures build on ChartMaps, which loads charts, and then run the look-ups on CHARTINFOTASK
// through tessix_test::vRunAsTask. The first hangs a one-port database on a loaded chart's slot
// and moves that port away from a fixed cursor to find where the match stops. The second writes a
// chart card and a separate photo card, loads them, and checks the photo record's number and then
// the pixels drawn. In both, load() has to come before the look-ups, and the best chart is written
// to SNCS after it.
TESSIX_LEND_UNIT_TASK(CHARTTASK);

using chart_maps::ChartMaps;

// Owns the port table through m_table, while g_pPortPagesTable2 holds a bare pointer to it under
// the chart's slot.
class NavInfoPorts : public ChartMaps {
protected:
    void TearDown() override {
        // The slots are cleared before the base teardown and before m_table frees its table, so no
        // global pointer outlives the fixture.
        for (BPTABLE*& t : g_pPortPagesTable2) t = nullptr;
        ChartMaps::TearDown();
    }
    // The chart's slot once loaded.
    S32 chartSlot() {
        // Takes the id of the first entry that has maps. The id serves as index into
        // g_pPortPagesTable2, so callers must rule out the -1 returned when no entry has any.
        for (U32 e = 0; e < (U32)T_CHART_nNumCharts(); e++) {
            MAPDIRECTORY2* dir = nullptr;
            const S32* best = nullptr;
            S32 id = -1;
            if (T_CHART_bEntryMaps(e, &dir, &best, &id)) return id;
        }
        return -1;
    }
    // A database of one port as the chart's companion.
    void port(S32 slot, POINT at) {
        tessix_test::vkit::PortSpec s;
        tessix_test::vkit::PortSite p;
        p.name = "Harbour";
        p.qualifierCode = tessix_test::vkit::kPortCode;
        p.x = at.x;
        p.y = at.y;
        s.sites = {p};
        s.languages = {{1, "English", {"Fuel"}}};
        s.modes = {{1, 4, {{1, {1, 2, 3, 4}}}}};
        // m_files gives each call a new name, P0.BP2, then P1.BP2 and so on, so a later port never
        // overwrites a database file opened earlier.
        const std::string path = m_data.path() + "/P" + std::to_string(m_files++) + ".BP2";
        ASSERT_TRUE(tessix_test::writeBytes(path, tessix_test::vkit::buildPorts(s)));
        const S32 bp = (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_EMMC, path.c_str(), CHART_FILETYPE_BP2);
        ASSERT_GE(bp, 0);
        // Frees the table of the previous call. The chart's slot still points to it until the last
        // line of this method, so no look-up may run in between.
        m_table.reset(new BPTABLE());
        BPTABLE* t = m_table.get();
        tessix_test::vRunAsTask(CHARTINFOTASK, [&] {
            struct Arg {
                BPTABLE* t;
                // This is the cache slot of the BP2 file just opened, not the chart slot passed to
                // the method; the chart slot is only used to publish the finished table.
                S32 slot;
            } a = {t, bp};
            // The callback captures nothing and gets its data through the void pointer, which is
            // why the arguments are packed in a local struct. The struct stays valid because the
            // results are used only after the task run has returned.
            U_CHART_CACHE_bRunWithRecovery(
                [](void* v) {
                    Arg* a = static_cast<Arg*>(v);
                    bp_ResetBPTable(a->t);
                    bp_SetPortPagesStatus(a->t, 3, 0);
                    bp_ReadBPTableAddr(a->t, a->slot);
                    // Selects language 1, the number under which the spec above lists its texts.
                    bp_SetLanguage(a->t, 1);
                },
                &a);
        });
        g_pPortPagesTable2[slot] = t;
    }
    bool found(POINT cursor, POINT* pPort) {
        // Stays FALSE unless the callback gets as far as storing a result, so an aborted look-up
        // counts as not found.
        BOOLEAN got = FALSE;
        tessix_test::vRunAsTask(CHARTINFOTASK, [&] {
            struct Arg {
                POINT cursor;
                POINT* port;
                BOOLEAN* got;
            } a = {cursor, pPort, &got};
            U_CHART_CACHE_bRunWithRecovery(
                [](void* v) {
                    Arg* a = static_cast<Arg*>(v);
                    S32 code = -1;
                    *a->got = T_NAV_INFO_bGetPortAtCursor(&a->cursor, a->port, &code);
                },
                &a);
        });
        return got != FALSE;
    }
    double searchDistance(POINT cursor) {
        // Remains -1 if there is no map context at the cursor, which the caller's check for a
        // positive distance catches.
        double d = -1;
        tessix_test::vRunAsTask(CHARTINFOTASK, [&] {
            MAPCONTEXT2 map{};
            RESOURCECONTEXT2* res = nullptr;
            if (T_CHART_bGetCurrentMapContext(CHART_FILETYPE_ZV1, &cursor, &map, &res))
                d = map.sMapView.fRange * 0.0390625;
        });
        return d;
    }
    std::unique_ptr<BPTABLE> m_table;
    int m_files = 0;
};

// CHARTINFOTASK is lent in t_nav_info_test.cpp.
TEST_F(NavInfoPorts, WithinTheSearchDistance) {
    put(tessix_test::vectorChart({{1, 2000000, 8000000, 3000000, 9000000, 8192, 8192, 0}}));
    load();
    const S32 slot = chartSlot();
    ASSERT_GE(slot, 0);
    H_DATABASE_bUpdateEverythingS32(FCC("SNCS"), best().at(0), P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    // Midway between the chart's corner values, 2000000 to 3000000 and 8000000 to 9000000, so the
    // moved ports stay clear of its edges.
    const POINT cursor = {2500000, 8500000};
    const double search = searchDistance(cursor);
    ASSERT_GT(search, 0);
    POSITION at;
    nv_MeterToDegr(&cursor, &at);
    struct Case {
        double nm;  // north of the cursor, as a share of the search distance; 0 on the cursor
        bool found;
    };
    for (const Case& k : {Case{0, true}, Case{0.75, true}, Case{1.03, false}}) {
        // One nautical mile is a minute of latitude, hence the division by 60. With a search
        // distance of 0.6 NM, the share 0.75 is 0.45 NM or 0.0075 degrees north.
        POSITION north = {at.lat + k.nm * search / 60.0, at.lon};
        POINT p;
        nv_DegrToMeter(&north, &p);
        // Uses the cursor's own metres, since the trip through degrees and back may round to a
        // neighbouring point.
        if (k.nm == 0) p = cursor;
        port(slot, p);
        POINT got = {0, 0};
        EXPECT_EQ(found(cursor, &got), k.found) << k.nm << " of " << search << " NM";
        if (k.found) {
            // The look-up must hand back the port's point, not the cursor's.
            EXPECT_EQ(got.x, p.x);
            EXPECT_EQ(got.y, p.y);
        }
    }
}

// The harbour card: charts on card 0, the photo on card 1 only.
class NavInfoPortPhoto : public ChartMaps {
protected:
    void SetUp() override {
        ChartMaps::SetUp();
        m_station.latitude = 42.355;
        m_station.longitude = -71.05;
        for (const tessix_test::HarbourCardFile& f : tessix_test::harbourCard(m_station)) {
            std::vector<U8> bytes = f.bytes;
            ASSERT_TRUE(tessix_test::writeCardChart(m_root.path(), 0, f.name, bytes));
        }
        const std::string photo = m_root.path() + "/mnt/mmc1/" + tessix_test::kHarbourPhotoFile;
        // The photo's name may carry folders of its own, so the whole parent path is created
        // before writing.
        std::filesystem::create_directories(std::filesystem::path(photo).parent_path());
        ASSERT_TRUE(tessix_test::writeBytes(photo, tessix_test::harbourPhoto(320, 240)));
        H_DATABASE_bUpdateEverythingBoolean(FCC("CSD1"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        load();
        ASSERT_FALSE(best().empty());
        H_DATABASE_bUpdateEverythingS32(FCC("SNCS"), best().at(0), P_NORMAL, D_UNKNOWN, nullptr,
                                        DB_NO_TIMEOUT);
        tessix_test::harbourPortPoint(m_station, &m_port.x, &m_port.y);
        // The toolkit works in this 4 MiB buffer, so m_load must not be resized or freed before
        // iitShutdown.
        m_load.resize(4 << 20);
        ASSERT_EQ(iitInitToolkit(m_load.data(), (U32)m_load.size(), 0, nullptr, nullptr, nullptr), 0);
    }
    void TearDown() override {
        // The window is reset while the toolkit is still up and card 1 still marked present; only
        // then are both taken away.
        tessix_test::vRunAsTask(CHARTINFOTASK, [] { T_NAV_INFO_vReset(P_NORMAL); });
        iitShutdown();
        H_DATABASE_bUpdateEverythingBoolean(FCC("CSD1"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        ChartMaps::TearDown();
    }
    bool photoRecord(POINT at, BOOLEAN bIsPortPos, U32* number) {
        BOOLEAN got = FALSE;
        tessix_test::vRunAsTask(CHARTINFOTASK, [&] {
            struct Arg {
                POINT at;
                BOOLEAN port;
                BOOLEAN* got;
                U32* number;
            } a = {at, bIsPortPos, &got, number};
            U_CHART_CACHE_bRunWithRecovery(
                [](void* v) {
                    Arg* a = static_cast<Arg*>(v);
                    // Static, so the contexts take no room on the task's stack; they also keep old
                    // contents between calls, so they are read only after a successful search.
                    static MAPCONTEXT2 map;
                    static FEATURECONTEXT2 feature;
                    static RESOURCECONTEXT2 res;
                    static ATTRIBUTEINFO2 info;
                    *a->got = T_NAV_INFO_bSearchForPhoto(&a->at, &map, &feature, &res, a->port);
                    // The number is written only if both the search and the attribute read
                    // succeed. The caller starts it at 0, so a record without the attribute shows
                    // up as a wrong number.
                    if (*a->got && ch2_GetSpecificAttribute(&map, &feature, &info, 213) == CH2_SUCCESS)
                        *a->number = info.uAttributeValue.ulUnsignedInteger;
                },
                &a);
        });
        return got != FALSE;
    }
    tessix_test::HarmonicStation m_station;
    POINT m_port = {0, 0};
    std::vector<U8> m_load;
};

// The port menu's look-ups: the port on its point, its photo record through the port on the port's
// point only; off a port, the photo file's record near the point.
TEST_F(NavInfoPortPhoto, RecordOfThePort) {
    POINT port = {0, 0};
    S32 code = -1;
    BOOLEAN found = FALSE;
    tessix_test::vRunAsTask(CHARTINFOTASK,
                            [&] { found = T_NAV_INFO_bGetPortAtCursor(&m_port, &port, &code); });
    ASSERT_TRUE(found);
    EXPECT_EQ(port.x, m_port.x);
    EXPECT_EQ(port.y, m_port.y);
    struct Case {
        S32 dx;
        BOOLEAN bIsPortPos;
        bool found;
    };
    // With the port flag set, a single metre off the point already fails; without it, 30 off still
    // finds the record and 20000 does not.
    for (const Case& k :
         {Case{0, TRUE, true}, Case{1, TRUE, false}, Case{30, FALSE, true}, Case{20000, FALSE, false}}) {
        U32 number = 0;
        EXPECT_EQ(photoRecord({m_port.x + k.dx, m_port.y}, k.bIsPortPos, &number), k.found) << k.dx;
        if (k.found) {
            EXPECT_EQ(number, tessix_test::kHarbourPhotoNumber);
        }
    }
}

// The photo window of the port: the folder's backslashes read as slashes, card 0 listed without a
// find, card 1's photo loaded and drawn scaled into the photo area.
TEST_F(NavInfoPortPhoto, ShownFromTheSecondCard) {
    tessix_test::vRunAsTask(CHARTINFOTASK, [&] {
        T_NAV_INFO_vSetup(TRUE, TRUE);
        POSITION pos = {m_station.latitude, m_station.longitude};
        T_NAV_INFO_vOpenPanoramicPhoto(&m_port, &pos, TRUE);
    });
    ASSERT_TRUE(s_Info.bPhotoPresent);
    EXPECT_FALSE(s_Info.bRetrievingData);
    ASSERT_NE(s_Info.pPhotoName, nullptr);
    // The full path proves which card was used, as the photo exists under mmc1 only.
    EXPECT_EQ(std::string(s_Info.pPhotoName), m_root.path() + "/mnt/mmc1/" + tessix_test::kHarbourPhotoFile);
    tessix_test::Canvas c(800, 480, 0x0841);
    tessix_test::vRunAsTask(CHARTINFOTASK, [&] { T_NAV_INFO_vRender(c.bitmap(), nullptr); });
    struct Spot {
        double x, y;  // share of the photo area from its top left
        const U8* rgb;
    };
    const tessix_test::HarbourColours& k = tessix_test::kHarbourColours;
    // Spots are shares of the area, so they hold whatever size the photo is scaled to.
    for (const Spot& s :
         {Spot{0.2, 0.2, k.sky}, Spot{0.2, 0.8, k.water}, Spot{0.2, 0.62, k.pier}, Spot{0.5, 0.5, k.boat}}) {
        // Canvas rows count upwards from s_PHOTO_POS_Y while the shares count down from the top:
        // 0.2 from the top is read at 0.8 of the height.
        const COLOR p = c.At((PIXEL)(s_PHOTO_POS_X + s.x * s_PHOTO_SIZE_X),
                             (PIXEL)(s_PHOTO_POS_Y + (1 - s.y) * s_PHOTO_SIZE_Y));
        // Unpacks 5-6-5 bits to 8-bit components: 0xF800 becomes 248, 0, 0. The shifts lose up to
        // 7 per component, which the tolerance of 24 absorbs along with blending from the scaling.
        const int rgb[3] = {(p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3};
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(rgb[i], s.rgb[i], 24) << s.x << "," << s.y << " component " << i;
    }
}

}  // namespace

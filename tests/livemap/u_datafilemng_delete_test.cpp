// Deleting the soundings of a circle from the active log, the loaded soundings and the dated logs.

#include <cmath>
#include <functional>

#include "livemap_env.h"

namespace livemap_test {
namespace {

using tessix_test::kMetresPerDegree;
using tessix_test::readBytes;
using tessix_test::samplesNorth;
using tessix_test::writeLog;

constexpr double kLat = 57.8, kLon = 11.6;

class LiveMapDelete : public LiveMapTest {
protected:
    // A point the given metres north of the centre.
    static double north(double metres) { return kLat + metres / kMetresPerDegree; }
    static std::vector<double> loadedLats() {
        std::vector<double> out;
        for (S32 i = 0; i < DataFileMng.s32AddIndex; i++) out.push_back(DataFileMng.dAddLat[i]);
        return out;
    }
};

// The radius is half the diameter, at most 26 m; a sounding on the circle stays.
TEST_F(LiveMapDelete, Radius) {
    struct Case {
        double diameter, radius;
    };
    for (const Case& c : {Case{100, 26}, Case{10, 5}, Case{52, 26}, Case{1, 0.5}}) {
        SCOPED_TRACE(c.diameter);
        // The first latitude whose distance is no longer below the radius lies on the circle.
        double edge = north(c.radius);
        const auto dist2 = [](double lat) {
            const double y = (lat - kLat) * kMetresPerDegree;
            return y * y;
        };
        while (dist2(std::nextafter(edge, 0.0)) >= c.radius * c.radius) edge = std::nextafter(edge, 0.0);
        while (dist2(edge) < c.radius * c.radius) edge = std::nextafter(edge, 100.0);
        const double inside = std::nextafter(edge, 0.0);
        const std::vector<double> lats = {kLat, inside, edge, north(c.radius + 0.1), north(-c.radius + 0.01)};
        DataFileMng.s32ActiveLogIndex = 0;
        for (double lat : lats) ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(lat, kLon, 5, 1, 1));
        EXPECT_EQ(U_DATAFILEMNG_s32DeleteData(kLat, kLon, c.diameter), 3);
        EXPECT_EQ(DataFileMng.dRadius, c.radius);
        ASSERT_EQ(DataFileMng.s32ActiveLogIndex, 2);
        EXPECT_EQ(DataFileMng.dActiveLogLat[0], edge);
        EXPECT_EQ(DataFileMng.dActiveLogLat[1], north(c.radius + 0.1));
    }
    // East-west the metres of a degree shrink with the latitude.
    DataFileMng.s32ActiveLogIndex = 0;
    const double metresEast = std::cos(kLat * 0.017453292519943295) * kMetresPerDegree;
    ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(kLat, kLon + 4.9 / metresEast, 5, 1, 1));
    ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(kLat, kLon + 5.1 / metresEast, 5, 1, 1));
    EXPECT_EQ(U_DATAFILEMNG_s32DeleteData(kLat, kLon, 10), 1);
}

// The active log file holds exactly the remaining samples afterwards; the next sample follows them.
TEST_F(LiveMapDelete, ActiveLogFile) {
    ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());
    const std::vector<double> lats = {north(-30), north(1), north(30), north(-2), north(40)};
    for (size_t i = 0; i < lats.size(); i++)
        ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(lats[i], kLon, 1.0f + i, 2.0f + i, 3.0f + i));
    const std::vector<U8> before = readBytes(internal() + "actvelog.qzu");
    EXPECT_EQ(U_DATAFILEMNG_s32DeleteData(kLat, kLon, 10), 2);
    ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(north(50), kLon, 9, 9, 9));
    const std::vector<U8> after = readBytes(internal() + "actvelog.qzu");
    ASSERT_EQ(after.size(), 64u + 4 * 32u);
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 64, before.begin()));
    const int keptFrom[] = {0, 2, 4};
    for (int k = 0; k < 3; k++)
        EXPECT_TRUE(std::equal(after.begin() + 64 + 32 * k, after.begin() + 96 + 32 * k,
                               before.begin() + 64 + 32 * keptFrom[k]))
            << k;
    EXPECT_EQ(QZLOG_dGet(&after[64 + 96]), north(50));
    EXPECT_FLOAT_EQ(DataFileMng.fActiveLogWeed[1], 5.0f);
}

// Deleting in the loaded soundings and in the dated logs: shared-tile soundings and shoreline points
// stay, unless the marker file makes the shoreline points count as logged ones; a rewritten log
// keeps its bounds and check word.
TEST_F(LiveMapDelete, LoadedSoundingsAndLogs) {
    for (bool marker : {false, true}) {
        SCOPED_TRACE(marker ? "marker" : "no marker");
        std::filesystem::remove_all(cardRoot(0));
        makeCard(0, true, true);
        if (marker) tessix_test::writeFile(cardRoot(0) + "qzsocial/ojojoj.txt", "");
        std::filesystem::create_directories(cardLogs(0));
        LogSpec inCircle;
        inCircle.samples = {{north(-40), kLon, 5, 1, 1, 1},
                            {north(0), kLon, 5, 2, 1, 1},
                            {north(3), kLon, 5, 3, 1, 1},
                            {north(40), kLon, 5, 4, 1, 1}};
        ASSERT_TRUE(writeLog(cardLogs(0) + "24010100.qzu", inCircle));
        LogSpec elsewhere;
        elsewhere.samples = samplesNorth(north(100), kLon, 3, 1.0);
        ASSERT_TRUE(writeLog(cardLogs(0) + "24010101.qzu", elsewhere));
        const std::vector<U8> elsewhereBytes = readBytes(cardLogs(0) + "24010101.qzu");
        sharedSoundings(0, {{north(1), kLon, 4}});
        shorelinePoints(0, {{north(2), kLon}});
        H_DATABASE_bUpdateValueU32(FCC("SACC"), 2, P_NORMAL);
        useCard(0);
        ASSERT_TRUE(load(kLat, kLon));
        ASSERT_EQ(DataFileMng.s32AddIndex, 1 + 7 + 1);
        ASSERT_EQ(DataFileMng.s32AddDataPointsFromFileBeforeSD, marker ? 9 : 8);

        EXPECT_EQ(U_DATAFILEMNG_s32DeleteData(kLat, kLon, 10), marker ? 3 : 2);
        EXPECT_EQ(DataFileMng.s32AddIndex, marker ? 6 : 7);
        EXPECT_EQ(DataFileMng.s32AddDataPointsFromSocial, 1);
        EXPECT_EQ(DataFileMng.s32AddDataPointsFromFileBeforeSD, 6);
        EXPECT_NEAR(DataFileMng.dAddLat[0], north(1), 1e-6) << "the shared-tile sounding stays";
        if (!marker) {
            EXPECT_NEAR(DataFileMng.dAddLat[6], north(2), 1e-5) << "the shoreline point stays";
        }

        const QZLOG_HEADER before = header(cardLogs(0) + "24010101.qzu");
        const std::vector<U8> b = readBytes(cardLogs(0) + "24010100.qzu");
        ASSERT_EQ(b.size(), 64u + 2 * 32u);
        QZLOG_HEADER h;
        QZLOG_vDecodeHeader(b.data(), &h);
        EXPECT_EQ(h.u32Count, 2u);
        EXPECT_EQ(h.dLatMax, north(40));
        EXPECT_EQ(h.dLatMin, north(-40));
        EXPECT_EQ(h.u32Check, QZLOG_u32CheckWord(h.u32StartTime, north(40), north(-40), kLon, kLon));
        EXPECT_EQ(QZLOG_u32Get(&b[64 + 20]), 1u);
        EXPECT_EQ(QZLOG_u32Get(&b[96 + 20]), 4u);
        EXPECT_EQ(readBytes(cardLogs(0) + "24010101.qzu"), elsewhereBytes);
        EXPECT_EQ(before.u32Count, 3u);
        EXPECT_FALSE(std::filesystem::exists(cardLogs(0) + "24010100.qzu.tmp"));
    }
}

// Only a deletion that removed loaded soundings touches the logs.
TEST_F(LiveMapDelete, NothingLoadedNoFileChanged) {
    LogSpec s;
    s.samples = samplesNorth(kLat, kLon, 3, 1.0);
    ASSERT_TRUE(writeLog(internal() + "24010100.qzu", s));
    const std::vector<U8> before = readBytes(internal() + "24010100.qzu");
    EXPECT_EQ(U_DATAFILEMNG_s32DeleteData(kLat, kLon, 10), 0);
    EXPECT_EQ(readBytes(internal() + "24010100.qzu"), before);
    ASSERT_TRUE(load(kLat, kLon));
    EXPECT_EQ(U_DATAFILEMNG_s32DeleteData(kLat, kLon, 10), 3);
    EXPECT_EQ(header(internal() + "24010100.qzu").u32Count, 0u);
}

// A log is rewritten only when it can be believed and only by a whole copy: a count beyond the
// file or above an active log's size, a failed write or a log of another version leave it as it
// was. A damaged one (not closed, a wrong check word) is set aside and sealed again first.
TEST_F(LiveMapDelete, LogsLeftUnchanged) {
    struct Case {
        const char* what;
        std::function<void(LogSpec&)> change;
        size_t cut;
        bool fullStorage;
        S32 removedFromFile;
        bool setAside = false;
    };
    const std::vector<Case> cases = {
        {"whole log", [](LogSpec&) {}, 0, false, 1},
        {"version 10", [](LogSpec& s) { s.version = 10; }, 0, false, 1},
        {"count beyond the file", [](LogSpec& s) { s.count = 4; }, 0, false, 0},
        {"count above 36,000",
         [](LogSpec& s) {
             while (s.samples.size() < 36001) s.samples.push_back({north(100), kLon, 5, 0, 1, 1});
         },
         0, false, 0},
        {"last sample cut", [](LogSpec&) {}, 64 + 32 * 2 + 5, false, 0},
        {"version 12", [](LogSpec& s) { s.version = 12; }, 0, false, 0},
        {"open", [](LogSpec& s) { s.closed = 0; }, 0, false, 1, true},
        {"check word", [](LogSpec& s) { s.check = 7; }, 0, false, 1, true},
        {"storage full", [](LogSpec&) {}, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogSpec s;
        s.samples = {
            {north(-20), kLon, 5, 0, 1, 1}, {north(0), kLon, 5, 0, 1, 1}, {north(20), kLon, 5, 0, 1, 1}};
        c.change(s);
        std::vector<U8> b = tessix_test::logBytes(s);
        if (c.cut) b.resize(c.cut);
        ASSERT_TRUE(tessix_test::writeBytes(internal() + "24010100.qzu", b));
        // The store as a load around the centre leaves it.
        DataFileMng.s32AddIndex = DataFileMng.s32AddDataPointsFromFileBeforeSD = 1;
        DataFileMng.s32AddDataPointsFromSocial = 0;
        DataFileMng.dAddLat[0] = kLat;
        DataFileMng.dAddLong[0] = kLon;
        std::unique_ptr<FileSizeLimit> limit;
        if (c.fullStorage) limit = std::make_unique<FileSizeLimit>(64 + 32);
        EXPECT_EQ(U_DATAFILEMNG_s32DeleteData(kLat, kLon, 10), 1);
        limit.reset();
        const std::vector<U8> after = readBytes(internal() + "24010100.qzu");
        if (c.removedFromFile) {
            EXPECT_EQ(after.size(), b.size() - (s.version == 10 ? 20 : 32));
            EXPECT_EQ(U_DATAFILEMNG_s32DeleteDataFromFile("24010100.qzu"), 0) << "nothing is left to remove";
        } else {
            EXPECT_EQ(after, b);
        }
        if (c.setAside) {
            EXPECT_EQ(readBytes(internal() + "24010100.qzu.damaged"), b);
            std::filesystem::remove(internal() + "24010100.qzu.damaged");
        }
        EXPECT_EQ(names(internal()), std::vector<std::string>{"24010100.qzu"});
        if (c.fullStorage) {
            EXPECT_EQ(U_DATAFILEMNG_s32DeleteDataFromFile("24010100.qzu"), 1) << "done once there is room";
        }
    }
}

// A deletion in a folder that cannot be listed stands in memory and counts the active log only.
TEST_F(LiveMapDelete, FolderGone) {
    ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(kLat, kLon, 5, 1, 1));
    DataFileMng.s32AddIndex = DataFileMng.s32AddDataPointsFromFileBeforeSD = 2;
    DataFileMng.s32AddDataPointsFromSocial = 0;
    DataFileMng.dAddLat[0] = DataFileMng.dAddLat[1] = kLat;
    DataFileMng.dAddLong[0] = DataFileMng.dAddLong[1] = kLon;
    std::filesystem::remove_all(internal());
    EXPECT_EQ(U_DATAFILEMNG_s32DeleteData(kLat, kLon, 10), 1);
    EXPECT_EQ(DataFileMng.s32AddIndex, 0);
    EXPECT_EQ(DataFileMng.s32ActiveLogIndex, 0);
}

}  // namespace
}  // namespace livemap_test

#pragma once
// A unit's file tree for the sounding store: a data folder and a root with card slots in temporary
// folders, UTC as local time, the store initialised on internal storage; blank-chart cards and shared
// map tiles written as the unit reads them.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fixtures/livemap_cards.h"
#include "fixtures/sounding_logs.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/cl_utm.h"
#include "livemap/u_datafilemng.h"
#include "livemap/u_datafilemng_format.h"
#include "livemap/u_datafilemng_internal.h"
#include "livemap/u_shorelineextractor.h"
#include "livemap/u_socialdatamng.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

namespace livemap_test {

using tessix_test::LogSample;
using tessix_test::LogSpec;

class LiveMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        setenv("TZ", "UTC0", 1);
        tzset();
        opt_nolog = TRUE;
        ASSERT_TRUE(tessix_test::ensureSharedTileKey()) << "the shared tiles' key in the data folder";
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_DATAFILEMNG_vSetRequestedDataMode(0);
        // The simulated log's origin, which a test moves, stays with the module: put back at the end.
        U_DATAFILEMNG_vGetSimulationPosition(&m_simLat, &m_simLon);
        U_DATAFILEMNG_vSetSimulationMode(FALSE);
        U_DATAFILEMNG_vInit();
        U_DATAFILEMNG_vSetUseShoreline(1);
        U_DATAFILEMNG_vSetUseFlatruleCard(0);
        U_DATAFILEMNG_vSetUsePelliskData(0);
        U_DATAFILEMNG_vSetUseQzpcData(0);
    }
    void TearDown() override {
        DataFileMng_Struct& m = DataFileMng;
        if (m.fpActiveLogFile) fclose(m.fpActiveLogFile);
        m.fpActiveLogFile = nullptr;
        DATAFILEMNG_vCloseLoadFile();
        if (m.dp) FS_CloseDir(m.dp);
        m.dp = nullptr;
        U_DATAFILEMNG_vSetSimulationMode(FALSE);
        U_DATAFILEMNG_vSetSimulationPosition(m_simLat, m_simLon);
        opt_nolog = FALSE;
    }
    double m_simLat = 0, m_simLon = 0;

    // The internal save folder, ending in "/".
    std::string internal() const { return m_data.path() + "/qzdata/"; }
    std::string cardRoot(int n) const { return m_root.path() + "/mnt/mmc" + std::to_string(n) + "/"; }
    std::string cardLogs(int n) const { return cardRoot(n) + "qzdata/"; }
    // A card in slot n, with a shoreline grid (without shoreline) and a shared-tile folder when asked.
    void makeCard(int n, bool blankChart = false, bool sharedTiles = false) const {
        std::filesystem::create_directories(cardRoot(n));
        if (blankChart) {
            tessix_test::BlankCardSpec spec;
            spec.grids[12] = tessix_test::BlankGrid{};
            ASSERT_TRUE(tessix_test::writeBlankCard(cardRoot(n), spec));
        }
        if (sharedTiles) std::filesystem::create_directories(cardRoot(n) + "qzsocial");
    }
    // Card n's shoreline grid holds exactly these points (lat, lon): one zero-depth pixel each in
    // cells of water; a point comes back at its pixel's centre, within a metre.
    void shorelinePoints(int n, const std::vector<std::pair<double, double>>& points) const {
        tessix_test::BlankCardSpec spec;
        const int zone = (int)std::floor((points.at(0).second + 180) / 6) + 1;
        spec.zone = zone;
        std::vector<std::pair<double, double>> utm;
        double e0 = 1e300, n0 = 1e300, e1 = -1e300, n1 = -1e300;
        for (const auto& p : points) {
            double nn, e;
            char text[8];
            LLtoUTM(UTM_WGS84, p.first, p.second, &nn, &e, zone, text, 1);
            utm.push_back({e, nn});
            e0 = std::min(e0, e), e1 = std::max(e1, e), n0 = std::min(n0, nn), n1 = std::max(n1, nn);
        }
        tessix_test::BlankGrid g;
        g.minX = (S32)std::floor(e0 / 200) * 200 - 1000;
        g.minY = (S32)std::floor(n0 / 200) * 200 - 1000;
        g.cols = (S32)std::ceil((e1 - g.minX) / 200) + 5;
        g.rows = (S32)std::ceil((n1 - g.minY) / 200) + 5;
        spec.grids[12] = g;
        std::map<S32, std::vector<U8>> cells;
        for (const auto& [e, nn] : utm) {
            const S32 col = (S32)((e - g.minX) / 200), row = (S32)((nn - g.minY) / 200);
            std::vector<U8>& px = cells[row * g.cols + col];
            if (px.empty()) px.assign(65536, 2);
            const int c = (int)((e - g.minX - col * 200.0) / 200 * 256),
                      r = (int)((nn - g.minY - row * 200.0) / 200 * 256);
            px[r * 256 + c] = 1;
        }
        tessix_test::BlankTileFile file;
        file.xmn = g.minX, file.ymn = g.minY, file.xmx = g.minX + 200 * g.cols,
        file.ymx = g.minY + 200 * g.rows;
        for (const auto& [id, px] : cells)
            file.tiles[id] = tessix_test::blankLzo(
                tessix_test::blankRle(tessix_test::blankBmp(px, tessix_test::blankPalette())));
        spec.files.push_back(file);
        ASSERT_TRUE(tessix_test::writeBlankCard(cardRoot(n), spec));
    }
    // Shared tiles on card n holding these soundings (lat, lon, depth), each in the zoom-15 tile that
    // holds it (positions within 3 cm, depths in centimetres).
    void sharedSoundings(int n, const std::vector<std::array<double, 3>>& soundings) const {
        std::filesystem::create_directories(cardRoot(n) + "qzsocial");
        std::map<std::pair<S32, S32>, tessix_test::SharedTileSpec> tiles;
        for (const auto& s : soundings) {
            S32 x = 0, y = 0;
            U_SOCIALDATAMNG_bTileX(s[1], 15, &x);
            U_SOCIALDATAMNG_bTileY(s[0], 15, &y);
            double latN, longW, latS, longE;
            U_SOCIALDATAMNG_XY2LatLong(&latN, &longW, 15, x, y);
            U_SOCIALDATAMNG_XY2LatLong(&latS, &longE, 15, x + 1, y + 1);
            tiles[{x, y}].samples.push_back({(U16)std::lround((s[0] - latS) / (latN - latS) * 65535),
                                             (U16)std::lround((s[1] - longW) / (longE - longW) * 65535),
                                             (S16)std::lround(s[2] * 100)});
        }
        for (const auto& [xy, spec] : tiles)
            ASSERT_TRUE(tessix_test::writeBytes(
                cardRoot(n) + "qzsocial/" + tessix_test::sharedTileName((U32)xy.first, (U32)xy.second),
                tessix_test::sharedTileBytes(spec)));
    }
    // The save location becomes card n, as the live-mapping task changes it.
    static void useCard(int n) {
        U_DATAFILEMNG_vSetActiveLogPath(n);
        U_DATAFILEMNG_vSetCurrentDeviceNum(n);
        U_DATAFILEMNG_vFindNextSequence(("/mnt/mmc" + std::to_string(n) + "/qzdata").c_str());
    }
    // Names of the folder's entries, sorted.
    static std::vector<std::string> names(const std::string& folder) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> logs(const std::string& folder) {
        std::vector<std::string> out;
        for (const std::string& n : names(folder))
            if (QZLOG_bIsLogFileName(n.c_str())) out.push_back(n);
        return out;
    }
    // "YYMMDD" of a time.
    static std::string date(time_t t) {
        char d[16];
        DATAFILEMNG_vDate((U32)t, d);
        return d;
    }
    static std::string today() { return date(time(nullptr)); }
    static time_t utc(int year, int month, int day, int hour, int minute) {
        struct tm tm = {};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        return timegm(&tm);
    }
    static QZLOG_HEADER header(const std::string& path) {
        QZLOG_HEADER h = {};
        const std::vector<U8> b = tessix_test::readBytes(path);
        if (b.size() >= QZLOG_HEADER_SIZE) QZLOG_vDecodeHeader(b.data(), &h);
        return h;
    }
    // An active log as the store leaves it: open header, sub-header and samples, then extra bytes.
    static void writeActiveLog(const std::string& path, U32 start, const std::vector<LogSample>& samples,
                               size_t extraBytes = 0) {
        LogSpec s;
        s.start = start;
        s.closed = 0;
        s.samples = samples;
        s.latMax = s.latMin = s.lonMax = s.lonMin = 0.0;
        s.check = 0;
        s.count = 0;
        std::vector<U8> b = tessix_test::logBytes(s);
        b.resize(b.size() + extraBytes, 0x5A);
        ASSERT_TRUE(tessix_test::writeBytes(path, b));
    }
    // Setup, gathering to the end and finalising, as the live-map manager runs a load.
    static BOOLEAN load(double lat, double lon, U32 budget = 80) {
        if (!U_DATAFILEMNG_bLoadAddData_Setup(lat, lon)) return FALSE;
        for (int i = 0; i < 100000 && !U_DATAFILEMNG_bLoadAddData_GetFiles(budget); i++) {
        }
        return U_DATAFILEMNG_bLoadAddData_Finalize();
    }

    tessix_test::TempDir m_root, m_data;
};

// A file-size limit for the process, so that writes past it fail as on a full card.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = signal(SIGXFSZ, SIG_IGN);
        struct rlimit r = m_old;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldSignal);
    }

private:
    struct rlimit m_old;
    void (*m_oldSignal)(int);
};

}  // namespace livemap_test

// Loading soundings around a map centre: the load area and the spacing filter, the data-use modes
// and their age limits, the bottom values, outside input from cards, the capacity, cancelling, the
// index of the dated logs and the simulated track's share.

#include <sys/stat.h>

#include <cmath>

#include "livemap_env.h"

namespace livemap_test {
namespace {

using tessix_test::kMetresPerDegree;
using tessix_test::metresPerDegreeLong;
using tessix_test::samplesNorth;
using tessix_test::writeLog;

constexpr double kLat = 57.8, kLon = 11.6;
constexpr double kHalf = 0.004830115164603643;

class LiveMapLoad : public LiveMapTest {
protected:
    double halfWidth() const { return kHalf / std::cos(kLat * 0.017453292519943295); }
    // Loaded soundings of the log-file range as (lat, lon, depth, bottom).
    static std::vector<std::vector<double>> loaded() {
        const DataFileMng_Struct& m = DataFileMng;
        std::vector<std::vector<double>> out;
        for (S32 i = m.s32AddDataPointsFromSocial; i < m.s32AddDataPointsFromFileBeforeSD; i++)
            out.push_back({m.dAddLat[i], m.dAddLong[i], m.fAddDpt[i], m.fAddBT[i]});
        return out;
    }
};

// Files whose bounds only touch the load area are not read; samples on its edge are.
TEST_F(LiveMapLoad, AreaEdges) {
    const double n = kLat + kHalf, s = kLat - kHalf, e = kLon + halfWidth(), w = kLon - halfWidth();
    LogSpec touching;
    touching.samples = {{n + 0.001, kLon, 5, 0, 1, 1}, {n, kLon + 0.0001, 5, 0, 1, 1}};
    ASSERT_TRUE(writeLog(internal() + "24010100.qzu", touching));
    LogSpec edges;
    edges.samples = {{n, kLon, 6, 0, 1, 1},
                     {kLat, e, 7, 0, 1, 1},
                     {s, kLon, 8, 0, 1, 1},
                     {kLat, w, 9, 0, 1, 1},
                     {n + 1e-7, kLon, 10, 0, 1, 1}};
    ASSERT_TRUE(writeLog(internal() + "24010101.qzu", edges));
    ASSERT_TRUE(load(kLat, kLon));
    EXPECT_DOUBLE_EQ(DataFileMng.dLoadLatMax, n);
    EXPECT_DOUBLE_EQ(DataFileMng.dLoadLongMin, w);
    std::vector<double> depths;
    for (const auto& x : loaded()) depths.push_back(x[2]);
    std::sort(depths.begin(), depths.end());
    EXPECT_EQ(depths, (std::vector<double>{6, 7, 8, 9}));
    EXPECT_EQ(DataFileMng.s32FilesRead, 2);
    EXPECT_EQ(DataFileMng.s32AddDataSize, 20 * (2 + 5));
    EXPECT_EQ(U_DATAFILEMNG_s32GetSavedDataInSec(), 0 + 1 + 7);
}

// One sounding per half metre of travel within a file; the spacing starts anew with each file.
TEST_F(LiveMapLoad, SpacingPerFile) {
    const std::vector<LogSample> pair = samplesNorth(kLat, kLon, 2, 0.4);
    LogSpec one;
    one.samples = pair;
    ASSERT_TRUE(writeLog(internal() + "24010100.qzu", one));
    ASSERT_TRUE(load(kLat, kLon));
    EXPECT_EQ(loaded().size(), 1u);

    LogSpec a, b;
    a.samples = {pair[0]};
    b.samples = {pair[1]};
    ASSERT_TRUE(writeLog(internal() + "24010100.qzu", a));
    ASSERT_TRUE(writeLog(internal() + "24010101.qzu", b));
    ASSERT_TRUE(load(kLat, kLon));
    EXPECT_EQ(loaded().size(), 2u);

    LogSpec far;
    far.samples = samplesNorth(kLat, kLon, 3, 0.6);
    ASSERT_TRUE(writeLog(internal() + "24010101.qzu", far));
    std::filesystem::remove(internal() + "24010100.qzu");
    ASSERT_TRUE(load(kLat, kLon));
    EXPECT_EQ(loaded().size(), 3u);
}

struct ModeCase {
    const char* what;
    S32 mode;
    bool blankCard, sharedFolder;
    S32 inUse;
    std::vector<int> depthDays;  // ages of the logs (days) whose depths are kept
};

// The data-use modes: without shared tiles every own log keeps its depth; with them the age limit
// of the mode decides, and a log too old gives only its bottom values.
TEST_F(LiveMapLoad, ModesAndAgeLimits) {
    const std::vector<ModeCase> cases = {
        {"own data", 1, true, true, 1, {1, 29, 31, 59, 61}},
        {"shared only", 2, true, true, 2, {}},
        {"shared and own", 3, true, true, 3, {1, 29, 31, 59, 61}},
        {"own of 30 days", 4, true, true, 4, {1, 29}},
        {"own of 60 days", 5, true, true, 5, {1, 29, 31, 59}},
        {"no shoreline grid: no shared tiles", 2, false, true, 1, {1, 29, 31, 59, 61}},
        {"no shared folder", 4, true, false, 1, {1, 29, 31, 59, 61}},
    };
    const int ages[] = {1, 29, 31, 59, 61};
    const time_t now = time(nullptr);
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(cardRoot(0));
        makeCard(0, c.blankCard, c.sharedFolder);
        std::filesystem::create_directories(cardLogs(0));
        for (int i = 0; i < 5; i++) {
            LogSpec s;
            s.start = (U32)(now - ages[i] * 86400);
            s.samples = samplesNorth(kLat + i * 1e-4, kLon, 1, 1.0, 10.0f + (float)ages[i]);
            ASSERT_TRUE(writeLog(cardLogs(0) + "240101" + std::to_string(10 + i) + ".qzu", s));
        }
        LogSpec v10;
        v10.version = 10;
        v10.start = (U32)(now - 86400);
        v10.samples = samplesNorth(kLat - 1e-3, kLon, 1, 1.0, 99.0f);
        ASSERT_TRUE(writeLog(cardLogs(0) + "24010120.qzu", v10));
        U_DATAFILEMNG_vSetRequestedDataMode(c.mode);
        useCard(0);
        load(kLat, kLon);
        EXPECT_EQ(DataFileMng.s32ReqestedDataMode, c.mode);
        EXPECT_EQ(DataFileMng.s32InUseDataMode, c.inUse);
        std::vector<int> kept;
        bool v10Kept = false;
        for (const auto& x : loaded()) {
            if (x[2] == 99.0) v10Kept = true;
            if (x[2] > 0 && x[2] != 99.0) kept.push_back((int)std::lround(x[2] - 10));
            if (x[2] < 0) {
                EXPECT_FLOAT_EQ(x[3], 1.5f) << "a log too old gives its hardness";
            }
        }
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, c.depthDays);
        EXPECT_EQ(v10Kept, c.inUse != 2) << "version 10 has no bottom value to give";
        EXPECT_EQ(loaded().size(), c.inUse != 2 ? 6u : 5u);
    }
}

// The bottom value: hardness or vegetation as chosen, at its place among the sample's fields.
TEST_F(LiveMapLoad, BottomValues) {
    struct Case {
        U32 type;
        U8 fields;
        float bottom;
    };
    const Case cases[] = {
        {1, 7, 1.5f},  {2, 7, 0.25f},   {0, 7, -1.0f}, {2, 5, 0.25f},
        {1, 5, -1.0f}, {1, 0xFF, 1.5f}, {2, 3, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " fields " << (int)c.fields);
        LogSpec s;
        s.fields = c.fields;
        s.samples = samplesNorth(kLat, kLon, 2, 1.0, 4.0f);
        ASSERT_TRUE(writeLog(internal() + "24010100.qzu", s));
        U_DATAFILEMNG_vSetBTDataType(c.type);
        ASSERT_TRUE(load(kLat, kLon));
        ASSERT_EQ(loaded().size(), 2u);
        EXPECT_FLOAT_EQ(loaded()[1][3], c.bottom);
        EXPECT_FLOAT_EQ(loaded()[1][2], 4.0f);
    }
}

// Shallow own soundings count for the shoreline; they keep their depth only where own soundings may
// stand for the shoreline.
TEST_F(LiveMapLoad, ShallowSoundings) {
    struct Case {
        S32 useShoreline, useQzpc;
        float depth;
    };
    const Case cases[] = {{1, 0, 0.05f}, {2, 1, 0.05f}, {2, 0, -1.0f}, {0, 1, -1.0f}};
    LogSpec s;
    s.samples = {{kLat, kLon, 0.05f, 0, 2.0f, 0}, {kLat + 1e-4, kLon, 0.05f, 0, -1.0f, 0}};
    ASSERT_TRUE(writeLog(internal() + "24010100.qzu", s));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.useShoreline << " " << c.useQzpc);
        U_DATAFILEMNG_vSetUseShoreline(c.useShoreline);
        U_DATAFILEMNG_vSetUseQzpcData(c.useQzpc);
        ASSERT_TRUE(load(kLat, kLon));
        const auto l = loaded();
        ASSERT_EQ(l.size(), c.depth > 0 ? 2u : 1u) << "a sounding with neither value is dropped";
        EXPECT_FLOAT_EQ(l[0][2], c.depth);
        EXPECT_FLOAT_EQ(l[0][3], 2.0f);
        EXPECT_EQ(DataFileMng.nSLcnt, (S32)l.size());
    }
}

// Logs from a card are outside input: positions that are not finite are skipped, values the live
// map cannot hold count as none, and only regular files are read.
TEST_F(LiveMapLoad, OutsideInput) {
    LogSpec s;
    s.samples = {{NAN, kLon, 5, 0, 1, 1},
                 {kLat, INFINITY, 5, 0, 1, 1},
                 {kLat + 1e-4, kLon, NAN, 0, 1, 1},
                 {kLat + 2e-4, kLon, 410.0f, 0, 3277.0f, 1},
                 {kLat + 3e-4, kLon, 409.0f, 0, 3276.0f, 1},
                 {kLat + 4e-4, kLon, 5, 0, NAN, 1},
                 {kLat + 5e-4, kLon, -410.0f, 0, -3277.0f, 1}};
    s.latMax = kLat + 1e-3;
    s.latMin = kLat;
    s.lonMax = kLon + 1e-3;
    s.lonMin = kLon;
    ASSERT_TRUE(writeLog(internal() + "24010100.qzu", s));
    ASSERT_EQ(mkfifo((internal() + "24010101.qzu").c_str(), 0600), 0);
    std::filesystem::create_directories(internal() + "24010102.qzu");
    ASSERT_TRUE(load(kLat, kLon));
    const std::vector<std::vector<double>> want = {
        {kLat + 1e-4, kLon, -1, 1}, {kLat + 3e-4, kLon, 409, 3276}, {kLat + 4e-4, kLon, 5, -1}};
    EXPECT_EQ(loaded(), want);
    EXPECT_EQ(DataFileMng.s32FilesRead, 3);
}

// A path that does not fit is skipped, and the rest of the folder is still read; a pipe named like a
// log is never opened, for loading or deleting.
TEST_F(LiveMapLoad, LongPathsAndPipes) {
    std::string deep = m_data.path();
    while (deep.size() < 150) deep += "/abcdefghijklmnopqrstuvwxyz";
    std::filesystem::create_directories(deep);
    setenv("TESSIX_CWD", deep.c_str(), 1);
    U_DATAFILEMNG_vInit();
    LogSpec s;
    s.samples = samplesNorth(kLat, kLon, 2, 1.0);
    const std::string longName = std::string(110, 'a') + ".qzu";
    ASSERT_TRUE(writeLog(deep + "/qzdata/" + longName, s));
    ASSERT_TRUE(writeLog(deep + "/qzdata/24010100.qzu", s));
    ASSERT_EQ(mkfifo((deep + "/qzdata/24010101.qzu").c_str(), 0600), 0);
    ASSERT_TRUE(load(kLat, kLon));
    EXPECT_EQ(DataFileMng.s32AddIndex, 2);
    EXPECT_EQ(DataFileMng.s32FilesRead, 2) << "the listing passes the long name over";
    EXPECT_EQ(U_DATAFILEMNG_s32DeleteData(kLat, kLon, 10), 2);
    EXPECT_EQ(U_DATAFILEMNG_s32DeleteDataFromFile(longName.c_str()), 0);
    EXPECT_EQ(U_DATAFILEMNG_s32DeleteDataFromFile("24010101.qzu"), 0);
    EXPECT_EQ(header(deep + "/qzdata/" + longName).u32Count, 2u) << "a log it cannot name stays";
    EXPECT_EQ(header(deep + "/qzdata/24010100.qzu").u32Count, 0u);
    setenv("TESSIX_CWD", m_data.path().c_str(), 1);
}

// A damaged log keeps what can be read. One that is not closed or whose check word fails is set
// aside as a ".damaged" copy of what it was and sealed again from its samples under its name, so
// that every sounding loads; one with nothing readable is only set aside; one of another version
// is another program's and stays as it is. Each is logged once; a count larger than the file reads
// what is there.
TEST_F(LiveMapLoad, DamagedLogsKeepWhatCanBeRead) {
    struct Case {
        const char* what;
        LogSpec spec;
        size_t cut;  // bytes kept, 0 = all
        size_t loaded;
        bool setAside;     // a ".damaged" copy of the file as it was
        bool keptAsLog;    // a log stays under the name
        const char* said;  // in the log
    };
    LogSpec good;
    good.samples = samplesNorth(kLat, kLon, 20, 1.0);
    auto with = [&](auto f) {
        LogSpec s = good;
        f(s);
        return s;
    };
    LogSpec nowhere = with([](LogSpec& s) {
        for (LogSample& x : s.samples) x.lat = std::nan("");
        s.check = 1;
    });
    const std::vector<Case> cases = {
        {"good", good, 0, 20, false, true, nullptr},
        {"check word", with([](LogSpec& s) { s.check = 12345; }), 0, 20, true, true,
         "with a wrong check word"},
        {"open", with([](LogSpec& s) { s.closed = 0; }), 0, 20, true, true, "not closed"},
        {"last sample cut, check word wrong", with([](LogSpec& s) { s.check = 1; }), 64 + 32 * 19 + 10, 19,
         true, true, "sealed again with its 19 soundings"},
        {"short header", good, 40, 0, true, false, "has no whole header"},
        {"short sub-header", good, 60, 0, true, false, "has no whole header"},
        {"no sample with a position", with([](LogSpec& s) { s.check = 1; }), 64 + 20, 0, true, false,
         "nothing readable"},
        {"no position at all", nowhere, 0, 0, true, false, "nothing readable"},
        {"version 12", with([](LogSpec& s) { s.version = 12; }), 0, 0, false, true, "is of version 12"},
        {"count beyond the file", with([](LogSpec& s) { s.count = 1000000; }), 0, 20, false, true, nullptr},
        {"count below the samples", with([](LogSpec& s) { s.count = 2; }), 0, 2, false, true, nullptr},
        {"last sample cut", good, 64 + 32 * 19 + 10, 19, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(internal());
        std::filesystem::create_directories(internal());
        std::vector<U8> b = tessix_test::logBytes(c.spec);
        if (c.cut) b.resize(c.cut);
        const std::string log = internal() + "24010100.qzu";
        ASSERT_TRUE(tessix_test::writeBytes(log, b));
        opt_nolog = FALSE;
        testing::internal::CaptureStdout();
        load(kLat, kLon);
        const size_t first = loaded().size();
        load(kLat, kLon);
        const std::string said = testing::internal::GetCapturedStdout();
        opt_nolog = TRUE;
        EXPECT_EQ(first, c.loaded);
        EXPECT_EQ(loaded().size(), c.loaded) << "again";
        EXPECT_EQ(tessix_test::readBytes(log + ".damaged"), c.setAside ? b : std::vector<U8>{});
        EXPECT_EQ(std::filesystem::exists(log), c.keptAsLog);
        if (c.keptAsLog && c.setAside) {
            const QZLOG_HEADER h = header(log);
            EXPECT_TRUE(QZLOG_bReadable(&h));
            EXPECT_EQ(h.u32Count, c.loaded);
            EXPECT_EQ(h.u32StartTime, c.spec.start);
            EXPECT_EQ(h.dLatMin, c.spec.samples[0].lat);
        }
        if (c.said) {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_EQ(said.find(c.said), said.rfind(c.said)) << "told once: " << said;
        }
        EXPECT_EQ(said.find("cannot"), std::string::npos) << said;
    }
}

// A damaged log seen first by the index or by a deletion is mended the same way: the index takes
// its bounds and the deletion takes soundings out of it.
TEST_F(LiveMapLoad, DamagedLogsMendedForTheIndexAndTheDeletion) {
    makeCard(0, true);
    useCard(0);
    LogSpec damaged;
    damaged.samples = samplesNorth(kLat, kLon, 20, 1.0);
    damaged.check = 777;
    const std::string log = cardLogs(0) + "24010100.qzu";
    ASSERT_TRUE(writeLog(log, damaged));
    ASSERT_TRUE(load(kLat, kLon));
    EXPECT_EQ(loaded().size(), 20u);
    EXPECT_TRUE(std::filesystem::exists(log + ".damaged"));
    EXPECT_EQ(DataFileMng_Index.s32IndexSize, 1);

    ASSERT_TRUE(writeLog(log, damaged));
    std::filesystem::remove(log + ".damaged");
    // A circle of 3 m across around the third sounding takes those 1 m either side with it.
    U_DATAFILEMNG_s32DeleteData(damaged.samples[2].lat, damaged.samples[2].lon, 3.0);
    EXPECT_TRUE(std::filesystem::exists(log + ".damaged"));
    const QZLOG_HEADER h = header(log);
    EXPECT_TRUE(QZLOG_bReadable(&h));
    EXPECT_EQ(h.u32Count, 17u);
}

// 432,000 soundings fill the store: the last block that would pass it ends its file, and no file
// is started once the store is nearly full.
TEST_F(LiveMapLoad, Capacity) {
    for (int f = 0; f < 13; f++) {
        LogSpec s;
        for (int i = 0; i < 36000; i++) {
            const int row = i / 1000, col = i % 1000;
            s.samples.push_back({kLat - kHalf * 0.9 + (f * 36 + row) * 0.4 * kHalf / 470,
                                 kLon - halfWidth() * 0.9 + col * 0.9 * halfWidth() * 2 / 1000, 5.0f, 0, 1,
                                 1});
        }
        char name[16];
        snprintf(name, sizeof name, "240101%02X.qzu", f);
        ASSERT_TRUE(writeLog(internal() + name, s));
    }
    ASSERT_TRUE(load(kLat, kLon));
    // 11 whole files, then 580 blocks of 62 samples of the twelfth; its last 40 would pass 431,999.
    EXPECT_EQ(DataFileMng.s32AddIndex, 11 * 36000 + 580 * 62);
    EXPECT_EQ(DataFileMng.s32AddDataPointsFromFileBeforeSD, DataFileMng.s32AddIndex);
    EXPECT_EQ(DataFileMng.s32FilesRead, 12);
}

// A cancelled load ends at the next directory entry and takes no shoreline.
TEST_F(LiveMapLoad, Cancel) {
    makeCard(0, true);
    std::filesystem::create_directories(cardLogs(0));
    for (int f = 0; f < 4; f++) {
        LogSpec s;
        s.samples = samplesNorth(kLat + f * 1e-3, kLon, 10, 1.0);
        ASSERT_TRUE(writeLog(cardLogs(0) + "2401010" + std::to_string(f) + ".qzu", s));
    }
    shorelinePoints(0, {{kLat, kLon + 1e-4}});
    useCard(0);
    ASSERT_TRUE(U_DATAFILEMNG_bLoadAddData_Setup(kLat, kLon));
    // A budget of 0 takes one directory entry per call.
    while (DataFileMng.s32FilesRead == 0) ASSERT_FALSE(U_DATAFILEMNG_bLoadAddData_GetFiles(0));
    const S32 after = DataFileMng.s32FilesRead;
    EXPECT_EQ(after, 1);
    DataFileMng.bLoaderCancelFlag = TRUE;
    EXPECT_TRUE(U_DATAFILEMNG_bLoadAddData_GetFiles(0));
    EXPECT_EQ(DataFileMng.s32FilesRead, after);
    EXPECT_EQ(DataFileMng.s32AddIndex, DataFileMng.s32AddDataPointsFromFileBeforeSD) << "no shoreline";
    EXPECT_TRUE(U_DATAFILEMNG_bLoadAddData_Finalize());
    // The next load starts afresh and takes everything.
    ASSERT_TRUE(load(kLat, kLon));
    EXPECT_EQ(DataFileMng.s32FilesRead, 4);
    EXPECT_EQ(DataFileMng.s32AddDataPointsFromFileBeforeSD, 40);
    EXPECT_EQ(DataFileMng.s32AddIndex, 41) << "the card's shoreline point";
}

// The three ranges: shared-tile soundings, log soundings, shoreline points, by the shoreline choice.
TEST_F(LiveMapLoad, SharedTilesAndShoreline) {
    makeCard(0, true, true);
    LogSpec own;
    own.samples = samplesNorth(kLat, kLon, 3, 1.0);
    std::filesystem::create_directories(cardLogs(0));
    ASSERT_TRUE(writeLog(cardLogs(0) + "24010100.qzu", own));
    sharedSoundings(0, {{kLat + 1e-4, kLon, 3},
                        {kLat + 2e-4, kLon, 3},
                        {kLat + 1e-4, kLon + 1e-4, 3},
                        {kLat + 2e-4, kLon + 1e-4, 3},
                        {kLat + 3e-4, kLon, 0},
                        {kLat + 3e-4, kLon + 1e-4, 0}});
    shorelinePoints(0, {{kLat + 4e-4, kLon}, {kLat + 1, kLon}});
    H_DATABASE_bUpdateValueU32(FCC("SACC"), 2, P_NORMAL);
    useCard(0);
    struct Case {
        S32 useShoreline, pellisk, flatrule;
        S32 shoreline;
    };
    const Case cases[] = {{1, 0, 0, 3}, {2, 1, 0, 2}, {2, 0, 1, 1}, {2, 1, 1, 3}, {0, 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.useShoreline << c.pellisk << c.flatrule);
        U_DATAFILEMNG_vSetUseShoreline(c.useShoreline);
        U_DATAFILEMNG_vSetUsePelliskData(c.pellisk);
        U_DATAFILEMNG_vSetUseFlatruleCard(c.flatrule);
        ASSERT_TRUE(load(kLat, kLon));
        EXPECT_EQ(DataFileMng.s32InUseDataMode, QUARVIS_DATA_USE_MODE_SOCIAL_LOCAL);
        EXPECT_EQ(DataFileMng.s32AddDataPointsFromSocial, 4);
        EXPECT_EQ(DataFileMng.s32AddDataPointsFromFileBeforeSD, 4 + 3);
        EXPECT_EQ(DataFileMng.s32AddIndex, 4 + 3 + c.shoreline);
    }
    // With enough own shallow soundings the automatic choice takes no other shoreline.
    LogSpec shallow;
    shallow.samples = samplesNorth(kLat + 3e-3, kLon, 5, 1.0, 0.0f);
    ASSERT_TRUE(writeLog(cardLogs(0) + "24010101.qzu", shallow));
    U_DATAFILEMNG_vSetUseShoreline(1);
    useCard(0);
    ASSERT_TRUE(load(kLat, kLon));
    EXPECT_EQ(DataFileMng.nSLcnt, 5);
    EXPECT_EQ(DataFileMng.s32AddIndex, DataFileMng.s32AddDataPointsFromFileBeforeSD);
}

// The older one-call loader: every log of the folder in one go, no index; while simulating, the
// track's share moves the playback on by the soundings it took.
TEST_F(LiveMapLoad, OneCallLoader) {
    makeCard(0, true);
    std::filesystem::create_directories(cardLogs(0));
    LogSpec s;
    s.samples = samplesNorth(kLat, kLon, 4, 1.0);
    ASSERT_TRUE(writeLog(cardLogs(0) + "24010100.qzu", s));
    LogSpec far;
    far.samples = samplesNorth(kLat + 1, kLon, 4, 1.0);
    ASSERT_TRUE(writeLog(cardLogs(0) + "24010101.qzu", far));
    useCard(0);
    EXPECT_TRUE(U_DATAFILEMNG_bLoadAddData(kLat, kLon));
    EXPECT_EQ(DataFileMng.s32AddIndex, 4);
    EXPECT_EQ(DataFileMng.s32AddDataPointsFromFileBeforeSD, 4);
    EXPECT_FALSE(std::filesystem::exists(cardLogs(0) + "index.qzi"));
    EXPECT_FALSE(U_DATAFILEMNG_bLoadAddData(kLat + 0.5, kLon));

    U_DATAFILEMNG_vSetSimulationMode(TRUE);
    U_DATAFILEMNG_vSetSimulationPosition(kLat, kLon);
    U_DATAFILEMNG_vSetActiveLogPath(-1);
    U_DATAFILEMNG_vFindNextSequence("/usr/tessix/qz_sim");
    EXPECT_FALSE(U_DATAFILEMNG_bLoadAddData(kLat, kLon)) << "nothing recorded in files while simulating";
    EXPECT_EQ(DataFileMng.s32AddIndex, 0);
}

class LiveMapIndex : public LiveMapLoad {
protected:
    void SetUp() override {
        LiveMapLoad::SetUp();
        makeCard(0, true);
        std::filesystem::create_directories(cardLogs(0));
    }
    // The index file's count and keys.
    std::vector<std::string> indexNames() const {
        const std::vector<U8> b = tessix_test::readBytes(cardLogs(0) + "index.qzi");
        std::vector<std::string> out;
        if (b.size() < 4) return out;
        S32 n;
        memcpy(&n, b.data(), 4);
        if (n < 0 || b.size() != 4 + 40 * (size_t)n) return {"size mismatch"};
        for (S32 i = 0; i < n; i++) {
            char name[9] = {};
            memcpy(name, &b[4 + 32 * (size_t)n + 8 * (size_t)i], 8);
            out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static LogSpec near(int k) {
        LogSpec s;
        s.samples = samplesNorth(kLat + k * 1e-4, kLon, 2, 1.0);
        return s;
    }
};

// The index is built from the logs, replaced when it cannot be read, kept in step with the folder
// and used to pass far logs over without opening them.
TEST_F(LiveMapIndex, BuiltSyncedAndUsed) {
    ASSERT_TRUE(writeLog(cardLogs(0) + "24010100.qzu", near(0)));
    ASSERT_TRUE(writeLog(cardLogs(0) + "24010101.qzu", near(1)));
    // A log of another version stays out of the index.
    LogSpec foreign = near(2);
    foreign.version = 12;
    ASSERT_TRUE(writeLog(cardLogs(0) + "24010102.qzu", foreign));
    useCard(0);
    ASSERT_TRUE(load(kLat, kLon));
    EXPECT_TRUE(DataFileMng_Index.bHasIndex);
    EXPECT_EQ(indexNames(), (std::vector<std::string>{"24010100", "24010101"}));
    EXPECT_EQ(DataFileMng.s32AddIndex, 4);

    // A log transferred into the folder joins the index at the next load; as long as its entry lies
    // far, its file is passed over, whatever it holds by then.
    std::vector<LogSample> farSamples = near(0).samples;
    for (LogSample& s : farSamples) s.lat += 1.0;
    writeActiveLog(cardLogs(0) + "actvelog.qzu", (U32)time(nullptr), farSamples);
    ASSERT_TRUE(U_DATAFILEMNG_bCheckTransferLog());
    const std::string dated = today() + "00";
    opt_nolog = FALSE;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(load(kLat, kLon));
    const std::string said = testing::internal::GetCapturedStdout();
    opt_nolog = TRUE;
    EXPECT_NE(said.find("U_DATAFILEMNG_vSyncIndex: new file! " + dated + ".qzu, hash: "), std::string::npos)
        << said;
    std::vector<std::string> want = {"24010100", "24010101", dated};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(indexNames(), want);
    ASSERT_TRUE(writeLog(cardLogs(0) + dated + ".qzu", near(3)));
    ASSERT_TRUE(load(kLat, kLon));
    EXPECT_EQ(DataFileMng.s32AddIndex, 4);

    // A removed log leaves the index at the next synchronisation.
    std::filesystem::remove(cardLogs(0) + "24010100.qzu");
    ASSERT_TRUE(load(kLat, kLon));
    want.erase(std::find(want.begin(), want.end(), "24010100"));
    EXPECT_EQ(indexNames(), want);
}

// An index file that cannot be believed is made anew from the folder.
TEST_F(LiveMapIndex, UnreadableIndexIsRebuilt) {
    ASSERT_TRUE(writeLog(cardLogs(0) + "24010100.qzu", near(0)));
    struct Case {
        const char* what;
        std::vector<U8> bytes;
    };
    std::vector<U8> count5001(4 + 40 * 5001, 0);
    const S32 n5001 = 5001;
    memcpy(count5001.data(), &n5001, 4);
    std::vector<U8> shortKeys(4 + 40 * 2 - 3, 0);
    const S32 n2 = 2;
    memcpy(shortKeys.data(), &n2, 4);
    const std::vector<Case> cases = {{"count 5001", count5001},
                                     {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
                                     {"keys cut", shortKeys},
                                     {"two bytes", {1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(tessix_test::writeBytes(cardLogs(0) + "index.qzi", c.bytes));
        useCard(0);
        ASSERT_TRUE(load(kLat, kLon));
        EXPECT_EQ(indexNames(), std::vector<std::string>{"24010100"});
        EXPECT_EQ(DataFileMng.s32AddIndex, 2);
    }
}

// A pipe named like the index is neither read nor written (either would hold the task): the index
// is built from the logs and used from memory.
TEST_F(LiveMapIndex, PipeInPlaceOfTheIndex) {
    ASSERT_TRUE(writeLog(cardLogs(0) + "24010100.qzu", near(0)));
    LogSpec far = near(1);
    for (LogSample& s : far.samples) s.lat += 1.0;
    ASSERT_TRUE(writeLog(cardLogs(0) + "24010101.qzu", far));
    ASSERT_EQ(mkfifo((cardLogs(0) + "index.qzi").c_str(), 0600), 0);
    useCard(0);
    ASSERT_TRUE(load(kLat, kLon));
    EXPECT_TRUE(DataFileMng_Index.bHasIndex);
    EXPECT_EQ(DataFileMng_Index.s32IndexSize, 2);
    EXPECT_EQ(DataFileMng.s32AddIndex, 2);
    EXPECT_EQ(std::filesystem::status(cardLogs(0) + "index.qzi").type(), std::filesystem::file_type::fifo);
}

// A folder of 5000 logs overruns the index: every log is then read by its header.
TEST_F(LiveMapIndex, Overrun) {
    for (int i = 0; i < 5000; i++) {
        char name[16];
        snprintf(name, sizeof name, "%06d%02X.qzu", 100 + i / 250, i % 250);
        ASSERT_TRUE(writeLog(cardLogs(0) + name, near(i % 7)));
    }
    useCard(0);
    ASSERT_TRUE(load(kLat, kLon));
    EXPECT_TRUE(DataFileMng_Index.bIndexOverrun);
    EXPECT_FALSE(std::filesystem::exists(cardLogs(0) + "index.qzi"));
    EXPECT_EQ(DataFileMng.s32FilesRead, 5000);
    EXPECT_EQ(DataFileMng.s32AddIndex, 2 * 5000);
}

// While simulating a load brings no soundings: the track shows only as far as it has been
// recorded (the active log, in memory), and its playback starts at its first point.
TEST_F(LiveMapLoad, SimulatedTrackIsNotLoadedUnrecorded) {
    U_DATAFILEMNG_vSetSimulationMode(TRUE);
    U_DATAFILEMNG_vSetSimulationPosition(57.8253666, 11.6242166);
    U_DATAFILEMNG_vSetActiveLogPath(-1);
    U_DATAFILEMNG_vFindNextSequence("/usr/tessix/qz_sim");
    load(57.8253666, 11.6242166);
    EXPECT_EQ(DataFileMng.s32AddIndex, 0);
    EXPECT_EQ(DataFileMng.s32AddDataSize, 0);
    double lat, lon;
    float d;
    ASSERT_TRUE(U_DATAFILEMNG_bGetNextSimulationData(&lat, &lon, &d));
    EXPECT_EQ(lat, DataFileMng.dSimLogLat[0]);
    EXPECT_FLOAT_EQ(d, 19.06f);
}

}  // namespace
}  // namespace livemap_test

// The active log, its transfer into dated logs, their names and sequences, the move to a card and
// the setters.

#include <sys/stat.h>

#include <set>

#include "livemap_env.h"

namespace livemap_test {
namespace {

using tessix_test::readBytes;
using tessix_test::samplesNorth;
using tessix_test::writeFile;

class LiveMapLogs : public LiveMapTest {};

// Which entries the scans take for logs: the removal of the internal logs deletes exactly those.
TEST_F(LiveMapLogs, LogFileNames) {
    struct Name {
        std::string name;
        bool log;
    };
    const std::vector<Name> names = {
        {"ACTVELOG.QZU", true},
        {"x.QZU", true},
        {"24030500.QzU", true},
        {"abcqzu", true},
        {std::string(125, 'a') + "qzu", true},
        {"actvelog.qzu", false},
        {"active~1.qzu", false},
        {"index.qzi", false},
        {".qzu", false},
        {std::string(126, 'a') + "qzu", false},
        {"24030500.qzu.tmp", false},
        {"24030500.qz", false},
    };
    for (const Name& n : names) ASSERT_TRUE(writeFile(internal() + n.name, "data")) << n.name;
    U_DATAFILEMNG_vRemoveAllInternalFiles();
    for (const Name& n : names) EXPECT_EQ(std::filesystem::exists(internal() + n.name), !n.log) << n.name;
}

struct SequenceCase {
    const char* what;
    time_t start;
    std::vector<std::string> present;
    std::string expected;
};

// The dated name of a transferred log: the start's local day and the next free sequence of that day.
TEST_F(LiveMapLogs, DatedNamesAndSequences) {
    const time_t lateEvening = utc(2024, 3, 5, 23, 59);
    const std::vector<SequenceCase> cases = {
        {"empty folder", lateEvening, {}, "24030500.qzu"},
        {"after 00 and 01", lateEvening, {"24030500.qzu", "24030501.qzu"}, "24030502.qzu"},
        {"after 0A", lateEvening, {"2403050A.qzu"}, "2403050B.qzu"},
        {"other days and other names do not count",
         lateEvening,
         {"24030600.qzu", "24030409.qzu", "2403050F.qzi", "240305FE.qzu.tmp", "24030509.QZU"},
         "2403050A.qzu"},
        {"the year 2000 is 00", utc(2000, 1, 1, 12, 0), {}, "00010100.qzu"},
        {"after FF a third digit", lateEvening, {"240305FF.qzu"}, "240305100.qzu"},
        // The rule reads "10" from "240305100.qzu": the next name is still a free one.
        {"no log is written over", lateEvening, {"240305FF.qzu", "240305100.qzu"}, "240305101.qzu"},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(internal());
        std::filesystem::create_directories(internal());
        for (const std::string& n : c.present) ASSERT_TRUE(writeFile(internal() + n, "old " + n));
        writeActiveLog(internal() + "actvelog.qzu", (U32)c.start, samplesNorth(57.0, 11.0, 3, 2.0));
        EXPECT_TRUE(U_DATAFILEMNG_bCheckTransferLog());
        std::vector<std::string> want = c.present;
        want.push_back(c.expected);
        std::sort(want.begin(), want.end());
        EXPECT_EQ(names(internal()), want);
        for (const std::string& n : c.present) EXPECT_EQ(tessix_test::readFile(internal() + n), "old " + n);
        const QZLOG_HEADER h = header(internal() + c.expected);
        EXPECT_EQ(h.u32StartTime, (U32)c.start);
        EXPECT_EQ(h.u32Count, 3u);
    }
}

// Logs started one after the other on one day: 00, 01, 02 of today.
TEST_F(LiveMapLogs, ThreeLogsOfOneDay) {
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());
        EXPECT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(57.0 + i, 11.0, 4.5f, 1.0f, 2.0f));
        EXPECT_TRUE(U_DATAFILEMNG_bCheckTransferLog());
    }
    const std::string d = today();
    EXPECT_EQ(logs(internal()), (std::vector<std::string>{d + "00.qzu", d + "01.qzu", d + "02.qzu"}));
    EXPECT_FALSE(std::filesystem::exists(internal() + "actvelog.qzu"));
}

// A new log's header and sub-header: open, with the water type and the hardness gain of its start.
TEST_F(LiveMapLogs, NewLogHeader) {
    H_DATABASE_bUpdateValueU32(FCC("SSWA"), 3, P_NORMAL);
    U_DATAFILEMNG_vSetBTGain(10);
    const U32 before = (U32)time(nullptr);
    ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());
    ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(57.5, 11.25, 7.5f, 3.0f, 0.5f));
    const U32 after = (U32)time(nullptr);
    const std::vector<U8> b = readBytes(internal() + "actvelog.qzu");
    ASSERT_EQ(b.size(), 96u);
    QZLOG_HEADER h;
    QZLOG_vDecodeHeader(b.data(), &h);
    EXPECT_EQ(h.u32Version, 11u);
    EXPECT_GE(h.u32StartTime, before);
    EXPECT_LE(h.u32StartTime, after);
    EXPECT_EQ(h.u32Version2, 10u);
    EXPECT_EQ(std::vector<U8>(b.begin() + 12, b.begin() + 56), std::vector<U8>(44, 0));
    EXPECT_EQ(std::vector<U8>(b.begin() + 56, b.begin() + 60), (std::vector<U8>{1, 0, 0, 7}));
    EXPECT_FLOAT_EQ(QZLOG_fGet(&b[60]), 10.0f);
    EXPECT_EQ(QZLOG_dGet(&b[64]), 57.5);
    EXPECT_EQ(QZLOG_dGet(&b[72]), 11.25);
    EXPECT_EQ(QZLOG_fGet(&b[80]), 7.5f);
    EXPECT_EQ(QZLOG_u32Get(&b[84]), DataFileMng.u32ActiveLogTimeStampms[0]);
    EXPECT_EQ(QZLOG_fGet(&b[88]), 3.0f);
    EXPECT_EQ(QZLOG_fGet(&b[92]), 0.5f);
}

// The 36,000th sample is stored and written; the next one closes the full log and is lost; the one
// after that opens the new log.
TEST_F(LiveMapLogs, FullActiveLogRestarts) {
    ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());
    const auto lat = [](int i) { return 50.0 + i * 1e-5; };
    for (int i = 0; i < 36000; i++) ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(lat(i), 10.0, 3.0f, 1, 1));
    EXPECT_EQ(DataFileMng.s32ActiveLogIndex, 36000);
    EXPECT_EQ(std::filesystem::file_size(internal() + "actvelog.qzu"), 64u + 36000u * 32u);
    EXPECT_FALSE(DataFileMng.bActiveLogRestarted);

    EXPECT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(lat(36000), 10.0, 3.0f, 1, 1));
    EXPECT_TRUE(DataFileMng.bActiveLogRestarted);
    EXPECT_EQ(DataFileMng.s32ActiveLogIndex, 0);
    const std::string full = internal() + today() + "00.qzu";
    EXPECT_EQ(header(full).u32Count, 36000u);
    EXPECT_EQ(header(full).dLatMax, lat(35999));
    EXPECT_EQ(std::filesystem::file_size(internal() + "actvelog.qzu"), 64u);

    EXPECT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(lat(36001), 10.0, 3.0f, 1, 1));
    EXPECT_EQ(DataFileMng.s32ActiveLogIndex, 1);
    const std::vector<U8> b = readBytes(internal() + "actvelog.qzu");
    ASSERT_EQ(b.size(), 96u);
    EXPECT_EQ(QZLOG_dGet(&b[64]), lat(36001));
}

// What the transfer makes of the active log's length: whole samples only; none at all removes it
// without using a sequence number.
TEST_F(LiveMapLogs, TransferCountsWholeSamples) {
    struct Case {
        int samples;
        size_t extra;
        bool dated;
    };
    const Case cases[] = {{0, 0, false}, {0, 31, false}, {2, 0, true}, {3, 17, true}, {1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.samples << " samples, " << c.extra << " bytes more");
        std::filesystem::remove_all(internal());
        std::filesystem::create_directories(internal());
        writeActiveLog(internal() + "actvelog.qzu", 1700000000, samplesNorth(57.0, 11.0, c.samples, 1.0),
                       c.extra);
        EXPECT_EQ(U_DATAFILEMNG_bCheckTransferLog(), c.dated ? TRUE : FALSE);
        EXPECT_FALSE(std::filesystem::exists(internal() + "actvelog.qzu"));
        if (!c.dated) {
            EXPECT_TRUE(logs(internal()).empty());
            writeActiveLog(internal() + "actvelog.qzu", 1700000000, samplesNorth(57.0, 11.0, 1, 1.0));
            ASSERT_TRUE(U_DATAFILEMNG_bCheckTransferLog());
        }
        const std::vector<std::string> l = logs(internal());
        ASSERT_EQ(l, std::vector<std::string>{date(1700000000) + "00.qzu"});
        const QZLOG_HEADER h = header(internal() + l[0]);
        const U32 n = c.dated ? (U32)c.samples : 1u;
        EXPECT_EQ(h.u32Count, n);
        EXPECT_EQ(h.u32Closed, 1u);
        EXPECT_TRUE(QZLOG_bReadable(&h));
        EXPECT_EQ(std::filesystem::file_size(internal() + l[0]), 64u + 32u * n);
    }
}

// The dated copy is written under another name and checked before the active log goes; when it
// fails, the active log stays for the next transfer, and no new log is started over it.
TEST_F(LiveMapLogs, FailedTransferKeepsTheActiveLog) {
    const std::vector<LogSample> samples = samplesNorth(57.0, 11.0, 100, 1.0);
    const std::string active = internal() + "actvelog.qzu";
    const std::string dated = internal() + date(1700000000) + "00.qzu";
    enum Fault { kTempNameTaken, kStorageFull };
    for (Fault fault : {kTempNameTaken, kStorageFull}) {
        SCOPED_TRACE(fault == kTempNameTaken ? "temporary name taken" : "storage full");
        std::filesystem::remove_all(internal());
        std::filesystem::create_directories(internal());
        writeActiveLog(active, 1700000000, samples);
        const std::vector<U8> before = readBytes(active);
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (fault == kTempNameTaken) std::filesystem::create_directories(dated + ".tmp");
            if (fault == kStorageFull) limit = std::make_unique<FileSizeLimit>(2000);
            EXPECT_FALSE(U_DATAFILEMNG_bCheckTransferLog());
            EXPECT_EQ(readBytes(active), before);
            EXPECT_FALSE(std::filesystem::exists(dated));
            EXPECT_FALSE(U_DATAFILEMNG_bStartNewLog());
            EXPECT_EQ(readBytes(active), before) << "a new log must not start over the kept one";
            std::filesystem::remove_all(dated + ".tmp");
        }
        EXPECT_EQ(names(internal()), std::vector<std::string>{"actvelog.qzu"});
        EXPECT_TRUE(U_DATAFILEMNG_bStartNewLog());
        EXPECT_EQ(readBytes(dated).size(), before.size());
        EXPECT_EQ(header(dated).u32Count, 100u);
        EXPECT_EQ(std::filesystem::file_size(active), 64u);
        U_DATAFILEMNG_bCheckTransferLog();
    }
}

// A sample that does not reach the file is reported and stays in memory.
TEST_F(LiveMapLogs, UnwrittenSampleStaysInMemory) {
    ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());
    ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(57.0, 11.0, 3.0f, 1, 1));
    {
        FileSizeLimit limit(96);
        EXPECT_FALSE(U_DATAFILEMNG_bAddPointToActiveLog(57.1, 11.0, 4.0f, 1, 1));
    }
    EXPECT_EQ(DataFileMng.s32ActiveLogIndex, 2);
    EXPECT_EQ(DataFileMng.dActiveLogLat[1], 57.1);
}

// Choosing a card with an unfinished log in its folder closes that log before anything new is logged.
TEST_F(LiveMapLogs, UnfinishedLogOnTheChosenCard) {
    makeCard(0);
    std::filesystem::create_directories(cardLogs(0));
    writeActiveLog(cardLogs(0) + "actvelog.qzu", 1700000000, samplesNorth(57.0, 11.0, 5, 1.0));
    useCard(0);
    const std::string dated = date(1700000000) + "00.qzu";
    EXPECT_EQ(names(cardLogs(0)), std::vector<std::string>{dated});
    EXPECT_EQ(header(cardLogs(0) + dated).u32Count, 5u);
    ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());
    EXPECT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(58.0, 12.0, 1.0f, 1, 1));
    EXPECT_EQ(std::filesystem::file_size(cardLogs(0) + "actvelog.qzu"), 96u);
    EXPECT_EQ(std::string(DataFileMng.cBasePath), cardLogs(0));
}

// An active log the store cannot read is set aside as it is, never turned into a dated log no reader
// takes nor started over; a version 10 active log (20-byte samples, no sub-header) becomes a dated
// log of its samples.
TEST_F(LiveMapLogs, UnreadableActiveLogIsSetAside) {
    const std::string active = internal() + "actvelog.qzu";
    struct Case {
        const char* what;
        U32 version;
        size_t cut;
    } cases[] = {
        {"version 99", 99, 0}, {"version 0", 0, 0}, {"no whole header", 11, 30}, {"no sub-header", 11, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(internal());
        std::filesystem::create_directories(internal());
        LogSpec s;
        s.version = c.version;
        s.closed = 0;
        s.samples = samplesNorth(57.0, 11.0, 19, 1.0);
        s.latMax = s.latMin = s.lonMax = s.lonMin = 0.0;
        s.check = s.count = 0;
        std::vector<U8> b = tessix_test::logBytes(s);
        if (c.cut) b.resize(c.cut);
        ASSERT_TRUE(tessix_test::writeBytes(active, b));
        opt_nolog = FALSE;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(U_DATAFILEMNG_bCheckTransferLog());
        const std::string said = testing::internal::GetCapturedStdout();
        opt_nolog = TRUE;
        EXPECT_NE(said.find("set aside as " + active + ".damaged"), std::string::npos) << said;
        EXPECT_EQ(names(internal()), std::vector<std::string>{"actvelog.qzu.damaged"});
        EXPECT_EQ(readBytes(active + ".damaged"), b);
        EXPECT_TRUE(U_DATAFILEMNG_bStartNewLog()) << "logging goes on in a new log";
        EXPECT_EQ(readBytes(active + ".damaged"), b);
        U_DATAFILEMNG_bCheckTransferLog();
    }

    std::filesystem::remove_all(internal());
    std::filesystem::create_directories(internal());
    LogSpec v10;
    v10.version = 10;
    v10.closed = 0;
    v10.samples = samplesNorth(57.0, 11.0, 7, 1.0);
    v10.latMax = v10.latMin = v10.lonMax = v10.lonMin = 0.0;
    v10.check = v10.count = 0;
    std::vector<U8> b = tessix_test::logBytes(v10);
    b.resize(b.size() + 13, 0x5A);
    ASSERT_TRUE(tessix_test::writeBytes(active, b));
    ASSERT_TRUE(U_DATAFILEMNG_bCheckTransferLog());
    const std::string dated = internal() + date(v10.start) + "00.qzu";
    const QZLOG_HEADER h = header(dated);
    EXPECT_TRUE(QZLOG_bReadable(&h));
    EXPECT_EQ(h.u32Version, 10u);
    EXPECT_EQ(h.u32Count, 7u);
    EXPECT_EQ(h.dLatMax, v10.samples[6].lat);
    EXPECT_EQ(std::filesystem::file_size(dated), 56u + 20u * 7);
}

// Moving internal logs to a card: today's follow the card's sequences, others keep their names, a
// name the card already holds is never written over, and a log leaves internal storage only once
// its copy is whole.
TEST_F(LiveMapLogs, MoveToCard) {
    const std::string d = today();
    makeCard(1);
    std::filesystem::create_directories(cardLogs(1));
    ASSERT_TRUE(writeFile(cardLogs(1) + d + "00.qzu", "card 00"));
    ASSERT_TRUE(writeFile(cardLogs(1) + d + "01.qzu", "card 01"));
    ASSERT_TRUE(writeFile(cardLogs(1) + "23010100.qzu", "card 23010100"));
    ASSERT_TRUE(writeFile(internal() + d + "00.qzu", "internal today 00"));
    ASSERT_TRUE(writeFile(internal() + d + "01.qzu", "internal today 01"));
    ASSERT_TRUE(writeFile(internal() + "23010100.qzu", "internal 23010100"));
    ASSERT_TRUE(writeFile(internal() + "22123105.qzu", "internal 22123105"));
    ASSERT_TRUE(writeFile(internal() + "index.qzi", "index"));
    useCard(1);
    U_DATAFILEMNG_vMoveFilesToMMC();

    EXPECT_EQ(names(internal()), std::vector<std::string>{"index.qzi"});
    EXPECT_EQ(tessix_test::readFile(cardLogs(1) + d + "00.qzu"), "card 00");
    EXPECT_EQ(tessix_test::readFile(cardLogs(1) + d + "01.qzu"), "card 01");
    const std::set<std::string> moved = {tessix_test::readFile(cardLogs(1) + d + "02.qzu"),
                                         tessix_test::readFile(cardLogs(1) + d + "03.qzu")};
    EXPECT_EQ(moved, (std::set<std::string>{"internal today 00", "internal today 01"}));
    EXPECT_EQ(tessix_test::readFile(cardLogs(1) + "22123105.qzu"), "internal 22123105");
    EXPECT_EQ(tessix_test::readFile(cardLogs(1) + "23010100.qzu"), "card 23010100");
    EXPECT_EQ(tessix_test::readFile(cardLogs(1) + "23010101.qzu"), "internal 23010100");
    EXPECT_EQ(logs(cardLogs(1)).size(), 7u);
}

TEST_F(LiveMapLogs, FailedMoveKeepsTheInternalLog) {
    makeCard(0);
    std::filesystem::create_directories(cardLogs(0));
    const std::string big(10000, 'x');
    ASSERT_TRUE(writeFile(internal() + "23010100.qzu", big));
    useCard(0);
    {
        FileSizeLimit limit(6000);
        U_DATAFILEMNG_vMoveFilesToMMC();
    }
    EXPECT_EQ(tessix_test::readFile(internal() + "23010100.qzu"), big);
    EXPECT_TRUE(logs(cardLogs(0)).empty());
    U_DATAFILEMNG_vMoveFilesToMMC();
    EXPECT_EQ(tessix_test::readFile(cardLogs(0) + "23010100.qzu"), big);
    EXPECT_TRUE(logs(internal()).empty());
}

// The bottom value shown and the hardness gain follow their settings; other values change nothing.
TEST_F(LiveMapLogs, Setters) {
    struct Gain {
        S32 setting;
        float gain;
    };
    for (const Gain& g : {Gain{0, 1.0f}, Gain{10, 10.0f}, Gain{-10, 0.1f}, Gain{5, 3.1622777f}}) {
        U_DATAFILEMNG_vSetBTGain(g.setting);
        EXPECT_FLOAT_EQ(DataFileMng.fBTGain, g.gain) << g.setting;
    }
    struct Type {
        U32 value;
        S32 selector;
        const float* shown;
    };
    const DataFileMng_Struct& m = DataFileMng;
    const Type types[] = {{2, 2, m.fActiveLogWeed},
                          {5, 2, m.fActiveLogWeed},
                          {1, 1, m.fActiveLogHardness},
                          {0, 0, m.fActiveLogHardness},
                          {3, 0, m.fActiveLogHardness}};
    for (const Type& t : types) {
        U_DATAFILEMNG_vSetBTDataType(t.value);
        EXPECT_EQ(m.s32BTDataSelector, t.selector) << t.value;
        EXPECT_EQ(m.pfActiveLogBT, t.shown) << t.value;
    }
}

// While simulating no file is written anywhere: starting and closing logs succeed at once and
// soundings stay in memory, at most twice the track's length.
TEST_F(LiveMapLogs, NoFileWhileSimulating) {
    std::filesystem::remove_all(internal());
    U_DATAFILEMNG_vSetSimulationMode(TRUE);
    U_DATAFILEMNG_vSetActiveLogPath(-1);
    U_DATAFILEMNG_vFindNextSequence("/usr/tessix/qz_sim");
    EXPECT_EQ(std::string(DataFileMng.cBasePath), m_data.path() + "/qz_sim/");
    EXPECT_TRUE(U_DATAFILEMNG_bStartNewLog());
    for (int i = 0; i < 3000; i++)
        EXPECT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(57.0 + i * 1e-5, 11, 5, 1, 1));
    EXPECT_EQ(DataFileMng.s32ActiveLogIndex, 2 * 1215);
    EXPECT_TRUE(U_DATAFILEMNG_bCheckTransferLog());
    U_DATAFILEMNG_vRemoveAllInternalFiles();
    U_DATAFILEMNG_vMoveFilesToMMC();
    EXPECT_GT(U_DATAFILEMNG_s32DeleteData(57.0, 11.0, 20.0), 0);
    for (const std::string& top : {m_data.path(), m_root.path()})
        for (const auto& e : std::filesystem::recursive_directory_iterator(top))
            EXPECT_FALSE(e.is_regular_file() && e.path().filename() != U_SOCIALDATAMNG_KEY_FILE) << e.path();
}

}  // namespace
}  // namespace livemap_test

// The livemap tool as a user runs it, and an independent reader of the log format (qzlogs.py)
// agreeing with it field by field on logs it wrote and on logs of every kind.

#include <stdio.h>
#include <sys/stat.h>

#include <cmath>
#include <sstream>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "graphics/g_png.h"
#include "livemap_env.h"

namespace livemap_test {
namespace {

using tessix_test::runProgram;
using tessix_test::samplesNorth;
using tessix_test::writeLog;

class LiveMapTool : public LiveMapTest {
protected:
    std::string run(const std::vector<std::string>& args, const std::string& input = "", int want = 0) {
        std::vector<std::string> argv = {LIVEMAP_BIN};
        argv.insert(argv.end(), args.begin(), args.end());
        std::string out;
        EXPECT_EQ(runProgram(argv, input, &out), want) << args[0] << "\n" << out;
        return out;
    }
    std::string qzlogs(const std::string& folder) {
        std::string out;
        EXPECT_EQ(runProgram({"/usr/bin/python3", QZLOGS_PY, folder, "--samples"}, "", &out), 0);
        return out;
    }
    static std::string soundings(int n, double lat, double lon) {
        std::ostringstream s;
        s.precision(12);
        for (int i = 0; i < n; i++)
            s << lat + i * 1e-5 << ", " << lon << " " << 2.0 + (i % 50) * 0.25 << " " << (i % 7) * 0.5 << " "
              << (i % 3) * 0.1 << "\n";
        return s.str();
    }
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream s(text);
        for (std::string l; std::getline(s, l);) out.push_back(l);
        return out;
    }
};

// Logging through the tool as the task logs: a full log closes at 36,000 soundings and loses the
// one that found it full; the rest closes when logging stops.
TEST_F(LiveMapTool, LogAndListAgree) {
    const std::string out = run({"log", m_data.path()}, soundings(36002, 57.0, 11.0));
    const std::string d = today();
    EXPECT_EQ(out, "soundings 36002 unwritten 0\nclosed " + d + "00.qzu\nclosed " + d + "01.qzu\n");
    const std::string listed = run({"list", m_data.path(), "--samples"});
    EXPECT_EQ(listed, qzlogs(internal()));
    const std::vector<std::string> l = lines(listed);
    ASSERT_GE(l.size(), 36003u);
    EXPECT_NE(l[0].find("count=36000 "), std::string::npos) << l[0];
    EXPECT_NE(l[0].find(" ok"), std::string::npos) << l[0];
    EXPECT_NE(l[36001].find(d + "01.qzu size=96 "), std::string::npos) << l[36001];
    // The second log's one sounding is the 36,002nd line.
    EXPECT_NE(l[36002].find("  0 57.360010000 11.000000000 "), std::string::npos) << l[36002];
}

// Logs of every kind, an open active log and the index on a card: both readers say the same.
TEST_F(LiveMapTool, ListAgreesOnEveryKindOfLog) {
    makeCard(0, true);
    run({"-c", "0", "log", m_data.path()}, soundings(20, 57.0, 11.0));
    run({"-c", "0", "load", m_data.path(), "57.0001", "11.0"});
    ASSERT_TRUE(std::filesystem::exists(cardLogs(0) + "index.qzi"));
    LogSpec v10;
    v10.version = 10;
    v10.samples = samplesNorth(57.0, 11.0, 3, 1.0);
    ASSERT_TRUE(writeLog(cardLogs(0) + "24010100.qzu", v10));
    LogSpec flags5;
    flags5.fields = 5;
    flags5.water = 1;
    flags5.gain = 0.1f;
    flags5.samples = samplesNorth(57.0, 11.0, 3, 1.0);
    ASSERT_TRUE(writeLog(cardLogs(0) + "24010101.QZU", flags5));
    LogSpec bad = flags5;
    bad.check = 99;
    bad.fields = 0xFF;
    ASSERT_TRUE(writeLog(cardLogs(0) + "24010102.qzu", bad));
    std::vector<U8> cut = tessix_test::logBytes(flags5);
    cut.resize(cut.size() - 7);
    ASSERT_TRUE(tessix_test::writeBytes(cardLogs(0) + "24010103.qzu", cut));
    ASSERT_TRUE(tessix_test::writeFile(cardLogs(0) + "short.qzu", "tiny"));
    std::filesystem::create_directories(cardLogs(0) + "folder.qzu");
    LogSpec v9 = v10;
    v9.version = 9;
    ASSERT_TRUE(writeLog(cardLogs(0) + "24010104.qzu", v9));
    run({"-c", "0", "log", m_data.path(), "--open"}, soundings(4, 58.0, 12.0));
    const std::string listed = run({"-c", "0", "list", m_data.path(), "--samples"});
    EXPECT_EQ(listed, qzlogs(cardLogs(0)));
    for (const char* want : {"24010102.qzu size=", "rejected", "folder.qzu notfile", "short.qzu size=4 short",
                             "index.qzi size=44 count=1", "actvelog.qzu size=192 version=11", "version=9",
                             "unknown", "extra=21"})
        EXPECT_NE(listed.find(want), std::string::npos) << want << "\n" << listed;
}

// Loading, deleting and moving through the tool.
TEST_F(LiveMapTool, LoadDeleteMove) {
    run({"log", m_data.path()}, soundings(100, 57.0, 11.0));
    std::string out = run({"load", m_data.path(), "57.0005", "11.0"});
    EXPECT_NE(out.find("mode requested 1 in use 1 age limit 0 files 1\nshared 0 logs 100 shoreline 0\n"),
              std::string::npos)
        << out;
    out = run({"delete", m_data.path(), "57.0005", "11.0", "10"});
    EXPECT_EQ(out, "loaded 100 removed 9 radius 5.000\n");
    out = run({"load", m_data.path(), "57.0005", "11.0"});
    EXPECT_NE(out.find("logs 91 "), std::string::npos) << out;

    makeCard(1);
    out = run({"move", m_data.path(), "1"});
    EXPECT_EQ(out, "moved " + today() + "00.qzu\n");
    EXPECT_TRUE(logs(internal()).empty());
    out = run({"-c", "1", "load", m_data.path(), "57.0005", "11.0", "4"});
    EXPECT_NE(out.find("mode requested 4 in use 1 "), std::string::npos) << "no shared tiles on this card\n"
                                                                         << out;
    EXPECT_NE(out.find("logs 91 "), std::string::npos) << out;
}

// The card cardgen writes is a blank live-map card as the save-location menu and the card kinds
// know one ("Tkmark/qzgrddef.bin"), and a load on it takes the shared tiles and the shoreline.
TEST_F(LiveMapTool, CardgenWritesALiveMapCard) {
    makeCard(0);
    const std::string out = run({"cardgen", cardRoot(0)});
    EXPECT_NE(out.find("3 shared tiles in qzs10001.zip and qzs10002.zip"), std::string::npos) << out;
    struct stat st;
    EXPECT_EQ(stat((cardRoot(0) + "Tkmark/qzgrddef.bin").c_str(), &st), 0);
    const std::string loaded = run({"-c", "0", "load", m_data.path(), "47.5", "9.5", "2"});
    EXPECT_NE(loaded.find("mode requested 2 in use 2 "), std::string::npos) << loaded;
    EXPECT_NE(loaded.find("shared 1686 logs 0 shoreline 242"), std::string::npos) << loaded;
}

// The simulated track around an origin.
TEST_F(LiveMapTool, Sim) {
    const std::string out = run({"sim", "57.8253666", "11.6242166", "2"});
    EXPECT_EQ(out, "0 57.825268 11.623562 19.06\n1 57.825267 11.623548 19.09\n");
    run({"sim", "north", "11"}, "", 1);
}

// Input that is not a sounding list is refused before anything is logged.
TEST_F(LiveMapTool, RefusesBadInput) {
    run({"log", m_data.path()}, "57.0 11.0 5\n57.1 eleven 5\n", 1);
    EXPECT_TRUE(logs(internal()).empty());
    EXPECT_FALSE(std::filesystem::exists(internal() + "actvelog.qzu"));
}

// Soundings logged on a slope, gridded and drawn: the depth map with its labels (and the bottom map)
// covers the picture's centre, in a PNG of the size asked for.
TEST_F(LiveMapTool, RenderDrawsTheGriddedMap) {
    std::ostringstream in;
    in.precision(12);
    for (int e = -60; e <= 60; e += 2)
        for (int s = -60; s <= 60; s += 2)
            in << 57.0 - s / 111177.4733520388 << " "
               << 11.0 + e / (111177.4733520388 * std::cos(57.0 * M_PI / 180)) << " " << 3.0 + e / 20.0 << " "
               << 4.0 << " 2\n";
    run({"log", m_data.path()}, in.str());
    const std::string png = m_data.path() + "/map.png";
    const struct {
        std::vector<std::string> extra;
        const char* grid;
        bool labels;
    } cases[] = {{{}, "gridded", true},
                 {{"--rot", "30", "--scale", "0.5", "--bottom", "2", "--size", "400x300"}, "gridded", true},
                 {{"--local", "57.0,11.0"}, "gridded", true},
                 {{"--raw"}, "raw", false}};
    for (const auto& c : cases) {
        std::vector<std::string> args = {"render", m_data.path(), "57.0", "11.0", png};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const std::string out = run(args);
        EXPECT_NE(out.find(std::string("grid ") + c.grid), std::string::npos) << out;
        EXPECT_NE(out.find("depth map drawn"), std::string::npos) << out;
        EXPECT_EQ(out.find("labels 0") == std::string::npos, c.labels) << out;
        const int w = c.extra.size() > 6 ? 400 : 1000, h = c.extra.size() > 6 ? 300 : 800;
        std::vector<U16> px((size_t)w * h, 0);
        ASSERT_TRUE(G_PNG_bReadRGB565(png.c_str(), px.data(), w, h, w));
        EXPECT_NE(px[(size_t)h / 2 * w + w / 2], 0xE71C) << "the map at the centre";
        EXPECT_EQ(px[0], 0xE71C) << "no map in the corner";
    }
    run({"render", m_data.path(), "57.0", "11.0"}, "", 1);
}

}  // namespace
}  // namespace livemap_test

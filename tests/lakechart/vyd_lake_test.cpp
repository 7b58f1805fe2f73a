// Loading a fishing-spot lake from a card into internal storage and reloading it from there.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/fishspot_cards.h"
#include "fixtures/run_program.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/vyd_fishsearch.h"
#include "lakechart/vyd_utm.h"

using tessix_test::fishDataLq;
using tessix_test::FishLake;
using tessix_test::fishRecords;
using tessix_test::readBytes;
using tessix_test::writeBytes;
using tessix_test::writeFile;

namespace vyd_lake_test {

// Writes made-up lakes onto a pretend card, has CFishSearch load them, and checks both what the
// engine then reports and what it left in internal storage. A load decodes data.lq and puts the
// points, copies of the card's other files and lakeinfo.txt into one folder under lqresult;
// vLoadLakeFromInternal later rebuilds the loaded state from that folder. The cases damage the
// card before the first step or the stored copy before the second. The LakeLoad fixture supplies
// the paths of both sides, and since its engine comes from CFishSearch::instance(), it resets the
// lake data before and after each test.
FishLake lake(const std::string& name, const std::string& folder) {
    FishLake l;
    l.name = name;
    l.folder = folder;
    return l;
}

// Low byte first, so 200 becomes C8 00 00 00, the byte order in which lakeinfo.txt holds its
// numbers.
std::vector<U8> le32(U32 v) {
    return {(U8)v, (U8)(v >> 8), (U8)(v >> 16), (U8)(v >> 24)};
}

class LakeLoad : public ::testing::Test {
protected:
    tessix_test::TempDir root, data;
    CFishSearch* engine = CFishSearch::instance();
    void SetUp() override {
        tessix_test::vInitRuntime();
        // The last argument makes setenv replace a value already in the environment, so a
        // developer's own setting can't redirect the test to real directories.
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        engine->vInitLakeData();
    }
    void TearDown() override {
        // Runs while both variables are still set and the temporary directories still exist,
        // because the fixture's members are destroyed only after TearDown.
        engine->vInitLakeData();
        unsetenv("TESSIX_ROOT");
        unsetenv("TESSIX_CWD");
    }
    std::string lakes() const { return root.path() + "/mnt/mmc0/lakes"; }
    // The path is built from the folder and not the display name; the two differ in the "Alder
    // (Pine) " lake.
    std::string card(const FishLake& l, const std::string& file) const {
        return lakes() + "/" + l.folder + "/" + file;
    }
    // Without an argument this is the lqresult directory itself, with no trailing slash.
    std::string internal(const std::string& rest = "") const {
        return data.path() + "/lqresult" + (rest.empty() ? "" : "/" + rest);
    }
    // The engine gets the path without the temporary root, while lakes() puts the files below it.
    // The two meet only through TESSIX_ROOT.
    BOOLEAN load(const FishLake& l) {
        return engine->bLoadLake("/mnt/mmc0/lakes", l.folder.c_str(), l.name.c_str());
    }
    // The directory must exist, since this iterator throws otherwise. Its order is unspecified, so
    // comparing the result with a list works here because one entry is expected.
    std::vector<std::string> internalEntries() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(internal()))
            out.push_back(e.path().filename());
        return out;
    }
};

TEST_F(LakeLoad, CardLakeIsDecodedStoredAndLoaded) {
    // The name has brackets and a trailing space and differs from the folder, so the checks below
    // can tell which of the two ends up in a path and which is kept as text.
    FishLake alder = lake("Alder (Pine) ", "Alder");
    alder.cols = 20, alder.rows = 10, alder.cell = 10, alder.x = 480000, alder.y = 5000000;
    tessix_test::writeFishLake(lakes(), alder);
    ASSERT_TRUE(load(alder));
    EXPECT_TRUE(engine->bIsLakeLoaded());
    EXPECT_EQ(engine->u32GetTotalPoints(), 200u);
    EXPECT_EQ(engine->s32GetMaxDepth(), 200);
    EXPECT_EQ(engine->s32GetCellSize(), 10);
    EXPECT_EQ(engine->s32GetUtmZone(), 15);
    EXPECT_EQ(engine->m_LoadingPercentage, 100);
    EXPECT_STREQ(engine->m_pcCurrentLakeName, "Alder (Pine) ");
    // The left edge plus columns times cell size: 480000 + 20 x 10. The top edge is 5000000 + 10 x
    // 10.
    EXPECT_EQ(engine->m_dUtmRightTopX, 480200.0);
    EXPECT_EQ(engine->m_dUtmRightTopY, 5000100.0);
    double lat, lon;
    // The expected corner comes from the project's own conversion, so this checks which point was
    // converted, not the formula. CornersAgainstCs2cs checks the formula.
    Vyd::ConvertUTMtoLatLonDouble(480000, 5000000, &lat, &lon, 15);
    EXPECT_EQ(engine->m_dLeftBottomLat, lat);
    EXPECT_EQ(engine->m_dLeftBottomLong, lon);
    EXPECT_TRUE(engine->bPreviewLoaded());
    EXPECT_EQ(internalEntries(), std::vector<std::string>{"Alder"});
    for (const char* f : {"grid.txt", "fish.xml", "preview.bmp", "preview.png"})
        EXPECT_EQ(readBytes(internal(std::string("Alder/") + f)), readBytes(card(alder, f))) << f;
    // The stored points are the bare 16-byte records, without the header or compression of
    // data.lq, in a file named after the folder.
    EXPECT_EQ(readBytes(internal("Alder/Alder.dec")), fishRecords(200));
    // The layout is three 32-bit numbers (here 20, 10 and 200), a name field of 128 bytes from
    // offset 12, and a last 32-bit number at 140, which makes 144 bytes.
    const std::vector<U8> info = readBytes(internal("Alder/lakeinfo.txt"));
    ASSERT_EQ(info.size(), 144u);
    EXPECT_EQ(std::vector<U8>(info.begin(), info.begin() + 12),
              (std::vector<U8>{20, 0, 0, 0, 10, 0, 0, 0, 200, 0, 0, 0}));
    EXPECT_STREQ((const char*)info.data() + 12, "Alder (Pine) ");
    EXPECT_EQ(std::vector<U8>(info.begin() + 140, info.end()), le32(200));
    struct stat st;
    ASSERT_EQ(stat(internal("Alder").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0755u);

    // As after a restart.
    engine->vInitLakeData();
    // The reset has emptied the engine's memory, so what is checked from here on was read back
    // from storage.
    engine->vLoadLakeFromInternal();
    EXPECT_TRUE(engine->bIsLakeLoaded());
    EXPECT_EQ(engine->m_LoadingTimeinMs, 101);
    EXPECT_EQ(engine->m_LoadingPercentage, 100);
    EXPECT_EQ(engine->u32GetTotalPoints(), 200u);
    EXPECT_STREQ(engine->m_pcCurrentLakeName, "Alder (Pine) ");
}

TEST_F(LakeLoad, CardFilesThatDisagreeLeaveThePreviousLake) {
    const FishLake alder = lake("Alder", "Alder");
    tessix_test::writeFishLake(lakes(), alder);
    // Gives the failing loads below a previous lake to leave in place.
    ASSERT_TRUE(load(alder));
    const FishLake birch = lake("Birch", "Birch");
    const struct {
        const char* what;
        int width, height, cell;
    } cases[] = {
        {"width one more", 21, 10, 10}, {"width one less", 19, 10, 10}, {"height one more", 20, 11, 10},
        {"height one less", 20, 9, 10}, {"no width", 0, 10, 10},        {"negative height", 20, -10, 10},
        {"cell size 0", 20, 10, 0},
    };
    for (const auto& c : cases) {
        // Restores the whole card folder, so that damage from the case before doesn't carry over.
        tessix_test::writeFishLake(lakes(), birch);
        writeBytes(card(birch, "data.lq"), fishDataLq(c.width, c.height, fishRecords(200)));
        FishLake grid = birch;
        grid.cols = c.width, grid.rows = c.height, grid.cell = c.cell;
        // The data.lq header is built from width and height alone, so a wrong cell size has to go
        // into grid.txt. data.lq is put back to a matching 20 x 10 to leave the cell size as the
        // only fault.
        if (c.cell != 10) {
            writeBytes(card(birch, "data.lq"), fishDataLq(20, 10, fishRecords(200)));
            writeFile(card(birch, "grid.txt"), tessix_test::fishGridText(grid));
        }
        EXPECT_FALSE(load(birch)) << c.what;
        EXPECT_FALSE(engine->bIsLakeLoaded()) << c.what;
        EXPECT_EQ(internalEntries(), std::vector<std::string>{"Alder"}) << c.what;
        // A refused card empties the engine but not the storage. Reloading proves that the stored
        // Alder is still usable, and it gives the next case a loaded lake to lose.
        engine->vLoadLakeFromInternal();
        EXPECT_TRUE(engine->bIsLakeLoaded()) << c.what;
    }
    std::filesystem::remove(card(birch, "data.lq"));
    EXPECT_FALSE(load(birch)) << "no data.lq";
    // Brings data.lq back, so that grid.txt is the one file absent.
    tessix_test::writeFishLake(lakes(), birch);
    std::filesystem::remove(card(birch, "grid.txt"));
    EXPECT_FALSE(load(birch)) << "no grid.txt";
    EXPECT_EQ(internalEntries(), std::vector<std::string>{"Alder"});
}

TEST_F(LakeLoad, StreamsThatDoNotEndCleanlyAreRefused) {
    const FishLake birch = lake("Birch", "Birch");
    // A 12-byte header followed by the zlib stream; the offsets in the cases below rely on this.
    const std::vector<U8> good = fishDataLq(20, 10, fishRecords(200));
    const struct {
        const char* what;
        std::vector<U8> file;
    } cases[] = {
        {"cut short", std::vector<U8>(good.begin(), good.end() - 6)},
        {"header only", std::vector<U8>(good.begin(), good.begin() + 12)},
        {"not zlib",
         [&] {
             std::vector<U8> f = good;
             // Flips the first byte of the stream. Its low four bits name the compression method,
             // and 8 (deflate) turns into 7, which zlib rejects.
             f[12] ^= 0xFF;
             return f;
         }()},
        // Two records a cell is the most a grid holds.
        {"past two records a cell", fishDataLq(20, 10, fishRecords(401))},
    };
    for (const auto& c : cases) {
        tessix_test::writeFishLake(lakes(), birch);
        writeBytes(card(birch, "data.lq"), c.file);
        EXPECT_FALSE(load(birch)) << c.what;
        EXPECT_FALSE(engine->bIsLakeLoaded()) << c.what;
        // Decoding may get some way before the fault shows, so this makes sure no partly filled
        // folder stays behind.
        EXPECT_FALSE(std::filesystem::exists(internal("Birch"))) << c.what;
        EXPECT_EQ(readBytes(card(birch, "data.lq")), c.file) << c.what << ": the card is left alone";
    }
    // The other side of the limit: 20 x 10 cells x 2 = 400 records load, while the 401 above are
    // refused.
    tessix_test::writeFishLake(lakes(), birch, fishRecords(400));
    EXPECT_TRUE(load(birch)) << "exactly two records a cell";
}

// Points are written a buffer at a time while the next is inflated: several buffers' worth must land
// in order, and a write that fails must refuse the stream rather than leave a short copy.
TEST_F(LakeLoad, LargeLakesAreStoredInOrderAndWriteFailuresRefused) {
    FishLake big = lake("Big", "Big");
    // 500 x 400 gives 200,000 cells, so one record a cell stays well within the limit of two.
    big.cols = 500, big.rows = 400;
    const std::vector<U8> records = fishRecords(200000);  // 3.2 MB
    tessix_test::writeFishLake(lakes(), big, records);
    ASSERT_TRUE(load(big));
    EXPECT_EQ(readBytes(internal("Big/Big.dec")), records);

    FILE* source = fopen(card(big, "data.lq").c_str(), "rb");
    ASSERT_NE(source, nullptr);
    // s32DecodeLakeFile reads from the current position and expects the zlib stream there, so the
    // caller has to skip the header first.
    ASSERT_EQ(fseek(source, 12, SEEK_SET), 0);
    // A stream opened for reading makes the writes fail without needing a full disk, and leaves
    // the stored file unchanged.
    FILE* readOnly = fopen(internal("Big/Big.dec").c_str(), "rb");
    ASSERT_NE(readOnly, nullptr);
    EXPECT_EQ(engine->s32DecodeLakeFile(source, readOnly), Z_ERRNO);
    fclose(readOnly);
    fclose(source);
}

TEST_F(LakeLoad, DepthsAndPoints) {
    FishLake birch = lake("Birch", "Birch");
    // An escape record holds a distance where a point holds its depth.
    std::vector<U8> escaped = {0xFF, 0xFF, 0x30, 0x75, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<U8> point = fishRecords(1);
    // Byte 2 is the low byte of the depth. The escape record has 0x7530 = 30000 in the same place,
    // so a maximum of 42 shows that its distance was not taken for a depth, although it still
    // counts as one of the 2 points.
    point[2] = 42;
    escaped.insert(escaped.end(), point.begin(), point.end());
    const struct {
        const char* what;
        std::vector<U8> records;
        U32 compressSize;
        S32 depth;
        U32 points;
    } cases[] = {
        {"depth 0 reads 999", std::vector<U8>(16 * 5, 0), 0xFFFFFFFF, 999, 5},
        {"escape record", escaped, 0xFFFFFFFF, 42, 2},
        {"no compressed size in the header", fishRecords(7), 0, 7, 7},
        {"compressed size too small", fishRecords(7), 3, 7, 7},
    };
    for (const auto& c : cases) {
        tessix_test::writeFishLake(lakes(), birch, c.records);
        // Replaces the data.lq just written by one whose header states the case's compressed size.
        // With 0 or 3 stated, all 7 records must still arrive, so that number can't be used to
        // bound the stream.
        writeBytes(card(birch, "data.lq"), fishDataLq(20, 10, c.records, c.compressSize));
        EXPECT_TRUE(load(birch)) << c.what;
        EXPECT_EQ(engine->s32GetMaxDepth(), c.depth) << c.what;
        EXPECT_EQ(engine->u32GetTotalPoints(), c.points) << c.what;
        EXPECT_EQ(engine->m_LoadingPercentage, 100) << c.what;
    }
}

TEST_F(LakeLoad, InternalFilesThatDisagreeLoadNothing) {
    const FishLake alder = lake("Alder", "Alder");
    tessix_test::writeFishLake(lakes(), alder);
    const struct {
        const char* what;
        // Receives the path of the stored lake folder and damages one thing in it.
        std::function<void(const std::string&)> spoil;
    } cases[] = {
        {"decoded length not 16 x points",
         [](const std::string& d) {
             std::vector<U8> b = readBytes(d + "/Alder.dec");
             // Adds one whole record of zeros, so the length is still a multiple of 16 and only
             // the number of points disagrees.
             b.resize(b.size() + 16);
             writeBytes(d + "/Alder.dec", b);
         }},
        {"decoded length not whole records",
         [](const std::string& d) {
             std::vector<U8> b = readBytes(d + "/Alder.dec");
             // Leaves the last record one byte short, so the length no longer divides by 16.
             b.pop_back();
             writeBytes(d + "/Alder.dec", b);
         }},
        {"lakeinfo width",
         [](const std::string& d) {
             std::vector<U8> b = readBytes(d + "/lakeinfo.txt");
             // The low byte of the width, which was 20; the file keeps its proper length.
             b[0] = 21;
             writeBytes(d + "/lakeinfo.txt", b);
         }},
        {"lakeinfo short",
         [](const std::string& d) {
             std::vector<U8> b = readBytes(d + "/lakeinfo.txt");
             b.pop_back();
             writeBytes(d + "/lakeinfo.txt", b);
         }},
        {"fish.xml missing", [](const std::string& d) { std::filesystem::remove(d + "/fish.xml"); }},
        {"preview.png missing", [](const std::string& d) { std::filesystem::remove(d + "/preview.png"); }},
        {"grid cell size 0",
         [](const std::string& d) {
             FishLake l = lake("Alder", "Alder");
             l.cell = 0;
             writeFile(d + "/grid.txt", tessix_test::fishGridText(l));
         }},
        // The first entry in name order is taken for the lake.
        {"extra entry listed first", [this](const std::string&) { writeFile(internal("0extra"), "x"); }},
    };
    for (const auto& c : cases) {
        // Loading from the undamaged card rewrites the stored copy, which undoes the case before.
        ASSERT_TRUE(load(alder)) << c.what;
        c.spoil(internal("Alder"));
        engine->vLoadLakeFromInternal();
        EXPECT_FALSE(engine->bIsLakeLoaded()) << c.what;
        // The load above had left points in memory, so 0 means that the failed reload cleared
        // them.
        EXPECT_EQ(engine->u32GetTotalPoints(), 0u) << c.what;
    }
}

TEST_F(LakeLoad, LakeInfoNameIsCutAtItsField) {
    const FishLake alder = lake("Alder", "Alder");
    tessix_test::writeFishLake(lakes(), alder);
    ASSERT_TRUE(load(alder));
    std::vector<U8> info = readBytes(internal("Alder/lakeinfo.txt"));
    // Fills all 128 bytes of the name field, leaving no terminating zero in it.
    for (int i = 12; i < 140; i++) info[i] = 'n';
    writeBytes(internal("Alder/lakeinfo.txt"), info);
    engine->vLoadLakeFromInternal();
    ASSERT_TRUE(engine->bIsLakeLoaded());
    // One byte fewer than the field, because the engine's copy needs room for its terminator.
    EXPECT_EQ(std::string(engine->m_pcCurrentLakeName), std::string(127, 'n'));
}

TEST_F(LakeLoad, CopiesUpToTheScratchBuffer) {
    const FishLake alder = lake("Alder", "Alder");
    const struct {
        const char* what;
        size_t size;
        bool copied;
    } cases[] = {{"10,485,760 bytes", 10485760, true}, {"one more", 10485761, false}};
    for (const auto& c : cases) {
        tessix_test::writeFishLake(lakes(), alder);
        // The filler is no PNG, yet the load is expected to succeed: preview.png is copied here
        // without being decoded. The limit is 10 x 1024 x 1024 bytes.
        writeBytes(card(alder, "preview.png"), std::vector<U8>(c.size, 0x5A));
        EXPECT_EQ(load(alder), c.copied ? TRUE : FALSE) << c.what;
        // In the second round storage still holds the first round's copy, so this also checks that
        // a failed copy doesn't leave the older file in place.
        EXPECT_EQ(std::filesystem::exists(internal("Alder/preview.png")), c.copied) << c.what;
        if (c.copied) {
            EXPECT_EQ(std::filesystem::file_size(internal("Alder/preview.png")), c.size);
        }
    }
}

TEST_F(LakeLoad, OldLakeAndStrayEntriesGo) {
    const FishLake alder = lake("Alder", "Alder"), birch = lake("Birch", "Birch");
    tessix_test::writeFishLake(lakes(), alder);
    tessix_test::writeFishLake(lakes(), birch);
    ASSERT_TRUE(load(alder));
    // Lies beside the lake folder, not in it, so removing the old lake's folder alone would leave
    // it.
    writeFile(internal("stray.txt"), "not a lake");
    ASSERT_TRUE(load(birch));
    EXPECT_EQ(internalEntries(), std::vector<std::string>{"Birch"});
    EXPECT_STREQ(engine->m_pcCurrentLakeName, "Birch");
}

TEST_F(LakeLoad, NoInternalLake) {
    engine->vLoadLakeFromInternal();
    EXPECT_FALSE(engine->bIsLakeLoaded());
    // Makes sure the directory exists but is empty, so that the second call has no entry to take
    // for a lake.
    std::filesystem::create_directories(internal());
    engine->vLoadLakeFromInternal();
    EXPECT_FALSE(engine->bIsLakeLoaded());
}

// The corners against PROJ with the grid file's own projection line.
TEST_F(LakeLoad, CornersAgainstCs2cs) {
    const char* const cs2cs = "/usr/bin/cs2cs";
    if (!tessix_test::haveProgram(cs2cs)) GTEST_SKIP() << "proj-bin is not installed";
    FishLake alder = lake("Alder", "Alder");
    // 300 x 25 = 7500 m wide and 200 x 25 = 5000 m high, which puts the right top corner at
    // 462623, 5017345, the second point given to cs2cs.
    alder.x = 455123, alder.y = 5012345, alder.cols = 300, alder.rows = 200, alder.cell = 25, alder.zone = 15;
    tessix_test::writeFishLake(lakes(), alder, fishRecords(10));
    ASSERT_TRUE(load(alder));
    const std::string grid = tessix_test::readFile(card(alder, "grid.txt"));
    const size_t at = grid.find("g_projeciton,");
    // 13 is the length of the keyword with its comma. What follows up to the line end is split at
    // spaces, so each projection item becomes an argument of its own.
    std::istringstream items(grid.substr(at + 13, grid.find('\n', at) - at - 13));
    // The format asks for decimal degrees; by default cs2cs prints degrees, minutes and seconds,
    // which the number parsing below couldn't read.
    std::vector<std::string> argv = {cs2cs, "-f", "%.10f"};
    for (std::string item; items >> item;) argv.push_back(item);
    argv.insert(argv.end(), {"+to", "+proj=longlat", "+ellps=GRS80"});
    std::string out;
    ASSERT_EQ(tessix_test::runProgram(argv, "455123 5012345\n462623 5017345\n", &out), 0);
    double lon1, lat1, h1, lon2, lat2, h2;
    std::istringstream numbers(out);
    // cs2cs prints longitude before latitude, and a height that is read only to step over it.
    ASSERT_TRUE(numbers >> lon1 >> lat1 >> h1 >> lon2 >> lat2 >> h2) << out;
    // 1e-7 degrees is about a centimetre on the ground.
    EXPECT_NEAR(engine->m_dLeftBottomLong, lon1, 1e-7);
    EXPECT_NEAR(engine->m_dLeftBottomLat, lat1, 1e-7);
    EXPECT_NEAR(engine->m_dRightTopLong, lon2, 1e-7);
    EXPECT_NEAR(engine->m_dRightTopLat, lat2, 1e-7);
}

}  // namespace vyd_lake_test

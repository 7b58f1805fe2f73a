// The vector chart tools as a user runs them: tools/vkit_gen writes a database of every record form,
// tools/vkit_dump prints it through the block cache and the chart database reader, and
// vkit_check.py compares the print with what the generator wrote, and the maps' corners with PROJ's
// Mercator projection (python3-pyproj); vkit_ports_check.py does the same for port databases, and
// vkit_find_check.py checks the nearest-feature search against GeographicLib's RhumbSolve.

#include <gtest/gtest.h>

#include <string>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"

namespace {

std::string dumpProgram() {
    const std::string bin = TESSIX_BIN;
    return bin.substr(0, bin.rfind('/')) + "/tools/vkit_dump";
}

TEST(VectorChartTools, TheDumpShowsWhatTheGeneratorWrote) {
    const std::string source = TESSIX_SOURCE_DIR;
    for (const bool small : {false, true}) {
        tessix_test::TempDir dir;
        std::vector<std::string> argv = {"/usr/bin/python3",
                                         source + "/tests/vectorkit/vkit_check.py",
                                         "--gen",
                                         source + "/tools/vkit_gen",
                                         "--dump",
                                         dumpProgram(),
                                         "--dir",
                                         dir.path()};
        if (small) argv.push_back("--small");
        std::string out;
        EXPECT_EQ(tessix_test::runProgram(argv, "", &out), 0) << (small ? "small: " : "") << out;
    }
}

// `vkit_gen --ports` writes a port database as a card file and inside a chart; `vkit_dump FILE
// ports` lists its sites, file names, XF2 entities and telephone numbers as written.
TEST(VectorChartTools, ThePortDumpShowsWhatTheGeneratorWrote) {
    const std::string source = TESSIX_SOURCE_DIR;
    tessix_test::TempDir dir;
    std::vector<std::string> argv = {"/usr/bin/python3", source + "/tests/vectorkit/vkit_ports_check.py", "--gen",
                                     source + "/tools/vkit_gen", "--dump", dumpProgram(), "--dir", dir.path()};
    std::string out;
    EXPECT_EQ(tessix_test::runProgram(argv, "", &out), 0) << out;
}

// `vkit_dump FILE find` lists the nearest points in the order of GeographicLib's rhumb-line
// distances (RhumbSolve), with the distances it agrees on.
TEST(VectorChartTools, TheNearestPointsFollowRhumbLineDistances) {
    const std::string source = TESSIX_SOURCE_DIR;
    tessix_test::TempDir dir;
    std::vector<std::string> argv = {"/usr/bin/python3", source + "/tests/vectorkit/vkit_find_check.py", "--gen",
                                     source + "/tools/vkit_gen", "--dump", dumpProgram(), "--dir", dir.path()};
    std::string out;
    EXPECT_EQ(tessix_test::runProgram(argv, "", &out), 0) << out;
}

// `vkit_gen --photos` writes a photo chart into a card folder with its pictures; `vkit_dump FILE
// photos` lists, batch by batch, the photos that meet views and suit scales and whose pictures exist.
TEST(VectorChartTools, ThePhotoListingShowsWhatTheGeneratorWrote) {
    const std::string source = TESSIX_SOURCE_DIR;
    tessix_test::TempDir dir;
    std::vector<std::string> argv = {"/usr/bin/python3", source + "/tests/vectorkit/vkit_photos_check.py", "--gen",
                                     source + "/tools/vkit_gen", "--dump", dumpProgram(), "--dir", dir.path()};
    std::string out;
    EXPECT_EQ(tessix_test::runProgram(argv, "", &out), 0) << out;
}

// tools/vkit_plot's depth areas and land against an outside fill of the generator's own polygons
// (python3-pil, python3-pyproj), in windows of three zooms, turned and not.
TEST(VectorChartTools, ThePlottedAreasMatchAnOutsideFill) {
    const std::string source = TESSIX_SOURCE_DIR, bin = TESSIX_BIN;
    tessix_test::TempDir dir;
    std::vector<std::string> argv = {"/usr/bin/python3",
                                     source + "/tests/vectorkit/vkit_plot_check.py",
                                     "--gen",
                                     source + "/tools/vkit_gen",
                                     "--plot",
                                     bin.substr(0, bin.rfind('/')) + "/tools/vkit_plot",
                                     "--dir",
                                     dir.path()};
    std::string out;
    EXPECT_EQ(tessix_test::runProgram(argv, "", &out), 0) << out;
}

}  // namespace

namespace {

// `object_describe` describes the light of a `vkit_gen` chart in all five languages, with attribute
// names, value texts, units in metres and feet, and the object name read from the chart's texts.
TEST(VectorChartTools, ObjectDescriptionsInFiveLanguages) {
    const std::string source = TESSIX_SOURCE_DIR;
    const std::string bin = TESSIX_BIN;
    const std::string tools = bin.substr(0, bin.rfind('/')) + "/tools/";
    tessix_test::TempDir dir;
    std::vector<std::string> argv = {"/usr/bin/python3", source + "/tests/vectorkit/object_describe_check.py",
                                     "--gen", source + "/tools/vkit_gen", "--dump", tools + "vkit_dump",
                                     "--describe", tools + "object_describe", "--dir", dir.path()};
    std::string out;
    EXPECT_EQ(tessix_test::runProgram(argv, "", &out), 0) << out;
}

// 100,000 random descriptions (every slot, rule and master/slave combination, five languages) give
// the same sentences and detailed lines from `xp_compose` as from our own composer in Python.
TEST(VectorChartTools, SentencesAgreeWithTheReferenceComposer) {
    const std::string source = TESSIX_SOURCE_DIR;
    const std::string bin = TESSIX_BIN;
    const std::string tools = bin.substr(0, bin.rfind('/')) + "/tools/";
    std::vector<std::string> argv = {"/usr/bin/python3", source + "/tests/vectorkit/xp_sentence_reference.py",
                                     "--compose", tools + "xp_compose", "--count", "100000"};
    std::string out;
    EXPECT_EQ(tessix_test::runProgram(argv, "", &out), 0) << out;
    EXPECT_NE(out.find("100000 descriptions, 0 differ"), std::string::npos) << out;
}

}  // namespace

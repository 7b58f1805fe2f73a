// Loading the vector chart files of a card: charts as the chart generator writes them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charttask/chart_maps.h"
#include "charttask/t_chart_ports.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"

TESSIX_LEND_UNIT_TASK(CHARTTASK);

namespace {

using tessix_test::TempDir;

class Load : public chart_maps::ChartMaps {};

// Every chart the generator writes loads, none left out after failed reads: its maps with their
// best zooms, its languages and the port database it lists.
TEST_F(Load, TheGeneratorsChartsLoad) {
    struct Case {
        std::vector<std::string> args;
        SINT maps, languages;
        bool ports;
    };
    const Case cases[] = {{{}, 2, 2, false},
                          {{"--small"}, 2, 2, false},
                          {{"--areas"}, 1, 0, false},
                          {{"--ports", "--kind", "2"}, 1, 0, true}};
    for (const Case& c : cases) {
        std::string label = "vkit_gen";
        for (const std::string& a : c.args) label += " " + a;
        SCOPED_TRACE(label);
        TempDir dir;
        std::vector<std::string> argv = {"/usr/bin/python3",
                                         std::string(TESSIX_SOURCE_DIR) + "/tools/vkit_gen"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        argv.push_back(dir.file("A.ZV1"));
        std::string out;
        ASSERT_EQ(tessix_test::runProgram(argv, "", &out), 0) << out;
        ASSERT_TRUE(tessix_test::writeCardChart(m_root.path(), 0, "A.ZV1",
                                                tessix_test::readBytes(dir.file("A.ZV1"))));
        load();
        ASSERT_EQ(T_CHART_nNumCharts(), 1);
        MAPDIRECTORY2* maps = nullptr;
        const S32* best = nullptr;
        S32 chart = -1;
        ASSERT_TRUE(T_CHART_bEntryMaps(0, &maps, &best, &chart)) << "the chart was left out";
        EXPECT_EQ(maps->iNumOfMaps, c.maps);
        RESOURCECONTEXT2* text = nullptr;
        ASSERT_TRUE(T_CHART_bGetResourceContext(&text, chart));
        EXPECT_EQ(text->sLanguageDirectory.iNumOfLanguages, c.languages);
        EXPECT_EQ(T_CHART_pPortTable(0, FALSE) != nullptr, c.ports);
    }
}

}  // namespace

#pragma once
// Vector charts put on a card (or the internal storage) and loaded by the chart task, for the tests
// of map choice, the fast map and the renders.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "chartsource/u_chart_cache.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_layers.h"
#include "charttask/t_chart.h"
#include "charttask/t_chart_image.h"
#include "charttask/t_chart_slots.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/vector_charts.h"
#include "runtime/h_database.h"
#include "runtime/lsvc_objects.h"

namespace chart_maps {

class ChartMaps : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        U_CHART_CACHE_vInit();
        // Tables a previous test loaded name files that are closed now.
        T_CHART_vClearChartTables();
        H_DATABASE_bUpdateEverythingBoolean(FCC("CSD0"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        U_CHART_GENERIC_vSetChartSourceZadavezor();
        T_CHART_vSetTresset(CHART_SELECT_AUTO);
        T_CHART_vInitChartImages();
        T_CHART_vSetBorderPixels(512, 512, 384, 384);
    }
    void TearDown() override {
        // What the loads carved goes back, as a reload would give it back.
        T_CHART_vClearChartTables();
        T_CHART_vFreeAll();
        U_CHART_GENERIC_vResetLayerLists();
        U_CHART_CACHE_vInit();
        unsetenv("TESSIX_ROOT");
    }
    // The chart's bytes as a card file or a built-in chart of the internal storage.
    void put(std::vector<U8> bytes, bool internal = false, const std::string& name = "EU001.ZV1") {
        // The chain ends in a link to nowhere, so that the look for texts and ports stops there.
        bytes.insert(bytes.end(), {0x80, 0x80, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
        if (!internal) {
            ASSERT_TRUE(tessix_test::writeCardChart(m_root.path(), 0, name, bytes));
            return;
        }
        const std::string folder = m_data.path() + "/DEVEDIRO/CHARTS";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(tessix_test::writeBytes(folder + "/TST55F12.zv1", bytes));
    }
    void load() {
        tessix_test::vRunAsTask(CHARTTASK, [] {
            U_CHART_CACHE_vCloseAllChartFiles();
            T_CHART_vFreeAll();
            T_CHART_vLoadCharts(0);
        });
    }
    // The best zoom levels of the first loaded entry with maps.
    std::vector<S32> best() {
        for (U32 e = 0; e < (U32)T_CHART_nNumCharts(); e++) {
            MAPDIRECTORY2* dir = nullptr;
            const S32* b = nullptr;
            S32 id = -1;
            if (!T_CHART_bEntryMaps(e, &dir, &b, &id)) continue;
            std::vector<S32> levels((size_t)dir->iNumOfMaps);
            std::copy(b, b + levels.size(), levels.begin());
            return levels;
        }
        return {};
    }
    tessix_test::TempDir m_root, m_data;
};

}  // namespace chart_maps

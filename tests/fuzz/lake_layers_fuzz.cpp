// The layer list and the lake list built from two generated custom-chart cards whose files are
// good but one: the input's first byte chooses the file (setup.bin, metadata, minfo.txt,
// partial.txt or lakelist.txt, of either card's first lake or of a layer sub-folder), the rest is
// its content. The build, the lake list load and the queries must neither fail nor stop the unit.

#include <stdint.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_lakelist.h"
#include "chartsource/u_chart_generic_tresset.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/tresset_cards.h"
#include "runtime/l_log.h"

namespace {

using tessix_test::TressetLayer;

constexpr const char* kFiles[] = {"setup.bin", "QMmdata.bin", "QMminfo.txt", "partial.txt", "lakelist.txt"};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

struct Setting {
    tessix_test::TempDir root;
    Setting() {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        U_CHART_GENERIC_vSetChartSourceMode(CSM_TARNMARK);
    }
    // The four layer folders the input may change: card, lake folder, layer sub-folder.
    std::string folder(unsigned which) const {
        const unsigned card = which & 1;
        const bool sub = which & 2;
        return root.path() + "/mnt/mmc" + std::to_string(card) + "/Alpha" + (sub ? "/BT" : "") + "/tkmark";
    }
    void writeCards() const {
        std::filesystem::remove_all(root.path() + "/mnt");
        for (unsigned card = 0; card < 2; card++) {
            TressetLayer l;
            l.lake = "Alpha";
            l.groupLakeId = "GA";
            l.layerId = card ? "A2D-1" : "A2D";
            tessix_test::writeTressetLayer(folder(card), l);
            l.type = card ? "AER" : "BT";
            l.priority = card ? 5 : 6;
            tessix_test::writeTressetLayer(folder(card | 2), l);
            tessix_test::writeFile(folder(card) + "/lakelist.txt",
                                   tessix_test::lakeListText({{"Alpha", "Wright", 45, -93, 800, 480, 10, "OV"}}));
            TressetLayer beta = l;
            beta.lake = "Beta" + std::to_string(card);
            beta.groupLakeId = "GB";
            tessix_test::writeTressetLayer(root.path() + "/mnt/mmc" + std::to_string(card) + "/Beta/tkmark", beta);
        }
    }
};

void check(bool ok) {
    if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    if (size < 1) return 0;
    s.writeCards();
    const unsigned which = data[0] / kFileCount % 4;
    tessix_test::writeBytes(s.folder(which) + "/" + kFiles[data[0] % kFileCount],
                            std::vector<U8>(data + 1, data + size));
    BOOLEAN cs0, cs1, ss0, ss1;
    U_CHART_GENERIC_vSetupTresset(1, 1, &cs0, &cs1, &ss0, &ss1);
    const U32 n = U_CHART_GENERIC_u32NumOfRecords();
    check(n <= 8);
    const LAYERLIST* l = U_CHART_GENERIC_psLayerList();
    for (U32 i = 0; i + 1 < n; i++) {
        const LAYERITEM& a = l->pRecord[i];
        const LAYERITEM& b = l->pRecord[i + 1];
        // Groups side by side and in order, priorities not falling inside a group.
        check(b.u32Grouping == a.u32Grouping ? b.s32Priority >= a.s32Priority : b.u32Grouping == a.u32Grouping + 1);
        check(memchr(a.cLayerType, 0, sizeof a.cLayerType) && memchr(a.cCacheID, 0, sizeof a.cCacheID));
    }
    U_CHART_GENERIC_bLoadXQLakeList();
    const S32 lakes = U_CHART_GENERIC_nLakeListGetNumberOfRecords(0);
    for (S32 i = 0; i <= lakes; i++) {
        U_CHART_GENERIC_pcLakeListGetName((U32)i, 0);
        U_CHART_GENERIC_pcLakeListGetInfo1((U32)i);
        U_CHART_GENERIC_pcLakeListGetInfo2((U32)i);
        check(U_CHART_GENERIC_s32LakeListGetChartScale((U32)i) >= 8);
    }
    for (U32 g = 0; g <= U_CHART_GENERIC_u32GetTressetGroups(); g++) U_CHART_GENERIC_pGetTressetLakeName(g);
    for (U32 i = 0; i < U_CHART_GENERIC_u32NumOfPartialRecords(); i++)
        U_CHART_GENERIC_pGetPartialLayerPath(U_CHART_GENERIC_pGetPartialProductLayerID(i));
    return 0;
}

// chart_dump catalogue DIR...   registers each folder with the chart catalogue, in order, and
//                               prints its records
// chart_dump set DIR... [--view --center LAT,LON --mpp M --size WxH ...]
//                               builds a chart set of the catalogue's first and last chart, as
//                               the engine's C interface does, and prints the set's settings, each
//                               chart's layers, and with a view the layered frame tiles and the
//                               distance map

#include "chart_dump_sets.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "chart_dump_tiles.h"
#include "chartengine/files/jub_chart_store.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_with_background.h"
#include "chartengine/tiles/jub_quad_tree.h"
#include "chartengine/tiles/jub_view.h"

using namespace JubLib;

namespace {

// The result is UTF-8. When printf is given text(x).c_str(), the temporary string lives until the
// end of that full statement, so the pointer stays valid for the call. Don't keep the pointer
// beyond it.
std::string text(const QString& s) {
    return s.toStdString();
}

// Registers the folders up to "--view"; returns the index of "--view" or argc.
int registerFolders(int argc, char** argv) {
    // The catalogue is one shared instance, so it is emptied first. Otherwise folders registered
    // earlier in the process would mix with the ones named here and change which chart is first or
    // last.
    const QSharedPointer<JubChartStore> store = JubChartStore::instance();
    store->clear();
    int i = 0;
    // The order of the arguments is the order of registration. Since the loop ends at "--view", a
    // return value of 0 means that no folder was named, either because there were no arguments or
    // because "--view" came first.
    for (; i < argc && strcmp(argv[i], "--view") != 0; i++) store->add(QString::fromLocal8Bit(argv[i]));
    return i;
}

// Reads the shared catalogue, so it shows whatever registerFolders put there last and has to run
// after it. With no charts it prints only the line of counts.
void printRecords() {
    const QSharedPointer<JubChartStore> store = JubChartStore::instance();
    printf("%d folders, %d charts\n", store->mountPointCount(), store->chartFileCount());
    for (const QString& name : store->chartFilenames()) {
        const JubChartInfoPtr info = store->chartInfo(name);
        printf(
            "%s\n  part number %s, engineering rev \"%s\", version \"%s\", toolchain %s\n"
            "  product family 0x%08X (group 0x%08X%s), card type %s, chart \"%s\", part \"%s\", %lld bytes\n",
            text(name).c_str(), text(info->partNumber()).c_str(), text(info->engineeringRev()).c_str(),
            text(info->chartVersionNumber()).c_str(), text(info->toolchainVersionNumber()).c_str(),
            (unsigned)info->productFamily(), (unsigned)info->productFamilyGroup(),
            info->isProductInternalBasemap() ? ", internal base map" : "", text(info->cardType()).c_str(),
            text(info->chartName()).c_str(), text(info->partName()).c_str(),
            (long long)info->chartDataSize());
    }
}

// The position is the chart's index in the set, and the distance part of the set command prints
// the same number, so the two outputs can be matched.
void printLayers(int position, const JubFilePtr& file) {
    printf("chart %d: %s, tile size %d, %d layers, %d tide stations\n", position,
           text(file->GetFileSource()->GetFilename()).c_str(), file->TileSize(), file->GetTileLayerCount(),
           file->GetTideStationCount());
    const JubFileLayers layers = file->GetTileLayers();
    // The index printed is the layer's own number, not its place in this list. It is the kind of
    // number that disabled layers and frame tiles are listed under.
    for (const JubLayerInfoPtr& layer : layers)
        printf("  %d %-12s z-order %g %s%s\n", layer->index(), text(layer->name()).c_str(), layer->zorder(),
               layer->enabled() ? "enabled" : "disabled", layer->isTypeRaster() ? " raster" : "");
    printf("  minimum z-order %g\n", layers.MinimumZOrder());
}

}  // namespace

int chartDumpCatalogue(int argc, char** argv) {
    if (argc < 1) {
        fprintf(stderr, "usage: chart_dump catalogue DIR...\n");
        return 2;
    }
    // The returned index is not needed here: a "--view" merely ends the list of folders, and the
    // words after it are ignored.
    registerFolders(argc, argv);
    printRecords();
    return 0;
}

int chartDumpSet(int argc, char** argv) {
    // For "A B --view --center 1,2" the result is 2. The view options then start at argv + 3, and
    // argc - 3 of them are left.
    const int at = registerFolders(argc, argv);
    if (at == 0) {
        fprintf(stderr, "usage: chart_dump set DIR... [--view --center LAT,LON --mpp M --size WxH ...]\n");
        return 2;
    }
    // Without "--view" this stays as constructed, with no view in it, which is what ends the
    // command after the layer lists further down.
    ViewArgs view;
    if (at < argc) {
        view = parseViewOptions(argc - at - 1, argv + at + 1, "set");
        // Options that give no view are a usage error with status 2, found before any chart is
        // opened. Status 1 is kept for folders without charts.
        if (!view.view) return 2;
    }
    const std::vector<QString> names = JubChartStore::instance()->chartFilenames();
    if (names.empty()) {
        fprintf(stderr, "chart_dump: no charts in the folders\n");
        return 1;
    }
    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    // The first chart added gets position 0 and the last one position 1. The catalogue's order
    // therefore decides their places in the set.
    set->AddFile(JubFile::Create(JubFileSourceFile::Create(names.front())));
    // With one chart, front() and back() are the same name. The size test keeps that chart from
    // being added to the set twice.
    if (names.size() > 1) set->AddFile(JubFile::Create(JubFileSourceFile::Create(names.back())));
    const JubSettingsPtr settings = set->settings();
    QStringList disabled;
    for (int layer : settings->disabledLayers()) disabled << QString::number(layer);
    printf("settings: jub.ini %s, default theme \"%s\", disabled layers [%s]\n",
           settings->jubIniFound() ? "found" : "not found", text(settings->defaultTheme()).c_str(),
           text(disabled.join(",")).c_str());
    for (int i = 0; i < set->fileCount(); i++) printLayers(i, set->file(i));
    if (!view.view) return 0;
    // One map serves all charts of the set. Declaring it inside the loop would lose the distances
    // of every chart but the last one visited.
    QMultiMap<float, JubTileId> distances;
    // Runs from the last chart of the set down to the first, so chart 1 is listed before chart 0
    // when there are two.
    for (int i = set->fileCount() - 1; i >= 0; i--) {
        const auto layered = set->file(i)->GetLayeredFrameTiles(view.view, distances);
        printf("chart %d: %zu layers with frame tiles\n", i, layered.size());
        for (const JubLayerFrameTiles& tiles : layered) {
            // The first key's layer number labels the whole group, and the loop then adds the
            // group's tile ids to the same output line.
            printf("  layer %d:", tiles.firstKey().layer());
            for (auto it = tiles.cbegin(); it != tiles.cend(); ++it)
                printf(" %s", text(it.key().tileId()->ToString()).c_str());
            printf("\n");
        }
    }
    printf("distance map, nearest first:\n");
    // A QMultiMap iterates its keys in ascending order, which gives nearest first without a sort.
    // Tiles at an equal distance each keep their own entry. Nine significant digits are enough to
    // tell any two float keys apart.
    for (auto it = distances.cbegin(); it != distances.cend(); ++it)
        printf("  %.9g %s\n", it.key(), text(it.value().ToString()).c_str());
    return 0;
}

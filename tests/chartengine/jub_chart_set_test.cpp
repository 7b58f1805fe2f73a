// The chart catalogue of chart folders and the chart set built of its charts: mount points,
// scans, settings takeover, disabled layers, base-map replacement, folder removal, icon lookup,
// themes and the forwarded queries.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

#include "chart_test_util.h"
#include "chartengine/features/jub_s52_symbology_store.h"
#include "chartengine/files/jub_chart_store.h"
#include "chartengine/files/jub_file_with_background.h"
#include "chartengine/tiles/jub_quad_tree.h"
#include "fixtures/chart_frames.h"
#include "fixtures/chart_layers.h"
#include "tile_test_util.h"

using namespace JubLib;
using namespace tessix_test;
using chart_test::area;
using chart_test::qpath;
using chart_test::thrownText;

namespace {

// A fresh set of chart folders for each test: a base map in one folder, and in the other two
// detailed charts, a junk file and a sub-folder. The paths are built once here so that tests can
// compare them as exact text.
struct Folders {
    TempDir dir;
    QString internal, card, basemap, harbour, coast;
    Folders() {
        writeChartFolders(dir.path());
        internal = qpath(dir.file("internal"));
        card = qpath(dir.file("card"));
        basemap = internal + "/basemap.jub";
        harbour = card + "/harbour.jub";
        // The upper-case ending is deliberate in the expectations: a scan has to find this chart
        // as well as the lower-case ones.
        coast = card + "/COAST.JUB";
    }
    // The store is one object for the whole process, so folders registered by an earlier test
    // would still be in it. Clearing it first makes the counts below start from zero.
    QSharedPointer<JubChartStore> store() {
        const QSharedPointer<JubChartStore> s = JubChartStore::instance();
        s->clear();
        return s;
    }
};

// For comparing lists whose order is not under test. Duplicates collapse in a set, so a test that
// cares about them must check the size as well.
std::set<QString> asSet(const std::vector<QString>& v) {
    return std::set<QString>(v.begin(), v.end());
}

// The identifier a block stores as 16 bytes counting up from seed, read as the block header is.
QUuid seededUuid(uint8_t seed) {
    uint8_t bytes[16];
    for (int i = 0; i < 16; i++) bytes[i] = uint8_t(seed + i);
    QUuid uuid;
    // The bytes are copied as they lie, with no change of byte order. On a little-endian machine
    // seed 0x20 gives a first field of 0x23222120, so an identifier parsed from the text
    // 20212223-... would not be equal.
    memcpy(static_cast<void*>(&uuid), bytes, sizeof bytes);
    return uuid;
}

TEST(JubChartStore, ScansFoldersInRegistrationOrder) {
    Folders f;
    const auto store = f.store();
    EXPECT_TRUE(store->add(f.internal));
    EXPECT_TRUE(store->add(JubMountPoint(f.card)));
    EXPECT_EQ(store->mountPointCount(), 2);
    // The junk "*.jub" is skipped and the charts after it are still found; the sub-folder's
    // chart is not.
    const std::vector<QString> names = store->chartFilenames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], f.basemap);
    EXPECT_EQ(asSet({names[1], names[2]}), asSet({f.harbour, f.coast}));
    EXPECT_EQ(asSet(store->fileNamesByMountPoint(f.card)), asSet({f.harbour, f.coast}));
    // The sub-folder was never registered, and registering its parent does not bring it in.
    EXPECT_TRUE(store->fileNamesByMountPoint(f.card + "/sub").empty());

    const JubChartInfoPtr harbour = store->chartInfo(f.harbour);
    ASSERT_TRUE(harbour);
    EXPECT_EQ(harbour->toolchainVersionNumber(), "2.005");
    EXPECT_EQ(harbour->productFamilyGroup(), JubProductFamily(0x10000));
    EXPECT_FALSE(harbour->isProductInternalBasemap());
    EXPECT_TRUE(store->chartInfo(f.basemap)->isProductInternalBasemap());
    EXPECT_EQ(store->chartInfo(f.basemap)->engineeringRev(), "1");
    EXPECT_EQ(harbour->cardType(), "Vorlane QJ");
    EXPECT_GT(harbour->chartDataSize(), 0);
    EXPECT_FALSE(store->chartInfo(""));
    // Charts are looked up by their exact path, so a change of case alone finds nothing.
    EXPECT_FALSE(store->chartInfo(f.harbour.toUpper()));
    EXPECT_TRUE(store->chartInfoExists(harbour));

    // One line for each chart, in the order of chartFilenames, compared letter for letter. Passing
    // the three values in one arg call fills them in together, so a percent sign in a path is not
    // taken for a further place marker.
    QString expected;
    for (const QString& name : names)
        expected +=
            QString(
                "MountPoint:  ():: Filename: %1  -- Part Number: %2 - Engineering Rev: %3 - "
                "Version Number: chart\n")
                .arg(name, store->chartInfo(name)->partNumber(), store->chartInfo(name)->engineeringRev());
    EXPECT_EQ(store->toString(), expected);
}

TEST(JubChartStore, ProductFamilies) {
    // The group is the family with its low 16 bits cleared: 0x30001 and 0x30002 both belong to
    // 0x30000. Family 0 is the internal base map.
    const struct {
        UInt32 family, group;
        bool internal;
    } cases[] = {{0, 0, true},
                 {0x10001, 0x10000, false},
                 {0x20001, 0x20000, false},
                 {0x30001, 0x30000, false},
                 {0x30002, 0x30000, false}};
    for (const auto& c : cases) {
        const JubChartInfo info("f", "", "", "", JubProductFamily(c.family), JubDateTime(), JubDateTime(), "",
                                "", "", "", 0);
        EXPECT_EQ(UInt32(info.productFamilyGroup()), c.group);
        EXPECT_EQ(info.isProductInternalBasemap(), c.internal);
    }
}

// The set opens a folder's first chart as its base map and its last over it: a folder holding a base
// map and detailed charts lists the base map first and the others by name, whatever order the
// files were made in (the directory's).
TEST(JubChartStore, AFoldersBaseMapComesFirst) {
    TempDir dir;
    // The base map has the last name, so sorting by name alone would put it at the end. Family 1
    // must not count as a base map either, or c-detail would come before z-base.
    for (const auto& [name, family] : std::vector<std::pair<std::string, UInt32>>{
             {"b-detail.jub", 0x10001}, {"z-base.jub", 0}, {"a-detail.jub", 0x10001}, {"c-detail.jub", 1}})
        ASSERT_TRUE(layeredChart(family, {}).write(dir.file(name)));
    const auto store = JubChartStore::instance();
    store->clear();
    ASSERT_TRUE(store->add(qpath(dir.path())));
    const QString folder = qpath(dir.path());
    EXPECT_EQ(store->chartFilenames(),
              (std::vector<QString>{folder + "/z-base.jub", folder + "/a-detail.jub",
                                    folder + "/b-detail.jub", folder + "/c-detail.jub"}));
    // The store outlives this test, so the charts of the temporary folder are taken out of it
    // again.
    store->clear();
}

TEST(JubChartStore, OneMountPointPerFolder) {
    Folders f;
    const auto store = f.store();
    store->add(f.card);
    std::filesystem::create_directory_symlink(f.card.toStdString(), f.dir.file("link"));
    // The same text, a path through the parent folder and a symbolic link all lead to one
    // canonical path, so each is accepted without adding a second mount point or listing the
    // charts twice.
    for (const QString& again : {f.card, f.card + "/../card", qpath(f.dir.file("link"))}) {
        EXPECT_TRUE(store->add(again));
        EXPECT_EQ(store->mountPointCount(), 1);
        EXPECT_EQ(store->chartFileCount(), 2);
    }
    // A folder that does not exist yet equals only its own text; registering it again rescans.
    const QString later = qpath(f.dir.file("later"));
    const JubMountPoint missing(later);
    // Qt gives an empty canonical path for a folder that does not exist, so such mount points have
    // only their text to be compared by. Otherwise all missing folders would look the same.
    EXPECT_TRUE(missing.canonicalPath().isEmpty());
    EXPECT_TRUE(missing.matches(later));
    EXPECT_FALSE(missing.matches(f.card));
    // A missing folder is registered all the same and counts as a mount point, with no charts yet.
    store->add(later);
    EXPECT_EQ(store->mountPointCount(), 2);
    QDir().mkpath(later);
    ASSERT_TRUE(layeredChart(0x10001, {}).write(f.dir.file("later/new.jub")));
    // Adding the folder again is what picks up the new chart: two from the card folder and one
    // from here make three, while the mount points stay at two.
    store->add(later);
    EXPECT_EQ(store->mountPointCount(), 2);
    EXPECT_EQ(store->chartFileCount(), 3);
    EXPECT_TRUE(JubMountPoint(f.card).containsChart(f.harbour));
    // Only charts directly in the folder belong to its mount point.
    EXPECT_FALSE(JubMountPoint(f.card).containsChart(f.card + "/sub/deeper.jub"));
}

TEST(JubChartStore, Remove) {
    Folders f;
    const auto store = f.store();
    store->add(f.internal);
    store->add(f.card);
    // Removing a folder that was never registered returns false and leaves the three charts alone.
    EXPECT_FALSE(store->remove(JubMountPoint(qpath(f.dir.file("elsewhere")))));
    EXPECT_EQ(store->chartFileCount(), 3);
    EXPECT_TRUE(store->remove(JubMountPoint(f.card)));
    EXPECT_EQ(store->chartFilenames(), std::vector<QString>{f.basemap});
    EXPECT_TRUE(store->remove(JubMountPoint(f.internal)));
    EXPECT_EQ(store->chartFileCount(), 0);
    EXPECT_EQ(store->mountPointCount(), 0);
}

TEST(JubChartSet, EmptySet) {
    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    // An empty set answers in different ways: some calls need a base map, some need any file, and
    // those given a chart index find it out of range. The frame query further down returns nothing
    // instead of throwing.
    EXPECT_EQ(thrownText([&] { set->TileSize(); }), "Must specify a basemap first");
    EXPECT_EQ(thrownText([&] { set->GetTileLayerCount(); }), "No files have been associated");
    EXPECT_EQ(thrownText([&] { set->GetLayerIndex("Depth"); }), "No files have been associated");
    EXPECT_EQ(thrownText([&] { set->GetTileLayerCount(0); }), "Invalid chart index");
    EXPECT_EQ(thrownText([&] { set->SetMap("x.jub"); }), "Must specify a basemap first");
    QMultiMap<float, JubTileId> distances;
    EXPECT_TRUE(set->GetFrameTiles(area(0, 0, 1, 1, 1), distances).empty());
    EXPECT_FALSE(set->settings()->jubIniFound());
    // With no chart in the set there is none that could fail, so selecting a theme succeeds.
    EXPECT_TRUE(set->SelectTheme("Day"));
    EXPECT_EQ(JubS52SymbologyStore::instance()->count(), 0);
}

// Each call makes a new file object, even for a path opened before, so tests can tell by comparing
// pointers whether a set kept a file or replaced it.
JubFilePtr open(const QString& path) {
    return JubFile::Create(JubFileSourceFile::Create(path));
}

TEST(JubChartSet, SettingsTakeoverAndDisabledLayers) {
    Folders f;
    const JubFilePtr base = open(f.basemap), harbour = open(f.harbour);
    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    set->AddFile(base);
    // The first file's settings, read from a file or not.
    EXPECT_EQ(set->settings(), base->GetFileSource()->GetJubSettings());
    set->AddFile(harbour);
    // Compares with the chart's own settings object: the set takes over the settings of a newly
    // added detailed chart, and with them the disabled layer 2.
    EXPECT_EQ(set->settings(), harbour->GetFileSource()->GetJubSettings());
    EXPECT_EQ(set->settings()->disabledLayers(), std::vector<int>{2});
    EXPECT_FALSE(harbour->layerEnabled(2));
    EXPECT_TRUE(harbour->layerEnabled(1));

    // An internal base map with settings of its own does not take over.
    TempDir other;
    // Family 0 makes this chart an internal base map. The jub.ini beside it would disable layer 1,
    // yet the set keeps the settings it took from the harbour chart.
    ASSERT_TRUE(layeredChart(0, {}).write(other.file("base.jub")));
    writeFile(other.file("jub.ini"), "[JubLib]\ndisabled_layers=1\n");
    set->AddFile(open(qpath(other.file("base.jub"))));
    EXPECT_EQ(set->settings(), harbour->GetFileSource()->GetJubSettings());

    // Settings disabling 3 and 5 reach every file of the set, and nothing else of the new one.
    ASSERT_TRUE(layeredChart(0x10001, {{"A", "A"}, {"B", "B"}, {"C", "C"}, {"D", "D"}, {"E", "E"}})
                    .write(other.file("five.jub")));
    // These settings carry the chart's own name and lie in the same folder as the jub.ini written
    // above.
    writeFile(other.file("five.ini"), "[JubLib]\ndisabled_layers=3,5\n");
    const JubFilePtr five = open(qpath(other.file("five.jub")));
    set->AddFile(five);
    EXPECT_EQ(set->settings(), five->GetFileSource()->GetJubSettings());
    // Layer 1 staying enabled shows that five.ini was used and not the folder's jub.ini. Layer 2
    // staying enabled shows that what the harbour chart's settings disabled is not passed on to a
    // file added later.
    for (int layer = 0; layer <= 5; layer++) EXPECT_EQ(five->layerEnabled(layer), layer != 3 && layer != 5);
    EXPECT_FALSE(harbour->layerEnabled(3));
    // The layer an earlier settings object disabled stays disabled.
    EXPECT_FALSE(harbour->layerEnabled(2));
}

TEST(JubChartSet, LayerQuestionsGoToTheFirstChart) {
    Folders f;
    const JubFileWithBackgroundPtr one = JubFileWithBackground::Create();
    one->AddFile(open(f.harbour));
    EXPECT_EQ(one->GetTileLayerCount(), 4);
    // The tile size is available without SetBasemap, since the first file added serves as the base
    // map.
    EXPECT_EQ(one->TileSize(), 256);

    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    // The base map has to come first: SetMap on a set without one throws, as the empty set shows.
    set->SetBasemap(f.basemap);
    set->SetMap(f.harbour);
    set->SetMap(f.coast);
    EXPECT_EQ(set->GetTileLayerCount(), 4);
    EXPECT_EQ(set->GetLayerIndex("Photo"), 2);
    // Without a chart index the first chart answers with 10.5. Index 2, the coast chart, has a
    // value of its own for the same layer name.
    EXPECT_EQ(set->GetLayerZOrder("Depth"), 10.5f);
    EXPECT_EQ(set->GetLayerZOrder("Depth", 2), 1.0f);
    EXPECT_EQ(set->GetTileLayerNames(0), std::vector<QString>{"Base Layer"});
    EXPECT_EQ(set->GetTileLayers().layerCount(), 4);
    // With three charts the valid indices are 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(thrownText([&] { set->GetTileLayerCount(3); }), "Invalid chart index");
    EXPECT_EQ(thrownText([&] { set->GetLayerIndex("Depth", -1); }), "Invalid chart index");
}

TEST(JubChartSet, BaseMapReplacementAndFailingCharts) {
    Folders f;
    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    set->SetBasemap(f.basemap);
    const JubFilePtr first = set->file(0);
    // Setting the base map that is already in place keeps the same file object and does not open
    // it again.
    set->SetBasemap(f.basemap);
    EXPECT_EQ(set->file(0), first);
    set->SetMap(f.harbour);
    // A chart that is missing or unreadable is left out without an exception, and the count stays
    // at two.
    set->SetMap(f.card + "/missing.jub");
    set->SetMap(f.card + "/junk.jub");
    ASSERT_EQ(set->fileCount(), 2);
    // A new base map takes the place of the old one at index 0; the charts above it keep their
    // positions.
    set->SetBasemap(f.coast);
    ASSERT_EQ(set->fileCount(), 2);
    EXPECT_NE(set->file(0), first);
    EXPECT_EQ(set->file(0)->GetFileSource()->GetFilename(), f.coast);
    EXPECT_EQ(set->file(1)->GetFileSource()->GetFilename(), f.harbour);
    // A base map that cannot be opened does throw, unlike a chart given to SetMap, and the set
    // keeps the files it had.
    EXPECT_EQ(thrownText([&] { set->SetBasemap(f.card + "/junk.jub"); }), "File/Version error.");
    EXPECT_EQ(set->fileCount(), 2);
}

TEST(JubChartSet, RemoveMountPointTakesOutItsChartsOnly) {
    Folders f;
    const auto store = f.store();
    store->add(f.internal);
    store->add(f.card);
    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    set->SetBasemap(f.basemap);
    set->SetMap(f.harbour);
    set->SetMap(f.coast);
    // The harbour chart goes in twice and both entries count, which makes four files. Removing its
    // folder has to take out both.
    set->SetMap(f.harbour);
    // The look-up before the removal shows that the table is known, so the empty answer afterwards
    // means that the removal also dropped the entry pointing to the chart.
    EXPECT_EQ(set->GetFileFromIconTableUuid(seededUuid(0x20))->GetFileSource()->GetFilename(), f.harbour);
    set->RemoveMountPoint(qpath(f.dir.file("elsewhere")));
    EXPECT_EQ(set->fileCount(), 4);
    set->RemoveMountPoint(f.card);
    ASSERT_EQ(set->fileCount(), 1);
    EXPECT_EQ(set->file(0)->GetFileSource()->GetFilename(), f.basemap);
    EXPECT_FALSE(set->GetFileFromIconTableUuid(seededUuid(0x20)));
    // Never the base map, even when its folder goes.
    set->RemoveMountPoint(f.internal);
    EXPECT_EQ(set->fileCount(), 1);
}

TEST(JubChartSet, IconLookup) {
    Folders f;
    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    set->SetBasemap(f.basemap);
    set->SetMap(f.harbour);
    set->SetMap(f.coast);
    // Both charts hold the table of seed 0x10: the one registered last answers.
    EXPECT_EQ(set->GetFileFromIconTableUuid(seededUuid(0x10))->GetFileSource()->GetFilename(), f.coast);
    EXPECT_EQ(set->GetFileFromIconTableUuid(seededUuid(0x20))->GetFileSource()->GetFilename(), f.harbour);
    // Asked twice, because the first miss must not leave anything behind that would make the
    // second look-up answer differently.
    for (int i = 0; i < 2; i++) EXPECT_FALSE(set->GetFileFromIconTableUuid(seededUuid(0x70)));

    // Added files register nothing until a look-up misses: the walk then finds the last holder.
    const JubFileWithBackgroundPtr added = JubFileWithBackground::Create();
    added->AddFile(open(f.coast));
    added->AddFile(open(f.harbour));
    EXPECT_EQ(added->GetFileFromIconTableUuid(seededUuid(0x10))->GetFileSource()->GetFilename(), f.harbour);
}

TEST(JubChartSet, SelectThemeStopsAtAFailingChart) {
    Folders f;
    TempDir copy;
    const std::string middle = copy.file("middle.jub");
    // The copy can be cut short later without touching the harbour chart, which is the first file
    // of the set.
    std::filesystem::copy_file(f.harbour.toStdString(), middle);
    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    for (const QString& path : {f.harbour, qpath(middle), f.coast}) set->AddFile(open(path));
    // Both harbour charts end up with the theme Night, while the coast chart keeps none. The call
    // still succeeds, so a chart that does not take up a theme is not a failure.
    EXPECT_TRUE(set->SelectTheme("Large-Icons_Night"));
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(set->file(i)->GetPresentation()->currentTheme(), i == 2 ? "" : "Night") << i;
    // The file is cut while the set already has it open, so the failure appears only when the next
    // theme is read.
    std::filesystem::resize_file(middle, 100);
    EXPECT_FALSE(set->SelectTheme("Day"));
    // The first chart was switched before the failure and is not switched back, so after a false
    // result the charts may show different themes.
    EXPECT_EQ(set->file(0)->GetPresentation()->currentTheme(), "Day");
    // The failing chart keeps its whole previous theme; the chart after it was not asked.
    EXPECT_EQ(set->file(1)->GetPresentation()->currentTheme(), "Night");
    EXPECT_EQ(set->file(2)->GetPresentation()->currentTheme(), "");
    EXPECT_FALSE(set->SelectTheme("Day"));
    // This succeeds although the middle file is still cut short: that chart already has the theme
    // Night.
    EXPECT_TRUE(set->SelectTheme("Night"));
    EXPECT_EQ(set->file(0)->GetPresentation()->currentTheme(), "Night");
}

// A chart above the base map with something to draw on every tile.
TEST(JubChartSet, FrameTilesLastChartFirst) {
    Folders f;
    const std::string drawn = f.dir.file("drawn.jub");
    ASSERT_TRUE(frameChart(FrameChartSpec()).write(drawn));
    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    const JubFilePtr base = open(f.basemap), chart = open(qpath(drawn));
    set->AddFile(base);
    set->AddFile(chart);
    QMultiMap<float, JubTileId> distances;
    // The base map is in the set too, but the chart above it draws on every tile, so all the tiles
    // returned must come from that chart. The map of distances is filled by the same call.
    const auto grouped = set->GetFrameTiles(area(0, 0, 1, 1, 1), distances);
    ASSERT_FALSE(grouped.empty());
    for (const auto& entry : grouped)
        for (const JubFrameTilePtr& tile : entry.second) EXPECT_EQ(tile->getFile().toStrongRef(), chart);
    EXPECT_FALSE(distances.isEmpty());
}

}  // namespace

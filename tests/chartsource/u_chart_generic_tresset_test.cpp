// The layer list built from the card folders of both slots: custom-chart lakes and their layers,
// the merge of a second card, partial and duplicate layers, whole cards, and refused card files.

#include "chartsource/u_chart_generic_tresset.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/tresset_cards.h"
#include "lakechart/u_vyd.h"
#include "runtime/h_database.h"

namespace {

using tessix_test::TressetLayer;
using tessix_test::writeTressetLayer;

// Receives the four flags the setup call writes through its pointers. All start TRUE, so a FALSE
// after build() proves that the call cleared that flag.
struct Flags {
    BOOLEAN cs0 = TRUE, cs1 = TRUE, ss0 = TRUE, ss1 = TRUE;
};

// Builds the layer list from card folders in a temporary directory that stands for the root of the
// unit's file system. A test writes its cards first, calls build(), then reads the result through
// the chart source's free functions.
class TressetBuild : public ::testing::Test {
protected:
    // TESSIX_ROOT must be set before build(), because the records hold paths such as
    // "/mnt/mmc0/Alpha/", without the temporary directory in front. Both slot folders exist from
    // the start, so a test that fills one slot leaves the other empty rather than absent.
    void SetUp() override {
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        std::filesystem::create_directories(slot(0));
        std::filesystem::create_directories(slot(1));
    }
    // The layer lists live outside the fixture, so without this reset the records of one test
    // would still be there when the next one starts.
    void TearDown() override {
        U_CHART_GENERIC_vResetLayerLists();
        unsetenv("TESSIX_ROOT");
    }
    std::string slot(U32 s) { return m_root.path() + "/mnt/mmc" + std::to_string(s); }
    // The layer's folder: the lake's own "tkmark", or that of a layer sub-folder.
    std::string folder(U32 s, const std::string& lake, const std::string& layer = "") {
        // folder(0, "Alpha") ends in "/mnt/mmc0/Alpha/tkmark" and folder(0, "Alpha", "VK") in
        // "/mnt/mmc0/Alpha/VK/tkmark".
        return slot(s) + "/" + lake + (layer.empty() ? "" : "/" + layer) + "/tkmark";
    }
    // The tests pass 1 for a slot to be read and 0 for one to be left out. Several tests call this
    // in a loop with no reset in between and still expect exact counts, so each setup has to
    // replace the previous list, not add to it.
    Flags build(U32 dev0, U32 dev1) {
        Flags f;
        U_CHART_GENERIC_vSetupTresset(dev0, dev1, &f.cs0, &f.cs1, &f.ss0, &f.ss1);
        return f;
    }
    // The index is not checked, so i must be below count(). Tests that depend on a certain number
    // of records assert the count first.
    const LAYERITEM& rec(U32 i) { return U_CHART_GENERIC_psLayerList()->pRecord[i]; }
    U32 count() { return U_CHART_GENERIC_u32NumOfRecords(); }
    // "type/cache ID/group" of every record.
    std::vector<std::string> summary() {
        // The strings follow list order, so comparing them checks the sorting as well as the
        // content. "VK/0AD/0" is a VK layer with cache ID 0AD in group 0.
        std::vector<std::string> out;
        for (U32 i = 0; i < count(); i++)
            out.push_back(std::string(rec(i).cLayerType) + "/" + rec(i).cCacheID + "/" + std::to_string(rec(i).u32Grouping));
        return out;
    }
    // Layers made for the same lake name get the same group lake ID ("Alpha" gives "Alpha-id"),
    // whichever card they are written to. Fields not set here keep the defaults of TressetLayer;
    // tests change those on the returned copy.
    static TressetLayer layer(const std::string& lake, const std::string& type, S32 priority, const std::string& id) {
        TressetLayer l;
        l.lake = lake;
        l.type = type;
        l.priority = priority;
        l.layerId = id;
        l.groupLakeId = lake + "-id";
        return l;
    }
    tessix_test::TempDir m_root;
};

// Cache IDs follow the order in which folders are read, while the records are sorted by priority
// within their lake. Alpha's own folder takes 0AA, then AUX 0AB, BT 0AC and VK 0AD; sorting by
// priorities 1, 4, 6 and 10 then lists them as 0AA, 0AD, 0AC, 0AB.
TEST_F(TressetBuild, OneCardGivesOneGroupPerLakeInPriorityOrder) {
    writeTressetLayer(folder(0, "Alpha"), layer("Alpha", "2D", 1, "a2d"));
    writeTressetLayer(folder(0, "Alpha", "VK"), layer("Alpha", "VK", 4, "avk"));
    writeTressetLayer(folder(0, "Alpha", "AUX"), layer("Alpha", "AUX", 10, "aaux"));
    writeTressetLayer(folder(0, "Alpha", "BT"), layer("Alpha", "BT", 6, "abt"));
    writeTressetLayer(folder(0, "Beta"), layer("Beta", "2D", 1, "b2d"));
    // A plain file beside the lake folders must produce neither a record nor a group.
    tessix_test::writeFile(slot(0) + "/readme.txt", "not a lake");
    const Flags f = build(1, 0);
    EXPECT_TRUE(f.cs0);
    EXPECT_FALSE(f.cs1);
    EXPECT_EQ(summary(), (std::vector<std::string>{"2D/0AA/0", "VK/0AD/0", "BT/0AC/0", "AUX/0AB/0", "2D/0AE/1"}));
    EXPECT_EQ(U_CHART_GENERIC_u32GetTressetGroups(), 2u);
    const LAYERITEM& r = rec(1);
    EXPECT_STREQ(U_CHART_GENERIC_pcRecordPath(&r), "/mnt/mmc0/Alpha/VK/");
    EXPECT_STREQ(U_CHART_GENERIC_pcRecordPath(&rec(0)), "/mnt/mmc0/Alpha/");
    EXPECT_STREQ(r.cLayerDescriptor, "VK Mosaic");  // item 3 empty: the default name
    EXPECT_STREQ(r.cLakeName, "Alpha");
    EXPECT_STREQ(r.cCountyName, "County");
    EXPECT_STREQ(r.cStateName, "State");
    EXPECT_STREQ(r.cGroupLakeId, "Alpha-id");
    EXPECT_EQ(r.eCardType, TRESSET);
    // layer() sets no group ID, acreage or position, so these values come from the fixture's
    // writer and show that the binary group values are decoded.
    EXPECT_EQ(r.u32GroupID, 7u);
    EXPECT_EQ(r.u32Acres, 120u);
    EXPECT_DOUBLE_EQ(r.dLat, 45.5);
    EXPECT_DOUBLE_EQ(r.dLon, -93.25);
    EXPECT_TRUE(U_CHART_GENERIC_bChartValid(1));
}

TEST_F(TressetBuild, EmptyFirstSlotLeavesTheSecondAsASingleCard) {
    // A lake folder without "tkmark" holds no layer, so the flag of slot 0 is cleared although the
    // slot was passed as in use. The second card then starts at group 0, but its cache ID keeps
    // the slot digit: 1AA.
    std::filesystem::create_directories(slot(0) + "/Empty");
    writeTressetLayer(folder(1, "Gamma"), layer("Gamma", "2D", 1, "g2d"));
    const Flags f = build(1, 1);
    EXPECT_FALSE(f.cs0);
    EXPECT_TRUE(f.cs1);
    EXPECT_EQ(summary(), (std::vector<std::string>{"2D/1AA/0"}));
}

TEST_F(TressetBuild, PartialMarkerWinsOverTheLayerFiles) {
    writeTressetLayer(folder(0, "Alpha"), layer("Alpha", "2D", 1, "a2d"));
    writeTressetLayer(folder(0, "Alpha", "BT"), layer("Alpha", "BT", 6, "abt"));
    // The BT folder now holds both a complete layer and the marker. The marker decides: BT goes to
    // the partial list and stays out of the layer list.
    tessix_test::writeFile(folder(0, "Alpha", "BT") + "/partial.txt", "PROD-BT-7\r\nmore\r\n");
    build(1, 0);
    EXPECT_EQ(summary(), (std::vector<std::string>{"2D/0AA/0"}));
    ASSERT_EQ(U_CHART_GENERIC_u32NumOfPartialRecords(), 1u);
    // Just the first line of the marker is stored, with its line end, while the path lookup below
    // takes the ID without it. The partial path includes "tkmark/", unlike a record path, which
    // stops at the folder above.
    EXPECT_STREQ(U_CHART_GENERIC_pGetPartialProductLayerID(0), "PROD-BT-7\r\n");
    EXPECT_STREQ(U_CHART_GENERIC_pGetPartialLayerPath("PROD-BT-7"), "/mnt/mmc0/Alpha/BT/tkmark/");
}

TEST_F(TressetBuild, SecondCardMergesIntoTheLakesOfTheFirst) {
    TressetLayer l2d = layer("Alpha", "2D", 1, "a2d"), lbt = layer("Alpha", "BT", 6, "abt");
    writeTressetLayer(folder(0, "Alpha"), l2d);
    writeTressetLayer(folder(0, "Alpha", "BT"), lbt);
    writeTressetLayer(folder(0, "Beta"), layer("Beta", "2D", 1, "b2d"));
    // Changed after slot 0 was written, so the two cards hold the same layer, a2d, with different
    // version items.
    l2d.version = "V20";
    writeTressetLayer(folder(1, "Alpha"), l2d);
    writeTressetLayer(folder(1, "Alpha", "AER"), layer("Alpha", "AER", 5, "aaer"));
    // Two new lakes with two layers each get a group each.
    writeTressetLayer(folder(1, "Delta"), layer("Delta", "2D", 1, "d2d"));
    writeTressetLayer(folder(1, "Delta", "BT"), layer("Delta", "BT", 6, "dbt"));
    writeTressetLayer(folder(1, "Echo"), layer("Echo", "2D", 1, "e2d"));
    writeTressetLayer(folder(1, "Echo", "VK"), layer("Echo", "VK", 4, "evk"));
    const Flags f = build(1, 1);
    EXPECT_TRUE(f.cs0);
    EXPECT_TRUE(f.cs1);
    // The AER layer, priority 5, goes between Alpha's 2D (1) and BT (6) and joins group 0. The
    // repeated 2D layer uses up no cache ID, so AER gets 1AA. Delta and Echo follow Beta's group 1
    // as groups 2 and 3.
    EXPECT_EQ(summary(), (std::vector<std::string>{"2D/0AA/0", "AER/1AA/0", "BT/0AB/0", "2D/0AC/1", "2D/1AB/2",
                                                   "BT/1AC/2", "2D/1AD/3", "VK/1AE/3"}));
    EXPECT_EQ(U_CHART_GENERIC_u32GetTressetGroups(), 4u);
    EXPECT_STREQ(U_CHART_GENERIC_pcRecordPath(&rec(1)), "/mnt/mmc1/Alpha/AER/");
    // The record from slot 0 stays in the list; the duplicate list describes the copy in slot 1,
    // hence version 2.0.
    ASSERT_EQ(U_CHART_GENERIC_u32NumOfDuplicateRecords(), 1u);
    EXPECT_STREQ(U_CHART_GENERIC_pGetDuplicateProductLayerID(0), "a2d");
    EXPECT_STREQ(U_CHART_GENERIC_pGetDuplicateProductLayerVersion(0), "2.0");
}

TEST_F(TressetBuild, LayerTypeOfTheInformationTextLosesOnlyItsLineEnd) {
    for (const char* end : {"\r\n", "\n"}) {
        // Both slots are emptied so that each pass sees just its own files; the writer creates the
        // folders again.
        std::filesystem::remove_all(slot(0));
        std::filesystem::remove_all(slot(1));
        writeTressetLayer(folder(0, "Alpha"), layer("Alpha", "2D", 1, "a2d"));
        writeTressetLayer(folder(0, "Alpha", "BT"), layer("Alpha", "BT", 6, "abt"));
        TressetLayer dup = layer("Alpha", "BT", 6, "abt");
        dup.infoLineEnd = end;
        // The copy lies in the lake's own folder, while the first card has BT in a sub-folder. It
        // must be recognised by its content, and a carriage return left on the type would make
        // "BT" differ.
        writeTressetLayer(folder(1, "Alpha"), dup);
        build(1, 1);
        // The message prints the first character of the line end as a number: 13 for "\r\n", 10
        // for "\n".
        EXPECT_EQ(U_CHART_GENERIC_u32NumOfDuplicateRecords(), 1u) << "line end " << (int)end[0];
        EXPECT_EQ(count(), 2u);
    }
}

TEST_F(TressetBuild, VersionComesFromItemSix) {
    const struct {
        const char* item;
        const char* version;
    } cases[] = {{"", "1.5"}, {"V0", "1.0"}, {"V15", "1.0"}, {"V20", "2.0"}, {"x", "1.0"}, {"V-5", "1.0"}};
    for (const auto& c : cases) {
        TressetLayer l = layer("Alpha", "2D", 1, "a2d");
        l.version = c.item;
        writeTressetLayer(folder(0, "Alpha"), l);
        build(1, 0);
        ASSERT_EQ(count(), 1u) << c.item;
        EXPECT_STREQ(rec(0).cVersion, c.version) << c.item;
        char id[20], version[20];
        // Starts TRUE so that the FALSE expected below must have been written by the call.
        BOOLEAN valid = TRUE;
        const std::string meta = folder(0, "Alpha") + "/QMmdata.bin";
        // This call takes the real path, temporary directory included. With no record to fill and
        // FALSE as the fourth argument, it still returns the lake ID and version.
        EXPECT_TRUE(U_CHART_GENERIC_bReadMetaData(meta.c_str(), nullptr, &valid, FALSE, id, version));
        EXPECT_FALSE(valid);  // only a full read marks the lake
        EXPECT_STREQ(version, c.version);
        EXPECT_STREQ(id, "Alpha-id");
    }
}

// Each block breaks one rule of the metadata format, several by a single character over the limit:
// 16 letters for a type of at most 15, 20 for a group lake ID of at most 19, 64 for a lake name of
// at most 63. The refused BT layer must not take the lake's good 2D layer with it.
TEST_F(TressetBuild, BadMetadataRefusesOnlyItsLayer) {
    const TressetLayer good = layer("Alpha", "2D", 1, "a2d");
    const std::string longText(128, 'x');
    const struct {
        const char* what;
        std::vector<U8> bytes;
    } cases[] = {
        {"item of 128 bytes", tessix_test::tressetMetaData(good, {{7, longText}})},
        {"unused item of 128 bytes", tessix_test::tressetMetaData(good, {{5, longText}})},
        {"item out of sequence", tessix_test::tressetMetaData(good, {}, 3)},
        {"required item missing", tessix_test::tressetMetaData(good, {{8, ""}})},
        {"layer type over 15", tessix_test::tressetMetaData(good, {{4, "ABCDEFGHIJKLMNOP"}})},
        {"group lake id over 19", tessix_test::tressetMetaData(good, {{8, std::string(20, 'g')}})},
        {"lake name over 63", tessix_test::tressetMetaData(good, {{2, std::string(64, 'n') + ",c,s"}})},
        {"cut in item 3", [&] {
             std::vector<U8> b = tessix_test::tressetMetaData(good);
             b.resize(40);
             return b;
         }()},
        {"cut in the group values", [&] {
             std::vector<U8> b = tessix_test::tressetMetaData(good);
             b.resize(b.size() - 10);
             return b;
         }()},
        {"header only", std::vector<U8>(10, 0)},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(slot(0));
        writeTressetLayer(folder(0, "Alpha"), good);
        writeTressetLayer(folder(0, "Alpha", "BT"), layer("Alpha", "BT", 6, "abt"));
        // The layer is first written complete and then only its metadata is replaced, so nothing
        // else in the folder can be the cause of the refusal.
        tessix_test::writeBytes(folder(0, "Alpha", "BT") + "/QMmdata.bin", c.bytes);
        build(1, 0);
        EXPECT_EQ(summary(), (std::vector<std::string>{"2D/0AA/0"})) << c.what;
    }
}

// Alpha's last folder fails after its 2D layer has been accepted. The group must still be closed,
// so that Beta becomes group 1 rather than joining group 0. The failed layer takes no cache ID
// either: Beta gets 0AB.
TEST_F(TressetBuild, LakeWhoseLastLayerFailsKeepsItsGroup) {
    writeTressetLayer(folder(0, "Alpha"), layer("Alpha", "2D", 1, "a2d"));
    writeTressetLayer(folder(0, "Alpha", "BT"), layer("Alpha", "BT", 6, "abt"));
    tessix_test::writeBytes(folder(0, "Alpha", "BT") + "/QMmdata.bin", std::vector<U8>(10, 0));
    writeTressetLayer(folder(0, "Beta"), layer("Beta", "2D", 1, "b2d"));
    build(1, 0);
    EXPECT_EQ(summary(), (std::vector<std::string>{"2D/0AA/0", "2D/0AB/1"}));
}

TEST_F(TressetBuild, MergedLayerWhoseFullReadFailsLeavesTheListWhole) {
    writeTressetLayer(folder(0, "Alpha"), layer("Alpha", "2D", 1, "a2d"));
    writeTressetLayer(folder(0, "Alpha", "BT"), layer("Alpha", "BT", 6, "abt"));
    writeTressetLayer(folder(0, "Beta"), layer("Beta", "2D", 1, "b2d"));
    writeTressetLayer(folder(1, "Alpha", "AER"), layer("Alpha", "AER", 5, "aaer"));
    // The first layer of the second card's lake: items 1 to 8 read, the group values cut off.
    const TressetLayer cut = layer("Alpha", "VK", 4, "avk");
    writeTressetLayer(folder(1, "Alpha"), cut);
    std::vector<U8> b = tessix_test::tressetMetaData(cut);
    // Dropping the last 20 bytes leaves the lake's identity readable, so the layer is matched to
    // Alpha before its full read fails. That failure must not disturb the records already listed,
    // and AER, read after it, still gets 1AA.
    b.resize(b.size() - 20);
    tessix_test::writeBytes(folder(1, "Alpha") + "/QMmdata.bin", b);
    build(1, 1);
    EXPECT_EQ(summary(), (std::vector<std::string>{"2D/0AA/0", "AER/1AA/0", "BT/0AB/0", "2D/0AC/1"}));
}

TEST_F(TressetBuild, LongPartialLinesAndPathsAreRefused) {
    writeTressetLayer(folder(0, "Alpha"), layer("Alpha", "2D", 1, "a2d"));
    std::filesystem::create_directories(folder(0, "Alpha", "P1"));
    // With the line end this line has 65 characters and is refused; the one in P2 has 62 + 1 = 63
    // and is kept.
    tessix_test::writeFile(folder(0, "Alpha", "P1") + "/partial.txt", std::string(64, 'p') + "\n");
    std::filesystem::create_directories(folder(0, "Alpha", "P2"));
    tessix_test::writeFile(folder(0, "Alpha", "P2") + "/partial.txt", std::string(62, 'q') + "\n");
    const std::string longLake(140, 'L');
    // The lake name inside the files is cut to 60 characters, within the limit of 63, so it is the
    // 140-character folder name that gets this layer refused.
    writeTressetLayer(folder(0, longLake), layer(longLake.substr(0, 60), "2D", 1, "long"));
    build(1, 0);
    EXPECT_EQ(summary(), (std::vector<std::string>{"2D/0AA/0"}));
    // The P2 folder path ("/mnt/mmc0/Alpha/P2/tkmark/") fits, its 63-character line does too.
    ASSERT_EQ(U_CHART_GENERIC_u32NumOfPartialRecords(), 1u);
    EXPECT_EQ(std::string(U_CHART_GENERIC_pGetPartialProductLayerID(0)), std::string(62, 'q') + "\n");
}

TEST_F(TressetBuild, SetupFileWithoutAPrefixYieldsNoLayer) {
    const struct {
        const char* what;
        std::vector<U8> setup;
    } cases[] = {
        {"short", std::vector<U8>(20, 'Q')},
        {"zero prefix", tessix_test::tressetSetup(std::string(2, '\0'))},
        {"slash prefix", tessix_test::tressetSetup("/Q")},
    };
    for (const auto& c : cases) {
        writeTressetLayer(folder(0, "Alpha"), layer("Alpha", "2D", 1, "a2d"));
        tessix_test::writeBytes(folder(0, "Alpha") + "/setup.bin", c.setup);
        build(1, 0);
        EXPECT_EQ(count(), 0u) << c.what;
        // A build that ends without a record must also leave the list marked as not loaded.
        EXPECT_FALSE(U_CHART_GENERIC_psLayerList()->bIsLoaded) << c.what;
    }
}

TEST_F(TressetBuild, FishingSpotSetIsReported) {
    writeTressetLayer(folder(0, "Alpha"), layer("Alpha", "2D", 1, "a2d"));
    // The "lakes" folder has a "tkmark" like a custom lake but no layer files. It sets the slot's
    // ss flag and adds no record, so the count stays at 1.
    std::filesystem::create_directories(slot(0) + "/lakes/tkmark");
    tessix_test::writeFile(slot(0) + "/lakes/lakelist.txt", "");
    const Flags f = build(1, 0);
    EXPECT_TRUE(f.ss0);
    EXPECT_FALSE(f.ss1);
    EXPECT_EQ(count(), 1u);
}

// Of 652 lakes, one more than the slot has cache IDs, the last is left out. The two letters count
// in steps of 26, so index 650 = 25 * 26 + 0 gives "ZA", the last ID handed out. With one layer
// per lake, 651 records also mean 651 groups.
TEST_F(TressetBuild, SlotStopsWhenItsCacheIDsAreUsedUp) {
    for (int i = 0; i < 652; i++) {
        char lake[16];
        // Padding with zeros makes the order of the names the same as that of the numbers, so
        // record 650 is lake L650.
        snprintf(lake, sizeof lake, "L%03d", i);
        writeTressetLayer(folder(0, lake), layer(lake, "2D", 1, lake));
    }
    build(1, 0);
    ASSERT_EQ(count(), U_CHART_GENERIC_CACHE_IDS_PER_SLOT);
    EXPECT_STREQ(rec(650).cCacheID, "0ZA");
    EXPECT_EQ(U_CHART_GENERIC_u32GetTressetGroups(), 651u);
}

// The PC run's card generator writes what the build reads.
TEST_F(TressetBuild, GeneratedCardsGiveTheirLakesAndLayers) {
    const std::string tool = std::string(TESSIX_SOURCE_DIR) + "/tools/lakecard_gen/lakecard_gen.py";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"0", "custom", "--lakes", "2", "--layers", "3", "--partial", "Zeta"},
          std::vector<std::string>{"1", "custom", "--lakes", "3", "--layers", "4", "--version", "V20"}}) {
        std::vector<std::string> argv = {"/usr/bin/python3", tool, "slot", m_root.path()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::string out;
        ASSERT_EQ(tessix_test::runProgram(argv, "", &out), 0) << out;
    }
    // Mounted as the unit mounts a PC run's cards: the slot's folder is a link to the card's.
    std::filesystem::remove(slot(0));
    std::filesystem::remove(slot(1));
    ASSERT_EQ(symlink((m_root.path() + "/dev/mmcblk0").c_str(), slot(0).c_str()), 0);
    ASSERT_EQ(symlink((m_root.path() + "/dev/mmcblk2").c_str(), slot(1).c_str()), 0);
    build(1, 1);
    // Lakes 000 and 001 on both cards: their VK layers merge in; lake 002 is new.
    EXPECT_EQ(summary(), (std::vector<std::string>{"2D/0AA/0", "VK/1AA/0", "AER/0AB/0", "BT/0AC/0", "2D/0AD/1",
                                                   "VK/1AB/1", "AER/0AE/1", "BT/0AF/1", "2D/1AC/2", "VK/1AF/2",
                                                   "AER/1AD/2", "BT/1AE/2"}));
    // Three layer types on each of the two shared lakes are on both cards: 3 * 2 = 6.
    EXPECT_EQ(U_CHART_GENERIC_u32NumOfDuplicateRecords(), 6u);
    EXPECT_EQ(U_CHART_GENERIC_u32NumOfPartialRecords(), 1u);
    EXPECT_STREQ(rec(0).cLayerDescriptor, "2D Map");
    EXPECT_STREQ(rec(0).cVersion, "1.0");
    // Record 1 is the VK layer merged from the second card, generated with V20. Record 0 keeps the
    // first card's version although the second card has a newer copy.
    EXPECT_STREQ(rec(1).cVersion, "2.0");
}

// Covers cards added as a whole with vAddCard(), which appends to the current list instead of
// building it from lake folders.
class WholeCard : public TressetBuild {
protected:
    // A lake card's own files, which give its display name.
    void card(U32 s, LK_MAP_CARD_TYPE type, const std::string& name) {
        // The slot's card type is stored in the database as well as passed to vAddCard(), so
        // card() has to run before that call with the same type.
        H_DATABASE_bUpdateValueS32(s ? FCC("CSL1") : FCC("CSL0"), type, P_NORMAL);
        TressetLayer l;
        std::filesystem::create_directories(slot(s) + "/Tkmark");
        tessix_test::writeBytes(slot(s) + "/Tkmark/setup.bin", tessix_test::tressetSetup("QM"));
        // The "QM" written to setup.bin is the prefix of this file's name. The card's display name
        // is on the sixth line; the lines before it are fillers.
        tessix_test::writeFile(slot(s) + "/Tkmark/QMminfo.txt", "a,b,c\r\n2\r\n2D\r\n4\r\n5\r\n" + name + "\r\n");
    }
};

TEST_F(WholeCard, LakePlusCardGivesAChartAndAnAerialRecord) {
    writeTressetLayer(folder(0, "Alpha"), layer("Alpha", "2D", 1, "a2d"));
    build(1, 0);
    // Written after build(), which reads slot 0 alone, so the records of slot 1 come from
    // vAddCard(). They take the next free group, 1, and share it.
    card(1, TARNMARK_PLUS, "North Lakes");
    U_CHART_GENERIC_vAddCard(TARNMARK_PLUS, 1);
    EXPECT_EQ(summary(), (std::vector<std::string>{"2D/0AA/0", "2D/1AA/1", "AER/1AB/1"}));
    EXPECT_STREQ(rec(1).cLakeName, "North Lakes");
    EXPECT_STREQ(rec(2).cLakeName, "North Lakes+");
    EXPECT_STREQ(U_CHART_GENERIC_pcRecordPath(&rec(1)), "/mnt/mmc1/");
    // card() creates no "aer" folder, so the aerial record is added without one being present.
    EXPECT_STREQ(U_CHART_GENERIC_pcRecordPath(&rec(2)), "/mnt/mmc1/aer/");
    EXPECT_STREQ(rec(2).cLayerDescriptor, "Aerial");
    EXPECT_EQ(rec(2).s32Priority, 5);
    EXPECT_EQ(rec(2).u32GroupDisplayType, 2u);
    EXPECT_EQ(rec(1).eCardType, TARNMARK_PLUS);
    EXPECT_EQ(U_CHART_GENERIC_u32GetTressetGroups(), 2u);
}

TEST_F(WholeCard, CardKindsGiveTheirFirstRecord) {
    const struct {
        LK_MAP_CARD_TYPE type;
        const char* layer;
        S32 priority;
        U32 display;
    } cases[] = {{ORBILAY, "AER", 5, 2}, {TARNMARK, "2D", 1, 1}, {LURECAST, "2D", 1, 1}};
    for (const auto& c : cases) {
        // Adding a card appends, so the list is cleared for each kind. The reset also restarts the
        // cache IDs, which is why 0AA is expected every time.
        U_CHART_GENERIC_vResetLayerLists();
        card(0, c.type, "Card");
        U_CHART_GENERIC_vAddCard(c.type, 0);
        ASSERT_EQ(count(), 1u);
        EXPECT_STREQ(rec(0).cLayerType, c.layer);
        EXPECT_STREQ(rec(0).cCountyName, c.layer);
        EXPECT_EQ(rec(0).s32Priority, c.priority);
        EXPECT_EQ(rec(0).u32GroupDisplayType, c.display);
        EXPECT_STREQ(rec(0).cCacheID, "0AA");
    }
}

TEST_F(WholeCard, BlankLiveMapFoldersTakeTheirPriority) {
    card(0, FLATRULES, "Blank");
    // Created in an order that differs from the expected one, so the result has to come from
    // sorting by priority. "zz other" matches no known layer name and gets 10000, which puts it
    // last.
    for (const char* f : {"zz other", "bt1", "qz"}) std::filesystem::create_directories(slot(0) + "/" + f + "/tkmark");
    // Without a "tkmark" inside, this folder must not be counted as a layer.
    std::filesystem::create_directories(slot(0) + "/notalayer");
    U_CHART_GENERIC_vAddCard(FLATRULES, 0);
    std::vector<std::string> types;
    std::vector<S32> priorities;
    for (U32 i = 0; i < count(); i++) {
        types.push_back(rec(i).cLayerType);
        priorities.push_back(rec(i).s32Priority);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"2D", "qz", "bt1", "zz other"}));
    EXPECT_EQ(priorities, (std::vector<S32>{1, 2, 7, 10000}));
    EXPECT_STREQ(rec(2).cLayerDescriptor, "Bottom Hardness (1)");
    EXPECT_STREQ(U_CHART_GENERIC_pcRecordPath(&rec(2)), "/mnt/mmc0/bt1/");
    // The card's own 2D record counts too: 1 + 3 folders = 4.
    EXPECT_EQ(U_CHART_GENERIC_u32NumberLayers(0), 4u);
}

}  // namespace

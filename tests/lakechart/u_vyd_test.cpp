// The fishing-spot lake list of the card slots.

#include "lakechart/u_vyd.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/fishspot_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

using tessix_test::FishLake;
using tessix_test::fishListLine;
using tessix_test::writeFile;

namespace u_vyd_test {

FishLake lake(const std::string& name, const std::string& folder, double x = 500000) {
    FishLake l;
    l.name = name;
    l.folder = folder;
    l.x = x;
    return l;
}

// The loaded list lives in a global, s_VYDLakeList, that outlasts a test, so TearDown has to empty
// it again.
class LakeListTest : public ::testing::Test {
protected:
    tessix_test::TempDir root;
    // TESSIX_ROOT has to be set before the first load: the loader then looks for the cards below
    // the temporary root, while the paths it reports stay without that prefix, as in
    // "/mnt/mmc0/lakes".
    void SetUp() override {
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
    }
    // The cards are deleted first so that this load finds no list, fails and leaves zero records
    // for the next test. It must run before unsetenv, or it would look outside the temporary root.
    void TearDown() override {
        std::filesystem::remove_all(root.path() + "/mnt");
        U_VYD_bLoadLakeList(VYD_CARD_LOCATION::MMC0);
        unsetenv("TESSIX_ROOT");
    }
    std::string slot(int s) const { return root.path() + "/mnt/mmc" + std::to_string(s); }
    std::string lakes(int s) const { return slot(s) + "/lakes"; }
    // "name@path/folder" of every record.
    std::vector<std::string> records() const {
        std::vector<std::string> out;
        for (U32 i = 0; i < U_VYD_u32NumberOfRecords(); i++)
            out.push_back(std::string(U_VYD_pGetLakeName(i)) + "@" + U_VYD_pGetPath(i) + "/" +
                          U_VYD_pGetLakeDirectory(i));
        return out;
    }
};

// The eight numbers are four corners as longitude, latitude pairs, walked around the rectangle:
// pair 1 is -93.5, 45.1 and pair 4 is -93.5, 45.2. Square brackets in the name come out as dashes.
TEST_F(LakeListTest, LineGivesNameAndCorners) {
    std::filesystem::create_directories(lakes(0) + "/north");
    writeFile(lakes(0) + "/lakelist.txt",
              "Lake [North]| -93.5 | 45.1 | -93.4 | 45.1 | -93.4 | 45.2 | -93.5 | 45.2\n");
    ASSERT_TRUE(U_VYD_bLoadLakeList(VYD_CARD_LOCATION::MMC0));
    ASSERT_EQ(U_VYD_u32NumberOfRecords(), 1u);
    EXPECT_STREQ(U_VYD_pGetLakeName(0), "Lake -North-");
    EXPECT_STREQ(U_VYD_pGetPath(0), "/mnt/mmc0/lakes");
    EXPECT_STREQ(U_VYD_pGetLakeDirectory(0), "north");
    const LQLakeListItem& r = s_VYDLakeList.pRecord[0];
    EXPECT_EQ(r.dLon1, -93.5);
    EXPECT_EQ(r.dLat1, 45.1);
    EXPECT_EQ(r.dLon3, -93.4);
    EXPECT_EQ(r.dLat4, 45.2);
    EXPECT_TRUE(U_VYD_bIsRecordValid(0));
    // Index 1 equals the record count, so it is the first invalid one; the name getter answers it
    // with a null pointer.
    EXPECT_FALSE(U_VYD_bIsRecordValid(1));
    EXPECT_EQ(U_VYD_pGetLakeName(1), nullptr);
}

TEST_F(LakeListTest, FoldersInTheOppositeOrderAreRepaired) {
    // The first lake's folder sorts second.
    const FishLake alder = lake("Alder", "zz_alder", 480000), birch = lake("Birch", "aa_birch", 490000);
    tessix_test::writeFishLake(lakes(0), alder);
    tessix_test::writeFishLake(lakes(0), birch);
    writeFile(lakes(0) + "/lakelist.txt", fishListLine(alder) + fishListLine(birch));
    // Pairing by sorted position alone would give Alder aa_birch and Birch zz_alder. The expected
    // records join each name to its own folder, so the loader has to use more than the position
    // here.
    ASSERT_TRUE(U_VYD_bLoadLakeList(VYD_CARD_LOCATION::MMC0));
    EXPECT_EQ(records(),
              (std::vector<std::string>{"Alder@/mnt/mmc0/lakes/zz_alder", "Birch@/mnt/mmc0/lakes/aa_birch"}));
}

TEST_F(LakeListTest, BothCardsMergeInNameOrder) {
    tessix_test::writeFishCard(slot(0), {lake("Alder", "a", 480000), lake("Maple", "m", 481000)});
    tessix_test::writeFishCard(
        slot(1), {lake("Alder", "a", 480000), lake("Birch", "b", 482000), lake("Zeta", "z", 483000)});
    // Alder is on both cards and appears once, with the path of slot 0. The others interleave by
    // name, whichever card they come from.
    ASSERT_TRUE(U_VYD_bLoadLakeList(VYD_CARD_LOCATION::BOTH));
    EXPECT_EQ(records(), (std::vector<std::string>{"Alder@/mnt/mmc0/lakes/a", "Birch@/mnt/mmc1/lakes/b",
                                                   "Maple@/mnt/mmc0/lakes/m", "Zeta@/mnt/mmc1/lakes/z"}));
    // A name with brackets is the same lake on both cards.
    std::filesystem::remove_all(slot(1));
    tessix_test::writeFishCard(slot(1), {lake("Alder", "a", 480000)});
    // The lists are overwritten after writeFishCard because that call leaves a list of its own.
    writeFile(lakes(0) + "/lakelist.txt", "Lake [N]| -93 | 45 | -93 | 45 | -93 | 45 | -93 | 45\n");
    writeFile(lakes(1) + "/lakelist.txt", "Lake [N]| -93 | 45 | -93 | 45 | -93 | 45 | -93 | 45\n");
    ASSERT_TRUE(U_VYD_bLoadLakeList(VYD_CARD_LOCATION::BOTH));
    EXPECT_EQ(records(), (std::vector<std::string>{"Lake -N-@/mnt/mmc0/lakes/a"}));
}

TEST_F(LakeListTest, PrefixSearchStopsAtAGreaterName) {
    // A search starts at the record after from, so -1 begins at the top; want is -1 when nothing
    // matches. In the second case Zeta is greater than Birch, so the search ends at index 1 and
    // does not reach the Birch at index 2. That also shows that a single card's list stays in file
    // order.
    const struct {
        std::vector<std::string> names;
        const char* search;
        S32 from, want;
    } cases[] = {
        {{"Alder", "Birch Lacs"}, "Birch", -1, 1},
        {{"Alder", "Zeta", "Birch"}, "Birch", -1, -1},
        {{"Alder", "Birch Lacs"}, "Alder", 0, -1},
        {{"Alder", "Alder Bay"}, "Alder", 0, 1},
        {{"Alder"}, "", -1, 0},
    };
    for (const auto& c : cases) {
        std::string list;
        for (const std::string& n : c.names) list += n + "| -93 | 45 | -93 | 45 | -93 | 45 | -93 | 45\n";
        std::filesystem::create_directories(lakes(0));
        writeFile(lakes(0) + "/lakelist.txt", list);
        ASSERT_TRUE(U_VYD_bLoadLakeList(VYD_CARD_LOCATION::MMC0));
        EXPECT_EQ(U_VYD_s32ExistingLakeIndex(c.search, c.from), c.want) << c.search << " from " << c.from;
    }
}

TEST_F(LakeListTest, CardsWithoutAList) {
    // The lake folder exists but lakelist.txt does not, and the list decides: the slot is neither
    // recognised nor loaded.
    tessix_test::writeFishLake(lakes(0), lake("Alder", "a"));
    EXPECT_FALSE(U_VYD_bIsLurecastCard(0));
    EXPECT_FALSE(U_VYD_bLoadLakeList(VYD_CARD_LOCATION::MMC0));
    EXPECT_EQ(U_VYD_u32NumberOfRecords(), 0u);
    EXPECT_EQ(U_VYD_s32ExistingLakeIndex("Alder", -1), -1);
    tessix_test::writeFishCard(slot(1), {lake("Birch", "b")});
    EXPECT_TRUE(U_VYD_bIsLurecastCard(1));
    EXPECT_FALSE(U_VYD_bLoadLakeList(VYD_CARD_LOCATION::BOTH)) << "the first card has no list";
    EXPECT_FALSE(s_VYDLakeList.bIsLoaded);
    EXPECT_TRUE(U_VYD_bLoadLakeList(VYD_CARD_LOCATION::MMC1));
    EXPECT_EQ(U_VYD_u32NumberOfRecords(), 1u);
    EXPECT_FALSE(U_VYD_bLoadLakeList((VYD_CARD_LOCATION)3));
}

TEST_F(LakeListTest, LinesThatDoNotFitAreLeftOutWithTheirFolders) {
    const std::string numbers = "| -93 | 45 | -93 | 45 | -93 | 45 | -93 | 45\n";
    const std::string name127(127, 'n'), name128(128, 'n');
    const std::string list =
        "A" + numbers + name127 + numbers + name128 + numbers + "C %s%n" + numbers +
        "D | -93 | 45 | nan | 45 | -93 | 45 | -93 | 45\n" + "E | -93 | 45\n" + "F" + std::string(250, ' ') +
        numbers + "G | -93 | 95 | -93 | 45 | -93 | 45 | -93 | 45\n" + "H" + numbers + "I" + numbers;
    std::filesystem::create_directories(lakes(0));
    writeFile(lakes(0) + "/lakelist.txt", list);
    // Folders pair by position: f01 with the first line and so on; f10's name is too long.
    const char* folders[] = {
        "f01", "f02", "f03", "f04", "f05", "f06", "f07", "f08", "f09", "f10_long_folder_name", "f11"};
    for (const char* f : folders) std::filesystem::create_directories(lakes(0) + "/" + f);
    // This sorts before f01, so counting it as a folder would shift the pairs by one.
    writeFile(lakes(0) + "/a_file_not_a_folder", "x");
    ASSERT_TRUE(U_VYD_bLoadLakeList(VYD_CARD_LOCATION::MMC0));
    EXPECT_EQ(records(), (std::vector<std::string>{"A@/mnt/mmc0/lakes/f01", name127 + "@/mnt/mmc0/lakes/f02",
                                                   "C %s%n@/mnt/mmc0/lakes/f04", "H@/mnt/mmc0/lakes/f09"}));
    // Fewer folders than lines: the last records have none.
    writeFile(lakes(0) + "/lakelist.txt", "A" + numbers + "B" + numbers + "Z" + numbers);
    for (const char* f : folders)
        if (std::string(f) != "f01") std::filesystem::remove(lakes(0) + "/" + f);
    ASSERT_TRUE(U_VYD_bLoadLakeList(VYD_CARD_LOCATION::MMC0));
    EXPECT_EQ(records(), (std::vector<std::string>{"A@/mnt/mmc0/lakes/f01", "B@/mnt/mmc0/lakes/",
                                                   "Z@/mnt/mmc0/lakes/"}));
}

}  // namespace u_vyd_test

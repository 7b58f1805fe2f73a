#include "platform/dd_sd.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/l_sema.h"

namespace fs = std::filesystem;

namespace {

// The inotify watches this process holds (from its descriptors' information in /proc).
int inotifyWatches() {
    int n = 0;
    for (const auto& fd : fs::directory_iterator("/proc/self/fdinfo")) {
        std::ifstream in(fd.path());
        for (std::string line; std::getline(in, line);) n += line.rfind("inotify wd:", 0) == 0;
    }
    return n;
}

class CardSlots : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        tessix_test::vInitRuntime();
    }
    std::string at(const std::string& p) const { return m_root.path() + p; }
    // The watcher lives as long as the process, so each case that starts it runs in one of its own.
    static void isolated(const std::function<void()>& body) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                body();
                _exit(::testing::Test::HasFailure() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }
    // Whether the card task's semaphore is signalled within the time.
    static bool signalled(TICKS ticks) {
        S32 rc = -1;
        tessix_test::vRunAsTask(tessix_test::kTestTasks[0],
                                [&] { rc = L_SEMA_WaitTicks(SEMA_TIMER_MMC, ticks); });
        return rc == 0;
    }
    tessix_test::TempDir m_root;
};

TEST_F(CardSlots, ACardFolderAppearingAndDisappearingWakesTheCardTaskOnceEach) {
    isolated([&] {
        const int watches = inotifyWatches();
        DD_SD_vInit();
        EXPECT_FALSE(DD_SD_bIsCardPresent(1));
        EXPECT_EQ(DD_SD_eReadCardType(1), NO_CARD_PRESENT);
        // A folder made before the watcher watches would never be seen.
        ASSERT_TRUE(tessix_test::eventually([&] { return inotifyWatches() > watches; }));

        fs::create_directory(at("/dev/mmcblk2"));
        fs::create_directory(at("/dev/mmcblk2p1"));
        std::ofstream(at("/dev/mmcblk2p1/LOG.TXT")) << "card";
        EXPECT_TRUE(signalled(6000)) << "insertion";
        EXPECT_FALSE(signalled(2500)) << "the partition's entry signals again";

        ASSERT_TRUE(DD_SD_bIsCardPresent(1));
        ASSERT_TRUE(DD_SD_bInitCard(1));
        EXPECT_EQ(DD_SD_eReadCardType(1), SD_CARD_PRESENT);
        EXPECT_TRUE(DD_SD_bIsHardwareWriteEnabled(1));
        EXPECT_TRUE(fs::is_symlink(at("/mnt/mmc1")));
        EXPECT_TRUE(fs::exists(at("/mnt/mmc1/LOG.TXT"))) << "the partition is what is mounted";
        EXPECT_FALSE(DD_SD_bIsCardPresent(0));

        DD_SD_vUmount(1);
        EXPECT_FALSE(fs::exists(at("/mnt/mmc1")));
        EXPECT_EQ(DD_SD_eReadCardType(1), NO_CARD_PRESENT);
        EXPECT_FALSE(DD_SD_bIsHardwareWriteEnabled(1));

        fs::remove_all(at("/dev/mmcblk2p1"));
        fs::remove_all(at("/dev/mmcblk2"));
        EXPECT_TRUE(signalled(6000)) << "removal";
        EXPECT_FALSE(DD_SD_bIsCardPresent(1));
    });
}

// A card folder filled elsewhere and moved in whole, as a user prepares a card on a PC.
TEST_F(CardSlots, ACardFolderMovedInAndOutWakesTheCardTaskOnceEach) {
    isolated([&] {
        const int watches = inotifyWatches();
        DD_SD_vInit();
        ASSERT_TRUE(tessix_test::eventually([&] { return inotifyWatches() > watches; }));
        fs::create_directory(at("/dev/filled"));
        std::ofstream(at("/dev/filled/CHART.JUB")) << "chart";
        EXPECT_FALSE(signalled(2500)) << "a folder of another name";
        fs::rename(at("/dev/filled"), at("/dev/mmcblk0"));
        EXPECT_TRUE(signalled(6000)) << "moved in";
        ASSERT_TRUE(DD_SD_bIsCardPresent(0));
        fs::rename(at("/dev/mmcblk0"), at("/dev/filled"));
        EXPECT_TRUE(signalled(6000)) << "moved out";
        EXPECT_FALSE(DD_SD_bIsCardPresent(0));
    });
}

TEST_F(CardSlots, AWriteProtectedCardWithoutPartitionMountsWholeAndReadOnly) {
    fs::create_directories(at("/dev/mmcblk0"));
    fs::create_directories(at("/mnt/mmc0"));  // an unmounted mount point is a plain folder
    fs::remove(at("/mnt/mmc0"));
    fs::create_directory_symlink(at("/nowhere"), at("/mnt/mmc0"));  // left mounted by an earlier run
    DD_SD_vInit();
    EXPECT_FALSE(fs::is_symlink(at("/mnt/mmc0"))) << "start-up unmounts";
    chmod(at("/dev/mmcblk0").c_str(), 0555);
    ASSERT_TRUE(DD_SD_bInitCard(0));
    EXPECT_FALSE(DD_SD_bIsHardwareWriteEnabled(0));
    EXPECT_EQ(fs::read_symlink(at("/mnt/mmc0")), at("/dev/mmcblk0"));
    chmod(at("/dev/mmcblk0").c_str(), 0755);
    DD_SD_vUmount(0);
    EXPECT_FALSE(DD_SD_bInitCard(1)) << "empty slot";
    EXPECT_EQ(DD_SD_eReadCardType(1), NO_CARD_PRESENT);
}

TEST_F(CardSlots, SysfsNamesTheBlockDeviceAndTheCardType) {
    const std::string host = "/sys/class/mmc_host/mmc0";
    fs::create_directories(at(host + "/power"));
    DD_SD_vInit();
    EXPECT_FALSE(DD_SD_vFindDevice(0)) << "host without a card entry";
    fs::create_directories(at("/dev/mmcblk0"));
    EXPECT_FALSE(DD_SD_vFindDevice(0)) << "sysfs wins over a folder";
    fs::create_directories(at(host + "/mmc0:aaaa/block/mmcblk1"));
    EXPECT_TRUE(DD_SD_vFindDevice(0));

    const struct {
        const char* type;  // nullptr: no type file
        CARD_PRESENT present;
    } kCases[] = {{"SD\n", SD_CARD_PRESENT}, {"MMC\n", MMC_CARD_PRESENT}, {nullptr, NO_CARD_PRESENT}};
    for (const auto& c : kCases) {
        fs::remove(at(host + "/mmc0:aaaa/type"));
        if (c.type) std::ofstream(at(host + "/mmc0:aaaa/type")) << c.type;
        DD_SD_vFetchType(0);
        EXPECT_EQ(DD_SD_eReadCardType(0), c.present) << (c.type ? c.type : "none");
    }
    // Block device 1 has no folder to stand for it, so nothing is mounted.
    EXPECT_FALSE(DD_SD_bInitCard(0));
    EXPECT_FALSE(fs::exists(at("/mnt/mmc0")));

    // The card's identification register tells it from another put in in its place.
    fs::create_directories(at("/dev/mmcblk1"));
    std::ofstream(at(host + "/mmc0:aaaa/cid")) << "035344534430324780a1b2c3d4011a00\n";
    ASSERT_TRUE(DD_SD_bInitCard(0));
    EXPECT_TRUE(DD_SD_bSameCardPresent(0));
    std::ofstream(at(host + "/mmc0:aaaa/cid")) << "035344534430324780ffeeddcc011a00\n";
    EXPECT_FALSE(DD_SD_bSameCardPresent(0)) << "another card";
    fs::remove_all(at(host + "/mmc0:aaaa"));
    EXPECT_FALSE(DD_SD_bSameCardPresent(0)) << "no card";
    DD_SD_vUmount(0);
}

}  // namespace

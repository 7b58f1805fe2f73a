// The review screen against a card folder: paging three at a time, the full image, deletion and
// capture (with the card task's stand-in serving the mail), recording and playback states, speed
// steps and the banners' timing, driven tick by tick.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fixtures/review_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_png.h"
#include "menu/t_menu.h"
#include "menu/u_menu.h"
#include "platform/dd_sd.h"
#include "platform/h_display.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "storage/t_mmc_internal.h"
#include "storage/t_mmc_review.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_view.h"
#include "view/t_view.h"
#include "view/u_keyboard.h"

namespace {

using tessix_test::CardWaypoint;
using tessix_test::TempDir;

U32 fetch(FOURCHARID key) {
    U32 v = 0xDEAD;
    H_DATABASE_bFetchU32(key, &v);
    return v;
}

void put(FOURCHARID key, U32 v) {
    H_DATABASE_bUpdateEverythingU32(key, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Waits until the card task has handled everything sent to it so far.
void flushCard() {
    auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
    m->Cmd = CMD_ID_USER_TEST;
    L_MBOX_SendWait(M_MMC, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
    H_MEMORY_vFree(m);
}

void clearClicks() {
    L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 1);
    L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 1);
}

// 'G' good, 'B' bad, '-' none since the last clearClicks.
char click() {
    const bool good = L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 1) == 0;
    const bool bad = L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 1) == 0;
    return good && !bad ? 'G' : bad && !good ? 'B' : good ? '2' : '-';
}

char key(CURSOR_POSITION c) {
    clearClicks();
    MSG_KEY_CHANGE m = {};
    m.key = KEYBIT_CURSOR;
    m.state = KEY_DOWN;
    m.cursor = c;
    T_VIEW_vHandleReviewKey(&m);
    flushCard();
    return click();
}

// Slot file names, top first; "-" for an empty slot.
std::string shown() {
    std::string out;
    for (THUMBNAIL_LOCATION l :
         {THUMBNAIL_LOCATION_TOP, THUMBNAIL_LOCATION_MIDDLE, THUMBNAIL_LOCATION_BOTTOM}) {
        const THUMBNAIL_HEADER_TYPE* t = T_VIEW_psThumbnailSlot(l);
        if (!out.empty()) out += ",";
        if (t->eType == THUMBNAIL_NONE) {
            out += "-";
        } else {
            const char* slash = strrchr(t->sName, '/');
            out += std::string(slash ? slash + 1 : t->sName).substr(0, 6);
        }
    }
    return out;
}

void draw() {
    T_VIEW_vUpdateThumbnails();
    flushCard();
}

bool fetchBool(FOURCHARID key) {
    BOOLEAN b = FALSE, valid = FALSE;
    return H_DATABASE_bFetchBoolean(key, &b, &valid) && valid && b;
}

// The runtime, settings and display of a unit whose file tree is under root.
void startUnit(const TempDir& root, const TempDir& cwd) {
    setenv("TESSIX_ROOT", root.path().c_str(), 1);
    setenv("TESSIX_CWD", cwd.path().c_str(), 1);
    setenv("TESSIX_DISPLAY", "none", 1);
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    H_DISPLAY_vInitScreen(M_DISPLAY);
}

class Review : public ::testing::Test {
protected:
    void SetUp() override {
        startUnit(m_root, m_cwd);
        // A card in slot 0 before the start: the card task mounts it at "/mnt/mmc0".
        m_card = m_root.path() + "/dev/mmcblk0";
        tessix_test::makeFolder(m_card + "/SNAPSHOT");
        tessix_test::makeFolder(m_card + "/RECORD");
        L_MBOX_DefineSema(M_MMC, SEMA_MBOX_MMC);
        ASSERT_EQ(L_TASK_Start(MMCTASK), lsSUCCESS);
        ASSERT_TRUE(tessix_test::eventually([] { return H_DATABASE_bFetchU32(FCC("TMMC"), nullptr); }));
        // The card is mounted by the task's first timer, which a loaded machine may run late.
        ASSERT_TRUE(tessix_test::eventually([] { return fetchBool(FCC("CSD0")); }));
        flushCard();
        put(FCC("CCST"), STATE_NORMAL_RUN);
    }
    void snapshot(const char* name, U16 colour, CardWaypoint wp = {}, size_t bytes = 48032) {
        tessix_test::writeSnapshotThumbnail(m_card + "/SNAPSHOT/" + name, colour, wp, bytes);
        T_MMC_vBuildThumbNailList();  // as after a card change
    }
    void recording(const char* name, U32 beamMask = 0) {
        tessix_test::writeRecordingSummary(m_card + "/RECORD/" + name, 50, 125000, 4096, beamMask,
                                           {true, 50, "TRIP.1"});
        T_MMC_vBuildThumbNailList();
    }
    // Five entries: two with waypoints (newest first), then by file name.
    void standardCard() {
        snapshot("S00001.DAT", 0x1111);
        snapshot("S00002.DAT", 0x2222);
        snapshot("S00008.DAT", 0x8888, {true, 100, "B"});
        snapshot("S00009.DAT", 0x9999, {true, 200, "A"});
        recording("R00001.DAT");
    }
    void inTask(std::function<void()> fn) { tessix_test::vRunAsTask(tessix_test::kTestTasks[0], fn); }
    TempDir m_root, m_cwd;
    std::string m_card;
};

struct Step {
    CURSOR_POSITION key;
    char click;
    const char* slots;
    U32 topPosition;
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(Review);

TEST_F(Review, PagesThreeAtATimeAndWrapsAtBothEnds) {
    standardCard();
    inTask([] {
        T_VIEW_vUpdateSnapshotMenu();
        ASSERT_EQ(T_VIEW_eSRViewState(), SR_VIEW_THUMBNAILS);
        draw();
        EXPECT_EQ(shown(), "S00009,S00008,R00001");
        EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 5u);
        const Step steps[] = {
            {CURSOR_SOUTH, 'G', "S00008,R00001,S00001", 2}, {CURSOR_SOUTH, 'G', "R00001,S00001,S00002", 3},
            {CURSOR_SOUTH, 'G', "S00001,S00002,-", 4},      {CURSOR_SOUTH, 'G', "S00002,-,-", 5},
            {CURSOR_SOUTH, 'G', "S00009,S00008,R00001", 1}, {CURSOR_NORTH, 'G', "S00002,-,-", 5},
            {CURSOR_NORTH, 'G', "S00001,S00002,-", 4},      {CURSOR_NORTH, 'G', "R00001,S00001,S00002", 3},
            {CURSOR_WEST, 'B', "R00001,S00001,S00002", 3},
        };
        for (const Step& s : steps) {
            EXPECT_EQ(key(s.key), s.click) << s.slots;
            draw();
            EXPECT_EQ(shown(), s.slots);
            EXPECT_EQ(T_VIEW_psScrollInfo()->u32TopThumbNailPosition, s.topPosition) << s.slots;
        }
        // What the card task loaded into the slots.
        const THUMBNAIL_HEADER_TYPE* top = T_VIEW_psThumbnailSlot(THUMBNAIL_LOCATION_TOP);
        const THUMBNAIL_HEADER_TYPE* mid = T_VIEW_psThumbnailSlot(THUMBNAIL_LOCATION_MIDDLE);
        EXPECT_EQ(top->recording->u32NumberOfPings, 50u);
        EXPECT_STREQ(top->recording->RecordingStartWaypoint.sName, "TRIP.1");
        EXPECT_FALSE(mid->bWrongSizeThumbnail);
        EXPECT_EQ(mid->snapshot->ImageData[0], 0x1111);
        EXPECT_EQ(mid->snapshot->ImageData[THUMBNAIL_WIDTH * THUMBNAIL_HEIGHT - 1], 0x1111);
    });
}

TEST_F(Review, DrawsTheThumbnailsIntoTheirSlots) {
    standardCard();
    inTask([] {
        T_VIEW_vUpdateSnapshotMenu();
        draw();
        EXPECT_EQ(key(CURSOR_SOUTH), 'G');  // S00008, the recording, S00001
        draw();
        BITMAP* b = G_BUFFERS_pCreateFullScreenBitmap();
        WINDOW_SPECIFICATION w = {};
        w.currentLayer = CAPTURE_REVIEW_VIEW_PRIORITY;
        T_VIEW_vDrawCaptureReviewView(b, &w);
        flushCard();
        const U16* px = reinterpret_cast<const U16*>(b->pBuffer);
        auto at = [&](int x, int y) { return px[(size_t)(479 - y) * b->__u32PixelWidthOfBuffer + x]; };
        // Pictures fill x 38 to 237 from 3 rows above each slot's anchor (324, 156, 12).
        EXPECT_EQ(at(38, 327), 0x8888);
        EXPECT_EQ(at(237, 446), 0x8888);
        EXPECT_EQ(at(120, 20), 0x1111);
        EXPECT_NE(at(120, 200), 0x8888);  // the recording has no picture
        EXPECT_EQ(T_VIEW_psScrollInfo()->nThumbNailsDisplayed, 3u);
        G_BUFFERS_vFreeFullScreenBitmap(b);
    });
}

// Pages come from the pool with an older frame on them: every state paints the whole page.
TEST_F(Review, EveryStatePaintsTheWholePage) {
    standardCard();
    inTask([] {
        constexpr COLOR kMarker = 0xF81F;
        BITMAP* b = G_BUFFERS_pCreateFullScreenBitmap();
        auto markerLeft = [b] {
            G_BMP_vSet(b, kMarker);
            WINDOW_SPECIFICATION w = {};
            w.currentLayer = CAPTURE_REVIEW_VIEW_PRIORITY;
            T_VIEW_vDrawCaptureReviewView(b, &w);
            flushCard();
            const U16* px = reinterpret_cast<const U16*>(b->pBuffer);
            size_t n = 0;
            for (U32 y = 0; y < 480; y++)
                for (U32 x = 0; x < 800; x++) n += px[(size_t)y * b->__u32PixelWidthOfBuffer + x] == kMarker;
            return n;
        };
        EXPECT_EQ(markerLeft(), 0u) << "before the first update";
        T_VIEW_vUpdateSnapshotMenu();
        draw();
        EXPECT_EQ(markerLeft(), 0u) << "thumbnails";
        EXPECT_EQ(key(CURSOR_SOUTH), 'G');  // the recording comes second
        draw();
        EXPECT_EQ(markerLeft(), 0u) << "thumbnails with a recording";
        T_VIEW_vSetSRViewState(SR_VIEW_RECORDING);
        EXPECT_EQ(markerLeft(), 0u) << "recording";
        T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
        G_BUFFERS_vFreeFullScreenBitmap(b);
    });
}

TEST_F(Review, EmptyCardShowsNothingAndRefusesEveryMove) {
    inTask([] {
        T_VIEW_vUpdateSnapshotMenu();
        draw();
        EXPECT_EQ(shown(), "-,-,-");
        for (CURSOR_POSITION c : {CURSOR_NORTH, CURSOR_SOUTH, CURSOR_EAST}) EXPECT_EQ(key(c), 'B');
        clearClicks();
        T_VIEW_vDeleteCurrentImage();
        EXPECT_EQ(click(), 'B');
    });
}

TEST_F(Review, FullImageStepsThroughSnapshotsOnly) {
    standardCard();
    snapshot("S00003.DAT", 0x3333, {}, 100);  // damaged
    inTask([] {
        T_VIEW_vUpdateSnapshotMenu();
        draw();
        EXPECT_EQ(key(CURSOR_EAST), 'G');
        EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_FULLIMAGE);
        const char* expected[] = {"S00008", "S00001", "S00002", "S00003", "S00009"};
        for (const char* e : expected) {
            EXPECT_EQ(key(CURSOR_SOUTH), 'G');
            EXPECT_EQ(shown().substr(0, 6), e);
        }
        EXPECT_EQ(key(CURSOR_NORTH), 'G');
        EXPECT_EQ(shown().substr(0, 6), "S00003");
        EXPECT_EQ(key(CURSOR_WEST), 'G');
        EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_THUMBNAILS);
        EXPECT_TRUE(T_VIEW_psThumbnailSlot(THUMBNAIL_LOCATION_TOP)->bWrongSizeThumbnail);
        // A damaged thumbnail does not open.
        EXPECT_EQ(key(CURSOR_EAST), 'B');
        EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_THUMBNAILS);
    });
}

TEST_F(Review, DeletesOneAllImagesAndTheLast) {
    standardCard();
    const std::string card = m_card;
    tessix_test::writeSnapshotThumbnail(card + "/SNAPSHOT/S00009.PNG", 0);
    inTask([card] {
        T_VIEW_vUpdateSnapshotMenu();
        draw();
        clearClicks();
        T_VIEW_vDeleteCurrentImage();
        EXPECT_EQ(click(), 'G');
        draw();
        EXPECT_FALSE(exists(card + "/SNAPSHOT/S00009.DAT"));
        EXPECT_FALSE(exists(card + "/SNAPSHOT/S00009.PNG"));
        EXPECT_TRUE(T_VIEW_bAllDeleted());
        EXPECT_EQ(shown(), "S00008,R00001,S00001");

        T_VIEW_vDeleteAllImages();
        draw();  // sends the deletion
        draw();  // searches again from the start
        EXPECT_EQ(shown(), "R00001,-,-");
        EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 1u);

        T_VIEW_vDeleteCurrentImage();
        draw();
        draw();
        EXPECT_EQ(shown(), "-,-,-");
        EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 0u);
    });
}

TEST_F(Review, CaptureSavesASnapshotThatTheListThenShows) {
    const std::string card = m_card;
    inTask([card] {
        T_VIEW_vUpdateSnapshotMenu();
        clearClicks();
        T_VIEW_vHandleLongMark();
        flushCard();
        EXPECT_EQ(click(), 'B') << "no position for the snapshot's waypoint";
        T_VIEW_vHandleReleaseBitmap();
        EXPECT_EQ(fetch(FCC("SFID")), 1u);
        struct stat st;
        ASSERT_EQ(stat((card + "/SNAPSHOT/S00001.DAT").c_str(), &st), 0);
        EXPECT_EQ(st.st_size, (off_t)THUMBNAIL_FILE_SIZE);
        std::vector<U16> picture(800 * 480);
        EXPECT_TRUE(
            G_PNG_bReadRGB565((card + "/SNAPSHOT/S00001.PNG").c_str(), picture.data(), 800, 480, 800));
        draw();
        EXPECT_EQ(shown(), "S00001,-,-");

        // Not while recording.
        T_VIEW_vToggleRecordingState();
        clearClicks();
        T_VIEW_vHandleLongMark();
        EXPECT_EQ(click(), 'B');
        flushCard();
        EXPECT_FALSE(exists(card + "/SNAPSHOT/S00002.DAT"));
        T_VIEW_vToggleRecordingState();
    });
}

TEST_F(Review, PictureLoadsReachThePageNewestLast) {
    const std::string card = m_card;
    for (U16 colour : {0x1234, 0xF00F}) {
        std::vector<U16> picture(800 * 480, colour);
        const std::string name = card + (colour == 0x1234 ? "/SNAPSHOT/S00001.PNG" : "/SNAPSHOT/S00002.PNG");
        ASSERT_TRUE(G_PNG_bWriteRGB565(name.c_str(), picture.data(), 800, 480, 800));
    }
    inTask([] {
        BITMAP* page = nullptr;
        char first[] = "/mnt/mmc0/SNAPSHOT/S00001.DAT";
        char second[] = "/mnt/mmc0/SNAPSHOT/S00002.DAT";
        ASSERT_TRUE(T_VIEW_bRequestSnapshotImage(&page, first, 0));
        ASSERT_TRUE(T_VIEW_bRequestSnapshotImage(&page, second, SEMA_SERIAL_KEYBOARD_DISABLE));
        ASSERT_EQ(L_SEMA_WaitTicks(SEMA_SERIAL_KEYBOARD_DISABLE, 10000), 0);
        flushCard();
        const U16* px = reinterpret_cast<const U16*>(page->pBuffer);
        // Written as 8-bit RGB and read back: the 565 value survives.
        EXPECT_EQ(px[0], 0xF00F);
        EXPECT_EQ(px[479 * page->__u32PixelWidthOfBuffer + 799], 0xF00F);
        T_VIEW_vFreeSnapshotImage(page);
    });
}

TEST_F(Review, RecordingStateFollowsTheMenu) {
    inTask([] {
        T_VIEW_vUpdateSnapshotMenu();
        T_VIEW_vToggleRecordingState();
        EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_RECORDING);
        EXPECT_EQ(fetch(FCC("CSRE")), 1u);
        EXPECT_EQ(fetch(FCC("CPSP")), (U32)PLAYBACK_MODE_RECORD);
        MSG_PING_VIEW_START start = {};
        start.u32CardAvailableKB = 10000;
        start.u32CardSizeKB = 20000;
        snprintf(start.sFileName, sizeof start.sFileName, "R00007");
        T_VIEW_vHandlePingStart(&start);
        put(FCC("CRBS"), 1000 * 1024);
        put(FCC("CRPB"), 2048);
        put(FCC("CRAV"), 100);
        RUNNING_VALUES v;
        T_VIEW_vRunningValues(&v);
        // 100 ms per 2 KB ping: 50 ms of recording per KB.
        EXPECT_EQ(v.u32SizeFromStartKB, 1000u);
        EXPECT_EQ(v.s64RemainingSizeKB, 9000);
        EXPECT_EQ(v.s64RemainingTimeMs, 450000);
        EXPECT_EQ(v.u64TotalTimeMs, 1000000u);
        clearClicks();
        T_VIEW_vToggleRecordingState();
        EXPECT_EQ(click(), 'G');
        EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_THUMBNAILS);
        EXPECT_EQ(fetch(FCC("CSRE")), 0u);
        EXPECT_EQ(fetch(FCC("CPSP")), (U32)PLAYBACK_MODE_STOP);
        clearClicks();
        T_VIEW_vStopPlayback();
        EXPECT_EQ(click(), 'B');
    });
}

// The time left on the card is milliseconds per KB (whole, at the present rate) times the KB left;
// large cards hold far more than 2^31 ms and a 2 TB card has 2^31 KB free.
TEST_F(Review, RemainingRecordingTimeHoldsOnLargeCards) {
    struct Case {
        const char* card;
        U32 sizeKB;
        S64 remainingTimeMs;
        U64 totalTimeMs;
    };
    // 100 ms per 3000-byte ping: 34 ms per KB. 1000 KB recorded so far.
    const Case cases[] = {
        {"64 MB", 65536u, 2194224, 2228224u},
        {"4 GB", 4194304u, 142572336, 142606336u},
        {"32 GB", 33554432u, 1140816688, 1140850688u},
        {"200 GB", 209715200u, 7130282800, 7130316800u},
        {"2 TB", 2147483648u, 73014410032, 73014444032u},
    };
    inTask([&] {
        T_VIEW_vUpdateSnapshotMenu();
        T_VIEW_vToggleRecordingState();
        ASSERT_EQ(T_VIEW_eSRViewState(), SR_VIEW_RECORDING);
        put(FCC("CRBS"), 1000 * 1024);
        put(FCC("CRPB"), 3000);
        put(FCC("CRAV"), 100);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.card);
            MSG_PING_VIEW_START start = {};
            start.u32CardAvailableKB = c.sizeKB;
            start.u32CardSizeKB = c.sizeKB;
            snprintf(start.sFileName, sizeof start.sFileName, "R00008");
            T_VIEW_vHandlePingStart(&start);
            RUNNING_VALUES v;
            T_VIEW_vRunningValues(&v);
            EXPECT_EQ(v.s64RemainingSizeKB, (S64)c.sizeKB - 1000);
            EXPECT_EQ(v.s64RemainingTimeMs, c.remainingTimeMs);
            EXPECT_EQ(v.u64TotalTimeMs, c.totalTimeMs);
        }
        // More recorded than the card had free: nothing left, never a wrapped figure.
        put(FCC("CRBS"), 70000u * 1024);
        MSG_PING_VIEW_START start = {};
        start.u32CardAvailableKB = 65536;
        start.u32CardSizeKB = 65536;
        T_VIEW_vHandlePingStart(&start);
        RUNNING_VALUES v;
        T_VIEW_vRunningValues(&v);
        EXPECT_EQ(v.s64RemainingSizeKB, 65536 - 70000);
        EXPECT_EQ(v.s64RemainingTimeMs, 0);
        T_VIEW_vToggleRecordingState();
        EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_THUMBNAILS);
    });
}

// The menu task answers once it has handled everything mailed to it so far.
void syncMenu() {
    auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
    m->Cmd = CMD_ID_USER_TEST;
    L_MBOX_SendWait(M_MENU, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
    H_MEMORY_vFree(m);
}

MENU_TEXT highlightedRow() {
    const MENU_MODEL m = T_MENU_sGetModel();
    return m.activeMenuItemIndex < m.numActiveMenuItems ? m.pActiveMenuList[m.activeMenuItemIndex]->pMenuTitle
                                                        : nullptr;
}

// MENU opened the view's hot menu before the view task's first look at the card found the list: the
// list's rows that stay are left in place, so the menu stays open on "Start Recording" and RIGHT
// starts a recording, where the row taken away and put back closed the menu and RIGHT played the
// recording the list shows.
TEST_F(Review, TheHotMenuOpenedBeforeTheListLoadsStaysOnItsRow) {
    L_MBOX_DefineSema(M_MENU, SEMA_MBOX_MENU);
    ASSERT_EQ(L_TASK_Start(MENUTASK), lsSUCCESS);
    ASSERT_TRUE(tessix_test::eventually([] { return H_DATABASE_bFetchU32(FCC("TMNU"), nullptr); }));
    syncMenu();
    recording("R00001.DAT");
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), CAPTURE_REVIEW_VIEW_PRIORITY, P_NORMAL);
    put(FCC("CVAS"), SPLIT_FULL_WINDOW);
    inTask([] { T_VIEW_vUpdateSnapshotMenu(); });  // as the view task's start registers them
    syncMenu();
    auto* press = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
    press->Header.Cmd = CMD_ID_KEY_CHANGE;
    press->key = KEYBIT_MENU;
    press->state = KEY_DOWN;
    L_MBOX_Send(M_MENU, &press->Header.msghdr, KEY_MAIL_PRIORITY, 0);
    syncMenu();
    ASSERT_EQ(fetch(FCC("CMNU")), (U32)ESKERRIT_MENU);
    ASSERT_EQ(highlightedRow(), Start_Recording);

    inTask([] { draw(); });  // the first look at the card: the recording comes to the top
    ASSERT_EQ(shown(), "R00001,-,-");
    syncMenu();
    EXPECT_EQ(fetch(FCC("CMNU")), (U32)ESKERRIT_MENU) << "the open hot menu closed";
    EXPECT_EQ(highlightedRow(), Start_Recording);
    const MENU_MODEL m = T_MENU_sGetModel();
    std::vector<MENU_TEXT> rows;
    for (S16 i = 0; i < m.numActiveMenuItems; i++) rows.push_back(m.pActiveMenuList[i]->pMenuTitle);
    EXPECT_NE(std::find(rows.begin(), rows.end(), (MENU_TEXT)Delete_Recording), rows.end())
        << "the row of the recording shown";
}

struct BeamCase {
    U32 mask;
    U32 chirpOn, chirpMode;
};

TEST_F(Review, PlaybackTakesTheRecordedSettingsAndGivesThemBack) {
    const BeamCase cases[] = {{0x100000, 0, 7}, {0x100001, 1, 0}, {0x1A0000, 1, 0xA}};
    for (const BeamCase& c : cases) {
        recording("R00001.DAT", c.mask);
        tessix_test::makeFolder(m_card + "/RECORD/R00001");
        tessix_test::writeSnapshotThumbnail(m_card + "/RECORD/R00001/B000.SON", 0, {}, 10);
        tessix_test::writeSnapshotThumbnail(m_card + "/RECORD/R00001/B000.IDX", 0, {}, 10);
        put(FCC("SCFE"), 1);
        put(FCC("SCFT"), 7);
        put(FCC("CCST"), STATE_SIMULATION);
        inTask([c] {
            T_VIEW_vUpdateSnapshotMenu();
            T_VIEW_vReviewNewData(FCC("CSD0"), 1);  // the card changed: read it again
            draw();
            H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
            EXPECT_EQ(key(CURSOR_EAST), 'G');
            // The imaging frequency items leave the menu while the recording plays.
            std::set<MENU_TEXT> removed;
            while (MsgHeader* m = L_MBOX_Receive(M_MENU)) {
                const auto* r = reinterpret_cast<MSG_REMOVE_MENU*>(m);
                if (r->header.Cmd == CMD_ID_UNREGISTER_MENU_ITEM && r->pTabName == Sonar)
                    removed.insert(r->pMenuName);
                H_MEMORY_vDumpMail(m);
            }
            for (MENU_TEXT item : {Sonar_Imaging_Display_Frequency, Sonar_Imaging_CHIRP_Display_Frequency,
                                   Sonar_VK_Display_Frequency, Sonar_VK_CHIRP_Display_Frequency,
                                   Sonar_WK_Display_Frequency, Sonar_WK_CHIRP_Display_Frequency})
                EXPECT_EQ(removed.count(item), 1u) << item[0];
            H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), 0, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
            EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_PLAYBACK);
            EXPECT_EQ(fetch(FCC("CCST")), (U32)STATE_PLAYBACK);
            EXPECT_EQ((S32)fetch(FCC("CVEW")), CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY);
            EXPECT_EQ(fetch(FCC("SCFE")), c.chirpOn) << std::hex << c.mask;
            if (c.chirpOn) {
                EXPECT_EQ(fetch(FCC("SCFT")), c.chirpMode);
            }
            EXPECT_TRUE(T_VIEW_bPlaybackRunning());
            // 50 pings of 4 KB in 125 s, a fifth of it played.
            put(FCC("CRTS"), 25000);
            put(FCC("CRBS"), 40 * 1024);
            RUNNING_VALUES v;
            T_VIEW_vRunningValues(&v);
            EXPECT_EQ(v.s64RemainingTimeMs, 100000);
            EXPECT_EQ(v.s64RemainingSizeKB, 160);
            put(FCC("CPSP"), PLAYBACK_MODE_REVERSE);
            T_VIEW_vRunningValues(&v);
            EXPECT_EQ(v.s64RemainingTimeMs, 25000);
            EXPECT_EQ(v.s64RemainingSizeKB, 40);
            T_VIEW_vStopPlayback();
            EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_THUMBNAILS);
            EXPECT_EQ(fetch(FCC("CCST")), (U32)STATE_SIMULATION);
            EXPECT_EQ((S32)fetch(FCC("CVEW")), CAPTURE_REVIEW_VIEW_PRIORITY);
            EXPECT_EQ(fetch(FCC("SCFE")), 1u);
            EXPECT_EQ(fetch(FCC("SCFT")), 7u);
        });
    }
}

TEST_F(Review, PlaybackOfAMissingRecordingGivesTheBadClick) {
    recording("R00002.DAT");
    inTask([] {
        T_VIEW_vUpdateSnapshotMenu();
        draw();
        EXPECT_EQ(key(CURSOR_EAST), 'B');
        EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_PLAYBACK);
        T_VIEW_vStopPlayback();
        EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_THUMBNAILS);
    });
}

struct SpeedCase {
    U32 from;
    CURSOR_POSITION direction;
    U32 to;  // 0: no step
};

// The slot watcher's signal, given by hand; true once the card task has followed it as far as the
// slot's "CSD0"/"CSD1" (written after the list is scanned again). Slot 1 is the device "mmcblk2".
bool cardEvent(FOURCHARID slotKey, bool present) {
    L_SEMA_Signal(SEMA_TIMER_MMC);
    return tessix_test::eventually([&] { return fetchBool(slotKey) == present; });
}

// The list's length once a look-up has built it again.
U32 listed() {
    T_MMC_eFindFirstThumbNail(nullptr, nullptr);
    return T_MMC_u32ThumbNailsInList();
}

bool isLink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST_F(Review, CardsAreMountedInsertedBeforeOrAfterTheStartAndUnmountedWhenTaken) {
    const std::string root = m_root.path();
    // The card of the start is mounted by the card task's first check, which nothing above waits for.
    EXPECT_TRUE(tessix_test::eventually([] { return fetchBool(FCC("CSD0")); }));
    EXPECT_TRUE(isLink(root + "/mnt/mmc0"));
    EXPECT_TRUE(DD_SD_bIsHardwareWriteEnabled(0));
    EXPECT_FALSE(fetchBool(FCC("CSD1")));

    tessix_test::makeFolder(root + "/dev/mmcblk2/SNAPSHOT");
    tessix_test::writeSnapshotThumbnail(root + "/dev/mmcblk2/SNAPSHOT/S00005.DAT", 0x5555);
    ASSERT_TRUE(cardEvent(FCC("CSD1"), true));
    EXPECT_TRUE(isLink(root + "/mnt/mmc1"));
    EXPECT_EQ(listed(), 1u);  // the card change made the list build again

    ASSERT_EQ(rename((root + "/dev/mmcblk2").c_str(), (root + "/taken").c_str()), 0);
    ASSERT_TRUE(cardEvent(FCC("CSD1"), false));
    EXPECT_FALSE(isLink(root + "/mnt/mmc1"));
    EXPECT_EQ(listed(), 0u);

    // A write-protected card is mounted read-only.
    ASSERT_EQ(chmod((root + "/taken").c_str(), 0555), 0);
    ASSERT_EQ(rename((root + "/taken").c_str(), (root + "/dev/mmcblk2").c_str()), 0);
    ASSERT_TRUE(cardEvent(FCC("CSD1"), true));
    EXPECT_FALSE(DD_SD_bIsHardwareWriteEnabled(1));
    EXPECT_EQ(listed(), 1u);
}

// Files in a card folder, sorted.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

enum class CardFault { ReadOnly, Full };

class SnapshotFault : public Review, public ::testing::WithParamInterface<CardFault> {};

TEST_P(SnapshotFault, IsReportedAndLeavesNothing) {
    const std::string card = m_card;
    if (GetParam() == CardFault::ReadOnly) {
        const std::string away = m_root.path() + "/away";
        ASSERT_EQ(rename(card.c_str(), away.c_str()), 0);
        ASSERT_TRUE(cardEvent(FCC("CSD0"), false));
        ASSERT_EQ(chmod(away.c_str(), 0555), 0);
        ASSERT_EQ(rename(away.c_str(), card.c_str()), 0);
        ASSERT_TRUE(cardEvent(FCC("CSD0"), true));
        ASSERT_FALSE(DD_SD_bIsHardwareWriteEnabled(0));
    } else {
        // A card with room for a few kilobytes: writing past that fails as on a full card.
        signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {16384, RLIM_INFINITY};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    const bool full = GetParam() == CardFault::Full;
    inTask([card, full] {
        T_VIEW_vUpdateSnapshotMenu();
        for (int round = 0; round < 2; round++) {  // capturing is allowed again after a failure
            clearClicks();
            T_VIEW_vHandleLongMark();
            flushCard();
            EXPECT_EQ(click(), 'B');
            T_VIEW_vHandleReleaseBitmap();
        }
        EXPECT_EQ(filesIn(card + "/SNAPSHOT"), std::vector<std::string>{});
        // A number is taken before the files are written; a card that cannot be written takes none.
        EXPECT_EQ(fetch(FCC("SFID")), full ? 2u : 0xDEADu);
        EXPECT_EQ(listed(), 0u);
    });
    const struct rlimit none = {RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &none);
}

INSTANTIATE_TEST_SUITE_P(Cards, SnapshotFault, ::testing::Values(CardFault::ReadOnly, CardFault::Full));

TEST_F(Review, NothingOnTheCardBlocksTheCardTask) {
    snapshot("S00001.DAT", 0x1111);
    const std::string folder = m_card + "/SNAPSHOT/";
    // Named like snapshots: a FIFO thumbnail, a FIFO picture behind a good thumbnail, a link.
    ASSERT_EQ(mkfifo((folder + "S00002.DAT").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((folder + "S00001.PNG").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", (folder + "S00003.DAT").c_str()), 0);
    ASSERT_EQ(symlink("S00001.DAT", (folder + "S00004.DAT").c_str()), 0);
    // The card of the start is mounted by the card task's first check.
    ASSERT_TRUE(tessix_test::eventually([] { return fetchBool(FCC("CSD0")); }));
    T_MMC_vBuildThumbNailList();
    EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 1u);
    inTask([] {
        T_VIEW_vUpdateSnapshotMenu();
        draw();
        EXPECT_EQ(shown(), "S00001,-,-");
        EXPECT_EQ(key(CURSOR_EAST), 'G');  // its picture is a FIFO: the load gives up at once
        EXPECT_EQ(key(CURSOR_WEST), 'G');
    });
}

TEST_F(Review, DeletingNeverFollowsALinkOffTheCard) {
    const std::string outside = m_cwd.path() + "/outside";
    tessix_test::makeFolder(outside);
    tessix_test::writeSnapshotThumbnail(outside + "/KEEP.SON", 0, {}, 10);
    tessix_test::makeFolder(m_card + "/RECORD/R00001");
    ASSERT_EQ(symlink(outside.c_str(), (m_card + "/RECORD/R00001/INNER").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/KEEP.SON").c_str(), (m_card + "/RECORD/R00001/B000.SON").c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), (m_card + "/RECORD/R00002").c_str()), 0);
    recording("R00001.DAT");
    recording("R00002.DAT");
    // A folder that is a link is not browsed at all.
    ASSERT_EQ(symlink(outside.c_str(), (m_card + "/IMAGES").c_str()), 0);
    tessix_test::writeSnapshotThumbnail(outside + "/S00007.DAT", 0x7777);
    T_MMC_vBuildThumbNailList();
    EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 2u);
    const std::string card = m_card;
    inTask([] {
        T_VIEW_vUpdateSnapshotMenu();
        draw();
        T_VIEW_vDeleteAllRecordings();
        draw();
        draw();
        EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 0u);
    });
    EXPECT_EQ(filesIn(outside), (std::vector<std::string>{"KEEP.SON", "S00007.DAT"}));
    EXPECT_FALSE(exists(card + "/RECORD/R00001"));
    EXPECT_FALSE(isLink(card + "/RECORD/R00002"));
}

// The card task left unstarted, so that its mail waits until the test hands it over.
class HeldCard : public ::testing::Test {
protected:
    void SetUp() override {
        startUnit(m_root, m_cwd);
        const std::string card = m_root.path() + "/mnt/mmc0/SNAPSHOT";
        tessix_test::makeFolder(card);
        tessix_test::writeSnapshotThumbnail(card + "/S00001.DAT", 0x1111);
        tessix_test::writeSnapshotThumbnail(card + "/S00002.DAT", 0x2222);
        std::vector<U16> picture(800 * 480, 0x1234);
        for (const char* name : {"/S00001.PNG", "/S00002.PNG"})
            ASSERT_TRUE(G_PNG_bWriteRGB565((card + name).c_str(), picture.data(), 800, 480, 800));
        T_MMC_vBuildThumbNailList();
        H_DATABASE_bUpdateEverythingU32(FCC("TMMC"), M_MMC, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    }
    TempDir m_root, m_cwd;
};

// Hands every waiting message to the card task's handler on this thread.
void serveHeldMail() {
    while (MsgHeader* msg = L_MBOX_Receive(M_MMC)) {
        auto* m = reinterpret_cast<GENERIC_MESSAGE*>(msg);
        if (m->Cmd == CMD_ID_LOAD_BMP)
            T_MMC_vHandleLoadBitmap(m);
        else if (!T_MMC_bHandleReviewMail(m))
            ADD_FAILURE() << "unexpected mail " << m->Cmd;
        H_MEMORY_vDumpMail(msg);
    }
}

void heldKey(CURSOR_POSITION c) {
    MSG_KEY_CHANGE m = {};
    m.key = KEYBIT_CURSOR;
    m.state = KEY_DOWN;
    m.cursor = c;
    T_VIEW_vHandleReviewKey(&m);
}

TEST_F(HeldCard, LeavingTheFullImageDropsTheLoadsStillQueuedForItsPage) {
    tessix_test::vRunAsTask(tessix_test::kTestTasks[0], [] {
        T_VIEW_vUpdateSnapshotMenu();
        T_VIEW_vUpdateThumbnails();
        serveHeldMail();
        heldKey(CURSOR_EAST);  // full size: a load of S00001.PNG waits in the mailbox
        heldKey(CURSOR_SOUTH);
        heldKey(CURSOR_WEST);  // leaves the full image and gives its page back
        // The page is leased again at once, as by the next snapshot view; the stale loads must
        // not reach it.
        U32* page = H_DISPLAY_pu32GetDisplayBuffer();
        ASSERT_NE(page, nullptr);
        U16* px = reinterpret_cast<U16*>(page);
        std::fill(px, px + 800 * 480, (U16)0x0042);
        serveHeldMail();
        EXPECT_EQ(std::count(px, px + 800 * 480, (U16)0x0042), 800 * 480);
        H_DISPLAY_vFreeDisplayBuffer(page);
    });
}

TEST(PlaybackSpeed, OneStepPerCursorKey) {
    TempDir root, cwd;
    setenv("TESSIX_ROOT", root.path().c_str(), 1);
    setenv("TESSIX_CWD", cwd.path().c_str(), 1);
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    const SpeedCase cases[] = {
        {PLAYBACK_MODE_PAUSED, CURSOR_EAST, PLAYBACK_MODE_FORWARD_SLOW},
        {PLAYBACK_MODE_PAUSED, CURSOR_WEST, PLAYBACK_MODE_REVERSE_SLOW},
        {PLAYBACK_MODE_2XFORWARD, CURSOR_EAST, PLAYBACK_MODE_4XFORWARD},
        {PLAYBACK_MODE_4XFORWARD, CURSOR_EAST, 0},
        {PLAYBACK_MODE_4XREVERSE, CURSOR_WEST, 0},
        {PLAYBACK_MODE_4XREVERSE, CURSOR_EAST, PLAYBACK_MODE_2XREVERSE},
        {PLAYBACK_MODE_PAUSED_BEGIN, CURSOR_EAST, PLAYBACK_MODE_FORWARD_SLOW},
        {PLAYBACK_MODE_PAUSED_BEGIN, CURSOR_WEST, 0},
        {PLAYBACK_MODE_PAUSED_END, CURSOR_WEST, PLAYBACK_MODE_REVERSE_SLOW},
        {PLAYBACK_MODE_PAUSED_END, CURSOR_EAST, 0},
        {PLAYBACK_MODE_END_FILL, CURSOR_EAST, 0},
        {PLAYBACK_MODE_BEGIN, CURSOR_EAST, 0},
    };
    for (const SpeedCase& c : cases) {
        put(FCC("CPSP"), c.from);
        EXPECT_EQ(T_VIEW_bUpdatePlaybackMode(c.direction), c.to != 0) << c.from << " " << c.direction;
        EXPECT_EQ(fetch(FCC("CPSP")), c.to ? c.to : c.from) << c.from << " " << c.direction;
    }
    // The selector's pause does not move a playback resting at its beginning.
    put(FCC("CPSP"), PLAYBACK_MODE_PAUSED_BEGIN);
    put(FCC("CPSM"), PLAYBACK_MODE_PAUSED);
    T_VIEW_vUpdatePlaybackSpeedState(FALSE, TRUE);
    EXPECT_EQ(fetch(FCC("CPSP")), (U32)PLAYBACK_MODE_PAUSED_BEGIN);
    put(FCC("CPSM"), PLAYBACK_MODE_2XFORWARD);
    T_VIEW_vUpdatePlaybackSpeedState(FALSE, TRUE);
    EXPECT_EQ(fetch(FCC("CPSP")), (U32)PLAYBACK_MODE_2XFORWARD);
    put(FCC("CPSP"), PLAYBACK_MODE_PAUSED_END);
    T_VIEW_vUpdatePlaybackSpeedState(TRUE, FALSE);
    EXPECT_EQ(fetch(FCC("CPSM")), (U32)PLAYBACK_MODE_PAUSED);

    T_VIEW_vUpdateProgressIcons(PLAYBACK_MODE_PAUSED_BEGIN);
    const PROGRESS_ICON_STATE* icons = T_VIEW_pProgressIcons();
    const PROGRESS_ICON_STATE expected[PROGRESS_ICON_SLOTS] = {
        PROGRESS_NOT_AVAILABLE, PROGRESS_NOT_AVAILABLE, PROGRESS_NOT_AVAILABLE,
        PROGRESS_ACTIVE,        PROGRESS_INACTIVE,      PROGRESS_INACTIVE,
        PROGRESS_INACTIVE,      PROGRESS_INACTIVE,      PROGRESS_INACTIVE};
    for (U32 i = 0; i < PROGRESS_ICON_SLOTS; i++) EXPECT_EQ(icons[i], expected[i]) << i;
}

// Banners blink 3 s on and 8 s off; the ticks stand for the one-second timer.
TEST_F(Review, BannersBlinkAndFollowTheStates) {
    inTask([] {
        put(FCC("CCST"), STATE_SIMULATION);
        T_VIEW_vReviewSystemStart(TRUE);
        ASSERT_EQ(T_VIEW_u32BannerKind(), 1u);
        std::string phases;
        for (int second = 0; second < 24; second++) {
            phases += T_VIEW_bBannerVisible() ? 'V' : '.';
            T_VIEW_vSimMessageTick();
        }
        EXPECT_EQ(phases, "VVV........VVV........VV");

        T_VIEW_vReviewNewData(FCC("CSRE"), 1);
        EXPECT_EQ(T_VIEW_u32BannerKind(), 2u);
        EXPECT_TRUE(T_VIEW_bBannerVisible());
        T_VIEW_vReviewNewData(FCC("CSRE"), 0);
        EXPECT_EQ(T_VIEW_u32BannerKind(), 1u);  // the simulation banner comes back

        T_VIEW_vReviewNewData(FCC("SMSG"), 0);
        EXPECT_EQ(T_VIEW_u32BannerKind(), 0u);
        T_VIEW_vReviewNewData(FCC("SMSG"), 1);
        EXPECT_EQ(T_VIEW_u32BannerKind(), 1u);
        T_VIEW_vReviewNewData(FCC("CCST"), STATE_NORMAL_RUN);
        EXPECT_EQ(T_VIEW_u32BannerKind(), 0u);
        for (int i = 0; i < 12; i++) T_VIEW_vSimMessageTick();
        EXPECT_FALSE(T_VIEW_bBannerVisible());
        T_VIEW_vReviewNewData(FCC("CCST"), STATE_POINT_OF_SALE);
        EXPECT_EQ(T_VIEW_u32BannerKind(), 1u);
    });
}

}  // namespace

// The review screen against a card folder: paging three at a time, the full image, deletion and
// capture (with the card task's stand-in serving the mail), recording and playback states, speed
// steps and the banners' timing, driven tick by tick.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "fixtures/review_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_png.h"
#include "menu/u_menu.h"
#include "platform/h_display.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "storage/standin_review.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_view.h"
#include "view/t_view.h"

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

class Review : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_cwd.path().c_str(), 1);
        setenv("TESSIX_DISPLAY", "none", 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        H_DISPLAY_vInitScreen(M_DISPLAY);
        m_card = m_root.path() + "/mnt/mmc0";
        tessix_test::makeFolder(m_card + "/SNAPSHOT");
        tessix_test::makeFolder(m_card + "/RECORD");
        L_MBOX_DefineSema(M_MMC, SEMA_MBOX_MMC);
        ASSERT_EQ(L_TASK_Start(MMCTASK), lsSUCCESS);
        ASSERT_TRUE(tessix_test::eventually([] { return H_DATABASE_bFetchU32(FCC("TMMC"), nullptr); }));
        put(FCC("CCST"), STATE_NORMAL_RUN);
    }
    void snapshot(const char* name, U16 colour, CardWaypoint wp = {}, size_t bytes = 48032) {
        tessix_test::writeSnapshotThumbnail(m_card + "/SNAPSHOT/" + name, colour, wp, bytes);
    }
    void recording(const char* name, U32 beamMask = 0) {
        tessix_test::writeRecordingSummary(m_card + "/RECORD/" + name, 50, 125000, 4096, beamMask,
                                           {true, 50, "TRIP.1"});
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
        EXPECT_EQ(click(), 'G');
        flushCard();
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
        EXPECT_EQ(v.s32RemainingSizeKB, 9000);
        EXPECT_EQ(v.s32RemainingTimeMs, 450000);
        EXPECT_EQ(v.u32TotalTimeMs, 1000000u);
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
            EXPECT_EQ(v.s32RemainingTimeMs, 100000);
            EXPECT_EQ(v.s32RemainingSizeKB, 160);
            put(FCC("CPSP"), PLAYBACK_MODE_REVERSE);
            T_VIEW_vRunningValues(&v);
            EXPECT_EQ(v.s32RemainingTimeMs, 25000);
            EXPECT_EQ(v.s32RemainingSizeKB, 40);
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

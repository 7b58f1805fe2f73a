// The point-of-sale demonstration: the fixed view cycle, the choice of script at the tutorial start,
// the built-in tutorial and the keys while it runs.

#include "view/t_keyboard_pos.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "fixtures/test_runtime.h"
#include "graphics/g_fonts.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "runtime/h_database.h"
#include "runtime/l_sema.h"
#include "runtime/system_state.h"

namespace {

using tessix_test::TempDir;

U32 fetch(FOURCHARID key) {
    U32 v = 0xDEAD;
    H_DATABASE_bFetchU32(key, &v);
    return v;
}

void put(FOURCHARID key, U32 v) {
    H_DATABASE_bUpdateEverythingU32(key, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

LAYER_ID reviewViewOnly(char* name) {
    return std::string(name) == "SNAPSHOT AND RECORDING VIEW" ? CAPTURE_REVIEW_VIEW_PRIORITY : UNKNOWN_VIEW;
}
void noKey(U32, CURSOR_POSITION) {}
BOOLEAN noPhoto(BITMAP**, char*) {
    return FALSE;
}
void noFree(BITMAP*) {}

class Demonstration : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_cwd.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        put(FCC("CCST"), STATE_POINT_OF_SALE);
        put(FCC("SLNG"), 0);
        st().u32PreambleCount = 6;
        st().stackTop = st().activeChapter = -1;
    }
    void TearDown() override { T_KEYBOARD_vSetPOSScriptHooks(nullptr); }
    static POS_SCRIPT_STATE& st() { return *T_KEYBOARD_psPOSScriptState(); }
    // The demonstration owns a timer, which only a task may hold.
    void inTask(std::function<void()> fn) { tessix_test::vRunAsTask(tessix_test::kTestTasks[0], fn); }
    void cardScript(const std::string& text) {
        ASSERT_EQ(system(("mkdir -p '" + m_root.path() + "/mnt/mmc0'").c_str()), 0);
        std::ofstream(m_root.path() + "/mnt/mmc0/POSDemo.txt", std::ios::binary) << text;
    }
    TempDir m_root, m_cwd;
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(Demonstration);

TEST_F(Demonstration, FixedCycleShowsItsViewsAndPausesForAPerson) {
    put(FCC("SLNG"), 1);  // no built-in script in this language
    inTask([] {
        T_KEYBOARD_vHandleTutorialStart();
        EXPECT_TRUE(T_KEYBOARD_bInTutorial());
        ASSERT_TRUE(T_KEYBOARD_bUseDefaultPOS());
        const LAYER_ID expected[] = {CHART_PLUS_2D_VIEW_PRIORITY, CHART_PLUS_2D_VIEW_PRIORITY,
                                     CHART_PLUS_SKYVIEW_VIEW_PRIORITY, SONAR_VIEW_PRIORITY,
                                     CHART_PLUS_2D_VIEW_PRIORITY};
        for (size_t i = 0; i < sizeof expected / sizeof expected[0]; i++) {
            T_KEYBOARD_vHandlePOSReset();
            EXPECT_EQ((S32)fetch(FCC("CVEW")), expected[i]) << "item " << i;
            EXPECT_EQ(T_KEYBOARD_u32POSScriptIndex(), (i + 1) % 4);
        }
        put(FCC("CVEW"), 0);
        T_KEYBOARD_vPOSKeyScanned();
        EXPECT_EQ(fetch(FCC("CKCK")), 1u);
        EXPECT_EQ(fetch(FCC("SCPP")), 0u);
        // Three minutes later the cycle starts again from its first item.
        T_KEYBOARD_vHandlePOSReset();
        EXPECT_EQ(T_KEYBOARD_u32POSScriptIndex(), 0u);
        EXPECT_EQ(fetch(FCC("CVEW")), 0u);
        T_KEYBOARD_vHandlePOSReset();
        EXPECT_EQ((S32)fetch(FCC("CVEW")), CHART_PLUS_2D_VIEW_PRIORITY);

        put(FCC("CCST"), STATE_NORMAL_RUN);
        T_KEYBOARD_vPOSSystemStart();
        T_KEYBOARD_vHandlePOSReset();
        EXPECT_FALSE(T_KEYBOARD_bPOSMode());
    });
}

TEST_F(Demonstration, CardScriptIsTakenWholeAndOversizedOnesRefused) {
    const std::string text = "WAIT 1\nWAIT 2\n";
    cardScript(text);
    inTask([&] {
        T_KEYBOARD_vHandleTutorialStart();
        EXPECT_FALSE(T_KEYBOARD_bUseDefaultPOS());
        EXPECT_EQ(st().POS_FileSize, text.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(st().pPOS_FileData), st().POS_FileSize), text);
        T_KEYBOARD_vRestartTutorial();
        EXPECT_FALSE(T_KEYBOARD_bInTutorial());
        EXPECT_EQ(st().u32PreambleCount, 7u);
    });
    // One byte more than the pools' largest block.
    ASSERT_EQ(truncate((m_root.path() + "/mnt/mmc0/POSDemo.txt").c_str(), POS_MAX_SCRIPT_SIZE + 1), 0);
    inTask([] {
        T_KEYBOARD_vHandleTutorialStart();
        EXPECT_TRUE(T_KEYBOARD_bInTutorial());
        EXPECT_FALSE(T_KEYBOARD_bUseDefaultPOS());
        EXPECT_EQ(st().scriptError, ERR_SCRIPT_TOO_LARGE);
        EXPECT_STREQ(errorMessages[st().scriptError], "POS script too large");
        st().u32PreambleCount = 0;
        EXPECT_EQ(T_KEYBOARD_s32ProcessPOSScript(), -1);
        T_KEYBOARD_vRestartTutorial();
    });
}

TEST_F(Demonstration, BuiltInEnglishTutorialRunsWithoutErrors) {
    const POS_SCRIPT_HOOKS hooks = {reviewViewOnly, noKey, noPhoto, noFree};
    T_KEYBOARD_vSetPOSScriptHooks(&hooks);
    inTask([] {
        T_KEYBOARD_vHandleTutorialStart();
        ASSERT_FALSE(T_KEYBOARD_bUseDefaultPOS());
        st().u32PreambleCount = 0;
        bool sawReview = false;
        // Twice round the main chapter.
        for (int i = 0; i < 60; i++) {
            ASSERT_GE(T_KEYBOARD_s32ProcessPOSScript(), 0) << errorMessages[st().scriptError];
            sawReview |= (S32)fetch(FCC("CVEW")) == CAPTURE_REVIEW_VIEW_PRIORITY;
        }
        EXPECT_EQ(st().scriptError, NO_ERROR);
        EXPECT_TRUE(sawReview);
        EXPECT_GE(st().exitBoxAnchor.x, 0);
        T_KEYBOARD_vRestartTutorial();
    });
}

// Each balloon of the built-in tutorial holds its text lines, measured in the face the balloon
// draws them in (annotations included), and stays on the screen.
TEST(BuiltInTutorial, BalloonsAreSizedToTheirText) {
    ASSERT_TRUE(G_TRUETYPE_bInit());
    const TUTORIAL_DATA* script = T_KEYBOARD_psInternalScript(0);
    ASSERT_NE(script, nullptr);
    std::istringstream in(std::string(reinterpret_cast<const char*>(script->data), script->dataSize));
    std::string line;
    int balloons = 0;
    while (std::getline(in, line)) {
        if (line.rfind("BALLOON ", 0) != 0) continue;
        balloons++;
        int x = 0, y = 0, width = 0, lines = 0;
        ASSERT_EQ(sscanf(line.c_str(), "BALLOON %d %d %d %d", &x, &y, &width, &lines), 4) << line;
        int count = 0, widest = 0;
        while (std::getline(in, line) && line != "ENDBALLOON") {
            count++;
            int w = 0;
            std::string text;
            for (size_t i = 0; i < line.size(); i++) {
                if (line[i] != '[') {
                    text += line[i];
                    continue;
                }
                const size_t end = line.find(']', i);
                const std::string note = line.substr(i + 1, end - i - 1);
                w += note == "BU" ? 20 : note.rfind("HS", 0) == 0 ? atoi(note.c_str() + 2) : 0;
                i = end;
                while (i + 1 < line.size() && line[i + 1] == ' ') i++;
            }
            w += (int)G_STRING_u32GetWidth(sans_size17_font_def_ptr, (const BYTE*)text.c_str());
            widest = std::max(widest, w);
        }
        EXPECT_EQ(count, lines) << "lines of the balloon at " << x << ", " << y;
        EXPECT_LE(widest, width) << "text of the balloon at " << x << ", " << y;
        const int height = std::max(34 * lines + 20, 43) + 55;
        EXPECT_LE(x + width + 36, 800);
        EXPECT_LE(y + height, 480);
    }
    EXPECT_GT(balloons, 0);
}

TEST_F(Demonstration, KeysDuringTheTutorial) {
    cardScript(
        "CHAPTER M\nMOREINFO X\nWAIT 1\nENDMOREINFO\nENDCHAPTER\nCHAPTER X\nWAIT 7\nWAIT 8\nENDCHAPTER\n");
    inTask([] {
        T_KEYBOARD_vHandleTutorialStart();
        st().u32PreambleCount = 0;
        L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 1);
        L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 1);
        MSG_KEY_CHANGE right = {};
        right.key = KEYBIT_CURSOR;
        right.state = KEY_DOWN;
        right.cursor = CURSOR_EAST;
        T_KEYBOARD_vHandleKeys(&right);  // no offer yet
        EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 1000), 0);
        T_KEYBOARD_s32ProcessPOSScript();
        T_KEYBOARD_s32ProcessPOSScript();
        ASSERT_TRUE(st().curBalloon.bMoreInfo);
        T_KEYBOARD_vHandleKeys(&right);
        EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 1000), 0);
        EXPECT_EQ(st().activeChapter, 1);
        EXPECT_EQ(T_KEYBOARD_s32ProcessPOSScript(), 8000);

        MSG_KEY_CHANGE exitKey = {};
        exitKey.key = KEYBIT_EXIT;
        exitKey.state = KEY_DOWN;
        T_KEYBOARD_vHandleKeys(&exitKey);
        EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 1000), 0);
        EXPECT_FALSE(T_KEYBOARD_bInTutorial());
        EXPECT_EQ(st().stackTop, -1);
        EXPECT_EQ(st().pPOS_FileData, nullptr);
        EXPECT_EQ(fetch(FCC("CKCK")), 1u);
    });
}

}  // namespace

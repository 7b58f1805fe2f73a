// The message-box task: queues, keys, time-outs, actions that change the queues, local boxes and
// the base-map dialog.

#include "menu/t_messagebox.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "chartsource/u_chart_generic.h"
#include "fixtures/chart_samples.h"
#include "fixtures/chart_writer.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/canvas.h"
#include "graphics/g_truetype.h"
#include "graphics/text_reference.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "view/u_keyboard.h"

namespace {

using tessix_test::Canvas;
using tessix_test::eventually;

// Atomic because the actions that count here run on the message-box task while the test thread
// reads the results. SetUp clears these four after the task has started.
std::atomic<int> s_yes{0}, s_no{0}, s_cancel{0}, s_removed{0};

void yesAction() {
    s_yes++;
}
void noAction() {
    s_no++;
}
void cancelAction() {
    s_cancel++;
}
// Answers its own box by removing every box with its statement.
void removeFirstAction() {
    // By the time this runs the answered box is already off the queue, so the removal below finds
    // that box gone and takes just any others that say "first".
    s_removed++;
    T_MESSAGEBOX_vRemoveAllMatching("first");
}
std::atomic<bool> s_entered{false};
// Takes the menu lock, as the menu task's answers do.
void menuLockAction() {
    // Set before the lock is asked for, so a test holding RES_MENU can tell that the action has
    // begun and is about to block. s_yes rises after the lock was obtained and given back, which
    // marks the action as finished.
    s_entered = true;
    L_MUTEX_LockWait(RES_MENU);
    L_MUTEX_Unlock(RES_MENU);
    s_yes++;
}
void queueAnotherAction() {
    s_yes++;
    // Called on the message-box task itself, in the middle of answering a box. The new question
    // carries its own actions, so s_yes stays at 1 until somebody answers it.
    T_MESSAGEBOX_vSetupConfMessageWithTitle("queued by an action", noAction, yesAction, TRUE, 0);
}

// Runs the real task on its own thread and plays its neighbours from the test thread: keys go in
// as mail, registrations come out of the keyboard mailbox, and draw() stands for the view task.
// Drawing is not passive: it registers keys, starts time-outs and moves the base-map dialog on, so
// most tests draw between queuing a box and pressing a key.
class MessageBoxTask : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::make_unique<tessix_test::TempDir>();
        m_data = std::make_unique<tessix_test::TempDir>();
        // Both variables are set before the runtime starts, so whatever looks them up from then on
        // finds the temporary directories; the final 1 replaces a value inherited from the shell.
        setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
        setenv("TESSIX_CWD", m_data->path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        // The mailboxes get their semaphores before the task that waits on them is started.
        L_MBOX_DefineSema(M_MESSAGEBOX, SEMA_MBOX_MESSAGEBOX);
        L_MBOX_DefineSema(M_SYSTIME_EDIT, SEMA_MBOX_SYSTIME_EDIT);
        // The box's key registrations are mail to the keyboard task's mailbox, which the test reads.
        publishKeyboard();
        ASSERT_EQ(L_TASK_Start(MESSAGEBOXTASK), lsSUCCESS);
        // command() returns after the task has handled the mail, so the task must have published
        // its mailbox under TMBX by the time it is fetched below.
        command(CMD_ID_RUN_SYSTEM);
        U32 mbox = 0;
        ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("TMBX"), &mbox));
        EXPECT_EQ(mbox, (U32)M_MESSAGEBOX);
        // Counters and click semaphores are emptied last, so nothing from the start-up is counted
        // in a test.
        s_yes = s_no = s_cancel = s_removed = 0;
        clicks();
    }

    // Returns once the task has handled everything mailed to it so far.
    static void sync() {
        // SendWait blocks until the receiver signals SEMA_USER_TEST, and the message stays the
        // sender's, which is why it is freed here and not in command() or key(). The barrier holds
        // as long as key mail is not handled later than mail of normal priority.
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(M_MESSAGEBOX, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }
    static void command(CMD_ID cmd) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = cmd;
        // After the send the message belongs to the receiver; it must not be touched or freed
        // here.
        L_MBOX_Send(M_MESSAGEBOX, &m->msghdr, MSG_PRIORITY_NORMAL, 0);
        sync();
    }
    // Sends one key press and waits until it is handled, including the action it sets off, so
    // counters and queues can be compared straight after the call. Don't use it while holding a
    // lock that the action needs: sync() would then wait for good. Keys other than the cursor
    // leave the direction at CURSOR_ILLEGAL.
    static void key(U32 keyBit, CURSOR_POSITION cursor = CURSOR_ILLEGAL) {
        auto* m = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
        m->Header.Cmd = CMD_ID_KEY_CHANGE;
        m->key = keyBit;
        m->state = KEY_DOWN;
        m->cursor = cursor;
        m->count = 1;
        L_MBOX_Send(M_MESSAGEBOX, &m->Header.msghdr, KEY_MAIL_PRIORITY, 0);
        sync();
    }
    static void cursor(CURSOR_POSITION dir) { key(KEYBIT_CURSOR, dir); }

    static void publishKeyboard() {
        // The task finds the keyboard's mailbox through this entry. Deleting TKBD therefore
        // imitates a keyboard task that has not come up yet, and DB_NO_TIMEOUT keeps the entry
        // from expiring as the test clock advances.
        H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    }
    // Key registrations and withdrawals mailed to the keyboard task since the last call: "+cursor" or
    // "+keys" with the usage, and "-".
    static std::vector<std::string> keyMail() {
        std::vector<std::string> out;
        // Receive gives null once the mailbox is empty, which ends the loop without waiting for
        // more mail.
        while (MsgHeader* h = L_MBOX_Receive(M_KEYB)) {
            // The message structures begin with the mail header, so the command can be read before
            // the real type is known.
            const auto* g = reinterpret_cast<GENERIC_MESSAGE*>(h);
            if (g->Cmd == CMD_ID_REGISTER_FOR_KEYS) {
                const auto* r = reinterpret_cast<MSG_REGISTER_FOR_KEYS*>(h);
                EXPECT_EQ(r->mailbox, (MBOX)M_MESSAGEBOX);
                // "+cursor" stands for a registration of the cursor key alone; any other mask
                // becomes "+keys". A usage other than the dialog's is written as its number, as
                // for REGISTER_VIEW.
                out.push_back(std::string(r->keys == KEYBIT_CURSOR ? "+cursor " : "+keys ") +
                              (r->usage == REGISTER_DIALOG_BOX ? "dialog" : std::to_string(r->usage)));
            } else if (g->Cmd == CMD_ID_UNREGISTER_FOR_KEYS) {
                out.push_back("-");
            }
            // Released after the strings are built, since g and r point into this mail.
            H_MEMORY_vDumpMail(h);
        }
        return out;
    }

    // Good and bad clicks since the last call, as a pair of flags.
    static std::pair<bool, bool> clicks() {
        // Waiting also consumes the signal, so a call placed just before a step discards older
        // clicks and the next call reports that step. Each wait lasts one tick at most, so a
        // missing click costs little time.
        const bool good = L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 1) == lsSUCCESS;
        const bool bad = L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 1) == lsSUCCESS;
        return {good, bad};
    }

    // One refresh of both layers, as the view task draws them.
    void draw() {
        // Both layers are drawn because each handles its own boxes: a local box would neither
        // appear nor get the cursor from the first call alone.
        WINDOW_SPECIFICATION spec{};
        T_MESSAGEBOX_vDrawMessageBoxLayer(m_canvas.bitmap(), &spec);
        T_MESSAGEBOX_vDrawLocalMessageBoxLayer(m_canvas.bitmap(), &spec);
    }

    static std::string head(MESSAGEBOX_QUEUE q = MESSAGEBOX_QUEUE_CONF) {
        char text[128];
        // An empty queue gives "", which lets tests compare the result directly with a text.
        if (!T_MESSAGEBOX_bHeadStatement(q, text, sizeof text)) return "";
        return text;
    }
    static U32 queued(MESSAGEBOX_QUEUE q = MESSAGEBOX_QUEUE_CONF) { return T_MESSAGEBOX_u32Queued(q); }

    // The array reference accepts exactly four characters plus the terminator, so a key of another
    // length does not compile. The fallback comes back when the entry is absent; 0xDEAD differs
    // from the values the tests expect, so a missing entry is not mistaken for 0 or FALSE.
    static U32 fetch(const char (&k)[5], U32 fallback = 0xDEAD) {
        U32 v = fallback;
        H_DATABASE_bFetchU32(FCC(k), &v);
        return v;
    }

    // Held by the fixture so the directories outlast everything the test body does with files.
    std::unique_ptr<tessix_test::TempDir> m_root, m_data;
    // The width matters to the pane test: a split of 50 percent falls at column 400.
    Canvas m_canvas{800, 480, 0x1234};
    // Time-outs of boxes pass on the test clock only.
    tessix_test::TestClock m_clock;
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(MessageBoxTask);

TEST_F(MessageBoxTask, TwoBoxesAnsweredInTurnAndTheSecondTimesOutOnlyOnceShown) {
    T_MESSAGEBOX_vSetupConfMessageWithTitle("first", noAction, yesAction, TRUE, 0);
    T_MESSAGEBOX_vSetupConfMessageNoTitle("second", noAction, yesAction, TRUE, 1);
    EXPECT_EQ(queued(), 2u);
    EXPECT_EQ(head(), "first");

    draw();
    EXPECT_FALSE(m_canvas.Changed().empty()) << "the head box is drawn";
    // Starts as the opposite of the expected answer, so the check also fails if the call does not
    // write it.
    BOOLEAN local = TRUE;
    EXPECT_TRUE(T_MESSAGEBOX_bKeysRegistered(&local)) << "a shown question takes the keys";
    EXPECT_FALSE(local);

    // The second box's second runs only from its first drawing as head.
    m_clock.advance(1100);
    // 1100 ms is longer than the second box's one second, yet both boxes must remain: "first" has
    // no time-out (0), and "second" has not been the head at any drawing so far.
    draw();
    EXPECT_EQ(queued(), 2u);

    cursor(CURSOR_EAST);
    EXPECT_EQ(s_yes, 1);
    EXPECT_EQ(s_no, 0);
    EXPECT_EQ(head(), "second");
    EXPECT_FALSE(T_MESSAGEBOX_bKeysRegistered(nullptr))
        << "an answer releases the keys until the next drawing";

    // Drops the click state left by the answer, so the check after the time-out sees the time-out
    // alone.
    clicks();
    // The first drawing in this loop shows "second" as head and starts its second; the later ones,
    // with the clock moved on in between, let it run out.
    EXPECT_TRUE(m_clock.advanceUntil([&] {
        draw();
        return queued() == 0;
    }));
    EXPECT_EQ(s_yes, 1) << "a time-out runs no action";
    EXPECT_EQ(s_no, 0);
    EXPECT_EQ(clicks(), std::make_pair(false, false)) << "and gives no click";
    EXPECT_FALSE(T_MESSAGEBOX_bKeysRegistered(nullptr));
}

TEST_F(MessageBoxTask, ExitRemovesTheBoxBeforeItsActionRuns) {
    // The action removes its own box by statement; the next, unanswered box must survive.
    T_MESSAGEBOX_vSetupConfMessageWithTitle("first", removeFirstAction, yesAction, TRUE, 0);
    T_MESSAGEBOX_vSetupConfMessageWithTitle("second", noAction, yesAction, TRUE, 0);
    draw();
    // If the box were taken off after its action, the action's removal would already have made
    // "second" the head, and the task would then drop that box unanswered.
    key(KEYBIT_EXIT);
    EXPECT_EQ(s_removed, 1);
    ASSERT_EQ(queued(), 1u);
    EXPECT_EQ(head(), "second");

    // The same through the cursor.
    T_MESSAGEBOX_vSetupConfMessageWithTitle("first", removeFirstAction, yesAction, TRUE, 0);
    cursor(CURSOR_EAST);  // answers "second"
    draw();
    cursor(CURSOR_WEST);
    EXPECT_EQ(s_removed, 2);
    EXPECT_EQ(queued(), 0u);
}

TEST_F(MessageBoxTask, AnActionMayQueueTheNextQuestion) {
    T_MESSAGEBOX_vSetupConfMessageWithTitle("first", noAction, queueAnotherAction, TRUE, 0);
    draw();
    cursor(CURSOR_EAST);
    // The single count comes from the queuing action itself. One box is left because "first" was
    // removed and the new question has taken its place.
    EXPECT_EQ(s_yes, 1);
    ASSERT_EQ(queued(), 1u);
    EXPECT_EQ(head(), "queued by an action");
}

TEST_F(MessageBoxTask, ActionRunsWithoutTheQueueLock) {
    // A task asking a question while it holds its own lock must not wait for an action that waits
    // for that lock.
    T_MESSAGEBOX_vSetupConfMessageWithTitle("first", noAction, menuLockAction, TRUE, 0);
    draw();
    ASSERT_EQ(L_MUTEX_LockWait(RES_MENU), lsSUCCESS);
    // Mailed by hand because key() would end in sync(), which cannot return while the action waits
    // for the lock held here.
    auto* m = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
    m->Header.Cmd = CMD_ID_KEY_CHANGE;
    m->key = KEYBIT_CURSOR;
    m->state = KEY_DOWN;
    m->cursor = CURSOR_EAST;
    L_MBOX_Send(M_MESSAGEBOX, &m->Header.msghdr, KEY_MAIL_PRIORITY, 0);
    // From here the task is inside the action and cannot finish it, so the next call really does
    // meet a running action.
    ASSERT_TRUE(eventually([] { return s_entered.load(); }));
    // If the task kept its queue lock during actions, this call would wait for the task while the
    // task waits for RES_MENU, and neither could go on.
    T_MESSAGEBOX_vSetupBasicMessage("asked under the menu lock", 0);
    L_MUTEX_Unlock(RES_MENU);
    // Waits for the action to get through its lock and count, which it can do now that RES_MENU is
    // free.
    sync();
    EXPECT_EQ(s_yes, 1);
    EXPECT_EQ(head(), "asked under the menu lock");
}

// One kind of box and what Exit does to it: how often each action must have run, and whether the
// box gives the good click itself.
struct ExitCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and use the file's own
    // actions.
    void (*setup)();
    int yes, no, cancel;
    bool goodClick;
};

// Which argument Exit picks depends on the kind. The swapped box runs the action passed second,
// the language warning and the flipped box the one passed first. In the last row no action belongs
// to that side, so the box just closes with a good click.
const ExitCase kExitCases[] = {
    {"confirmation: left action",
     [] { T_MESSAGEBOX_vSetupConfMessageWithTitle("q", noAction, yesAction, TRUE, 0); }, 0, 1, 0, false},
    {"swapped: right action",
     [] { T_MESSAGEBOX_vSetupConfMessageWithTitleSwapped("q", yesAction, noAction, TRUE, 0); }, 0, 1, 0,
     false},
    {"language warning: right action",
     [] {
         T_MESSAGEBOX_vSetupLanguageModeChangeWarnMessageWithTitle("t", "q", noAction, yesAction, TRUE, 0);
     },
     0, 1, 0, false},
    {"flipped: Yes on the left",
     [] { T_MESSAGEBOX_vSetupFlipConfMessageNoTitle("q", yesAction, noAction, 0); }, 1, 0, 0, false},
    {"cancel only", [] { T_MESSAGEBOX_vSetupConfMessageNoTitleWithCancel("q", cancelAction, 0); }, 0, 0, 1,
     false},
    {"no left action: good click",
     [] { T_MESSAGEBOX_vSetupWarnMessageWithTitle("q", nullptr, yesAction, TRUE, 0); }, 0, 0, 0, true},
};

TEST_F(MessageBoxTask, ExitAnswersTheSideOfTheBoxKind) {
    for (const ExitCase& c : kExitCases) {
        SCOPED_TRACE(c.name);
        s_yes = s_no = s_cancel = 0;
        c.setup();
        draw();
        // Comes after the drawing and before the key, so the click checked below can only stem
        // from Exit.
        clicks();
        key(KEYBIT_EXIT);
        EXPECT_EQ(queued(), 0u);
        EXPECT_EQ(s_yes, c.yes);
        EXPECT_EQ(s_no, c.no);
        EXPECT_EQ(s_cancel, c.cancel);
        EXPECT_EQ(clicks().first, c.goodClick);
    }
}

// A box together with a key it must turn down: a bad click, no action, and the box still queued.
struct RefusedCase {
    const char* name;
    void (*setup)();
    U32 keyBit;
    CURSOR_POSITION dir;
};

const RefusedCase kRefused[] = {
    {"cancel box: right side", [] { T_MESSAGEBOX_vSetupConfMessageNoTitleWithCancel("q", cancelAction, 0); },
     KEYBIT_CURSOR, CURSOR_EAST},
    {"left choice not allowed",
     [] { T_MESSAGEBOX_vSetupConfMessageWithTitle("q", nullptr, yesAction, FALSE, 0); }, KEYBIT_CURSOR,
     CURSOR_WEST},
    {"picture box without right action",
     [] {
         // Static, so the lines outlive the lambda; the box is still queued and drawn after it has
         // returned.
         static const char* const lines[] = {"q"};
         T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage("t", lines, 1, "L", "R", noAction, nullptr,
                                                              nullptr, 0, TRUE, TRUE);
     },
     KEYBIT_CURSOR, CURSOR_EAST},
    {"scrolling a short text",
     [] { T_MESSAGEBOX_vSetupConfMessageWithTitle("q", noAction, yesAction, TRUE, 0); }, KEYBIT_CURSOR,
     CURSOR_NORTH},
    {"another key", [] { T_MESSAGEBOX_vSetupConfMessageWithTitle("q", noAction, yesAction, TRUE, 0); },
     KEYBIT_MENU, CURSOR_ILLEGAL},
};

TEST_F(MessageBoxTask, RefusedKeysClickBadAndKeepTheBox) {
    for (const RefusedCase& c : kRefused) {
        SCOPED_TRACE(c.name);
        c.setup();
        draw();
        clicks();
        key(c.keyBit, c.dir);
        EXPECT_EQ(clicks(), std::make_pair(false, true));
        EXPECT_EQ(queued(), 1u);
        // The counters are not reset between cases, so the sum must stay 0 over the whole table.
        EXPECT_EQ(s_yes + s_no + s_cancel, 0);
        // A refused box is still up; left there, it would be the head in the next case and take
        // that case's key.
        T_MESSAGEBOX_vRemoveAllMatching("q");
        EXPECT_EQ(queued(), 0u);
    }
}

TEST_F(MessageBoxTask, BasicBoxTakesNoKeysAndLeavesOnlyByRemoval) {
    T_MESSAGEBOX_vSetupBasicMessage("note", 0);
    draw();
    EXPECT_FALSE(T_MESSAGEBOX_bKeysRegistered(nullptr));
    // key() mails the task directly, past any registration, so the task itself has to ignore keys
    // for a box that takes none.
    key(KEYBIT_EXIT);
    cursor(CURSOR_EAST);
    EXPECT_EQ(queued(), 1u);
    EXPECT_EQ(clicks(), std::make_pair(false, false));
    T_MESSAGEBOX_vRemoveAllMatching("note");
    EXPECT_EQ(queued(), 0u);
    key(KEYBIT_EXIT);
    EXPECT_EQ(clicks(), std::make_pair(false, false)) << "a key with nothing queued is dropped";
}

TEST_F(MessageBoxTask, RemovalMatchesEveryBoxWithTheTextAndKeepsOrder) {
    // The boxes with the same text ask with other answers: each is a box of its own.
    const std::pair<const char*, MESSAGEBOX_ACTION> boxes[] = {
        {"a", nullptr}, {"a", yesAction}, {"b", nullptr}, {"a", noAction}, {"c", nullptr}};
    // The left action is the same for all five; the right one tells the three "a" boxes apart, as
    // equal boxes would be merged into one.
    for (const auto& b : boxes) T_MESSAGEBOX_vSetupConfMessageWithTitle(b.first, noAction, b.second, TRUE, 0);
    ASSERT_EQ(queued(), 5u);
    T_MESSAGEBOX_vSetupLocalConfMessageNoTitle("a", noAction, yesAction, TRUE, 0, 0, SPLIT_FULL_WINDOW);
    T_MESSAGEBOX_vSetupInfoMessage("a", 0);
    T_MESSAGEBOX_vSetupInfoMessage("x", 0);
    // Takes three of the five confirmations, leaving "b" and "c" in their order, and the local "a"
    // as well. The notification "a" stays until its own removal is called.
    T_MESSAGEBOX_vRemoveAllMatching("a");
    EXPECT_EQ(queued(), 2u);
    EXPECT_EQ(head(), "b");
    EXPECT_EQ(queued(MESSAGEBOX_QUEUE_LOCAL), 0u);
    EXPECT_EQ(queued(MESSAGEBOX_QUEUE_INFO), 2u) << "notifications have their own removal";
    T_MESSAGEBOX_vRemoveAllMatchingInfo("a");
    EXPECT_EQ(head(MESSAGEBOX_QUEUE_INFO), "x");
    EXPECT_EQ(s_no, 0) << "removal runs no action";
}

TEST_F(MessageBoxTask, SameBoxWaitsOnceHoweverOftenItIsAskedFor) {
    // As a remote's key without an action does at every press.
    for (int i = 0; i < 500; i++) T_MESSAGEBOX_vSetupBasicMessage("not here", 2);
    EXPECT_EQ(queued(), 1u);
    T_MESSAGEBOX_vSetupBasicMessage("not here", 4);
    T_MESSAGEBOX_vSetupBasicMessage("other", 2);
    T_MESSAGEBOX_vSetupConfMessageWithTitle("not here", noAction, yesAction, TRUE, 0);
    EXPECT_EQ(queued(), 4u) << "another time, text or kind is another box";
    // Removes three of the four boxes: the notes of 2 and 4 seconds and the confirmation. "other"
    // stays, so asking once more gives two.
    T_MESSAGEBOX_vRemoveAllMatching("not here");
    T_MESSAGEBOX_vSetupBasicMessage("not here", 2);
    EXPECT_EQ(queued(), 2u) << "once gone it may be asked for again";
}

TEST_F(MessageBoxTask, StatementIsCopied) {
    char text[16] = "before";
    T_MESSAGEBOX_vSetupInfoMessage(text, 0);
    T_MESSAGEBOX_vSetupBasicMessage(text, 0);
    // Overwrites the caller's buffer while both boxes are queued; a box that kept the pointer
    // would now read "after".
    strcpy(text, "after");
    EXPECT_EQ(head(MESSAGEBOX_QUEUE_INFO), "before");
    EXPECT_EQ(head(), "before");
}

// A box may be drawn before the keyboard task has published its mailbox (at start-up): the keys it
// could not register are registered at a later drawing, once, and given back when it is answered.
TEST_F(MessageBoxTask, KeysThatCouldNotBeRegisteredAreRegisteredAtALaterDrawing) {
    const std::string kPaneCursor = "+cursor " + std::to_string(REGISTER_VIEW);
    // The expected registrations are compared as a list, so their order counts too: for a dialog
    // the keys come before the cursor.
    const struct {
        const char* name;
        void (*setup)();
        std::vector<std::string> registration;
        BOOLEAN bLocal;
    } cases[] = {
        {"dialog",
         [] { T_MESSAGEBOX_vSetupConfMessageWithTitle("q", noAction, yesAction, TRUE, 0); },
         {"+keys dialog", "+cursor dialog"},
         FALSE},
        {"one pane's box",
         [] {
             T_MESSAGEBOX_vSetupLocalConfMessageWithTitle("q", noAction, yesAction, TRUE, 0, 0,
                                                          SPLIT_FULL_WINDOW);
         },
         {kPaneCursor},
         TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each round, because the case before has published the mailbox again.
        H_DATABASE_vDeleteEntry(FCC("TKBD"));
        // Empties the mailbox, so the list compared later holds this case's mail alone.
        keyMail();
        c.setup();
        draw();
        EXPECT_FALSE(T_MESSAGEBOX_bKeysRegistered(nullptr)) << "nothing could be sent";
        draw();
        EXPECT_FALSE(T_MESSAGEBOX_bKeysRegistered(nullptr));

        publishKeyboard();
        draw();
        // Set to the wrong value on purpose, so an answer that is not written fails the next
        // check.
        BOOLEAN local = !c.bLocal;
        EXPECT_TRUE(T_MESSAGEBOX_bKeysRegistered(&local));
        EXPECT_EQ(local, c.bLocal);
        EXPECT_EQ(keyMail(), c.registration);
        draw();
        EXPECT_TRUE(keyMail().empty()) << "registered once";

        cursor(CURSOR_EAST);
        EXPECT_EQ(s_yes, 1);
        s_yes = 0;
        EXPECT_FALSE(T_MESSAGEBOX_bKeysRegistered(nullptr));
        // One withdrawal covers everything the box had registered, also for the dialog with its
        // two registrations.
        EXPECT_EQ(keyMail(), std::vector<std::string>{"-"});
    }
}

TEST_F(MessageBoxTask, LocalBoxGetsTheCursorOnceNoConfirmationIsUp) {
    // The local box is queued first and still has to wait: the confirmation goes ahead because of
    // its kind, not its place in time.
    T_MESSAGEBOX_vSetupLocalConfMessageWithTitle("local", noAction, yesAction, TRUE, 0, 0, SPLIT_FULL_WINDOW);
    T_MESSAGEBOX_vSetupConfMessageWithTitle("dialog", noAction, nullptr, TRUE, 0);
    draw();
    BOOLEAN local = TRUE;
    ASSERT_TRUE(T_MESSAGEBOX_bKeysRegistered(&local));
    EXPECT_FALSE(local);
    cursor(CURSOR_WEST);  // answers the dialog
    EXPECT_EQ(s_no, 1);
    EXPECT_EQ(queued(MESSAGEBOX_QUEUE_LOCAL), 1u);

    // The dialog's answer released the keys; this drawing finds no confirmation left and registers
    // the cursor for the local box.
    draw();
    ASSERT_TRUE(T_MESSAGEBOX_bKeysRegistered(&local));
    EXPECT_TRUE(local);
    key(KEYBIT_EXIT);  // only the cursor counts for a local box
    EXPECT_EQ(clicks(), std::make_pair(false, true));
    cursor(CURSOR_EAST);
    EXPECT_EQ(s_yes, 1);
    EXPECT_EQ(queued(MESSAGEBOX_QUEUE_LOCAL), 0u);
}

TEST_F(MessageBoxTask, LocalBoxOfAnotherPaneTakesNoKeys) {
    // CVAS names the pane that has the keys. The box belongs to the other pane, so it gets none
    // until CVAS changes and the box is drawn again.
    H_DATABASE_bUpdateValueS32(FCC("CVAS"), SPLIT_LEFT_WINDOW, P_NORMAL);
    T_MESSAGEBOX_vSetupLocalConfMessageWithTitle("local", noAction, yesAction, TRUE, 0, 0,
                                                 SPLIT_RIGHT_WINDOW);
    draw();
    EXPECT_FALSE(T_MESSAGEBOX_bKeysRegistered(nullptr));
    H_DATABASE_bUpdateValueS32(FCC("CVAS"), SPLIT_RIGHT_WINDOW, P_NORMAL);
    draw();
    EXPECT_TRUE(T_MESSAGEBOX_bKeysRegistered(nullptr));
}

TEST_F(MessageBoxTask, LocalBoxStaysInsideItsPane) {
    // 50 percent of the 800 columns: the left pane has columns 0 to 399, the right one 400 to 799.
    H_DATABASE_bUpdateValueU32(FCC("TSPL"), 50, P_NORMAL);
    for (SPLIT_WINDOW_TYPE pane : {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW}) {
        SCOPED_TRACE(pane);
        // Without this the pixels of the left pane's box would be counted against the right pane.
        m_canvas.Clear();
        T_MESSAGEBOX_vSetupLocalBasicMessage("in one pane", 0, FCC("TSPL"), pane, 0);
        draw();
        const auto changed = m_canvas.Changed();
        // Nothing drawn would let the loop below pass without checking a single pixel.
        ASSERT_FALSE(changed.empty());
        for (const auto& p : changed) {
            if (pane == SPLIT_LEFT_WINDOW)
                ASSERT_LT(p.first, 400) << "left pane ends at the split";
            else
                ASSERT_GE(p.first, 400) << "right pane starts at the split";
        }
        T_MESSAGEBOX_vRemoveAllMatching("in one pane");
        EXPECT_EQ(queued(MESSAGEBOX_QUEUE_LOCAL), 0u);
    }
}

TEST_F(MessageBoxTask, NotificationShowsOverTheQuestionAndTimesOutAlone) {
    T_MESSAGEBOX_vSetupConfMessageWithTitle("question", noAction, yesAction, TRUE, 0);
    T_MESSAGEBOX_vSetupInfoMessageWithIcon("call", INFO_ICON_INCOMING_CALL, 1);
    T_MESSAGEBOX_vSetupInfoMessage("later", 0);
    // "call" has one second and leaves by itself, which makes "later" the head; "later" and the
    // question were queued with 0 and stay however far the clock runs.
    EXPECT_TRUE(m_clock.advanceUntil([&] {
        draw();
        return head(MESSAGEBOX_QUEUE_INFO) == "later";
    }));
    EXPECT_EQ(queued(), 1u) << "the question is not touched";
    EXPECT_EQ(s_yes + s_no, 0);
}

// --- Base-map dialog ---

struct BaseMapCase {
    const char* name;
    std::vector<std::pair<U32, CURSOR_POSITION>> keys;
    U32 ibmu;
    bool up;
};

// East means yes on the question but abort on the following screen, so East twice ends at 0, while
// East then West starts the update and gives 2.
const BaseMapCase kBaseMap[] = {
    {"yes, then do not abort: the update runs",
     {{KEYBIT_CURSOR, CURSOR_EAST}, {KEYBIT_CURSOR, CURSOR_WEST}},
     2,
     true},
    {"no on the question", {{KEYBIT_CURSOR, CURSOR_WEST}}, 0, false},
    {"exit on the question", {{KEYBIT_EXIT, CURSOR_ILLEGAL}}, 0, false},
    {"yes, then abort", {{KEYBIT_CURSOR, CURSOR_EAST}, {KEYBIT_CURSOR, CURSOR_EAST}}, 0, false},
    {"yes, then exit", {{KEYBIT_CURSOR, CURSOR_EAST}, {KEYBIT_EXIT, CURSOR_ILLEGAL}}, 0, false},
};

TEST_F(MessageBoxTask, BaseMapDialogFollowsItsScreens) {
    for (const BaseMapCase& c : kBaseMap) {
        SCOPED_TRACE(c.name);
        // Every case starts from 0, whatever the one before left behind; the first row ends with
        // 2.
        H_DATABASE_bUpdateEverythingU32(FCC("IBMU"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        T_MESSAGEBOX_vSetupUpdateBaseMapDialog(1234, 1300, 2);
        // Already TRUE when the dialog is queued, before anything has been drawn.
        EXPECT_EQ(fetch("PPOS"), (U32)TRUE);
        draw();
        for (const auto& k : c.keys) {
            key(k.first, k.second);
            // The next screen has to be drawn before the next key is sent, as the view task would
            // do between two presses.
            draw();
        }
        EXPECT_EQ(fetch("IBMU"), c.ibmu);
        EXPECT_EQ(queued(), c.up ? 1u : 0u);
        EXPECT_EQ(fetch("PPOS"), (U32)c.up);
        // Closes the dialog of the first row, which is still up, so that the next case can queue
        // its own.
        T_MESSAGEBOX_vRemoveBaseMapUpdate();
    }
}

TEST_F(MessageBoxTask, BaseMapUpdateRefusesKeysAndClosesWhenFinished) {
    H_DATABASE_bUpdateEverythingU32(FCC("IBMU"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    T_MESSAGEBOX_vSetupUpdateBaseMapDialog(1300, 1234, 0);
    draw();
    // East accepts the question and West declines to abort, which starts the update.
    cursor(CURSOR_EAST);
    cursor(CURSOR_WEST);
    ASSERT_EQ(fetch("IBMU"), 2u);
    T_MESSAGEBOX_vSetupUpdateBaseMapDialog(1300, 1234, 0);
    EXPECT_EQ(queued(), 1u) << "a second dialog is refused while one runs";

    draw();
    clicks();
    key(KEYBIT_EXIT);
    cursor(CURSOR_EAST);
    EXPECT_EQ(clicks(), std::make_pair(false, true));
    EXPECT_EQ(fetch("IBMU"), 2u);
    EXPECT_TRUE(T_MESSAGEBOX_bKeysRegistered(nullptr)) << "the dialog keeps its keys from screen to screen";

    // Plays the end of the update. The next drawing notices the 3, takes the dialog down, sets
    // IBMU back to 0 and PPOS to FALSE, and releases the keys.
    H_DATABASE_bUpdateEverythingU32(FCC("IBMU"), 3, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    draw();
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(fetch("IBMU"), 0u);
    EXPECT_EQ(fetch("PPOS"), (U32)FALSE);
    EXPECT_FALSE(T_MESSAGEBOX_bKeysRegistered(nullptr));
}

// Gives "" when there is no dialog text. The result ends at the first zero byte, so this helper
// suits single-byte languages; the wide case reads the buffer itself.
std::string baseMapText() {
    char text[600];
    if (!T_MESSAGEBOX_bBaseMapText(text, sizeof text)) return "";
    return text;
}

TEST_F(MessageBoxTask, BaseMapTextsNameTheMapsAndVersions) {
    H_DATABASE_bUpdateEverythingU32(FCC("IBMU"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    // Versions are passed in thousandths: 1234 is shown as 1.234 and 1300 as 1.300. The last
    // argument is the number of the new map, 2 in the expected texts.
    T_MESSAGEBOX_vSetupUpdateBaseMapDialog(1234, 1300, 2);
    draw();
    EXPECT_EQ(
        baseMapText(),
        "Losing power during this process may corrupt the unit and require shipment to Vorlane Service which "
        "is not covered under the warranty.  Replace Vorlane Basemap version 1.234 with Vorlane Basemap 2 "
        "version 1.300 from MMC/SD card?");
    cursor(CURSOR_EAST);
    draw();
    EXPECT_EQ(baseMapText(), "Abort Vorlane Basemap 2 software update to version 1.300 ?");
    cursor(CURSOR_WEST);
    draw();
    EXPECT_EQ(baseMapText(),
              "Updating Vorlane Basemap 2 to version 1.300. Do not interrupt this operation!  0%");
    T_MESSAGEBOX_vRemoveBaseMapUpdate();

    H_DATABASE_bUpdateEverythingU32(FCC("IBMU"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    // The offered version is lower than the present one, 1.234 against 1.300, which selects the
    // wording about an older version. Map number 1 is shown without a number.
    T_MESSAGEBOX_vSetupUpdateBaseMapDialog(1300, 1234, 1);
    draw();
    cursor(CURSOR_EAST);
    draw();
    EXPECT_EQ(baseMapText(),
              "Abort replacing Vorlane Basemap software version 1.300 with older version 1.234 ?");
    cursor(CURSOR_EAST);  // aborts
    EXPECT_EQ(queued(), 0u);

    // In a wide language the text is the English one, widened.
    tessix_test::SetLanguage(22);
    T_MESSAGEBOX_vSetupUpdateBaseMapDialog(1234, 1300, 0);
    draw();
    char text[600];
    ASSERT_TRUE(T_MESSAGEBOX_bBaseMapText(text, sizeof text));
    // Wide text stores each character as two bytes, high byte first: "Los" is 00 4C 00 6F 00 73.
    // The explicit length of 6 is needed because a plain string would end at the leading zero.
    EXPECT_EQ(std::string(text, 6), std::string("\0L\0o\0s", 6));
    tessix_test::SetLanguage(0);
}

// The chart task offers the update and goes on looking at the unit's own base map (it does so on
// every card change and reload) while the view task draws the dialog's first screen: the text names
// the map as it was offered, and the drawing reads nothing the chart task is rewriting.
TEST_F(MessageBoxTask, BaseMapDialogIsDrawnWhileTheChartTaskLooksAtItsMapsAgain) {
    // Written below the root directory set in SetUp, while the chart calls further down name the
    // same place without that prefix.
    const std::string internal = m_root->path() + "/usr/tessix/Vossart/";
    std::filesystem::create_directories(internal);
    tessix_test::ChartWriter w = tessix_test::sampleForms();
    w.header.partNumberMajor = 590843;
    w.header.partNumberMinor = 3;
    // Shown as version 2.500 in the expected text; 2.600 and map 4 come from the arguments of the
    // offer.
    w.header.buildNumber = 2500;
    ASSERT_TRUE(w.write(internal + "unified-basemap-r1.jub"));
    H_DATABASE_bUpdateEverythingU32(FCC("IBMU"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);

    // Relaxed on purpose: the flag must not order the two tasks' work for the race checker.
    std::atomic<bool> drawn{false};
    std::thread chart([&] {
        // A failed ASSERT here leaves just the lambda. No dialog is then offered, and the main
        // thread reports it through "offered".
        ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath("/usr/tessix/Vossart/"));
        T_MESSAGEBOX_vSetupUpdateBaseMapDialog(U_CHART_GENERIC_u32GetVossartDataCurrentSoftwareNumber(), 2600, 4);
        // Keeps rescanning the maps until the drawing is done, so that both overlap; the limit
        // lets the thread end even if no drawing takes place.
        for (int i = 0; i < 20000 && !drawn.load(std::memory_order_relaxed); i++)
            U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath("/usr/tessix/Vossart/");
        for (int i = 0; i < 5; i++) U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath("/usr/tessix/Vossart/");
    });
    // The result is kept and asserted after the join: an ASSERT returns from the test at once, and
    // destroying a thread that has not been joined ends the process.
    const bool offered = eventually([&] { return queued() == 1; });
    if (offered) draw();
    drawn.store(true, std::memory_order_relaxed);
    chart.join();
    ASSERT_TRUE(offered);
    EXPECT_NE(baseMapText().find("Replace Vorlane Basemap 3 version 2.500 with Vorlane Basemap 4 version 2.600"),
              std::string::npos)
        << baseMapText();
    T_MESSAGEBOX_vRemoveBaseMapUpdate();
}

TEST_F(MessageBoxTask, BaseMapDialogBehindAPopUpIsNeitherQueuedNorReportedUp) {
    T_MESSAGEBOX_vAddMessageBox(nullptr, "pop-up", nullptr, nullptr, nullptr, nullptr, 0,
                                MESSAGE_BOX_TYPE_BT_MSG_POPUP);
    T_MESSAGEBOX_vSetupUpdateBaseMapDialog(1234, 1300, 0);
    // The one box is the pop-up; the dialog was turned away instead of being put behind it.
    EXPECT_EQ(queued(), 1u);
    // PPOS may not have been written at all in this process, so a missing entry is read as FALSE
    // here.
    EXPECT_EQ(fetch("PPOS", FALSE), (U32)FALSE);
}

TEST_F(MessageBoxTask, PointOfSaleKeyClickIsGivenBackAtItsOwnPriority) {
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_POINT_OF_SALE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateEverythingU32(FCC("IBMU"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    T_MESSAGEBOX_vSetupUpdateBaseMapDialog(1234, 1300, 0);
    draw();
    // Answers the question with yes, which brings up the abort screen (IBMU 1). After that CKCK
    // must again hold the value and the priority set above.
    cursor(CURSOR_EAST);
    ASSERT_EQ(fetch("IBMU"), 1u);

    DB_DATA_TYPE v;
    BOOLEAN valid = FALSE;
    // Starts at a priority that is not the expected one, so a fetch that leaves it alone is
    // noticed.
    U32 priority = P_HIGHEST;
    ASSERT_TRUE(H_DATABASE_bFetchWithPriority(FCC("CKCK"), &v, &valid, &priority));
    EXPECT_TRUE(valid);
    EXPECT_EQ(v.u32Val, (U32)FALSE);
    EXPECT_EQ(priority, (U32)P_NORMAL);
    // The switch's owner can still change it.
    EXPECT_FALSE(H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), TRUE, P_NORMAL));
    EXPECT_EQ(fetch("CKCK"), (U32)TRUE);

    // A switch nobody had set is left unset.
    H_DATABASE_vDeleteEntry(FCC("CKCK"));
    cursor(CURSOR_EAST);  // aborts
    EXPECT_EQ(fetch("IBMU"), 0u);
    // Fetched without a destination, just to ask whether the entry exists; aborting must not have
    // created it.
    EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("CKCK"), nullptr));
    // Even an update at default priority goes through, so nothing of a higher priority is left on
    // the key.
    EXPECT_FALSE(H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), FALSE, P_DEFAULT_SETTING));
}

TEST_F(MessageBoxTask, ShutdownAndOtherMailLeaveTheTaskRunning) {
    T_MESSAGEBOX_vSetupConfMessageWithTitle("first", noAction, yesAction, TRUE, 0);
    // command() waits until the mail is handled, so the shutdown has already been processed when
    // the box is drawn and answered; the count of 1 shows that the task still reads its mailbox.
    command(CMD_ID_SHUTDOWN);
    command(CMD_ID_NEW_DATA);
    draw();
    cursor(CURSOR_EAST);
    EXPECT_EQ(s_yes, 1);
}

}  // namespace

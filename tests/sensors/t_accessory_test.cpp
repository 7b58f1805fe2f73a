// The accessory task running in the test process: its list, the connection rules, the unit
// accessories, the diagnostic state and the "Accessory Test" view.
#include "sensors/t_accessory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/canvas.h"
#include "graphics/g_color.h"
#include "graphics/g_truetype.h"
#include "menu/t_info.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"

namespace {

using namespace tessix_test;

// A list entry copied by value, so that comparisons do not depend on the task's list staying as it
// was.
struct Row {
    std::string name;  // English, or the wide text's low bytes
    FOURCHARID key;
    U8 unit;
    bool connected;
};

// Languages from 22 on hold two bytes per character, high byte first, and end with two zero bytes.
// Only the low byte is kept, so "\0S\0o" reads as "So"; that suits the plain Latin names these
// tests use.
std::string text(const char* const* name, int lang) {
    const char* t = name[lang];
    std::string out;
    if (lang >= 22) {
        for (; t[0] || t[1]; t += 2) out += t[1];
    } else {
        out = t;
    }
    return out;
}

class Accessories : public ::testing::Test {
protected:
    // The root and the database must be in place before the task starts. The key "TAUX" shows that
    // the task is up, and the sync then waits until its first mail is handled.
    void SetUp() override {
        m_root = std::make_unique<TempDir>();
        setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
        setenv("TESSIX_CWD", m_root->path().c_str(), 1);
        vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        L_MBOX_DefineSema(M_ACCESSORY, SEMA_MBOX_ACC);
        ASSERT_EQ(L_TASK_Start(ACCTASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TAUX"), nullptr) != 0; }));
        sync();
    }

    // Returns once the task has answered on the semaphore. The message stays with the caller,
    // which frees it only after the wait.
    static void sync() {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(M_ACCESSORY, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }
    // The sync goes out at the same priority behind the command, so the command's effect is
    // visible on return.
    static void command(CMD_ID cmd) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = cmd;
        L_MBOX_Send(M_ACCESSORY, &m->msghdr, MSG_PRIORITY_NORMAL, 0);
        sync();
    }
    static void language(U32 lang) {
        H_DATABASE_bUpdateValueU32(FCC("SLNG"), lang, P_NORMAL);
        sync();
    }
    // Writes the key without a sync: a test that reads the list straight afterwards checks that
    // the row follows the database value itself and not mail to the task.
    static void put(const char (&k)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL); }
    static void putF(const char (&k)[5], float v) { H_DATABASE_bUpdateValueFloat(FCC(k), v, P_NORMAL); }

    static std::vector<Row> rows() {
        ACCESSORY_ROW r[32];
        // The count is checked against the array size as well, so that a larger one cannot lead
        // past the copied rows.
        const U32 n = T_ACC_u32CopyList(r, 32);
        int lang = nCurrentLanguage();
        std::vector<Row> out;
        for (U32 i = 0; i < n && i < 32; i++)
            out.push_back(
                {text(r[i].pAccessoryName, lang), r[i].FourCharId, r[i].unitID, r[i].bConnected != 0});
        return out;
    }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const Row& r : rows()) out.push_back(r.name);
        return out;
    }
    static Row row(const std::string& prefix) {
        // The first entry that starts with the prefix wins. "Remote" sorts before "Remote Dongle"
        // and so is found first, while "GPS" also finds "GPS + Heading Sensor".
        for (const Row& r : rows())
            if (r.name.rfind(prefix, 0) == 0) return r;
        return {"(none)", 0, 0, false};
    }

    std::unique_ptr<TempDir> m_root;
};

// Language 22 is the first wide one; both remote entries drop out there and return with language
// 0.
TEST_F(Accessories, BuiltInListInNameOrderAndOnlyThreeInAWideLanguage) {
    EXPECT_EQ(names(), (std::vector<std::string>{"GPS", "Remote", "Remote Dongle", "Speed", "Temperature"}));
    language(22);
    EXPECT_EQ(names(), (std::vector<std::string>{"GPS", "Speed", "Temperature"}));
    language(0);
    EXPECT_EQ(names().size(), 5u);
}

TEST_F(Accessories, ConnectionFollowsTheLiveKeys) {
    for (const Row& r : rows()) EXPECT_FALSE(r.connected) << r.name << ": no key yet";
    struct Step {
        const char* what;
        std::function<void()> write;
        const char* row;
        const char* name;
        bool connected;
    };
    // The steps build on each other, since database values stay from one to the next. A speed of 0
    // still counts as connected: the live value matters, not its size. In the last step both GPS
    // sources are gone, and the row keeps the name it had last, which is why the heading sensor is
    // switched on again just before.
    const Step steps[] = {
        {"temperature", [] { putF("ITMP", 17.0f); }, "Temperature", "Temperature", true},
        {"speed", [] { putF("ISTW", 3.5f); }, "Speed", "Speed", true},
        {"speed falls to 0", [] { putF("ISTW", 0.0f); }, "Speed", "Speed", true},
        {"remote linked", [] { put("IBTR", 1); }, "Remote", "Remote", true},
        {"remote lost", [] { put("IBTR", 0); }, "Remote", "Remote", false},
        {"dongle", [] { put("IBTD", 1); }, "Remote Dongle", "Remote Dongle", true},
        {"no fix", [] { put("IPFI", 0); }, "GPS", "GPS", false},
        {"fix", [] { put("IPFI", 1); }, "GPS", "GPS", true},
        {"heading sensor", [] { put("GPSC", 5); }, "GPS", "GPS + Heading Sensor", true},
        {"back to the fix", [] { put("GPSC", 0), put("IPFI", 2); }, "GPS", "GPS", true},
        {"heading again", [] { put("GPSC", 5); }, "GPS", "GPS + Heading Sensor", true},
        {"neither", [] { put("GPSC", 0), put("IPFI", 0); }, "GPS", "GPS + Heading Sensor", false},
    };
    for (const Step& s : steps) {
        s.write();
        const Row r = row(s.row);
        EXPECT_EQ(r.name, s.name) << s.what;
        EXPECT_EQ(r.connected, s.connected) << s.what;
    }
}

// The digits of the key give the unit number, so "XS12" is unit 12. Two units with the same name
// make one row, and a key without a name table makes none.
TEST_F(Accessories, UnitAccessoriesComeFromTheXKeysOnceEach) {
    // Each character is a zero byte and a letter; the last written zero and the literal's own
    // terminator form the two-byte end.
    static const char W[] = "\0S\0o\0u\0n\0d\0e\0r\0";
    // One name per language: 22 narrow ones for 0 to 21, then five wide ones for 22 to 26.
    static const char* const kSounder[27] = {
        "Sounder", "Sounder", "Sounder", "Sounder", "Sounder", "Sounder", "Sounder", "Sounder", "Sounder",
        "Sounder", "Sounder", "Sounder", "Sounder", "Sounder", "Sounder", "Sounder", "Sounder", "Sounder",
        "Sounder", "Sounder", "Sounder", "Sounder", W,         W,         W,         W,         W};
    H_DATABASE_bUpdateEverythingU32(FCC("XS12"), 1, P_NORMAL, D_UNKNOWN, kSounder, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("XS34"), 1, P_NORMAL, D_UNKNOWN, kSounder, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("XNUL"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    // The state is set first, so that the task finds it when it handles the run command.
    put("CCST", STATE_NORMAL_RUN);
    command(CMD_ID_RUN_SYSTEM);
    EXPECT_EQ(names(), (std::vector<std::string>{"GPS", "Remote", "Remote Dongle", "Sounder", "Speed",
                                                 "Temperature"}));
    const Row s = row("Sounder");
    // Which of the two units supplies the shared row is left open.
    EXPECT_TRUE(s.unit == 12 || s.unit == 34) << (int)s.unit;
    EXPECT_FALSE(s.connected);
    // No command follows: the connected flag is worked out from the current state when the list is
    // copied.
    put("CCST", STATE_POINT_OF_SALE);
    EXPECT_TRUE(row("Sounder").connected) << "unit accessories count as connected at point of sale";
    command(CMD_ID_RESET_POS);
    EXPECT_EQ(names().size(), 6u) << "a reset rebuilds and finds them again";
    language(1);
    EXPECT_EQ(names().size(), 5u) << "a language change keeps the built-in entries only";
}

// A shutdown is for the rest of the process: the task follows no change after it, even once
// started again, so a later test would find its list frozen.
class AccessoriesShutdown : public Accessories {};
TESSIX_PROCESS_PER_TEST(AccessoriesShutdown);

TEST_F(AccessoriesShutdown, DiagnosticStateShowsTheViewUntilShutdown) {
    // Starts as the opposite of the expected value, so that the check passes only if the fetch
    // wrote it.
    BOOLEAN svac = TRUE;
    ASSERT_TRUE(H_DATABASE_bFetchBoolean(FCC("SVAC"), &svac));
    EXPECT_FALSE(svac);
    put("CCST", STATE_DIAGNOSTIC);
    command(CMD_ID_RUN_SYSTEM);
    H_DATABASE_bFetchBoolean(FCC("SVAC"), &svac);
    EXPECT_TRUE(svac);
    command(CMD_ID_SHUTDOWN);
    H_DATABASE_bFetchBoolean(FCC("SVAC"), &svac);
    EXPECT_FALSE(svac);
    // Followed, this change would leave three entries. The count stays at five until the reset
    // below rebuilds the list in the new language.
    language(22);
    EXPECT_EQ(names().size(), 5u) << "after shutdown settings changes are not followed";
    command(CMD_ID_RESET_POS);
    EXPECT_EQ(names().size(), 3u) << "a reset still is";
}

// Counts rows by their pixels: 11 places, 38 pixels apart from y 411 to y 31, are probed for
// colour 236. Each count draws on a new canvas, so rows of an earlier drawing cannot add to it.
// Ice mode takes away the two remote entries, 5 - 2 = 3.
TEST_F(Accessories, ViewListsARowPerEntryAndHidesTheRemoteInIceMode) {
    ASSERT_TRUE(G_TRUETYPE_bInit());
    const S32 x0 = (S32)T_INFO_u32XOrigin();
    auto leaderRows = [x0] {
        int n = 0;
        vRunAsTask(kTestTasks[1], [&] {
            Canvas canvas(800, 480);
            T_ACC_vDrawInventoryView(canvas.bitmap(), nullptr);
            for (int k = 0; k < 11; k++)
                if (canvas.At(x0 + 40, 411 - 38 * k) == gCOLOR_pcolColorTable[236]) n++;
        });
        return n;
    };
    EXPECT_EQ(leaderRows(), 5);
    H_DATABASE_bUpdateValueBoolean(FCC("SICE"), TRUE, P_NORMAL);
    EXPECT_EQ(leaderRows(), 3);
}

// The view task walks the list while the task replaces and extends it.
TEST_F(Accessories, ListReadWhileRebuilt) {
    static const char W[] = "\0U\0n\0i\0t\0";
    static const char* const kUnit[27] = {"Unit", "Unit", "Unit", "Unit", "Unit", "Unit", "Unit",
                                          "Unit", "Unit", "Unit", "Unit", "Unit", "Unit", "Unit",
                                          "Unit", "Unit", "Unit", "Unit", "Unit", "Unit", "Unit",
                                          "Unit", W,      W,      W,      W,      W};
    // With this unit the list can grow to six entries, the five built-in ones and "Unit".
    H_DATABASE_bUpdateEverythingU32(FCC("XU01"), 1, P_NORMAL, D_UNKNOWN, kUnit, DB_NO_TIMEOUT);
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0}, bad{0};
    TaskRunner reader(kTestTasks[2], [&] {
        Canvas canvas(800, 480);
        while (!stop) {
            ACCESSORY_ROW r[16];
            const U32 n = T_ACC_u32CopyList(r, 16);
            // Any copy must be a whole list: at least the three entries of a wide language, at
            // most the five narrow ones plus the unit. A count outside that range or a missing
            // name means the copy caught the list half built.
            if (n < 3 || n > 6) bad++;
            for (U32 i = 0; i < n && i < 16; i++)
                if (!r[i].pAccessoryName) bad++;
            // The picture is not compared; drawing adds a second way of walking the list during
            // the rebuilds.
            T_ACC_vDrawInventoryView(canvas.bitmap(), nullptr);
            reads++;
        }
    });
    // Odd rounds use the wide language and even ones the narrow, so the list keeps changing
    // length, and each reset rebuilds it once more.
    for (int i = 0; i < 40; i++) {
        language(i % 2 ? 22 : 0);
        command(CMD_ID_RESET_POS);
    }
    // Makes sure the reader got enough passes in before it is stopped; without them, zero bad
    // copies would prove little.
    ASSERT_TRUE(eventually([&] { return reads > 10; }));
    // Must come before the join, since the reader loops until it sees the flag.
    stop = true;
    reader.Join();
    EXPECT_EQ(bad, 0);
}

}  // namespace

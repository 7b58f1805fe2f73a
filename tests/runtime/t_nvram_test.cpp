#include "runtime/t_nvram.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

namespace {

using tessix_test::eventually;
using tessix_test::readBytes;
using tessix_test::TempDir;
using tessix_test::writeBytes;

// Slot of a key, computed independently of the store.
U32 slot(const char* k) {
    if (!strcmp(k, "NVER")) return 46656;
    if (!strcmp(k, "CREV")) return 46657;
    if (!strcmp(k, "FFST")) return 46658;
    auto d = [](char c) { return (U32)(c <= '9' ? c - '0' : c - 'A' + 10); };
    return d(k[1]) * 1296 + d(k[2]) * 36 + d(k[3]);
}

U32 le(const std::vector<U8>& b, size_t at) {
    return (U32)b[at] | ((U32)b[at + 1] << 8) | ((U32)b[at + 2] << 16) | ((U32)b[at + 3] << 24);
}

class NvramTask : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // A death test's child works in the folders of its parent.
        if (!::testing::internal::InDeathTestChild()) {
            m_dir = std::make_unique<TempDir>();
            m_root = std::make_unique<TempDir>();
            setenv("TESSIX_CWD", m_dir->path().c_str(), 1);
            setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
        }
        m_path = getenv("TESSIX_CWD");
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        L_MBOX_DefineSema(M_NVRAM, SEMA_MBOX_NVRAM);
    }

    std::string file(const char* name) const { return m_path + "/" + name; }

    // Writes a store as an earlier run would have left it.
    void writeStore(const std::map<std::string, U32>& values) {
        std::vector<U8> entries, statbit(5836, 0);
        for (const auto& [key, value] : values) {
            U32 s = slot(key.c_str());
            if (entries.size() < 4 * s + 4) entries.resize(4 * s + 4, 0);
            for (int i = 0; i < 4; i++) entries[4 * s + i] = (U8)(value >> (8 * i));
            statbit[4 * (s / 32) + (s % 32) / 8] |= (U8)(1 << (s % 8));
        }
        writeBytes(file("nvr_entries.dat"), entries);
        writeBytes(file("nvr_statbit.dat"), statbit);
    }

    // The value the files hold for a key, if any.
    // The bitmap is read first: a commit replaces the slot values before it.
    bool stored(const char* key, U32* value = nullptr) const {
        auto statbit = readBytes(file("nvr_statbit.dat"));
        auto entries = readBytes(file("nvr_entries.dat"));
        U32 s = slot(key);
        if (statbit.size() < 4 * (s / 32) + 4 || !(le(statbit, 4 * (s / 32)) >> (s % 32) & 1)) return false;
        if (entries.size() < 4 * s + 4) return false;
        if (value) *value = le(entries, 4 * s);
        return true;
    }

    std::vector<U32> storedSlots() const {
        std::vector<U32> out;
        auto statbit = readBytes(file("nvr_statbit.dat"));
        for (U32 s = 0; s < 32 * statbit.size() / 4; s++) {
            if (le(statbit, 4 * (s / 32)) >> (s % 32) & 1) out.push_back(s);
        }
        return out;
    }

    void start() {
        ASSERT_EQ(L_TASK_Start(NVRTASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TNVR"), nullptr); }));
        sync();  // served only once the task runs its loop, with its save timer set up
    }

    // Sends a message and waits until the task has handled it.
    template <typename M>
    void sendWait(M* msg, CMD_ID cmd) {
        msg->Header.Cmd = cmd;
        L_MBOX_SendWait(M_NVRAM, &msg->Header.msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
    }

    // A request served proves the task runs its loop. It proves nothing about a save signalled
    // before: a mailbox signal left over from earlier mail may be taken first.
    void sync() {
        PERSONALIZATION_DATA_BLOCK block;
        MSG_READ_PERSONALIZED msg = {};
        msg.pPersonData = &block;
        sendWait(&msg, CMD_ID_READ_PERSONALIZED);
    }

    // The periodic save, as the timer asks for it.
    void requestSave() { L_SEMA_Signal(SEMA_NVRAM_UPDATE); }

    // The shutdown save, finished when the message is acknowledged.
    void shutdownSave() {
        GENERIC_MESSAGE msg = {};
        msg.Cmd = CMD_ID_SHUTDOWN;
        L_MBOX_SendWait(M_NVRAM, &msg.msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
    }

    std::unique_ptr<TempDir> m_dir, m_root;
    std::string m_path;
};

TEST_F(NvramTask, NewUnitStoresOnlyTheVersion) {
    start();
    U32 v = 0;
    ASSERT_TRUE(stored("NVER", &v));
    EXPECT_EQ(v, 0xFFFFFFF8u);
    EXPECT_EQ(storedSlots(), std::vector<U32>{46656});
    BOOLEAN b = 0;
    ASSERT_TRUE(H_DATABASE_bFetchBoolean(FCC("CNVR"), &b));
    EXPECT_EQ(b, 1);
    DB_ATTRIBUTES a;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("TNVR"), &v, nullptr, &a));
    EXPECT_EQ(v, (U32)M_NVRAM);
    EXPECT_EQ(a.DataType, D_MAILBOX);
    // Every key takes its task's default.
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32(FCC("SLNG"), 0, P_DEFAULT_SETTING));
}

TEST_F(NvramTask, StoredValuesWinOverTaskDefaults) {
    writeStore({{"NVER", 0xFFFFFFF8}, {"SLNG", 5}, {"SMDL", 595}, {"CREV", 7}, {"FFST", 1}, {"SZZZ", 9}});
    start();
    EXPECT_TRUE(
        H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), 0, P_DEFAULT_SETTING, D_UNITS, nullptr, DB_NO_TIMEOUT));
    U32 v = 0;
    DB_ATTRIBUTES a;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("SLNG"), &v, nullptr, &a));
    EXPECT_EQ(v, 5u);
    EXPECT_EQ(a.DataType, D_UNITS) << "the default still supplies the attributes";
    for (auto [key, want] : {std::pair{"SMDL", 595u}, {"CREV", 7u}, {"FFST", 1u}, {"SZZZ", 9u}}) {
        ASSERT_TRUE(H_DATABASE_bFetchU32(MAKE_FOURCHARID(key[0], key[1], key[2], key[3]), &v)) << key;
        EXPECT_EQ(v, want) << key;
    }
}

TEST_F(NvramTask, OtherStoreVersionIsWipedKeepingModelAndConfiguration) {
    writeStore({{"NVER", 0x12345678}, {"SMDL", 595}, {"SCFO", 3}, {"SLNG", 5}});
    writeBytes(file("sonar.dat"), std::vector<U8>(508, 1));
    start();
    U32 v = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("SMDL"), &v));
    EXPECT_EQ(v, 595u);
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("SCFO"), &v));
    EXPECT_EQ(v, 3u);
    EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("SLNG"), &v));
    // Both are unit-header keys: the header pass stores them again at once.
    EXPECT_EQ(storedSlots(), (std::vector<U32>{slot("SCFO"), slot("SMDL"), slot("NVER")}));
    ASSERT_TRUE(stored("NVER", &v));
    EXPECT_EQ(v, 0xFFFFFFF8u);
    EXPECT_NE(access(file("sonar.dat").c_str(), F_OK), 0);
}

TEST_F(NvramTask, HeaderKeysAreWrittenAtOnceOthersWithTheNextSave) {
    start();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), 3, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 3, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SMDL"), 596, P_NORMAL);
    U32 v = 0;
    EXPECT_TRUE(eventually([&] { return stored("SMDL", &v) && v == 596; }));
    EXPECT_FALSE(stored("SLNG"));
    requestSave();
    EXPECT_TRUE(eventually([&] { return stored("SLNG", &v); }));
    EXPECT_EQ(v, 3u);
}

TEST_F(NvramTask, HeaderValuePresentAtStartIsStoredAtOnce) {
    H_DATABASE_bUpdateValueU32(FCC("SCOM"), 12, P_NORMAL);
    start();
    U32 v = 0;
    ASSERT_TRUE(stored("SCOM", &v));
    EXPECT_EQ(v, 12u);
}

TEST_F(NvramTask, SaveWithoutChangesLeavesTheFilesAlone) {
    start();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), 3, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("FFST"), 2, P_NORMAL);
    requestSave();
    ASSERT_TRUE(eventually([&] { return stored("SLNG") && stored("FFST"); }));
    struct stat before, after;
    ASSERT_EQ(stat(file("nvr_entries.dat").c_str(), &before), 0);
    shutdownSave();
    ASSERT_EQ(stat(file("nvr_entries.dat").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino) << "the file was not replaced";
}

TEST_F(NvramTask, RestrictedSaveWritesOnlyTheSaveAlwaysKeys) {
    start();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), 6, P_NORMAL);  // point of sale
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 4, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SABC"), 4, P_NORMAL);
    requestSave();
    EXPECT_TRUE(eventually([&] { return stored("SLNG"); }));
    EXPECT_FALSE(stored("SABC"));
}

TEST_F(NvramTask, NothingIsSavedWithoutASystemState) {
    start();
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 4, P_NORMAL);
    shutdownSave();
    EXPECT_FALSE(stored("SLNG"));
}

TEST_F(NvramTask, ShutdownSavesBeforeItIsAcknowledged) {
    start();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), 3, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 6, P_NORMAL);
    shutdownSave();
    EXPECT_TRUE(stored("SLNG"));
    // The task keeps serving requests afterwards.
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 7, P_NORMAL);
    requestSave();
    U32 v = 0;
    EXPECT_TRUE(eventually([&] { return stored("SLNG", &v) && v == 7; }));
}

TEST_F(NvramTask, FactoryResetKeepsTheStoredLanguage) {
    start();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), 3, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 9, P_NORMAL);
    requestSave();
    ASSERT_TRUE(eventually([&] { return stored("SLNG"); }));
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 0, P_NORMAL);  // another task's reset
    GENERIC_MESSAGE reset = {};
    reset.Cmd = CMD_ID_RESET_POS;
    L_MBOX_SendWait(M_NVRAM, &reset.msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
    U32 v = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("SLNG"), &v));
    EXPECT_EQ(v, 9u);
}

TEST_F(NvramTask, SingleKeyRequests) {
    start();
    H_DATABASE_bUpdateValueU32(FCC("SXYZ"), 5, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CXYZ"), 5, P_NORMAL);
    MSG_NVRAM_WRITE_TO_NVR w = {};
    w.id = FCC("SXYZ");
    sendWait(&w, CMD_ID_WRITE_TO_NVR);
    EXPECT_TRUE(stored("SXYZ"));
    w.id = FCC("CXYZ");
    sendWait(&w, CMD_ID_WRITE_TO_NVR);  // no slot, nothing happens

    MSG_NVRAM_WRITE_TO_HEADER h = {};
    h.id = FCC("SSTD");
    H_DATABASE_bUpdateValueU32(FCC("SSTD"), 2, P_NORMAL);
    sendWait(&h, CMD_ID_WRITE_TO_HEADER);
    U32 v = 0;
    ASSERT_TRUE(stored("SSTD", &v));
    EXPECT_EQ(v, 2u) << "already registered at start: written when it changed";
}

TEST_F(NvramTask, RecordRequests) {
    start();
    SONAR_DATA_BLOCK sonar, back = {};
    for (U32 i = 0; i < 254; i++) sonar.data[i] = (U16)i;
    MSG_WRITE_SONAR_DATA w = {};
    w.pSonarData = &sonar;
    sendWait(&w, CMD_ID_WRITE_SONAR_DATA);
    EXPECT_TRUE(w.bSuccess);
    MSG_READ_SONAR_DATA r = {};
    r.pSonarData = &back;
    sendWait(&r, CMD_ID_READ_SONAR_DATA);
    EXPECT_TRUE(r.bSuccess);
    EXPECT_EQ(memcmp(&sonar, &back, sizeof sonar), 0);

    PERSONALIZATION_DATA_BLOCK person = {};
    MSG_READ_PERSONALIZED p = {};
    p.pPersonData = &person;
    p.bSuccess = TRUE;
    sendWait(&p, CMD_ID_READ_PERSONALIZED);
    EXPECT_FALSE(p.bSuccess) << "no personalisation stored";

    GENERIC_MESSAGE scratch = {};
    scratch.Cmd = CMD_ID_SCRATCH_NVR;
    L_MBOX_SendWait(M_NVRAM, &scratch.msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
    EXPECT_NE(access(file("sonar.dat").c_str(), F_OK), 0);
    EXPECT_NE(access(file("nvr_statbit.dat").c_str(), F_OK), 0);
}

std::string fatalLog(const std::string& dir) {
    return tessix_test::readFile(dir + "/FATAL.LOG");
}

TEST_F(NvramTask, MailboxKeyHeldByAnotherTaskIsFatal) {
    H_DATABASE_bUpdateValueU32(FCC("TNVR"), 99, P_HIGHEST);
    EXPECT_EXIT(
        {
            L_TASK_Start(NVRTASK);
            for (;;) sleep(1);
        },
        ::testing::ExitedWithCode(10), "");
    EXPECT_NE(fatalLog(m_path).find("error: Somebody else registered the NVR Task Maibox in "),
              std::string::npos);
}

TEST_F(NvramTask, UnusableDataDirectoryIsFatal) {
    std::string notDir = m_path + "/plain";
    writeBytes(notDir, {1});
    setenv("TESSIX_CWD", notDir.c_str(), 1);
    EXPECT_EXIT(
        {
            L_TASK_Start(NVRTASK);
            for (;;) sleep(1);
        },
        ::testing::ExitedWithCode(10), "");
}

}  // namespace

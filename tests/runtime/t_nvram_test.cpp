/*
 * Runs the NVRAM task against real files in temporary folders and checks both the database and the
 * raw bytes of nvr_entries.dat and nvr_statbit.dat. A typical test prepares a store, starts the
 * task so that it loads the store, changes database keys, asks for a save and reads the files
 * back. Saves asked for by semaphore finish at an unknown time and are polled for, while those
 * asked for by shutdown message are done when the call returns. "CCST" has to be set before a
 * general save writes anything. Parameterised suites repeat this with failing writes and damaged
 * stores, and death tests cover fatal starts.
 */
#include "runtime/t_nvram.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/model.h"
#include "runtime/u_convert.h"

namespace {

using tessix_test::eventually;
using tessix_test::readBytes;
using tessix_test::TempDir;
using tessix_test::writeBytes;

// Slot of a key, computed independently of the store.
U32 slot(const char* k) {
    // These three keys have fixed slots just above the computed range, whose highest slot is 46655
    // for "SZZZ".
    if (!strcmp(k, "NVER")) return 46656;
    if (!strcmp(k, "CREV")) return 46657;
    if (!strcmp(k, "FFST")) return 46658;
    auto d = [](char c) { return (U32)(c <= '9' ? c - '0' : c - 'A' + 10); };
    // The last three characters are read as a base-36 number and the first is ignored. "SLNG"
    // gives 21 * 1296 + 23 * 36 + 16 = 28060. Keys differing only in their first letter would
    // share a slot. Only digits and capitals are valid here.
    return d(k[1]) * 1296 + d(k[2]) * 36 + d(k[3]);
}

// Assembles a little-endian word whatever the byte order of the host. The caller must make sure
// that four bytes exist from the given offset on.
U32 le(const std::vector<U8>& b, size_t at) {
    return (U32)b[at] | ((U32)b[at + 1] << 8) | ((U32)b[at + 2] << 16) | ((U32)b[at + 3] << 24);
}

class NvramTask : public ::testing::Test {
protected:
    void SetUp() override {
        // In this style the child runs the test binary again from the start, so SetUp runs a
        // second time there. The folder check below depends on that.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // A death test's child works in the folders of its parent.
        if (!::testing::internal::InDeathTestChild()) {
            m_dir = std::make_unique<TempDir>();
            m_root = std::make_unique<TempDir>();
            setenv("TESSIX_CWD", m_dir->path().c_str(), 1);
            setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
        }
        // Read back from the environment rather than from m_dir, which stays null in the child of
        // a death test; the child inherits the variable from its parent.
        m_path = getenv("TESSIX_CWD");
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        L_MBOX_DefineSema(M_NVRAM, SEMA_MBOX_NVRAM);
    }

    std::string file(const char* name) const { return m_path + "/" + name; }

    // Writes a store as an earlier run would have left it.
    void writeStore(const std::map<std::string, U32>& values) {
        // 5836 bytes are 1459 words of 32 bits, enough for slots 0 to 46687 and so for the last
        // fixed slot, 46658. The entries grow only as far as the highest slot in use.
        std::vector<U8> entries, statbit(5836, 0);
        for (const auto& [key, value] : values) {
            U32 s = slot(key.c_str());
            if (entries.size() < 4 * s + 4) entries.resize(4 * s + 4, 0);
            for (int i = 0; i < 4; i++) entries[4 * s + i] = (U8)(value >> (8 * i));
            // Picks the word, the byte within it and then the bit. Slot 46656 ("NVER") is word
            // 1458, bit 0, which is bit 0 of byte 5832.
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
        // A bitmap too short to reach the slot counts as "not stored", and the check has to come
        // before the read of the word.
        if (statbit.size() < 4 * (s / 32) + 4 || !(le(statbit, 4 * (s / 32)) >> (s % 32) & 1)) return false;
        // A set bit alone is not enough: the value must also lie within the entries file.
        if (entries.size() < 4 * s + 4) return false;
        if (value) *value = le(entries, 4 * s);
        return true;
    }

    // Slots come out in ascending order, so expected lists have to be written that way: "SCFO"
    // (16116), "SMDL" (29001), "NVER" (46656).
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
        // The task runs on its own, so its mailbox key is polled for. The null destination asks
        // only whether the key exists.
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TNVR"), nullptr); }));
        sync();  // served only once the task runs its loop, with its save timer set up
    }

    // Sends a message and waits until the task has handled it.
    template <typename M>
    void sendWait(M* msg, CMD_ID cmd) {
        // Fits messages that wrap their command in a Header member. GENERIC_MESSAGE holds Cmd and
        // msghdr directly, so its senders call L_MBOX_SendWait themselves. Waiting for the answer
        // is also what lets messages and their buffers live on the caller's stack.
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
    // TRUE here goes with a default that lost: the stored 5 stays and the offered 0 is dropped. On
    // a new unit the default write of the same key returns FALSE.
    EXPECT_TRUE(
        H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), 0, P_DEFAULT_SETTING, D_UNITS, nullptr, DB_NO_TIMEOUT));
    U32 v = 0;
    DB_ATTRIBUTES a;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("SLNG"), &v, nullptr, &a));
    EXPECT_EQ(v, 5u);
    EXPECT_EQ(a.DataType, D_UNITS) << "the default still supplies the attributes";
    // A slot does not record the first letter of its key, so the load has to supply the "S".
    // "CREV" and "FFST" come back under their own names through their fixed slots, and "SZZZ"
    // covers the last computed one.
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
    // A change of version also removes the sonar record, unlike a damaged store, which leaves it
    // in place.
    EXPECT_NE(access(file("sonar.dat").c_str(), F_OK), 0);
}

// The configuration belongs to the model: a store of another version whose model is none of the
// table's keeps neither, and says so.
TEST_F(NvramTask, OtherStoreVersionWithAModelOfNoTableKeepsNoConfiguration) {
    // 12345 is 0x00003039, the form in which the log reports it. The configuration is refused for
    // want of a valid model; next to model 595 the test above keeps it.
    writeStore({{"NVER", 0x12345678}, {"SMDL", 12345}, {"SCFO", 0xDEADBEEF}});
    ::testing::internal::CaptureStdout();
    start();
    const std::string log = ::testing::internal::GetCapturedStdout();
    U32 v = 0;
    EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("SMDL"), &v)) << v;
    EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("SCFO"), &v)) << v;
    EXPECT_NE(log.find("stored SMDL = 0x00003039 refused: no model of the model table"), std::string::npos)
        << log;
    EXPECT_NE(log.find("stored SCFO = 0xDEADBEEF refused: no model"), std::string::npos) << log;
    EXPECT_EQ(storedSlots(), (std::vector<U32>{slot("NVER")}));
}

// Values read back are checked against what their keys can hold: the model and the language at
// the load, every other key against the kind and type of its task's default when that is seeded.
TEST_F(NvramTask, StoredValuesThatCannotBeTheirKeysGiveWayToTheDefaults) {
    // The float entries are raw IEEE 754 bits: 0x7FC00000 is a NaN and 0x7F000000 is 2^127, finite
    // but far too large for a distance. 2680744083 is the 0x9FC8E893 looked for in the log. "SGOD"
    // and "SFOK" are valid and serve as the counterpart.
    writeStore({{"NVER", 0xFFFFFFF8},
                {"SMDL", 12345},
                {"SLNG", 2680744083u},
                {"SBOO", 7},
                {"SFLT", 0x7FC00000},
                {"SFAR", 0x7F000000},
                {"SPCT", 0x43480000},  // 200.0
                {"SUNI", 999},
                {"SGOD", 1},
                {"SFOK", 0x40200000}});  // 2.5
    ::testing::internal::CaptureStdout();
    start();
    U32 v = 0;
    // The model and the language are already gone here, before any default is seeded. The
    // remaining keys can be judged only once a default gives their type.
    EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("SMDL"), &v)) << v;
    EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("SLNG"), &v)) << v;
    // Standard output is still being captured, because these seeding calls, not start(), produce
    // the refusals of the remaining keys.
    H_DATABASE_bUpdateEverythingBoolean(FCC("SBOO"), FALSE, P_DEFAULT_SETTING, D_UNKNOWN, nullptr,
                                        DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("SFLT"), 1.5f, P_DEFAULT_SETTING, D_DISTANCE, nullptr,
                                      DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("SFAR"), 1.5f, P_DEFAULT_SETTING, D_DISTANCE, nullptr,
                                      DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("SPCT"), 50.0f, P_DEFAULT_SETTING, D_PERCENT, nullptr,
                                      DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SUNI"), U_METRES, P_DEFAULT_SETTING, D_UNITS, nullptr,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingBoolean(FCC("SGOD"), FALSE, P_DEFAULT_SETTING, D_UNKNOWN, nullptr,
                                        DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("SFOK"), 1.5f, P_DEFAULT_SETTING, D_DISTANCE, nullptr,
                                      DB_NO_TIMEOUT);
    const std::string log = ::testing::internal::GetCapturedStdout();
    // Values are compared as raw words whatever their type: 0x3FC00000 is the default 1.5 and
    // 0x42480000 the default 50.0.
    const struct {
        const char* key;
        U32 want;
        const char* why;  // null: the stored value stays
    } cases[] = {
        {"SBOO", 0, "not a yes or no"},
        {"SFLT", 0x3FC00000, "not a finite number"},
        {"SFAR", 0x3FC00000, "far out of range"},
        {"SPCT", 0x42480000, "not a percentage"},
        {"SUNI", U_METRES, "no unit"},
        {"SGOD", 1, nullptr},
        {"SFOK", 0x40200000, nullptr},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(H_DATABASE_bFetchU32(MAKE_FOURCHARID(c.key[0], c.key[1], c.key[2], c.key[3]), &v))
            << c.key;
        EXPECT_EQ(v, c.want) << c.key;
        const size_t at = log.find(std::string("stored ") + c.key);
        EXPECT_EQ(at != std::string::npos, c.why != nullptr) << c.key << log;
        if (c.why && at != std::string::npos) {
            // Searching from the key's own entry onwards keeps the reason given for an earlier key
            // from matching.
            EXPECT_NE(log.find(c.why, at), std::string::npos) << c.key;
        }
    }
    EXPECT_NE(log.find("stored SMDL = 0x00003039 refused: no model of the model table"), std::string::npos)
        << log;
    EXPECT_NE(log.find("stored SLNG = 0x9FC8E893 refused: no language"), std::string::npos) << log;
    // A value refused gives way once: a later write of the user's stands.
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32(FCC("SBOO"), 1, P_NORMAL));
}

// Files overwritten with other bytes set nearly every slot: the store is no store of this system.
// It is set aside as a copy and reported, and the unit starts on its defaults; no garbage model or
// configuration survives, and no key the system never had ("S000") comes back.
TEST_F(NvramTask, StoreOverwrittenWithOtherBytesIsSetAside) {
    // The fixed seed yields the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(155);
    std::vector<U8> entries(4 * 46659), statbit(5836);
    for (U8& b : entries) b = (U8)random();
    for (U8& b : statbit) b = (U8)random();
    writeBytes(file("nvr_entries.dat"), entries);
    writeBytes(file("nvr_statbit.dat"), statbit);
    ::testing::internal::CaptureStdout();
    start();
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("not a store of this system: set aside"), std::string::npos) << log;
    EXPECT_EQ(readBytes(file("nvr_entries.dat.damaged")), entries);
    EXPECT_EQ(readBytes(file("nvr_statbit.dat.damaged")), statbit);
    U32 v = 0;
    EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("S000"), &v)) << v;
    // Either outcome is accepted: a model that exists must be one the model table registers, and
    // without a model there must be no configuration either.
    if (H_DATABASE_bFetchU32(FCC("SMDL"), &v)) {
        EXPECT_TRUE(MODEL_bRegisterModel((MODEL_TYPE)v)) << v;
    } else {
        EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("SCFO"), &v)) << "a configuration without its model: " << v;
    }
    EXPECT_LE(storedSlots().size(), (size_t)NVR_UNIT_HEADER_ENTRIES);
    ASSERT_TRUE(stored("NVER", &v));
    EXPECT_EQ(v, 0xFFFFFFF8u);
}

TEST_F(NvramTask, HeaderKeysAreWrittenAtOnceOthersWithTheNextSave) {
    start();
    // Without a value for "CCST" the later general save would write nothing. "SLNG" is changed
    // before "SMDL" on purpose: when "SMDL" turns up in the files, the language change was already
    // pending, so its absence shows that it was left for the next save.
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
    // Set before the task exists, so no change happens while it runs; the value has to be found at
    // the start. start() returns only after the task serves requests, hence no polling below.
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
    // A commit replaces the bitmap after the entries, and stored() needs the bit. Once both keys
    // are seen, the entries file already has its final inode.
    ASSERT_EQ(stat(file("nvr_entries.dat").c_str(), &before), 0);
    shutdownSave();
    ASSERT_EQ(stat(file("nvr_entries.dat").c_str(), &after), 0);
    // Saving swaps in a new file, which would carry another inode number, so an unchanged number
    // shows that nothing was written. The shutdown message makes sure the pass is over before the
    // second look.
    EXPECT_EQ(before.st_ino, after.st_ino) << "the file was not replaced";
}

TEST_F(NvramTask, RestrictedSaveWritesOnlyTheSaveAlwaysKeys) {
    start();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), 6, P_NORMAL);  // point of sale
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 4, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SABC"), 4, P_NORMAL);
    requestSave();
    EXPECT_TRUE(eventually([&] { return stored("SLNG"); }));
    // Both keys were changed before the request, so the save that wrote "SLNG" also passed over
    // "SABC". Its absence is not a matter of timing.
    EXPECT_FALSE(stored("SABC"));
}

TEST_F(NvramTask, NothingIsSavedWithoutASystemState) {
    start();
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 4, P_NORMAL);
    // "CCST" was never set. The acknowledged shutdown gives a definite moment at which the save
    // has been passed over, which polling for something absent could not.
    shutdownSave();
    EXPECT_FALSE(stored("SLNG"));
}

TEST_F(NvramTask, ShutdownSavesBeforeItIsAcknowledged) {
    start();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), 3, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 6, P_NORMAL);
    shutdownSave();
    // Checked once, without polling: a task that acknowledged first and saved later could fail
    // here.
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
    // Only the database changes to 0; the files still hold 9 from the save above. The reset must
    // bring that 9 back into the database before it is acknowledged.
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
    // No "CCST" is set in this test, so this request stores its key without the system state that
    // a general save needs.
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
    // 254 values of 16 bits make the 508 bytes of a sonar record. Distinct values let the
    // comparison notice shifted or swapped words.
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
    // Preset to TRUE so that the FALSE checked below must have been written by the task into the
    // sender's message.
    p.bSuccess = TRUE;
    sendWait(&p, CMD_ID_READ_PERSONALIZED);
    EXPECT_FALSE(p.bSuccess) << "no personalisation stored";

    GENERIC_MESSAGE scratch = {};
    scratch.Cmd = CMD_ID_SCRATCH_NVR;
    L_MBOX_SendWait(M_NVRAM, &scratch.msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
    EXPECT_NE(access(file("sonar.dat").c_str(), F_OK), 0);
    EXPECT_NE(access(file("nvr_statbit.dat").c_str(), F_OK), 0);
}

// Ways a save fails: a folder where the commit marker goes, and writes refused as on a full
// disk (a file-size limit of this process: no mount, and root is held to it too).
struct SaveFault {
    const char* name;
    void (*inject)(const std::string& dir);
    void (*lift)(const std::string& dir);
};

// Captureless lambdas convert to the plain function pointers of SaveFault and can keep nothing
// themselves, so the limit saved by inject reaches lift through this variable.
rlimit s_fileLimit;

const SaveFault kSaveFaults[] = {
    {"FolderNamedLikeTheCommitMarker",
     [](const std::string& dir) { ASSERT_EQ(mkdir((dir + "/nvr_commit").c_str(), 0755), 0); },
     [](const std::string& dir) { ASSERT_EQ(rmdir((dir + "/nvr_commit").c_str()), 0); }},
    {"WritesRefused",
     [](const std::string&) {
         // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, the
         // write fails with EFBIG and the save code gets to handle it.
         signal(SIGXFSZ, SIG_IGN);
         getrlimit(RLIMIT_FSIZE, &s_fileLimit);
         rlimit small = s_fileLimit;
         // A store holding "NVER" has 4 * 46656 + 4 = 186628 bytes of entries and cannot be
         // written under this limit, while the bitmap and the captured log still fit. Only the
         // soft limit is lowered, so lift may raise it again.
         small.rlim_cur = 65536;
         ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
     },
     [](const std::string&) {
         ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &s_fileLimit), 0);
         signal(SIGXFSZ, SIG_DFL);
     }},
};

class FailedSave : public NvramTask, public ::testing::WithParamInterface<SaveFault> {
protected:
    // The settings of an earlier run, then a change of "SLNG" to save.
    void SetUp() override {
        // Must come first: it creates the folder and the database that the two steps after it
        // write to.
        NvramTask::SetUp();
        writeStore({{"NVER", 0xFFFFFFF8}, {"SLNG", 5}});
        H_DATABASE_bUpdateValueU32(FCC("CCST"), 3, P_NORMAL);
    }
    void expectStoredLanguage(U32 want) {
        U32 v = 0;
        EXPECT_TRUE(stored("SLNG", &v));
        EXPECT_EQ(v, want);
        EXPECT_NE(access(file("nvr_entries.dat.new").c_str(), F_OK), 0) << "working copy left behind";
    }
};

TEST_P(FailedSave, IsLoggedReportedAndKeepsTheStoredSettings) {
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 6, P_NORMAL);
    GetParam().inject(m_path);
    ::testing::internal::CaptureStdout();
    // Called directly, with no task started, so that the return value can be checked. A save run
    // by the task shows its failure only in the log.
    BOOLEAN bSaved = T_NVRAM_vHandleDataSave();
    std::string log = ::testing::internal::GetCapturedStdout();
    // The fault has to be lifted before the second save below, which is expected to succeed.
    GetParam().lift(m_path);
    EXPECT_FALSE(bSaved);
    EXPECT_NE(log.find("NVRAM - settings save failed"), std::string::npos) << log;
    expectStoredLanguage(5);
    // A failed pass must not mark the change as saved, or this one would find nothing to write and
    // the files would stay at 5.
    EXPECT_TRUE(T_NVRAM_vHandleDataSave()) << "the next pass saves what still differs";
    expectStoredLanguage(6);
}

TEST_P(FailedSave, AtPowerOffIsLogged) {
    start();
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 6, P_NORMAL);
    GetParam().inject(m_path);
    ::testing::internal::CaptureStdout();
    // Returns although the save fails: the shutdown is acknowledged either way, so a failing disk
    // does not block it.
    shutdownSave();
    std::string log = ::testing::internal::GetCapturedStdout();
    GetParam().lift(m_path);
    EXPECT_NE(log.find("NVRAM - settings save failed"), std::string::npos) << log;
    expectStoredLanguage(5);
}

// The name becomes part of the test name, so gtest needs it unique within the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Store, FailedSave, ::testing::ValuesIn(kSaveFaults),
                         [](const ::testing::TestParamInfo<SaveFault>& info) { return info.param.name; });

// Damage that loses the version slot, as found at a start.
struct StoreDamage {
    const char* name;
    void (*apply)(const std::string& dir);
    const char* aside;  // a file that must be kept under its ".damaged" name
    long asideSize;     // -1: a folder
    bool bModelKept;    // "SMDL" could still be read
};

void truncateTo(const std::string& path, off_t size) {
    ASSERT_EQ(truncate(path.c_str(), size), 0);
}

// 1000 bytes of entries end at slot 249 and 100 bytes of bitmap at slot 799, both far below "SMDL"
// at 29001, so the model is lost in those cases.
const StoreDamage kStoreDamage[] = {
    {"EntriesTruncated", [](const std::string& d) { truncateTo(d + "/nvr_entries.dat", 1000); },
     "nvr_entries.dat", 1000, false},
    {"StatusBitsTruncated", [](const std::string& d) { truncateTo(d + "/nvr_statbit.dat", 100); },
     "nvr_statbit.dat", 100, false},
    {"VersionBitCleared",
     [](const std::string& d) {
         auto bits = readBytes(d + "/nvr_statbit.dat");
         // Clears bit 0 of byte 5832, the bit of slot 46656 ("NVER"). The other slots stay
         // readable, which is why the model is kept in this case alone.
         bits[4 * 1458] &= 0xFE;
         writeBytes(d + "/nvr_statbit.dat", bits);
     },
     "nvr_statbit.dat", 5836, true},
    {"EntriesReplacedByAFolder",
     [](const std::string& d) {
         ASSERT_EQ(unlink((d + "/nvr_entries.dat").c_str()), 0);
         ASSERT_EQ(mkdir((d + "/nvr_entries.dat").c_str(), 0755), 0);
         // With a file inside, the folder cannot be removed by rmdir or replaced by a rename, so
         // it has to be moved aside whole.
         writeBytes(d + "/nvr_entries.dat/x", {1});
     },
     "nvr_entries.dat", -1, false},
    {"TruncatedWorkingCopyBesideTheMarker",
     [](const std::string& d) {
         auto entries = readBytes(d + "/nvr_entries.dat");
         entries.resize(1000);
         writeBytes(d + "/nvr_entries.dat.new", entries);
         writeBytes(d + "/nvr_statbit.dat.new", readBytes(d + "/nvr_statbit.dat"));
         // The marker beside the working copies stands for a commit that was cut short. The start
         // completes it, so the 1000-byte copy takes the place of the intact entries and is then
         // what gets set aside.
         writeBytes(d + "/nvr_commit", {});
     },
     "nvr_entries.dat", 1000, false},
};

class DamagedStore : public NvramTask, public ::testing::WithParamInterface<StoreDamage> {};

TEST_P(DamagedStore, IsSetAsideAndANewStoreStarts) {
    writeStore({{"NVER", 0xFFFFFFF8}, {"SMDL", 595}, {"SLNG", 5}});
    writeBytes(file("sonar.dat"), std::vector<U8>(508, 1));
    GetParam().apply(m_path);
    ::testing::internal::CaptureStdout();
    start();
    std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("the store is set aside"), std::string::npos) << log;
    U32 v = 0;
    ASSERT_TRUE(stored("NVER", &v));
    EXPECT_EQ(v, 0xFFFFFFF8u);
    EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("SLNG"), &v)) << "nothing of the damaged store is loaded";
    EXPECT_EQ(H_DATABASE_bFetchU32(FCC("SMDL"), &v) && v == 595, GetParam().bModelKept);
    struct stat st;
    std::string aside = file(GetParam().aside) + ".damaged";
    ASSERT_EQ(stat(aside.c_str(), &st), 0) << aside;
    if (GetParam().asideSize < 0)
        EXPECT_TRUE(S_ISDIR(st.st_mode));
    else
        EXPECT_EQ(st.st_size, GetParam().asideSize);
    EXPECT_EQ(readBytes(file("sonar.dat")).size(), 508u) << "the records are not part of it";
    // The new store takes saves.
    H_DATABASE_bUpdateValueU32(FCC("CCST"), 3, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 2, P_NORMAL);
    // A new store must be fully usable, so a change is saved and read back. The bitmap and the
    // entries must both be sound for stored() to find the 2.
    shutdownSave();
    EXPECT_TRUE(stored("SLNG", &v));
    EXPECT_EQ(v, 2u);
}

INSTANTIATE_TEST_SUITE_P(Store, DamagedStore, ::testing::ValuesIn(kStoreDamage),
                         [](const ::testing::TestParamInfo<StoreDamage>& info) { return info.param.name; });

TEST_F(NvramTask, AFolderNamedLikeTheCommitMarkerIsSetAsideAtStart) {
    writeStore({{"NVER", 0xFFFFFFF8}, {"SLNG", 5}});
    ASSERT_EQ(mkdir(file("nvr_commit").c_str(), 0755), 0);
    start();
    U32 v = 0;
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("SLNG"), &v));
    EXPECT_EQ(v, 5u) << "the store itself is sound";
    struct stat st;
    ASSERT_EQ(stat(file("nvr_commit.damaged").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    H_DATABASE_bUpdateValueU32(FCC("CCST"), 3, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 2, P_NORMAL);
    // A commit needs the marker's name. With the folder still there this save would fail, as it
    // does in the FailedSave suite.
    shutdownSave();
    EXPECT_TRUE(stored("SLNG", &v));
    EXPECT_EQ(v, 2u);
}

TEST_F(NvramTask, AStoreThatCannotBeWrittenStartsOnDefaultsAndKeepsTrying) {
    // Every write of a file fails, as on a full or read-only data folder.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    rlimit none = limit;
    // With a soft limit of zero no file can grow by a single byte, though files can still be
    // created empty. Even the version of a new store cannot be written.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    start();  // no fatal error
    H_DATABASE_bUpdateValueU32(FCC("CCST"), 3, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 2, P_NORMAL);
    shutdownSave();
    EXPECT_FALSE(stored("NVER"));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The log could not be captured while nothing could be written; this line tells the same.
    ::testing::internal::CaptureStdout();
    // Nothing is changed between the two shutdown messages, so this pass has to write both the
    // version and the language that the first one could not.
    shutdownSave();
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("the store can be written again"), std::string::npos) << log;
    U32 v = 0;
    EXPECT_TRUE(stored("NVER", &v));
    EXPECT_EQ(v, 0xFFFFFFF8u);
    EXPECT_TRUE(stored("SLNG", &v));
    EXPECT_EQ(v, 2u);
    signal(SIGXFSZ, SIG_DFL);
}

std::string fatalLog(const std::string& dir) {
    return tessix_test::readFile(dir + "/FATAL.LOG");
}

TEST_F(NvramTask, MailboxKeyHeldByAnotherTaskIsFatal) {
    // 99 at the highest priority stands in for another owner, so the task finds its mailbox key
    // taken when it registers.
    H_DATABASE_bUpdateValueU32(FCC("TNVR"), 99, P_HIGHEST);
    // The fatal exit comes from the task, so the child's main thread only has to stay alive until
    // then. The loop never ends by itself; exit code 10 must come from the runtime.
    EXPECT_EXIT(
        {
            L_TASK_Start(NVRTASK);
            for (;;) sleep(1);
        },
        ::testing::ExitedWithCode(10), "");
    // The child worked in its parent's folder, so the log it left can be read here after its exit.
    EXPECT_NE(fatalLog(m_path).find("error: Somebody else registered the NVR Task Maibox in "),
              std::string::npos);
}

TEST_F(NvramTask, UnusableDataDirectoryIsFatal) {
    std::string notDir = m_path + "/plain";
    // A plain file takes the place of the data folder, so no path below it can be opened, whatever
    // rights the process has.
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

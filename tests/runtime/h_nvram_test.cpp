#include "runtime/h_nvram.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

extern char** environ;

namespace {

using tessix_test::readBytes;
using tessix_test::sleepMs;
using tessix_test::TempDir;
using tessix_test::writeBytes;

U32 wordAt(const std::vector<U8>& b, size_t offset) {
    return (U32)b[offset] | ((U32)b[offset + 1] << 8) | ((U32)b[offset + 2] << 16) |
           ((U32)b[offset + 3] << 24);
}

bool exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

BOOLEAN put(FOURCHARID k, U32 v) {
    NVR_ENTRY e = {k, DB_dbFromU32(v)};
    return H_NVRAM_bWriteFCID(&e);
}

class Nvram : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_CWD", m_dir.path().c_str(), 1);
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
    }
    std::string file(const char* name) const { return m_dir.file(name); }
    TempDir m_dir, m_root;
};

TEST_F(Nvram, SlotAndStatusBitLayout) {
    ASSERT_TRUE(put(FCC("SLNG"), 0x11223344));
    H_NVRAM_vFlashWriteBack();
    auto entries = readBytes(file("nvr_entries.dat"));
    auto statbit = readBytes(file("nvr_statbit.dat"));
    ASSERT_EQ(entries.size(), 4u * 28060 + 4) << "as long as the highest written slot";
    EXPECT_EQ(wordAt(entries, 4 * 28060), 0x11223344u);
    ASSERT_EQ(statbit.size(), 5836u);
    EXPECT_EQ(wordAt(statbit, 4 * 876), 1u << 28);

    ASSERT_TRUE(put(FCC("FFST"), 7));
    ASSERT_TRUE(put(FCC("S000"), 1));
    ASSERT_TRUE(put(FCC("SZZZ"), 2));
    H_NVRAM_vFlashWriteBack();
    entries = readBytes(file("nvr_entries.dat"));
    statbit = readBytes(file("nvr_statbit.dat"));
    ASSERT_EQ(entries.size(), 186636u);
    EXPECT_EQ(wordAt(entries, 186632), 7u);
    EXPECT_EQ(wordAt(entries, 0), 1u);
    EXPECT_EQ(wordAt(entries, 4 * 46655), 2u);
    EXPECT_EQ(wordAt(statbit, 4 * 1458), 1u << 2);
    EXPECT_EQ(wordAt(statbit, 0), 1u);
}

TEST_F(Nvram, WritesReachTheFilesOnlyWithTheCommit) {
    ASSERT_TRUE(put(FCC("SCOM"), 1));
    H_NVRAM_vFlashWriteBack();
    auto before = readBytes(file("nvr_entries.dat"));
    ASSERT_TRUE(put(FCC("SCOM"), 2));
    EXPECT_EQ(readBytes(file("nvr_entries.dat")), before);
    NVR_ENTRY e = {FCC("SCOM"), {}};
    ASSERT_TRUE(H_NVRAM_bGetItemByID(&e));
    EXPECT_EQ(e.data.u32Val, 2u) << "reads see the batch";
    H_NVRAM_vFlashWriteBack();
    EXPECT_EQ(wordAt(readBytes(file("nvr_entries.dat")), 4 * 16438), 2u);
    EXPECT_FALSE(exists(file("nvr_entries.dat.new")));
    EXPECT_FALSE(exists(file("nvr_commit")));
}

TEST_F(Nvram, ReadingKeysThatHoldNoValue) {
    NVR_ENTRY e = {FCC("SABC"), DB_dbFromU32(5)};
    EXPECT_FALSE(H_NVRAM_bGetItemByID(&e));
    EXPECT_EQ(e.id, NVR_NO_KEY);
    EXPECT_EQ(e.data.u32Val, 0xFFFFFFFFu);

    e = {FCC("CNVR"), DB_dbFromU32(5)};
    EXPECT_FALSE(H_NVRAM_bGetItemByID(&e));
    EXPECT_EQ(e.id, FCC("CNVR")) << "neither F, S nor header: untouched";
    EXPECT_EQ(e.data.u32Val, 5u);

    EXPECT_FALSE(H_NVRAM_bReadUnitHeaderEntry(14, &e));
    EXPECT_EQ(e.id, NVR_NO_KEY) << "end marker";
    EXPECT_FALSE(H_NVRAM_bReadUnitHeaderEntry(20, &e));
    EXPECT_FALSE(H_NVRAM_bReadUnitHeaderEntry(1, &e));
    EXPECT_EQ(e.id, NVR_NO_KEY) << "CREV not stored";

    ASSERT_TRUE(put(FCC("CREV"), 3));
    ASSERT_TRUE(H_NVRAM_bReadUnitHeaderEntry(1, &e));
    EXPECT_EQ(e.id, FCC("CREV"));
    EXPECT_EQ(e.data.u32Val, 3u);
    EXPECT_TRUE(H_NVRAM_bGetItemByNumber(46657, &e));
    EXPECT_FALSE(H_NVRAM_bGetItemByNumber(46658, &e));
    EXPECT_FALSE(H_NVRAM_bGetItemByNumber(NVR_SLOTS, &e));
}

TEST_F(Nvram, KeysWithoutASlotOfTheirOwnAreRefused) {
    // Lower case, punctuation and a high bit would share the slots of other keys.
    for (FOURCHARID k : {FCC("Sa00"), FCC("S0.0"), FCC("S00 "), MAKE_FOURCHARID('S', '0', '0', (char)0xB0),
                         MAKE_FOURCHARID((char)0xD3, '0', '0', '0'), FCC("FABC"), FCC("CNVR")}) {
        EXPECT_FALSE(put(k, 1)) << std::hex << k;
    }
    H_NVRAM_vFlashWriteBack();
    NVR_ENTRY e = {FCC("S000"), {}};
    EXPECT_FALSE(H_NVRAM_bGetItemByID(&e));
    EXPECT_FALSE(exists(file("nvr_statbit.dat"))) << "nothing was committed";
}

TEST_F(Nvram, EnumerationsReturnStoredSlotsInOrder) {
    put(FCC("SCOM"), 1);
    put(FCC("SCFO"), 2);
    put(FCC("FFST"), 3);
    put(FCC("NVER"), 4);
    std::vector<FOURCHARID> s, f;
    NVR_ENTRY e;
    for (U32 i = 0; H_NVRAM_bReadSEntry(i, &e); i++) s.push_back(e.id);
    for (U32 i = 0; H_NVRAM_bReadFEntry(i, &e); i++) f.push_back(e.id);
    EXPECT_EQ(s, (std::vector<FOURCHARID>{FCC("SCFO"), FCC("SCOM")}));
    EXPECT_EQ(f, (std::vector<FOURCHARID>{FCC("NVER"), FCC("FFST")}));
    // A new pass starts from the beginning.
    ASSERT_TRUE(H_NVRAM_bReadSEntry(0, &e));
    EXPECT_EQ(e.id, FCC("SCFO"));
    EXPECT_EQ(e.data.u32Val, 2u);
}

TEST_F(Nvram, StoreWrittenByAnEarlierRunIsLoaded) {
    // A short bitmap: the slots beyond it count as empty.
    std::vector<U8> entries(4 * 16439, 0), statbit(100, 0);
    entries[4 * 16438] = 9;  // SCOM, slot 16438, beyond the bitmap
    entries[4 * 3] = 5;      // S003
    statbit[0] = 0x08;
    writeBytes(file("nvr_entries.dat"), entries);
    writeBytes(file("nvr_statbit.dat"), statbit);
    NVR_ENTRY e = {FCC("S003"), {}};
    ASSERT_TRUE(H_NVRAM_bGetItemByID(&e));
    EXPECT_EQ(e.data.u32Val, 5u);
    e = {FCC("SCOM"), {}};
    EXPECT_FALSE(H_NVRAM_bGetItemByID(&e)) << "bit 16438 lies beyond the 100-byte bitmap";
}

TEST_F(Nvram, WipeNeedsTheGuardWordsAndEmptiesTheStore) {
    put(FCC("SCOM"), 1);
    H_NVRAM_vFlashWriteBack();
    SONAR_DATA_BLOCK sonar = {};
    ASSERT_TRUE(H_NVRAM_bWriteSonarData(&sonar));
    EXPECT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
    EXPECT_FALSE(H_NVRAM_bScratchNVR(NVR_SCRATCH_GUARD1, 0));
    EXPECT_TRUE(exists(file("sonar.dat")));
    ASSERT_TRUE(H_NVRAM_bScratchNVR(NVR_SCRATCH_GUARD1, NVR_SCRATCH_GUARD2));
    for (const char* name : {"sonar.dat", "personal.dat", "nvr_statbit.dat", "nvr_entries.dat"})
        EXPECT_FALSE(exists(file(name))) << name;
    NVR_ENTRY e;
    EXPECT_FALSE(H_NVRAM_bReadSEntry(0, &e));
    EXPECT_EQ(H_NVRAM_eInit(), STATE_VIRGIN);
    put(FCC("SCOM"), 2);
    H_NVRAM_vFlashWriteBack();
    EXPECT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
}

// The wipe of the service links keeps what the factory programmed and nothing else; a key that
// comes from outside never reaches the factory's identity, the state or the mailboxes.
TEST_F(Nvram, ServiceWipeKeepsTheFactoryKeys) {
    put(FCC("NVER"), NVR_VERSION);
    put(FCC("SENU"), 12345);
    put(FCC("SMDL"), 595);
    put(FCC("SLNG"), 3);
    H_NVRAM_vFlashWriteBack();
    EXPECT_FALSE(H_NVRAM_bScratchKeepingFactoryKeys(0, NVR_SCRATCH_GUARD2));
    ASSERT_TRUE(H_NVRAM_bScratchKeepingFactoryKeys(NVR_SCRATCH_GUARD1, NVR_SCRATCH_GUARD2));
    H_NVRAM_vForget();
    NVR_ENTRY e = {FCC("SENU"), DB_dbFromU32(0)};
    ASSERT_TRUE(H_NVRAM_bGetItemByID(&e));
    EXPECT_EQ(e.data.u32Val, 12345u);
    e = {FCC("SMDL"), DB_dbFromU32(0)};
    ASSERT_TRUE(H_NVRAM_bGetItemByID(&e));
    EXPECT_EQ(e.data.u32Val, 595u);
    e = {FCC("SLNG"), DB_dbFromU32(0)};
    EXPECT_FALSE(H_NVRAM_bGetItemByID(&e));
    // A unit without a serial number stays without one.
    ASSERT_TRUE(H_NVRAM_bScratchNVR(NVR_SCRATCH_GUARD1, NVR_SCRATCH_GUARD2));
    ASSERT_TRUE(H_NVRAM_bScratchKeepingFactoryKeys(NVR_SCRATCH_GUARD1, NVR_SCRATCH_GUARD2));
    e = {FCC("SENU"), DB_dbFromU32(0)};
    EXPECT_FALSE(H_NVRAM_bGetItemByID(&e));

    const struct {
        FOURCHARID id;
        bool bMay;
    } keys[] = {{FCC("SLNG"), true},  {FCC("SBAK"), true},  {FCC("CVEW"), true},  {FCC("SENU"), false},
                {FCC("SEDU"), false}, {FCC("SMDL"), false}, {FCC("SCFO"), false}, {FCC("CCST"), false},
                {FCC("SMSU"), false}, {FCC("TMMC"), false}, {FCC("NVER"), false}};
    for (const auto& k : keys)
        EXPECT_EQ(H_NVRAM_bOutsideMayWrite(k.id) != FALSE, k.bMay) << std::string((const char*)&k.id, 4);
}

TEST_F(Nvram, StartUpCheck) {
    EXPECT_EQ(H_NVRAM_eInit(), STATE_VIRGIN);
    struct stat st;
    EXPECT_EQ(stat((m_root.path() + "/tmp/tessix").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    writeBytes(file("nvr_statbit.dat"), {});
    EXPECT_EQ(H_NVRAM_eInit(), STATE_VIRGIN) << "an empty bitmap file";
}

TEST_F(Nvram, StartUpCheckCreatesAMissingDataDirectory) {
    std::string nested = m_dir.path() + "/a/b";
    setenv("TESSIX_CWD", nested.c_str(), 1);
    EXPECT_EQ(H_NVRAM_eInit(), STATE_VIRGIN);
    ASSERT_TRUE(put(FCC("SCOM"), 1));
    H_NVRAM_vFlashWriteBack();
    EXPECT_TRUE(exists(nested + "/nvr_entries.dat"));
}

TEST_F(Nvram, DataDirectoryThatIsAFileIsAHardwareFailure) {
    std::string notDir = m_dir.path() + "/plain";
    writeBytes(notDir, {1});
    setenv("TESSIX_CWD", notDir.c_str(), 1);
    EXPECT_EQ(H_NVRAM_eInit(), STATE_HARDWARE_FAILURE);
}

TEST_F(Nvram, RecordsAreStoredWhole) {
    SONAR_DATA_BLOCK sonar, back = {};
    PERSONALIZATION_DATA_BLOCK person, pback = {};
    for (U32 i = 0; i < 254; i++) sonar.data[i] = (U16)(i * 3);
    for (U32 i = 0; i < 126; i++) person.data[i] = (U16)(1000 + i);
    EXPECT_FALSE(H_NVRAM_bReadSonarData(&back)) << "no file yet";
    ASSERT_TRUE(H_NVRAM_bWriteSonarData(&sonar));
    ASSERT_TRUE(H_NVRAM_bWritePersonalizationData(&person));
    EXPECT_EQ(readBytes(file("sonar.dat")).size(), 508u);
    EXPECT_EQ(readBytes(file("personal.dat")).size(), 252u);
    ASSERT_TRUE(H_NVRAM_bReadSonarData(&back));
    ASSERT_TRUE(H_NVRAM_bReadPersonalizationData(&pback));
    EXPECT_EQ(memcmp(&back, &sonar, sizeof sonar), 0);
    EXPECT_EQ(memcmp(&pback, &person, sizeof person), 0);
    writeBytes(file("personal.dat"), std::vector<U8>(100, 1));
    EXPECT_FALSE(H_NVRAM_bReadPersonalizationData(&pback)) << "a short record";
}

TEST_F(Nvram, FailedStatusBitWriteIsReported) {
    NVR_ENTRY e = {FCC("SCOM"), {}};
    EXPECT_FALSE(H_NVRAM_bGetItemByID(&e));  // the store is loaded now
    ASSERT_EQ(mkdir(file("nvr_statbit.dat.new").c_str(), 0755), 0);
    EXPECT_FALSE(put(FCC("SCOM"), 1));
    e = {FCC("SCOM"), {}};
    EXPECT_FALSE(H_NVRAM_bGetItemByID(&e)) << "the slot does not count as written";
    rmdir(file("nvr_statbit.dat.new").c_str());
    EXPECT_TRUE(put(FCC("SCOM"), 1));
}

TEST_F(Nvram, FolderUnderTheMarkerNameNeitherCommitsNorCompletesACommit) {
    ASSERT_TRUE(put(FCC("SCOM"), 1));
    ASSERT_TRUE(H_NVRAM_vFlashWriteBack());
    auto committed = readBytes(file("nvr_entries.dat"));
    ASSERT_EQ(mkdir(file("nvr_commit").c_str(), 0755), 0);
    ASSERT_TRUE(put(FCC("SCOM"), 2));
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(H_NVRAM_vFlashWriteBack());
    std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("NVRAM - creating the commit marker failed"), std::string::npos) << log;
    EXPECT_EQ(readBytes(file("nvr_entries.dat")), committed);
    // Nor is a working copy beside it put in place at the next start, which sets the folder aside.
    writeBytes(file("nvr_entries.dat.new"), {1, 2, 3});
    EXPECT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
    EXPECT_EQ(readBytes(file("nvr_entries.dat")), committed);
    struct stat st;
    EXPECT_NE(lstat(file("nvr_commit").c_str(), &st), 0);
    ASSERT_EQ(stat(file("nvr_commit.damaged").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_TRUE(H_NVRAM_vFlashWriteBack()) << "the batch waits for the next commit";
    EXPECT_EQ(wordAt(readBytes(file("nvr_entries.dat")), 4 * 16438), 2u);
}

TEST_F(Nvram, VersionChangeCopiesAStoredValueIntoTheDatabase) {
    put(FCC("SMDL"), 596);
    EXPECT_TRUE(H_NVRAM_bVersionChangeFindAndSave(FCC("SMDL")));
    EXPECT_FALSE(H_NVRAM_bVersionChangeFindAndSave(FCC("SCFO")));
    U32 v = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("SMDL"), &v));
    EXPECT_EQ(v, 596u);
    EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("SCFO"), &v));
    EXPECT_TRUE(H_DATABASE_bUpdateValueU32(FCC("SMDL"), 1, P_DEFAULT_SETTING)) << "written at P_NORMAL";
}

// Crash safety: a writer process saves generation after generation (every slot and the sonar
// record carry the generation) and is killed at a random moment; a fresh process must then find
// one whole generation.
constexpr U32 kCrashKeys = 300;
const char* kModeVar = "TESSIX_NVR_CRASH_MODE";

FOURCHARID crashKey(U32 i) {
    const char* d = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return MAKE_FOURCHARID('S', d[i / 36 % 36], d[i % 36], 'K');
}

// Returns the generation found, or -1 when the store is mixed.
long verifyStore() {
    std::vector<U32> values;
    for (U32 i = 0; i < kCrashKeys; i++) {
        NVR_ENTRY e = {crashKey(i), {}};
        if (H_NVRAM_bGetItemByID(&e)) values.push_back(e.data.u32Val);
    }
    SONAR_DATA_BLOCK sonar;
    bool bSonar = H_NVRAM_bReadSonarData(&sonar);
    if (values.empty()) return bSonar ? -1 : 0;
    if (values.size() != kCrashKeys) return -1;
    for (U32 v : values) {
        if (v != values[0]) return -1;
    }
    // The record is saved after the slots, so it may lag by one generation.
    if (!bSonar || (sonar.data[0] != (U16)values[0] && sonar.data[0] != (U16)(values[0] - 1))) return -1;
    for (U16 w : sonar.data) {
        if (w != sonar.data[0]) return -1;
    }
    return (long)values[0];
}

TEST(NvramCrashChild, Run) {
    const char* mode = getenv(kModeVar);
    if (!mode) GTEST_SKIP() << "runs only as the child of NvramCrash";
    if (!strcmp(mode, "verify")) {
        long gen = verifyStore();
        std::ofstream(std::string(getenv("TESSIX_CWD")) + "/generation") << gen;
        _exit(gen < 0 ? 1 : 0);
    }
    long start = verifyStore();
    for (U32 gen = (U32)start + 1;; gen++) {
        for (U32 i = 0; i < kCrashKeys; i++) put(crashKey(i), gen);
        H_NVRAM_vFlashWriteBack();
        SONAR_DATA_BLOCK sonar;
        for (U16& w : sonar.data) w = (U16)gen;
        H_NVRAM_bWriteSonarData(&sonar);
        // Tells the parent that a whole generation is on disk.
        std::ofstream(std::string(getenv("TESSIX_CWD")) + "/progress") << gen;
    }
}

// The last generation the writer reported; 0 before the first.
long writerProgress(const std::string& path) {
    long gen = 0;
    std::ifstream(path) >> gen;
    return gen;
}

pid_t spawnChild(const char* mode) {
    std::string self = "/proc/self/exe";
    std::string modeVar = std::string(kModeVar) + "=" + mode;
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) env.push_back(*e);
    env.push_back(modeVar);
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    char arg0[] = "runtime_tests";
    char filter[] = "--gtest_filter=NvramCrashChild.Run";
    char* argv[] = {arg0, filter, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    return pid;
}

TEST_F(Nvram, KilledSaveLeavesTheOldOrTheNewStore) {
    std::mt19937 rng(12345);
    long last = 0;
    for (int round = 0; round < 8; round++) {
        long before = writerProgress(file("progress"));
        pid_t writer = spawnChild("writer");
        ASSERT_GT(writer, 0);
        // At least one save per round however slow the machine is, then a kill at a random moment.
        for (int i = 0; i < 600 && writerProgress(file("progress")) <= before; i++) sleepMs(50);
        sleepMs((int)(rng() % 400));
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);

        pid_t verifier = spawnChild("verify");
        ASSERT_GT(verifier, 0);
        waitpid(verifier, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "mixed store after round " << round;
        long gen = -1;
        std::ifstream(file("generation")) >> gen;
        EXPECT_GE(gen, last);
        last = gen;
    }
    EXPECT_GT(last, 0) << "the writer never completed a save";
}

}  // namespace

// Software updates from a card or the download folder: the trailer readers, the signature check
// against files that the openssl program signed (tools/make_update_file.py), the questions and the
// hand-over.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "runtime/u_mail.h"
#include "sensors/t_alarm.h"
#include "storage/t_mmc.h"
#include "storage/t_mmc_internal.h"
#include "view/u_keyboard.h"

using namespace tessix_test;

namespace {

constexpr U32 kRunning = VERSION_NUMBER;  // 2.320
constexpr MODEL_TYPE kModel = MODEL_DOMESTIC;

// ---- Trailer readers ----------------------------------------------------------------------------

std::vector<char> tail(const std::vector<std::string>& strings, U32 at = 0) {
    // The buffer starts as zeros, so each string is ended by the byte that at skips after it:
    // "model=all" fills bytes 0 to 8, byte 9 stays zero and the next string begins at 10. Zeros
    // after the last string read as an empty string. Nothing checks the length here, so the
    // strings have to fit into UPDATE_TAIL_BYTES from at on.
    std::vector<char> t(UPDATE_TAIL_BYTES, 0);
    for (const std::string& s : strings) {
        memcpy(t.data() + at, s.data(), s.size());
        at += (U32)s.size() + 1;
    }
    return t;
}

// Fixture for the readers that work on a tail in memory: no files are needed, just a fresh runtime
// and the model setting SMDL that the trailer's model is compared with.
class TrailerTest : public ::testing::Test {
protected:
    void SetUp() override {
        vInitRuntime();
        H_DATABASE_bUpdateValueU32(FCC("SMDL"), kModel, P_NORMAL);
    }
};

TEST_F(TrailerTest, ModelNamesHaveNoBlanks) {
    const char* name = T_MMC_pcUpdateModelName(kModel);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "TX_595_DI");
    // A number without a known model gives null, not an empty string, so a caller has to test for
    // it before using the name.
    EXPECT_EQ(T_MMC_pcUpdateModelName(470), nullptr);
    EXPECT_EQ(T_MMC_pcUpdateModelName(0), nullptr);
}

TEST_F(TrailerTest, ModelAndVersion) {
    const std::string own = std::string("model=") + T_MMC_pcUpdateModelName(kModel);
    // This tail holds no zero byte anywhere: "version=1" is copied without its end and 'x' fills
    // the rest. A reader that looked for the end of the string without a limit would run out of
    // the buffer; the expected result is no model and version 0.
    std::vector<char> unterminated(UPDATE_TAIL_BYTES, 'x');
    memcpy(unterminated.data(), "version=1", 9);
    // The trailer at S - 512 after a string of the image: the first scan walks on to it.
    std::vector<char> late = tail({"model=all", "version=2400"}, 128);
    // Bytes 0 to 126 become one string of 127 characters, and byte 127 keeps its zero and ends it,
    // right before the trailer at 128. Without this filling the tail would begin with an empty
    // string, which ends the first scan; that is why the same trailer is found here without super
    // user but not in the plain S - 512 case.
    memset(late.data(), 'z', 127);
    struct Case {
        const char* what;
        std::vector<char> t;
        // Goes into the setting SMSU before the readers run. With it set, a trailer at S - 512 is
        // read too, which is offset 128 of a tail that begins at S - 640.
        bool superUser;
        bool model;
        // Zero stands for no usable version: key missing, text that is not wholly a number, a
        // minus sign, or a value that does not fit, such as 4294967296, one more than a U32 holds.
        // In the case with the long model the whole string has 6 + 3 + 55 = 64 characters, key
        // included, and the version behind it is still read.
        U32 version;
    } cases[] = {
        {"own model", tail({own, "version=1010"}), false, true, 1010},
        {"all", tail({"model=all", "version=2400"}), false, true, 2400},
        {"other model", tail({"model=TX_596_DI_INT", "version=2400"}), false, false, 2400},
        {"key as prefix only", tail({"models=all", "versions=2400"}), false, false, 0},
        {"value of 64 characters", tail({"model=all" + std::string(55, 'a'), "version=1"}), false, false, 1},
        {"trailer ends at the empty string", tail({"", "model=all", "version=2"}), false, false, 0},
        {"no version", tail({"model=all"}), false, true, 0},
        {"version not a number", tail({"model=all", "version=abc"}), false, true, 0},
        {"version with a tail", tail({"model=all", "version=12x"}), false, true, 0},
        {"negative version", tail({"model=all", "version=-5"}), false, true, 0},
        {"version past 32 bits", tail({"model=all", "version=4294967296"}), false, true, 0},
        {"trailer at S - 512, no super user", tail({"model=all", "version=2400"}, 128), false, false, 0},
        {"trailer at S - 512, super user", tail({"model=all", "version=2400"}, 128), true, true, 2400},
        {"first string runs to the end of the tail", unterminated, true, false, 0},
        {"first scan on past a string of the image", late, false, true, 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        H_DATABASE_bUpdateValueBoolean(FCC("SMSU"), c.superUser, P_NORMAL);
        // The two readers are checked independently on the same tail: for another model the first
        // one refuses while the second still returns 2400.
        EXPECT_EQ(T_MMC_bVerifyNewCodeModel(c.t.data()) != FALSE, c.model);
        EXPECT_EQ(T_MMC_u32FetchNewCodeVersion(c.t.data()), c.version);
    }
    // Comes last because the cases above need the setting. Without it even "model=all", accepted
    // above for this model, is refused.
    H_DATABASE_vDeleteEntry(FCC("SMDL"));
    EXPECT_FALSE(T_MMC_bVerifyNewCodeModel(tail({"model=all"}).data())) << "no model setting";
}

// ---- Update files on a card -----------------------------------------------------------------------

// What the alarm task was asked to show since the last call.
std::vector<std::string> notes() {
    std::vector<std::string> out;
    // Empties the mailbox until nothing is left, so a second call returns just what came in
    // between. Messages other than alarm requests are dropped.
    while (MsgHeader* h = L_MBOX_Receive(M_ALARM)) {
        auto* g = reinterpret_cast<GENERIC_MESSAGE*>(h);
        // The command is tested through the general message layout first; the message may be read
        // as an ALARM_SET_MESSAGE only after that.
        if (g->Cmd == CMD_ID_SET_ALARM) {
            auto* s = reinterpret_cast<ALARM_SET_MESSAGE*>(h);
            // An alarm without a text still counts as one entry. The text is copied into the
            // string here, before the message is given back below.
            out.push_back(s->pMessageString ? s->pMessageString : "");
        }
        H_MEMORY_vDumpMail(h);
    }
    return out;
}

void press(U32 key, CURSOR_POSITION cursor = CURSOR_UP) {
    // Posts the key going down, without a release after it. The cursor direction matters for
    // KEYBIT_CURSOR; for EXIT the default is just a filler. The mail belongs to the receiver once
    // posted and is not touched here again.
    auto* m = U_MAIL_pNew<MSG_KEY_CHANGE>(CMD_ID_KEY_CHANGE);
    m->key = key;
    m->state = KEY_DOWN;
    m->cursor = cursor;
    U_MAIL_bPost(M_MMC, m, KEY_MAIL_PRIORITY);
}

std::string question() {
    char t[700];
    T_MMC_vReflashText(t, sizeof t);
    return t;
}

std::string firstQuestion(U32 v) {
    char buf[32];
    // Versions are kept as thousandths, and the fraction needs its leading zeros: 2400 gives
    // "2.400" and 1010 gives "1.010", where a plain %u would give "1.10".
    snprintf(buf, sizeof buf, "%u.%03u", v / 1000, v % 1000);
    return std::string(
               "Replacing the software on this unit will restore the factory defaults.  Losing power during "
               "this "
               "process may corrupt the unit and require shipment to Vorlane Service which is not covered "
               "under "
               "the warranty.  Replace software version 2.320 with version ") +
           buf + "?";
}

enum Key { EXIT, YES, NO };

// The questions take the cursor key as their answer: east is yes, west is no. At the second
// question, which asks whether to abort, NO therefore means to go on with the update.
void pressKey(Key k) {
    if (k == EXIT) press(KEYBIT_EXIT);
    if (k == YES) press(KEYBIT_CURSOR, CURSOR_EAST);
    if (k == NO) press(KEYBIT_CURSOR, CURSOR_WEST);
}

// Fixture for whole runs of T_MMC_vUpdateFlash: a temporary folder plays the unit's file tree, the
// tests put files on its cards, press keys through the M_MMC mailbox and look at the questions,
// the settings and the files left behind.
class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        vInitRuntime();
        // The environment belongs to the whole process, so TearDown takes the variable away again;
        // otherwise later tests would work on a folder that is gone.
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        for (const char* d : {"usr/tessix/sbin", "usr/tessix/download", "tmp", "mnt/mmc0", "mnt/mmc1"})
            std::filesystem::create_directories(root.file(d));
        H_DATABASE_bUpdateValueU32(FCC("SMDL"), kModel, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
        H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        // This flag is kept outside the fixture and would carry over from an earlier test. Tests
        // that run several updates clear it again themselves.
        T_MMC_vSetUpdateQueried(FALSE);
        // The mailbox has to exist before press() posts to it.
        L_MBOX_DefineSema(M_MMC, SEMA_MBOX_MMC);
    }
    void TearDown() override {
        // Takes out alarm messages the test did not read, so that they do not show up in the next
        // test.
        notes();
        unsetenv("TESSIX_ROOT");
    }
    std::string card(int slot, const std::string& name) const {
        return root.file(std::string(slot ? "mnt/mmc1/" : "mnt/mmc0/") + name);
    }
    // About one valid signature in 256 begins with a zero byte: the file's first bytes changed and
    // signed again with the test key until its signature does.
    void leadingZero(const std::string& path) {
        // The key file is written by make(), so make() has to run before this.
        FILE* f = fopen(keys.file("test.pem").c_str(), "r");
        ASSERT_NE(f, nullptr);
        EVP_PKEY* key = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
        fclose(f);
        ASSERT_NE(key, nullptr);
        std::vector<U8> b = readBytes(path);
        // The signature is the last UPDATE_SIGNATURE_BYTES of the file and covers the n bytes
        // before it; in a file of 4096 bytes that is 3968 signed bytes.
        const size_t n = b.size() - UPDATE_SIGNATURE_BYTES;
        // The counter overwrites the first four bytes of the image, which gives another signature
        // each time, while the trailer near the end stays as it was. About 256 rounds are to be
        // expected, but there is no upper limit.
        for (U32 nonce = 0;; nonce++) {
            memcpy(b.data(), &nonce, sizeof nonce);
            EVP_MD_CTX* ctx = EVP_MD_CTX_new();
            // Set anew in each round, because EVP_DigestSign takes the room in the buffer from it
            // and stores the length written into it. The signature goes straight into its place in
            // b.
            size_t len = UPDATE_SIGNATURE_BYTES;
            ASSERT_EQ(EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, key), 1);
            ASSERT_EQ(EVP_DigestSign(ctx, b.data() + n, &len, b.data(), n), 1);
            EVP_MD_CTX_free(ctx);
            if (b[n] == 0) break;
        }
        EVP_PKEY_free(key);
        writeBytes(path, b);
    }
    // An update file signed by the openssl program with the test key (made at the first call).
    void make(const std::string& path, const std::vector<std::string>& options) {
        // Besides the signed file, the tool puts the public key where the signature check looks
        // for it, so each call also brings back a key file that a test removed or damaged.
        std::vector<std::string> argv = {"/usr/bin/python3", std::string(TESSIX_SOURCE_DIR) + "/tools/make_update_file.py",
                                         path, "--key", keys.file("test.pem"), "--public",
                                         root.file("usr/tessix/sbin/PublicKey.key")};
        argv.insert(argv.end(), options.begin(), options.end());
        std::string out;
        ASSERT_EQ(runProgram(argv, "", &out), 0);
    }
    U32 ccst() {
        U32 v = 0;
        // A missing entry leaves v at 0.
        H_DATABASE_bFetchU32(FCC("CCST"), &v);
        return v;
    }
    bool defaultsRestored() {
        U32 v = 0;
        // A missing SRDF entry counts as not restored.
        return H_DATABASE_bFetchU32(FCC("SRDF"), &v) && v == 1;
    }
    // Two separate folders: the private key lies in keys, outside the tree that TESSIX_ROOT shows
    // to the code under test.
    TempDir root, keys;
};

TEST_F(UpdateTest, SignatureMadeByOpenssl) {
    const std::string file = card(0, "UP.BIN");
    make(file, {"--model", "all", "--version", "2400"});
    auto verify = [&](const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY);
        struct stat st;
        fstat(fd, &st);
        // The file size is passed in because the signature is found by counting back from the end.
        const bool ok = T_MMC_bVerifyUpdateSignature(fd, (U64)st.st_size);
        close(fd);
        return ok;
    };
    EXPECT_TRUE(verify(file));
    std::vector<U8> bytes = readBytes(file);
    struct Flip {
        const char* what;
        // The offsets fall on both sides of the signature's start: size - 129 is the last byte it
        // covers, size - 128 its own first byte, and size - 600 lies in the 640-byte tail before
        // it.
        size_t at;
    } flips[] = {{"first byte", 0}, {"trailer", bytes.size() - 600}, {"last signed byte", bytes.size() - 129},
                 {"signature", bytes.size() - 60}};
    for (const Flip& f : flips) {
        SCOPED_TRACE(f.what);
        // Each flip starts from the good bytes again, so a failure is due to that one changed bit.
        std::vector<U8> b = bytes;
        b[f.at] ^= 0x01;
        writeBytes(root.file("flipped.BIN"), b);
        EXPECT_FALSE(verify(root.file("flipped.BIN")));
    }
    // A signature beginning with a zero byte is checked like any other.
    make(root.file("zero.BIN"), {"--model", "all", "--version", "2400"});
    leadingZero(root.file("zero.BIN"));
    ASSERT_EQ(readBytes(root.file("zero.BIN"))[4096 - 128], 0);
    EXPECT_TRUE(verify(root.file("zero.BIN")));
    make(root.file("unsigned.BIN"), {"--model", "all", "--version", "2400", "--unsigned"});
    EXPECT_FALSE(verify(root.file("unsigned.BIN")));
    // The same file passed above, so the refusal comes from the missing key. The two key checks
    // stand at the end because the earlier ones need the key file intact.
    std::filesystem::remove(root.file("usr/tessix/sbin/PublicKey.key"));
    EXPECT_FALSE(verify(file)) << "no key file";
    writeFile(root.file("usr/tessix/sbin/PublicKey.key"), "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n");
    EXPECT_FALSE(verify(file)) << "a key file that does not read";
}

// The questions of one update file, answered in turn; the texts of the second question seen.
TEST_F(UpdateTest, Questions) {
    const std::string abortUpgrade = "Abort software update to version 2.400";
    const std::string abortDowngrade = "Abort replacing Software version 2.320 with older version 1.010";
    struct Case {
        const char* what;
        std::vector<std::string> options;
        bool superUser;
        // An empty list means that no question may come up at all; the run then has to end by
        // itself.
        std::vector<Key> keys;   // pressed while a question is up
        std::string second;      // the second question's text, or none when not reached
        // A wrong model, a missing version or a trailer out of place is passed over silently,
        // while a bad signature and an equal version are reported. Super user does not waive the
        // signature.
        std::string note;        // a note shown, or none
    } cases[] = {
        {"EXIT at the first", {"--model", "all", "--version", "2400"}, false, {EXIT}, "", ""},
        {"No at the first", {"--model", "all", "--version", "2400"}, false, {NO}, "", ""},
        {"Yes then Yes", {"--model", "all", "--version", "2400"}, false, {YES, YES}, abortUpgrade, ""},
        {"Yes then EXIT", {"--model", "all", "--version", "2400"}, false, {YES, EXIT}, abortUpgrade, ""},
        {"older version", {"--model", "all", "--version", "1010"}, false, {YES, YES}, abortDowngrade, ""},
        {"own model name", {"--model", "TX_595_DI", "--version", "2400"}, false, {EXIT}, "", ""},
        {"signature beginning with 0", {"--model", "all", "--version", "2400"}, false, {EXIT}, "", ""},
        {"super user, trailer at S - 512", {"--model", "all", "--version", "2400", "--at", "512"}, true, {EXIT}, "", ""},
        {"super user, unsigned", {"--model", "all", "--version", "2400", "--unsigned"}, true, {}, "",
         "Update File is Invalid"},
        {"unsigned", {"--model", "all", "--version", "2400", "--unsigned"}, false, {}, "", "Update File is Invalid"},
        {"same version", {"--model", "all", "--version", "2320"}, false, {}, "",
         "Current software version 2.320, MMC/SD card version 2.320. No update required."},
        {"trailer at S - 512, no super user", {"--model", "all", "--version", "2400", "--at", "512"}, false, {}, "", ""},
        {"other model", {"--model", "TX_596_DI_INT", "--version", "2400"}, false, {}, "", ""},
        {"no version", {"--model", "all"}, false, {}, "", ""},
        {"nothing but the tail", {"--model", "all", "--version", "2400", "--size", "640"}, false, {EXIT}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh card for each case, so that just one update file is found.
        std::filesystem::remove_all(root.file("mnt/mmc0"));
        std::filesystem::create_directories(root.file("mnt/mmc0"));
        make(card(0, "update.bin"), c.options);
        if (!strcmp(c.what, "signature beginning with 0")) leadingZero(card(0, "update.bin"));
        H_DATABASE_bUpdateValueBoolean(FCC("SMSU"), c.superUser, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
        T_MMC_vSetUpdateQueried(FALSE);
        // T_MMC_vUpdateFlash waits for answers, so it runs in its own task while this thread plays
        // the user.
        TaskRunner task(kTestTasks[0], [] { T_MMC_vUpdateFlash(0); });
        std::string second;
        for (size_t i = 0; i < c.keys.size(); i++) {
            // Reflash state 1 is the first question and 2 the one about aborting.
            const U32 state = i == 0 ? 1 : 2;
            // The task moves to the second question before it puts up its text.
            const std::string first = firstQuestion(c.options[3] == "1010" ? 1010 : 2400);
            ASSERT_TRUE(eventually(
                [&] { return T_MMC_u32ReflashState() == state && (state == 1 || question() != first); }));
            if (state == 1) {
                EXPECT_EQ(question(), first);
                EXPECT_EQ(ccst(), (U32)STATE_UPDATING_CODE);
            } else {
                second = question();
            }
            pressKey(c.keys[i]);
            // Waits until the answer has taken effect; otherwise the next round could look at the
            // old question.
            ASSERT_TRUE(eventually([&] { return T_MMC_u32ReflashState() != state; }));
        }
        task.Join();
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(T_MMC_bUpdateQueried() != FALSE, !c.keys.empty());
        // However the questions ended, the state shown as STATE_UPDATING_CODE meanwhile is back.
        // No case answers No to the second question, so there is no hand-over file either.
        EXPECT_EQ(ccst(), (U32)STATE_NORMAL_RUN);
        EXPECT_FALSE(defaultsRestored());
        EXPECT_FALSE(std::filesystem::exists(root.file("tmp/up_fname.txt")));
        // Read after Join, when the task can send nothing more; it also empties the mailbox for
        // the next case.
        const std::vector<std::string> shown = notes();
        if (c.note.empty()) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], c.note);
        }
    }
}

TEST_F(UpdateTest, SecondFileAskedAfterTheFirstIsRefused) {
    make(card(1, "A.BIN"), {"--model", "all", "--version", "2400"});
    // The mixed case of the ending is meant: .Bin is accepted like .BIN, while .TXT is not an
    // update file.
    make(card(1, "B.Bin"), {"--model", "all", "--version", "2500"});
    make(card(1, "C.TXT"), {"--model", "all", "--version", "2600"});
    TaskRunner task(kTestTasks[0], [] { T_MMC_vUpdateFlash(1); });
    std::vector<std::string> asked;
    for (int i = 0; i < 2; i++) {
        ASSERT_TRUE(eventually([&] {
            // The state is 1 for both files, so only a changed text shows that the second question
            // is up.
            return T_MMC_u32ReflashState() == 1 && (asked.empty() || question() != asked.back());
        }));
        asked.push_back(question());
        pressKey(NO);
    }
    task.Join();
    // The order in which a folder lists its files is not fixed.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{firstQuestion(2400), firstQuestion(2500)}));
}

TEST_F(UpdateTest, FilesThatAreNotAsked) {
    make(root.file("real.BIN"), {"--model", "all", "--version", "2400"});
    struct Case {
        const char* what;
        void (*place)(const std::string& real, const std::string& at);
    } cases[] = {
        {"a link to an update file", [](const std::string& real, const std::string& at) { symlink(real.c_str(), at.c_str()); }},
        {"a folder", [](const std::string&, const std::string& at) { mkdir(at.c_str(), 0755); }},
        {"shorter than the tail",
         [](const std::string& real, const std::string& at) {
             std::vector<U8> b = readBytes(real);
             // The last 639 bytes still hold a whole trailer and signature but are one byte short
             // of the tail; a file of exactly 640 is asked about in the Questions test.
             writeBytes(at, std::vector<U8>(b.end() - 639, b.end()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(root.file("mnt/mmc0"));
        std::filesystem::create_directories(root.file("mnt/mmc0"));
        c.place(root.file("real.BIN"), card(0, "UP.BIN"));
        vRunAsTask(kTestTasks[0], [] { T_MMC_vUpdateFlash(0); });
        EXPECT_FALSE(T_MMC_bUpdateQueried());
    }
    // A card just back from a chart-data update: no question, the state as it was.
    std::filesystem::copy_file(root.file("real.BIN"), card(0, "CBMI.BIN"));
    // The file is the valid one from above under another name, so it is this setting that keeps
    // the question away.
    H_DATABASE_bUpdateValueU32(FCC("CBMI"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    vRunAsTask(kTestTasks[0], [] { T_MMC_vUpdateFlash(0); });
    EXPECT_EQ(ccst(), (U32)STATE_NORMAL_RUN);
    EXPECT_FALSE(defaultsRestored());
    // The flag is set here although nobody was asked, so it does not prove that a question was
    // shown.
    EXPECT_TRUE(T_MMC_bUpdateQueried());
}

// Yes, then No to the question whether to abort: the hand-over file names the unit's own copy of
// the update, made before the questions, and the program ends with 20 + the source. A card whose
// file changes while the questions are up hands over the bytes that were verified.
TEST_F(UpdateTest, HandOver) {
#if defined(__SANITIZE_THREAD__)
    // The forked child starts the task's threads, which ThreadSanitizer does not allow; the
    // AddressSanitizer run covers the hand-over.
    GTEST_SKIP() << "threads in a forked child";
#endif
    struct Case {
        // The expected status is 20 plus this number, so the download folder counts as 10.
        int source;
        std::string file;
        int status;
    } cases[] = {
        {0, "mnt/mmc0/UPDATE.BIN", 20},
        {1, "mnt/mmc1/UPDATE.BIN", 21},
        {UPDATE_SOURCE_DOWNLOAD, "usr/tessix/download/UPDATE.BIN", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The forked child shares the files but not the memory, so the results are read from
        // files; a hand-over file left by the previous case would hide a failure.
        std::filesystem::remove(root.file("tmp/up_fname.txt"));
        make(root.file(c.file), {"--model", "all", "--version", "2400"});
        // Has to be read before the child starts, since the child overwrites this file.
        const std::vector<U8> verified = readBytes(root.file(c.file));
        make(root.file("other.BIN"), {"--model", "all", "--version", "2500", "--unsigned"});
        const std::vector<U8> other = readBytes(root.file("other.BIN"));
        const std::string file = root.file(c.file);
        const int source = c.source;
        EXPECT_EXIT(
            {
                TestClock clock;
                TaskRunner task(kTestTasks[0], [source] { T_MMC_vUpdateFlash(source); });
                eventually([] { return T_MMC_u32ReflashState() == 1; });
                // The card's file is another one by the time the user says yes.
                writeBytes(file, other);
                pressKey(YES);
                eventually([] { return T_MMC_u32ReflashState() == 2; });
                pressKey(NO);
                task.Join();
            },
            ::testing::ExitedWithCode(c.status), "");
        EXPECT_EQ(readFile(root.file("tmp/up_fname.txt")), root.file("tmp/tessix/update.bin"));
        EXPECT_EQ(readBytes(root.file("tmp/tessix/update.bin")), verified);
    }
}

// The copy is checked like the card's file: one that cannot be made whole, or a card file that is
// no regular file of the card, is never asked about; an aborted update leaves no copy behind.
TEST_F(UpdateTest, UpdateCopiedBeforeTheQuestions) {
    make(card(0, "UPDATE.BIN"), {"--model", "all", "--version", "2400"});
    // No room for the copy: a folder where it belongs.
    std::filesystem::create_directories(root.file("tmp/tessix/update.bin"));
    // The card's file is valid, as the next run shows by asking about it, so only the failed copy
    // stops this one.
    vRunAsTask(kTestTasks[0], [] { T_MMC_vUpdateFlash(0); });
    EXPECT_FALSE(T_MMC_bUpdateQueried());
    std::filesystem::remove_all(root.file("tmp/tessix/update.bin"));
    TaskRunner task(kTestTasks[0], [] { T_MMC_vUpdateFlash(0); });
    ASSERT_TRUE(eventually([] { return T_MMC_u32ReflashState() == 1; }));
    EXPECT_EQ(readBytes(root.file("tmp/tessix/update.bin")), readBytes(card(0, "UPDATE.BIN")));
    pressKey(EXIT);
    task.Join();
    EXPECT_FALSE(std::filesystem::exists(root.file("tmp/tessix/update.bin")));
    // An update file that is a FIFO or a sparse file far beyond a card's files: refused, named.
    std::filesystem::remove(card(0, "UPDATE.BIN"));
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here; the
    // type has to be noticed without waiting.
    ASSERT_EQ(mkfifo(card(0, "FIFO.BIN").c_str(), 0644), 0);
    {
        const int fd = open(card(0, "HUGE.BIN").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // 8 << 30 is 8589934592, the size expected in the log. The file is sparse and takes up
        // hardly any room on the disk.
        ASSERT_EQ(ftruncate(fd, 8ll << 30), 0);
        close(fd);
    }
    // The run ended with EXIT above has set the flag.
    T_MMC_vSetUpdateQueried(FALSE);
    ::testing::internal::CaptureStdout();
    vRunAsTask(kTestTasks[0], [] { T_MMC_vUpdateFlash(0); });
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(T_MMC_bUpdateQueried());
    EXPECT_NE(log.find("FIFO.BIN refused: a FIFO"), std::string::npos) << log;
    EXPECT_NE(log.find("HUGE.BIN refused: of 8589934592 bytes"), std::string::npos) << log;
}

TEST_F(UpdateTest, FailedHandOverChangesNothing) {
    make(card(0, "UPDATE.BIN"), {"--model", "all", "--version", "2400"});
    // The hand-over file cannot be written: a folder where it belongs.
    std::filesystem::create_directories(root.file("tmp/up_fname.txt"));
    TaskRunner task(kTestTasks[0], [] { T_MMC_vUpdateFlash(0); });
    ASSERT_TRUE(eventually([] { return T_MMC_u32ReflashState() == 1; }));
    pressKey(YES);
    ASSERT_TRUE(eventually([] { return T_MMC_u32ReflashState() == 2; }));
    pressKey(NO);
    // After a successful hand-over the program ends, so this test relies on the failure to get the
    // task back; it runs in the test process itself, not in a forked child.
    task.Join();
    EXPECT_EQ(T_MMC_u32ReflashState(), 4u);
    EXPECT_FALSE(defaultsRestored());
    EXPECT_EQ(ccst(), (U32)STATE_NORMAL_RUN);
}

}  // namespace

// The PC link: requests and their exact reply bytes, the mode's entry and exit by the task, and
// the software download by XMODEM (image check, pad trimming, refusals).

#include "storage/t_pcc.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <string.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/h_database.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_mail.h"
#include "storage/t_mmc.h"
#include "storage/u_ccittcrc.h"

using namespace tessix_test;

TESSIX_LEND_UNIT_TASK(PCCTASK);

namespace {

// Everything queued for the line so far.
std::string drain() {
    std::string out;
    U8 b;
    while (L_QUEUE_Get(Q_TRANSMIT_UART2, &b) == 0) out += (char)b;
    return out;
}

class PcLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        vInitRuntime();
        H_DATABASE_vInit();
        T_PCC_vResetForTest();
        L_QUEUE_Purge(Q_TRANSMIT_UART2);
        L_QUEUE_Purge(Q_RECEIVE_UART2);
    }
    void TearDown() override { T_PCC_vResetForTest(); }
    // The characters through the request state machine on a task; the reply bytes, and the
    // continue flag after the last character.
    std::string request(const std::string& in, BOOLEAN* pbContinue = nullptr) {
        BOOLEAN cont = TRUE;
        std::string out;
        TaskRunner task(kTestTasks[0], [&] {
            for (char c : in) cont = T_PCC_bHandleRX((U8)c);
        });
        while (!task.WaitFor(1)) out += drain();
        out += drain();
        if (pbContinue) *pbContinue = cont;
        return out;
    }
    static void set(const char* key, U32 v) {
        H_DATABASE_bUpdateValueU32(FCC(*reinterpret_cast<const char(*)[5]>(key)), v, P_NORMAL);
    }
    static bool get(const char* key, U32* v) {
        return H_DATABASE_bFetchU32(MAKE_FOURCHARID(key[0], key[1], key[2], key[3]), v);
    }
};

TEST_F(PcLinkTest, FixedReplies) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"#T\r", "#1234567890\r\n"},
        {"#T\n", "#1234567890\r\n"},
        {"#C\r", "#2\r\n"},
        {"#c\n", "#3,3,3\r\n"},
        {"noise#T\r\n", "#1234567890\r\n"},
        // Unknown letter: refused at once, the rest of the line dropped.
        {"#x", "#NAK\n\r"},
        {"#xT\r#T\r", "#NAK\n\r#1234567890\r\n"},
        // A command without payload followed by anything but a line end is dropped; the
        // character that dropped it is consumed even when it is "#".
        {"#T#T\r", ""},
        {"#T##T\r", "#1234567890\r\n"},
        // "M", "A", "S" and "R" without their keys; "P" without the settings task.
        {"#M\r", "#NAK\n\r"},
        {"#A\r", "#NAK\n\r"},
        {"#S\r", "##NAK\n\r"},
        {"#R\r", "#NAK\n\r"},
        {"#RSLNG\r", "#NAK\n\r"},
        {"#P\r", "#NAK\n\r"},
        {"#Phello\r", "#NAK\n\r"},
        // Without the serial task the rate is not changed, the acknowledgement still sent.
        {"#b\r", "#ACK\n\r"},
        // "W" with anything but the three words: nothing.
        {"#Wxyz\r", ""},
        {"#WALLX\r", ""},
        {"#Wnav\r", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(request(c.in), c.out) << c.in;
}

TEST_F(PcLinkTest, SettingsItems) {
    set("SLNG", 1);
    set("SMDL", MODEL_DOMESTIC);
    set("SEDU", 0x12AB);
    H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID('C', 'X', 'Y', 'Z'), 7, P_NORMAL);
    H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID('X', 'X', '0', '3'), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID('X', 'X', '1', '2'), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID('X', 'Y', '0', '1'), 1, P_NORMAL);
    EXPECT_EQ(request("#RSLNG\r"), "#SLNG0x00000001\r\n");
    EXPECT_EQ(request("#RCXYZ\n"), "#CXYZ0x00000007\r\n");  // any key by name
    EXPECT_EQ(request("#sSLNG\r"), "#SLNG0x00000001\r\n");  // four characters read like "R"
    EXPECT_EQ(request("#M\r"), "#00000253\r\n");
    EXPECT_EQ(request("#S\r"), "#SEDU0x000012AB,SMDL0x00000253\r\n");
    EXPECT_EQ(request("#A\r"), "#03,12\r\n");
    // Every "S" key, in the store's order.
    const std::string all = request("#R\r");
    EXPECT_EQ(all.substr(0, 1), "#");
    EXPECT_EQ(all.substr(all.size() - 2), "\r\n");
    for (const char* item : {"SLNG0x00000001", "SMDL0x00000253", "SEDU0x000012AB"})
        EXPECT_NE(all.find(item), std::string::npos) << item;
    EXPECT_EQ(all.size(), 1 + 3 * 14 + 2 + 2);
}

TEST_F(PcLinkTest, WriteSettings) {
    U32 v = 0;
    EXPECT_EQ(request("#sSLNG0x0000000ASBAKxx00000007\r"), "#ACK\n\r#ACK\n\r");
    EXPECT_TRUE(get("SLNG", &v));
    EXPECT_EQ(v, 10u);
    EXPECT_TRUE(get("SBAK", &v));
    EXPECT_EQ(v, 7u);
    EXPECT_EQ(request("#sSLNG0x00abcdef,SBAK0x12345678\n"), "#ACK\n\r#ACK\n\r");
    EXPECT_TRUE(get("SLNG", &v));
    EXPECT_EQ(v, 0x00ABCDEFu);
    EXPECT_TRUE(get("SBAK", &v));
    EXPECT_EQ(v, 0x12345678u);
    // A cut or non-hex item is refused with the rest of the line; items before it are written.
    EXPECT_EQ(request("#sSNEW0x00000001,SCUT0x000\r"), "#ACK\n\r#NAK\n\r");
    EXPECT_TRUE(get("SNEW", &v));
    EXPECT_FALSE(get("SCUT", &v));
    EXPECT_EQ(request("#sSBAD0x0000000G,SLNG0x00000002\r"), "#NAK\n\r");
    EXPECT_FALSE(get("SBAD", &v));
    EXPECT_TRUE(get("SLNG", &v));
    EXPECT_EQ(v, 0x00ABCDEFu);
}

// The PC writes settings of its own. The serial number, the system state (burn-in would open the
// factory port and its shell), super-user mode (no update signature check), the tasks' mailboxes
// and keys that are not persisted settings are refused item by item, and the rest is written.
TEST_F(PcLinkTest, WriteSettingsRefusesWhatIsNotThePcs) {
    set("SENU", 12345);
    set("CCST", STATE_NORMAL_RUN);
    set("SMSU", 0);
    set("TMMC", M_MMC);
    for (const char* item : {"SENU0xFFFFFFFF", "SEDU0x00000000", "SMDL0x00000001", "CCST0x00000002",
                             "SMSU0x00000001", "TMMC0x00000001", "CXYZ0x00000001", "Sa#z0x00000001"}) {
        EXPECT_EQ(request(std::string("#s") + item + ",SLNG0x00000004\r"), "#NAK\n\r#ACK\n\r") << item;
    }
    U32 v = 0;
    EXPECT_TRUE(get("SENU", &v));
    EXPECT_EQ(v, 12345u);
    EXPECT_TRUE(get("CCST", &v));
    EXPECT_EQ(v, (U32)STATE_NORMAL_RUN);
    EXPECT_TRUE(get("SMSU", &v));
    EXPECT_EQ(v, 0u);
    EXPECT_TRUE(get("TMMC", &v));
    EXPECT_EQ(v, (U32)M_MMC);
    EXPECT_FALSE(get("CXYZ", &v));
    EXPECT_FALSE(get("SEDU", &v));
    EXPECT_TRUE(get("SLNG", &v));
    EXPECT_EQ(v, 4u);
}

// The record's wide texts go out as plain text.
TEST_F(PcLinkTest, VersionLine) {
    char version[16];
    snprintf(version, sizeof version, "%d.%03d", (int)VERSION_NUMBER / 1000, (int)VERSION_NUMBER % 1000);
    set("CREV", 7);
    const std::string line = request("#V\r");
    std::smatch m;
    ASSERT_TRUE(
        std::regex_match(line, m, std::regex("#Ver\\.([0-9.]+);Dat\\.([ -~]+);Rev\\.7;Spd\\.[0-9]+Mhz\r\n")))
        << line;
    EXPECT_EQ(m[1].str(), version);
}

TEST_F(PcLinkTest, LongPayloadRunsAtItsLimit) {
    // 600 characters after "#R": the handler runs with the first 511 ("AAAA" is no key); the
    // rest waits for a "#".
    EXPECT_EQ(request("#R" + std::string(600, 'A') + "\r"), "#NAK\n\r");
    EXPECT_EQ(request("#T\r"), "#1234567890\r\n");
}

TEST_F(PcLinkTest, QuitAndContinueFlag) {
    BOOLEAN cont = TRUE;
    EXPECT_EQ(request("#Q\r", &cont), "#ACK\n\r");
    EXPECT_FALSE(cont);
    EXPECT_EQ(request("#Q\r#T\r", &cont), "#ACK\n\r#1234567890\r\n");
    EXPECT_TRUE(cont);
    // A payload character after Quit counts as going on too.
    EXPECT_EQ(request("#Q\r#Rx", &cont), "#ACK\n\r");
    EXPECT_TRUE(cont);
}

TEST_F(PcLinkTest, UploadRefusedWithoutGroups) {
    BOOLEAN cont = TRUE;
    EXPECT_EQ(request("#G\r", &cont), "#NAK\n\r");
    EXPECT_FALSE(cont);
    EXPECT_TRUE(T_PCC_bWarningShown());
    set("CGRP", 0);
    T_PCC_vResetForTest();
    EXPECT_EQ(request("#G\r", &cont), "#NAK\n\r");
    EXPECT_FALSE(cont);
}

// The owner text through the settings-NVRAM task: the record is the payload's first 252 bytes, what
// follows a shorter text zero (not the bytes of an earlier, longer one); reading sends it up to its
// first zero byte, at most 252 bytes.
TEST_F(PcLinkTest, PersonalTextThroughTheSettingsTask) {
    TempDir cwd, root;
    setenv("TESSIX_CWD", cwd.path().c_str(), 1);
    setenv("TESSIX_ROOT", root.path().c_str(), 1);
    L_MBOX_DefineSema(M_NVRAM, SEMA_MBOX_NVRAM);
    ASSERT_EQ(L_TASK_Start(NVRTASK), lsSUCCESS);
    ASSERT_TRUE(eventually([] { return U_MAIL_mbxTaskMailbox(FCC("TNVR")) != 0; }));
    const struct {
        std::string text;
        std::string record;  // the stored 252 bytes
        std::string readBack;
    } cases[] = {
        {std::string(300, 'L'), std::string(252, 'L'), std::string(252, 'L')},
        {"Bob's boat, 555-0100", "Bob's boat, 555-0100" + std::string(232, '\0'), "Bob's boat, 555-0100"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(request("#P" + c.text + "\r"), "#ACK\n\r");
        const std::vector<U8> record = readBytes(cwd.file("personal.dat"));
        EXPECT_EQ(std::string(record.begin(), record.end()), c.record);
        EXPECT_EQ(request("#P\n"), "#" + c.readBack + "\r\n");
    }
    unsetenv("TESSIX_CWD");
    unsetenv("TESSIX_ROOT");
}

TEST_F(PcLinkTest, ReflashMessage) {
    T_PCC_vSetUpdateState(PCC_UPDATE_REFLASH, 2320);
    EXPECT_STREQ(T_PCC_pcComposeReflashMessage(),
                 "Updating software to version 2.320. Do not interrupt this operation!");
    T_PCC_vSetUpdateState(PCC_UPDATE_REFLASH, 12345);
    EXPECT_STREQ(T_PCC_pcComposeReflashMessage(),
                 "Updating software to version 12.345 Do not interrupt this operation!");
}

// The task: entry by the serial task's signal or at run in PC connect state, exit by Quit.
class PcLinkTaskTest : public PcLinkTest {
protected:
    void SetUp() override {
        PcLinkTest::SetUp();
        L_QUEUE_DefineSema(Q_RECEIVE_UART2, SEMA_QUEUE_RX2, QNE);
        L_MBOX_DefineSema(M_PCCOM, SEMA_MBOX_PCC);
    }
    // The task, which never returns, ends before its state is reset under it.
    void TearDown() override {
        L_TASK_Terminate(PCCTASK);
        EXPECT_TRUE(eventually([] { return L_TASK_u32Threads() == 0; }));
        PcLinkTest::TearDown();
    }
    // One burst, put under one lock as the serial task queues a read, so the task drains it whole.
    void send(const std::string& s) {
        std::vector<U16> burst(s.begin(), s.end());
        for (U16& e : burst) e &= 0xFF;
        ASSERT_EQ(L_QUEUE_PutMultiple(Q_RECEIVE_UART2, burst.data(), (U32)burst.size()), (S32)burst.size());
    }
    std::string waitReply(size_t n) {
        std::string out;
        eventually([&] {
            out += drain();
            return out.size() >= n;
        });
        return out;
    }
    static U32 value(const char* key) {
        U32 v = 0xFFFFFFFF;
        get(key, &v);
        return v;
    }
};

TEST_F(PcLinkTaskTest, EntersOnHashAndLeavesOnQuit) {
    set("CCST", STATE_NORMAL_RUN);
    TaskRunner task(PCCTASK, T_PCC_vMain);
    ASSERT_TRUE(eventually([] {
        U32 v;
        return H_DATABASE_bFetchU32(FCC("TPCC"), &v) && v == M_PCCOM;
    }));
    send("#");
    L_SEMA_Signal(SEMA_PC_CONNECT);
    ASSERT_TRUE(eventually([] { return value("CCST") == STATE_PC_CONNECT; }));
    // The task sets the state first, then the view's switch, view and groups.
    EXPECT_TRUE(eventually([] { return value("SVPC") == 1u; }));
    EXPECT_TRUE(eventually([] { return value("CGRP") == 0u; }));
    EXPECT_TRUE(eventually([] { return value("CVEW") == (U32)PC_CONNECT_VIEW; }));
    send("T\r");
    EXPECT_EQ(waitReply(13), "#1234567890\r\n");
    // Quit with another command in the same burst stays.
    send("#Q\r#T\r");
    EXPECT_EQ(waitReply(19), "#ACK\n\r#1234567890\r\n");
    EXPECT_EQ(value("CCST"), (U32)STATE_PC_CONNECT);
    send("#Q\r");
    EXPECT_EQ(waitReply(6), "#ACK\n\r");
    EXPECT_TRUE(eventually([] { return value("CCST") == STATE_NORMAL_RUN; }));
    EXPECT_TRUE(eventually([] { return value("SVPC") == 0u; }));
    // Characters now are not the task's: nothing answers.
    send("#T\r");
    sleepMs(50);
    EXPECT_EQ(drain(), "");
    L_QUEUE_Purge(Q_RECEIVE_UART2);
    task.Abandon();
}

TEST_F(PcLinkTaskTest, StartedInPcConnectStaysAfterQuit) {
    set("CCST", STATE_PC_CONNECT);
    set("CGRP", 3);
    TaskRunner task(PCCTASK, T_PCC_vMain);
    ASSERT_TRUE(eventually([] { return U_MAIL_mbxTaskMailbox(FCC("TPCC")) == M_PCCOM; }));
    U_MAIL_bPost(M_PCCOM, U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_RUN_SYSTEM), 3);
    ASSERT_TRUE(eventually([] { return value("SVPC") == 1; }));
    EXPECT_EQ(value("CGRP"), 3u);
    send("#Q\r");
    EXPECT_EQ(waitReply(6), "#ACK\n\r");
    send("#T\r");
    EXPECT_EQ(waitReply(13), "#1234567890\r\n");
    EXPECT_EQ(value("CCST"), (U32)STATE_PC_CONNECT);
    EXPECT_EQ(value("SVPC"), 1u);
    task.Abandon();
}

// A store download whose last acknowledgement the unit never gets (rx flushes its terminal as it
// exits, which on a pseudo-terminal can lose it): the PC's next request is the end of the transfer
// and is answered, not swallowed by the wait for that acknowledgement.
TEST_F(PcLinkTaskTest, RequestAfterADownloadWhoseEndWasNotAcknowledged) {
    set("CCST", STATE_NORMAL_RUN);
    TaskRunner task(PCCTASK, T_PCC_vMain);
    ASSERT_TRUE(eventually([] { return U_MAIL_mbxTaskMailbox(FCC("TPCC")) == M_PCCOM; }));
    send("#");
    L_SEMA_Signal(SEMA_PC_CONNECT);
    ASSERT_TRUE(eventually([] { return value("SVPC") == 1u; }));
    send("e\r");
    EXPECT_EQ(waitReply(6), "#ACK\n\r");
    auto take = [] {
        U8 b = 0;
        return L_QUEUE_GetWaitTicks(Q_TRANSMIT_UART2, &b, 20000) == 0 ? (int)b : -1;
    };
    send("C");
    // The store's blocks, each acknowledged, up to the end, which is not.
    for (int start = take(); start != 0x04; start = take()) {
        ASSERT_EQ(start, 0x02);
        for (int i = 0; i < 1028; i++) ASSERT_NE(take(), -1);
        send("\x06");
    }
    send("\r#T\r");
    EXPECT_EQ(waitReply(13), "#1234567890\r\n");
    send("#Q\r");
    EXPECT_EQ(waitReply(6), "#ACK\n\r");
    EXPECT_TRUE(eventually([] { return value("SVPC") == 0u; }));
    task.Abandon();
}

// The software download: an image sent by a peer as sx sends it (1024-byte blocks, the last
// padded with 0x1A), its check, trimming and hand-over.
class DownloadTest : public PcLinkTest {
protected:
    void SetUp() override {
        PcLinkTest::SetUp();
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        for (const char* d : {"usr/tessix/sbin", "tmp"}) std::filesystem::create_directories(root.file(d));
        set("SMDL", MODEL_DOMESTIC);
    }
    void TearDown() override {
        unsetenv("TESSIX_ROOT");
        PcLinkTest::TearDown();
    }
    std::vector<U8> make(const std::vector<std::string>& options) {
        const std::string path = keys.file("image.bin");
        std::vector<std::string> argv = {"/usr/bin/python3",
                                         std::string(TESSIX_SOURCE_DIR) + "/tools/make_update_file.py",
                                         path,
                                         "--key",
                                         keys.file("test.pem"),
                                         "--public",
                                         root.file("usr/tessix/sbin/PublicKey.key"),
                                         "--model",
                                         "all"};
        argv.insert(argv.end(), options.begin(), options.end());
        std::string out;
        EXPECT_EQ(runProgram(argv, "", &out), 0);
        return readBytes(path);
    }
    // Signs the image again with its first bytes changed until its signature ends in 0x1A, the
    // pad byte.
    void padLikeEnd(std::vector<U8>* image) {
        FILE* f = fopen(keys.file("test.pem").c_str(), "r");
        ASSERT_NE(f, nullptr);
        EVP_PKEY* key = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
        fclose(f);
        ASSERT_NE(key, nullptr);
        std::vector<U8>& b = *image;
        const size_t n = b.size() - UPDATE_SIGNATURE_BYTES;
        for (U32 nonce = 1;; nonce++) {
            memcpy(b.data(), &nonce, sizeof nonce);
            EVP_MD_CTX* ctx = EVP_MD_CTX_new();
            size_t len = UPDATE_SIGNATURE_BYTES;
            ASSERT_EQ(EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, key), 1);
            ASSERT_EQ(EVP_DigestSign(ctx, b.data() + n, &len, b.data(), n), 1);
            EVP_MD_CTX_free(ctx);
            if (b.back() == 0x1A) break;
        }
        EVP_PKEY_free(key);
    }
    // The peer's side: the reply to the command, then the image by XMODEM once "C" comes.
    static void sendImage(const std::vector<U8>& image, std::string* pReply, bool end = true) {
        auto take = [] {
            U8 b = 0;
            return L_QUEUE_GetWaitTicks(Q_TRANSMIT_UART2, &b, 200000) == 0 ? (int)b : -1;
        };
        auto put = [](U8 b) {
            const U16 e = b;
            L_QUEUE_PutWait(Q_RECEIVE_UART2, &e);
        };
        // "#ACK\n\r" (whose "C" is not XMODEM's yet), then "C".
        for (int i = 0; i < 6; i++) *pReply += (char)take();
        if (take() != 'C') return;
        U8 number = 1;
        for (size_t at = 0; at < image.size(); at += 1024, number++) {
            std::vector<U8> data(1024, 0x1A);
            std::copy(image.begin() + at, image.begin() + std::min(image.size(), at + 1024), data.begin());
            const U16 crc = ccittcrc_Update(data.data(), 1024, 0);
            put(0x02);
            put(number);
            put((U8)(255 - number));
            for (U8 b : data) put(b);
            put((U8)(crc >> 8));
            put((U8)crc);
            if (take() != 0x06) return;
        }
        if (!end) return;
        put(0x04);
        if (take() != 0x15) return;
        put(0x04);
        take();
    }
    std::string updateFile() const { return root.file("tmp/tessix_update.bin"); }
    TempDir root, keys;
};

TEST_F(DownloadTest, AcceptedImageIsHandedOver) {
#if defined(__SANITIZE_THREAD__)
    // The forked child starts tasks, which ThreadSanitizer does not allow; the AddressSanitizer run
    // covers the hand-over.
    GTEST_SKIP() << "threads in a forked child";
#endif
    struct Case {
        const char* what;
        size_t size;
        bool padLike;
    } cases[] = {{"padded last block", 5000, false},
                 {"image ending in the pad byte", 5000, true},
                 {"whole blocks", 4096, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<U8> image = make({"--version", "2400", "--size", std::to_string(c.size)});
        if (c.padLike) padLikeEnd(&image);
        std::filesystem::remove(root.file("tmp/up_fname.txt"));
        EXPECT_EXIT(
            {
                TestClock clock;
                std::string reply;
                TaskRunner peer(kTestTasks[1], [&] { sendImage(image, &reply); });
                TaskRunner task(kTestTasks[0], [] { T_PCC_bStartReFlash(nullptr); });
                task.Join();
            },
            ::testing::ExitedWithCode(PCC_UPDATE_EXIT_STATUS), "");
        EXPECT_EQ(readFile(root.file("tmp/up_fname.txt")), updateFile());
        EXPECT_EQ(readBytes(updateFile()), image);
    }
}

TEST_F(DownloadTest, RefusedImagesStayUninstalled) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        bool trimmed;  // the image was recognised, so the pad is gone
    } cases[] = {
        {"unsigned", {"--version", "2400", "--size", "3000", "--unsigned"}, false},
        {"running version", {"--version", std::to_string(VERSION_NUMBER), "--size", "3000"}, true},
        {"no version", {"--size", "3000"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<U8> image = make(c.options);
        TestClock clock;
        std::string reply;
        set("SSRD", 0);
        {
            TaskRunner peer(kTestTasks[1], [&] { sendImage(image, &reply); });
            TaskRunner task(kTestTasks[0], [] { EXPECT_TRUE(T_PCC_bStartReFlash(nullptr)); });
            task.Join();
            peer.Join();
        }
        EXPECT_EQ(reply, "#ACK\n\r");
        std::vector<U8> got = readBytes(updateFile());
        if (c.trimmed) {
            EXPECT_EQ(got, image);
        } else {
            ASSERT_EQ(got.size(), 3072u);
            EXPECT_TRUE(std::equal(image.begin(), image.end(), got.begin()));
        }
        EXPECT_FALSE(std::filesystem::exists(root.file("tmp/up_fname.txt")));
        U32 ssrd = 0;
        get("SSRD", &ssrd);
        EXPECT_EQ(ssrd, 0u) << "defaults restored for an image not installed";
        EXPECT_EQ(T_PCC_eUpdateState(), PCC_UPDATE_DOWNLOAD);
    }
}

TEST_F(DownloadTest, FailedHandOverWriteInstallsNothing) {
    const std::vector<U8> image = make({"--version", "2400", "--size", "3000"});
    // The name file's place is taken by a folder: it cannot be written.
    std::filesystem::create_directories(root.file("tmp/up_fname.txt"));
    TestClock clock;
    std::string reply;
    set("SSRD", 0);
    {
        TaskRunner peer(kTestTasks[1], [&] { sendImage(image, &reply); });
        TaskRunner task(kTestTasks[0], [] { T_PCC_bStartReFlash(nullptr); });
        task.Join();
        peer.Join();
    }
    U32 ssrd = 0;
    get("SSRD", &ssrd);
    EXPECT_EQ(ssrd, 0u);
    EXPECT_EQ(readBytes(updateFile()), image);
}

// A line cut in the middle of the image: the unit asks for the next block ten times, cancels, and
// leaves no part of the image in the update file's place.
TEST_F(DownloadTest, CutLineLeavesNoPartialFile) {
    const std::vector<U8> image = make({"--version", "2400", "--size", "5000"});
    TestClock clock;
    std::string reply;
    std::vector<U8> after;
    {
        TaskRunner peer(kTestTasks[1], [&] {
            sendImage(std::vector<U8>(image.begin(), image.begin() + 2048), &reply, false);
            U8 b = 0;
            while (L_QUEUE_GetWaitTicks(Q_TRANSMIT_UART2, &b, 30000) == 0) after.push_back(b);
        });
        TaskRunner task(kTestTasks[0], [] { EXPECT_TRUE(T_PCC_bStartReFlash(nullptr)); });
        task.Join();
        peer.Join();
    }
    EXPECT_EQ(reply, "#ACK\n\r");
    std::vector<U8> want(10, 0x15);
    want.insert(want.end(), 8, 0x18);
    EXPECT_EQ(after, want) << "ten NAKs, then CAN";
    EXPECT_FALSE(std::filesystem::exists(updateFile()));
    EXPECT_FALSE(std::filesystem::exists(root.file("tmp/up_fname.txt")));
}

TEST_F(DownloadTest, NoUpdateFileNoReply) {
    std::filesystem::remove_all(root.file("tmp"));
    EXPECT_EQ(request("#B\r"), "");
}

}  // namespace

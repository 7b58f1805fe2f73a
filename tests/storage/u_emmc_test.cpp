// The internal storage's state and the card instruction file's operations, with internal storage a
// file and a folder under a test root.

#include "storage/u_emmc.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/h_memory.h"

using namespace tessix_test;

namespace {

std::vector<U8> image(size_t n, U8 seed) {
    std::vector<U8> v(n);
    for (size_t i = 0; i < n; i++) v[i] = (U8)(i * 13 + seed + i / 4096);
    return v;
}

class EmmcTest : public ::testing::Test {
protected:
    void SetUp() override {
        vInitRuntime();
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        std::filesystem::create_directories(root.file("dev"));
        U_EMMC_vForgetState();
    }
    void TearDown() override {
        U_EMMC_vForgetState();
        unsetenv("TESSIX_ROOT");
        unsetenv("TESSIX_CWD");
    }
    std::string storage() const { return root.file("dev/mmcblk3"); }
    // Internal storage of 2 MiB + 64 KiB holding the ZVBMAP signature block at 1 MiB + 32 KiB, and
    // the signature file that says so.
    std::vector<U8> signedStorage(U8 seed) {
        std::vector<U8> raw = image((2u << 20) + (64u << 10), seed);
        memcpy(&raw[(1u << 20) + (32u << 10)], kZvbmap, sizeof kZvbmap - 1);
        writeBytes(storage(), raw);
        writeFile(data.file("emmc.sig"), kZvbmap);
        return raw;
    }
    static constexpr char kZvbmap[] = "EMMC_SIGNATURE_ZVBMAP";
    TempDir root, data, card;
};

TEST_F(EmmcTest, ParseInstructionFile) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        EMMC_METHOD method;
        const char* file;
    } cases[] = {
        {"CR LF", "FILE = charts\r\nMETHOD = Compare\r\nSIGNATURE = S\r\n", true, EMMC_METHOD_COMPARE, "charts"},
        {"LF only", "FILE=img.bin\nMETHOD=copy\nSIGNATURE=S\n", true, EMMC_METHOD_COPY, "img.bin"},
        {"first line wins", "FILE=a\nFILE=b\n\n\nMETHOD=IMAGE\nSIGNATURE=S", true, EMMC_METHOD_IMAGE, "a"},
        {"key in lower case", "FILE=a\nmethod=COPY\nSIGNATURE=S\n", false, EMMC_METHOD_UNDEFINED, nullptr},
        {"unknown method", "FILE=a\nMETHOD=MOVE\nSIGNATURE=S\n", false, EMMC_METHOD_UNDEFINED, nullptr},
        {"signature after ten lines", "FILE=a\nMETHOD=COPY\nx\nx\nx\nx\nx\nx\nx\nx\nSIGNATURE=S\n", false,
         EMMC_METHOD_UNDEFINED, nullptr},
        {"empty value", "FILE=\nMETHOD=COPY\nSIGNATURE=S\n", false, EMMC_METHOD_UNDEFINED, nullptr},
        {"absolute FILE", "FILE=/etc/passwd\nMETHOD=IMAGE\nSIGNATURE=S\n", false, EMMC_METHOD_UNDEFINED, nullptr},
        {"FILE climbing out", "FILE=x/../../y\nMETHOD=IMAGE\nSIGNATURE=S\n", false, EMMC_METHOD_UNDEFINED, nullptr},
        {"empty file", "", false, EMMC_METHOD_UNDEFINED, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(card.file("emmc.inf"), c.text);
        EMMC_INF_DATA d = {};
        ASSERT_EQ((bool)U_EMMC_bParseEmmcInf(card.file("emmc.inf").c_str(), &d), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(d.eMethod, c.method);
        EXPECT_STREQ(d.pFileName, c.file);
        EXPECT_STREQ(d.pSignature, "S");
        H_MEMORY_vFree(d.pFileName);
        H_MEMORY_vFree(d.pSignature);
    }
    EMMC_INF_DATA d = {};
    EXPECT_FALSE(U_EMMC_bParseEmmcInf(card.file("none").c_str(), &d));
}

const std::string kLongSignature = "EMMC_SIGNATURE_LVXMAP" + std::string(600, 'x');

TEST_F(EmmcTest, StateFromSignatureFile) {
    struct Case {
        const char* sig;  // none: no file
        EMMC_STATE state;
        const char* text;
    } cases[] = {
        {nullptr, EMMC_STATE_BLANK, "eMMC Blank"},
        {"EMMC_SIGNATURE_ZVBMAP\n", EMMC_STATE_ZEZ, "ZEZ Complete"},
        {"EMMC_SIGNATURE_ARDENTIS", EMMC_STATE_ARDENTIS, "Ardentis Complete"},
        {"EMMC_SIGNATURE_LVXMAP", EMMC_STATE_LINEVEX, "Linevex Complete"},
        {"something", EMMC_STATE_INCOMPLETE, "eMMC Incomplete"},
        // 512 bytes and more: its first block, without a terminator, starts with the signature.
        {kLongSignature.c_str(), EMMC_STATE_LINEVEX, "Linevex Complete"},
    };
    for (const Case& c : cases) {
        U_EMMC_vForgetState();
        std::filesystem::remove(data.file("emmc.sig"));
        if (c.sig) writeFile(data.file("emmc.sig"), c.sig);
        EXPECT_EQ(U_EMMC_eGetEmmcState(0), c.state);
        EXPECT_STREQ(U_EMMC_pcGetEmmcStateText(c.state), c.text);
        std::filesystem::remove(data.file("emmc.sig"));
        EXPECT_EQ(U_EMMC_eGetEmmcState(1), c.state) << "read once";
    }
    EXPECT_STREQ(U_EMMC_pcGetEmmcStateText((EMMC_STATE)0), "eMMC Blank");
    EXPECT_STREQ(U_EMMC_pcGetEmmcStateText((EMMC_STATE)6), "eMMC Blank");
}

TEST_F(EmmcTest, ApplyAndRun) {
    const std::vector<U8> img = image((3u << 20) + 1000, 1);
    writeBytes(card.file("img.bin"), img);
    std::filesystem::create_directories(card.file("charts/sub"));
    writeFile(card.file("charts/a.txt"), "chart a");
    writeFile(card.file("charts/sub/b.txt"), "chart b");
    struct Case {
        const char* what;
        const char* sig;  // emmc.sig before, none for no file
        EMMC_METHOD method;
        const char* file;
        const char* signature;
        bool applies, ok;
        const char* message;  // start of the final message
    } cases[] = {
        {"copy with signature present", "S1", EMMC_METHOD_COPY, "img.bin", "S1", false, false, ""},
        {"compare without signature", nullptr, EMMC_METHOD_COMPARE, "img.bin", "S1", false, false, ""},
        {"compare ZVBMAP with a line end", "EMMC_SIGNATURE_ZVBMAP\n", EMMC_METHOD_COMPARE, "img.bin",
         "EMMC_SIGNATURE_ZVBMAP", false, false, ""},
        {"copy image", nullptr, EMMC_METHOD_COPY, "img.bin", "S1", true, true, "DONE: Image "},
        {"compare image", "S1", EMMC_METHOD_COMPARE, "img.bin", "S1", true, true, "DONE: Image "},
        {"copy missing", nullptr, EMMC_METHOD_COPY, "none.bin", "S1", true, false, "ERROR: Couldn't find image"},
        {"copy folder", nullptr, EMMC_METHOD_COPY, "charts", "S2", true, true, "DONE: Directory "},
        {"image while LVXMAP", "EMMC_SIGNATURE_LVXMAP", EMMC_METHOD_IMAGE, "out.bin", "EMMC_SIGNATURE_LVXMAP", true,
         false, "ERROR: Nothing to image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        U_EMMC_vForgetState();
        std::filesystem::remove(data.file("emmc.sig"));
        if (c.sig) writeFile(data.file("emmc.sig"), c.sig);
        char file[32], signature[32];
        snprintf(file, sizeof file, "%s", c.file);
        snprintf(signature, sizeof signature, "%s", c.signature);
        EMMC_INF_DATA d = {file, signature, c.method};
        EXPECT_EQ((bool)U_EMMC_bApplies(&d), c.applies);
        if (!c.applies) continue;
        EXPECT_EQ((bool)U_EMMC_bRunMethod(&d, card.file(c.file).c_str()), c.ok);
        char message[100];
        U_EMMC_vMessages(message, nullptr);
        EXPECT_EQ(std::string(message).rfind(c.message, 0), 0u) << message;
    }
    // The copied image is in internal storage, a whole sector at its end.
    std::vector<U8> stored = readBytes(storage());
    ASSERT_GE(stored.size(), img.size());
    EXPECT_TRUE(std::equal(img.begin(), img.end(), stored.begin()));
    EXPECT_EQ(readFile(data.file("sub/b.txt")), "chart b") << "a folder copy copies the tree";
    // The folder compares equal once the signature is there too.
    writeFile(data.file("emmc.sig"), "S2");
    char file[] = "charts", sig[] = "S2";
    EMMC_INF_DATA d = {file, sig, EMMC_METHOD_COMPARE};
    std::filesystem::remove(data.file("emmc.sig"));
    writeFile(card.file("charts/emmc.sig"), "S2");
    writeFile(data.file("emmc.sig"), "S2");
    writeFile(data.file("a.txt"), "chart a");
    EXPECT_FALSE(U_EMMC_bCompareDirectory(card.file("charts").c_str(), root.file("nowhere").c_str()));
    char detail[100];
    U_EMMC_vMessages(nullptr, detail);
    EXPECT_EQ(std::string(detail).rfind("Couldn't find directories ", 0), 0u);
    writeFile(data.file("sub/b.txt"), "chart B");
    EXPECT_FALSE(U_EMMC_bRunMethod(&d, card.file("charts").c_str()));
    U_EMMC_vMessages(nullptr, detail);
    EXPECT_EQ(std::string(detail).rfind("File data mismatch on compare ", 0), 0u) << detail;
}

TEST_F(EmmcTest, ImageStopsAtSignatureBlock) {
    std::vector<U8> raw = signedStorage(3);
    char file[] = "out.bin", signature[] = "EMMC_SIGNATURE_ZVBMAP";
    EMMC_INF_DATA d = {file, signature, EMMC_METHOD_IMAGE};
    ASSERT_TRUE(U_EMMC_bApplies(&d));
    EXPECT_TRUE(U_EMMC_bRunMethod(&d, card.file("out.bin").c_str()));
    const std::vector<U8> out = readBytes(card.file("out.bin"));
    ASSERT_EQ(out.size(), (1u << 20) + (48u << 10));
    EXPECT_TRUE(std::equal(out.begin(), out.end(), raw.begin()));
    // Without the block the image ends with internal storage: no image.
    raw.assign(raw.size(), 0);
    writeBytes(storage(), raw);
    EXPECT_FALSE(U_EMMC_bRunMethod(&d, card.file("out.bin").c_str()));
}

// A card that takes only part of the image fails the operation: no "DONE" over a cut image. The
// card is full here through the process's file size limit.
TEST_F(EmmcTest, ImagingOntoAFullCardFails) {
    signedStorage(5);
    char file[] = "out.bin", signature[] = "EMMC_SIGNATURE_ZVBMAP";
    EMMC_INF_DATA d = {file, signature, EMMC_METHOD_IMAGE};
    ASSERT_TRUE(U_EMMC_bApplies(&d));
    struct rlimit was;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    struct rlimit full = was;
    full.rlim_cur = 512u << 10;
    void (*before)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    const bool ok = U_EMMC_bRunMethod(&d, card.file("out.bin").c_str());
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, before);
    EXPECT_FALSE(ok);
    char message[100];
    U_EMMC_vMessages(message, nullptr);
    EXPECT_EQ(std::string(message).rfind("ERROR: Write failed on imaging to ", 0), 0u) << message;
}

// Names of any length end their messages at the drawn text's 99 characters.
TEST_F(EmmcTest, LongNamesAreCutInTheMessages) {
    const std::string name(200, 'n');
    std::filesystem::create_directories(card.file(name));
    writeFile(card.file(name + "/" + name), "chart");
    std::vector<char> file(name.begin(), name.end());
    file.push_back(0);
    char signature[] = "S3";
    EMMC_INF_DATA d = {file.data(), signature, EMMC_METHOD_COPY};
    ASSERT_TRUE(U_EMMC_bApplies(&d));
    ASSERT_TRUE(U_EMMC_bRunMethod(&d, card.file(name).c_str()));
    char message[100];
    U_EMMC_vMessages(message, nullptr);
    EXPECT_EQ(std::string(message).rfind("DONE: Directory ", 0), 0u) << message;
    EXPECT_EQ(strnlen(message, sizeof message), 99u);
    writeFile(data.file("emmc.sig"), "S3");
    writeFile(card.file(name + "/emmc.sig"), "S3");
    d.eMethod = EMMC_METHOD_COMPARE;
    U_EMMC_vForgetState();
    ASSERT_TRUE(U_EMMC_bApplies(&d));
    EXPECT_TRUE(U_EMMC_bRunMethod(&d, card.file(name).c_str()));
    U_EMMC_vMessages(message, nullptr);
    EXPECT_EQ(strnlen(message, sizeof message), 99u) << message;
}

}  // namespace

/*
 * Checks how file and device names are built, tested and cut apart. The device folders depend on
 * two environment variables, which the fixture clears before each test so that one test's settings
 * cannot reach the next. Names returned in memory blocks belong to the caller and are freed
 * through a helper, while other functions work in a buffer the caller supplies. Several cases sit
 * exactly at a buffer's size, counting the closing zero.
 */
#include "base/u_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "fixtures/test_runtime.h"
#include "runtime/h_memory.h"

namespace {

// Takes over the block: the text is copied before the block is freed, so the result outlives it. A
// null block reads as "(none)", which turns an unexpected refusal into a failed comparison instead
// of a crash.
std::string sTake(char* block) {
    std::string s = block ? block : "(none)";
    H_MEMORY_vFree(block);
    return s;
}

class FileNames : public ::testing::Test {
protected:
    // The runtime is started before a test asks for memory blocks. Clearing the variables also
    // guards against values set in the shell that runs the tests.
    void SetUp() override {
        tessix_test::vInitRuntime();
        unsetenv("TESSIX_ROOT");
        unsetenv("TESSIX_CWD");
    }
};

TEST_F(FileNames, DeviceFoldersOnTheUnit) {
    EXPECT_EQ(sTake(U_FILE_psCreateDeviceName("mmc", 0)), "/mnt/mmc0/");
    EXPECT_EQ(sTake(U_FILE_psCreateDeviceName("mmc", 1)), "/mnt/mmc1/");
    // mvn is a special case: unit 0 is the program folder itself and higher units are dataN below
    // it. mmc goes under /mnt, and usb becomes a numbered folder beside the data.
    EXPECT_EQ(sTake(U_FILE_psCreateDeviceName("mvn", 0)), "/usr/tessix/");
    EXPECT_EQ(sTake(U_FILE_psCreateDeviceName("mvn", 2)), "/usr/tessix/data2/");
    EXPECT_EQ(sTake(U_FILE_psCreateDeviceName("usb", 3)), "/usr/tessix/usb3/");
}

TEST_F(FileNames, DeviceFoldersFollowTheEnvironmentOnAPc) {
    // TESSIX_ROOT is put in front of the /mnt path, while TESSIX_CWD replaces /usr/tessix
    // altogether.
    setenv("TESSIX_ROOT", "/tmp/unit", 1);
    setenv("TESSIX_CWD", "/tmp/data", 1);
    EXPECT_EQ(sTake(U_FILE_psCreateDeviceName("mmc", 1)), "/tmp/unit/mnt/mmc1/");
    EXPECT_EQ(sTake(U_FILE_psCreateDeviceName("mvn", 0)), "/tmp/data/");
    EXPECT_EQ(sTake(U_FILE_psCreateDeviceName("mvn", 1)), "/tmp/data/data1/");
}

TEST_F(FileNames, NamesThatDoNotFitTheBlockAreRefused) {
    std::string longDevice(120, 'd');
    EXPECT_EQ(U_FILE_psCreateDeviceName(longDevice.c_str(), 0), nullptr);

    EXPECT_EQ(sTake(U_FILE_psComposeFileName("/mnt/mmc0/", "RECORD/R1.SON")), "/mnt/mmc0/RECORD/R1.SON");
    // The folder has 10 characters, so the text fills U_FILE_NAME_BLOCK and leaves no room for the
    // zero. With one character less it fits exactly. A name that is too long gives null and is not
    // cut short, as a shortened name could point to another file.
    std::string name(U_FILE_NAME_BLOCK - 10, 'n');  // one byte too many with the zero
    EXPECT_EQ(U_FILE_psComposeFileName("/mnt/mmc0/", name.c_str()), nullptr);
    name.pop_back();
    EXPECT_EQ(sTake(U_FILE_psComposeFileName("/mnt/mmc0/", name.c_str())).size(), U_FILE_NAME_BLOCK - 1);
}

TEST_F(FileNames, CheckExtension) {
    // Case does not matter, but the dot does: SON and R0001SON are refused, while .SON with
    // nothing before the dot passes. An empty extension does not match.
    const struct {
        const char *name, *ext;
        BOOLEAN match;
    } kCases[] = {
        {"R0001.SON", "SON", TRUE}, {"r0001.son", "SON", TRUE},   {"R0001.SoN", "son", TRUE},
        {"SON", "SON", FALSE},      {".SON", "SON", TRUE},        {"R0001SON", "SON", FALSE},
        {"R0001.SON", "", FALSE},   {"R0001.SONX", "SON", FALSE}, {"A.BIN", "BIN", TRUE},
    };
    for (const auto& c : kCases) EXPECT_EQ(U_FILE_bCheckExtension(c.name, c.ext), c.match) << c.name;
}

TEST_F(FileNames, AddExtensionStaysInItsBuffer) {
    // The function adds the dot itself. SNAP01.PNG takes 11 bytes with its zero; .X would make 13,
    // so the buffer of 12 stays unchanged, while the one of 13 is filled to the last byte.
    char buffer[12] = "SNAP01";
    U_FILE_vAddExtension(buffer, "PNG", sizeof buffer);
    EXPECT_STREQ(buffer, "SNAP01.PNG");
    U_FILE_vAddExtension(buffer, "X", sizeof buffer);  // needs 13 bytes
    EXPECT_STREQ(buffer, "SNAP01.PNG");
    char exact[13] = "SNAP01.PNG";
    U_FILE_vAddExtension(exact, "X", sizeof exact);
    EXPECT_STREQ(exact, "SNAP01.PNG.X");
}

TEST_F(FileNames, IsolateFileName) {
    // No size is passed on, so the buffer must be large enough for the longest name.
    char out[64];
    U_FILE_vIsolateFileName("/mnt/mmc0/RECORD/R1.SON", out);
    EXPECT_STREQ(out, "R1.SON");
    U_FILE_vIsolateFileName("R1.SON", out);
    EXPECT_STREQ(out, "R1.SON");
    // A path ending in a slash has no file part and gives an empty string.
    U_FILE_vIsolateFileName("/mnt/mmc0/", out);
    EXPECT_STREQ(out, "");
}

TEST_F(FileNames, MarkDeviceName) {
    // The path is cut right after the mmc number, without the slash. Other paths under /usr shrink
    // to the root, while a relative path or an unknown folder under /mnt stays as it is.
    const struct {
        const char *in, *out;
    } kCases[] = {
        {"/mnt/mmc1/RECORD/R0001/B1.SON", "/mnt/mmc1"},
        {"/mnt/mmc0/", "/mnt/mmc0"},
        {"/usr/tessix/nvr_entries.dat", "/"},
        {"relative/mmc1/x", "relative/mmc1/x"},
        {"/mnt/nothing", "/mnt/nothing"},
        {"/", "/"},
    };
    for (const auto& c : kCases) {
        char buffer[64];
        // The name is shortened in place, so the constant is copied into a writable buffer first.
        strcpy(buffer, c.in);
        U_FILE_vMarkDeviceName(buffer);
        EXPECT_STREQ(buffer, c.out) << c.in;
    }

    setenv("TESSIX_ROOT", "/tmp/unit", 1);
    char buffer[64] = "/tmp/unit/mnt/mmc1/SNAPSHOT/S1.DAT";
    U_FILE_vMarkDeviceName(buffer);
    EXPECT_STREQ(buffer, "/tmp/unit/mnt/mmc1");
    // With a root set, paths outside the cards shrink to that root, and the closing slash is kept.
    strcpy(buffer, "/tmp/unit/usr/x");
    U_FILE_vMarkDeviceName(buffer);
    EXPECT_STREQ(buffer, "/tmp/unit/");
}

}  // namespace

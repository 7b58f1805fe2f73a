// Readings of stand-in device files: binary words and lines of decimal text.

#include "platform/dd_devfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

namespace {

TEST(DevFile, ParsesTextLinesAndBinaryWords) {
    // A line of digits with its newline reads as decimal, blanks around it allowed. Other content
    // reads as a little-endian word: "12" without a newline is bytes 0x31 0x32, so 0x3231. A
    // decimal line too big for the width fails and does not fall back to binary.
    const struct {
        std::string content;
        U32 bytes;
        bool ok;
        U32 value;
    } cases[] = {
        {"2130\n", 2, true, 2130},
        {" 17 \r\n", 2, true, 17},
        {"65535\n", 2, true, 65535},
        {"65536\n", 2, false, 0},  // a line too big for the word
        {std::string("\x52\x08", 2), 2, true, 2130},
        {std::string("\x52\x08\x01", 3), 2, true, 2130},  // the first word of a longer file
        {"12", 2, true, 0x3231},                          // no newline: binary
        {"1", 2, false, 0},
        {"", 2, false, 0},
        {"4294967295\n", 4, true, 0xFFFFFFFF},
        {"4294967296\n", 4, false, 0},
        {"12a\n", 2, true, 0x3231},  // not a line of digits: binary
        {"\n", 4, false, 0},
        {std::string("\x01\x02\x03\x04", 4), 4, true, 0x04030201},
        {"7\n", 0, false, 0},
        {"7\n", 5, false, 0},
    };
    for (const auto& c : cases) {
        U32 value = 0;
        const bool ok = DD_DEVFILE_bParseReading(reinterpret_cast<const U8*>(c.content.data()),
                                                 c.content.size(), c.bytes, &value);
        EXPECT_EQ(ok, c.ok) << '"' << c.content << '"';
        // The value is compared only after success, so the 0 in failing rows is a filler and does
        // not check what a failed parse leaves behind.
        if (ok) {
            EXPECT_EQ(value, c.value) << '"' << c.content << '"';
        }
    }
}

TEST(DevFile, ReadsAFileFromItsStartEachTime) {
    tessix_test::TempDir dir;
    const std::string path = dir.file("ainput0");
    tessix_test::writeFile(path, "100\n");
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    U32 value = 0;
    EXPECT_TRUE(DD_DEVFILE_bRead(fd, 2, &value));
    EXPECT_EQ(value, 100u);
    // The same descriptor is read again after the rewrite. A reader carrying on from offset 4, the
    // end of "100\n", would find nothing in the two new bytes; from the start they give 0x2710,
    // which is 10000.
    tessix_test::writeFile(path, std::string("\x10\x27", 2));
    EXPECT_TRUE(DD_DEVFILE_bRead(fd, 2, &value));
    EXPECT_EQ(value, 10000u);
    close(fd);
    // A descriptor of -1, as a failed open returns, must give false.
    EXPECT_FALSE(DD_DEVFILE_bRead(-1, 2, &value));
}

}  // namespace

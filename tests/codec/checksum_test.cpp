// The CRC families and the hex conversion: check values, random buffers against python3-crcmod.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/u_crc16.h"
#include "fixtures/run_program.h"
#include "storage/u_ccittcrc.h"
#include "storage/u_crcst.h"
#include "storage/u_hex.h"

using namespace tessix_test;

namespace {

// Holds the four checksum routines to fixed check values and to crcmod, and turns bytes into hex
// text and back. U_CRC16_vCrc16 works on a register passed by pointer: TRUE clears it first, FALSE
// carries on from its contents. Its result can be compared with the other CRC-16 routines only
// after the flush in xmodemCrc. The random test sends all buffers to one Python run as hex lines
// and reads the results back in the same order.
const U8 kCheck[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};

U16 xmodemCrc(const std::vector<U8>& data) {
    U16 crc = 0;
    U_CRC16_vCrc16(&crc, data.data(), (U16)data.size(), TRUE);
    // Two zero bytes push the last two data bytes through the register, turning 0xBEEF into 0x31C3
    // for the check string. This call needs FALSE: TRUE would throw away the CRC of the data.
    const U8 zeros[2] = {0, 0};
    U_CRC16_vCrc16(&crc, zeros, 2, FALSE);
    return crc;
}

TEST(Crc16, CheckValues) {
    // A start value other than 0 shows that TRUE really discards the old register.
    U16 crc = 0x5555;
    U_CRC16_vCrc16(&crc, kCheck, 9, TRUE);
    EXPECT_EQ(crc, 0xBEEF);  // the register lags the data by two bytes
    EXPECT_EQ(xmodemCrc(std::vector<U8>(kCheck, kCheck + 9)), 0x31C3);
    EXPECT_EQ(ccittcrc_Calculate(kCheck, 9), 0x29B1);
    EXPECT_EQ(ccittcrc_Update(kCheck, 9, 0), 0x31C3);
    // The characters '1' to '8', the first in the top byte; the ninth is left out because this CRC
    // takes whole words.
    const U32 words[2] = {0x31323334, 0x35363738};
    EXPECT_EQ(U_CRCST_u32Calc(0xFFFFFFFF, words, 2), 0x49E3C2FBu);
}

TEST(Crc16, EmptyInputs) {
    U16 crc = 0x1234;
    U_CRC16_vCrc16(&crc, nullptr, 0, TRUE);
    EXPECT_EQ(crc, 0);
    crc = 0x1234;
    U_CRC16_vCrc16(&crc, nullptr, 0, FALSE);
    EXPECT_EQ(crc, 0x1234);
    EXPECT_EQ(ccittcrc_Calculate(nullptr, 0), 0xFFFF);
    EXPECT_EQ(ccittcrc_Update(nullptr, 0, 0xABCD), 0xABCD);
    EXPECT_EQ(U_CRCST_u32Calc(0xCAFEF00D, nullptr, 0), 0xCAFEF00Du);
}

TEST(Crc16, HighLowValue) {
    const U16 value = 0x1234;
    // With a cleared register the two bytes are only shifted in, so the value itself comes out and
    // 0xFFFF leaves no trace.
    U16 crc = 0xFFFF;
    U_CRC16_vCrcU16HighLow(&crc, &value, TRUE);
    EXPECT_EQ(crc, 0x1234);
    // Going on from a register must equal feeding the high byte 0x12 and then the low byte 0x34;
    // the inner call runs first.
    for (U16 start : {0x0000, 0x8001, 0xBEEF}) {
        crc = start;
        U_CRC16_vCrcU16HighLow(&crc, &value, FALSE);
        EXPECT_EQ(crc, U_CRC16_u16CrcByte(0x34, U_CRC16_u16CrcByte(0x12, start))) << start;
    }
}

// Random buffers: CRC-16/XMODEM (table and table-free), CRC-16/CCITT-FALSE and CRC-32/MPEG-2 of
// ours against crcmod's.
TEST(Crc16, RandomBuffersAgainstCrcmod) {
    if (!haveProgram("/usr/bin/python3")) GTEST_SKIP() << "python3 missing";
    // The fixed seed gives the same buffers on each run, so a failure can be repeated.
    std::mt19937 rng(125);
    std::vector<std::vector<U8>> buffers;
    // Lengths 1 to 3 hold no whole word, so the CRC-32 must return its start value; 7 gives one
    // word and leaves three bytes out.
    for (size_t len : {1u, 2u, 3u, 4u, 7u, 8u, 64u, 255u, 256u, 1024u, 4000u}) {
        std::vector<U8> b(len);
        for (U8& v : b) v = (U8)rng();
        buffers.push_back(b);
    }
    std::ostringstream in;
    for (const auto& b : buffers) {
        // Written digit by digit to keep leading zeros: 0x0A becomes "0a", which bytes.fromhex
        // needs.
        for (U8 v : b) in << std::hex << (v >> 4) << (v & 15);
        in << "\n";
    }
    const char* script =
        "import sys, crcmod.predefined as p\n"
        "x = p.mkCrcFun('xmodem'); f = p.mkCrcFun('crc-ccitt-false'); m = p.mkCrcFun('crc-32-mpeg')\n"
        "for line in sys.stdin:\n"
        "    b = bytes.fromhex(line.strip())\n"
        "    w = b[:len(b) // 4 * 4]\n"
        "    print('%04X %04X %08X' % (x(b), f(b), m(w)))\n";
    std::string out;
    // The script imports crcmod first, so without the module it exits with an error and the test
    // is skipped.
    if (runProgram({"/usr/bin/python3", "-c", script}, in.str(), &out) != 0) GTEST_SKIP() << "python3-crcmod missing";
    std::istringstream lines(out);
    for (const auto& b : buffers) {
        unsigned xm = 0, ff = 0, mp = 0;
        lines >> std::hex >> xm >> ff >> mp;
        ASSERT_TRUE(lines) << "short output: " << out;
        EXPECT_EQ(xmodemCrc(b), xm) << b.size();
        EXPECT_EQ(ccittcrc_Update(b.data(), (U16)b.size(), 0), xm) << b.size();
        EXPECT_EQ(ccittcrc_Calculate(b.data(), (U16)b.size()), ff) << b.size();
        // The words as values, most significant byte first.
        std::vector<U32> words(b.size() / 4);
        // The casts come before the shifts because a byte of 0x80 or more, promoted to int, would
        // not fit after a shift by 24.
        for (size_t i = 0; i < words.size(); i++)
            words[i] = ((U32)b[4 * i] << 24) | ((U32)b[4 * i + 1] << 16) | ((U32)b[4 * i + 2] << 8) | b[4 * i + 3];
        EXPECT_EQ(U_CRCST_u32Calc(0xFFFFFFFF, words.data(), (int)words.size()), mp) << b.size();
    }
}

TEST(Hex, ToText) {
    const U8 bytes[] = {0x0A, 0xFF, 0x00, 0x9C};
    // Eight digits and the zero that EXPECT_STREQ needs, which the initialiser provides.
    U8 text[9] = {};
    U_HEX_v2ASCII(bytes, text, 4);
    EXPECT_STREQ(reinterpret_cast<char*>(text), "0AFF009C");
    text[0] = '#';
    U_HEX_v2ASCII(bytes, text, 0);  // nothing written, no terminator
    EXPECT_EQ(text[0], '#');
}

TEST(Hex, FromText) {
    struct Case {
        const char* text;
        U8 value;
    } cases[] = {
        {"1f", 0x1F}, {"1F", 0x1F}, {"00", 0x00}, {"Ff", 0xFF}, {"a0", 0xA0}, {"99", 0x99},
        // Not validated: "G" gives 16, so "1G" is 16 + 16; ":" (above "9") gives 58 - 55.
        {"1G", 0x20}, {"0:", 0x03},
    };
    for (const Case& c : cases) {
        // No case expects 0x55, so a call that writes nothing fails. The count of 1 means one
        // output byte, read from two characters.
        U8 v = 0x55;
        U_HEX_v2Hex(reinterpret_cast<const U8*>(c.text), &v, 1);
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(Hex, RoundTrip) {
    std::vector<U8> bytes(256);
    for (int i = 0; i < 256; i++) bytes[i] = (U8)i;
    // Exactly two characters per byte, with no room for a terminator.
    std::vector<U8> text(512), back(256);
    U_HEX_v2ASCII(bytes.data(), text.data(), 256);
    for (U8 c : text) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
    U_HEX_v2Hex(text.data(), back.data(), 256);
    EXPECT_EQ(back, bytes);
}

}  // namespace

/*
 * Runs the sonar chain from pings to a finished PNG and checks both the result record and the
 * picture itself. Each test fills an options record with a ping count, a beam and either a
 * recording folder or null for the built-in scenario, then runs the chain into the fixture's
 * temporary directory. The PNG is decoded here by a small strict reader, so the pixel checks rest
 * on the bytes in the file. The result's sample range and newest bottom row link the two: they
 * convert depths or sample numbers into picture rows.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/h_database.h"
#include "sonar/s_grayscale.h"
#include "sonar/s_synthsim.h"
#include "sonar_chain_lib.h"

namespace {

// An 8-bit RGB picture read back from a PNG file, its chunk checksums verified.
struct Picture {
    // Width and height may already be set when decoding fails, so check ok before using them or
    // calling at(), which does no bounds check.
    U32 w = 0, h = 0;
    std::vector<U8> rgb;
    bool ok = false;
    U32 at(U32 x, U32 y) const {
        const U8* p = &rgb[((size_t)y * w + x) * 3];
        return (U32)p[0] << 16 | (U32)p[1] << 8 | p[2];
    }
};

Picture readPng(const std::string& path) {
    Picture pic;
    const std::vector<U8> f = tessix_test::readBytes(path);
    static const U8 kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (f.size() < 8 || memcmp(f.data(), kSignature, 8) != 0) return pic;
    auto be32 = [&](size_t i) {
        return (U32)f[i] << 24 | (U32)f[i + 1] << 16 | (U32)f[i + 2] << 8 | f[i + 3];
    };
    std::vector<U8> idat;
    bool bEnd = false;
    // A chunk takes at least 12 bytes: length, type and checksum, 4 each. Running out of bytes
    // before IEND leaves bEnd false, and the picture is refused.
    for (size_t i = 8; i + 12 <= f.size() && !bEnd;) {
        const U32 n = be32(i);
        // The size test must come first, as it keeps the checksum from reading past the buffer.
        // The checksum covers the type and the data but not the length, hence n + 4 bytes from i +
        // 4.
        if (i + 12 + n > f.size() || crc32(0, &f[i + 4], n + 4) != be32(i + 8 + n)) return pic;
        const std::string type(f.begin() + i + 4, f.begin() + i + 8);
        if (type == "IHDR") {
            pic.w = be32(i + 8), pic.h = be32(i + 12);
            // 8-bit RGB, deflate, no interlace: what the reader below understands.
            if (f[i + 16] != 8 || f[i + 17] != 2 || f[i + 18] != 0 || f[i + 20] != 0) return pic;
        }
        // The image data may be split over several IDAT chunks; only joined in file order do they
        // form one zlib stream.
        if (type == "IDAT") idat.insert(idat.end(), f.begin() + i + 8, f.begin() + i + 8 + n);
        bEnd = type == "IEND";
        i += 12 + n;
    }
    if (!bEnd || pic.w == 0 || pic.h == 0) return pic;
    // Each row is preceded by one filter byte: 800 pixels give 2401 bytes, and 480 rows give
    // 1,152,480.
    const size_t stride = (size_t)pic.w * 3 + 1;
    std::vector<U8> raw(stride * pic.h);
    // Holds the capacity going in and the bytes written coming out, so a stream that is too short
    // is caught as well as one that is too long.
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, idat.data(), idat.size()) != Z_OK || size != raw.size()) return pic;
    for (U32 y = 0; y < pic.h; y++) {
        if (raw[y * stride] != 0) return pic;  // only unfiltered rows are written
        pic.rgb.insert(pic.rgb.end(), raw.begin() + y * stride + 1, raw.begin() + (y + 1) * stride);
    }
    pic.ok = true;
    return pic;
}

constexpr U32 kRed = 0xFF0000;

// A 16-bit colour as the PNG writer widens it.
U32 rgb888(COLOR c) {
    // The top bits are repeated in the low ones so that full scale stays full scale: 0xF800 has r
    // = 31, 248 | 7 = 255, which gives kRed.
    const U32 r = c >> 11, g = (c >> 5) & 63, b = c & 31;
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

class SonarChain : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::make_unique<tessix_test::TempDir>();
        setenv("TESSIX_CWD", m_dir->path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
    }
    std::string out() const { return m_dir->file("chain.png"); }
    std::unique_ptr<tessix_test::TempDir> m_dir;
};

TEST_F(SonarChain, ScenarioPictureShowsTheDetectedBottomWhereTheScenarioPutsIt) {
    const SONAR_CHAIN_OPTIONS o = {820, 1, nullptr};
    SONAR_CHAIN_RESULT r;
    ASSERT_TRUE(SONAR_CHAIN_bRun(&o, out().c_str(), &r));
    EXPECT_EQ(r.u32Pings, 820u);
    EXPECT_LT(r.u32SamplesShown, SYNTHSIM_SAMPLES) << "the range follows the bottom";
    EXPECT_GE(r.u32Bottoms, r.u32Pings * 3 / 4);
    EXPECT_GT(r.u32Fish, 0u);

    const Picture pic = readPng(out());
    ASSERT_TRUE(pic.ok);
    ASSERT_EQ(pic.w, 800u);
    ASSERT_EQ(pic.h, 480u);

    // The newest column sits at the right edge, its line on the scenario's depth.
    const float metres = fGetCurrentDepthAndHardness(1, S_SYNTHSIM_u32GetClock(), nullptr, nullptr);
    // Metres become two-way travel time in microseconds at 1463 m/s, then samples of 26 us, then
    // rows of the 480 that share the shown range.
    const double truthRow = metres * 2.0e6 / 1463 / 26 * 480 / r.u32SamplesShown;
    // Has to stop the test here: a negative row cast to U32 would index far outside the picture.
    ASSERT_GE(r.s32NewestBottomRow, 0);
    EXPECT_NEAR(r.s32NewestBottomRow, truthRow, 3.0);
    EXPECT_EQ(pic.at(799, (U32)r.s32NewestBottomRow), kRed);

    // Most columns carry a line, and the water above it is not all one colour.
    U32 lined = 0;
    for (U32 x = 0; x < pic.w; x++) {
        for (U32 y = 0; y < pic.h; y++)
            if (pic.at(x, y) == kRed) {
                // Counted once per column, however many red pixels it has.
                lined++;
                break;
            }
    }
    EXPECT_GE(lined, 600u);

    // Fish symbols and their depths: pixels in none of the echo colours nor the line's.
    GRAYSCALE_TABLE table = {};
    // The count below means symbols only if this table holds the colours the echoes were drawn
    // with.
    S_GRAYSCALE_vRecalulateGrayScaleTable(&table, 10, 20, 10, POST_PROCESS_NONE, 0, 0);
    std::vector<U32> echo;
    for (COLOR c : table.acColor) echo.push_back(rgb888(c));
    U32 symbols = 0;
    for (U32 y = 0; y < pic.h; y++)
        for (U32 x = 0; x < pic.w; x++)
            if (pic.at(x, y) != kRed && std::find(echo.begin(), echo.end(), pic.at(x, y)) == echo.end())
                symbols++;
    EXPECT_GE(symbols, 100u);
}

TEST_F(SonarChain, FewerPingsThanColumnsFillFromTheRight) {
    const SONAR_CHAIN_OPTIONS o = {50, 1, nullptr};
    SONAR_CHAIN_RESULT r;
    ASSERT_TRUE(SONAR_CHAIN_bRun(&o, out().c_str(), &r));
    const Picture pic = readPng(out());
    ASSERT_TRUE(pic.ok);
    bool bOldEmpty = true, bNewDrawn = false;
    for (U32 y = 0; y < pic.h; y++) {
        // 50 pings at one column each fill 750 to 799, so 749 must be black over its full height,
        // while one lit pixel is enough for 750.
        bOldEmpty = bOldEmpty && pic.at(749, y) == 0;
        bNewDrawn = bNewDrawn || pic.at(750, y) != 0;
    }
    EXPECT_TRUE(bOldEmpty);
    EXPECT_TRUE(bNewDrawn);
}

// ---- Replay of a recording ----

void putBE(std::vector<U8>& out, U32 v) {
    // The shift must be signed, as the loop ends when it reaches -8. 2000 is written as 00 00 07
    // D0.
    for (int s = 24; s >= 0; s -= 8) out.push_back((U8)(v >> s));
}

// Records alternate between the 83 kHz beam (code 0, bottom at sample 300) and the 200 kHz beam
// (code 1, bottom at sample 600), 2000 samples of 26 us each.
void writeRecording(const std::string& folder, U32 records) {
    std::vector<U8> son, idx;
    for (U32 k = 0; k < records; k++) {
        // The offset is taken before the record is appended, so it points at its start. With 23
        // header bytes and 2000 samples the entries run 0, 2023, 4046.
        putBE(idx, (U32)son.size());
        const U8 code = (U8)(k % 2);
        son.push_back(code);
        putBE(son, code ? 200000 : 83000);
        putBE(son, 0);
        putBE(son, 0);
        son.push_back(16);
        son.push_back(9);
        putBE(son, 2000);
        putBE(son, 26);
        const U32 bottom = code ? 600 : 300;
        for (U32 i = 0; i < 2000; i++) {
            U8 v = (U8)((i * 7 + k * 13) % 11);  // low noise
            if (i >= bottom && i < bottom + 60) v = 200;
            son.push_back(v);
        }
    }
    ASSERT_TRUE(tessix_test::writeBytes(folder + "/WKREV2.SON", son));
    ASSERT_TRUE(tessix_test::writeBytes(folder + "/WKREV2.IDX", idx));
}

TEST_F(SonarChain, ReplayDrawsOnlyTheChosenBeamWithItsBottom) {
    // This gives 30 records per beam, yet a run of 40 pings must still report 40.
    writeRecording(m_dir->path(), 60);
    const struct {
        BEAM beam;
        U32 bottomSample;
        // Metres * 2.0e6 / 1463 / 26, cut to whole samples: 8 m gives 420 and 16 m gives 841.
        U32 range;  // samples of the automatic range: 8 m and 16 m
    } cases[] = {{0, 300, 420}, {1, 600, 841}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beam);
        const SONAR_CHAIN_OPTIONS o = {40, c.beam, m_dir->path().c_str()};
        SONAR_CHAIN_RESULT r;
        ASSERT_TRUE(SONAR_CHAIN_bRun(&o, out().c_str(), &r));
        EXPECT_EQ(r.u32Pings, 40u);
        EXPECT_EQ(r.u32SamplesShown, c.range);
        EXPECT_GE(r.u32Bottoms, 30u);
        // Within the echo's first few samples, wherever the tracker settles on it.
        ASSERT_GE(r.s32NewestBottomRow, 0);
        // Turns the row back into a sample; at range 841 one row spans about 1.75 samples.
        EXPECT_NEAR((double)r.s32NewestBottomRow * c.range / 480, c.bottomSample, 8.0);
        const Picture pic = readPng(out());
        ASSERT_TRUE(pic.ok);
        EXPECT_EQ(pic.at(799, (U32)r.s32NewestBottomRow), kRed);
    }
}

TEST_F(SonarChain, RefusesWhatItCannotDraw) {
    // The folder exists but holds no recording, since writeRecording is not called in this test.
    const SONAR_CHAIN_OPTIONS noRecording = {10, 1, m_dir->path().c_str()};
    const SONAR_CHAIN_OPTIONS badBeam = {10, 4, nullptr};
    const SONAR_CHAIN_OPTIONS noPings = {0, 1, nullptr};
    for (const SONAR_CHAIN_OPTIONS* o : {&noRecording, &badBeam, &noPings}) {
        SONAR_CHAIN_RESULT r;
        EXPECT_FALSE(SONAR_CHAIN_bRun(o, out().c_str(), &r));
        EXPECT_TRUE(tessix_test::readBytes(out()).empty()) << "no picture is written";
    }
    // These options are valid, so the refusal comes from the output path, whose directory does not
    // exist. The null result must be tolerated on this failing run too.
    const SONAR_CHAIN_OPTIONS unwritable = {5, 1, nullptr};
    EXPECT_FALSE(SONAR_CHAIN_bRun(&unwritable, m_dir->file("missing/chain.png").c_str(), nullptr));
}

}  // namespace

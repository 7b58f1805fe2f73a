// Tiled image files: what the decoder accepts and refuses at open, region decodes against djpeg on
// the tiles' own streams, tiles without data, and the metadata section's reader and writer.

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/tpg_writer.h"
#include "picture_files.h"
#include "runtime/h_memory.h"
#include "terrain/tpg_decoder.h"
#include "terrain/tpg_metadata.h"

using terrain_test::Pnm;

namespace {

class Tpg : public ::testing::Test {
protected:
    void SetUp() override { tessix_test::vInitRuntime(); }
    // TpgOpen fills the one global decoder state, so it is closed here even when an ASSERT leaves
    // a test early.
    void TearDown() override { TpgClose(); }

    std::string make(const std::string& name, int width, int height, const tpg_fixture::Spec& spec,
                     unsigned seed = 3) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(tpg_fixture::write(path, terrain_test::pattern(width, height, 3, seed), width, height, spec));
        return path;
    }
    // The picture at 1/factor as djpeg -dct fast makes each tile's stream (shared header and
    // data), pasted at the tiles' places and cut to outW x outH.
    std::vector<U8> djpegPasted(const std::string& path, int factor, int outW, int outH) {
        const std::vector<U8> file = tessix_test::readBytes(path);
        std::vector<U8> out((size_t)outW * outH * 3, 0);
        // The decoder's own open supplies the shared header and the tile table; TpgClose below
        // frees the state for the calling test's TpgOpen.
        EXPECT_EQ(TpgOpen(path.c_str()), 1);
        const TpgDecoderState& s = gTpgDecomp;
        for (S32 i = 0; i < s.tilesAcross * s.tilesDown; i++) {
            const TpgTileEntry& e = s.tiles[i];
            if (!e.size) continue;
            std::vector<U8> stream(s.shared, s.shared + s.sharedSize);
            // The shared header followed directly by the tile's bytes forms a complete JPEG stream
            // that djpeg can read.
            stream.insert(stream.end(), file.begin() + e.offset, file.begin() + e.offset + e.size);
            const std::string jpg = dir.file("tile.jpg"), ppm = dir.file("tile.ppm");
            EXPECT_TRUE(tessix_test::writeBytes(jpg, stream));
            EXPECT_TRUE(terrain_test::run({"/usr/bin/djpeg", "-dct", "fast", "-scale", "1/" + std::to_string(factor),
                                           "-pnm", "-outfile", ppm, jpg}));
            Pnm p;
            EXPECT_TRUE(terrain_test::readPnm(ppm, &p));
            for (int y = 0; y < p.height; y++)
                for (int x = 0; x < p.width; x++) {
                    // Tile positions are in full-size pixels. In a picture 300 wide with tiles of
                    // 64, the last tile starts at 256 and is 44 wide; at 1/8 it lands at 32 and
                    // djpeg makes 6 columns of it. The output is 37 wide, so the sixth is dropped
                    // below.
                    const int ox = (int)e.left / factor + x, oy = (int)e.top / factor + y;
                    if (ox < outW && oy < outH)
                        memcpy(&out[((size_t)oy * outW + ox) * 3], &p.pixels[((size_t)y * p.width + x) * 3], 3);
                }
        }
        TpgClose();
        return out;
    }
    // Patches the file's 32-bit number at an offset.
    void patch(const std::string& path, size_t at, U32 value) {
        // Rewrites the whole file. The ASSERT below leaves just this helper, so a test goes on
        // after a failed patch with the failure recorded.
        std::vector<U8> bytes = tessix_test::readBytes(path);
        tpg_fixture::putU32(&bytes, at, value);
        ASSERT_TRUE(tessix_test::writeBytes(path, bytes));
    }
    // Runs the header and table checks on a state of its own to see the exact error code, which
    // TpgOpen reduces to 1 or 0. Tpg_Decompress_End follows a failed start as well, before the
    // file is closed.
    int start(const std::string& path) {
        TpgDecoderState s = {};
        s.file = fopen(path.c_str(), "rb");
        const int result = Tpg_Decompress_Start(&s);
        Tpg_Decompress_End(&s);
        if (s.file) fclose(s.file);
        return result;
    }
    tessix_test::TempDir dir;
};

TEST_F(Tpg, FormatTags) {
    struct Case {
        const char* tag;
        int result;
    } cases[] = {{"TPG100a0", 0}, {"TPG200a0", 0}, {"TPG100b1", 0}, {"TPG100a", -9}, {"TPG099z9", -9},
                 {"TPF100a0", -9}, {"XPG100a0", -9}};
    // The last character counts too: seven characters are too few. Version 099 is refused while
    // 100 and 200 pass, and b1 in place of a0 makes no difference.
    for (const Case& c : cases) {
        tpg_fixture::Spec spec;
        spec.tileSize = 32;
        spec.tag = c.tag;
        const std::string path = make("tag.tpg", 40, 40, spec);
        EXPECT_EQ(start(path), c.result) << c.tag;
        EXPECT_EQ(TpgOpen(path.c_str()), c.result == 0 ? 1 : 0) << c.tag;
        // Closing gives 0 after a refused open too, so a caller need not check first.
        EXPECT_EQ(TpgClose(), 0);
    }
}

// Headers and tables that would divide by zero, index past the table, or ask the pools for more
// than they serve are refused before anything is decoded.
TEST_F(Tpg, InconsistentFilesAreRefusedAtOpen) {
    tpg_fixture::Spec spec;
    spec.tileSize = 32;
    struct Case {
        const char* what;
        size_t at;  // header offset, or 1000 + field of the first entry, 2000 + field of the last
        U32 value;
        int result;
        bool builtIn;
    } cases[] = {
        {"tile size 0", TPG_AT_TILE_SIZE, 0, -9, false},
        {"tile size 600", TPG_AT_TILE_SIZE, 600, -9, false},
        {"too few tiles across", TPG_AT_ACROSS, 2, -9, false},
        {"too many tiles down", TPG_AT_DOWN, 4, -9, false},
        {"width 0", TPG_AT_WIDTH, 0, -9, false},
        {"width beyond the tiles", TPG_AT_WIDTH, 0x7FFFFFFF, -9, false},
        {"entry left of its cell", 1000 + 0, 5, -9, false},
        {"entry wider than its cell", 2000 + 8, 33, -9, false},
        {"built-in header of 7 bytes", TPG_AT_SHARED_SIZE, 7, -9, true},
        {"shared header past the end", TPG_AT_SHARED_OFFSET, 1 << 20, -26, false},
        {"table past the end", TPG_AT_TABLE, 1 << 20, -26, false},
    };
    // In this table -9 stands for values out of range or at odds with each other, and -26 for
    // offsets that lead past the end of the file.
    for (const Case& c : cases) {
        spec.builtInHeader = c.builtIn;
        const std::string path = make("bad.tpg", 70, 80, spec);  // 3 x 3 tiles
        std::vector<U8> bytes = tessix_test::readBytes(path);
        const U32 tableAt = tpg_fixture::readU32(bytes, TPG_AT_TABLE);
        size_t at = c.at;
        // Three by three tiles make entry 8 the last. The value 2008 becomes the table's start
        // plus eight entries plus 8, the last entry's width, and 33 is more than a tile of 32
        // allows.
        if (at >= 2000) at = tableAt + 8 * TPG_ENTRY_SIZE + (at - 2000);
        else if (at >= 1000) at = tableAt + (at - 1000);
        patch(path, at, c.value);
        EXPECT_EQ(start(path), c.result) << c.what;
        EXPECT_EQ(TpgOpen(path.c_str()), 0) << c.what;
        EXPECT_EQ(gTpgDecomp.file, nullptr);
    }
    spec.builtInHeader = false;
    const std::string path = make("short.tpg", 70, 80, spec);
    std::vector<U8> bytes = tessix_test::readBytes(path);
    // The header reaches beyond 40 bytes, as the metadata offset alone lies at 48, so the reading
    // of the header itself comes up short.
    bytes.resize(40);
    ASSERT_TRUE(tessix_test::writeBytes(path, bytes));
    EXPECT_EQ(start(path), -26);
    EXPECT_EQ(TpgOpen(dir.file("missing.tpg").c_str()), 0);
}

// Whole pictures and windows at every factor equal djpeg's decode of the tiles' own streams,
// including edge tiles whose sides are not a multiple of the factor.
TEST_F(Tpg, RegionsEqualDjpegOnTheTiles) {
    for (bool builtIn : {false, true}) {
        tpg_fixture::Spec spec;
        spec.tileSize = 64;
        spec.builtInHeader = builtIn;
        const std::string path = make(builtIn ? "builtin.tpg" : "stored.tpg", 300, 203, spec);
        for (int factor : {1, 2, 4, 8}) {
            // Both round down: at 1/8 the output is 37 x 25, and the rectangle below is 296 x 200,
            // because a region has to be the output size times the factor.
            const int outW = 300 / factor, outH = 203 / factor;
            const std::vector<U8> want = djpegPasted(path, factor, outW, outH);
            ASSERT_EQ(TpgOpen(path.c_str()), 1);
            if (builtIn) {
                // The ten bytes are the start-of-image marker, the APP0 marker, its length 16 and
                // the letters JFIF; a tile's data goes on from there.
                ASSERT_EQ(gTpgDecomp.sharedSize, 10u);
                EXPECT_EQ(memcmp(gTpgDecomp.shared, "\xFF\xD8\xFF\xE0\x00\x10JFIF", 10), 0);
            }
            std::vector<U8> got((size_t)outW * outH * 3, 0);
            ItlImage out = {got.data(), outW, outH, 3, (U32)got.size()};
            ItlRect rect = {0, 0, outW * factor, outH * factor};
            int hasData = -1;
            ASSERT_EQ(TpgDecompress(&out, &rect, factor, &hasData), 1) << factor;
            EXPECT_EQ(hasData, 1);
            EXPECT_EQ(got, want) << (builtIn ? "built-in " : "stored ") << factor;
            // A window across tile edges holds the same pixels as the whole picture there.
            const int wl = 40 / factor, wt = 24 / factor, ww = 128 / factor, wh = 120 / factor;
            // The window's four numbers divide by 8, so each factor shows the same area of the
            // picture, x from 40 to 168 and y from 24 to 144, which crosses the tile edges at 64
            // and 128 both ways.
            std::vector<U8> window((size_t)ww * wh * 3, 0);
            ItlImage wout = {window.data(), ww, wh, 3, (U32)window.size()};
            ItlRect wr = {wl * factor, wt * factor, ww * factor, wh * factor};
            ASSERT_EQ(TpgDecompress(&wout, &wr, factor, &hasData), 1);
            for (int y = 0; y < wh; y++)
                ASSERT_EQ(memcmp(&window[(size_t)y * ww * 3], &want[((size_t)(wt + y) * outW + wl) * 3], (size_t)ww * 3), 0)
                    << "factor " << factor << " row " << y;
            TpgClose();
        }
    }
}

TEST_F(Tpg, TilesWithoutData) {
    tpg_fixture::Spec spec;
    spec.tileSize = 32;
    spec.emptyTiles = {0, 1, 3};  // 3 x 2 tiles: the top row's first two and the bottom row's first
    const std::string path = make("empty.tpg", 96, 64, spec);
    ASSERT_EQ(TpgOpen(path.c_str()), 1);
    EXPECT_EQ(Tpg_TileContainsData(&gTpgDecomp, 0, 0), 0);
    EXPECT_EQ(Tpg_TileContainsData(&gTpgDecomp, 2, 0), 1);
    EXPECT_EQ(Tpg_TileContainsData(&gTpgDecomp, 3, 0), 0);
    struct Case {
        ItlRect rect;
        // 1 as soon as one touched tile has data. The first two rectangles cover tiles 0 and 1,
        // and 0 and 3, all empty; starting at 16 with a width of 64 the rectangle reaches x 80 and
        // so touches tile 2.
        int hasData;
    } cases[] = {{{0, 0, 64, 32}, 0}, {{0, 0, 32, 64}, 0}, {{0, 0, 32, 32}, 0}, {{16, 0, 64, 32}, 1}, {{0, 0, 96, 64}, 1}};
    for (const Case& c : cases) {
        std::vector<U8> pixels((size_t)c.rect.width * c.rect.height * 3, 0xAB);
        ItlImage out = {pixels.data(), c.rect.width, c.rect.height, 3, (U32)pixels.size()};
        ItlRect r = c.rect;
        int hasData = -1;
        // A region without data is no failure: the call gives 1 and reports the lack through
        // hasData.
        ASSERT_EQ(TpgDecompress(&out, &r, 1, &hasData), 1);
        EXPECT_EQ(hasData, c.hasData) << c.rect.left << "," << c.rect.width << "x" << c.rect.height;
        // The part under the first tile keeps what it held.
        if (c.rect.left == 0 && c.rect.top == 0) {
            EXPECT_EQ(pixels[0], 0xAB);
        }
    }
}

TEST_F(Tpg, RegionSizesAndTileRects) {
    tpg_fixture::Spec spec;
    spec.tileSize = 32;
    const std::string path = make("sizes.tpg", 70, 40, spec);
    std::vector<U8> pixels(64 * 64 * 3);
    ItlImage out = {pixels.data(), 16, 16, 3, (U32)pixels.size()};
    ItlRect r = {0, 0, 32, 32};
    int hasData = 0;
    // Has to come before TpgOpen: -6 is the answer while no picture is open.
    EXPECT_EQ(Tpg_DecodeRegion(&gTpgDecomp, &r, &out, 2, &hasData), -6);
    ASSERT_EQ(TpgOpen(path.c_str()), 1);
    // The region must be exactly the output times the factor: 16 x 2 = 32, so a width of 33 or a
    // height of 30 gives -8. It need not start on a tile edge, as 32 x 32 from 8, 8 into 4 x 4 at
    // 1/8 shows.
    struct Case {
        ItlRect rect;
        S32 outW, outH;
        int factor, result;
    } cases[] = {{{0, 0, 32, 32}, 16, 16, 2, 0}, {{0, 0, 33, 32}, 16, 16, 2, -8}, {{0, 0, 32, 30}, 16, 16, 2, -8},
                 {{0, 0, 32, 32}, 32, 32, 2, -8}, {{8, 8, 32, 32}, 4, 4, 8, 0}};
    for (const Case& c : cases) {
        out.width = c.outW;
        out.height = c.outH;
        r = c.rect;
        EXPECT_EQ(Tpg_DecodeRegion(&gTpgDecomp, &r, &out, c.factor, &hasData), c.result)
            << c.rect.width << "x" << c.rect.height << " into " << c.outW << "x" << c.outH;
    }
    ItlRect tile;
    // Edge tiles are cut to the picture: 70 - 64 = 6 wide and 40 - 32 = 8 high.
    EXPECT_EQ(Tpg_GetTileRect(&gTpgDecomp, 2, 1, &tile), 0);
    EXPECT_EQ(tile.left, 64);
    EXPECT_EQ(tile.top, 32);
    EXPECT_EQ(tile.width, 6);
    EXPECT_EQ(tile.height, 8);
    EXPECT_EQ(Tpg_GetTileRect(&gTpgDecomp, 3, 0, &tile), -8);
    EXPECT_EQ(Tpg_GetTileRect(&gTpgDecomp, 0, -1, &tile), -8);
    TpgImageInfo info;
    ASSERT_EQ(TpgGetInfo(&info), 1);
    EXPECT_EQ(info.depth, 3);
    EXPECT_EQ(info.tilesAcross, 3);
    EXPECT_EQ(info.tilesDown, 2);
    TpgClose();
    EXPECT_EQ(TpgGetInfo(&info), 0);
    S32 w, h, t;
    // Works from the path alone, with no picture open, and gives the tile size last.
    EXPECT_EQ(TpgMetadata_GetImageInfo(path.c_str(), &w, &h, &t), 0);
    EXPECT_EQ(w, 70);
    EXPECT_EQ(h, 40);
    EXPECT_EQ(t, 32);
    EXPECT_EQ(TpgMetadata_GetImageInfo(dir.file("none.tpg").c_str(), &w, &h, &t), -2);
}

// The tile buffer holds T x T x 3 bytes: a tile whose shared header and data do not fit is refused
// without being read, and so is data that is not a JPEG stream.
TEST_F(Tpg, TilesThatCannotDecode) {
    tpg_fixture::Spec spec;
    spec.tileSize = 16;
    const std::string path = make("big.tpg", 32, 16, spec);
    std::vector<U8> bytes = tessix_test::readBytes(path);
    const U32 tableAt = tpg_fixture::readU32(bytes, TPG_AT_TABLE);
    // 768 bytes fill the tile buffer by themselves, so together with the shared header they cannot
    // fit.
    patch(path, tableAt + 20, 16 * 16 * 3);  // first tile's data size: header + data too large
    const U32 second = tpg_fixture::readU32(bytes, tableAt + TPG_ENTRY_SIZE + 16);
    // Read again because patch has rewritten the file; writing the earlier copy back would undo
    // the first tile's new size.
    bytes = tessix_test::readBytes(path);
    for (int i = 0; i < 8; i++) bytes[second + i] = 0x00;  // second tile's data garbled
    ASSERT_TRUE(tessix_test::writeBytes(path, bytes));
    ASSERT_EQ(TpgOpen(path.c_str()), 1);
    std::vector<U8> pixels(16 * 16 * 3);
    int hasData = 0;
    // Both causes give -20 here, and TpgDecompress below turns it into 0 for a region on the
    // second tile alone.
    EXPECT_EQ(Tpg_DecodeTile(&gTpgDecomp, 0, 0, pixels.data(), (U32)pixels.size(), 1, &hasData), -20);
    EXPECT_EQ(Tpg_DecodeTile(&gTpgDecomp, 1, 0, pixels.data(), (U32)pixels.size(), 1, &hasData), -20);
    ItlImage out = {pixels.data(), 16, 16, 3, (U32)pixels.size()};
    ItlRect r = {16, 0, 16, 16};
    EXPECT_EQ(TpgDecompress(&out, &r, 1, &hasData), 0);
}

// ---- metadata ----

class TpgMeta : public Tpg {
protected:
    std::string picture() {
        tpg_fixture::Spec spec;
        spec.tileSize = 16;
        return make("meta.tpg", 20, 20, spec);
    }
    int writeKeys(const std::string& path, const std::vector<tpg_fixture::Key>& keys) {
        TpgMetadataSection s;
        TpgMetadata_InitMetadataSection(&s);
        for (const tpg_fixture::Key& k : keys)
            EXPECT_EQ(TpgMetadata_AddValue(&s, k.id, k.elementSize, k.count, k.value.data()), 0);
        // Opened for update, since "wb" would empty the file and lose the picture.
        FILE* f = fopen(path.c_str(), "r+b");
        const int result = TpgMetadata_Write(f, &s);
        fclose(f);
        TpgMetadata_ReleaseMetadataSection(&s);
        return result;
    }
    // Leaves ownership with the caller, who initialises s before and releases it after; one
    // section may be read into more than once.
    int read(const std::string& path, TpgMetadataSection* s) {
        FILE* f = fopen(path.c_str(), "rb");
        const int result = TpgMetadata_Read(f, s);
        fclose(f);
        return result;
    }
};

TEST_F(TpgMeta, AppendedThenRewrittenInPlace) {
    const std::string path = picture();
    const std::vector<U8> before = tessix_test::readBytes(path);
    ASSERT_EQ(writeKeys(path, {{7, 1, 5, {'h', 'e', 'l', 'l', 'o'}}, {9, 2, 2, {1, 2, 3, 4}}}), 0);
    std::vector<U8> after = tessix_test::readBytes(path);
    const U32 at = tpg_fixture::readU32(after, TPG_AT_METADATA);
    // The first section is appended, so its offset equals the old file size.
    EXPECT_EQ(at, before.size());
    // Only offset 48 of the header changed; the picture's bytes are untouched.
    for (size_t i = 0; i < before.size(); i++)
        if (i < TPG_AT_METADATA || i >= TPG_AT_METADATA + 4) {
            ASSERT_EQ(after[i], before[i]) << i;
        }
    EXPECT_EQ(memcmp(&after[at], "0100", 4), 0);
    EXPECT_EQ(tpg_fixture::readU32(after, at + 4), 2u);
    // Directory: id, element size, offset from the section, count; values in order behind it.
    EXPECT_EQ(tpg_fixture::readU32(after, at + 8), 7u);
    // Offsets count from the start of the section: 8 bytes of version and count plus two entries
    // of 16 put the first value at 40. The second follows at 45 with no padding, and the section
    // ends at 49.
    EXPECT_EQ(tpg_fixture::readU32(after, at + 16), 8u + 32u);
    EXPECT_EQ(tpg_fixture::readU32(after, at + 24 + 8), 8u + 32u + 5u);
    EXPECT_EQ(after.size(), before.size() + 8 + 32 + 5 + 4);
    // The same size again: in place, the header as it was.
    ASSERT_EQ(writeKeys(path, {{7, 1, 5, {'w', 'o', 'r', 'l', 'd'}}, {9, 2, 2, {5, 6, 7, 8}}}), 0);
    std::vector<U8> again = tessix_test::readBytes(path);
    // Equal size is enough for the old place to be reused: the values changed, the file did not
    // grow.
    EXPECT_EQ(again.size(), after.size());
    EXPECT_EQ(tpg_fixture::readU32(again, TPG_AT_METADATA), at);
    TpgMetadataSection s;
    TpgMetadata_InitMetadataSection(&s);
    ASSERT_EQ(read(path, &s), 0);
    ASSERT_EQ(TpgMetadata_GetKeyCount(&s), 2u);
    // Values are stored without a terminator; the sixth byte stays 0 and ends the string.
    char text[6] = {};
    ASSERT_EQ(TpgMetadata_GetValue(&s, 7, 0, 5, text), 0);
    EXPECT_STREQ(text, "world");
    // A larger section goes to the end; the old one stays as it was.
    ASSERT_EQ(writeKeys(path, {{7, 1, 5, {'w', 'o', 'r', 'l', 'd'}}, {9, 2, 2, {5, 6, 7, 8}}, {11, 4, 1, {1, 0, 0, 0}}}), 0);
    const std::vector<U8> larger = tessix_test::readBytes(path);
    // A third key adds an entry of 16 bytes and a value of 4, so 69 bytes no longer fit the 49 in
    // place and the header points to the old end of the file.
    EXPECT_EQ(tpg_fixture::readU32(larger, TPG_AT_METADATA), again.size());
    EXPECT_TRUE(std::equal(again.begin() + at, again.end(), larger.begin() + at));
    // s still holds two keys from the read above; the count of 3 shows that a read replaces the
    // contents.
    ASSERT_EQ(read(path, &s), 0);
    EXPECT_EQ(TpgMetadata_GetKeyCount(&s), 3u);
    TpgMetadata_ReleaseMetadataSection(&s);
    // The picture still decodes.
    ASSERT_EQ(TpgOpen(path.c_str()), 1);
}

TEST_F(TpgMeta, KeysInTheSection) {
    TpgMetadataSection s;
    TpgMetadata_InitMetadataSection(&s);
    const U8 two[4] = {0x11, 0x22, 0x33, 0x44};
    ASSERT_EQ(TpgMetadata_AddValue(&s, 1, 2, 2, two), 0);
    EXPECT_EQ(memcmp(s.keys[0]->value.bytes, two, 4), 0);  // kept in the key itself
    const char* long_ = "a longer value";
    ASSERT_EQ(TpgMetadata_AddValue(&s, 2, 1, 14, long_), 0);
    ASSERT_EQ(TpgMetadata_AddValue(&s, 3, 4, 1, "\x01\x00\x00\x00"), 0);
    // Removing the second of three keeps the first and the third, in order.
    ASSERT_EQ(TpgMetadata_RemoveValue(&s, 2), 0);
    ASSERT_EQ(TpgMetadata_GetKeyCount(&s), 2u);
    EXPECT_EQ(s.keys[0]->keyId, 1u);
    EXPECT_EQ(s.keys[1]->keyId, 3u);
    EXPECT_EQ(TpgMetadata_RemoveValue(&s, 2), -14);
    U32 size = 0, count = 0;
    ASSERT_EQ(TpgMetadata_GetKeyInfo(&s, 1, &size, &count), 0);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(TpgMetadata_GetKeyInfo(&s, 5, &size, &count), -14);
    struct Case {
        // First and count are in elements, not bytes: from 1 with count 1 gives the bytes 33 44 of
        // the second pair. From 1 with count 2 would end at element 3 of 2, and from 2 starts
        // behind the last, so both give -14.
        U32 first, count;
        int result;
        U8 want[4];
    } cases[] = {{0, 2, 0, {0x11, 0x22, 0x33, 0x44}}, {1, 1, 0, {0x33, 0x44}}, {1, 2, -14, {}}, {2, 1, -14, {}}};
    for (const Case& c : cases) {
        U8 got[4] = {};
        EXPECT_EQ(TpgMetadata_GetValue(&s, 1, c.first, c.count, got), c.result) << c.first << "+" << c.count;
        if (c.result == 0) {
            EXPECT_EQ(memcmp(got, c.want, c.count * 2), 0);
        }
    }
    // Written and read back: the 2 x 2-byte key as its 4 bytes.
    const std::string path = picture();
    FILE* f = fopen(path.c_str(), "r+b");
    ASSERT_EQ(TpgMetadata_Write(f, &s), 0);
    fclose(f);
    // Emptied first, so that what is found afterwards must come from the file.
    TpgMetadata_RemoveAllValues(&s);
    EXPECT_EQ(TpgMetadata_GetKeyCount(&s), 0u);
    ASSERT_EQ(read(path, &s), 0);
    U8 got[4] = {};
    ASSERT_EQ(TpgMetadata_GetValue(&s, 1, 0, 2, got), 0);
    EXPECT_EQ(memcmp(got, two, 4), 0);
    // The section's capacity.
    TpgMetadata_RemoveAllValues(&s);
    // Once TPG_MAX_KEYS keys are in, a further add gives -14, the same code as for an absent key.
    for (U32 i = 0; i < TPG_MAX_KEYS; i++) ASSERT_EQ(TpgMetadata_AddValue(&s, i, 4, 1, &i), 0);
    EXPECT_EQ(TpgMetadata_AddValue(&s, 999, 4, 1, "abcd"), -14);
    TpgMetadata_ReleaseMetadataSection(&s);
}

TEST_F(TpgMeta, StoredSectionsThatAreRefused) {
    struct Case {
        const char* what;
        int field;  // 0 header offset 48, 1 version, 2 count, 3 first value's offset
        U32 value;
        int result;
    } cases[] = {
        {"offset past the end", 0, 1 << 20, -11},
        {"version below 0100", 1, 0x30393030, -9},  // "0090"
        {"more than 256 keys", 2, 257, -9},
        {"value past the end", 3, 1 << 20, -9},
    };
    for (const Case& c : cases) {
        const std::string path = picture();
        ASSERT_EQ(writeKeys(path, {{7, 1, 5, {'h', 'e', 'l', 'l', 'o'}}}), 0);
        const U32 at = tpg_fixture::readU32(tessix_test::readBytes(path), TPG_AT_METADATA);
        // Turns the field number into a file offset. The first directory entry starts at 8 in the
        // section and its value offset is the third number, 8 + 8 = 16.
        const size_t where[] = {TPG_AT_METADATA, at, at + 4, at + 16};
        patch(path, where[c.field], c.value);
        TpgMetadataSection s;
        TpgMetadata_InitMetadataSection(&s);
        // The key put in beforehand shows that a refused read empties the section and leaves no
        // old contents.
        ASSERT_EQ(TpgMetadata_AddValue(&s, 1, 1, 1, "x"), 0);
        EXPECT_EQ(read(path, &s), c.result) << c.what;
        EXPECT_EQ(TpgMetadata_GetKeyCount(&s), 0u) << c.what;
        TpgMetadata_ReleaseMetadataSection(&s);
    }
    // No section: empty and 0.
    const std::string path = picture();
    TpgMetadataSection s;
    TpgMetadata_InitMetadataSection(&s);
    // A file without a section is not an error, so 0 has to be read together with the key count.
    EXPECT_EQ(read(path, &s), 0);
    EXPECT_EQ(TpgMetadata_GetKeyCount(&s), 0u);
}

TEST_F(TpgMeta, KeyRecords) {
    TpgKey k;
    // With a record passed in, the key is built there and the same pointer comes back. Six bytes
    // are kept in a separate buffer.
    ASSERT_EQ(TpgKey_New(5, 3, 2, "abcdef", &k), &k);
    ASSERT_TRUE(k.hasValue);
    EXPECT_EQ(memcmp(k.value.buffer, "abcdef", 6), 0);
    // k lives on the stack, so just its value is freed. The record below came from TpgKey_New, so
    // it needs TPG_KEY_FREE_RECORD as well.
    TpgKey_Release(&k, TPG_KEY_FREE_VALUE);
    EXPECT_FALSE(k.hasValue);
    TpgKey* none = TpgKey_New(6, 8, 2, nullptr, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->hasValue);
    TpgKey_Release(none, TPG_KEY_FREE_VALUE | TPG_KEY_FREE_RECORD);
    // Values beyond the pools' largest request are refused, not truncated.
    EXPECT_EQ(TpgKey_New(7, 0x10000, 0x10000, "x", nullptr), nullptr);
    // A key made without a value is written as zeros of its size.
    TpgMetadataSection s;
    TpgMetadata_InitMetadataSection(&s);
    ASSERT_EQ(TpgMetadata_AddValue(&s, 8, 2, 3, nullptr), 0);
    const std::string path = picture();
    FILE* f = fopen(path.c_str(), "r+b");
    ASSERT_EQ(TpgMetadata_Write(f, &s), 0);
    fclose(f);
    ASSERT_EQ(read(path, &s), 0);
    // Ones, so that the zeros must have been copied from what was read.
    U8 got[6] = {1, 1, 1, 1, 1, 1};
    ASSERT_EQ(TpgMetadata_GetValue(&s, 8, 0, 3, got), 0);
    EXPECT_EQ(std::vector<U8>(got, got + 6), std::vector<U8>(6, 0));
    TpgMetadata_ReleaseMetadataSection(&s);
}

}  // namespace

namespace {

// A file that a writer in Python made on its own (metadata in front of the tiles, the table last)
// decodes to what djpeg makes of its tiles, with its keys; image_tool lists them.
TEST_F(Tpg, FilesOfTheIndependentWriter) {
    // Four by three tiles, the last one 230 - 192 = 38 wide and 150 - 128 = 22 high, which the
    // listing below repeats.
    const int W = 230, H = 150, T = 64;
    const Pnm picture{W, H, 3, terrain_test::pattern(W, H, 3, 21)};
    const std::string ppm = dir.file("in.ppm");
    ASSERT_TRUE(terrain_test::writePnm(ppm, picture));
    for (bool builtIn : {false, true}) {
        const std::string path = dir.file(builtIn ? "py_builtin.tpg" : "py.tpg");
        // A key argument is id, element size and value in hex: 5:2:01020304 makes two elements of
        // two bytes, 9:1:68656c6c6f the five letters of hello. The writer also leaves the tiles'
        // streams in the directory given by --tiles, named column_row.jpg.
        std::vector<std::string> argv = {"/usr/bin/python3", TPG_WRITE_PY, ppm, path, std::to_string(T),
                                         "--key", "5:2:01020304", "--key", "9:1:68656c6c6f", "--tiles", dir.path()};
        if (builtIn) argv.push_back("--builtin");
        ASSERT_TRUE(terrain_test::run(argv));
        for (int factor : {1, 2}) {
            std::vector<U8> want((size_t)(W / factor) * (H / factor) * 3);
            for (int r = 0; r * T < H; r++)
                for (int c = 0; c * T < W; c++) {
                    // The reference comes from the writer's own JPEG files, so unlike djpegPasted
                    // it does not lean on this decoder's reading of header and table.
                    const std::string ref = dir.file("ref.ppm");
                    ASSERT_TRUE(terrain_test::run({"/usr/bin/djpeg", "-dct", "fast", "-scale",
                                                   "1/" + std::to_string(factor), "-pnm", "-outfile", ref,
                                                   dir.file(std::to_string(c) + "_" + std::to_string(r) + ".jpg")}));
                    Pnm p;
                    ASSERT_TRUE(terrain_test::readPnm(ref, &p));
                    for (int y = 0; y < p.height && (r * T) / factor + y < H / factor; y++)
                        for (int x = 0; x < p.width && (c * T) / factor + x < W / factor; x++)
                            memcpy(&want[((size_t)((r * T) / factor + y) * (W / factor) + (c * T) / factor + x) * 3],
                                   &p.pixels[((size_t)y * p.width + x) * 3], 3);
                }
            ASSERT_EQ(TpgOpen(path.c_str()), 1);
            std::vector<U8> got(want.size());
            ItlImage out = {got.data(), W / factor, H / factor, 3, (U32)got.size()};
            // Multiplied back from the rounded size, so that the region stays an exact multiple
            // for a factor that does not divide the picture.
            ItlRect rect = {0, 0, (W / factor) * factor, (H / factor) * factor};
            int hasData = 0;
            ASSERT_EQ(TpgDecompress(&out, &rect, factor, &hasData), 1);
            EXPECT_EQ(got, want) << (builtIn ? "built-in " : "stored ") << factor;
            TpgClose();
        }
        FILE* f = fopen(path.c_str(), "rb");
        TpgMetadataSection s;
        TpgMetadata_InitMetadataSection(&s);
        ASSERT_EQ(TpgMetadata_Read(f, &s), 0);
        fclose(f);
        ASSERT_EQ(TpgMetadata_GetKeyCount(&s), 2u);
        char hello[6] = {};
        EXPECT_EQ(TpgMetadata_GetValue(&s, 9, 0, 5, hello), 0);
        EXPECT_STREQ(hello, "hello");
        U8 two[4] = {};
        EXPECT_EQ(TpgMetadata_GetValue(&s, 5, 0, 2, two), 0);
        EXPECT_EQ(two[3], 4);
        TpgMetadata_ReleaseMetadataSection(&s);
        std::string listing;
        ASSERT_EQ(tessix_test::runProgram({IMAGE_TOOL_BIN, "tpg-info", path}, "", &listing), 0);
        EXPECT_NE(listing.find("width 230\nheight 150\nacross 4\ndown 3\n"), std::string::npos) << listing;
        // Column 3, row 2 is the last tile. The text after data is left open, since it depends on
        // what the encoder made.
        EXPECT_NE(listing.find("tile 3 2 at 192 128 size 38 x 22 data "), std::string::npos) << listing;
        EXPECT_NE(listing.find("key 9 size 1 count 5 value 68656c6c6f\n"), std::string::npos) << listing;
    }
}

}  // namespace

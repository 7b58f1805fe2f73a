// The texture-link file: made, resized, read and updated entry by entry.

#include <string.h>

#include <string>
#include <vector>

#include "dam_fixture.h"
#include "terrain/dam_txl.h"

namespace {

// Drives a link file through the manager calls and the read interface, checking return values as
// well as the bytes on disk. The fixture gives each test a temporary path and one manager, and
// closes both the manager and the interface's file afterwards. The file's numbers are
// little-endian S32 words, which this helper assembles from the start of a buffer that must hold
// at least 4 * count bytes. Manager calls take the resolution before the tile, GetTextureLink
// takes the tile first; resolutions count from 1 and tiles from 0.
std::vector<S32> words(const std::vector<U8>& b, size_t count) {
    std::vector<S32> out;
    for (size_t i = 0; i < count; i++)
        out.push_back((S32)((U32)b[4 * i] | (U32)b[4 * i + 1] << 8 | (U32)b[4 * i + 2] << 16 | (U32)b[4 * i + 3] << 24));
    return out;
}

class DamTxl : public ::testing::Test {
protected:
    tessix_test::TempDir dir;
    std::string path = dir.file("d.D2T");
    DamTxlMgr mgr = {0, 0, {0, 0, 0, 0, 0}, nullptr};
    void SetUp() override { tessix_test::vInitRuntime(); }
    // Runs after a failed ASSERT too, so no file stays open into the next test. Both closes have
    // to accept that nothing is open: WriterLinks never opens mgr, and LinksThroughTheInterface
    // has closed it already.
    void TearDown() override {
        DamTxl_CloseTxlMgr(&mgr);
        CloseTextureLinkFile();
    }
};

TEST_F(DamTxl, MadeAndResized) {
    ASSERT_EQ(DamTxl_CreateIndexFile(path.c_str(), 2, 3), 1);
    std::vector<U8> bytes = tessix_test::readBytes(path);
    ASSERT_EQ(bytes.size(), 220u);
    // Seven words make a 28-byte header: two counts and five table offsets, 0 where there is no
    // table. An entry takes 32 bytes, so 3 tiles take 96: the tables start at 28 and 28 + 96 =
    // 124, and the file ends at 124 + 96 = 220.
    EXPECT_EQ(words(bytes, 7), (std::vector<S32>{2, 3, 28, 124, 0, 0, 0}));
    for (size_t i = 28; i < bytes.size(); i++) ASSERT_EQ(bytes[i], 0) << i;

    ASSERT_EQ(DamTxl_ResizeResolutionCount(path.c_str(), 3), 1);
    bytes = tessix_test::readBytes(path);
    // The third table is given the old end of the file, 220, so the first two keep their offsets
    // and no entry moves.
    EXPECT_EQ(words(bytes, 7), (std::vector<S32>{3, 3, 28, 124, 220, 0, 0}));
    EXPECT_EQ(bytes.size(), 220u) << "the new table is not written";
    // Fewer resolutions leave the file as it was.
    ASSERT_EQ(DamTxl_ResizeResolutionCount(path.c_str(), 1), 1);
    EXPECT_EQ(tessix_test::readBytes(path), bytes);

    ASSERT_EQ(DamTxl_OpenTxlMgr(&mgr, path.c_str(), 1), 1);
    DamTxlEntry e;
    EXPECT_EQ(DamTxl_GetEntry(&mgr, 3, 0, &e), 0) << "absent until written";
    ASSERT_EQ(DamTxl_GetEntry(&mgr, 2, 2, &e), 1);
    EXPECT_EQ(e.name[0], 0);
    const DamTxlEntry written = {{'A', 'B', 'C'}, 5, 6, 70, 80};
    // Entry 1 of the third table lies at 220 + 32 = 252, past the end, so writing it extends the
    // file over entry 0 as well. Entry 2 stays outside, as the size becomes 220 + 2 * 32 = 284.
    ASSERT_EQ(DamTxl_UpdateEntry(&mgr, 3, 1, &written), 1);
    ASSERT_EQ(DamTxl_GetEntry(&mgr, 3, 1, &e), 1);
    EXPECT_EQ(memcmp(&e, &written, sizeof e), 0);
    EXPECT_EQ(DamTxl_GetEntry(&mgr, 3, 0, &e), 1) << "written up to entry 1";
    EXPECT_EQ(tessix_test::readBytes(path).size(), 220u + 64u);
}

TEST_F(DamTxl, EntriesOutsideTheFile) {
    ASSERT_EQ(DamTxl_CreateIndexFile(path.c_str(), 2, 3), 1);
    ASSERT_EQ(DamTxl_OpenTxlMgr(&mgr, path.c_str(), 0), 1);
    DamTxlEntry e;
    // Columns are resolution, tile and expected result. With 2 resolutions of 3 tiles, {2, 2} is
    // the last entry and {1, 3} is one tile too far.
    const S32 cases[][3] = {{0, 0, 0}, {3, 0, 0}, {-1, 0, 0}, {1, -1, 0}, {1, 3, 0}, {2, 2, 1}, {1, 0, 1}};
    for (const auto& c : cases) EXPECT_EQ(DamTxl_GetEntry(&mgr, c[0], c[1], &e), c[2]) << c[0] << " " << c[1];
    // Read-only: no entry is written.
    const DamTxlEntry some = {{'X'}, 1, 2, 3, 4};
    EXPECT_EQ(DamTxl_UpdateEntry(&mgr, 1, 0, &some), 0);
    EXPECT_EQ(DamTxl_UpdateEntry(&mgr, 1, 7, &some), 0);
}

TEST_F(DamTxl, OpeningModesAndRefusedHeaders) {
    ASSERT_EQ(DamTxl_CreateIndexFile(path.c_str(), 2, 3), 1);
    ASSERT_EQ(DamTxl_OpenTxlMgr(&mgr, path.c_str(), 0), 1);
    // Mode 2 is refused while mgr still holds the file opened above, so a failed open must not
    // leave that handle behind.
    EXPECT_EQ(DamTxl_OpenTxlMgr(&mgr, path.c_str(), 2), 0);
    EXPECT_EQ(mgr.file, nullptr) << "the earlier file is closed too";
    EXPECT_EQ(DamTxl_OpenTxlMgr(&mgr, dir.file("none.D2T").c_str(), 0), 0);
    EXPECT_EQ(DamTxl_CreateIndexFile(dir.file("no/such/dir.D2T").c_str(), 1, 1), 0);

    const std::vector<U8> good = tessix_test::readBytes(path);
    struct {
        const char* what;
        S32 resolutions, tiles;
    } refused[] = {{"six resolutions", 6, 3}, {"negative resolutions", -1, 3}, {"negative tiles", 2, -3}};
    // Each round alters only the two counts of a valid file, so nothing else can cause the
    // refusal. Six resolutions exceed the header's five offset slots.
    for (const auto& c : refused) {
        std::vector<U8> b = good;
        tessix_test::putLE32(b, 0, (U32)c.resolutions);
        tessix_test::putLE32(b, 4, (U32)c.tiles);
        ASSERT_TRUE(tessix_test::writeBytes(path, b));
        EXPECT_EQ(DamTxl_OpenTxlMgr(&mgr, path.c_str(), 0), 0) << c.what;
        EXPECT_EQ(mgr.resolutionCount, 0) << c.what;
        // 5 fits the offset slots, so the failure comes from the counts stored in the file, not
        // from the argument.
        EXPECT_EQ(DamTxl_ResizeResolutionCount(path.c_str(), 5), 0) << c.what;
    }
    EXPECT_EQ(DamTxl_CreateIndexFile(path.c_str(), 6, 1), 0);
    EXPECT_EQ(DamTxl_CreateIndexFile(path.c_str(), 1, -1), 0);
    ASSERT_TRUE(tessix_test::writeBytes(path, std::vector<U8>(good.begin(), good.begin() + 27)));
    EXPECT_EQ(DamTxl_OpenTxlMgr(&mgr, path.c_str(), 0), 0) << "a short header";
}

TEST_F(DamTxl, LinksThroughTheInterface) {
    char name[17];
    S32 l, t, w, h;
    EXPECT_EQ(GetTextureLink(0, 1, name, &l, &t, &w, &h), 0) << "no file open";
    ASSERT_EQ(DamTxl_CreateIndexFile(path.c_str(), 1, 2), 1);
    ASSERT_EQ(DamTxl_OpenTxlMgr(&mgr, path.c_str(), 1), 1);
    DamTxlEntry e;
    // Fills all 16 bytes, which leaves no terminator in the stored entry.
    memcpy(e.name, "SIXTEEN_CHARS_16", 16);
    e.left = 8;
    e.top = 9;
    e.width = 48;
    e.height = 47;
    ASSERT_EQ(DamTxl_UpdateEntry(&mgr, 1, 1, &e), 1);
    DamTxl_CloseTxlMgr(&mgr);

    ASSERT_EQ(OpenTextureLinkFile(path.c_str()), 1);
    // With the buffer preset to x, the comparison holds only if the call itself puts a terminator
    // at name[16].
    memset(name, 'x', sizeof name);
    ASSERT_EQ(GetTextureLink(1, 1, name, &l, &t, &w, &h), 1);
    EXPECT_STREQ(name, "SIXTEEN_CHARS_16");
    EXPECT_EQ(l, 8);
    EXPECT_EQ(t, 9);
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 47);
    ASSERT_EQ(GetTextureLink(0, 1, name, &l, &t, &w, &h), 1);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(GetTextureLink(0, 2, name, &l, &t, &w, &h), 0);
    CloseTextureLinkFile();
    EXPECT_EQ(GetTextureLink(1, 1, name, &l, &t, &w, &h), 0);
}

// The writer's link file reads as it was made: resolution 1 for every tile, 2 for the odd ones.
TEST_F(DamTxl, WriterLinks) {
    tessix_test::dam::Options o;
    o.linkResolutions = 2;
    o.photoSize = 32;
    tessix_test::dam::Dataset d = tessix_test::dam::build(o);
    // Tiles 0 to 3 have a photo at resolution 1; tiles 1 and 3 have a second one.
    ASSERT_EQ(d.photos.size(), 4u + 2u);
    const std::string index = dir.file("w.DDS");
    ASSERT_TRUE(tessix_test::dam::write(d, index));
    ASSERT_EQ(OpenTextureLinkFile(dir.file("w.D2T").c_str()), 1);
    char name[17];
    S32 l, t, w, h;
    ASSERT_EQ(GetTextureLink(3, 1, name, &l, &t, &w, &h), 1);
    EXPECT_STREQ(name, "PHOTO_0000000003");
    EXPECT_EQ(l, 4);
    EXPECT_EQ(w, 24);
    ASSERT_EQ(GetTextureLink(3, 2, name, &l, &t, &w, &h), 1);
    EXPECT_STREQ(name, "HIRES_3");
    EXPECT_EQ(w, 48);
    // An even tile still has an entry at resolution 2, but a blank one. The call returns 1, so a
    // caller has to look at the name to learn that there is no link.
    ASSERT_EQ(GetTextureLink(2, 2, name, &l, &t, &w, &h), 1);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(w, 0);
}

}  // namespace

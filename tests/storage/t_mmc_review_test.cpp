// Snapshots and the thumbnail list on card folders under a test root: the PNG and thumbnail bytes
// (checked by pngcheck and python3-pil), numbering, the list's order, its look-ups and deletes.

#include "storage/t_mmc_review.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/hostile_cards.h"
#include "fixtures/review_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "platform/dd_sd.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "storage/t_mmc_internal.h"

using namespace tessix_test;

// Each test works on two card slots that are plain folders below a temporary root. Requests go in
// either as mail, for snapshots, remote pictures and deletes, or as direct calls for numbering,
// loading and look-ups, and the tests then read the files, the database keys and the save status.
// The thumbnail list is kept between look-ups, so a test that changes card files behind its back
// has to invalidate it before looking again. Names passed to the look-ups, loads and deletes start
// with "/mnt/mmc0" or "/mnt/mmc1", while the tests reach the same files through the root's real
// path.
TESSIX_PROCESS_PER_TEST(ReviewFiles);

namespace {

// Reads four bytes, most significant first: 00 00 40 00 gives 16384. The index is not checked, so
// the caller must know that at + 3 lies inside the vector. The cast comes before the shift because
// a U8 promotes to a signed int, which a top byte of 0x80 or more would overflow.
U32 rvBe32(const std::vector<U8>& b, size_t at) {
    return (U32)b[at] << 24 | (U32)b[at + 1] << 16 | (U32)b[at + 2] << 8 | b[at + 3];
}

// An 800 x 480 page whose pixels all differ in their low bits, so that a wrong row, column or
// channel shows.
struct Page {
    // Two 16-bit pixels share each 32-bit word, hence 192,000 words for 384,000 pixels. The bitmap
    // points into this vector, so a copied Page would still refer to the pixels of the one it was
    // copied from.
    std::vector<U32> pixels = std::vector<U32>(800 * 480 / 2);
    BITMAP b = {};
    Page() {
        b.pBuffer = pixels.data();
        b.pixels_wide = b.pixels_wide_full_screen = 800;
        b.pixels_high = b.pixels_high_full_screen = 480;
        b.__u32PixelWidthOfBuffer = 800;
        b.__u32PixelHeightOfBuffer = 480;
        // Values wrap at 16 bits. Row 475, column 12 gives 444 + 489725 + 712 = 490881, stored as
        // 32129 (0x7D81); the thumbnail checks below meet this pixel again.
        U16* px = reinterpret_cast<U16*>(pixels.data());
        for (U32 y = 0; y < 480; y++)
            for (U32 x = 0; x < 800; x++) px[y * 800 + x] = (U16)(x * 37 + y * 1031 + (x * y >> 3));
    }
    // Takes the row first, unlike the x, y order of the fill loop. Row 0 is the first in the
    // buffer, and neither argument is range checked.
    U16 at(U32 row, U32 col) const { return reinterpret_cast<const U16*>(pixels.data())[row * 800 + col]; }
};

// Fixture with both slots present and writable. The root is a member, so it outlives TearDown and
// the cards are unmounted while their folders still exist.
class ReviewFiles : public ::testing::Test {
protected:
    void SetUp() override {
        vInitRuntime();
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", root.path().c_str(), 1);
        for (int s = 0; s < 2; s++) {
            // The device folders are numbered 0 and 2, but the mount folders that card() names are
            // mmc0 and mmc1.
            std::filesystem::create_directories(root.file(s ? "dev/mmcblk2" : "dev/mmcblk0"));
            std::filesystem::create_directories(root.file("mnt"));
            ASSERT_TRUE(DD_SD_bInitCard((U8)s));
            // Starting from all-zero flags leaves just these two bits set. Clearing them again is
            // how LookUps gets an empty list.
            CARD_FLAGS f = {};
            f.bCardPresent = 1;
            f.bWriteEnabled = 1;
            T_MMC_vSetCardFlags(s, f);
        }
        T_MMC_vInvalidateThumbNailList();
    }
    // GoogleTest runs this after a failed assertion too, so a test that stops early cannot leave a
    // small compression arena or the environment variables behind.
    void TearDown() override {
        T_MMC_vSetCompressArenaSize(0);
        DD_SD_vUmount(0);
        DD_SD_vUmount(1);
        unsetenv("TESSIX_ROOT");
        unsetenv("TESSIX_CWD");
    }
    // Gives the real path on the host, for use with file calls. It is not the form in which the
    // list reports its entries.
    std::string card(int slot, const std::string& f) const {
        return root.file(std::string(slot ? "mnt/mmc1/" : "mnt/mmc0/") + f);
    }
    // Runs the request in the calling thread, so the result can be checked as soon as it returns.
    // The assertion covers only that the mail was recognised: a picture that fails still counts as
    // handled, and callers must look at T_MMC_eSaveStatus. A failed ASSERT here leaves this
    // helper, not the test that called it.
    void snapshot(const BITMAP* b) {
        MSG_GET_SCREEN_DUMP m = {};
        m.header.Cmd = CMD_ID_SCREEN_DUMP;
        m.pBitmap = const_cast<BITMAP*>(b);
        ASSERT_TRUE(T_MMC_bHandleReviewMail(&m.header));
    }
    // Expects DELETED even for a name that is not in the list, so callers have to check for
    // themselves what was removed.
    void del(const char* name) {
        MSG_DELETE_IMAGE m = {};
        m.header.Cmd = CMD_ID_DELETE_IMAGE;
        // Copies at most one byte less than the field holds; the zeroed message supplies the
        // terminator.
        memcpy(m.FileName, name, strnlen(name, sizeof m.FileName - 1));
        ASSERT_TRUE(T_MMC_bHandleReviewMail(&m.header));
        EXPECT_EQ(T_MMC_eSaveStatus(), DELETED);
    }
    // The array reference accepts only literals of four characters plus the terminator. The
    // fallback of -7 is a value no test expects, so a fetch that stores nothing shows up as a
    // mismatch.
    static S32 s32(const char (&k)[5], S32 fallback = -7) {
        S32 v = fallback;
        H_DATABASE_bFetchS32(FCC(k), &v);
        return v;
    }
    // Uses lstat, so a link counts as existing whatever it points to, and is itself what gets
    // tested.
    bool exists(const std::string& path) const {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }
    // The list from the head: file names with their positions checked.
    std::vector<std::string> list() {
        // Walks with two buffers because the current name is the input of the next look-up. The
        // copy in the loop step also runs after the last look-up, when the buffer holds "None",
        // but the loop ends before that name is used.
        std::vector<std::string> out;
        char name[THUMBNAIL_NAME_SIZE], next[THUMBNAIL_NAME_SIZE];
        U32 pos = 0;
        for (THUMBNAIL_TYPE t = T_MMC_eFindFirstThumbNail(name, &pos); t != THUMBNAIL_NONE;
             t = T_MMC_eFindNextThumbNail(name, next, &pos), memcpy(name, next, sizeof name)) {
            // Positions count from 1, so the entry about to be added must be one past those
            // already collected.
            EXPECT_EQ(pos, out.size() + 1);
            const char* slash = strrchr(name, '/');
            // Only the file name is kept, so comparing lists does not show a wrong slot or folder;
            // LookUps compares whole paths.
            out.push_back(slash ? slash + 1 : name);
        }
        EXPECT_EQ(T_MMC_u32ThumbNailsInList(), out.size());
        return out;
    }
    TempDir root;
};

TEST_F(ReviewFiles, SnapshotPictureAndThumbnail) {
    Page page;
    H_DATABASE_bUpdateValueFloat(FCC("IDEP"), 12.345f, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("IDTM"), 777777, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SCSC"), FALSE, P_NORMAL);
    snapshot(&page.b);
    EXPECT_EQ(T_MMC_eSaveStatus(), SUCCESS);
    EXPECT_EQ(s32("SFID"), 1);
    EXPECT_EQ(T_MMC_u32SnapshotLines(), 480u);
    const std::string png = card(0, "SNAPSHOT/S00001.PNG");
    const std::vector<U8> bytes = readBytes(png);
    ASSERT_GT(bytes.size(), 100u);
    // Chunks: IHDR, IDATs of 16,384 bytes but the last, IEND.
    std::vector<U32> idat;
    // Steps over the 8-byte signature, then chunk by chunk: 4 bytes of length, 4 of type, the data
    // and 4 of CRC. IHDR has 13 data bytes, so the second chunk starts at 8 + 12 + 13 = 33. The
    // loop condition keeps the length and type reads inside the file.
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const U32 len = rvBe32(bytes, at);
        if (memcmp(&bytes[at + 4], "IDAT", 4) == 0) idat.push_back(len);
        at += 12 + len;
    }
    ASSERT_GE(idat.size(), 2u);
    for (size_t i = 0; i + 1 < idat.size(); i++) EXPECT_EQ(idat[i], 16384u);
    // Offset 41 is the first byte of the zlib stream, provided the first IDAT follows IHDR
    // directly: 33 bytes up to that chunk, then 8 for its length and type. The high nibble is the
    // window's exponent less 8, so 4 means 2^12 bytes.
    EXPECT_EQ(bytes[8 + 8 + 13 + 4 + 8] & 0x0F, 8) << "deflate";
    EXPECT_EQ(bytes[8 + 8 + 13 + 4 + 8] >> 4, 4) << "a 4096-byte window";

    // A missing tool also gives a non-zero result here, so the test needs pngcheck, and below it
    // /usr/bin/python3 with PIL, on the machine.
    ASSERT_EQ(system(("pngcheck -q " + png + " > /dev/null").c_str()), 0);
    // The page as 16-bit pixels, top row first; python3-pil compares every pixel under the rule.
    std::vector<U8> raw;
    // High byte first, matching how the script puts each value together again.
    for (U32 y = 0; y < 480; y++)
        for (U32 x = 0; x < 800; x++) raw.push_back((U8)(page.at(y, x) >> 8)), raw.push_back((U8)page.at(y, x));
    ASSERT_TRUE(writeBytes(root.file("page.raw"), raw));
    // The 5, 6 and 5 bit channels are shifted up with zeros below, not stretched to 255: 0x7D81
    // must come out as (120, 176, 8) and 0xFFFF as (248, 252, 248). The script travels inside
    // single quotes of the shell, so it may contain only double quotes.
    const std::string py =
        "/usr/bin/python3 -c 'import sys\nfrom PIL import Image\n"
        "im = Image.open(sys.argv[1]); assert im.size == (800, 480) and im.mode == \"RGB\", (im.size, im.mode)\n"
        "raw = open(sys.argv[2], \"rb\").read(); px = im.load(); bad = 0\n"
        "for y in range(480):\n"
        "  for x in range(800):\n"
        "    c = raw[2 * (y * 800 + x)] << 8 | raw[2 * (y * 800 + x) + 1]\n"
        "    bad += px[x, y] != ((c >> 11) << 3, ((c >> 5) & 63) << 2, (c & 31) << 3)\n"
        "sys.exit(1 if bad else 0)' " +
        png + " " + root.file("page.raw");
    EXPECT_EQ(system(py.c_str()), 0);

    const std::vector<U8> t = readBytes(card(0, "SNAPSHOT/S00001.DAT"));
    // A 32-byte header and 200 x 120 pixels of two bytes each.
    ASSERT_EQ(t.size(), 48032u);
    EXPECT_EQ(t[1], 0) << "no waypoint with \"SCSC\" false";
    EXPECT_EQ((t[6] << 8 | t[7]), 1235) << "depth x 100, rounded";
    EXPECT_EQ(rvBe32(t, 8), 777777u);
    EXPECT_EQ(std::string((const char*)&t[20], 10), "S00001.PNG");
    struct {
        U32 k, j;
    } samples[] = {{0, 0}, {0, 199}, {1, 3}, {119, 0}, {119, 199}, {60, 77}};
    for (const auto& s : samples) {
        // The thumbnail takes every fourth pixel and stores the bottom row first. Sample {60, 77}
        // is page row 239, column 308, at byte 32 + 2 * 12077 = 24186; the last row, 119, comes
        // from page row 3.
        const U16 want = page.at(479 - 4 * s.k, 4 * s.j);
        const size_t at = 32 + 2 * (s.k * 200 + s.j);
        EXPECT_EQ((U16)(t[at] << 8 | t[at + 1]), want) << s.k << "," << s.j;
    }
    // Loaded back as the review screen does.
    THUMBNAIL_DATA_FILE loaded{};
    THUMBNAIL_HEADER_TYPE h{};
    // The loader fills the buffer the header points to, so this must be set before the call. The
    // name goes in as a fresh copy to which the test keeps no pointer.
    h.snapshot = &loaded;
    T_MMC_vLoad_Snapshot_Thumbnail(U_UTILS_strdup("/mnt/mmc0/SNAPSHOT/S00001.DAT"), &h);
    EXPECT_FALSE(h.bWrongSizeThumbnail);
    EXPECT_EQ(loaded.Header.Image_Waypoint.u32DateTime, 777777u);
    // Index 203 is thumbnail row 1, column 3. Comparing it as a number also shows that the file's
    // byte order was turned into the machine's.
    EXPECT_EQ(loaded.ImageData[200 + 3], page.at(475, 12));
    EXPECT_GT(h.u32CardSizeKB, 0u);
    // A damaged one loads as far as it goes.
    truncate(card(0, "SNAPSHOT/S00001.DAT").c_str(), 48000);
    THUMBNAIL_DATA_FILE again{};
    h.snapshot = &again;
    T_MMC_vLoad_Snapshot_Thumbnail(U_UTILS_strdup("/mnt/mmc0/SNAPSHOT/S00001.DAT"), &h);
    EXPECT_TRUE(h.bWrongSizeThumbnail);
    EXPECT_EQ(again.ImageData[200 + 3], page.at(475, 12));
}

// "SFID" holds the last number used. The search starts one above it, wraps from 99999 to 1 and
// passes over numbers that a file already has: from 6, with 7, 8 and 9 taken, it gives 10. A name
// takes a number by its S and five digits, whatever follows, which is why "S00008X" counts and
// "S0004.PNG" does not.
TEST_F(ReviewFiles, Numbering) {
    struct Case {
        const char* what;
        S32 sfid;  // -1: missing
        std::vector<const char*> files;
        U32 want;
    } cases[] = {
        {"missing: created with 1", -1, {}, 1},
        {"99999 wraps to 1", 99999, {}, 1},
        {"taken in any case and extension", 6, {"s00007.bmp", "S00008X", "S00009.PNG"}, 10},
        {"wraps past taken numbers", 99998, {"S99999.DAT", "S00001.PNG"}, 2},
        {"names that are no numbers", 3, {"S0004.PNG", "SNAP.PNG", "X00004.PNG"}, 4},
    };
    const std::string folder = card(0, "SNAPSHOT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (const char* f : c.files) writeFile(folder + "/" + f, "x");
        if (c.sfid < 0)
            H_DATABASE_vDeleteEntry(FCC("SFID"));
        else
            H_DATABASE_bUpdateValueS32(FCC("SFID"), c.sfid, P_NORMAL);
        EXPECT_EQ(T_MMC_u32NextSnapshotNumber(folder.c_str()), c.want);
        // The number is stored by the search itself, before any picture is written.
        EXPECT_EQ(s32("SFID"), (S32)c.want);
    }
    // Zero reports a folder that cannot be read; it cannot be mistaken for a number, since those
    // start at 1.
    EXPECT_EQ(T_MMC_u32NextSnapshotNumber(card(0, "NOWHERE").c_str()), 0u);
}

TEST_F(ReviewFiles, SnapshotFailures) {
    Page page;
    H_DATABASE_bUpdateValueS32(FCC("SFID"), 41, P_NORMAL);
    // Too little compression memory: the job fails, nothing stays, the unit goes on.
    T_MMC_vSetCompressArenaSize(20000);
    // Number 42 is used up although the job fails, so the next picture becomes 43.
    snapshot(&page.b);
    EXPECT_EQ(T_MMC_eSaveStatus(), FAILURE);
    EXPECT_FALSE(exists(card(0, "SNAPSHOT/S00042.PNG")));
    EXPECT_FALSE(exists(card(0, "SNAPSHOT/S00042.DAT")));
    T_MMC_vSetCompressArenaSize(0);
    snapshot(&page.b);
    EXPECT_EQ(T_MMC_eSaveStatus(), SUCCESS);
    EXPECT_TRUE(exists(card(0, "SNAPSHOT/S00043.PNG")));

    // Neither folder can be used on either card (links are never followed): no card.
    for (int s = 0; s < 2; s++) {
        // All four folders have to be blocked, since one usable folder on either card could still
        // take the snapshot.
        std::filesystem::remove_all(card(s, "SNAPSHOT"));
        std::filesystem::remove_all(card(s, "IMAGES"));
        symlink("/tmp", card(s, "SNAPSHOT").c_str());
        symlink("/tmp", card(s, "IMAGES").c_str());
    }
    snapshot(&page.b);
    EXPECT_EQ(T_MMC_eSaveStatus(), NO_MMC);
    // With no folder to search, no number is taken.
    EXPECT_EQ(s32("SFID"), 43);
}

// Every name a snapshot writes on the card, each as a link to the data folder, to a folder outside,
// to /dev/zero, as a FIFO and as a huge file: the snapshot is written on a card or not at all,
// never waits on the FIFO, and nothing outside changes.
TEST_F(ReviewFiles, HostileNamesOnTheCardChangeNothingOutside) {
    Page page;
    TempDir data, outside;
    std::filesystem::create_directories(data.file("wpts"));
    ASSERT_TRUE(writeFile(data.file("wpts/3"), "waypoint"));
    ASSERT_TRUE(writeFile(outside.file("x"), "outside"));
    const auto dataBefore = treeOf(data.path());
    const auto outsideBefore = treeOf(outside.path());
    for (const char* name : {"SNAPSHOT", "IMAGES", "SNAPSHOT/S00042.PNG", "SNAPSHOT/S00042.DAT"}) {
        for (Hostile k : allHostile()) {
            SCOPED_TRACE(std::string(name) + " a " + hostileName(k));
            // Clears both slots, because an earlier round may have left its snapshot on the other
            // card.
            for (int s = 0; s < 2; s++) {
                std::filesystem::remove_all(card(s, "SNAPSHOT"));
                std::filesystem::remove_all(card(s, "IMAGES"));
            }
            const std::string at = card(0, name);
            // Creates only the parent, leaving the last part of the path free for the hostile
            // entry.
            std::filesystem::create_directories(at.substr(0, at.rfind('/')));
            ASSERT_TRUE(makeHostile(at, k, data.path(), outside.path()));
            // Set again in each round so that the next number is 42, the one the planted file
            // names use. The save status is not checked, as both a picture elsewhere and no
            // picture are allowed.
            H_DATABASE_bUpdateValueS32(FCC("SFID"), 41, P_NORMAL);
            snapshot(&page.b);
            EXPECT_EQ(treeOf(data.path()), dataBefore);
            EXPECT_EQ(treeOf(outside.path()), outsideBefore);
        }
    }
}

TEST_F(ReviewFiles, RemoteScreenshot) {
    H_DATABASE_bUpdateValueS32(FCC("SFID"), 5, P_NORMAL);
    MSG_TORVANE_SCREENSHOT m = {};
    m.header.Cmd = CMD_ID_TORVANE_SCREENSHOT;
    m.u32Length = 5;
    // The buffer comes from the runtime's heap because the handler takes it over; the null pointer
    // checked below shows that the sender must not free it.
    m.pData = static_cast<U8*>(H_MEMORY_pvMalloc(5));
    memcpy(m.pData, "\x89PNGx", 5);
    ASSERT_TRUE(T_MMC_bHandleReviewMail(&m.header));
    EXPECT_EQ(T_MMC_eSaveStatus(), SUCCESS);
    EXPECT_EQ(m.pData, nullptr);
    // The bytes are stored as they came, without being checked as a picture: these five are no
    // valid PNG. The folder is created on demand, and the number comes from the same "SFID"
    // counter as the unit's own snapshots.
    EXPECT_EQ(readFile(card(0, "TORVANE/S00006.PNG")), std::string("\x89PNGx", 5));
    EXPECT_EQ(s32("SFID"), 6);
}

// Entries are read slot 0 then 1, folders IMAGES, SNAPSHOT, RECORD: one file per folder fixes the
// order in which the list meets them.
TEST_F(ReviewFiles, ListOrder) {
    struct File {
        int slot;
        const char* folder;
        const char* name;
        CardWaypoint wp;
    };
    // In the second case the entry without a capture is met first, as IMAGES is read before
    // SNAPSHOT, and it stays ahead of the one with time 300 because S00005 sorts before S00009.
    // The order therefore depends on the order of reading and is not a plain sort by time.
    struct Case {
        const char* what;
        std::vector<File> files;
        std::vector<std::string> want;
    } cases[] = {
        {"newest first, no capture last",
         {{0, "IMAGES", "S00001.DAT", {true, 300}},
          {0, "SNAPSHOT", "S00002.DAT", {true, 100}},
          {0, "RECORD", "R00003.DAT", {true, 200}},
          {1, "IMAGES", "S00004.DAT", {}}},
         {"S00001.DAT", "R00003.DAT", "S00002.DAT", "S00004.DAT"}},
        {"an entry without capture met first: names decide",
         {{0, "IMAGES", "S00005.DAT", {}}, {0, "SNAPSHOT", "S00009.DAT", {true, 300}}},
         {"S00005.DAT", "S00009.DAT"}},
        {"without capture, by name (1)",
         {{0, "IMAGES", "S00002.DAT", {}}, {0, "SNAPSHOT", "S00001.DAT", {}}},
         {"S00001.DAT", "S00002.DAT"}},
        {"without capture, by name (2)",
         {{0, "IMAGES", "S00001.DAT", {}}, {0, "SNAPSHOT", "S00002.DAT", {}}},
         {"S00001.DAT", "S00002.DAT"}},
        {"names the list cannot hold are left out",
         {{0, "SNAPSHOT", "S00001.DAT", {}}, {0, "SNAPSHOT", "S000000000001.DAT", {}},
          {1, "RECORD", "r00002.dat", {}}},
         {"S00001.DAT", "r00002.dat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 0; s < 2; s++)
            for (const char* f : {"IMAGES", "SNAPSHOT", "RECORD"}) {
                // All six folders are emptied, so no entry of an earlier case can slip into the
                // next list.
                std::filesystem::remove_all(card(s, f));
                std::filesystem::create_directories(card(s, f));
            }
        for (const File& f : c.files) {
            const std::string path = card(f.slot, std::string(f.folder) + "/" + f.name);
            // The first letter decides which kind of header is written, in either case, so that
            // "r00002.dat" gets the contents of a recording.
            if (f.name[0] == 'R' || f.name[0] == 'r')
                writeRecordingSummary(path, 1, 1, 1, 1, f.wp);
            else
                writeSnapshotThumbnail(path, 0, f.wp);
        }
        // Without this the look-ups could answer from the list of the case before.
        T_MMC_vInvalidateThumbNailList();
        EXPECT_EQ(list(), c.want);
    }
}

// By capture time the list is S00003 (500, slot 1), R00002 (400), S00001 (300): a recording
// between two snapshots, so that look-ups for images only have something to step over.
TEST_F(ReviewFiles, LookUps) {
    std::filesystem::create_directories(card(0, "SNAPSHOT"));
    std::filesystem::create_directories(card(0, "RECORD"));
    std::filesystem::create_directories(card(1, "IMAGES"));
    writeSnapshotThumbnail(card(1, "IMAGES/S00003.DAT"), 0, {true, 500});
    writeRecordingSummary(card(0, "RECORD/R00002.DAT"), 1, 1, 1, 1, {true, 400});
    writeSnapshotThumbnail(card(0, "SNAPSHOT/S00001.DAT"), 0, {true, 300});
    // Slot 0 is read first; the newer slot 1 snapshot still goes to the head.
    char name[THUMBNAIL_NAME_SIZE] = "", out[THUMBNAIL_NAME_SIZE];
    U32 pos = 99;
    ASSERT_EQ(T_MMC_eFindFirstThumbNail(name, &pos), THUMBNAIL_IMAGE_TYPE);
    EXPECT_STREQ(name, "/mnt/mmc1/IMAGES/S00003.DAT");
    EXPECT_EQ(pos, 1u);
    pos = 99;
    EXPECT_EQ(T_MMC_eFindFirstThumbNail(nullptr, &pos), THUMBNAIL_IMAGE_TYPE);
    EXPECT_EQ(pos, 99u) << "the position only with the name";
    EXPECT_EQ(T_MMC_eFindLastThumbNail(name, &pos), THUMBNAIL_IMAGE_TYPE);
    EXPECT_STREQ(name, "/mnt/mmc0/SNAPSHOT/S00001.DAT");
    EXPECT_EQ(pos, 3u);
    // The image look-ups skip the recording but still report the place in the whole list: from
    // S00003 the next image is at 3, not 2. When nothing is found, or the starting name is
    // unknown, these four write "None" to the output.
    struct Step {
        THUMBNAIL_TYPE (*fn)(const char*, char*, U32*);
        const char* from;
        THUMBNAIL_TYPE want;
        const char* name;
        U32 pos;
    } steps[] = {
        {T_MMC_eFindNextThumbNail, "/mnt/mmc1/IMAGES/S00003.DAT", THUMBNAIL_RECORDING_TYPE,
         "/mnt/mmc0/RECORD/R00002.DAT", 2},
        {T_MMC_eFindNextThumbNailImage, "/mnt/mmc1/IMAGES/S00003.DAT", THUMBNAIL_IMAGE_TYPE,
         "/mnt/mmc0/SNAPSHOT/S00001.DAT", 3},
        {T_MMC_eFindPreviousThumbNailImage, "/mnt/mmc0/SNAPSHOT/S00001.DAT", THUMBNAIL_IMAGE_TYPE,
         "/mnt/mmc1/IMAGES/S00003.DAT", 1},
        {T_MMC_eFindPreviousThumbNail, "/mnt/mmc0/SNAPSHOT/S00001.DAT", THUMBNAIL_RECORDING_TYPE,
         "/mnt/mmc0/RECORD/R00002.DAT", 2},
        {T_MMC_eFindNextThumbNail, "/mnt/mmc0/SNAPSHOT/S00001.DAT", THUMBNAIL_NONE, "None", 0},
        {T_MMC_eFindPreviousThumbNailImage, "/mnt/mmc1/IMAGES/S00003.DAT", THUMBNAIL_NONE, "None", 0},
        {T_MMC_eFindNextThumbNail, "/mnt/mmc0/SNAPSHOT/S00099.DAT", THUMBNAIL_NONE, "None", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from);
        pos = 99;
        EXPECT_EQ(s.fn(s.from, out, &pos), s.want);
        EXPECT_STREQ(out, s.name);
        // The position is left unchecked when nothing is found; the 0 in those rows is only a
        // filler.
        if (s.want != THUMBNAIL_NONE) {
            EXPECT_EQ(pos, s.pos);
        }
    }
    // The latest entry is found through the counter, not the capture time: 2 in "SFSR" leads to
    // R00002. With "SFID" missing there is no latest image, although two are in the list.
    H_DATABASE_bUpdateValueS32(FCC("SFSR"), 2, P_NORMAL);
    EXPECT_EQ(T_MMC_eFindLatestThumbnail(out, THUMBNAIL_RECORDING_TYPE, &pos), THUMBNAIL_RECORDING_TYPE);
    EXPECT_STREQ(out, "/mnt/mmc0/RECORD/R00002.DAT");
    EXPECT_EQ(pos, 2u);
    H_DATABASE_vDeleteEntry(FCC("SFID"));
    EXPECT_EQ(T_MMC_eFindLatestThumbnail(out, THUMBNAIL_IMAGE_TYPE, &pos), THUMBNAIL_NONE);
    EXPECT_EQ(T_MMC_eFindLatestThumbnail(out, THUMBNAIL_NONE, &pos), THUMBNAIL_NONE);
    // An empty list: nothing written.
    T_MMC_vSetCardFlags(0, CARD_FLAGS{});
    T_MMC_vSetCardFlags(1, CARD_FLAGS{});
    T_MMC_vInvalidateThumbNailList();
    // Unlike the next and previous look-ups, first and last leave the caller's buffer alone when
    // they find nothing.
    strcpy(name, "kept");
    EXPECT_EQ(T_MMC_eFindFirstThumbNail(name, &pos), THUMBNAIL_NONE);
    EXPECT_EQ(T_MMC_eFindLastThumbNailImage(name, &pos), THUMBNAIL_NONE);
    EXPECT_STREQ(name, "kept");
}

TEST_F(ReviewFiles, Deletes) {
    const std::string snap = card(0, "SNAPSHOT/"), rec = card(0, "RECORD/");
    std::filesystem::create_directories(snap);
    std::filesystem::create_directories(rec + "R00001");
    std::filesystem::create_directories(rec + "R00002");
    writeSnapshotThumbnail(snap + "S00001.DAT", 0, {true, 100});
    writeFile(snap + "S00001.PNG", "p");
    writeSnapshotThumbnail(snap + "S00002.DAT", 0, {true, 200});
    // A BMP next to the thumbnail instead of a PNG: deleting the entry must take the picture with
    // either extension.
    writeFile(snap + "S00002.BMP", "b");
    writeSnapshotThumbnail(snap + "S00003.DAT", 0, {true, 300});
    writeFile(snap + "S00003.PNG", "p");
    for (const char* r : {"R00001", "R00002"}) {
        // Written without a capture, so both recordings come after the dated snapshots in the
        // lists below.
        writeRecordingSummary(rec + r + ".DAT", 1, 1, 1, 1);
        writeFile(rec + r + "/B000.SON", "s");
        writeFile(rec + r + "/B000.IDX", "i");
    }
    writeFile(rec + "R00002/.keep", "k");  // dot entries stay, and the folder with them
    // A link to the snapshot folder inside a recording: a delete that followed it would take the
    // snapshots along.
    symlink(snap.c_str(), (rec + "R00001/LINK").c_str());
    ASSERT_EQ(list().size(), 5u);

    del("/mnt/mmc0/SNAPSHOT/S00002.DAT");
    EXPECT_FALSE(exists(snap + "S00002.DAT"));
    EXPECT_FALSE(exists(snap + "S00002.BMP"));
    EXPECT_EQ(list(), (std::vector<std::string>{"S00003.DAT", "S00001.DAT", "R00001.DAT", "R00002.DAT"}));

    del("/mnt/mmc0/SNAPSHOT/S00099.DAT");  // not in the list: nothing goes
    EXPECT_EQ(list().size(), 4u);

    // This text, like "all images" below, stands in place of a file name and selects every entry
    // of its kind.
    del("all recordings");
    EXPECT_FALSE(exists(rec + "R00001.DAT"));
    EXPECT_FALSE(exists(rec + "R00001"));
    EXPECT_TRUE(exists(snap + "S00001.PNG")) << "the link was removed, not followed";
    EXPECT_FALSE(exists(rec + "R00002/B000.SON"));
    EXPECT_TRUE(exists(rec + "R00002/.keep"));
    // R00002 is no longer listed even though its folder had to stay.
    EXPECT_EQ(list(), (std::vector<std::string>{"S00003.DAT", "S00001.DAT"}));

    del("all images");
    EXPECT_FALSE(exists(snap + "S00001.PNG"));
    EXPECT_FALSE(exists(snap + "S00003.DAT"));
    EXPECT_EQ(list().size(), 0u);
}

// The card's folder swapped for a link to the data folder after the list was made: a delete goes
// through the card's own folders and removes nothing the link leads to.
TEST_F(ReviewFiles, DeleteFollowsNoFolderSwappedForALink) {
    TempDir data;
    const std::string snap = card(0, "SNAPSHOT/");
    std::filesystem::create_directories(snap);
    writeSnapshotThumbnail(snap + "S00001.DAT", 0, {true, 100});
    writeFile(snap + "S00001.PNG", "p");
    // Builds the list while the folder is still real. The swap below is not followed by an
    // invalidation, so the delete still finds its entry and gets as far as the files; an unknown
    // name would remove nothing and prove nothing.
    ASSERT_EQ(list().size(), 1u);
    writeSnapshotThumbnail(data.file("S00001.DAT"), 0, {true, 100});
    writeFile(data.file("S00001.PNG"), "the unit's");
    const auto before = treeOf(data.path());
    std::filesystem::rename(card(0, "SNAPSHOT"), card(0, "OLD"));
    ASSERT_EQ(symlink(data.path().c_str(), card(0, "SNAPSHOT").c_str()), 0);
    // Sent without del(), which would insist on the status DELETED; here only the files count.
    MSG_DELETE_IMAGE m = {};
    m.header.Cmd = CMD_ID_DELETE_IMAGE;
    strcpy(m.FileName, "/mnt/mmc0/SNAPSHOT/S00001.DAT");
    ASSERT_TRUE(T_MMC_bHandleReviewMail(&m.header));
    EXPECT_EQ(treeOf(data.path()), before);
    EXPECT_TRUE(exists(card(0, "OLD/S00001.PNG")));
}

// The view and navigation tasks page through the list while the card task deletes.
TEST_F(ReviewFiles, ListSharedWhileDeleting) {
    const std::string snap = card(0, "SNAPSHOT/");
    std::filesystem::create_directories(snap);
    for (int i = 1; i <= 40; i++) {
        char n[16];
        snprintf(n, sizeof n, "S%05d.DAT", i);
        // The capture times rise with the number, so S00040 is at the head and the deletes below
        // start at the tail.
        writeSnapshotThumbnail(snap + n, 0, {true, (U32)i});
    }
    std::atomic<bool> done{false};
    std::thread reader([&] {
        char name[THUMBNAIL_NAME_SIZE], next[THUMBNAIL_NAME_SIZE];
        U32 pos;
        while (!done) {
            // An entry may vanish between two look-ups. The next one then finds no such name, the
            // walk ends and the outer loop starts again from the head. Nothing is asserted here,
            // as any result is valid while entries disappear.
            for (THUMBNAIL_TYPE t = T_MMC_eFindFirstThumbNail(name, &pos); t != THUMBNAIL_NONE;
                 t = T_MMC_eFindNextThumbNailImage(name, next, &pos), memcpy(name, next, sizeof name)) {
            }
            T_MMC_eFindLastThumbNailImage(name, &pos);
        }
    });
    for (int i = 1; i <= 40; i++) {
        char n[64];
        snprintf(n, sizeof n, "/mnt/mmc0/SNAPSHOT/S%05d.DAT", i);
        del(n);
        // Throws the list away after deletes 10, 20, 30 and 40, so that it is also rebuilt from
        // the card while the reader is paging.
        if (i % 10 == 0) T_MMC_vInvalidateThumbNailList();
    }
    // Must come before the join, or the reader would never stop. A failed ASSERT inside del()
    // returns only from del(), so the thread is still joined; destroying it unjoined would end the
    // program.
    done = true;
    reader.join();
    EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 0u);
}

}  // namespace

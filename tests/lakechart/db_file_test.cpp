#include "lakechart/db_file.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures/lake_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/qmk_setup.h"

using tessix_test::LakeHeap;
using tessix_test::TempDir;
using tessix_test::writeFile;

namespace {

// A cache of the given size, built afresh at the next keyed open.
class Cache {
public:
    explicit Cache(int bytes = 1048576) {
        InitReadBuffer(1);
        READ_BUFFER_SIZE = bytes;
    }
    TempDir dir;
    LakeHeap heap;

    // Reads size bytes at pos of a keyed file: what came back.
    std::string read(const std::string& name, long pos, int size) {
        FILE* f = db_fopen2(dir.file(name).c_str());
        if (!f) return "<no file>";
        std::string out((size_t)size, '\0');
        db_fseek(f, pos, SEEK_SET);
        const int n = db_fread(&out[0], 0, size, f);
        m_position = db_ftell(f);
        db_fclose(f);
        out.resize(n > 0 ? (size_t)n : 0);
        return out;
    }
    long position() const { return m_position; }

private:
    long m_position = -1;
};

const char kOld[] = "abcdefghijklmnopqrstuvwxyz";
const char kNew[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A read that comes from the card sees the file as it is now; one from the cache as it was.
TEST(LakeReadCache, SameReadIsServedFromMemory) {
    const struct {
        const char* what;
        int first, second;
        bool cached;
    } cases[] = {{"8 then 8", 8, 8, true}, {"8 then 12", 8, 12, false}, {"12 then 8", 12, 8, false}};
    for (const auto& c : cases) {
        Cache cache;
        writeFile(cache.dir.file("tile.bin"), kOld);
        EXPECT_EQ(cache.read("tile.bin", 4, c.first), std::string(kOld + 4, (size_t)c.first)) << c.what;
        writeFile(cache.dir.file("tile.bin"), kNew);
        const std::string again = cache.read("tile.bin", 4, c.second);
        EXPECT_EQ(again, std::string((c.cached ? kOld : kNew) + 4, (size_t)c.second)) << c.what;
        EXPECT_EQ(cache.position(), 4 + c.second) << c.what << ": the position moves on either way";
    }
}

TEST(LakeReadCache, KeysFoldCaseAndExtension) {
    const struct {
        const char* path;
        const char* key;
    } keys[] = {{"/card/Tkmark/QMgrdDEF.BIN", "qmgrddef"},
                {"c:\\card\\qmgrddef.txt", "qmgrddef"},
                {"Long_Name_Of_File.bin", "long_name"},
                {"x.tar.gz", "x.tar"},
                {"dir.d/noext", "noext"},
                {"/card/.bin", ""}};
    for (const auto& k : keys) {
        char key[DB_KEY_SIZE];
        DB_vFileKey(k.path, key);
        EXPECT_STREQ(key, k.key) << k.path;
    }
    // One key, one slot: the second file's read is answered with the first one's bytes.
    Cache cache;
    writeFile(cache.dir.file("Data.BIN"), kOld);
    writeFile(cache.dir.file("data.idx"), kNew);
    EXPECT_EQ(cache.read("Data.BIN", 0, 8), "abcdefgh");
    EXPECT_EQ(cache.read("data.idx", 0, 8), "abcdefgh");
    EXPECT_EQ(NumOpenedFiles, 1);
}

TEST(LakeReadCache, ThirtyThirdKeyRestartsTheSlotTable) {
    Cache cache;
    for (int i = 0; i < 33; i++) writeFile(cache.dir.file("f" + std::to_string(i) + ".bin"), kOld);
    for (int i = 0; i < 32; i++) cache.read("f" + std::to_string(i) + ".bin", 0, 4);
    EXPECT_EQ(NumOpenedFiles, 32);
    EXPECT_EQ(nInBuffer, 32);
    cache.read("f32.bin", 0, 4);
    EXPECT_EQ(NumOpenedFiles, 1);
    EXPECT_STREQ(OpenedFiles[0], "f32");
    EXPECT_EQ(nInBuffer, 1) << "only the new file's read";
    writeFile(cache.dir.file("f0.bin"), kNew);
    EXPECT_EQ(cache.read("f0.bin", 0, 4), "ABCD") << "the first file's read is gone";
}

TEST(LakeReadCache, FullCacheIsEmptiedAndLargeReadsBypassIt) {
    Cache cache(64);
    writeFile(cache.dir.file("a.bin"), std::string(200, 'a'));
    writeFile(cache.dir.file("b.bin"), std::string(kOld) + kOld);
    cache.read("a.bin", 0, 30);
    cache.read("b.bin", 0, 30);
    EXPECT_EQ(nInBuffer, 2);
    // 64 bytes or more can never be kept: read directly, the cache stays as it is.
    EXPECT_EQ(cache.read("a.bin", 10, 100), std::string(100, 'a'));
    EXPECT_EQ(cache.position(), 110);
    EXPECT_EQ(nInBuffer, 2);
    EXPECT_EQ(NumOpenedFiles, 2);
    // 30 more do not fit beside 60: the cache starts again with b alone.
    EXPECT_EQ(cache.read("b.bin", 30, 10), std::string(kOld + 4, 10));
    EXPECT_EQ(nInBuffer, 1);
    EXPECT_EQ(NumOpenedFiles, 1);
    EXPECT_STREQ(OpenedFiles[0], "b");
}

TEST(LakeReadCache, FailedOpenKeepsFailingWithoutTheCard) {
    Cache cache;
    EXPECT_EQ(cache.read("late.bin", 0, 4), "<no file>");
    writeFile(cache.dir.file("late.bin"), kOld);
    EXPECT_EQ(cache.read("late.bin", 0, 4), "<no file>");
    ClearReadBuffer(0, -1);
    EXPECT_EQ(cache.read("late.bin", 0, 4), "abcd") << "a new slot table tries again";
}

// "READBUF=0" in a card's parameter file turns every keyed read into a plain read.
TEST(LakeReadCache, ParameterFileCanSwitchItOff) {
    Cache cache;
    tessix_test::LakeCard card;
    card.hasParams = true;
    card.params = "READBUF=0\n";
    ASSERT_EQ(QMKToZvlInit(tessix_test::writeLakeCard(cache.dir.file("Tkmark"), card).c_str()), 15);
    EXPECT_EQ(READ_BUFFER_SIZE, 0);
    writeFile(cache.dir.file("tile.bin"), kOld);
    EXPECT_EQ(cache.read("tile.bin", 0, 8), "abcdefgh");
    writeFile(cache.dir.file("tile.bin"), kNew);
    EXPECT_EQ(cache.read("tile.bin", 0, 8), "ABCDEFGH");
    EXPECT_EQ(NumOpenedFiles, 0);
    EXPECT_EQ(CurrentOpenFile, -1);
}

TEST(LakeReadCache, ShareOfRepeatedBytes) {
    Cache cache;
    writeFile(cache.dir.file("t.bin"), kOld);
    BufferedRead(nullptr, -2, 0, nullptr);
    for (int i = 0; i < 4; i++) cache.read("t.bin", 0, 10);
    EXPECT_EQ(BufferedRead(nullptr, -2, 0, nullptr), 75);
    EXPECT_EQ(BufferedRead(nullptr, -2, 0, nullptr), 0) << "counted afresh";
}

}  // namespace

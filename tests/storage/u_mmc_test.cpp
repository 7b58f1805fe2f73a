// Block-buffered card files: both interfaces, block alignment, seeks and the brand picture.

#include "storage/u_mmc.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/fs.h"

using namespace tessix_test;

namespace {

// Stepping by 7 runs through 256 different byte values before it repeats, so data that lands a few
// bytes off fails a comparison. Another seed gives other bytes at the same index.
std::vector<U8> pattern(size_t n, U8 seed = 1) {
    std::vector<U8> v(n);
    for (size_t i = 0; i < n; i++) v[i] = (U8)(i * 7 + seed);
    return v;
}

// Counts the writes a stream gets and can make them short.
struct Sink {
    std::vector<size_t> writes;
    // The default, the largest size_t, takes each write whole. A test lowers it to force short
    // writes and raises it again to let the rest through.
    size_t limit = ~size_t(0);  // bytes a write takes at most
    std::vector<U8> data;
};

ssize_t sinkWrite(void* c, const char* buf, size_t n) {
    Sink* s = (Sink*)c;
    // Records the size asked for, not the size taken, so a test can check how large a block was
    // handed over.
    s->writes.push_back(n);
    const size_t put = n < s->limit ? n : s->limit;
    s->data.insert(s->data.end(), buf, buf + put);
    return (ssize_t)put;
}

// The stream is unbuffered so that each write reaches sinkWrite at once and its short count comes
// back to the caller; with stdio's own buffer in between, neither would show until a flush. The
// Sink must outlive the stream.
FILE* sinkFile(Sink* s) {
    cookie_io_functions_t io = {nullptr, sinkWrite, nullptr, nullptr};
    FILE* f = fopencookie(s, "wb", io);
    setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

class BufferedIoTest : public ::testing::Test {
protected:
    void SetUp() override { vInitRuntime(); }
    // gtest builds a new fixture for each test, so file names may repeat between tests without
    // clashing.
    TempDir dir;
};

TEST_F(BufferedIoTest, OpenRefusesModesAndMissingFiles) {
    writeFile(dir.file("a"), "x");
    // The file exists, so a null result here comes from the mode alone.
    for (const char* mode : {"r+", "rw", "", "R", "w+"}) EXPECT_EQ(U_MMC_psBufferedOpen(dir.file("a").c_str(), mode, nullptr, 0), nullptr) << mode;
    EXPECT_EQ(U_MMC_psBufferedOpen(dir.file("none").c_str(), "rb", nullptr, 0), nullptr);
    // Only regular files, never through a link.
    symlink(dir.file("a").c_str(), dir.file("link").c_str());
    EXPECT_EQ(U_MMC_psBufferedOpen(dir.file("link").c_str(), "rb", nullptr, 0), nullptr);
    EXPECT_EQ(U_MMC_psBufferedOpen(dir.file("link").c_str(), "ab", nullptr, 0), nullptr);
    EXPECT_EQ(U_MMC_psBufferedOpen(dir.path().c_str(), "rb", nullptr, 0), nullptr);
}

TEST_F(BufferedIoTest, StreamReadsTellsAndSeeks) {
    const std::vector<U8> file = pattern(10000);
    writeBytes(dir.file("f"), file);
    BUFFERED_IO_CONTROL* p = U_MMC_psBufferedOpen(dir.file("f").c_str(), "rb", nullptr, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->bAllocated);
    EXPECT_EQ(p->numBufferSize, 4096);
    U8 got[6000];
    // 5000 bytes take one full 4096-byte buffer and 904 bytes of the next, so the copy has to
    // carry on across a refill.
    EXPECT_EQ(U_MMC_nBufferedRead(got, 5000, p), 5000);
    EXPECT_EQ(0, memcmp(got, file.data(), 5000));
    EXPECT_EQ(U_MMC_nBufferedTell(p), 5000);
    // Back by one inside the held block: pointer and count only, no file access.
    const long stream = ftell(p->pFile);
    // Position 5000 lies 904 bytes into the second block, so 4999 is still in the buffer.
    EXPECT_EQ(U_MMC_nBufferedSeek(p, -1, 1), 0);
    EXPECT_EQ(ftell(p->pFile), stream);
    EXPECT_EQ(U_MMC_nBufferedTell(p), 4999);
    // The rows run in order on one stream. A refused seek returns -1 and leaves the position
    // alone: 10001 is past the end and -20000 from 10000 falls before the start, so both stay at
    // 10000. The end itself, 10000, is a valid target.
    struct Case {
        S32 offset, origin, ret, pos;
    } cases[] = {
        {100, 0, 0, 100},     {-100, 2, 0, 9900},  {8192, 0, 0, 8192}, {10000, 0, 0, 10000},
        {10001, 0, -1, 10000}, {-1, 0, -1, 10000}, {1, 2, -1, 10000},  {0, 3, -1, 10000},
        {-20000, 1, -1, 10000}, {4095, 0, 0, 4095},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U_MMC_nBufferedSeek(p, c.offset, c.origin), c.ret) << c.offset << "," << c.origin;
        EXPECT_EQ(U_MMC_nBufferedTell(p), c.pos) << c.offset << "," << c.origin;
        const S32 n = U_MMC_nBufferedRead(got, 10, p);
        // The read after each seek proves that the buffer matches the reported position: at 4095
        // it crosses a block edge, at 10000 it gives 0.
        EXPECT_EQ(n, c.pos + 10 <= 10000 ? 10 : 10000 - c.pos);
        EXPECT_EQ(0, memcmp(got, file.data() + c.pos, (size_t)n));
        // Undoes the read, so the next row starts from this row's position, which a refused or
        // relative seek depends on.
        U_MMC_nBufferedSeek(p, c.pos, 0);
    }
    // Reading 10 when 6 are left gives 6.
    U_MMC_nBufferedSeek(p, 9994, 0);
    EXPECT_EQ(U_MMC_nBufferedRead(got, 10, p), 6);
    EXPECT_EQ(U_MMC_nBufferedWrite(got, 1, p), 0);
    EXPECT_EQ(U_MMC_nBufferedClose(p), 0);
}

TEST_F(BufferedIoTest, LentBufferIsKept) {
    writeBytes(dir.file("f"), pattern(100));
    static U8 lent[512];
    BUFFERED_IO_CONTROL* p = U_MMC_psBufferedOpen(dir.file("f").c_str(), "r", lent, sizeof lent);
    ASSERT_NE(p, nullptr);
    // The flag tells the close whether the buffer is its own to free.
    EXPECT_FALSE(p->bAllocated);
    EXPECT_EQ(p->pcBuffer, lent);
    EXPECT_EQ(U_MMC_nBufferedClose(p), 0);  // lent must not reach the pool's free
}

TEST_F(BufferedIoTest, StreamWritesWholeBlocks) {
    struct Case {
        size_t bytes;
        const char* mode;
    } cases[] = {{4096, "wb"}, {10, "w"}, {9000, "wb"}, {0, "w"}};
    // All rows reuse one path, so each open must also empty the file the row before left: after
    // 4096 bytes, the 10-byte row expects size 0 before its close.
    for (const Case& c : cases) {
        const std::string path = dir.file("w");
        BUFFERED_IO_CONTROL* p = U_MMC_psBufferedOpen(path.c_str(), c.mode, nullptr, 0);
        ASSERT_NE(p, nullptr);
        const std::vector<U8> data = pattern(c.bytes, 3);
        EXPECT_EQ(U_MMC_nBufferedWrite(data.data(), (S32)c.bytes, p), (S32)c.bytes);
        EXPECT_EQ(U_MMC_nBufferedTell(p), (S32)c.bytes);
        // A flush succeeds even when a partial block stays behind: of 9000 bytes 8192 are in the
        // file and 808 wait for the close.
        EXPECT_EQ(U_MMC_nBufferedFlush(p), 0);
        EXPECT_EQ(readBytes(path).size(), c.bytes / 4096 * 4096) << "only whole blocks before the close";
        // A write stream refuses to seek or read, and the final comparison shows that trying did
        // not disturb the pending bytes.
        EXPECT_EQ(U_MMC_nBufferedSeek(p, 0, 0), -1);
        U8 b;
        EXPECT_EQ(U_MMC_nBufferedRead(&b, 1, p), 0);
        EXPECT_EQ(U_MMC_nBufferedClose(p), 0);
        EXPECT_EQ(readBytes(path), data);
    }
}

TEST_F(BufferedIoTest, AppendKeepsTheFileAndAlignsBlocks) {
    struct Case {
        size_t before, added;
    } cases[] = {{5000, 10}, {0, 10}, {4096, 5000}, {8191, 2}};
    for (const Case& c : cases) {
        const std::string path = dir.file("a" + std::to_string(c.before));
        const std::vector<U8> head = pattern(c.before, 5), tail = pattern(c.added, 9);
        // With nothing before, no file is made, so the append open has to create it.
        if (c.before) writeBytes(path, head);
        BUFFERED_IO_CONTROL* p = U_MMC_psBufferedOpen(path.c_str(), "ab", nullptr, 0);
        ASSERT_NE(p, nullptr);
        // The position counts from the start of the file, not from where appending began.
        EXPECT_EQ(U_MMC_nBufferedTell(p), (S32)c.before);
        EXPECT_EQ(U_MMC_nBufferedWrite(tail.data(), (S32)c.added, p), (S32)c.added);
        EXPECT_EQ(U_MMC_nBufferedClose(p), 0);
        std::vector<U8> want = head;
        want.insert(want.end(), tail.begin(), tail.end());
        EXPECT_EQ(readBytes(path), want) << c.before;
    }
}

TEST_F(BufferedIoTest, StreamShortWriteKeepsBlockPending) {
    Sink sink;
    sink.limit = 1000;
    BUFFERED_IO_CONTROL* p = U_MMC_psBufferedOpen(dir.file("w").c_str(), "wb", nullptr, 0);
    ASSERT_NE(p, nullptr);
    // The close acts on whichever stream the record holds, so the real one is kept aside and
    // closed by the test.
    FILE* real = p->pFile;
    p->pFile = sinkFile(&sink);
    const std::vector<U8> data = pattern(5000);
    EXPECT_EQ(U_MMC_nBufferedWrite(data.data(), 5000, p), 4096) << "the call ends at the short write";
    // The sink took 1000 of the 4096 buffered bytes, which leaves 3096.
    EXPECT_EQ(p->numCount, 3096);
    sink.limit = ~size_t(0);
    // Resumes after the 4096 bytes the call accepted, not after the 1000 written; sending the
    // pending 3096 again would duplicate them.
    EXPECT_EQ(U_MMC_nBufferedWrite(data.data() + 4096, 904, p), 904);
    EXPECT_EQ(U_MMC_nBufferedClose(p), 0);
    EXPECT_EQ(sink.data, data);
    LS_fclose(real);
}

TEST_F(BufferedIoTest, StreamShortCloseKeepsRecord) {
    Sink sink;
    sink.limit = 0;
    BUFFERED_IO_CONTROL* p = U_MMC_psBufferedOpen(dir.file("w").c_str(), "wb", nullptr, 0);
    ASSERT_NE(p, nullptr);
    FILE* real = p->pFile;
    p->pFile = sinkFile(&sink);
    EXPECT_EQ(U_MMC_nBufferedWrite("abc", 3, p), 3);
    // The three bytes fit in the buffer, so the failure first appears here. The record stays valid
    // and a second close can retry.
    EXPECT_EQ(U_MMC_nBufferedClose(p), -1);
    EXPECT_NE(p->pcBuffer, nullptr);
    sink.limit = ~size_t(0);
    EXPECT_EQ(U_MMC_nBufferedClose(p), 0);
    EXPECT_EQ(std::string(sink.data.begin(), sink.data.end()), "abc");
    LS_fclose(real);
}

TEST_F(BufferedIoTest, CommandInterface) {
    Sink sink;
    FILE* f = sinkFile(&sink);
    BUFFERED_IO_CONTROL rec = {};
    // Commands 0 and 7 report success and leave the record without a buffer.
    EXPECT_TRUE(U_MMC_bBufferedIO(0, &rec, nullptr, 0, f));
    EXPECT_TRUE(U_MMC_bBufferedIO(7, &rec, nullptr, 0, f));
    EXPECT_EQ(rec.pcBuffer, nullptr);
    EXPECT_FALSE(U_MMC_bBufferedIO(BUFFERED_WRITE, &rec, (void*)"x", 1, f)) << "no buffer";
    ASSERT_TRUE(U_MMC_bBufferedIO(INITIALIZE_WRITE, &rec, nullptr, 0, f));
    EXPECT_TRUE(rec.bAllocated);
    const std::vector<U8> data = pattern(4096 + 100);
    EXPECT_TRUE(U_MMC_bBufferedIO(BUFFERED_WRITE, &rec, (void*)data.data(), 4096, f));
    EXPECT_TRUE(sink.writes.empty()) << "the buffer is written when more comes";
    // A short buffer write: false, the rest kept pending, nothing lost.
    sink.limit = 1000;
    EXPECT_FALSE(U_MMC_bBufferedIO(BUFFERED_WRITE, &rec, (void*)(data.data() + 4096), 100, f));
    ASSERT_EQ(sink.writes.size(), 1u);
    EXPECT_EQ(sink.writes[0], 4096u);
    sink.limit = ~size_t(0);
    // The failed call took none of its 100 bytes, so the same 100 are passed again; the stream
    // interface returns a count instead.
    EXPECT_TRUE(U_MMC_bBufferedIO(BUFFERED_WRITE, &rec, (void*)(data.data() + 4096), 100, f));
    EXPECT_TRUE(U_MMC_bBufferedIO(CLOSE_WRITE, &rec, nullptr, 0, f));
    EXPECT_EQ(rec.pcBuffer, nullptr);
    EXPECT_EQ(sink.data, data);

    const std::vector<U8> file = pattern(4102);
    writeBytes(dir.file("r"), file);
    FILE* r = fopen(dir.file("r").c_str(), "rb");
    static U8 lent[4096];
    BUFFERED_IO_CONTROL in = {};
    ASSERT_TRUE(U_MMC_bBufferedIO(INITIALIZE_READ, &in, lent, sizeof lent, r));
    U8 got[4102] = {};
    EXPECT_TRUE(U_MMC_bBufferedIO(BUFFERED_READ, &in, got, 4092, r));
    EXPECT_TRUE(U_MMC_bBufferedIO(BUFFERED_READ, &in, got, 0, r));
    // The result is false because 20 bytes were asked for, yet the 10 that remain are still
    // delivered, as the comparison of all 4102 shows.
    EXPECT_FALSE(U_MMC_bBufferedIO(BUFFERED_READ, &in, got + 4092, 20, r)) << "10 left";
    EXPECT_EQ(0, memcmp(got, file.data(), 4102));
    EXPECT_TRUE(U_MMC_bBufferedIO(CLOSE_READ, &in, nullptr, 0, r));
    EXPECT_EQ(in.pcBuffer, nullptr);
}

TEST_F(BufferedIoTest, BrandPicture) {
    const S32 size = U_MMC_nTarnmarkImageSize();
    EXPECT_EQ(size, 169495);
    S32 pos = 0;
    U8 head[8];
    EXPECT_EQ(U_MMC_nTarnmarkImageRead(head, 8, &pos), 8);
    EXPECT_EQ(0, memcmp(head, "\x89PNG\r\n\x1a\n", 8));
    // The position advances by the bytes delivered: from 169494 a request for 10 gives 1 and stops
    // at the end. A zero or negative count gives 0 and does not move it.
    struct Case {
        S32 pos, n, got, after;
    } cases[] = {{169494, 10, 1, 169495}, {169495, 10, 0, 169495}, {0, 0, 0, 0}, {5, -1, 0, 5}};
    for (const Case& c : cases) {
        U8 buf[16];
        pos = c.pos;
        EXPECT_EQ(U_MMC_nTarnmarkImageRead(buf, c.n, &pos), c.got);
        EXPECT_EQ(pos, c.after);
    }
}

}  // namespace

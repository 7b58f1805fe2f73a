// The page file layer and the local reader: block sizes, the ends of files, failures, bindings and
// the set-up's registrations.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "pilotbook/gp3_html.h"
#include "runtime/h_memory.h"

namespace {

// Stands in for the parser behind the reader: it notes the size of each block and returns a chosen
// answer. The stream's target points back at this object, so a Blocks must not be copied or moved
// while in use.
struct Blocks {
    HTStream stream{put, this};
    std::vector<int> sizes;
    int answer = HT_OK;
    static int put(HTStream* me, const char*, int l) {
        auto* self = static_cast<Blocks*>(me->target);
        self->sizes.push_back(l);
        return self->answer;
    }
};

class FileLayer : public testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        ht_initHTML();
        // Keeps a value set in the caller's environment from reaching the tests.
        unsetenv("TESSIX_ROOT");
    }
    std::string file(const std::string& name, size_t size) {
        const std::string path = m_dir.file(name);
        EXPECT_TRUE(tessix_test::writeFile(path, std::string(size, 'x')));
        return path;
    }
    tessix_test::TempDir m_dir;
    // Reads the whole file through the reader; the status it ended with.
    int readAll(const std::string& path, Blocks& b) {
        HTRequest req = {};
        HT_FILE* f = nullptr;
        EXPECT_EQ(HTFileOpen(&req, path.c_str(), &f), 0);
        HTInputStream* r = HTANSIReader_new(f, &b.stream);
        EXPECT_STREQ(r->isa, "ANSIReader");
        const int status = HTANSIReader_read(r);
        // The reader goes first, while its file is still open. The close that follows must still
        // succeed, which shows that freeing the reader leaves the file to its owner.
        HTANSIReader_free(r);
        EXPECT_EQ(HTFileClose(f), 0);
        return status;
    }
};

TEST_F(FileLayer, BlocksAndEnds) {
    // 1300 bytes arrive as 512 + 512 + 276. A file of exactly 512 gives no empty block after it,
    // and an empty file delivers nothing but still counts as loaded.
    const struct {
        size_t size;
        std::vector<int> blocks;
    } cases[] = {{512, {512}}, {0, {}}, {1300, {512, 512, 276}}, {1, {1}}};
    for (const auto& c : cases) {
        Blocks b;
        EXPECT_EQ(readAll(file("blocks.pbp", c.size), b), HT_LOADED) << c.size;
        EXPECT_EQ(b.sizes, c.blocks) << c.size;
    }
}

TEST_F(FileLayer, RefusedBlockEndsTheRead) {
    Blocks b;
    b.answer = HT_WOULD_BLOCK;
    EXPECT_EQ(readAll(file("refused.pbp", 2000), b), HT_WOULD_BLOCK);
    // 2000 bytes would take four blocks. The first refusal stops the read, and the stream's own
    // answer comes back as the status.
    EXPECT_EQ(b.sizes, std::vector<int>{512});
}

// A card whose first read fails while more bytes follow.
struct FlakyCard {
    std::string bytes = std::string(100, 'p');
    long pos = 0;
    int reads = 0;
    static ssize_t read(void* c, char* buf, size_t size) {
        auto* me = static_cast<FlakyCard*>(c);
        // Only the first call fails, so a reader that tried again would get the 100 bytes and the
        // test would see a block.
        if (me->reads++ == 0) return -1;
        const size_t n = std::min(size, me->bytes.size() - (size_t)me->pos);
        memcpy(buf, me->bytes.data() + me->pos, n);
        me->pos += (long)n;
        return (ssize_t)n;
    }
    // stdio learns the new position through off, so it has to be written back.
    static int seek(void* c, off64_t* off, int whence) {
        auto* me = static_cast<FlakyCard*>(c);
        me->pos = whence == SEEK_SET ? (long)*off : me->pos + (long)*off;
        *off = me->pos;
        return 0;
    }
};

TEST_F(FileLayer, ReadOfNothingBeforeTheEndEndsTheLoad) {
    FlakyCard card;
    // The empty entries are write and close. Nothing frees the card, which lives on the stack and
    // has to outlast the stream.
    cookie_io_functions_t io = {FlakyCard::read, nullptr, FlakyCard::seek, nullptr};
    HT_FILE f = {fopencookie(&card, "rb", io), 1, 0, 0};
    ASSERT_NE(f.fileid, nullptr);
    Blocks b;
    HTInputStream* r = HTANSIReader_new(&f, &b.stream);
    // A read that brings nothing is not taken for the end of the file: otherwise a failing card
    // would pass as a complete, empty page. The end mark therefore stays 0 as well.
    EXPECT_EQ(HTANSIReader_read(r), HT_ERROR);
    EXPECT_TRUE(b.sizes.empty());
    EXPECT_EQ(f.end, 0u);
    HTANSIReader_free(r);
    fclose(f.fileid);
}

TEST_F(FileLayer, MissingFile) {
    HTRequest req = {};
    // Starts as a junk pointer, so the null check proves that the failed open cleared it. The
    // plain HT_FILE below is filled with junk for the same reason.
    HT_FILE* f = reinterpret_cast<HT_FILE*>(1);
    EXPECT_EQ(HTFileOpen(&req, m_dir.file("none.pbp").c_str(), &f), -1);
    EXPECT_EQ(f, nullptr);
    EXPECT_STREQ(req.errorText, "fopen");
    EXPECT_EQ(req.nErrors, 1);
    HT_FILE plain = {reinterpret_cast<FILE*>(1), 1, 1, 9};
    EXPECT_EQ(pb_fileopen("/nonexistent/x", &plain), -1);
    EXPECT_EQ(plain.fileid, nullptr);
    EXPECT_EQ(plain.offset, 0u);
    EXPECT_EQ(HTFileClose(nullptr), -1);
    EXPECT_EQ(HTANSIReader_new(nullptr, nullptr), nullptr);
}

TEST_F(FileLayer, ReadsAtTheirOffsets) {
    const std::string path = m_dir.file("words.bin");
    // The length is given because the zero bytes would otherwise end the string early. The seven
    // bytes are read as a long, a word and a byte, lowest byte first: 01 02 03 04 gives
    // 0x04030201.
    ASSERT_TRUE(tessix_test::writeFile(path, std::string("\x01\x02\x03\x04\x00\x00\x07", 7)));
    HT_FILE a = {}, b = {};
    ASSERT_EQ(pb_fileopen(path.c_str(), &a), 0);
    ASSERT_EQ(pb_fileopen(path.c_str(), &b), 0);
    EXPECT_EQ(a.start, 1u);
    EXPECT_EQ(pb_readlong(&a), 0x04030201u);
    EXPECT_EQ(pb_readbyte(&b), 1);
    EXPECT_EQ(pb_readword(&a), 0);
    EXPECT_EQ(pb_readbyte(&a), 7);
    // Both handles are open on the same file, but each keeps its own offset: b is still at 1 after
    // a has read everything.
    EXPECT_EQ(b.offset, 1u);
    EXPECT_EQ(pb_readbyte(&b), 2);
    // n goes in as the room in the buffer and comes back as the bytes read, here 0 at the end of
    // the file.
    U32 n = 16;
    char buf[16];
    EXPECT_EQ(pb_readblock(buf, &n, &a), 1);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(pb_fileclose(&a), 0);
    EXPECT_EQ(pb_fileclose(&b), 0);
}

TEST_F(FileLayer, BindingsAndSetUp) {
    // The suffix decides the type whatever its case, and an unknown or absent suffix gives
    // www/unknown.
    const struct {
        const char* name;
        const char* type;
    } cases[] = {{"x.pbp", "text/html"},    {"/a/b/INDEX.HTM", "text/html"}, {"p.html", "text/html"},
                 {"pic.jpg", "image/jpeg"}, {"notes.txt", "text/plain"},     {"archive.zip", "www/unknown"},
                 {"README", "www/unknown"}};
    for (const auto& c : cases) EXPECT_STREQ(HTBind_getFormat(c.name), c.type) << c.name;
    // No outside viewers, even where a display server is named.
    setenv("DISPLAY", ":0", 1);
    HTPresenterInit();
    EXPECT_EQ(HTPresentation_count(), 0);
    // The environment outlives the test, so the variable is taken out again.
    unsetenv("DISPLAY");
    EXPECT_TRUE(HTProtocol_isRegistered("file"));
    EXPECT_FALSE(HTProtocol_isRegistered("http"));
}

TEST_F(FileLayer, Urls) {
    // A null local means the address must be refused: another scheme, or a relative name with no
    // base. Otherwise the base loses its last part before the relative name is joined, so
    // ../index.pbp from pb/sub/ ends in pb/.
    struct {
        const char* url;
        const char* base;
        const char* local;
    } cases[] = {
        {"file:///mnt/mmc0/devediro/charts/pb/index.pbp", nullptr, "/mnt/mmc0/devediro/charts/pb/index.pbp"},
        {"./2.pbp", "file:///mnt/mmc0/devediro/charts/pb/1.pbp", "/mnt/mmc0/devediro/charts/pb/2.pbp"},
        {"../index.pbp", "file:///mnt/mmc0/devediro/charts/pb/sub/index.pbp",
         "/mnt/mmc0/devediro/charts/pb/index.pbp"},
        {"FILE:////mnt/mmc1/a.pbp", nullptr, "//mnt/mmc1/a.pbp"},
        {"file:///a%20b.pbp", nullptr, "/a b.pbp"},
        {"http://host/x.pbp", nullptr, nullptr},
        {"x.pbp", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        char* local = HTWWWToLocal(c.url, c.base);
        if (c.local) {
            ASSERT_NE(local, nullptr) << c.url;
            EXPECT_STREQ(local, c.local) << c.url;
        } else {
            EXPECT_EQ(local, nullptr) << c.url;
        }
        // The caller owns the returned string and gives it back to the runtime's allocator, not to
        // free.
        if (local) H_MEMORY_vFree(local);
    }
    char* www = HTLocalToWWW("/mnt/mmc0/x.pbp", "file");
    EXPECT_STREQ(www, "file:///mnt/mmc0/x.pbp");
    H_MEMORY_vFree(www);
    EXPECT_TRUE(HTURL_isAbsolute("file:///x"));
    EXPECT_FALSE(HTURL_isAbsolute("./x.pbp"));
    EXPECT_FALSE(HTURL_isAbsolute(nullptr));
    EXPECT_EQ(HTParse("rel.pbp", nullptr, PARSE_ALL), nullptr);
}

}  // namespace

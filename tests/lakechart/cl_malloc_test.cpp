#include "lakechart/cl_malloc.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

namespace {

// A heap of the given size on an 8-byte aligned buffer, released at the end of the scope.
class Heap {
public:
    explicit Heap(size_t bytes) : m_words((bytes + 7) / 8 + 1) { m_set = ClSetHeap(base(), bytes); }
    ~Heap() {
        void* given = nullptr;
        ClReleaseHeap(&given);
    }
    U8* base() { return reinterpret_cast<U8*>(m_words.data()); }
    int set() const { return m_set; }
    // Offset of a block handed out, from the heap's start.
    long at(const void* p) { return static_cast<const U8*>(p) - base(); }

private:
    std::vector<U64> m_words;
    int m_set;
};

TEST(LakeHeap, SetUpSizesAndRefusals) {
    U64 words[4];
    EXPECT_EQ(ClSetHeap(words, 15), 0);
    EXPECT_EQ(ClSetHeap(nullptr, 1024), 0);
    ASSERT_EQ(ClSetHeap(words, 16), 1);
    EXPECT_EQ(ClFreeMemorySize(), 8);  // two units, one of them the block header
    EXPECT_EQ(ClSetHeap(words, 32), 0) << "a second heap while one is set";
    void* p = cl_malloc(8);
    EXPECT_EQ(static_cast<U8*>(p), reinterpret_cast<U8*>(words) + 8);
    EXPECT_EQ(cl_malloc(1), nullptr) << "the whole heap is taken";
    cl_free(p);
    void* given = nullptr;
    EXPECT_EQ(ClReleaseHeap(&given), 1);
    EXPECT_EQ(given, words);
    EXPECT_EQ(ClSetHeap(words, 32), 1) << "a heap again after the release";
    ClReleaseHeap(&given);
}

TEST(LakeHeap, RequestsTakeWholeUnitsFromTheEndOfTheBlock) {
    const struct {
        size_t request;
        long units;
    } cases[] = {{1, 2}, {8, 2}, {9, 3}, {16, 3}, {17, 4}, {1000, 126}};
    for (const auto& c : cases) {
        Heap heap(4096);
        const long before = ClFreeMemorySize();
        void* p = cl_malloc(c.request);
        ASSERT_NE(p, nullptr) << c.request;
        EXPECT_EQ(before - ClFreeMemorySize(), c.units * 8) << c.request;
        EXPECT_EQ(unNumAllocUnits, (U32)c.units);
        // Cut from the end of the one free block: the block ends where the heap ends.
        EXPECT_EQ(heap.at(p), 4096 - c.units * 8 + 8) << c.request;
    }
}

TEST(LakeHeap, OneMebibyte) {
    Heap heap(1u << 20);
    EXPECT_EQ(ClFreeMemorySize(), 1048568);
    EXPECT_TRUE(cl_chkmalloc(1048568));
    EXPECT_FALSE(cl_chkmalloc(1048569));
    EXPECT_EQ(cl_malloc(1048569), nullptr) << "more than the heap holds";
    void* all = cl_malloc(1048568);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(heap.at(all), 8);
    cl_free(all);
    EXPECT_EQ(ClFreeMemorySize(), 1048568);
    EXPECT_EQ(ulMaxUnitsAllocated >= 131072u, true);
}

// Three blocks of two units are cut from a heap of eight: c, b, a from the start, two units left
// in front. Whatever the order of the frees, neighbours join: the four units of a and b take a
// request of four units again, and all eight one of seven once c is free too.
TEST(LakeHeap, NeighboursJoin) {
    const std::vector<std::vector<int>> orders = {{0, 1}, {1, 0}, {0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
    for (const auto& order : orders) {
        Heap heap(64);
        void* blocks[3];
        for (void*& b : blocks) b = cl_malloc(8);
        EXPECT_EQ(heap.at(blocks[0]), 56);
        EXPECT_EQ(heap.at(blocks[2]), 24);
        for (int i : order) cl_free(blocks[i]);
        EXPECT_EQ(unNumAllocUnits, (U32)(6 - 2 * order.size()));
        if (order.size() == 2) {
            void* joined = cl_malloc(24);
            ASSERT_NE(joined, nullptr) << "a and b joined";
            EXPECT_EQ(heap.at(joined), 40);
        } else {
            void* whole = cl_malloc(56);
            ASSERT_NE(whole, nullptr) << "the whole heap joined";
            EXPECT_EQ(heap.at(whole), 8);
        }
    }
}

// Exhaustion and fragmentation answer NULL; the heap goes on working.
TEST(LakeHeap, NoRoomAnswersNull) {
    Heap heap(96);  // 12 units
    std::vector<void*> blocks;
    for (int i = 0; i < 4; i++) blocks.push_back(cl_malloc(16));  // 3 units each
    EXPECT_EQ(ClFreeMemorySize(), -8) << "every unit is taken";
    EXPECT_EQ(cl_malloc(1), nullptr);
    cl_free(blocks[0]);
    cl_free(blocks[2]);
    EXPECT_EQ(cl_malloc(24), nullptr) << "six units free, but not together";
    cl_free(blocks[1]);
    void* joined = cl_malloc(64);
    EXPECT_NE(joined, nullptr);
    EXPECT_EQ(unNumAllocUnits, 12u);
}

// None of these may change the heap: afterwards the free room comes back whole.
TEST(LakeHeap, BadRequestsAndFreesAreIgnored) {
    Heap heap(256);
    void* a = cl_malloc(40);
    void* b = cl_malloc(40);
    const long freeBefore = ClFreeMemorySize();
    const U32 unitsBefore = unNumAllocUnits;
    int local = 0;

    testing::internal::CaptureStdout();
    EXPECT_EQ(cl_malloc(0), nullptr);
    cl_free(nullptr);
    cl_free(&local);                   // outside the heap
    cl_free(static_cast<U8*>(a) + 3);  // not a block boundary
    cl_free(heap.base() + 256 + 64);   // just past the heap
    cl_free(a);
    cl_free(a);  // twice
    cl_free(b);
    cl_free(b);  // twice, after joining its neighbour
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("request 0 bytes"), std::string::npos) << log;
    EXPECT_NE(log.find("ptr is NULL"), std::string::npos) << log;
    EXPECT_NE(log.find("free already"), std::string::npos) << log;

    EXPECT_EQ(unNumAllocUnits, unitsBefore - 12);
    EXPECT_EQ(ClFreeMemorySize(), freeBefore + 96);
    void* all = cl_malloc(248);
    ASSERT_NE(all, nullptr) << "the heap is one block again";
    EXPECT_EQ(heap.at(all), 8);
}

TEST(LakeHeapDeathTest, UseWithoutAHeapIsFatal) {
    tessix_test::TempDir dir;
    setenv("TESSIX_CWD", dir.path().c_str(), 1);
    EXPECT_EXIT(
        {
            tessix_test::vInitRuntime();
            cl_malloc(8);
        },
        ::testing::ExitedWithCode(10), "");
    const std::string text = tessix_test::readFile(dir.file("FATAL.LOG"));
    EXPECT_NE(text.find("error: Heap ptr is NULL in ClMalloc.c at 574"), std::string::npos) << text;
}

TEST(LakeHeap, DumpListsTheFreeBlocksAndPauses) {
    tessix_test::vInitRuntime();
    tessix_test::TestClock clock;
    Heap heap(128);
    void* a = cl_malloc(8);
    cl_malloc(8);
    cl_free(a);  // two free blocks: the front and a's
    const U64 t0 = clock.nowMs();
    testing::internal::CaptureStdout();
    ClDumpFreeList();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(clock.nowMs() - t0, 2000u);
    EXPECT_NE(log.find("Heap Size: 16 units\t128 bytes"), std::string::npos) << log;
    EXPECT_NE(log.find("Index:1 "), std::string::npos) << log;
    EXPECT_NE(log.find("size:12 \tbytes:96"), std::string::npos) << log;
    EXPECT_NE(log.find("Index:2 "), std::string::npos) << log;
    EXPECT_NE(log.find("size:2 \tbytes:16"), std::string::npos) << log;
    EXPECT_EQ(log.find("Index:3 "), std::string::npos) << log;
}

}  // namespace

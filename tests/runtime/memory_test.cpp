#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

using tessix_test::kTestTasks;
using tessix_test::TaskRunner;
using tessix_test::TempDir;
using tessix_test::vInitRuntime;
using tessix_test::vRunAsTask;

namespace {
// Whether a pool block belongs to the class of the given usable size: a reallocation to exactly
// that size keeps a block in place only then (otherwise it moves, and p follows it).
bool inClass(void*& p, U32 usable) {
    void* q = H_MEMORY_pvRealloc(p, usable);
    bool same = q == p;
    p = q;
    return same;
}
}  // namespace

TEST(Pools, SizeClassesAndAlignment) {
    vInitRuntime();
    struct Case {
        U32 request;
        U32 usable;
    } cases[] = {{1, 60}, {60, 60}, {61, 340}, {340, 340}, {341, 1024}, {4097, 8796}, {819896, 819896}};
    for (const Case& c : cases) {
        void* p = H_MEMORY_pvMalloc(c.request);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ((uintptr_t)p % 16, 0u) << c.request;
        memset(p, 0xAB, c.usable);  // the whole usable size is ours
        EXPECT_TRUE(inClass(p, c.usable)) << c.request;
        H_MEMORY_vFree(p);
    }
}

TEST(Pools, ExhaustedClassFallsBackToLargerOnes) {
    vInitRuntime();
    std::vector<void*> small;
    for (int i = 0; i < 4050; i++) small.push_back(H_MEMORY_pvMallocNoWait(20));
    for (void* p : small) ASSERT_NE(p, nullptr);
    void* next = H_MEMORY_pvMalloc(20);
    H_MEMORY_vFree(small.back());  // class 1 has room again, so the check below cannot move down
    small.pop_back();
    EXPECT_TRUE(inClass(next, 340));
    H_MEMORY_vFree(next);
    for (void* p : small) H_MEMORY_vFree(p);
}

TEST(Pools, NoWaitGivesNoneWhenEveryFittingClassIsExhausted) {
    vInitRuntime();
    std::vector<void*> big;
    while (void* p = H_MEMORY_pvMallocNoWait(500000)) big.push_back(p);
    EXPECT_EQ(big.size(), 8u);
    // A waiting allocation returns once another task frees a block.
    TaskRunner freer(kTestTasks[0], [&] {
        L_CLOCK_Sleep(30);
        H_MEMORY_vFree(big.back());
    });
    void* p = H_MEMORY_pvMalloc(500000);
    EXPECT_EQ(p, big.back());
    freer.Join();
    big.pop_back();
    H_MEMORY_vFree(p);
    for (void* b : big) H_MEMORY_vFree(b);
}

TEST(Pools, ReallocKeepsOrMovesByClass) {
    vInitRuntime();
    char* p = static_cast<char*>(H_MEMORY_pvMalloc(300));
    for (int i = 0; i < 340; i++) p[i] = (char)i;
    EXPECT_EQ(H_MEMORY_pvRealloc(p, 100), p);
    char* q = static_cast<char*>(H_MEMORY_pvRealloc(p, 1000));
    ASSERT_NE(q, p);
    for (int i = 0; i < 340; i++) ASSERT_EQ(q[i], (char)i);
    // A smaller request moves the data down into the smaller class.
    char* r = static_cast<char*>(H_MEMORY_pvRealloc(q, 10));
    ASSERT_NE(r, q);
    for (int i = 0; i < 60; i++) ASSERT_EQ(r[i], (char)i);
    H_MEMORY_vFree(r);
    void* c = H_MEMORY_pvCalloc(10, 30);
    for (int i = 0; i < 300; i++) ASSERT_EQ(static_cast<char*>(c)[i], 0);
    H_MEMORY_vFree(c);
}

TEST(Pools, DumpMailAcknowledgesOrFrees) {
    vInitRuntime();
    vRunAsTask(kTestTasks[0], [] {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
        m->msghdr.sema = 103;
        H_MEMORY_vDumpMail(&m->msghdr);
        EXPECT_EQ(L_SEMA_WaitTicks(103, 0), 0);  // acknowledged
        EXPECT_EQ(H_MEMORY_vFree(m), 0);         // and still ours to free
    });
}

// Maps cannot be given back: each of these tests runs in a process of its own.
TESSIX_PROCESS_PER_TEST(MemoryMaps);

TEST(MemoryMaps, CreateAllocateFree) {
    vInitRuntime();
    alignas(16) static U8 body[4 * 32];
    MAP map = L_MEM_Create(body, 32, 4);
    ASSERT_GT(map, 0);
    EXPECT_EQ(L_MEM_GetBlockSize(map), 32);
    EXPECT_EQ(L_MEM_Create(nullptr, 32, 4), -lsMAP_INVALID);
    void* a = L_MEM_Allocate(map);
    void* b = L_MEM_Allocate(map);
    EXPECT_EQ(a, body);
    EXPECT_EQ(b, body + 32);
    EXPECT_EQ(L_MEM_Free(map, body + 8), -lsMAP_CROSSED);
    EXPECT_EQ(L_MEM_Free(map, body + 4 * 32), -lsMAP_CROSSED);
    EXPECT_EQ(L_MEM_Free(map, a), 0);
    EXPECT_EQ(L_MEM_Allocate(map), a);  // the lowest free block again
    L_MEM_Allocate(map);
    L_MEM_Allocate(map);
    EXPECT_EQ(L_MEM_Allocate(map), nullptr);
    EXPECT_EQ(L_MEM_AllocateWaitTicks(map, 30), nullptr);
    EXPECT_EQ(L_MEM_Free(9, a), -lsMAP_INVALID);
    EXPECT_EQ(L_MEM_GetBlockSize(0), -lsMAP_INVALID);
}

TEST(MemoryMaps, EveryBlockIsHandedOutOnceWhateverTheOrderOfFrees) {
    vInitRuntime();
    alignas(16) static U8 body[6 * 16];
    MAP map = L_MEM_Create(body, 16, 6);
    ASSERT_GT(map, 0);
    std::vector<void*> taken;
    for (int i = 0; i < 6; i++) taken.push_back(L_MEM_Allocate(map));
    for (int i : {3, 0, 5}) EXPECT_EQ(L_MEM_Free(map, taken[i]), 0);
    EXPECT_EQ(L_MEM_Free(map, taken[3]), 0);  // twice: still one free block
    std::set<void*> again;
    for (int i = 0; i < 3; i++) again.insert(L_MEM_Allocate(map));
    EXPECT_EQ(again, (std::set<void*>{taken[0], taken[3], taken[5]}));
    EXPECT_EQ(L_MEM_Allocate(map), nullptr);
}

TEST(PoolsDeathTest, TooLargeARequestIsFatal) {
    TempDir dir;
    setenv("TESSIX_CWD", dir.path().c_str(), 1);
    EXPECT_EXIT(
        {
            vInitRuntime();
            H_MEMORY_pvMalloc(819897);
        },
        ::testing::ExitedWithCode(10), "");
    // A count and size whose product wraps to a small number.
    EXPECT_EXIT(
        {
            vInitRuntime();
            H_MEMORY_pvCalloc(0x10000, 0x10001);
        },
        ::testing::ExitedWithCode(10), "");
    const std::string text = tessix_test::readFile(dir.file("FATAL.LOG"));
    EXPECT_NE(text.find("error: Requesting a partition that is too large in src/runtime/h_memory.cpp at "),
              std::string::npos)
        << text;
}

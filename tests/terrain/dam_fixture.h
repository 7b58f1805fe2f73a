#pragma once
// What the dataset library's tests share: a block cache over memory of the test's own, an empty
// dataset manager, datasets written into a temporary folder, and little-endian patches.

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "fixtures/dam_writer.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "terrain/dam_dataset.h"

namespace dam_test {

namespace dam = tessix_test::dam;

inline void put16(std::vector<U8>& b, size_t at, U32 v) {
    b[at] = (U8)v;
    b[at + 1] = (U8)(v >> 8);
}
inline void put32(std::vector<U8>& b, size_t at, U32 v) {
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}
inline void putF64(std::vector<U8>& b, size_t at, double d) {
    U64 u;
    memcpy(&u, &d, 8);
    put32(b, at, (U32)u);
    put32(b, at + 4, (U32)(u >> 32));
}

class DamLib : public ::testing::Test {
protected:
    tessix_test::TempDir dir;
    std::vector<U8> memory;

    void SetUp() override {
        tessix_test::vInitRuntime();
        initCache(64, 4096);
        DatasetMgr_DatasetMgr(&gDatasetMgr);
    }
    void TearDown() override {
        DatasetMgr_OpenDataset(&gDatasetMgr, "");  // drops every tile, kept or not
        DatasetMgr_CloseDataset(&gDatasetMgr);
        ReleaseBlockCache();
        SetLoadBlockCallback(DoLoadBlock);
    }
    void initCache(S32 records, S32 size) {
        ReleaseBlockCache();
        memory.assign((size_t)records * size, 0);
        ASSERT_EQ(InitBlockCache(records, size, memory.data()), records * size);
    }
    // Writes the dataset as "d.DDS" with its tile files; returns the index path.
    std::string write(const dam::Dataset& d, const std::string& name = "d.DDS") {
        std::string path = dir.file(name);
        EXPECT_TRUE(dam::write(d, path));
        return path;
    }
    std::string tilePath(const dam::Dataset& d, size_t file) { return dir.file(d.names[file]); }
    std::string open(const dam::Options& o, dam::Dataset* out = nullptr) {
        dam::Dataset d = dam::build(o);
        std::string path = write(d);
        EXPECT_EQ(DatasetMgr_OpenDataset(&gDatasetMgr, path.c_str()), 1);
        if (out) *out = d;
        return path;
    }
};

}  // namespace dam_test

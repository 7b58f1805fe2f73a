#include "sonar/s_tsu.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TSU_STORE_COLUMN filled(U8* buf, U32 len, U8 fill) {
    TSU_STORE_COLUMN c{};
    c.u8SampleFactor = 3;
    c.u32SamplesInStore = len;
    c.au8Data = buf;
    if (buf)
        for (U32 i = 0; i < len; i++) buf[i] = (U8)(fill + i);
    c.Location = {TRUE, 1234, -5678};
    c.fDepthMetres = 12.5f;
    c.u32SmoothedDepthInSamples = 321;
    c.bNoiseTooHighForBlend = TRUE;
    c.u32TimeStamp = 99;
    c.u32TSUDataLength = len;
    c.HeadingSource = HEADING_SOURCE_COMPASS;
    c.fHeadingTrueDegrees = 270.0f;
    c.u32PingIndex = 17;
    return c;
}

TEST(TsuColumn, ResetKeepsBufferLengthSmoothedDepthAndPosition) {
    std::vector<U8> buf(16);
    for (U8* b : {buf.data(), (U8*)nullptr}) {
        TSU_STORE_COLUMN c = filled(b, 16, 9);
        S_TSU_vResetColumn(&c);
        EXPECT_EQ(c.u8SampleFactor, 1);
        EXPECT_EQ(c.u32SamplesInStore, 0u);
        EXPECT_EQ(c.fDepthMetres, 0.0f);
        EXPECT_EQ(c.fHeadingTrueDegrees, 0.0f);
        EXPECT_FALSE(c.bNoiseTooHighForBlend);
        EXPECT_FALSE(c.Location.bPositionValid);
        EXPECT_EQ(c.u32TimeStamp, 0u);
        EXPECT_EQ(c.HeadingSource, HEADING_SOURCE_NO_DATA);
        EXPECT_EQ(c.u32PingIndex, 0u);
        EXPECT_EQ(c.au8Data, b);
        EXPECT_EQ(c.u32TSUDataLength, 16u);
        EXPECT_EQ(c.u32SmoothedDepthInSamples, 321u);
        EXPECT_EQ(c.Location.s32LongitudeMM, 1234);
        EXPECT_EQ(c.Location.s32LatitudeMM, -5678);
    }
    EXPECT_EQ(buf, std::vector<U8>(16, 0));
}

TEST(TsuColumn, CopyKeepsTheDestinationBuffer) {
    std::vector<U8> a(32), b(32, 0xEE);
    const TSU_STORE_COLUMN src = filled(a.data(), 20, 40);
    TSU_STORE_COLUMN dst{};
    dst.au8Data = b.data();
    dst.u32TSUDataLength = 32;
    S_TSU_vCopyTsuColumn(&dst, &src);
    EXPECT_EQ(dst.au8Data, b.data());
    EXPECT_EQ(dst.u32TSUDataLength, 20u);
    EXPECT_EQ(dst.fDepthMetres, 12.5f);
    EXPECT_EQ(dst.u32TimeStamp, 99u);
    EXPECT_EQ(dst.fHeadingTrueDegrees, 270.0f);
    EXPECT_EQ(dst.HeadingSource, HEADING_SOURCE_COMPASS);
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 20, b.begin()));
    EXPECT_EQ(b[20], 0xEE);  // only the source's length moves
    // Without a buffer only the record is copied.
    TSU_STORE_COLUMN none{};
    S_TSU_vCopyTsuColumn(&none, &src);
    EXPECT_EQ(none.au8Data, nullptr);
    EXPECT_EQ(none.u32PingIndex, 17u);
}

}  // namespace

#pragma once
// Runs the chart database reader on charts written by fixtures/vkit_db.h, through the block cache,
// as the chart task does: each read happens on the chart task under a recovery point.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vectorkit/ch_read.h"
#include "fixtures/test_runtime.h"
#include "fixtures/vkit_db.h"
#include "vectorkit/gp2chart.h"

namespace kit_test {

using tessix_test::vkit::Body;
using tessix_test::vkit::Bytes;
using tessix_test::vkit::Db;
using tessix_test::vkit::MapDb;
using tessix_test::vkit::MapSpec;
using tessix_test::vkit::Mask;

class KitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the chart to a file and opens it in the block cache; the slot.
    S32 open(const Bytes& bytes);
    // Runs fn as the chart task under a recovery point: true when it returned, false when a read
    // of the card failed inside it. Nothing with a destructor may be created inside fn around a
    // read that can fail.
    bool read(const std::function<void()>& fn);

    tessix_test::TempDir m_dir;
    int m_files = 0;
};

// The map context of the chart's first map: zoom exponent `scale` (14: one chart pixel per window
// pixel) in a window of w x h screen pixels around `centre` (map pixels; (0, 0) puts the window at
// the map's lower-left corner), margin 0; the record cursor on the chart. Call inside read().
void vSetUpMap(MAPCONTEXT2* m, S32 slot, SINT scale = 14, SINT w = 512, SINT h = 512, POINT centre = {0, 0});

// A square map of 1000 km from the origin with 1024 x 1024 stored pixels (zoom exponents up to 15).
MapSpec sSquareMap();

}  // namespace kit_test

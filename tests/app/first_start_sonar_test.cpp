// A unit's very first start, on a data folder that holds only what the factory wrote, going straight
// to work without the chart disclaimer: the start's restore of the factory settings goes out while
// the sonar tasks are still setting up, and the unit must still use the transducer it found and
// offer its sonar views.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/key_device.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/unit_log.h"
#include "fixtures/unit_process.h"
#include "platform/dd_keyboard.h"

namespace {

using tessix_test::TempDir;
using tessix_test::UnitProcess;

constexpr int kStartWait = 90000;  // ms: sanitizer builds on a loaded machine start slowly

class FirstStartSonar : public ::testing::Test {
protected:
    void TearDown() override { m_unit.Stop(); }
    TempDir m_root, m_data;
    UnitProcess m_unit{m_root.path(), m_data.path()};
    std::unique_ptr<tessix_test::KeyDevice> m_keys;
};

TESSIX_PROCESS_PER_TEST(FirstStartSonar);

TEST_F(FirstStartSonar, TheTransducerFoundBringsTheSonarViews) {
    ASSERT_TRUE(UnitProcess::bStoreSettings(m_data.path()));
    m_keys = std::make_unique<tessix_test::KeyDevice>(m_root.path());
    m_unit.Start({"nodisclaimer"});
    ASSERT_TRUE(m_unit.LeaveSplash(*m_keys, kStartWait)) << m_unit.Log();
    // Running: every task has had its start (a view may have come before the splash was left).
    ASSERT_TRUE(m_unit.Logged(tessix_test::kUnitRuns, kStartWait, true)) << m_unit.Log();
    // VIEW until the 2D sonar view shows (the quick set-up of the first start is closed on the
    // way): without a transducer the views go round the snapshot and chart views only.
    EXPECT_TRUE(m_unit.ToView(*m_keys, 21, 20)) << m_unit.Log();
    EXPECT_TRUE(m_unit.Running()) << m_unit.Log();
}

}  // namespace

// The analogue-input task: it releases and acknowledges its mail and keeps the analogue inputs
// read, from stand-in files holding binary words or lines of text.

#include "sensors/t_idle.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/h_coproc.h"
#include "sensor_task_fixture.h"

namespace {

using tessix_test::eventually;
using tessix_test::SensorTask;

class AdcTask : public SensorTask {};

TEST_F(AdcTask, ReleasesItsMailAndReadsTheInputs) {
    std::filesystem::create_directories(m_root->path() + "/dev");
    tessix_test::writeFile(m_root->path() + "/dev/ainput0", "2130\n");
    tessix_test::writeFile(m_root->path() + "/dev/ainput1", std::string("\x67\x09", 2));
    tessix_test::writeFile(m_root->path() + "/dev/ainput2", " 2400 \n");
    tessix_test::vRunAsTask(tessix_test::kSender, [] { H_COPROC_vInitialize(); });
    ASSERT_TRUE(H_COPROC_bAdcOpen());
    m_task = std::make_unique<tessix_test::TaskRunner>(tessix_test::kSensorTask, T_ADC_vMain);
    flush(M_ADC);  // returns once the task has acknowledged it
    // One reading writes "AD05", "AD00" and "AD02" in that order.
    ASSERT_TRUE(eventually([] { return fetchU32(FCC("AD02")) != 0xFFFFFFFF; }));
    EXPECT_EQ(fetchU32(FCC("AD05")), 2130u << 4) << "a line of text";
    EXPECT_EQ(fetchU32(FCC("AD00")), 2407u << 4) << "a binary word";
    EXPECT_EQ(fetchU32(FCC("AD02")), 2400u << 4);
    tessix_test::writeFile(m_root->path() + "/dev/ainput0", "1900\n");
    EXPECT_TRUE(eventually([] { return fetchU32(FCC("AD05")) == 1900u << 4; }))
        << "edits are read while it runs";
}

}  // namespace

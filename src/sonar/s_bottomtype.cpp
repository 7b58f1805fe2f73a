/*
 * Measures two echo energies around the bottom of a ping and keeps a smoothed value of each in
 * file-level state. BTUpdate sums the samples of a window at the bottom and of one just above it,
 * corrects them for absorption and gain, and passes both to smooth. InvalidBtData counts the calls
 * since the last BTUpdate and lets the hardness lapse. The getters give a value with its flag; -1
 * stands for no value.
 */
#include "sonar/s_bottomtype.h"

#include <cmath>
#include <cstdio>

#include "sonar/t_n_process.h"

static double m_dBTGain = 1.0;
static double m_dHardness = -1.0;
static double m_dVegetation = -1.0;
static BOOLEAN m_bHardnessValid = FALSE;
static BOOLEAN m_bVegetationValid = FALSE;
static S32 m_s32HardnessFiltCnt = 0;
static S32 m_s32VegetationFiltCnt = 0;
static S32 m_s32PingCnt = 0;

void S_BOTTOMTYPE_vReset(void) {
    m_dBTGain = 1.0;
    m_dHardness = m_dVegetation = -1.0;
    m_bHardnessValid = m_bVegetationValid = FALSE;
    m_s32HardnessFiltCnt = m_s32VegetationFiltCnt = m_s32PingCnt = 0;
}

// The negated test also catches NaN, which becomes -100 dB. 10 dB gives a factor of 10.
void SetBTGain(double dDBValue) {
    // The gain is a setting: keep the factor finite whatever was stored.
    if (!(dDBValue >= -100.0)) dDBValue = -100.0;
    if (dDBValue > 100.0) dDBValue = 100.0;
    m_dBTGain = pow(10.0, dDBValue / 10.0);
    printf("m_dBTGain %f\n", m_dBTGain);
}

// The counter stops at 21, so each later call clears the hardness again until BTUpdate sets it
// back to 0.
void InvalidBtData(void) {
    if (m_s32PingCnt < 21) {
        m_s32PingCnt++;
        return;
    }
    m_s32HardnessFiltCnt = 0;
    m_bHardnessValid = FALSE;
    m_dHardness = -1.0;
}

BOOLEAN bGetBtBHValue(double* BhValue) {
    *BhValue = m_dHardness;
    return m_bHardnessValid;
}
BOOLEAN bGetBtVegValue(double* VegValue) {
    *VegValue = m_dVegetation;
    return m_bVegetationValid;
}

namespace {

// Smooths one measurement into a run; valid from the 11th measurement of the run.
void smooth(bool measured, double x, double& value, S32& count, BOOLEAN& valid) {
    if (!measured) {
        count = 0;
        valid = FALSE;
        value = -1.0;
        return;
    }
    if (count == 0) {
        value = x;
        count = 1;
        return;
    }
    value = 0.88 * value + 0.12 * x;
    // The count is 1 after the first measurement and 10 after the tenth, where it stops; the
    // eleventh is the first to find it above 9.
    if (count > 9)
        valid = TRUE;
    else
        count++;
}

}  // namespace

void BTUpdate(const PING_DESCRIPTOR* pPing, float d, WATER_TYPE eWaterType) {
    m_s32PingCnt = 0;
    const U32 period = pPing->u32SamplePeriodMicroSeconds;
    const U32 speed = g_u32SpeedOfSoundInWater.load(std::memory_order_relaxed);
    const U32 n = pPing->u32NumberOfSamples > PING_MAX_SAMPLES ? PING_MAX_SAMPLES : pPing->u32NumberOfSamples;
    if (period == 0 || speed == 0 || !pPing->pu8RawSonarData) return;
    // Nearest sample to an echo time. At 10 m, 1500 m/s and 26 us, 2.0e7 / 1500 = 13333 us gives
    // sample 513. The limits keep the conversion to U32 defined.
    auto idx = [period, speed](double twoWayMicros) -> U32 {
        const double us = twoWayMicros / speed;
        const U32 t = us <= 0 ? 0 : (us >= 4e9 ? 4000000000u : (U32)us);
        return (U32)((period / 2 + (U64)t) / period);
    };
    // Metres of range per sample: 26 us at 1500 m/s gives 0.0195.
    const float m = (float)(period * speed * 5e-7);
    const double a = eWaterType == WATER_FRESH ? 0.04 : 0.08;
    const U8* x = pPing->pu8RawSonarData;
    // y(i)^2 = 10^(x/80) * 10^(i*a*m/10): a table of the first factor, a running product of the second.
    struct LevelTable {
        double d[256];
        LevelTable() {
            for (int v = 0; v < 256; v++) d[v] = pow(10.0, v * 0.0125);
        }
    };
    static const LevelTable s_level;
    const double* s_adLevel = s_level.d;
    const double step = pow(10.0, a * m * 0.1);
    // Sums from up to but not including to, which must not pass n; both callers test that first.
    auto energy = [&](U32 from, U32 to) {
        double sum = 0;
        double absorption = pow(10.0, from * a * m * 0.1);
        for (U32 i = from; i < to; i++) {
            sum += s_adLevel[x[i]] * absorption;
            absorption *= step;
        }
        return sum;
    };

    // The window runs from 0.97 to 1.3 times the depth: 9.7 to 13 m for a bottom at 10 m.
    const U32 end = idx((double)d * 2600000.0);
    const U32 start = idx((double)d * 1940000.0);
    const bool hardness = end < n;
    const double H = hardness ? m * (m_dBTGain * 0.1) * energy(start, end) : 0;

    const U32 top = idx(((double)d - 0.45) * 2000000.0);
    const U32 bottom = idx(((double)d - 0.15) * 2000000.0);
    // Above 1.05 m the window, 0.45 to 0.15 m over the bottom, starts at a range of more than 0.6
    // m.
    const bool vegetation = bottom < n && d > 1.05f;
    const double V = vegetation ? (m_dBTGain * 0.1) * 5 * m * energy(top, bottom) : 0;

    // A window that does not fit the ping ends its run, and the eleven measurements start over.
    smooth(hardness, H, m_dHardness, m_s32HardnessFiltCnt, m_bHardnessValid);
    smooth(vegetation, V, m_dVegetation, m_s32VegetationFiltCnt, m_bVegetationValid);
}

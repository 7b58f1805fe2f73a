/*
 * Turns paddle-wheel pulses into a water speed. H_SPEED_bGetSpeed takes the time and pulses since
 * its last call, and H_SPEED_bSpeedFromPulses applies the calibration of the matching frequency
 * band. The time marker, first-call flag and last plausibility persist between calls without a
 * lock, which suits a single polling task.
 */
#include "platform/h_speed.h"

#include "platform/dd_speed.h"
#include "runtime/l_timer.h"
#include "runtime/u_convert.h"

namespace {

// Calibration per pulse-frequency band of about ten pulses per second.
const float SpeedConvFactor[11] = {2.206389f, 2.002723f, 1.765111f, 1.629334f, 1.700742f, 1.833f,
                                   1.866945f, 1.866945f, 1.900889f, 1.934801f, 1.918803f};
constexpr float kMostPlausible = 50.0f;  // m/s

U32 s_u32Time = 0;  // the elapsed-time marker
BOOLEAN firstAccess = 1;
BOOLEAN s_bFound = 0;

}  // namespace

void H_SPEED_vInit(void) {
    DD_SPEED_vInit();
}

BOOLEAN H_SPEED_bSpeedFromPulses(U32 pulses, U32 ms, float* speed) {
    const float f = (float)pulses / ((float)ms * 0.001f);
    // 25 pulses in 1000 ms are 25 per second: band (25 - 1) / 10 = 2, and 25 * 1.765111 * 0.1
    // gives about 4.41 knots. Rates from 101 up share band 10.
    int band = ((int)f - 1) / 10;
    if (band > 10) band = 10;
    if (band < 0) band = 0;
    const float knots = f * SpeedConvFactor[band] * 0.1f;
    *speed = (float)dConvertToInternal(knots, D_SPEED, U_KNOTS);
    return *speed <= kMostPlausible;
}

BOOLEAN H_SPEED_bGetSpeed(float* speed) {
    if (firstAccess) {
        L_TIMER_GetElapsed(&s_u32Time);
        firstAccess = 0;
        DD_SPEED_u32GetPulses();
        return s_bFound;
    }
    const U32 ticks = L_TIMER_GetElapsed(&s_u32Time);
    const U32 pulses = DD_SPEED_u32GetPulses();
    // Zero time would be a zero divisor in the conversion; *speed stays unwritten here.
    if (ticks == 0) return FALSE;
    if (pulses == 0) {
        *speed = 0;
        return s_bFound;
    }
    s_bFound = H_SPEED_bSpeedFromPulses(pulses, ticks, speed);
    return s_bFound;
}

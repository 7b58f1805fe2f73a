/*
 * Builds a ping descriptor over two sample buffers the generator owns, and writes noise and echoes
 * identically into both.
 */
#include "ping_generator.h"

#include <string.h>

namespace tessix_test {

// Both buffers have the full PING_MAX_SAMPLES whatever u32Samples says, and the descriptor points
// into them.
PingGenerator::PingGenerator(BEAM beam, U32 u32Samples, U32 u32FrequencyHz, U8 u8Transducer)
    : m_raw(PING_MAX_SAMPLES, 0), m_tvg(PING_MAX_SAMPLES, 0) {
    m_ping.Beam = beam;
    m_ping.u8TransmitPower = 1;
    m_ping.u32NumberOfSamples = u32Samples;
    m_ping.u32SamplePeriodMicroSeconds = 26;
    m_ping.u32TransmitFrequencyHertz = u32FrequencyHz;
    m_ping.u8Transducer = u8Transducer;
    m_ping.pu8RawSonarData = m_raw.data();
    m_ping.pu8TvgdData = m_tvg.data();
}

void PingGenerator::clear(U8 level) {
    memset(m_raw.data(), level, m_raw.size());
    memset(m_tvg.data(), level, m_tvg.size());
}

void PingGenerator::addNoise(U32 seed, U8 amplitude, U32 first) {
    U32 x = seed * 2654435761u + 1;
    for (U32 i = first; i < m_ping.u32NumberOfSamples; i++) {
        // The top byte of a linear congruential generator serves as noise; unsigned overflow
        // wraps, so a seed repeats exactly.
        x = x * 1664525u + 1013904223u;
        const U32 v = m_raw[i] + (x >> 24) % (amplitude + 1u);
        m_raw[i] = m_tvg[i] = (U8)(v > 255 ? 255 : v);
    }
}

void PingGenerator::addEcho(U32 start, U32 length, U8 level) {
    for (U32 i = start; i < start + length && i < PING_MAX_SAMPLES; i++) m_raw[i] = m_tvg[i] = level;
    const U32 peak = start + length / 4;
    if (peak < PING_MAX_SAMPLES) m_raw[peak] = m_tvg[peak] = (U8)(level > 251 ? 255 : level + 4);
}

U32 PingGenerator::indexOfMetres(float metres) {
    // A sample covers 0.019019 m, sound travelling there and back, so 10 m gives index 525.
    return (U32)(metres / (26.0f * 1463.0f * 5e-7f));
}

}  // namespace tessix_test

#pragma once
// Synthetic pings for the bottom finder's tests and benchmarks: a water column of background
// noise with flat echoes laid into it; the gain-corrected samples equal the raw ones.

#include <vector>

#include "sonar/t_n_process.h"

namespace tessix_test {

class PingGenerator {
public:
    PingGenerator(BEAM beam, U32 u32Samples, U32 u32FrequencyHz = 200000, U8 u8Transducer = 1);
    PingGenerator(const PingGenerator&) = delete;
    PingGenerator& operator=(const PingGenerator&) = delete;

    PING_DESCRIPTOR* ping() { return &m_ping; }
    // Every sample back to level.
    void clear(U8 level = 0);
    // Uniform noise 0..amplitude added on top from sample first on, reproducible from seed.
    void addNoise(U32 seed, U8 amplitude, U32 first = 0);
    // An echo of length samples at level from start on; its strongest raw sample, level + 4, lies
    // a quarter into it.
    void addEcho(U32 start, U32 length, U8 level);
    void setTime(U32 ms) { m_ping.u32TimeStampMilliSeconds = ms; }
    U8* raw() { return m_raw.data(); }
    U8* tvg() { return m_tvg.data(); }

    // Sample index of a depth in metres at the default speed of sound (1463 m/s) and 26 us.
    static U32 indexOfMetres(float metres);

private:
    std::vector<U8> m_raw;
    std::vector<U8> m_tvg;
    PING_DESCRIPTOR m_ping{};
};

}  // namespace tessix_test

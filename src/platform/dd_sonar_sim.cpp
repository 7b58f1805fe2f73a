#include "platform/dd_sonar_sim.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/dd_gps_sim.h"
#include "runtime/l_clock.h"

namespace {

constexpr U32 kBlockSize = 142;
constexpr U32 kSequenceSize = 34;
constexpr U32 kHeaderSize = 4;
constexpr U32 kDataOffset = kHeaderSize + kSequenceSize;
constexpr U32 kReceiveBlockSize = 89146;
constexpr U32 kRoom = kReceiveBlockSize - kDataOffset;
constexpr U32 kProgramSize = 22908;
constexpr U32 kDefaultSamplePeriodUs = 26;
constexpr double kSoundSpeed = 1463.0;  // m/s: fresh water, as the unit assumes at start
constexpr U32 kLongestPingMs = 250;
constexpr double kPi = 3.14159265358979323846;
constexpr U32 kDefaultSeed = 0x2545F491;
constexpr double kBoatSpeed = 1.5;  // m/s, what moves the side-looking bottom along
// Half the cone of the 200 kHz beam, which sets how fast the fish cross.
const double kReferenceHalfCone = 20.0 * kPi / 180.0;
// Fish come no nearer to the surface or to the bottom than this, in metres.
constexpr double kFishTop = 1.5;
constexpr double kFishAboveBottom = 1.2;
constexpr U64 kFishKeptMs = 60000;

// xorshift32: cheap, and the same sequence for the same seed.
struct Random {
    U32 s = 1;
    void seed(U32 v) { s = v ? v : 0x9E3779B9u; }
    U32 next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    double uniform() { return (next() >> 8) * (1.0 / 16777216.0); }
};

U32 hash3(U32 a, U32 b, U32 salt) {
    U32 h = a * 0x9E3779B1u ^ b * 0x85EBCA77u ^ salt;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double unit(U32 h) {
    return (h >> 8) * (1.0 / 16777216.0);
}

// How much stronger a return reads at a time after the transmit than the same return from far
// away, in sample steps: spreading and absorption at each frequency as this receiver sees them,
// known at these times and log-linear between them (linear below 1 ms). The unit's gain curves
// in their usual modes take it out again. The imaging frequencies lose everything within 50 ms.
enum CURVE { CURVE_50, CURVE_83, CURVE_200, CURVE_455, CURVE_800, CURVE_COUNT };
const double kCurveTimesUs[10] = {0, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 500000, 1000000};
const U8 kRangeGain[CURVE_COUNT][10] = {
    {200, 200, 186, 146, 131, 117, 95, 78, 42, 20}, {190, 190, 172, 130, 100, 81, 62, 48, 20, 16},
    {200, 111, 101, 88, 73, 59, 40, 29, 16, 12},    {120, 78, 44, 21, 15, 9, 5, 5, 5, 5},
    {140, 104, 62, 22, 13, 5, 5, 5, 5, 5},
};

double rangeGainAt(CURVE c, double us) {
    const U8* v = kRangeGain[c];
    if (us <= 0) return v[0];
    for (int k = 1; k < 10; k++) {
        if (us > kCurveTimesUs[k]) continue;
        const double t0 = kCurveTimesUs[k - 1], t1 = kCurveTimesUs[k];
        const double f = t0 == 0 ? us / t1 : std::log(us / t0) / std::log(t1 / t0);
        return v[k - 1] + (v[k] - v[k - 1]) * f;
    }
    return v[9];
}

// What one sequence pings, from its channel and start frequency.
struct Element {
    bool bTwoD = false, bSide = false, bDown = false;
    CURVE curve = CURVE_200;
    double halfCone = 0;  // fore and aft, radians
};

Element elementOf(const U8* seq) {
    Element e;
    const U16 f = (U16)(seq[1] | seq[2] << 8);
    switch (seq[0]) {
        case 0:
            e.bTwoD = true;
            e.curve = f < 60 ? CURVE_50 : (f < 100 ? CURVE_83 : CURVE_200);
            e.halfCone = (f < 100 ? 30.0 : 20.0) * kPi / 180.0;
            break;
        case 1:
        case 2:
            e.bSide = true;
            e.curve = f < 600 ? CURVE_455 : CURVE_800;
            break;
        case 3:
            e.bDown = true;
            e.curve = f < 600 ? CURVE_455 : CURVE_800;
            e.halfCone = 8.0 * kPi / 180.0;  // a thin fan across the boat
            break;
        default:
            break;  // a disabled pulse: the receiver hears only the water
    }
    return e;
}

struct Fish {
    U64 u64PassMs;
    U32 u32CrossingMs;
    double depth;
    double speed;
    U8 u8Size;
};

struct GainTable {
    U32 period = 0;
    std::vector<U8> v;
};

struct Sim {
    std::mutex lock;
    U32 seed = kDefaultSeed;
    U64 origin = 0;
    bool bStarted = false;
    // The transmit set and where the coprocessor is in it.
    std::vector<U8> block;
    U32 next = 0;
    U32 maxNoise = 0;
    // The scene.
    Random fishRandom, waterRandom;
    std::deque<Fish> fish;
    U64 nextFishMs = 0;
    double clutterReach = 1.8;
    GainTable gain[CURVE_COUNT];
    U8 speckle[256];
    std::vector<U8> scene = std::vector<U8>(kRoom);
};
// Never destroyed: the ping path may still use it while the process ends.
Sim& s_sim = *new Sim;
std::atomic<U64 (*)(void)> s_pfnClock{nullptr};

U32 le32(const U8* p) {
    return (U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24;
}
U16 le16(const U8* p) {
    return (U16)(p[0] | p[1] << 8);
}

U64 clockMs() {
    U64 (*pfn)(void) = s_pfnClock;
    return pfn ? pfn() : L_CLOCK_qwGetTimeInMillis();
}

// The caller holds the lock.
void restart(Sim& s) {
    s.origin = clockMs();
    s.bStarted = true;
    s.fishRandom.seed(s.seed ^ 0xA511E9B3u);
    s.waterRandom.seed(s.seed * 2654435761u + 1);
    s.fish.clear();
    s.nextFishMs = 800 + s.fishRandom.next() % 2000;
    s.clutterReach = 1.8;
    // Water-column speckle after the gain: mostly faint grains, now and then a brighter one.
    for (U32 k = 0; k < 256; k++) s.speckle[k] = (U8)std::lround(6.0 - 10.0 * std::log((k + 0.5) / 256.0));
}

U64 sceneMs(Sim& s) {
    if (!s.bStarted) restart(s);
    const U64 now = clockMs();
    return now > s.origin ? now - s.origin : 0;
}

// For tests: a bottom at this depth under the swell, 0 for none.
std::atomic<float> s_fFlatBottom{0.0f};

double bottomAt(U64 ms) {
    const double t = (double)ms / 1000.0;
    const float flat = s_fFlatBottom.load();
    if (flat > 0) return flat + 0.2 * std::sin(2 * kPi * t / 17.0);
    // Under the simulated receiver's boat the harbour's chart gives the depth; its small swell stays.
    float chart;
    if (DD_GPS_SIM_bDepthUnderBoat(&chart) && chart > 0.5f) return chart + 0.2 * std::sin(2 * kPi * t / 17.0);
    return 12.0 + 6.0 * std::sin(2 * kPi * t / 240.0) + 0.4 * std::sin(2 * kPi * t / 17.0);
}

// 0 soft to 1 hard: long stretches of mud and of rock, some fifteen seconds of change between.
double hardnessAt(U64 ms) {
    const double t = (double)ms / 1000.0;
    return 0.5 + 0.5 * std::tanh(2.5 * std::sin(2 * kPi * t / 150.0 + 1.0));
}

// Fish are drawn in passing order, so the same seed gives the same fish whenever one is asked for.
void ensureFish(Sim& s, U64 untilMs) {
    while (s.nextFishMs <= untilMs) {
        Fish f;
        f.u64PassMs = s.nextFishMs;
        f.u32CrossingMs = 2000 + s.fishRandom.next() % 2001;
        const double deepest = bottomAt(f.u64PassMs) - kFishAboveBottom;
        f.depth = kFishTop + s.fishRandom.uniform() * std::max(0.0, deepest - kFishTop);
        f.speed = 2.0 * f.depth * std::tan(kReferenceHalfCone) / (f.u32CrossingMs / 1000.0);
        const double r = s.fishRandom.uniform();
        f.u8Size = r < 0.55 ? 0 : (r < 0.88 ? 1 : 2);
        s.fish.push_back(f);
        s.nextFishMs += 1200 + s.fishRandom.next() % 4801;
    }
}

// Fish long gone from under the boat at scene time t.
void forgetFish(Sim& s, U64 t) {
    while (!s.fish.empty() && s.fish.front().u64PassMs + kFishKeptMs < t) s.fish.pop_front();
}

const U8* gainTable(Sim& s, CURVE c, U32 period) {
    GainTable& t = s.gain[c];
    if (t.period != period) {
        t.period = period;
        t.v.resize(kRoom);
        for (U32 i = 0; i < kRoom; i++) t.v[i] = (U8)std::lround(rangeGainAt(c, (double)i * period));
    }
    return t.v.data();
}

void raise(U8* scene, U32 i, double level) {
    if (level > scene[i]) scene[i] = (U8)(level > 255 ? 255 : level);
}

// Near the transducer: its ring-down, then a band of clutter from waves and bubbles under the
// surface, reaching deeper on some pings than on others.
void surfaceClutter(Sim& s, U8* scene, U32 n, double mps) {
    s.clutterReach += (s.waterRandom.uniform() - 0.5) * 0.2;
    s.clutterReach = std::min(2.6, std::max(1.2, s.clutterReach));
    const U32 ring = std::min(n, (U32)(0.12 / mps) + 1);
    for (U32 i = 0; i < ring; i++) scene[i] = 230;
    const double amplitude = 170.0 + 50.0 * s.waterRandom.uniform();
    const U32 end = std::min(n, (U32)(s.clutterReach / mps));
    for (U32 i = ring; i < end; i++) {
        const double r = i * mps / s.clutterReach;
        raise(scene, i, amplitude * (1.0 - r * r) * (0.45 + 0.55 * (s.waterRandom.next() & 255) / 255.0));
    }
}

// One bottom return: a ramp over the pulse, a strong plateau as long as the cone's footprint, then
// a tail that a hard bottom holds longer. Stops where it has faded.
void bottomReturn(Sim& s, U8* scene, U32 n, double mps, double start, double peak, double plateau,
                  double tail, double pulse) {
    const double q = std::exp(-mps / tail), qLong = std::exp(-mps / 1.0);
    double decay = 1.0, longDecay = 1.0;
    for (U32 i = (U32)std::max(0.0, start / mps); i < n; i++) {
        const double x = i * mps - start;
        if (x < 0) continue;
        const double texture = 0.85 + 0.15 * (s.waterRandom.next() & 255) / 255.0;
        double level;
        if (x < pulse) {
            level = peak * (x + mps) / (pulse + mps);
        } else if (x < plateau) {
            level = peak * texture;
        } else {
            decay *= q;
            longDecay *= qLong;
            level = (peak * decay + 0.15 * peak * longDecay) * texture;
            if (level < 2) break;
        }
        raise(scene, i, level);
    }
}

void fishEchoes(Sim& s, U8* scene, U32 n, double mps, U64 t, const Element& e, double pulse) {
    const double widen = std::tan(e.halfCone) / std::tan(kReferenceHalfCone);
    forgetFish(s, t);
    ensureFish(s, t + (U64)(2000 * std::max(1.0, widen)) + 1);
    for (const Fish& f : s.fish) {
        const double dt = ((double)t - (double)f.u64PassMs) / 1000.0;
        const double x = f.speed * dt;
        const double edge = f.depth * std::tan(e.halfCone);
        if (std::fabs(x) > edge) continue;
        const double slant = std::sqrt(f.depth * f.depth + x * x);
        const double off = x / edge;
        const double amplitude = (115.0 + 35.0 * f.u8Size) * (1.0 - 0.5 * off * off);
        const double length = 0.10 + 0.04 * f.u8Size + pulse;
        const U32 from = (U32)(slant / mps), count = (U32)(length / mps) + 1;
        for (U32 j = 0; j < count && from + j < n; j++) {
            const U32 edgeDistance = std::min(j, count - 1 - j);
            raise(scene, from + j, amplitude * (edgeDistance >= 2 ? 1.0 : (edgeDistance + 1) / 3.0));
        }
    }
}

// The side-looking bottom from straight below out to the range: fading with range, a texture that
// moves along with the boat, and now and then a rock with its acoustic shadow behind it.
void sideBottom(Sim& s, U8* scene, U32 n, double mps, U64 t, double depth, double hard, U32 salt) {
    constexpr double kAlongCell = 0.4, kRangeCell = 0.3;
    const double along = (double)t / 1000.0 * kBoatSpeed / kAlongCell;
    const U32 ia = (U32)along;
    const double fa = along - ia;
    const U32 first = (U32)(depth / mps);
    if (first >= n) return;
    const U32 cells = (U32)((n * mps) / kRangeCell) + 2;
    double previous = 0;
    U32 shadow = 0;
    for (U32 c = (U32)(depth / kRangeCell); c < cells; c++) {
        const double tex = (1 - fa) * unit(hash3(ia, c, salt)) + fa * unit(hash3(ia + 1, c, salt));
        const double r0 = std::max(depth, c * kRangeCell);
        double level = (85.0 + 75.0 * hard) * std::pow(depth / r0, 0.8) * (0.55 + 0.6 * tex);
        const bool rock = unit(hash3(ia, c, salt ^ 0x5bd1e995u)) < 0.012;
        if (rock) {
            level = 225.0;
            shadow = 3 + hash3(ia, c, salt) % 4;
        } else if (shadow > 0) {
            level *= 0.1;
            shadow--;
        }
        const U32 from = std::max(first, (U32)(c * kRangeCell / mps)),
                  to = std::min(n, (U32)((c + 1) * kRangeCell / mps));
        for (U32 i = from; i < to; i++) {
            const double f = (i * mps - c * kRangeCell) / kRangeCell;
            raise(scene, i,
                  (previous + (level - previous) * f) * (0.75 + 0.5 * (s.waterRandom.next() & 255) / 255.0));
        }
        previous = level;
    }
}

// The samples of one sequence's reply at scene time t; the caller holds the lock.
void echoSamples(Sim& s, const U8* seq, U64 t, U8* out, U32 n) {
    const U32 period = seq[22] ? seq[22] : kDefaultSamplePeriodUs;
    const double mps = kSoundSpeed * period * 1e-6 / 2;
    const Element e = elementOf(seq);
    U8* scene = s.scene.data();
    for (U32 i = 0; i < n; i += 4) {
        const U32 r = s.waterRandom.next();
        for (U32 k = 0; k < 4 && i + k < n; k++) scene[i + k] = s.speckle[(r >> (8 * k)) & 255];
    }
    surfaceClutter(s, scene, n, mps);
    const double depth = bottomAt(t) + 0.02 * (s.waterRandom.uniform() - 0.5);
    const double hard = hardnessAt(t);
    if (e.bTwoD || e.bDown) {
        const U16 f = std::max<U16>(1, le16(seq + 1));
        const U16 cycles = le16(seq + 5);
        // A swept pulse is compressed to a short one.
        const double pulse =
            (le16(seq + 3) != f ? 3 * mps
                                : std::min(40.0, std::max(2.0, cycles * 1000.0 / f / period)) * mps);
        const double plateau =
            (0.25 + 0.02 * depth) * (e.curve == CURVE_50 || e.curve == CURVE_83 ? 1.5 : 1.0);
        const double peak = 140.0 + 90.0 * hard + 8.0 * (s.waterRandom.uniform() - 0.5);
        bottomReturn(s, scene, n, mps, depth, peak, plateau, 0.1 + 0.45 * hard, pulse);
        bottomReturn(s, scene, n, mps, 2 * depth, 40.0 + 110.0 * hard, plateau, 0.2 + 0.4 * hard, pulse);
        fishEchoes(s, scene, n, mps, t, e, pulse);
    } else if (e.bSide) {
        sideBottom(s, scene, n, mps, t, depth, hard, hash3(seq[0], s.seed, 0x27d4eb2fu));
    }
    const U8* gain = gainTable(s, e.curve, period);
    for (U32 i = 0; i < n; i++) {
        const U32 v = (U32)gain[i] + scene[i];
        out[i] = (U8)(v > 255 ? 255 : v);
    }
}

}  // namespace

BOOLEAN DD_SONAR_SIM_bSelected(void) {
    const char* s = getenv("TESSIX_SONAR");
    return s && strcmp(s, "sim") == 0;
}

S32 DD_SONAR_SIM_s32LoadProgram(const U8*, U32 u32Size) {
    return (S32)std::min(u32Size, kProgramSize);
}

void DD_SONAR_SIM_vOpen(void) {
    std::lock_guard<std::mutex> guard(s_sim.lock);
    s_sim.block.clear();
    s_sim.next = 0;
    s_sim.maxNoise = 0;
    restart(s_sim);
}

S32 DD_SONAR_SIM_s32Write(const U8* block, U32 u32Size) {
    if (u32Size != kBlockSize) return -1;
    std::lock_guard<std::mutex> guard(s_sim.lock);
    s_sim.block.assign(block, block + kBlockSize);
    s_sim.next = 0;
    const U32 used = std::min<U32>(block[140], 4);
    for (U32 i = 0; i < used; i++)
        s_sim.maxNoise = std::max<U32>(s_sim.maxNoise, le16(block + i * kSequenceSize + 27));
    return (S32)u32Size;
}

S32 DD_SONAR_SIM_s32Read(U8* buffer, U32 u32Size) {
    U64 travelUs = 0;
    S32 length = 0;
    {
        std::lock_guard<std::mutex> guard(s_sim.lock);
        Sim& s = s_sim;
        const U32 used = s.block.empty() ? 0 : std::min<U32>(s.block[140], 4);
        if (used == 0) return 0;
        const U8* block = s.block.data();
        U32 blockSamples = 0;
        for (U32 i = 0; i < used; i++)
            blockSamples = std::max(blockSamples, le32(block + i * kSequenceSize + 23));
        const U32 index = s.next % used;
        s.next = (index + 1) % used;
        const U8* seq = block + index * kSequenceSize;
        const U32 noise = std::min(s.maxNoise, kRoom);
        const U32 reply = kDataOffset + noise + std::min(blockSamples, kRoom - noise);
        const U32 n = std::min(u32Size, reply);

        U8 head[kDataOffset] = {};
        head[0] = (U8)index;
        memcpy(head + kHeaderSize, seq, kSequenceSize);
        head[kHeaderSize + 27] = (U8)noise;
        head[kHeaderSize + 28] = (U8)(noise >> 8);
        head[kHeaderSize + 33] = 0;  // no transmit failure
        memcpy(buffer, head, std::min(n, kDataOffset));
        for (U32 i = kDataOffset; i < std::min(n, kDataOffset + noise); i++)
            buffer[i] = (U8)(4 + s.waterRandom.next() % 10);
        if (n > kDataOffset + noise) {
            const U32 room = n - kDataOffset - noise;
            const U32 samples = std::min(le32(seq + 23), room);
            echoSamples(s, seq, sceneMs(s), buffer + kDataOffset + noise, samples);
            memset(buffer + kDataOffset + noise + samples, 0, room - samples);
        }
        const U32 period = seq[22] ? seq[22] : kDefaultSamplePeriodUs;
        travelUs = (U64)le32(seq + 23) * period;
        length = (S32)n;
    }
    if (!s_pfnClock.load()) usleep((useconds_t)std::min<U64>(travelUs, kLongestPingMs * 1000));
    return length;
}

float DD_SONAR_SIM_fBottomDepth(U64 u64SceneMs) {
    return (float)bottomAt(u64SceneMs);
}

U8 DD_SONAR_SIM_u8BottomHardness(U64 u64SceneMs) {
    return (U8)std::lround(255.0 * hardnessAt(u64SceneMs));
}

U64 DD_SONAR_SIM_u64SceneMillis(void) {
    std::lock_guard<std::mutex> guard(s_sim.lock);
    return sceneMs(s_sim);
}

U32 DD_SONAR_SIM_u32Fish(U64 u64FromMs, U64 u64ToMs, DD_SONAR_SIM_FISH* pFish, U32 u32Max) {
    std::lock_guard<std::mutex> guard(s_sim.lock);
    Sim& s = s_sim;
    if (!s.bStarted) restart(s);
    ensureFish(s, u64ToMs);
    U32 n = 0;
    for (const Fish& f : s.fish) {
        if (n >= u32Max) break;
        if (f.u64PassMs < u64FromMs || f.u64PassMs >= u64ToMs) continue;
        pFish[n++] = {f.u64PassMs, f.u32CrossingMs, (float)f.depth, (float)f.speed, f.u8Size};
    }
    return n;
}

void DD_SONAR_SIM_vSetSeed(U32 u32Seed) {
    std::lock_guard<std::mutex> guard(s_sim.lock);
    s_sim.seed = u32Seed;
    restart(s_sim);
}

void DD_SONAR_SIM_vSetClock(U64 (*pfnMillis)(void)) {
    std::lock_guard<std::mutex> guard(s_sim.lock);
    s_pfnClock = pfnMillis;
    restart(s_sim);
}

void DD_SONAR_SIM_vSetFlatBottom(float fMetres) {
    s_fFlatBottom = fMetres > 0 ? fMetres : 0.0f;
}

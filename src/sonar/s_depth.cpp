/*
 * Turns the samples of one ping into a bottom depth in microseconds of travel time, zero meaning
 * no bottom. S_DEPTH_u32FindDepth drives the work: it builds a detection threshold, findCandidates
 * collects the echoes above it, strongest first, and a window test picks one by comparing them
 * with the tracker of that beam. The pick is smoothed by the depths of recent pings before it is
 * returned. Averages, trackers and depth rings are kept per beam at file scope and carry over from
 * ping to ping, while the threshold and curve point arrays are scratch shared by all beams, so
 * calls must not overlap. S_DEPTH_vResetState clears this state. The range and slope lookups at
 * the end stand apart from the tracking.
 */
#include "sonar/s_depth.h"

#include <string.h>

#include <atomic>

#include "runtime/h_database.h"
#include "sonar/s_depthalgorithms.h"

// clang-format off
const U32 PU32_ANTI_LOG_TABLE_AMP[256] = {
    16u, 17u, 17u, 18u, 19u, 20u, 20u, 21u,
    22u, 23u, 24u, 25u, 26u, 27u, 28u, 29u,
    31u, 32u, 33u, 35u, 36u, 38u, 39u, 41u,
    43u, 44u, 46u, 48u, 50u, 52u, 54u, 57u,
    59u, 61u, 64u, 67u, 69u, 72u, 75u, 78u,
    82u, 85u, 89u, 92u, 96u, 100u, 104u, 109u,
    113u, 118u, 123u, 128u, 133u, 139u, 145u, 151u,
    157u, 163u, 170u, 177u, 185u, 192u, 200u, 209u,
    217u, 227u, 236u, 246u, 256u, 267u, 278u, 289u,
    301u, 314u, 327u, 341u, 355u, 369u, 385u, 401u,
    418u, 435u, 453u, 472u, 492u, 512u, 533u, 556u,
    579u, 603u, 628u, 654u, 681u, 709u, 739u, 770u,
    802u, 835u, 870u, 906u, 944u, 983u, 1024u, 1067u,
    1111u, 1157u, 1205u, 1256u, 1308u, 1362u, 1419u, 1478u,
    1539u, 1604u, 1670u, 1740u, 1812u, 1888u, 1966u, 2048u,
    2133u, 2222u, 2314u, 2411u, 2511u, 2616u, 2724u, 2838u,
    2956u, 3079u, 3207u, 3341u, 3480u, 3624u, 3775u, 3932u,
    4096u, 4266u, 4444u, 4629u, 4822u, 5022u, 5231u, 5449u,
    5676u, 5912u, 6158u, 6414u, 6681u, 6959u, 7249u, 7550u,
    7865u, 8192u, 8533u, 8888u, 9258u, 9643u, 10044u, 10463u,
    10898u, 11351u, 11824u, 12316u, 12828u, 13362u, 13918u, 14498u,
    15101u, 15729u, 16384u, 17066u, 17776u, 18516u, 19286u, 20089u,
    20925u, 21796u, 22703u, 23648u, 24632u, 25657u, 26725u, 27837u,
    28995u, 30202u, 31459u, 32768u, 34132u, 35552u, 37032u, 38573u,
    40178u, 41850u, 43592u, 45406u, 47295u, 49264u, 51314u, 53449u,
    55674u, 57991u, 60404u, 62918u, 65536u, 68263u, 71104u, 74063u,
    77145u, 80356u, 83700u, 87183u, 90812u, 94591u, 98527u, 102628u,
    106899u, 111347u, 115981u, 120808u, 125835u, 131072u, 136527u, 142208u,
    148127u, 154291u, 160712u, 167400u, 174367u, 181623u, 189182u, 197055u,
    205255u, 213797u, 222694u, 231962u, 241615u, 251670u, 262144u, 273053u,
    284417u, 296253u, 308582u, 321424u, 334800u, 348733u, 363246u, 378363u,
    394109u, 410510u, 427594u, 445389u, 463924u, 483231u, 503341u, 524288u,
};

// Grows a thousandfold every 85 entries: entry 85 is 4295, entry 170 is 4294967. findCandidates
// indexes it with a sample or with the excess of a window mean over the threshold, both 0 to 255.
// One entry can fill a U32, so the sums are kept in U64.
const U32 g_pu32AntiLogTable[256] = {
    4u, 5u, 5u, 5u, 6u, 6u, 7u, 8u,
    8u, 9u, 10u, 11u, 11u, 12u, 13u, 15u,
    16u, 17u, 19u, 20u, 22u, 24u, 26u, 28u,
    30u, 33u, 36u, 39u, 42u, 45u, 49u, 53u,
    58u, 63u, 68u, 74u, 80u, 87u, 94u, 102u,
    111u, 120u, 130u, 141u, 153u, 166u, 181u, 196u,
    212u, 230u, 250u, 271u, 294u, 319u, 346u, 375u,
    407u, 441u, 479u, 519u, 563u, 611u, 663u, 719u,
    779u, 845u, 917u, 995u, 1079u, 1170u, 1269u, 1377u,
    1493u, 1620u, 1757u, 1906u, 2067u, 2242u, 2432u, 2638u,
    2861u, 3103u, 3366u, 3651u, 3960u, 4295u, 4659u, 5053u,
    5481u, 5945u, 6448u, 6994u, 7586u, 8228u, 8925u, 9681u,
    10500u, 11389u, 12353u, 13399u, 14534u, 15764u, 17099u, 18546u,
    20116u, 21819u, 23667u, 25670u, 27844u, 30201u, 32758u, 35531u,
    38539u, 41802u, 45341u, 49179u, 53343u, 57859u, 62758u, 68071u,
    73834u, 80084u, 86864u, 94219u, 102195u, 110847u, 120232u, 130411u,
    141451u, 153427u, 166416u, 180505u, 195787u, 212362u, 230341u, 249842u,
    270994u, 293937u, 318822u, 345814u, 375091u, 406846u, 441290u, 478651u,
    519174u, 563128u, 610803u, 662514u, 718603u, 779441u, 845430u, 917005u,
    994640u, 1078847u, 1170184u, 1269253u, 1376709u, 1493263u, 1619685u, 1756809u,
    1905543u, 2066868u, 2241852u, 2431650u, 2637516u, 2860812u, 3103012u, 3365716u,
    3650662u, 3959732u, 4294967u, 4658585u, 5052986u, 5480778u, 5944787u, 6448080u,
    6993983u, 7586102u, 8228351u, 8924973u, 9680572u, 10500142u, 11389097u, 12353311u,
    13399158u, 14533547u, 15763975u, 17098573u, 18546159u, 20116300u, 21819370u, 23666625u,
    25670271u, 27843547u, 30200817u, 32757655u, 35530958u, 38539053u, 41801817u, 45340810u,
    49179419u, 53343009u, 57859094u, 62757516u, 68070644u, 73833589u, 80084431u, 86864478u,
    94218532u, 102195189u, 110847159u, 120231616u, 130410573u, 141451292u, 153426733u, 166416029u,
    180505015u, 195786792u, 212362343u, 230341200u, 249842170u, 270994116u, 293936812u, 318821864u,
    345813716u, 375090731u, 406846374u, 441290489u, 478650685u, 519173841u, 563127738u, 610802826u,
    662514145u, 718603409u, 779441258u, 845429715u, 917004836u, 994639595u, 1078847007u, 1170183524u,
    1269252702u, 1376709199u, 1493263095u, 1619684587u, 1756809079u, 1905542699u, 2066868290u, 2241851905u,
    2431649848u, 2637516319u, 2860811698u, 3103011540u, 3365716318u, 3650662006u, 3959731547u, 4294967295u,
};
// clang-format on

const SLOPETESTVALUE g_BottomSlopeTestValues[4] = {{5, 240}, {4, 800}, {3, 2240}, {2, 4294967295u}};

// The three range tables must stay in ascending order, because S_DEPTH_u16SelectDepthRange returns
// the first entry above the wanted depth. Their lengths are repeated there as 22, 24 and 20 and
// have to change together with the tables.
const U16 u16StandardDepthRangesFeet[22] = {6,   10,  16,  20,  30,  40,  60,  80,   100,  120,  160,
                                            200, 240, 320, 400, 480, 600, 800, 1000, 1200, 1500, 1875};
const U16 u16StandardDepthRangesMetres[24] = {2,  4,  6,   8,   10,  12,  16,  20,  24,  30,  40,  50,
                                              60, 80, 100, 120, 160, 200, 240, 280, 300, 400, 500, 625};
const U16 u16StandardDepthRangesFathoms[20] = {2,  3,  5,  8,  10,  15,  20,  25,  30,  35,
                                               40, 60, 70, 90, 100, 120, 160, 200, 250, 315};

// Tracker state for the beams above 1 in S_DEPTH_u32FindDepth; beams 0 and 1 are followed through
// bottomTrackerData instead.
BOTTOMTRACKER BottomTrackerInfo[5];

namespace {

constexpr U32 kBeams = 5;
// Length of the ring historyDepth runs through in each beam's row; it must not exceed the row
// length of u32Depth and u32Timestamp.
constexpr U32 kHistorySlots = 5;
// Stands for no candidate selected. S_DEPTH_u32FindDepth also uses 254 for holding the last locked
// depth, so a real candidate index has to stay below 254.
constexpr U8 kNone = 255;

// Running average of the raw samples, valid up to s_u32ExpAvSamples of the beam and zero beyond,
// so a reader running past the end of a short ping finds silence.
U8 s_u8ExpAveragedData[kBeams][PING_MAX_SAMPLES];
U32 s_u32ExpAvSamples[kBeams];
BOOLEAN s_bInitialized[kBeams];
// Threshold curve of the ping in hand, rebuilt before each search that uses it. Entries past the
// sample count of the ping may be left from a longer one.
U8 u8Threshold[PING_MAX_SAMPLES];
BottomTracker2018 bottomTrackerData[kBeams];
BOOLEAN s_bBottomTracker2018Initialized;
U32 u32Depth[kBeams][50];
U32 u32Timestamp[kBeams][50];
U32 nIndex[kBeams];
// Set from other tasks' settings handling while the finder runs.
std::atomic<BOOLEAN> m_bUseEngergyAbvThreshold{TRUE};
std::atomic<BOOLEAN> s_bIceMode{FALSE};

// Key for ordering the candidate list, where entry 0 is the strongest by this measure. The 2018
// window test and the pattern search compare u64Energy whichever way the flag is set, so entry 0
// need not hold the largest u64Energy.
U64 rankingEnergy(const TARGETCANDIDATE& c) {
    return m_bUseEngergyAbvThreshold.load(std::memory_order_relaxed) ? c.u64Energy : c.u64EnergyTotal;
}

// Open interval (p - p/5, p + p/5).
bool within20Percent(U32 v, U32 p) {
    // The lower bound is tested by adding to v, which avoids a subtraction, and 64 bits keep both
    // sums from wrapping. For p = 100 the values 81 to 119 pass. Below p = 5 the margin is 0 and
    // nothing passes, not even v equal to p, so a zeroed reference matches no echo.
    return (U64)v + p / 5 > p && (U64)v < (U64)p + p / 5;
}

// Speed in metres per second. An unset speed of 0 is replaced because feetInSamples divides by it.
U32 soundSpeed() {
    U32 c = g_u32SpeedOfSoundInWater;
    return c ? c : 1463;
}

// Samples below the surface of a depth given in feet.
U32 feetInSamples(float fFeet, U32 p, U32 c) {
    // Two ways times 0.3048 metres times a million microseconds gives 609600. At 1463 metres per
    // second, 4 feet take 1666 microseconds, which is sample 64 at a period of 26.
    float us = fFeet * 609600.0f / (float)c;
    // A negative offset can put the depth above the transducer; a huge one is no depth at all.
    U32 t = us > 0.0f ? (us < 4294967040.0f ? (U32)us : 4294967040u) : 0;
    // Adding half a period rounds to the nearest sample, in 64 bits because t may lie just under
    // the U32 limit. The period must not be 0, which S_DEPTH_u32FindDepth checks on entry.
    return (U32)(((U64)t + p / 2) / p);
}

// The factor 5e-7 turns microseconds into seconds and halves the round trip. Sample 1000 at 26
// microseconds and 1463 metres per second lies at about 19 metres.
float indexToMetres(U32 i, U32 p, U32 c) {
    return (float)((U64)i * p) * ((float)c * 5e-7f);
}

// Sample count capped to the size of the static buffers. Loops over a ping take their length from
// here, not from the descriptor, since a larger count would run past those buffers.
U32 samples(const PING_DESCRIPTOR* pPing) {
    return pPing->u32NumberOfSamples < PING_MAX_SAMPLES ? pPing->u32NumberOfSamples : PING_MAX_SAMPLES;
}

// An index of 22 lies outside the eleven history slots, which makes the first
// S_DEPTH_u32MedianFilt call take its restart branch and fill the history with the first depth.
void initTrackers() {
    for (BottomTracker2018& t : bottomTrackerData) {
        t.u32PeakHistIndex = 22;
        t.u32LockCount = 0;
    }
    s_bBottomTracker2018Initialized = TRUE;
}

typedef U8 V16U8 __attribute__((vector_size(16)));

// avg[i] = (avg[i] + raw[i]) / 2, sixteen at a time: (a >> 1) + (b >> 1) + (a & b & 1) is the
// halved sum without leaving the byte.
void halveSum(U8* avg, const U8* raw, U32 n) {
    U32 i = 0;
    for (; i + 16 <= n; i += 16) {
        V16U8 a, b;
        memcpy(&a, avg + i, 16);
        memcpy(&b, raw + i, 16);
        // The last term restores the carry of two odd values: 5 and 7 give 2 + 3 + 1 = 6, while 5
        // and 8 give 2 + 4 + 0 = 6, the same truncation as the scalar tail below.
        const V16U8 h = (a >> 1) + (b >> 1) + (a & b & 1);
        memcpy(avg + i, &h, 16);
    }
    for (; i < n; i++) avg[i] = (U8)((avg[i] + raw[i]) / 2);
}

// Each new ping weighs half, so older ones fade by half per ping. When the length changes, the
// common part is averaged, newly reached samples are copied as they are and dropped ones are
// zeroed: going from 100 to 150 samples averages 0 to 99 and copies 100 to 149. This must run
// before the window test, which refines echo positions on this average.
void updateAverage(const PING_DESCRIPTOR* pPing) {
    const U32 beam = pPing->Beam;
    const U32 n = samples(pPing);
    const U8* raw = pPing->pu8RawSonarData;
    U8* avg = s_u8ExpAveragedData[beam];
    if (!s_bInitialized[beam]) {
        memcpy(avg, raw, n);
        memset(avg + n, 0, PING_MAX_SAMPLES - n);
        s_bInitialized[beam] = TRUE;
    } else {
        const U32 m = s_u32ExpAvSamples[beam];
        const U32 both = n < m ? n : m;
        halveSum(avg, raw, both);
        if (n > m) memcpy(avg + m, raw + m, n - m);
        if (m > n) memset(avg + n, 0, m - n);
    }
    s_u32ExpAvSamples[beam] = n;
}

// Either one level for the whole ping or the curve in u8Threshold. With bArray set, the curve must
// already have been built for this ping.
struct Threshold {
    bool bArray;
    U8 u8Single;
    U8 at(U32 i) const { return bArray ? u8Threshold[i] : u8Single; }
};

// Fewer than this many crossings of the threshold per sample of the echo mark noise.
bool noiseTestPasses(const U8* tvg, const Threshold& thr, U32 start, U32 stop) {
    U32 crossings = 0;
    bool bAbove = false;
    // Two samples are left out at each end, where the echo rises and falls through the threshold
    // anyway. Signed 64 bits let the upper bound drop below the lower one: an echo too short for
    // the loop has no crossings and passes.
    for (S64 j = (S64)start + 2; j <= (S64)stop - 2; j++) {
        const U8 v = tvg[j];
        const U8 t = thr.at((U32)j);
        // The first sample looked at just sets the side. A sample equal to the threshold keeps the
        // current side, so touching the threshold is no crossing.
        if (j == (S64)start + 2) {
            bAbove = v > t;
        } else if (v > t && !bAbove) {
            crossings++;
            bAbove = true;
        } else if (v < t && bAbove) {
            crossings++;
            bAbove = false;
        }
    }
    // An echo with stop - start = 30 may cross up to 10 times; from 135 on the fixed cap of 45 is
    // what limits it.
    return crossings <= 45 && stop - start >= 3 * crossings;
}

// Rejects echoes shorter than a minimum that depends on the frequency band, the transducer type
// and the depth. Frequencies outside the three bands, exactly 100000 and 250000 included, pass at
// any length. The peak picks the tier: less than 10 feet below the surface, less than 20, or
// deeper. At 200000 hertz and a type other than 27, these ask for 200, 400 and 600 microseconds.
bool elongationTestPasses(const PING_DESCRIPTOR* pPing, U32 u32ElongationUs, U32 peak, U32 p, U32 c) {
    static const U32 kLow[3] = {300, 600, 800};
    static const U32 kMidType27[3] = {100, 200, 267};
    static const U32 kMid[3] = {200, 400, 600};
    static const U32 kHigh[3] = {100, 200, 300};
    const U32 f = pPing->u32TransmitFrequencyHertz;
    const U8 type = pPing->u8Transducer;
    const U32* bounds;
    if (f <= 99999) {
        bounds = kLow;
    } else if (f >= 100001 && f <= 249999) {
        bounds = type == 27 ? kMidType27 : kMid;
    } else if (f >= 250001 && f <= 499999) {
        static const U8 kLongPulseTypes[] = {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37};
        bounds = kHigh;
        for (U8 t : kLongPulseTypes)
            if (t == type) bounds = kMid;
    } else {
        return true;
    }
    const float off = pPing->fDepthOffsetFeet;
    const U32 tier = peak < feetInSamples(off + 10.0f, p, c)   ? 0
                     : peak < feetInSamples(off + 20.0f, p, c) ? 1
                                                               : 2;
    return u32ElongationUs >= bounds[tier];
}

typedef U8 V8U8 __attribute__((vector_size(8)));
typedef S16 V8S16 __attribute__((vector_size(16)));

// Moves i (and S with it) to the first position whose window sum reaches the threshold, eight
// positions at a time while it can: almost the whole ping is such water, and one sample at a
// time was most of the finder's time. Window sums and scaled thresholds are at most 64 * 255.
void skipQuietBlocks(const U8* tvg, const Threshold& thr, U32 N, U32 shift, U32 limit, U32& i, U32& S) {
    const V8S16 zero = {};
    // The window reaches back before the first sample here: the first sample stands for those.
    for (; i < N && i < limit; i++) {
        if ((S >> shift) >= thr.at(i)) return;
        // Takes off sample 0 for positions before the start, matching how findCandidates fills its
        // first sum. Any other choice here would leave a lasting error in S.
        S += tvg[i + N];
        S -= tvg[0];
    }
    // The running sum stays in a vector: a round trip through a scalar register per block
    // would be the loop's critical path.
    V8S16 base = zero + (S16)S;
    // Since limit is n - N, the furthest byte loaded below, i + N + 7, still lies inside the ping.
    // The window reaches back N samples, which the loop above made available.
    while (i + 8 <= limit) {
        V8U8 in8, out8, thr8;
        memcpy(&in8, tvg + i + N, 8);
        memcpy(&out8, tvg + i - N, 8);
        if (thr.bArray)
            memcpy(&thr8, u8Threshold + i, 8);
        else
            thr8 = (V8U8){} + thr.u8Single;
        // Inclusive running sum of what each step adds, then shifted one lane: the sum before it.
        V8S16 run = __builtin_convertvector(in8, V8S16) - __builtin_convertvector(out8, V8S16);
        // Three shift-and-add steps of 1, 2 and 4 lanes build the running sum: eight steps of 1
        // each become 1 to 8. Zeros enter from the left, so no lane picks up a later change.
        run += __builtin_shufflevector(run, zero, 8, 0, 1, 2, 3, 4, 5, 6);
        run += __builtin_shufflevector(run, zero, 8, 8, 0, 1, 2, 3, 4, 5);
        run += __builtin_shufflevector(run, zero, 8, 8, 8, 8, 0, 1, 2, 3);
        const V8S16 sums = base + __builtin_shufflevector(run, zero, 8, 0, 1, 2, 3, 4, 5, 6);
        // Scaling the threshold up is the same test as shifting the sum down: with shift 3 and
        // threshold 10, a sum of 79 is below 80, just as 79 >> 3 = 9 is below 10. The largest
        // scaled value, 255 << 6 = 16320, fits a signed 16-bit lane.
        const V8S16 below = sums < __builtin_convertvector(thr8, V8S16) << (S16)shift;
        U64 lanes[2];
        memcpy(lanes, &below, 16);
        // A lane that is below the threshold is all ones, so the first zero bit, divided by 16,
        // gives the first lane that is not.
        if ((lanes[0] & lanes[1]) != ~0ull) {
            // Straight to the first position at or above the threshold.
            const U32 k =
                ~lanes[0] ? (U32)__builtin_ctzll(~lanes[0]) / 16 : 4 + (U32)__builtin_ctzll(~lanes[1]) / 16;
            S = (U32)sums[k];
            i += k;
            return;
        }
        // Lane 7 holds the change over all eight positions and carries the sum to the next block.
        base += __builtin_shufflevector(run, run, 7, 7, 7, 7, 7, 7, 7, 7);
        i += 8;
    }
    // Up to seven positions before the limit may remain; the scalar loop of the caller finishes
    // them from this sum.
    S = (U32)base[0];
}

// Finds the echoes above the threshold from sample s on and ranks them into pList.
U32 findCandidates(const PING_DESCRIPTOR* pPing, const Threshold& thr, U32 i, float fLowerRangeMetres,
                   TARGETCANDIDATE* pList) {
    const U8* tvg = pPing->pu8TvgdData;
    const U8* raw = pPing->pu8RawSonarData;
    const U32 n = samples(pPing);
    const U32 p = pPing->u32SamplePeriodMicroSeconds;
    const U32 c = soundSpeed();
    // Sample index four feet below the surface, with the depth offset taken into account. Echoes
    // peaking above it have to be strong to count.
    const U32 m4 = feetInSamples(pPing->fDepthOffsetFeet + 4.0f, p, c);
    const U32 first = i;
    U32 count = 0;
    U32 N = 0, shift = 0, limit = 0, S = 0;
    bool bNewWindow = true;
    for (;;) {
        // The window widens with depth and is chosen anew after an echo, not while quiet water is
        // skipped. The shift is the base 2 logarithm of the 2N samples summed, so S >> shift is
        // their mean: N = 4 sums 8 samples and shifts by 3.
        if (bNewWindow) {
            const U32 d = (U32)indexToMetres(i, p, c);
            if (d > 750) {
                N = 32, shift = 6;
            } else if (d > 500) {
                N = 16, shift = 5;
            } else if (d > 250) {
                N = 8, shift = 4;
            } else {
                N = 4, shift = 3;
            }
            // Keeps tvg[i + N] inside the ping. A ping no longer than N gets a limit of 0 and ends
            // the search.
            limit = n > N ? n - N : 0;
            if (i >= limit) break;
            S = 0;
            for (S64 k = (S64)i - N; k < (S64)i + N; k++) S += tvg[k < 0 ? 0 : k];
            bNewWindow = false;
        }
        // Moves the window one sample on, keeping S equal to the sum over [i - N, i + N). Both
        // sums must be changed before i is.
        auto slide = [&] {
            S += tvg[i + N];
            S -= tvg[i >= N ? i - N : 0];
            i++;
        };
        skipQuietBlocks(tvg, thr, N, shift, limit, i, S);
        while (i < limit && (S >> shift) < thr.at(i)) slide();
        if (i >= limit) break;

        TARGETCANDIDATE t;
        t.u32StartIndex = i;
        t.u8TVGPeak = tvg[i];
        t.u8RawPeak = raw[i];
        t.u32PeakIndex = i;
        t.u64Energy = 0;
        t.u64EnergyTotal = 0;
        while (i < limit && (S >> shift) >= thr.at(i)) {
            // The mean is at or above the threshold here, so the index cannot go negative. A mean
            // of 60 over a threshold of 40 adds entry 20, which is 22. This excess forms
            // u64Energy, while the unsmoothed sample alone forms u64EnergyTotal.
            t.u64Energy += g_pu32AntiLogTable[(S >> shift) - thr.at(i)];
            if (tvg[i] > t.u8TVGPeak) t.u8TVGPeak = tvg[i];
            t.u64EnergyTotal += g_pu32AntiLogTable[tvg[i]];
            if (raw[i] > t.u8RawPeak) {
                t.u8RawPeak = raw[i];
                t.u32PeakIndex = i;
            }
            slide();
        }
        // The last position still above the threshold. The length counts both ends: start 100 and
        // stop 119 at 26 microseconds make 20 samples, or 520 microseconds.
        t.u32StopIndex = i - 1;
        t.u32ElongationMicroSeconds = (i - t.u32StartIndex) * p;

        // Near the surface an echo survives with a raw peak above 230, or above 210 when the ping
        // has at most 1499 samples.
        if (t.u32PeakIndex <= m4 &&
            !(t.u8RawPeak > 230 || (t.u32PeakIndex < m4 && t.u8RawPeak > 210 && n <= 1499)))
            continue;  // surface clutter: keep scanning with this window
        // Above the threshold where the search begins: no leading edge, so no echo from below but
        // the transmit's ring-down and the clutter under the surface running on past the start.
        if (t.u32StartIndex == first && first > 0) continue;
        // From here on the window is chosen again for the depth reached. The two rejections above
        // skip this, since i and S still match and the scan can simply go on.
        bNewWindow = true;
        if (!elongationTestPasses(pPing, t.u32ElongationMicroSeconds, t.u32PeakIndex, p, c)) continue;
        if (!noiseTestPasses(tvg, thr, t.u32StartIndex, t.u32StopIndex)) continue;
        // The highest threshold accepted at the peak falls with its index: 255 at sample 0, 212.5
        // at sample 2000. Echoes over a higher curve are dropped once they lie deeper than the
        // lower range.
        if (thr.bArray && (double)thr.at(t.u32PeakIndex) > 255.0 / (1.0 + t.u32PeakIndex * 0.0001) &&
            indexToMetres(t.u32PeakIndex, p, c) > fLowerRangeMetres)
            continue;
        S_DEPTH_vAddCandidateToList(pList, &count, &t, S_DEPTH_MAX_CANDIDATES);
    }
    return count;
}

// Weighted mean of the depths of the last 500 ms, as a sample index.
U32 historyDepth(U32 beam, U32 x, U32 now) {
    // The current ping is entered first, even with depth 0, so its time stamp takes part in the
    // ages below.
    u32Depth[beam][nIndex[beam]] = x;
    u32Timestamp[beam][nIndex[beam]] = now;
    nIndex[beam] = (nIndex[beam] + 1) % kHistorySlots;
    U64 A = 0;
    for (U32 k = 0; k < kHistorySlots; k++) {
        // Unsigned subtraction gives the right age even when the millisecond counter has wrapped
        // between two pings.
        const U32 age = now - u32Timestamp[beam][k];
        if (age > A) A = age;
    }
    // The span is a quarter longer than the oldest age, capped at 500, so older pings weigh less
    // without the oldest usually dropping to nothing. Five pings 100 ms apart have ages 0 to 400
    // and weights 500, 400, 300, 200 and 100.
    const U64 W = A + A / 4 < 500 ? A + A / 4 : 500;
    U64 T = 0, V = 0;
    bool bAny = false;
    for (U32 k = 0; k < kHistorySlots; k++) {
        const U32 age = now - u32Timestamp[beam][k];
        // Pings without a depth are left out instead of pulling the mean towards 0, so a briefly
        // lost bottom keeps its recent depth until those entries are 500 ms old.
        if (u32Depth[beam][k] == 0 || age >= 500) continue;
        bAny = true;
        T += (W - age) * u32Depth[beam][k];
        V += W - age;
    }
    if (!bAny) return 0;
    // Pings stamped in the same millisecond weigh nothing: the current ping speaks for them.
    if (V == 0) return x;
    return (U32)((T + V / 2) / V);
}

}  // namespace

// Clearing the initialized flag matters as much as clearing the trackers: it makes the next
// S_DEPTH_u32FindDepth call run initTrackers, whose starting index is not 0. The energy flag and
// ice mode also return to their defaults, so callers have to set them again afterwards.
void S_DEPTH_vResetState(void) {
    memset(s_u8ExpAveragedData, 0, sizeof s_u8ExpAveragedData);
    memset(s_u32ExpAvSamples, 0, sizeof s_u32ExpAvSamples);
    memset(s_bInitialized, 0, sizeof s_bInitialized);
    memset(u8Threshold, 0, sizeof u8Threshold);
    memset(bottomTrackerData, 0, sizeof bottomTrackerData);
    memset(BottomTrackerInfo, 0, sizeof BottomTrackerInfo);
    s_bBottomTracker2018Initialized = FALSE;
    memset(u32Depth, 0, sizeof u32Depth);
    memset(u32Timestamp, 0, sizeof u32Timestamp);
    memset(nIndex, 0, sizeof nIndex);
    m_bUseEngergyAbvThreshold = TRUE;
    s_bIceMode = FALSE;
}

// Returns the live tracker, not a copy, or null for a beam out of range. After a reset it stays
// zeroed until the next depth search initializes it.
BottomTracker2018* S_DEPTH_pGetBottomTracker(U8 beam) {
    return beam < kBeams ? &bottomTrackerData[beam] : nullptr;
}

BOTTOMTRACKER* S_DEPTHALGORITHMS_pGetBottomTracker(U8 beam) {
    return beam < kBeams ? &BottomTrackerInfo[beam] : nullptr;
}

void S_DEPTH_vSetEnergyCriteriaFlag(BOOLEAN bEngeryAboveThreshold) {
    m_bUseEngergyAbvThreshold = bEngeryAboveThreshold;
}

void S_DEPTH_vSetIceMode(BOOLEAN bIceMode) {
    s_bIceMode = bIceMode;
}

// The graceful way loses one per ping but stops at 16, the lowest count the window test still
// treats as locked; from 20, four such pings reach it. The other way takes off three at a time,
// down to 0.
void S_DEPTH_vDecraseLockCount(const PING_DESCRIPTOR* pPing, BOOLEAN bGraceful) {
    if (pPing->Beam >= kBeams) return;
    U32& lock = bottomTrackerData[pPing->Beam].u32LockCount;
    if (bGraceful) {
        if (lock > 16) lock--;
    } else {
        lock = lock > 3 ? lock - 3 : 0;
    }
}

// Inserts in descending order of rankingEnergy, after entries of equal energy. A full list loses
// its weakest entry, or turns the newcomer away if that is the weakest: with room for three,
// adding 60 to 90, 50, 10 gives 90, 60, 50.
void S_DEPTH_vAddCandidateToList(TARGETCANDIDATE* pSortedCandidates, U32* pu32CandidatesInList,
                                 const TARGETCANDIDATE* pCandidate, U32 u32SizeOfList) {
    U32 count = *pu32CandidatesInList < u32SizeOfList ? *pu32CandidatesInList : u32SizeOfList;
    const U64 e = rankingEnergy(*pCandidate);
    U32 pos = 0;
    while (pos < count && rankingEnergy(pSortedCandidates[pos]) > e) pos++;
    if (pos >= u32SizeOfList) return;
    const U32 last = count < u32SizeOfList ? count : u32SizeOfList - 1;
    for (U32 j = last; j > pos; j--) pSortedCandidates[j] = pSortedCandidates[j - 1];
    pSortedCandidates[pos] = *pCandidate;
    if (count < u32SizeOfList) count++;
    *pu32CandidatesInList = count;
}

// Returns the depth in microseconds, or 0 when there is none. The order is fixed: the average and
// the threshold come before the candidates, and the window test and filter come before the
// history. The returned value is the history mean, so it can be nonzero even when this ping
// selected nothing.
U32 S_DEPTH_u32FindDepth(PING_DESCRIPTOR* pPing, U32 u32StartSearchMicroSeconds,
                         U32 u32StopSearchMicroSeconds) {
    (void)u32StopSearchMicroSeconds;
    const U32 beam = pPing->Beam;
    const U32 p = pPing->u32SamplePeriodMicroSeconds;
    // A descriptor without a beam or a sample period cannot be measured.
    if (beam >= kBeams || p == 0) return 0;
    if (!s_bBottomTracker2018Initialized) initTrackers();
    if (beam <= 2) updateAverage(pPing);

    float fLowerRange = 0.0f;
    H_DATABASE_bFetchFloat(FCC("SSLD"), &fLowerRange);

    const U32 n = samples(pPing);
    const U8* tvg = pPing->pu8TvgdData;
    Threshold thr{false, 0};
    // Longer pings on these beams get a curve that follows depth. The rest use one level, the mean
    // of the nonzero samples rounded up: 0, 10 and 13 give 12. A ping of zeros alone returns
    // before trackers and history are touched.
    if ((beam == 0 || beam == 1 || beam == 4) && n > 300) {
        S_DEPTH_vMedianThresholdDepthDep2018b(pPing, u8Threshold, tvg);
        thr.bArray = true;
    } else {
        U32 count = 0, sum = 0;
        for (U32 i = 0; i < n; i++) {
            if (tvg[i]) {
                count++;
                sum += tvg[i];
            }
        }
        if (count == 0) return 0;
        thr.u8Single = (U8)((sum + count - 1) / count);
    }

    U32 s = u32StartSearchMicroSeconds / p;
    // A search due to start near the transducer starts at half the distance when raw samples 5 to
    // 14 show no saturation: 832 microseconds at 26 is sample 32, which becomes 16.
    if (s <= 32) {
        bool bSaturated = false;
        for (U32 i = 5; i <= 14; i++)
            if (pPing->pu8RawSonarData[i] > 240) bSaturated = true;
        if (!bSaturated) s /= 2;
    }

    TARGETCANDIDATE list[S_DEPTH_MAX_CANDIDATES];
    const U32 count = findCandidates(pPing, thr, s, fLowerRange, list);
    // This return skips historyDepth, so a ping without echoes adds no entry to the ring. The lock
    // weakens gracefully and stays in the locked state.
    if (count == 0) {
        S_DEPTH_vDecraseLockCount(pPing, TRUE);
        return 0;
    }

    U32 x = 0;
    U8 sel;
    if (beam <= 1) {
        // The window test also rewrites the peak indexes in the list with refined positions, and
        // the filter below works on those.
        sel = S_DEPTH_u8DepthAlgorithmsWindowTest2018(list, pPing, count, &bottomTrackerData[beam]);
        if (sel != kNone) {
            // The filter answers 1 while its lock is too weak to report a depth. Taking one off
            // turns that into 0, which the history reads as no depth.
            const U32 m = S_DEPTH_u32MedianFilt(list[sel].u32PeakIndex, &bottomTrackerData[beam]);
            x = m ? m - 1 : 0;
        }
    } else {
        BOTTOMTRACKER& tracker = BottomTrackerInfo[beam];
        sel = S_DEPTHALGORITHMS_u8WindowTest(list, count, p, &tracker, TRUE, pPing->u32TimeStampMilliSeconds,
                                             m_bUseEngergyAbvThreshold);
        if (sel == kNone && tracker.u8LockedCounter > 3) sel = 254;
        U32 shallowest = 0;
        for (U32 k = 1; k < count; k++)
            if (list[k].u32StartIndex < list[shallowest].u32StartIndex) shallowest = k;
        // The second return test runs when the strongest echo starts within 10399 microseconds and
        // the shallowest one has a raw peak above 229. It may override the window test, including
        // a decision to hold.
        if ((U64)list[0].u32StartIndex * p <= 10399 && list[shallowest].u8RawPeak > 229) {
            const U8 r = S_DEPTHALGORITHMS_u8SecondReturnTest(list, count, p, &tracker, FALSE, TRUE);
            if (r != kNone) sel = r;
        }
        if (sel == 254) {
            // The held depth is stored in microseconds and has to come back to samples, as
            // historyDepth works in sample indexes.
            x = tracker.u32LastLockedDepthMicroseconds / p;
        } else if (sel == kNone) {
            x = 0;
        } else if (beam == 4) {
            // A peak in the first samples is at the surface, not below it.
            x = list[sel].u32PeakIndex > 7 ? list[sel].u32PeakIndex - 7 : 0;
        } else {
            x = list[sel].u32StartIndex;
        }
    }

    // Values 254 and 255 are not list entries, so this guards the list access in the next
    // condition. A pick less than four feet below the surface needs a raw peak of 230 in long
    // pings, 210 in others, or it counts as no depth.
    const bool bSelected = sel < 254;
    if (bSelected && feetInSamples(pPing->fDepthOffsetFeet + 4.0f, p, soundSpeed()) > x &&
        list[sel].u8RawPeak < (n > 1499 ? 230 : 210))
        x = 0;

    // The product is formed in 64 bits and clipped, as a deep sample times a long period may not
    // fit the result.
    const U64 us = (U64)historyDepth(beam, x, pPing->u32TimeStampMilliSeconds) * p;
    return us < 0xFFFFFFFFu ? (U32)us : 0xFFFFFFFFu;
}

U32 S_DEPTH_u32RefinePeakLocation(const TARGETCANDIDATE* pCandidates, const PING_DESCRIPTOR* pPing,
                                  U8 u8SelectedCandidateIndex) {
    const TARGETCANDIDATE& cand = pCandidates[u8SelectedCandidateIndex];
    const U32 start = cand.u32StartIndex;
    if (pPing->Beam >= kBeams || start > cand.u32PeakIndex) return start;
    const U8* avg = s_u8ExpAveragedData[pPing->Beam];
    // Length of the two stretches compared at each position. It grows with depth: 16 samples at
    // start 100, 40 at start 700.
    const S64 L = start > 600 ? 40 : start > 300 ? 28 : start >= 30 ? 16 : 10;
    // Samples outside the buffer count as silence.
    auto at = [avg](S64 k) -> U32 { return k >= 0 && k < (S64)PING_MAX_SAMPLES ? avg[k] : 0; };
    U32 B = 0, A = 0;
    for (S64 k = (S64)start - L; k < (S64)start; k++) B += at(k);
    for (S64 k = start; k < (S64)start + L; k++) A += at(k);
    U32 best = start;
    U32 bestRise = 0;
    for (S64 i = start; i <= (S64)cand.u32PeakIndex; i++) {
        if (B < A) {
            // The table turns mean levels into amplitudes, so an equal step counts for more at a
            // high level: 85 to 102 is a rise of 512, 0 to 17 one of 16. B < A ensures the
            // subtraction cannot go below zero.
            const U32 rise = PU32_ANTI_LOG_TABLE_AMP[A / L] - PU32_ANTI_LOG_TABLE_AMP[B / L];
            if (rise > bestRise) {
                bestRise = rise;
                best = (U32)i;
            }
        }
        // Sample i passes from the stretch after the position to the one before it. A negative
        // difference wraps in U32, but the sum wraps back, so both totals stay exact.
        B += at(i) - at(i - L);
        A += at(i + L) - at(i);
    }
    // Still the start index if the average shows no rise up to the peak.
    return best;
}

namespace {

// How many times weaker a shallower echo may be and still be taken for the first return. This one
// goes by the depth of that echo, the next by the last tracked depth; both grow stricter with
// depth.
U32 multiplierByPeak(U32 peak) {
    return peak <= 74 ? 16 : peak <= 124 ? 12 : peak <= 249 ? 8 : peak <= 499 ? 2 : 1;
}

U32 multiplierByLastPeak(U32 last) {
    return last <= 149 ? 16 : last <= 249 ? 12 : last <= 499 ? 8 : last <= 999 ? 2 : 1;
}

// A 64-bit energy stored in a 32-bit tracker field keeps its low bits.
U32 low32(U64 v) {
    return (U32)v;
}

// The history index of 22 makes the next S_DEPTH_u32MedianFilt call start over from the depth it
// is given. Callers return candidate 0 right after, which makes that the strongest echo.
void restartTracker(BottomTracker2018* t) {
    t->u32PeakHistIndex = 22;
    t->u32LockCount = 14;
}

// A peak index of 0 matches nothing in within20Percent, so the next peakZeroWatch call begins a
// new count.
void clearPeakZero(BottomTracker2018* t) {
    t->u32EnergyPeakZero = 0;
    t->u32PeakZeroPeakIndex = 0;
    t->u32PeakZeroPeakCnt = 0;
}

// Watches whether the strongest echo stays put while another one is tracked; a much stronger
// echo above the tracked one restarts the tracker.
// How many times the smoothed energy of a deeper steady echo must exceed the locked echo's.
constexpr U64 kDeeperTakeOver = 20;

// Returns sel unchanged, or 0 after restarting the tracker on the strongest echo. An echo that
// moved by a fifth or more starts again with a fifth of its energy. After that first ping, five
// steady ones are counted, and the seventh is the first to be judged.
U8 peakZeroWatch(const TARGETCANDIDATE* c, const PING_DESCRIPTOR* pPing, BottomTracker2018* t, U8 sel) {
    const U32 P0 = c[0].u32PeakIndex;
    if (!within20Percent(P0, t->u32PeakZeroPeakIndex)) {
        t->u32EnergyPeakZero = low32(c[0].u64Energy / 5);
        t->u32PeakZeroPeakIndex = P0;
        t->u32PeakZeroPeakCnt = 0;
        return sel;
    }
    t->u32EnergyPeakZero = low32((3 * c[0].u64Energy + 7 * (U64)t->u32EnergyPeakZero) / 10);
    t->u32PeakZeroPeakIndex = P0;
    if (t->u32PeakZeroPeakCnt <= 4) {
        t->u32PeakZeroPeakCnt++;
        return sel;
    }
    const U64 Z = t->u32EnergyPeakZero;
    const U64 T = t->u32EnergyTrackedPeak;
    const U32 last = t->u32LastPeakIndex;
    // For a shallower echo the required energy ratio depends on depth. With the tracked bottom at
    // 1000, a steady echo at 401 to 500 needs more than 20 times the tracked energy, one at 501 to
    // 999 more than 14 times.
    if ((U64)P0 > (4 * (U64)last) / 10 && P0 < last &&
        ((P0 > 500 && Z > 14 * T) || (P0 > 250 && P0 <= 500 && Z > 20 * T))) {
        restartTracker(t);
        return 0;
    }
    // In long pings a shallower echo at any depth may take over, but it needs more than 100 times
    // the tracked energy.
    if (samples(pPing) > 2000 && P0 < last && Z > 100 * T) {
        restartTracker(t);
        return 0;
    }
    // A lock taken on the clutter under the surface (while the bottom lay beyond the ping, say)
    // would hold it for good, the clutter being in every ping: the rules above only let a
    // shallower echo take over. A steady echo below the lock window, far stronger than the locked
    // one, is the bottom; a multiple of it is never that much stronger than the first return.
    if ((U64)P0 >= (U64)last + last / 5 && Z > kDeeperTakeOver * T) {
        restartTracker(t);
        return 0;
    }
    return sel;
}

}  // namespace

// Returns an index into pCandidates or kNone, and expects the list strongest first. Up to a lock
// count of 15 it takes the strongest echo or the first return behind it. Above that it follows the
// strongest echo near the last depth, and with none there it waits for a plausible replacement.
U8 S_DEPTH_u8DepthAlgorithmsWindowTest2018(TARGETCANDIDATE* pCandidates, const PING_DESCRIPTOR* pPing,
                                           U32 u32Candidates, BottomTracker2018* t) {
    if (u32Candidates == 0) return kNone;
    for (U32 k = 0; k < u32Candidates; k++)
        if (pCandidates[k].u32StartIndex > 16)
            pCandidates[k].u32PeakIndex = S_DEPTH_u32RefinePeakLocation(pCandidates, pPing, (U8)k);

    if (t->u32LockCount <= 15) {
        const S32 r = S_DEPTH_s32FindMultiReturnPattern(pCandidates, u32Candidates, 0, t->u32LastPeakIndex);
        t->u32PatternInLockCount = 0;
        t->u32ReverseHoldCount = 0;
        return r < 0 ? 0 : (U8)r;
    }

    S32 lockCand = -1;
    U64 bestEnergy = 0;
    for (U32 k = 0; k < u32Candidates; k++) {
        if (within20Percent(pCandidates[k].u32PeakIndex, t->u32LastPeakIndex) &&
            pCandidates[k].u64Energy > bestEnergy) {
            bestEnergy = pCandidates[k].u64Energy;
            lockCand = (S32)k;
        }
    }

    U8 sel = kNone;
    if (lockCand >= 0) {
        const S32 r =
            S_DEPTH_s32FindMultiReturnPattern(pCandidates, u32Candidates, lockCand, t->u32LastPeakIndex);
        sel = (U8)lockCand;
        // A shallower echo that makes the tracked one look like its multiple has to recur before
        // it takes over. The first sighting counts 1, and 19 more within a fifth of the previous
        // position reach 20. A jump restarts at 1, a ping without the pattern takes off 1. The
        // lock count of 15 then falls below what the locked branch needs.
        if (r >= 0 && r != lockCand) {
            const U32 rPeak = pCandidates[r].u32PeakIndex;
            if (t->u32PatternInLockCount == 0) {
                t->u32PatternInLockCount = 1;
            } else {
                if (within20Percent(rPeak, t->u32PatternInLockPeakIndex)) {
                    if (t->u32PatternInLockCount < 20) t->u32PatternInLockCount++;
                } else {
                    t->u32PatternInLockCount = 1;
                }
                if (t->u32PatternInLockCount >= 20) {
                    t->u32LockCount = 15;
                    sel = (U8)r;
                }
            }
            t->u32PatternInLockPeakIndex = rPeak;
        } else if (t->u32PatternInLockCount > 0) {
            t->u32PatternInLockCount--;
        }
        // The tracked echo is already the strongest, so there is no rival to watch.
        if (sel == 0) {
            clearPeakZero(t);
            return 0;
        }
        const U64 e = pCandidates[sel].u64Energy;
        // Early in a lock the energy is reset to a fifth of the current value; later it follows
        // with three tenths new to seven tenths old.
        t->u32EnergyTrackedPeak =
            low32(t->u32LockCount <= 17 ? e / 5 : (3 * e + 7 * (U64)t->u32EnergyTrackedPeak) / 10);
        return peakZeroWatch(pCandidates, pPing, t, sel);
    }

    // Nothing near the tracked bottom.
    const U32 last = t->u32LastPeakIndex;
    if (last <= 150) {
        if (t->u32ReverseHoldCount) t->u32ReverseHoldCount--;
        clearPeakZero(t);
        return 0;
    }
    const U32 P0 = pCandidates[0].u32PeakIndex;
    const U32 n = samples(pPing);
    // The strongest echo may replace the lost bottom if it lies past sample 74, at least 100
    // samples before the end and no deeper than 2.5 times the last depth, so up to 1000 after 400.
    const bool bPlausible = P0 > 74 && (S64)P0 <= (S64)n - 100 && (U64)P0 <= (5 * (U64)last) / 2;
    if (!bPlausible && t->u32ReverseHoldCount <= 49) {
        t->u32ReverseHoldCount++;
        // An implausible echo is refused 49 times in a row of misses and accepted on the fiftieth.
        // Refusing returns kNone, which keeps the caller from running the median filter, so the
        // lock count stands still meanwhile.
        if (t->u32ReverseHoldCount != 50) {
            t->u32LastPeakIndex = S_DEPTH_u32MedianFind(t);
            return peakZeroWatch(pCandidates, pPing, t, kNone);
        }
    }
    clearPeakZero(t);
    return 0;
}

// Looks for the echo of which candidate R is a later return, that is, one at about half its depth.
// Returns its index, or -1 when there is none or it is too weak. With R at 1000, peaks from 471 to
// 504 fit.
S32 S_DEPTH_s32FindMultiReturnPattern(const TARGETCANDIDATE* c, U32 u32Candidates, S32 R,
                                      U32 u32LastPeakIndex) {
    if (u32Candidates < 2 || R < 0 || (U32)R >= u32Candidates) return -1;
    const S32 rPeak = (S32)c[R].u32PeakIndex;
    S32 J = -1;
    auto choose = [&](S32 i) {
        // The strongest match wins, except that index 0 gives way to any later match whatever its
        // energy.
        if (J < 0 || J == 0 || c[i].u64Energy > c[J].u64Energy) J = i;
    };
    U32 shallower = 0;
    for (S32 i = 0; i < (S32)u32Candidates; i++) {
        if (i == R || (S32)c[i].u32PeakIndex >= rPeak) continue;
        shallower++;
        const S32 d = rPeak / 2 - (S32)c[i].u32PeakIndex;
        if (d >= -4 && d <= 29) choose(i);
    }
    if (J < 0) {
        // Second attempt when no peak fits: the same comparison using the middles of the echoes,
        // where the sum of start and stop is twice the middle of the candidate.
        const S32 rMid = (S32)((c[R].u32StartIndex + c[R].u32StopIndex) / 2);
        for (S32 i = 1; i < (S32)u32Candidates; i++) {
            if ((S32)c[i].u32PeakIndex >= rPeak) continue;
            const S32 d = (rMid - (S32)(c[i].u32StartIndex + c[i].u32StopIndex)) / 2;
            if (d >= -4 && d <= 29) choose(i);
        }
    }
    // Two shallower echoes may themselves be first and second return, in which case the shallower
    // one is the better answer. With 250, 500 and 1000 the first pass finds 500, and the pair 250
    // and 500 then moves the choice to 250.
    if (shallower >= 2) {
        for (S32 i = 0; i < (S32)u32Candidates; i++) {
            if ((S32)c[i].u32PeakIndex >= rPeak || i == R) continue;
            for (S32 j = i + 1; j < (S32)u32Candidates; j++) {
                if ((S32)c[j].u32PeakIndex >= rPeak || j == R) continue;
                const bool bIFirst = c[i].u32PeakIndex <= c[j].u32PeakIndex;
                const S32 s = bIFirst ? i : j;
                const S32 d = bIFirst ? j : i;
                const S32 diff = (S32)c[d].u32PeakIndex / 2 - (S32)c[s].u32PeakIndex;
                if (diff >= -7 && diff <= 29 && (J < 0 || J == 0 || c[s].u32PeakIndex < c[J].u32PeakIndex))
                    J = s;
            }
        }
    }
    if (J < 0) return -1;
    const U64 eR = c[R].u64Energy;
    // Compared as a product to avoid a division: a first return at sample 100 may be up to 12
    // times weaker than R. When R is not the strongest candidate, the limit from the last tracked
    // depth has to hold as well.
    if (multiplierByPeak(c[J].u32PeakIndex) * c[J].u64Energy < eR) return -1;
    if (R == 0) return J;
    if (multiplierByLastPeak(u32LastPeakIndex) * c[J].u64Energy < eR) return -1;
    return J;
}

// Six passes of a selection sort put the six smallest of eleven values in place, which is enough
// for the median at index 5. It works on a copy, because S_DEPTH_u32MedianFilt relies on the
// history staying in ping order.
U32 S_DEPTH_u32MedianFind(BottomTracker2018* t) {
    U32* a = t->u32PeakHistTemp;
    memcpy(a, t->u32PeakHist, sizeof t->u32PeakHist);
    for (U32 k = 0; k <= 5; k++) {
        U32 m = k;
        for (U32 j = k + 1; j < 11; j++)
            if (a[j] < a[m]) m = j;
        const U32 v = a[k];
        a[k] = a[m];
        a[m] = v;
    }
    return a[5];
}

// Returns the depth to use, or 1 while the lock is too weak. After a restart the first depth is
// returned at once, the next four matching pings give 1 as the count climbs to 4, and the fifth
// reports its depth again.
U32 S_DEPTH_u32MedianFilt(U32 u32NewPeakIndex, BottomTracker2018* t) {
    const U32 v = u32NewPeakIndex;
    if (t->u32PeakHistIndex > 10) {
        for (U32& h : t->u32PeakHist) h = v;
        t->u32PeakHistIndex = 0;
        t->u32LockCount = 0;
        t->u32LastPeakIndex = v;
        return v;
    }
    const U32 slot = t->u32PeakHistIndex;
    t->u32PeakHist[slot] = v;
    t->u32PeakHistIndex = (slot + 1) % 11;
    U32 M;
    // At full lock the reference is the median of the three pings before this one, which follows a
    // sloping bottom sooner than the median of all eleven.
    if (t->u32LockCount == 20) {
        const U32 a = t->u32PeakHist[(slot + 10) % 11];
        const U32 b = t->u32PeakHist[(slot + 9) % 11];
        const U32 c = t->u32PeakHist[(slot + 8) % 11];
        M = (a <= b) ? (b <= c ? b : (a <= c ? c : a)) : (a <= c ? a : (b <= c ? c : b));
    } else {
        M = S_DEPTH_u32MedianFind(t);
    }
    if (within20Percent(v, M)) {
        if (t->u32LockCount < 20) t->u32LockCount++;
        t->u32LastPeakIndex = v;
        return t->u32LockCount <= 4 ? 1 : v;
    }
    // An outlier during a firm lock costs one count and repeats the last accepted depth. Below
    // that it costs three: from 16 to 13 the median is returned, from 7 to 4 the answer is 1.
    if (t->u32LockCount > 16) {
        t->u32LockCount--;
        return t->u32LastPeakIndex;
    }
    if (t->u32LockCount <= 3) {
        t->u32LockCount = 0;
        return 1;
    }
    t->u32LockCount -= 3;
    return t->u32LockCount <= 4 ? 1 : M;
}

// Takes every s32Step-th byte and fills the rest of the output with zeros. Input length 10 and
// step 4 with room for 5 copies bytes 0, 4 and 8, then writes two zeros. The index is 64-bit so
// the product cannot overflow.
void S_DEPTH_vMemCopyWithStep(U8* pu8Out, const U8* pu8In, S32 s32InLength, S32 s32OutLength, S32 s32Step) {
    S32 k = 0;
    for (; k < s32OutLength && (S64)k * s32Step < s32InLength; k++) pu8Out[k] = pu8In[(S64)k * s32Step];
    for (; k < s32OutLength; k++) pu8Out[k] = 0;
}

// Selects by partitioning in place, so the array of the caller is reordered. k counts from 0; one
// past the end gives the largest value, and an empty array gives 0.
U8 S_DEPTH_u8GetKthSmallest(U8* a, U32 u32Length, U32 k) {
    if (u32Length == 0) return 0;
    if (k >= u32Length) k = u32Length - 1;
    S32 l = 0, m = (S32)u32Length - 1;
    const S32 K = (S32)k;
    while (l < m) {
        const U8 x = a[K];
        S32 i = l, j = m;
        do {
            while (a[i] < x) i++;
            while (x < a[j]) j--;
            if (i <= j) {
                const U8 v = a[i];
                a[i] = a[j];
                a[j] = v;
                i++;
                j--;
            }
        } while (i <= j);
        // Keeps just the side that contains position K. If K lies between j and i, both bounds
        // move past each other and the loop ends.
        if (j < K) l = i;
        if (K < i) m = j;
    }
    return a[K];
}

namespace {

// Floor for the window medians. The search accepts a mean equal to the threshold, so a level of 0
// over silent water would make all of it one echo.
constexpr U8 kMinThreshold = 10;

// Comparators of a sorting network over 32 lanes (Batcher's odd-even merge sort), reduced to
// those the 13th smallest depends on: the median of 25 with seven lanes held at 255.
struct MedianNetwork {
    U8 u8Count = 0;
    // The full network for 32 lanes has 191 comparators, so 200 entries hold it before and after
    // the reduction.
    U8 u8Low[200];
    U8 u8High[200];
};

MedianNetwork buildMedianNetwork() {
    U8 low[200], high[200];
    U32 all = 0;
    for (U32 p = 1; p < 32; p <<= 1)
        for (U32 k = p; k >= 1; k >>= 1)
            for (U32 j = k % p; j + k < 32; j += 2 * k)
                for (U32 i = 0; i < k && i + j + k < 32; i++)
                    if ((i + j) / (2 * p) == (i + j + k) / (2 * p)) {
                        low[all] = (U8)(i + j);
                        high[all] = (U8)(i + j + k);
                        all++;
                    }
    // Walking back from the output, a comparator stays if either of its lanes is needed later, and
    // then both its inputs are needed too. Lane 12 is the 13th smallest counted from 0; the lanes
    // held at 255 sort to the top and do not disturb it.
    bool bNeeded[32] = {};
    bNeeded[12] = true;
    bool bKeep[200] = {};
    for (U32 c = all; c-- > 0;)
        if (bNeeded[low[c]] || bNeeded[high[c]]) bKeep[c] = bNeeded[low[c]] = bNeeded[high[c]] = true;
    MedianNetwork net;
    for (U32 c = 0; c < all; c++)
        if (bKeep[c]) {
            net.u8Low[net.u8Count] = low[c];
            net.u8High[net.u8Count] = high[c];
            net.u8Count++;
        }
    return net;
}

// Medians of 25 samples taken every step[w] samples from start[w] on (samples past n count as 0),
// at least the floor, sixteen windows at once: the curve needs one per point along the whole
// ping, and one window at a time cost most of the finder's time. The 13th smallest is the value
// the partitioning selection gives.
void windowMedians(const U8* pData, S32 n, const S32* start, const U8* step, U32 count, U8* out) {
    static const MedianNetwork s_net = buildMedianNetwork();
    for (U32 w0 = 0; w0 < count; w0 += 16) {
        U8 lanes[32][16];
        memset(lanes[25], 255, sizeof lanes - sizeof lanes[0] * 25);
        const U32 m = count - w0 < 16 ? count - w0 : 16;
        for (U32 w = 0; w < 16; w++) {
            // In a last block of fewer than sixteen windows the spare lanes repeat its first
            // window, which keeps the reads in range. Just m results are copied out.
            const S32 a = start[w0 + (w < m ? w : 0)];
            const S32 s = step[w0 + (w < m ? w : 0)];
            // When the last of the 25 samples is inside the ping, the others are as well, and the
            // check per sample can be skipped.
            if (a + 24 * s < n) {
                const U8* p = pData + a;
                for (S32 j = 0; j < 25; j++, p += s) lanes[j][w] = *p;
            } else {
                for (S32 j = 0; j < 25; j++) lanes[j][w] = a + j * s < n ? pData[a + j * s] : 0;
            }
        }
        V16U8 v[32];
        memcpy(v, lanes, sizeof v);
        for (U32 c = 0; c < s_net.u8Count; c++) {
            const V16U8 x = v[s_net.u8Low[c]], y = v[s_net.u8High[c]];
            v[s_net.u8Low[c]] = x < y ? x : y;
            v[s_net.u8High[c]] = x < y ? y : x;
        }
        const V16U8 floor = (V16U8){} + kMinThreshold;
        const V16U8 r = v[12] < floor ? floor : v[12];
        U8 lane[16];
        memcpy(lane, &r, 16);
        memcpy(out + w0, lane, m);
    }
}

// Points of one curve: where each lies, where its window starts, its step and its median.
constexpr U32 kMaxCurvePoints = PING_MAX_SAMPLES / 20 + 8;
// Shared by both curve builders and overwritten by each call. Points lie at least 20 samples
// apart, which is what bounds their number by kMaxCurvePoints; a closer spacing would need larger
// arrays.
S32 s_s32PointAt[kMaxCurvePoints];
S32 s_s32PointStart[kMaxCurvePoints];
U8 s_u8PointStep[kMaxCurvePoints];
U8 s_u8PointMedian[kMaxCurvePoints];

U8 clampU8(S32 v) {
    return (U8)(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Straight line in 16.16 fixed point from curve[from] (value s) to the value v at `to`, ends excluded.
template <typename Scale>
void drawLine(U8* curve, S32 from, S32 to, S32 s, S32 v, Scale scale) {
    // Needs to > from. Going from 10 to 20 over 20 samples gives D = 32768, half a level per
    // sample, so the values run 10, 11, 11, 12. The steps stay within 255 * 65536, which fits 32
    // bits.
    const S32 D = ((v - s) * 65536) / (to - from);
    S32 kD = D;  // k * D, kept as a running sum
    for (S32 k = 1; k < to - from; k++, kD += D) curve[from + k] = scale(clampU8(s + (kD >> 16)));
}

// curve[i] = min(curve[i] + add, 255), sixteen at a time: a sum that wrapped is below its start.
void raiseBy(U8* curve, U32 n, U8 add) {
    U32 i = 0;
    for (; i + 16 <= n; i += 16) {
        V16U8 c;
        memcpy(&c, curve + i, 16);
        // Adding 10 to 250 wraps to 4, which is below 250, so the mask sets the lane to 255.
        V16U8 r = c + add;
        r |= (V16U8)(r < c);
        memcpy(curve + i, &r, 16);
    }
    for (; i < n; i++) curve[i] = (U8)(curve[i] + add > 255 ? 255 : curve[i] + add);
}

typedef U16 V16U16 __attribute__((vector_size(32)));

// The sum of data[l] - curve[l] over the samples of [from, to) where data lies above the curve,
// and their count. Written out in vectors: on noise, whether a sample lies above the curve is a
// coin toss, and a compiler that keeps the scalar loop (-O2 does) branches on it.
void excessAbove(const U8* data, const U8* curve, S32 from, S32 to, U64* pSum, U32* pAbove) {
    U64 sum = 0;
    U32 above = 0;
    S32 l = from;
    while (to - l >= 16) {
        // At most 255 vectors a block: each lane's count stays in 8 bits, its sum in 16.
        V16U16 excess = {};
        V16U8 count = {};
        for (int k = 0; k < 255 && to - l >= 16; k++, l += 16) {
            V16U8 d, c;
            memcpy(&d, data + l, 16);
            memcpy(&c, curve + l, 16);
            const V16U8 gt = (V16U8)(d > c);
            // Where data lies below the curve the byte difference wraps, and the mask clears it. A
            // true lane reads as -1, so subtracting the mask adds one to the count.
            excess += __builtin_convertvector((d - c) & gt, V16U16);
            count -= gt;
        }
        for (int j = 0; j < 16; j++) {
            sum += excess[j];
            above += count[j];
        }
    }
    for (; l < to; l++) {
        if (data[l] > curve[l]) {
            sum += (U32)(data[l] - curve[l]);
            above++;
        }
    }
    *pSum = sum;
    *pAbove = above;
}

}  // namespace

// Builds a threshold for each sample from medians of 25 spaced samples, joined by straight lines,
// raised by the mean excess of the data and finished with a ramp at the start. The curve buffer
// must hold the full sample count of the ping.
void S_DEPTH_vMedianThresholdDepthDep2018b(const PING_DESCRIPTOR* pPing, U8* curve, const U8* pData) {
    const S32 n = (S32)samples(pPing);
    if (n <= 0) return;
    S32 step = 10, skip = 20, half = 120, length = 250;

    // Where the points lie and how their windows are spaced does not depend on the data.
    U32 points = 0;
    s_s32PointAt[points] = 120;
    s_s32PointStart[points] = 0;
    s_u8PointStep[points++] = (U8)step;
    for (S32 ti = 140; ti < n - half;) {
        s_s32PointAt[points] = ti;
        s_s32PointStart[points] = ti - half;
        s_u8PointStep[points++] = (U8)step;
        // In the first half of the ping, points move apart and windows widen with depth: the
        // formulas reach a spacing of 50 and a step of 30 at ti = 500. In the second half both
        // stay as they are. The new values apply from the next point on.
        if (ti < n / 2) {
            if (skip != 50) {
                const S32 s = ((ti - 120) * 30 - 600) / 360 + 20;
                skip = s < 50 ? s : 50;
            }
            if (ti <= 500) {
                step = ((ti - 120) * 20 - 400) / 360 + 10;
                half = 12 * step;
                length = 25 * step;
            } else if (ti <= 1499) {
                step = (ti - 500) / 25 + 30;
                half = 12 * step;
                length = 25 * step;
            }
        }
        ti += skip;
    }
    windowMedians(pData, n, s_s32PointStart, s_u8PointStep, points, s_u8PointMedian);

    const U8 first = s_u8PointMedian[0];
    for (S32 i = 0; i <= 121 && i < n; i++) curve[i] = first;
    S32 q = 120;
    U8 last = first;
    auto same = [](U8 v) { return v; };
    for (U32 k = 1; k < points; k++) {
        const S32 ti = s_s32PointAt[k];
        const U8 v = s_u8PointMedian[k];
        curve[ti] = v;
        drawLine(curve, q, ti, curve[q], v, same);
        last = v;
        q = ti;
    }
    for (S32 i = q + 1; i < n; i++) curve[i] = last;

    if (n - length > 0) {
        U64 sumExcess = 0;
        U32 above = 0;
        // Averages over the samples above the curve alone: excesses of 5, 7 and 12 raise the whole
        // curve by 8. Without any above, the curve is nowhere below the data, so the plain
        // difference further down cannot go negative.
        excessAbove(pData, curve, 120, n - half, &sumExcess, &above);
        U64 avg = 0;
        if (above) {
            avg = sumExcess / above;
        } else if (n - half - 120 > 0) {
            // Nothing above the curve: the mean distance below it instead.
            U64 sumAbs = 0;
            for (S32 l = 120; l < n - half; l++) sumAbs += (U32)(curve[l] - pData[l]);
            avg = sumAbs / (U64)(n - half - 120);
        }
        raiseBy(curve, (U32)n, (U8)avg);
    }

    const S32 z = n < 200 ? n : 200;
    U32 saturated = 0;
    if (z > 30) {
        for (S32 i = 30; i < z && saturated <= 10; i++)
            if (pPing->pu8RawSonarData[i] == 255) saturated++;
    }
    // The ramp starts 15 below the curve, or 30 when more than 10 raw samples from 30 up to 199
    // are saturated. It can fall under kMinThreshold.
    S32 start = (S32)curve[0] - (saturated > 10 ? 30 : 15);
    if (start < 0) start = 0;
    const S32 end = curve[n > 200 ? 200 : n - 1];
    // The slope aims at the level of sample 200, but just the first 150 samples are replaced. With
    // 40 at the start and 60 at sample 200, the ramp starts at 25 and reaches 42 at sample 100.
    // The end level must be read after the curve has been raised.
    const S32 D = ((end - start) * 65536) / 200;
    for (S32 i = 0; i < 150 && i < n; i++) curve[i] = clampU8(start + ((i * D) >> 16));
}

// Simpler curve with a fixed spacing, one set of values up to 850 samples and a wider one above.
// Each window starts at a and its median applies leadIn samples later, near its middle.
void S_DEPTH_vMedianThreshold(const PING_DESCRIPTOR* pPing, U8* curve, const U8* pData) {
    const S32 n = (S32)samples(pPing);
    if (n <= 0) return;
    const bool bSmall = n <= 850;
    const S32 step = bSmall ? 10 : 30;
    const S32 leadIn = bSmall ? 120 : 360;
    const S32 dist = bSmall ? 20 : 50;
    const S32 window = bSmall ? 250 : 750;
    const S32 lastStart = n - window;
    // One transducer's echoes run hot; its curve is scaled down.
    const bool bScaled = pPing->u8Transducer == 8;
    auto scale = [bScaled](U8 v) -> U8 {
        if (!bScaled) return v;
        // A level of 100 becomes 58, and 15 becomes 8, which the floor lifts to 10.
        const U8 s = (U8)(v * 0.58823526f);
        return s < kMinThreshold ? kMinThreshold : s;
    };

    U32 points = 0;
    s_s32PointStart[points] = 0;
    s_u8PointStep[points++] = (U8)step;
    for (S32 a = 1; a < lastStart && a + leadIn < n; a += dist) {
        s_s32PointStart[points] = a;
        s_u8PointStep[points++] = (U8)step;
    }
    windowMedians(pData, n, s_s32PointStart, s_u8PointStep, points, s_u8PointMedian);

    U8 median = s_u8PointMedian[0];
    for (S32 i = 0; i <= leadIn && i < n; i++) curve[i] = scale(median);
    S32 lastPoint = leadIn;
    for (U32 k = 1; k < points; k++) {
        const U8 v = s_u8PointMedian[k];
        const S32 at = s_s32PointStart[k] + leadIn;
        // The first point after the lead-in is its direct neighbour, so there is nothing to draw
        // before the second.
        if (k > 1) drawLine(curve, lastPoint, at, median, v, scale);
        curve[at] = scale(v);
        median = v;
        lastPoint = at;
    }
    for (S32 i = lastPoint; i < n; i++) curve[i] = scale(median);

    const S32 divisor = n - window;
    if (divisor > 0) {
        U64 sumAbs = 0;
        // Distances on both sides of the curve count here, whereas the depth dependent curve is
        // normally raised by the excess above it.
        for (S32 l = leadIn; l < n - leadIn; l++) {
            const S32 d = (S32)pData[l] - curve[l];
            sumAbs += (U64)(d < 0 ? -d : d);
        }
        raiseBy(curve, (U32)n, (U8)(sumAbs / (U64)divisor));
    }
}

// Picks the smallest standard range above the depth plus a margin of about 18 percent: 100 feet
// become 117 and select 120. Depths beyond the table get its last range, and an unknown unit gives
// 11.
U16 S_DEPTH_u16SelectDepthRange(U16 u16DepthInAnyUnits, UNIT_TYPE uUnits) {
    const U16* table;
    U32 size;
    switch (uUnits) {
        case U_FEET:
            table = u16StandardDepthRangesFeet, size = 22;
            break;
        case U_METRES:
            table = u16StandardDepthRangesMetres, size = 24;
            break;
        case U_FATHOMS:
            table = u16StandardDepthRangesFathoms, size = 20;
            break;
        default:
            return 11;
    }
    const U32 scaled = (U32)((float)u16DepthInAnyUnits * 1.1764706f);
    const U16 v = (U16)(scaled < 65535 ? scaled : 65535);
    // In ice mode the enlarged depth itself is the range. For depths 1 to 5 the margin is lost in
    // truncation, and one is added to keep the range beyond the depth. Depth 0 goes on to the
    // table and gets its first entry.
    if (s_bIceMode && v != 0) return v == u16DepthInAnyUnits ? (U16)(v + 1) : v;
    for (U32 k = 0; k < size; k++)
        if (table[k] > v) return table[k];
    return table[size - 1];
}

U8 S_DEPTH_u8GetMinimumSlopeValue(U32* pu32NextSlopeChangeIndex, U32 u32SamplesSinceTransmit,
                                  const SLOPETESTVALUE* pSlopeTable, U32 u32SamplePeriodMicroseconds) {
    // Without a period the samples are taken as basic samples.
    const U64 period = u32SamplePeriodMicroseconds ? u32SamplePeriodMicroseconds : 26;
    // The table counts in samples of 26 microseconds. At a period of 52, sample 200 is basic
    // sample 400, which falls in the row valid until 800 of g_BottomSlopeTestValues. The table
    // must end with a row of 0xFFFFFFFF, where the search stops.
    const U64 b = period == 26 ? u32SamplesSinceTransmit : (U64)u32SamplesSinceTransmit * period / 26;
    const SLOPETESTVALUE* row = pSlopeTable;
    while (b > row->u32ValidUntilSample && row->u32ValidUntilSample != 0xFFFFFFFFu) row++;
    const U64 until = row->u32ValidUntilSample;
    // First sample of this ping that belongs to the next row. For a limit of 800 and a period of
    // 52 it is 401, since sample 400 converts to exactly 800 and is still inside the row.
    const U64 next = period == 26 ? until + 1 : (until * 26 + period - 1) / period + 1;
    // The last row never ends: its change lies beyond every sample.
    *pu32NextSlopeChangeIndex = next < 0xFFFFFFFFu ? (U32)next : 0xFFFFFFFFu;
    return row->u8MinimumSlope;
}

/*
 * Picks the bottom echo out of a ping's candidate list and keeps the tracker's locked depth, held
 * as two-way microseconds. The window test accepts echoes near the previous depth and counts hits
 * towards a lock; what it stores in the tracker centres and widens the window of the next call.
 * The second-return test ignores that history and looks for an echo with a partner at twice its
 * depth. Both return a candidate index, or 255 for none.
 */
#include "sonar/s_depthalgorithms.h"

namespace {

// Every caller divides by the result, so an unset speed of 0 falls back to 1463 m/s.
U32 soundSpeed() {
    U32 c = g_u32SpeedOfSoundInWater;
    return c ? c : 1463;
}

U32 depthPoint(const TARGETCANDIDATE& c, BOOLEAN bUsePeak) {
    return bUsePeak ? c.u32PeakIndex : c.u32StartIndex;
}

U32 saturate(U64 v) {
    return v < 0xFFFFFFFFu ? (U32)v : 0xFFFFFFFFu;
}

bool strictlyBetween(U32 v, U32 lo, U32 hi) {
    return v > lo && v < hi;
}

}  // namespace

// Half width in microseconds: a base of 1.5, 2.5, 5 or 10 ft by depth, plus 2 % of the depth, plus
// 1 ft per 100 ms without a hit. At 1463 m/s, d = 10000 and t = 250 give 4166 + 200 + 833 = 5199.
U32 S_DEPTHALGORITHMS_u32WindowSize(U32 d, U32 t) {
    const U32 c = soundSpeed();
    U32 base;
    if (d < 3048000 / c)
        base = (U32)(914400.0 / c);
    else if (d < 6096000 / c)
        base = (U32)(1524000.0 / c);
    else if (d < 12192000 / c)
        base = 3048000 / c;
    else
        base = 6096000 / c;
    // Long silences would overflow the per-100 ms widening in 32 bits.
    return saturate((U64)base + d / 50 + ((U64)(t / 100) * 609600) / c);
}

U8 S_DEPTHALGORITHMS_u8WindowTest(const TARGETCANDIDATE* pCandidates, U32 u32Candidates, U32 p,
                                  BOTTOMTRACKER* tr, BOOLEAN bUsePeak, U32 now, BOOLEAN bUseEnergyAbove) {
    if (p == 0) return 255;
    const U32 c = soundSpeed();
    auto rank = [bUseEnergyAbove](const TARGETCANDIDATE& k) {
        return bUseEnergyAbove ? k.u64Energy : k.u64EnergyTotal;
    };
    // Up to a count of 3 the window follows the strongest echo of the previous ping; above that it
    // follows the locked depth.
    const U32 d =
        tr->u8LockedCounter > 3 ? tr->u32LastLockedDepthMicroseconds : tr->u32PrevTallestDepthMicroseconds;
    const U32 t = now - tr->u32LastLockTimeMs;
    const U32 h = S_DEPTHALGORITHMS_u32WindowSize(d, t);
    tr->u32DepthWindowSizeDividedBy2 = h;
    const U32 centre = d / p;
    const U32 half = h / p;
    // Clamped at 0, as the unsigned difference would wrap for a shallow bottom.
    const U32 shallow = half >= centre ? 0 : centre - half;
    const U32 deep = saturate((U64)centre + half);

    if (tr->u8LockedCounter <= 3) tr->u64LockedEnergy = 0;
    auto countHit = [tr] {
        if (tr->u8LockedCounter < 255) tr->u8LockedCounter++;
    };

    U8 sel = 255;
    if (u32Candidates && strictlyBetween(depthPoint(pCandidates[0], bUsePeak), shallow, deep)) {
        countHit();
        tr->u64LockedEnergy = rank(pCandidates[0]);
        tr->u8TallestLockedCounter = 0;
        tr->u64TallestEnergy = 0;
        sel = 0;
    } else if (u32Candidates) {
        // The list is ranked, so the first hit is the strongest echo inside the window.
        for (U32 k = 1; k < u32Candidates && k < 255; k++) {
            if (strictlyBetween(depthPoint(pCandidates[k], bUsePeak), shallow, deep)) {
                countHit();
                tr->u64LockedEnergy = rank(pCandidates[k]);
                sel = (U8)k;
                break;
            }
        }
        // A far stronger echo near the previous strongest one takes the lock afresh.
        const TARGETCANDIDATE& c0 = pCandidates[0];
        const U32 w = (6096000 / c) / p;
        const U32 prev = tr->u32PrevTallestDepthMicroseconds / p;
        const U32 lo = w >= prev ? 0 : prev - w;
        if (tr->u8LockedCounter > 3 && c0.u64Energy > 100 && rank(c0) > 10 * tr->u64LockedEnergy &&
            strictlyBetween(depthPoint(c0, bUsePeak), lo, saturate((U64)prev + w))) {
            // A count of 3 lets the depth below jump straight to this echo, without the speed
            // limit.
            tr->u8LockedCounter = 3;
            tr->u8TallestLockedCounter = 0;
            tr->u64LockedEnergy = c0.u64Energy;
            sel = 0;
        }
    }
    if (sel == 255) {
        const float metres = (float)tr->u32LastLockedDepthMicroseconds * ((float)c * 5e-7f);
        const U32 unlockMs = metres > 600.0f ? 5000 : 2500;
        // The count drops but the last locked depth stays.
        if (t > unlockMs) tr->u8LockedCounter = 0;
    } else {
        tr->u32LastLockTimeMs = now;
        const U32 next = saturate((U64)p * depthPoint(pCandidates[sel], bUsePeak));
        if (tr->u8LockedCounter == 3) {
            tr->u32LastLockedDepthMicroseconds = next;
        } else if (tr->u8LockedCounter > 3) {
            // The bottom moves at most 10 ft a second.
            const U64 m = ((U64)(6096000 / c) * t) / 1000;
            // With 200 ms since the last hit at 1463 m/s, m is 833, so a lock at 10000 facing an
            // echo at 12000 moves to 10833.
            const U32 locked = tr->u32LastLockedDepthMicroseconds;
            const S64 diff = (S64)next - (S64)locked;
            if ((U64)(diff < 0 ? -diff : diff) <= m)
                tr->u32LastLockedDepthMicroseconds = next;
            else if (diff > 0)
                tr->u32LastLockedDepthMicroseconds = (U32)(locked + m);
            else
                tr->u32LastLockedDepthMicroseconds = locked <= m ? 0 : (U32)(locked - m);
        }
    }
    // Stored last, because the window and the takeover above need the previous ping's value.
    if (u32Candidates)
        tr->u32PrevTallestDepthMicroseconds = saturate((U64)p * depthPoint(pCandidates[0], bUsePeak));
    return sel;
}

U8 S_DEPTHALGORITHMS_u8SecondReturnTest(const TARGETCANDIDATE* pCandidates, U32 u32Candidates, U32 p,
                                        BOTTOMTRACKER* tr, BOOLEAN bUseModifiedSecondReturnTest,
                                        BOOLEAN bUsePeak) {
    (void)bUseModifiedSecondReturnTest;  // the plain test serves both
    S32 winner = -1;
    for (U32 m = 0; m < u32Candidates && m < 255; m++) {
        const U32 D = depthPoint(pCandidates[m], bUsePeak);
        // Tolerance of 7.5 % of the depth, held to 12..48 samples: D = 400 gives 30, so a partner
        // must lie between 770 and 830, ends excluded.
        S64 w = (S64)(D * 0.075);
        if (w < 12) w = 12;
        if (w > 48) w = 48;
        const S64 lo = 2 * (S64)D - w, hi = 2 * (S64)D + w;
        bool bQualifies = false;
        for (U32 i = 0; i < u32Candidates && !bQualifies; i++) {
            const S64 Di = depthPoint(pCandidates[i], bUsePeak);
            bQualifies = pCandidates[i].u8RawPeak > 229 && Di > lo && Di < hi;
        }
        // The shallowest qualifying echo wins, since deeper ones may themselves be repeats.
        if (bQualifies && (winner < 0 || D < depthPoint(pCandidates[winner], bUsePeak))) winner = (S32)m;
    }
    if (winner < 0) return 255;
    tr->u32LastLockedDepthMicroseconds = saturate((U64)p * depthPoint(pCandidates[winner], bUsePeak));
    return (U8)winner;
}

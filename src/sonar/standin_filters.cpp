// Stand-in until bottom detection is merged: the candidate list and the slope look-up that fish
// detection calls, as the depth module specifies them. Weak, so the depth module's own
// definitions take over as soon as they are linked in.
#include "sonar/standin_filters.h"

#include "sonar/s_depth.h"

__attribute__((weak)) void S_DEPTH_vAddCandidateToList(TARGETCANDIDATE* pSortedCandidates,
                                                       U32* pu32CandidatesInList,
                                                       const TARGETCANDIDATE* pCandidate, U32 u32SizeOfList) {
    U32 n = *pu32CandidatesInList;
    U32 at = 0;
    while (at < n && pSortedCandidates[at].u64Energy > pCandidate->u64Energy) at++;
    if (at >= u32SizeOfList) return;
    if (n < u32SizeOfList) n++;
    for (U32 k = n - 1; k > at; k--) pSortedCandidates[k] = pSortedCandidates[k - 1];
    pSortedCandidates[at] = *pCandidate;
    *pu32CandidatesInList = n;
}

__attribute__((weak)) U8 S_DEPTH_u8GetMinimumSlopeValue(U32* pu32NextSlopeChangeIndex,
                                                        U32 u32SamplesSinceTransmit,
                                                        const SLOPETESTVALUE* pSlopeTable,
                                                        U32 u32SamplePeriodMicroseconds) {
    const U32 p = u32SamplePeriodMicroseconds ? u32SamplePeriodMicroseconds : 26;
    const U64 basic = (U64)u32SamplesSinceTransmit * p / 26;
    U32 row = 0;
    while (row < 3 && basic > pSlopeTable[row].u32ValidUntilSample) row++;
    const U64 until = pSlopeTable[row].u32ValidUntilSample;
    const U64 next = p == 26 ? until + 1 : (until * 26 + p - 1) / p + 1;
    *pu32NextSlopeChangeIndex = next > 0xFFFFFFFFu ? 0xFFFFFFFFu : (U32)next;
    return pSlopeTable[row].u8MinimumSlope;
}

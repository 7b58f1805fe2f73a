// Median filter for rows of 8-bit samples.

#include "base/u_median.h"

#include <cstring>
#include <utility>

namespace {

inline U32 u32Median3(U32 a, U32 b, U32 c) {
    if (a > b) std::swap(a, b);
    if (b > c) b = c;
    return a > b ? a : b;
}

void vFilter3(const U8* in, U8* out, U32 n) {
    if (n == 0) return;
    out[0] = in[0];
    out[n - 1] = in[n - 1];
    for (U32 i = 1; i + 1 < n; i++) out[i] = (U8)u32Median3(in[i - 1], in[i], in[i + 1]);
}

void vFilter5(const U8* in, U8* out, U32 n) {
    if (n < 4) {
        // Too short for the edge rule of five; nothing to smooth.
        memmove(out, in, n);
        return;
    }
    out[0] = in[0];
    out[n - 1] = in[n - 1];
    out[1] = (U8)u32FastMedian5(in[0], in[0], in[1], in[2], in[3]);
    for (U32 i = 2; i + 2 < n; i++)
        out[i] = (U8)u32FastMedian5(in[i - 2], in[i - 1], in[i], in[i + 1], in[i + 2]);
    out[n - 2] = (U8)u32FastMedian5(in[n - 4], in[n - 3], in[n - 2], in[n - 1], in[n - 1]);
}

void vFilter7(const U8* in, U8* out, U32 n) {
    if (n < 7) return;
    S32 index[7];
    U8 data[7];
    // Samples before the start count as the first one.
    for (int k = 0; k < 4; k++) {
        index[k] = 0;
        data[k] = in[0];
    }
    for (int k = 4; k < 7; k++) {
        index[k] = k - 3;
        data[k] = in[k - 3];
        // Keep the window sorted: move the newcomer down to its place.
        for (int j = k; j > 0 && data[j - 1] >= data[j]; j--) {
            std::swap(data[j - 1], data[j]);
            std::swap(index[j - 1], index[j]);
        }
    }
    out[0] = data[3];
    for (U32 i = 1; i < n; i++) {
        S32 leaving = (S32)i - 4 < 0 ? 0 : (S32)i - 4;
        S32 entering = i + 3 > n - 1 ? (S32)(n - 1) : (S32)(i + 3);
        U8 value = in[entering];
        U_MEDIAN_vReplace7(index, data, leaving, entering, value);
        out[i] = data[3];
    }
}

void vFilterAny(const U8* in, U8* out, U32 n, U32 length) {
    if (n == 0) return;
    // Per call, so that two callers cannot mix their counts.
    U64 histogram[256] = {};
    S64 half = length / 2;
    U64 rank = (length + 1ull) / 2;
    if (rank == 0) rank = 1;  // a length of 0 leaves the samples as they are
    auto sample = [&](S64 pos) { return in[pos < 0 ? 0 : pos >= (S64)n ? n - 1 : pos]; };

    // Window of output 0: half positions before the start, then up to half + 1 real ones.
    histogram[in[0]] += (U64)half;
    for (S64 pos = 0; pos <= half; pos++) {
        if (pos >= (S64)n) {
            histogram[in[n - 1]] += (U64)(half - pos + 1);
            break;
        }
        histogram[in[pos]]++;
    }
    for (U32 i = 0; i < n; i++) {
        if (i > 0) {
            histogram[sample((S64)i - 1 - half)]--;
            histogram[sample((S64)i + half)]++;
        }
        U64 count = 0;
        U32 v = 0;
        for (; v < 255; v++) {
            count += histogram[v];
            if (count >= rank) break;
        }
        out[i] = (U8)v;
    }
}

}  // namespace

U32 u32FastMedian5(U32 a, U32 b, U32 c, U32 d, U32 e) {
    // The smaller of two pair minima lies below three others and cannot be the median: replace it
    // by e, and the median is the second smallest of the four left.
    if (a > b) std::swap(a, b);
    if (c > d) std::swap(c, d);
    if (a < c) {
        a = e;
        if (a > b) std::swap(a, b);
    } else {
        c = e;
        if (c > d) std::swap(c, d);
    }
    if (a < c) return b < c ? b : c;
    return d < a ? d : a;
}

void U_MEDIAN_vReplace7(S32* pnSortedIndex, U8* pu8SortedData, S32 nIndexOut, S32 nIndexIn, U8 u8DataIn) {
    int p = 0;
    while (p < 7 && pnSortedIndex[p] != nIndexOut) p++;
    if (p == 7) return;  // not in the window: keep it whole
    for (int k = p; k < 6; k++) {
        pnSortedIndex[k] = pnSortedIndex[k + 1];
        pu8SortedData[k] = pu8SortedData[k + 1];
    }
    int q = 0;
    while (q < 6 && pu8SortedData[q] < u8DataIn) q++;
    for (int k = 6; k > q; k--) {
        pnSortedIndex[k] = pnSortedIndex[k - 1];
        pu8SortedData[k] = pu8SortedData[k - 1];
    }
    pnSortedIndex[q] = nIndexIn;
    pu8SortedData[q] = u8DataIn;
}

void U_MEDIAN_vFilter(const U8* pu8Data, U8* pu8Filtered, U32 u32DataLength, U32 u32FilterLength) {
    switch (u32FilterLength) {
        case 3:
            vFilter3(pu8Data, pu8Filtered, u32DataLength);
            break;
        case 5:
            vFilter5(pu8Data, pu8Filtered, u32DataLength);
            break;
        case 7:
            vFilter7(pu8Data, pu8Filtered, u32DataLength);
            break;
        default:
            vFilterAny(pu8Data, pu8Filtered, u32DataLength, u32FilterLength);
            break;
    }
}

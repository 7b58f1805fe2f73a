/*
 * Encodes and decodes runs of 4-bit values. Decoding is pull-based: U_RLE_NIBBLE_vInit takes the
 * marker off the stream, then each U_RLE_NIBBLE_u8GetNext call yields one value, with the read
 * position and pending repeats kept in the caller's state. Verify and decompress drive that
 * decoder with a local state, while compress writes the format directly.
 */
#include "graphics/u_rle_nibble.h"

namespace {

// Reading the high half leaves the pointer in place and only the low half advances it, so the end
// check lets both halves of the last byte through.
U8 readNibble(NIBBLE_RLE_STATE* s) {
    if (s->pu8Data >= s->pu8End) {
        s->bOverrun = TRUE;
        return 0;
    }
    U8 v;
    if (s->bHighNibble) {
        v = *s->pu8Data >> 4;
        s->bHighNibble = FALSE;
    } else {
        v = *s->pu8Data++ & 0x0F;
        s->bHighNibble = TRUE;
    }
    return v;
}

inline U8 inputNibble(const U8* p, int i) {
    return (i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4);
}

}  // namespace

void U_RLE_NIBBLE_vInit(NIBBLE_RLE_STATE* pState, const U8* pu8Data, U32 u32Bytes) {
    pState->pu8Data = pu8Data;
    pState->pu8End = pu8Data ? pu8Data + u32Bytes : pu8Data;
    // Cleared before the marker is read, because an empty stream sets it again right there.
    pState->bOverrun = FALSE;
    pState->bHighNibble = TRUE;
    pState->u8Marker = readNibble(pState);
    pState->u8Nibble = 0;
    pState->nRepeat = 0;
}

U8 U_RLE_NIBBLE_u8GetNext(NIBBLE_RLE_STATE* pState) {
    if (pState->nRepeat > 0) {
        pState->nRepeat--;
        return pState->u8Nibble;
    }
    const U8 v = readNibble(pState);
    if (pState->bOverrun) return 0;
    pState->u8Nibble = v;
    if (v != pState->u8Marker) return v;
    const U8 c = readNibble(pState);
    int n = c;
    // Example: c = 9 followed by 4 gives n = 1 * 16 + 4 = 20, a run of 21 values.
    if (c >= 8) n = (c - 8) * 16 + readNibble(pState);
    const U8 value = n <= 2 ? pState->u8Marker : readNibble(pState);
    if (pState->bOverrun) return 0;
    // One of the n + 1 values is returned by this call, so n remain.
    pState->nRepeat = n;
    pState->u8Nibble = value;
    return value;
}

int U_RLE_NIBBLE_nCompress(const U8* pu8Long, U8* pu8Short, int nLength) {
    // An empty input has no shorter encoding, and the output has no room for the marker.
    if (nLength <= 0) return -1;
    const int total = 2 * nLength;
    int counts[16] = {0};
    for (int i = 0; i < total; i++) counts[inputNibble(pu8Long, i)]++;
    // The rarest value becomes the marker, since a lone marker value costs two nibbles; on a tie
    // the smallest wins.
    U8 marker = 0;
    for (U8 v = 1; v < 16; v++) {
        if (counts[v] < counts[marker]) marker = v;
    }

    int out = 0;
    // False once the output would be as long as the input: its last byte may hold one nibble.
    auto put = [&](U8 v) {
        if (out >= total - 2) return false;
        U8& b = pu8Short[out / 2];
        b = (out & 1) ? (U8)((b & 0xF0) | v) : (U8)((b & 0x0F) | (v << 4));
        out++;
        return true;
    };
    if (!put(marker)) return -1;
    for (int i = 0; i < total;) {
        const U8 v = inputNibble(pu8Long, i);
        int j = 1;
        while (j < 128 && i + j < total && inputNibble(pu8Long, i + j) == v) j++;
        bool ok = true;
        // A run token takes three or four nibbles, so shorter runs are cheaper as literals. It
        // also keeps n at 3 or more, as the decoder takes 0 to 2 for the marker itself.
        if (j >= 4) {
            // The scan stops at 128 equal nibbles, so n is at most 127 and 8 + n / 16 at most 15,
            // which still fits a nibble.
            const int n = j - 1;
            ok = put(marker);
            if (ok && n <= 7) {
                ok = put((U8)n);
            } else if (ok) {
                ok = put((U8)(8 + n / 16)) && put((U8)(n % 16));
            }
            ok = ok && put(v);
        } else if (v != marker) {
            for (int k = 0; ok && k < j; k++) ok = put(v);
        } else {
            ok = put(marker) && put((U8)(j - 1));
        }
        if (!ok) return -1;
        i += j;
    }
    return (out + 1) / 2;
}

BOOLEAN U_RLE_NIBBLE_bVerify(const U8* pu8Long, const U8* pu8Short, int nShortBytes, int nLength) {
    NIBBLE_RLE_STATE s;
    U_RLE_NIBBLE_vInit(&s, pu8Short, nShortBytes > 0 ? (U32)nShortBytes : 0);
    for (int i = 0; i < 2 * nLength; i++) {
        // The overrun flag is tested after the fetch, because a missing value reads as 0 and could
        // match a real 0.
        if (U_RLE_NIBBLE_u8GetNext(&s) != inputNibble(pu8Long, i) || s.bOverrun) return FALSE;
    }
    return TRUE;
}

void U_RLE_NIBBLE_vDecompress(U8* pu8Long, const U8* pu8Short, int nShortBytes, int nLength) {
    NIBBLE_RLE_STATE s;
    U_RLE_NIBBLE_vInit(&s, pu8Short, nShortBytes > 0 ? (U32)nShortBytes : 0);
    for (int i = 0; i < nLength; i++) {
        // Fetched in its own statement, since C++ does not fix the order in which the operands of
        // | are evaluated.
        const U8 hi = U_RLE_NIBBLE_u8GetNext(&s);
        pu8Long[i] = (U8)((hi << 4) | U_RLE_NIBBLE_u8GetNext(&s));
    }
}

// Coordinate vectors: segment pointers and their delta-coded polylines, decoded into window pixels of
// the chart view, buffer by buffer.
#include "vectorkit/gp2chart.h"
#include "vectorkit/gp2chart_priv.h"
#include "vectorkit/gp2chart_tables.h"

namespace {

// Tested on the pointer after the segment just decoded: set, ulDecode returns CH2_SUCCESS, clear,
// CH2_SEGMENT_ENDED.
constexpr UINT32 kRingStart = 0x80000000u;
constexpr UINT32 kHidden = 0x40000000u;
// Masks off the two flags above; left in, they would send the cursor to a wrong address.
constexpr UINT32 kAddressBits = 0x3FFFFFFFu;
// 64 points of two values. The number must stay even, as bFull is asked only after whole pairs.
constexpr SINT kBufferInts = 128;
// Zoom exponents beyond these have no meaning for a chart; they only keep the shifts defined.
constexpr SINT kMinScale = -31, kMaxScale = 30;

// Signed nibble: 0 to 7 as they are, 9 to 15 as -7 to -1, so 0xF is -1.
S32 s32Nibble(UINT32 n) {
    return n < 8 ? (S32)n : (n == 8 ? 8 : (S32)n - 16);
}

// Working set of one ulGetVector call. What must outlast the call (position, remainders,
// addresses, segment count) lives in the vector context v, so that a later call can go on in the
// middle of a segment.
struct DECODER {
    MAPCONTEXT2* pMap;
    LAYERCONTEXT2* pLayer;
    VECTORCONTEXT2* v;
    MAPDATA2* d;
    CHARTCONTEXT2* c;
    SINT s;
    UINT32 ox, oy;

    // No bounds check here: room is guaranteed because ulGetVector empties the buffer first and
    // ulDecode asks bFull after each code.
    void vAdd(S32 x, S32 y) {
        d->iBuf[d->iCount++] = x;
        d->iBuf[d->iCount++] = y;
    }
    bool bFull() const { return d->iCount >= kBufferInts; }

    // An absolute point in chart pixels.
    void vAbsolute(UINT16 x, UINT16 y) {
        // Unsigned subtraction followed by the cast gives a signed offset: x 100 with origin 300
        // becomes -200.
        const S32 dx = (S32)((UINT32)x - ox), dy = (S32)((UINT32)y - oy);
        // The shift rounds down and the mask gives a remainder that is never negative: dx -5 at s
        // 2 becomes pixel -2, remainder 3, and -2 * 4 + 3 is -5 again. s32Carry relies on this
        // range.
        if (s >= 0) {
            const S32 mask = (S32)((1u << s) - 1);
            v->iAbsoluteX = dx >> s;
            v->iAbsoluteY = dy >> s;
            v->iRemdX = dx & mask;
            v->iRemdY = dy & mask;
        } else {
            v->iAbsoluteX = ch2::s32ShiftLeft(dx, -s);
            v->iAbsoluteY = ch2::s32ShiftLeft(dy, -s);
            v->iRemdX = v->iRemdY = 0;
        }
    }

    // A delta split into whole pixels and remainder, the remainder carried.
    static S32 s32Carry(S32 whole, S32 rem, SINT* pRemd, S32 unit) {
        *pRemd += rem;
        // One correction is enough: the stored remainder is in 0 to unit - 1 and the added one is
        // smaller than unit in size. With unit 4, remainder 3 plus 2 leaves 1 and adds a whole
        // pixel.
        if (*pRemd < 0) {
            *pRemd += unit;
            whole--;
        } else if (*pRemd >= unit) {
            *pRemd -= unit;
            whole++;
        }
        return whole;
    }

    // Truncates toward zero, so both parts take the sign of value: -300 at s 8 gives whole -1 and
    // remainder -44.
    void vSplit(S32 value, S32* whole, S32* rem) const {
        const S32 unit = (S32)(1u << s);
        *whole = value / unit;
        *rem = value - *whole * unit;
    }

    // One delta of the code byte b (components taken from following bytes where b says so).
    void vDelta(UCHAR b) {
        // The high nibble is dx, the low one dy: 0x3F moves by (3, -1). 0x88 never gets here,
        // since ulDecode takes it as an absolute point; that is why two byte components need the
        // code 0x89.
        const UINT32 hi = b >> 4, lo = b & 15;
        // 0x89: both components in the following bytes.
        const bool byteX = hi == 8, byteY = lo == 8 || b == 0x89;
        // Enlarging is exact, so there is no remainder to carry and a point is added for each
        // delta. The x byte precedes the y byte in the data, so the order of these reads is fixed.
        if (s < 0) {
            const S32 dx = byteX ? (S32)(SCHAR)ch2_ReadByte(c) : s32Nibble(hi);
            const S32 dy = byteY ? (S32)(SCHAR)ch2_ReadByte(c) : s32Nibble(lo);
            v->iAbsoluteX = ch2::s32Add(v->iAbsoluteX, ch2::s32ShiftLeft(dx, -s));
            v->iAbsoluteY = ch2::s32Add(v->iAbsoluteY, ch2::s32ShiftLeft(dy, -s));
            vAdd(v->iAbsoluteX, v->iAbsoluteY);
            return;
        }
        S32 wx, wy, rx, ry;
        // The tables cover exponents 0 to 6; beyond them the split is computed.
        if (s <= 6) {
            const SCHAR* nib = glShortTab[s][b];
            if (byteX) {
                const SCHAR* m = glMediumTab[s][ch2_ReadByte(c)];
                wx = m[0];
                rx = m[1];
            } else {
                wx = nib[0];
                rx = nib[2];
            }
            if (byteY) {
                const SCHAR* m = glMediumTab[s][ch2_ReadByte(c)];
                wy = m[0];
                ry = m[1];
            } else {
                wy = nib[1];
                ry = nib[3];
            }
        } else {
            vSplit(byteX ? (S32)(SCHAR)ch2_ReadByte(c) : s32Nibble(hi), &wx, &rx);
            vSplit(byteY ? (S32)(SCHAR)ch2_ReadByte(c) : s32Nibble(lo), &wy, &ry);
        }
        const S32 unit = (S32)(1u << s);
        wx = s32Carry(wx, rx, &v->iRemdX, unit);
        wy = s32Carry(wy, ry, &v->iRemdY, unit);
        // A move of less than a pixel adds no point, but its remainder is kept: at s 2, starting
        // from remainder 0, four deltas of 1 give one point, at the fourth.
        if (wx == 0 && wy == 0) return;
        v->iAbsoluteX = ch2::s32Add(v->iAbsoluteX, wx);
        v->iAbsoluteY = ch2::s32Add(v->iAbsoluteY, wy);
        vAdd(v->iAbsoluteX, v->iAbsoluteY);
    }

    // Decodes code bytes at the cursor to the segment's end or a full buffer.
    ERRORCODE ulDecode() {
        RECORDCONTEXT2* r = &pMap->sRecordContext;
        SetRecordReadingType(r, CH2_READ_COORDS);
        for (;;) {
            const UCHAR b = ch2_ReadByte(c);
            if (b == 0) break;
            if (b == 0x88) {
                const UINT16 x = ch2_ReadWord(c);
                // x is read in its own statement because C++ does not fix the order in which
                // arguments are evaluated.
                vAbsolute(x, ch2_ReadWord(c));
                vAdd(v->iAbsoluteX, v->iAbsoluteY);
            } else {
                vDelta(b);
            }
            // Saves where to resume. If the last point fills the buffer, the ending 0 is read by
            // the next call, which then returns just the repeated point.
            if (bFull()) {
                pLayer->usCurrentState = LAYERSTATE_BUFFER_FULL2;
                v->uiCurrentMemoryLocation = c->Address;
                return CH2_BUFFER_FULL;
            }
        }
        if (s >= 0) v->iRemdX = v->iRemdY = 0;
        v->ulCOORDSPointerCounter++;
        if (v->ulCOORDSPointerCounter >= v->ulNumberOfPointerInTheCOORDS) {
            pLayer->usCurrentState = LAYERSTATE_ENDOF_RECORD2;
            return CH2_SUCCESS;
        }
        pLayer->usCurrentState = LAYERSTATE_BUFFER_RETURNED2;
        // Only peeks at the next pointer: ulAddressOfNextCOORDS is not advanced, so ulSegment
        // reads the same pointer again.
        SetRecordPointer(r, v->ulAddressOfNextCOORDS);
        SetRecordReadingType(r, CH2_READ_FEATURE);
        return (ch2_ReadLong(c) & kRingStart) ? CH2_SUCCESS : CH2_SEGMENT_ENDED;
    }

    // The segment of the next pointer: its start point, then its code bytes.
    ERRORCODE ulSegment() {
        RECORDCONTEXT2* r = &pMap->sRecordContext;
        SetRecordPointer(r, v->ulAddressOfNextCOORDS);
        SetRecordReadingType(r, CH2_READ_FEATURE);
        const UINT32 pointer = ch2_ReadLong(c);
        v->ulCurrentAddressOfSpatialData = pointer & kAddressBits;
        v->bIsHiddenLine = (pointer & kHidden) ? 1 : 0;
        // Kept before the cursor jumps to the segment's data; otherwise the place in the pointer
        // list would be lost.
        v->ulAddressOfNextCOORDS = c->Address;
        SetRecordPointer(r, v->ulCurrentAddressOfSpatialData);
        SetRecordReadingType(r, CH2_READ_COORDS);
        const UINT16 x = ch2_ReadWord(c);
        vAbsolute(x, ch2_ReadWord(c));
        vAdd(v->iAbsoluteX, v->iAbsoluteY);
        return ulDecode();
    }
};

// One call fills one buffer, and the layer state tells the next call where to go on: a new
// feature, the next segment or the rest of a segment. The same contexts must be passed until the
// state is LAYERSTATE_ENDOF_RECORD2.
ERRORCODE ulGetVector(MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer, FEATURECONTEXT2* pFeature,
                      VECTORCONTEXT2* pVector, MAPDATA2* pData, bool bBridge) {
    pData->iCount = 0;
    RECORDCONTEXT2* r = &pMap->sRecordContext;
    SINT s = pMap->sChartView.iScaling;
    // At exponent 30 the unit 1 << s still fits a positive S32; at 31 it would not.
    s = s < kMinScale ? kMinScale : (s > kMaxScale ? kMaxScale : s);
    DECODER dec = {pMap,
                   pLayer,
                   pVector,
                   pData,
                   &r->sChartContext,
                   s,
                   pMap->sChartView.ulViewOrigX,
                   pMap->sChartView.ulViewOrigY};
    switch (pLayer->usCurrentState) {
        case LAYERSTATE_RETRIVED_FEATURE2: {
            const UINT32 data = pFeature->ulVectorOrRelationDataAddress;
            // Right after the fetch the cursor still holds the feature's record: its pointers must lie
            // in it.
            const bool bounded = r->ulRecordAddress <= data && data <= r->ulNextRecordAddress;
            SetRecordPointer(r, data);
            SetRecordReadingType(r, CH2_READ_FEATURE);
            const UINT32 width = r->ucNoOfBytesForLengthsWithinRecord;
            auto fits = [&](U64 n) { return !bounded || ch2::bFits(r, n); };
            UINT32 n = 0;
            bool ok = fits(width);
            if (ok) n = ch2_ReadNumberOfLineSegments(pMap);
            if (ok && bBridge) {
                // The bridge variant skips the first pointer list and takes the second, so the
                // first list and the second count must both fit. In 64 bits a huge n cannot wrap:
                // 0x40000000 * 4 would be 0 in 32.
                ok = fits((U64)n * 4 + width);
                if (ok) {
                    r->sChartContext.Address += n * 4;
                    n = ch2_ReadNumberOfLineSegments(pMap);
                }
            }
            if (ok) ok = fits((U64)n * 4);
            // A list that does not fit counts as empty: the call succeeds with no points and the
            // feature is finished.
            pVector->ulNumberOfPointerInTheCOORDS = ok ? n : 0;
            pVector->ulCOORDSPointerCounter = 0;
            pVector->ulAddressOfNextCOORDS = r->sChartContext.Address;
            if (pVector->ulNumberOfPointerInTheCOORDS == 0) {
                pLayer->usCurrentState = LAYERSTATE_ENDOF_RECORD2;
                return CH2_SUCCESS;
            }
            return dec.ulSegment();
        }
        case LAYERSTATE_BUFFER_RETURNED2:
            return dec.ulSegment();
        case LAYERSTATE_BUFFER_FULL2:
            // Repeats the last point of the previous buffer, so that the polylines of the two
            // buffers join.
            dec.vAdd(pVector->iAbsoluteX, pVector->iAbsoluteY);
            SetRecordPointer(r, pVector->uiCurrentMemoryLocation);
            return dec.ulDecode();
        // In other states, the end of the record among them, the result is an empty buffer.
        default:
            return CH2_SUCCESS;
    }
}

}  // namespace

// Leaves the cursor behind the count, at the first pointer; ulGetVector takes the list's address
// from there.
UINT32 ch2_ReadNumberOfLineSegments(MAPCONTEXT2* pMap) {
    SetRecordReadingType(&pMap->sRecordContext, CH2_READ_FEATURE);
    return ReadRecordLengthField(&pMap->sRecordContext);
}

ERRORCODE ch2_GetVector(MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer, FEATURECONTEXT2* pFeature,
                        VECTORCONTEXT2* pVector, MAPDATA2* pData) {
    return ulGetVector(pMap, pLayer, pFeature, pVector, pData, false);
}

ERRORCODE ch2_GetVectorForBridge(MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer, FEATURECONTEXT2* pFeature,
                                 VECTORCONTEXT2* pVector, MAPDATA2* pData) {
    return ulGetVector(pMap, pLayer, pFeature, pVector, pData, true);
}

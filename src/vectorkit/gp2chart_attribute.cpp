// Attributes of features: the code tables' look-ups, the decoding of the storage types and the two
// attribute walks. Both walks read through a chart context of their own, within the feature's
// attribute data.
#include <string.h>

#include "vectorkit/gp2chart.h"
#include "vectorkit/gp2chart_priv.h"
#include "vectorkit/gp2chart_tables.h"

namespace {

// One position for each bit of the two 32-bit presence masks, so valid positions run from 0 to 63.
enum : SINT { kPositions = 64 };

// The attribute data of one feature being read.
struct READER {
    // Private to one walk. Its Address moves on with each read or skip, so it marks the next
    // unread byte.
    CHARTCONTEXT2 c;
    // First address after the attribute data. It is 64 bits wide so that start plus length cannot
    // wrap.
    U64 end;
    // Must hold before n bytes are read or skipped. A value that stops exactly at end still fits,
    // and n of 0 fits at end itself.
    bool bFits(U64 n) const { return (U64)c.Address + n <= end; }
};

// The limit is counted from the start of the attribute data and not from at, so a walk resumed in
// the middle keeps the same end.
READER sReader(const MAPCONTEXT2* pMap, const FEATURECONTEXT2* f, UINT32 at) {
    return {{pMap->sRecordContext.sChartContext.ChartId, at, CH2_READ_FEATURE},
            (U64)f->ulAddressOfStartOfAttributes + f->usLengthOfAttributeData};
}

// Finds the table row of a code, or nullptr when there is none. Codes 0 and 1 are taken by index
// alone; from 2 to 257 the row must also carry its own code, which rejects gaps in the table.
const ATTRIBUTEENCODING2* psEncoding(SINT code) {
    if (code == 0 || code == 1) return &sglAttributeEncodingTable[code];
    if (code >= 2 && code <= 257 && sglAttributeEncodingTable[code].usCode == code)
        return &sglAttributeEncodingTable[code];
    return nullptr;
}

// Position 0 is the top bit of the first mask and position 32 the top bit of the second. With a
// first mask of 0xA0000000, positions 0 and 2 are present. p must lie in 0 to 63, or the shift is
// out of range.
bool bPresent(const ATTRIBUTESPRESENT2& m, SINT p) {
    return p < 32 ? ((m.ulAttributeBitMask1 >> (31 - p)) & 1) != 0
                  : ((m.ulAttributeBitMask2 >> (63 - p)) & 1) != 0;
}

// Both zoom limits count: levels 3 to 5 give 3 entries. A maximum well below the minimum gives 0
// instead of a negative count.
SINT iZoomEntries(const FEATURECONTEXT2* f) {
    const SINT n = f->sFeatureRecordInfo.cMaxZoomLevel + 1 - f->sFeatureRecordInfo.cMinZoomLevel;
    return n < 0 ? 0 : n;
}

// Turns the two reserved values of a storage type into status codes. The pair differs by type, so
// each caller passes its own.
ERRORCODE ulSentinel(U32 v, U32 unknown, U32 unavailable) {
    if (v == unknown) return CH2_VALUE_UNKNOWN;
    if (v == unavailable) return CH2_VALUE_NOT_AVAILABLE;
    return CH2_SUCCESS;
}

// A divisor of 0 in the table means the value is not scaled.
double dDivided(double v, SINT divisor) {
    return divisor == 0 ? v : v / divisor;
}

// Decodes the value at the reader; false in *pbPast when it would run past the attribute data.
ERRORCODE ulDecode(READER& rd, const FEATURECONTEXT2* f, UINT16 code, ATTRIBUTEINFO2* pInfo, bool* pbPast) {
    *pbPast = false;
    pInfo->uAttributeValue.slSignedInteger = 0;
    // Code 0 has a table row, so it must be caught before the look-up or it would be decoded like
    // an attribute.
    if (code == 0) {
        pInfo->usAttributeCode = 0;
        pInfo->ucAttributeType = CH2_ATTR_NONE;
        return CH2_NO_DECODER;
    }
    pInfo->usAttributeCode = code;
    const ATTRIBUTEENCODING2* e = psEncoding(code);
    // The reader has not moved here, and pInfo already names the code that was not found.
    if (!e) return CH2_UNKNOWN_ATTRIBUTE;
    // Table unit 2 gives way to the unit of the feature when that is set: with a feature unit of 5
    // the result is 5, with 0 it stays 2. Other table units are kept.
    pInfo->ucUnitOfMeasure = e->ucUnit == 2 && f->ucUnitOfMeasure != 0 ? f->ucUnitOfMeasure : e->ucUnit;
    const SINT divisor = e->sTextIndexOrDivisor;
    CHARTCONTEXT2* c = &rd.c;
    // Called before each read. When it fails, the 0 returned by ulDecode means nothing and the
    // caller must look at *pbPast first.
    auto fits = [&](U64 n) {
        if (rd.bFits(n)) return true;
        *pbPast = true;
        return false;
    };
    auto& value = pInfo->uAttributeValue;
    switch (e->cStorageType) {
        case 'A':
        case 'S':
        // These three types share one layout: a count byte, then that many bytes.
        case 'L': {
            if (!fits(1)) return 0;
            const UCHAR n = ch2_ReadByte(c);
            const bool list = e->cStorageType == 'L';
            pInfo->ucAttributeType = list ? CH2_ATTR_LIST : CH2_ATTR_STRING;
            if (list)
                value.sList.iNoInList = n;
            else
                value.sString.iNoOfCharsInString = n;
            // Counts 254 and 255 are markers with no bytes behind them, so the longest real value
            // has 253 bytes. The marker stays in the count field, which must not be used as a
            // length unless the status is CH2_SUCCESS.
            if (n >= 254) return ulSentinel(n, 255, 254);
            if (!fits(n)) return 0;
            // No terminator is added here; the count tells where the value ends.
            ch2_ReadBlock(list ? (void*)value.sList.ucAttributeListValue : (void*)value.sString.cString, n,
                          c);
            return CH2_SUCCESS;
        }
        case 'E': {
            if (!fits(1)) return 0;
            pInfo->ucAttributeType = CH2_ATTR_ENUM;
            value.ucEnum = ch2_ReadByte(c);
            return ulSentinel(value.ucEnum, 255, 254);
        }
        case 'B':
        case 'T':
        case 'G': {
            if (!fits(2)) return 0;
            const UINT16 v = ch2_ReadWord(c);
            pInfo->ucAttributeType = e->cStorageType == 'G' ? CH2_ATTR_WORD : CH2_ATTR_TEXT_ID;
            value.ulUnsignedInteger = v;
            // The markers sit at the low end for these types: 1 is unknown and 2 is unavailable.
            return ulSentinel(v, 1, 2);
        }
        case 'H':
        case 'J': {
            if (!fits(2)) return 0;
            const UINT16 v = ch2_ReadWord(c);
            pInfo->ucAttributeType = CH2_ATTR_FLOAT;
            // The reserved pair depends on the type: 0x7FFF is unknown for 'H' but an ordinary
            // number for 'J'.
            const ERRORCODE s =
                e->cStorageType == 'H' ? ulSentinel(v, 0x7FFF, 0x7FFE) : ulSentinel(v, 0xFFFF, 0xFFFE);
            // With a divisor of 10, a stored 125 becomes 12.5. A marker is passed on undivided.
            value.fFloat = s == CH2_SUCCESS ? dDivided(v, divisor) : v;
            return s;
        }
        case 'K': {
            if (!fits(4)) return 0;
            const UINT32 v = ch2_ReadLong(c);
            pInfo->ucAttributeType = CH2_ATTR_FLOAT;
            const ERRORCODE s = ulSentinel(v, 0xFFFFFFFFu, 0xFFFFFFFEu);
            value.fFloat = s == CH2_SUCCESS ? dDivided(v, divisor) : v;
            return s;
        }
        case 'M': {
            if (!fits(4)) return 0;
            const SLONG v = ch2::slReadSigned(c);
            pInfo->ucAttributeType = CH2_ATTR_FLOAT;
            // The markers are the two highest positive values, so a stored -1 is a normal number.
            const ERRORCODE s = ulSentinel((U32)v, 0x7FFFFFFFu, 0x7FFFFFFEu);
            value.fFloat = s == CH2_SUCCESS ? dDivided(v, divisor) : v;
            return s;
        }
        case 'I': {
            if (!fits(4)) return 0;
            const SLONG v = ch2::slReadSigned(c);
            pInfo->ucAttributeType = CH2_ATTR_SIGNED;
            const ERRORCODE s = ulSentinel((U32)v, 0x7FFFFFFFu, 0x7FFFFFFEu);
            // Integer division drops the fraction toward zero: -25 with a divisor of 10 gives -2.
            // Divisors of 0 and 1 leave the value as it is.
            value.slSignedInteger = s == CH2_SUCCESS && divisor > 1 ? v / divisor : v;
            return s;
        }
        case 'N': {
            if (!fits(2)) return 0;
            const UINT16 v = ch2_ReadWord(c);
            pInfo->ucAttributeType = CH2_ATTR_SIGNED;
            value.slSignedInteger = divisor > 1 ? v / divisor : v;
            // This type has no reserved values, so each word that fits counts as a value.
            return CH2_SUCCESS;
        }
        case 'O': {
            if (!fits(2)) return 0;
            const UINT16 v = ch2_ReadWord(c);
            pInfo->ucAttributeType = CH2_ATTR_UNSIGNED;
            const ERRORCODE s = ulSentinel(v, 0xFFFF, 0xFFFE);
            value.ulUnsignedInteger = s == CH2_SUCCESS && divisor > 1 ? v / (U32)divisor : v;
            return s;
        }
        case 'P': {
            if (!fits(4)) return 0;
            const UINT32 v = ch2_ReadLong(c);
            pInfo->ucAttributeType = CH2_ATTR_UNSIGNED;
            const ERRORCODE s = ulSentinel(v, 0xFFFFFFFFu, 0xFFFFFFFEu);
            value.ulUnsignedInteger = s == CH2_SUCCESS && divisor > 1 ? v / (U32)divisor : v;
            return s;
        }
        case 'D': {
            // The data holds no entry count; it follows from the zoom range of the feature.
            const SINT n = iZoomEntries(f);
            pInfo->ucAttributeType = CH2_ATTR_DISPLAY;
            value.sDisplayControl.iNoInDisplayControl = n;
            ATTRIBUTEDSPCNT2* d = value.sDisplayControl.sForZoomLevel;
            for (SINT k = 0; k < n; k++) {
                if (!fits(1)) return 0;
                const UCHAR b = ch2_ReadByte(c);
                // From the second entry on, a lone 255 repeats the entry before it. The first has
                // nothing to repeat, so there 255 is plain data. Three entries whose second is a
                // repeat take 5 + 1 + 5 = 11 bytes.
                if (k > 0 && b == 255) {
                    d[k] = d[k - 1];
                    continue;
                }
                // The rest of a full entry: a two-byte word and two signed offset bytes.
                if (!fits(4)) return 0;
                d[k].ucDirectionAlignmentAndJustification = b;
                d[k].iSymbolSizeAndRotation = ch2_ReadWord(c);
                d[k].cOffsetX = (SCHAR)ch2_ReadByte(c);
                d[k].cOffsetY = (SCHAR)ch2_ReadByte(c);
            }
            return CH2_SUCCESS;
        }
        default:
            pInfo->ucAttributeType = CH2_ATTR_NONE;
            return CH2_NO_DECODER;
    }
}

// Moves past a value of the attribute code: CH2_SUCCESS, CH2_NO_DECODER, or *pbPast.
ERRORCODE ulSkip(READER& rd, const FEATURECONTEXT2* f, UINT16 code, bool* pbPast) {
    *pbPast = false;
    CHARTCONTEXT2* c = &rd.c;
    U64 n = 0;
    // The lengths here must match what ulDecode reads for the same type, or each later value would
    // be read from the wrong place. A code without a table row gives type 0 and ends in the
    // default case.
    switch (ch2_GetAttributeStorageType(code)) {
        case 'A':
        case 'L':
        case 'S': {
            if (!rd.bFits(1)) {
                *pbPast = true;
                return 0;
            }
            const UCHAR count = ch2_ReadByte(c);
            // The markers 254 and 255 have no bytes after them, so only the count byte is passed.
            n = count >= 254 ? 0 : count;
            break;
        }
        case 'B':
        case 'G':
        case 'H':
        case 'J':
        case 'N':
        case 'O':
        case 'T':
            n = 2;
            break;
        case 'E':
            n = 1;
            break;
        case 'I':
        case 'K':
        case 'M':
        case 'P':
            n = 4;
            break;
        // The length depends on the repeat bytes, so entries are stepped through one at a time and
        // the shared step at the end is not used.
        case 'D': {
            const SINT entries = iZoomEntries(f);
            for (SINT k = 0; k < entries; k++) {
                if (!rd.bFits(1)) {
                    *pbPast = true;
                    return 0;
                }
                const UCHAR b = ch2_ReadByte(c);
                const U64 more = k > 0 && b == 255 ? 0 : 4;
                if (!rd.bFits(more)) {
                    *pbPast = true;
                    return 0;
                }
                c->Address += (UINT32)more;
            }
            return CH2_SUCCESS;
        }
        default:
            // Without a known length there is no way to reach the next value, so the caller has to
            // stop.
            return CH2_NO_DECODER;
    }
    if (!rd.bFits(n)) {
        *pbPast = true;
        return 0;
    }
    c->Address += (UINT32)n;
    return CH2_SUCCESS;
}

}  // namespace

// Looks up one attribute by its code. Values are packed in list order without offsets, so those
// before it are skipped one by one. If the list begins 10, 20, 30 and positions 0 and 2 are
// present, asking for 30 skips the value of 10 and decodes the next. The stepwise walk kept in
// pFeature is not disturbed.
ERRORCODE ch2_GetSpecificAttribute(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, ATTRIBUTEINFO2* pInfo,
                                   UINT16 usAttributeCode) {
    pInfo->usAttributeCode = 0;
    pInfo->ucAttributeType = CH2_ATTR_NONE;
    if (pFeature->usLengthOfAttributeData == 0) return CH2_NO_ATTRIBUTES;
    const UCHAR object = pFeature->sFeatureRecordInfo.ucS57Type;
    const ATTRIBUTESPRESENT2& mask = pFeature->sAttributesPresentMask;
    const SINT wanted = ch2_PositionOfAttributeInList(object, usAttributeCode);
    // Settles absence from the list and the mask alone, before any attribute data is read.
    if (wanted < 0 || !bPresent(mask, wanted)) return CH2_ATTRIBUTE_ABSENT;
    READER rd = sReader(pMap, pFeature, pFeature->ulAddressOfStartOfAttributes);
    const UINT16* list = sglS57CodeTranslationTable[object].usAttribute;
    for (SINT p = 0; p < kPositions; p++) {
        // A set bit whose list slot is 0 has no code, so it is taken to occupy no bytes.
        if (!bPresent(mask, p) || list[p] == 0) continue;
        bool past;
        if (list[p] == usAttributeCode) {
            const ERRORCODE s = ulDecode(rd, pFeature, usAttributeCode, pInfo, &past);
            return past ? CH2_ATTRIBUTE_ABSENT : s;
        }
        const ERRORCODE s = ulSkip(rd, pFeature, list[p], &past);
        if (past) return CH2_ATTRIBUTE_ABSENT;
        if (s != CH2_SUCCESS) return s;
    }
    return CH2_ATTRIBUTE_WALK;
}

// Steps through the present attributes, one per call. iFirst of 1 starts over; other values go on
// from the position and address stored in pFeature, so a call with 1 has to come first.
ERRORCODE ch2_GetAttribute(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, ATTRIBUTEINFO2* pInfo, SINT iFirst) {
    pInfo->usAttributeCode = 0;
    pInfo->ucAttributeType = CH2_ATTR_NONE;
    S64 p;
    if (iFirst == 1) {
        p = 0;
        pFeature->ulAddressOfNextAttribute = pFeature->ulAddressOfStartOfAttributes;
        pFeature->slCurrentAttributePosition = -1;
    } else {
        // Worked out in 64 bits so that adding 1 to the largest stored position cannot overflow.
        p = (S64)pFeature->slCurrentAttributePosition + 1;
        // A stored position below -1 counts as a finished walk.
        if (p < 0) p = kPositions;
    }
    const ATTRIBUTESPRESENT2& mask = pFeature->sAttributesPresentMask;
    while (p < kPositions && !bPresent(mask, (SINT)p)) p++;
    if (p >= kPositions) return CH2_NO_MORE_ATTRIBUTES;
    const UINT16 code = ch2_AttributeAtPositionForS57(pFeature->sFeatureRecordInfo.ucS57Type, (SINT)p);
    if (code == 0) {
        // Only the position moves on, as no bytes were read; the next call tries the following
        // position at the same address.
        pFeature->slCurrentAttributePosition = (SLONG)p;
        return CH2_NO_ATTRIBUTE_CODE;
    }
    READER rd = sReader(pMap, pFeature, pFeature->ulAddressOfNextAttribute);
    bool past;
    const ERRORCODE s = ulDecode(rd, pFeature, code, pInfo, &past);
    // The stored state is left alone, so calling again gives the same end result.
    if (past) return CH2_NO_MORE_ATTRIBUTES;
    // Saved whatever the status, so a value marked unknown or unavailable does not stop the walk.
    pFeature->slCurrentAttributePosition = (SLONG)p;
    pFeature->ulAddressOfNextAttribute = rd.c.Address;
    return s;
}

ERRORCODE ch2_DecodeAttributeDisplayControl(const ATTRIBUTEDSPCNT2* pEntry, SINT* piDirection,
                                            SINT* piAlignment, SINT* piBit4, SINT* piBit7, SINT* piSize,
                                            SINT* piRotation, SINT* piOffsetX, SINT* piOffsetY) {
    // A byte of 0xB5 gives bit 7 = 1, direction 1, bit 4 = 1 and alignment 5. In the word, the low
    // 9 bits are the rotation and the next 5 the size: 5210 is 10 * 512 + 90, so size 10 and
    // rotation 90.
    const UCHAR b = pEntry->ucDirectionAlignmentAndJustification;
    *piDirection = (b >> 5) & 3;
    *piAlignment = b & 15;
    *piBit4 = (b >> 4) & 1;
    *piBit7 = (b >> 7) & 1;
    *piSize = (pEntry->iSymbolSizeAndRotation >> 9) & 31;
    *piRotation = pEntry->iSymbolSizeAndRotation & 511;
    *piOffsetX = pEntry->cOffsetX;
    *piOffsetY = pEntry->cOffsetY;
    return CH2_SUCCESS;
}

// Returns 0 for a code without a table row, which no storage type uses.
char ch2_GetAttributeStorageType(SINT iAttributeCode) {
    const ATTRIBUTEENCODING2* e = psEncoding(iAttributeCode);
    return e ? e->cStorageType : 0;
}

SINT ch2_GetAttributeDetailsFromAttributeCode(SINT iAttributeCode, SINT* piDivisorOrTextIndex,
                                              UCHAR aucUnitAndDetail[2]) {
    const ATTRIBUTEENCODING2* e = psEncoding(iAttributeCode);
    // The output arguments are left untouched in this case.
    if (!e) return -1;
    *piDivisorOrTextIndex = e->sTextIndexOrDivisor;
    aucUnitAndDetail[0] = e->ucUnit;
    aucUnitAndDetail[1] = e->ucDetail;
    return 0;
}

const char* ch2_GetAttributeEnumText(SINT iAttributeCode, SINT iValue) {
    const ATTRIBUTEENCODING2* e = psEncoding(iAttributeCode);
    if (!e || e->sTextIndexOrDivisor == 0) return nullptr;
    // For other storage types the same field is a divisor, and using it as a text index would pick
    // an unrelated text.
    if (e->cStorageType != 'E' && e->cStorageType != 'L') return nullptr;
    if (iValue == 254) return cglSystemTextResourcesEnglish[1];
    // Values above 255 get the same text as 255.
    if (iValue > 254) return cglSystemTextResourcesEnglish[2];
    if (iValue <= 0) return nullptr;
    // Values count from 1: with a text index of 100, value 3 selects entry 102.
    const SINT entry = e->sTextIndexOrDivisor + iValue - 1;
    return entry < CH2_ENGLISH_TEXTS ? cglSystemTextResourcesEnglish[entry] : nullptr;
}

const char* ch2_GetAttributeCodeTextPointer(SINT iAttributeCode) {
    if (iAttributeCode == 1) return sglAttributeEncodingTable[1].cAcronym;
    // Searches by the code stored in each row instead of by index. Codes below 1 skip the loop,
    // and whatever is not found gets the acronym of row 0.
    for (SINT i = 2; i < CH2_ATTRIBUTE_CODES && iAttributeCode > 1; i++) {
        if (sglAttributeEncodingTable[i].usCode == iAttributeCode)
            return sglAttributeEncodingTable[i].cAcronym;
    }
    return sglAttributeEncodingTable[0].cAcronym;
}

const char* ch2_GetAttributeTextDescription(SINT iAttributeCode) {
    return ch2_GetAttributeCodeTextPointer(iAttributeCode);
}

const char* ch2_GetS57CodeTextPointer(SINT iObjectCode) {
    // Only the low 8 bits are used, which keeps the index within 0 to 255: 300 reads row 44.
    return sglS57CodeTranslationTable[iObjectCode & 0xFF].cAcronym;
}

// The position returned is also the bit number in the presence mask. The search ends at the first
// 0 in the list, so code 0 is never found and gives -1.
SINT ch2_PositionOfAttributeInList(SINT iObjectCode, SINT iAttributeCode) {
    if (iObjectCode < 0 || iObjectCode > 255) return -1;
    const UINT16* list = sglS57CodeTranslationTable[iObjectCode].usAttribute;
    for (SINT p = 0; p < kPositions && list[p] != 0; p++) {
        if (list[p] == iAttributeCode) return p;
    }
    return -1;
}

UINT16 ch2_AttributeAtPositionForS57(SINT iObjectCode, SINT iPosition) {
    // Arguments out of range give 0, the same as an empty slot, so callers need only one test.
    if (iObjectCode < 0 || iObjectCode > 255 || iPosition < 0 || iPosition >= kPositions) return 0;
    return sglS57CodeTranslationTable[iObjectCode].usAttribute[iPosition];
}

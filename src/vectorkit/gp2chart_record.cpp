// The record chain of a chart database and its cursor.
#include "vectorkit/gp2chart.h"
#include "vectorkit/gp2chart_priv.h"

// Places the cursor only: the record type, length and end address keep their old values until
// GetRecordTypeAndLength reads a header, and the calls that use the record's end depend on that
// read having come first.
void SetRecordContext(RECORDCONTEXT2* pRecord, SINT iChartId, UINT32 ulAddress) {
    pRecord->sChartContext.ChartId = iChartId;
    pRecord->sChartContext.Address = ulAddress;
    pRecord->sChartContext.ReadingType = CH2_READ_PLAIN;
}

void SetRecordPointer(RECORDCONTEXT2* pRecord, UINT32 ulAddress) {
    pRecord->sChartContext.Address = ulAddress;
}

void SetRecordReadingType(RECORDCONTEXT2* pRecord, SINT iReadingType) {
    pRecord->sChartContext.ReadingType = iReadingType;
}

// A negative count moves backwards through unsigned wrap: -4 adds 0xFFFFFFFC, which is four bytes
// less modulo 2^32.
void MoveRecordPointer(RECORDCONTEXT2* pRecord, SLONG slBytes) {
    pRecord->sChartContext.Address += (UINT32)slBytes;
}

void ResetRecordPointer(RECORDCONTEXT2* pRecord) {
    pRecord->sChartContext.Address = 0;
}

// The length word does not count itself, so the cursor ends length bytes past the word.
UINT16 SkipBlockWithinRecord(CHARTCONTEXT2* pChart) {
    const UINT16 length = ch2_ReadWord(pChart);
    pChart->Address += length;
    return length;
}

// The type word packs three things: bit 15 marks the record valid, bits 6 and 7 pick the width of
// the length field and the low six bits are the type. 0x8045 is a valid record of type 5 with a
// two-byte length.
SINT GetRecordTypeAndLength(RECORDCONTEXT2* pRecord) {
    CHARTCONTEXT2* c = &pRecord->sChartContext;
    pRecord->usRecordType = ch2_ReadWord(c);
    switch ((pRecord->usRecordType >> 6) & 3) {
        case 0:
            pRecord->ulRecordLength = ch2_ReadByte(c);
            pRecord->ucNoOfBytesForLengthsWithinRecord = 1;
            break;
        case 1:
            pRecord->ulRecordLength = ch2_ReadWord(c);
            pRecord->ucNoOfBytesForLengthsWithinRecord = 2;
            break;
        default:
            pRecord->ulRecordLength = ch2_ReadLong(c);
            pRecord->ucNoOfBytesForLengthsWithinRecord = 4;
            break;
    }
    // Taken after the header has been read, so the length covers the body alone and both addresses
    // are right whatever the header's width.
    pRecord->ulRecordAddress = c->Address;
    pRecord->ulNextRecordAddress = c->Address + pRecord->ulRecordLength;
    return pRecord->usRecordType & 0x3F;
}

SINT GetNextRecordTypeAndLength(RECORDCONTEXT2* pRecord) {
    pRecord->sChartContext.Address = pRecord->ulNextRecordAddress;
    return GetRecordTypeAndLength(pRecord);
}

void NextRecord(RECORDCONTEXT2* pRecord) {
    pRecord->sChartContext.Address = pRecord->ulNextRecordAddress;
}

// On success the cursor stands on the body of the record; a record of the wanted type whose valid
// bit is clear is passed over.
SINT FindRecord(RECORDCONTEXT2* pRecord, SINT iWantedType) {
    // Links may lead anywhere, so a chain can come back on itself: Brent's cycle test stops a walk
    // exactly when it reaches a record it has visited, which a walk that ends never does.
    UINT32 ulSaved = pRecord->sChartContext.Address;
    UINT32 ulPower = 1, ulSteps = 0;
    for (;;) {
        const UINT32 ulAt = pRecord->sChartContext.Address;
        const SINT type = GetRecordTypeAndLength(pRecord);
        if (type == iWantedType && IsRecordValid(pRecord)) return iWantedType;
        UINT32 ulNext;
        if (type == CH2_REC_LINK) {
            ulNext = ch2_ReadLong(&pRecord->sChartContext);
            if (ulNext == 0xFFFFFFFFu) return 0;
        } else {
            ulNext = pRecord->ulNextRecordAddress;
            if (ulNext <= ulAt) return 0;  // the length wrapped the address space
        }
        pRecord->sChartContext.Address = ulNext;
        if (ulNext == ulSaved) return 0;
        // The saved address moves up after 1, 2, 4 and so on steps, so the stretch it covers
        // outgrows the length of a loop.
        if (++ulSteps == ulPower) {
            ulSaved = ulNext;
            ulPower <<= 1;
            ulSteps = 0;
        }
    }
}

BOOL IsEndOfRecord(const RECORDCONTEXT2* pRecord) {
    return pRecord->sChartContext.Address >= pRecord->ulNextRecordAddress;
}

BOOL NotEndOfRecord(const RECORDCONTEXT2* pRecord) {
    return pRecord->sChartContext.Address < pRecord->ulNextRecordAddress;
}

BOOL IsRecordValid(const RECORDCONTEXT2* pRecord) {
    return (pRecord->usRecordType & 0x8000) != 0;
}

BOOL IsRecordDeleted(const RECORDCONTEXT2* pRecord) {
    return (pRecord->usRecordType & 0x8000) == 0;
}

// The width was fixed by the last header read; anything but 1 or 2 takes four bytes.
UINT32 ReadRecordLengthField(RECORDCONTEXT2* pRecord) {
    CHARTCONTEXT2* c = &pRecord->sChartContext;
    switch (pRecord->ucNoOfBytesForLengthsWithinRecord) {
        case 1:
            return ch2_ReadByte(c);
        case 2:
            return ch2_ReadWord(c);
        default:
            return ch2_ReadLong(c);
    }
}

ERRORCODE ch2_ChartPresence(SINT iChartId) {
    CHARTCONTEXT2 c = {iChartId, 4, CH2_READ_PLAIN};
    return ch2_ReadLong(&c) == CH2_PRESENCE_WORD ? CH2_SUCCESS : CH2_NOT_PRESENT;
}

// Languages of a chart and its text resources: the language directory, the index of the selected
// language's text records and the look-up of a text with its fallback to the first language.
#include <string.h>

#include "vectorkit/gp2chart.h"
#include "vectorkit/gp2chart_priv.h"

namespace {

constexpr UINT32 kLanguageItem = 7;
constexpr SINT kLanguages = 10;
constexpr UINT32 kFirstTextId = 9;

struct TEXT_OUT {
    char* pcBuffer;
    UINT16* pusLength;
};

// Copies an entry of n stored bytes at the cursor: as many bytes as the capacity takes, of 16-bit
// texts only whole characters; the length given is the bytes copied.
void vCopy(CHARTCONTEXT2* c, UINT32 n, bool wide, const TEXT_OUT& out) {
    UINT32 given = *out.pusLength < n ? *out.pusLength : n;
    if (wide) given &= ~1u;
    ch2_ReadBlock(out.pcBuffer, given, c);
    *out.pusLength = (UINT16)given;
}

// Reads entries of the text record at the cursor until the wanted id; in an indexed record, whose
// entries ascend, an id above the wanted one ends the search too.
ERRORCODE ulEntries(RECORDCONTEXT2* r, UINT32 id, bool wide, bool ascending, const TEXT_OUT& out) {
    CHARTCONTEXT2* c = &r->sChartContext;
    for (;;) {
        if (!ch2::bFits(r, 4)) return CH2_NO_TEXT;
        const UINT16 entry = ch2_ReadWord(c);
        const UINT16 length = ch2_ReadWord(c);
        if (!ch2::bFits(r, length)) return CH2_NO_TEXT;
        if (entry == id) {
            vCopy(c, length, wide, out);
            return CH2_SUCCESS;
        }
        if (ascending && entry > id) return CH2_NO_TEXT;
        c->Address += length;
    }
}

// Scans a chain of text records from an address for the id.
ERRORCODE ulScan(SINT iChartId, UINT32 ulStart, UINT32 id, bool wide, const TEXT_OUT& out) {
    RECORDCONTEXT2 r;
    SetRecordContext(&r, iChartId, ulStart);
    for (;;) {
        const UINT32 at = r.sChartContext.Address;
        const SINT type = GetRecordTypeAndLength(&r);
        if (type == CH2_REC_LINK || r.ulNextRecordAddress <= at) return CH2_NO_TEXT;
        if (type == CH2_REC_TEXT && ch2::bFits(&r, 4)) {
            const UINT16 low = ch2_ReadWord(&r.sChartContext), high = ch2_ReadWord(&r.sChartContext);
            if (low <= id && id <= high) return ulEntries(&r, id, wide, false, out);
        }
        NextRecord(&r);
    }
}

const LANGUAGEDIRECTORYITEM2* psLanguage(const RESOURCECONTEXT2* p, SINT i) {
    return i >= 0 && i < p->sLanguageDirectory.iNumOfLanguages && i < kLanguages
               ? &p->sLanguageDirectory.sLanglist[i]
               : nullptr;
}

}  // namespace

ERRORCODE ch2_LoadLanguageDirectory(SINT iChartId, RESOURCECONTEXT2* pResource, SINT* piCount) {
    if (ch2_ChartPresence(iChartId) != CH2_SUCCESS) return CH2_NOT_PRESENT;
    *piCount = 0;
    RECORDCONTEXT2 r;
    SetRecordContext(&r, iChartId, 0);
    if (FindRecord(&r, CH2_REC_LANGUAGE_DIRECTORY) != CH2_REC_LANGUAGE_DIRECTORY)
        return CH2_NO_LANGUAGE_DIRECTORY;
    // The directory holds ten languages; further items are not read.
    UINT32 n = r.ulRecordLength / kLanguageItem;
    if (n > kLanguages) n = kLanguages;
    LANGUAGEDIRECTORY2& d = pResource->sLanguageDirectory;
    for (UINT32 i = 0; i < n; i++) {
        LANGUAGEDIRECTORYITEM2& item = d.sLanglist[i];
        item.cLanguage[0] = ch2_ReadByte(&r.sChartContext);
        item.cLanguage[1] = ch2_ReadByte(&r.sChartContext);
        item.ucUnicodeIndicator = ch2_ReadByte(&r.sChartContext);
        item.ulAddressOfTheResourceTable = ch2_ReadLong(&r.sChartContext);
    }
    d.iNumOfLanguages = (SINT)n;
    *piCount = (SINT)n;
    return ch2_ChartPresence(iChartId);
}

ERRORCODE ch2_SetLanguage(const char* pcLanguage, RESOURCECONTEXT2* pResource) {
    for (SINT i = 0; psLanguage(pResource, i); i++) {
        const LANGUAGEDIRECTORYITEM2& item = pResource->sLanguageDirectory.sLanglist[i];
        if (item.cLanguage[0] == (UCHAR)pcLanguage[0] && item.cLanguage[1] == (UCHAR)pcLanguage[1]) {
            pResource->usCurrentlySelectedLanguage = (UINT16)i;
            return CH2_SUCCESS;
        }
    }
    return CH2_NO_LANGUAGE;
}

ERRORCODE ch2_GetLanguage(char* pcLanguage, const RESOURCECONTEXT2* pResource) {
    const UINT16 i = pResource->usCurrentlySelectedLanguage;
    if (i < kLanguages) {
        pcLanguage[0] = (char)pResource->sLanguageDirectory.sLanglist[i].cLanguage[0];
        pcLanguage[1] = (char)pResource->sLanguageDirectory.sLanglist[i].cLanguage[1];
    }
    return CH2_SUCCESS;
}

ERRORCODE ch2_LoadTextResourceTable(RESOURCECONTEXT2* pResource) {
    const LANGUAGEDIRECTORYITEM2* language = psLanguage(pResource, pResource->usCurrentlySelectedLanguage);
    if (!language) return CH2_BAD_LANGUAGE;
    RESOURCETABLE2& t = pResource->sTextResourceTable;
    t.iNumOfEntries = 0;
    RECORDCONTEXT2 r;
    SetRecordContext(&r, pResource->iChartDeviceId, language->ulAddressOfTheResourceTable);
    for (;;) {
        const UINT32 at = r.sChartContext.Address;
        const SINT type = GetRecordTypeAndLength(&r);
        if (type == CH2_REC_LINK || r.ulNextRecordAddress <= at) {
            // Every record is indexed: a scan for an id beyond them starts at the end record and
            // finds nothing, rather than reading on into whatever follows the chain.
            t.ulAddressOfFirstRecordOutsideTable = at;
            return CH2_SUCCESS;
        }
        // A text record too short for its id range holds no texts.
        if (type == CH2_REC_TEXT && ch2::bFits(&r, 4)) {
            if (t.iNumOfEntries >= CH2_TEXT_RECORDS) {
                t.ulAddressOfFirstRecordOutsideTable = at;
                return CH2_TEXT_TABLE_FULL;
            }
            const SINT k = t.iNumOfEntries++;
            t.usMinId[k] = ch2_ReadWord(&r.sChartContext);
            t.usMaxId[k] = ch2_ReadWord(&r.sChartContext);
            // The record's own address: a look-up reads its header again and knows where it ends.
            t.ulStartAddress[k] = at;
        }
        NextRecord(&r);
    }
}

ERRORCODE ch2_GetResourceText(UINT32 ulTextId, RESOURCECONTEXT2* pResource, char* pcBuffer,
                              UINT16* pusLength) {
    if (ulTextId < kFirstTextId) {
        pcBuffer[0] = 0;
        return CH2_RESERVED_TEXT;
    }
    const TEXT_OUT out = {pcBuffer, pusLength};
    const SINT chart = pResource->iChartDeviceId;
    const SINT selected = pResource->usCurrentlySelectedLanguage;
    const LANGUAGEDIRECTORYITEM2* language = psLanguage(pResource, selected);
    if (!language) return CH2_NO_TEXT;
    const bool wide = language->ucUnicodeIndicator == 1;
    const RESOURCETABLE2& t = pResource->sTextResourceTable;
    ERRORCODE status;
    if (t.iNumOfEntries <= 0) {
        status = ulScan(chart, language->ulAddressOfTheResourceTable, ulTextId, wide, out);
    } else if (ulTextId <= t.usMaxId[t.iNumOfEntries - 1]) {
        status = CH2_NO_TEXT;
        SINT lo = 0, hi = t.iNumOfEntries - 1;
        while (lo <= hi) {
            const SINT middle = (lo + hi + 1) / 2;
            if (t.usMinId[middle] > ulTextId) {
                hi = middle - 1;
                continue;
            }
            lo = middle + 1;
            if (ulTextId <= t.usMaxId[middle]) {
                RECORDCONTEXT2 r;
                SetRecordContext(&r, chart, t.ulStartAddress[middle]);
                GetRecordTypeAndLength(&r);
                r.sChartContext.Address += 4;
                status = ulEntries(&r, ulTextId, wide, true, out);
                break;
            }
        }
    } else {
        status = ulScan(chart, t.ulAddressOfFirstRecordOutsideTable, ulTextId, wide, out);
    }
    if (status == CH2_NO_TEXT && selected != 0) {
        const LANGUAGEDIRECTORYITEM2* first = psLanguage(pResource, 0);
        status =
            ulScan(chart, first->ulAddressOfTheResourceTable, ulTextId, first->ucUnicodeIndicator == 1, out);
    }
    return status;
}

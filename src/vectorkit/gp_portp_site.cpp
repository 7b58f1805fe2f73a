// Site records: qualifier, name, position, main port and services of one site, counts and ranges
// over all sites, the texts and icons of service groups and items, the languages and graphic modes.
#include <math.h>
#include <string.h>

#include "vectorkit/gp_portp_priv.h"

namespace bp {

// len must be at least 1, because buf[len - 1] is written on every path. A text too long for buf
// is cut and still counts as success: with len 4, "ABCDE" becomes "ABC".
bool bCopyText(SINT iChart, UINT32 a, UINT32 end, UCHAR* buf, SINT len) {
    CHART_CONTEXT c = {iChart, a};
    for (SINT i = 0; i < len; i++) {
        // The address is tested before each read, so no byte at or past end is fetched. The text
        // read so far is kept and terminated.
        if (c.Address >= end) {
            buf[i] = 0;
            buf[len - 1] = 0;
            return false;
        }
        buf[i] = ch_ReadByte(&c);
        if (buf[i] == 0) break;
    }
    buf[len - 1] = 0;
    return true;
}

ERRORCODE eToken(BPTABLE* t, S64 token, UCHAR* buf, SINT len) {
    const INFOTABLE& tab = t->TokenTab;
    if (tab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    // Tokens count from 1. This is the one error that empties the buffer itself; a missing table
    // or a record outside the table leaves it untouched.
    if (token < 1 || token > tab.nrecords) {
        buf[0] = 0;
        buf[len - 1] = 0;
        return BP_BAD_NUMBER;
    }
    UINT32 r;
    if (!bRecord(tab, token, 2, &r)) return BP_OUTSIDE_RECORDS;
    // The record holds a 16-bit offset from the start of the text table. An offset past the table
    // needs no test here, since bCopyText compares the address with the table's end before its
    // first read.
    const UINT32 text = tab.BeginOfTabAddr + u16At(t->ChartId, r);
    return bCopyText(t->ChartId, text, tab.EndOfTabAddr, buf, len) ? BP_SUCCESS : BP_PAST_TABLE_END;
}

bool bSiteRecord(const BPTABLE* t, U64 offset, UINT32* record) {
    const INFOTABLE& tab = t->SiteDataTab;
    if (tab.recordsize <= 0 || offset < BP_TABLE_HEADER) return false;
    const U64 at = (U64)tab.BeginOfTabAddr + offset;
    // The 12 bytes of a site record are three 32-bit offsets: data block at 0, position entry at
    // 4, name entry at 8, each counted from the start of its own table.
    if (!bIn(tab, at, 12)) return false;
    *record = (UINT32)at;
    return true;
}

ERRORCODE eSiteAt(BPTABLE* t, UINT32 record, SITE* s) {
    const INFOTABLE& tab = t->SiteDataTab;
    if (tab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    // A record size of 0 must be refused before the division that yields the code.
    if (tab.recordsize <= 0 || !bIn(tab, record, 12) || record < tab.BeginOfTabAddr + BP_TABLE_HEADER)
        return BP_OUTSIDE_RECORDS;
    s->record = record;
    // The inverse of bRecord: with 12-byte records, the one 24 bytes after the header has code 3.
    s->code = (SINT)((record - tab.BeginOfTabAddr - BP_TABLE_HEADER) / (UINT32)tab.recordsize + 1);
    UINT32 block;
    // The block's 8-byte head holds the header word at 0, two icon displacements at 2 and 4, and
    // the service count at 6. Checking it here lets callers read those words through s->block
    // without another test.
    if (!bOffset(tab.BeginOfTabAddr, u32At(t->ChartId, record), &block) || !bIn(tab, block, 8))
        return BP_PAST_TABLE_END;
    s->block = block;
    s->header = u16At(t->ChartId, block);
    s->services = u16At(t->ChartId, block + 6);
    // The qualifier comes last, so with BP_BAD_QUALIFIER the other fields of *s are already
    // filled.
    return bp_ConvertSiteQualifier(s->header, &s->qualifier);
}

ERRORCODE eSite(BPTABLE* t, S64 code, SITE* s) {
    const INFOTABLE& tab = t->SiteDataTab;
    // Tested separately because bRecord also fails without a table, and the answer would then be
    // BP_OUTSIDE_RECORDS.
    if (tab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    UINT32 record;
    if (!bRecord(tab, code, 12, &record)) return BP_OUTSIDE_RECORDS;
    return eSiteAt(t, record, s);
}

ERRORCODE ePasses(BPTABLE* t, const SITE& s, SINT* passes) {
    *passes = 0;
    // A site stopped by a filter is a successful answer with *passes at 0. The type filter is run
    // only for sites that get past the qualifier.
    if (!bPassesQualifier(t, s.qualifier)) return BP_SUCCESS;
    SINT type = 0;
    const ERRORCODE e = bp_SelectSiteByType(t, s.code, &type);
    if (BP_bIsError(e)) return e;
    *passes = type;
    return BP_SUCCESS;
}

ERRORCODE eParent(BPTABLE* t, SINT kind, S64 j, SINT* parent) {
    const INFOTABLE tab = sFixed(kind == 1 ? t->ItemTab : t->GroupTab, BP_SERVICE_RECORD);
    if (tab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    UINT32 r;
    // The parent number is the third word of the 6-byte record. 0 stands for the top level, which
    // is where the climb in iCreatePath stops.
    if (!bRecord(tab, j, 6, &r)) return BP_OUTSIDE_RECORDS;
    *parent = u16At(t->ChartId, r + 4);
    return BP_SUCCESS;
}

ERRORCODE eOffers(BPTABLE* t, const SITE& s, SINT kind, SINT code, SINT* offers) {
    *offers = 0;
    if (eServiceList(t, s) != BP_SUCCESS) return BP_PAST_TABLE_END;
    CHART_CONTEXT c = {t->ChartId, s.block + 8};
    for (UINT i = 0; i < s.services; i++) {
        // The address is set for each entry because only its first word is read: entry 2 is at
        // block + 20.
        c.Address = s.block + 8 + 6 * i;
        const UINT16 item = ch_ReadWord(&c);
        SINT match = item;
        if (kind != 1) {
            // For a group the item's direct parent is compared, not the groups above it. An item
            // in group 5 under group 2 matches 5 but not 2. An item number without a record ends
            // the search with an error.
            const ERRORCODE e = eParent(t, 1, item, &match);
            if (e != BP_SUCCESS) return e;
        }
        if (match == code) {
            *offers = 1;
            break;
        }
    }
    return BP_SUCCESS;
}

}  // namespace bp

using namespace bp;

namespace {

// Reads one site between two presence tests; the qualifier filter decides a successful answer.
template <typename Read>
ERRORCODE eOneSite(BPTABLE* t, SINT code, Read&& read) {
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    SITE site;
    ERRORCODE answer = eSite(t, code, &site);
    if (answer == BP_SUCCESS) {
        answer = read(site);
        // The filter is tested after read has run, so with BP_FILTERED the caller's outputs
        // already hold the site's values. Errors from read are kept as they are.
        if (answer == BP_SUCCESS && !bPassesQualifier(t, site.qualifier)) answer = BP_FILTERED;
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

// The name-index entry of a site: 0x80000000, 0x10009.
ERRORCODE eNameEntry(BPTABLE* t, const SITE& site, UINT32* entry) {
    UINT32 a;
    // The 12-byte name entry begins with the name's offset in the name table. The offset of the
    // main port's record in the site data table follows at 4.
    if (!bOffset(t->NameIndTab.BeginOfTabAddr, u32At(t->ChartId, site.record + 8), &a) ||
        !bIn(t->NameIndTab, a, 12))
        return BP_OUTSIDE_RECORDS;
    *entry = a;
    return BP_SUCCESS;
}

ERRORCODE eGeoEntry(BPTABLE* t, const SITE& site, SLONG xy[2]) {
    UINT32 a;
    if (!bOffset(t->GeoIndTab.BeginOfTabAddr, u32At(t->ChartId, site.record + 4), &a) ||
        !bIn(t->GeoIndTab, a, 12))
        return BP_OUTSIDE_RECORDS;
    // The entry starts with the two signed 32-bit coordinates. The third value is checked to be in
    // the table but not read.
    CHART_CONTEXT c = {t->ChartId, a};
    xy[0] = ch_GetChSDblWord(&c);
    xy[1] = ch_GetChSDblWord(&c);
    return BP_SUCCESS;
}

DOUBLE dRange(UINT header) {
    // The low five bits of the header are an exponent: 1 gives 0.125, 4 gives 1 and 31 gives 2 to
    // the power 27. 0 stands for no range, not for 2 to the power -4.
    const SINT r = header & 0x1F;
    return r == 0 ? 0.0 : ldexp(1.0, r - 4);
}

// The largest range of the sites passing the qualifier filter (all of them when `all`).
ERRORCODE eMaxRange(BPTABLE* t, DOUBLE* range, bool all) {
    *range = 0.0;
    if (t->SiteDataTab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    ERRORCODE answer = BP_SUCCESS;
    for (S64 k = 1; k <= t->SiteDataTab.nrecords; k++) {
        SITE site;
        answer = eSite(t, k, &site);
        // The first site that cannot be read ends the scan, even when the filter would have left
        // it out. *range then holds the largest value found up to there.
        if (answer != BP_SUCCESS) break;
        if ((all || bPassesQualifier(t, site.qualifier)) && dRange(site.header) > *range)
            *range = dRange(site.header);
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

// The group (kind not 1) or item record j: 0x80000000, 0x10008, 0x1001000C, 0x10009.
ERRORCODE eServiceRecord(BPTABLE* t, SINT kind, SINT j, UINT32* r) {
    const INFOTABLE tab = sFixed(kind == 1 ? t->ItemTab : t->GroupTab, BP_SERVICE_RECORD);
    if (tab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    // Separates a number the table does not have from a record that is counted but reaches past
    // the table's end.
    if (j < 1 || j > tab.nrecords) return BP_BAD_NUMBER;
    return bRecord(tab, j, 6, r) ? BP_SUCCESS : BP_OUTSIDE_RECORDS;
}

// Copies icon data record i of the selected graphic mode when it fits the caller's room.
ERRORCODE eIconRecord(BPTABLE* t, UINT32 r, BP_ICON* icon) {
    const INFOTABLE& tab = t->IconDataTab;
    // Each record begins with a 2-byte icon id, and the rest is image data: a record of 34 bytes
    // gives an IconSize of 32.
    if (tab.recordsize < 2) return BP_OUTSIDE_RECORDS;
    icon->IconId = u16At(t->ChartId, r);
    // The size is stored before the test of the room, so after BP_DOES_NOT_FIT the caller can read
    // from IconSize how much to provide.
    icon->IconSize = tab.recordsize - 2;
    if (icon->IconSize > icon->IconCapacity || (icon->IconSize > 0 && !icon->pIconData)) return BP_DOES_NOT_FIT;
    CHART_CONTEXT c = {t->ChartId, r + 2};
    ch_ReadBlock(&c, (UINT32)icon->IconSize, icon->pIconData);
    return BP_SUCCESS;
}

ERRORCODE eTextOf(BPTABLE* t, SINT kind, SINT j, UCHAR* buf, SINT len, bool byId) {
    // Needed before eToken, which writes to buf[len - 1].
    if (len <= 0) return BP_LIST_FULL;
    if (!byId) {
        const INFOTABLE& tab = kind == 1 ? t->ItemTab : t->GroupTab;
        if (tab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    }
    if (t->TokenTab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    ERRORCODE answer = BP_SUCCESS;
    // With byId, j is already the token and kind plays no part. Otherwise j is a group or item
    // number, and its record supplies the token.
    S64 token = j;
    if (!byId) {
        UINT32 r;
        answer = eServiceRecord(t, kind, j, &r);
        if (answer == BP_SUCCESS) token = u16At(t->ChartId, r + 2);
    }
    if (answer == BP_SUCCESS) answer = eToken(t, token, buf, len);
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

}  // namespace

ERRORCODE bp_ConvertSiteQualifier(UINT uHeader, SITE_QUALIFIER* q) {
    // The qualifier is in bits 5 to 11; the low five bits are the range read by dRange, and higher
    // bits are ignored. Header 0x123 gives 9, a LAKE_POND, with a range of 0.5.
    switch ((uHeader >> 5) & 0x7F) {
        case 0: *q = PORT; break;
        case 1: *q = POINT_OF_INTEREST; break;
        case 2: *q = TOWN; break;
        case 9: *q = LAKE_POND; break;
        case 17: *q = TIDE_STATION; break;
        case 25: *q = CURRENT_STATION; break;
        case 33: *q = HUT; break;
        case 41: *q = STARTING_POINT; break;
        case 49: *q = RESORT; break;
        case 57: *q = PARK; break;
        // The output is set even on failure, so a caller that goes on reads VOID_QUALIFIER and not
        // an old value.
        default: *q = VOID_QUALIFIER; return BP_BAD_QUALIFIER;
    }
    return BP_SUCCESS;
}

ERRORCODE bp_GetPortName(BPTABLE* t, SINT iCode, UCHAR* pBuf, SINT iLen) {
    if (iLen <= 0) return BP_LIST_FULL;
    if (t->SiteDataTab.BeginOfTabAddr == 0 || t->NameIndTab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    return eOneSite(t, iCode, [&](const SITE& site) {
        UINT32 entry;
        ERRORCODE e = eNameEntry(t, site, &entry);
        if (e != BP_SUCCESS) return e;
        UINT32 name;
        // Only overflow of the 32-bit address is tested here. bCopyText checks the name against
        // the end of the table as it reads.
        if (!bOffset(t->NameIndTab.BeginOfTabAddr, u32At(t->ChartId, entry), &name)) return BP_OUTSIDE_RECORDS;
        return bCopyText(t->ChartId, name, t->NameIndTab.EndOfTabAddr, pBuf, iLen) ? BP_SUCCESS
                                                                                     : BP_PAST_TABLE_END;
    });
}

ERRORCODE bp_GetPortCoord(BPTABLE* t, SINT iCode, SLONG xy[2]) {
    if (t->SiteDataTab.BeginOfTabAddr == 0 || t->GeoIndTab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    return eOneSite(t, iCode, [&](const SITE& site) { return eGeoEntry(t, site, xy); });
}

ERRORCODE bp_GetPortIconCoord(BPTABLE* t, SINT iCode, SLONG xy[2]) {
    if (t->SiteDataTab.BeginOfTabAddr == 0 || t->GeoIndTab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    return eOneSite(t, iCode, [&](const SITE& site) {
        const ERRORCODE e = eGeoEntry(t, site, xy);
        if (e != BP_SUCCESS) return e;
        // The site's block holds a signed 16-bit displacement of the icon from the site's
        // position. The word is sign-extended and then added unsigned, so overflow wraps instead
        // of being undefined: 0xFFFE moves a coordinate of 1000 to 998.
        xy[0] = (SLONG)((U32)xy[0] + (U32)(S32)(SINT16)u16At(t->ChartId, site.block + 2));
        xy[1] = (SLONG)((U32)xy[1] + (U32)(S32)(SINT16)u16At(t->ChartId, site.block + 4));
        return BP_SUCCESS;
    });
}

ERRORCODE bp_GetMainPort(BPTABLE* t, SINT iCode, SINT* piMain) {
    if (t->SiteDataTab.BeginOfTabAddr == 0 || t->NameIndTab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    SITE site;
    ERRORCODE answer = eSite(t, iCode, &site);
    UINT32 entry = 0;
    if (answer == BP_SUCCESS) answer = eNameEntry(t, site, &entry);
    if (answer == BP_SUCCESS) {
        const UINT32 main = u32At(t->ChartId, entry + 4);
        UINT32 record;
        // Offset 0 means that the site has no main port. It has to be sorted out before
        // bSiteRecord, which would refuse it as lying inside the table header.
        if (main == 0) {
            answer = BP_NO_MAIN_PORT;
        } else if (!bSiteRecord(t, main, &record)) {
            answer = BP_OUTSIDE_RECORDS;
        } else {
            *piMain = (SINT)((main - BP_TABLE_HEADER) / (UINT32)t->SiteDataTab.recordsize + 1);
            // The filter looks at the site asked about, not at its main port. *piMain is already
            // set when it answers BP_FILTERED.
            if (!bPassesQualifier(t, site.qualifier)) answer = BP_FILTERED;
        }
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

ERRORCODE bp_GetPortNumItems(BPTABLE* t, SINT iCode, SINT* piItems) {
    // No table test is needed first, as eSite answers BP_NO_TABLE itself.
    return eOneSite(t, iCode, [&](const SITE& site) {
        *piItems = (SINT)site.services;
        return BP_SUCCESS;
    });
}

// Reads the block without eSite, so the header word is delivered even when its qualifier is one
// that bp_ConvertSiteQualifier does not know.
ERRORCODE bp_GetPortFlag(BPTABLE* t, SINT iCode, UINT* puHeader) {
    if (t->SiteDataTab.BeginOfTabAddr == 0) return BP_NO_SITE_TABLES;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    UINT32 record, block;
    ERRORCODE answer = BP_SUCCESS;
    if (!bRecord(t->SiteDataTab, iCode, 12, &record)) {
        answer = BP_OUTSIDE_RECORDS;
    } else if (!bOffset(t->SiteDataTab.BeginOfTabAddr, u32At(t->ChartId, record), &block) ||
               !bIn(t->SiteDataTab, block, 8)) {
        answer = BP_PAST_TABLE_END;
    } else {
        *puHeader = u16At(t->ChartId, block);
        // These are the qualifier bits left in place, so 1 appears as 0x020 and 2 as 0x040. Only
        // the three selections named here are filtered; bp_GetSiteQualifier tests the others
        // through bPassesQualifier.
        const UINT bits = *puHeader & 0xFE0;
        if ((t->SiteQual == PORT && bits != 0) || (t->SiteQual == POINT_OF_INTEREST && bits != 0x020) ||
            (t->SiteQual == TOWN && bits != 0x040))
            answer = BP_FILTERED;
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

ERRORCODE bp_GetSiteQualifier(BPTABLE* t, SINT iCode, SITE_QUALIFIER* pQualifier) {
    UINT header = 0;
    const ERRORCODE s = bp_GetPortFlag(t, iCode, &header);
    if (BP_bIsError(s)) return s;
    if (bp_ConvertSiteQualifier(header, pQualifier) != BP_SUCCESS) return BP_BAD_QUALIFIER;
    // Repeats the filter on the converted value, which covers the selections that bp_GetPortFlag
    // lets through. *pQualifier is set either way.
    return bPassesQualifier(t, *pQualifier) ? BP_SUCCESS : BP_FILTERED;
}

// Plain arithmetic on the record size in memory: the card is not read and the code is not checked
// against the table. bp_CalcPortCode goes the other way.
ERRORCODE bp_GetPortHeaderPos(BPTABLE* t, SINT iCode, UINT* puOffset) {
    *puOffset = BP_TABLE_HEADER + (UINT)(iCode - 1) * (UINT)t->SiteDataTab.recordsize;
    return BP_SUCCESS;
}

ERRORCODE bp_CalcPortCode(BPTABLE* t, UINT uOffset, SINT* piCode, SITE_QUALIFIER* pQualifier) {
    if (t->SiteDataTab.recordsize <= 0) return BP_OUTSIDE_RECORDS;
    *piCode = (SINT)((uOffset - BP_TABLE_HEADER) / (UINT)t->SiteDataTab.recordsize + 1);
    // Without pQualifier the code is worked out from the offset alone. The card is read only when
    // the qualifier is wanted as well.
    if (!pQualifier) return BP_SUCCESS;
    UINT32 record;
    if (t->SiteDataTab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    if (!bSiteRecord(t, uOffset, &record)) return BP_OUTSIDE_RECORDS;
    SITE site;
    const ERRORCODE e = eSiteAt(t, record, &site);
    *pQualifier = site.qualifier;
    return e;
}

ERRORCODE bp_GetPortsNumber(BPTABLE* t, SINT* piCount) {
    *piCount = 0;
    if (t->SiteDataTab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    ERRORCODE answer = BP_SUCCESS;
    // The count goes through both filters by way of ePasses. The first error ends the loop, and
    // *piCount then holds the sites counted before it.
    for (S64 k = 1; k <= t->SiteDataTab.nrecords && answer == BP_SUCCESS; k++) {
        SITE site;
        SINT passes = 0;
        answer = eSite(t, k, &site);
        if (answer == BP_SUCCESS) answer = ePasses(t, site, &passes);
        *piCount += passes;
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

ERRORCODE bp_GetMaxIconsRange(BPTABLE* t, DOUBLE* pdRange) {
    return eMaxRange(t, pdRange, false);
}

ERRORCODE bp_GetMaxSiteRange(BPTABLE* t, DOUBLE* pdRange, SINT iAll) {
    // Any iAll other than 0 takes in sites of every qualifier, whatever the current selection.
    return eMaxRange(t, pdRange, iAll != 0);
}

ERRORCODE bp_GetTokenCode(BPTABLE* t, SINT iKind, SINT j, SINT* piToken) {
    UINT32 r;
    const ERRORCODE e = eServiceRecord(t, iKind, j, &r);
    // The token code is the second word of the record. *piToken is left alone on an error.
    if (e == BP_SUCCESS) *piToken = u16At(t->ChartId, r + 2);
    return e;
}

ERRORCODE bp_GetIconCode(BPTABLE* t, SINT iKind, SINT j, SINT* piIcon) {
    UINT32 r;
    const ERRORCODE e = eServiceRecord(t, iKind, j, &r);
    if (e == BP_SUCCESS) *piIcon = u16At(t->ChartId, r);
    return e;
}

ERRORCODE bp_GetToken(BPTABLE* t, SINT iKind, SINT j, UCHAR* pBuf, SINT iLen) {
    return eTextOf(t, iKind, j, pBuf, iLen, false);
}

ERRORCODE bp_GetTokenStringById(BPTABLE* t, SINT iToken, UCHAR* pBuf, SINT iLen) {
    // The kind passed is a placeholder, since eTextOf ignores it when the text is taken by token
    // number.
    return eTextOf(t, 0, iToken, pBuf, iLen, true);
}

ERRORCODE bp_GetIcon(BPTABLE* t, SINT iKind, SINT j, BP_ICON* pIcon) {
    const INFOTABLE& tab = iKind == 1 ? t->ItemTab : t->GroupTab;
    if (tab.BeginOfTabAddr == 0 || t->IconDataTab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    UINT32 r, icon;
    ERRORCODE answer = eServiceRecord(t, iKind, j, &r);
    if (answer == BP_SUCCESS) {
        // The whole icon record must lie in the table, not just its id. The minimum of 2 keeps the
        // id readable when the record size is smaller, and eIconRecord then refuses that size.
        const U32 need = (U32)(t->IconDataTab.recordsize < 2 ? 2 : t->IconDataTab.recordsize);
        // The icon code of a group or item is a record number counted from 1, so the record is
        // reached directly. bp_GetStandardIcon searches for the id stored in the records instead.
        if (!bRecord(t->IconDataTab, u16At(t->ChartId, r), need, &icon))
            answer = BP_OUTSIDE_RECORDS;
        else
            answer = eIconRecord(t, icon, pIcon);
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

ERRORCODE bp_GetStandardIcon(BPTABLE* t, SINT iId, BP_ICON* pIcon) {
    const INFOTABLE& tab = t->IconDataTab;
    if (tab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    ERRORCODE answer = BP_NO_ICON;
    const U32 need = (U32)(tab.recordsize < 2 ? 2 : tab.recordsize);
    for (S64 i = 1; i <= tab.nrecords; i++) {
        UINT32 r;
        if (!bRecord(tab, i, need, &r)) {
            answer = BP_PAST_TABLE_END;
            break;
        }
        // The first record with this id is used, and later ones with the same id are not reached.
        if (u16At(t->ChartId, r) == (UINT)iId) {
            answer = eIconRecord(t, r, pIcon);
            break;
        }
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

ERRORCODE bp_GetSupportedLanguage(BPTABLE* t, BUFFER* pList, SINT iMax) {
    const INFOTABLE& tab = t->LangTab;
    if (tab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    pList->Count = 0;
    if (iMax <= 0) return BP_LIST_FULL;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    // iMax counts languages, not values of Buff. BP_MORE is only the starting answer and gives way
    // to any reason that stops the loop early.
    ERRORCODE answer = tab.nrecords > iMax ? BP_MORE : BP_SUCCESS;
    const S64 n = tab.nrecords < iMax ? tab.nrecords : iMax;
    SINT values = 0;
    for (S64 k = 1; k <= n && answer != BP_PAST_TABLE_END; k++) {
        UINT32 r;
        if (!bRecord(tab, k, 8, &r)) {
            answer = BP_PAST_TABLE_END;
            break;
        }
        // A language whose code and name do not fit the list's values is left out whole.
        const SINT start = values;
        // Each language is its code followed by its name, one character per value, with the
        // closing 0 included. Code 3 with the name "EN" takes four values: 3, E, N, 0.
        ERRORCODE stop = BP_SUCCESS;
        if (values < BP_BUFFER_VALUES)
            pList->Buff[values++] = u16At(t->ChartId, r);
        else
            stop = BP_MORE;
        // The word at 6 is the name's offset from the start of the language table.
        CHART_CONTEXT c = {t->ChartId, tab.BeginOfTabAddr + u16At(t->ChartId, r + 6)};
        while (stop == BP_SUCCESS) {
            if (c.Address >= tab.EndOfTabAddr) {
                stop = BP_PAST_TABLE_END;
            } else if (values >= BP_BUFFER_VALUES) {
                stop = BP_MORE;
            } else {
                const UCHAR ch = ch_ReadByte(&c);
                pList->Buff[values++] = ch;
                if (ch == 0) break;
            }
        }
        if (stop != BP_SUCCESS) {
            // Count is raised only after the closing 0, so a half-written language is not counted
            // and its values are not part of the list.
            values = start;
            answer = stop;
            break;
        }
        pList->Count++;
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

ERRORCODE bp_GetSupportedGrphMode(BPTABLE* t, BUFFER* pList, SINT iMax) {
    const INFOTABLE& tab = t->IconTab;
    if (tab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    pList->Count = 0;
    if (iMax <= 0) return BP_LIST_FULL;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    const SINT max = iClamp(iMax, BP_BUFFER_VALUES);
    // Here each mode takes one value, so the limit is the smaller of iMax and the list's room. A
    // table that fits exactly gives BP_SUCCESS.
    ERRORCODE answer = tab.nrecords > max ? BP_MORE : BP_SUCCESS;
    for (S64 k = 1; k <= tab.nrecords && pList->Count < max; k++) {
        UINT32 r;
        if (!bRecord(tab, k, 2, &r)) {
            answer = BP_PAST_TABLE_END;
            break;
        }
        pList->Buff[pList->Count++] = u16At(t->ChartId, r);
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

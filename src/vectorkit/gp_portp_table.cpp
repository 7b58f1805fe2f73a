// The port database's descriptor: reset, format kind and presence, the table directory, table
// lookup by id, and the selection of the text and icon tables.
#include <initializer_list>

#include "vectorkit/gp_portp_priv.h"

namespace bp {

// A table holds its length at byte 0, its id at 4, its record size at 8 and its record count at
// 10. The directory loops read the id, so the address jumps past it here; size and count then come
// from consecutive reads, each of which moves the address on.
void vReadTable(SINT iChart, UINT32 a, INFOTABLE* t) {
    CHART_CONTEXT c = {iChart, a};
    const UINT32 length = ch_GetChUDblWord(&c);
    c.Address = a + 8;
    const UINT16 size = ch_ReadWord(&c);
    const UINT16 count = ch_ReadWord(&c);
    // The end is summed in 64 bits and capped, because a 32-bit sum could wrap to below the start:
    // 0xFFFFFFF0 plus a length of 0x20 would give 0x10, and is held at 0xFFFFFFFF instead.
    const U64 end = (U64)a + length;
    t->BeginOfTabAddr = a;
    t->EndOfTabAddr = end > 0xFFFFFFFFu ? 0xFFFFFFFFu : (UINT32)end;
    t->recordsize = size;
    t->nrecords = count;
}

ERRORCODE ePresence(BPTABLE* t) {
    return bp_ChartPresence(t, t->ChartId);
}

}  // namespace bp

using namespace bp;

namespace {

constexpr UINT16 kKind1Word4 = 0x9753;
constexpr UINT16 kKind1Word6 = 0x8642;
constexpr UINT32 kKind1HeaderWord = 58;
constexpr UINT32 kKind1BaseAddress = 54;
constexpr SINT kMinTables = 9;

// The directory's base (table offsets refer to it) and where its count and entries lie (the base
// plus a kind-3 database's skip): 0x80000000 or 0x10010011.
ERRORCODE eDirectoryBase(const BPTABLE* t, SINT chart, UINT32* base, UINT32* directory) {
    if (t->ucChartFormat == 1) {
        if (u16At(chart, 0) != kKind1HeaderWord) return BP_BAD_KIND1_HEADER;
        const UINT32 b = u32At(chart, kKind1BaseAddress);
        // The base is stored in bytes 54 to 57, so a value below 58 would place the directory
        // inside the header.
        if (b < kKind1HeaderWord) return BP_BAD_KIND1_HEADER;
        *base = *directory = b;
        return BP_SUCCESS;
    }
    UINT32 b = t->ulBPTableAddress;
    if (t->sAddressBlock.ulEBSA != t->sAddressBlock.ulEBEA) b += 2 + u16At(chart, 0);
    *base = *directory = b;
    // Only the count and entries move by the skip. With a base of 0x1000 and a word of 0x20 there,
    // the directory lies at 0x1020 while table offsets still count from 0x1000.
    if (t->ucChartFormat == 3 && u32At(chart, b + 4) == CH2_PRESENCE_WORD) *directory = b + u16At(chart, b);
    return BP_SUCCESS;
}

// The table of a directory entry's id in the descriptor, or null for ids it does not keep.
INFOTABLE* pTableOfId(BPTABLE* t, UINT id) {
    switch (id) {
        case BP_TAB_LANGUAGES: return &t->LangTab;
        case BP_TAB_GRAPHIC_MODES: return &t->IconTab;
        case BP_TAB_GROUPS: return &t->GroupTab;
        case BP_TAB_ITEMS: return &t->ItemTab;
        case BP_TAB_GEO_INDEX: return &t->GeoIndTab;
        case BP_TAB_NAME_INDEX: return &t->NameIndTab;
        case BP_TAB_SITE_DATA: return &t->SiteDataTab;
        case BP_TAB_ITEM_TO_TABLE: return &t->ItemToTableTab;
        case BP_TAB_COMMON_DATA: return &t->CommonDataTab;
        case BP_TAB_TIDE_STATIONS: return &t->TideStationDataTab;
        case BP_TAB_CURRENT_STATIONS: return &t->CurrentStationDataTab;
        case BP_TAB_XF2: return &t->Bp2Xf2DataTab;
        case BP_TAB_EXTERNAL_FILE_NAMES: return &t->ExternalFileNameDataTab;
        case BP_TAB_FIELD_DESCRIPTIONS: return &t->FieldDescriptiveTab;
        default: return nullptr;
    }
}

// Selects the table listed for `code` in a language or graphic-mode table into `selected`.
ERRORCODE eSelect(BPTABLE* t, const INFOTABLE& list, SINT code, INFOTABLE* selected, ERRORCODE notListed) {
    // A start address of 0 marks a table that was not read. bp_ReadBPTableAddr must therefore have
    // run first; it also sets the directory base used below.
    if (list.BeginOfTabAddr == 0) return BP_NO_TABLE;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    ERRORCODE answer = notListed;
    // Records are numbered from 1 and take six bytes: a code word, then the double word offset of
    // the table from the directory base.
    for (S64 k = 1; k <= list.nrecords; k++) {
        UINT32 r;
        if (!bRecord(list, k, 6, &r)) {
            answer = BP_PAST_TABLE_END;
            break;
        }
        CHART_CONTEXT c = {t->ChartId, r};
        if (ch_ReadWord(&c) != (UINT16)code) continue;
        vReadTable(t->ChartId, t->BPDirTab.BeginOfTabAddr + ch_GetChUDblWord(&c), selected);
        answer = BP_SUCCESS;
        break;
    }
    // The card may be changed during the reads, so presence is tested again and a failure
    // overrides the answer. The selected table may already be filled in by then, so its contents
    // count only on BP_SUCCESS.
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

}  // namespace

ERRORCODE bp_ResetBPTable(BPTABLE* t) {
    t->ChartId = -1;
    t->SiteQual = VOID_QUALIFIER;
    t->SiteType = ALL_SITES;
    t->WalkNameInd = WALKINFOTABLE();
    t->sAddressBlock = BP_ADDRESSBLOCK();
    for (INFOTABLE* p : {&t->BPDirTab, &t->LangTab, &t->IconTab, &t->ItemTab, &t->GroupTab, &t->GeoIndTab,
                         &t->NameIndTab, &t->SiteDataTab, &t->TokenTab, &t->IconDataTab, &t->ItemToTableTab,
                         &t->CommonDataTab})
        *p = INFOTABLE();
    t->HarmonicInfoTable.LocalTimeOffset = 0;
    t->HarmonicInfoTable.MagneticVariation = 0;
    t->ucChartFormat = 2;
    t->ulBPTableAddress = 0;
    return BP_SUCCESS;
}

// Kind and address steer the presence test and the directory search, so they must be set before
// bp_ReadBPTableAddr. bp_ResetBPTable puts them back to 2 and 0.
ERRORCODE bp_SetPortPagesStatus(BPTABLE* t, UCHAR ucKind, UINT32 ulAddress) {
    t->ucChartFormat = ucKind;
    t->ulBPTableAddress = ulAddress;
    return BP_SUCCESS;
}

UCHAR bp_GetChartFormat(BPTABLE* t) {
    return t->ucChartFormat;
}

ERRORCODE bp_ChartPresence(BPTABLE* t, SINT iChartId) {
    switch (t->ucChartFormat) {
        case 1:
            return u16At(iChartId, 4) == kKind1Word4 && u16At(iChartId, 6) == kKind1Word6 ? BP_SUCCESS
                                                                                           : BP_NOT_PRESENT;
        // Kind 3 reports success without reading the card, so the tests before and after a read
        // detect nothing for this kind.
        case 3: return BP_SUCCESS;
        default: return u32At(iChartId, 4) == CH2_PRESENCE_WORD ? BP_SUCCESS : BP_NOT_PRESENT;
    }
}

ERRORCODE bp_ReadBPTableAddr(BPTABLE* t, SINT iChartId) {
    ERRORCODE s = bp_ChartPresence(t, iChartId);
    if (s != BP_SUCCESS) return s;
    UINT32 base, directory;
    s = eDirectoryBase(t, iChartId, &base, &directory);
    if (s != BP_SUCCESS) return s;
    // The descriptor changes from here on; the failures above leave it as it was. A later failure
    // leaves it partly filled, with the new chart id.
    t->ChartId = iChartId;
    t->SiteQual = PORT;
    t->WalkNameInd = WALKINFOTABLE();
    t->BPDirTab.BeginOfTabAddr = base;
    // Zeroed starts mark tables the new directory may lack. The token and icon data tables are
    // cleared too, so bp_SetLanguage and bp_SetGrphMode must be called again after each read of a
    // directory.
    for (INFOTABLE* p : {&t->LangTab, &t->IconTab, &t->ItemTab, &t->GroupTab, &t->GeoIndTab, &t->NameIndTab,
                         &t->SiteDataTab, &t->TokenTab, &t->IconDataTab, &t->ItemToTableTab, &t->CommonDataTab,
                         &t->TideStationDataTab, &t->CurrentStationDataTab})
        p->BeginOfTabAddr = 0;
    // Tables of another card's directory would be read at this card's addresses.
    t->Bp2Xf2DataTab = t->ExternalFileNameDataTab = t->FieldDescriptiveTab = INFOTABLE();
    const UINT16 n = u16At(iChartId, directory + 10);
    ERRORCODE answer = BP_INCOMPLETE_DIRECTORY;
    if (n >= kMinTables) {
        UINT seen = 0;
        CHART_CONTEXT c = {iChartId, directory + 12};
        // Entries are consecutive double words, so the third lies at directory + 20. If an id
        // occurs twice the later table replaces the earlier one, whereas bp_GetTableAddr stops at
        // the first.
        for (UINT i = 0; i < n; i++) {
            const UINT32 table = base + ch_GetChUDblWord(&c);
            const UINT id = u16At(iChartId, table + 4);
            if (INFOTABLE* p = pTableOfId(t, id)) vReadTable(iChartId, table, p);
            // The range test also keeps the shift below the width of the mask, since an id read
            // from the card can be any 16-bit value.
            if (id >= BP_TAB_LANGUAGES && id <= BP_TAB_SITE_DATA) seen |= 1u << id;
        }
        const UINT required = 0x3FCu;  // ids 2 to 9
        if ((seen & required) == required && (seen & (1u << BP_TAB_SITE_DATA))) answer = BP_SUCCESS;
    }
    s = bp_ChartPresence(t, iChartId);
    return s != BP_SUCCESS ? s : answer;
}

// Searches the directory on the card afresh and leaves the descriptor unchanged; only the kind and
// addresses set in it matter. The address is 0 when the id is not listed.
ERRORCODE bp_GetTableAddr(BPTABLE* t, SINT iTableId, UINT32* pulAddress, SINT iChartId) {
    *pulAddress = 0;
    ERRORCODE s = bp_ChartPresence(t, iChartId);
    if (s != BP_SUCCESS) return s;
    UINT32 base, directory;
    s = eDirectoryBase(t, iChartId, &base, &directory);
    if (s != BP_SUCCESS) return s;
    const UINT16 n = u16At(iChartId, directory + 10);
    ERRORCODE answer = BP_NO_TABLE;
    if (n >= kMinTables) {
        CHART_CONTEXT c = {iChartId, directory + 12};
        for (UINT i = 0; i < n; i++) {
            const UINT32 table = base + ch_GetChUDblWord(&c);
            if (u16At(iChartId, table + 4) == (UINT)iTableId) {
                *pulAddress = table;
                answer = BP_SUCCESS;
                break;
            }
        }
    }
    s = bp_ChartPresence(t, iChartId);
    return s != BP_SUCCESS ? s : answer;
}

ERRORCODE bp_SetLanguage(BPTABLE* t, SINT iLanguage) {
    return eSelect(t, t->LangTab, iLanguage, &t->TokenTab, BP_NO_LANGUAGE);
}

ERRORCODE bp_SetGrphMode(BPTABLE* t, SINT iMode) {
    return eSelect(t, t->IconTab, iMode, &t->IconDataTab, BP_NO_GRAPHIC_MODE);
}

ERRORCODE bp_ItemToDataPresence(BPTABLE* t) {
    return t->ItemToTableTab.BeginOfTabAddr != 0 ? BP_SUCCESS : BP_NO_ITEM_TABLE;
}

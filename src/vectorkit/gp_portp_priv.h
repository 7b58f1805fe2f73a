#pragma once
// Helpers shared by the port database modules: card reads at an address, table geometry with its
// bounds, site records and texts.

#include "vectorkit/ch_read.h"
#include "vectorkit/gp_portp.h"

namespace bp {

inline UCHAR u8At(SINT chart, UINT32 a) {
    CHART_CONTEXT c = {chart, a};
    return ch_ReadByte(&c);
}
inline UINT16 u16At(SINT chart, UINT32 a) {
    CHART_CONTEXT c = {chart, a};
    return ch_ReadWord(&c);
}
inline UINT32 u32At(SINT chart, UINT32 a) {
    CHART_CONTEXT c = {chart, a};
    return ch_GetChUDblWord(&c);
}
inline SLONG s32At(SINT chart, UINT32 a) {
    CHART_CONTEXT c = {chart, a};
    return ch_GetChSDblWord(&c);
}

// Whether n bytes at a lie within the table (header included).
inline bool bIn(const INFOTABLE& t, U64 a, U64 n) {
    return t.BeginOfTabAddr != 0 && a >= t.BeginOfTabAddr && a + n <= t.EndOfTabAddr;
}
// A table address plus an offset from the card, when it stays in 32 bits.
inline bool bOffset(UINT32 base, U64 offset, UINT32* a) {
    const U64 at = (U64)base + offset;
    if (at > 0xFFFFFFFFu) return false;
    *a = (UINT32)at;
    return true;
}
// Record k (from 1) of the table when its first `need` bytes lie in the table.
inline bool bRecord(const INFOTABLE& t, S64 k, U32 need, UINT32* a) {
    if (k < 1 || k > t.nrecords) return false;
    const U64 at = (U64)t.BeginOfTabAddr + BP_TABLE_HEADER + (U64)(k - 1) * (U32)t.recordsize;
    if (!bIn(t, at, need)) return false;
    *a = (UINT32)at;
    return true;
}
// The table with records of a fixed size, where its layout ignores the header's record size.
inline INFOTABLE sFixed(const INFOTABLE& t, SINT size) {
    INFOTABLE f = t;
    f.recordsize = size;
    return f;
}
// Group and item records, 6 bytes: icon code, token code, parent group.
constexpr SINT BP_SERVICE_RECORD = 6;
// Entry i (from 0) of an index table.
inline bool bEntry(const INFOTABLE& t, S64 i, U32 need, UINT32* a) {
    return bRecord(t, i + 1, need, a);
}
// Card address of index entry i, whether or not it exists (i may be -1 or nrecords).
inline S64 s64EntryAddress(const INFOTABLE& t, S64 i) {
    return (S64)t.BeginOfTabAddr + BP_TABLE_HEADER + i * (S64)t.recordsize;
}
// Entry number of a card address of an index table (recordsize > 0), rounded toward -infinity.
inline S64 s64EntryNumber(const INFOTABLE& t, S64 a) {
    const S64 d = a - (S64)t.BeginOfTabAddr - (S64)BP_TABLE_HEADER;
    const S64 r = t.recordsize;
    return d >= 0 ? d / r : -((-d + r - 1) / r);
}

// Reads the common header of the table at a: end, record size and count.
void vReadTable(SINT iChart, UINT32 a, INFOTABLE* t);
ERRORCODE ePresence(BPTABLE* t);

// A capacity asked for, within the room of its list (values, pairs or bytes).
inline SINT iClamp(SINT iMax, SINT iRoom) {
    return iMax > iRoom ? iRoom : iMax;
}

// Copies the zero-terminated text at a, ending before `end`, into buf: at most len bytes, the byte
// at len - 1 set to 0 in any case. False when the text runs into `end` first.
bool bCopyText(SINT iChart, UINT32 a, UINT32 end, UCHAR* buf, SINT len);
// The text of token t of the selected language: 0x80000000, 0x10008 (no text table), 0x1001000C
// (token outside the table; empty text), 0x10009, 0x1000C. len >= 1.
ERRORCODE eToken(BPTABLE* t, S64 token, UCHAR* buf, SINT len);

// One site as its record and data block give it.
struct SITE {
    SINT code;
    UINT32 record;  // card address of the site record
    UINT32 block;   // card address of its data block
    UINT header;
    SITE_QUALIFIER qualifier;
    UINT services;  // number of service entries
};
// Reads the site record of a code, or of a card address, and the head of its data block, and
// converts the qualifier: 0x80000000, 0x10008 (no site data table), 0x10009, 0x1000C, 0x1000A.
ERRORCODE eSite(BPTABLE* t, S64 code, SITE* s);
ERRORCODE eSiteAt(BPTABLE* t, UINT32 record, SITE* s);
// Site record address of an offset relative to the site data table.
bool bSiteRecord(const BPTABLE* t, U64 offset, UINT32* record);
// 0x1000C when the site's service list reaches the end of the site data table.
inline ERRORCODE eServiceList(const BPTABLE* t, const SITE& s) {
    return (U64)s.block + 8 + 6 * (U64)s.services >= t->SiteDataTab.EndOfTabAddr ? BP_PAST_TABLE_END : BP_SUCCESS;
}
inline bool bPassesQualifier(const BPTABLE* t, SITE_QUALIFIER q) {
    return t->SiteQual == GENERIC_SITE || t->SiteQual == q;
}
// Both filters for a site already read: 0x80000000 with *passes, or an error.
ERRORCODE ePasses(BPTABLE* t, const SITE& s, SINT* passes);

// Service conditions on a site already read (kind 1 item, else group).
ERRORCODE eOffers(BPTABLE* t, const SITE& s, SINT kind, SINT code, SINT* offers);

// Parent group of a group (kind 0) or item record: 0x80000000, 0x10008, 0x10009.
ERRORCODE eParent(BPTABLE* t, SINT kind, S64 j, SINT* parent);

}  // namespace bp

// Services: the tie of items to their data tables, a site's data record for an item, the common
// data, the service tree of a site and the database-wide lists of groups and items.
#include "vectorkit/gp_portp_priv.h"

using namespace bp;

namespace {

constexpr SINT kItemToTableRecord = 4;  // table id, item id
// id, length, offset: 8 bytes, as the fields lay them out (a 6-byte stride would put each record's
// id inside the previous one's offset).
constexpr SINT kCommonRecord = 8;
// An entry of a BUFFER list takes two values of Buff, the kind (0 group, 1 item) and then the
// code, while Count counts entries. Half of BP_BUFFER_VALUES is therefore the largest Count that
// stays inside Buff.
constexpr SINT kPairs = BP_BUFFER_VALUES / 2;

// The first item-to-table record whose field at `at` (0 table id, 2 item id) is `wanted`; the other
// field in *other. 0x80000000, `notFound`, 0x1000C.
ERRORCODE eItemToTable(BPTABLE* t, UINT at, SINT wanted, SINT* other, ERRORCODE notFound) {
    const INFOTABLE tab = sFixed(t->ItemToTableTab, kItemToTableRecord);
    // A linear scan in which the first match wins. A record that runs past the table's end stops
    // it with BP_PAST_TABLE_END, so notFound means that every counted record was read.
    for (S64 k = 1; k <= tab.nrecords; k++) {
        UINT32 r;
        if (!bRecord(tab, k, 4, &r)) return BP_PAST_TABLE_END;
        CHART_CONTEXT c = {t->ChartId, r};
        // ch_ReadWord moves c forward, and the two declarators are evaluated left to right, so the
        // table id has to stay first.
        const UINT16 table = ch_ReadWord(&c), item = ch_ReadWord(&c);
        if ((at == 0 ? table : item) == (UINT)wanted) {
            *other = at == 0 ? item : table;
            return BP_SUCCESS;
        }
    }
    return notFound;
}

// A data table's record d and the data block it points at.
struct DATARECORD {
    SINT recordWord;
    // Card address of the block's 8-byte head: blockWord at 0, blockValue at 2, length at 6. The
    // data bytes follow at block + 8.
    UINT32 block;
    SINT blockWord;
    UINT32 blockValue;
    SINT length;
};

// Resolves item to table address T, reads that table's header, then takes d as a byte offset from
// T. On failure *out may be partly filled, so callers copy from it only after BP_SUCCESS.
ERRORCODE eDataRecord(BPTABLE* t, SINT item, UINT32 d, DATARECORD* out) {
    UINT32 T = 0;
    ERRORCODE s = bp_GetServiceTableAddr(t, item, &T);
    if (s != BP_SUCCESS) return s;
    s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    INFOTABLE tab;
    vReadTable(t->ChartId, T, &tab);
    ERRORCODE answer = BP_SUCCESS;
    UINT32 block = 0;
    // d must fall past the header and before the end of the counted records. With 3 records of 6
    // bytes the accepted range is BP_TABLE_HEADER to BP_TABLE_HEADER + 17, and the 6 bytes read
    // must also lie in the table. The product is formed in 64 bits so that it cannot wrap.
    if (d < BP_TABLE_HEADER || (U64)d >= BP_TABLE_HEADER + (U64)(U32)tab.recordsize * (U32)tab.nrecords ||
        !bIn(tab, (U64)T + d, 6)) {
        answer = BP_OUTSIDE_RECORDS;
    } else {
        CHART_CONTEXT c = {t->ChartId, T + d};
        out->recordWord = ch_ReadWord(&c);
        // The record stores the block's position relative to T, not as a card address. The 8 bytes
        // of the head are checked before they are read, and the data length only once it is known.
        if (!bOffset(T, ch_GetChUDblWord(&c), &block) || !bIn(tab, block, 8)) {
            answer = BP_PAST_TABLE_END;
        } else {
            c.Address = block;
            out->block = block;
            out->blockWord = ch_ReadWord(&c);
            out->blockValue = ch_GetChUDblWord(&c);
            out->length = ch_ReadWord(&c);
            if (!bIn(tab, (U64)block + 8, (U64)out->length)) answer = BP_PAST_TABLE_END;
        }
    }
    // The second presence result replaces the answer when it fails, so values read while the card
    // went away are not reported as a success.
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

// Copies bytes [start, start + max) of `length` bytes at a into the list, within its room.
ERRORCODE eCopyBytes(SINT chart, UINT32 a, SINT length, SINT start, SINT iMax, UC_BUFFER* out) {
    out->Count = 0;
    if (iMax <= 0) return BP_LIST_FULL;
    const SINT max = iClamp(iMax, BP_UC_BUFFER_BYTES);
    // A start at or past the end is no error: Count stays 0 and the answer is BP_SUCCESS.
    // bp_GetPortServiceDataOffset uses this to ask for the length alone.
    if (start < 0 || start >= length) return BP_SUCCESS;
    const SINT n = length - start < max ? length - start : max;
    CHART_CONTEXT c = {chart, a + (UINT32)start};
    ch_ReadBlock(&c, (UINT32)n, out->Buff);
    out->Count = n;
    // BP_LIST_FULL means that the list's own room cut the copy short, not the caller's limit. With
    // 100 bytes left and iMax 10, n is 10 and the answer is BP_SUCCESS, so the caller has to
    // compare Count with the full length.
    return n < length - start && n < iMax ? BP_LIST_FULL : BP_SUCCESS;
}

// Appends (kind, j) for the group (kind 0) or item records whose parent is `parent`.
ERRORCODE eAppend(BPTABLE* t, SINT kind, SINT parent, BUFFER* out, SINT iMax) {
    const SINT max = iClamp(iMax, kPairs);
    // Count is an input here: new pairs go after those already in the list, and iMax limits the
    // total. The caller must have set Count, and a value outside the list's room is refused before
    // it is used as an index.
    if (out->Count < 0 || out->Count > kPairs) return BP_LIST_FULL;
    const INFOTABLE tab = sFixed(kind == 1 ? t->ItemTab : t->GroupTab, BP_SERVICE_RECORD);
    for (S64 j = 1; j <= tab.nrecords && out->Count < max; j++) {
        UINT32 r;
        if (!bRecord(tab, j, 6, &r)) return BP_PAST_TABLE_END;
        if (u16At(t->ChartId, r + 4) != (UINT)parent) continue;
        out->Buff[2 * out->Count] = kind;
        out->Buff[2 * out->Count + 1] = (SINT)j;
        out->Count++;
    }
    // The loop stops as soon as the list is full, without looking for further matches. A list
    // filled exactly to max therefore also gives BP_LIST_FULL.
    return out->Count >= max ? BP_LIST_FULL : BP_SUCCESS;
}

bool bServiceTables(const BPTABLE* t) {
    return t->ItemTab.BeginOfTabAddr != 0 && t->GroupTab.BeginOfTabAddr != 0;
}

// Adds an item with its missing groups: 1 added, 0 no room, -1 an item or group number outside its
// table.
SINT iCreatePath(BPTABLE* t, PORTSERV* root, PORTSERV** next, SINT item, SINT* used, SINT maxNodes) {
    SINT k = *used;
    // Slot 0 holds the root, so at least one slot is in use before the first path is added.
    if (k < 1 || k >= maxNodes) return 0;
    // The path is built upwards from the item and stays unlinked until it is complete. Every early
    // return leaves *used as it was, so the tree is unchanged and the next call overwrites these
    // slots.
    root[k] = {item, 1, nullptr, nullptr};
    PORTSERV* head = &root[k++];
    SINT g = 0;
    if (eParent(t, 1, item, &g) != BP_SUCCESS) return -1;
    PORTSERV* found = nullptr;
    while (g != 0) {
        // This limit also ends the climb when the groups' parents form a circle, since the new
        // nodes are not yet in the tree for bp_VisitTree to find.
        if (k >= maxNodes) return 0;
        // A group already in the tree ends the climb, so items of one group share its node.
        // Example: item 12 in group 5 under group 2 takes slots 1, 2 and 3 for 12, 5 and 2. Item
        // 13 in group 5 then takes only slot 4 and is hung under slot 2.
        found = bp_VisitTree(root->Children, 0, g);
        if (found) break;
        root[k] = {g, 0, head, nullptr};
        head = &root[k++];
        if (eParent(t, 0, g, &g) != BP_SUCCESS) return -1;
    }
    // A path hung on the root must leave a free slot behind it. One joined to an existing group
    // may take the last slot.
    if (g == 0 && k >= maxNodes) return 0;
    PORTSERV* parent = found ? found : root;
    // The new branch goes in front of its brothers, so children are listed in the reverse of the
    // order in which they were added.
    head->Brothers = parent->Children;
    parent->Children = head;
    *used = k;
    *next = &root[k];
    return 1;
}

// (type, code) pairs of a node's children.
ERRORCODE eChildren(const PORTSERV* node, BUFFER* out, SINT iMax) {
    // A node that was not found and a node without children give the same answer.
    if (!node || !node->Children) return BP_NO_SUBENTRIES;
    if (iMax <= 0) return BP_LIST_FULL;
    const SINT max = iClamp(iMax, kPairs);
    for (const PORTSERV* c = node->Children; c; c = c->Brothers) {
        // Room is tested before each child, so an exact fit is a success, unlike in eAppend. Count
        // must have been set to 0 by the caller.
        if (out->Count >= max) return BP_LIST_FULL;
        out->Buff[2 * out->Count] = c->ServType;
        out->Buff[2 * out->Count + 1] = c->ServCode;
        out->Count++;
    }
    return BP_SUCCESS;
}

}  // namespace

ERRORCODE bp_GetItemId(BPTABLE* t, SINT iTableId, SINT* piItem) {
    if (t->ItemToTableTab.BeginOfTabAddr == 0) return BP_NO_ITEM_TABLE;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    const ERRORCODE answer = eItemToTable(t, 0, iTableId, piItem, BP_TABLE_NOT_LISTED);
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

ERRORCODE bp_GetServiceTableAddr(BPTABLE* t, SINT iItem, UINT32* pulTable) {
    *pulTable = 0;
    if (t->ItemToTableTab.BeginOfTabAddr == 0) return BP_NO_ITEM_TABLE;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    SINT table = 0;
    // The field at 2 is the item id, so this searches by item and gets the table id, the reverse
    // of bp_GetItemId. bp_GetTableAddr then turns that id into a card address.
    ERRORCODE answer = eItemToTable(t, 2, iItem, &table, BP_ID_NOT_FOUND);
    if (answer == BP_SUCCESS) answer = bp_GetTableAddr(t, table, pulTable, t->ChartId);
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

ERRORCODE bp_CheckPortDataService(BPTABLE* t, SINT iCode, SINT iItem, UINT32* pulOffset) {
    if (t->ItemToTableTab.BeginOfTabAddr == 0) return BP_NO_ITEM_TABLE;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    *pulOffset = 0;
    SITE site;
    ERRORCODE answer = eSite(t, iCode, &site);
    // The whole service list is checked once here, which lets the loop below read its entries
    // without a test for each.
    if (answer == BP_SUCCESS) answer = eServiceList(t, site);
    if (answer == BP_SUCCESS) {
        CHART_CONTEXT c = {t->ChartId, site.block + 8};
        // Entries are 6 bytes, an item word and a 32-bit offset. Both are read even for other
        // items, because the reads are what moves c to the next entry.
        for (UINT i = 0; i < site.services; i++) {
            const UINT16 item = ch_ReadWord(&c);
            const UINT32 offset = ch_GetChUDblWord(&c);
            if (item != (UINT)iItem) continue;
            *pulOffset = offset;
            // A listed item with offset 0 gives BP_NO_DATA. An item missing from the list leaves
            // *pulOffset at 0 with BP_SUCCESS.
            if (offset == 0) answer = BP_NO_DATA;
            break;
        }
        // The filter is applied last and overrides BP_NO_DATA. The offset found is still handed
        // back.
        if (!bPassesQualifier(t, site.qualifier)) answer = BP_FILTERED;
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

ERRORCODE bp_GetPortServiceDataInfo(BPTABLE* t, SINT iItem, UINT32 ulOffset, SINT* piRecordWord, SINT* piLength,
                                    SINT* piBlockWord, UINT32* pulBlockValue) {
    DATARECORD r;
    const ERRORCODE s = eDataRecord(t, iItem, ulOffset, &r);
    if (s != BP_SUCCESS) return s;
    *piRecordWord = r.recordWord;
    *piLength = r.length;
    *piBlockWord = r.blockWord;
    *pulBlockValue = r.blockValue;
    return BP_SUCCESS;
}

ERRORCODE bp_GetPortServiceDataOffset(BPTABLE* t, SINT iItem, UINT32 ulOffset, SINT* piPos, UC_BUFFER* pOut,
                                      SINT iMax) {
    DATARECORD r;
    ERRORCODE s = eDataRecord(t, iItem, ulOffset, &r);
    if (s != BP_SUCCESS) return s;
    // *piPos goes in as the first byte wanted and comes out as the full data length. A negative
    // value is turned into the length, so nothing is copied and only the length is returned.
    s = eCopyBytes(t->ChartId, r.block + 8, r.length, *piPos < 0 ? r.length : *piPos, iMax, pOut);
    *piPos = r.length;
    return s;
}

ERRORCODE bp_GetPortServiceData(BPTABLE* t, SINT iItem, UINT32 ulOffset, SINT* piLength, UC_BUFFER* pOut,
                                SINT iMax) {
    SINT pos = 0;
    const ERRORCODE s = bp_GetPortServiceDataOffset(t, iItem, ulOffset, &pos, pOut, iMax);
    // The length is that of the whole data, not of the bytes copied. It is also given with
    // BP_LIST_FULL, so the caller can tell how much is left to fetch.
    if (!BP_bIsError(s) || s == BP_LIST_FULL) *piLength = pos;
    return s;
}

ERRORCODE bp_GetCommonData(BPTABLE* t, SINT iId, UC_BUFFER* pOut, SINT iMax) {
    return bp_GetnCommonData(t, iId, 0, iMax, pOut);
}

ERRORCODE bp_GetnCommonData(BPTABLE* t, SINT iId, SINT iStart, SINT iMax, UC_BUFFER* pOut) {
    pOut->Count = 0;
    if (t->ItemToTableTab.BeginOfTabAddr == 0) return BP_NO_ITEM_TABLE;
    // Without a common data table the id is reported as unknown, not the table as missing.
    if (t->CommonDataTab.BeginOfTabAddr == 0) return BP_ID_NOT_FOUND;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    const INFOTABLE tab = sFixed(t->CommonDataTab, kCommonRecord);
    ERRORCODE answer = BP_ID_NOT_FOUND;
    for (S64 k = 1; k <= tab.nrecords; k++) {
        UINT32 r, data;
        if (!bRecord(tab, k, 8, &r)) {
            answer = BP_PAST_TABLE_END;
            break;
        }
        CHART_CONTEXT c = {t->ChartId, r};
        if (ch_ReadWord(&c) != (UINT)iId) continue;
        const UINT16 length = ch_ReadWord(&c);
        // The data's offset counts from the start of the common data table, and its full length
        // must lie in the table even when only a part is asked for.
        if (!bOffset(tab.BeginOfTabAddr, ch_GetChUDblWord(&c), &data) || !bIn(tab, data, length))
            answer = BP_PAST_TABLE_END;
        else
            answer = eCopyBytes(t->ChartId, data, length, iStart, iMax, pOut);
        break;
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

PORTSERV* bp_VisitTree(PORTSERV* pList, SINT iKind, SINT iCode) {
    for (PORTSERV* n = pList; n; n = n->Brothers) {
        // Depth first, a node before its children. A search from the root can match the root
        // itself, which bp_GetPortBPServices stores as type 0, code 0.
        if (n->ServType == iKind && n->ServCode == iCode) return n;
        if (PORTSERV* found = bp_VisitTree(n->Children, iKind, iCode)) return found;
    }
    return nullptr;
}

SINT bp_CreateItemPath(BPTABLE* t, PORTSERV* pRoot, PORTSERV** ppNext, SINT iItem, SINT* piUsed,
                       SINT iMaxNodes) {
    return iCreatePath(t, pRoot, ppNext, iItem, piUsed, iMaxNodes) == 1 ? 1 : 0;
}

ERRORCODE bp_GetPortBPServices(BPTABLE* t, SINT iCode, PORTSERV tree[], SINT iMaxNodes) {
    if (t->SiteDataTab.BeginOfTabAddr == 0 || !bServiceTables(t)) return BP_NO_TABLE;
    if (iMaxNodes <= 0) return BP_LIST_FULL;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    SITE site;
    ERRORCODE answer = eSite(t, iCode, &site);
    if (answer == BP_SUCCESS) {
        tree[0] = {0, 0, nullptr, nullptr};
        SINT used = 1, dropped = 0;
        bool outside = false;
        if (site.services == 0) {
            answer = BP_NO_SERVICES;
        } else if (eServiceList(t, site) != BP_SUCCESS) {
            answer = BP_PAST_TABLE_END;
        } else {
            CHART_CONTEXT c = {t->ChartId, site.block + 8};
            for (UINT i = 0; i < site.services; i++) {
                // Only the item word of each 6-byte entry is read, so the address is set anew for
                // each one.
                c.Address = site.block + 8 + 6 * i;
                const SINT item = ch_ReadWord(&c);
                PORTSERV* next;
                // An item that does not fit is counted and the loop goes on, since a later item
                // may need fewer new groups and still fit.
                const SINT added = used < iMaxNodes ? iCreatePath(t, tree, &next, item, &used, iMaxNodes) : 0;
                if (added == 0) dropped++;
                if (added < 0) outside = true;
            }
            // An item or group number outside its table outranks lack of room, which outranks the
            // filter. With any of these answers the tree still holds the paths that were added.
            if (outside)
                answer = BP_OUTSIDE_RECORDS;
            else if (dropped)
                answer = BP_LIST_FULL;
            else if (!bPassesQualifier(t, site.qualifier))
                answer = BP_FILTERED;
        }
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

ERRORCODE bp_GetPortPrincipalServices(PORTSERV* pRoot, BUFFER* pOut, SINT iMax) {
    pOut->Count = 0;
    return eChildren(pRoot, pOut, iMax);
}

ERRORCODE bp_GetPortSubServices(PORTSERV* pRoot, SINT iKind, SINT iCode, BUFFER* pOut, SINT iMax) {
    pOut->Count = 0;
    if (!pRoot || !pRoot->Children) return BP_NO_SUBENTRIES;
    // Kind 0 with code 0 finds the root, and so lists the same children as
    // bp_GetPortPrincipalServices.
    return eChildren(bp_VisitTree(pRoot, iKind, iCode), pOut, iMax);
}

ERRORCODE bp_GetPrincipalGroups(BPTABLE* t, BUFFER* pOut, SINT iMax) {
    // Parent 0 marks the top level. Like the three functions below, this adds to the list as it
    // stands, so the caller sets Count first; eAll does that and adds the presence tests.
    return eAppend(t, 0, 0, pOut, iMax);
}

ERRORCODE bp_GetPrincipalItems(BPTABLE* t, BUFFER* pOut, SINT iMax) {
    return eAppend(t, 1, 0, pOut, iMax);
}

ERRORCODE bp_GetGroupsDown(BPTABLE* t, SINT iParent, BUFFER* pOut, SINT iMax) {
    return eAppend(t, 0, iParent, pOut, iMax);
}

ERRORCODE bp_GetItemsDown(BPTABLE* t, SINT iParent, BUFFER* pOut, SINT iMax) {
    return eAppend(t, 1, iParent, pOut, iMax);
}

namespace {

ERRORCODE eAll(BPTABLE* t, SINT parent, BUFFER* out, SINT iMax, ERRORCODE none) {
    if (!bServiceTables(t)) return BP_NO_TABLE;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    out->Count = 0;
    ERRORCODE answer = eAppend(t, 0, parent, out, iMax);
    // Items follow the groups in the same list, and iMax covers both together. If the groups fill
    // it, the items are not looked at.
    if (answer == BP_SUCCESS) answer = eAppend(t, 1, parent, out, iMax);
    if (answer == BP_SUCCESS && out->Count == 0) answer = none;
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

}  // namespace

ERRORCODE bp_GetAllPrincipalServices(BPTABLE* t, BUFFER* pOut, SINT iMax) {
    return eAll(t, 0, pOut, iMax, BP_NO_SUBENTRIES);
}

ERRORCODE bp_GetAllSubServices(BPTABLE* t, SINT iKind, SINT iGroup, BUFFER* pOut, SINT iMax) {
    // Only groups are parents in the group and item records, so a kind other than 0 is refused
    // before the card is read.
    if (iKind != 0) return BP_NOT_A_GROUP;
    return eAll(t, iGroup, pOut, iMax, BP_NO_SUBSERVICES);
}

#include "chartsource/u_chart_generic_layers.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/u_wstring.h"
#include "platform/dd_path.h"
#include "runtime/fs.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"

namespace {

LAYERLIST s_AvailableLayers;
INCOMPLETE_LAYERLIST s_PartialLayers;
DUPLICATE_LAYERLIST s_DuplicateLayers;
char s_cCacheID[2][4] = {"0AA", "1AA"};
U32 s_u32CacheID[2][2] = {{'A', 'A'}, {'A', 'A'}};
// Set once a slot has handed out "nZA": the generator no longer moves.
bool s_bCacheIDSpent[2] = {false, false};

struct LayerName {
    char code[24];
    char descriptor[24];
};

const std::vector<LayerName>& defaultLayerNames() {
    static const std::vector<LayerName> rows = [] {
        std::vector<LayerName> r;
        auto add = [&r](const char* code, const char* descriptor) {
            LayerName n{};
            snprintf(n.code, sizeof n.code, "%s", code);
            snprintf(n.descriptor, sizeof n.descriptor, "%s", descriptor);
            r.push_back(n);
        };
        auto numbered = [&](const char* code, const char* descriptor, int from, int to) {
            for (int i = from; i <= to; i++) {
                const std::string c = code + std::to_string(i);
                const std::string d = std::string(descriptor) + " (" + std::to_string(i) + ")";
                add(c.c_str(), d.c_str());
            }
        };
        add("2D", "2D Map");
        add("3D", "3D Map");
        add("QZ", "Quarvis");
        numbered("QZ", "Quarvis", 1, 3);
        add("AER", "Aerial");
        numbered("AER", "Aerial", 1940, 2050);
        add("AUX", "Aux");
        numbered("AUX", "Aux", 1, 3);
        add("ATV TRAIL", "ATV Trails");
        add("BT", "Bottom Hardness");
        numbered("BT", "Bottom Hardness", 1, 3);
        add("COMPOSITION", "Bottom Composition");
        add("CT", "Custom");
        numbered("CT", "Custom", 1, 3);
        numbered("CUST", "Custom", 1, 20);
        add("NADRELIMAGE", "WK Image");
        add("FISH LOCATIONS", "Fishing Spots");
        add("HARDNESS", "Bottom Hardness");
        numbered("HIGHRES", "High-res", 1, 10);
        add("HIST TOPO", "Historical Topographic");
        add("IMG", "Image");
        numbered("IMG", "Image", 1, 3);
        add("NOAA", "NOAA");
        add("REGS", "Fishing Regulations");
        add("SHADED", "2D Shaded Relief");
        add("SHORE IMAGE", "Shoreline Images");
        add("VK", "VK Mosaic");
        numbered("VK", "VK Mosaic", 1, 3);
        add("LATRELIMAGE", "VK Mosaic");
        add("SNOW TRAIL", "Snowmobile Trails");
        numbered("TEMP", "Water Temperature", 1, 3);
        add("TOPO", "Topographic");
        add("TREES", "Flooded Timber");
        numbered("VEGETATION", "Vegetation", 1, 5);
        add("WATER CURRENT", "Currents");
        return r;
    }();
    return rows;
}

bool loaded() {
    return s_AvailableLayers.bIsLoaded && s_AvailableLayers.u32NumRecords > 0;
}

const LAYERITEM* record(U32 u32Index) {
    return loaded() && u32Index < s_AvailableLayers.u32NumRecords ? &s_AvailableLayers.pRecord[u32Index] : nullptr;
}

// Grows a pool array by one element; false when the pools' largest block would not hold it.
template <typename T>
bool grow(T*& array, U32 count) {
    const U64 bytes = (U64)(count + 1) * sizeof(T);
    if (bytes > H_MEMORY_MAX_REQUEST) return false;
    void* p = H_MEMORY_pvRealloc(array, (U32)bytes);
    if (!p) return false;
    array = static_cast<T*>(p);
    memset(&array[count], 0, sizeof(T));
    return true;
}

template <typename T>
void freeList(T& list) {
    if (list.pRecord) H_MEMORY_vFree(list.pRecord);
    list.pRecord = nullptr;
    list.u32NumRecords = 0;
}

}  // namespace

void U_CHART_GENERIC_vResetLayerLists(void) {
    freeList(s_AvailableLayers);
    s_AvailableLayers.bIsLoaded = FALSE;
    s_AvailableLayers.u32NumGroups = 0;
    freeList(s_PartialLayers);
    freeList(s_DuplicateLayers);
    for (U32 slot = 0; slot < 2; slot++) {
        snprintf(s_cCacheID[slot], sizeof s_cCacheID[slot], "%dAA", (int)slot);
        s_u32CacheID[slot][0] = s_u32CacheID[slot][1] = 'A';
        s_bCacheIDSpent[slot] = false;
    }
}

LAYERITEM* U_CHART_GENERIC_pAppendLayerRecord(void) {
    LAYERLIST& l = s_AvailableLayers;
    if (!grow(l.pRecord, l.u32NumRecords)) {
        log_me("[%d]%s: layer list full at %u records", __LINE__, __func__, (unsigned)l.u32NumRecords);
        return nullptr;
    }
    return &l.pRecord[l.u32NumRecords++];
}

void U_CHART_GENERIC_vDropLastLayerRecord(void) {
    if (s_AvailableLayers.u32NumRecords == 0) return;
    s_AvailableLayers.u32NumRecords--;
    if (s_AvailableLayers.u32NumRecords == 0) s_AvailableLayers.bIsLoaded = FALSE;
}

void U_CHART_GENERIC_vSetLayerListLoaded(U32 u32NumGroups) {
    s_AvailableLayers.u32NumGroups = u32NumGroups;
    s_AvailableLayers.bIsLoaded = s_AvailableLayers.u32NumRecords > 0 ? TRUE : FALSE;
}

const LAYERLIST* U_CHART_GENERIC_psLayerList(void) {
    return &s_AvailableLayers;
}

BOOLEAN U_CHART_GENERIC_bCopyRecordText(char* pcField, size_t size, const char* pcText) {
    const size_t n = pcText ? strlen(pcText) : 0;
    if (n >= size) {
        memset(pcField, 0, size);
        log_me("[%d]%s: text of %u characters does not fit %u: %.40s", __LINE__, __func__, (unsigned)n,
               (unsigned)size - 1, pcText);
        return FALSE;
    }
    memset(pcField, 0, size);
    if (n) memcpy(pcField, pcText, n);
    return TRUE;
}

const char* U_CHART_GENERIC_pcRecordPath(const LAYERITEM* pRecord) {
    return reinterpret_cast<const char*>(pRecord) + offsetof(LAYERITEM, cPath);
}

BOOLEAN U_CHART_GENERIC_bSetRecordPath(LAYERITEM* pRecord, const char* pcPath) {
    char* field = reinterpret_cast<char*>(pRecord) + offsetof(LAYERITEM, cPath);
    return U_CHART_GENERIC_bCopyRecordText(field, LAYERITEM_PATH_SIZE, pcPath);
}

BOOLEAN U_CHART_GENERIC_bCacheIDLeft(U32 u32Device) {
    return u32Device < 2 && !s_bCacheIDSpent[u32Device] ? TRUE : FALSE;
}

void U_CHART_GENERIC_vSetCacheID(U32 u32Entry, U32 u32Device) {
    if (u32Device > 1 || u32Entry >= s_AvailableLayers.u32NumRecords) return;
    LAYERITEM& r = s_AvailableLayers.pRecord[u32Entry];
    if (s_bCacheIDSpent[u32Device]) {
        log_me("[%d]%s: slot %u has no cache ID left", __LINE__, __func__, (unsigned)u32Device);
        memset(r.cCacheID, 0, sizeof r.cCacheID);
        return;
    }
    memcpy(r.cCacheID, s_cCacheID[u32Device], sizeof r.cCacheID);
    U32* letters = s_u32CacheID[u32Device];
    if (letters[0] < 'Z') {
        if (letters[1] < 'Z') {
            letters[1]++;
        } else {
            letters[1] = 'A';
            letters[0]++;
        }
    } else {
        s_bCacheIDSpent[u32Device] = true;
    }
    snprintf(s_cCacheID[u32Device], sizeof s_cCacheID[u32Device], "%d%c%c", (int)u32Device, (char)letters[0],
             (char)letters[1]);
}

void U_CHART_GENERIC_vShiftRecords(U32 u32Start, U32 u32End) {
    if (u32End <= u32Start || u32End >= s_AvailableLayers.u32NumRecords) return;
    LAYERITEM* r = s_AvailableLayers.pRecord;
    memmove(&r[u32Start + 1], &r[u32Start], (size_t)(u32End - u32Start) * sizeof(LAYERITEM));
}

void U_CHART_GENERIC_vReprioritizeLayerList(U32 u32LastEntry) {
    const U32 n = u32LastEntry;
    if (n < 1 || n >= s_AvailableLayers.u32NumRecords) return;
    LAYERITEM* r = s_AvailableLayers.pRecord;
    const S32 p = r[n].s32Priority;
    const U32 g = r[n].u32Grouping;
    if (r[n - 1].s32Priority <= p) return;
    U32 target;
    if (g == 0 && p < r[0].s32Priority) {
        target = 0;
    } else {
        S32 j = (S32)n - 1;
        while (j >= 0 && r[j].u32Grouping == g && r[j].s32Priority > p) j--;
        target = (U32)(j + 1);
    }
    if (target >= n) return;
    const LAYERITEM saved = r[n];
    U_CHART_GENERIC_vShiftRecords(target, n);
    r[target] = saved;
}

const char* U_CHART_GENERIC_pcFindLayerDescriptor(const char* pLayerDir) {
    if (!pLayerDir) return pLayerDir;
    for (const LayerName& n : defaultLayerNames())
        if (strcasecmp(n.code, pLayerDir) == 0) return n.descriptor;
    return pLayerDir;
}

BOOLEAN U_CHART_GENERIC_bAddPartialLayer(const char* pcLayerId, const char* pcPath) {
    INCOMPLETE_LAYERITEM item{};
    if (!U_CHART_GENERIC_bSetRecordText(item.cLayerId, pcLayerId) || !U_CHART_GENERIC_bSetRecordText(item.cPath, pcPath))
        return FALSE;
    if (!grow(s_PartialLayers.pRecord, s_PartialLayers.u32NumRecords)) return FALSE;
    s_PartialLayers.pRecord[s_PartialLayers.u32NumRecords++] = item;
    return TRUE;
}

BOOLEAN U_CHART_GENERIC_bAddDuplicateLayer(const char* pcLayerId, const char* pcPath, const char* pcVersion) {
    DUPLICATE_LAYERITEM item{};
    if (!U_CHART_GENERIC_bSetRecordText(item.cLayerId, pcLayerId) ||
        !U_CHART_GENERIC_bSetRecordText(item.cPath, pcPath) ||
        !U_CHART_GENERIC_bSetRecordText(item.cVersion, pcVersion))
        return FALSE;
    if (!grow(s_DuplicateLayers.pRecord, s_DuplicateLayers.u32NumRecords)) return FALSE;
    s_DuplicateLayers.pRecord[s_DuplicateLayers.u32NumRecords++] = item;
    return TRUE;
}

U32 U_CHART_GENERIC_u32NumOfRecords(void) {
    return loaded() ? s_AvailableLayers.u32NumRecords : 0;
}

U32 U_CHART_GENERIC_u32GetTressetGroups(void) {
    return loaded() ? s_AvailableLayers.u32NumGroups : 0;
}

U32 U_CHART_GENERIC_u32NumOfPartialRecords(void) {
    return s_PartialLayers.u32NumRecords;
}

U32 U_CHART_GENERIC_u32NumOfDuplicateRecords(void) {
    return s_DuplicateLayers.u32NumRecords;
}

U32 U_CHART_GENERIC_u32FirstLayerOfType(LK_MAP_CARD_TYPE eType) {
    for (U32 i = 0; i < U_CHART_GENERIC_u32NumOfRecords(); i++)
        if (s_AvailableLayers.pRecord[i].eCardType == eType) return i;
    return 0;
}

U32 U_CHART_GENERIC_u32FirstLayerOfGroup(U32 u32Grouping) {
    for (U32 i = 0; i < U_CHART_GENERIC_u32NumOfRecords(); i++)
        if (s_AvailableLayers.pRecord[i].u32Grouping == u32Grouping) return i;
    return 0;
}

U32 U_CHART_GENERIC_u32NumberLayers(U32 u32Grouping) {
    U32 n = 0;
    for (U32 i = 0; i < U_CHART_GENERIC_u32NumOfRecords(); i++)
        if (s_AvailableLayers.pRecord[i].u32Grouping == u32Grouping) n++;
    return n;
}

U32 U_CHART_GENERIC_u32IndexFromCacheID(const char* pCacheID) {
    const U32 count = U_CHART_GENERIC_u32NumOfRecords();
    if (!pCacheID) return count;
    for (U32 i = 0; i < count; i++)
        if (strncmp(s_AvailableLayers.pRecord[i].cCacheID, pCacheID, sizeof(LAYERITEM::cCacheID)) == 0 &&
            strlen(pCacheID) < sizeof(LAYERITEM::cCacheID))
            return i;
    return count;
}

S32 U_CHART_GENERIC_s32GetIndexFromProductLayerID(const char* pProductID) {
    const U32 count = U_CHART_GENERIC_u32NumOfRecords();
    if (!pProductID) return (S32)count;
    for (U32 i = 0; i < count; i++)
        if (strcmp(s_AvailableLayers.pRecord[i].cLayerId, pProductID) == 0) return (S32)i;
    return (S32)count;
}

U32 U_CHART_GENERIC_u32GetGroupingFromIndex(U32 u32Index) {
    const LAYERITEM* r = record(u32Index);
    return r ? r->u32Grouping : 0;
}

U32 U_CHART_GENERIC_u32GetGroupDisplayIDFromIndex(U32 u32Index) {
    const LAYERITEM* r = record(u32Index);
    return r ? r->u32GroupDisplayType : 1;
}

LK_MAP_CARD_TYPE U_CHART_GENERIC_eGetCardTypeFromIndex(U32 u32Index) {
    const LAYERITEM* r = record(u32Index);
    return r ? r->eCardType : UNKNOWN;
}

const char* U_CHART_GENERIC_pGetLayerID(U32 u32Index) {
    const LAYERITEM* r = record(u32Index);
    return r ? r->cLayerType : nullptr;
}

const char* U_CHART_GENERIC_pGetGroupLakeID(U32 u32Grouping) {
    for (U32 i = 0; i < U_CHART_GENERIC_u32NumOfRecords(); i++)
        if (s_AvailableLayers.pRecord[i].u32Grouping == u32Grouping) return s_AvailableLayers.pRecord[i].cGroupLakeId;
    return nullptr;
}

const char* U_CHART_GENERIC_pGetTressetLakeName(U32 u32Grouping) {
    const char* name = nullptr;
    for (U32 i = 0; i < U_CHART_GENERIC_u32NumOfRecords(); i++)
        if (s_AvailableLayers.pRecord[i].u32Grouping == u32Grouping) name = s_AvailableLayers.pRecord[i].cLakeName;
    return name;
}

BOOLEAN U_CHART_GENERIC_bRecordFolderValid(U32 u32Index) {
    char unit[LAYERITEM_PATH_SIZE + 8];
    const int n = snprintf(unit, sizeof unit, "%s/tkmark", U_CHART_GENERIC_pcRecordPath(&s_AvailableLayers.pRecord[u32Index]));
    if (n < 0 || (size_t)n >= sizeof unit) return FALSE;
    char real[1024];
    if (!DD_PATH_cpDevicePath(unit, real, sizeof real)) return FALSE;
    return FS_GetFileAttributes(real) != 255 ? TRUE : FALSE;
}

BOOLEAN U_CHART_GENERIC_bChartValid(S32 s32Index) {
    if (s32Index < 0 || !record((U32)s32Index)) return FALSE;
    return U_CHART_GENERIC_bRecordFolderValid((U32)s32Index);
}

const char* U_CHART_GENERIC_pGetLayerPath(U32 u32Index) {
    const LAYERITEM* r = record(u32Index);
    return r && U_CHART_GENERIC_bRecordFolderValid(u32Index) ? U_CHART_GENERIC_pcRecordPath(r) : nullptr;
}

const char* U_CHART_GENERIC_pGetChartCacheID(U32 u32Index) {
    const LAYERITEM* r = record(u32Index);
    if (!r || !U_CHART_GENERIC_bRecordFolderValid(u32Index)) return nullptr;
    log_me("[%d]%s: pCacheID %s", __LINE__, __func__, r->cCacheID);
    return r->cCacheID;
}

const char* U_CHART_GENERIC_pGetProductLayerID(U32 u32Index) {
    const LAYERITEM* r = record(u32Index);
    return r && r->eCardType == TRESSET && U_CHART_GENERIC_bRecordFolderValid(u32Index) ? r->cLayerId : nullptr;
}

const char* U_CHART_GENERIC_pGetProductLayerVersion(U32 u32Index) {
    const LAYERITEM* r = record(u32Index);
    return r && r->eCardType == TRESSET && U_CHART_GENERIC_bRecordFolderValid(u32Index) ? r->cVersion : nullptr;
}

const char* U_CHART_GENERIC_pGetPartialProductLayerID(U32 u32Index) {
    return u32Index < s_PartialLayers.u32NumRecords ? s_PartialLayers.pRecord[u32Index].cLayerId : nullptr;
}

const char* U_CHART_GENERIC_pGetPartialLayerPath(const char* pProductLayerID) {
    if (!pProductLayerID) return nullptr;
    log_me("[%d]%s: s_PartialLayers.u32NumRecords %d", __LINE__, __func__, (int)s_PartialLayers.u32NumRecords);
    const size_t n = strlen(pProductLayerID);
    for (U32 i = 0; i < s_PartialLayers.u32NumRecords; i++) {
        const INCOMPLETE_LAYERITEM& p = s_PartialLayers.pRecord[i];
        log_me("[%d]%s: %s %s", __LINE__, __func__, p.cLayerId, pProductLayerID);
        if (strncmp(p.cLayerId, pProductLayerID, n) == 0) return p.cPath;
    }
    return nullptr;
}

const char* U_CHART_GENERIC_pGetPartialLayerPathAt(U32 u32Index) {
    return u32Index < s_PartialLayers.u32NumRecords ? s_PartialLayers.pRecord[u32Index].cPath : nullptr;
}

const char* U_CHART_GENERIC_pGetDuplicateProductLayerID(U32 u32Index) {
    return u32Index < s_DuplicateLayers.u32NumRecords ? s_DuplicateLayers.pRecord[u32Index].cLayerId : nullptr;
}

const char* U_CHART_GENERIC_pGetDuplicateProductLayerVersion(U32 u32Index) {
    return u32Index < s_DuplicateLayers.u32NumRecords ? s_DuplicateLayers.pRecord[u32Index].cVersion : nullptr;
}

BOOLEAN U_CHART_GENERIC_vGetTressetLayers(LAYERINFONODE* pLayerInfo, U32 u32Grouping, U32 u32AllocatedLayers) {
    if (!loaded()) return FALSE;
    U32 filled = 0;
    for (U32 i = 0; i < s_AvailableLayers.u32NumRecords && filled < u32AllocatedLayers; i++) {
        const LAYERITEM& r = s_AvailableLayers.pRecord[i];
        if (r.u32Grouping != u32Grouping) continue;
        LAYERINFONODE& node = pLayerInfo[filled++];
        node.u32Index = i;
        node.s32GroupIndex = (S32)u32Grouping;
        U_WSTRING_vAscii2Unicode(node.cLakeName, r.cLakeName, 31, FALSE);
        U_WSTRING_vAscii2Unicode(node.cLayerName, r.cLayerType, 7, FALSE);
        U_WSTRING_vAscii2Unicode(node.cLayerDescriptor, r.cLayerDescriptor, 63, FALSE);
    }
    return TRUE;
}

// The vector chart card scan (see the header).
#include "chartsource/t_chart_readb.h"

#include <ctype.h>
#include <string.h>
#include <strings.h>

#include <atomic>
#include <string>

#include "base/u_file.h"
#include "chartsource/u_chart_cache.h"
#include "chartsource/u_chart_generic.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"

namespace {

constexpr U32 kSlots = 2;

struct KIND {
    const char* pcExtension;
    CHART_FILETYPE eType;
    bool bMaps;   // has a map directory
    int nFamily;  // 1: first chart family, 2: second, 0: no chart
};

// The first row whose extension matches decides. Both chart families carry the same extension, so
// every chart file counts as the first family.
const KIND kKinds[] = {
    {"ZV1", CHART_FILETYPE_ZV1, true, 1},  {"ZV1", CHART_FILETYPE_ZV1, true, 2},
    {"BP2", CHART_FILETYPE_BP2, false, 0}, {"PSG", CHART_FILETYPE_PSG, true, 0},
    {"PP", CHART_FILETYPE_PP, true, 0},    {"AP", CHART_FILETYPE_AP, false, 0},
};

const char* const kBuiltIn[] = {
    "TST55F12.zv1", "TST56F12.zv1", "TST54F12.zv1", "TST52F64.zv1", "TST71F12.zv1", "PL022G64.zv1",
    "world.zv1",    "AR-AL.zv1",    "CENTRAL.zv1",  "DE-TN.zv1",    "IL-IN-OH.zv1", "ME-PA.zv1",
    "MI.zv1",       "ND-SD.zv1",    "NMN.zv1",      "NM-TX.zv1",    "NWEST.zv1",    "SC-GA-FL.zv1",
    "SMN-IA.zv1",   "WEST.zv1",     "WI.zv1",
};

// Other tasks ask for these while the chart display task scans.
std::atomic<bool> s_abChart[kSlots];
std::atomic<bool> s_abInlandCard[kSlots];
std::atomic<bool> s_bZadavezorDataFromSdCard{false};
// Two buffers a slot: the published name stays untouched while the next scan writes another, since
// readers hold its pointer from the database without a lock.
char cFirstChartName[kSlots][2][9];
U32 s_au32NameBuffer[kSlots];

const FOURCHARID kCardName[kSlots] = {FCC("CCHA"), FCC("CCH1")};
const FOURCHARID kCardPresent[kSlots] = {FCC("CSD0"), FCC("CSD1")};

const KIND* psKindOf(const char* name) {
    const char* dot = strrchr(name, '.');
    if (!dot) return nullptr;
    for (const KIND& k : kKinds) {
        if (strcasecmp(dot + 1, k.pcExtension) == 0) return &k;
    }
    return nullptr;
}

// The name up to its first ".", at most 8 characters, in upper case.
void vCardName(char* dst, const char* name) {
    U32 n = 0;
    while (name[n] && name[n] != '.' && n < 8) {
        dst[n] = (char)toupper((unsigned char)name[n]);
        n++;
    }
    dst[n] = '\0';
}

// The buffer holding this name for publication: the published one when it already does.
const char* pcNameBuffer(U32 slot, const char* name) {
    char* current = cFirstChartName[slot][s_au32NameBuffer[slot]];
    if (strcmp(current, name) == 0) return current;
    s_au32NameBuffer[slot] ^= 1u;
    char* next = cFirstChartName[slot][s_au32NameBuffer[slot]];
    memcpy(next, name, sizeof cFirstChartName[0][0]);
    return next;
}

void vPublish(U32 slot, const char* name) {
    H_DATABASE_bUpdateEverythingVoidPointer(kCardName[slot], (void*)name, P_NORMAL, D_POINTER, nullptr,
                                            DB_NO_TIMEOUT);
}

std::string sFolder(const char* device, int unit) {
    char* folder = U_FILE_psCreateDeviceName(device, unit);
    if (!folder) return std::string();
    std::string s(folder);
    H_MEMORY_vFree(folder);
    return s;
}

struct MAP_LOAD {
    CHARTCONFIG2* psEntry;
    MAPDIRECTORY2* psDirectory;
    ERRORCODE status;
    SINT iCount;
};

// Run under a recovery point: nothing here may own a destructor.
void vCountMaps(void* pv) {
    MAP_LOAD* l = static_cast<MAP_LOAD*>(pv);
    l->status = ch2_GetMapDirectoryCount(l->psEntry, &l->iCount);
}

void vLoadMaps(void* pv) {
    MAP_LOAD* l = static_cast<MAP_LOAD*>(pv);
    ch2_ClearMapDirectory(l->psDirectory);
    ch2_LoadMapDirectory(l->psEntry, l->psDirectory, nullptr);
}

// Counts the maps of the chart just opened into entry, carves its directory and loads it; false
// (entry without a chart) when the count or the load fails or the directory would not fit.
bool bLoadDirectory(CHARTCONFIG2* entry, MAPDIRECTORY2** directory) {
    MAP_LOAD l = {entry, nullptr, 0, 0};
    const bool counted =
        U_CHART_CACHE_bRunWithRecovery(vCountMaps, &l) && l.status == NV_SUCCESS && l.iCount >= 0;
    bool ok = counted;
    if (ok) {
        // Each carve is rounded up to 8 bytes.
        const U64 bytes = sizeof(MAPDIRECTORY2) + (U64)l.iCount * sizeof(MAPHEADER2) + 16;
        if (bytes > U_CHART_GENERIC_u32ChartMemoryLeft()) {
            log_me("chart in slot %d lists %d maps, more than the chart memory holds: skipped",
                   entry->iChartId, l.iCount);
            ok = false;
        }
    }
    if (ok) {
        l.psDirectory = static_cast<MAPDIRECTORY2*>(U_CHART_GENERIC_pvChartMalloc(sizeof(MAPDIRECTORY2)));
        l.psDirectory->iNumOfMaps = 0;
        l.psDirectory->iMaxMaps = l.iCount;
        l.psDirectory->sMapHeader = static_cast<MAPHEADER2*>(
            U_CHART_GENERIC_pvChartMalloc((U32)((U64)l.iCount * sizeof(MAPHEADER2))));
        ok = U_CHART_CACHE_bRunWithRecovery(vLoadMaps, &l);
    }
    if (!ok) {
        entry->iChartId = -1;
        return false;
    }
    *directory = l.psDirectory;
    return true;
}

void vClearEntry(CHARTCONFIG2* e) {
    memset(e, 0, sizeof *e);
    e->iChartId = -1;
}

// The card of one slot; j and the list as in T_CHART_READB_nInitCharts.
void vScanCard(U32 slot, CHARTCONFIG2* list, MAPDIRECTORY2** directories, S32* j) {
    s_abChart[slot] = false;
    s_abInlandCard[slot] = false;
    bool bNameFound = false;
    bool bPublished = false;
    char found[sizeof cFirstChartName[0][0]] = "";
    BOOLEAN present = FALSE;
    const std::string root = sFolder("mmc", (int)slot);
    if (!H_DATABASE_bFetchBoolean(kCardPresent[slot], &present) || !present || root.empty()) {
        // A name left from a card that has gone would describe another card.
        vPublish(slot, nullptr);
        return;
    }
    if (U_CHART_GENERIC_bIsChartCardValid(slot)) {
        vPublish(slot, U_CHART_GENERIC_pcChartCardName(slot));
        return;
    }
    char name[256];
    if (FS_DIR* d = FS_OpenDir(root.c_str())) {
        while (TESSIX_DIRENT* e = FS_ReadDir(d)) {
            U8 attr = 0;
            FS_DirEnt2Attr(e, &attr);
            if ((attr & FS_ATTR_DIRECTORY) || FS_DirEnt2Size(e) != 0) continue;
            FS_DirEnt2Name(e, name);
            vCardName(found, name);
            bNameFound = true;
            break;
        }
        FS_CloseDir(d);
    }
    const std::string charts = root + "DEVEDIRO/CHARTS/";
    FS_DIR* d = FS_OpenDir(charts.c_str());
    U32 taken = 0;
    while (d && *j < (S32)U_CHART_CACHE_FILES && taken < T_CHART_READB_CARD_FILES) {
        TESSIX_DIRENT* e = FS_ReadDir(d);
        if (!e) break;
        FS_DirEnt2Name(e, name);
        const KIND* kind = psKindOf(name);
        if (!kind) continue;
        CHARTCONFIG2* entry = &list[*j];
        vClearEntry(entry);
        if (kind->nFamily == 1) {
            s_abChart[slot] = true;
            entry->ucTressetFileType = 2;
        } else if (kind->nFamily == 2) {
            s_abInlandCard[slot] = true;
            entry->ucTressetFileType = 3;
        }
        if (kind->nFamily && !bNameFound) {
            vCardName(found, name);
            bNameFound = true;
        }
        entry->iChartId =
            (SINT)U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, (charts + name).c_str(), kind->eType);
        vPublish(slot, bNameFound ? pcNameBuffer(slot, found) : nullptr);
        bPublished = true;
        if (kind->bMaps) {
            // A file that does not open leaves its entry to the next one.
            if (entry->iChartId < 0) continue;
            if (bLoadDirectory(entry, &directories[*j])) {
                entry->bDeviceIsRemovable = TRUE;
                taken++;
            }
            (*j)++;
        } else {
            entry->bDeviceIsRemovable = TRUE;
            (*j)++;
            taken++;
        }
    }
    if (d) FS_CloseDir(d);
    if (*j < (S32)U_CHART_CACHE_FILES) vClearEntry(&list[*j]);
    if (!bPublished) vPublish(slot, nullptr);
}

}  // namespace

S32 T_CHART_READB_nInitCharts(CHARTCONFIG2* pChartList, MAPDIRECTORY2** pMapDirectory) {
    s_bZadavezorDataFromSdCard = false;
    for (U32 i = 0; i < U_CHART_CACHE_FILES; i++) {
        vClearEntry(&pChartList[i]);
        pMapDirectory[i] = nullptr;
    }
    S32 j = 0;
    for (U32 slot = 0; slot < kSlots; slot++) vScanCard(slot, pChartList, pMapDirectory, &j);
    if (j > 0) s_bZadavezorDataFromSdCard = true;
    if (j >= (S32)U_CHART_CACHE_FILES) return j;

    const std::string charts = sFolder("mvn", 0) + "DEVEDIRO/CHARTS/";
    U32 loaded = 0;
    for (const char* name : kBuiltIn) {
        if (loaded >= T_CHART_READB_BUILT_IN || j >= (S32)U_CHART_CACHE_FILES) break;
        CHARTCONFIG2* entry = &pChartList[j];
        vClearEntry(entry);
        entry->iChartId =
            (SINT)U_CHART_CACHE_u32OpenChartFile(DEVICE_EMMC, (charts + name).c_str(), CHART_FILETYPE_ZV1);
        if (entry->iChartId < 0) continue;
        if (bLoadDirectory(entry, &pMapDirectory[j])) {
            entry->ucTressetFileType = 1;
            loaded++;
        }
        j++;
    }
    if (j < (S32)U_CHART_CACHE_FILES) vClearEntry(&pChartList[j]);
    return j;
}

BOOLEAN T_CHART_READB_bHasZadavezorChartFromSdCard(void) {
    return s_bZadavezorDataFromSdCard ? TRUE : FALSE;
}

BOOLEAN T_CHART_READB_bIsChartCard(U32 device) {
    return device < kSlots && s_abChart[device] ? TRUE : FALSE;
}

BOOLEAN T_CHART_READB_bIsInlandCardCard(U32 device) {
    return device < kSlots && s_abInlandCard[device] ? TRUE : FALSE;
}

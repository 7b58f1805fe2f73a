// Loading the vendor chart files: texts, port tables and best zoom levels (see t_chart_slots.h).
#include <atomic>
#include <cmath>
#include <cstring>

#include "chartsource/t_chart_readb.h"
#include "chartsource/u_chart_cache.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart.h"
#include "charttask/t_chart_ports.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"

// Indexed by entry, the position T_CHART_READB_nInitCharts gave the file, like the tables below
// except the two kept by chart id. This table is built from port pages inside the chart file, the
// second from its companion file. Either pointer stays null when the entry has no such pages, so
// callers check before use.
BPTABLE* g_pPortPagesTable[T_CHART_FILES];
BPTABLE* g_pPortPagesTable2[T_CHART_FILES];

namespace {

CHARTCONFIG2 s_asChartEntries[T_CHART_FILES];
MAPDIRECTORY2* s_MapDirectory[T_CHART_FILES];
// One best zoom level per map of the entry, in the order of the directory's sMapHeader; the two
// arrays are read with the same index.
S32* s_nBestChartScale[T_CHART_FILES];
RESOURCECONTEXT2* s_pResourceContext[T_CHART_FILES];
// This table and the next are indexed by chart id, not by entry, so the two kinds of index must
// not be mixed.
BOOLEAN s_bChartDeviceIsRemovable[T_CHART_FILES];
CHART_SELECT_FILE_TYPE s_eTressetFileType[T_CHART_FILES];
// Zero until the first load, so lookups before that find nothing.
std::atomic<S32> s_nNumCharts{0};


// --- Chart loading ---

struct LoadRun {
    // Kept here and not in a local, so that T_CHART_vLoadCharts still knows which entry was being
    // read after a failed read has left vLoadEntries.
    U32 u32Entry;           // the entry being loaded
    S32 s32PortLanguage;
    const char* pcLanguage;
    bool abSkip[T_CHART_FILES];
    bool bOutOfMemory;
};

// Checks the room before allocating, so that running out is recorded in the run. The size is
// rounded up to a multiple of 8 for the check: 13 bytes need 16 left.
void* pvChartMemory(LoadRun* run, U32 bytes) {
    if (T_CHART_u32ChartMemoryLeft() < ((bytes + 7u) & ~7u)) {
        run->bOutOfMemory = true;
        return nullptr;
    }
    return T_CHART_pvMalloc(bytes);
}

// Language 1 is the fallback, the same value T_CHART_s32PortLanguage gives for languages without a
// port table number.
void vSelectPortLanguage(BPTABLE* t, S32 language) {
    if (bp_SetLanguage(t, language) != BP_SUCCESS) bp_SetLanguage(t, 1);
}

// One entry; a failed chart read inside leaves through the recovery point. No destructors here.
bool bLoadEntry(LoadRun* run, U32 i) {
    // Cleared first, so an early return leaves null for whatever was not built. The function
    // returns false only when chart memory runs out; a missing language, companion or port
    // directory is passed over.
    s_pResourceContext[i] = nullptr;
    g_pPortPagesTable[i] = g_pPortPagesTable2[i] = nullptr;
    s_nBestChartScale[i] = nullptr;
    const S32 id = s_asChartEntries[i].iChartId;
    auto* text = static_cast<RESOURCECONTEXT2*>(pvChartMemory(run, T_CHART_RESOURCE_CONTEXT_BYTES));
    if (!text) return false;
    s_pResourceContext[i] = text;
    // T_CHART_bGetResourceContext finds the context by this id, so it is set even if no language
    // can be loaded.
    text->iChartDeviceId = id;
    text->usCurrentlySelectedLanguage = 0;
    SINT languages = 0;
    if (id >= 0 && ch2_LoadLanguageDirectory(id, text, &languages) == 0x80000000u) {
        // The chain stops at the first language the file accepts: LL, then the user's language,
        // then EN.
        if (ch2_SetLanguage("LL", text) != 0x80000000u && ch2_SetLanguage(run->pcLanguage, text) != 0x80000000u)
            ch2_SetLanguage("EN", text);
        ch2_LoadTextResourceTable(text);
    }
    if (id >= 0 && U_CHART_CACHE_eGetChartFileType(id) == CHART_FILETYPE_ZV1) {
        const S32 companion = U_CHART_CACHE_s32GetBP2ChartId(id);
        if (companion >= 0) {
            auto* t = static_cast<BPTABLE*>(pvChartMemory(run, T_CHART_PORT_TABLE_BYTES));
            if (!t) return false;
            g_pPortPagesTable2[i] = t;
            bp_ResetBPTable(t);
            // The companion's first cache block is loaded ahead, and the table is told its range
            // only if that load succeeded.
            const ADDRESSBLOCK2 first = {0, U_CHART_CACHE_BLOCK_SIZE - 1};
            if (U_CHART_CACHE_bLoadAddressBlock(companion, &first)) t->sAddressBlock = {first.ulEBSA, first.ulEBEA};
            bp_SetPortPagesStatus(t, 3, 0);
            bp_ReadBPTableAddr(t, companion);
            vSelectPortLanguage(t, run->s32PortLanguage);
        }
        PORTPAGESCONTEXT2 pages = {};
        // Stays at this value when no address is delivered, which the condition below tests in
        // addition to the two status codes.
        UINT32 address = 0xFFFFFFFFu;
        if (ch2_LoadPortPagesDirectory(id, &pages) == 0x80000000u &&
            ch2_GetPortPagesAddress(&pages, &address, 1) == 0x80000000u && address != 0xFFFFFFFFu) {
            auto* t = static_cast<BPTABLE*>(pvChartMemory(run, T_CHART_PORT_TABLE_BYTES));
            if (!t) return false;
            g_pPortPagesTable[i] = t;
            bp_ResetBPTable(t);
            // No block was loaded ahead for this table, unlike the companion's, so neither end of
            // its range names a real address.
            t->sAddressBlock = {0xFFFFFFFFu, 0xFFFFFFFFu};
            bp_SetPortPagesStatus(t, 2, address);
            bp_ReadBPTableAddr(t, id);
            vSelectPortLanguage(t, run->s32PortLanguage);
        }
    }
    if (const MAPDIRECTORY2* dir = s_MapDirectory[i]) {
        if (dir->iNumOfMaps > 0 && dir->sMapHeader) {
            auto* best = static_cast<S32*>(pvChartMemory(run, 4u * (U32)dir->iNumOfMaps));
            if (!best) return false;
            s_nBestChartScale[i] = best;
            for (SINT m = 0; m < dir->iNumOfMaps; m++)
                best[m] = T_CHART_s32BestZoom((double)dir->sMapHeader[m].fMinField, dir->sMapHeader[m].sEnvLim.iMaxOvz);
        }
    }
    // These two tables are indexed by the chart id, so it is the id and not i that must be within
    // range.
    if (id >= 0 && (U32)id < T_CHART_FILES) {
        s_bChartDeviceIsRemovable[id] = s_asChartEntries[i].bDeviceIsRemovable ? TRUE : FALSE;
        s_eTressetFileType[id] = (CHART_SELECT_FILE_TYPE)s_asChartEntries[i].ucTressetFileType;
    }
    return true;
}

// Returns normally both when all entries are done and when memory ran out; bOutOfMemory tells the
// two apart. A failed read does not return here at all.
void vLoadEntries(void* arg) {
    auto* run = static_cast<LoadRun*>(arg);
    const S32 n = s_nNumCharts;
    for (run->u32Entry = 0; run->u32Entry < (U32)n && run->u32Entry < T_CHART_FILES; run->u32Entry++) {
        if (run->abSkip[run->u32Entry]) continue;
        if (!bLoadEntry(run, run->u32Entry)) return;
    }
}

}  // namespace

// Only forgets the pointers; the memory itself is released by T_CHART_vFreeAll. The chart count
// stays, so lookups made meanwhile rely on the null entries to answer that nothing is there.
void T_CHART_vClearChartTables(void) {
    memset(s_pResourceContext, 0, sizeof s_pResourceContext);
    memset(g_pPortPagesTable, 0, sizeof g_pPortPagesTable);
    memset(g_pPortPagesTable2, 0, sizeof g_pPortPagesTable2);
    memset(s_nBestChartScale, 0, sizeof s_nBestChartScale);
    memset(s_bChartDeviceIsRemovable, 0, sizeof s_bChartDeviceIsRemovable);
    memset(s_eTressetFileType, 0, sizeof s_eTressetFileType);
    memset(s_MapDirectory, 0, sizeof s_MapDirectory);
}

// Language numbers start at 1: 5 gives kCodes[4], DE. Zero and numbers above 14 give EN.
const char* T_CHART_pcChartLanguage(U32 nLanguage) {
    static const char* const kCodes[] = {"DA", "NL", "FI", "FR", "DE", "EL", "HU",
                                         "IT", "NO", "PL", "PT", "ES", "SV", "CS"};
    return nLanguage >= 1 && nLanguage <= 14 ? kCodes[nLanguage - 1] : "EN";
}

// Uses the same numbering as T_CHART_pcChartLanguage: 4 (FR) gives 3, 5 (DE) gives 4, 8 (IT) gives
// 2 and 12 (ES) gives 5.
S32 T_CHART_s32PortLanguage(U32 nLanguage) {
    switch (nLanguage) {
        case 4:
            return 3;
        case 5:
            return 4;
        case 8:
            return 2;
        case 12:
            return 5;
        default:
            return 1;
    }
}

// Each doubling of the field raises the result by one. A field of 29636 gives a product of about
// 8, so z rounds to 3, and with iMaxOvz 2 the best zoom is 3 + 2 + 15 = 20.
S32 T_CHART_s32BestZoom(double fMinField, S32 iMaxOvz) {
    const double z = std::log2(fMinField * 0.00026993904776301513);
    // A field the header cannot hold (0, negative, not finite) has no best zoom.
    if (!std::isfinite(z) || std::fabs(z) > 1e6) return -1;
    return (S32)std::lrint(z) + iMaxOvz + 15;
}

void T_CHART_vLoadCharts(U32 nLanguage) {
    // Static data outlives the call, so it is cleared here; otherwise a second load would still
    // skip the entries given up by the first. Two loads must not run at the same time.
    static LoadRun run;
    memset(&run, 0, sizeof run);
    run.pcLanguage = T_CHART_pcChartLanguage(nLanguage);
    run.s32PortLanguage = T_CHART_s32PortLanguage(nLanguage);
    // Counted per entry, so single failures of different files do not add up to a skip.
    static U32 failures[T_CHART_FILES];
    memset(failures, 0, sizeof failures);
    BOOLEAN photos = FALSE;
    for (;;) {
        // Every pass starts from the file list again, because the cleanup after a failed read
        // closes the files and drops all tables.
        s_nNumCharts = T_CHART_READB_nInitCharts(s_asChartEntries, s_MapDirectory);
        photos = U_CHART_CACHE_bSetupPremiumCharts();
        H_DATABASE_bUpdateEverythingBoolean(FCC("IPEN"), photos, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        if (U_CHART_CACHE_bRunWithRecovery(vLoadEntries, &run)) break;
        const U32 failed = run.u32Entry;
        log_me("[%d]%s: chart read failed at entry %u, loading again", __LINE__, __func__, (unsigned)failed);
        U_CHART_CACHE_vCloseAllChartFiles();
        // The table pointers go to null before T_CHART_vFreeAll, so that no getter hands out a
        // pointer into released chart memory.
        T_CHART_vClearChartTables();
        U_CHART_GENERIC_vChartCardClose();
        T_CHART_vResetLayerIndices();
        T_CHART_vFreeAll();
        // A file that fails every time would have the loading start over for ever.
        if (failed < T_CHART_FILES && ++failures[failed] >= T_CHART_LOAD_RESTARTS) {
            log_me("[%d]%s: entry %u skipped after %u failed loads", __LINE__, __func__, (unsigned)failed,
                   (unsigned)failures[failed]);
            run.abSkip[failed] = true;
        }
        run.bOutOfMemory = false;
    }
    // What was found, as the user reads it in the log.
    log_me("vector chart files: %d%s", (int)s_nNumCharts, photos ? ", with photos" : "");
    for (U32 slot = 0; slot < 2; slot++) {
        void* name = nullptr;
        if (H_DATABASE_bFetchVoidPointer(slot ? FCC("CCH1") : FCC("CCHA"), &name) && name)
            log_me("vector chart card %u: %s", (unsigned)slot, static_cast<const char*>(name));
    }
    // The loop also ends when memory ran out. Entries before u32Entry are complete and usable;
    // u32Entry still names the one that did not fit.
    if (run.bOutOfMemory)
        log_me("[%d]%s: chart memory exhausted at entry %u of %d, the rest not loaded", __LINE__, __func__,
               (unsigned)run.u32Entry, (int)s_nNumCharts);
    // Signalled however the loading ended, also with no charts or too little memory, so that a
    // task waiting for the setup goes on.
    L_SEMA_Signal(SEMA_CHART3D_SETUP);
}

// The result points into the shared table and is null on failure. An entry whose directory is
// missing is passed over even if its id matches.
BOOLEAN T_CHART_bGetMapDirectory(MAPDIRECTORY2** ppMapDirectory, S32 nChartId) {
    if (!ppMapDirectory) return FALSE;
    *ppMapDirectory = nullptr;
    if (nChartId < 0) return FALSE;
    const S32 n = s_nNumCharts;
    for (S32 i = 0; i < n && i < (S32)T_CHART_FILES; i++)
        if (s_asChartEntries[i].iChartId == nChartId && s_MapDirectory[i]) {
            *ppMapDirectory = s_MapDirectory[i];
            return TRUE;
        }
    return FALSE;
}

BOOLEAN T_CHART_bGetResourceContext(RESOURCECONTEXT2** ppResourceContext, S32 nChartId) {
    if (!ppResourceContext) return FALSE;
    *ppResourceContext = nullptr;
    // A context carries the id of its entry, even a negative one, so without this test -1 could
    // match an entry that has no chart.
    if (nChartId == -1) return FALSE;
    const S32 n = s_nNumCharts;
    for (S32 i = 0; i < n && i < (S32)T_CHART_FILES; i++)
        if (s_pResourceContext[i] && s_pResourceContext[i]->iChartDeviceId == nChartId) {
            *ppResourceContext = s_pResourceContext[i];
            return TRUE;
        }
    return FALSE;
}

// Counts the files found, not those loaded; T_CHART_bEntryMaps tells whether an entry can be used.
S32 T_CHART_nNumCharts(void) {
    return s_nNumCharts;
}

// Succeeds only with both the directory and its zoom levels, so an entry cut off by lack of memory
// is refused. The outputs are not written on FALSE.
BOOLEAN T_CHART_bEntryMaps(U32 u32Entry, MAPDIRECTORY2** ppDirectory, const S32** ppBest, S32* ps32ChartId) {
    if (u32Entry >= T_CHART_FILES || (S32)u32Entry >= s_nNumCharts) return FALSE;
    if (!s_MapDirectory[u32Entry] || !s_nBestChartScale[u32Entry]) return FALSE;
    *ppDirectory = s_MapDirectory[u32Entry];
    *ppBest = s_nBestChartScale[u32Entry];
    *ps32ChartId = s_asChartEntries[u32Entry].iChartId;
    return TRUE;
}

BPTABLE* T_CHART_pPortTable(U32 u32Entry, BOOLEAN bCompanion) {
    if (u32Entry >= T_CHART_FILES) return nullptr;
    return bCompanion ? g_pPortPagesTable2[u32Entry] : g_pPortPagesTable[u32Entry];
}

const S32* T_CHART_ps32BestChartScale(U32 u32Entry) {
    return u32Entry < T_CHART_FILES ? s_nBestChartScale[u32Entry] : nullptr;
}

// Takes a chart id, not an entry index, as does T_CHART_bChartDeviceIsRemovable.
CHART_SELECT_FILE_TYPE T_CHART_eTressetFileType(S32 nChartId) {
    return nChartId >= 0 && (U32)nChartId < T_CHART_FILES ? s_eTressetFileType[nChartId] : CHART_SELECT_AUTO;
}

BOOLEAN T_CHART_bChartDeviceIsRemovable(S32 nChartId) {
    return nChartId >= 0 && (U32)nChartId < T_CHART_FILES ? s_bChartDeviceIsRemovable[nChartId] : FALSE;
}

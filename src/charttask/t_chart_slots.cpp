// The chart task's card slots, chart source and lake layers (see the header).
#include "charttask/t_chart_slots.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "base/u_stristr.h"
#include "chartsource/t_chart_readb.h"
#include "chartsource/t_chart_select.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_lakelist.h"
#include "chartsource/u_chart_generic_tresset.h"
#include "charttask/t_chart_queries.h"
#include "menu/u_menu.h"
#include "menu/u_menu_priority.h"
#include "nav/t_nav_alarm.h"
#include "platform/dd_path.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_hook.h"
#include "storage/u_emmc.h"
#include "texts/u_text_chart.h"
#include "texts/u_text_nav.h"

namespace {

// The edition of the satellite-image lake cards whose title opens the sixth line of minfo.txt.
constexpr char kOrbilayMarker[] = "Orbilay";
constexpr char kOrbilayEditionTitle[] = "Orbilay Lakes";
// Lines of minfo.txt kept for the comparisons; the rest of a longer line is skipped.
constexpr size_t kInfoLine = 256;

std::atomic<S32> s_eSlotType[2] = {{UNKNOWN}, {UNKNOWN}};
std::atomic<U32> s_Tresset{CHART_SELECT_AUTO};
std::atomic<S32> s_s32AutoSetting{0};
std::atomic<U32> s_u32SatelliteMapOption[2] = {{0}, {0}};
// Chart task only: the table the layer choices change step by step.
T_CHART_LAYERS s_Layers = {0, 0, -1, -1, "", "", "", "", 255, 255};
// What the other tasks read: a copy of s_Layers taken once a change is done. The lock guards only
// the copy and no other lock is taken under it, so a task may take it whatever locks it holds.
std::mutex s_PublishedLayersLock;
T_CHART_LAYER_CHOICE s_PublishedLayers = {{0, 0, -1, -1, "", "", "", "", 255, 255}, ""};

constexpr U32 kMaxChoices = 8;
MENU_TEXT s_apChoiceTexts[kMaxChoices];
U32 s_au32ChoiceValues[kMaxChoices];
U32 s_u32ChoiceCount = 0;

void vPublishLayers(void) {
    T_CHART_LAYER_CHOICE choice = {s_Layers, ""};
    char path[16] = {0};
    U_CHART_GENERIC_vGetCurrentPathName(path);
    memcpy(choice.acChartPath, path, sizeof choice.acChartPath - 1);
    std::lock_guard<std::mutex> lock(s_PublishedLayersLock);
    s_PublishedLayers = choice;
}

// Publishes the table when the change that holds it returns, whichever way it returns.
class LayerChange {
public:
    LayerChange() = default;
    ~LayerChange() { vPublishLayers(); }
    LayerChange(const LayerChange&) = delete;
    LayerChange& operator=(const LayerChange&) = delete;
};

void vWriteS32(const char (&key)[5], S32 value) {
    H_DATABASE_bUpdateEverythingS32(FCC(key), value, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

void vWriteU32(const char (&key)[5], U32 value) {
    H_DATABASE_bUpdateEverythingU32(FCC(key), value, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

void vWriteBoolean(const char (&key)[5], BOOLEAN value) {
    H_DATABASE_bUpdateEverythingBoolean(FCC(key), value, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

bool bFetchValidS32(const char (&key)[5], S32* value) {
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchS32(FCC(key), value, &valid) && valid;
}

// --- Card folders ---

U8 u8Attributes(const std::string& path) {
    return path.empty() ? FS_ATTR_NONE : FS_GetFileAttributes(path.c_str());
}

bool bPresent(const std::string& folder, const char* relative) {
    return u8Attributes(T_CHART_sFindCaseless(folder, relative)) != FS_ATTR_NONE;
}

bool bFolder(const std::string& folder, const char* relative) {
    const U8 a = u8Attributes(T_CHART_sFindCaseless(folder, relative));
    return a != FS_ATTR_NONE && (a & FS_ATTR_DIRECTORY);
}

// Line n (1-based) of the stream, its first kInfoLine characters without the line end; false when
// the file ends first.
bool bInfoLine(FILE* f, int n, char (&line)[kInfoLine + 1]) {
    for (int i = 1; i <= n; i++) {
        size_t len = 0;
        int c = 0;
        bool any = false;
        while ((c = fgetc(f)) != EOF) {
            any = true;
            if (c == '\n') break;
            if (len < kInfoLine) line[len++] = (char)c;
        }
        while (len > 0 && line[len - 1] == '\r') len--;
        line[len] = 0;
        if (!any) return false;
    }
    return true;
}

// Whether the card's map information marks it as a satellite-image card.
bool bOrbilayInfo(const std::string& info) {
    // An information text is a few lines: a larger file is refused (and named), never read through.
    FILE* f = FS_pOpenCardFile(info.c_str(), FS_CARD_RECORD_BYTES);
    if (!f) return false;
    char line[kInfoLine + 1] = {};
    bool orbilay = false;
    if (bInfoLine(f, 2, line)) {
        orbilay = T_NAV_EDIT_s32StrncmpIgnoreCase(line, kOrbilayMarker, sizeof kOrbilayMarker - 1) == 0;
        if (!orbilay && bInfoLine(f, 4, line))
            orbilay = strncmp(line, kOrbilayEditionTitle, sizeof kOrbilayEditionTitle - 1) == 0;
    }
    fclose(f);
    return orbilay;
}

std::string sSlotFolder(U32 slot) {
    char unit[16];
    snprintf(unit, sizeof unit, "/mnt/mmc%u", (unsigned)slot);
    return DD_PATH_sDevicePath(unit);
}

// --- Lake layers ---

const LAYERITEM* psRecord(S32 index) {
    const LAYERLIST* list = U_CHART_GENERIC_psLayerList();
    if (!list || !list->pRecord || index < 0 || (U32)index >= list->u32NumRecords) return nullptr;
    return &list->pRecord[index];
}

void vCacheID(char (&out)[4], S32 index) {
    memset(out, 0, sizeof out);
    if (const LAYERITEM* r = psRecord(index)) memcpy(out, r->cCacheID, sizeof out - 1);
}

S32 s32Group(S32 index) {
    return psRecord(index) ? (S32)U_CHART_GENERIC_u32GetGroupingFromIndex((U32)index) : -1;
}

// A saved manual layer choice: its index when it still names the same record.
bool bSavedChoice(const char (&indexKey)[5], const char (&typeKey)[5], const char (&idKey)[5], S32* pIndex) {
    S32 index = -1, type = -1;
    void* text = nullptr;
    BOOLEAN valid = FALSE;
    const bool haveIndex = bFetchValidS32(indexKey, &index);
    const bool haveType = bFetchValidS32(typeKey, &type);
    const bool haveText = H_DATABASE_bFetchVoidPointer(FCC(idKey), &text, &valid) && valid && text;
    log_me("[%d]%s: saved %.4s = %d, %.4s = %d, %.4s = %.3s", __LINE__, __func__, indexKey, (int)index, typeKey,
           (int)type, idKey, haveText ? static_cast<const char*>(text) : "");
    if (!haveIndex || !haveType || !haveText) return false;
    const LAYERITEM* r = psRecord(index);
    const char* id = static_cast<const char*>(text);
    if (!r || r->eCardType != type || id[0] == 0 || r->cCacheID[0] == 0) return false;
    // The whole text against the whole cache ID (at most 3 characters and its end).
    if (strncmp(r->cCacheID, id, sizeof r->cCacheID) != 0 || strnlen(id, sizeof r->cCacheID) >= sizeof r->cCacheID)
        return false;
    *pIndex = index;
    return true;
}

void vClosestLake(bool* pAuto) {
    U32 base = 0;
    S32 overlay = -1;
    U_CHART_GENERIC_vFindClosestLake(&base, &overlay);
    s_Layers.u32Base = s_Layers.u32BaseR = base;
    s_Layers.s32Overlay = s_Layers.s32OverlayR = overlay;
    T_CHART_vSetSatelliteLayer(base, overlay, FALSE);
    T_CHART_vSetSatelliteLayer(base, overlay, TRUE);
    *pAuto = true;
}

void vOpenBase(void) {
    U_CHART_GENERIC_vChartCardOpen((S32)s_Layers.u32Base, T_CHART_MAP_X, T_CHART_MAP_Y);
    vCacheID(s_Layers.cCacheID, (S32)s_Layers.u32Base);
    vCacheID(s_Layers.cCacheIDR, (S32)s_Layers.u32Base);
}

// Publishes an overlay choice: -1 (none) or a record's cache ID and group.
void vPublishOverlay(S32* pOverlay, char (&cacheID)[4], const char (&groupKey)[5], const char (&indexKey)[5]) {
    if (*pOverlay < 0 || !psRecord(*pOverlay)) {
        *pOverlay = -1;
        memset(cacheID, 0, sizeof cacheID);
        vWriteS32(groupKey, -1);
    } else {
        vCacheID(cacheID, *pOverlay);
        vWriteS32(groupKey, s32Group(*pOverlay));
    }
    vWriteS32(indexKey, *pOverlay);
}

bool bDetailMapOnCard(void) {
    return T_CHART_bZVLVectorCardAvailable() != FALSE;
}

bool bLegacySlot0(void) {
    return T_CHART_bZVLLegacyCardAvailable() != FALSE;
}

// The record's cache ID, or none when the index names no record or the record has none.
const char* pcCacheID(S32 index) {
    if (!psRecord(index)) return nullptr;
    const char* id = U_CHART_GENERIC_pGetChartCacheID((U32)index);
    return id && id[0] ? id : nullptr;
}

// A manual layer choice kept for the next start: index, card type and, for a custom-chart card,
// the cache ID.
void vSaveChoice(const char (&indexKey)[5], const char (&typeKey)[5], const char (&idKey)[5], S32 index) {
    const LK_MAP_CARD_TYPE type = U_CHART_GENERIC_eGetCardTypeFromIndex((U32)index);
    vWriteS32(indexKey, index);
    vWriteS32(typeKey, type);
    if (type == TRESSET)
        H_DATABASE_bUpdateEverythingVoidPointer(FCC(idKey), (void*)pcCacheID(index), P_NORMAL, D_POINTER, nullptr,
                                                DB_NO_TIMEOUT);
}

}  // namespace

std::string T_CHART_sFindCaseless(const std::string& folder, const char* pcRelative) {
    std::string at = folder;
    while (at.size() > 1 && at.back() == '/') at.pop_back();
    const char* p = pcRelative;
    while (*p) {
        const size_t n = strcspn(p, "/");
        const std::string name(p, n);
        p += n;
        while (*p == '/') p++;
        if (name.empty()) continue;
        const std::string exact = at + "/" + name;
        struct stat st;
        if (lstat(exact.c_str(), &st) == 0) {
            at = exact;
            continue;
        }
        DIR* d = opendir(at.c_str());
        if (!d) return "";
        std::string found;
        while (const dirent* e = readdir(d))
            if (strcasecmp(e->d_name, name.c_str()) == 0 && (found.empty() || strcmp(e->d_name, found.c_str()) < 0))
                found = e->d_name;
        closedir(d);
        if (found.empty()) return "";
        at += "/" + found;
    }
    return at;
}

LK_MAP_CARD_TYPE T_CHART_eClassifyCardFolder(const char* pcFolder) {
    const std::string folder = pcFolder;
    if (bFolder(folder, "devediro/charts")) return ZADAVEZOR;
    const std::string setup = T_CHART_sFindCaseless(folder, "Tkmark/setup.bin");
    if (u8Attributes(setup) == FS_ATTR_NONE) return UNKNOWN;
    char prefix[3];
    if (U_CHART_GENERIC_pGetPrefix(setup.c_str(), prefix)) {
        const std::string name = std::string("Tkmark/") + prefix + "minfo.txt";
        const std::string info = T_CHART_sFindCaseless(folder, name.c_str());
        if (u8Attributes(info) != FS_ATTR_NONE && bOrbilayInfo(info)) return ORBILAY;
    }
    if (bPresent(folder, "lakes/lakelist.txt")) return bPresent(folder, "lakes/vorqex.bin") ? LURECAST : UNKNOWN;
    if (bPresent(folder, "Tkmark/qzgrddef.bin")) return FLATRULES;
    if (bFolder(folder, "aer/Tkmark")) return TARNMARK_PLUS;
    return TARNMARK;
}

namespace {
U_HOOK<void()> s_ResetEditScreens;
}  // namespace

void T_CHART_vSetResetEditScreensHook(void (*pfnHook)(void)) {
    s_ResetEditScreens.vSet(pfnHook);
}

void T_CHART_vEstablishChartTypesInSlots(BOOLEAN bForce) {
    vWriteBoolean("CLMR", FALSE);
    s_ResetEditScreens();
    for (auto& t : s_eSlotType)
        if (bForce || t >= 0) t = UNKNOWN;
    s_eSlotType[0] = T_CHART_eClassifyCardFolder(sSlotFolder(0).c_str());
    log_me("[%d]%s: update CSL0 %d, CSL1 %d", __LINE__, __func__, (int)s_eSlotType[0], (int)s_eSlotType[1]);
    vWriteS32("CSL0", s_eSlotType[0]);
    vWriteS32("CSL1", s_eSlotType[1]);
    vWriteBoolean("CSLR", TRUE);
}

BOOLEAN T_CHART_bZadavezorCardAvailable(void) {
    return T_CHART_READB_bIsChartCard(0) || T_CHART_READB_bIsInlandCardCard(0) ? TRUE : FALSE;
}

BOOLEAN T_CHART_bZadavezorInlandCardCardAvailable(void) {
    return T_CHART_READB_bIsInlandCardCard(0);
}

BOOLEAN T_CHART_bVossartDetailMapAvailable(void) {
    return bDetailMapOnCard() ? TRUE : FALSE;
}

void T_CHART_vResetLayerIndices(void) {
    const LayerChange publish;
    s_Layers.u32Base = 0;
    s_Layers.s32Overlay = -1;
    s_Layers.u8Alpha = 255;
    vWriteU32("CALT", 0);
    log_me("[%d]%s: update CLMB to %d, CLMO to %d", __LINE__, __func__, 0, -1);
    vWriteU32("CLMB", 0);
    vWriteS32("CLMO", -1);
    vWriteU32("CLGB", 0);
    vWriteS32("CLGO", -1);
    s_Layers.u32BaseR = 0;
    s_Layers.s32OverlayR = -1;
    s_Layers.u8AlphaR = 255;
    memset(s_Layers.cCacheID, 0, sizeof s_Layers.cCacheID);
    memset(s_Layers.cCacheIDR, 0, sizeof s_Layers.cCacheIDR);
    memset(s_Layers.cOverlayCacheID, 0, sizeof s_Layers.cOverlayCacheID);
    memset(s_Layers.cOverlayCacheIDR, 0, sizeof s_Layers.cOverlayCacheIDR);
    vWriteS32("CLRO", -1);
    vWriteS32("CLGR", -1);
    vWriteU32("CART", 0);
}

BOOLEAN T_CHART_bSelectBaseLayer(S32 s32Index) {
    const LayerChange publish;
    const U32 count = U_CHART_GENERIC_u32NumOfRecords();
    s_Layers.u32Base = (U32)s32Index;
    log_me("[%d]%s: CLMB %d of %u records", __LINE__, __func__, (int)s32Index, (unsigned)count);
    if (psRecord(s32Index)) {
        if (!U_CHART_GENERIC_vChartCardOpen_TarnmarkDualMMCPath(s32Index, T_CHART_MAP_X, T_CHART_MAP_Y))
            return FALSE;
        const char* id = pcCacheID(s32Index);
        if (!id) return FALSE;
        log_me("[%d]%s: base cache ID %.3s", __LINE__, __func__, id);
        vCacheID(s_Layers.cCacheID, s32Index);
        if (T_CHART_SELECT_bIsManual(Base)) {
            vSaveChoice("SCB1", "SCB2", "SCB3", s32Index);
            T_CHART_SELECT_vResetManual(Base);
        }
    } else {
        memset(s_Layers.cCacheID, 0, sizeof s_Layers.cCacheID);
    }
    s_Layers.u32BaseR = s_Layers.u32Base;
    memcpy(s_Layers.cCacheIDR, s_Layers.cCacheID, sizeof s_Layers.cCacheIDR);
    T_CHART_vSetSatelliteLayer(s_Layers.u32Base, s_Layers.s32Overlay, FALSE);
    T_CHART_vSetSatelliteLayer(s_Layers.u32BaseR, s_Layers.s32OverlayR, TRUE);
    return TRUE;
}

BOOLEAN T_CHART_bSelectOverlayLayer(S32 s32Index, BOOLEAN bRight) {
    const LayerChange publish;
    S32& overlay = bRight ? s_Layers.s32OverlayR : s_Layers.s32Overlay;
    char(&cacheID)[4] = bRight ? s_Layers.cOverlayCacheIDR : s_Layers.cOverlayCacheID;
    const U32 base = bRight ? s_Layers.u32BaseR : s_Layers.u32Base;
    const CS_LAYER_TYPE which = bRight ? OverlayR : Overlay;
    const U32 count = U_CHART_GENERIC_u32NumOfRecords();
    overlay = s32Index;
    log_me("[%d]%s: %s %d", __LINE__, __func__, bRight ? "CLRO" : "CLMO", (int)s32Index);
    if (s32Index == -1) {
        if (count == 0 || base >= count) {
            vWriteU32("CLMB", 0);
            vWriteU32("CLGB", 0);
        } else if (!U_CHART_GENERIC_vChartCardOpen_TarnmarkDualMMCPath((S32)base, T_CHART_MAP_X, T_CHART_MAP_Y)) {
            return FALSE;
        }
        memset(cacheID, 0, sizeof cacheID);
        if (T_CHART_SELECT_bIsManual(which)) {
            log_me("[%d%s: set %s to -1", __LINE__, __func__, bRight ? "SO1R" : "SCO1");
            vWriteS32(bRight ? "SO1R" : "SCO1", -1);
            vWriteS32(bRight ? "SO2R" : "SCO2", -1);
            H_DATABASE_bUpdateEverythingVoidPointer(bRight ? FCC("SO3R") : FCC("SCO3"), nullptr, P_NORMAL, D_POINTER,
                                                    nullptr, DB_NO_TIMEOUT);
            T_CHART_SELECT_vResetManual(which);
        }
    } else {
        const char* id = pcCacheID(s32Index);
        if (!id) {
            overlay = -1;
            return FALSE;
        }
        log_me("[%d]%s: overlay cache ID %.3s", __LINE__, __func__, id);
        vCacheID(cacheID, s32Index);
        if (T_CHART_SELECT_bIsManual(which)) {
            if (bRight)
                vSaveChoice("SO1R", "SO2R", "SO3R", s32Index);
            else
                vSaveChoice("SCO1", "SCO2", "SCO3", s32Index);
            vSaveChoice("SCB1", "SCB2", "SCB3", (S32)base);
            T_CHART_SELECT_vResetManual(which);
        }
    }
    T_CHART_vSetSatelliteLayer(base, overlay, bRight);
    return TRUE;
}

void T_CHART_vSetSatelliteLayer(U32 u32Base, S32 s32Overlay, BOOLEAN bRight) {
    const LAYERITEM* base = psRecord((S32)u32Base);
    if (!base || base->cLayerType[0] == 0) return;
    const LAYERITEM* overlay = psRecord(s32Overlay);
    U32 option = 0;
    if (base->u32GroupDisplayType == 2 && s32Overlay != -1 && overlay && strcmp(overlay->cLayerType, "2D") == 0) {
        S32 choice = 0;
        H_DATABASE_bFetchS32(bRight ? FCC("SCRC") : FCC("SCOC"), &choice);
        option = choice == -1 ? 2 : 1;
    }
    s_u32SatelliteMapOption[bRight ? 1 : 0] = option;
}

void T_CHART_vSetupLegacyCharts(BOOLEAN bUseSavedBaseIndex, BOOLEAN bUseSavedOverlayIndex,
                                BOOLEAN bUseSavedOverlayIndexR) {
    const LayerChange publish;
    const S32 t0 = s_eSlotType[0], t1 = s_eSlotType[1];
    const bool groups = U_CHART_GENERIC_u32GetTressetGroups() > 0;
    bool automatic = false;
    if (t0 <= 0 && t1 <= 0) return;
    if (t0 > 0 && t1 > 0) {
        S32 base = 0;
        BOOLEAN valid = FALSE;
        H_DATABASE_bFetchS32(FCC("CLMB"), &base, &valid);
        log_me("[%d]%s: left %d, right %d index %d", __LINE__, __func__, (int)t0, (int)t1, (int)base);
        if (!valid) {
            log_me("[%d]%s: CLMB to 0", __LINE__, __func__);
            vWriteU32("CLMB", 0);
            vWriteU32("CLGB", 0);
        }
        if (!bUseSavedBaseIndex) {
            if (t0 != t1) {
                const LK_MAP_CARD_TYPE larger = (LK_MAP_CARD_TYPE)(t0 > t1 ? t0 : t1);
                const U32 first = U_CHART_GENERIC_u32FirstLayerOfType(larger);
                s_Layers.u32Base = s_Layers.u32BaseR = first;
                if (larger == TARNMARK_PLUS) {
                    s_Layers.s32Overlay = (S32)first;
                    s_Layers.u32Base = s_Layers.u32BaseR = first + 1;
                    vCacheID(s_Layers.cOverlayCacheID, s_Layers.s32Overlay);
                    vWriteS32("CLMO", s_Layers.s32Overlay);
                    vWriteS32("CLGO", s32Group(s_Layers.s32Overlay));
                    T_CHART_vSetSatelliteLayer(s_Layers.u32Base, s_Layers.s32Overlay, FALSE);
                } else if (larger == TRESSET && groups) {
                    vClosestLake(&automatic);
                }
            } else if (t0 == TRESSET && groups) {
                vClosestLake(&automatic);
            }
        }
        log_me("[%d]%s: call U_CHART_GENERIC_vChartCardOpen(%d)", __LINE__, __func__, (int)s_Layers.u32Base);
        vWriteU32("CLMB", s_Layers.u32Base);
        vWriteU32("CLGB", (U32)s32Group((S32)s_Layers.u32Base));
        vOpenBase();
    } else {
        S32 base = 0, overlay = -1, overlayR = -1;
        const bool haveBase = bFetchValidS32("CLMB", &base);
        const bool haveOverlay = bFetchValidS32("CLMO", &overlay);
        const bool haveOverlayR = bFetchValidS32("CLRO", &overlayR);
        // -1 is "no overlay", not an index past the list.
        const S32 count = (S32)U_CHART_GENERIC_u32NumOfRecords();
        const bool ok = haveBase && haveOverlay && haveOverlayR && base >= 0 && base < count && overlay >= -1 &&
                        overlay < count && overlayR >= -1 && overlayR < count;
        if (!ok)
            T_CHART_vResetLayerIndices();
        else {
            s_Layers.u32Base = s_Layers.u32BaseR = (U32)base;
            s_Layers.s32Overlay = overlay;
            s_Layers.s32OverlayR = overlayR;
        }
        if (!bUseSavedBaseIndex) {
            if ((t0 == TRESSET || t1 == TRESSET) && groups) {
                vClosestLake(&automatic);
            } else if (t0 == TARNMARK_PLUS || t1 == TARNMARK_PLUS) {
                s_Layers.u32Base = s_Layers.u32BaseR = 1;
                s_Layers.s32Overlay = 0;
                T_CHART_vSetSatelliteLayer(1, 0, FALSE);
                automatic = true;
            }
        }
        log_me("[%d]%s: call U_CHART_GENERIC_vChartCardOpen(%d), bAutoSelected %d", __LINE__, __func__,
               (int)s_Layers.u32Base, automatic ? 1 : 0);
        vOpenBase();
        vWriteU32("CLMB", s_Layers.u32Base);
        vWriteU32("CLGB", (U32)s32Group((S32)s_Layers.u32Base));
    }
    if (automatic || bUseSavedOverlayIndex)
        vPublishOverlay(&s_Layers.s32Overlay, s_Layers.cOverlayCacheID, "CLGO", "CLMO");
    if (automatic || bUseSavedOverlayIndexR)
        vPublishOverlay(&s_Layers.s32OverlayR, s_Layers.cOverlayCacheIDR, "CLGR", "CLRO");
}

void T_CHART_vRegisterTressetMenuItem(void) {
    U32 selection = s_Tresset;
    H_DATABASE_bFetchU32(FCC("SCSL"), &selection);
    s_Tresset = selection;
    const bool detail = bDetailMapOnCard();
    const bool zadavezor = T_CHART_bZadavezorCardAvailable();
    if ((selection == CHART_SELECT_ZVL_QJ && !detail) || (selection == CHART_SELECT_ZVL_LEGACY && !bLegacySlot0()) ||
        (selection == CHART_SELECT_ZADAVEZOR && !zadavezor)) {
        log_me("[%d]%s: SCSL %u not available, back to automatic", __LINE__, __func__, (unsigned)selection);
        vWriteU32("SCSL", CHART_SELECT_AUTO);
        s_Tresset = CHART_SELECT_AUTO;
        T_NAV_vSetNavUINote(Selected_Chart_Card_Not_Found, nullptr, FALSE);
    }
    U32 n = 0;
    auto add = [&n](MENU_TEXT text, U32 value) {
        s_apChoiceTexts[n] = text;
        s_au32ChoiceValues[n++] = value;
    };
    add(Map_Source_Auto, CHART_SELECT_AUTO);
    add(U_EMMC_eGetEmmcState(0) == EMMC_STATE_LINEVEX ? Map_Source_Linevex : Map_Source_Ardentis,
        CHART_SELECT_INTERNAL);
    if (detail) add(Map_Source_Vorlane_QJ, CHART_SELECT_ZVL_QJ);
    if (bLegacySlot0()) add(Map_Source_Vorlane_Legacy, CHART_SELECT_ZVL_LEGACY);
    if (zadavezor) add(Map_Source_Zadavezor, CHART_SELECT_ZADAVEZOR);
    if (!detail) add(Map_Source_Vorlane_Basemap, CHART_SELECT_VOSSART_BASEMAP);
    s_u32ChoiceCount = n;
    U_MENU_bUnregisterMainMenuItem(Map_Source, Chart_Tab);
    U_MENU_bRegisterMainSelectorMenu(Map_Source, Chart_Tab, MENU_CHART_SELECT, FCC("SCSL"), n, s_apChoiceTexts,
                                     s_au32ChoiceValues, M_BASIC);
}

void T_CHART_vSetupCharts(U32 nLanguage) {
    const LayerChange publish;
    // The navigation task's review of the slot types; a task that never answers must not hold the
    // chart task (and its mail) for good.
    const U64 until = L_CLOCK_qwGetTimeInMillis() + T_CHART_SLOT_REVIEW_MS;
    for (;;) {
        BOOLEAN review = FALSE;
        if (!H_DATABASE_bFetchBoolean(FCC("CSLR"), &review) || !review) break;
        if (L_CLOCK_qwGetTimeInMillis() >= until) {
            log_me("[%d]%s: CSLR still set after %u ms, going on", __LINE__, __func__,
                   (unsigned)T_CHART_SLOT_REVIEW_MS);
            break;
        }
        L_CLOCK_Sleep(2);
    }
    bool useSaved = false;
    if (U_CHART_GENERIC_u32NumOfRecords() > 0) {
        S32 base = -1;
        if (bSavedChoice("SCB1", "SCB2", "SCB3", &base)) {
            log_me("[%d]%s: saved base layer index = %d", __LINE__, __func__, (int)base);
            useSaved = true;
            s_Layers.u32Base = s_Layers.u32BaseR = (U32)base;
            S32 overlay = -1;
            s_Layers.s32Overlay = bSavedChoice("SCO1", "SCO2", "SCO3", &overlay) ? overlay : -1;
            log_me("[%d]%s: saved overlay layer index = %d", __LINE__, __func__, (int)s_Layers.s32Overlay);
            S32 overlayR = -1;
            s_Layers.s32OverlayR = bSavedChoice("SO1R", "SO2R", "SO3R", &overlayR) ? overlayR : -1;
            log_me("[%d]%s: saved right overlay layer index = %d", __LINE__, __func__, (int)s_Layers.s32OverlayR);
        }
    }
    T_CHART_vLoadCharts(nLanguage);
    U_CHART_GENERIC_bIsChartCardValid_VossartChartData(0);
    T_CHART_vRegisterTressetMenuItem();
    const BOOLEAN saved = useSaved ? TRUE : FALSE;
    switch (s_Tresset.load()) {
        case CHART_SELECT_ZVL_QJ:
        case CHART_SELECT_VOSSART_BASEMAP:
            U_CHART_GENERIC_vChartCardOpenVossart((S32)s_Layers.u32Base, T_CHART_MAP_X, T_CHART_MAP_Y,
                                                  s_Tresset == CHART_SELECT_VOSSART_BASEMAP ? TRUE : FALSE);
            break;
        case CHART_SELECT_INTERNAL:
        case CHART_SELECT_ZADAVEZOR:
            U_CHART_GENERIC_vSetChartSourceZadavezor();
            break;
        case CHART_SELECT_ZVL_LEGACY:
            T_CHART_vSetupLegacyCharts(saved, saved, saved);
            break;
        case CHART_SELECT_AUTO:
            if (bDetailMapOnCard()) {
                U_CHART_GENERIC_vChartCardOpenVossart((S32)s_Layers.u32Base, T_CHART_MAP_X, T_CHART_MAP_Y, FALSE);
                s_s32AutoSetting = CHART_SELECT_ZVL_QJ;
            } else if (bLegacySlot0()) {
                T_CHART_vSetupLegacyCharts(saved, saved, saved);
                s_s32AutoSetting = CHART_SELECT_ZVL_LEGACY;
            } else if (T_CHART_bZadavezorCardAvailable()) {
                U_CHART_GENERIC_vSetChartSourceZadavezor();
                s_s32AutoSetting = CHART_SELECT_ZADAVEZOR;
            } else if (U_CHART_GENERIC_bHasVossartData()) {
                U_CHART_GENERIC_vChartCardOpenVossart((S32)s_Layers.u32Base, T_CHART_MAP_X, T_CHART_MAP_Y, FALSE);
            } else if (!U_CHART_GENERIC_bIsChartTarnmark()) {
                U_CHART_GENERIC_vSetChartSourceZadavezor();
            }
            break;
        default:
            break;
    }
}

T_CHART_LAYER_CHOICE T_CHART_sLayerChoice(void) {
    std::lock_guard<std::mutex> lock(s_PublishedLayersLock);
    return s_PublishedLayers;
}

T_CHART_LAYERS T_CHART_sLayers(void) {
    return T_CHART_sLayerChoice().sLayers;
}

S32 T_CHART_s32SlotType(U32 u32Slot) {
    return u32Slot < 2 ? s_eSlotType[u32Slot].load() : UNKNOWN;
}

void T_CHART_vSetSlotType(U32 u32Slot, S32 s32Type) {
    if (u32Slot < 2) s_eSlotType[u32Slot] = s32Type;
}

U32 T_CHART_u32Tresset(void) {
    return s_Tresset;
}

void T_CHART_vSetTresset(U32 u32Selection) {
    s_Tresset = u32Selection;
}

void T_CHART_vSetLiveMapAlpha(U8 u8Alpha, BOOLEAN bRight) {
    const LayerChange publish;
    (bRight ? s_Layers.u8AlphaR : s_Layers.u8Alpha) = u8Alpha;
}

U32 T_CHART_u32SatelliteMapOption(BOOLEAN bRight) {
    return s_u32SatelliteMapOption[bRight ? 1 : 0];
}

S32 T_CHART_s32AutoSetting(void) {
    return s_s32AutoSetting;
}

U32 T_CHART_u32TressetChoices(U32* pu32Values, const char** ppcTexts, U32 u32Max) {
    for (U32 i = 0; i < s_u32ChoiceCount && i < u32Max; i++) {
        if (pu32Values) pu32Values[i] = s_au32ChoiceValues[i];
        if (ppcTexts) ppcTexts[i] = s_apChoiceTexts[i][0];
    }
    return s_u32ChoiceCount;
}


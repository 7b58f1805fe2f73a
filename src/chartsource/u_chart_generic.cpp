// The chart-source switch: mode, open and close, the render dispatcher, the point-of-sale demo
// image and the card-slot queries.
#include "chartsource/u_chart_generic.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/u_nav.h"
#include "base/u_nav_view.h"
#include "chartsource/u_chart_generic_priv.h"
#include "menu/t_info_layers.h"
#include "menu/t_messagebox.h"
#include "platform/dd_path.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "runtime/u_hook.h"
#include "view/t_nav_view.h"

// Atomic because the mode queries and the setters touch it without the switch mutex. It starts at
// the value that a close falls back to, so a close before the first open takes the
// CSM_VOSSARTBASEMAP branch.
std::atomic<U32> s_ChartInstanceType{CSM_VOSSARTBASEMAP};
// Filled by openLake and emptied by closeLake, both under the switch mutex. Its heap, bitmap and
// info buffer pointers are borrowed from the statics below, so they must not outlive them.
U_CHART_GENERIC_ChartInstance_Tarnmark s_ChartInstance_Tarnmark;
// openLake copies the whole of a record's cCacheID here, so that field must not outgrow these 8
// bytes.
char s_ChartPath[8];

namespace {

// Carved from the chart display task's chart-image memory; forgotten (not freed) by a close.
U8* s_pucHeap;
U8* s_pucBitmap;
// What was carved, so that a larger map is never drawn into smaller buffers.
U32 s_u32HeapSize;
U32 s_u32BitmapSize;
// Owned here, unlike the heap and the bitmap: 513 bytes from H_MEMORY, allocated by the first open
// that finds none and freed by closeLake.
char* s_pcChartInfoBuf;
// One buffer per card slot, 14 characters and a terminator. U_CHART_GENERIC_pcChartCardName hands
// out pointers into it.
char cppCardName[2][15];

// Mirrors the mode into the database. The setters store s_ChartInstanceType first, so whoever
// reacts to the new value already reads the matching mode.
void publish(U32 mode) {
    H_DATABASE_bUpdateValueU32(FCC("IPCS"), mode, P_NORMAL);
}

// Pointers and sizes are cleared together, because carveBuffers reuses a buffer only when its
// pointer is set and its recorded size is large enough.
void forgetBuffers() {
    s_pucHeap = nullptr;
    s_pucBitmap = nullptr;
    s_u32HeapSize = 0;
    s_u32BitmapSize = 0;
}

// Runs with the switch mutex held by the caller. The instance is destroyed before the library
// gives up the heap it was created on; the other fields are then cleared so that nothing refers to
// the old instance.
void closeLake() {
    U_CHART_GENERIC_ChartInstance_Tarnmark& t = s_ChartInstance_Tarnmark;
    const U_CHART_GENERIC_LAKE_CALLS& lake = U_CHART_GENERIC_rLake();
    if (t.pXQInstance) lake.ClDestroyInstance(t.pXQInstance);
    t.pXQInstance = nullptr;
    memset(s_ChartPath, 0, sizeof s_ChartPath);
    t.pXQPalette = nullptr;
    void* heap = nullptr;
    lake.ClReleaseHeap(&heap);
    t.pucXQHeap = nullptr;
    t.nXQHeapSize = 0;
    t.hChartInfoEnum = nullptr;
    t.pcChartInfoBufPtr = nullptr;
    t.nChartInfoBufLen = 0;
    t.pcChartInfoBuf = nullptr;
    if (s_pcChartInfoBuf) H_MEMORY_vFree(s_pcChartInfoBuf);
    s_pcChartInfoBuf = nullptr;
    forgetBuffers();
}

// Heap and bitmap of at least the sizes asked for: reused when large enough, carved otherwise;
// false (logged) when the chart-image memory has no room for them.
bool carveBuffers(U32 u32Heap, U32 u32Bitmap) {
    // A buffer that can be reused counts as 0, another one as its size plus 8 bytes. For an 800 x
    // 480 map with nothing carved yet that is 2688008 + 384008 = 3072016 bytes. The sum is 64-bit,
    // so two large requests cannot wrap round and pass the check. Both buffers are checked
    // together before either is carved, so a refusal leaves the existing ones as they were.
    const U64 need = (s_pucHeap && s_u32HeapSize >= u32Heap ? 0 : u32Heap + 8ull) +
                     (s_pucBitmap && s_u32BitmapSize >= u32Bitmap ? 0 : u32Bitmap + 8ull);
    if (need > U_CHART_GENERIC_u32ChartMemoryLeft()) {
        log_me("[%d]%s: chart memory has %u bytes, the lake chart needs %llu more", __LINE__, __func__,
               (unsigned)U_CHART_GENERIC_u32ChartMemoryLeft(), (unsigned long long)need);
        return false;
    }
    if (!s_pucHeap || s_u32HeapSize < u32Heap) {
        s_pucHeap = static_cast<U8*>(U_CHART_GENERIC_pvChartMalloc(u32Heap));
        s_u32HeapSize = u32Heap;
    }
    if (!s_pucBitmap || s_u32BitmapSize < u32Bitmap) {
        s_pucBitmap = static_cast<U8*>(U_CHART_GENERIC_pvChartMalloc(u32Bitmap));
        s_u32BitmapSize = u32Bitmap;
    }
    return true;
}

// Steps 3 to 7 of the lake open, under the switch mutex: true with the instance open.
bool openLake(const LAYERITEM& r, S32 nMapX, S32 nMapY) {
    // The caller must have closed the previous chart: an instance still in t would be overwritten
    // here without being destroyed.
    U_CHART_GENERIC_Lock lock;
    U_CHART_GENERIC_ChartInstance_Tarnmark& t = s_ChartInstance_Tarnmark;
    const U_CHART_GENERIC_LAKE_CALLS& lake = U_CHART_GENERIC_rLake();
    // The limit keeps the 32-bit heap size below from overflowing: 0x10000000 pixels at 7 bytes
    // each make 1879048192 bytes. The signs are tested first because a negative size would turn
    // huge in the unsigned product.
    if (nMapX <= 0 || nMapY <= 0 || (U64)nMapX * (U64)nMapY > 0x10000000ull) return false;
    const double pixels = (double)nMapX * (double)nMapY;
    // Seven bytes per pixel, three from the rounded term and four from the integer one: 800 x 480
    // gives 1152000 + 1536000 = 2688000. The bitmap takes one byte per pixel, 384000.
    const U32 heapSize = (U32)(3.0 * pixels + 0.5) + 4u * (U32)nMapX * (U32)nMapY;
    if (!carveBuffers(heapSize, (U32)nMapX * (U32)nMapY)) return false;
    t.pucXQHeap = s_pucHeap;
    t.nXQHeapSize = heapSize;
    // The heap must be set before ClCreateInstance. The size passed is the one this map needs,
    // which may be less than a reused buffer holds.
    lake.ClSetHeap(s_pucHeap, heapSize);
    memset(s_ChartPath, 0, sizeof s_ChartPath);
    memcpy(s_ChartPath, r.cCacheID, sizeof r.cCacheID);
    const std::string card = U_CHART_GENERIC_sDevicePath(U_CHART_GENERIC_pcRecordPath(&r));
    t.pXQInstance = lake.ClCreateInstance(card.c_str());
    // Undoes the steps above: the library lets go of the heap and the buffers are forgotten, so
    // the next open carves new ones. The mode is not touched here; the caller changes it only on
    // success.
    if (!t.pXQInstance) {
        void* heap = nullptr;
        lake.ClReleaseHeap(&heap);
        t.pXQPalette = nullptr;
        t.pucXQHeap = nullptr;
        t.nXQHeapSize = 0;
        log_me("[%d]%s: pXQInstance is NULL", __LINE__, "U_CHART_GENERIC_bChartCardOpen_Tarnmark");
        forgetBuffers();
        log_me("[%d]%s: set s_pucHeap and s_pucBitmap to NULL", __LINE__, "U_CHART_GENERIC_bChartCardOpen_Tarnmark");
        return false;
    }
    lake.ClGetChartPalette(t.pXQInstance, &t.pXQPalette);
    t.clBitmap.iWidth = nMapX;
    t.clBitmap.iHeight = nMapY;
    t.clBitmap.pData = s_pucBitmap;
    t.hChartInfoEnum = nullptr;
    t.pcChartInfoBufPtr = nullptr;
    // One less than the 513 bytes allocated, which leaves room for a terminator.
    t.nChartInfoBufLen = 512;
    if (!s_pcChartInfoBuf) s_pcChartInfoBuf = static_cast<char*>(H_MEMORY_pvMalloc(513));
    t.pcChartInfoBuf = s_pcChartInfoBuf;
    t.pcChartInfoBuf[0] = 0;
    return true;
}

// True only when the fetch succeeds and the value is marked valid; use *value only then.
bool fetchValid(FOURCHARID key, U32* value) {
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchU32(key, value, &valid) && valid;
}

// A missing, an invalid and a false entry all give false.
bool fetchValidBoolean(FOURCHARID key) {
    BOOLEAN value = FALSE, valid = FALSE;
    return H_DATABASE_bFetchBoolean(key, &value, &valid) && valid && value;
}

bool pointOfSale() {
    U32 state = 0;
    return fetchValid(FCC("CCST"), &state) && state == STATE_POINT_OF_SALE;
}

// Any device other than 0 reads the second slot. The result of the fetch is not checked: type
// starts at 0, which the callers take as no card.
S32 slotType(U32 u32Device) {
    S32 type = 0;
    H_DATABASE_bFetchS32(u32Device ? FCC("CSL1") : FCC("CSL0"), &type);
    return type;
}

// The lake library's name of the card in a slot, at most 14 characters; false when it has none.
bool libraryCardName(U32 slot, char* name) {
    char unit[16];
    snprintf(unit, sizeof unit, "/mnt/mmc%u/", (unsigned)slot);
    char found[15] = {};
    if (!U_CHART_GENERIC_rLake().ClChartCardName(U_CHART_GENERIC_sDevicePath(unit).c_str(), found, 14)) return false;
    found[14] = 0;
    memcpy(name, found, sizeof found);
    return true;
}

// name must hold 15 bytes and stays empty when no name is found. Bytes 8 and 9 of setup.bin give
// the prefix of the info file: with "AB" there, slot 0 looks for "/mnt/mmc0/Tkmark/ABminfo.txt".
// Its sixth line is the name. Without that file the library's name is used, with an ending that
// depends on the card type.
void cardName(U32 slot, S32 t, char* name) {
    memset(name, 0, 15);
    if (t <= 0) return;
    if (t == TRESSET) {
        snprintf(name, 15, "Tresset");
        return;
    }
    char unit[64];
    snprintf(unit, sizeof unit, "/mnt/mmc%u/Tkmark/setup.bin", (unsigned)slot);
    const std::string setup = U_CHART_GENERIC_sDevicePath(unit);
    char head[24] = {};
    const int fd = FS_nOpenCardFile(setup.c_str(), FS_CARD_RECORD_BYTES);
    if (fd < 0) return;
    // A failed read gives -1, which the test for fewer than 10 bytes catches along with short
    // files.
    const ssize_t n = read(fd, head, sizeof head);
    close(fd);
    // Without the two prefix characters there is no minfo.txt to look for.
    if (n < 10) {
        FS_vCardFileRefused(setup.c_str(), "too short to hold the map prefix");
        return;
    }
    snprintf(unit, sizeof unit, "/mnt/mmc%u/Tkmark/%c%cminfo.txt", (unsigned)slot, head[8], head[9]);
    const std::string minfo = U_CHART_GENERIC_sDevicePath(unit);
    // Once the info file exists, the suffixes further down are not used. If it cannot be opened,
    // the library's name is taken as it is; if it has fewer than six lines, the name stays empty.
    if (FS_GetFileAttributes(minfo.c_str()) != FS_ATTR_NONE) {
        if (FILE* f = FS_pOpenCardFile(minfo.c_str(), FS_CARD_RECORD_BYTES)) {
            // fgets takes at most 256 characters at a time, so a longer line counts as more than
            // one of the six.
            char line[257] = {};
            bool sixth = true;
            for (int i = 0; i < 6; i++)
                if (!fgets(line, sizeof line, f)) {
                    sixth = false;
                    break;
                }
            fclose(f);
            // Cut to 14 characters; a line end that is still in it is removed by
            // U_CHART_GENERIC_pcChartCardName.
            if (sixth) snprintf(name, 15, "%.14s", line);
        } else {
            libraryCardName(slot, name);
        }
        return;
    }
    char lib[15];
    if (!libraryCardName(slot, lib)) return;
    // The precisions make room for the endings within the 15 bytes of name: 13 + 1 and 11 + 3
    // characters, each with a terminator.
    if (t == TARNMARK_PLUS)
        snprintf(name, 15, "%.13s+", lib);
    else if (t == LURECAST)
        snprintf(name, 15, "%.11s-LQ", lib);
    else
        snprintf(name, 15, "%s", lib);
}

}  // namespace

U_CHART_GENERIC_Lock::U_CHART_GENERIC_Lock() {
    L_MUTEX_LockWait(RES_CHART_GENERIC);
}

U_CHART_GENERIC_Lock::~U_CHART_GENERIC_Lock() {
    L_MUTEX_Unlock(RES_CHART_GENERIC);
}

std::string U_CHART_GENERIC_sDevicePath(const char* pcUnitPath) {
    return DD_PATH_sDevicePath(pcUnitPath);
}

// Units other than feet and fathoms fall back to metres.
Jub_Unit U_CHART_GENERIC_eEngineDepthUnit(void) {
    const UNIT_TYPE u = H_DATABASE_CurrentUnits(D_DEPTH);
    return u == U_FEET ? Jub_Feet : u == U_FATHOMS ? Jub_Fathom : Jub_Meter;
}

// Units other than knots and kilometres per hour fall back to miles per hour.
Jub_Speed_Unit U_CHART_GENERIC_eEngineSpeedUnit(void) {
    const UNIT_TYPE u = H_DATABASE_CurrentUnits(D_SPEED);
    return u == U_KNOTS ? Jub_Knots : u == U_KPH ? Jub_KilometersPerHour : Jub_MilesPerHour;
}

// Returns 0 when no scale can be computed, so test for it before dividing by the result. With a
// scaling of 512 and 4096 for nPixelsPerMMM: 1024 / 512 = 2, times 1048576 / 4096 = 256, gives
// 512.
double U_CHART_GENERIC_dMetresPerPixel(S32 s32CenterY, S32 nPixelsPerMMM) {
    const double s = (double)U_NAV_u16ScalingMMPerKm(s32CenterY);
    if (s <= 0 || nPixelsPerMMM == 0) return 0;
    return (1024.0 / s) * 1048576.0 / (double)nPixelsPerMMM;
}

namespace {
U_HOOK<void*(U32)> s_ChartMalloc;
U_HOOK<U32()> s_ChartMemoryLeft;
U_HOOK<BOOLEAN()> s_ChartCheckpoint;
U_HOOK<BOOLEAN()> s_ChartAbortRequested;
}  // namespace

// carveBuffers asks pfnMemoryLeft for the room and then takes it through pfnMalloc, so both must
// describe the same memory.
void U_CHART_GENERIC_vSetChartTaskHooks(void* (*pfnMalloc)(U32 nBytes), U32 (*pfnMemoryLeft)(void),
                                        BOOLEAN (*pfnCheckpoint)(void), BOOLEAN (*pfnAbortRequested)(void)) {
    s_ChartMalloc.vSet(pfnMalloc);
    s_ChartMemoryLeft.vSet(pfnMemoryLeft);
    s_ChartCheckpoint.vSet(pfnCheckpoint);
    s_ChartAbortRequested.vSet(pfnAbortRequested);
}

void* U_CHART_GENERIC_pvChartMalloc(U32 nBytes) {
    return s_ChartMalloc(nBytes);
}

U32 U_CHART_GENERIC_u32ChartMemoryLeft(void) {
    return s_ChartMemoryLeft();
}

BOOLEAN U_CHART_GENERIC_bChartCheckpoint(void) {
    return s_ChartCheckpoint();
}

BOOLEAN U_CHART_GENERIC_bChartAbortRequested(void) {
    return s_ChartAbortRequested();
}

void U_CHART_GENERIC_vRegisterHooks(void) {
    T_INFO_vSetChartSourceModeHook(U_CHART_GENERIC_eGetChartSourceMode);
    T_MESSAGEBOX_vSetMapDataHooks(U_CHART_GENERIC_u32GetUpdateMapdataPercent,
                                  U_CHART_GENERIC_u32GetVossartDataCurrentVersionNumber);
}

// Read without the mutex: the mode can change right after the call. Hold a U_CHART_GENERIC_Lock
// where an open or close must not come in between.
U_CHART_GENERIC_CHART_SOURCE_MODE U_CHART_GENERIC_eGetChartSourceMode(void) {
    return (U_CHART_GENERIC_CHART_SOURCE_MODE)s_ChartInstanceType.load();
}

BOOLEAN U_CHART_GENERIC_bIsChartZadavezor(void) {
    return s_ChartInstanceType.load() == CSM_NORMAL ? TRUE : FALSE;
}

BOOLEAN U_CHART_GENERIC_bIsChartTarnmark(void) {
    return s_ChartInstanceType.load() == CSM_TARNMARK ? TRUE : FALSE;
}

BOOLEAN U_CHART_GENERIC_bIsChartVossart(void) {
    return s_ChartInstanceType.load() == CSM_VOSSARTBASEMAP ? TRUE : FALSE;
}

// Changes and publishes the mode only; nothing is opened or closed.
// U_CHART_GENERIC_vChartCardClose picks what to tear down by the mode, so close the current source
// before switching away from it.
void U_CHART_GENERIC_vSetChartSourceMode(U_CHART_GENERIC_CHART_SOURCE_MODE eMode) {
    s_ChartInstanceType = eMode;
    publish(eMode);
}

// From here on U_CHART_GENERIC_vChartCardClose returns without doing anything, until another mode
// is set.
void U_CHART_GENERIC_vSetChartSourceZadavezor(void) {
    s_ChartInstanceType = CSM_NORMAL;
    publish(CSM_NORMAL);
}

// CSM_NORMAL is left as it is and nothing is published. The other modes end in CSM_VOSSARTBASEMAP,
// which serves as the resting state, so a second close runs vCloseJubChart again.
void U_CHART_GENERIC_vChartCardClose(void) {
    U_CHART_GENERIC_Lock lock;
    const U32 mode = s_ChartInstanceType.load();
    if (mode == CSM_NORMAL) return;
    if (mode == CSM_TARNMARK) closeLake();
    if (mode == CSM_VOSSARTBASEMAP) U_CHART_GENERIC_rEngine().vCloseJubChart();
    s_ChartInstanceType = CSM_VOSSARTBASEMAP;
    publish(CSM_VOSSARTBASEMAP);
}

// The mode becomes CSM_TARNMARK only after openLake has succeeded. On failure the mode left by the
// close stays and is published again. The index is tested for being negative before it reaches the
// record array.
void U_CHART_GENERIC_vChartCardOpen(S32 u32Index, S32 nMapX, S32 nMapY) {
    U_CHART_GENERIC_vChartCardClose();
    const LAYERLIST* list = U_CHART_GENERIC_psLayerList();
    if (u32Index >= 0 && U_CHART_GENERIC_bChartValid(u32Index) &&
        openLake(list->pRecord[u32Index], nMapX, nMapY)) {
        s_ChartInstanceType = CSM_TARNMARK;
        const FOURCHARID key = T_NAV_bIsMyChartPlusChartLeftView(-3, -3) ? FCC("SNCL") : FCC("SNCS");
        S32 scale = 0;
        BOOLEAN valid = FALSE;
        // Raises the stored scale by one step up to 9: 8 becomes 9, and 9 stays.
        if (H_DATABASE_bFetchS32(key, &scale, &valid) && valid && scale <= 8)
            H_DATABASE_bUpdateValueS32(key, scale + 1, P_NORMAL);
    }
    publish(s_ChartInstanceType.load());
}

// The index and map size are ignored. With no basemap and no detail map present, the mode left by
// the close is published unchanged, so CSM_NORMAL survives this call.
void U_CHART_GENERIC_vChartCardOpenVossart(S32, S32, S32, BOOLEAN) {
    U_CHART_GENERIC_vChartCardClose();
    if (s_bHasInternalBasemap || s_bHasDetailmapInSlot1 || s_bHasDetailmapInSlot2) {
        s_ChartInstanceType = CSM_VOSSARTBASEMAP;
        bAddMapData = true;
        publish(CSM_VOSSARTBASEMAP);
        return;
    }
    publish(s_ChartInstanceType.load());
}

// Holds the switch mutex for the whole render, so a close from another task waits until the
// picture is done. pRenderingPercentage may be null.
U32 U_CHART_GENERIC_vRenderChart(NAV_VIEW_INFO* pNVI, BOOLEAN bRight, S32* pRenderingPercentage) {
    U_CHART_GENERIC_Lock lock;
    if (pointOfSale() && fetchValidBoolean(FCC("IPCG"))) {
        U32 status = U_CHART_GENERIC_STATUS_NO_SOURCE;
        U32 mbox = 0;
        if (H_DATABASE_bFetchU32(FCC("TMMC"), &mbox)) {
            // After a successful send the message belongs to the receiver; it is freed here only
            // when the send fails. It carries just the bitmap's pointer, so the picture may not be
            // in place yet when this returns.
            auto* msg = static_cast<MSG_LOAD_TARNMARK_IMAGE*>(H_MEMORY_pvMalloc(sizeof(MSG_LOAD_TARNMARK_IMAGE)));
            memset(msg, 0, sizeof *msg);
            msg->header.Cmd = CMD_ID_LOAD_TARNMARK_IMAGE;
            msg->pBitmap = pNVI ? pNVI->pBitmap : nullptr;
            if (L_MBOX_Send((MBOX)mbox, &msg->header.msghdr, MSG_PRIORITY_NORMAL, 0) == 0)
                status = U_CHART_GENERIC_STATUS_OK;
            else
                H_MEMORY_vFree(msg);
        }
        if (pRenderingPercentage) *pRenderingPercentage = 100;
        return status;
    }
    const U32 mode = s_ChartInstanceType.load();
    if (mode == CSM_VOSSARTBASEMAP) return U_CHART_GENERIC_vRenderChart_Vossart(pNVI, bRight, pRenderingPercentage);
    if (mode == CSM_TARNMARK && s_ChartInstance_Tarnmark.pXQInstance) {
        U32 status = U_CHART_GENERIC_vRenderChart_Tarnmark(pNVI, bRight);
        if (pRenderingPercentage) *pRenderingPercentage = 100;
        // The lake driver let the chart display task handle its mail, which may have closed it.
        if (s_ChartInstanceType.load() == CSM_VOSSARTBASEMAP)
            status = U_CHART_GENERIC_vRenderChart_Vossart(pNVI, bRight, pRenderingPercentage);
        return status;
    }
    // Reached in CSM_NORMAL, or in CSM_TARNMARK without an instance; the percentage is not written
    // then.
    return U_CHART_GENERIC_STATUS_NO_SOURCE;
}

// Must stay the same condition as the one at the top of U_CHART_GENERIC_vRenderChart, so that
// callers and the renderer agree on when the demo image is shown.
BOOLEAN U_CHART_GENERIC_bIsPOSMode(void) {
    return pointOfSale() && fetchValidBoolean(FCC("IPCG")) ? TRUE : FALSE;
}

BOOLEAN U_CHART_GENERIC_bIsChartCardValid(U32 u32Device) {
    U_CHART_GENERIC_Lock lock;
    return slotType(u32Device) > 0 ? TRUE : FALSE;
}

// The pointer leads into a static buffer that the next call for the same slot rewrites, and the
// mutex is released on return, so copy the text if it must last. Null for a device above 1; an
// empty string when the slot has no card or no name is found.
const char* U_CHART_GENERIC_pcChartCardName(U32 u32Device) {
    if (u32Device > 1) return nullptr;
    U_CHART_GENERIC_Lock lock;
    char* name = cppCardName[u32Device];
    cardName(u32Device, slotType(u32Device), name);
    // The first line end cuts the name: "Lake A\r\n" becomes "Lake A".
    for (int i = 0; i < 13; i++)
        if (name[i] == '\r' || name[i] == '\n') name[i] = 0;
    name[13] = 0;
    log_me("[%d]%s: cpCardName %s length %d", __LINE__, __func__, name, (int)strlen(name));
    return name;
}

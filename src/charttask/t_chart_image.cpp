// The chart image cache and chart memory (see the headers).
#include "charttask/t_chart_image.h"

#include <string.h>

#include <atomic>

#include "base/u_nav.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart.h"
#include "charttask/t_chart_mapchoice.h"
#include "runtime/error.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"

namespace {

constexpr S32 kMaxOffsetRotation = 20;  // degrees, with the centre offset from the boat
constexpr S32 kMaxOvershoot = 3584;     // pixels, for a partial fallback
constexpr S32 kReuseRotation = 5;       // degrees

alignas(8) U8 s_aChartBitmapBuffer[T_CHART_BITMAP_BUFFER_BYTES];
alignas(8) U8 s_aChartZQLBitmapBufferMain[T_CHART_IMAGE_BYTES];
alignas(8) U8 s_aChartZQLBitmapBufferRight[T_CHART_IMAGE_BYTES];
CHART_IMAGE s_aChartImage[T_CHART_IMAGES];
CHART_IMAGE s_aChartImageZQLMain, s_s_aChartImageZQLRight;
BITMAP s_aChartBitmap[T_CHART_IMAGES], s_ZQLBitmapMain, s_ZQLBitmapRight;
// Images in use form a doubly linked list from newest to oldest. Free ones hang on s_pUnused,
// linked through pOlder alone.
CHART_IMAGE* s_pNewest = nullptr;
CHART_IMAGE* s_pOldest = nullptr;
CHART_IMAGE* s_pUnused = nullptr;
// Under mutex 21: the image whose pixels the chart task is writing.
CHART_IMAGE* s_pBeingDrawn = nullptr;
// Read by the view task between its lookups; changed by the chart task under mutex 21.
std::atomic<S32> s_nChartImageCount{T_CHART_IMAGES};
// The buffer is shared from both ends: image pixels fill it from the start, and T_CHART_pvMalloc
// takes memory from the end downwards. This pointer is the lowest address handed out so far.
U8* s_pbMallocPosition = s_aChartBitmapBuffer + T_CHART_BITMAP_BUFFER_BYTES;
std::atomic<S32> s_nBorderPixelsLeft{0}, s_nBorderPixelsRight{0}, s_nBorderPixelsBottom{0}, s_nBorderPixelsTop{0};

struct ImageLock {
    ImageLock() { L_MUTEX_LockWait(RES_CHART_IMAGES); }
    ~ImageLock() { L_MUTEX_Unlock(RES_CHART_IMAGES); }
    ImageLock(const ImageLock&) = delete;
    ImageLock& operator=(const ImageLock&) = delete;
};

void vAttachBitmap(BITMAP* b, U8* pixels) {
    *b = BITMAP{};
    b->pBuffer = reinterpret_cast<U32*>(pixels);
    b->pixels_wide = b->pixels_wide_full_screen = T_CHART_IMAGE_WIDTH;
    b->pixels_high = b->pixels_high_full_screen = T_CHART_IMAGE_HEIGHT;
    // Clip limits are inclusive, hence the last column and row, not the width and height.
    b->s32ClipRight = b->s32ClipRight_full_screen = T_CHART_IMAGE_WIDTH - 1;
    b->s32ClipTop = b->s32ClipTop_full_screen = T_CHART_IMAGE_HEIGHT - 1;
    b->__u32PixelWidthOfBuffer = T_CHART_IMAGE_WIDTH;
    b->__u32PixelHeightOfBuffer = T_CHART_IMAGE_HEIGHT;
}

// Under mutex 21.
void vChainFreeList(S32 count) {
    // Puts the first count images on the free list in index order and empties the list of images
    // in use, so all cached pictures are forgotten. Images from count upwards end up on no list
    // and cannot be handed out. With a count of 0 the three list heads are null.
    for (S32 i = 0; i < count; i++) {
        s_aChartImage[i].pOlder = i + 1 < count ? &s_aChartImage[i + 1] : nullptr;
        s_aChartImage[i].pNewer = nullptr;
        s_aChartImage[i].s32VydSequenceNo = 0;
    }
    s_pUnused = count > 0 ? &s_aChartImage[0] : nullptr;
    s_pNewest = s_pOldest = nullptr;
}

// The image must be on the list of images in use. A missing neighbour is read as being at that end
// of the list, so unlinking an image that is not on it would overwrite the list heads.
void vUnlink(CHART_IMAGE* p) {
    if (p->pNewer)
        p->pNewer->pOlder = p->pOlder;
    else
        s_pNewest = p->pOlder;
    if (p->pOlder)
        p->pOlder->pNewer = p->pNewer;
    else
        s_pOldest = p->pNewer;
    p->pOlder = p->pNewer = nullptr;
}

void vPushNewest(CHART_IMAGE* p) {
    p->pNewer = nullptr;
    p->pOlder = s_pNewest;
    if (s_pNewest) s_pNewest->pNewer = p;
    s_pNewest = p;
    // The first image on an empty list is the newest and the oldest at once.
    if (!s_pOldest) s_pOldest = p;
}

void vMoveToNewest(CHART_IMAGE* p) {
    if (p == s_pNewest) return;
    vUnlink(p);
    vPushNewest(p);
}

// How a candidate's pixel offsets are scaled for the source that drew it.
struct SourceScale {
    // When true, each image's own dVossartScaleAdjustment is used and dFactor is ignored.
    bool bEngine;
    double dFactor;  // the lake chart's factor, or 2 for the kit with large text, else 1
};

SourceScale sSourceScale(BOOLEAN bOldEyes) {
    if (U_CHART_GENERIC_bIsChartTarnmark()) return {false, U_CHART_GENERIC_fScaleAdjustment(nullptr)};
    if (U_CHART_GENERIC_bIsChartVossart()) return {true, 1.0};
    return {false, bOldEyes && U_CHART_GENERIC_bIsChartZadavezor() ? 2.0 : 1.0};
}

// The requested centre's position in a candidate's bitmap.
POINT ptPositionIn(const CHART_IMAGE* img, const POINT* pptCenterMM, const SourceScale& scale) {
    POINT rel{0, 0};
    // The offset from the image's centre is taken in chart pixels, scaled, turned by the image's
    // rotation and then moved to the middle of the bitmap. A point 30 pixels right of the centre,
    // with factor 2 and no rotation, lands 60 pixels right of the middle.
    T_CHART_vConvertMMtoRelPixel(&img->MapContext, pptCenterMM, &rel);
    const double f = scale.bEngine ? img->dVossartScaleAdjustment : scale.dFactor;
    const double x = ((double)rel.x - img->ptCenterRel.x) * f, y = ((double)rel.y - img->ptCenterRel.y) * f;
    // A scale factor gone wild is no position inside any image.
    auto clamp = [](double v) { return v != v ? -5e5 : v < -5e5 ? -5e5 : v > 5e5 ? 5e5 : v; };
    // Converting a double that does not fit in S32 is undefined in C++, hence the clamp first; v
    // != v holds only for NaN.
    const POINT before{(S32)clamp(x), (S32)clamp(y)};
    POINT p{0, 0};
    U_NAV_vRotatePoint(&img->RotContext, &before, &p);
    p.x += img->pBitmap->pixels_wide / 2;
    p.y += img->pBitmap->pixels_high / 2;
    return p;
}

}  // namespace

// Image i gets the i-th block of T_CHART_IMAGE_BYTES in the shared buffer. This has to run before
// a lookup, which reads pBitmap without a null test. The two ZQL images have buffers of their own
// and join neither list.
void T_CHART_vInitChartImages(void) {
    ImageLock lock;
    vChainFreeList(T_CHART_IMAGES);
    for (S32 i = 0; i < T_CHART_IMAGES; i++) {
        vAttachBitmap(&s_aChartBitmap[i], s_aChartBitmapBuffer + (size_t)i * T_CHART_IMAGE_BYTES);
        s_aChartImage[i].pBitmap = &s_aChartBitmap[i];
        gr_ResetRotationContext(&s_aChartImage[i].RotContext);
    }
    vAttachBitmap(&s_ZQLBitmapMain, s_aChartZQLBitmapBufferMain);
    vAttachBitmap(&s_ZQLBitmapRight, s_aChartZQLBitmapBufferRight);
    s_aChartImageZQLMain.pBitmap = &s_ZQLBitmapMain;
    s_s_aChartImageZQLRight.pBitmap = &s_ZQLBitmapRight;
    s_aChartImageZQLMain.s32VydSequenceNo = s_s_aChartImageZQLRight.s32VydSequenceNo = 0;
}

void T_CHART_vInvalidateChartImages(void) {
    ImageLock lock;
    // Uses the current count, so images whose memory went to T_CHART_pvMalloc stay out.
    vChainFreeList(s_nChartImageCount);
}

// Prefers a free image and otherwise recycles the one used longest ago. Null comes back only if
// both lists are empty, as with a count of 0.
CHART_IMAGE* T_CHART_pGetUnusedChartImage(void) {
    ImageLock lock;
    CHART_IMAGE* p = nullptr;
    if (s_pUnused) {
        p = s_pUnused;
        s_pUnused = p->pOlder;
        vPushNewest(p);
    } else if (s_pOldest) {
        p = s_pOldest;
        vMoveToNewest(p);
    } else {
        return nullptr;
    }
    // The image is already on the list that lookups walk, so its old scale and rotation are
    // replaced by placeholders; otherwise the previous picture could still match a request.
    p->nChartScale = T_CHART_PREPARING_SCALE;
    p->nChartRotation = T_CHART_PREPARING_ROTATION;
    p->s32VydSequenceNo = 0;
    return p;
}

void T_CHART_vReturnUnusedChartImage(CHART_IMAGE* p) {
    ImageLock lock;
    if (!s_pNewest || !p) return;
    vUnlink(p);
    // Goes to the front of the free list, so it is the next one handed out.
    p->pOlder = s_pUnused;
    p->pNewer = nullptr;
    s_pUnused = p;
    p->s32VydSequenceNo = 0;
    p->s32RenderingPercentage = 0;
}

// Lookups skip this image, so a half-written picture is not returned. Null lifts the exclusion.
void T_CHART_vSetImageBeingDrawn(CHART_IMAGE* p) {
    ImageLock lock;
    s_pBeingDrawn = p;
}

// The result lies in 0..180 and does not depend on the order: 10 and 350 give -340, then 20, while
// 350 and 10 give 340, then 360 - 340 = 20.
S32 T_CHART_nAbsRotationDiff(S32 nRot1, S32 nRot2) {
    S64 d = (S64)nRot1 - nRot2;
    d %= 360;
    if (d < 0) d += 360;
    return (S32)(d > 180 ? 360 - d : d);
}

// Walks from newest to oldest and prefers an image that surrounds the centre with the full border
// on each side. Failing that, it returns the one that falls short by the fewest pixels. *pbCovered
// is also TRUE when nothing was found, so the returned pointer has to be tested first.
CHART_IMAGE* T_CHART_pGetChartImage(POINT* pptCenterMM, S32 nChartRotation, S32 nChartScale, POINT* pptCenterRel,
                                    BOOLEAN* pbCovered, BOOLEAN, BOOLEAN bHasOffset, const char* ChartPathString,
                                    U8 ChartTransparency, U8 Chart_Type, BOOLEAN bOldEyes) {
    const U8 type = Chart_Type == CHART_TYPE_POPUP ? (U8)CHART_TYPE_MAIN : Chart_Type;
    const S32 left = s_nBorderPixelsLeft, right = s_nBorderPixelsRight;
    const S32 bottom = s_nBorderPixelsBottom, top = s_nBorderPixelsTop;
    const SourceScale scale = sSourceScale(bOldEyes);
    ImageLock lock;
    CHART_IMAGE *covering = nullptr, *partial = nullptr;
    POINT coveringAt{0, 0}, partialAt{0, 0};
    S32 bestOvershoot = kMaxOvershoot;
    // A null path skips the walk and gives null.
    for (CHART_IMAGE* img = ChartPathString ? s_pNewest : nullptr; img; img = img->pOlder) {
        if (img == s_pBeingDrawn) continue;
        if (img->nChartScale != nChartScale || img->bChartView != 1 || img->QuarvisTransparency != ChartTransparency ||
            img->Chart_Type != type || strncmp(img->PathID, ChartPathString, sizeof img->PathID) != 0)
            continue;
        const S32 rotation = T_CHART_nAbsRotationDiff(img->nChartRotation, nChartRotation);
        if (bHasOffset && rotation > kMaxOffsetRotation) continue;
        // Once a covering image is found, another replaces it only if it is completely rendered
        // and either more suitable or closer in rotation. Ties keep the newer one.
        if (covering) {
            if (!img->bRenderComplete) continue;
            const bool better = img->nSuitability > covering->nSuitability ||
                                rotation < T_CHART_nAbsRotationDiff(covering->nChartRotation, nChartRotation);
            if (!better) continue;
        }
        const POINT p = ptPositionIn(img, pptCenterMM, scale);
        const S32 w = img->pBitmap->pixels_wide, h = img->pBitmap->pixels_high;
        if (p.x <= 0 || p.x >= w || p.y <= 0 || p.y >= h) continue;
        // With a width of 1000 and borders of 400 left and right, p.x has to lie in 401..599.
        if (left < p.x && p.x < w - right && bottom < p.y && p.y < h - top) {
            covering = img;
            coveringAt = p;
            continue;
        }
        auto over = [](S64 v) { return v > 0 ? v : 0; };
        // Adds up the missing pixels of the four sides: a left border of 400 with p.x at 380 lacks
        // 20, a bottom border of 300 with p.y at 250 lacks 50, together 70. The strict comparison
        // below keeps the newer image on a tie and refuses 3584 or more.
        const S64 overshoot = over((S64)left - p.x) + over((S64)p.x + right - w) + over((S64)bottom - p.y) +
                              over((S64)top + p.y - h);
        if (overshoot < bestOvershoot) {
            bestOvershoot = (S32)overshoot;
            partial = img;
            partialAt = p;
        }
    }
    CHART_IMAGE* result = covering ? covering : partial;
    if (pbCovered) *pbCovered = covering || !partial ? TRUE : FALSE;
    if (result) {
        // Counts as a use, so this image is recycled later. It is done after the walk because it
        // changes the links the walk follows.
        vMoveToNewest(result);
        if (pptCenterRel) *pptCenterRel = covering ? coveringAt : partialAt;
    }
    return result;
}

BOOLEAN T_CHART_bIsChartImageSuitable(NAV_VIEW_INFO* pNVI, CHART_IMAGE* pChartImage, CHART_IMAGE* pExistingChartImage,
                                      S32 nOverZoom, S32 nSuitability, BOOLEAN bCoveredByView, BOOLEAN bChartView,
                                      BOOLEAN bCoveredByImage) {
    // Runs without the image lock. nSuitability and bCoveredByView are by-value parameters passed
    // on by address, so what the chooser writes there is used below but does not reach the caller.
    const ERRORCODE rc =
        T_CHART_eChooseView(CHART_FILETYPE_ZV1, pNVI->nChartScale, &pNVI->ptOffsetCenterMM, &pChartImage->MapContext,
                            &pChartImage->ptCenterRel, nOverZoom, &nSuitability, &bCoveredByView, bChartView,
                            pNVI->bOldEyes);
    const MAPVIEW2& view = pChartImage->MapContext.sMapView;
    // With no view to draw, the answer is TRUE even without an existing image, so TRUE does not
    // prove that there is one.
    if (rc != CH2_SUCCESS || view.sLeftBottomInMM.y == view.sRightTopInMM.y) return TRUE;
    if (!pExistingChartImage) return FALSE;
    // A view that would cover the pane beats an existing image that does not, whatever its
    // rotation or suitability.
    if (!bCoveredByImage && bCoveredByView) return FALSE;
    S32 rotation, suitability;
    {
        ImageLock lock;
        rotation = pExistingChartImage->nChartRotation;
        suitability = pExistingChartImage->nSuitability;
    }
    // A rotation difference of 5 degrees with equal suitability still passes; 6 degrees does not.
    return T_CHART_nAbsRotationDiff(rotation, pNVI->nChartRotation) <= kReuseRotation && suitability >= nSuitability
               ? TRUE
               : FALSE;
}

void T_CHART_vGetBorderPixels(S32* pnLeft, S32* pnRight, S32* pnBottom, S32* pnTop) {
    *pnLeft = s_nBorderPixelsLeft;
    *pnRight = s_nBorderPixelsRight;
    *pnBottom = s_nBorderPixelsBottom;
    *pnTop = s_nBorderPixelsTop;
}

// The margins in pixels that T_CHART_pGetChartImage next asks for around the requested centre.
void T_CHART_vSetBorderPixels(S32 nLeft, S32 nRight, S32 nBottom, S32 nTop) {
    s_nBorderPixelsLeft = nLeft;
    s_nBorderPixelsRight = nRight;
    s_nBorderPixelsBottom = nBottom;
    s_nBorderPixelsTop = nTop;
}

S32 T_CHART_s32ChartImageCount(void) {
    return s_nChartImageCount;
}

// The range check uses the full array, not the current count, so images that are on no list can be
// reached too.
CHART_IMAGE* T_CHART_pChartImage(S32 nIndex) {
    return nIndex >= 0 && nIndex < T_CHART_IMAGES ? &s_aChartImage[nIndex] : nullptr;
}

CHART_IMAGE* T_CHART_pZQLImage(BOOLEAN bRight) {
    return bRight ? &s_s_aChartImageZQLRight : &s_aChartImageZQLMain;
}

CHART_IMAGE* T_CHART_pNewestChartImage(void) {
    // The lock covers only the reading of the pointer; the list may change as soon as this
    // returns. Null means no image is in use.
    ImageLock lock;
    return s_pNewest;
}

CHART_IMAGE* T_CHART_pOldestChartImage(void) {
    ImageLock lock;
    return s_pOldest;
}

// --- Chart memory ---

void* T_CHART_pvMalloc(U32 nBytes) {
    // Rounds up to a multiple of 8, so 13 bytes take 16 and each block keeps the buffer's
    // alignment. A request that would use up everything left is fatal, not only one that exceeds
    // it.
    const U64 size = ((U64)nBytes + 7) & ~(U64)7;
    if (size >= (U64)(s_pbMallocPosition - s_aChartBitmapBuffer)) ERROR_FATAL("T_CHART_pvMalloc failed.");
    s_pbMallocPosition -= size;
    // Counts the whole images that still fit below the new position. If there are fewer than
    // before, the lists are rebuilt, which drops all cached pictures.
    const S32 slots = (S32)((s_pbMallocPosition - s_aChartBitmapBuffer) / T_CHART_IMAGE_BYTES);
    if (slots < s_nChartImageCount) {
        ImageLock lock;
        s_nChartImageCount = slots;
        vChainFreeList(slots);
    }
    // Clearing comes after the lists have shrunk, so no listed image loses its pixels to it.
    memset(s_pbMallocPosition, 0, (size_t)size);
    return s_pbMallocPosition;
}

U32 T_CHART_u32ChartMemoryLeft(void) {
    const size_t left = (size_t)(s_pbMallocPosition - s_aChartBitmapBuffer);
    // T_CHART_pvMalloc refuses a request equal to what is left, so 8 bytes are held back: with 64
    // left, 56 succeeds and 57, rounded to 64, does not.
    return left >= 8 ? (U32)(left - 8) : 0;
}

// Blocks handed out earlier are given up, since later allocations and images use the same bytes.
// The lists are not rebuilt here; T_CHART_vInvalidateChartImages or T_CHART_vInitChartImages
// brings the regained images back.
void T_CHART_vFreeAll(void) {
    s_pbMallocPosition = s_aChartBitmapBuffer + T_CHART_BITMAP_BUFFER_BYTES;
    s_nChartImageCount = T_CHART_IMAGES;
}

// Reserves nothing: the address is the start of the shared buffer, where the pixels of image 0
// also lie.
void* T_CHART_vpAlloc(void) {
    return s_aChartBitmapBuffer;
}

/*
 * Opens a chart card, renders its surroundings of a position into a caller's bitmap, and converts
 * positions to pixels. ClCreateInstance or ClCreatePath must have left a nonzero iUTMZone before
 * ClRenderChart will draw. A render puts unrotated tiles into the instance's square work bitmap,
 * copies them rotated into the output, then labels the output itself. It leaves its scale and
 * bBitmapValid in the instance, and ClCalcPixelCoord answers from those. Conversions use the zone
 * of the open card, which is global and not kept per call.
 */
#include "lakechart/chartlib.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "lakechart/cl_utm.h"
#include "lakechart/qmk_colors.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_render.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/qmk_textenum.h"
#include "lakechart/qmk_tiles.h"
#include "lakechart/qmk_labels.h"
#include "lakechart/qmk_torvane.h"
#include "lakechart/text_images.h"

// ClRenderChart raises the stage flags one after another while the first stays 1 throughout. Its
// returns all pass through clearFlags, so a stage flag still set means the render has not come
// back.
int g_bIsClChartRenderCalled = 0;
int g_bIsRenderingChart = 0;
int g_bIsRotatingAndCopyingChart = 0;
int g_bIsTextImagesInitCalled = 0;
int g_bIsChartPostProcessing = 0;
int g_eUnitType = 0;

namespace {

// Bytes of the library heap that must remain beside a new work bitmap. A side of 500 needs 250000
// + 259072 = 509072 free bytes, or the render is refused.
constexpr long kHeapSlack = 259072;
constexpr int kGrey = 0x404040;
constexpr int kTextSize = 18;

// path + "Tkmark/" into folder; false when it does not fit.
bool cardFolder(const char* path, char folder[128]) {
    // snprintf returns the length it needed, so 128 already means a lost character. "Tkmark/"
    // takes 7, which leaves at most 120 characters for the path.
    const int n = snprintf(folder, 128, "%sTkmark/", path ? path : "");
    return n > 0 && n < 128;
}

// Opens the card of the instance's folder: its zone, 0 when it cannot be opened.
int openCard(ClChartInstance* instance, const char* path) {
    // Cleared before the card is tried, so pixels drawn from the previous card stop counting even
    // if the new one fails to open.
    instance->bBitmapValid = 0;
    if (!cardFolder(path, instance->szChartPath)) {
        instance->szChartPath[0] = '\0';
        return 0;
    }
    return QMKToZvlInit(instance->szChartPath);
}

// Whole metres of the card's zone.
bool toUtm(double latitude, double longitude, int* easting, int* northing) {
    double e, n;
    int zone = 0;
    if (Convert_Geodetic_To_UTM(latitude, longitude, UTMZone, &zone, nullptr, &e, &n,
                                (int)QmkZvl_lGetUtmZoneHemisphere()) != 0)
        return false;
    *easting = CL_iTrunc(e);
    *northing = CL_iTrunc(n);
    return true;
}

// The same projection as toUtm but with the fraction kept, for the slope and length measurements
// of ClRenderChart. The point goes in as degrees, x being the longitude, and is overwritten with
// metres.
DPOINT projected(double latitude, double longitude) {
    DPOINT p = {longitude, latitude};
    char text[8];
    ConvertLatLontoUTM(&p, UTMZone, text, (int)QmkZvl_lGetUtmZoneHemisphere());
    return p;
}

void clearFlags() {
    g_bIsClChartRenderCalled = g_bIsRenderingChart = g_bIsRotatingAndCopyingChart = 0;
    g_bIsTextImagesInitCalled = g_bIsChartPostProcessing = 0;
}

// Ends a render that had already begun to change the work bitmap. The old palette comes back but
// the old pixels do not, hence the cleared bBitmapValid.
ClError fail(ClChartInstance* instance, const ClPalette& saved, ClError error) {
    PaletteCopy(&instance->bmChart.palette, &saved);
    instance->bBitmapValid = 0;
    clearFlags();
    return error;
}

// Limits a pixel to -65536..65536 before it is narrowed to int. A position far outside the bitmap
// thus keeps its side instead of wrapping around.
int clampPixel(long long v) {
    return v > 65535 ? 65536 : v < -65536 ? -65536 : (int)v;
}

}  // namespace

ClInstanceHandle ClCreateInstance(const char* path) {
    if (ClFreeMemorySize() <= 0) return nullptr;
    ClChartInstance* instance = static_cast<ClChartInstance*>(cl_malloc(sizeof(ClChartInstance)));
    if (!instance) return nullptr;
    // The memory comes from cl_malloc, so no constructor has run. The zeros stand in for one, and
    // ClDestroyInstance may be called before the first render has filled anything.
    memset(instance, 0, sizeof *instance);
    BmInit(&instance->bmChart);
    instance->iUTMZone = openCard(instance, path);
    if (instance->iUTMZone == 0) {
        QMKToZvlClose();
        BmDestroy(&instance->bmChart);
        cl_free(instance);
        return nullptr;
    }
    return instance;
}

void ClDestroyInstance(ClInstanceHandle handle) {
    if (!handle) return;
    QMKToZvlClose();
    BmDestroy(&handle->bmChart);
    TextImagesDestroy(&handle->textImages);
    cl_free(handle);
}

// On failure only the pixels are freed: the instance and its palette stay. The zero iUTMZone then
// makes ClRenderChart and ClBeginEnumObjectsText refuse until another path opens.
void ClCreatePath(ClInstanceHandle handle, const char* path) {
    if (!handle) return;
    handle->iUTMZone = openCard(handle, path);
    if (handle->iUTMZone == 0) {
        QMKToZvlClose();
        BmDestroy(&handle->bmChart);
    }
}

// Needs no instance. A path too long for the folder buffer gives 0 and an empty name, provided the
// name has room for the NUL.
CL_BOOL ClChartCardName(const char* path, char* name, int size) {
    char folder[128];
    if (!cardFolder(path, folder)) {
        if (name && size > 0) name[0] = '\0';
        return 0;
    }
    return QMKGetCardName(folder, name, size) ? 1 : 0;
}

int ClGetChartPalette(ClInstanceHandle handle, ClPalette** palette) {
    *palette = handle ? &handle->bmChart.palette : nullptr;
    return 0;
}

double ClAdjustToClosestScale(double scale) {
    return AdjustToClosestScale(scale);
}

ClError ClRenderChart(ClInstanceHandle instance, ClRenderChartParams* params, ClBitmap* bitmap,
                      ClAbortCallback abortCallback, void* cookie) {
    g_bIsClChartRenderCalled = 1;
    // Nothing is touched for a request the render cannot meet.
    if (!instance || !params || !bitmap || !bitmap->pData || bitmap->iWidth < 1 || bitmap->iHeight < 1) {
        clearFlags();
        return clError_ChartMemAlloc;
    }
    if (instance->iUTMZone == 0) {
        instance->bBitmapValid = 0;
        clearFlags();
        return clError_ChartFileIo;
    }
    int E, N;
    const double lat = params->dblLatitude, lon = params->dblLongitude;
    // A NaN scale would slip past the "<= 0" test, which is why isfinite is asked as well.
    if (!toUtm(lat, lon, &E, &N) || !isfinite(params->dblScale) || params->dblScale <= 0) {
        instance->bBitmapValid = 0;
        clearFlags();
        return clError_InvalidLatLon;
    }

    // The grid convergence, as whole degrees.
    const DPOINT west = projected(lat, lon - 0.17), east = projected(lat, lon + 0.17);
    const float convergence = (float)(atan((east.y - west.y) / (east.x - west.x)) * 57.29564553093965);
    // Grid north differs from true north by the convergence, so even a north-up chart is turned.
    // With heading 0 and a convergence of 2 degrees, R is -2 and becomes 358. One wrap each way is
    // applied, and exactly 360 stays 360.
    int R = (params->bIsNorthUp ? 0 : params->iHeadingRotation) - ININT(convergence);
    if (R > 360) R -= 360;
    if (R < 0) R += 360;

    // The scale, corrected by the UTM length of a one-minute diagonal.
    const double dlat = 0.008333333767950535, dlon = 0.008333333333333333 / cos(lat * 0.017453333333333335);
    const DPOINT ne = projected(lat + dlat, lon + dlon), sw = projected(lat - dlat, lon - dlon);
    const double D = sqrt((ne.x - sw.x) * (ne.x - sw.x) + (ne.y - sw.y) * (ne.y - sw.y));
    // D is near 2619 m where the projection keeps lengths, which makes the factor about 1. The
    // result goes back into the caller's record, so dblScale must be set afresh before that record
    // is used for another render, or the correction is applied twice.
    params->dblScale = params->dblScale * 0.00038180711727135394 * D;
    double scale = params->dblScale;

    ClPalette saved;
    // The palette that fail() puts back. Without pixels there is no earlier render to return to,
    // so it holds the grey alone.
    if (instance->bmChart.pixels) {
        PaletteCopy(&saved, &instance->bmChart.palette);
    } else {
        PaletteClear(&saved);
        int index;
        PaletteColorAdd(&saved, kGrey, &index);
    }

    // The work bitmap: the output's diagonal, so that any rotation of the output fits.
    const long long w = bitmap->iWidth, h = bitmap->iHeight;
    // The square root is taken with 8 fraction bits, so the squared sum is scaled by 256 and must
    // still fit 32 bits. An output of 300 by 400 needs a side of about 500; 2896 by 2896 still
    // fits, 4096 by 1 does not.
    const unsigned long long diagonal = (unsigned long long)(w * w + h * h) * 256;
    if (diagonal > 0xFFFFFFFFull) return fail(instance, saved, clError_ChartMemAlloc);
    const int side = (int)(FxSqrt((unsigned)diagonal) >> 8);
    ClPaletteBitmap& work = instance->bmChart;
    if (!BmIsValid(&work) || work.width < side || work.height < side) {
        instance->bBitmapValid = 0;
        // Freed before the heap is measured, so the old pixels count as room for the new ones.
        BmDestroy(&work);
        const long room = ClFreeMemorySize() - kHeapSlack;
        // A separate copy is needed because BmCreate zeroes the whole bitmap, palette included,
        // before it reads the source palette.
        const ClPalette palette = work.palette;
        if (room <= 0 || room < (long long)side * side || !BmCreate(&work, side, side, &palette)) {
            work.palette = palette;
            clearFlags();
            return clError_ChartMemAlloc;
        }
    }

    g_bIsRenderingChart = 1;
    // Grey goes first into the emptied palette and so gets index 0. Whatever the tiles leave
    // undrawn shows it.
    PaletteClear(&work.palette);
    int grey;
    PaletteColorAdd(&work.palette, kGrey, &grey);
    BmClear(&work, grey);
    int dbError = 0;
    ClPaletteBitmap* drawn = TarnmarkToVlaneImage(
        instance, side, side, E, N, &scale, params->iLakeLevelOffset, params->iHighLightXQLakes,
        params->iSeamless, R, params->iWantDepthColors, params->iWantContourLines, params->iHighlightDepth,
        params->iHighlightDepthRange, params->bShowSafetyDepths ? 1 : 0, params->iSafetyDepth, 0, abortCallback,
        cookie, &dbError);
    g_bIsRenderingChart = 0;
    if (dbError) return fail(instance, saved, clError_ChartDbAccess);
    if (!drawn) return fail(instance, saved, clError_ChartRenderAbort);

    instance->bBitmapValid = 1;
    // The scale the tiles were drawn at, in 1/256 metre, gives the work bitmap's corner. For side
    // 500 and scale 2.5 it is 640, and 250 * 640 / 256 puts the origin 625 m west and south of the
    // centre.
    const long long s256 = (long long)floor(scale * 256);
    instance->iBitmapOriginX = (int)(E - (((long long)(side / 2) * s256 + 128) >> 8));
    instance->iBitmapOriginY = (int)(N - (((long long)(side / 2) * s256 + 128) >> 8));
    instance->lastParams = *params;
    instance->lastParams.iHeadingRotation = R;
    instance->dblBitmapScale = scale;

    // The tiles were drawn from the top row down: a work bitmap kept from a larger output holds
    // them in its top side rows, so the centre is counted from its top.
    g_bIsRotatingAndCopyingChart = 1;
    // With a work height of 600 and a side of 500, the centre row is 100 + 250 = 350.
    BmRotateCopy(&work, side / 2, work.height - side + side / 2, R, bitmap->pData, bitmap->iWidth,
                 bitmap->iHeight);
    g_bIsRotatingAndCopyingChart = 0;

    QMKPostRotationContext context;
    memset(&context, 0, sizeof context);
    context.instance = instance;
    PaletteCopy(&context.output.palette, &work.palette);
    context.output.width = bitmap->iWidth;
    context.output.height = bitmap->iHeight;
    // Borrowed from the caller: this bitmap must not go through BmDestroy, unlike context.symbol.
    context.output.pixels = bitmap->pData;
    context.centreEasting = E;
    context.centreNorthing = N;
    context.rotation = R;
    BmInit(&context.symbol);
    g_bIsTextImagesInitCalled = 1;
    const ClError textResult = TextImagesInit(&instance->textImages, instance->szChartPath, kTextSize);
    g_bIsTextImagesInitCalled = 0;
    g_bIsChartPostProcessing = 1;
    const int labelled = QMKPostRotationProcessing(
        &context, side, side, E, N, instance->dblBitmapScale, params->iLakeLevelOffset, params->iHighLightXQLakes,
        params->iWantDepthColors, params->iWantContourLines, params->iHighlightDepth, params->iHighlightDepthRange,
        params->bShowSafetyDepths ? 1 : 0, params->iSafetyDepth, abortCallback, cookie);
    g_bIsChartPostProcessing = 0;

    // The first failure in this order is reported. A failed TextImagesInit does not stop the
    // labelling, so its error is only picked up here.
    ClError result = !labelled           ? clError_ChartRenderAbort
                     : textResult        ? textResult
                     : context.textResult ? context.textResult
                                          : context.symbolResult;
    BmDestroy(&context.symbol);
    TextImagesDestroy(&instance->textImages);
    // Labelling works on the context's palette, and the output's pixels are indices into it.
    // Copying it back lets ClGetChartPalette hand out the colours that belong to them.
    PaletteCopy(&work.palette, &context.output.palette);
    if (result != clError_Success) instance->bBitmapValid = 0;
    clearFlags();
    return result;
}

int ClCalcPixelCoord(ClInstanceHandle instance, const ClRenderChartParams* params, const ClBitmap* bitmap,
                     double latitude, double longitude, int* x, int* y) {
    *x = *y = 0;
    if (!instance || !instance->bBitmapValid || !params || !bitmap) return 0;
    int Ec, Nc, Ep, Np;
    if (!toUtm(params->dblLatitude, params->dblLongitude, &Ec, &Nc) || !toUtm(latitude, longitude, &Ep, &Np))
        return 0;
    const double scaled = floor(instance->dblBitmapScale * 256);
    // Written as !(>= 1) so that NaN is refused too. A scale under 1/256 would otherwise become a
    // zero divisor.
    if (!(scaled >= 1) || scaled > 2147483647.0) return 0;
    const long long s = (long long)scaled;
    const long long w2 = bitmap->iWidth / 2, h2 = bitmap->iHeight / 2;
    // At 2.5 metres per pixel s is 640, so a point 100 m east of the centre gives w2 + 25600 /
    // 640, 40 pixels to the right.
    long long px = w2 - (((long long)Ec - Ep) * 256) / s;
    long long py = h2 - (((long long)Nc - Np) * 256) / s;
    if (params->iHeadingRotation != 0) {
        const int a = FxAngleFromDegrees(params->iHeadingRotation);
        const long long c = FxCos(a), sn = FxSin(a);
        const long long dx = 256 * px - 256 * w2, dy = 256 * py - 256 * h2;
        // Offsets, sine and cosine each carry 8 fraction bits. The first shift drops the product
        // back to 8, and the added 128 rounds the last shift to the nearest pixel.
        const long long rx = (256 * w2 + 128 + ((dx * c) >> 8) - ((dy * sn) >> 8)) >> 8;
        const long long ry = (256 * h2 + 128 + ((dx * sn) >> 8) + ((dy * c) >> 8)) >> 8;
        px = rx;
        py = ry;
    }
    *x = clampPixel(px);
    *y = clampPixel(py);
    return 1;
}

// The outputs are UTM metres, not pixels. The result is 0 on failure as well, so a caller that
// must notice one has to preset the outputs.
int GeoToBitmapCoord(double latitude, double longitude, int* easting, int* northing) {
    toUtm(latitude, longitude, easting, northing);
    return 0;
}

TorvaneRequest* ClQMKPilotInit(double latitude, double longitude, double pickRadius, int maxTrackPoints, int unused,
                               double trackPointSpacing, char* text, int* depth, int azimuths[2],
                               int deeperSides[2], int userSides[2]) {
    int E, N;
    if (!toUtm(latitude, longitude, &E, &N)) return nullptr;
    return QMKTorvaneInit(E, N, pickRadius, maxTrackPoints, unused, trackPointSpacing, text, depth, azimuths,
                          deeperSides, userSides);
}

// The handle is nulled before any check, so it is never left stale. After a 1 it is passed to
// ClEnumNextObjectText and finally to ClEndEnumObjectsText.
int ClBeginEnumObjectsText(ClInstanceHandle instance, int, double latitude, double longitude, double radius,
                           double scale, ClEnumTextHandle* handle) {
    *handle = nullptr;
    int E, N;
    if (!instance || instance->iUTMZone == 0 || !toUtm(latitude, longitude, &E, &N)) return 0;
    QMKTextEnum* e = nullptr;
    if (!QMKBeginEnumObjectsText(E, N, radius, scale, &e)) return 0;
    *handle = e;
    return 1;
}

int ClEnumNextObjectText(ClEnumTextHandle handle, char* buffer, int bufferSize) {
    // A buffer without room for the terminator takes nothing.
    if (!buffer || bufferSize < 1) return 0;
    return QMKEnumNextObjectText(static_cast<QMKTextEnum*>(handle), buffer, bufferSize - 1) ? 1 : 0;
}

void ClEndEnumObjectsText(ClEnumTextHandle handle) {
    QMKEndEnumObjectsText(static_cast<QMKTextEnum*>(handle));
}

void ClSetLayerType(int type) {
    g_eLayerType = type;
}

void SetOverlayInProgressXQ(int flag) {
    g_bRenderingOverlay = flag;
}

void ClSetUnitType(int type) {
    g_eUnitType = type;
}

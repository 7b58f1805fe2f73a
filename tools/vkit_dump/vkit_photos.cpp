// The listing of `vkit_dump FILE photos` (see the header). Everything between the recovery point and
// the reads is plain data: no object with a destructor lives there.
#include "vkit_photos.h"

#include <stdarg.h>
#include <string.h>

#include <memory>

#include "chartsource/u_chart_cache.h"
#include "vectorkit/gp_apchart.h"

namespace vkit_photos {

// Lists the photos of a photo chart through one of six index searches, or through all six in turn.
// VKIT_bPhotos prints the chart information's status, picks the search from the scale and device
// options and runs the batch loop under a recovery call. The loop asks ulSearch for one batch
// after another, and the section and photo buffers in LISTING carry the search from call to call.
// The enumerators' order is also the search number printed, and KINDS has to stay last because it
// ends the loop over them.
enum KIND { BEST, BEST_DEVICE, VIEW, VIEW_DEVICE, ALL, ALL_DEVICE, KINDS };

struct LISTING {
    S32 slot;
    VKIT_PHOTOS_OPTIONS o;
    FILE* out;
    AP_CHARTINFO info;
    AP_CHARTCONFIG config;
    AP_SECTIONCONTEXT section;
    AP_TOPDOWN_INFO_PHOTOS photos;
    KIND kind;
};

void say(LISTING* w, const char* format, ...) {
    if (!w->out) return;
    va_list a;
    va_start(a, format);
    vfprintf(w->out, format, a);
    va_end(a);
}

// Runs the search chosen by w->kind: first is 1 to start it and 0 for the next batch. Only the two
// BEST kinds use the scale, and the two ALL kinds ignore the view as well. ALL_DEVICE is handled
// by the default branch.
ERRORCODE ulSearch(LISTING* w, SINT first) {
    const VKIT_PHOTOS_OPTIONS& o = w->o;
    const S32 l = o.s32West, b = o.s32South, r = o.s32East, t = o.s32North;
    switch (w->kind) {
        case BEST:
            return ap_GetBestTopdownPhotosInfoInView(w->slot, &w->config, first, o.dScale, l, b, r, t,
                                                     &w->section, &w->photos);
        case BEST_DEVICE:
            return ap_GetBestTopdownPhotosInfoInViewInDevice(w->slot, &w->config, first, o.dScale, l, b, r, t,
                                                             &w->section, &w->photos);
        case VIEW:
            return ap_GetTopdownPhotosInfoInView(w->slot, &w->config, first, l, b, r, t, &w->section,
                                                 &w->photos);
        case VIEW_DEVICE:
            return ap_GetTopdownPhotosInfoInViewInDevice(w->slot, &w->config, first, l, b, r, t, &w->section,
                                                         &w->photos);
        case ALL:
            return ap_GetAllTopDownHandles(w->slot, &w->config, 100, first, &w->section, &w->photos);
        default:
            return ap_GetTopDownHandlesInDevice(w->slot, &w->config, 100, first, &w->section, &w->photos);
    }
}

void vInfo(void* p) {
    LISTING* w = static_cast<LISTING*>(p);
    // The status is only printed. An error reported here does not stop the listing; only a failed
    // read does.
    say(w, "info 0x%X\n", (unsigned)ap_ChartInfo(w->slot, &w->info));
}

void vList(void* p) {
    LISTING* w = static_cast<LISTING*>(p);
    for (int batch = 1; batch <= w->o.iMaxBatches; batch++) {
        // Only batch 1 passes the first-call flag. Passing it again would restart the search
        // instead of continuing it.
        const ERRORCODE s = ulSearch(w, batch == 1);
        say(w, "batch %d status 0x%X photos %u\n", batch, (unsigned)s, (unsigned)w->photos.iNoOfPhotos);
        // The count comes from the search, so it is also held to AP_BATCH before it indexes the
        // entries.
        for (int k = 0; k < w->photos.iNoOfPhotos && k < AP_BATCH; k++) {
            const AP_TOPDOWN_INFO& e = w->photos.sAp_TopDown_Info[k];
            say(w, "  photo \"%s\" box %d %d %d %d resolution %u %u range %u %u\n", (const char*)e.ucFilePath,
                (int)e.sAreaCovered.sLowerLeft.ilongitude, (int)e.sAreaCovered.sLowerLeft.ilatitude,
                (int)e.sAreaCovered.sUpperRight.ilongitude, (int)e.sAreaCovered.sUpperRight.ilatitude,
                (unsigned)e.usXResolution, (unsigned)e.usYResolution, (unsigned)e.usLowerRange,
                (unsigned)e.usUpperRange);
        }
        // A full batch is the only status that asks for another call: with batches of ten, 23
        // photos come as 10, 10 and 3. iMaxBatches ends the loop if the index keeps reporting full
        // batches.
        if (s != AP_BATCH_FULL) break;
    }
}

}  // namespace vkit_photos

bool VKIT_bPhotos(S32 s32Slot, const VKIT_PHOTOS_OPTIONS& options, FILE* out) {
    using namespace vkit_photos;
    std::unique_ptr<LISTING> w(new LISTING());
    w->slot = s32Slot;
    w->o = options;
    w->out = out;
    w->config = {s32Slot, {0, 0}};
    bool whole = U_CHART_CACHE_bRunWithRecovery(vInfo, w.get()) != FALSE;
    // A scale above 0 selects the search that filters by scale, and 0 the plain view search;
    // bDevice then picks the variant of either. The default options, scale 1 and bDevice true,
    // give BEST_DEVICE.
    const KIND chosen =
        options.dScale > 0 ? (options.bDevice ? BEST_DEVICE : BEST) : (options.bDevice ? VIEW_DEVICE : VIEW);
    for (int k = 0; whole && k < KINDS; k++) {
        // Without bAll the loop passes over all kinds but the chosen one, so a single search runs
        // and no search number is printed.
        if (!options.bAll && k != chosen) continue;
        w->kind = (KIND)k;
        if (options.bAll) say(w.get(), "search %d\n", k);
        whole = U_CHART_CACHE_bRunWithRecovery(vList, w.get()) != FALSE;
    }
    if (!whole && out) fprintf(out, "read failed: listing abandoned\n");
    return whole;
}

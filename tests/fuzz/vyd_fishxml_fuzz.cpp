// A lake's "fish.xml" through the species file reader: whatever it holds, the table keeps to its
// limits, counts cover exactly the filled elements and every name is terminated.

#include <stdint.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/vyd_fishsearch.h"
#include "runtime/l_log.h"

namespace {

// The search stops after size bytes, so a name that fills its array with no zero byte is reported
// rather than read past its end.
bool bTerminated(const char* text, size_t size) {
    return memchr(text, 0, size) != nullptr;
}

bool bZero(const void* p, size_t n) {
    const U8* b = static_cast<const U8*>(p);
    for (size_t i = 0; i < n; i++)
        if (b[i]) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tessix_test::TempDir dir;
    opt_nolog = TRUE;
    const std::string path = dir.file("fish.xml");
    if (!tessix_test::writeBytes(path, std::vector<U8>(data, data + size))) abort();
    CFishSearch* e = CFishSearch::instance();
    // Any content, even an empty file, must give a true result; false aborts the run. The engine
    // instance is shared by all inputs, so the table checks below also catch entries left by an
    // earlier one.
    if (!e->bParseXmlFile(path.c_str())) abort();
    const VYD_FISH_SEARCH_INFO& t = *e->pGetSearchCondition();
    if (t.s32MaxFishInfo < 0 || t.s32MaxFishInfo > VYD_MAX_SPECIES) abort();
    for (int i = 0; i < VYD_MAX_SPECIES; i++) {
        const SINGLE_FISH_INFO& sp = t.sFishInfo[i];
        // With a count of 3, elements 0 to 2 get the full checks and those from 3 on must be zero.
        // The zero test runs from the start of the element, so it relies on the name, season count
        // and first season being its leading members.
        if (i >= t.s32MaxFishInfo) {
            // A dropped species leaves nothing behind (its name and first season).
            if (!bZero(&sp, sizeof sp.cFishSpeciesName + sizeof sp.s32FishSeason + sizeof sp.sFishSeason[0]))
                abort();
            continue;
        }
        // Termination is tested first because the name is then passed on as a C string. The season
        // count is bounded here before it limits the loop below.
        if (!bTerminated(sp.cFishSpeciesName, sizeof sp.cFishSpeciesName) || !sp.cFishSpeciesName[0] ||
            e->bCheckInvalidSpecies(sp.cFishSpeciesName) || sp.s32FishSeason < 1 ||
            sp.s32FishSeason > VYD_MAX_SEASONS)
            abort();
        for (int j = 0; j < sp.s32FishSeason; j++) {
            const FISH_INFO_SEASON& se = sp.sFishSeason[j];
            if (!bTerminated(se.cFishInfoSeasonName, sizeof se.cFishInfoSeasonName) ||
                se.s32FishTimeofDay < 1 || se.s32FishTimeofDay > VYD_MAX_TIMES_OF_DAY)
                abort();
            for (int k = 0; k < se.s32FishTimeofDay; k++) {
                const FISH_INFO_SPECIES_CONDITION& c = se.sFishTimeofDay[k].sSpeciesCondition;
                if (c.sFishSpeciesSearchInfo.s32SearchInfo < 0 ||
                    c.sFishSpeciesSearchInfo.s32SearchInfo > VYD_MAX_ENTRIES ||
                    c.sFishSpeciesSearchInfo.cMsg || c.s32SearchInfoOthers < 0 ||
                    c.s32SearchInfoOthers > VYD_MAX_ADJUSTMENTS)
                    abort();
                // The count was checked against VYD_MAX_ADJUSTMENTS above, so the index stays in
                // range.
                for (int o = 0; o < c.s32SearchInfoOthers; o++)
                    if (!bTerminated(c.sOtherInfo[o].cSearchInfoName, sizeof c.sOtherInfo[o].cSearchInfoName))
                        abort();
            }
        }
    }
    return 0;
}

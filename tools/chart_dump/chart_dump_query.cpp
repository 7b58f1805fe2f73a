// Runs the chart task's proximity search through the C interface, as the chart-info task does:
// the chart folders become the chart set, the view is set to the scale, and every getter of every
// item is printed. For stations, the texts of the info window and the day series from the local
// midnight before now (--now, seconds since 1970; default the search's day of 2012-06-01).

#include "chart_dump_query.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cmath>
#include <string>
#include <vector>

#include "chartengine/capi/jub_quillet_interface.h"

namespace {

// Returns 2, so a wrong command line can be told from a search that found nothing, which ends with
// 1.
int usage() {
    fprintf(stderr,
            "usage: chart_dump query DIR... --at LAT,LON --radius M --mpp X [--tz S] [--now T] "
            "[--units metric]\n");
    return 2;
}

// A line with length 0 prints nothing, so a caller can pass entries of a zeroed array that were
// not filled in.
void info(const char* what, const VOSSARTINFO& line) {
    if (line.s32InfoLength > 0) printf("  %s: %s\n", what, line.cTemp);
}

}  // namespace

int chartDumpQuery(int argc, char** argv) {
    std::vector<std::string> folders;
    double lat = 0, lon = 0, radius = -1, mpp = -1;
    // Noon UTC of the default day. The twelve hours keep any --tz of less than half a day, east or
    // west, inside the same local date.
    long long now = 1338508800LL + 12 * 3600;
    int tz = 0;
    bool at = false, metric = false;
    for (int i = 0; i < argc; i++) {
        const std::string a = argv[i];
        // An option given as the last word has no value, so its own branch is skipped and the "--"
        // test further down answers with the usage text.
        const bool value = i + 1 < argc;
        if (a == "--at" && value) {
            // Both numbers must be read: "--at 10" converts just one, at stays false and the run
            // ends in usage.
            at = sscanf(argv[++i], "%lf,%lf", &lat, &lon) == 2;
        } else if (a == "--radius" && value) {
            radius = atof(argv[++i]);
        } else if (a == "--mpp" && value) {
            mpp = atof(argv[++i]);
        } else if (a == "--tz" && value) {
            tz = atoi(argv[++i]);
        } else if (a == "--now" && value) {
            now = atoll(argv[++i]);
        } else if (a == "--units" && value) {
            metric = strcmp(argv[++i], "metric") == 0;
        } else if (a.rfind("--", 0) == 0) {
            return usage();
        } else {
            folders.push_back(a);
        }
    }
    // The comparisons are negated so that NaN, which atof can return, is refused too; "radius < 0"
    // would let it pass. The initial -1 marks both as not given. A radius of 0 is accepted, an mpp
    // of 0 is not.
    if (folders.empty() || !at || !(radius >= 0) || !(mpp > 0)) return usage();
    vInitQt();
    vInitJubChart();
    for (std::string& f : folders) vAddMapFilePath(&f[0]);
    vUpdateJubChartSource();
    SetViewSize(800, 480);
    SetViewPosition(lat, lon);
    // The view gets mpp shrunk by the cosine of the latitude, while the search below gets mpp as
    // typed. At latitude 60 an mpp of 10 sets a view scale of 5.
    SetViewScale(mpp * std::cos(lat * 3.14159265358979323846 / 180));
    vSetJubViews();
    vSetDepthUnit(metric ? Jub_Meter : Jub_Feet);
    vSetSpeedUnit(metric ? Jub_Knots : Jub_MilesPerHour);
    bSetVossartGPSTimeInSec((U32)now);
    const BOOLEAN found = bProximitySearch(lat, lon, radius, mpp, tz);
    const U32 count = u32GetQueryResultCount();
    printf("found %u\n", (unsigned)count);
    for (U32 i = 0; i < count; i++) {
        U32 attributes = 0, length = 0;
        double ilat = 0, ilon = 0;
        const ICON* icon = pGetVossartInfoAtIndex(i, &attributes, &ilat, &ilon);
        printf("item %u lat %.8f lon %.8f attributes %u icon %dx%d\n", (unsigned)i, ilat, ilon,
               (unsigned)attributes, icon ? icon->nWidth : 0, icon ? icon->nHeight : 0);
        // Each getter reports its length through the same variable, so the test must follow its
        // own call directly; the pointer is printed when the length is not 0.
        const char* name = bGetVossartInfoName(i, &length);
        if (length) printf("  %s\n", name);
        const char* type = bGetVossartInfoFeatureType(i, &length);
        if (length) printf("  %s\n", type);
        const char* description = bGetVossartInfoDescription(i, &length);
        if (length) printf("  %s\n", description);
        const char* credit = bGetVossartInfoCredit(i, &length);
        if (length) printf("  credit: %s\n", credit);
        for (U32 k = 0; k < attributes; k++) {
            const char* text = bGetVossartInfoAttrib(i, k, &length);
            if (length) printf("  %s\n", text);
        }
        VOSSARTINFO now1, lines[6], slack;
        U32 n = 0;
        memset(lines, 0, sizeof lines);
        bGetVossartInfoTide(i, &now1, lines, &n);
        if (n || now1.s32InfoLength) {
            info("tide", now1);
            for (U32 k = 0; k < n; k++) info("tide", lines[k]);
        }
        // Cleared again so that tide lines of this item cannot show up as current lines.
        memset(lines, 0, sizeof lines);
        bGetVossartInfoCurrent(i, &now1, &slack, lines, &n);
        if (n || now1.s32InfoLength) {
            info("current", now1);
            info("current", slack);
            for (U32 k = 0; k < n; k++) info("current", lines[k]);
        }
    }
    BOOLEAN tide = 0;
    if (bFindTideStation(&tide)) {
        const int shift = tz;
        // Steps back to local midnight. For now 1338552000 and tz -18000 the local second of the
        // day is 25200, which gives 1338526800, or 05:00 UTC. Adding 86400 and taking the
        // remainder again keeps the result in range when now + shift is negative, as % follows the
        // sign of its left side.
        const long long day = now - (((now + shift) % 86400) + 86400) % 86400;
        // Sized for the longest series up front, because the getters receive a bare pointer and
        // report the number of entries through n.
        std::vector<VOSSARTTIDE> heights(JUB_DAY_SERIES_MAX);
        std::vector<VOSSARTCURRENT> currents(JUB_DAY_SERIES_MAX);
        int n = 0;
        if (tide && bGetVossartTideInfo((int)day, 0, heights.data(), &n)) {
            printf("tide series %d:", n);
            for (int k = 0; k < n; k++) printf(" %.3f", heights[k].fTideHight);
            printf("\n");
        }
        if (!tide && bGetVossartCurrentInfo((int)day, 0, currents.data(), &n)) {
            printf("current series %d:", n);
            for (int k = 0; k < n; k++)
                printf(" %.2f/%.0f", currents[k].fCurrentSpeed, currents[k].fCurrentDirection);
            printf("\n");
        }
    }
    vCloseJubChart();
    return found ? 0 : 1;
}

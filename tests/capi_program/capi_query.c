/* The chart-info task as plain C: builds the chart set of one folder, runs the proximity search
 * and prints every item, then the station's day series from the local midnight before now, with
 * the same lines as chart_dump query (metric units).
 *
 *   capi_query DIR LAT LON RADIUS_M MPP TZ_SECONDS NOW_SECONDS
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "chartengine/capi/jub_quillet_interface.h"

/* Sets up the chart engine in a fixed order: initialise, add the folder, rebuild the chart set,
   then set view, units and time, and only then search. The search leaves its answers inside the
   engine, where the getters read them by item index. A text is printed only when its length is not
   zero, and info applies the same rule to tide and current lines. The closing series is a tide or
   a current one, depending on the station found. */
static void info(const char* what, const VOSSARTINFO* line) {
    if (line->s32InfoLength > 0) printf("  %s: %s\n", what, line->cTemp);
}

int main(int argc, char** argv) {
    double lat, lon, radius, mpp;
    int tz, size;
    long long nowSeconds, day;
    U32 i, k, count, attributes, length, n;
    BOOLEAN tide = 0;
    VOSSARTINFO now, slack, lines[6];
    static VOSSARTTIDE heights[JUB_DAY_SERIES_MAX];
    static VOSSARTCURRENT currents[JUB_DAY_SERIES_MAX];
    if (argc != 8) {
        fprintf(stderr, "usage: capi_query DIR LAT LON RADIUS_M MPP TZ_SECONDS NOW_SECONDS\n");
        return 2;
    }
    lat = atof(argv[2]);
    lon = atof(argv[3]);
    radius = atof(argv[4]);
    mpp = atof(argv[5]);
    tz = atoi(argv[6]);
    nowSeconds = strtoll(argv[7], NULL, 10);
    vInitQt();
    vInitJubChart();
    vAddMapFilePath(argv[1]);
    vUpdateJubChartSource();
    SetViewSize(800, 480);
    SetViewPosition(lat, lon);
    /* The view's scale is mpp shrunk by the cosine of the latitude, while the search below gets
       mpp as given. At latitude 60 the cosine is 0.5, so an mpp of 10 becomes a view scale of 5. */
    SetViewScale(mpp * cos(lat * 3.14159265358979323846 / 180));
    vSetJubViews();
    vSetDepthUnit(Jub_Meter);
    vSetSpeedUnit(Jub_Knots);
    bSetVossartGPSTimeInSec((U32)nowSeconds);
    bProximitySearch(lat, lon, radius, mpp, tz);
    count = u32GetQueryResultCount();
    printf("found %u\n", (unsigned)count);
    for (i = 0; i < count; i++) {
        double ilat = 0, ilon = 0;
        const char* text;
        const ICON* icon = pGetVossartInfoAtIndex(i, &attributes, &ilat, &ilon);
        printf("item %u lat %.8f lon %.8f attributes %u icon %dx%d\n", (unsigned)i, ilat, ilon,
               (unsigned)attributes, icon ? (int)icon->nWidth : 0, icon ? (int)icon->nHeight : 0);
        text = bGetVossartInfoName(i, &length);
        if (length) printf("  %s\n", text);
        text = bGetVossartInfoFeatureType(i, &length);
        if (length) printf("  %s\n", text);
        text = bGetVossartInfoDescription(i, &length);
        if (length) printf("  %s\n", text);
        text = bGetVossartInfoCredit(i, &length);
        if (length) printf("  credit: %s\n", text);
        for (k = 0; k < attributes; k++) {
            text = bGetVossartInfoAttrib(i, k, &length);
            if (length) printf("  %s\n", text);
        }
        /* Cleared for each item, since info prints by s32InfoLength and would otherwise find lines
           left by an earlier item. */
        memset(lines, 0, sizeof lines);
        n = 0;
        bGetVossartInfoTide(i, &now, lines, &n);
        if (n || now.s32InfoLength) {
            info("tide", &now);
            for (k = 0; k < n; k++) info("tide", &lines[k]);
        }
        memset(lines, 0, sizeof lines);
        bGetVossartInfoCurrent(i, &now, &slack, lines, &n);
        if (n || now.s32InfoLength) {
            info("current", &now);
            info("current", &slack);
            for (k = 0; k < n; k++) info("current", &lines[k]);
        }
    }
    if (bFindTideStation(&tide)) {
        /* C's % keeps the sign of its left side, so a day is added and the remainder taken again
           to stay within 0 to 86399. With now 1000 and tz -18000, -17000 becomes 69400 and day is
           -68400, the local midnight before; a single % would give 18000, which lies after now. */
        day = nowSeconds - (((nowSeconds + tz) % 86400) + 86400) % 86400;
        /* size has no value of its own before the call, so it is read only after a success. */
        if (tide && bGetVossartTideInfo((int)day, 0, heights, &size)) {
            printf("tide series %d:", size);
            for (k = 0; k < (U32)size; k++) printf(" %.3f", heights[k].fTideHight);
            printf("\n");
        }
        if (!tide && bGetVossartCurrentInfo((int)day, 0, currents, &size)) {
            printf("current series %d:", size);
            for (k = 0; k < (U32)size; k++)
                printf(" %.2f/%.0f", currents[k].fCurrentSpeed, currents[k].fCurrentDirection);
            printf("\n");
        }
    }
    vCloseJubChart();
    return 0;
}

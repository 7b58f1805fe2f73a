/* Follow-the-contour as a plain C task: builds the chart set of a folder, selects the contour
 * nearest a position and prints what the interface hands out: counts, points as latitude and
 * longitude, the follow path of each option, new highlight contours, the depth, and the counts
 * after clearing twice.
 *
 *   capi_ftc_program CHART_DIR LAT LON
 */
#include <stdio.h>
#include <stdlib.h>

#include "chartengine/capi/jub_quillet_ftc.h"

static void printList(const char* name, unsigned int count, VOSSARTLATLONG (*get)(unsigned int)) {
    VOSSARTLATLONG first = get(0), last = get(count > 0 ? count - 1 : 0), beyond = get(count);
    printf("%s %u: first %.6f,%.6f last %.6f,%.6f beyond %.1f,%.1f\n", name, count, first.lat, first.lon,
           last.lat, last.lon, beyond.lat, beyond.lon);
}

int main(int argc, char** argv) {
    double lat, lon;
    int option;
    BOOLEAN found;
    if (argc != 4) {
        fprintf(stderr, "usage: capi_ftc_program CHART_DIR LAT LON\n");
        return 2;
    }
    lat = atof(argv[2]);
    lon = atof(argv[3]);
    vInitQt();
    vInitJubChart();
    vAddMapFilePath(argv[1]);
    vUpdateJubChartSource();
    SetViewSize(480, 320);
    SetViewPosition(lat, lon);
    SetViewScale(1.0);
    vSetJubViews();

    found = bInitFtc(lat + 1.0, lon, 20.0);
    printf("far: found %d, depth %.2f\n", (int)found, dGetFtcDepth());
    found = bInitFtc(lat, lon, 20.0);
    printf("found %d, depth %.2f ft\n", (int)found, dGetFtcDepth());
    printList("left", s32GetLeftContourPointCount(), vGetLeftContourPoint);
    printList("right", s32GetRightContourPointCount(), vGetRightContourPoint);
    printList("follow", s32GetFTCContourPointCount(), vGetFTCContourPoint);
    for (option = 1; option <= 6; option++) {
        vGetFTCContour(option, lat, lon, 10.0);
        printf("option %d: ", option);
        printList("follow", s32GetFTCContourPointCount(), vGetFTCContourPoint);
    }
    vUpdateHighlightContour(15.0);
    printList("left", s32GetLeftContourPointCount(), vGetLeftContourPoint);
    printList("right", s32GetRightContourPointCount(), vGetRightContourPoint);
    vClearFtc();
    vClearFtc();
    printf("cleared: %u %u %u, depth %.2f\n", s32GetLeftContourPointCount(), s32GetRightContourPointCount(),
           s32GetFTCContourPointCount(), dGetFtcDepth());
    return 0;
}

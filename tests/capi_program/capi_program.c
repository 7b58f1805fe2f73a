/* A chart task as plain C: builds the chart set of a base-map and a card folder, sets the
 * options, and renders one view into an RGB565 buffer as the chart-source layer does, writing
 * each frame to PREFIX<n>.raw and the percentage after each call to standard output.
 *
 *   capi_program BASEMAP_DIR CARD_DIR PREFIX WIDTH HEIGHT LAT LON METRES_PER_PIXEL
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "chart_render/chart_task_settings.h"
#include "chartengine/capi/jub_quillet_interface.h"

static int s_frame = 0;

static int renderOnce(const char* prefix, int width, int height, unsigned char* buffer) {
    char name[1024];
    FILE* f;
    int rc;
    SetFastRendering(GetRenderingPercentage(0) == 0);
    vSetJubViews();
    rc = vRenderJubChart(width, height, buffer, 0);
    printf("render %d: %d, percentage %d\n", s_frame, rc, (int)GetRenderingPercentage(0));
    snprintf(name, sizeof name, "%s%d.raw", prefix, s_frame++);
    f = fopen(name, "wb");
    if (!f) return 1;
    fwrite(buffer, 2, (size_t)width * (size_t)height, f);
    fclose(f);
    return rc;
}

int main(int argc, char** argv) {
    int width, height, i;
    double lat, lon, mpp;
    unsigned char* buffer;
    if (argc != 9) {
        fprintf(stderr, "usage: capi_program BASEMAP_DIR CARD_DIR PREFIX WIDTH HEIGHT LAT LON MPP\n");
        return 2;
    }
    width = atoi(argv[4]);
    height = atoi(argv[5]);
    lat = atof(argv[6]);
    lon = atof(argv[7]);
    mpp = atof(argv[8]);
    buffer = (unsigned char*)calloc((size_t)width * (size_t)height, 2);
    if (!buffer) return 1;

    vInitQt();
    vInitJubChart();
    vAddMapFilePath(argv[1]);
    vAddMapFilePath(argv[2]);
    vUpdateJubChartSource();
    SetViewSize(1024, 768);
    printf("percentage before %d\n", (int)GetRenderingPercentage(0));

    vChartTaskSettings();
    printf("gps time %d\n", (int)bSetVossartGPSTimeInSec(1700000000u));
    SetViewPosition(lat, lon);
    SetViewRotation(0);
    SetViewScale(mpp);
    for (i = 0; i < 4; i++)
        if (renderOnce(argv[3], width, height, buffer)) return 1;
    /* A move, then night mode. */
    SetViewPosition(lat, lon + 1.0);
    if (renderOnce(argv[3], width, height, buffer)) return 1;
    vSetNightMode(1);
    printf("percentage at night %d\n", (int)GetRenderingPercentage(0));
    if (renderOnce(argv[3], width, height, buffer)) return 1;
    vCloseJubChart();
    printf("closed: %d\n", vRenderJubChart(width, height, buffer, 0));
    free(buffer);
    return 0;
}

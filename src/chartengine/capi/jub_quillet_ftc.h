#ifndef JUB_QUILLET_FTC_H
#define JUB_QUILLET_FTC_H
/* Follow-the-contour through the C interface: select the depth contour nearest a position, read
 * it offset to one side (the highlight contours) and read a path along it to steer by. Points
 * are the latitude and longitude in degrees of each point's offset position. Same lock and
 * failure rules as the rest of the interface: a failure leaves the lists as they were. */

#include "chartengine/capi/jub_quillet_interface.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tag_vossart_latlong {
    float lat;
    float lon;
} VOSSARTLATLONG;

/* True when a contour was found within dRaidusInPixel pixels (held to 4..100 m) of the
 * position; the highlight contours are then filled at offset 0. A failure leaves no selection. */
BOOLEAN bInitFtc(double dLatitude, double dLongitude, double dRaidusInPixel);
void vClearFtc(void);
unsigned int s32GetLeftContourPointCount(void);
unsigned int s32GetRightContourPointCount(void);
unsigned int s32GetFTCContourPointCount(void);
/* {0, 0} for an index at or beyond the count. */
VOSSARTLATLONG vGetLeftContourPoint(unsigned int u32Index);
VOSSARTLATLONG vGetRightContourPoint(unsigned int u32Index);
VOSSARTLATLONG vGetFTCContourPoint(unsigned int u32Index);
/* Feet; 0 without a selection. */
double dGetFtcDepth(void);
/* Options: 1 forward, 2 backward, 3 and 6 extend from the path point nearest (dLat, dLon),
 * 4 reverse from the contour point nearest (dLat, dLon), 5 offset again; others walk again in
 * the current direction. dOffset in metres, positive to the right of travel. */
void vGetFTCContour(int s32FtcOption, double dLat, double dLon, double dOffset);
void vUpdateHighlightContour(double dOffset);

#ifdef __cplusplus
}
#endif
#endif

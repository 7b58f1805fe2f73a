/*
 * Builds a one-colour thumbnail in two static records, the picture and a header that points to it.
 * Each call refills both, so callers never free the result and cannot hold two different pictures
 * at once.
 */
#include "overlay_thumbnail.h"

#include "storage/t_mmc_review.h"

namespace overlaytest {

THUMBNAIL_HEADER_TYPE* thumbnail(POINT ptMM, COLOR colour) {
    static THUMBNAIL_DATA_FILE file;
    static THUMBNAIL_HEADER_TYPE header;
    file = THUMBNAIL_DATA_FILE{};
    file.Header.WaypointValid = TRUE;
    file.Header.Image_Waypoint.pt = ptMM;
    for (COLOR& c : file.ImageData) c = colour;
    header = THUMBNAIL_HEADER_TYPE{};
    header.eType = THUMBNAIL_IMAGE_TYPE;
    header.snapshot = &file;
    return &header;
}

}  // namespace overlaytest

/*
 * Hands out a snapshot's position and a pointer to its pixels, leaving both outputs untouched when
 * none is loaded.
 */
#include "nav/t_nav_thumbnail.h"

#include "storage/t_mmc_review.h"

BOOLEAN T_NAV_bThumbnailPicture(const THUMBNAIL_HEADER_TYPE* pThumbnail, POINT* pptMM,
                                const COLOR** ppImage) {
    if (!pThumbnail || !pThumbnail->snapshot) return FALSE;
    *pptMM = pThumbnail->snapshot->Header.Image_Waypoint.pt;
    *ppImage = pThumbnail->snapshot->ImageData;
    return TRUE;
}

#pragma once
// What the snapshot preview reads of a loaded thumbnail, kept apart from the store's record types.

#include "graphics/g_types.h"

struct THUMBNAIL_HEADER_TYPE;

// The Mercator position where the picture was taken and its 200 x 120 pixels (stored order, row r
// at index r * 200); FALSE when no picture is loaded.
BOOLEAN T_NAV_bThumbnailPicture(const THUMBNAIL_HEADER_TYPE* pThumbnail, POINT* pptMM, const COLOR** ppImage);

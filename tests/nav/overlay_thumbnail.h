#pragma once
// A loaded snapshot thumbnail for the preview tests, built apart from the store's record types.

#include "graphics/g_types.h"

struct THUMBNAIL_HEADER_TYPE;

namespace overlaytest {
// A 200 x 120 picture of one colour taken at a Mercator position; valid until the next call.
THUMBNAIL_HEADER_TYPE* thumbnail(POINT ptMM, COLOR colour);
}  // namespace overlaytest

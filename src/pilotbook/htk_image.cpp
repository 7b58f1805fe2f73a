// Images: pages name image files, but only a placeholder is shown.
#include <string.h>

#include "pilotbook/htk_defs.h"

namespace {

// Gives pages a fixed picture in place of the image files they name. The placeholder is drawn once
// at static initialisation and shared by pointer, while a separate fixed region hands out pixel
// memory in sequence until it is reset.
constexpr int NO_IMAGE_SIZE = 32;
constexpr U32 IMAGE_MEMORY = 2097152;

struct NO_IMAGE {
    UCHAR pixels[NO_IMAGE_SIZE * NO_IMAGE_SIZE];
    NO_IMAGE() {
        for (int r = 0; r < NO_IMAGE_SIZE; r++)
            for (int c = 0; c < NO_IMAGE_SIZE; c++) {
                // Distances from the two diagonals; within 3 pixels of either the pixel is 1, else
                // 255. In row 0 that marks columns 0 to 3 and 28 to 31.
                const int d1 = c - r, d2 = c + r - (NO_IMAGE_SIZE - 1);
                pixels[r * NO_IMAGE_SIZE + c] = (d1 >= -3 && d1 <= 3) || (d2 >= -3 && d2 <= 3) ? 1 : 255;
            }
    }
};
const NO_IMAGE s_noImage;

struct IMAGE_BUFFER {
    U32 used;
    UCHAR region[IMAGE_MEMORY];
};
IMAGE_BUFFER s_imgBuff;

}  // namespace

const UCHAR* htk_getNoImage(void) {
    return s_noImage.pixels;
}

UCHAR* htk_getImageMemory(SINT width, SINT height) {
    if (width < 0 || height < 0) return nullptr;
    // The 64-bit product keeps large sizes from wrapping before the limit check.
    const U64 size = (U64)width * (U64)height;
    if (s_imgBuff.used + size > IMAGE_MEMORY - 1) return nullptr;
    UCHAR* p = s_imgBuff.region + s_imgBuff.used;
    s_imgBuff.used += (U32)size;
    return p;
}

void htk_resetImageBuffer(void) {
    s_imgBuff.used = 0;
}

UINT32 htk_loadImage(HTML_PAGE_INFO* page, IMAGE_ELEMENT* image) {
    if (!page || !image) return HTK_MISSING_ARG;
    HT_CONTEXT* ctx = &page->htcontext;
    // The text pointers lead into the page's attribute buffer; an absent attribute gives null and
    // length -1.
    image->src.text = ht_getCurrentImageSrcTxt(ctx);
    image->src.len = ht_getCurrentImageSrcTxtLen(ctx);
    image->alt.text = ht_getCurrentImageAltTxt(ctx);
    image->alt.len = ht_getCurrentImageAltTxtLen(ctx);
    image->image = s_noImage.pixels;
    image->image_dimension.pw = NO_IMAGE_SIZE;
    image->image_dimension.ph = NO_IMAGE_SIZE;
    image->available = FALSE;
    return HTK_SUCCESS;
}

#include "lakechart/qmk_tiles.h"

#include <stddef.h>
#include <string.h>

#include "lakechart/cl_malloc.h"
#include "lakechart/qmk_setup.h"

int CurSubFileLev = -1;
U8* ImageTileBuffer = nullptr;

void AllocateImageTileBuffer(int n) {
    if (ImageTileBuffer) return;
    MAXBUFFEREDIMAGETILES = n;
    if (n < 1) return;
    const U64 bytes = (U64)n * QMK_IMAGE_TILE_BYTES;
    if (bytes > (size_t)-1 || !cl_chkmalloc((size_t)bytes) ||
        !(ImageTileBuffer = static_cast<U8*>(cl_malloc((size_t)bytes)))) {
        MAXBUFFEREDIMAGETILES = 0;
        return;
    }
    memset(ImageTileBuffer, 0, (size_t)bytes);
}

void ClearImageTileBuffer(void) {
    if (!ImageTileBuffer) return;
    for (int i = 0; i < MAXBUFFEREDIMAGETILES; i++) {
        const int zero = 0;
        memcpy(ImageTileBuffer + (size_t)i * QMK_IMAGE_TILE_BYTES + offsetof(QMKImageTile, level), &zero,
               sizeof zero);
    }
}

void FreeImageTileBuffer(void) {
    if (ImageTileBuffer) cl_free(ImageTileBuffer);
    ImageTileBuffer = nullptr;
}

/*
 * Opens a tiled picture, checks and loads its tile table, and decodes single tiles or whole
 * rectangles from it. Opening goes through Tpg_Decompress_Start, which fills a TpgDecoderState
 * with the grid, the shared JPEG header and a buffer for one compressed tile. Tpg_DecodeRegion
 * finds the cells a rectangle touches, has Tpg_DecodeTile join shared header and tile data into
 * one JPEG stream, and copies the overlapping part of each result. The Tpg functions without an
 * underscore work on the global gTpgDecomp, so a picture must be opened before they can decode or
 * report anything. The two image info functions open the file themselves and leave that state
 * alone.
 */
#include "terrain/tpg_decoder.h"

#include <limits.h>
#include <string.h>

#include "runtime/fs.h"
#include "runtime/h_memory.h"
#include "terrain/tpg_jpeg.h"

const U8 gCommonHeader[10] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46};

// The one open picture. A null file means closed, and a null tiles pointer makes the tile
// functions refuse to work.
TpgDecoderState gTpgDecomp = {};

namespace {

bool seekTo(FILE* f, U64 at) {
    // fseek takes a long, so a position beyond LONG_MAX is refused here instead of turning
    // negative in the cast.
    return at <= (U64)LONG_MAX && fseek(f, (long)at, SEEK_SET) == 0;
}

void* take(U64 size) {
    // An empty request gives null as well, which the callers report as TPG_NO_MEMORY.
    if (size == 0 || size > H_MEMORY_MAX_REQUEST) return nullptr;
    return H_MEMORY_pvMallocNoWait((U32)size);
}

// Clearing the pointer lets Tpg_Decompress_End run twice on the same state without freeing a block
// again.
void release(void** block) {
    if (*block) H_MEMORY_vFree(*block);
    *block = nullptr;
}

// The tile's output side at 1/factor: the JPEG library rounds up.
S32 reduced(U32 side, int factor) {
    // A side of 250 at 1/8 gives (250 + 7) / 8 = 32.
    return (S32)((side + (U32)factor - 1) / (U32)factor);
}

bool entryInCell(const TpgDecoderState* s, const TpgTileEntry& e, S32 column, S32 row) {
    const U64 left = (U64)column * s->tileSize, top = (U64)row * s->tileSize;
    // Cells in the last column and row end at the picture's edge: with tile size 256 and width
    // 600, column 2 spans 512 to 600, so its entry may be at most 88 wide. An entry may be smaller
    // than its cell, but not empty.
    const U64 right = left + s->tileSize < (U64)s->width ? left + s->tileSize : (U64)s->width;
    const U64 bottom = top + s->tileSize < (U64)s->height ? top + s->tileSize : (U64)s->height;
    return e.width >= 1 && e.height >= 1 && e.left >= left && e.top >= top && (U64)e.left + e.width <= right &&
           (U64)e.top + e.height <= bottom;
}

}  // namespace

U32 iitReadLong(const U8** cursor) {
    const U8* p = *cursor;
    *cursor += 4;
    // Putting the number together byte by byte works for any alignment and host byte order. The
    // caller must have 4 bytes left at the cursor.
    return (U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24;
}

void Tpg_Decompress_End(TpgDecoderState* state) {
    release((void**)&state->tiles);
    release((void**)&state->tileBuffer);
    release((void**)&state->shared);
}

// The state's block pointers must be empty on entry, since they are overwritten without being
// freed. On failure the blocks taken here are released again, but the file stays open for the
// caller to close.
int Tpg_Decompress_Start(TpgDecoderState* state) {
    U8 header[TPG_HEADER_SIZE];
    if (!state->file || !seekTo(state->file, 0) || fread(header, 1, sizeof header, state->file) != sizeof header)
        return TPG_READ_FAILED;
    // The tag must begin with TPG and not sort before TPG100a0 in byte order: TPG099 is refused,
    // TPG101 accepted.
    if (memcmp(header, "TPG", 3) != 0 || memcmp(header, "TPG100a0", 8) < 0) return TPG_BAD_FORMAT;
    const U8* c = header + TPG_AT_TILE_SIZE;
    const U32 tileSize = iitReadLong(&c);
    c = header + TPG_AT_WIDTH;
    // The seven fields from here to sharedSize lie back to back from byte 20, and the declarators
    // are evaluated left to right, so their order must match the file's.
    const U32 width = iitReadLong(&c), height = iitReadLong(&c), across = iitReadLong(&c), down = iitReadLong(&c);
    const U32 tableAt = iitReadLong(&c), sharedAt = iitReadLong(&c), sharedSize = iitReadLong(&c);
    // Everything below divides by the tile size, indexes by the grid and sizes pool blocks.
    if (tileSize == 0 || width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return TPG_BAD_FORMAT;
    // Rounds up without adding to the width first: 600 at tile size 256 gives 599 / 256 + 1 = 3,
    // and 512 gives 2. A width of 0 would wrap here, so it is refused above.
    if (across != (width - 1) / tileSize + 1 || down != (height - 1) / tileSize + 1) return TPG_BAD_FORMAT;
    const U64 tableBytes = (U64)across * down * TPG_ENTRY_SIZE;
    const U64 bufferBytes = (U64)tileSize * tileSize * 3;
    // The shared header is limited to the tile buffer because Tpg_DecodeTile copies it to the
    // front of that buffer.
    if (tableBytes > H_MEMORY_MAX_REQUEST || bufferBytes > H_MEMORY_MAX_REQUEST || sharedSize > bufferBytes)
        return TPG_BAD_FORMAT;
    // Offset 0 selects the built-in header, which is copied at its full length, so the block taken
    // for it must have exactly that size, or there is no shared header at all.
    if (sharedAt == 0 && sharedSize != 0 && sharedSize != sizeof gCommonHeader) return TPG_BAD_FORMAT;
    state->width = (S32)width;
    state->height = (S32)height;
    state->tilesAcross = (S32)across;
    state->tilesDown = (S32)down;
    state->tileSize = (S32)tileSize;
    state->sharedSize = sharedSize;
    int result = 0;
    if (sharedSize) {
        state->shared = (U8*)take(sharedSize);
        if (!state->shared) {
            result = TPG_NO_MEMORY;
        } else if (sharedAt == 0) {
            memcpy(state->shared, gCommonHeader, sizeof gCommonHeader);
        } else if (!seekTo(state->file, (U64)state->base + sharedAt) ||
                   fread(state->shared, 1, sharedSize, state->file) != sharedSize) {
            result = TPG_READ_FAILED;
        }
    }
    if (result == 0) {
        state->tiles = (TpgTileEntry*)take(tableBytes);
        state->tileBuffer = (U8*)take(bufferBytes);
        // Both blocks are requested before the test; if just one was granted, Tpg_Decompress_End
        // below frees it.
        if (!state->tiles || !state->tileBuffer) result = TPG_NO_MEMORY;
    }
    if (result == 0) {
        // The file's six numbers a tile, converted in place from the end of the table's block.
        U8* raw = (U8*)state->tiles;
        if (!seekTo(state->file, (U64)state->base + tableAt) ||
            fread(raw, 1, (size_t)tableBytes, state->file) != tableBytes) {
            result = TPG_READ_FAILED;
        } else {
            for (U32 i = 0; i < across * down && result == 0; i++) {
                // An entry takes 24 bytes both in the file and as a TpgTileEntry, so entry i is
                // converted over its own bytes. All six numbers are read into e before the store
                // overwrites them.
                const U8* p = raw + (size_t)i * TPG_ENTRY_SIZE;
                TpgTileEntry e;
                e.left = iitReadLong(&p);
                e.top = iitReadLong(&p);
                e.width = iitReadLong(&p);
                e.height = iitReadLong(&p);
                e.offset = iitReadLong(&p);
                e.size = iitReadLong(&p);
                state->tiles[i] = e;
                // Entries run row by row: with 3 tiles across, entry 7 is column 1, row 2.
                if (!entryInCell(state, e, (S32)(i % across), (S32)(i / across))) result = TPG_BAD_FORMAT;
            }
        }
    }
    if (result != 0) Tpg_Decompress_End(state);
    return result;
}

int TpgOpen(const char* path) {
    // The previous picture is closed first, so a failed open leaves no picture open at all.
    TpgClose();
    // This also sets base to 0, so offsets count from the start of the file.
    gTpgDecomp = {};
    gTpgDecomp.file = path ? FS_pOpenCardFile(path, FS_CARD_FILE_BYTES) : nullptr;
    if (!gTpgDecomp.file) return 0;
    if (Tpg_Decompress_Start(&gTpgDecomp) != 0) {
        Tpg_Decompress_End(&gTpgDecomp);
        fclose(gTpgDecomp.file);
        gTpgDecomp.file = nullptr;
        return 0;
    }
    return 1;
}

// Gives 0 when nothing was open, otherwise the result of fclose. The blocks are released in both
// cases.
int TpgClose(void) {
    Tpg_Decompress_End(&gTpgDecomp);
    if (!gTpgDecomp.file) return 0;
    const int result = fclose(gTpgDecomp.file);
    gTpgDecomp.file = nullptr;
    return result;
}

int TpgGetInfo(TpgImageInfo* info) {
    if (!info || !gTpgDecomp.file || !gTpgDecomp.tiles) return 0;
    *info = {gTpgDecomp.width,    gTpgDecomp.height,      3,
             gTpgDecomp.tileSize, gTpgDecomp.tilesAcross, gTpgDecomp.tilesDown};
    return 1;
}

int TpgDecompress(ItlImage* out, ItlRect* rect, int factor, int* hasData) {
    // Turns the decoder's codes, where 0 is success, into 1 for success and 0 for any failure.
    return Tpg_DecodeRegion(&gTpgDecomp, rect, out, factor, hasData) == 0 ? 1 : 0;
}

int Tpg_GetTileRect(TpgDecoderState* state, S32 column, S32 row, ItlRect* rect) {
    if (!state->tiles || column < 0 || row < 0 || column >= state->tilesAcross || row >= state->tilesDown)
        return TPG_OUTSIDE;
    const TpgTileEntry& e = state->tiles[column + row * state->tilesAcross];
    // The casts keep the values, because opening checked that each entry lies inside a picture
    // whose sides fit S32.
    itlSetRect(rect, (S32)e.left, (S32)e.top, (S32)e.width, (S32)e.height);
    return 0;
}

int Tpg_TileContainsData(TpgDecoderState* state, S32 column, S32 row) {
    // A cell outside the grid gets the same answer as a tile without data.
    if (!state->tiles || column < 0 || row < 0 || column >= state->tilesAcross || row >= state->tilesDown) return 0;
    return state->tiles[column + row * state->tilesAcross].size != 0;
}

int Tpg_DecodeTile(TpgDecoderState* state, S32 column, S32 row, U8* pixels, U32 pixelBytes, int factor,
                   int* hasData) {
    if (!state->tiles || column < 0 || row < 0 || column >= state->tilesAcross || row >= state->tilesDown)
        return TPG_OUTSIDE;
    const TpgTileEntry& e = state->tiles[column + row * state->tilesAcross];
    // A size of 0 marks a tile without data. That counts as success, and pixels is left untouched.
    if (e.size == 0) {
        *hasData = 0;
        return 0;
    }
    // Shared header and data must fit the tile buffer; a larger tile is refused unread.
    const U64 bufferBytes = (U64)state->tileSize * state->tileSize * 3;
    if ((U64)state->sharedSize + e.size > bufferBytes) return TPG_DECODE_FAILED;
    if (!seekTo(state->file, (U64)state->base + e.offset)) return TPG_READ_FAILED;
    // The two parts must adjoin to form one stream: with a shared header of 10 bytes and 5000
    // bytes of tile data, the data starts at byte 10 and the source is 5010 long.
    if (state->sharedSize) memcpy(state->tileBuffer, state->shared, state->sharedSize);
    if (fread(state->tileBuffer + state->sharedSize, 1, e.size, state->file) != e.size) return TPG_READ_FAILED;
    JpegImageDesc desc = {};
    desc.components = 3;
    desc.src = state->tileBuffer;
    desc.srcLength = (S32)(state->sharedSize + e.size);
    desc.dst = pixels;
    // dstSize is signed, so a larger buffer is reported as INT32_MAX.
    desc.dstSize = (S32)(pixelBytes > INT32_MAX ? INT32_MAX : pixelBytes);
    *hasData = 1;
    return TJpegDecompressScale(&desc, 1, factor < 1 ? 1 : factor) ? 0 : TPG_DECODE_FAILED;
}

int Tpg_DecodeRegion(TpgDecoderState* state, ItlRect* rect, ItlImage* out, int factor, int* hasData) {
    if (!state->file || !state->tiles) return TPG_NOT_OPEN;
    if (factor < 1) factor = 1;
    // The rectangle's sides must be exact multiples of factor: at factor 4 a width of 512 needs an
    // output width of 128.
    if (!rect || !out || !out->data || rect->left < 0 || rect->top < 0 || rect->width < 1 || rect->height < 1 ||
        (S64)rect->width != (S64)factor * out->width || (S64)rect->height != (S64)factor * out->height ||
        (U64)out->width * out->height * 3 > out->imageSize)
        return TPG_OUTSIDE;
    const S32 T = state->tileSize;
    const S32 row0 = rect->top / T, col0 = rect->left / T;
    // Uses the last pixel inside the rectangle, not the one after it. With tile size 256, left 200
    // and width 100 end at pixel 299, so columns 0 and 1 are visited. The sum is 64-bit because
    // left + width can exceed S32.
    const S32 row1 = (S32)(((S64)rect->top + rect->height - 1) / T);
    const S32 col1 = (S32)(((S64)rect->left + rect->width - 1) / T);
    const U32 tileBytes = (U32)T * (U32)T * 3;
    // The straight path needs room for the stored tile, which the JPEG adapter asks of its output.
    if (row0 == row1 && col0 == col1 && rect->width == T && rect->height == T && out->imageSize >= tileBytes)
        return Tpg_DecodeTile(state, col0, row0, out->data, out->imageSize, factor, hasData);
    // Room for the whole tile: the adapter wants it, and edge tiles round up at 1/factor.
    ItlImage tile = {(U8*)take(tileBytes), 0, 0, 3, tileBytes};
    if (!tile.data) return TPG_NO_MEMORY;
    *hasData = 0;
    for (S32 r = row0; r <= row1; r++) {
        for (S32 c = col0; c <= col1; c++) {
            // A rectangle may reach past the grid; those cells are passed over and their part of
            // out keeps its old content.
            if (r >= state->tilesDown || c >= state->tilesAcross) continue;
            int tileHas = 0;
            const int result = Tpg_DecodeTile(state, c, r, tile.data, tileBytes, factor, &tileHas);
            // Tiles copied before the failure stay in out.
            if (result != 0) {
                H_MEMORY_vFree(tile.data);
                return result;
            }
            *hasData |= tileHas;
            const TpgTileEntry& e = state->tiles[c + r * state->tilesAcross];
            tile.width = reduced(e.width, factor);
            tile.height = reduced(e.height, factor);
            // From here to ib the entry is intersected with the rectangle in full-resolution
            // pixels. An entry from 256 to 512 and a rectangle from 200 to 600 give ix = 256 and
            // ir = 512.
            const S64 ix = e.left > (U32)rect->left ? (S64)e.left : rect->left;
            const S64 iy = e.top > (U32)rect->top ? (S64)e.top : rect->top;
            const S64 ir = (S64)e.left + e.width < (S64)rect->left + rect->width ? (S64)e.left + e.width
                                                                                  : (S64)rect->left + rect->width;
            const S64 ib = (S64)e.top + e.height < (S64)rect->top + rect->height ? (S64)e.top + e.height
                                                                                  : (S64)rect->top + rect->height;
            // Tiles without data leave their area of out as it was, so a caller that needs a
            // background must fill it beforehand.
            if (ir <= ix || ib <= iy || !tileHas) continue;
            ItlRect from, to;
            // Positions are divided before they are subtracted, which puts tile and output on the
            // same reduced grid. With the numbers above and factor 2, the copy starts at 128 - 128
            // = 0 in the tile and at 128 - 100 = 28 in out, 128 wide. The size rounds down, so the
            // copy stays inside both images.
            itlSetRect(&from, (S32)(ix / factor - e.left / factor), (S32)(iy / factor - e.top / factor),
                       (S32)((ir - ix) / factor), (S32)((ib - iy) / factor));
            itlSetRect(&to, (S32)(ix / factor - rect->left / factor), (S32)(iy / factor - rect->top / factor),
                       from.width, from.height);
            // An overlap narrower than factor, such as 3 pixels at 1/8, comes to 0 and is skipped.
            if (from.width > 0 && from.height > 0) itlCopyImage_24to24(&tile, out, &from, &to);
        }
    }
    H_MEMORY_vFree(tile.data);
    return 0;
}

int TpgMetadata_GetImageInfo(const char* path, S32* width, S32* height, S32* tileSize) {
    FILE* f = path ? FS_pOpenCardFile(path, FS_CARD_FILE_BYTES) : nullptr;
    if (!f) return TPG_NO_FILE;
    U8 header[TPG_HEADER_SIZE];
    const bool read = fread(header, 1, sizeof header, f) == sizeof header;
    // Closed before the result is tested, so a short file does not leave its handle open. The
    // outputs are written only after a full header was read, and their pointers must not be null.
    fclose(f);
    if (!read) return TPG_READ_FAILED;
    const U8* c = header + TPG_AT_TILE_SIZE;
    *tileSize = (S32)iitReadLong(&c);
    c = header + TPG_AT_WIDTH;
    *width = (S32)iitReadLong(&c);
    *height = (S32)iitReadLong(&c);
    return 0;
}

int Tpg_GetImageInfo(const char* path, S32* width, S32* height, S32* tileSize) {
    return TpgMetadata_GetImageInfo(path, width, height, tileSize);
}

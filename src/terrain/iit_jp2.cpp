/*
 * Drives a single global JPEG 2000 decoder through callbacks for memory, input and output. An open
 * call ends any running decoder, takes the picture from a stream or from a copy in the load
 * buffer, and starts a new handle on it. LwGetInfo and LwDecompress then work on that handle, the
 * latter sending samples through Lw_Decomp_Write into the image recorded in s_output. A failed
 * query or decode ends the handle, so further calls return 0 until the next open.
 */
#include "terrain/iit_jp2.h"

#include <limits.h>
#include <string.h>

#include "runtime/fs.h"
#include "terrain/iit_toolkit.h"
#include "terrain/jp2_samples.h"

JP2_Decomp_Handle gLwHandle = nullptr;
FILE* gDecompInput = nullptr;
LwMemInput gDecompMemInput = {0, nullptr};

namespace {

// The decoder is given this record's address and stays open after LwDecompress returns, so the
// record cannot be a local there.
LwOutput s_output;

void endDecoder() {
    if (gLwHandle) JP2_Decompress_End(gLwHandle);
    gLwHandle = nullptr;
}

int start(JP2_Read_Func read, void* source) {
    if (JP2_Decompress_Start(&gLwHandle, Lw_Malloc, nullptr, Lw_Free, nullptr, read, source) == 0) return 1;
    // Clears whatever handle a failed start left, so gLwHandle is non-null only while a decoder is
    // usable.
    endDecoder();
    return 0;
}

bool lwProperty(int number, S32* out) {
    JP2_Value v = 0;
    if (JP2_Decompress_GetProp(gLwHandle, number, &v, 0, 0) != 0) return false;
    *out = (S32)v;
    return true;
}

}  // namespace

void* Lw_Malloc(size_t size, void*) {
    return JP2_pvPoolMalloc(size);
}

int Lw_Free(void* block, void*) {
    return JP2_iPoolFree(block);
}

unsigned long Lw_Decomp_Read(unsigned char* buffer, unsigned long offset, unsigned long length, void* source) {
    FILE* f = (FILE*)source;
    // fseek takes a signed long, so a larger offset is refused before the cast; 0 bytes tells the
    // decoder that the read failed.
    if (!f || offset > (unsigned long)LONG_MAX || fseek(f, (long)offset, SEEK_SET) != 0) return 0;
    return (unsigned long)fread(buffer, 1, length, f);
}

unsigned long Lw_Decomp_MemRead(unsigned char* buffer, unsigned long offset, unsigned long length, void* source) {
    const LwMemInput* in = (const LwMemInput*)source;
    if (!in) return 0;
    return JP2_ulMemRead(buffer, offset, length, in->start, in->size);
}

long Lw_Decomp_Write(const unsigned char* samples, short component, unsigned long row, unsigned long column,
                     unsigned long count, void* record) {
    const LwOutput* out = (const LwOutput*)record;
    if (!out) return -3;
    JP2_vStoreSamples(samples, component, row, column, count, out->pixels, out->width, out->height, out->depth);
    return 0;
}

// The old decoder ends before its file is closed because it reads through that file. If the new
// decoder does not start, the file stays in gDecompInput until LwFileClose or the next open.
int LwFileOpen(const char* path) {
    endDecoder();
    LwFileClose();
    if (!path) return 0;
    gDecompInput = FS_pOpenCardFile(path, FS_CARD_FILE_BYTES);
    if (!gDecompInput) return 0;
    return start(Lw_Decomp_Read, gDecompInput);
}

int LwFileClose(void) {
    endDecoder();
    if (!gDecompInput) return 0;
    const int result = fclose(gDecompInput);
    gDecompInput = nullptr;
    return result;
}

int LwMemOpen(const char* path) {
    gDecompMemInput = {0, nullptr};
    endDecoder();
    FILE* f = path ? FS_pOpenCardFile(path, FS_CARD_FILE_BYTES) : nullptr;
    if (!f) return 0;
    long size = -1;
    if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
    const bool fits = size > 0 && gIITLoadBuffer && (unsigned long)size <= gIITLoadBufferSize && fseek(f, 0, SEEK_SET) == 0;
    // The file goes to the very end so that pixels can be decoded at the front: in a buffer of
    // 1000 bytes a file of 300 occupies 700 to 999 and leaves 0 to 699. Nothing may write into
    // that tail while the decoder is open.
    U8* at = fits ? gIITLoadBuffer + gIITLoadBufferSize - size : nullptr;
    const bool read = fits && fread(at, 1, (size_t)size, f) == (size_t)size;
    // From here on the decoder reads from memory, so the stream is not needed whether or not the
    // read succeeded.
    fclose(f);
    if (!read) return 0;
    gDecompMemInput = {(U32)size, at};
    return start(Lw_Decomp_MemRead, &gDecompMemInput);
}

void LwMemClose(void) {
    endDecoder();
}

int LwGetInfo(LwImageInfo* info) {
    if (!gLwHandle || !info) return 0;
    if (!lwProperty(JP2_PROP_WIDTH, &info->width) || !lwProperty(JP2_PROP_HEIGHT, &info->height) ||
        !lwProperty(JP2_PROP_COMPONENTS, &info->components) || !lwProperty(JP2_PROP_BITS, &info->prop4) ||
        !lwProperty(JP2_PROP_SIGNED, &info->prop5) || !lwProperty(JP2_PROP_COLOURS, &info->prop20) ||
        !lwProperty(JP2_PROP_TILED, &info->tiled)) {
        endDecoder();
        return 0;
    }
    if (info->tiled == 0) {
        info->tiled = 1;
        info->tileWidth = info->width;
        info->tileHeight = info->height;
        return 1;
    }
    // A missing tile width is reported as 0 and the query still succeeds, whereas a missing height
    // ends the decoder.
    if (!lwProperty(JP2_PROP_TILE_WIDTH, &info->tileWidth)) info->tileWidth = 0;
    if (!lwProperty(JP2_PROP_TILE_HEIGHT, &info->tileHeight)) {
        endDecoder();
        return 0;
    }
    return 1;
}

int LwCompatible(const LwImageInfo* info) {
    return info && info->prop4 == 8 && info->prop5 != 1 && (info->prop20 == 10 || info->prop20 == 20);
}

int LwDecompress(ItlImage* out, const ItlRect* region, int factor) {
    if (!gLwHandle) return 0;
    const bool usable = out && out->data && out->width > 0 && out->height > 0 && out->depth > 0 && region &&
                        (U64)out->width * (U64)out->height * (U64)out->depth <= out->imageSize;
    // An unusable destination resets the record to an empty one, so no pointer to an earlier image
    // stays behind in it.
    s_output = usable ? LwOutput{out->width, out->height, out->depth, out->data} : LwOutput{0, 0, 0, nullptr};
    // The record, the callback and the reduction have to be set before the region call, which
    // produces the samples. The region goes in as left, right, top, bottom, with the far edges
    // added up as long.
    if (!usable || JP2_Decompress_SetProp(gLwHandle, JP2_PROP_RECORD, (JP2_Value)&s_output) != 0 ||
        JP2_Decompress_SetProp(gLwHandle, JP2_PROP_WRITE, (JP2_Value)Lw_Decomp_Write) != 0 ||
        JP2_Decompress_SetProp(gLwHandle, JP2_PROP_REDUCTION, (JP2_Value)(factor > 0 ? factor : 0)) != 0 ||
        JP2_Decompress_Region(gLwHandle, region->left, (long)region->left + region->width, region->top,
                              (long)region->top + region->height) != 0) {
        endDecoder();
        return 0;
    }
    return 1;
}

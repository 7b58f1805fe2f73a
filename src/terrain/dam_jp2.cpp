/*
 * Decodes one JPEG 2000 picture at a time from memory, with the decoder handle, the input span and
 * the output record kept in globals. Jp2_DecodeImage opens the decoder and reads the picture's
 * properties; Jp2_GetImage then sets the target and runs the decode once. The decoder pulls bytes
 * and pushes samples through the Lura_ callbacks, so both records must stay as they are until it
 * ends.
 */
#include "terrain/dam_jp2.h"

#include "terrain/jp2_samples.h"

JP2_Decomp_Handle gLuraDecompHandle = nullptr;
LuraInput gLuraDecompInput = {0, nullptr};
LuraOutput gLuraDecompOutput = {nullptr, 0, 0, 0};

namespace {

// Returns 0 so that callers can return it directly. Clearing the handle keeps a second call from
// ending the same decoder twice; the success path of Jp2_GetImage uses it for that cleanup too.
int fail() {
    if (gLuraDecompHandle) JP2_Decompress_End(gLuraDecompHandle);
    gLuraDecompHandle = nullptr;
    return 0;
}

// Values above 0x7FFFFFFF are refused, as they would not fit the signed sizes.
bool luraProperty(int number, S32* out) {
    JP2_Value v = 0;
    if (JP2_Decompress_GetProp(gLuraDecompHandle, number, &v, 0, 0) != 0 || v > 0x7FFFFFFF) return false;
    *out = (S32)v;
    return true;
}

}  // namespace

void* Lura_Malloc(size_t size, void*) {
    return JP2_pvPoolMalloc(size);
}

int Lura_Free(void* block, void*) {
    return JP2_iPoolFree(block);
}

unsigned long Lura_Decomp_Read(unsigned char* buffer, unsigned long offset, unsigned long length, void* source) {
    const LuraInput* in = (const LuraInput*)source;
    if (!in) return 0;
    return JP2_ulMemRead(buffer, offset, length, in->start, in->size);
}

long Lura_Decomp_Write(const unsigned char* samples, short component, unsigned long row, unsigned long column,
                       unsigned long count, void* record) {
    const LuraOutput* out = (const LuraOutput*)record;
    if (!out) return -3;
    JP2_vStoreSamples(samples, component, row, column, count, out->pixels, out->width, out->height, out->components);
    return 0;
}

int Jp2_DecodeImage(const U8* data, U32 size, S32* width, S32* height) {
    // A decoder left from an earlier picture is ended, not forgotten.
    fail();
    gLuraDecompInput = {size, data};
    gLuraDecompOutput = {nullptr, 0, 0, 0};
    if (!data || JP2_Decompress_Start(&gLuraDecompHandle, Lura_Malloc, nullptr, Lura_Free, nullptr, Lura_Decomp_Read,
                                      &gLuraDecompInput) != 0)
        return fail();
    if (!luraProperty(JP2_PROP_COMPONENTS, &gLuraDecompOutput.components) ||
        !luraProperty(JP2_PROP_HEIGHT, &gLuraDecompOutput.height) || !luraProperty(JP2_PROP_WIDTH, &gLuraDecompOutput.width))
        return fail();
    if (width) *width = gLuraDecompOutput.width;
    if (height) *height = gLuraDecompOutput.height;
    return 1;
}

int Jp2_GetImage(U8* pixels, int factor) {
    if (!gLuraDecompHandle) return 0;
    LuraOutput& out = gLuraDecompOutput;
    // A bad argument also ends the decoder, so Jp2_DecodeImage must run again before a retry.
    // Factor 4 passes because 4 & 3 is 0; 6 fails because 6 & 5 is 4.
    if (!pixels || factor < 1 || (factor & (factor - 1)) || out.width % factor || out.height % factor) return fail();
    out.pixels = pixels;
    // Lura_Decomp_Write stores against these sizes, so they shrink before decoding: 1024 x 512 at
    // factor 4 becomes 256 x 128.
    out.width /= factor;
    out.height /= factor;
    if (factor != 1 && JP2_Decompress_SetProp(gLuraDecompHandle, JP2_PROP_REDUCTION, (JP2_Value)factor) != 0)
        return fail();
    if (JP2_Decompress_SetProp(gLuraDecompHandle, JP2_PROP_RECORD, (JP2_Value)&out) != 0 ||
        JP2_Decompress_SetProp(gLuraDecompHandle, JP2_PROP_WRITE, (JP2_Value)Lura_Decomp_Write) != 0)
        return fail();
    const long result = JP2_Decompress_Image(gLuraDecompHandle);
    fail();
    return result == 0;
}

#pragma once
// The 3D dataset library's JPEG 2000 adapter: photo textures decoded whole from memory, at full
// resolution or reduced by a power of two. No locks: the library's callers serialise.

#include "terrain/jp2_kit.h"

struct LuraInput {
    U32 size;
    const U8* start;
};

struct LuraOutput {
    U8* pixels;
    S32 width;
    S32 height;
    S32 components;  // also the bytes per pixel
};

extern JP2_Decomp_Handle gLuraDecompHandle;
extern LuraInput gLuraDecompInput;
extern LuraOutput gLuraDecompOutput;

// Starts the decoder on data and returns the picture's size; 1 with the decoder open for
// Jp2_GetImage, 0 with it ended.
int Jp2_DecodeImage(const U8* data, U32 size, S32* width, S32* height);
// Decodes the whole picture into pixels (width / factor x height / factor x components bytes, rows
// packed) and ends the decoder. 0 for a factor that is not a power of two or does not divide the
// stored width and height exactly, and on any decode failure.
int Jp2_GetImage(U8* pixels, int factor);

void* Lura_Malloc(size_t size, void* param);
int Lura_Free(void* block, void* param);
unsigned long Lura_Decomp_Read(unsigned char* buffer, unsigned long offset, unsigned long length, void* source);
long Lura_Decomp_Write(const unsigned char* samples, short component, unsigned long row, unsigned long column,
                       unsigned long count, void* record);

#pragma once
// A small JPEG 2000 decoder kit over OpenJPEG 2: a decoder reads its stream only through the
// caller's read callback, is asked for numbered properties, and hands the decoded samples of a
// region (or of the whole picture) at a resolution reduced by a power of two to the caller's write
// callback as runs of one component. Every call returns 0 for success, a negative code otherwise.
// The decoder record comes from the caller's allocate callback; OpenJPEG's own working memory
// comes from the heap (it has no allocation hooks). No locks: one caller at a time per decoder.

#include "runtime/types.h"

struct JP2_Decoder;
typedef JP2_Decoder* JP2_Decomp_Handle;
typedef uintptr_t JP2_Value;

typedef void* (*JP2_Malloc_Func)(size_t size, void* param);
typedef int (*JP2_Free_Func)(void* block, void* param);
// Copies up to length bytes from offset into buffer; the count copied, 0 at or past the end.
typedef unsigned long (*JP2_Read_Func)(unsigned char* buffer, unsigned long offset, unsigned long length,
                                       void* param);
// count samples of one component, row and first column counted inside the decoded area; nonzero
// ends the decode with that code.
typedef long (*JP2_Write_Func)(const unsigned char* samples, short component, unsigned long row,
                               unsigned long column, unsigned long count, void* record);

// Properties.
enum {
    JP2_PROP_WIDTH = 1,
    JP2_PROP_HEIGHT = 2,
    JP2_PROP_COMPONENTS = 3,
    JP2_PROP_BITS = 4,          // bits per sample of the first component
    JP2_PROP_SIGNED = 5,        // 1 when the first component's samples are signed
    JP2_PROP_TILE_WIDTH = 6,
    JP2_PROP_TILE_HEIGHT = 7,
    JP2_PROP_TILED = 8,         // 1 when the picture has more than one tile
    JP2_PROP_COLOURS = 20,      // JP2_COLOURS_...
    JP2_PROP_REDUCTION = 23,    // set: 1, 2, 4 ... the divisor of the resolution
    JP2_PROP_WRITE = 50,        // set: the JP2_Write_Func
    JP2_PROP_RECORD = 51,       // set: the record handed to the write callback
};
// Colour spaces: grey, sRGB (or three components without a colour box), luminance and
// chrominance, CMYK, anything else.
enum { JP2_COLOURS_GREY = 10, JP2_COLOURS_CMYK = 12, JP2_COLOURS_YCC = 16, JP2_COLOURS_RGB = 20, JP2_COLOURS_OTHER = 0 };

enum {
    JP2_ERR_ARGUMENT = -1,
    JP2_ERR_MEMORY = -2,
    JP2_ERR_FORMAT = -4,    // neither a JP2 file nor a codestream, or a header OpenJPEG refuses
    JP2_ERR_PROPERTY = -5,  // unknown property or value
    JP2_ERR_DECODE = -6,
};

// Pictures of more tiles are refused at the start.
constexpr U32 JP2_MAX_TILES = 4096;

// Starts a decoder on the stream read() delivers and reads its header; JP2_ERR_FORMAT also for a
// picture of more than JP2_MAX_TILES tiles.
long JP2_Decompress_Start(JP2_Decomp_Handle* decoder, JP2_Malloc_Func allocate, void* allocateParam,
                          JP2_Free_Func release, void* releaseParam, JP2_Read_Func read, void* readParam);
long JP2_Decompress_GetProp(JP2_Decomp_Handle decoder, int property, JP2_Value* value, long a, long b);
long JP2_Decompress_SetProp(JP2_Decomp_Handle decoder, int property, JP2_Value value);
// Decodes [left, right) x [top, bottom) in pixels of the reduced resolution.
long JP2_Decompress_Region(JP2_Decomp_Handle decoder, long left, long right, long top, long bottom);
long JP2_Decompress_Image(JP2_Decomp_Handle decoder);
long JP2_Decompress_End(JP2_Decomp_Handle decoder);

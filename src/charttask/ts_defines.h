#pragma once
// Constants of the software 3D renderer: error values, matrix modes, render modes, array types and
// outcode bits.

#include "charttask/ts_types.h"

// Error values of tsDisplay::Error; the matrix stacks only ever write them, nothing clears them.
constexpr i32 TS_OK = 0;
constexpr i32 TS_ERR = static_cast<i32>(0x80000000u);
constexpr i32 TS_ERR_MVStackOverflow = static_cast<i32>(0x80000001u);
constexpr i32 TS_ERR_ProjStackOverflow = static_cast<i32>(0x80000002u);
constexpr i32 TS_ERR_MVStackUnderflow = static_cast<i32>(0x80000003u);
constexpr i32 TS_ERR_ProjStackUnderflow = static_cast<i32>(0x80000004u);
constexpr i32 TS_ERR_NoAvailableTextures = static_cast<i32>(0x80000005u);

// Matrix modes: the stack that the stack operations work on (TS_TEXTURE has none).
constexpr i32 TS_MODELVIEW = 0;
constexpr i32 TS_PROJECTION = 1;
constexpr i32 TS_TEXTURE = 2;

// Render modes: tsRM_FULL transforms heights and clears 32-bit words (colour low, depth high);
// tsRM_FLAT takes vertex arrays on the ground and clears 16-bit pixels.
constexpr i32 tsRM_FULL = 0;
constexpr i32 tsRM_FLAT = 1;

// Array types; only TS_FIXED arrays are read.
constexpr i32 TS_BYTE = 0;
constexpr i32 TS_UNSIGNED_BYTE = 1;
constexpr i32 TS_SHORT = 2;
constexpr i32 TS_UNSIGNED_SHORT = 3;
constexpr i32 TS_FLOAT = 4;
constexpr i32 TS_FIXED = 5;

// Outcode bits of transformed vertices, also the clip mask of tsDisplay_ClipCheck.
constexpr u32 TS_CLIP_TOP = 1;     // y < -w
constexpr u32 TS_CLIP_BOTTOM = 2;  // y > w
constexpr u32 TS_CLIP_LEFT = 4;    // x < -w
constexpr u32 TS_CLIP_RIGHT = 8;   // x > w
constexpr u32 TS_CLIP_NEAR = 16;   // z < 0
constexpr u32 TS_CLIP_FAR = 32;    // z > w
constexpr u32 TS_CLIP_WZERO = 64;  // w = 0, set alone
constexpr u32 TS_CLIP_ALL = 127;

// Depth of each matrix stack; a push is refused once the top is entry TS_STACK_DEPTH - 2.
constexpr i32 TS_STACK_DEPTH = 16;
// Rows of the scan table, the largest output height.
constexpr i32 TS_MAX_SCANS = 480;
// Entries of each clipping work area.
constexpr i32 TS_CLIP_VERTS = 72;
// Texture slots of an instance.
constexpr i32 TS_MAX_TEXTURES = 128;
// Textures: 512 x 512 RGB565 texels in 16 x 16 blocks.
constexpr i32 TS_TEXTURE_SIZE = 512;

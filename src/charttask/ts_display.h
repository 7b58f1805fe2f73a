#pragma once
// The software 3D renderer: one instance (tsDisplay) draws a frame into its back buffer. Vertices
// are transformed by the combined matrix of its two matrix stacks, ground quads are clipped, walked
// into a per-row scan table and filled with texels, lines are clipped and drawn with Bresenham.
// Everything is fixed point; an instance belongs to one task and nothing here locks.
//
// World points (x east, y north, height) enter the matrices as (x, -height, y): the second renderer
// axis points down, the third forward. Screen rows count from the top.

#include "charttask/ts_defines.h"
#include "charttask/ts_matrix.h"
#include "charttask/ts_types.h"

// A transformed vertex: clip-space coordinates in the unit of the input, 16.16 texture
// coordinates and the outcode.
typedef struct _tsTVertex {
    i32 x, y, z, w;
    i32 u, v;
    i32 color;
    i32 clip;
} tsTVertex;

// A screen vertex: 16.16 pixels, w, iw = 2^32 / w and 16.16 texture coordinates.
typedef struct _tsVertex {
    i32 x, y;
    i32 w, iw;
    i32 u, v;
    i32 color;
} tsVertex;

// One row of the scan table: crossings recorded on the row, left and right crossing (16.16 x,
// texture coordinates divided by w) and the row's inverse depth (2^56 / w).
typedef struct _tsScan {
    i32 points;
    i32 x1;
    i64 z1;
    i32 u1, v1;
    i32 x2;
    i32 u2, v2;
} tsScanInfo;

typedef struct _tsDisplay {
    i32 Width, Height;
    i32 DispSize;     // Width x Height
    i32 RenderPitch;  // bytes per row at 16 bits per pixel
    u32 ClientState, GeneralState;
    i32 Error;
    i32 RenderMode;  // tsRM_FULL or tsRM_FLAT
    u32 CurColor;    // RGB565 of lines in the low half
    u32 ClearColor;
    const i32* VertexArray;
    i32 VertexSize, VertexStride, VertexType;
    const i32* ColorArray;
    i32 ColorSize, ColorStride, ColorType;
    const i32* TexCoordArray;
    i32 TexCoordSize, TexCoordStride, TexCoordType;
    tsTVertex* TVerts;
    i32 TVertCount;
    tsVertex* SVerts;
    i32 SVertCount;
    tsTVertex ClipTVerts[TS_CLIP_VERTS];
    tsVertex ClipVerts[TS_CLIP_VERTS];
    i32 ClipIndices[TS_CLIP_VERTS];
    i32 MatrixMode, MVStackPtr, ProjStackPtr;
    BOOLEAN UpdateOpenGlMatrix;
    tsMatrix OpenGlMatrix;
    i32 vertOffsetX, vertOffsetY;
    tsMatrix Combine;  // model-view x projection
    tsMatrix ModelView[TS_STACK_DEPTH];
    tsMatrix Projection[TS_STACK_DEPTH];
    i32 CameraX, CameraY, CameraZ;
    u32* BackBuffer;             // being drawn
    u32* FrontBuffer;            // last finished
    u32* RenderSurface;          // cleared: always the back buffer
    i32 ViewScaleX, ViewScaleY;  // Width / 2, Height / 2
    i32 ViewTransX, ViewTransY;  // the same << 16
    u16* Texture[TS_MAX_TEXTURES];
    u16* CurTexturePtr;  // 512 x 512 texels in 16 x 16 blocks, read by tsDisplay_DrawTextureQuad
    i32 WireFrame, NoClipping;
    tsScanInfo Scans[TS_MAX_SCANS];
    i32 MinScan, MaxScan;
    // Whether TVerts / SVerts came from the pools here (and may be released here) rather than from
    // the caller.
    BOOLEAN OwnTVerts, OwnSVerts;
} tsDisplay;

// The instance that the 3D chart view draws with.
extern tsDisplay* g_CurDisplay;

// ---- set-up, buffers, state ----

// Clears the whole instance (any vertex arrays it held are forgotten, not released), sets the size,
// tsRM_FLAT, the buffers (back buffer = render surface). The buffers must hold Width x Height pixels
// of the render mode's size (16 bits flat, 32 bits full); Height at most TS_MAX_SCANS.
void tsDisplay_Init(tsDisplay* pDisplay, i32 width, i32 height, u32* pFront, u32* pBack);
// Size fields and the viewport scale; buffers unchanged.
void tsDisplay_Resize(tsDisplay* pDisplay, i32 width, i32 height);
// Clears the scan table, exchanges the buffers; the render surface becomes the new back buffer.
void tsDisplay_SwapBuffers(tsDisplay* pDisplay);
// Flat: the first DispSize 16-bit pixels = colour, two at a time (an odd last pixel is left);
// full: DispSize 32-bit words = colour | depth << 16.
void tsDisplay_ClearColorx(tsDisplay* pDisplay, u32 colour, u32 depth);
void tsDisplay_SetColor(tsDisplay* pDisplay, u32 colour);
void tsDisplay_Enable(tsDisplay* pDisplay, u32 bits);
void tsDisplay_Disable(tsDisplay* pDisplay, u32 bits);
void tsDisplay_Reserve(tsDisplay* pDisplay);
void tsDisplay_UnReserve(tsDisplay* pDisplay);
// Uses the caller's arrays (count entries each) for transformed and screen vertices; they stay the
// caller's. Arrays the instance had grown itself are released.
void tsDisplay_SetVertexBuffers(tsDisplay* pDisplay, tsTVertex* pTVerts, tsVertex* pSVerts, i32 count);
// Store the array descriptions; only TS_FIXED arrays are supported and they are read as three i32
// per vertex (vertices) and two per vertex (texture coordinates) whatever size, type and stride say.
// The arrays must stay valid until the vertices are processed.
void tsDisplay_VertexPointer(tsDisplay* pDisplay, i32 size, i32 type, i32 stride, const void* pointer);
void tsDisplay_ColorPointer(tsDisplay* pDisplay, i32 size, i32 type, i32 stride, const void* pointer);
void tsDisplay_TexCoordPointer(tsDisplay* pDisplay, i32 size, i32 type, i32 stride, const void* pointer);

// ---- vertices ----

// Transforms vertices first..end-1 of the arrays (in 1/8 of the unit; x 32 inside) into slots
// 0..end-first-1 of TVerts and SVerts, with outcodes. Arrays too small are replaced by pool blocks
// (a pool block of the instance's own is released then; the caller's arrays never are). True when
// the vertices are not all outside one plane; false with none.
BOOLEAN tsDisplay_ProcessVertices(tsDisplay* pDisplay, i32 first, i32 end);
// True when w is not 0 and the point (in the unit) is inside every plane of the mask (outcode bits).
BOOLEAN tsDisplay_ClipCheck(tsDisplay* pDisplay, i32 x, i32 y, i32 z, u32 mask);
// Integer screen pixel of the point, x and y clamped to the frustum sides first; false (nothing
// written) when w is 0. No near-plane test.
BOOLEAN tsDisplay_ProjectPoint(tsDisplay* pDisplay, i32 x, i32 y, i32 z, i32* pColumn, i32* pRow);
// Forward distance *pz of the point at x and height y that is seen on the screen row.
void tsDisplay_CalcZ(tsDisplay* pDisplay, i32 row, i32 x, i32 y, i32* pz);
// Lateral position *px of the point at height y and distance z that is seen in the screen column.
void tsDisplay_CalcX(tsDisplay* pDisplay, i32 column, i32* px, i32 y, i32 z);

// ---- matrix stacks (no effect in TS_TEXTURE or any other mode) ----

void tsDisplay_MatrixMode(tsDisplay* pDisplay, i32 mode);
void tsDisplay_LoadIdentity(tsDisplay* pDisplay);
void tsDisplay_LoadMatrixx(tsDisplay* pDisplay, const tsMatrix* pMatrix);
// Refused past entry 14 of 16: Error = TS_ERR_MVStackOverflow / TS_ERR_ProjStackOverflow.
void tsDisplay_PushMatrix(tsDisplay* pDisplay);
// Refused at entry 0: Error = TS_ERR_MVStackUnderflow / TS_ERR_ProjStackUnderflow.
void tsDisplay_PopMatrix(tsDisplay* pDisplay);
// top = T x top, T the identity with the 16.16 translation in row 3.
void tsDisplay_Translatex(tsDisplay* pDisplay, i32 x, i32 y, i32 z);
// No effect.
void tsDisplay_Rotatex(tsDisplay* pDisplay, i32 angle, i32 x, i32 y, i32 z);
// top = F x top, F from tsMatrix_SetFOV.
void tsDisplay_Perspective(tsDisplay* pDisplay, float fov, float ratio, float zNear, float zFar);
// Combine = model-view top x projection top.
void tsDisplay_CombineMatrices(tsDisplay* pDisplay);

// ---- rasterisation (vertices from the last tsDisplay_ProcessVertices of the instance) ----

// count / 4 quads, four indices into the transformed vertices each, textured from CurTexturePtr.
void tsDisplay_DrawTextureQuad(tsDisplay* pDisplay, i32 count, const i32* pIndices);
// count segments, segment i from pIndices[i] to pIndices[i + 1], in CurColor.
void tsDisplay_DrawLineStrip(tsDisplay* pDisplay, i32 count, const i32* pIndices);
// Records the polygon edge a-b in the scan table; 1.
i32 tsDisplay_CalcScans(tsDisplay* pDisplay, const tsVertex* pA, const tsVertex* pB);
// Fills the recorded spans with texels and empties the rows it visits; 0.
i32 tsDisplay_DrawScans(tsDisplay* pDisplay);
// Bresenham line between 16.16 pixel positions, first point drawn, last not, in the colour's low
// half; coordinates are limited to the output.
void tsDisplay_DrawLine(tsDisplay* pDisplay, i32 x0, i32 y0, i32 x1, i32 y1, u32 colour);

// ---- textures and image scaling ----

// Index of texel (row, column) of a 512 x 512 texture in its 16 x 16-block layout.
constexpr i32 tsDisplay_TexelIndex(i32 row, i32 column) {
    return (((row >> 4) << 5) + (column >> 4)) * 256 + (row & 15) * 16 + (column & 15);
}
// Texture (block layout) from 512 x 512 height and shading maps (bottom row first) through the
// 65,536-entry colour map (index height x 256 + shade).
void tsDisplay_FuseShadeHeight(u16* pTexture, const u8* pShade, const u8* pHeight, const u16* pColorMap);
// As above for water (height <= 128); land takes the photo (512 x 512, or 256 x 256 with enlarge,
// top row first) darkened by the shading.
void tsDisplay_FusePhotoShadeHeight(u16* pTexture, const u16* pPhoto, const u8* pShade, const u8* pHeight,
                                    const u16* pColorMap, BOOLEAN bEnlarge);
// Darkens a 256 x 256 RGB565 image in place by a 512 x 512 shading map sampled every second row and
// column.
void tsDisplay_Shade(u16* pImage, const u8* pShade);
// 512 x 512 RGB565 (row-major, top row first) point-sampled from a width x height 24-bit RGB image.
void tsDisplay_DownScale24(u16* pDst, i32 width, i32 height, const u8* pSrc);
// The same written bottom row first.
void tsDisplay_FlipDownScale24(u16* pDst, i32 width, i32 height, const u8* pSrc);
// width x height RGB565 pixels to 24-bit RGB.
void tsDisplay_UpScale24(u8* pDst, i32 width, i32 height, const u16* pSrc);
// 2 x 2 reduction of a width x height RGB565 image into (width / 2) x (height / 2).
void tsDisplay_DownScale(u16* pDst, i32 width, i32 height, const u16* pSrc);
// Appends levels 2 x 2 reductions after the image, each directly after the one before; the image's
// memory must hold them. The fourth argument is not read.
void tsDisplay_CreateMipMap(u16* pImage, i32 width, i32 height, i32 unused, i32 levels);

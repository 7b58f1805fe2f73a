#pragma once
// Pixel operations of the image toolkit on caller buffers: rectangle copies with scaling, rotation
// about a centre and mapping through a 2 x 2 matrix, for 16-bit (RGB565) and 24-bit (red, green,
// blue bytes) pixels, nearest-neighbour or bilinear. Positions are fixed point: Q18 for copies, Q12
// for rotation, Q14 for matrices; bilinear weights come from one 8 x 8 table built by itlInit.
//
// Images are refused (nothing done, 0 where there is a result) when they have no pixels, a side
// below 1 or fewer than width x height x depth bytes; so are rectangles with a side of 8192 or more
// (width x 2^18 would overflow 32 bits), and non-finite angles, scales and matrices or matrix
// elements beyond 2^17 (their Q14 would not fit 32 bits).
// No locks: callers serialise (the toolkit's mutex 44).

#include "runtime/types.h"

struct ItlImage {
    U8* data;
    S32 width;
    S32 height;
    S32 depth;  // bytes per pixel: 2 RGB565 word, 3 red, green, blue; 1 grey (decoders only)
    U32 imageSize;
};

struct ItlRect {
    S32 left;
    S32 top;
    S32 width;
    S32 height;
};

// Takes a destination offset (dx, dy) to the source offset (m00 dx + m01 dy, m10 dx + m11 dy).
struct ItlMatrix {
    float m00, m01, m10, m11;
};

enum { ITL_NEAREST = 0, ITL_BILINEAR = 1, ITL_PLAIN = 2 };

// Largest side the fixed point takes, exclusive.
constexpr S32 ITL_MAX_SIDE = 8192;

// Bilinear weights [fy][fx] in eighths of a pixel; the four of a position sum to 32. gBiLin packs
// them as top-left + top-right << 8 + bottom-left << 16 + bottom-right << 24.
extern S32 gLT[8][8];
extern S32 gRT[8][8];
extern S32 gLB[8][8];
extern S32 gRB[8][8];
extern U32 gBiLin[8][8];

void itlInit(void);

// Pixels from the system memory pools, cleared when clear is nonzero. 0 (nothing taken) for a side
// or depth below 1 or a size beyond 32 bits or the pools' largest request.
int itlAllocateImage(ItlImage* image, S32 width, S32 height, S32 depth, int clear);
// Gives the pixels back; data and imageSize become 0.
void itlDeallocateImage(ItlImage* image);

void itlSetRect(ItlRect* rect, S32 left, S32 top, S32 width, S32 height);
// out receives the intersection in both cases; 1 when it is at least 1 x 1.
int itlRectIntersect(const ItlRect* a, const ItlRect* b, ItlRect* out);
// Clips both rectangles in place, keeping their scale; 1 when something is left to copy.
int itlCheckRects(const ItlImage* src, const ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect);

// No rectangle means the whole image; rectangles of equal size make a plain copy whatever the method.
// Depth pairs: 16 to 16, 24 to 16, 24 to 24, and grey (1) to 16 or 24; 16 into 24 copies nothing.
// The caller's rectangles are not changed. 0 when nothing was copied.
int itlCopyImage(const ItlImage* src, ItlImage* dst, const ItlRect* srcRect, const ItlRect* dstRect, int method);
// Destination pixels whose source falls outside the source are left unchanged.
void itlRotateImage(const ItlImage* src, ItlImage* dst, S32 srcCentreX, S32 srcCentreY, S32 dstCentreX,
                    S32 dstCentreY, float angleDegrees, int method);
void itlTransformImage(const ItlImage* src, ItlImage* dst, S32 srcCentreX, S32 srcCentreY, S32 dstCentreX,
                       S32 dstCentreY, const ItlMatrix* matrix, int method);
void itlScaleRotateImage(const ItlImage* src, ItlImage* dst, S32 srcCentreX, S32 srcCentreY, S32 dstCentreX,
                         S32 dstCentreY, float scaleX, float scaleY, float angleDegrees, int method);

// The members the dispatchers choose by (source depth, destination depth, method). Copies clip
// with itlCheckRects first and return 0 when nothing is left; a plain copy never writes outside
// either image, whatever the sizes of the rectangles.
int itlCopyImage_16to16(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect);
int itlCopyImage_24to24(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect);
int itlCopyImage_24to16(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect);
int itlCopyImage_16to16Near(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect);
int itlCopyImage_24to16Near(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect);
int itlCopyImage_24to24Near(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect);
int itlCopyImage_16to16Linear(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect);
int itlCopyImage_24to16Linear(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect);
int itlCopyImage_24to24Linear(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect);
// Grey (depth 1) sources, as decoders give them: each sample becomes the colour with that value in
// all three channels; the copies into 16 bits behave as those from 24 bits, those into 24 bits as
// those between 24 bits (a plain copy of the source rectangle's size).
int itlCopyImage_8to16(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect);
int itlCopyImage_8to24(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect);
int itlCopyImage_8to16Near(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect);
int itlCopyImage_8to24Near(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect);
int itlCopyImage_8to16Linear(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect);
int itlCopyImage_8to24Linear(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect);

// Rotation members: c and s are the cosine and sine in Q12.
void itlRotateImage_16to16Near(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy, S32 c, S32 s);
void itlRotateImage_24to16Near(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy, S32 c, S32 s);
void itlRotateImage_24to24Near(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy, S32 c, S32 s);
void itlRotateImage_16to16Linear(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy, S32 c,
                                 S32 s);
void itlRotateImage_24to16Linear(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy, S32 c,
                                 S32 s);
void itlRotateImage_24to24Linear(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy, S32 c,
                                 S32 s);

// Transform members: q holds q00, q01, q10, q11 in Q14.
void itlTransformImage_16to16Near(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy,
                                  const S32 q[4]);
void itlTransformImage_24to16Near(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy,
                                  const S32 q[4]);
void itlTransformImage_24to24Near(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy,
                                  const S32 q[4]);
void itlTransformImage_16to16Linear(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy,
                                    const S32 q[4]);
void itlTransformImage_24to16Linear(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy,
                                    const S32 q[4]);
void itlTransformImage_24to24Linear(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy,
                                    const S32 q[4]);

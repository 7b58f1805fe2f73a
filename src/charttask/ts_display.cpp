// Software 3D renderer: instance set-up, buffers, matrix stacks and vertex processing.
#include "charttask/ts_display.h"

#include <cstring>

#include "charttask/ts_clip.h"
#include "runtime/h_memory.h"

tsDisplay* g_CurDisplay = nullptr;

// ---- set-up, buffers, state ----

void tsDisplay_Init(tsDisplay* pDisplay, i32 width, i32 height, u32* pFront, u32* pBack) {
    // Zeroes the matrix stacks too, so their tops are zero matrices, not identities: load one
    // before multiplying. It also forgets owned vertex arrays without freeing them, so this is for
    // a fresh instance.
    std::memset(pDisplay, 0, sizeof(*pDisplay));
    tsDisplay_Resize(pDisplay, width, height);
    pDisplay->RenderMode = tsRM_FLAT;
    pDisplay->FrontBuffer = pFront;
    pDisplay->BackBuffer = pBack;
    pDisplay->RenderSurface = pBack;
}

// Derives the viewport from the size; the buffers stay as they are. Width 480 gives ViewScaleX 240
// and ViewTransX 240 * 65536, the centre in 16.16.
void tsDisplay_Resize(tsDisplay* pDisplay, i32 width, i32 height) {
    pDisplay->Width = width;
    pDisplay->Height = height;
    pDisplay->DispSize = width * height;
    pDisplay->RenderPitch = width * 2;
    pDisplay->ViewScaleX = width / 2;
    pDisplay->ViewScaleY = height / 2;
    pDisplay->ViewTransX = (width / 2) * 65536;
    pDisplay->ViewTransY = (height / 2) * 65536;
}

void tsDisplay_SwapBuffers(tsDisplay* pDisplay) {
    std::memset(pDisplay->Scans, 0, sizeof(pDisplay->Scans));
    u32* const front = pDisplay->FrontBuffer;
    pDisplay->FrontBuffer = pDisplay->BackBuffer;
    pDisplay->BackBuffer = front;
    // The old front buffer becomes the drawing target and still holds its earlier picture until it
    // is cleared.
    pDisplay->RenderSurface = front;
}

void tsDisplay_ClearColorx(tsDisplay* pDisplay, u32 colour, u32 depth) {
    u32* const surface = pDisplay->RenderSurface;
    if (pDisplay->RenderMode == tsRM_FLAT) {
        // Two 16-bit pixels per word: colour 0x1234 gives 0x12341234, so half of DispSize words
        // are written and depth is ignored.
        const u32 pair = (colour & 0xFFFF) * 0x10001u;
        for (i32 i = 0, n = pDisplay->DispSize / 2; i < n; ++i) surface[i] = pair;
    } else {
        // One word per pixel, which needs a buffer twice as large as in flat mode. The colour must
        // fit in the low 16 bits or it would mix with the depth.
        const u32 word = colour | depth << 16;
        for (i32 i = 0; i < pDisplay->DispSize; ++i) surface[i] = word;
    }
}

void tsDisplay_SetColor(tsDisplay* pDisplay, u32 colour) {
    pDisplay->CurColor = colour;
}

void tsDisplay_Enable(tsDisplay* pDisplay, u32 bits) {
    pDisplay->GeneralState |= bits;
}

void tsDisplay_Disable(tsDisplay* pDisplay, u32 bits) {
    pDisplay->GeneralState &= ~bits;
}

void tsDisplay_Reserve(tsDisplay*) {}

void tsDisplay_UnReserve(tsDisplay*) {}

// The caller keeps ownership of these arrays, and count is the capacity of both. A larger batch
// later makes growArray switch to an array of the instance's own, so read results through TVerts
// and SVerts.
void tsDisplay_SetVertexBuffers(tsDisplay* pDisplay, tsTVertex* pTVerts, tsVertex* pSVerts, i32 count) {
    if (pDisplay->OwnTVerts) H_MEMORY_vFree(pDisplay->TVerts);
    if (pDisplay->OwnSVerts) H_MEMORY_vFree(pDisplay->SVerts);
    pDisplay->TVerts = pTVerts;
    pDisplay->SVerts = pSVerts;
    pDisplay->TVertCount = count;
    pDisplay->SVertCount = count;
    pDisplay->OwnTVerts = FALSE;
    pDisplay->OwnSVerts = FALSE;
}

// Only the pointer is kept, so the array must stay valid until tsDisplay_ProcessVertices has run.
// That loop steps three i32 per vertex whatever the stride.
void tsDisplay_VertexPointer(tsDisplay* pDisplay, i32 size, i32 type, i32 stride, const void* pointer) {
    pDisplay->VertexSize = size;
    pDisplay->VertexType = type;
    pDisplay->VertexStride = stride;
    pDisplay->VertexArray = static_cast<const i32*>(pointer);
}

void tsDisplay_ColorPointer(tsDisplay* pDisplay, i32 size, i32 type, i32 stride, const void* pointer) {
    pDisplay->ColorSize = size;
    pDisplay->ColorType = type;
    pDisplay->ColorStride = stride;
    pDisplay->ColorArray = static_cast<const i32*>(pointer);
}

void tsDisplay_TexCoordPointer(tsDisplay* pDisplay, i32 size, i32 type, i32 stride, const void* pointer) {
    pDisplay->TexCoordSize = size;
    pDisplay->TexCoordType = type;
    pDisplay->TexCoordStride = stride;
    pDisplay->TexCoordArray = static_cast<const i32*>(pointer);
}

// ---- vertices ----

namespace {

// A caller's array (OwnXxx false) must not go back to the pools: only the instance's own is
// released when it is outgrown.
template <typename T>
void growArray(T*& array, i32& capacity, BOOLEAN& own, i32 n) {
    if (n <= capacity) return;
    if (own) H_MEMORY_vFree(array);
    array = static_cast<T*>(H_MEMORY_pvMalloc(static_cast<U32>(n) * sizeof(T)));
    capacity = n;
    own = TRUE;
}

}  // namespace

// Results start at index 0, not at first. FALSE means an empty range or that all vertices share an
// outcode bit, so the batch can be skipped; TRUE does not promise that anything is visible.
BOOLEAN tsDisplay_ProcessVertices(tsDisplay* pDisplay, i32 first, i32 end) {
    const i32 n = end - first;
    if (n <= 0) return FALSE;
    growArray(pDisplay->TVerts, pDisplay->TVertCount, pDisplay->OwnTVerts, n);
    growArray(pDisplay->SVerts, pDisplay->SVertCount, pDisplay->OwnSVerts, n);
    const bool full = pDisplay->RenderMode == tsRM_FULL;
    const i32* vertex = pDisplay->VertexArray + first * 3;
    const i32* texCoord = pDisplay->TexCoordArray ? pDisplay->TexCoordArray + first * 2 : nullptr;
    u32 common = TS_CLIP_ALL;
    for (i32 i = 0; i < n; ++i, vertex += 3) {
        // 1/8 of the unit to the unit; the height axis points down.
        const i32 x = static_cast<i32>(static_cast<u32>(vertex[0]) * 32u);
        const i32 y = static_cast<i32>(static_cast<u32>(vertex[1]) * 32u);
        const i32 down = full ? static_cast<i32>(static_cast<u32>(vertex[2]) * static_cast<u32>(-32)) : 0;
        const tsClipPoint c = tsClip_Transform(pDisplay->Combine, x, down, y);
        const u32 code = tsClip_Outcode(c);
        common &= code;
        tsTVertex& t = pDisplay->TVerts[i];
        tsVertex& s = pDisplay->SVerts[i];
        t.x = static_cast<i32>(c.X), t.y = static_cast<i32>(c.Y), t.z = static_cast<i32>(c.Z);
        t.w = static_cast<i32>(c.W);
        t.clip = static_cast<i32>(code);
        t.color = 0;
        s.w = static_cast<i32>(c.W);
        s.color = 0;
        // Code 0 implies w > 0, so the division is defined. With w = 131072 (2.0), iw is 32768; x
        // = 65536 then becomes 32768 (0.5), which at width 480 is column 0.5 * 240 + 240 = 360.
        if (code == 0) {
            const i64 iw = (i64{1} << 32) / c.W;
            s.iw = static_cast<i32>(iw);
            s.x = static_cast<i32>(((c.X * iw) >> 16) * pDisplay->ViewScaleX + pDisplay->ViewTransX);
            s.y = static_cast<i32>(((c.Y * iw) >> 16) * pDisplay->ViewScaleY + pDisplay->ViewTransY);
        } else {
            s.iw = 0;
            s.x = s.y = 0;
        }
        const i32 u = texCoord ? texCoord[2 * i] : 0;
        // Flips v: 0 becomes 0xFFFF and the reverse. Without texture coordinates, u is 0 and v
        // 0xFFFF.
        const i32 v = 0xFFFF - (texCoord ? texCoord[2 * i + 1] : 0);
        t.u = s.u = u;
        t.v = s.v = v;
    }
    return common == 0 ? TRUE : FALSE;
}

// Takes the transform's own unit, without the factor 32 of the vertex arrays; z is height,
// upwards. Only planes in mask count, but w = 0 always fails.
BOOLEAN tsDisplay_ClipCheck(tsDisplay* pDisplay, i32 x, i32 y, i32 z, u32 mask) {
    const tsClipPoint c = tsClip_Transform(pDisplay->Combine, x, -static_cast<i64>(z), y);
    if (c.W == 0) return FALSE;
    return (tsClip_Outcode(c) & mask) == 0 ? TRUE : FALSE;
}

// Clamps x and y to the view, so a point off to the side lands on its border; near and far are not
// tested. At w = 65536 a clamped x of 65536 gives column 480 for width 480, one past the last
// pixel.
BOOLEAN tsDisplay_ProjectPoint(tsDisplay* pDisplay, i32 x, i32 y, i32 z, i32* pColumn, i32* pRow) {
    tsClipPoint c = tsClip_Transform(pDisplay->Combine, x, -static_cast<i64>(z), y);
    if (c.X < -c.W) c.X = -c.W;
    if (c.X > c.W) c.X = c.W;
    if (c.Y < -c.W) c.Y = -c.W;
    if (c.Y > c.W) c.Y = c.W;
    if (c.W == 0) return FALSE;
    const i64 iw = (i64{1} << 32) / c.W;
    *pColumn =
        static_cast<i32>((((c.X * iw) >> 16) * pDisplay->ViewScaleX + pDisplay->ViewTransX + 0x8000) >> 16);
    *pRow =
        static_cast<i32>((((c.Y * iw) >> 16) * pDisplay->ViewScaleY + pDisplay->ViewTransY + 0x8000) >> 16);
    return TRUE;
}

namespace {

// The value of the free axis whose transform meets the normalised screen coordinate n on the
// axis with (base value v0, base w w0, element along the free axis mv, w element along it mw).
i32 solveAxis(i64 n, i64 v0, i64 w0, i64 mv, i64 mw) {
    // Solves v0 + t * mv = n * (w0 + t * mw) for t in 16.16. With n = 32768, v0 = 0, w0 = mv =
    // 65536 and mw = 0, t is 32768. A zero divisor has no single solution, and only a sign comes
    // back.
    const i64 dividend = (v0 - ((n * w0) >> 16)) * 65536;
    const i64 divisor = ((n * mw) >> 16) - mv;
    if (divisor == 0) return dividend < 0 ? -1 : 1;
    return static_cast<i32>(dividend / divisor);
}

}  // namespace

// Here y is the height and the result lies on the north axis, unlike tsDisplay_ProjectPoint, where
// z is the height. ViewScaleY must not be 0.
void tsDisplay_CalcZ(tsDisplay* pDisplay, i32 row, i32 x, i32 y, i32* pz) {
    const i64 yn = (static_cast<i64>(row) * 65536 - pDisplay->ViewTransY + pDisplay->ViewScaleY - 1) /
                   pDisplay->ViewScaleY;
    const tsClipPoint c = tsClip_Transform(pDisplay->Combine, x, -static_cast<i64>(y), 0);
    const tsMatrix& m = pDisplay->Combine;
    *pz = solveAxis(yn, c.Y, c.W, m.m[2][1], m.m[2][3]);
}

// Finds the east coordinate that falls on a screen column, for height y and north coordinate z.
void tsDisplay_CalcX(tsDisplay* pDisplay, i32 column, i32* px, i32 y, i32 z) {
    const i64 xn = (static_cast<i64>(column) * 65536 - pDisplay->ViewTransX + pDisplay->ViewScaleX - 1) /
                   pDisplay->ViewScaleX;
    const tsClipPoint c = tsClip_Transform(pDisplay->Combine, 0, -static_cast<i64>(y), z);
    const tsMatrix& m = pDisplay->Combine;
    *px = solveAxis(xn, c.X, c.W, m.m[0][0], m.m[0][3]);
}

// ---- matrix stacks ----

namespace {

// The top of the stack MatrixMode chooses; none in TS_TEXTURE or any other mode.
tsMatrix* stackTop(tsDisplay* pDisplay) {
    switch (pDisplay->MatrixMode) {
        case TS_MODELVIEW:
            return &pDisplay->ModelView[pDisplay->MVStackPtr];
        case TS_PROJECTION:
            return &pDisplay->Projection[pDisplay->ProjStackPtr];
        default:
            return nullptr;
    }
}

// top = M x top
void applyFirst(tsDisplay* pDisplay, const tsMatrix& m) {
    // Points are row vectors, so the matrix applied last acts on a point first. The product is
    // built apart because the top is also an input.
    tsMatrix* const t = stackTop(pDisplay);
    if (!t) return;
    tsMatrix product;
    tsMatrix_Multiply(&product, t, &m);
    *t = product;
}

}  // namespace

void tsDisplay_MatrixMode(tsDisplay* pDisplay, i32 mode) {
    pDisplay->MatrixMode = mode;
}

void tsDisplay_LoadIdentity(tsDisplay* pDisplay) {
    if (tsMatrix* t = stackTop(pDisplay)) tsMatrix_Identity(t);
}

void tsDisplay_LoadMatrixx(tsDisplay* pDisplay, const tsMatrix* pMatrix) {
    if (tsMatrix* t = stackTop(pDisplay)) *t = *pMatrix;
}

void tsDisplay_PushMatrix(tsDisplay* pDisplay) {
    if (pDisplay->MatrixMode == TS_MODELVIEW) {
        // The highest top is entry 14. A refused push changes nothing but Error, so its matching
        // pop would drop an outer level.
        if (pDisplay->MVStackPtr > TS_STACK_DEPTH - 3) {
            pDisplay->Error = TS_ERR_MVStackOverflow;
            return;
        }
        pDisplay->ModelView[pDisplay->MVStackPtr + 1] = pDisplay->ModelView[pDisplay->MVStackPtr];
        ++pDisplay->MVStackPtr;
    } else if (pDisplay->MatrixMode == TS_PROJECTION) {
        if (pDisplay->ProjStackPtr > TS_STACK_DEPTH - 3) {
            pDisplay->Error = TS_ERR_ProjStackOverflow;
            return;
        }
        pDisplay->Projection[pDisplay->ProjStackPtr + 1] = pDisplay->Projection[pDisplay->ProjStackPtr];
        ++pDisplay->ProjStackPtr;
    }
}

void tsDisplay_PopMatrix(tsDisplay* pDisplay) {
    if (pDisplay->MatrixMode == TS_MODELVIEW) {
        if (pDisplay->MVStackPtr <= 0) {
            pDisplay->Error = TS_ERR_MVStackUnderflow;
            return;
        }
        --pDisplay->MVStackPtr;
    } else if (pDisplay->MatrixMode == TS_PROJECTION) {
        if (pDisplay->ProjStackPtr <= 0) {
            pDisplay->Error = TS_ERR_ProjStackUnderflow;
            return;
        }
        --pDisplay->ProjStackPtr;
    }
}

void tsDisplay_Translatex(tsDisplay* pDisplay, i32 x, i32 y, i32 z) {
    tsMatrix t;
    tsMatrix_Identity(&t);
    // Row 3 is added after the 16-bit shift, so offsets are in the point unit along east, down and
    // north.
    t.m[3][0] = x, t.m[3][1] = y, t.m[3][2] = z;
    applyFirst(pDisplay, t);
}

void tsDisplay_Rotatex(tsDisplay*, i32, i32, i32, i32) {}

// Multiplies into the stack that MatrixMode selects, so choose TS_PROJECTION first.
void tsDisplay_Perspective(tsDisplay* pDisplay, float fov, float ratio, float zNear, float zFar) {
    tsMatrix f;
    tsMatrix_SetFOV(&f, fov, ratio, zNear, zFar);
    applyFirst(pDisplay, f);
}

void tsDisplay_CombineMatrices(tsDisplay* pDisplay) {
    tsMatrix_Multiply(&pDisplay->Combine, &pDisplay->Projection[pDisplay->ProjStackPtr],
                      &pDisplay->ModelView[pDisplay->MVStackPtr]);
}

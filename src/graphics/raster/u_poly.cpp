#include "graphics/raster/u_poly.h"

namespace {

struct Pt {
    S32 x, y;
};

// c + (b - c) * dOther / dAlong, truncated toward zero, for a boundary b strictly between the
// segment's ends. The product of two 32-bit differences can exceed 64 signed bits, so it is
// formed from magnitudes: |b - c| < |dAlong| keeps the quotient below |dOther|, and the result
// lies on the segment.
S32 crossAt(S32 b, S32 cAlong, S32 cOther, S64 dAlong, S64 dOther) {
    const S64 t = (S64)b - cAlong;
    const U64 mt = (U64)(t < 0 ? -t : t), mo = (U64)(dOther < 0 ? -dOther : dOther);
    const U64 md = (U64)(dAlong < 0 ? -dAlong : dAlong);
    const S64 q = (S64)(mt * mo / md);
    return (S32)(cOther + (((t < 0) != (dOther < 0)) != (dAlong < 0) ? -q : q));
}

// Where the boundary crosses the segment P -> C.
Pt crossVertical(S32 b, Pt p, Pt c) {
    return {b, crossAt(b, c.x, c.y, (S64)p.x - c.x, (S64)p.y - c.y)};
}
Pt crossHorizontal(S32 b, Pt p, Pt c) {
    return {crossAt(b, c.y, c.x, (S64)p.y - c.y, (S64)p.x - c.x), b};
}

S32 clampTo(S32 v, S32 lo, S32 hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// The pipeline; Sink::append(Pt) takes the bottom stage's output and returns false to stop.
template <class Sink>
class Clipper {
public:
    Clipper(POLY_CLIP_CONTEXT* pc, Sink& sink) : pc_(pc), sink_(sink) {}

    void vStart(Pt p) {
        pc_->nXPrevLeft = p.x;
        pc_->nYPrevLeft = p.y;
        pc_->nXPrevRight = p.x > pc_->nLeft ? p.x : pc_->nLeft;
        pc_->nYPrevRight = p.y;
        pc_->nXPrevTop = clampTo(p.x, pc_->nLeft, pc_->nRight);
        pc_->nYPrevTop = p.y;
        pc_->nXPrevBottom = pc_->nXPrevTop;
        pc_->nYPrevBottom = p.y < pc_->nTop ? p.y : pc_->nTop;
        append({clampTo(p.x, pc_->nLeft, pc_->nRight), clampTo(p.y, pc_->nBottom, pc_->nTop)});
    }

    void vPoint(Pt c) { left(c); }

    void vLast(Pt c) {
        const Pt p = {pc_->nXPrevLeft, pc_->nYPrevLeft};
        if ((p.x < pc_->nLeft && c.x > pc_->nLeft) || (p.x > pc_->nLeft && c.x < pc_->nLeft))
            right(crossVertical(pc_->nLeft, p, c));
        pc_->nXPrevLeft = c.x;
        pc_->nYPrevLeft = c.y;
        rightLast({c.x > pc_->nLeft ? c.x : pc_->nLeft, c.y});
    }

private:
    void append(Pt p) {
        VERTEX_LIST& vl = pc_->vlResult;
        if (vl.count > 0 && vl.point[vl.count - 1].x == p.x && vl.point[vl.count - 1].y == p.y) return;
        sink_.append(p);
    }

    // Each stage: pass the crossing point when the segment strictly crosses, then the point
    // when it lies inside or on the boundary.
    void left(Pt c) {
        const Pt p = {pc_->nXPrevLeft, pc_->nYPrevLeft};
        const S32 b = pc_->nLeft;
        if ((p.x < b && c.x > b) || (p.x > b && c.x < b)) right(crossVertical(b, p, c));
        if (c.x >= b) right(c);
        pc_->nXPrevLeft = c.x;
        pc_->nYPrevLeft = c.y;
    }
    void right(Pt c) {
        const Pt p = {pc_->nXPrevRight, pc_->nYPrevRight};
        const S32 b = pc_->nRight;
        if ((p.x > b && c.x < b) || (p.x < b && c.x > b)) top(crossVertical(b, p, c));
        if (c.x <= b) top(c);
        pc_->nXPrevRight = c.x;
        pc_->nYPrevRight = c.y;
    }
    void top(Pt c) {
        const Pt p = {pc_->nXPrevTop, pc_->nYPrevTop};
        const S32 b = pc_->nTop;
        if ((p.y > b && c.y < b) || (p.y < b && c.y > b)) bottom(crossHorizontal(b, p, c));
        if (c.y <= b) bottom(c);
        pc_->nXPrevTop = c.x;
        pc_->nYPrevTop = c.y;
    }
    void bottom(Pt c) {
        const Pt p = {pc_->nXPrevBottom, pc_->nYPrevBottom};
        const S32 b = pc_->nBottom;
        if ((p.y < b && c.y > b) || (p.y > b && c.y < b)) append(crossHorizontal(b, p, c));
        if (c.y >= b) append(c);
        pc_->nXPrevBottom = c.x;
        pc_->nYPrevBottom = c.y;
    }

    // Closing variants: the crossing, then the last point clamped onto the stage's side.
    void rightLast(Pt c) {
        const Pt p = {pc_->nXPrevRight, pc_->nYPrevRight};
        const S32 b = pc_->nRight;
        if ((p.x > b && c.x < b) || (p.x < b && c.x > b)) top(crossVertical(b, p, c));
        pc_->nXPrevRight = c.x;
        pc_->nYPrevRight = c.y;
        topLast({c.x < b ? c.x : b, c.y});
    }
    void topLast(Pt c) {
        const Pt p = {pc_->nXPrevTop, pc_->nYPrevTop};
        const S32 b = pc_->nTop;
        if ((p.y > b && c.y < b) || (p.y < b && c.y > b)) bottom(crossHorizontal(b, p, c));
        pc_->nXPrevTop = c.x;
        pc_->nYPrevTop = c.y;
        bottomLast({c.x, c.y < b ? c.y : b});
    }
    void bottomLast(Pt c) {
        const Pt p = {pc_->nXPrevBottom, pc_->nYPrevBottom};
        const S32 b = pc_->nBottom;
        if ((p.y < b && c.y > b) || (p.y > b && c.y < b)) append(crossHorizontal(b, p, c));
        pc_->nXPrevBottom = c.x;
        pc_->nYPrevBottom = c.y;
        append({c.x, c.y > b ? c.y : b});
    }

    POLY_CLIP_CONTEXT* pc_;
    Sink& sink_;
};

// Adds full result lists to the fill and goes on from their last point.
struct FillSink {
    POLY_CLIP_CONTEXT* pc;
    GL_POLYFILL_PTR pf;
    UINT32 status = GL_OK;

    void append(Pt p) {
        VERTEX_LIST& vl = pc->vlResult;
        if (vl.count == U_POLY_MAX_POINTS) {
            vFlush();
            vl.point[0] = vl.point[U_POLY_MAX_POINTS - 1];
            vl.count = 1;
        }
        vl.point[vl.count++] = {p.x, p.y};
    }
    void vFlush() {
        VERTEX_LIST& vl = pc->vlResult;
        if (vl.count < 2) return;
        PIXELPOS pts[U_POLY_MAX_POINTS];
        for (S32 i = 0; i < vl.count; ++i) pts[i] = {vl.point[i].x, vl.point[i].y};
        const UINT32 st = gr_PolyFillAddVertices(pf, pts, vl.count);
        if (status == GL_OK || GL_bIsError(st)) status = st;
    }
};

// Keeps the result within the list; a longer one is refused.
struct ListSink {
    POLY_CLIP_CONTEXT* pc;
    bool overflow = false;

    void append(Pt p) {
        VERTEX_LIST& vl = pc->vlResult;
        if (vl.count == U_POLY_MAX_POINTS) {
            overflow = true;
            return;
        }
        vl.point[vl.count++] = {p.x, p.y};
    }
};

template <class Sink, class P>
void vRun(POLY_CLIP_CONTEXT* pc, Sink& sink, const P* v, S32 n) {
    Clipper<Sink> clipper(pc, sink);
    clipper.vStart({v[0].x, v[0].y});
    for (S32 i = 1; i + 1 < n; ++i) clipper.vPoint({v[i].x, v[i].y});
    clipper.vLast({v[n - 1].x, v[n - 1].y});
}

}  // namespace

UINT32 U_POLY_eClipSegment(GL_POLYFILL_PTR pzzPolyFill, const PIXELPOS* pzzVertices, SINT izzNoVertices) {
    if (izzNoVertices < 2) return GL_OK;
    POLY_CLIP_CONTEXT pc{};
    pc.vlResult.count = 0;
    const GL_BOUNDINGBOX& sb = pzzPolyFill->polyctx.scrbox;
    // A pixel is filled right of and above the edges through it, so the rectangle reaches one
    // column further right and one row further down: an area covering the mask fills all of it.
    pc.nLeft = sb.xmin;
    pc.nRight = sb.xmax + 1;
    pc.nTop = sb.ymax;
    pc.nBottom = sb.ymin - 1;
    FillSink sink{&pc, pzzPolyFill};
    Clipper<FillSink> clipper(&pc, sink);
    clipper.vStart({pzzVertices[0].px, pzzVertices[0].py});
    for (SINT i = 1; i + 1 < izzNoVertices; ++i) clipper.vPoint({pzzVertices[i].px, pzzVertices[i].py});
    clipper.vLast({pzzVertices[izzNoVertices - 1].px, pzzVertices[izzNoVertices - 1].py});
    sink.vFlush();
    return sink.status;
}

S32 U_POLY_nClip(S32 nLeft, S32 nRight, S32 nTop, S32 nBottom, POINT* pzzVertices, S32 izzNoVertices) {
    if (izzNoVertices < 2) return 0;
    POLY_CLIP_CONTEXT pc{};
    pc.vlResult.count = 0;
    pc.nLeft = nLeft;
    pc.nRight = nRight;
    pc.nTop = nTop;
    pc.nBottom = nBottom;
    ListSink sink{&pc};
    vRun(&pc, sink, pzzVertices, izzNoVertices);
    if (sink.overflow || pc.vlResult.count < 2) return 0;
    for (S32 i = 0; i < pc.vlResult.count; ++i) pzzVertices[i] = pc.vlResult.point[i];
    return pc.vlResult.count;
}

// Polygon fill: edge table, scan conversion into a one-bit mask (even-odd), painting of the
// mask and of the inverse mask.

#include <stdint.h>

#include <algorithm>

#include "graphics/raster/gf_priv.h"

namespace {

constexpr UINT32 kAllOnes = 0xFFFFFFFFu;
constexpr SINT kPollEvery = 64;

constexpr GL_BOUNDINGBOX kNoBox = {-1, -1, -1, -1};

bool bNoBox(const GL_BOUNDINGBOX& b) {
    return b.xmin == -1 || b.ymin == -1 || b.xmax == -1 || b.ymax == -1;
}

// Inverts bits [x0, x1) of a mask row; bit 0 of a word is its leftmost pixel.
inline void vXorSpan(UINT32* row, SINT x0, SINT x1) {
    if (x0 >= x1) return;
    const SINT w0 = x0 >> 5, w1 = (x1 - 1) >> 5;
    const UINT32 m0 = kAllOnes << (x0 & 31);
    const UINT32 m1 = kAllOnes >> (31 - ((x1 - 1) & 31));
    if (w0 == w1) {
        row[w0] ^= m0 & m1;
        return;
    }
    row[w0] ^= m0;
    for (SINT w = w0 + 1; w < w1; ++w) row[w] = ~row[w];
    row[w1] ^= m1;
}

inline SINT pixelOf(SINT xval) {
    return (SINT)(((S64)xval + 512) / 1024);
}

// The three span routines, by the polygon's clipping state.
template <GL_POLYFILL_STATUS S>
void vSpans(GL_POLYFILLCTX* ctx, const SINT* xval, SINT count, SINT y) {
    const GL_BOUNDINGBOX& sb = ctx->scrbox;
    if constexpr (S != GL_POLYFILL_NOCLIP) {
        if (y < sb.ymin || y > sb.ymax) return;
        if constexpr (S == GL_POLYFILL_USECLIP) {
            if (count < 2) return;
            ctx->clipbox.ymin = std::min(ctx->clipbox.ymin, y);
            ctx->clipbox.ymax = std::max(ctx->clipbox.ymax, y);
        }
    }
    UINT32* row = ctx->vsptr + (ptrdiff_t)y * ctx->scrdim.rowsize;
    for (SINT i = 0; i + 1 < count; i += 2) {
        SINT x0 = pixelOf(xval[i]), x1 = pixelOf(xval[i + 1]);
        if constexpr (S != GL_POLYFILL_NOCLIP) {
            if (x1 < sb.xmin || x0 > sb.xmax) continue;
            if (x0 < sb.xmin) x0 = sb.xmin;
            // The end is exclusive, so the last column is filled when the span reaches it.
            if (x1 > sb.xmax + 1) x1 = sb.xmax + 1;
            if constexpr (S == GL_POLYFILL_USECLIP) {
                ctx->clipbox.xmin = std::min(ctx->clipbox.xmin, x0);
                ctx->clipbox.xmax = std::max(ctx->clipbox.xmax, std::min(x1, sb.xmax));
            }
        }
        vXorSpan(row, x0, x1);
    }
}

typedef void (*SPAN_ROUTINE)(GL_POLYFILLCTX*, const SINT*, SINT, SINT);

// Heap sort of the global edge table by ymin; the four arrays move together.
bool bSortGlobal(GL_EDGESTABLE* et, SINT n, GL_CANCEL_CALLBACK cancel) {
    auto swapEdges = [et](SINT a, SINT b) {
        std::swap(et->ymin[a], et->ymin[b]);
        std::swap(et->ymax[a], et->ymax[b]);
        std::swap(et->xval[a], et->xval[b]);
        std::swap(et->invslope[a], et->invslope[b]);
    };
    auto siftDown = [&](SINT root, SINT end) {
        while (true) {
            SINT child = 2 * root + 1;
            if (child >= end) return;
            if (child + 1 < end && et->ymin[child + 1] > et->ymin[child]) ++child;
            if (et->ymin[root] >= et->ymin[child]) return;
            swapEdges(root, child);
            root = child;
        }
    };
    for (SINT i = n / 2 - 1; i >= 0; --i) siftDown(i, n);
    SINT extracted = 0;
    for (SINT end = n - 1; end > 0; --end) {
        swapEdges(0, end);
        siftDown(0, end);
        if (++extracted % kPollEvery == 0 && cancel && cancel()) return false;
    }
    return true;
}

enum BucketResult { kBucketed, kNoRoom, kBucketCancelled };

// Orders the global edge table by ymin with a counting sort over the rows, in place: every entry
// lies in rows [rowFirst, rowFirst + rows). The bucket positions live in the unused tail of the
// table, which must hold rows entries past the edges.
BucketResult eBucketGlobal(GL_EDGESTABLE* et, SINT n, SINT rowFirst, SINT rows, GL_CANCEL_CALLBACK cancel) {
    if (rows <= 0 || (S64)n + rows > GL_MAX_EDGES) return kNoRoom;
    SINT* next = et->ymax + n;  // where the next entry of each row goes
    SINT* end = et->xval + n;   // where each row's entries end
    std::fill(end, end + rows, 0);
    for (SINT i = 0; i < n; ++i) ++end[et->ymin[i] - rowFirst];
    SINT at = 0;
    for (SINT b = 0; b < rows; ++b) {
        next[b] = at;
        at += end[b];
        end[b] = at;
    }
    // Every swap puts one entry in its place.
    SINT placed = 0;
    for (SINT b = 0; b < rows; ++b) {
        while (next[b] < end[b]) {
            const SINT i = next[b];
            const SINT to = et->ymin[i] - rowFirst;
            if (to != b) {
                const SINT j = next[to];
                std::swap(et->ymin[i], et->ymin[j]);
                std::swap(et->ymax[i], et->ymax[j]);
                std::swap(et->xval[i], et->xval[j]);
                std::swap(et->invslope[i], et->invslope[j]);
                ++next[to];
            } else {
                ++next[b];
            }
            if (++placed % kPollEvery == 0 && cancel && cancel()) return kBucketCancelled;
        }
    }
    return kBucketed;
}

// The active edges are nearly in order from one row to the next.
void vSortActive(GL_EDGESTABLE* et, SINT n) {
    for (SINT i = 1; i < n; ++i) {
        const SINT xv = et->xval[i];
        if (et->xval[i - 1] <= xv) continue;
        const SINT ym = et->ymax[i], is = et->invslope[i];
        SINT j = i;
        while (j > 0 && et->xval[j - 1] > xv) {
            et->xval[j] = et->xval[j - 1];
            et->ymax[j] = et->ymax[j - 1];
            et->invslope[j] = et->invslope[j - 1];
            --j;
        }
        et->xval[j] = xv;
        et->ymax[j] = ym;
        et->invslope[j] = is;
    }
}

// Steps of `step` (> 0) from x until x reaches lim.
S64 stepsTo(S64 x, S64 lim, S64 step) {
    return x >= lim ? 0 : (lim - x + step - 1) / step;
}

SINT clampToSint(S64 v) {
    return (SINT)std::min<S64>(std::max<S64>(v, INT32_MIN), INT32_MAX);
}

// Turns edges into table entries. Only the rows of the mask are kept, so that a scan never walks
// rows it cannot draw, and an edge's x is held within a band reaching two pixels past each side
// of the mask: there clipped spans come out as from the true position (the order of the edges
// on a row is kept and every x beyond a side gives the same span), and every stored value fits
// the fixed point however far out the vertices lie. An edge then becomes up to three entries.
struct EdgeAdder {
    GL_EDGESTABLE* et;
    SINT n;
    S64 rowFirst, rowEnd, bandLeft, bandRight;

    EdgeAdder(GL_EDGESTABLE* table, SINT used, const GL_BOUNDINGBOX& sb)
        : et(table),
          n(used),
          rowFirst(sb.ymin),
          rowEnd((S64)sb.ymax + 1),
          bandLeft(((S64)sb.xmin - 2) * 1024),
          bandRight(((S64)sb.xmax + 2) * 1024) {}

    // The edge from (xup, rup) down to (xlo, rlo), rlo > rup; false when the table is full.
    bool bEdge(S64 rup, S64 rlo, S64 xup, S64 xlo) {
        const S64 k0 = std::max(rup, rowFirst) - rup, k1 = std::min(rlo, rowEnd) - rup;
        if (k0 >= k1) return true;
        // |k * slope| stays below |xlo - xup| * 1024 for k < rlo - rup: no overflow.
        const S64 slope = (xlo - xup) * 1024 / (rlo - rup);
        const S64 x0 = xup * 1024 + k0 * slope;
        if (slope == 0) return bPiece(rup + k0, rup + k1, std::min(std::max(x0, bandLeft), bandRight), 0);
        // Rows [k0, a) lie beyond the side the edge comes from, [a, b) within the band, [b, k1)
        // beyond the other side.
        S64 a, b, before, after;
        if (slope > 0) {
            a = k0 + stepsTo(x0, bandLeft, slope);
            b = k0 + stepsTo(x0, bandRight + 1, slope);
            before = bandLeft, after = bandRight;
        } else {
            a = k0 + stepsTo(-x0, -bandRight, -slope);
            b = k0 + stepsTo(-x0, -bandLeft + 1, -slope);
            before = bandRight, after = bandLeft;
        }
        a = std::min(a, k1);
        b = std::min(b, k1);
        return bPiece(rup + k0, rup + a, before, 0) &&
               bPiece(rup + a, rup + b, xup * 1024 + a * slope, slope) && bPiece(rup + b, rup + k1, after, 0);
    }

    bool bPiece(S64 r0, S64 r1, S64 x, S64 slope) {
        if (r0 >= r1) return true;
        if (n == GL_MAX_EDGES) return false;
        et->ymin[n] = (SINT)r0;
        et->ymax[n] = (SINT)r1;
        et->xval[n] = clampToSint(x);
        // A slope that does not fit only occurs on a piece of one row, where it is never used.
        et->invslope[n] = clampToSint(slope);
        ++n;
        return true;
    }
};

void vResetCounters(GL_POLYFILL_PTR pf) {
    pf->gtblnoedges = 0;
    pf->gtblfirstentry = 0;
    pf->atblnoedges = 0;
}

// Paints the set bits of a mask into the context, run by run; the context's clip rectangle
// chooses the rows and words visited, runs are kept within the picture's width.
UINT32 drawMask(const GL_POLYFILLCTX* ctx, const UINT32* mask, const GL_BOUNDINGBOX& box, GRCONTEXTPTR gc,
                UINT32 colour, GL_CANCEL_CALLBACK cancel) {
    const SINT rowFirst = std::max(std::max(gc->cliporig.py, box.ymin), 0);
    const SINT rowLast = std::min(std::min(gc->cliplim.py, box.ymax), ctx->pixdim.ph - 1);
    const SINT colFirst = std::max(std::max(gc->cliporig.px, box.xmin), 0);
    const SINT colLast = std::min(std::min(gc->cliplim.px, box.xmax), ctx->pixdim.pw - 1);
    const SINT wFirst = colFirst / 32, wLast = colLast / 32;
    const SINT limit = gc->pixdim.pw;
    const GL_COLOUR saved = gc->colour;
    gc->colour = gf_ColourFromValue(colour);
    const bool patterned = gc->ptrnattrib.status != 0;
    auto paint = [&](SINT r, SINT x, SINT end) {
        if (end > limit) end = limit;
        if (end <= x) return;
        if (patterned) {
            gf_HorLineWithPattern(gc, x, r, end - x);
        } else {
            gf_HorLine(gc, x, r, end - x);
        }
    };
    SINT words = 0;
    for (SINT r = rowFirst; r <= rowLast; ++r) {
        const UINT32* row = mask + (ptrdiff_t)r * ctx->scrdim.rowsize;
        bool open = false;
        SINT start = 0;
        for (SINT w = wFirst; w <= wLast; ++w) {
            UINT32 m = row[w];
            const SINT base = w * 32;
            if (m == kAllOnes) {
                if (!open) open = true, start = base;
            } else if (m == 0) {
                if (open) paint(r, start, base), open = false;
            } else {
                // Alternate runs of clear and set bits, from bit 0.
                SINT bit = 0;
                while (bit < 32) {
                    if (open) {
                        const UINT32 clear = ~m >> bit;
                        if (clear == 0) break;
                        bit += __builtin_ctz(clear);
                        paint(r, start, base + bit);
                        open = false;
                    } else {
                        const UINT32 set = m >> bit;
                        if (set == 0) break;
                        bit += __builtin_ctz(set);
                        start = base + bit;
                        open = true;
                    }
                }
            }
            if (++words % kPollEvery == 0 && cancel && cancel()) {
                gc->colour = saved;
                return GL_ERR_CANCELLED;
            }
        }
        if (open) paint(r, start, (wLast + 1) * 32);
    }
    gc->colour = saved;
    return GL_OK;
}

}  // namespace

UINT32 gr_PolyFillInit(GL_POLYFILL_PTR pf, SINT width, SINT height, VSCREENPTR mask) {
    GL_POLYFILLCTX* ctx = &pf->polyctx;
    ctx->scrbox = {0, 0, width - 1, height - 1};
    ctx->pixdim = {width, height};
    ctx->scrdim = {(width + 31) / 32, height};
    ctx->vsptr = mask;
    ctx->npix = 32;
    ctx->nbytes = 4u * (UINT32)ctx->scrdim.rowsize * (UINT32)height;
    ctx->clipbox = ctx->scrbox;
    vResetCounters(pf);
    pf->status = GL_POLYFILL_SKIP;
    if (width <= 0 || height <= 0) return GL_WARN_NOTHING_TO_FILL;
    std::fill(mask, mask + (ptrdiff_t)ctx->scrdim.rowsize * height, 0u);
    ctx->clipbox = kNoBox;
    return GL_OK;
}

UINT32 gr_PolyFillStart(GL_POLYFILL_PTR pf, const GL_BOUNDINGBOX* box, SINT clear) {
    GL_POLYFILLCTX* ctx = &pf->polyctx;
    const GL_BOUNDINGBOX& cb = ctx->clipbox;
    if (clear == 1 && !bNoBox(cb)) {
        // A polygon that filled nothing leaves an inverted box: nothing to clear then.
        const GL_BOUNDINGBOX& sb = ctx->scrbox;
        const SINT x0 = std::max(cb.xmin, sb.xmin), x1 = std::min(cb.xmax, sb.xmax);
        const SINT r0 = std::max(std::max(cb.ymin, sb.ymin), 0), r1 = std::min(cb.ymax, sb.ymax);
        if (x0 <= x1) {
            for (SINT r = r0; r <= r1; ++r) {
                UINT32* row = ctx->vsptr + (ptrdiff_t)r * ctx->scrdim.rowsize;
                std::fill(row + x0 / 32, row + x1 / 32 + 1, 0u);
            }
        }
        ctx->clipbox = kNoBox;
    }
    vResetCounters(pf);
    const GL_BOUNDINGBOX& sb = ctx->scrbox;
    if (!box) {
        pf->status = GL_POLYFILL_USECLIP;
        ctx->clipbox = {sb.xmax, sb.ymax, sb.xmin, sb.ymin};
        return GL_OK;
    }
    auto outcode = [&sb](SINT x, SINT y) {
        return (y > sb.ymax ? 1 : 0) | (y < sb.ymin ? 2 : 0) | (x > sb.xmax ? 4 : 0) | (x < sb.xmin ? 8 : 0);
    };
    const int c0 = outcode(box->xmin, box->ymin), c1 = outcode(box->xmax, box->ymax);
    if (c0 == 0 && c1 == 0) {
        pf->status = GL_POLYFILL_NOCLIP;
        ctx->clipbox = *box;
    } else if (c0 & c1) {
        pf->status = GL_POLYFILL_SKIP;
        ctx->clipbox = kNoBox;
    } else {
        pf->status = GL_POLYFILL_CLIPPED;
        ctx->clipbox = {std::max(box->xmin, sb.xmin), std::max(box->ymin, sb.ymin),
                        std::min(box->xmax, sb.xmax), std::min(box->ymax, sb.ymax)};
    }
    return GL_OK;
}

UINT32 gr_PolyFillAddVertices(GL_POLYFILL_PTR pf, const PIXELPOS* vertices, SINT count) {
    if ((S64)count + pf->gtblnoedges >= GL_MAX_EDGES) return GL_ERR_EDGES_FULL;
    if (count < 2 || pf->status == GL_POLYFILL_SKIP) return GL_OK;
    GL_EDGESTABLE* et = &pf->edgestable;
    const SINT h1 = pf->polyctx.pixdim.ph - 1;
    if (pf->status == GL_POLYFILL_NOCLIP) {
        // Unclipped spans rely on the box; a vertex outside it switches to clipped spans, whose
        // box of what was filled starts from the given one.
        const GL_BOUNDINGBOX& b = pf->polyctx.clipbox;
        for (SINT i = 0; i < count; ++i) {
            const S64 r = (S64)h1 - vertices[i].py;
            if (vertices[i].px < b.xmin || vertices[i].px > b.xmax || r < b.ymin || r > b.ymax) {
                pf->status = GL_POLYFILL_USECLIP;
                break;
            }
        }
    }
    const GL_BOUNDINGBOX& sb = pf->polyctx.scrbox;
    EdgeAdder add(et, pf->gtblnoedges, sb);
    for (SINT i = 0; i + 1 < count; ++i) {
        const S64 ra = (S64)h1 - vertices[i].py, rb = (S64)h1 - vertices[i + 1].py;
        if (ra == rb) continue;
        const PIXELPOS& up = ra < rb ? vertices[i] : vertices[i + 1];
        const PIXELPOS& lo = ra < rb ? vertices[i + 1] : vertices[i];
        if (!add.bEdge(std::min(ra, rb), std::max(ra, rb), up.px, lo.px)) return GL_ERR_EDGES_FULL;
    }
    pf->gtblnoedges = add.n;
    return GL_OK;
}

UINT32 gr_PolyFillProcess(GL_POLYFILL_PTR pf, GL_CANCEL_CALLBACK cancel) {
    if (pf->gtblnoedges == 0) {
        pf->gtblfirstentry = 0;
        pf->atblnoedges = 0;
        return GL_WARN_NOTHING_TO_FILL;
    }
    SPAN_ROUTINE spans;
    switch (pf->status) {
        case GL_POLYFILL_NOCLIP:
            spans = vSpans<GL_POLYFILL_NOCLIP>;
            break;
        case GL_POLYFILL_CLIPPED:
            spans = vSpans<GL_POLYFILL_CLIPPED>;
            break;
        default:
            spans = vSpans<GL_POLYFILL_USECLIP>;
            break;
    }
    GL_EDGESTABLE* et = &pf->edgestable;
    const SINT n = pf->gtblnoedges;
    const GL_BOUNDINGBOX& sb = pf->polyctx.scrbox;
    switch (eBucketGlobal(et, n, sb.ymin, sb.ymax - sb.ymin + 1, cancel)) {
        case kBucketCancelled:
            return GL_ERR_CANCELLED;
        case kNoRoom:
            // A mask too tall for the buckets beside the edges.
            if (!bSortGlobal(et, n, cancel)) return GL_ERR_CANCELLED;
            break;
        case kBucketed:
            break;
    }
    SINT first = 0, active = 0;
    SINT y = et->ymin[0];
    while (true) {
        while (first < n && et->ymin[first] == y) {
            et->ymax[active] = et->ymax[first];
            et->xval[active] = et->xval[first];
            et->invslope[active] = et->invslope[first];
            ++active;
            ++first;
        }
        SINT kept = 0;
        for (SINT i = 0; i < active; ++i) {
            if (et->ymax[i] == y) continue;
            if (kept != i) {
                et->ymax[kept] = et->ymax[i];
                et->xval[kept] = et->xval[i];
                et->invslope[kept] = et->invslope[i];
            }
            ++kept;
        }
        active = kept;
        if (active > 1) vSortActive(et, active);
        spans(&pf->polyctx, et->xval, active, y);
        for (SINT i = 0; i < active; ++i) et->xval[i] = (SINT)((UINT32)et->xval[i] + (UINT32)et->invslope[i]);
        pf->gtblfirstentry = first;
        pf->atblnoedges = active;
        if (cancel && cancel()) return GL_ERR_CANCELLED;
        if (active == 0) {
            // Rings that start below a gap are scanned too.
            if (first >= n) break;
            y = et->ymin[first];
        } else {
            ++y;
        }
        // Entries end by the mask's last row.
        if (y > sb.ymax) break;
    }
    vResetCounters(pf);
    return GL_OK;
}

UINT32 gr_PolyFillDraw(GL_POLYFILL_PTR pf, GRCONTEXTPTR gc, UINT32 colour, GL_CANCEL_CALLBACK cancel) {
    const GL_BOUNDINGBOX& cb = pf->polyctx.clipbox;
    if (pf->status == GL_POLYFILL_SKIP) return GL_WARN_NOTHING_TO_FILL;
    if (pf->status == GL_POLYFILL_USECLIP && (cb.xmin > cb.xmax || cb.ymin > cb.ymax))
        return GL_WARN_NOTHING_TO_FILL;
    return drawMask(&pf->polyctx, pf->polyctx.vsptr, cb, gc, colour, cancel);
}

UINT32 gr_PolyFillClearInverseMask(GL_POLYFILL_PTR pf) {
    if (!pf->inversefillmask) return GL_OK;
    const GL_POLYFILLCTX* ctx = &pf->polyctx;
    const GL_BOUNDINGBOX& sb = ctx->scrbox;
    const SINT w0 = sb.xmin / 32, w1 = sb.xmax / 32;
    for (SINT r = std::max(sb.ymin, 0); r <= sb.ymax; ++r) {
        UINT32* row = pf->inversefillmask + (ptrdiff_t)r * ctx->scrdim.rowsize;
        std::fill(row + w0, row + w1 + 1, kAllOnes);
    }
    return GL_OK;
}

UINT32 gr_PolyFillAddToInverseMask(GL_POLYFILL_PTR pf) {
    if (!pf->inversefillmask) return GL_OK;
    const GL_POLYFILLCTX* ctx = &pf->polyctx;
    const GL_BOUNDINGBOX& cb = ctx->clipbox;
    if (cb.xmin < 0 || cb.xmin > cb.xmax) return GL_OK;
    const SINT w0 = cb.xmin / 32, w1 = cb.xmax / 32;
    for (SINT r = std::max(cb.ymin, 0); r <= cb.ymax; ++r) {
        const ptrdiff_t at = (ptrdiff_t)r * ctx->scrdim.rowsize;
        UINT32* inv = pf->inversefillmask + at;
        const UINT32* fill = ctx->vsptr + at;
        for (SINT w = w0; w <= w1; ++w) inv[w] &= ~fill[w];
    }
    return GL_OK;
}

UINT32 gr_PolyFillDrawInverseMask(GL_POLYFILL_PTR pf, GRCONTEXTPTR gc, UINT32 colour,
                                  GL_CANCEL_CALLBACK cancel) {
    if (!pf->inversefillmask) return GL_OK;
    const GL_BOUNDINGBOX& sb = pf->polyctx.scrbox;
    if (sb.xmin > sb.xmax || sb.ymin > sb.ymax) return GL_WARN_NOTHING_TO_FILL;
    return drawMask(&pf->polyctx, pf->inversefillmask, sb, gc, colour, cancel);
}

// Software 3D renderer: clipping and filling textured quads, clipping and drawing lines.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "charttask/ts_clip.h"
#include "charttask/ts_display.h"

namespace {

// Turns an instance's transformed vertices into 16-bit pixels of its back buffer. A quad is
// dropped, taken as it stands or cut plane by plane in the clip work area. Its edges then go one
// at a time into the scan table, and filling that table draws the spans and empties the rows for
// the next quad. MinScan and MaxScan bound the rows in use, so they are reset before a quad's
// first edge. Line segments bypass the table: they are cut at the near plane, divided by w, cut at
// the four sides and stepped pixel by pixel.
typedef __int128 i128;

// Rounds a 16.16 position up to a whole row or column: 0x18000 (1.5) and 0x20000 (2.0) both give
// 2. Applied to both ends of a span it includes the start and excludes the end, so spans that meet
// at one position do not overlap. The 64-bit argument leaves room for the added 0xFFFF.
inline i32 ceilRow(i64 v) {
    return static_cast<i32>((v + 0xFFFF) >> 16);
}

// a x (1 - t) + b x t with t in 16.16, each product shifted on its own.
inline i32 lerp(i32 a, i32 b, i64 t) {
    // The products need 128 bits because t can exceed 0x10000 in the near pass. Both shifts round
    // down, so the result can be one unit low even between equal ends: a = b = 1 with t = 0x8000
    // gives 0.
    return static_cast<i32>(static_cast<i64>((static_cast<i128>(a) * (0x10000 - t)) >> 16) +
                            static_cast<i64>((static_cast<i128>(b) * t) >> 16));
}

// x / y outcode bits of a clip vertex.
inline u32 sideBits(const tsTVertex& v) {
    u32 code = 0;
    // The comparisons are strict, so a vertex exactly on a side gets no bit, in step with
    // planeDistance, where 0 counts as inside.
    if (v.y < -v.w) code |= TS_CLIP_TOP;
    if (v.y > v.w) code |= TS_CLIP_BOTTOM;
    if (v.x < -v.w) code |= TS_CLIP_LEFT;
    if (v.x > v.w) code |= TS_CLIP_RIGHT;
    return code;
}

// The five clipping planes in the order of the passes.
enum Plane { NEAR_PLANE, LEFT_PLANE, RIGHT_PLANE, TOP_PLANE, BOTTOM_PLANE };

// Signed distance used by a side pass: inside when 0 or more.
inline i64 planeDistance(Plane plane, const tsTVertex& v) {
    switch (plane) {
        case LEFT_PLANE:
            // Widened before adding, since the sum of two 32-bit coordinates may not fit in 32
            // bits.
            return static_cast<i64>(v.x) + v.w;
        case RIGHT_PLANE:
            return static_cast<i64>(v.w) - v.x;
        case TOP_PLANE:
            return static_cast<i64>(v.y) + v.w;
        case BOTTOM_PLANE:
            return static_cast<i64>(v.w) - v.y;
        default:
            return v.z;
    }
}

// The vertex where edge p-q leaves or enters the plane.
tsTVertex cutEdge(Plane plane, const tsTVertex& p, const tsTVertex& q) {
    tsTVertex n = p;
    i64 t;
    if (plane == NEAR_PLANE) {
        // The near pass takes w of p where the plane z = 0 would take its z: with z = w - c the cut
        // lands on w = 0, and the side passes remove what lies outside.
        t = static_cast<i64>(p.w) * 65536 / (static_cast<i64>(p.z) - q.z);
    } else {
        const i64 dp = planeDistance(plane, p), dq = planeDistance(plane, q);
        // One end is inside (0 or more) and the other outside (below 0), so the divisor is not 0
        // and t stays within 0..0x10000. Distances 30 and -10 give 0xC000, three quarters of the
        // way to q.
        t = dp * 65536 / (dp - dq);
    }
    n.x = lerp(p.x, q.x, t);
    n.y = lerp(p.y, q.y, t);
    n.z = lerp(p.z, q.z, t);
    n.w = lerp(p.w, q.w, t);
    n.u = lerp(p.u, q.u, t);
    n.v = lerp(p.v, q.v, t);
    // The interpolated coordinate may miss the plane by a rounding unit, so it is set to the exact
    // plane value; otherwise the new vertex could count as outside the plane it was cut on.
    switch (plane) {
        case NEAR_PLANE:
            n.z = 0;
            break;
        case LEFT_PLANE:
            n.x = -n.w;
            break;
        case RIGHT_PLANE:
            n.x = n.w;
            break;
        case TOP_PLANE:
            n.y = -n.w;
            break;
        case BOTTOM_PLANE:
            n.y = n.w;
            break;
    }
    n.clip = static_cast<i32>(sideBits(n));
    return n;
}

// One Sutherland-Hodgman pass from in[] to out[]; new vertices are appended to ClipTVerts. The
// number of vertices written, or -1 when the work area would overflow.
i32 clipPass(tsDisplay* d, Plane plane, const i32* in, i32 n, i32* out, i32* pFree) {
    i32 m = 0;
    for (i32 i = 0; i < n; ++i) {
        const tsTVertex& p = d->ClipTVerts[in[i]];
        // The modulo closes the polygon: the last vertex is paired with the first.
        const tsTVertex& q = d->ClipTVerts[in[(i + 1) % n]];
        const bool pIn = planeDistance(plane, p) >= 0, qIn = planeDistance(plane, q) >= 0;
        if (pIn) {
            if (m >= TS_CLIP_VERTS) return -1;
            out[m++] = in[i];
        }
        // A kept p is written before the cut on its edge, which preserves the order around the
        // polygon. A quad with one corner outside keeps three vertices and gains two, giving five.
        if (pIn != qIn) {
            if (m >= TS_CLIP_VERTS || *pFree >= TS_CLIP_VERTS) return -1;
            d->ClipTVerts[*pFree] = cutEdge(plane, p, q);
            out[m++] = (*pFree)++;
        }
    }
    return m;
}

// Projects a clip vertex to the screen; false for w = 0.
bool project(const tsDisplay* d, const tsTVertex& t, tsVertex* s) {
    if (t.w == 0) return false;
    // With iw = 2^32 / w, the product x * iw >> 16 is x / w in 16.16, from -1.0 to 1.0 inside the
    // frustum. Scaling by half the width and adding half the width maps that to 0..Width: for
    // Width 640, x = w / 2 lands on column 320 + 160 = 480.
    const i64 iw = (i64{1} << 32) / t.w;
    s->x = static_cast<i32>(((t.x * iw) >> 16) * d->ViewScaleX + d->ViewTransX);
    s->y = static_cast<i32>(((t.y * iw) >> 16) * d->ViewScaleY + d->ViewTransY);
    s->w = t.w;
    s->iw = static_cast<i32>(iw);
    s->u = t.u;
    s->v = t.v;
    s->color = 0;
    return true;
}

// Works on copies, so the shared TVerts stay intact for other quads that use the same corners. The
// first four slots of ClipTVerts hold the corners and cut vertices follow from slot 4.
void drawClippedQuad(tsDisplay* d, const i32* idx) {
    i32 other[TS_CLIP_VERTS];
    i32* list = d->ClipIndices;
    for (i32 k = 0; k < 4; ++k) {
        d->ClipTVerts[k] = d->TVerts[idx[k]];
        list[k] = k;
    }
    i32 n = 4, free = 4;
    i32* out = other;
    for (Plane plane : {NEAR_PLANE, LEFT_PLANE, RIGHT_PLANE, TOP_PLANE, BOTTOM_PLANE}) {
        // Input and output lists swap after each pass, so a pass does not overwrite indices it has
        // yet to read. The free counter runs on through the passes because surviving cut vertices
        // stay in their slots.
        n = clipPass(d, plane, list, n, out, &free);
        // Covers both an empty polygon (0) and a full work area (-1); the quad is then not drawn.
        if (n <= 0) return;
        i32* const swap = list;
        list = out;
        out = swap;
    }
    for (i32 k = 0; k < n; ++k)
        if (!project(d, d->ClipTVerts[list[k]], &d->ClipVerts[list[k]])) return;
    d->MinScan = TS_MAX_SCANS;
    d->MaxScan = 0;
    for (i32 k = 0; k < n; ++k)
        tsDisplay_CalcScans(d, &d->ClipVerts[list[k]], &d->ClipVerts[list[(k + 1) % n]]);
    tsDisplay_DrawScans(d);
}

// Texture coordinates in the bits of a texel index of the 16 x 16-block layout: the index is
// column bits 0-3, row bits 0-3, column bits 4-8, row bits 4-8. u and v (column = (u >> 15) & 511)
// are kept spread over those places, each with its 15 fraction bits below them and ones in the
// other's places, so that adding a spread step carries through and the index is (su & sv) >> 46.
constexpr int kTexelShift = 46;
// Ones in these places let a carry out of the low four column bits ripple across the row bits into
// the high column bits. The sum may turn them to zero, hence they are set again after each step.
constexpr u64 kGapsU = (u64{0xF} << 50) | (u64{0x1F} << 59);  // the row's places
constexpr u64 kGapsV = (u64{0xF} << 46) | (u64{0x1F} << 54);  // the column's places

// One texel is 0x8000 here, so column 19 splits into 3 at bit 46 and 1 at bit 54, which reads back
// as 1 * 256 + 3 = 259. Bits from 24 up are dropped, so coordinates wrap after 512 texels and a
// negative step works as its two's complement.
inline u64 spreadU(u32 u) {
    return (u64{u & 0x7FFF} << 31) | (u64{(u >> 15) & 0xF} << 46) | (u64{(u >> 19) & 0x1F} << 54);
}

// The high row bits end at bit 63, so a carry past row 511 falls off the word and the row wraps to
// 0.
inline u64 spreadV(u32 v) {
    return (u64{v & 0x7FFF} << 31) | (u64{(v >> 15) & 0xF} << 50) | (u64{(v >> 19) & 0x1F} << 59);
}

// Bounds rows by the picture and by the length of the scan table, whichever is smaller.
inline i32 outputRows(const tsDisplay* d) {
    return d->Height < TS_MAX_SCANS ? d->Height : TS_MAX_SCANS;
}

}  // namespace

// The four indices of a quad must run around its outline, since consecutive corners are joined as
// edges. One to three indices left over at the end are ignored.
void tsDisplay_DrawTextureQuad(tsDisplay* pDisplay, i32 count, const i32* pIndices) {
    for (i32 q = 0; q + 4 <= count; q += 4) {
        const i32* idx = pIndices + q;
        u32 all = TS_CLIP_ALL, any = 0;
        for (i32 k = 0; k < 4; ++k) {
            const u32 code = static_cast<u32>(pDisplay->TVerts[idx[k]].clip);
            all &= code;
            any |= code;
        }
        // A bit left in all four codes means that every corner is beyond the same plane, so
        // nothing of the quad can be visible.
        if (all != 0) continue;
        // No clipping plane is crossed, so the screen vertices already computed can be used
        // directly.
        if ((any & TS_CLIP_ALL) == 0) {
            const tsVertex* s = pDisplay->SVerts;
            pDisplay->MinScan = TS_MAX_SCANS;
            pDisplay->MaxScan = 0;
            for (i32 k = 0; k < 4; ++k) tsDisplay_CalcScans(pDisplay, &s[idx[k]], &s[idx[(k + 1) & 3]]);
            tsDisplay_DrawScans(pDisplay);
            continue;
        }
        if (any & TS_CLIP_WZERO) continue;
        drawClippedQuad(pDisplay, idx);
    }
}

i32 tsDisplay_CalcScans(tsDisplay* pDisplay, const tsVertex* pA, const tsVertex* pB) {
    // A level edge crosses no row, and its zero height would be a divisor below; the neighbouring
    // edges supply the crossings.
    if (pA->y == pB->y) return 1;
    const tsVertex* top = pA;
    const tsVertex* bottom = pB;
    if (top->y > bottom->y) {
        top = pB;
        bottom = pA;
    }
    // Rows from the upper end inclusive to the lower end exclusive are recorded: y from 10.25 to
    // 13.0 gives rows 11 and 12. An edge going on from 13.0 starts at row 13, so a shared corner
    // is not counted twice.
    i32 first = ceilRow(top->y);
    if (first < 0) first = 0;
    i32 end = ceilRow(bottom->y);
    if (end > outputRows(pDisplay)) end = outputRows(pDisplay);
    if (first < pDisplay->MinScan) pDisplay->MinScan = first;
    if (end > pDisplay->MaxScan) pDisplay->MaxScan = end;
    if (first >= end) return 1;

    const i64 dy = static_cast<i64>(bottom->y) - top->y;
    // Inverse depth and coordinates divided by w change linearly on the screen, unlike the
    // coordinates themselves, so these are what is stepped from row to row.
    const i64 zTop = static_cast<i64>(top->iw) * (1 << 24),
              zBottom = static_cast<i64>(bottom->iw) * (1 << 24);
    const i64 uTop = (static_cast<i64>(top->u) * top->iw) >> 8,
              uBottom = (static_cast<i64>(bottom->u) * bottom->iw) >> 8;
    const i64 vTop = (static_cast<i64>(top->v) * top->iw) >> 8,
              vBottom = (static_cast<i64>(bottom->v) * bottom->iw) >> 8;
    const i64 xStep =
        static_cast<i64>((static_cast<i128>(bottom->x - static_cast<i64>(top->x)) * 65536) / dy);
    const i64 zStep = static_cast<i64>((static_cast<i128>(zBottom - zTop) * 65536) / dy);
    const i64 uStep = static_cast<i64>((static_cast<i128>(uBottom - uTop) * 65536) / dy);
    const i64 vStep = static_cast<i64>((static_cast<i128>(vBottom - vTop) * 65536) / dy);
    // Distance from the upper end down to the first recorded row, in 16.16. It also covers rows
    // cut off above the picture: an edge starting at y = -5.0 is advanced by five full rows.
    const i64 prestep = static_cast<i64>(first) * 65536 - top->y;
    i64 x = top->x + static_cast<i64>((static_cast<i128>(prestep) * xStep) >> 16);
    i64 z = zTop + static_cast<i64>((static_cast<i128>(prestep) * zStep) >> 16);
    i64 u = uTop + static_cast<i64>((static_cast<i128>(prestep) * uStep) >> 16);
    i64 v = vTop + static_cast<i64>((static_cast<i128>(prestep) * vStep) >> 16);
    const i64 xMax = static_cast<i64>(pDisplay->Width) * 65536;
    for (i32 row = first; row < end; ++row) {
        // The limit is Width itself, not Width - 1, because the right end of a span is exclusive.
        // The unclamped x goes on being stepped, so the edge keeps its slope.
        const i32 xc = static_cast<i32>(x < 0 ? 0 : x > xMax ? xMax : x);
        tsScanInfo& s = pDisplay->Scans[row];
        // The row has a single inverse depth, and the edge recorded last sets it.
        s.z1 = z;
        // The first crossing sets both ends, which discards what an earlier quad left in the row.
        // The second then replaces the left or the right end by its position, so edges may arrive
        // in any order.
        if (s.points == 0) {
            s.x1 = s.x2 = xc;
            s.u1 = s.u2 = static_cast<i32>(u);
            s.v1 = s.v2 = static_cast<i32>(v);
        } else if (xc < s.x1) {
            s.x1 = xc;
            s.u1 = static_cast<i32>(u);
            s.v1 = static_cast<i32>(v);
        } else {
            s.x2 = xc;
            s.u2 = static_cast<i32>(u);
            s.v2 = static_cast<i32>(v);
        }
        ++s.points;
        x += xStep;
        z += zStep;
        u += uStep;
        v += vStep;
    }
    return 1;
}

i32 tsDisplay_DrawScans(tsDisplay* pDisplay) {
    if (pDisplay->MinScan < 0) pDisplay->MinScan = 0;
    if (pDisplay->MaxScan > outputRows(pDisplay)) pDisplay->MaxScan = outputRows(pDisplay);
    const u16* const texture = pDisplay->CurTexturePtr;
    u16* const pixels = reinterpret_cast<u16*>(pDisplay->BackBuffer);
    for (i32 row = pDisplay->MinScan; row < pDisplay->MaxScan; ++row) {
        tsScanInfo& s = pDisplay->Scans[row];
        const i32 points = s.points;
        // Emptied before the tests below, so that skipped rows also start clean for the next quad.
        s.points = 0;
        // A span needs two crossings, and the inverse depth must be positive as it is the divisor
        // below.
        if (points < 2 || s.z1 <= 0) continue;
        const i32 xs = ceilRow(s.x1);
        i32 count = ceilRow(s.x2) - xs;
        // A positive count implies x2 > x1, so dx below is not 0.
        if (count <= 0) continue;
        const i64 e = static_cast<i64>(xs) * 65536 - s.x1;
        // Depth corrected once per row; the coordinates run linearly across it.
        const i64 w = (i64{1} << 56) / s.z1;
        // Multiplying by w undoes the division and leaves the coordinate times 256, so that 1.0
        // (0x10000) becomes 512 texels of 0x8000 each.
        const i64 ul = (w * s.u1) >> 16, vl = (w * s.v1) >> 16;
        const i64 ur = (w * s.u2) >> 16, vr = (w * s.v2) >> 16;
        const i64 dx = static_cast<i64>(s.x2) - s.x1;
        // Change per pixel, rounded down: a difference of 640 over 64 pixels gives 10, and -641
        // gives -11.
        const i64 du = static_cast<i64>((static_cast<i128>(ur - ul) * (i64{1} << 32)) / dx) >> 16;
        const i64 dv = static_cast<i64>((static_cast<i128>(vr - vl) * (i64{1} << 32)) / dx) >> 16;
        // The start is moved from the exact left crossing to the first whole pixel, which keeps
        // the texture from jittering against the edge.
        const u32 u = static_cast<u32>(ul + ((e * du) >> 16));
        const u32 v = static_cast<u32>(vl + ((e * dv) >> 16));
        u64 su = spreadU(u) | kGapsU, sv = spreadV(v) | kGapsV;
        const u64 stepU = spreadU(static_cast<u32>(du)), stepV = spreadV(static_cast<u32>(dv));
        const auto texel = [&]() {
            const u16 t = texture[(su & sv) >> kTexelShift];
            su = (su + stepU) | kGapsU;
            sv = (sv + stepV) | kGapsV;
            return t;
        };
        u16* p = pixels + static_cast<i64>(row) * pDisplay->Width + xs;
        if (count >= 3) {
            // Two pixels a word where the address allows.
            if (reinterpret_cast<uintptr_t>(p) & 2) {
                *p++ = texel();
                // At least two pixels remain here, so the start of the second sequence below must
                // be taken after this one has advanced su and sv.
                --count;
            }
            // Even and odd pixels step on their own, two pixels at a time, so that neither waits
            // for the other's sum.
            u64 su1 = (su + stepU) | kGapsU, sv1 = (sv + stepV) | kGapsV;
            const u64 step2U = spreadU(static_cast<u32>(du) * 2), step2V = spreadV(static_cast<u32>(dv) * 2);
            for (; count >= 2; count -= 2, p += 2) {
                // The left pixel sits in the low half, which a little-endian machine stores first.
                // After the loop su and sv stand at the next undrawn pixel, so an odd last one
                // continues from them.
                const u32 pair = texture[(su & sv) >> kTexelShift] |
                                 static_cast<u32>(texture[(su1 & sv1) >> kTexelShift]) << 16;
                std::memcpy(p, &pair, sizeof(pair));
                su = (su + step2U) | kGapsU;
                sv = (sv + step2V) | kGapsV;
                su1 = (su1 + step2U) | kGapsU;
                sv1 = (sv1 + step2V) | kGapsV;
            }
        }
        while (count-- > 0) *p++ = texel();
    }
    return 0;
}

void tsDisplay_DrawLine(tsDisplay* pDisplay, i32 x0, i32 y0, i32 x1, i32 y1, u32 colour) {
    const auto limit = [](i32 v, i32 size) {
        // Rounds down to a whole pixel; a position exactly at the right or bottom border (size <<
        // 16) becomes the last column or row.
        v >>= 16;
        if (v > size - 1) v = size - 1;
        // Callers clip to the output; a negative position would write before the row.
        return v < 0 ? 0 : v;
    };
    i32 x = limit(x0, pDisplay->Width), y = limit(y0, pDisplay->Height);
    const i32 xe = limit(x1, pDisplay->Width), ye = limit(y1, pDisplay->Height);
    const i32 dx = xe > x ? xe - x : x - xe, dy = ye > y ? ye - y : y - ye;
    const i32 sx = xe >= x ? 1 : -1, sy = ye >= y ? 1 : -1;
    u16* const pixels = reinterpret_cast<u16*>(pDisplay->BackBuffer);
    const u16 c = static_cast<u16>(colour);
    const i32 width = pDisplay->Width;
    // Steps along the longer axis, so the line has no holes. From (0,0) to (4,2) it sets (0,0),
    // (1,0), (2,1) and (3,1); the end is left to the next segment of a strip, and a line of zero
    // length draws nothing.
    if (dx >= dy) {
        i32 err = 2 * dy - dx;
        for (i32 i = 0; i < dx; ++i) {
            pixels[y * width + x] = c;
            if (err > 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        i32 err = 2 * dx - dy;
        for (i32 i = 0; i < dy; ++i) {
            pixels[y * width + x] = c;
            if (err > 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
}

namespace {

// Cuts the normalised segment to one bound of an axis; false when it lies wholly beyond.
bool clipToBound(i64* a0, i64* b0, i64* a1, i64* b1, i64 bound, bool below) {
    // a is the coordinate being bounded and b the other one; callers swap the pairs to bound the
    // other axis.
    const bool out0 = below ? *a0 < bound : *a0 > bound;
    const bool out1 = below ? *a1 < bound : *a1 > bound;
    if (out0 && out1) return false;
    if (!out0 && !out1) return true;
    // Exactly one end is outside here, so a0 and a1 differ. From a = -2.0, b = 0 to a = 2.0, b =
    // 4.0, the bound -1.0 is met a quarter of the way, at b = 1.0.
    const i64 b = *b0 + static_cast<i64>(static_cast<i128>(*b1 - *b0) * (bound - *a0) / (*a1 - *a0));
    if (out0) {
        *a0 = bound;
        *b0 = b;
    } else {
        *a1 = bound;
        *b1 = b;
    }
    return true;
}

}  // namespace

void tsDisplay_DrawLineStrip(tsDisplay* pDisplay, i32 count, const i32* pIndices) {
    for (i32 i = 0; i < count; ++i) {
        // Reads one index past the segment number, so count segments need count + 1 indices.
        const i32 a = pIndices[i], b = pIndices[i + 1];
        const u32 ca = static_cast<u32>(pDisplay->TVerts[a].clip),
                  cb = static_cast<u32>(pDisplay->TVerts[b].clip);
        if ((ca & cb) != 0 || ((ca | cb) & TS_CLIP_WZERO) != 0) continue;
        if (ca == 0 && cb == 0) {
            const tsVertex& s0 = pDisplay->SVerts[a];
            const tsVertex& s1 = pDisplay->SVerts[b];
            tsDisplay_DrawLine(pDisplay, s0.x, s0.y, s1.x, s1.y, pDisplay->CurColor);
            continue;
        }
        tsTVertex* p = &pDisplay->ClipTVerts[0];
        tsTVertex* q = &pDisplay->ClipTVerts[1];
        *p = pDisplay->TVerts[a];
        *q = pDisplay->TVerts[b];
        // Done before the division by w, because a negative w would mirror a point to the opposite
        // side of the screen.
        if (p->z < 0 || q->z < 0) {
            // Lines are cut at the plane z = 0 itself.
            const i64 t = static_cast<i64>(p->z) * 65536 / (static_cast<i64>(p->z) - q->z);
            tsTVertex n = *p;
            n.x = lerp(p->x, q->x, t);
            n.y = lerp(p->y, q->y, t);
            n.w = lerp(p->w, q->w, t);
            n.u = lerp(p->u, q->u, t);
            n.v = lerp(p->v, q->v, t);
            n.z = 0;
            *(p->z < 0 ? p : q) = n;
        }
        if (p->w == 0 || q->w == 0) continue;
        const i64 iwp = (i64{1} << 32) / p->w, iwq = (i64{1} << 32) / q->w;
        // After the division the frustum sides lie at the constants -0x10000 and 0x10000, so the
        // four cuts below need no w. Each cut works on the ends left by the one before.
        i64 x0 = (p->x * iwp) >> 16, y0 = (p->y * iwp) >> 16;
        i64 x1 = (q->x * iwq) >> 16, y1 = (q->y * iwq) >> 16;
        if (!clipToBound(&x0, &y0, &x1, &y1, -0x10000, true) ||
            !clipToBound(&x0, &y0, &x1, &y1, 0x10000, false) ||
            !clipToBound(&y0, &x0, &y1, &x1, -0x10000, true) ||
            !clipToBound(&y0, &x0, &y1, &x1, 0x10000, false))
            continue;
        // Same viewport mapping as in project; an end at 1.0 maps to the full width or height,
        // which the line drawing limits to the last pixel.
        tsDisplay_DrawLine(pDisplay, static_cast<i32>(x0 * pDisplay->ViewScaleX + pDisplay->ViewTransX),
                           static_cast<i32>(y0 * pDisplay->ViewScaleY + pDisplay->ViewTransY),
                           static_cast<i32>(x1 * pDisplay->ViewScaleX + pDisplay->ViewTransX),
                           static_cast<i32>(y1 * pDisplay->ViewScaleY + pDisplay->ViewTransY),
                           pDisplay->CurColor);
    }
}

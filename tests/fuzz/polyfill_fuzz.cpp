// Polygon fill fed through the rectangle clipper, from arbitrary rings of 32-bit points.
//
// Input: width byte, height byte, flags byte, a box of four 16-bit values (little-endian), then
// rings, each a count byte followed by that many points of two 32-bit little-endian values.
// Flags: 1 the first polygon is started with the box, 2 its rings are also added unclipped,
// 4 an inverse mask is kept, 8 the first scan is cancelled after the number of polls in the
// flags' high nibble.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "graphics/raster/gp_gl.h"
#include "graphics/raster/u_poly.h"

namespace {

struct Reader {
    const uint8_t* p;
    size_t left;

    bool bTake(void* out, size_t n) {
        if (left < n) return false;
        memcpy(out, p, n);
        p += n;
        left -= n;
        return true;
    }
    uint8_t u8() {
        uint8_t v = 0;
        bTake(&v, 1);
        return v;
    }
    int16_t s16() {
        uint8_t b[2] = {0, 0};
        bTake(b, 2);
        return (int16_t)(uint16_t)(b[0] | b[1] << 8);
    }
    bool bS32(int32_t* v) {
        uint8_t b[4];
        if (!bTake(b, 4)) return false;
        *v = (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
        return true;
    }
};

int s_polls = 0;
int s_cancelAfter = 0;
BOOLEAN cancelAfterPolls() {
    return ++s_polls > s_cancelAfter;
}

bool bAllZero(const std::vector<UINT32>& v) {
    for (UINT32 w : v)
        if (w != 0) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<GL_POLYFILL> pf = std::make_unique<GL_POLYFILL>();
    Reader in{data, size};
    const SINT w = 1 + in.u8() % 128, h = 1 + in.u8() % 128;
    const uint8_t flags = in.u8();
    GL_BOUNDINGBOX box;
    box.xmin = in.s16();
    box.ymin = in.s16();
    box.xmax = in.s16();
    box.ymax = in.s16();

    std::vector<std::vector<PIXELPOS>> rings;
    while (in.left > 0) {
        std::vector<PIXELPOS> ring(in.u8());
        size_t got = 0;
        for (PIXELPOS& p : ring) {
            if (!in.bS32(&p.px) || !in.bS32(&p.py)) break;
            ++got;
        }
        ring.resize(got);
        rings.push_back(ring);
    }

    std::vector<UINT32> mask((size_t)(w + 31) / 32 * h), inverse(mask.size());
    std::vector<UINT32> pixels((size_t)(w + 1) / 2 * h);
    GR_CONTEXT gc{};
    gr_InitGC(&gc, PIXELDIM{w, h}, pixels.data());
    pf->inversefillmask = (flags & 4) ? inverse.data() : nullptr;
    gr_PolyFillInit(pf.get(), w, h, mask.data());
    gr_PolyFillClearInverseMask(pf.get());

    // The same rings twice: with the flags' choices, then as the chart's area layer fills them.
    // A box need not bound what the first round writes, so the mask may be left dirty by it.
    bool clean = false;
    for (int round = 0; round < 2; ++round) {
        const bool withBox = round == 0 && (flags & 1);
        gr_PolyFillStart(pf.get(), withBox ? &box : nullptr, 1);
        clean = bAllZero(mask);
        for (const auto& ring : rings) {
            if (ring.empty()) continue;
            U_POLY_eClipSegment(pf.get(), ring.data(), (SINT)ring.size());
            if (round == 0 && (flags & 2)) gr_PolyFillAddVertices(pf.get(), ring.data(), (SINT)ring.size());
            // The in-place clip writes up to its list's length back.
            std::vector<POINT> pts(ring.size() + U_POLY_MAX_POINTS);
            for (size_t i = 0; i < ring.size(); ++i) pts[i] = {ring[i].px, ring[i].py};
            U_POLY_nClip(box.xmin, box.xmax, box.ymax, box.ymin, pts.data(), (S32)ring.size());
        }
        s_polls = 0;
        s_cancelAfter = flags >> 4;
        const bool cancel = round == 0 && (flags & 8);
        if (gr_PolyFillProcess(pf.get(), cancel ? cancelAfterPolls : nullptr) == GL_OK) {
            gr_PolyFillDraw(pf.get(), &gc, GL_DIRECT_COLOUR | 0x07E0, nullptr);
            gr_PolyFillAddToInverseMask(pf.get());
        }
    }
    gr_PolyFillDrawInverseMask(pf.get(), &gc, GL_DIRECT_COLOUR | 0x001F, nullptr);
    // Whatever a fill without a box wrote lies within the box it built, so starting the next
    // polygon clears all of it.
    gr_PolyFillStart(pf.get(), nullptr, 1);
    if (clean && !bAllZero(mask)) __builtin_trap();
    pf->inversefillmask = nullptr;
    return 0;
}

#pragma once
// A raster graphics context over a small buffer, read back in interface coordinates (y up).

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/raster/gp_gl.h"

namespace raster_test {

typedef std::set<std::pair<int, int>> Points;

constexpr UINT32 direct(UINT16 c) {
    return GL_DIRECT_COLOUR | c;
}

struct Canvas {
    SINT w, h;
    std::vector<UINT32> buf;
    GR_CONTEXT gc{};

    Canvas(SINT width, SINT height, UINT16 background = 0) : w(width), h(height) {
        buf.assign((size_t)((width + 1) / 2) * height, (UINT32)background * 0x10001u);
        gr_InitGC(&gc, PIXELDIM{width, height}, buf.data());
    }

    UINT16 row(SINT x, SINT r) const {
        return reinterpret_cast<const UINT16*>(buf.data())[(size_t)r * ((w + 1) / 2) * 2 + x];
    }
    UINT16 at(SINT x, SINT y) const { return row(x, h - 1 - y); }

    // The pixels that differ from the background, as (x, y).
    Points painted(UINT16 background = 0) const {
        Points p;
        for (SINT y = 0; y < h; ++y)
            for (SINT x = 0; x < w; ++x)
                if (at(x, y) != background) p.insert({x, y});
        return p;
    }

    // Top row first, '#' for pixels that differ from the background; for failure messages.
    std::string picture(UINT16 background = 0) const {
        std::string s;
        for (SINT y = h - 1; y >= 0; --y) {
            for (SINT x = 0; x < w; ++x) s += at(x, y) != background ? '#' : '.';
            s += '\n';
        }
        return s;
    }
};

inline Points rect(int x0, int y0, int x1, int y1) {
    Points p;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) p.insert({x, y});
    return p;
}

}  // namespace raster_test

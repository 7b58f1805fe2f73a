// A fishing-spot lake's "preview.bmp" read into the 32-bit preview picture: a picture that is read
// fits the 262,144-pixel buffer in rows of a multiple of 4 pixels, and a refused file leaves the
// previous picture as it was.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/vyd_fishsearch.h"
#include "runtime/l_log.h"

namespace {

struct Setting {
    tessix_test::TempDir dir;
    Setting() { opt_nolog = TRUE; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    const std::string path = s.dir.file("preview.bmp");
    if (!tessix_test::writeBytes(path, std::vector<U8>(data, data + size))) abort();
    CFishSearch* engine = CFishSearch::instance();
    int w0, h0;
    unsigned char* before;
    engine->bGetPreViewIcon(&w0, &h0, &before);
    const U8 first = before[0];
    if (engine->bLoadBmpFile(path.c_str())) {
        int w, h;
        unsigned char* pixels;
        engine->bGetPreViewIcon(&w, &h, &pixels);
        if (w < 4 || w % 4 || h < 1 || (long)w * h > (long)VYD_PREVIEW_PIXELS) abort();
        for (long i = 0; i < (long)w * h; i++)
            if (pixels[i * 4 + 3] != 0 && pixels[i * 4 + 3] != 255) abort();
    } else {
        int w, h;
        unsigned char* pixels;
        engine->bGetPreViewIcon(&w, &h, &pixels);
        if (w != w0 || h != h0 || pixels[0] != first) abort();
    }
    return 0;
}

// A JPEG picture in memory through the decoders of the three JPEG adapters. The header's claim
// (up to 4 Mi bytes of pixels) sizes every destination exactly; the scale comes from the input's
// length. Every decode either fills its destination or returns 0.

#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "terrain/dam_jpeg.h"
#include "terrain/iit_jpeg.h"
#include "terrain/tpg_jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    JpegImageDesc info = {};
    info.src = data;
    info.srcLength = (S32)size;
    if (!JpegMemGetInfo(&info)) return 0;
    JpegImageDesc t = info;
    TJpegGetInfo(&t);
    JpegGetInfo(&t);
    const S64 bytes = (S64)info.width * info.height * info.components;
    if (bytes <= 0 || bytes > (4 << 20)) return 0;
    std::vector<U8> out((size_t)bytes);
    const int denom = 1 << (size % 4);
    auto desc = [&] {
        JpegImageDesc d = info;
        d.dst = out.data();
        d.dstSize = (S32)bytes;
        return d;
    };
    JpegImageDesc d = desc();
    JpegMemDecompress(&d);
    d = desc();
    JpegMemDecompressScale(&d, 1, denom);
    d = desc();
    TJpegDecompress(&d);
    d = desc();
    TJpegDecompressScale(&d, 1, denom);
    d = desc();
    d.width = (info.width + denom - 1) / denom;
    d.height = (info.height + denom - 1) / denom;
    d.dstSize = (S32)((S64)d.width * d.height * d.components);
    JpegDecompress(&d);
    return 0;
}

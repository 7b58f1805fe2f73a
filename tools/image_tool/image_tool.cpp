// Runs the image toolkit's pixel operations and decoders on files and writes PNGs:
//   image_tool copy IN OUT [common] [--src L,T,W,H] [--dst L,T,W,H]
//   image_tool rotate IN OUT [common] --angle DEG [--centre X,Y] [--to-centre X,Y]
//   image_tool transform IN OUT [common] --matrix M00,M01,M10,M11 [--centre X,Y] [--to-centre X,Y]
//   image_tool scale-rotate IN OUT [common] --scale SX,SY --angle DEG [--centre X,Y] [--to-centre X,Y]
//     common: --depth 2|3 (the source's, default 3), --to-depth 2|3 (default the source's),
//             --size WxH (destination, default the source's) or --onto PNG (destination starts as
//             that picture), --method 0|1|2 (nearest, bilinear, plain; default 0)
//   image_tool jpeg FILE OUT [--scale 1/N]
//   image_tool jp2 FILE OUT [--reduce R] [--region L,T,W,H]
//   image_tool batch         one command a line of standard input (words apart by spaces, without
//                            "image_tool"); prints each one's exit status on a line of its own
// PNGs are read as 8-bit RGB; at depth 2 each pixel is cut to RGB565, and written back with its
// bits repeated into the low ones. Centres default to the images' middles (width / 2, height / 2).
// Exit status 1 for a bad command line or a file that cannot be read or written, 2 when the
// toolkit refuses the picture or the copy copies nothing.

#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "../tool_args.h"
#include "runtime/l_log.h"
#include "terrain/iit_jp2.h"
#include "terrain/iit_jpeg.h"
#include "terrain/itl_image.h"

namespace {

int usage() {
    fprintf(stderr,
            "usage: image_tool copy|rotate|transform|scale-rotate IN OUT [options]\n"
            "       image_tool jpeg FILE OUT [--scale 1/N]\n"
            "       image_tool jp2 FILE OUT [--reduce R] [--region L,T,W,H]\n");
    return 1;
}

struct Picture {
    std::vector<U8> bytes;
    ItlImage image{};
    void make(S32 width, S32 height, S32 depth) {
        bytes.assign((size_t)width * height * depth, 0);
        image = {bytes.data(), width, height, depth, (U32)bytes.size()};
    }
};

bool readPng(const char* path, S32 depth, Picture* out) {
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) return false;
    png.format = PNG_FORMAT_RGB;
    std::vector<U8> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return false;
    out->make((S32)png.width, (S32)png.height, depth);
    for (size_t i = 0; i < (size_t)png.width * png.height; i++) {
        const U8* p = &rgb[i * 3];
        if (depth == 3) {
            memcpy(&out->bytes[i * 3], p, 3);
        } else {
            const U16 w = (U16)((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
            memcpy(&out->bytes[i * 2], &w, 2);
        }
    }
    return true;
}

bool writePng(const char* path, const ItlImage& im) {
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = (png_uint_32)im.width;
    png.height = (png_uint_32)im.height;
    png.format = im.depth == 1 ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
    std::vector<U8> out((size_t)im.width * im.height * (im.depth == 1 ? 1 : 3));
    for (size_t i = 0; i < (size_t)im.width * im.height; i++) {
        if (im.depth == 2) {
            U16 w;
            memcpy(&w, im.data + i * 2, 2);
            const U8 r = w >> 11, g = (w >> 5) & 0x3F, b = w & 0x1F;
            out[i * 3] = (U8)(r << 3 | r >> 2);
            out[i * 3 + 1] = (U8)(g << 2 | g >> 4);
            out[i * 3 + 2] = (U8)(b << 3 | b >> 2);
        } else {
            memcpy(&out[i * im.depth], im.data + i * im.depth, (size_t)im.depth);
        }
    }
    return png_image_write_to_file(&png, path, 0, out.data(), 0, nullptr);
}

bool ints(const char* text, int n, int* out) {
    std::string s = text;
    for (int i = 0; i < n; i++) {
        const size_t comma = s.find(',');
        if ((comma == std::string::npos) != (i == n - 1)) return false;
        if (!TOOL_bInteger(s.substr(0, comma).c_str(), -1000000000L, 1000000000L, &out[i])) return false;
        s = comma == std::string::npos ? "" : s.substr(comma + 1);
    }
    return true;
}

bool reals(const char* text, int n, double* out) {
    std::string s = text;
    for (int i = 0; i < n; i++) {
        const size_t comma = s.find(',');
        if ((comma == std::string::npos) != (i == n - 1)) return false;
        if (!TOOL_bReal(s.substr(0, comma).c_str(), &out[i])) return false;
        s = comma == std::string::npos ? "" : s.substr(comma + 1);
    }
    return true;
}

int pixelOperation(const std::string& op, int argc, char** argv) {
    int depth = 3, toDepth = 0, method = 0, size[2] = {0, 0};
    int src[4], dst[4], centre[2], toCentre[2];
    bool haveSrc = false, haveDst = false, haveCentre = false, haveToCentre = false, haveAngle = false;
    double angle = 0, matrix[4] = {1, 0, 0, 1}, scale[2] = {1, 1};
    const char* onto = nullptr;
    for (int i = 2; i < argc; i++) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return usage();
        bool ok = true;
        if (a == "--depth") ok = TOOL_bInteger(v, 2, 3, &depth);
        else if (a == "--to-depth") ok = TOOL_bInteger(v, 1, 3, &toDepth);
        else if (a == "--method") ok = TOOL_bInteger(v, -1, 3, &method);
        else if (a == "--size") ok = sscanf(v, "%dx%d", &size[0], &size[1]) == 2 && size[0] > 0 && size[1] > 0;
        else if (a == "--onto") onto = v;
        else if (a == "--src") ok = haveSrc = ints(v, 4, src);
        else if (a == "--dst") ok = haveDst = ints(v, 4, dst);
        else if (a == "--centre") ok = haveCentre = ints(v, 2, centre);
        else if (a == "--to-centre") ok = haveToCentre = ints(v, 2, toCentre);
        else if (a == "--angle") ok = haveAngle = TOOL_bReal(v, &angle);
        else if (a == "--matrix") ok = reals(v, 4, matrix);
        else if (a == "--scale") ok = reals(v, 2, scale);
        else ok = false;
        if (!ok) return usage();
        i++;
    }
    if (!toDepth) toDepth = depth;
    if ((op == "rotate" || op == "scale-rotate") && !haveAngle) return usage();
    Picture in, out;
    if (!readPng(argv[0], depth, &in)) {
        fprintf(stderr, "image_tool: %s: not a PNG\n", argv[0]);
        return 1;
    }
    if (onto) {
        if (toDepth == 1 || !readPng(onto, toDepth, &out)) {
            fprintf(stderr, "image_tool: %s: not a PNG\n", onto);
            return 1;
        }
    } else {
        out.make(size[0] ? size[0] : in.image.width, size[0] ? size[1] : in.image.height, toDepth);
    }
    if (!haveCentre) centre[0] = in.image.width / 2, centre[1] = in.image.height / 2;
    if (!haveToCentre) toCentre[0] = out.image.width / 2, toCentre[1] = out.image.height / 2;
    itlInit();
    int result = 1;
    if (op == "copy") {
        ItlRect s, d;
        itlSetRect(&s, src[0], src[1], src[2], src[3]);
        itlSetRect(&d, dst[0], dst[1], dst[2], dst[3]);
        result = itlCopyImage(&in.image, &out.image, haveSrc ? &s : nullptr, haveDst ? &d : nullptr, method);
    } else if (op == "rotate") {
        itlRotateImage(&in.image, &out.image, centre[0], centre[1], toCentre[0], toCentre[1], (float)angle, method);
    } else if (op == "transform") {
        const ItlMatrix m = {(float)matrix[0], (float)matrix[1], (float)matrix[2], (float)matrix[3]};
        itlTransformImage(&in.image, &out.image, centre[0], centre[1], toCentre[0], toCentre[1], &m, method);
    } else {
        itlScaleRotateImage(&in.image, &out.image, centre[0], centre[1], toCentre[0], toCentre[1], (float)scale[0],
                            (float)scale[1], (float)angle, method);
    }
    if (!writePng(argv[1], out.image)) {
        fprintf(stderr, "image_tool: %s: cannot write\n", argv[1]);
        return 1;
    }
    return result ? 0 : 2;
}

int jpeg(int argc, char** argv) {
    int denom = 1;
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc || strcmp(argv[i], "--scale") || strncmp(argv[i + 1], "1/", 2) ||
            !TOOL_bInteger(argv[i + 1] + 2, 1, 8, &denom))
            return usage();
    }
    JpegImageDesc desc{};
    if (!JpegGetFileInfo(argv[0], &desc)) {
        fprintf(stderr, "image_tool: %s: no JPEG header\n", argv[0]);
        return 2;
    }
    const S64 size = (S64)desc.width * desc.height * desc.components;
    if (size > (1 << 28)) return 2;
    Picture out;
    out.make(desc.width, desc.height, desc.components);
    desc.dst = out.bytes.data();
    desc.dstSize = (S32)size;
    if (!JpegFileDecompressScale(argv[0], &desc, 1, denom) || (desc.components != 1 && desc.components != 3)) {
        fprintf(stderr, "image_tool: %s: cannot decode\n", argv[0]);
        return 2;
    }
    // The output size as the library rounds it.
    int d = 8;
    while (d > 1 && d > denom) d >>= 1;
    const S32 w = (desc.width + d - 1) / d, h = (desc.height + d - 1) / d;
    const ItlImage im = {out.bytes.data(), w, h, desc.components, (U32)size};
    return writePng(argv[1], im) ? 0 : 1;
}

int jp2(int argc, char** argv) {
    int reduce = 0, region[4] = {0, 0, 0, 0};
    bool haveRegion = false;
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc) return usage();
        if (!strcmp(argv[i], "--reduce")) {
            if (!TOOL_bInteger(argv[i + 1], 0, 30, &reduce)) return usage();
        } else if (!strcmp(argv[i], "--region")) {
            if (!(haveRegion = ints(argv[i + 1], 4, region))) return usage();
        } else {
            return usage();
        }
    }
    LwImageInfo info{};
    if (!LwFileOpen(argv[0]) || !LwGetInfo(&info)) {
        fprintf(stderr, "image_tool: %s: not a JPEG 2000 picture\n", argv[0]);
        LwFileClose();
        return 2;
    }
    const int factor = 1 << reduce;
    if (!haveRegion) {
        region[2] = (info.width + factor - 1) / factor;
        region[3] = (info.height + factor - 1) / factor;
    }
    if (region[2] < 1 || region[3] < 1 || (S64)region[2] * region[3] * info.components > (1 << 28) ||
        (info.components != 1 && info.components != 3)) {
        LwFileClose();
        return 2;
    }
    Picture out;
    out.make(region[2], region[3], info.components);
    ItlRect r;
    itlSetRect(&r, region[0], region[1], region[2], region[3]);
    const int ok = LwDecompress(&out.image, &r, factor);
    LwFileClose();
    if (!ok) {
        fprintf(stderr, "image_tool: %s: cannot decode\n", argv[0]);
        return 2;
    }
    return writePng(argv[1], out.image) ? 0 : 1;
}

}  // namespace

int command(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string op = argv[1];
    if (op == "copy" || op == "rotate" || op == "transform" || op == "scale-rotate")
        return pixelOperation(op, argc - 2, argv + 2);
    if (op == "jpeg") return jpeg(argc - 2, argv + 2);
    if (op == "jp2") return jp2(argc - 2, argv + 2);
    return usage();
}

int main(int argc, char** argv) {
    // The JPEG 2000 decoder takes its memory from the system pools.
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    if (argc != 2 || strcmp(argv[1], "batch")) return command(argc, argv);
    char line[4096];
    while (fgets(line, sizeof line, stdin)) {
        std::vector<std::string> words = {"image_tool"};
        for (char* w = strtok(line, " \t\n"); w; w = strtok(nullptr, " \t\n")) words.push_back(w);
        std::vector<char*> args;
        for (std::string& w : words) args.push_back(&w[0]);
        args.push_back(nullptr);
        printf("%d\n", command((int)words.size(), args.data()));
        fflush(stdout);
    }
    return 0;
}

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
//   image_tool tpg-write IN.png OUT.tpg [--tile T] [--quality Q] [--builtin] [--tag TAG] [--empty I,J..]
//                        [--key ID:SIZE:COUNT:HEX]...   a tiled image file (key ID a number, HEX its value)
//   image_tool tpg-info FILE  prints the header, the tile table and the metadata keys
//   image_tool read FILE OUT --src L,T,W,H --dst WxH [--threshold T] [--depth 2|3] [--method M]
//                            through the toolkit as the 3D chart starts it, whose caches last as long
//                            as the process (in batch a second read finds its tiles); prints the
//                            result code, the reduction factor and the cache hits and misses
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

#include <algorithm>
#include <algorithm>
#include <string>
#include <vector>

#include "../tool_args.h"
#include "fixtures/tpg_writer.h"
#include "runtime/l_log.h"
#include "terrain/iit_jp2.h"
#include "terrain/iit_jpeg.h"
#include "terrain/iit_toolkit.h"
#include "terrain/itl_image.h"
#include "terrain/tpg_decoder.h"
#include "terrain/tpg_metadata.h"

namespace {

// Returns the exit status for a bad command line, so a handler can print the help and leave with a
// single "return usage();".
int usage() {
    fprintf(stderr,
            "usage: image_tool copy|rotate|transform|scale-rotate IN OUT [options]\n"
            "       image_tool jpeg FILE OUT [--scale 1/N]\n"
            "       image_tool jp2 FILE OUT [--reduce R] [--region L,T,W,H]\n"
            "       image_tool tpg-write IN.png OUT.tpg [--tile T] [--quality Q] [--builtin] [--tag TAG]\n"
            "                            [--empty I,J..] [--key ID:SIZE:COUNT:HEX]...\n"
            "       image_tool tpg-info FILE\n"
            "       image_tool read FILE OUT --src L,T,W,H --dst WxH [--threshold T] [--depth 2|3] [--method M]\n");
    return 1;
}

// Owns the pixels and the ItlImage that describes them. image.data points into bytes, so a copied
// Picture would still point at the original's pixels, and resizing bytes by hand would leave the
// pointer stale; make() sets both together.
struct Picture {
    std::vector<U8> bytes;
    ItlImage image{};
    void make(S32 width, S32 height, S32 depth) {
        // The cast comes first so that the whole product is computed as size_t. The zero fill
        // matters too: parts of a destination that an operation leaves untouched come out black.
        bytes.assign((size_t)width * height * depth, 0);
        // Taken after assign(), which may move the storage.
        image = {bytes.data(), width, height, depth, (U32)bytes.size()};
    }
};

// Decodes to 24-bit RGB first and converts afterwards. Depth must be 2 or 3: a value other than 3
// takes the 16-bit branch, which stores two bytes a pixel. On failure out is left as it was.
// libpng's simplified API releases its own state on an error and after a finished read, so no
// return here frees anything.
bool readPng(const char* path, S32 depth, Picture* out) {
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) return false;
    // Must be set between the two libpng calls: the header read fills in the file's own format,
    // and PNG_IMAGE_SIZE computes the buffer size from this field.
    png.format = PNG_FORMAT_RGB;
    std::vector<U8> rgb(PNG_IMAGE_SIZE(png));
    // With a null background libpng composes transparent pixels over what the buffer already
    // holds; the vector starts zeroed, so they turn black.
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return false;
    out->make((S32)png.width, (S32)png.height, depth);
    for (size_t i = 0; i < (size_t)png.width * png.height; i++) {
        const U8* p = &rgb[i * 3];
        if (depth == 3) {
            memcpy(&out->bytes[i * 3], p, 3);
        } else {
            // Keeps the top 5, 6 and 5 bits. RGB 255,128,8 gives 31, 32 and 1, packed as 0xF800 +
            // 0x0400 + 0x0001 = 0xFC01.
            const U16 w = (U16)((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
            // Stored in the machine's own byte order, the order in which writePng loads the word
            // again.
            memcpy(&out->bytes[i * 2], &w, 2);
        }
    }
    return true;
}

// Writes depth 1 as greyscale, depth 2 expanded to RGB and depth 3 unchanged. Rows are taken as
// tightly packed, and im.size is not consulted, so the caller must make sure that data holds width
// x height x depth bytes.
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
            // Repeating the top bits makes full intensity reach 255: 31 gives 248 | 7 = 255, while
            // 0 stays 0. A green of 128, cut to 32 on reading, comes back as 128 | 2 = 130.
            out[i * 3] = (U8)(r << 3 | r >> 2);
            out[i * 3 + 1] = (U8)(g << 2 | g >> 4);
            out[i * 3 + 2] = (U8)(b << 3 | b >> 2);
        } else {
            // One index serves both buffers because at depths 1 and 3 the output has as many
            // channels as the source has bytes a pixel.
            memcpy(&out[i * im.depth], im.data + i * im.depth, (size_t)im.depth);
        }
    }
    return png_image_write_to_file(&png, path, 0, out.data(), 0, nullptr);
}

// Parses exactly n integers separated by commas. On failure the leading entries of out may already
// be overwritten, so callers must drop the whole array. The limit of 1,000,000,000 either way
// means that even the sum of two values, such as left + width, fits an int.
bool ints(const char* text, int n, int* out) {
    std::string s = text;
    for (int i = 0; i < n; i++) {
        const size_t comma = s.find(',');
        // A comma must be absent for the last field and present for the others. With n = 4,
        // "1,2,3" fails at the third field for want of a comma, and "1,2,3,4,5" at the fourth for
        // having one.
        if ((comma == std::string::npos) != (i == n - 1)) return false;
        if (!TOOL_bInteger(s.substr(0, comma).c_str(), -1000000000L, 1000000000L, &out[i])) return false;
        s = comma == std::string::npos ? "" : s.substr(comma + 1);
    }
    return true;
}

// The counterpart of ints() for real numbers, with the same strict field count and the same partly
// written array on failure.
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

// argv[0] is the input and argv[1] the output; options start at index 2. Options are parsed
// completely before a file is opened, so a bad command line leaves the output file untouched.
int pixelOperation(const std::string& op, int argc, char** argv) {
    int depth = 3, toDepth = 0, method = 0, size[2] = {0, 0};
    int src[4], dst[4], centre[2], toCentre[2];
    bool haveSrc = false, haveDst = false, haveCentre = false, haveToCentre = false, haveAngle = false;
    double angle = 0, matrix[4] = {1, 0, 0, 1}, scale[2] = {1, 1};
    const char* onto = nullptr;
    for (int i = 2; i < argc; i++) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        // Each option of these operations takes a value, so a last word without a follower is an
        // error. The i++ at the loop's end steps over the value.
        if (!v) return usage();
        bool ok = true;
        // The ranges differ: --depth stops at the two depths readPng can produce, while --to-depth
        // also takes 1, which writePng saves as greyscale. --method reaches the toolkit unchanged,
        // including -1 and 3.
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
    // 0 marks the option as not given. This waits until the loop is done because --depth may come
    // after --to-depth or be missing.
    if (!toDepth) toDepth = depth;
    // Only the angle is mandatory; a missing matrix or scale falls back to the identity set above.
    if ((op == "rotate" || op == "scale-rotate") && !haveAngle) return usage();
    Picture in, out;
    if (!readPng(argv[0], depth, &in)) {
        fprintf(stderr, "image_tool: %s: not a PNG\n", argv[0]);
        return 1;
    }
    if (onto) {
        // Depth 1 is refused before readPng runs, since that function fills 2 or 3 bytes a pixel.
        if (toDepth == 1 || !readPng(onto, toDepth, &out)) {
            fprintf(stderr, "image_tool: %s: not a PNG\n", onto);
            return 1;
        }
    } else {
        // Width and height are parsed together, so a nonzero size[0] means that size[1] is valid
        // as well.
        out.make(size[0] ? size[0] : in.image.width, size[0] ? size[1] : in.image.height, toDepth);
    }
    // Integer halves, worked out only now because they need the real sizes of both pictures: 101 x
    // 51 gives 50,25.
    if (!haveCentre) centre[0] = in.image.width / 2, centre[1] = in.image.height / 2;
    if (!haveToCentre) toCentre[0] = out.image.width / 2, toCentre[1] = out.image.height / 2;
    itlInit();
    // Only the copy reports a result. The other operations return nothing, so they keep this 1 and
    // end with status 0 once the PNG is written.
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
    // The destination is written even when the copy returned 0, so that it can be inspected. A
    // failed write gives status 1 and takes precedence over the copy's 2.
    if (!writePng(argv[1], out.image)) {
        fprintf(stderr, "image_tool: %s: cannot write\n", argv[1]);
        return 1;
    }
    return result ? 0 : 2;
}

// Reads the header first to size the buffer, then decodes the file into it at the requested scale.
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
    // Computed in 64 bits: 65535 x 65535 x 3 is about 12.9 billion, far beyond 32 bits. The limit
    // of 2^28 bytes that follows also makes the later cast to S32 lossless.
    const S64 size = (S64)desc.width * desc.height * desc.components;
    if (size > (1 << 28)) return 2;
    Picture out;
    // Allocated for the unscaled picture whatever --scale says; a reduced result fills only the
    // front of the buffer.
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
    // d is the largest power of two not above denom: 3 gives 2, and 5, 6 or 7 give 4. The division
    // rounds up, so a width of 101 at d = 2 becomes 51.
    const S32 w = (desc.width + d - 1) / d, h = (desc.height + d - 1) / d;
    // A second view of the same buffer with the reduced width, so that writePng steps through the
    // rows at the decoded width rather than the full one.
    const ItlImage im = {out.bytes.data(), w, h, desc.components, (U32)size};
    return writePng(argv[1], im) ? 0 : 1;
}

// The Lw calls work on one file held open inside the library, not on a handle, so each return
// after LwFileOpen has to go through LwFileClose first.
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
    // --reduce stops at 30, which keeps the shift inside a signed int.
    const int factor = 1 << reduce;
    if (!haveRegion) {
        // Rounds up: at --reduce 3 the factor is 8, and a width of 1001 gives 126. A region's
        // width and height are therefore counted in pixels of the reduced picture, the size in
        // which the output is made.
        region[2] = (info.width + factor - 1) / factor;
        region[3] = (info.height + factor - 1) / factor;
    }
    // The sign tests come first so that two negative sides cannot multiply into a plausible size.
    // The sides can be 1,000,000,000 each, and their product still fits S64.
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
    // Closed before the result is examined, which covers success and failure alike; the pixels are
    // already in out.
    LwFileClose();
    if (!ok) {
        fprintf(stderr, "image_tool: %s: cannot decode\n", argv[0]);
        return 2;
    }
    return writePng(argv[1], out.image) ? 0 : 1;
}

// Turns pairs of digits into bytes and appends them to out: "0aff" adds 10 and 255. An odd length
// is refused, while an empty string succeeds and adds nothing.
bool hexBytes(const std::string& hex, std::vector<U8>* out) {
    if (hex.size() % 2) return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        char* end = nullptr;
        const std::string two = hex.substr(i, 2);
        const unsigned long v = strtoul(two.c_str(), &end, 16);
        if (*end) return false;
        out->push_back((U8)v);
    }
    return true;
}

int tpgWrite(int argc, char** argv) {
    tpg_fixture::Spec spec;
    for (int i = 2; i < argc; i++) {
        const std::string a = argv[i];
        // The one option without a value, so it is handled before the check that a value follows.
        if (a == "--builtin") {
            spec.builtInHeader = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const char* v = argv[++i];
        bool ok = true;
        if (a == "--tile") {
            ok = TOOL_bInteger(v, 1, 4096, &spec.tileSize);
        } else if (a == "--quality") {
            ok = TOOL_bInteger(v, 1, 100, &spec.quality);
        } else if (a == "--tag") {
            spec.tag = v;
        } else if (a == "--empty") {
            const std::string s = v;
            // Runs while at <= size, so a trailing comma produces one more, empty field for
            // TOOL_bInteger to judge instead of being ignored. For "3,7" at moves 0, 2, 4 and the
            // loop ends.
            for (size_t at = 0; ok && at <= s.size();) {
                const size_t comma = std::min(s.find(',', at), s.size());
                int n = 0;
                ok = TOOL_bInteger(s.substr(at, comma - at).c_str(), 0, 1 << 30, &n);
                spec.emptyTiles.push_back(n);
                at = comma + 1;
            }
        } else if (a == "--key") {
            tpg_fixture::Key k{};
            char hex[4096] = "";
            unsigned long id = 0, size = 0, count = 0;
            // Three matches are enough, so "5:2:3" defines a key with an empty value. The width
            // 4095 leaves room for the terminator; a longer value is cut to 4095 digits, an odd
            // count that hexBytes refuses.
            ok = sscanf(v, "%lu:%lu:%lu:%4095s", &id, &size, &count, hex) >= 3 && id <= 0xFFFFFFFFul &&
                 size <= 0xFFFF && count <= 0xFFFF;
            k.id = (U32)id;
            k.elementSize = (U32)size;
            k.count = (U32)count;
            // A value that is given must fill the key exactly: size 2 and count 3 need 6 bytes, or
            // 12 digits.
            ok = ok && hexBytes(hex, &k.value) && (k.value.empty() || k.value.size() == (size_t)size * count);
            spec.keys.push_back(k);
        } else {
            ok = false;
        }
        if (!ok) return usage();
    }
    Picture in;
    if (!readPng(argv[0], 3, &in)) {
        fprintf(stderr, "image_tool: %s: not a PNG\n", argv[0]);
        return 1;
    }
    if (!tpg_fixture::write(argv[1], in.bytes, in.image.width, in.image.height, spec)) {
        fprintf(stderr, "image_tool: %s: cannot write\n", argv[1]);
        return 1;
    }
    return 0;
}

// Reads the file in three separate passes: the raw header, the decoder's tile table and the
// metadata. The header is printed before the decoder is asked, so it can be seen even for a file
// the decoder refuses.
int tpgInfo(int argc, char** argv) {
    if (argc != 1) return usage();
    FILE* f = fopen(argv[0], "rb");
    U8 h[TPG_HEADER_SIZE];
    if (!f || fread(h, 1, sizeof h, f) != sizeof h) {
        if (f) fclose(f);
        fprintf(stderr, "image_tool: %s: no tiled image header\n", argv[0]);
        return 1;
    }
    fclose(f);
    const std::vector<U8> header(h, h + sizeof h);
    auto at = [&](int offset) { return (unsigned)tpg_fixture::readU32(header, (size_t)offset); };
    // The precision in %.8s bounds the read, as the tag in the header need not end in a zero byte.
    printf("tag %.8s\ntile %u\nwidth %u\nheight %u\nacross %u\ndown %u\ntable %u\nshared %u %u\nmetadata %u\n",
           (const char*)h, at(TPG_AT_TILE_SIZE), at(TPG_AT_WIDTH), at(TPG_AT_HEIGHT), at(TPG_AT_ACROSS),
           at(TPG_AT_DOWN), at(TPG_AT_TABLE), at(TPG_AT_SHARED_OFFSET), at(TPG_AT_SHARED_SIZE), at(TPG_AT_METADATA));
    const int open = TpgOpen(argv[0]);
    if (!open) printf("refused\n");
    // TpgOpen's result lies in the global gTpgDecomp, so the loop tests open before using it.
    for (S32 r = 0; open && r < gTpgDecomp.tilesDown; r++) {
        for (S32 c = 0; c < gTpgDecomp.tilesAcross; c++) {
            // The table is stored row by row: with 4 tiles across, column 2 of row 1 is entry 6.
            const TpgTileEntry& e = gTpgDecomp.tiles[c + r * gTpgDecomp.tilesAcross];
            printf("tile %d %d at %u %u size %u x %u data %u %u\n", c, r, e.left, e.top, e.width, e.height, e.offset,
                   e.size);
        }
    }
    TpgClose();
    f = fopen(argv[0], "rb");
    TpgMetadataSection section;
    // Needed before the read, because the key loop and the release below use the section even when
    // the file cannot be reopened and TpgMetadata_Read is skipped.
    TpgMetadata_InitMetadataSection(&section);
    const int read = f ? TpgMetadata_Read(f, &section) : TPG_NO_FILE;
    if (f) fclose(f);
    if (read != 0) printf("metadata %d\n", read);
    for (U32 i = 0; i < section.keyCount; i++) {
        const TpgKey* k = section.keys[i];
        printf("key %u size %u count %u value ", k->keyId, k->elementSize, k->count);
        std::vector<U8> value((size_t)k->elementSize * k->count);
        // A key without bytes, or one whose value cannot be fetched, still gets its line, with
        // nothing after "value".
        if (!value.empty() && TpgMetadata_GetValue(&section, k->keyId, 0, k->count, value.data()) == 0)
            for (U8 b : value) printf("%02x", b);
        printf("\n");
    }
    TpgMetadata_ReleaseMetadataSection(&section);
    // Only the decoder's verdict decides the status; a metadata error is printed but does not
    // change it.
    return open ? 0 : 2;
}

// The toolkit as the 3D chart starts it, once per process.
void startToolkit() {
    // The flag makes later batch commands keep the caches that earlier reads filled. The buffers
    // below are static as well, because the toolkit is handed bare pointers to them and uses them
    // after this function returns.
    static bool started = false;
    if (started) return;
    started = true;
    static std::vector<U8> load(0x300000), c256(iitCacheMemorySize(256, 64)), c128(iitCacheMemorySize(128, 128)),
        c64(iitCacheMemorySize(64, 256));
    // These arrays run in parallel: 256 goes with 64 tiles and c256, 128 with 128 and c128, 64
    // with 256 and c64. The same pairs size the buffers above, so a change must be made in both
    // places.
    const S32 sizes[3] = {256, 128, 64}, counts[3] = {64, 128, 256};
    U8* const memories[3] = {c256.data(), c128.data(), c64.data()};
    iitInitToolkit(load.data(), (U32)load.size(), 3, sizes, counts, memories);
}

int read(int argc, char** argv) {
    int src[4] = {0, 0, 0, 0}, size[2] = {0, 0}, depth = 2, method = 0;
    double threshold = 0;
    bool haveSrc = false, haveThreshold = false;
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc) return usage();
        const std::string a = argv[i];
        const char* v = argv[i + 1];
        bool ok = true;
        if (a == "--src") {
            ok = haveSrc = ints(v, 4, src);
        } else if (a == "--dst") {
            // The limit of 2^26 pixels holds the output buffer to 201,326,592 bytes at depth 3.
            ok = sscanf(v, "%dx%d", &size[0], &size[1]) == 2 && size[0] > 0 && size[1] > 0 &&
                 (S64)size[0] * size[1] <= (1 << 26);
        } else if (a == "--threshold") {
            ok = haveThreshold = TOOL_bReal(v, &threshold);
        } else if (a == "--depth") {
            ok = TOOL_bInteger(v, 2, 3, &depth);
        } else if (a == "--method") {
            ok = TOOL_bInteger(v, -1, 3, &method);
        } else {
            ok = false;
        }
        if (!ok) return usage();
    }
    // size[0] is still 0 when --dst was not given.
    if (!haveSrc || !size[0]) return usage();
    startToolkit();
    // Touched only when the option is present, whereas the method below is set on every read, so a
    // batch line without --method goes back to 0.
    if (haveThreshold && iitSetResamplingThreshold((float)threshold) < 0) {
        fprintf(stderr, "image_tool: threshold %g not within 1 to 2\n", threshold);
        return 1;
    }
    iitSetInterpolationMethod(method);
    Picture out;
    out.make(size[0], size[1], depth);
    ItlRect s, d;
    itlSetRect(&s, src[0], src[1], src[2], src[3]);
    itlSetRect(&d, 0, 0, size[0], size[1]);
    const int code = iitReadImage(argv[0], &out.image, &s, &d);
    // Fetched straight after the read and printed before the PNG is written, so the figures appear
    // even if the write fails. The picture is written for a nonzero code too.
    const IitReadStats stats = iitGetReadStats();
    printf("code %d factor %d hits %u misses %u\n", code, stats.factor, stats.hits, stats.misses);
    if (!writePng(argv[1], out.image)) {
        fprintf(stderr, "image_tool: %s: cannot write\n", argv[1]);
        return 1;
    }
    return code == 0 ? 0 : 2;
}

}  // namespace

// Runs one command, from the real command line or from a batch line. Handlers receive argv + 2, so
// their argv[0] is the first file; the check for at least four words lets them use argv[0] and
// argv[1] untested. tpg-info takes a single file and is therefore matched before that check.
int command(int argc, char** argv) {
    if (argc == 3 && !strcmp(argv[1], "tpg-info")) return tpgInfo(1, argv + 2);
    if (argc < 4) return usage();
    const std::string op = argv[1];
    if (op == "copy" || op == "rotate" || op == "transform" || op == "scale-rotate")
        return pixelOperation(op, argc - 2, argv + 2);
    if (op == "jpeg") return jpeg(argc - 2, argv + 2);
    if (op == "jp2") return jp2(argc - 2, argv + 2);
    if (op == "tpg-write") return tpgWrite(argc - 2, argv + 2);
    if (op == "read") return read(argc - 2, argv + 2);
    return usage();
}

int main(int argc, char** argv) {
    // The JPEG 2000 decoder takes its memory from the system pools.
    opt_nolog = TRUE;
    // Done once, ahead of the batch loop, so all commands of a run share the same pools.
    LSVC_vInitObjects();
    if (argc != 2 || strcmp(argv[1], "batch")) return command(argc, argv);
    char line[4096];
    while (fgets(line, sizeof line, stdin)) {
        std::vector<std::string> words = {"image_tool"};
        // Words are split at blanks with no quoting, so a path containing a space cannot be given.
        // An empty line leaves only "image_tool", which ends in usage() and status 1.
        for (char* w = strtok(line, " \t\n"); w; w = strtok(nullptr, " \t\n")) words.push_back(w);
        std::vector<char*> args;
        // Pointers are taken only once words is complete: a later push_back could move the strings
        // and leave them dangling.
        for (std::string& w : words) args.push_back(&w[0]);
        // Ends the array as a real argv does; the count passed on comes from words and leaves this
        // entry out.
        args.push_back(nullptr);
        printf("%d\n", command((int)words.size(), args.data()));
        // Lets a program driving the tool through a pipe read each status before it sends the next
        // line.
        fflush(stdout);
    }
    // The batch itself ends with 0 whatever its commands returned; their statuses are found only
    // in the printed lines.
    return 0;
}

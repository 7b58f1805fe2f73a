/*
 * Runs the terrain_dump commands that work through the dataset library's tile-number calls and
 * prints text, PGM, PPM or PNG. The test function tells main which commands belong here; the entry
 * function then starts the library, opens the dataset, runs one handler and shuts the library
 * down, whatever the handler returned. The scenario command does its own start and end, because it
 * also drives the image toolkit and the texture-link file. Handlers share no data of their own:
 * they rely on the library's open dataset, and on a tile having been loaded before it is read.
 */
#include "terrain_pictures.h"

#include <png.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "terrain/dam_lib.h"
#include "terrain/dam_texture.h"
#include "terrain/iit_toolkit.h"
#include "tool_args.h"

namespace {

// Returns the bad-argument exit status, so a handler can end with "return usage()".
int usage() {
    fprintf(stderr,
            "usage: terrain_dump FILE.DDS texture N --type T --width W | validity N | link N --res K |\n"
            "                    profile X,Y X,Y... --n N [--mode M] [--world] | zvalue X Y [--mode M] |\n"
            "                    scenario OUT.png [--centre X,Y] [--eye E]\n");
    return 2;
}

// The library as the 3D chart task starts it: 1 MB of load buffer, 4096 blocks of 4096 bytes.
bool start() {
    // Static because the library goes on working in these buffers after this function returns. The
    // cast makes the product a size_t before it sizes the vector.
    static std::vector<U8> load(1048576), blocks((size_t)4096 * 4096);
    return InitDamLib((S32)load.size(), load.data(), 4096, 4096, blocks.data()) == 1;
}

// Writes 8-bit pixels, top row first, with libpng's simplified interface. One component gives a
// gray picture, any other count RGB. The stream stays open: closing it is the caller's task.
bool writePng(FILE* f, const U8* pixels, int width, int height, int components) {
    png_image png;
    // libpng wants the control structure zeroed, its opaque pointer above all, and the version set
    // before the write call.
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = (png_uint_32)width;
    png.height = (png_uint_32)height;
    png.format = components == 1 ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
    // The zero after the stream keeps the samples as they are, the zero after the pixels means
    // rows packed without padding, and no colour map is needed for gray or RGB.
    return png_image_write_to_stdio(&png, f, 0, pixels, 0, nullptr) != 0;
}

bool point(const char* text, double* x, double* y) { return TOOL_bPair(text, ',', x, y); }

// The options are accepted in this one order only, since each is looked for at a fixed argument
// position.
int texture(int argc, char** argv) {
    int tile, type = -1, width = 0;
    if (argc != 8 || !TOOL_bInteger(argv[3], 0, 16383, &tile) || strcmp(argv[4], "--type") ||
        !TOOL_bInteger(argv[5], 0, 3, &type) || strcmp(argv[6], "--width") || !TOOL_bInteger(argv[7], 1, 4096, &width))
        return usage();
    if (!LoadTile(tile)) {
        fprintf(stderr, "terrain_dump: tile %d does not load\n", tile);
        return 1;
    }
    // Height map and shading have one byte a pixel, colour and composite three. The buffer size,
    // the texture record and the P5 or P6 header all follow from this: at width 256 the buffer is
    // 65536 or 196608 bytes.
    const U8 bpp = type == DAM_TEXTURE_HMAP || type == DAM_TEXTURE_SHADING ? 1 : 3;
    std::vector<U8> pixels((size_t)width * width * bpp);
    DamTexture t = {0, (U32)width, (U32)width, pixels.data(), bpp};
    if (!ReadTexture(tile, type, &t)) {
        fprintf(stderr, "terrain_dump: texture %d of tile %d does not read at %d\n", type, tile, width);
        return 1;
    }
    printf("P%d\n%d %d\n255\n", bpp == 1 ? 5 : 6, width, width);
    fwrite(pixels.data(), 1, pixels.size(), stdout);
    return 0;
}

int validity(int argc, char** argv) {
    int tile;
    if (argc != 4 || !TOOL_bInteger(argv[3], 0, 16383, &tile)) return usage();
    if (!LoadTile(tile)) {
        fprintf(stderr, "terrain_dump: tile %d does not load\n", tile);
        return 1;
    }
    // The map has one byte for each cell between grid points, so a grid of 65 points gives a side
    // of 64. The size is asked for only after the tile has loaded.
    const U32 side = GetTileGridSize(tile) - 1u;
    std::vector<U8> mask((size_t)side * side);
    DamTexture t = {0, side, side, mask.data(), 1};
    if (!GetValidityMap(tile, &t)) {
        fprintf(stderr, "terrain_dump: tile %d has no validity map that reads\n", tile);
        return 1;
    }
    // Row 0 of the map is the tile's south edge: the picture is north up.
    std::vector<U8> north(mask.size());
    // With a side of 64, map row 0 goes to picture row 63 and map row 63 to picture row 0.
    for (U32 y = 0; y < side; y++) memcpy(&north[(size_t)(side - 1 - y) * side], &mask[(size_t)y * side], side);
    return writePng(stdout, north.data(), (int)side, (int)side, 1) ? 0 : 1;
}

int link(int argc, char** argv) {
    int tile, res;
    if (argc != 6 || !TOOL_bInteger(argv[3], 0, 16383, &tile) || strcmp(argv[4], "--res") ||
        !TOOL_bInteger(argv[5], 1, 5, &res))
        return usage();
    const std::string path = argv[1];
    // The last three characters are replaced, so "LAKE.DDS" becomes "LAKE.D2T". The length test
    // must come first: on a shorter path the subtraction would wrap round.
    if (path.size() < 3 || !OpenTextureLinkFile((path.substr(0, path.size() - 3) + "D2T").c_str())) {
        fprintf(stderr, "terrain_dump: %s has no texture-link file\n", argv[1]);
        return 1;
    }
    char name[17];
    S32 l, t, w, h;
    // No answer, an empty name and a zero width all count as no link. The name is looked at only
    // after the call has succeeded. "none" is a valid answer, so the exit status stays 0.
    if (!GetTextureLink(tile, res, name, &l, &t, &w, &h) || !name[0] || w == 0)
        printf("none\n");
    else
        printf("%s %d %d %d %d\n", name, l, t, w, h);
    return 0;
}

int profile(int argc, char** argv) {
    std::vector<double> xs, ys;
    int n = 0, mode = 1;
    bool world = false;
    // Points and options may be mixed freely; whatever is not a known option must read as an "X,Y"
    // pair. The order of the points is the order of the polyline.
    for (int i = 3; i < argc; i++) {
        const std::string a = argv[i];
        double x, y;
        if (a == "--n" && i + 1 < argc) {
            if (!TOOL_bInteger(argv[++i], 1, 1000000, &n)) return usage();
        } else if (a == "--mode" && i + 1 < argc) {
            if (!TOOL_bInteger(argv[++i], 0, 2, &mode)) return usage();
        } else if (a == "--world") {
            world = true;
        } else if (point(argv[i], &x, &y)) {
            xs.push_back(x);
            ys.push_back(y);
        } else {
            return usage();
        }
    }
    // The count starts at 0, so leaving out --n ends here too.
    if (xs.empty() || n < 1) return usage();
    double ox, oy;
    GetDatasetOrigin(&ox, &oy);
    // The profile call gets world positions, so dataset input is shifted by the origin here and
    // the samples are shifted back for printing. With an origin of 500000, x 120 is asked as
    // 500120 and printed as 120 again.
    if (!world)
        for (size_t i = 0; i < xs.size(); i++) xs[i] += ox, ys[i] += oy;
    std::vector<S32> h((size_t)n);
    std::vector<double> px((size_t)n), py((size_t)n);
    const S32 r = GetZProfile(xs.data(), ys.data(), (S32)xs.size(), n, mode, h.data(), px.data(), py.data());
    printf("x,y,height\n");
    for (int j = 0; j < n; j++) {
        const double x = world ? px[j] : px[j] - ox, y = world ? py[j] : py[j] - oy;
        if (mode == 0) {
            float f;
            // In mode 0 the integer slots hold the bits of floats; memcpy reads them as such
            // without breaking the aliasing rules.
            memcpy(&f, &h[j], 4);
            printf("%.9g,%.9g,%.9g\n", x, y, (double)f);
        } else {
            printf("%.9g,%.9g,%d\n", x, y, h[j]);
        }
    }
    // All rows are printed even when the call reports a failure, which shows only in the exit
    // status.
    return r == 1 ? 0 : 1;
}

int zvalue(int argc, char** argv) {
    double x, y;
    int mode = 1;
    if ((argc != 5 && argc != 7) || !TOOL_bReal(argv[3], &x) || !TOOL_bReal(argv[4], &y)) return usage();
    if (argc == 7 && (strcmp(argv[5], "--mode") || !TOOL_bInteger(argv[6], -1000, 1000, &mode))) return usage();
    // The tile under the point, loaded for the question.
    if (mode == DAM_COORD_WORLD || mode == DAM_COORD_DATASET) {
        const S32 t = GetTileByPos(x, y, mode);
        if (t >= 0) LoadTile(t);
    } else if (mode == DAM_COORD_W3D) {
        // Only copies are converted, to find the tile. The query below still needs the point in
        // the coordinates of its own mode.
        double dx = x, dy = y;
        W3DToDataset(&dx, &dy);
        const S32 t = GetTileByPos(dx, dy, DAM_COORD_DATASET);
        if (t >= 0) LoadTile(t);
    }
    SetVerticalExageration(1);
    S32 z, water, tile = -1;
    // The call's result is printed as data, so the exit status is 0 whatever it says. A mode
    // outside the three above loads no tile but is still put to the library.
    const S32 r = GetZValue(x, y, mode, &z, &water, &tile);
    printf("result,tile,z,water\n%d,%d,%d,%d\n", r, tile, z, water);
    return 0;
}

// The picture of a tile in the mosaic: its photo when it has one that reads, else the shading lit
// by a blue ramp of the height map (the 3D chart task's own combination is its business).
struct TilePicture {
    // Three bytes a pixel, top row first. Empty means that the tile did not load, and the mosaic
    // leaves its place black.
    std::vector<U8> rgb;
    bool photo = false;
};

// Either layer may be empty, but one that is not must hold side x side bytes.
TilePicture combine(const std::vector<U8>& shading, const std::vector<U8>& heights, int side) {
    TilePicture p;
    p.rgb.resize((size_t)side * side * 3);
    for (size_t i = 0; i < (size_t)side * side; i++) {
        // Missing shading counts as full light and missing heights as the middle of the ramp, so a
        // picture comes out in every case.
        const U32 s = shading.empty() ? 255 : shading[i], h = heights.empty() ? 128 : heights[i];
        const U32 ramp[3] = {40 + h / 4, 80 + h / 2, 255 - h / 3};
        // The ramp stays within a byte over all heights. Height 128 gives 72, 144, 213; shading
        // 255 multiplies by 256/256 and leaves that unchanged, shading 127 halves it to 36, 72,
        // 106.
        for (int c = 0; c < 3; c++) p.rgb[3 * i + c] = (U8)((ramp[c] * (s + 1)) >> 8);
    }
    return p;
}

// RGB565 words (native order, as the toolkit writes them) to bytes, each channel's top bits repeated.
std::vector<U8> expand565(const std::vector<U8>& words) {
    std::vector<U8> rgb(words.size() / 2 * 3);
    for (size_t i = 0; i < words.size() / 2; i++) {
        U16 v;
        memcpy(&v, &words[2 * i], 2);
        const U32 r = v >> 11, g = (v >> 5) & 63, b = v & 31;
        // Repeating the top bits makes the scale reach both ends: red 31 gives 248 | 7 = 255,
        // where the shift alone would stop at 248, and 0 stays 0.
        rgb[3 * i] = (U8)(r << 3 | r >> 2);
        rgb[3 * i + 1] = (U8)(g << 2 | g >> 4);
        rgb[3 * i + 2] = (U8)(b << 3 | b >> 2);
    }
    return rgb;
}

int scenario(int argc, char** argv) {
    if (argc < 4) return usage();
    const char* out = argv[3];
    bool haveCentre = false;
    double cx = 0, cy = 0, eye = 400;
    for (int i = 4; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--centre") {
            if (!(haveCentre = point(argv[i + 1], &cx, &cy))) return usage();
        } else if (a == "--eye") {
            if (!TOOL_bReal(argv[i + 1], &eye)) return usage();
        } else {
            return usage();
        }
    }
    // Four fixed arguments plus pairs make an even count. The loop above stops before a last
    // option without a value, and this test catches it.
    if (argc % 2 != 0) return usage();
    // Task start.
    if (!start()) return 1;
    static std::vector<U8> iitLoad(0x300000), c256(iitCacheMemorySize(256, 64)), c128(iitCacheMemorySize(128, 128)),
        c64(iitCacheMemorySize(64, 256));
    // Entry i of the three arrays describes one cache, and its size and count must match those its
    // memory was computed for above.
    const S32 sizes[3] = {256, 128, 64}, counts[3] = {64, 128, 256};
    U8* const memories[3] = {c256.data(), c128.data(), c64.data()};
    iitInitToolkit(iitLoad.data(), (U32)iitLoad.size(), 3, sizes, counts, memories);
    // The cards changed: the chart list.
    CloseDataset();
    CloseTextureLinkFile();
    const std::string path = argv[1];
    DamRect extents;
    if (!ReadDatasetExtents(path.c_str(), &extents)) {
        fprintf(stderr, "terrain_dump: %s is no dataset\n", argv[1]);
        return 1;
    }
    // The view centre entered the dataset.
    if (!OpenDataset(path.c_str()) || path.size() < 3 ||
        !OpenTextureLinkFile((path.substr(0, path.size() - 3) + "D2T").c_str())) {
        CloseDataset();
        CloseTextureLinkFile();
        fprintf(stderr, "terrain_dump: %s or its texture links do not open\n", argv[1]);
        ShutDownDamLib();
        iitShutdown();
        return 1;
    }
    double ox, oy;
    GetDatasetOrigin(&ox, &oy);
    char dataPath[DAM_PATH_SIZE + 4];
    GetDataPath(dataPath);
    // The photo path below cuts these three characters off again, so the suffix and that 3 must
    // change together.
    strcat(dataPath, "3D/");
    SetDataPath(dataPath);
    static S32 all[DAM_MAX_TILES];
    const S32 count = GetTilesInRect(&extents, 0, all, DAM_MAX_TILES);
    // A negative count would turn into a huge vector size, hence the floor of 0.
    std::vector<DamRect> bounds((size_t)std::max(count, 0));
    for (S32 i = 0; i < count; i++) GetTileExtents(all[i], &bounds[(size_t)i]);
    printf("dataset %d tiles, data path %s\n", count, dataPath);

    // One view, looking down from above the centre.
    if (!haveCentre) cx = (extents.x0 + extents.x1) / 2 - ox, cy = (extents.y0 + extents.y1) / 2 - oy;
    SetVerticalExageration(1);
    SetScreenError(10);
    SetFieldOfViewParams(160, 160, 800);
    SetCameraPos((float)cx, (float)cy, (float)(eye / 2));
    SetCameraViewDirection(0, 0, -1);
    // A square of 32768 units a side round the centre, in dataset coordinates, which is why the
    // next call asks with mode 1 where the extents used mode 0.
    const DamRect around = {cx - 16384, cy - 16384, cx + 16384, cy + 16384};
    S32 view[128];
    const S32 shown = GetTilesInRect(&around, 1, view, 128);
    std::vector<DamRect> viewBounds((size_t)std::max(shown, 0));
    for (S32 i = 0; i < shown; i++) GetTileExtents(view[i], &viewBounds[(size_t)i]);
    if (shown > 0) BeginNewRefinement();

    // Per tile: load, link, photo, shading and height map, release.
    std::vector<TilePicture> pictures((size_t)std::max(shown, 0));
    int side = 64;
    for (S32 i = 0; i < shown; i++) {
        const S32 t = view[i];
        if (!LoadTile(t)) {
            printf("tile %d does not load\n", t);
            continue;
        }
        DamRect r;
        GetTileExtents(t, &r);
        char name[17] = "";
        S32 l = 0, top = 0, w = 0, h = 0;
        bool linked = GetTextureLink(t, 2, name, &l, &top, &w, &h) && name[0] && w > 0;
        if (!linked) linked = GetTextureLink(t, 1, name, &l, &top, &w, &h) && name[0] && w > 0;
        DamTextureInfo shadingInfo = {}, hmapInfo = {};
        GetTextureInfo(t, DAM_TEXTURE_SHADING, &shadingInfo);
        GetTextureInfo(t, DAM_TEXTURE_HMAP, &hmapInfo);
        // The first tile in view sets the side for all, since the mosaic places every picture in
        // squares of one size. If that tile does not load or has no shading, the side stays 64.
        if (i == 0 && shadingInfo.present) side = shadingInfo.width;
        TilePicture p;
        if (linked) {
            // In 16-bit pixels, as the task reads it: the toolkit's tile caches hold nothing else, and
            // a tiled photo read through them into 24-bit pixels comes back untouched.
            const std::string photo = std::string(dataPath, strlen(dataPath) - 3) + "TopDown/" + name + ".tpg";
            std::vector<U8> rgb565((size_t)side * side * 2);
            ItlImage image = {rgb565.data(), side, side, 2, (U32)rgb565.size()};
            ItlRect src, dst;
            itlSetRect(&src, l, top, w, h);
            itlSetRect(&dst, 0, 0, side, side);
            if (iitReadImage(photo.c_str(), &image, &src, &dst) == 0) {
                p.rgb = expand565(rgb565);
                p.photo = true;
            }
        }
        std::vector<U8> shading, heights;
        if (shadingInfo.present) {
            shading.resize((size_t)side * side);
            DamTexture tex = {0, (U32)side, (U32)side, shading.data(), 1};
            // Clearing the buffer after a failed read turns it into a missing layer, both for the
            // combination and for the printed line.
            if (!ReadTexture(t, DAM_TEXTURE_SHADING, &tex)) shading.clear();
        }
        if (hmapInfo.present) {
            heights.resize((size_t)side * side);
            DamTexture tex = {0, (U32)side, (U32)side, heights.data(), 1};
            if (!ReadTexture(t, DAM_TEXTURE_HMAP, &tex)) heights.clear();
        }
        if (!p.photo) p = combine(shading, heights, side);
        printf("tile %d link %s photo %d shading %d hmap %d\n", t, linked ? name : "none", p.photo ? 1 : 0,
               shading.empty() ? 0 : 1, heights.empty() ? 0 : 1);
        pictures[(size_t)i] = p;
        // Pairs with the load at the top of the loop; a tile that did not load has already been
        // passed over.
        ReleaseTile(t);
    }

    // The mosaic, north up, a tile's side in pixels for a tile's width.
    int written = 0;
    if (shown > 0) {
        // The limits start inside out, so the first rectangle replaces them all.
        double x0 = 1e300, y1 = -1e300, x1 = -1e300, y0 = 1e300, tw = 0, th = 0;
        for (const DamRect& r : viewBounds) {
            x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0), x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
            tw = std::max(tw, r.x1 - r.x0), th = std::max(th, r.y1 - r.y0);
        }
        // Adding a half rounds to the nearest count: 2999.9 units over tiles of 1000 still make 3
        // columns.
        const int cols = tw > 0 ? (int)((x1 - x0) / tw + 0.5) : 1, rows = th > 0 ? (int)((y1 - y0) / th + 0.5) : 1;
        const int width = std::max(cols, 1) * side, height = std::max(rows, 1) * side;
        std::vector<U8> mosaic((size_t)width * height * 3, 0);
        for (S32 i = 0; i < shown; i++) {
            const TilePicture& p = pictures[(size_t)i];
            if (p.rgb.empty()) continue;
            const int c = tw > 0 ? (int)((viewBounds[(size_t)i].x0 - x0) / tw + 0.5) : 0;
            const int r = th > 0 ? (int)((y1 - viewBounds[(size_t)i].y1) / th + 0.5) : 0;
            // Tiles of unequal width can round to a place off the canvas. Widths 1000 and 400 make
            // one column, but the second tile comes out in column 1 and is left out, which keeps
            // the copy inside the buffer.
            if (c < 0 || r < 0 || (c + 1) * side > width || (r + 1) * side > height) continue;
            for (int y = 0; y < side; y++)
                memcpy(&mosaic[(((size_t)r * side + y) * width + (size_t)c * side) * 3], &p.rgb[(size_t)y * side * 3],
                       (size_t)side * 3);
            written++;
        }
        FILE* f = fopen(out, "wb");
        const bool ok = f && writePng(f, mosaic.data(), width, height, 3);
        if (f) fclose(f);
        if (!ok) {
            fprintf(stderr, "terrain_dump: cannot write %s\n", out);
            // Only marks the failure, so that the library and the toolkit are still shut down
            // before the exit status is formed.
            written = -1;
        } else {
            printf("mosaic %d x %d, %d tiles\n", width, height, written);
        }
    }
    // Task end.
    ShutDownDamLib();
    iitShutdown();
    return written < 0 ? 1 : 0;
}

}  // namespace

bool TERRAIN_bLibraryCommand(const char* command) {
    // Must agree with the dispatch in TERRAIN_iLibraryCommand: a name added only here would run as
    // zvalue, the last branch there.
    static const char* const kCommands[] = {"texture", "validity", "link", "profile", "zvalue", "scenario"};
    for (const char* c : kCommands)
        if (!strcmp(command, c)) return true;
    return false;
}

// Needs at least three arguments and the runtime objects initialised, both of which main sees to
// before the call.
int TERRAIN_iLibraryCommand(int argc, char** argv) {
    const std::string cmd = argv[2];
    if (cmd == "scenario") return scenario(argc, argv);
    if (!start()) return 1;
    if (!OpenDataset(argv[1])) {
        fprintf(stderr, "terrain_dump: %s does not open as a dataset\n", argv[1]);
        ShutDownDamLib();
        return 1;
    }
    int rc = cmd == "texture"    ? texture(argc, argv)
             : cmd == "validity" ? validity(argc, argv)
             : cmd == "link"     ? link(argc, argv)
             : cmd == "profile"  ? profile(argc, argv)
                                 : zvalue(argc, argv);
    ShutDownDamLib();
    return rc;
}

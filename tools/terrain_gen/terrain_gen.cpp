// Writes a 3D bathymetry dataset through the tests' dataset writer:
//
//     terrain_gen OUT.DDS [--k K] [--tiles X Y] [--step S] [--radius-offset R] [--super N]
//                 [--blocks fixed|variable|zlib] [--block-size B] [--stages S] [--seed N]
//                 [--no-normals] [--no-water] [--no-prune] [--tag TAG] [--heights FILE]
//                 [--rgb C,D] [--hmap C,D] [--shading C,D] [--validity] [--data-folder DIR/]
//                 [--links R] [--photo-size P]
//
// Tiles of (2^K + 1)² vertices (default K 4), X × Y of them (default 2 × 2), S dataset units apart
// (default 2), ".dam" files beside OUT.DDS, or ".tdm" files of N tiles each with --super N. The
// heights come from a fixed function with slopes, a flat shelf and ripples; --heights writes them,
// as little-endian float32, tile by tile in index order, row by row from the south.
//
// Pictures of each tile, made from its heights: --rgb (colour), --hmap (height map), --shading,
// each as codec C (1 JPEG 2000, 2 JPEG) and side D in pixels. --validity adds validity maps in
// which every third cell along the diagonals is invalid. --data-folder puts the tile files in a
// folder below the index's ("3D/", as on the cards). --links R writes the texture-link file
// (OUT with "D2T" for its last three characters) with R tables, and the photos it names as tiled
// files "TopDown/NAME.tpg" beside the index: resolution 1 photos of P pixels (default 64) for every
// tile, resolution 2 photos of 2 P for the odd tiles. Exit status 0, 1 when a file cannot be
// written or a height or picture cannot be stored, 2 for bad arguments.

#include <stdio.h>
#include <string.h>

#include <stdexcept>

#include "fixtures/dam_pictures.h"
#include "fixtures/dam_writer.h"
#include "tool_args.h"

using namespace tessix_test;

static int usage() {
    fprintf(stderr,
            "usage: terrain_gen OUT.DDS [--k K] [--tiles X Y] [--step S] [--radius-offset R] [--super N]\n"
            "                   [--blocks fixed|variable|zlib] [--block-size B] [--stages S] [--seed N]\n"
            "                   [--no-normals] [--no-water] [--no-prune] [--tag TAG] [--heights FILE]\n"
            "                   [--rgb C,D] [--hmap C,D] [--shading C,D] [--validity] [--data-folder DIR/]\n"
            "                   [--links R] [--photo-size P]\n");
    return 2;
}

// "C,D": a codec (1 or 2) and a side of 1 to 4096 pixels.
static bool picture(const char* text, dam::Options::Picture* out) {
    int codec, dim;
    char rest;
    if (sscanf(text, "%d,%d%c", &codec, &dim, &rest) != 2 || codec < 1 || codec > 2 || dim < 1 || dim > 4096)
        return false;
    *out = {codec, dim};
    return true;
}

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    dam::Options o;
    const char* heights = nullptr;
    for (int i = 2; i < argc; i++) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--k" && more) {
            if (!TOOL_bInteger(argv[++i], 1, 10, &o.k)) return usage();
        } else if (a == "--tiles" && i + 2 < argc) {
            if (!TOOL_bInteger(argv[++i], 1, 16383, &o.tilesX) || !TOOL_bInteger(argv[++i], 1, 16383, &o.tilesY))
                return usage();
        } else if (a == "--step" && more) {
            if (!TOOL_bReal(argv[++i], &o.step) || o.step <= 0) return usage();
        } else if (a == "--radius-offset" && more) {
            if (!TOOL_bInteger(argv[++i], 0, 23, &o.radiusOffset)) return usage();
        } else if (a == "--super" && more) {
            if (!TOOL_bInteger(argv[++i], 1, 65535, &o.superTileTiles)) return usage();
        } else if (a == "--blocks" && more) {
            std::string b = argv[++i];
            if (b == "fixed") o.blocks = dam::Blocks::Fixed;
            else if (b == "variable") o.blocks = dam::Blocks::Variable;
            else if (b == "zlib") o.blocks = dam::Blocks::Zlib;
            else return usage();
        } else if (a == "--block-size" && more) {
            if (!TOOL_bInteger(argv[++i], 64, 4096, &o.blockSize)) return usage();
        } else if (a == "--stages" && more) {
            if (!TOOL_bInteger(argv[++i], 0, 255, &o.stages)) return usage();
        } else if (a == "--seed" && more) {
            U32 seed;
            if (!TOOL_bNumber(argv[++i], 0, 0xffffffffu, &seed)) return usage();
            o.seed = seed;
        } else if (a == "--tag" && more) {
            o.tag = argv[++i];
        } else if (a == "--heights" && more) {
            heights = argv[++i];
        } else if ((a == "--rgb" || a == "--hmap" || a == "--shading") && more) {
            dam::Options::Picture* p = a == "--rgb" ? &o.rgb : a == "--hmap" ? &o.hmap : &o.shading;
            if (!picture(argv[++i], p)) return usage();
        } else if (a == "--validity") {
            o.valid = [](int, int x, int y) { return (x + y) % 3 != 0 || x == y; };
        } else if (a == "--data-folder" && more) {
            o.dataFolder = argv[++i];
            if (o.dataFolder.empty() || o.dataFolder.back() != '/' || o.dataFolder.find("..") != std::string::npos)
                return usage();
        } else if (a == "--links" && more) {
            if (!TOOL_bInteger(argv[++i], 1, 5, &o.linkResolutions)) return usage();
        } else if (a == "--photo-size" && more) {
            if (!TOOL_bInteger(argv[++i], 8, 2048, &o.photoSize)) return usage();
        } else if (a == "--no-normals") {
            o.normals = false;
        } else if (a == "--no-water") {
            o.waterLevels = false;
        } else if (a == "--no-prune") {
            o.prune = false;
        } else {
            return usage();
        }
    }
    if ((long)o.tilesX * o.tilesY > 16383) return usage();
    o.encode = dam::encodePicture;
    dam::Dataset d;
    try {
        d = dam::build(o);
    } catch (const std::exception& e) {
        fprintf(stderr, "terrain_gen: %s\n", e.what());
        return 1;
    }
    if (!dam::writeWithPhotos(d, argv[1])) {
        fprintf(stderr, "terrain_gen: cannot write %s\n", argv[1]);
        return 1;
    }
    if (heights) {
        FILE* f = fopen(heights, "wb");
        bool ok = f != nullptr;
        for (const auto& hs : d.heights)
            for (float h : hs) {
                U8 b[4];
                U32 u;
                memcpy(&u, &h, 4);
                for (int k = 0; k < 4; k++) b[k] = (U8)(u >> (8 * k));
                ok = ok && fwrite(b, 1, 4, f) == 4;
            }
        if (f && fclose(f) != 0) ok = false;
        if (!ok) {
            fprintf(stderr, "terrain_gen: cannot write %s\n", heights);
            return 1;
        }
    }
    printf("%s: %d tiles of %d x %d, %d levels, %zu tile files\n", argv[1], o.tilesX * o.tilesY, d.gridSize,
           d.gridSize, d.levelCount, d.files.size());
    return 0;
}

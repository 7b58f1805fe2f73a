// Writes a 3D bathymetry dataset through the tests' dataset writer:
//
//     terrain_gen OUT.DDS [--k K] [--tiles X Y] [--step S] [--radius-offset R] [--super N]
//                 [--blocks fixed|variable|zlib] [--block-size B] [--stages S] [--seed N]
//                 [--no-normals] [--no-water] [--no-prune] [--tag TAG] [--heights FILE]
//
// Tiles of (2^K + 1)² vertices (default K 4), X × Y of them (default 2 × 2), S dataset units apart
// (default 2), ".dam" files beside OUT.DDS, or ".tdm" files of N tiles each with --super N. The
// heights come from a fixed function with slopes, a flat shelf and ripples; --heights writes them,
// as little-endian float32, tile by tile in index order, row by row from the south. Exit status 0,
// 1 when a file cannot be written or a height cannot be stored, 2 for bad arguments.

#include <stdio.h>
#include <string.h>

#include <stdexcept>

#include "fixtures/dam_writer.h"
#include "tool_args.h"

using namespace tessix_test;

static int usage() {
    fprintf(stderr,
            "usage: terrain_gen OUT.DDS [--k K] [--tiles X Y] [--step S] [--radius-offset R] [--super N]\n"
            "                   [--blocks fixed|variable|zlib] [--block-size B] [--stages S] [--seed N]\n"
            "                   [--no-normals] [--no-water] [--no-prune] [--tag TAG] [--heights FILE]\n");
    return 2;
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
    dam::Dataset d;
    try {
        d = dam::build(o);
    } catch (const std::exception& e) {
        fprintf(stderr, "terrain_gen: %s\n", e.what());
        return 1;
    }
    if (!dam::write(d, argv[1])) {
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

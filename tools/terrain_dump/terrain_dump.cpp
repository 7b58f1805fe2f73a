// Prints a 3D bathymetry dataset as the dataset library reads it:
//
//     terrain_dump FILE.DDS info
//     terrain_dump FILE.DDS tile-at X Y [--world]
//     terrain_dump FILE.DDS tiles-in X0 Y0 X1 Y1 --mode 0|1
//     terrain_dump FILE.DDS load N
//     terrain_dump FILE.DDS blocks N [--stage S]
//     terrain_dump FILE.DDS nodes N [--tree T]
//     terrain_dump FILE.DDS frustum --camera X,Y,Z --dir DX,DY,DZ [--fov H,V,W] [--distance D]
//     terrain_dump FILE.DDS height X Y
//     terrain_dump FILE.DDS mesh N --camera X,Y,Z --dir DX,DY,DZ [--fov H,V,W] [--error E]
//                  [--exaggeration X] [--strip] [--fix] [--capacity C]
//     terrain_dump FILE.DDS texture N --type T --width W
//     terrain_dump FILE.DDS validity N
//     terrain_dump FILE.DDS link N --res K
//     terrain_dump FILE.DDS profile X,Y X,Y... --n N [--mode M] [--world]
//     terrain_dump FILE.DDS zvalue X Y [--mode M]
//     terrain_dump FILE.DDS scenario OUT.png [--centre X,Y] [--eye E]
//
// info: the header, the tiles and the supertiles. tile-at: the tile at a point in dataset
// coordinates (world with --world), -1 for none. tiles-in: the tiles that meet a rectangle, world
// (mode 0) or dataset (mode 1) coordinates. load: a tile's values as loaded. blocks: loads every
// block (or the blocks of one stage) into a cache of 4096 blocks of 4096 bytes and prints each with
// its result. nodes: the node records of both trees (or tree T) in pre-order, one a line:
// "tree level midX midY zMid error wMid normalMid" (heights in eighths). frustum: the tiles a camera
// at a dataset position sees (field of view default 160 x 160 degrees for 800 pixels; no distance
// limit unless given, in units), as "count tile...". height: the height at a point in dataset
// coordinates, "tile T tree K height H water W normal NX NY NZ face X Y Z X Y Z X Y Z" (units; face
// vertices in grid units of the tile), "none" outside every loaded tile. mesh: the level-of-detail
// mesh of tile N for a camera and a screen error (default 10 pixels; 0 refines every record), as
// an OBJ on standard output: a first comment line "# vertices V triangles T indices I", then the
// vertices (dataset units, heights exaggerated: default 8), texture coordinates, normals (not with
// --fix) and faces. --strip asks for the indexed mesh, --fix for the fixed-point output; --capacity
// sets the vertex and index capacities (default: room for every triangle of the grid).
//
// Through the library's interface: texture: texture T (0 colour, 1 height map, 2 shading,
// 3 composite through the library's ramp, white unless set) of tile N at W pixels a side, as a PGM
// or PPM on standard output. validity: the tile's validity map as an 8-bit PNG on standard output,
// north up, white for valid cells. link: the texture link of tile N at resolution K from the
// dataset's ".D2T" file, "NAME LEFT TOP WIDTH HEIGHT" or "none". profile: N samples along the
// polyline (dataset coordinates, world with --world) as CSV "x,y,height"; heights by mode: 0 units
// (-99999 for none), 1 eighths, 2 with 16 fraction bits (16777216 for none); exit status 1 when a
// sample was not answered. zvalue: the height at a point (mode 0 world, 1 dataset, 3 W3D), with
// its tile loaded first, as CSV "result,tile,z,water" (eighths, exaggeration 1). These read the
// tile files beside the index. scenario: the 3D chart task's sequence: the library and image
// toolkit started as the task does, the dataset's extents read, the dataset opened with its
// ".D2T" file and the "3D/" data path, one view from above the centre (or X,Y in dataset
// coordinates) at half of eye height E (default 400), and for each tile in view: load, texture
// link at resolution 2 else 1, the photo "TopDown/NAME.tpg" through the toolkit, shading and
// height map, release; then shutdown. It prints a line per tile and writes the tiles' pictures
// (photo, else shading lit by a ramp of the height map) as a PNG mosaic.
// Exit status 0, 1 when the dataset does not open or a tile does not load, 2 for bad arguments.

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "runtime/l_log.h"
#include "terrain/dam_camera.h"
#include "terrain/dam_dataset.h"
#include "terrain/dam_mesh.h"
#include "terrain/dam_query.h"
#include "terrain_pictures.h"
#include "terrain_walk.h"
#include "tool_args.h"

static int usage() {
    fprintf(stderr,
            "usage: terrain_dump FILE.DDS info | tile-at X Y [--world] | tiles-in X0 Y0 X1 Y1 --mode 0|1 |\n"
            "                    load N | blocks N [--stage S] | nodes N [--tree T] |\n"
            "                    frustum --camera X,Y,Z --dir DX,DY,DZ [--fov H,V,W] [--distance D] |\n"
            "                    height X Y |\n"
            "                    mesh N --camera X,Y,Z --dir DX,DY,DZ [--fov H,V,W] [--error E]\n"
            "                         [--exaggeration X] [--strip] [--fix] [--capacity C] |\n"
            "                    texture N --type T --width W | validity N | link N --res K |\n"
            "                    profile X,Y X,Y... --n N [--mode M] [--world] | zvalue X Y [--mode M] |\n"
            "                    scenario OUT.png [--centre X,Y] [--eye E]\n");
    return 2;
}

static void printInfo(const DatasetMgr& m) {
    const DamDatasetHeader& h = m.header;
    printf("tag %.8s\nextents %.6f %.6f %.6f %.6f\norigin %.6f %.6f\nz %g %g\nresolution %g\n", h.tag, h.west,
           h.south, h.east, h.north, h.originX, h.originY, (double)h.minZ, (double)h.maxZ, h.resolution);
    printf("flags %04x %04x\ntiles %d\nsupertiles %d (%u x %u)\n", h.flagsA, h.flagsB, m.tileCount,
           m.superTileCount, h.superAcross, h.superDown);
    for (S32 i = 0; i < m.tileCount; i++) {
        const DamTileEntry& e = m.tiles[i];
        char name[17];
        DamTileName(e, name);
        printf("tile %d %s %.6f %.6f %.6f %.6f z %g %g step %g grid %u stages %u size %d", i, name, e.x0,
               e.y0, e.x1, e.y1, (double)e.zMin, (double)e.zMax, e.gridStep, e.gridSize, e.stageCount,
               e.dataSize);
        if (m.superTileCount) printf(" in %u at %u", m.fileRefs[i].superTile, m.fileRefs[i].offset);
        printf("\n");
    }
    for (S32 i = 0; i < m.superTileCount; i++) {
        const DamSuperTile& s = m.superTiles[i];
        char name[9];
        DamSuperTileName(s, name);
        printf("supertile %d %s %.6f %.6f %.6f %.6f z %g %g tiles %d+%u\n", i, name, s.x0, s.y0, s.x1, s.y1,
               (double)s.zMin, (double)s.zMax, s.tileIndexBase + s.tileIndexOffset, s.tileCount);
    }
}

static void printTile(const DamTile& t) {
    printf("grid %u levels %u normals %d spacing %d\n", t.gridSize, t.levelCount, t.hasNormals, t.spacing);
    printf("rect %d %d %d %d\nz %d %d mid %d centre %d %d\n", t.rect.x0, t.rect.y0, t.rect.x1, t.rect.y1,
           t.zMin, t.zMax, t.zMid, t.centreX, t.centreY);
    printf("blocks %u (%d + %d) flags %u size %u data %d\n", t.blockCount, t.tree[0]->blockCount,
           t.tree[1]->blockCount, t.blockFlags, t.blockSize, t.blockDataOffset);
    for (S32 s = 0; s < t.stageCount; s++)
        printf("stage %d tree0 %d+%d tree1 %d+%d state %d\n", s, t.stages[s].firstBlock0,
               t.stages[s].stageBlockCount0, t.stages[s].firstBlock1, t.stages[s].stageBlockCount1,
               t.stageState[s]);
    printf("radii");
    for (int i = 1; i <= DAM_MAX_LEVELS; i++) printf(" %d", t.radii[i]);
    printf("\n");
    for (int k = 0; k < 2; k++) {
        const DamNode& r = t.tree[k]->nodes[1];
        printf("root %d (%d %d %d) (%d %d %d) (%d %d %d) water %d %d %d normals %u %u %u\n", k, r.p0.x,
               r.p0.y, r.z0, r.p1.x, r.p1.y, r.z1, r.p2.x, r.p2.y, r.z2, r.w0, r.w1, r.w2,
               t.tree[k]->rootNormals[0], t.tree[k]->rootNormals[1], t.tree[k]->rootNormals[2]);
    }
}

// "A,B,C" as three finite numbers.
static bool triple(const char* text, double out[3]) {
    const char* comma = strchr(text, ',');
    if (!comma) return false;
    std::string first(text, comma);
    return TOOL_bReal(first.c_str(), &out[0]) && TOOL_bPair(comma + 1, ',', &out[1], &out[2]);
}

static int frustum(int argc, char** argv) {
    double camera[3], dir[3], fov[3] = {160, 160, 800}, distance = 0;
    bool haveCamera = false, haveDir = false;
    for (int i = 3; i + 1 < argc; i += 2) {
        const char* key = argv[i];
        const char* value = argv[i + 1];
        bool ok = !strcmp(key, "--camera")     ? (haveCamera = triple(value, camera))
                  : !strcmp(key, "--dir")      ? (haveDir = triple(value, dir))
                  : !strcmp(key, "--fov")      ? triple(value, fov)
                  : !strcmp(key, "--distance") ? TOOL_bReal(value, &distance)
                                               : false;
        if (!ok) return usage();
    }
    if (argc % 2 == 0 || !haveCamera || !haveDir) return usage();
    InitCosSinTables();
    DamCamera_DamCamera(&gDamCamera);
    SetFieldOfViewParams((float)fov[0], (float)fov[1], (S32)fov[2]);
    SetCameraPos((float)camera[0], (float)camera[1], (float)camera[2]);
    SetCameraViewDirection((float)dir[0], (float)dir[1], (float)dir[2]);
    std::vector<S32> out(DAM_MAX_TILES);
    S32 maxDistance = distance > 0 && DamFixable(distance) ? FIX(distance) : 0;
    S32 n = DamCamera_GetTilesInViewFrustum(&gDamCamera, maxDistance, out.data(), DAM_MAX_TILES);
    printf("%d", n);
    for (S32 i = 0; i < n; i++) printf(" %d", out[i]);
    printf("\n");
    return 0;
}

static int height(DatasetMgr& m, int argc, char** argv) {
    double pos[2];
    if (argc != 5 || !TOOL_bReal(argv[3], &pos[0]) || !TOOL_bReal(argv[4], &pos[1])) return usage();
    S32 tile = DatasetMgr_FindTileByPos(&m, pos);
    if (tile < 0 || !DamFixable(pos[0]) || !DamFixable(pos[1])) {
        printf("none\n");
        return 0;
    }
    if (!DatasetMgr_LoadTile(&m, tile)) {
        fprintf(stderr, "terrain_dump: tile %d does not load\n", tile);
        return 1;
    }
    DamTile_InitNormalsTable();
    DamTile* t = DatasetMgr_LoadedTile(&m, tile);
    // The tile's query units: eighths of its grid units.
    S64 x = ((S64)FIX(pos[0]) - t->rect.x0) * 8, y = ((S64)FIX(pos[1]) - t->rect.y0) * 8;
    if (t->spacing > 0) x /= t->spacing, y /= t->spacing;
    S32 h = 0, w = 0, face[9];
    float n[3] = {0, 0, 0};
    int tree = -1;
    for (int k = 0; k < 2 && tree < 0; k++)
        if (x == (S32)x && y == (S32)y && DamTree_GetMeshValue(t->tree[k], (S32)x, (S32)y, &h, &w, n, face))
            tree = k;
    if (tree < 0) {
        printf("none\n");
    } else {
        printf("tile %d tree %d height %g water %g normal %.6f %.6f %.6f face", tile, tree, h / 8.0, w / 8.0,
               (double)n[0], (double)n[1], (double)n[2]);
        for (int i = 0; i < 9; i++) printf(" %g", face[i] / 8.0);
        printf("\n");
    }
    DatasetMgr_ReleaseTile(&m, tile);
    return 0;
}

static int mesh(DatasetMgr& m, int argc, char** argv) {
    int tile, capacity = -1;
    double camera[3], dir[3], fov[3] = {160, 160, 800}, error = 10, exaggeration = 8;
    bool haveCamera = false, haveDir = false, strip = false, fix = false;
    if (argc < 4 || !TOOL_bInteger(argv[3], 0, DAM_MAX_TILES - 1, &tile)) return usage();
    for (int i = 4; i < argc; i++) {
        const char* key = argv[i];
        if (!strcmp(key, "--strip")) {
            strip = true;
            continue;
        }
        if (!strcmp(key, "--fix")) {
            fix = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        bool ok = !strcmp(key, "--camera")         ? (haveCamera = triple(value, camera))
                  : !strcmp(key, "--dir")          ? (haveDir = triple(value, dir))
                  : !strcmp(key, "--fov")          ? triple(value, fov)
                  : !strcmp(key, "--error")        ? TOOL_bReal(value, &error)
                  : !strcmp(key, "--exaggeration") ? TOOL_bReal(value, &exaggeration)
                  : !strcmp(key, "--capacity")     ? TOOL_bInteger(value, -1000, 50000000, &capacity)
                                                   : false;
        if (!ok) return usage();
    }
    if (!haveCamera || !haveDir) return usage();
    if (!DatasetMgr_LoadTile(&m, tile)) {
        fprintf(stderr, "terrain_dump: tile %d does not load\n", tile);
        return 1;
    }
    DamTile* t = DatasetMgr_LoadedTile(&m, tile);
    InitCosSinTables();
    DamCamera_DamCamera(&gDamCamera);
    SetFieldOfViewParams((float)fov[0], (float)fov[1], (S32)fov[2]);
    SetCameraPos((float)camera[0], (float)camera[1], (float)camera[2]);
    SetCameraViewDirection((float)dir[0], (float)dir[1], (float)dir[2]);
    SetScreenError((float)error);
    SetVerticalExageration((float)exaggeration);
    // Every triangle of the grid, and the slot the last one needs free behind it.
    if (capacity < 0) capacity = 6 * ((S32)t->gridSize - 1) * ((S32)t->gridSize - 1) + 4;
    const size_t slots = capacity > 0 ? (size_t)capacity : 0;
    std::vector<IPoint3d> vertices(slots);
    std::vector<float> normals(3 * slots), uv(2 * slots), depths(slots);
    std::vector<S32> water(slots), uvFix(2 * slots), indices(slots);
    S32 indexCount = 0;
    const DamIndexOut indexOut = {indices.data(), capacity, &indexCount};
    BeginNewRefinement();
    S32 n =
        fix ? (strip ? DamTile_RefineTileStrip_Fix(t, vertices.data(), water.data(), uvFix.data(), capacity,
                                                   &indexOut)
                     : DamTile_RefineTileMesh_Fix(t, vertices.data(), water.data(), uvFix.data(), capacity))
            : (strip ? DamTile_RefineTileStrip(t, vertices.data(), normals.data(), depths.data(), uv.data(),
                                               capacity, &indexOut)
                     : DamTile_RefineTileMesh(t, vertices.data(), normals.data(), depths.data(), uv.data(),
                                              capacity));
    if (!strip) indexCount = n;
    printf("# vertices %d triangles %d indices %d\n", n, indexCount / 3, strip ? indexCount : 0);
    for (S32 i = 0; i < n; i++) {
        if (fix) {
            const IPoint3d& v = vertices[(size_t)i];
            printf("v %.3f %.3f %.3f\nvt %.8f %.8f\n", v.x / 8.0, v.y / 8.0, v.z / 8.0,
                   uvFix[2 * (size_t)i] / 65536.0, uvFix[2 * (size_t)i + 1] / 65536.0);
        } else {
            float v[3];
            memcpy(v, &vertices[(size_t)i], sizeof v);
            printf("v %.9g %.9g %.9g\nvt %.9g %.9g\nvn %.6f %.6f %.6f\n", (double)v[0], (double)v[1],
                   (double)v[2], (double)uv[2 * (size_t)i], (double)uv[2 * (size_t)i + 1],
                   (double)normals[3 * (size_t)i], (double)normals[3 * (size_t)i + 1],
                   (double)normals[3 * (size_t)i + 2]);
        }
    }
    for (S32 f = 0; f + 2 < indexCount; f += 3) {
        printf("f");
        for (int k = 0; k < 3; k++) {
            const S32 v = (strip ? indices[(size_t)(f + k)] : f + k) + 1;
            if (fix)
                printf(" %d/%d", v, v);
            else
                printf(" %d/%d/%d", v, v, v);
        }
        printf("\n");
    }
    DatasetMgr_ReleaseTile(&m, tile);
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string cmd = argv[2];
    // The library takes its tables from the system pools.
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    if (TERRAIN_bLibraryCommand(argv[2])) return TERRAIN_iLibraryCommand(argc, argv);
    static std::vector<U8> memory((size_t)4096 * 4096);
    if (InitBlockCache(4096, 4096, memory.data()) == 0) return 1;
    DatasetMgr_DatasetMgr(&gDatasetMgr);
    if (!DatasetMgr_OpenDataset(&gDatasetMgr, argv[1])) {
        fprintf(stderr, "terrain_dump: %s does not open as a dataset\n", argv[1]);
        return 1;
    }
    DatasetMgr& m = gDatasetMgr;
    int rc = 0;
    if (cmd == "info" && argc == 3) {
        printInfo(m);
    } else if (cmd == "tile-at" && (argc == 5 || (argc == 6 && !strcmp(argv[5], "--world")))) {
        double pos[2];
        if (!TOOL_bReal(argv[3], &pos[0]) || !TOOL_bReal(argv[4], &pos[1])) return usage();
        if (argc == 6) {
            pos[0] -= m.header.originX;
            pos[1] -= m.header.originY;
        }
        printf("%d\n", DatasetMgr_FindTileByPos(&m, pos));
    } else if (cmd == "tiles-in" && argc == 9 && !strcmp(argv[7], "--mode")) {
        DamRect r;
        int mode;
        if (!TOOL_bReal(argv[3], &r.x0) || !TOOL_bReal(argv[4], &r.y0) || !TOOL_bReal(argv[5], &r.x1) ||
            !TOOL_bReal(argv[6], &r.y1) || !TOOL_bInteger(argv[8], -1000, 1000, &mode))
            return usage();
        std::vector<S32> out(DAM_MAX_TILES);
        S32 n = DatasetMgr_GetTilesInRect(&m, &r, mode, out.data(), DAM_MAX_TILES);
        printf("%d", n);
        for (S32 i = 0; i < n; i++) printf(" %d", out[i]);
        printf("\n");
    } else if ((cmd == "load" || cmd == "blocks" || cmd == "nodes") && argc >= 4) {
        int tile, option = -1;
        if (!TOOL_bInteger(argv[3], 0, DAM_MAX_TILES - 1, &tile)) return usage();
        if (argc == 6 && ((cmd == "blocks" && !strcmp(argv[4], "--stage")) ||
                          (cmd == "nodes" && !strcmp(argv[4], "--tree")))) {
            if (!TOOL_bInteger(argv[5], 0, cmd == "nodes" ? 1 : 65535, &option)) return usage();
        } else if (argc != 4) {
            return usage();
        }
        if (!DatasetMgr_LoadTile(&m, tile)) {
            fprintf(stderr, "terrain_dump: tile %d does not load\n", tile);
            return 1;
        }
        DamTile* t = DatasetMgr_LoadedTile(&m, tile);
        if (cmd == "load") {
            printTile(*t);
        } else if (cmd == "blocks") {
            if (option >= 0) {
                S32 r = DatasetMgr_LoadTileStage(&m, tile, option);
                printf("stage %d: %d, loaded stages %d\n", option, r,
                       DatasetMgr_GetTileLoadedStages(&m, tile));
            }
            for (S32 b = 0; b < t->blockCount; b++) {
                S32 r = option >= 0 ? 0 : DamTile_LoadBlock(t, b);
                if (t->blockSlot[b] == -1) {
                    if (option < 0) printf("block %d: %d\n", b, r);
                    continue;
                }
                const DamBlockRecord& rec = gBlockCache.records[t->blockSlot[b]];
                printf("block %d: %d slot %d state %d length %d\n", b, r, rec.id, rec.state, rec.length);
            }
            printf("loaded %d of %d, cache %d\n", t->loadedBlockCount, t->blockCount, GetLoadedBlocks());
        } else {
            for (int k = 0; k < 2; k++) {
                if (option >= 0 && option != k) continue;
                TERRAIN_lWalkTree(t, k, [k](const DamNode& n) {
                    printf("%d %u %d %d %d %d %d %u\n", k, n.level, n.midX, n.midY, n.zMid, n.error, n.wMid,
                           n.normalMid);
                });
            }
        }
        DatasetMgr_ReleaseTile(&m, tile);
    } else if (cmd == "frustum") {
        rc = frustum(argc, argv);
    } else if (cmd == "height") {
        rc = height(m, argc, argv);
    } else if (cmd == "mesh") {
        rc = mesh(m, argc, argv);
    } else {
        rc = usage();
    }
    DatasetMgr_CloseDataset(&m);
    ReleaseBlockCache();
    return rc;
}

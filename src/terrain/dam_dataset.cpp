#include "terrain/dam_dataset.h"

#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/fs.h"
#include "runtime/h_memory.h"
#include "terrain/dam_lstring.h"

DatasetMgr gDatasetMgr;
char gDatasetFileName[DAM_PATH_SIZE];

namespace {

struct DatasetFile {
    int fd;
    explicit DatasetFile(const char* path) : fd(FS_nOpenCardFile(path, FS_CARD_FILE_BYTES)) {}
    ~DatasetFile() {
        if (fd >= 0) close(fd);
    }
    bool readAt(U64 offset, void* dst, size_t n) {
        U8* p = (U8*)dst;
        while (n > 0) {
            ssize_t got = pread(fd, p, n, (off_t)offset);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            p += got;
            n -= (size_t)got;
            offset += (U64)got;
        }
        return true;
    }
};

void parseHeader(DamDatasetHeader* h) {
    const U8* p = h->raw;
    h->west = DamGetF64(p + 8);
    h->south = DamGetF64(p + 16);
    h->east = DamGetF64(p + 24);
    h->north = DamGetF64(p + 32);
    memcpy(h->tag, p + 40, 8);
    h->originX = DamGetF64(p + 48);
    h->originY = DamGetF64(p + 56);
    h->minZ = DamGetF32(p + 64);
    h->maxZ = DamGetF32(p + 68);
    h->resolution = DamGetF64(p + 80);
    h->tileCount = DamGetS32(p + 88);
    h->flagsA = DamGetU16(p + 92);
    h->flagsB = DamGetU16(p + 94);
    h->superAcross = DamGetU16(p + 96);
    h->superDown = DamGetU16(p + 98);
    h->directoryOffset = DamGetS32(p + 100);
    h->fileRefOffset = DamGetS32(p + 104);
    h->superTileOffset = DamGetS32(p + 108);
}

bool tagAccepted(const char tag[8]) { return strncmp(tag, "DNV", 3) == 0 && strncmp(tag, "DNV200a0", 8) >= 0; }

// Every coordinate the library turns into eighths must have eighths (DamFixable): a directory is
// checked by the range of all its numbers and whether any is NaN, two numbers at a time.
template <typename Record>
bool boxesFixable(const Record* r, S64 count) {
#if defined(__SSE2__)
    __m128d lo = _mm_set1_pd(0), hi = _mm_set1_pd(0), nan = _mm_setzero_pd();
    for (S64 i = 0; i < count; i++) {
        __m128d a = _mm_loadu_pd(&r[i].x0);  // x0, y0
        __m128d b = _mm_loadu_pd(&r[i].x1);  // x1, y1
        __m128d z = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64((const __m128i*)&r[i].zMin)));
        // min and max pass over NaN as their first operand; the NaNs are counted apart.
        lo = _mm_min_pd(a, _mm_min_pd(b, _mm_min_pd(z, lo)));
        hi = _mm_max_pd(a, _mm_max_pd(b, _mm_max_pd(z, hi)));
        nan = _mm_or_pd(nan, _mm_or_pd(_mm_cmpunord_pd(a, b), _mm_cmpunord_pd(z, z)));
    }
    double l[2], h[2];
    _mm_storeu_pd(l, lo);
    _mm_storeu_pd(h, hi);
    return _mm_movemask_pd(nan) == 0 && DamFixable(l[0]) && DamFixable(l[1]) && DamFixable(h[0]) &&
           DamFixable(h[1]);
#else
    bool ok = true;
    for (S64 i = 0; i < count; i++)
        ok &= DamFixable(r[i].x0) & DamFixable(r[i].y0) & DamFixable(r[i].x1) & DamFixable(r[i].y1) &
              DamFixable(r[i].zMin) & DamFixable(r[i].zMax);
    return ok;
#endif
}
static_assert(offsetof(DamTileEntry, y0) == offsetof(DamTileEntry, x0) + 8 &&
                  offsetof(DamTileEntry, y1) == offsetof(DamTileEntry, x1) + 8 &&
                  offsetof(DamTileEntry, zMax) == offsetof(DamTileEntry, zMin) + 4 &&
                  offsetof(DamSuperTile, y0) == offsetof(DamSuperTile, x0) + 8 &&
                  offsetof(DamSuperTile, y1) == offsetof(DamSuperTile, x1) + 8 &&
                  offsetof(DamSuperTile, zMax) == offsetof(DamSuperTile, zMin) + 4,
              "the box checks read coordinates in pairs");

constexpr bool kLittleEndianHost = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// The numbers of records read whole, put in host order where the host is not little-endian.
void hostOrder(DamTileEntry* e) {
    U8 p[DAM_TILE_ENTRY_SIZE];
    memcpy(p, e, sizeof p);
    e->x0 = DamGetF64(p + 24);
    e->y0 = DamGetF64(p + 32);
    e->x1 = DamGetF64(p + 40);
    e->y1 = DamGetF64(p + 48);
    e->zMin = DamGetF32(p + 56);
    e->zMax = DamGetF32(p + 60);
    e->gridStep = DamGetF64(p + 64);
    e->gridSize = DamGetU16(p + 72);
    e->stageCount = DamGetU16(p + 74);
    e->dataSize = DamGetS32(p + 76);
}

void hostOrder(DamTileFileRef* r) {
    U8 p[DAM_FILE_REF_SIZE];
    memcpy(p, r, sizeof p);
    *r = {DamGetU16(p), DamGetU16(p + 2), DamGetU32(p + 4)};
}

void hostOrder(DamSuperTile* s) {
    U8 p[DAM_SUPERTILE_SIZE];
    memcpy(p, s, sizeof p);
    s->x0 = DamGetF64(p + 8);
    s->y0 = DamGetF64(p + 16);
    s->x1 = DamGetF64(p + 24);
    s->y1 = DamGetF64(p + 32);
    s->zMin = DamGetF32(p + 48);
    s->zMax = DamGetF32(p + 52);
    s->tileIndexOffset = DamGetU16(p + 56);
    s->tileCount = DamGetU16(p + 58);
    s->tileIndexBase = DamGetS32(p + 60);
}

// Reads count records of a table into dst, and checks them with check(first, n) while they are
// still in the cache: a piece at a time.
template <typename T, typename Check>
bool readTable(DatasetFile& file, U32 offset, T* dst, S64 count, Check&& check) {
    constexpr S64 piece = (256 << 10) / sizeof(T);
    for (S64 i = 0; i < count; i += piece) {
        S64 n = count - i < piece ? count - i : piece;
        if (!file.readAt((U64)offset + (U64)i * sizeof(T), dst + i, (size_t)n * sizeof(T))) return false;
        if (!kLittleEndianHost)
            for (S64 k = 0; k < n; k++) hostOrder(&dst[i + k]);
        if (!check(dst + i, n)) return false;
    }
    return true;
}

S32 firstTileOf(const DamSuperTile& s) { return s.tileIndexBase + s.tileIndexOffset; }

bool releasable(const DamTile* t) {
    for (S32 s = 0; s < t->stageCount; s++)
        if (t->stageState[s] == DAM_STAGE_LOADING) return false;
    return true;
}

void destroyTile(DatasetMgr* mgr, S32 i) {
    DamTile* t = mgr->loaded[i];
    DamTile_Destructor(t);
    H_MEMORY_vFree(t);
    mgr->loaded[i] = nullptr;
    mgr->loadedTileCount--;
}

void releaseReleasable(DatasetMgr* mgr, bool all = false) {
    if (mgr->loadedTileCount == 0) return;
    for (S32 i = 0; i < DAM_MAX_TILES; i++)
        if (mgr->loaded[i] && (all || releasable(mgr->loaded[i]))) destroyTile(mgr, i);
}

void clearDatasetInfo(DatasetMgr* mgr) {
    memset(&mgr->header, 0, sizeof mgr->header);
    mgr->originFixX = mgr->originFixY = 0;
    memset(mgr->superTileBoxes, 0, sizeof mgr->superTileBoxes);
}

// Leaves every box of the manager unfilled.
void forgetBoxes(DatasetMgr* mgr) {
    if (++mgr->boxStamp == 0) {
        memset(mgr->tileBoxes, 0, sizeof mgr->tileBoxes);
        memset(mgr->superTileBoxes, 0, sizeof mgr->superTileBoxes);
        mgr->boxStamp = 1;
    }
}

bool contains(double x0, double y0, double x1, double y1, double x, double y) {
    return x0 <= x && x <= x1 && y0 <= y && y <= y1;
}

bool meets(const DamRect& r, double x0, double y0, double x1, double y1) {
    return fmax(r.x0, x0) < fmin(r.x1, x1) && fmax(r.y0, y0) < fmin(r.y1, y1);
}

// A name that leads out of the data folder is no file of the dataset.
bool plainName(const char* name) { return name[0] && !strchr(name, '/') && strcmp(name, ".") && strcmp(name, ".."); }

// The bucket of a dataset coordinate along one axis; monotonic, so a box that holds a point lies
// in the point's bucket.
S32 bucketOf(double v, double origin, double scale) {
    double c = (v - origin) * scale;
    if (!(c >= 0)) return 0;
    // Truncation is the floor here, and cheaper than the call.
    return c >= DAM_BUCKETS - 1 ? DAM_BUCKETS - 1 : (S32)c;
}

// Lists, per bucket of a grid over the header's extents, the supertiles that meet it in table
// order, so that a point search looks only at those of its bucket.
void indexSuperTiles(DatasetMgr* mgr) {
    DamSuperTileIndex& x = mgr->superIndex;
    const DamDatasetHeader& h = mgr->header;
    x.built = 1;
    x.valid = 0;
    x.x0 = h.west - h.originX;
    x.y0 = h.south - h.originY;
    x.sx = DAM_BUCKETS / (h.east - h.west);
    x.sy = DAM_BUCKETS / (h.north - h.south);
    if (mgr->superTileCount == 0 || !isfinite(x.x0) || !isfinite(x.y0) || !(x.sx > 0) || !(x.sy > 0) ||
        !isfinite(x.sx) || !isfinite(x.sy))
        return;
    // Each supertile's buckets, worked out once for both passes.
    static U8 cell[DAM_MAX_SUPERTILES][4];
    for (S32 i = 0; i < mgr->superTileCount; i++) {
        const DamSuperTile& s = mgr->superTiles[i];
        cell[i][0] = (U8)bucketOf(s.x0, x.x0, x.sx);
        cell[i][1] = (U8)bucketOf(s.y0, x.y0, x.sy);
        cell[i][2] = (U8)bucketOf(s.x1, x.x0, x.sx);
        cell[i][3] = (U8)bucketOf(s.y1, x.y0, x.sy);
    }
    auto cells = [&](S32 i, S32* c) {
        for (int k = 0; k < 4; k++) c[k] = cell[i][k];
    };
    memset(x.start, 0, sizeof x.start);
    U32 total = 0;
    for (S32 i = 0; i < mgr->superTileCount; i++) {
        S32 c[4];
        cells(i, c);
        if (mgr->superTiles[i].tileCount == 0 || c[2] < c[0] || c[3] < c[1]) continue;
        for (S32 by = c[1]; by <= c[3]; by++)
            for (S32 bx = c[0]; bx <= c[2]; bx++) x.start[by * DAM_BUCKETS + bx + 1]++;
        total += (U32)(c[2] - c[0] + 1) * (U32)(c[3] - c[1] + 1);
        if (total > DAM_BUCKET_ITEMS) return;  // the linear search then
    }
    for (S32 b = 0; b < DAM_BUCKETS * DAM_BUCKETS; b++) x.start[b + 1] += x.start[b];
    static U32 fill[DAM_BUCKETS * DAM_BUCKETS];
    memcpy(fill, x.start, sizeof fill);
    for (S32 i = 0; i < mgr->superTileCount; i++) {
        S32 c[4];
        cells(i, c);
        if (mgr->superTiles[i].tileCount == 0 || c[2] < c[0] || c[3] < c[1]) continue;
        for (S32 by = c[1]; by <= c[3]; by++)
            for (S32 bx = c[0]; bx <= c[2]; bx++) x.items[fill[by * DAM_BUCKETS + bx]++] = (U16)i;
    }
    x.valid = 1;
}

}  // namespace

void DatasetMgr_DatasetMgr(DatasetMgr* mgr) {
    mgr->open = 0;
    mgr->tileCount = 0;
    mgr->loadedTileCount = 0;
    clearDatasetInfo(mgr);
    mgr->superTileCount = 0;
    memset(mgr->loaded, 0, sizeof mgr->loaded);
    memset(mgr->tileBoxes, 0, sizeof mgr->tileBoxes);
    mgr->boxStamp = 1;
    mgr->superIndex.built = mgr->superIndex.valid = 0;
    memcpy(mgr->header.tag, "DNV260a0", 8);
    mgr->header.tag[0] = 0;
}

void DatasetMgr_InitDatasetInfo(DatasetMgr* mgr) { clearDatasetInfo(mgr); }

S32 DatasetMgr_OpenDataset(DatasetMgr* mgr, const char* path) {
    // No tile of the last dataset may stay under an index of the next.
    releaseReleasable(mgr, true);
    gDatasetFileName[0] = 0;
    mgr->open = 0;
    memset(&mgr->header, 0, sizeof mgr->header);
    mgr->originFixX = mgr->originFixY = 0;
    forgetBoxes(mgr);
    // Until the tables are read whole, the searches see no tiles.
    mgr->tileCount = 0;
    mgr->superTileCount = 0;
    mgr->superIndex.built = mgr->superIndex.valid = 0;
    if (!path || strlen(path) >= DAM_PATH_SIZE) return 0;
    DatasetFile file(path);
    if (file.fd < 0) return 0;
    LString whole, dir;
    LString_LString2(&whole, path);
    LString_LString(&dir);
    LString_SplitFilePath(&whole, &dir, nullptr);
    snprintf(mgr->dataPath, sizeof mgr->dataPath, "%s", LString_StrPtr(&dir) ? LString_StrPtr(&dir) : "");
    LString_Destructor(&whole);
    LString_Destructor(&dir);

    // A file that is no dataset is named in the log, once, with what is wrong with it.
    auto refused = [&](const char* why) {
        FS_vCardFileRefused(path, why);
        return 0;
    };
    DamDatasetHeader& h = mgr->header;
    if (!file.readAt(0, h.raw, DAM_HEADER_SIZE)) return refused("shorter than a dataset header");
    parseHeader(&h);
    if (!tagAccepted(h.tag)) return refused("not a dataset");
    if (!DamFixable(h.originX) || !DamFixable(h.originY)) return refused("its origin is out of range");
    mgr->originFixX = FIX(h.originX);
    mgr->originFixY = FIX(h.originY);
    S64 superCount = (S64)h.superAcross * h.superDown;
    // A grid step is counted against the resolution; a table past the arrays is no dataset.
    if (h.tileCount < 0 || h.tileCount >= DAM_MAX_TILES || superCount > DAM_MAX_SUPERTILES ||
        !isfinite(h.resolution) || !(h.resolution > 0))
        return refused("its tile counts or resolution are out of range");

    if (!readTable(file, (U32)h.directoryOffset, mgr->tiles, h.tileCount, boxesFixable<DamTileEntry>))
        return refused("its tile directory is damaged");
    if (superCount > 0) {
        auto referenced = [&](const DamTileFileRef* r, S64 n) {
            U32 top = 0;
            for (S64 i = 0; i < n; i++) top = r[i].superTile > top ? r[i].superTile : top;
            return top < superCount;
        };
        if (!readTable(file, (U32)h.fileRefOffset, mgr->fileRefs, h.tileCount, referenced))
            return refused("its file references are damaged");
        // A supertile's tiles lie inside the directory.
        auto valid = [&](const DamSuperTile* s, S64 n) {
            bool ok = boxesFixable(s, n);
            for (S64 i = 0; i < n; i++) {
                S64 first = (S64)s[i].tileIndexBase + s[i].tileIndexOffset;
                ok &= s[i].tileCount == 0 || (first >= 0 && first + s[i].tileCount <= h.tileCount);
            }
            return ok;
        };
        if (!readTable(file, (U32)h.superTileOffset, mgr->superTiles, superCount, valid))
            return refused("its supertile table is damaged");
    }
    mgr->tileCount = h.tileCount;
    mgr->superTileCount = (S32)superCount;
    mgr->open = 1;
    snprintf(gDatasetFileName, sizeof gDatasetFileName, "%s", path);
    return 1;
}

void DatasetMgr_CloseDataset(DatasetMgr* mgr) {
    if (!mgr->open) return;
    releaseReleasable(mgr);
    gDatasetFileName[0] = 0;
    mgr->open = 0;
}

void DatasetMgr_Destructor(DatasetMgr* mgr) { DatasetMgr_CloseDataset(mgr); }

void DatasetMgr_ReleaseAllTileInfo(DatasetMgr* mgr) { releaseReleasable(mgr); }

S32 DatasetMgr_ReadDatasetBounds(DatasetMgr*, const char* path, U8 out[40]) {
    DatasetFile file(path);
    U8 raw[DAM_HEADER_SIZE];
    if (file.fd < 0 || !file.readAt(0, raw, DAM_HEADER_SIZE) || !tagAccepted((const char*)raw + 40)) return 0;
    memcpy(out, raw, 40);
    return 1;
}

S32 DatasetMgr_FindTileByPos(DatasetMgr* mgr, const double pos[2]) {
    const DamDatasetHeader& h = mgr->header;
    double x = pos[0], y = pos[1];
    if (!contains(h.west, h.south, h.east, h.north, x + h.originX, y + h.originY)) return -1;
    auto inTile = [&](S32 i) {
        const DamTileEntry& e = mgr->tiles[i];
        return contains(e.x0, e.y0, e.x1, e.y1, x, y);
    };
    if (mgr->superTileCount == 0) {
        for (S32 i = 0; i < mgr->tileCount; i++)
            if (inTile(i)) return i;
        return -1;
    }
    auto inSuperTile = [&](S32 s) {
        const DamSuperTile& st = mgr->superTiles[s];
        if (st.tileCount == 0 || !contains(st.x0, st.y0, st.x1, st.y1, x, y)) return -1;
        for (S32 i = firstTileOf(st); i < firstTileOf(st) + st.tileCount; i++)
            if (inTile(i)) return i;
        return -1;
    };
    if (!mgr->superIndex.built) indexSuperTiles(mgr);
    const DamSuperTileIndex& index = mgr->superIndex;
    if (index.valid) {
        S32 b = bucketOf(y, index.y0, index.sy) * DAM_BUCKETS + bucketOf(x, index.x0, index.sx);
        for (U32 k = index.start[b]; k < index.start[b + 1]; k++)
            if (S32 t = inSuperTile(index.items[k]); t >= 0) return t;
        return -1;
    }
    for (S32 s = 0; s < mgr->superTileCount; s++)
        if (S32 t = inSuperTile(s); t >= 0) return t;
    return -1;
}

S32 DatasetMgr_GetTilesInRect(DatasetMgr* mgr, const DamRect* rect, S32 mode, S32* out, S32 max) {
    DamRect r = *rect;
    if (mode == DAM_COORD_WORLD) {
        double ox = (float)mgr->header.originX, oy = (float)mgr->header.originY;
        r.x0 -= ox;
        r.x1 -= ox;
        r.y0 -= oy;
        r.y1 -= oy;
    } else if (mode != DAM_COORD_DATASET) {
        return -1;
    }
    S32 n = 0;
    auto visit = [&](S32 i) {
        const DamTileEntry& e = mgr->tiles[i];
        if (n < max && meets(r, e.x0, e.y0, e.x1, e.y1)) out[n++] = i;
    };
    if (mgr->superTileCount == 0) {
        for (S32 i = 0; i < mgr->tileCount && n < max; i++) visit(i);
        return n;
    }
    for (S32 s = 0; s < mgr->superTileCount && n < max; s++) {
        const DamSuperTile& st = mgr->superTiles[s];
        if (st.tileCount == 0 || !meets(r, st.x0, st.y0, st.x1, st.y1)) continue;
        for (S32 i = firstTileOf(st); i < firstTileOf(st) + st.tileCount && n < max; i++) visit(i);
    }
    return n;
}

S32 DatasetMgr_GetTileFileInfo(DatasetMgr* mgr, S32 tile, char pathOut[DAM_PATH_SIZE], U32* offsetOut) {
    if (tile < 0 || tile >= mgr->tileCount) return 0;
    char name[17];
    const char* ext;
    if (mgr->superTileCount == 0) {
        DamTileName(mgr->tiles[tile], name);
        ext = "dam";
        *offsetOut = 0;
    } else {
        DamSuperTileName(mgr->superTiles[mgr->fileRefs[tile].superTile], name);
        ext = "tdm";
        *offsetOut = mgr->fileRefs[tile].offset;
    }
    if (!plainName(name)) return 0;
    int n = snprintf(pathOut, DAM_PATH_SIZE, "%s%s.%s", mgr->dataPath, name, ext);
    return n > 0 && n < DAM_PATH_SIZE ? 1 : 0;
}

S32 DatasetMgr_GetTileSuperTileId(DatasetMgr* mgr, S32 tile) {
    if (mgr->superTileCount == 0 || tile < 0 || tile >= mgr->tileCount) return -1;
    return mgr->fileRefs[tile].superTile;
}

static void fillBox(DatasetMgr* mgr, DamBoxFix* b, double x0, double y0, double x1, double y1, float z0,
                    float z1) {
    *b = {FIX(x0), FIX(y0), FIX(x1), FIX(y1), FIX(z0), FIX(z1), mgr->boxStamp};
}

void DatasetMgr_InitTileInfoFix(DatasetMgr* mgr, S32 tile) {
    const DamTileEntry& e = mgr->tiles[tile];
    fillBox(mgr, &mgr->tileBoxes[tile], e.x0, e.y0, e.x1, e.y1, e.zMin, e.zMax);
}

void DatasetMgr_InitSupertileInfoFix(DatasetMgr* mgr, S32 s) {
    const DamSuperTile& st = mgr->superTiles[s];
    fillBox(mgr, &mgr->superTileBoxes[s], st.x0, st.y0, st.x1, st.y1, st.zMin, st.zMax);
}

const DamBoxFix& DatasetMgr_TileBox(DatasetMgr* mgr, S32 tile) {
    if (mgr->tileBoxes[tile].valid != mgr->boxStamp) DatasetMgr_InitTileInfoFix(mgr, tile);
    return mgr->tileBoxes[tile];
}

const DamBoxFix& DatasetMgr_SuperTileBox(DatasetMgr* mgr, S32 s) {
    if (mgr->superTileBoxes[s].valid != mgr->boxStamp) DatasetMgr_InitSupertileInfoFix(mgr, s);
    return mgr->superTileBoxes[s];
}

DamTile* DatasetMgr_LoadedTile(DatasetMgr* mgr, S32 tile) {
    return tile >= 0 && tile < mgr->tileCount && tile < DAM_MAX_TILES ? mgr->loaded[tile] : nullptr;
}

S32 DatasetMgr_LoadTile(DatasetMgr* mgr, S32 t) {
    if (t < 0 || t >= mgr->tileCount) return 0;
    if (mgr->loaded[t]) return 1;
    char path[DAM_PATH_SIZE];
    U32 offset;
    if (!DatasetMgr_GetTileFileInfo(mgr, t, path, &offset)) return 0;
    double levels = mgr->tiles[t].gridStep / mgr->header.resolution;
    if (!(levels > -0.5 && levels < DAM_MAX_LEVELS + 0.5)) return 0;
    DamTile* tile = (DamTile*)H_MEMORY_pvMallocNoWait(sizeof(DamTile));
    if (!tile) return 0;
    DamTile_DamTile(tile, t);
    const DamBoxFix& b = DatasetMgr_TileBox(mgr, t);
    DamRectFix rect = {b.x0, b.y0, b.x1, b.y1};
    if (DamTile_LoadDamData(tile, path, offset, ROUND(levels), &rect) != 0) {
        DamTile_Destructor(tile);
        H_MEMORY_vFree(tile);
        return 0;
    }
    mgr->loaded[t] = tile;
    mgr->loadedTileCount++;
    return 1;
}

S32 DatasetMgr_ReleaseTile(DatasetMgr* mgr, S32 t) {
    DamTile* tile = DatasetMgr_LoadedTile(mgr, t);
    if (!tile) return 1;
    if (!releasable(tile)) return 0;
    destroyTile(mgr, t);
    return 1;
}

S32 DatasetMgr_GetTileLoadedStages(DatasetMgr* mgr, S32 t) {
    DamTile* tile = DatasetMgr_LoadedTile(mgr, t);
    if (!tile || mgr->tiles[t].stageCount == 0 || tile->stageCount == 0 || tile->stageState[0] != DAM_STAGE_LOADED)
        return -1;
    S32 s = 0;
    while (s + 1 < tile->stageCount && tile->stageState[s + 1] == DAM_STAGE_LOADED) s++;
    return s;
}

S32 DatasetMgr_LoadTileStage(DatasetMgr* mgr, S32 t, S32 stage) {
    DamTile* tile = DatasetMgr_LoadedTile(mgr, t);
    if (!tile) return 0;
    if (stage >= 0 && stage < tile->stageCount && tile->stageState[stage] == DAM_STAGE_LOADED) return 1;
    return DoLoadStage(t, stage) == 0 ? 1 : 0;
}

void DatasetMgr_ReleaseTileStage(DatasetMgr* mgr, S32 t, S32 stage) {
    DamTile* tile = DatasetMgr_LoadedTile(mgr, t);
    if (tile) DamTile_ReleaseStage(tile, stage);
}

S32 DatasetMgr_GetTileLoadedSize(DatasetMgr* mgr, S32 t) {
    DamTile* tile = DatasetMgr_LoadedTile(mgr, t);
    if (!tile) return 0;
    S32 size = 0;
    for (S32 s = 0; s < tile->stageCount && s < DAM_MAX_STAGES; s++)
        if (tile->stageState[s] == DAM_STAGE_LOADED)
            size += tile->tree[0]->stageDataSize[s] + tile->tree[1]->stageDataSize[s];
    return size;
}

S32 DatasetMgr_GetTileLoadedBlocks(DatasetMgr* mgr, S32 t) {
    DamTile* tile = DatasetMgr_LoadedTile(mgr, t);
    return tile ? tile->loadedBlockCount : 0;
}

S32 DatasetMgr_GetTileBlocks(DatasetMgr* mgr, S32 t) {
    DamTile* tile = DatasetMgr_LoadedTile(mgr, t);
    return tile ? tile->blockCount : 0;
}

void DatasetMgr_DiscardAllTileBlocks(DatasetMgr* mgr, S32 t) {
    DamTile* tile = DatasetMgr_LoadedTile(mgr, t);
    if (tile) DamTile_DiscardAllBlocks(tile);
}

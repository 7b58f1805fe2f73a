/*
 * Reads a rectangle of a JPEG, JPEG 2000 or TPG picture and draws it, scaled, into a caller's
 * image. iitReadImage picks the reader by file extension; pixels are decoded into the shared load
 * buffer and copied from there. Tiled formats first choose a power-of-two reduction, then go tile
 * by tile through a least-recently-used cache of 16-bit tiles, or decode the whole region at once
 * when no cache suits. iitInitToolkit has to supply the load buffer and cache memory first. Load
 * buffer, caches, settings and statistics are globals used without locking here.
 */
#include "terrain/iit_toolkit.h"

#include <math.h>
#include <string.h>
#include <strings.h>

#include "runtime/h_memory.h"
#include "terrain/iit_jp2.h"
#include "terrain/iit_jpeg.h"
#include "terrain/tpg_decoder.h"

// Borrowed from the caller, never freed here. Decoded pixels start at its front, and a JPEG 2000
// file being read lies at its end.
U8* gIITLoadBuffer = nullptr;
U32 gIITLoadBufferSize = 0;
S32 gIITInterpMethod = 0;
// Kept as half the value iitSetResamplingThreshold takes: 1.3 is stored as 0.65.
float gIITResamplingThresh = 0.65f;
TileCache* gTileCacheArr = nullptr;
S32 gTileCacheArrCount = 0;

namespace {

IitReadStats s_stats = {1, 0, 0};

// ---- tile caches ----

void unlinkTile(Tile* t) {
    // Needs no test for the ends of the list, because the two sentinels give every real tile a
    // neighbour on both sides.
    t->prev->next = t->next;
    t->next->prev = t->prev;
}

void linkAfter(Tile* at, Tile* t) {
    // t takes its neighbours from at before at->next is overwritten; otherwise the rest of the
    // list would be lost.
    t->prev = at;
    t->next = at->next;
    at->next->prev = t;
    at->next = t;
}

void linkFront(TileCache* c, Tile* t) {
    linkAfter(&c->firstTile, t);
}

void linkBack(TileCache* c, Tile* t) {
    linkAfter(c->lastTile.prev, t);
}

// The sentinels lie inside the cache record and tiles point at them, so a cache must not be copied
// or moved once it is initialised.
void emptyList(TileCache* c) {
    c->firstTile.prev = nullptr;
    c->firstTile.next = &c->lastTile;
    c->lastTile.prev = &c->firstTile;
    c->lastTile.next = nullptr;
}

int InitTileCache(TileCache* cache, S32 tileSize, S32 tileCount, U8* memory) {
    // The slot's pixels are tileSize^2 x 2 bytes: sides the pixel operations take only.
    if (tileCount < 1 || tileCount > IIT_MAX_TILES || tileSize < 1 || tileSize >= ITL_MAX_SIDE) return IIT_BAD_CACHE;
    if (!cache) return 0;
    memset(&cache->firstTile, 0, sizeof cache->firstTile);
    memset(&cache->lastTile, 0, sizeof cache->lastTile);
    emptyList(cache);
    cache->tileSize = tileSize;
    // Without memory the cache exists with no slots. That is not an error: GetCacheAndBounds
    // passes it over, and iitResizeCache can give it memory later.
    if (!memory) {
        cache->tiles = nullptr;
        cache->tileCount = 0;
        return 0;
    }
    // The block holds tileCount Tile records followed by the pixels, so the caller must provide
    // tileCount * (sizeof(Tile) + tileSize * tileSize * 2) bytes. A 256-pixel tile takes 131072
    // bytes of pixels.
    cache->tiles = (Tile*)memory;
    cache->tileCount = tileCount;
    memset(cache->tiles, 0, (size_t)tileCount * sizeof(Tile));
    const U32 pixelBytes = (U32)tileSize * (U32)tileSize * 2;
    U8* pixels = memory + (size_t)tileCount * sizeof(Tile);
    for (S32 i = 0; i < tileCount; i++) {
        Tile* t = &cache->tiles[i];
        t->image = {pixels + (size_t)i * pixelBytes, tileSize, tileSize, 2, pixelBytes};
        t->status = eLoadStatus_unloaded;
        linkFront(cache, t);
    }
    return 0;
}

// Only forgets the pointers, as the memory is the caller's. The size is zeroed too, so whoever
// wants to rebuild the cache must save it first, as ResizeCache does.
void ReleaseTileCache(TileCache* cache) {
    for (S32 i = 0; cache->tiles && i < cache->tileCount; i++) cache->tiles[i].image.data = nullptr;
    cache->tiles = nullptr;
    cache->tileCount = 0;
    cache->tileSize = 0;
    emptyList(cache);
}

void ReleaseAllTileCaches() {
    for (S32 i = 0; gTileCacheArr && i < gTileCacheArrCount; i++) ReleaseTileCache(&gTileCacheArr[i]);
    if (gTileCacheArr) H_MEMORY_vFree(gTileCacheArr);
    gTileCacheArr = nullptr;
    gTileCacheArrCount = 0;
}

// Overwrites gTileCacheArr, so the old array must have been released before.
int InitTileCaches(S32 n, const S32* sizes, const S32* counts, U8* const* memories) {
    gTileCacheArrCount = 0;
    if (n < 1) return 0;
    const U64 bytes = (U64)n * sizeof(TileCache);
    gTileCacheArr = bytes <= H_MEMORY_MAX_REQUEST ? (TileCache*)H_MEMORY_pvMallocNoWait((U32)bytes) : nullptr;
    if (!gTileCacheArr) return IIT_NO_MEMORY;
    memset(gTileCacheArr, 0, (size_t)bytes);
    for (S32 i = 0; i < n; i++) {
        const int result = InitTileCache(&gTileCacheArr[i], sizes[i], counts[i], memories ? memories[i] : nullptr);
        if (result != 0) {
            ReleaseAllTileCaches();
            return result;
        }
        // Counted only after success, so a failure part of the way releases just the caches
        // already set up.
        gTileCacheArrCount++;
    }
    return 0;
}

TileCache* cacheBySize(S32 tileSize) {
    for (S32 i = 0; i < gTileCacheArrCount; i++)
        if (gTileCacheArr[i].tileSize == tileSize) return &gTileCacheArr[i];
    return nullptr;
}

int ResizeCache(TileCache* cache, S32 tileCount, U8* memory) {
    // An equal count keeps the cached tiles and the present memory; the memory passed in is then
    // not used. Any other valid count drops all tiles.
    if (tileCount == cache->tileCount) return 0;
    if (tileCount < 1 || tileCount > IIT_MAX_TILES) return IIT_BAD_CACHE;
    const S32 size = cache->tileSize;
    ReleaseTileCache(cache);
    return InitTileCache(cache, size, tileCount, memory);
}

void EmptyCache(TileCache* cache) {
    // Named slots always come before unnamed ones, so the walk can stop at the first empty name.
    // LoadTile keeps that order by moving filled slots to the front and returning unfilled ones to
    // the back.
    for (Tile* t = cache->firstTile.next; t != &cache->lastTile && t->filename[0]; t = t->next) t->filename[0] = 0;
}

// ---- reading through a cache ----

enum { DECODED = 1, NO_DATA = 0, FAILED = -1 };

// One tile or region to decode; reduced is in pixels of the picture after division by factor.
struct TileRequest {
    const char* path;
    S32 depth;
    S32 factor;
    ItlRect reduced;
};

// Decodes the reduced rectangle into the load buffer image dec.
typedef int (*TileDecoder)(ItlImage* dec, const TileRequest& request);

int decodeTpgTile(ItlImage* dec, const TileRequest& r) {
    ItlRect full;
    // The TPG decoder takes its rectangle at full resolution, so the reduced one is scaled back
    // up: left 128 at factor 2 becomes 256. decodeJp2Tile passes the reduced rectangle as it is.
    itlSetRect(&full, r.reduced.left * r.factor, r.reduced.top * r.factor, r.reduced.width * r.factor,
               r.reduced.height * r.factor);
    int hasData = 0;
    if (!TpgDecompress(dec, &full, r.factor, &hasData)) return FAILED;
    return hasData ? DECODED : NO_DATA;
}

int decodeJp2Tile(ItlImage* dec, const TileRequest& r) {
    return LwDecompress(dec, &r.reduced, r.factor) ? DECODED : FAILED;
}

// Room in the load buffer for decoded pixels: a JPEG 2000 file read into memory holds its end.
U32 pixelRoom(bool jp2) {
    const U32 file = jp2 && gDecompMemInput.start ? gDecompMemInput.size : 0;
    // The comparison keeps the unsigned subtraction from wrapping to a huge room.
    return gIITLoadBufferSize > file ? gIITLoadBufferSize - file : 0;
}

// Decodes a tile into the load buffer as *dec: DECODED, NO_DATA, FAILED, or IIT_LOAD_BUFFER when
// its pixels do not fit.
int decodeIntoLoadBuffer(const TileRequest& r, TileDecoder decode, bool jp2, ItlImage* dec) {
    const U64 bytes = (U64)r.reduced.width * r.reduced.height * r.depth;
    if (!gIITLoadBuffer || bytes > pixelRoom(jp2)) return IIT_LOAD_BUFFER;
    *dec = {gIITLoadBuffer, r.reduced.width, r.reduced.height, r.depth, pixelRoom(jp2)};
    return decode(dec, r);
}

int tileResult(int decoded) {
    // A tile without data is no error; the caller recognises it by the null image pointer.
    if (decoded == DECODED || decoded == NO_DATA) return 0;
    return decoded == IIT_LOAD_BUFFER ? IIT_LOAD_BUFFER : IIT_DECODE_FAILED;
}

int LoadTile(TileCache* cache, const TileRequest& r, TileDecoder decode, bool jp2, const ItlImage** image) {
    *image = nullptr;
    for (Tile* t = cache->firstTile.next; t != &cache->lastTile && t->filename[0]; t = t->next) {
        // Size and factor need not be compared: a file's tile size shifted by each reduction leads
        // to a cache of a different size, so one cache holds a given file at one factor only.
        if (t->tilePosX == r.reduced.left && t->tilePosY == r.reduced.top && strcmp(t->filename, r.path) == 0) {
            unlinkTile(t);
            linkFront(cache, t);
            s_stats.hits++;
            *image = &t->image;
            return 0;
        }
    }
    s_stats.misses++;
    // The slot before the end sentinel is the one unused for longest. There must be at least one
    // slot, or the front sentinel itself would be unlinked; GetCacheAndBounds returns no cache
    // without slots.
    Tile* slot = cache->lastTile.prev;
    unlinkTile(slot);
    ItlImage dec;
    int decoded = decodeIntoLoadBuffer(r, decode, jp2, &dec);
    if (decoded == DECODED) {
        // A tile at the picture's edge can be smaller than its slot, and the rest must not show
        // the previous tile. In a picture 600 wide with tiles of 256, the third is 88 wide and
        // leaves 168 columns zero.
        memset(slot->image.data, 0, slot->image.imageSize);
        ItlRect all;
        itlSetRect(&all, 0, 0, r.reduced.width, r.reduced.height);
        // Grey and colour pixels alike become the slot's 565 words.
        if (itlCopyImage(&dec, &slot->image, &all, &all, gIITInterpMethod)) {
            // Fits because readTiled uses a cache only for paths shorter than IIT_PATH_SIZE.
            strcpy(slot->filename, r.path);
            slot->tilePosX = r.reduced.left;
            slot->tilePosY = r.reduced.top;
            slot->status = eLoadStatus_inMem;
            linkFront(cache, slot);
            *image = &slot->image;
            return 0;
        }
        decoded = FAILED;
    }
    // The slot returns to the place it came from, so a failed or empty tile does not disturb the
    // order of the list.
    linkBack(cache, slot);
    return tileResult(decoded);
}

// A tile for a destination that the 16-bit slots cannot serve: decoded at the picture's depth
// into the load buffer and kept there only until the next tile.
int DecodeTileUncached(const TileRequest& r, TileDecoder decode, bool jp2, ItlImage* scratch,
                       const ItlImage** image) {
    // Each call decodes over the same load buffer, so the image must be drawn before the next
    // tile. Hits and misses are not counted on this way.
    const int decoded = decodeIntoLoadBuffer(r, decode, jp2, scratch);
    *image = decoded == DECODED ? scratch : nullptr;
    return tileResult(decoded);
}

// What differs between the two tiled readers.
struct TiledFormat {
    // tpg also selects the error codes, what a failed tile does to the rest of the read, and
    // whether room is kept for a file in the load buffer.
    TileDecoder decode;
    S32 maxFactor;
    bool tpg;
};

const TiledFormat kTpg = {decodeTpgTile, 8, true};
// OpenJPEG reduces by discarding resolution levels; the decoder refuses more than the file has.
const TiledFormat kJp2 = {decodeJp2Tile, 1 << 30, false};

// A destination the pixel copies draw into: 16 or 24 bits, holding its pixels.
bool drawable(const ItlImage* dst) {
    return dst && dst->data && dst->width > 0 && dst->height > 0 && (dst->depth == 2 || dst->depth == 3) &&
           (U64)dst->width * (U64)dst->height * (U64)dst->depth <= dst->imageSize;
}

S32 cut(S32 left, S32 width, S32 side) {
    // Shortens a span that passes the image's edge: left 500 and width 40 on a side of 512 give
    // 12. The sum is 64-bit so it cannot overflow.
    return (S64)left + width > side ? side - left : width;
}

int readTiled(const TiledFormat& f, const char* path, S32 picW, S32 picH, S32 depth, S32 tileSize, ItlImage* dst,
              ItlRect src, ItlRect dr) {
    const ItlImage pseudo = {nullptr, picW, picH, depth, 0};
    // src and dr are copies, so the caller's rectangles stay as they are whatever the check does
    // to them. Rejected rectangles are an error for TPG but a successful read of nothing for JPEG
    // 2000.
    if (!itlCheckRects(&pseudo, dst, &src, &dr)) return f.tpg ? IIT_TILED_FAILED : 0;
    IitScale sc;
    ItlRect wide;
    // A name that does not fit a slot is read whole.
    const bool nameFits = strlen(path) < (size_t)IIT_PATH_SIZE;
    // A tile size of 0 still yields the reduction factor but never a cache, which leads to the
    // single decode below.
    TileCache* cache = GetCacheAndBounds(&src, &dr, nameFits ? tileSize : 0, f.maxFactor, &sc, &wide);
    s_stats.factor = sc.factor;
    const S32 shift = sc.shift;
    if (!cache) {
        ItlRect reduced;
        // Neither side becomes 0, because GetCacheAndBounds stops reducing before the source would
        // shrink below one pixel.
        itlSetRect(&reduced, src.left >> shift, src.top >> shift, src.width >> shift, src.height >> shift);
        const U64 bytes = (U64)reduced.width * reduced.height * depth;
        if (!gIITLoadBuffer || bytes > pixelRoom(!f.tpg)) return f.tpg ? IIT_TILED_FAILED : IIT_LOAD_BUFFER;
        ItlImage dec = {gIITLoadBuffer, reduced.width, reduced.height, depth, pixelRoom(!f.tpg)};
        const TileRequest r = {path, depth, sc.factor, reduced};
        if (f.decode(&dec, r) != DECODED) return f.tpg ? IIT_TILED_FAILED : IIT_DECODE_FAILED;
        if (!itlCopyImage(&dec, dst, nullptr, &dr, gIITInterpMethod))
            return f.tpg ? IIT_TILED_FAILED : IIT_NOT_DRAWN;
        return 0;
    }
    // Cached tiles are 565 words: a 24-bit destination takes its tiles as they are decoded.
    const bool keep = dst->depth == 2;
    ItlImage scratch;
    const S32 T = tileSize;
    const bool exactX = src.width == dr.width, exactY = src.height == dr.height;
    float scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    // Maps a source column to dr.left + scale * (x - src.left), with the constant part gathered in
    // the offset. For a source from 100, 400 wide, onto 200 columns from 0, the scale is 0.5 and
    // the offset -50.
    if (!exactX) {
        scaleX = (float)dr.width / (float)src.width;
        offsetX = (float)dr.left - scaleX * (float)src.left;
    }
    if (!exactY) {
        scaleY = (float)dr.height / (float)src.height;
        offsetY = (float)dr.top - scaleY * (float)src.top;
    }
    bool drawn = false;
    int failure = 0;
    // The counters are 64-bit, since the step past the last tile may exceed the 32-bit range.
    for (S64 y = wide.top; y < (S64)wide.top + wide.height; y += T) {
        for (S64 x = wide.left; x < (S64)wide.left + wide.width; x += T) {
            const S32 tw = (S32)(T < picW - x ? T : picW - x), th = (S32)(T < picH - y ? T : picH - y);
            TileRequest r = {path, depth, sc.factor, {}};
            itlSetRect(&r.reduced, (S32)x >> shift, (S32)y >> shift, tw >> shift, th >> shift);
            // An edge sliver narrower than the factor has no pixel at this resolution.
            if (r.reduced.width < 1 || r.reduced.height < 1) continue;
            const ItlImage* tile = nullptr;
            const int got = keep ? LoadTile(cache, r, f.decode, !f.tpg, &tile)
                                 : DecodeTileUncached(r, f.decode, !f.tpg, &scratch, &tile);
            if (got != 0) {
                // A TPG read ends at its first bad tile: with the tile's own error if something
                // was already drawn, with the general one if not.
                if (f.tpg) return drawn ? got : IIT_TILED_FAILED;
                // The rest of the row is skipped and the other rows drawn, but the read fails.
                if (!failure) failure = IIT_DECODE_FAILED;
                break;
            }
            // A tile without data leaves the destination's pixels there untouched.
            if (!tile) continue;
            // Intersects the tile with the source rectangle. With tiles of 256 and a source from
            // 100, 400 wide, the first tile gives 100 with width 156 and the second 256 with width
            // 244.
            const S32 ix = (S32)(x > src.left ? x : src.left), iy = (S32)(y > src.top ? y : src.top);
            const S32 iw = (S32)((x + T < (S64)src.left + src.width ? x + T : (S64)src.left + src.width) - ix);
            const S32 ih = (S32)((y + T < (S64)src.top + src.height ? y + T : (S64)src.top + src.height) - iy);
            ItlRect dp, sp;
            if (exactX) {
                dp.left = dr.left + ix - src.left;
                dp.width = iw;
            } else {
                dp.left = (S32)((offsetX + 0.5f) + (float)ix * scaleX);
                // The right edge uses the same formula as the next tile's left edge, so neighbours
                // meet without gap or overlap. In the example above, column 256 gives -49.5 + 128
                // = 78.5, hence 78, for both.
                const S32 right = (S32)((offsetX + 0.5f) + (float)(ix + iw) * scaleX);
                dp.width = cut(dp.left, right - dp.left, dst->width);
            }
            if (exactY) {
                dp.top = dr.top + iy - src.top;
                dp.height = f.tpg ? cut(dp.top, ih, dst->height) : ih;
            } else {
                dp.top = (S32)((offsetY + 0.5f) + (float)iy * scaleY);
                const S32 bottom = (S32)((offsetY + 0.5f) + (float)(iy + ih) * scaleY);
                dp.height = cut(dp.top, bottom - dp.top, dst->height);
            }
            // The same part in the tile's own reduced pixels: for the first tile at shift 1, left
            // is 100 >> 1 = 50 and the width 156 >> 1 = 78.
            itlSetRect(&sp, (S32)((ix - x) >> shift), (S32)((iy - y) >> shift), iw >> shift, ih >> shift);
            if (itlCopyImage(tile, dst, &sp, &dp, gIITInterpMethod)) drawn = true;
        }
    }
    // A TPG region made up only of tiles without data therefore counts as failed.
    if (f.tpg) return drawn ? 0 : IIT_TILED_FAILED;
    if (failure) return failure;
    return drawn ? 0 : IIT_NOT_DRAWN;
}

int ReadTpgImage(const char* path, ItlImage* dst, const ItlRect& src, const ItlRect& dr) {
    if (!TpgOpen(path)) return IIT_NO_FILE;
    TpgImageInfo info;
    int result = IIT_TILED_FAILED;
    if (TpgGetInfo(&info)) result = readTiled(kTpg, path, info.width, info.height, 3, info.tileSize, dst, src, dr);
    // Reached whether or not the information could be read, so an opened file is always closed
    // again.
    TpgClose();
    return result;
}

int ReadJP2Image(const char* path, ItlImage* dst, const ItlRect& src, const ItlRect& dr) {
    LwImageInfo info;
    if (!LwMemOpen(path) || !LwGetInfo(&info) || !LwCompatible(&info)) {
        LwMemClose();
        return IIT_UNKNOWN_TYPE;
    }
    // Samples other than grey or red, green and blue would be taken for other pixels.
    if (info.components != 1 && info.components != 3) {
        LwMemClose();
        return IIT_UNKNOWN_TYPE;
    }
    // Cache slots are square, so other tile shapes pass 0 and the region is decoded in one piece.
    const S32 T = info.tileWidth == info.tileHeight ? info.tileWidth : 0;
    const int result = readTiled(kJp2, path, info.width, info.height, info.components, T, dst, src, dr);
    LwMemClose();
    return result;
}

int ReadJPGImage(const char* path, ItlImage* dst, ItlRect src, ItlRect dr) {
    JpegImageDesc desc = {};
    if (!JpegGetFileInfo(path, &desc)) return IIT_JPEG_HEADER;
    const ItlImage pseudo = {nullptr, desc.width, desc.height, desc.components, 0};
    s_stats.factor = 1;
    if (!itlCheckRects(&pseudo, dst, &src, &dr)) return 0;
    // The whole picture is decoded at full size however small the source rectangle is, so all of
    // it has to fit the load buffer.
    const U64 bytes = (U64)desc.width * desc.height * desc.components;
    if (!gIITLoadBuffer || bytes > gIITLoadBufferSize) return IIT_LOAD_BUFFER;
    desc.dst = gIITLoadBuffer;
    desc.dstSize = (S32)bytes;
    if (!JpegFileDecompress(path, &desc)) return IIT_DECODE_FAILED;
    const ItlImage load = {gIITLoadBuffer, desc.width, desc.height, desc.components, (U32)bytes};
    return itlCopyImage(&load, dst, &src, &dr, gIITInterpMethod) ? 0 : IIT_NOT_DRAWN;
}

}  // namespace

iitError iitInitToolkit(U8* loadBuffer, U32 loadBufferSize, S32 n, const S32* tileSizes, const S32* tileCounts,
                        U8* const* cacheMemories) {
    itlInit();
    if (!loadBuffer) {
        ReleaseAllTileCaches();
        return IIT_NO_MEMORY;
    }
    gIITLoadBuffer = loadBuffer;
    gIITLoadBufferSize = loadBufferSize;
    // Must come before InitTileCaches, which would otherwise lose the old array. The load buffer
    // and cache memories are kept by pointer and have to stay valid until iitShutdown or the next
    // initialisation.
    ReleaseAllTileCaches();
    if (n > 0 && (!tileSizes || !tileCounts)) return IIT_BAD_CACHE;
    return InitTileCaches(n, tileSizes, tileCounts, cacheMemories);
}

void iitShutdown(void) {
    gIITLoadBuffer = nullptr;
    gIITLoadBufferSize = 0;
    ReleaseAllTileCaches();
}

void iitForceFileClose(void) {
    TpgClose();
    LwFileClose();
    LwMemClose();
    CloseJPGFile();
}

iitError iitResizeCache(S32 tileSize, S32 tileCount, U8* memory) {
    TileCache* cache = cacheBySize(tileSize);
    return cache ? ResizeCache(cache, tileCount, memory) : IIT_BAD_CACHE;
}

iitError iitEmptyCache(S32 tileSize) {
    TileCache* cache = cacheBySize(tileSize);
    if (!cache) return IIT_BAD_CACHE;
    EmptyCache(cache);
    return 0;
}

float iitSetResamplingThreshold(float t) {
    // Written as a negated range test so that NaN is refused as well. A refused value returns -1
    // and changes nothing.
    if (!(t >= 1.0f && t <= 2.0f)) return -1.0f;
    const float previous = gIITResamplingThresh;
    gIITResamplingThresh = t / 2.0f;
    return previous * 2.0f;
}

int iitSetInterpolationMethod(int method) {
    const int previous = gIITInterpMethod;
    gIITInterpMethod = method;
    return previous;
}

int TypeFromExtension(const char* name) {
    if (!name || !name[0]) return IIT_TYPE_NONE;
    // The last dot counts and case does not: "a.tar.JPG" is a JPEG, while a dot in a directory
    // name alone gives a suffix that matches nothing.
    const char* dot = strrchr(name, '.');
    if (!dot) return IIT_TYPE_NONE;
    const char* ext = dot + 1;
    if (!strcasecmp(ext, "g1") || !strcasecmp(ext, "jpeg") || !strcasecmp(ext, "jpg")) return IIT_TYPE_JPEG;
    if (!strcasecmp(ext, "g2") || !strcasecmp(ext, "jp2")) return IIT_TYPE_JP2;
    if (!strcasecmp(ext, "tpg")) return IIT_TYPE_TPG;
    return IIT_TYPE_NONE;
}

// sc is always filled in, also when no cache is returned; widened is written only together with a
// cache.
TileCache* GetCacheAndBounds(const ItlRect* src, const ItlRect* dst, S32 tileSize, S32 maxFactor, IitScale* sc,
                             ItlRect* widened) {
    sc->factor = 1;
    sc->shift = 0;
    float s = 1.0f;
    sc->scaleX = sc->scaleY = 1.0f;
    if (dst->width < src->width && dst->height < src->height) {
        sc->scaleX = (float)dst->width / (float)src->width;
        sc->scaleY = (float)dst->height / (float)src->height;
        // The larger of the two scales decides, so the axis that shrinks less is not reduced too
        // far. Shrinking along one axis only keeps factor 1.
        s = sc->scaleX > sc->scaleY ? sc->scaleX : sc->scaleY;
    }
    // Not past the decoder's largest reduction, nor past a reduced source of one pixel.
    while (s < gIITResamplingThresh && sc->factor < maxFactor && (src->width >> (sc->shift + 1)) >= 1 &&
           (src->height >> (sc->shift + 1)) >= 1) {
        // Each step halves the source and doubles the scale still to be done. From 1000 to 200
        // pixels in both directions, with the threshold at 0.65, 0.2 becomes 0.4 and then 0.8:
        // factor 4, shift 2.
        sc->factor *= 2;
        sc->shift++;
        s *= 2.0f;
    }
    const S32 T = tileSize;
    if (T <= 0 || !gTileCacheArr) return nullptr;
    TileCache* cache = cacheBySize(T >> sc->shift);
    if (!cache || cache->tileCount < 1 || (T >> sc->shift) < 1) return nullptr;
    // Widens the source to whole tiles. With T = 256, left 300 and width 300, the left edge
    // becomes 256; the last pixel, 599, lies in tile 2, which ends at 768, so the width is 512.
    widened->left = T * (src->left / T);
    widened->top = T * (src->top / T);
    widened->width = (S32)(T + (S64)T * (((S64)src->left + src->width - 1) / T) - widened->left);
    widened->height = (S32)(T + (S64)T * (((S64)src->top + src->height - 1) / T) - widened->top);
    return cache;
}

iitError iitReadImage(const char* path, ItlImage* dstImage, const ItlRect* srcRect, const ItlRect* dstRect) {
    // Reset before any check, so the statistics describe the latest call even if it was refused.
    s_stats = {1, 0, 0};
    const int type = TypeFromExtension(path);
    if (type == IIT_TYPE_NONE || !srcRect || !dstRect) return IIT_UNKNOWN_TYPE;
    if (!drawable(dstImage)) return type == IIT_TYPE_TPG ? IIT_TILED_FAILED : IIT_NOT_DRAWN;
    const ItlRect src = *srcRect, dr = *dstRect;
    if (type == IIT_TYPE_JPEG) return ReadJPGImage(path, dstImage, src, dr);
    if (type == IIT_TYPE_JP2) return ReadJP2Image(path, dstImage, src, dr);
    return ReadTpgImage(path, dstImage, src, dr);
}

iitError iitGetImageInfo(const char* path, ImageInfo* info) {
    const int type = TypeFromExtension(path);
    if (type == IIT_TYPE_NONE || !info) return IIT_UNKNOWN_TYPE;
    if (type == IIT_TYPE_JPEG) {
        JpegImageDesc desc = {};
        if (!JpegGetFileInfo(path, &desc)) return IIT_NO_FILE;
        *info = {desc.width, desc.height, desc.components};
        return 0;
    }
    if (type == IIT_TYPE_JP2) {
        // Reads the whole file into the end of the load buffer, so this query needs the buffer and
        // overwrites part of it.
        if (!LwMemOpen(path)) return IIT_NO_FILE;
        LwImageInfo lw;
        const bool ok = LwGetInfo(&lw) && LwCompatible(&lw);
        LwMemClose();
        if (!ok) return IIT_DECODE_FAILED;
        *info = {lw.width, lw.height, lw.components};
        return 0;
    }
    TpgImageInfo tpg;
    const bool ok = TpgOpen(path) && TpgGetInfo(&tpg);
    TpgClose();
    if (!ok) return IIT_DECODE_FAILED;
    *info = {tpg.width, tpg.height, 3};
    return 0;
}

// Stretches srcRect over a new image of the given size. The caller owns the result and has to
// release both the pixels and the record, as the failure path below does. A depth other than 2 or
// 3 ends in null, because iitReadImage refuses such a destination.
ItlImage* iitGetImage(const char* path, const ItlRect* srcRect, S32 width, S32 height, S32 depth) {
    if (TypeFromExtension(path) == IIT_TYPE_NONE || width < 1 || height < 1 || depth < 1) return nullptr;
    if ((U64)width * height * depth > H_MEMORY_MAX_REQUEST) return nullptr;
    ItlImage* image = (ItlImage*)H_MEMORY_pvMallocNoWait(sizeof(ItlImage));
    if (!image) return nullptr;
    memset(image, 0, sizeof *image);
    if (!itlAllocateImage(image, width, height, depth, 1)) {
        H_MEMORY_vFree(image);
        return nullptr;
    }
    ItlRect all;
    itlSetRect(&all, 0, 0, width, height);
    if (iitReadImage(path, image, srcRect, &all) != 0) {
        itlDeallocateImage(image);
        H_MEMORY_vFree(image);
        return nullptr;
    }
    return image;
}

// Sorts in descending order by selecting the largest remaining value, and moves each companion
// along with its value: 3, 9, 5 becomes 9, 3, 5 and then 9, 5, 3. Equal values may change their
// relative order. With n below 2 nothing happens.
void BubbleSort(S32 values[], S32 companions[], S32 n) {
    for (S32 i = 0; i + 1 < n; i++) {
        S32 best = i;
        for (S32 j = i + 1; j < n; j++)
            if (values[j] > values[best]) best = j;
        if (best == i) continue;
        const S32 v = values[i], c = companions[i];
        values[i] = values[best];
        companions[i] = companions[best];
        values[best] = v;
        companions[best] = c;
    }
}

IitReadStats iitGetReadStats(void) {
    return s_stats;
}

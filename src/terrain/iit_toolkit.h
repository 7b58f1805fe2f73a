#pragma once
// The image toolkit: JPEG, JPEG 2000 and tiled-format ("tpg") pictures from files into caller
// images, decoded at a reduced resolution when the picture is shrunk enough, and tiled pictures
// through tile caches that keep recently decoded tiles as 16-bit images.
//
// Results: 0, or a negative iitError. Memory: the load buffer and every cache's memory are the
// caller's; only the array of cache records comes from the system pools.
// No locks: every caller holds mutex 44 (RES_IIT) around every call.

#include "runtime/types.h"
#include "terrain/itl_image.h"

typedef S32 iitError;
enum {
    IIT_OK = 0,
    IIT_NO_MEMORY = -1,
    IIT_NO_FILE = -2,
    IIT_UNKNOWN_TYPE = -3,
    IIT_BAD_CACHE = -8,
    IIT_DECODE_FAILED = -11,
    IIT_LOAD_BUFFER = -17,
    IIT_TILED_FAILED = -18,
    IIT_JPEG_HEADER = -20,
    // JPEG and JPEG 2000: the destination is not 16 or 24 bits or does not hold its pixels, or the
    // copy drew nothing (an interpolation method other than 0, 1 and 2); tiled files give -18.
    IIT_NOT_DRAWN = -21
};

enum { IIT_TYPE_NONE = 0, IIT_TYPE_JPEG = 1, IIT_TYPE_JP2 = 2, IIT_TYPE_TPG = 3 };

struct ImageInfo {
    S32 width, height, depth;
};

constexpr int IIT_PATH_SIZE = 260;

enum ELoadStatus { eLoadStatus_unloaded = 0, eLoadStatus_loading = 1, eLoadStatus_inMem = 2 };

struct Tile {
    Tile* prev;
    Tile* next;
    ItlImage image;  // tileSize x tileSize, depth 2
    char filename[IIT_PATH_SIZE];  // empty: a free slot
    S32 tilePosX, tilePosY;        // at the cache's resolution
    ELoadStatus status;
};

// The list runs from firstTile to lastTile, most recently used first, used slots before free ones.
struct TileCache {
    S32 tileSize;
    Tile* tiles;
    S32 tileCount;
    Tile firstTile;
    Tile lastTile;
};

// The memory one cache needs: its tile records, then one pixel buffer a slot. Records are larger
// with 64-bit pointers than the 300 bytes the device's buffers were sized for.
constexpr U32 iitCacheMemorySize(S32 tileSize, S32 tileCount) {
    return (U32)tileCount * ((U32)sizeof(Tile) + (U32)tileSize * (U32)tileSize * 2);
}
constexpr S32 IIT_MAX_TILES = 1000;

// Module state.
extern U8* gIITLoadBuffer;
extern U32 gIITLoadBufferSize;
extern S32 gIITInterpMethod;
extern float gIITResamplingThresh;  // half the threshold callers set
extern TileCache* gTileCacheArr;
extern S32 gTileCacheArrCount;

struct IitScale {
    S32 factor;
    S32 shift;
    float scaleX, scaleY;
};

iitError iitInitToolkit(U8* loadBuffer, U32 loadBufferSize, S32 n, const S32* tileSizes, const S32* tileCounts,
                        U8* const* cacheMemories);
void iitShutdown(void);
void iitForceFileClose(void);
iitError iitResizeCache(S32 tileSize, S32 tileCount, U8* memory);
iitError iitEmptyCache(S32 tileSize);
float iitSetResamplingThreshold(float t);
int iitSetInterpolationMethod(int method);
int TypeFromExtension(const char* name);
iitError iitReadImage(const char* path, ItlImage* dstImage, const ItlRect* srcRect, const ItlRect* dstRect);
iitError iitGetImageInfo(const char* path, ImageInfo* info);
// A new image (record and pixels from the pools) of the source rectangle scaled to width x height;
// none on failure or a size the pools cannot serve.
ItlImage* iitGetImage(const char* path, const ItlRect* srcRect, S32 width, S32 height, S32 depth);

// The reduction and the cache of a tiled read: src and dst the clipped rectangles, tileSize the
// picture's at full resolution (0 none), maxFactor the largest factor the decoder serves. With a
// cache, *widened is the source rectangle grown to tile bounds.
TileCache* GetCacheAndBounds(const ItlRect* src, const ItlRect* dst, S32 tileSize, S32 maxFactor, IitScale* scale,
                             ItlRect* widened);
void BubbleSort(S32 values[], S32 companions[], S32 n);

// What the last iitReadImage did: its reduction factor and its cache hits and misses.
struct IitReadStats {
    S32 factor;
    U32 hits;
    U32 misses;
};
IitReadStats iitGetReadStats(void);

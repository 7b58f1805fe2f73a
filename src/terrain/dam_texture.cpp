/*
 * Reads the compressed pictures stored with a terrain tile into textures supplied by the caller,
 * and answers per-cell validity questions from a bitmap. A picture read takes its offset, size and
 * codec from the tile, brings the whole stream into gLoadBuffer and decodes it at the texture's
 * width. The composite also decodes its two planes inside gLoadBuffer before blending them. The
 * validity map is unpacked on first use and stays with the tile until it is released. gLoadBuffer,
 * sBufferValMap and the JP2 decoder's output are shared by all tiles, so calls that use them must
 * not overlap.
 */
#include "terrain/dam_texture.h"

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "runtime/fs.h"
#include "runtime/h_memory.h"
#include "terrain/dam_cache.h"
#include "terrain/dam_dataset.h"
#include "terrain/dam_jp2.h"
#include "terrain/dam_jpeg.h"

// 256 colours of three bytes, stored from the highest height value down: height 255 takes bytes 0
// to 2, height 0 takes bytes 765 to 767.
U8 gHeightColorMap[768];
U8 sBufferValMap[DAM_MAX_VALIDITY_STREAM];

namespace {

// The offset counts from the tile's dataOffset, not from the start of the file.
struct texStream {
    U32 offset, size;
    U16 dim, codec;
};

texStream texRgbOf(const DamTile* t) {
    return {t->rgbOffset, t->rgbSize, t->rgbDim, t->rgbCodec};
}
texStream texHmapOf(const DamTile* t) {
    return {t->hmapOffset, t->hmapSize, t->hmapDim, t->hmapCodec};
}
texStream texShadingOf(const DamTile* t) {
    return {t->shadingOffset, t->shadingSize, t->shadingDim, t->shadingCodec};
}

// Descriptor reads: a stream is read once, so stdio's buffer would only add a copy and a seek.
// The descriptor the tile kept since its load when it has one, else the file opened for the read.
struct texTileFile {
    int fd = -1;
    bool own = false;
    U32 dataOffset = 0;
    explicit texTileFile(DamTile* tile) {
        // own stays false for a kept descriptor, so the destructor leaves it open for later reads.
        // An object that opened its own file must not be copied, as each copy would close the
        // descriptor.
        fd = DamTile_KeptFile(tile, &dataOffset);
        if (fd >= 0) return;
        char path[DAM_PATH_SIZE];
        if (DatasetMgr_GetTileFileInfo(&gDatasetMgr, tile->tileIndex, path, &dataOffset))
            fd = FS_nOpenCardFile(path, FS_CARD_FILE_BYTES);
        own = true;
    }
    ~texTileFile() {
        if (own && fd >= 0) close(fd);
    }
    bool ok() const { return fd >= 0; }
    // The whole stream or nothing: a short one would be decoded from the buffer's old bytes.
    bool read(const texStream& s, U8* dst) {
        // Widened before the addition, since two 32-bit offsets could wrap.
        return DamTile_ReadAt(fd, (U64)dataOffset + s.offset, dst, s.size);
    }
};

bool texPowerOfTwo(S64 v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// Decodes a stream into n × n pixels of bpp bytes. A stored picture that the decoder would not
// reduce to exactly n × n (it would write past the buffer) is refused before decoding.
bool texDecode(U16 codec, const U8* stream, U32 size, U8* out, U32 n, S32 bpp) {
    if (n == 0 || n > 0xffff) return false;
    if (codec == DAM_CODEC_JPEG) {
        JpegImageDesc d = {};
        d.src = stream;
        d.srcLength = (S32)size;
        d.width = d.height = (S32)n;
        d.components = bpp;
        d.dst = out;
        d.dstSize = (S32)((S64)n * n * bpp);
        return JpegDecompressSquare(&d) != 0;
    }
    if (codec == DAM_CODEC_JP2) {
        S32 w = 0, h = 0;
        if (!Jp2_DecodeImage(stream, size, &w, &h)) return false;
        // The decoder reduces by powers of two only. For n = 256, a width of 1024 gives factor 4
        // and passes; 768 gives 3 and is refused; 1030 gives 4 but fails the exact product; a
        // width below n gives 0, which is no power of two.
        const S64 factor = (U32)w == n ? 1 : w / (S64)n;
        if (!texPowerOfTwo(factor) || w != (S64)n * factor || h != w || gLuraDecompOutput.components != bpp) {
            Jp2_GetImage(nullptr, 0);  // ends the decoder
            return false;
        }
        return Jp2_GetImage(out, (int)factor) != 0;
    }
    return false;
}

// The output is square and sized by the texture's width alone, so image must hold width × width ×
// bpp bytes.
S32 texReadOne(DamTile* tile, const texStream& s, DamTexture* texture, S32 bpp) {
    if (s.codec == DAM_CODEC_NONE || texture->bytesPerPixel != bpp || !texture->image || texture->width == 0)
        return 0;
    texTileFile file(tile);
    if (!file.ok() || !gLoadBuffer || (S64)s.size > gLoadBufferSize) return 0;
    if (!file.read(s, gLoadBuffer)) return 0;
    return texDecode(s.codec, gLoadBuffer, s.size, texture->image, texture->width, bpp) ? 1 : 0;
}

}  // namespace

// 1 means that the type is known, not that the tile has the picture: a missing one leaves info all
// zero. An unknown type leaves info untouched.
S32 DamTile_GetTextureInfo(DamTile* tile, S32 type, DamTextureInfo* info) {
    if (type < DAM_TEXTURE_RGB || type > DAM_TEXTURE_COMPOSITE) return 0;
    *info = {0, 0, 0, 0};
    switch (type) {
        case DAM_TEXTURE_RGB:
            if (tile->rgbCodec) *info = {tile->rgbDim, tile->rgbDim, 3, 1};
            break;
        case DAM_TEXTURE_HMAP:
            if (tile->hmapCodec) *info = {tile->hmapDim, tile->hmapDim, 1, 1};
            break;
        case DAM_TEXTURE_SHADING:
            if (tile->shadingCodec) *info = {tile->shadingDim, tile->shadingDim, 1, 1};
            break;
        default:
            if (tile->hmapCodec && tile->shadingCodec) *info = {tile->hmapDim, tile->hmapDim, 3, 1};
            break;
    }
    return 1;
}

S32 DamTile_ReadRGBTexture(DamTile* tile, DamTexture* texture) {
    return texReadOne(tile, texRgbOf(tile), texture, 3);
}
S32 DamTile_ReadHeightMap(DamTile* tile, DamTexture* texture) {
    return texReadOne(tile, texHmapOf(tile), texture, 1);
}
S32 DamTile_ReadShading(DamTile* tile, DamTexture* texture) {
    return texReadOne(tile, texShadingOf(tile), texture, 1);
}

S32 DamTile_ReadCompositeTexture(DamTile* tile, DamTexture* texture) {
    const texStream hm = texHmapOf(tile), sh = texShadingOf(tile);
    if (!hm.codec || !sh.codec || texture->bytesPerPixel != 3 || !texture->image || texture->width == 0)
        return 0;
    texTileFile file(tile);
    if (!file.ok() || !gLoadBuffer) return 0;
    const U32 n = texture->width;
    const U64 area = (U64)n * n;
    // Both streams and both decoded planes share the buffer. Streams of 40000 and 30000 bytes at
    // width 256 need 70000 + 2 × 65536 = 201072 bytes.
    if ((U64)hm.size + sh.size + 2 * area > (U64)(gLoadBufferSize > 0 ? gLoadBufferSize : 0)) return 0;
    U8* hmStream = gLoadBuffer;
    U8* shStream = hmStream + hm.size;
    U8* heights = shStream + sh.size;
    U8* shading = heights + area;
    if (!file.read(hm, hmStream) || !file.read(sh, shStream)) return 0;
    if (!texDecode(hm.codec, hmStream, hm.size, heights, n, 1) ||
        !texDecode(sh.codec, shStream, sh.size, shading, n, 1))
        return 0;
    U8* out = texture->image;
    for (U64 i = 0; i < area; i++) {
        const U8* e = gHeightColorMap + 3 * (255 - heights[i]);
        const U32 s = shading[i] + 1u;
        // Colour × (shading + 1) / 256, rounded to nearest. Shading 255 keeps a colour of 200:
        // 51200 >> 7 is 400, and 401 >> 1 is 200. Shading 127 halves it to 100. The largest result
        // is 255, so the cast loses nothing.
        for (int c = 0; c < 3; c++) out[3 * i + c] = (U8)((((s * e[c]) >> 7) + 1) >> 1);
    }
    return 1;
}

S32 DamTile_ReadTexture(DamTile* tile, S32 type, DamTexture* texture) {
    switch (type) {
        case DAM_TEXTURE_RGB:
            return DamTile_ReadRGBTexture(tile, texture);
        case DAM_TEXTURE_HMAP:
            return DamTile_ReadHeightMap(tile, texture);
        case DAM_TEXTURE_SHADING:
            return DamTile_ReadShading(tile, texture);
        case DAM_TEXTURE_COMPOSITE:
            return DamTile_ReadCompositeTexture(tile, texture);
        default:
            return 0;
    }
}

// A height map whose minimum equals its maximum also gives 0, with the outputs left unwritten.
S32 DamTile_GetHMapMinMax(DamTile* tile, float* min, float* max) {
    if (tile->hmapOffset == 0 || tile->hmapMin == tile->hmapMax) return 0;
    *min = tile->hmapMin;
    *max = tile->hmapMax;
    return 1;
}

namespace {

// Validity belongs to the cells between grid points, one fewer a side: gridSize 257 gives 65536
// cells, or 8192 bytes of bits.
U64 texCellCount(const DamTile* tile) {
    const U64 side = tile->gridSize > 1 ? tile->gridSize - 1u : 0;
    return side * side;
}

}  // namespace

// 0 does not prove a usable map: after a failed read or decode the allocated map stays, and later
// calls return 0 at once. Callers therefore test validityFailed too.
S32 DamTile_LoadValidityMap(DamTile* tile) {
    if (tile->validityOffset == 0 || tile->validityMap) return 0;
    // The last byte too when the cells do not fill it; cleared, so that its spare bits are invalid.
    const U64 bytes = (texCellCount(tile) + 7) / 8;
    if (tile->validitySize > DAM_MAX_VALIDITY_STREAM || bytes == 0 || bytes > H_MEMORY_MAX_REQUEST)
        return DAM_ERR_VALIDITY_SIZE;
    tile->validityMap = (U8*)H_MEMORY_pvCalloc((U32)bytes, 1);
    // Set before the first step that can fail and cleared only after the decode, so every early
    // return below leaves the map marked as failed.
    tile->validityFailed = 1;
    texTileFile file(tile);
    if (!file.ok()) return DAM_ERR_OPEN;
    if (!file.read({tile->validityOffset, tile->validitySize, 0, 0}, sBufferValMap)) return DAM_ERR_HEADER;
    U32 length = (U32)bytes;
    // Short of the whole bytes is no map.
    if (Zipper_DecodeData(sBufferValMap, tile->validitySize, tile->validityMap, &length) != 0 ||
        length < texCellCount(tile) / 8)
        return DAM_ERR_HEADER;
    tile->validityFailed = 0;
    return 0;
}

// A tile without a validity stream is valid everywhere, even outside the grid; one whose map
// cannot be loaded is valid nowhere.
S32 DamTile_IsValidPoint(DamTile* tile, S32 x, S32 y) {
    if (tile->validityOffset == 0) return 1;
    if (DamTile_LoadValidityMap(tile) != 0 || tile->validityFailed || !tile->validityMap) return 0;
    const S64 side = tile->gridSize - 1;
    if (x < 0 || y < 0 || x >= side || y >= side) return 0;
    // Row by row, highest bit first. With side 256, cell (3, 2) is bit 515: byte 64, shifted right
    // by 4.
    const U64 bit = (U64)x + (U64)y * (U64)side;
    return (tile->validityMap[bit >> 3] >> (7 - (bit & 7))) & 1;
}

// Unlike DamTile_IsValidPoint, this gives 0 for a tile without a validity stream. The image must
// measure exactly gridSize - 1 each way, its rows packed without padding.
S32 DamTile_GetValidityMap(DamTile* tile, DamTexture* image) {
    if (tile->validityOffset == 0) return 0;
    if (DamTile_LoadValidityMap(tile) != 0 || tile->validityFailed || !tile->validityMap) return 0;
    const U32 side = tile->gridSize - 1u;
    if (image->width != side || image->height != image->width || !image->image) return 0;
    const S32 bpp = image->bytesPerPixel;
    if (bpp < 1 || bpp > 3) return 0;
    const U64 cells = (U64)side * side;
    U8* out = image->image;
    for (U64 i = 0; i < cells; i++) {
        const U8 on = ((tile->validityMap[i >> 3] >> (7 - (i & 7))) & 1) ? 0xff : 0;
        if (bpp == 2) {
            const U16 v = on ? 0xffff : 0;
            memcpy(out + 2 * i, &v, 2);
        } else {
            memset(out + (U64)bpp * i, on, (size_t)bpp);
        }
    }
    return 1;
}

// Clearing the failure flag with the pointer lets the next query try the load again.
void DamTile_ReleaseValidityMap(DamTile* tile) {
    if (tile->validityMap) H_MEMORY_vFree(tile->validityMap);
    tile->validityMap = nullptr;
    tile->validityFailed = 0;
}

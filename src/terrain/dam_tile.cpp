/*
 * Builds a tile in memory from its data in a dataset file and releases it again. The constructor
 * makes two empty trees; a load then reads through one descriptor, checks the header and fills in
 * the radii, the tree roots, the stage and block tables and, last, the water levels. Reads are
 * served from a shared buffer holding the start of the tile's data where it reaches, and otherwise
 * from the file by position. After a complete load the tile keeps the descriptor, within a shared
 * limit, until it is loaded again or destroyed.
 */
#include "terrain/dam_tile.h"

#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/fs.h"
#include "runtime/h_memory.h"

float DamTile_sNormTable[65536][3];
S32 DamTile_sNormalTableInited;

// An index packs two angles in steps of 1/512 turn: bits 7 to 15 turn around z through a full
// circle, bits 0 to 6 tilt away from z and stop one step short of a right angle, so z stays above
// 0. Index 16448 is 128 * 128 + 64: a quarter turn round and a tilt of 45 degrees, which gives
// about (0, 0.71, 0.71).
void DamTile_InitNormalsTable() {
    const float step = 0.012271847f;
    for (S32 i = 0; i < 65536; i++) {
        float phi = (float)(i >> 7) * step, theta = (float)(i & 127) * step;
        float sp, cp, st, ct;
        sincosf(phi, &sp, &cp);
        sincosf(theta, &st, &ct);
        DamTile_sNormTable[i][0] = cp * st;
        DamTile_sNormTable[i][1] = sp * st;
        DamTile_sNormTable[i][2] = ct;
    }
    DamTile_sNormalTableInited = 1;
}

// Expects raw memory: whatever the tile pointed to before is forgotten, not freed. The clearing
// also stands for "no kept file", since descriptors are stored plus one.
void DamTile_DamTile(DamTile* tile, S32 tileIndex) {
    memset(tile, 0, sizeof *tile);
    tile->tileIndex = tileIndex;
    // Zero would read as a real slot, so an absent one has to be written as -1.
    for (S16& s : tile->blockSlot) s = -1;
    tile->spacing = 8;
    if (!DamTile_sNormalTableInited) DamTile_InitNormalsTable();
    for (U8 t = 0; t < 2; t++) {
        tile->tree[t] = (DamTree*)H_MEMORY_pvMalloc(sizeof(DamTree));
        DamTree_DamTree(tile->tree[t], tile, t);
    }
}

namespace {

// Descriptors kept by loaded tiles: beyond this many, tiles open their file for each read.
constexpr S32 kMaxKeptFiles = 64;
// Descriptors held by tiles at present, raised in keepIn and lowered in dropKeptFile. Closing a
// kept descriptor anywhere else would leave the count too high and use up the limit.
S32 sKeptFiles;

void dropKeptFile(DamTile* tile) {
    if (tile->keptFile <= 0) return;
    close(tile->keptFile - 1);
    tile->keptFile = 0;
    sKeptFiles--;
}

}  // namespace

// The descriptor still belongs to the tile: the caller must not close it, nor use it after the
// tile is loaded again or destroyed. dataOffset is written only when a descriptor is returned.
int DamTile_KeptFile(DamTile* tile, U32* dataOffset) {
    if (tile->keptFile <= 0) return -1;
    struct stat st;
    // A file removed (or replaced) since the load: its path must be opened anew, as a read after an
    // open would find it.
    if (fstat(tile->keptFile - 1, &st) != 0 || st.st_nlink == 0) {
        dropKeptFile(tile);
        return -1;
    }
    *dataOffset = tile->keptOffset;
    return tile->keptFile - 1;
}

// Frees what the tile points to, not the tile itself. A tree gives back its data areas before its
// own memory goes, because the pointers to them lie in it.
void DamTile_Destructor(DamTile* tile) {
    dropKeptFile(tile);
    for (DamTree*& t : tile->tree) {
        if (!t) continue;
        DamTree_Destructor(t);
        H_MEMORY_vFree(t);
        t = nullptr;
    }
    DamTile_ReleaseStageInfo(tile);
    if (tile->blockOffsets) H_MEMORY_vFree(tile->blockOffsets);
    tile->blockOffsets = nullptr;
    DamTile_DiscardAllBlocks(tile);
    if (tile->validityMap) H_MEMORY_vFree(tile->validityMap);
    tile->validityMap = nullptr;
    tile->validityFailed = 0;
}

// A ceiling in double, kept inside S32 for tiles of absurd spacing.
static S32 ceilS32(double v) {
    // The negated comparison also catches a NaN, which compares false with everything: it ends
    // here as the largest value and never reaches the cast.
    if (!(v < 2147483647.0)) return 0x7fffffff;
    if (!(v > -2147483647.0)) return -0x7fffffff;
    S32 t = (S32)v;
    // The cast cuts toward zero, which is already the ceiling for negative values: 5.66 becomes 5
    // and then 6, while -2.5 becomes -2 and stays.
    return (double)t != v && v > 0 ? t + 1 : t;
}

// Works from the finest level up: each level's radius is the radius below it plus a term that
// grows by the square root of two. With spacing 8, k 0 and three levels the terms are about 5.66,
// 8 and 11.31, so radii[3] is 6, radii[2] is 14 and radii[1] is 26. spacing and levelCount must be
// set first; each step of k shrinks the starting term and adds an index at the fine end.
void DamTile_SetRadii(DamTile* tile, S32 k) {
    float s = tile->spacing == 0 ? 0.0f : (float)tile->spacing / 8.0f;
    double c = (double)(s * 0.70710677f);
    for (S32 j = 0; j < k; j++) c *= 0.7071067932881648;
    S32 i = k + tile->levelCount;
    if (i > DAM_MAX_LEVELS || i < 1) return;
    tile->radii[i] = ceilS32(c * 8);
    for (S32 j = i - 1; j >= 1; j--) {
        c *= 1.4142135381698608;
        tile->radii[j] = ceilS32((double)tile->radii[j + 1] + c * 8);
    }
}

void DamTile_InitStageInfo(DamTile* tile, S32 count) {
    // With an unchanged count the records and load states stay as they are, so loading a tile
    // again does not mark its loaded stages as missing.
    if (count == tile->stageCount && (count == 0 || tile->stages)) return;
    DamTile_ReleaseStageInfo(tile);
    tile->stageCount = (U16)count;
    if (count <= 0) return;
    // Unfilled records name no blocks.
    tile->stages = (DamStageInfo*)H_MEMORY_pvCalloc((U32)count, sizeof(DamStageInfo));
    tile->stageState = (S32*)H_MEMORY_pvMalloc((U32)count * sizeof(S32));
    for (S32 i = 0; i < count; i++) tile->stageState[i] = DAM_STAGE_NOT_LOADED;
}

void DamTile_ReleaseStageInfo(DamTile* tile) {
    if (tile->stages) H_MEMORY_vFree(tile->stages);
    if (tile->stageState) H_MEMORY_vFree(tile->stageState);
    tile->stages = nullptr;
    tile->stageState = nullptr;
    tile->stageCount = 0;
}

namespace {

// stdio's buffer is never used, so the two cannot disagree.
bool tileReadAt(FILE* f, U64 offset, void* dst, size_t n) {
    return DamTile_ReadAt(fileno(f), offset, dst, n);
}

// The first bytes of a tile's data, read at once: the header, the stage table, the auxiliary data
// and the block table normally lie in them, and a system call a table costs more than the copy.
U8 sTileHead[8192];

// Owns the descriptor during a load and closes it on every return, unless keepIn has passed it on.
// The head buffer is shared, so a second object's readHead would replace the bytes the first one
// still answers from: use one at a time.
struct TileFile {
    int fd;
    U64 headAt = 0;
    size_t headLength = 0;
    explicit TileFile(const char* path) : fd(FS_nOpenCardFile(path, FS_CARD_FILE_BYTES)) {}
    ~TileFile() {
        if (fd >= 0) close(fd);
    }
    // Hands the descriptor to a loaded tile.
    void keepIn(DamTile* tile, U32 offset) {
        // At the limit the descriptor stays here and the destructor closes it; the tile then
        // simply has no kept file. One the tile already holds would be overwritten, so it must be
        // dropped beforehand.
        if (fd < 0 || sKeptFiles >= kMaxKeptFiles) return;
        tile->keptFile = fd + 1;
        tile->keptOffset = offset;
        sKeptFiles++;
        fd = -1;
    }
    // What the file holds from at on, as far as the head goes; a short head is no error here.
    void readHead(U64 at) {
        ssize_t got;
        do {
            got = at > 0x7fffffffffffULL ? -1 : pread(fd, sTileHead, sizeof sTileHead, (off_t)at);
        } while (got < 0 && errno == EINTR);
        headAt = at;
        headLength = got > 0 ? (size_t)got : 0;
    }
    bool readAt(U64 offset, void* dst, size_t n) {
        // Compares by subtraction so that no sum can wrap. With a full head of 8192 bytes at 1000,
        // a read of 192 bytes at 9000 has exactly 192 left and is copied; 193 bytes go to the
        // file.
        if (offset >= headAt && offset - headAt <= headLength && n <= headLength - (offset - headAt)) {
            memcpy(dst, sTileHead + (offset - headAt), n);
            return true;
        }
        return DamTile_ReadAt(fd, offset, dst, n);
    }
};

bool fixableF32(float v) {
    return DamFixable(v);
}

// Corners of the two trees' roots: (A, B, D) and (C, D, B).
const int kRootCorners[2][3] = {{0, 1, 3}, {2, 3, 1}};

}  // namespace

// Corner water levels in sixteenths, A to D, onto both roots; corner B's in eighths.
static S32 applyWaterLevels(DamTile* tile, const U8 w[16]) {
    S32 level[4];
    // Halving turns sixteenths into eighths: 33 becomes 16. B and D go to both roots below, so the
    // two triangles agree along the edge they share.
    for (int j = 0; j < 4; j++) level[j] = DamGetS32(w + 4 * j) >> 1;
    for (int t = 0; t < 2; t++) {
        DamNode* root = &tile->tree[t]->nodes[1];
        root->w0 = level[kRootCorners[t][0]];
        root->w1 = level[kRootCorners[t][1]];
        root->w2 = level[kRootCorners[t][2]];
    }
    return level[1];
}

S32 DamTile_LoadCornerWaterLevel(DamTile* tile, FILE* file, U64 absoluteOffset) {
    U8 w[16];
    return tileReadAt(file, absoluteOffset, w, 16) ? applyWaterLevels(tile, w) : 0;
}

// Takes the reader as a parameter so that a load can be answered from the head buffer while the
// FILE version reads the file itself.
template <typename Read>
static S32 loadAuxiliaryData(DamTile* tile, Read&& readAt, U32 fileOffset, U32 auxDataOffset) {
    // The directory is a count followed by 12-byte entries, each a type and then an offset from
    // the start of the tile's data. With the tile at 1000 and the directory at 200, the count lies
    // at 1200 and entry 2 at 1228. The sums are 64-bit so that large offsets do not wrap to
    // another place.
    U64 pos = (U64)fileOffset + auxDataOffset;
    U8 w[16];
    if (!readAt(pos, w, 4)) return DAM_ERR_SHORT;
    U32 entryCount = DamGetU32(w);
    for (U32 i = 0; i < entryCount; i++) {
        U8 e[12];
        if (!readAt(pos + 4 + (U64)i * 12, e, 12)) return DAM_ERR_SHORT;
        // Other types are passed over. Several entries of type 1 are applied in turn, so the last
        // one stays.
        if (DamGetU32(e) != 1) continue;
        if (!readAt((U64)fileOffset + DamGetU32(e + 4), w, 16)) return DAM_ERR_SHORT;
        applyWaterLevels(tile, w);
    }
    return 0;
}

S32 DamTile_LoadAuxiliaryData(DamTile* tile, FILE* file, U32 fileOffset, U32 auxDataOffset) {
    return loadAuxiliaryData(
        tile, [file](U64 at, void* dst, size_t n) { return tileReadAt(file, at, dst, n); }, fileOffset,
        auxDataOffset);
}

S32 DamTile_ReadTileHeader(const char* path, U32 absoluteOffset, U8 header[DAM_TILE_HEADER_SIZE]) {
    FILE* f = FS_pOpenCardFile(path, FS_CARD_FILE_BYTES);
    if (!f) return DAM_ERR_OPEN;
    bool ok = tileReadAt(f, absoluteOffset, header, DAM_TILE_HEADER_SIZE);
    fclose(f);
    return ok ? 0 : DAM_ERR_SHORT;
}

// Every read names its position: pread spares a seek and a buffer fill per field.
bool DamTile_ReadAt(int fd, U64 offset, void* dst, size_t n) {
    if (offset > 0x7fffffffffffULL) return false;
    for (size_t done = 0; done < n;) {
        const ssize_t got = pread(fd, (U8*)dst + done, n - done, (off_t)(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // A result of 0 is the end of the file. dst may already be partly filled when this fails.
        if (got <= 0) return false;
        done += (size_t)got;
    }
    return true;
}

// The trees themselves stay, ready to be filled again; only the destructor frees them.
void DamTile_ReleaseTreeData(DamTile* tile) {
    for (DamTree* t : tile->tree)
        if (t) DamTree_ReleaseDamTree(t);
}

// The tile must have been through DamTile_DamTile, since both trees are written to without a test.
// Failures up to the block count check leave the earlier fields alone, apart from the kept file;
// later ones leave old and new values mixed, so the tile is usable only after a result of 0.
S32 DamTile_LoadDamData(DamTile* tile, const char* path, U32 fileOffset, S32 k, const DamRectFix* rect) {
    // Comes first because keepIn overwrites the field: an old descriptor would otherwise stay open
    // with nothing to close it.
    dropKeptFile(tile);
    TileFile file(path);
    if (file.fd < 0) return DAM_ERR_OPEN;
    file.readHead(fileOffset);
    U8* h = (U8*)H_MEMORY_pvMalloc(DAM_TILE_HEADER_SIZE);
    bool headerRead = file.readAt(fileOffset, h, DAM_TILE_HEADER_SIZE);
    U8 header[DAM_TILE_HEADER_SIZE];
    memcpy(header, h, sizeof header);
    H_MEMORY_vFree(h);
    if (!headerRead) return DAM_ERR_SHORT;

    U16 gridSize = DamGetU16(header + 104);
    U8 levelCount = header[106];
    double zMin = DamGetF64(header + 40), zMax = DamGetF64(header + 48);
    // The grid divides the tile's width; heights and corners must be of the grid and in range.
    if (gridSize < 2 || !fixableF32((float)zMin) || !fixableF32((float)zMax)) return DAM_ERR_HEADER;
    struct Corner {
        S32 x, y;
        float z;
    } corner[4];
    for (int i = 0; i < 4; i++) {
        const U8* p = header + 56 + 12 * i;
        corner[i] = {DamGetS32(p), DamGetS32(p + 4), DamGetF32(p + 8)};
        // Corners are grid indices, so the largest allowed is gridSize - 1.
        if (corner[i].x < 0 || corner[i].x >= gridSize || corner[i].y < 0 || corner[i].y >= gridSize ||
            !fixableF32(corner[i].z))
            return DAM_ERR_HEADER;
    }
    U16 blockCount0 = DamGetU16(header + 116), blockCount1 = DamGetU16(header + 118);
    U8 blockFlags = header[126];
    S32 blockCount = blockCount0 + blockCount1;
    // Without the fixed flag the offset table has one entry more than there are blocks, and its
    // array holds 1024: 1023 blocks fill it exactly.
    S32 maxBlocks = (blockFlags & DAM_BLOCKS_FIXED) ? DAM_MAX_BLOCKS : DAM_MAX_BLOCKS - 1;
    if (blockCount > maxBlocks) return DAM_ERR_HEADER;

    tile->gridSize = gridSize;
    tile->rect = *rect;
    // The shift takes the width from eighths to whole units, and the spacing goes back to eighths.
    // A width of 10240 units on a grid of 1025 gives 10 per cell, stored as 80; a remainder is
    // dropped.
    S64 width = ((S64)rect->x1 - rect->x0) >> 3;
    S64 spacing = 8 * (width / (gridSize - 1));
    if (spacing > 0x7fffffff || spacing < -0x7fffffffLL) return DAM_ERR_HEADER;
    tile->zMin = FIX((float)zMin);
    tile->zMax = FIX((float)zMax);
    // Added in 64 bits, as two large coordinates can exceed S32 before they are halved.
    tile->centreX = (S32)(((S64)rect->x0 + rect->x1) >> 1);
    tile->centreY = (S32)(((S64)rect->y0 + rect->y1) >> 1);
    tile->zMid = (S32)(((S64)tile->zMin + tile->zMax) >> 1);
    if (tile->levelCount != levelCount || tile->spacing != (S32)spacing) {
        tile->spacing = (S32)spacing;
        // The radius table ends at index 23.
        if (levelCount > DAM_MAX_LEVELS || k < 0 || k + levelCount > DAM_MAX_LEVELS) return DAM_ERR_HEADER;
        // Has to precede DamTile_SetRadii, which reads levelCount and spacing from the tile.
        tile->levelCount = levelCount;
        DamTile_SetRadii(tile, k);
    }

    // The second and third points are B, D in one tree and D, B in the other: the same edge, seen
    // from both sides.
    for (int t = 0; t < 2; t++) {
        DamTree* tree = tile->tree[t];
        tree->levelCount = levelCount;
        DamNode* root = &tree->nodes[1];
        const Corner& a = corner[kRootCorners[t][0]];
        const Corner& b = corner[kRootCorners[t][1]];
        const Corner& c = corner[kRootCorners[t][2]];
        root->p0 = {a.x, a.y};
        root->p1 = {b.x, b.y};
        root->p2 = {c.x, c.y};
        root->z0 = FIX(a.z);
        root->z1 = FIX(b.z);
        root->z2 = FIX(c.z);
        // Clears levels left by an earlier load. The auxiliary data may set them again, so it must
        // be read after this.
        root->wMid = root->w0 = root->w1 = root->w2 = 0;
        for (int i = 0; i < 3; i++) tree->rootNormals[i] = DamGetU16(header + 108 + 2 * kRootCorners[t][i]);
    }

    tile->hasNormals = header[107] != 0;
    tile->blockSize = DamGetU16(header + 124);
    tile->blockFlags = blockFlags;
    tile->tree[0]->blockCount = blockCount0;
    tile->tree[0]->firstBlock = 0;
    tile->tree[1]->blockCount = blockCount1;
    // Blocks are numbered through both trees: with counts of 10 and 7, the second tree starts at
    // block 10 and the tile has 17.
    tile->tree[1]->firstBlock = blockCount0;
    tile->blockCount = (U16)blockCount;
    const U8* x = header + 136;
    tile->rgbOffset = DamGetU32(x);
    tile->rgbSize = DamGetU32(x + 4);
    tile->rgbDim = DamGetU16(x + 8);
    tile->rgbCodec = DamGetU16(x + 10);
    tile->validityOffset = DamGetU32(x + 12);
    tile->validitySize = DamGetU32(x + 16);
    tile->hmapOffset = DamGetU32(x + 20);
    tile->hmapSize = DamGetU32(x + 24);
    tile->hmapDim = DamGetU16(x + 28);
    tile->hmapCodec = DamGetU16(x + 30);
    tile->hmapMin = DamGetF32(x + 32);
    tile->hmapMax = DamGetF32(x + 36);
    tile->reserved176 = DamGetU32(x + 40);
    tile->shadingOffset = DamGetU32(x + 44);
    tile->shadingSize = DamGetU32(x + 48);
    tile->shadingDim = DamGetU16(x + 52);
    tile->shadingCodec = DamGetU16(x + 54);

    U8 stageCount = header[127];
    U32 stageTableOffset = DamGetU32(header + 128);
    DamTile_InitStageInfo(tile, stageCount);
    // An offset of 0 means there is no table, and the records stay as DamTile_InitStageInfo left
    // them.
    if (stageTableOffset != 0) {
        U8* rec = (U8*)H_MEMORY_pvMalloc(DAM_STAGE_RECORD_SIZE);
        for (S32 i = 0; i < stageCount; i++) {
            if (!file.readAt((U64)fileOffset + stageTableOffset + (U64)i * DAM_STAGE_RECORD_SIZE, rec,
                             DAM_STAGE_RECORD_SIZE)) {
                H_MEMORY_vFree(rec);
                return DAM_ERR_SHORT;
            }
            S32 w[7];
            for (int j = 0; j < 7; j++) w[j] = DamGetS32(rec + 4 * j);
            tile->stages[i] = {w[0], w[1], w[2], w[3], w[4], w[5], w[6]};
        }
        H_MEMORY_vFree(rec);
    }
    // A stage names blocks of the tile only.
    for (S32 i = 0; i < stageCount; i++) {
        const DamStageInfo& s = tile->stages[i];
        // The ends are added in 64 bits so that two large values cannot wrap and pass. In a tile
        // of 17 blocks, first 12 with count 5 just fits; count 6 is refused.
        if (s.firstBlock0 < 0 || s.stageBlockCount0 < 0 ||
            (S64)s.firstBlock0 + s.stageBlockCount0 > blockCount || s.firstBlock1 < 0 ||
            s.stageBlockCount1 < 0 || (S64)s.firstBlock1 + s.stageBlockCount1 > blockCount)
            return DAM_ERR_HEADER;
    }

    U32 blockTableOffset = DamGetU32(header + 120);
    U64 tablePos = (U64)fileOffset + blockTableOffset;
    // With the fixed flag a single value at the table's place gives where the block data starts,
    // and no offsets are read.
    if (blockFlags & DAM_BLOCKS_FIXED) {
        U8 w[4];
        if (!file.readAt(tablePos, w, 4)) return DAM_ERR_SHORT;
        tile->blockDataOffset = DamGetS32(w);
    } else {
        tile->blockDataOffset = (S32)blockTableOffset;
        // Allocated once at full size, so a later load with more blocks can reuse it.
        if (!tile->blockOffsets) tile->blockOffsets = (U32*)H_MEMORY_pvMalloc(DAM_MAX_BLOCKS * 4);
        size_t n = (size_t)blockCount + 1;
        U8* tmp = (U8*)H_MEMORY_pvMalloc((U32)n * 4);
        bool ok = file.readAt(tablePos, tmp, n * 4);
        for (size_t i = 0; ok && i < n; i++) tile->blockOffsets[i] = DamGetU32(tmp + 4 * i);
        H_MEMORY_vFree(tmp);
        if (!ok) return DAM_ERR_SHORT;
    }

    U32 auxDataOffset = DamGetU32(header + 132);
    if (auxDataOffset != 0) {
        S32 rc = loadAuxiliaryData(
            tile, [&file](U64 at, void* dst, size_t n) { return file.readAt(at, dst, n); }, fileOffset,
            auxDataOffset);
        if (rc != 0) return rc;
    }
    // Reached only when everything was read; on the earlier returns the file is closed instead.
    file.keepIn(tile, fileOffset);
    return 0;
}

/*
 * Locates tile records in the sub-files of a grid level, decodes them and places them on the
 * image. A walk takes GetQMKImageInit, then GetQMKImageTile until it returns NULL, then
 * GetQMKImageTerminate; GetQMKImageTileFromScaleAndID fetches one cell through a file handle of
 * its own. Grid values, index block and last record header are shared globals, so a fetch for
 * another level during a walk changes the grid the walk steps on. Tiles are single heap blocks,
 * owned by the caller unless they are in the cache.
 */
#include "lakechart/qmk_tiles.h"

#include <lzo/lzo1x.h>
#include <stddef.h>
#include <string.h>

#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_colors.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/qmk_torvane.h"

FILE* FidIndex = nullptr;
GRIDFILEHEADER FileHeader;
// One slot more than a full index record: QMKFindCell also reads the entry after it, which gives
// the next cell.
GRIDINDEXREC IndexRecordBlock[QMK_MAX_PER_INDEX_REC + 1];
// Header of the record read last. After a Found result its Length is the size to decode, so it
// must be used before another search.
IDLength ID_Length;
CL_POINT TilePoint;
int LevUsed = -1;
char currentSubFileID = 'A';
// -1 means no bounds are loaded; -2 is a level of its own, read from "ctextX.bin".
int CurSubFileLev = -1;
int nSubFiles = 0;
MNMXCORL SubFileBounds[QMK_MAX_SUBFILES];
U8* ImageTileBuffer = nullptr;
QMKImageTile* pQMKTileBuffer[QMK_TILE_CACHE_SLOTS];
int QMKKeepFirstTileSlot = 0;
int lastUse = 0;
int HaveLZOInit = 0;
int LZOerror = 0;
long totdecomptime = 0;

namespace {

int previousLevel = -1;
long tileFileLength = 0;  // of FidIndex

int clampInt(S64 v) {
    return v > 2147483647 ? 2147483647 : v < -2147483647 - 1 ? -2147483647 - 1 : (int)v;
}

// The reads of one open tile file: through the read cache (db_fopen2) or direct (db_fopen).
struct TileFile {
    FILE* f;
    long length;
    bool seek(long pos) const { return pos >= 0 && pos <= length && db_fseek(f, pos, SEEK_SET) == 0; }
    bool read(void* buffer, int size, int tag) const { return db_fread(buffer, tag, size, f) == size; }
};

bool fileLength(FILE* f, long* length) {
    if (db_fseek(f, 0, SEEK_END) != 0) return false;
    *length = db_ftell(f);
    return *length >= 0;
}

// These limits guard the fixed IndexRecordBlock, the size of the tile block and the depth of the
// index search, so they are checked before the values are used.
bool validHeader(const GRIDFILEHEADER& h, long length) {
    return h.TileWidth == h.TileHeight && h.TileWidth >= 1 && h.TileWidth <= QMK_MAX_TILE_SIZE &&
           h.NumPerIndexRec >= 1 && h.NumPerIndexRec <= QMK_MAX_PER_INDEX_REC && h.NumIndexLevs >= 1 &&
           h.NumIndexLevs <= QMK_MAX_INDEX_LEVELS && h.FirstIndexLoc >= 0 && h.FirstIndexLoc < length;
}

// The trailer of an open tile file into header; false when it is missing or out of range.
bool readTrailer(const TileFile& t, GRIDFILEHEADER* header) {
    const long at = t.length - (long)sizeof(GRIDFILEHEADER);
    return at >= 0 && t.seek(at) && t.read(header, sizeof(GRIDFILEHEADER), 3) && validHeader(*header, t.length);
}

// One block holds the tile structure, the BMP header with palette and the pixels, rounded up to a
// multiple of 4: 1001 bytes become 1004. The width must have passed validHeader.
size_t tileRecordBytes(int width) {
    const size_t bytes = sizeof(QMKImageTile) + QMK_BMP_PIXEL_OFFSET + (size_t)width * width;
    return (bytes + 3) & ~(size_t)3;
}

// Both stages: the bytes written to out, 0 on failure.
int decompressedLength(U8* out, int outMax, const U8* in, int inLength) {
    if (!in || !out || outMax < 1) return 0;
    const long t0 = GetClockTicks();
    // The LZO stage yields a run-length stream that DeCompressByteArray expands into out. The
    // temporary block is as large as out, so a stream longer than the room for the image fails.
    U8* temporary = static_cast<U8*>(cl_malloc((size_t)outMax));
    if (!temporary) return 0;
    const int length = DecompressBinaryRecord(in, inLength, temporary, outMax);
    const int written = length > 0 ? DeCompressByteArray(temporary, length, out, outMax) : 0;
    cl_free(temporary);
    if (Dbug) totdecomptime += GetClockTicks() - t0;
    return written;
}

S32 le32(const U8* p) {
    return (S32)((U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24);
}

// Reads the record at recordAt and decodes it into a new tile record; NULL with *decodeError set
// when it cannot be decoded, NULL alone when memory ran out.
QMKImageTile* decodeRecord(const TileFile& t, const GRIDFILEHEADER& h, long recordAt, int length,
                           bool* decodeError) {
    *decodeError = false;
    U8* packed = static_cast<U8*>(cl_malloc((size_t)length));
    if (!packed) return nullptr;
    const size_t bytes = tileRecordBytes(h.TileWidth);
    QMKImageTile* tile = static_cast<QMKImageTile*>(cl_malloc(bytes));
    if (!tile) {
        cl_free(packed);
        return nullptr;
    }
    // The image lies behind the structure in the same block, so pixels points inward and one
    // cl_free releases it all.
    U8* image = reinterpret_cast<U8*>(tile + 1);
    const int room = (int)(bytes - sizeof(QMKImageTile));
    const int needed = QMK_BMP_PIXEL_OFFSET + h.TileWidth * h.TileHeight;
    // The decoded image must be the 8-bit BMP of the trailer's size.
    memset(image, 0, QMK_BMP_PIXEL_OFFSET);
    const bool ok = t.seek(recordAt) && t.read(packed, length, 6) &&
                    decompressedLength(image, room, packed, length) >= needed;
    // Offsets 18, 22 and 28 of a BMP are width, height and bits per pixel. A positive height means
    // the rows are stored from the bottom up.
    const bool image8 = ok && image[0] == 'B' && image[1] == 'M' && le32(image + 18) == h.TileWidth &&
                        le32(image + 22) == h.TileHeight && image[28] == 8 && image[29] == 0;
    cl_free(packed);
    if (!image8) {
        cl_free(tile);
        *decodeError = true;
        return nullptr;
    }
    memset(tile, 0, sizeof(QMKImageTile));
    tile->TileWidth = h.TileWidth;
    tile->TileHeight = h.TileHeight;
    tile->srcWidth = tile->srcHeight = h.TileHeight;
    memcpy(tile->palette, image + QMK_BMP_PALETTE_OFFSET, sizeof tile->palette);
    tile->pixels = image + QMK_BMP_PIXEL_OFFSET;
    return tile;
}

// Reads the cell's bounds from the grid globals, so SetGridVals must have chosen the same level
// before.
void fillCell(QMKImageTile* tile, int level, int cell, TorvaneRequest* request) {
    MNMXCORL r;
    GetGridBounds(cell, &r);
    tile->cell = cell;
    tile->level = level;
    tile->subFile = currentSubFileID;
    tile->lastUse = 0;
    tile->xmn = r.xmn;
    tile->ymn = r.ymn;
    tile->xmx = r.xmx;
    tile->ymx = r.ymx;
    tile->xmn64 = clampInt((S64)r.xmn * 64);
    tile->ymn64 = clampInt((S64)r.ymn * 64);
    tile->xmx64 = clampInt((S64)r.xmx * 64);
    tile->ymx64 = clampInt((S64)r.ymx * 64);
    tile->nConvert = GetLeastUsedPaletteEntry(tile);
    ProcessTorvaneCrossingPoints(request, tile);
}

void closeTileFile() {
    if (FidIndex) db_fclose(FidIndex);
    FidIndex = nullptr;
}

}  // namespace

// Descends the index one level at a time to the last entry not above n, then follows the record
// chain found there. Found gives the offset of the data, Jump the next cell worth trying, Missing
// only that n is absent, and End stops the search on damage or a failed read. With entries 10, 40
// and 90 and n 57, entry 40 is followed; if its chain lacks 57, the result is a jump to 90.
QMKCellSearch QMKFindCell(const QMKCellIndex& index, int n, long* recordAt, int* jumpCell) {
    const TileFile t{index.f, index.length};
    bool haveNext = false;
    int next = 0;
    long pos = index.firstIndexLoc;
    const int count = index.numPerIndexRec + 1;
    for (int lev = 0; lev < index.numIndexLevs; lev++) {
        if (!t.seek(pos) || db_fread(IndexRecordBlock, index.indexTag, count * (int)sizeof(GRIDINDEXREC), t.f) <
                                (int)sizeof(GRIDINDEXREC))
            return QMKCellSearch::End;
        // Records in use: up to the first negative location; they must ascend.
        int used = 0;
        while (used < count && IndexRecordBlock[used].loc >= 0) used++;
        for (int i = 1; i < used; i++)
            if (IndexRecordBlock[i].GridCellID < IndexRecordBlock[i - 1].GridCellID) return QMKCellSearch::End;
        if (n < IndexRecordBlock[0].GridCellID) {
            *jumpCell = IndexRecordBlock[0].GridCellID;
            return QMKCellSearch::Jump;
        }
        int taken = -1;
        // The extra entry only tells where the next block of cells starts; it is not followed
        // here.
        for (int i = 0; i < used && i < index.numPerIndexRec; i++)
            if (IndexRecordBlock[i].GridCellID <= n) taken = i;
        if (taken < 0) return QMKCellSearch::End;
        // A deeper level replaces next with a nearer cell. When the entry taken is the last in its
        // block, the value from the level above stays.
        if (taken + 1 < used) {
            haveNext = true;
            next = IndexRecordBlock[taken + 1].GridCellID;
        }
        pos = IndexRecordBlock[taken].loc;
        if (pos >= t.length) return QMKCellSearch::End;
    }
    // The chain: records follow each other until a negative length.
    for (;;) {
        if (!t.seek(pos) || !t.read(&ID_Length, sizeof ID_Length, index.headTag)) return QMKCellSearch::End;
        if (ID_Length.Length < 0) break;
        // Each step moves forward by at least the 8-byte header, and a record must end within the
        // file, so a damaged chain cannot loop. A record at 1000 with Length 200 has its data at
        // 1008 and its successor at 1208.
        if (ID_Length.Length < index.minLength || pos + 8 + (long)ID_Length.Length > t.length)
            return QMKCellSearch::End;
        if (ID_Length.ID == n) {
            *recordAt = pos + 8;
            return QMKCellSearch::Found;
        }
        pos += 8 + ID_Length.Length;
    }
    if (!haveNext) return QMKCellSearch::Missing;
    *jumpCell = next;
    return QMKCellSearch::Jump;
}

namespace {

bool cellMeets(S64 col, S64 row, const MNMXCORL& rect) {
    const S64 x0 = GridMinX + col * GridWidth, y0 = GridMinY + row * GridHeight;
    return x0 <= rect.xmx && x0 + GridWidth >= rect.xmn && y0 <= rect.ymx && y0 + GridHeight >= rect.ymn;
}

// Whether the walk position names a cell of the grid meeting rect; its number in *cell.
bool walkCell(const CL_POINT& p, const MNMXCORL& rect, int* cell) {
    const S64 dx = (S64)p.x - GridMinX, dy = (S64)p.y - GridMinY;
    const S64 col = dx / GridWidth, row = dy / GridHeight;
    // Cells are numbered row by row from the south-west: with 10 columns, row 2 and column 3 make
    // cell 23.
    const S64 n = (S64)nGridCol * row + col;
    if (col >= nGridCol || row >= nGridRow || n < 0 || n > 2147483647 || !cellMeets(col, row, rect)) return false;
    *cell = (int)n;
    return true;
}

}  // namespace

// Starts one cell west because QMKWalkNext steps before it tests. With a grid from 0, 100 m cells
// and a rectangle from 250, x starts at 150 and the first step lands on 250, in column 2.
CL_POINT QMKWalkStart(const MNMXCORL& rect) {
    // The walk starts at the grid's edge when the rectangle begins west or south of it: cell
    // columns and rows truncate toward zero, so a start outside would visit the first cell or row
    // twice.
    return {clampInt((S64)(rect.xmn > GridMinX ? rect.xmn : GridMinX) - GridWidth),
            rect.ymn > GridMinY ? rect.ymn : GridMinY};
}

// Steps one cell east and, when that cell misses the rectangle, goes to the west end of the next
// row north. A miss there too ends the walk.
bool QMKWalkNext(CL_POINT* walk, const MNMXCORL& rect, int* cell) {
    if (nGridCol == 0 || GridWidth < 1 || GridHeight < 1) return false;
    CL_POINT& p = *walk;
    p.x = clampInt((S64)p.x + GridWidth);
    if (walkCell(p, rect, cell)) return true;
    p.x = rect.xmn > GridMinX ? rect.xmn : GridMinX;
    // Kept in 64 bits: a clamped y alone would stay on the top row and repeat it without end.
    const S64 y = (S64)p.y + GridHeight;
    p.y = clampInt(y > GridMinY ? y : GridMinY);
    return y <= 2147483647 && walkCell(p, rect, cell);
}

bool QMKWalkJump(CL_POINT* walk, const MNMXCORL& rect, int from, int jump) {
    // The walk only goes forward: a jump back would walk the same cells again. Cells are numbered
    // row by row, so a later cell is further on (its row may begin south of the walk's point).
    if (jump <= from) return false;
    // A target south of the rectangle goes to its first row, one west of it to its west edge in
    // the target's row, any other to the cell itself. The result is set back one cell, again for
    // the step in QMKWalkNext.
    MNMXCORL r;
    GetGridBounds(jump, &r);
    CL_POINT to;
    if (r.ymx < rect.ymn)
        to = {rect.xmn > GridMinX ? rect.xmn : GridMinX, rect.ymn};
    else
        to = {r.xmx < rect.xmn ? rect.xmn : r.xmn, r.ymn};
    *walk = {clampInt((S64)to.x - GridWidth), to.y};
    return true;
}

// Does not give level 0 on a card with two or more levels: with 40, 10 and 2.5, scale 50 gives
// level 1. If no level is fine enough, the last one is taken.
int QMKLevelForScale(double scale) {
    if (NumGrids < 2) return 0;
    for (int i = 1; i < NumGrids; i++)
        if (GridDefs[i].dScale <= scale) return i;
    return NumGrids - 1;
}

bool ImageBoundsInFileBounds(int level, char* letter) {
    // The bounds of one level are kept until another is asked for. A missing file is remembered
    // too, as zero sub-files, so it is not opened again for each letter.
    if (level != CurSubFileLev) {
        CurSubFileLev = level;
        nSubFiles = 0;
        char path[300];
        if (level == -2)
            snprintf(path, sizeof path, "%sctextX.bin", ImageLibraryIndex);
        else if (level >= 0 && level < NumGrids)
            snprintf(path, sizeof path, "%s%dX.bin", ImageLibraryIndex, GridDefs[level].FileNumber);
        else
            path[0] = '\0';
        FILE* f = path[0] ? db_fopen(path, "rb") : nullptr;
        if (f) {
            const size_t got = fread(SubFileBounds, 1, sizeof SubFileBounds, f);
            nSubFiles = (int)(got / sizeof(MNMXCORL));
            db_fclose(f);
        }
    }
    // Without an entry the letter jumps to MaxSubFileID, which ends the loop of a caller that
    // passes its loop variable.
    const int i = *letter - 'A';
    if (i < 0 || i >= nSubFiles) {
        *letter = MaxSubFileID;
        return false;
    }
    return BoundsInBound(&SubFileBounds[i], &ZvlImageBounds, 1);
}

// Sets the image geometry and grid globals and opens one sub-file for the walk. ZvlImageBounds
// must hold the wanted area beforehand, since the walk starts from it. After false no file is
// open.
bool GetQMKImageInit(int w, int h, int E, int N, double scale, int level, char letter, int rotation,
                     int depthColors, int contourLines, int highlightDepth, int highlightRange,
                     CL_POINT* walkPosition) {
    static_cast<void>(rotation);
    ZvlImageCenterWorld_100 = {clampInt((S64)E * 100), clampInt((S64)N * 100)};
    MetersPerPixel = scale;
    ZvlImageCenter = {w / 2, h / 2};
    MetersPerPixel_100000 = CL_iTrunc(scale * 100000);
    ShowContourLines = contourLines;
    ShowDepthColors = depthColors;
    HighlightDepth = highlightDepth;
    HighlightDepthRange = highlightRange;
    ZvlImageCenterWorld = {E, N};
    ImageWidth = w;
    ImageHeight = h;
    // Level 0 is drawn as it is: a card of one level has nothing else.
    if (level < 0) level = QMKLevelForScale(scale);
    if (level != previousLevel) ClearReadBuffer(0, -1);
    previousLevel = level;
    SetGridVals(level);
    *walkPosition = QMKWalkStart(ZvlImageBounds);
    TilePoint = *walkPosition;
    // Closes a file left from an earlier walk, so a repeated call leaks no handle.
    closeTileFile();
    if (level < 0 || level >= NumGrids) {
        nGridCol = 0;
        return false;
    }
    char path[300];
    snprintf(path, sizeof path, "%s%d%c.bin", ImageLibraryIndex, GridDefs[level].FileNumber, letter);
    LevUsed = GridDefs[level].FileNumber;
    FidIndex = db_fopen2(path);
    if (!FidIndex) {
        nGridCol = 0;
        return false;
    }
    TileFile t{FidIndex, 0};
    if (!fileLength(FidIndex, &t.length) || !readTrailer(t, &FileHeader)) {
        closeTileFile();
        return false;
    }
    tileFileLength = t.length;
    return true;
}

// Returns the next stored tile that meets the bounds, for the caller to free, or NULL at the end
// of the walk and on failure. The caller keeps the walk position between calls.
QMKImageTile* GetQMKImageTile(CL_POINT* walkPosition, int level, TorvaneRequest* request, int* decompressError) {
    if (!FidIndex || nGridCol == 0 || GridWidth < 1 || GridHeight < 1) return nullptr;
    const TileFile t{FidIndex, tileFileLength};
    const QMKCellIndex index{FidIndex, tileFileLength, FileHeader.NumPerIndexRec, FileHeader.NumIndexLevs,
                             FileHeader.FirstIndexLoc, 1, 4, 5};
    CL_POINT& p = *walkPosition;
    for (;;) {
        int n;
        if (!QMKWalkNext(&p, ZvlImageBounds, &n)) return nullptr;
        long recordAt = 0;
        int jump = 0;
        const QMKCellSearch found = QMKFindCell(index, n, &recordAt, &jump);
        if (found == QMKCellSearch::End) {
            closeTileFile();
            return nullptr;
        }
        if (found == QMKCellSearch::Jump) {
            if (!QMKWalkJump(&p, ZvlImageBounds, n, jump)) {
                closeTileFile();
                return nullptr;
            }
            continue;
        }
        if (found == QMKCellSearch::Missing) continue;
        bool bad;
        QMKImageTile* tile = decodeRecord(t, FileHeader, recordAt, ID_Length.Length, &bad);
        if (!tile) {
            if (bad && decompressError) *decompressError = 1;
            return nullptr;
        }
        fillCell(tile, level, n, request);
        tile->walk = p;
        TilePoint = p;
        const int cx = ZvlImageCenter.x, cy = ZvlImageCenter.y;
        const double E = ZvlImageCenterWorld.x, N = ZvlImageCenterWorld.y, m = MetersPerPixel;
        // Both edges are converted and the width is their difference, so neighbouring tiles share
        // an edge without a gap. With cx 400, E 500000 and 5 m per pixel, a tile from 499000 to
        // 500500 starts at 200 and is 300 wide.
        tile->dstX = clampInt((S64)cx - CL_iTrunc((E - tile->xmn) / m));
        tile->dstWidth = clampInt((S64)cx - CL_iTrunc((E - tile->xmx) / m) - tile->dstX);
        tile->dstY = clampInt((S64)cy + CL_iTrunc((N - tile->ymx) / m));
        tile->dstHeight = clampInt((S64)cy + CL_iTrunc((N - tile->ymn) / m) - tile->dstY);
        return tile;
    }
}

void GetQMKImageTerminate(void) {
    closeTileFile();
}

// Ownership depends on useCache: with it the cache keeps the tile and the caller must not free it,
// otherwise the caller must. The error is 2 without a usable grid and 1 when no sub-file yields
// the cell. FidIndex stays untouched.
QMKImageTile* GetQMKImageTileFromScaleAndID(int level, int cell, TorvaneRequest* request, int* error,
                                            int useCache) {
    *error = 0;
    SetGridVals(level);
    if (nGridCol == 0 || nGridRow < 1 || GridWidth < 1 || GridHeight < 1) {
        *error = 2;
        return nullptr;
    }
    if (useCache) {
        QMKImageTile* cached = GetTileFromBuffer(level, cell);
        if (cached) {
            cached->lastUse = lastUse++;
            return cached;
        }
    }
    if (cell >= 0 && (S64)cell < (S64)nGridCol * nGridRow) {
        for (char letter = 'A'; letter <= MaxSubFileID; letter++) {
            if (!ImageBoundsInFileBounds(level, &letter)) continue;
            char path[300];
            snprintf(path, sizeof path, "%s%d%c.bin", ImageLibraryIndex, GridDefs[level].FileNumber, letter);
            FILE* f = db_fopen(path, "rb");
            if (!f) continue;
            TileFile t{f, 0};
            GRIDFILEHEADER header;
            long recordAt = 0;
            int jump = 0;
            QMKImageTile* tile = nullptr;
            bool bad = false;
            if (fileLength(f, &t.length) && readTrailer(t, &header) &&
                QMKFindCell({f, t.length, header.NumPerIndexRec, header.NumIndexLevs, header.FirstIndexLoc, 1, 4, 5},
                            cell, &recordAt, &jump) == QMKCellSearch::Found)
                tile = decodeRecord(t, header, recordAt, ID_Length.Length, &bad);
            db_fclose(f);
            if (bad) *error = 1;
            if (!tile) continue;
            // fillCell copies currentSubFileID into the tile; the old letter is put back for a
            // walk in progress.
            const char saved = currentSubFileID;
            currentSubFileID = letter;
            fillCell(tile, level, cell, request);
            currentSubFileID = saved;
            CL_POINT a, b;
            WorldPointToImagePoint(&a, tile->xmn, tile->ymx);
            WorldPointToImagePoint(&b, tile->xmx, tile->ymn);
            tile->dstX = a.x;
            tile->dstY = a.y;
            tile->dstWidth = clampInt((S64)b.x - a.x);
            tile->dstHeight = clampInt((S64)b.y - a.y);
            *error = 0;
            if (useCache) AddTileToBuffer(tile);
            return tile;
        }
    }
    *error = 1;
    return nullptr;
}

bool InitLZO(void) {
    if (!HaveLZOInit) {
        LZOerror = lzo_init();
        HaveLZOInit = LZOerror == LZO_E_OK;
    }
    return HaveLZOInit != 0;
}

int DecompressBinaryRecord(const U8* in, int inLength, U8* out, int outMax) {
    if (!in || !out || inLength < 1 || outMax < 1 || !InitLZO()) return 0;
    lzo_uint length = (lzo_uint)outMax;
    if (lzo1x_decompress_safe(in, (lzo_uint)inLength, out, &length, nullptr) != LZO_E_OK) return 0;
    return (int)length;
}

bool DecompressTile(U8* out, int outMax, const U8* in, int inLength) {
    return decompressedLength(out, outMax, in, inLength) > 0;
}

// Each count byte is signed: a positive count is followed by that many literal bytes, zero or less
// by one byte to repeat. The bytes 03 41 42 43 FE 00 give 41 42 43 00 00 and the result 5. Damage
// or a result above outMax returns 0.
int DeCompressByteArray(const U8* in, int inLength, U8* out, int outMax) {
    long total = 0;
    int i = 0;
    while (i < inLength) {
        const int c = (signed char)in[i];
        const int run = c > 0 ? c : -c;
        // A run cut short by the end of the input is damage, like an overflow.
        if (i + (c > 0 ? c : 1) >= inLength) return 0;
        if (total + run > outMax) return 0;
        if (c > 0) {
            memcpy(out + total, in + i + 1, (size_t)c);
            i += c + 1;
        } else {
            memset(out + total, in[i + 1], (size_t)run);
            i += 2;
        }
        total += run;
    }
    return (int)total;
}

void AddTileToBuffer(QMKImageTile* tile) {
    int slot = -1;
    for (int i = 0; i < QMK_TILE_CACHE_SLOTS && slot < 0; i++)
        if (!pQMKTileBuffer[i]) slot = i;
    if (slot < 0) {
        // All slots are in use here. The tile with the smallest lastUse is freed, so a pointer
        // still held to it becomes invalid.
        const int from = QMKKeepFirstTileSlot ? 1 : 0;
        slot = from;
        for (int i = from + 1; i < QMK_TILE_CACHE_SLOTS; i++)
            if (pQMKTileBuffer[i]->lastUse < pQMKTileBuffer[slot]->lastUse) slot = i;
        cl_free(pQMKTileBuffer[slot]);
    }
    pQMKTileBuffer[slot] = tile;
    tile->lastUse = lastUse++;
}

QMKImageTile* GetTileFromBuffer(int level, int cell) {
    for (QMKImageTile* t : pQMKTileBuffer)
        if (t && t->level == level && t->cell == cell) return t;
    return nullptr;
}

void ClearTorvaneTileBuffer(void) {
    for (QMKImageTile*& t : pQMKTileBuffer) {
        if (t) cl_free(t);
        t = nullptr;
    }
}

void AllocateImageTileBuffer(int n) {
    // An existing buffer is kept whatever n is; to resize, call FreeImageTileBuffer first.
    if (ImageTileBuffer) return;
    MAXBUFFEREDIMAGETILES = n;
    if (n < 1) return;
    const U64 bytes = (U64)n * QMK_IMAGE_TILE_BYTES;
    if (bytes > (size_t)-1 || !cl_chkmalloc((size_t)bytes) ||
        !(ImageTileBuffer = static_cast<U8*>(cl_malloc((size_t)bytes)))) {
        MAXBUFFEREDIMAGETILES = 0;
        return;
    }
    memset(ImageTileBuffer, 0, (size_t)bytes);
}

void ClearImageTileBuffer(void) {
    if (!ImageTileBuffer) return;
    for (int i = 0; i < MAXBUFFEREDIMAGETILES; i++) {
        const int zero = 0;
        memcpy(ImageTileBuffer + (size_t)i * QMK_IMAGE_TILE_BYTES + offsetof(QMKImageTile, level), &zero,
               sizeof zero);
    }
}

void FreeImageTileBuffer(void) {
    if (ImageTileBuffer) cl_free(ImageTileBuffer);
    ImageTileBuffer = nullptr;
}

// Stores nothing and takes no ownership, so the tile still belongs to the caller.
void AddImageTileToBuffer(QMKImageTile*) {}
QMKImageTile* GetImageTileFromBuffer(int, int) {
    return nullptr;
}
void AddCTextTileToBuffer(QMKImageTile*) {}
QMKImageTile* GetCTextTileFromBuffer(int, int) {
    return nullptr;
}

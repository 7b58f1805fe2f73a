/*
 * Loads the files of a card folder into global variables that the tile and text code reads.
 * QMKToZvlInit sets the order: the set-up record comes first because it supplies MapPrefix, which
 * is part of the names of the grid definition and symbol files. A failure in the set-up or grid
 * definition file ends the opening, while the parameter text and symbol list may be absent.
 * Nothing is rolled back, so a refused card can leave its zone and prefix behind.
 */
#include "lakechart/qmk_setup.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "lakechart/cl_byteorder.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_tiles.h"
#include "runtime/fs.h"
#include "runtime/l_log.h"

int InitCalled = 0;
char QMKPath[256];
char MapPrefix[3];
int UTMZone = 0;
int MaxDepthLayer = 7;
char MaxSubFileID = 'D';
char cCardName[13];
long s_lUTMZoneHemisphere = 1;
int NumGrids = 0;
GRIDDEF GridDefs[QMK_MAX_GRIDS];
int GridDefsValid[QMK_MAX_GRIDS];
char ImageLibraryIndex[260];
int isMetricEncoded = 0;
int CardMarker[2];
S16 minsym = 0, maxsym = 0;
SYMDEP SymDep[QMK_MAX_SYMBOLS];
int InitialImageTileSize = 0;

int AllowDbug = 0;
int MAXBUFFEREDIMAGETILES = 0;
int SameDepthFilterBase = 300;
int DiffDepthFilterBase = 48;
int ChartTextSize = 14, CityTextSize = 16, LakeTextSize = 14;
int ChartTextColor = 0x000000, CityTextColor = 0x707070, LakeTextColor = 0xFF0000;
CL_RGBQUAD HazardDepthColor = {5, 0, 236, 0};
CL_RGBQUAD DepthOffsetColor = {99, 165, 178, 0};
CL_RGBQUAD StandardResColor = {229, 196, 106, 0};
CL_RGBQUAD OrvidaColor = {255, 128, 0, 0};
int MAX_CHARTOBJECT_SCALE = 10, MAX_CHARTTEXT_SCALE = 20, MIN_LAKENAME_TEXT_SCALE = 10,
    MIN_CITY_TEXT_SCALE = 20, MAX_CONTOURLINE_SCALE = 10, MAX_CONTOURTEXT_SCALE = 5;

namespace {

// Two 32-bit numbers, two prefix characters, the highest sub-file letter, one unused byte and a
// 12-byte name: 8 + 2 + 1 + 1 + 12 = 24.
constexpr int kSetupRecordBytes = 24;

int s_iImageMode = 0;

// Puts nothing between the parts, so folder must end in its separator and MapPrefix must already
// be loaded: "/c/", "AB" and "grddef.bin" give "/c/ABgrddef.bin".
void cardFile(char* out, size_t size, const char* folder, const char* name) {
    snprintf(out, size, "%s%s%s", folder, MapPrefix, name);
}

// A level the grid code cannot divide by, or whose cell count does not fit 32 bits, has no grid.
bool levelUsable(const GRIDDEF& g) {
    return g.GridWidth >= 1 && g.GridHeight >= 1 && g.nGridCol >= 1 && g.nGridRow >= 1 &&
           (S64)g.nGridCol * g.nGridRow <= INT_MAX;
}

bool readSetup(const char* folder) {
    char path[300];
    snprintf(path, sizeof path, "%ssetup.bin", folder);
    FILE* f = db_fopen(path, "rb");
    if (!f) return false;
    long length = -1;
    U8 record[kSetupRecordBytes];
    U8 tail[5];
    bool ok = db_fseek(f, 0, SEEK_END) == 0 && (length = db_ftell(f)) >= 0 && db_fseek(f, 0, SEEK_SET) == 0;
    // Without the whole record there is no zone to open the card in.
    ok = ok && length >= kSetupRecordBytes && fread(record, 1, sizeof record, f) == sizeof record;
    // The bytes after the record decide where the hemisphere value lies. Exactly 4 are the value
    // itself; with 5 or more, one byte is skipped first, so a 29-byte file holds it at offsets 25
    // to 28. Otherwise the value stays 1.
    const long r = length - kSetupRecordBytes;
    s_lUTMZoneHemisphere = 1;
    if (ok && (r == 4 || r >= 5)) {
        const size_t want = r == 4 ? 4 : 5;
        if (fread(tail, 1, want, f) == want) {
            const U8* h = want == 4 ? tail : tail + 1;
            s_lUTMZoneHemisphere = (S32)((U32)h[0] | (U32)h[1] << 8 | (U32)h[2] << 16 | (U32)h[3] << 24);
        }
    }
    db_fclose(f);
    if (!ok) {
        FS_vCardFileRefused(path, "shorter than the 24-byte set-up record");
        return false;
    }
    UTMZone = (S32)((U32)record[0] | (U32)record[1] << 8 | (U32)record[2] << 16 | (U32)record[3] << 24);
    MaxDepthLayer = (S32)((U32)record[4] | (U32)record[5] << 8 | (U32)record[6] << 16 | (U32)record[7] << 24);
    MapPrefix[0] = (char)record[8];
    MapPrefix[1] = (char)record[9];
    MapPrefix[2] = '\0';
    MaxSubFileID = (char)record[10];
    memcpy(cCardName, record + 12, 12);
    cCardName[12] = '\0';
    return true;
}

bool readGridDefinitions(const char* folder) {
    char path[300];
    cardFile(path, sizeof path, folder, "grddef.bin");
    FILE* f = db_fopen(path, "rb");
    if (!f) return false;
    const int count = cl_freadS32(f);
    if (count < 1 || count > QMK_MAX_GRIDS) {
        char why[64];
        snprintf(why, sizeof why, "%d grid levels, not 1 to %d", count, QMK_MAX_GRIDS);
        FS_vCardFileRefused(path, why);
        db_fclose(f);
        return false;
    }
    NumGrids = count;
    snprintf(ImageLibraryIndex, sizeof ImageLibraryIndex, "%s%s", folder, MapPrefix);
    // All slots are cleared, not just NumGrids of them, so that no level of an earlier card stays
    // marked valid.
    for (int i = 0; i < QMK_MAX_GRIDS; i++) GridDefsValid[i] = 0;
    for (int i = 0; i < NumGrids; i++) {
        GRIDDEF& g = GridDefs[i];
        g.FileNumber = cl_freadS32(f);
        g.GridMinX = cl_freadS32(f);
        g.GridMinY = cl_freadS32(f);
        g.GridMaxX = cl_freadS32(f);
        g.GridMaxY = cl_freadS32(f);
        g.GridWidth = cl_freadS32(f);
        g.GridHeight = cl_freadS32(f);
        g.nGridCol = cl_freadS32(f);
        g.nGridRow = cl_freadS32(f);
        g.dScale = cl_freadF64(f);
        if (!levelUsable(g)) {
            log_me("lake card %s: grid level %d has no usable grid", folder, i);
            // All fields of the level have been read by now, so the next level starts at the right
            // file position. The walk takes zero columns as no grid.
            g.nGridCol = g.nGridRow = 0;
            continue;
        }
        char probe[300];
        snprintf(probe, sizeof probe, "%s%ldA.bin", ImageLibraryIndex, (long)g.FileNumber);
        // A level counts as valid only when its first sub-file opens: library index "/c/AB" and
        // file number 7 give "/c/AB7A.bin". Without it the grid is kept but stays unmarked.
        FILE* a = db_fopen(probe, "rb");
        if (!a) continue;
        if (db_fclose(a) != 0) {
            db_fclose(f);
            return false;
        }
        GridDefsValid[i] = 1;
    }
    isMetricEncoded = 0;
    CardMarker[0] = cl_freadS32(f);
    CardMarker[1] = cl_freadS32(f);
    if (CardMarker[0] == QMK_METRIC_MARKER || CardMarker[1] == QMK_METRIC_MARKER) isMetricEncoded = 1;
    return db_fclose(f) == 0;
}

// A colour "R G B" after key; false when not all three are there.
bool colourAfter(const char* text, const char* key, int rgb[3]) {
    // The first match anywhere in the text counts, so a new key must not be the tail of a longer
    // one: "TS=" would hit "CHARTTS=". The %i format also takes hexadecimal with 0x and reads a
    // leading zero as octal.
    const char* at = strstr(text, key);
    return at && sscanf(at + strlen(key), "%i %i %i", &rgb[0], &rgb[1], &rgb[2]) == 3;
}

void intAfter(const char* text, const char* key, int* value, long lo = INT_MIN, long hi = INT_MAX) {
    // An absent key leaves the setting alone, but a key with no number after it gives 0, as strtol
    // does, before the limits are applied.
    const char* at = strstr(text, key);
    if (!at) return;
    long v = strtol(at + strlen(key), nullptr, 10);
    *value = (int)(v < lo ? lo : v > hi ? hi : v);
}

void textColourAfter(const char* text, const char* key, int* value) {
    int c[3];
    // Red goes into the low byte: "0 0 255" gives 0xFF0000.
    if (colourAfter(text, key, c)) *value = (c[0] & 0xFF) | (c[1] & 0xFF) << 8 | (c[2] & 0xFF) << 16;
}

void quadColourAfter(const char* text, const char* key, CL_RGBQUAD* value) {
    int c[3];
    if (colourAfter(text, key, c)) *value = {(U8)c[2], (U8)c[1], (U8)c[0], 0};
}

}  // namespace

int QMKToZvlInit(const char* folder) {
    InitCalled = 1;
    // Level numbers repeat from card to card, so the sub-file bounds held for the old card must be
    // marked as not loaded.
    CurSubFileLev = -1;
    InitReadBuffer(1);
    snprintf(QMKPath, sizeof QMKPath, "%s", folder);
    if (!readSetup(folder) || !readGridDefinitions(folder)) return 0;
    ByteSwapNeeded = 0;
    // AllocateImageTileBuffer overwrites MAXBUFFEREDIMAGETILES, so the wanted count is kept apart
    // for later mode changes.
    InitialImageTileSize = MAXBUFFEREDIMAGETILES;
    AllocateImageTileBuffer(InitialImageTileSize);
    s_iImageMode = 0;
    LoadZvlParms(folder);
    LoadZvlSymList(folder);
    return UTMZone;
}

void QMKToZvlClose(void) {
    GetQMKImageTerminate();
    // Cached tiles are looked up by level and cell alone; left in place, they would answer for the
    // next card.
    ClearTorvaneTileBuffer();
    CurSubFileLev = -1;
    InitReadBuffer(1);
    FreeImageTileBuffer();
}

// Sets none of the card globals, unlike readSetup. A file shorter than the record still returns
// true, with an empty name.
bool QMKGetCardName(const char* folder, char* name, int size) {
    if (size > 0) name[0] = '\0';
    char path[300];
    snprintf(path, sizeof path, "%ssetup.bin", folder);
    FILE* f = db_fopen(path, "rb");
    if (!f) return false;
    U8 record[kSetupRecordBytes] = {};
    if (fread(record, 1, sizeof record, f) == sizeof record && size > 0) {
        const int n = size - 1 < 12 ? size - 1 : 12;
        memcpy(name, record + 12, (size_t)n);
        name[n] = '\0';
    }
    db_fclose(f);
    return true;
}

int LoadZvlParms(const char* folder) {
    char path[300];
    snprintf(path, sizeof path, "%sZvlParm.txt", folder);
    FILE* f = db_fopen(path, "rb");
    if (!f) return 0;
    long length = -1;
    if (fseek(f, 0, SEEK_END) != 0 || (length = ftell(f)) < 0 || fseek(f, 0, SEEK_SET) != 0) {
        db_fclose(f);
        return 0;
    }
    char* text = static_cast<char*>(cl_malloc((size_t)length + 2));
    if (!text) {
        db_fclose(f);
        return 0;
    }
    const size_t got = fread(text, 1, (size_t)length, f);
    db_fclose(f);
    // The text ends after the bytes really read, so a short read cannot expose the unset rest of
    // the block to strstr.
    text[got] = '\0';
    text[got + 1] = '\0';

    intAfter(text, "DBUG=", &AllowDbug);
    // The read cache and the image tile buffer come from the heap: no setting may ask for more.
    const long room = ClFreeMemorySize();
    intAfter(text, "READBUF=", &READ_BUFFER_SIZE, 0, room);
    intAfter(text, "IMAGEBUF=", &MAXBUFFEREDIMAGETILES, 0, room / QMK_IMAGE_TILE_BYTES);
    intAfter(text, "SDF=", &SameDepthFilterBase);
    intAfter(text, "DDF=", &DiffDepthFilterBase);
    intAfter(text, "CHARTTS=", &ChartTextSize);
    intAfter(text, "CITYTS=", &CityTextSize);
    intAfter(text, "LAKETS=", &LakeTextSize);
    textColourAfter(text, "CHARTTC=", &ChartTextColor);
    textColourAfter(text, "CITYTC=", &CityTextColor);
    textColourAfter(text, "LAKETC=", &LakeTextColor);
    quadColourAfter(text, "HDC=", &HazardDepthColor);
    quadColourAfter(text, "DOC=", &DepthOffsetColor);
    quadColourAfter(text, "SRC=", &StandardResColor);
    quadColourAfter(text, "OVC=", &OrvidaColor);
    intAfter(text, "MXCOS=", &MAX_CHARTOBJECT_SCALE);
    intAfter(text, "MXCTS=", &MAX_CHARTTEXT_SCALE);
    intAfter(text, "MNLTS=", &MIN_LAKENAME_TEXT_SCALE);
    intAfter(text, "MNCTYTS=", &MIN_CITY_TEXT_SCALE);
    intAfter(text, "MXCTLS=", &MAX_CONTOURLINE_SCALE);
    intAfter(text, "MXCTTS=", &MAX_CONTOURTEXT_SCALE);
    cl_free(text);
    return 1;
}

int LoadZvlSymList(const char* folder) {
    char path[300];
    cardFile(path, sizeof path, folder, "symls2.bin");
    bool wide = true;
    FILE* f = db_fopen(path, "rb");
    if (!f) {
        cardFile(path, sizeof path, folder, "symlst.bin");
        wide = false;
        f = db_fopen(path, "rb");
    }
    if (!f) return 0;
    // The two numbers are the lowest and highest symbol: 100 and 349 give 250 entries, the first
    // for symbol 100. With hi below lo no entry is read.
    const S16 lo = cl_freadS16(f), hi = cl_freadS16(f);
    const int n = hi - lo + 1;
    if (n > (wide ? QMK_MAX_SYMBOLS : QMK_MAX_BYTE_SYMBOLS)) {
        log_me("lake card %s: %d symbols do not fit the table", folder, n);
        db_fclose(f);
        return 0;
    }
    minsym = lo;
    maxsym = hi;
    for (int i = 0; i < n; i++) {
        if (wide) {
            SymDep[i].depth1 = cl_freadS16(f);
            SymDep[i].depth2 = cl_freadS16(f);
        } else {
            U8 pair[2] = {0, 0};
            db_fread(pair, 1, 2, f);
            SymDep[i].depth1 = pair[0];
            SymDep[i].depth2 = pair[1];
        }
    }
    db_fclose(f);
    return 1;
}

// Cuts the prefix to two characters. ImageLibraryIndex keeps the prefix it was built with until
// grid definitions are read again.
void QMKSelectMap(const char* prefix) {
    snprintf(MapPrefix, sizeof MapPrefix, "%s", prefix);
}

long QmkZvl_lGetUtmZoneHemisphere(void) {
    return s_lUTMZoneHemisphere;
}

void SetQMKImageMode(int mode) {
    if (mode == s_iImageMode) return;
    s_iImageMode = mode;
    // An existing buffer keeps its size and is only emptied; a new one is sized by the mode. An
    // InitialImageTileSize of 9 gives 9, 4 or 0 tiles.
    if (ImageTileBuffer) {
        ClearImageTileBuffer();
        return;
    }
    AllocateImageTileBuffer(mode == 1 ? InitialImageTileSize : mode == 2 ? InitialImageTileSize / 2 : 0);
}

int IsQuarvisMetric(void) {
    return isMetricEncoded;
}

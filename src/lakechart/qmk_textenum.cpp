/*
 * Answers a position query with a series of texts. QMKBeginEnumObjectsText stores the query in a
 * handle and sets the global search box; the first QMKEnumNextObjectText picks the grid level,
 * then either looks for the largest lake or probes the tiles for a depth and starts the navigation
 * aid enumeration that later calls drain. The probe keeps its bounds and open tile file in
 * globals, so it must not run in the middle of another tile walk.
 */
#include "lakechart/qmk_textenum.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_objtext.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/qmk_tiles.h"

namespace {

constexpr int kFarAway = 1000000000;


void copyTextCut(char* buffer, int maxLen, const char* text, int length) {
    const int n = length < maxLen ? length : maxLen;
    if (n > 0) memcpy(buffer, text, (size_t)n);
    buffer[n > 0 ? n : 0] = '\0';
}

// Takes the first level whose scale is not above the one asked for: levels of 40, 10 and 2.5 give
// level 1 at scale 12, and the last level at scale 1. NumGrids must be at least 1.
int queryLevel(double scale) {
    for (int i = 0; i < NumGrids; i++)
        if (GridDefs[i].dScale <= scale) return i;
    return NumGrids - 1;
}

// A depth answer and where it was found.
struct DepthAnswer {
    bool found = false;
    char text[64];
    int cell = 0, column = 0, row = 0;
    CL_RGBQUAD colour = {};
};

// The depth probeDepths over the sub-files of the level: the nearest exact depth, else the range at the
// position.
void probeDepths(QMKTextEnum* e, int maxLen, DepthAnswer* exact, DepthAnswer* range) {
    // Distance of the best exact depth so far, as columns plus rows in pixels, carried over tiles
    // and sub-files. 0 means a depth at the position itself and ends all the loops.
    int D = kFarAway;
    const int level = e->level;
    const double levelScale = GridDefs[level].dScale;
    const int side = CL_iTrunc(e->radius);
    for (char letter = 'A'; letter <= MaxSubFileID && D > 0; letter++) {
        // The test overwrites its letter with MaxSubFileID when the level has no such sub-file, so
        // it gets a copy; a changed copy means there are no further ones.
        char at = letter;
        if (!ImageBoundsInFileBounds(level, &at)) {
            if (at != letter) break;
            continue;
        }
        CL_POINT walk;
        if (!GetQMKImageInit(side, side, e->x, e->y, levelScale, level, letter, 0, 0, 0, 0, 0, &walk)) continue;
        while (maxLen > 0 && D > 0) {
            int error = 0;
            QMKImageTile* tile = GetQMKImageTile(&walk, level, nullptr, &error);
            if (!tile) break;
            const double tw = (double)tile->xmx - tile->xmn, th = (double)tile->ymx - tile->ymn;
            // Metres become pixels of the tile: 300 m east of the west edge of a 256-pixel tile
            // 1024 m wide is column 75. Rows count from the south edge. The position can lie
            // outside the tile.
            const int px = CL_iTrunc((e->x - (double)tile->xmn) * tile->TileWidth / tw);
            const int py = CL_iTrunc((e->y - (double)tile->ymn) * tile->TileHeight / th);
            CL_RGBQUAD colour;
            char text[64];
            const int kind = GetTileElevAtPoint(px, py, tile, &colour, text);
            if (kind == 2) {
                D = 0;
                *exact = {true, {}, tile->cell, px, py, colour};
                memcpy(exact->text, text, sizeof text);
            } else if (kind == 1 && text[0]) {
                // Land and plain water carry no text: they are no answer.
                *range = {true, {}, tile->cell, px, py, colour};
                memcpy(range->text, text, sizeof text);
            }
            // Rings of growing column offset; a ring wider than the tile finds nothing more.
            const long long pr = e->pixelRadius < 0 ? tile->TileWidth : e->pixelRadius;
            const long long limit = (long long)tile->TileWidth + tile->TileHeight + 2;
            // Half the pixel radius, capped by the tile size: 20 pixels give R 10 and offsets up
            // to 9.
            const int R = (int)(pr / 2 < limit ? pr / 2 : limit);
            // Column px + r, then px - r; in each the rows py + 1, py - 1, then py +- k: a later
            // probeDepths only wins when strictly nearer.
            for (int r = 1; r < R && r + 1 < D; r++) {
                // The nearest point of a column is r + 1 away, since k starts at 1. A depth at r
                // 3, k 2 sets D to 5, and after that only sums up to 4 are tried.
                for (int sign : {1, -1}) {
                    const int cx = CL_iNarrow((long long)px + sign * r);
                    for (int k = 1; k < R && r + k < D; k++) {
                        for (int ks : {1, -1}) {
                            if (r + k >= D) break;
                            const int cy = CL_iNarrow((long long)py + ks * k);
                            if (GetTileElevAtPoint(cx, cy, tile, &colour, text) == 2) {
                                D = r + k;
                                *exact = {true, {}, tile->cell, cx, cy, colour};
                                memcpy(exact->text, text, sizeof text);
                            }
                        }
                    }
                }
            }
            cl_free(tile);
        }
        GetQMKImageTerminate();
    }
}

// The lake of the largest population left in the enumeration.
int largestLakeName(QMKTextEnum* e, char* buffer, int maxLen) {
    QMKObject* best = nullptr;
    QMKObject* o;
    // Each object enumerated belongs to this loop, which frees all but the best. The enumeration
    // is run to its end, and of equal populations the first wins.
    while (QMKEnumNextName(e->objects, &o)) {
        if (o->textLen > 0 && o->text[0] && o->priority > 0 && (!best || o->priority > best->priority)) {
            if (best) cl_free(best);
            best = o;
        } else {
            cl_free(o);
        }
    }
    if (!best) return 0;
    copyTextCut(buffer, maxLen, best->text, best->textLen);
    cl_free(best);
    return 1;
}

int nextQueryText(QMKTextEnum* e, char* buffer, int maxLen) {
    if (!e->objects) return 0;
    if (e->namesOnly) return largestLakeName(e, buffer, maxLen);
    QMKObject* o;
    if (!QMKEnumNextObject(e->objects, &o)) return 0;
    if (o->textLen > 0) {
        copyTextCut(buffer, maxLen, o->text, o->textLen);
    } else {
        char name[1025];
        if (QMKGetObjectNameFromID(o->value, name)) copyTextCut(buffer, maxLen, name, (int)strlen(name));
    }
    cl_free(o);
    return 1;
}

}  // namespace

int QMKBeginEnumObjectsText(int x, int y, double radius, double scale, QMKTextEnum** handle) {
    *handle = nullptr;
    // The box reaches one metre past the rounded radius: 25.6 gives d 26 and a box of 27 m each
    // way. The tile walk and sub-file test read it from ZvlImageBounds.
    const int d = CL_iTrunc(radius + 0.5);
    ZvlImageBounds = {CL_iNarrow((long long)x - d - 1), CL_iNarrow((long long)y - d - 1), CL_iNarrow((long long)x + d + 1),
                      CL_iNarrow((long long)y + d + 1)};
    QMKTextEnum* e = static_cast<QMKTextEnum*>(cl_malloc(sizeof(QMKTextEnum)));
    if (!e) return 0;
    memset(e, 0, sizeof *e);
    e->firstCall = 1;
    e->x = x;
    e->y = y;
    e->radius = radius;
    e->scale = scale;
    // A scale that gives no pixel size leaves the radius unbounded: the probeDepths bounds it by a tile.
    const double pixels = radius / scale;
    e->pixelRadius = isfinite(pixels) && pixels >= 0 && pixels < 2147483647.0 ? (int)pixels : -1;
    WantExtendedText = 1;
    *handle = e;
    return 1;
}

int QMKEnumNextObjectText(QMKTextEnum* e, char* buffer, int maxLen) {
    MinPopulation = 0;
    if (!e || !buffer || maxLen < 0) return 0;
    if (!e->firstCall) return nextQueryText(e, buffer, maxLen);
    // Cleared before any later return, so a first call that fails is not repeated; if it failed
    // for lack of grids, later calls find objects NULL and return 0.
    e->firstCall = 0;
    e->depthKind = 0;
    if (NumGrids < 1) return 0;
    e->level = queryLevel(e->scale);
    if (e->level < MaxDepthLayer) {
        QMKBeginEnumObjects(e->x, e->y, e->radius, e->scale, QMK_KIND_LAKE, &e->objects);
        e->namesOnly = 1;
        return nextQueryText(e, buffer, maxLen);
    }
    DepthAnswer exact, range;
    probeDepths(e, maxLen, &exact, &range);
    const DepthAnswer* answer = exact.found ? &exact : range.found ? &range : nullptr;
    if (answer) {
        copyTextCut(buffer, maxLen, answer->text, (int)strlen(answer->text));
        e->depthKind = exact.found ? 1 : 2;
        e->tileCell = answer->cell;
        e->pixelColumn = answer->column;
        e->pixelRow = answer->row;
        e->depthColour = answer->colour;
    }
    // Started even when a depth was found, so that the following call goes on with the navigation
    // aids; this call then returns the depth without taking one.
    QMKBeginEnumObjects(e->x, e->y, e->radius, e->scale, QMK_KIND_NAVAID, &e->objects);
    if (answer) return 1;
    return nextQueryText(e, buffer, maxLen);
}

void QMKEndEnumObjectsText(QMKTextEnum* e) {
    if (!e) return;
    if (e->objects) QMKEndEnumObjects(e->objects);
    else GetObjectText(nullptr, nullptr);
    cl_free(e);
}

int QMKGetObjectNameFromID(int symbol, char* buffer) {
    char path[300];
    const int n = snprintf(path, sizeof path, "%s%sobjlst.txt", QMKPath, MapPrefix);
    if (n <= 0 || n >= (int)sizeof path) return 0;
    FILE* f = db_fopen(path, "rb");
    if (!f) return 0;
    char bytes[1024];
    const int got = (int)fread(bytes, 1, sizeof bytes, f);
    db_fclose(f);
    char key[24];
    // The bar and comma are part of the key, so 12 does not match inside 112 or 123. From
    // "|12,Buoy" up to the carriage return the name is "Buoy".
    const int k = snprintf(key, sizeof key, "|%d,", symbol);
    for (int i = 0; i + k <= got; i++) {
        if (memcmp(bytes + i, key, (size_t)k) != 0) continue;
        int end = i + k;
        while (end < got && bytes[end] != '\r') end++;
        memcpy(buffer, bytes + i + k, (size_t)(end - i - k));
        buffer[end - i - k] = '\0';
        return 1;
    }
    return 0;
}

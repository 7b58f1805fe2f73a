/*
 * Enumerates the point objects and names of a lake card that lie in a square around a position.
 * QMKBeginEnumObjects opens the file for the requested kind, reads its trailer and starts a cell
 * walk; the two next-item functions then take records from the loaded cell buffer and have
 * QMKNextCellGroup load another when it runs out. An item comes back as its own heap block, so it
 * outlives the cell buffer and the handle, which QMKEndEnumObjects releases. The grid globals are
 * shared state, set again before each cell load.
 */
#include "lakechart/qmk_objects.h"

#include <stddef.h>
#include <string.h>

#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_objtext.h"
#include "lakechart/qmk_setup.h"

int MinPopulation = 0;
int MaxNamesPerTile = 2147483647;
// Bounds of the cell group loaded last, whichever reader asked for it; QMKNextCellGroup overwrites
// it on each successful load.
MNMXCORL GridCellBounds;

namespace {


// Read sites of the point files and of the name files: trailer, index block, group head, records.
int pointTags[3] = {18, 19, 20};
int nameTags[3] = {21, 22, 23};

// The file of a kind; false when no name fits.
bool enumObjectFile(int kind, double scale, char path[300]) {
    const char* name = "pnts.bin";
    char shields[32];
    if (kind == QMK_KIND_LAKE) {
        name = "lnames.bin";
    } else if (kind == QMK_KIND_CITY) {
        name = "cities.bin";
    } else if (kind == QMK_KIND_SHIELD) {
        if (NumGrids < 1) return false;
        const double g = scale < 800 ? scale : 800;
        int level = NumGrids - 1;
        // Takes the first level whose dScale does not exceed g, and the last level when none
        // qualifies. With dScale values of 1600, 400 and 100, a scale of 1000 is capped to 800 and
        // picks index 1.
        for (int i = 0; i < NumGrids; i++) {
            if (GridDefs[i].dScale <= g) {
                level = i;
                break;
            }
        }
        snprintf(shields, sizeof shields, "%dS.bin", GridDefs[level].FileNumber);
        name = shields;
    }
    const int n = snprintf(path, 300, "%s%s%s", QMKPath, MapPrefix, name);
    return n > 0 && n < 300;
}

// Copies at most max bytes of a field up to its first NUL, and the NUL.
int copyNameField(char* to, const char* from, int max) {
    int n = 0;
    while (n < max && from[n]) n++;
    memcpy(to, from, (size_t)n);
    to[n] = '\0';
    return n;
}

// Builds an item as one block, fields and text together, so a single cl_free releases it. text may
// be null when textLen is 0; null comes back when the heap is exhausted.
QMKObject* newEnumObject(int kind, int value, int priority, int code, int x, int y, const char* text, int textLen) {
    QMKObject* o = static_cast<QMKObject*>(cl_malloc(offsetof(QMKObject, text) + (size_t)textLen + 1));
    if (!o) return nullptr;
    o->kind = kind;
    o->value = value;
    o->priority = priority;
    o->code = code;
    o->x = x;
    o->y = y;
    o->textLen = textLen;
    if (textLen > 0) memcpy(o->text, text, (size_t)textLen);
    o->text[textLen] = '\0';
    return o;
}

void dropCellBuffer(QMKObjectEnum* e) {
    if (e->buffer) cl_free(e->buffer);
    e->buffer = nullptr;
}

// The next cell group of the enumeration, with the grid globals of its level restored: another
// reader (the contour labels, a depth probe) may have changed them between two calls.
bool nextEnumGroup(QMKObjectEnum* e, int recordBytes, int tags[3]) {
    dropCellBuffer(e);
    // The end is sticky: once over is set, later calls return without touching the file or the
    // walk.
    if (e->over) return false;
    SetGridVals(e->level);
    e->buffer = QMKNextCellGroup(e->file, e->length, e->header, e->rect, &e->walk, recordBytes, tags, &e->over);
    e->cell = e->buffer ? e->buffer->cell : -1;
    return e->buffer != nullptr;
}

}  // namespace

void QMKRecordPosition(const MNMXCORL& cell, int xOffset, int yOffset, int* x, int* y) {
    // Offsets are first cut to thousandths of the cell: 2509 in a cell 2000 wide becomes 250, then
    // 250 * 2000 / 1000 = 500 past the west edge. The 64-bit products keep large cells from
    // overflowing.
    const S64 w = (S64)cell.xmx - cell.xmn, h = (S64)cell.ymx - cell.ymn;
    *x = CL_iNarrow(cell.xmn + ((S64)(xOffset / 10) * w) / 1000);
    *y = CL_iNarrow(cell.ymn + ((S64)(yOffset / 10) * h) / 1000);
}

bool QMKReadObjHeader(FILE* file, long* length, OBJFILEHEADER* header, int* level, int tag) {
    if (db_fseek(file, 0, SEEK_END) != 0) return false;
    *length = db_ftell(file);
    if (*length < (long)sizeof(OBJFILEHEADER) || db_fseek(file, *length - (long)sizeof(OBJFILEHEADER), SEEK_SET) != 0 ||
        db_fread(header, tag, (int)sizeof(OBJFILEHEADER), file) != (int)sizeof(OBJFILEHEADER))
        return false;
    // A block of more than 65 entries would overrun the index scratch.
    if (header->NumPerIndexRec < 1 || header->NumPerIndexRec > QMK_MAX_PER_INDEX_REC || header->NumIndexLevs < 1 ||
        header->NumIndexLevs > QMK_MAX_INDEX_LEVELS || header->FirstIndexLoc < 0 || header->FirstIndexLoc >= *length)
        return false;
    // Without a level pointer the GridID is not looked up: text.bin is keyed by object number, so
    // its reader has no level to ask for.
    if (!level) return true;
    for (int i = 0; i < NumGrids; i++) {
        if (GridDefs[i].FileNumber == header->GridID) {
            *level = i;
            return true;
        }
    }
    return false;
}

QMKCellBuffer* QMKNextCellGroup(FILE* file, long length, const OBJFILEHEADER& header, const MNMXCORL& rect,
                                CL_POINT* walk, int recordBytes, int tags[3], bool* over) {
    const QMKCellIndex index{file,         length, header.NumPerIndexRec, header.NumIndexLevs, header.FirstIndexLoc,
                             0,            tags[0], tags[1]};
    for (;;) {
        int n;
        if (!QMKWalkNext(walk, rect, &n)) break;
        long at = 0;
        int jump = 0;
        // A found group's byte length arrives in the global ID_Length, which is read below before
        // another search can replace it.
        const QMKCellSearch found = QMKFindCell(index, n, &at, &jump);
        if (found == QMKCellSearch::End) break;
        if (found == QMKCellSearch::Jump) {
            if (!QMKWalkJump(walk, rect, n, jump)) break;
            continue;
        }
        if (found == QMKCellSearch::Missing) continue;
        // Only whole records count: a group of 160 bytes holds two 76-byte records, and the 8
        // bytes left over are not read. A count of zero still yields a buffer, which the next-item
        // functions step past.
        const int count = ID_Length.Length / recordBytes;
        QMKCellBuffer* b =
            static_cast<QMKCellBuffer*>(cl_malloc(offsetof(QMKCellBuffer, records) + (size_t)count * recordBytes + 1));
        if (!b) break;
        const int bytes = count * recordBytes;
        if (bytes > 0 && (db_fseek(file, at, SEEK_SET) != 0 || db_fread(b->records, tags[2], bytes, file) != bytes)) {
            cl_free(b);
            break;
        }
        b->cell = n;
        b->count = count;
        b->next = 0;
        b->namesYielded = 0;
        GetGridBounds(n, &b->bounds);
        GridCellBounds = b->bounds;
        return b;
    }
    *over = true;
    return nullptr;
}

int QMKBeginEnumObjects(int x, int y, double halfSize, double scale, int kind, QMKObjectEnum** handle) {
    *handle = nullptr;
    nGridCol = 0;
    QMKObjectEnum* e = static_cast<QMKObjectEnum*>(cl_malloc(sizeof(QMKObjectEnum)));
    if (!e) return 0;
    memset(e, 0, sizeof *e);
    const int absKind = kind < 0 ? -kind : kind;
    char path[300];
    e->file = enumObjectFile(absKind, scale, path) ? db_fopen2(path) : nullptr;
    if (!e->file) {
        cl_free(e);
        return 0;
    }
    if (!QMKReadObjHeader(e->file, &e->length, &e->header, &e->level, 29)) {
        db_fclose(e->file);
        cl_free(e);
        return 0;
    }
    SetGridVals(e->level);
    // The square reaches the rounded half size to each side: 99.6 gives 100. The sums are formed
    // in 64 bits before they are narrowed.
    const int h = CL_iTrunc(halfSize + 0.5);
    e->x = x;
    e->y = y;
    e->rect = {CL_iNarrow((S64)x - h), CL_iNarrow((S64)y - h), CL_iNarrow((S64)x + h), CL_iNarrow((S64)y + h)};
    e->walk = QMKWalkStart(e->rect);
    e->cell = -1;
    e->kind = kind;
    *handle = e;
    return 1;
}

int QMKEnumNextObject(QMKObjectEnum* e, QMKObject** object) {
    *object = nullptr;
    if (!e) return 0;
    const int wanted = e->kind < 0 ? -e->kind : e->kind;
    for (;;) {
        if (!e->buffer || e->buffer->next >= e->buffer->count) {
            if (!nextEnumGroup(e, QMK_POINTREC_BYTES, pointTags)) return 0;
            continue;
        }
        POINTREC r;
        // next moves on before the tests, so a rejected record is not seen again. The copy gives
        // the record its proper alignment, which the raw bytes do not promise.
        memcpy(&r, e->buffer->records + (size_t)e->buffer->next++ * QMK_POINTREC_BYTES, sizeof r);
        QMKObjectRec rec;
        DecodePointRec(&rec, &r);
        int x, y;
        QMKRecordPosition(e->buffer->bounds, r.XOffset, r.YOffset, &x, &y);
        if (x < e->rect.xmn || x > e->rect.xmx || y < e->rect.ymn || y > e->rect.ymx) continue;
        if (rec.type != wanted) continue;
        char* text = nullptr;
        int textLen = 0;
        // The signed kind is tested, so negative requests get empty text. Text from GetObjectText
        // is a heap block of its own; newEnumObject copies it and it is freed here.
        if (e->kind > 2) textLen = GetObjectText(&rec, &text);
        QMKObject* o = newEnumObject(rec.type, rec.value, 16, 1, x, y, text, textLen);
        if (text) cl_free(text);
        if (!o) {
            // Heap failure ends the enumeration for good rather than skipping one item.
            e->over = true;
            dropCellBuffer(e);
            return 0;
        }
        *object = o;
        return 1;
    }
}

int QMKEnumNextName(QMKObjectEnum* e, QMKObject** object) {
    *object = nullptr;
    if (!e) return 0;
    const int wanted = e->kind < 0 ? -e->kind : e->kind;
    for (;;) {
        QMKCellBuffer* b = e->buffer;
        // b is fetched anew on each pass because nextEnumGroup frees the old buffer. Reaching
        // MaxNamesPerTile abandons the rest of the cell; names passed over by kind or position do
        // not count towards it.
        if (!b || b->next >= b->count || b->namesYielded >= MaxNamesPerTile) {
            if (!nextEnumGroup(e, QMK_NAMEREC_BYTES, nameTags)) return 0;
            continue;
        }
        NAMEREC r;
        memcpy(&r, b->records + (size_t)b->next++ * QMK_NAMEREC_BYTES, sizeof r);
        if (r.Population < MinPopulation) {
            // Names run in descending population: the rest of the cell is smaller still.
            b->next = b->count;
            continue;
        }
        int x, y;
        QMKRecordPosition(b->bounds, r.XOffset, r.YOffset, &x, &y);
        if (r.NameType + 10 != wanted || x < e->rect.xmn || x > e->rect.xmx || y < e->rect.ymn || y > e->rect.ymx)
            continue;
        // The length stays within the field whatever the record claims.
        char text[QMK_NAME_TEXT];
        // A TextLen of 80 is held to 67 and one of -5 to 0; copyNameField may stop earlier at a
        // NUL.
        const int limit = r.TextLen < 0 ? 0 : r.TextLen > QMK_NAME_TEXT - 1 ? QMK_NAME_TEXT - 1 : r.TextLen;
        const int textLen = copyNameField(text, r.Text, limit);
        int code = 1;
        if (r.NameType == 2) {
            // Reads leading digits only: 07 gives 7, a 4 followed by a letter gives 4, and no
            // leading digit gives 0.
            code = 0;
            for (char c : r.Code) {
                if (c < '0' || c > '9') break;
                code = code * 10 + (c - '0');
            }
        }
        QMKObject* o = newEnumObject(r.NameType + 10, r.NameType, r.Population, code, x, y, text, textLen);
        if (!o) {
            e->over = true;
            dropCellBuffer(e);
            return 0;
        }
        b->namesYielded++;
        *object = o;
        return 1;
    }
}

void QMKEndEnumObjects(QMKObjectEnum* e) {
    // Closes text.bin, which text lookups keep open between items; this happens even for a null
    // handle.
    GetObjectText(nullptr, nullptr);
    if (!e) return;
    if (e->file) db_fclose(e->file);
    dropCellBuffer(e);
    cl_free(e);
}

int QMKGetNavaidData(const QMKObject* object, int* x, int* y, int* value) {
    if (!object || object->kind != QMK_KIND_NAVAID) return 0;
    *x = object->x;
    *y = object->y;
    *value = object->value;
    return 1;
}

// A kind of 0 accepts any object. buffer must hold maxLen + 1 characters, as the NUL goes after
// the text. On refusal the outputs stay untouched, and the 0 returned is the same as for an object
// with empty text.
int QMKGetChartText(const QMKObject* object, int kind, int* x, int* y, char* buffer, int maxLen) {
    if (!object || (kind != 0 && kind != object->kind)) return 0;
    *x = object->x;
    *y = object->y;
    int n = object->textLen < maxLen ? object->textLen : maxLen;
    if (n < 0) n = 0;
    memcpy(buffer, object->text, (size_t)n);
    buffer[n] = '\0';
    return n;
}

int QMKGetHighwayShieldData(void) {
    return 1;
}

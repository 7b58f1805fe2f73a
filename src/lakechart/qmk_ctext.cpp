/*
 * Reads the stored characters of contour depth labels and draws them as whole labels, one sub-file
 * at a time. QMKContourLabelPass goes through the sub-file letters: it sets up the reader, fetches
 * cells until none is left, has each cell's records joined into labels, and closes the reader.
 * Set-up and fetch share the open file, its header, the end flag and the image-frame globals, so
 * one reader exists at a time and set-up has to come before the first fetch.
 */
#include "lakechart/qmk_ctext.h"

#include <stddef.h>
#include <string.h>

#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_labels.h"
#include "lakechart/qmk_objtext.h"
#include "lakechart/qmk_setup.h"

FILE* FidIndexCT = nullptr;
OBJFILEHEADER CTextFileHeader;

namespace {

long s_ctextLength = 0;
// True whenever there is nothing to fetch: before set-up, after a failed one, at the end of the
// walk and after a failed allocation.
bool s_ctextOver = true;
int s_labelsHanded = 0;  // labels handed to DisplayTextChar for the sub-file in progress


void freeTextFilter() {
    if (TextInImageBuffer) cl_free(TextInImageBuffer);
    TextInImageBuffer = nullptr;
    nTextInImage = 0;
}

void closeCTextFile() {
    if (FidIndexCT) db_fclose(FidIndexCT);
    FidIndexCT = nullptr;
}

// A label being joined from its character records.
struct CTextLabel {
    char chars[4];
    int n = 0;
    S64 sumX = 0, sumY = 0, sumAngle = 0;
    int size = 0;
    bool keep = false;     // '!' was its last record
    bool overlong = false; // more than four characters: what it should read is unknown
};

// Places a label at the mean of its characters' offsets and angles: X offsets 4000, 4100 and 4200
// give 4100. The n test also keeps an empty label, as before a cell's first record, from dividing
// by zero.
void drawCTextLabel(QMKPostRotationContext* context, const QMKCTextTile* tile, const CTextLabel& l) {
    if (l.n < 1 || l.overlong) return;
    const int mx = (int)(l.sumX / l.n), my = (int)(l.sumY / l.n), angle = (int)(l.sumAngle / l.n);
    const MNMXCORL cell = {tile->xmn, tile->ymn, tile->xmx, tile->ymx};
    int x, y;
    // The vertical offset counts down from the north edge.
    QMKRecordPosition(cell, mx, 10000 - my, &x, &y);
    s_labelsHanded++;
    DisplayTextChar(context, l.chars, l.n, x, y, angle, l.size, l.keep ? 1 : 0);
}

}  // namespace

void GetQMKCTextInit(int w, int h, int cx, int cy, double m, CL_POINT* walkPosition, char letter) {
    ImageWidth = w;
    ImageHeight = h;
    ZvlImageCenter = {w / 2, h / 2};
    MetersPerPixel = m;
    ZvlImageCenterWorld = {cx, cy};
    nGridCol = 0;
    s_ctextOver = true;
    closeCTextFile();
    char path[300];
    // snprintf returns the length it wanted, so a result of sizeof path or more means a cut name,
    // which is not opened.
    const int n = snprintf(path, sizeof path, "%s%sctext%c.bin", QMKPath, MapPrefix, letter);
    FidIndexCT = n > 0 && n < (int)sizeof path ? db_fopen2(path) : nullptr;
    int level = -1;
    if (!FidIndexCT || !QMKReadObjHeader(FidIndexCT, &s_ctextLength, &CTextFileHeader, &level, 28)) {
        closeCTextFile();
        freeTextFilter();
        nGridCol = 0;
        return;
    }
    // The header's GridID is overwritten with the level index, because each fetch passes it to
    // SetGridVals.
    CTextFileHeader.GridID = level;
    SetGridVals(level);
    nTextInImage = 0;
    const int hw = CL_iTrunc(m * (w / 2)), hh = CL_iTrunc(m * (h / 2));
    ZvlImageBounds = {CL_iNarrow((S64)cx - hw - 1), CL_iNarrow((S64)cy - hh - 1), CL_iNarrow((S64)cx + hw + 1),
                      CL_iNarrow((S64)cy + hh + 1)};
    *walkPosition = QMKWalkStart(ZvlImageBounds);
    SameDepthFilter = CL_iTrunc(SameDepthFilterBase * m);
    DiffDepthFilter = CL_iTrunc(DiffDepthFilterBase * m);
    if (!TextInImageBuffer)
        TextInImageBuffer =
            static_cast<QMKTextInImage*>(cl_malloc(sizeof(QMKTextInImage) * (size_t)QMK_MAX_TEXT_IN_IMAGE));
    s_ctextOver = false;
}

QMKCTextTile* GetQMKCTextTile(CL_POINT* walkPosition) {
    if (!FidIndexCT || s_ctextOver) return nullptr;
    // The grid globals are shared, so the level is set again at each fetch, whatever ran since the
    // last one.
    SetGridVals(CTextFileHeader.GridID);
    if (nGridCol == 0) return nullptr;
    int tags[3] = {15, 16, 17};
    QMKCellBuffer* b = QMKNextCellGroup(FidIndexCT, s_ctextLength, CTextFileHeader, ZvlImageBounds, walkPosition,
                                        QMK_CTEXTREC_BYTES, tags, &s_ctextOver);
    if (!b) return nullptr;
    QMKCTextTile* t = static_cast<QMKCTextTile*>(
        cl_malloc(offsetof(QMKCTextTile, records) + sizeof(CTEXTREC) * (size_t)(b->count > 0 ? b->count : 1)));
    if (!t) {
        cl_free(b);
        // Running out of memory ends the walk: later fetches return NULL as well.
        s_ctextOver = true;
        return nullptr;
    }
    t->cell = b->cell;
    t->subFile = currentSubFileID;
    t->count = b->count;
    t->walk = *walkPosition;
    t->xmn = b->bounds.xmn;
    t->ymn = b->bounds.ymn;
    t->xmx = b->bounds.xmx;
    t->ymx = b->bounds.ymx;
    if (b->count > 0) memcpy(t->records, b->records, sizeof(CTEXTREC) * (size_t)b->count);
    cl_free(b);
    return t;
}

void GetQMKCTextTerminate(void) {
    closeCTextFile();
    freeTextFilter();
    s_ctextOver = true;
}

// A record with CharIndex 0 closes the label before it, and the call after the loop closes the
// last. Records 1, 2, ! followed by 8 give a kept "12" and a plain "8".
void QMKDrawCTextTile(QMKPostRotationContext* context, const QMKCTextTile* tile) {
    CTextLabel l;
    for (int i = 0; i < tile->count; i++) {
        const CTEXTREC& r = tile->records[i];
        if (r.CharIndex == 0) {
            drawCTextLabel(context, tile, l);
            l = CTextLabel();
        }
        l.size = r.Size;
        if (r.Char == '!') {
            l.keep = true;
            continue;
        }
        // A fifth character drops the whole label, since its first four alone would show a wrong
        // depth: "112.5" is not drawn as "112.".
        if (l.n >= 4) {
            l.overlong = true;
            continue;
        }
        l.chars[l.n++] = (char)r.Char;
        l.sumX += r.XOffset;
        l.sumY += r.YOffset;
        l.sumAngle += r.Angle;
        l.keep = false;
    }
    drawCTextLabel(context, tile, l);
}

int QMKContourLabelPass(QMKPostRotationContext* context, int w, int h, int cx, int cy, double m,
                        ClAbortCallback abortCallback, void* callbackArg) {
    for (char letter = 'A'; letter <= MaxSubFileID; letter++) {
        char probe = letter;
        if (!ImageBoundsInFileBounds(-2, &probe)) {
            if (probe != letter) break;  // past the sub-files the X file knows
            continue;
        }
        currentSubFileID = letter;
        const long before = numreads;
        s_labelsHanded = 0;
        CL_POINT walk;
        GetQMKCTextInit(w, h, cx, cy, m, &walk, letter);
        bool stopped = false;
        while (QMKCTextTile* tile = GetQMKCTextTile(&walk)) {
            QMKDrawCTextTile(context, tile);
            // Freed before the callback is asked, so a stop leaves no cell behind.
            cl_free(tile);
            if (abortCallback && abortCallback(context->instance, callbackArg)) {
                stopped = true;
                break;
            }
        }
        GetQMKCTextTerminate();
        // Reads that led to no label count as not needed: numreads going from 40 to 47 adds 7.
        if (s_labelsHanded == 0) NotNeededReads += numreads - before;
        if (stopped) return 0;
    }
    return 1;
}

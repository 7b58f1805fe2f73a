/*
 * Turns raw point records into in-memory objects, finds their texts, and filters, formats and
 * draws contour depth labels; it also reads the depth under a tile pixel. GetObjectText works on a
 * record that DecodePointRec has filled, prefers its inline name and turns to text.bin only when
 * extended texts are wanted. DisplayTextChar carries a label through offset, crowding filter,
 * colour, unit conversion and rotation to the drawing call. The open text file and the list of
 * placed labels are shared state that lasts between calls.
 */
#include "lakechart/qmk_objtext.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_colors.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_labels.h"
#include "lakechart/qmk_setup.h"

int WantExtendedText = 0;
int DoFilter = 1;
int FlipText = 1;
QMKTextInImage* TextInImageBuffer = nullptr;
int nTextInImage = 0;

namespace {

// Opened on the first long-text lookup and kept for later ones until GetObjectText is called with
// a null object. The length and header below are meaningful only while it is set.
FILE* s_textFile = nullptr;
long s_textLength = 0;
OBJFILEHEADER s_textHeader;

void closeTextFile() {
    if (s_textFile) db_fclose(s_textFile);
    s_textFile = nullptr;
}

bool openTextFile() {
    if (s_textFile) return true;
    char path[300];
    const int n = snprintf(path, sizeof path, "%s%stext.bin", QMKPath, MapPrefix);
    if (n <= 0 || n >= (int)sizeof path) return false;
    s_textFile = db_fopen2(path);
    if (!s_textFile) return false;
    if (!QMKReadObjHeader(s_textFile, &s_textLength, &s_textHeader, nullptr, 18)) {
        // Closing on a bad header keeps the rule that a non-null s_textFile comes with a checked
        // header; the next lookup tries the open again.
        closeTextFile();
        return false;
    }
    return true;
}

// The long text of an object number; 0 when the file holds none.
int objectLongText(int objectNumber, char** text) {
    if (!openTextFile()) return 0;
    const QMKCellIndex index{s_textFile,
                             s_textLength,
                             s_textHeader.NumPerIndexRec,
                             s_textHeader.NumIndexLevs,
                             s_textHeader.FirstIndexLoc,
                             1,
                             19,
                             20};
    long at = 0;
    int jump = 0;
    if (QMKFindCell(index, objectNumber, &at, &jump) != QMKCellSearch::Found) return 0;
    const int length = ID_Length.Length;
    char* t = static_cast<char*>(cl_malloc((size_t)length + 1));
    if (!t) return 0;
    if (db_fseek(s_textFile, at, SEEK_SET) != 0 || db_fread(t, 20, length, s_textFile) != length) {
        cl_free(t);
        return 0;
    }
    t[length] = '\0';
    *text = t;
    return length;
}

U32 redLowestColour(U32 rgb) {
    return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

}  // namespace

int GetObjectText(const QMKObjectRec* object, char** text) {
    if (!object) {
        closeTextFile();
        return 0;
    }
    *text = nullptr;
    // The inline name wins over a long text. The 66-byte buffer covers the 64 characters a record
    // can hold plus the NUL.
    if (object->name[0]) {
        char* t = static_cast<char*>(cl_malloc(66));
        if (!t) return 0;
        const int n = (int)strnlen(object->name, 64);
        memcpy(t, object->name, (size_t)n);
        t[n] = '\0';
        *text = t;
        return n;
    }
    if (object->extFlag != 0 && WantExtendedText) return objectLongText(object->objectNumber, text);
    return 0;
}

void DecodePointRec(QMKObjectRec* to, const POINTREC* from) {
    to->objectNumber = from->ObjectID;
    to->value = from->Value;
    to->extFlag = from->TextFlag;
    to->xOffset = from->XOffset;
    to->yOffset = from->YOffset;
    // The inline text is cut at its field when it carries no NUL.
    memcpy(to->name, from->Text, sizeof from->Text);
    to->name[64] = '\0';
    to->type = QMK_KIND_NAVAID;
    // Order decides the type: a text turns a symbol into a chart text, and a negative value
    // overrides both. A value of -3 with a name becomes a shield of style 3.
    if (to->name[0] || to->extFlag == 1) to->type = QMK_KIND_CHARTTEXT;
    if (to->value < 0) {
        to->type = QMK_KIND_SHIELD;
        to->value = (S16)-to->value;
    }
}

void DecodeNameRec(NAMEREC* to, const NAMEREC* from) {
    memcpy(to, from, sizeof *to);
}

void DecodeTextRec(IDLength* to, const IDLength* from) {
    *to = *from;
}

int FilterNearbyText(int depth, int x, int y) {
    // Points outside the image pass without being remembered, so they cannot crowd out visible
    // labels.
    if (!DoFilter || !TextInImageBuffer || !PointInBound(x, y, &ZvlImageBounds)) return 0;
    for (int i = 0; i < nTextInImage; i++) {
        const QMKTextInImage& t = TextInImageBuffer[i];
        // Distance is the sum of both axes: (100, 100) and (130, 140) are 70 apart, which a limit
        // of 70 still accepts. The label placed first wins.
        const S64 d = llabs((S64)x - t.x) + llabs((S64)y - t.y);
        if (d < (t.depth == depth ? SameDepthFilter : DiffDepthFilter)) return 1;
    }
    // Once the table is full, further labels are accepted but no longer remembered.
    if (nTextInImage < QMK_MAX_TEXT_IN_IMAGE) TextInImageBuffer[nTextInImage++] = {x, y, depth};
    return 0;
}

void FormatDepthLabel(int d, char* text, int size) {
    // Without metric encoding d is in feet: 10 prints as 10 for unit 0 and as 3.0 for unit 1.
    if (!isMetricEncoded) {
        if (g_eUnitType == 0) {
            snprintf(text, (size_t)size, "%i", d);
            return;
        }
        const float m = (float)d * 0.3048f;
        if (g_eUnitType == 1)
            snprintf(text, (size_t)size, "%.1f", m);
        else if (g_eUnitType == 2)
            snprintf(text, (size_t)size, "%.1f", m * 0.5470160377285899);
        else
            snprintf(text, (size_t)size, "%.1f", m * 3.2808398544653277);
        return;
    }
    // Metric cards count in quarter metres, and unit 1 prints only the decimals it needs: 8 gives
    // 2, 10 gives 2.5 and 5 gives 1.25.
    if (g_eUnitType == 1) {
        if (d % 4 == 0)
            snprintf(text, (size_t)size, "%i", d / 4);
        else if (d % 4 == 2)
            snprintf(text, (size_t)size, "%.1f", d * 0.25);
        else
            snprintf(text, (size_t)size, "%.2f", d * 0.25);
    } else if (g_eUnitType == 2) {
        snprintf(text, (size_t)size, "%.1f", d * 0.25 * 0.5470160377285899);
    } else {
        snprintf(text, (size_t)size, "%.1f", d * 0.25 * 3.2808398544653277);
    }
}

int QMKUprightLabelAngle(int angle) {
    // 900 and 2700 stay as they are, while 901 to 2699 gain 1800. The sum is not wrapped: 2000
    // becomes 3800.
    return FlipText && (angle < 0 || (angle >= 901 && angle <= 2699)) ? angle + 1800 : angle;
}

void DisplayTextChar(QMKPostRotationContext* context, const char* text, int length, int x, int y, int angle,
                     int size, int noFilter) {
    if (length < 1 || length > 7) return;
    char label[8];
    memcpy(label, text, (size_t)length);
    label[length] = '\0';
    if (strcmp(label, "0") == 0) return;
    // With a DepthOffset of -3, the label 12 becomes 9, while 2 becomes -1 and is not drawn.
    const S64 sum = (S64)atoi(label) + DepthOffset;
    if (sum < 1 || sum > 2147483647) return;
    const int d = (int)sum;
    // The filter remembers what it accepts, so it runs after the checks that drop a label. A label
    // drawn with noFilter is not remembered.
    if (!noFilter && FilterNearbyText(d, x, y)) return;
    int colour;
    if (ShowHazardAreas && d <= HazardDepth)
        colour = HazardDepthColor.rgbBlue << 16 | HazardDepthColor.rgbGreen << 8 | HazardDepthColor.rgbRed;
    else
        colour = (int)redLowestColour(DepthColor(d, d, HighlightDepth, HighlightDepthRange, ShowDepthColors));
    char shown[32];
    FormatDepthLabel(d, shown, sizeof shown);
    ZvlDisplayTextChar(context, shown, (int)strlen(shown), x, y, QMKUprightLabelAngle(angle), size, colour, 0);
}

int GetTileElevAtPoint(int tx, int ty, const QMKImageTile* tile, CL_RGBQUAD* colour, char* text) {
    text[0] = '\0';
    if (!tile || tx < 0 || ty < 0 || tx >= tile->TileWidth || ty >= tile->TileHeight) return 0;
    const CL_RGBQUAD q = tile->palette[tile->pixels[(long)ty * tile->TileWidth + tx]];
    *colour = q;
    const auto same = [&q](const CL_RGBQUAD& c) {
        return q.rgbBlue == c.rgbBlue && q.rgbGreen == c.rgbGreen && q.rgbRed == c.rgbRed;
    };
    // Blue 254 or 255 marks a palette entry that encodes a symbol number, unless green and red are
    // both 255. Other entries are plain colours and return 1 with empty text, or 0 for a survey
    // marker.
    if (q.rgbBlue < 254 || (q.rgbGreen == 255 && q.rgbRed == 255)) {
        // Tiles hold the survey markers as read; the setting is their colour after conversion.
        return same(OrvidaColorIn) || same(StandardResColorIn) || same(StandardResColor) ? 0 : 1;
    }
    // Green is the high byte: green 128 and red 5 give 32768 + 5 - 32768 = 5.
    const int id = q.rgbGreen * 256 + q.rgbRed - 32768;
    if (id < minsym || id > maxsym || id - minsym >= QMK_MAX_SYMBOLS) return 0;
    const char* note = !Dbug ? "" : q.rgbBlue == 254 ? "(SR)" : "(OV)";
    const SYMDEP& s = SymDep[id - minsym];
    const S64 d1 = (S64)s.depth1 + DepthOffset;
    if (s.depth2 == 0) {
        snprintf(text, 64, "%i feet %s", (int)(d1 > 0 ? d1 : 0), note);
        return 2;
    }
    const S64 d2 = (S64)s.depth2 + DepthOffset;
    // Negative depths clamp to 0: 3 and 6 with an offset of -4 print as 0 to 2 feet, and a range
    // that collapses prints one number.
    const int a = (int)(d1 > 0 ? d1 : 0), b = (int)(d2 > 0 ? d2 : 0);
    if (a == b)
        snprintf(text, 64, "%i feet %s", a, note);
    else
        snprintf(text, 64, "%i to %i feet %s", a, b, note);
    return 1;
}

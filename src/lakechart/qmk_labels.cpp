/*
 * Draws the labels over the rotated chart picture in a fixed order: contour depths, symbols, chart
 * texts, lake names, city names, shields. The first two passes draw at once, while the others only
 * offer their texts to NamesOnScreenBuffer, which drawNames puts on the picture once all of them
 * have run. QMKPostRotationProcessing sets the image-frame globals, allocates that table and
 * releases it before returning, so the offers count only inside it. A stop asked for by the abort
 * callback skips every later pass. Symbols and names reach the picture through QMKOutputPixel,
 * which turns world metres into rotated output pixels.
 */
#include "lakechart/qmk_labels.h"

#include <stdio.h>
#include <string.h>

#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_ctext.h"
#include "lakechart/qmk_objects.h"
#include "lakechart/qmk_objtext.h"
#include "lakechart/qmk_render.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/qmk_tiles.h"
#include "lakechart/zvl_stretch.h"

int MinDistBetweenShields = 0;
QMKNameSlot* NamesOnScreenBuffer = nullptr;
int MaxNamesOnScreen = 0;
int nNamesOnScreen = 0;
long TotPRTime = 0;
long nPRTAborts = 0;

// Counters of the image, stretch and trolling-motor stages shown by the drawStatistics overlay.
long NumImageCalls = 0, TotImageTime = 0, NumStretchCalls = 0, TotStretchTime = 0, nImageAborts = 0;
long ipcptime = 0, iptltime = 0, ipdeptime = 0, ipOpt1Time = 0, ipOpt3Time = 0, ipOffTime = 0, ipTrkTime = 0;

namespace {

// Besides the halo, this is the colour left transparent in symbol bitmaps and the text colour of
// shield style 5001.
constexpr int kHaloWhite = 0xFFFFFF;
constexpr int kMaxOffered = 1023;


// Edges count: a box ending at 100 meets one starting at 100.
bool boxesMeet(const MNMXCORL& a, const MNMXCORL& b) {
    return a.xmx >= b.xmn && a.xmn <= b.xmx && a.ymx >= b.ymn && a.ymn <= b.ymx;
}

// RoomForNameOnScreen grows both boxes, so gaps of up to twice d count as close: at 2 metres per
// pixel d is 200, and repeats 400 metres apart still meet. The sums are made in 64 bits so that
// they cannot overflow.
MNMXCORL grownBox(const MNMXCORL& r, int d) {
    return {CL_iNarrow((long long)r.xmn - d), CL_iNarrow((long long)r.ymn - d), CL_iNarrow((long long)r.xmx + d),
            CL_iNarrow((long long)r.ymx + d)};
}

// The text is cut to 67 characters, the same length RoomForNameOnScreen compares, so a long name
// still matches its own stored copy. The box keeps the size of the text as offered.
void storeSlot(QMKNameSlot& s, const MNMXCORL& box, int priority, int size, int colour, int halo, int shield,
           const char* text) {
    s.box = box;
    s.priority = priority;
    s.size = size;
    s.colour = colour;
    s.halo = halo;
    s.shield = shield;
    snprintf(s.text, sizeof s.text, "%s", text);
}

bool abortAsked(QMKPostRotationContext* context, ClAbortCallback abortCallback, void* arg) {
    return abortCallback && abortCallback(context->instance, arg) != 0;
}

// The object's text is counted by textLen, so it is copied to gain the terminator that storing and
// comparing rely on.
void offerText(const QMKObject* o, int priority, int shield, int size, int colour, double m) {
    char text[kMaxOffered + 1];
    const int n = o->textLen < kMaxOffered ? o->textLen : kMaxOffered;
    memcpy(text, o->text, (size_t)n);
    text[n] = '\0';
    RoomForNameOnScreen(QMKNameBox(o->x, o->y, n, size, m), priority, size, colour, kHaloWhite, shield, text);
}

// The passes of chart texts, names and shields: false when the abort callback stopped them.
bool symbolPass(QMKPostRotationContext* context, int x, int y, double E, double m, ClAbortCallback cb, void* arg) {
    QMKObjectEnum* e;
    // An enumeration that cannot begin counts as a finished pass, not as a stop, so the later
    // passes still run.
    if (!QMKBeginEnumObjects(x, y, E, m, -QMK_KIND_NAVAID, &e)) return true;
    bool stopped = false;
    QMKObject* o;
    while (!stopped && QMKEnumNextObject(e, &o)) {
        char path[128];
        const int n = snprintf(path, sizeof path, "%s%s%i.bmp", QMKPath, MapPrefix, o->value);
        // A path cut to the field would name another file.
        if (n > 0 && n < (int)sizeof path) ZvlDisplayBitmap(context, path, 100, o->x, o->y);
        // The pass owns each object it is handed and frees it before asking for an abort, so a
        // stop leaks nothing.
        cl_free(o);
        stopped = abortAsked(context, cb, arg);
    }
    QMKEndEnumObjects(e);
    return !stopped;
}

bool textPass(QMKPostRotationContext* context, int x, int y, double E, double m, ClAbortCallback cb, void* arg) {
    QMKObjectEnum* e;
    if (!QMKBeginEnumObjects(x, y, E, m, QMK_KIND_CHARTTEXT, &e)) return true;
    bool stopped = false;
    QMKObject* o;
    while (!stopped && QMKEnumNextObject(e, &o)) {
        // Priority 0 against a strict comparison means that of two overlapping chart texts the
        // first one offered stays, while a later name of higher priority can replace it.
        offerText(o, 0, 0, ChartTextSize, ChartTextColor, m);
        cl_free(o);
        stopped = abortAsked(context, cb, arg);
    }
    QMKEndEnumObjects(e);
    return !stopped;
}

bool namePass(QMKPostRotationContext* context, int kind, int divisor, int size, int colour, int x, int y, double E,
              double m, int w, int h, ClAbortCallback cb, void* arg) {
    QMKObjectEnum* e;
    if (!QMKBeginEnumObjects(x, y, E, m, kind, &e)) return true;
    // The limit follows the ratio of grid area to image area: a GridHeight x GridWidth of
    // 1,000,000 at 10 metres per pixel on 800 x 640 pixels gives 40, stored as 41. Adding 1 keeps
    // it from falling to 0. Both limits are globals that each name pass overwrites before its
    // first fetch.
    const double perTile = (double)GridHeight * GridWidth / (m * m * w * h) * 2048;
    MaxNamesPerTile = CL_iTrunc(perTile) < 2147483647 ? CL_iTrunc(perTile) + 1 : 2147483647;
    // The threshold grows with the square of the scale beyond 50 metres per pixel. At 120 the
    // excess is 70 and its square 4900, which gives 700 for lakes (divisor 7) and 98 for cities
    // (divisor 50). Below 51 it is 0.
    const long long over = CL_iTrunc(m - 50) > 0 ? CL_iTrunc(m - 50) : 0;
    MinPopulation = CL_iNarrow(over * over / divisor);
    bool stopped = false;
    QMKObject* o;
    while (!stopped && QMKEnumNextName(e, &o)) {
        offerText(o, o->priority, 0, size, colour, m);
        cl_free(o);
        stopped = abortAsked(context, cb, arg);
    }
    QMKEndEnumObjects(e);
    return !stopped;
}

bool shieldPass(QMKPostRotationContext* context, int x, int y, double E, double m, ClAbortCallback cb, void* arg) {
    QMKObjectEnum* e;
    if (!QMKBeginEnumObjects(x, y, E, m, QMK_KIND_SHIELD, &e)) return true;
    bool stopped = false;
    QMKObject* o;
    while (!stopped && QMKEnumNextObject(e, &o)) {
        // Shields are offered last and at priority 0, so one that overlaps a stored text of
        // priority 0 or more is dropped. The object's value is the style number that later picks
        // the bitmap.
        if (o->textLen > 0) offerText(o, 0, o->value, ChartTextSize, ChartTextColor, m);
        cl_free(o);
        stopped = abortAsked(context, cb, arg);
    }
    QMKEndEnumObjects(e);
    return !stopped;
}

void drawNames(QMKPostRotationContext* context) {
    for (int i = 0; i < nNamesOnScreen; i++) {
        QMKNameSlot& s = NamesOnScreenBuffer[i];
        // A slot keeps no position, so the centre is taken back from its box. The difference is
        // formed in 64 bits, as the two edges may lie more than an int apart.
        const int x = CL_iNarrow(s.box.xmn + ((long long)s.box.xmx - s.box.xmn) / 2);
        const int y = CL_iNarrow(s.box.ymn + ((long long)s.box.ymx - s.box.ymn) / 2);
        // The bitmap goes down first so that the text lies on top of it. Its name depends on the
        // text length: style 5001 uses sh5001a.bmp for "75" and sh5001b.bmp for "401".
        if (s.shield != 0) {
            char path[128];
            const int n =
                snprintf(path, sizeof path, "%ssh%i%c.bmp", QMKPath, s.shield, strlen(s.text) < 3 ? 'a' : 'b');
            if (n > 0 && n < (int)sizeof path) ZvlDisplayBitmap(context, path, 100, x, y);
            // The slot itself is changed, which has no later effect because the table is discarded
            // after drawing.
            if (s.shield == 5001) {
                s.colour = kHaloWhite;
                s.halo = 0;
            } else if (s.shield == 5002 || s.shield == 5100 || s.shield == 5200) {
                s.halo = 0;
            }
        }
        ZvlDisplayTextChar(context, s.text, (int)strlen(s.text), x, y, 0, s.size, s.colour, s.halo);
    }
}

void drawStatistics(QMKPostRotationContext* context, int cx, int cy, double m, int aborted) {
    char lines[8][1024];
    snprintf(lines[0], sizeof lines[0], "PARM  X-%i  Y-%i  IW-%i  IH-%i  SCL-%f LEV-%i AB-%i IC-%i", cx, cy,
             ImageWidth, ImageHeight, m, LevUsed, aborted, InitCalled);
    snprintf(lines[1], sizeof lines[1], "DBTIMES  NC-%i  TI-%i  NS-%i  TS-%i  PR-%i RD-%i EX-%i",
             (int)NumImageCalls, (int)TotImageTime, (int)NumStretchCalls, (int)TotStretchTime, (int)TotPRTime,
             (int)totreadtime, (int)totdecomptime);
    snprintf(lines[2], sizeof lines[2],
             "IO  opens %i maxopentime %i seeks %i  maxtime %i  reads %i  totread %i:%i  nnread %i no %i",
             (int)numopen, (int)maxopentime, (int)numseek, (int)maxseektime, (int)numreads, (int)totread,
             (int)actualRead, (int)NotNeededReads, NumOpenedFiles);
    for (int k = 0; k < 2; k++) {
        int at = 0;
        lines[3 + k][0] = '\0';
        // snprintf adds the length it wanted, so at can pass the end of the line; the loop test
        // then stops before the remaining size would wrap around.
        for (int i = 1; i <= 35 && at < (int)sizeof lines[0]; i++)
            at += snprintf(lines[3 + k] + at, sizeof lines[0] - (size_t)at, "%i ",
                           k == 0 ? readloc[i] : (int)readtim[i]);
    }
    SortFileTimes();
    const char* names[5];
    int tim[5], cnt[5];
    for (int k = 0; k < 5; k++) {
        const int s = ord[k];
        // An ord entry outside the opened files is shown as an empty name with zeros.
        const bool used = s >= 0 && s < NumOpenedFiles;
        names[k] = used ? OpenedFiles[s] : "";
        tim[k] = used ? (int)filetim[s] : 0;
        cnt[k] = used ? (int)filecnt[s] : 0;
    }
    snprintf(lines[5], sizeof lines[5], "%s-%i-%i   %s-%i-%i   %s-%i-%i   %s-%i-%i   %s-%i-%i", names[0], tim[0],
             cnt[0], names[1], tim[1], cnt[1], names[2], tim[2], cnt[2], names[3], tim[3], cnt[3], names[4], tim[4],
             cnt[4]);
    snprintf(lines[6], sizeof lines[6], "IAborts: %i PAborts: %i IPCPtim: %i IPTLtim: %i IPDtim: %i",
             (int)nImageAborts, (int)nPRTAborts, (int)ipcptime, (int)iptltime, (int)ipdeptime);
    snprintf(lines[7], sizeof lines[7], "IPOpt1: %i IPOpt3: %i IPOOff: %i IPTrk: %i", (int)ipOpt1Time,
             (int)ipOpt3Time, (int)ipOffTime, (int)ipTrkTime);
    // Offsets in pixels north of the centre, turned into metres by m: at 2 metres per pixel the
    // first line stands 240 metres north. On a rotated chart these positions turn with it, while
    // the text stays level.
    const int rows[8] = {120, 90, 60, 30, 0, -30, -60, -90};
    for (int k = 0; k < 8; k++)
        ZvlDisplayTextChar(context, lines[k], (int)strlen(lines[k]), cx, CL_iNarrow(cy + (long long)(rows[k] * m)), 0,
                           16, 164, kHaloWhite);
}

}  // namespace

// Half the width is half the size for each pair of characters plus one more, and half the height
// is size + 1, both scaled to metres. Nine characters at size 12 and 2 metres per pixel give 60
// and 26, so the box spans 120 by 52 metres. Eight characters give the same width.
MNMXCORL QMKNameBox(int x, int y, int length, int size, double m) {
    const double a = m * 0.5 * size * (length / 2 + 1), b = (size + 1) * m;
    return {CL_iTrunc(x - a), CL_iTrunc(y - b), CL_iTrunc(x + a), CL_iTrunc(y + b)};
}

// The first stored box that meets the new one decides, and at equal priority the stored text
// stays. A full table takes no further entries, though a replacement is still possible. Without a
// table every offer is ignored.
void RoomForNameOnScreen(const MNMXCORL& box, int priority, int size, int colour, int halo, int shield,
                         const char* text) {
    if (!NamesOnScreenBuffer) return;
    for (int i = 0; i < nNamesOnScreen; i++) {
        QMKNameSlot& s = NamesOnScreenBuffer[i];
        if (boxesMeet(box, s.box)) {
            // The more important text takes the place; either way the new one is not added.
            if (s.priority < priority) storeSlot(s, box, priority, size, colour, halo, shield, text);
            return;
        }
        // Repeats of one name or shield close together are dropped.
        if (s.shield == shield && strncmp(s.text, text, sizeof s.text - 1) == 0 &&
            boxesMeet(grownBox(box, MinDistBetweenShields), grownBox(s.box, MinDistBetweenShields)))
            return;
    }
    if (nNamesOnScreen < MaxNamesOnScreen)
        storeSlot(NamesOnScreenBuffer[nNamesOnScreen++], box, priority, size, colour, halo, shield, text);
}

// Angle 0 is a marker for level text, so a rotation does not change it. Otherwise 300 on a chart
// turned by 90 degrees gives 1200, which would read upside down; half a turn makes it 3000,
// returned as 300 degrees. The result is rounded to whole degrees but not reduced to one turn
// again: 2000 on an unturned chart returns 380.
int QMKScreenTextAngle(int angle, int rotation) {
    if (angle == 0) return 0;
    long long o = ((long long)angle + 10LL * rotation) % 3600;
    if (o < 0) o += 3600;
    if (o > 900 && o < 2700) o += 1800;
    if (o % 10 > 4) o += 10;
    return (int)(o / 10);
}

bool QMKOutputPixel(const QMKPostRotationContext* context, int x, int y, long long* px, long long* py) {
    // The scale is held in 1/256 metre per pixel: 2.5 becomes 640, so a point 1000 metres east of
    // the centre gives dx = -256000 / 640 = -400 and lands 400 pixels to the right. The negated
    // comparison also turns away a scale that is not a number.
    const double scaled = context->instance ? context->instance->dblBitmapScale * 256 : 0;
    if (!(scaled >= 1) || scaled > 2147483647.0) return false;
    const long long s = (long long)scaled;
    const long long dx = (((long long)context->centreEasting - x) * 256) / s;
    const long long dy = (((long long)context->centreNorthing - y) * 256) / s;
    const long long w2 = context->output.width / 2, h2 = context->output.height / 2;
    if (context->rotation == 0) {
        *px = w2 - dx;
        *py = h2 + dy;
        return true;
    }
    const int a = FxAngleFromDegrees(-context->rotation);
    // Offsets, sine and cosine all carry 8 fraction bits, so each product is shifted back by 8
    // before the sum. The 128 added to the centre makes the last shift round to the nearest pixel
    // instead of down.
    const long long c = FxCos(a), n = FxSin(a), u = -dx * 256, v = dy * 256;
    *px = (w2 * 256 + 128 + ((u * c) >> 8) - ((v * n) >> 8)) >> 8;
    *py = (h2 * 256 + 128 + ((u * n) >> 8) + ((v * c) >> 8)) >> 8;
    return true;
}

void ZvlDisplayBitmap(QMKPostRotationContext* context, const char* path, int percent, int x, int y) {
    // The context keeps the last bitmap loaded, so a run of equal symbols reads the file once. The
    // stored path is cleared before loading and set only on success; after a failure the next call
    // therefore tries the file again.
    if (strncmp(path, context->symbolPath, sizeof context->symbolPath) != 0) {
        BmDestroy(&context->symbol);
        BmInit(&context->symbol);
        context->symbolPath[0] = '\0';
        const ClError e = BmLoad(&context->symbol, path);
        if (e != clError_Success) {
            context->symbolResult = e;
            return;
        }
        snprintf(context->symbolPath, sizeof context->symbolPath, "%s", path);
    }
    if (!BmIsValid(&context->symbol)) return;
    long long px, py;
    if (!QMKOutputPixel(context, x, y, &px, &py)) return;
    CL_RGBQUAD quads[256];
    const int colours = context->symbol.palette.nColorCount;
    PaletteCopyToRgbQuad(quads, colours, &context->symbol.palette);
    // The percentage becomes a factor in 1/256: 50 gives 128. A bitmap 15 pixels wide then comes
    // to 1920 / 256 = 7.5, which the added 128 rounds to 8.
    const long long f = (long long)percent * 256 / 100;
    const long long bw = context->symbol.width, bh = context->symbol.height;
    const long long W = (((bw * 256 * f) >> 8) + 128) >> 8, H = (((bh * 256 * f) >> 8) + 128) >> 8;
    if (W < 1 || H < 1 || W > 65536 || H > 65536) return;
    TransparentStretchZvlBits(&context->output, CL_iNarrow(px - W / 2), CL_iNarrow(py - H / 2), (int)W, (int)H, 0, 0,
                              (int)bw, (int)bh, context->symbol.pixels, (int)bh, (int)bw, colours, quads, 1, kHaloWhite);
}

// Only a font failure is reported. Missing text images, a scale without a pixel size and a
// position far outside the picture all return success with nothing drawn.
ClError ZvlDisplayTextChar(QMKPostRotationContext* context, const char* text, int length, int x, int y, int angle,
                           int size, int colour, int halo) {
    ClChartInstance* instance = context->instance;
    if (!instance || !TextImagesAreValid(&instance->textImages)) return clError_Success;
    const ClError e = TextChangeFontSize(&instance->textImages, instance->szChartPath, size);
    if (e != clError_Success) {
        context->textResult = e;
        return e;
    }
    const int t = QMKScreenTextAngle(angle, context->rotation);
    long long px, py;
    if (!QMKOutputPixel(context, x, y, &px, &py)) return clError_Success;
    // The limit keeps the casts to int below from losing bits.
    if (px < -65536 || px > 65536 || py < -65536 || py > 65536) return clError_Success;
    TextRender(&instance->textImages, &context->output, text, length, 1, (int)px, (int)py, t, size, colour, halo);
    return clError_Success;
}

int QMKPostRotationProcessing(QMKPostRotationContext* context, int w, int h, int cx, int cy, double m, int, int, int,
                              int wantContourLines, int, int, int, int, ClAbortCallback abortCallback,
                              void* callbackArg) {
    MetersPerPixel = m;
    TotPRTime = 0;
    const long start = GetClockTicks();
    ZvlImageCenter = {w / 2, h / 2};
    ZvlImageCenterWorld = {cx, cy};
    ZvlImageCenterWorld_100 = {CL_iNarrow((long long)cx * 100), CL_iNarrow((long long)cy * 100)};
    MetersPerPixel_100000 = CL_iTrunc(100000 * m);
    ImageWidth = w;
    ImageHeight = h;
    WantExtendedText = 0;
    const int hw = CL_iTrunc(m * (w / 2)), hh = CL_iTrunc(m * (h / 2));
    ZvlImageBounds = {CL_iNarrow((long long)cx - hw - 1), CL_iNarrow((long long)cy - hh - 1),
                      CL_iNarrow((long long)cx + hw + 1), CL_iNarrow((long long)cy + hh + 1)};
    MinDistBetweenShields = CL_iTrunc(100 * m);
    // Half the longer image side in metres, the reach handed to each enumeration: 800 x 600 pixels
    // at 2 metres per pixel give 800.
    const double E = 0.5 * m * (w > h ? w : h);

    bool ok = true;
    if (wantContourLines && DisplayContourText && m < MAX_CONTOURTEXT_SCALE)
        ok = QMKContourLabelPass(context, w, h, cx, cy, m, abortCallback, callbackArg) != 0;
    if (ok && m < MAX_CHARTOBJECT_SCALE) ok = symbolPass(context, cx, cy, E, m, abortCallback, callbackArg);

    // One slot for every 2500 pixels: 800 x 640 gives 204.8, hence 204. A smaller image than that
    // gets no table and so no names. The product is formed in double, where large sides cannot
    // overflow an int.
    const double slots = (double)w * h * 0.0004;
    MaxNamesOnScreen = slots < 1 ? 0 : slots > 1e6 ? 1000000 : (int)slots;
    nNamesOnScreen = 0;
    NamesOnScreenBuffer =
        MaxNamesOnScreen > 0 ? static_cast<QMKNameSlot*>(cl_malloc(sizeof(QMKNameSlot) * (size_t)MaxNamesOnScreen))
                             : nullptr;
    if (ok && m < MAX_CHARTTEXT_SCALE) ok = textPass(context, cx, cy, E, m, abortCallback, callbackArg);
    if (ok && m > MIN_LAKENAME_TEXT_SCALE)
        ok = namePass(context, QMK_KIND_LAKE, 7, LakeTextSize, LakeTextColor, cx, cy, E, m, w, h, abortCallback,
                      callbackArg);
    if (ok && m > MIN_CITY_TEXT_SCALE)
        ok = namePass(context, QMK_KIND_CITY, 50, CityTextSize, CityTextColor, cx, cy, E, m, w, h, abortCallback,
                      callbackArg);
    if (ok) ok = shieldPass(context, cx, cy, E, m, abortCallback, callbackArg);
    if (ok) drawNames(context);
    // Reached after a stop as well. Clearing the pointer makes any later offer a no-op until the
    // next render allocates a table.
    if (NamesOnScreenBuffer) cl_free(NamesOnScreenBuffer);
    NamesOnScreenBuffer = nullptr;
    nNamesOnScreen = 0;

    if (Dbug) {
        // Taken before the overlay is drawn, so that it can show this run's own time; without Dbug
        // the total stays 0. The overlay appears after a stop too, with AB-1.
        TotPRTime = GetClockTicks() - start;
        drawStatistics(context, cx, cy, m, ok ? 0 : 1);
    }
    // Cleared only now because the overlay prints it.
    InitCalled = 0;
    if (ok) return 1;
    // The next render reads afresh.
    ClearReadBuffer(0, -1);
    ClearImageTileBuffer();
    nPRTAborts++;
    return 0;
}

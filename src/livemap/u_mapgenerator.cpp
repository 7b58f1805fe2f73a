// The map gridder: collection of a sub-tile's soundings, the time-sliced inverse-distance sweep on
// every second cell, and the fills, smoothing and placement that finish a sub-tile.

#include "livemap/u_mapgenerator.h"

#include <math.h>
#include <string.h>

#include <algorithm>

#include "livemap/u_mapgenerator_internal.h"
#include "runtime/h_tick.h"
#include "runtime/l_log.h"

// Turns scattered soundings into a 1015 x 1015 cell map of 1 m cells, built from 5 x 5 sub-tiles,
// and patches small areas of it in local updates. A map begins with
// U_MAPGENERATOR_vMappingPrepare, which sets centre and scales. Each sub-tile then goes through
// U_MAPGENERATOR_bAddMapData, Setup, RunGridder until it returns TRUE, and Finalize;
// U_MAPGENERATOR_vTileMapper_V2 does the last three in one call. The steps hand over their data in
// the two global structs, so one sub-tile is in work at a time. Cancellation is a flag that the
// steps poll.
MapGenerator_Struct MapGenerator;
// Keeps the sweep between time slices: the box, the next column and the number of soundings still
// ahead of it.
MapGenerator_Tile_Struct MapGenerator_Tile;

namespace {

// Centre cell of a 209-cell sub-tile, (209 - 1) / 2; sounding coordinates are decimetres from it,
// so cell x lies at (x - 104) * 10.
constexpr S32 kMid = 104;
constexpr S32 kWork = MAPGENERATOR_WORK_SIZE;
constexpr S32 kCapacity = MAPGENERATOR_DATA_SIZE;
// Degrees of latitude in one metre on the 6,370,000 m sphere.
constexpr double kDegPerMetre = 180.0 * 4.9970154816921614e-8;

// Sub-tile offsets from the map centre in spiral order: the centre, the ring of 8, then the ring
// of 16. Positive x is east and positive y south, so index 2, (1, 1), lies to the south-east.
const S8 kSeqX[25] = {0, 1, 1, 0, -1, -1, -1, 0, 1, 2, 2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2, -1, 0, 1, 2};
const S8 kSeqY[25] = {0, 0, 1, 1, 1, 0, -1, -1, -1, -1, 0, 1, 2, 2, 2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2};

// A cell of -1 holds no value, whereas 0 is a valid one.
inline bool cellValid(S16 v) {
    return v >= 0;
}

// A truncated, scaled value in a cell; values beyond the cell's range saturate rather than wrap.
inline S16 toCell(float v) {
    // Written as a negated comparison so that NaN, which fails every ordered comparison, enters
    // this branch too and becomes -1, an empty cell.
    if (!(v > -32768.0f)) return v != v ? (S16)-1 : (S16)-32768;
    if (v >= 32767.0f) return 32767;
    return (S16)v;
}

void setWork(S16 (*a)[kWork], S16 v) {
    for (S32 x = 0; x < kWork; x++)
        for (S32 y = 0; y < kWork; y++) a[x][y] = v;
}

// Cancellation seen by Finalize: the sub-tile is dropped.
bool cancelled() {
    MapGenerator_Struct& g = MapGenerator;
    if (!g.bThreadCancelFlag) return false;
    // The request is used up here, so it drops one sub-tile and not the next one as well.
    g.bThreadCancelFlag = FALSE;
    g.bThreadOn = FALSE;
    // 1000 lies past the last sub-tile index, 24.
    g.s16TileNext = 1000;
    return true;
}

// Fills the cells between the weighted ones: columns, then rows, then the centres.
bool fill(S16 (*a)[kWork], S32 x0, S32 x1, S32 y0, S32 y1) {
    // The sweep wrote every second cell counted from x0 and y0, so the passes must start from the
    // same corner. Cells between two values get their mean, 80 and 120 giving 100; if either side
    // is empty the cell stays empty, so this pass does not extend the covered area.
    for (S32 x = x0; x < x1; x += 2)
        for (S32 y = y0 + 1; y < y1 - 1; y += 2)
            if (cellValid(a[x][y - 1]) && cellValid(a[x][y + 1]))
                a[x][y] = (S16)((a[x][y - 1] + a[x][y + 1]) >> 1);
    if (cancelled()) return false;
    for (S32 y = y0; y < y1; y += 2)
        for (S32 x = x0 + 1; x < x1 - 1; x += 2)
            if (cellValid(a[x - 1][y]) && cellValid(a[x + 1][y]))
                a[x][y] = (S16)((a[x - 1][y] + a[x + 1][y]) >> 1);
    if (cancelled()) return false;
    // A centre cell has its neighbours from the two passes before, which is why it comes last. Two
    // valid ones of the four suffice: 80, 90, 100 and an empty one give 270 / 3 = 90.
    for (S32 y = y0 + 1; y < y1 - 1; y += 2)
        for (S32 x = x0 + 1; x < x1 - 1; x += 2) {
            const S16 n[4] = {a[x - 1][y], a[x + 1][y], a[x][y - 1], a[x][y + 1]};
            S32 sum = 0, cnt = 0;
            for (S16 v : n)
                if (cellValid(v)) sum += v, cnt++;
            if (cnt >= 2) a[x][y] = (S16)(sum / cnt);
        }
    return !cancelled();
}

// Two passes, forward then backward, along y and then along x.
void smooth(S16 (*a)[kWork], S32 x0, S32 x1, S32 y0, S32 y1) {
    // Works in place, so each mean already contains the one before it and a value spreads along
    // the run. For 100, 200, 100 the forward pass gives 100, 150, 125 and the backward pass 118,
    // 137, 125. An empty cell stays empty and stops the spread.
    for (S32 x = x0; x < x1; x++) {
        for (S32 y = y0 + 1; y < y1; y++)
            if (cellValid(a[x][y]) && cellValid(a[x][y - 1])) a[x][y] = (S16)((a[x][y] + a[x][y - 1]) >> 1);
        for (S32 y = y1 - 2; y >= y0; y--)
            if (cellValid(a[x][y]) && cellValid(a[x][y + 1])) a[x][y] = (S16)((a[x][y] + a[x][y + 1]) >> 1);
    }
    for (S32 y = y0; y < y1; y++) {
        for (S32 x = x0 + 1; x < x1; x++)
            if (cellValid(a[x][y]) && cellValid(a[x - 1][y])) a[x][y] = (S16)((a[x][y] + a[x - 1][y]) >> 1);
        for (S32 x = x1 - 2; x >= x0; x--)
            if (cellValid(a[x][y]) && cellValid(a[x + 1][y])) a[x][y] = (S16)((a[x][y] + a[x + 1][y]) >> 1);
    }
}

void take(double dLat, double dLong, float fDpt, float fBT, double dLat0, double dLong0, bool& bRealDepth) {
    MapGenerator_Struct& g = MapGenerator;
    // There is no capacity check here; the callers make sure of a free place.
    const S32 i = g.s32MapperDataIndex++;
    // Adding 10000.5 before the cast keeps the number positive, so truncation rounds to the
    // nearest decimetre on both sides of zero: -2.7 becomes 9997.8, then 9997, then -3. A bare
    // cast would give -2.
    g.s32MapDataY[i] = (S32)(10000.5 + (dLat - dLat0) * g.ddLat2dm) - 10000;
    g.s32MapDataX[i] = (S32)(10000.5 + (dLong - dLong0) * g.ddLong2dm) - 10000;
    g.fMapDataDpt[i] = fDpt;
    g.fMapDataBT[i] = fBT;
    if (fDpt > 0.1) bRealDepth = true;
    if (fBT > 0) g.bSubTileHasBTData = TRUE;
}

void removeSounding(S32 j, S32 n) {
    MapGenerator_Struct& g = MapGenerator;
    g.s32MapDataX[j] = g.s32MapDataX[n];
    g.s32MapDataY[j] = g.s32MapDataY[n];
    g.fMapDataDpt[j] = g.fMapDataDpt[n];
    g.fMapDataBT[j] = g.fMapDataBT[n];
}

// The soundings within 29.9 m east or west of column x, with their dx²; those behind it are
// dropped for good (the last one takes the place), so later columns scan fewer.
S32 columnBand(S32 x, S32& n) {
    // Relies on columns being visited from west to east: a sounding 300 dm or more behind this
    // column is even further behind the next. For x = 54, refX is -500, so a sounding at -800 is
    // removed and one at -799 stays in the band.
    MapGenerator_Struct& g = MapGenerator;
    const S32 refX = (x - kMid) * 10;
    S32 band = 0;
    for (S32 j = 0; j < n;) {
        const S32 dx = g.s32MapDataX[j] - refX;
        if (dx < -299) {
            // j does not advance, because the sounding moved into its place has not been examined
            // yet.
            removeSounding(j, --n);
            continue;
        }
        if (dx <= 299) {
            g.s32SquareArray[j] = dx * dx;
            g.s32IndArray[band++] = j;
        }
        // Soundings more than 299 dm ahead are passed over but kept for later columns.
        j++;
    }
    return band;
}

// The rows of a column visit, in band order, only the soundings whose squared distance is below
// the range: each is seen from the row where dy reaches its half chord h (dx² + h² < range) until
// dy falls below -h. The band itself changes as if every row scanned it whole: a sounding 30 m
// behind leaves it and the last entry takes its place (examined again at once), so the band order,
// on which the single-precision sums depend, is the same; the window is a bit set over band places.
class RowWindow {
public:
    // Sorts the band three times, by y, by entry row and by leaving row, so that advance() can
    // follow each order with a cursor instead of scanning the band for every row.
    RowWindow(S32 band, S32 range) : m_band(band) {
        MapGenerator_Struct& g = MapGenerator;
        S32 seen = 0;
        for (S32 c = 0; c < band; c++) {
            const S32 j = g.s32IndArray[c];
            // left is the largest dy² that keeps the sounding in range. With dx = 180 and range
            // 90000 it is 89999 - 32400 = 57599, so h is 239, as 240² = 57600 is already too much.
            const S32 y = g.s32MapDataY[j], left = range - 1 - g.s32SquareArray[j];
            s_ByY[c] = j;
            s_Place[j] = c;
            s_Entry[c] = Entry{y, g.s32SquareArray[j], g.fMapDataDpt[j], g.fMapDataBT[j]};
            if (left < 0) continue;
            // The two loops after this correct a square root that rounding has put one too high or
            // too low, so h is exact.
            S32 h = (S32)sqrt((double)left);
            while ((S64)h * h > left) h--;
            while ((S64)(h + 1) * (h + 1) <= left) h++;
            s_ByEnter[seen] = s_ByLeave[seen] = j;
            // Never beyond the band's reach, 299 ahead and 300 behind.
            s_EnterY[j] = y - std::min(h, 299);
            s_LeaveY[j] = y + std::min(h, 300);
            seen++;
        }
        m_seen = seen;
        sortBy(s_ByY, band, g.s32MapDataY);
        sortBy(s_ByEnter, seen, s_EnterY);
        sortBy(s_ByLeave, seen, s_LeaveY);
        memset(s_Win, 0, sizeof(U64) * (size_t)(band / 64 + 1));
    }
    // Brings the window and the band to the row at refY.
    void advance(S32 refY) {
        // Rows must come in ascending order, since the cursors only move forward.
        MapGenerator_Struct& g = MapGenerator;
        const S32* const Y = g.s32MapDataY;
        // In view from the row at y - h until the row passes y + h; never in view again after.
        while (m_enter < m_seen && s_EnterY[s_ByEnter[m_enter]] <= refY)
            setBit(s_Place[s_ByEnter[m_enter++]]);
        // Entries are handled before departures: a sounding whose whole span lies before this row
        // is set and cleared in the same call, while the other order would leave its bit set for
        // good. Departures in turn precede the removal below, which gives places to other
        // soundings; a bit cleared after that could belong to one of them.
        while (m_leave < m_seen && s_LeaveY[s_ByLeave[m_leave]] < refY)
            clearBit(s_Place[s_ByLeave[m_leave++]]);
        // Soundings now behind, in the order of their places, as a scan from the front meets them.
        S32 r = 0;
        // A new stamp value makes the marks of earlier calls void without clearing the array.
        ++s_u32Stamp;
        while (m_behind < m_total && Y[s_ByY[m_behind]] - refY < -300) {
            const S32 j = s_ByY[m_behind++];
            s_Behind[r++] = j;
            s_Stamp[j] = s_u32Stamp;
        }
        if (!r) return;
        std::sort(s_Behind, s_Behind + r, [](S32 a, S32 b) { return s_Place[a] < s_Place[b]; });
        S32 i = 0, pending = -1;
        // When the entry moved into the gap is itself behind, it is removed next, at its new
        // place. From A B C D with B and D behind, D takes the place of B and is removed in turn,
        // C follows, and A C remains. The later turn of D in the list is skipped because its stamp
        // is already 0.
        while (pending >= 0 || i < r) {
            const S32 j = pending >= 0 ? pending : s_Behind[i++];
            pending = -1;
            if (s_Stamp[j] != s_u32Stamp) continue;  // already gone
            s_Stamp[j] = 0;
            const S32 p = s_Place[j], last = m_band - 1;
            clearBit(p);
            if (p != last) {
                const S32 moved = g.s32IndArray[last];
                g.s32IndArray[p] = moved;
                s_Entry[p] = s_Entry[last];
                s_Place[moved] = p;
                // The view bit belongs to the sounding, so it moves with it to the new place.
                if (testBit(last)) setBit(p);
                clearBit(last);
                if (s_Stamp[moved] == s_u32Stamp) pending = moved;
            }
            m_band--;
        }
    }
    // Calls f with every entry in view, in band order.
    template <typename F>
    void forEach(F&& f) const {
        // Sized by the initial band, because entries may sit at high places until removals move
        // them down.
        const S32 words = (m_total + 63) / 64;
        // Takes the lowest set bit each time and then clears it, so places come in ascending
        // order, which is band order.
        for (S32 w = 0; w < words; w++)
            for (U64 bits = s_Win[w]; bits; bits &= bits - 1) f(s_Entry[(w << 6) + __builtin_ctzll(bits)]);
    }
    // The sounding at a band place, packed so that the rows read it at one place.
    struct Entry {
        S32 s32Y, s32Square;
        float fDpt, fBT;
    };

private:
    // Soundings ordered by key[j] (ties in any order: the events do not depend on it). Two byte-wise
    // counting passes from the least key, when the keys span 16 bits.
    static void sortBy(S32* list, S32 n, const S32* key) {
        if (n < 2) return;
        S32 lo = key[list[0]], hi = lo;
        for (S32 c = 1; c < n; c++) lo = std::min(lo, key[list[c]]), hi = std::max(hi, key[list[c]]);
        if ((S64)hi - lo > 0xFFFF) {
            std::sort(list, list + n, [key](S32 a, S32 b) { return key[a] < key[b]; });
            return;
        }
        S32* from = list;
        S32* to = s_Sorting;
        // Low byte first, then high byte. Each pass keeps the order of equal bytes, so the second
        // does not undo the first. With two passes the first writes to s_Sorting and the second
        // back to list, where the caller expects the result; an odd number would leave it in the
        // scratch array.
        for (int shift = 0; shift < 16; shift += 8) {
            S32 count[257] = {};
            for (S32 c = 0; c < n; c++) count[((key[from[c]] - lo) >> shift & 0xFF) + 1]++;
            // The running sum turns the counts into the first output position of each byte value.
            for (S32 k = 0; k < 256; k++) count[k + 1] += count[k];
            for (S32 c = 0; c < n; c++) to[count[(key[from[c]] - lo) >> shift & 0xFF]++] = from[c];
            std::swap(from, to);
        }
    }
    static void setBit(S32 c) { s_Win[c >> 6] |= 1ULL << (c & 63); }
    static void clearBit(S32 c) { s_Win[c >> 6] &= ~(1ULL << (c & 63)); }
    static bool testBit(S32 c) { return (s_Win[c >> 6] >> (c & 63)) & 1; }

    S32 m_band;
    // Takes the initial band size. It must stay declared after m_band, as members are initialised
    // in order of declaration, and m_band itself shrinks as soundings leave.
    const S32 m_total = m_band;
    S32 m_seen = 0, m_enter = 0, m_leave = 0, m_behind = 0;
    static constexpr S32 kN = MAPGENERATOR_DATA_SIZE;
    // Static scratch, so only one window can be in use at a time. s_EnterY, s_LeaveY, s_Place and
    // s_Stamp are indexed by sounding, s_Entry and s_Win by band place; s_Place links the two.
    static S32 s_ByY[kN], s_ByEnter[kN], s_ByLeave[kN], s_EnterY[kN], s_LeaveY[kN], s_Sorting[kN];
    static S32 s_Place[kN], s_Behind[kN];
    static U32 s_Stamp[kN], s_u32Stamp;
    static U64 s_Win[kN / 64 + 1];
    static Entry s_Entry[kN];
};
RowWindow::Entry RowWindow::s_Entry[kN];
S32 RowWindow::s_ByY[kN], RowWindow::s_ByEnter[kN], RowWindow::s_ByLeave[kN], RowWindow::s_EnterY[kN],
    RowWindow::s_LeaveY[kN], RowWindow::s_Sorting[kN], RowWindow::s_Place[kN], RowWindow::s_Behind[kN];
U32 RowWindow::s_Stamp[kN], RowWindow::s_u32Stamp;
U64 RowWindow::s_Win[kN / 64 + 1];

// How a column's soundings weigh in, by what the column holds.
enum ColumnRule { kDepth, kShore, kBottom, kShoreAndBottom };

// The rule is a template argument, chosen once per column, so it costs no decision at run time for
// each sounding. A cell averages the soundings within 30 m but gets a value only if at least one
// that counts for its layer lies within 20 m; otherwise it stays empty.
template <ColumnRule kRule>
void gridRows(RowWindow& win, S32 x) {
    MapGenerator_Struct& g = MapGenerator;
    const MapGenerator_Tile_Struct& t = MapGenerator_Tile;
    const S32* const W = g.s32IDWeights;
    const S32 range = t.s32RangeSquare, within10 = g.s32ExRangeSq10;
    const S64 mag = g.s32SLWeightMag;
    // Every second row, as with the columns; fill() closes the gaps.
    for (S32 y = t.s16ymin; y < t.s16ymax; y += 2) {
        const S32 refY = (y - kMid) * 10;
        S64 wD = 0, wB = 0;
        float vD = 0, vB = 0;
        bool inD = false, inB = false;
        win.advance(refY);
        win.forEach([&](const RowWindow::Entry& e) {
            const S32 dy = e.s32Y - refY;
            const S32 d2 = e.s32Square + dy * dy;
            if (d2 >= range) return;
            // The table is indexed by the squared distance in dm² divided by 8.
            const S32 w = W[d2 >> 3];
            const bool within = d2 < within10;
            if (kRule == kDepth) {
                wD += w;
                vD += (float)w * e.fDpt;
                inD |= within;
            } else if (kRule == kShore) {
                if ((double)e.fDpt < 0.1) {
                    // A shoreline point adds weight but no value, which pulls the mean toward
                    // zero. With a 4 m sounding and a shoreline point equally far away, the result
                    // is 4w / (w + 3w) = 1 m. It does not set inD, so shoreline alone gives no
                    // depth cell.
                    wD += w * mag;
                } else {
                    wD += w;
                    vD += (float)w * e.fDpt;
                    inD |= within;
                }
            } else {
                // A depth of exactly 0 is a shoreline point: weight toward zero, no bottom.
                if (kRule == kShoreAndBottom && e.fDpt == 0.0f) {
                    wD += w * mag;
                    return;
                }
                // Bottom and depth have separate sums and separate near tests, so a sounding with
                // just one of the two values affects just that layer.
                if (e.fBT > 0.0f) {
                    wB += w;
                    vB += (float)w * e.fBT;
                    inB |= within;
                }
                if (e.fDpt > 0.0f) {
                    wD += w;
                    vD += (float)w * e.fDpt;
                    inD |= within;
                }
            }
        });
        // Cells hold depth times 80, so 2.5 m is stored as 200; bottom values are stored times 10.
        // inD implies at least one weight in wD, so there is no division by zero.
        if (inD) g.s16SubArrayA[x][y] = toCell(vD / (float)wD * 80.0f);
        if (inB) g.s16SubArrayA_bt[x][y] = toCell(vB / (float)wB * 10.0f);
    }
}

void setSweepBox() {
    MapGenerator_Struct& g = MapGenerator;
    MapGenerator_Tile_Struct& t = MapGenerator_Tile;
    if (g.bLocalUpdate) {
        // A local update sweeps a fixed box around its centre, cells 76 to 132. The outer 3 on
        // each side serve fill and smoothing and are trimmed before placement, which leaves 51 x
        // 51 cells.
        t.s16xmin = t.s16ymin = (S16)(kMid - g.s16TileOverLap - 25);
        t.s16xmax = t.s16ymax = (S16)(kMid + g.s16TileOverLap + 26);
    } else {
        S32 minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (S32 i = 0; i < g.s32MapperDataIndex; i++) {
            const S32 x = g.s32MapDataX[i], y = g.s32MapDataY[i];
            if (i == 0 || x < minX) minX = x;
            if (i == 0 || x > maxX) maxX = x;
            if (i == 0 || y < minY) minY = y;
            if (i == 0 || y > maxY) maxY = y;
        }
        auto lo = [&](S32 v) { return (S16)(v < 0 ? 0 : v > kWork ? kWork : v); };
        // The box is the extent of the soundings plus the 20 cells within which a value can arise,
        // clipped to the work array. With minX = -355 the sweep starts at 104 - 35 - 20 = 49. The
        // upper bounds are exclusive, hence the + 1.
        t.s16xmin = lo(kMid + minX / 10 - g.s32ExRange);
        t.s16xmax = lo(kMid + maxX / 10 + g.s32ExRange + 1);
        t.s16ymin = lo(kMid + minY / 10 - g.s32ExRange);
        t.s16ymax = lo(kMid + maxY / 10 + g.s32ExRange + 1);
    }
}

// A full-map sub-tile must have its place in the spiral; a cancelled or re-prepared map has none.
bool placeless() {
    MapGenerator_Struct& g = MapGenerator;
    const S32 tile = g.s16TileProcessing;
    // A local update is placed by its cell offsets and needs no spiral index. For a full map the
    // index must be 0 to 24, because placement reads the offset tables with it.
    if (g.bLocalUpdate || (tile >= 0 && tile < 25)) return false;
    log_me("[%d]%s: sub-tile %d has no place in the map, dropped\n", __LINE__, __func__, (int)tile);
    g.bThreadOn = FALSE;
    return true;
}

// A local update runs with every new sounding, about once a second, each time at the boat's place:
// what it says of the bottom layer is written when it changes, not with every sounding. A
// sub-tile without bottom values is normal (the simulator, or no hardness measured yet).
enum BottomNote : S8 { kNoNote = -1, kHasBottom, kNoBottom, kLayerOffUnflagged, kLayerOff };
// Reset by U_MAPGENERATOR_vInit and U_MAPGENERATOR_vMappingPrepare, so the first local update
// afterwards writes its note again.
BottomNote s_eLastLocalNote = kNoNote;

void vNoteBottom(BottomNote note, bool bLocal) {
    if (bLocal && note == s_eLastLocalNote) return;
    if (bLocal) s_eLastLocalNote = note;
    static const char* const kText[] = {"Subtile has BT data!", "Subtile has no BT data!",
                                        "BT layer not on, unflagging BT data", "BT layer not on"};
    log_me("[%d]%s: %s\n", __LINE__, "U_MAPGENERATOR_bAddMapData", kText[note]);
}

}  // namespace

void U_MAPGENERATOR_vInit(void) {
    MapGenerator_Struct& g = MapGenerator;
    // These sizes depend on each other: 5 sub-tiles of 203 cells make 1015, and 203 plus an
    // overlap of 3 on both sides makes 209.
    g.s16MapSize = 1015;
    g.s16SubMapSizeNom = 203;
    g.s16SubMapSizeAct = 209;
    g.s16SubTiles = 5;
    g.s16TileOverLap = 3;
    g.bMapAvailable = g.bNewTileAvailable = g.bLocalUpdate = FALSE;
    g.bThreadOn = g.bThreadCancelFlag = FALSE;
    g.bNeedToSwitch = FALSE;
    for (S32 i = 0; i < 25; i++) g.s8TileSeqX[i] = kSeqX[i], g.s8TileSeqY[i] = kSeqY[i];
    // Weights by squared distance / 8, in four pieces: constant up to about 1 m, so that a
    // sounding right on the cell cannot outweigh its neighbours without limit; linear in distance
    // to 3 m; inverse square to 10 m; inverse fourth power beyond. From 10 m (index 1250) to 20 m
    // (index 5000) the weight falls from 847871 to 52991, a sixteenth.
    for (S32 i = 0; i < MAPGENERATOR_WEIGHTS; i++) {
        double w;
        if (i < 13)
            w = (5 - 0.1423333333333333 * sqrt(8.0 * 13)) * 12769156;
        else if (i <= 112)
            w = (5 - 0.1423333333333333 * sqrt(8.0 * i)) * 12769156;
        else if (i <= 1249)
            w = 1057592576.5440001 / i;
        else
            w = 1324799935000.0 / ((double)i * i);
        g.s32IDWeights[i] = (S32)w;
    }
    // The same 20 m reach in cells, in decimetres and as the square of each; the four must change
    // together.
    g.s32ExRange = 20;
    g.s32ExRange10 = 200;
    g.s32ExRangeSq = 400;
    g.s32ExRangeSq10 = 40000;
    g.s32ThreadCalls = 0;
    g.s32MapperDataIndex = 0;
    g.s32CurrentArray = -1;
    g.u32SequenceNo = 0;
    g.s32SLWeightMag = 3;
    // In cell units of 1/80 m, so depths below 0.125 m are cut from the map.
    g.s16SLShavingOffset = 10;
    s_eLastLocalNote = kNoNote;
    MAPGENERATOR_vInitShmGrid();
}

void U_MAPGENERATOR_vExit(void) {}

void U_MAPGENERATOR_vMappingPrepare(double dLat, double dLong) {
    MapGenerator_Struct& g = MapGenerator;
    // A degree of longitude shrinks with the cosine of the latitude, so steps in degrees are
    // divided by c and the scale to decimetres is multiplied by it. At 60 degrees c is 0.5 and the
    // longitude steps double.
    const double c = cos(dLat * M_PI / 180.0);
    g.bMapAvailable = FALSE;
    g.dMapCenterLat = dLat;
    g.dMapCenterLong = dLong;
    g.dMapGridLatStep = 203 * kDegPerMetre;
    g.dMapGridLongStep = 203 * kDegPerMetre / c;
    // Half width of the collection box: 137 m covers the 104.5 m from the centre to the overlap
    // edge plus the 30 m reach of a sounding, so neighbouring sub-tiles see the same soundings
    // along their common border.
    g.dDataBBLatStep = 137 * kDegPerMetre;
    g.dDataBBLongStep = 137 * kDegPerMetre / c;
    g.dDataBBLatStep_LU = 61 * kDegPerMetre;
    g.dDataBBLongStep_LU = 61 * kDegPerMetre / c;
    // Negative, so y grows southward like the rows of the map.
    g.ddLat2dm = -1111774.733520388;
    g.ddLong2dm = 1111774.733520388 * c;
    g.s16TileNext = 0;
    // No sub-tile is in work yet; until an index is set, U_MAPGENERATOR_bAddMapData returns FALSE
    // for a full map.
    g.s16TileProcessing = -1;
    g.s16TotalTiles = (S16)(g.s16SubTiles * g.s16SubTiles);
    s_eLastLocalNote = kNoNote;
    MAPGENERATOR_vInvalidateShmGrid();
}

BOOLEAN U_MAPGENERATOR_bAddMapData(double* pdActiveLogLat, double* pdActiveLogLong, float* pfActiveLogDpt,
                                   float* pfActiveLogBT, S32 s32ActiveLogIndex, double* pdAddLat,
                                   double* pdAddLong, float* pfAddDpt, float* pfAddBT, S32 s32AddIndex,
                                   BOOLEAN bUseActiveLog, U32 u32BTType) {
    // Before the call the target must be set: dLULat and dLULong for a local update,
    // s16TileProcessing for a full map. Active-log soundings come first and are not thinned;
    // loaded ones share the room that is left. FALSE means there is nothing to grid.
    MapGenerator_Struct& g = MapGenerator;
    g.bSubTileHasBTData = FALSE;
    g.s32MapperDataIndex = 0;
    double lat0, lon0, hLat, hLon;
    if (g.bLocalUpdate) {
        lat0 = g.dLULat, lon0 = g.dLULong;
        hLat = g.dDataBBLatStep_LU, hLon = g.dDataBBLongStep_LU;
    } else {
        const S32 t = g.s16TileProcessing;
        if (t < 0 || t >= 25) return FALSE;
        lat0 = g.dMapCenterLat - g.s8TileSeqY[t] * g.dMapGridLatStep;
        lon0 = g.dMapCenterLong + g.s8TileSeqX[t] * g.dMapGridLongStep;
        hLat = g.dDataBBLatStep, hLon = g.dDataBBLongStep;
    }
    auto selected = [&](double la, double lo) {
        return la >= lat0 - hLat && la <= lat0 + hLat && lo >= lon0 - hLon && lo <= lon0 + hLon;
    };
    bool bRealDepth = false;
    if (bUseActiveLog) {
        for (S32 i = 0; i < s32ActiveLogIndex; i++) {
            if (!selected(pdActiveLogLat[i], pdActiveLogLong[i])) continue;
            if (g.s32MapperDataIndex > kCapacity - 1) {
                log_me("[%d]%s: loading act data to subtile arrays, buffer ran out of space\n", __LINE__,
                       __func__);
                break;
            }
            take(pdActiveLogLat[i], pdActiveLogLong[i], pfActiveLogDpt[i],
                 pfActiveLogBT ? pfActiveLogBT[i] : 0.0f, lat0, lon0, bRealDepth);
        }
    }
    S32 s32Limit = g.bLocalUpdate ? 3364 : 7562;
    if (kCapacity - g.s32MapperDataIndex < s32Limit) s32Limit = kCapacity - g.s32MapperDataIndex;
    // With no room left there is no thinning step: no loaded sounding fits.
    if (s32Limit > 0) {
        // The matches are counted first, because the thinning step must be known before the first
        // one is taken.
        S32 n = 0;
        for (S32 i = 0; i < s32AddIndex; i++)
            if (selected(pdAddLat[i], pdAddLong[i])) n++;
        S32 s32Step = 1;
        if (n > s32Limit) {
            // Rounding the step up keeps the result within the limit: 10000 matches against a
            // limit of 7562 give step 2 and 5000 soundings.
            s32Step = n / s32Limit + 1;
            log_me("[%d]%s: Sub Tile data requires D, s32Decimation: %d\n", __LINE__, __func__, (int)s32Step);
        }
        S32 k = 0;
        for (S32 i = 0; i < s32AddIndex; i++) {
            if (!selected(pdAddLat[i], pdAddLong[i])) continue;
            if (++k % s32Step != 0) continue;
            take(pdAddLat[i], pdAddLong[i], pfAddDpt[i], pfAddBT ? pfAddBT[i] : 0.0f, lat0, lon0, bRealDepth);
        }
    }
    // Shoreline points alone cannot produce a cell, so such a sub-tile is dropped here. One with
    // bottom values goes on even without a real depth.
    if (!bRealDepth && g.s32MapperDataIndex > 0 && !g.bSubTileHasBTData) {
        log_me("[%d]%s: Only SL data in this subtile, skip!\n", __LINE__, __func__);
        return FALSE;
    }
    if (g.s32MapperDataIndex == 0) return FALSE;
    if (u32BTType != 0) {
        vNoteBottom(g.bSubTileHasBTData ? kHasBottom : kNoBottom, g.bLocalUpdate);
    } else {
        vNoteBottom(g.bSubTileHasBTData ? kLayerOffUnflagged : kLayerOff, g.bLocalUpdate);
        // With the flag off, Finalize neither fills nor smooths the bottom buffer. It is cleared
        // only after the shoreline test above, which needs to know whether bottom values are
        // present.
        g.bSubTileHasBTData = FALSE;
    }
    return TRUE;
}

// Must follow U_MAPGENERATOR_bAddMapData, whose soundings define the sweep box, and precede the
// first RunGridder call.
void U_MAPGENERATOR_vTileMapper_V2_Setup(void) {
    MapGenerator_Struct& g = MapGenerator;
    MapGenerator_Tile_Struct& t = MapGenerator_Tile;
    // 300 dm squared, the 30 m reach of a sounding.
    t.s32RangeSquare = 90000;
    t.s32Data = g.s32MapperDataIndex;
    t.s32MidIndex = (g.s16SubMapSizeAct - 1) / 2;
    t.bGridderDone = FALSE;
    // Marks the sub-tile as in work; from here U_MAPGENERATOR_vCancelMapping can raise its flag.
    g.bThreadOn = TRUE;
    setWork(g.s16SubArrayA, -1);
    setWork(g.s16SubArrayA_bt, -1);
    setSweepBox();
    t.s16xmin_next = t.s16xmin;
}

// Continues at the stored column and returns TRUE when the sweep has ended. The time is checked
// after a gridded column, so a call makes progress even with a budget of 0, and it can overrun the
// budget by the last column.
BOOLEAN U_MAPGENERATOR_bTileMapper_V2_RunGridder(S32 s32TimeInMs) {
    MapGenerator_Struct& g = MapGenerator;
    MapGenerator_Tile_Struct& t = MapGenerator_Tile;
    const U32 u32Start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    S32 n = t.s32Data;
    S32 x = t.s16xmin_next;
    for (; x < t.s16xmax; x += 2) {
        // When every sounding lies behind, the remaining columns stay empty and the loop just runs
        // out, which completes the sweep.
        if (n <= 0) continue;
        bool hasDepth = false, hasSL = false, hasBT = false;
        S32 band = columnBand(x, n);
        for (S32 c = 0; c < band; c++) {
            const S32 j = g.s32IndArray[c];
            const double d = g.fMapDataDpt[j];
            // Above 0.1 is a real depth, from there down to just above -0.1 a shoreline point. The
            // mix found in the band selects the rule for the whole column.
            if (d > 0.1)
                hasDepth = true;
            else if (d > -0.1)
                hasSL = true;
            if (g.fMapDataBT[j] > 0.0f) hasBT = true;
        }
        t.s32Data = n;
        if (!hasDepth && !hasBT) continue;
        RowWindow win(band, t.s32RangeSquare);
        if (hasSL && hasBT)
            gridRows<kShoreAndBottom>(win, x);
        else if (hasBT)
            gridRows<kBottom>(win, x);
        else if (hasSL)
            gridRows<kShore>(win, x);
        else
            gridRows<kDepth>(win, x);
        t.s16xmin_next = (S16)(x + 2);
        t.bGridderDone = x + 2 >= t.s16xmax;
        if (g.bThreadCancelFlag) {
            g.bThreadCancelFlag = FALSE;
            g.bThreadOn = FALSE;
            g.s16TileNext = 1000;
            // TRUE ends the calls although columns remain. U_MAPGENERATOR_vCancelMapping has also
            // set the sub-tile index to -1, by which Finalize drops a full-map sub-tile.
            return TRUE;
        }
        // The unsigned difference stays correct when the millisecond counter wraps between the two
        // readings.
        if ((S32)(H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - u32Start) > s32TimeInMs) {
            // break skips the loop's own increment, so the finished column is stepped over here;
            // otherwise the next slice would grid it again.
            x += 2;
            break;
        }
    }
    t.s32Data = n;
    t.s16xmin_next = (S16)x;
    t.bGridderDone = t.s16xmin_next >= t.s16xmax;
    return t.bGridderDone;
}

namespace {

// Trim, placement, written range and transfer of a finished sub-tile.
void placeAndTransfer(S32 x0, S32 x1, S32 y0, S32 y1) {
    MapGenerator_Struct& g = MapGenerator;
    const S32 tile = g.s16TileProcessing;
    const S32 ov = g.s16TileOverLap;
    // Removes the margin of a local update, whose smoothing lacked neighbours outside the box:
    // cells 76 to 132 become 79 to 129.
    if (g.bLocalUpdate) x0 += ov, x1 -= ov, y0 += ov, y1 -= ov;
    if (x0 < ov) x0 = ov;
    if (y0 < ov) y0 = ov;
    if (x1 > kWork - ov) x1 = kWork - ov;
    if (y1 > kWork - ov) y1 = kWork - ov;
    S32 baseX, baseY;
    if (g.bLocalUpdate) {
        // 406 = 2 * 203 is the origin of the centre sub-tile, shifted by the offset of the update.
        // With no shift the columns run from 406 + 79 - 3 = 482 to 532, centred on the map's
        // centre cell 507.
        baseX = 406 + g.s32LUDeltaX;
        baseY = 406 + g.s32LUDeltaY;
        const S32 size = g.s16MapSize;
        // Cuts off what would fall outside the map. With baseX = -100, x0 becomes 103, which lands
        // on map column 0.
        if (baseX + x0 - ov < 0) x0 = ov - baseX;
        if (baseX + x1 - ov > size) x1 = size + ov - baseX;
        if (baseY + y0 - ov < 0) y0 = ov - baseY;
        if (baseY + y1 - ov > size) y1 = size + ov - baseY;
    } else {
        // Offsets of -2 to 2 become origins of 0 to 812.
        baseX = 203 * (g.s8TileSeqX[tile] + 2);
        baseY = 203 * (g.s8TileSeqY[tile] + 2);
    }
    const S32 box[4] = {baseX + x0 - ov, baseX + x1 - ov, baseY + y0 - ov, baseY + y1 - ov};
    S16* r = g.s16M2MRange;
    // The first sub-tile of a map sets the written range and later ones widen it. The order is x
    // from, x to, y from, y to, with the upper ends exclusive.
    if (!g.bMapAvailable) {
        for (S32 i = 0; i < 4; i++) r[i] = (S16)box[i];
    } else {
        if (box[0] < r[0]) r[0] = (S16)box[0];
        if (box[1] > r[1]) r[1] = (S16)box[1];
        if (box[2] < r[2]) r[2] = (S16)box[2];
        if (box[3] > r[3]) r[3] = (S16)box[3];
    }
    if (g.bLocalUpdate)
        for (S32 i = 0; i < 4; i++) r[i] = (S16)(r[i] < 0 ? 0 : r[i] > g.s16MapSize ? g.s16MapSize : r[i]);
    if (cancelled()) return;
    // The first argument tells that this is the map's first transfer, so the call has to come
    // before bMapAvailable is set.
    U_MAPGENERATOR_vTransferMapResultToShmGrid(!g.bMapAvailable, (S16)x0, (S16)x1, (S16)y0, (S16)y1,
                                               (S16)baseX, (S16)baseY);
    const double c = cos(g.dMapCenterLat * M_PI / 180.0);
    // Corner positions of the written range, counted from centre cell 507; the upper ends are
    // exclusive, hence the - 1. A full range of 0 to 1015 reaches 507 m from the centre on each
    // side.
    g.dLatUL = g.dMapCenterLat - (r[2] - 507) * kDegPerMetre;
    g.dLongUL = g.dMapCenterLong + (r[0] - 507) * kDegPerMetre / c;
    g.dLatLR = g.dMapCenterLat - (r[3] - 1 - 507) * kDegPerMetre;
    g.dLongLR = g.dMapCenterLong + (r[1] - 1 - 507) * kDegPerMetre / c;
    g.bMapAvailable = TRUE;
    g.bNewTileAvailable = TRUE;
    g.bThreadCancelFlag = FALSE;
    g.bThreadOn = FALSE;
}

}  // namespace

void U_MAPGENERATOR_vTileMapper_V2_Finalize(void) {
    MapGenerator_Struct& g = MapGenerator;
    const MapGenerator_Tile_Struct& t = MapGenerator_Tile;
    if (placeless()) return;
    // The same box as the sweep, whose corner decides which cells were weighted and which have to
    // be filled.
    const S32 x0 = t.s16xmin, x1 = t.s16xmax, y0 = t.s16ymin, y1 = t.s16ymax;
    if (!fill(g.s16SubArrayA, x0, x1, y0, y1)) return;
    if (g.bSubTileHasBTData && !fill(g.s16SubArrayA_bt, x0, x1, y0, y1)) return;
    // Smoothing comes after the fill, as empty gaps between the weighted cells would stop it at
    // every step.
    smooth(g.s16SubArrayA, x0, x1, y0, y1);
    if (g.bSubTileHasBTData) smooth(g.s16SubArrayA_bt, x0, x1, y0, y1);
    // Done on the smoothed depths: a cell of 9 is emptied in both layers, one of 10 stays.
    if (g.s16SLShavingOffset > 0)
        for (S32 x = x0; x < x1; x++)
            for (S32 y = y0; y < y1; y++)
                if (g.s16SubArrayA[x][y] >= 0 && g.s16SubArrayA[x][y] < g.s16SLShavingOffset)
                    g.s16SubArrayA[x][y] = g.s16SubArrayA_bt[x][y] = -1;
    placeAndTransfer(x0, x1, y0, y1);
}

// Every sounding within 30 m weighs in as a depth, in one call; no shoreline or bottom rules.
void U_MAPGENERATOR_vTileMapper_V2(void) {
    MapGenerator_Struct& g = MapGenerator;
    MapGenerator_Tile_Struct& t = MapGenerator_Tile;
    g.bThreadOn = TRUE;
    setWork(g.s16SubArrayA, -1);
    setWork(g.s16SubArrayA_bt, -1);
    setSweepBox();
    S32 n = g.s32MapperDataIndex;
    for (S32 x = t.s16xmin; x < t.s16xmax; x += 2) {
        const S32 band = columnBand(x, n);
        for (S32 y = t.s16ymin; y < t.s16ymax; y += 2) {
            const S32 refY = (y - kMid) * 10;
            S64 wD = 0;
            float vD = 0;
            bool inD = false;
            for (S32 c = 0; c < band; c++) {
                const S32 j = g.s32IndArray[c];
                const S64 dy = g.s32MapDataY[j] - refY;
                const S64 d2 = g.s32SquareArray[j] + dy * dy;
                // The same limit as the sliced sweep, there written as below 90000; it also bounds
                // the index into the weight table.
                if (d2 > 89999) continue;
                const S32 w = g.s32IDWeights[d2 / 8];
                wD += w;
                vD += (float)w * g.fMapDataDpt[j];
                if (d2 < g.s32ExRangeSq10) inD = true;
            }
            if (inD) g.s16SubArrayA[x][y] = toCell(vD / (float)wD * 80.0f);
        }
        t.s32Data = n;
        // Polled once per column, so a cancelled sub-tile ends at the next column and is not
        // placed.
        if (cancelled()) return;
    }
    if (placeless()) return;
    const S32 x0 = t.s16xmin, x1 = t.s16xmax, y0 = t.s16ymin, y1 = t.s16ymax;
    // The bottom buffer stays empty on this path, and shallow cells are not cut away.
    if (!fill(g.s16SubArrayA, x0, x1, y0, y1)) return;
    smooth(g.s16SubArrayA, x0, x1, y0, y1);
    placeAndTransfer(x0, x1, y0, y1);
}

void U_MAPGENERATOR_vCancelMapping(void) {
    MapGenerator_Struct& g = MapGenerator;
    // Takes the place from a full-map sub-tile in work, so that it is dropped even if its sweep
    // has already finished.
    g.s16TileProcessing = -1;
    // Raised only while a sub-tile is in work; otherwise the flag would stay set and drop the next
    // one that starts.
    if (g.bThreadOn) g.bThreadCancelFlag = TRUE;
}

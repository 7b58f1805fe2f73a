/*
 * Builds 256-entry tables that turn echo strength into display colours and applies them to sonar
 * columns. A table comes from a window with a lower and an upper edge: samples below it take the
 * weakest colour, samples above it the strongest, and a ramp of 32 levels lies between. The
 * recalculating functions pick the edges from sensitivity, transducer and frequency, or take them
 * directly, and hand them to one of two builders, for the normal or the imaging palette.
 * S_GRAYSCALE_vCategorize then only looks samples up, so a table must have been built, with its
 * mode stored, before a column is coloured.
 */
#include "sonar/s_grayscale.h"

#include <math.h>

#include "graphics/g_color.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"

namespace {

constexpr U32 kLevels = 32;
constexpr U32 kPaletteBelowBottom = 32;
constexpr U32 kPaletteWhiteLine = 35;
// The imaging section runs from strong to weak, the reverse of the normal palette levels, so its
// builder mirrors the ramp.
constexpr U32 kPaletteImagingStrongest = 200;
constexpr U32 kPaletteImagingWeakest = 231;
constexpr U8 kMaxSensitivity = 30;

// Window edges by imaging sensitivity 0-30 ("UE" upper, "LE" lower).
const U8 s_u8Sensitivity455KhzUE[31] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                        255, 250, 245, 240, 235, 230, 225, 220, 215, 210, 200,
                                        190, 180, 170, 160, 150, 140, 130, 115, 100};
const U8 s_u8Sensitivity455KhzLE[31] = {80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 73, 66, 60, 55,
                                        50, 45, 40, 35, 30, 25, 22, 20, 18, 16, 14, 12, 10, 8,  4};
// The Gen2 edges are consulted for sensitivities 0 to 10 only; from 11 on pickEdge falls back to
// the base tables.
const U8 s_u8Sensitivity455KhzUE_Gen2[31] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                             255, 250, 245, 240, 235, 230, 225, 220, 215, 210, 205,
                                             200, 195, 190, 180, 170, 160, 145, 130, 115};
const U8 s_u8Sensitivity455KhzLE_Gen2[31] = {113, 110, 107, 104, 101, 98, 95, 92, 89, 86, 83,
                                             80,  70,  60,  50,  45,  40, 35, 30, 25, 20, 18,
                                             16,  14,  12,  10,  9,   8,  7,  6,  5};
// The Gen3 edges belong to generation value 1 in pickEdge, not 3.
const U8 s_u8Sensitivity455KhzUE_Gen3[31] = {255, 254, 253, 252, 251, 250, 249, 248, 247, 246, 245,
                                             244, 243, 244, 240, 239, 238, 237, 236, 235, 234, 230,
                                             225, 220, 210, 200, 190, 180, 170, 160, 150};
const U8 s_u8Sensitivity455KhzLE_Gen3[31] = {140, 135, 130, 125, 120, 115, 110, 105, 100, 95, 90,
                                             85,  80,  75,  70,  65,  60,  55,  50,  48,  46, 40,
                                             35,  30,  25,  20,  16,  14,  12,  10,  8};
const U8 s_u8Sensitivity800KhzUE[31] = {200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200,
                                        200, 195, 190, 185, 180, 175, 170, 165, 160, 155, 150,
                                        140, 130, 120, 110, 100, 90,  80,  70,  60};
const U8 s_u8Sensitivity800KhzLE[31] = {38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 35, 32, 29, 26,
                                        23, 22, 21, 20, 19, 18, 17, 16, 14, 12, 10, 8,  6,  4,  2};
const U8 s_u8Sensitivity800KhzUE_Gen2[31] = {252, 249, 246, 243, 240, 237, 235, 233, 231, 229, 227,
                                             225, 220, 215, 210, 205, 200, 195, 190, 185, 180, 170,
                                             160, 150, 140, 130, 120, 110, 100, 90,  80};
// This table has 30 entries where the others have 31; pickEdge reads it only at indices below 11.
const U8 s_u8Sensitivity800KhzLE_Gen2[30] = {58, 56, 54, 52, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30,
                                             28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 9,  8,  7,  6,  5};
const U8 s_u8Sensitivity800KhzUE_Gen3[31] = {250, 245, 240, 238, 236, 234, 232, 230, 228, 226, 224,
                                             222, 220, 215, 210, 205, 200, 195, 190, 185, 180, 170,
                                             160, 150, 140, 130, 120, 110, 100, 90,  80};
const U8 s_u8Sensitivity800KhzLE_Gen3[31] = {75, 70, 65, 60, 55, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30,
                                             28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 9,  8,  7,  6,  5};
const U8 s_u8Sensitivity1200KhzUE[31] = {253, 250, 247, 244, 241, 238, 235, 232, 229, 226, 223,
                                         220, 215, 210, 205, 200, 195, 190, 185, 180, 175, 170,
                                         160, 150, 140, 130, 120, 110, 100, 90,  80};
const U8 s_u8Sensitivity1200KhzLE[31] = {86, 83, 80, 77, 74, 71, 68, 65, 60, 55, 50, 45, 40, 35, 30, 25,
                                         23, 21, 19, 17, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5};

// The 1200 kHz dynamic-sensitivity edges [sensitivity][dynamic index]. The first and last
// index of every row are the measured ones; between them each row follows its measured shape
// (the least and the most sensitive rows), blended by sensitivity.
const U8 kDynLE0[S_GRAYSCALE_SENSITIVITIES] = {95, 90, 85, 80, 76, 72, 68, 64, 60, 56, 53, 50, 47, 44, 42, 40,
                                               38, 36, 34, 32, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20};
const U8 kDynLE74[S_GRAYSCALE_SENSITIVITIES] = {60, 56, 52, 48, 44, 40, 36, 33, 30, 27, 24,
                                                23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,
                                                12, 11, 10, 9,  8,  7,  6,  5,  4};
// The upper edges for sensitivities 21 to 30; below that they follow the straight lines in the
// constructor.
const U8 kDynUE0Tail[10] = {210, 205, 200, 195, 190, 185, 180, 175, 170, 165};
const U8 kDynUE74Tail[10] = {98, 95, 91, 88, 84, 81, 77, 74, 70, 67};

// Share (0 to 1) of a row's fall reached at index x: the least sensitive row holds for 18
// indices and falls evenly; the most sensitive holds for 8, falls 65 of its 98 steps by index 41
// and the rest evenly after it.
double ueShape(U32 row, U32 x) {
    // Both shapes reach exactly 1 at index 74: (74 - 18) / 56 here, and (65 + 33) / 98 for the
    // most sensitive row. Row 15 mixes them evenly, so at index 41 it has covered about (0.41 +
    // 0.66) / 2 = 0.54 of its fall.
    const double first = x <= 18 ? 0.0 : (x - 18) / 56.0;
    double last;
    if (x <= 8)
        last = 0.0;
    else if (x <= 41)
        last = 65.0 * (x - 8) / 33.0 / 98.0;
    else
        last = (65.0 + (x - 41)) / 98.0;
    const double t = row / 30.0;
    return (1 - t) * first + t * last;
}

struct DynamicTables {
    U8 ue[S_GRAYSCALE_SENSITIVITIES][S_GRAYSCALE_DYNAMIC_INDICES];
    U8 le[S_GRAYSCALE_SENSITIVITIES][S_GRAYSCALE_DYNAMIC_INDICES];
    DynamicTables() {
        const U32 last = S_GRAYSCALE_DYNAMIC_INDICES - 1;
        for (U32 r = 0; r < S_GRAYSCALE_SENSITIVITIES; r++) {
            // The lines join the tails in even steps: sensitivity 20 gives 212 and 100, and the
            // tails go on with 210 and 98.
            const double ue0 = r <= 20 ? 252 - 2.0 * r : kDynUE0Tail[r - 21];
            const double ue74 = r <= 20 ? 140 - 2.0 * r : kDynUE74Tail[r - 21];
            for (U32 x = 0; x <= last; x++) {
                ue[r][x] = (U8)lround(ue0 - (ue0 - ue74) * ueShape(r, x));
                // The small deduction keeps a result that is whole, apart from floating-point
                // error, from being rounded up to the next integer.
                le[r][x] = (U8)ceil(kDynLE0[r] - (double)(kDynLE0[r] - kDynLE74[r]) * x / last - 1e-9);
                // Rows never rise above the less sensitive row before them.
                if (r > 0) {
                    if (ue[r][x] > ue[r - 1][x]) ue[r][x] = ue[r - 1][x];
                    if (le[r][x] > le[r - 1][x]) le[r][x] = le[r - 1][x];
                }
            }
        }
    }
};

const DynamicTables& dynamicTables() {
    // Built on the first call and constant afterwards; the language guarantees a single
    // construction even if calls coincide.
    static const DynamicTables t;
    return t;
}

COLOR paletteEntry(U32 entry) {
    COLOR c;
    COLOR_vFetchColorTableSection(entry, 1, &c);
    return c;
}

// Level of sample v on a ramp of slope k about mid; the float result is limited before it is
// made an integer, so steep ramps cannot overflow the conversion.
S32 rampLevel(U32 v, float mid, float k) {
    // The middle of the window lands on level 16. With edges 40 and 200 and a slope of 0.2, sample
    // 40 comes out near 0 and sample 200 near 32, which the callers limit to 31.
    const float x = 15.5f + ((float)v - mid) * k;
    double d = (double)x + 0.5;
    if (d < -1000.0) d = -1000.0;
    if (d > 1000.0) d = 1000.0;
    return (S32)d;
}

// The slope of a window's ramp; only for U > L.
float rampSlope(U8 u8Lower, U8 u8Upper, S32 s32Steepness) {
    // At steepness 0 the window spans 32 levels, for instance 32 / 160 = 0.2 per step; every 10
    // steps of steepness multiply the slope by e. Equal edges would divide by zero, so both
    // builders handle them separately.
    return (float)(exp((s32Steepness)*0.1) * 32 / (S32)(u8Upper - u8Lower));
}

U8 clipEdge(S32 v) {
    // The mask only matters above 255; the constants used below yield at most 181.
    return v < 0 ? 0 : (U8)(v & 0xFF);
}

U32 fetchU32(FOURCHARID key, U32 fallback) {
    U32 v = 0;
    return H_DATABASE_bFetchU32(key, &v) ? v : fallback;
}

void applyWhiteLine(GRAYSCALE_TABLE* pTable, U8 u8BottomEdgeLevel) {
    const COLOR white = paletteEntry(kPaletteWhiteLine);
    // The counter is wider than a byte because a U8 could never reach 256 and the loop would not
    // end. The entries written here replace those of the finished ramp, so this has to run after
    // the table is built.
    for (U32 v = u8BottomEdgeLevel; v < 256; v++) {
        pTable->acColor[v] = white;
        if (pTable->ps32IndexTable) pTable->ps32IndexTable[v] = 0;
    }
}

U8 sensitivityIndex(U8 u8Sensitivity) {
    return u8Sensitivity > kMaxSensitivity ? kMaxSensitivity : u8Sensitivity;
}

// Chooses by frequency first and generation second: SSF1 has a single pair of tables, and any
// identifier other than SSF5 and SSF1 gets the 455 kHz ones. Sensitivities above 30 are read as
// 30, so the pointer always refers to a table entry.
const U8* pickEdge(FOURCHARID fcid, U8 u8Sensitivity, U32 u32Generation, bool bUpper) {
    const U8 s = sensitivityIndex(u8Sensitivity);
    if (fcid == FCC("SSF5")) {
        if (u32Generation == 1)
            return bUpper ? &s_u8Sensitivity800KhzUE_Gen3[s] : &s_u8Sensitivity800KhzLE_Gen3[s];
        if (u32Generation == 2 && s < 11)
            return bUpper ? &s_u8Sensitivity800KhzUE_Gen2[s] : &s_u8Sensitivity800KhzLE_Gen2[s];
        return bUpper ? &s_u8Sensitivity800KhzUE[s] : &s_u8Sensitivity800KhzLE[s];
    }
    if (fcid == FCC("SSF1")) return bUpper ? &s_u8Sensitivity1200KhzUE[s] : &s_u8Sensitivity1200KhzLE[s];
    if (u32Generation == 1)
        return bUpper ? &s_u8Sensitivity455KhzUE_Gen3[s] : &s_u8Sensitivity455KhzLE_Gen3[s];
    if (u32Generation == 2 && s < 11)
        return bUpper ? &s_u8Sensitivity455KhzUE_Gen2[s] : &s_u8Sensitivity455KhzLE_Gen2[s];
    return bUpper ? &s_u8Sensitivity455KhzUE[s] : &s_u8Sensitivity455KhzLE[s];
}

}  // namespace

U8 S_GRAYSCALE_u8DynamicUE(U32 u32Sensitivity, U32 u32DynamicIndex) {
    // Neither index is checked here or in the lower-edge twin;
    // S_GRAYSCALE_vRecalulateGrayScaleTable tests both before it calls.
    return dynamicTables().ue[u32Sensitivity][u32DynamicIndex];
}

U8 S_GRAYSCALE_u8DynamicLE(U32 u32Sensitivity, U32 u32DynamicIndex) {
    return dynamicTables().le[u32Sensitivity][u32DynamicIndex];
}

void S_GRAYSCALE_vCreateGrayScaleTableContrast(GRAYSCALE_TABLE* pTable, U8 u8LowerClip, U8 u8UpperClip,
                                               U8 u8Gamma) {
    COLOR palette[kLevels];
    COLOR_vFetchColorTableSection(0, kLevels, palette);
    const float mid = (float)((u8LowerClip + u8UpperClip) * 0.5);
    // Without a rising window there is no slope, and the table becomes a step at the middle: edges
    // of 100 and 100 give level 0 below 100, 16 at 100 and 31 above.
    const bool bFlat = u8UpperClip <= u8LowerClip;
    // Gamma 20 is neutral; lower values flatten the ramp and higher ones steepen it.
    const float k = bFlat ? 0.0f : rampSlope(u8LowerClip, u8UpperClip, (S32)u8Gamma - 20);
    for (U32 v = 0; v < 256; v++) {
        S32 level;
        // Samples 0 to 2 always count as empty, even when the window starts at 0.
        if (v < 3)
            level = 0;
        else if (bFlat)
            level = (float)v < mid ? 0 : ((float)v > mid ? 31 : 16);
        else
            level = rampLevel(v, mid, k);
        if (level < 0) level = 0;
        if (level > 31) level = 31;
        pTable->acColor[v] = palette[level];
        // The index table is optional; without one only the colours are filled in.
        if (pTable->ps32IndexTable) pTable->ps32IndexTable[v] = level;
    }
}

void S_GRAYSCALE_vCreateSideScanTableContrast(GRAYSCALE_TABLE* pTable, U8 u8LowerClip, U8 u8UpperClip,
                                              U8 u8Contrast) {
    COLOR palette[kLevels];
    COLOR_vFetchColorTableSection(kPaletteImagingStrongest, kLevels, palette);
    const bool bFlat = u8UpperClip <= u8LowerClip;
    const float mid = (float)((u8LowerClip + u8UpperClip) * 0.5);
    // Contrast 10 is neutral here, where the normal palette uses 20.
    const float k = bFlat ? 0.0f : rampSlope(u8LowerClip, u8UpperClip, (S32)u8Contrast - 10);
    for (U32 v = 0; v < 256; v++) {
        U32 entry;
        if (v < 3) {
            entry = kPaletteImagingWeakest;
        } else if (bFlat) {
            // In a flat window everything from 3 upwards shows as strongest, with no step at the
            // middle as in the normal palette.
            entry = kPaletteImagingStrongest;
        } else {
            // The ramp is mirrored to suit the palette order. With edges 38 and 200 at contrast
            // 10, sample 119 reaches level 16 and so entry 200 + 15 = 215; sample 200 gives -1 and
            // is limited to entry 200.
            const S32 i = 31 - rampLevel(v, mid, k);
            entry = i < 0 ? kPaletteImagingStrongest
                          : (i > 31 ? kPaletteImagingWeakest : kPaletteImagingStrongest + i);
        }
        pTable->acColor[v] = palette[entry - kPaletteImagingStrongest];
    }
}

// Takes the transducer and frequency from one set of keys during playback and from another
// otherwise, derives the window edges and rebuilds the whole table. The normal palette uses edges
// computed from the sensitivity, imaging uses the edge tables. Work on the normal edges is simply
// dropped in imaging mode.
void S_GRAYSCALE_vRecalulateGrayScaleTable(GRAYSCALE_TABLE* pTable, U8 u8Sensitivity, U8 u8Gamma,
                                           U8 u8Contrast, POST_PROCESS_MODE ePostProcessMode,
                                           U8 u8BottomEdgeLevel, U8 u8Flags) {
    U32 u32Transducer;
    FOURCHARID sideViewFreq;
    if (fetchU32(FCC("CCST"), 0) == STATE_PLAYBACK) {
        u32Transducer = fetchU32(FCC("CPTS"), 0);
        const U32 hz = fetchU32(FCC("CPFS"), 0);
        // A playback frequency is sorted into one of three bands: 1200000 becomes SSF1, 800000
        // SSF5, and 455000, or a missing key read as 0, SSF4.
        sideViewFreq = hz > 900000 ? FCC("SSF1") : (hz > 750000 ? FCC("SSF5") : FCC("SSF4"));
    } else {
        u32Transducer = fetchU32(FCC("SSTS"), 0);
        // Flags 2 and 5 share one frequency key, 3 and 4 the other. The later choice of edges
        // groups them differently: 4 and 5 allow the dynamic tables, 2 and 3 select generation 2.
        if (u8Flags == 2 || u8Flags == 5)
            sideViewFreq = fetchU32(FCC("SDIF"), FCC("SSF4"));
        else if (u8Flags == 3 || u8Flags == 4)
            sideViewFreq = fetchU32(FCC("SSIF"), FCC("SSF4"));
        else
            sideViewFreq = FCC("SSF4");
    }
    // S_GRAYSCALE_vCategorize reads the mode back from the table to decide whether to blank the
    // part below the bottom.
    pTable->ePostProcessMode = ePostProcessMode;
    BOOLEAN bTvgView = FALSE;
    H_DATABASE_bFetchBoolean(FCC("STVG"), &bTvgView);

    // a and b set how far the lower and upper edge move per step of sensitivity, and c is the
    // upper edge at sensitivity 20, where the lower one is 0.
    S32 a = 94, b = 134, c = 40;
    if (u32Transducer == 11) {
        a = 36;
        b = 24;
        c = 100;
    } else if (u32Transducer == 15 && bTvgView) {
        a = 74;
        b = 134;
        c = 20;
    }
    const S32 s = u8Sensitivity;
    // With the default constants, sensitivity 10 gives 940 / 19 = 49 and 40 + 1340 / 19 = 110.
    // Above 20 the lower edge stays at 0 while the upper one keeps falling; from 26 on both are 0
    // and the builder takes its flat case.
    const U8 lower = clipEdge(((20 - s) * a) / 19);
    const U8 upper = clipEdge(c + ((20 - s) * b) / 19);

    if (ePostProcessMode != POST_PROCESS_SIDESCAN) {
        S_GRAYSCALE_vCreateGrayScaleTableContrast(pTable, lower, upper, u8Gamma);
        if (ePostProcessMode == POST_PROCESS_WHITE_LINE) applyWhiteLine(pTable, u8BottomEdgeLevel);
        return;
    }
    U8 l, u;
    if ((u8Flags == 4 || u8Flags == 5) && sideViewFreq == FCC("SSF1")) {
        // In this branch u8BottomEdgeLevel is the index into the dynamic tables, not an echo
        // level. Values outside the tables lead to edges of 0 and 0, which show every sample from
        // 3 upwards as strongest.
        if (u8BottomEdgeLevel < S_GRAYSCALE_DYNAMIC_INDICES && u8Sensitivity <= kMaxSensitivity) {
            l = S_GRAYSCALE_u8DynamicLE(u8Sensitivity, u8BottomEdgeLevel);
            u = S_GRAYSCALE_u8DynamicUE(u8Sensitivity, u8BottomEdgeLevel);
        } else {
            l = u = 0;
        }
    } else {
        // Only generations 2 and 0 are requested from here; generation 1 is reached through the
        // two public edge getters.
        const U32 generation = (u8Flags == 2 || u8Flags == 3) ? 2 : 0;
        l = *pickEdge(sideViewFreq, u8Sensitivity, generation, false);
        u = *pickEdge(sideViewFreq, u8Sensitivity, generation, true);
    }
    S_GRAYSCALE_vCreateSideScanTableContrast(pTable, l, u, u8Contrast);
}

void S_GRAYSCALE_vRecalulateGrayScaleTableDirect(GRAYSCALE_TABLE* pTable, POST_PROCESS_MODE ePostProcessMode,
                                                 U8 u8LowerClip, U8 u8UpperClip, U8 u8BottomEdgeLevel) {
    pTable->ePostProcessMode = ePostProcessMode;
    if (ePostProcessMode == POST_PROCESS_SIDESCAN) {
        // 10 here and 20 below are the neutral settings of the two builders, so the slope depends
        // on the given edges alone.
        S_GRAYSCALE_vCreateSideScanTableContrast(pTable, u8LowerClip, u8UpperClip, 10);
        return;
    }
    S_GRAYSCALE_vCreateGrayScaleTableContrast(pTable, u8LowerClip, u8UpperClip, 20);
    if (ePostProcessMode == POST_PROCESS_WHITE_LINE) applyWhiteLine(pTable, u8BottomEdgeLevel);
}

void S_GRAYSCALE_vCategorize(const U8* pu8ReturnData, COLOR* pCategorizedData, S32* pIndexData, U32 u32Length,
                             const GRAYSCALE_TABLE* pTable, U32 u32BottomBlackStartIndex,
                             S8 s8GainAdjustment) {
    // e ends the part that is looked up. A bottom index of 0, or one at or past the end, blanks
    // nothing.
    U32 e = u32Length;
    if (pTable->ePostProcessMode == POST_PROCESS_BOTTOM_BLACK && u32BottomBlackStartIndex > 0 &&
        u32BottomBlackStartIndex < u32Length)
        e = u32BottomBlackStartIndex;
    // Indices are written only when the caller wants them and the table has them; otherwise
    // pIndexData is left untouched.
    const S32* levels = pIndexData ? pTable->ps32IndexTable : nullptr;
    if (s8GainAdjustment == 0) {
        for (U32 i = 0; i < e; i++) pCategorizedData[i] = pTable->acColor[pu8ReturnData[i]];
        if (levels)
            for (U32 i = 0; i < e; i++) pIndexData[i] = levels[pu8ReturnData[i]];
    } else {
        // Gain moves every echo but leaves empty samples empty.
        U8 shifted[256];
        shifted[0] = 0;
        for (S32 v = 1; v < 256; v++) {
            // The shifted values are worked out once per level, not once per sample, and limited
            // to a byte: a gain of 10 turns 250 into 255, and -10 turns 5 into 0.
            const S32 g = v + s8GainAdjustment;
            shifted[v] = (U8)(g < 0 ? 0 : (g > 255 ? 255 : g));
        }
        for (U32 i = 0; i < e; i++) {
            const U8 v = shifted[pu8ReturnData[i]];
            pCategorizedData[i] = pTable->acColor[v];
            if (levels) pIndexData[i] = levels[v];
        }
    }
    const COLOR below = paletteEntry(kPaletteBelowBottom);
    // Fills the blanked part below the bottom; in the other modes e equals the length and nothing
    // is left to do.
    for (U32 i = e; i < u32Length; i++) {
        pCategorizedData[i] = below;
        if (levels) pIndexData[i] = 0;
    }
}

const U8* S_GRAYSCALE_pu8GetSSSensitivityUE(FOURCHARID fcidSideViewFreq, U8 u8Sensitivity,
                                            U32 u32GenerationType) {
    // The pointer leads into constant static data, so it stays valid and the caller must not free
    // it.
    return pickEdge(fcidSideViewFreq, u8Sensitivity, u32GenerationType, true);
}

const U8* S_GRAYSCALE_pu8GetSSSensitivityLE(FOURCHARID fcidSideViewFreq, U8 u8Sensitivity,
                                            U32 u32GenerationType) {
    return pickEdge(fcidSideViewFreq, u8Sensitivity, u32GenerationType, false);
}

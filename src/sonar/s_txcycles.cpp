/*
 * Chooses how many cycles a ping transmits from its beam, the depth and the transducer id. The low
 * beam uses steps and a linear ramp, the high 2D beam a table with a cap, and beams 2 and 3 either
 * a table, a count that depends on a database setting, or a fixed 7. The tables are indexed
 * directly by whole metres, so the depth is brought into range before any lookup.
 */
#include "sonar/s_txcycles.h"

#include <initializer_list>

#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/u_reset.h"
#include "sonar/s_transducer.h"

// clang-format off
const DEPTHCYCLES gDepthCycles200kHzMapping[153] = {
    {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 4}, {8, 4}, {9, 5},
    {10, 5}, {11, 6}, {12, 6}, {13, 7}, {14, 7}, {15, 8}, {16, 8}, {17, 8}, {18, 8}, {19, 8},
    {20, 8}, {21, 8}, {22, 9}, {23, 9}, {24, 9}, {25, 9}, {26, 9}, {27, 9}, {28, 9}, {29, 9},
    {30, 9}, {31, 10}, {32, 10}, {33, 10}, {34, 11}, {35, 11}, {36, 11}, {37, 12}, {38, 12}, {39, 12},
    {40, 13}, {41, 13}, {42, 13}, {43, 14}, {44, 14}, {45, 14}, {46, 15}, {47, 15}, {48, 15}, {49, 16},
    {50, 16}, {51, 16}, {52, 17}, {53, 17}, {54, 17}, {55, 18}, {56, 18}, {57, 18}, {58, 19}, {59, 19},
    {60, 19}, {61, 20}, {62, 20}, {63, 20}, {64, 21}, {65, 21}, {66, 21}, {67, 22}, {68, 22}, {69, 22},
    {70, 23}, {71, 23}, {72, 23}, {73, 23}, {74, 24}, {75, 24}, {76, 24}, {77, 25}, {78, 25}, {79, 25},
    {80, 26}, {81, 26}, {82, 26}, {83, 27}, {84, 27}, {85, 27}, {86, 28}, {87, 28}, {88, 28}, {89, 29},
    {90, 29}, {91, 29}, {92, 30}, {93, 30}, {94, 31}, {95, 31}, {96, 32}, {97, 32}, {98, 33}, {99, 33},
    {100, 34}, {101, 34}, {102, 35}, {103, 35}, {104, 36}, {105, 36}, {106, 37}, {107, 37}, {108, 38}, {109, 38},
    {110, 39}, {111, 39}, {112, 40}, {113, 40}, {114, 41}, {115, 41}, {116, 42}, {117, 42}, {118, 43}, {119, 43},
    {120, 44}, {121, 44}, {122, 45}, {123, 45}, {124, 46}, {125, 46}, {126, 47}, {127, 47}, {128, 48}, {129, 48},
    {130, 49}, {131, 49}, {132, 50}, {133, 50}, {134, 51}, {135, 51}, {136, 52}, {137, 52}, {138, 53}, {139, 53},
    {140, 54}, {141, 54}, {142, 55}, {143, 55}, {144, 56}, {145, 56}, {146, 57}, {147, 57}, {148, 58}, {149, 58},
    {150, 59}, {151, 59}, {152, 60},
};
// Row n must describe depth n, since lookups use the row number and never read the first column. A
// change in length must be matched by the bound in the beam's case; deeper water gets 40, the last
// row's count.
const DEPTHCYCLES gDepthCycles455kHzDownBeamMapping[47] = {
    {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9},
    {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}, {16, 16}, {17, 17}, {18, 18}, {19, 18},
    {20, 18}, {21, 18}, {22, 18}, {23, 18}, {24, 19}, {25, 20}, {26, 21}, {27, 22}, {28, 23}, {29, 24},
    {30, 25}, {31, 25}, {32, 26}, {33, 27}, {34, 28}, {35, 29}, {36, 30}, {37, 31}, {38, 32}, {39, 33},
    {40, 34}, {41, 35}, {42, 36}, {43, 37}, {44, 38}, {45, 39}, {46, 40},
};
// Same layout for beam 3; depths past the last row keep its 18 cycles.
const DEPTHCYCLES gDepthCycles455kHzDIMapping[17] = {
    {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 9}, {8, 10}, {9, 11},
    {10, 12}, {11, 13}, {12, 14}, {13, 15}, {14, 16}, {15, 17}, {16, 18},
};
// clang-format on

namespace {

BOOLEAN isOneOf(U32 v, std::initializer_list<U32> set) {
    for (U32 x : set)
        if (v == x) return TRUE;
    return FALSE;
}

// Transducers whose high 2D beam is limited to 30 cycles.
BOOLEAN isShortHighBeam(U32 t) {
    return isOneOf(t, {15, 17, 18, 28, 29, 30, 31, 33, 34, 35, 36, 37});
}
BOOLEAN isHighFrequencyImaging(U32 t) {
    return isOneOf(t, {10, 16, 26, 31, 34, 37});
}
// Shares no id with the set above, so the order in which the two are tested does not matter.
BOOLEAN isDownImaging(U32 t) {
    return isOneOf(t, {15, 17, 18, 28, 30, 33, 35});
}

U8 highFrequencyImagingCycles() {
    FOURCHARID key = 0;
    BOOLEAN bValid = FALSE;
    // The longer pulse needs a successful read, a valid entry and the matching value; a missing or
    // invalid setting falls back to 7.
    if (H_DATABASE_bFetchU32(FCC("SVKF"), &key, &bValid) && bValid && key == FCC("SSF5")) return 17;
    return 7;
}

U8 lowBeamCycles(float fDepth) {
    if (S_TRANSDUCER_u32LFBeamFrequencyHertz() >= 83000) {
        if (fDepth <= 60.0f) return 8;
        // The ramp joins the constant 8 at 60 m and reaches 20 at about 200 m; 100 m gives 11.43,
        // cut to 11. The limit is tested before the cast, because converting a float too large for
        // U8 is undefined.
        const float f = 8.0f + (fDepth - 60.0f) * 0.08571429f;
        return f >= 20.0f ? 20 : (U8)f;
    }
    if (fDepth <= 15.0f) return 2;
    if (fDepth <= 25.0f) return 3;
    if (fDepth <= 35.0f) return 4;
    if (fDepth <= 45.0f) return 5;
    if (fDepth <= 55.0f) return 6;
    if (fDepth <= 60.0f) return 7;
    // Continues from 7 at 60 m up to 50 at about 500 m; 100 m gives 10.9, cut to 10.
    const float f = 7.0f + (fDepth - 60.0f) * 0.09772727f;
    return f >= 50.0f ? 50 : (U8)f;
}

}  // namespace

U8 S_TXCYCLES_u8CalculateTxCycles(BEAM Beam, float fDepthInMetres, float, U32 u32Transducer) {
    // A depth from outside (a setting, a reply) may be anything; never index with it unchecked.
    const float fDepth = fDepthInMetres > 0.0f ? fDepthInMetres : 0.0f;
    // Limited before the conversion, since a float beyond U32 range has no defined result. 100000
    // lies past every table, so such depths take the deep-water value. A NaN has already become 0
    // in the comparison above.
    const U32 d = fDepth < 100000.0f ? (U32)fDepth : 100000;
    switch (Beam) {
        case 0:
            // Takes the unrounded depth, so 15.5 m already counts as beyond the 15 m step, whereas
            // the table lookups drop the fraction.
            return lowBeamCycles(fDepth);
        case 1: {
            const U32 cap = isShortHighBeam(u32Transducer) ? 30 : 50;
            // At 100 m the table gives 34, which stays 34 under the cap of 50 but becomes 30 for a
            // short-beam transducer. Depths from 153 m take the cap itself.
            U32 c = d < 153 ? gDepthCycles200kHzMapping[d].u32TxCycles : cap;
            if (c > cap) c = cap;
            // Added after the cap, so this transducer can reach 55.
            if (u32Transducer == 11) c += 5;
            return (U8)c;
        }
        case 2:
            if (isHighFrequencyImaging(u32Transducer)) return highFrequencyImagingCycles();
            if (isDownImaging(u32Transducer))
                return (U8)(d <= 46 ? gDepthCycles455kHzDownBeamMapping[d].u32TxCycles : 40);
            return 7;
        case 3:
            if (isHighFrequencyImaging(u32Transducer)) return highFrequencyImagingCycles();
            if (isDownImaging(u32Transducer))
                return (U8)(d <= 16 ? gDepthCycles455kHzDIMapping[d].u32TxCycles : 18);
            return 7;
        default:
            ERROR_error("s_txcycles", __LINE__, "Invalid beam");
            U_RESET_vReset(FALSE, FALSE);
    }
}

/*
 * Computes tide heights as a datum plus one cosine wave per constituent, in 16.16 fixed point.
 * compute_global_tide_data fills a block of node factors and arguments for a time, the same for
 * all stations; set_tide_data joins it with one station's amplitudes and phases into terms, and
 * the sums evaluate those terms at a time. Terms match components by position, so a component with
 * an index outside the constituent table keeps its place but adds nothing. The domain checks bound
 * the largest possible height beforehand, which is why the summing loop has no overflow test.
 */
#include "vectorkit/tc_harmonic.h"

#include <cassert>
#include <cstring>

// Stations refer to rows by number, so the order is fixed. The first value is the period in
// seconds times 2 to the second value: S2, row 1, has 176947200 / 4096 = 43200 seconds, 12 hours.
// The third picks the node factor, the fourth is the starting angle with 65536 to the turn, and
// the fifth picks the argument. More bits go to shorter periods, which keeps their precision while
// the word still fits.
const CONSTITUENT constituent_table[CONSTITUENT_COUNT] = {
    {183149217, 12, 6, 24847, 13},    // 0
    {176947200, 12, 0, 0, 0},         // 1
    {88232029, 10, 11, 1816, 4},      // 2
    {95180421, 10, 3, 23032, 8},      // 3
    {31556925, 0, 0, 50968, 0},       // 4
    {15778463, 0, 0, 36399, 0},       // 5
    {2380713, 0, 1, 23380, 0},        // 6
    {5102886, 2, 6, 40689, 36},       // 7
    {4721169, 2, 2, 11552, 1},        // 8
    {88473600, 10, 0, 32768, 0},      // 9
    {99047510, 10, 3, 65188, 8},      // 10
    {88716498, 10, 0, 63720, 0},      // 11
    {186654940, 12, 6, 1467, 13},     // 12
    {186178010, 12, 6, 7539, 13},     // 13
    {176464057, 12, 12, 36399, 6},    // 14
    {179772755, 12, 10, 15459, 7},    // 15
    {190297490, 12, 6, 43623, 13},    // 16
    {189801789, 12, 6, 49695, 13},    // 17
    {177189753, 12, 0, 540, 0},       // 18
    {366298434, 14, 24, 49695, 19},   // 19
    {359989598, 14, 6, 24847, 13},    // 20
    {482757677, 15, 24, 49695, 19},   // 21
    {85150224, 10, 4, 25196, 2},      // 22
    {91545287, 10, 9, 43972, 3},      // 23
    {244198956, 13, 8, 4503, 39},     // 24
    {488397912, 15, 29, 9006, 26},    // 25
    {732596868, 16, 33, 33854, 31},   // 26
    {82229112, 10, 5, 13368, 12},     // 27
    {103242139, 10, 3, 41808, 8},     // 28
    {176705310, 12, 0, 32228, 0},     // 29
    {353894400, 14, 0, 0, 0},         // 30
    {471859200, 15, 0, 0, 0},         // 31
    {180217393, 12, 6, 9388, 13},     // 32
    {98511863, 10, 3, 5723, 8},       // 33
    {241153670, 13, 19, 26663, 14},   // 34
    {247322138, 13, 26, 47879, 40},   // 35
    {369770923, 14, 24, 26315, 19},   // 36
    {171151465, 12, 6, 40689, 36},    // 37
    {102660296, 10, 3, 47879, 8},     // 38
    {91087523, 10, 4, 50043, 2},      // 39
    {88960721, 10, 0, 64260, 0},      // 40
    {87991784, 10, 0, 1276, 0},       // 41
    {87752822, 10, 0, 38215, 0},      // 42
    {85550126, 10, 4, 19124, 2},      // 43
    {82649744, 10, 4, 42504, 2},      // 44
    {241604428, 13, 3, 23032, 8},     // 45
    {235714478, 13, 11, 1816, 4},     // 46
    {359488998, 14, 20, 61247, 15},   // 47
    {491474846, 15, 29, 51162, 26},   // 48
    {482307339, 15, 27, 20558, 23},   // 49
    {477246227, 15, 6, 24847, 13},    // 50
    {193569435, 12, 24, 26315, 19},   // 51
    {173327475, 12, 7, 59779, 10},    // 52
    {182631662, 12, 20, 61247, 15},   // 53
    {247322138, 13, 14, 47879, 18},   // 54
    {485763735, 15, 24, 26315, 19},   // 55
    {94623005, 10, 4, 26663, 2},      // 56
    {183669714, 12, 3, 21216, 8},     // 57
    {194150937, 12, 13, 55451, 17},   // 58
    {476806108, 15, 20, 61247, 15},   // 59
    {173793572, 12, 24, 23380, 0},    // 60
    {353410597, 14, 12, 36399, 6},    // 61
    {363342955, 14, 6, 1467, 13},     // 62
    {91545287, 10, 9, 43972, 2},      // 63
    {2748552, 0, 1, 17309, 0},        // 64
    {1, 0, 0, 0, 0},                  // 65
    {92066932, 10, 3, 7572, 8},       // 66
    {79546011, 10, 5, 36748, 12},     // 67
    {1, 0, 0, 0, 0},                  // 68
    {1, 0, 0, 0, 0},                  // 69
    {1, 0, 0, 0, 0},                  // 70
    {290835149, 14, 26, 51510, 22},   // 71
    {565921152, 15, 11, 1816, 4},     // 72
    {416373371, 15, 31, 10822, 28},   // 73
    {586077495, 16, 36, 58701, 34},   // 74
    {83074702, 10, 3, 38873, 9},      // 75
    {193569435, 12, 24, 26315, 19},   // 76
    {197489689, 12, 24, 2935, 19},    // 77
    {196955863, 12, 25, 41774, 27},   // 78
    {193056564, 12, 25, 65154, 27},   // 79
    {170699413, 12, 20, 11552, 37},   // 80
    {190923199, 12, 28, 42432, 41},   // 81
    {185643221, 12, 22, 11170, 24},   // 82
    {182117024, 12, 21, 32110, 16},   // 83
    {180721336, 12, 27, 5757, 5},     // 84
    {172863871, 12, 28, 30643, 11},   // 85
    {250498805, 13, 14, 24499, 18},   // 86
    {369302388, 14, 25, 65154, 27},   // 87
    {372832340, 14, 29, 9006, 26},    // 88
    {362890559, 14, 18, 40307, 21},   // 89
    {373309879, 14, 24, 2935, 19},    // 90
    {356697574, 14, 10, 15459, 7},    // 91
    {297528310, 14, 15, 49346, 25},   // 92
    {295275993, 14, 15, 7191, 25},    // 93
    {286843829, 14, 19, 26663, 14},   // 94
    {286525903, 14, 23, 30294, 38},   // 95
    {291162715, 14, 24, 47879, 19},   // 96
    {294939112, 14, 29, 10822, 26},   // 97
    {293019976, 14, 26, 28130, 22},   // 98
    {497321845, 15, 30, 43241, 33},   // 99
    {494590795, 15, 29, 27782, 26},   // 100
    {479788596, 15, 18, 40307, 21},   // 101
    {485359266, 15, 25, 65154, 27},   // 102
    {494171499, 15, 30, 1086, 33},    // 103
    {491060814, 15, 30, 24466, 33},   // 104
    {423188002, 15, 17, 8658, 30},    // 105
    {420865992, 15, 31, 29598, 28},   // 106
    {416708955, 15, 15, 7191, 25},    // 107
    {412267023, 15, 16, 18742, 20},   // 108
    {729629417, 16, 29, 51162, 26},   // 109
    {726233231, 16, 29, 9006, 26},    // 110
    {719979197, 16, 24, 49695, 19},   // 111
    {739541845, 16, 33, 52629, 31},   // 112
    {736052975, 16, 33, 10473, 31},   // 113
    {722868515, 16, 25, 65154, 27},   // 114
    {735588555, 16, 34, 49313, 35},   // 115
    {729173066, 16, 30, 24466, 33},   // 116
    {725723545, 16, 32, 45405, 29},   // 117
    {719478248, 16, 27, 20558, 23},   // 118
    {653903167, 16, 35, 54445, 32},   // 119
    {651174042, 16, 35, 12289, 32},   // 120
    {648467602, 16, 35, 35669, 32},   // 121
    {643476628, 16, 31, 10822, 28},   // 122
    {588287318, 16, 36, 35321, 34},   // 123
    {584176786, 16, 33, 10473, 31},   // 124
    {581997679, 16, 33, 33854, 31},   // 125
    {579834769, 16, 30, 24466, 33},   // 126
    {577974272, 16, 29, 9006, 26},    // 127
    {1055236460, 17, 35, 35669, 32},  // 128
    {974154524, 17, 36, 35321, 34},   // 129
    {971122832, 17, 36, 58701, 34},   // 130
    {968109952, 17, 34, 49313, 35},   // 131
    {965515354, 17, 33, 33854, 31},   // 132
};

// The file names were matched by speed, node factor and equilibrium argument against the tide
// constituent file of Debian's xtide-data (every year 2000-2037: factors within 0.01, arguments
// within 1 degree). That file carries other constituents of the same speeds as some rows under
// their own names (2MN2 at L2's, RP1 at PSI1's 180 degrees off, the -IOS and -IHO variants, its M1
// of another definition than row 23): those are no row's and are not listed.
const TC_CONSTITUENT_NAME constituent_names[CONSTITUENT_NAME_COUNT] = {
    {"M2", 0},       {"S2", 1},       {"K1", 2},       {"O1", 3},       {"SA", 4},        {"SSA", 5},
    {"MM", 6},       {"MSF", 7},      {"MF", 8},       {"S1", 9},       {"Q1", 10},       {"P1", 11},
    {"N2", 12},      {"NU2", 13},     {"K2", 14},      {"L2", 15},      {"2N2", 16},      {"MU2", 17},
    {"T2", 18},      {"M4", 19},      {"MS4", 20},     {"2MS6", 21},    {"J1", 22},       {"M3", 24},
    {"M6", 25},      {"M8", 26},      {"OO1", 27},     {"2Q1", 28},     {"R2", 29},       {"S4", 30},
    {"S6", 31},      {"LDA2", 32},    {"RHO1", 33},    {"MK3", 34},     {"2MK3", 35},     {"MN4", 36},
    {"2SM2", 37},    {"SIG1", 38},    {"CHI1", 39},    {"PI1", 40},     {"PSI1", 41},     {"PHI1", 42},
    {"THE1", 43},    {"SO1", 44},     {"SO3", 45},     {"SK3", 46},     {"MK4", 47},      {"2MN6", 48},
    {"2MK6", 49},    {"2SM6", 50},    {"MNS2", 51},    {"KJ2", 52},     {"ETA2", 52},     {"MKS2", 53},
    {"MO3", 54},     {"MSN6", 55},    {"MP1", 56},     {"OP2", 57},     {"MSK6", 59},     {"MSN2", 60},
    {"SK4", 61},     {"SN4", 62},     {"MSM", 64},     {"KQ1", 67},     {"2MK5", 71},     {"2SK5", 72},
    {"3MK7", 73},    {"M10", 74},     {"2PO1", 75},    {"2NS2", 77},    {"MLN2S2", 78},   {"2ML2S2", 79},
    {"SKM2", 80},    {"2MS2K2", 81},  {"MKL2S2", 82},  {"M2(KS)2", 83}, {"2SN(MK)2", 84}, {"2KM(SN)2", 85},
    {"NO3", 86},     {"2MLS4", 87},   {"3MS4", 88},    {"ML4", 89},     {"N4", 90},       {"SL4", 91},
    {"MNO5", 92},    {"2MO5", 93},    {"MSK5", 94},    {"2MP5", 96},    {"3MP5", 97},     {"MNK5", 98},
    {"2NMLS6", 99},  {"2NM6", 100},   {"MSL6", 101},   {"2ML6", 102},   {"2MNLS6", 103},  {"3MLS6", 104},
    {"2MNO7", 105},  {"2NMK7", 106},  {"2MSO7", 107},  {"MSKO7", 108},  {"2MSN8", 109},   {"3MS8", 110},
    {"2(MS)8", 111}, {"2(MN)8", 112}, {"3MN8", 113},   {"2MSL8", 114},  {"4MLS8", 115},   {"3ML8", 116},
    {"3MK8", 117},   {"2MSK8", 118},  {"2M2NK9", 119}, {"3MNK9", 120},  {"4MK9", 121},    {"3MSK9", 122},
    {"4MN10", 123},  {"3MNS10", 124}, {"4MS10", 125},  {"3MSL10", 126}, {"3M2S10", 127},  {"4MSK11", 128},
    {"4MNS12", 129}, {"5MS12", 130},  {"4MSL12", 131}, {"4M2S12", 132},
};

// The match is exact, case included, and an unknown or null name gives -1, which has to be tested
// before it serves as an index. Names may share a row: KJ2 and ETA2 both give 52.
SLONG TC_constituent_row(const char* name) {
    if (!name) return -1;
    for (const TC_CONSTITUENT_NAME& n : constituent_names)
        if (std::strcmp(n.name, name) == 0) return (SLONG)n.row;
    return -1;
}

// These tables are read up to sample 768, with 2^21 seconds between samples. The second number is
// the slot of the data block that the value goes to.
const NODAL_COEFFICIENT coefficient_table[13] = {
    {f73_table, 1}, {f75_table, 3},         {f76_table, 4},   {f77_table, 5},   {f78_table, 6},
    {f79_table, 7}, {f149_table, 8},        {f227_table, 11}, {f235_table, 12}, {xi_table, 37},
    {ni_table, 38}, {minus_ni_1_table, 40}, {ni_2_table, 42},
};

// Read up to sample 3072 at 2^19 seconds apart, these cover the same span as the tables above,
// four times as densely.
const NODAL_COEFFICIENT coefficient_large_table[4] = {
    {f206_table, 9}, {f215_table, 10}, {minus_ni_q_table, 39}, {xi_ni_r_table, 41}};

// Each row is a target and the two factors multiplied into it. The rows run in order, and a row
// may use the target of an earlier one: 15 needs 14, and 30 needs 29. Moving a row above its
// sources would multiply stale values.
const UCHAR coefficient_multiplication_table[19][3] = {
    {14, 3, 6},   {15, 14, 6},  {16, 14, 12}, {17, 15, 6},  {18, 6, 10},  {19, 6, 11}, {20, 6, 12},
    {21, 20, 12}, {22, 18, 12}, {25, 24, 10}, {26, 24, 11}, {27, 24, 12}, {29, 24, 6}, {30, 29, 10},
    {31, 29, 11}, {32, 29, 12}, {34, 33, 10}, {35, 33, 11}, {36, 29, 24}};

// Same layout and same dependence on order, for sums of arguments. M4 shows the two together: its
// factor, slot 24, is the square of M2's slot 6, and its argument, slot 19, is M2's slot 13 added
// to itself.
const UCHAR coefficient_addition_table[26][3] = {
    {10, 2, 2},   {11, 6, 6},   {12, 1, 2},   {13, 8, 2},   {14, 13, 4}, {15, 13, 6},  {16, 15, 6},
    {17, 8, 8},   {18, 13, 8},  {19, 13, 13}, {20, 18, 6},  {21, 13, 7}, {22, 19, 4},  {23, 15, 13},
    {24, 7, 15},  {25, 19, 8},  {26, 19, 13}, {27, 19, 7},  {28, 26, 4}, {29, 19, 15}, {30, 26, 8},
    {31, 19, 19}, {32, 26, 14}, {33, 26, 7},  {34, 31, 13}, {35, 31, 7}};

namespace {

// A nodal table at t: linear between samples, d / 2^shift rounded half away from zero; a time
// past the last sample reads the last sample.
fixed lookup(const SLONG* table, ULONG last, ULONG t, unsigned shift) {
    const ULONG i = t >> shift;
    // Besides holding the last value, this keeps the interpolation from reading past the last
    // sample.
    if (i >= last) return table[last];
    const ULONG x = t & ((1u << shift) - 1), half = 1u << (shift - 1);
    // The generator keeps x times a step's difference inside 32 signed bits.
    const SLONG d = (SLONG)(x * (ULONG)(table[i + 1] - table[i]));
    const ULONG base = (ULONG)table[i];
    // Halfway through a step of 3 the exact change is 1.5, which becomes 2; for a step of -3 it
    // becomes -2. Working on unsigned magnitudes avoids shifting a negative number.
    if (d >= 0) return (fixed)(base + (((ULONG)d + half) >> shift));
    return (fixed)(base - ((half - (ULONG)d) >> shift));
}

// The index comes from the station record, so it is tested before it reaches constituent_table.
// The loops below share this one test, which keeps them agreed on which components count.
bool validRow(const tide_component& c) {
    return c.index < CONSTITUENT_COUNT;
}

// The period word reduced by bits fraction bits, rounded.
ULONG reduced(ULONG period, ULONG bits) {
    if (bits == 0) return period;
    // Shifting by one bit less leaves the half bit for the rounding: M2's 183149217 reduced by 12
    // bits passes through 89428 to 44714. A shift of 32 or more is undefined for a 32-bit word,
    // hence the separate case.
    const ULONG x = bits - 1 >= 32 ? 0 : period >> (bits - 1);
    return (x + 1) >> 1;
}

}  // namespace

// The table loops unrolled, their entries become constants: the searches set up terms at nearly
// every probe.
void compute_global_tide_data(GLOBAL_TIDE_DATA data, ULONG t) {
#pragma GCC unroll 16
    for (const NODAL_COEFFICIENT& c : coefficient_table) data[c.Entry] = lookup(c.Table, 768, t, 21);
#pragma GCC unroll 4
    for (const NODAL_COEFFICIENT& c : coefficient_large_table) data[c.Entry] = lookup(c.Table, 3072, t, 19);
    // Constituents with factor index 0, such as S2, have no nodal change: they get factor 1.0 here
    // and argument 0 from u[0].
    data[0] = FIXED_ONE;
    data[2] = fixed_multiply(65007, data[7]);
    data[13] = fixed_square(data[3]);
    // Slots 24 and 33 are sources in the multiplication table, so both must be set before the
    // loop; 33 is built from 24 and has to follow it.
    data[24] = fixed_square(data[6]);
    data[33] = fixed_square(data[24]);
#pragma GCC unroll 19
    for (const UCHAR* p : coefficient_multiplication_table)
        data[p[0]] = fixed_multiply(data[p[1]], data[p[2]]);
    // Slots 23 and 28 are built from 19 and 20, which the loop has just set.
    data[23] = fixed_multiply(data[19], fixed_square(data[11]));
    data[28] = fixed_square(data[20]);

    // The arguments live in the same block as the factors, from TIDE_ARGUMENT_ENTRY on. They count
    // in turns, so the whole turns added below don't change a wave; they offset the small nodal
    // angles that are subtracted.
    fixed* u = data + TIDE_ARGUMENT_ENTRY;
    const fixed xi = data[37], nu = data[38];
    u[0] = 0;
    u[1] = fixed_subtract(FIXED_ONE, fixed_add(xi, xi));
    u[2] = fixed_subtract(FIXED_ONE, nu);
    u[3] = data[39];
    u[4] = data[40];
    u[5] = fixed_add(FIXED_ONE, data[42]);
    u[6] = fixed_subtract(FIXED_ONE, data[42]);
    u[7] = data[41];
    u[8] = fixed_subtract(fixed_add(FIXED_ONE, fixed_add(xi, xi)), nu);
    // Its source u[8] is set on the line before. With xi and nu put in, this is one turn less
    // twice xi plus nu.
    u[9] = fixed_subtract(2 * FIXED_ONE, u[8]);
#pragma GCC unroll 26
    // Needs u[1] to u[8] from above, and fills the slots from 10 to 35 in the table's order.
    for (const UCHAR* p : coefficient_addition_table) u[p[0]] = fixed_add(u[p[1]], u[p[2]]);
    // The last six combine slots filled by the loop, and u[37] also reads u[36], so neither the
    // block nor these two lines can move up.
    u[36] = fixed_subtract(3 * FIXED_ONE, u[13]);
    u[37] = fixed_add(u[36], u[6]);
    u[38] = fixed_add(u[14], fixed_add(u[4], u[4]));
    u[39] = fixed_subtract(fixed_add(u[13], xi), nu);
    u[40] = fixed_subtract(fixed_add(2 * FIXED_ONE, u[19]), u[4]);
    u[41] = fixed_subtract(fixed_add(FIXED_ONE, u[19]), u[11]);
}

// Writes one term per component; terms must have room for the station's whole component count. The
// factors are those of the time data was computed for. They change slowly, so the terms serve
// nearby times, while a distant time needs new data and new terms.
void set_tide_data(const HARMONIC_STATION* station, const GLOBAL_TIDE_DATA data, TIDE_TERM* terms) {
    // The assertion vanishes in builds with NDEBUG, so the caller has to make sure of the
    // amplitudes beforehand.
    assert(harmonic_amplitudes_in_domain(station));
    const ULONG n = harmonic_component_count(station);
    for (ULONG k = 0; k < n; k++) {
        const tide_component& c = station->Components[k];
        if (!validRow(c)) {
            // A zero term keeps the later terms at their components' positions.
            terms[k] = {0, 0};
            continue;
        }
        const CONSTITUENT& row = constituent_table[c.index];
        terms[k].Amplitude = fixed_multiply_int(data[row.FactorIndex], c.amplitude);
        const fixed argument = fixed_add(data[TIDE_ARGUMENT_ENTRY + row.ArgumentIndex], (fixed)row.V0);
        // The extra turn keeps the angle from going below zero when a phase of up to one turn is
        // subtracted, and leaves the wave unchanged.
        terms[k].Argument = fixed_add(FIXED_ONE, fixed_subtract(argument, c.phase));
    }
}

fixed compute_angle(ULONG row, fixed phase, ULONG t) {
    // Without a valid row there is no motion to add, so the phase comes back alone.
    if (row >= CONSTITUENT_COUNT) return phase;
    const CONSTITUENT& c = constituent_table[row];
    return fixed_add(period_fraction(t, c.Period, c.Shift), phase);
}

namespace {

// The wave function is a template argument, so height and derivative share one loop and the call
// can be resolved at compile time.
template <fixed (*Wave)(fixed)>
fixed harmonicSum(const HARMONIC_STATION* station, const TIDE_TERM* terms, ULONG t) {
    const ULONG n = harmonic_component_count(station);
    fixed sum = 0;
    for (ULONG k = 0; k < n; k++) {
        const tide_component& c = station->Components[k];
        if (!validRow(c)) continue;
        const CONSTITUENT& row = constituent_table[c.index];
        // The share of the period elapsed at t is added to the term's fixed argument, both in
        // turns. The period comes from the component's row, so terms must have been made for this
        // same station.
        const fixed angle = fixed_add(period_fraction(t, row.Period, row.Shift), terms[k].Argument);
        sum = fixed_add(sum, fixed_multiply(Wave(angle), terms[k].Amplitude));
    }
    return sum;
}

}  // namespace

fixed sum_variable_components(const HARMONIC_STATION* station, const TIDE_TERM* terms, ULONG t) {
    return harmonicSum<fixed_positive_cos>(station, terms, t);
}

fixed sum_components(const HARMONIC_STATION* station, const TIDE_TERM* terms, ULONG t) {
    // The datum is a whole number in the amplitudes' unit and is brought to 16 fraction bits
    // before it is added.
    return fixed_add(int_to_fixed(station->Datum), sum_variable_components(station, terms, t));
}

// Sums amplitude times sine. The derivative of a cosine is minus the sine, so a positive result
// means a falling height. No speed is multiplied in here: if faster waves are to weigh more, the
// amplitudes in terms must already carry the ratios of compute_component_ratios.
fixed compute_primary_derivative(const HARMONIC_STATION* station, const TIDE_TERM* terms, ULONG t) {
    return harmonicSum<fixed_positive_sin>(station, terms, t);
}

// Periods with different numbers of fraction bits can't be compared as they stand, so the finer
// one is reduced to the coarser scale. For rows 0 and 19 the latter becomes 91574609 against
// 183149217, and 19 is returned. Both numbers must be valid rows, as neither is tested here.
ULONG min_period_index(ULONG i, ULONG j) {
    const CONSTITUENT &a = constituent_table[i], &b = constituent_table[j];
    if (a.Shift > b.Shift) return b.Period < reduced(a.Period, a.Shift - b.Shift) ? j : i;
    return a.Period < reduced(b.Period, b.Shift - a.Shift) ? i : j;
}

ULONG search_min_period(const HARMONIC_STATION* station) {
    const ULONG n = harmonic_component_count(station);
    // CONSTITUENT_COUNT is no row, so it marks that none has been found yet. A station without a
    // valid component answers row 0, which callers can still use as an index.
    ULONG best = CONSTITUENT_COUNT;
    for (ULONG k = 0; k < n; k++) {
        const tide_component& c = station->Components[k];
        if (!validRow(c)) continue;
        best = best == CONSTITUENT_COUNT ? c.index : min_period_index(best, c.index);
    }
    return best == CONSTITUENT_COUNT ? 0 : best;
}

// A ratio is the fastest row's period over the component's, which is the component's speed
// relative to the fastest: with M4 as the fastest, M2 gets 0.5. The ratios stay within 1.0 if
// fastest is what search_min_period found for this station.
void compute_component_ratios(const HARMONIC_STATION* station, ULONG fastest, fixed* ratios) {
    const ULONG n = harmonic_component_count(station);
    const CONSTITUENT& m = constituent_table[fastest < CONSTITUENT_COUNT ? fastest : 0];
    for (ULONG k = 0; k < n; k++) {
        const tide_component& c = station->Components[k];
        if (!validRow(c)) {
            ratios[k] = 0;
            continue;
        }
        const CONSTITUENT& row = constituent_table[c.index];
        // The period with more fraction bits is reduced first, so that both sides of the division
        // have the same scale.
        if (row.Shift < m.Shift)
            ratios[k] = fixed_long_ratio(reduced(m.Period, m.Shift - row.Shift), row.Period);
        else if (row.Shift > m.Shift)
            ratios[k] = fixed_long_ratio(m.Period, reduced(row.Period, row.Shift - m.Shift));
        else
            ratios[k] = fixed_long_ratio(m.Period, row.Period);
    }
}

// Takes each wave at its crest and each node factor at its largest, so the sum limits the height
// at any time. It carries 16 fraction bits in 64-bit arithmetic, where the total can exceed what a
// fixed can hold and still be compared.
U64 harmonic_amplitude_bound(const HARMONIC_STATION* station) {
    const ULONG n = harmonic_component_count(station);
    U64 sum = 0;
    for (ULONG k = 0; k < n; k++) {
        const tide_component& c = station->Components[k];
        if (validRow(c))
            sum += (U64)c.amplitude * (ULONG)node_factor_bound[constituent_table[c.index].FactorIndex];
    }
    return sum;
}

BOOL harmonic_amplitudes_in_domain(const HARMONIC_STATION* station) {
    // Widening before the negation matters for the most negative datum, whose magnitude doesn't
    // fit its own type.
    const U64 datum = station->Datum < 0 ? -(S64)station->Datum : station->Datum;
    // The datum is shifted to the bound's 16 fraction bits. Waves bounded by 1000.0 with a datum
    // of -200 count as 1200.0, well inside 32767.0; at or below that limit partial sums fit a
    // signed 32-bit fixed too, in whatever order the signs fall.
    return harmonic_amplitude_bound(station) + (datum << 16) <= ((U64)32767 << 16);
}

BOOL harmonic_station_in_domain(const HARMONIC_STATION* station) {
    // The count is tested first, because the loop and the amplitude check rely on it when they
    // read Components. This test is stricter than the sums: they skip an invalid row, while here
    // one such row refuses the station.
    if (station->Count > MAX_STATION_COMPONENTS) return FALSE;
    for (ULONG k = 0; k < station->Count; k++)
        if (!validRow(station->Components[k])) return FALSE;
    return harmonic_amplitudes_in_domain(station);
}

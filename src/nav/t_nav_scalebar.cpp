// Scale-bar lengths of the chart views, per distance unit, for chart scales 8 to 25.
#include <stddef.h>

#include "nav/t_nav.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/u_convert.h"
#include "texts/u_text.h"

namespace {

// Gives the three labels and the bar length for a chart scale, in the user's distance unit. Each
// table holds one row per scale from 8 to 25, so the row index is the scale minus 8, and the
// lookup reads the unit from the database on each call. It returns a pointer into constant tables,
// which callers must neither free nor write to.
constexpr S32 FIRST_SCALE = 8;
constexpr size_t SCALE_ROWS = 18;

// The number at the end of a row is the length of its first label in whole metres: "25" m gives 25
// and "1" km gives 1000. Labels and number must change together. Metres give way to kilometres at
// scale 16, the ninth row.
const SCALE_BAR_LENGTHS ScaleBarKM[SCALE_ROWS] = {
    {"5", "10", "15", m, 5},           {"10", "20", "30", m, 10},         {"15", "30", "45", m, 15},
    {"25", "50", "75", m, 25},         {"50", "100", "150", m, 50},       {"100", "200", "300", m, 100},
    {"250", "500", "750", m, 250},     {"500", "1000", "1500", m, 500},   {"1", "2", "3", km, 1000},
    {"2", "4", "6", km, 2000},         {"5", "10", "15", km, 5000},       {"10", "20", "30", km, 10000},
    {"15", "30", "45", km, 15000},     {"25", "50", "75", km, 25000},     {"50", "100", "150", km, 50000},
    {"100", "200", "300", km, 100000}, {"250", "500", "750", km, 250000}, {"500", "1000", "1500", km, 500000},
};

// Metres are used up to scale 14 and nautical miles from 15, where a quarter mile of 1852 m gives
// 463.
const SCALE_BAR_LENGTHS ScaleBarNM_M[SCALE_ROWS] = {
    {"5", "10", "15", m, 5},         {"10", "20", "30", m, 10},         {"15", "30", "45", m, 15},
    {"25", "50", "75", m, 25},       {"50", "100", "150", m, 50},       {"100", "200", "300", m, 100},
    {"250", "500", "750", m, 250},   {"0.25", "0.5", "0.75", nm, 463},  {"0.5", "1", "1.5", nm, 926},
    {"1", "2", "3", nm, 1852},       {"2", "4", "6", nm, 3704},         {"5", "10", "15", nm, 9260},
    {"10", "20", "30", nm, 18520},   {"15", "30", "45", nm, 27780},     {"25", "50", "75", nm, 46300},
    {"50", "100", "150", nm, 92600}, {"100", "200", "300", nm, 185200}, {"250", "500", "750", nm, 463000},
};

// Lengths in feet are rounded to whole metres: 200 ft is 60.96 m and is stored as 61. From scale
// 15 on the rows equal those of ScaleBarNM_M.
const SCALE_BAR_LENGTHS ScaleBarNM_FT[SCALE_ROWS] = {
    {"10", "20", "30", ft, 3},         {"20", "40", "60", ft, 6},         {"50", "100", "150", ft, 15},
    {"100", "200", "300", ft, 30},     {"200", "400", "600", ft, 61},     {"500", "1000", "1500", ft, 152},
    {"1000", "2000", "3000", ft, 305}, {"0.25", "0.5", "0.75", nm, 463},  {"0.5", "1", "1.5", nm, 926},
    {"1", "2", "3", nm, 1852},         {"2", "4", "6", nm, 3704},         {"5", "10", "15", nm, 9260},
    {"10", "20", "30", nm, 18520},     {"15", "30", "45", nm, 27780},     {"25", "50", "75", nm, 46300},
    {"50", "100", "150", nm, 92600},   {"100", "200", "300", nm, 185200}, {"250", "500", "750", nm, 463000},
};

// Not a copy of the nautical steps: scale 21 starts at 20 rather than 15, and scale 24 at 150
// rather than 100.
const SCALE_BAR_LENGTHS ScaleBarSM[SCALE_ROWS] = {
    {"10", "20", "30", ft, 3},         {"20", "40", "60", ft, 6},         {"50", "100", "150", ft, 15},
    {"100", "200", "300", ft, 30},     {"200", "400", "600", ft, 61},     {"500", "1000", "1500", ft, 152},
    {"1000", "2000", "3000", ft, 305}, {"0.25", "0.5", "0.75", sm, 402},  {"0.5", "1", "1.5", sm, 805},
    {"1", "2", "3", sm, 1609},         {"2", "4", "6", sm, 3219},         {"5", "10", "15", sm, 8047},
    {"10", "20", "30", sm, 16093},     {"20", "40", "60", sm, 32187},     {"50", "100", "150", sm, 80467},
    {"100", "200", "300", sm, 160934}, {"150", "300", "450", sm, 241402}, {"250", "500", "750", sm, 402336},
};

}  // namespace

const SCALE_BAR_LENGTHS* T_NAV_pGetScaleBarLengths(S32 s32ChartScale) {
    S32 row = s32ChartScale - FIRST_SCALE;
    // Callers pass scales outside the tables (scale - 2 of the coarsest zoom levels): keep to the table.
    if (row < 0 || row >= (S32)SCALE_ROWS) {
        log_me("[%d]%s: chart scale %d outside 8-25\n", __LINE__, __func__, (int)s32ChartScale);
        // The nearest end row is used: scale 6 gives row -2 and so row 0, scale 26 gives row 18
        // and so row 17.
        row = row < 0 ? 0 : (S32)SCALE_ROWS - 1;
    }
    switch (H_DATABASE_CurrentUnits(D_DISTANCE)) {
        case U_KM:
            return &ScaleBarKM[row];
        case U_NAUT_MILES_FT:
            return &ScaleBarNM_FT[row];
        case U_NAUT_MILES_M:
            return &ScaleBarNM_M[row];
        // Any unit without a case of its own gets the feet and sm table, so the result is never
        // null.
        default:
            return &ScaleBarSM[row];
    }
}

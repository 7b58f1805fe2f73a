// Chart presets: chart-object, contour, depth-palette and depth-source keys, three of each (fishing
// "0", navigation "1", user "2"); a restore rewrites the preset in use only.
#include <initializer_list>

#include "nav/t_nav_chartmenus.h"
#include "nav/t_nav_defaults.h"
#include "runtime/h_database.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/u_convert.h"

namespace {

// Writes the default values of the preset keys and registers the Nav and chart tasks for them.
// Writer holds the priority and the depth unit for one run; Presets holds the range of digits to
// loop over, so the same code serves one preset or all three. The digit ends the key: "SDw" and
// '1' give "SDw1". A restore runs the three default functions one after the other and sets up the
// chart menus once the values are written.
FOURCHARID fcc(const char* k3, char digit) {
    return MAKE_FOURCHARID(k3[0], k3[1], k3[2], digit);
}

struct Writer {
    U32 p;
    bool domestic;
    // A depth given as feet on domestic models, metres elsewhere.
    float depth(double ft, double m) const {
        // The pairs are round figures, not conversions of each other: 18000 feet are about 5486
        // metres, yet other models get 5400.
        return (float)(domestic ? dConvertToInternal(ft, D_DEPTH, U_FEET)
                                : dConvertToInternal(m, D_DEPTH, U_METRES));
    }
    void b(const char* k3, char d, bool v, DATA_TYPE t = D_UNKNOWN) const {
        H_DATABASE_bUpdateEverythingBoolean(fcc(k3, d), v, p, t, nullptr, DB_NO_TIMEOUT);
    }
    void u(const char* k3, char d, U32 v, DATA_TYPE t = D_UNKNOWN) const {
        H_DATABASE_bUpdateEverythingU32(fcc(k3, d), v, p, t, nullptr, DB_NO_TIMEOUT);
    }
    void f(const char* k3, char d, float v) const {
        H_DATABASE_bUpdateEverythingFloat(fcc(k3, d), v, p, D_DEPTH, nullptr, DB_NO_TIMEOUT);
    }
};

Writer writer(BOOLEAN bForce) {
    // A forced reset writes with P_NORMAL, the priority that the depth range adjustments use as
    // well; otherwise the values go in with P_DEFAULT_SETTING.
    return Writer{bForce ? (U32)P_NORMAL : (U32)P_DEFAULT_SETTING, MODEL_bDomesticModel() != FALSE};
}

// The presets to write: all three, or the one "SCCS" names (an unknown value names the first).
struct Presets {
    char first, last;
};
Presets presets(BOOLEAN bCurrentPresetOnly) {
    if (!bCurrentPresetOnly) return {'0', '2'};
    U32 p = 0;
    // SCCS = 1 gives first and last '1', one pass of the loops; a failed read or a value above 2
    // gives '0', so the digit always names one of the three presets.
    if (!H_DATABASE_bFetchU32(FCC("SCCS"), &p) || p > 2) p = 0;
    return {(char)('0' + p), (char)('0' + p)};
}

void vSubscribe(MBOX box, FOURCHARID id, bool bUpdates) {
    H_DATABASE_bRegisterForDataWithConditions(id, box, TRUE, FALSE, bUpdates ? TRUE : FALSE);
}

// Chart-object switches in key order (SYA to SYZ without the two filter depths, then SZA), per preset.
const char* const kObjectKeys[25] = {"SYA", "SYB", "SYC", "SYD", "SYE", "SYF", "SYG", "SYI", "SYJ",
                                     "SYK", "SYL", "SYM", "SYO", "SYP", "SYQ", "SYR", "SYS", "SYT",
                                     "SYU", "SYV", "SYW", "SYX", "SYY", "SYZ", "SZA"};
// Switches off in the fishing preset; the other presets have all on.
bool bFishingOn(const char* k3) {
    // The first letter is S in each key, so the other two are enough to compare.
    for (const char* off : {"SYB", "SYG", "SYI", "SYJ", "SYK", "SYX", "SZA"})
        if (k3[1] == off[1] && k3[2] == off[2]) return false;
    return true;
}
bool bSubscribedObject(const char* k3) {
    // The test for Y keeps SZA out, whose last letter would match as well.
    return k3[1] == 'Y' && (k3[2] == 'A' || k3[2] == 'G' || k3[2] == 'M' || k3[2] == 'W');
}

const char* const kPresetKeys3[] = {"SCL", "SDv", "SDw", "SDx", "SDy", "SDS", "SDW", "SDX",
                                    "SDY", "SDZ", "SDt", "SDu", "SFB", "SYH", "SYN"};

}  // namespace

void T_NAV_vSetChartObjectDefaults(BOOLEAN bForceFactoryDefaults, BOOLEAN bCurrentPresetOnly) {
    const Writer w = writer(bForceFactoryDefaults);
    const Presets ps = presets(bCurrentPresetOnly);
    for (char d = ps.first; d <= ps.last; d++) {
        const bool fishing = d == '0';
        // SYI and SYO also trigger the writes of SYH and SYN, so taking either out of the table
        // would lose that depth default.
        for (const char* k : kObjectKeys) {
            // The two filter depths sit in key order between their neighbours.
            if (k[2] == 'I') w.f("SYH", d, fishing ? w.depth(10, 3) : 0.0f);
            if (k[2] == 'O') w.f("SYN", d, 0.0f);
            w.b(k, d, fishing ? bFishingOn(k) : true);
            if (bSubscribedObject(k)) vSubscribe(M_NAV, fcc(k, d), false);
        }
    }
    // The selection goes back to 0 only when all presets are written. In a restore it has to stay,
    // because the contour and source defaults that run next read SCCS to find the preset they
    // write.
    if (!bCurrentPresetOnly) {
        H_DATABASE_bUpdateEverythingU32(FCC("SCCS"), 0, w.p, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingU32(FCC("SCCR"), 0, w.p, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }
    for (const char* k : {"SCCS", "SCCR"}) vSubscribe(M_NAV, MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), true);
    // Registration covers all three digits even if only one preset was written, so a later switch
    // of preset finds its keys registered.
    for (char d = '0'; d <= '2'; d++) {
        vSubscribe(M_NAV, fcc("SDz", d), true);
        vSubscribe(M_NAV, fcc("SDU", d), true);
    }
    // The chart task draws with every appearance key.
    for (const char* k : {"SCCS", "SCCR", "SDH0", "SHC0", "SHP0", "SWH0", "SRDS", "SOSR", "SHSR", "SSDS",
                          "SSDJ", "SCDT", "SCSY"})
        vSubscribe(M_CHART, MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), true);
    // Two letters, a row from 1 to 4 and the preset digit make 48 keys, SH10 to SX42.
    for (const char* k3 : {"SH", "SJ", "SM", "SX"})
        for (char r = '1'; r <= '4'; r++)
            for (char d = '0'; d <= '2'; d++) vSubscribe(M_CHART, MAKE_FOURCHARID(k3[0], k3[1], r, d), true);
    for (char d = '0'; d <= '2'; d++) {
        for (const char* k : kObjectKeys) vSubscribe(M_CHART, fcc(k, d), true);
        for (const char* k : kPresetKeys3) vSubscribe(M_CHART, fcc(k, d), true);
    }
}

void T_NAV_vSetDepthContourLinesDefaults(BOOLEAN bForceFactoryDefaults, BOOLEAN bCurrentPresetOnly) {
    const Writer w = writer(bForceFactoryDefaults);
    const Presets ps = presets(bCurrentPresetOnly);
    for (char d = ps.first; d <= ps.last; d++) {
        const bool fishing = d == '0';
        w.b("SCL", d, true);
        w.u("SDv", d, 0, D_DEPTH);
        w.f("SDw", d, w.depth(18000, 5400));
        w.f("SDx", d, 0.0f);
        w.u("SDy", d, 0);
        w.b("SDS", d, true);
        w.f("SDW", d, fishing ? w.depth(50, 15) : w.depth(100, 30));
        w.f("SDX", d, 0.0f);
        w.u("SDY", d, d == '0' ? 4 : d == '1' ? 3 : 1);
        w.u("SDZ", d, 20);
        w.b("SDS", d, true, D_DEPTH);
        w.b("SDJ", d, true, D_DEPTH);
        vSubscribe(M_NAV, fcc("SCL", d), true);
        vSubscribe(M_NAV, fcc("SDS", d), true);
        for (const char* k : {"SDw", "SDx", "SDW", "SDX", "SDY"}) vSubscribe(M_NAV, fcc(k, d), false);
    }
}

void T_NAV_vSetDepthDataSourceDefaults(BOOLEAN bForceFactoryDefaults, BOOLEAN bCurrentPresetOnly) {
    const Writer w = writer(bForceFactoryDefaults);
    const Presets ps = presets(bCurrentPresetOnly);
    for (char d = ps.first; d <= ps.last; d++) {
        w.b("SDz", d, true);
        w.b("SDU", d, true);
        // Off in the navigation preset only; SFB below is on in the user preset only.
        w.b("SDt", d, d != '1');
        w.b("SDu", d, true);
        w.b("SFB", d, d == '2');
        vSubscribe(M_NAV, fcc("SDt", d), false);
    }
}

// With both flags TRUE the values are forced in, but only for the preset that SCCS names; the
// other two keep what the user has set.
void T_NAV_vRestorePreset(void) {
    T_NAV_vSetChartObjectDefaults(TRUE, TRUE);
    T_NAV_vSetDepthContourLinesDefaults(TRUE, TRUE);
    T_NAV_vSetDepthDataSourceDefaults(TRUE, TRUE);
    T_NAV_vSetupZVLChartMenus();
}

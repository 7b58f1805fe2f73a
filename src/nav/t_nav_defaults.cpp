// The navigation task's settings defaults: seeded at start-up below persisted and user values,
// restored over them by a factory reset or an ice-mode change.
#include "nav/t_nav_defaults.h"

#include <initializer_list>

#include "nav/t_nav_chartmenus.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_livemenus.h"
#include "navscreens/t_nav_edit.h"
#include "runtime/h_database.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "storage/u_emmc.h"
#include "texts/u_text_info.h"
#include "texts/u_text_nav.h"

namespace {

// How a default is written: at the caller's priority, or always at 2 or 15; value-only writes
// keep the key's attributes.
enum Prio : U8 { PRIO_CALLER, PRIO_2, PRIO_15 };
// Selects the database call in Seeder::vWrite, and with it the type the key is stored as.
enum Kind : U8 { K_U32, K_S32, K_FLOAT, K_BOOL };

// One row of the default tables. Rows are built with the short helpers below, which fix the flags
// that belong together, so a table lists only key, value and whatever differs from the usual.
struct NavDefault {
    const char* pcKey;
    Kind eKind;
    DATA_TYPE eType;
    // A double holds every 32-bit integer exactly, so one pair of fields serves all kinds; even
    // ALL32, 4294967295, comes back unchanged from the cast to U32.
    double dDomestic;  // feet for distances and depths
    double dOther;     // metres for distances and depths
    Prio ePrio;
    bool bValueOnly;
    bool bConvert;  // a length given in the model's unit family
};

// For plain numbers both model families get the same value, so v fills both columns.
constexpr NavDefault U(const char* k, double v, DATA_TYPE t = D_UNKNOWN, Prio p = PRIO_CALLER) {
    return {k, K_U32, t, v, v, p, false, false};
}
constexpr NavDefault S(const char* k, double v, DATA_TYPE t = D_UNKNOWN, Prio p = PRIO_CALLER) {
    return {k, K_S32, t, v, v, p, false, false};
}
constexpr NavDefault B(const char* k, double v, Prio p = PRIO_CALLER) {
    return {k, K_BOOL, D_UNKNOWN, v, v, p, false, false};
}
// A float stored as given, with no unit conversion even if its type is a distance. Lengths that
// differ by model belong in L.
constexpr NavDefault F(const char* k, double v, DATA_TYPE t) {
    return {k, K_FLOAT, t, v, v, PRIO_CALLER, false, false};
}
// A distance or depth: feet on domestic models, metres elsewhere.
constexpr NavDefault L(const char* k, double ft, double m, DATA_TYPE t) {
    // The two figures are separate round numbers, not exact conversions: SNTD is 16 ft on domestic
    // models and 5 m elsewhere, though 16 ft is about 4.88 m.
    return {k, K_FLOAT, t, ft, m, PRIO_CALLER, false, true};
}
// Changes the value and leaves the key's type and other attributes alone. The kind has no effect,
// because vWrite returns before its switch.
constexpr NavDefault UV(const char* k, double v) {
    return {k, K_U32, D_UNKNOWN, v, v, PRIO_CALLER, true, false};
}

constexpr double NONE16 = 0xFFFF;
constexpr double ALL32 = 0xFFFFFFFFu;

// ITWP and IGWP are also written later by vResetNavigation, there at P_NORMAL, so the priority
// used for this table doesn't decide their final value.
const NavDefault kNavigation[] = {
    U("SUHD", U_DEG_TRUE, D_UNITS),
    U("SCOR", 0),
    S("SNTI", 1, D_TIME),
    L("SNTD", 16, 5, D_DISTANCE),
    L("SNCR", 0, 0, D_DISTANCE),
    B("SNWP", 0),
    B("SNWD", 1),
    U("SSCW", 266),
    U("SSDW", 266),
    L("SNAO", 300, 100, D_DISTANCE),
    L("SNAA", 150, 50, D_DISTANCE),
    F("CNDA", 0, D_DISTANCE),
    U("SDTM", 0),
    U("SCCP", 1),
    B("SPVO", 1),
    F("SNGA", 0, D_FLOAT),
    U("ITWP", NONE16, D_WAYPOINT),
    U("IGWP", NONE16, D_WAYPOINT),
    B("SNCM", 0),
    B("SNUP", 1),
};

// INCN is written at the default priority even during a factory reset, so a value held at a
// stronger priority outlives the reset. The same goes for IPEN and IPPB in the next table.
const NavDefault kTimeAndZoom[] = {
    B("SDST", 0),  S("SLTZ", -300), U("SIDF", 0),
    U("SITF", 3),  U("SIPF", 5),    S("SNBS", 18),
    S("SNCS", 17), S("SNCL", 17),   S("INCN", 16, D_UNKNOWN, PRIO_15),
};

const NavDefault kTracksAndCharts[] = {
    U("SNTV", ALL32),      U("SNV2", ALL32),      U("SNS1", 0),  U("SNS2", 0),     U("SNS3", 0), U("SNS4", 0),
    U("SNS5", 0),          U("SNS6", 0),          U("SNS7", 0),  U("SNS8", 0),     U("SNC1", 0), U("SNC2", 0),
    U("SNC3", 0),          U("SNC4", 0),          U("SNC5", 0),  U("SNC6", 0),     U("SNC7", 0), U("SNC8", 0),
    U("SNRC", 0),          U("SNDC", 0),          U("SNDS", 0),  U("SNDV", ALL32), U("SNCC", 9), U("SNCP", 3),
    B("IPEN", 0, PRIO_15), B("IPPB", 0, PRIO_15), U("SPOT", 60), U("SPVT", 1),     U("SPCO", 0), B("SP3E", 1),
    B("SP23", 0),          B("SP3O", 1),          B("SPNI", 0),  B("SPRG", 0),     B("SPRB", 0),
};

// Chart views: enabled in normal mode / in ice mode, or the split of a split view.
struct ViewDefault {
    const char* pcKey;
    bool bSplit;
    // For a view these are on/off flags, for a split they are the number to store; bSplit tells
    // which.
    S32 s32Normal, s32Ice;
    DB_TEXT ppcText;
};
// Ice mode turns on just SV17 and SV19, both off in normal mode, and turns the other views off.
// The split values are the same in both modes.
const ViewDefault kViews[] = {
    {"SV17", false, 0, 1, Chart_View},
    {"SVNA", false, 1, 0, Chart_View},
    {"SVHI", false, 1, 0, Sky_View_View},
    {"SVCH", false, 0, 0, Chart_Pilot_Book_View},
    {"SZCH", true, 50, 50, Chart_Pilot_Book_View},
    {"SVCB", false, 1, 0, Chart_Sky_View_Combo_View},
    {"SZCB", true, 50, 50, Chart_Sky_View_Combo_View},
    {"SVCC", false, 1, 0, Chart_Chart_Combo_View},
    {"SV20", false, 0, 0, Chart_Chart_Combo_View},
    {"SZCC", true, 50, 50, Chart_Chart_Combo_View},
    {"SVCO", false, 1, 0, Chart_Sonar_Combo_View},
    {"SV19", false, 0, 1, Chart_Sonar_Combo_View},
    {"SZCO", true, 40, 40, Chart_2D_Combo_View},
    {"SVCQ", false, 1, 0, Chart_Down_Combo_View},
    {"SVC1", false, 0, 0, Chart_Sonar_Down_Combo_View},
    {"SZCD", true, 40, 40, Chart_Down_Combo_View},
    {"SVIC", false, 0, 0, Chart_Instrument_View},
    {"SVI2", false, 0, 0, Chart_Plus_Sky_View_Instrument_View},
    {"SZI2", true, 50, 50, Chart_Plus_Sky_View_Instrument_View},
};

// The chart task's pan, zoom and tilt state of the main and left panes: always cleared.
struct PanDefault {
    const char* pcKey;
    // Picks the float or the signed integer write, which must match the type the key is stored as.
    bool bFloat;
};
const PanDefault kPanAndZoom[] = {
    {"OSXS", true},  {"OSYS", true}, {"OSXL", true}, {"OSYL", true},  {"KZMC", false},
    {"KZLC", false}, {"KSMC", true}, {"KSLC", true}, {"KTMC", false}, {"KTLC", false},
};

// Written before the SACM check in T_NAV_vSetDefaultSettings, so these values are in place if the
// mode is then switched to the map.
const NavDefault kLiveMap[] = {
    L("SACN", 0, 0, D_DEPTH),
    L("SACX", 50, 15.24, D_DEPTH),
    U("SACT", 0),
    U("SART", 0),
    B("SACH", 1),
    B("SARO", 0),
    U("SACB", 1),
    U("SARA", 2),
    U("SACI", 0),
    U("SARI", 0),
    U("SCCI", 3),
    U("CACL", 0),
    U("SACL", 1),
    U("SARL", 1),
    U("SAC1", 3),
    U("SAC2", 1),
    U("SAC3", 1),
    U("SAC4", 1),
    U("SARC", 1),
    B("SACD", 1),
    B("SARD", 1),
    U("SACR", 1),
    B("SZLC", 1),
    B("SZLL", 0),
    B("SZLP", 0),
    B("SABL", 0),
    B("SABR", 1),
    U("SABT", 1),
    UV("SABA", 80),
    UV("SABI", 10),
    UV("SABC", 4),
    UV("SAHL", 0),
    UV("SARH", 0),
    UV("SAVA", 80),
    UV("SAVI", 10),
    UV("SAVC", 1),
    UV("SAVL", 0),
    UV("SARV", 0),
    S("SACG", -5, D_SIGNED32),
    U("SARE", 1),
    U("SACE", 1),
    U("SACC", 2),
};

// Depth highlight ranges: on, colour, minimum, maximum.
struct HighlightRange {
    // The four keys of one range are kept together so that vSeedHighlights can write and subscribe
    // them in one pass.
    NavDefault on, colour, min, max;
};
// The ranges join without a gap: 20-30, 30-40, 40-80 and 80-160 ft, or 6-9, 9-12, 12-24 and 24-48
// m. When moving a limit, change the neighbour's too, in both units. Only the first range starts
// switched on.
const HighlightRange kRanges[] = {
    {B("SH10", 1), U("SJ10", 0xF8B920), L("SM10", 20, 6, D_DEPTH), L("SX10", 30, 9, D_DEPTH)},
    {B("SH20", 0), U("SJ20", 0xFFFF00), L("SM20", 30, 9, D_DEPTH), L("SX20", 40, 12, D_DEPTH)},
    {B("SH30", 0), U("SJ30", 0x500097), L("SM30", 40, 12, D_DEPTH), L("SX30", 80, 24, D_DEPTH)},
    {B("SH40", 0), U("SJ40", 0x08F300), L("SM40", 80, 24, D_DEPTH), L("SX40", 160, 48, D_DEPTH)},
};

const NavDefault kSafeDepth[] = {
    L("SRDS", 7, 2, D_DEPTH), B("SHSR", 0), B("SOSR", 0), B("SSDS", 0), B("SSDJ", 0),
};

// First icon of the ice-fishing icon category.
constexpr U32 FIRST_ICE_ICON = 82;

// Packs a key known only at run time, such as one from a table. It reads exactly k[0] to k[3], so
// a key needs four characters; further ones would be ignored.
FOURCHARID fcc(const char* k) {
    return MAKE_FOURCHARID(k[0], k[1], k[2], k[3]);
}

// Carries the two choices that hold for a whole run, the write priority and the unit family, so
// the tables needn't know why they are being written.
struct Seeder {
    U32 u32Priority;
    bool bDomestic;

    // Turns one row into one database write: priority first, then the column for the model, then
    // the unit conversion, then the call for the kind.
    void vWrite(const NavDefault& d) const {
        const U32 p = d.ePrio == PRIO_2 ? P_NORMAL : d.ePrio == PRIO_15 ? P_DEFAULT_SETTING : u32Priority;
        double v = bDomestic ? d.dDomestic : d.dOther;
        // Lengths are stored in the internal unit, so the table figure is converted from the unit
        // of its column. For SNTD on a non-domestic model that is 5 taken as metres; using U_FEET
        // there would store a much shorter distance.
        if (d.bConvert) v = dConvertToInternal(v, d.eType, bDomestic ? U_FEET : U_METRES);
        const FOURCHARID id = fcc(d.pcKey);
        if (d.bValueOnly) {
            H_DATABASE_bUpdateValueU32(id, (U32)v, p);
            return;
        }
        switch (d.eKind) {
            case K_U32:
                H_DATABASE_bUpdateEverythingU32(id, (U32)v, p, d.eType, nullptr, DB_NO_TIMEOUT);
                break;
            case K_S32:
                H_DATABASE_bUpdateEverythingS32(id, (S32)v, p, d.eType, nullptr, DB_NO_TIMEOUT);
                break;
            case K_FLOAT:
                H_DATABASE_bUpdateEverythingFloat(id, (float)v, p, d.eType, nullptr, DB_NO_TIMEOUT);
                break;
            case K_BOOL:
                H_DATABASE_bUpdateEverythingBoolean(id, v != 0, p, d.eType, nullptr, DB_NO_TIMEOUT);
                break;
        }
    }
    // Taking the array by reference lets the compiler supply N, so no table needs a count or an
    // end marker. It accepts real arrays only, not pointers.
    template <size_t N>
    void vWrite(const NavDefault (&table)[N]) const {
        for (const NavDefault& d : table) vWrite(d);
    }
};

void vSubscribe(const char* k, bool bUpdates) {
    H_DATABASE_bRegisterForDataWithConditions(fcc(k), M_NAV, TRUE, FALSE, bUpdates ? TRUE : FALSE);
}

// True only if the key can be fetched and its value is marked valid; the value itself is dropped.
bool bValid(const char* k) {
    DB_DATA_TYPE v;
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetch(fcc(k), &v, &valid) && valid;
}

// Vessel offset speed and the auto zoom and range switches: a start-up keeps what they hold.
void vSeedVesselOffset(const Seeder& s, bool bForce) {
    // A start-up write is outranked by a value already held, so only the switches need the test.
    H_DATABASE_bUpdateEverythingFloat(FCC("SNOS"), 2.235204f, s.u32Priority, D_SPEED, nullptr, DB_NO_TIMEOUT);
    // These switches are written at P_NORMAL even at start-up, which could replace the user's
    // choice. The validity test prevents that, and a forced reset skips it.
    if (bForce || !bValid("SVOS"))
        H_DATABASE_bUpdateEverythingU32(FCC("SVOS"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    for (const char* k : {"SAZM", "SARS"})
        if (bForce || !bValid(k))
            H_DATABASE_bUpdateEverythingBoolean(fcc(k), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

void vSeedSimulatorStart(bool bForce, bool bDomestic) {
    U32 state = 0;
    // The stronger priority needs all three: a forced reset, a readable CCST and a state other
    // than point of sale. In every other case the position goes in at default priority and gives
    // way to one already held.
    const U32 p = bForce && H_DATABASE_bFetchU32(FCC("CCST"), &state) && state != STATE_POINT_OF_SALE
                      ? P_NORMAL
                      : P_DEFAULT_SETTING;
    BOOLEAN ice = FALSE;
    S32 lat, lon;
    // The order of the tests matters: ice mode wins over the model, so a non-domestic unit in ice
    // mode gets the ice position. The storage state is looked at only for domestic units out of
    // ice mode.
    if (H_DATABASE_bFetchBoolean(FCC("SICE"), &ice) && ice) {
        lat = 5796519;
        lon = -10440756;
    } else if (!bDomestic) {
        lat = 6532084;
        lon = -117220;
    } else if (U_EMMC_eGetEmmcState(0) == EMMC_STATE_LINEVEX) {
        lat = 4030779;
        lon = -9350309;
    } else {
        lat = 2944465;
        lon = -8930670;
    }
    H_DATABASE_bUpdateEverythingS32(FCC("SNLT"), lat, p, D_POSITION_LAT_MM, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("SNLN"), lon, p, D_POSITION_LON_MM, nullptr, DB_NO_TIMEOUT);
}

// Brings navigation back to idle, at start-up as well as on a reset. The priority is passed to the
// edit screens' reset alone; the keys written here use P_NORMAL.
void vResetNavigation(U32 p) {
    T_NAV_EDIT_vReset(p);
    T_NAV_GROUP_vReset();
    // Cleared before navigation is ended, so that ending it finds no completion callback from an
    // earlier request.
    s_pEndNavigationComplete = nullptr;
    T_NAV_vEndNavigationNow();
    T_NAV_vRestoreAutoZoom();
    s_u16MOBWaypoint = NAV_NO_INDEX;
    // Each of the two waypoint keys is cleared together with its remove shortcut. Otherwise the
    // views would go on offering to remove a grid or target that no longer exists.
    H_DATABASE_bUpdateValueU32(FCC("IGWP"), NAV_NO_INDEX, P_NORMAL);
    T_NAV_vUnregisterHotItemInViews(Remove_Grid, 0, NAV_VIEW_COUNT - 1);
    H_DATABASE_bUpdateValueU32(FCC("ITWP"), NAV_NO_INDEX, P_NORMAL);
    T_NAV_vUnregisterHotItemInViews(Remove_Target, 0, NAV_VIEW_COUNT - 1);
}

void vSeedViews(U32 p) {
    for (const ViewDefault& v : kViews) {
        // SVNA, for example, has 1 and 0: it is written TRUE in normal mode and FALSE in ice mode.
        const S32 value = s_bInIceMode ? v.s32Ice : v.s32Normal;
        if (v.bSplit)
            H_DATABASE_bUpdateEverythingS32(fcc(v.pcKey), value, p, D_UNKNOWN, v.ppcText, DB_NO_TIMEOUT);
        else
            H_DATABASE_bUpdateEverythingBoolean(fcc(v.pcKey), value != 0, p, D_UNKNOWN, v.ppcText,
                                                DB_NO_TIMEOUT);
    }
    // Pan and zoom state is cleared at P_NORMAL on every run, so even a plain start-up doesn't
    // keep it.
    for (const PanDefault& d : kPanAndZoom) {
        if (d.bFloat)
            H_DATABASE_bUpdateValueFloat(fcc(d.pcKey), 0.0f, P_NORMAL);
        else
            H_DATABASE_bUpdateValueS32(fcc(d.pcKey), 0, P_NORMAL);
    }
    T_NAV_INFO_vReset(P_NORMAL);
}

// Normal mode makes sure tracking is on. If it already is, only the key is written; if not,
// T_NAV_vStartTrack also sets the flag, menu and shortcuts. In ice mode tracking is never started,
// and a track already running is left alone.
void vSeedCurrentTrack() {
    if (!s_bInIceMode) {
        if (s_bTrackEnable)
            H_DATABASE_bUpdateValueU32(FCC("CTRE"), TRUE, P_NORMAL);
        else
            T_NAV_vStartTrack();
    } else if (!s_bTrackEnable) {
        H_DATABASE_bUpdateValueU32(FCC("CTRE"), FALSE, P_NORMAL);
    }
}

void vSeedHighlights(const Seeder& s) {
    // Every default here is written before its key is subscribed.
    s.vWrite(B("SDH0", 0));
    vSubscribe("SDH0", true);
    s.vWrite(B("SHP0", 1));
    vSubscribe("SHP0", true);
    s.vWrite(L("SWH0", 10, 3, D_DEPTH));
    vSubscribe("SWH0", false);
    s.vWrite(U("SHC0", 0xEC0005));
    s.vWrite(B("SHD0", 1));
    for (const HighlightRange& r : kRanges) {
        // Walks pointers to the members, so the rows are used in place without copying. The order
        // is on, colour, minimum, maximum.
        for (const NavDefault* d : {&r.on, &r.colour, &r.min, &r.max}) {
            s.vWrite(*d);
            vSubscribe(d->pcKey, false);
        }
    }
}

}  // namespace

// At start-up the defaults go in at P_DEFAULT_SETTING and give way to values already held. When
// forced they go in at P_NORMAL to replace them. Rows and helpers with a fixed priority are the
// exceptions.
void T_NAV_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults) {
    const bool force = bForceFactoryDefaults != FALSE;
    const Seeder s{force ? (U32)P_NORMAL : (U32)P_DEFAULT_SETTING, MODEL_bDomesticModel() != FALSE};
    if (force) {
        // These two are touched only by a forced reset. Ice models start at icon 82, the others at
        // 0.
        H_DATABASE_bUpdateValueU32(FCC("SWDI"), MODEL_bIceModel() ? FIRST_ICE_ICON : 0, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("STOS"), 0, P_NORMAL);
    }
    // The stretches of plain key writes and subscriptions hold the database once instead of
    // locking it for every key.
    {
        // The hold lasts until the closing brace, so the inner blocks mark how long the database
        // is kept. Moving a call across a brace changes whether it runs under the hold.
        H_DATABASE_Hold hold;
        s.vWrite(kNavigation);
        vSeedVesselOffset(s, force);
        s.vWrite(kTimeAndZoom);
    }
    vSeedSimulatorStart(force, s.bDomestic);
    {
        H_DATABASE_Hold hold;
        s.vWrite(kTracksAndCharts);
    }
    // These three steps also reach into navigation, menu and track code, and run with no hold in
    // place. The track step may call T_NAV_vStartTrack, which rebuilds menus.
    vResetNavigation(s.u32Priority);
    vSeedViews(s.u32Priority);
    vSeedCurrentTrack();
    {
        H_DATABASE_Hold hold;
        s.vWrite(kLiveMap);
    }
    // A mode never written is the raw view the menus offer to leave, so it becomes the map here too.
    U32 mode = 0;
    // mode stays 0 when the key can't be fetched, so a missing key and a stored 0 are treated
    // alike.
    H_DATABASE_bFetchU32(FCC("SACM"), &mode);
    if (mode == 0) T_NAV_vRawOrMapData();
    {
        H_DATABASE_Hold hold;
        vSeedHighlights(s);
        T_NAV_vSetChartObjectDefaults(bForceFactoryDefaults, FALSE);
        T_NAV_vSetDepthContourLinesDefaults(bForceFactoryDefaults, FALSE);
        T_NAV_vSetDepthDataSourceDefaults(bForceFactoryDefaults, FALSE);
        s.vWrite(kSafeDepth);
        for (const char* k : {"SRDS", "SCCS", "SSDS"}) vSubscribe(k, false);
        s.vWrite(B("SNSC", 0));
    }
    // Comes last so that the rebuilt menus find the restored settings. A start-up doesn't build
    // them here.
    if (force) T_NAV_vSetupZVLChartMenus();
}

U32 T_NAV_u32FirstIceIcon(void) {
    return FIRST_ICE_ICON;
}

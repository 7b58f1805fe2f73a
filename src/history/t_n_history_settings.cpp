#include "history/t_n_history_settings.h"

#include <stddef.h>

#include <initializer_list>

#include "history/t_n_history_palette.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_store.h"
#include "history/t_n_history_temperature.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "sonar/s_depth.h"
#include "sonar/s_transducer.h"
#include "texts/u_text_history.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_startup.h"
#include "texts/u_text_view.h"

HISTORY_SETTING_COPIES g_sHistorySettings;

namespace {

// A label's wide form (two bytes a character, high byte first), built at compile time.
template <size_t N>
struct WIDE {
    char s[2 * N];
    constexpr explicit WIDE(const char (&a)[N]) : s{} {
        for (size_t i = 0; i < N; i++) s[2 * i + 1] = a[i];
    }
};

#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }
#define LABEL(name, text)                           \
    constexpr WIDE<sizeof(text)> name##_wide{text}; \
    const char* const name[NUMBER_OF_LANGUAGES] = TEXT27(text, name##_wide.s)

LABEL(Label_2D_View, "2D View");
LABEL(Label_WK_View, "WK View");
LABEL(Label_Flasher_View, "Flasher View");
LABEL(Label_Flasher_2D_View, "Flasher/2D View");
LABEL(Label_Chart_Flasher_View, "Chart/Flasher View");
LABEL(Label_Flasher_2D_Zoom_View, "Flasher/2D Zoom View");
LABEL(Label_Split_Sonar_View, "Split Sonar View");
LABEL(Label_Big_Digits_View, "Big Digits View");
LABEL(Label_2D_Zoom_View, "2D Zoom View");
LABEL(Label_VK_Range_Lines, "VK Range Lines");
LABEL(Label_VK_Navigation, "VK Navigation");
LABEL(Label_VK_View, "VK View");
LABEL(Label_VK_Readouts, "VK Readouts");
LABEL(Label_Sonar, "Sonar");
LABEL(Label_Color_Bar, "Color Bar");
LABEL(Label_Temperature, "Temperature");
LABEL(Label_Bottom_View, "Bottom View");
LABEL(Label_2D_Sensitivity, "2D Sensitivity");
LABEL(Label_Sensitivity, "Sensitivity");
LABEL(Label_83kHz_Balance, "83kHz Balance");
LABEL(Label_50kHz_Sensitivity, "50kHz Sensitivity");
LABEL(Label_455kHz_Balance, "455kHz Balance");
LABEL(Label_TVG_Adjust, "TVG Adjust");
LABEL(Label_Zoom_Level, "Zoom Level");
LABEL(Label_Bottom_Lock, "Bottom Lock");
LABEL(Label_BottomEdge_Level, "BottomEdge Level");
LABEL(Label_Units_Depth, "Units - Depth");
LABEL(Label_Chart_Speed, "Chart Speed");
LABEL(Label_Beam_Select, "Beam Select");
LABEL(Label_Pescal_Plus, "Pescal +");
LABEL(Label_Fish_Alarm, "Fish Alarm");
LABEL(Label_VK_VK_View, "VK/VK View");
LABEL(Label_VK_WK_View, "VK/WK View");
LABEL(Label_VK_2D_WK_View, "VK/2D/WK View");
LABEL(Label_WK_2D_View, "WK/2D View");
LABEL(Label_Frequency_Label, "Frequency Label");
LABEL(Label_Medium_Sensitivity_Offset, "Medium Sensitivity Offset");
LABEL(Label_Low_Sensitivity_Offset, "Low Sensitivity Offset");
LABEL(Label_High_Sensitivity_Offset, "High (455 kHz) Sensitivity Offset");

// Notices mailbox 31 asks for: on a change of value, also on every write, also on invalidity.
enum SUB { NONE, CHANGE, CHANGE_UPDATE, CHANGE_INVALID };

FOURCHARID key(const char* k) {
    return MAKE_FOURCHARID(k[0], k[1], k[2], k[3]);
}

void subscribe(const char* k, SUB s) {
    if (s == NONE) return;
    H_DATABASE_bRegisterForDataWithConditions(key(k), M_HISTORY, TRUE, s == CHANGE_INVALID,
                                              s == CHANGE_UPDATE);
}

// Writes defaults at the default priority of this call unless a key's priority is fixed.
struct Seeder {
    U32 u32Priority;

    U32 prio(U32 fixed) const { return fixed ? fixed : u32Priority; }
    void u32(const char* k, U32 v, SUB s = NONE, DB_TEXT label = nullptr, DATA_TYPE t = D_UNKNOWN,
             U32 fixed = 0) const {
        H_DATABASE_bUpdateEverythingU32(key(k), v, prio(fixed), t, label, DB_NO_TIMEOUT);
        subscribe(k, s);
    }
    void s32(const char* k, S32 v, SUB s = NONE, DB_TEXT label = nullptr, DATA_TYPE t = D_UNKNOWN,
             U32 fixed = 0) const {
        H_DATABASE_bUpdateEverythingS32(key(k), v, prio(fixed), t, label, DB_NO_TIMEOUT);
        subscribe(k, s);
    }
    void flt(const char* k, float v, SUB s = NONE, DB_TEXT label = nullptr, DATA_TYPE t = D_UNKNOWN,
             U32 fixed = 0) const {
        H_DATABASE_bUpdateEverythingFloat(key(k), v, prio(fixed), t, label, DB_NO_TIMEOUT);
        subscribe(k, s);
    }
    void boolean(const char* k, BOOLEAN v, SUB s = NONE, DB_TEXT label = nullptr, U32 fixed = 0) const {
        H_DATABASE_bUpdateEverythingBoolean(key(k), v ? TRUE : FALSE, prio(fixed), D_UNKNOWN, label,
                                            DB_NO_TIMEOUT);
        subscribe(k, s);
    }
};

U32 fetchU32(const char* k, U32 fallback) {
    U32 v = fallback;
    H_DATABASE_bFetchU32(key(k), &v);
    return v;
}
float fetchFloat(const char* k, float fallback) {
    float v = fallback;
    H_DATABASE_bFetchFloat(key(k), &v);
    return v;
}
BOOLEAN fetchBoolean(const char* k, BOOLEAN fallback) {
    BOOLEAN v = fallback;
    H_DATABASE_bFetchBoolean(key(k), &v);
    return v ? TRUE : FALSE;
}

// The copies change under mutex 28, as in the change handling.
struct InfoLock {
    InfoLock() { L_MUTEX_LockWait(RES_S_INFO); }
    ~InfoLock() { L_MUTEX_Unlock(RES_S_INFO); }
    InfoLock(const InfoLock&) = delete;
    InfoLock& operator=(const InfoLock&) = delete;
};

const char* const kChirpKeys[] = {
    "SSTS", "SCFE", "SCFT", "SCLL", "SCLU", "SCML", "SCMU", "SCTL", "SCTU", "SCHL", "SCHU", "SCIE", "SCJE",
    "SC2L", "SC2U", "SC4L", "SC4U", "SC8L", "SC8U", "SC1L", "SC1U", "SCAL", "SCAU", "SCBL", "SCBU", "SCEL",
    "SCEU", "SCFL", "SCFU", "SM1L", "SM1U", "SM4L", "SM4U", "SCF1", "SCF2", "SCF3", "SCF4", "SCF5", "SCF6",
    "SDBO", "SIS1", "SIS2", "SIS3", "SIS4", "SIS5", "SC50", "SC51", "SC52", "SC53", "SC54", "SZWK"};

void readChirpSwitches(BOOLEAN ChirpInfo::*to, BOOLEAN ImagingInfo::*toImaging) {
    HISTORY_SETTING_COPIES& c = g_sHistorySettings;
    const BOOLEAN fe = fetchBoolean("SCFE", c.sChirpInfo.*to);
    const BOOLEAN ie = fetchBoolean("SCIE", c.sChirpInfo.ImagingWK.*toImaging);
    const BOOLEAN je = fetchBoolean("SCJE", c.sChirpInfo.ImagingVK.*toImaging);
    InfoLock lock;
    c.sChirpInfo.*to = fe;
    c.sChirpInfo.ImagingWK.*toImaging = ie;
    c.sChirpInfo.ImagingVK.*toImaging = je;
}

}  // namespace

void vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults) {
    HISTORY_STATE& h = g_sHistory;
    SONAR_VIEW_INFO& v = h.SonarViewInfo;
    HISTORY_SETTING_COPIES& c = g_sHistorySettings;
    const Seeder seed{bForceFactoryDefaults ? (U32)P_NORMAL : (U32)P_DEFAULT_SETTING};
    const BOOLEAN bDomestic = MODEL_bDomesticModel();

    // 1. The system state.
    U32 u32State = 0;
    while (!H_DATABASE_bFetchU32(FCC("CCST"), &u32State)) L_CLOCK_Sleep(1);
    if (bForceFactoryDefaults) {
        InfoLock lock;
        c.bTransducerChanged = TRUE;
    }

    // 2. Ice-fishing mode.
    subscribe("SICE", CHANGE_UPDATE);
    const BOOLEAN ice = fetchBoolean("SICE", FALSE);
    {
        InfoLock lock;
        h.bFlasherICEOn = ice;
    }
    S_DEPTH_vSetIceMode(ice);

    // 3. Backlight.
    if (u32State != STATE_POINT_OF_SALE) seed.u32("SBAK", ice ? 7 : 10);

    // 4. View switches, palettes, colour columns and the general display keys.
    seed.boolean("SV14", ice, NONE, Label_2D_View);
    seed.boolean("SVSO", !ice, NONE, Label_2D_View);
    seed.boolean("SVDO", !ice, NONE, Label_WK_View);
    seed.boolean("SV13", TRUE, NONE, Label_Flasher_View);
    seed.boolean("SV12", TRUE, NONE, Label_Flasher_2D_View);
    seed.boolean("SV18", TRUE, NONE, Label_Chart_Flasher_View);
    seed.boolean("SV11", TRUE, NONE, Label_Flasher_2D_Zoom_View);
    seed.boolean("SVSS", FALSE, NONE, Label_Split_Sonar_View);
    seed.boolean("SV16", ice, NONE, Label_Split_Sonar_View);
    seed.boolean("SV15", ice, NONE, Label_Big_Digits_View);
    seed.boolean("SV10", ice, NONE, Label_2D_Zoom_View);
    seed.boolean("SVSZ", !ice, NONE, Label_2D_Zoom_View);
    seed.boolean("SVBD", !ice, NONE, Label_Big_Digits_View);
    seed.boolean("SSVL", FALSE, CHANGE_UPDATE, Label_VK_Range_Lines);
    seed.boolean("SVKN", TRUE, CHANGE_UPDATE, Label_VK_Navigation);
    seed.boolean("SVSV", !ice, NONE, Label_VK_View);
    seed.boolean("VKRO", TRUE, CHANGE_UPDATE, Label_VK_Readouts);
    seed.flt("CVKR", 0.0f, CHANGE, nullptr, D_DEPTH, P_NORMAL);
    seed.u32("SSBD", 0, NONE, nullptr, D_UNKNOWN, P_NORMAL);
    seed.u32("SSIE", 0);
    subscribe("SWKF", CHANGE);
    subscribe("SVKF", CHANGE);
    seed.u32("SDSL", 0, CHANGE);
    seed.u32("SPAL", 1, NONE, Color_Palette);
    seed.u32("SSPL", ice ? 10 : 3, CHANGE, Label_Sonar);
    static const char* const kScw[] = {"SCW0", "SCW1", "SCW2", "SCW3", "SCW4", "SCW5", "SCW6", "SCW7"};
    static const char* const kSch[] = {"SCH0", "SCH1", "SCH2", "SCH3", "SCH4", "SCH5", "SCH6", "SCH7"};
    for (U32 i = 0; i < 8; i++) {
        seed.u32(kScw[i], i < 2 ? 1 : 0, CHANGE);
        const U32 w = fetchU32(kScw[i], i < 2 ? 1 : 0);
        InfoLock lock;
        c.au32Scw[i] = w;
    }
    for (U32 i = 0; i < 8; i++) seed.u32(kSch[i], i < 2 ? 1 : 0);
    seed.u32("SCLB", 1);
    seed.u32("SVMS", 0);
    for (const char* k : {"SOFC", "IPUF", "OFBT"}) subscribe(k, CHANGE);
    seed.boolean("SSCI", TRUE, CHANGE, Label_Color_Bar);
    seed.boolean("SSTO", FALSE, CHANGE, Label_Temperature);
    {
        InfoLock lock;
        v.bColorIntensityBar = TRUE;
        // The stored overlay choice is read, but ice mode alone decides it at start.
        c.bTemperatureOverlay = fetchBoolean("SSTO", FALSE);
        c.bTemperatureOverlay = !ice;
        bInitialTemperatureCycle = TRUE;
    }
    seed.u32("SSBV", 0, CHANGE, Label_Bottom_View);
    {
        InfoLock lock;
        v.BottomView = POST_PROCESS_NONE;
    }
    seed.boolean("SSEN", TRUE, CHANGE, nullptr, P_UNOWNED);
    subscribe("ISEN", CHANGE);
    seed.flt("SSLD", 0.0f, CHANGE, nullptr, D_DEPTH);
    seed.flt("YSLD", 0.0f, NONE, nullptr, D_DEPTH);
    seed.flt("SSUD", 0.0f, CHANGE, nullptr, D_DEPTH);

    // 5. Sensitivity, balance, contrast and gamma.
    seed.u32("SSS2", ice ? 12 : 10, CHANGE, Label_2D_Sensitivity);
    seed.u32("SDLC", 10, CHANGE, Label_Sensitivity);
    seed.s32("SSS8", 0, CHANGE, Label_83kHz_Balance, D_SIGNED32);
    seed.s32("SSS5", 0, CHANGE, Label_50kHz_Sensitivity, D_SIGNED32);
    seed.u32("S2SG", 20, CHANGE);
    seed.s32("SSS4", 0, CHANGE, Label_455kHz_Balance, D_SIGNED32);
    seed.u32("SDSC", 6, CHANGE);
    seed.u32("SSSC", 6, CHANGE);
    seed.s32("SSST", 256, NONE, Label_TVG_Adjust, D_SIGNED32);
    seed.s32("SSSS", 10, CHANGE, nullptr, D_SIGNED32);
    seed.s32("SDSS", 10, CHANGE, nullptr, D_SIGNED32);
    seed.u32("SDSN", 10, CHANGE);
    seed.u32("SDSG", 10);
    const BOOLEAN bTvgKnown = H_DATABASE_bFetch(FCC("STVG"), nullptr);
    const BOOLEAN bSuperUser = fetchBoolean("SMSU", FALSE);
    {
        InfoLock lock;
        c.u8FullScreenSensitivity200kHz = ice ? 12 : 10;
        c.u8ContrastDL = 10;
        c.u32SonarGamma = 20;
        h.u32SideScanSensitivity = 10;
        h.u32SideScanContrast = 10;
        h.u32SideScanGamma = 10;
        h.u32WKSensitivity = 10;
        h.u32WKContrast = 10;
        c.u32NadrelImagingGamma = 10;
        if (!bTvgKnown) h.bSelectTvgView = TRUE;
        c.bSuperUserMenuSetting = bSuperUser;
    }
    if (bSuperUser) {
        subscribe("SA2D", CHANGE);
        const U32 a = fetchU32("SA2D", h.u32AmplitudeAdjust);
        InfoLock lock;
        h.u32AmplitudeAdjust = a;
    }
    if (fetchU32("SSTS", 0) == 34) {
        U32 u32VKFrequency = 0;
        H_DATABASE_bFetchU32(FCC("SVKF"), &u32VKFrequency);
        InfoLock lock;
        h.u32AmplitudeAdjust = h.bSelectTvgView ? 30 : 40;
        log_me("[%d]%s: %s mode SSF4 amplitude %d ", __LINE__, "vRegisterDatabaseItems",
               h.bSelectTvgView ? "Clear" : "Max", (int)h.u32AmplitudeAdjust);
    }

    // 6. Zoom, bottom lock, white line and units.
    seed.u32("SSWV", 3, CHANGE);
    seed.u32("SSWU", 1, CHANGE);
    seed.u32("SSWL", 2, CHANGE);
    seed.u32("SSZL", 0, CHANGE, Label_Zoom_Level);
    seed.boolean("SSBL", FALSE, CHANGE, Label_Bottom_Lock);
    const float fBottomRange = bDomestic ? (float)dConvertToInternal(15.0, D_DEPTH, U_FEET) : 5.0f;
    seed.flt("SSBR", fBottomRange, CHANGE, History_Bottom_Range, D_DEPTH);
    seed.s32("SSZB", 25, CHANGE, nullptr, D_PERCENT);
    seed.u32("SSWF", 140, CHANGE, Label_BottomEdge_Level);
    seed.u32("SUDP", bDomestic ? U_FEET : U_METRES, CHANGE, Label_Units_Depth, D_UNITS);
    static const U32 kDomesticUnits[] = {U_FEET, U_FATHOMS};
    H_DATABASE_vCheckForValidUnits(FCC("SUDP"), kDomesticUnits, 2, U_FEET);
    {
        InfoLock lock;
        v.u32ZoomLevel = 0;
        v.bBottomLockZoom = FALSE;
        v.fBottomRange = fBottomRange;
        c.s32ZoomBias = 25;
        c.u8BottomEdgeLevel = 140;
        const U32 u = fetchU32("SUDP", bDomestic ? U_FEET : U_METRES);
        s_unitsDepth = u;
        v.unitsDepth = (UNIT_TYPE)u;
        // A stored unit that is none of the three falls back to the model's (and is written back).
        const UNIT_TYPE unit = T_N_HISTORY_eDepthUnits();
        const double span = unit == U_METRES ? 3.0 : unit == U_FEET ? 10.0 : 2.0;
        v.fMinDepthRangeDifference = (float)dConvertToInternal(span, D_DEPTH, unit);
    }
    subscribe("SUDS", CHANGE);
    seed.u32("SSSP", 5, CHANGE, Label_Chart_Speed);

    // 7. Ice fishing, real-time strips and layout.
    seed.u32("SICA", 0, CHANGE);
    seed.u32("YICR", 0, NONE, nullptr, D_UNKNOWN, P_NORMAL);
    seed.u32("SICR", 0, CHANGE, nullptr, D_UNKNOWN, P_NORMAL);
    seed.u32("CICZ", 0, CHANGE);
    seed.u32("SICS", 0, CHANGE);
    seed.u32("SSRF", 66, CHANGE);
    seed.u32("SFRW", 66, CHANGE);
    seed.flt("SFRT", ice ? 1.0f : 0.0f, CHANGE);
    seed.u32("SSRW", 0, CHANGE);
    seed.flt("SSRT", 1.0f, CHANGE);
    seed.u32("SZRW", 66, CHANGE);
    seed.flt("SZRT", ice ? 1.0f : 0.0f, CHANGE);
    seed.u32("SSQL", 1, CHANGE);
    subscribe("IDEP", CHANGE_INVALID);
    seed.u32("CSCH", 480, CHANGE, nullptr, D_UNKNOWN, P_UNOWNED);
    seed.u32("CSCW", 400, CHANGE, nullptr, D_UNKNOWN, P_UNOWNED);
    seed.u32("SSWA", 0, CHANGE, nullptr, D_UNKNOWN, P_UNOWNED);
    seed.u32("SDBW", 2, CHANGE, nullptr, D_UNKNOWN, P_UNOWNED);
    subscribe("STVG", CHANGE);
    subscribe("ISPD", CHANGE);
    const U32 u32Rejection = fetchU32("SICR", 0);
    {
        const U32 cone = fetchU32("SICA", 0);
        const float fZoom = fetchFloat("SFRT", ice ? 1.0f : 0.0f);
        const float fRts = fetchFloat("SSRT", 1.0f);
        const float fZoomView = fetchFloat("SZRT", ice ? 1.0f : 0.0f);
        InfoLock lock;
        h.eConeAngleSelection = (ICE_CONE_ANGLE)cone;
        h.eInterferenceRejection = (INTERFERENCE_REJECTION)u32Rejection;
        c.u32FlasherRTS = 66;
        c.u32SonarFlasherZoomRtsWidth = 66;
        c.fFlasherZoomViewRtsWidthMultiplier = fZoom;
        v.u32RTSWidth = 0;
        c.fRtsWidthMultiplier = fRts;
        c.u32SonarZoomRtsWidth = 66;
        c.fZoomViewRtsWidthMultiplier = fZoomView;
        v.eQuadLayout = QUAD_LAYOUT_HORIZONTAL;
        c.u32ComboViewSonarWindowHeight = 480;
        c.u32ComboViewSonarWindowWidth = 400;
    }
    S_TRANSDUCER_vUpdateICEMenus(1, u32Rejection == 0, u32Rejection);

    // 8. Beam select and the rotating-sonar mode.
    seed.u32("SSSV", 1, CHANGE_UPDATE, Label_Beam_Select);
    const U32 u32Zavn360Mode = fetchU32("SSPM", g_sHistorySettings.u32Zavn360Mode);
    {
        const U32 beam = fetchU32("SSSV", 1);
        InfoLock lock;
        h.beamSelect = (BEAM)beam;
        c.u32Zavn360Mode = u32Zavn360Mode;
    }
    subscribe("SSPM", CHANGE);
    subscribe("SSMS", CHANGE);
    if (u32Zavn360Mode == 2) log_me("[%d]%s: show forget 360 menu", __LINE__, "vRegisterDatabaseItems");
    vMenuZavn360Mode(u32Zavn360Mode == 2);

    // 9. The transducer selection.
    // A store that holds no choice yet (a first start, whose restore of the factory settings may
    // have gone out before this task was there to take it) gets the factory's transducer, as a
    // restore gives it: none at all would leave the unit without its sonar views.
    U32 u32Local = c.u32LocalTransducer;
    const bool bChosen = H_DATABASE_bFetch(FCC("SSTS"), nullptr);
    if (bChosen && (!bForceFactoryDefaults || u32Zavn360Mode != 0)) {
        H_DATABASE_bFetchU32(FCC("SSTS"), &u32Local);
    } else {
        U32 sstd = 0;
        u32Local = H_DATABASE_bFetchU32(FCC("SSTD"), &sstd) && sstd != 0
                       ? sstd
                       : S_TRANSDUCER_u32GetDefaultTransducer();
    }
    vMenuJigging(u32Local, u32Local);
    L_CLOCK_Sleep(2000);
    if (u32Zavn360Mode == 1) u32Local = 0;
    {
        InfoLock lock;
        c.u32LocalTransducer = u32Local;
    }
    seed.u32("SSTS", u32Local, NONE, Connected_Transducer);
    seed.u32("SUST", 15);
    seed.u32("LSTS", u32Local, NONE, Connected_Transducer, D_UNKNOWN, P_NORMAL);
    T_N_HISTORY_vSetCompositeWKMode();
    subscribe("LSTS", CHANGE);
    subscribe("SSTS", CHANGE_UPDATE);

    // 10. Side-scan range.
    const float fSideRange = bDomestic ? (float)dConvertToInternal(100.0, D_DISTANCE_SHORT, U_FEET)
                                       : (float)dConvertToInternal(30.0, D_DISTANCE_SHORT, U_METRES);
    seed.flt("SSSR", fSideRange, CHANGE, Sonar_VK_Range, D_DISTANCE_SHORT);
    seed.flt("SSDR", fSideRange, NONE, Sonar_VK_Range, D_DISTANCE_SHORT);
    const float fVKRange = fetchFloat("SSSR", fSideRange);
    {
        InfoLock lock;
        h.fVKRange = fVKRange;
    }
    vMenuSideScanRangeOffset(fVKRange >= 16.0f);

    // 11. The keys written after the transducer step.
    seed.flt("VKOL", 0.0f, CHANGE, Sonar_VK_Range, D_DEPTH);
    seed.flt("VKOR", 0.0f, CHANGE, Sonar_VK_Range, D_DEPTH);
    seed.u32("SSDL", 3, CHANGE, Sonar_Depth_Lines);
    seed.boolean("SSFI", FALSE, CHANGE, Label_Pescal_Plus);
    seed.u32("SSFA", 0, CHANGE, Label_Fish_Alarm);
    seed.flt("CSPD", 30.0f, CHANGE, nullptr, D_DEPTH, P_UNOWNED);
    seed.u32("SSZW", 320, CHANGE);
    subscribe("CVEW", CHANGE);
    subscribe("CVAS", CHANGE);
    seed.s32("SZSH", 50, CHANGE);
    seed.s32("SZDH", 50, CHANGE);
    seed.boolean("SVSH", FALSE, NONE, Label_VK_VK_View);
    seed.boolean("SVDH", !ice, NONE, Label_VK_WK_View);
    seed.boolean("SSDH", !ice, NONE, Label_VK_2D_WK_View);
    for (const char* k : {"SZFZ", "SZGZ", "SZHZ"}) seed.s32(k, 62, NONE, nullptr, D_UNKNOWN, P_NORMAL);
    seed.s32("SZD2", 50, CHANGE);
    seed.s32("SZD3", 50, CHANGE);
    seed.boolean("SV2D", !ice, NONE, Label_WK_2D_View);
    seed.s32("SZC1", 30);
    seed.s32("SZC2", 30);
    seed.s32("SZC4", 30, CHANGE);
    for (const char* k : {"CSBP", "CCST", "CPTS", "CPFL", "CPF2", "CPFS"}) subscribe(k, CHANGE);
    subscribe("SLNG", CHANGE);
    const U32 u32Lang = fetchU32("SLNG", c.u32OldLang);
    BOOLEAN bDrawDepthLine = FALSE;
    if (bSuperUser) {
        if (!H_DATABASE_bFetchBoolean(FCC("SDLN"), &bDrawDepthLine)) {
            bDrawDepthLine = TRUE;
            seed.boolean("SDLN", TRUE);
        }
        subscribe("SDLN", CHANGE);
    }
    {
        InfoLock lock;
        v.u32DepthLines = 3;
        v.bPescal = FALSE;
        c.fCurrentPingDepthMetres = 30.0f;
        c.u32UnZoomedWidth = 320;
        c.u32SystemState = u32State;
        c.u32OldLang = u32Lang;
        h.bDrawDepthLine = bDrawDepthLine ? TRUE : FALSE;
        if (bForceFactoryDefaults) h.bTerrainMode = FALSE;
        h.u32WKPingsSource = 0;
    }
    T_N_HISTORY_vSetFishAlarmSize((FISH_SIZE_ALARM)0);
    seed.boolean("SITM", h.bTerrainMode, CHANGE);
    seed.u32("SWKP", 0, CHANGE);
    seed.boolean("SCFB", TRUE, CHANGE, Label_Frequency_Label);
    seed.s32("SCMC", 0, CHANGE, Label_Medium_Sensitivity_Offset, D_SIGNED32);
    seed.s32("SCLS", 0, CHANGE, Label_Low_Sensitivity_Offset, D_SIGNED32);
    seed.s32("SCHS", 0, CHANGE, Label_High_Sensitivity_Offset, D_SIGNED32);
    subscribe("SCIC", CHANGE);
    subscribe("SCJC", CHANGE);
    {
        const BOOLEAN bLabel = fetchBoolean("SCFB", TRUE);
        const BOOLEAN bWK = fetchBoolean("SCIC", c.bImagingWKChirpable);
        const BOOLEAN bVK = fetchBoolean("SCJC", c.bImagingVKChirpable);
        InfoLock lock;
        c.bFrequencyLabelOn = bLabel;
        c.bImagingWKChirpable = bWK;
        c.bImagingVKChirpable = bVK;
    }
    seed.boolean("SCDW", FALSE);
    seed.boolean("SCIW", FALSE);

    // 12. Chirp and data-box keys.
    readChirpSwitches(&ChirpInfo::bLocalChirpOn, &ImagingInfo::bLocalChirpOn);
    for (const char* k : kChirpKeys) subscribe(k, CHANGE);
    readChirpSwitches(&ChirpInfo::bSourceChirpOn, &ImagingInfo::bSourceChirpOn);
    {
        U32 box = fetchU32("SDBO", (U32)h.eDataBoxOption);
        if (box > DATA_BOXES_ON) {
            // A stored value outside the option table: the default, as the reaction does.
            log_me("[%d]%s: SDBO = %u out of range, using %u\n", __LINE__, __func__, (unsigned)box,
                   (unsigned)DATA_BOXES_OFF);
            box = DATA_BOXES_OFF;
        }
        const U32 maxWK = fetchU32("SZWK", c.u32MaxWK);
        InfoLock lock;
        h.eDataBoxOption = (DATA_BOXES_OPTION)box;
        c.u32MaxWK = maxWK;
    }
    S_TRANSDUCER_vUpdateBeamSelect((U8)u32Local);
    if (bForceFactoryDefaults) T_N_HISTORY_vSetWKBeamBlend();

    // 13. Gamma correction, the mailbox, and every subscribed key once.
    seed.u32("SSGC", 0, CHANGE);
    seed.u32("SDGC", 0, CHANGE);
    seed.u32("SMGC", 1, CHANGE);
    {
        InfoLock lock;
        c.u32SideScanGammaCorrection = 0;
        h.u32WKGammaCorrection = 0;
        c.u32Zavn360GammaCorrection = 1;
    }
    H_DATABASE_bUpdateEverythingU32(FCC("TSMG"), M_HISTORY, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_vSendMailboxAllRegisteredItems(M_HISTORY);
}

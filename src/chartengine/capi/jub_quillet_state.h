#pragma once
// The engine state behind the C interface, shared by its three source files, and the few hooks
// tests use. Everything here is guarded by JubCapiLock().

#include <QtCore/QHash>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <array>
#include <map>
#include <mutex>
#include <vector>

#include "chartengine/capi/jub_quillet_interface.h"
#include "chartengine/files/jub_chart_store.h"
#include "chartengine/files/jub_file_with_background.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/tiles/jub_view.h"

typedef std::vector<int> ZQL_COLOR_PALETTE;

struct s_JubRenderState {
    JubLib::JubRenderProgressCallbackPtr renderProgress;
    JubLib::JubFramePtr frame;
    JubLib::JubQImagePtr previousRender;
    JubLib::JubMMPointF previousCenter{};
    bool bPreviousCenterSet = false;  // a new record has no centre to predict from
    BOOLEAN bPreviousRenderFull = 0;
    BOOLEAN bPreviousRenderFast = 0;
    BOOLEAN bPreviousRenderAllTiles = 0;
    BOOLEAN bAllowOversampling = 0;
    int previousZoomLevel = -1;
    int previousCachedTileCount = 0;
    int previousRenderedTileCount = 0;
    double previousRotation = 0;
    S32 s32RenderingPercentage = 0;
};
typedef s_JubRenderState JubRenderState;

struct JubCapiState {
    int s32InitQt = 0;
    int s32InitJubChart = 0;
    JubLib::JubFileWithBackgroundPtr m_pJubFileWithBackground;
    JubLib::JubViewPtr m_pJubView;
    JubLib::JubViewOptionsPtr m_viewOptions;
    std::map<int, JubRenderState> m_renderStateMap;
    QHash<QString, JubLib::JubChartInfoPtr> m_chartInfo;
    JubLib::JubRenderAssetsPtr m_pRenderAssets;

    int m_s32ViewWidth = 1024, m_s32ViewHeight = 768;
    double m_dLatitude = 0, m_dLongitude = 0;
    double m_dLatitudeWebMY = 0, m_dLongitudeWebMX = 0;
    double m_dRotation = 0;
    double m_dMeterPerPixel = 1.0;
    double m_dMMPerPixel = 1.0;
    BOOLEAN m_bFastRendering = 0;
    U32 m_u32StartRenderingTimer = 0;
    U32 m_u32PreviousPositionTime = 0;
    U32 RENDER_TIME_LIMIT = 400;
    int m_s32OverrideLevel = -1;  // of the last render, for diagnostics
    BOOLEAN m_bNightMode = 0, m_bInternational = 0, m_bIconSize = 0, m_bTextSize = 0;
    Jub_Unit m_eDepthUnit = Jub_Feet;
    Jub_Speed_Unit m_eSpeedUnit = Jub_MilesPerHour;
    S64 m_s64GpsTimeInMSec = 0;

    BOOLEAN m_bSoundingFilter = 1;
    double m_dSoundingFilterRange = 10.0;
    BOOLEAN m_bRockFilter = 1;
    double m_dRockFilterRange = 10.0;
    BOOLEAN m_bContourLinesFilter = 1;
    double m_dContourLinesMinRange = 0, m_dContourLinesMaxRange = 0;
    BOOLEAN m_bDepthHighlight = 1;
    BOOLEAN m_bDepthHighlightBand[4] = {1, 1, 1, 1};
    int m_s32DepthHighlightColor[4] = {-1, -1, -1, -1};
    double m_dDepthHighlightMinRangeinMeter[4] = {0, 0, 0, 0};
    double m_dDepthHighlightMaxRangeinMeter[4] = {10.0, 10.0, 10.0, 10.0};
    BOOLEAN m_bShallowWaterHighlight = 1;
    double m_dShallowWaterHighlightMaxRangeinMeter = 10.0;
    BOOLEAN m_bDepthShading = 1;
    int m_s32DepthShadingColor = 0;
    int m_s32DepthShadingColorBlue = 20;
    double m_dDepthShadingMinRangeinMeter = 0, m_dDepthShadingMaxRangeinMeter = 10.0;
    ZQL_COLOR_PALETTE m_DepthShadingQz1Day, m_DepthShadingQz1Night, m_DepthShadingQz2Day,
        m_DepthShadingQz2Night, m_DepthShadingTraditionDay, m_DepthShadingTraditionNight,
        m_DepthShadingBlueDay, m_DepthShadingBlueNight, m_DepthShadingBlueInvertedDay,
        m_DepthShadingBlueInvertedNight, m_ActiveDepthShadingColorPalette;
    // What the options were last brought up to date from, and their stamp right after.
    std::array<double, 27> m_renderOptionInputs{};
    U64 m_u64RenderOptionStamp = 0;
};

// The one engine state of the process.
JubCapiState& JubCapi();
// Every entry point holds it; recursive because entry points call each other.
std::recursive_mutex& JubCapiLock();

// The millisecond tick the render driver reads; tests put their own clock in (null restores the
// runtime's).
void JubCapiSetTickSource(U32 (*tick)(void));
U32 JubCapiTick();

// Runs body, turning an engine exception into the failure answer (logged) at the C boundary.
template <typename R, typename F>
R JubCapiGuarded(const char* where, R failure, F body) {
    std::lock_guard<std::recursive_mutex> lock(JubCapiLock());
    try {
        return body();
    } catch (const std::exception& e) {
        printf("%s: %s\n", where, e.what());
    } catch (...) {
        printf("%s: unknown exception\n", where);
    }
    return failure;
}
template <typename F>
void JubCapiGuardedVoid(const char* where, F body) {
    JubCapiGuarded<int>(where, 0, [&] {
        body();
        return 0;
    });
}

// Copies text into a getter's 256-byte buffer: at most 254 characters, always terminated.
char* JubCapiText(char* buffer, const QByteArray& text);

// Rebuild steps of the display options.
void vInitColorPalette();
void vUpdateBlueColorPalette();
void vUpdateActiveDepthShadingColorPalette();
void vUpdateDepthShadingPalette();
void vUpdateDepthHighlightPalette();
int s32GetDepthHightlightColor(int s32ColorIndex);
void vUpdateSoundingFilter();
void vUpdateRockFilter();
void vUpdateContourLinesFilter();
// The four rebuilds a render starts with, skipped when neither their inputs nor the options have
// changed since the last: they would rebuild what is there.
void vUpdateRenderOptions();
QString rGetThemeString();

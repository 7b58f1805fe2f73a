// The render driver: view setters, theme name, and the render of one view into the caller's
// RGB565 buffer with reuse of an unmoved view's image, centre prediction while it moves and the
// time budget of fast renders.

#include <stdio.h>
#include <string.h>

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "chartengine/capi/jub_quillet_interface.h"
#include "chartengine/capi/jub_quillet_state.h"
#include "chartengine/features/jub_s52_symbology_store.h"
#include "chartengine/tiles/web_mercator.h"
#include "platform/dd_util.h"

using namespace JubLib;

namespace {

// Larger frames than any display are refused rather than allocated behind.
const int kMaxFrameSide = 8192;

class RenderProgressRenderAllFrames : public JubRenderProgressCallbackInterface {
public:
    explicit RenderProgressRenderAllFrames(S32* percentage) : m_percentageProgress(percentage) {}
    void RenderProgressCallback() override {
        if (m_percentageProgress) *m_percentageProgress = (S32)m_percentageComplete;
    }
    S32* m_percentageProgress;
};

class TileRenderCallback : public JubTileCallbackInterface {
public:
    bool TileCallback(TileIdPtr tileId, JubTileRenderInfoPtr renderInfo) override {
        JubCapiState& s = JubCapi();
        U32 limit = s.RENDER_TIME_LIMIT;
        const U32 perTiles = 15u * (U32)m_renderProgress->m_tileCount;
        if (perTiles < limit) limit = perTiles;
        if (s.m_bFastRendering && JubCapiTick() - s.m_u32StartRenderingTimer > limit &&
            m_renderedTileCount >= m_renderProgress->m_cachedCount &&
            m_renderedTileCount > m_previousRenderedTileCount) {
            m_stopped = true;
            return false;
        }
        int oversample = m_bAllowOversampling ? 3 : 0;
        int coarser = 0;
        if (m_overrideZoomLevel >= 0) {
            coarser = std::min(std::max(0, m_view->MaxLevel() - m_overrideZoomLevel), 30);
            oversample = std::max(0, oversample + m_overrideZoomLevel - m_view->MaxLevel());
        }
        try {
            // Each tile on whole pixels of the frame, in every world copy that shows it.
            const JubTilePtr drawn = m_frame->DrawTile(*m_painter, *m_view, m_viewOptions, tileId, renderInfo,
                                                       coarser, oversample, m_shown);
            if (drawn && drawn->TileId() != *tileId) m_ancestorDrawn = true;
        } catch (const std::exception& e) {
            // A tile that cannot be read loses only itself; the render goes on and ends failed.
            if (m_failedTiles++ == 0) m_failure = e.what();
        }
        m_renderedTileCount++;
        return true;
    }

    JubFrame* m_frame = nullptr;
    JubView* m_view = nullptr;
    JubViewOptionsPtr m_viewOptions;
    JubRenderProgressCallbackPtr m_renderProgress;
    int m_overrideZoomLevel = -1;
    int m_renderedTileCount = 0;
    int m_previousRenderedTileCount = 0;
    BOOLEAN m_bAllowOversampling = 0;
    QPainter* m_painter = nullptr;
    const QPolygonF* m_shown = nullptr;  // of the turned canvas
    bool m_stopped = false;  // cut short by the time budget
    bool m_ancestorDrawn = false;  // a cached ancestor stood in for a tile
    int m_failedTiles = 0;
    std::string m_failure;  // of the first tile that failed
};

// The stored image back into the caller's rows, only when it is the same size.
bool reuse(const QImage& previous, int width, int height, unsigned char* buffer) {
    if (previous.width() != width || previous.height() != height) return false;
    const U32 row = (U32)width * 2;
    if ((U32)previous.bytesPerLine() == row) {
        DD_UTIL_Memcpy(buffer, previous.constBits(), row * (U32)height);
    } else {
        for (int y = 0; y < height; y++)
            DD_UTIL_Memcpy(buffer + (size_t)y * row, previous.constScanLine(y), row);
    }
    return true;
}

// A copy of picture in kept, into the image kept before when it has the size: a new image would
// be allocated and faulted in each time.
void keep(JubQImagePtr& kept, const QImage& picture) {
    if (!kept || kept->size() != picture.size() || kept->format() != picture.format()) {
        kept.reset(new QImage(picture.copy()));
        return;
    }
    const size_t row = (size_t)picture.width() * (size_t)(picture.depth() / 8);
    for (int y = 0; y < picture.height(); y++)
        DD_UTIL_Memcpy(kept->scanLine(y), picture.constScanLine(y), (U32)row);
}

// A turned view moved to the nearest place (under a pixel from where it was asked for) that puts
// the world's origin on a whole frame pixel: any two such views at one turn and scale lie whole
// pixels apart, so a pan scrolls the turned picture rather than turning it all again, and a view
// is drawn the same whichever way it was reached.
JubViewPtr onWholePixels(const JubViewPtr& view) {
    if (view->GetRotation() == 0) return view;
    const JubMMPointF centre = view->GetCenterPoint();
    const JubPixelPointF at = view->MMToPixel(centre), origin = view->MMToPixel(JubMMPointF{0, 0});
    const double dx = origin.x - at.x, dy = origin.y - at.y;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return view;
    // The centre goes to the point at the fractions' pixel: every point moves back by them.
    const double ex = dx - std::round(dx), ey = dy - std::round(dy);
    if (ex == 0 && ey == 0) return view;
    const double mmpp = view->GetMMPerPixel();
    const JubPixelPointF alongX = view->MMToPixel(JubMMPointF{centre.x + mmpp, centre.y});
    const JubPixelPointF alongY = view->MMToPixel(JubMMPointF{centre.x, centre.y + mmpp});
    // The frame pixels a step of the centre by a pixel's millimetres moves it, inverted.
    const double a = alongX.x - at.x, b = alongY.x - at.x, c = alongX.y - at.y, d = alongY.y - at.y;
    const double det = a * d - b * c;
    if (!(std::fabs(det) > 1e-12)) return view;
    const JubViewPtr moved(new JubView(*view));
    moved->SetCenterPoint(
        JubMMPointF{centre.x + mmpp * (d * ex - b * ey) / det, centre.y + mmpp * (a * ey - c * ex) / det});
    return moved;
}

int render(int width, int height, unsigned char* buffer, int viewId) {
    JubCapiState& s = JubCapi();
    if (!s.s32InitQt) return 0;
    if (!buffer || width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) return 1;
    JubRenderState& stored = s.m_renderStateMap[viewId];
    JubRenderState state = stored;
    // A view's first render after its state was dropped draws a new frame throughout.
    if (!state.frame) JubTileCanvas::ForgetKept();
    if (!state.renderProgress)
        state.renderProgress.reset(new RenderProgressRenderAllFrames(&stored.s32RenderingPercentage));
    if (!state.frame) state.frame.reset(new JubFrame);
    s.m_u32StartRenderingTimer = JubCapiTick();
    const U32 start = s.m_u32StartRenderingTimer;
    if (!s.m_pJubFileWithBackground) {
        fprintf(stderr, "%s:%d no file\n", __FILE__, __LINE__);
        return 1;
    }
    if (!s.m_pJubView || !s.m_viewOptions) {
        fprintf(stderr, "%s:%d no view\n", __FILE__, __LINE__);
        return 1;
    }
    // A set left without charts (none catalogued, or none that opened) has nothing to draw.
    if (s.m_pJubFileWithBackground->fileCount() == 0) {
        fprintf(stderr, "%s:%d no file\n", __FILE__, __LINE__);
        return 1;
    }
    const JubViewOptionsPtr options = s.m_viewOptions;
    const JubMMPointF center = s.m_pJubView->GetCenterPoint();
    const JubViewPtr view = onWholePixels(s.m_pJubView);
    vUpdateRenderOptions();

    const JubFramePtr frame = state.frame;
    frame->SetFile(s.m_pJubFileWithBackground);
    frame->SetView(view);
    if (options->scaleFactorChanged()) JubS52SymbologyStore::instance()->ClearPrerenderedAssets();

    const bool moved = !state.bPreviousRenderAllTiles || !state.bPreviousCenterSet ||
                       center.x != state.previousCenter.x || center.y != state.previousCenter.y ||
                       view->GetRotation() != state.previousRotation ||
                       view->MaxLevel() != state.previousZoomLevel || frame->HasViewChanged();
    if (moved) {
        s.m_bFastRendering = 1;
    } else if (state.previousRender && state.bPreviousRenderFull) {
        const JubViewOptionsPtr last = frame->m_previousOptions;
        if (last && !last->NeedsChartUpdate(*options) && !last->NeedsRenderItemsUpdate(*options) &&
            !last->NeedsChartReload(*options) && reuse(*state.previousRender, width, height, buffer))
            return 0;
    }

    const JubQImagePtr image(new QImage(buffer, width, height, width * 2, QImage::Format_RGB16));
    QPainter painter(image.data());

    int overrideLevel = -1;
    bool oversampling = false;
    if (s.m_bFastRendering) {
        const U32 elapsed = start - s.m_u32PreviousPositionTime;
        // No previous centre, or no time between the starts: nothing to carry forward.
        if (s.m_u32PreviousPositionTime != 0 && state.bPreviousCenterSet && elapsed > 0) {
            const double k = s.RENDER_TIME_LIMIT * 1.5 / (double)elapsed;
            JubMMPointF predicted;
            predicted.x = center.x + k * (center.x - state.previousCenter.x);
            predicted.y = center.y + k * (center.y - state.previousCenter.y);
            if (std::isfinite(predicted.x) && std::isfinite(predicted.y)) {
                const JubViewPtr predictedView(new JubView(*view));
                predictedView->SetCenterPoint(predicted);
                const JubPixelPointF a = view->MMToPixel(predicted);
                const JubPixelPointF b = view->MMToPixel(center);
                const double distance = std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
                // Rounding of the pixel mapping must not decide a level: 480 px is two at 240 px each.
                const double steps = distance / (view->GetMinTileSize() * 1.25) + 1e-9;
                const int zoomDifference = std::isfinite(steps) ? (int)std::min(steps, 64.0) : 0;
                if (zoomDifference >= 1) overrideLevel = std::max(0, view->MaxLevel() - zoomDifference);
                frame->SetView(predictedView);
            }
        }
        oversampling =
            frame->HasViewChanged() && (overrideLevel >= 0 || state.previousZoomLevel != view->MaxLevel());
    }
    state.bAllowOversampling = oversampling;
    s.m_s32OverrideLevel = overrideLevel;

    // Turned views draw their tiles north up and turn the picture once; the callback draws nothing
    // on the canvas but tiles. The turn writes every pixel of the frame: the frame's background goes
    // on only where the canvas finds it may show (a pass over the whole frame, every pan).
    const bool turned = !view->NorthUp();
    frame->SetImage(image, !turned);
    JubTileCanvas canvas(painter, *view, frame->backgroundValue(QImage::Format_RGB16), true,
                         turned ? std::function<void()>([&frame] { frame->ClearImage(); }) : nullptr);
    const QSharedPointer<TileRenderCallback> callback(new TileRenderCallback);
    callback->m_frame = frame.data();
    callback->m_view = &canvas.view();
    callback->m_viewOptions = options;
    callback->m_renderProgress = state.renderProgress;
    callback->m_overrideZoomLevel = overrideLevel;
    callback->m_previousRenderedTileCount = state.previousRenderedTileCount;
    callback->m_bAllowOversampling = oversampling;
    callback->m_painter = &canvas.painter();
    callback->m_shown = canvas.Shown();
    // The tiles of the view itself: the one predicted ahead chose the level only; its own tiles
    // would leave the trailing part of this frame empty.
    frame->SetView(canvas.Covering(view));
    const bool allRendered =
        frame->RenderTiles(options, callback, state.renderProgress, 256, 0, overrideLevel);
    // Complete when every tile was drawn at its own level: oversampling allowed but not used leaves
    // nothing to draw again.
    const bool complete = allRendered && overrideLevel < 0 && !callback->m_ancestorDrawn;
    // Turned, the picture and its canvas stay for the next render: the same view again, or a pan.
    canvas.Finish();
    state.previousRenderedTileCount = allRendered ? 0 : callback->m_renderedTileCount;
    // A false that the budget did not ask for is a frame that could not be rendered.
    const bool failed = callback->m_failedTiles > 0 || (!allRendered && !callback->m_stopped);

    S32 percentage = 90;
    int result = 0;
    frame->SetView(view);
    if (failed) {
        // Over, not running: a caller waiting for 100 stops, and the status says it failed.
        printf("vRenderJubChart: view %d failed: %s\n", viewId,
               callback->m_failedTiles > 0 ? callback->m_failure.c_str() : "the frame could not be rendered");
        state.bPreviousRenderFull = 0;
        state.bPreviousRenderAllTiles = 0;
        state.previousRenderedTileCount = 0;
        percentage = 100;
        result = 1;
    } else if (complete) {
        state.bPreviousRenderAllTiles = 1;
        if (JubCapiTick() - start <= s.RENDER_TIME_LIMIT) {
            painter.resetTransform();
            frame->RenderRenderItems(painter, options, frame->GetRenderedTiles(), QUuid());
            state.bPreviousRenderFull = !s.m_bFastRendering;
            // Only a full picture is ever handed back; each frame of a pan is fast.
            if (state.bPreviousRenderFull)
                keep(state.previousRender, frame->m_image ? *frame->m_image : *image);
            percentage = 100;
        } else {
            state.bPreviousRenderFull = 0;
        }
    } else {
        state.bPreviousRenderFull = 0;
        state.bPreviousRenderAllTiles = 0;
    }
    painter.end();
    options->resetScaleFactorChanged();
    s.m_u32PreviousPositionTime = start;
    state.previousCenter = center;
    state.bPreviousCenterSet = true;
    state.bPreviousRenderFast = s.m_bFastRendering;
    state.previousZoomLevel = view->MaxLevel();
    state.previousRotation = view->GetRotation();
    state.previousCachedTileCount = state.renderProgress->m_cachedCount;
    state.s32RenderingPercentage = percentage;
    // The map may have been emptied meanwhile by nothing but this thread; write the copy back.
    s.m_renderStateMap[viewId] = state;
    return result;
}

}  // namespace

QString rGetThemeString() {
    const JubCapiState& s = JubCapi();
    return QString(s.m_bIconSize ? "Large-Icons" : "Small-Icons") +
           (s.m_bTextSize ? "_Large-Text" : "_Small-Text") + (s.m_bNightMode ? "_Night" : "_Day") +
           (s.m_bInternational ? "_International" : "_USA");
}

extern "C" {

void SetViewSize(int s32ViewWidth, int s32ViewHeight) {
    JubCapiGuardedVoid("SetViewSize", [&] {
        if (s32ViewWidth <= 0 || s32ViewHeight <= 0 || s32ViewWidth > kMaxFrameSide ||
            s32ViewHeight > kMaxFrameSide)
            return;
        JubCapiState& s = JubCapi();
        s.m_s32ViewWidth = s32ViewWidth;
        s.m_s32ViewHeight = s32ViewHeight;
        if (s.m_pJubView) s.m_pJubView->SetFrameSize(s32ViewWidth, s32ViewHeight);
    });
}

void SetViewPosition(double dLatitude, double dLongitude) {
    JubCapiGuardedVoid("SetViewPosition", [&] {
        // An outside position that is not finite or off the globe keeps the last one.
        if (!std::isfinite(dLatitude) || !std::isfinite(dLongitude) || std::fabs(dLatitude) > 90 ||
            std::fabs(dLongitude) > 360)
            return;
        JubCapi().m_dLatitude = dLatitude;
        JubCapi().m_dLongitude = dLongitude;
    });
}

void SetViewRotation(double dRotation) {
    JubCapiGuardedVoid("SetViewRotation", [&] {
        if (std::isfinite(dRotation)) JubCapi().m_dRotation = dRotation;
    });
}

void SetViewScale(double dMeterPerPixel) {
    JubCapiGuardedVoid("SetViewScale", [&] {
        if (std::isfinite(dMeterPerPixel) && dMeterPerPixel > 0) JubCapi().m_dMeterPerPixel = dMeterPerPixel;
    });
}

void SetFastRendering(BOOLEAN bFastRendering) {
    JubCapiGuardedVoid("SetFastRendering", [&] { JubCapi().m_bFastRendering = bFastRendering; });
}

void vSetNightMode(BOOLEAN bNightMode) {
    JubCapiGuardedVoid("vSetNightMode", [&] {
        JubCapiState& s = JubCapi();
        if (s.m_bNightMode == bNightMode) return;
        s.m_bNightMode = bNightMode;
        s.m_renderStateMap.clear();
    });
}

void vSetInternational(BOOLEAN bInternational) {
    JubCapiGuardedVoid("vSetInternational", [&] {
        JubCapiState& s = JubCapi();
        if (s.m_bInternational == bInternational) return;
        s.m_bInternational = bInternational;
        s.m_renderStateMap.clear();
    });
}

void vSetJubViews(void) {
    JubCapiGuardedVoid("vSetJubViews", [] {
        JubCapiState& s = JubCapi();
        if (!s.m_pJubView) return;
        if (s.m_pJubFileWithBackground) s.m_pJubFileWithBackground->SelectTheme(rGetThemeString());
        s.m_dMMPerPixel = s.m_dMeterPerPixel / WebMercator::MetersPerMercatorMeter(s.m_dLatitude);
        s.m_dLatitudeWebMY = WebMercator::LatToY(s.m_dLatitude);
        s.m_dLongitudeWebMX = WebMercator::LonToX(s.m_dLongitude, true);
        JubMMPointF centre;
        centre.x = s.m_dLongitudeWebMX;
        centre.y = s.m_dLatitudeWebMY;
        s.m_pJubView->SetCenterPoint(centre);
        s.m_pJubView->SetRotation(std::fmod(360 - s.m_dRotation, 360) * 0.017453292519943295);
        if (std::isfinite(s.m_dMMPerPixel) && s.m_dMMPerPixel > 0)
            s.m_pJubView->SetMMPerPixel(s.m_dMMPerPixel);
    });
}

int vRenderJubChart(int width, int height, unsigned char* buffer, int viewId) {
    return JubCapiGuarded<int>("vRenderJubChart", 1, [&] {
        try {
            return render(width, height, buffer, viewId);
        } catch (...) {
            // A render that failed is over: the view's percentage must not say it still runs.
            const auto record = JubCapi().m_renderStateMap.find(viewId);
            if (record != JubCapi().m_renderStateMap.end()) record->second.s32RenderingPercentage = 100;
            throw;
        }
    });
}

S32 GetRenderingPercentage(int viewId) {
    return JubCapiGuarded<S32>("GetRenderingPercentage", 0,
                               [&] { return JubCapi().m_renderStateMap[viewId].s32RenderingPercentage; });
}

}  // extern "C"

// Renders chart folders, as one chart set, into a 16-bit frame the way the chart task does: the
// frame's render loop hands each tile to a callback that draws the tile image (or a cached
// ancestor's) into the frame, then the labels go on top, and the frame is written as PNG.
// With --capi it makes the chart task's calls of the engine's C interface instead: the chart set
// of the folders, the task's settings, a view of 1024 x 768 at the scale of M Mercator metres per
// pixel (as the other forms take it; the interface is given the ground metres of that scale at
// the centre), and renders into an RGB565 buffer until a detailed render completes (at most N,
// default 10);
// --still-clock stands the engine's millisecond clock still, so no render runs over its budget and
// the frame depends on the calls alone.
//
//   chart_render DIR... --center LAT,LON (--mpp M | --level L) --size WxH --out FILE.png
//                [--rot DEG] [--stop-after N] [--override-level L] [--repeat N] [--theme NAME]
//                [--ftc LAT,LON[,OFFSET]] [--safety M] [--shades 2|4]
//   chart_render DIR... --capi --center LAT,LON --mpp M --size WxH --out FILE.png [--rot DEG]
//                [--repeat N] [--still-clock]
//   chart_render FILE.jub --whole-frame --center LAT,LON --level L --size WxH --out FILE.png [--rot DEG]
//
// The last form draws one chart file through the whole-frame renderer instead.
//
// With --ftc the depth contour nearest the position (within 20 pixels, held to 4..100 m) is
// followed as the C interface does it and drawn over the chart: the walked contour in blue, both
// highlight contours at the offset in orange and the follow path ahead in magenta.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../tool_args.h"
#include "chart_task_settings.h"
#include "chartengine/capi/jub_quillet_state.h"
#include "chartengine/files/jub_chart_store.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/query/jub_chart_ftc.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_whole_frame_renderer.h"
#include "chartengine/tiles/web_mercator.h"

using namespace JubLib;

namespace {

int usage() {
    fprintf(stderr,
            "usage: chart_render DIR... --center LAT,LON (--mpp M | --level L) --size WxH --out FILE.png\n"
            "                    [--rot DEG] [--stop-after N] [--override-level L] [--repeat N] [--theme "
            "NAME]\n"
            "                    [--ftc LAT,LON[,OFFSET]] [--safety M] [--shades 2|4]\n"
            "       chart_render DIR... --capi --center LAT,LON --mpp M --size WxH --out FILE.png [--rot "
            "DEG]\n"
            "                    [--repeat N] [--still-clock]\n"
            "       chart_render FILE.jub --whole-frame --center LAT,LON --level L --size WxH --out "
            "FILE.png\n"
            "                    [--rot DEG]\n");
    return 2;
}

// The chart task's sequence: build, settings, view, then fast renders until the percentage reads
// above 0 and detailed ones until one after a complete render completes too.
int renderThroughCapi(const std::vector<QString>& folders, double lat, double lon, double mpp, double rot,
                      int width, int height, int tries, const QString& out) {
    vInitQt();
    vInitJubChart();
    for (const QString& folder : folders) {
        QByteArray path = folder.toLocal8Bit();
        vAddMapFilePath(path.data());
    }
    vUpdateJubChartSource();
    SetViewSize(1024, 768);
    vChartTaskSettings();
    SetViewPosition(lat, lon);
    SetViewRotation(rot);
    // The interface takes ground metres: the same --mpp draws the same level in every form.
    const double ground = mpp * WebMercator::MetersPerMercatorMeter(lat);
    printf("scale: %.17g ground metres a pixel\n", ground);
    SetViewScale(ground);
    std::vector<unsigned char> buffer((size_t)width * (size_t)height * 2);
    bool done = false;
    int last = 0;
    for (int r = 1; r <= tries && !done; r++) {
        const bool fast = GetRenderingPercentage(0) == 0;
        SetFastRendering(fast);
        vSetJubViews();
        const int rc = vRenderJubChart(width, height, buffer.data(), 0);
        const int percentage = (int)GetRenderingPercentage(0);
        printf("render %d: %s, result %d, percentage %d\n", r, fast ? "fast" : "detailed", rc, percentage);
        if (rc != 0) {
            fprintf(stderr, "chart_render: the engine refused the render or it failed\n");
            return 1;
        }
        // A detailed request right after a complete render is really detailed: nothing moved.
        done = !fast && percentage == 100 && last == 100;
        last = percentage;
    }
    vCloseJubChart();
    if (!done) {
        fprintf(stderr, "chart_render: no complete render in %d tries\n", tries);
        return 1;
    }
    const QImage image(buffer.data(), width, height, width * 2, QImage::Format_RGB16);
    if (!image.save(out, "PNG")) {
        fprintf(stderr, "chart_render: cannot write %s\n", out.toLocal8Bit().constData());
        return 1;
    }
    printf("%s: %d x %d\n", out.toLocal8Bit().constData(), width, height);
    return 0;
}

// Draws each tile into the frame as the chart task's callback does; stops after a number of tiles.
class FrameTileCallback : public JubTileCallbackInterface {
public:
    FrameTileCallback(JubFrame& frame, QPainter& painter, JubView& view, const QPolygonF* shown,
                      JubViewOptionsPtr options, int overrideLevel, int stopAfter)
        : m_frame(frame),
          m_painter(painter),
          m_view(view),
          m_shown(shown),
          m_options(options),
          m_overrideLevel(overrideLevel),
          m_stopAfter(stopAfter) {}

    bool TileCallback(TileIdPtr tileId, JubTileRenderInfoPtr renderInfo) override {
        int oversample = 3;
        if (m_overrideLevel >= 0) oversample = std::max(0, oversample + m_overrideLevel - m_view.MaxLevel());
        const JubTilePtr rendered =
            m_frame.DrawTile(m_painter, m_view, m_options, tileId, renderInfo, 0, oversample, m_shown);
        if (rendered && rendered->TileId() != *tileId) m_oversampled++;
        m_drawn++;
        return m_stopAfter <= 0 || m_drawn < m_stopAfter;
    }

    int m_drawn = 0;
    int m_oversampled = 0;

private:
    JubFrame& m_frame;
    QPainter& m_painter;
    JubView& m_view;
    const QPolygonF* m_shown;
    JubViewOptionsPtr m_options;
    int m_overrideLevel;
    int m_stopAfter;
};

class Progress : public JubRenderProgressCallbackInterface {
public:
    void RenderProgressCallback() override { m_calls++; }
    int m_calls = 0;
};

bool ftcArgument(const char* text, double* lat, double* lon, double* offset) {
    const std::string t = text;
    const size_t second = t.find(',', t.find(',') + 1);
    if (second == std::string::npos) return TOOL_bPair(text, ',', lat, lon);
    return TOOL_bPair(t.substr(0, second).c_str(), ',', lat, lon) &&
           TOOL_bReal(t.c_str() + second + 1, offset);
}

void drawPath(QPainter& painter, const JubView& view, int height, const Vossart::JubChartContour& path,
              bool offsetPoints, QColor colour) {
    QPolygonF line;
    for (const Vossart::JubChartFtcPoint& p : path) {
        const JubPixelPointF px = view.MMToPixel(offsetPoints ? p.offsetPoint : p.originalPoint);
        line.append(QPointF(px.x, height - px.y));
    }
    painter.setPen(QPen(colour, 2));
    painter.drawPolyline(line);
    for (const QPointF& p : line) painter.drawEllipse(p, 2, 2);
}

// Follows the contour nearest the position and draws it; false when there is none.
bool drawFtc(QPainter& painter, const JubFileWithBackgroundPtr& set, const JubViewPtr& view, int height,
             double lat, double lon, double offset) {
    QImage dpi(1, 1, QImage::Format_RGB32);
    const JubRenderAssetsPtr assets(
        new JubRenderAssets(set->file(0)->GetPresentation(), set->settings(), dpi));
    assets->SetViewOptions(JubViewOptionsPtr(new JubViewOptions));
    const double metres =
        std::clamp(20 * view->GetMMPerPixel() * WebMercator::MetersPerMercatorMeter(lat), 4.0, 100.0);
    const double radius = metres / (std::cos(lat * WebMercator::degreesToRadians) * WebMercator::ec);
    const JubContourFollowerPtr follower =
        JubContourFollower::Create(set, assets, view->MaxLevel(), JubLocation(lat, lon), 0, radius, {});
    if (!follower->Found()) return false;
    Vossart::JubChartFtc ftc(follower);
    drawPath(painter, *view, height, ftc.rGetOriginalContourLeft(), false, QColor(0, 0, 160));
    drawPath(painter, *view, height, ftc.rGetOriginalContourRight(), false, QColor(0, 0, 160));
    ftc.vUpdateHighlightContour(offset);
    drawPath(painter, *view, height, ftc.rGetHighlightContourLeft(), true, QColor(255, 140, 0));
    drawPath(painter, *view, height, ftc.rGetHighlightContourRight(), true, QColor(255, 140, 0));
    const Vossart::JubChartContour& path = ftc.rGetFTCContour(1, lat, lon, offset);
    drawPath(painter, *view, height, path, true, Qt::magenta);
    printf("ftc: depth %.1f ft, contour %zu + %zu points, highlight %zu + %zu, follow path %zu\n",
           ftc.dGetContourDepth(), ftc.rGetOriginalContourLeft().size(),
           ftc.rGetOriginalContourRight().size(), ftc.rGetHighlightContourLeft().size(),
           ftc.rGetHighlightContourRight().size(), path.size());
    return true;
}

// Room for any PNG of the frame: stored blocks cost a few bytes per 64 KiB and a byte per row.
int renderWholeFrame(const QString& chart, double lat, double lon, int level, int width, int height,
                     double rot, const QString& out) {
    const size_t capacity = (size_t)width * (size_t)height * 4 + (size_t)height + (1u << 20);
    std::vector<unsigned char> buffer(capacity);
    const int n = JubFrameRenderer::RenderWholeFrame(buffer.data(), capacity, chart.toLatin1().constData(),
                                                     lat, lon, level, width, height, rot);
    if (n < 0) {
        fprintf(stderr, "chart_render: whole frame of %s failed (%d)\n", chart.toLocal8Bit().constData(), n);
        return 1;
    }
    FILE* f = fopen(out.toLocal8Bit().constData(), "wb");
    bool written = f && fwrite(buffer.data(), 1, (size_t)n, f) == (size_t)n;
    if (f) written = fclose(f) == 0 && written;
    if (!written) {
        fprintf(stderr, "chart_render: cannot write %s\n", out.toLocal8Bit().constData());
        return 1;
    }
    printf("%s: %d x %d, %d bytes\n", out.toLocal8Bit().constData(), width, height, n);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    std::vector<QString> folders;
    double lat = NAN, lon = NAN, mpp = NAN, width = NAN, height = NAN, rot = 0;
    double ftcLat = NAN, ftcLon = NAN, ftcOffset = 0, safety = NAN;
    int level = -1, stopAfter = 0, overrideLevel = -1, repeat = 0, shades = 0;
    bool capi = false, stillClock = false;
    QString out, theme;
    bool wholeFrame = false;
    int i = 1;
    for (; i < argc && strncmp(argv[i], "--", 2) != 0; i++)
        folders.push_back(QString::fromLocal8Bit(argv[i]));
    for (; i < argc; i++) {
        const char* opt = argv[i];
        if (!strcmp(opt, "--whole-frame")) {
            wholeFrame = true;
            continue;
        }
        if (!strcmp(opt, "--capi") || !strcmp(opt, "--still-clock")) {
            (opt[2] == 'c' ? capi : stillClock) = true;
            continue;
        }
        const char* value = i + 1 < argc ? argv[++i] : "";
        bool ok;
        if (!strcmp(opt, "--center"))
            ok = TOOL_bPair(value, ',', &lat, &lon) && std::fabs(lat) <= 90;
        else if (!strcmp(opt, "--mpp"))
            ok = TOOL_bReal(value, &mpp) && mpp > 0;
        else if (!strcmp(opt, "--level"))
            ok = TOOL_bInteger(value, 0, 30, &level);
        else if (!strcmp(opt, "--size"))
            ok = TOOL_bPair(value, 'x', &width, &height) && width >= 1 && height >= 1 && width <= 8192 &&
                 height <= 8192 && width == std::floor(width) && height == std::floor(height);
        else if (!strcmp(opt, "--rot"))
            ok = TOOL_bReal(value, &rot);
        else if (!strcmp(opt, "--stop-after"))
            ok = TOOL_bInteger(value, 1, 1000000, &stopAfter);
        else if (!strcmp(opt, "--override-level"))
            ok = TOOL_bInteger(value, 0, 30, &overrideLevel);
        else if (!strcmp(opt, "--repeat"))
            ok = TOOL_bInteger(value, 1, 1000, &repeat);
        else if (!strcmp(opt, "--out"))
            ok = *value && (out = QString::fromLocal8Bit(value), true);
        else if (!strcmp(opt, "--ftc"))
            ok = ftcArgument(value, &ftcLat, &ftcLon, &ftcOffset) && std::fabs(ftcLat) <= 85.0511287798066 &&
                 std::isfinite(ftcLon) && std::isfinite(ftcOffset);
        else if (!strcmp(opt, "--theme"))
            ok = *value && (theme = QString::fromLocal8Bit(value), true);
        else if (!strcmp(opt, "--safety"))
            ok = TOOL_bReal(value, &safety) && safety >= 0;
        else if (!strcmp(opt, "--shades"))
            ok = TOOL_bInteger(value, 2, 4, &shades) && shades != 3;
        else
            ok = false;
        if (!ok) {
            fprintf(stderr, "chart_render: bad %s \"%s\"\n", opt, value);
            return usage();
        }
    }
    if (folders.empty() || std::isnan(lat) || std::isnan(width) || out.isEmpty() ||
        (std::isnan(mpp) == (level < 0)))
        return usage();
    if (wholeFrame) {
        if (folders.size() != 1 || level < 0 || stopAfter || overrideLevel >= 0 || repeat > 1 || capi ||
            stillClock || !theme.isEmpty() || !std::isnan(safety) || shades)
            return usage();
        return renderWholeFrame(folders[0], lat, lon, level, (int)width, (int)height, rot, out);
    }
    if (capi) {
        if (level >= 0 || stopAfter || overrideLevel >= 0 || !theme.isEmpty() || !std::isnan(safety) ||
            shades)
            return usage();
        if (stillClock) JubCapiSetTickSource([]() -> U32 { return 5000; });
        return renderThroughCapi(folders, lat, lon, mpp, rot, (int)width, (int)height, repeat ? repeat : 10,
                                 out);
    }
    if (stillClock) return usage();
    if (!repeat) repeat = 1;

    const QSharedPointer<JubChartStore> store = JubChartStore::instance();
    store->clear();
    for (const QString& folder : folders) store->add(folder);
    const std::vector<QString> names = store->chartFilenames();
    if (names.empty()) {
        fprintf(stderr, "chart_render: no charts in the folders\n");
        return 1;
    }
    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    try {
        for (const QString& name : names) set->AddFile(JubFile::Create(JubFileSourceFile::Create(name)));
    } catch (const std::exception& e) {
        fprintf(stderr, "chart_render: %s\n", e.what());
        return 1;
    }
    // As the chart task does: a theme is always selected (the empty name is the charts' default),
    // which also sets up the chart background.
    if (!set->SelectTheme(theme))
        fprintf(stderr, "chart_render: theme \"%s\" refused\n", theme.toLocal8Bit().constData());

    const JubViewPtr view(new JubView((int)width, (int)height, std::isnan(mpp) ? 1.0 : mpp,
                                      rot * WebMercator::degreesToRadians, JubLocation(lat, lon), 192));
    if (level >= 0) view->SetLevel(level);
    const JubViewOptionsPtr options(new JubViewOptions);
    if (!std::isnan(safety)) options->setSafetyDepth(safety);
    options->setDepthShades(shades);
    const JubQImagePtr image(new QImage((int)width, (int)height, QImage::Format_RGB16));
    JubFrame frame;
    bool result = false;
    for (int r = 1; r <= repeat; r++) {
        frame.SetFile(set);
        frame.SetView(view);
        const bool changed = frame.HasViewChanged();
        frame.SetImage(image);
        QPainter painter(image.data());
        JubTileCanvas canvas(painter, *view, frame.backgroundValue(QImage::Format_RGB16));
        const QSharedPointer<FrameTileCallback> callback(
            new FrameTileCallback(frame, canvas.painter(), canvas.view(), canvas.Shown(), options, overrideLevel,
                                  stopAfter));
        const QSharedPointer<Progress> progress(new Progress);
        frame.SetView(canvas.Covering(view));
        result = frame.RenderTiles(options, callback, progress, 256, 0, overrideLevel);
        canvas.Finish();
        frame.SetView(view);
        const QVector<JubTilePtr> tiles = frame.GetRenderedTiles();
        frame.RenderRenderItems(painter, options, tiles, QUuid());
        if (r == repeat && !std::isnan(ftcLat)) {
            Vossart::JubChartFtc::vSetTrace(false);
            try {
                if (!drawFtc(painter, set, view, (int)height, ftcLat, ftcLon, ftcOffset))
                    printf("ftc: no contour near %.6f,%.6f\n", ftcLat, ftcLon);
            } catch (const std::exception& e) {
                printf("ftc: %s\n", e.what());
            }
        }
        painter.end();
        printf(
            "render %d: level %d, view changed %s, tiles %d, cached first %d, drawn %d, oversampled %d, %s\n",
            r, overrideLevel >= 0 ? overrideLevel : view->MaxLevel(), changed ? "yes" : "no",
            progress->m_tileCount, progress->m_cachedCount, callback->m_drawn, callback->m_oversampled,
            result ? "complete" : "stopped");
    }
    if (!image->save(out, "PNG")) {
        fprintf(stderr, "chart_render: cannot write %s\n", out.toLocal8Bit().constData());
        return 1;
    }
    printf("%s: %d x %d\n", out.toLocal8Bit().constData(), image->width(), image->height());
    return 0;
}

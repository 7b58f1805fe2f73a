// Whole frames from a damaged chart: the input is a chart's logical address space (a generated
// chart of areas and labelled points on every tile, mutated), opened as a chart set twice (as the
// base map and as a chart above it) and rendered into a frame at three views, north up, turned and
// across the date line at world scale, with every tile drawn into the frame as the chart task does,
// a render cut short and resumed, and the labels drawn on top.

#include <stdint.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/tiles/web_mercator.h"

using namespace JubLib;

namespace {

std::vector<std::string> s_files;

class Callback : public JubTileCallbackInterface {
public:
    Callback(JubFrame& frame, QPainter& painter, JubView& view, JubViewOptionsPtr options, int stopAfter)
        : m_frame(frame), m_painter(painter), m_view(view), m_options(options), m_stopAfter(stopAfter) {}
    bool TileCallback(TileIdPtr tileId, JubTileRenderInfoPtr info) override {
        m_frame.DrawTile(m_painter, m_view, m_options, tileId, info, 0, 3);
        return ++m_drawn != m_stopAfter;
    }

private:
    JubFrame& m_frame;
    QPainter& m_painter;
    JubView& m_view;
    JubViewOptionsPtr m_options;
    int m_stopAfter;
    int m_drawn = 0;
};

class Progress : public JubRenderProgressCallbackInterface {
public:
    void RenderProgressCallback() override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "chart_frame_fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string chart = chart_fuzz::folder() + "/frame.jub";
    std::vector<uint8_t> image(data, data + size);
    if (!chart_fuzz::writeChartImage(image, chart, s_files)) return 0;
    // The chart as the base map and again above it, where its empty tiles leave the base map.
    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    try {
        for (int copy = 0; copy < 2; copy++)
            set->AddFile(JubFile::Create(JubFileSourceFile::Create(QString::fromStdString(chart))));
    } catch (const std::exception&) {
        return 0;
    }
    const int stopAfter = size > 40 ? data[40] % 8 : 0;
    JubFrame frame;
    const JubQImagePtr picture(new QImage(160, 120, QImage::Format_RGB16));
    const JubViewOptionsPtr options(new JubViewOptions);
    const double ec = WebMercator::ec;
    // North up and turned, and the world in copies across the date line.
    const struct {
        double rotation, x, mmpp;
    } views[] = {{0.0, 0.07, ec / 1024}, {0.7, 0.07, ec / 1024}, {0.3, 0.49, ec / 100}};
    for (const auto& v : views) {
        JubMMPointF centre;
        centre.x = v.x * ec, centre.y = 0.11 * ec;
        const JubViewPtr view(new JubView(160, 120, v.mmpp, v.rotation, centre, 48));
        frame.SetFile(set);
        frame.SetView(view);
        frame.HasViewChanged();
        frame.SetImage(picture);
        for (int pass = 0; pass < 2; pass++) {
            QPainter painter(picture.data());
            JubTileCanvas canvas(painter, *view, frame.backgroundValue(QImage::Format_RGB16));
            const QSharedPointer<Callback> callback(
                new Callback(frame, canvas.painter(), canvas.view(), options, pass ? 0 : stopAfter));
            frame.SetView(canvas.Covering(view));
            frame.RenderTiles(options, callback, QSharedPointer<Progress>(new Progress), 256, 0, -1);
            canvas.Finish();
            frame.SetView(view);
            try {
                frame.RenderRenderItems(painter, options, frame.GetRenderedTiles(), QUuid());
            } catch (const std::exception&) {
            }
        }
    }
    return 0;
}

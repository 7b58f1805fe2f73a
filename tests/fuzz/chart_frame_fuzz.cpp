// Whole frames from a damaged chart: the input is a chart's logical address space (a generated
// chart of areas and labelled points on every tile, mutated), opened as a chart set and rendered
// into a frame at two views, north up and rotated, with every tile drawn into the frame as the
// chart task does, a render cut short and resumed, and the labels drawn on top.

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
    Callback(JubFrame& frame, QPainter& painter, JubViewOptionsPtr options, int stopAfter)
        : m_frame(frame), m_painter(painter), m_options(options), m_stopAfter(stopAfter) {}
    bool TileCallback(TileIdPtr tileId, JubTileRenderInfoPtr info) override {
        JubTilePtr rendered;
        const JubQImagePtr image = m_frame.RenderTile(m_options, tileId, info, rendered, true, true, 64, 3);
        if (image && rendered) {
            m_painter.save();
            m_painter.setWorldTransform(m_frame.m_view->QPainterTileToFrame(rendered->TileId()));
            m_painter.drawImage(QRectF(0, 0, 1, 1), *image);
            m_painter.restore();
        }
        return ++m_drawn != m_stopAfter;
    }

private:
    JubFrame& m_frame;
    QPainter& m_painter;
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
    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    try {
        set->AddFile(JubFile::Create(JubFileSourceFile::Create(QString::fromStdString(chart))));
    } catch (const std::exception&) {
        return 0;
    }
    const int stopAfter = size > 40 ? data[40] % 8 : 0;
    JubFrame frame;
    const JubQImagePtr picture(new QImage(160, 120, QImage::Format_RGB16));
    const JubViewOptionsPtr options(new JubViewOptions);
    const double ec = WebMercator::ec;
    for (const double rotation : {0.0, 0.7}) {
        JubMMPointF centre;
        centre.x = 0.07 * ec, centre.y = 0.11 * ec;
        frame.SetFile(set);
        frame.SetView(JubViewPtr(new JubView(160, 120, ec / 1024, rotation, centre, 48)));
        frame.HasViewChanged();
        frame.SetImage(picture);
        for (int pass = 0; pass < 2; pass++) {
            QPainter painter(picture.data());
            const QSharedPointer<Callback> callback(new Callback(frame, painter, options, pass ? 0 : stopAfter));
            frame.RenderTiles(options, callback, QSharedPointer<Progress>(new Progress), 256, 0, -1);
            try {
                frame.RenderRenderItems(painter, options, frame.GetRenderedTiles(), QUuid());
            } catch (const std::exception&) {
            }
        }
    }
    return 0;
}

// Drawing render items and station glyphs, warm and with the caches flushed:
// - RenderItems: 2,000 items (800 outlined labels, 600 icons, 600 soundings from the sounding
//   texture) drawn as the frame's item pass draws them (a copy in z-order, Render with the frame's
//   rectangle overlap checker) into an 800 x 480 RGB16 image (ms_per_frame, target 10 ms), against
//   QPainter drawing the same texts and icons directly (vs_qpainter: its time over ours).
// - TideGlyph: a live large tide glyph with its prediction (RenderTideCurrentStation at level 16;
//   us_per_glyph, target 100 us; cold_read_us: the first glyph, which reads the station), against
//   QPainter filling the same box and arrow directly (vs_qpainter). With moving:1 the GPS time
//   moves a second before each glyph, so that every gauge is drawn anew rather than kept.
// cpu_ms_per_frame and cpu_us_per_glyph: the drawing thread's own CPU time, which a loaded machine
// does not stretch (Qt's helper threads, which blend large fills, are not in it).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_render_item.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_layers.h"
#include "fixtures/chart_records.h"
#include "fixtures/tide_tables.h"
#include "frame_timing.h"

using namespace JubLib;
using tessix_bench::againstReference;

namespace {

// The counts also fix each item's kind by its index: 0 to 799 are labels, 800 to 1399 icons and
// 1400 to 1999 soundings.
constexpr int kLabels = 800, kIcons = 600, kSoundings = 600;
// Milliseconds at a day boundary: the value is exactly 19676 times 86400000, so adding 3 * 3600000
// gives three hours into that day.
constexpr int64_t kDay0 = 1700006400000LL;

// Fonts and painting need the one application object a process may have, so an existing one is
// kept. The platform variable must be set before the object is built, because Qt reads it then.
// argc and argv are static because Qt refers to them for as long as the application lives, and it
// is never deleted here.
void guiApp() {
    if (QGuiApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tessix_bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

std::string tempDir(const char* name) {
    // mkdtemp overwrites the six X characters in place, so they must end the string and the
    // returned text is the real directory name.
    std::string templ = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    if (!mkdtemp(templ.data())) abort();
    return templ;
}

// The chart and the item list are built once and shared by the warm and cold runs, so a frame must
// leave them unchanged.
struct Scene {
    std::string dir;
    JubFilePtr file;
    JubRenderAssetsPtr assets;
    QList<JubRenderItem> items;
    QFontPtr font;
    JubQImagePtr icon;

    Scene() {
        guiApp();
        dir = tempDir("ritems-bench");
        tessix_test::ChartWriter w = tessix_test::sampleManyFeatures(4, 1, 0);
        w.setChain(tessix_test::ChainField::Presentation, w.chain(tessix_test::itemPresentationBlocks()));
        if (!w.write(dir + "/items.jub")) abort();
        file = JubFile::Create(JubFileSourceFile::Create(QString::fromStdString(dir + "/items.jub")));
        assets.reset(new JubRenderAssets(file->GetPresentation()));
        assets->SetViewOptions(QSharedPointer<JubViewOptions>(new JubViewOptions));
        font.reset(new QFont("DejaVu Sans"));
        font->setPixelSize(12);
        icon.reset(new QImage(16, 16, QImage::Format_ARGB32_Premultiplied));
        icon->fill(QColor(200, 40, 40));
        const QPenPtr pen(new QPen(Qt::black)), outline(new QPen(Qt::white));
        const JubPresentationPtr p = file->GetPresentation();
        const QUuid digits = p->GetSoundingTextureUuid(p->GetDepthSoundingTextIndex(), 1.0f, QColor());
        for (int i = 0; i < kLabels + kIcons + kSoundings; i++) {
            // Scatters the items over the unit square without random numbers. Item 1 gets
            // (940/997, 674/991), about (0.943, 0.680), which is pixel (754, 326) of the frame.
            // The two moduli are different primes, so no two of the 2,000 items share a position.
            const JubTilePointF at{(i * 7919 % 997) / 997.0, (i * 104729 % 991) / 991.0};
            JubRenderItem item;
            if (i < kLabels) {
                item = JubRenderItem(i, 0, JubFeatureTypes_ENC_Point, {},
                                     RenderTextInfoPtr(new RenderTextInfo(
                                         QString("Buoy %1").arg(i), JubTextJustificationType_Centered,
                                         JubTextJustificationType_Left, 12, 0, 0, 0, font, pen, outline)),
                                     0);
            } else if (i < kLabels + kIcons) {
                // The offset of -8 in both directions centres the 16 x 16 icon on its position;
                // the QPainter reference subtracts the same 8 pixels.
                item = JubRenderItem(i, 1, JubFeatureTypes_General, {},
                                     RenderImageInfoPtr(new RenderImageInfo(16, 16, -8, -8, icon, 0)), 0);
            } else {
                // Depths run from 0.0 to 39.9 m in steps of 0.1: item 1400 gets 20.0 m, item 1600
                // starts again at 0.
                item.SetDepth(JubDepth::FromMeters((i % 400) / 10.0));
                item.m_textureMapUuid = digits;
                item.m_zOrder = 2;
            }
            item.AddRenderPosition(JubRenderPosition(at, 0.0f));
            items.append(item);
        }
    }
    // Items go first, then the assets, then the chart file, and the directory last, once the file
    // is no longer held here. The error_code form of remove_all reports a failure without throwing
    // out of the destructor.
    ~Scene() {
        items.clear();
        assets.reset();
        file.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

// Built on the first call and deleted at exit, which removes the temporary directory. The
// application object is never deleted, so it still exists when the scene's fonts and images go.
Scene& scene() {
    static Scene* s = new Scene;
    static const bool once = (atexit([] { delete s; }), true);
    (void)once;
    return *s;
}

// A warm run leaves the vector empty, which turns the call into a no-op; a cold run flushes the
// caches through it.
struct Cold {
    std::vector<U8> junk;
    explicit Cold(bool cold) : junk(cold ? tessix_bench::kFlushBytes : 0, 1) {}
    void operator()(int) {
        if (!junk.empty()) tessix_bench::flushCaches(junk);
    }
};

void BM_RenderItems(benchmark::State& state) {
    Scene& s = scene();
    Cold cold(state.range(0) != 0);
    QImage image(800, 480, QImage::Format_RGB16);
    const QTransform toFrame = QTransform::fromScale(800, 480);
    const QPen outline(Qt::white), pen(Qt::black);
    double cpu = 0;
    const double seconds = againstReference(
        state, "vs_qpainter", cold,
        [&](int) {
            const double cpu0 = threadCpuSeconds();
            image.fill(Qt::white);
            QPainter painter(&image);
            // As the frame's item pass draws a tile's items: a copy of them in z-order, labels
            // checked against the rectangles already taken.
            QList<JubRenderItem> items = s.items;
            // Calling begin() on this non-const list detaches it from s.items, so the frame pays
            // for a real copy and sorting leaves the scene's list alone. The stable sort keeps
            // items of equal z-order in list order, which decides the label that claims a place
            // first.
            std::stable_sort(items.begin(), items.end(), [](const JubRenderItem& a, const JubRenderItem& b) {
                return a.m_zOrder < b.m_zOrder;
            });
            // A new checker for each frame starts with no rectangles taken; a kept one would let
            // the last frame's labels block this frame's.
            const QSharedPointer<JubTextPlotInterface> checker(
                new JubFrame::RectangleOverlapChecker(QRectF(0, 0, 800, 480), false, false));
            for (JubRenderItem& item : items)
                item.Render(painter, toFrame, s.assets->presentation(), s.assets, 14, 0.0, checker);
            // Ending the painter before reading the clock keeps any drawing still pending inside
            // the measured time.
            painter.end();
            cpu += threadCpuSeconds() - cpu0;
        },
        [&](int) {
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(*s.font);
            for (const JubRenderItem& item : s.items) {
                const QPointF at = toFrame.map(
                    QPointF(item.m_positions->at(0).m_location.x, item.m_positions->at(0).m_location.y));
                // Soundings have neither image nor text of their own here, so the reference draws
                // a plain "12" for each. It also draws no outlines and checks no overlaps.
                if (item.m_hasImage) {
                    painter.drawImage(at - QPointF(8, 8), *s.icon);
                } else {
                    painter.setPen(pen);
                    painter.drawText(
                        at, item.m_hasEncText ? item.m_renderTextInfo->text() : QStringLiteral("12"));
                }
            }
        });
    state.counters["ms_per_frame"] = seconds * 1e3 / (double)state.iterations();
    state.counters["cpu_ms_per_frame"] = cpu * 1e3 / (double)state.iterations();
    state.counters["items"] = (double)s.items.size();
}
BENCHMARK(BM_RenderItems)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

struct Station {
    std::string dir;
    JubFilePtr file;
    JubRenderAssetsPtr assets;
    QSharedPointer<JubViewOptions> view{new JubViewOptions};
    Station() {
        guiApp();
        dir = tempDir("glyph-bench");
        tessix_test::TideChain tides;
        tides.texts = {"Harbour"};
        std::vector<int32_t> wave;
        // A triangle wave of 240 steps: 20000 at i = 0, 23000 at 60, 26000 at 120 and back to
        // 23000 at 180. At 360000 ms a step one wave lasts a day, and the 60 waves reach from 30
        // days before kDay0 to 30 days after. Three hours into the day is step 30, where the
        // height is 21500 and rising.
        for (int i = 0; i <= 240 * 60; i++)
            wave.push_back(20000 + (i % 240 < 120 ? i % 240 : 240 - i % 240) * 50);
        tides.series = {tessix_test::encodeHeights(kDay0 - 30 * 86400000LL, 360000, wave, 10, true)};
        tessix_test::StationRecord r;
        r.interval = 0;
        tides.stations.push_back(r);
        tessix_test::ChartWriter w;
        tessix_test::addChartDictionary(w);
        tessix_test::addTideChain(w, tides);
        if (!w.write(dir + "/tides.jub")) abort();
        file = JubFile::Create(JubFileSourceFile::Create(QString::fromStdString(dir + "/tides.jub")));
        assets.reset(new JubRenderAssets(file->GetPresentation()));
        assets->SetViewOptions(view);
        view->setGpsTime(kDay0 + 3 * 3600000LL);
    }
    ~Station() {
        assets.reset();
        file.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Each call gives a new item with just the type, the station's index and the file; id 0 is the
    // single station pushed above.
    JubRenderItem item() const {
        JubRenderItem station;
        station.m_featureType = JubFeatureTypes_TideStation;
        station.m_tideStationId = 0;
        station.m_jubFile = file;
        return station;
    }
};

void BM_TideGlyph(benchmark::State& state) {
    Cold flush(state.range(0) != 0);
    const bool moving = state.range(1) != 0;
    static double coldRead = 0;
    static Station* station = nullptr;
    // The first of the four runs creates the station and times its first glyph; later runs reuse
    // the station and report that same cold_read_us. Building the chart and opening it come before
    // the clock starts.
    if (!station) {
        station = new Station;
        atexit([] { delete station; });
        JubRenderItem fresh = station->item();
        const auto first = std::chrono::steady_clock::now();
        JubRenderItem::RenderTideCurrentStation(station->assets, fresh, station->view, 0, 16);
        coldRead = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
    }
    JubRenderItem item = station->item();
    const QPolygonF up({QPointF(0, -23.4), QPointF(13.4, -15.1), QPointF(-13.3, -15.1)});
    const auto cold = [&](int i) {
        // i + 1 makes even the first glyph differ from the starting time. At one second a call,
        // the time stays inside the 30 days of heights left for some 2.5 million calls.
        if (moving) station->view->setGpsTime(kDay0 + 3 * 3600000LL + (i + 1) * 1000LL);
        flush(i);
    };
    double cpu = 0;
    const double seconds = againstReference(
        state, "vs_qpainter", cold,
        [&](int) {
            const double cpu0 = threadCpuSeconds();
            benchmark::DoNotOptimize(
                JubRenderItem::RenderTideCurrentStation(station->assets, item, station->view, 0, 16));
            cpu += threadCpuSeconds() - cpu0;
        },
        [&](int) {
            QImage image(32, 52, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(16, 26);
            // The origin now lies at the centre of the 32 x 52 image, so the box spans 12.85 each
            // way and the blue fills its lower half. The arrow's tip at y = -23.4 points up, as y
            // grows downwards.
            painter.fillRect(QRectF(-12.85, -12.85, 25.7, 25.7), Qt::white);
            painter.fillRect(QRectF(-12.85, 0, 25.7, 12.85), Qt::blue);
            painter.setBrush(Qt::black);
            painter.drawPolygon(up);
            benchmark::DoNotOptimize(image.bits());
        });
    // Puts the time back, so that the next run starts from the same moment whether or not this one
    // moved it.
    station->view->setGpsTime(kDay0 + 3 * 3600000LL);
    state.counters["us_per_glyph"] = seconds * 1e6 / (double)state.iterations();
    state.counters["cpu_us_per_glyph"] = cpu * 1e6 / (double)state.iterations();
    state.counters["cold_read_us"] = coldRead * 1e6;
}
BENCHMARK(BM_TideGlyph)
    ->ArgNames({"cold", "moving"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

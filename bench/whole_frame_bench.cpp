// The whole-frame renderer and the render item filter on the detailed chart (three layers; every
// frame tile draws 1,002 objects and 201 labelled points):
// - WholeFrame: RenderWholeFrame of an 800 x 480 view, chart opened, drawn and encoded each time
//   (ms_per_frame, target 150 ms), against QImage::fill of the frame (vs_fill: its time over
//   ours); its PNG encoding (png_ms) against QImage::save of the same image (png_vs_save: save's
//   time over ours);
// - FilterRenderItems: 2,000 render items of the drawn tiles decluttered over a fresh frame
//   (ms_per_pass, target 2 ms), half of them labelled, against a plain declutter of the same
//   items (plain_ms; vs_plain: its time over ours): each label measured with QFontMetrics as the
//   engine measures it, anchored and checked against every box kept before it, the same boxes
//   (checked; a difference stops the benchmark); cold (0: every label laid out again, the plain
//   pass measuring each) and warm (1: the labels' boxes kept from the pass before, as when the
//   same tiles are filtered frame after frame; the plain pass keeps its own per text).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QtCore/QBuffer>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "chartengine/files/jub_file_source.h"
#include "chartengine/files/jub_single.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/render/jub_color_table.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_text_box_cache.h"
#include "chartengine/render/jub_text_definition_table.h"
#include "chartengine/render/jub_whole_frame_renderer.h"
#include "chartengine/tiles/web_mercator.h"
#include "detail_chart.h"
#include "fixtures/chart_frames.h"

using namespace JubLib;

namespace {

constexpr int kWidth = 800, kHeight = 480, kLevel = 5, kItems = 2000;
constexpr double kLat = 50.0, kLon = -30.0, kRotationDegrees = 17.2;

struct DetailChart {
    std::string dir;
    std::string path;

    DetailChart() {
        if (!QGuiApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "tessix_bench";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        dir = bench_chart::writeDetailChart("whole-frame-bench", kLevel);
        path = dir + "/detail.jub";
    }
    ~DetailChart() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

DetailChart& detailChart() {
    static DetailChart* c = new DetailChart;
    static const bool once = (atexit([] { delete c; }), true);
    (void)once;
    return *c;
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_WholeFrame(benchmark::State& state) {
    DetailChart& c = detailChart();
    std::vector<unsigned char> buffer((size_t)kWidth * kHeight * 4 + (1 << 20));
    QImage frame(kWidth, kHeight, QImage::Format_RGB32);
    double ours = 0, fill = 0, png = 0, save = 0;
    int bytes = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        bytes = JubFrameRenderer::RenderWholeFrame(buffer.data(), buffer.size(), c.path.c_str(), kLat, kLon,
                                                   kLevel, kWidth, kHeight, kRotationDegrees);
        const auto t1 = std::chrono::steady_clock::now();
        if (bytes <= 0) {
            state.SkipWithError("no picture");
            break;
        }
        frame.fill(0x123456);
        benchmark::ClobberMemory();
        const auto t2 = std::chrono::steady_clock::now();
        fill += seconds(t1, t2);
        ours += seconds(t0, t1);
        state.SetIterationTime(seconds(t0, t1));
    }
    // The encoding alone, on the picture just made.
    QImage picture;
    if (bytes > 0 && picture.loadFromData(buffer.data(), bytes, "PNG")) {
        picture = picture.convertToFormat(QImage::Format_RGB32);
        const int rounds = 5;
        for (int i = 0; i < rounds; i++) {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(JubFrameRenderer::EncodePng(picture));
            const auto t1 = std::chrono::steady_clock::now();
            QByteArray plain;
            QBuffer device(&plain);
            device.open(QIODevice::WriteOnly);
            picture.save(&device, "PNG");
            benchmark::DoNotOptimize(plain);
            const auto t2 = std::chrono::steady_clock::now();
            png += seconds(t0, t1) / rounds;
            save += seconds(t1, t2) / rounds;
        }
    }
    state.counters["ms_per_frame"] = ours * 1e3 / (double)state.iterations();
    state.counters["vs_fill"] = ours > 0 ? fill / ours : 0;
    state.counters["png_ms"] = png * 1e3;
    state.counters["png_vs_save"] = png > 0 ? save / png : 0;
    state.counters["png_bytes"] = bytes;
}
BENCHMARK(BM_WholeFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The declutter written plainly: levels, one QFontMetrics a text style measuring each text of the
// pass once as the engine does (the ink box, then the laid-out box from its corner), the style's
// anchor, and each box checked against every box kept before it. Boxes of the kept labels, in
// order.
struct PlainDeclutter {
    struct Style {
        bool known = false;
        QFontMetrics metrics{QFont()};
        JubTextDefinitionStruct definition;
        int outline = 0;  // the outline pen's pixel
        int margin = 0;   // the outline the table names, as the engine adds it
    };
    std::vector<Style> styles;
    JubPresentationPtr presentation;
    int maxLevel = 0;
    bool uniquePerFrame = false, uniquePerTile = false;
    bool keepBoxes = false;                          // warm: boxes kept from the pass before
    QHash<std::pair<int, QString>, QRect> measured;  // each text of a style measured once
    int measures = 0;                                // texts measured in the last pass
    std::vector<QRect> kept;

    PlainDeclutter(const JubFilePtr& file, JubRenderAssets& assets, JubView& view) {
        presentation = file->GetPresentation();
        const JubSettingsPtr settings = file->GetFileSource()->GetJubSettings();
        uniquePerFrame = settings && settings->uniqueStringPerFrame();
        uniquePerTile = settings && settings->uniqueStringPerTile();
        maxLevel = view.MaxLevel();
        const JubColorTablePtr colors = presentation->ColorTable();
        const QImage* dpi = assets.getDpiImage();
        for (int i = 0; i < presentation->GetTextDefinitionCount(); i++) {
            Style style;
            const QFontPtr font = assets.GetFont(i);
            if (font) {
                style.known = true;
                style.metrics = dpi->isNull() ? QFontMetrics(*font) : QFontMetrics(*font, dpi);
                style.definition = presentation->GetTextDefinition(i);
                style.outline = assets.GetTextOutlinePen(i) ? 1 : 0;
                style.margin = style.definition.OutlineThickness != 0 && colors &&
                               colors->Contains(style.definition.OutlineColorIndex);
            }
            styles.push_back(style);
        }
    }

    QRect measure(int style, const QFontMetrics& metrics, const QString& text) {
        const auto key = std::make_pair(style, text);
        if (const auto it = measured.constFind(key); it != measured.constEnd()) return *it;
        const QRect r = metrics.boundingRect(metrics.boundingRect(text), 0, text);
        measures++;
        measured.insert(key, r);
        return r;
    }

    int pass(const std::vector<std::pair<QTransform, JubRenderItemVectorPtr>>& work) {
        kept.clear();
        measures = 0;
        if (!keepBoxes) measured.clear();
        QSet<QString> frameStrings;
        int n = 0;
        for (const auto& [toFrame, list] : work) {
            QSet<QString> tileStrings;
            for (const JubRenderItem& item : *list) {
                if (!item.NeedsRendering() || item.m_minLevel > maxLevel ||
                    (item.m_maxLevel > 0 && item.m_maxLevel < maxLevel))
                    continue;
                if (!item.m_hasText) {
                    n++;
                    continue;
                }
                const QString text = item.GetText(presentation);
                const int index = item.m_textStyleIndex;
                const Style* style = index >= 0 && index < (int)styles.size() && styles[index].known
                                         ? &styles[index]
                                         : nullptr;
                const bool lineText =
                    style && (style->definition.TextType == 1 || style->definition.TextType == 2);
                bool suppressed =
                    style && (maxLevel < style->definition.MinLevel ||
                              (style->definition.MaxLevel >= 1 && style->definition.MaxLevel < maxLevel) ||
                              (item.m_featureType == JubFeatureTypes_General && lineText));
                QRect box;
                if (!suppressed && style && !item.m_positions->isEmpty()) {
                    const int padding = style->margin + (item.m_hasIcon ? 8 : 0);
                    const QRect r = measure(index, style->metrics, text);
                    const int w = r.width();
                    const JubTextDefinitionStruct& d = style->definition;
                    const int anchorX = d.TextJustification == JubTextJustificationType_Centered ? w / 2
                                        : d.TextJustification == JubTextJustificationType_Right  ? w
                                                                                                 : 0;
                    const int ax = anchorX - d.HorizontalOffset;
                    const int ay = d.VerticalOffset - style->metrics.ascent() / 2;
                    const QRect o =
                        r.adjusted(-style->outline, -style->outline, style->outline, style->outline);
                    const JubTilePointF l = item.m_positions->constFirst().m_location;
                    const QPointF pt = toFrame.map(JubSinglePoint(l.x, l.y));
                    const int x = (int)std::floor((float)pt.x() - ax + o.left() - padding);
                    const int y = (int)std::floor((float)pt.y() - ay + o.top() - padding);
                    box = QRect(x, y, o.width() + 2 * padding, o.height() + 2 * padding);
                }
                if (!suppressed)
                    for (const QRect& k : kept)
                        if (box.intersects(k)) {
                            suppressed = true;
                            break;
                        }
                if (!suppressed && uniquePerFrame) suppressed = frameStrings.contains(text);
                if (!suppressed && uniquePerTile) suppressed = tileStrings.contains(text);
                if (!suppressed) {
                    kept.push_back(box);
                    frameStrings.insert(text);
                    tileStrings.insert(text);
                }
                n += !suppressed || (item.m_hasIcon && !item.m_linkTextAndIcon);
            }
        }
        return n;
    }
};

void BM_FilterRenderItems(benchmark::State& state) {
    DetailChart& c = detailChart();
    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    set->AddFile(JubFile::Create(JubFileSourceFile::Create(QString::fromStdString(c.path))));
    set->SelectTheme(QString());
    const JubViewPtr view = JubFrameRenderer::MakeView(kLat, kLon, kLevel, kWidth, kHeight, kRotationDegrees);
    JubFrame frame(set, view);
    frame.SetImage(JubQImagePtr(new QImage(kWidth, kHeight, QImage::Format_RGB32)));
    frame.RenderChartToFrame(JubViewOptionsPtr(), JubRenderProgressCallbackPtr(), true);
    // The drawn tiles' items, up to 2,000, with the tile each came from.
    std::vector<std::pair<JubTilePtr, JubRenderItemVectorPtr>> work;
    std::vector<std::pair<QTransform, JubRenderItemVectorPtr>> plainWork;
    int items = 0;
    for (const JubTilePtr& tile : frame.GetRenderedTiles()) {
        const JubRenderItemVectorPtr all = tile->GetRenderItems();
        if (!all || items >= kItems) continue;
        const int n = std::min<int>(kItems - items, (int)all->size());
        const JubRenderItemVectorPtr list(new QList<JubRenderItem>(all->mid(0, n)));
        // The chart's points carry icons only; half get a label of the chart's first text style.
        for (int i = 0; i < n; i += 2) {
            (*list)[i].SetText(QString("Mark %1").arg(items + i));
            (*list)[i].m_textStyleIndex = 0;
        }
        work.push_back({tile, list});
        plainWork.push_back({view->TileToFrame(tile->TileId()), list});
        items += n;
    }
    const JubFilePtr file = set->file(0);
    const bool warm = state.range(0) != 0;
    PlainDeclutter plainPass(file, *frame.GetRenderAssetsMap()->at(file), *view);
    plainPass.keepBoxes = warm;
    double ours = 0, plain = 0;
    int kept = 0, plainKept = 0;
    // A fresh frame's declutter: nothing plotted yet.
    const auto pass = [&] {
        int n = 0;
        for (const auto& [tile, list] : work)
            n += (int)frame.FilterRenderItems(tile->TileId(), file, JubViewOptionsPtr(), list)->size();
        return n;
    };
    if (warm) {
        pass();
        plainPass.pass(plainWork);
    }
    for (auto _ : state) {
        frame.m_plottedItems.clear();
        frame.m_framePlottedStrings.clear();
        if (!warm) JubTextBoxCache::Clear();
        const auto t0 = std::chrono::steady_clock::now();
        kept = pass();
        const auto t1 = std::chrono::steady_clock::now();
        plainKept = plainPass.pass(plainWork);
        benchmark::DoNotOptimize(plainKept);
        const auto t2 = std::chrono::steady_clock::now();
        ours += seconds(t0, t1);
        plain += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    // Both placed the same labels in the same boxes.
    std::vector<QRect> boxes;
    for (const JubPlottedItem& p : frame.m_plottedItems) boxes.push_back(p.m_pixelLocation);
    if (kept != plainKept || boxes != plainPass.kept)
        state.SkipWithError("the plain declutter placed other boxes");
    state.counters["ms_per_pass"] = ours * 1e3 / (double)state.iterations();
    state.counters["plain_ms"] = plain * 1e3 / (double)state.iterations();
    state.counters["vs_plain"] = ours > 0 ? plain / ours : 0;
    state.counters["items"] = items;
    state.counters["kept"] = kept;
    state.counters["labels_placed"] = (double)boxes.size();
    state.counters["plain_measures"] = plainPass.measures;
    state.counters["boxes_kept"] = JubTextBoxCache::Size();
}
BENCHMARK(BM_FilterRenderItems)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// A chart's presentation as the engine takes it: the five-theme chain walked by a new presentation
// (cold: a new file source and chart each time; warm: the open source walked again), a theme
// switch between two themes (cold) and a reselection of the same theme (warm), a cached icon, and
// a digit atlas. Counters: vs_target, the time over its target (chain 2 ms, switch 1 ms, icon hit
// 200 ns: below 1 meets it); vs_qpainter, the atlas time over QPainter drawing the ten digits
// directly into an image of the same size (target 1.5).

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <chrono>

#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/render/jub_presentation.h"
#include "fixtures/chart_themes.h"
#include "frame_timing.h"

using namespace JubLib;

namespace {

struct Chart {
    QTemporaryDir dir;
    tessix_test::ThemedChart themes = tessix_test::sampleThemes(TESSIX_FIXTURE_DIR);
    QString path = dir.filePath("themes.jub");
    Chart() {
        if (!QGuiApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "tessix_bench";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
        themes.writer.write(path.toStdString());
    }
};

Chart& chart() {
    static Chart c;
    return c;
}

template <typename F>
double seconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ThemeChain(benchmark::State& state) {
    const bool cold = state.range(0) == 0;
    JubFileSourcePtr source = JubFileSourceFile::Create(chart().path);
    const JubDictionaryPtr names = JubFile::Create(source)->GetDictionary();
    JubFileHeaderStruct header;
    source->GetFileHeader(&header, (int)JubFileHeaderSize);
    double total = 0;
    for (auto _ : state) {
        const double each = seconds([&] {
            if (cold) {
                const JubFilePtr file = JubFile::Create(JubFileSourceFile::Create(chart().path));
                benchmark::DoNotOptimize(file->GetPresentation().data());
            } else {
                const JubPresentationPtr p(new JubPresentation(names));
                source->GetBlocks(header.PresentationOffset, p);
                benchmark::DoNotOptimize(p.data());
            }
        });
        state.SetIterationTime(each);
        total += each;
    }
    state.counters["vs_target"] = total / state.iterations() / 2e-3;
}
BENCHMARK(BM_ThemeChain)->Arg(0)->Arg(1)->ArgName("warm")->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SelectTheme(benchmark::State& state) {
    const bool cold = state.range(0) == 0;
    const JubFileSourcePtr source = JubFileSourceFile::Create(chart().path);
    const JubPresentationPtr p = JubFile::Create(source)->GetPresentation();
    const QString themes[] = {"Large-Icons_Large-Text_Night_USA", "Small-Icons_Small-Text_Day_USA"};
    double total = 0;
    int i = 0;
    for (auto _ : state) {
        const QString& request = themes[cold ? i++ & 1 : 0];
        const double each = seconds([&] { p->SelectTheme(request, source); });
        state.SetIterationTime(each);
        total += each;
    }
    state.counters["vs_target"] = total / state.iterations() / 1e-3;
}
BENCHMARK(BM_SelectTheme)->Arg(0)->Arg(1)->ArgName("warm")->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GetIconImageHit(benchmark::State& state) {
    const JubFileSourcePtr source = JubFileSourceFile::Create(chart().path);
    const JubPresentationPtr p = JubFile::Create(source)->GetPresentation();
    const QUuid uuid = p->ThemeIconTableUuid("_USA");
    for (int k = 0; k < 4; k++) p->GetIconImage(source, uuid, k);
    int k = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(p->GetIconImage(source, uuid, k++ & 3).data());
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["vs_target"] = total / state.iterations() / 200e-9;
}
BENCHMARK(BM_GetIconImageHit);

void BM_DigitAtlas(benchmark::State& state) {
    const JubFileSourcePtr source = JubFileSourceFile::Create(chart().path);
    const JubPresentationPtr p = JubFile::Create(source)->GetPresentation();
    const QFontPtr font = p->TextDefinitionTable()->GetFont(0, p->displayPixelsPerMeter());
    const QSize size = p->GetTextureMappedDigits(0, 1.0)->GetImage()->size();
    tessix_bench::againstReference(
        state, "vs_qpainter_inverse", [](int) {},
        [&](int) { benchmark::DoNotOptimize(p->GetTextureMappedDigits(0, 1.0).data()); },
        [&](int) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(0u);
            QPainter painter(&image);
            painter.setFont(*font);
            painter.drawText(0, QFontMetrics(*font).ascent(), QStringLiteral("0123456789"));
            benchmark::DoNotOptimize(image.constBits());
        });
    // againstReference gives the reference over ours; the target is ours over the reference.
    const double inverse = state.counters["vs_qpainter_inverse"];
    state.counters["vs_qpainter"] = inverse > 0 ? 1.0 / inverse : 0;
    state.counters.erase("vs_qpainter_inverse");
}
BENCHMARK(BM_DigitAtlas)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

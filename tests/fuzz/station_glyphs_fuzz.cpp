// Tide and current station glyphs over random predictions: the input's first bytes choose the
// level, scales, map rotation, units and the time asked; the rest becomes a height series and a
// current series of a chart written for the input, whose stations are then drawn.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <string>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_render_item.h"
#include "fixtures/chart_layers.h"
#include "fixtures/chart_records.h"
#include "fixtures/chart_writer.h"
#include "fixtures/tide_tables.h"
#include "fuzz_input.h"

using namespace JubLib;
using namespace tessix_test;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they are static and outlive this
    // function. The application itself is never deleted and serves all inputs.
    static int argc = 1;
    static char name[] = "station_glyphs_fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return 0;
}

namespace {

// In milliseconds, and an exact multiple of a day (19676 times 86400000), so the series start on a
// day boundary.
constexpr int64_t kDay0 = 1700006400000LL;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each take consumes bytes from the front, so the order of these declarations is the input
    // format. The flags are used several times below: bits 0 to 2 and 6 to 7 set view options, the
    // low three bits also go to GetIcon, and the whole byte goes into the current series.
    const uint8_t level = take<uint8_t>(data, size) % 24, flags = take<uint8_t>(data, size);
    const float textScale = take<float>(data, size), symbolScale = take<float>(data, size);
    const float rotation = take<float>(data, size);
    // Widened before the multiplication, as a 32-bit count of seconds would overflow when turned
    // into milliseconds.
    const int64_t at = kDay0 + (int64_t)take<int32_t>(data, size) * 1000;

    std::vector<int32_t> heights;
    int32_t h = 20000;
    const size_t half = size / 2;
    // Each byte is a signed step from the previous height: bytes 01 and FF give 20010, then 20000.
    for (size_t i = 0; i < half; i++) heights.push_back(h += (int8_t)data[i] * 10);
    std::vector<CurrentEvent> events;
    // Events are half an hour apart and start a day early, so the event with index 48 falls on
    // kDay0.
    for (size_t i = half; i < size; i++)
        events.push_back({kDay0 - 86400000LL + (int64_t)(i - half) * 1800000, (int8_t)data[i]});
    TideChain tides;
    tides.texts = {"Tide", "Stream"};
    // A series is added only from two values up. The second half is never the shorter one, so
    // three remaining bytes give one height and two events, and the current series then takes
    // index 0.
    if (heights.size() >= 2)
        tides.series.push_back(encodeHeights(kDay0 - 86400000LL, 1800000, heights, 10, true));
    if (events.size() >= 2)
        tides.series.push_back(encodeCurrents(events, 60000, 10, (uint16_t)(flags * 3), 270, true));
    for (uint32_t s = 0; s < tides.series.size(); s++) {
        StationRecord r;
        r.name = s;
        // Index 0 holds heights only if they were long enough to be added; otherwise it is the
        // current series, and the station must refer to it as such.
        if (s == 0 && heights.size() >= 2)
            r.interval = s;
        else
            r.current = s;
        tides.stations.push_back(r);
    }
    ChartWriter w;
    addChartDictionary(w);
    if (!tides.stations.empty()) addTideChain(w, tides);
    const char* tmp = getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/station_glyphs_fuzz_XXXXXX";
    // mkstemp fills in the X characters in place, so path must point into the string itself, which
    // must not change afterwards.
    char* path = name.data();
    const int fd = mkstemp(path);
    if (fd < 0) return 0;
    close(fd);
    if (!w.write(path)) {
        unlink(path);
        return 0;
    }
    // Both exception types are accepted ways to refuse a chart; any other one ends the run. The
    // file object is released at the end of this block, before the path is unlinked.
    try {
        const JubFilePtr file = JubFile::Create(JubFileSourceFile::Create(QString::fromLatin1(path)));
        QSharedPointer<JubViewOptions> view(new JubViewOptions);
        view->setTextScaleFactor(textScale);
        view->setSymbolScaleFactor(symbolScale);
        view->setGpsTime(flags & 1 ? at : 0);
        if (flags & 2) view->disableDetailedTideStations();
        if (flags & 4) view->setDepthUnitsFeet();
        view->setSpeedUnits((JubSpeedUnits)(flags >> 6));
        const JubRenderAssetsPtr assets(new JubRenderAssets(file->GetPresentation()));
        assets->SetViewOptions(view);
        // At most stations 0 and 1 exist, so -1 and 2 are always unknown ids. Each id is also
        // asked for under every type, including those that do not match its series.
        for (int id = -1; id <= 2; id++)
            for (JubFeatureTypes type : {JubFeatureTypes_TideStation, JubFeatureTypes_CurrentStation,
                                         JubFeatureTypes_TideCurrentStation}) {
                JubRenderItem item;
                item.m_featureType = type;
                item.m_tideStationId = id;
                item.m_jubFile = file;
                const JubQImagePtr image =
                    JubRenderItem::RenderTideCurrentStation(assets, item, view, rotation, level);
                // No image is an accepted answer, but random scales must not produce a huge one.
                if (image && (image->width() > 4096 || image->height() > 4096)) abort();
                // The position is in the unit square, which the transform below stretches to the
                // frame: 0.5 lands on pixel 32, the centre.
                item.AddRenderPosition(JubRenderPosition({0.5, 0.5}, 0.0f));
                QImage frame(64, 64, QImage::Format_ARGB32_Premultiplied);
                frame.fill(Qt::transparent);
                QPainter painter(&frame);
                item.Render(painter, QTransform::fromScale(64, 64), assets->presentation(), assets, level,
                            rotation, {});
                item.GetIcon(assets, (int)(flags & 7), level);
            }
    } catch (const JubException&) {
    } catch (const JubTideCurrentException&) {
    }
    unlink(path);
    return 0;
}

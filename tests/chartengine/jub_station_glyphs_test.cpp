// Tide and current station glyphs: sizes by level, the gauge's water and arrows, the current's
// turn, the default documents against rsvg-convert, and stations without a usable prediction.

#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <cmath>
#include <cstdlib>

#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_render_item.h"
#include "fixtures/chart_writer.h"
#include "fixtures/test_util.h"
#include "fixtures/tide_tables.h"
#include "render_test_util.h"
#include "tile_test_util.h"

using namespace JubLib;
using namespace tessix_test;

namespace {

// These tests draw tide and current stations from a small chart built in memory, then check image
// sizes, single pixels and returned values. StationChart encodes two height series and one current
// series, opens the chart and ties render assets and view options to it; station() makes the items
// to draw. Some tests call the drawing functions on a painter directly, others go through
// RenderTideCurrentStation, which takes time, units and scale from the view. Times are
// milliseconds counted from kDay0, a midnight, so hour offsets map straight onto the wave.
constexpr int64_t kMinute = 60000, kHour = 3600000, kDay = 86400000;
constexpr int64_t kDay0 = 1700006400000LL;  // 2023-11-15 00:00 UTC

// Stations: 0 a tide rising 6000 units in 12 hours and falling back, 1 a tide that never moves,
// 2 a current flooding towards 90 degrees, ebbing towards 270.
struct StationChart {
    chart_test::OpenChart chart;
    QSharedPointer<JubViewOptions> view{new JubViewOptions};
    JubRenderAssetsPtr assets;
    StationChart() {
        // Comes first, since fonts and other painting resources in Qt need a running application
        // object.
        chart_test::guiApp();
        TideChain tides;
        tides.texts = {"Rising", "Flat", "Stream"};
        std::vector<int32_t> wave, flat;
        // 240 steps of 6 minutes make one day, and 60 days start 30 days before kDay0. The height
        // climbs from 20000 to 26000 at noon and returns: 3 hours is step 30, height 21500 and
        // rising; 15 hours is step 150, height 24500 and falling.
        for (int i = 0; i <= 240 * 60; i++) {
            wave.push_back(20000 + (i % 240 < 120 ? i % 240 : 240 - i % 240) * 50);
            flat.push_back(20000);
        }
        tides.series = {encodeHeights(kDay0 - 30 * kDay, 6 * kMinute, wave, 10, true),
                        encodeHeights(kDay0 - 30 * kDay, 6 * kMinute, flat, 10, true)};
        std::vector<CurrentEvent> events;
        // Events are 3 hours apart. From kDay0 on, k = 0, 1, 2, 3 give 0, 40, 0, -40: slack,
        // flood, slack, ebb. They reach only about five days to either side, much less than the
        // tide series, so test times must stay near kDay0.
        for (int k = -40; k < 40; k++)
            events.push_back({kDay0 + k * 3 * kHour, (int8_t)(k % 2 ? (k % 4 == 1 ? 40 : -40) : 0)});
        tides.series.push_back(encodeCurrents(events, 60000, 10, 90, 270, true));
        // Station s uses series s, so the order in which the series were added matters: two height
        // series first, then the current. A tide station refers to its series through interval, a
        // current station through current.
        for (uint32_t s = 0; s < 3; s++) {
            StationRecord r;
            r.name = s;
            if (s < 2)
                r.interval = s;
            else
                r.current = s;
            tides.stations.push_back(r);
        }
        ChartWriter w;
        addTideChain(w, tides);
        chart.open(w);
        // Needs the opened chart, whose presentation the assets are built from.
        assets.reset(new JubRenderAssets(chart.file->GetPresentation()));
        assets->SetViewOptions(view);
    }
    // Checks neither the id nor whether the type fits the station, which lets tests ask for a
    // station that does not exist or for a wrong type.
    JubRenderItem station(int id, JubFeatureTypes type) const {
        JubRenderItem item;
        item.m_featureType = type;
        item.m_tideStationId = id;
        item.m_jubFile = chart.file;
        return item;
    }
};

// Counts only fully opaque pixels of exactly this colour, so blended edge pixels are left out.
int countColour(const QImage& image, QRgb colour) {
    int n = 0;
    const QImage x = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < x.height(); y++)
        for (int col = 0; col < x.width(); col++)
            n += (x.pixel(col, y) & 0xFFFFFF) == (colour & 0xFFFFFF) && qAlpha(x.pixel(col, y)) == 255;
    return n;
}

QImage canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage has undefined contents; without the fill, leftover memory could pass for ink.
    image.fill(Qt::transparent);
    return image;
}

TEST(StationGlyphs, ImageSizesByLevelAndScale) {
    StationChart c;
    c.view->setTextScaleFactor(1.5f);
    c.view->setGpsTime(kDay0 + 3 * kHour);
    // Level 12 gives the 30 by 30 glyph even with detailed stations on, and level 16 gives it with
    // them off. The detailed sizes depend on the level.
    const struct {
        JubFeatureTypes type;
        int level;
        bool detailed;
        QSize size;
    } cases[] = {
        {JubFeatureTypes_TideStation, 12, true, {30, 30}},
        {JubFeatureTypes_TideStation, 13, true, {18, 42}},
        {JubFeatureTypes_TideStation, 16, true, {48, 78}},
        {JubFeatureTypes_TideStation, 16, false, {30, 30}},
        {JubFeatureTypes_CurrentStation, 13, true, {34, 34}},
        {JubFeatureTypes_CurrentStation, 16, true, {75, 75}},
    };
    for (const auto& k : cases) {
        // Set either way in each round, because all cases share one view and would otherwise
        // inherit the previous setting.
        if (k.detailed)
            c.view->enableDetailedTideStations();
        else
            c.view->disableDetailedTideStations();
        JubRenderItem item = c.station(k.type == JubFeatureTypes_TideStation ? 0 : 2, k.type);
        const JubQImagePtr image =
            JubRenderItem::RenderTideCurrentStation(c.assets, item, c.view, 0, k.level);
        ASSERT_TRUE(image) << k.level;
        EXPECT_EQ(image->size(), k.size) << k.type << " at " << k.level;
        EXPECT_FALSE(chart_test::inkBox(*image).isNull()) << k.type << " at " << k.level;
    }
}

TEST(StationGlyphs, GaugeWaterAndArrows) {
    // Large box from -12.85 to 12.85 around (30, 30): water at 0.75 starts 6.3 below its top and
    // is 18.9 high, so it spans rows 23.45 to 42.35.
    QImage image = canvas(60, 60);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.translate(30, 30);
        renderTide(painter, QColor(0, 0, 255), 0.75f, false, false, false);
    }
    // Stays inside the water's edges at 23.45 and 42.35, where rows are only partly covered. The
    // white rows checked next lie between the frame and the water.
    for (int y = 25; y <= 41; y++) EXPECT_EQ(image.pixel(30, y), qRgb(0, 0, 255)) << y;
    for (int y = 19; y <= 22; y++) EXPECT_EQ(image.pixel(30, y), qRgb(255, 255, 255)) << y;
    // The frame, half a pixel off the grid, in grey at least.
    EXPECT_LT(qGray(image.pixel(17, 30)), 160);
    // With neither direction set, the small gauge shows a bar across its middle but the large one
    // shows nothing extra.
    const struct {
        bool small, falling, rising;
        int aboveBox, belowBox, bar;  // black pixels found above, below the box and in its middle
    } cases[] = {
        {false, false, true, 1, 0, 0}, {false, true, false, 0, 1, 0}, {false, false, false, 0, 0, 0},
        {true, false, true, 1, 0, 0},  {true, true, false, 0, 1, 0},  {true, false, false, 0, 0, 1},
    };
    for (const auto& k : cases) {
        QImage glyph = canvas(60, 60);
        {
            QPainter painter(&glyph);
            painter.translate(30, 30);
            renderTide(painter, QColor(255, 255, 0), 0.5f, k.small, k.falling, k.rising);
        }
        // Half the box height. The probes sit 5 pixels beyond it, inside an arrow if there is one:
        // rows 12 and 47 for the large box, 17 and 42 for the small one.
        const double half = k.small ? 7.95 : 12.85;
        const bool above = glyph.pixel(30, (int)(30 - half - 5)) == qRgb(0, 0, 0);
        const bool below = glyph.pixel(30, (int)(30 + half + 5)) == qRgb(0, 0, 0);
        const bool bar = glyph.pixel(30, 30) == qRgb(0, 0, 0);
        EXPECT_EQ(above, (bool)k.aboveBox) << k.small << k.falling << k.rising;
        EXPECT_EQ(below, (bool)k.belowBox) << k.small << k.falling << k.rising;
        EXPECT_EQ(bar, (bool)k.bar) << k.small << k.falling << k.rising;
    }
}

TEST(StationGlyphs, LiveTideAndCurrentFromPredictions) {
    StationChart c;
    const JubDateTime rising(kDay0 + 3 * kHour), falling(kDay0 + 15 * kHour);
    const struct {
        int station;
        JubDateTime at;
        QRgb fill;
        bool height;
    } tides[] = {
        {0, rising, qRgb(0, 0, 255), true},
        {0, falling, qRgb(255, 0, 0), true},
        {1, rising, qRgb(255, 255, 0), false},  // no range: half full and undecided
    };
    for (const auto& k : tides) {
        const JubRenderItem item = c.station(k.station, JubFeatureTypes_TideStation);
        QImage image = canvas(60, 60);
        QPainter painter(&image);
        painter.translate(30, 30);
        // The height returned is valid only for the moving tide; the flat station still gets a
        // glyph but reports no height.
        const JubHeight h = item.RenderTide(painter, c.assets, 1, false, JubDepthUnits_Meters, k.at);
        painter.end();
        EXPECT_GT(countColour(image, k.fill), 20) << k.station;
        EXPECT_EQ(h.IsValid(), k.height) << k.station;
        // The water area runs from 17.15 to 42.35, so half full begins at 29.75: row 31 is water
        // and row 26 is still empty.
        if (k.station == 1) {
            // Half of the box's 25.2 water rows.
            EXPECT_EQ(image.pixel(30, 31), qRgb(255, 255, 0));
            EXPECT_EQ(image.pixel(30, 26), qRgb(255, 255, 255));
        }
    }
    // A current towards 90 degrees on a map turned 0.5 rad points at 61.3521 degrees: the large
    // arrow's tip (0, -20.6) turns to (18.09, -9.87).
    const JubRenderItem current = c.station(2, JubFeatureTypes_CurrentStation);
    QImage image = canvas(80, 80);
    QPainter painter(&image);
    painter.translate(40, 40);
    // Four and a half hours lies between the flood peak at 3 hours and the slack at 6, so the
    // stream still runs towards 90 degrees with a positive speed.
    const float speed = current.RenderCurrent(painter, c.assets, 1, 0.5f, false, JubSpeedUnits_Knots,
                                              JubDateTime(kDay0 + 4 * kHour + 30 * kMinute));
    painter.end();
    EXPECT_GT(speed, 0);
    // This point lies just inside the turned tip. The next check looks where the tip would be if
    // the arrow still pointed straight up.
    EXPECT_GT(qAlpha(image.pixel(40 + 16, 40 - 9)), 128);
    EXPECT_EQ(qAlpha(image.pixel(40, 40 - 18)), 0);
}

TEST(StationGlyphs, KeptTideGlyphsAreTheGlyphsDrawnAnew) {
    StationChart c;
    c.view->enableDetailedTideStations();
    c.view->setTextScaleFactor(1.5f);
    // The fourth case repeats the first after a change of units, so a glyph kept for feet must not
    // be returned for metres. The last differs from the first by one minute only.
    const struct {
        int station;
        int64_t at;
        bool feet;
    } cases[] = {
        {0, kDay0 + 3 * kHour, false}, {0, kDay0 + 15 * kHour, false},
        {0, kDay0 + 3 * kHour, true},  {0, kDay0 + 3 * kHour, false},  // again: the kept one
        {1, kDay0 + 3 * kHour, false}, {0, kDay0 + 3 * kHour + kMinute, false},
    };
    for (const auto& k : cases) {
        // Time and units go into the view before drawing, as RenderTideCurrentStation is not given
        // them separately.
        c.view->setGpsTime(k.at);
        if (k.feet)
            c.view->setDepthUnitsFeet();
        else
            c.view->setDepthUnitsMeters();
        JubRenderItem item = c.station(k.station, JubFeatureTypes_TideStation);
        const JubQImagePtr glyph = JubRenderItem::RenderTideCurrentStation(c.assets, item, c.view, 0, 16);
        ASSERT_TRUE(glyph);
        QImage anew = canvas(glyph->width(), glyph->height());
        {
            QPainter painter(&anew);
            painter.translate(anew.width() / 2, anew.height() / 2);
            // Scale, units and time repeat what the view holds, and the origin is the image
            // centre; a difference in any of these would make the exact comparison below fail.
            item.RenderTide(painter, c.assets, 1.5f, false, c.view->depthUnits(), JubDateTime(k.at));
        }
        EXPECT_EQ(*glyph, anew) << k.station << " at " << k.at << (k.feet ? " in feet" : "");
        // What a caller does to its glyph stays with it.
        glyph->fill(Qt::green);
    }
}

TEST(StationGlyphs, DefaultGlyphBeforeTheMillenniumNothingWithoutStation) {
    StationChart c;
    for (bool tide : {true, false}) {
        const JubFeatureTypes type = tide ? JubFeatureTypes_TideStation : JubFeatureTypes_CurrentStation;
        // Draws the item at the given time and tells whether any ink appeared.
        const auto drawn = [&](const JubRenderItem& item, int64_t ms) {
            QImage image = canvas(40, 40);
            QPainter painter(&image);
            painter.translate(20, 20);
            bool answered;
            if (tide)
                answered = item.RenderTide(painter, c.assets, 1, false, JubDepthUnits_Meters, JubDateTime(ms))
                               .IsValid();
            else
                answered = item.RenderCurrent(painter, c.assets, 1, 0, false, JubSpeedUnits_Knots,
                                              JubDateTime(ms)) >= 0;
            painter.end();
            // 946684800000 is the start of the year 2000 in UTC. No prediction may be reported
            // before it; from then on this line demands nothing.
            EXPECT_FALSE(answered && ms < 946684800000LL);
            return !chart_test::inkBox(image).isNull();
        };
        JubRenderItem gone = c.station(7, type);  // beyond the station table
        // One millisecond before 2000 the default glyph appears even for an unknown station; at
        // 2000 exactly, the missing station leaves the canvas empty.
        EXPECT_TRUE(drawn(gone, 946684799999LL)) << tide;
        EXPECT_FALSE(drawn(gone, 946684800000LL)) << tide;
        JubRenderItem wrong = c.station(0, JubFeatureTypes_General);
        // The feature type matters even for the default glyph: an item that is not a station draws
        // nothing.
        EXPECT_FALSE(drawn(wrong, 946684799999LL)) << tide;
    }
}

TEST(StationGlyphs, DefaultDocumentsMatchRsvgConvert) {
    chart_test::guiApp();
    tessix_test::TempDir dir;
    QSharedPointer<JubViewOptions> view(new JubViewOptions);
    // Neither a chart nor a presentation is given; at level 12 the built-in glyph needs neither.
    const JubRenderAssetsPtr assets(new JubRenderAssets);
    for (bool tide : {true, false}) {
        const QByteArray& document = tide ? JubTideDefaultDocument() : JubCurrentDefaultDocument();
        const std::string svg = dir.file("glyph.svg"), png = dir.file("glyph.png");
        ASSERT_TRUE(writeBytes(svg, std::vector<uint8_t>(document.begin(), document.end())));
        const std::string cmd = "rsvg-convert -w 30 -h 30 -o " + png + " " + svg;
        // Fails when rsvg-convert is not installed, as the shell then returns a non-zero status.
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        const QImage theirs(QString::fromStdString(png));
        JubRenderItem item;
        item.m_featureType = tide ? JubFeatureTypes_TideStation : JubFeatureTypes_CurrentStation;
        item.m_tideStationId = 0;
        const JubQImagePtr ours = JubRenderItem::RenderTideCurrentStation(assets, item, view, 0, 12);
        ASSERT_TRUE(ours);
        EXPECT_LT(chart_test::alphaDifference(*ours, theirs, 64), 0.03) << tide;
        const QRect a = chart_test::inkBox(*ours), b = chart_test::inkBox(theirs);
        // The offsets of all four edges are added up, so the two ink boxes may differ by 2 pixels
        // in total, not per edge.
        EXPECT_LE(std::abs(a.left() - b.left()) + std::abs(a.top() - b.top()) +
                      std::abs(a.right() - b.right()) + std::abs(a.bottom() - b.bottom()),
                  2)
            << tide;
        // The letter's black ink sits in the same place.
        int oursBlack = 0, theirsBlack = 0, both = 0;
        const QImage x = ours->convertToFormat(QImage::Format_ARGB32),
                     y = theirs.convertToFormat(QImage::Format_ARGB32);
        // Looks only at the middle 12 by 12 pixels of the 30 by 30 image. Both images are in the
        // same format by now, so one threshold for opaque and dark suits both.
        for (int row = 9; row < 21; row++)
            for (int col = 9; col < 21; col++) {
                const bool o = qAlpha(x.pixel(col, row)) > 200 && qGray(x.pixel(col, row)) < 60;
                const bool t = qAlpha(y.pixel(col, row)) > 200 && qGray(y.pixel(col, row)) < 60;
                oursBlack += o, theirsBlack += t, both += o && t;
            }
        EXPECT_GT(oursBlack, 10) << tide;
        // At least 80 percent of their black pixels must be black in ours too, written in whole
        // numbers: with 50 of theirs, 40 have to match.
        EXPECT_GE(both * 10, theirsBlack * 8) << tide;
    }
}

}  // namespace

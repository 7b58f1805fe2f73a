// Chains, complex lines and the line, area and point geometries, drawn onto a recording device
// (what was drawn, with which pen, brush and image piece) and onto images.
#include "chartengine/render/jub_geometry.h"

#include <gtest/gtest.h>

#include <QtGui/QPainter>

#include "chart_test_util.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_context.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "feature_test_util.h"
#include "pixel_checks.h"
#include "presentation_test_util.h"
#include "recording_painter.h"

using namespace JubLib;
using namespace tessix_test;
using chart_test::feature;
using chart_test::kNone;
using chart_test::PixelChecks;
using chart_test::RecordingDevice;
using chart_test::thrownText;
using chart_test::withDepths;

namespace {

QVector<QPointF> pts(std::initializer_list<QPointF> p) {
    return QVector<QPointF>(p);
}

// A width of 0 gives a null QImage, on which fill() does nothing. The plain stroke cases of the
// ENC line test rely on getting a valid pointer to such an image.
JubQImagePtr symbol(int width, int height) {
    JubQImagePtr image(new QImage(width, height, QImage::Format_ARGB32));
    image->fill(Qt::red);
    return image;
}

TEST(Chain, ExtendedPointsAndDashOffsets) {
    // The chain takes its flags, its points, the start extension, the end extension and the dash
    // start offset. An extension moves the end point outwards along its own segment. For {3, 4},
    // {0, 0} and a start extension of 5, the unit direction away from the second point is (0.6,
    // 0.8), so the first point moves by (3, 4) to (6, 8). With two equal points or a single one
    // there is no direction, and the points stay as they are.
    const struct {
        JubChain chain;
        QVector<QPointF> want;
    } extensions[] = {
        {JubChain(0, pts({{0, 0}, {10, 0}})), pts({{0, 0}, {10, 0}})},
        {JubChain(0, pts({{0, 0}, {10, 0}}), 5, 2, 0), pts({{-5, 0}, {10, 0}})},
        {JubChain(0, pts({{0, 0}, {10, 0}}), 0, 2, 0), pts({{0, 0}, {12, 0}})},
        {JubChain(0, pts({{0, 0}, {10, 0}}), 5, 2, 0), pts({{-5, 0}, {12, 0}})},
        {JubChain(0, pts({{3, 0}, {3, 10}}), 4, 0, 0), pts({{3, -4}, {3, 10}})},
        {JubChain(0, pts({{3, 4}, {0, 0}, {9, 9}}), 5, 0, 0), pts({{6, 8}, {0, 0}, {9, 9}})},
        {JubChain(0, pts({{1, 1}, {1, 1}}), 5, 5, 0), pts({{1, 1}, {1, 1}})},  // no direction: stays
        {JubChain(0, pts({{1, 1}}), 5, 5, 0), pts({{1, 1}})},
    };
    // The second row keeps only the start extension: fix its end.
    for (size_t i = 0; i < std::size(extensions); i++) {
        const auto& c = extensions[i];
        QVector<QPointF> want = c.want;
        // Row 1 is built with an end extension of 2 like row 3, so its expected end is 10 + 2 =
        // 12.
        if (i == 1) want.last() = QPointF(12, 0);
        EXPECT_EQ(c.chain.linePoints(), want) << i;
    }

    // A dash offset is kept within one pattern length. The pattern {4, 2} is 6 long, so a start
    // offset of -2 becomes 6 - 2 = 4, while 2 stays 2. A pen that is not custom dashed keeps
    // offset 0, whatever the chain asks for.
    const struct {
        Qt::PenStyle style;
        qreal startOffset, want;
    } offsets[] = {{Qt::CustomDashLine, -2, 4}, {Qt::CustomDashLine, 2, 2}, {Qt::SolidLine, 3, 0}};
    for (const auto& c : offsets) {
        QPenPtr pen(new QPen(Qt::black));
        pen->setStyle(c.style);
        // Only the custom style gets a pattern, because setDashPattern() itself turns a pen into a
        // custom dashed one and would undo the solid row.
        if (c.style == Qt::CustomDashLine) pen->setDashPattern({4, 2});
        JubChain(0, pts({{0, 0}, {1, 0}}), 0, 0, c.startOffset).useOffset(pen);
        EXPECT_DOUBLE_EQ(pen->dashOffset(), c.want) << c.startOffset;
    }
}

// One expected copy of the symbol: left and width say where it lands along the line, sourceX and
// sourceWidth which part of the symbol is used. A copy cut off at the end of a segment has both
// widths shortened alike, so the symbol is cropped and not squeezed.
struct Piece {
    double left, width, sourceX, sourceWidth;
};

TEST(Chain, ComplexLinesLaySymbolsAlongEachSegmentFromItsStart) {
    // The symbol is 10 long. A segment of 25 takes copies at 0, 10 and 20, the last cut to 5. A
    // segment of 7 is shorter than one symbol and is stroked with the pen instead. A start
    // extension of 35 loses three whole symbols and leaves 5, so the copies begin at -5, and an
    // end extension of 35 likewise leaves 5 and the line ends at 25. A start extension of 15 is
    // kept whole and begins at -15. A masked chain draws neither symbols nor strokes.
    const struct {
        const char* what;
        JubChain chain;
        std::vector<Piece> want;  // along the first segment, horizontal
        int plainLines;
    } cases[] = {
        {"two and a half",
         JubChain(0, pts({{0, 0}, {25, 0}})),
         {{0, 10, 0, 10}, {10, 10, 0, 10}, {20, 5, 0, 5}},
         0},
        {"too short", JubChain(0, pts({{0, 0}, {7, 0}})), {}, 1},
        {"start trimmed to whole symbols",
         JubChain(0, pts({{0, 0}, {20, 0}}), 35, 0, 0),
         {{-5, 10, 0, 10}, {5, 10, 0, 10}, {15, 5, 0, 5}},
         0},
        {"short start extension kept",
         JubChain(0, pts({{0, 0}, {20, 0}}), 15, 0, 0),
         {{-15, 10, 0, 10}, {-5, 10, 0, 10}, {5, 10, 0, 10}, {15, 5, 0, 5}},
         0},
        {"end trimmed",
         JubChain(0, pts({{0, 0}, {20, 0}}), 0, 35, 0),
         {{0, 10, 0, 10}, {10, 10, 0, 10}, {20, 5, 0, 5}},
         0},
        {"masked", JubChain(JubChainFlags_Masked, pts({{0, 0}, {25, 0}})), {}, 0},
        // More copies than a tile could show: stroked plain.
        {"too many symbols", JubChain(0, pts({{0, 0}, {1e7f, 0}})), {}, 1},
    };
    for (const auto& c : cases) {
        RecordingDevice device;
        QPainter painter(&device);
        c.chain.drawLines(painter, symbol(10, 4), QPenPtr(new QPen(Qt::green)), 1.0);
        painter.end();
        const auto& images = device.engine.images;
        // The sizes must agree before the loop below indexes both lists. A failed ASSERT leaves
        // the whole test, so the later cases are not run either.
        ASSERT_EQ(images.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < images.size(); i++) {
            EXPECT_NEAR(images[i].target.left(), c.want[i].left, 1e-4) << c.what << " " << i;
            EXPECT_NEAR(images[i].target.width(), c.want[i].width, 1e-4) << c.what << " " << i;
            EXPECT_NEAR(images[i].target.top(), -2, 1e-4) << c.what << " " << i;  // centred across
            EXPECT_NEAR(images[i].source.left(), c.want[i].sourceX, 1e-4) << c.what << " " << i;
            EXPECT_NEAR(images[i].source.width(), c.want[i].sourceWidth, 1e-4) << c.what << " " << i;
        }
        ASSERT_EQ((int)device.engine.strokes.size(), c.plainLines) << c.what;
        // The plain stroke has to use the pen handed in, which only the colour can show here.
        for (const auto& s : device.engine.strokes) EXPECT_EQ(s.pen.color(), QColor(Qt::green)) << c.what;
    }

    // Every segment starts a whole symbol; the second runs down the screen.
    RecordingDevice device;
    QPainter painter(&device);
    JubChain(0, pts({{0, 0}, {25, 0}, {25, 10}}))
        .drawLines(painter, symbol(10, 4), QPenPtr(new QPen), 2.0 / 2);
    painter.end();
    // Three copies cover the first segment (10, 10 and 5 long) and one the second, so index 3 is
    // the copy on the vertical part.
    ASSERT_EQ(device.engine.images.size(), 4u);
    EXPECT_EQ(device.engine.images[3].source, QRectF(0, 0, 10, 4));
    // The symbol is turned with its segment: its height of 4 lies across the line at x = 25, from
    // 23 to 27, and its width of 10 becomes the height of the target.
    EXPECT_NEAR(device.engine.images[3].target.left(), 23, 1e-4);
    EXPECT_NEAR(device.engine.images[3].target.top(), 0, 1e-4);
    EXPECT_NEAR(device.engine.images[3].target.height(), 10, 1e-4);

    QImage sink(8, 8, QImage::Format_ARGB32);
    QPainter p(&sink);
    // A chain of one point has no segment to follow, and drawLines() throws for it. linePoints()
    // above accepts the same kind of chain and returns it unchanged.
    EXPECT_EQ(thrownText([&] {
                  JubChain(0, pts({{1, 1}})).drawLines(p, symbol(10, 4), QPenPtr(new QPen), 1.0);
              }),
              "Insufficient points");
}

// Render assets on an empty presentation whose line definition 0 has the given pens at scale 1
// and whose area definition 0 has the given brush.
struct Kit {
    JubRenderAssetsPtr assets{new JubRenderAssets};
    // The assets hold the same options object, so a test can change the view after the kit is
    // built and the next drawing sees it.
    QSharedPointer<JubViewOptions> view{new JubViewOptions};
    // A null background pen stands for a definition without a background, and a null area brush
    // for one without a fill. The default presentation is empty; tests that need the chart's
    // background colour pass an opened one.
    Kit(QPenPtr foreground, QPenPtr background, QBrushPtr area = {},
        JubPresentationPtr presentation = JubPresentationPtr(new JubPresentation({}))) {
        assets->m_presentation = presentation;
        assets->m_viewOptions = view;
        assets->m_foregroundPens.resize(1);
        assets->m_backgroundPens.resize(1);
        // Pens are looked up by line definition index and then by scale, so a drawing that needs
        // them has to use scale 1.0, the only key filled in here.
        assets->m_foregroundPens[0][1.0] = foreground;
        assets->m_backgroundPens[0][1.0] = background;
        assets->m_brushes = {area};
    }
};

QPenPtr pen(QRgb colour, Qt::PenStyle style = Qt::SolidLine) {
    QPenPtr p(new QPen(QColor(colour)));
    p->setStyle(style);
    return p;
}

// All the colours are opaque and different from each other. QColor(QRgb) drops the alpha and makes
// the colour solid, so only values with alpha 0xff compare equal to rgba() afterwards.
const QRgb kForeground = 0xff102030, kBackground = 0xff405060, kContour = 0xff010203, kShade = 0xff0a0b0c;

DefinitionRecord lineFeature(int32_t type, int32_t line = 0, uint16_t objl = 0xFFFF) {
    DefinitionRecord d;
    d.featureType = type;
    d.line = line;
    d.area = -1;
    d.sourceId = objl;
    return d;
}

// Each row draws one feature in one pass and compares the stroke colours in drawing order and the
// result of Render(). In these rows the result is false only for a line that is drawn or waiting
// in pass 0. A line that is hidden reports true in pass 0 already, and passes 1 and 2 report true.
TEST(LineGeometry, PassesContourGatesAndColours) {
    const JubDepth m = JubDepth::FromMeters(1);
    struct Case {
        const char* what;
        DefinitionRecord definition;
        int32_t depth, shallow, deep, sources;
        // Applied to the kit's options just before drawing, so each row starts from the defaults
        // plus the contour colour.
        std::function<void(JubViewOptions&)> view;
        int pass;
        bool result;
        std::vector<QRgb> strokes;
        bool withBackground = false;
    };
    const auto off = [](JubViewOptions& v) { v.SetContourLinesVisibility(false); };
    // The range of 2 to 10 m includes its end: a contour at exactly 10 m is still drawn. The
    // filter belongs to one feature type, and a contour without any filter set is drawn even at
    // 500 m.
    const auto filter = [](JubViewOptions& v) {
        v.addDepthFilter(JubFeatureTypes_TarnmarkContour, JubDepthRange::FromMeters(2, 10));
    };
    // One shade from 0 to 100 m, so a contour at 5 m takes kShade in place of the contour colour.
    // The type 3 row keeps the contour colour under the same settings.
    const auto byDepth = [](JubViewOptions& v) {
        v.enableContourLinesColorByDepth();
        v.addDepthAreaMeters(0, 100, QColor(kShade));
    };
    const auto nothing = [](JubViewOptions&) {};
    // One metre in the integer units the feature records hold, so the rows below can be written in
    // metres.
    const int32_t M = m.ToInt();
    // A given shallow depth decides over the depth: 12 m lies outside the filter, but with a
    // shallow depth of 9 m the contour is drawn. The offset is added before the checks. With -1 m,
    // a contour at 11 m becomes 10 m and passes the filter, and one at 0.5 m becomes -0.5 m and is
    // left out as above the datum, as is -0.5 m without an offset.
    const Case cases[] = {
        {"type 5 switched off", lineFeature(5), 5 * M, kNone, kNone, kNone, off, 1, true, {}},
        {"type 5 switched off, pass 0", lineFeature(5), 5 * M, kNone, kNone, kNone, off, 0, true, {}},
        {"type 3 switched off still drawn",
         lineFeature(3),
         5 * M,
         kNone,
         kNone,
         kNone,
         off,
         1,
         true,
         {kContour}},
        {"type 3 never coloured by depth",
         lineFeature(3),
         5 * M,
         kNone,
         kNone,
         kNone,
         byDepth,
         1,
         true,
         {kContour}},
        {"shallow depth in the filter",
         lineFeature(5),
         12 * M,
         9 * M,
         kNone,
         kNone,
         filter,
         1,
         true,
         {kContour}},
        {"depth outside the filter", lineFeature(5), 12 * M, kNone, kNone, kNone, filter, 1, true, {}},
        {"range end included", lineFeature(5), 10 * M, kNone, kNone, kNone, filter, 1, true, {kContour}},
        {"no filter for the type",
         lineFeature(5),
         500 * M,
         kNone,
         kNone,
         kNone,
         nothing,
         1,
         true,
         {kContour}},
        {"above the datum", lineFeature(5), -M / 2, kNone, kNone, kNone, nothing, 1, true, {}},
        {"above the datum after the offset",
         lineFeature(5),
         M / 2,
         kNone,
         kNone,
         kNone,
         [](JubViewOptions& v) { v.setOffsetMeters(-1); },
         1,
         true,
         {}},
        {"offset into the filter",
         lineFeature(5),
         11 * M,
         kNone,
         kNone,
         kNone,
         [&](JubViewOptions& v) {
             // The filter lambda is captured by reference, which holds because the rows are run
             // within the same scope.
             filter(v);
             v.setOffsetMeters(-1);
         },
         1,
         true,
         {kContour}},
        {"coloured by depth", lineFeature(5), 5 * M, kNone, kNone, kNone, byDepth, 1, true, {kShade}},
        {"foreground waits for pass 1", lineFeature(0), kNone, kNone, kNone, kNone, nothing, 0, false, {}},
        {"foreground in pass 1", lineFeature(0), kNone, kNone, kNone, kNone, nothing, 1, true, {kForeground}},
        {"background in pass 0",
         lineFeature(0),
         kNone,
         kNone,
         kNone,
         kNone,
         nothing,
         0,
         false,
         {kBackground},
         true},
        {"pass 2", lineFeature(0), kNone, kNone, kNone, kNone, nothing, 2, true, {}},
        {"no definition", lineFeature(0, -1), kNone, kNone, kNone, kNone, nothing, 1, true, {}},
        {"ENC contour in pass 0",
         lineFeature(11, 0, 43),
         5 * M,
         kNone,
         kNone,
         kNone,
         nothing,
         0,
         false,
         {kContour}},
        {"ENC contour class", lineFeature(17, -1), 5 * M, kNone, kNone, kNone, nothing, 1, true, {kContour}},
        {"HD boundary without fishing boundaries",
         lineFeature(20),
         kNone,
         kNone,
         kNone,
         JubDepthSource_HD,
         nothing,
         1,
         true,
         {}},
        {"HD boundary with them",
         lineFeature(20),
         kNone,
         kNone,
         kNone,
         JubDepthSource_HD,
         [](JubViewOptions& v) {
             // The row draws with both settings made; the row before it has neither and draws
             // nothing, though its line definition has a pen.
             v.enableFishingBoundaries();
             v.setDepthSources(JubDepthSource_HD);
         },
         1,
         true,
         {kForeground}},
    };
    for (const Case& c : cases) {
        Bytes values;
        const JubFeaturePtr f =
            feature(withDepths(c.definition, values, c.depth, c.shallow, c.deep, c.sources), values);
        Kit kit(pen(kForeground), c.withBackground ? pen(kBackground) : QPenPtr());
        // The setter takes the colour without alpha: 0xff010203 is passed as 0x010203, and the
        // strokes are still expected to be opaque. It comes before the row's own view function so
        // that a row could override it.
        kit.view->setContourLinesColor((int)(kContour & 0xFFFFFF));
        c.view(*kit.view);
        // The second chain is masked and must not add a stroke, so a row that draws expects one
        // colour and not two.
        const JubLineGeometry line(
            JubGeometryType_Line,
            {JubChain(0, pts({{0, 0}, {10, 0}})), JubChain(JubChainFlags_Masked, pts({{0, 5}, {10, 5}}))});
        RecordingDevice device;
        QPainter painter(&device);
        EXPECT_EQ(line.Render(painter, 1.0, kit.assets, f, {}, {}, c.pass), c.result) << c.what;
        painter.end();
        std::vector<QRgb> strokes;
        for (const auto& s : device.engine.strokes) strokes.push_back(s.pen.color().rgba());
        EXPECT_EQ(strokes, c.strokes) << c.what;
    }
    // The cached pen keeps its colour.
    Kit kit(pen(kForeground), {});
    Bytes values;
    const JubFeaturePtr f = feature(withDepths(lineFeature(3), values, 5 * M), values);
    QImage sink(8, 8, QImage::Format_ARGB32);
    QPainter painter(&sink);
    JubLineGeometry(JubGeometryType_Line, {JubChain(0, pts({{0, 0}, {1, 0}}))})
        .Render(painter, 1.0, kit.assets, f, {}, {}, 1);
    // Contours are drawn in another colour than their definition's pen. The pen in the assets
    // serves every feature with that definition, so the colour has to be set on a copy; set in
    // place, it would carry over to later lines.
    EXPECT_EQ(kit.assets->GetPen(0, 1.0)->color(), QColor(kForeground));

    // The pens of ENC contours are one pixel wide at any tile scale.
    for (const DefinitionRecord& d : {lineFeature(11, 0, 43), lineFeature(17, -1)}) {
        Bytes v;
        const JubFeaturePtr contour = feature(withDepths(d, v, 5 * M), v);
        RecordingDevice device;
        QPainter p(&device);
        // Painter and tile are both at scale 4, so an ordinary pen of width 1 would come out four
        // pixels wide. A cosmetic pen ignores the transform, which is why the flag is checked and
        // not the width.
        p.scale(4, 4);
        JubLineGeometry(JubGeometryType_Line, {JubChain(0, pts({{0, 0}, {1, 0}}))})
            .Render(p, 4.0, kit.assets, contour, {}, {}, 1);
        p.end();
        ASSERT_EQ(device.engine.strokes.size(), 1u) << d.featureType;
        EXPECT_TRUE(device.engine.strokes[0].pen.isCosmetic()) << d.featureType;
    }
}

TEST(LineGeometry, EncFormStrokesComplexLinesAndScalesTheInstructionPen) {
    Bytes values;
    // Without a line definition the feature brings no pen of its own, so whatever is stroked comes
    // from the instruction or from the default.
    const JubFeaturePtr f = feature(lineFeature(0, -1), values);
    Kit kit(pen(kForeground), {});
    // With a symbol 10 long, the first segment of 25 takes three copies. The second is only 3
    // long, shorter than one symbol, and is stroked. That makes three images and one stroke in the
    // first block.
    const JubLineGeometry line(JubGeometryType_Line, {JubChain(0, pts({{0, 0}, {25, 0}, {25, 3}}))});
    {
        // Without an instruction pen the short segment gets the dashed magenta default.
        RecordingDevice device;
        QPainter painter(&device);
        EXPECT_TRUE(line.Render(painter, 1.0,
                                JubEncRenderAssetsPtr(new JubEncRenderAssets(kit.assets, symbol(10, 4), {})),
                                f, {}, {}));
        painter.end();
        EXPECT_EQ(device.engine.images.size(), 3u);
        ASSERT_EQ(device.engine.strokes.size(), 1u);
        EXPECT_EQ(device.engine.strokes[0].pen.color(), QColor(189, 62, 175));
        EXPECT_EQ(device.engine.strokes[0].pen.style(), Qt::DashLine);
        EXPECT_DOUBLE_EQ(device.engine.strokes[0].pen.widthF(), 1.0);
    }
    // The symbol is unusable in different ways: a valid pointer to an image of no width, a null
    // pointer, and a good image at scale 0 or below. Each time the whole chain, both segments
    // together, is expected as a single stroke.
    const struct {
        JubQImagePtr image;
        double scale;
    } plain[] = {{symbol(0, 4), 1.0}, {JubQImagePtr(), 1.0}, {symbol(10, 4), 0.0}, {symbol(10, 4), -1.0}};
    for (const auto& c : plain) {
        // A symbol of no width, or a scale not above 0, never ends a segment: the line is stroked
        // plain, as without a symbol.
        RecordingDevice device;
        QPainter painter(&device);
        const JubEncRenderAssetsPtr enc(
            new JubEncRenderAssets(kit.assets, pen(kContour), QBrushPtr(), c.image, {}));
        EXPECT_TRUE(line.Render(painter, c.scale, enc, f, {}, {}));
        painter.end();
        EXPECT_TRUE(device.engine.images.empty());
        EXPECT_EQ(device.engine.strokes.size(), 1u);
    }
    {
        const QPenPtr own = pen(kContour);
        own->setWidthF(1.5);
        RecordingDevice device;
        QPainter painter(&device);
        EXPECT_TRUE(line.Render(painter, 4.0, JubEncRenderAssetsPtr(new JubEncRenderAssets(kit.assets, own)),
                                f, {}, {}));
        painter.end();
        ASSERT_EQ(device.engine.strokes.size(), 1u);
        // The instruction pen grows with the tile scale: 1.5 * 4 = 6.
        EXPECT_DOUBLE_EQ(device.engine.strokes[0].pen.widthF(), 6.0);
        // The scaling works on a copy. Changed in place, the same pen would be 6 * 4 = 24 wide the
        // next time it is used at this scale.
        EXPECT_DOUBLE_EQ(own->widthF(), 1.5);
    }
}

TEST(LineGeometry, LabelPositionsAndContourLabelCandidates) {
    // The masked chain and the one with a single point give no label, so only the third chain
    // counts. Its label sits on the middle one of three segments, from (10, 10) to (20, 0), at the
    // midpoint (15, 5). Positions are fractions of a 256 wide tile. The start extension moves only
    // the first point and so leaves the label where it is.
    const JubLineGeometry line(
        JubGeometryType_Line,
        {JubChain(JubChainFlags_Masked, pts({{0, 0}, {256, 256}})), JubChain(0, pts({{9, 9}})),
         JubChain(0, pts({{0, 0}, {10, 10}, {20, 0}, {30, 0}}), 10, 0, 0)});
    ASSERT_EQ(line.GetRenderPositionCount(false), 1);
    EXPECT_EQ(line.GetRenderPositions(), line.GetRenderPositions());
    const JubRenderPosition p = line.GetRenderPosition(0);
    EXPECT_DOUBLE_EQ(p.m_location.x, 15.0 / 256);
    EXPECT_DOUBLE_EQ(p.m_location.y, 5.0 / 256);
    EXPECT_FLOAT_EQ(p.m_angleRad, (float)M_PI / 4);  // up to the right on screen
    // Down to the right reads at -45 degrees; down to the left is turned over to +45.
    for (const auto& [to, angle] :
         std::vector<std::pair<QPointF, float>>{{{10, 10}, -(float)M_PI / 4}, {{-10, 10}, (float)M_PI / 4}}) {
        const JubLineGeometry l(JubGeometryType_Line, {JubChain(0, pts({{0, 0}, to}))});
        // Angles count upwards as positive although y runs down the screen. The line to (-10, 10)
        // points at -135 degrees, which would put the text upside down; half a turn more gives 45.
        EXPECT_FLOAT_EQ(l.GetRenderPosition(0).m_angleRad, angle);
    }

    // Candidates: the segment midpoints of the two longest chains, by point count.
    auto chainOf = [](int n, float y) {
        QVector<QPointF> p;
        for (int i = 0; i < n; i++) p.append(QPointF(i * 10, y));
        return JubChain(0, p);
    };
    // Turns positions back into segment numbers: a midpoint at x = 55 gives (55 - 5) / 10 = 5.
    // Rounding comes before the integer division, since a value a hair under 50 would otherwise
    // give 4. Positions of chains at another height are skipped, and the order of the candidates
    // is kept.
    auto segmentsOf = [](const JubRenderPositionVectorPtr& positions, float y) {
        std::vector<int> out;
        for (const JubRenderPosition& p : *positions)
            if (std::abs(p.m_location.y * 256 - y) < 1e-3)
                out.push_back((int)std::lround(p.m_location.x * 256 - 5) / 10);
        return out;
    };
    // The candidate near the middle comes first, followed by one nearer each end: 10 points make
    // segments 0 to 8 and give 5, then 3 and 6. Three points leave room for one candidate, and a
    // chain of a single segment gives none.
    const struct {
        int points;
        std::vector<int> segments;
    } counts[] = {{10, {5, 3, 6}}, {6, {3, 2, 4}}, {3, {1}}, {2, {}}};
    for (const auto& c : counts) {
        const JubLineGeometry l(JubGeometryType_Line, {chainOf(c.points, 0)});
        EXPECT_EQ(segmentsOf(l.CreateContourLinePossibilities(), 0), c.segments) << c.points;
    }
    const JubLineGeometry l(JubGeometryType_Line,
                            {chainOf(5, 1), chainOf(3, 2), chainOf(9, 3), chainOf(7, 4)});
    const JubRenderPositionVectorPtr all = l.CreateContourLinePossibilities();
    EXPECT_EQ(segmentsOf(all, 3), std::vector<int>({4, 3, 5}));
    EXPECT_EQ(segmentsOf(all, 1), std::vector<int>({2, 1, 3}));
    // Three candidates at y = 3 and three at y = 1 make up the six, so the chains at y = 2 and y =
    // 4 contribute none.
    EXPECT_EQ(all->size(), 6);
}

TEST(PointAndSoundingGeometry, PositionsKindsAndDrawing) {
    // Type() reports the plain point kind for both encodings, while geometryByte() keeps the one
    // the geometry was built with. Positions are divided by 256, so (256, 128) becomes (1, 0.5),
    // on the very edge of the tile.
    const JubPointGeometry points(JubGeometryType_Point63, pts({{256, 128}, {0, 0}, {64, 32}}));
    EXPECT_EQ(points.Type(), JubGeometryType_Point);
    EXPECT_EQ(points.geometryByte(), JubGeometryType_Point63);
    ASSERT_EQ(points.GetRenderPositionCount(true), 3);
    EXPECT_EQ(points.GetRenderPositionCount(false), 3);
    EXPECT_EQ(points.GetRenderPosition(0).m_location.x, 1.0);
    EXPECT_EQ(points.GetRenderPosition(0).m_location.y, 0.5);
    EXPECT_EQ(points.GetRenderPosition(2).m_location.y, 0.125);
    EXPECT_EQ(points.GetRenderPositions(), points.GetRenderPositions());

    Kit kit({}, {});
    Bytes values;
    const JubFeaturePtr f = feature(lineFeature(0), values);
    RecordingDevice device;
    QPainter painter(&device);
    // The form of Render() with a pass is not implemented for points and has to throw. Reaching
    // the line after the call is therefore a failure, and any other exception type escapes the
    // catch and fails the test as well.
    try {
        points.Render(painter, 1.0, kit.assets, f, {}, {}, 0);
        ADD_FAILURE() << "drawn";
    } catch (const JubNotImplementedException& e) {
        EXPECT_STREQ(e.what(), "Not implemented for JubPointGeometry::Render()");
    }
    const JubEncRenderAssetsPtr enc(new JubEncRenderAssets(kit.assets, {}, symbol(6, 4)));
    EXPECT_TRUE(points.Render(painter, 1.0, enc, f, {}, {}));
    // Without points nothing is drawn.
    EXPECT_TRUE(
        JubPointGeometry(JubGeometryType_Point, QVector<QPointF>()).Render(painter, 1.0, enc, f, {}, {}));
    painter.end();
    // Three points and one image: only the first point gets the symbol. The point is the upper
    // left corner of the symbol and not its centre.
    ASSERT_EQ(device.engine.images.size(), 1u);
    EXPECT_EQ(device.engine.images[0].target, QRectF(256, 128, 6, 4));

    // Both encodings report the sounding kind, which is neither point, line nor area. Neither form
    // of Render() draws a sounding; both return false, unlike the point geometry, which throws in
    // one of them. The positions are still available, with 64 / 256 = 0.25.
    for (const JubGeometryType type : {JubGeometryType_Sounding, JubGeometryType_Sounding63}) {
        const JubSoundingGeometry s(type, {JubSounding(QPointF(128, 64), JubDepth(5))});
        EXPECT_EQ(s.Type(), JubGeometryType_Sounding);
        EXPECT_FALSE(s.isPoint() || s.isLine() || s.isArea());
        EXPECT_EQ(s.GetRenderPositionCount(true), 1);
        EXPECT_EQ(s.GetRenderPosition(0).m_location.y, 0.25);
        RecordingDevice d;
        QPainter p(&d);
        EXPECT_FALSE(s.Render(p, 1.0, kit.assets, f, {}, {}, 0));
        EXPECT_FALSE(s.Render(p, 1.0, enc, f, {}, {}));
        p.end();
        EXPECT_TRUE(d.engine.images.empty() && d.engine.strokes.empty() && d.engine.fills.empty());
    }
}

// The ring is closed by repeating its first point. Right, down, left and up is clockwise on screen
// because y runs down. Reversing the list changes only the direction, since the first and last
// points are the same.
JubAreaGeometry square(float left, float top, float side, bool clockwise = true) {
    QVector<QPointF> p =
        pts({{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}, {left, top}});
    if (!clockwise) std::reverse(p.begin(), p.end());
    return JubAreaGeometry(JubGeometryType_Area, {JubRing{JubChain(0, p)}});
}

// Area 0 is the brush of the kit. By default there is no line definition and so no outline waiting
// for pass 1.
DefinitionRecord areaFeature(int32_t type, int32_t line = -1, uint16_t objl = 0xFFFF) {
    DefinitionRecord d = lineFeature(type, line, objl);
    d.area = 0;
    return d;
}

const QRgb kArea = 0xff203040, kOther = 0xff556677, kLand = 0xff998877;

// Each row is drawn twice: onto an image, whose pixels are checked, and onto the recording device,
// which shows the exact brushes, pens and strokes. The opened chart supplies the background
// colour, the fill of areas for which the view has no shade.
TEST(AreaGeometry, DepthShadingSourcesAndPasses) {
    const presentation_test::Opened chart = presentation_test::open(presentation_test::themed().path);
    ASSERT_TRUE(chart.p->SelectTheme(QString("Small-Icons"), chart.source));
    ASSERT_TRUE(chart.p->GetChartBackgroundBrush());
    const QColor background = chart.p->GetChartBackgroundBrush()->color();
    const int32_t M = JubDepth::FromMeters(1).ToInt();
    // One shade reaches past both ends of the 2 to 5 m area, so its neighbours look alike and the
    // fill is outlined in its own colour. An area starting at 0 gets no such outline even here.
    const auto same = [](JubViewOptions& v) {
        v.enableDepthShading();
        v.addDepthAreaMeters(-10, 10, QColor(kShade));
    };
    // The shades meet at 2 m, exactly the shallow end of the area. What lies beside it may have
    // the other colour, so the fill is expected without a pen.
    const auto split = [](JubViewOptions& v) {
        v.enableDepthShading();
        v.addDepthAreaMeters(-10, 2, QColor(kOther));
        v.addDepthAreaMeters(2, 10, QColor(kShade));
    };
    const auto feet = [](JubViewOptions& v) {
        v.setDepthUnitsFeet();
        v.enableDepthShading();
        v.addDepthAreaFeet(0, 5.5, QColor(kShade));
        v.addDepthAreaFeet(5.5, 100, QColor(kOther));
    };
    const auto sources = [](int32_t bits) {
        // bits is captured by value because the returned function runs long after this call has
        // ended; a reference to the parameter would dangle.
        return [bits](JubViewOptions& v) {
            v.setDepthSources(bits);
            v.setLandaBrush(QBrushPtr(new QBrush(QColor(kLand))));
            v.addDepthAreaMeters(-10, 10, QColor(kShade));
        };
    };
    const auto nothing = [](JubViewOptions&) {};
    struct Fill {
        QRgb brush;
        QRgb pen;  // 0: no pen
    };
    struct Case {
        const char* what;
        DefinitionRecord definition;
        int32_t shallow, deep, sources;
        std::function<void(JubViewOptions&)> view;
        int pass;
        bool result;
        std::vector<Fill> fills;
        std::vector<QRgb> strokes;
    };
    const QRgb bg = background.rgba();
    // Where no shade applies, the fill depends on the reason. An HD area is skipped entirely if
    // only ENC is shown, and its outline is not waited for: the result is true in pass 0. An area
    // whose source is not shown otherwise gets the background colour, or the land brush if its
    // shallow end is above the datum. Without any depths the definition's own brush is used.
    const Case cases[] = {
        {"inside equal shades", areaFeature(0), 2 * M, 5 * M, kNone, same, 0, true, {{kShade, kShade}}, {}},
        {"a different shade beside", areaFeature(0), 2 * M, 5 * M, kNone, split, 0, true, {{kShade, 0}}, {}},
        {"from the datum", areaFeature(0), 0, 2 * M, kNone, same, 0, true, {{kShade, 0}}, {}},
        {"whole feet", areaFeature(0), 18000, 31000, kNone, feet, 0, true, {{kShade, 0}}, {}},
        {"HD area, ENC shown",
         areaFeature(0, 0),
         2 * M,
         5 * M,
         JubDepthSource_HD,
         sources(JubDepthSource_ENC),
         0,
         true,
         {},
         {}},
        {"HD area, no source",
         areaFeature(0),
         2 * M,
         5 * M,
         JubDepthSource_HD,
         sources(0),
         0,
         true,
         {{bg, 0}},
         {}},
        {"ENC area drying, HD shown",
         areaFeature(16),
         -M,
         5 * M,
         kNone,
         sources(JubDepthSource_HD),
         0,
         true,
         {{kLand, 0}},
         {}},
        {"ENC area, HD shown",
         areaFeature(11, -1, 42),
         2 * M,
         5 * M,
         kNone,
         sources(JubDepthSource_HD),
         0,
         true,
         {{bg, 0}},
         {}},
        {"no shade at all", areaFeature(0), 2 * M, 5 * M, kNone, nothing, 0, true, {{bg, bg}}, {}},
        {"no depths", areaFeature(0), kNone, kNone, kNone, same, 0, true, {{kArea, 0}}, {}},
        {"outline waits for pass 1",
         areaFeature(0, 0),
         kNone,
         kNone,
         kNone,
         nothing,
         0,
         false,
         {{kArea, 0}},
         {}},
        {"outline in pass 1", areaFeature(0, 0), kNone, kNone, kNone, nothing, 1, true, {}, {kForeground}},
    };
    // The same drawing on pixels, read back by PIL: the square covers columns 3 to 12, and the
    // outline alone reaches column 13.
    PixelChecks pixels;
    // This colour must differ from everything a row paints, because it marks the pixels that have
    // to stay untouched.
    const QRgb unpainted = 0xffff00ff;
    int index = 0;
    for (const Case& c : cases) {
        Bytes values;
        const JubFeaturePtr f =
            feature(withDepths(c.definition, values, kNone, c.shallow, c.deep, c.sources), values);
        Kit kit(pen(kForeground), {}, QBrushPtr(new QBrush(QColor(kArea))), chart.p);
        c.view(*kit.view);
        {
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(unpainted);
            QPainter painter(&image);
            // The shift leaves a margin on every side, so an outline and anything painted past it
            // would show.
            painter.translate(3, 3);
            square(0, 0, 10).Render(painter, 1.0, kit.assets, f, {}, {}, c.pass);
            painter.end();
            // Each row gets its own file name, so no image is overwritten before verify() runs
            // after the loop.
            const std::string name = "shade" + std::to_string(index++) + ".png", what = c.what;
            pixels.save(image, name);
            const QRgb inside = c.fills.empty() ? unpainted : c.fills[0].brush;
            // The edge shows the pen of the fill, or stays unpainted if there is none. A separate
            // stroke takes precedence: in the pass 1 row the inside stays unpainted while the edge
            // has kForeground.
            QRgb edge = c.fills.empty() || !c.fills[0].pen ? unpainted : c.fills[0].pen;
            if (!c.strokes.empty()) edge = c.strokes.back();
            pixels.at(name, 8, 8, inside, "inside " + what);
            pixels.at(name, 13, 8, edge, "outline " + what);
            pixels.at(name, 14, 8, unpainted, "beyond " + what);
        }
        RecordingDevice device;
        QPainter painter(&device);
        EXPECT_EQ(square(0, 0, 10).Render(painter, 1.0, kit.assets, f, {}, {}, c.pass), c.result) << c.what;
        painter.end();
        ASSERT_EQ(device.engine.fills.size(), c.fills.size()) << c.what;
        for (size_t i = 0; i < c.fills.size(); i++) {
            const auto& got = device.engine.fills[i];
            EXPECT_EQ(got.brush.color().rgba(), c.fills[i].brush) << c.what;
            if (c.fills[i].pen) {
                EXPECT_EQ(got.pen.color().rgba(), c.fills[i].pen) << c.what;
                EXPECT_EQ(got.pen.widthF(), 1.0) << c.what;
            } else {
                EXPECT_EQ(got.pen.style(), Qt::NoPen) << c.what;
            }
        }
        std::vector<QRgb> strokes;
        for (const auto& st : device.engine.strokes) strokes.push_back(st.pen.color().rgba());
        EXPECT_EQ(strokes, c.strokes) << c.what;
    }
    pixels.verify();
}

// An 8 x 8 checker pattern whose view box is its own size.
QBrushPtr checker() {
    QImage tile(8, 8, QImage::Format_ARGB32);
    // The upper left and lower right quarters are white, the others black. Row 1 is therefore
    // white in columns 0 to 3 and black in 4 to 7, which the seam check below repeats in its
    // formula.
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) tile.setPixel(x, y, ((x < 4) != (y < 4)) ? 0xff000000 : 0xffffffff);
    return QBrushPtr(new QBrush(tile));
}

TEST(AreaGeometry, EncFillsOverlaysAndFrameAlignedPatterns) {
    // The kit has neither pens nor an area brush, so everything painted for a feature without
    // depths comes from the instruction.
    Kit kit({}, {});
    Bytes values;
    const JubFeaturePtr plain = feature(areaFeature(0, -1), values);
    {
        // The brush origin is taken from the tile's place in the frame.
        const JubEncRenderAssetsPtr enc(new JubEncRenderAssets(kit.assets, checker()));
        // The pattern repeats over the view box and not over the image size. The tile starts at
        // 300 in the frame, and 300 mod 32 = 12, so the brush origin has to be -12.
        enc->setViewBox(QRect(0, 0, 32, 32));
        QSharedPointer<JubTileRenderAssets> tile(new JubTileRenderAssets);
        tile->m_xOffset = 300;
        RecordingDevice device;
        QPainter painter(&device);
        EXPECT_TRUE(square(0, 0, 10).Render(painter, 1.0, enc, plain, tile, {}));
        painter.end();
        ASSERT_EQ(device.engine.fills.size(), 1u);
        EXPECT_EQ(device.engine.fills[0].brushOrigin, QPointF(-12, 0));
    }
    // The origin and the seam below on pixels, read back by PIL.
    PixelChecks pixels;
    pixels.save(checker()->textureImage(), "checker.png");
    {
        const JubEncRenderAssetsPtr enc(new JubEncRenderAssets(kit.assets, checker()));
        enc->setViewBox(QRect(0, 0, 32, 32));
        QSharedPointer<JubTileRenderAssets> tile(new JubTileRenderAssets);
        tile->m_xOffset = 300;
        QImage image(12, 12, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        EXPECT_TRUE(square(0, 0, 10).Render(painter, 1.0, enc, plain, tile, {}));
        painter.end();
        pixels.save(image, "origin.png");
        // Pixel x shows pattern column (x + 12) mod 8, so the image starts with column 4. This
        // agrees with the 32 wide view box because 32 is a multiple of 8.
        pixels.tiled("origin.png", "checker.png", 12, 0, 0, 0, 10, 10, "brush origin -12");
    }
    {
        // ENC depths: the instruction's colour is laid over the shade of the single depth.
        Bytes v;
        const JubFeaturePtr shallowOnly = feature(withDepths(areaFeature(0, -1), v, kNone, 20000), v);
        // These settings stay on the kit's view for the blocks that follow; the next one relies on
        // this shade from 0 to 10 m.
        kit.view->setDepthSources(JubDepthSource_ENC);
        kit.view->enableDepthShading();
        kit.view->addDepthAreaMeters(0, 10, QColor(kShade));
        const JubEncRenderAssetsPtr enc(
            new JubEncRenderAssets(kit.assets, QBrushPtr(new QBrush(QColor(kArea)))));
        RecordingDevice device;
        QPainter painter(&device);
        EXPECT_TRUE(square(0, 0, 10).Render(painter, 1.0, enc, shallowOnly, {}, {}));
        painter.end();
        // The order matters as much as the count: the shade comes first and the instruction's
        // colour is painted over it.
        ASSERT_EQ(device.engine.fills.size(), 2u);
        EXPECT_EQ(device.engine.fills[0].brush.color().rgba(), kShade);
        EXPECT_EQ(device.engine.fills[1].brush.color().rgba(), kArea);
    }
    {
        // Both depths: the view's shade, except where it has none or only the land colour of
        // drying ground; there the instruction's own fill (an intertidal colour) shows.
        const int32_t M = JubDepth::FromMeters(1).ToInt();
        kit.view->setLandaBrush(QBrushPtr(new QBrush(QColor(kLand))));
        const struct {
            int32_t shallow, deep;
            // From -1 to 0.5 m the view would offer only the land brush, and 20 to 30 m lies
            // beyond its single shade, so both show the instruction's fill. From 2 to 5 m the
            // shade wins. One fill is expected each time, with nothing laid over it.
            QRgb fill;
        } cases[] = {{-1 * M, M / 2, kArea}, {2 * M, 5 * M, kShade}, {20 * M, 30 * M, kArea}};
        for (const auto& k : cases) {
            Bytes v;
            const JubFeaturePtr f = feature(withDepths(areaFeature(0, -1), v, kNone, k.shallow, k.deep), v);
            const JubEncRenderAssetsPtr enc(
                new JubEncRenderAssets(kit.assets, QBrushPtr(new QBrush(QColor(kArea)))));
            RecordingDevice device;
            QPainter painter(&device);
            EXPECT_TRUE(square(0, 0, 10).Render(painter, 1.0, enc, f, {}, {}));
            painter.end();
            ASSERT_EQ(device.engine.fills.size(), 1u) << k.shallow;
            EXPECT_EQ(device.engine.fills[0].brush.color().rgba(), k.fill) << k.shallow;
        }
    }

    // Two tiles side by side in one frame, each drawn into its own image under a shifted
    // painter: the pattern runs on across their seam.
    QImage frame(24, 8, QImage::Format_ARGB32);
    QPainter painter(&frame);
    for (int column = 0; column < 2; column++) {
        QSharedPointer<JubTileRenderAssets> tile(new JubTileRenderAssets);
        // The second tile starts at 12, which is 4 columns into the 8 wide pattern. If the brush
        // origin ignored the tile's place, it would start again at column 0 and the seam would
        // show.
        tile->m_xOffset = 12 * column;
        const JubEncRenderAssetsPtr enc(new JubEncRenderAssets(kit.assets, checker()));
        enc->setViewBox(QRect(0, 0, 8, 8));
        QImage image(12, 8, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter tilePainter(&image);
        // The painter is shifted by 3 and the square starts at -3, so the fill still begins at the
        // left edge of the image. A pattern anchored to the shifted painter and not to the tile
        // would be 3 columns off.
        tilePainter.translate(3, 0);
        square(-3, 0, 15).Render(tilePainter, 1.0, enc, plain, tile, {});
        tilePainter.end();
        painter.drawImage(12 * column, 0, image);
    }
    painter.end();
    for (int x = 0; x < 24; x++) EXPECT_EQ(frame.pixel(x, 1), (x % 8) < 4 ? 0xffffffffu : 0xff000000u) << x;
    pixels.save(frame, "seam.png");
    pixels.tiled("seam.png", "checker.png", 0, 0, 0, 0, 24, 8, "pattern across the seam");
    pixels.verify();
}

TEST(AreaGeometry, CentroidsOfLargeClockwiseRings) {
    const JubAreaGeometry tile = square(0, 0, 256);
    ASSERT_EQ(tile.GetRenderPositionCount(false), 1);
    EXPECT_EQ(tile.GetRenderPosition(0).m_location.x, 0.5);
    EXPECT_EQ(tile.GetRenderPosition(0).m_location.y, 0.5);
    EXPECT_EQ(tile.GetRenderPosition(0).m_angleRad, 0.0f);

    // The ring is too small to get a position unforced. The two calls below are not a repetition:
    // the count depends on whether the geometry was asked before. The forced centroid is 28 + 50 =
    // 78.
    const JubAreaGeometry small = square(28, 28, 100);
    EXPECT_EQ(small.GetRenderPositionCount(true), 0);  // the first call never forces
    EXPECT_EQ(small.GetRenderPositionCount(true), 1);
    EXPECT_DOUBLE_EQ(small.GetRenderPosition(0).m_location.x, 78.0 / 256);

    // A ring running the other way gives no position although it is as large as the tile.
    EXPECT_EQ(square(0, 0, 256, false).GetRenderPositionCount(false), 0);
    // A forced centroid of a ring without area has no position.
    const JubAreaGeometry flat(JubGeometryType_Area, {JubRing{JubChain(0, pts({{0, 0}, {10, 0}, {0, 0}}))}});
    // This call uses up the first one, which never forces, so that the next really tries to place
    // a centroid.
    flat.GetRenderPositionCount(false);
    EXPECT_EQ(flat.GetRenderPositionCount(true), 0);
    EXPECT_EQ(JubAreaGeometry(JubGeometryType_Area, {}).GetRenderPositionCount(true), 0);
}

}  // namespace

namespace {

// A fill drawn by the geometry, alone and as one of a run of fills on the same painter, next to Qt
// drawing the same outline in one call, with the same painter state: every pixel must agree.
TEST(AreaGeometry, FillsDrawTheSamePixelsAsOneCall) {
    const JubRing ring{JubChain(0, pts({{-20, -30}, {270, 10}, {200, 290}, {10, 240}, {-20, -30}}))};
    const JubRing hole{JubChain(0, pts({{60, 60}, {60, 180}, {180, 170}, {60, 60}}))};
    const JubRing sliver{JubChain(0, pts({{100, 0.3}, {101.7, 255.6}, {99.2, 255.6}, {100, 0.3}}))};
    QImage pattern(7, 5, QImage::Format_ARGB32);
    // The pattern differs in every pixel, so a shift by one column or row shows. Its alpha runs
    // from 90 to 210, so pixels painted twice would also differ from those of a single call.
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 7; x++) pattern.setPixel(x, y, qRgba(30 * x, 40 * y, 200, 90 + 20 * x));
    const struct {
        const char* what;
        std::vector<JubRing> rings;
        QBrush brush;
        QPen pen;
        QTransform transform;
        bool antialiased;
        QRect clip;
    } cases[] = {
        {"solid ring beyond the image", {ring}, QColor(10, 120, 200), Qt::NoPen, QTransform::fromScale(1.4, 1.4),
         false, {}},
        {"ring and hole, see-through", {ring, hole}, QColor(200, 20, 20, 120), Qt::NoPen,
         QTransform::fromScale(1.3, 1.25), false, {}},
        {"pattern with an outline", {ring}, QBrush(pattern), QPen(Qt::black, 3), QTransform::fromScale(1.2, 1.2),
         false, {}},
        {"smoothed sliver", {sliver}, QColor(0, 0, 0, 200), Qt::NoPen, QTransform::fromScale(1.3, 1.3), true, {}},
        {"within a clip", {ring, hole}, QColor(40, 200, 40), QPen(QColor(0, 0, 90, 150), 2),
         QTransform::fromScale(1.35, 1.3), false, QRect(17, 41, 250, 230)},
        {"turned", {ring}, QColor(250, 200, 0, 160), Qt::NoPen,
         QTransform().translate(170, -30).rotate(33).scale(1.1, 1.1), true, {}},
        // Whole pixels are taken only on the device: the outline's own box is beyond the int range.
        {"reaching far beyond the int range",
         {JubRing{JubChain(0, pts({{-3e12, -2e12}, {4e12, 30}, {100, 5e12}, {-3e12, -2e12}}))}},
         QColor(90, 30, 200), Qt::NoPen, QTransform::fromScale(1.3, 1.3), false, {}},
        // Under the rows Qt hands to its threads, at the scale and at a turn.
        {"short ring", {ring}, QColor(10, 120, 200), QPen(Qt::black, 2), QTransform::fromScale(1.3, 0.2),
         false, {}},
        {"short ring turned", {ring}, QColor(10, 120, 200), Qt::NoPen,
         QTransform().translate(120, 40).rotate(10).scale(0.2, 0.2), false, {}},
    };
    for (const auto& c : cases) {
        const JubAreaGeometry area(JubGeometryType_Area, c.rings);
        // Three images of the same drawing: fill() with the painter alone, fill() with a place
        // worked out beforehand, and Qt itself as the reference.
        QImage banded(340, 333, QImage::Format_RGB16), placed(340, 333, QImage::Format_RGB16),
            whole(340, 333, QImage::Format_RGB16);
        for (QImage* image : {&banded, &placed, &whole}) {
            image->fill(qRgb(90, 140, 160));
            QPainter painter(image);
            painter.setRenderHint(QPainter::Antialiasing, c.antialiased);
            // The clip is set before the transform, so its rectangle is in image pixels and is not
            // scaled with the outline.
            if (!c.clip.isNull()) painter.setClipRect(c.clip);
            painter.setWorldTransform(c.transform);
            painter.setBrush(c.brush);
            painter.setPen(c.pen);
            // An origin other than 0 exposes a fill that loses it, since the pattern would then be
            // shifted.
            painter.setBrushOrigin(3, 2);
            if (image != &whole) {
                if (image == &banded)
                    area.fill(painter);
                else
                    area.fill(painter, JubAreaGeometry::FillPlace(painter));
                // A run of fills shares one painter, so each has to leave the clipping and the
                // transform as it found them.
                EXPECT_EQ(painter.hasClipping(), !c.clip.isNull()) << c.what;
                EXPECT_EQ(painter.worldTransform(), c.transform) << c.what;
            } else if (c.rings.size() == 1) {
                painter.drawPolygon(c.rings.front().toQPolygonF(), Qt::OddEvenFill);
            } else {
                painter.drawPath(area.path());
            }
        }
        EXPECT_TRUE(banded == whole) << c.what;
        EXPECT_TRUE(placed == whole) << c.what;
        // Two images left blank would also be equal. Comparing one pixel within the outline with
        // the bare background shows that something was painted.
        QImage untouched(banded.size(), banded.format());
        untouched.fill(qRgb(90, 140, 160));
        // The rings of four points, closing point included, are the sliver and the huge one, and
        // both contain (100.5, 128). The others contain (30, 200), which is also clear of the hole
        // starting at x = 60. The point is mapped like the outline: in the clip case it lands near
        // (40, 260), within the clip's 17 to 266 by 41 to 270.
        const QPoint inside = c.transform.map(c.rings.size() == 1 && c.rings.front().m_chains.front().count() == 4
                                                  ? QPointF(100.5, 128)
                                                  : QPointF(30, 200))
                                  .toPoint();
        EXPECT_NE(banded.pixel(inside), untouched.pixel(inside)) << c.what << ": nothing was filled";
    }
}

}  // namespace

// Render assets: the caches a frame shares among its objects, and the S-52 drawing bundle.

#include "chartengine/render/jub_render_assets.h"

#include <gtest/gtest.h>

#include "chartengine/features/jub_depth.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_text_definition_table.h"
#include "presentation_test_util.h"

using namespace JubLib;
using chart_test::thrownText;
using presentation_test::open;
using presentation_test::Opened;
using presentation_test::themed;

namespace {

// Members are built in declaration order, so o and dpi have to stay above assets, whose
// initialiser reads both.
struct Assets {
    Opened o = open(themed().path);
    QImage dpi{1, 1, QImage::Format_ARGB32};
    JubRenderAssets assets{o.p, QSharedPointer<JubSettings>(new JubSettings), dpi};
};

TEST(RenderAssets, WithoutPresentationOnlyDepthsAnswer) {
    JubRenderAssets assets;
    // The calls are wrapped in lambdas because thrownText has to run each one itself to catch its
    // exception. The index in the failure message tells which getter answered differently.
    const std::vector<std::function<void()>> calls = {
        [&] { assets.GetPen(0, 1.0); },       [&] { assets.GetBackgroundPen(0, 1.0); },
        [&] { assets.GetBrush(0); },          [&] { assets.GetTextPen(0); },
        [&] { assets.GetTextOutlinePen(0); }, [&] { assets.GetFont(0); },
        [&] { assets.GetFontMetrics(0); },    [&] { assets.GetEncPen(0); },
        [&] { assets.GetEncBrush(0, 255); },
    };
    for (size_t i = 0; i < calls.size(); i++)
        EXPECT_EQ(thrownText(calls[i]), "Object is not initialized yet!") << i;
    EXPECT_TRUE(assets.settings());
    // Depth brushes and units do not need a presentation: with no view options set, the brush is
    // null and the unit falls back to meters instead of throwing.
    EXPECT_FALSE(assets.GetDepthBrush(JubDepth(10.0), JubDepth(20.0), true));
    EXPECT_EQ(assets.getDepthUnits(), JubDepthUnits_Meters);
    QSharedPointer<JubViewOptions> view(new JubViewOptions);
    view->setDepthUnitsFeet();
    assets.SetViewOptions(view);
    EXPECT_EQ(assets.getDepthUnits(), JubDepthUnits_Feet);
    const JubDepth shallow(0.0), deep(1000000.0);
    // Compares nullness with the view options' own answer, so the test holds whether or not they
    // have a brush for this range.
    EXPECT_EQ(assets.GetDepthBrush(shallow, deep, true).isNull(),
              view->getBrush(shallow, deep, true).isNull());
}

TEST(RenderAssets, CachesAreSizedByTheTablesAndShareWhatTheyBuild) {
    Assets a;
    ASSERT_GT(a.o.p->GetLineDefinitionCount(), 2);
    ASSERT_GT(a.o.p->GetAreaDefinitionCount(), 0);
    ASSERT_GT(a.o.p->GetTextDefinitionCount(), 0);
    EXPECT_EQ(a.assets.lineSlots(), a.o.p->GetLineDefinitionCount());
    EXPECT_EQ(a.assets.areaSlots(), a.o.p->GetAreaDefinitionCount());
    EXPECT_EQ(a.assets.textSlots(), a.o.p->GetTextDefinitionCount());
    EXPECT_EQ(a.assets.encSlots(), a.o.p->EncColourCount());

    // Pens per exact scale: a neighbouring float is another pen.
    int line = 0;
    while (line < a.assets.lineSlots() && !a.o.p->GetPen(line, 1.0f)) line++;
    // The loop stops at the first definition that has a pen at scale 1. If none has one, line
    // equals lineSlots(), which is past the end, and the pen checks below would mean nothing.
    ASSERT_LT(line, a.assets.lineSlots());
    const QPenPtr pen = a.assets.GetPen(line, 1.0);
    ASSERT_TRUE(pen);
    EXPECT_EQ(a.assets.GetPen(line, 1.0), pen);
    // As a float, 1.0000001 becomes 1 + 2^-23, the next value after 1, so a key that rounded or
    // compared with a tolerance would return the first pen here.
    EXPECT_NE(a.assets.GetPen(line, 1.0000001), pen);
    // Three calls at two distinct scales leave two pens, so the repeated call added nothing.
    EXPECT_EQ(a.assets.penCount(line), 2);
    const QPenPtr casing = a.assets.GetBackgroundPen(line, 1.0);
    EXPECT_EQ(a.assets.GetBackgroundPen(line, 1.0), casing);

    const QBrushPtr brush = a.assets.GetBrush(0);
    ASSERT_TRUE(brush);
    EXPECT_EQ(a.assets.GetBrush(0), brush);

    // Metrics build the font slot they measure.
    const QFontMetricsPtr metrics = a.assets.GetFontMetrics(0);
    ASSERT_TRUE(metrics);
    const QFontPtr font = a.assets.GetFont(0);
    ASSERT_TRUE(font);
    EXPECT_EQ(a.assets.m_fonts[0], font);
    // Font height in pixels depends on the paint device's resolution, so the expected metrics must
    // be made for the same dpi image the assets were given.
    EXPECT_EQ(metrics->height(), QFontMetrics(*font, &a.dpi).height());
    EXPECT_EQ(a.assets.GetTextPen(0), a.assets.GetTextPen(0));

    // A definition without outline answers null every time and stays unbuilt.
    const JubTextDefinitionTablePtr table = a.o.p->TextDefinitionTable();
    for (int i = 0; i < a.assets.textSlots(); i++) {
        // The table itself supplies the expected answer, so the test does not depend on which
        // definitions have an outline.
        const bool outlined = !table->GetOutlinePen(i, a.o.p->ColorTable()).isNull();
        EXPECT_EQ(!a.assets.GetTextOutlinePen(i).isNull(), outlined) << i;
        // Must follow the getter call above, which is what fills the slot when there is an
        // outline.
        EXPECT_EQ(!a.assets.m_textOutlinePens[i].isNull(), outlined) << i;
    }

    // ENC pens and brushes are new objects each time.
    if (a.assets.encSlots() > 0) {
        // Both temporaries live until the comparison is done, so two separate objects cannot share
        // an address.
        EXPECT_NE(a.assets.GetEncBrush(0, 128), a.assets.GetEncBrush(0, 128));
    }

    // reset rebuilds on next use and keeps every index valid; clear drops every slot.
    a.assets.reset();
    EXPECT_EQ(a.assets.lineSlots(), a.o.p->GetLineDefinitionCount());
    EXPECT_EQ(a.assets.penCount(line), 0);
    const QBrushPtr rebuilt = a.assets.GetBrush(0);
    EXPECT_TRUE(rebuilt);
    // brush and font still hold the objects from before the reset, so a new object cannot reuse
    // their addresses and pass for the old one.
    EXPECT_NE(rebuilt, brush);
    EXPECT_NE(a.assets.GetFont(0), font);
    a.assets.clear();
    EXPECT_EQ(a.assets.lineSlots() + a.assets.areaSlots() + a.assets.textSlots() + a.assets.encSlots(), 0);
}

TEST(RenderAssets, IndexesOutsideTheCachesGiveNull) {
    Assets a;
    const int lines = a.assets.lineSlots(), areas = a.assets.areaSlots(), texts = a.assets.textSlots();
    for (int bad : {-1, 1 << 30}) {
        // For -1 the index goes in unchanged; for the large value it is replaced by the slot
        // count, the first index past the end. With 10 line slots, GetPen is asked for -1 and then
        // 10. The last three getters take the large value directly.
        EXPECT_FALSE(a.assets.GetPen(bad < 0 ? bad : lines, 1.0)) << bad;
        EXPECT_FALSE(a.assets.GetBackgroundPen(bad < 0 ? bad : lines, 1.0)) << bad;
        EXPECT_FALSE(a.assets.GetBrush(bad < 0 ? bad : areas)) << bad;
        EXPECT_FALSE(a.assets.GetFont(bad < 0 ? bad : texts)) << bad;
        EXPECT_FALSE(a.assets.GetFontMetrics(bad)) << bad;
        EXPECT_FALSE(a.assets.GetTextPen(bad)) << bad;
        EXPECT_FALSE(a.assets.GetTextOutlinePen(bad)) << bad;
    }
    // A refused index must not have grown the cache.
    EXPECT_EQ(a.assets.lineSlots(), lines);
}

TEST(EncRenderAssets, FixedPenOrTheLineDefinitionsAndViewBoxes) {
    Assets a;
    const JubRenderAssetsPtr assets(new JubRenderAssets(a.o.p));
    const QBrushPtr brush(new QBrush(Qt::red));
    JubEncRenderAssets byBrush(assets, brush);
    EXPECT_FALSE(byBrush.hasPen());
    EXPECT_TRUE(byBrush.hasBrush());
    EXPECT_FALSE(byBrush.hasOverlayBrush() || byBrush.hasAreaImage() || byBrush.hasLineImage());
    int line = 0;
    while (line < assets->lineSlots() && !a.o.p->GetPen(line, 1.0f)) line++;
    ASSERT_LT(line, assets->lineSlots());
    EXPECT_TRUE(byBrush.GetPen(line, 1.0f));
    // The same pointer, not just an equal pen: without a fixed pen the request goes through to the
    // shared cache.
    EXPECT_EQ(byBrush.GetPen(line, 1.0f), assets->GetPen(line, 1.0));
    EXPECT_FALSE(byBrush.hasViewBox());
    EXPECT_FALSE(byBrush.hasOverlayViewBox());
    byBrush.setViewBox(QRect(0, 0, 0, 5));
    // A rectangle of zero width counts as no view box, even with a height of 5; one pixel of width
    // is enough.
    EXPECT_FALSE(byBrush.hasViewBox());
    byBrush.setViewBox(QRect(0, 0, 1, 5));
    EXPECT_TRUE(byBrush.hasViewBox());

    const QPenPtr pen(new QPen(Qt::blue));
    const JubEncRenderAssets byPen(assets, pen, brush);
    // This index has a pen of its own in the line definitions, so the result shows that the fixed
    // pen takes precedence.
    EXPECT_EQ(byPen.GetPen(line, 1.0f), pen);
    EXPECT_FALSE(byPen.GetDepthBrush(JubDepth(1.0), JubDepth(2.0)));
}

}  // namespace

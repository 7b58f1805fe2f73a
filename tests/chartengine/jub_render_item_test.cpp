// Render items: constructors and copies, text accessors and anchors, the level test, angled
// labels, the sort order and the debug strings.

#include "chartengine/render/jub_render_item.h"

#include <gtest/gtest.h>

#include <QtCore/QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <set>
#include <thread>

#include "chartengine/files/jub_exception.h"
#include "chartengine/render/jub_presentation.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_records.h"
#include "render_test_util.h"
#include "tile_test_util.h"

using namespace JubLib;
using namespace tessix_test;

namespace {

// Text styles: 0 point, 1 line, 2 splined, 3 upper-cased point; all left-justified.
struct LabelChart {
    // The presentation is taken from this chart's file, so the chart is declared first: members
    // are destroyed in reverse order, and the presentation handle is gone before the chart closes.
    chart_test::OpenChart chart;
    JubPresentationPtr presentation;
    LabelChart() {
        chart_test::guiApp();
        ChartWriter w = tileFeatureChart({DefinitionRecord()});
        Bytes texts;
        // Three header values, 12 bytes in all, then one 28-byte record per style in the loop's
        // order. A style's index is its place in that list, so a style inserted in the middle
        // would shift the indices the tests use.
        texts.i32(12).u32(0).i32(28);
        for (uint8_t type : {0, 1, 2, 0})
            texts.raw(textDefinition(1, 0, -1, -1, 5, type, 0, 0, 127, 10, 0, 0));
        std::vector<uint8_t> upper = texts.data();
        // The header takes 12 bytes and the three records before this one take 3 * 28 = 84, so the
        // record begins at byte 96 and its flag is byte 96 + 19 = 115. Apart from that flag, style
        // 3 is the same record as style 0.
        upper[12 + 3 * 28 + 19] = 1;  // UpperCase of style 3
        w.setChain(
            ChainField::Presentation,
            w.chain({dataBlock(776, upper),
                     dataBlock(774, Bytes().i32(8).i32(20).raw(vectorOptions(1, 3, 0, 0, 0)).data())}));
        // The presentation chain has to be in the writer by now, because what the file offers on
        // the next line is read from what is opened here.
        chart.open(w);
        presentation = chart.file->GetPresentation();
    }
};

TEST(RenderItem, ConstructorsStartFromTheDefaults) {
    chart_test::guiApp();
    const JubRenderItem plain(7, 2.5, JubFeatureTypes_DepthArea), byDefault;
    const JubQImagePtr picture(new QImage(4, 2, QImage::Format_ARGB32));
    const JubRenderItem image(1, 0, JubFeatureTypes_General, {},
                              RenderImageInfoPtr(new RenderImageInfo(4, 2, -3, 5, picture, 0)), 9);
    const QFontPtr font(new QFont("DejaVu Sans"));
    font->setPixelSize(12);
    // The last constructor argument is the render order for an image item, 9 above, but the text
    // grouping for a text item, 4 here. A null font is allowed and gives the unmeasured label
    // further down.
    const auto label = [&](const QString& text, QFontPtr f) {
        return JubRenderItem(
            1, 0, JubFeatureTypes_ENC_Point, {},
            RenderTextInfoPtr(new RenderTextInfo(text, JubTextJustificationType_Left,
                                                 JubTextJustificationType_Left, 10, 0, 0, 0, f, {}, {})),
            4);
    };
    EXPECT_EQ(byDefault.m_textGrouping, 127);
    EXPECT_EQ(byDefault.m_featureType, JubFeatureTypes_General);
    EXPECT_FLOAT_EQ(byDefault.m_zOrder, -100.0f);
    EXPECT_EQ(byDefault.m_maxLevel, -1);
    EXPECT_EQ(byDefault.m_minLevel, 0);
    EXPECT_TRUE(byDefault.m_textRectangle.isNull());
    // A fresh item reads as having an empty list and not a null one, so callers may ask for its
    // size without a null test.
    EXPECT_TRUE(byDefault.m_positions && byDefault.m_positions->isEmpty());
    EXPECT_FALSE(byDefault.NeedsRendering());
    EXPECT_EQ(plain.m_textGrouping, 0);
    EXPECT_FLOAT_EQ(plain.m_zOrder, 2.5f);
    EXPECT_TRUE(image.m_hasImage);
    EXPECT_EQ(image.m_renderOrder, 9);
    // The item keeps the image's offsets with both signs turned: x -3 becomes 3 and y 5 becomes
    // -5.
    EXPECT_EQ(image.m_iconPixelOffset.x, 3);
    EXPECT_EQ(image.m_iconPixelOffset.y, -5);
    const JubRenderItem empty = label("", font), named = label("Buoy", font), unmeasured = label("Buoy", {});
    // An empty text leaves both flags unset even though a font is given, so the item does not pass
    // for one with a label.
    EXPECT_FALSE(empty.m_hasEncText || empty.m_textLocationSet);
    EXPECT_TRUE(named.m_hasEncText && named.m_textLocationSet);
    EXPECT_GT(named.m_textRectangle.width(), 10);
    EXPECT_EQ(named.m_textGrouping, 4);
    // Without a font there is nothing to measure with: the rectangle stays null and the offset
    // zero, and nothing is thrown.
    EXPECT_TRUE(unmeasured.m_textRectangle.isNull());
    EXPECT_EQ(unmeasured.m_textPixelOffset.x, 0);

    // Text infos: offsets narrowed to eight bits, the vertical one negated; definitions trim.
    const RenderTextInfo narrowed(" a ", JubTextJustificationType_Right, JubTextJustificationType_Left, 12, 3,
                                  200, 5, {}, {}, {});
    // 200 does not fit a signed eight-bit number and wraps to 200 - 256 = -56. The vertical 5
    // fits, so only its sign turns.
    EXPECT_EQ(narrowed.horizontalOffset(), -56);
    EXPECT_EQ(narrowed.vertifcalOffset(), -5);
    EXPECT_EQ(narrowed.text(), " a ");
    JubTextDefinitionStruct definition;
    definition.TextJustification = JubTextJustificationType_Centered;
    definition.UpperCase = 1;
    const RenderTextInfo defined(" a ", definition);
    EXPECT_EQ(defined.text(), "a");
    // Upper case travels as a flag: text() above still gives the small letter, trimmed but not
    // converted.
    EXPECT_TRUE(defined.displayUpperCase());
    EXPECT_EQ(defined.textVerticalJustification(), 0);
    EXPECT_EQ(RenderTextInfo().backgroundTransparency(), 100);
}

TEST(RenderItem, TextAnchorOfAJustifiedText) {
    chart_test::guiApp();
    // A font whose metrics give ascent 11 and height 14.
    QFontPtr font;
    // The expected y values below hold for these two metrics alone, and the pixel size that yields
    // them depends on the installed font, so the size is searched for instead of fixed.
    for (int size = 6; size < 30 && !font; size++) {
        QFont f("DejaVu Sans");
        f.setPixelSize(size);
        const QFontMetrics m(f);
        if (m.ascent() == 11 && m.height() == 14) font.reset(new QFont(f));
    }
    // GTEST_SKIP leaves the test function, so the null font is not dereferenced on the next line.
    if (!font) GTEST_SKIP() << "no DejaVu Sans size with ascent 11 and height 14";
    const QFontMetricsPtr metrics(new QFontMetrics(*font));
    const QRect wide21(0, -10, 21, 12);
    const struct {
        JubTextJustificationType justification;
        Int16 horizontal, vertical;
        int x, y;
    } cases[] = {
        {JubTextJustificationType_Centered, 0, 0, 10, -8},
        {JubTextJustificationType_Left, 0, 0, 0, -8},
        {JubTextJustificationType_Right, 3, -2, 18, -6},
    };
    // The text is 21 wide: centred it is anchored at 21 / 2 = 10 in whole numbers, left-justified
    // at 0, and right-justified with an offset of 3 at 21 - 3 = 18. The vertical offset of -2
    // moves y from -8 to -6, because the info stores it negated.
    for (const auto& c : cases) {
        const RenderTextInfo info("x", c.justification, JubTextJustificationType_Left, 10, 0, c.horizontal,
                                  c.vertical, font, {}, {});
        const JubPixelPoint p = info.GetTextAnchor(wide21, metrics);
        EXPECT_EQ(p.x, c.x) << c.justification;
        EXPECT_EQ(p.y, c.y) << c.justification;
    }
    // A justification value that the anchor cannot place has to throw; a silent default would put
    // the label in a plausible but wrong spot.
    const RenderTextInfo odd("x", (JubTextJustificationType)3, JubTextJustificationType_Left, 10, 0, 0, 0,
                             font, {}, {});
    EXPECT_EQ(chart_test::thrownText([&] { odd.GetTextAnchor(wide21, metrics); }),
              "invalid text justification");
}

// Texts are measured once per font and text: items of one text in other fonts, and a font
// changed after its first use, still get their own font's measures.
TEST(RenderItem, TextsMeasuredPerFont) {
    chart_test::guiApp();
    const QFontPtr small(new QFont("DejaVu Sans")), large(new QFont("DejaVu Sans")),
        changed(new QFont("DejaVu Sans"));
    small->setPixelSize(10);
    large->setPixelSize(24);
    changed->setPixelSize(10);
    // The second round meets texts and fonts that were all measured in the first, so a measure
    // remembered under the text alone, or under a font's earlier size, shows up as a mismatch with
    // the fresh metrics below.
    for (int round = 0; round < 2; round++)
        for (const QFontPtr& font : {small, large, changed})
            for (const QString text : {"No 3", "Sound anchorage", "No 3"}) {
                const RenderTextInfoPtr info(new RenderTextInfo(text, JubTextJustificationType_Centered,
                                                                JubTextJustificationType_Left, 10, 0, 2, 3,
                                                                font, {}, {}));
                const JubRenderItem item(1, 0, JubFeatureTypes_ENC_Point, {}, info, 4);
                const QFontMetricsPtr metrics(new QFontMetrics(*font));
                EXPECT_EQ(item.m_textRectangle,
                          metrics->boundingRect(QRect(), Qt::AlignLeft | Qt::AlignBottom, text))
                    << text.toStdString() << " " << font->pixelSize();
                const JubPixelPoint anchor = info->GetTextAnchor(metrics);
                EXPECT_EQ(item.m_textPixelOffset.x, anchor.x) << text.toStdString();
                EXPECT_EQ(item.m_textPixelOffset.y, anchor.y) << text.toStdString();
                // The first label in this font is measured at 10 pixels, then the same font object
                // grows to 30. The repeated "No 3" two texts later therefore has the same font
                // pointer and the same text but must get the larger rectangle.
                if (round == 0 && font == changed) changed->setPixelSize(30);
            }
}

TEST(RenderItem, CopiesOwnTheirPlacementsAssignedItemsShareThem) {
    JubRenderItem source;
    source.AddRenderPosition(JubRenderPosition({0.25, 0.5}, 0.0f));
    const JubRenderItem copy(source);
    // A copy carries its source's number, even though making it moves the counter on, as the check
    // of the counter below shows.
    EXPECT_EQ(copy.m_uniqueId, source.m_uniqueId);
    JubRenderItem assigned;
    assigned = source;
    JubRenderItem moved(copy);
    moved.AdjustRenderPositions(QTransform::fromTranslate(1, 0));
    EXPECT_DOUBLE_EQ(copy.m_positions->at(0).m_location.x, 0.25);
    EXPECT_DOUBLE_EQ(moved.m_positions->at(0).m_location.x, 1.25);
    // Scaling through the assigned item moves the source as well, from 0.25, 0.5 to 0.5, 1.0,
    // since assignment shares one list. Code that wants to move an item alone has to
    // copy-construct it.
    assigned.AdjustRenderPositions(QTransform::fromScale(2, 2));
    EXPECT_DOUBLE_EQ(source.m_positions->at(0).m_location.x, 0.5);
    EXPECT_DOUBLE_EQ(source.m_positions->at(0).m_location.y, 1.0);

    // The same holds for items that never had a placement: the copy's list is its own, the
    // assigned item's is shared, and a copy still takes a number from the counter.
    const JubRenderPosition at({0.75, 0.125}, 1.0f);
    JubRenderItem bare;
    // Read after the first item exists and right before the copy, so the difference of one belongs
    // to the copy. No other thread may be making items at this point.
    const UInt32 before = RenderItemBase::UNIQUE_ID.load();
    JubRenderItem bareCopy(bare);
    EXPECT_EQ(RenderItemBase::UNIQUE_ID.load(), before + 1);
    JubRenderItem bareAssigned;
    bareAssigned = bare;
    bareCopy.AddRenderPosition(at);
    EXPECT_EQ(bare.RenderPositionCount(), 0);
    bare.AddRenderPosition(at);
    EXPECT_EQ(bareCopy.RenderPositionCount(), 1);
    EXPECT_EQ(bareAssigned.RenderPositionCount(), 1);
    EXPECT_EQ(bareAssigned.GetRenderPositions(), bare.GetRenderPositions());
    JubRenderItem handed;
    const JubRenderPositionVectorPtr list(new QList<JubRenderPosition>{at});
    handed.SetRenderPositions(list);
    EXPECT_EQ(handed.GetRenderPositions(), list);
    EXPECT_EQ(JubRenderItem(handed).RenderPositionCount(), 1);
    EXPECT_NE(JubRenderItem(handed).GetRenderPositions(), list);
    // A null list is a state of its own, and a copy keeps it null instead of turning it into an
    // empty list.
    handed.SetRenderPositions({});
    EXPECT_FALSE(JubRenderItem(handed).m_positions);

    // Items made on two tasks at once still get distinct numbers.
    std::vector<UInt32> a(5000), b(5000);
    // Each thread writes its own vector, and the first is joined before its vector is read, so the
    // counter is the one thing contended for. A number handed out twice would leave the set
    // smaller than 5000 + 5000.
    std::thread first([&] {
        for (UInt32& id : a) id = JubRenderItem().m_uniqueId;
    });
    for (UInt32& id : b) id = JubRenderItem().m_uniqueId;
    first.join();
    std::set<UInt32> all(a.begin(), a.end());
    all.insert(b.begin(), b.end());
    EXPECT_EQ(all.size(), 10000u);
}

TEST(RenderItem, APlacementHeldInPlaceReadsAsAListOfOneAndIsCopiedWithTheItem) {
    const JubRenderPosition at({0.25, 0.5}, 0.5f), next({0.75, 0.125}, 0.0f);
    const auto same = [](const JubRenderPosition& a, const JubRenderPosition& b) {
        return a.m_location.x == b.m_location.x && a.m_location.y == b.m_location.y &&
               a.m_angleRad == b.m_angleRad;
    };

    // Read in place, nothing is made; read as a list, the list holds it.
    JubRenderItem held;
    // span() and peek() look without making a list, while GetRenderPositions() makes one, so the
    // order of the checks matters: the peek for null has to come before the list is asked for.
    held.m_positions = JubRenderPositions(at);
    ASSERT_EQ(held.m_positions.span().size(), 1);
    EXPECT_TRUE(same(held.m_positions.span().front(), at));
    EXPECT_EQ(held.m_positions.peek(), nullptr);
    JubRenderItem copy(held);
    ASSERT_EQ(held.RenderPositionCount(), 1);
    EXPECT_TRUE(same(held.GetRenderPositions()->at(0), at));
    EXPECT_NE(held.m_positions.peek(), nullptr);

    // The copy taken before owns its placement: moving it leaves the source where it was, and
    // moving the source leaves the copy.
    copy.AdjustRenderPositions(QTransform::fromTranslate(1, 0));
    EXPECT_DOUBLE_EQ(copy.m_positions.span().front().m_location.x, 1.25);
    EXPECT_DOUBLE_EQ(held.m_positions->at(0).m_location.x, 0.25);
    held.AdjustRenderPositions(QTransform::fromScale(2, 2));
    EXPECT_DOUBLE_EQ(copy.m_positions.span().front().m_location.x, 1.25);

    // A copy of a list of one holds its placement in place, not the list.
    JubRenderItem listed;
    const JubRenderPositionVectorPtr list(new QList<JubRenderPosition>{at});
    listed.SetRenderPositions(list);
    const JubRenderItem fromList(listed);
    EXPECT_EQ(fromList.m_positions.peek(), nullptr);
    EXPECT_TRUE(same(fromList.m_positions.span().front(), at));
    EXPECT_NE(fromList.GetRenderPositions(), list);

    // Assigned from an item holding its placement in place, both share the list made of it.
    JubRenderItem source;
    source.m_positions = JubRenderPositions(at);
    JubRenderItem assigned;
    // Sharing needs a list, so assignment makes one of the source's single placement. Moving the
    // assigned item by 1 in y then shows in the source as 0.5 + 1 = 1.5.
    assigned = source;
    EXPECT_EQ(assigned.GetRenderPositions(), source.GetRenderPositions());
    assigned.AdjustRenderPositions(QTransform::fromTranslate(0, 1));
    EXPECT_DOUBLE_EQ(source.m_positions.span().front().m_location.y, 1.5);

    // Added placements: the first in place, a second makes the list of both in order; a moved-
    // from item has none left.
    JubRenderPositions added;
    EXPECT_TRUE(added.span().empty());
    added.add(at);
    EXPECT_EQ(added.peek(), nullptr);
    added.add(next);
    ASSERT_NE(added.peek(), nullptr);
    ASSERT_EQ(added->size(), 2);
    EXPECT_TRUE(same(added->at(0), at));
    EXPECT_TRUE(same(added->at(1), next));
    JubRenderItem moving;
    moving.m_positions = JubRenderPositions(at);
    const JubRenderItem moved(std::move(moving));
    EXPECT_TRUE(same(moved.m_positions.span().front(), at));
    EXPECT_TRUE(moving.m_positions.span().empty());

    // Items compare by their placements however they hold them.
    JubRenderItem a, b;
    // The orders of both items are equal, so the placements decide: y 0.125 comes before y 0.5.
    // The last check makes sure that comparing did not turn the placement held in place into a
    // list, which would cost an allocation for items being sorted.
    a.m_positions = JubRenderPositions(next);
    b.SetRenderPositions(JubRenderPositionVectorPtr(new QList<JubRenderPosition>{at}));
    EXPECT_TRUE(JubRenderItem::SortByZOrder(a, b));
    EXPECT_FALSE(JubRenderItem::SortByZOrder(b, a));
    EXPECT_EQ(a.m_positions.peek(), nullptr);
}

TEST(RenderItem, NeedsRenderingWithinItsLevels) {
    const struct {
        const char* what;
        sbyte minLevel, maxLevel;
        bool render, text;
        int level;
        bool want;
    } cases[] = {
        {"below the minimum", 12, -1, true, true, 10, false},
        {"no upper limit at -1", 0, -1, true, true, 30, true},
        {"no upper limit at 0", 0, 0, true, true, 30, true},
        {"above the maximum", 0, 9, true, true, 10, false},
        {"at the maximum", 0, 10, true, true, 10, true},
        {"hidden", 0, -1, false, true, 10, false},
        {"nothing to show", 0, -1, true, false, 10, false},
    };
    // Both ends of the level range are included, and a maximum of 0 or -1 means no upper end:
    // level 10 passes a maximum of 10 but not one of 9. An item within its levels still needs
    // something to show and its render flag set.
    for (const auto& c : cases) {
        JubRenderItem item;
        item.m_minLevel = c.minLevel;
        item.m_maxLevel = c.maxLevel;
        item.m_render = c.render;
        if (c.text) item.SetText("  Rock  ");
        EXPECT_EQ(item.NeedsRendering(c.level), c.want) << c.what;
        if (c.text) {
            EXPECT_EQ(item.m_text, "Rock");
        }
    }
    JubRenderItem blank;
    // Trimming comes before the test for a text, so blanks alone count as no text.
    blank.SetText("   ");
    EXPECT_FALSE(blank.m_hasText);
    EXPECT_TRUE(blank.m_text.isEmpty());
}

TEST(RenderItem, AngledTextsAndTextsByStyle) {
    LabelChart c;
    ASSERT_EQ(c.presentation->GetTextDefinitionCount(), 4);
    const RenderTextInfoPtr encText(new RenderTextInfo(
        "Pier", JubTextJustificationType_Left, JubTextJustificationType_Left, 10, 0, 0, 0, {}, {}, {}));
    const struct {
        const char* what;
        JubFeatureTypes type;
        Int32 style;
        bool plainText, encLabel;
        bool angled;
        const char* text;
    } cases[] = {
        {"contour without a plain text", JubFeatureTypes_DepthContour, 1, false, false, false, ""},
        {"contour with a text on a line style", JubFeatureTypes_DepthContour, 1, true, false, true, "rock"},
        // A valid style names the plain text, even an empty one.
        {"ENC point with only its own text", JubFeatureTypes_ENC_Point, 1, false, true, true, ""},
        {"splined", JubFeatureTypes_General, 2, true, false, true, "rock"},
        {"point style", JubFeatureTypes_General, 0, true, false, false, "rock"},
        {"upper-cased style", JubFeatureTypes_General, 3, true, false, false, "ROCK"},
        {"no style: the ENC text", JubFeatureTypes_ENC_Point, -1, true, true, false, "Pier"},
        {"style beyond the table", JubFeatureTypes_General, 4, true, false, false, ""},
    };
    // Whether a text is angled follows from the type of its style, 1 or 2 in the chart above. The
    // style index also picks the text: a valid index gives the plain one, -1 the ENC text, and 4,
    // one past the last style, an empty string.
    for (const auto& k : cases) {
        JubRenderItem item = k.encLabel ? JubRenderItem(1, 0, k.type, {}, encText, 0) : JubRenderItem();
        item.m_featureType = k.type;
        item.m_textStyleIndex = k.style;
        if (k.plainText) item.SetText("rock");
        EXPECT_EQ(item.IsAngledText(c.presentation), k.angled) << k.what;
        EXPECT_EQ(item.GetText(c.presentation), k.text) << k.what;
    }
    JubRenderItem item;
    item.SetText("rock");
    item.m_textStyleIndex = 1;
    // The style's type can be looked up only in a presentation, so without one even a line style
    // counts as not angled.
    EXPECT_FALSE(item.IsAngledText({}));
}

TEST(RenderItem, SortByZOrderIsAStrictWeakOrder) {
    // The fixed seed gives the same 400 items on every run, so a failure can be repeated.
    QRandomGenerator random(42);
    std::vector<JubRenderItem> items(400);
    for (JubRenderItem& item : items) {
        // About one item in twenty gets a NaN order. NaN compares false with everything, and a
        // plain less-than would then call it equal to all numbers and break the ordering. The few
        // distinct values make ties frequent.
        item.m_zOrder = (float)random.bounded(3) - (random.bounded(20) == 0 ? NAN : 0.0f);
        item.m_renderOrder = (byte)random.bounded(3);
        if (random.bounded(30) != 0)
            item.AddRenderPosition(
                JubRenderPosition({random.bounded(3) / 2.0, random.bounded(3) / 2.0}, 0.0f));
    }
    // All 160000 pairs are tried before the sort, since std::sort has undefined behaviour with a
    // comparison that contradicts itself.
    for (const JubRenderItem& a : items) {
        EXPECT_FALSE(JubRenderItem::SortByZOrder(a, a));
        for (const JubRenderItem& b : items)
            if (JubRenderItem::SortByZOrder(a, b)) {
                EXPECT_FALSE(JubRenderItem::SortByZOrder(b, a));
            }
    }
    std::sort(items.begin(), items.end(), JubRenderItem::SortByZOrder);
    for (size_t i = 1; i < items.size(); i++) {
        const JubRenderItem &a = items[i - 1], &b = items[i];
        ASSERT_FALSE(JubRenderItem::SortByZOrder(b, a)) << i;
        // Items with a NaN order go to the end: once one appears, its successors must be NaN too.
        if (std::isnan(a.m_zOrder)) {
            EXPECT_TRUE(std::isnan(b.m_zOrder));
        }
        // At equal z-order the placement decides, y first and then x. Render orders are random
        // here and are not consulted, so the check also fixes that they rank below the placement.
        if (a.m_zOrder == b.m_zOrder && !a.m_positions->isEmpty() && !b.m_positions->isEmpty()) {
            const JubTilePointF pa = a.m_positions->at(0).m_location, pb = b.m_positions->at(0).m_location;
            EXPECT_TRUE(pa.y < pb.y || (pa.y == pb.y && pa.x <= pb.x)) << i;
        }
    }
    JubRenderItem low, high;
    low.m_zOrder = -100;
    high.m_zOrder = 0;
    low.AddRenderPosition(JubRenderPosition({0.5, 0.9}, 0));
    high.AddRenderPosition(JubRenderPosition({0.5, 0.1}, 0));
    EXPECT_TRUE(JubRenderItem::SortByZOrder(low, high));
    // Both copies share order and placement, which leaves the render order as the last
    // tie-breaker.
    JubRenderItem first = high, second = high;
    first.m_renderOrder = 1;
    second.m_renderOrder = 2;
    EXPECT_TRUE(JubRenderItem::SortByZOrder(first, second));
    EXPECT_FALSE(JubRenderItem::SortByZOrder(second, first));
}

TEST(RenderItem, DebugStrings) {
    JubRenderItem item;
    // The number comes from a counter shared by all items of the process, so the expected text
    // takes it from the item instead of naming one.
    EXPECT_EQ(item.ToString(),
              QString("feature: 0, (no text), textIndex: -1, (no icon), (no depth), UniqueId: %1")
                  .arg(item.m_uniqueId));
    item.SetText("Rock");
    item.m_hasIcon = true;
    item.m_iconIndex = 3;
    item.SetDepth(JubDepth::FromMeters(12.5));
    item.AddRenderPosition(JubRenderPosition({0.5, 0.25}, 1.5f));
    EXPECT_EQ(item.ToStringWithLocations(),
              QString("feature: 0, text: Rock, textIndex: -1, iconIndex: 3, depth: 12.5, UniqueId: %1 "
                      "JubRenderPosition:: location: (0.5,0.25), angle(rad): 1.5")
                  .arg(item.m_uniqueId));
}

}  // namespace

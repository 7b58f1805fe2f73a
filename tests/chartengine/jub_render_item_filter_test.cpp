// The frame's per-tile render item cache and its label declutter over the whole frame.
#include <gtest/gtest.h>

#include <random>

#include "chartengine/render/jub_color_table.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_text_box_cache.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "chartengine/tiles/web_mercator.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_layers.h"
#include "fixtures/chart_tiles.h"
#include "fixtures/test_util.h"
#include "render_test_util.h"
#include "tile_test_util.h"

using namespace JubLib;
using namespace tessix_test;

namespace {

// Text styles: 0 point, 1 line, 2 point shown at levels 5 and 6 only.
struct FilterChart {
    // Members are destroyed in reverse order, so the frame goes first, then the set, and the
    // opened chart outlives both.
    chart_test::OpenChart chart;
    JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    JubFrame frame;
    // Column 4, row 4 at level 3, where the world is 8 tiles across. The view set up below is
    // centred on it.
    const JubTileId tile{4, 4, 3};

    explicit FilterChart(const std::string& ini = "") {
        // The Qt application object has to exist before fonts are used, and measuring a label
        // needs them.
        chart_test::guiApp();
        ChartWriter w = tileFeatureChart({DefinitionRecord()});
        Bytes texts;
        texts.i32(12).u32(0).i32(28);
        texts.raw(textDefinition(1, 0, -1, -1, -1, 0, 0, 0, 127, 10, 0, 0));
        texts.raw(textDefinition(1, 0, -1, -1, -1, 1, 0, 0, 127, 10, 0, 0));
        texts.raw(textDefinition(1, 0, -1, -1, -1, 0, 0, 5, 6, 10, 0, 0));
        w.setChain(
            ChainField::Presentation,
            w.chain({dataBlock(776, texts.data()),
                     dataBlock(774, Bytes().i32(8).i32(20).raw(vectorOptions(1, 3, 0, 0, 0)).data())}));
        // One empty tile at the root: every frame tile of the view draws from it.
        TileTree tree;
        TileEntry root;
        root.block = w.add(dataBlock(516, vectorTilePayload(VectorTile())));
        tree.tiles.push_back(root);
        addTileIndex(w, tree, TileIndexKind::QuadTree);
        addLayers(w, {{"L0", "Layer 0"}});
        // The options go into the chart's directory before the chart is opened, so they are in
        // place by the time anything reads them.
        if (!ini.empty()) writeFile(chart.dir.file("jub.ini"), "[JubLib]\n" + ini + "\n");
        chart.open(w);
        set->AddFile(chart.file);
        frame.SetFile(set);
        const double ec = WebMercator::ec;
        JubMMPointF c;
        // The middle of tile (4, 4, 3): 4.5 of 8 columns is 0.0625 of the world east of the
        // centre. The y term is turned round because tile rows count downwards while Mercator y
        // grows upwards.
        c.x = (4.5 / 8 - 0.5) * ec, c.y = (0.5 - 4.5 / 8) * ec;
        // At this scale a level 3 tile is 256 pixels wide, so in the 512 pixel frame the tile
        // covers pixels 128 to 384 both ways. A label at fraction 0.3 is thus anchored at 128 +
        // 76.8 = 204.8.
        frame.SetView(JubViewPtr(new JubView(512, 512, ec / (256.0 * 8), 0, c, 256)));
    }
    // A label at a tile fraction.
    JubRenderItem label(const QString& text, double x, double y, int style = 0, bool icon = false) {
        // The 7 is the feature id, which the declutter test expects back in the frame's plotted
        // items.
        JubRenderItem i(7, 0, JubFeatureTypes_ENC_Point);
        i.m_jubFile = chart.file;
        i.SetText(text);
        i.m_textStyleIndex = style;
        i.m_hasIcon = icon;
        i.AddRenderPosition(JubRenderPosition({x, y}, 0));
        return i;
    }
    // The filter gets a list of its own, but the frame is shared: boxes and texts taken by one
    // call still count in the next until Clear is called.
    JubRenderItemVectorPtr filter(QList<JubRenderItem> items, JubTileId id = {4, 4, 3}) {
        return frame.FilterRenderItems(id, chart.file, JubViewOptionsPtr(),
                                       JubRenderItemVectorPtr(new QList<JubRenderItem>(items)));
    }
    // The label's frame rectangle width in tile fractions.
    double widthOf(const JubRenderItem& item) {
        // Measured with margin 0, so the width is that of the text box alone, without the room an
        // outline or icon would add.
        const QRect r = item.GetTextCollisionRectangle(chart.file->GetPresentation(),
                                                       *frame.GetRenderAssetsMap()->at(chart.file),
                                                       frame.m_view->TileToFrame(tile), 0);
        // m11 is the horizontal scale, the pixels per whole tile. A box of 32 pixels on a 256
        // pixel tile gives 0.125.
        return (r.width()) / frame.m_view->TileToFrame(tile).m11();
    }
};

// The items are blank. The cache test tells lists apart by pointer, and n only makes them differ
// in size.
JubRenderItemVectorPtr items(int n) {
    return JubRenderItemVectorPtr(new QList<JubRenderItem>(n, JubRenderItem()));
}

TEST(RenderItemCache, KeepsTheItemsOfTheLast200Tiles) {
    JubFrame frame;
    const JubRenderItemVectorPtr first = items(1);
    frame.saveRenderItems(JubTileId(0, 0, 9), 0, first);
    frame.saveRenderItems(JubTileId(0, 0, 9), 0, items(2));
    // This compares shared pointers, so it holds only if the first list itself was kept and the
    // second save for the tile was ignored.
    EXPECT_EQ(frame.m_renderItems.value(JubTileId(0, 0, 9)), first);
    // The repeated save must not queue the id again, or the tile would count twice towards the
    // limit.
    EXPECT_EQ(frame.m_cachedTileIds.size(), 1);
    // With the tile saved above this makes 201 different ids, one over the limit, so just the
    // oldest, column 0, has to go.
    for (int i = 1; i <= 200; i++) frame.saveRenderItems(JubTileId(i, 0, 9), 0, items(1));
    EXPECT_FALSE(frame.m_renderItems.contains(JubTileId(0, 0, 9)));
    EXPECT_TRUE(frame.m_renderItems.contains(JubTileId(1, 0, 9)));
    EXPECT_EQ(frame.m_renderItems.size(), 200);
    EXPECT_EQ(frame.m_cachedTileIds.size(), 200);
    // A tile the frame has not drawn: null, stored, so that a later save is ignored.
    const JubTileId undrawn(3, 3, 12);
    EXPECT_FALSE(frame.getRenderItems(undrawn, 0));
    EXPECT_TRUE(frame.m_renderItems.contains(undrawn));
    frame.saveRenderItems(undrawn, 0, items(3));
    EXPECT_FALSE(frame.m_renderItems.value(undrawn));
    // Null items and a null file still give a list, an empty one, so the result can be read
    // without a null check.
    EXPECT_TRUE(frame.FilterRenderItems(undrawn, JubFilePtr(), {}, JubRenderItemVectorPtr())->isEmpty());
}

TEST(RenderItemFilter, DeclutterOverTheFrame) {
    FilterChart f;
    // The order of the list decides who wins. Alpha comes first and takes the spot that Bravo and
    // Linked also want.
    const JubRenderItem a = f.label("Alpha", 0.3, 0.3);
    const double w = f.widthOf(a);
    ASSERT_GT(w, 0);
    JubRenderItem iconOnly(7, 0, JubFeatureTypes_ENC_Point);
    iconOnly.m_jubFile = f.chart.file;
    iconOnly.m_hasIcon = true;
    iconOnly.AddRenderPosition(JubRenderPosition({0.3, 0.3}, 0));
    JubRenderItem linked = f.label("Linked", 0.3, 0.3, 0, true);
    linked.m_linkTextAndIcon = true;
    JubRenderItem lineText = f.label("Line", 0.8, 0.8, 1);
    lineText.m_featureType = JubFeatureTypes_General;
    JubRenderItem deep = f.label("Deep", 0.1, 0.9);
    // The view shows level 3, so a minimum of 4 hides the whole item.
    deep.m_minLevel = 4;

    // The extra 0.02 is about 5 pixels of a 256 pixel tile. That is less than the 8 an icon adds,
    // so Near fits here because it has no icon.
    const JubRenderItem near = f.label("Near", 0.3 + w + 0.02, 0.3);
    // Six pixels right of Near: only its icon's margin of 8 reaches it.
    const double boxedX = 0.3 + w + 0.02 + f.widthOf(near) + 6.0 / 256;
    const JubRenderItemVectorPtr out =
        f.filter({a, iconOnly, f.label("Bravo", 0.3, 0.3, 0, true), linked, near,
                  f.label("Boxed", boxedX, 0.3, 0, true), f.label("Free", boxedX, 0.6), lineText,
                  f.label("Later", 0.6, 0.1, 2, true), deep});
    QStringList got;
    // A question mark would show an item that came through with neither text nor icon, which the
    // filter should have dropped.
    for (const JubRenderItem& i : *out) got << (i.HasText() ? i.m_text : i.m_hasIcon ? "icon" : "?");
    // Bravo collides (its icon stays), Linked goes with its text, Near fits, Boxed's icon margin
    // reaches Near, the line text of a general feature and the style out of level go, Deep is
    // below its level.
    EXPECT_EQ(got, (QStringList{"Alpha", "icon", "icon", "Near", "icon", "Free", "icon"}));
    // Alpha, Near and Free: only accepted texts are recorded, so the four icons that came through
    // are not counted.
    EXPECT_EQ(f.frame.m_plottedItems.size(), 3);
    EXPECT_EQ(f.frame.m_plottedItems[0].m_sourceTile, f.tile);
    EXPECT_EQ(f.frame.m_plottedItems[0].m_featureId, 7);
    // A textless copy; the raw item keeps its text.
    EXPECT_TRUE((*out)[2].m_text.isEmpty());
    EXPECT_FALSE((*out)[2].m_hasText);
    // What was accepted stays taken for the rest of the frame.
    EXPECT_TRUE(f.filter({f.label("Other", 0.3, 0.3)})->isEmpty());
    // Clear forgets the taken boxes, so the same label at the same spot is accepted again.
    f.frame.Clear();
    EXPECT_EQ(f.filter({f.label("Other", 0.3, 0.3)})->size(), 1);
}

// A crowded frame: labels of repeated and distinct texts (plain, overhanging, of other scripts),
// with and without icons, over one tile, against a declutter that lays out every
// label whole and checks it against every label placed before it.
TEST(RenderItemFilter, CrowdedLabelsAsEveryBoxChecked) {
    FilterChart f;
    // The fixed seed repeats the layout from run to run. Another standard library may place the
    // labels differently, which does no harm because the expected result is worked out from the
    // same items.
    std::mt19937 rng(158);
    const QStringList names = {"Wreck",      "Buoy 3",       "AVAVA",   "ff",        "_j_",
                               "\u03a9mega", "\u65e5\u672c", "Pier 12", "\u00c5land"};
    std::uniform_real_distribution<double> place(0.02, 0.98);
    QList<JubRenderItem> items;
    for (int i = 0; i < 400; i++) {
        // Every third label takes one of the nine names in turn, for example i = 30 gives 10 % 9 =
        // 1, "Buoy 3". The others get a text of their own, so repeated and unique texts are mixed.
        const QString text = i % 3 ? QString("Mark %1").arg(i) : names[i / 3 % names.size()];
        items.append(f.label(text, place(rng), place(rng), i % 7 == 0 ? 2 : 0, i % 2 == 0));
    }
    // Emptied first, so that the size read after the filter counts this run's layouts alone.
    JubTextBoxCache::Clear();
    const JubRenderItemVectorPtr out = f.filter(items);
    // Read before the reference loop below, which measures labels itself and could add entries.
    const int inkLaidOut = JubTextBoxCache::Size();

    const JubPresentationPtr p = f.chart.file->GetPresentation();
    JubRenderAssets& assets = *f.frame.GetRenderAssetsMap()->at(f.chart.file);
    const QTransform toFrame = f.frame.m_view->TileToFrame(f.tile);
    const int maxLevel = f.frame.m_view->MaxLevel();
    std::vector<QRect> placed;
    QStringList want;
    for (const JubRenderItem& item : items) {
        const JubTextDefinitionStruct d = p->GetTextDefinition(item.m_textStyleIndex);
        // A maximum below 1 means no upper limit. Style 2 has a minimum of 5, so at level 3 its
        // text is hidden and takes no box, and only an icon can remain.
        if (maxLevel < d.MinLevel || (d.MaxLevel >= 1 && d.MaxLevel < maxLevel)) {
            if (item.m_hasIcon) want << "icon";
            continue;
        }
        // An outline counts only if it has a thickness and its colour is in the table. With an
        // icon as well the margin is 1 + 8 = 9 pixels.
        const int margin =
            (d.OutlineThickness != 0 && p->ColorTable() && p->ColorTable()->Contains(d.OutlineColorIndex)
                 ? 1
                 : 0) +
            (item.m_hasIcon ? 8 : 0);
        const QRect box = item.GetTextCollisionRectangle(p, assets, toFrame, margin);
        bool meets = false;
        for (const QRect& r : placed) meets = meets || box.intersects(r);
        if (!meets) {
            // The box is kept with its margin, so later labels must stay clear of the icon's room
            // too. A label reduced to its icon reserves nothing.
            placed.push_back(box);
            want << item.m_text;
        } else if (item.m_hasIcon) {
            want << "icon";
        }
    }
    QStringList got;
    for (const JubRenderItem& i : *out) got << (i.HasText() ? i.m_text : "icon");
    EXPECT_EQ(got, want);
    // Fatal on a mismatch, because the loop below indexes the plotted items up to the number of
    // placed boxes.
    ASSERT_EQ(f.frame.m_plottedItems.size(), (qsizetype)placed.size());
    for (size_t i = 0; i < placed.size(); i++)
        EXPECT_EQ(f.frame.m_plottedItems[(qsizetype)i].m_pixelLocation, placed[i]) << i;
    // Most labels were hidden before their ink was laid out.
    EXPECT_GT(placed.size(), 10u);
    // 228 different "Mark" texts pass the level check, so a filter that laid out each of them
    // would go over this limit.
    EXPECT_LT(inkLaidOut, 400 / 2);
}

TEST(RenderItemFilter, EncTextsLoseOnlyThePlainText) {
    FilterChart f;
    const RenderTextInfoPtr info(
        new RenderTextInfo("Pier", JubTextJustificationType_Left, JubTextJustificationType_Left, 10, 0, 0, 0,
                           QFontPtr(new QFont("DejaVu Sans", 10)), QPenPtr(new QPen), {}));
    JubRenderItem enc(7, 0, JubFeatureTypes_ENC_Point, f.chart.file, info, 0);
    enc.m_jubFile = f.chart.file;
    enc.m_hasIcon = true;
    enc.AddRenderPosition(JubRenderPosition({0.5, 0.5}, 0));
    JubRenderItem second = enc;
    // Set after the copy, so only the second item has a plain text besides the ENC text that both
    // carry.
    second.SetText("Pier");
    const JubRenderItemVectorPtr out = f.filter({enc, second});
    ASSERT_EQ(out->size(), 2);
    EXPECT_TRUE((*out)[1].m_hasEncText);
    // The same shared text info, not one built anew.
    EXPECT_EQ((*out)[1].GetTextInfo(), info);
    EXPECT_FALSE((*out)[1].m_hasText);
}

TEST(RenderItemFilter, UniqueTextsPerFrameAndPerTile) {
    const struct {
        std::string ini;
        int sameTile, nextTile;  // "Same" kept in the same call, and in the next tile's
    } cases[] = {
        {"", 2, 1},
        {"unique_string_per_tile=true", 1, 1},
        {"unique_string_per_frame=true", 1, 0},
    };
    for (const auto& c : cases) {
        // A new chart and frame for each case, so neither the options nor the texts already used
        // carry over.
        FilterChart f(c.ini);
        // The two labels are far apart, so only a rule on repeated texts can drop one, not a
        // collision.
        EXPECT_EQ(f.filter({f.label("Same", 0.1, 0.1), f.label("Same", 0.7, 0.7)})->size(), c.sameTile)
            << c.ini;
        // The right-hand neighbour, filtered without a Clear in between. Per tile the text may
        // appear again here, per frame it was already used by the first call.
        EXPECT_EQ(f.filter({f.label("Same", 0.4, 0.9)}, JubTileId(5, 4, 3))->size(), c.nextTile) << c.ini;
    }
}

// A drawn tile that hands over fixed items.
class ItemTile : public JubBaseVectorTile {
public:
    ItemTile(JubTileId id, JubFilePtr file, QList<JubRenderItem> items)
        : JubBaseVectorTile(id, file, 0, true) {
        m_renderItems = JubRenderItemVectorPtr(new QList<JubRenderItem>(items));
        // Marked as loaded, so the tile counts as finished although nothing was ever drawn into
        // it.
        m_loaded = true;
    }
    // Handing back the current value means there is no further z-order to draw.
    double GetNextObjectZOrder(double current) override { return current; }
    void Render(QPainter&, int, double, bool, bool, bool, QTransform) const override {}
    void Render(QPainter&, double, const JubTileId&, bool, bool, bool, QTransform) const override {}
    void PreRender(const JubTileId&, double) override {}
    JubRenderItemVectorPtr GetEncRenderItems() override { return JubRenderItemVectorPtr(); }
    void RenderZOrder(QPainter&, int, double, double, bool, QTransform) const override {}
    void RenderZOrder(QPainter&, double, double, const JubTileId&, bool, QTransform) const override {}
    void AddEncRenderItem(JubRenderItem, QSharedPointer<JubFeature>) override {}
};

TEST(RenderItemFilter, FrameCoordinatesOnCopies) {
    FilterChart f;
    const std::vector<JubFrameTilePtr> frameTiles = f.chart.file->GetFrameTiles(f.frame.m_view, 0);
    ASSERT_FALSE(frameTiles.empty());
    const JubFrameTilePtr frameTile = frameTiles.front();
    const JubTileId id = frameTile->getFrameTileId();
    const QSharedPointer<ItemTile> tile(new ItemTile(id, f.chart.file, {f.label("Fix", 0.25, 0.5)}));
    // Frame coordinates are counted in units of 256 pixels. For tile (4, 4, 3) the point would be
    // at pixel (192, 256), which gives (0.75, 1).
    const QPointF want = f.frame.m_view->TileToFrame(id).map(QPointF(0.25, 0.5)) / 256;
    // The second call uses the same tile object. Had the first converted the cached items in
    // place, they would be converted twice and land elsewhere.
    for (int call = 0; call < 2; call++) {
        // Each call declutters afresh, as a new frame would.
        f.frame.Clear();
        // Put in after the Clear, under the id the frame tile asks for, so the frame finds these
        // items.
        f.frame.m_cachedCompositeTiles.insert(id, tile);
        const JubRenderItemVectorPtr out = f.frame.GetFilteredRenderItemsInFrameCoordinates(frameTile, 0, {});
        ASSERT_EQ(out->size(), 1) << call;
        const JubTilePointF at = (*out)[0].GetRenderPositions()->first().m_location;
        EXPECT_NEAR(at.x, want.x(), 1e-5) << call;
        EXPECT_NEAR(at.y, want.y(), 1e-5) << call;
        const JubTilePointF cached = tile->GetRenderItems()->first().GetRenderPositions()->first().m_location;
        // Compared exactly, since the cached position must not have been written to at all.
        EXPECT_EQ(cached.x, 0.25);
        EXPECT_EQ(cached.y, 0.5);
    }
    // A null frame tile gives an empty list rather than a null one.
    EXPECT_TRUE(f.frame.GetFilteredRenderItemsInFrameCoordinates(JubFrameTilePtr(), 0, {})->isEmpty());
}

}  // namespace

// A chart's kept tiles serve a later load only where a new decode would make the same tile: the
// same block, tile, layer and load options, view options that ask for no reload and the same
// presentation generation; and only while a frame holds them, or they were held for one that went.

#include "chartengine/tiles/jub_kept_tiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "chartengine/query/jub_view_options.h"
#include "chartengine/tiles/jub_vector_tile.h"

using namespace JubLib;

namespace {

JubKeptTiles::Key key(Int64 offset) {
    return JubKeptTiles::Key{offset, 3, 5, 4, 1, JubTileOptions_RenderItems | JubTileOptions_FilterObjects};
}

TEST(KeptTilesTest, ATileServesOnlyTheLoadThatWouldDecodeItAgain) {
    const struct {
        std::string what;
        std::function<void(JubKeptTiles::Key&)> key;
        std::function<void(JubViewOptions&)> view;
        UInt64 generation;
        bool serves;
    } cases[] = {
        {"the same load", [](JubKeptTiles::Key&) {}, [](JubViewOptions&) {}, 7, true},
        {"options outside the chart's reload", [](JubKeptTiles::Key&) {},
         [](JubViewOptions& v) { v.setGpsTime(1700000000000); }, 7, true},
        {"a safety depth", [](JubKeptTiles::Key&) {}, [](JubViewOptions& v) { v.setSafetyDepth(5); }, 7,
         false},
        {"spot soundings off", [](JubKeptTiles::Key&) {}, [](JubViewOptions& v) { v.disableSpotSoundings(); },
         7, false},
        {"a theme switched since", [](JubKeptTiles::Key&) {}, [](JubViewOptions&) {}, 8, false},
        {"another block", [](JubKeptTiles::Key& k) { k.offset++; }, [](JubViewOptions&) {}, 7, false},
        // Equal as tile ids, but a world copy's tile lies elsewhere.
        {"the column in another world copy", [](JubKeptTiles::Key& k) { k.x += 16; }, [](JubViewOptions&) {},
         7, false},
        {"another layer", [](JubKeptTiles::Key& k) { k.layer = 2; }, [](JubViewOptions&) {}, 7, false},
        {"items only", [](JubKeptTiles::Key& k) { k.loadOptions |= JubTileOptions_ItemsOnly; },
         [](JubViewOptions&) {}, 7, false},
    };
    for (const auto& c : cases) {
        JubKeptTiles kept;
        const JubViewOptions decoded;
        const QSharedPointer<JubTileInterface> tile = JubVectorTile::Create();
        kept.keep(key(100), tile, &decoded, 7);
        JubKeptTiles::Key asked = key(100);
        c.key(asked);
        JubViewOptions now(decoded);
        c.view(now);
        EXPECT_EQ(kept.find(asked, &now, c.generation) == tile, c.serves) << c.what;
        // A tile that no longer serves its own key is let go.
        if (asked == key(100)) EXPECT_EQ(kept.size(), c.serves ? 1 : 0) << c.what;
    }
}

TEST(KeptTilesTest, OptionsChangedAfterTheDecodeAreNotTheOnesItWasDecodedUnder) {
    JubKeptTiles kept;
    JubViewOptions view;
    const QSharedPointer<JubTileInterface> tile = JubVectorTile::Create();
    kept.keep(key(100), tile, &view, 0);
    // The render assets' options are the caller's, changed in place.
    view.setOffsetMeters(1.5);
    EXPECT_FALSE(kept.find(key(100), &view, 0));
    // Without view options only a tile decoded without them serves.
    kept.keep(key(100), tile, nullptr, 0);
    EXPECT_FALSE(kept.find(key(100), &view, 0));
    kept.keep(key(100), tile, nullptr, 0);
    EXPECT_EQ(kept.find(key(100), nullptr, 0), tile);
}

TEST(KeptTilesTest, ATileServesWhileSomethingHoldsIt) {
    JubKeptTiles kept;
    const JubViewOptions view;
    QSharedPointer<JubTileInterface> drawn = JubVectorTile::Create();
    kept.keep(key(0), drawn, &view, 0);
    // A frame holds it, then lets it go: nothing else does.
    EXPECT_EQ(kept.find(key(0), &view, 0), drawn);
    const QWeakPointer<JubTileInterface> watched = drawn;
    drawn.clear();
    EXPECT_FALSE(watched.toStrongRef());
    EXPECT_FALSE(kept.find(key(0), &view, 0));
    EXPECT_EQ(kept.size(), 0);

    // Tiles of frames that went are held, the last MaxHeld of them; one held again counts as new.
    std::vector<QWeakPointer<JubTileInterface>> tiles;
    for (int i = 0; i < JubKeptTiles::MaxHeld; i++) {
        const QSharedPointer<JubTileInterface> tile = JubVectorTile::Create();
        kept.keep(key(i), tile, &view, 0);
        kept.hold(tile);
        tiles.push_back(tile);
    }
    kept.hold(tiles[0].toStrongRef());
    kept.hold(JubVectorTile::Create());
    EXPECT_EQ(kept.held(), JubKeptTiles::MaxHeld);
    EXPECT_TRUE(kept.find(key(0), &view, 0));
    EXPECT_FALSE(kept.find(key(1), &view, 0));
    EXPECT_FALSE(tiles[1].toStrongRef());
    EXPECT_TRUE(kept.find(key(2), &view, 0));
    kept.clear();
    EXPECT_EQ(kept.held(), 0);
    EXPECT_FALSE(tiles[0].toStrongRef());
}

TEST(KeptTilesTest, BeyondTheBoundTheTilesUsedLongestAgoAreForgotten) {
    JubKeptTiles kept;
    const JubViewOptions view;
    std::vector<QSharedPointer<JubTileInterface>> tiles;
    for (int i = 0; i < JubKeptTiles::MaxKnown; i++) {
        tiles.push_back(JubVectorTile::Create());
        kept.keep(key(i), tiles.back(), &view, 0);
    }
    EXPECT_TRUE(kept.find(key(0), &view, 0));
    kept.keep(key(-1), tiles[1], &view, 0);
    EXPECT_EQ(kept.size(), JubKeptTiles::MaxKnown);
    EXPECT_TRUE(kept.find(key(0), &view, 0));
    EXPECT_FALSE(kept.find(key(1), &view, 0));
    EXPECT_TRUE(kept.find(key(-1), &view, 0));
}

}  // namespace

#pragma once
// The vector tiles one chart has decoded, kept for the frames after the ones that decoded them. A
// chart window's frame is made anew whenever its render state is dropped (a symbol set or day
// and night switch, the window opened again), and its first render came back to the tiles the
// frame before had drawn; decoding them again was most of such a frame. A kept tile serves a
// later load of the same block, tile, layer and load options only while it is the tile a new
// decode would make: the view options it was decoded under ask for no chart reload against the
// current ones (the rule by which a frame keeps its own tiles), and the chart's presentation has
// not dropped its caches since (every theme switch does).
//
// The decoded tiles are known weakly: while frames hold them they cost nothing more, and another
// window's frame draws them too. What a frame that goes had in its tile set is held (the tiles of
// the last MaxHeld such), so that the next frame of the view finds them.

#include <QtCore/QMutex>
#include <QtCore/QSharedPointer>
#include <QtCore/QWeakPointer>
#include <list>
#include <unordered_map>

#include "chartengine/files/jub_types.h"

namespace JubLib {

class JubTileInterface;
class JubViewOptions;

class JubKeptTiles {
public:
    // Tiles held for frames that went, and tiles known (held or not) at most.
    static constexpr int MaxHeld = 192;
    static constexpr int MaxKnown = 4096;

    struct Key {
        Int64 offset = 0;             // of the tile's block
        int x = 0, y = 0, level = 0;  // the source tile as stored, its column unwrapped
        int layer = 0;
        unsigned int loadOptions = 0;
        bool operator==(const Key& o) const {
            return offset == o.offset && x == o.x && y == o.y && level == o.level && layer == o.layer &&
                   loadOptions == o.loadOptions;
        }
    };

    JubKeptTiles() = default;
    ~JubKeptTiles();
    JubKeptTiles(const JubKeptTiles&) = delete;
    JubKeptTiles& operator=(const JubKeptTiles&) = delete;

    // The tile kept under key when it is still there and serves these view options (null: a
    // load without any) and this presentation generation; else null, and a kept tile that no
    // longer serves is let go.
    QSharedPointer<JubTileInterface> find(const Key& key, const JubViewOptions* view, UInt64 generation);
    // Knows the tile decoded under these view options (copied when they differ from the last ones
    // kept) and generation, in place of any under key.
    void keep(const Key& key, const QSharedPointer<JubTileInterface>& tile, const JubViewOptions* view,
              UInt64 generation);
    // Holds a tile of a frame that goes; beyond MaxHeld the tiles held longest are let go.
    void hold(const QSharedPointer<JubTileInterface>& tile);
    void clear();
    // Tiles known and still there, and tiles held.
    int size() const;
    int held() const;

private:
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        QWeakPointer<JubTileInterface> tile;
        QSharedPointer<const JubViewOptions> view;
        UInt64 generation = 0;
    };
    using List = std::list<Entry>;

    mutable QMutex m_mutex;
    List m_known;  // most recently decoded or found first
    std::unordered_map<Key, List::iterator, KeyHash> m_index;
    std::list<QSharedPointer<JubTileInterface>> m_held;  // most recently held first
    QSharedPointer<const JubViewOptions> m_lastView;
};

}  // namespace JubLib

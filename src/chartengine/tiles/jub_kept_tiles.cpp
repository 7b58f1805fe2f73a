#include "chartengine/tiles/jub_kept_tiles.h"

#include <QtCore/QMutexLocker>
#include <algorithm>
#include <functional>

#include "chartengine/query/jub_view_options.h"
#include "chartengine/tiles/jub_tile_interface.h"

namespace JubLib {

namespace {

bool serves(const JubViewOptions* decoded, const JubViewOptions* now) {
    if (!decoded || !now) return decoded == now;
    return !decoded->NeedsChartReload(*now);
}

}  // namespace

size_t JubKeptTiles::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<Int64>()(k.offset);
    for (const size_t v : {(size_t)(unsigned)k.x, (size_t)(unsigned)k.y, (size_t)(unsigned)k.level,
                           (size_t)(unsigned)k.layer, (size_t)k.loadOptions})
        h = h * 1000003u ^ v;
    return h;
}

JubKeptTiles::~JubKeptTiles() = default;

QSharedPointer<JubTileInterface> JubKeptTiles::find(const Key& key, const JubViewOptions* view,
                                                    UInt64 generation) {
    QMutexLocker lock(&m_mutex);
    const auto found = m_index.find(key);
    if (found == m_index.end()) return {};
    const List::iterator entry = found->second;
    QSharedPointer<JubTileInterface> tile = entry->tile.toStrongRef();
    if (!tile || entry->generation != generation || !serves(entry->view.data(), view)) {
        m_known.erase(entry);
        m_index.erase(found);
        // Let go outside the lock: a tile's teardown takes long.
        lock.unlock();
        return {};
    }
    m_known.splice(m_known.begin(), m_known, entry);
    return tile;
}

void JubKeptTiles::keep(const Key& key, const QSharedPointer<JubTileInterface>& tile,
                        const JubViewOptions* view, UInt64 generation) {
    if (!tile) return;
    QMutexLocker lock(&m_mutex);
    // Tiles decoded one after another share one copy of the options they were decoded under.
    QSharedPointer<const JubViewOptions> copy;
    if (view) {
        if (!m_lastView || m_lastView->NeedsChartReload(*view))
            m_lastView = QSharedPointer<const JubViewOptions>(new JubViewOptions(*view));
        copy = m_lastView;
    }
    const auto found = m_index.find(key);
    if (found != m_index.end()) {
        m_known.erase(found->second);
        m_index.erase(found);
    }
    m_known.push_front(Entry{key, tile.toWeakRef(), copy, generation});
    m_index.emplace(key, m_known.begin());
    if ((int)m_known.size() <= MaxKnown) return;
    // Tiles gone first, then those used longest ago.
    for (auto it = m_known.begin(); it != m_known.end();) {
        if (it->tile.isNull()) {
            m_index.erase(it->key);
            it = m_known.erase(it);
        } else {
            ++it;
        }
    }
    while ((int)m_known.size() > MaxKnown) {
        m_index.erase(m_known.back().key);
        m_known.pop_back();
    }
}

void JubKeptTiles::hold(const QSharedPointer<JubTileInterface>& tile) {
    if (!tile) return;
    std::list<QSharedPointer<JubTileInterface>> gone;
    QMutexLocker lock(&m_mutex);
    const auto found = std::find(m_held.begin(), m_held.end(), tile);
    if (found != m_held.end())
        m_held.splice(m_held.begin(), m_held, found);
    else
        m_held.push_front(tile);
    while ((int)m_held.size() > MaxHeld) gone.splice(gone.end(), m_held, std::prev(m_held.end()));
}

void JubKeptTiles::clear() {
    std::list<QSharedPointer<JubTileInterface>> gone;
    QMutexLocker lock(&m_mutex);
    gone.swap(m_held);
    m_known.clear();
    m_index.clear();
    m_lastView.clear();
}

int JubKeptTiles::size() const {
    QMutexLocker lock(&m_mutex);
    return (int)std::count_if(m_known.begin(), m_known.end(),
                              [](const Entry& e) { return !e.tile.isNull(); });
}

int JubKeptTiles::held() const {
    QMutexLocker lock(&m_mutex);
    return (int)m_held.size();
}

}  // namespace JubLib

#pragma once
// The last few images made from a key, for drawings that every tile preparation asks for again
// (light sectors, area patterns, complex lines). Images are handed out shared and never changed;
// any thread may ask.

#include <deque>
#include <mutex>
#include <utility>

#include "chartengine/render/jub_render_types.h"

namespace JubLib {

template <typename Key>
class JubKeptImages {
public:
    explicit JubKeptImages(size_t capacity) : m_capacity(capacity) {}

    // The kept image of the key, else the one make() returns (null too), kept from now on.
    template <typename Make>
    JubQImagePtr get(const Key& key, Make&& make) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (const auto& k : m_kept)
                if (k.first == key) return k.second;
        }
        const JubQImagePtr image = make();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_kept.emplace_front(key, image);
        if (m_kept.size() > m_capacity) m_kept.pop_back();
        return image;
    }

private:
    const size_t m_capacity;
    std::mutex m_mutex;
    std::deque<std::pair<Key, JubQImagePtr>> m_kept;
};

}  // namespace JubLib

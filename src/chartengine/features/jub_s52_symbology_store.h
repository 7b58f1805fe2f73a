#pragma once
// The process-wide cache of S-52 instruction objects: a record becomes an object once, and every
// later feature naming the same instruction gets that object. Each chart file has its own
// dictionary, so an entry is keyed by the presentation it was made with as well as by the record's
// index and command; a presentation that has gone never matches a newer one at the same address.
// No lock: callers enter the chart engine one at a time.

#include <QtCore/QHash>
#include <QtCore/QSharedPointer>
#include <QtCore/QWeakPointer>
#include <functional>

#include "chartengine/features/jub_s52_symbology.h"

namespace JubLib {

class JubPresentation;

class JubS52SymbologyStore {
public:
    // Created empty on first use; the same store afterwards.
    static QSharedPointer<JubS52SymbologyStore> instance();

    // The cached object, else the factory's (entered also when empty); factory exceptions pass
    // through and leave the table as it was.
    JubS52SymbologyPtr Get(JubS52SymbologyStruct symbologyStruct,
                           QSharedPointer<JubRenderAssets> renderAssets);
    // Never creates; throws "Instruction not part of the store".
    JubS52SymbologyPtr Get(JubS52SymbologyStruct symbologyStruct,
                           QSharedPointer<JubRenderAssets> renderAssets) const;
    void Clear() { m_table.clear(); }
    // Drops what every object pre-rendered; the table stays.
    void ClearPrerenderedAssets();
    int count() const { return m_table.size(); }

    // What makes the objects the store does not hold yet: JubS52SymbologyFactory::Create, or for
    // tests one that records what it made; an empty one puts the factory back.
    typedef std::function<JubS52SymbologyPtr(const JubS52SymbologyStruct&,
                                             const QSharedPointer<JubRenderAssets>&)>
        Maker;
    void SetMaker(Maker maker) { m_maker = std::move(maker); }

    struct Key {
        const JubPresentation* presentation;
        UInt32 index;
        byte command;
        bool operator==(const Key& o) const {
            return presentation == o.presentation && index == o.index && command == o.command;
        }
    };

private:
    struct Entry {
        QWeakPointer<JubPresentation> presentation;
        JubS52SymbologyPtr object;
    };
    static Key keyOf(const JubS52SymbologyStruct& record,
                     const QSharedPointer<JubRenderAssets>& renderAssets);
    const Entry* find(const Key& key) const;

    QHash<Key, Entry> m_table;
    Maker m_maker;
};

inline size_t qHash(const JubS52SymbologyStore::Key& k, size_t seed = 0) {
    return qHashMulti(seed, (quintptr)k.presentation, k.index, k.command);
}

}  // namespace JubLib

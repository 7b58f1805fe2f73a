/*
 * Hands out S-52 symbology objects so that equal requests share one object. Both Get overloads
 * turn the record and the render assets into a key and look it up through find; on a miss the
 * non-const one makes an object and enters it, while the const one throws. An entry holds its
 * presentation by a weak reference only, so that reference does not keep the presentation alive.
 */
#include "chartengine/features/jub_s52_symbology_store.h"

#include "chartengine/files/jub_exception.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"

namespace JubLib {

QSharedPointer<JubS52SymbologyStore> JubS52SymbologyStore::instance() {
    static const QSharedPointer<JubS52SymbologyStore> store(new JubS52SymbologyStore);
    return store;
}

JubS52SymbologyStore::Key JubS52SymbologyStore::keyOf(const JubS52SymbologyStruct& record,
                                                      const QSharedPointer<JubRenderAssets>& renderAssets) {
    const JubPresentation* presentation = renderAssets ? renderAssets->presentation().data() : nullptr;
    return Key{presentation, record.InstructionIndex, record.Command};
}

const JubS52SymbologyStore::Entry* JubS52SymbologyStore::find(const Key& key) const {
    const auto it = m_table.constFind(key);
    if (it == m_table.constEnd()) return nullptr;
    // An entry of a presentation that has gone belongs to no chart any more.
    if (key.presentation && it->presentation.isNull()) return nullptr;
    // The pointer aims into the hash, so use it before the table next changes.
    return &*it;
}

JubS52SymbologyPtr JubS52SymbologyStore::Get(JubS52SymbologyStruct symbologyStruct,
                                             QSharedPointer<JubRenderAssets> renderAssets) {
    const Key key = keyOf(symbologyStruct, renderAssets);
    if (const Entry* e = find(key)) return e->object;
    // A null result is cached like any other, so the maker is not asked again for that key.
    JubS52SymbologyPtr object = m_maker ? m_maker(symbologyStruct, renderAssets)
                                        : JubS52SymbologyFactory::Create(symbologyStruct, renderAssets);
    Entry entry;
    if (renderAssets) entry.presentation = renderAssets->presentation().toWeakRef();
    entry.object = object;
    // insert replaces a stale entry under the same key, one whose presentation has died and whose
    // address a new one took over.
    m_table.insert(key, entry);
    return object;
}

JubS52SymbologyPtr JubS52SymbologyStore::Get(JubS52SymbologyStruct symbologyStruct,
                                             QSharedPointer<JubRenderAssets> renderAssets) const {
    if (const Entry* e = find(keyOf(symbologyStruct, renderAssets))) return e->object;
    throw JubException("Instruction not part of the store");
}

void JubS52SymbologyStore::ClearPrerenderedAssets() {
    const QList<Entry> entries = m_table.values();
    for (const Entry& e : entries)
        if (e.object) e.object->ClearPrerenderedAssets();
}

}  // namespace JubLib

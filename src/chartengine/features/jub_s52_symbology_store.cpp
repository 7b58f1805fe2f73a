#include "chartengine/features/jub_s52_symbology_store.h"

namespace JubLib {

QSharedPointer<JubS52SymbologyStore> JubS52SymbologyStore::instance() {
    static const QSharedPointer<JubS52SymbologyStore> store(new JubS52SymbologyStore);
    return store;
}

}  // namespace JubLib

#pragma once
// Stand-in until the S-52 symbology is built: the process-wide cache of S-52 instruction objects,
// one per instruction index, made on first use (see jub_s52_symbology.h); a new chart set empties
// it.

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QSharedPointer>

#include "chartengine/features/jub_s52_symbology.h"

namespace JubLib {

class JubS52SymbologyStore {
public:
    // Created empty on first use.
    static QSharedPointer<JubS52SymbologyStore> instance();
    void Clear();
    int count() const;
    // The instruction object of the record's instruction index.
    JubS52SymbologyPtr Get(const JubS52SymbologyStruct& record, QSharedPointer<JubRenderAssets> renderAssets);

private:
    mutable QMutex m_mutex;
    QHash<UInt32, JubS52SymbologyPtr> m_instructions;
};

}  // namespace JubLib

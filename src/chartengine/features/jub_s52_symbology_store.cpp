#include "chartengine/features/jub_s52_symbology_store.h"

namespace JubLib {

bool JubS52Symbology::PreRender(Int32, QSharedPointer<JubRenderAssets>, QSharedPointer<JubFeature>,
                                QSharedPointer<JubGeometryInterface>, QSharedPointer<JubBaseVectorTile>,
                                double) {
    m_preRenderCount++;
    return true;
}

bool JubS52Symbology::Render(QPainter&, double, QSharedPointer<JubRenderAssets>, QSharedPointer<JubFeature>,
                             QSharedPointer<JubGeometryInterface>, QSharedPointer<JubTileRenderAssets>,
                             QSharedPointer<JubContext>) const {
    m_renderCount++;
    return true;
}

QSharedPointer<JubS52SymbologyStore> JubS52SymbologyStore::instance() {
    static const QSharedPointer<JubS52SymbologyStore> store(new JubS52SymbologyStore);
    return store;
}

void JubS52SymbologyStore::Clear() {
    QMutexLocker lock(&m_mutex);
    m_instructions.clear();
}

int JubS52SymbologyStore::count() const {
    QMutexLocker lock(&m_mutex);
    return m_instructions.size();
}

JubS52SymbologyPtr JubS52SymbologyStore::Get(const JubS52SymbologyStruct& record,
                                             QSharedPointer<JubRenderAssets>) {
    QMutexLocker lock(&m_mutex);
    JubS52SymbologyPtr& object = m_instructions[record.InstructionIndex];
    if (!object)
        object.reset(new JubS52Symbology(QStringLiteral("instruction %1").arg(record.InstructionIndex)));
    return object;
}

}  // namespace JubLib

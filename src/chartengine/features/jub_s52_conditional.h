#pragma once
// Stand-in until the conditional symbology is built: the conditional procedure objects a feature
// prepares and draws with instead of its instruction objects. They draw nothing yet; each counts
// the calls it was given and tells its procedure, so that the choice of object can be seen.

#include "chartengine/features/jub_s52_symbology.h"

namespace JubLib {

class JubS52SymbologyConditional : public JubS52Symbology {
public:
    explicit JubS52SymbologyConditional(QString procedure) : m_procedure(std::move(procedure)) {}

    JubS52SymbologyType Type() const override { return JubS52SymbologyCommand_CS; }
    void Render(QPainter&, double, QSharedPointer<JubRenderAssets>, QSharedPointer<JubFeature>,
                QSharedPointer<JubGeometryInterface>, QSharedPointer<JubTileRenderAssets>,
                QSharedPointer<JubContext>) const override {
        m_renderCount++;
    }
    void PreRender(int, QSharedPointer<JubRenderAssets>, QSharedPointer<JubFeature>,
                   QSharedPointer<JubGeometryInterface>, QSharedPointer<JubBaseVectorTile>, double) override {
        m_preRenderCount++;
    }
    void ClearPrerenderedAssets() override {}

    // "DEPARE02", ...
    const QString& procedure() const { return m_procedure; }
    int preRenderCount() const { return m_preRenderCount; }
    int renderCount() const { return m_renderCount; }

private:
    QString m_procedure;
    int m_preRenderCount = 0;
    mutable int m_renderCount = 0;
};
typedef QSharedPointer<JubS52SymbologyConditional> JubS52SymbologyConditionalPtr;

#define JUB_S52_PROCEDURE(Name, Procedure)                                \
    class Name : public JubS52SymbologyConditional {                      \
    public:                                                               \
        Name() : JubS52SymbologyConditional(QStringLiteral(Procedure)) {} \
    };
JUB_S52_PROCEDURE(JubS52SymbologyDepare02, "DEPARE02")
JUB_S52_PROCEDURE(JubS52SymbologyQualin01, "QUALIN01")
JUB_S52_PROCEDURE(JubS52SymbologySlcons03, "SLCONS03")
JUB_S52_PROCEDURE(JubS52SymbologyObstrn06, "OBSTRN06")
JUB_S52_PROCEDURE(JubS52SymbologyResarea03, "RESARE03")
JUB_S52_PROCEDURE(JubS52SymbologyWrecks04, "WRECKS04")
JUB_S52_PROCEDURE(JubS52SymbologyLights05, "LIGHTS05")
JUB_S52_PROCEDURE(JubS52SymbologyTopmar01, "TOPMAR01")
#undef JUB_S52_PROCEDURE

}  // namespace JubLib

#pragma once
// Stand-in until the S-52 symbology is built: the S-52 instruction objects and the conditional
// procedure objects a feature prepares and draws with. They draw nothing yet; each counts the
// calls it was given and tells its procedure, so that the choice of object can be seen.

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtGui/QTransform>

#include "chartengine/files/jub_symbol_structs.h"

class QPainter;

namespace JubLib {

class JubBaseVectorTile;
class JubContext;
class JubFeature;
class JubGeometryInterface;
class JubRenderAssets;
class JubTileRenderAssets;

class JubS52Symbology {
public:
    explicit JubS52Symbology(QString procedure = QString()) : m_procedure(std::move(procedure)) {}
    virtual ~JubS52Symbology() = default;

    virtual bool PreRender(Int32 id, QSharedPointer<JubRenderAssets> renderAssets,
                           QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                           QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor);
    virtual bool Render(QPainter& painter, double scaleFactor, QSharedPointer<JubRenderAssets> renderAssets,
                        QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                        QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                        QSharedPointer<JubContext> context) const;

    // The conditional procedure ("DEPARE02", ...) or "instruction N" of the store's objects.
    const QString& procedure() const { return m_procedure; }
    int preRenderCount() const { return m_preRenderCount; }
    int renderCount() const { return m_renderCount; }

private:
    QString m_procedure;
    int m_preRenderCount = 0;
    mutable int m_renderCount = 0;
};
typedef QSharedPointer<JubS52Symbology> JubS52SymbologyPtr;

#define JUB_S52_PROCEDURE(Name, Procedure)                     \
    class Name : public JubS52Symbology {                      \
    public:                                                    \
        Name() : JubS52Symbology(QStringLiteral(Procedure)) {} \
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

#pragma once
// Stand-in until the conditional symbology is built: the generic conditional instruction keeps and
// parses its text, prepares and draws nothing.

#include "chartengine/features/jub_s52_symbology.h"

namespace JubLib {

class JubS52SymbologyCS : public JubS52Symbology {
public:
    JubS52SymbologyCS() = default;
    JubS52SymbologyCS(QString instruction, QSharedPointer<JubRenderAssets>)
        : m_instruction(instruction), m_arguments(parse(instruction)) {}

    JubS52SymbologyType Type() const override { return JubS52SymbologyCommand_CS; }
    void Render(QPainter&, double, QSharedPointer<JubRenderAssets>, QSharedPointer<JubFeature>,
                QSharedPointer<JubGeometryInterface>, QSharedPointer<JubTileRenderAssets>,
                QSharedPointer<JubContext>) const override {}
    void PreRender(int, QSharedPointer<JubRenderAssets>, QSharedPointer<JubFeature>,
                   QSharedPointer<JubGeometryInterface>, QSharedPointer<JubBaseVectorTile>, double) override {
    }
    void ClearPrerenderedAssets() override {}

    QString instruction() const { return m_instruction; }
    QStringList arguments() const { return m_arguments; }

private:
    QString m_instruction;
    QStringList m_arguments;
};

}  // namespace JubLib

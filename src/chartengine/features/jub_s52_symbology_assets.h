#pragma once
// Drawing assets that no S-52 instruction of a chart supplies: the drying, obstruction and
// water-level-offset patterns, the default depth-contour pen and the chart-up rule. Made on
// first use in the day or night variant of the current theme (dusk takes the night one) and kept until the
// presentation clears them. One drawing thread at a time, like the rest of the engine.

#include <QtCore/QByteArray>
#include <QtCore/QSharedPointer>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QPen>

namespace JubLib {

class JubFeature;
class JubRenderAssets;

// Text pens of the S-52 instructions: cosmetic, solid, square caps, bevel joins.
extern const QSharedPointer<const QPen> ENC_FOREGROUND_PEN;
extern const QSharedPointer<const QPen> ENC_OUTLINE_PEN;

// The current theme's colour of an S-52 colour token; the standard's day colour of the token when
// the chart does not list it (black for a token the engine does not know).
QColor JubS52Colour(const QSharedPointer<JubRenderAssets>& renderAssets, const QString& token);
// The colour behind chart texts at sea in the current theme (DEPDW), which their outline takes;
// white when the chart does not list it.
QColor JubS52HaloColour(const QSharedPointer<JubRenderAssets>& renderAssets);

class JubS52SymbologyAssets {
public:
    static QSharedPointer<JubS52SymbologyAssets> instance();

    // Each throws "Use instance() to access" while the process-wide instance does not exist. A
    // pattern that renders to no image leaves its brush null.
    QSharedPointer<QBrush> DryingAreaBrush(QSharedPointer<JubRenderAssets> renderAssets);
    QSharedPointer<QBrush> ObstructionBrush(QSharedPointer<JubRenderAssets> renderAssets);
    QSharedPointer<QBrush> WaterLevelOffsetAreaBrush(QSharedPointer<JubRenderAssets> renderAssets);
    QSharedPointer<QPen> DefaultContourPen(QSharedPointer<JubRenderAssets> renderAssets);

    static int DefaultLineDefinitionIndex() { return 6; }
    // Bridges, continental-shelf areas, lights and overhead pipelines keep their symbols and texts
    // upright.
    static bool forceChartUp(QSharedPointer<JubFeature> feature);

    // Everything is made again on next use, in the then current theme.
    void clear();
    int clearCount() const { return m_clears; }

    // The pattern documents, for tools and tests: 0 drying, 1 water-level offset, 2 obstruction.
    static QByteArray patternDocument(int asset, bool night);

private:
    QSharedPointer<QBrush> pattern(QSharedPointer<QBrush>& slot, int asset,
                                   const QSharedPointer<JubRenderAssets>& renderAssets);

    QSharedPointer<QBrush> m_dryingAreaBrush;
    QSharedPointer<QBrush> m_obstructionBrush;
    QSharedPointer<QPen> m_defaultContourPen;
    QSharedPointer<QBrush> m_waterLevelOffsetAreaBrush;
    int m_clears = 0;

    static QSharedPointer<JubS52SymbologyAssets> m_instance;
};

}  // namespace JubLib

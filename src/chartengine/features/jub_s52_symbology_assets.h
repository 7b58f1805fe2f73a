#pragma once
// Stand-in until the shared S-52 drawing assets are built: the process-wide instance, its clear
// (which the presentation calls whenever colours change) and the two area brushes the depth-area
// and wreck procedures use, drawn here as plain hatches of the day or night variant until the
// assets' own SVG drawings exist. Counts clears.

#include <QtCore/QSharedPointer>
#include <QtGui/QBrush>

namespace JubLib {

class JubRenderAssets;

class JubS52SymbologyAssets {
public:
    static JubS52SymbologyAssets& instance();
    void clear() {
        m_clears++;
        m_dryingAreaBrush.reset();
        m_waterLevelOffsetAreaBrush.reset();
    }
    int clearCount() const { return m_clears; }

    // Cached texture brushes, made on first use at the view's symbol scale.
    QSharedPointer<QBrush> DryingAreaBrush(QSharedPointer<JubRenderAssets> renderAssets);
    QSharedPointer<QBrush> WaterLevelOffsetAreaBrush(QSharedPointer<JubRenderAssets> renderAssets);

private:
    int m_clears = 0;
    QSharedPointer<QBrush> m_dryingAreaBrush;
    QSharedPointer<QBrush> m_waterLevelOffsetAreaBrush;
};

}  // namespace JubLib

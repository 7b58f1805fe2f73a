#include "chartengine/features/jub_s52_symbology_assets.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "chartengine/features/jub_s52_symbology.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"

namespace JubLib {

namespace {

// A transparent tile of diagonal hatching, 16 units at the symbol scale.
QSharedPointer<QBrush> hatch(const QSharedPointer<JubRenderAssets>& renderAssets, QColor day, QColor night,
                             bool rising) {
    const bool isNight =
        renderAssets && renderAssets->presentation() && renderAssets->presentation()->isNightTheme();
    const int side = qBound(2, (int)(16.0f * symbolScaleFactorOf(renderAssets) + 0.5f), 512);
    QImage tile(side, side, QImage::Format_ARGB32);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setPen(QPen(isNight ? night : day, 1.0));
    if (rising)
        p.drawLine(0, side - 1, side - 1, 0);
    else
        p.drawLine(0, 0, side - 1, side - 1);
    p.end();
    return QSharedPointer<QBrush>(new QBrush(tile));
}

}  // namespace

JubS52SymbologyAssets& JubS52SymbologyAssets::instance() {
    static JubS52SymbologyAssets assets;
    return assets;
}

QSharedPointer<QBrush> JubS52SymbologyAssets::DryingAreaBrush(QSharedPointer<JubRenderAssets> renderAssets) {
    if (!m_dryingAreaBrush)
        m_dryingAreaBrush = hatch(renderAssets, QColor(0x6B, 0x5B, 0x2B), QColor(0x5A, 0x4E, 0x2A), true);
    return m_dryingAreaBrush;
}

QSharedPointer<QBrush> JubS52SymbologyAssets::WaterLevelOffsetAreaBrush(
    QSharedPointer<JubRenderAssets> renderAssets) {
    if (!m_waterLevelOffsetAreaBrush)
        m_waterLevelOffsetAreaBrush =
            hatch(renderAssets, QColor(0x3A, 0x7D, 0xC9), QColor(0x2A, 0x4D, 0x79), false);
    return m_waterLevelOffsetAreaBrush;
}

}  // namespace JubLib

#pragma once
// Stand-in until frame rendering is built: the render assets that tiles are handed.

#include <QtCore/QList>
#include <QtCore/QSharedPointer>
#include <QtCore/QtGlobal>

#include "chartengine/render/jub_render_item.h"
#include "chartengine/render/jub_render_types.h"

namespace JubLib {

class JubPresentation;
class JubSettings;
class JubViewOptions;

// The render assets of a chart file: its presentation, the view options and engine settings in
// force (any may be null) and an image of the display's resolution.
class JubRenderAssets {
public:
    JubRenderAssets() = default;
    explicit JubRenderAssets(QSharedPointer<JubPresentation> presentation) : m_presentation(presentation) {}

    QSharedPointer<JubPresentation> presentation() const { return m_presentation; }
    QSharedPointer<JubViewOptions> viewOptions() const { return m_viewOptions; }
    // The presentation's S-52 pen and brush; throw "Object is not initialized yet!" without one.
    QPenPtr GetEncPen(unsigned colourIndex) const;
    QBrushPtr GetEncBrush(unsigned colourIndex, unsigned char alpha) const;

    QSharedPointer<JubPresentation> m_presentation;
    QSharedPointer<JubViewOptions> m_viewOptions;
    QSharedPointer<JubSettings> m_settings;
    QImage m_dpiImage;  // its dotsPerMeterX is the display's resolution
};
typedef QSharedPointer<JubRenderAssets> JubRenderAssetsPtr;

// Per-tile render assets: the tile's origin in tile-size units and a fudge factor.
class JubTileRenderAssets {
public:
    int m_xOffset = 0;
    int m_yOffset = 0;
    qreal m_fudgeFactor = 1.0;
};

}  // namespace JubLib

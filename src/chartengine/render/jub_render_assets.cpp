#include "chartengine/render/jub_render_assets.h"

#include "chartengine/files/jub_exception.h"
#include "chartengine/render/jub_presentation.h"

namespace JubLib {

QPenPtr JubRenderAssets::GetEncPen(unsigned colourIndex) const {
    if (!m_presentation) throw JubException("Object is not initialized yet!");
    return m_presentation->GetEncPen(colourIndex);
}

QBrushPtr JubRenderAssets::GetEncBrush(unsigned colourIndex, unsigned char alpha) const {
    if (!m_presentation) throw JubException("Object is not initialized yet!");
    return m_presentation->GetEncBrush(colourIndex, alpha);
}

}  // namespace JubLib

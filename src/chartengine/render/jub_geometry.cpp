#include "chartengine/render/jub_geometry.h"

namespace JubLib {

namespace {
JubGeometryRenderHook s_hook;
}  // namespace

void JubSetGeometryRenderHook(JubGeometryRenderHook hook) {
    s_hook = std::move(hook);
}

bool JubCallGeometryRenderHook(const JubGeometryInterface& geometry, QPainter& painter, double scaleFactor,
                               int pass) {
    return s_hook ? s_hook(geometry, painter, scaleFactor, pass) : true;
}

}  // namespace JubLib

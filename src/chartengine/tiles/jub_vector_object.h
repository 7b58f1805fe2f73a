#pragma once
// Stand-in until vector tiles are loaded: the vector object, of which raster tiles hold none.

namespace JubLib {

class JubVectorObject {};

}  // namespace JubLib

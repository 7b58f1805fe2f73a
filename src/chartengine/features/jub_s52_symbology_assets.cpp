#include "chartengine/features/jub_s52_symbology_assets.h"

namespace JubLib {

JubS52SymbologyAssets& JubS52SymbologyAssets::instance() {
    static JubS52SymbologyAssets assets;
    return assets;
}

}  // namespace JubLib

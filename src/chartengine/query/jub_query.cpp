#include "chartengine/query/jub_query.h"

#include <cmath>

#include "chartengine/files/jub_file_with_background.h"

namespace JubLib {

namespace {

JubQuery::LastCall s_last;
JubRenderAssetsPtr s_defaultAssets;

JubQueryItemsPtr record(double radius, double level, int layer, JubFileWithBackgroundPtr set, int limit,
                        const QSet<int>& types, JubRenderAssetsPtr assets) {
    s_last = JubQuery::LastCall{radius, level, layer, limit, set, types, assets};
    return JubQueryItemsPtr(new std::vector<JubQueryItem>());
}

}  // namespace

JubRenderAssetsPtr JubQuery::GetDefaultRenderAssets(JubFileWithBackgroundPtr) {
    if (!s_defaultAssets) s_defaultAssets.reset(new JubRenderAssets);
    return s_defaultAssets;
}

JubQueryItemsPtr JubQuery::Query(int tileRadius, int level, JubLocation&, int layer,
                                 JubFileWithBackgroundPtr set, int resultItemsLimit, JubQueryFlags, UInt32,
                                 QSet<int> validFeatureTypes, JubRenderAssetsPtr renderAssets) {
    return record(tileRadius, level, layer, set, resultItemsLimit, validFeatureTypes, renderAssets);
}

JubQueryItemsPtr JubQuery::Query(double radius, int level, JubLocation&, int layer,
                                 JubFileWithBackgroundPtr set, int resultItemsLimit, JubQueryFlags, UInt32,
                                 QSet<int> validFeatureTypes, JubRenderAssetsPtr renderAssets) {
    return record(radius, level, layer, set, resultItemsLimit, validFeatureTypes, renderAssets);
}

JubQueryItemsPtr JubQuery::Query(double radius, int level, JubMMPointF&, int layer,
                                 JubFileWithBackgroundPtr set, int resultItemsLimit, JubQueryFlags, UInt32,
                                 QSet<int> validFeatureTypes, JubRenderAssetsPtr renderAssets) {
    return record(radius, level, layer, set, resultItemsLimit, validFeatureTypes, renderAssets);
}

JubQueryItemsPtr JubQuery::Query(double radius, JubLocation&, int layer, JubFileWithBackgroundPtr set,
                                 int resultItemsLimit, JubQueryFlags, UInt32, QSet<int> validFeatureTypes,
                                 JubRenderAssetsPtr renderAssets) {
    const double level = radius > 0 ? 2.5 - std::log2(radius) : 32.0;
    return record(radius, level, layer, set, resultItemsLimit, validFeatureTypes, renderAssets);
}

const JubQuery::LastCall& JubQuery::lastCall() {
    return s_last;
}

}  // namespace JubLib

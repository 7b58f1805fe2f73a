#pragma once
// Stand-in until object queries are built: the query forms the chart set forwards to, which find
// nothing yet, and the default render assets kept from the first set asked.

#include <QtCore/QSet>
#include <QtCore/QSharedPointer>
#include <vector>

#include "chartengine/files/jub_feature_structs.h"
#include "chartengine/files/jub_points.h"
#include "chartengine/render/jub_render_assets.h"

namespace JubLib {

class JubFileWithBackground;
typedef QSharedPointer<JubFileWithBackground> JubFileWithBackgroundPtr;

// One found chart object.
class JubQueryItem {};
typedef QSharedPointer<std::vector<JubQueryItem>> JubQueryItemsPtr;

class JubQuery {
public:
    // Built on the first call (the set must hold a file) and kept.
    static JubRenderAssetsPtr GetDefaultRenderAssets(JubFileWithBackgroundPtr set);

    static JubQueryItemsPtr Query(int tileRadius, int level, JubLocation& location, int layer,
                                  JubFileWithBackgroundPtr set, int resultItemsLimit,
                                  JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                  JubRenderAssetsPtr renderAssets);
    static JubQueryItemsPtr Query(double radius, int level, JubLocation& location, int layer,
                                  JubFileWithBackgroundPtr set, int resultItemsLimit,
                                  JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                  JubRenderAssetsPtr renderAssets);
    static JubQueryItemsPtr Query(double radius, int level, JubMMPointF& centerMM, int layer,
                                  JubFileWithBackgroundPtr set, int resultItemsLimit,
                                  JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                  JubRenderAssetsPtr renderAssets);
    // The level is 2.5 - log2(radius) for a radius above 0, else 32.
    static JubQueryItemsPtr Query(double radius, JubLocation& location, int layer,
                                  JubFileWithBackgroundPtr set, int resultItemsLimit,
                                  JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                  JubRenderAssetsPtr renderAssets);

    // What the last call was given, for the callers' tests until the search exists.
    struct LastCall {
        double radius = 0;
        double level = 0;
        int layer = 0;
        int resultItemsLimit = 0;
        JubFileWithBackgroundPtr set;
        QSet<int> validFeatureTypes;
        JubRenderAssetsPtr renderAssets;
    };
    static const LastCall& lastCall();
};

}  // namespace JubLib

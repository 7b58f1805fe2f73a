/*
 * Converts font weights between the old integer scale and QFont::Weight by searching one table, in
 * either direction, for the nearest entry.
 */
#include "chartengine/render/jub_font_weight.h"

#include <cstdlib>

namespace JubLib {

namespace {

struct WeightPair {
    int legacy;
    QFont::Weight weight;
};

const WeightPair kWeights[] = {
    {0, QFont::Thin},    {12, QFont::ExtraLight}, {25, QFont::Light},
    {50, QFont::Normal}, {57, QFont::Medium},     {63, QFont::DemiBold},
    {75, QFont::Bold},   {81, QFont::ExtraBold},  {87, QFont::Black},
};

}  // namespace

QFont::Weight JubWeightFromLegacy(int legacyWeight) {
    // The first of two equally near names wins, as the table runs lightest first.
    const WeightPair* best = &kWeights[0];
    // The comparison is strict, so 69, which is 6 from both 63 and 75, stays DemiBold. Numbers
    // beyond the table end at its edges: -5 gives Thin, 200 gives Black.
    for (const WeightPair& w : kWeights)
        if (std::abs(w.legacy - legacyWeight) < std::abs(best->legacy - legacyWeight)) best = &w;
    return best->weight;
}

int JubLegacyFromWeight(QFont::Weight weight) {
    const WeightPair* best = &kWeights[0];
    for (const WeightPair& w : kWeights)
        if (std::abs((int)w.weight - (int)weight) < std::abs((int)best->weight - (int)weight)) best = &w;
    return best->legacy;
}

}  // namespace JubLib

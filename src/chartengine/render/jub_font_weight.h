#pragma once
// The one conversion of font weights given on the old 0 to 99 scale (Light 25, Normal 50,
// DemiBold 63, Bold 75, Black 87) to Qt's current scale: the nearest of the old named weights
// gives its current value, as Qt's own legacy conversion does.

#include <QtGui/QFont>

namespace JubLib {

QFont::Weight JubWeightFromLegacy(int legacyWeight);
// The old-scale value of a current weight (the inverse on the named weights).
int JubLegacyFromWeight(QFont::Weight weight);
inline void JubSetLegacyWeight(QFont& font, int legacyWeight) {
    font.setWeight(JubWeightFromLegacy(legacyWeight));
}

}  // namespace JubLib

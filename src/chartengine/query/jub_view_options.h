#pragma once
// Stand-in until the view options are built: the fields the feature table's filter reads, with
// their defaults, and the filter itself.

#include <QtCore/QSet>

#include "chartengine/files/jub_types.h"

namespace JubLib {

class JubFeatureDefinition;

class JubViewOptions {
public:
    // True when features of this definition are hidden in the window: spot soundings, depth
    // data of a source switched off, tide and current stations; never hazard types or
    // hazard categories.
    bool filterFeature(const JubFeatureDefinition* featureDefinition) const;

    bool m_spotSoundingVisible = true;
    bool m_forceHazards = false;
    bool m_tideStationsVisible = true;
    QSet<int> m_hazardTypes;
    UInt32 m_hazardCategories = 0;
    Int32 m_depthSources = 0;  // JubDepthSource bits
};

}  // namespace JubLib

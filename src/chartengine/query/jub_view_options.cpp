#include "chartengine/query/jub_view_options.h"

#include "chartengine/features/jub_feature.h"

namespace JubLib {

bool JubViewOptions::filterFeature(const JubFeatureDefinition* featureDefinition) const {
    const JubFeatureTypes type = featureDefinition->featureType();
    if (m_hazardTypes.contains(type)) return false;
    if (m_hazardCategories & featureDefinition->categories()) return false;
    switch (type) {
        case JubFeatureTypes_DepthSounding:
        case JubFeatureTypes_ENC_SOUNDG:
            return !m_spotSoundingVisible;
        case JubFeatureTypes_TarnmarkContour:
        case JubFeatureTypes_TarnmarkDepthArea:
            return !(m_depthSources & JubDepthSource_HD);
        case JubFeatureTypes_TideStation:
        case JubFeatureTypes_CurrentStation:
            return !m_tideStationsVisible;
        case JubFeatureTypes_ENC_DEPARE:
        case JubFeatureTypes_ENC_DEPCNT:
            return !(m_depthSources & JubDepthSource_ENC);
        default:
            return false;
    }
}

}  // namespace JubLib

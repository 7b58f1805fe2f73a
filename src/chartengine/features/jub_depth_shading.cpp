/*
 * Compares two lists of depth shadings by position, so the same bands in another order are
 * unequal.
 */
#include "chartengine/features/jub_depth_shading.h"

namespace JubLib {

bool JubDepthRangeShadings::operator==(const JubDepthRangeShadings& other) const {
    // Equal sizes let one index serve both lists.
    if (m_shadings.size() != other.m_shadings.size()) return false;
    for (size_t i = 0; i < m_shadings.size(); i++) {
        const JubDepthRangeShading &a = m_shadings[i], &b = other.m_shadings[i];
        if (a.m_range.m_deep != b.m_range.m_deep || a.m_range.m_shallow != b.m_range.m_shallow) return false;
        if (*a.m_brush != *b.m_brush) return false;
    }
    return true;
}

}  // namespace JubLib

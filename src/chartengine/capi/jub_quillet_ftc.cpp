// Follow-the-contour entry points of the C interface.
#include "chartengine/capi/jub_quillet_ftc.h"

#include <cmath>
#include <memory>

#include "chartengine/capi/jub_quillet_state.h"
#include "chartengine/query/jub_chart_ftc.h"
#include "chartengine/tiles/web_mercator.h"

using namespace JubLib;

namespace {

// The latitude in degrees at which Web Mercator's y reaches half the equator's length, which makes
// the map square.
constexpr double kMaxMercatorLatitude = 85.0511287798066;

// The contour object and the point lists taken from it. The point and count functions read these
// lists, so what they return changes only on an init, update or clear.
struct FtcState {
    std::unique_ptr<Vossart::JubChartFtc> m_pJubChartFtc;
    Vossart::JubChartContour m_JubHighlightContourLeft, m_JubHighlightContourRight,
        m_JubHighlightContourFollow;
};

FtcState& ftc() {
    // Built on first use and shared by all the entry points here, so a new init replaces the
    // previous contour.
    static FtcState s;
    return s;
}

void clearFtc() {
    FtcState& s = ftc();
    s.m_pJubChartFtc.reset();
    s.m_JubHighlightContourLeft.clear();
    s.m_JubHighlightContourRight.clear();
    s.m_JubHighlightContourFollow.clear();
}

// Converts a point's offset position from Mercator to degrees, narrowed to float. An index past
// the end gives 0, 0, which is also a valid position, so callers should keep below the matching
// count.
VOSSARTLATLONG pointOf(const Vossart::JubChartContour& list, unsigned int index) {
    VOSSARTLATLONG p = {0, 0};
    if (index >= list.size()) return p;
    const JubMMPointF& o = list[index].offsetPoint;
    p.lat = (float)WebMercator::YToLat(o.y);
    p.lon = (float)WebMercator::XToLon(o.x);
    return p;
}

}  // namespace

// Looks for a contour near the position and prepares its left and right highlight lists; returns 1
// when one is found.
BOOLEAN bInitFtc(double dLatitude, double dLongitude, double dRaidusInPixel) {
    return JubCapiGuarded<BOOLEAN>("bInitFtc", 0, [&]() -> BOOLEAN {
        // Clearing first means that any return of 0 below leaves no contour from an earlier call.
        clearFtc();
        JubCapiState& s = JubCapi();
        double r = dRaidusInPixel * s.m_dMeterPerPixel;
        // The negated comparison also turns NaN into 4. The search radius stays between 4 and 100
        // metres: 20 pixels at 0.1 metres give 2, raised to 4, and at 10 metres give 200, cut to
        // 100.
        if (!(r >= 4)) r = 4;
        if (r > 100) r = 100;
        // Beyond the Mercator square's latitude no chart lies, and the radius in root units would
        // grow without bound toward the poles.
        if (!std::isfinite(dLongitude) || !(std::fabs(dLatitude) <= kMaxMercatorLatitude)) return 0;
        if (!s.m_pJubFileWithBackground || !s.m_pRenderAssets || !s.m_pJubView) return 0;
        // Ground metres to root units at this latitude.
        const double radius = r / (std::cos(dLatitude * WebMercator::degreesToRadians) * WebMercator::ec);
        // Works on a copy, so setting both scale factors to 1 leaves the options held in the
        // shared state as they were.
        QSharedPointer<JubViewOptions> options(s.m_viewOptions ? new JubViewOptions(*s.m_viewOptions)
                                                               : new JubViewOptions());
        options->setSymbolScaleFactor(1);
        options->setTextScaleFactor(1);
        s.m_pRenderAssets->SetViewOptions(options);
        JubContourFollowerPtr follower = JubContourFollower::Create(
            s.m_pJubFileWithBackground, s.m_pRenderAssets, s.m_pJubView->MaxLevel(),
            JubLocation(dLatitude, dLongitude), 0, radius, JubDepthRange());
        if (!follower || !follower->Found()) return 0;
        FtcState& f = ftc();
        f.m_pJubChartFtc.reset(new Vossart::JubChartFtc(follower));
        // The highlight is computed with offset 0 before the two lists are copied from it.
        f.m_pJubChartFtc->vUpdateHighlightContour(0);
        f.m_JubHighlightContourLeft = f.m_pJubChartFtc->rGetHighlightContourLeft();
        f.m_JubHighlightContourRight = f.m_pJubChartFtc->rGetHighlightContourRight();
        printf("find vossart contour %d, %d\n", (int)f.m_JubHighlightContourLeft.size(),
               (int)f.m_JubHighlightContourRight.size());
        return 1;
    });
}

void vClearFtc(void) {
    // Afterwards the counts and the depth read as 0, and the two update functions do nothing until
    // the next successful init.
    JubCapiGuardedVoid("vClearFtc", [] { clearFtc(); });
}

unsigned int s32GetLeftContourPointCount(void) {
    // Updates can change the size, so a count taken before one must not bound a later read.
    return JubCapiGuarded<unsigned int>("s32GetLeftContourPointCount", 0,
                                        [] { return (unsigned int)ftc().m_JubHighlightContourLeft.size(); });
}

unsigned int s32GetRightContourPointCount(void) {
    return JubCapiGuarded<unsigned int>("s32GetRightContourPointCount", 0,
                                        [] { return (unsigned int)ftc().m_JubHighlightContourRight.size(); });
}

unsigned int s32GetFTCContourPointCount(void) {
    return JubCapiGuarded<unsigned int>("s32GetFTCContourPointCount", 0, [] {
        // Stays 0 after an init until vGetFTCContour has supplied a path.
        return (unsigned int)ftc().m_JubHighlightContourFollow.size();
    });
}

VOSSARTLATLONG vGetLeftContourPoint(unsigned int u32Index) {
    return JubCapiGuarded<VOSSARTLATLONG>("vGetLeftContourPoint", VOSSARTLATLONG{0, 0},
                                          [&] { return pointOf(ftc().m_JubHighlightContourLeft, u32Index); });
}

VOSSARTLATLONG vGetRightContourPoint(unsigned int u32Index) {
    return JubCapiGuarded<VOSSARTLATLONG>("vGetRightContourPoint", VOSSARTLATLONG{0, 0}, [&] {
        return pointOf(ftc().m_JubHighlightContourRight, u32Index);
    });
}

VOSSARTLATLONG vGetFTCContourPoint(unsigned int u32Index) {
    return JubCapiGuarded<VOSSARTLATLONG>("vGetFTCContourPoint", VOSSARTLATLONG{0, 0}, [&] {
        return pointOf(ftc().m_JubHighlightContourFollow, u32Index);
    });
}

double dGetFtcDepth(void) {
    return JubCapiGuarded<double>("dGetFtcDepth", 0.0, [] {
        const FtcState& f = ftc();
        // 0.0 stands for no contour as well, so the value alone doesn't tell whether one is
        // active.
        return f.m_pJubChartFtc ? f.m_pJubChartFtc->dGetContourDepth() : 0.0;
    });
}

// Computes the path to follow from the given option, position and offset. Nothing is returned; the
// caller reads the result through s32GetFTCContourPointCount and vGetFTCContourPoint.
void vGetFTCContour(int s32FtcOption, double dLat, double dLon, double dOffset) {
    printf("update vossart contour navigation\n");
    JubCapiGuardedVoid("vGetFTCContour", [&] {
        FtcState& f = ftc();
        if (!f.m_pJubChartFtc) return;
        // Built aside, so that a failure keeps the list the caller reads.
        Vossart::JubChartContour path = f.m_pJubChartFtc->rGetFTCContour(s32FtcOption, dLat, dLon, dOffset);
        f.m_JubHighlightContourFollow.swap(path);
    });
}

// Recomputes both highlight lists for a new offset. The follow list keeps its points until
// vGetFTCContour is called again.
void vUpdateHighlightContour(double dOffset) {
    printf("update vossart contour selection\n");
    JubCapiGuardedVoid("vUpdateHighlightContour", [&] {
        FtcState& f = ftc();
        if (!f.m_pJubChartFtc) return;
        f.m_pJubChartFtc->vUpdateHighlightContour(dOffset);
        // Both copies are made before either swap, so a failure while copying can't leave a new
        // left list beside an old right one.
        Vossart::JubChartContour left = f.m_pJubChartFtc->rGetHighlightContourLeft();
        Vossart::JubChartContour right = f.m_pJubChartFtc->rGetHighlightContourRight();
        f.m_JubHighlightContourLeft.swap(left);
        f.m_JubHighlightContourRight.swap(right);
    });
}

#pragma once
// Follow-the-contour paths from a contour follower: the contour walked both ways from its start
// (the highlight contours) and the contour ahead in the chosen direction (the follow path), both
// offset sideways, freed of the loops an offset makes in tight bends, and the follow path
// resampled to one point every 8 m. Points are Mercator metres; lengths along the contour are
// great-circle metres.

#include <vector>

#include "chartengine/files/jub_points.h"
#include "chartengine/query/jub_contour_follower.h"

namespace Vossart {

enum JubChartFtcPointType {
    JUBFTCORIGINALPOINT = 0,
    JUBFTCOFFSETORIGINALPOINT = 1,
    JUBFTCOFFSETPOINT = 2,
    JUBFTCKNOTPOINT = 3,
    JUBFTCSMOOTHPOINT = 4,
};

struct JubChartFtcPoint {
    JubLib::JubMMPointF originalPoint;
    JubLib::JubMMPointF offsetPoint;
    JubChartFtcPointType ePointType = JUBFTCORIGINALPOINT;
};

typedef std::vector<JubChartFtcPoint> JubChartContour;
typedef std::vector<double> JubChartContourDistance;
typedef std::vector<double> JubChartContourHeading;

class JubChartFtc {
public:
    // The follower must have found a contour; it is left at its starting point.
    explicit JubChartFtc(JubLib::JubContourFollowerPtr follower);
    virtual ~JubChartFtc();

    void vUpdateHighlightContour(double dOffset);
    JubChartContour& rGetHighlightContourLeft() { return m_HighlightContourLeft; }
    JubChartContour& rGetHighlightContourRight() { return m_HighlightContourRight; }
    // Options: 1 forward, 2 backward, 3 and 6 extend from the walked point nearest (dLat, dLon),
    // 4 reverse from the contour point nearest (dLat, dLon), 5 offset the walked path again;
    // any other walks again in the current direction.
    JubChartContour& rGetFTCContour(int s32FtcOption, double dLat, double dLon, double dOffset);
    // Feet; 0 without a follower.
    double dGetContourDepth() const;

    void vFindExtendPoint(double dLat, double dLon, int& OutPicksToRetain);
    void vOffsetContour(JubChartContour& InContourArrary, JubChartContour& outContourArrary,
                        double dOffsetInMeter);
    void vRemoveContourKnots(JubChartContour& InContourArrary, JubChartContour& outContourArrary,
                             double OffsetDist, int knotRemovalRange);
    void vReSampleToOriginalSpacing(JubChartContour& InContourArrary, JubChartContour& outContourArrary,
                                    double TrackPointSpacing);
    bool bIsLineIntersect(JubLib::JubMMPointF fromPt, JubLib::JubMMPointF fromEP, double fromAz,
                          JubLib::JubMMPointF toPt, JubLib::JubMMPointF toEP, double toAz,
                          JubLib::JubMMPointF* pOutIntersectPt);
    void vAddOffsetContourPoint(JubLib::JubMMPointF oldPoint, JubLib::JubMMPointF newPoint,
                                JubChartContour& contourArrary, JubChartFtcPointType ePointType);
    void vAddOriginalPoint(JubChartContour& contour, JubLib::JubMMPointF Point);

    static double dCalCulateDistance(double dLat1, double dLon1, double dLat2, double dLon2);
    static double dRoundHeading(double Heading1);
    static double dDeltaHeading(double Heading1, double Heading2);
    static int s32GetSign(double val);
    static double dGetHeading(JubLib::JubMMPointF Point1, JubLib::JubMMPointF Point2);
    static JubLib::JubMMPointF dGetOffsetPoint(JubLib::JubMMPointF OldPoint, double HeadingM,
                                               double dOffsetInMeter);
    static double dGetDistanceBetweenPoints(JubLib::JubMMPointF Point1, JubLib::JubMMPointF Point2);
    // Whether a walk drops the point reached at heading h after a segment at lastHeading.
    static bool bIsNearlyStraight(double lastHeading, double h);

    // Trace lines on standard output (on by default).
    static void vSetTrace(bool on);

    // The walked contours and what the walks found, for the tools.
    const JubChartContour& rGetOriginalContourLeft() const { return m_OriginalContourLeft; }
    const JubChartContour& rGetOriginalContourRight() const { return m_OriginalContourRight; }
    const JubChartContourDistance& rGetOriginalContourDistanceLeft() const {
        return m_OriginalContourDistanceLeft;
    }
    const JubChartContourDistance& rGetOriginalContourDistanceRight() const {
        return m_OriginalContourDistanceRight;
    }
    const JubChartContour& rGetPickedFTCContour() const { return m_PickedFTCContour; }
    bool bIsRing() const { return m_bIsRing; }
    bool bIsLoop() const { return m_bIsLoop; }
    double dRingDistance() const { return m_dRingDistance; }
    int s32FtcDirection() const { return m_s32FtcDirection; }
    int s32TraveldContourPoints() const { return m_s32TraveldContourPoints; }

private:
    void walkSide(bool forward);

    JubLib::JubContourFollowerPtr m_jubContourFollower;
    JubChartContour m_HighlightContourLeft, m_HighlightContourRight;
    JubChartContour m_PickedFTCContour;
    int m_s32TraveldContourPoints = 0;
    JubChartContour m_FTCContour;
    JubChartContour m_OriginalContourLeft, m_OriginalContourRight;
    JubChartContourDistance m_OriginalContourDistanceLeft, m_OriginalContourDistanceRight;
    int m_s32FtcDirection = 1;
    int m_s32LastFtcDirection = 1;
    bool m_bIsRing = false;
    bool m_bIsLoop = false;
    double m_dRingDistance = 0;
};

}  // namespace Vossart

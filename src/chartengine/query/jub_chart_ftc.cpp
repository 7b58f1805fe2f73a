/*
 * Follows a depth contour from point to point, shifts it sideways by an offset and turns the
 * result into evenly spaced track points. The constructor walks both ways from the starting point,
 * and vUpdateHighlightContour offsets those two stored sides. rGetFTCContour makes its own walk in
 * a chosen direction, then offsets, cuts out the loops and resamples. The walks share one follower
 * whose position carries over between calls, so each side walk has to put it back to the start.
 * Walked lengths are great-circle metres, while offsets and spacing are measured in the plane of
 * the map points.
 */
#include "chartengine/query/jub_chart_ftc.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "chartengine/tiles/web_mercator.h"

using JubLib::JubMMPointF;
using JubLib::WebMercator;

namespace Vossart {

namespace {

constexpr double kEarthRadius = 6371000.0;
constexpr double kDegToRad = 0.017453292519943295;
// In degrees, compared for latitude and longitude separately.
constexpr double kSamePosition = 1e-8;
// Five degrees in radians: a smaller change of heading counts as straight on.
constexpr double kStraight = 0.0872664626;
// Compared with <=, so up to five points in a row are dropped (skips 0 to 4) and the sixth is kept
// even on a straight line.
constexpr int kMaxSkips = 4;
// Metres walked and points stored for each side of the starting point; the follow limits below do
// the same for the walk of rGetFTCContour.
constexpr double kSideLimit = 800.0;
constexpr int kSidePoints = 300;
constexpr double kFollowLimit = 450.0;
constexpr int kFollowPoints = 300;
constexpr double kQuarterTurn = 1.570796326794896;
constexpr double kNoOffset = 0.01;
constexpr double kDuplicate = 0.2;
constexpr double kIntersectTolerance = 1e-7;
constexpr double kFollowSpacing = 8.0;
constexpr double kNearestStart = 999999999.0;
constexpr double kPi = 3.14159265358979323846;
// A degenerate contour (every point the same, a ring of one point) would hand out the same point
// for ever; no walk takes more than this many points from the follower.
constexpr int kMaxTakes = 20 * kSidePoints;

// One switch for all JubChartFtc objects of the process.
bool s_trace = true;

void trace(const char* format, ...) {
    if (!s_trace) return;
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
}

// Brings the difference of two headings back to the range -pi to pi. It corrects by one turn only,
// which is enough for headings that lie within one turn: 0.1 - 6.2 = -6.1 becomes about 0.18, a
// small left turn.
double fold(double delta) {
    if (delta < -kPi) return delta + 2 * kPi;
    if (delta > kPi) return delta - 2 * kPi;
    return delta;
}

bool straight(double delta) {
    const double f = fold(delta);
    return f > -kStraight && f < kStraight;
}

struct Degrees {
    double lat, lon;
};

Degrees degreesOf(const JubMMPointF& p) {
    return {WebMercator::YToLat(p.y), WebMercator::XToLon(p.x)};
}

bool samePosition(const Degrees& a, const Degrees& b) {
    return std::fabs(a.lat - b.lat) < kSamePosition && std::fabs(a.lon - b.lon) < kSamePosition;
}

double distanceOf(const Degrees& a, const Degrees& b) {
    return JubChartFtc::dCalCulateDistance(a.lat, a.lon, b.lat, b.lon);
}

// Exact on purpose of recognising a vertex the follower hands out again; a merely close point
// doesn't count.
bool equal(const JubMMPointF& a, const JubMMPointF& b) {
    return a.x == b.x && a.y == b.y;
}

// Headings here are radians from the x axis towards the y axis, not compass bearings. A negative
// distance moves the opposite way, which vOffsetContour uses.
JubMMPointF along(const JubMMPointF& p, double heading, double distance) {
    return {p.x + distance * std::cos(heading), p.y + distance * std::sin(heading)};
}

}  // namespace

void JubChartFtc::vSetTrace(bool on) {
    s_trace = on;
}

bool JubChartFtc::bIsNearlyStraight(double lastHeading, double h) {
    return straight(lastHeading - h);
}

// Great-circle distance in metres from degrees, by the spherical law of cosines. Positions that
// agree within kSamePosition return exactly 0.
double JubChartFtc::dCalCulateDistance(double dLat1, double dLon1, double dLat2, double dLon2) {
    if (std::fabs(dLat1 - dLat2) < kSamePosition && std::fabs(dLon1 - dLon2) < kSamePosition) return 0;
    const double p1 = dLat1 * kDegToRad, p2 = dLat2 * kDegToRad;
    const double c =
        std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos((dLon2 - dLon1) * kDegToRad);
    // Rounding takes c past 1 for close points, where the arccosine has no value.
    return kEarthRadius * std::acos(std::clamp(c, -1.0, 1.0));
}

// Brings a heading into one turn. A negative whole turn comes out as 2 pi rather than 0, so equal
// directions can have different values; fold the difference before comparing them.
double JubChartFtc::dRoundHeading(double Heading1) {
    if (Heading1 < 0) return std::fmod(Heading1, 2 * kPi) + 2 * kPi;
    if (Heading1 > 0) return std::fmod(Heading1, 2 * kPi);
    return Heading1;
}

double JubChartFtc::dDeltaHeading(double Heading1, double Heading2) {
    return fold(Heading2 - Heading1);
}

// Zero counts as positive, so a contour running straight on is handled like a left turn.
int JubChartFtc::s32GetSign(double val) {
    return val < 0 ? -1 : 1;
}

// Two equal points give heading 0, as atan2(0, 0) does, not an error.
double JubChartFtc::dGetHeading(JubMMPointF Point1, JubMMPointF Point2) {
    return dRoundHeading(std::atan2(Point2.y - Point1.y, Point2.x - Point1.x));
}

JubMMPointF JubChartFtc::dGetOffsetPoint(JubMMPointF OldPoint, double HeadingM, double dOffsetInMeter) {
    return along(OldPoint, HeadingM, dOffsetInMeter);
}

double JubChartFtc::dGetDistanceBetweenPoints(JubMMPointF Point1, JubMMPointF Point2) {
    return std::hypot(Point2.x - Point1.x, Point2.y - Point1.y);
}

// Both positions are set to the same point, so code that reads offsetPoint, such as
// vFindExtendPoint, also works on a contour that was not shifted.
void JubChartFtc::vAddOriginalPoint(JubChartContour& contour, JubMMPointF Point) {
    contour.push_back({Point, Point, JUBFTCORIGINALPOINT});
}

void JubChartFtc::vAddOffsetContourPoint(JubMMPointF oldPoint, JubMMPointF newPoint,
                                         JubChartContour& contourArrary, JubChartFtcPointType ePointType) {
    if (!contourArrary.empty()) {
        const JubMMPointF& last = contourArrary.back().offsetPoint;
        // Only the last entry is compared, and both axes must be within 0.2. After (10, 10), the
        // point (10.1, 10.1) is dropped but (10.1, 10.5) is added. This keeps out tiny segments
        // whose heading would mean little.
        if (std::fabs(last.x - newPoint.x) < kDuplicate && std::fabs(last.y - newPoint.y) < kDuplicate)
            return;
    }
    contourArrary.push_back({oldPoint, newPoint, ePointType});
}

// The backward side must be walked first: the forward walk looks for its points in the finished
// left list to detect a ring. Without a follower the lists stay empty.
JubChartFtc::JubChartFtc(JubLib::JubContourFollowerPtr follower) : m_jubContourFollower(std::move(follower)) {
    if (!m_jubContourFollower) return;
    walkSide(false);
    walkSide(true);
}

JubChartFtc::~JubChartFtc() = default;

// Fills one side's points and, in step with them, each point's distance from the kept point before
// it; the first distance is 0. The follower must stand at the start on entry, since
// GetStartingPoint only supplies the first entry and the steps go on from the follower's position.
void JubChartFtc::walkSide(bool forward) {
    JubLib::JubContourFollower& follower = *m_jubContourFollower;
    JubChartContour& list = forward ? m_OriginalContourRight : m_OriginalContourLeft;
    JubChartContourDistance& distances =
        forward ? m_OriginalContourDistanceRight : m_OriginalContourDistanceLeft;
    const JubMMPointF start = follower.GetStartingPoint();
    vAddOriginalPoint(list, start);
    distances.push_back(0);
    Degrees previous = degreesOf(start);
    double total = 0, lastHeading = 0;
    int skips = 0, count = 1;
    for (int takes = 0; takes < kMaxTakes; takes++) {
        const JubMMPointF p = forward ? follower.GetNextPoint() : follower.GetPreviousPoint();
        if (!follower.Found()) {
            trace("can't find points\n");
            break;
        }
        const Degrees pd = degreesOf(p);
        double d = 0;
        if (samePosition(previous, pd)) {
            if (total > kSideLimit) break;
        } else {
            d = distanceOf(previous, pd);
            // The point that would pass the limit is not stored, so a side stays within 800
            // metres.
            if (total + d > kSideLimit) break;
        }
        bool keep = true;
        if (equal(p, list.front().originalPoint)) {
            const size_t entries = m_OriginalContourDistanceLeft.size();
            if (entries > 2) {
                m_bIsLoop = true;
                break;
            }
            if (entries == 1) keep = false;
        }
        double h = 0;
        if (keep) {
            // The heading runs from the last kept point, not from the last one taken. With a last
            // heading of 0.50, a new one of 0.55 is within 0.087 and the point is dropped. The
            // first step has no earlier heading, hence the size test.
            h = dGetHeading(list.back().originalPoint, p);
            if (list.size() > 1 && bIsNearlyStraight(lastHeading, h) && skips <= kMaxSkips) {
                trace("filter point %f %f\n", h, lastHeading);
                skips++;
                keep = false;
            }
        }
        if (keep) {
            vAddOriginalPoint(list, p);
            distances.push_back(d);
            count++;
            total += d;
            if (!forward) {
                trace("contour points %d, %f, %f, Distance to previous point %f, all Distance %f\n", count,
                      p.x, p.y, d, total);
            } else if (!m_bIsRing) {
                // Meeting a point of the backward side means that both walks ran round the same
                // closed contour. Only the first meeting is recorded; the ring distance is the
                // whole backward length plus the forward length up to here.
                double backwardTotal = 0;
                for (double b : m_OriginalContourDistanceLeft) backwardTotal += b;
                for (const JubChartFtcPoint& b : m_OriginalContourLeft)
                    if (equal(b.originalPoint, p)) {
                        m_bIsRing = true;
                        m_dRingDistance = backwardTotal + total;
                        trace("****************************************************\n");
                        trace("Its a ring! need split, total Distance %f %f, %f\n", m_dRingDistance,
                              backwardTotal, total);
                        break;
                    }
            }
            lastHeading = h;
            // Moves only when a point is kept, so the next distance also spans the points dropped
            // in between.
            previous = pd;
            skips = 0;
        }
        if (count >= kSidePoints) break;
    }
    // The next walk, or the first GetCurrentPoint of rGetFTCContour, relies on the follower being
    // back at the start.
    follower.ResetToStart();
}

// Rebuilds both highlight lines from the stored walks without using the follower, so it can be
// repeated with another offset.
void JubChartFtc::vUpdateHighlightContour(double dOffset) {
    m_HighlightContourLeft.clear();
    m_HighlightContourRight.clear();
    JubChartContour left, right;
    if (m_bIsRing) {
        // On a ring both sides cover common ground, so each is cut at half the ring distance. The
        // point that passes the half is still included: with a ring of 1000 and distances 0, 300,
        // 300, the sum reaches 600 and the third point is the last.
        const auto half = [this](const JubChartContour& walked, const JubChartContourDistance& distances) {
            JubChartContour part;
            double sum = 0;
            for (size_t i = 0; i < walked.size(); i++) {
                sum += i < distances.size() ? distances[i] : 0;
                vAddOriginalPoint(part, walked[i].originalPoint);
                if (sum > m_dRingDistance / 2) break;
            }
            return part;
        };
        left = half(m_OriginalContourLeft, m_OriginalContourDistanceLeft);
        right = half(m_OriginalContourRight, m_OriginalContourDistanceRight);
    } else {
        left = m_OriginalContourLeft;
        right = m_OriginalContourRight;
    }
    // The left side was walked the opposite way, so its offset is negated to put both lines on the
    // same side of the contour.
    vOffsetContour(left, m_HighlightContourLeft, -dOffset);
    vOffsetContour(right, m_HighlightContourRight, dOffset);
}

// Shifts a contour by d towards heading minus a quarter turn, or to the opposite side when d is
// negative. An offset below 0.01 replaces out with a plain copy; otherwise the result is appended
// to out. A single point has no heading and then adds nothing.
void JubChartFtc::vOffsetContour(JubChartContour& in, JubChartContour& out, double d) {
    if (in.empty()) return;
    if (std::fabs(d) < kNoOffset) {
        out = in;
        return;
    }
    JubChartContour t;
    const size_t n = in.size();
    double hp = 0;
    if (n >= 2) {
        const JubMMPointF& p0 = in[0].originalPoint;
        hp = dGetHeading(p0, in[1].originalPoint);
        vAddOffsetContourPoint(p0, along(p0, hp - kQuarterTurn, d), t, JUBFTCOFFSETORIGINALPOINT);
        for (size_t i = 1; i + 1 < n; i++) {
            const JubMMPointF& a = in[i].originalPoint;
            const double h = dGetHeading(a, in[i + 1].originalPoint);
            // w is the turn at this point and g the bisector between the way back and the way on.
            // For hp = 0 and a left turn of pi/2, g is 3 pi/4, so moving by -d with a positive d
            // goes towards -pi/4, midway between the two segments' normals.
            const double w = fold(h - hp);
            const double g = dRoundHeading(hp + (w + kPi) / 2);
            // On the outer side of a bend the shifted segments part, so three points at distance d
            // round the corner; on the inner side one is enough. On a straight run the three
            // coincide, and vAddOffsetContourPoint keeps just one.
            if (s32GetSign(w) == s32GetSign(d)) {
                vAddOffsetContourPoint(a, along(a, hp - kQuarterTurn, d), t, JUBFTCOFFSETPOINT);
                vAddOffsetContourPoint(a, along(a, g, -d), t, JUBFTCOFFSETORIGINALPOINT);
                vAddOffsetContourPoint(a, along(a, h - kQuarterTurn, d), t, JUBFTCOFFSETPOINT);
            } else {
                vAddOffsetContourPoint(a, along(a, g, -d), t, JUBFTCOFFSETORIGINALPOINT);
            }
            hp = h;
        }
        const JubMMPointF& last = in[n - 1].originalPoint;
        vAddOffsetContourPoint(last, along(last, hp - kQuarterTurn, d), t, JUBFTCOFFSETPOINT);
    }
    const size_t before = out.size();
    // A larger offset makes longer loops, so the search reaches further: an offset of 10 looks 55
    // lines ahead. The cap keeps the conversion to int from overflowing.
    const double range = 4 * std::fabs(d) + 15;
    vRemoveContourKnots(t, out, d, range < 1e6 ? (int)range : 1000000);
    trace("before remove knots %d, after %d\n", (int)t.size(), (int)(out.size() - before));
}

// Cuts out the loops that an offset line forms where it crosses itself. It follows the line
// segment by segment, looks ahead for a crossing and carries on from there on the crossed segment.
// Two points or fewer add nothing to out.
void JubChartFtc::vRemoveContourKnots(JubChartContour& t, JubChartContour& out, double OffsetDist,
                                      int knotRemovalRange) {
    const int n = (int)t.size();
    if (n <= 2) return;
    std::vector<double> lineAz(n - 1);
    for (int k = 0; k + 1 < n; k++) lineAz[k] = dGetHeading(t[k].offsetPoint, t[k + 1].offsetPoint);
    const int nLines = n - 1;
    out.push_back(t[0]);
    out.push_back(t[1]);
    // c keeps the current segment's uncut end. out[cur] may be moved to a crossing during the
    // search, but the remaining tests must still use the full segment.
    JubChartFtcPoint c = t[1];
    size_t cur = out.size() - 1;
    double fromAz = lineAz[0];
    int iLine = 1, onLine = 2;
    for (;;) {
        const int i = std::abs(iLine);
        const int endLine = (int)std::min<long long>((long long)i + knotRemovalRange, nLines);
        // Starts past the adjoining segment, which always touches this one. The search doesn't
        // stop at a hit, so the last crossing in range wins: if segment 0 crosses segments 3 and
        // 5, out[1] ends on the crossing with 5 and the points between are left out.
        for (int s = i + 1; s <= endLine - 2; s++) {
            JubMMPointF x;
            if (bIsLineIntersect(out[cur - 1].offsetPoint, c.offsetPoint, fromAz, t[s].offsetPoint,
                                 t[s + 1].offsetPoint, lineAz[s], &x)) {
                out[cur].offsetPoint = x;
                out[cur].ePointType = JUBFTCKNOTPOINT;
                // Stores the crossed segment's index plus one, so that 0 stays free; the sign
                // tells whether the line goes on to that segment's end or back to its start.
                onLine = s32GetSign(fold(lineAz[s] - fromAz)) != s32GetSign(OffsetDist) ? s + 1 : -(s + 1);
            }
        }
        int l = 0;
        if (onLine > 0) {
            l = onLine;
            c = t[l];
            fromAz = lineAz[l - 1];
            out.push_back(t[l]);
        } else if (onLine < 0) {
            l = -onLine;
            c = t[l - 1];
            fromAz = dRoundHeading(lineAz[l - 1] + kPi);
            out.push_back(t[l - 1]);
        }
        if (onLine == 0) break;
        cur++;
        if (std::abs(onLine) >= nLines) break;
        iLine = onLine;
        onLine = l + 1;
    }
}

// Tells whether two segments cross, with their headings supplied by the caller. The crossing of
// the full lines is written to the output even when it lies outside the segments, so the point may
// be used only when the result is true.
bool JubChartFtc::bIsLineIntersect(JubMMPointF fromPt, JubMMPointF fromEP, double fromAz, JubMMPointF toPt,
                                   JubMMPointF toEP, double toAz, JubMMPointF* pOutIntersectPt) {
    const double e = kIntersectTolerance;
    const double diff = std::fabs(fromAz - toAz);
    if (diff < e || std::fabs(diff - kPi) < e) return false;
    const bool fromVertical = std::fabs(std::cos(fromAz)) < e, toVertical = std::fabs(std::cos(toAz)) < e;
    const double tf = std::tan(fromAz), tt = std::tan(toAz);
    if (!fromVertical && !toVertical && std::fabs(tf - tt) < e) return false;
    const double dx = toPt.x - fromPt.x, dy = toPt.y - fromPt.y;
    double u = 0, v = 0;
    if (!fromVertical && !toVertical) {
        // Solves both line equations relative to fromPt. From (0,0) at pi/4 and (4,0) at 3 pi/4
        // the slopes are 1 and -1, so u = (0 + 4) / 2 = 2 and v = 2. Vertical lines have no usable
        // slope and take the branches below.
        u = (dy - dx * tt) / (tf - tt);
        v = u * tf;
    } else if (fromVertical && !toVertical) {
        u = 0;
        v = dy - dx * tt;
    } else if (!fromVertical && toVertical) {
        u = dx;
        v = dx * tf;
    } else {
        if (std::fabs(dx) > e) trace("intersect calculation wrong\n");
        return false;
    }
    const JubMMPointF x{fromPt.x + u, fromPt.y + v};
    if (pOutIntersectPt) *pOutIntersectPt = x;
    const double fromLength = dGetDistanceBetweenPoints(fromPt, fromEP);
    const double toLength = dGetDistanceBetweenPoints(toPt, toEP);
    // The crossing is on both lines already, so being no farther from either end than the
    // segment's length puts it between the ends, end points included.
    return dGetDistanceBetweenPoints(x, fromPt) <= fromLength &&
           dGetDistanceBetweenPoints(x, fromEP) <= fromLength &&
           dGetDistanceBetweenPoints(x, toPt) <= toLength && dGetDistanceBetweenPoints(x, toEP) <= toLength;
}

// Places points about TrackPointSpacing apart along the offset line. It overwrites offset points
// of in as it goes, so the caller must pass a list it can spare. A remainder shorter than the
// spacing gets no point of its own.
void JubChartFtc::vReSampleToOriginalSpacing(JubChartContour& in, JubChartContour& out,
                                             double TrackPointSpacing) {
    if (in.empty()) return;
    out.push_back(in[0]);
    if (in.size() == 1) return;
    double lastDist = 0;
    size_t i = 1;
    // A point dropped as a duplicate makes no progress; bound those steps on damaged input.
    for (size_t steps = 0; steps < (in.size() + 64) * 64; steps++) {
        // Ends the track at 60 entries when out was empty on entry.
        if (out.size() > 58) {
            out.push_back(in[i - 1]);
            return;
        }
        const double nextDist = dGetDistanceBetweenPoints(out.back().offsetPoint, in[i].offsetPoint);
        if (nextDist < TrackPointSpacing) {
            lastDist = nextDist;
            if (++i >= in.size()) return;
            continue;
        }
        const double az = dGetHeading(in[i - 1].offsetPoint, in[i].offsetPoint);
        // lastDist is the distance from the last placed point to in[i - 1], and stays below the
        // spacing, so the divisor is positive. With spacing 8 and input points 5 and 15 ahead on a
        // straight line, this gives 10 * (8 - 5) / (15 - 5) = 3 past the first, which is 8 in all.
        const double dist = dGetDistanceBetweenPoints(in[i].offsetPoint, in[i - 1].offsetPoint) *
                            (TrackPointSpacing - lastDist) / (nextDist - lastDist);
        const JubMMPointF m = along(in[i - 1].offsetPoint, az, dist);
        vAddOffsetContourPoint(in[i - 1].originalPoint, m, out, JUBFTCSMOOTHPOINT);
        // The new point becomes the start of the rest of this segment, so a long segment is
        // divided several times before i moves on.
        in[i - 1].offsetPoint = m;
        lastDist = 0;
    }
}

// Counts the picked points that follow the one nearest to the position. With ten points and the
// nearest at index 3, six are retained. If the last is nearest, or nothing was picked, the count
// is 0 and rGetFTCContour starts a new walk.
void JubChartFtc::vFindExtendPoint(double dLat, double dLon, int& OutPicksToRetain) {
    const JubMMPointF p{WebMercator::LonToX(dLon, true), WebMercator::LatToY(dLat)};
    OutPicksToRetain = 0;
    if (m_PickedFTCContour.empty()) return;
    double best = kNearestStart;
    size_t index = 0;
    for (size_t i = 0; i < m_PickedFTCContour.size(); i++) {
        const double d = dGetDistanceBetweenPoints(m_PickedFTCContour[i].offsetPoint, p);
        if (d < best) {
            best = d;
            index = i;
        }
    }
    trace("find closest point on contour line distance %f, index %d, type %d\n", best, (int)index,
          (int)m_PickedFTCContour[index].ePointType);
    if (index + 1 < m_PickedFTCContour.size())
        OutPicksToRetain = (int)(m_PickedFTCContour.size() - index - 1);
}

// Returns a reference to a member that the next call clears and refills. Options 1 and 2 set the
// direction, 3 and 6 extend the earlier walk, and 4 turns round from the given position. Option 5
// skips the walk and applies the new offset to the points already picked.
JubChartContour& JubChartFtc::rGetFTCContour(int s32FtcOption, double dLat, double dLon, double dOffset) {
    m_FTCContour.clear();
    if (!m_jubContourFollower) return m_FTCContour;
    JubLib::JubContourFollower& follower = *m_jubContourFollower;
    if (s32FtcOption != 5) {
        int picks = 0;
        switch (s32FtcOption) {
            case 1:
                m_s32FtcDirection = 1;
                break;
            case 2:
                m_s32FtcDirection = -1;
                break;
            case 3:
            case 6:
                vFindExtendPoint(dLat, dLon, picks);
                break;
            case 4:
                m_s32FtcDirection = -m_s32FtcDirection;
                follower.ResetTo(JubLib::JubLocation(dLat, dLon));
                break;
            default:
                break;
        }
        m_s32TraveldContourPoints = 0;
        double total = 0;
        Degrees previous{};
        int c = 0;
        if (picks > 0) {
            // The tail is copied before the swap because it comes from the same vector. Its length
            // and count are carried into the limits below, so an extended walk gets only what the
            // retained part leaves free.
            JubChartContour kept(m_PickedFTCContour.end() - picks, m_PickedFTCContour.end());
            m_PickedFTCContour.swap(kept);
            for (size_t k = 1; k < m_PickedFTCContour.size(); k++)
                total += distanceOf(degreesOf(m_PickedFTCContour[k - 1].originalPoint),
                                    degreesOf(m_PickedFTCContour[k].originalPoint));
            previous = degreesOf(m_PickedFTCContour.back().originalPoint);
            c = picks;
        } else {
            const JubMMPointF p0 = follower.GetCurrentPoint();
            m_PickedFTCContour.clear();
            vAddOriginalPoint(m_PickedFTCContour, p0);
            m_s32TraveldContourPoints = 1;
            previous = degreesOf(p0);
        }
        m_s32LastFtcDirection = m_s32FtcDirection;
        double lastHeading = 0;
        int skips = 0;
        for (int takes = 0; c < kFollowPoints && takes < kMaxTakes; takes++) {
            const JubMMPointF p =
                m_s32FtcDirection > 0 ? follower.GetNextPoint() : follower.GetPreviousPoint();
            m_s32TraveldContourPoints++;
            if (!follower.Found()) {
                trace("can't find points\n");
                break;
            }
            const Degrees pd = degreesOf(p);
            double t = total;
            if (samePosition(previous, pd)) {
                if (total > kFollowLimit) break;
            } else {
                t = total + distanceOf(previous, pd);
                if (t > kFollowLimit) break;
            }
            // Back at the first point: with more than two points the contour has closed and the
            // walk ends; with only that point, the repeat is passed over.
            if (equal(p, m_PickedFTCContour.front().originalPoint)) {
                if (m_PickedFTCContour.size() > 2) break;
                if (m_PickedFTCContour.size() == 1) continue;
            }
            const double h = dGetHeading(m_PickedFTCContour.back().originalPoint, p);
            if (m_PickedFTCContour.size() > 1 && bIsNearlyStraight(lastHeading, h) && skips <= kMaxSkips) {
                trace("filter point %f %f\n", h, lastHeading);
                skips++;
                continue;
            }
            vAddOriginalPoint(m_PickedFTCContour, p);
            lastHeading = h;
            previous = pd;
            c++;
            // Taken over only for a kept point; t was measured from the last kept one, so a
            // dropped point adds nothing twice.
            total = t;
            skips = 0;
        }
    }
    JubChartContour offsetContour;
    // The offset is built in a local list, so resampling can change it while the picked points
    // stay as walked for option 5 or an extension. The side depends on the direction of travel:
    // the same dOffset falls on the other side after a reversal.
    vOffsetContour(m_PickedFTCContour, offsetContour, dOffset);
    trace("original contour size %d\n", (int)m_PickedFTCContour.size());
    trace("offset contour size %d\n", (int)offsetContour.size());
    vReSampleToOriginalSpacing(offsetContour, m_FTCContour, kFollowSpacing);
    trace("ftc contour size %d\n", (int)m_FTCContour.size());
    return m_FTCContour;
}

// In feet, and 0 when there is no follower.
double JubChartFtc::dGetContourDepth() const {
    return m_jubContourFollower ? m_jubContourFollower->GetDepth().Feet() : 0.0;
}

}  // namespace Vossart

// What a vector tile knows of the water under its objects: the depth areas under a point or an
// object, and the edges its depth, dredged, land and unsurveyed areas share, along which the
// safety contour runs where the depth crosses the safety depth.

#include <QtCore/QLineF>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_s52_symbology.h"
#include "chartengine/features/jub_s52_symbology_cs.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_line.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/tiles/jub_vector_tile.h"

namespace JubLib {

namespace {

// How far apart (tile units) two points may lie and still be one: vertices are stored to 1/256
// of a unit, and a vertex on another area's edge is rounded to the grid.
constexpr double kNear = 0.02;
// Shared stretches shorter than this are corners, not edges.
constexpr double kShortest = 0.05;
const JubDepth kLand = JubBaseVectorTile::landDepth();

bool inside(const std::vector<QPolygonF>& rings, QPointF p) {
    bool in = false;
    // Odd-even over the rings, as the area is filled: inner rings are holes.
    for (const QPolygonF& ring : rings) in ^= ring.containsPoint(p, Qt::OddEvenFill);
    return in;
}

double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y(), length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}

bool nearRing(const std::vector<QPolygonF>& rings, QPointF p, double within) {
    for (const QPolygonF& ring : rings)
        for (int i = 0; i + 1 < ring.size(); i++)
            if (distanceToSegment(p, ring[i], ring[i + 1]) <= within) return true;
    return false;
}

bool crossesRing(const std::vector<QPolygonF>& rings, QPointF a, QPointF b) {
    const JubLine segment{JubVertex(a), JubVertex(b)};
    JubVertex at;
    for (const QPolygonF& ring : rings)
        for (int i = 0; i + 1 < ring.size(); i++)
            if (segment.intersect(JubLine(JubVertex(ring[i]), JubVertex(ring[i + 1])), at) ==
                BoundedIntersection)
                return true;
    return false;
}

// The points and segments of an object's geometry in tile units.
void shapeOf(const JubGeometryInterface& geometry, std::vector<QPointF>& points,
             std::vector<std::pair<QPointF, QPointF>>& segments) {
    if (geometry.isPoint()) {
        const JubRenderPositionVectorPtr positions = geometry.GetRenderPositions();
        if (positions)
            for (const JubRenderPosition& p : *positions)
                points.push_back(QPointF(p.m_location.x * 256.0, p.m_location.y * 256.0));
        return;
    }
    const auto addChain = [&](const JubChain& chain) {
        for (int i = 0; i < chain.m_points.size(); i++) {
            points.push_back(chain.m_points[i]);
            if (i + 1 < chain.m_points.size()) segments.push_back({chain.m_points[i], chain.m_points[i + 1]});
        }
    };
    if (const auto* line = dynamic_cast<const JubLineGeometry*>(&geometry)) {
        for (const JubChain& chain : line->chains()) addChain(chain);
    } else if (const auto* area = dynamic_cast<const JubAreaGeometry*>(&geometry)) {
        for (const JubRing& ring : area->rings())
            for (const JubChain& chain : ring.m_chains) addChain(chain);
    }
}

// The areas under everything: the sides of the tile's depth edges.
bool isGroupOne(const JubFeature& f, bool& land) {
    const UInt16 objl = f.EncObjl();
    land = objl == S52Objl_LNDARE || objl == S52Objl_UNSARE;
    return land || objl == S52Objl_DEPARE || objl == S52Objl_DRGARE ||
           f.featureType() == JubFeatureTypes_ENC_DEPARE;
}

// Which of the tile's edges (0 left, 1 right, 2 top, 3 bottom) the segment runs along; -1 for none.
int tileEdgeOf(QPointF a, QPointF b) {
    const auto at = [](double v, double edge) { return std::fabs(v - edge) <= kNear; };
    if (at(a.x(), 0) && at(b.x(), 0)) return 0;
    if (at(a.x(), 256) && at(b.x(), 256)) return 1;
    if (at(a.y(), 0) && at(b.y(), 0)) return 2;
    if (at(a.y(), 256) && at(b.y(), 256)) return 3;
    return -1;
}

struct Side {
    JubDepth depth;
    bool lowAccuracy;
};

// Each area under everything with its side of the edges, calling `segment` with each stretch of
// its outline: the side's index, the ends, and the tile edge it runs along (-1 for none). Masked
// chains are the cuts at the tile's edges: only their stretches along the edge are handed on.
template <class Visit>
void walkGroupOne(const std::vector<JubVectorObject>& objects, std::vector<Side>& sides, Visit segment) {
    for (const JubVectorObject& o : objects) {
        const JubFeaturePtr& f = o.feature();
        const auto* area = dynamic_cast<const JubAreaGeometry*>(o.geometry());
        bool land = false;
        if (!f || !area || !area->isArea() || !isGroupOne(*f, land)) continue;
        const JubDepth least = f->hasJubShallowDepth() ? f->jubShallowDepth() : JubDepth();
        // A depth area of unknown least depth is taken as drying, as it is shaded.
        sides.push_back({land              ? kLand
                         : least.IsValid() ? least
                                           : JubDepth(-10000),
                         JubS52SymbologyCS::lowAccuracy(f)});
        const int index = (int)sides.size() - 1;
        for (const JubRing& ring : area->rings())
            for (const JubChain& chain : ring.m_chains)
                for (int i = 0; i + 1 < chain.m_points.size(); i++) {
                    const QPointF a = chain.m_points[i], b = chain.m_points[i + 1];
                    const int edge = tileEdgeOf(a, b);
                    if (chain.masked() && edge < 0) continue;
                    segment(index, a, b, edge);
                }
    }
}

// The interval a stretch along a tile edge covers, in the coordinate that runs along that edge.
std::pair<double, double> alongEdge(int edge, QPointF a, QPointF b) {
    const double u = edge < 2 ? a.y() : a.x(), v = edge < 2 ? b.y() : b.x();
    return {std::min(u, v), std::max(u, v)};
}

struct Segment {
    QPointF a, b;  // a before b along the line's direction
    QPointF unit;
    double length = 0, offset = 0, angle = 0;
    int area = 0;
};

// A line's place: its angle and its distance from the tile's origin, in cells of a grid; a
// segment is looked for in its cell and the cells around it.
long long cellKey(long long angleCell, long long offsetCell) {
    return angleCell * 1000003LL + offsetCell;
}
constexpr double kAngleCell = 0.002, kOffsetCell = 0.25;

}  // namespace

JubDepth JubBaseVectorTile::depthAreaAt(QPointF point) const {
    indexDepthAreas();
    JubDepth found;
    for (const DepthArea& a : m_depthAreas) {
        if (found.IsValid() && !(a.depth < found)) continue;
        if (!a.box.adjusted(-kNear, -kNear, kNear, kNear).contains(point)) continue;
        // An object on the edge between two areas lies in both.
        if (inside(a.rings, point) || nearRing(a.rings, point, kNear)) found = a.depth;
    }
    return found;
}

JubDepth JubBaseVectorTile::depthAreaUnder(const JubGeometryInterface& geometry) const {
    if (geometry.isPoint()) {
        // Most hazards are points: no lists made for them.
        const JubRenderPositionVectorPtr positions = geometry.GetRenderPositions();
        if (!positions || positions->isEmpty()) return JubDepth();
        if (positions->size() == 1)
            return depthAreaAt(
                QPointF(positions->first().m_location.x * 256.0, positions->first().m_location.y * 256.0));
    }
    std::vector<QPointF> points;
    std::vector<std::pair<QPointF, QPointF>> segments;
    shapeOf(geometry, points, segments);
    if (points.empty()) return JubDepth();
    if (segments.empty() && points.size() == 1) return depthAreaAt(points.front());
    indexDepthAreas();
    QRectF box(points.front(), QSizeF(0, 0));
    for (const QPointF& p : points) box = box.united(QRectF(p, QSizeF(0, 0)));
    const auto* area = dynamic_cast<const JubAreaGeometry*>(&geometry);
    std::vector<QPolygonF> rings;
    if (area)
        for (const JubRing& ring : area->rings()) rings.push_back(ring.toQPolygonF());
    JubDepth found;
    for (const DepthArea& a : m_depthAreas) {
        if (found.IsValid() && !(a.depth < found)) continue;
        if (!a.box.adjusted(-kNear, -kNear, kNear, kNear)
                 .intersects(box.adjusted(-kNear, -kNear, kNear, kNear)))
            continue;
        bool under = false;
        for (size_t i = 0; i < points.size() && !under; i++)
            under = inside(a.rings, points[i]) || nearRing(a.rings, points[i], kNear);
        for (size_t i = 0; i < segments.size() && !under; i++)
            under = crossesRing(a.rings, segments[i].first, segments[i].second);
        // An object area round a depth area holds its vertices.
        for (size_t r = 0; r < a.rings.size() && !under && area; r++)
            under = !a.rings[r].isEmpty() && inside(rings, a.rings[r].first());
        if (under) found = a.depth;
    }
    return found;
}

std::vector<JubBaseVectorTile::EdgeSide> JubBaseVectorTile::edgeSides() const {
    std::vector<Side> sides;
    std::vector<EdgeSide> out;
    walkGroupOne(m_objects, sides, [&](int index, QPointF a, QPointF b, int edge) {
        if (edge < 0) return;
        const auto along = alongEdge(edge, a, b);
        if (!(along.second - along.first > kShortest)) return;
        out.push_back(
            {edge, along.first, along.second, sides[(size_t)index].depth, sides[(size_t)index].lowAccuracy});
    });
    return out;
}

void JubBaseVectorTile::findEdgesAcrossCuts(const std::vector<EdgeSide>& cuts) const {
    // The shallowest area over a place along the edge, as the water there is shaded: areas may
    // lie over others (a dredged area in a depth area), cut alike on both sides.
    const auto shallowest = [](const std::vector<EdgeSide>& sides, int edge, double at,
                               const EdgeSide*& found) {
        found = nullptr;
        for (const EdgeSide& c : sides)
            if (c.edge == edge && c.from < at && at < c.to && (!found || c.depth < found->depth)) found = &c;
    };
    for (int edge = 0; edge < 4; edge++) {
        if (std::none_of(cuts.begin(), cuts.end(), [&](const EdgeSide& c) { return c.edge == edge; }))
            continue;
        const QSharedPointer<JubBaseVectorTile> next = neighbourAcross(edge);
        if (!next) continue;
        // The neighbour's stretches along the edge it shares with this tile.
        const int facing = edge ^ 1;
        const std::vector<EdgeSide> across = next->edgeSides();
        std::vector<double> breaks;
        for (const EdgeSide& c : cuts)
            if (c.edge == edge) breaks.insert(breaks.end(), {c.from, c.to});
        for (const EdgeSide& c : across)
            if (c.edge == facing) breaks.insert(breaks.end(), {c.from, c.to});
        std::sort(breaks.begin(), breaks.end());
        const double at = edge == 1 || edge == 3 ? 256 : 0;
        const auto point = [&](double along) { return edge < 2 ? QPointF(at, along) : QPointF(along, at); };
        // Each piece between two ends of stretches has one area (or none) on each side; pieces
        // alike in a row make one edge.
        bool open = false;
        DepthEdge e;
        double from = 0, to = 0;
        const auto close = [&]() {
            if (open && to - from > kShortest) {
                e.from = point(from);
                e.to = point(to);
                m_depthEdges.push_back(e);
            }
            open = false;
        };
        for (size_t i = 0; i + 1 < breaks.size(); i++) {
            const double a = breaks[i], b = breaks[i + 1];
            if (!(b - a > kNear)) continue;
            const EdgeSide *mine = nullptr, *theirs = nullptr;
            shallowest(cuts, edge, (a + b) / 2, mine);
            shallowest(across, facing, (a + b) / 2, theirs);
            if (!mine) {
                close();
                continue;
            }
            // No area across the edge: the water there is unsurveyed.
            const JubDepth other = theirs ? theirs->depth : kLand;
            const bool lowAccuracy = mine->lowAccuracy || (theirs && theirs->lowAccuracy);
            if (open && e.sides[0] == mine->depth && e.sides[1] == other && e.lowAccuracy == lowAccuracy &&
                std::fabs(a - to) <= kNear) {
                to = b;
                continue;
            }
            close();
            open = true;
            e.sides[0] = mine->depth;
            e.sides[1] = other;
            e.lowAccuracy = lowAccuracy;
            from = a, to = b;
        }
        close();
    }
}

const std::vector<JubBaseVectorTile::DepthEdge>& JubBaseVectorTile::depthEdges() const {
    if (m_depthEdgesFound) return m_depthEdges;
    m_depthEdgesFound = true;
    std::vector<Side> sides;
    std::vector<Segment> segments;
    std::vector<EdgeSide> cuts;
    walkGroupOne(m_objects, sides, [&](int index, QPointF a, QPointF b, int edge) {
        if (edge >= 0) {
            // The area across a stretch along the tile's edge lies in the next tile.
            const auto along = alongEdge(edge, a, b);
            if (along.second - along.first > kShortest)
                cuts.push_back({edge, along.first, along.second, sides[(size_t)index].depth,
                                sides[(size_t)index].lowAccuracy});
            return;
        }
        Segment s;
        s.a = a, s.b = b;
        if (s.b.x() < s.a.x() || (s.b.x() == s.a.x() && s.b.y() < s.a.y())) std::swap(s.a, s.b);
        const double dx = s.b.x() - s.a.x(), dy = s.b.y() - s.a.y();
        s.length = std::hypot(dx, dy);
        if (!(s.length > kShortest) || !std::isfinite(s.length)) return;
        s.unit = QPointF(dx / s.length, dy / s.length);
        s.angle = std::atan2(s.unit.y(), s.unit.x());
        s.offset = -s.unit.y() * s.a.x() + s.unit.x() * s.a.y();
        s.area = index;
        segments.push_back(s);
    });
    if (!cuts.empty()) findEdgesAcrossCuts(cuts);
    if (sides.size() < 2) return m_depthEdges;
    // Segments by their line's cell; lines near upright are also filed turned half round, where
    // a segment leaning the other way has its place.
    std::unordered_map<long long, std::vector<int>> cells;
    const auto cellOf = [](double angle, double offset) {
        return std::make_pair((long long)std::floor(angle / kAngleCell),
                              (long long)std::floor(offset / kOffsetCell));
    };
    for (size_t i = 0; i < segments.size(); i++) {
        const Segment& s = segments[i];
        const auto c = cellOf(s.angle, s.offset);
        cells[cellKey(c.first, c.second)].push_back((int)i);
        if (std::fabs(std::fabs(s.angle) - M_PI_2) < 4 * kAngleCell) {
            const auto turned = cellOf(s.angle > 0 ? s.angle - M_PI : s.angle + M_PI, -s.offset);
            cells[cellKey(turned.first, turned.second)].push_back((int)i);
        }
    }
    std::vector<int> candidates;
    for (size_t i = 0; i < segments.size(); i++) {
        const Segment& s = segments[i];
        const auto c = cellOf(s.angle, s.offset);
        candidates.clear();
        for (long long da = -1; da <= 1; da++)
            for (long long dc = -1; dc <= 1; dc++) {
                const auto found = cells.find(cellKey(c.first + da, c.second + dc));
                if (found == cells.end()) continue;
                for (int j : found->second)
                    if (j > (int)i && segments[(size_t)j].area != s.area) candidates.push_back(j);
            }
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (int j : candidates) {
            const Segment& t = segments[(size_t)j];
            // On one line: both of t's ends lie on s's line.
            const auto across = [&](QPointF p) {
                return std::fabs(-s.unit.y() * (p.x() - s.a.x()) + s.unit.x() * (p.y() - s.a.y()));
            };
            if (across(t.a) > kNear || across(t.b) > kNear) continue;
            const auto along = [&](QPointF p) {
                return s.unit.x() * (p.x() - s.a.x()) + s.unit.y() * (p.y() - s.a.y());
            };
            const double ta = along(t.a), tb = along(t.b);
            const double from = std::max(0.0, std::min(ta, tb)), to = std::min(s.length, std::max(ta, tb));
            if (!(to - from > kShortest)) continue;
            DepthEdge e;
            e.from = s.a + s.unit * from;
            e.to = s.a + s.unit * to;
            e.sides[0] = sides[(size_t)s.area].depth;
            e.sides[1] = sides[(size_t)t.area].depth;
            e.lowAccuracy = sides[(size_t)s.area].lowAccuracy || sides[(size_t)t.area].lowAccuracy;
            m_depthEdges.push_back(e);
        }
    }
    return m_depthEdges;
}

bool JubBaseVectorTile::crossesSafetyDepth(const DepthEdge& e, const JubViewOptions& view) {
    const JubDepth safety = view.safetyDepth(), offset = view.offset();
    if (!safety.IsValid() || !offset.IsValid()) return false;
    const auto shallower = [&](const JubDepth& side) { return side == kLand || side + offset < safety; };
    return shallower(e.sides[0]) != shallower(e.sides[1]);
}

void JubBaseVectorTile::renderSafetyContour(QPainter& painter, double scaleFactor) const {
    const QSharedPointer<JubViewOptions> view = m_renderAssets ? m_renderAssets->viewOptions() : nullptr;
    if (!view || !m_renderAssets->presentation()) return;
    const JubSettingsPtr settings = m_renderAssets->m_settings ? m_renderAssets->m_settings : m_jubSettings;
    if (!settings || !settings->renderENC()) return;
    // The chart's own depths are not shown: nor is the contour they give.
    const Int32 sources = view->getDepthSources();
    if ((sources & JubDepthSource_HD) && !(sources & JubDepthSource_ENC)) return;
    const std::vector<DepthEdge>& edges = depthEdges();
    if (edges.empty()) return;
    // The edges of each line style, each stroked alone: Qt strokes many lines of one call as one
    // path, at several times the cost.
    std::vector<QLineF> lines[2];
    for (const DepthEdge& e : edges)
        if (crossesSafetyDepth(e, *view)) lines[e.lowAccuracy ? 1 : 0].push_back(QLineF(e.from, e.to));
    for (int dashed = 0; dashed < 2; dashed++) {
        if (lines[dashed].empty()) continue;
        QPenPtr pen;
        try {
            JubS52SymbologyLS line(m_renderAssets, dashed ? LineStyle_Dashed : LineStyle_Solid, 2, "DEPSC");
            pen = line.GetPen(1.0, m_renderAssets, QSharedPointer<JubFeature>());
        } catch (const JubException&) {
        }
        // A chart without the colour draws no safety contour of its own.
        if (!pen) continue;
        // Pixels of the display in tile units.
        QPen scaled(*pen);
        scaled.setWidthF(pen->widthF() * symbolScaleFactorOf(m_renderAssets) * 256.0 * scaleFactor);
        painter.save();
        if (dashed) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(scaled);
            for (const QLineF& l : lines[dashed]) painter.drawLine(l);
        } else {
            // A solid line as the band it covers, filled: the stroker costs several times as much.
            // Ends drawn out by half the width keep the corners where edges meet closed.
            const double half = scaled.widthF() / 2;
            painter.setPen(Qt::NoPen);
            painter.setBrush(scaled.color());
            for (const QLineF& l : lines[dashed]) {
                const double length = l.length();
                if (!(length > 0)) continue;
                const QPointF along = (l.p2() - l.p1()) * (half / length), across(-along.y(), along.x());
                const QPointF band[4] = {l.p1() - along + across, l.p2() + along + across,
                                         l.p2() + along - across, l.p1() - along - across};
                painter.drawConvexPolygon(band, 4);
            }
        }
        painter.restore();
    }
}

}  // namespace JubLib

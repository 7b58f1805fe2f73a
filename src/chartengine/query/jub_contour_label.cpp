/*
 * Chooses where depth labels sit along contour lines. Each unmasked chain is walked at a fixed
 * spacing in tile units, and each candidate, scaled to 0 to 1, is offered to a nest of occupancy
 * grids that double in fineness per level. The coarsest grid with room takes it, marks its cell
 * there and on the finer grids, and reports it through the callback into that level's position
 * list. The callback and the label object work on the same outer list, which must hold one entry
 * per level before labels are added.
 */
#include "chartengine/query/jub_contour_label.h"

#include <algorithm>
#include <cmath>

#include "chartengine/files/jub_single.h"
#include "chartengine/render/jub_geometry.h"

namespace JubLib {

namespace {

// Finer grids than this would cost more memory than a tile's labels are worth.
constexpr int kMaxCellsPerSide = 1024;

// Geometries give their chains and points either through accessors or as plain members.
template <typename L>
auto chainsOf(const L& line, int) -> decltype(line.chains()) {
    return line.chains();
}
// Calls pass 0, an int, so the int overload is preferred; when the type lacks that accessor, its
// return type fails to form and the long overload remains. The pairs below work alike.
template <typename L>
auto chainsOf(const L& line, long) -> decltype(line.elements()) {
    return line.elements();
}
template <typename C>
auto pointsOf(const C& chain, int) -> decltype(chain.points()) {
    return chain.points();
}
template <typename C>
auto pointsOf(const C& chain, long) -> decltype(chain.m_points) {
    return chain.m_points;
}
template <typename C>
auto flagsOf(const C& chain, int) -> decltype((int)chain.flags()) {
    return (int)chain.flags();
}
template <typename C>
auto flagsOf(const C& chain, long) -> decltype((int)chain.m_flags) {
    return (int)chain.m_flags;
}

// The distances along a to b (of the given length) between which the segment lies over the tile,
// a little beyond its edges; false when it misses the tile.
bool clipToTile(QPointF a, QPointF b, double length, double& from, double& to) {
    double t0 = 0, t1 = 1;
    const double d[2] = {b.x() - a.x(), b.y() - a.y()}, p[2] = {a.x(), a.y()};
    for (int axis = 0; axis < 2; axis++) {
        // For x from -100 to 300 the limits are 99 / 400 and 357 / 400, so at length 400 the
        // segment counts from 99 to 357, if y does not narrow it further.
        const double lo = -1 - p[axis], hi = 257 - p[axis];
        if (d[axis] == 0) {
            if (lo > 0 || hi < 0) return false;
            continue;
        }
        double e = lo / d[axis], x = hi / d[axis];
        if (e > x) std::swap(e, x);
        t0 = std::max(t0, e);
        t1 = std::min(t1, x);
    }
    if (t0 > t1) return false;
    from = t0 * length;
    to = t1 * length;
    return true;
}

}  // namespace

void DepthContourCallback::ContourLabelCallback(int level, double x, double y, double angle) {
    if (!m_positions || level < 0 || level >= m_positions->size()) return;
    (*m_positions)[level]->append(JubRenderPosition({x, y}, (float)angle));
}

JubGridNest::JubGridNest(int gridSize, double deadspace, int overzoomLevels,
                         JubContourLabelCallbackPtr callback)
    : m_gridSize(std::clamp(gridSize, 1, kMaxCellsPerSide)),
      m_levels(1),
      m_deadspace(deadspace),
      m_callback(std::move(callback)) {
    // m_levels is also the index of the level about to be added, so the test looks at that level's
    // size: 300 cells with 3 extra levels allow 600 but not 1200, leaving two levels.
    for (int extra = std::max(overzoomLevels, 0);
         extra > 0 && ((Int64)m_gridSize << m_levels) <= kMaxCellsPerSide; extra--)
        m_levels++;
    for (int level = 0; level < m_levels; level++) {
        const size_t n = (size_t)m_gridSize << level;
        m_grids.emplace_back(n * n, false);
    }
}

JubGridNest::Cell JubGridNest::cellOf(int level, double x, double y) const {
    const int n = m_gridSize << level;
    const double fx = n * x, fy = n * y;
    // The clamp puts x = 1 into the last cell: with n = 4, fx is 4, the cell is 3 and the inside
    // part is 1. For x = 0.6 they are 2.4, 2 and 0.4.
    const int cx = std::clamp((int)fx, 0, n - 1), cy = std::clamp((int)fy, 0, n - 1);
    return {cy, cx, fx - cx, fy - cy};
}

bool JubGridNest::fitsAt(int level, double x, double y) const {
    const Cell c = cellOf(level, x, y);
    // The dead space is a fraction of a cell at its low edges. One side is enough to part
    // neighbours: a label just before an edge and one after it stay at least that far apart.
    if (c.insideX < m_deadspace || c.insideY < m_deadspace) return false;
    return !m_grids[level][(size_t)c.row * ((size_t)m_gridSize << level) + c.column];
}

int JubGridNest::LowestFit(double x, double y) const {
    // Written as a negated range so that NaN is refused as well.
    if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1)) return -1;
    for (int level = 0; level < m_levels; level++)
        if (fitsAt(level, x, y)) return level;
    return -1;
}

bool JubGridNest::Fits(int level, double x, double y) const {
    if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1)) return false;
    for (int l = std::max(level, 0); l < m_levels; l++)
        if (!fitsAt(l, x, y)) return false;
    return true;
}

void JubGridNest::Add(int level, double x, double y, double angle) {
    if (m_callback) m_callback->ContourLabelCallback(level, x, y, angle);
    if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1)) return;
    // Finer grids are marked too, so later labels there keep clear of this one: with 4 cells at
    // level 0, x = 0.6 takes column 2 there and column 4 of 8 at level 1. Coarser grids stay as
    // they were.
    for (int l = std::max(level, 0); l < m_levels; l++) {
        const Cell c = cellOf(l, x, y);
        m_grids[l][(size_t)c.row * ((size_t)m_gridSize << l) + c.column] = true;
    }
}

JubContourLabel::JubContourLabel(int gridSize, double deadspace, int chainsPerFeature, int labelsPerChain,
                                 int distanceBetween, int overzoomLevels)
    : m_chainsPerFeature(chainsPerFeature),
      m_labelsPerChain(labelsPerChain),
      m_distanceBetween(distanceBetween),
      m_positions(new QList<JubRenderPositionVectorPtr>) {
    const JubContourLabelCallbackPtr callback(new DepthContourCallback(m_positions));
    m_gridNest = JubGridNest(gridSize, deadspace, overzoomLevels, callback);
    // The nest may hold fewer levels than asked for, so the lists are counted from it.
    m_levelCount = m_gridNest.levels();
    InitRenderPositions();
}

void JubContourLabel::InitRenderPositions() {
    // The outer list is refilled, not replaced, because the callback writes through it. Occupied
    // grid cells are not cleared.
    m_positions->clear();
    for (int i = 0; i < m_levelCount; i++)
        m_positions->append(JubRenderPositionVectorPtr(new QList<JubRenderPosition>));
}

JubRenderPositionVectorPtr JubContourLabel::GetRenderPositions(int level) const {
    return level >= 0 && level < m_positions->size() ? m_positions->at(level) : JubRenderPositionVectorPtr();
}

void JubContourLabel::Add(JubLineGeometry& line) {
    int passed = 0;
    for (const auto& chain : chainsOf(line, 0)) {
        if (passed >= m_chainsPerFeature) break;
        // Masked chains do not use up the feature's allowance.
        if (flagsOf(chain, 0) & JubChainFlags_Masked) continue;
        add(chain);
        passed++;
    }
}

void JubContourLabel::add(const JubChain& chain) {
    add(pointsOf(chain, 0));
}

void JubContourLabel::add(const QVector<QPointF>& points) {
    // A spacing below one unit would never leave a segment.
    if (points.size() < 2 || m_labelsPerChain == 0 || m_distanceBetween < 1) return;
    const double spacing = m_distanceBetween;
    // Starting one unit short of the spacing puts the first candidate one unit into the chain.
    double walked = spacing - 1;
    for (qsizetype i = 0; i + 1 < points.size(); i++) {
        const QPointF a = points[i], b = points[i + 1];
        const float dx = (float)(b.x() - a.x()), dy = (float)(b.y() - a.y());
        const double length = std::sqrt((double)dx * dx + (double)dy * dy);
        if (!std::isfinite(length)) return;
        if (walked + length <= spacing) {
            walked += length;
            continue;
        }
        // Tile y grows downwards, hence a.y() - b.y(). The angle is then folded into a half turn
        // so text is not upside down: a segment running straight left gives pi, which becomes 0.
        float angle = std::atan2((float)(a.y() - b.y()), (float)(b.x() - a.x()));
        if (angle < -(float)M_PI_2)
            angle += (float)M_PI;
        else if (angle > (float)M_PI_2)
            angle -= (float)M_PI;
        // The remainder is needed because walked can pass the spacing below: with spacing 100,
        // walked 100 and length 40, it becomes 140, and the next segment's first candidate lies at
        // 100 - 40 = 60.
        const double first = spacing - std::fmod(walked, spacing);
        if (first > length) {
            walked += length;
            continue;
        }
        // Only the candidates on the tile can fit: a segment reaching far off it is walked
        // through its part over the tile, the spacing kept.
        double from = 0, to = length;
        if (!clipToTile(a, b, length, from, to)) from = to = -1;
        // With spacing 100, first 70 and length 400, steps is 3 and the candidates are 70, 170,
        // 270 and 370. A tile part from 99 to 357 gives k0 = 1 and k1 = 2, so 170 and 270 are
        // tried.
        const double steps = std::floor((length - first) / spacing);
        const double k0 = std::max(0.0, std::ceil((from - first) / spacing));
        const double k1 = std::min(steps, std::floor((to - first) / spacing));
        // Counted in integers: at large distances a step no longer changes a double.
        const int count = from >= 0 && k1 >= k0 ? (int)std::min(k1 - k0 + 1, 1024.0) : 0;
        for (int i = 0; i < count; i++) {
            const double f = first + (k0 + i) * spacing;
            const double t = f / length;
            JubTilePointF p{JubSingle(a.x() + t * (b.x() - a.x())) * 0.00390625,
                            JubSingle(a.y() + t * (b.y() - a.y())) * 0.00390625};
            add(p, angle);
        }
        // Candidates off the tile count as well, so the spacing runs on unbroken: 400 - (70 + 300)
        // leaves 30. The clamp absorbs rounding.
        walked = std::clamp(length - (first + steps * spacing), 0.0, spacing);
    }
}

void JubContourLabel::add(JubTilePointF& point, double angle) {
    // A candidate with no room on any level is dropped, and the walk does not look for a nearby
    // substitute.
    const int level = m_gridNest.LowestFit(point.x, point.y);
    if (level >= 0) m_gridNest.Add(level, point.x, point.y, angle);
}

}  // namespace JubLib

/*
 * Turns a centre, scale, rotation and frame size into the geometry of a map window, and answers
 * which quad-tree tiles it shows and where they land in pixels. The setters store their value and,
 * where the geometry depends on it, rebuild both pixel transforms, the frame outline and its
 * bounds in one step. The tile test reads that outline, and the tile listing and the search
 * through world copies rely on the tile test. Tile placement comes in two forms: float transforms
 * that follow the rotation, and a whole-pixel grid for north-up frames. Nothing is locked, so
 * changing a view while another thread reads it needs outside synchronisation.
 */
#include "chartengine/tiles/jub_view.h"

#include <QtCore/QDebug>
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_single.h"
#include "chartengine/tiles/web_mercator.h"

namespace JubLib {

namespace {

const double kDefaultMMPP = WebMercator::ec / 256;

// The root transform's scale must be a normal number: a smaller one makes pixel positions
// infinite, and the tile sizes taken from them NaN.
bool validScale(double mmpp) {
    // Zero and negative scales fail the second comparison, NaN and infinity the first.
    return std::isfinite(mmpp) && mmpp / WebMercator::ec >= DBL_MIN;
}

// floor(v) as an int; NaN gives 0 and values beyond the int range are clamped.
int floorToInt(float v) {
    // Floor and cast differ below zero: -0.25 must give -1, the western world copy, where a plain
    // cast gives 0. The range checks come before the cast because converting an out-of-range
    // double to int is undefined.
    const double f = std::floor((double)v);
    if (!(f == f)) return 0;
    if (f <= (double)INT_MIN) return INT_MIN;
    if (f >= (double)INT_MAX) return INT_MAX;
    return (int)f;
}

}  // namespace

// No transform is built here, so the outline stays empty and Includes answers false until a setter
// or init builds one. The -1 values are what isInitialized tests for.
JubView::JubView()
    : m_mmpp(kDefaultMMPP),
      m_rotation(0),
      m_frameWidth(-1),
      m_frameHeight(-1),
      m_minRootX(0),
      m_maxRootX(0),
      m_minTileSize(-1),
      m_maxLevel(-1),
      m_cornerMinX(0),
      m_cornerMaxX(0),
      m_cornerMinY(0),
      m_cornerMaxY(0) {}

// The default constructor runs first because init skips members whose argument it refuses; they
// then hold the defaults.
JubView::JubView(int width, int height, double mmpp, double rotation, const JubLocation& location,
                 int minTileSize)
    : JubView() {
    JubMMPointF center;
    center.x = WebMercator::LonToX(location.lon, true);
    center.y = WebMercator::LatToY(location.lat);
    init(width, height, mmpp, rotation, center, minTileSize);
}

JubView::JubView(int width, int height, double mmpp, double rotation, const JubMMPointF& centerMM,
                 int minTileSize)
    : JubView() {
    init(width, height, mmpp, rotation, centerMM, minTileSize);
}

JubView::JubView(int width, int height, double mmpp, double rotation, const JubMMPoint& centerMM,
                 int minTileSize)
    : JubView() {
    JubMMPointF center;
    center.x = centerMM.x;
    center.y = centerMM.y;
    init(width, height, mmpp, rotation, center, minTileSize);
}

JubView::~JubView() {
    m_rootCoverage.clear();
}

// Each argument is judged on its own, so one refused value does not discard the others. Width and
// height are taken unchecked.
void JubView::init(int width, int height, double mmpp, double rotation, const JubMMPointF& centerMM,
                   int minTileSize) {
    if (validScale(mmpp)) m_mmpp = mmpp;
    m_frameWidth = width;
    m_frameHeight = height;
    if (std::isfinite(rotation)) m_rotation = rotation;
    if (std::isfinite(centerMM.x) && std::isfinite(centerMM.y)) m_centerMM = centerMM;
    createFrameTransform();
    // With a size below 1 both members stay -1, isInitialized stays false and GetNativeTiles
    // returns null.
    if (minTileSize >= 1) {
        m_minTileSize = minTileSize;
        // Uses m_mmpp, not the argument, which may have been refused above.
        m_maxLevel = WebMercator::Level(m_mmpp, minTileSize);
    }
}

// Centre and scale stay, so a larger frame shows more of the world instead of enlarging it.
void JubView::SetFrameSize(int width, int height) {
    m_frameWidth = width;
    m_frameHeight = height;
    createFrameTransform();
}

void JubView::SetCenterPoint(const JubLocation& location) {
    SetCenterPoint(location.lat, location.lon);
}

void JubView::SetCenterPoint(double lat, double lon) {
    JubMMPointF center;
    center.x = WebMercator::LonToX(lon, true);
    center.y = WebMercator::LatToY(lat);
    SetCenterPoint(center);
}

// The other overloads end here, so this check covers them all. Both coordinates are tested before
// the store, which keeps the old centre whole on refusal.
void JubView::SetCenterPoint(const JubMMPointF& centerMM) {
    if (!std::isfinite(centerMM.x) || !std::isfinite(centerMM.y)) return;
    m_centerMM = centerMM;
    createFrameTransform();
}

void JubView::SetCenterPoint(const JubMMPoint& centerMM) {
    JubMMPointF center;
    center.x = centerMM.x;
    center.y = centerMM.y;
    SetCenterPoint(center);
}

void JubView::SetRotation(double rotation) {
    if (!std::isfinite(rotation)) return;
    m_rotation = rotation;
    createFrameTransform();
}

// Going through SetRotation means a sum that is not finite is refused too. The sum is not reduced
// to a single turn.
void JubView::Rotate(double rotation) {
    SetRotation(m_rotation + rotation);
}

void JubView::SetMMPerPixel(double mpp) {
    if (!validScale(mpp)) return;
    m_mmpp = mpp;
    // Without a tile size the level has to wait; SetMinTileSize derives it later from the stored
    // scale, so the two setters may be called in either order.
    if (m_minTileSize >= 1) m_maxLevel = WebMercator::Level(mpp, m_minTileSize);
    createFrameTransform();
}

void JubView::SetLevel(int level) {
    if (level < 0 || level > WebMercator::MaxLevel || m_minTileSize < 1) return;
    // Stored directly and not derived back from the scale, so rounding cannot move it to a
    // neighbouring level. A later SetMMPerPixel or SetMinTileSize replaces it.
    m_maxLevel = level;
    m_mmpp = WebMercator::MercatorMetersPerPixel(level, m_minTileSize);
    createFrameTransform();
}

void JubView::SetMinTileSize(int minTileSize) {
    if (minTileSize < 1) return;
    m_minTileSize = minTileSize;
    // No transform depends on the tile size, so the frame geometry needs no rebuild.
    m_maxLevel = WebMercator::Level(m_mmpp, minTileSize);
}

// Must run after each change of size, centre, rotation or scale, because the outline, corner
// bounds and root range are cached here and read without a check for staleness.
void JubView::createFrameTransform() {
    const double cx = m_frameWidth * 0.5, cy = m_frameHeight * 0.5;
    // Tying the frame's middle to the map centre makes rotation and zoom pivot there. The two
    // transforms take opposite rotation signs because y grows upward in one space and downward in
    // the other.
    m_pixelToMM = Transform(TiePoint(cx, cy, m_centerMM.x, m_centerMM.y), -m_rotation, m_mmpp);
    m_pixelToRoot = Transform(TiePoint(cx, cy, WebMercator::EastToRootTile(m_centerMM.x),
                                       WebMercator::NorthToRootTile(m_centerMM.y)),
                              m_rotation, m_mmpp / WebMercator::ec);
    const KPoint tl = m_pixelToRoot.ToDest(0, 0);
    const KPoint tr = m_pixelToRoot.ToDest(m_frameWidth, 0);
    const KPoint br = m_pixelToRoot.ToDest(m_frameWidth, m_frameHeight);
    const KPoint bl = m_pixelToRoot.ToDest(0, m_frameHeight);
    m_rootCoverage.clear();
    // Repeating the first corner closes the outline, so Includes can take every side as vertices i
    // - 1 and i.
    for (const KPoint& p : {tl, tr, br, bl, tl}) m_rootCoverage.push_back(p.ToJubVertex());

    // Once the frame is rotated, any corner can be the outermost one, so all four are compared.
    m_cornerMinX = std::min(std::min(tl.X, tr.X), std::min(br.X, bl.X));
    m_cornerMaxX = std::max(std::max(tl.X, tr.X), std::max(br.X, bl.X));
    m_cornerMinY = std::min(std::min(tl.Y, tr.Y), std::min(br.Y, bl.Y));
    m_cornerMaxY = std::max(std::max(tl.Y, tr.Y), std::max(br.Y, bl.Y));

    m_minRootX = floorToInt((float)m_cornerMinX);
    // Float precision absorbs tiny overshoots: an east edge at 1.00000001 becomes exactly 1 and
    // does not count as crossing the date line. An edge at 0.75 gives 0, while 1.25 gives 1 and
    // then 2, which DateLineCrossWtoE reports as a crossing.
    const float m = (float)m_cornerMaxX;
    m_maxRootX = floorToInt(m);
    if (m > 1 && m_maxRootX < INT_MAX) m_maxRootX++;
    // An east edge exactly on a whole root unit does not reach into the next copy.
    if ((float)m_maxRootX == m) {
        m_maxRootX--;
        // Keeps the range ordered for a frame without width: with both edges at 1 the maximum
        // drops to 0, and the minimum follows it.
        if (m_minRootX > m_maxRootX) m_minRootX = m_maxRootX;
    }
}

// Cheap rejections come first, then three tests that together catch every overlap: the tile inside
// the frame, the frame inside the tile, or their borders crossing.
bool JubView::Includes(JubTileId tileId) {
    // A level of -1 means no level is set yet, and then no tile is refused for its depth.
    if (m_maxLevel >= 0 && tileId.GetLevel() > m_maxLevel) return false;
    if (m_rootCoverage.count() < 5) return false;
    const double left = tileId.Left(), top = tileId.Top(), right = tileId.Right(), bottom = tileId.Bottom();
    // Strict comparisons let a tile that only touches the bounding box go on to the exact tests.
    if (m_cornerMaxY < top || m_cornerMinY > bottom || m_cornerMaxX < left || right < m_cornerMinX)
        return false;
    // One corner is enough: a tile wholly inside the frame has all its corners there, and a
    // partial overlap is found by the edge test below.
    if (m_rootCoverage.containsPoint(JubVertex(left, top), OddEvenFill)) return true;
    // Catches a frame wholly inside the tile. With the tile spanning 0 to 1 and the frame 0.4 to
    // 0.6, no tile corner is in the frame and no edges cross.
    const JubVertex& first = m_rootCoverage[0];
    if (left <= first.m_x && first.m_x <= right && top <= first.m_y && first.m_y <= bottom) return true;
    const JubLine edges[4] = {JubLine(left, top, right, top), JubLine(right, top, right, bottom),
                              JubLine(right, bottom, left, bottom), JubLine(left, bottom, left, top)};
    JubVertex at;
    for (int i = 1; i < m_rootCoverage.count(); i++) {
        const JubLine side(m_rootCoverage[i - 1], m_rootCoverage[i]);
        for (const JubLine& edge : edges) {
            // Only a bounded intersection counts, because lines that meet beyond their end points
            // say nothing about overlap.
            if (edge.intersect(side, at) == BoundedIntersection) return true;
        }
    }
    return false;
}

QPointF JubView::CenterRoot() {
    // The y sign flips because Mercator y grows north and root y south: a centre at x = y = ec / 4
    // gives (0.75, 0.25).
    return JubSinglePoint(m_centerMM.x / WebMercator::ec + 0.5, 0.5 - m_centerMM.y / WebMercator::ec);
}

JubPixelPointF JubView::MMToPixel(const JubMMPointF& mmPoint) const {
    const KPoint p = m_pixelToMM.ToSource(KPoint::New(mmPoint.x, mmPoint.y));
    return JubPixelPointF{p.X, p.Y};
}

JubPixelPointF JubView::RootToPixel(const JubRootPointF& rootPoint) const {
    const KPoint p = m_pixelToRoot.ToSource(KPoint::New(rootPoint.x, rootPoint.y));
    return JubPixelPointF{p.X, p.Y};
}

JubPixelPointF JubView::LocationToPixel(const JubLocation& location) const {
    JubMMPointF mm;
    mm.x = WebMercator::LonToX(location.lon, true);
    mm.y = WebMercator::LatToY(location.lat);
    // A frame reaching west of the date line shows the eastern half of the world at negative root
    // x. A point at 0.47 ec moves to -0.53 ec, which is root x -0.03 instead of 0.97.
    if (DateLineCrossEtoW() && mm.x > 0) {
        mm.x -= WebMercator::ec;
    } else if (DateLineCrossWtoE() && mm.x < 0) {
        mm.x += WebMercator::ec;
    }
    return MMToPixel(mm);
}

JubLocation JubView::PixelToLocation(const JubPixelPointF& point) const {
    // The longitude is taken from the unwrapped Mercator x, which lies beyond half of ec in a
    // neighbouring world copy.
    const KPoint mm = m_pixelToMM.ToDest(point.x, point.y);
    return JubLocation(WebMercator::YToLat(mm.Y), WebMercator::XToLon(mm.X));
}

JubLocation JubView::PixelToLocation(const JubPixelPoint& point) const {
    return PixelToLocation(JubPixelPointF{(double)point.x, (double)point.y});
}

// The pointer is dereferenced unchecked here and in the three corner methods below, so it must not
// be null.
JubPixelPointF JubView::TopLeftPixel(const TileIdPtr tileId) const {
    return RootToPixel(JubRootPointF{tileId->Left(), tileId->Top()});
}

JubPixelPointF JubView::TopRightPixel(const TileIdPtr tileId) const {
    return RootToPixel(JubRootPointF{tileId->Right(), tileId->Top()});
}

JubPixelPointF JubView::BottomLeftPixel(const TileIdPtr tileId) const {
    return RootToPixel(JubRootPointF{tileId->Left(), tileId->Bottom()});
}

JubPixelPointF JubView::BottomRightPixel(const TileIdPtr tileId) const {
    return RootToPixel(JubRootPointF{tileId->Right(), tileId->Bottom()});
}

// The tile's top-left corner in root-space pixels and the pixel length of its top edge.
QTransform JubView::getTileTransform(JubTileId tileId, double* edge) const {
    const JubPixelPointF p0 = RootToPixel(JubRootPointF{tileId.Left(), tileId.Top()});
    const JubPixelPointF p1 = RootToPixel(JubRootPointF{tileId.Right(), tileId.Top()});
    // Measured as a distance, the edge length holds for any rotation. It serves both axes because
    // tiles are square and the scale is uniform.
    const double s = std::sqrt((p0.y - p1.y) * (p0.y - p1.y) + (p0.x - p1.x) * (p0.x - p1.x));
    // Passed out unrounded, so tileTransform rounds once, after multiplying by sine and cosine.
    if (edge) *edge = s;
    return QTransform(JubSingle(s), 0, 0, JubSingle(s), JubSingle(p0.x), JubSingle(p0.y));
}

// getTileTransform followed by a rotation: p goes to P0 + s · R(angle) · p, rounded to float as the
// engine's single-precision transforms were.
QTransform JubView::tileTransform(JubTileId tileId, double angle) const {
    double s = 0;
    const QTransform t = getTileTransform(tileId, &s);
    const double sn = std::sin(angle), cs = std::cos(angle);
    // QTransform maps (1, 0) to the first two values plus the offset. With s = 256 and a quarter
    // turn that is (0, 256), so the tile's top edge runs down the frame.
    return QTransform(JubSingle(s * cs), JubSingle(s * sn), JubSingle(-s * sn), JubSingle(s * cs), t.dx(),
                      t.dy());
}

QTransform JubView::QPainterTileToFrame(JubTileId tileId) const {
    // With a bearing of 90 degrees the tile's eastward edge maps to (0, -s), so east points up the
    // frame.
    return tileTransform(tileId, -m_rotation);
}

QTransform JubView::TileToFrame(JubTileId tileId) const {
    return tileTransform(tileId, m_rotation);
}

QTransform JubView::TileToFrame(JubTileId tileId, int) const {
    return TileToFrame(tileId);
}

QSizeF JubView::GetFrameTileSize(JubTileId tileId) const {
    double s = 0;
    // This is the side of the tile itself, not of the box around a rotated tile.
    getTileTransform(tileId, &s);
    return QSizeF((float)s, (float)s);
}

double JubView::TileToFrameScaleFactor(QTransform transform) {
    const QPointF a = transform.map(QPointF(0, 0));
    const QPointF b = transform.map(QPointF(1, 1));
    const double dx = (double)(float)b.x() - (double)(float)a.x();
    const double dy = (double)(float)b.y() - (double)(float)a.y();
    // The unit square's diagonal, √2 long, is compared with its mapped length, so offset and
    // rotation cancel out. A tile drawn 256 pixels wide gives 1/256.
    return M_SQRT2 / std::sqrt(dx * dx + dy * dy);
}

// An empty list differs from null: it means an initialised view includes no tile at that level,
// for example when nativeLevel is above the view's own level.
JubTileIdVectorPtr JubView::GetNativeTiles(JubTileId currentTileId, int nativeLevel) {
    if (!isInitialized()) return JubTileIdVectorPtr();
    JubTileIdVectorPtr tiles = JubTileIdVectorPtr::create();
    // A frame at the root's level shows the roots themselves: below them nothing is at that level.
    const auto collect = [&](const JubTileId& start) {
        if (start.GetLevel() == nativeLevel) {
            if (Includes(start)) tiles->push_back(start);
        } else {
            getNativeTiles(start, tiles, nativeLevel);
        }
    };
    collect(currentTileId);
    // The copies are searched from their roots, even when currentTileId is a smaller tile.
    if (DateLineCrossEtoW()) collect(JubTileId::Root(-1));
    if (DateLineCrossWtoE()) collect(JubTileId::Root(1));
    return tiles;
}

std::vector<JubTileId> JubView::Places(const JubTileId& tileId) {
    std::vector<JubTileId> places;
    const int level = tileId.GetLevel();
    // Checked before the shift and the casts below, which need a level in range and finite
    // corners.
    if (level < 0 || level > WebMercator::MaxLevel || !std::isfinite(m_cornerMinX) ||
        !std::isfinite(m_cornerMaxX))
        return {tileId};
    const Int64 n = (Int64)1 << level, x = tileId.GetX(true);
    // Worlds beyond the frame's corners cannot show the tile; the span is held to a few worlds.
    const Int64 first = (Int64)std::floor(std::max(m_cornerMinX, -64.0));
    const Int64 last = (Int64)std::floor(std::min(m_cornerMaxX, 64.0));
    for (Int64 k = first; k <= last; k++) {
        // At level 2 a world has 4 columns, so column 3 appears as -1 in the copy to the west and
        // as 7 in the one to the east.
        const Int64 column = x + k * n;
        // At level 30 a shift of two worlds already adds 2^31, more than an int column can hold.
        if (column < INT_MIN || column > INT_MAX) continue;
        const JubTileId place((int)column, tileId.GetY(), level);
        if (Includes(place)) places.push_back(place);
    }
    if (places.empty()) places.push_back(tileId);
    return places;
}

namespace {

Int64 gridPixel(double root, double pixelsPerRoot) {
    // Held to what an Int64 keeps: a view scaled beyond it has no tile worth a pixel to draw.
    const double pixel = std::floor(root * pixelsPerRoot + 0.5);
    // Tested before the clamp, which would otherwise turn NaN into 4e18. The clamp also leaves
    // room for the subtraction of two grid values: 8e18 still fits an Int64.
    if (std::isnan(pixel)) return 0;
    return (Int64)std::max(-4e18, std::min(4e18, pixel));
}

}  // namespace

Int64 JubView::GridX(double rootX, int levelsCoarser) const {
    // Each coarser level halves the world's pixels: at 1024 pixels and one level coarser, root
    // 0.25 falls on pixel 128.
    return gridPixel(rootX, std::ldexp(WorldPixels(), -levelsCoarser));
}

Int64 JubView::GridY(double rootY, int levelsCoarser) const {
    return gridPixel(rootY, std::ldexp(WorldPixels(), -levelsCoarser));
}

Int64 JubView::GridOriginX() const {
    // Half the frame is turned into root units and subtracted before the single rounding. With a
    // world of 256 pixels, the centre at 0.5 and a width of 101, 77.5 becomes 78. Rotation is
    // ignored, so the result suits north-up frames only.
    return gridPixel(WebMercator::EastToRootTile(m_centerMM.x) - m_frameWidth * 0.5 / WorldPixels(),
                     WorldPixels());
}

Int64 JubView::GridOriginY() const {
    return gridPixel(WebMercator::NorthToRootTile(m_centerMM.y) - m_frameHeight * 0.5 / WorldPixels(),
                     WorldPixels());
}

QTransform JubView::GridTileToFrame(const JubTileId& tileId) const {
    // Edges are rounded, not sizes, so neighbours meet without gap or overlap. In a world 10
    // pixels wide, level 2 edges fall on 0, 3, 5, 8 and 10, giving widths of 3, 2, 3 and 2.
    const Int64 left = GridX(tileId.Left()), top = GridY(tileId.Top());
    // Differences are taken as integers before the conversion to double, which keeps them exact
    // when the grid values themselves are too large for one.
    return QTransform((double)(GridX(tileId.Right()) - left), 0, 0, (double)(GridY(tileId.Bottom()) - top),
                      (double)(left - GridOriginX()), (double)(top - GridOriginY()));
}

// Depth-first descent in which every call appends to the same shared list, so tiles come out
// grouped by parent.
void JubView::getNativeTiles(JubTileId currentTileId, JubTileIdVectorPtr tilesAtLevel, int nativeLevel) {
    // Children below level 30 would leave the int range of their columns.
    if (currentTileId.GetLevel() >= WebMercator::MaxLevel) return;
    for (int quadrant : JubQuandrants) {
        const JubTileId child = currentTileId.Child(quadrant);
        // Dropping a child drops its whole subtree, since its descendants lie within it. This
        // keeps the walk close to the frame's area.
        if (!Includes(child)) continue;
        if (child.GetLevel() == nativeLevel) {
            tilesAtLevel->push_back(child);
        } else if (child.GetLevel() < nativeLevel) {
            getNativeTiles(child, tilesAtLevel, nativeLevel);
        }
    }
}

// Layer order decides ownership. If layers A and B come from one file and C from another, an id
// found in all three maps to A and B, in that order.
std::map<JubTileId, std::vector<QSharedPointer<JubFrameTileInterface>>> JubView::MapLayeredFrameTiles(
    const std::vector<QMap<JubLayerTileId, QSharedPointer<JubFrameTileInterface>>>& layeredFrameTiles) {
    std::map<JubTileId, std::vector<QSharedPointer<JubFrameTileInterface>>> result;
    const size_t layerCount = layeredFrameTiles.size();
    for (const auto& layer : layeredFrameTiles) {
        for (auto it = layer.constBegin(); it != layer.constEnd(); ++it) {
            // Skipped before the dereferences below, so the result holds no null tiles.
            if (it.key().tileId().isNull() || it.value().isNull()) continue;
            const JubTileId id = *it.key().tileId();
            auto found = result.find(id);
            // A list is created with its first tile already in it, so front() in the other branch
            // has something to read.
            if (found == result.end()) {
                std::vector<QSharedPointer<JubFrameTileInterface>> tiles;
                tiles.reserve(layerCount);
                tiles.push_back(it.value());
                result.emplace(id, std::move(tiles));
            } else if (found->second.front()->getFile() == it.value()->getFile()) {
                found->second.push_back(it.value());
            }
        }
    }
    return result;
}

// Throws before touching any member, so the view remains usable for a caller that catches the
// exception.
void JubView::Translate(const JubPixelPoint&) {
    throw JubNotImplementedException("Not implemented yet!");
}

void JubView::Translate(const JubPixelPointF&) {
    throw JubNotImplementedException("Not implemented yet!");
}

void JubView::PinchStart(const JubPixelPoint&, const JubPixelPoint&) {
    throw JubNotImplementedException("Not implemented yet!");
}

JubPolygon JubView::PixelCoverage(JubTileId) {
    throw JubNotImplementedException("Not implemented yet!");
}

void JubView::RemapPoints(const JubPixelPointF&, const JubPixelPointF&, const JubPixelPointF&,
                          const JubPixelPointF&) {
    // Logged ahead of the throw, so the call leaves a trace even if the exception is swallowed.
    qDebug() << "RemapPoints"
             << "Not Implemented." << __FILE__ << __LINE__;
    throw JubNotImplementedException("Not implemented yet!");
}

void JubView::PinchGesture(const JubPixelPoint&, const JubLocation&, JubPixelPoint, const JubLocation&) {
    qDebug() << "PinchGesture"
             << "Not Implemented." << __FILE__ << __LINE__;
    throw JubNotImplementedException("Not implemented yet!");
}

}  // namespace JubLib

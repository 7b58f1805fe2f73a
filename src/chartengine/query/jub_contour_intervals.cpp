/*
 * Reads contour spacing from a block and turns it into one rule per zoom level that says whether a
 * depth's contour is drawn. Reading runs forward on one device: the collection header, then for
 * each set its header and records, so each read must end where the next begins. The checkers are
 * then built by walking a set's bands from shallow to deep, which yields a depth limit and a list
 * of shallower depths; the levels of a set share one checker.
 */
#include "chartengine/query/jub_contour_intervals.h"

#include <algorithm>

#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_info_structs.h"

namespace JubLib {

namespace {

const char kIntervalError[] = "Error reading JubContourIntervalStruct";

// Whether count records of recordSize bytes can still come from the device.
bool fits(const JubQDevicePtr& device, Int32 count, Int32 recordSize) {
    if (count < 0 || recordSize < 1) return false;
    // Dividing the remaining bytes avoids a product that could overflow: with 100 bytes left and
    // records of 12, 100 / 12 gives 8, so a count of 8 passes and 9 fails.
    return (qint64)count <= (device->size() - device->pos()) / recordSize;
}

}  // namespace

JubContourInterval::JubContourInterval(const JubQDevicePtr& device, Int32 recordSize) {
    const JubContourIntervalStruct record(device, recordSize);
    m_minDepth = JubDepth(record.MinDepth.Value);
    m_maxDepth = JubDepth(record.MaxDepth.Value);
    m_interval = JubDepth(record.Interval.Value);
}

JubContourIntervalSet::JubContourIntervalSet(const JubQDevicePtr& device, Int32 setHeaderSize,
                                             Int32 intervalSize) {
    if (setHeaderSize < 1) throw JubException("Error reading JubContourIntervalSetHeaderStruct");
    const JubContourIntervalSetHeaderStruct header(device, setHeaderSize);
    m_units = (JubDepthUnits)header.Units;
    m_minLevel = header.MinLevel;
    m_maxLevel = header.MaxLevel;
    m_initialInterval = JubDepth(header.ShallowDepth.Value);
    if (header.Count < 1 || !fits(device, header.Count, intervalSize)) throw JubException(kIntervalError);
    m_intervals.reserve((size_t)header.Count + 1);
    for (Int32 i = 0; i < header.Count; i++) m_intervals.push_back(JubContourInterval(device, intervalSize));
    // The new band is built before the insert shifts the vector, so front() is still the first
    // stored one, which the count check guarantees. With a shallow depth of 5 and a first band
    // starting at 20, it covers 0 to 20 in steps of 5.
    m_intervals.insert(m_intervals.begin(),
                       JubContourInterval(JubDepth(0), m_intervals.front().minDepth(), m_initialInterval));
}

JubDepth JubContourIntervalSet::nextDeeperContour(const JubDepth& depth) const {
    if (depth < m_initialInterval) return m_initialInterval;
    for (const JubContourInterval& band : m_intervals) {
        // A depth in a gap before a band uses that band's step; on an edge shared by two bands the
        // earlier one wins.
        if (depth < band.minDepth() || (band.minDepth() <= depth && depth <= band.maxDepth())) {
            const JubDepth s = band.interval();
            if (s.ToInt() <= 0) break;  // no step to take
            // Counts whole steps from 0, not from the band's start: depth 23 with step 10 gives 10
            // * 2 + 10 = 30, and so does depth 20.
            return s * (depth / s) + s;
        }
    }
    return JubDepth::MaxDepth();
}

JubContourIntervalSetCollection::JubContourIntervalSetCollection(JubBlockPtr block) {
    if (!block || block->blockId() != JubBlockId_ContourIntervals)
        throw JubException("Not a contour interval block!");
    const JubQDevicePtr device = block->Buffer();
    device->seek(0);
    const JubContourIntervalSetCollectionHeaderStruct header(device);
    // Every set takes at least its header.
    const Int32 setSize = header.JubContourIntervalSetHeaderSize;
    // A count of 0 passes and gives an empty collection.
    if (header.JubIntervalSize < 1 || !fits(device, header.Count, setSize))
        throw JubException("Error reading JubContourIntervalSetCollectionHeaderStruct");
    m_intervalSets.reserve((size_t)header.Count);
    for (Int32 i = 0; i < header.Count; i++)
        m_intervalSets.push_back(JubContourIntervalSet(device, setSize, header.JubIntervalSize));
}

std::vector<JubDepth> JubContourIntervalChecker::shownIntervals() const {
    std::vector<JubDepth> shown;
    for (Int32 d : m_shownIntervals) shown.push_back(JubDepth(d));
    return shown;
}

JubContourIntervalSetChecker::JubContourIntervalSetChecker(JubContourIntervalSetCollectionPtr collection,
                                                           JubDepth userContourInterval,
                                                           JubDepth maxContourDepth) {
    addContours(collection, userContourInterval, maxContourDepth);
}

bool JubContourIntervalSetChecker::shouldDrawContour(const JubDepth& depth, Int32 level) const {
    const JubContourIntervalCheckerPtr c = checker(level);
    if (!c) return false;
    // With a limit of 100 and 0, 10 and 20 listed, depth 15 is left out, while 20 and 130 are
    // drawn.
    if (depth >= c->maxDepth()) return true;
    return c->shouldDrawContour(depth);
}

JubContourIntervalCheckerPtr JubContourIntervalSetChecker::checker(Int32 level) const {
    if (level < 0 || (size_t)level >= m_intervalCheckers.size()) return JubContourIntervalCheckerPtr();
    return m_intervalCheckers[level];
}

void JubContourIntervalSetChecker::addContours(JubContourIntervalSetCollectionPtr collection,
                                               const JubDepth& userContourInterval,
                                               const JubDepth& maxDepth) {
    if (!collection) return;
    const JubContourIntervalCheckerPtr all(new JubContourIntervalChecker(JubDepth(0)));
    for (auto set = collection->intervalSetBegin(); set != collection->intervalSetEnd(); ++set) {
        const Int32 first = std::max<Int32>(set->minLevel(), 0);
        const Int32 last = std::min<Int32>(set->maxLevel(), JubContourMaxLevel);
        if (first > last) continue;
        // A user interval finer than the set's initial one thins nothing: with 5 against 10, the
        // limit of 0 lets every depth from 0 on through.
        const JubContourIntervalCheckerPtr c =
            userContourInterval.ToInt() < set->initialInterval().ToInt()
                ? JubContourIntervalCheckerPtr(new JubContourIntervalChecker(JubDepth(0)))
                : getContours(*set, userContourInterval, maxDepth);
        // New slots start with the draw-all checker: a first set for levels 3 to 5 makes six
        // slots, and 0 to 2 keep it. Where sets overlap, the later one wins.
        if (m_intervalCheckers.size() <= (size_t)last) m_intervalCheckers.resize((size_t)last + 1, all);
        for (Int32 level = first; level <= last; level++) m_intervalCheckers[level] = c;
    }
}

JubContourIntervalCheckerPtr JubContourIntervalSetChecker::getContours(JubContourIntervalSet set,
                                                                       const JubDepth& userContourInterval,
                                                                       const JubDepth& maxDepth) const {
    JubContourIntervalCheckerPtr c(new JubContourIntervalChecker(JubDepth(0)));
    c->addInterval(JubDepth(0));
    JubDepth d(0), last(0);
    for (auto band = set.intervalBegin(); band != set.intervalEnd(); ++band) {
        const JubDepth step = band->interval();
        // From a band stepped wider than the user's interval on, nothing is thinned: its start
        // becomes the limit.
        if (step > userContourInterval) {
            d = band->minDepth();
            break;
        }
        if (step.ToInt() <= 0) break;  // a band without a step ends the walk where it stands
        // Contours of the band on its grid, kept at least one user interval apart; between kept
        // ones the walk jumps to the next grid point that could be kept, or to the band's end.
        while (d < band->maxDepth() && d < maxDepth) {
            // With user interval 10 and a band from 0 to 20 in steps of 5, d jumps from 0 to 10,
            // which is kept, moves to 15, then jumps to the band's end at 20. The next band goes
            // on from there.
            const JubDepth wanted = last + userContourInterval;
            if (d >= wanted) {
                if (c->shownCount() >= JubContourMaxShown) break;
                c->addInterval(d);
                last = d;
                d = d + step;
                continue;
            }
            const JubDepth stop = band->maxDepth() < maxDepth ? band->maxDepth() : maxDepth;
            const qint64 target = wanted.IsValid() && wanted < stop ? wanted.ToInt() : stop.ToInt();
            // Rounds up to whole steps: from 0 to 10 by 5, (10 + 4) / 5 is 2. The target lies
            // beyond d, so at least one step is taken and the loop advances.
            const qint64 steps = (target - d.ToInt() + step.ToInt() - 1) / step.ToInt();
            d = JubDepth(
                (Int32)std::min<qint64>((qint64)d.ToInt() + steps * step.ToInt(), JubDepth::maxDepthValue));
        }
        // The full list must end the outer walk too: a later band could move d to its own start,
        // and depths passed over would be neither listed nor beyond the limit.
        if (c->shownCount() >= JubContourMaxShown) break;
    }
    c->setMaxDepth(d);
    return c;
}

}  // namespace JubLib

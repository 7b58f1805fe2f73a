#pragma once
// The contour spacing of a chart (block 781): per band of zoom levels, depth bands with the step
// between their contours, and the checkers that thin the drawn contours to the user's interval.
// The block comes from a card: counts are checked against the payload, bands without a positive
// step end a walk, and levels are kept within 0 .. JubContourMaxLevel.

#include <QtCore/QSharedPointer>
#include <set>
#include <vector>

#include "chartengine/features/jub_depth.h"
#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_record_read.h"

namespace JubLib {

constexpr Int32 JubContourMaxLevel = 30;
// A checker lists at most this many shallower contours; from the depth where the list is full on,
// every contour is drawn.
constexpr size_t JubContourMaxShown = 65536;

class JubContourInterval {
public:
    JubContourInterval() = default;
    JubContourInterval(JubDepth minDepth, JubDepth maxDepth, JubDepth interval)
        : m_minDepth(minDepth), m_maxDepth(maxDepth), m_interval(interval) {}
    // One stored record; throws "Error reading JubContourIntervalStruct".
    JubContourInterval(const JubQDevicePtr& device, Int32 recordSize);

    JubDepth minDepth() const { return m_minDepth; }
    JubDepth maxDepth() const { return m_maxDepth; }
    JubDepth interval() const { return m_interval; }

private:
    JubDepth m_minDepth, m_maxDepth, m_interval;
};

class JubContourIntervalSet {
public:
    typedef std::vector<JubContourInterval>::const_iterator intervalIter;

    JubContourIntervalSet() = default;
    // One set header and its records from the device's position, which is left after them.
    // Throws the record texts; a set without records, or with more than the device still holds,
    // throws "Error reading JubContourIntervalStruct".
    JubContourIntervalSet(const JubQDevicePtr& device, Int32 setHeaderSize, Int32 intervalSize);

    JubDepthUnits units() const { return m_units; }
    Int32 minLevel() const { return m_minLevel; }
    Int32 maxLevel() const { return m_maxLevel; }
    JubDepth initialInterval() const { return m_initialInterval; }
    int count() const { return (int)m_intervals.size(); }
    // The band from 0 to the first stored band, then the stored bands in file order.
    std::vector<JubContourInterval> intervals() const { return m_intervals; }
    intervalIter intervalBegin() const { return m_intervals.begin(); }
    intervalIter intervalEnd() const { return m_intervals.end(); }

    // The next contour strictly deeper than depth in this set's spacing; the maximum depth when
    // depth lies beyond the bands, is invalid, or its band has no positive step.
    JubDepth nextDeeperContour(const JubDepth& depth) const;

private:
    JubDepthUnits m_units = JubDepthUnits_Meters;
    Int32 m_minLevel = -1;
    Int32 m_maxLevel = -1;
    JubDepth m_initialInterval;
    std::vector<JubContourInterval> m_intervals;
};

class JubContourIntervalSetCollection {
public:
    typedef std::vector<JubContourIntervalSet>::const_iterator intervalSetIter;

    // Throws "Not a contour interval block!" for another block and the record texts for a
    // payload that does not hold what its counts say.
    explicit JubContourIntervalSetCollection(JubBlockPtr block);

    int count() const { return (int)m_intervalSets.size(); }
    intervalSetIter intervalSetBegin() const { return m_intervalSets.begin(); }
    intervalSetIter intervalSetEnd() const { return m_intervalSets.end(); }

private:
    std::vector<JubContourIntervalSet> m_intervalSets;
};

typedef QSharedPointer<JubContourIntervalSetCollection> JubContourIntervalSetCollectionPtr;

// One zoom level's rule: every contour at or below m_maxDepth, and the shallower ones listed.
class JubContourIntervalChecker {
public:
    explicit JubContourIntervalChecker(JubDepth maxDepth) : m_maxDepth(maxDepth) {}

    bool shouldDrawContour(const JubDepth& depth) const { return m_shownIntervals.count(depth.ToInt()) != 0; }
    size_t shownCount() const { return m_shownIntervals.size(); }
    void addInterval(const JubDepth& depth) { m_shownIntervals.insert(depth.ToInt()); }
    void setMaxDepth(const JubDepth& depth) { m_maxDepth = depth; }
    JubDepth maxDepth() const { return m_maxDepth; }
    // The shallower depths drawn, shallowest first.
    std::vector<JubDepth> shownIntervals() const;

private:
    JubDepth m_maxDepth;
    std::set<Int32> m_shownIntervals;
};

typedef QSharedPointer<JubContourIntervalChecker> JubContourIntervalCheckerPtr;

class JubContourIntervalSetChecker {
public:
    JubContourIntervalSetChecker(JubContourIntervalSetCollectionPtr collection, JubDepth userContourInterval,
                                 JubDepth maxContourDepth);

    // False for a level without a checker (negative, or beyond the last set's levels).
    bool shouldDrawContour(const JubDepth& depth, Int32 level) const;
    // Each set's checker at the set's own levels (clamped to 0 .. JubContourMaxLevel); levels
    // below and between the sets draw every contour at depth 0 or deeper.
    void addContours(JubContourIntervalSetCollectionPtr collection, const JubDepth& userContourInterval,
                     const JubDepth& maxDepth);
    JubContourIntervalCheckerPtr getContours(JubContourIntervalSet set, const JubDepth& userContourInterval,
                                             const JubDepth& maxDepth) const;
    int levelCount() const { return (int)m_intervalCheckers.size(); }
    // Null for a level without a checker.
    JubContourIntervalCheckerPtr checker(Int32 level) const;

private:
    std::vector<JubContourIntervalCheckerPtr> m_intervalCheckers;
};

typedef QSharedPointer<JubContourIntervalSetChecker> JubContourIntervalSetCheckerPtr;

}  // namespace JubLib

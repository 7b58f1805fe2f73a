// The species and advanced searches: one sequential pass over the lake's decoded points, marking in
// the result bitmap every grid cell whose point fits. Results only add up until they are cleared.

#include <cstddef>
#include <cstring>

#include "lakechart/vyd_fishsearch.h"
#include "runtime/h_tick.h"
#include "runtime/l_log.h"

namespace {

constexpr U32 kRowsOfBitmap = 10240;
constexpr U32 kColumnsOfBitmap = 8192;
// Points are read in blocks: one system call per 4096 records instead of one per record.
constexpr size_t kReadRecords = 4096;
U8 s_au8Read[kReadRecords * CFishSearch::RECORD_BYTES];

void vDecode(const U8* p, CFishSearch::CVydData* d) {
    d->delta = (U16)(p[0] | p[1] << 8);
    d->depth = (U16)(p[2] | p[3] << 8);
    memcpy(&d->plan, p + 4, 12);
}

U32 u32EscapeDistance(const U8* p) {
    return (U32)p[2] | (U32)p[3] << 8 | (U32)p[4] << 16 | (U32)p[5] << 24;
}

// Where the proximity class of a CS_Proximity_Type 0 to 12 lies in a record: byte and shift.
struct Nibble {
    U8 byte, shift;
};
constexpr Nibble kProximityNibble[13] = {
    {6, 4},  /* CS_SHORELINE: dropoffDist high */       {7, 0},  /* CS_BOAT_RAMPS: boatrampDist low */
    {7, 4},  /* CS_VEGETATION: boatrampDist high */     {8, 0},  /* CS_SHALLOW_WATER: shallowDist low */
    {8, 4},  /* CS_DEEP_WATER: shallowDist high */      {6, 0},  /* CS_BASE_OF_DROP_OFFS: dropoffDist low */
    {9, 0},  /* CS_POINTS: pointsDist low */            {9, 4},  /* CS_INSIDE_BENDS: pointsDist high */
    {10, 0}, /* CS_LEDGES: ledgesDist low */            {11, 0}, /* CS_INLETS: inletsDist low */
    {11, 4}, /* CS_COVES_BAYS: inletsDist high */       {12, 0}, /* CS_MAIN_LAKE: mainlakeDist low */
    {10, 4}, /* CS_DROP_OFFS: ledgesDist high */
};
static_assert(offsetof(CFishSearch::CVydData, dropoffDist) == 6 && offsetof(CFishSearch::CVydData, mainlakeDist) == 12,
              "a point's fields lie where its record has them");

// The proximity class that a CS_Proximity_Type 0 to 12 compares.
int s32ProximityClass(const CFishSearch::CVydData* d, int type) {
    if (type < 0 || type > 12) return 0;
    const Nibble n = kProximityNibble[type];
    return (reinterpret_cast<const U8*>(d)[n.byte] >> n.shift) & 0x0F;
}

// Sun exposure of season 1 to 3 and time of day 1 to 3: value (s - 1) * 3 + d, 2 bits each.
int s32SunValue(const CFishSearch::CVydData* d, int season, int time) {
    const U32 packed = (U32)d->springMorning | (U32)d->summerMidday << 8 | (U32)d->autumnAfternoon << 16;
    return (int)(packed >> (2 * ((season - 1) * 3 + time - 1))) & 3;
}

// The species test of up to eight entries as tables over a record's bytes: bit e of a byte's table
// at a value tells whether entry e accepts what that byte holds (its nibbles of curvature, slope,
// region and the proximity it tests), so that a point takes a few look-ups instead of every
// entry's comparisons; the depth ranges are then compared for the entries left. The same answer as
// bSpeciesFits.
class SpeciesTables {
public:
    explicit SpeciesTables(const FISH_INFO_SPECIES_SEARCH_INFO* criteria) {
        memset(m_au8Table, 0xFF, sizeof m_au8Table);
        const int n =
            criteria->s32SearchInfo < 0 ? 0 : (criteria->s32SearchInfo > 8 ? 8 : criteria->s32SearchInfo);
        bool used[CFishSearch::RECORD_BYTES] = {};
        used[kPlan] = used[kAspect] = used[kRegion] = true;
        for (int e = 0; e < n; e++) {
            const FISH_INFO_SPECIES_SINGLE_SEARCH_INFO& q = criteria->sSearchInfo[e];
            const U8 bit = (U8)(1 << e);
            m_u8All |= bit;
            m_as32MinDepth[e] = q.m_minDepth, m_as32MaxDepth[e] = q.m_maxDepth;
            auto within = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
            const bool proximity = q.m_minProximityType >= 0 && q.m_minProximityType <= 12;
            const Nibble near = proximity ? kProximityNibble[q.m_minProximityType] : Nibble{0, 0};
            if (proximity) used[near.byte] = true;
            for (int v = 0; v < 256; v++) {
                const int low = v & 0x0F, high = v >> 4;
                if (!within(low, q.m_minPlaniform, q.m_maxPlaniform) || !within(high, q.m_minProfile, q.m_maxProfile))
                    m_au8Table[kPlan][v] &= (U8)~bit;
                if (!within(high, q.m_minSlope, q.m_maxSlope)) m_au8Table[kAspect][v] &= (U8)~bit;
                if (!within(high, q.m_minRegion, q.m_maxRegion)) m_au8Table[kRegion][v] &= (U8)~bit;
                if (proximity && ((v >> near.shift) & 0x0F) > q.m_maxProximityValue)
                    m_au8Table[near.byte][v] &= (U8)~bit;
            }
        }
        m_au8Extra[0] = kUntested;
        for (int b = 0; b < (int)CFishSearch::RECORD_BYTES; b++)
            if (used[b] && b != kPlan && b != kAspect && b != kRegion) m_au8Extra[m_s32Extras++] = (U8)b;
    }

    // The look-ups as values of their own: the walk's stores to the result bitmap, through bytes,
    // would otherwise make every point read the tables' layout again.
    struct Probe {
        const U8 *plan, *aspect, *region, *extra;
        int extraByte;
        const SpeciesTables* all;
        bool bFits(const U8* p) const {
            // A fourth byte always: the first proximity's, else one no entry tests (all ones).
            const U8 m = (U8)(plan[p[kPlan]] & aspect[p[kAspect]] & region[p[kRegion]] & extra[p[extraByte]]);
            return m && all->bFitsRest(m, p);
        }
    };
    Probe probe() const {
        return {m_au8Table[kPlan], m_au8Table[kAspect], m_au8Table[kRegion], m_au8Table[m_au8Extra[0]],
                m_au8Extra[0], this};
    }

    // The other proximity bytes and the depth ranges, for the entries that m leaves.
    bool bFitsRest(U8 m, const U8* p) const {
        m &= m_u8All;
        for (int i = 1; m && i < m_s32Extras; i++) m &= m_au8Table[m_au8Extra[i]][p[m_au8Extra[i]]];
        for (const int depth = p[2] | p[3] << 8; m; m &= (U8)(m - 1)) {
            const int e = __builtin_ctz(m);
            if (depth >= m_as32MinDepth[e] && depth <= m_as32MaxDepth[e]) return true;
        }
        return false;
    }

private:
    // kUntested: a sun-exposure byte, which no species entry reads.
    static constexpr int kPlan = 4, kAspect = 5, kRegion = 12, kUntested = 13;
    U8 m_u8All = 0;
    U8 m_au8Table[CFishSearch::RECORD_BYTES][256];
    U8 m_au8Extra[CFishSearch::RECORD_BYTES] = {};
    int m_s32Extras = 0;
    int m_as32MinDepth[8] = {}, m_as32MaxDepth[8] = {};
};

const FISH_INFO_SPECIES_SEARCH_INFO& builtIn() {
    static FISH_INFO_SPECIES_SEARCH_INFO info = [] {
        FISH_INFO_SPECIES_SEARCH_INFO i{};
        const FISH_INFO_SPECIES_SINGLE_SEARCH_INFO entries[7] = {
            {4, 12, 1, 5, 1, 5, 1, 5, 6, 1, 3, 4},  {4, 12, 1, 5, 4, 5, 1, 5, -1, -1, 3, 4},
            {4, 12, 2, 3, 1, 5, 1, 5, 10, 5, 1, 1}, {4, 12, 1, 5, 4, 5, 1, 5, 10, 5, 1, 1},
            {4, 12, 2, 3, 1, 5, 1, 5, 9, 5, 1, 1},  {4, 12, 1, 5, 4, 5, 1, 5, 9, 5, 1, 1},
            {3, 8, 1, 5, 1, 5, 1, 2, 12, 2, 3, 4}};
        i.s32SearchInfo = 7;
        memcpy(i.sSearchInfo, entries, sizeof entries);
        return i;
    }();
    return info;
}

}  // namespace

int CFishSearch::s32WriteMatchPixel(int posX, int posY) {
    if (posX < 0 || posX >= (int)kColumnsOfBitmap || posY < 0 || posY >= (int)kRowsOfBitmap) return 0;
    U8& byte = VydResult[(size_t)(posX >> 3) * kRowsOfBitmap + (size_t)posY];
    const U8 bit = (U8)(0x80 >> (posX & 7));
    if (byte & bit) return 0;
    byte |= bit;
    return 1;
}

BOOLEAN CFishSearch::bResultBit(int posX, int posY) {
    if (posX < 0 || posX >= (int)kColumnsOfBitmap || posY < 0 || posY >= (int)kRowsOfBitmap) return FALSE;
    return VydResult[(size_t)(posX >> 3) * kRowsOfBitmap + (size_t)posY] & (0x80 >> (posX & 7)) ? TRUE
                                                                                                : FALSE;
}

void CFishSearch::vClearSearchResult() {
    memset(VydResult, 0, sizeof VydResult);
    m_s32VydSearchSeqNo++;
    m_bLakeSearchFinished = false;
    m_SearchTimeinMs = 0;
    m_s32MatchCount = 0;
    m_SearchPercentage = 0;
}

void CFishSearch::vClearSearchStatusKeepResult() {
    m_s32VydSearchSeqNo++;
    m_bLakeSearchFinished = false;
    m_SearchTimeinMs = 0;
    m_SearchPercentage = 0;
}

BOOLEAN CFishSearch::bCheckSequenceNo(int s32SequenceNo) const {
    return m_bLakeSearchFinished && m_s32VydSearchSeqNo != 0 && m_s32VydSearchSeqNo != s32SequenceNo ? TRUE
                                                                                                     : FALSE;
}

template <typename First, typename Fits>
long CFishSearch::lWalk(FILE* f, U32 start, First&& first, Fits&& fits) {
    // Cells as row and column, in 64 bits: escape distances cannot wrap back into the grid. A
    // division only where a distance crosses a row.
    const U64 width = m_u32Width, height = m_u32Height;
    U64 row = 0, column = 0, shown = 0;
    long count = 0;
    bool started = false, escaped = false, inGrid = true;
    U32 escape = 0;
    // Deltas from this one up take the slow way: escapes, and every record while the first point or
    // the point after an escape is due (whatever its delta, that record is the point).
    U32 slow = 0;
    // Carries a column past the row's end into the rows it reaches; false when it leaves the grid.
    auto bNextRows = [&]() {
        row += column / width;
        column %= width;
        if (row >= height) return false;
        if (row != shown || (row | column) == 0) {
            shown = row;
            m_SearchTimeinMs = (int)(H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - start);
            m_SearchPercentage = (int)((double)row / (double)height * 100);
        }
        return true;
    };
    size_t have;
    while (inGrid && (have = fread(s_au8Read, RECORD_BYTES, kReadRecords, f)) > 0) {
        const U8* const end = s_au8Read + have * RECORD_BYTES;
        const U8* p = s_au8Read;
        for (; p < end; p += RECORD_BYTES) {
            U32 distance = (U32)p[0] | (U32)p[1] << 8;
            if (distance >= slow) {
                if (!escaped && distance == 0xFFFF) {
                    escape = u32EscapeDistance(p);
                    escaped = true;
                    slow = 0;
                    continue;
                }
                if (escaped) distance = escape;
                escaped = false;
                slow = 0xFFFF;
                if (!started) {
                    // The first point lies its distance from cell 0.
                    started = true;
                    first();
                    column = distance;
                    if (!bNextRows()) {
                        inGrid = false;
                        break;
                    }
                    if (fits(p) && s32WriteMatchPixel((int)column, (int)(height - row)) == 1) m_s32MatchCount++;
                    continue;
                }
            }
            // The walk moves on after each point, so a distance of 0 counts as 1.
            column += distance + (distance == 0);
            if (column >= width && !bNextRows()) {
                inGrid = false;
                break;
            }
            if (fits(p) && s32WriteMatchPixel((int)column, (int)(height - row)) == 1) m_s32MatchCount++;
        }
        // Records read: the block's, up to and including the one that left the grid.
        count += (p - s_au8Read) / RECORD_BYTES + (p < end ? 1 : 0);
    }
    // No point at all, or an escape with none after it.
    if (!started) return -1;
    if (inGrid) log_me("quit all for loop\n");
    return count;
}

long CFishSearch::lWalkPoints(const FISH_INFO_SPECIES_SEARCH_INFO* species,
                              const CAdvancedSearchData* advanced) {
    if (!m_bLakeLoaded) return -1;
    const U32 start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    vClearSearchStatusKeepResult();
    char name[VYD_PATH_BYTES], path[VYD_PATH_BYTES];
    if (snprintf(name, sizeof name, "%s.dec", m_pcCurrentLakePathName) >= (int)sizeof name ||
        !bInternalPath(name, path))
        return -1;
    FILE* f = fopen(path, "rb");
    if (!f) return -1;
    long count;
    if (species) {
        const SpeciesTables tables(species);
        const SpeciesTables::Probe probe = tables.probe();
        count = lWalk(f, start, [] {}, [probe](const U8* p) { return probe.bFits(p); });
        if (count >= 0) log_me("png count: %d, match count %d\n", (int)count, (int)m_s32MatchCount);
    } else {
        count = lWalk(f, start, [&] { vSetupAdvancedSearch(advanced); }, [&](const U8* p) {
            CVydData point;
            vDecode(p, &point);
            return bAdvancedFits(advanced, &point) == TRUE;
        });
    }
    fclose(f);
    if (count < 0) return -1;
    m_SearchPercentage = 100;
    m_SearchTimeinMs = (int)(H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - start);
    m_bLakeSearchFinished = true;
    return count;
}

BOOLEAN CFishSearch::bSearchSpieces(const FISH_INFO_SPECIES_SEARCH_INFO* pSpeciesSearchInfo) {
    if (lWalkPoints(pSpeciesSearchInfo, nullptr) < 0) return FALSE;
    log_me("search finished, used time %d\n", m_SearchTimeinMs);
    return TRUE;
}

BOOLEAN CFishSearch::bSearchSpieces() {
    return bSearchSpieces(&builtIn());
}

S32 CFishSearch::s32AdvancedSearch(const CAdvancedSearchData* critieria) {
    if (lWalkPoints(nullptr, critieria) < 0) return 0;
    return m_s32MatchCount;
}

BOOLEAN CFishSearch::bSpeciesFits(const FISH_INFO_SPECIES_SEARCH_INFO* criteria, const CVydData* d) {
    const int depth = d->depth, plan = d->plan & 0x0F, profile = d->plan >> 4, slope = d->aspect >> 4,
              region = d->mainlakeDist >> 4;
    const int n =
        criteria->s32SearchInfo < 0 ? 0 : (criteria->s32SearchInfo > 8 ? 8 : criteria->s32SearchInfo);
    for (int e = 0; e < n; e++) {
        const FISH_INFO_SPECIES_SINGLE_SEARCH_INFO& q = criteria->sSearchInfo[e];
        if (q.m_minProximityType >= 0 && q.m_minProximityType <= 12 &&
            s32ProximityClass(d, q.m_minProximityType) > q.m_maxProximityValue)
            continue;
        if (depth < q.m_minDepth || depth > q.m_maxDepth) continue;
        if (plan < q.m_minPlaniform || plan > q.m_maxPlaniform) continue;
        if (profile < q.m_minProfile || profile > q.m_maxProfile) continue;
        if (slope < q.m_minSlope || slope > q.m_maxSlope) continue;
        if (region < q.m_minRegion || region > q.m_maxRegion) continue;
        return TRUE;
    }
    return FALSE;
}

void CFishSearch::vSetupAdvancedSearch(const CAdvancedSearchData* c) {
    auto clear = [](bool* t) { memset(t, 0, 16 * sizeof(bool)); };
    auto range = [](bool* t, int from, int to) {
        for (int i = from; i <= to; i++) t[i] = true;
    };
    clear(m_bAspect), clear(m_bSlope), clear(m_bProximity), clear(m_bRegion), clear(m_bPlan), clear(m_bProof);

    m_bAspect[0] = true;
    if (!(c->bNorth || c->bNortheast || c->bEast || c->bSoutheast || c->bSouth || c->bSouthwest || c->bWest ||
          c->bNorthwest)) {
        range(m_bAspect, 1, 9);
    } else {
        m_bAspect[CS_N] = c->bNorth, m_bAspect[CS_NE] = c->bNortheast, m_bAspect[CS_E] = c->bEast;
        m_bAspect[CS_SE] = c->bSoutheast, m_bAspect[CS_S] = c->bSouth, m_bAspect[CS_SW] = c->bSouthwest;
        m_bAspect[CS_W] = c->bWest, m_bAspect[CS_NW] = c->bNorthwest;
    }

    if (!(c->bFlat || c->bGradual || c->bModerate || c->bSharp || c->bVerySharp)) {
        range(m_bSlope, 0, 9);
    } else {
        m_bSlope[CS_FLAT] = c->bFlat, m_bSlope[CS_GRADUAL] = c->bGradual,
        m_bSlope[CS_MODERATE] = c->bModerate;
        m_bSlope[CS_SHARP] = c->bSharp, m_bSlope[CS_VERY_SHARP] = c->bVerySharp;
    }

    const int d = c->s32ProximityDistance;
    if (c->s32ProximityEnum == 1) {
        m_bProximity[1] = d > 24, m_bProximity[2] = d > 49, m_bProximity[3] = d > 99;
        m_bProximity[4] = d > 249, m_bProximity[5] = d > 499;
    } else if (c->s32ProximityEnum == 2) {
        m_bProximity[9] = true;
        m_bProximity[2] = d < 26, m_bProximity[3] = d < 51, m_bProximity[4] = d < 101;
        m_bProximity[5] = d < 251, m_bProximity[6] = d < 501;
    } else {
        range(m_bProximity, 1, 6);
        m_bProximity[9] = true;
    }

    if (c->bEntireLake) {
        range(m_bRegion, 0, 9);
    } else {
        m_bRegion[CS_LAKE_MAIN_LAKE_CHANNEL] = c->bMainLakeChannel, m_bRegion[CS_LAKE_INLETS] = c->bInlets;
        m_bRegion[CS_LAKE_COVES_BAYS_WITH_INLETS] = c->bCovesBaysWithInlets;
        m_bRegion[CS_LAKE_COVES_BAYS_SIDE_CHANNEL] = c->bCovesBaysSideChannel;
    }

    if (!(c->bPointsHumps || c->bInsideBends || c->bLedgesLips || c->bBasesOfDropoffs)) {
        range(m_bPlan, 0, 9);
        range(m_bProof, 0, 9);
    } else {
        m_bPlan[2] = m_bPlan[3] = c->bPointsHumps;
        m_bPlan[4] = m_bPlan[5] = c->bInsideBends;
        m_bProof[2] = m_bProof[3] = c->bBasesOfDropoffs;
        m_bProof[4] = m_bProof[5] = c->bLedgesLips;
    }
}

BOOLEAN CFishSearch::bCheckDepth(const CAdvancedSearchData* c, const CVydData* d) {
    const int depth = d->depth;
    switch (c->s32DepthEnum) {
        case CS_DEPTH_LGB_LESS:
            return depth < c->s32DepthLower ? TRUE : FALSE;
        case CS_DEPTH_LGB_GREATER:
            return depth > c->s32DepthLower ? TRUE : FALSE;
        case CS_DEPTH_LGB_BETWEEN:
            return c->s32DepthLower <= depth && depth <= c->s32DepthHigher ? TRUE : FALSE;
        default:
            return TRUE;
    }
}

BOOLEAN CFishSearch::bCheckSunExposure(const CAdvancedSearchData* c, const CVydData* d) {
    if (c->s32Season == 0) return TRUE;
    if (d->depth > 20) return c->s32SunExposure == 1 ? TRUE : FALSE;
    if (c->s32Season < 1 || c->s32Season > 3) return TRUE;
    if (c->s32TimeOfDay == 1 && d->depth < 2) return FALSE;
    if (c->s32TimeOfDay < 1 || c->s32TimeOfDay > 3) return FALSE;
    return c->s32SunExposure == s32SunValue(d, c->s32Season, c->s32TimeOfDay) ? TRUE : FALSE;
}

BOOLEAN CFishSearch::bCheckProximity(const CAdvancedSearchData* c, const CVydData* d) {
    if (c->s32ProximitySearchType < 0 || c->s32ProximitySearchType > 12) return TRUE;
    return m_bProximity[s32ProximityClass(d, c->s32ProximitySearchType)] ? TRUE : FALSE;
}

BOOLEAN CFishSearch::bChekPlanProof(const CAdvancedSearchData* c, const CVydData* d) {
    const int p = d->plan & 0x0F, q = d->plan >> 4;
    if (!c->bSpotsOnSpots) return m_bPlan[p] || m_bProof[q] ? TRUE : FALSE;
    if ((c->bPointsHumps || c->bInsideBends) && m_bPlan[p] && (p == 3 || p == 5 || (q >= 2 && q <= 5)))
        return TRUE;
    if ((c->bLedgesLips || c->bBasesOfDropoffs) && m_bProof[q] && (q == 3 || q == 5 || (p >= 2 && p <= 5)))
        return TRUE;
    return FALSE;
}

BOOLEAN CFishSearch::bAdvancedFits(const CAdvancedSearchData* c, const CVydData* d) {
    return bCheckDepth(c, d) && m_bAspect[d->aspect & 0x0F] && m_bSlope[d->aspect >> 4] &&
                   bCheckSunExposure(c, d) && bCheckProximity(c, d) && m_bRegion[d->mainlakeDist >> 4] &&
                   bChekPlanProof(c, d)
               ? TRUE
               : FALSE;
}

// Waypoint manager: the orders of a group's listing, the distances behind them and the icon
// category tables.

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "base/gp_navig.h"
#include "base/u_wstring.h"
#include "navscreens/t_nav_group_priv.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"

namespace {

constexpr float kNoRouteDistance = 40075004.0f;

U16 u16Unit(const char* p) {
    return (U16)(((U8)p[0] << 8) | (U8)p[1]);
}

int sign(S32 d) {
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

void readBoat(POINT* pBoat, U32* pUnit) {
    *pBoat = POINT{0, 0};
    S32 v = 0;
    if (H_DATABASE_bFetchS32(FCC("ILAT"), &v)) {
        pBoat->y = v;
        if (H_DATABASE_bFetchS32(FCC("ILON"), &v)) pBoat->x = v;
    }
    *pUnit = 3;
    H_DATABASE_bFetchU32(FCC("SUDS"), pUnit);
}

double distanceFrom(const POINT& boat, const POSITION& from, U32 unit, S32 x, S32 y) {
    const POINT to = {x, y};
    double bearing = 0, nm = 0;
    POSITION dest;
    nv_RouteAngle(&boat, &to, &bearing);
    nv_MeterToDegr(&to, &dest);
    nv_CalcDistance(&from, &dest, bearing, &nm);
    if (unit == 2)
        nm *= 1.15078;
    else if (unit == 4)
        nm *= 1.852;
    return nm;
}

double distanceFrom(const POINT& boat, U32 unit, S32 x, S32 y) {
    POSITION from;
    nv_MeterToDegr(&boat, &from);
    return distanceFrom(boat, from, unit, x, y);
}

// The boat and the unit, read once per sort. A waypoint's distance is a function of its place, the
// boat's and the unit alone: each is kept with the place it was computed for, and holds until the
// boat moves or the unit changes; groups and routes list their waypoints again.
struct DistanceContext {
    POINT boat = {0, 0};
    POSITION from = {0, 0};
    U32 unit = 3;
    U32 u32Generation = 0;
    U32 au32Generation[MAX_WAYPOINTS] = {};
    POINT aPlace[MAX_WAYPOINTS];
    double adDistance[MAX_WAYPOINTS];
    void read() {
        POINT b;
        U32 u;
        readBoat(&b, &u);
        if (u32Generation != 0 && b.x == boat.x && b.y == boat.y && u == unit) return;
        boat = b, unit = u;
        nv_MeterToDegr(&boat, &from);
        if (++u32Generation == 0) {
            memset(au32Generation, 0, sizeof au32Generation);
            u32Generation = 1;
        }
    }
    // False for a link that names no waypoint.
    bool waypoint(U16 id, double* pd) {
        const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id);
        if (!w) return false;
        const U32 slot = id & 0x0FFF;  // below MAX_WAYPOINTS, as the link names a waypoint
        if (au32Generation[slot] != u32Generation || aPlace[slot].x != w->pt.x || aPlace[slot].y != w->pt.y) {
            adDistance[slot] = distanceFrom(boat, from, unit, w->pt.x, w->pt.y);
            aPlace[slot] = w->pt;
            au32Generation[slot] = u32Generation;
        }
        *pd = adDistance[slot];
        return true;
    }
};
DistanceContext s_distance;
bool s_bSorting = false;

int cmpNames(const char* a, const char* b) {
    return sign(U_WSTRING_s32w_strncmp(a, b, 0));
}

float routeDistance(U16 id) {
    const ROUTE* r = T_NAV_GROUP_pRoute(id);
    float best = kNoRouteDistance;
    if (!r) return best;
    const U32 n = r->nCount <= MAX_ROUTE_POINTS ? r->nCount : MAX_ROUTE_POINTS;
    for (U32 i = 0; i < n; i++) {
        double d = 0;
        if (s_distance.waypoint(r->anWaypoint[i], &d) && (float)d < best) best = (float)d;
    }
    return best;
}

// A route's waypoints, then the group's own links, each once; groups recursively. The walk is
// bounded and visits each group once, so a stored loop or a link to an ancestor ends it.
struct GroupDistance {
    double dMax = 0;
    U32 u32Steps = 0;
    U32 u32Walk = 0;
    U32 au32Seen[MAX_WAYPOINTS] = {};
    void start() {
        dMax = 0, u32Steps = 0;
        if (++u32Walk == 0) {
            memset(au32Seen, 0, sizeof au32Seen);
            u32Walk = 1;
        }
    }
    void point(U16 waypoint) {
        double d = 0;
        if (s_distance.waypoint(waypoint, &d) && d > dMax) dMax = d;
    }
    void group(U16 id) {
        const GROUP_HEADER* h = T_NAV_GROUP_pGroupHeader(id);
        if (!h || au32Seen[id & 0x0FFF] == u32Walk) return;
        au32Seen[id & 0x0FFF] = u32Walk;
        U16 body = h->u16FirstBodyIndex;
        while (body != NAV_GROUP_NONE && u32Steps++ < NAV_GROUP_WALK_LIMIT) {
            const GROUP_SLOT* s = T_NAV_pGetGroupSlot(body);
            if (!s || s->body.u8Status != WPT_STATUS_GROUP_BODY) break;
            for (U16 item : s->body.u16Item) {
                if (T_NAV_GROUP_bIsWaypoint(item)) {
                    point(item);
                } else if (T_NAV_GROUP_bIsGroup(item)) {
                    group(item);
                } else if (T_NAV_GROUP_bIsRoute(item)) {
                    if (const ROUTE* r = T_NAV_GROUP_pRoute(item)) {
                        const U32 n = r->nCount <= MAX_ROUTE_POINTS ? r->nCount : MAX_ROUTE_POINTS;
                        for (U32 i = 0; i < n; i++) point(r->anWaypoint[i]);
                    }
                }
            }
            body = s->body.u16NextIndex;
        }
    }
};
GroupDistance s_groupWalk;

// ---- The sort itself --------------------------------------------------------------------------------
// Each entry sorts by a 64-bit key that decides most comparisons on its own: the time, the distance
// or the icon with the entry's place in the listing below it, or a name's first bytes. Names that
// share those bytes are compared on from the padded name keys. Equal keys keep the listing's order,
// so the result is that of a stable sort with the order's comparator.
struct SortEntry {
    U64 u64Key;
    U16 u16Pos;
    U16 u16Id;
};
SortEntry s_aEntries[NAV_GROUP_LIST_SIZE];
// Full store names have no terminator: the name keys are padded copies with nothing after the end
// of the name, so that a byte compare of two keys is the order's name compare. The folded copies
// (letters A to Z in lower case) serve Z to A.
char s_acNameKeys[NAV_GROUP_LIST_SIZE][NAV_GROUP_NAME_KEY];
char s_acFoldedKeys[NAV_GROUP_LIST_SIZE][NAV_GROUP_NAME_KEY];

U64 bigEndian(const char* p, U32 n) {
    U64 v = 0;
    for (U32 i = 0; i < 8; i++) v = (v << 8) | (i < n ? (U8)p[i] : 0);
    return v;
}

void nameKey(U32 pos, U16 id, bool wide) {
    char* key = s_acNameKeys[pos];
    memset(key, 0, NAV_GROUP_NAME_KEY);
    U32 size = 0;
    const char* name = T_NAV_GROUP_pcName(id, &size);
    if (!name) return;
    memcpy(key, name, size < NAV_ROUTE_NAME_SIZE ? size : NAV_ROUTE_NAME_SIZE);
    // The compares stop at the end of the name; the bytes after it are cleared to match.
    U32 end = 0;
    if (wide) {
        while (end + 2 <= NAV_GROUP_NAME_KEY && u16Unit(key + end) != 0) end += 2;
    } else {
        while (end < NAV_GROUP_NAME_KEY && key[end] != 0) end++;
    }
    if (end < NAV_GROUP_NAME_KEY) memset(key + end, 0, NAV_GROUP_NAME_KEY - end);
}

void foldedKey(U32 pos, bool wide) {
    const char* key = s_acNameKeys[pos];
    char* f = s_acFoldedKeys[pos];
    for (U32 i = 0; i < NAV_GROUP_NAME_KEY; i++) {
        const U8 c = (U8)key[i];
        // In wide text a letter is a unit whose high byte is 0.
        const bool letter = c >= 'A' && c <= 'Z' && (!wide || (i % 2 == 1 && key[i - 1] == 0));
        f[i] = (char)(letter ? c + ('a' - 'A') : c);
    }
}

// A float's bits as an unsigned key in the float's order; both zeros as one, NaN last.
U32 floatOrder(float f) {
    if (f != f) return 0xFFFFFFFFu;
    if (f == 0.0f) f = 0.0f;
    U32 b;
    memcpy(&b, &f, sizeof b);
    return (b & 0x80000000u) ? ~b : (b | 0x80000000u);
}

U32 timeOf(U16 id) {
    if (const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id)) return w->u32DateTime;
    if (const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(id)) return g->u32DateTime;
    if (const ROUTE* r = T_NAV_GROUP_pRoute(id)) return r->u32DateTime;
    if (const TRACK_HEADER* t = T_NAV_GROUP_pTrack(id)) return t->u32DateTime;
    return 0;
}

float distanceOf(U16 id) {
    double d = 0;
    if (T_NAV_GROUP_bIsWaypoint(id))
        s_distance.waypoint(id, &d);
    else if (T_NAV_GROUP_bIsGroup(id))
        T_NAV_GROUP_vCalGroupDistance(id, &d);
    else if (T_NAV_GROUP_bIsRoute(id))
        d = routeDistance(id);
    return (float)d;
}

U8 iconOf(U16 id) {
    if (const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id)) return w->u8Icon;
    return T_NAV_GROUP_bIsGroup(id) ? 200 : T_NAV_GROUP_bIsRoute(id) ? 201 : 202;
}

void fillKey(U32 pos, U16 id, SORTBY_ORDER order, bool wide) {
    SortEntry& e = s_aEntries[pos];
    e.u16Pos = (U16)pos;
    e.u16Id = id;
    switch (order) {
        case SORTBY_ATOZ:
            nameKey(pos, id, wide);
            e.u64Key = bigEndian(s_acNameKeys[pos], 8);
            break;
        case SORTBY_ZTOA:
            nameKey(pos, id, wide);
            foldedKey(pos, wide);
            e.u64Key = ~bigEndian(s_acFoldedKeys[pos], 8);
            break;
        case SORTBY_NEWEST:
            e.u64Key = ((U64)(0xFFFFFFFFu - timeOf(id)) << 16) | pos;
            break;
        case SORTBY_OLDEST:
            e.u64Key = ((U64)timeOf(id) << 16) | pos;
            break;
        case SORTBY_DISTANCE:
            e.u64Key = ((U64)floatOrder(distanceOf(id)) << 16) | pos;
            break;
        case SORTBY_ICON:
            // The icon descending, then the name's first seven bytes.
            nameKey(pos, id, wide);
            e.u64Key = ((U64)(U8)(255 - iconOf(id)) << 56) | (bigEndian(s_acNameKeys[pos], 7) >> 8);
            break;
    }
}

// Ties of the 64-bit key: names compared on from the bytes the key holds, then the listing's order.
bool nameTieBefore(const SortEntry& a, const SortEntry& b, U32 from) {
    const int c = memcmp(s_acNameKeys[a.u16Pos] + from, s_acNameKeys[b.u16Pos] + from, NAV_GROUP_NAME_KEY - from);
    return c != 0 ? c < 0 : a.u16Pos < b.u16Pos;
}

bool foldedTieBefore(const SortEntry& a, const SortEntry& b) {
    int c = memcmp(s_acFoldedKeys[b.u16Pos] + 8, s_acFoldedKeys[a.u16Pos] + 8, NAV_GROUP_NAME_KEY - 8);
    if (c == 0) c = memcmp(s_acNameKeys[b.u16Pos], s_acNameKeys[a.u16Pos], NAV_GROUP_NAME_KEY);
    return c != 0 ? c < 0 : a.u16Pos < b.u16Pos;
}

void sortEntries(U32 n, SORTBY_ORDER order) {
    SortEntry* first = s_aEntries;
    SortEntry* last = s_aEntries + n;
    switch (order) {
        case SORTBY_ATOZ:
            std::sort(first, last, [](const SortEntry& a, const SortEntry& b) {
                return a.u64Key != b.u64Key ? a.u64Key < b.u64Key : nameTieBefore(a, b, 8);
            });
            break;
        case SORTBY_ZTOA:
            std::sort(first, last, [](const SortEntry& a, const SortEntry& b) {
                return a.u64Key != b.u64Key ? a.u64Key < b.u64Key : foldedTieBefore(a, b);
            });
            break;
        case SORTBY_ICON:
            std::sort(first, last, [](const SortEntry& a, const SortEntry& b) {
                return a.u64Key != b.u64Key ? a.u64Key < b.u64Key : nameTieBefore(a, b, 7);
            });
            break;
        default:
            // The listing's place is part of the key: no two keys are equal.
            std::sort(first, last, [](const SortEntry& a, const SortEntry& b) { return a.u64Key < b.u64Key; });
            break;
    }
}

}  // namespace

int T_NAV_GROUP_iCmpA2Z(const void* a, const void* b) {
    return cmpNames(((const CMP_DATA*)a)->puff.pBuff, ((const CMP_DATA*)b)->puff.pBuff);
}

// Descending by the folded names; names that differ only in case order by their first case
// difference, lower case first.
int T_NAV_GROUP_iiCmpZ2A(const void* a, const void* b) {
    const char* p = ((const CMP_DATA*)a)->puff.pBuff;
    const char* q = ((const CMP_DATA*)b)->puff.pBuff;
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    const U32 step = wide ? 2 : 1;
    auto fold = [](S32 c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    S32 d = 0, caseDiff = 0;
    for (U32 i = 0; i + step <= NAV_GROUP_NAME_KEY; i += step) {
        const S32 x = wide ? u16Unit(p + i) : (U8)p[i];
        const S32 y = wide ? u16Unit(q + i) : (U8)q[i];
        const S32 fx = fold(x), fy = fold(y);
        if (fx != fy) {
            d = fx - fy;
            break;
        }
        if (x != y && caseDiff == 0) caseDiff = x - y;
        if (x == 0) break;
    }
    if (d == 0) d = caseDiff;
    return d > 0 ? -1 : d < 0 ? 1 : 0;
}

int T_NAV_GROUP_iCmpNewest(const void* a, const void* b) {
    const U32 x = ((const CMP_DATA*)a)->puff.u32Buff, y = ((const CMP_DATA*)b)->puff.u32Buff;
    return x == y ? 0 : x < y ? 1 : -1;
}

int T_NAV_GROUP_iCmpOldest(const void* a, const void* b) {
    const U32 x = ((const CMP_DATA*)a)->puff.u32Buff, y = ((const CMP_DATA*)b)->puff.u32Buff;
    return x == y ? 0 : x > y ? 1 : -1;
}

int T_NAV_GROUP_iCmpDistance(const void* a, const void* b) {
    const float x = ((const CMP_DATA*)a)->puff.fBuff, y = ((const CMP_DATA*)b)->puff.fBuff;
    return x == y ? 0 : x > y ? 1 : -1;
}

int T_NAV_GROUP_iCmpIcon(const void* a, const void* b) {
    const U8 x = ((const CMP_DATA*)a)->puff.u8Buff, y = ((const CMP_DATA*)b)->puff.u8Buff;
    return x == y ? 0 : x < y ? 1 : -1;
}

// The comparators above define the orders; the sort reaches the same order through keys (see
// sortEntries), as qsort through a function pointer costs several times std::sort.
void T_NAV_GROUP_vSortByOrder(SORTBY_ORDER eOrder) {
    if ((U32)eOrder > SORTBY_ICON) return;
    NAV_GROUP_STATE* s = T_NAV_GROUP_psState();
    const U32 n = s->u16ListCount <= NAV_GROUP_LIST_SIZE ? s->u16ListCount : NAV_GROUP_LIST_SIZE;
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    if (eOrder == SORTBY_DISTANCE) s_distance.read();
    s_bSorting = true;
    for (U32 i = 0; i < n; i++) fillKey(i, s->au16ListIDs[i], eOrder, wide);
    s_bSorting = false;
    sortEntries(n, eOrder);

    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    U16 kept = 0;
    for (U32 i = 0; i < n; i++) {
        const U16 id = s_aEntries[i].u16Id;
        if (id == root || id == (U16)(root & 0x3FFF)) continue;
        s->au16ListIDs[kept++] = id;
    }
    for (U32 i = kept; i < n; i++) s->au16ListIDs[i] = NAV_GROUP_NONE;
    s->u16ListCount = kept;
}

void T_NAV_GROUP_vCalDistance(S32 x, S32 y, double* pDistance) {
    if (!pDistance) return;
    POINT boat;
    U32 unit;
    readBoat(&boat, &unit);
    *pDistance = distanceFrom(boat, unit, x, y);
}

void T_NAV_GROUP_vCalGroupDistance(U16 u16Group, double* pDistance) {
    if (!pDistance) return;
    // Outside a sort the boat and unit are read here.
    if (!s_bSorting) s_distance.read();
    s_groupWalk.start();
    s_groupWalk.group(u16Group);
    *pDistance = s_groupWalk.dMax;
}

// ---- Icon categories ------------------------------------------------------------------------------
namespace {
constexpr U16 kDefault[83] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                              17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
                              34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50,
                              51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67,
                              68, 69, 70, 0,  72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82};
constexpr U16 kEnvironment[] = {4, 27, 12, 13, 64, 39, 57, 41, 62, 11, 44, 61, 68, 45, 50, 43};
constexpr U16 kFish[] = {3, 32, 53, 67, 63, 56, 60, 49, 48};
constexpr U16 kRecreation[] = {8, 15, 55, 33, 69, 65, 54};
constexpr U16 kNavigation[] = {6, 7, 20, 70, 5, 1, 17, 18, 19, 36, 35, 38, 47, 34, 29, 28, 0};
constexpr U16 kSupplies[] = {16, 10, 14, 25, 26};
constexpr U16 kAlerts[] = {9, 11, 51, 52, 30, 58};
constexpr U16 kGeometry[] = {0, 21, 2, 40, 22, 23, 24};
constexpr U16 kIce[] = {82, 31, 37, 46, 66, 81, 80, 78, 79, 42, 75, 76, 74, 73, 72, 77};
constexpr U16 kMob[] = {30};
#define NAV_GROUP_LIST(a) ICON_LIST{a, sizeof a / sizeof a[0]}
const ICON_LIST kLists[ICONCATEGORY_COUNT] = {
    NAV_GROUP_LIST(kDefault),  NAV_GROUP_LIST(kEnvironment), NAV_GROUP_LIST(kFish),
    NAV_GROUP_LIST(kRecreation), NAV_GROUP_LIST(kNavigation), NAV_GROUP_LIST(kSupplies),
    NAV_GROUP_LIST(kAlerts),   NAV_GROUP_LIST(kGeometry),    NAV_GROUP_LIST(kIce)};
}  // namespace

const ICON_LIST ICONCATEGORY_MOB_ARRAY = NAV_GROUP_LIST(kMob);

ICON_LIST T_NAV_GROUP_sIconList(ICONCATEGORY_MENU eCategory) {
    return (U32)eCategory < ICONCATEGORY_COUNT ? kLists[eCategory] : kLists[0];
}

ICONCATEGORY_MENU T_NAV_GROUP_eIconCategory(U8 u8Icon) {
    for (U32 c = 1; c < ICONCATEGORY_COUNT; c++)
        for (U32 i = 0; i < kLists[c].u32Count; i++)
            if (kLists[c].pIcons[i] == u8Icon) return (ICONCATEGORY_MENU)c;
    return ICONCATEGORY_DEFAULT;
}

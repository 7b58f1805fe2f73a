#pragma once
// Records of the waypoint, route and track store that other subsystems share, and the links by
// which the rest of the system names a stored item. Stored byte for byte (little-endian, bit
// fields from the lowest bit) in the flash files: every size and offset is binding.

#include <stddef.h>
#include <string.h>

#include "graphics/g_types.h"
#include "runtime/types.h"

// "None" for every slot, index and link of the store.
constexpr U16 NAV_NO_INDEX = 0xFFFF;

constexpr U16 MAX_WAYPOINTS = 3000;  // waypoint-table slots: waypoints and group slots
constexpr U16 MAX_ROUTES = 50;
constexpr U16 MAX_ROUTE_POINTS = 50;
constexpr U16 MAX_TRACKS = 50;
constexpr U32 NAV_WAYPOINT_NAME_SIZE = 12;  // a full name has no terminator
constexpr U32 NAV_ROUTE_NAME_SIZE = 20;
constexpr U32 NAV_TRACK_NAME_SIZE = 20;  // byte 19 is always 0
constexpr U32 NAV_GROUP_BODY_ITEMS = 12;

// Slot status (u8Status) of a waypoint-table slot.
enum NAV_SLOT_STATUS : U8 {
    WPT_STATUS_FREE = 0,
    WPT_STATUS_WAYPOINT = 1,
    WPT_STATUS_TEMPORARY = 2,  // never written to flash
    WPT_STATUS_MOB = 3,        // man overboard
    WPT_STATUS_GROUP_HEADER = 16,
    WPT_STATUS_GROUP_BODY = 17,
    WPT_STATUS_GROUP_ALLOCATED = 63,  // group slot taken but not yet filled
};

typedef struct {
    U8 u8Status : 6;
    U8 bHide : 1;
    U8 bWpNotShared : 1;  // locked: kept off the networked units
    U8 u8Icon;
    U16 u16Depth;
    U32 u32DateTime;
    POINT pt;  // Mercator metres
    char sName[NAV_WAYPOINT_NAME_SIZE];
} WAYPOINT_V2;
typedef WAYPOINT_V2 WAYPOINT;
typedef WAYPOINT_V2 WAYPOINT_V1;

typedef struct {
    U8 u8Status : 6;  // 16
    U8 bHide : 1;
    U8 bWpNotShared : 1;
    U8 u8Icon;
    U16 u16Depth;
    U32 u32DateTime;
    U16 u16ParentIndex;  // link of the parent group, NAV_NO_INDEX for the root
    U16 u16Reserved1;
    U16 u16FirstBodyIndex;  // link of the first body, NAV_NO_INDEX when empty
    U16 u16Reserved2;
    char sName[NAV_WAYPOINT_NAME_SIZE];
} GROUP_HEADER_V1;
typedef GROUP_HEADER_V1 GROUP_HEADER;

typedef struct {
    U8 u8Status : 6;  // 17
    U8 bHide : 1;
    U8 bWpNotShared : 1;
    U8 u8Icon;
    U16 u16NextIndex;                   // link of the next body of the chain, NAV_NO_INDEX at the end
    U16 u16Item[NAV_GROUP_BODY_ITEMS];  // item links, NAV_NO_INDEX for a blank entry
} GROUP_BODY_V1;
typedef GROUP_BODY_V1 GROUP_BODY;

typedef union {
    GROUP_HEADER_V1 header;
    GROUP_BODY_V1 body;
} GROUP_SLOT;

typedef struct {
    U32 nCount : 30;  // points in use, 0-50
    U32 bHide : 1;
    U32 bRtNotShared : 1;
    U32 u32DateTime;
    char sName[NAV_ROUTE_NAME_SIZE];
    U16 anWaypoint[MAX_ROUTE_POINTS];  // waypoint slots; the route does not own them
} ROUTE_V3;
typedef ROUTE_V3 ROUTE;

// Slots of a track's offset ring.
constexpr U16 MAX_TRACK_DELTAS = 21835;

// One ring entry; (0x7FFF, 0x7FFF) then (0x8000, 0x8000) mark a gap.
typedef struct {
    S16 x;  // metres from the previous point
    S16 y;
    U16 u16Depth;
} TRACK_DELTA_DEPTH_TRIPLE;

typedef struct {
    U16 u16Count;       // entries counting the first point; 0 = free slot
    U16 u16FirstDelta;  // ring index of the oldest offset
    U32 u32DateTime;
    POINT ptFirst;  // Mercator metres
    POINT ptLast;
    POINT ptLowerLeft;
    POINT ptUpperRight;
    char sName[NAV_TRACK_NAME_SIZE];
} TRACK_HEADER_V3;
typedef TRACK_HEADER_V3 TRACK_HEADER;

typedef struct {
    TRACK_HEADER_V3 sHeader;
    TRACK_DELTA_DEPTH_TRIPLE aDelta[MAX_TRACK_DELTAS];
    U16 u16Reserved;
} TRACK_V3;
typedef TRACK_V3 TRACK;

static_assert(sizeof(TRACK_DELTA_DEPTH_TRIPLE) == 6, "track entry layout");
static_assert(sizeof(TRACK_HEADER_V3) == 60, "track header layout");
static_assert(offsetof(TRACK_V3, aDelta) == 60, "track layout");
static_assert(offsetof(TRACK_V3, u16Reserved) == 131070, "track layout");
static_assert(sizeof(TRACK_V3) == 131072, "track layout");

static_assert(sizeof(WAYPOINT) == 28 && offsetof(WAYPOINT, u16Depth) == 2 && offsetof(WAYPOINT, pt) == 8 &&
                  offsetof(WAYPOINT, sName) == 16,
              "waypoint layout");
static_assert(sizeof(GROUP_HEADER) == 28 && offsetof(GROUP_HEADER, u16ParentIndex) == 8 &&
                  offsetof(GROUP_HEADER, u16FirstBodyIndex) == 12 && offsetof(GROUP_HEADER, sName) == 16,
              "group header layout");
static_assert(sizeof(GROUP_BODY) == 28 && offsetof(GROUP_BODY, u16NextIndex) == 2 &&
                  offsetof(GROUP_BODY, u16Item) == 4,
              "group body layout");
static_assert(sizeof(GROUP_SLOT) == 28, "group slot layout");
static_assert(sizeof(ROUTE) == 128 && offsetof(ROUTE, sName) == 8 && offsetof(ROUTE, anWaypoint) == 28,
              "route layout");

// Older records, read by the card import only.
typedef struct {
    S16 x;
    S16 y;
} TRACK_DELTA_PAIR;

typedef struct {
    U32 nCount : 30;
    U32 bHide : 1;
    U32 bRtNotShared : 1;
    U32 u32DateTime;
    U16 anWaypoint[20];
    char sName[20];
} ROUTE_V1;

typedef struct {
    U16 u16Count;
    U16 u16FirstDelta;
    U32 u32DateTime;
    POINT ptFirst;
    POINT ptLast;
    TRACK_DELTA_PAIR aDelta[699];
    char sName[20];
} TRACK_V1;

typedef struct {
    U16 u16Count;
    U16 u16FirstDelta;
    U32 u32DateTime;
    POINT ptFirst;
    POINT ptLast;
    TRACK_DELTA_PAIR aDelta[1999];
    char sName[20];
} TRACK_V2;

typedef struct {
    U32 nCount;
    U32 u32DateTime;
    char sName[12];
    U32 pad1;
    U32 u32Flags;
    U32 u32TotalLengthFt;
    U32 u32DateTimeLastUsed;
    U32 u32Visible;
    U32 u32Style;
    U32 u32Color;
    POINT ptLowerLeft;
    POINT ptUpperRight;
    U64 u64UID;
    U32 u32LastModifiedTimeNDate;
    U32 u32DisplayedOnChart;
    U32 u32ClosestTP;
    U32 u32ClosestDTG;
    U32 u32ClosestBRG;
    U32 u32MMCToWendleId;
    POINT ptOriginPt;
    U32 u32PointsHash;
    U8 pad[148];
} WENDLE_HEADER_V1;

typedef struct {
    WENDLE_HEADER_V1 tHeader;
    POINT aTrackPoints[352];
} WENDLE_V1;

static_assert(sizeof(ROUTE_V1) == 68 && offsetof(ROUTE_V1, sName) == 48, "route V1 layout");
static_assert(sizeof(TRACK_V1) == 2840 && offsetof(TRACK_V1, sName) == 2820, "track V1 layout");
static_assert(sizeof(TRACK_V2) == 8040 && offsetof(TRACK_V2, sName) == 8020, "track V2 layout");
static_assert(sizeof(WENDLE_HEADER_V1) == 256 && offsetof(WENDLE_HEADER_V1, u64UID) == 64 &&
                  offsetof(WENDLE_HEADER_V1, u32PointsHash) == 104,
              "wendle header layout");
static_assert(sizeof(WENDLE_V1) == 3072, "wendle layout");

// A set of tables laid out like the store's own (export selections, imports, networked data).
typedef struct {
    WAYPOINT* pWaypoint;
    ROUTE* pRoute;
    TRACK_HEADER* pTrackHeader;
    U16 u16WaypointCount;
    U16 u16RouteCount;
    U16 u16TrackCount;
} NAV_DATA_SPACE;

// What a group search compares.
typedef enum {
    FIND_GROUPHEADER_IN_GROUP = 0,
    FIND_WAYPOINT_IN_GROUP = 1,
    FIND_ROUTE_IN_GROUP = 2,
    FIND_TRACK_IN_GROUP = 3,
} COMPARE_STYLE;

// Links. A waypoint link is its slot; a group link 0xC000 | slot, with 0xCFFF always naming
// slot 2999 (the root group's first locked body); a route link 0x8800 | index; a track link
// 0x8000 | unit id (bits of 0x17C0) | index.
constexpr U16 NAV_LINK_GROUP = 0xC000;
constexpr U16 NAV_LINK_ROOT_LOCKED_BODY = 0xCFFF;
constexpr U16 NAV_LINK_ROUTE = 0x8800;
constexpr U16 NAV_LINK_TRACK = 0x8000;
constexpr U16 NAV_LINK_UNIT_MASK = 0x17C0;

// The slot a waypoint link names lies in the table (links 0x1000 to 0x3FFF name none).
inline bool NAV_bIsWaypointLink(U16 link) {
    return link < MAX_WAYPOINTS;
}
inline bool NAV_bIsGroupLink(U16 link) {
    return (link & 0xC000) == 0xC000 && (link & 0x0FFF) < MAX_WAYPOINTS && (link & 0x3FFF) <= MAX_WAYPOINTS;
}
inline U16 NAV_u16GroupSlot(U16 link) {
    return link == NAV_LINK_ROOT_LOCKED_BODY ? (U16)(MAX_WAYPOINTS - 1) : (U16)(link & 0x3FFF);
}
// The index is link & 0x37FF, which must name one of the 50 routes.
inline bool NAV_bIsRouteLink(U16 link) {
    return (link & 0xC800) == 0x8800 && (link & 0x37FF) < MAX_ROUTES;
}
inline U16 NAV_u16RouteIndex(U16 link) {
    return (U16)(link & 0x37FF);
}
// A track link resolves only on the unit that recorded it (u16UnitId already in 0x17C0).
inline bool NAV_bIsLocalTrackLink(U16 link, U16 u16UnitId) {
    return (link & 0xC800) == 0x8000 && (link & 0x3F) < MAX_TRACKS &&
           (link & NAV_LINK_UNIT_MASK) == u16UnitId;
}
inline U16 NAV_u16TrackIndex(U16 link) {
    return (U16)(link & 0x3F);
}

typedef enum {
    TRACKPOINT_INVALID = 0,
    TRACKPOINT_NORMAL = 1,
    TRACKPOINT_GAP = 2,
} TRACKPOINT_TYPE;

// A name field as a terminated text: pcText holds u32FieldSize + 2 bytes (a full name fills its
// field without an end; two zero bytes end it as narrow and as wide text).
inline void T_NAV_vNameText(char* pcText, const char* pcField, U32 u32FieldSize) {
    memcpy(pcText, pcField, u32FieldSize);
    pcText[u32FieldSize] = pcText[u32FieldSize + 1] = 0;
}

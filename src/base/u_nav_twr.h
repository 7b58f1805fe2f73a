#pragma once
// Records of the waypoint, route and track store that other subsystems share.
// Stored byte for byte in the flash files: every size and offset is binding.

#include "graphics/g_types.h"
#include "runtime/types.h"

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
    char sName[20];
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

typedef enum {
    TRACKPOINT_INVALID = 0,
    TRACKPOINT_NORMAL = 1,
    TRACKPOINT_GAP = 2,
} TRACKPOINT_TYPE;

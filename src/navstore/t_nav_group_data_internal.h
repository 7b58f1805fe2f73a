#pragma once
// What the files of the group tree share: the visited lists, the root and unit statics and the
// walk of one part of a group's chain. Everything here is guarded by mutex 9.

#include <vector>

#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr_internal.h"

namespace grp {

extern U16 s_IdRootGroup;
extern U16 s_DefaultGroupID;
extern U16 s_u7UnitID;

// Groups and bodies already met by the current walk.
extern U16 s_u16GroupHeaderArray[GROUP_VISITED_LIST_SIZE];
extern S32 s_iTotalGroupHeaderCount;
extern U16 s_u16GroupBodyArray[GROUP_VISITED_LIST_SIZE];
extern S32 s_iTotalGroupBodyCount;

// The header list restarts with the given group; false when a group is listed already or the list
// is full (a tree too large for a walk counts as damaged).
void vResetHeaders(U16 u16Root);
bool bListHeader(U16 u16Group);
bool bHeaderListed(U16 u16Group);
// The body list restarts with the walk's first body (none: empty).
void vResetBodies(U16 u16First);

// A group (not 0xCFFF) whose slot holds a header.
bool bIsHeaderLink(const twr::Tables& t, U16 link);

// One part of a group's chain as the link operations walk it: the root's locked part from 0xCFFF,
// any other part from the header's first body. The walk ends at a next link of none or 0xCFFF
// (bBroken false) or at a next link that names no body, the body itself or a body met before
// (bBroken true, the last body is the one whose next is bad).
struct Part {
    U16 u16Group;
    GROUP_HEADER header;
    bool bRoot;
    bool bLocked;  // the root's locked part
    U16 u16First;
    std::vector<U16> bodies;
    bool bBroken;
};
void vWalkPart(const NAV_DATA_SPACE* pSpace, Part* pPart);
// Cuts a broken part after its last body: the root's shared part goes on with 0xCFFF, any other
// part ends. Writes the body.
void vCutPart(NAV_DATA_SPACE* pSpace, const Part& part);

// The store's collection as the start-up runs it: what the walk does not reach (lost from
// damaged files, not unlinked by the user) is filed into the root instead of deleted; only group
// slots that nothing reaches go.
void vCollectAtStartUp(U16 u16Root);

// A new body record: the zone's status byte, the given items then blanks, the next link.
GROUP_SLOT newBody(bool bLocked, U16 u16Next);

// The link of a slot or index of each kind.
inline U16 u16GroupLink(U16 slot) {
    return (U16)(NAV_LINK_GROUP | slot);
}
inline U16 u16RouteLink(U16 index) {
    return (U16)(NAV_LINK_ROUTE | index);
}
inline U16 u16TrackLink(U16 index) {
    return (U16)(NAV_LINK_TRACK | s_u7UnitID | index);
}

}  // namespace grp

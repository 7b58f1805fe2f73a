#pragma once
// State shared by the waypoint manager's multi-item modules (navigation task; the view task reads
// the list under mutex 9 to mark chosen rows).

#include "navscreens/t_nav_group_multi.h"
#include "navscreens/t_nav_group_priv.h"

// The icon that marks a man-overboard waypoint.
constexpr U8 MOB_ICON = 30;

enum GROUP_MGR_MULTI_SELECT_MODE : U32 {
    GROUP_MULTI_SELECT_INVALID = 0,
    GROUP_MULTI_SELECT_DELETE = 1,
    GROUP_MULTI_SELECT_EXPORT = 2,
    GROUP_MULTI_SELECT_DUPLICATE = 3,
    GROUP_MULTI_SELECT_MOVE = 4,
    GROUP_MULTI_SELECT_SHARE = 5,
    GROUP_MULTI_SELECT_LOCK = 6,
    GROUP_MULTI_SELECT_SHOW = 7,
    GROUP_MULTI_SELECT_HIDE = 8,
    GROUP_MULTI_SELECT_SETWAYPOINTICON = 9,
};

// The chosen items (count: NAV_GROUP_S().u16SelectedCount): each id with the directory it was
// chosen in and that directory's parent; NAV_GROUP_NONE marks an entry dropped.
extern U16 s_u16SelectedIDs[NAV_GROUP_LIST_SIZE];
extern U16 s_u16SelectedIDParents[NAV_GROUP_LIST_SIZE];
extern U16 s_u16SelectedIDGrandparents[NAV_GROUP_LIST_SIZE];
extern BOOLEAN s_bSelectedWaypointInRoute[MAX_ROUTE_POINTS];
extern BOOLEAN s_bCutSelectedItems;
extern U16 s_u16SelectedForExportCount;
// The operations the next confirmation box's answers run (through the runners).
typedef void (*NAV_GROUP_CONF_FN)(void);
extern NAV_GROUP_CONF_FN s_FuncPtr_NavConf_Yes, s_FuncPtr_NavConf_No;

// RIGHT on a list row in the modes other than browse.
void T_NAV_GROUP_vListRightKey(void);
// Whether the row's item counts as chosen in the shown directory.
bool T_NAV_GROUP_bIsSelectedRow(U16 u16Id);
// The busy notice around work on many items: one level of mutex 9 is given up while it starts.
void T_NAV_GROUP_vBusyStart(void);
// Browse mode, nothing chosen, highlight 0, the list focused, the shown directory re-entered.
void T_NAV_GROUP_vEndJob(void);
// The manager's timed note (2 cycles unless given).
void T_NAV_GROUP_vNote(const char* const* pText, U32 u32Countdown = 2);

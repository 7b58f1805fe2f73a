#pragma once
// The chart object info window's calls, which the navigation task makes through this header, are
// the window's own; the manager's deleting is in t_nav_group_multi.h.

#include "navscreens/t_nav_group.h"
#include "navscreens/t_nav_info.h"
#include "runtime/types.h"
#include "view/u_keyboard.h"

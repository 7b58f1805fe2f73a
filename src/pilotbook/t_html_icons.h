#pragma once
// The pilot-book pane's bar buttons: previous page, home and next page, each normal, selected and
// unavailable.

#include "graphics/g_types.h"

extern const ICON previous_arrow_icon, previous_arrow_sel_icon, previous_arrow_unavail_icon;
extern const ICON Home_icon, Home_sel_icon, Home_unavail_icon;
extern const ICON next_arrow_icon, next_arrow_sel_icon, next_arrow_unavail_icon;

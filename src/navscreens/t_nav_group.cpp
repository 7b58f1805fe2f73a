#include "navscreens/t_nav_group.h"

void T_NAV_GROUP_vShutdown(void) {}

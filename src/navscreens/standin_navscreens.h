#pragma once
// Stand-ins until the navigation data screens are built: the screens the Nav tab opens, which
// do not open.

void T_NAV_GROUP_vSetup(void);
void T_NAV_GROUP_vWaypointSettings_Setup(void);
void T_NAV_EDIT_vTrackDefaultsSetup(void);

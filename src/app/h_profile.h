#pragma once
// Settings profiles: three named sets of chart settings and three of sonar settings. Selecting a
// profile writes its values into the settings database; the profiles themselves live in
// persistent "S" keys ("S101" to "S359"), the current ones in "SUPC" and "SUPS".

#include "menu/u_menu.h"
#include "runtime/h_database.h"
#include "runtime/types.h"

struct FCID_DB_PAIR {
    FOURCHARID fcid;
    DB_DATA_TYPE dbValue;
};

constexpr U32 NUM_CHART_PROFILE_SETTINGS = 20;
constexpr U32 NUM_SONAR_PROFILE_SETTINGS = 37;
constexpr U32 NUM_PROFILES = 3;

struct CHART_PROFILE_TYPE {
    FCID_DB_PAIR Settings[NUM_CHART_PROFILE_SETTINGS];
};

struct SONAR_PROFILE_TYPE {
    FCID_DB_PAIR Settings[NUM_SONAR_PROFILE_SETTINGS];
};

// A settings key and the menu item that edits it.
struct FCID_MENU_PRIORITY_PAIR {
    FOURCHARID fcid;
    MENU_PRIORITY priority;
};

// Take the template values from the database.
void H_PROFILE_vSetChartDefaultValue(void);
void H_PROFILE_vSetNavDefaultValue(void);
void H_PROFILE_vSetChartLayerDefaultValue(void);
void H_PROFILE_vSetSonarDefaultValue(void);

BOOLEAN H_PROFILE_bLoadChartProfile(void);
BOOLEAN H_PROFILE_bLoadSonarProfile(void);
BOOLEAN H_PROFILE_bSaveChartProfile(void);
BOOLEAN H_PROFILE_bSaveSonarProfile(void);

// Switch to profile n (0 to 2).
BOOLEAN H_PROFILE_bUpdateChartMenuSetting(U32 n);
BOOLEAN H_PROFILE_bUpdateSonarMenuSetting(U32 n);

// Keep a value edited in a menu, or set outside the menus, in the current profile.
BOOLEAN H_PROFILE_bSaveSonarMenuSetting(MENU_PRIORITY priority, DB_DATA_TYPE value);
BOOLEAN H_PROFILE_bSaveChartMenuSetting(MENU_PRIORITY priority, DB_DATA_TYPE value);
BOOLEAN H_PROFILE_bSaveSonarNonMenuSetting(FOURCHARID key, DB_DATA_TYPE value);
BOOLEAN H_PROFILE_bSaveChartNonMenuSetting(FOURCHARID key, DB_DATA_TYPE value);

// Write the current profile's departures from the template.
BOOLEAN H_PROFILE_bRestoreSonarMenuSetting(void);
BOOLEAN H_PROFILE_bRestoreChartMenuSetting(void);
// All three profiles become the template.
BOOLEAN H_PROFILE_bResetSonarMenuSetting(void);
BOOLEAN H_PROFILE_bResetChartMenuSetting(void);

#pragma once
// Settings notices of the navigation task.

#include <atomic>

#include "menu/u_menu.h"
#include "nav/t_nav_actions.h"
#include "runtime/h_database.h"

// Every notice of mailbox 16; keys it does not know are ignored.
void T_NAV_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
// How many keys have a reaction.
U32 T_NAV_u32ReactionCount(void);

// The panes that show the 2D chart.
constexpr U32 NAV_CHART_VIEW_COUNT = 16;
extern const VIEW_AND_SPLIT s_aChartViews[NAV_CHART_VIEW_COUNT];

// Live-map state the overlays and the generator read.
extern std::atomic<BOOLEAN> s_bZQLSettingUpdated;
extern float s_fZQLContourIntervalValue, s_fZQLContourIntervalValueRight, s_fLakeContourIntervalValue;

// Zoom, info and cursor keys while the current view is one of the task's.
void T_NAV_vCheckKeyRegistration(void);
// The water-level offset warning, once per run on the first perspective view; TRUE when shown.
BOOLEAN T_NAV_bWaterOffsetWarningCheck(void);
// The warning's text for an offset in metres: the template's text before its braces, then the
// offset in the user's depth unit with its unit (in wide form in the wide languages).
void T_NAV_vWaterLevelOffsetText(float fOffsetMetres, char* pcOut, U32 u32Size);
// "SCSL", or 4 (vector charts) when that is 0 and a vector chart card is present.
U32 T_NAV_u32GetMapSource(void);
// A pilot-book page is being opened: the next view change keeps the cursor.
void T_NAV_vSetOpenPilotBook(BOOLEAN bOpening);
BOOLEAN T_NAV_bHeadingLine(void);
BOOLEAN T_NAV_bDepthHighlightOn(void);
void T_NAV_vSetDepthHighlightOn(BOOLEAN bOn);

// Keeping a live-map or highlight depth range open (values in internal units, tables per depth unit).
void T_NAV_vAdjustMaxRange(FOURCHARID maxKey, const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pSteps,
                           const MENU_STEP_MULTIPLIER* pMultipliers, float fNewMin);
void T_NAV_vAdjustMinRange(FOURCHARID minKey, const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pSteps,
                           const MENU_STEP_MULTIPLIER* pMultipliers, float fNewMax);
// Live-map overlays drawn again from scratch.
void T_NAV_vForceZqlRedraw(void);

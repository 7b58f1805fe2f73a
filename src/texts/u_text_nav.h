#pragma once
// User texts of the position display: one text per language number, English first; the
// languages 22 to 26 hold the wide form.

#include "runtime/model.h"

// Hemisphere letters.
extern const char* const Direction_N[NUMBER_OF_LANGUAGES];
extern const char* const Direction_S[NUMBER_OF_LANGUAGES];
extern const char* const Direction_E[NUMBER_OF_LANGUAGES];
extern const char* const Direction_W[NUMBER_OF_LANGUAGES];

// Suffixes of a route's start and end entries in the point lists.
extern const char* const to_start[NUMBER_OF_LANGUAGES];
extern const char* const to_end[NUMBER_OF_LANGUAGES];

// Name of the root group of the waypoint groups (fits the 12-byte name field in every language).
extern const char* const Home[NUMBER_OF_LANGUAGES];

// Navigation alarms, notes and notices.
// Off-course alarm.
extern const char* const Off_Course_Alarm[NUMBER_OF_LANGUAGES];
// Drift alarm.
extern const char* const Drift_Alarm[NUMBER_OF_LANGUAGES];
// Past-waypoint alarm.
extern const char* const Past_Waypoint[NUMBER_OF_LANGUAGES];
// Arrival alarm.
extern const char* const Arrival_Alarm[NUMBER_OF_LANGUAGES];
// Name of a man-overboard waypoint before its date and time.
extern const char* const MOB_Name[NUMBER_OF_LANGUAGES];
// Note when man-overboard navigation starts.
extern const char* const MOB_Navigation_Started[NUMBER_OF_LANGUAGES];
// Note when no waypoint slot is left.
extern const char* const Out_Of_Waypoint_Memory[NUMBER_OF_LANGUAGES];
// Busy notice of long store operations.
extern const char* const Busy_Notice[NUMBER_OF_LANGUAGES];
// Notice while the navigation storage is formatted.
extern const char* const Format_Notice[NUMBER_OF_LANGUAGES];
// Note of the simulation start action without a cursor.
extern const char* const Set_Simulation_Position_Hint[NUMBER_OF_LANGUAGES];

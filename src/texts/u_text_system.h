/*
 * Declares the text tables that u_text_system.cpp defines, so that other code can pick a text by
 * table name and language number. The array bound is part of each declaration, so
 * NUMBER_OF_LANGUAGES must be known here and must agree with the definitions.
 */
#pragma once
// User texts of the keyboard task and of the waypoint-name codes: one text per language number,
// English first; the languages 22 to 26 hold the wide form.

#include "runtime/model.h"

// In C++ a const array at file level is private to its source file unless it was declared extern
// before. The source file includes this header for that reason; a table defined without its line
// here could not be linked from elsewhere.
extern const char* const Wypt_Airport[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Anchor[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Base_Marine_Culture[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Beverage[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Boat_Ramp[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Buoy[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Camp[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Circle[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Danger[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Diamond[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Drilling_Platform[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Duck[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Fish[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Flag[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Gas[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Home[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Hydrologic_Station[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Medical[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Moor[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Pattern[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Phone[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Pier[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Restaurant[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Rocks[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Shower[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Slip[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Timber[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Water[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Weeds[NUMBER_OF_LANGUAGES];
extern const char* const Wypt_Wreck[NUMBER_OF_LANGUAGES];
// From here on the tables hold ordinary messages, not waypoint names. This one contains the marker
// {#}, so it is a pattern to be filled in before it is shown.
extern const char* const Shutdown_in_seconds[NUMBER_OF_LANGUAGES];
extern const char* const Shutting_Down[NUMBER_OF_LANGUAGES];
extern const char* const Restore_Defaults[NUMBER_OF_LANGUAGES];
extern const char* const Setup[NUMBER_OF_LANGUAGES];

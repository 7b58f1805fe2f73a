#include "texts/u_text_nav.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

const char* const Direction_N[NUMBER_OF_LANGUAGES] = TEXT27("N", "\0N\0");
const char* const Direction_S[NUMBER_OF_LANGUAGES] = TEXT27("S", "\0S\0");
const char* const Direction_E[NUMBER_OF_LANGUAGES] = TEXT27("E", "\0E\0");
const char* const Direction_W[NUMBER_OF_LANGUAGES] = TEXT27("W", "\0W\0");

const char* const to_start[NUMBER_OF_LANGUAGES] = TEXT27("to start", "\0t\0o\0 \0s\0t\0a\0r\0t\0");
const char* const to_end[NUMBER_OF_LANGUAGES] = TEXT27("to end", "\0t\0o\0 \0e\0n\0d\0");

const char* const Home[NUMBER_OF_LANGUAGES] = TEXT27("Home", "\0H\0o\0m\0e\0");

const char* const Off_Course_Alarm[NUMBER_OF_LANGUAGES] =
    TEXT27("Off Course Alarm", "\0O\0f\0f\0 \0C\0o\0u\0r\0s\0e\0 \0A\0l\0a\0r\0m\0");
const char* const Drift_Alarm[NUMBER_OF_LANGUAGES] =
    TEXT27("Drift Alarm", "\0D\0r\0i\0f\0t\0 \0A\0l\0a\0r\0m\0");
const char* const Past_Waypoint[NUMBER_OF_LANGUAGES] =
    TEXT27("Past Waypoint", "\0P\0a\0s\0t\0 \0W\0a\0y\0p\0o\0i\0n\0t\0");
const char* const Arrival_Alarm[NUMBER_OF_LANGUAGES] =
    TEXT27("Arrival Alarm", "\0A\0r\0r\0i\0v\0a\0l\0 \0A\0l\0a\0r\0m\0");
const char* const MOB_Name[NUMBER_OF_LANGUAGES] = TEXT27("MOB", "\0M\0O\0B\0");
const char* const MOB_Navigation_Started[NUMBER_OF_LANGUAGES] =
    TEXT27("MOB navigation started", "\0M\0O\0B\0 \0n\0a\0v\0i\0g\0a\0t\0i\0o\0n\0 \0s\0t\0a\0r\0t\0e\0d\0");
const char* const Out_Of_Waypoint_Memory[NUMBER_OF_LANGUAGES] =
    TEXT27("No more waypoints can be saved. Out of waypoint memory.",
           "\0N\0o\0 \0m\0o\0r\0e\0 \0w\0a\0y\0p\0o\0i\0n\0t\0s\0 \0c\0a\0n\0 \0b\0e\0 \0s\0a\0v\0e\0d\0.\0 "
           "\0O\0u\0t\0 \0o\0f\0 \0w\0a\0y\0p\0o\0i\0n\0t\0 \0m\0e\0m\0o\0r\0y\0.\0");
const char* const Busy_Notice[NUMBER_OF_LANGUAGES] =
    TEXT27("Processing tracks, waypoints and routes. Please wait...",
           "\0P\0r\0o\0c\0e\0s\0s\0i\0n\0g\0 \0t\0r\0a\0c\0k\0s\0,\0 \0w\0a\0y\0p\0o\0i\0n\0t\0s\0 "
           "\0a\0n\0d\0 \0r\0o\0u\0t\0e\0s\0.\0 \0P\0l\0e\0a\0s\0e\0 \0w\0a\0i\0t\0.\0.\0.\0");
const char* const Format_Notice[NUMBER_OF_LANGUAGES] =
    TEXT27("Formatting. This may take a while. Unit will reboot when complete.",
           "\0F\0o\0r\0m\0a\0t\0t\0i\0n\0g\0.\0 \0T\0h\0i\0s\0 \0m\0a\0y\0 \0t\0a\0k\0e\0 \0a\0 "
           "\0w\0h\0i\0l\0e\0.\0 \0U\0n\0i\0t\0 \0w\0i\0l\0l\0 \0r\0e\0b\0o\0o\0t\0 \0w\0h\0e\0n\0 "
           "\0c\0o\0m\0p\0l\0e\0t\0e\0.\0");
const char* const Set_Simulation_Position_Hint[NUMBER_OF_LANGUAGES] = TEXT27(
    "Exit menu mode and move the cursor to the position where you would like the simulation to begin, then "
    "select \"Set Simulation Position\" again.",
    "\0E\0x\0i\0t\0 \0m\0e\0n\0u\0 \0m\0o\0d\0e\0 \0a\0n\0d\0 \0m\0o\0v\0e\0 \0t\0h\0e\0 "
    "\0c\0u\0r\0s\0o\0r\0 \0t\0o\0 \0t\0h\0e\0 \0p\0o\0s\0i\0t\0i\0o\0n\0 \0w\0h\0e\0r\0e\0 \0y\0o\0u\0 "
    "\0w\0o\0u\0l\0d\0 \0l\0i\0k\0e\0 \0t\0h\0e\0 \0s\0i\0m\0u\0l\0a\0t\0i\0o\0n\0 \0t\0o\0 "
    "\0b\0e\0g\0i\0n\0,\0 \0t\0h\0e\0n\0 \0s\0e\0l\0e\0c\0t\0 \0\"\0S\0e\0t\0 "
    "\0S\0i\0m\0u\0l\0a\0t\0i\0o\0n\0 \0P\0o\0s\0i\0t\0i\0o\0n\0\"\0 \0a\0g\0a\0i\0n\0.\0");

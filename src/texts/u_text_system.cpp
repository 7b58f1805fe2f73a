#include "texts/u_text_system.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

const char* const Wypt_Airport[NUMBER_OF_LANGUAGES] = TEXT27("Airport", "\0A\0i\0r\0p\0o\0r\0t\0");
const char* const Wypt_Anchor[NUMBER_OF_LANGUAGES] = TEXT27("Anchor", "\0A\0n\0c\0h\0o\0r\0");
const char* const Wypt_Base_Marine_Culture[NUMBER_OF_LANGUAGES] =
    TEXT27("Marine Culture Base", "\0M\0a\0r\0i\0n\0e\0 \0C\0u\0l\0t\0u\0r\0e\0 \0B\0a\0s\0e\0");
const char* const Wypt_Beverage[NUMBER_OF_LANGUAGES] = TEXT27("Beverage", "\0B\0e\0v\0e\0r\0a\0g\0e\0");
const char* const Wypt_Boat_Ramp[NUMBER_OF_LANGUAGES] = TEXT27("Boat Ramp", "\0B\0o\0a\0t\0 \0R\0a\0m\0p\0");
const char* const Wypt_Buoy[NUMBER_OF_LANGUAGES] = TEXT27("Buoy", "\0B\0u\0o\0y\0");
const char* const Wypt_Camp[NUMBER_OF_LANGUAGES] = TEXT27("Camp", "\0C\0a\0m\0p\0");
const char* const Wypt_Circle[NUMBER_OF_LANGUAGES] = TEXT27("Circle", "\0C\0i\0r\0c\0l\0e\0");
const char* const Wypt_Danger[NUMBER_OF_LANGUAGES] = TEXT27("Danger", "\0D\0a\0n\0g\0e\0r\0");
const char* const Wypt_Diamond[NUMBER_OF_LANGUAGES] = TEXT27("Diamond", "\0D\0i\0a\0m\0o\0n\0d\0");
const char* const Wypt_Drilling_Platform[NUMBER_OF_LANGUAGES] =
    TEXT27("Drilling Platform", "\0D\0r\0i\0l\0l\0i\0n\0g\0 \0P\0l\0a\0t\0f\0o\0r\0m\0");
const char* const Wypt_Duck[NUMBER_OF_LANGUAGES] = TEXT27("Duck", "\0D\0u\0c\0k\0");
const char* const Wypt_Fish[NUMBER_OF_LANGUAGES] = TEXT27("Fish", "\0F\0i\0s\0h\0");
const char* const Wypt_Flag[NUMBER_OF_LANGUAGES] = TEXT27("Flag", "\0F\0l\0a\0g\0");
const char* const Wypt_Gas[NUMBER_OF_LANGUAGES] = TEXT27("Gas", "\0G\0a\0s\0");
const char* const Wypt_Home[NUMBER_OF_LANGUAGES] = TEXT27("Home", "\0H\0o\0m\0e\0");
const char* const Wypt_Hydrologic_Station[NUMBER_OF_LANGUAGES] =
    TEXT27("Hydrologic Station", "\0H\0y\0d\0r\0o\0l\0o\0g\0i\0c\0 \0S\0t\0a\0t\0i\0o\0n\0");
const char* const Wypt_Medical[NUMBER_OF_LANGUAGES] = TEXT27("Medical", "\0M\0e\0d\0i\0c\0a\0l\0");
const char* const Wypt_Moor[NUMBER_OF_LANGUAGES] = TEXT27("Moor", "\0M\0o\0o\0r\0");
const char* const Wypt_Pattern[NUMBER_OF_LANGUAGES] = TEXT27("Pattern", "\0P\0a\0t\0t\0e\0r\0n\0");
const char* const Wypt_Phone[NUMBER_OF_LANGUAGES] = TEXT27("Phone", "\0P\0h\0o\0n\0e\0");
const char* const Wypt_Pier[NUMBER_OF_LANGUAGES] = TEXT27("Pier", "\0P\0i\0e\0r\0");
const char* const Wypt_Restaurant[NUMBER_OF_LANGUAGES] =
    TEXT27("Restaurant", "\0R\0e\0s\0t\0a\0u\0r\0a\0n\0t\0");
const char* const Wypt_Rocks[NUMBER_OF_LANGUAGES] = TEXT27("Rocks", "\0R\0o\0c\0k\0s\0");
const char* const Wypt_Shower[NUMBER_OF_LANGUAGES] = TEXT27("Shower", "\0S\0h\0o\0w\0e\0r\0");
const char* const Wypt_Slip[NUMBER_OF_LANGUAGES] = TEXT27("Slip", "\0S\0l\0i\0p\0");
const char* const Wypt_Timber[NUMBER_OF_LANGUAGES] = TEXT27("Timber", "\0T\0i\0m\0b\0e\0r\0");
const char* const Wypt_Water[NUMBER_OF_LANGUAGES] = TEXT27("Water", "\0W\0a\0t\0e\0r\0");
const char* const Wypt_Weeds[NUMBER_OF_LANGUAGES] = TEXT27("Weeds", "\0W\0e\0e\0d\0s\0");
const char* const Wypt_Wreck[NUMBER_OF_LANGUAGES] = TEXT27("Wreck", "\0W\0r\0e\0c\0k\0");
const char* const Shutdown_in_seconds[NUMBER_OF_LANGUAGES] = TEXT27(
    "Shutdown in {#} seconds", "\0S\0h\0u\0t\0d\0o\0w\0n\0 \0i\0n\0 \0{\0#\0}\0 \0s\0e\0c\0o\0n\0d\0s\0");
const char* const Shutting_Down[NUMBER_OF_LANGUAGES] =
    TEXT27("Shutting Down...", "\0S\0h\0u\0t\0t\0i\0n\0g\0 \0D\0o\0w\0n\0.\0.\0.\0");
const char* const Restore_Defaults[NUMBER_OF_LANGUAGES] =
    TEXT27("Restore Defaults", "\0R\0e\0s\0t\0o\0r\0e\0 \0D\0e\0f\0a\0u\0l\0t\0s\0");
const char* const Setup[NUMBER_OF_LANGUAGES] = TEXT27("Setup", "\0S\0e\0t\0u\0p\0");

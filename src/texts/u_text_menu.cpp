/*
 * Supplies the menu wording as constant tables indexed by language number. TEXT27 lays out each
 * table from two strings: the English text for languages 0 to 21 and a hand-written two-byte form
 * for 22 to 26. The two strings are not linked, so a change of wording has to be made in both.
 * Including the header first gives the const arrays the external linkage that other files need.
 */
#include "texts/u_text_menu.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

// In the wide string a zero byte stands before each character, so "User Mode" with its 9
// characters takes 18 bytes. The last written \0 and the zero that ends each literal form the
// two-byte terminator, 20 bytes in all. Leave that \0 out and a two-byte reader runs past the end.
// Byte functions such as strlen see length 0, because the first byte is zero.
const char* const User_Mode[NUMBER_OF_LANGUAGES] = TEXT27("User Mode", "\0U\0s\0e\0r\0 \0M\0o\0d\0e\0");
const char* const Angler[NUMBER_OF_LANGUAGES] = TEXT27("Angler", "\0A\0n\0g\0l\0e\0r\0");
const char* const Custom[NUMBER_OF_LANGUAGES] = TEXT27("Custom", "\0C\0u\0s\0t\0o\0m\0");
const char* const Select_Readouts[NUMBER_OF_LANGUAGES] =
    TEXT27("Select Readouts", "\0S\0e\0l\0e\0c\0t\0 \0R\0e\0a\0d\0o\0u\0t\0s\0");
const char* const Select_CNavigating_Readouts[NUMBER_OF_LANGUAGES] =
    TEXT27("Select Nav Readouts", "\0S\0e\0l\0e\0c\0t\0 \0N\0a\0v\0 \0R\0e\0a\0d\0o\0u\0t\0s\0");
const char* const View_Sonar[NUMBER_OF_LANGUAGES] = TEXT27("Sonar", "\0S\0o\0n\0a\0r\0");
const char* const View_Radar[NUMBER_OF_LANGUAGES] = TEXT27("Radar", "\0R\0a\0d\0a\0r\0");
const char* const View_Chart[NUMBER_OF_LANGUAGES] = TEXT27("Chart", "\0C\0h\0a\0r\0t\0");
const char* const View_System[NUMBER_OF_LANGUAGES] = TEXT27("System", "\0S\0y\0s\0t\0e\0m\0");
const char* const GoTo_[NUMBER_OF_LANGUAGES] = TEXT27("Go To", "\0G\0o\0 \0T\0o\0");
const char* const Asian_Mode[NUMBER_OF_LANGUAGES] = TEXT27("Asian Mode", "\0A\0s\0i\0a\0n\0 \0M\0o\0d\0e\0");
const char* const International_Mode[NUMBER_OF_LANGUAGES] =
    TEXT27("International Mode", "\0I\0n\0t\0e\0r\0n\0a\0t\0i\0o\0n\0a\0l\0 \0M\0o\0d\0e\0");
// The text announces deletion, restored defaults and a restart, so it has to change along with
// what the language switch really does. The two spaces after "unit." are in both forms. The pieces
// are joined as they stand, so each must carry its own space at the break.
const char* const Language_Mode_Warning[NUMBER_OF_LANGUAGES] = TEXT27(
    "WARNING: Changing language mode will delete all waypoints, routes, and tracks, restore defaults, and "
    "restart the unit.  Do you want to continue?",
    "\0W\0A\0R\0N\0I\0N\0G\0:\0 \0C\0h\0a\0n\0g\0i\0n\0g\0 \0l\0a\0n\0g\0u\0a\0g\0e\0 \0m\0o\0d\0e\0 "
    "\0w\0i\0l\0l\0 \0d\0e\0l\0e\0t\0e\0 \0a\0l\0l\0 \0w\0a\0y\0p\0o\0i\0n\0t\0s\0,\0 "
    "\0r\0o\0u\0t\0e\0s\0,\0 \0a\0n\0d\0 \0t\0r\0a\0c\0k\0s\0,\0 \0r\0e\0s\0t\0o\0r\0e\0 "
    "\0d\0e\0f\0a\0u\0l\0t\0s\0,\0 \0a\0n\0d\0 \0r\0e\0s\0t\0a\0r\0t\0 \0t\0h\0e\0 \0u\0n\0i\0t\0.\0 \0 "
    "\0D\0o\0 \0y\0o\0u\0 \0w\0a\0n\0t\0 \0t\0o\0 \0c\0o\0n\0t\0i\0n\0u\0e\0?\0");
const char* const Goto_Depth_Presets[NUMBER_OF_LANGUAGES] =
    TEXT27("Depth Presets", "\0D\0e\0p\0t\0h\0 \0P\0r\0e\0s\0e\0t\0s\0");
const char* const Cycle_Mode[NUMBER_OF_LANGUAGES] = TEXT27("Cycle Mode", "\0C\0y\0c\0l\0e\0 \0M\0o\0d\0e\0");
const char* const Bottom_Tracking[NUMBER_OF_LANGUAGES] =
    TEXT27("Bottom Tracking", "\0B\0o\0t\0t\0o\0m\0 \0T\0r\0a\0c\0k\0i\0n\0g\0");
const char* const Accessories[NUMBER_OF_LANGUAGES] =
    TEXT27("Accessories", "\0A\0c\0c\0e\0s\0s\0o\0r\0i\0e\0s\0");
const char* const Freq_kHz[NUMBER_OF_LANGUAGES] = TEXT27("kHz", "\0k\0H\0z\0");
const char* const Freq_MHz[NUMBER_OF_LANGUAGES] = TEXT27("MHz", "\0M\0H\0z\0");
const char* const No_Menus_Available[NUMBER_OF_LANGUAGES] =
    TEXT27("No Menus Available", "\0N\0o\0 \0M\0e\0n\0u\0s\0 \0A\0v\0a\0i\0l\0a\0b\0l\0e\0");
const char* const Quick_Setup[NUMBER_OF_LANGUAGES] =
    TEXT27("Quick Setup", "\0Q\0u\0i\0c\0k\0 \0S\0e\0t\0u\0p\0");
const char* const Choose_Settings[NUMBER_OF_LANGUAGES] =
    TEXT27("Choose settings and EXIT to continue",
           "\0C\0h\0o\0o\0s\0e\0 \0s\0e\0t\0t\0i\0n\0g\0s\0 \0a\0n\0d\0 \0E\0X\0I\0T\0 \0t\0o\0 "
           "\0c\0o\0n\0t\0i\0n\0u\0e\0");
const char* const Confirm[NUMBER_OF_LANGUAGES] = TEXT27("Confirm:", "\0C\0o\0n\0f\0i\0r\0m\0:\0");
const char* const Yes[NUMBER_OF_LANGUAGES] = TEXT27("Yes", "\0Y\0e\0s\0");
const char* const Trigger_Delays[NUMBER_OF_LANGUAGES] =
    TEXT27("Trigger Delays", "\0T\0r\0i\0g\0g\0e\0r\0 \0D\0e\0l\0a\0y\0s\0");
const char* const Navigate_To_Start[NUMBER_OF_LANGUAGES] =
    TEXT27("Navigate To Start", "\0N\0a\0v\0i\0g\0a\0t\0e\0 \0T\0o\0 \0S\0t\0a\0r\0t\0");
const char* const Navigate_To_End[NUMBER_OF_LANGUAGES] =
    TEXT27("Navigate To End", "\0N\0a\0v\0i\0g\0a\0t\0e\0 \0T\0o\0 \0E\0n\0d\0");
const char* const No[NUMBER_OF_LANGUAGES] = TEXT27("No", "\0N\0o\0");

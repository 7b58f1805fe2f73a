/*
 * Holds the words of the message boxes and of the date and time entry as constant tables, one
 * pointer per language number. Places 0 to 21 share the narrow literal and places 22 to 26 the
 * two-byte one, so code that fills in or measures a text has to step by one byte or by two
 * according to the language.
 */
#include "texts/u_text_dialog.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

const char* const Warning1[NUMBER_OF_LANGUAGES] = TEXT27("Warning", "\0W\0a\0r\0n\0i\0n\0g\0");
const char* const Confirm_No_Colon[NUMBER_OF_LANGUAGES] = TEXT27("Confirm", "\0C\0o\0n\0f\0i\0r\0m\0");
const char* const Cancel[NUMBER_OF_LANGUAGES] = TEXT27("Cancel", "\0C\0a\0n\0c\0e\0l\0");
// The adjacent literals have no comma between them, so they join into one string and count as one
// macro argument. The question has four places to fill, in the order #, #.###, #, #.###, and both
// forms keep that order. In the wide form a #.### covers ten bytes instead of five, with a zero
// byte before each character.
const char* const Basemap_Update[NUMBER_OF_LANGUAGES] = TEXT27(
    "Losing power during this process may corrupt the unit and require shipment to Vorlane Service which is "
    "not covered under the warranty.  Replace # version #.### with # version #.### from MMC/SD card?",
    "\0L\0o\0s\0i\0n\0g\0 \0p\0o\0w\0e\0r\0 \0d\0u\0r\0i\0n\0g\0 \0t\0h\0i\0s\0 \0p\0r\0o\0c\0e\0s\0s\0 "
    "\0m\0a\0y\0 \0c\0o\0r\0r\0u\0p\0t\0 \0t\0h\0e\0 \0u\0n\0i\0t\0 \0a\0n\0d\0 \0r\0e\0q\0u\0i\0r\0e\0 "
    "\0s\0h\0i\0p\0m\0e\0n\0t\0 \0t\0o\0 \0V\0o\0r\0l\0a\0n\0e\0 \0S\0e\0r\0v\0i\0c\0e\0 \0w\0h\0i\0c\0h\0 "
    "\0i\0s\0 \0n\0o\0t\0 \0c\0o\0v\0e\0r\0e\0d\0 \0u\0n\0d\0e\0r\0 \0t\0h\0e\0 "
    "\0w\0a\0r\0r\0a\0n\0t\0y\0.\0 \0 \0R\0e\0p\0l\0a\0c\0e\0 \0#\0 \0v\0e\0r\0s\0i\0o\0n\0 "
    "\0#\0.\0#\0#\0#\0 \0w\0i\0t\0h\0 \0#\0 \0v\0e\0r\0s\0i\0o\0n\0 \0#\0.\0#\0#\0#\0 \0f\0r\0o\0m\0 "
    "\0M\0M\0C\0/\0S\0D\0 \0c\0a\0r\0d\0?\0");
const char* const Abort_Basemap_Update[NUMBER_OF_LANGUAGES] =
    TEXT27("Abort # software update to version #.### ?",
           "\0A\0b\0o\0r\0t\0 \0#\0 \0s\0o\0f\0t\0w\0a\0r\0e\0 \0u\0p\0d\0a\0t\0e\0 \0t\0o\0 "
           "\0v\0e\0r\0s\0i\0o\0n\0 \0#\0.\0#\0#\0#\0 \0?\0");
// There are three places to fill here, #, #.### and #.###, against two in Abort_Basemap_Update.
// The installed version comes first and the older one second, so swapping the two would turn the
// meaning round.
const char* const Abort_Basemap_Downgrade[NUMBER_OF_LANGUAGES] =
    TEXT27("Abort replacing # software version #.### with older version #.### ?",
           "\0A\0b\0o\0r\0t\0 \0r\0e\0p\0l\0a\0c\0i\0n\0g\0 \0#\0 \0s\0o\0f\0t\0w\0a\0r\0e\0 "
           "\0v\0e\0r\0s\0i\0o\0n\0 \0#\0.\0#\0#\0#\0 \0w\0i\0t\0h\0 \0o\0l\0d\0e\0r\0 "
           "\0v\0e\0r\0s\0i\0o\0n\0 \0#\0.\0#\0#\0#\0 \0?\0");
const char* const Updating_Basemap[NUMBER_OF_LANGUAGES] =
    TEXT27("Updating # to version #.###. Do not interrupt this operation!",
           "\0U\0p\0d\0a\0t\0i\0n\0g\0 \0#\0 \0t\0o\0 \0v\0e\0r\0s\0i\0o\0n\0 \0#\0.\0#\0#\0#\0.\0 \0D\0o\0 "
           "\0n\0o\0t\0 \0i\0n\0t\0e\0r\0r\0u\0p\0t\0 \0t\0h\0i\0s\0 \0o\0p\0e\0r\0a\0t\0i\0o\0n\0!\0");
const char* const Enter_Time_and_Date[NUMBER_OF_LANGUAGES] =
    TEXT27("Enter Time and Date", "\0E\0n\0t\0e\0r\0 \0T\0i\0m\0e\0 \0a\0n\0d\0 \0D\0a\0t\0e\0");
// These are short, common names at global scope, so a file that includes the header can't use them
// for another global object or function.
const char* const Time[NUMBER_OF_LANGUAGES] = TEXT27("Time", "\0T\0i\0m\0e\0");
const char* const Date[NUMBER_OF_LANGUAGES] = TEXT27("Date", "\0D\0a\0t\0e\0");
const char* const Save[NUMBER_OF_LANGUAGES] = TEXT27("Save", "\0S\0a\0v\0e\0");
const char* const Hours[NUMBER_OF_LANGUAGES] = TEXT27("Hours", "\0H\0o\0u\0r\0s\0");
const char* const Minutes[NUMBER_OF_LANGUAGES] = TEXT27("Minutes", "\0M\0i\0n\0u\0t\0e\0s\0");
const char* const Seconds_[NUMBER_OF_LANGUAGES] = TEXT27("Seconds", "\0S\0e\0c\0o\0n\0d\0s\0");
const char* const Month[NUMBER_OF_LANGUAGES] = TEXT27("Month", "\0M\0o\0n\0t\0h\0");
const char* const Day[NUMBER_OF_LANGUAGES] = TEXT27("Day", "\0D\0a\0y\0");
const char* const Year[NUMBER_OF_LANGUAGES] = TEXT27("Year", "\0Y\0e\0a\0r\0");
const char* const Save_Changes[NUMBER_OF_LANGUAGES] =
    TEXT27("Save Changes?", "\0S\0a\0v\0e\0 \0C\0h\0a\0n\0g\0e\0s\0?\0");

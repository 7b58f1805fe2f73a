/*
 * Provides the labels and values of the GPS view as constant tables indexed by language number,
 * narrow for 0 to 21 and two bytes a character for 22 to 26. Some words, such as Time and Date,
 * also exist in the dialog texts, but those are other arrays, so a translation made there does not
 * reach this view.
 */
#include "texts/u_text_gps.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

const char* const GPS_Time[NUMBER_OF_LANGUAGES] = TEXT27("Time", "\0T\0i\0m\0e\0");
const char* const GPS_Date[NUMBER_OF_LANGUAGES] = TEXT27("Date", "\0D\0a\0t\0e\0");
const char* const GPS_East[NUMBER_OF_LANGUAGES] = TEXT27("EAST", "\0E\0A\0S\0T\0");
const char* const GPS_West[NUMBER_OF_LANGUAGES] = TEXT27("WEST", "\0W\0E\0S\0T\0");
const char* const GPS_North[NUMBER_OF_LANGUAGES] = TEXT27("NORTH", "\0N\0O\0R\0T\0H\0");
const char* const GPS_South[NUMBER_OF_LANGUAGES] = TEXT27("SOUTH", "\0S\0O\0U\0T\0H\0");
const char* const GPS_Source[NUMBER_OF_LANGUAGES] = TEXT27("Source", "\0S\0o\0u\0r\0c\0e\0");
const char* const GPS_Fix_Type[NUMBER_OF_LANGUAGES] = TEXT27("Fix Type", "\0F\0i\0x\0 \0T\0y\0p\0e\0");
const char* const GPS_No_Fix[NUMBER_OF_LANGUAGES] = TEXT27("No Fix", "\0N\0o\0 \0F\0i\0x\0");
const char* const GPS_Fix[NUMBER_OF_LANGUAGES] = TEXT27("Fix", "\0F\0i\0x\0");
const char* const GPS_Enhanced[NUMBER_OF_LANGUAGES] = TEXT27("Enhanced", "\0E\0n\0h\0a\0n\0c\0e\0d\0");
// The wide literal is cut after the first \0 because an octal escape takes up to three digits.
// Written together, \02 would be the single byte 2, and the pairs after it would be shifted by one
// byte. Escapes are converted before adjacent literals are joined, so the cut gives 00 32 00 44
// for "2D" as needed.
const char* const GPS_2D_Fix[NUMBER_OF_LANGUAGES] = TEXT27("2D Fix",
                                                           "\0"
                                                           "2\0D\0 \0F\0i\0x\0");
const char* const GPS_3D_Fix[NUMBER_OF_LANGUAGES] = TEXT27("3D Fix",
                                                           "\0"
                                                           "3\0D\0 \0F\0i\0x\0");
const char* const GPS_Unknown[NUMBER_OF_LANGUAGES] = TEXT27("Unknown", "\0U\0n\0k\0n\0o\0w\0n\0");
const char* const GPS_SD_Card[NUMBER_OF_LANGUAGES] = TEXT27("SD Card", "\0S\0D\0 \0C\0a\0r\0d\0");
const char* const GPS_MMC_Card[NUMBER_OF_LANGUAGES] = TEXT27("MMC Card", "\0M\0M\0C\0 \0C\0a\0r\0d\0");
const char* const GPS_HCSD_Card[NUMBER_OF_LANGUAGES] = TEXT27("HCSD Card", "\0H\0C\0S\0D\0 \0C\0a\0r\0d\0");
const char* const GPS_Chart_Card[NUMBER_OF_LANGUAGES] =
    TEXT27("Chart Card", "\0C\0h\0a\0r\0t\0 \0C\0a\0r\0d\0");
const char* const GPS_COG[NUMBER_OF_LANGUAGES] = TEXT27("COG", "\0C\0O\0G\0");
const char* const GPS_Speed[NUMBER_OF_LANGUAGES] = TEXT27("Speed", "\0S\0p\0e\0e\0d\0");
// The digit is at the end this time, so the cut comes just before the 4. The text ends in 00 34 00
// 00, the last character followed by its two-byte end mark.
const char* const GPS_Top_4[NUMBER_OF_LANGUAGES] = TEXT27("Top 4",
                                                          "\0T\0o\0p\0 \0"
                                                          "4\0");
const char* const GPS_Average_CNO[NUMBER_OF_LANGUAGES] =
    TEXT27("Average CNO", "\0A\0v\0e\0r\0a\0g\0e\0 \0C\0N\0O\0");
const char* const GPS_Est_Pos_Error[NUMBER_OF_LANGUAGES] =
    TEXT27("Est Pos Error", "\0E\0s\0t\0 \0P\0o\0s\0 \0E\0r\0r\0o\0r\0");
const char* const GPS_HDOP[NUMBER_OF_LANGUAGES] = TEXT27("HDOP", "\0H\0D\0O\0P\0");

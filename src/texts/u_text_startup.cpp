/*
 * Holds fixed user texts for start-up, status, demonstration, ice-mode and language-choice wording
 * as constant tables indexed by language number. The index picks the encoding as well as the text:
 * TEXT27 puts the one-byte form in elements 0 to 21 and the two-byte form in elements 22 to 26. In
 * the two-byte form a character is a zero byte followed by its ASCII code. The tables hold only
 * constant pointers, so they are ready before any code runs and need no set-up call. Both forms
 * are typed by hand, so a change of wording has to be made in both.
 */
#include "texts/u_text_startup.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

// The one-byte form takes 7 bytes: six letters and the zero the compiler adds. The wide form takes
// 14: twelve for the letters, the \0 written at the end, and the compiler's own zero. Those last
// two make the two-byte zero that ends a wide text; without the written \0, a reader stepping by
// two bytes would meet only half an end mark.
const char* const Normal[NUMBER_OF_LANGUAGES] = TEXT27("Normal", "\0N\0o\0r\0m\0a\0l\0");
// A wide text starts with a zero byte, so strlen gives 9 for elements 0 to 21 here but 0 for
// elements 22 to 26. Code must look at the language number before it uses byte-string functions.
const char* const Simulator[NUMBER_OF_LANGUAGES] = TEXT27("Simulator", "\0S\0i\0m\0u\0l\0a\0t\0o\0r\0");
const char* const System_Status[NUMBER_OF_LANGUAGES] =
    TEXT27("System Status", "\0S\0y\0s\0t\0e\0m\0 \0S\0t\0a\0t\0u\0s\0");
// An octal digit straight after \0 would join the escape: \07 is the single byte 7, not a zero and
// the digit 7. These texts contain no digits, so the short \0 works. A wide text with a digit
// needs \000 before it, because an octal escape stops after three digits.
const char* const Press_MENU_for_Startup_Options[NUMBER_OF_LANGUAGES] =
    TEXT27("Press MENU for Startup Options",
           "\0P\0r\0e\0s\0s\0 \0M\0E\0N\0U\0 \0f\0o\0r\0 \0S\0t\0a\0r\0t\0u\0p\0 \0O\0p\0t\0i\0o\0n\0s\0");
// Neighbouring literals are joined without any byte between them, so the wide text may run over
// two lines. The break falls after a whole two-byte character, and only the last piece carries the
// closing \0.
const char* const Press_Right_Cursor_Arrow_to_Select[NUMBER_OF_LANGUAGES] =
    TEXT27("Press Right Cursor Arrow to Select",
           "\0P\0r\0e\0s\0s\0 \0R\0i\0g\0h\0t\0 \0C\0u\0r\0s\0o\0r\0 \0A\0r\0r\0o\0w\0 \0t\0o\0 "
           "\0S\0e\0l\0e\0c\0t\0");
const char* const Startup_Options[NUMBER_OF_LANGUAGES] =
    TEXT27("Start-Up Options", "\0S\0t\0a\0r\0t\0-\0U\0p\0 \0O\0p\0t\0i\0o\0n\0s\0");
const char* const Transducer_not_connected[NUMBER_OF_LANGUAGES] = TEXT27(
    "Transducer not connected", "\0T\0r\0a\0n\0s\0d\0u\0c\0e\0r\0 \0n\0o\0t\0 \0c\0o\0n\0n\0e\0c\0t\0e\0d\0");
const char* const WARNING[NUMBER_OF_LANGUAGES] = TEXT27("WARNING", "\0W\0A\0R\0N\0I\0N\0G\0");
// Commas inside the quotes do not separate macro arguments, so the sentence stays one argument
// even when it is built from several pieces. A comma between two pieces would split it, and TEXT27
// would be called with too many arguments.
const char* const Disclaimer_Paragraph_5[NUMBER_OF_LANGUAGES] = TEXT27(
    "All electronic chart data and features, from memory or third party digital media, are an aid to "
    "navigation designed to facilitate the use of authorized government charts, not to replace them.",
    "\0A\0l\0l\0 \0e\0l\0e\0c\0t\0r\0o\0n\0i\0c\0 \0c\0h\0a\0r\0t\0 \0d\0a\0t\0a\0 \0a\0n\0d\0 "
    "\0f\0e\0a\0t\0u\0r\0e\0s\0,\0 \0f\0r\0o\0m\0 \0m\0e\0m\0o\0r\0y\0 \0o\0r\0 \0t\0h\0i\0r\0d\0 "
    "\0p\0a\0r\0t\0y\0 \0d\0i\0g\0i\0t\0a\0l\0 \0m\0e\0d\0i\0a\0,\0 \0a\0r\0e\0 \0a\0n\0 \0a\0i\0d\0 "
    "\0t\0o\0 \0n\0a\0v\0i\0g\0a\0t\0i\0o\0n\0 \0d\0e\0s\0i\0g\0n\0e\0d\0 \0t\0o\0 "
    "\0f\0a\0c\0i\0l\0i\0t\0a\0t\0e\0 \0t\0h\0e\0 \0u\0s\0e\0 \0o\0f\0 \0a\0u\0t\0h\0o\0r\0i\0z\0e\0d\0 "
    "\0g\0o\0v\0e\0r\0n\0m\0e\0n\0t\0 \0c\0h\0a\0r\0t\0s\0,\0 \0n\0o\0t\0 \0t\0o\0 \0r\0e\0p\0l\0a\0c\0e\0 "
    "\0t\0h\0e\0m\0.\0");
const char* const Disclaimer_Paragraph_2[NUMBER_OF_LANGUAGES] = TEXT27(
    "Only official government charts and notices to mariners contain all of the current information needed "
    "for the safety of navigation, and the captain is responsible for their prudent use.",
    "\0O\0n\0l\0y\0 \0o\0f\0f\0i\0c\0i\0a\0l\0 \0g\0o\0v\0e\0r\0n\0m\0e\0n\0t\0 \0c\0h\0a\0r\0t\0s\0 "
    "\0a\0n\0d\0 \0n\0o\0t\0i\0c\0e\0s\0 \0t\0o\0 \0m\0a\0r\0i\0n\0e\0r\0s\0 \0c\0o\0n\0t\0a\0i\0n\0 "
    "\0a\0l\0l\0 \0o\0f\0 \0t\0h\0e\0 \0c\0u\0r\0r\0e\0n\0t\0 \0i\0n\0f\0o\0r\0m\0a\0t\0i\0o\0n\0 "
    "\0n\0e\0e\0d\0e\0d\0 \0f\0o\0r\0 \0t\0h\0e\0 \0s\0a\0f\0e\0t\0y\0 \0o\0f\0 "
    "\0n\0a\0v\0i\0g\0a\0t\0i\0o\0n\0,\0 \0a\0n\0d\0 \0t\0h\0e\0 \0c\0a\0p\0t\0a\0i\0n\0 \0i\0s\0 "
    "\0r\0e\0s\0p\0o\0n\0s\0i\0b\0l\0e\0 \0f\0o\0r\0 \0t\0h\0e\0i\0r\0 \0p\0r\0u\0d\0e\0n\0t\0 "
    "\0u\0s\0e\0.\0");
// Same wording as Disclaimer_Paragraph_2, in both forms, but a table of its own: an edit to one
// leaves the other as it was.
const char* const Japanese_Warning_2[NUMBER_OF_LANGUAGES] = TEXT27(
    "Only official government charts and notices to mariners contain all of the current information needed "
    "for the safety of navigation, and the captain is responsible for their prudent use.",
    "\0O\0n\0l\0y\0 \0o\0f\0f\0i\0c\0i\0a\0l\0 \0g\0o\0v\0e\0r\0n\0m\0e\0n\0t\0 \0c\0h\0a\0r\0t\0s\0 "
    "\0a\0n\0d\0 \0n\0o\0t\0i\0c\0e\0s\0 \0t\0o\0 \0m\0a\0r\0i\0n\0e\0r\0s\0 \0c\0o\0n\0t\0a\0i\0n\0 "
    "\0a\0l\0l\0 \0o\0f\0 \0t\0h\0e\0 \0c\0u\0r\0r\0e\0n\0t\0 \0i\0n\0f\0o\0r\0m\0a\0t\0i\0o\0n\0 "
    "\0n\0e\0e\0d\0e\0d\0 \0f\0o\0r\0 \0t\0h\0e\0 \0s\0a\0f\0e\0t\0y\0 \0o\0f\0 "
    "\0n\0a\0v\0i\0g\0a\0t\0i\0o\0n\0,\0 \0a\0n\0d\0 \0t\0h\0e\0 \0c\0a\0p\0t\0a\0i\0n\0 \0i\0s\0 "
    "\0r\0e\0s\0p\0o\0n\0s\0i\0b\0l\0e\0 \0f\0o\0r\0 \0t\0h\0e\0i\0r\0 \0p\0r\0u\0d\0e\0n\0t\0 "
    "\0u\0s\0e\0.\0");
const char* const Press_EXIT_to_continue[NUMBER_OF_LANGUAGES] =
    TEXT27("Press EXIT to continue", "\0P\0r\0e\0s\0s\0 \0E\0X\0I\0T\0 \0t\0o\0 \0c\0o\0n\0t\0i\0n\0u\0e\0");
// The ## marks the place of the seconds. It sits at bytes 22 and 23 of the one-byte form, but at
// bytes 44 to 47 of the wide form, where each # has a zero byte before it. The literals must not
// be written to, so a number can only be put into a copy.
const char* const Demo_Mode[NUMBER_OF_LANGUAGES] = TEXT27(
    "Demonstration mode in ## seconds",
    "\0D\0e\0m\0o\0n\0s\0t\0r\0a\0t\0i\0o\0n\0 \0m\0o\0d\0e\0 \0i\0n\0 \0#\0#\0 \0s\0e\0c\0o\0n\0d\0s\0");
const char* const Quirra_Manual_Retract_3[NUMBER_OF_LANGUAGES] =
    TEXT27("Attention:", "\0A\0t\0t\0e\0n\0t\0i\0o\0n\0:\0");
// First part of a note that reads on through several tables: this line, then a mode name, then the
// Paragraph2 and Paragraph3 texts of the same prefix. The closing colon leads into the mode name.
const char* const Ice_Mode_Note_Paragraph1[NUMBER_OF_LANGUAGES] =
    TEXT27("This unit is currently in:",
           "\0T\0h\0i\0s\0 \0u\0n\0i\0t\0 \0i\0s\0 \0c\0u\0r\0r\0e\0n\0t\0l\0y\0 \0i\0n\0:\0");
const char* const Ice_Mode[NUMBER_OF_LANGUAGES] = TEXT27("ICE Mode", "\0I\0C\0E\0 \0M\0o\0d\0e\0");
const char* const Open_Water[NUMBER_OF_LANGUAGES] = TEXT27("Open Water", "\0O\0p\0e\0n\0 \0W\0a\0t\0e\0r\0");
// Ends in a comma because the sentence goes on in Ice_Mode_Note_Paragraph3, which therefore starts
// with a small letter. The pair names the mode to change to, not the current one.
const char* const Ice_Mode_Note_Paragraph2[NUMBER_OF_LANGUAGES] =
    TEXT27("To switch to Open Water Mode,",
           "\0T\0o\0 \0s\0w\0i\0t\0c\0h\0 \0t\0o\0 \0O\0p\0e\0n\0 \0W\0a\0t\0e\0r\0 \0M\0o\0d\0e\0,\0");
const char* const Open_Water_Note_Paragraph2[NUMBER_OF_LANGUAGES] =
    TEXT27("To switch to ICE Mode,", "\0T\0o\0 \0s\0w\0i\0t\0c\0h\0 \0t\0o\0 \0I\0C\0E\0 \0M\0o\0d\0e\0,\0");
const char* const Ice_Mode_Note_Paragraph3[NUMBER_OF_LANGUAGES] =
    TEXT27("please go to the Sonar Menu and select Open Water.",
           "\0p\0l\0e\0a\0s\0e\0 \0g\0o\0 \0t\0o\0 \0t\0h\0e\0 \0S\0o\0n\0a\0r\0 \0M\0e\0n\0u\0 \0a\0n\0d\0 "
           "\0s\0e\0l\0e\0c\0t\0 \0O\0p\0e\0n\0 \0W\0a\0t\0e\0r\0.\0");
// Names the menu choice "Ice Fishing", while the mode itself is called "ICE Mode" in the other
// texts. The wording has to follow the menu entry the user looks for.
const char* const Open_Water_Note_Paragraph3[NUMBER_OF_LANGUAGES] =
    TEXT27("please go to the Sonar Menu and select Ice Fishing.",
           "\0p\0l\0e\0a\0s\0e\0 \0g\0o\0 \0t\0o\0 \0t\0h\0e\0 \0S\0o\0n\0a\0r\0 \0M\0e\0n\0u\0 \0a\0n\0d\0 "
           "\0s\0e\0l\0e\0c\0t\0 \0I\0c\0e\0 \0F\0i\0s\0h\0i\0n\0g\0.\0");
const char* const Total_Time_LC[NUMBER_OF_LANGUAGES] =
    TEXT27("Total Time", "\0T\0o\0t\0a\0l\0 \0T\0i\0m\0e\0");
const char* const hrs[NUMBER_OF_LANGUAGES] = TEXT27("hrs", "\0h\0r\0s\0");
const char* const Voltage[NUMBER_OF_LANGUAGES] = TEXT27("Voltage", "\0V\0o\0l\0t\0a\0g\0e\0");
const char* const Tarnmark[NUMBER_OF_LANGUAGES] =
    TEXT27("Vorlane Basemap", "\0V\0o\0r\0l\0a\0n\0e\0 \0B\0a\0s\0e\0m\0a\0p\0");
const char* const Software_Version_LC[NUMBER_OF_LANGUAGES] =
    TEXT27("Software Version", "\0S\0o\0f\0t\0w\0a\0r\0e\0 \0V\0e\0r\0s\0i\0o\0n\0");
const char* const Model_lc[NUMBER_OF_LANGUAGES] = TEXT27("Model", "\0M\0o\0d\0e\0l\0");
const char* const Mid_Serial_Number[NUMBER_OF_LANGUAGES] =
    TEXT27("Serial Number", "\0S\0e\0r\0i\0a\0l\0 \0N\0u\0m\0b\0e\0r\0");
const char* const Self_Test_LC[NUMBER_OF_LANGUAGES] = TEXT27("Self Test", "\0S\0e\0l\0f\0 \0T\0e\0s\0t\0");
const char* const Passed_LC[NUMBER_OF_LANGUAGES] = TEXT27("Passed", "\0P\0a\0s\0s\0e\0d\0");
const char* const Alarms[NUMBER_OF_LANGUAGES] = TEXT27("Alarms", "\0A\0l\0a\0r\0m\0s\0");
const char* const Language[NUMBER_OF_LANGUAGES] = TEXT27("Language", "\0L\0a\0n\0g\0u\0a\0g\0e\0");
const char* const Water_Type[NUMBER_OF_LANGUAGES] = TEXT27("Water Type", "\0W\0a\0t\0e\0r\0 \0T\0y\0p\0e\0");
const char* const Fresh[NUMBER_OF_LANGUAGES] = TEXT27("Fresh", "\0F\0r\0e\0s\0h\0");
const char* const Salt_Shallow[NUMBER_OF_LANGUAGES] =
    TEXT27("Salt (shallow)", "\0S\0a\0l\0t\0 \0(\0s\0h\0a\0l\0l\0o\0w\0)\0");
const char* const Salt_Deep[NUMBER_OF_LANGUAGES] =
    TEXT27("Salt (deep)", "\0S\0a\0l\0t\0 \0(\0d\0e\0e\0p\0)\0");
const char* const Connected_Transducer[NUMBER_OF_LANGUAGES] =
    TEXT27("Connected Transducer", "\0C\0o\0n\0n\0e\0c\0t\0e\0d\0 \0T\0r\0a\0n\0s\0d\0u\0c\0e\0r\0");
const char* const Local_Time_Zone[NUMBER_OF_LANGUAGES] =
    TEXT27("Local Time Zone", "\0L\0o\0c\0a\0l\0 \0T\0i\0m\0e\0 \0Z\0o\0n\0e\0");
const char* const Daylight_Saving_Time[NUMBER_OF_LANGUAGES] =
    TEXT27("Daylight Saving Time", "\0D\0a\0y\0l\0i\0g\0h\0t\0 \0S\0a\0v\0i\0n\0g\0 \0T\0i\0m\0e\0");
const char* const Demonstration[NUMBER_OF_LANGUAGES] =
    TEXT27("Demonstration", "\0D\0e\0m\0o\0n\0s\0t\0r\0a\0t\0i\0o\0n\0");
const char* const Time_of_Operation[NUMBER_OF_LANGUAGES] =
    TEXT27("Time of Operation", "\0T\0i\0m\0e\0 \0o\0f\0 \0O\0p\0e\0r\0a\0t\0i\0o\0n\0");
const char* const Playback[NUMBER_OF_LANGUAGES] = TEXT27("Playback", "\0P\0l\0a\0y\0b\0a\0c\0k\0");
const char* const Simulation[NUMBER_OF_LANGUAGES] = TEXT27("Simulation", "\0S\0i\0m\0u\0l\0a\0t\0i\0o\0n\0");
// In the Lang_ tables the index is still the language of the display, not the language named.
// Lang_French gives "Francais" at any index from 0 to 26, so a list of languages reads the same
// whatever language is in use; only the byte form changes.
const char* const Lang_English[NUMBER_OF_LANGUAGES] = TEXT27("English", "\0E\0n\0g\0l\0i\0s\0h\0");
const char* const Lang_Bulgarian[NUMBER_OF_LANGUAGES] = TEXT27("Bulgarski", "\0B\0u\0l\0g\0a\0r\0s\0k\0i\0");
const char* const Lang_Croatian[NUMBER_OF_LANGUAGES] = TEXT27("Hrvatski", "\0H\0r\0v\0a\0t\0s\0k\0i\0");
// Names that need accents in their own spelling are written in plain ASCII, here and in
// "Francais", "Espanol" and "Turkce". The one-byte form thus has no byte above 0x7F and does not
// depend on a code page.
const char* const Lang_Czech[NUMBER_OF_LANGUAGES] = TEXT27("Cesky", "\0C\0e\0s\0k\0y\0");
const char* const Lang_Danish[NUMBER_OF_LANGUAGES] = TEXT27("Dansk", "\0D\0a\0n\0s\0k\0");
const char* const Lang_Dutch[NUMBER_OF_LANGUAGES] = TEXT27("Nederlands", "\0N\0e\0d\0e\0r\0l\0a\0n\0d\0s\0");
const char* const Lang_Estonian[NUMBER_OF_LANGUAGES] = TEXT27("Eesti", "\0E\0e\0s\0t\0i\0");
const char* const Lang_Finnish[NUMBER_OF_LANGUAGES] = TEXT27("Suomi", "\0S\0u\0o\0m\0i\0");
const char* const Lang_French[NUMBER_OF_LANGUAGES] = TEXT27("Francais", "\0F\0r\0a\0n\0c\0a\0i\0s\0");
const char* const Lang_German[NUMBER_OF_LANGUAGES] = TEXT27("Deutsch", "\0D\0e\0u\0t\0s\0c\0h\0");
// Given in English, as are Russian, Japanese, Korean and the two Chinese names, since plain ASCII
// cannot hold their own scripts.
const char* const Lang_Greek[NUMBER_OF_LANGUAGES] = TEXT27("Greek", "\0G\0r\0e\0e\0k\0");
const char* const Lang_Hungarian[NUMBER_OF_LANGUAGES] = TEXT27("Magyar", "\0M\0a\0g\0y\0a\0r\0");
const char* const Lang_Italian[NUMBER_OF_LANGUAGES] = TEXT27("Italiano", "\0I\0t\0a\0l\0i\0a\0n\0o\0");
const char* const Lang_Latvian[NUMBER_OF_LANGUAGES] = TEXT27("Latviesu", "\0L\0a\0t\0v\0i\0e\0s\0u\0");
const char* const Lang_Lithuanian[NUMBER_OF_LANGUAGES] = TEXT27("Lietuviu", "\0L\0i\0e\0t\0u\0v\0i\0u\0");
const char* const Lang_Norwegian[NUMBER_OF_LANGUAGES] = TEXT27("Norsk", "\0N\0o\0r\0s\0k\0");
const char* const Lang_Polish[NUMBER_OF_LANGUAGES] = TEXT27("Polski", "\0P\0o\0l\0s\0k\0i\0");
const char* const Lang_Portuguese[NUMBER_OF_LANGUAGES] = TEXT27("Portugues", "\0P\0o\0r\0t\0u\0g\0u\0e\0s\0");
const char* const Lang_Russian[NUMBER_OF_LANGUAGES] = TEXT27("Russian", "\0R\0u\0s\0s\0i\0a\0n\0");
const char* const Lang_Spanish[NUMBER_OF_LANGUAGES] = TEXT27("Espanol", "\0E\0s\0p\0a\0n\0o\0l\0");
const char* const Lang_Swedish[NUMBER_OF_LANGUAGES] = TEXT27("Svenska", "\0S\0v\0e\0n\0s\0k\0a\0");
const char* const Lang_Turkish[NUMBER_OF_LANGUAGES] = TEXT27("Turkce", "\0T\0u\0r\0k\0c\0e\0");
const char* const Lang_Japanese[NUMBER_OF_LANGUAGES] = TEXT27("Japanese", "\0J\0a\0p\0a\0n\0e\0s\0e\0");
const char* const Lang_Korean[NUMBER_OF_LANGUAGES] = TEXT27("Korean", "\0K\0o\0r\0e\0a\0n\0");
const char* const Lang_Simplified_Chinese[NUMBER_OF_LANGUAGES] =
    TEXT27("Simplified Chinese", "\0S\0i\0m\0p\0l\0i\0f\0i\0e\0d\0 \0C\0h\0i\0n\0e\0s\0e\0");
const char* const Lang_Traditional_Chinese[NUMBER_OF_LANGUAGES] =
    TEXT27("Traditional Chinese", "\0T\0r\0a\0d\0i\0t\0i\0o\0n\0a\0l\0 \0C\0h\0i\0n\0e\0s\0e\0");

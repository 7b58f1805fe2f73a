/*
 * Holds the preset waypoint names and a few shutdown and setup texts as constant tables indexed by
 * language number. Most of the tables are waypoint names built with WYPT, which gives elements 23,
 * 24 and 25 their own Korean, Simplified Chinese and Traditional Chinese bytes and the remaining
 * elements the key as a placeholder. The last four use TEXT27, with English throughout. Elements 0
 * to 21 are one-byte texts and 22 to 26 are two-byte texts with the high byte first, so the index
 * decides how the bytes must be read. Nothing here changes at run time, and no call order is
 * needed.
 */
#include "texts/u_text_system.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

// The preset waypoint names: a placeholder of the text's key in the 8-bit languages, Japanese and
// wide English; their names in Korean and the two Chinese languages.
#define WYPT(n, w, ko, zhs, zht) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, ko, zhs, zht, w }

// The placeholder is the table's own name with a slash in front: 13 characters, so 14 bytes in the
// one-byte form and 28 in the wide form. The Korean and Chinese texts take 6 bytes each: two
// characters of two bytes, then the written \0 and the compiler's zero as the end mark.
const char* const Wypt_Airport[NUMBER_OF_LANGUAGES] =
    WYPT("/Wypt_Airport", "\0/\0W\0y\0p\0t\0_\0A\0i\0r\0p\0o\0r\0t\0",
         "\xAC"
         "\xF5"
         "\xD5"
         "m\0",
         "g:W:\0", "j_X4\0");
// Bytes are split into separate literals because a hex escape takes in every hex digit that
// follows it. Ending the literal ends the escape. Joining the pieces by hand can therefore change
// the text or stop it compiling, although the compiler itself joins them without harm.
const char* const Wypt_Anchor[NUMBER_OF_LANGUAGES] =
    WYPT("/Wypt_Anchor", "\0/\0W\0y\0p\0t\0_\0A\0n\0c\0h\0o\0r\0",
         "\xB2"
         "\xFB"
         "\0",
         "\x95"
         "\x1A"
         "W0\0",
         "\x93"
         "(W0\0");
// \x22 is the code of the double quote and \x0A that of the line feed. Both are only halves of
// two-byte characters here, but typed directly the first would close the literal and the second
// would break the line. This placeholder is also the longest of the waypoint keys: 25 characters,
// or 52 bytes in the wide form with its end mark.
const char* const Wypt_Base_Marine_Culture[NUMBER_OF_LANGUAGES] =
    WYPT("/Wypt_Base_Marine_Culture",
         "\0/\0W\0y\0p\0t\0_\0B\0a\0s\0e\0_\0M\0a\0r\0i\0n\0e\0_\0C\0u\0l\0t\0u\0r\0e\0",
         "\xCC"
         "\xB4"
         "\xD5"
         "\xD8"
         "\xC7"
         "\xA5"
         "\0",
         "mwN\xA7"
         "\x7F"
         "Q{\xB1"
         "Q{k\x96"
         "W:\0",
         "mwu\x22"
         "}\xB2"
         "{\xB1"
         "\x99"
         "\x0A"
         "k\x96"
         "X4\0");
// Printable letters among the escapes, such as the L in the Korean text, are bytes of two-byte
// characters and not Latin text. Changing their case or replacing them would turn the character
// into another one.
const char* const Wypt_Beverage[NUMBER_OF_LANGUAGES] =
    WYPT("/Wypt_Beverage", "\0/\0W\0y\0p\0t\0_\0B\0e\0v\0e\0r\0a\0g\0e\0",
         "\xC7"
         "L\xB8"
         "\xCC"
         "\0",
         "\x99"
         "\x10"
         "\x99"
         "n^\x97"
         "\0",
         "\x99"
         "\x10"
         "\x98"
         "\xF2"
         "^\x97"
         "\0");
// The Korean text has a zero byte in the middle, the high half of the two-byte character whose low
// half is the underscore. A search for a single zero byte would stop there after 4 of its 12 text
// bytes; only a zero pair at an even offset ends it. \x5C is the code of the backslash, which
// would start an escape if typed directly.
const char* const Wypt_Boat_Ramp[NUMBER_OF_LANGUAGES] =
    WYPT("/Wypt_Boat_Ramp", "\0/\0W\0y\0p\0t\0_\0B\0o\0a\0t\0_\0R\0a\0m\0p\0",
         "\xBC"
         "\xF4"
         "\xD2"
         "\xB8"
         "\0_\xC9"
         "\xC4"
         "\xC2"
         "\x18"
         "\xB8"
         "\x5C"
         "\0",
         "\x82"
         "GS\x1D"
         "\x90"
         "S\0",
         "\x82"
         "GS\x1D"
         "\x90"
         "S\0");
// The two Chinese texts share their first two bytes and differ after that. They are separate
// arguments, so a correction to one does not reach the other.
const char* const Wypt_Buoy[NUMBER_OF_LANGUAGES] = WYPT("/Wypt_Buoy", "\0/\0W\0y\0p\0t\0_\0B\0u\0o\0y\0",
                                                        "\xBD"
                                                        "\x80"
                                                        "\xC7"
                                                        "t\0",
                                                        "mnh\x07"
                                                        "\0",
                                                        "mnj\x19"
                                                        "\0");
const char* const Wypt_Camp[NUMBER_OF_LANGUAGES] = WYPT("/Wypt_Camp", "\0/\0W\0y\0p\0t\0_\0C\0a\0m\0p\0",
                                                        "\xCE"
                                                        "\xA0"
                                                        "\xD5"
                                                        "\x04"
                                                        "\0",
                                                        "\x84"
                                                        "%W0\0",
                                                        "q\xDF"
                                                        "W0\0");
// The Korean name is a single character: two bytes of text and two of end mark. Code that lays out
// or copies names cannot count on a least length above one character.
const char* const Wypt_Circle[NUMBER_OF_LANGUAGES] =
    WYPT("/Wypt_Circle", "\0/\0W\0y\0p\0t\0_\0C\0i\0r\0c\0l\0e\0",
         "\xC6"
         "\xD0"
         "\0",
         "W\x06"
         "_b\0",
         "W\x13"
         "_b\0");
// Bytes from 0x80 up are negative where plain char is signed. Code that builds a 16-bit value from
// two bytes has to turn each into unsigned char first, or the sign of the low byte would spill
// into the high one.
const char* const Wypt_Danger[NUMBER_OF_LANGUAGES] =
    WYPT("/Wypt_Danger", "\0/\0W\0y\0p\0t\0_\0D\0a\0n\0g\0e\0r\0",
         "\xC7"
         "\x04"
         "\xD5"
         "\xD8"
         "\0",
         "Z\x01"
         "\x80"
         "\xC1"
         "W0\0",
         "Z\x01"
         "\x81"
         "\x05"
         "W0\0");
// The break between \xC5 and D is needed: D is a hex digit, and \xC5D would be one escape too
// large for a char. The Korean text has five characters, 12 bytes with the end mark, while the two
// Chinese texts are alike and take 6.
const char* const Wypt_Diamond[NUMBER_OF_LANGUAGES] =
    WYPT("/Wypt_Diamond", "\0/\0W\0y\0p\0t\0_\0D\0i\0a\0m\0o\0n\0d\0",
         "\xB2"
         "\xE4"
         "\xC7"
         "t\xC5"
         "D\xBA"
         "\xAC"
         "\xB4"
         "\xDC"
         "\0",
         "\x83"
         "\xF1"
         "_b\0",
         "\x83"
         "\xF1"
         "_b\0");
// The arguments must stay in the order one-byte key, wide key, Korean, Simplified, Traditional.
// They are all plain string literals, so the compiler accepts two swapped ones without a word and
// the wrong language shows.
const char* const Wypt_Drilling_Platform[NUMBER_OF_LANGUAGES] =
    WYPT("/Wypt_Drilling_Platform", "\0/\0W\0y\0p\0t\0_\0D\0r\0i\0l\0l\0i\0n\0g\0_\0P\0l\0a\0t\0f\0o\0r\0m\0",
         "\xD6"
         "\xC8"
         "\xB8"
         "(\xC7"
         "\xA5"
         "\0",
         "mwN\x0A"
         "\x94"
         "\xBB"
         "N\x95"
         "^sS\xF0"
         "\0",
         "mwN\x0A"
         "\x94"
         "}N\x95"
         "^s\x81"
         "\xFA"
         "\0");
const char* const Wypt_Duck[NUMBER_OF_LANGUAGES] = WYPT("/Wypt_Duck", "\0/\0W\0y\0p\0t\0_\0D\0u\0c\0k\0",
                                                        "\xC6"
                                                        "$\xB9"
                                                        "\xAC"
                                                        "\0",
                                                        "\x9E"
                                                        "-[P\0",
                                                        "\x9D"
                                                        "([P\0");
// The 0 after \xAE is the low half of a character and the \0 behind it starts the end mark. It
// needs a literal of its own, since 0 would otherwise extend the hex escape.
const char* const Wypt_Fish[NUMBER_OF_LANGUAGES] = WYPT("/Wypt_Fish", "\0/\0W\0y\0p\0t\0_\0F\0i\0s\0h\0",
                                                        "\xBB"
                                                        "<\xAC"
                                                        "\xE0"
                                                        "\xAE"
                                                        "0\0",
                                                        "\x94"
                                                        "\x93"
                                                        "\x9C"
                                                        "|W0\0",
                                                        "\x91"
                                                        "\xE3"
                                                        "\x9B"
                                                        "ZW0\0");
const char* const Wypt_Flag[NUMBER_OF_LANGUAGES] = WYPT("/Wypt_Flag", "\0/\0W\0y\0p\0t\0_\0F\0l\0a\0g\0",
                                                        "\xAE"
                                                        "C\xBC"
                                                        "\x1C"
                                                        "\0",
                                                        "h\x07"
                                                        "_\xD7"
                                                        "\0",
                                                        "j\x19"
                                                        "\x8A"
                                                        "\x8C"
                                                        "\0");
// The space after \xC7 in the Korean text is the low half of a two-byte character, not a gap
// between words. Splitting or trimming at byte 0x20 would cut the character in two.
const char* const Wypt_Gas[NUMBER_OF_LANGUAGES] = WYPT("/Wypt_Gas", "\0/\0W\0y\0p\0t\0_\0G\0a\0s\0",
                                                       "\xC8"
                                                       "\xFC"
                                                       "\xC7"
                                                       " \xC1"
                                                       "\x8C"
                                                       "\0",
                                                       "q\xC3"
                                                       "l\x14"
                                                       "\0",
                                                       "q\xC3"
                                                       "l#\0");
// Here the Korean text does hold a real space, written as \0 and a blank: a whole two-byte
// character. It starts at byte 4, so the text goes on past a zero byte, to 8 bytes before the end
// mark. Compare Wypt_Gas, where the blank follows a non-zero high byte.
const char* const Wypt_Home[NUMBER_OF_LANGUAGES] = WYPT("/Wypt_Home", "\0/\0W\0y\0p\0t\0_\0H\0o\0m\0e\0",
                                                        "\xC7"
                                                        "\x90"
                                                        "\xAE"
                                                        "0\0 \xC9"
                                                        "\xD1"
                                                        "\0",
                                                        "OO[\x85"
                                                        "W0\0",
                                                        "OO[\x85"
                                                        "W0\0");
// The two Chinese texts are equal byte for byte, yet both are written out because WYPT takes one
// argument for each language.
const char* const Wypt_Hydrologic_Station[NUMBER_OF_LANGUAGES] = WYPT(
    "/Wypt_Hydrologic_Station", "\0/\0W\0y\0p\0t\0_\0H\0y\0d\0r\0o\0l\0o\0g\0i\0c\0_\0S\0t\0a\0t\0i\0o\0n\0",
    "\xD5"
    "t\xC5"
    "\x91"
    "\xAD"
    "m\0",
    "l4e\x87"
    "z\xD9"
    "\0",
    "l4e\x87"
    "z\xD9"
    "\0");
// In the Simplified text the literal ends after \x97 because the next byte is the letter e, also a
// hex digit. In the Traditional text the same four closing bytes follow a B, which needs no break.
const char* const Wypt_Medical[NUMBER_OF_LANGUAGES] =
    WYPT("/Wypt_Medical", "\0/\0W\0y\0p\0t\0_\0M\0e\0d\0i\0c\0a\0l\0",
         "\xC7"
         "X\xB8"
         "\xCC"
         "\0",
         "S;u\x97"
         "eQR\xA9"
         "\0",
         "\x91"
         "\xAB"
         "vBeQR\xA9"
         "\0");
const char* const Wypt_Moor[NUMBER_OF_LANGUAGES] = WYPT("/Wypt_Moor", "\0/\0W\0y\0p\0t\0_\0M\0o\0o\0r\0",
                                                        "\xAC"
                                                        "\xC4"
                                                        "\xB9"
                                                        "X\xC9"
                                                        "\xC0"
                                                        "\0",
                                                        "l\xBC"
                                                        "l\xFD"
                                                        "W0\0",
                                                        "l\xBC"
                                                        "o\xA4"
                                                        "W0\0");
// The digit 4 closes the Korean text as a low half and stands apart from \xD1, which would
// otherwise take it in as a third hex digit.
const char* const Wypt_Pattern[NUMBER_OF_LANGUAGES] =
    WYPT("/Wypt_Pattern", "\0/\0W\0y\0p\0t\0_\0P\0a\0t\0t\0e\0r\0n\0",
         "\xD3"
         "(\xD1"
         "4\0",
         "V\xFE"
         "hH\0",
         "W\x16"
         "hH\0");
const char* const Wypt_Phone[NUMBER_OF_LANGUAGES] = WYPT("/Wypt_Phone", "\0/\0W\0y\0p\0t\0_\0P\0h\0o\0n\0e\0",
                                                         "\xC8"
                                                         "\x04"
                                                         "\xD6"
                                                         "T\0",
                                                         "u5\x8B"
                                                         "\xDD"
                                                         "N\xAD"
                                                         "\0",
                                                         "\x96"
                                                         "\xFB"
                                                         "\x8A"
                                                         "qN\xAD"
                                                         "\0");
const char* const Wypt_Pier[NUMBER_OF_LANGUAGES] = WYPT("/Wypt_Pier", "\0/\0W\0y\0p\0t\0_\0P\0i\0e\0r\0",
                                                        "\xC7"
                                                        "\x94"
                                                        "\xAD"
                                                        "P\0",
                                                        "heX\xA9"
                                                        "\0",
                                                        "jKX\xA9"
                                                        "\0");
const char* const Wypt_Restaurant[NUMBER_OF_LANGUAGES] =
    WYPT("/Wypt_Restaurant", "\0/\0W\0y\0p\0t\0_\0R\0e\0s\0t\0a\0u\0r\0a\0n\0t\0",
         "\xC2"
         "\xDD"
         "\xB2"
         "\xF9"
         "\0",
         "\x99"
         "\x10"
         "\x99"
         "\x86"
         "\0",
         "\x99"
         "\x10"
         "\x99"
         "(\0");
// Low values such as \x14, \x04 and \x01 are halves of characters, not control codes. A filter
// that drops control bytes would shift the pairs after them by one byte.
const char* const Wypt_Rocks[NUMBER_OF_LANGUAGES] = WYPT("/Wypt_Rocks", "\0/\0W\0y\0p\0t\0_\0R\0o\0c\0k\0s\0",
                                                         "\xBC"
                                                         "\x14"
                                                         "\xC7"
                                                         "\x04"
                                                         "\0",
                                                         "f\x97"
                                                         "y\x01"
                                                         "\0",
                                                         "f\x97"
                                                         "y\x01"
                                                         "\0");
const char* const Wypt_Shower[NUMBER_OF_LANGUAGES] =
    WYPT("/Wypt_Shower", "\0/\0W\0y\0p\0t\0_\0S\0h\0o\0w\0e\0r\0",
         "\xC0"
         "\xE4"
         "\xC6"
         "\xCC"
         "\0",
         "n\x7F"
         "W0\0",
         "o\xD5"
         "W0\0");
// Each text here has three characters, so 8 bytes with its end mark. An added or lost byte would
// make every later pair wrong, so a changed text should be counted: an even number of bytes before
// the closing \0.
const char* const Wypt_Slip[NUMBER_OF_LANGUAGES] = WYPT("/Wypt_Slip", "\0/\0W\0y\0p\0t\0_\0S\0l\0i\0p\0",
                                                        "\xAC"
                                                        "\xBD"
                                                        "\xC0"
                                                        "\xAC"
                                                        "\xBA"
                                                        "t\0",
                                                        "f\x13"
                                                        "n\xD1"
                                                        "R\xA8"
                                                        "\0",
                                                        "f\x13"
                                                        "n\xD1"
                                                        "R\xD5"
                                                        "\0");
const char* const Wypt_Timber[NUMBER_OF_LANGUAGES] =
    WYPT("/Wypt_Timber", "\0/\0W\0y\0p\0t\0_\0T\0i\0m\0b\0e\0r\0",
         "\xC2"
         "\x18"
         "\xBA"
         "\xA9"
         "\0",
         "g(e\x99"
         "\0",
         "g(e\x99"
         "\0");
// One Korean character against two Chinese ones: the number of characters differs between
// languages, so a width measured for one does not hold for the others.
const char* const Wypt_Water[NUMBER_OF_LANGUAGES] = WYPT("/Wypt_Water", "\0/\0W\0y\0p\0t\0_\0W\0a\0t\0e\0r\0",
                                                         "\xBB"
                                                         "<\0",
                                                         "O\x9B"
                                                         "l4\0",
                                                         "O\x9B"
                                                         "l4\0");
const char* const Wypt_Weeds[NUMBER_OF_LANGUAGES] = WYPT("/Wypt_Weeds", "\0/\0W\0y\0p\0t\0_\0W\0e\0e\0d\0s\0",
                                                         "\xC2"
                                                         "\x18"
                                                         "\xCD"
                                                         "\x08"
                                                         "\0",
                                                         "gB\x83"
                                                         "I\0",
                                                         "\x96"
                                                         "\xDC"
                                                         "\x83"
                                                         "I\0");
// The Korean text ends in a blank that is the low half of its third character. Removing it as a
// trailing space would leave \xC1 paired with the first zero of the end mark. In the Chinese
// texts, the 9 must stay apart from \x82, as it is a hex digit.
const char* const Wypt_Wreck[NUMBER_OF_LANGUAGES] = WYPT("/Wypt_Wreck", "\0/\0W\0y\0p\0t\0_\0W\0r\0e\0c\0k\0",
                                                         "\xB0"
                                                         "\x9C"
                                                         "\xD3"
                                                         "\x0C"
                                                         "\xC1"
                                                         " \0",
                                                         "l\x89"
                                                         "\x82"
                                                         "9\0",
                                                         "l\x89"
                                                         "\x82"
                                                         "9\0");
// {#} marks the place of the number, and unlike the ## of Demo_Mode it has braces around it, so
// one search pattern does not fit both. It takes bytes 12 to 14 in the one-byte form and bytes 24
// to 29 in the wide form, two for each of its three characters.
const char* const Shutdown_in_seconds[NUMBER_OF_LANGUAGES] = TEXT27(
    "Shutdown in {#} seconds", "\0S\0h\0u\0t\0d\0o\0w\0n\0 \0i\0n\0 \0{\0#\0}\0 \0s\0e\0c\0o\0n\0d\0s\0");
// The three dots are separate characters, each with its own zero byte in the wide form, so they
// take 3 bytes in one form and 6 in the other.
const char* const Shutting_Down[NUMBER_OF_LANGUAGES] =
    TEXT27("Shutting Down...", "\0S\0h\0u\0t\0t\0i\0n\0g\0 \0D\0o\0w\0n\0.\0.\0.\0");
const char* const Restore_Defaults[NUMBER_OF_LANGUAGES] =
    TEXT27("Restore Defaults", "\0R\0e\0s\0t\0o\0r\0e\0 \0D\0e\0f\0a\0u\0l\0t\0s\0");
// TEXT27 and WYPT give exactly 27 elements. With a larger NUMBER_OF_LANGUAGES the extra elements
// would be null pointers, and with a smaller one the tables would not compile, so the macros and
// the constant must change together.
const char* const Setup[NUMBER_OF_LANGUAGES] = TEXT27("Setup", "\0S\0e\0t\0u\0p\0");

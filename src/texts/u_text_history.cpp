/*
 * Stores the sonar history texts by language number, with the narrow form in places 0 to 21 and
 * the two-byte form in 22 to 26. The wide literals write their zero bytes as \000, the full three
 * digits of an octal escape, so a digit may follow directly without being drawn into the escape.
 */
#include "texts/u_text_history.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

const char* const History_Bottom_Range[NUMBER_OF_LANGUAGES] =
    TEXT27("Bottom Range", "\000B\000o\000t\000t\000o\000m\000 \000R\000a\000n\000g\000e\000");
const char* const Fishing_Mode_String1[NUMBER_OF_LANGUAGES] =
    TEXT27("Fishing Mode has been changed.  The unit will restart.",
           "\000F\000i\000s\000h\000i\000n\000g\000 \000M\000o\000d\000e\000 \000h\000a\000s\000 "
           "\000b\000e\000e\000n\000 \000c\000h\000a\000n\000g\000e\000d\000.\000 \000 \000T\000h\000e\000 "
           "\000u\000n\000i\000t\000 \000w\000i\000l\000l\000 \000r\000e\000s\000t\000a\000r\000t\000.\000");
const char* const History_Virtual_Remote[NUMBER_OF_LANGUAGES] =
    TEXT27("Virtual Remote", "\000V\000i\000r\000t\000u\000a\000l\000 \000R\000e\000m\000o\000t\000e\000");
const char* const History_Torvane_Controls[NUMBER_OF_LANGUAGES] =
    TEXT27("Torvane Controls",
           "\000T\000o\000r\000v\000a\000n\000e\000 \000C\000o\000n\000t\000r\000o\000l\000s\000");
const char* const History_Dovrig_Controls[NUMBER_OF_LANGUAGES] = TEXT27(
    "Dovrig Controls", "\000D\000o\000v\000r\000i\000g\000 \000C\000o\000n\000t\000r\000o\000l\000s\000");
const char* const Chirp[NUMBER_OF_LANGUAGES] = TEXT27("CHIRP", "\000C\000H\000I\000R\000P\000");
const char* const Not_Supported[NUMBER_OF_LANGUAGES] =
    TEXT27("Not Supported", "\000N\000o\000t\000 \000S\000u\000p\000p\000o\000r\000t\000e\000d\000");
const char* const Low_Caps[NUMBER_OF_LANGUAGES] = TEXT27("LOW", "\000L\000O\000W\000");
const char* const Medium_Caps[NUMBER_OF_LANGUAGES] = TEXT27("MEDIUM", "\000M\000E\000D\000I\000U\000M\000");
const char* const High_Caps[NUMBER_OF_LANGUAGES] = TEXT27("HIGH", "\000H\000I\000G\000H\000");
// The combined labels are complete literals and are not put together from Low_Caps, Medium_Caps
// and High_Caps. A translation of one of those words has to be repeated here and in the two labels
// that follow.
const char* const Low_Medium_Caps[NUMBER_OF_LANGUAGES] =
    TEXT27("LOW / MEDIUM", "\000L\000O\000W\000 \000/\000 \000M\000E\000D\000I\000U\000M\000");
const char* const Low_High_Caps[NUMBER_OF_LANGUAGES] =
    TEXT27("LOW / HIGH", "\000L\000O\000W\000 \000/\000 \000H\000I\000G\000H\000");
const char* const Medium_High_Caps[NUMBER_OF_LANGUAGES] =
    TEXT27("MEDIUM / HIGH", "\000M\000E\000D\000I\000U\000M\000 \000/\000 \000H\000I\000G\000H\000");
// Here the three-digit escape matters: \0004 is a zero byte and then the character 4, so "455"
// becomes 00 34 00 35 00 35. The short form \04 would be one byte of value 4, which would lose the
// digit and shift the pairs behind it.
const char* const High_455_Caps[NUMBER_OF_LANGUAGES] =
    TEXT27("HIGH (455 kHz)", "\000H\000I\000G\000H\000 \000(\0004\0005\0005\000 \000k\000H\000z\000)\000");
const char* const History_Sensitivity[NUMBER_OF_LANGUAGES] =
    TEXT27("Sensitivity", "\000S\000e\000n\000s\000i\000t\000i\000v\000i\000t\000y\000");

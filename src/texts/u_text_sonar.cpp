/*
 * Holds the sonar texts as tables of 27 pointers, indexed by language number: entries 0 to 21
 * point to one byte per character, entries 22 to 26 to the same words in two bytes per character,
 * high byte first. Both forms are written out by hand and the compiler doesn't compare them, so a
 * change of wording has to be made twice. The tables are independent constants; whoever reads one
 * must choose the byte or two-byte reading from the same language number that served as index.
 */
#include "texts/u_text_sonar.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

// The wide form puts a zero byte before each character. Six characters take 12 bytes, then the
// written \000 and the zero that the compiler adds form a two-byte end, 14 bytes in all. The first
// byte is zero, so strlen on entry 22 returns 0 and a byte-wise print shows nothing; such an entry
// has to be walked two bytes at a time until both are zero.
const char* const Sonar_Alarms[NUMBER_OF_LANGUAGES] = TEXT27("Alarms", "\000A\000l\000a\000r\000m\000s\000");
// TEXT27 supplies exactly 27 pointers. With a larger NUMBER_OF_LANGUAGES the added entries would
// be null pointers and the build would still pass; with a smaller one the surplus initialisers are
// an error. A new language therefore needs a change of the macro as well as of the count, with n
// or w chosen to suit how that language is read.
const char* const Sonar_Side_View[NUMBER_OF_LANGUAGES] =
    TEXT27("Side View", "\000S\000i\000d\000e\000 \000V\000i\000e\000w\000");
// The last \000 is needed although the compiler also ends the literal with a zero. Without it the
// seven characters would take 14 bytes plus a single zero, and a reader of two-byte units would
// fetch the second half of the end mark from beyond the array.
const char* const Sonar_Unknown[NUMBER_OF_LANGUAGES] =
    TEXT27("Unknown", "\000U\000n\000k\000n\000o\000w\000n\000");
// An octal escape takes at most three digits, so \0008 is a zero byte followed by the character 8,
// and \0002\0000\0000 spells 200 as three pairs. A shorter escape goes wrong in front of digits:
// \02 would be one byte with the value 2 and the printed digit would be gone.
const char* const Sonar_Xdcr_1[NUMBER_OF_LANGUAGES] =
    TEXT27("Dual-Frequency 83/200 kHz",
           "\000D\000u\000a\000l\000-\000F\000r\000e\000q\000u\000e\000n\000c\000y\000 "
           "\0008\0003\000/\0002\0000\0000\000 \000k\000H\000z\000");
// The wide text is spread over two literals. The compiler joins them before it adds the closing
// zero, so no zero creeps in at the seam. The first piece ends with a whole pair, zero and space;
// the next piece has to begin with the zero of a new pair.
const char* const Sonar_Xdcr_2[NUMBER_OF_LANGUAGES] =
    TEXT27("83/200 kHz with Quad Side Beams",
           "\0008\0003\000/\0002\0000\0000\000 \000k\000H\000z\000 \000w\000i\000t\000h\000 "
           "\000Q\000u\000a\000d\000 \000S\000i\000d\000e\000 \000B\000e\000a\000m\000s\000");
// Same wording as Sonar_Xdcr_2 but for Wide in place of Quad. Both words have four characters, so
// the two texts are equally long, 31 characters or 64 wide bytes, and a comparison by length can't
// tell them apart.
const char* const Sonar_Xdcr_3[NUMBER_OF_LANGUAGES] =
    TEXT27("83/200 kHz with Wide Side Beams",
           "\0008\0003\000/\0002\0000\0000\000 \000k\000H\000z\000 \000w\000i\000t\000h\000 "
           "\000W\000i\000d\000e\000 \000S\000i\000d\000e\000 \000B\000e\000a\000m\000s\000");
// A const array at namespace scope is private to its source file unless an extern declaration has
// come first. A new table therefore needs such a line in view before its definition; without it
// this file still compiles, and the files that use the name fail at link time.
const char* const Sonar_Xdcr_4[NUMBER_OF_LANGUAGES] =
    TEXT27("Dual-Frequency 50/200 kHz",
           "\000D\000u\000a\000l\000-\000F\000r\000e\000q\000u\000e\000n\000c\000y\000 "
           "\0005\0000\000/\0002\0000\0000\000 \000k\000H\000z\000");
// With 48 characters the narrow form takes 49 bytes and the wide one 98: two for each character
// and two for the end. The slash is an ordinary character with a pair of its own, unlike the
// backslash, which starts an escape.
const char* const Sonar_Xdcr_5[NUMBER_OF_LANGUAGES] =
    TEXT27("50/200 kHz with 262/455 kHz Side-Looking Imaging",
           "\0005\0000\000/\0002\0000\0000\000 \000k\000H\000z\000 \000w\000i\000t\000h\000 "
           "\0002\0006\0002\000/\0004\0005\0005\000 \000k\000H\000z\000 "
           "\000S\000i\000d\000e\000-\000L\000o\000o\000k\000i\000n\000g\000 "
           "\000I\000m\000a\000g\000i\000n\000g\000");
// Octal is what lets the D follow directly. A hex escape has no length limit, so \x00D would be
// read as the single byte 0x0D and the letter would be lost. The same goes for the other letters
// from A to F, in both cases, so keep \000 when adding texts.
const char* const Sonar_Xdcr_6[NUMBER_OF_LANGUAGES] =
    TEXT27("3D Transducer", "\0003\000D\000 \000T\000r\000a\000n\000s\000d\000u\000c\000e\000r\000");
const char* const Sonar_Xdcr_7[NUMBER_OF_LANGUAGES] = TEXT27(
    "Single-Beam 200 kHz",
    "\000S\000i\000n\000g\000l\000e\000-\000B\000e\000a\000m\000 \0002\0000\0000\000 \000k\000H\000z\000");
// The comma of the text is inside quotes, so the preprocessor doesn't take it as the end of an
// argument. Between the literals of one form there must be no comma: TEXT27 takes two arguments
// and refuses a third. The first 25 characters equal Sonar_Xdcr_4, so comparing just the start
// would confuse the two.
const char* const Sonar_Xdcr_8[NUMBER_OF_LANGUAGES] =
    TEXT27("Dual-Frequency 50/200 kHz, Deep Water",
           "\000D\000u\000a\000l\000-\000F\000r\000e\000q\000u\000e\000n\000c\000y\000 "
           "\0005\0000\000/\0002\0000\0000\000 \000k\000H\000z\000,\000 \000D\000e\000e\000p\000 "
           "\000W\000a\000t\000e\000r\000");
const char* const Sonar_Xdcr_9[NUMBER_OF_LANGUAGES] =
    TEXT27("Compact Side-Looking Imaging",
           "\000C\000o\000m\000p\000a\000c\000t\000 "
           "\000S\000i\000d\000e\000-\000L\000o\000o\000k\000i\000n\000g\000 "
           "\000I\000m\000a\000g\000i\000n\000g\000");
const char* const Sonar_Xdcr_10[NUMBER_OF_LANGUAGES] =
    TEXT27("High-Definition Side-Looking Imaging",
           "\000H\000i\000g\000h\000-\000D\000e\000f\000i\000n\000i\000t\000i\000o\000n\000 "
           "\000S\000i\000d\000e\000-\000L\000o\000o\000k\000i\000n\000g\000 "
           "\000I\000m\000a\000g\000i\000n\000g\000");
// The numbers in these names aren't continuous: 11 is followed by 15, and 31 by 33. Each table is
// an object of its own, so a number has to be mapped to its table by name; stepping from one table
// to the next through a pointer is undefined.
const char* const Sonar_Xdcr_11[NUMBER_OF_LANGUAGES] =
    TEXT27("83/200 kHz on the Universal Adapter",
           "\0008\0003\000/\0002\0000\0000\000 \000k\000H\000z\000 \000o\000n\000 \000t\000h\000e\000 "
           "\000U\000n\000i\000v\000e\000r\000s\000a\000l\000 \000A\000d\000a\000p\000t\000e\000r\000");
const char* const Sonar_Xdcr_15[NUMBER_OF_LANGUAGES] = TEXT27(
    "Down-Looking Imaging 200/455 kHz",
    "\000D\000o\000w\000n\000-\000L\000o\000o\000k\000i\000n\000g\000 "
    "\000I\000m\000a\000g\000i\000n\000g\000 \0002\0000\0000\000/\0004\0005\0005\000 \000k\000H\000z\000");
const char* const Sonar_Xdcr_16[NUMBER_OF_LANGUAGES] =
    TEXT27("Rotating Imaging Accessory, 455 kHz",
           "\000R\000o\000t\000a\000t\000i\000n\000g\000 \000I\000m\000a\000g\000i\000n\000g\000 "
           "\000A\000c\000c\000e\000s\000s\000o\000r\000y\000,\000 \0004\0005\0005\000 \000k\000H\000z\000");
// This table and the next differ in the first frequency alone, 83 against 50. In the wide form
// that is two pairs, \0008\0003 against \0005\0000, which is easy to overlook when an entry is
// copied.
const char* const Sonar_Xdcr_17[NUMBER_OF_LANGUAGES] =
    TEXT27("Down-Looking Imaging 83/200 kHz",
           "\000D\000o\000w\000n\000-\000L\000o\000o\000k\000i\000n\000g\000 "
           "\000I\000m\000a\000g\000i\000n\000g\000 \0008\0003\000/\0002\0000\0000\000 \000k\000H\000z\000");
const char* const Sonar_Xdcr_18[NUMBER_OF_LANGUAGES] =
    TEXT27("Down-Looking Imaging 50/200 kHz",
           "\000D\000o\000w\000n\000-\000L\000o\000o\000k\000i\000n\000g\000 "
           "\000I\000m\000a\000g\000i\000n\000g\000 \0005\0000\000/\0002\0000\0000\000 \000k\000H\000z\000");
// This table and the two after it differ in one word, Low, Medium or High, which gives 36, 39 and
// 37 characters. A column or buffer for the group has to be measured by the Medium text: 40 bytes
// narrow, 80 wide.
const char* const Sonar_Xdcr_19[NUMBER_OF_LANGUAGES] =
    TEXT27("Other-Make Transducer, Low Frequency",
           "\000O\000t\000h\000e\000r\000-\000M\000a\000k\000e\000 "
           "\000T\000r\000a\000n\000s\000d\000u\000c\000e\000r\000,\000 \000L\000o\000w\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Xdcr_20[NUMBER_OF_LANGUAGES] =
    TEXT27("Other-Make Transducer, Medium Frequency",
           "\000O\000t\000h\000e\000r\000-\000M\000a\000k\000e\000 "
           "\000T\000r\000a\000n\000s\000d\000u\000c\000e\000r\000,\000 \000M\000e\000d\000i\000u\000m\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Xdcr_21[NUMBER_OF_LANGUAGES] =
    TEXT27("Other-Make Transducer, High Frequency",
           "\000O\000t\000h\000e\000r\000-\000M\000a\000k\000e\000 "
           "\000T\000r\000a\000n\000s\000d\000u\000c\000e\000r\000,\000 \000H\000i\000g\000h\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Xdcr_22[NUMBER_OF_LANGUAGES] =
    TEXT27("Other-Make Transducer, 50/200 kHz",
           "\000O\000t\000h\000e\000r\000-\000M\000a\000k\000e\000 "
           "\000T\000r\000a\000n\000s\000d\000u\000c\000e\000r\000,\000 \0005\0000\000/\0002\0000\0000\000 "
           "\000k\000H\000z\000");
const char* const Sonar_Xdcr_23[NUMBER_OF_LANGUAGES] =
    TEXT27("Generic 50/83 kHz",
           "\000G\000e\000n\000e\000r\000i\000c\000 \0005\0000\000/\0008\0003\000 \000k\000H\000z\000");
const char* const Sonar_Xdcr_24[NUMBER_OF_LANGUAGES] =
    TEXT27("Generic 83/200 kHz",
           "\000G\000e\000n\000e\000r\000i\000c\000 \0008\0003\000/\0002\0000\0000\000 \000k\000H\000z\000");
// The first 16 characters, up to the space after "with", are the same as in Sonar_Xdcr_5; the
// texts part at the 17th, 4 here and 2 there. Where a display cuts long texts off, anything
// shorter makes the two look alike.
const char* const Sonar_Xdcr_25[NUMBER_OF_LANGUAGES] =
    TEXT27("50/200 kHz with 455 kHz CHIRP Side-Looking Imaging",
           "\0005\0000\000/\0002\0000\0000\000 \000k\000H\000z\000 \000w\000i\000t\000h\000 "
           "\0004\0005\0005\000 \000k\000H\000z\000 \000C\000H\000I\000R\000P\000 "
           "\000S\000i\000d\000e\000-\000L\000o\000o\000k\000i\000n\000g\000 "
           "\000I\000m\000a\000g\000i\000n\000g\000");
const char* const Sonar_Xdcr_26[NUMBER_OF_LANGUAGES] = TEXT27(
    "83/200 kHz with High-Frequency Side and Down-Looking Imaging",
    "\0008\0003\000/\0002\0000\0000\000 \000k\000H\000z\000 \000w\000i\000t\000h\000 "
    "\000H\000i\000g\000h\000-\000F\000r\000e\000q\000u\000e\000n\000c\000y\000 \000S\000i\000d\000e\000 "
    "\000a\000n\000d\000 \000D\000o\000w\000n\000-\000L\000o\000o\000k\000i\000n\000g\000 "
    "\000I\000m\000a\000g\000i\000n\000g\000");
const char* const Sonar_Xdcr_27[NUMBER_OF_LANGUAGES] =
    TEXT27("Ice-Fishing CHIRP Transducer",
           "\000I\000c\000e\000-\000F\000i\000s\000h\000i\000n\000g\000 \000C\000H\000I\000R\000P\000 "
           "\000T\000r\000a\000n\000s\000d\000u\000c\000e\000r\000");
const char* const Sonar_Xdcr_28[NUMBER_OF_LANGUAGES] = TEXT27(
    "Wide-Band CHIRP with High-Frequency Down-Looking Imaging",
    "\000W\000i\000d\000e\000-\000B\000a\000n\000d\000 \000C\000H\000I\000R\000P\000 "
    "\000w\000i\000t\000h\000 \000H\000i\000g\000h\000-\000F\000r\000e\000q\000u\000e\000n\000c\000y\000 "
    "\000D\000o\000w\000n\000-\000L\000o\000o\000k\000i\000n\000g\000 "
    "\000I\000m\000a\000g\000i\000n\000g\000");
const char* const Sonar_Xdcr_29[NUMBER_OF_LANGUAGES] = TEXT27(
    "Wide-Band CHIRP", "\000W\000i\000d\000e\000-\000B\000a\000n\000d\000 \000C\000H\000I\000R\000P\000");
// The closing (2) is what separates this text from Sonar_Xdcr_28, which is otherwise word for word
// the same: 56 characters there, 60 here. The mark is part of the literal in both forms, with a
// pair for each bracket. If it is dropped in one form, users of those languages see two equal
// entries.
const char* const Sonar_Xdcr_30[NUMBER_OF_LANGUAGES] = TEXT27(
    "Wide-Band CHIRP with High-Frequency Down-Looking Imaging (2)",
    "\000W\000i\000d\000e\000-\000B\000a\000n\000d\000 \000C\000H\000I\000R\000P\000 "
    "\000w\000i\000t\000h\000 \000H\000i\000g\000h\000-\000F\000r\000e\000q\000u\000e\000n\000c\000y\000 "
    "\000D\000o\000w\000n\000-\000L\000o\000o\000k\000i\000n\000g\000 "
    "\000I\000m\000a\000g\000i\000n\000g\000 \000(\0002\000)\000");
const char* const Sonar_Xdcr_31[NUMBER_OF_LANGUAGES] = TEXT27(
    "Wide-Band CHIRP with High-Frequency Side and Down-Looking Imaging",
    "\000W\000i\000d\000e\000-\000B\000a\000n\000d\000 \000C\000H\000I\000R\000P\000 "
    "\000w\000i\000t\000h\000 \000H\000i\000g\000h\000-\000F\000r\000e\000q\000u\000e\000n\000c\000y\000 "
    "\000S\000i\000d\000e\000 \000a\000n\000d\000 "
    "\000D\000o\000w\000n\000-\000L\000o\000o\000k\000i\000n\000g\000 "
    "\000I\000m\000a\000g\000i\000n\000g\000");
// In \0000 the first three zeros are the escape and the fourth is the printed digit, so 1200 is
// \0001\0002\0000\0000. Leaving out one of those zeros still compiles, but it yields a bare zero
// byte: the digit is lost and the rest moves by one byte.
const char* const Sonar_Xdcr_33[NUMBER_OF_LANGUAGES] = TEXT27(
    "Wide-Band CHIRP with High-Frequency Down-Looking Imaging 1200/455 kHz",
    "\000W\000i\000d\000e\000-\000B\000a\000n\000d\000 \000C\000H\000I\000R\000P\000 "
    "\000w\000i\000t\000h\000 \000H\000i\000g\000h\000-\000F\000r\000e\000q\000u\000e\000n\000c\000y\000 "
    "\000D\000o\000w\000n\000-\000L\000o\000o\000k\000i\000n\000g\000 "
    "\000I\000m\000a\000g\000i\000n\000g\000 \0001\0002\0000\0000\000/\0004\0005\0005\000 "
    "\000k\000H\000z\000");
// Side-Looking here and Down-Looking in Sonar_Xdcr_33 are the whole difference. Both words are 12
// characters long and both texts 69, so neither length nor layout shows when the two tables have
// been swapped.
const char* const Sonar_Xdcr_34[NUMBER_OF_LANGUAGES] = TEXT27(
    "Wide-Band CHIRP with High-Frequency Side-Looking Imaging 1200/455 kHz",
    "\000W\000i\000d\000e\000-\000B\000a\000n\000d\000 \000C\000H\000I\000R\000P\000 "
    "\000w\000i\000t\000h\000 \000H\000i\000g\000h\000-\000F\000r\000e\000q\000u\000e\000n\000c\000y\000 "
    "\000S\000i\000d\000e\000-\000L\000o\000o\000k\000i\000n\000g\000 "
    "\000I\000m\000a\000g\000i\000n\000g\000 \0001\0002\0000\0000\000/\0004\0005\0005\000 "
    "\000k\000H\000z\000");
// The words are those of Sonar_Xdcr_28 with "Built-in " in front, but they are written out in
// full; nothing is joined at run time. If the wording of that entry changes, this one has to be
// changed by hand to stay in step, and so does Sonar_Xdcr_30.
const char* const Sonar_Xdcr_35[NUMBER_OF_LANGUAGES] =
    TEXT27("Built-in Wide-Band CHIRP with High-Frequency Down-Looking Imaging",
           "\000B\000u\000i\000l\000t\000-\000i\000n\000 \000W\000i\000d\000e\000-\000B\000a\000n\000d\000 "
           "\000C\000H\000I\000R\000P\000 \000w\000i\000t\000h\000 "
           "\000H\000i\000g\000h\000-\000F\000r\000e\000q\000u\000e\000n\000c\000y\000 "
           "\000D\000o\000w\000n\000-\000L\000o\000o\000k\000i\000n\000g\000 "
           "\000I\000m\000a\000g\000i\000n\000g\000");
// This is the longest text in the file, 74 characters. A buffer meant to hold any of these texts
// with its end mark needs 75 bytes for the narrow form and 150 for the wide one.
const char* const Sonar_Xdcr_36[NUMBER_OF_LANGUAGES] = TEXT27(
    "Built-in Wide-Band CHIRP with High-Frequency Side and Down-Looking Imaging",
    "\000B\000u\000i\000l\000t\000-\000i\000n\000 \000W\000i\000d\000e\000-\000B\000a\000n\000d\000 "
    "\000C\000H\000I\000R\000P\000 \000w\000i\000t\000h\000 "
    "\000H\000i\000g\000h\000-\000F\000r\000e\000q\000u\000e\000n\000c\000y\000 \000S\000i\000d\000e\000 "
    "\000a\000n\000d\000 \000D\000o\000w\000n\000-\000L\000o\000o\000k\000i\000n\000g\000 "
    "\000I\000m\000a\000g\000i\000n\000g\000");
// The (3) sets this text apart from Sonar_Xdcr_31, whose 65 characters it repeats. The count in
// brackets isn't tied to one wording: the (2) belongs to the Down-Looking text of Sonar_Xdcr_30.
// The mark is also unrelated to the 37 in the name.
const char* const Sonar_Xdcr_37[NUMBER_OF_LANGUAGES] = TEXT27(
    "Wide-Band CHIRP with High-Frequency Side and Down-Looking Imaging (3)",
    "\000W\000i\000d\000e\000-\000B\000a\000n\000d\000 \000C\000H\000I\000R\000P\000 "
    "\000w\000i\000t\000h\000 \000H\000i\000g\000h\000-\000F\000r\000e\000q\000u\000e\000n\000c\000y\000 "
    "\000S\000i\000d\000e\000 \000a\000n\000d\000 "
    "\000D\000o\000w\000n\000-\000L\000o\000o\000k\000i\000n\000g\000 "
    "\000I\000m\000a\000g\000i\000n\000g\000 \000(\0003\000)\000");
const char* const Sonar_Xdcr_38[NUMBER_OF_LANGUAGES] =
    TEXT27("Rotating High-Frequency Imaging Unit",
           "\000R\000o\000t\000a\000t\000i\000n\000g\000 "
           "\000H\000i\000g\000h\000-\000F\000r\000e\000q\000u\000e\000n\000c\000y\000 "
           "\000I\000m\000a\000g\000i\000n\000g\000 \000U\000n\000i\000t\000");
// First of four texts that name the rotating unit alone or together with other equipment. The
// combinations are fixed texts and aren't put together from parts, so a further combination needs
// a table of its own, and a change to the words "Rotating Imaging" has to be made in all four.
const char* const Sonar_Rotating_Alone[NUMBER_OF_LANGUAGES] =
    TEXT27("Rotating Imaging",
           "\000R\000o\000t\000a\000t\000i\000n\000g\000 \000I\000m\000a\000g\000i\000n\000g\000");
const char* const Sonar_Rotating_Chirp[NUMBER_OF_LANGUAGES] =
    TEXT27("Rotating Imaging + Wide-Band CHIRP",
           "\000R\000o\000t\000a\000t\000i\000n\000g\000 \000I\000m\000a\000g\000i\000n\000g\000 \000+\000 "
           "\000W\000i\000d\000e\000-\000B\000a\000n\000d\000 \000C\000H\000I\000R\000P\000");
// Differs from the next table in the middle part, Wide-Band CHIRP against Built-in CHIRP, 57
// characters against 56. The spaces round each plus belong to the text, so in the wide form a
// separator is three pairs: space, plus, space.
const char* const Sonar_Rotating_Chirp_Down[NUMBER_OF_LANGUAGES] =
    TEXT27("Rotating Imaging + Wide-Band CHIRP + Down-Looking Imaging",
           "\000R\000o\000t\000a\000t\000i\000n\000g\000 \000I\000m\000a\000g\000i\000n\000g\000 \000+\000 "
           "\000W\000i\000d\000e\000-\000B\000a\000n\000d\000 \000C\000H\000I\000R\000P\000 \000+\000 "
           "\000D\000o\000w\000n\000-\000L\000o\000o\000k\000i\000n\000g\000 "
           "\000I\000m\000a\000g\000i\000n\000g\000");
const char* const Sonar_Rotating_Builtin_Down[NUMBER_OF_LANGUAGES] =
    TEXT27("Rotating Imaging + Built-in CHIRP + Down-Looking Imaging",
           "\000R\000o\000t\000a\000t\000i\000n\000g\000 \000I\000m\000a\000g\000i\000n\000g\000 \000+\000 "
           "\000B\000u\000i\000l\000t\000-\000i\000n\000 \000C\000H\000I\000R\000P\000 \000+\000 "
           "\000D\000o\000w\000n\000-\000L\000o\000o\000k\000i\000n\000g\000 "
           "\000I\000m\000a\000g\000i\000n\000g\000");
// TEXT27 writes its arguments out 22 and 5 times, so the equal entries of a table come from
// separate literals. The language leaves open whether the compiler merges them into one address.
// To find out whether two entries match, compare language numbers or contents, not pointers.
const char* const Sonar_Connected_Transducer[NUMBER_OF_LANGUAGES] =
    TEXT27("Connected Transducer",
           "\000C\000o\000n\000n\000e\000c\000t\000e\000d\000 "
           "\000T\000r\000a\000n\000s\000d\000u\000c\000e\000r\000");
// The entries are addresses of literals, which are constant expressions. The table is therefore
// filled before any constructor or main runs, and code that runs during the start of another
// source file can already read it.
const char* const Sonar_Playback[NUMBER_OF_LANGUAGES] =
    TEXT27("Playback", "\000P\000l\000a\000y\000b\000a\000c\000k\000");
const char* const Sonar_Simulation[NUMBER_OF_LANGUAGES] =
    TEXT27("Simulation", "\000S\000i\000m\000u\000l\000a\000t\000i\000o\000n\000");
const char* const Sonar_Ice_Fishing[NUMBER_OF_LANGUAGES] =
    TEXT27("Ice Fishing", "\000I\000c\000e\000 \000F\000i\000s\000h\000i\000n\000g\000");
const char* const Sonar_Open_Water[NUMBER_OF_LANGUAGES] =
    TEXT27("Open Water", "\000O\000p\000e\000n\000 \000W\000a\000t\000e\000r\000");
const char* const Sonar_Flasher_Style[NUMBER_OF_LANGUAGES] =
    TEXT27("Flasher Style", "\000F\000l\000a\000s\000h\000e\000r\000 \000S\000t\000y\000l\000e\000");
// The brackets stand inside quotes, so the preprocessor doesn't count them when it looks for the
// end of the TEXT27 call. They are characters like the rest: 12 in this text, 26 bytes in the wide
// form.
const char* const Sonar_Color_Full[NUMBER_OF_LANGUAGES] =
    TEXT27("Color (Full)", "\000C\000o\000l\000o\000r\000 \000(\000F\000u\000l\000l\000)\000");
// A C++ name can't hold a hyphen, so A-scope becomes A_scope in the identifier. An underscore in
// these names may stand for a space, a hyphen or a slash; the exact wording has to be taken from
// the text.
const char* const Sonar_Color_A_scope[NUMBER_OF_LANGUAGES] = TEXT27(
    "Color (A-scope)", "\000C\000o\000l\000o\000r\000 \000(\000A\000-\000s\000c\000o\000p\000e\000)\000");
// Pointers and characters are both const, and literals may lie in read-only memory. A caller that
// wants to shorten or extend a text must copy it first; the 17 characters here need 18 bytes in
// the narrow form and 36 in the wide one.
const char* const Sonar_Reset_Bottom_Zoom[NUMBER_OF_LANGUAGES] =
    TEXT27("Reset Bottom Zoom",
           "\000R\000e\000s\000e\000t\000 \000B\000o\000t\000t\000o\000m\000 \000Z\000o\000o\000m\000");
const char* const Sonar_Show_Cursor[NUMBER_OF_LANGUAGES] =
    TEXT27("Show Cursor", "\000S\000h\000o\000w\000 \000C\000u\000r\000s\000o\000r\000");
const char* const Sonar_Frequency_Label[NUMBER_OF_LANGUAGES] = TEXT27(
    "Frequency Label", "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000 \000L\000a\000b\000e\000l\000");
// A space is a character like any other in the wide form and needs its own zero. Written as a bare
// space before \000+, it would join that zero to make the unit 0x2000, and the rest of the text
// would be read one byte out of step.
const char* const Sonar_Pescal_Plus[NUMBER_OF_LANGUAGES] =
    TEXT27("Pescal +", "\000P\000e\000s\000c\000a\000l\000 \000+\000");
const char* const Sonar_Pescal_Sensitivity[NUMBER_OF_LANGUAGES] =
    TEXT27("Pescal Sensitivity",
           "\000P\000e\000s\000c\000a\000l\000 \000S\000e\000n\000s\000i\000t\000i\000v\000i\000t\000y\000");
const char* const Sonar_Depth_Lines[NUMBER_OF_LANGUAGES] =
    TEXT27("Depth Lines", "\000D\000e\000p\000t\000h\000 \000L\000i\000n\000e\000s\000");
const char* const Sonar_Water_Type[NUMBER_OF_LANGUAGES] =
    TEXT27("Water Type", "\000W\000a\000t\000e\000r\000 \000T\000y\000p\000e\000");
// Short enough to check by eye: 0 F 0 r 0 e 0 s 0 h 0 0. If the zero before r were missing, the
// units would read 0x0046, 0x7200, 0x6500 and so on, and just one zero would be left for the end,
// so a reader would run past the array.
const char* const Sonar_Fresh[NUMBER_OF_LANGUAGES] = TEXT27("Fresh", "\000F\000r\000e\000s\000h\000");
const char* const Sonar_Salt_shallow[NUMBER_OF_LANGUAGES] =
    TEXT27("Salt (shallow)", "\000S\000a\000l\000t\000 \000(\000s\000h\000a\000l\000l\000o\000w\000)\000");
const char* const Sonar_Salt_deep[NUMBER_OF_LANGUAGES] =
    TEXT27("Salt (deep)", "\000S\000a\000l\000t\000 \000(\000d\000e\000e\000p\000)\000");
const char* const Sonar_Zoom_Width[NUMBER_OF_LANGUAGES] =
    TEXT27("Zoom Width", "\000Z\000o\000o\000m\000 \000W\000i\000d\000t\000h\000");
const char* const Sonar_Narrow[NUMBER_OF_LANGUAGES] = TEXT27("Narrow", "\000N\000a\000r\000r\000o\000w\000");
// Holds the same word as Sensors_Medium but is a separate table, so a change of one doesn't reach
// the other. None of these names sits in a namespace; the prefix is what keeps the two from
// clashing.
const char* const Sonar_Medium[NUMBER_OF_LANGUAGES] = TEXT27("Medium", "\000M\000e\000d\000i\000u\000m\000");
const char* const Sonar_Wide[NUMBER_OF_LANGUAGES] = TEXT27("Wide", "\000W\000i\000d\000e\000");
const char* const Sonar_Color_Bar[NUMBER_OF_LANGUAGES] =
    TEXT27("Color Bar", "\000C\000o\000l\000o\000r\000 \000B\000a\000r\000");
const char* const Sonar_Noise_Filter[NUMBER_OF_LANGUAGES] =
    TEXT27("Noise Filter", "\000N\000o\000i\000s\000e\000 \000F\000i\000l\000t\000e\000r\000");
// The texts are digits, not values: entry 22 is zero, the character 1 (0x31) and two zeros.
// Turning the text back into a number works for the narrow entries alone, since atoi stops at the
// first zero byte of a wide one and returns 0. Keep the number itself and use the table for
// display.
const char* const Sonar_Num_1[NUMBER_OF_LANGUAGES] = TEXT27("1", "\0001\000");
const char* const Sonar_Num_2[NUMBER_OF_LANGUAGES] = TEXT27("2", "\0002\000");
const char* const Sonar_Num_3[NUMBER_OF_LANGUAGES] = TEXT27("3", "\0003\000");
const char* const Sonar_Num_4[NUMBER_OF_LANGUAGES] = TEXT27("4", "\0004\000");
const char* const Sonar_Num_5[NUMBER_OF_LANGUAGES] = TEXT27("5", "\0005\000");
const char* const Sonar_Num_6[NUMBER_OF_LANGUAGES] = TEXT27("6", "\0006\000");
// Minus in the name is the hyphen of the text, and the wide form gives it a pair before the digit,
// 6 bytes in all. The tables run from 1 to 6 and from -1 to -3, so code that maps a value to a
// table has to treat 0 as a case apart.
const char* const Sonar_Num_Minus_1[NUMBER_OF_LANGUAGES] = TEXT27("-1", "\000-\0001\000");
const char* const Sonar_Num_Minus_2[NUMBER_OF_LANGUAGES] = TEXT27("-2", "\000-\0002\000");
const char* const Sonar_Num_Minus_3[NUMBER_OF_LANGUAGES] = TEXT27("-3", "\000-\0003\000");
const char* const Sonar_Temperature_Graph[NUMBER_OF_LANGUAGES] =
    TEXT27("Temperature Graph",
           "\000T\000e\000m\000p\000e\000r\000a\000t\000u\000r\000e\000 \000G\000r\000a\000p\000h\000");
const char* const Sonar_Bottom_View[NUMBER_OF_LANGUAGES] =
    TEXT27("Bottom View", "\000B\000o\000t\000t\000o\000m\000 \000V\000i\000e\000w\000");
const char* const Sonar_Structure_Tint[NUMBER_OF_LANGUAGES] =
    TEXT27("Structure Tint", "\000S\000t\000r\000u\000c\000t\000u\000r\000e\000 \000T\000i\000n\000t\000");
// One word in both forms: the m is followed directly by the pair for E, with no pair for a space.
// Sonar_BottomEdge_Level writes it the same way, so the two labels agree on screen.
const char* const Sonar_BottomEdge[NUMBER_OF_LANGUAGES] =
    TEXT27("BottomEdge", "\000B\000o\000t\000t\000o\000m\000E\000d\000g\000e\000");
const char* const Sonar_Surface_Clutter[NUMBER_OF_LANGUAGES] = TEXT27(
    "Surface Clutter", "\000S\000u\000r\000f\000a\000c\000e\000 \000C\000l\000u\000t\000t\000e\000r\000");
// TwoD in a name is 2D in its text, here and in later tables such as Sonar_TwoD_Contrast. A plain
// text search for a label finds the name or the narrow form, but not the wide one, where \000
// stands between the characters; after a change of wording, look at the second argument too.
const char* const Sonar_TwoD_Brenlite[NUMBER_OF_LANGUAGES] =
    TEXT27("2D Brenlite", "\0002\000D\000 \000B\000r\000e\000n\000l\000i\000t\000e\000");
const char* const Sonar_Max_Mode[NUMBER_OF_LANGUAGES] =
    TEXT27("Max Mode", "\000M\000a\000x\000 \000M\000o\000d\000e\000");
const char* const Sonar_Clear_Mode[NUMBER_OF_LANGUAGES] =
    TEXT27("Clear Mode", "\000C\000l\000e\000a\000r\000 \000M\000o\000d\000e\000");
// A buffer sized by the narrow form plus one is too small for entries 22 to 26: 24 characters need
// 25 bytes there but 50 here. Two bytes per character plus two for the end is enough for either
// form.
const char* const Sonar_Water_Column_Sensitivity[NUMBER_OF_LANGUAGES] =
    TEXT27("Water Column Sensitivity",
           "\000W\000a\000t\000e\000r\000 \000C\000o\000l\000u\000m\000n\000 "
           "\000S\000e\000n\000s\000i\000t\000i\000v\000i\000t\000y\000");
const char* const Sonar_TwoD_Contrast[NUMBER_OF_LANGUAGES] =
    TEXT27("2D Contrast", "\0002\000D\000 \000C\000o\000n\000t\000r\000a\000s\000t\000");
// The letters RTS appear as they are in the name and in both forms of the text.
// Sonar_Zoom_RTS_Window repeats these words with Zoom in front, as a separate literal, so a new
// wording has to be entered in both tables.
const char* const Sonar_RTS_Window[NUMBER_OF_LANGUAGES] =
    TEXT27("RTS Window", "\000R\000T\000S\000 \000W\000i\000n\000d\000o\000w\000");
const char* const Sonar_Mono[NUMBER_OF_LANGUAGES] = TEXT27("Mono", "\000M\000o\000n\000o\000");
const char* const Sonar_Depth_Offset[NUMBER_OF_LANGUAGES] =
    TEXT27("Depth Offset", "\000D\000e\000p\000t\000h\000 \000O\000f\000f\000s\000e\000t\000");
const char* const Sonar_Depth_Alarm[NUMBER_OF_LANGUAGES] =
    TEXT27("Depth Alarm", "\000D\000e\000p\000t\000h\000 \000A\000l\000a\000r\000m\000");
const char* const Sonar_Remote_Depth_Alarm[NUMBER_OF_LANGUAGES] =
    TEXT27("Remote Depth Alarm",
           "\000R\000e\000m\000o\000t\000e\000 \000D\000e\000p\000t\000h\000 \000A\000l\000a\000r\000m\000");
const char* const Sonar_Shallow_Water2[NUMBER_OF_LANGUAGES] =
    TEXT27("Shallow Water2", "\000S\000h\000a\000l\000l\000o\000w\000 \000W\000a\000t\000e\000r\0002\000");
const char* const Sonar_Deep_Water[NUMBER_OF_LANGUAGES] =
    TEXT27("Deep Water", "\000D\000e\000e\000p\000 \000W\000a\000t\000e\000r\000");
const char* const Sonar_Pescal_Alarm[NUMBER_OF_LANGUAGES] =
    TEXT27("Pescal Alarm", "\000P\000e\000s\000c\000a\000l\000 \000A\000l\000a\000r\000m\000");
// The leading slash is part of the text and is present in both forms, while the name leaves it
// out. Other labels in this file begin the same way, among them Sonar_Debug_Depth_Line and the
// Sonar_Bandwidth tables. Code that looks for the slash finds it at byte 0 of a narrow text but at
// byte 1 of a wide one.
const char* const Sonar_LF_Adj[NUMBER_OF_LANGUAGES] =
    TEXT27("/LF Adj", "\000/\000L\000F\000 \000A\000d\000j\000");
const char* const Sonar_F200kHz_Adj[NUMBER_OF_LANGUAGES] =
    TEXT27("/200kHz Adj", "\000/\0002\0000\0000\000k\000H\000z\000 \000A\000d\000j\000");
const char* const Sonar_Debug_Depth_Line[NUMBER_OF_LANGUAGES] =
    TEXT27("/Debug Depth Line",
           "\000/\000D\000e\000b\000u\000g\000 \000D\000e\000p\000t\000h\000 \000L\000i\000n\000e\000");
const char* const Sonar_Transmit_Power[NUMBER_OF_LANGUAGES] =
    TEXT27("Transmit Power", "\000T\000r\000a\000n\000s\000m\000i\000t\000 \000P\000o\000w\000e\000r\000");
const char* const Sonar_Auto[NUMBER_OF_LANGUAGES] = TEXT27("Auto", "\000A\000u\000t\000o\000");
// Low, High and Auto are complete labels in their own right. Longer texts such as Low Frequency or
// High Frequency have their own tables and don't draw on these, so changing the word here leaves
// those as they were.
const char* const Sonar_Low[NUMBER_OF_LANGUAGES] = TEXT27("Low", "\000L\000o\000w\000");
const char* const Sonar_High[NUMBER_OF_LANGUAGES] = TEXT27("High", "\000H\000i\000g\000h\000");
const char* const Sonar_Transmit_Cycles[NUMBER_OF_LANGUAGES] = TEXT27(
    "Transmit Cycles", "\000T\000r\000a\000n\000s\000m\000i\000t\000 \000C\000y\000c\000l\000e\000s\000");
const char* const Sonar_BottomEdge_Level[NUMBER_OF_LANGUAGES] =
    TEXT27("BottomEdge Level",
           "\000B\000o\000t\000t\000o\000m\000E\000d\000g\000e\000 \000L\000e\000v\000e\000l\000");
// The name puts Cutoff first, the text puts the frequency first. Number and unit stand together,
// 50kHz, where Sonar_Freq_50kHz has 50 kHz with a space. As the spacing differs by table, this
// label can't be had by joining a frequency text and a word.
const char* const Sonar_Cutoff_50kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("50kHz Cutoff", "\0005\0000\000k\000H\000z\000 \000C\000u\000t\000o\000f\000f\000");
const char* const Sonar_Cutoff_83kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("83kHz Cutoff", "\0008\0003\000k\000H\000z\000 \000C\000u\000t\000o\000f\000f\000");
const char* const Sonar_Cutoff_200kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("200kHz Cutoff", "\0002\0000\0000\000k\000H\000z\000 \000C\000u\000t\000o\000f\000f\000");
const char* const Sonar_Cutoff_455kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("455kHz Cutoff", "\0004\0005\0005\000k\000H\000z\000 \000C\000u\000t\000o\000f\000f\000");
// Two slashes with different places: the first opens the label, the second divides 50 from 83, and
// the name shows the latter as an underscore. The text has 16 characters, so the wide form takes
// 34 bytes.
const char* const Sonar_Bandwidth_50_83[NUMBER_OF_LANGUAGES] =
    TEXT27("/Bandwidth 50/83",
           "\000/\000B\000a\000n\000d\000w\000i\000d\000t\000h\000 \0005\0000\000/\0008\0003\000");
const char* const Sonar_Bandwidth_200[NUMBER_OF_LANGUAGES] =
    TEXT27("/Bandwidth 200", "\000/\000B\000a\000n\000d\000w\000i\000d\000t\000h\000 \0002\0000\0000\000");
const char* const Sonar_Bandwidth_VK[NUMBER_OF_LANGUAGES] =
    TEXT27("/Bandwidth VK", "\000/\000B\000a\000n\000d\000w\000i\000d\000t\000h\000 \000V\000K\000");
const char* const Sonar_TwoD_Sensitivity[NUMBER_OF_LANGUAGES] =
    TEXT27("2D Sensitivity", "\0002\000D\000 \000S\000e\000n\000s\000i\000t\000i\000v\000i\000t\000y\000");
const char* const Sonar_Gain[NUMBER_OF_LANGUAGES] = TEXT27("Gain", "\000G\000a\000i\000n\000");
const char* const Sonar_Chart_Speed[NUMBER_OF_LANGUAGES] =
    TEXT27("Chart Speed", "\000C\000h\000a\000r\000t\000 \000S\000p\000e\000e\000d\000");
const char* const Sonar_Ultra[NUMBER_OF_LANGUAGES] = TEXT27("Ultra", "\000U\000l\000t\000r\000a\000");
// The first Sonar is the prefix that the tables in this file share, the second comes from the
// text. Shortening the name to Sonar_Colors would break the rule that the prefix is followed by
// the wording.
const char* const Sonar_Sonar_Colors[NUMBER_OF_LANGUAGES] =
    TEXT27("Sonar Colors", "\000S\000o\000n\000a\000r\000 \000C\000o\000l\000o\000r\000s\000");
const char* const Sonar_Bottom_Lock[NUMBER_OF_LANGUAGES] =
    TEXT27("Bottom Lock", "\000B\000o\000t\000t\000o\000m\000 \000L\000o\000c\000k\000");
const char* const Sonar_RTS_Mode[NUMBER_OF_LANGUAGES] =
    TEXT27("RTS Mode", "\000R\000T\000S\000 \000M\000o\000d\000e\000");
const char* const Sonar_Zoom_RTS_Window[NUMBER_OF_LANGUAGES] = TEXT27(
    "Zoom RTS Window", "\000Z\000o\000o\000m\000 \000R\000T\000S\000 \000W\000i\000n\000d\000o\000w\000");
const char* const Sonar_Zoom_RTS_Mode[NUMBER_OF_LANGUAGES] =
    TEXT27("Zoom RTS Mode", "\000Z\000o\000o\000m\000 \000R\000T\000S\000 \000M\000o\000d\000e\000");
const char* const Sonar_Upper_Range[NUMBER_OF_LANGUAGES] =
    TEXT27("Upper Range", "\000U\000p\000p\000e\000r\000 \000R\000a\000n\000g\000e\000");
const char* const Sonar_Lower_Range[NUMBER_OF_LANGUAGES] =
    TEXT27("Lower Range", "\000L\000o\000w\000e\000r\000 \000R\000a\000n\000g\000e\000");
const char* const Sonar_Max_Depth[NUMBER_OF_LANGUAGES] =
    TEXT27("Max Depth", "\000M\000a\000x\000 \000D\000e\000p\000t\000h\000");
const char* const Sonar_Cone_Angle[NUMBER_OF_LANGUAGES] =
    TEXT27("Cone Angle", "\000C\000o\000n\000e\000 \000A\000n\000g\000l\000e\000");
// A hex escape runs on for as long as hex digits follow, so the literal is broken after \xBA. The
// minus would end the escape anyway, but a digit or a letter from A to F would be swallowed.
// Escapes are read before neighbouring literals are joined, so the break holds. The text has 7
// characters: 8 bytes narrow, 16 wide.
const char* const Sonar_Cone_15_21[NUMBER_OF_LANGUAGES] = TEXT27(
    "15\xBA"
    "-21\xBA",
    "\0001\0005\000\xBA"
    "\000-\0002\0001\000\xBA"
    "\000");
// The byte 0xBA stands alone for one character, which shows that the narrow form isn't UTF-8,
// where this byte can't occur by itself. The wide form holds the same value as the pair 0, 0xBA.
// Both forms count 3 characters, in 4 and 8 bytes.
const char* const Sonar_Cone_21[NUMBER_OF_LANGUAGES] = TEXT27("21\xBA",
                                                              "\0002\0001\000\xBA"
                                                              "\000");
// Where char is signed, 0xBA reads as -70. Code that joins two bytes into a unit has to go through
// unsigned char first, or the sign bits turn 0x00BA into 0xFFBA. Texts of plain ASCII stay below
// 0x80 and wouldn't show the mistake, so this table makes a good test.
const char* const Sonar_Cone_15[NUMBER_OF_LANGUAGES] = TEXT27("15\xBA",
                                                              "\0001\0005\000\xBA"
                                                              "\000");
const char* const Sonar_CHIRP_IR[NUMBER_OF_LANGUAGES] =
    TEXT27("CHIRP IR", "\000C\000H\000I\000R\000P\000 \000I\000R\000");
const char* const Sonar_Declutter[NUMBER_OF_LANGUAGES] =
    TEXT27("Declutter", "\000D\000e\000c\000l\000u\000t\000t\000e\000r\000");
const char* const Sonar_Jigging_Mode[NUMBER_OF_LANGUAGES] =
    TEXT27("Jigging Mode", "\000J\000i\000g\000g\000i\000n\000g\000 \000M\000o\000d\000e\000");
const char* const Sonar_Show_Dovrig_Weight[NUMBER_OF_LANGUAGES] =
    TEXT27("Show Dovrig Weight",
           "\000S\000h\000o\000w\000 \000D\000o\000v\000r\000i\000g\000 \000W\000e\000i\000g\000h\000t\000");
const char* const Sonar_Vantrek_Data[NUMBER_OF_LANGUAGES] =
    TEXT27("Vantrek Data", "\000V\000a\000n\000t\000r\000e\000k\000 \000D\000a\000t\000a\000");
// The hyphen between two spaces belongs to the text and is dropped from the name. In the wide form
// it takes three pairs, space, hyphen, space, the last of them closing the first literal.
const char* const Sonar_Dovrig_Low_Battery[NUMBER_OF_LANGUAGES] =
    TEXT27("Dovrig - Low Battery",
           "\000D\000o\000v\000r\000i\000g\000 \000-\000 \000L\000o\000w\000 "
           "\000B\000a\000t\000t\000e\000r\000y\000");
const char* const Sonar_VK_Side[NUMBER_OF_LANGUAGES] =
    TEXT27("VK Side", "\000V\000K\000 \000S\000i\000d\000e\000");
const char* const Sonar_Both[NUMBER_OF_LANGUAGES] = TEXT27("Both", "\000B\000o\000t\000h\000");
const char* const Sonar_VK_Range_Lines[NUMBER_OF_LANGUAGES] =
    TEXT27("VK Range Lines", "\000V\000K\000 \000R\000a\000n\000g\000e\000 \000L\000i\000n\000e\000s\000");
const char* const Sonar_VK_Range[NUMBER_OF_LANGUAGES] =
    TEXT27("VK Range", "\000V\000K\000 \000R\000a\000n\000g\000e\000");
const char* const Sonar_VK_Range_Offset[NUMBER_OF_LANGUAGES] = TEXT27(
    "VK Range Offset", "\000V\000K\000 \000R\000a\000n\000g\000e\000 \000O\000f\000f\000s\000e\000t\000");
const char* const Sonar_VK_Sensitivity[NUMBER_OF_LANGUAGES] =
    TEXT27("VK Sensitivity", "\000V\000K\000 \000S\000e\000n\000s\000i\000t\000i\000v\000i\000t\000y\000");
const char* const Sonar_WK_Enhance[NUMBER_OF_LANGUAGES] =
    TEXT27("WK Enhance", "\000W\000K\000 \000E\000n\000h\000a\000n\000c\000e\000");
const char* const Sonar_WK_Contrast[NUMBER_OF_LANGUAGES] =
    TEXT27("WK Contrast", "\000W\000K\000 \000C\000o\000n\000t\000r\000a\000s\000t\000");
const char* const Sonar_WK_Sensitivity[NUMBER_OF_LANGUAGES] =
    TEXT27("WK Sensitivity", "\000W\000K\000 \000S\000e\000n\000s\000i\000t\000i\000v\000i\000t\000y\000");
// Display frequency labels come in a plain and a CHIRP variant: Imaging, VK and WK here, 2D
// further down. CHIRP goes in the middle of the text, so the variant isn't the plain label with an
// ending added, and each one is written out in full.
const char* const Sonar_Imaging_Display_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("Imaging Display Frequency",
           "\000I\000m\000a\000g\000i\000n\000g\000 \000D\000i\000s\000p\000l\000a\000y\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Imaging_CHIRP_Display_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("Imaging CHIRP Display Frequency",
           "\000I\000m\000a\000g\000i\000n\000g\000 \000C\000H\000I\000R\000P\000 "
           "\000D\000i\000s\000p\000l\000a\000y\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_VK_Display_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("VK Display Frequency",
           "\000V\000K\000 \000D\000i\000s\000p\000l\000a\000y\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_VK_CHIRP_Display_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("VK CHIRP Display Frequency",
           "\000V\000K\000 \000C\000H\000I\000R\000P\000 \000D\000i\000s\000p\000l\000a\000y\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
// This text differs from Sonar_VK_Display_Frequency in its first letter alone, W (0x57) against V
// (0x56). When a VK table is copied to make a WK one, the name, the narrow text and the wide text
// all need the change; a missed one compiles and shows up in some languages only.
const char* const Sonar_WK_Display_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("WK Display Frequency",
           "\000W\000K\000 \000D\000i\000s\000p\000l\000a\000y\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_WK_CHIRP_Display_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("WK CHIRP Display Frequency",
           "\000W\000K\000 \000C\000H\000I\000R\000P\000 \000D\000i\000s\000p\000l\000a\000y\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_VK_Orientation[NUMBER_OF_LANGUAGES] =
    TEXT27("VK Orientation", "\000V\000K\000 \000O\000r\000i\000e\000n\000t\000a\000t\000i\000o\000n\000");
const char* const Sonar_Normal[NUMBER_OF_LANGUAGES] = TEXT27("Normal", "\000N\000o\000r\000m\000a\000l\000");
const char* const Sonar_Reverse[NUMBER_OF_LANGUAGES] =
    TEXT27("Reverse", "\000R\000e\000v\000e\000r\000s\000e\000");
const char* const Sonar_TVG_Adjust[NUMBER_OF_LANGUAGES] =
    TEXT27("TVG Adjust", "\000T\000V\000G\000 \000A\000d\000j\000u\000s\000t\000");
// The F before the number belongs to the name, as in Sonar_F200kHz_Adj; the text begins with the
// slash and goes on with the digits. The 11 characters take 24 bytes in the wide form.
const char* const Sonar_F462kHz_Adj[NUMBER_OF_LANGUAGES] =
    TEXT27("/462kHz Adj", "\000/\0004\0006\0002\000k\000H\000z\000 \000A\000d\000j\000");
const char* const Sonar_F262kHz_Adj[NUMBER_OF_LANGUAGES] =
    TEXT27("/262kHz Adj", "\000/\0002\0006\0002\000k\000H\000z\000 \000A\000d\000j\000");
const char* const Sonar_F800kHz_Adj[NUMBER_OF_LANGUAGES] =
    TEXT27("/800kHz Adj", "\000/\0008\0000\0000\000k\000H\000z\000 \000A\000d\000j\000");
const char* const Sonar_VK_Colors[NUMBER_OF_LANGUAGES] =
    TEXT27("VK Colors", "\000V\000K\000 \000C\000o\000l\000o\000r\000s\000");
const char* const Sonar_VK_Dynamic_Contrast[NUMBER_OF_LANGUAGES] = TEXT27(
    "VK Dynamic Contrast",
    "\000V\000K\000 \000D\000y\000n\000a\000m\000i\000c\000 \000C\000o\000n\000t\000r\000a\000s\000t\000");
const char* const Sonar_TwoD_Amplitude_Adjust[NUMBER_OF_LANGUAGES] =
    TEXT27("/2D Amplitude Adjust",
           "\000/\0002\000D\000 \000A\000m\000p\000l\000i\000t\000u\000d\000e\000 "
           "\000A\000d\000j\000u\000s\000t\000");
const char* const Sonar_WK_Colors[NUMBER_OF_LANGUAGES] =
    TEXT27("WK Colors", "\000W\000K\000 \000C\000o\000l\000o\000r\000s\000");
const char* const Sonar_WK_Dynamic_Contrast[NUMBER_OF_LANGUAGES] = TEXT27(
    "WK Dynamic Contrast",
    "\000W\000K\000 \000D\000y\000n\000a\000m\000i\000c\000 \000C\000o\000n\000t\000r\000a\000s\000t\000");
// This label has no leading slash, while the three numbered ones after it do. "/Max WK 3" is
// therefore not "Max WK" with a number added, and a test of the first characters doesn't group the
// four together.
const char* const Sonar_Max_WK[NUMBER_OF_LANGUAGES] = TEXT27("Max WK", "\000M\000a\000x\000 \000W\000K\000");
const char* const Sonar_Max_WK_3[NUMBER_OF_LANGUAGES] =
    TEXT27("/Max WK 3", "\000/\000M\000a\000x\000 \000W\000K\000 \0003\000");
const char* const Sonar_Max_WK_4[NUMBER_OF_LANGUAGES] =
    TEXT27("/Max WK 4", "\000/\000M\000a\000x\000 \000W\000K\000 \0004\000");
const char* const Sonar_Max_WK_5[NUMBER_OF_LANGUAGES] =
    TEXT27("/Max WK 5", "\000/\000M\000a\000x\000 \000W\000K\000 \0005\000");
const char* const Sonar_VK_Background_Pinging[NUMBER_OF_LANGUAGES] =
    TEXT27("VK Background Pinging",
           "\000V\000K\000 \000B\000a\000c\000k\000g\000r\000o\000u\000n\000d\000 "
           "\000P\000i\000n\000g\000i\000n\000g\000");
const char* const Sonar_Digital_Depth_Source[NUMBER_OF_LANGUAGES] =
    TEXT27("Digital Depth Source",
           "\000D\000i\000g\000i\000t\000a\000l\000 \000D\000e\000p\000t\000h\000 "
           "\000S\000o\000u\000r\000c\000e\000");
const char* const Sonar_TwoD_Element[NUMBER_OF_LANGUAGES] =
    TEXT27("2D Element", "\0002\000D\000 \000E\000l\000e\000m\000e\000n\000t\000");
const char* const Sonar_WK_Pings[NUMBER_OF_LANGUAGES] =
    TEXT27("WK Pings", "\000W\000K\000 \000P\000i\000n\000g\000s\000");
// No spaces round the plus here, unlike in the rotating combinations: 5 characters, 12 wide bytes.
// Plus in the name stands for the sign.
const char* const Sonar_TwoD_Plus_WK[NUMBER_OF_LANGUAGES] = TEXT27("2D+WK", "\0002\000D\000+\000W\000K\000");
const char* const Sonar_WK[NUMBER_OF_LANGUAGES] = TEXT27("WK", "\000W\000K\000");
const char* const Sonar_Freq_455kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("455 kHz", "\0004\0005\0005\000 \000k\000H\000z\000");
const char* const Sonar_Freq_262kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("262kHz", "\0002\0006\0002\000k\000H\000z\000");
const char* const Sonar_Freq_800kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("800 kHz", "\0008\0000\0000\000 \000k\000H\000z\000");
const char* const Sonar_ZAVN[NUMBER_OF_LANGUAGES] = TEXT27("ZAVN", "\000Z\000A\000V\000N\000");
// Repeats Sonar_Freq_455kHz and adds CHIRP at the end. As the shorter text is an exact start of
// this one, a comparison limited to 7 characters takes them for equal; compare up to the end mark.
const char* const Sonar_Freq_455kHz_CHIRP[NUMBER_OF_LANGUAGES] =
    TEXT27("455 kHz CHIRP", "\0004\0005\0005\000 \000k\000H\000z\000 \000C\000H\000I\000R\000P\000");
const char* const Sonar_Freq_800kHz_CHIRP[NUMBER_OF_LANGUAGES] =
    TEXT27("800 kHz CHIRP", "\0008\0000\0000\000 \000k\000H\000z\000 \000C\000H\000I\000R\000P\000");
const char* const Sonar_ZAVN_CHIRP[NUMBER_OF_LANGUAGES] =
    TEXT27("ZAVN CHIRP", "\000Z\000A\000V\000N\000 \000C\000H\000I\000R\000P\000");
// This isn't Sonar_Freq_262kHz with an ending: that text is written 262kHz, this one has a space
// before the unit. Adding CHIRP to the plain label at run time would give a different result from
// this table.
const char* const Sonar_Freq_262kHz_CHIRP[NUMBER_OF_LANGUAGES] =
    TEXT27("262 kHz CHIRP", "\0002\0006\0002\000 \000k\000H\000z\000 \000C\000H\000I\000R\000P\000");
const char* const Sonar_CHIRP_Configuration[NUMBER_OF_LANGUAGES] = TEXT27(
    "CHIRP Configuration",
    "\000C\000H\000I\000R\000P\000 \000C\000o\000n\000f\000i\000g\000u\000r\000a\000t\000i\000o\000n\000");
const char* const Sonar_Local_CHIRP_Configuration_Reset[NUMBER_OF_LANGUAGES] = TEXT27(
    "Local CHIRP Configuration Reset",
    "\000L\000o\000c\000a\000l\000 \000C\000H\000I\000R\000P\000 "
    "\000C\000o\000n\000f\000i\000g\000u\000r\000a\000t\000i\000o\000n\000 \000R\000e\000s\000e\000t\000");
// Four CHIRP Mode labels follow one another, for Imaging, WK, VK and 2D, and they differ in the
// first word alone. The tables all have the same type, so the compiler accepts a wrong one without
// a word; the prefix in the name is the thing to check.
const char* const Sonar_Imaging_CHIRP_Mode[NUMBER_OF_LANGUAGES] =
    TEXT27("Imaging CHIRP Mode",
           "\000I\000m\000a\000g\000i\000n\000g\000 \000C\000H\000I\000R\000P\000 \000M\000o\000d\000e\000");
const char* const Sonar_WK_CHIRP_Mode[NUMBER_OF_LANGUAGES] =
    TEXT27("WK CHIRP Mode", "\000W\000K\000 \000C\000H\000I\000R\000P\000 \000M\000o\000d\000e\000");
const char* const Sonar_VK_CHIRP_Mode[NUMBER_OF_LANGUAGES] =
    TEXT27("VK CHIRP Mode", "\000V\000K\000 \000C\000H\000I\000R\000P\000 \000M\000o\000d\000e\000");
const char* const Sonar_TwoD_CHIRP_Mode[NUMBER_OF_LANGUAGES] =
    TEXT27("2D CHIRP Mode", "\0002\000D\000 \000C\000H\000I\000R\000P\000 \000M\000o\000d\000e\000");
// Five labels end in CHIRP Frequency Spectrum: 2D, Imaging, WK, VK and 360. They are separate
// literals, so a new term for the shared ending means ten edits, a narrow and a wide one in each
// table.
const char* const Sonar_TwoD_CHIRP_Frequency_Spectrum[NUMBER_OF_LANGUAGES] =
    TEXT27("2D CHIRP Frequency Spectrum",
           "\0002\000D\000 \000C\000H\000I\000R\000P\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000 "
           "\000S\000p\000e\000c\000t\000r\000u\000m\000");
const char* const Sonar_Imaging_CHIRP_Frequency_Spectrum[NUMBER_OF_LANGUAGES] =
    TEXT27("Imaging CHIRP Frequency Spectrum",
           "\000I\000m\000a\000g\000i\000n\000g\000 \000C\000H\000I\000R\000P\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000 \000S\000p\000e\000c\000t\000r\000u\000m\000");
const char* const Sonar_WK_CHIRP_Frequency_Spectrum[NUMBER_OF_LANGUAGES] =
    TEXT27("WK CHIRP Frequency Spectrum",
           "\000W\000K\000 \000C\000H\000I\000R\000P\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000 "
           "\000S\000p\000e\000c\000t\000r\000u\000m\000");
const char* const Sonar_VK_CHIRP_Frequency_Spectrum[NUMBER_OF_LANGUAGES] =
    TEXT27("VK CHIRP Frequency Spectrum",
           "\000V\000K\000 \000C\000H\000I\000R\000P\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000 "
           "\000S\000p\000e\000c\000t\000r\000u\000m\000");
// The name turns the order round: Spectrum comes first, then 360 and CHIRP, while the text begins
// with 360. A search for names that end in Frequency_Spectrum finds the four tables before this
// one but not this. The next table, Sonar_Display_360_CHIRP, is named in the same way.
const char* const Sonar_Spectrum_360_CHIRP[NUMBER_OF_LANGUAGES] =
    TEXT27("360 CHIRP Frequency Spectrum",
           "\0003\0006\0000\000 \000C\000H\000I\000R\000P\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000 \000S\000p\000e\000c\000t\000r\000u\000m\000");
const char* const Sonar_Display_360_CHIRP[NUMBER_OF_LANGUAGES] =
    TEXT27("360 CHIRP Display Frequency",
           "\0003\0006\0000\000 \000C\000H\000I\000R\000P\000 \000D\000i\000s\000p\000l\000a\000y\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
// First of 18 pairs of Start and End labels; the last is Sonar_R360ZAVN_End_Frequency. The two
// texts of a pair differ in that one word, so the End text is two characters shorter. The tables
// are of one type and swapping the two compiles, so check both names when wiring up a pair.
const char* const Sonar_Low_Start_Frequency[NUMBER_OF_LANGUAGES] = TEXT27(
    "Low Start Frequency",
    "\000L\000o\000w\000 \000S\000t\000a\000r\000t\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Low_End_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("Low End Frequency",
           "\000L\000o\000w\000 \000E\000n\000d\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Medium_Start_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("Medium Start Frequency",
           "\000M\000e\000d\000i\000u\000m\000 \000S\000t\000a\000r\000t\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Medium_End_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("Medium End Frequency",
           "\000M\000e\000d\000i\000u\000m\000 \000E\000n\000d\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_High_Start_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("High Start Frequency",
           "\000H\000i\000g\000h\000 \000S\000t\000a\000r\000t\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_High_End_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("High End Frequency",
           "\000H\000i\000g\000h\000 \000E\000n\000d\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
// The name shortens (455 kHz) to 455; the text keeps the brackets and the space before the unit.
// That makes 30 characters or 62 wide bytes, against 20 and 42 for Sonar_High_Start_Frequency,
// which is a label of its own.
const char* const Sonar_High455_Start_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("High (455 kHz) Start Frequency",
           "\000H\000i\000g\000h\000 \000(\0004\0005\0005\000 \000k\000H\000z\000)\000 "
           "\000S\000t\000a\000r\000t\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_High455_End_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("High (455 kHz) End Frequency",
           "\000H\000i\000g\000h\000 \000(\0004\0005\0005\000 \000k\000H\000z\000)\000 \000E\000n\000d\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
// Ice15 in the name is 15 and the byte 0xBA in the text; the word Ice isn't shown. The wide
// literal is also broken after \xBA, and its next piece starts with \000, the high byte of the
// space. The 19 characters take 20 bytes narrow and 40 wide.
const char* const Sonar_Ice15_Start_Frequency[NUMBER_OF_LANGUAGES] = TEXT27(
    "15\xBA"
    " Start Frequency",
    "\0001\0005\000\xBA"
    "\000 \000S\000t\000a\000r\000t\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
// If the space before End were taken out, the break in the literal would become essential: \xBAE
// in one piece is a single escape whose value is too large for a char. Keep the break when editing
// the words.
const char* const Sonar_Ice15_End_Frequency[NUMBER_OF_LANGUAGES] = TEXT27(
    "15\xBA"
    " End Frequency",
    "\0001\0005\000\xBA"
    "\000 \000E\000n\000d\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Ice21_Start_Frequency[NUMBER_OF_LANGUAGES] = TEXT27(
    "21\xBA"
    " Start Frequency",
    "\0002\0001\000\xBA"
    "\000 \000S\000t\000a\000r\000t\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Ice21_End_Frequency[NUMBER_OF_LANGUAGES] = TEXT27(
    "21\xBA"
    " End Frequency",
    "\0002\0001\000\xBA"
    "\000 \000E\000n\000d\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
// The first seven characters repeat Sonar_Cone_15_21, including both 0xBA bytes. The narrow
// literal is broken after each of them, giving three pieces that join to 23 characters: 24 bytes
// narrow, 48 wide.
const char* const Sonar_Ice15_21_Start_Frequency[NUMBER_OF_LANGUAGES] = TEXT27(
    "15\xBA"
    "-21\xBA"
    " Start Frequency",
    "\0001\0005\000\xBA"
    "\000-\0002\0001\000\xBA"
    "\000 \000S\000t\000a\000r\000t\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Ice15_21_End_Frequency[NUMBER_OF_LANGUAGES] = TEXT27(
    "15\xBA"
    "-21\xBA"
    " End Frequency",
    "\0001\0005\000\xBA"
    "\000-\0002\0001\000\xBA"
    "\000 \000E\000n\000d\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Full_Start_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("Full Start Frequency",
           "\000F\000u\000l\000l\000 \000S\000t\000a\000r\000t\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Full_End_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("Full End Frequency",
           "\000F\000u\000l\000l\000 \000E\000n\000d\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
// The text puts the frequency first, the name puts it after WK; the Imaging455 and VK455 tables
// below do the same. Sorted by text, the 455 kHz labels of different kinds come together; sorted
// by name, each kind stays together.
const char* const Sonar_WK455_Start_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("455 kHz WK Start Frequency",
           "\0004\0005\0005\000 \000k\000H\000z\000 \000W\000K\000 \000S\000t\000a\000r\000t\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_WK455_End_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("455 kHz WK End Frequency",
           "\0004\0005\0005\000 \000k\000H\000z\000 \000W\000K\000 \000E\000n\000d\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_WK800_Start_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("800 kHz WK Start Frequency",
           "\0008\0000\0000\000 \000k\000H\000z\000 \000W\000K\000 \000S\000t\000a\000r\000t\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_WK800_End_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("800 kHz WK End Frequency",
           "\0008\0000\0000\000 \000k\000H\000z\000 \000W\000K\000 \000E\000n\000d\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
// ZAVN stands where the neighbouring labels have 455 kHz or 800 kHz. It is four characters against
// seven, so this text has 23 characters and the 455 kHz one 26.
const char* const Sonar_WKZAVN_Start_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("ZAVN WK Start Frequency",
           "\000Z\000A\000V\000N\000 \000W\000K\000 \000S\000t\000a\000r\000t\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_WKZAVN_End_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("ZAVN WK End Frequency",
           "\000Z\000A\000V\000N\000 \000W\000K\000 \000E\000n\000d\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
// With 31 characters, this label and its 800 kHz counterpart are the longest of the Start and End
// group. A column or buffer for the group has to allow for them: 32 bytes narrow, 64 wide.
const char* const Sonar_Imaging455_Start_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("455 kHz Imaging Start Frequency",
           "\0004\0005\0005\000 \000k\000H\000z\000 \000I\000m\000a\000g\000i\000n\000g\000 "
           "\000S\000t\000a\000r\000t\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Imaging455_End_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("455 kHz Imaging End Frequency",
           "\0004\0005\0005\000 \000k\000H\000z\000 \000I\000m\000a\000g\000i\000n\000g\000 "
           "\000E\000n\000d\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Imaging800_Start_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("800 kHz Imaging Start Frequency",
           "\0008\0000\0000\000 \000k\000H\000z\000 \000I\000m\000a\000g\000i\000n\000g\000 "
           "\000S\000t\000a\000r\000t\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Imaging800_End_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("800 kHz Imaging End Frequency",
           "\0008\0000\0000\000 \000k\000H\000z\000 \000I\000m\000a\000g\000i\000n\000g\000 "
           "\000E\000n\000d\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
// The one difference from Sonar_WK455_Start_Frequency is the V at character 8, counted from 0. In
// the wide form, character i lies at byte 2 * i + 1, so the differing byte is number 17, after a
// zero at 16.
const char* const Sonar_VK455_Start_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("455 kHz VK Start Frequency",
           "\0004\0005\0005\000 \000k\000H\000z\000 \000V\000K\000 \000S\000t\000a\000r\000t\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_VK455_End_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("455 kHz VK End Frequency",
           "\0004\0005\0005\000 \000k\000H\000z\000 \000V\000K\000 \000E\000n\000d\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_VK800_Start_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("800 kHz VK Start Frequency",
           "\0008\0000\0000\000 \000k\000H\000z\000 \000V\000K\000 \000S\000t\000a\000r\000t\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_VK800_End_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("800 kHz VK End Frequency",
           "\0008\0000\0000\000 \000k\000H\000z\000 \000V\000K\000 \000E\000n\000d\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_VKZAVN_Start_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("ZAVN VK Start Frequency",
           "\000Z\000A\000V\000N\000 \000V\000K\000 \000S\000t\000a\000r\000t\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_VKZAVN_End_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("ZAVN VK End Frequency",
           "\000Z\000A\000V\000N\000 \000V\000K\000 \000E\000n\000d\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
// The text holds two numbers side by side, 455 with its unit and 360 without one. The underscore
// in R360_455 keeps them apart in the name; R360ZAVN below needs none. Names built by a macro from
// such parts would have to allow for both spellings.
const char* const Sonar_R360_455_Start_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("455 kHz 360 Start Frequency",
           "\0004\0005\0005\000 \000k\000H\000z\000 \0003\0006\0000\000 \000S\000t\000a\000r\000t\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_R360_455_End_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("455 kHz 360 End Frequency",
           "\0004\0005\0005\000 \000k\000H\000z\000 \0003\0006\0000\000 \000E\000n\000d\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_R360ZAVN_Start_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("ZAVN 360 Start Frequency",
           "\000Z\000A\000V\000N\000 \0003\0006\0000\000 \000S\000t\000a\000r\000t\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_R360ZAVN_End_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("ZAVN 360 End Frequency",
           "\000Z\000A\000V\000N\000 \0003\0006\0000\000 \000E\000n\000d\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
// Belongs with the display labels that begin at Sonar_Imaging_Display_Frequency, though it stands
// after the Start and End group. The order of the tables has no effect: each one is reached by its
// name, so an entry can be moved without touching its users.
const char* const Sonar_TwoD_Display_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("2D Display Frequency",
           "\0002\000D\000 \000D\000i\000s\000p\000l\000a\000y\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_TwoD_CHIRP_Display_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("2D CHIRP Display Frequency",
           "\0002\000D\000 \000C\000H\000I\000R\000P\000 \000D\000i\000s\000p\000l\000a\000y\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Freq_83kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("83 kHz", "\0008\0003\000 \000k\000H\000z\000");
const char* const Sonar_Freq_200kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("200 kHz", "\0002\0000\0000\000 \000k\000H\000z\000");
// The two frequencies share one unit, and the slash between them is an underscore in the name. The
// text ends in the same words as Sonar_Freq_200kHz, so a search for 200 kHz inside a text also
// hits this table and Sonar_Freq_50_200kHz.
const char* const Sonar_Freq_83_200kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("83/200 kHz", "\0008\0003\000/\0002\0000\0000\000 \000k\000H\000z\000");
const char* const Sonar_Freq_50kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("50 kHz", "\0005\0000\000 \000k\000H\000z\000");
const char* const Sonar_Freq_50_200kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("50/200 kHz", "\0005\0000\000/\0002\0000\0000\000 \000k\000H\000z\000");
const char* const Sonar_Low_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("Low Frequency", "\000L\000o\000w\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Medium_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("Medium Frequency",
           "\000M\000e\000d\000i\000u\000m\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_High_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("High Frequency", "\000H\000i\000g\000h\000 \000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
// Here the slash has a space on either side, unlike the one in 83/200 kHz, so it takes three pairs
// in the wide form. The text has 23 characters and 48 wide bytes. The name drops the slash and
// leaves a single underscore.
const char* const Sonar_Medium_High_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("Medium / High Frequency",
           "\000M\000e\000d\000i\000u\000m\000 \000/\000 \000H\000i\000g\000h\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Low_High_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("Low / High Frequency",
           "\000L\000o\000w\000 \000/\000 \000H\000i\000g\000h\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_High455_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("High (455 kHz) Frequency",
           "\000H\000i\000g\000h\000 \000(\0004\0005\0005\000 \000k\000H\000z\000)\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
// The lower band is named first, as in the Low / High and Medium / High labels. The order is part
// of a fixed text, so code that looks a combination up has to bring its two bands into this order
// first.
const char* const Sonar_Low_Medium_Frequency[NUMBER_OF_LANGUAGES] =
    TEXT27("Low / Medium Frequency",
           "\000L\000o\000w\000 \000/\000 \000M\000e\000d\000i\000u\000m\000 "
           "\000F\000r\000e\000q\000u\000e\000n\000c\000y\000");
const char* const Sonar_Full[NUMBER_OF_LANGUAGES] = TEXT27("Full", "\000F\000u\000l\000l\000");
const char* const Sonar_Display_Spectrum[NUMBER_OF_LANGUAGES] =
    TEXT27("Display Spectrum",
           "\000D\000i\000s\000p\000l\000a\000y\000 \000S\000p\000e\000c\000t\000r\000u\000m\000");
// Low and Medium each have one label with Sensitivity and another with Gain, and the tables say
// nothing about which applies. The caller chooses, and should take both bands from the same set so
// that the wording on screen agrees.
const char* const Sonar_Low_Sensitivity_Offset[NUMBER_OF_LANGUAGES] =
    TEXT27("Low Sensitivity Offset",
           "\000L\000o\000w\000 \000S\000e\000n\000s\000i\000t\000i\000v\000i\000t\000y\000 "
           "\000O\000f\000f\000s\000e\000t\000");
const char* const Sonar_Low_Gain_Offset[NUMBER_OF_LANGUAGES] = TEXT27(
    "Low Gain Offset", "\000L\000o\000w\000 \000G\000a\000i\000n\000 \000O\000f\000f\000s\000e\000t\000");
const char* const Sonar_Medium_Sensitivity_Offset[NUMBER_OF_LANGUAGES] =
    TEXT27("Medium Sensitivity Offset",
           "\000M\000e\000d\000i\000u\000m\000 \000S\000e\000n\000s\000i\000t\000i\000v\000i\000t\000y\000 "
           "\000O\000f\000f\000s\000e\000t\000");
const char* const Sonar_Medium_Gain_Offset[NUMBER_OF_LANGUAGES] =
    TEXT27("Medium Gain Offset",
           "\000M\000e\000d\000i\000u\000m\000 \000G\000a\000i\000n\000 \000O\000f\000f\000s\000e\000t\000");
// The longest of the offset labels: 33 characters, 34 bytes narrow and 68 wide. The brackets and
// the unit with its space are written as in Sonar_High455_Frequency, while the name has just 455.
const char* const Sonar_High455_Sensitivity_Offset[NUMBER_OF_LANGUAGES] =
    TEXT27("High (455 kHz) Sensitivity Offset",
           "\000H\000i\000g\000h\000 \000(\0004\0005\0005\000 \000k\000H\000z\000)\000 "
           "\000S\000e\000n\000s\000i\000t\000i\000v\000i\000t\000y\000 \000O\000f\000f\000s\000e\000t\000");
// The name leads with the quantity, the text with the frequency, the reverse of
// Sonar_Low_Sensitivity_Offset, whose name follows its text. Number and unit are joined as in the
// cutoff labels, so 50kHz here and 50 kHz in Sonar_Freq_50kHz are different strings.
const char* const Sonar_Sensitivity_50kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("50kHz Sensitivity",
           "\0005\0000\000k\000H\000z\000 \000S\000e\000n\000s\000i\000t\000i\000v\000i\000t\000y\000");
const char* const Sonar_Gain_50kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("50kHz Gain", "\0005\0000\000k\000H\000z\000 \000G\000a\000i\000n\000");
const char* const Sonar_Sensitivity_83kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("83kHz Sensitivity",
           "\0008\0003\000k\000H\000z\000 \000S\000e\000n\000s\000i\000t\000i\000v\000i\000t\000y\000");
const char* const Sonar_Gain_83kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("83kHz Gain", "\0008\0003\000k\000H\000z\000 \000G\000a\000i\000n\000");
// A quick check for a wide form written by hand: it must hold one \000 more than the text has
// characters. Here 18 characters need 19 of them, and with the zero added by the compiler the
// array is 38 bytes long.
const char* const Sonar_Sensitivity_455kHz[NUMBER_OF_LANGUAGES] =
    TEXT27("455kHz Sensitivity",
           "\0004\0005\0005\000k\000H\000z\000 \000S\000e\000n\000s\000i\000t\000i\000v\000i\000t\000y\000");

/*
 * Defines the constant pointer tables that turn a language number into a displayed text, filling
 * each through one macro from a narrow and a wide spelling of the same phrase. A caller indexes a
 * table and must then read the bytes in that language's form, since the pointer type is char for
 * both. The include matters for linkage: a const array at namespace scope is internal in C++
 * unless an extern declaration is visible, so without it other units could not link to these
 * tables. Nothing runs here: the tables are constant-initialised, ready before any static
 * constructor.
 */
#include "texts/u_text_view.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

// In the wide spelling the last written \0 and the zero that ends every literal form the 16-bit
// terminator: "Views" takes 5 * 2 + 2 = 12 bytes, from 00 56 to 00 73 and then 00 00. Without that
// written \0 a 16-bit reader would run past the literal.
const char* const Views[NUMBER_OF_LANGUAGES] = TEXT27("Views", "\0V\0i\0e\0w\0s\0");
const char* const Hidden[NUMBER_OF_LANGUAGES] = TEXT27("Hidden", "\0H\0i\0d\0d\0e\0n\0");
const char* const Visible[NUMBER_OF_LANGUAGES] = TEXT27("Visible", "\0V\0i\0s\0i\0b\0l\0e\0");
// A space needs its own zero byte like a letter. \0 is an octal escape that also swallows
// following digits 0 to 7, so a wide text holding "1" must be written \0001, as \01 is a single
// byte.
const char* const Active_Pane[NUMBER_OF_LANGUAGES] =
    TEXT27("Active Pane", "\0A\0c\0t\0i\0v\0e\0 \0P\0a\0n\0e\0");
const char* const Split_Position[NUMBER_OF_LANGUAGES] =
    TEXT27("Split Position", "\0S\0p\0l\0i\0t\0 \0P\0o\0s\0i\0t\0i\0o\0n\0");
const char* const Left[NUMBER_OF_LANGUAGES] = TEXT27("Left", "\0L\0e\0f\0t\0");
const char* const Right[NUMBER_OF_LANGUAGES] = TEXT27("Right", "\0R\0i\0g\0h\0t\0");
const char* const Upper[NUMBER_OF_LANGUAGES] = TEXT27("Upper", "\0U\0p\0p\0e\0r\0");
const char* const Lower[NUMBER_OF_LANGUAGES] = TEXT27("Lower", "\0L\0o\0w\0e\0r\0");
const char* const Light[NUMBER_OF_LANGUAGES] = TEXT27("Light", "\0L\0i\0g\0h\0t\0");
const char* const Color_Palette[NUMBER_OF_LANGUAGES] =
    TEXT27("Color Palette", "\0C\0o\0l\0o\0r\0 \0P\0a\0l\0e\0t\0t\0e\0");
const char* const Ice_Fishing_Mode[NUMBER_OF_LANGUAGES] =
    TEXT27("Ice Fishing Mode", "\0I\0c\0e\0 \0F\0i\0s\0h\0i\0n\0g\0 \0M\0o\0d\0e\0");
const char* const Dovrig[NUMBER_OF_LANGUAGES] =
    TEXT27("Bluetooth Dovrig", "\0B\0l\0u\0e\0t\0o\0o\0t\0h\0 \0D\0o\0v\0r\0i\0g\0");
const char* const Auto_Up[NUMBER_OF_LANGUAGES] = TEXT27("Auto Up", "\0A\0u\0t\0o\0 \0U\0p\0");
const char* const Sonar[NUMBER_OF_LANGUAGES] = TEXT27("Sonar", "\0S\0o\0n\0a\0r\0");
const char* const Jig_Charge[NUMBER_OF_LANGUAGES] = TEXT27("Jig Charge", "\0J\0i\0g\0 \0C\0h\0a\0r\0g\0e\0");
const char* const Dim[NUMBER_OF_LANGUAGES] = TEXT27("Dim", "\0D\0i\0m\0");
const char* const Night_Mode[NUMBER_OF_LANGUAGES] = TEXT27("Night Mode", "\0N\0i\0g\0h\0t\0 \0M\0o\0d\0e\0");
const char* const Standby[NUMBER_OF_LANGUAGES] = TEXT27("Standby", "\0S\0t\0a\0n\0d\0b\0y\0");
// U_TEXT_WideText gives the same layout: "On" has N = 3 and becomes the six bytes 00 4F 00 6E 00
// 00, just as this literal does with its closing zero.
const char* const On[NUMBER_OF_LANGUAGES] = TEXT27("On", "\0O\0n\0");
const char* const Off[NUMBER_OF_LANGUAGES] = TEXT27("Off", "\0O\0f\0f\0");
const char* const Background[NUMBER_OF_LANGUAGES] = TEXT27("Background", "\0B\0a\0c\0k\0g\0r\0o\0u\0n\0d\0");
// The wide text is two adjacent literals, which join without a zero between them. The break falls
// after a complete pair, so the high and low bytes stay in step. At 37 characters this is the
// longest text here: 38 bytes narrow, 76 wide, terminators included.
const char* const Press_and_hold_to_power_unit_Off[NUMBER_OF_LANGUAGES] =
    TEXT27("Press and hold POWER to turn unit Off",
           "\0P\0r\0e\0s\0s\0 \0a\0n\0d\0 \0h\0o\0l\0d\0 \0P\0O\0W\0E\0R\0 \0t\0o\0 \0t\0u\0r\0n\0 "
           "\0u\0n\0i\0t\0 \0O\0f\0f\0");
const char* const Add[NUMBER_OF_LANGUAGES] = TEXT27("Add", "\0A\0d\0d\0");
const char* const sec[NUMBER_OF_LANGUAGES] = TEXT27("sec", "\0s\0e\0c\0");
const char* const Exit[NUMBER_OF_LANGUAGES] = TEXT27("Exit", "\0E\0x\0i\0t\0");
// The key's name is spelled inside the phrase and not taken from the Exit table, so renaming the
// key means editing both, in both spellings.
const char* const Press_exit_to_leave_demo[NUMBER_OF_LANGUAGES] = TEXT27(
    "Press EXIT to leave demo", "\0P\0r\0e\0s\0s\0 \0E\0X\0I\0T\0 \0t\0o\0 \0l\0e\0a\0v\0e\0 \0d\0e\0m\0o\0");
const char* const Press_for_more_information[NUMBER_OF_LANGUAGES] =
    TEXT27("Press > for more information",
           "\0P\0r\0e\0s\0s\0 \0>\0 \0f\0o\0r\0 \0m\0o\0r\0e\0 \0i\0n\0f\0o\0r\0m\0a\0t\0i\0o\0n\0");
const char* const Demo_Balloons[NUMBER_OF_LANGUAGES] =
    TEXT27("Demo Balloons", "\0D\0e\0m\0o\0 \0B\0a\0l\0l\0o\0o\0n\0s\0");
const char* const ScreenCapture_View[NUMBER_OF_LANGUAGES] =
    TEXT27("Screen Snapshot View", "\0S\0c\0r\0e\0e\0n\0 \0S\0n\0a\0p\0s\0h\0o\0t\0 \0V\0i\0e\0w\0");
const char* const Snapshot_Not_Saved[NUMBER_OF_LANGUAGES] =
    TEXT27("Snapshot Not Saved", "\0S\0n\0a\0p\0s\0h\0o\0t\0 \0N\0o\0t\0 \0S\0a\0v\0e\0d\0");
const char* const No_Images_Found[NUMBER_OF_LANGUAGES] =
    TEXT27("No Images Found", "\0N\0o\0 \0I\0m\0a\0g\0e\0s\0 \0F\0o\0u\0n\0d\0");
const char* const Playback_Paused[NUMBER_OF_LANGUAGES] =
    TEXT27("Playback Paused", "\0P\0l\0a\0y\0b\0a\0c\0k\0 \0P\0a\0u\0s\0e\0d\0");
// Phrases are stored whole, not joined from words, so a translation may change the word order
// within its own entry.
const char* const Start_Recording[NUMBER_OF_LANGUAGES] =
    TEXT27("Start Recording", "\0S\0t\0a\0r\0t\0 \0R\0e\0c\0o\0r\0d\0i\0n\0g\0");
const char* const Stop_Recording[NUMBER_OF_LANGUAGES] =
    TEXT27("Stop Recording", "\0S\0t\0o\0p\0 \0R\0e\0c\0o\0r\0d\0i\0n\0g\0");
const char* const Stop_Playback[NUMBER_OF_LANGUAGES] =
    TEXT27("Stop Playback", "\0S\0t\0o\0p\0 \0P\0l\0a\0y\0b\0a\0c\0k\0");
const char* const Playback_Speed[NUMBER_OF_LANGUAGES] =
    TEXT27("Playback Speed", "\0P\0l\0a\0y\0b\0a\0c\0k\0 \0S\0p\0e\0e\0d\0");
const char* const Delete_Image[NUMBER_OF_LANGUAGES] =
    TEXT27("Delete Image", "\0D\0e\0l\0e\0t\0e\0 \0I\0m\0a\0g\0e\0");
const char* const Delete_Recording[NUMBER_OF_LANGUAGES] =
    TEXT27("Delete Recording", "\0D\0e\0l\0e\0t\0e\0 \0R\0e\0c\0o\0r\0d\0i\0n\0g\0");
const char* const Delete_All_Images[NUMBER_OF_LANGUAGES] =
    TEXT27("Delete All Images", "\0D\0e\0l\0e\0t\0e\0 \0A\0l\0l\0 \0I\0m\0a\0g\0e\0s\0");
const char* const Delete_All_Recordings[NUMBER_OF_LANGUAGES] =
    TEXT27("Delete All Recordings", "\0D\0e\0l\0e\0t\0e\0 \0A\0l\0l\0 \0R\0e\0c\0o\0r\0d\0i\0n\0g\0s\0");
const char* const Screen_Capture_Waypoint[NUMBER_OF_LANGUAGES] = TEXT27(
    "Screen Snapshot Waypoint", "\0S\0c\0r\0e\0e\0n\0 \0S\0n\0a\0p\0s\0h\0o\0t\0 \0W\0a\0y\0p\0o\0i\0n\0t\0");
// The leading slash is part of the text in both forms; skipping it means advancing one byte in the
// narrow form but two in the wide one.
const char* const Simulation_Playback_Messages[NUMBER_OF_LANGUAGES] =
    TEXT27("/Simulation Playback Messages",
           "\0/\0S\0i\0m\0u\0l\0a\0t\0i\0o\0n\0 \0P\0l\0a\0y\0b\0a\0c\0k\0 \0M\0e\0s\0s\0a\0g\0e\0s\0");
const char* const Recording_Banner[NUMBER_OF_LANGUAGES] =
    TEXT27("Recording", "\0R\0e\0c\0o\0r\0d\0i\0n\0g\0");
const char* const None_Text[NUMBER_OF_LANGUAGES] = TEXT27("None", "\0N\0o\0n\0e\0");
const char* const Label_Name[NUMBER_OF_LANGUAGES] = TEXT27("Name", "\0N\0a\0m\0e\0");
const char* const Label_Current_Ping[NUMBER_OF_LANGUAGES] =
    TEXT27("Current Ping", "\0C\0u\0r\0r\0e\0n\0t\0 \0P\0i\0n\0g\0");
const char* const Label_Average_Ping[NUMBER_OF_LANGUAGES] =
    TEXT27("Average Ping", "\0A\0v\0e\0r\0a\0g\0e\0 \0P\0i\0n\0g\0");
const char* const Label_Remaining[NUMBER_OF_LANGUAGES] = TEXT27("Remaining", "\0R\0e\0m\0a\0i\0n\0i\0n\0g\0");
const char* const Label_Latitude[NUMBER_OF_LANGUAGES] = TEXT27("Latitude", "\0L\0a\0t\0i\0t\0u\0d\0e\0");
const char* const Label_Longitude[NUMBER_OF_LANGUAGES] = TEXT27("Longitude", "\0L\0o\0n\0g\0i\0t\0u\0d\0e\0");
// The macro gives one narrow text to indices 0 to 21, so translating a single language means
// writing out that table's initialisers in index order.
const char* const Label_Created[NUMBER_OF_LANGUAGES] = TEXT27("Created", "\0C\0r\0e\0a\0t\0e\0d\0");

/*
 * Declares the text tables for use by other units; the definitions include this header too, so a
 * differing type or bound fails to compile. A use is a plain array lookup by language number, with
 * no function, lock or fallback in between. The tables are read-only and shared, so tasks may read
 * them at the same time.
 */
#pragma once
// User texts of the view and display tasks: one text per language number, English first; the
// languages 22 to 26 hold the wide form.

#include "runtime/model.h"

// The index must lie in 0 to NUMBER_OF_LANGUAGES - 1; nothing checks it. Both the characters and
// the pointers are const, so a text cannot be replaced at run time.
extern const char* const Views[NUMBER_OF_LANGUAGES];
extern const char* const Hidden[NUMBER_OF_LANGUAGES];
extern const char* const Visible[NUMBER_OF_LANGUAGES];
extern const char* const Active_Pane[NUMBER_OF_LANGUAGES];
extern const char* const Split_Position[NUMBER_OF_LANGUAGES];
extern const char* const Left[NUMBER_OF_LANGUAGES];
extern const char* const Right[NUMBER_OF_LANGUAGES];
extern const char* const Upper[NUMBER_OF_LANGUAGES];
extern const char* const Lower[NUMBER_OF_LANGUAGES];
// The display task and its power-key menu.
extern const char* const Light[NUMBER_OF_LANGUAGES];
extern const char* const Color_Palette[NUMBER_OF_LANGUAGES];
extern const char* const Ice_Fishing_Mode[NUMBER_OF_LANGUAGES];
// The shown text is longer than the name: "Bluetooth Dovrig". Take widths from the text, not from
// the identifier.
extern const char* const Dovrig[NUMBER_OF_LANGUAGES];
extern const char* const Auto_Up[NUMBER_OF_LANGUAGES];
extern const char* const Sonar[NUMBER_OF_LANGUAGES];
extern const char* const Jig_Charge[NUMBER_OF_LANGUAGES];
extern const char* const Dim[NUMBER_OF_LANGUAGES];
extern const char* const Night_Mode[NUMBER_OF_LANGUAGES];
extern const char* const Standby[NUMBER_OF_LANGUAGES];
// These short names are in the global namespace: a local variable called On or Off hides the
// table, and another global definition of the name clashes with it.
extern const char* const On[NUMBER_OF_LANGUAGES];
extern const char* const Off[NUMBER_OF_LANGUAGES];
extern const char* const Background[NUMBER_OF_LANGUAGES];
extern const char* const Press_and_hold_to_power_unit_Off[NUMBER_OF_LANGUAGES];
extern const char* const Add[NUMBER_OF_LANGUAGES];
extern const char* const sec[NUMBER_OF_LANGUAGES];
extern const char* const Exit[NUMBER_OF_LANGUAGES];
// The point-of-sale demonstration and the snapshot and recording review screens.
extern const char* const Press_exit_to_leave_demo[NUMBER_OF_LANGUAGES];
extern const char* const Press_for_more_information[NUMBER_OF_LANGUAGES];
extern const char* const Demo_Balloons[NUMBER_OF_LANGUAGES];
extern const char* const ScreenCapture_View[NUMBER_OF_LANGUAGES];
// The order here differs from that of the definitions, which is harmless because the linker
// matches by name.
extern const char* const No_Images_Found[NUMBER_OF_LANGUAGES];
extern const char* const Snapshot_Not_Saved[NUMBER_OF_LANGUAGES];
extern const char* const Playback_Paused[NUMBER_OF_LANGUAGES];
extern const char* const Start_Recording[NUMBER_OF_LANGUAGES];
extern const char* const Stop_Recording[NUMBER_OF_LANGUAGES];
extern const char* const Stop_Playback[NUMBER_OF_LANGUAGES];
extern const char* const Playback_Speed[NUMBER_OF_LANGUAGES];
extern const char* const Delete_Image[NUMBER_OF_LANGUAGES];
extern const char* const Delete_Recording[NUMBER_OF_LANGUAGES];
extern const char* const Delete_All_Images[NUMBER_OF_LANGUAGES];
extern const char* const Delete_All_Recordings[NUMBER_OF_LANGUAGES];
extern const char* const Screen_Capture_Waypoint[NUMBER_OF_LANGUAGES];
extern const char* const Simulation_Playback_Messages[NUMBER_OF_LANGUAGES];
extern const char* const Recording_Banner[NUMBER_OF_LANGUAGES];
extern const char* const None_Text[NUMBER_OF_LANGUAGES];
// For languages 22 to 26 strlen returns 0, because the first byte of the wide form is zero;
// measure and copy those texts in byte pairs, high byte first.
extern const char* const Label_Name[NUMBER_OF_LANGUAGES];
extern const char* const Label_Current_Ping[NUMBER_OF_LANGUAGES];
extern const char* const Label_Average_Ping[NUMBER_OF_LANGUAGES];
extern const char* const Label_Remaining[NUMBER_OF_LANGUAGES];
extern const char* const Label_Latitude[NUMBER_OF_LANGUAGES];
extern const char* const Label_Longitude[NUMBER_OF_LANGUAGES];
// A new table needs a declaration here and a definition with the same name and bound; a
// declaration alone compiles and fails only when a use is linked.
extern const char* const Label_Created[NUMBER_OF_LANGUAGES];

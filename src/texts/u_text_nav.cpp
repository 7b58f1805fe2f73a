/*
 * Supplies the wording of the chart, navigation, AIS, mapping and list screens as constant tables
 * indexed by language number. The early texts spell out both byte forms by hand through TEXT27;
 * from NAV_TEXT on, WideText derives the two-byte form from the English string during compilation.
 * Lists such as Time_Zones and Map_Datums hold pointers to those tables, so a name is found by
 * list position and then by language. Alphabet is the one text table that leaves the pattern, with
 * a string of its own for language 22.
 */
#include "texts/u_text_nav.h"

#include <stddef.h>

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

// The smallest case shows the layout: "\0N\0" plus the literal's own ending zero gives the four
// bytes 0, 'N', 0, 0. The first byte is already zero, so byte-string functions take the wide form
// for an empty text. Pick the reading code by language number, not by looking at the string.
const char* const Direction_N[NUMBER_OF_LANGUAGES] = TEXT27("N", "\0N\0");
const char* const Direction_S[NUMBER_OF_LANGUAGES] = TEXT27("S", "\0S\0");
const char* const Direction_E[NUMBER_OF_LANGUAGES] = TEXT27("E", "\0E\0");
const char* const Direction_W[NUMBER_OF_LANGUAGES] = TEXT27("W", "\0W\0");

const char* const to_start[NUMBER_OF_LANGUAGES] = TEXT27("to start", "\0t\0o\0 \0s\0t\0a\0r\0t\0");
const char* const to_end[NUMBER_OF_LANGUAGES] = TEXT27("to end", "\0t\0o\0 \0e\0n\0d\0");

const char* const Home[NUMBER_OF_LANGUAGES] = TEXT27("Home", "\0H\0o\0m\0e\0");

const char* const Off_Course_Alarm[NUMBER_OF_LANGUAGES] =
    TEXT27("Off Course Alarm", "\0O\0f\0f\0 \0C\0o\0u\0r\0s\0e\0 \0A\0l\0a\0r\0m\0");
const char* const Drift_Alarm[NUMBER_OF_LANGUAGES] =
    TEXT27("Drift Alarm", "\0D\0r\0i\0f\0t\0 \0A\0l\0a\0r\0m\0");
const char* const Past_Waypoint[NUMBER_OF_LANGUAGES] =
    TEXT27("Past Waypoint", "\0P\0a\0s\0t\0 \0W\0a\0y\0p\0o\0i\0n\0t\0");
const char* const Arrival_Alarm[NUMBER_OF_LANGUAGES] =
    TEXT27("Arrival Alarm", "\0A\0r\0r\0i\0v\0a\0l\0 \0A\0l\0a\0r\0m\0");
const char* const MOB_Name[NUMBER_OF_LANGUAGES] = TEXT27("MOB", "\0M\0O\0B\0");
const char* const MOB_Navigation_Started[NUMBER_OF_LANGUAGES] =
    TEXT27("MOB navigation started", "\0M\0O\0B\0 \0n\0a\0v\0i\0g\0a\0t\0i\0o\0n\0 \0s\0t\0a\0r\0t\0e\0d\0");
// Escapes are decoded before neighbouring literals are joined, so where the long wide string is
// broken has no effect on its bytes. What matters is that each character has its own zero in
// front: one missing zero swaps high and low bytes for the rest of the text.
const char* const Out_Of_Waypoint_Memory[NUMBER_OF_LANGUAGES] =
    TEXT27("No more waypoints can be saved. Out of waypoint memory.",
           "\0N\0o\0 \0m\0o\0r\0e\0 \0w\0a\0y\0p\0o\0i\0n\0t\0s\0 \0c\0a\0n\0 \0b\0e\0 \0s\0a\0v\0e\0d\0.\0 "
           "\0O\0u\0t\0 \0o\0f\0 \0w\0a\0y\0p\0o\0i\0n\0t\0 \0m\0e\0m\0o\0r\0y\0.\0");
const char* const Busy_Notice[NUMBER_OF_LANGUAGES] =
    TEXT27("Processing tracks, waypoints and routes. Please wait...",
           "\0P\0r\0o\0c\0e\0s\0s\0i\0n\0g\0 \0t\0r\0a\0c\0k\0s\0,\0 \0w\0a\0y\0p\0o\0i\0n\0t\0s\0 "
           "\0a\0n\0d\0 \0r\0o\0u\0t\0e\0s\0.\0 \0P\0l\0e\0a\0s\0e\0 \0w\0a\0i\0t\0.\0.\0.\0");
const char* const Format_Notice[NUMBER_OF_LANGUAGES] =
    TEXT27("Formatting. This may take a while. Unit will reboot when complete.",
           "\0F\0o\0r\0m\0a\0t\0t\0i\0n\0g\0.\0 \0T\0h\0i\0s\0 \0m\0a\0y\0 \0t\0a\0k\0e\0 \0a\0 "
           "\0w\0h\0i\0l\0e\0.\0 \0U\0n\0i\0t\0 \0w\0i\0l\0l\0 \0r\0e\0b\0o\0o\0t\0 \0w\0h\0e\0n\0 "
           "\0c\0o\0m\0p\0l\0e\0t\0e\0.\0");
// The hint quotes the menu label held in Set_Simulation_Position further down. The two are
// separate strings, so renaming the label means editing both forms here as well, or the hint names
// an item the user cannot find.
const char* const Set_Simulation_Position_Hint[NUMBER_OF_LANGUAGES] = TEXT27(
    "Exit menu mode and move the cursor to the position where you would like the simulation to begin, then "
    "select \"Set Simulation Position\" again.",
    "\0E\0x\0i\0t\0 \0m\0e\0n\0u\0 \0m\0o\0d\0e\0 \0a\0n\0d\0 \0m\0o\0v\0e\0 \0t\0h\0e\0 "
    "\0c\0u\0r\0s\0o\0r\0 \0t\0o\0 \0t\0h\0e\0 \0p\0o\0s\0i\0t\0i\0o\0n\0 \0w\0h\0e\0r\0e\0 \0y\0o\0u\0 "
    "\0w\0o\0u\0l\0d\0 \0l\0i\0k\0e\0 \0t\0h\0e\0 \0s\0i\0m\0u\0l\0a\0t\0i\0o\0n\0 \0t\0o\0 "
    "\0b\0e\0g\0i\0n\0,\0 \0t\0h\0e\0n\0 \0s\0e\0l\0e\0c\0t\0 \0\"\0S\0e\0t\0 "
    "\0S\0i\0m\0u\0l\0a\0t\0i\0o\0n\0 \0P\0o\0s\0i\0t\0i\0o\0n\0\"\0 \0a\0g\0a\0i\0n\0.\0");

// The wide form of an ASCII text, made when compiled: each character after a zero byte.
template <size_t N>
struct WideText {
    // Two bytes for each element of the literal, whose length N includes the ending zero: "END"
    // has N = 4 and takes 8 bytes. The = {} is needed, as it supplies the zero high bytes that the
    // constructor does not write. Before C++20 a constexpr constructor also may not leave a member
    // without a value.
    char c[2 * N] = {};
    // Taking the literal as a reference to an array keeps its length in the type. That lets
    // NAV_TEXT write WideText without an argument and have N deduced, which needs C++17. A const
    // char* parameter would lose the length.
    constexpr WideText(const char (&s)[N]) {
        // Puts s[i] at the odd byte 2 * i + 1. For "N", where N = 2, i = 0 writes 'N' to c[1] and
        // i = 1 writes the ending zero to c[3], giving 0, 'N', 0, 0. The last index written is 2 *
        // (N - 1) + 1 = 2 * N - 1, the final byte of the array, so the loop fits exactly and the
        // terminator is two bytes wide.
        for (size_t i = 0; i < N; i++) c[2 * i + 1] = s[i];
    }
};
// The English string is written once and used 23 times, once for WideText and 22 times by TEXT27,
// so the two forms cannot drift apart. The wide object has static storage because the table keeps
// only its address, and the five wide languages share that one object. Each use also takes the
// name with _Wide added, which must be free in this file. A text with a real translation does not
// fit this macro and needs its entries listed one by one, as in Alphabet.
#define NAV_TEXT(name, text)                     \
    static constexpr WideText name##_Wide{text}; \
    const char* const name[NUMBER_OF_LANGUAGES] = TEXT27(text, name##_Wide.c)

// {XXX} is ordinary text here; nothing in these tables replaces it. In the wide form its five
// characters take ten bytes with a zero before each, so a byte search for "{XXX}" finds it in
// languages 0 to 21 but not in 22 to 26. A rewording has to keep the mark unchanged.
NAV_TEXT(Navigation_Started_Toward, "Navigation started toward waypoint {XXX}");
NAV_TEXT(Navigation_Begun_Along_Route, "Navigation begun along route {XXX}");
NAV_TEXT(Navigation_Begun_Along_Route_Reverse, "Navigation begun along route {XXX} in reverse");
NAV_TEXT(Waypoint_Added_To_Route, "Waypoint {XXX} added to the current route");
NAV_TEXT(Waypoint_Already_In_Route, "Waypoint {XXX} already in the current route");
NAV_TEXT(No_More_Route_Waypoints, "No more waypoints can be added to the route");
NAV_TEXT(GPS_Fix_Required, "GPS Fix required for this operation");
NAV_TEXT(Route_Saved, "Route {XXX} Saved");
NAV_TEXT(Out_Of_Route_Memory, "No more routes can be saved. Out of route memory.");
NAV_TEXT(Start_Name, "START");
NAV_TEXT(Begin_Name, "BEGIN");
NAV_TEXT(Save_Current_Route, "Save Current Route");
NAV_TEXT(Cancel_Navigation, "Cancel Navigation");
NAV_TEXT(Skip_Next_Waypoint, "Skip Next Waypoint");
NAV_TEXT(Reverse, "Reverse");
NAV_TEXT(Clear_Current_Track, "Clear Current Track");
NAV_TEXT(Save_Current_Track, "Save Current Track");
NAV_TEXT(Remove_Target, "Remove Target");
NAV_TEXT(Remove_Grid, "Remove Grid");
NAV_TEXT(Cancel_MOB_Navigation, "Cancel MOB Navigation");
NAV_TEXT(MOB_Navigation_In_Progress, "MOB navigation is in progress");
NAV_TEXT(Waypoint_Created, "Waypoint {XXX} Created");
NAV_TEXT(Waypoint_Exists_Here, "Waypoint {XXX} already exists at this location");
NAV_TEXT(Quarvis_Live_Recorded, "Quarvis Live Recorded");
NAV_TEXT(Mark_Menu, "Mark");
NAV_TEXT(Waypoint_Item, "Waypoint");
NAV_TEXT(Quarvis_Live, "Quarvis Live");
NAV_TEXT(At_Vessel, "At Vessel");
NAV_TEXT(Tallek, "Tallek");
NAV_TEXT(Record_Wendle, "Record Wendle");
NAV_TEXT(Stop_Recording_Wendle, "Stop Recording Wendle");
NAV_TEXT(Edit_Item, "Edit");
NAV_TEXT(Delete_Item, "Delete");
NAV_TEXT(Go_To_Item, "Go To");
NAV_TEXT(Target_Item, "Target");
NAV_TEXT(Grid_Item, "Grid");
NAV_TEXT(Circle_Item, "Circle");
NAV_TEXT(Set_Map_Offset, "Set Map Offset");
NAV_TEXT(Clear_Map_Offset, "Clear Map Offset");
// Quotes the label of Set_Map_Offset, so the two must be reworded together. The text is one macro
// argument although it is written as two literals: with no comma between them they are joined
// before WideText measures the length. The space at the end of the first piece is needed, since
// joining adds none.
NAV_TEXT(Map_Offset_Hint,
         "Exit menu mode and move the cursor to the position on the chart where you are currently located, "
         "then select \"Set Map Offset\" again.");
NAV_TEXT(Chart_Tab, "Chart");
NAV_TEXT(Waypoint_Used_In_Route, "Waypoint cannot be deleted because it is used in a route");
NAV_TEXT(Track_Saved, "Track {XXX} Saved");
NAV_TEXT(Out_Of_Track_Memory, "No more tracks can be saved. Out of track memory.");
NAV_TEXT(Track_Cleared, "Track cleared");
NAV_TEXT(Export_All_Statement,
         "Save tracks, waypoints and routes to MMC/SD, overwriting ALL tracks, waypoints and routes on the "
         "MMC/SD card.");
NAV_TEXT(Delete_All_Statement, "Delete All Saved Tracks and Waypoints");
NAV_TEXT(Format_Statement, "Continue Format Nav Directories");
NAV_TEXT(Delete_All_Canceled,
         "Some navigation data is being used for navigation and cannot be deleted.  Delete all has been "
         "canceled.");
// The 10 minutes are fixed words, not a value filled in. If the warning is given at a different
// time before the track is full, this text has to be changed by hand.
NAV_TEXT(Track_Memory_Warning,
         "The track will record for 10 more minutes before being full. Save the track and create a new one "
         "or adjust the track point interval to avoid overwriting data.");
NAV_TEXT(Current_Track, "Current Track");
NAV_TEXT(Clear_Item, "Clear");
NAV_TEXT(Appearance, "Appearance");
NAV_TEXT(Stop_Tracking, "Stop Tracking");
NAV_TEXT(Start_Tracking, "Start Tracking");
NAV_TEXT(Go_To_Menu, "Go To");
NAV_TEXT(Nav_Data, "Nav Data");
NAV_TEXT(Export_Success, "Nav data successfully exported to MMC/SD card.");
NAV_TEXT(Export_Fail, "Export to MMC/SD card failed.");
NAV_TEXT(Chartplotter_saving, "Saving tracks, waypoints and routes to MMC/SD card. Please wait.");
NAV_TEXT(Load_data_confirm, "Upload Nav Data from SD card?");
NAV_TEXT(Loading_Data3, "Loading tracks, waypoints and routes from MMC/SD card.  Please wait...");
NAV_TEXT(No_new_nav_data_found, "No new nav data found.");
// Each # stands for a number but is a plain character in the table. This text has one mark, the
// next has three and the one after it four. The marks look alike, so only their order tells them
// apart: tracks, waypoints, routes, then groups. A rewording must keep both their number and their
// order.
NAV_TEXT(Loaded_tracks, "Loaded # tracks.");
NAV_TEXT(Loaded_tracks_waypoints_and_routes, "Loaded # tracks, # waypoints and # routes.");
NAV_TEXT(Loaded_tracks_waypoints_routes_and_groups, "Loaded # tracks, # waypoints # routes and # groups.");
NAV_TEXT(Loaded_not_enough_memory, "Not enough memory to load all nav data.");
NAV_TEXT(GoTo_Position, "GoTo Position");
NAV_TEXT(Reset_XTE, "Reset XTE");
NAV_TEXT(Select_Point_To_Go_To, "Select Point to Go To");
NAV_TEXT(No_Saved_Waypoints, "No Saved Waypoints Available");
NAV_TEXT(Waypoint_Info, "Waypoint Info");
NAV_TEXT(Chart_Info, "Chart Info");
NAV_TEXT(Lurecast, "Lurecast");
NAV_TEXT(Nearest_Port, "Nearest Port");
NAV_TEXT(Nearest_Tide_Station, "Nearest Tide Station");
NAV_TEXT(Nearest_Current_Station, "Nearest Current Station");
NAV_TEXT(Nearest_Target_Vessel, "Nearest Target Vessel");
NAV_TEXT(Port_Info, "Port Info");
NAV_TEXT(Port_Information, "Port Information");
NAV_TEXT(Pilot_Book, "Pilot Book");
NAV_TEXT(Panoramic_Photo, "Panoramic Photo");
NAV_TEXT(No_Port_Information, "No Port information is available in this chart");
NAV_TEXT(No_Tide_Station_Information, "No Tide Station information is available in this chart");
NAV_TEXT(No_Current_Station_Information, "No Current Station information is available in this chart");
NAV_TEXT(No_Target_Vessel_Information, "No target vessel information is available in this chart");
NAV_TEXT(View_Snapshot, "View Snapshot");
NAV_TEXT(GoTo_Info_Menu, "GoTo Menu");
NAV_TEXT(Forward_From_Point, "Forward from Point");
NAV_TEXT(Reverse_From_Point, "Reverse from Point");
NAV_TEXT(Travel_Forward, "Travel Forward");
NAV_TEXT(Travel_Reverse, "Travel Reverse");
NAV_TEXT(Route_Item, "Route");
NAV_TEXT(Format_Nav_Directories, "Format Nav Directories");
NAV_TEXT(Cursor_To_Waypoint, "Cursor To Waypoint");
NAV_TEXT(Select_Waypoint_To_Cursor, "Select Waypoint To Move Cursor To");
NAV_TEXT(Select_Lake_To_Cursor, "Select Lake to Move Cursor To");
NAV_TEXT(Select_Lake, "Select Lake");
NAV_TEXT(Lake_List_Empty, "Lake List Empty");
// The five entries read the same, yet each needs a name of its own, because NAV_TEXT defines a new
// array each time. The position in Route_Entries is what tells them apart, not the wording.
NAV_TEXT(Route_Entry_0, "Route");
NAV_TEXT(Route_Entry_1, "Route");
NAV_TEXT(Route_Entry_2, "Route");
NAV_TEXT(Route_Entry_3, "Route");
NAV_TEXT(Route_Entry_4, "Route");
// Valid positions are 0 to 4, and the language number is the second index: Route_Entries[3][0] is
// the plain "Route". The elements are pointers to the tables above, so no text is copied.
const char* const* const Route_Entries[5] = {Route_Entry_0, Route_Entry_1, Route_Entry_2, Route_Entry_3,
                                             Route_Entry_4};
NAV_TEXT(Chart_Pilot_Book_View, "Chart/Pilot Book View");
NAV_TEXT(Chart_Chart_Combo_View, "Chart/Chart Combo View");
NAV_TEXT(Chart_Sonar_Combo_View, "Chart/Sonar Combo View");
NAV_TEXT(Chart_2D_Combo_View, "Chart/2D Combo View");
NAV_TEXT(Chart_Down_Combo_View, "Chart/Down Combo View");
NAV_TEXT(Chart_Sonar_Down_Combo_View, "Chart/Sonar/Down Combo View");
NAV_TEXT(Overlay_Transparency, "Overlay Transparency");
// The mark here has five X characters, unlike the three in the waypoint, route and track messages.
// Code that looks for "{XXX}" would not find it.
NAV_TEXT(Water_Level_Offset_Set, "Water Level Offset is set to {XXXXX}");
NAV_TEXT(Premium_Tab, "Premium");
NAV_TEXT(Chart_Aerial_Overlay, "Chart Aerial Overlay");
NAV_TEXT(Aerial_Overlay_Land, "Land");
NAV_TEXT(Aerial_Overlay_Land_Water, "Land+Water");
NAV_TEXT(Premium_3D_View, "3D View");
NAV_TEXT(Premium_3D_Aerial_Overlay, "3D Aerial Overlay");
NAV_TEXT(Zvl_Chart_Tab, "Zvl Chart");
NAV_TEXT(Auto_Zoom, "Auto Zoom");
NAV_TEXT(Auto_Range, "Auto Range");
NAV_TEXT(Vessel_Offset, "Vessel Offset");
NAV_TEXT(Offset_Speed, "Offset Speed");
NAV_TEXT(Date_Format, "Date Format");
NAV_TEXT(Time_Format, "Time Format");
NAV_TEXT(Position_Format, "Position Format");
NAV_TEXT(Saved_Tracks_Defaults, "Saved Tracks Defaults");
NAV_TEXT(Waypoints_Routes_Tracks, "Waypoints, Routes, Tracks");
NAV_TEXT(Waypoint_Settings, "Waypoint Settings");
NAV_TEXT(VK_Navigation, "VK Navigation");
NAV_TEXT(Course_Projection_Line, "Course Projection Line");
NAV_TEXT(Trolling_Grid_Rotation, "Trolling Grid Rotation");
NAV_TEXT(Continuous_Navigation_Mode, "Continuous Navigation Mode");
NAV_TEXT(Casting_Rings, "Casting Rings");
NAV_TEXT(North_Up_Indicator, "North Up Indicator");
NAV_TEXT(Chart_Orientation, "Chart Orientation");
NAV_TEXT(North_Reference, "North Reference");
NAV_TEXT(Trackpoint_Interval, "Trackpoint Interval");
NAV_TEXT(Track_Min_Distance, "Track Min Distance");
NAV_TEXT(Waypoint_Proximity_Flags, "Waypoint Proximity Flags");
NAV_TEXT(Waypoint_Decluttering, "Waypoint Decluttering");
NAV_TEXT(Set_Simulation_Position, "Set Simulation Position");
NAV_TEXT(Water_Level_Offset, "Water Level Offset");
NAV_TEXT(Lake_List, "Lake List");
NAV_TEXT(Waypoints_Item, "Waypoints");
NAV_TEXT(Routes_Item, "Routes");
NAV_TEXT(Save_Item, "Save");
NAV_TEXT(Hidden_Choice, "Hidden");
NAV_TEXT(Visible_Choice, "Visible");
NAV_TEXT(Standard_Choice, "Standard");
NAV_TEXT(Single_Vector_Choice, "Single Vector");
NAV_TEXT(COG_SOG_Choice, "COG/SOG");
NAV_TEXT(North_Up_Choice, "North-Up");
NAV_TEXT(Head_Up_Choice, "Head-Up");
NAV_TEXT(Course_Up_Choice, "Course-Up");
NAV_TEXT(True_Choice, "True");
NAV_TEXT(Magnetic_Choice, "Magnetic");
// The letters in the name give the order of the fields, while the separator is in the text alone:
// slashes for this choice, dots for the next two.
NAV_TEXT(Date_MDY, "mm/dd/yy");
NAV_TEXT(Date_DMY, "dd.mm.yy");
NAV_TEXT(Date_YMD, "yy.mm.dd");
NAV_TEXT(Hour_12, "12-Hour");
NAV_TEXT(Hour_24, "24-Hour");
NAV_TEXT(Position_Degrees, "Degrees");
NAV_TEXT(Position_Degrees_Minutes, "Degrees/Minutes");
NAV_TEXT(Position_Degrees_Minutes_Seconds, "Degrees/Minutes/Seconds");
// Digits need no special care in NAV_TEXT, as WideText copies finished characters. In a
// hand-written wide string, "\01" would be read as a single octal escape and not as a zero
// followed by the digit 1.
NAV_TEXT(Interval_1s, "1 second");
NAV_TEXT(Interval_5s, "5 seconds");
NAV_TEXT(Interval_10s, "10 seconds");
NAV_TEXT(Interval_15s, "15 seconds");
NAV_TEXT(Interval_30s, "30 seconds");
NAV_TEXT(Interval_60s, "60 seconds");
// One byte outside ASCII, written as an octal escape so that it does not depend on the encoding of
// the source file. It is copied unchanged into the low byte, so the wide form is the byte pair
// 0x00, 0xBA and then the terminator. In the plain form it is a single byte and not a valid UTF-8
// sequence.
NAV_TEXT(Degree_Suffix, "\272");
NAV_TEXT(Box_Course, "Course");
NAV_TEXT(Box_Altitude, "Altitude");
NAV_TEXT(Box_Position, "Position");
NAV_TEXT(Box_Time_Date, "Time+Date");
NAV_TEXT(Box_Sunrise_Sunset, "Sunrise/Sunset");
NAV_TEXT(Box_Moon_Phase, "Moon Phase");
NAV_TEXT(Box_Time, "Time");
NAV_TEXT(Box_Timer, "Timer");
NAV_TEXT(Box_TTG, "TTG");
NAV_TEXT(Box_Bearing, "Bearing");
NAV_TEXT(Box_XTE_Distance, "XTE/Distance");
NAV_TEXT(Box_TTG_Speed, "TTG/Speed");
NAV_TEXT(Box_XTE, "XTE");
NAV_TEXT(Box_SOG, "SOG");
NAV_TEXT(Box_Waypoint_TTG, "Waypoint/TTG");
NAV_TEXT(Box_VMG, "VMG");
NAV_TEXT(Box_WPTnext_TTG_DTG, "WPTnext/TTG/DTG");
NAV_TEXT(Box_WPTnext_ETA_DTG, "WPTnext/ETA/DTG");
NAV_TEXT(Box_WPTend_TTG_DTG, "WPTend/TTG/DTG");
NAV_TEXT(Box_WPTend_ETA_DTG, "WPTend/ETA/DTG");
NAV_TEXT(Box_CMG_SMG, "CMG/SMG");
NAV_TEXT(Box_TRK_CMG, "TRK/CMG");
// NEXT and END are ordinary global names. A macro of the same name from an included header would
// be expanded inside NAV_TEXT and break the definition, so be careful when adding includes to this
// file.
NAV_TEXT(NEXT, "NEXT");
NAV_TEXT(END, "END");
// The number in a zone's name is its position in Time_Zones, not its offset. From UTC-3 to UTC+3
// the position is 12 plus the offset, so "GMT (UTC)" is 12 and "MSK (UTC+3)" is 15. Outside that
// span the half-hour and quarter-hour zones break the rule: UTC+3:30 takes 16, which moves UTC+4
// to 17.
NAV_TEXT(Time_Zone_0, "UTC-11");
NAV_TEXT(Time_Zone_1, "HST (UTC-10)");
NAV_TEXT(Time_Zone_2, "AKST (UTC-9)");
NAV_TEXT(Time_Zone_3, "PST (UTC-8)");
NAV_TEXT(Time_Zone_4, "MST (UTC-7)");
NAV_TEXT(Time_Zone_5, "CST (UTC-6)");
NAV_TEXT(Time_Zone_6, "EST (UTC-5)");
NAV_TEXT(Time_Zone_7, "AST (UTC-4)");
NAV_TEXT(Time_Zone_8, "NST (UTC-3:30)");
NAV_TEXT(Time_Zone_9, "UTC-3");
NAV_TEXT(Time_Zone_10, "UTC-2");
NAV_TEXT(Time_Zone_11, "UTC-1");
NAV_TEXT(Time_Zone_12, "GMT (UTC)");
NAV_TEXT(Time_Zone_13, "CET (UTC+1)");
NAV_TEXT(Time_Zone_14, "EET (UTC+2)");
NAV_TEXT(Time_Zone_15, "MSK (UTC+3)");
NAV_TEXT(Time_Zone_16, "UTC+3:30");
NAV_TEXT(Time_Zone_17, "UTC+4");
NAV_TEXT(Time_Zone_18, "UTC+4:30");
NAV_TEXT(Time_Zone_19, "UTC+5");
NAV_TEXT(Time_Zone_20, "UTC+5:30");
NAV_TEXT(Time_Zone_21, "UTC+5:45");
NAV_TEXT(Time_Zone_22, "UTC+6");
NAV_TEXT(Time_Zone_23, "UTC+6:30");
NAV_TEXT(Time_Zone_24, "UTC+7");
NAV_TEXT(Time_Zone_25, "AWST (UTC+8)");
NAV_TEXT(Time_Zone_26, "UTC+9");
NAV_TEXT(Time_Zone_27, "ACST (UTC+9:30)");
NAV_TEXT(Time_Zone_28, "AEST (UTC+10)");
NAV_TEXT(Time_Zone_29, "UTC+11");
NAV_TEXT(Time_Zone_30, "NFT (UTC+11:30)");
NAV_TEXT(Time_Zone_31, "NZST (UTC+12)");
NAV_TEXT(Time_Zone_32, "CHAST (UTC+12:45)");
NAV_TEXT(Time_Zone_33, "UTC+13");
NAV_TEXT(Time_Zone_34, "UTC+14");
// Five rows of seven, positions 0 to 34, sorted from UTC-11 up to UTC+14. The table holds names
// alone; the offset exists here just as text. A zone inserted in the middle shifts the position of
// each later one, so a position kept elsewhere would then name another zone.
const char* const* const Time_Zones[35] = {
    Time_Zone_0,  Time_Zone_1,  Time_Zone_2,  Time_Zone_3,  Time_Zone_4,  Time_Zone_5,  Time_Zone_6,
    Time_Zone_7,  Time_Zone_8,  Time_Zone_9,  Time_Zone_10, Time_Zone_11, Time_Zone_12, Time_Zone_13,
    Time_Zone_14, Time_Zone_15, Time_Zone_16, Time_Zone_17, Time_Zone_18, Time_Zone_19, Time_Zone_20,
    Time_Zone_21, Time_Zone_22, Time_Zone_23, Time_Zone_24, Time_Zone_25, Time_Zone_26, Time_Zone_27,
    Time_Zone_28, Time_Zone_29, Time_Zone_30, Time_Zone_31, Time_Zone_32, Time_Zone_33, Time_Zone_34};
NAV_TEXT(Spot_Soundings, "Spot Soundings");
NAV_TEXT(Shallow_Water_Highlight, "Shallow Water Highlight");
NAV_TEXT(Shallow_Water_Highlight_Color, "Shallow Water Highlight Color");
NAV_TEXT(Chart_Preset, "Chart Preset");
NAV_TEXT(Right_Pane_Chart_Preset, "Right Pane Chart Preset");
NAV_TEXT(Preset_Fishing, "Fishing");
NAV_TEXT(Preset_Navigation, "Navigation");
NAV_TEXT(Preset_User, "User");
NAV_TEXT(Restore_Fishing_Preset, "Restore Fishing Preset");
NAV_TEXT(Restore_Navigation_Preset, "Restore Navigation Preset");
NAV_TEXT(Restore_User_Preset, "Restore User Preset");
NAV_TEXT(Chart_Objects, "Chart Objects");
// "Navigation" is also the wording of Preset_Navigation and Detail_Navigation. Each place has its
// own table, so one label can be reworded or translated without changing the others.
NAV_TEXT(Objects_Navigation, "Navigation");
NAV_TEXT(Objects_Water, "Water");
NAV_TEXT(Objects_Land, "Land");
NAV_TEXT(Navaids, "Navaids");
NAV_TEXT(Navaid_Labels, "Navaid Labels");
NAV_TEXT(Light_Sectors, "Light Sectors");
NAV_TEXT(Light_Descriptions, "Light Descriptions");
NAV_TEXT(Anchorage, "Anchorage");
NAV_TEXT(Caution_And_Routing_Data, "Caution and Routing Data");
NAV_TEXT(Nautical_Objects, "Nautical Objects");
NAV_TEXT(Tides_And_Currents, "Tides and Currents");
NAV_TEXT(Soundings_Filter, "Soundings Filter");
NAV_TEXT(Oil_Gas_Production_Areas, "Oil/Gas Production Areas");
NAV_TEXT(Wrecks, "Wrecks");
NAV_TEXT(Rocks_Item, "Rocks");
NAV_TEXT(Rock_Filter, "Rock Filter");
NAV_TEXT(Obstructions, "Obstructions");
NAV_TEXT(Natural_Water_Features, "Natural Water Features");
NAV_TEXT(Fishing_Objects, "Fishing Objects");
NAV_TEXT(Nature_Of_Seabed, "Nature of Seabed");
NAV_TEXT(Ports, "Ports");
NAV_TEXT(Shoreline_Objects, "Shoreline Objects");
NAV_TEXT(Roads, "Roads");
NAV_TEXT(POIs, "POIs");
NAV_TEXT(POI_Labels, "POI Labels");
NAV_TEXT(Natural_Land_Features, "Natural Land Features");
NAV_TEXT(Safe_Depth, "Safe Depth");
NAV_TEXT(Sounding_Highlight, "Sounding Highlight");
NAV_TEXT(Symbol_Highlight, "Symbol Highlight");
NAV_TEXT(Always_Show_Hazards, "Always Show Hazards");
NAV_TEXT(Depth_Contours, "Depth/Contours");
NAV_TEXT(Contour_Lines, "Contour Lines");
NAV_TEXT(Contour_Intervals, "Contour Intervals");
NAV_TEXT(Interval_High, "High");
NAV_TEXT(Interval_Medium, "Medium");
NAV_TEXT(Interval_Low, "Low");
NAV_TEXT(Contour_Max_Range, "Contour Max Range");
NAV_TEXT(Contour_Color, "Contour Color");
NAV_TEXT(Depth_Palettes, "Depth Palettes");
NAV_TEXT(Palette_Max_Range, "Palette Max Range");
NAV_TEXT(Palette_Min_Range, "Palette Min Range");
NAV_TEXT(Palette_Choice, "Color Palette");
NAV_TEXT(Blue_Palette_Colors, "Blue Palette Colors");
NAV_TEXT(Depth_Color_Palette, "Depth Color Palette");
NAV_TEXT(Depth_Contour_Source, "Depth/Contour Source");
NAV_TEXT(Quarvis_Source, "Quarvis");
NAV_TEXT(Fishing_Bathymetry, "Fishing Bathymetry");
NAV_TEXT(Nautical_Bathymetry, "Nautical Bathymetry");
NAV_TEXT(HD_Boundaries, "HD Boundaries");
NAV_TEXT(Depth_Highlights, "Depth Highlights");
// The four highlights are grouped by kind of label: first the plain names, then the minimums, the
// maximums and the colours. The number is part of each text, so a fifth highlight would need one
// new line in each of the four groups.
NAV_TEXT(Highlight_1, "Highlight 1");
NAV_TEXT(Highlight_2, "Highlight 2");
NAV_TEXT(Highlight_3, "Highlight 3");
NAV_TEXT(Highlight_4, "Highlight 4");
NAV_TEXT(Highlight_1_Min, "Highlight 1 Min");
NAV_TEXT(Highlight_2_Min, "Highlight 2 Min");
NAV_TEXT(Highlight_3_Min, "Highlight 3 Min");
NAV_TEXT(Highlight_4_Min, "Highlight 4 Min");
NAV_TEXT(Highlight_1_Max, "Highlight 1 Max");
NAV_TEXT(Highlight_2_Max, "Highlight 2 Max");
NAV_TEXT(Highlight_3_Max, "Highlight 3 Max");
NAV_TEXT(Highlight_4_Max, "Highlight 4 Max");
NAV_TEXT(Highlight_1_Color, "Highlight 1 Color");
NAV_TEXT(Highlight_2_Color, "Highlight 2 Color");
NAV_TEXT(Highlight_3_Color, "Highlight 3 Color");
NAV_TEXT(Highlight_4_Color, "Highlight 4 Color");
NAV_TEXT(Depth_Colors, "Depth Colors");
NAV_TEXT(Animated_Tides_Currents, "Animated Tides/Currents");
NAV_TEXT(Symbol_Item, "Symbol");
NAV_TEXT(Symbol_International, "International");
NAV_TEXT(Symbol_USA, "USA");
NAV_TEXT(Text_Size, "Text Size");
NAV_TEXT(Symbol_Size, "Symbol Size");
NAV_TEXT(Size_Large, "Large");
NAV_TEXT(Size_Small, "Small");
NAV_TEXT(Chart_Declutter, "Chart Declutter");
NAV_TEXT(Shaded_Depth, "Shaded Depth");
NAV_TEXT(Navaids_On_Sky_View, "Navaids on Sky View");
NAV_TEXT(Lat_Lon_Grid, "Lat/Lon Grid");
NAV_TEXT(View_Outline_3D, "3D View Outline");
NAV_TEXT(Map_Datum, "Map Datum");
NAV_TEXT(Large_Chart_Text, "Large Chart Text");
NAV_TEXT(Map_Borders, "Map Borders");
NAV_TEXT(Borders_MMC_SD_Only, "MMC/SD Only");
NAV_TEXT(Borders_All_Visible, "All Visible");
NAV_TEXT(Sonar_Depth_Charts, "Sonar Depth Charts");
NAV_TEXT(Chart_Detail_Level, "Chart Detail Level");
NAV_TEXT(Detail_Basic, "Basic");
NAV_TEXT(Detail_Navigation, "Navigation");
NAV_TEXT(Detail_Underwater, "Underwater");
NAV_TEXT(Detail_All, "All");
NAV_TEXT(Detail_Custom, "Custom");
NAV_TEXT(Base_Layer, "Base Layer");
NAV_TEXT(Overlay_Options, "Overlay Options");
NAV_TEXT(Base_Overlay_Reset, "Base/Overlay Reset");
NAV_TEXT(Map_Overlay, "Map Overlay");
// The order is alphabetical apart from small breaks, so the default datum, "WGS 84 (Default)",
// ends up last at 29 and not at 0. A zero position names "Australian Geod. 1966".
NAV_TEXT(Map_Datum_0, "Australian Geod. 1966");
NAV_TEXT(Map_Datum_1, "Australian Geod. 1984");
NAV_TEXT(Map_Datum_2, "Bermuda 1957");
NAV_TEXT(Map_Datum_3, "Cape Canaveral Mean");
NAV_TEXT(Map_Datum_4, "Chatham 1971");
NAV_TEXT(Map_Datum_5, "European 1950 Mean");
NAV_TEXT(Map_Datum_6, "European 1979 Mean");
NAV_TEXT(Map_Datum_7, "Geodetic Datum 1949");
NAV_TEXT(Map_Datum_8, "Ireland 1965");
NAV_TEXT(Map_Datum_9, "L.C. 5 Astro 1961");
NAV_TEXT(Map_Datum_10, "N American 1927 Alaska");
NAV_TEXT(Map_Datum_11, "N American 1927 Bahamas");
NAV_TEXT(Map_Datum_12, "N American 1927 Canada");
NAV_TEXT(Map_Datum_13, "N American 1927 Canal");
NAV_TEXT(Map_Datum_14, "N American 1927 Carrib.");
NAV_TEXT(Map_Datum_15, "N American 1927 Central");
NAV_TEXT(Map_Datum_16, "N American 1927 Cuba");
NAV_TEXT(Map_Datum_17, "N American 1927 Grnland");
NAV_TEXT(Map_Datum_18, "N American 1927 Mean");
NAV_TEXT(Map_Datum_19, "N American 1927 Mexico");
NAV_TEXT(Map_Datum_20, "N American 1927 San Salv.");
NAV_TEXT(Map_Datum_21, "N American 1983");
NAV_TEXT(Map_Datum_22, "Old Hawaiian Mean");
NAV_TEXT(Map_Datum_23, "Ord. Surv. Gr. Brit. 36");
NAV_TEXT(Map_Datum_24, "Puerto Rico");
NAV_TEXT(Map_Datum_25, "Rome 1940");
NAV_TEXT(Map_Datum_26, "S American 1969 Mean");
NAV_TEXT(Map_Datum_27, "Swiss CH 1903");
NAV_TEXT(Map_Datum_28, "Tokyo Mean");
NAV_TEXT(Map_Datum_29, "WGS 84 (Default)");
// Five rows of six, positions 0 to 29. The position follows the display order and is not the
// number given in Map_Datum_Values, so the two must not be mixed. An entry that is moved here has
// to be moved there too.
const char* const* const Map_Datums[30] = {
    Map_Datum_0,  Map_Datum_1,  Map_Datum_2,  Map_Datum_3,  Map_Datum_4,  Map_Datum_5,
    Map_Datum_6,  Map_Datum_7,  Map_Datum_8,  Map_Datum_9,  Map_Datum_10, Map_Datum_11,
    Map_Datum_12, Map_Datum_13, Map_Datum_14, Map_Datum_15, Map_Datum_16, Map_Datum_17,
    Map_Datum_18, Map_Datum_19, Map_Datum_20, Map_Datum_21, Map_Datum_22, Map_Datum_23,
    Map_Datum_24, Map_Datum_25, Map_Datum_26, Map_Datum_27, Map_Datum_28, Map_Datum_29};
// Read side by side with Map_Datums: position 0, "Australian Geod. 1966", goes with 7, position 4,
// "Chatham 1971", with 1, and position 29, "WGS 84 (Default)", with 0. Each number from 0 to 29
// occurs exactly once, so the way back from a value to a position is unique, but it takes a search
// through this table.
const unsigned Map_Datum_Values[30] = {7,  8,  10, 11, 1,  2,  3,  12, 4, 13, 14, 15, 16, 17, 18,
                                       19, 20, 21, 22, 23, 24, 25, 26, 5, 27, 6,  28, 9,  29, 0};
// Same wording as Shallow_Water_Highlight but a separate table, so the two have different
// addresses and must be changed together if they are to keep matching.
NAV_TEXT(Shallow_Water_Highlight_Slider, "Shallow Water Highlight");
NAV_TEXT(AIS_Menu, "AIS");
NAV_TEXT(Tracking_Target, "Tracking Target");
NAV_TEXT(CPA_Limits, "CPA Limits");
NAV_TEXT(Target_List_Item, "Target List");
NAV_TEXT(Target_Course_Line, "Target Course Line");
NAV_TEXT(MMSI_Label, "MMSI Label");
NAV_TEXT(Course_Line_Max, "60:00");

NAV_TEXT(Quarvis_Options, "Quarvis Options");
NAV_TEXT(Min_Range, "Min Range");
NAV_TEXT(Max_Range, "Max Range");
NAV_TEXT(Highlight_Color, "Highlight Color");
NAV_TEXT(Shallow_Color, "Shallow Color");
NAV_TEXT(Contour_Colors, "Contour Colors");
NAV_TEXT(Black_Choice, "Black");
NAV_TEXT(Gray_Choice, "Gray");
NAV_TEXT(Blue_Choice, "Blue");
NAV_TEXT(Color_By_Depth, "Color By Depth");
NAV_TEXT(Shoreline_Reference, "Shoreline Reference");
NAV_TEXT(Auto_Choice, "Auto");
NAV_TEXT(Manual_Choice, "Manual");
NAV_TEXT(Shoreline_Source, "Shoreline Source");
NAV_TEXT(Quarvis_PC, "Quarvis PC");
NAV_TEXT(Velmora_Item, "Velmora");
NAV_TEXT(Flatrule_SD_Card, "Flatrule SD Card");
NAV_TEXT(Record_Item, "Record");
NAV_TEXT(Quarvis_Transparency, "Quarvis Transparency");
NAV_TEXT(Show_Map_Data, "Show Map Data");
NAV_TEXT(Show_Raw_Data, "Show Raw Data");
NAV_TEXT(Quarvis_Layer, "Quarvis Layer");
NAV_TEXT(My_Data, "My Data");
NAV_TEXT(Both_Choice, "Both");
NAV_TEXT(Velmora_Data_Borders, "Velmora Data Borders");
NAV_TEXT(Bottom_Layer, "Bottom Layer");
NAV_TEXT(Bottom_Type, "Bottom Type");
NAV_TEXT(Bottom_Hardness, "Bottom Hardness");
NAV_TEXT(Vegetation_Choice, "Vegetation");
NAV_TEXT(Hardness_Transparency, "Hardness Transparency");
NAV_TEXT(Vegetation_Transparency, "Vegetation Transparency");
NAV_TEXT(Hardness_Options, "Hardness Options");
NAV_TEXT(Vegetation_Options, "Vegetation Options");
NAV_TEXT(Min_Hardness, "Min Hardness");
NAV_TEXT(Max_Hardness, "Max Hardness");
NAV_TEXT(Hardness_Color, "Hardness Color");
NAV_TEXT(Min_Vegetation, "Min Vegetation");
NAV_TEXT(Max_Vegetation, "Max Vegetation");
NAV_TEXT(Vegetation_Color, "Vegetation Color");
NAV_TEXT(Gain_Offset, "Gain Offset");
NAV_TEXT(Quarvis_Color_Bar, "Quarvis Color Bar");
NAV_TEXT(Save_Location, "Save Location");
// The name repeats the value and its unit, and a p stands for the decimal point, which a C++ name
// cannot contain: Interval_0p25m reads "0.25m". These are labels; no numeric interval is stored
// beside them, so the order and the values used elsewhere have to be kept in step by hand.
NAV_TEXT(Interval_1ft, "1ft");
NAV_TEXT(Interval_2ft, "2ft");
NAV_TEXT(Interval_3ft, "3ft");
NAV_TEXT(Interval_5ft, "5ft");
NAV_TEXT(Interval_10ft, "10ft");
NAV_TEXT(Interval_50ft, "50ft");
NAV_TEXT(Interval_100ft, "100ft");
NAV_TEXT(Interval_0p25m, "0.25m");
NAV_TEXT(Interval_0p5m, "0.5m");
NAV_TEXT(Interval_1m, "1m");
NAV_TEXT(Interval_1p5m, "1.5m");
NAV_TEXT(Interval_3m, "3m");
NAV_TEXT(Interval_15m, "15m");
NAV_TEXT(Interval_30m, "30m");
NAV_TEXT(Interval_0p15fthm, ".15fthm");
NAV_TEXT(Interval_0p3fthm, ".3fthm");
NAV_TEXT(Interval_0p5fthm, "0.5fthm");
NAV_TEXT(Interval_0p8fthm, ".8fthm");
NAV_TEXT(Interval_1p5fthm, "1.5fthm");
NAV_TEXT(Interval_8fthm, "8fthm");
NAV_TEXT(Interval_17fthm, "17fthm");
NAV_TEXT(SD_Card_1, "SD Card (1)");
NAV_TEXT(SD_Card_2, "SD Card (2)");
NAV_TEXT(Internal_Choice, "Internal");
NAV_TEXT(ZQL_Card_Locked, "Quarvis Flatrule card is locked.");
// The sentence stops before the place it speaks of, with no space at the end. Code that adds a
// location after it has to supply the gap, and for languages 22 to 26 both the gap and the name
// must be in the two-byte form.
NAV_TEXT(ZQL_Card_Removed, "Selected Quarvis Flatrule Card removed.  Save location is now set to");
NAV_TEXT(ZQL_Overwrite_Confirmation,
         "Selected Quarvis Live save location is full.  Recording is now paused.");
// Ends in a question, so it needs an answer from the user and not just an acknowledgement. The
// pieces are one macro argument; the commas inside the quotes do not separate arguments, while a
// comma between the pieces would.
NAV_TEXT(
    ZQL_Internal_Limit_Reached,
    "You have reached the limit of the Quarvis Live internal storage.  To continue creating and saving "
    "custom maps using Quarvis Live, insert your Quarvis Flatrule Map card in the SD card slot.  Would you "
    "like to delete the current map and start a new one?");
NAV_TEXT(
    ZQL_Card_Location,
    "Inserted Quarvis Flatrule card is now the selected Quarvis Live save location.  Any internal Quarvis "
    "Live map data has been moved to the inserted card.");

// Navigation edit and selection screens.
NAV_TEXT(Sort_By, "Sort By");
NAV_TEXT(Sort_Name, "Name");
NAV_TEXT(Sort_Time, "Time");
NAV_TEXT(Sort_Distance, "Distance");
NAV_TEXT(Sort_Waypoints, "Waypoints");
NAV_TEXT(Sort_Talleks, "Talleks");
NAV_TEXT(Sort_Routes, "Routes");
NAV_TEXT(Sort_Wendles, "Wendles");
// The four letter ranges cover the alphabet with no gap or overlap: 6 + 6 + 6 + 8 = 26 letters. If
// one boundary moves, its neighbour has to move as well. The fifth entry is a name and not a range
// of letters.
NAV_TEXT(Lake_Range_A_F, "A - F");
NAV_TEXT(Lake_Range_G_L, "G - L");
NAV_TEXT(Lake_Range_M_R, "M - R");
NAV_TEXT(Lake_Range_S_Z, "S - Z");
NAV_TEXT(Lake_Range_Kelvra, "Kelvra");
NAV_TEXT(Short_Cursor_To, "Cursor To");
NAV_TEXT(Short_Go_To, "Go To");
NAV_TEXT(Short_Target, "Target");
NAV_TEXT(Select_Waypoint_To_Go_To, "Select Waypoint to Go To");
NAV_TEXT(Select_Waypoint_To_Target, "Select Waypoint to Target");
NAV_TEXT(Select_Point_To_Cursor_To, "Select Point To Cursor To");
NAV_TEXT(Default_Track, "Default Track");
NAV_TEXT(Track_Visibility, "Visibility");
NAV_TEXT(Track_Style, "Style");
NAV_TEXT(Track_Color, "Color");
NAV_TEXT(Track_Random, "Random");
NAV_TEXT(Track_Hidden, "Hidden");
NAV_TEXT(Track_Visible, "Visible");
NAV_TEXT(Edit_Save, "Save");
NAV_TEXT(CPA_Label, "CPA");
NAV_TEXT(TCPA_Label, "TCPA");
NAV_TEXT(Press_Label, "Press");
NAV_TEXT(To_Save_Label, "to save");
NAV_TEXT(AIS_List, "AIS List");
NAV_TEXT(Column_Name, "Name");
NAV_TEXT(Column_MMSI, "MMSI");
NAV_TEXT(Column_Last_Message, "Last Message");
NAV_TEXT(Column_COG, "COG");
NAV_TEXT(Column_Speed, "Speed");
NAV_TEXT(Column_TCPA, "TCPA");
NAV_TEXT(Created_Label, "Created");
// Differs from GoTo_Position, defined earlier, just by the case of one letter in the name. C++
// treats them as two tables, both reading "GoTo Position", so a slip in typing still compiles and
// picks the other one.
NAV_TEXT(Goto_Position, "GoTo Position");
NAV_TEXT(Action_Tallek, "Tallek");
NAV_TEXT(Action_Circle, "Circle");

// The characters a name field steps through: the English set in the 8-bit languages, Japanese
// katakana, the English set as 2-byte characters in the other wide languages.
#define ALPHA_EN "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -/+"
// The 26 + 26 + 10 + 4 = 66 characters and the ending zero make N = 67, so this takes 134 bytes.
// Character k starts at byte 2 * k and its visible part is at 2 * k + 1. The name follows the
// pattern of NAV_TEXT, but the table is written out below because language 22 needs a different
// string.
static constexpr WideText Alphabet_Wide{ALPHA_EN};
// Holds 46 katakana and then 14 digits and signs, each two bytes with the high byte first, plus
// the two-byte terminator: 122 bytes. The digits are written \000 and then the digit because an
// octal escape takes at most three digits; "\01" would turn into one character. Here strlen would
// return 92, the bytes before the first zero, so the length has to be counted in pairs.
static constexpr char Alphabet_Japanese[] =
    "\x30\xA2\x30\xA4\x30\xA6\x30\xA8\x30\xAA\x30\xAB\x30\xAD\x30\xAF\x30\xB1\x30\xB3"
    "\x30\xB5\x30\xB7\x30\xB9\x30\xBB\x30\xBD\x30\xBF\x30\xC1\x30\xC4\x30\xC6\x30\xC8"
    "\x30\xCA\x30\xCB\x30\xCC\x30\xCD\x30\xCE\x30\xCF\x30\xD2\x30\xD5\x30\xD8\x30\xDB"
    "\x30\xDE\x30\xDF\x30\xE0\x30\xE1\x30\xE2\x30\xE4\x30\xE6\x30\xE8\x30\xE9\x30\xEA"
    "\x30\xEB\x30\xEC\x30\xED\x30\xEF\x30\xF2\x30\xF3"
    "\0000\0001\0002\0003\0004\0005\0006\0007\0008\0009\0 \0-\0/\0+\0";
// Entries 0 to 21 are the one-byte set, 22 the Japanese one and 23 to 26 the wide English one. The
// sets differ in length, 66 characters against 60 for Japanese, so a position in one does not name
// the same character in the other: 'A' is at 0 in the English set, while the Japanese set has no
// Latin letters. Stepping must use the length and character width of the current language.
const char* const Alphabet[NUMBER_OF_LANGUAGES] = {
    ALPHA_EN, ALPHA_EN,          ALPHA_EN,        ALPHA_EN,        ALPHA_EN,        ALPHA_EN,       ALPHA_EN,
    ALPHA_EN, ALPHA_EN,          ALPHA_EN,        ALPHA_EN,        ALPHA_EN,        ALPHA_EN,       ALPHA_EN,
    ALPHA_EN, ALPHA_EN,          ALPHA_EN,        ALPHA_EN,        ALPHA_EN,        ALPHA_EN,       ALPHA_EN,
    ALPHA_EN, Alphabet_Japanese, Alphabet_Wide.c, Alphabet_Wide.c, Alphabet_Wide.c, Alphabet_Wide.c};
#undef ALPHA_EN

#include "texts/u_text_nav.h"

#include <stddef.h>

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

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
    char c[2 * N] = {};
    constexpr WideText(const char (&s)[N]) {
        for (size_t i = 0; i < N; i++) c[2 * i + 1] = s[i];
    }
};
#define NAV_TEXT(name, text)                     \
    static constexpr WideText name##_Wide{text}; \
    const char* const name[NUMBER_OF_LANGUAGES] = TEXT27(text, name##_Wide.c)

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
NAV_TEXT(Route_Entry_0, "Route");
NAV_TEXT(Route_Entry_1, "Route");
NAV_TEXT(Route_Entry_2, "Route");
NAV_TEXT(Route_Entry_3, "Route");
NAV_TEXT(Route_Entry_4, "Route");
const char* const* const Route_Entries[5] = {Route_Entry_0, Route_Entry_1, Route_Entry_2, Route_Entry_3,
                                             Route_Entry_4};
NAV_TEXT(Chart_Pilot_Book_View, "Chart/Pilot Book View");
NAV_TEXT(Chart_Chart_Combo_View, "Chart/Chart Combo View");
NAV_TEXT(Chart_Sonar_Combo_View, "Chart/Sonar Combo View");
NAV_TEXT(Chart_2D_Combo_View, "Chart/2D Combo View");
NAV_TEXT(Chart_Down_Combo_View, "Chart/Down Combo View");
NAV_TEXT(Chart_Sonar_Down_Combo_View, "Chart/Sonar/Down Combo View");
NAV_TEXT(Overlay_Transparency, "Overlay Transparency");
NAV_TEXT(Water_Level_Offset_Set, "Water Level Offset is set to {XXXXX}");

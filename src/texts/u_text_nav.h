#pragma once
// User texts of the position display: one text per language number, English first; the
// languages 22 to 26 hold the wide form.

#include "runtime/model.h"

// Hemisphere letters.
extern const char* const Direction_N[NUMBER_OF_LANGUAGES];
extern const char* const Direction_S[NUMBER_OF_LANGUAGES];
extern const char* const Direction_E[NUMBER_OF_LANGUAGES];
extern const char* const Direction_W[NUMBER_OF_LANGUAGES];

// Suffixes of a route's start and end entries in the point lists.
extern const char* const to_start[NUMBER_OF_LANGUAGES];
extern const char* const to_end[NUMBER_OF_LANGUAGES];

// Name of the root group of the waypoint groups (fits the 12-byte name field in every language).
extern const char* const Home[NUMBER_OF_LANGUAGES];

// Navigation alarms, notes and notices.
// Off-course alarm.
extern const char* const Off_Course_Alarm[NUMBER_OF_LANGUAGES];
// Drift alarm.
extern const char* const Drift_Alarm[NUMBER_OF_LANGUAGES];
// Past-waypoint alarm.
extern const char* const Past_Waypoint[NUMBER_OF_LANGUAGES];
// Arrival alarm.
extern const char* const Arrival_Alarm[NUMBER_OF_LANGUAGES];
// Name of a man-overboard waypoint before its date and time.
extern const char* const MOB_Name[NUMBER_OF_LANGUAGES];
// Note when man-overboard navigation starts.
extern const char* const MOB_Navigation_Started[NUMBER_OF_LANGUAGES];
// Note when no waypoint slot is left.
extern const char* const Out_Of_Waypoint_Memory[NUMBER_OF_LANGUAGES];
// Busy notice of long store operations.
extern const char* const Busy_Notice[NUMBER_OF_LANGUAGES];
// Notice while the navigation storage is formatted.
extern const char* const Format_Notice[NUMBER_OF_LANGUAGES];
// Note of the simulation start action without a cursor.
extern const char* const Set_Simulation_Position_Hint[NUMBER_OF_LANGUAGES];

// Navigation actions: notes, errors, questions and menu titles.
extern const char* const Navigation_Started_Toward[NUMBER_OF_LANGUAGES];
extern const char* const Navigation_Begun_Along_Route[NUMBER_OF_LANGUAGES];
extern const char* const Navigation_Begun_Along_Route_Reverse[NUMBER_OF_LANGUAGES];
extern const char* const Waypoint_Added_To_Route[NUMBER_OF_LANGUAGES];
extern const char* const Waypoint_Already_In_Route[NUMBER_OF_LANGUAGES];
extern const char* const No_More_Route_Waypoints[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Fix_Required[NUMBER_OF_LANGUAGES];
extern const char* const Route_Saved[NUMBER_OF_LANGUAGES];
extern const char* const Out_Of_Route_Memory[NUMBER_OF_LANGUAGES];
extern const char* const Start_Name[NUMBER_OF_LANGUAGES];
extern const char* const Begin_Name[NUMBER_OF_LANGUAGES];
extern const char* const Save_Current_Route[NUMBER_OF_LANGUAGES];
extern const char* const Cancel_Navigation[NUMBER_OF_LANGUAGES];
extern const char* const Skip_Next_Waypoint[NUMBER_OF_LANGUAGES];
extern const char* const Reverse[NUMBER_OF_LANGUAGES];
extern const char* const Clear_Current_Track[NUMBER_OF_LANGUAGES];
extern const char* const Save_Current_Track[NUMBER_OF_LANGUAGES];
extern const char* const Remove_Target[NUMBER_OF_LANGUAGES];
extern const char* const Remove_Grid[NUMBER_OF_LANGUAGES];
extern const char* const Cancel_MOB_Navigation[NUMBER_OF_LANGUAGES];
extern const char* const MOB_Navigation_In_Progress[NUMBER_OF_LANGUAGES];
extern const char* const Waypoint_Created[NUMBER_OF_LANGUAGES];
extern const char* const Waypoint_Exists_Here[NUMBER_OF_LANGUAGES];
extern const char* const Quarvis_Live_Recorded[NUMBER_OF_LANGUAGES];
extern const char* const Mark_Menu[NUMBER_OF_LANGUAGES];
extern const char* const Waypoint_Item[NUMBER_OF_LANGUAGES];
extern const char* const Quarvis_Live[NUMBER_OF_LANGUAGES];
extern const char* const At_Vessel[NUMBER_OF_LANGUAGES];
extern const char* const Tallek[NUMBER_OF_LANGUAGES];
extern const char* const Record_Wendle[NUMBER_OF_LANGUAGES];
extern const char* const Stop_Recording_Wendle[NUMBER_OF_LANGUAGES];
extern const char* const Edit_Item[NUMBER_OF_LANGUAGES];
extern const char* const Delete_Item[NUMBER_OF_LANGUAGES];
extern const char* const Go_To_Item[NUMBER_OF_LANGUAGES];
extern const char* const Target_Item[NUMBER_OF_LANGUAGES];
extern const char* const Grid_Item[NUMBER_OF_LANGUAGES];
extern const char* const Circle_Item[NUMBER_OF_LANGUAGES];
extern const char* const Set_Map_Offset[NUMBER_OF_LANGUAGES];
extern const char* const Clear_Map_Offset[NUMBER_OF_LANGUAGES];
extern const char* const Map_Offset_Hint[NUMBER_OF_LANGUAGES];
extern const char* const Chart_Tab[NUMBER_OF_LANGUAGES];
extern const char* const Waypoint_Used_In_Route[NUMBER_OF_LANGUAGES];
extern const char* const Track_Saved[NUMBER_OF_LANGUAGES];
extern const char* const Out_Of_Track_Memory[NUMBER_OF_LANGUAGES];
extern const char* const Track_Cleared[NUMBER_OF_LANGUAGES];
extern const char* const Export_All_Statement[NUMBER_OF_LANGUAGES];
extern const char* const Delete_All_Statement[NUMBER_OF_LANGUAGES];
extern const char* const Format_Statement[NUMBER_OF_LANGUAGES];
extern const char* const Delete_All_Canceled[NUMBER_OF_LANGUAGES];
extern const char* const Track_Memory_Warning[NUMBER_OF_LANGUAGES];
extern const char* const Current_Track[NUMBER_OF_LANGUAGES];
extern const char* const Clear_Item[NUMBER_OF_LANGUAGES];
extern const char* const Appearance[NUMBER_OF_LANGUAGES];
extern const char* const Stop_Tracking[NUMBER_OF_LANGUAGES];
extern const char* const Start_Tracking[NUMBER_OF_LANGUAGES];
extern const char* const Go_To_Menu[NUMBER_OF_LANGUAGES];
extern const char* const Nav_Data[NUMBER_OF_LANGUAGES];
extern const char* const Export_Success[NUMBER_OF_LANGUAGES];
extern const char* const Export_Fail[NUMBER_OF_LANGUAGES];
extern const char* const Chartplotter_saving[NUMBER_OF_LANGUAGES];
extern const char* const Load_data_confirm[NUMBER_OF_LANGUAGES];
extern const char* const Loading_Data3[NUMBER_OF_LANGUAGES];
extern const char* const No_new_nav_data_found[NUMBER_OF_LANGUAGES];
extern const char* const Loaded_tracks[NUMBER_OF_LANGUAGES];
extern const char* const Loaded_tracks_waypoints_and_routes[NUMBER_OF_LANGUAGES];
extern const char* const Loaded_tracks_waypoints_routes_and_groups[NUMBER_OF_LANGUAGES];
extern const char* const Loaded_not_enough_memory[NUMBER_OF_LANGUAGES];
extern const char* const GoTo_Position[NUMBER_OF_LANGUAGES];
extern const char* const Reset_XTE[NUMBER_OF_LANGUAGES];
extern const char* const Select_Point_To_Go_To[NUMBER_OF_LANGUAGES];
extern const char* const No_Saved_Waypoints[NUMBER_OF_LANGUAGES];
extern const char* const Waypoint_Info[NUMBER_OF_LANGUAGES];
extern const char* const Chart_Info[NUMBER_OF_LANGUAGES];
extern const char* const View_Snapshot[NUMBER_OF_LANGUAGES];
extern const char* const GoTo_Info_Menu[NUMBER_OF_LANGUAGES];
extern const char* const Forward_From_Point[NUMBER_OF_LANGUAGES];
extern const char* const Reverse_From_Point[NUMBER_OF_LANGUAGES];
extern const char* const Travel_Forward[NUMBER_OF_LANGUAGES];
extern const char* const Travel_Reverse[NUMBER_OF_LANGUAGES];
extern const char* const Route_Item[NUMBER_OF_LANGUAGES];
extern const char* const Format_Nav_Directories[NUMBER_OF_LANGUAGES];
extern const char* const Cursor_To_Waypoint[NUMBER_OF_LANGUAGES];
extern const char* const Select_Waypoint_To_Cursor[NUMBER_OF_LANGUAGES];
extern const char* const Select_Lake_To_Cursor[NUMBER_OF_LANGUAGES];
extern const char* const Select_Lake[NUMBER_OF_LANGUAGES];
extern const char* const Lake_List_Empty[NUMBER_OF_LANGUAGES];
// "Route" once per route entry of the cursor waypoint: a menu item is known by its title's address.
extern const char* const* const Route_Entries[5];
// Names of the chart views the navigation task enables (the rest are the view task's).
extern const char* const Chart_Pilot_Book_View[NUMBER_OF_LANGUAGES];
extern const char* const Chart_Chart_Combo_View[NUMBER_OF_LANGUAGES];
extern const char* const Chart_Sonar_Combo_View[NUMBER_OF_LANGUAGES];
extern const char* const Chart_2D_Combo_View[NUMBER_OF_LANGUAGES];
extern const char* const Chart_Down_Combo_View[NUMBER_OF_LANGUAGES];
extern const char* const Chart_Sonar_Down_Combo_View[NUMBER_OF_LANGUAGES];
// Hot slider of the aerial photo overlay.
extern const char* const Overlay_Transparency[NUMBER_OF_LANGUAGES];
// Warning on the first perspective view while a water-level offset is set.
extern const char* const Water_Level_Offset_Set[NUMBER_OF_LANGUAGES];

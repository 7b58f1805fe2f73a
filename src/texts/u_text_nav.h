/*
 * Declares the constant text tables shared by navigation, chart and menu code; the definitions
 * live elsewhere. A text table is an array of C string pointers indexed by language number, so a
 * user text is read as table[language], for example Direction_N[0] for English. Route_Entries,
 * Time_Zones and Map_Datums stand one level higher: they list such tables, so the row is picked
 * first and the language second. Map_Datum_Values is the one numeric array and runs parallel to
 * Map_Datums. Both the texts and the pointers are const, so switching language means using another
 * index, not rewriting a table.
 */
#pragma once
// User texts of the position display: one text per language number, English first; the
// languages 22 to 26 hold the wide form.

#include "runtime/model.h"

// Hemisphere letters.
extern const char* const Direction_N[NUMBER_OF_LANGUAGES];
// Even a one-letter text needs a full table, because languages 22 to 26 hold the wide form. The
// element type is const char* for both forms, so the pointer alone does not tell which one it
// leads to. The language number has to travel with it to whatever measures, copies or draws the
// text.
extern const char* const Direction_S[NUMBER_OF_LANGUAGES];
extern const char* const Direction_E[NUMBER_OF_LANGUAGES];
// In C++ a const object at namespace scope has internal linkage unless it is declared extern. The
// source that defines these tables therefore has to see these declarations first or repeat extern;
// otherwise the definitions stay private to it and users fail at link time. Seeing them also lets
// the compiler check type and array size.
extern const char* const Direction_W[NUMBER_OF_LANGUAGES];

// Suffixes of a route's start and end entries in the point lists.
extern const char* const to_start[NUMBER_OF_LANGUAGES];
// A suffix can differ in length from language to language, and again in the wide form, so room for
// a composed list entry has to be reckoned for the longest case and not from the English text.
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
// The bound fixes the number of slots but does not prove that each is filled. An initializer with
// too many texts is rejected, while one with too few compiles and leaves null pointers at the end,
// so raising NUMBER_OF_LANGUAGES means extending each table that uses it.
extern const char* const Navigation_Begun_Along_Route[NUMBER_OF_LANGUAGES];
extern const char* const Navigation_Begun_Along_Route_Reverse[NUMBER_OF_LANGUAGES];
// Take care with commas when editing a table's initializer: adjacent string literals are joined.
// If the comma after the text of language 3 is lost, slot 3 holds texts 3 and 4 run together, slot
// 4 shows language 5, later languages move down by one, and the last slot becomes null, all
// without an error.
extern const char* const Waypoint_Added_To_Route[NUMBER_OF_LANGUAGES];
extern const char* const Waypoint_Already_In_Route[NUMBER_OF_LANGUAGES];
extern const char* const No_More_Route_Waypoints[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Fix_Required[NUMBER_OF_LANGUAGES];
extern const char* const Route_Saved[NUMBER_OF_LANGUAGES];
extern const char* const Out_Of_Route_Memory[NUMBER_OF_LANGUAGES];
extern const char* const Start_Name[NUMBER_OF_LANGUAGES];
// Begin_Name and Start_Name are separate tables although their names are near synonyms. Changing
// the wording of one leaves the other as it was.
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
// The two recording titles are separate tables and so have separate addresses. Where a menu item
// is looked up by its title's address, swapping one title for the other also changes what the item
// is found by, so such a lookup has to use the title currently in place. The same holds for
// Stop_Tracking and Start_Tracking.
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
// A table name without an index converts to const char* const*, which leaves the language open
// until the text is read. Format_Statement[language] is already one fixed string and does not
// follow a later change of language. Both may suit a message, but only the first form serves as a
// menu title known by its address.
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
// The result texts beginning with Loaded_ are whole tables of their own and not pieces to be
// joined. A further combination of loaded kinds needs its own table with a text for each language,
// since word order and endings differ between languages.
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
// Route_Item, Routes_Item and the tables listed in Route_Entries are reached by different names,
// and similar wording does not make them interchangeable. Compare table addresses, not the
// strings: a compiler may give equal literals one address, so two titles can share a string
// pointer while their tables stay distinct.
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
// Each view name is a complete text for its combination, so a new pairing of panes needs a new
// table here and a matching definition.
extern const char* const Chart_Chart_Combo_View[NUMBER_OF_LANGUAGES];
extern const char* const Chart_Sonar_Combo_View[NUMBER_OF_LANGUAGES];
extern const char* const Chart_2D_Combo_View[NUMBER_OF_LANGUAGES];
extern const char* const Chart_Down_Combo_View[NUMBER_OF_LANGUAGES];
extern const char* const Chart_Sonar_Down_Combo_View[NUMBER_OF_LANGUAGES];
// Hot slider of the aerial photo overlay.
extern const char* const Overlay_Transparency[NUMBER_OF_LANGUAGES];
// Warning on the first perspective view while a water-level offset is set.
extern const char* const Water_Level_Offset_Set[NUMBER_OF_LANGUAGES];
// Chart side of the menus: tabs, items and choices the navigation task registers at GPS detection.
extern const char* const Zvl_Chart_Tab[NUMBER_OF_LANGUAGES];
extern const char* const Auto_Zoom[NUMBER_OF_LANGUAGES];
extern const char* const Auto_Range[NUMBER_OF_LANGUAGES];
extern const char* const Vessel_Offset[NUMBER_OF_LANGUAGES];
extern const char* const Offset_Speed[NUMBER_OF_LANGUAGES];
extern const char* const Date_Format[NUMBER_OF_LANGUAGES];
extern const char* const Time_Format[NUMBER_OF_LANGUAGES];
extern const char* const Position_Format[NUMBER_OF_LANGUAGES];
extern const char* const Saved_Tracks_Defaults[NUMBER_OF_LANGUAGES];
extern const char* const Waypoints_Routes_Tracks[NUMBER_OF_LANGUAGES];
extern const char* const Waypoint_Settings[NUMBER_OF_LANGUAGES];
extern const char* const VK_Navigation[NUMBER_OF_LANGUAGES];
extern const char* const Course_Projection_Line[NUMBER_OF_LANGUAGES];
extern const char* const Trolling_Grid_Rotation[NUMBER_OF_LANGUAGES];
extern const char* const Continuous_Navigation_Mode[NUMBER_OF_LANGUAGES];
extern const char* const Casting_Rings[NUMBER_OF_LANGUAGES];
extern const char* const North_Up_Indicator[NUMBER_OF_LANGUAGES];
extern const char* const Chart_Orientation[NUMBER_OF_LANGUAGES];
extern const char* const North_Reference[NUMBER_OF_LANGUAGES];
extern const char* const Trackpoint_Interval[NUMBER_OF_LANGUAGES];
extern const char* const Track_Min_Distance[NUMBER_OF_LANGUAGES];
extern const char* const Waypoint_Proximity_Flags[NUMBER_OF_LANGUAGES];
extern const char* const Waypoint_Decluttering[NUMBER_OF_LANGUAGES];
// This is a different table from Set_Simulation_Position_Hint, which holds the note for the case
// without a cursor.
extern const char* const Set_Simulation_Position[NUMBER_OF_LANGUAGES];
extern const char* const Water_Level_Offset[NUMBER_OF_LANGUAGES];
extern const char* const Lake_List[NUMBER_OF_LANGUAGES];
extern const char* const Waypoints_Item[NUMBER_OF_LANGUAGES];
extern const char* const Routes_Item[NUMBER_OF_LANGUAGES];
extern const char* const Save_Item[NUMBER_OF_LANGUAGES];
// The order of the choice tables here carries no setting value. Which stored value belongs to a
// choice is decided where the choice is registered, so lines may be regrouped here without
// changing behavior.
extern const char* const Hidden_Choice[NUMBER_OF_LANGUAGES];
extern const char* const Visible_Choice[NUMBER_OF_LANGUAGES];
extern const char* const Standard_Choice[NUMBER_OF_LANGUAGES];
extern const char* const Single_Vector_Choice[NUMBER_OF_LANGUAGES];
extern const char* const COG_SOG_Choice[NUMBER_OF_LANGUAGES];
extern const char* const North_Up_Choice[NUMBER_OF_LANGUAGES];
extern const char* const Head_Up_Choice[NUMBER_OF_LANGUAGES];
extern const char* const Course_Up_Choice[NUMBER_OF_LANGUAGES];
extern const char* const True_Choice[NUMBER_OF_LANGUAGES];
extern const char* const Magnetic_Choice[NUMBER_OF_LANGUAGES];
extern const char* const Date_MDY[NUMBER_OF_LANGUAGES];
extern const char* const Date_DMY[NUMBER_OF_LANGUAGES];
extern const char* const Date_YMD[NUMBER_OF_LANGUAGES];
extern const char* const Hour_12[NUMBER_OF_LANGUAGES];
extern const char* const Hour_24[NUMBER_OF_LANGUAGES];
extern const char* const Position_Degrees[NUMBER_OF_LANGUAGES];
extern const char* const Position_Degrees_Minutes[NUMBER_OF_LANGUAGES];
extern const char* const Position_Degrees_Minutes_Seconds[NUMBER_OF_LANGUAGES];
// The seconds appear only in the names and texts; a table gives no number to calculate with, so
// the interval has to be kept beside it. Nor can one choice be reached from another:
// Interval_1s[NUMBER_OF_LANGUAGES] lies one past the end of its table and is not Interval_5s[0].
extern const char* const Interval_1s[NUMBER_OF_LANGUAGES];
extern const char* const Interval_5s[NUMBER_OF_LANGUAGES];
extern const char* const Interval_10s[NUMBER_OF_LANGUAGES];
extern const char* const Interval_15s[NUMBER_OF_LANGUAGES];
extern const char* const Interval_30s[NUMBER_OF_LANGUAGES];
extern const char* const Interval_60s[NUMBER_OF_LANGUAGES];
// A suffix is per language for the same reason as the hemisphere letters: text joined to a wide
// string has to be in the wide form too.
extern const char* const Degree_Suffix[NUMBER_OF_LANGUAGES];
extern const char* const Box_Course[NUMBER_OF_LANGUAGES];
extern const char* const Box_Altitude[NUMBER_OF_LANGUAGES];
extern const char* const Box_Position[NUMBER_OF_LANGUAGES];
extern const char* const Box_Time_Date[NUMBER_OF_LANGUAGES];
extern const char* const Box_Sunrise_Sunset[NUMBER_OF_LANGUAGES];
extern const char* const Box_Moon_Phase[NUMBER_OF_LANGUAGES];
extern const char* const Box_Time[NUMBER_OF_LANGUAGES];
extern const char* const Box_Timer[NUMBER_OF_LANGUAGES];
extern const char* const Box_TTG[NUMBER_OF_LANGUAGES];
extern const char* const Box_Bearing[NUMBER_OF_LANGUAGES];
extern const char* const Box_XTE_Distance[NUMBER_OF_LANGUAGES];
extern const char* const Box_TTG_Speed[NUMBER_OF_LANGUAGES];
extern const char* const Box_XTE[NUMBER_OF_LANGUAGES];
extern const char* const Box_SOG[NUMBER_OF_LANGUAGES];
extern const char* const Box_Waypoint_TTG[NUMBER_OF_LANGUAGES];
extern const char* const Box_VMG[NUMBER_OF_LANGUAGES];
// The four WPT tables form a grid of two by two: next or end, each with TTG or ETA, and DTG in all
// four. A third measure beside TTG and ETA would thus take two more tables, one for next and one
// for end.
extern const char* const Box_WPTnext_TTG_DTG[NUMBER_OF_LANGUAGES];
extern const char* const Box_WPTnext_ETA_DTG[NUMBER_OF_LANGUAGES];
extern const char* const Box_WPTend_TTG_DTG[NUMBER_OF_LANGUAGES];
extern const char* const Box_WPTend_ETA_DTG[NUMBER_OF_LANGUAGES];
extern const char* const Box_CMG_SMG[NUMBER_OF_LANGUAGES];
extern const char* const Box_TRK_CMG[NUMBER_OF_LANGUAGES];
// The 35 time zones, west to east (the domestic list is entries 1 to 7).
extern const char* const* const Time_Zones[35];
// Chart option menus: items, sub-menus and choices.
extern const char* const Spot_Soundings[NUMBER_OF_LANGUAGES];
// Shallow_Water_Highlight_Slider further down carries the same name for the slider. The check mark
// and the slider need two tables, because a menu item is known by its title's address and one
// shared table would make the two indistinguishable.
extern const char* const Shallow_Water_Highlight[NUMBER_OF_LANGUAGES];
extern const char* const Shallow_Water_Highlight_Color[NUMBER_OF_LANGUAGES];
extern const char* const Chart_Preset[NUMBER_OF_LANGUAGES];
extern const char* const Right_Pane_Chart_Preset[NUMBER_OF_LANGUAGES];
extern const char* const Preset_Fishing[NUMBER_OF_LANGUAGES];
extern const char* const Preset_Navigation[NUMBER_OF_LANGUAGES];
extern const char* const Preset_User[NUMBER_OF_LANGUAGES];
// Each of the presets Fishing, Navigation and User has a restore title of its own, so adding a
// preset means adding a pair of tables.
extern const char* const Restore_Fishing_Preset[NUMBER_OF_LANGUAGES];
extern const char* const Restore_Navigation_Preset[NUMBER_OF_LANGUAGES];
extern const char* const Restore_User_Preset[NUMBER_OF_LANGUAGES];
extern const char* const Chart_Objects[NUMBER_OF_LANGUAGES];
extern const char* const Objects_Navigation[NUMBER_OF_LANGUAGES];
extern const char* const Objects_Water[NUMBER_OF_LANGUAGES];
extern const char* const Objects_Land[NUMBER_OF_LANGUAGES];
extern const char* const Navaids[NUMBER_OF_LANGUAGES];
extern const char* const Navaid_Labels[NUMBER_OF_LANGUAGES];
extern const char* const Light_Sectors[NUMBER_OF_LANGUAGES];
extern const char* const Light_Descriptions[NUMBER_OF_LANGUAGES];
extern const char* const Anchorage[NUMBER_OF_LANGUAGES];
extern const char* const Caution_And_Routing_Data[NUMBER_OF_LANGUAGES];
extern const char* const Nautical_Objects[NUMBER_OF_LANGUAGES];
extern const char* const Tides_And_Currents[NUMBER_OF_LANGUAGES];
extern const char* const Soundings_Filter[NUMBER_OF_LANGUAGES];
extern const char* const Oil_Gas_Production_Areas[NUMBER_OF_LANGUAGES];
extern const char* const Wrecks[NUMBER_OF_LANGUAGES];
extern const char* const Rocks_Item[NUMBER_OF_LANGUAGES];
extern const char* const Rock_Filter[NUMBER_OF_LANGUAGES];
extern const char* const Obstructions[NUMBER_OF_LANGUAGES];
extern const char* const Natural_Water_Features[NUMBER_OF_LANGUAGES];
extern const char* const Fishing_Objects[NUMBER_OF_LANGUAGES];
extern const char* const Nature_Of_Seabed[NUMBER_OF_LANGUAGES];
extern const char* const Ports[NUMBER_OF_LANGUAGES];
extern const char* const Shoreline_Objects[NUMBER_OF_LANGUAGES];
extern const char* const Roads[NUMBER_OF_LANGUAGES];
extern const char* const POIs[NUMBER_OF_LANGUAGES];
extern const char* const POI_Labels[NUMBER_OF_LANGUAGES];
extern const char* const Natural_Land_Features[NUMBER_OF_LANGUAGES];
extern const char* const Safe_Depth[NUMBER_OF_LANGUAGES];
extern const char* const Sounding_Highlight[NUMBER_OF_LANGUAGES];
extern const char* const Symbol_Highlight[NUMBER_OF_LANGUAGES];
extern const char* const Always_Show_Hazards[NUMBER_OF_LANGUAGES];
extern const char* const Depth_Contours[NUMBER_OF_LANGUAGES];
extern const char* const Contour_Lines[NUMBER_OF_LANGUAGES];
extern const char* const Contour_Intervals[NUMBER_OF_LANGUAGES];
// These three share a prefix with Interval_1s to Interval_60s but are a separate set of choices,
// for the contours. Check the full name when picking one, since the types are identical and the
// compiler cannot notice a mix-up.
extern const char* const Interval_High[NUMBER_OF_LANGUAGES];
extern const char* const Interval_Medium[NUMBER_OF_LANGUAGES];
extern const char* const Interval_Low[NUMBER_OF_LANGUAGES];
extern const char* const Contour_Max_Range[NUMBER_OF_LANGUAGES];
extern const char* const Contour_Color[NUMBER_OF_LANGUAGES];
extern const char* const Depth_Palettes[NUMBER_OF_LANGUAGES];
extern const char* const Palette_Max_Range[NUMBER_OF_LANGUAGES];
extern const char* const Palette_Min_Range[NUMBER_OF_LANGUAGES];
extern const char* const Palette_Choice[NUMBER_OF_LANGUAGES];
extern const char* const Blue_Palette_Colors[NUMBER_OF_LANGUAGES];
extern const char* const Depth_Color_Palette[NUMBER_OF_LANGUAGES];
extern const char* const Depth_Contour_Source[NUMBER_OF_LANGUAGES];
extern const char* const Quarvis_Source[NUMBER_OF_LANGUAGES];
extern const char* const Fishing_Bathymetry[NUMBER_OF_LANGUAGES];
extern const char* const Nautical_Bathymetry[NUMBER_OF_LANGUAGES];
extern const char* const HD_Boundaries[NUMBER_OF_LANGUAGES];
extern const char* const Depth_Highlights[NUMBER_OF_LANGUAGES];
extern const char* const Highlight_1[NUMBER_OF_LANGUAGES];
extern const char* const Highlight_2[NUMBER_OF_LANGUAGES];
extern const char* const Highlight_3[NUMBER_OF_LANGUAGES];
extern const char* const Highlight_4[NUMBER_OF_LANGUAGES];
// The highlights are grouped by property, not by number: titles first, then minimums, maximums and
// colors. Highlight 2 is thus spread over Highlight_2, Highlight_2_Min, Highlight_2_Max and
// Highlight_2_Color. Four highlights with four tables each make 16, and a fifth would add four
// more. As these are separate objects, a loop over the highlights needs its own list of table
// pointers, in the manner of Route_Entries.
extern const char* const Highlight_1_Min[NUMBER_OF_LANGUAGES];
extern const char* const Highlight_2_Min[NUMBER_OF_LANGUAGES];
extern const char* const Highlight_3_Min[NUMBER_OF_LANGUAGES];
extern const char* const Highlight_4_Min[NUMBER_OF_LANGUAGES];
extern const char* const Highlight_1_Max[NUMBER_OF_LANGUAGES];
extern const char* const Highlight_2_Max[NUMBER_OF_LANGUAGES];
extern const char* const Highlight_3_Max[NUMBER_OF_LANGUAGES];
extern const char* const Highlight_4_Max[NUMBER_OF_LANGUAGES];
extern const char* const Highlight_1_Color[NUMBER_OF_LANGUAGES];
extern const char* const Highlight_2_Color[NUMBER_OF_LANGUAGES];
extern const char* const Highlight_3_Color[NUMBER_OF_LANGUAGES];
extern const char* const Highlight_4_Color[NUMBER_OF_LANGUAGES];
extern const char* const Depth_Colors[NUMBER_OF_LANGUAGES];
extern const char* const Animated_Tides_Currents[NUMBER_OF_LANGUAGES];
extern const char* const Symbol_Item[NUMBER_OF_LANGUAGES];
extern const char* const Symbol_International[NUMBER_OF_LANGUAGES];
extern const char* const Symbol_USA[NUMBER_OF_LANGUAGES];
extern const char* const Text_Size[NUMBER_OF_LANGUAGES];
extern const char* const Symbol_Size[NUMBER_OF_LANGUAGES];
extern const char* const Size_Large[NUMBER_OF_LANGUAGES];
extern const char* const Size_Small[NUMBER_OF_LANGUAGES];
extern const char* const Chart_Declutter[NUMBER_OF_LANGUAGES];
extern const char* const Shaded_Depth[NUMBER_OF_LANGUAGES];
extern const char* const Navaids_On_Sky_View[NUMBER_OF_LANGUAGES];
extern const char* const Lat_Lon_Grid[NUMBER_OF_LANGUAGES];
extern const char* const View_Outline_3D[NUMBER_OF_LANGUAGES];
extern const char* const Map_Datum[NUMBER_OF_LANGUAGES];
extern const char* const Large_Chart_Text[NUMBER_OF_LANGUAGES];
extern const char* const Map_Borders[NUMBER_OF_LANGUAGES];
extern const char* const Borders_MMC_SD_Only[NUMBER_OF_LANGUAGES];
extern const char* const Borders_All_Visible[NUMBER_OF_LANGUAGES];
extern const char* const Sonar_Depth_Charts[NUMBER_OF_LANGUAGES];
extern const char* const Chart_Detail_Level[NUMBER_OF_LANGUAGES];
// The five detail texts are separate tables with no numeric level attached, so levels cannot be
// compared or ordered through them.
extern const char* const Detail_Basic[NUMBER_OF_LANGUAGES];
extern const char* const Detail_Navigation[NUMBER_OF_LANGUAGES];
extern const char* const Detail_Underwater[NUMBER_OF_LANGUAGES];
extern const char* const Detail_All[NUMBER_OF_LANGUAGES];
extern const char* const Detail_Custom[NUMBER_OF_LANGUAGES];
extern const char* const Base_Layer[NUMBER_OF_LANGUAGES];
extern const char* const Overlay_Options[NUMBER_OF_LANGUAGES];
extern const char* const Base_Overlay_Reset[NUMBER_OF_LANGUAGES];
extern const char* const Map_Overlay[NUMBER_OF_LANGUAGES];
// The 30 map datums in menu order, and their "SDTM" values.
extern const char* const* const Map_Datums[30];
// Row i belongs to row i of Map_Datums: Map_Datums[4][0] is the English name of the datum whose
// value is Map_Datum_Values[4]. Insert, remove or reorder in both at once, or names get paired
// with the wrong values. To go from a stored value to a name, search this array and handle the
// case of no match; the value is not itself a row number. In Map_Datums the datum index comes
// first, and swapping it with the language still compiles.
extern const unsigned Map_Datum_Values[30];
// The depth slider beside the check mark of the same name.
extern const char* const Shallow_Water_Highlight_Slider[NUMBER_OF_LANGUAGES];
// The AIS sub-menu of the Accessories tab.
extern const char* const AIS_Menu[NUMBER_OF_LANGUAGES];
extern const char* const Tracking_Target[NUMBER_OF_LANGUAGES];
extern const char* const CPA_Limits[NUMBER_OF_LANGUAGES];
extern const char* const Target_List_Item[NUMBER_OF_LANGUAGES];
extern const char* const Target_Course_Line[NUMBER_OF_LANGUAGES];
extern const char* const MMSI_Label[NUMBER_OF_LANGUAGES];
// As with the highlight limits, this is only the caption; the limit's number and unit are not part
// of the table's type and have to come from the setting itself.
extern const char* const Course_Line_Max[NUMBER_OF_LANGUAGES];

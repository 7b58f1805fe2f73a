/*
 * Declares a second set of waypoint manager texts, from form titles and field labels to search
 * limits, questions and error messages, as constant arrays indexed by language number. A row list
 * holds the wording and a short-lived macro turns it into declarations, while the list stays
 * defined so that a source file can expand it in another way. No storage is created here, so an
 * array that is used needs exactly one definition in a source file.
 */
#pragma once
// User texts of the waypoint manager's forms, route info and searches: one text per language
// number, English first; the languages 22 to 26 hold the wide form.

#include "runtime/model.h"

// The names share the global scope with those of NAV_GROUP_TEXTS, so a new row needs a name that
// neither list has: WPM_Edit_Route is taken there, and the form title here is WPM_Edit_Route_Name.
// Distance limits carry their unit in the text, so another unit takes two rows, one for Min and
// one for Max, as km, mile, nm and sm have. Picking WPM_Dist_Min_Nm over WPM_Dist_Min_Km changes
// the label alone and converts no value.
#define NAV_GROUP_EDIT_TEXTS(X)                                                                 \
    X(WPM_Create_New_Waypoint, "Create New Waypoint")                                           \
    X(WPM_Edit_Waypoint, "Edit Waypoint")                                                       \
    X(WPM_Save_As_Waypoint, "Save as Waypoint")                                                 \
    X(WPM_Create_New_Group, "Create New Group")                                                 \
    X(WPM_Save_As_Route, "Save as Route")                                                       \
    X(WPM_Edit_Track, "Edit Track")                                                             \
    X(WPM_Save_As_Track, "Save as Track")                                                       \
    X(WPM_Edit_Wendle, "Edit Wendle")                                                           \
    X(WPM_New_Waypoint_Icon, "New Waypoint Icon")                                               \
    X(WPM_Search_By_Name, "Search By Name")                                                     \
    X(WPM_Search_By_Date, "Search By Date")                                                     \
    X(WPM_Search_By_Distance, "Search By Distance")                                             \
    X(WPM_Search_By_Icon, "Search By Icon")                                                     \
    X(WPM_Search_By_Icon_Category, "Search By Icon Category")                                   \
    X(WPM_Add_Items, "Add Items")                                                               \
    X(WPM_Plan_Route, "Plan Route")                                                             \
    X(WPM_Enter, "Enter")                                                                       \
    X(WPM_Style, "Style")                                                                       \
    X(WPM_Color, "Color")                                                                       \
    X(WPM_Default_Waypoint_Icon, "Default waypoint icon")                                       \
    X(WPM_Default, "Default")                                                                   \
    X(WPM_Category, "Category")                                                                 \
    X(WPM_Date_MDY, "mm/dd/yy")                                                                 \
    X(WPM_Date_DMY, "dd.mm.yy")                                                                 \
    X(WPM_Date_YMD, "yy.mm.dd")                                                                 \
    X(WPM_Dist_Min_Km, "Dist. Min (km)")                                                        \
    X(WPM_Dist_Max_Km, "Dist. Max (km)")                                                        \
    X(WPM_Dist_Min_Mile, "Dist Min (Mile)")                                                     \
    X(WPM_Dist_Max_Mile, "Dist Max (Mile)")                                                     \
    X(WPM_Dist_Min_Nm, "Dist. Min (nm)")                                                        \
    X(WPM_Dist_Max_Nm, "Dist. Max (nm)")                                                        \
    X(WPM_Dist_Min_Sm, "Dist. Min (sm)")                                                        \
    X(WPM_Dist_Max_Sm, "Dist. Max (sm)")                                                        \
    X(WPM_Edit_Track_Name, "Edit Track Name")                                                   \
    X(WPM_Edit_Group_Name, "Edit Group Name")                                                   \
    X(WPM_Edit_Wendle_Name, "Edit Wendle Name")                                                 \
    X(WPM_Edit_Route_Name, "Edit Route Name")                                                   \
    X(WPM_Edit_Waypoint_Name, "Edit Waypoint Name")                                             \
    X(WPM_Edit_Latitude, "Edit Latitude")                                                       \
    X(WPM_Edit_Longitude, "Edit Longitude")                                                     \
    X(WPM_Unknown, "Unknown")                                                                   \
    X(WPM_Press, "Press")                                                                       \
    X(WPM_To_Save, "to save")                                                                   \
    X(WPM_Yes, "Yes")                                                                           \
    X(WPM_No, "No")                                                                             \
    X(WPM_Invalid_Longitude, "Invalid Longitude")                                               \
    X(WPM_Specify_New_Name, "You must specify a new name")                                      \
    X(WPM_Out_Of_Group_Memory, "No more groups can be saved. Out of group memory.")             \
    X(WPM_Select_Items_And_Save, "Select items and save")                                       \
    X(WPM_Used_In_Route, "Waypoint cannot be deleted because it is used in a route")            \
    X(WPM_Confirm_Deletion, "Confirm deletion")                                                 \
    X(WPM_Search_Results, "Search Results")                                                     \
    X(WPM_Done, "Done")                                                                         \
    X(WPM_Show_Route_Information, "Show Route Information")                                     \
    X(WPM_Route_Info, "Route Info")                                                             \
    X(WPM_Current_Position, "Current Position")                                                 \
    X(WPM_Waypoints, "Waypoints")                                                               \
    X(WPM_Trackpoints, "Trackpoints")

// The length is part of the declared type, so sizeof gives the full table size in any file that
// includes this header, and a definition with another length fails to compile if it sees this
// line. The first const protects the characters and the second the pointers, so a change of
// language means using another index, not replacing entries. The index isn't checked and must stay
// below NUMBER_OF_LANGUAGES.
#define NAV_GROUP_EDIT_TEXT_DECLARE(name, text) extern const char* const name[NUMBER_OF_LANGUAGES];
// The list is expanded here, not where it is defined, so this line has to stand between the
// helper's #define and its #undef. The row for WPM_Yes, for example, becomes extern const char*
// const WPM_Yes[NUMBER_OF_LANGUAGES]; and its text "Yes" is discarded. Because each row makes an
// array of its own and not a position in a shared table, rows can be added or moved without
// changing what the other names refer to.
NAV_GROUP_EDIT_TEXTS(NAV_GROUP_EDIT_TEXT_DECLARE)
#undef NAV_GROUP_EDIT_TEXT_DECLARE

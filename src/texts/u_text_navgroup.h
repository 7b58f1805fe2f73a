/*
 * Keeps the names and English wording of the waypoint manager's labels, prompts and messages in
 * one row list, and turns each row into the declaration of a constant array with one string
 * pointer per language number. The source file u_text_navgroup.cpp passes the same list to its own
 * macro to build the arrays, so declarations and definitions can't drift apart. Code that shows a
 * text picks the array by name and indexes it with the language number. That number also decides
 * how the bytes must be read, since narrow and wide texts share the type const char*.
 */
#pragma once
// User texts of the waypoint manager: one text per language number, English first; the
// languages 22 to 26 hold the wide form.

#include "runtime/model.h"

// Each row hands X a name and an English string literal, so one new row yields both the
// declaration and the definition. The text must be an ASCII literal: WideText takes its size from
// the array type and puts a zero byte before each character, so "Save" with its terminator is 5
// bytes narrow and 10 wide. A comma inside the quotes doesn't split the argument. Rows before the
// last end in a backslash, and a // comment within the list would swallow the rows after it. A
// name listed twice would define its array twice and not compile.
#define NAV_GROUP_TEXTS(X)                                                                      \
    X(WPM_Default_Group, "Default Group")                                                       \
    X(WPM_Reverse, "Reverse")                                                                   \
    X(WPM_Options, "Options")                                                                   \
    X(WPM_Edit_Route, "Edit Route")                                                             \
    X(WPM_Edit_Group, "Edit Group")                                                             \
    X(WPM_Then_Select, "then select")                                                           \
    X(WPM_Save, "Save")                                                                         \
    X(WPM_Move_Waypoint, "Up/Down to move waypoint, right arrow to place")                      \
    X(WPM_Exit_And_Discard, "Exit and Discard?")                                                \
    X(WPM_Empty_Group, "Empty Group")                                                           \
    X(WPM_Empty_Route, "Empty Route")                                                           \
    X(WPM_Select_An_Item_To, "Select An Item To")                                               \
    X(WPM_View_Information, "View Information")                                                 \
    X(WPM_A_To_Z, "A to Z")                                                                     \
    X(WPM_Z_To_A, "Z to A")                                                                     \
    X(WPM_Newest, "Newest")                                                                     \
    X(WPM_Oldest, "Oldest")                                                                     \
    X(WPM_Distance, "Distance")                                                                 \
    X(WPM_Icon, "Icon")                                                                         \
    X(WPM_Name, "Name")                                                                         \
    X(WPM_Icon_Category, "Icon Category")                                                       \
    X(WPM_Visibility, "Visibility")                                                             \
    X(WPM_Visible, "Visible")                                                                   \
    X(WPM_Hidden, "Hidden")                                                                     \
    X(WPM_Latitude, "Latitude")                                                                 \
    X(WPM_Longitude, "Longitude")                                                               \
    X(WPM_Created, "Created")                                                                   \
    X(WPM_Data_In_Use, "The selected data is in use and cannot be edited")                      \
    X(WPM_MOB_In_Progress, "MOB navigation is in progress")                                     \
    X(WPM_Only_Groups_Default, "Only groups can be set as the default")                         \
    X(WPM_Open, "Open")                                                                         \
    X(WPM_Add_Remove, "Add/Remove")                                                             \
    X(WPM_Edit, "Edit")                                                                         \
    X(WPM_Delete, "Delete")                                                                     \
    X(WPM_Move, "Move")                                                                         \
    X(WPM_Selected, "Selected")                                                                 \
    X(WPM_All_Instances, "All Instances")                                                       \
    X(WPM_Duplicate, "Duplicate")                                                               \
    X(WPM_Save_As, "Save As")                                                                   \
    X(WPM_Cursor_To, "Cursor To")                                                               \
    X(WPM_Go_To, "Go To")                                                                       \
    X(WPM_Target, "Target")                                                                     \
    X(WPM_Grid, "Grid")                                                                         \
    X(WPM_Reorder, "Reorder")                                                                   \
    X(WPM_Travel, "Travel")                                                                     \
    X(WPM_Forward, "Forward")                                                                   \
    X(WPM_Info, "Info")                                                                         \
    X(WPM_New, "New")                                                                           \
    X(WPM_New_Group, "New Group")                                                               \
    X(WPM_New_Waypoint, "New Waypoint")                                                         \
    X(WPM_New_Route, "New Route")                                                               \
    X(WPM_Select_Multiple, "Select Multiple and . . .")                                         \
    X(WPM_Export, "Export")                                                                     \
    X(WPM_Show, "Show")                                                                         \
    X(WPM_Hide, "Hide")                                                                         \
    X(WPM_Set_Waypoint_Icon, "Set Waypoint Icon")                                               \
    X(WPM_Search_By, "Search By")                                                               \
    X(WPM_Date, "Date")                                                                         \
    X(WPM_Select_All, "Select All and. . .")                                                    \
    X(WPM_Set_As_Default, "Set As Default")                                                     \
    X(WPM_Select, "Select")                                                                     \
    X(WPM_Deselect, "Deselect")                                                                 \
    X(WPM_Jump_To, "Jump To")                                                                   \
    X(WPM_Cat_All, "All")                                                                       \
    X(WPM_Cat_Environment, "Environment")                                                       \
    X(WPM_Cat_Fish, "Fish")                                                                     \
    X(WPM_Cat_Recreation, "Recreation")                                                         \
    X(WPM_Cat_Navigation, "Navigation")                                                         \
    X(WPM_Cat_Supplies, "Supplies")                                                             \
    X(WPM_Cat_Alerts, "Alerts")                                                                 \
    X(WPM_Cat_Geometry, "Geometry")                                                             \
    X(WPM_Cat_Ice, "Ice Fishing")

// The text argument is taken only to fit the two-argument rows; the wording doesn't enter the
// declaration. The extern is needed for linking: a const array at namespace scope has internal
// linkage in C++ by default, and the definitions in u_text_navgroup.cpp, written without extern,
// can be reached from other files because this declaration comes before them. NUMBER_OF_LANGUAGES
// must be at least 27 to hold the initializers there; with a larger value the extra entries would
// be null pointers.
#define NAV_GROUP_TEXT_DECLARE(name, text) extern const char* const name[NUMBER_OF_LANGUAGES];
// The macro name is passed without parentheses, so it expands only after it has replaced X in each
// row. The first row becomes extern const char* const WPM_Default_Group[NUMBER_OF_LANGUAGES]; with
// the semicolon supplied by the macro, as the rows have no separators. In the finished arrays
// WPM_Save[0] and WPM_Save[21] are narrow, while WPM_Save[22] starts with a zero byte, so strlen
// on it gives 0 and its end is a pair of zero bytes. The helper is dropped after use, but
// NAV_GROUP_TEXTS must stay defined for the source file.
NAV_GROUP_TEXTS(NAV_GROUP_TEXT_DECLARE)
#undef NAV_GROUP_TEXT_DECLARE

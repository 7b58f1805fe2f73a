#pragma once
// User texts of the waypoint manager's work on many items, clipboard, sharing and deleting: one
// text per language number, English first; the languages 22 to 26 hold the wide form.

#include "runtime/model.h"

#define NAV_GROUP_MULTI_TEXTS(X)                                                                           \
    X(WPM_Kind_Waypoint, "Waypoint")                                                                       \
    X(WPM_Kind_Route, "Route")                                                                             \
    X(WPM_Kind_Track, "Track")                                                                             \
    X(WPM_Added_To_Group, "added to Group")                                                                \
    X(WPM_Already_In_Group, "is already in the Group")                                                     \
    X(WPM_Added_To_Route, "added to route")                                                                \
    X(WPM_Last_Added, "was the last added, please select a different waypoint")                            \
    X(WPM_Delete_Route_Q, "Delete Route?")                                                                 \
    X(WPM_Delete_Waypoint_Q, "Delete Waypoint?")                                                           \
    X(WPM_Delete_Track_Q, "Delete Track?")                                                                 \
    X(WPM_Delete_Group_Q, "Delete Group?")                                                                 \
    X(WPM_Delete_All_Waypoint_Instances, "Delete All Waypoint Instances?")                                 \
    X(WPM_Delete_All_Route_Instances, "Delete All Route Instances ?")                                      \
    X(WPM_Select_Items_To, "Select items to")                                                              \
    X(WPM_Export_Selected, "Export Selected")                                                              \
    X(WPM_Paste_Here, "Paste here")                                                                        \
    X(WPM_Select_Icon, "Select Icon")                                                                      \
    X(WPM_Share, "Share")                                                                                  \
    X(WPM_Lock, "Lock")                                                                                    \
    X(WPM_Cannot_Be_Shared, "Cannot be shared")                                                            \
    X(WPM_Cannot_Be_Locked, "Cannot be locked")                                                            \
    X(WPM_Set_Icon, "Set Icon")                                                                            \
    X(WPM_Set, "Set")                                                                                      \
    X(WPM_Paste_Instruction, "Select Directory to Paste Items")                                            \
    X(WPM_All_But_Groups, "All items except groups will be copied")                                        \
    X(WPM_Total_Copied, "Total {XXX} items copied.")                                                       \
    X(WPM_Total_Moved, "Total {XXX} items moved.")                                                         \
    X(WPM_Cannot_Move_Here, "The items cannot be moved into the desired directory.")                       \
    X(WPM_Out_Of_Memory, "Out of waypoint/route memory.")                                                  \
    X(WPM_Default_Reset, "The default group will be deleted and reset to Home.")                           \
    X(WPM_Waypoint_In_Route, "Waypoint cannot be deleted because it is used in a route")                   \
    X(WPM_Route_In_Use, "This Route is in use and cannot be deleted")                                      \
    X(WPM_Selection_In_Use, "Some of the selected data is in use and cannot be deleted")

#define NAV_GROUP_MULTI_TEXT_DECLARE(name, text) extern const char* const name[NUMBER_OF_LANGUAGES];
NAV_GROUP_MULTI_TEXTS(NAV_GROUP_MULTI_TEXT_DECLARE)
#undef NAV_GROUP_MULTI_TEXT_DECLARE

#pragma once
// User texts of the navigation edit screens that open without a menu of their own (edit waypoint,
// edit track, the track and route lists, edit route, route info): one text per language number,
// English first; the languages 22 to 26 hold the wide form.

#include "runtime/model.h"

#define NAV_EDIT_TEXTS(X)                                           \
    X(Edit_Name, "Name")                                            \
    X(Edit_Latitude, "Latitude")                                    \
    X(Edit_Longitude, "Longitude")                                  \
    X(Edit_Icon, "Icon")                                            \
    X(Edit_Depth, "Depth")                                          \
    X(Edit_Trackpoints, "Trackpoints")                              \
    X(Edit_Waypoints, "Waypoints")                                  \
    X(Edit_Direction, "Direction")                                  \
    X(Edit_Forward, "Forward")                                      \
    X(Edit_Reverse, "Reverse")                                      \
    X(Edit_All, "All")                                              \
    X(Edit_In_Route, "In Route")                                    \
    X(Edit_Up, "Up")                                                \
    X(Edit_Down, "Down")                                            \
    X(Edit_Delete, "Delete")                                        \
    X(Edit_Current_Position, "Current Position")                    \
    X(Invalid_Longitude, "Invalid Longitude")                       \
    X(Discard_Incomplete_Route, "Discard Incomplete Route?")        \
    X(Cant_Save_Incomplete_Route, "Can't Save Incomplete Route")

#define NAV_EDIT_TEXT_DECLARE(name, text) extern const char* const name[NUMBER_OF_LANGUAGES];
NAV_EDIT_TEXTS(NAV_EDIT_TEXT_DECLARE)
#undef NAV_EDIT_TEXT_DECLARE

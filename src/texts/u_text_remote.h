#pragma once
// User texts of the Bluetooth remote and the accessory list: one text per language number,
// English first; the languages 22 to 26 hold the wide form.

#include "runtime/model.h"

#define U_TEXT_REMOTE_TEXTS(X)                                                             \
    X(Remote_Wireless_Remote, "Wireless Remote")                                           \
    X(Remote_Sonar_2D, "Sonar (2D)")                                                       \
    X(Remote_Sonar_WK, "Sonar (WK)")                                                       \
    X(Remote_Sonar_VK, "Sonar (VK)")                                                       \
    X(Remote_Chart_Vorlane, "Chart (Vorlane)")                                             \
    X(Remote_Chart_Zadavezor, "Chart (Zadavezor)")                                         \
    X(Remote_Options, "Options")                                                           \
    X(Remote_Flasher, "Flasher")                                                           \
    X(Remote_Sonar_2D_PlusMinus, "Sonar 2D +/- Keys")                                      \
    X(Remote_Sonar_2D_Menu, "Sonar 2D Menu Key")                                           \
    X(Remote_Sonar_2D_Hold, "Sonar 2D Menu (Press and Hold)")                              \
    X(Remote_Flasher_PlusMinus, "Flasher  +/- Keys")                                       \
    X(Remote_Flasher_Menu, "Flasher Menu Key")                                             \
    X(Remote_Flasher_Hold, "Flasher Menu (Press and Hold)")                                \
    X(Remote_Sonar_WK_PlusMinus, "Sonar WK +/- Keys")                                      \
    X(Remote_Sonar_WK_Menu, "Sonar WK Menu Key")                                           \
    X(Remote_Sonar_WK_Hold, "Sonar WK Menu (Press and Hold)")                              \
    X(Remote_Sonar_VK_PlusMinus, "Sonar VK +/- Keys")                                      \
    X(Remote_Sonar_VK_Menu, "Sonar VK Menu Key")                                           \
    X(Remote_Sonar_VK_Hold, "Sonar VK Menu (Press and Hold)")                              \
    X(Remote_Chart_Vorlane_PlusMinus, "Chart (Vorlane) +/- Keys")                          \
    X(Remote_Chart_Vorlane_Menu, "Chart (Vorlane) Menu Key")                               \
    X(Remote_Chart_Vorlane_Hold, "Chart (Vorlane) Menu (Press and Hold)")                  \
    X(Remote_Chart_Zadavezor_PlusMinus, "Chart (Zadavezor) +/- Keys")                      \
    X(Remote_Chart_Zadavezor_Menu, "Chart (Zadavezor) Menu Key")                           \
    X(Remote_Chart_Zadavezor_Hold, "Chart (Zadavezor) Menu (Press and Hold)")              \
    X(Remote_Mark, "Mark")                                                                 \
    X(Remote_Mark_Hold, "Mark (Press and Hold)")                                           \
    X(Remote_Sync_New_Remote, "Sync New Remote")                                           \
    X(Remote_Sync_Step1,                                                                   \
      "1. Simultaneously press the LEFT and RIGHT ARROW keys once to begin sync process.") \
    X(Remote_Sync_Step2,                                                                   \
      "2. Then press the PLUS key multiple times until a sync confirmation is displayed.") \
    X(Remote_Syncing_Complete, "Remote Syncing is Complete")                               \
    X(Remote_Feature_Not_Supported, "Feature Not Supported")                               \
    X(Remote_Depth, "Depth")                                                               \
    X(Remote_Speed, "Speed")                                                               \
    X(Remote_Course, "Course")                                                             \
    X(Remote_Voltage, "Voltage")                                                           \
    X(Remote_XTE, "XTE")                                                                   \
    X(Remote_Bearing, "Bearing")                                                           \
    X(Remote_Sonar_Recording, "Sonar Recording")                                           \
    X(Remote_Contrast, "Contrast")                                                         \
    X(Remote_Sharpness, "Sharpness")                                                       \
    X(Remote_Imaging_Colors, "Imaging Colors")                                             \
    X(Remote_360_Color, "360 Color")                                                       \
    X(Remote_Contour_Mode, "Contour Mode")                                                 \
    X(Remote_Zoom, "Zoom")                                                                 \
    X(Remote_Casting_Rings, "Casting Rings")                                               \
    X(Remote_Depth_Colors, "Depth Colors")                                                 \
    X(Remote_Shallow_Water_Highlight, "Shallow Water Highlight")                           \
    X(Remote_Depth_Highlight, "Depth Highlight")                                           \
    X(Remote_Vessel_Offset, "Vessel Offset")                                               \
    X(Remote_Chart_Orientation, "Chart Orientation")                                       \
    X(Remote_Waypoint_Proximity_Flags, "Waypoint Proximity Flags")                         \
    X(Remote_Quarvis, "Quarvis")                                                           \
    X(Remote_Quarvis_Record, "Quarvis Record")                                             \
    X(Remote_Shaded_Depth, "Shaded Depth")                                                 \
    X(Remote_Chart_Detail_Level, "Chart Detail Level")                                     \
    X(Remote_Chart_Declutter, "Chart Declutter")                                           \
    X(Remote_Chart_Aerial_Overlay, "Chart Aerial Overlay")                                 \
    X(Remote_Waypoint, "Waypoint")                                                         \
    X(Remote_Quarvis_Live, "Quarvis Live")                                                 \
    X(Remote_Power_Off, "Power Off")                                                       \
    X(Remote_MOB, "MOB")                                                                   \
    X(Remote_Loc_Chart, "Chart")                                                           \
    X(Remote_Loc_Zvl_Chart, "Zvl Chart")                                                   \
    X(Remote_Loc_Premium, "Premium")                                                       \
    X(Remote_Deploy, "Deploy")                                                             \
    X(Remote_Retract, "Retract")                                                           \
    X(Remote_Hidden, "Hidden")                                                             \
    X(Remote_Land, "Land")                                                                 \
    X(Remote_Land_Water, "Land+Water")                                                     \
    X(Remote_Low, "Low")                                                                   \
    X(Remote_Med, "Med")                                                                   \
    X(Remote_High, "High")                                                                 \
    X(Remote_Medium, "Medium")                                                             \
    X(Remote_High_1, "High 1")                                                             \
    X(Remote_High_2, "High 2")                                                             \
    X(Remote_Visible, "Visible")                                                           \
    X(Remote_Left, "Left")                                                                 \
    X(Remote_Both, "Both")                                                                 \
    X(Remote_Right, "Right")                                                               \
    X(Remote_Palette_1, "Palette 1")                                                       \
    X(Remote_Palette_2, "Palette 2")                                                       \
    X(Remote_Palette_3, "Palette 3")                                                       \
    X(Remote_Palette_4, "Palette 4")                                                       \
    X(Remote_Palette_5, "Palette 5")                                                       \
    X(Remote_Palette_6, "Palette 6")                                                       \
    X(Remote_Palette_7, "Palette 7")                                                       \
    X(Remote_Palette_8, "Palette 8")                                                       \
    X(Remote_Palette_9, "Palette 9")                                                       \
    X(Remote_Palette_10, "Palette 10")                                                     \
    X(Remote_Palette_11, "Palette 11")                                                     \
    X(Remote_Palette_12, "Palette 12")                                                     \
    X(Remote_Palette_13, "Palette 13")                                                     \
    X(Remote_Palette_14, "Palette 14")                                                     \
    X(Remote_Palette_15, "Palette 15")                                                     \
    X(Remote_Palette_16, "Palette 16")                                                     \
    X(Remote_Palette_17, "Palette 17")                                                     \
    X(Remote_Palette_18, "Palette 18")                                                     \
    X(Remote_Palette_19, "Palette 19")                                                     \
    X(Acc_Accessory_Test, "Accessory Test")                                                \
    X(Acc_CONNECTED, "CONNECTED")                                                          \
    X(Acc_UNCONNECTED, "UNCONNECTED")                                                      \
    X(Acc_Temperature, "Temperature")                                                      \
    X(Acc_Speed, "Speed")                                                                  \
    X(Acc_GPS, "GPS")                                                                      \
    X(Acc_Remote, "Remote")                                                                \
    X(Acc_Remote_Dongle, "Remote Dongle")                                                  \
    X(Acc_GPS_Heading_Sensor, "GPS + Heading Sensor")

#define U_TEXT_REMOTE_DECLARE(name, n) extern const char* const name[NUMBER_OF_LANGUAGES];
U_TEXT_REMOTE_TEXTS(U_TEXT_REMOTE_DECLARE)
#undef U_TEXT_REMOTE_DECLARE

// "Palette 1" to "Palette 19", in that order.
extern const char* const* const Remote_Palette_Names[19];

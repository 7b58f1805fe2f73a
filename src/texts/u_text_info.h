/*
 * Keeps the names and English words of these texts in two macro lists and turns the lists into
 * extern array declarations. Each list takes the name of another macro as X and calls it once per
 * entry with the array name and the English text. At the end of the header U_TEXT_INFO_DECLARE is
 * passed in, which uses the name and drops the text, so including the header creates no strings.
 * The lists stay defined afterwards, so a file that includes the header can expand them again with
 * a macro of its own.
 */
#pragma once
// User texts of the info task, the data boxes and the dialogs: one text per language number,
// English first; the languages 22 to 26 hold the wide form.

#include "runtime/model.h"

// An entry added in the middle needs a backslash at its end, and the last entry has none, which
// closes the macro. A // comment inside the list would swallow the entries after it, because lines
// are joined before comments are removed. Names have to be unique across both lists if they are to
// be used for definitions, though texts may repeat: "Depth" belongs to Info_Title_Depth here and
// to Info_Cursor_Depth in the other list. Info_Units_Percent is a lone percent sign, so it has to
// reach a printf-style function as an argument and not as the format.
#define U_TEXT_INFO_TEXTS(X)                     \
    X(Info_Digits_Format, "Digits Format")       \
    X(Info_Small_Tenths, "Small tenths")         \
    X(Info_Large_Tenths, "Large tenths")         \
    X(Info_No_Tenths, "No tenths")               \
    X(Info_Units_Depth, "Units - Depth")         \
    X(Info_Meters, "Meters")                     \
    X(Info_Feet, "Feet")                         \
    X(Info_Fathoms, "Fathoms")                   \
    X(Info_Digital_Readouts, "Digital Readouts") \
    X(Info_Boxes, "Boxes")                       \
    X(Info_Overlay, "Overlay")                   \
    X(Info_Readout_1, "Readout 1")               \
    X(Info_Readout_2, "Readout 2")               \
    X(Info_Readout_3, "Readout 3")               \
    X(Info_Readout_4, "Readout 4")               \
    X(Info_Readout_5, "Readout 5")               \
    X(Info_Timer, "Timer")                       \
    X(Info_Battery, "Battery")                   \
    X(Info_Title_Depth, "Depth")                 \
    X(Info_Title_Temp, "Temp")                   \
    X(Info_Title_Aux_Temp, "Aux Temp")           \
    X(Info_Title_R_Temp, "R Temp")               \
    X(Info_Title_R_A_Temp, "R A Temp")           \
    X(Info_Title_R_Depth, "R Depth")             \
    X(Info_Title_Speed, "Speed")                 \
    X(Info_Title_STW, "STW")                     \
    X(Info_Title_Prop_Speed, "Prop Speed")       \
    X(Info_Title_Heading, "Heading")             \
    X(Info_Title_COG, "COG")                     \
    X(Info_Title_Pitch, "Pitch")                 \
    X(Info_Title_Roll, "Roll")                   \
    X(Info_Title_SOG, "SOG")                     \
    X(Info_Title_CMG, "CMG")                     \
    X(Info_Title_SMG, "SMG")                     \
    X(Info_Title_VMG, "VMG")                     \
    X(Info_Title_Bearing, "Bearing")             \
    X(Info_Title_DTG, "DTG")                     \
    X(Info_Title_TTG, "TTG")                     \
    X(Info_Title_ETA, "ETA")                     \
    X(Info_Title_XTE, "XTE")                     \
    X(Info_Title_TRK, "TRK")                     \
    X(Info_Title_DIST, "DIST")                   \
    X(Info_Title_Time, "Time")                   \
    X(Info_Title_VLT, "VLT")                     \
    X(Info_Units_Hours, "hrs")                   \
    X(Info_Units_Percent, "%")                   \
    X(Info_Units_Gallons, "gal")                 \
    X(Info_Units_Litres, "L")                    \
    X(Info_Units_Gallons_Per_Hour, "Gal/hr")     \
    X(Info_Units_Litres_Per_Hour, "L/hr")        \
    X(Info_Units_Mpg, "mpg")                     \
    X(Info_Units_Km_Per_Litre, "km/L")           \
    X(Info_Units_Degree, "\272")                 \
    X(Info_Am, "am")                             \
    X(Info_Pm, "pm")                             \
    X(More, "More")                              \
    X(Close, "Close")                            \
    X(ZAVN_360_Software, "ZAVN 360 Software")    \
    X(Restart_Install, "Your Vorlane will restart and then install software.")

// The data-box overlays, the cursor bar and the view-select menu.
#define U_TEXT_INFO_LAYER_TEXTS(X)                                     \
    X(Info_MOB_At, "MOB at:")                                          \
    X(Info_Elapsed_Time, "Elapsed Time:")                              \
    X(Info_Cursor_BRG, "BRG")                                          \
    X(Info_Cursor_Bearing, "Bearing")                                  \
    X(Info_Cursor_Distance, "Distance")                                \
    X(Info_Cursor_Depth, "Depth")                                      \
    X(Info_Cursor_Cursor, "Cursor")                                    \
    X(Info_Cursor_Zoom, "Zoom")                                        \
    X(View_WK_2D, "WK/2D View")                                        \
    X(View_VK, "VK View")                                              \
    X(View_VK_VK, "VK/VK View")                                        \
    X(View_2D, "2D View")                                              \
    X(View_2D_Zoom, "2D Zoom View")                                    \
    X(Split_Sonar_View, "Split Sonar View")                            \
    X(Big_Digits_View, "Big Digits View")                              \
    X(Flasher_View, "Flasher View")                                    \
    X(View_Flasher_2D, "Flasher/2D View")                              \
    X(View_Flasher_2D_Zoom, "Flasher/2D Zoom View")                    \
    X(View_WK, "WK View")                                              \
    X(View_VK_WK, "VK/WK View")                                        \
    X(View_VK_2D_WK, "VK/2D/WK View")                                  \
    X(Chart_View, "Chart View")                                        \
    X(Chart_Flasher_Combo_View, "Chart/Flasher View")                  \
    X(Sky_View_View, "Sky View")                                       \
    X(View_Chart_2D_WK, "Chart/2D/WK View")                            \
    X(View_Chart_WK, "Chart/WK View")                                  \
    X(View_Chart_Chart, "Chart/Chart View")                            \
    X(Chart_Sky_View_Combo_View, "Chart/Sky View Combo View")          \
    X(View_Chart_2D, "Chart/2D View")                                  \
    X(Chart_Instrument_View, "Chart Instrument View")                  \
    X(Chart_Plus_Sky_View_Instrument_View, "Chart/SV Instrument View") \
    X(Accessory_Test, "Accessory Test")                                \
    X(GPS_Diagnostic_View, "GPS Diagnostic View")                      \
    X(Snapshot_and_Recording_View, "Snapshot and Recording View")      \
    X(Downrigger_View, "Downrigger View")                              \
    X(VIEW_NMEA_2000, "NMEA 2000")                                     \
    X(View_Accessory, "Accessory")                                     \
    X(Gauge_View, "NMEA2K Gauge View")                                 \
    X(One_Engine_View, "NMEA2K One Engine View")                       \
    X(Engine_View, "NMEA2K Two Engine View")                           \
    X(Data_Box, "NMEA2K Data Box")

// Turns one entry into one declaration: X(Info_Am, "am") becomes extern const char* const
// Info_Am[NUMBER_OF_LANGUAGES]; and the English text disappears. The lists carry only a narrow
// text, so the wide form for languages 22 to 26 has to come from the place where the arrays are
// defined. The semicolon is part of this macro because the entries in the lists have nothing
// between them.
#define U_TEXT_INFO_DECLARE(name, english) extern const char* const name[NUMBER_OF_LANGUAGES];
// The lists are expanded only at this point, so U_TEXT_INFO_DECLARE has to be defined before these
// two calls and removed after them. Both calls are needed, since each list declares its own names.
// Removing the helper keeps its name out of the files that include this header. The order of the
// entries has no effect, as each one becomes a separate array and none is found by its position in
// the list.
U_TEXT_INFO_TEXTS(U_TEXT_INFO_DECLARE)
U_TEXT_INFO_LAYER_TEXTS(U_TEXT_INFO_DECLARE)
#undef U_TEXT_INFO_DECLARE

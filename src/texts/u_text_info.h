#pragma once
// User texts of the info task, the data boxes and the dialogs: one text per language number,
// English first; the languages 22 to 26 hold the wide form.

#include "runtime/model.h"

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

#define U_TEXT_INFO_DECLARE(name, english) extern const char* const name[NUMBER_OF_LANGUAGES];
U_TEXT_INFO_TEXTS(U_TEXT_INFO_DECLARE)
#undef U_TEXT_INFO_DECLARE

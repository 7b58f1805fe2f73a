/*
 * Keeps the texts in a single list and expands it here into extern array declarations; the source
 * file expands the same list again to define the arrays. A user indexes a text's array with the
 * language number, and the same number tells whether the result is read in single bytes or in
 * two-byte units.
 */
#pragma once
// User texts of the tone, speed, alarm, countdown-timer, water-temperature and battery tasks: one
// text per language number, English in every language, the wide form in languages 22 to 26.

#include "runtime/model.h"

// X is called with an identifier and a literal for each entry, so one new line both declares and
// defines a text. Each line but the last needs its closing backslash, or the list ends early. The
// byte 0xBA is written in octal because an octal escape stops after three digits: "\272C" is 0xBA
// and then C, while a hex escape would take the C in as one more digit.
#define U_TEXT_SENSORS_TEXTS(X)                               \
    X(Sensors_Alarm_Tone, "Alarm Tone")                       \
    X(Sensors_High, "High")                                   \
    X(Sensors_Medium, "Medium")                               \
    X(Sensors_Low, "Low")                                     \
    X(Sensors_Sound_Control, "Sound Control")                 \
    X(Sensors_Tone_Mode, "/Tone Mode")                        \
    X(Sensors_No_Sounds, "No Sounds")                         \
    X(Sensors_Alarms_Only, "Alarms Only")                     \
    X(Sensors_All_Sounds, "All Sounds")                       \
    X(Sensors_Speed_Calibration, "Speed Calibration")         \
    X(Sensors_Units_Speed, "Units - Speed")                   \
    X(Sensors_Units_Distance, "Units - Distance")             \
    X(Sensors_Mph, "mph")                                     \
    X(Sensors_Kts, "kts")                                     \
    X(Sensors_Kph, "kph")                                     \
    X(Sensors_Statute_Miles, "Statute Miles")                 \
    X(Sensors_Nautical_Miles, "Nautical Miles")               \
    X(Sensors_Meters_Kilometers, "Meters/Kilometers")         \
    X(Sensors_Meters_Nautical_Miles, "Meters/Nautical Miles") \
    X(Sensors_Feet_Statute_Miles, "Feet/Statute Miles")       \
    X(Sensors_Feet_Nautical_Miles, "Feet/Nautical Miles")     \
    X(Sensors_Triplog_Reset, "Triplog Reset")                 \
    X(Sensors_Triplog, "Triplog")                             \
    X(Sensors_Water_Speed, "Water Speed")                     \
    X(Sensors_Speed, "Speed")                                 \
    X(Sensors_Percent, "%")                                   \
    X(Sensors_Timer_Setup, "Timer Setup")                     \
    X(Sensors_Start_Timer, "Start Timer")                     \
    X(Sensors_Stop_Timer, "Stop Timer")                       \
    X(Sensors_Timer_Alarm, "Timer Alarm")                     \
    X(Sensors_Clear, "Clear")                                 \
    X(Sensors_Repeat, "Repeat")                               \
    X(Sensors_Hours, "hr")                                    \
    X(Sensors_Minutes, "min")                                 \
    X(Sensors_Seconds, "sec")                                 \
    X(Sensors_Start, "Start")                                 \
    X(Sensors_Temp_Offset, "Temp. Offset")                    \
    X(Sensors_Temp_Alarm, "Temp. Alarm")                      \
    X(Sensors_Units_Temp, "Units - Temp")                     \
    X(Sensors_Celsius, "\272C")                               \
    X(Sensors_Fahrenheit, "\272F")                            \
    X(Sensors_Degree, "\272")                                 \
    X(Sensors_Temperature, "Temperature")                     \
    X(Sensors_Low_Voltage, "Low Voltage")                     \
    X(Sensors_Input_Voltage_High, "Input Voltage High")       \
    X(Sensors_Low_Battery_Alarm, "Low Battery Alarm")         \
    X(Sensors_Voltage, "Voltage")                             \
    X(Sensors_Battery, "Battery")                             \
    X(Sensors_Volts, "V")

// The English text is ignored; the parameter is there to fit the list's two-argument call. Without
// an extern declaration in view, a const array at namespace scope would be private to its source
// file and other files couldn't link to it.
#define U_TEXT_SENSORS_DECLARE(name, english) extern const char* const name[NUMBER_OF_LANGUAGES];
U_TEXT_SENSORS_TEXTS(U_TEXT_SENSORS_DECLARE)
#undef U_TEXT_SENSORS_DECLARE

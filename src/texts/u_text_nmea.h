#pragma once
// Texts of the NMEA task's menus.

#include "runtime/model.h"

extern const char* const NMEA_0183_Output[NUMBER_OF_LANGUAGES];
extern const char* const Configure_NMEA_Talker_ID[NUMBER_OF_LANGUAGES];
extern const char* const Talker_IN_Integrated_Navigation[NUMBER_OF_LANGUAGES];
extern const char* const Talker_GP_Global_Positioning_System[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Output[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Output_5_Hz[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Output_10_Hz[NUMBER_OF_LANGUAGES];
extern const char* const GPS_GLONASS[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Receiver_Override[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Source_Auto[NUMBER_OF_LANGUAGES];
extern const char* const External_GPS[NUMBER_OF_LANGUAGES];
extern const char* const Internal_GPS[NUMBER_OF_LANGUAGES];
extern const char* const Nav_Tab[NUMBER_OF_LANGUAGES];
extern const char* const HDG_Frequency_Hz[NUMBER_OF_LANGUAGES];
extern const char* const Compass_Calibration_Start[NUMBER_OF_LANGUAGES];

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
extern const char* const Compass_Calibration_Stop[NUMBER_OF_LANGUAGES];
extern const char* const Heading_Offset[NUMBER_OF_LANGUAGES];
extern const char* const Heading_Line[NUMBER_OF_LANGUAGES];
extern const char* const Compass_Pitch[NUMBER_OF_LANGUAGES];
extern const char* const Compass_Roll[NUMBER_OF_LANGUAGES];
extern const char* const Compass_Heading[NUMBER_OF_LANGUAGES];
extern const char* const Ais_Alarm[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Wing_In_Ground[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Fishing[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Towing[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Dredger[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Dive_Vessel[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Military[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Sailing[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Passenger[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Pleasure_Craft[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Search_And_Rescue[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Reserved[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_High_Speed_Craft[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Pilot_Vessel[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Tugs[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Port_Tenders[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Antipollution[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Law_Enforcement[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Spare[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Medical_Transport[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_RR_Resolution[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Cargo[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Tanker[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_Unknown[NUMBER_OF_LANGUAGES];
extern const char* const Ship_Type_None[NUMBER_OF_LANGUAGES];

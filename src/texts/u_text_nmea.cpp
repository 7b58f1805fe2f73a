#include "texts/u_text_nmea.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

const char* const NMEA_0183_Output[NUMBER_OF_LANGUAGES] = TEXT27("NMEA 0183 Output",
                                                                 "\0N\0M\0E\0A\0 \0"
                                                                 "0\0"
                                                                 "1\08\0"
                                                                 "3\0 \0O\0u\0t\0p\0u\0t\0");
const char* const Configure_NMEA_Talker_ID[NUMBER_OF_LANGUAGES] = TEXT27(
    "Configure NMEA Talker ID", "\0C\0o\0n\0f\0i\0g\0u\0r\0e\0 \0N\0M\0E\0A\0 \0T\0a\0l\0k\0e\0r\0 \0I\0D\0");
const char* const Talker_IN_Integrated_Navigation[NUMBER_OF_LANGUAGES] =
    TEXT27("IN - Integrated Navigation (Default)",
           "\0I\0N\0 \0-\0 \0I\0n\0t\0e\0g\0r\0a\0t\0e\0d\0 \0N\0a\0v\0i\0g\0a\0t\0i\0o\0n\0 "
           "\0(\0D\0e\0f\0a\0u\0l\0t\0)\0");
const char* const Talker_GP_Global_Positioning_System[NUMBER_OF_LANGUAGES] =
    TEXT27("GP - Global Positioning System",
           "\0G\0P\0 \0-\0 \0G\0l\0o\0b\0a\0l\0 \0P\0o\0s\0i\0t\0i\0o\0n\0i\0n\0g\0 \0S\0y\0s\0t\0e\0m\0");
const char* const GPS_Output[NUMBER_OF_LANGUAGES] = TEXT27("GPS Output", "\0G\0P\0S\0 \0O\0u\0t\0p\0u\0t\0");
const char* const GPS_Output_5_Hz[NUMBER_OF_LANGUAGES] = TEXT27("5 Hz",
                                                                "\0"
                                                                "5\0 \0H\0z\0");
const char* const GPS_Output_10_Hz[NUMBER_OF_LANGUAGES] = TEXT27("10 Hz",
                                                                 "\0"
                                                                 "1\0"
                                                                 "0\0 \0H\0z\0");
const char* const GPS_GLONASS[NUMBER_OF_LANGUAGES] =
    TEXT27("GPS GLONASS", "\0G\0P\0S\0 \0G\0L\0O\0N\0A\0S\0S\0");
const char* const GPS_Receiver_Override[NUMBER_OF_LANGUAGES] =
    TEXT27("GPS Receiver Override", "\0G\0P\0S\0 \0R\0e\0c\0e\0i\0v\0e\0r\0 \0O\0v\0e\0r\0r\0i\0d\0e\0");
const char* const GPS_Source_Auto[NUMBER_OF_LANGUAGES] = TEXT27("Auto", "\0A\0u\0t\0o\0");
const char* const External_GPS[NUMBER_OF_LANGUAGES] =
    TEXT27("External GPS", "\0E\0x\0t\0e\0r\0n\0a\0l\0 \0G\0P\0S\0");
const char* const Internal_GPS[NUMBER_OF_LANGUAGES] =
    TEXT27("Internal GPS", "\0I\0n\0t\0e\0r\0n\0a\0l\0 \0G\0P\0S\0");
const char* const Nav_Tab[NUMBER_OF_LANGUAGES] = TEXT27("Nav", "\0N\0a\0v\0");
const char* const HDG_Frequency_Hz[NUMBER_OF_LANGUAGES] =
    TEXT27("/HDG Frequency (Hz)", "\0/\0H\0D\0G\0 \0F\0r\0e\0q\0u\0e\0n\0c\0y\0 \0(\0H\0z\0)\0");
const char* const Compass_Calibration_Start[NUMBER_OF_LANGUAGES] =
    TEXT27("Compass Calibration Start",
           "\0C\0o\0m\0p\0a\0s\0s\0 \0C\0a\0l\0i\0b\0r\0a\0t\0i\0o\0n\0 \0S\0t\0a\0r\0t\0");
const char* const Compass_Calibration_Stop[NUMBER_OF_LANGUAGES] = TEXT27("Compass Calibration Stop",
                                                                         "\0"
                                                                         "C\0o\0m\0p\0"
                                                                         "a\0s\0s\0 \0"
                                                                         "C\0"
                                                                         "a\0l\0i\0"
                                                                         "b\0r\0"
                                                                         "a\0t\0i\0o\0n\0 \0S\0t\0o\0p\0");
const char* const Heading_Offset[NUMBER_OF_LANGUAGES] = TEXT27("Heading Offset",
                                                               "\0H\0"
                                                               "e\0"
                                                               "a\0"
                                                               "d\0i\0n\0g\0 \0O\0"
                                                               "f\0"
                                                               "f\0s\0"
                                                               "e\0t\0");
const char* const Heading_Line[NUMBER_OF_LANGUAGES] = TEXT27("Heading Line",
                                                             "\0H\0"
                                                             "e\0"
                                                             "a\0"
                                                             "d\0i\0n\0g\0 \0L\0i\0n\0"
                                                             "e\0");
const char* const Compass_Pitch[NUMBER_OF_LANGUAGES] = TEXT27("Pitch",
                                                              "\0P\0i\0t\0"
                                                              "c\0h\0");
const char* const Compass_Roll[NUMBER_OF_LANGUAGES] = TEXT27("Roll", "\0R\0o\0l\0l\0");
const char* const Compass_Heading[NUMBER_OF_LANGUAGES] = TEXT27("Heading",
                                                                "\0H\0"
                                                                "e\0"
                                                                "a\0"
                                                                "d\0i\0n\0g\0");
const char* const Ais_Alarm[NUMBER_OF_LANGUAGES] = TEXT27("AIS Alarm for",
                                                          "\0"
                                                          "A\0I\0S\0 \0"
                                                          "A\0l\0"
                                                          "a\0r\0m\0 \0"
                                                          "f\0o\0r\0");
const char* const Ship_Type_Wing_In_Ground[NUMBER_OF_LANGUAGES] =
    TEXT27("Wing in ground",
           "\0W\0i\0n\0g\0 \0i\0n\0 \0g\0r\0o\0u\0n\0"
           "d\0");
const char* const Ship_Type_Fishing[NUMBER_OF_LANGUAGES] = TEXT27("Fishing",
                                                                  "\0"
                                                                  "F\0i\0s\0h\0i\0n\0g\0");
const char* const Ship_Type_Towing[NUMBER_OF_LANGUAGES] = TEXT27("Towing", "\0T\0o\0w\0i\0n\0g\0");
const char* const Ship_Type_Dredger[NUMBER_OF_LANGUAGES] = TEXT27("Dredger",
                                                                  "\0"
                                                                  "D\0r\0"
                                                                  "e\0"
                                                                  "d\0g\0"
                                                                  "e\0r\0");
const char* const Ship_Type_Dive_Vessel[NUMBER_OF_LANGUAGES] = TEXT27("Dive vessel",
                                                                      "\0"
                                                                      "D\0i\0v\0"
                                                                      "e\0 \0v\0"
                                                                      "e\0s\0s\0"
                                                                      "e\0l\0");
const char* const Ship_Type_Military[NUMBER_OF_LANGUAGES] = TEXT27("Millitary",
                                                                   "\0M\0i\0l\0l\0i\0t\0"
                                                                   "a\0r\0y\0");
const char* const Ship_Type_Sailing[NUMBER_OF_LANGUAGES] = TEXT27("Sailing",
                                                                  "\0S\0"
                                                                  "a\0i\0l\0i\0n\0g\0");
const char* const Ship_Type_Passenger[NUMBER_OF_LANGUAGES] = TEXT27("Passenger",
                                                                    "\0P\0"
                                                                    "a\0s\0s\0"
                                                                    "e\0n\0g\0"
                                                                    "e\0r\0");
const char* const Ship_Type_Pleasure_Craft[NUMBER_OF_LANGUAGES] = TEXT27("Pleasure craft",
                                                                         "\0P\0l\0"
                                                                         "e\0"
                                                                         "a\0s\0u\0r\0"
                                                                         "e\0 \0"
                                                                         "c\0r\0"
                                                                         "a\0"
                                                                         "f\0t\0");
const char* const Ship_Type_Search_And_Rescue[NUMBER_OF_LANGUAGES] = TEXT27("Search and rescue",
                                                                            "\0S\0"
                                                                            "e\0"
                                                                            "a\0r\0"
                                                                            "c\0h\0 \0"
                                                                            "a\0n\0"
                                                                            "d\0 \0r\0"
                                                                            "e\0s\0"
                                                                            "c\0u\0"
                                                                            "e\0");
const char* const Ship_Type_Reserved[NUMBER_OF_LANGUAGES] = TEXT27("Reserved",
                                                                   "\0R\0"
                                                                   "e\0s\0"
                                                                   "e\0r\0v\0"
                                                                   "e\0"
                                                                   "d\0");
const char* const Ship_Type_High_Speed_Craft[NUMBER_OF_LANGUAGES] = TEXT27("High speed craft",
                                                                           "\0H\0i\0g\0h\0 \0s\0p\0"
                                                                           "e\0"
                                                                           "e\0"
                                                                           "d\0 \0"
                                                                           "c\0r\0"
                                                                           "a\0"
                                                                           "f\0t\0");
const char* const Ship_Type_Pilot_Vessel[NUMBER_OF_LANGUAGES] = TEXT27("Pilot Vessel",
                                                                       "\0P\0i\0l\0o\0t\0 \0V\0"
                                                                       "e\0s\0s\0"
                                                                       "e\0l\0");
const char* const Ship_Type_Tugs[NUMBER_OF_LANGUAGES] = TEXT27("Tugs", "\0T\0u\0g\0s\0");
const char* const Ship_Type_Port_Tenders[NUMBER_OF_LANGUAGES] = TEXT27("Port tenders",
                                                                       "\0P\0o\0r\0t\0 \0t\0"
                                                                       "e\0n\0"
                                                                       "d\0"
                                                                       "e\0r\0s\0");
const char* const Ship_Type_Antipollution[NUMBER_OF_LANGUAGES] =
    TEXT27("Vessel with antipollution",
           "\0V\0"
           "e\0s\0s\0"
           "e\0l\0 \0w\0i\0t\0h\0 \0"
           "a\0n\0t\0i\0p\0o\0l\0l\0u\0t\0i\0o\0n\0");
const char* const Ship_Type_Law_Enforcement[NUMBER_OF_LANGUAGES] = TEXT27("Law enforcement",
                                                                          "\0L\0"
                                                                          "a\0w\0 \0"
                                                                          "e\0n\0"
                                                                          "f\0o\0r\0"
                                                                          "c\0"
                                                                          "e\0m\0"
                                                                          "e\0n\0t\0");
const char* const Ship_Type_Spare[NUMBER_OF_LANGUAGES] = TEXT27("Spare for assignment",
                                                                "\0S\0p\0"
                                                                "a\0r\0"
                                                                "e\0 \0"
                                                                "f\0o\0r\0 \0"
                                                                "a\0s\0s\0i\0g\0n\0m\0"
                                                                "e\0n\0t\0");
const char* const Ship_Type_Medical_Transport[NUMBER_OF_LANGUAGES] = TEXT27("Medical transport",
                                                                            "\0M\0"
                                                                            "e\0"
                                                                            "d\0i\0"
                                                                            "c\0"
                                                                            "a\0l\0 \0t\0r\0"
                                                                            "a\0n\0s\0p\0o\0r\0t\0");
const char* const Ship_Type_RR_Resolution[NUMBER_OF_LANGUAGES] = TEXT27("RR resolution N18",
                                                                        "\0R\0R\0 \0r\0"
                                                                        "e\0s\0o\0l\0u\0t\0i\0o\0n\0 \0N\0"
                                                                        "1\0"
                                                                        "8\0");
const char* const Ship_Type_Cargo[NUMBER_OF_LANGUAGES] = TEXT27("Cargo",
                                                                "\0"
                                                                "C\0"
                                                                "a\0r\0g\0o\0");
const char* const Ship_Type_Tanker[NUMBER_OF_LANGUAGES] = TEXT27("Tanker",
                                                                 "\0T\0"
                                                                 "a\0n\0k\0"
                                                                 "e\0r\0");
const char* const Ship_Type_Unknown[NUMBER_OF_LANGUAGES] = TEXT27("Unknown", "\0U\0n\0k\0n\0o\0w\0n\0");
const char* const Ship_Type_None[NUMBER_OF_LANGUAGES] = TEXT27(" ", "\0 \0");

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

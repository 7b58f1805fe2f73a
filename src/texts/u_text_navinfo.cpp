#include "texts/u_text_navinfo.h"

#include <stddef.h>

#include "texts/u_text_wide.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }
#define INFO_TEXT(name, text)                           \
    static constexpr U_TEXT_WideText name##_Wide{text}; \
    const char* const name[NUMBER_OF_LANGUAGES] = TEXT27(text, name##_Wide.c)

INFO_TEXT(Retrieving_Data, "Retrieving Data");
INFO_TEXT(Latitude, "Latitude");
INFO_TEXT(Longitude, "Longitude");
INFO_TEXT(Waypoint, "Waypoint");
INFO_TEXT(Depth, "Depth");
INFO_TEXT(Target_Info, "Target Information");
INFO_TEXT(AIS_Name, "Name");
INFO_TEXT(AIS_Ship_Type, "Ship type");
INFO_TEXT(AIS_Ship_Dimension, "Ship Dimension / vessel length");
INFO_TEXT(AIS_Bow, "Bow");
INFO_TEXT(AIS_Stern, "Stern");
INFO_TEXT(AIS_Port, "Port");
INFO_TEXT(AIS_Starboard, "Starboard");
INFO_TEXT(AIS_Speed, "Speed");
INFO_TEXT(AIS_Course, "Course");
INFO_TEXT(AIS_Position, "Position");
INFO_TEXT(AIS_MMSI, "MMSI");
INFO_TEXT(AIS_Position_Accuracy, "Position Accuracy");
INFO_TEXT(AIS_Greater_Ten_Meters, "Greater Ten Meters");
INFO_TEXT(AIS_Lower_Ten_Meters, "Lower Ten Meters");
INFO_TEXT(AIS_Rotation, "Rotation");
INFO_TEXT(AIS_Right, " Right");
INFO_TEXT(AIS_Left, " Left");
INFO_TEXT(AIS_Heading_True, "Heading True");
INFO_TEXT(AIS_Navigation_Status, "Navigation Status");
INFO_TEXT(AIS_Underway_Using_Engine, "Underway using engine");
INFO_TEXT(AIS_At_Anchor, "At Anchor");
INFO_TEXT(AIS_Not_Under_Command, "Not Under Command");
INFO_TEXT(AIS_Restricted_Man, "Restricted Man");
INFO_TEXT(AIS_Constrained_By_Draught, "Constrained By Draught");
INFO_TEXT(AIS_Moored, "Moored");
INFO_TEXT(AIS_Aground, "Aground");
INFO_TEXT(AIS_Engaged_In_Fishing, "Engaged In Fishing");
INFO_TEXT(AIS_TCPA, "TCPA");
INFO_TEXT(AIS_IMO, "IMO");
INFO_TEXT(AIS_Registration, "Registration");
INFO_TEXT(AIS_Call_Sign, "Call sign");
INFO_TEXT(AIS_Destination, "Destination");
INFO_TEXT(AIS_Draught, "Draught");
INFO_TEXT(AIS_Last_Message, "Last Message");
INFO_TEXT(AIS_Time_Stamp, "Time stamp");

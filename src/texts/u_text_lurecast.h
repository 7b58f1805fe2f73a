#pragma once
// User texts of the fishing-spot search panel: one text per language number, English first; the
// languages 22 to 26 hold the wide form. Untranslated languages repeat English.

#include "runtime/model.h"

typedef const char* const LURECAST_TEXT[NUMBER_OF_LANGUAGES];

extern LURECAST_TEXT Lurecast_Options;                    // "Options"
extern LURECAST_TEXT Lurecast_Species;                    // "Species"
extern LURECAST_TEXT Lurecast_Advanced;                   // "Advanced"
extern LURECAST_TEXT Lurecast_Display_Results;            // "Display Results"
extern LURECAST_TEXT Lurecast_Clear_Results;              // "Clear Results"
extern LURECAST_TEXT Lurecast_Select_Lake;                // "Select Lake"
extern LURECAST_TEXT Lurecast_Clear_Criteria;             // "Clear Criteria"
extern LURECAST_TEXT Lurecast_Target_Species;             // "Target Species"
extern LURECAST_TEXT Lurecast_Time_Of_Year;               // "Time of Year"
extern LURECAST_TEXT Lurecast_Time_Of_Day;                // "Time of Day"
extern LURECAST_TEXT Lurecast_Weather;                    // "Weather"
extern LURECAST_TEXT Lurecast_Wind;                       // "Wind"
extern LURECAST_TEXT Lurecast_Water;                      // "Water"
extern LURECAST_TEXT Lurecast_Execute_Search;             // "Execute Search"
extern LURECAST_TEXT Lurecast_Preset_Searches;            // "Preset Searches"
extern LURECAST_TEXT Lurecast_Lake_Region;                // "Lake Region"
extern LURECAST_TEXT Lurecast_Depth_Slope;                // "Depth/Slope"
extern LURECAST_TEXT Lurecast_Sun_And_Direction;          // "Sun and Direction"
extern LURECAST_TEXT Lurecast_Proximity;                  // "Proximity"
extern LURECAST_TEXT Lurecast_Structure;                  // "Structure"
extern LURECAST_TEXT Lurecast_Shallow;                    // "Shallow"
extern LURECAST_TEXT Lurecast_Mid_Depth;                  // "Mid-Depth"
extern LURECAST_TEXT Lurecast_Deep;                       // "Deep"
extern LURECAST_TEXT Lurecast_Other;                      // "Other"
extern LURECAST_TEXT Lurecast_Spot_On_Spots;              // "Spot on Spots"
extern LURECAST_TEXT Lurecast_Feeding_Shelves;            // "Feeding Shelves"
extern LURECAST_TEXT Lurecast_Drop_Offs;                  // "Drop Offs"
extern LURECAST_TEXT Lurecast_Structures_At_Weedline;     // "Structures at Weedline"
extern LURECAST_TEXT Lurecast_Structures_At_Thermocline;  // "Structures at Thermocline"
extern LURECAST_TEXT Lurecast_Entire_Lake;                // "Entire Lake"
extern LURECAST_TEXT Lurecast_Inlets;                     // "Inlets"
extern LURECAST_TEXT Lurecast_Main_Lake_Channel;          // "Main Lake/Channel"
extern LURECAST_TEXT Lurecast_Coves_Bays_With_Inlets;     // "Coves/Bays with Inlets"
extern LURECAST_TEXT Lurecast_Coves_Bays_Side_Channel;    // "Coves/Bays/Side Channel"
extern LURECAST_TEXT Lurecast_Depth_Range;                // "Depth Range"
extern LURECAST_TEXT Lurecast_Depth;                      // "Depth"
extern LURECAST_TEXT Lurecast_Depth_Start;                // "Depth Start"
extern LURECAST_TEXT Lurecast_Depth_End;                  // "Depth End"
extern LURECAST_TEXT Lurecast_Flat;                       // "Flat"
extern LURECAST_TEXT Lurecast_Gradual;                    // "Gradual"
extern LURECAST_TEXT Lurecast_Moderate;                   // "Moderate"
extern LURECAST_TEXT Lurecast_Sharp_Slope;                // "Sharp Slope"
extern LURECAST_TEXT Lurecast_Very_Sharp_Slope;           // "Very Sharp Slope"
extern LURECAST_TEXT Lurecast_Exposure;                   // "Exposure"
extern LURECAST_TEXT Lurecast_Season;                     // "Season"
extern LURECAST_TEXT Lurecast_North;                      // "North"
extern LURECAST_TEXT Lurecast_Northeast;                  // "Northeast"
extern LURECAST_TEXT Lurecast_East;                       // "East"
extern LURECAST_TEXT Lurecast_Southeast;                  // "Southeast"
extern LURECAST_TEXT Lurecast_South;                      // "South"
extern LURECAST_TEXT Lurecast_Southwest;                  // "Southwest"
extern LURECAST_TEXT Lurecast_West;                       // "West"
extern LURECAST_TEXT Lurecast_Northwest;                  // "Northwest"
extern LURECAST_TEXT Lurecast_Distance;                   // "Distance"
extern LURECAST_TEXT Lurecast_Distance_From;              // "Distance From"
extern LURECAST_TEXT Lurecast_Points_Humps;               // "Points/Humps"
extern LURECAST_TEXT Lurecast_Inside_Bends_Holes;         // "Inside Bends/Holes"
extern LURECAST_TEXT Lurecast_Ledge_Drop_Offs;            // "Ledge/Drop-offs"
extern LURECAST_TEXT Lurecast_Base_Of_Drop_Offs;          // "Base of Drop-offs"
extern LURECAST_TEXT Lurecast_Limit_To_Spot_On_Spots;     // "Limit Search to Spot on Spots"
extern LURECAST_TEXT Lurecast_None;                       // "None"
extern LURECAST_TEXT Lurecast_Less_Than;                  // "Less Than"
extern LURECAST_TEXT Lurecast_Greater_Than;               // "Greater Than"
extern LURECAST_TEXT Lurecast_Between;                    // "Between"
extern LURECAST_TEXT Lurecast_Sunniest;                   // "Sunniest Areas Only"
extern LURECAST_TEXT Lurecast_Shadiest;                   // "Shadiest Areas Only"
extern LURECAST_TEXT Lurecast_Spring;                     // "Spring"
extern LURECAST_TEXT Lurecast_Summer;                     // "Summer"
extern LURECAST_TEXT Lurecast_Fall;                       // "Fall"
extern LURECAST_TEXT Lurecast_Morning;                    // "Morning"
extern LURECAST_TEXT Lurecast_Midday;                     // "Midday"
extern LURECAST_TEXT Lurecast_Afternoon;                  // "Afternoon"
extern LURECAST_TEXT Lurecast_Distance_25;                // "80ft, 27yds, 25m"
extern LURECAST_TEXT Lurecast_Distance_50;                // "165ft, 55yds, 50m"
extern LURECAST_TEXT Lurecast_Distance_100;               // "320ft, 110yds, 100m"
extern LURECAST_TEXT Lurecast_Distance_250;               // "820ft, 275yds, 250m"
extern LURECAST_TEXT Lurecast_Distance_500;               // "1650ft, 550yds, 500m"
extern LURECAST_TEXT Lurecast_Shoreline;                  // "Shoreline"
extern LURECAST_TEXT Lurecast_Boat_Ramp;                  // "Boat Ramp"
extern LURECAST_TEXT Lurecast_Vegetation;                 // "Vegetation"
extern LURECAST_TEXT Lurecast_Shallow_Areas;              // "Shallow Areas"
extern LURECAST_TEXT Lurecast_Deep_Areas;                 // "Deep Areas"
extern LURECAST_TEXT Lurecast_Points;                     // "Points"
extern LURECAST_TEXT Lurecast_Inside_Bends;               // "Inside Bends"
extern LURECAST_TEXT Lurecast_Ledges;                     // "Ledges"
extern LURECAST_TEXT Lurecast_Bays_Coves;                 // "Bays/Coves"
extern LURECAST_TEXT Lurecast_Main_Lake;                  // "Main Lake"
extern LURECAST_TEXT Lurecast_Select;                     // "Select"
extern LURECAST_TEXT Lurecast_Clear_Skies;                // "Clear Skies"
extern LURECAST_TEXT Lurecast_Hazy_Skies;                 // "Hazy Skies"
extern LURECAST_TEXT Lurecast_Calm;                       // "Calm"
extern LURECAST_TEXT Lurecast_Windy;                      // "Windy"
extern LURECAST_TEXT Lurecast_Clear;                      // "Clear"
extern LURECAST_TEXT Lurecast_Murky;                      // "Murky/Stained"
extern LURECAST_TEXT Lurecast_Unknown;                    // "UNKNOWN"
extern LURECAST_TEXT Lurecast_Identified;                 // "Identified"
extern LURECAST_TEXT Lurecast_Pts;                        // "pts"
extern LURECAST_TEXT Lurecast_Loading;                    // "Loading"
extern LURECAST_TEXT Lurecast_Searching;                  // "Searching"
extern LURECAST_TEXT Lurecast_No_Results;                 // "No results found within search area."
extern LURECAST_TEXT Lurecast_Results_Cleared;            // "Results Cleared"
extern LURECAST_TEXT Lurecast_Criteria_Cleared;           // "Criteria Cleared"

extern LURECAST_TEXT Lurecast_Fish_Bluegill;
extern LURECAST_TEXT Lurecast_Fish_Brown_Trout;
extern LURECAST_TEXT Lurecast_Fish_Catfish;
extern LURECAST_TEXT Lurecast_Fish_Coho_Salmon;
extern LURECAST_TEXT Lurecast_Fish_Crappie;
extern LURECAST_TEXT Lurecast_Fish_King_Salmon;
extern LURECAST_TEXT Lurecast_Fish_Kokanee;
extern LURECAST_TEXT Lurecast_Fish_Lake_Trout;
extern LURECAST_TEXT Lurecast_Fish_Landlocked_Salmon;
extern LURECAST_TEXT Lurecast_Fish_Largemouth_Bass;
extern LURECAST_TEXT Lurecast_Fish_Muskie;
extern LURECAST_TEXT Lurecast_Fish_Northern_Pike;
extern LURECAST_TEXT Lurecast_Fish_Pike_Muskie;
extern LURECAST_TEXT Lurecast_Fish_Rainbow_Trout;
extern LURECAST_TEXT Lurecast_Fish_Salmon;
extern LURECAST_TEXT Lurecast_Fish_Smallmouth_Bass;
extern LURECAST_TEXT Lurecast_Fish_Spotted_Bass;
extern LURECAST_TEXT Lurecast_Fish_Steelhead;
extern LURECAST_TEXT Lurecast_Fish_Stripers_Hybrids;
extern LURECAST_TEXT Lurecast_Fish_Stripers;
extern LURECAST_TEXT Lurecast_Fish_Walleye;
extern LURECAST_TEXT Lurecast_Fish_Yellow_Perch;

extern LURECAST_TEXT Lurecast_Season_Early_Fall;
extern LURECAST_TEXT Lurecast_Season_Early_Late_Winter;
extern LURECAST_TEXT Lurecast_Season_Fall;
extern LURECAST_TEXT Lurecast_Season_Fall_Winter;
extern LURECAST_TEXT Lurecast_Season_Late_Fall;
extern LURECAST_TEXT Lurecast_Season_Lt_Fall_Early_Winter;
extern LURECAST_TEXT Lurecast_Season_Late_Fall_Winter;
extern LURECAST_TEXT Lurecast_Season_Late_Spring_Summer;
extern LURECAST_TEXT Lurecast_Season_Late_Sumer_Fall;
extern LURECAST_TEXT Lurecast_Season_Lt_Winter_Early_Spring;
extern LURECAST_TEXT Lurecast_Season_Mid_Fall;
extern LURECAST_TEXT Lurecast_Season_Mid_to_Late_Fall;
extern LURECAST_TEXT Lurecast_Season_Mid_Winter;
extern LURECAST_TEXT Lurecast_Season_MidWinter;  // "Mid Winter"
extern LURECAST_TEXT Lurecast_Season_Spring;
extern LURECAST_TEXT Lurecast_Season_Summer;
extern LURECAST_TEXT Lurecast_Season_Winter;
extern LURECAST_TEXT Lurecast_Season_Winter_Early_Spring;
extern LURECAST_TEXT Lurecast_Season_Spring_Summer;

extern LURECAST_TEXT Lurecast_Tod_Afternoon;
extern LURECAST_TEXT Lurecast_Tod_Cold_Front_Conditions;
extern LURECAST_TEXT Lurecast_Tod_Cold_Weather_Trend;
extern LURECAST_TEXT Lurecast_Tod_Dawn_Dusk;
extern LURECAST_TEXT Lurecast_Tod_Dawn_Dusk_Night;
extern LURECAST_TEXT Lurecast_Tod_Daytime;
extern LURECAST_TEXT Lurecast_Tod_High_Flow;
extern LURECAST_TEXT Lurecast_Tod_High_Tide;
extern LURECAST_TEXT Lurecast_Tod_Incoming_High_Tide;
extern LURECAST_TEXT Lurecast_Tod_Low_Tide;
extern LURECAST_TEXT Lurecast_Tod_Midday;
extern LURECAST_TEXT Lurecast_Tod_Morning;
extern LURECAST_TEXT Lurecast_Tod_Morning_Afternoon;
extern LURECAST_TEXT Lurecast_Tod_Low_Flow;
extern LURECAST_TEXT Lurecast_Tod_None;
extern LURECAST_TEXT Lurecast_Tod_Normal_Flow_high;
extern LURECAST_TEXT Lurecast_Tod_Normal_Flow_low;
extern LURECAST_TEXT Lurecast_Tod_Normal_Flow_mod;
extern LURECAST_TEXT Lurecast_Tod_Outgoing_Low_Tide;
extern LURECAST_TEXT Lurecast_Tod_Warm_Sunny_Conditions;
extern LURECAST_TEXT Lurecast_Tod_Warm_Weather_Trend;

// Names the panel can show for the species, seasons and times of day of a lake's species file.
constexpr int LURECAST_FISH_TYPES = 22, LURECAST_SEASONS = 19, LURECAST_TIMES_OF_DAY = 21;
extern const char* const* const Lurecast_Fish_Types[LURECAST_FISH_TYPES];
extern const char* const* const Lurecast_Seasons[LURECAST_SEASONS];
extern const char* const* const Lurecast_Times_Of_Day[LURECAST_TIMES_OF_DAY];

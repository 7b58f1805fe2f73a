/*
 * Supplies the wording of the lake search panel as constant tables indexed by language number.
 * Each LC_TEXT line turns one English string into two objects: a wide copy, and a table whose
 * first 22 entries point at the plain string and whose last five point at that copy. The three
 * lists at the end gather the fish, season and time-of-day tables, so a name is picked by position
 * first and by language second. The tables hold no changing state, so they can be read in any
 * order.
 */
#include "texts/u_text_lurecast.h"

#include "texts/u_text_wide.h"

// The rows hold 9 + 9 + 4 = 22 plain entries, numbers 0 to 21, then five wide ones, numbers 22 to
// 26. Position alone ties an entry to a language, so entries must not be moved. With
// NUMBER_OF_LANGUAGES above 27 the further entries would be null pointers; below 27 the list would
// not compile. The wide copy is a named static object because the table keeps just a pointer, and
// what it points at has to live as long as the table. The closing semicolon comes from the line
// that uses the macro.
#define LC_TEXT(name, text)                                                                       \
    static constexpr U_TEXT_WideText name##_Wide{text};                                           \
    const char* const name[NUMBER_OF_LANGUAGES] = {                                               \
        text, text, text, text, text,          text,          text,          text,          text, \
        text, text, text, text, text,          text,          text,          text,          text, \
        text, text, text, text, name##_Wide.c, name##_Wide.c, name##_Wide.c, name##_Wide.c, name##_Wide.c}

// A const array at namespace scope is private to its file unless an extern declaration comes
// first, so the include of the header is what makes these names linkable elsewhere. A new text
// needs its line in both places. Lurecast_Options[0] gives the plain "Options",
// Lurecast_Options[22] the wide one.
LC_TEXT(Lurecast_Options, "Options");
LC_TEXT(Lurecast_Species, "Species");
LC_TEXT(Lurecast_Advanced, "Advanced");
LC_TEXT(Lurecast_Display_Results, "Display Results");
LC_TEXT(Lurecast_Clear_Results, "Clear Results");
LC_TEXT(Lurecast_Select_Lake, "Select Lake");
LC_TEXT(Lurecast_Clear_Criteria, "Clear Criteria");
LC_TEXT(Lurecast_Target_Species, "Target Species");
LC_TEXT(Lurecast_Time_Of_Year, "Time of Year");
LC_TEXT(Lurecast_Time_Of_Day, "Time of Day");
LC_TEXT(Lurecast_Weather, "Weather");
LC_TEXT(Lurecast_Wind, "Wind");
LC_TEXT(Lurecast_Water, "Water");
LC_TEXT(Lurecast_Execute_Search, "Execute Search");
LC_TEXT(Lurecast_Preset_Searches, "Preset Searches");
LC_TEXT(Lurecast_Lake_Region, "Lake Region");
LC_TEXT(Lurecast_Depth_Slope, "Depth/Slope");
LC_TEXT(Lurecast_Sun_And_Direction, "Sun and Direction");
LC_TEXT(Lurecast_Proximity, "Proximity");
LC_TEXT(Lurecast_Structure, "Structure");
LC_TEXT(Lurecast_Shallow, "Shallow");
LC_TEXT(Lurecast_Mid_Depth, "Mid-Depth");
LC_TEXT(Lurecast_Deep, "Deep");
LC_TEXT(Lurecast_Other, "Other");
LC_TEXT(Lurecast_Spot_On_Spots, "Spot on Spots");
LC_TEXT(Lurecast_Feeding_Shelves, "Feeding Shelves");
LC_TEXT(Lurecast_Drop_Offs, "Drop Offs");
LC_TEXT(Lurecast_Structures_At_Weedline, "Structures at Weedline");
LC_TEXT(Lurecast_Structures_At_Thermocline, "Structures at Thermocline");
LC_TEXT(Lurecast_Entire_Lake, "Entire Lake");
LC_TEXT(Lurecast_Inlets, "Inlets");
LC_TEXT(Lurecast_Main_Lake_Channel, "Main Lake/Channel");
LC_TEXT(Lurecast_Coves_Bays_With_Inlets, "Coves/Bays with Inlets");
LC_TEXT(Lurecast_Coves_Bays_Side_Channel, "Coves/Bays/Side Channel");
LC_TEXT(Lurecast_Depth_Range, "Depth Range");
LC_TEXT(Lurecast_Depth, "Depth");
LC_TEXT(Lurecast_Depth_Start, "Depth Start");
LC_TEXT(Lurecast_Depth_End, "Depth End");
LC_TEXT(Lurecast_Flat, "Flat");
LC_TEXT(Lurecast_Gradual, "Gradual");
LC_TEXT(Lurecast_Moderate, "Moderate");
LC_TEXT(Lurecast_Sharp_Slope, "Sharp Slope");
LC_TEXT(Lurecast_Very_Sharp_Slope, "Very Sharp Slope");
LC_TEXT(Lurecast_Exposure, "Exposure");
LC_TEXT(Lurecast_Season, "Season");
LC_TEXT(Lurecast_North, "North");
LC_TEXT(Lurecast_Northeast, "Northeast");
LC_TEXT(Lurecast_East, "East");
LC_TEXT(Lurecast_Southeast, "Southeast");
LC_TEXT(Lurecast_South, "South");
LC_TEXT(Lurecast_Southwest, "Southwest");
LC_TEXT(Lurecast_West, "West");
LC_TEXT(Lurecast_Northwest, "Northwest");
LC_TEXT(Lurecast_Distance, "Distance");
LC_TEXT(Lurecast_Distance_From, "Distance From");
LC_TEXT(Lurecast_Points_Humps, "Points/Humps");
LC_TEXT(Lurecast_Inside_Bends_Holes, "Inside Bends/Holes");
LC_TEXT(Lurecast_Ledge_Drop_Offs, "Ledge/Drop-offs");
LC_TEXT(Lurecast_Base_Of_Drop_Offs, "Base of Drop-offs");
LC_TEXT(Lurecast_Limit_To_Spot_On_Spots, "Limit Search to Spot on Spots");
LC_TEXT(Lurecast_None, "None");
LC_TEXT(Lurecast_Less_Than, "Less Than");
LC_TEXT(Lurecast_Greater_Than, "Greater Than");
LC_TEXT(Lurecast_Between, "Between");
// The name of a text can be shorter than its wording: this one shows "Sunniest Areas Only", and
// Lurecast_Murky shows "Murky/Stained". Check the string, not the name, when judging how much room
// a text takes.
LC_TEXT(Lurecast_Sunniest, "Sunniest Areas Only");
LC_TEXT(Lurecast_Shadiest, "Shadiest Areas Only");
// These six season and day choices are separate from the Season_ and Tod_ texts further down, even
// where the words agree. Lurecast_Fall and Lurecast_Season_Fall both read "Fall" but are two
// arrays, and just the second is in Lurecast_Seasons, at position 2. Comparing table addresses
// would therefore not match them.
LC_TEXT(Lurecast_Spring, "Spring");
LC_TEXT(Lurecast_Summer, "Summer");
LC_TEXT(Lurecast_Fall, "Fall");
LC_TEXT(Lurecast_Morning, "Morning");
LC_TEXT(Lurecast_Midday, "Midday");
LC_TEXT(Lurecast_Afternoon, "Afternoon");
// One label carries the same distance in three units, and the number in its name is the metre
// figure. The values are rounded for display: 25 m is about 82.0 ft and 27.3 yds, shown as 80 and
// 27, so don't convert from these texts. The commas are inside the string literal and do not split
// the macro's arguments.
LC_TEXT(Lurecast_Distance_25, "80ft, 27yds, 25m");
LC_TEXT(Lurecast_Distance_50, "165ft, 55yds, 50m");
LC_TEXT(Lurecast_Distance_100, "320ft, 110yds, 100m");
LC_TEXT(Lurecast_Distance_250, "820ft, 275yds, 250m");
LC_TEXT(Lurecast_Distance_500, "1650ft, 550yds, 500m");
LC_TEXT(Lurecast_Shoreline, "Shoreline");
LC_TEXT(Lurecast_Boat_Ramp, "Boat Ramp");
LC_TEXT(Lurecast_Vegetation, "Vegetation");
LC_TEXT(Lurecast_Shallow_Areas, "Shallow Areas");
LC_TEXT(Lurecast_Deep_Areas, "Deep Areas");
LC_TEXT(Lurecast_Points, "Points");
LC_TEXT(Lurecast_Inside_Bends, "Inside Bends");
LC_TEXT(Lurecast_Ledges, "Ledges");
LC_TEXT(Lurecast_Bays_Coves, "Bays/Coves");
LC_TEXT(Lurecast_Main_Lake, "Main Lake");
LC_TEXT(Lurecast_Select, "Select");
LC_TEXT(Lurecast_Clear_Skies, "Clear Skies");
LC_TEXT(Lurecast_Hazy_Skies, "Hazy Skies");
LC_TEXT(Lurecast_Calm, "Calm");
LC_TEXT(Lurecast_Windy, "Windy");
LC_TEXT(Lurecast_Clear, "Clear");
LC_TEXT(Lurecast_Murky, "Murky/Stained");
LC_TEXT(Lurecast_Unknown, "UNKNOWN");
LC_TEXT(Lurecast_Identified, "Identified");
LC_TEXT(Lurecast_Pts, "pts");
LC_TEXT(Lurecast_Loading, "Loading");
LC_TEXT(Lurecast_Searching, "Searching");
LC_TEXT(Lurecast_No_Results, "No results found within search area.");
LC_TEXT(Lurecast_Results_Cleared, "Results Cleared");
LC_TEXT(Lurecast_Criteria_Cleared, "Criteria Cleared");
// From here to the last LC_TEXT line, each text also belongs to one of the three lists below: 22
// fish, 19 seasons and 21 times of day. A text added here alone is not reachable by position; it
// also needs a list entry, a larger count in the header and its own extern line.
LC_TEXT(Lurecast_Fish_Bluegill, "Bluegill");
LC_TEXT(Lurecast_Fish_Brown_Trout, "Brown Trout");
LC_TEXT(Lurecast_Fish_Catfish, "Catfish");
LC_TEXT(Lurecast_Fish_Coho_Salmon, "Coho Salmon");
LC_TEXT(Lurecast_Fish_Crappie, "Crappie");
LC_TEXT(Lurecast_Fish_King_Salmon, "King Salmon");
LC_TEXT(Lurecast_Fish_Kokanee, "Kokanee");
LC_TEXT(Lurecast_Fish_Lake_Trout, "Lake Trout");
LC_TEXT(Lurecast_Fish_Landlocked_Salmon, "Landlocked Salmon");
LC_TEXT(Lurecast_Fish_Largemouth_Bass, "Largemouth Bass");
LC_TEXT(Lurecast_Fish_Muskie, "Muskie");
LC_TEXT(Lurecast_Fish_Northern_Pike, "Northern Pike");
// A combined name is an entry of its own: "Pike/Muskie" stands at position 12 although "Muskie"
// and "Northern Pike" have positions 10 and 11. Nothing here splits a name at the slash.
LC_TEXT(Lurecast_Fish_Pike_Muskie, "Pike/Muskie");
LC_TEXT(Lurecast_Fish_Rainbow_Trout, "Rainbow Trout");
LC_TEXT(Lurecast_Fish_Salmon, "Salmon");
LC_TEXT(Lurecast_Fish_Smallmouth_Bass, "Smallmouth Bass");
LC_TEXT(Lurecast_Fish_Spotted_Bass, "Spotted Bass");
LC_TEXT(Lurecast_Fish_Steelhead, "Steelhead");
LC_TEXT(Lurecast_Fish_Stripers_Hybrids, "Stripers/Hybrids");
LC_TEXT(Lurecast_Fish_Stripers, "Stripers");
LC_TEXT(Lurecast_Fish_Walleye, "Walleye");
LC_TEXT(Lurecast_Fish_Yellow_Perch, "Yellow Perch");
LC_TEXT(Lurecast_Season_Early_Fall, "Early Fall");
LC_TEXT(Lurecast_Season_Early_Late_Winter, "Early/Late Winter");
LC_TEXT(Lurecast_Season_Fall, "Fall");
LC_TEXT(Lurecast_Season_Fall_Winter, "Fall/Winter");
LC_TEXT(Lurecast_Season_Late_Fall, "Late Fall");
LC_TEXT(Lurecast_Season_Lt_Fall_Early_Winter, "Lt Fall/Early Winter");
LC_TEXT(Lurecast_Season_Late_Fall_Winter, "Late Fall/Winter");
LC_TEXT(Lurecast_Season_Late_Spring_Summer, "Late Spring/Summer");
LC_TEXT(Lurecast_Season_Late_Sumer_Fall, "Late Sumer/Fall");
LC_TEXT(Lurecast_Season_Lt_Winter_Early_Spring, "Lt Winter/Early Spring");
LC_TEXT(Lurecast_Season_Mid_Fall, "Mid-Fall");
LC_TEXT(Lurecast_Season_Mid_to_Late_Fall, "Mid to Late Fall");
// This text and the next differ in just the hyphen, yet each has its own place in
// Lurecast_Seasons, 12 and 13. Merging them would move the five seasons that follow down by one
// position.
LC_TEXT(Lurecast_Season_Mid_Winter, "Mid-Winter");
LC_TEXT(Lurecast_Season_MidWinter, "Mid Winter");
LC_TEXT(Lurecast_Season_Spring, "Spring");
LC_TEXT(Lurecast_Season_Summer, "Summer");
LC_TEXT(Lurecast_Season_Winter, "Winter");
LC_TEXT(Lurecast_Season_Winter_Early_Spring, "Winter/Early Spring");
LC_TEXT(Lurecast_Season_Spring_Summer, "Spring/Summer");
// The Tod_ group covers more than clock times: weather, water flow and tide conditions share the
// same list.
LC_TEXT(Lurecast_Tod_Afternoon, "Afternoon");
LC_TEXT(Lurecast_Tod_Cold_Front_Conditions, "Cold-Front Conditions");
LC_TEXT(Lurecast_Tod_Cold_Weather_Trend, "Cold Weather Trend");
LC_TEXT(Lurecast_Tod_Dawn_Dusk, "Dawn/Dusk");
LC_TEXT(Lurecast_Tod_Dawn_Dusk_Night, "Dawn/Dusk/Night");
LC_TEXT(Lurecast_Tod_Daytime, "Daytime");
LC_TEXT(Lurecast_Tod_High_Flow, "High Flow");
LC_TEXT(Lurecast_Tod_High_Tide, "High Tide");
LC_TEXT(Lurecast_Tod_Incoming_High_Tide, "Incoming/High Tide");
LC_TEXT(Lurecast_Tod_Low_Tide, "Low_Tide");
LC_TEXT(Lurecast_Tod_Midday, "Midday");
LC_TEXT(Lurecast_Tod_Morning, "Morning");
LC_TEXT(Lurecast_Tod_Morning_Afternoon, "Morning/Afternoon");
LC_TEXT(Lurecast_Tod_Low_Flow, "Low Flow");
// "None" sits at position 14 of Lurecast_Times_Of_Day, not at the front. A position left at zero
// therefore shows "Afternoon", not "None".
LC_TEXT(Lurecast_Tod_None, "None");
LC_TEXT(Lurecast_Tod_Normal_Flow_high, "Normal Flow (high)");
LC_TEXT(Lurecast_Tod_Normal_Flow_low, "Normal Flow (low)");
LC_TEXT(Lurecast_Tod_Normal_Flow_mod, "Normal Flow (mod)");
LC_TEXT(Lurecast_Tod_Outgoing_Low_Tide, "Outgoing/Low Tide");
LC_TEXT(Lurecast_Tod_Warm_Sunny_Conditions, "Warm/Sunny Conditions");
LC_TEXT(Lurecast_Tod_Warm_Weather_Trend, "Warm Weather Trend");

// Each element is a pointer to a whole language table, so a lookup takes two indexes:
// Lurecast_Fish_Types[2][0] is the plain "Catfish" and [2][22] its wide form. The header fixes the
// length at LURECAST_FISH_TYPES, here seven rows of three plus one, 22; change both together. The
// order is not strictly alphabetical, as "Stripers/Hybrids" comes before "Stripers", so a binary
// search would not work.
const char* const* const Lurecast_Fish_Types[] = {
    Lurecast_Fish_Bluegill,         Lurecast_Fish_Brown_Trout,   Lurecast_Fish_Catfish,
    Lurecast_Fish_Coho_Salmon,      Lurecast_Fish_Crappie,       Lurecast_Fish_King_Salmon,
    Lurecast_Fish_Kokanee,          Lurecast_Fish_Lake_Trout,    Lurecast_Fish_Landlocked_Salmon,
    Lurecast_Fish_Largemouth_Bass,  Lurecast_Fish_Muskie,        Lurecast_Fish_Northern_Pike,
    Lurecast_Fish_Pike_Muskie,      Lurecast_Fish_Rainbow_Trout, Lurecast_Fish_Salmon,
    Lurecast_Fish_Smallmouth_Bass,  Lurecast_Fish_Spotted_Bass,  Lurecast_Fish_Steelhead,
    Lurecast_Fish_Stripers_Hybrids, Lurecast_Fish_Stripers,      Lurecast_Fish_Walleye,
    Lurecast_Fish_Yellow_Perch};
// Holds 19 entries, positions 0 to 18, to agree with LURECAST_SEASONS. "Spring/Summer" comes last,
// after "Winter/Early Spring", so the order cannot be worked out from the names; inserting an
// entry in the middle changes the position of those after it.
const char* const* const Lurecast_Seasons[] = {Lurecast_Season_Early_Fall,
                                               Lurecast_Season_Early_Late_Winter,
                                               Lurecast_Season_Fall,
                                               Lurecast_Season_Fall_Winter,
                                               Lurecast_Season_Late_Fall,
                                               Lurecast_Season_Lt_Fall_Early_Winter,
                                               Lurecast_Season_Late_Fall_Winter,
                                               Lurecast_Season_Late_Spring_Summer,
                                               Lurecast_Season_Late_Sumer_Fall,
                                               Lurecast_Season_Lt_Winter_Early_Spring,
                                               Lurecast_Season_Mid_Fall,
                                               Lurecast_Season_Mid_to_Late_Fall,
                                               Lurecast_Season_Mid_Winter,
                                               Lurecast_Season_MidWinter,
                                               Lurecast_Season_Spring,
                                               Lurecast_Season_Summer,
                                               Lurecast_Season_Winter,
                                               Lurecast_Season_Winter_Early_Spring,
                                               Lurecast_Season_Spring_Summer};
// Holds 21 entries, positions 0 to 20, to agree with LURECAST_TIMES_OF_DAY. The order follows the
// definitions above, where "Low Flow" stands at 13, after "Morning/Afternoon", and not beside "Low
// Tide" at 9.
const char* const* const Lurecast_Times_Of_Day[] = {Lurecast_Tod_Afternoon,
                                                    Lurecast_Tod_Cold_Front_Conditions,
                                                    Lurecast_Tod_Cold_Weather_Trend,
                                                    Lurecast_Tod_Dawn_Dusk,
                                                    Lurecast_Tod_Dawn_Dusk_Night,
                                                    Lurecast_Tod_Daytime,
                                                    Lurecast_Tod_High_Flow,
                                                    Lurecast_Tod_High_Tide,
                                                    Lurecast_Tod_Incoming_High_Tide,
                                                    Lurecast_Tod_Low_Tide,
                                                    Lurecast_Tod_Midday,
                                                    Lurecast_Tod_Morning,
                                                    Lurecast_Tod_Morning_Afternoon,
                                                    Lurecast_Tod_Low_Flow,
                                                    Lurecast_Tod_None,
                                                    Lurecast_Tod_Normal_Flow_high,
                                                    Lurecast_Tod_Normal_Flow_low,
                                                    Lurecast_Tod_Normal_Flow_mod,
                                                    Lurecast_Tod_Outgoing_Low_Tide,
                                                    Lurecast_Tod_Warm_Sunny_Conditions,
                                                    Lurecast_Tod_Warm_Weather_Trend};

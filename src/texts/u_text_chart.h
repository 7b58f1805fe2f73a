/*
 * Lets other source files use the chart texts without holding a copy of them; the storage is in
 * u_text_chart.cpp. The array length comes from runtime/model.h, so the files that use these names
 * and the file that defines them have to be built with the same NUMBER_OF_LANGUAGES.
 */
#pragma once
// User texts of the vector chart layer groups and their menu: one text per language number, English
// first; the languages 22 to 26 hold the wide form.

#include "runtime/model.h"

// Narrow and wide texts have the same type, const char*, so the compiler can't tell a caller which
// one it holds. The language number used for the lookup has to travel with the pointer to the code
// that measures or draws the text.
extern const char* const Custom_Chart_Layers[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Isolated_Dangers[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Navigable_Canals[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Boundaries[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Drying_Lines[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Coastline[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Bridges[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Navaids[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Routing_Systems[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Recom_Routes[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Conspicuous_Features[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Anchorage_Areas[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Anchorage_Prohibited[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Restricted_Areas[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Regulated_Areas[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Military_Practice[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Int_Boundaries[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Creek_Beds[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Nature_Of_Seabed[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Other_Elements[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Elevation_Peak[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Ski[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Trails[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Other_POI[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Roads[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Land_Coverage[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Hydrography[NUMBER_OF_LANGUAGES];
extern const char* const Layer_Outdoor_POI[NUMBER_OF_LANGUAGES];
extern const char* const Map_Source[NUMBER_OF_LANGUAGES];
extern const char* const Map_Source_Auto[NUMBER_OF_LANGUAGES];
extern const char* const Map_Source_Linevex[NUMBER_OF_LANGUAGES];
extern const char* const Map_Source_Ardentis[NUMBER_OF_LANGUAGES];
extern const char* const No_GPS_Receiver_Connected[NUMBER_OF_LANGUAGES];
extern const char* const No_GPS_Position_Fix[NUMBER_OF_LANGUAGES];
extern const char* const Map_Source_Vorlane_QJ[NUMBER_OF_LANGUAGES];
extern const char* const Map_Source_Vorlane_Legacy[NUMBER_OF_LANGUAGES];
extern const char* const Map_Source_Zadavezor[NUMBER_OF_LANGUAGES];
extern const char* const Map_Source_Vorlane_Basemap[NUMBER_OF_LANGUAGES];
// Applying sizeof to one of these names gives the size of the pointer table, not the length of a
// message. The length has to be counted from the chosen element, one or two bytes at a time
// according to the language.
extern const char* const Selected_Chart_Card_Not_Found[NUMBER_OF_LANGUAGES];
// Status strings of the chart panes.
extern const char* const Map_Offset_Active[NUMBER_OF_LANGUAGES];
extern const char* const Loading_Charts[NUMBER_OF_LANGUAGES];
extern const char* const No_Chart[NUMBER_OF_LANGUAGES];
extern const char* const Overzoom[NUMBER_OF_LANGUAGES];

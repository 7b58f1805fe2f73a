/*
 * Defines the chart texts as constant tables that are looked up by language number. TEXT27 puts a
 * plain byte string in places 0 to 21 and the same words at two bytes a character, high byte
 * first, in places 22 to 26. A reader has to look at the language number before it walks a text:
 * the wide form starts with a zero byte, so strlen and similar functions take it for an empty
 * string. The included header declares the arrays extern, and that is what makes these const
 * definitions visible to other source files.
 */
#include "texts/u_text_chart.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

// TEXT27 supplies 27 pointers, 22 narrow and 5 wide. If NUMBER_OF_LANGUAGES were smaller, the
// build would stop on too many initialisers; if it were larger, the build would pass and the added
// languages would get null pointers. A change in the number of languages therefore has to be made
// in the macro as well.
const char* const Custom_Chart_Layers[NUMBER_OF_LANGUAGES] =
    TEXT27("Custom Chart Layers", "\0C\0u\0s\0t\0o\0m\0 \0C\0h\0a\0r\0t\0 \0L\0a\0y\0e\0r\0s\0");
// The two arguments hold the same words, and nothing checks that they agree, so a change of
// wording has to be made in both.
const char* const Layer_Isolated_Dangers[NUMBER_OF_LANGUAGES] =
    TEXT27("Isolated Dangers", "\0I\0s\0o\0l\0a\0t\0e\0d\0 \0D\0a\0n\0g\0e\0r\0s\0");
const char* const Layer_Navigable_Canals[NUMBER_OF_LANGUAGES] =
    TEXT27("Navigable Canals", "\0N\0a\0v\0i\0g\0a\0b\0l\0e\0 \0C\0a\0n\0a\0l\0s\0");
const char* const Layer_Boundaries[NUMBER_OF_LANGUAGES] =
    TEXT27("Boundaries", "\0B\0o\0u\0n\0d\0a\0r\0i\0e\0s\0");
const char* const Layer_Drying_Lines[NUMBER_OF_LANGUAGES] =
    TEXT27("Drying Lines", "\0D\0r\0y\0i\0n\0g\0 \0L\0i\0n\0e\0s\0");
const char* const Layer_Coastline[NUMBER_OF_LANGUAGES] = TEXT27("Coastline", "\0C\0o\0a\0s\0t\0l\0i\0n\0e\0");
const char* const Layer_Bridges[NUMBER_OF_LANGUAGES] = TEXT27("Bridges", "\0B\0r\0i\0d\0g\0e\0s\0");
const char* const Layer_Navaids[NUMBER_OF_LANGUAGES] = TEXT27("Navaids", "\0N\0a\0v\0a\0i\0d\0s\0");
const char* const Layer_Routing_Systems[NUMBER_OF_LANGUAGES] =
    TEXT27("Routing Systems", "\0R\0o\0u\0t\0i\0n\0g\0 \0S\0y\0s\0t\0e\0m\0s\0");
const char* const Layer_Recom_Routes[NUMBER_OF_LANGUAGES] =
    TEXT27("Recom. Routes", "\0R\0e\0c\0o\0m\0.\0 \0R\0o\0u\0t\0e\0s\0");
const char* const Layer_Conspicuous_Features[NUMBER_OF_LANGUAGES] =
    TEXT27("Conspicuous Features", "\0C\0o\0n\0s\0p\0i\0c\0u\0o\0u\0s\0 \0F\0e\0a\0t\0u\0r\0e\0s\0");
const char* const Layer_Anchorage_Areas[NUMBER_OF_LANGUAGES] =
    TEXT27("Anchorage Areas", "\0A\0n\0c\0h\0o\0r\0a\0g\0e\0 \0A\0r\0e\0a\0s\0");
const char* const Layer_Anchorage_Prohibited[NUMBER_OF_LANGUAGES] =
    TEXT27("Anchorage Prohibited", "\0A\0n\0c\0h\0o\0r\0a\0g\0e\0 \0P\0r\0o\0h\0i\0b\0i\0t\0e\0d\0");
const char* const Layer_Restricted_Areas[NUMBER_OF_LANGUAGES] =
    TEXT27("Restricted Areas", "\0R\0e\0s\0t\0r\0i\0c\0t\0e\0d\0 \0A\0r\0e\0a\0s\0");
const char* const Layer_Regulated_Areas[NUMBER_OF_LANGUAGES] =
    TEXT27("Regulated Areas", "\0R\0e\0g\0u\0l\0a\0t\0e\0d\0 \0A\0r\0e\0a\0s\0");
const char* const Layer_Military_Practice[NUMBER_OF_LANGUAGES] =
    TEXT27("Military Practice", "\0M\0i\0l\0i\0t\0a\0r\0y\0 \0P\0r\0a\0c\0t\0i\0c\0e\0");
const char* const Layer_Int_Boundaries[NUMBER_OF_LANGUAGES] =
    TEXT27("Int. Boundaries", "\0I\0n\0t\0.\0 \0B\0o\0u\0n\0d\0a\0r\0i\0e\0s\0");
const char* const Layer_Creek_Beds[NUMBER_OF_LANGUAGES] =
    TEXT27("Creek Beds", "\0C\0r\0e\0e\0k\0 \0B\0e\0d\0s\0");
const char* const Layer_Nature_Of_Seabed[NUMBER_OF_LANGUAGES] =
    TEXT27("Nature Of Seabed", "\0N\0a\0t\0u\0r\0e\0 \0O\0f\0 \0S\0e\0a\0b\0e\0d\0");
const char* const Layer_Other_Elements[NUMBER_OF_LANGUAGES] =
    TEXT27("Other Elements", "\0O\0t\0h\0e\0r\0 \0E\0l\0e\0m\0e\0n\0t\0s\0");
const char* const Layer_Elevation_Peak[NUMBER_OF_LANGUAGES] =
    TEXT27("Elevation Peak", "\0E\0l\0e\0v\0a\0t\0i\0o\0n\0 \0P\0e\0a\0k\0");
// This short text shows the layout. The narrow form is 53 6B 69 00, four bytes. The wide form is
// 00 53 00 6B 00 69 00 00, eight bytes: the last zero is the one the language adds to a literal,
// and the \0 written before it completes the two-byte end mark. If that \0 were left out, only one
// zero byte would follow the last character.
const char* const Layer_Ski[NUMBER_OF_LANGUAGES] = TEXT27("Ski", "\0S\0k\0i\0");
const char* const Layer_Trails[NUMBER_OF_LANGUAGES] = TEXT27("Trails", "\0T\0r\0a\0i\0l\0s\0");
const char* const Layer_Other_POI[NUMBER_OF_LANGUAGES] = TEXT27("Other POI", "\0O\0t\0h\0e\0r\0 \0P\0O\0I\0");
const char* const Layer_Roads[NUMBER_OF_LANGUAGES] = TEXT27("Roads", "\0R\0o\0a\0d\0s\0");
const char* const Layer_Land_Coverage[NUMBER_OF_LANGUAGES] =
    TEXT27("Land Coverage", "\0L\0a\0n\0d\0 \0C\0o\0v\0e\0r\0a\0g\0e\0");
const char* const Layer_Hydrography[NUMBER_OF_LANGUAGES] =
    TEXT27("Hydrography", "\0H\0y\0d\0r\0o\0g\0r\0a\0p\0h\0y\0");
const char* const Layer_Outdoor_POI[NUMBER_OF_LANGUAGES] =
    TEXT27("Outdoor POI", "\0O\0u\0t\0d\0o\0o\0r\0 \0P\0O\0I\0");
const char* const Map_Source[NUMBER_OF_LANGUAGES] =
    TEXT27("Map Source", "\0M\0a\0p\0 \0S\0o\0u\0r\0c\0e\0");
const char* const Map_Source_Auto[NUMBER_OF_LANGUAGES] =
    TEXT27("Auto", "\0A\0u\0t\0o\0");
const char* const Map_Source_Linevex[NUMBER_OF_LANGUAGES] =
    TEXT27("Linevex", "\0L\0i\0n\0e\0v\0e\0x\0");
const char* const No_GPS_Receiver_Connected[NUMBER_OF_LANGUAGES] =
    TEXT27("No GPS Receiver Connected",
           "\0N\0o\0 \0G\0P\0S\0 \0R\0e\0c\0e\0i\0v\0e\0r\0 \0C\0o\0n\0n\0e\0c\0t\0e\0d\0");
const char* const No_GPS_Position_Fix[NUMBER_OF_LANGUAGES] =
    TEXT27("No GPS Position Fix", "\0N\0o\0 \0G\0P\0S\0 \0P\0o\0s\0i\0t\0i\0o\0n\0 \0F\0i\0x\0");
// The order of the definitions differs here from the header's, which does no harm because each
// text is a separate array found by name.
const char* const Map_Source_Ardentis[NUMBER_OF_LANGUAGES] =
    TEXT27("Ardentis", "\0A\0r\0d\0e\0n\0t\0i\0s\0");
const char* const Map_Source_Vorlane_QJ[NUMBER_OF_LANGUAGES] =
    TEXT27("Vorlane QJ", "\0V\0o\0r\0l\0a\0n\0e\0 \0Q\0J\0");
const char* const Map_Source_Vorlane_Legacy[NUMBER_OF_LANGUAGES] =
    TEXT27("Vorlane Legacy", "\0V\0o\0r\0l\0a\0n\0e\0 \0L\0e\0g\0a\0c\0y\0");
const char* const Map_Source_Zadavezor[NUMBER_OF_LANGUAGES] =
    TEXT27("Zadavezor", "\0Z\0a\0d\0a\0v\0e\0z\0o\0r\0");
const char* const Map_Source_Vorlane_Basemap[NUMBER_OF_LANGUAGES] =
    TEXT27("Vorlane Basemap", "\0V\0o\0r\0l\0a\0n\0e\0 \0B\0a\0s\0e\0m\0a\0p\0");
// The message spells out the words of Map_Source_Auto and Map_Source itself and does not build
// them from those arrays. If either label is renamed or translated, this sentence has to follow by
// hand.
const char* const Selected_Chart_Card_Not_Found[NUMBER_OF_LANGUAGES] =
    TEXT27("Selected Chart Card not found. Switching to Auto Map Source", "\0S\0e\0l\0e\0c\0t\0e\0d\0 \0C\0h\0a\0r\0t\0 \0C\0a\0r\0d\0 \0n\0o\0t\0 \0f\0o\0u\0n\0d\0.\0 \0S\0w\0i\0t\0c\0h\0i\0n\0g\0 \0t\0o\0 \0A\0u\0t\0o\0 \0M\0a\0p\0 \0S\0o\0u\0r\0c\0e\0");
const char* const Map_Offset_Active[NUMBER_OF_LANGUAGES] =
    TEXT27("Map Offset Active", "\0M\0a\0p\0 \0O\0f\0f\0s\0e\0t\0 \0A\0c\0t\0i\0v\0e\0");
const char* const Loading_Charts[NUMBER_OF_LANGUAGES] =
    TEXT27("Loading Charts", "\0L\0o\0a\0d\0i\0n\0g\0 \0C\0h\0a\0r\0t\0s\0");
const char* const No_Chart[NUMBER_OF_LANGUAGES] =
    TEXT27("No Chart", "\0N\0o\0 \0C\0h\0a\0r\0t\0");
// A buffer for a copy has to be sized by form: these eight characters take 9 bytes with their end
// mark in the narrow form and 18 in the wide one.
const char* const Overzoom[NUMBER_OF_LANGUAGES] =
    TEXT27("Overzoom", "\0O\0v\0e\0r\0z\0o\0o\0m\0");

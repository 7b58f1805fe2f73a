/*
 * Declares the GPS view's texts for the code that shows them, while u_text_gps.cpp holds the
 * storage. That file includes this header so that its const arrays get external linkage and match
 * the types given here.
 */
#pragma once
// Texts of the GPS diagnostic view: one text per language number, English first; the languages
// 22 to 26 hold the wide form.

#include "runtime/model.h"

extern const char* const GPS_Time[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Date[NUMBER_OF_LANGUAGES];
extern const char* const GPS_East[NUMBER_OF_LANGUAGES];
extern const char* const GPS_West[NUMBER_OF_LANGUAGES];
extern const char* const GPS_North[NUMBER_OF_LANGUAGES];
extern const char* const GPS_South[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Source[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Fix_Type[NUMBER_OF_LANGUAGES];
extern const char* const GPS_No_Fix[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Fix[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Enhanced[NUMBER_OF_LANGUAGES];
// A new text needs a line here and a definition in the source file. With the declaration alone,
// code that uses the name compiles but does not link.
extern const char* const GPS_2D_Fix[NUMBER_OF_LANGUAGES];
extern const char* const GPS_3D_Fix[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Unknown[NUMBER_OF_LANGUAGES];
extern const char* const GPS_SD_Card[NUMBER_OF_LANGUAGES];
extern const char* const GPS_MMC_Card[NUMBER_OF_LANGUAGES];
extern const char* const GPS_HCSD_Card[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Chart_Card[NUMBER_OF_LANGUAGES];
extern const char* const GPS_COG[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Speed[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Top_4[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Average_CNO[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Est_Pos_Error[NUMBER_OF_LANGUAGES];
extern const char* const GPS_HDOP[NUMBER_OF_LANGUAGES];

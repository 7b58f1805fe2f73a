#pragma once
// User texts of the message boxes and the date and time screen: one text per language number,
// English first; the languages 22 to 26 hold the wide form.

#include "runtime/model.h"

extern const char* const Warning1[NUMBER_OF_LANGUAGES];
extern const char* const Confirm_No_Colon[NUMBER_OF_LANGUAGES];
extern const char* const Cancel[NUMBER_OF_LANGUAGES];
extern const char* const Basemap_Update[NUMBER_OF_LANGUAGES];
extern const char* const Abort_Basemap_Update[NUMBER_OF_LANGUAGES];
extern const char* const Abort_Basemap_Downgrade[NUMBER_OF_LANGUAGES];
extern const char* const Updating_Basemap[NUMBER_OF_LANGUAGES];
extern const char* const Enter_Time_and_Date[NUMBER_OF_LANGUAGES];
extern const char* const Time[NUMBER_OF_LANGUAGES];
extern const char* const Date[NUMBER_OF_LANGUAGES];
extern const char* const Save[NUMBER_OF_LANGUAGES];
extern const char* const Hours[NUMBER_OF_LANGUAGES];
extern const char* const Minutes[NUMBER_OF_LANGUAGES];
extern const char* const Seconds_[NUMBER_OF_LANGUAGES];
extern const char* const Month[NUMBER_OF_LANGUAGES];
extern const char* const Day[NUMBER_OF_LANGUAGES];
extern const char* const Year[NUMBER_OF_LANGUAGES];
extern const char* const Save_Changes[NUMBER_OF_LANGUAGES];

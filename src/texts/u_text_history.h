#pragma once
// User texts of the sonar history: one text per language number, English first; the languages
// 22 to 26 hold the wide form.

#include "runtime/model.h"

extern const char* const History_Bottom_Range[NUMBER_OF_LANGUAGES];
extern const char* const Fishing_Mode_String1[NUMBER_OF_LANGUAGES];
extern const char* const History_Virtual_Remote[NUMBER_OF_LANGUAGES];
extern const char* const History_Torvane_Controls[NUMBER_OF_LANGUAGES];
extern const char* const History_Dovrig_Controls[NUMBER_OF_LANGUAGES];
extern const char* const Chirp[NUMBER_OF_LANGUAGES];
extern const char* const Not_Supported[NUMBER_OF_LANGUAGES];
extern const char* const Low_Caps[NUMBER_OF_LANGUAGES];
extern const char* const Medium_Caps[NUMBER_OF_LANGUAGES];
extern const char* const High_Caps[NUMBER_OF_LANGUAGES];
extern const char* const Low_Medium_Caps[NUMBER_OF_LANGUAGES];
extern const char* const Low_High_Caps[NUMBER_OF_LANGUAGES];
extern const char* const Medium_High_Caps[NUMBER_OF_LANGUAGES];
extern const char* const High_455_Caps[NUMBER_OF_LANGUAGES];
extern const char* const History_Sensitivity[NUMBER_OF_LANGUAGES];

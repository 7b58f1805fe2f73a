/*
 * Declares the menu tables without giving them storage; u_text_menu.cpp defines them and includes
 * this header, so a declaration that disagrees in type fails to compile there. A reader writes
 * Yes[language], with a number from 0 to NUMBER_OF_LANGUAGES - 1, and nothing checks that range.
 * The result for 22 to 26 must go to code that reads two bytes per character. The names are
 * global, so short ones such as Yes, No, Custom and Angler are taken in each file that includes
 * this header.
 */
#pragma once
// User texts of the menu task: one text per language number, English first; the languages 22
// to 26 hold the wide form.

#include "runtime/model.h"

extern const char* const User_Mode[NUMBER_OF_LANGUAGES];
extern const char* const Angler[NUMBER_OF_LANGUAGES];
extern const char* const Custom[NUMBER_OF_LANGUAGES];
extern const char* const Select_Readouts[NUMBER_OF_LANGUAGES];
extern const char* const Select_CNavigating_Readouts[NUMBER_OF_LANGUAGES];
extern const char* const View_Sonar[NUMBER_OF_LANGUAGES];
extern const char* const View_Radar[NUMBER_OF_LANGUAGES];
extern const char* const View_Chart[NUMBER_OF_LANGUAGES];
extern const char* const View_System[NUMBER_OF_LANGUAGES];
extern const char* const GoTo_[NUMBER_OF_LANGUAGES];
extern const char* const Asian_Mode[NUMBER_OF_LANGUAGES];
extern const char* const International_Mode[NUMBER_OF_LANGUAGES];
extern const char* const Language_Mode_Warning[NUMBER_OF_LANGUAGES];
extern const char* const Goto_Depth_Presets[NUMBER_OF_LANGUAGES];
extern const char* const Cycle_Mode[NUMBER_OF_LANGUAGES];
extern const char* const Bottom_Tracking[NUMBER_OF_LANGUAGES];
extern const char* const Accessories[NUMBER_OF_LANGUAGES];
extern const char* const Freq_kHz[NUMBER_OF_LANGUAGES];
extern const char* const Freq_MHz[NUMBER_OF_LANGUAGES];
extern const char* const No_Menus_Available[NUMBER_OF_LANGUAGES];
extern const char* const Quick_Setup[NUMBER_OF_LANGUAGES];
extern const char* const Choose_Settings[NUMBER_OF_LANGUAGES];
extern const char* const Confirm[NUMBER_OF_LANGUAGES];
extern const char* const Yes[NUMBER_OF_LANGUAGES];
extern const char* const Trigger_Delays[NUMBER_OF_LANGUAGES];
extern const char* const Navigate_To_Start[NUMBER_OF_LANGUAGES];
extern const char* const Navigate_To_End[NUMBER_OF_LANGUAGES];
extern const char* const No[NUMBER_OF_LANGUAGES];

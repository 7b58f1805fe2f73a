#pragma once
// User texts of the view task: one text per language number, English first; the languages 22 to
// 26 hold the wide form.

#include "runtime/model.h"

extern const char* const Views[NUMBER_OF_LANGUAGES];
extern const char* const Hidden[NUMBER_OF_LANGUAGES];
extern const char* const Visible[NUMBER_OF_LANGUAGES];
extern const char* const Active_Pane[NUMBER_OF_LANGUAGES];
extern const char* const Split_Position[NUMBER_OF_LANGUAGES];
extern const char* const Left[NUMBER_OF_LANGUAGES];
extern const char* const Right[NUMBER_OF_LANGUAGES];
extern const char* const Upper[NUMBER_OF_LANGUAGES];
extern const char* const Lower[NUMBER_OF_LANGUAGES];

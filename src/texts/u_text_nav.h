#pragma once
// User texts of the position display: one text per language number, English first; the
// languages 22 to 26 hold the wide form.

#include "runtime/model.h"

// Hemisphere letters.
extern const char* const Direction_N[NUMBER_OF_LANGUAGES];
extern const char* const Direction_S[NUMBER_OF_LANGUAGES];
extern const char* const Direction_E[NUMBER_OF_LANGUAGES];
extern const char* const Direction_W[NUMBER_OF_LANGUAGES];

// Suffixes of a route's start and end entries in the point lists.
extern const char* const to_start[NUMBER_OF_LANGUAGES];
extern const char* const to_end[NUMBER_OF_LANGUAGES];

// Name of the root group of the waypoint groups (fits the 12-byte name field in every language).
extern const char* const Home[NUMBER_OF_LANGUAGES];

#pragma once
// Light descriptions in S-52 text (conditional symbology procedure LITDSN01), such as
// "Dir Fl(3)WR 10s12m15M (occas)", from a light's category (CATLIT), characteristic (LITCHR),
// signal groups (SIGGRP), colours (COLOUR), period (SIGPER), height (HEIGHT), nominal range
// (VALNMR) and status (STATUS). Plain functions without state: any thread may call them. The
// text inputs are read, not changed, and may be null (empty); lists longer than the working
// buffers are cut (2 signal groups of up to 9 characters, 5 colours, 2 status words), and the
// description is cut to the output's size.

#include <stddef.h>

namespace JubLib {

// Working buffer sizes, terminators included.
constexpr int LitdsnCategorySize = 5;
constexpr int LitdsnCharacteristicSize = 10;
constexpr int LitdsnGroupCount = 2, LitdsnGroupSize = 10;
constexpr int LitdsnColourCount = 5, LitdsnColourSize = 3;
constexpr int LitdsnStatusCount = 2, LitdsnStatusSize = 10;

// "Dir" for code 1, "Aero" for 5 (aero light) and 6 (air obstruction light), else empty; the last
// comma-separated code decides.
void get_category(const char* icat, char ccat[LitdsnCategorySize]);
// The characteristic's abbreviation; empty for codes without one.
void get_characteristic(int ichr, char cchr[LitdsnCharacteristicSize]);
// The groups of "(2)(1)", each up to and with its ")"; the number of groups (at most 2).
int get_sig_group(const char* sgrp, char cgrp[][LitdsnGroupSize]);
// Entry i holds the letter of the i-th code (empty when it has none); the number of codes (at
// most 5).
int get_colour(const char* icol, char ccol[][LitdsnColourSize]);
// Only the codes that have a letter, in order; their number (at most 5).
int get_colour_ex(const unsigned char* collist, int colcnt, char ccol[][LitdsnColourSize]);
// Entry i holds the word of the i-th code (empty when it has none); the number of codes (at
// most 2).
int get_status(const char* sstat, char cstat[][LitdsnStatusSize]);

// The description into LITDSN, at most LITDSNSIZE bytes with its terminator. Null number
// pointers count as no value.
void litdsn01(const char* CATLIT, const int* LITCHR, const char* SIGGRP, const char* COLOUR,
              const float* SIGPER, const float* HEIGHT, const float* VALNMR, const char* STATUS, char* LITDSN,
              size_t LITDSNSIZE);
// The same with the colours as one code per byte.
void litdsn01_ex(const char* CATLIT, const int* LITCHR, const char* SIGGRP, const unsigned char* COLOUR,
                 int COLOURCNT, const float* SIGPER, const float* HEIGHT, const float* VALNMR,
                 const char* STATUS, char* LITDSN, size_t LITDSNSIZE);

}  // namespace JubLib

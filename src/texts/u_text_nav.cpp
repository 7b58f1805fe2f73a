#include "texts/u_text_nav.h"

// Languages without a translation show English.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

const char* const Direction_N[NUMBER_OF_LANGUAGES] = TEXT27("N", "\0N\0");
const char* const Direction_S[NUMBER_OF_LANGUAGES] = TEXT27("S", "\0S\0");
const char* const Direction_E[NUMBER_OF_LANGUAGES] = TEXT27("E", "\0E\0");
const char* const Direction_W[NUMBER_OF_LANGUAGES] = TEXT27("W", "\0W\0");

const char* const to_start[NUMBER_OF_LANGUAGES] = TEXT27("to start", "\0t\0o\0 \0s\0t\0a\0r\0t\0");
const char* const to_end[NUMBER_OF_LANGUAGES] = TEXT27("to end", "\0t\0o\0 \0e\0n\0d\0");

const char* const Home[NUMBER_OF_LANGUAGES] = TEXT27("Home", "\0H\0o\0m\0e\0");

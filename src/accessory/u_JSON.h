#pragma once
// Value kinds and the character checker record shared by the JSON reader and writer of the
// accessory protocols.

#include "runtime/types.h"

// Records carry this while usable; an operation on a record without it does nothing.
constexpr U32 JSON_VALID_MARKER = 0xBABAB00E;

typedef enum {
    JSON_TYPE_STRING = 0,
    JSON_TYPE_INT = 1,
    JSON_TYPE_INT64 = 2,
    JSON_TYPE_REAL = 3,
    JSON_TYPE_OBJECT = 4,
    JSON_TYPE_OBJECT_END = 5,
    JSON_TYPE_ARRAY = 6,
    JSON_TYPE_ARRAY_END = 7,
    JSON_TYPE_BOOLEAN_TRUE = 8,
    JSON_TYPE_BOOLEAN_FALSE = 9,
    JSON_TYPE_NULL = 10,
    JSON_TYPE_UNKNOWN = 11,
} JSON_type_t;

enum modes { MODE_ARRAY = 0, MODE_DONE = 1, MODE_KEY = 2, MODE_OBJECT = 3 };

// Bytes a string or a number may collect (the opening quote takes one of them).
constexpr int JSON_COLLECT_SIZE = 1024;

typedef struct JSON_checker_struct {
    U32 valid;
    int state;
    int depth;
    int top;
    int* stack;
    // What the text being read has collected; one set per checker, so decoding is re-entrant.
    char key[JSON_COLLECT_SIZE];
    int key_count;
    int bInteger, bReal, bTrue, bFalse, bNull;
    int iUnicode;        // the \u escape being read
    int iHighSurrogate;  // a pending first half of a surrogate pair, 0 when none
    int iUtf8Need;       // continuation bytes still due in a UTF-8 sequence, and their range
    int iUtf8Low, iUtf8High;
    int bJustOpened;     // the last action opened an object or array that holds nothing yet
} * JSON_checker;

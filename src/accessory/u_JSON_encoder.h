#pragma once
// JSON writer of the accessory protocols: an indented text, one member, element or closing
// bracket per call, straight to a stream the caller owns (a memory stream in the composers).
// Layout: "{", each item on its own line indented by three spaces per open container, a comma at
// the end of every line but a container's last, "}" or "]" on its own line, a line feed at the
// end. Names and texts are escaped as RFC 8259 asks; items of any length are written whole.

#include <stddef.h>
#include <stdio.h>

#include "accessory/u_JSON.h"

enum state { STATE_GO = 0, STATE_OK = 1, STATE_KEY = 2, STATE_OBJECT_END = 3, STATE_ARRAY_END = 4 };

constexpr int JSON_ENCODER_DEPTH = 200;

typedef struct JSON_encoder_struct {
    U32 valid;
    int state;
    int depth;
    int top;
    int* stack;
} * JSON_encoder;

// Opens the text with "{" (kind JSON_TYPE_OBJECT) or "[" (any other kind); none without memory.
JSON_encoder new_JSON_encoder(FILE* stream, JSON_type_t kind);
// Writes one item. value: the text for STRING, a pointer to S32 for INT, to S64 for INT64, to a
// float for REAL (a value that is not finite is written as null); ignored for the other kinds.
// The name is written unless the innermost open container is an array. Always 0.
int JSON_encode(JSON_encoder jc, JSON_type_t kind, const char* name, const void* value, FILE* stream);
// Closes the outermost container and releases the writer; 1 only for a writer left in STATE_OK.
int JSON_encoder_done(JSON_encoder jc, FILE* stream, JSON_type_t kind);
// Appends a line feed and the indentation of the open containers to the text held in a buffer of
// size bytes; a text that would not fit is left as it is.
void JSON_LineReturn(JSON_encoder jc, char* text, size_t size);
// Writes text between double quotes, escaped as RFC 8259 asks.
void JSON_write_string(FILE* stream, const char* text);

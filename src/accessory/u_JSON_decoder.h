#pragma once
// JSON reader of the accessory protocols: a text in, a tree of fixed-size nodes out, walked with
// the getters below. RFC 8259 text; numbers and escapes are read as it defines them.
//
// Tree shape: the root holds the members of an object text (each member one node: its key and its
// value), or becomes an ARRAY node holding the elements of an array text. An object or array that
// holds nothing keeps the node made when it was opened: one OBJECT child with an empty key and no
// children (only such a placeholder has no children).
//
// Limits: 199 objects and arrays open at once, 200 children per node, names of 63 bytes, strings
// and numbers of 1023 bytes, integers of 64 bits, finite reals; a text beyond them is refused, as
// is a text that stops inside a value, a string holding \u0000 and raw text that is not UTF-8.
//
// Memory comes from the general heap; every pointer a getter returns lives until
// JSON_decoder_done. Each decode has its own state: texts may be read in any thread at once.

#include "accessory/u_JSON.h"

constexpr int JSON_MAX_CHILDREN = 200;
constexpr int JSON_KEY_SIZE = 64;
constexpr int JSON_DECODER_DEPTH = 200;

typedef struct JSON_decoder_value_s {
    JSON_type_t type;
    int iDepth;  // position among the parent's children
    char key[JSON_KEY_SIZE];
    int iCount;
    struct JSON_decoder_value_s* parent;
    void* value[JSON_MAX_CHILDREN];
} * JSON_decoder;

// The tree of a zero-terminated text; none for no text, a refused text or no memory.
JSON_decoder new_JSON_decoder(const char* text);
// Releases the node and everything below it; always 0.
int JSON_decoder_done(JSON_decoder node);

JSON_type_t JSON_util_get_type(JSON_decoder node);
int JSON_util_get_child_count(JSON_decoder node);
char* JSON_util_get_key(JSON_decoder node);
// None for an index outside the children.
JSON_decoder JSON_util_get_child(JSON_decoder node, int index);
// The value getters do not check the kind: test JSON_util_get_type first.
char* JSON_util_get_string(JSON_decoder node);
int JSON_util_get_int(JSON_decoder node);  // the low 32 bits
S64 JSON_util_get_int64(JSON_decoder node);
double JSON_util_get_real(JSON_decoder node);

// The character checker under the reader. A checker of `depth` mode entries; none without memory.
JSON_checker new_JSON_checker(int depth);
// 1 when the byte is accepted; 0 when the text is refused, and then the checker is released.
// *cursor is the node being filled, moved as the text opens and closes values; without a cursor
// the text is only checked, as the published checker does.
int JSON_checker_char(JSON_checker jc, int next_char, JSON_decoder* cursor);
// 1 when the text read so far is complete; releases the checker either way.
int JSON_checker_done(JSON_checker jc);

// A new OBJECT node with an empty key appended to parent (when there is one); none when memory
// is exhausted or the parent holds 200 children.
JSON_decoder JSON_new_object(JSON_decoder parent);
// The same, after which the parent is an ARRAY node; parent must not be none.
JSON_decoder JSON_new_array(JSON_decoder parent);
void JSON_clear_key(char* buffer, int* count);
void JSON_clear_value(JSON_checker jc);

// Debug print of a tree through log_me.
void JSON_util_print(JSON_decoder node, int level);
void JSON_print(JSON_decoder node);

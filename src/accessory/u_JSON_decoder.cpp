/*
 * Turns JSON text into a tree of nodes, one byte at a time. new_JSON_decoder feeds each byte to
 * JSON_checker_char, which looks up its class and the current state in a table. The entry is
 * either a next state, for which collectChar gathers text, or an action on a bracket, quote, colon
 * or comma, which moves a cursor through the tree. The checker holds the state, the mode stack and
 * the collected text; the cursor belongs to the caller. Without a cursor only the grammar is
 * checked. A refused byte frees the checker, otherwise JSON_checker_done does.
 */
#include "accessory/u_JSON_decoder.h"

#include <errno.h>
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/l_log.h"

namespace {

// The character classes and states of the published JSON_checker (the revision with FS).
enum classes {
    // The order is the column order of state_transition_table, so neither can change alone. C_E
    // stands apart from C_ABCDF because a capital E can also start an exponent.
    C_SPACE, C_WHITE, C_LCURB, C_RCURB, C_LSQRB, C_RSQRB, C_COLON, C_COMMA, C_QUOTE, C_BACKS,
    C_SLASH, C_PLUS, C_MINUS, C_POINT, C_ZERO, C_DIGIT, C_LOW_A, C_LOW_B, C_LOW_C, C_LOW_D,
    C_LOW_E, C_LOW_F, C_LOW_L, C_LOW_N, C_LOW_R, C_LOW_S, C_LOW_T, C_LOW_U, C_ABCDF, C_E, C_ETC,
    NR_CLASSES
};

// The row order of the table. States count up from 0, which leaves the negative numbers for
// refusals and actions.
enum states {
    GO, OK, OB, KE, CO, VA, AR, ST, ES, U1, U2, U3, U4, MI, ZE, IN, FR, FS, E1, E2, E3,
    T1, T2, T3, F1, F2, F3, F4, N1, N2, N3, NR_STATES
};

#define __ -1
// Below the space, only tab, line feed and carriage return have a class; the rest give -1 and are
// refused even inside a string.
const int ascii_class[128] = {
    __,      __,      __,      __,      __,      __,      __,      __,
    __,      C_WHITE, C_WHITE, __,      __,      C_WHITE, __,      __,
    __,      __,      __,      __,      __,      __,      __,      __,
    __,      __,      __,      __,      __,      __,      __,      __,

    C_SPACE, C_ETC,   C_QUOTE, C_ETC,   C_ETC,   C_ETC,   C_ETC,   C_ETC,
    C_ETC,   C_ETC,   C_ETC,   C_PLUS,  C_COMMA, C_MINUS, C_POINT, C_SLASH,
    C_ZERO,  C_DIGIT, C_DIGIT, C_DIGIT, C_DIGIT, C_DIGIT, C_DIGIT, C_DIGIT,
    C_DIGIT, C_DIGIT, C_COLON, C_ETC,   C_ETC,   C_ETC,   C_ETC,   C_ETC,

    C_ETC,   C_ABCDF, C_ABCDF, C_ABCDF, C_ABCDF, C_E,     C_ABCDF, C_ETC,
    C_ETC,   C_ETC,   C_ETC,   C_ETC,   C_ETC,   C_ETC,   C_ETC,   C_ETC,
    C_ETC,   C_ETC,   C_ETC,   C_ETC,   C_ETC,   C_ETC,   C_ETC,   C_ETC,
    C_ETC,   C_ETC,   C_ETC,   C_LSQRB, C_BACKS, C_RSQRB, C_ETC,   C_ETC,

    C_ETC,   C_LOW_A, C_LOW_B, C_LOW_C, C_LOW_D, C_LOW_E, C_LOW_F, C_ETC,
    C_ETC,   C_ETC,   C_ETC,   C_ETC,   C_LOW_L, C_ETC,   C_LOW_N, C_ETC,
    C_ETC,   C_ETC,   C_LOW_R, C_LOW_S, C_LOW_T, C_LOW_U, C_ETC,   C_ETC,
    C_ETC,   C_ETC,   C_ETC,   C_LCURB, C_ETC,   C_RCURB, C_ETC,   C_ETC
};

// An entry of 0 or more is the next state, -1 refuses the character, and -2 to -9 select the cases
// of action() and check(). Finer rules sit in the rows: ZE has no entry for a digit, so 01 is
// refused; FR needs a digit, so 1. is refused; after a comma the state is KE or VA, which take no
// closing bracket, so [1,] is refused.
const int state_transition_table[NR_STATES][NR_CLASSES] = {
/*               white                                      1-9                                   ABCDF  etc
             space |  {  }  [  ]  :  ,  "  \  /  +  -  .  0  |  a  b  c  d  e  f  l  n  r  s  t  u  |  E  |*/
/*start  GO*/ {GO,GO,-6,__,-5,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__},
/*ok     OK*/ {OK,OK,__,-8,__,-7,__,-3,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__},
/*object OB*/ {OB,OB,__,-9,__,__,__,__,ST,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__},
/*key    KE*/ {KE,KE,__,__,__,__,__,__,ST,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__},
/*colon  CO*/ {CO,CO,__,__,__,__,-2,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__},
/*value  VA*/ {VA,VA,-6,__,-5,__,__,__,ST,__,__,__,MI,__,ZE,IN,__,__,__,__,__,F1,__,N1,__,__,T1,__,__,__,__},
/*array  AR*/ {AR,AR,-6,__,-5,-7,__,__,ST,__,__,__,MI,__,ZE,IN,__,__,__,__,__,F1,__,N1,__,__,T1,__,__,__,__},
/*string ST*/ {ST,__,ST,ST,ST,ST,ST,ST,-4,ES,ST,ST,ST,ST,ST,ST,ST,ST,ST,ST,ST,ST,ST,ST,ST,ST,ST,ST,ST,ST,ST},
/*escape ES*/ {__,__,__,__,__,__,__,__,ST,ST,ST,__,__,__,__,__,__,ST,__,__,__,ST,__,ST,ST,__,ST,U1,__,__,__},
/*u1     U1*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,U2,U2,U2,U2,U2,U2,U2,U2,__,__,__,__,__,__,U2,U2,__},
/*u2     U2*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,U3,U3,U3,U3,U3,U3,U3,U3,__,__,__,__,__,__,U3,U3,__},
/*u3     U3*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,U4,U4,U4,U4,U4,U4,U4,U4,__,__,__,__,__,__,U4,U4,__},
/*u4     U4*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,ST,ST,ST,ST,ST,ST,ST,ST,__,__,__,__,__,__,ST,ST,__},
/*minus  MI*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,ZE,IN,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__},
/*zero   ZE*/ {OK,OK,__,-8,__,-7,__,-3,__,__,__,__,__,FR,__,__,__,__,__,__,E1,__,__,__,__,__,__,__,__,E1,__},
/*int    IN*/ {OK,OK,__,-8,__,-7,__,-3,__,__,__,__,__,FR,IN,IN,__,__,__,__,E1,__,__,__,__,__,__,__,__,E1,__},
/*frac   FR*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,FS,FS,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__},
/*fracs  FS*/ {OK,OK,__,-8,__,-7,__,-3,__,__,__,__,__,__,FS,FS,__,__,__,__,E1,__,__,__,__,__,__,__,__,E1,__},
/*e      E1*/ {__,__,__,__,__,__,__,__,__,__,__,E2,E2,__,E3,E3,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__},
/*ex     E2*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,E3,E3,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__},
/*exp    E3*/ {OK,OK,__,-8,__,-7,__,-3,__,__,__,__,__,__,E3,E3,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__},
/*tr     T1*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,T2,__,__,__,__,__,__},
/*tru    T2*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,T3,__,__,__},
/*true   T3*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,OK,__,__,__,__,__,__,__,__,__,__},
/*fa     F1*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,F2,__,__,__,__,__,__,__,__,__,__,__,__,__,__},
/*fal    F2*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,F3,__,__,__,__,__,__,__,__},
/*fals   F3*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,F4,__,__,__,__,__},
/*false  F4*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,OK,__,__,__,__,__,__,__,__,__,__},
/*nu     N1*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,N2,__,__,__},
/*nul    N2*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,N3,__,__,__,__,__,__,__,__},
/*null   N3*/ {__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,__,OK,__,__,__,__,__,__,__,__},
};
#undef __

// Indexed by JSON_type_t, so the order must follow that enum.
const char* const type_string[] = {"STRING", "INT", "INT64", "REAL", "OBJECT", "OBJECT_END",
                                   "ARRAY", "ARRAY_END", "BOOLEAN_TRUE", "BOOLEAN_FALSE", "NULL",
                                   "UNKNOWN"};

// The bottom slot holds MODE_DONE, so a checker of depth d takes d - 1 nested brackets: with depth
// 3, the third push finds top + 1 = 3 and fails.
int push(JSON_checker jc, int mode) {
    if (jc->top + 1 >= jc->depth) return 0;
    jc->stack[++jc->top] = mode;
    return 1;
}

// The mode test pairs the brackets: in [1} the top is MODE_ARRAY while } asks for MODE_OBJECT, so
// the text is refused. No caller passes MODE_DONE, so the bottom entry stays and stack[top]
// remains readable.
int pop(JSON_checker jc, int mode) {
    if (jc->top < 0 || jc->stack[jc->top] != mode) return 0;
    jc->top -= 1;
    return 1;
}

void release(JSON_checker jc) {
    jc->valid = 0;
    free(jc->stack);
    free(jc);
}

// Ends the checker's life together with the text: once a caller has passed on this 0, the checker
// must not be used or freed again.
int reject(JSON_checker jc) {
    release(jc);
    return 0;
}

bool collect(JSON_checker jc, char c) {
    // One byte stays back for the zero that is later written at key[key_count], so 1023 bytes fit
    // and one more refuses the whole text.
    if (jc->key_count >= JSON_COLLECT_SIZE - 1) return false;
    jc->key[jc->key_count++] = c;
    return true;
}

// Writes the code point as one to four bytes of UTF-8: 0xE9 gives C3 A9, 0x20AC gives E2 82 AC. If
// the buffer fills midway, the false result ends the whole text, so a partial sequence is never
// used.
bool collectCodePoint(JSON_checker jc, U32 cp) {
    if (cp == 0) return false;  // the records hold zero-terminated text
    if (cp < 0x80) return collect(jc, (char)cp);
    if (cp < 0x800) return collect(jc, (char)(0xC0 | (cp >> 6))) && collect(jc, (char)(0x80 | (cp & 0x3F)));
    if (cp < 0x10000)
        return collect(jc, (char)(0xE0 | (cp >> 12))) && collect(jc, (char)(0x80 | ((cp >> 6) & 0x3F))) &&
               collect(jc, (char)(0x80 | (cp & 0x3F)));
    return collect(jc, (char)(0xF0 | (cp >> 18))) && collect(jc, (char)(0x80 | ((cp >> 12) & 0x3F))) &&
           collect(jc, (char)(0x80 | ((cp >> 6) & 0x3F))) && collect(jc, (char)(0x80 | (cp & 0x3F)));
}

// A first half of a surrogate pair that no second half followed stands alone.
bool flushSurrogate(JSON_checker jc) {
    if (!jc->iHighSurrogate) return true;
    const U32 cp = (U32)jc->iHighSurrogate;
    jc->iHighSurrogate = 0;
    return collectCodePoint(jc, cp);
}

bool escapeEnd(JSON_checker jc) {
    const U32 cp = (U32)jc->iUnicode;
    if (cp >= 0xDC00 && cp <= 0xDFFF && jc->iHighSurrogate) {
        const U32 full = 0x10000 + (((U32)jc->iHighSurrogate - 0xD800) << 10) + (cp - 0xDC00);
        jc->iHighSurrogate = 0;
        return collectCodePoint(jc, full);
    }
    if (!flushSurrogate(jc)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        jc->iHighSurrogate = (int)cp;
        return true;
    }
    return collectCodePoint(jc, cp);
}

// The U1 to U4 rows let only hex digits through, so what reaches the last line is A to F.
int hexValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

char shortEscape(int c) {
    switch (c) {
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        default: return (char)c;  // " \ /
    }
}

// A number ends only at the character after it, so numbers and literals wait with their flag set
// until a comma or closing bracket stores them.
bool pending(JSON_checker jc) {
    return jc->bInteger || jc->bReal || jc->bTrue || jc->bFalse || jc->bNull;
}

// Stores the scalar just read into n, then the cursor moves to n's parent.
bool storeScalar(JSON_checker jc, JSON_decoder* cursor) {
    JSON_decoder n = *cursor;
    // A fresh node has iCount 0; any other count means the cursor is not on an empty value.
    if (!n || n->iCount != 0) return false;
    jc->key[jc->key_count] = 0;
    if (jc->bInteger) {
        // strtoll clamps a value beyond 64 bits and tells so only through errno, which it never
        // resets itself. 9223372036854775808 is refused here, not stored as the maximum.
        errno = 0;
        char* end = nullptr;
        const long long v = strtoll(jc->key, &end, 10);
        if (errno == ERANGE || !end || *end) return false;
        S64* store = (S64*)malloc(sizeof(S64));
        if (!store) return false;
        *store = (S64)v;
        n->value[0] = store;
        n->type = JSON_TYPE_INT;
    } else if (jc->bReal) {
        char* end = nullptr;
        const double v = strtod(jc->key, &end);
        // strtod turns 1e999 into infinity, which is refused; a number too small for a double is
        // accepted as it comes out.
        if (!isfinite(v) || !end || *end) return false;
        double* store = (double*)malloc(sizeof(double));
        if (!store) return false;
        *store = v;
        n->value[0] = store;
        n->type = JSON_TYPE_REAL;
    } else {
        n->type = jc->bTrue ? JSON_TYPE_BOOLEAN_TRUE : jc->bFalse ? JSON_TYPE_BOOLEAN_FALSE : JSON_TYPE_NULL;
        n->value[0] = nullptr;
    }
    // Type and count change only once the store exists, so a failure above leaves an empty object
    // node that JSON_decoder_done can free. A literal counts 1 as well, with a null value.
    n->iCount = 1;
    // A flag left set would make the next comma or closing bracket store again, into whatever node
    // the cursor is on by then.
    JSON_clear_value(jc);
    JSON_clear_key(jc->key, &jc->key_count);
    *cursor = n->parent;
    return true;
}

// After a string or a nested container nothing is pending and the cursor has already moved up. So
// on success it stands on the object or array around the value in both cases.
bool storePendingIfAny(JSON_checker jc, JSON_decoder* cursor) {
    if (pending(jc)) return storeScalar(jc, cursor);
    JSON_clear_value(jc);
    return true;
}

// A byte of a string's raw text: UTF-8 as RFC 3629 defines it (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool utf8Byte(JSON_checker jc, int b) {
    if (jc->iUtf8Need > 0) {
        // An ASCII byte lies below the range, so it cannot interrupt a sequence. The closing quote
        // and the backslash do not come through here; they test iUtf8Need themselves.
        if (b < jc->iUtf8Low || b > jc->iUtf8High) return false;
        jc->iUtf8Need--;
        jc->iUtf8Low = 0x80;
        jc->iUtf8High = 0xBF;
        return true;
    }
    if (b < 0x80) return true;
    jc->iUtf8Low = 0x80;
    jc->iUtf8High = 0xBF;
    // A narrowed range binds the second byte alone, as each continuation resets it to 80 to BF. It
    // keeps out E0 80 and F0 80 (overlong), ED A0 (a surrogate) and F4 90 (above U+10FFFF). Leads
    // start at C2 because C0 and C1 could only begin overlong forms. For E2 82 AC the need runs 2,
    // 1, 0.
    if (b >= 0xC2 && b <= 0xDF) {
        jc->iUtf8Need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        jc->iUtf8Need = 2;
        if (b == 0xE0) jc->iUtf8Low = 0xA0;
        if (b == 0xED) jc->iUtf8High = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        jc->iUtf8Need = 3;
        if (b == 0xF0) jc->iUtf8Low = 0x90;
        if (b == 0xF4) jc->iUtf8High = 0x8F;
    } else {
        return false;
    }
    return true;
}

// One accepted character of a string or number, by the states it moves between.
bool collectChar(JSON_checker jc, int from, int to, int c) {
    switch (to) {
        case ST:
            // A raw character proves that a waiting surrogate half has no partner, so the half is
            // written first. The backslash alone does not flush it, since the second half may
            // follow.
            if (from == ST) return utf8Byte(jc, c) && flushSurrogate(jc) && collect(jc, (char)c);
            if (from == ES) return flushSurrogate(jc) && collect(jc, shortEscape(c));
            if (from == U4) {
                jc->iUnicode = jc->iUnicode * 16 + hexValue(c);
                return escapeEnd(jc);
            }
            JSON_clear_key(jc->key, &jc->key_count);  // the opening quote
            jc->iHighSurrogate = 0;
            jc->iUtf8Need = 0;
            return true;
        case ES: return jc->iUtf8Need == 0;
        case U1: jc->iUnicode = 0; return true;
        case U2:
        case U3:
        case U4: jc->iUnicode = jc->iUnicode * 16 + hexValue(c); return true;
        case MI:
        case ZE:
        case IN:
            // Only the first character of a number clears the buffer; a digit after a minus comes
            // from MI and must keep the sign.
            if (from != MI && from != ZE && from != IN) JSON_clear_key(jc->key, &jc->key_count);
            jc->bInteger = 1;
            return collect(jc, (char)c);
        case FR:
        case E1:
            // A point or an exponent makes the number a real for good, whatever its value: 1e2
            // becomes REAL 100.0, not INT.
            jc->bInteger = 0;
            jc->bReal = 1;
            return collect(jc, (char)c);
        case FS:
        case E2:
        case E3: return collect(jc, (char)c);
        // The first letter settles which literal it is; the table checks the others.
        case T1: jc->bTrue = 1; return true;
        case F1: jc->bFalse = 1; return true;
        case N1: jc->bNull = 1; return true;
        default: return true;
    }
}

// The node is linked to its parent at once, so freeing the root also frees a half-built tree.
// iDepth is the index among the siblings. The type stays OBJECT until an array or a scalar changes
// it. A parent that already has JSON_MAX_CHILDREN gives null, which refuses the text.
JSON_decoder newNode(JSON_decoder parent) {
    if (parent && parent->iCount >= JSON_MAX_CHILDREN) return nullptr;
    JSON_decoder n = (JSON_decoder)calloc(1, sizeof(*n));
    if (!n) return nullptr;
    n->type = JSON_TYPE_OBJECT;
    n->parent = parent;
    if (parent) {
        n->iDepth = parent->iCount;
        parent->value[parent->iCount++] = n;
    }
    return n;
}

// Returns the next state, or -1 to refuse, and leaves freeing to the caller. The cursor is on the
// node being filled, or on its container once the value is stored. In {"a":[1,2]} the { adds a
// child to the root, [ makes that child an array with a first element, the comma stores 1 and adds
// a second, ] stores 2 and steps up to the root, and } stays there.
int action(JSON_checker jc, int from, int act, JSON_decoder* cursor) {
    JSON_decoder cur = *cursor;
    switch (act) {
        case -6:  // {
            if (!push(jc, MODE_KEY) || !cur) return -1;
            // The current node becomes the object, and its first member is added before it is
            // known to exist; case -9 deals with a } that follows at once.
            if (!(*cursor = newNode(cur))) return -1;
            return OB;
        case -5:  // [
            if (!push(jc, MODE_ARRAY) || !cur) return -1;
            if (!(*cursor = JSON_new_array(cur))) return -1;
            return AR;
        case -4: {  // closing quote
            // The quote may not cut a UTF-8 sequence short, and a waiting surrogate half must
            // reach the buffer before the text is ended and copied.
            if (jc->iUtf8Need || !flushSurrogate(jc) || !cur) return -1;
            jc->key[jc->key_count] = 0;
            const int top = jc->stack[jc->top];
            if (top == MODE_KEY) {
                // The key is copied with its zero, so it may have JSON_KEY_SIZE - 1 bytes; a
                // longer one refuses the text instead of being cut.
                if (jc->key_count >= JSON_KEY_SIZE) return -1;
                memcpy(cur->key, jc->key, (size_t)jc->key_count + 1);
                JSON_clear_key(jc->key, &jc->key_count);
                return CO;
            }
            if (top != MODE_ARRAY && top != MODE_OBJECT) return -1;
            if (cur->iCount != 0) return -1;
            // Unlike a number, a string knows its own end, so it is stored here and the cursor
            // moves up without waiting for the comma.
            char* text = (char*)malloc((size_t)jc->key_count + 1);
            if (!text) return -1;
            memcpy(text, jc->key, (size_t)jc->key_count + 1);
            cur->value[cur->iCount++] = text;
            cur->type = JSON_TYPE_STRING;
            JSON_clear_key(jc->key, &jc->key_count);
            *cursor = cur->parent;
            return OK;
        }
        case -2:  // :
            if (jc->stack[jc->top] != MODE_KEY) return -1;
            // The colon sets MODE_OBJECT and the comma sets MODE_KEY again; by this the closing
            // quote tells a key from a value.
            jc->stack[jc->top] = MODE_OBJECT;
            return VA;
        case -3: {  // ,
            const int top = jc->stack[jc->top];
            if (top == MODE_OBJECT)
                jc->stack[jc->top] = MODE_KEY;
            else if (top != MODE_ARRAY)
                return -1;
            // Storing must come first: it moves the cursor from the finished value to its
            // container, where the next sibling is then added.
            if (!storePendingIfAny(jc, cursor) || !*cursor) return -1;
            JSON_clear_key(jc->key, &jc->key_count);
            if (!(*cursor = newNode(*cursor))) return -1;
            return top == MODE_OBJECT ? KE : VA;
        }
        case -8:  // }
            if (!pop(jc, MODE_OBJECT)) return -1;
            if (!storePendingIfAny(jc, cursor) || !*cursor) return -1;
            // The cursor is on the object itself, now a finished value of its own container, so it
            // steps up once more. The root has no parent and keeps it.
            if ((*cursor)->parent) *cursor = (*cursor)->parent;
            return OK;
        case -9:  // } of an object that holds nothing: back from its placeholder
            // The placeholder stays in the tree, so {} keeps one child that has an empty key and
            // no content.
            if (!pop(jc, MODE_KEY) || !cur || !cur->parent) return -1;
            *cursor = cur->parent;
            if ((*cursor)->parent) *cursor = (*cursor)->parent;
            return OK;
        case -7:  // ]
            if (!pop(jc, MODE_ARRAY)) return -1;
            if (from == AR) {  // an array that holds nothing: back from its placeholder
                if (!cur || !cur->parent) return -1;
                *cursor = cur->parent;
            } else if (!storePendingIfAny(jc, cursor) || !*cursor) {
                return -1;
            }
            if ((*cursor)->type == JSON_TYPE_ARRAY && (*cursor)->parent) *cursor = (*cursor)->parent;
            return OK;
        default: return -1;
    }
}

// The published checker's step alone: modes, no tree.
int check(JSON_checker jc, int next) {
    // Nothing is collected on this path, so UTF-8 sequences, text lengths and number ranges are
    // not judged.
    if (next >= 0) {
        jc->state = next;
        return 1;
    }
    int ok = 0;
    switch (next) {
        case -9: ok = pop(jc, MODE_KEY); next = OK; break;
        case -8: ok = pop(jc, MODE_OBJECT); next = OK; break;
        case -7: ok = pop(jc, MODE_ARRAY); next = OK; break;
        case -6: ok = push(jc, MODE_KEY); next = OB; break;
        case -5: ok = push(jc, MODE_ARRAY); next = AR; break;
        case -4: {
            const int top = jc->stack[jc->top];
            ok = top == MODE_KEY || top == MODE_ARRAY || top == MODE_OBJECT;
            next = top == MODE_KEY ? CO : OK;
            break;
        }
        case -3: {
            const int top = jc->stack[jc->top];
            ok = top == MODE_OBJECT || top == MODE_ARRAY;
            if (top == MODE_OBJECT) jc->stack[jc->top] = MODE_KEY;
            next = top == MODE_OBJECT ? KE : VA;
            break;
        }
        case -2:
            ok = jc->stack[jc->top] == MODE_KEY;
            if (ok) jc->stack[jc->top] = MODE_OBJECT;
            next = VA;
            break;
        // A plain refusal, -1, ends up here with ok still 0.
        default: break;
    }
    if (!ok) return reject(jc);
    jc->state = next;
    return 1;
}

}  // namespace

// depth counts the bottom entry, hence the minimum of 1. The caller holds the checker until a
// refused character or JSON_checker_done frees it.
JSON_checker new_JSON_checker(int depth) {
    if (depth < 1) return nullptr;
    JSON_checker jc = (JSON_checker)calloc(1, sizeof(*jc));
    if (!jc) return nullptr;
    jc->stack = (int*)calloc((size_t)depth, sizeof(int));
    if (!jc->stack) {
        free(jc);
        return nullptr;
    }
    jc->valid = JSON_VALID_MARKER;
    jc->state = GO;
    jc->depth = depth;
    jc->top = 0;
    jc->stack[0] = MODE_DONE;
    JSON_clear_key(jc->key, &jc->key_count);
    JSON_clear_value(jc);
    return jc;
}

int JSON_checker_char(JSON_checker jc, int next_char, JSON_decoder* cursor) {
    if (!jc || jc->valid != JSON_VALID_MARKER) return 0;
    if (next_char < 0) return reject(jc);
    // Bytes from 128 up are C_ETC, which only the string row accepts, so non-ASCII text outside
    // quotes is refused.
    int next_class = C_ETC;
    if (next_char < 128) {
        next_class = ascii_class[next_char];
        if (next_class < 0) return reject(jc);
    }
    const int from = jc->state;
    const int next = state_transition_table[from][next_class];
    if (!cursor) return check(jc, next);
    if (next >= 0) {
        if (!collectChar(jc, from, next, next_char)) return reject(jc);
        jc->state = next;
        return 1;
    }
    if (next == -1) return reject(jc);
    const int to = action(jc, from, next, cursor);
    if (to < 0) return reject(jc);
    jc->state = to;
    return 1;
}

// Frees the checker whatever the result, so the verdict is worked out first. Empty text still
// stands at GO and fails, and so does text with an open bracket.
int JSON_checker_done(JSON_checker jc) {
    if (!jc || jc->valid != JSON_VALID_MARKER) return 0;
    const int complete = jc->state == OK && jc->top == 0 && jc->stack[0] == MODE_DONE;
    release(jc);
    return complete;
}

// The root is the outermost object or array itself, not a wrapper around it. The caller owns the
// returned tree and gives it back through JSON_decoder_done; null means bad text or no memory.
JSON_decoder new_JSON_decoder(const char* text) {
    if (!text) return nullptr;
    JSON_decoder root = newNode(nullptr);
    if (!root) return nullptr;
    JSON_checker jc = new_JSON_checker(JSON_DECODER_DEPTH);
    if (!jc) {
        JSON_decoder_done(root);
        return nullptr;
    }
    JSON_decoder cursor = root;
    // Read as unsigned, because a plain char above 127 can be negative and JSON_checker_char
    // refuses negative values.
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
        if (!JSON_checker_char(jc, *p, &cursor)) {
            // The refusal has already freed the checker, so only the tree is left.
            JSON_decoder_done(root);
            return nullptr;
        }
    }
    if (!JSON_checker_done(jc) || cursor != root) {
        JSON_decoder_done(root);
        return nullptr;
    }
    return root;
}

// Meant for the root: the parent's pointer is not cleared, so freeing an inner node alone would
// leave the parent pointing at freed memory. The type tells whether a value is a node to descend
// into or a plain block to free.
int JSON_decoder_done(JSON_decoder node) {
    if (!node) return 0;
    for (int i = 0; i < node->iCount; i++) {
        if (!node->value[i]) continue;
        if (node->type == JSON_TYPE_OBJECT || node->type == JSON_TYPE_ARRAY)
            JSON_decoder_done((JSON_decoder)node->value[i]);
        else if (node->type == JSON_TYPE_STRING || node->type == JSON_TYPE_INT || node->type == JSON_TYPE_REAL)
            free(node->value[i]);
    }
    free(node);
    return 0;
}

JSON_type_t JSON_util_get_type(JSON_decoder node) {
    return node->type;
}

// A stored scalar counts 1 as well, and so does an empty object or array because of its
// placeholder.
int JSON_util_get_child_count(JSON_decoder node) {
    return node->iCount;
}

char* JSON_util_get_key(JSON_decoder node) {
    return node->key;
}

// For objects and arrays only: index 0 is also in range on a scalar, whose value is not a node.
JSON_decoder JSON_util_get_child(JSON_decoder node, int index) {
    if (!node || index < 0 || index >= node->iCount) return nullptr;
    return (JSON_decoder)node->value[index];
}

// The text belongs to the node and lives until the tree is freed; the node must be a STRING.
char* JSON_util_get_string(JSON_decoder node) {
    return (char*)node->value[0];
}

// Keeps the low 32 bits: 4294967301 gives 5.
int JSON_util_get_int(JSON_decoder node) {
    return (int)(U32)(U64) * (S64*)node->value[0];
}

// Reads the same store as JSON_util_get_int; this decoder gives integers of any size the type INT.
S64 JSON_util_get_int64(JSON_decoder node) {
    return *(S64*)node->value[0];
}

// The type must be REAL: 5 is stored as an S64, while 5.0 and 5e0 are stored as doubles.
double JSON_util_get_real(JSON_decoder node) {
    return *(double*)node->value[0];
}

JSON_decoder JSON_new_object(JSON_decoder parent) {
    return newNode(parent);
}

// Turns parent into the array and returns its first element, not the array. parent must not be
// null.
JSON_decoder JSON_new_array(JSON_decoder parent) {
    JSON_decoder n = newNode(parent);
    if (n) parent->type = JSON_TYPE_ARRAY;
    return n;
}

// Count and first byte go together, so the buffer also reads as an empty string.
void JSON_clear_key(char* buffer, int* count) {
    *count = 0;
    buffer[0] = 0;
}

void JSON_clear_value(JSON_checker jc) {
    jc->bInteger = jc->bReal = jc->bTrue = jc->bFalse = jc->bNull = 0;
}

// Logs the container, then its children, going one tab deeper for nested ones. Addresses are cut
// to int and serve only to tell nodes apart.
void JSON_util_print(JSON_decoder node, int level) {
    if (!node || (node->type != JSON_TYPE_OBJECT && node->type != JSON_TYPE_ARRAY)) return;
    const bool inObject = node->type == JSON_TYPE_OBJECT;
    for (int t = 0; t < level; t++) log_me("\t");
    log_me("Obj=%d   type=%s, key=%s children=%d\n", (int)(intptr_t)node, type_string[node->type], node->key,
           node->iCount);
    for (int i = 0; i < node->iCount; i++) {
        JSON_decoder c = (JSON_decoder)node->value[i];
        for (int t = 0; t < level; t++) log_me("\t");
        if (!c) continue;
        const int id = (int)(intptr_t)c;
        const char* label = type_string[c->type];
        const int store = (int)(intptr_t)c->value[0];
        switch (c->type) {
            case JSON_TYPE_STRING:
                if (inObject)
                    log_me("child %d ==> obj=%d   type=%s, key=%s, valueobj=%d  value=%s\n", i, id, label, c->key,
                           store, JSON_util_get_string(c));
                else
                    log_me("child %d ==> obj=%d   type=%s, key=%s value=%s\n", i, id, label, c->key,
                           JSON_util_get_string(c));
                break;
            case JSON_TYPE_INT:
                if (inObject)
                    log_me("child %d ==> obj=%d   type=%s, key=%s,  valueobj=%d value=%d\n", i, id, label, c->key,
                           store, JSON_util_get_int(c));
                else
                    log_me("child %d ==> obj=%d   type=%s, key=%s value=%d\n", i, id, label, c->key,
                           JSON_util_get_int(c));
                break;
            case JSON_TYPE_REAL:
                if (inObject)
                    log_me("child %d ==> obj=%d   type=%s, key=%s,  valueobj=%d value=%f\n", i, id, label, c->key,
                           store, JSON_util_get_real(c));
                else
                    log_me("child %d ==> obj=%d   type=%s, key=%s value=%f\n", i, id, label, c->key,
                           JSON_util_get_real(c));
                break;
            case JSON_TYPE_OBJECT:
            case JSON_TYPE_ARRAY:
                log_me("child %d ==> obj=%d   type=%s, key=%s\n", i, id, label, c->key);
                JSON_util_print(c, level + 1);
                break;
            default: break;
        }
    }
}

void JSON_print(JSON_decoder node) {
    if (!node || (node->type != JSON_TYPE_OBJECT && node->type != JSON_TYPE_ARRAY)) return;
    for (int i = 0; i < node->iCount; i++) JSON_print((JSON_decoder)node->value[i]);
}

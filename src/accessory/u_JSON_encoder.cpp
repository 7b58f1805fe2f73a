#include "accessory/u_JSON_encoder.h"

#include <inttypes.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace {

void lineBreak(JSON_encoder jc, FILE* stream) {
    fputc('\n', stream);
    for (int i = 0; i < jc->top; i++) fputs("   ", stream);
}

void push(JSON_encoder jc, int mode) {
    if (jc->top + 1 < jc->depth) jc->stack[++jc->top] = mode;
}

}  // namespace

void JSON_write_string(FILE* stream, const char* text) {
    fputc('"', stream);
    for (const unsigned char* p = (const unsigned char*)(text ? text : ""); *p; p++) {
        switch (*p) {
            case '"': fputs("\\\"", stream); break;
            case '\\': fputs("\\\\", stream); break;
            case '\b': fputs("\\b", stream); break;
            case '\f': fputs("\\f", stream); break;
            case '\n': fputs("\\n", stream); break;
            case '\r': fputs("\\r", stream); break;
            case '\t': fputs("\\t", stream); break;
            default:
                if (*p < 0x20)
                    fprintf(stream, "\\u%04x", *p);
                else
                    fputc(*p, stream);
        }
    }
    fputc('"', stream);
}

JSON_encoder new_JSON_encoder(FILE* stream, JSON_type_t kind) {
    JSON_encoder jc = (JSON_encoder)calloc(1, sizeof(*jc));
    if (!jc) return nullptr;
    jc->stack = (int*)calloc(JSON_ENCODER_DEPTH, sizeof(int));
    if (!jc->stack) {
        free(jc);
        return nullptr;
    }
    jc->valid = JSON_VALID_MARKER;
    jc->state = STATE_GO;
    jc->depth = JSON_ENCODER_DEPTH;
    jc->stack[0] = MODE_DONE;
    jc->top = 0;
    if (kind == JSON_TYPE_OBJECT) {
        fputc('{', stream);
        push(jc, MODE_OBJECT);
    } else {
        fputc('[', stream);
        push(jc, MODE_ARRAY);
    }
    return jc;
}

int JSON_encode(JSON_encoder jc, JSON_type_t kind, const char* name, const void* value, FILE* stream) {
    if (!jc || jc->valid != JSON_VALID_MARKER) return 0;
    if (kind == JSON_TYPE_OBJECT_END || kind == JSON_TYPE_ARRAY_END) {
        const int mode = kind == JSON_TYPE_OBJECT_END ? MODE_OBJECT : MODE_ARRAY;
        if (jc->top > 0 && jc->stack[jc->top] == mode) jc->top--;
        lineBreak(jc, stream);
        fputc(kind == JSON_TYPE_OBJECT_END ? '}' : ']', stream);
        jc->state = kind == JSON_TYPE_OBJECT_END ? STATE_OBJECT_END : STATE_ARRAY_END;
        return 0;
    }
    if (jc->state == STATE_KEY || jc->state == STATE_OBJECT_END || jc->state == STATE_ARRAY_END)
        fputc(',', stream);
    else if (jc->state != STATE_GO)
        return 0;
    lineBreak(jc, stream);
    if ((int)kind < 0 || kind > JSON_TYPE_NULL) return 0;
    if (jc->stack[jc->top] != MODE_ARRAY) {
        JSON_write_string(stream, name);
        fputs(" : ", stream);
    }
    switch (kind) {
        case JSON_TYPE_STRING: JSON_write_string(stream, (const char*)value); break;
        case JSON_TYPE_INT: fprintf(stream, "%" PRId32, value ? *(const S32*)value : 0); break;
        case JSON_TYPE_INT64: fprintf(stream, "%" PRId64, value ? *(const S64*)value : 0); break;
        case JSON_TYPE_REAL: {
            const double v = value ? (double)*(const float*)value : 0.0;
            if (isfinite(v))
                fprintf(stream, "%.4f", v);
            else
                fputs("null", stream);
            break;
        }
        case JSON_TYPE_OBJECT: fputc('{', stream); break;
        case JSON_TYPE_ARRAY: fputc('[', stream); break;
        case JSON_TYPE_BOOLEAN_TRUE: fputs("true", stream); break;
        case JSON_TYPE_BOOLEAN_FALSE: fputs("false", stream); break;
        default: fputs("null", stream); break;
    }
    if (kind == JSON_TYPE_OBJECT || kind == JSON_TYPE_ARRAY) {
        push(jc, kind == JSON_TYPE_OBJECT ? MODE_OBJECT : MODE_ARRAY);
        jc->state = STATE_GO;
    } else {
        jc->state = STATE_KEY;
    }
    return 0;
}

int JSON_encoder_done(JSON_encoder jc, FILE* stream, JSON_type_t kind) {
    if (!jc || jc->valid != JSON_VALID_MARKER) return 0;
    int result = 0;
    if (jc->state == STATE_OK) {
        const int mode = kind == JSON_TYPE_OBJECT ? MODE_OBJECT : MODE_ARRAY;
        if (jc->top > 0 && jc->stack[jc->top] == mode) jc->top--;
        if (jc->top == 0 && jc->stack[0] == MODE_DONE) result = 1;
    }
    fputs(kind == JSON_TYPE_OBJECT ? "\n}\n" : "\n]\n", stream);
    jc->valid = 0;
    free(jc->stack);
    free(jc);
    return result;
}

void JSON_LineReturn(JSON_encoder jc, char* text, size_t size) {
    if (!jc || jc->valid != JSON_VALID_MARKER || !text) return;
    const size_t len = strnlen(text, size);
    const size_t add = 1 + 3 * (size_t)jc->top;
    if (len >= size || len + add + 1 > size) return;
    text[len] = '\n';
    memset(text + len + 1, ' ', add - 1);
    text[len + add] = 0;
}

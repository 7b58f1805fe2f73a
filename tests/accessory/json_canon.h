#pragma once
// The reader's tree in the canonical form of tests/accessory/json_reference.py.

#include <cstdio>
#include <string>

#include "accessory/u_JSON_decoder.h"

namespace {

inline std::string hex(const char* s) {
    std::string out;
    char b[3];
    for (const unsigned char* p = (const unsigned char*)s; *p; p++) {
        snprintf(b, sizeof b, "%02x", *p);
        out += b;
    }
    return out;
}

inline bool placeholderOnly(JSON_decoder n) {
    return JSON_util_get_child_count(n) == 1 && JSON_util_get_type(JSON_util_get_child(n, 0)) == JSON_TYPE_OBJECT &&
           JSON_util_get_child_count(JSON_util_get_child(n, 0)) == 0;
}

// The tree in the canonical form of tests/accessory/json_reference.py.
inline std::string canon(JSON_decoder n) {
    char b[64];
    switch (JSON_util_get_type(n)) {
        case JSON_TYPE_STRING: return "s" + hex(JSON_util_get_string(n));
        case JSON_TYPE_INT: snprintf(b, sizeof b, "i%lld", (long long)JSON_util_get_int64(n)); return b;
        case JSON_TYPE_REAL: snprintf(b, sizeof b, "f%.17g", JSON_util_get_real(n)); return b;
        case JSON_TYPE_BOOLEAN_TRUE: return "T";
        case JSON_TYPE_BOOLEAN_FALSE: return "F";
        case JSON_TYPE_NULL: return "N";
        case JSON_TYPE_OBJECT:
        case JSON_TYPE_ARRAY: {
            const bool object = JSON_util_get_type(n) == JSON_TYPE_OBJECT;
            std::string out = object ? "{" : "[";
            if (!placeholderOnly(n)) {
                for (int i = 0; i < JSON_util_get_child_count(n); i++) {
                    JSON_decoder c = JSON_util_get_child(n, i);
                    if (i) out += ",";
                    if (object) out += "s" + hex(JSON_util_get_key(c)) + ":";
                    out += canon(c);
                }
            }
            return out + (object ? "}" : "]");
        }
        default: return "?";
    }
}

inline std::string read(const std::string& text) {
    JSON_decoder root = new_JSON_decoder(text.c_str());
    if (!root) return "REFUSE";
    const std::string out = canon(root);
    JSON_decoder_done(root);
    return out;
}

}  // namespace

// JSON text from an accessory: the reader on any bytes. An accepted text gives a tree whose every
// node can be walked and released; the reader reads the same text the same way twice.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "accessory/u_JSON_decoder.h"

namespace {

size_t walk(JSON_decoder n, int depth) {
    if (depth > JSON_DECODER_DEPTH) __builtin_trap();
    size_t count = 1;
    const JSON_type_t t = JSON_util_get_type(n);
    if (t == JSON_TYPE_OBJECT || t == JSON_TYPE_ARRAY) {
        if (JSON_util_get_child_count(n) > JSON_MAX_CHILDREN) __builtin_trap();
        for (int i = 0; i < JSON_util_get_child_count(n); i++) {
            JSON_decoder c = JSON_util_get_child(n, i);
            if (!c || c->parent != n || strlen(JSON_util_get_key(c)) >= JSON_KEY_SIZE) __builtin_trap();
            count += walk(c, depth + 1);
        }
    } else if (t == JSON_TYPE_STRING) {
        if (strlen(JSON_util_get_string(n)) >= JSON_COLLECT_SIZE) __builtin_trap();
    } else if (t == JSON_TYPE_INT) {
        (void)JSON_util_get_int64(n);
    } else if (t == JSON_TYPE_REAL) {
        if (!__builtin_isfinite(JSON_util_get_real(n))) __builtin_trap();
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // a zero byte ends it early
    JSON_decoder first = new_JSON_decoder(text.c_str());
    JSON_decoder second = new_JSON_decoder(text.c_str());
    if ((first == nullptr) != (second == nullptr)) __builtin_trap();
    if (first) {
        if (first->parent) __builtin_trap();
        if (walk(first, 0) != walk(second, 0)) __builtin_trap();
    }
    JSON_decoder_done(first);
    JSON_decoder_done(second);
    return 0;
}

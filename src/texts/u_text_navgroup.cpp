#include "texts/u_text_navgroup.h"

#include <stddef.h>

namespace {
// The wide form of an ASCII text, made when compiled: each character after a zero byte.
template <size_t N>
struct WideText {
    char c[2 * N] = {};
    constexpr WideText(const char (&s)[N]) {
        for (size_t i = 0; i < N; i++) c[2 * i + 1] = s[i];
    }
};
}  // namespace

// Languages without a translation show English.
#define NAV_GROUP_TEXT_DEFINE(name, text)                                                           \
    static constexpr WideText name##_Wide{text};                                                    \
    const char* const name[NUMBER_OF_LANGUAGES] = {text, text, text, text, text, text, text,      \
                                                   text, text, text, text, text, text, text,      \
                                                   text, text, text, text, text, text, text,      \
                                                   text, name##_Wide.c, name##_Wide.c,            \
                                                   name##_Wide.c, name##_Wide.c, name##_Wide.c};
NAV_GROUP_TEXTS(NAV_GROUP_TEXT_DEFINE)

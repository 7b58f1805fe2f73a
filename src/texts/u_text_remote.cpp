#include "texts/u_text_remote.h"

#include <stddef.h>

namespace {

// The wide form of a narrow text, made by the compiler: each byte becomes 0, byte.
template <size_t N>
struct WideText {
    char s[2 * N];
    constexpr explicit WideText(const char (&narrow)[N]) : s{} {
        for (size_t i = 0; i + 1 < N; i++) s[2 * i + 1] = narrow[i];
    }
};

}  // namespace

// Languages without a translation show English; languages 22 to 26 hold it in wide form.
#define U_TEXT_REMOTE_DEFINE(name, n)                             \
    static constexpr WideText<sizeof(n)> name##_wide(n);          \
    const char* const name[NUMBER_OF_LANGUAGES] = {n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   name##_wide.s, \
                                                   name##_wide.s, \
                                                   name##_wide.s, \
                                                   name##_wide.s, \
                                                   name##_wide.s};
U_TEXT_REMOTE_TEXTS(U_TEXT_REMOTE_DEFINE)
#undef U_TEXT_REMOTE_DEFINE

const char* const* const Remote_Palette_Names[19] = {
    Remote_Palette_1,  Remote_Palette_2,  Remote_Palette_3,  Remote_Palette_4,  Remote_Palette_5,
    Remote_Palette_6,  Remote_Palette_7,  Remote_Palette_8,  Remote_Palette_9,  Remote_Palette_10,
    Remote_Palette_11, Remote_Palette_12, Remote_Palette_13, Remote_Palette_14, Remote_Palette_15,
    Remote_Palette_16, Remote_Palette_17, Remote_Palette_18, Remote_Palette_19,
};

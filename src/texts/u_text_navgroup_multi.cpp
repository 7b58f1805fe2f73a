#include "texts/u_text_navgroup_multi.h"

#include "texts/u_text_wide.h"

// Languages without a translation show English.
#define NAV_GROUP_MULTI_TEXT_DEFINE(name, text)                                                     \
    static constexpr U_TEXT_WideText name##_Wide{text};                                             \
    const char* const name[NUMBER_OF_LANGUAGES] = {text, text, text, text, text, text, text,      \
                                                   text, text, text, text, text, text, text,      \
                                                   text, text, text, text, text, text, text,      \
                                                   text, name##_Wide.c, name##_Wide.c,            \
                                                   name##_Wide.c, name##_Wide.c, name##_Wide.c};
NAV_GROUP_MULTI_TEXTS(NAV_GROUP_MULTI_TEXT_DEFINE)

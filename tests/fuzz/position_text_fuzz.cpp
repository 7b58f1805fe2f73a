// Typed-in positions: the parser on any text in the narrow and the wide form, and formatted
// positions read back.
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>

#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/model.h"

namespace {

bool init() {
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    H_DATABASE_vInit();
    return true;
}

void setLanguage(U32 lang) {
    static U32 s_current = ~0u;
    if (lang == s_current) return;
    H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), lang, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    U_WSTRING_vUpdateCurrentLanguage();
    s_current = lang;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    if (size < 1) return 0;
    // The first byte picks the language (a narrow or a wide one), the axis and the format.
    static const U32 kLanguages[] = {0, 16, 21, 22, 24, 26};
    const U32 lang = kLanguages[(data[0] & 7) % 6];
    setLanguage(lang);
    const DATA_TYPE type = (data[0] & 8) ? D_POSITION_LAT : D_POSITION_LON;
    static const NAV_FORMAT_ENUM kFormats[] = {F_DD_DDDDD, F_DD_MM_MMM, F_DD_MM_SS};
    const NAV_FORMAT_ENUM format = kFormats[((data[0] >> 4) & 3) % 3];

    // The text in a buffer of exactly its size: one zero byte after it in a narrow language,
    // three in a wide one so that it ends on a character boundary.
    const size_t n = size - 1;
    const size_t zeros = U_WSTRING_bIsUnicodeLanguage() ? 3 : 1;
    const std::unique_ptr<char[]> text(new char[n + zeros]());
    memcpy(text.get(), data + 1, n);
    double value = 0;
    U_NAV_bParsePosition(type, text.get(), &value, format, lang);

    // A position the input spells as a number, written and read back.
    if (n >= sizeof(double)) {
        double v;
        memcpy(&v, data + 1, sizeof v);
        const double range = type == D_POSITION_LAT ? 90.0 : 180.0;
        if (isfinite(v)) v = fmod(v, range);
        char formatted[U_NAV_POSITION_TEXT_SIZE];
        memset(formatted, 'Z', sizeof formatted);
        U_NAV_vFormatPosition(type, v, formatted, format, lang, IPS_SPACE);
        double back = 0;
        const BOOLEAN ok = U_NAV_bParsePosition(type, formatted, &back, format, lang);
        // Seconds are the coarsest step of the three formats.
        if (isfinite(v) && (!ok || fabs(back - v) > 1.0 / 3600)) __builtin_trap();
    }
    return 0;
}

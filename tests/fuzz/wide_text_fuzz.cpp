// Dual-width texts from outside: the length, copy, compare, search, conversion and placeholder
// operations and the 16-bit conversions on arbitrary bytes, each text in a buffer of exactly the
// size its form needs, in a narrow and in a wide language.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/u_unicode.h"
#include "base/u_wstring.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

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

// Bytes followed by `zeros` zero bytes, in a buffer of exactly that size.
std::unique_ptr<char[]> text(const uint8_t* p, size_t n, size_t zeros) {
    std::unique_ptr<char[]> t(new char[n + zeros]());
    memcpy(t.get(), p, n);
    return t;
}

std::unique_ptr<char[]> room(size_t n) {
    return std::unique_ptr<char[]>(new char[n ? n : 1]());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    if (size < 3) return 0;
    const bool wide = data[0] & 1;
    const U32 limit = (data[0] >> 1) & 0x3F;
    const U32 lang = wide ? 22 : (data[0] & 0x80 ? 16 : 0);
    const BOOLEAN force = (data[1] & 0x80) ? TRUE : FALSE;
    setLanguage(lang);
    const bool wideMode = wide || force;

    const uint8_t* body = data + 3;
    const size_t n = size - 3;
    const size_t na = std::min(n, (size_t)data[2]);
    // A narrow text ends in one zero byte; three after a wide one end it on a character boundary.
    const auto narrowA = text(body, na, 1), narrowB = text(body + na, n - na, 1);
    const auto wideA = text(body, na, 3), wideB = text(body + na, n - na, 3);
    const size_t lenA = U_WSTRING_u32w_strlen(wideA.get(), TRUE),
                 lenB = U_WSTRING_u32w_strlen(wideB.get(), TRUE);
    const size_t strA = strlen(narrowA.get()), strB = strlen(narrowB.get());
    if (lenA > na + 1 || lenB > n - na + 1 || strA > na) __builtin_trap();
    U_WSTRING_u32w_strlen(wideA.get(), force);

    // Copies: a limit bounds what is written, otherwise the whole text fits.
    const size_t whole = std::max(lenA + 2, na + 1);
    auto copy = room(limit ? limit : whole);
    U_WSTRING_vw_strncpy(copy.get(), wideA.get(), limit, force);

    auto joined = room(whole + std::max((size_t)limit, std::max(lenB, strB)) + 3);
    U_WSTRING_vw_strncpy(joined.get(), wideA.get(), 0, force);
    U_WSTRING_vw_strncat(joined.get(), wideB.get(), limit, force);

    U_WSTRING_s32w_strncmp(wideA.get(), wideB.get(), limit);
    U_WSTRING_pw_strchr(wideA.get(), wideMode ? (S32)(data[1] << 8 | data[2]) : (S32)data[1]);
    U_WSTRING_pw_strstr(wideA.get(), wideB.get());
    U_WSTRING_bIsStringNull(wideA.get());

    auto widened = room(limit ? limit : 2 * strA + 2);
    U_WSTRING_vAscii2Unicode(widened.get(), narrowA.get(), limit, force);
    auto narrowed = room(limit ? limit : whole);
    U_WSTRING_vUnicode2Ascii(narrowed.get(), wideA.get(), limit, force);

    auto appended = room(whole + (limit ? limit : 2 * strB + 2) + 3);
    U_WSTRING_vw_strncpy(appended.get(), wideA.get(), 0, force);
    U_WSTRING_vAscii2UnicodeCat(appended.get(), narrowB.get(), limit);

    const char* wideArgs[] = {wideB.get()};
    const char* narrowArgs[] = {narrowB.get()};
    auto replaced = room(lenA + lenB + 2);
    U_WSTRING_vReplaceCrossHatchWithWString(wideA.get(), replaced.get(), wideArgs, 1, data[1] & 1,
                                            data[1] & 2);
    auto replacedN = room(lenA + 32 + 2);
    U_WSTRING_vReplaceCrossHatchWithNString(wideA.get(), replacedN.get(), narrowArgs, 1, data[1] & 1,
                                            data[1] & 2);

    auto inPlace = room(2 * strA + 2);
    memcpy(inPlace.get(), narrowA.get(), strA + 1);
    U_WSTRING_vReplaceNarrowWithWide(inPlace.get());

    // The 16-bit forms: device codes in, characters out and back.
    const S32 chars = limit ? (S32)limit : (S32)strA + 1;
    std::vector<UCHAR16> u((size_t)chars);
    U_UNICODE_vFromZvl(u.data(), narrowA.get(), chars, data[1] % 28);
    std::vector<UCHAR16> raw(na / 2 + 1, 0);
    for (size_t i = 0; i + 1 < na; i += 2) raw[i / 2] = (UCHAR16)(body[i] << 8 | body[i + 1]);
    auto zvl = room(limit ? limit : raw.size() + 1);
    U_UNICODE_vToZvl(zvl.get(), raw.data(), limit ? (S32)limit : (S32)raw.size() + 1, data[1] % 28);
    for (size_t i = 0; i < na; i++) U_UNICODE_u16CodeToUnicode(body[i], data[1] & 1);
    return 0;
}

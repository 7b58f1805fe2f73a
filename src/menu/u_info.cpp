// Data-box value formatting: the value of a settings key as display text with its units.

#include "menu/u_info.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <atomic>
#include <cmath>
#include <initializer_list>

#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "menu/t_info.h"
#include "menu/u_menu_records.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "texts/u_text.h"
#include "texts/u_text_info.h"
#include "view/t_nav_view.h"

namespace {

// Stands in for a value that cannot be given, such as a negative duration, an unknown unit or a
// missing format setting. It is narrow text, so it has to go through emit before a caller sees it
// in a wide language.
constexpr char kDashes[] = "---";
// An empty text in either form.
constexpr char kNoText[2] = {0, 0};

// The result indexes the per-language text tables directly, so a number outside them falls back to
// entry 0 instead of reading past their end.
U32 langOf(U32 u32Lang) {
    return u32Lang < NUMBER_OF_LANGUAGES ? u32Lang : 0;
}

// A narrow text into out in the current language's form, cut to fit size bytes with its end.
void emit(char* out, U32 size, const char* narrow) {
    // A null buffer or a size of 0 leaves no room even for the terminator, and size - 1 below
    // would wrap around for 0.
    if (!out || size == 0) return;
    const size_t len = strlen(narrow);
    if (!U_WSTRING_bIsUnicodeLanguage()) {
        const size_t n = len < size - 1 ? len : size - 1;
        memcpy(out, narrow, n);
        out[n] = 0;
        return;
    }
    // The wide end takes two bytes. With a single byte only a zero can be stored, and size - 2
    // below would wrap around.
    if (size < 2) {
        out[0] = 0;
        return;
    }
    // Each character takes two bytes and two are kept for the end: 82 bytes hold (82 - 2) / 2 = 40
    // characters.
    const size_t chars = len < (size - 2) / 2 ? len : (size - 2) / 2;
    for (size_t i = 0; i < chars; i++) {
        // Wide text has the high byte first, so "4" becomes the bytes 0 and '4'. This widening is
        // right only for ASCII input, which is what the formatters here produce.
        out[2 * i] = 0;
        out[2 * i + 1] = narrow[i];
    }
    out[2 * chars] = out[2 * chars + 1] = 0;
}

// A text already in the current form into out, cut at a character boundary.
void copyText(char* out, U32 size, const char* text) {
    if (!out || size == 0) return;
    if (size < 2) {
        out[0] = 0;
        return;
    }
    U_WSTRING_vw_strncpy(out, text, size, FALSE);
}

// Widths of short ASCII texts in the bold and wide faces, remembered per thread: a data box shows
// the same few values frame after frame, and measuring goes through the text lock and the glyph
// cache. The glyphs of ASCII characters in those faces never change while the program runs.
U32 textWidth(const FONT_DEF* font, const char* text) {
    struct Memo {
        const FONT_DEF* font;
        U8 length;
        char bytes[23];
        U32 width;
    };
    thread_local Memo s_memo[16] = {};
    thread_local U32 s_next = 0;
    // Only fonts inside these two tables are remembered, because the promise of unchanging glyphs
    // is made for them alone. Text in other fonts is measured on each call.
    const bool bold = font >= &sans_fonts[0][0] && font < &sans_fonts[0][0] + TTF_SIZE_COUNT;
    const bool wideFace = font >= &wide_fonts[0][0] && font < &wide_fonts[0][0] + TTF_SIZE_COUNT;
    const U32 length = U_WSTRING_u32w_strlen(text, FALSE);
    // The length is in bytes, so in a wide language the 23 bytes hold 11 characters. Empty text is
    // left out, which also means a zeroed entry can never match.
    bool ascii = (bold || wideFace) && length > 0 && length <= sizeof s_memo[0].bytes;
    for (U32 i = 0; ascii && i < length; i++) ascii = (U8)text[i] < 0x80;
    if (!ascii) return G_STRING_u32GetWidth(font, text);
    for (const Memo& m : s_memo)
        if (m.font == font && m.length == length && memcmp(m.bytes, text, length) == 0) return m.width;
    // The sixteen entries are overwritten in turn, oldest first. They belong to the thread, so no
    // lock is needed here.
    Memo& m = s_memo[s_next++ % 16];
    m.font = font;
    m.length = (U8)length;
    memcpy(m.bytes, text, length);
    m.width = G_STRING_u32GetWidth(font, text);
    return m.width;
}

// One log line per new key and value, so that a redraw ten times a second does not flood it.
void logUnknown(FOURCHARID fcid, const char* what, U32 value) {
    static std::atomic<unsigned long long> s_last{~0ull};
    const unsigned long long tag = ((unsigned long long)fcid << 32) | value;
    // The exchange stores the new tag and returns the previous one in a single step, so of several
    // threads reporting the same new pair at once only one writes the line.
    if (s_last.exchange(tag) == tag) return;
    // The key's characters are unpacked from the low byte up and closed with a zero so that they
    // print as text.
    char key[5] = {(char)(fcid & 0xFF), (char)((fcid >> 8) & 0xFF), (char)((fcid >> 16) & 0xFF),
                   (char)(fcid >> 24), 0};
    log_me("[%d]%s: %s %u of %s not known, shown as ---", __LINE__, "T_INFO_nInfoStrings", what, value, key);
}

// A unit that can be converted to and named.
bool knownUnit(UNIT_TYPE u) {
    // The range check must come first because it guards the index into s_ConvertFactors; the cast
    // makes a negative unit a large number, which fails it too. A zero multiplier marks a unit
    // without a conversion, except for U_NONE, which is accepted whatever its table entry says.
    return (U32)u < NUMBER_OF_UNIT_TYPES && u != U_MINUTES &&
           (u == U_NONE || s_ConvertFactors[u].fMultiplier != 0.0f);
}

bool fetchU32(FOURCHARID fcid, U32* pValue) {
    return H_DATABASE_bFetchU32(fcid, pValue);
}

bool isOneOf(FOURCHARID fcid, std::initializer_list<FOURCHARID> keys) {
    for (FOURCHARID k : keys)
        if (k == fcid) return true;
    return false;
}

// The magnitude of a distance in metres in *pUnits, switched to a short unit when small.
double shortDistance(double metres, UNIT_TYPE* pUnits) {
    const UNIT_TYPE u = *pUnits;
    // The sign is dropped here, so callers get and print the distance without a direction.
    const double v = fabs(dConvertFromInternal(metres, D_DISTANCE, u));
    struct Short {
        UNIT_TYPE from, to;
        double below, factor;
    };
    // The limit is in the long unit, and the factor turns that unit into the short one. 0.05
    // nautical miles becomes 0.05 * 6076.1 = 303.8 feet, and 0.4 km becomes 400 metres, while 1.0
    // km stays as it is.
    static const Short kShort[] = {{U_NAUT_MILES_FT, U_FEET, 0.1, 6076.1},
                                   {U_NAUT_MILES_M, U_METRES, 0.1, 1852.0},
                                   {U_KM, U_METRES, 1.0, 1000.0}};
    for (const Short& s : kShort) {
        if (s.from != u) continue;
        if (v >= s.below) return v;
        *pUnits = s.to;
        return v * s.factor;
    }
    // Reached by units that are not in the table. The factor is the number of feet in a statute
    // mile, so 0.05 miles becomes 264 feet.
    if (v >= 0.1) return v;
    *pUnits = U_FEET;
    return v * 5280.0;
}

// A depth in metres as narrow text in eUnits: tenths below 99.95 in metres, feet and fathoms.
void depthText(double metres, UNIT_TYPE u, bool noTenths, char* out, size_t size) {
    // The limit is 99.95 because one decimal would round from there to "100.0": 99.94 prints as
    // "99.9" and 99.95 as "100". It is compared after conversion, so it applies to the displayed
    // unit.
    const double v = dConvertFromInternal(metres, D_DEPTH, u);
    const bool decimals = (u == U_METRES || u == U_FEET || u == U_FATHOMS) && !noTenths;
    snprintf(out, size, !decimals || v >= 99.95 ? "%.0f" : "%.1f", v);
}

// What format hands back to infoStrings. When formed is false the value is the narrow text, still
// to be passed through emit; when it is true the value is already in the output buffer and narrow
// must be ignored.
struct Result {
    char narrow[64];
    const char* units;  // none: no units
    bool formed;        // the value text is already in the language's form (in the caller's buffer)
};

void put(Result& r, const char* fmt, double v) {
    snprintf(r.narrow, sizeof r.narrow, fmt, v);
}

// Formats by kind. The caller's buffer gets texts that come in the language's form.
void format(FOURCHARID fcid, DB_DATA_TYPE value, DATA_TYPE type, bool noTenths, S32 widthLimit,
            const FONT_DEF* pValueFont, U32 lang, char* out, U32 outSize, Result& r) {
    // All three fields are set before the switch because several cases return early or leave some
    // of them alone, and infoStrings reads them regardless.
    r.narrow[0] = 0;
    r.units = nullptr;
    r.formed = false;
    auto unitsText = [lang](UNIT_TYPE u) { return H_DATABASE_pcUnitsString(u, lang); };
    // Drops the units as well, so that "---" never stands beside a unit. It returns nothing, which
    // lets a case log, fill the result and leave format in one return statement.
    auto unknown = [&](const char* what, U32 v) {
        logUnknown(fcid, what, v);
        snprintf(r.narrow, sizeof r.narrow, "%s", kDashes);
        r.units = nullptr;
    };
    // The value read as a float. Kinds stored as integers or as seconds take u32Val or s32Val
    // instead, so a new case has to pick the member that matches how its key is stored.
    const double f = value.fVal;
    switch (type) {
        case D_UNKNOWN:
            snprintf(r.narrow, sizeof r.narrow, "%u", value.u32Val);
            break;
        case D_TEMPERATURE: {
            const UNIT_TYPE u = H_DATABASE_CurrentUnits(type);
            if (!knownUnit(u)) return unknown("unit", u);
            put(r, noTenths ? "%.0f" : "%.1f", dConvertFromInternal(f, type, u));
            r.units = unitsText(u);
            break;
        }
        case D_SPEED:
        case D_WIND_SPEED: {
            const UNIT_TYPE u = H_DATABASE_CurrentUnits(type);
            if (!knownUnit(u)) return unknown("unit", u);
            const double v = dConvertFromInternal(f, type, u);
            // From 9.95 on, one decimal would round to "10.0", so the tenths are dropped there:
            // 9.94 prints as "9.9" and 9.95 as "10".
            put(r, noTenths || v >= 9.95 ? "%.0f" : "%.1f", v);
            r.units = unitsText(u);
            break;
        }
        case D_DISTANCE: {
            UNIT_TYPE u = H_DATABASE_CurrentUnits(type);
            if (!knownUnit(u)) return unknown("unit", u);
            // shortDistance may replace u, so the units text has to be looked up after this call;
            // otherwise 400 metres would be labelled as km. The noTenths flag has no effect on
            // distances.
            const double v = shortDistance(f, &u);
            put(r, v >= 99.95 ? "%.0f" : "%.1f", v);
            r.units = unitsText(u);
            break;
        }
        case D_HEADING: {
            double v = f;
            // These keys are shown in plain degrees, without the magnetic correction or a unit
            // conversion. Negative angles are moved up by a full turn: -30 prints as "330".
            if (isOneOf(fcid, {FCC("IWAA"), FCC("IWTA"), FCC("IPTH"), FCC("IROL"), FCC("IROT")})) {
                if (v < 0) v += 360.0;
                r.units = Info_Units_Degree[lang];
            } else {
                const UNIT_TYPE u = H_DATABASE_CurrentUnits(type);
                if (u == U_DEG_MAGNETIC) {
                    float variation = 0;
                    BOOLEAN known = FALSE;
                    // A magnetic heading cannot be worked out without a known, finite variation.
                    // Dashes without units are shown then, rather than a true heading labelled as
                    // magnetic.
                    if (!H_DATABASE_bFetchFloat(FCC("IMGV"), &variation, &known) || !known ||
                        !std::isfinite(variation)) {
                        snprintf(r.narrow, sizeof r.narrow, "%s", kDashes);
                        return;
                    }
                    // Adding 360 first keeps the usual cases positive: 5 degrees with a variation
                    // of 10 gives fmod(355, 360) = 355. Since fmod keeps the sign of its first
                    // argument, a sum still below zero is lifted by the next line.
                    v = fmod(v + 360.0 - variation, 360.0);
                    if (v < 0) v += 360.0;
                } else {
                    if (!knownUnit(u)) return unknown("unit", u);
                    v = dConvertFromInternal(v, type, u);
                }
                r.units = unitsText(u);
            }
            // Values from 359.5 would round to "360", so they are shown as "000"; 359.4 still
            // gives "359". This has to follow the conversions, which can themselves move a heading
            // into that range.
            if (v >= 359.5) v = 0;
            put(r, "%03.0f", v);
            break;
        }
        case D_DEPTH: {
            const UNIT_TYPE u = H_DATABASE_CurrentUnits(type);
            if (!knownUnit(u)) return unknown("unit", u);
            depthText(f, u, noTenths, r.narrow, sizeof r.narrow);
            r.units = unitsText(u);
            break;
        }
        case D_DATETIME:
            // Asks for narrow text, since emit widens the result later; converting here would
            // widen it twice. A time of 0 comes back empty, so the box shows a blank and not
            // dashes.
            T_INFO_vFormatTimeAscii(value.u32Val, FALSE, FALSE, r.narrow, nullptr, nullptr, FALSE);
            break;
        case D_TIME: {
            // Below an hour the text is minutes and seconds, from an hour on hours and minutes:
            // 125 gives "2:05", 3599 gives "59:59" and 3725 gives "1:02". The seconds are cut off,
            // not rounded.
            const S32 s = value.s32Val;
            if (s < 0)
                snprintf(r.narrow, sizeof r.narrow, "%s", kDashes);
            else if (s >= 3600)
                snprintf(r.narrow, sizeof r.narrow, "%d:%02d", s / 3600, s % 3600 / 60);
            else
                snprintf(r.narrow, sizeof r.narrow, "%d:%02d", s / 60, s % 60);
            break;
        }
        case D_LONG_TIME: {
            const S32 s = value.s32Val;
            // These keys are shown as decimal hours with a unit, the rest as hours, minutes and
            // seconds: 5400 gives "1.5" for the former and "01:30:00" for the latter.
            const bool hours = isOneOf(fcid, {FCC("IEH1"), FCC("IEH2"), FCC("IEHR"), FCC("IFTE")});
            if (hours) r.units = Info_Units_Hours[lang];
            if (s < 0) {
                snprintf(r.narrow, sizeof r.narrow, "%s", kDashes);
                r.units = nullptr;
            } else if (hours) {
                put(r, noTenths || s > 99500 ? "%0.0f" : "%0.1f", s / 3600.0);
            } else {
                snprintf(r.narrow, sizeof r.narrow, "%02d:%02d:%02d", s / 3600, s % 3600 / 60, s % 60);
            }
            break;
        }
        case D_PRESSURE: {
            const UNIT_TYPE u = H_DATABASE_CurrentUnits(type);
            if (!knownUnit(u)) return unknown("unit", u);
            put(r, "%.0f", dConvertFromInternal(f, type, u));
            r.units = unitsText(u);
            break;
        }
        case D_VOLUME:
        case D_FUEL_RATE:
        case D_FUEL_ECON: {
            // One setting, "SUFR", chooses the units of volume, rate and economy together, so the
            // three agree on screen. Anything other than UK gallons or litres counts as US
            // gallons.
            U32 volume = U_USGALLONS;
            fetchU32(FCC("SUFR"), &volume);
            UNIT_TYPE u;
            bool convert = true;
            if (type == D_VOLUME) {
                u = volume == U_UKGALLONS ? U_UKGALLONS : volume == U_LITRES ? U_LITRES : U_USGALLONS;
                r.units = (u == U_LITRES ? Info_Units_Litres : Info_Units_Gallons)[lang];
            } else if (type == D_FUEL_RATE) {
                u = volume == U_UKGALLONS ? U_UKGAL_PER_HR
                    : volume == U_LITRES  ? U_LITERS_PER_HR
                                          : U_USGAL_PER_HR;
                r.units =
                    (u == U_LITERS_PER_HR ? Info_Units_Litres_Per_Hour : Info_Units_Gallons_Per_Hour)[lang];
            } else {
                u = volume == U_UKGALLONS ? U_UK_MPG : U_US_MPG;
                // With litres the stored economy figure is printed as it is, as kilometres per
                // litre; only the two mpg units go through the conversion.
                convert = volume != U_LITRES;
                r.units = (convert ? Info_Units_Mpg : Info_Units_Km_Per_Litre)[lang];
            }
            const double v = convert ? dConvertFromInternal(f, type, u) : f;
            put(r, noTenths || v > 99.5 ? "%.0f" : "%.1f", v);
            break;
        }
        case D_VOLTAGE:
            put(r, noTenths ? "%.0f" : "%.1f", f);
            r.units = V[lang];
            break;
        case D_POSITION_LAT:
        case D_POSITION_LON: {
            U32 format = 0;
            // Without the position format there is no layout to choose. The dashes go into narrow
            // and formed stays false, so infoStrings still converts them.
            if (!fetchU32(FCC("SIPF"), &format)) {
                snprintf(r.narrow, sizeof r.narrow, "%s", kDashes);
                break;
            }
            char text[U_NAV_POSITION_TEXT_SIZE];
            U_NAV_vFormatPosition(type, f, text, (NAV_FORMAT_ENUM)format, lang, IPS_SPACE);
            copyText(out, outSize, text);
            r.formed = true;
            break;
        }
        case D_PERCENT:
            // These keys hold whole numbers, the other percentages floats. Reading either through
            // the wrong member would print a meaningless figure.
            if (isOneOf(fcid, {FCC("SSZB"), FCC("SCAS"), FCC("IBAT")}))
                snprintf(r.narrow, sizeof r.narrow, "%u", value.u32Val);
            else
                put(r, "%.0f", f);
            r.units = Info_Units_Percent[lang];
            break;
        // The only kind that uses widthLimit. The name is written straight into the caller's
        // buffer, where it is measured and shortened in place.
        case D_WAYPOINT: {
            r.formed = true;
            char name[T_INFO_VALUE_SIZE] = {};
            U_MENU_vCopyWaypointName(value.u32Val, name, sizeof name);
            copyText(out, outSize, name);
            // A negative limit means no room at all. It is handled before the loop because the
            // cast to unsigned there would turn it into a huge width that everything fits.
            if (widthLimit < 0) {
                copyText(out, outSize, kNoText);
                break;
            }
            // Cut after the last character that still fits the limit.
            const U32 step = U_WSTRING_bIsUnicodeLanguage() ? 2 : 1;
            U32 len = U_WSTRING_u32w_strlen(out, FALSE);
            while (len > 0 && G_STRING_u32GetWidth(pValueFont, out) > (U32)widthLimit) {
                // A whole character is removed each time, two bytes in a wide language, and the
                // end is written again at once because the next measurement reads up to it.
                len -= step;
                out[len] = 0;
                if (step == 2) out[len + 1] = 0;
            }
            break;
        }
        case D_FLOAT:
            put(r, "%.2f", f);
            break;
        case D_SIGNED32:
            snprintf(r.narrow, sizeof r.narrow, "%d", value.s32Val);
            break;
        case D_FIXED_POINT:
            // The value has 16 fraction bits, so 65536 is 1.0 and 98304 prints as "1.50".
            put(r, "%.2f", value.s32Val / 65536.0);
            break;
        case D_ELEVATION_ANGLE:
            snprintf(r.narrow, sizeof r.narrow, "%d", value.s32Val);
            r.units = unitsText(U_DEG_GEOMETRIC);
            break;
        case D_RPM:
            put(r, "%.0f", f);
            break;
        case D_ENGINE_PRESSURE: {
            U32 u = U_NONE;
            // Engine pressure has its own unit setting, "SUPN", apart from the one behind
            // D_PRESSURE, but is converted with the same pressure factors. Only inches of mercury
            // are shown with a tenth.
            fetchU32(FCC("SUPN"), &u);
            if (!knownUnit((UNIT_TYPE)u)) return unknown("unit", u);
            const double v = dConvertFromInternal(f, D_PRESSURE, (UNIT_TYPE)u);
            put(r, u == U_INCHESHG && !noTenths ? "%.1f" : "%.0f", v);
            r.units = unitsText((UNIT_TYPE)u);
            break;
        }
        default:
            // A kind inside the enumeration without a case of its own is shown as eight
            // hexadecimal digits; only a number outside the enumeration counts as unknown.
            if ((U32)type >= NUMBER_OF_DATA_TYPES) return unknown("kind", type);
            snprintf(r.narrow, sizeof r.narrow, "%08x", value.u32Val);
            break;
    }
}

// The shared body of T_INFO_nInfoStrings; false when the key does not exist.
bool infoStrings(char* pcValue, const char** ppcUnits, BOOLEAN* pbValid, S32 s32WidthLimit, FOURCHARID fcid,
                 const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont, const FONT_DEF* pTenthsFont,
                 DIGITS_FORMAT eFormat, U32 u32Lang, U32 u32ValueSize, U32* pu32ValueWidth,
                 U32* pu32UnitsWidth, S32* ps32Total) {
    DB_DATA_TYPE value;
    BOOLEAN bValid = FALSE;
    DB_ATTRIBUTES attributes = {D_UNKNOWN, nullptr, 0};
    // The fetch comes before any output is written, which is what lets a missing key leave the
    // caller's buffers and pointers untouched.
    if (!H_DATABASE_bFetch(fcid, &value, &bValid, &attributes)) return false;
    const U32 lang = langOf(u32Lang);
    const bool noTenths = eFormat == NO_TENTHS;
    const bool split = eFormat == SMALL_TENTHS && pTenthsFont != pValueFont;
    char local[T_INFO_VALUE_SIZE];
    // A caller that wants only the widths may pass a null pcValue. The text is then built in the
    // local buffer, since the widths are measured from it.
    char* out = pcValue ? pcValue : local;
    const U32 size = pcValue ? u32ValueSize : sizeof local;
    Result r;
    format(fcid, value, attributes.DataType, noTenths, s32WidthLimit, pValueFont, lang, out, size, r);
    if (!r.formed) emit(out, size, r.narrow);
    const char* units = r.units ? r.units : kNoText;
    // This key is replaced by dashes when it is not valid. For the others the last text stays, and
    // the caller has to look at *pbValid. The check follows the formatting so that it overwrites
    // whatever was written.
    if (fcid == FCC("IHDC") && !bValid) {
        emit(out, size, kDashes);
        units = kNoText;
    }
    if (pbValid) *pbValid = bValid;
    if (ppcUnits) *ppcUnits = units;

    U32 valueWidth;
    if (split) {
        char integer[T_INFO_VALUE_SIZE];
        const char* tenths = nullptr;
        // Only the integer part is used here; tenths merely satisfies the call, which needs a
        // place for the pointer.
        T_INFO_pSplitTenths(out, integer, &tenths, FALSE);
        char four[4] = {'4', 0, 0, 0};
        if (U_WSTRING_bIsUnicodeLanguage()) four[0] = 0, four[1] = '4';
        // The tenths are counted as one "4" plus 8 pixels whatever the real digit is, so the width
        // does not change with it. The same amount is added when the value has no point, for
        // example "100" after "99.9".
        valueWidth = textWidth(pValueFont, integer) + textWidth(pTenthsFont, four) + 8;
    } else {
        valueWidth = textWidth(pValueFont, out);
    }
    const U32 unitsWidth = textWidth(pUnitsFont, units);
    if (pu32ValueWidth) *pu32ValueWidth = valueWidth;
    if (pu32UnitsWidth) *pu32UnitsWidth = unitsWidth;
    *ps32Total = (S32)(valueWidth + unitsWidth);
    return true;
}

}  // namespace

S32 T_INFO_nInfoStrings(char* pcValue, const char** ppcUnits, BOOLEAN* pbValid, S32 s32WidthLimit,
                        FOURCHARID fcid, const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont,
                        const FONT_DEF* pTenthsFont, DIGITS_FORMAT eFormat, U32 u32Lang, U32 u32ValueSize,
                        U32* pu32ValueWidth, U32* pu32UnitsWidth) {
    S32 total = 0;
    if (!infoStrings(pcValue, ppcUnits, pbValid, s32WidthLimit, fcid, pValueFont, pUnitsFont, pTenthsFont,
                     eFormat, u32Lang, u32ValueSize, pu32ValueWidth, pu32UnitsWidth, &total))
        return 0;
    return total;
}

// Passing the value font as the tenths font as well rules out a split format. When the key does
// not exist, pcValue and *pbValid keep what they held, so a caller should set them beforehand.
void T_INFO_vGetData(FOURCHARID fcid, BOOLEAN* pbValid, char* pcValue, char* pcUnits,
                     const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont, U32 u32Lang) {
    const char* units = nullptr;
    S32 total = 0;
    if (!infoStrings(pcValue, &units, pbValid, 1, fcid, pValueFont, pUnitsFont, pValueFont, DONT_FORCE,
                     u32Lang, T_INFO_VALUE_SIZE, nullptr, nullptr, &total)) {
        if (pcUnits) emit(pcUnits, T_INFO_UNITS_SIZE, "  ");
        return;
    }
    if (pcUnits) copyText(pcUnits, T_INFO_UNITS_SIZE, units);
}

BOOLEAN T_INFO_pSplitTenths(const char* pSource, char* pInteger, const char** ppTenths,
                            BOOLEAN bKeepDecimal) {
    if (!pInteger || !ppTenths) return FALSE;
    if (!pSource) pSource = kNoText;
    copyText(pInteger, T_INFO_VALUE_SIZE, pSource);
    const char* point = U_WSTRING_pw_strchr(pSource, '.');
    if (!point) {
        *ppTenths = nullptr;
        return FALSE;
    }
    *ppTenths = point;
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    // A byte offset, not a character count. For wide "12.3" the point is at byte 4, so the cut is
    // at 4, or at 6 when the point is kept.
    size_t cut = (size_t)(point - pSource) + (bKeepDecimal ? (wide ? 2 : 1) : 0);
    const size_t copied = U_WSTRING_u32w_strlen(pInteger, FALSE);
    // The copy may be shorter than a long source whose point lies beyond the buffer. Limiting the
    // cut to the copied length keeps the zeros below inside pInteger.
    if (cut > copied) cut = copied;
    pInteger[cut] = 0;
    if (wide) pInteger[cut + 1] = 0;
    return TRUE;
}

void T_INFO_vFormatTimeAscii(U32 u32Time, BOOLEAN bSeconds, BOOLEAN bAmPm, char* pcTime, char* pcDate,
                             BOOLEAN* pbBlink, BOOLEAN bConvert) {
    // Set before the check for a time of 0, so the blink state is given on every path.
    if (pbBlink) *pbBlink = T_INFO_bBlinkState();
    if (u32Time == 0) {
        // Two zero bytes make the text empty in the narrow and the wide form alike, so the form
        // need not be known yet.
        if (pcTime) pcTime[0] = pcTime[1] = 0;
        if (pcDate) pcDate[0] = pcDate[1] = 0;
        return;
    }
    const bool wide = bConvert && U_WSTRING_bIsUnicodeLanguage();
    S32 zone = 0;
    U32 dst = 0;
    // Held in 64 bits because the zone offset may be negative and a late time plus an offset may
    // exceed 32 bits.
    long long local = u32Time;
    // The offset is applied only when both settings can be read; otherwise the time stays in UTC.
    // A zone of -300 minutes with daylight saving on gives -18000 + 3600 = -14400 seconds.
    if (H_DATABASE_bFetchS32(FCC("SLTZ"), &zone) && H_DATABASE_bFetchU32(FCC("SDST"), &dst))
        local += 60LL * zone + (dst ? 3600 : 0);
    const time_t t = (time_t)local;
    struct tm tm;
    // The local offset is already in t, so the UTC breakdown is the right one; localtime_r would
    // add the system's own zone on top.
    gmtime_r(&t, &tm);
    auto finish = [wide](char* buf, const char* narrow) {
        if (wide)
            emit(buf, T_INFO_TIME_SIZE, narrow);
        else
            snprintf(buf, T_INFO_TIME_SIZE, "%s", narrow);
    };
    if (pcTime) {
        char text[T_INFO_TIME_SIZE];
        U32 format = 0;
        if (!H_DATABASE_bFetchU32(FCC("SITF"), &format)) {
            finish(pcTime, kDashes);
        } else if (format == 4) {
            if (bSeconds)
                snprintf(text, sizeof text, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
            else
                snprintf(text, sizeof text, "%02d:%02d", tm.tm_hour, tm.tm_min);
            finish(pcTime, text);
        } else {
            // Hour 0 is shown as 12 and 13 as 1, while 12 stays 12. Whether it is morning is taken
            // from the 24-hour value, because 12 alone could be either.
            const int hour = tm.tm_hour == 0 ? 12 : tm.tm_hour > 12 ? tm.tm_hour - 12 : tm.tm_hour;
            const bool am = tm.tm_hour < 12;
            if (!wide) {
                const char* suffix = bAmPm ? (am ? " AM" : " PM") : "";
                if (bSeconds)
                    snprintf(text, sizeof text, "%d:%02d:%02d%s", hour, tm.tm_min, tm.tm_sec, suffix);
                else
                    snprintf(text, sizeof text, "%d:%02d%s", hour, tm.tm_min, suffix);
                snprintf(pcTime, T_INFO_TIME_SIZE, "%s", text);
            } else {
                if (bSeconds)
                    snprintf(text, sizeof text, "%d:%02d:%02d ", hour, tm.tm_min, tm.tm_sec);
                else
                    snprintf(text, sizeof text, "%d:%02d", hour, tm.tm_min);
                // The digits are widened first and the am or pm text is appended after them,
                // because that text comes from the language table already wide and must not pass
                // through emit.
                emit(pcTime, T_INFO_TIME_SIZE, text);
                if (bAmPm) {
                    const U32 lang = langOf((U32)nCurrentLanguage());
                    U_WSTRING_vw_strncat(pcTime, (am ? Info_Am : Info_Pm)[lang],
                                         T_INFO_TIME_SIZE - 2 - U_WSTRING_u32w_strlen(pcTime, TRUE), TRUE);
                }
            }
        }
    }
    if (pcDate) {
        char text[T_INFO_TIME_SIZE];
        U32 format = 0;
        // tm_year counts from 1900, so the remainder gives the two-digit year: 124 becomes 24.
        // Likewise tm_mon starts at 0, hence the + 1 in each layout.
        const int yy = tm.tm_year % 100;
        if (!H_DATABASE_bFetchU32(FCC("SIDF"), &format))
            snprintf(text, sizeof text, "%s", kDashes);
        else if (format == 1)
            snprintf(text, sizeof text, "%02d.%02d.%02d", tm.tm_mday, tm.tm_mon + 1, yy);
        else if (format == 2)
            snprintf(text, sizeof text, "%02d.%02d.%02d", yy, tm.tm_mon + 1, tm.tm_mday);
        else
            snprintf(text, sizeof text, "%02d/%02d/%02d", tm.tm_mon + 1, tm.tm_mday, yy);
        finish(pcDate, text);
    }
}

void T_INFO_vFormatTime(U32 u32Time, BOOLEAN bSeconds, BOOLEAN bAmPm, char* pcTime, char* pcDate,
                        BOOLEAN* pbBlink) {
    T_INFO_vFormatTimeAscii(u32Time, bSeconds, bAmPm, pcTime, pcDate, pbBlink, TRUE);
}

void T_INFO_vFormatDistance(double dDistance, UNIT_TYPE* pUnits, char* pcValue) {
    if (!pUnits || !pcValue) return;
    // Works on a copy so that *pUnits changes only after a successful conversion; with an unknown
    // unit it keeps the caller's value.
    UNIT_TYPE u = *pUnits;
    if (!knownUnit(u)) {
        // There is no settings key here, so 0 is passed and the log line has an empty key text.
        logUnknown(0, "distance unit", u);
        emit(pcValue, T_INFO_VALUE_SIZE, kDashes);
        return;
    }
    const double v = shortDistance(dDistance, &u);
    *pUnits = u;
    char text[64];
    // Keeps about three digits: 1.234 prints as "1.23", 12.34 as "12.3" and 123.4 as "123". The
    // limits sit just below 10 and 100 so that rounding cannot add a digit, as 9.995 would in
    // "10.00".
    snprintf(text, sizeof text, v >= 99.95 ? "%.0f" : v >= 9.995 ? "%.1f" : "%.2f", v);
    emit(pcValue, T_INFO_VALUE_SIZE, text);
}

void T_INFO_vFormatDepth(double dDepth, UNIT_TYPE eUnits, char* pcValue, BOOLEAN bNoTenths) {
    if (!pcValue) return;
    // Checked before depthText, which converts without a check of its own.
    if (!knownUnit(eUnits)) {
        logUnknown(0, "depth unit", eUnits);
        emit(pcValue, T_INFO_VALUE_SIZE, kDashes);
        return;
    }
    char text[64];
    depthText(dDepth, eUnits, bNoTenths != FALSE, text, sizeof text);
    emit(pcValue, T_INFO_VALUE_SIZE, text);
}

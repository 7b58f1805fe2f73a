// Data-box drawing: background bars, the value in large digits with optional small tenths, the
// units and the title.

#include <string.h>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "menu/t_info.h"
#include "menu/u_info.h"
#include "runtime/h_database.h"
#include "texts/u_text_info.h"

namespace {

// An index into the colour table, not a colour itself. It has to go through colour() before it
// reaches a drawing call.
constexpr COLOR kBoxText = 35;

COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

// An index at or beyond NUMBER_OF_LANGUAGES falls back to language 0, so the per-language text
// arrays are not read past their end.
U32 langOf(U32 u32Lang) {
    return u32Lang < NUMBER_OF_LANGUAGES ? u32Lang : 0;
}

// A negative x counts back from the right edge: -10 on a bitmap 320 wide becomes 310. A result of
// zero or more passes through unchanged, so resolving the same coordinate twice does no harm.
S32 resolveX(const BITMAP* b, S32 x) {
    return x < 0 ? x + b->pixels_wide : x;
}

S32 resolveY(const BITMAP* b, S32 y) {
    return y < 0 ? y + b->pixels_high : y;
}

// The "---" placeholder in the current form.
const char* dashes() {
    // The wide form stores each dash as a zero byte followed by '-'. The last written zero and the
    // literal's own terminator together make the two-byte end mark.
    return U_WSTRING_bIsUnicodeLanguage() ? "\0-\0-\0-\0" : "---";
}

// The length comes back in bytes, so the wide form is halved: a four-character value takes 8 bytes
// and counts as 4.
U32 charCount(const char* text) {
    const U32 bytes = U_WSTRING_u32w_strlen(text, FALSE);
    return U_WSTRING_bIsUnicodeLanguage() ? bytes / 2 : bytes;
}

// The next smaller value size, or the same when the ladder has no step for it.
const FONT_DEF* stepDown(const FONT_DEF* f) {
    // A null font comes back as null, which the caller sees as "no smaller step" because the
    // pointer has not changed.
    if (!f) return f;
    switch (f->u32Height) {
        // Both large sizes drop straight to 44. From there each call goes down one rung, and 21 or
        // a height not listed returns the same pointer.
        case 71:
        case 62:
            return T_INFO_pFontOfSize(f, 44);
        case 44:
            return T_INFO_pFontOfSize(f, 38);
        case 38:
            return T_INFO_pFontOfSize(f, 32);
        case 32:
            return T_INFO_pFontOfSize(f, 26);
        case 26:
            return T_INFO_pFontOfSize(f, 21);
        default:
            return f;
    }
}

// The size is used as a column index without a range check, so it must stay below TTF_SIZE_COUNT.
// The callers here pass 14 and 17.
const FONT_DEF* familyFont(U32 size) {
    return U_WSTRING_bIsUnicodeLanguage() ? &wide_fonts[0][size] : &sans_fonts[0][size];
}

// Links a data key to its title, held as an array with one string per language. The array needs
// NUMBER_OF_LANGUAGES entries, since langOf() limits the index to that and no further.
struct Title {
    FOURCHARID key;
    const char* const* text;
};

// Several keys share one title, such as IDTG and IDTF. A key that is not listed gets no title
// drawn, so a new data box needs a row here to be labelled.
const Title kTitles[] = {
    {FCC("IDEP"), Info_Title_Depth},   {FCC("ITMP"), Info_Title_Temp},
    {FCC("ITMT"), Info_Title_Temp},    {FCC("ITMS"), Info_Title_Aux_Temp},
    {FCC("IRTP"), Info_Title_R_Temp},  {FCC("IRTS"), Info_Title_R_A_Temp},
    {FCC("IDER"), Info_Title_R_Depth}, {FCC("ISPD"), Info_Title_Speed},
    {FCC("ISTW"), Info_Title_STW},     {FCC("IPPT"), Info_Title_Prop_Speed},
    {FCC("IHDC"), Info_Title_Heading}, {FCC("IHDG"), Info_Title_COG},
    {FCC("IPTH"), Info_Title_Pitch},   {FCC("IROL"), Info_Title_Roll},
    {FCC("IBAT"), Info_Battery},       {FCC("IVLT"), Info_Title_VLT},
    {FCC("ISOG"), Info_Title_SOG},     {FCC("ICMG"), Info_Title_CMG},
    {FCC("ISMG"), Info_Title_SMG},     {FCC("IVMG"), Info_Title_VMG},
    {FCC("IBRG"), Info_Title_Bearing}, {FCC("IDTG"), Info_Title_DTG},
    {FCC("IDTF"), Info_Title_DTG},     {FCC("ITTG"), Info_Title_TTG},
    {FCC("ITTF"), Info_Title_TTG},     {FCC("IETA"), Info_Title_ETA},
    {FCC("IETF"), Info_Title_ETA},     {FCC("IXTE"), Info_Title_XTE},
    {FCC("ITRK"), Info_Title_TRK},     {FCC("IDST"), Info_Title_DIST},
    {FCC("ITMO"), Info_Title_Time},    {FCC("ITAW"), Info_Timer},
};

// Keys whose small wide titles end at x = 156.
bool rightAlignedTitle(FOURCHARID k) {
    static const FOURCHARID kKeys[] = {FCC("IDTG"), FCC("IXTE"), FCC("IDST"), FCC("ITTG"),
                                       FCC("ISMG"), FCC("ICMG"), FCC("ITRK"), FCC("ITTF"),
                                       FCC("IDTF"), FCC("IETA"), FCC("IETF")};
    for (FOURCHARID key : kKeys)
        if (key == k) return true;
    return false;
}

// A key that cannot be fetched counts as off, the same as a stored zero.
bool fetchFlag(FOURCHARID k) {
    U32 v = 0;
    return H_DATABASE_bFetchU32(k, &v) && v != 0;
}

// Holds the result of one measuring pass. When exists is false the other members keep the empty
// values set before the lookup.
struct Measured {
    char value[T_INFO_VALUE_SIZE];
    const char* units;
    BOOLEAN valid;
    U32 valueWidth, unitsWidth;
    bool exists;
};

// Resets the whole result before looking anything up, so a second pass with a smaller font keeps
// nothing from the first one.
void measure(Measured& m, FOURCHARID fcid, S32 limit, const FONT_DEF* vf, const FONT_DEF* uf,
             const FONT_DEF* tf, DIGITS_FORMAT fmt, U32 lang) {
    // Two zero bytes make the text empty in both the one-byte and the two-byte form.
    m.value[0] = m.value[1] = 0;
    m.units = "";
    m.valid = FALSE;
    m.valueWidth = m.unitsWidth = 0;
    // Passing no destination asks only whether the key is present; the value itself is turned into
    // text by T_INFO_nInfoStrings.
    m.exists = H_DATABASE_bFetch(fcid, nullptr);
    if (!m.exists) return;
    T_INFO_nInfoStrings(m.value, &m.units, &m.valid, limit, fcid, vf, uf, tf, fmt, lang, sizeof m.value,
                        &m.valueWidth, &m.unitsWidth);
}

// A forced format wins. Otherwise the SFMT setting decides, and DONT_FORCE remains when that
// setting is absent or above NO_TENTHS.
DIGITS_FORMAT currentFormat(DIGITS_FORMAT forced) {
    if (forced != DONT_FORCE) return forced;
    U32 v = DONT_FORCE;
    H_DATABASE_bFetchU32(FCC("SFMT"), &v);
    return v <= NO_TENTHS ? (DIGITS_FORMAT)v : DONT_FORCE;
}

// Returns 0 for a key that is not in the database. Otherwise it is the larger of the minimum and
// the text width plus margin: value 60, units 20 and margin 13 give 93, so a minimum of 80 returns
// 93 and a minimum of 120 returns 120.
S32 measureBox(U32 u32MinWidth, FOURCHARID fcid, const FONT_DEF* vf, const FONT_DEF* uf, const FONT_DEF* tf,
               DIGITS_FORMAT fmt, INFO_BOX_STYLE eStyle, U32 lang) {
    U32 valueWidth = 0, unitsWidth = 0;
    char value[T_INFO_VALUE_SIZE];
    const char* units = nullptr;
    if (!H_DATABASE_bFetch(fcid, nullptr)) return 0;
    T_INFO_nInfoStrings(value, &units, nullptr, (S32)u32MinWidth, fcid, vf, uf, tf, fmt, lang, sizeof value,
                        &valueWidth, &unitsWidth);
    // The two filled rounded-border styles need the wider margin for their frame; the other styles
    // add a single pixel.
    const U32 margin =
        eStyle == IBS_GRAY_ROUNDED_BORDER || eStyle == IBS_SEMITRANSPARENT_GRAY_ROUNDED_BORDER ? 13 : 1;
    const U32 w = valueWidth + unitsWidth + margin;
    return (S32)(w > u32MinWidth ? w : u32MinWidth);
}

}  // namespace

// Finds the family by checking which table row the pointer lies in, then takes the same row at the
// new size. A pointer to sans_fonts[1][62] with size 44 gives sans_fonts[1][44]. Any other
// pointer, null included, ends up in sans_fonts[0], and a size outside the table returns the font
// unchanged.
const FONT_DEF* T_INFO_pFontOfSize(const FONT_DEF* pLike, U32 u32Size) {
    if (u32Size >= TTF_SIZE_COUNT) return pLike;
    const FONT_DEF* wide = &wide_fonts[0][0];
    const FONT_DEF* regular = &sans_fonts[1][0];
    if (pLike >= wide && pLike < wide + TTF_SIZE_COUNT) return &wide_fonts[0][u32Size];
    if (pLike >= regular && pLike < regular + TTF_SIZE_COUNT) return &sans_fonts[1][u32Size];
    return &sans_fonts[0][u32Size];
}

void T_INFO_vDrawInfoBar(BITMAP* pBitmap, U32 u32Width, U32 u32Height, S32 x, S32 y, INFO_BOX_STYLE eStyle) {
    if (!pBitmap) return;
    x = resolveX(pBitmap, x);
    y = resolveY(pBitmap, y);
    // Below the top row the bar grows by one pixel both ways: y 40 with height 50 is drawn from 39
    // with height 52. At y 0 there is no row above to use, so the size stays as given. The test
    // needs the resolved y.
    if (y > 0) {
        y -= 1;
        u32Height += 2;
    }
    const POINT at = {x, y};
    const U32 w = u32Width, h = u32Height;
    // Draws three nested outlines, each one pixel further in, then fills what is left inside them.
    auto bordered = [&](bool blend) {
        static const U32 kRadius[3] = {5, 3, 3};
        // The size tests stop the unsigned subtraction from wrapping. With w at 3, the passes for
        // i = 0 and 1 run and the one for i = 2, which would need 4 pixels, does not.
        for (U32 i = 0; i < 3 && 2 * i < w && 2 * i < h; i++) {
            const POINT p = {x + (S32)i, y + (S32)i};
            G_BOX_vDrawRounded(pBitmap, colour(130), &p, w - 2 * i, h - 2 * i, kRadius[i]);
        }
        // The frame takes 3 pixels on each side, so a box of 6 or less has no interior to fill.
        if (w <= 6 || h <= 6) return;
        const POINT inner = {x + 3, y + 3};
        if (blend)
            G_BOX_vDrawRoundedFilledAlpha(pBitmap, colour(128), &inner, w - 6, h - 6, 3, T_INFO_u8GetAlpha());
        else
            G_BOX_vDrawRoundedFilled(pBitmap, colour(128), &inner, w - 6, h - 6, 3);
    };
    switch (eStyle) {
        case IBS_GRAY_ROUNDED_BORDER:
            bordered(false);
            break;
        case IBS_SEMITRANSPARENT_GRAY_ROUNDED_BORDER:
            bordered(true);
            break;
        case IBS_ALWAYS_BLACK_ROUNDED_BAR:
            G_BOX_vDrawRoundedFilled(pBitmap, colour(32), &at, w, h, 10);
            break;
        case IBS_DK_GRAY_ROUNDED_BAR:
            G_BOX_vDrawRoundedFilled(pBitmap, colour(130), &at, w, h, 10);
            break;
        case IBS_LT_GRAY_ROUNDED_BAR:
            G_BOX_vDrawRoundedFilled(pBitmap, colour(129), &at, w, h, 10);
            break;
        case IBS_WHITE_ROUNDED_BAR:
            G_BOX_vDrawRoundedFilled(pBitmap, colour(128), &at, w, h, 10);
            break;
        case IBS_BLACK_BAR:
            G_BOX_vDrawFilled(pBitmap, colour(131), &at, w, h);
            break;
        case IBS_RED_BAR:
            G_BOX_vDrawFilled(pBitmap, colour(132), &at, w, h);
            break;
        case IBS_WHITE_BAR:
            G_BOX_vDrawFilled(pBitmap, colour(128), &at, w, h);
            break;
        case IBS_ALWAYS_WHITE_BAR:
            G_BOX_vDrawFilled(pBitmap, colour(35), &at, w, h);
            break;
        // Uses the same colour entry as IBS_ZORVU_DARK_GRAY_BAR but blends it with the current
        // alpha.
        case IBS_SEMITRANSPARENT_ZORVU_DARK_GRAY_BAR:
            G_BOX_vDrawFilledAlpha(pBitmap, colour(238), &at, w, h, T_INFO_u8GetAlpha());
            break;
        case IBS_ZORVU_LIGHT_GRAY_BAR:
            G_BOX_vDrawFilled(pBitmap, colour(236), &at, w, h);
            break;
        case IBS_ZORVU_DARK_GRAY_BAR:
            G_BOX_vDrawFilled(pBitmap, colour(238), &at, w, h);
            break;
        case IBS_ZORVU_VORLANE_YELLOW_BAR:
            G_BOX_vDrawFilled(pBitmap, colour(241), &at, w, h);
            break;
        default:  // IBS_NONE, IBS_GRAY_ROUNDED_BORDER_SANS_BACKGROUND
            break;
    }
}

// Draws nothing and leaves pPoint alone when the key has no title. Otherwise pPoint receives the
// point as it stands after the draw call, so a caller that still needs its starting position must
// keep a copy.
void T_INFO_vDrawInfoBoxTitle(BITMAP* pBitmap, POINT* pPoint, FOURCHARID fcid, const FONT_DEF* pFont,
                              U32 u32Lang) {
    if (!pBitmap || !pPoint) return;
    const char* const* text = nullptr;
    for (const Title& t : kTitles)
        if (t.key == fcid) text = t.text;
    if (!text) return;
    const char* title = text[langOf(u32Lang)];
    POINT at = {resolveX(pBitmap, pPoint->x), resolveY(pBitmap, pPoint->y)};
    if (U_WSTRING_bIsUnicodeLanguage() && pFont && pFont->u32Height == 14) {
        // The right-aligned titles ignore the x that was passed in: a title 40 wide starts at 116
        // so that it ends at 156.
        if (rightAlignedTitle(fcid))
            at.x = 156 - (S32)G_STRING_u32GetWidth(pFont, title);
        else
            at.x += 2;
        at.y += 1;
    }
    at.y += 5;
    G_STRING_vPut(pBitmap, colour(kBoxText), &at, pFont, title);
    *pPoint = at;
}

// Takes x and y as they are; unlike the box functions it does not count negative values from the
// far edge.
void T_INFO_vDrawText(BITMAP* pBitmap, S32 x, S32 y, const char* const* ppText, const FONT_DEF* pFont,
                      U32 u32Lang) {
    if (!pBitmap || !ppText) return;
    POINT at = {x, y};
    G_STRING_vPut(pBitmap, colour(kBoxText), &at, pFont, ppText[langOf(u32Lang)]);
}

// Lowers the text by the same 5 pixels that T_INFO_vDrawInfoBoxTitle adds, so free-standing titles
// line up with box titles.
void T_INFO_vDrawInfoTitleText(BITMAP* pBitmap, S32 x, S32 y, const char* const* ppText,
                               const FONT_DEF* pFont, U32 u32Lang) {
    T_INFO_vDrawText(pBitmap, x, y + 5, ppText, pFont, u32Lang);
}

// x is the right edge of the text. The start is held at 0 when the text is too wide: x 30 with a
// width of 50 starts at 0 and runs past x to 50.
void T_INFO_vDrawTextRight(BITMAP* pBitmap, S32 x, S32 y, const char* const* ppText, const FONT_DEF* pFont,
                           U32 u32Lang) {
    if (!pBitmap || !ppText) return;
    const char* text = ppText[langOf(u32Lang)];
    S32 left = x - (S32)G_STRING_u32GetWidth(pFont, text);
    POINT at = {left < 0 ? 0 : left, y};
    G_STRING_vPut(pBitmap, colour(131), &at, pFont, text);
}

S32 T_INFO_nMeasureInfoBox(U32 u32MinWidth, FOURCHARID fcid, const FONT_DEF* pValueFont,
                           const FONT_DEF* pUnitsFont, INFO_BOX_STYLE eStyle, U32 u32Lang) {
    return measureBox(u32MinWidth, fcid, pValueFont, pUnitsFont, pValueFont, currentFormat(DONT_FORCE),
                      eStyle, u32Lang);
}

S32 T_INFO_nMeasureDigitsInfoBox(U32 u32MinWidth, FOURCHARID fcid, const FONT_DEF* pValueFont,
                                 const FONT_DEF* pUnitsFont, const FONT_DEF* pTenthsFont,
                                 DIGITS_FORMAT eForced, INFO_BOX_STYLE eStyle, U32 u32Lang) {
    return measureBox(u32MinWidth, fcid, pValueFont, pUnitsFont, pTenthsFont, currentFormat(eForced), eStyle,
                      u32Lang);
}

S32 T_INFO_nDrawInfoBox(BITMAP* pBitmap, U32 u32MinWidth, U32 u32Height, S32 x, S32 y, FOURCHARID fcid,
                        const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont, INFO_BOX_STYLE eStyle,
                        INFO_JUSTIFICATION eJustification, U32 u32Lang) {
    return T_INFO_nDrawDigitsInfoBox(pBitmap, u32MinWidth, u32Height, x, y, fcid, pValueFont, pUnitsFont,
                                     pValueFont, DONT_FORCE, eStyle, eJustification, u32Lang);
}

// Settles the fonts, measures the value, steps the font down once if the text is too large, then
// paints background, value, units and title in that order. Returns the width drawn, or 0 without a
// bitmap.
S32 T_INFO_nDrawDigitsInfoBox(BITMAP* pBitmap, U32 u32MinWidth, U32 u32Height, S32 x, S32 y, FOURCHARID fcid,
                              const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont,
                              const FONT_DEF* pTenthsFont, DIGITS_FORMAT eForced, INFO_BOX_STYLE eStyle,
                              INFO_JUSTIFICATION eJustification, U32 u32Lang) {
    if (!pBitmap) return 0;
    const U32 lang = langOf(u32Lang);
    const DIGITS_FORMAT fmt = currentFormat(eForced);
    if (fmt == LARGE_TENTHS) pTenthsFont = pValueFont;
    if (fcid == FCC("ITAW") || fcid == FCC("IRPM") || fcid == FCC("IRP1") || fcid == FCC("IRP2"))
        pValueFont = T_INFO_pFontOfSize(pValueFont, 44);
    // Has to follow the size change above, so that large tenths use the font the value is really
    // drawn in.
    if (fmt == LARGE_TENTHS) pTenthsFont = pValueFont;

    Measured m;
    const bool noValue = fcid == FCC("INVL");
    m.value[0] = m.value[1] = 0;
    m.units = "";
    m.valid = noValue ? TRUE : FALSE;
    m.valueWidth = m.unitsWidth = 0;
    m.exists = false;
    if (!noValue) {
        measure(m, fcid, (S32)u32MinWidth, pValueFont, pUnitsFont, pTenthsFont, fmt, lang);
        // Five characters, as in "123.4", are enough to trigger the smaller font even when the
        // width fits. One step is taken and the result is not tested again.
        if (m.exists && (m.valueWidth > 158 || charCount(m.value) > 4)) {
            const FONT_DEF* smaller = stepDown(pValueFont);
            if (smaller != pValueFont) {
                pValueFont = smaller;
                if (fmt == LARGE_TENTHS) pTenthsFont = pValueFont;
                // The widths from the first pass belong to the larger font, so they are measured
                // again before anything is placed.
                measure(m, fcid, (S32)u32MinWidth, pValueFont, pUnitsFont, pTenthsFont, fmt, lang);
            }
        }
    }
    // These two keys show dashes while both flags are set, even if a valid value exists.
    const bool navOff =
        (fcid == FCC("IXTE") || fcid == FCC("IVMG")) && fetchFlag(FCC("SNCM")) && fetchFlag(FCC("CCNC"));
    const bool placeholder = noValue || !m.exists || !m.valid || navOff;
    const char* value = placeholder ? dashes() : m.value;
    const char* units = placeholder ? "" : m.units;
    // The dashes never went through measure(), so their width is taken here with the final value
    // font.
    const U32 valueWidth = placeholder ? G_STRING_u32GetWidth(pValueFont, value) : m.valueWidth;
    U32 unitsWidth = placeholder ? 0 : m.unitsWidth;
    if (fcid == FCC("IPPT")) unitsWidth = 0;

    U32 width;
    if (!placeholder) {
        // Value and units are not added together; the wider one counts, with 4 pixels of room for
        // the units. Value 120, units 30 and a minimum of 157 give 157.
        width = valueWidth > unitsWidth + 4 ? valueWidth : unitsWidth + 4;
        if (u32MinWidth > width) width = u32MinWidth;
    } else {
        width = valueWidth < 4 ? 4 : valueWidth;
        if (u32MinWidth > width) width = u32MinWidth;
    }

    // Resolved once here because the text positions below are computed from the same x and y as
    // the bar.
    x = resolveX(pBitmap, x);
    y = resolveY(pBitmap, y);
    T_INFO_vDrawInfoBar(pBitmap, width, u32Height, x, y, eStyle);

    const bool inlineUnits = eJustification == JUSTIFY_LEFT || eJustification == JUSTIFY_RIGHT;
    const bool tick = !inlineUnits && eJustification != INSTRUMENTATION_JUSTIFY_LEFT &&
                      eJustification != INSTRUMENTATION_JUSTIFY_RIGHT_NO_TICK;
    // Signed copies let the subtractions below go negative, which the check on vx then catches.
    const S32 W = (S32)width, VW = (S32)valueWidth, UW = (S32)unitsWidth;
    S32 vx;
    switch (eJustification) {
        case INSTRUMENTATION_JUSTIFY_LEFT:
            // Leaves room for the units on the right: with x 0, width 157, units 20 and value 80
            // the value starts at 53. Without units it sits flush with the right edge.
            vx = UW ? x + W - UW - VW - 4 : x + W - VW;
            break;
        case INSTRUMENTATION_JUSTIFY_RIGHT_NO_TICK:
            vx = x + W - VW;
            break;
        case JUSTIFY_LEFT:
            vx = x + 4;
            break;
        case JUSTIFY_RIGHT:
            vx = UW ? x + W - UW - VW - 6 : x + W - VW;
            break;
        default:
            vx = x + W - VW - 2;
            break;
    }
    // A value wider than the space to its left would start off the bitmap, so it is moved to x 2
    // instead.
    if (vx < 0) vx = 2;
    POINT pen = {vx, y + 4};
    const COLOR text = colour(kBoxText);
    // Splitting makes sense when the tenths have a font of their own and there is a real value;
    // the dashes are drawn whole.
    const bool split = fmt == SMALL_TENTHS && pTenthsFont != pValueFont && !placeholder;
    if (split) {
        char integer[T_INFO_VALUE_SIZE];
        const char* tenths = nullptr;
        T_INFO_pSplitTenths(value, integer, &tenths, FALSE);
        G_STRING_vPut(pBitmap, text, &pen, pValueFont, integer);
        // The same pen serves both calls, so the tenths carry on where the integer part ended.
        // Without a fractional part the pointer stays null and nothing more is drawn.
        if (tenths) G_STRING_vPut(pBitmap, text, &pen, pTenthsFont, tenths);
    } else {
        G_STRING_vPut(pBitmap, text, &pen, pValueFont, value);
    }

    // Zero covers the placeholder, a value without units, and IPPT, whose units width was cleared
    // above.
    if (UW > 0) {
        const FONT_DEF* small = familyFont(14);
        if (inlineUnits) {
            POINT at = {pen.x + 2, y + 4};
            G_STRING_vPut(pBitmap, text, &at, small, units);
        } else {
            // The units are drawn in the 14 font rather than pUnitsFont, so the width measured
            // earlier does not fit and is taken again.
            const S32 smallWidth = (S32)G_STRING_u32GetWidth(small, units);
            const S32 ux = x + W - smallWidth - 2 - (fcid == FCC("STLD") ? 1 : 0);
            const S32 uy = y + (S32)u32Height - (S32)G_FONTS_u32GetCoreHeight(pUnitsFont) + 7;
            POINT at = {ux, uy};
            G_STRING_vPut(pBitmap, text, &at, small, units);
            if (tick && width > 157) {
                // Two neighbouring lines, 5 and 4 pixels left of the units, make one tick 2 pixels
                // thick.
                for (S32 dx = 4; dx <= 5; dx++) {
                    POINT a = {ux - dx, uy}, b = {ux - dx, uy + 15};
                    G_LINE_vDraw(pBitmap, colour(236), &a, &b);
                }
            }
        }
    }

    // Measured up from the bottom edge: y 0, height 60 and a core height of 12 give 46, to which
    // the title function adds its own 5.
    const S32 titleY = y + (S32)u32Height - 2 - (S32)G_FONTS_u32GetCoreHeight(pUnitsFont);
    POINT title = inlineUnits ? POINT{x + 98, titleY} : POINT{x + 4, titleY};
    T_INFO_vDrawInfoBoxTitle(pBitmap, &title, fcid, inlineUnits ? pUnitsFont : familyFont(17), lang);
    return (S32)width;
}

#pragma once
// Data boxes: the value of any settings key as display text (units, decimals, short units for
// small distances, "---" for what is unavailable), and the box drawn from it. Everything runs in
// the caller's thread; texts are in the current language's form (wide in the languages 22 to 26).

#include "graphics/g_fonts.h"
#include "graphics/g_types.h"
#include "runtime/types.h"
#include "runtime/u_convert.h"

// "SFMT".
enum DIGITS_FORMAT : U32 {
    DONT_FORCE = 0,
    SMALL_TENTHS = 1,
    LARGE_TENTHS = 2,
    NO_TENTHS = 3,
};

enum INFO_JUSTIFICATION : U32 {
    INSTRUMENTATION_JUSTIFY_LEFT = 1,
    INSTRUMENTATION_JUSTIFY_CENTER = 2,
    INSTRUMENTATION_JUSTIFY_RIGHT = 3,
    INSTRUMENTATION_JUSTIFY_RIGHT_NO_TICK = 4,
    CHARTPLOTTER_JUSTIFY_RIGHT = 5,
    JUSTIFY_LEFT = 6,
    JUSTIFY_CENTER = 7,
    JUSTIFY_RIGHT = 8,
    JUSTIFY_LEFT_INDENTED = 9,
};

enum INFO_BOX_STYLE : U32 {
    IBS_NONE = 1,
    IBS_GRAY_ROUNDED_BORDER = 2,
    IBS_GRAY_ROUNDED_BORDER_SANS_BACKGROUND = 3,
    IBS_ALWAYS_BLACK_ROUNDED_BAR = 4,
    IBS_DK_GRAY_ROUNDED_BAR = 5,
    IBS_LT_GRAY_ROUNDED_BAR = 6,
    IBS_WHITE_ROUNDED_BAR = 7,
    IBS_BLACK_BAR = 8,
    IBS_RED_BAR = 9,
    IBS_WHITE_BAR = 10,
    IBS_ALWAYS_WHITE_BAR = 11,
    IBS_SEMITRANSPARENT_ZORVU_DARK_GRAY_BAR = 12,
    IBS_SEMITRANSPARENT_GRAY_ROUNDED_BORDER = 13,
    IBS_ZORVU_LIGHT_GRAY_BAR = 14,
    IBS_ZORVU_DARK_GRAY_BAR = 15,
    IBS_ZORVU_VORLANE_YELLOW_BAR = 16,
};

// Room of a value text: 40 characters in either form, and the two-byte end.
constexpr U32 T_INFO_VALUE_SIZE = 82;
// Room of a units text copied out by T_INFO_vGetData: 20 characters in either form.
constexpr U32 T_INFO_UNITS_SIZE = 42;
// Room of a time or date text.
constexpr U32 T_INFO_TIME_SIZE = 40;

// Formats the key's value into pcValue (at most u32ValueSize bytes, always ended) and points
// *ppcUnits at its units text (never copied; "" for none). pTenthsFont and eFormat only decide
// the widths (a split format is SMALL_TENTHS with a tenths font other than the value font).
// Returns the value width plus the units width in pixels, or 0 and touches nothing when the key
// does not exist. A kind of value or a unit the formatter does not know gives "---" and a log line.
S32 T_INFO_nInfoStrings(char* pcValue, const char** ppcUnits, BOOLEAN* pbValid, S32 s32WidthLimit,
                        FOURCHARID fcid, const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont,
                        const FONT_DEF* pTenthsFont, DIGITS_FORMAT eFormat, U32 u32Lang, U32 u32ValueSize,
                        U32* pu32ValueWidth, U32* pu32UnitsWidth);

// Value in pcValue (T_INFO_VALUE_SIZE bytes) and a copy of the units in pcUnits
// (T_INFO_UNITS_SIZE bytes; two spaces when the key does not exist).
void T_INFO_vGetData(FOURCHARID fcid, BOOLEAN* pbValid, char* pcValue, char* pcUnits,
                     const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont, U32 u32Lang);

// Copies pSource into pInteger (T_INFO_VALUE_SIZE bytes) cut at its "." (after it with
// bKeepDecimal) and points *ppTenths at the "." inside pSource. FALSE, *ppTenths null, without
// a "." or when an output is missing.
BOOLEAN T_INFO_pSplitTenths(const char* pSource, char* pInteger, const char** ppTenths, BOOLEAN bKeepDecimal);

// u32Time in seconds since 1970, shown in local time ("SLTZ" minutes, "SDST" one hour more).
// Buffers of T_INFO_TIME_SIZE bytes, or null; a time of 0 empties both. bConvert gives the
// language's text form (wide in the languages 22 to 26, with its am/pm texts).
void T_INFO_vFormatTimeAscii(U32 u32Time, BOOLEAN bSeconds, BOOLEAN bAmPm, char* pcTime, char* pcDate,
                             BOOLEAN* pbBlink, BOOLEAN bConvert);
void T_INFO_vFormatTime(U32 u32Time, BOOLEAN bSeconds, BOOLEAN bAmPm, char* pcTime, char* pcDate,
                        BOOLEAN* pbBlink);
// A distance in metres in *pUnits, switched to a short unit below 0.1 (below 1 km), which is
// written back; pcValue holds T_INFO_VALUE_SIZE bytes.
void T_INFO_vFormatDistance(double dDistance, UNIT_TYPE* pUnits, char* pcValue);
// A depth in metres in eUnits; pcValue holds T_INFO_VALUE_SIZE bytes.
void T_INFO_vFormatDepth(double dDepth, UNIT_TYPE eUnits, char* pcValue, BOOLEAN bNoTenths);

// Drawing. A negative x or y counts from the right or top edge of the bitmap.
S32 T_INFO_nDrawDigitsInfoBox(BITMAP* pBitmap, U32 u32MinWidth, U32 u32Height, S32 x, S32 y, FOURCHARID fcid,
                              const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont,
                              const FONT_DEF* pTenthsFont, DIGITS_FORMAT eForced, INFO_BOX_STYLE eStyle,
                              INFO_JUSTIFICATION eJustification, U32 u32Lang);
S32 T_INFO_nDrawInfoBox(BITMAP* pBitmap, U32 u32MinWidth, U32 u32Height, S32 x, S32 y, FOURCHARID fcid,
                        const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont, INFO_BOX_STYLE eStyle,
                        INFO_JUSTIFICATION eJustification, U32 u32Lang);
S32 T_INFO_nMeasureInfoBox(U32 u32MinWidth, FOURCHARID fcid, const FONT_DEF* pValueFont,
                           const FONT_DEF* pUnitsFont, INFO_BOX_STYLE eStyle, U32 u32Lang);
S32 T_INFO_nMeasureDigitsInfoBox(U32 u32MinWidth, FOURCHARID fcid, const FONT_DEF* pValueFont,
                                 const FONT_DEF* pUnitsFont, const FONT_DEF* pTenthsFont,
                                 DIGITS_FORMAT eForced, INFO_BOX_STYLE eStyle, U32 u32Lang);
void T_INFO_vDrawInfoBar(BITMAP* pBitmap, U32 u32Width, U32 u32Height, S32 x, S32 y, INFO_BOX_STYLE eStyle);
// The live key's title, baseline 5 px above the point; nothing for keys without one.
void T_INFO_vDrawInfoBoxTitle(BITMAP* pBitmap, POINT* pPoint, FOURCHARID fcid, const FONT_DEF* pFont,
                              U32 u32Lang);
void T_INFO_vDrawText(BITMAP* pBitmap, S32 x, S32 y, const char* const* ppText, const FONT_DEF* pFont,
                      U32 u32Lang);
void T_INFO_vDrawInfoTitleText(BITMAP* pBitmap, S32 x, S32 y, const char* const* ppText,
                               const FONT_DEF* pFont, U32 u32Lang);
void T_INFO_vDrawTextRight(BITMAP* pBitmap, S32 x, S32 y, const char* const* ppText, const FONT_DEF* pFont,
                           U32 u32Lang);

// The data-box font of a nominal size in the family of pLike (wide, regular or bold).
const FONT_DEF* T_INFO_pFontOfSize(const FONT_DEF* pLike, U32 u32Size);

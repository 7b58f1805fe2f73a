#include <math.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_line.h"
#include "graphics/g_truetype.h"
#include "menu/t_menu.h"
#include "menu/t_menu_internal.h"
#include "menu/t_messagebox.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_mail.h"
#include "runtime/u_reset.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"
#include "view/t_nav_view.h"
#include "view/t_view.h"
#include "view/u_keyboard.h"

using namespace tmenu;

// --- Display strings ---

U8 T_MENU_u8FindPrecision(float stepValue) {
    const S32 n = (S32)(stepValue * 1000.0f);
    if (n % 1000 == 0) return 0;
    if (n % 100 == 0) return 1;
    if (n % 10 == 0) return 2;
    return 3;
}

namespace {

void widenInPlace(char* text) {
    U_WSTRING_vReplaceNarrowWithWide(text);
}

void printNumber(char* out, size_t size, DATA_FORMAT format, DB_DATA_TYPE v, U8 precision) {
    if (format == DF_FLOAT)
        snprintf(out, size, "%.*f", precision > 3 ? 3 : precision, (double)v.fVal);
    else if (format == DF_UNSIGNED32)
        snprintf(out, size, "%u", v.u32Val);
    else
        snprintf(out, size, "%d", v.s32Val);
}

void copyText(char* out, MENU_TEXT text) {
    out[0] = out[1] = 0;
    if (text) U_WSTRING_vw_strncpy(out, text[nCurrentLanguage()], MENU_VALUE_STRING_SIZE - 2, FALSE);
}

// Units that have an abbreviation; the others would be fatal to ask for.
const char* unitsText(UNIT_TYPE units) {
    if (units == U_MINUTES || units >= U_USGAL_PER_HR) return "";
    return H_DATABASE_pcUnitsString(units, (U32)nCurrentLanguage());
}

const MENU_LIMITS* limitsRow(const MENU_LIMITS* pLimits, UNIT_TYPE units, U32* pRow) {
    U32 row = 0;
    while (pLimits[row].Units != U_NONE && pLimits[row].Units != units) row++;
    *pRow = row;
    return &pLimits[row];
}

// The fields the numeric rule touches, whichever numeric control holds them.
struct NumericFields {
    FOURCHARID key;
    DB_DATA_TYPE* pMin;
    DB_DATA_TYPE* pMax;
    DB_DATA_TYPE* pStep;
    MENU_TEXT suffix;
    MENU_TEXT left;
    MENU_TEXT right;
    char* maxString;
    char* minString;
    const MENU_LIMITS* pLimits;
    U8* pPrecision;
};

// Sliders, progress bars and numeric entries name these fields alike.
template <typename Params>
NumericFields numericFieldsOf(Params& s) {
    return {s.FourCharId,     &s.minValue, &s.maxValue, &s.stepValue, s.valueStrSuffix, s.pCtrlTextLeft,
            s.pCtrlTextRight, s.maxString, s.minString, s.pLimits,    &s.u8precision};
}

}  // namespace

namespace tmenu {

DB_DATA_TYPE fromFloat(DATA_FORMAT f, double v) {
    if (f == DF_FLOAT) return DB_dbFromFloat((float)v);
    if (f == DF_UNSIGNED32) return DB_dbFromU32(v <= 0 ? 0u : (U32)v);
    return DB_dbFromS32((S32)v);
}

double toDouble(DATA_FORMAT f, DB_DATA_TYPE v) {
    if (f == DF_FLOAT) return v.fVal;
    if (f == DF_UNSIGNED32) return v.u32Val;
    return v.s32Val;
}

}  // namespace tmenu

namespace {

void numericRule(MENU_ITEM* pItem, const NumericFields& n, bool bSlider, BOOLEAN bForce) {
    DB_DATA_TYPE v;
    BOOLEAN bValid = FALSE;
    if (bSlider) {
        if (bForce || !s_repeatActive) {
            if (H_DATABASE_bFetch(n.key, &v)) pItem->value = v;
        }
    } else {
        if (!H_DATABASE_bFetch(n.key, &v, &bValid) || !bValid) return;
        pItem->value = v;
    }
    if (!n.pLimits) return;
    UNIT_TYPE units = H_DATABASE_CurrentUnits(pItem->DataType);
    U32 row;
    const MENU_LIMITS* lim = limitsRow(n.pLimits, units, &row);
    if (bSlider && pItem->DataType == D_DISTANCE && lim->Units == U_NONE) {
        units = (units == U_KM || units == U_NAUT_MILES_M) ? U_METRES : U_FEET;
        lim = limitsRow(n.pLimits, units, &row);
    }
    pItem->units = units;
    const DATA_FORMAT f = pItem->dataFormat;
    const double shown = dConvertFromInternal(toDouble(f, pItem->value), pItem->DataType, units);
    pItem->unitsValue = fromFloat(f, shown);
    *n.pMin = fromFloat(f, lim->fMinimum);
    *n.pMax = fromFloat(f, lim->fMaximum);
    *n.pStep = fromFloat(f, lim->fIncrement);
    *n.pPrecision = f == DF_FLOAT ? T_MENU_u8FindPrecision(lim->fIncrement) : 0;
    // Half the field, so that the limit texts still fit when widened.
    printNumber(n.maxString, 12, f, *n.pMax, *n.pPrecision);
    printNumber(n.minString, 12, f, *n.pMin, *n.pPrecision);
    widenInPlace(n.maxString);
    widenInPlace(n.minString);
    if (pItem->control == M_SLIDER_VARIABLE_STEP) {
        M_SLIDER_PARAMETERS& s = pItem->parameters.slider;
        if (s.pLevels) {
            s.accelStep1 = fromFloat(f, s.pLevels[row].fStep1);
            s.accelStep2 = fromFloat(f, s.pLevels[row].fStep2);
            s.accelStep3 = fromFloat(f, s.pLevels[row].fStep3);
        }
        if (s.pMultipliers) s.multipliers = s.pMultipliers[row];
    }
    const bool bHidden = bSlider && n.suffix == Hidden;
    const char* suffix = n.suffix && !bHidden ? n.suffix[nCurrentLanguage()] : "";
    const char* unitsStr = unitsText(units);
    char number[32];
    const double uv = toDouble(f, pItem->unitsValue);
    bool bLimitText = false;
    if (uv <= toDouble(f, *n.pMin)) {
        pItem->unitsValue = *n.pMin;
        if (n.left) {
            copyText(pItem->value_string, n.left);
            bLimitText = true;
        }
    } else if (uv >= toDouble(f, *n.pMax)) {
        pItem->unitsValue = *n.pMax;
        if (n.right) {
            copyText(pItem->value_string, n.right);
            bLimitText = true;
        }
    }
    if (!bLimitText) {
        if (f == DF_UNSIGNED32 && bSlider && pItem->DataType == D_TIME)
            snprintf(number, sizeof number, "%u:%02u", pItem->unitsValue.u32Val / 60,
                     pItem->unitsValue.u32Val % 60);
        else
            printNumber(number, sizeof number, f, pItem->unitsValue, *n.pPrecision);
        snprintf(pItem->value_string, MENU_VALUE_STRING_SIZE / 2, "%s", number);
        widenInPlace(pItem->value_string);
    }
    const BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
    // Frequencies always show their number and unit, even in place of a limit text.
    MENU_TEXT frequencyUnit = nullptr;
    if (bSlider && f == DF_UNSIGNED32 && pItem->DataType == D_FREQUENCY) {
        snprintf(pItem->value_string, MENU_VALUE_STRING_SIZE / 2, "%u ", pItem->unitsValue.u32Val);
        frequencyUnit = Freq_kHz;
    } else if (bSlider && f == DF_FLOAT && pItem->DataType == D_FREQUENCY_MHZ) {
        snprintf(pItem->value_string, MENU_VALUE_STRING_SIZE / 2, "%.3f ", (double)pItem->unitsValue.fVal);
        frequencyUnit = Freq_MHz;
    }
    if (frequencyUnit) {
        widenInPlace(pItem->value_string);
        const U32 used = U_WSTRING_u32w_strlen(pItem->value_string, FALSE);
        U_WSTRING_vw_strncat(pItem->value_string, frequencyUnit[nCurrentLanguage()],
                             MENU_VALUE_STRING_SIZE - 2 - used, FALSE);
    }
    if (bHidden) {
        pItem->value_string[0] = pItem->value_string[1] = 0;
        return;
    }
    if (bLimitText || frequencyUnit) return;
    const char* tail = suffix && suffix[0] ? suffix : unitsStr;
    if (tail && (tail[0] || (bWide && tail[1]))) {
        const U32 used = U_WSTRING_u32w_strlen(pItem->value_string, FALSE);
        if (used + (bWide ? 4 : 2) < MENU_VALUE_STRING_SIZE) {
            U_WSTRING_vw_strncat(pItem->value_string, bWide ? "\0 \0" : " ", bWide ? 2 : 1, FALSE);
            U_WSTRING_vw_strncat(pItem->value_string, tail, MENU_VALUE_STRING_SIZE - 4 - used, FALSE);
        }
    }
}

bool knownActionListKey(FOURCHARID key) {
    static const FOURCHARID kKeys[] = {FCC("IRT0"), FCC("IRT1"), FCC("IRT2"), FCC("IRT3"),
                                       FCC("IRT4"), FCC("CLRT"), FCC("CLWC"), FCC("ICWP")};
    for (FOURCHARID k : kKeys)
        if (k == key) return true;
    return false;
}

}  // namespace

void T_MENU_vUpdateDisplayStrings(MENU_ITEM* currentItem, BOOLEAN bForceUpdate) {
    if (!currentItem) return;
    MENU_ITEM* p = currentItem;
    CONTROL_PARAMETERS& c = p->parameters;
    switch (p->control) {
        case M_SLIDER:
        case M_SLIDER_VARIABLE_STEP:
        case M_SLIDER_IMMEDIATE: {
            numericRule(p, numericFieldsOf(c.slider), true, bForceUpdate);
            break;
        }
        case M_PROGRESS_BAR: {
            numericRule(p, numericFieldsOf(c.progress), false, bForceUpdate);
            break;
        }
        case M_NUMERIC_ENTRY: {
            numericRule(p, numericFieldsOf(c.numEntry), false, bForceUpdate);
            break;
        }
        case M_SELECTION_BOX: {
            M_SELECTION_BOX_PARAMETERS& s = c.selector;
            DB_DATA_TYPE v;
            BOOLEAN bValid = FALSE;
            if (!H_DATABASE_bFetch(s.FourCharId, &v, &bValid) || !bValid) break;
            p->value = v;
            U8 index = 0;
            for (U8 i = 0; s.pSelectionValueArray && i < s.numberSelections; i++) {
                if (s.pSelectionValueArray[i] == v.u32Val) {
                    index = i;
                    break;
                }
            }
            s.CurSelection = index;
            if (s.pSelectionList && index < s.numberSelections)
                copyText(p->value_string, s.pSelectionList[index]);
            else
                p->value_string[0] = p->value_string[1] = 0;
            break;
        }
        case M_ACTION:
        case M_ACTION_HOT:
        case M_ACTION_EXT:
        case M_SUB_MENU:
        case M_SUB_MENU_HOT:
        case M_TABBED_MENU:
            p->value_string[0] = p->value_string[1] = 0;
            break;
        case M_CHECK_LIST:
        case M_CHECK_BOX:
            p->unitsValue =
                DB_dbFromU32(c.checkList.getCheck ? c.checkList.getCheck(c.checkList.context) : 0);
            break;
        case M_ACTION_LIST:
        case M_ACTION_LIST_SHRUNKEN:
            // A key naming no record is a registration fault, not a reason to reset the unit.
            if (c.actionList.FourCharId && !knownActionListKey(c.actionList.FourCharId))
                log_me("[%d]%s: FCID Not in menu list %08x", __LINE__, "T_MENU_vUpdateDisplayStrings",
                       c.actionList.FourCharId);
            break;
        default:
            break;
    }
}

// --- Value arithmetic ---

namespace {

void toInternal(DATA_TYPE DataType, DB_DATA_TYPE* pValue, DB_DATA_TYPE uv, DATA_FORMAT f, UNIT_TYPE units) {
    const double internal = dConvertToInternal(toDouble(f, uv), DataType, units);
    if (f == DF_FLOAT)
        *pValue = DB_dbFromFloat((float)internal);
    else if (f == DF_UNSIGNED32)
        *pValue = DB_dbFromU32(internal <= 0 ? 0u : (U32)internal);
    else
        *pValue = DB_dbFromS32((S32)internal);
}

}  // namespace

BOOLEAN T_MENU_bIncrementValue(DATA_TYPE DataType, DB_DATA_TYPE* pValue, DB_DATA_TYPE* pUnitsValue,
                               DATA_FORMAT dataFormat, UNIT_TYPE units, DB_DATA_TYPE maxValue,
                               DB_DATA_TYPE stepValue, U32 count) {
    BOOLEAN bMoved = TRUE;
    if (dataFormat == DF_FLOAT) {
        const double uv = pUnitsValue->fVal, max = maxValue.fVal, step = stepValue.fVal;
        if (uv >= max) {
            *pUnitsValue = DB_dbFromFloat(maxValue.fVal);
            bMoved = FALSE;
        } else if (step <= 0) {
            bMoved = FALSE;  // a limits row without a step cannot move
        } else {
            const double n = nearbyint(uv / step);  // halves to the even number
            double nv = (n + count) * step;
            if (nv > max) nv = max;
            *pUnitsValue = DB_dbFromFloat((float)nv);
        }
    } else if (dataFormat == DF_UNSIGNED32) {
        const U64 uv = pUnitsValue->u32Val, max = maxValue.u32Val;
        if (uv < max) {
            const U64 nv = uv + (U64)count * stepValue.u32Val;
            *pUnitsValue = DB_dbFromU32((U32)(nv > max ? max : nv));
        } else {
            *pUnitsValue = maxValue;
            bMoved = FALSE;
        }
    } else {
        const S64 uv = pUnitsValue->s32Val, max = maxValue.s32Val;
        if (uv < max) {
            const S64 nv = uv + (S64)count * stepValue.s32Val;
            *pUnitsValue = DB_dbFromS32((S32)(nv > max ? max : nv));
        } else {
            *pUnitsValue = maxValue;
            bMoved = FALSE;
        }
    }
    toInternal(DataType, pValue, *pUnitsValue, dataFormat, units);
    return bMoved;
}

BOOLEAN T_MENU_bDecrementValue(DATA_TYPE DataType, DB_DATA_TYPE* pValue, DB_DATA_TYPE* pUnitsValue,
                               DATA_FORMAT dataFormat, UNIT_TYPE units, DB_DATA_TYPE minValue,
                               DB_DATA_TYPE maxValue, DB_DATA_TYPE stepValue, U32 count) {
    BOOLEAN bMoved = TRUE;
    if (dataFormat == DF_FLOAT) {
        const double uv = pUnitsValue->fVal, min = minValue.fVal, step = stepValue.fVal;
        if (uv <= min) {
            *pUnitsValue = DB_dbFromFloat(minValue.fVal);
            bMoved = FALSE;
        } else if (step <= 0) {
            bMoved = FALSE;
        } else {
            const double n = nearbyint(uv / step);
            double nv = (n - count) * step;
            if (nv < min) nv = min;
            *pUnitsValue = DB_dbFromFloat((float)nv);
        }
    } else if (dataFormat == DF_UNSIGNED32) {
        const U32 uv = pUnitsValue->u32Val;
        if (uv > minValue.u32Val) {
            // Below zero the unsigned result wraps above the maximum: that is the minimum too.
            const U32 nv = uv - count * stepValue.u32Val;
            const bool bWrapped = (U64)count * stepValue.u32Val > uv;
            *pUnitsValue =
                DB_dbFromU32(bWrapped || nv < minValue.u32Val || nv > maxValue.u32Val ? minValue.u32Val : nv);
        } else {
            *pUnitsValue = minValue;
            bMoved = FALSE;
        }
    } else {
        const S64 uv = pUnitsValue->s32Val, min = minValue.s32Val;
        if (uv > min) {
            const S64 nv = uv - (S64)count * stepValue.s32Val;
            *pUnitsValue = DB_dbFromS32((S32)(nv < min ? min : nv));
        } else {
            *pUnitsValue = minValue;
            bMoved = FALSE;
        }
    }
    toInternal(DataType, pValue, *pUnitsValue, dataFormat, units);
    return bMoved;
}

float T_MENU_eGetStepLevel(float fValue, float fStep1, float fStep2, float fStep3, U32* pCount, BOOLEAN bUp,
                           const MENU_STEP_MULTIPLIER* pMultipliers) {
    STEP_LEVEL level;
    if (fValue < fStep1)
        level = VAR_STEP_1;
    else if (fValue < fStep2)
        level = VAR_STEP_2;
    else if (fValue < fStep3)
        level = VAR_STEP_3;
    else
        level = VAR_STEP_4;
    const U32 mults[4] = {pMultipliers->mult1, pMultipliers->mult2, pMultipliers->mult3, pMultipliers->mult4};
    const float bounds[3] = {fStep1, fStep2, fStep3};
    const float mult = (float)mults[level];
    const float reach = (float)*pCount * mult;
    // Acceleration never carries a value across a band boundary in one step.
    if (bUp && level != VAR_STEP_4) {
        const float upper = bounds[level];
        const bool bCut = level == VAR_STEP_1 ? fValue > upper - reach : fValue >= upper - reach;
        if (bCut) *pCount = 1;
    } else if (!bUp && level != VAR_STEP_1) {
        if (fValue < bounds[level - 1] + reach) *pCount = 1;
    }
    return mult;
}

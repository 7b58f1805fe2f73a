// Attribute values of a stored description as text: the attribute search, value texts, depths and
// heights in the user's depth unit, the light bundle and the first letter's case.
#include <math.h>
#include <string.h>

#include "vectorkit/ut_string.h"
#include "vectorkit/xp_descr.h"

namespace {

constexpr SINT kLights = 71;
constexpr SINT kColour = 72, kLitchr = 101, kSigper = 128, kValnmr = 142;
constexpr SINT kGuideObject = 214;
constexpr SINT kMetres = 2, kFeet = 3, kFathoms = 4;

// The kit's factors are single-precision constants; results follow their widened values.
constexpr float kMetresToFeet = 3.28084f;
constexpr float kMetresToFathoms = 0.54702f;
constexpr float kFeetToMetres = 0.3048f;
constexpr float kFeetToFathoms = 0.16667f;
constexpr float kFathomsToMetres = 1.8288f;

// Whole numbers as digits, others with two decimals in a width of four. pcText holds 1024 bytes.
void vNumberText(double d, char* pcText) {
    pcText[0] = 0;
    // Infinity and NaN give an empty text.
    if (!isfinite(d)) return;
    const double whole = trunc(d);
    // The range test has to come before the cast to S32, which is undefined for larger values.
    // 12.0 gives "12"; 3.5 goes to the format below, whose space flag keeps a place for the sign,
    // as in " 3.50".
    if (d - whole == 0 && whole >= -2147483648.0 && whole <= 2147483647.0) {
        ut_itoa((S32)whole, pcText, 10);
        return;
    }
    ut_sprintf(pcText, "% 4.2f", d);
}

// Enumerations, lists and texts are no numbers here: the answer is false and *pd stays as it was.
bool bNumber(const XP_OBJECT_VALUE& v, double* pd) {
    switch (v.ucAttributeType) {
        case CH2_ATTR_FLOAT: *pd = v.unAttributeValue.fFloat; return true;
        case CH2_ATTR_SIGNED: *pd = v.unAttributeValue.slSignedInteger; return true;
        case CH2_ATTR_UNSIGNED: *pd = v.unAttributeValue.ulUnsignedInteger; return true;
        default: return false;
    }
}

// xp_ch2_GetAttributeEnumText answers null for an attribute without value texts; that becomes an
// empty text here.
void vCopyText(char* pcText, const char* text) {
    ut_strncpy(pcText, text ? text : "", XP_TEXT_BUFFER - 1);
}

}  // namespace

// Indexed by unit code. Metres, feet and fathoms must stay at 2, 3 and 4, because xp_ConvertUnits
// picks their label as depth unit + 1. The degree sign is one Latin-1 byte, not UTF-8.
const char sPlUnitLabel[XP_UNIT_LABELS][8] = {"", "'", "m", "ft", "fms", "\xB0", "", "NM", "kt", "t", "s", "mm", "Hz"};

// Looks in the first object with the given code, up to the next object entry. With object 71,
// attributes 101 and 142, then object 143, a search for 71 and 142 gives index 2, found. A search
// for 71 and 72 also gives index 2, the object's last entry, but not found, so callers must test
// piFound before they use the index. A missing object gives the last entry of all, an empty
// description -1.
ERRORCODE xp_search_attrib_code(SINT iObjectCode, SINT iAttributeCode, const XP_OBJ_DESCR* pDescr, SINT* piIndex,
                                SINT* piFound) {
    SINT n = pDescr->iMaxLines;
    if (n > XP_MAX_ENTRIES) n = XP_MAX_ENTRIES;
    *piFound = 0;
    if (n < 1) {
        *piIndex = -1;
        return XP_SUCCESS;
    }
    SINT match = 0;
    while (match < n && pDescr->uiObjCode[match] != iObjectCode) match++;
    if (match == n) {
        *piIndex = n - 1;
        return XP_SUCCESS;
    }
    SINT last = match;
    for (SINT i = match + 1; i < n && pDescr->ucObjType[i] != XP_KIND_OBJECT; i++) {
        last = i;
        if (pDescr->uiObjCode[i] == iAttributeCode) {
            *piFound = 1;
            break;
        }
    }
    *piIndex = last;
    return XP_SUCCESS;
}

// An output is written when its found flag is set and otherwise keeps the caller's value. Period
// and range lose their flag when the stored value is not a number.
ERRORCODE xp_get_light_attrib_values(SINT* piCharFound, UCHAR* pucChar, SINT* piColourFound,
                                     XP_OBJECT_VALUE* pColours, SINT* piPeriodFound, double* pdPeriod,
                                     SINT* piRangeFound, double* pdRange, const XP_OBJ_DESCR* pDescr) {
    SINT at = 0;
    xp_search_attrib_code(kLights, kLitchr, pDescr, &at, piCharFound);
    if (*piCharFound) *pucChar = pDescr->unObjValue[at].unAttributeValue.ucEnum;
    xp_search_attrib_code(kLights, kColour, pDescr, &at, piColourFound);
    if (*piColourFound) *pColours = pDescr->unObjValue[at];
    xp_search_attrib_code(kLights, kSigper, pDescr, &at, piPeriodFound);
    if (*piPeriodFound && !bNumber(pDescr->unObjValue[at], pdPeriod)) *piPeriodFound = 0;
    xp_search_attrib_code(kLights, kValnmr, pDescr, &at, piRangeFound);
    if (*piRangeFound && !bNumber(pDescr->unObjValue[at], pdRange)) *piRangeFound = 0;
    return XP_SUCCESS;
}

// pcText needs XP_TEXT_BUFFER bytes, since the text identifier case clears that many. It must hold
// a string before the call: a type outside the cases leaves it as it was, and the change of case
// still reads its first byte.
ERRORCODE xp_getstring_from_attrib_value(SINT iObjectCode, SINT iAttributeCode, const XP_OBJECT_VALUE* pValue,
                                         char* pcText) {
    const XP_ATTRIB_VALUE& v = pValue->unAttributeValue;
    switch (pValue->ucAttributeType) {
        case CH2_ATTR_ENUM:
            vCopyText(pcText, xp_ch2_GetAttributeEnumText(iAttributeCode, v.ucEnum));
            break;
        case CH2_ATTR_LIST:
            // A list gives the meaning of its first value; an empty list gives an empty text.
            vCopyText(pcText, v.sList.iNoInList > 0 ? xp_ch2_GetAttributeEnumText(iAttributeCode, v.sList.ucAttributeListValue[0])
                                                : "");
            break;
        case CH2_ATTR_FLOAT:
            vNumberText(v.fFloat, pcText);
            break;
        case CH2_ATTR_SIGNED:
        case CH2_ATTR_UNSIGNED:
            ut_itoa(v.slSignedInteger, pcText, 10);
            break;
        case CH2_ATTR_STRING: {
            SINT count = v.sString.iNoOfCharsInString;
            if (count < 0) count = 0;
            if (count > XP_MAX_VALUES) count = XP_MAX_VALUES;
            memcpy(pcText, v.sString.cString, (size_t)count);
            pcText[count] = 0;
            break;
        }
        case CH2_ATTR_TEXT_ID:
            xp_GetResourceText(iObjectCode, v.ulUnsignedInteger, pcText);
            break;
        default:
            break;
    }
    // The text goes inside a sentence; the port service guide's texts keep their case.
    if (iObjectCode != kGuideObject) xp_MakeStringLowerCase(pcText);
    return XP_SUCCESS;
}

double xp_ConvertMetertoFeet(double d) {
    return d * kMetresToFeet;
}
double xp_ConvertMetertoFathoms(double d) {
    return d * kMetresToFathoms;
}
double xp_ConvertFeetToMeter(double d) {
    return d * kFeetToMetres;
}
double xp_ConvertFeetToFathoms(double d) {
    return d * kFeetToFathoms;
}
double xp_ConvertFathomsToMeters(double d) {
    return d * kFathomsToMetres;
}
double xp_ConvertFathomsToFeet(double d) {
    return d * 6;
}

const char* xp_GetsPlUnitLabel(SINT iUnit) {
    return iUnit >= 0 && iUnit < XP_UNIT_LABELS ? sPlUnitLabel[iUnit] : "";
}

// Brings a depth or height into the user's unit and gives value and label as two texts. 10 feet
// with depth unit 1 become 3.048, shown as " 3.05" and "m"; 5 fathoms with depth unit 2 become
// "30" and "ft". Other units keep their value and take their own label.
ERRORCODE xp_ConvertUnits(const XP_OBJ_DESCR* pDescr, SINT iEntry, char* pcValue, char* pcLabel) {
    const XP_OBJECT_VALUE& v = pDescr->unObjValue[iEntry];
    double d = v.ucAttributeType == CH2_ATTR_FLOAT ? v.unAttributeValue.fFloat : 0;
    const SINT unit = pDescr->ucObjType[iEntry] >> 4;
    const SINT depthUnit = xp_GetDepthUnit();
    if (unit == kMetres || unit == kFeet || unit == kFathoms) {
        // Without a known depth unit there is nothing to convert to, and depthUnit + 1 below would
        // pick a wrong label.
        if (depthUnit < 1 || depthUnit > 3) {
            pcLabel[0] = 0;
            ut_strcpy(pcValue, "0");
            return XP_SUCCESS;
        }
        // The three tests look at the stored unit, which does not change, so one conversion at
        // most is applied.
        if (unit == kMetres) d = depthUnit == 2 ? xp_ConvertMetertoFeet(d) : depthUnit == 3 ? xp_ConvertMetertoFathoms(d) : d;
        if (unit == kFeet) d = depthUnit == 1 ? xp_ConvertFeetToMeter(d) : depthUnit == 3 ? xp_ConvertFeetToFathoms(d) : d;
        if (unit == kFathoms) d = depthUnit == 1 ? xp_ConvertFathomsToMeters(d) : depthUnit == 2 ? xp_ConvertFathomsToFeet(d) : d;
        ut_strcpy(pcLabel, sPlUnitLabel[depthUnit + 1]);
    } else {
        ut_strcpy(pcLabel, xp_GetsPlUnitLabel(unit));
    }
    vNumberText(d, pcValue);
    return XP_SUCCESS;
}

// Changes the first byte alone, and just for a to z: an accented capital or small letter stays as
// it is, and so does an empty text.
ERRORCODE xp_FormatTextString(char* pcText) {
    if (pcText[0] >= 'a' && pcText[0] <= 'z') pcText[0] = (char)(pcText[0] - 'a' + 'A');
    return XP_SUCCESS;
}

ERRORCODE xp_MakeStringLowerCase(char* pcText) {
    if (pcText[0] >= 'A' && pcText[0] <= 'Z') pcText[0] = (char)(pcText[0] - 'A' + 'a');
    return XP_SUCCESS;
}

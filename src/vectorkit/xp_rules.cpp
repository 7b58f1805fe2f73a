// Sentences of stored descriptions: the rule of each object class, the language-independent phrases
// the rules of most classes use, the master/slave sentences of navaid groups and the detailed lines.
// Every text is composed in 1024-byte stack buffers with bounded appends: a sentence holds at most
// 1023 characters, however long the chart's names.
#include <string.h>

#include "vectorkit/ut_string.h"
#include "vectorkit/xp_descr.h"

namespace {

// Longest text a 1024-byte buffer can hold: the last byte stays free for the terminating zero.
// Appends and copies below measure their remaining space against this value, not against the
// buffer size.
constexpr SINT kRoom = XP_TEXT_BUFFER - 1;
// A name may fill the text up to 1020 characters. The closing quote then lands at index 1020,
// still inside the 1023 that vAppend allows, so an overlong name is cut but its quote is kept.
constexpr SINT kPhrase09Room = 1020;  // phrase 09 up to its closing double quote
constexpr SINT kRocksEntry = 1408;
constexpr SINT kNotAvailableEntry = 2, kUnknownEntry = 3;

// Attribute codes as they are searched in a descriptor. The selection tables further down use the
// same numbering as bare numbers, for example 120 for kRestrn and 84 for kDunits.
enum : SINT {
    kCatcam = 11, kCatfog = 26, kCatlmk = 36, kColour = 72, kDrval1 = 82, kDrval2 = 83, kDunits = 84, kFunctn = 89,
    kHorclr = 92, kNation = 106, kObjnam = 109, kRestrn = 120, kTopshp = 135, kValsou = 143, kVerclr = 146,
    kWatlev = 151, kZipcde = 202, kCatser = 204, kTelnum = 221, kStrnam = 223, kCitynm = 224, kCounty = 225,
    kStanam = 226,
};
// Object class codes. The master/slave sentences pass these to the rule selector to describe a
// slave, while the master's own code comes from entry 0 of the descriptor.
enum : SINT { kFogSignal = 56, kLight = 71, kTopmark = 143, kWreckPoint = 213, kGuide = 214 };
// The same slot is written as "16" in the master/slave patterns, so a change here has to be made
// there too.
constexpr SINT kSlotFullStop = 16;

// The space left is recomputed from the current length on each call, so text must already be
// zero-terminated and must be a 1024-byte buffer. With 1000 characters present, 23 more are
// allowed; once 1023 are reached nothing further is added.
void vAppend(char* text, const char* s) {
    ut_strncat(text, s, kRoom - ut_strlen(text));
}

// An attribute of the object: found flag, entry and value.
XP_PHRASE_ATTRIB sAttrib(SINT object, SINT attribute, const XP_OBJ_DESCR* d) {
    // Starts as "not found" with a null value, so a failed search leaves a record that the phrases
    // can still test with bFound.
    XP_PHRASE_ATTRIB a{0, attribute, nullptr, 0};
    xp_search_attrib_code(object, attribute, d, &a.iEntry, &a.iFound);
    // Points into the descriptor instead of copying, so the record must not outlive d. When the
    // attribute is missing pValue stays null, which is why iFound has to be checked before any
    // dereference.
    if (a.iFound) a.pValue = &d->unObjValue[a.iEntry];
    return a;
}

// Accepts null as well as a record that was not found, so rules can pass nullptr for the
// attributes a phrase does not use.
bool bFound(const XP_PHRASE_ATTRIB* a) {
    return a && a->iFound;
}

// The name text when OBJNAM is found, else null; name holds 1024 bytes.
const char* pcName(SINT object, const XP_OBJ_DESCR* d, char* name) {
    const XP_PHRASE_ATTRIB a = sAttrib(object, kObjnam, d);
    // Cleared before the search, so the buffer holds an empty string even when null is returned.
    memset(name, 0, XP_TEXT_BUFFER);
    if (!a.iFound) return nullptr;
    // The stored value is a number that identifies a text resource, not the name itself; the text
    // is fetched into the caller's buffer. The returned pointer is that buffer, so it must stay
    // alive until the phrase has been composed.
    xp_GetResourceText(object, a.pValue->unAttributeValue.ulUnsignedInteger, name);
    return name;
}

// N: a name beginning with a double quote as it is, any other as blank, quote, name, quote.
void vName(char* text, const char* name) {
    // A null name adds nothing, not even the separating blank, so unnamed objects need no special
    // case in the phrases.
    if (!name) return;
    if (name[0] == '"') {
        vAppend(text, name);
        return;
    }
    vAppend(text, " \"");
    vAppend(text, name);
    vAppend(text, "\"");
}

// The attribute must have been found, because its pValue is handed on without a test; the phrases
// call this after bFound. The text is built in a buffer of its own and then appended with the
// length limit.
void vValue(char* text, SINT object, const XP_PHRASE_ATTRIB* a) {
    char value[XP_TEXT_BUFFER] = {};
    xp_getstring_from_attrib_value(object, a->iCode, a->pValue, value);
    vAppend(text, value);
}

// M(x) into text, U(x) into label (8 bytes); the conversion's status.
ERRORCODE ulMeasured(char* text, const XP_OBJ_DESCR* d, const XP_PHRASE_ATTRIB* a, char* label) {
    char value[XP_TEXT_BUFFER] = {};
    // Makes label a valid empty string before the conversion, so callers may append it whatever
    // the conversion did. This also lets them pass an uninitialised array.
    label[0] = 0;
    // The conversion works on the entry index in the descriptor, not on the value pointer.
    // Whatever it wrote is appended even when it reports an error; the error travels back through
    // the status.
    const ERRORCODE status = xp_ConvertUnits(d, a->iEntry, value, label);
    vAppend(text, value);
    return status;
}

// ", " L ":" M ␣ U
ERRORCODE ulNamedMeasure(char* text, const XP_OBJ_DESCR* d, const XP_PHRASE_ATTRIB* a) {
    char label[8];
    // The leading ", " is not written here: phrases 01 and 02 add it themselves where something
    // precedes the measure. With the attribute text "Depth", the value "12" and the unit "m" this
    // adds "Depth:12 m".
    vAppend(text, xp_GetExtendS57AttributeEncodingText(a->iCode & 0xFF));
    vAppend(text, ":");
    const ERRORCODE status = ulMeasured(text, d, a, label);
    vAppend(text, " ");
    vAppend(text, label);
    return status;
}

// Copies over the start of the buffer instead of appending, so it has to be the first step of a
// phrase. The phrases zero their buffer beforehand, which keeps byte 1023 as terminator even for a
// text of full length.
void vShort(char* text, SINT object) {
    ut_strncpy(text, xp_ch2_GetS57CodeTextShortDescription(object), kRoom);
}

// The single point where a finished text reaches the caller. The copy has no limit of its own:
// pcText must offer 1024 bytes, enough for the longest text the local buffers hold. The text is
// delivered even when status is an error.
ERRORCODE ulDone(char* pcText, const char* text, ERRORCODE status = XP_SUCCESS) {
    ut_strcpy(pcText, text);
    return status;
}

// The common fallback: rules come here when the attribute they depend on is missing, so the object
// is still described by its class text and its name, if it has one.
ERRORCODE ulPhrase09(SINT object, const XP_OBJ_DESCR* d, char* pcText) {
    char name[XP_TEXT_BUFFER];
    return xp_lang_idependent_phrase09(object, d, pcName(object, d, name), nullptr, nullptr, nullptr, pcText);
}

// Slot k of the current language into text (1024 bytes).
void vSlot(SINT k, const XP_OBJ_DESCR* d, char* text) {
    // The buffer may arrive uninitialised. Clearing it first means callers can append or copy it
    // even if the slot's function writes nothing.
    memset(text, 0, XP_TEXT_BUFFER);
    pfPhraseConstr[k](d, text);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Language-independent phrases

ERRORCODE xp_lang_idependent_phrase01(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, const char* pcName,
                                      const XP_PHRASE_ATTRIB* a, const XP_PHRASE_ATTRIB* b,
                                      const XP_PHRASE_ATTRIB* c, char* pcText) {
    // Gives, for example, class "name" (a, B-label:5 m, c). The brackets are written
    // unconditionally and the commas belong to b and c; rule 28 calls this only after finding a,
    // so the first comma has text before it.
    char text[XP_TEXT_BUFFER] = {};
    ERRORCODE status = XP_SUCCESS;
    vShort(text, iObjectCode);
    vName(text, pcName);
    vAppend(text, " (");
    if (bFound(a)) vValue(text, iObjectCode, a);
    if (bFound(b)) {
        vAppend(text, ", ");
        status = ulNamedMeasure(text, pDescr, b);
    }
    if (bFound(c)) {
        vAppend(text, ", ");
        vValue(text, iObjectCode, c);
    }
    vAppend(text, ")");
    return ulDone(pcText, text, status);
}

ERRORCODE xp_lang_idependent_phrase02(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, const char* pcName,
                                      const XP_PHRASE_ATTRIB* a, const XP_PHRASE_ATTRIB* b, const XP_PHRASE_ATTRIB*,
                                      char* pcText) {
    // Two labelled measures in brackets, such as class "name" (A-label:20 m, B-label:35 m). The
    // comma depends on b alone, which works because ulClearanceRule guarantees that a was found.
    char text[XP_TEXT_BUFFER] = {};
    ERRORCODE status = XP_SUCCESS;
    vShort(text, iObjectCode);
    vName(text, pcName);
    vAppend(text, " (");
    if (bFound(a)) status = ulNamedMeasure(text, pDescr, a);
    if (bFound(b)) {
        vAppend(text, ", ");
        status = ulNamedMeasure(text, pDescr, b);
    }
    vAppend(text, ")");
    return ulDone(pcText, text, status);
}

ERRORCODE xp_lang_idependent_phrase03(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, const char* pcName,
                                      const XP_PHRASE_ATTRIB* a, const XP_PHRASE_ATTRIB* b,
                                      const XP_PHRASE_ATTRIB* c, char* pcText) {
    char text[XP_TEXT_BUFFER] = {};
    // Only the unit of a is printed. The unit of b is received in labelB because the conversion
    // needs a place for it, and is then dropped. label is initialised since it is appended even
    // when a is missing.
    char label[8] = {}, labelB[8];
    ERRORCODE status = XP_SUCCESS;
    vShort(text, iObjectCode);
    vName(text, pcName);
    vAppend(text, " (");
    if (bFound(a)) status = ulMeasured(text, pDescr, a, label);
    // With a = 5 and b = 10, both in "m", and no c, the bracket reads (5-10 m). Without b it
    // becomes (5 m). The text of c, when found, goes between the numbers and the unit label.
    if (bFound(b)) {
        vAppend(text, "-");
        status = ulMeasured(text, pDescr, b, labelB);
    }
    vAppend(text, " ");
    if (bFound(c)) {
        vValue(text, iObjectCode, c);
        vAppend(text, " ");
    }
    vAppend(text, label);
    vAppend(text, ")");
    return ulDone(pcText, text, status);
}

ERRORCODE xp_lang_idependent_phrase04(SINT iObjectCode, const XP_OBJ_DESCR*, const char* pcName,
                                      const XP_PHRASE_ATTRIB* a, const XP_PHRASE_ATTRIB*, const XP_PHRASE_ATTRIB*,
                                      char* pcText) {
    char text[XP_TEXT_BUFFER] = {};
    // The attribute's text takes the place of the class description, so this phrase does not
    // mention the class. Its callers check that a was found; otherwise the text would hold nothing
    // but the name.
    if (bFound(a)) vValue(text, iObjectCode, a);
    vName(text, pcName);
    return ulDone(pcText, text);
}

ERRORCODE xp_lang_idependent_phrase05(SINT iObjectCode, const XP_OBJ_DESCR*, const char* pcName,
                                      const XP_PHRASE_ATTRIB* a, const XP_PHRASE_ATTRIB*, const XP_PHRASE_ATTRIB*,
                                      char* pcText) {
    char text[XP_TEXT_BUFFER] = {};
    vShort(text, iObjectCode);
    vName(text, pcName);
    // The brackets depend on a, so without it the text is just class and name. Rule 19/20 relies
    // on this, as it passes its function attribute without checking it first.
    if (bFound(a)) {
        vAppend(text, " (");
        vValue(text, iObjectCode, a);
        vAppend(text, ")");
    }
    return ulDone(pcText, text);
}

ERRORCODE xp_lang_idependent_phrase06(SINT iObjectCode, const XP_OBJ_DESCR*, const char* pcName,
                                      const XP_PHRASE_ATTRIB* a, const XP_PHRASE_ATTRIB* b, const XP_PHRASE_ATTRIB*,
                                      char* pcText) {
    char text[XP_TEXT_BUFFER] = {};
    vShort(text, iObjectCode);
    vName(text, pcName);
    vAppend(text, " (");
    if (bFound(a)) vValue(text, iObjectCode, a);
    if (bFound(b)) {
        // The comma is written only when both values are present: a and b give (a, b), a alone
        // gives (a) and b alone gives (b). Rule 33 makes sure at least one exists, so the brackets
        // are not left empty.
        if (bFound(a)) vAppend(text, ", ");
        vValue(text, iObjectCode, b);
    }
    vAppend(text, ")");
    return ulDone(pcText, text);
}

ERRORCODE xp_lang_idependent_phrase07(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, const char* pcName,
                                      const XP_PHRASE_ATTRIB* a, const XP_PHRASE_ATTRIB* b, const XP_PHRASE_ATTRIB*,
                                      char* pcText) {
    char text[XP_TEXT_BUFFER] = {};
    char label[8] = {};
    ERRORCODE status = XP_SUCCESS;
    vShort(text, iObjectCode);
    vName(text, pcName);
    vAppend(text, " (");
    // The number goes into the text at once while its unit waits in label, so that the text of b
    // can be placed between them. A value of 12 with unit "kn" and no b reads (12 kn).
    if (bFound(a)) status = ulMeasured(text, pDescr, a, label);
    if (bFound(b)) {
        vAppend(text, " ");
        vValue(text, iObjectCode, b);
    }
    vAppend(text, " ");
    vAppend(text, label);
    vAppend(text, ")");
    return ulDone(pcText, text, status);
}

ERRORCODE xp_lang_idependent_phrase08(SINT, const XP_OBJ_DESCR*, const char*, const XP_PHRASE_ATTRIB*,
                                      const XP_PHRASE_ATTRIB*, const XP_PHRASE_ATTRIB*, char* pcText) {
    // Yields an empty text on purpose instead of leaving pcText alone, so that the full stop
    // appended afterwards finds a terminated string.
    pcText[0] = 0;
    return XP_SUCCESS;
}

ERRORCODE xp_lang_idependent_phrase09(SINT iObjectCode, const XP_OBJ_DESCR*, const char* pcName,
                                      const XP_PHRASE_ATTRIB*, const XP_PHRASE_ATTRIB*, const XP_PHRASE_ATTRIB*,
                                      char* pcText) {
    char text[XP_TEXT_BUFFER] = {};
    vShort(text, iObjectCode);
    if (pcName) {
        // Follows the same quoting as vName, but with the tighter limit of 1020 for the opening
        // quote and the name. The closing quote alone uses the full limit, so there is room left
        // for it after a cut name.
        const bool quoted = pcName[0] == '"';
        if (!quoted) ut_strncat(text, " \"", kPhrase09Room - ut_strlen(text));
        ut_strncat(text, pcName, kPhrase09Room - ut_strlen(text));
        if (!quoted) vAppend(text, "\"");
    }
    return ulDone(pcText, text);
}

ERRORCODE xp_lang_idependent_phrase10(SINT iObjectCode, const XP_OBJ_DESCR*, const char* pcName,
                                      const XP_PHRASE_ATTRIB* a, const XP_PHRASE_ATTRIB* b, const XP_PHRASE_ATTRIB*,
                                      char* pcText) {
    char text[XP_TEXT_BUFFER] = {};
    // As in phrase 04 the category text replaces the class description; b then follows the name in
    // brackets. A category "tower", the name "North" and a function "light support" give tower
    // "North" (light support).
    if (bFound(a)) vValue(text, iObjectCode, a);
    vName(text, pcName);
    if (bFound(b)) {
        vAppend(text, " (");
        vValue(text, iObjectCode, b);
        vAppend(text, ")");
    }
    return ulDone(pcText, text);
}

ERRORCODE xp_lang_idependent_phrase11(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, const char*,
                                      const XP_PHRASE_ATTRIB*, const XP_PHRASE_ATTRIB*, const XP_PHRASE_ATTRIB*,
                                      char* pcText) {
    char text[XP_TEXT_BUFFER] = {};
    // The sentence starts from a fixed system text and not from the class description, and neither
    // the name nor the attribute parameters are used. The water level is looked up here because
    // the rule passes null for all of them.
    ut_strncpy(text, xp_GetLangSystemTextResourcesString(kRocksEntry), kRoom);
    const XP_PHRASE_ATTRIB w = sAttrib(iObjectCode, kWatlev, pDescr);
    // The enum is read only when the attribute was found. Otherwise 0 stands in, which lies
    // outside the range tested next, so no bracket is added.
    const UCHAR level = w.iFound ? w.pValue->unAttributeValue.ucEnum : 0;
    // Water levels 3, 4 and 5 are worth a bracket; with level 2, for example, the text remains the
    // plain system text.
    if (w.iFound == 1 && level >= 3 && level <= 5) {
        vAppend(text, " (");
        vValue(text, iObjectCode, &w);
        vAppend(text, ")");
    }
    return ulDone(pcText, text);
}

ERRORCODE xp_lang_idependent_phrase12(SINT iObjectCode, const XP_OBJ_DESCR*, const char*, const XP_PHRASE_ATTRIB* a,
                                      const XP_PHRASE_ATTRIB*, const XP_PHRASE_ATTRIB*, char* pcText) {
    char text[XP_TEXT_BUFFER] = {};
    // The bare value without class, name or brackets, and an empty string when a is missing. Rule
    // 38 uses it to fetch the pieces of an address one at a time.
    if (bFound(a)) vValue(text, iObjectCode, a);
    return ulDone(pcText, text);
}

// ---------------------------------------------------------------------------------------------
// Navigation aid rules and the default rule

namespace {

// A colour attribute that is present but has an empty list counts as no colours, so the rules that
// test this fall back to class and name instead of building a colour phrase from nothing.
bool bHasColours(SINT object, const XP_OBJ_DESCR* d) {
    const XP_PHRASE_ATTRIB c = sAttrib(object, kColour, d);
    return c.iFound && c.pValue->unAttributeValue.sList.iNoInList >= 1;
}

// Chooses between a phrase of the current language, taken from slot k, and the
// language-independent fallback of class and name. The slot path returns XP_SUCCESS; the fallback
// passes on its own status.
ERRORCODE ulSlotOr36(bool slot, SINT k, SINT object, const XP_OBJ_DESCR* d, char* pcText) {
    if (!slot) return xp_single_object_rule36(object, d, pcText);
    char text[XP_TEXT_BUFFER];
    vSlot(k, d, text);
    return ulDone(pcText, text);
}

}  // namespace

// Rules 01 to 03 share one test, the presence of colours, and differ only in the slot they use: 1,
// 2 and 11.
ERRORCODE xp_single_object_rule01(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulSlotOr36(bHasColours(iObjectCode, pDescr), 1, iObjectCode, pDescr, pcText);
}

ERRORCODE xp_single_object_rule02(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulSlotOr36(bHasColours(iObjectCode, pDescr), 2, iObjectCode, pDescr, pcText);
}

ERRORCODE xp_single_object_rule03(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulSlotOr36(bHasColours(iObjectCode, pDescr), 11, iObjectCode, pDescr, pcText);
}

// Rules 04 and 05 depend on the attribute kCatcam instead of colours. Without it the sentence
// falls back to class and name even if colours are stored.
ERRORCODE xp_single_object_rule04(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulSlotOr36(sAttrib(iObjectCode, kCatcam, pDescr).iFound != 0, 12, iObjectCode, pDescr, pcText);
}

ERRORCODE xp_single_object_rule05(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulSlotOr36(sAttrib(iObjectCode, kCatcam, pDescr).iFound != 0, 13, iObjectCode, pDescr, pcText);
}

// Covers all the light phrases in one place by mapping which of character, colours, period and
// range are present to a slot. It also runs for a light that is a slave, where the descriptor's
// entry 0 is the master; the object code is then passed in separately.
ERRORCODE xp_single_object_rule06_15(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    SINT charFound = 0, colourFound = 0, periodFound = 0, rangeFound = 0;
    UCHAR character = 0;
    XP_OBJECT_VALUE colours{};
    double period = 0, range = 0;
    xp_get_light_attrib_values(&charFound, &character, &colourFound, &colours, &periodFound, &period, &rangeFound,
                               &range, pDescr);
    // Rows in the table's order: a light without character is slot 20 whatever its colours.
    SINT slot;
    // Character 1 ignores the period: colours with range give 7, colours alone 8, no colours 19.
    // For other characters with colours, period and range give 3, period alone 4, range alone 5
    // and neither 6. Without colours the range is ignored: 17 with a period, 18 without. A colour
    // list that is present but empty gives class and name.
    if (!charFound)
        slot = 20;
    else if (colourFound && colours.unAttributeValue.sList.iNoInList < 1)
        return xp_single_object_rule36(iObjectCode, pDescr, pcText);
    else if (character == 1)
        slot = !colourFound ? 19 : rangeFound ? 7 : 8;
    else if (!colourFound)
        slot = periodFound ? 17 : 18;
    else
        slot = periodFound ? (rangeFound ? 3 : 4) : (rangeFound ? 5 : 6);
    // Passing true means the fallback inside the helper is not taken; the one fallback of this
    // rule has already returned above.
    return ulSlotOr36(true, slot, iObjectCode, pDescr, pcText);
}

// Both outcomes have a slot of their own, so a fog signal gets a phrase of the current language
// even without a category.
ERRORCODE xp_single_object_rule16_17(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulSlotOr36(true, sAttrib(iObjectCode, kCatfog, pDescr).iFound ? 9 : 21, iObjectCode, pDescr, pcText);
}

ERRORCODE xp_single_object_rule18(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    // The topmark phrase needs both shape and colours; if either is missing the rule falls back to
    // class and name.
    const bool shape = sAttrib(iObjectCode, kTopshp, pDescr).iFound != 0;
    return ulSlotOr36(shape && bHasColours(iObjectCode, pDescr), 10, iObjectCode, pDescr, pcText);
}

// The default of the rule selector, and the fallback of the navigation aid rules when their
// attributes are missing.
ERRORCODE xp_single_object_rule36(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulPhrase09(iObjectCode, pDescr, pcText);
}

// ---------------------------------------------------------------------------------------------
// Object class rules

namespace {

// A phrase of the rule's object with the name and up to three attributes.
ERRORCODE ulPhrase(XP_LANG_PHRASE phrase, SINT object, const XP_OBJ_DESCR* d, const XP_PHRASE_ATTRIB* a,
                   const XP_PHRASE_ATTRIB* b, const XP_PHRASE_ATTRIB* c, char* pcText) {
    // The name buffer lives here for the length of the phrase call, since pcName returns a pointer
    // into it. It is filled while the arguments are evaluated, before the phrase runs.
    char name[XP_TEXT_BUFFER];
    return phrase(object, d, pcName(object, d, name), a, b, c, pcText);
}

// Shared by the rules that depend on one category attribute. The phrase passed in decides whether
// the category replaces the class text (phrase 04) or follows it in brackets (phrase 05).
ERRORCODE ulCategoryRule(XP_LANG_PHRASE phrase, SINT object, SINT category, const XP_OBJ_DESCR* d, char* pcText) {
    const XP_PHRASE_ATTRIB a = sAttrib(object, category, d);
    if (!a.iFound) return ulPhrase09(object, d, pcText);
    return ulPhrase(phrase, object, d, &a, nullptr, nullptr, pcText);
}

// The vertical clearance is required and the horizontal one is optional. An object that has only
// the horizontal clearance is described by class and name.
ERRORCODE ulClearanceRule(SINT object, const XP_OBJ_DESCR* d, char* pcText) {
    const XP_PHRASE_ATTRIB a = sAttrib(object, kVerclr, d);
    if (!a.iFound) return ulPhrase09(object, d, pcText);
    const XP_PHRASE_ATTRIB b = sAttrib(object, kHorclr, d);
    return ulPhrase(xp_lang_idependent_phrase02, object, d, &a, &b, nullptr, pcText);
}

// One row of a selection table: an object class and the attribute its rule looks up. Both are
// single bytes, so codes above 255 cannot be entered.
struct CodePair {
    UCHAR object;
    UCHAR attribute;
};

// The attribute code of object in a selection table, 0 when the object is not in it.
SINT iTableAttribute(const CodePair* table, SINT n, SINT object) {
    // Linear search in which the first matching row wins, so a second row for the same object
    // would have no effect.
    for (SINT i = 0; i < n; i++)
        if (table[i].object == object) return table[i].attribute;
    // Zero doubles as "not in the table", so it cannot be used as an attribute code in a row.
    return 0;
}

const CodePair kRule21[] = {{19, 89}, {101, 47}, {131, 62}};
const CodePair kRule25[] = {{94, 39}, {97, 43}};
const CodePair kRule28[] = {{96, 42}, {159, 70}};
// This table and kRule32 do two jobs: they supply the category attribute and they make the rule
// selector choose the rule at all. Adding a row is therefore enough to move a class from the
// default rule to rule 31, unless the selector handles that class earlier.
const CodePair kRule31[] = {{4, 8},    {18, 10},  {39, 20},  {43, 21},  {44, 23},  {59, 24},  {62, 29},
                            {65, 30},  {66, 31},  {67, 32},  {107, 48}, {108, 49}, {112, 51}, {123, 54},
                            {124, 55}, {125, 56}, {128, 59}, {129, 60}, {130, 61}, {134, 57}};
// Not all of these attributes are categories: several rows use 120, the code of kRestrn, so those
// classes show their restriction in brackets.
const CodePair kRule32[] = {{2, 7},    {3, 99},   {22, 12},  {24, 120}, {28, 14},  {29, 15},  {30, 16},
                            {33, 18},  {35, 19},  {45, 22},  {52, 120}, {68, 120}, {69, 120}, {77, 37},
                            {95, 41},  {98, 44},  {100, 45}, {102, 120}, {106, 120}, {118, 5}, {126, 108},
                            {127, 58}, {132, 63}, {133, 63}, {137, 120}, {144, 6}, {148, 120}, {149, 120},
                            {150, 120}, {155, 67}, {157, 68}, {158, 69}};
// Holds the category attribute only; the restriction that rule 33 also prints is the same
// attribute for these classes and is passed as kRestrn.
const CodePair kRule33[] = {{1, 7}, {92, 38}, {93, 40}, {99, 48}, {120, 52}};
// The value attribute per object; kRule34Units holds the matching units attribute. Both tables
// must list the same objects, as they are searched separately. Object 141, for example, takes its
// value from 82 and its units from 84.
const CodePair kRule34[] = {{42, 138}, {75, 85}, {141, 82}};
const CodePair kRule34Units[] = {{42, 84}, {75, 96}, {141, 84}};

// Expands to two arguments, the table and its row count. It works on the array itself; given a
// pointer, sizeof would measure the pointer and the count would be wrong.
#define XP_TABLE(t) t, (SINT)(sizeof t / sizeof t[0])

}  // namespace

ERRORCODE xp_single_object_rule19_20(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    const XP_PHRASE_ATTRIB function = sAttrib(iObjectCode, kFunctn, pDescr);
    const XP_PHRASE_ATTRIB category = sAttrib(iObjectCode, kCatlmk, pDescr);
    // With a category its text stands for the object and the function follows in brackets. Without
    // one the class description is used, again followed by the function if there is one.
    if (category.iFound)
        return ulPhrase(xp_lang_idependent_phrase10, iObjectCode, pDescr, &category, &function, nullptr, pcText);
    return ulPhrase(xp_lang_idependent_phrase05, iObjectCode, pDescr, &function, nullptr, nullptr, pcText);
}

ERRORCODE xp_single_object_rule21_22(SINT iObjectCode, SINT iCategory, const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulCategoryRule(xp_lang_idependent_phrase05, iObjectCode, iCategory, pDescr, pcText);
}

ERRORCODE xp_single_object_rule23_24(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulClearanceRule(iObjectCode, pDescr, pcText);
}

ERRORCODE xp_single_object_rule25_26(SINT iObjectCode, SINT iCategory, const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulCategoryRule(xp_lang_idependent_phrase04, iObjectCode, iCategory, pDescr, pcText);
}

ERRORCODE xp_single_object_rule27(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulPhrase09(iObjectCode, pDescr, pcText);
}

ERRORCODE xp_single_object_rule28(SINT iObjectCode, SINT iCategory, SINT iSounding, SINT iWaterLevel,
                                  const XP_OBJ_DESCR* pDescr, char* pcText) {
    const XP_PHRASE_ATTRIB a = sAttrib(iObjectCode, iCategory, pDescr);
    // The category decides whether the detailed phrase is used. A sounding or water level without
    // a category is not shown here.
    if (!a.iFound) return ulPhrase09(iObjectCode, pDescr, pcText);
    const XP_PHRASE_ATTRIB b = sAttrib(iObjectCode, iSounding, pDescr);
    const XP_PHRASE_ATTRIB c = sAttrib(iObjectCode, iWaterLevel, pDescr);
    return ulPhrase(xp_lang_idependent_phrase01, iObjectCode, pDescr, &a, &b, &c, pcText);
}

ERRORCODE xp_single_object_rule29(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulClearanceRule(iObjectCode, pDescr, pcText);
}

ERRORCODE xp_single_object_rule30(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    // The first depth value is required, as it opens the range and supplies the unit label. The
    // second value and the units text are optional and simply drop out of the bracket.
    const XP_PHRASE_ATTRIB a = sAttrib(iObjectCode, kDrval1, pDescr);
    if (!a.iFound) return ulPhrase09(iObjectCode, pDescr, pcText);
    const XP_PHRASE_ATTRIB b = sAttrib(iObjectCode, kDrval2, pDescr);
    const XP_PHRASE_ATTRIB c = sAttrib(iObjectCode, kDunits, pDescr);
    return ulPhrase(xp_lang_idependent_phrase03, iObjectCode, pDescr, &a, &b, &c, pcText);
}

ERRORCODE xp_single_object_rule31(SINT iObjectCode, SINT iCategory, const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulCategoryRule(xp_lang_idependent_phrase04, iObjectCode, iCategory, pDescr, pcText);
}

ERRORCODE xp_single_object_rule32(SINT iObjectCode, SINT iCategory, const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulCategoryRule(xp_lang_idependent_phrase05, iObjectCode, iCategory, pDescr, pcText);
}

ERRORCODE xp_single_object_rule33(SINT iObjectCode, SINT iRestriction, SINT iCategory, const XP_OBJ_DESCR* pDescr,
                                  char* pcText) {
    const XP_PHRASE_ATTRIB a = sAttrib(iObjectCode, iRestriction, pDescr);
    const XP_PHRASE_ATTRIB b = sAttrib(iObjectCode, iCategory, pDescr);
    // Either attribute is enough for the detailed phrase; class and name alone are used when both
    // are missing.
    if (!a.iFound && !b.iFound) return ulPhrase09(iObjectCode, pDescr, pcText);
    return ulPhrase(xp_lang_idependent_phrase06, iObjectCode, pDescr, &a, &b, nullptr, pcText);
}

ERRORCODE xp_single_object_rule34(SINT iObjectCode, SINT iValue, SINT iUnits, const XP_OBJ_DESCR* pDescr,
                                  char* pcText) {
    const XP_PHRASE_ATTRIB a = sAttrib(iObjectCode, iValue, pDescr);
    // The value is required, the units attribute optional: phrase 07 leaves out its text when it
    // is not found.
    if (!a.iFound) return ulPhrase09(iObjectCode, pDescr, pcText);
    const XP_PHRASE_ATTRIB b = sAttrib(iObjectCode, iUnits, pDescr);
    return ulPhrase(xp_lang_idependent_phrase07, iObjectCode, pDescr, &a, &b, nullptr, pcText);
}

ERRORCODE xp_single_object_rule35(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    return xp_lang_idependent_phrase08(iObjectCode, pDescr, nullptr, nullptr, nullptr, nullptr, pcText);
}

ERRORCODE xp_single_object_rule37(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    // Any other class returns success with pcText left exactly as the caller passed it.
    if (iObjectCode != 154) return XP_SUCCESS;
    return xp_lang_idependent_phrase11(iObjectCode, pDescr, nullptr, nullptr, nullptr, nullptr, pcText);
}

ERRORCODE xp_single_object_rule38(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    // The order of the rows is the order in the sentence. Each separator belongs to the piece
    // before it and is written only with that piece: name "Inn", phone "555" and city "Kiel" give
    // "Inn 555 - Kiel ", with nothing in place of the missing street.
    static const struct {
        SINT attribute;
        const char* follow;
    } kAddress[] = {{kObjnam, " "},  {kTelnum, " - "}, {kStrnam, " "}, {kCitynm, " "},
                    {kStanam, " "},  {kCounty, " "},   {kNation, " "}, {kZipcde, ""}};
    char text[XP_TEXT_BUFFER] = {};
    for (const auto& piece : kAddress) {
        const XP_PHRASE_ATTRIB a = sAttrib(iObjectCode, piece.attribute, pDescr);
        if (!a.iFound) continue;
        // Needs no initial value, because phrase 12 overwrites it with a terminated string on each
        // pass.
        char value[XP_TEXT_BUFFER];
        xp_lang_idependent_phrase12(iObjectCode, pDescr, nullptr, &a, nullptr, nullptr, value);
        vAppend(text, value);
        vAppend(text, piece.follow);
    }
    return ulDone(pcText, text);
}

// Looks up the category attribute of the class and hands it to the rule. This and the similar
// functions below return success without touching pcText when the class is not in their table, so
// the selector's cases must agree with the tables.
ERRORCODE xp_process_rule21_22_Objects(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    const SINT category = iTableAttribute(XP_TABLE(kRule21), iObjectCode);
    return category ? xp_single_object_rule21_22(iObjectCode, category, pDescr, pcText) : XP_SUCCESS;
}

ERRORCODE xp_process_rule25_26_Objects(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    const SINT category = iObjectCode == kGuide ? kCatser : iTableAttribute(XP_TABLE(kRule25), iObjectCode);
    return category ? xp_single_object_rule25_26(iObjectCode, category, pDescr, pcText) : XP_SUCCESS;
}

ERRORCODE xp_process_rule28_Objects(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    const SINT category = iTableAttribute(XP_TABLE(kRule28), iObjectCode);
    // The category differs per class, while sounding and water level are the same two attributes
    // for both classes in the table.
    return category ? xp_single_object_rule28(iObjectCode, category, kValsou, kWatlev, pDescr, pcText) : XP_SUCCESS;
}

ERRORCODE xp_process_rule31_Objects(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    const SINT category = iTableAttribute(XP_TABLE(kRule31), iObjectCode);
    return category ? xp_single_object_rule31(iObjectCode, category, pDescr, pcText) : XP_SUCCESS;
}

ERRORCODE xp_process_rule32_Objects(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    const SINT category = iTableAttribute(XP_TABLE(kRule32), iObjectCode);
    return category ? xp_single_object_rule32(iObjectCode, category, pDescr, pcText) : XP_SUCCESS;
}

ERRORCODE xp_process_rule33_Objects(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    const SINT category = iTableAttribute(XP_TABLE(kRule33), iObjectCode);
    return category ? xp_single_object_rule33(iObjectCode, kRestrn, category, pDescr, pcText) : XP_SUCCESS;
}

ERRORCODE xp_process_rule34_Objects(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    // The value attribute decides whether the class is handled; the units code is only passed
    // along to the rule.
    const SINT value = iTableAttribute(XP_TABLE(kRule34), iObjectCode);
    const SINT units = iTableAttribute(XP_TABLE(kRule34Units), iObjectCode);
    return value ? xp_single_object_rule34(iObjectCode, value, units, pDescr, pcText) : XP_SUCCESS;
}

// ---------------------------------------------------------------------------------------------
// Rule selection and sentences

ERRORCODE xp_IdentifyTextStringRule(SINT iObjectCode, const XP_OBJ_DESCR* pDescr, char* pcText) {
    // Explicit cases come first, then the range 81 to 90, then the two large tables and finally
    // the default. The classes named in the cases for the table rules are all present in their
    // tables, so each path from here writes a terminated text into pcText.
    switch (iObjectCode) {
        case 12: case 13: case 14: case 15: case 16: return xp_single_object_rule01(iObjectCode, pDescr, pcText);
        case 6: case 7: case 8: case 9: return xp_single_object_rule02(iObjectCode, pDescr, pcText);
        case 40: return xp_single_object_rule03(iObjectCode, pDescr, pcText);
        case 11: return xp_single_object_rule04(iObjectCode, pDescr, pcText);
        case 5: return xp_single_object_rule05(iObjectCode, pDescr, pcText);
        case kLight: return xp_single_object_rule06_15(iObjectCode, pDescr, pcText);
        case kFogSignal: return xp_single_object_rule16_17(iObjectCode, pDescr, pcText);
        case kTopmark: return xp_single_object_rule18(iObjectCode, pDescr, pcText);
        case 76: return xp_single_object_rule19_20(iObjectCode, pDescr, pcText);
        case 19: case 101: case 131: return xp_process_rule21_22_Objects(iObjectCode, pDescr, pcText);
        case 17: return xp_single_object_rule23_24(iObjectCode, pDescr, pcText);
        case 94: case 97: return xp_process_rule25_26_Objects(iObjectCode, pDescr, pcText);
        case 72: case 73: return xp_single_object_rule27(iObjectCode, pDescr, pcText);
        case 96: case 159: return xp_process_rule28_Objects(iObjectCode, pDescr, pcText);
        case 25: case 103: return xp_single_object_rule29(iObjectCode, pDescr, pcText);
        case 26: case 41: case 46: case 104: return xp_single_object_rule30(iObjectCode, pDescr, pcText);
        case 1: case 92: case 93: case 99: case 120: return xp_process_rule33_Objects(iObjectCode, pDescr, pcText);
        case 42: case 75: case 141: return xp_process_rule34_Objects(iObjectCode, pDescr, pcText);
        case 154: return xp_single_object_rule37(iObjectCode, pDescr, pcText);
        case kGuide: return xp_single_object_rule38(iObjectCode, pDescr, pcText);
        default: break;
    }
    // These ten classes have no text of their own: rule 35 returns an empty string.
    if (iObjectCode >= 81 && iObjectCode <= 90) return xp_single_object_rule35(iObjectCode, pDescr, pcText);
    // Rule 31 is tried before rule 32, so a class entered in both tables would be described by
    // rule 31.
    if (iTableAttribute(XP_TABLE(kRule31), iObjectCode)) return xp_process_rule31_Objects(iObjectCode, pDescr, pcText);
    if (iTableAttribute(XP_TABLE(kRule32), iObjectCode)) return xp_process_rule32_Objects(iObjectCode, pDescr, pcText);
    return xp_single_object_rule36(iObjectCode, pDescr, pcText);
}

ERRORCODE xp_GetNaturalLanguageString_SingleObject(const XP_OBJ_DESCR* pDescr, char* pcText) {
    // Only the low byte of the code selects the rule. Whatever the rule returns, its text is in
    // pcText afterwards, which the append below depends on.
    const ERRORCODE status = xp_IdentifyTextStringRule(pDescr->uiObjCode[0] & 0xFF, pDescr, pcText);
    char stop[XP_TEXT_BUFFER];
    vSlot(kSlotFullStop, pDescr, stop);
    // The limit in vAppend assumes that pcText is a 1024-byte buffer. A sentence that already
    // fills it loses the full stop instead of running over the end.
    vAppend(pcText, stop);
    return status;
}

namespace {

// A master/slave sentence: "M" the master's rule, "L", "F", "T", "P" the rules of the light, fog
// signal, topmark and wreck point (the last two begin a sentence of their own), "_" one blank, a
// number the phrase of that slot. The caller's buffer is written only when every member succeeded.
ERRORCODE ulMasterSlave(const XP_OBJ_DESCR* d, const char* pieces, char* pcText) {
    // Pieces are collected here and copied out at the end, so an error in a later member does not
    // leave half a sentence with the caller. The pattern "M _ 14 _ L 16" yields master, blank,
    // slot 14, blank, light and slot 16.
    char sentence[XP_TEXT_BUFFER] = {};
    char piece[XP_TEXT_BUFFER];
    ERRORCODE status = XP_SUCCESS;
    for (const char* p = pieces; *p; p++) {
        // Blanks in a pattern just separate its symbols for the reader; a blank in the sentence
        // has to be written as "_".
        if (*p == ' ') continue;
        memset(piece, 0, sizeof piece);
        switch (*p) {
            case '_': piece[0] = ' '; break;
            case 'M': status = xp_IdentifyTextStringRule(d->uiObjCode[0] & 0xFF, d, piece); break;
            // The slave's rule gets the same descriptor as the master. Only the object code passed
            // along differs, and the attribute searches use it to find the slave's values.
            case 'L': status = xp_IdentifyTextStringRule(kLight, d, piece); break;
            case 'F': status = xp_IdentifyTextStringRule(kFogSignal, d, piece); break;
            case 'T':
            case 'P':
                status = xp_IdentifyTextStringRule(*p == 'T' ? kTopmark : kWreckPoint, d, piece);
                // Formatted separately because the final formatting sees the whole sentence as one
                // text. It is skipped after an error, so that the error is not replaced by the
                // status of the formatting.
                if (!CH2_bIsError(status)) status = xp_FormatTextString(piece);
                break;
            default:
                // A slot number must have exactly two digits: "14" gives 1 * 10 + 4. The extra
                // step of p skips the second digit, and the loop then moves on to the next symbol.
                // Slot 9 would have to be written "09".
                vSlot((p[0] - '0') * 10 + (p[1] - '0'), d, piece);
                p++;
                break;
        }
        if (CH2_bIsError(status)) return status;
        vAppend(sentence, piece);
    }
    ut_strcpy(pcText, sentence);
    return status;
}

}  // namespace

// All three slaves: light and fog signal are joined to the master's sentence through slots 14 and
// 15, then slot 16 ends it and the topmark follows as a separate sentence.
ERRORCODE xp_masterslave_object_rule01(const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulMasterSlave(pDescr, "M _ 14 _ L _ 15 _ F 16 _ T", pcText);
}
ERRORCODE xp_masterslave_object_rule02(const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulMasterSlave(pDescr, "M _ 14 _ L 16 _ T", pcText);
}
ERRORCODE xp_masterslave_object_rule03(const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulMasterSlave(pDescr, "M _ 14 _ F 16 _ T", pcText);
}
ERRORCODE xp_masterslave_object_rule04(const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulMasterSlave(pDescr, "M _ 14 _ L _ 15 _ F 16", pcText);
}
// With a single light or fog signal, slot 14 does the joining and slot 15 is not needed, as there
// is no second member to add.
ERRORCODE xp_masterslave_object_rule05(const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulMasterSlave(pDescr, "M _ 14 _ L 16", pcText);
}
ERRORCODE xp_masterslave_object_rule06(const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulMasterSlave(pDescr, "M _ 14 _ F 16", pcText);
}
// A topmark alone is not joined to the master. The master's sentence is closed first, so slot 14
// does not appear.
ERRORCODE xp_masterslave_object_rule07(const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulMasterSlave(pDescr, "M 16 _ T", pcText);
}
ERRORCODE xp_masterslave_object_rule08(const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulMasterSlave(pDescr, "M 16", pcText);
}
// Used when the only slave is none of light, fog signal or topmark; it is then described as a
// wreck point.
ERRORCODE xp_masterslave_object_rule09(const XP_OBJ_DESCR* pDescr, char* pcText) {
    return ulMasterSlave(pDescr, "M 16 _ P", pcText);
}

ERRORCODE xp_GetNaturalLanguageString_MasterSlaveObject(const XP_OBJ_DESCR* pDescr, char* pcText) {
    const XP_MASTER_RELATION_INFO& r = pDescr->sMasterRelationInfo;
    // Packs the relation into one decimal number: slaves in the thousands, then light, fog signal
    // and topmark as one digit each. Two slaves, a light and a topmark, give 2000 + 100 + 1 = 2101
    // and so rule 02.
    const SINT key = r.ucNoofSlaves * 1000 + (r.isLightPresent ? 100 : 0) + (r.isFogSignalPresent ? 10 : 0) +
                     (r.isTopMarkPresent ? 1 : 0);
    switch (key) {
        // A master without slaves is described like a single object: its own rule followed by slot
        // 16.
        case 0: return xp_masterslave_object_rule08(pDescr, pcText);
        case 1100: return xp_masterslave_object_rule05(pDescr, pcText);
        case 1010: return xp_masterslave_object_rule06(pDescr, pcText);
        case 1001: return xp_masterslave_object_rule07(pDescr, pcText);
        case 1000: return xp_masterslave_object_rule09(pDescr, pcText);
        case 2101: return xp_masterslave_object_rule02(pDescr, pcText);
        case 2011: return xp_masterslave_object_rule03(pDescr, pcText);
        case 2110: return xp_masterslave_object_rule04(pDescr, pcText);
        case 3111: return xp_masterslave_object_rule01(pDescr, pcText);
        // Combinations whose count and flags do not match a case, such as 2100 for two slaves with
        // only a light flagged, return success and leave pcText unchanged.
        default: return XP_SUCCESS;
    }
}

ERRORCODE xp_GetNaturalLanguageString(const XP_OBJ_DESCR* pDescr, char* pcText, ULONG* pulAbbreviated) {
    const ERRORCODE status = pDescr->sMasterRelationInfo.isMaster == 0
                                 ? xp_GetNaturalLanguageString_SingleObject(pDescr, pcText)
                                 : xp_GetNaturalLanguageString_MasterSlaveObject(pDescr, pcText);
    // An error leaves *pulAbbreviated unwritten, so the caller must not read it without checking
    // the status.
    if (CH2_bIsError(status)) return status;
    *pulAbbreviated = 0;
    // The status of the formatting becomes the result. For a master whose slaves fit no case,
    // pcText arrives here as the caller supplied it, so it should hold a terminated string on
    // entry.
    return xp_FormatTextString(pcText);
}

// ---------------------------------------------------------------------------------------------
// Detailed lines

ERRORCODE xp_FormatLineString(const char* pcLabel, const char* pcText, SINT iIndent, char* pcLine, SINT iSize) {
    if (iSize < 1) return XP_SUCCESS;
    pcLine[0] = 0;
    // A text that cannot fit gives an empty line, not a cut one. The 3 stands for the blank and
    // the ": " around the label. With a size of 1024 and an indent of 1, a text of 1019 characters
    // passes and one of 1020 does not. It also keeps the indent loop below inside the buffer.
    if (iIndent + 3 + ut_strlen(pcText) >= iSize) return XP_SUCCESS;
    SINT at = 0;
    for (SINT i = 0; i < iIndent; i++) pcLine[at++] = ' ';
    pcLine[at] = 0;
    // The label's own length is not part of the check above, so these appends are limited by the
    // space left and a long label may shorten the text. A null label drops its blank and colon
    // too. Indent 1, label "Name" and text "X" give two blanks followed by "Name: X".
    if (pcLabel) {
        ut_strncat(pcLine, " ", iSize - 1 - ut_strlen(pcLine));
        ut_strncat(pcLine, pcLabel, iSize - 1 - ut_strlen(pcLine));
        ut_strncat(pcLine, ": ", iSize - 1 - ut_strlen(pcLine));
    }
    ut_strncat(pcLine, pcText, iSize - 1 - ut_strlen(pcLine));
    return XP_SUCCESS;
}

ERRORCODE xp_GetDetailedLanguageStrings(const XP_OBJ_DESCR* pDescr, SINT iEntry, SINT iListPosition, char* pcLine) {
    // Entry 0 holds the object's class; the line itself describes iEntry, whose code may be a
    // class or an attribute.
    const SINT object = pDescr->uiObjCode[0];
    const SINT code = pDescr->uiObjCode[iEntry];
    const UCHAR kind = pDescr->ucObjType[iEntry];
    const XP_OBJECT_VALUE& v = pDescr->unObjValue[iEntry];
    // Lines of class kGuide carry no attribute label, just the indented text.
    const char* label = object == kGuide ? nullptr : xp_GetExtendS57AttributeEncodingText(code & 0xFF);
    // An entry that is itself an object becomes a heading: the class description without label or
    // indent.
    if (kind == XP_KIND_OBJECT)
        return xp_FormatLineString(nullptr, xp_ch2_GetS57CodeTextShortDescription(code), 0, pcLine, XP_TEXT_BUFFER);
    char text[XP_TEXT_BUFFER] = {};
    ERRORCODE status = XP_SUCCESS;
    // Only the low four bits tell the kind here. Entries that are not attributes hold the number
    // of a system text, which is printed in place of a value.
    if ((kind & 0x0F) != XP_KIND_ATTRIBUTE) {
        ut_strncpy(text, xp_ch2_GetResourceTextSystem(v.unAttributeValue.slSignedInteger), kRoom);
        xp_FormatLineString(label, text, 1, pcLine, XP_TEXT_BUFFER);
        return status;
    }
    // Stays null when the storage type is unknown or no text can be determined; the line then
    // shows the "not available" text chosen after the switch.
    const char* found = nullptr;
    switch (ch2_GetAttributeStorageType(code)) {
        case 'A':
        case 'S': {
            // The stored count is limited to 0..XP_MAX_VALUES before it is used, and copying also
            // stops at the first zero character. The source therefore needs no terminator of its
            // own; one is added to the copy.
            SINT n = v.unAttributeValue.sString.iNoOfCharsInString;
            if (n < 0) n = 0;
            if (n > XP_MAX_VALUES) n = XP_MAX_VALUES;
            SINT i = 0;
            for (; i < n && v.unAttributeValue.sString.cString[i]; i++) text[i] = v.unAttributeValue.sString.cString[i];
            text[i] = 0;
            found = text;
            break;
        }
        case 'B':
        case 'T':
            // The value is a resource number, and the resource is looked up with the class of the
            // object, not with the attribute code.
            xp_GetResourceText(object, v.unAttributeValue.ulUnsignedInteger, text);
            found = text;
            break;
        case 'G': found = xp_GetLangSystemTextResourcesString(kUnknownEntry); break;
        case 'H':
        case 'J':
        case 'K':
        case 'M': {
            char label8[8] = {};
            // The number goes directly into text and the unit is added after a blank. An error
            // does not suppress the line; it is kept in status and returned at the end.
            status = xp_ConvertUnits(pDescr, iEntry, text, label8);
            vAppend(text, " ");
            vAppend(text, label8);
            found = text;
            break;
        }
        case 'I':
        case 'N':
        case 'O':
        case 'P':
            ut_itoa(v.unAttributeValue.slSignedInteger, text, 10);
            found = text;
            break;
        case 'L': {
            // Positions outside the stored codes (-99 asks for none) have no text.
            SINT n = v.unAttributeValue.sList.iNoInList;
            // Caps the count at the capacity of the list, so the position test below cannot let an
            // index past the stored codes through. With three codes, positions 0 to 2 are printed
            // and 3 is not available.
            if (n > XP_MAX_VALUES) n = XP_MAX_VALUES;
            if (iListPosition >= 0 && iListPosition < n)
                found = xp_ch2_GetAttributeEnumText(code, v.unAttributeValue.sList.ucAttributeListValue[iListPosition]);
            break;
        }
        case 'E': found = xp_ch2_GetAttributeEnumText(code, v.unAttributeValue.ucEnum); break;
        default: break;
    }
    // Also catches a null returned by the lookup of an enum text, so the line is never built from
    // a null pointer.
    if (!found) found = xp_GetLangSystemTextResourcesString(kNotAvailableEntry);
    // The copy is skipped when the value was already built in text, because source and target
    // would be the same buffer. In the other case text is still all zeros, so the limited copy
    // stays terminated.
    if (found != text) ut_strncpy(text, found, kRoom);
    // The line is written even if the conversion failed, and the failure is still reported through
    // status.
    xp_FormatLineString(label, text, 1, pcLine, XP_TEXT_BUFFER);
    return status;
}

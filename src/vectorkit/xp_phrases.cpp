// The phrase constructors of the five description languages: buoys, beacons, lights, fog signals,
// topmarks, daymarks, cardinal marks and the connective words, 22 slots per language.
//
// Each constructor follows a template of its language and slot, written below in a small notation
// read at call time: "_" one blank, "Wn" word n, "Cn" the colour list of the group after word n,
// "Bu"/"Be" the buoy or beacon noun of the object code, "Sb"/"Sc"/"Tp"/"Fg"/"Cm" the words of
// BOYSHP, BCNSHP, TOPSHP, CATFOG and CATCAM, "K" the light character, "P" the period, "R" the
// range, "N" the name, "S" the short description; "[ ... ]" is written only when every value inside
// has a word. Every append is bounded: a phrase holds at most 1023 characters.
#include <math.h>

#include "vectorkit/ut_string.h"
#include "vectorkit/xp_descr.h"

namespace {

constexpr SINT kRoom = XP_TEXT_BUFFER - 1;
constexpr SINT kWordLimit = 50;
constexpr SINT kBcnshp = 1, kBoyshp = 2, kCatcam = 11, kCatfog = 26, kColour = 72, kObjnam = 109, kTopshp = 135;
constexpr SINT kCardinalBeacon = 5, kCardinalBuoy = 11, kDaymark = 40, kFogSignal = 56, kTopmark = 143;

// What the templates of one call read: the object code attributes are searched under, and the light.
struct Subject {
    const XP_OBJ_DESCR* d;
    SINT object;
    bool light;
    SINT charFound, colourFound, periodFound, rangeFound;
    UCHAR character;
    XP_OBJECT_VALUE colours;
    double period, range;
    char name[XP_TEXT_BUFFER];
};

// Appends at most what is left of the 1023 characters.
void vAppend(char* phrase, const char* s) {
    const S32 used = ut_strlen(phrase);
    ut_strncat(phrase, s, kRoom - used);
}

void vAppendWord(char* phrase, SINT n) {
    char word[XP_TEXT_BUFFER];
    ut_strncpy(word, xp_GetLangString(n), kWordLimit);
    vAppend(phrase, word);
}

// Word base + v of a value within lo..hi, else 0: the tables have no word for it.
SINT iWord(SINT base, SINT v, SINT lo, SINT hi) {
    return v < lo || v > hi ? 0 : (base + v) & 0xFF;
}

const XP_OBJECT_VALUE* pFind(const Subject& s, SINT object, SINT attribute) {
    SINT at = 0, found = 0;
    xp_search_attrib_code(object, attribute, s.d, &at, &found);
    return found ? &s.d->unObjValue[at] : nullptr;
}

SINT iEnumWord(const Subject& s, SINT attribute, SINT base, SINT hi) {
    const XP_OBJECT_VALUE* v = pFind(s, s.object, attribute);
    return v ? iWord(base, v->unAttributeValue.ucEnum, 1, hi) : 0;
}

// The character word: 92 + v up to 20, 88 + v above.
SINT iCharacterWord(UCHAR v) {
    return iWord(v <= 20 ? 92 : 88, v, 1, 29);
}

// The colour list of group base: 0 when absent or when a code has no word.
bool bColours(const Subject& s, SINT base, char* out) {
    const XP_OBJECT_VALUE* v = s.light ? (s.colourFound ? &s.colours : nullptr) : pFind(s, s.object, kColour);
    if (!v) return false;
    const auto& list = v->unAttributeValue.sList;
    SINT n = list.iNoInList < 1 ? 1 : list.iNoInList;
    if (n > XP_MAX_VALUES) n = XP_MAX_VALUES;
    for (SINT i = 0; i < n; i++)
        if (iWord(base, list.ucAttributeListValue[i], 1, 13) == 0) return false;
    if (!out) return true;
    for (SINT i = 0; i < n; i++) {
        if (i > 0) vAppend(out, "-");
        vAppendWord(out, iWord(base, list.ucAttributeListValue[i], 1, 13));
    }
    return true;
}

bool bName(Subject& s, char* out) {
    const XP_OBJECT_VALUE* v = pFind(s, s.object, kObjnam);
    if (!v) return false;
    if (!out) return true;
    xp_GetResourceText(s.object, v->unAttributeValue.ulUnsignedInteger, s.name);
    if (s.name[0] == '"') {
        vAppend(out, s.name);
        return true;
    }
    vAppend(out, "\"");
    vAppend(out, s.name);
    vAppend(out, "\"");
    return true;
}

bool bNumber(bool found, double d, char* out) {
    if (!found || !isfinite(d)) return false;
    if (out) {
        char number[XP_TEXT_BUFFER];
        xp_FormatLightNumber(d, number);
        vAppend(out, number);
    }
    return true;
}

bool bWord(SINT n, char* out) {
    if (n == 0) return false;
    if (out) vAppendWord(out, n);
    return true;
}

// One piece of a template, appended to out (or only checked, out null): false when its value is
// absent or has no word.
bool bPiece(Subject& s, const char* p, SINT len, char* out) {
    const char c = p[0], c2 = len > 1 ? p[1] : 0;
    if (c == '_') {
        if (out) vAppend(out, " ");
        return true;
    }
    if (c == 'W' || (c == 'C' && c2 >= '0' && c2 <= '9')) {
        SINT n = 0;
        for (SINT i = 1; i < len; i++) n = n * 10 + (p[i] - '0');
        return c == 'W' ? bWord(n, out) : bColours(s, n, out);
    }
    const SINT b = s.d->uiObjCode[0] & 0xFF;
    switch (c) {
        case 'B': return bWord(c2 == 'u' ? iWord(117, b, 11, 16) : iWord(129, b, 5, 9), out);
        case 'S': return bWord(c2 == 'b' ? iEnumWord(s, kBoyshp, 149, 8) : iEnumWord(s, kBcnshp, 157, 7), out);
        case 'T': return bWord(iEnumWord(s, kTopshp, 164, 34), out);
        case 'F': return bWord(iEnumWord(s, kCatfog, 117, 10), out);
        case 'C': return bWord(iEnumWord(s, kCatcam, 138, 4), out);
        case 'K': return s.charFound && bWord(iCharacterWord(s.character), out);
        case 'P': return bNumber(s.periodFound != 0, s.period, out);
        case 'R': return bNumber(s.rangeFound != 0, s.range, out);
        case 'N': return bName(s, out);
        default: return false;
    }
}

SINT iTokenLength(const char* p) {
    SINT n = 0;
    while (p[n] && p[n] != ' ') n++;
    return n;
}

const char* pSkipBlanks(const char* p) {
    while (*p == ' ') p++;
    return p;
}

// Whether every piece of the bracket at p (just after "[") has its value.
bool bBracketComplete(Subject& s, const char* p) {
    for (p = pSkipBlanks(p); *p && *p != ']'; p = pSkipBlanks(p + iTokenLength(p)))
        if (!bPiece(s, p, iTokenLength(p), nullptr)) return false;
    return true;
}

void vCompose(Subject& s, const char* tmpl, char* phrase) {
    bool skip = false;
    for (const char* p = pSkipBlanks(tmpl); *p; p = pSkipBlanks(p + iTokenLength(p))) {
        const SINT len = iTokenLength(p);
        if (p[0] == '[') {
            skip = !bBracketComplete(s, p + 1);
        } else if (p[0] == ']') {
            skip = false;
        } else if (!skip) {
            bPiece(s, p, len, phrase);
        }
    }
}

// The object code each slot's attributes are searched under; -1 the light, -2 the buoy or beacon.
SINT iSlotObject(SINT slot) {
    switch (slot) {
        case 1:
        case 2: return -2;
        case 9: return kFogSignal;
        case 10: return kTopmark;
        case 11: return kDaymark;
        case 12: return kCardinalBuoy;
        case 13: return kCardinalBeacon;
        case 3: case 4: case 5: case 6: case 7: case 8: case 17: case 18: case 19: case 20: return -1;
        default: return 0;
    }
}

void vConstruct(const XP_OBJ_DESCR* d, char* pcText, SINT slot, const char* tmpl) {
    if (slot == 0) {
        ut_strcpy(pcText, xp_ch2_GetS57CodeTextShortDescription(d->uiObjCode[0] & 0xFF));
        return;
    }
    Subject s{};
    s.d = d;
    s.object = iSlotObject(slot);
    if (s.object == -2) s.object = d->uiObjCode[0] & 0xFF;
    if (s.object == -1) {
        s.light = true;
        s.object = 71;
        xp_get_light_attrib_values(&s.charFound, &s.character, &s.colourFound, &s.colours, &s.periodFound, &s.period,
                                   &s.rangeFound, &s.range, d);
    }
    if (slot == 9 && !pFind(s, kFogSignal, kCatfog)) return;
    char phrase[XP_TEXT_BUFFER] = {};
    vCompose(s, tmpl, phrase);
    ut_strcpy(pcText, phrase);
}

// Templates shared by languages. English and German put colours and categories in front of the
// noun, French, Spanish and Italian behind it.
const char kEnDe01[] = "[ C41 _ ] Bu [ _ Sb ] [ _ N ]";
const char kEnDe02[] = "[ C54 _ ] Be [ _ Sc ] [ _ N ]";
const char kEnDe09[] = "Fg _ W9";
const char kEnDe10[] = "[ C67 _ ] W11 [ Tp ] W1";
const char kEnDe11[] = "[ C80 _ ] W10 [ _ N ]";
const char kEnDe12[] = "[ Cm ] _ W128 [ _ N ]";
const char kEnDe13[] = "[ Cm ] _ W134 [ _ N ]";
const char kRom01[] = "Bu [ _ Sb ] [ _ C41 ] [ _ N ]";
const char kRom02[] = "Be [ _ Sc ] [ _ C54 ] [ _ N ]";
const char kRom09[] = "W9 _ Fg";
const char kRom10[] = "W11 [ _ C67 ] [ Tp ] W1";
const char kRom11[] = "W10 [ _ C80 ] [ _ N ]";
const char kRom12[] = "W128 [ _ Cm ] [ _ N ]";
const char kRom13[] = "W134 [ _ Cm ] [ _ N ]";
// Light slots of French and Spanish.
const char kFrEs03[] = "W15 _ W3 [ _ K ] [ _ C28 ] _ W13 _ W4 [ _ P ] _ W5 _ W14 _ W6 [ _ R ] _ W7";
const char kFrEs04[] = "W3 [ _ K ] [ _ C28 ] _ W13 _ W4 [ _ P ] _ W5";
const char kFrEs05[] = "W3 [ _ K ] [ _ C28 ] _ W13 _ W6 [ _ R ] _ W7";
const char kFrEs06[] = "W3 [ _ K ] [ _ C28 ]";
const char kFrEs07[] = "W8 [ _ C15 ] _ W13 _ W6 [ _ R ] _ W7";
const char kFrEs08[] = "W8 [ _ C15 ]";
const char kFrEs17[] = "W3 [ _ K ] _ W13 _ W4 [ _ P ] _ W5";
const char kFrEs18[] = "W3 [ _ K ]";
const char kFrEs19[] = "W15 _ W8";
const char kFrEs20[] = "W15 _ W3";

const char* const kEng[XP_PHRASE_SLOTS] = {
    "S", kEnDe01, kEnDe02,
    "[ C28 _ ] [ K ] _ W3 _ W13 _ W4 [ _ P ] _ W5 _ W14 _ W6 [ _ R ] _ W7",
    "[ C28 _ ] [ K ] _ W3 _ W13 _ W4 [ _ P ] _ W5",
    "[ C28 _ ] [ K ] _ W3 _ W13 _ W6 [ _ R ] _ W7",
    "[ C28 _ ] [ K ] _ W3",
    "[ C15 _ ] W8 _ W13 _ W6 [ _ R ] _ W7",
    "[ C15 _ ] W8",
    kEnDe09, kEnDe10, kEnDe11, kEnDe12, kEnDe13,
    "W12", "W14", "W1",
    "[ K _ ] W3 _ W13 _ W4 [ _ P ] _ W5",
    "[ K _ ] W3",
    "W8", "W3", "W9",
};
const char* const kGer[XP_PHRASE_SLOTS] = {
    "S", kEnDe01, kEnDe02,
    "[ C28 _ ] [ K ] _ W4 [ _ P ] _ W5 _ W6 [ _ R ] _ W7",
    "[ C28 _ ] [ K ] _ W4 [ _ P ] _ W5",
    "[ C28 _ ] [ K ] _ W6 [ _ R ] _ W7",
    "[ C28 _ ] [ K ]",
    "[ C15 _ ] W8 _ W6 [ _ R ] _ W7",
    "[ C15 _ ] W8",
    kEnDe09, kEnDe10, kEnDe11, kEnDe12, kEnDe13,
    "W13", "W13", "W1",
    "[ K _ ] W4 [ _ P ] _ W5",
    "[ K ]",
    "W8", "W3", "W9",
};
const char* const kFre[XP_PHRASE_SLOTS] = {
    "S", kRom01, kRom02, kFrEs03, kFrEs04, kFrEs05, kFrEs06, kFrEs07, kFrEs08,
    kRom09, kRom10, kRom11, kRom12, kRom13,
    "W12", "W14", "W1", kFrEs17, kFrEs18, kFrEs19, kFrEs20, "W9",
};
const char* const kSpa[XP_PHRASE_SLOTS] = {
    "S", kRom01, kRom02, kFrEs03, kFrEs04, kFrEs05, kFrEs06, kFrEs07, kFrEs08,
    kRom09, kRom10, kRom11, kRom12, kRom13,
    "W12", "W14", "W1", kFrEs17, kFrEs18, kFrEs19, kFrEs20, "W9",
};
const char* const kIta[XP_PHRASE_SLOTS] = {
    "S", kRom01, kRom02,
    "W3 [ _ K ] [ _ C28 ] _ W15 _ W4 [ _ P ] _ W5 _ W14 _ W6 [ _ R ] _ W7",
    "W3 [ _ K ] [ _ C28 ] _ W15 _ W4 [ _ P ] _ W5",
    "W3 [ _ K ] [ _ C28 ] _ W15 _ W6 [ _ R ] _ W7",
    "W3 [ _ K ] [ _ C28 ]",
    "W8 [ _ C15 ] _ W15 _ W6 [ _ R ] _ W7",
    "W8 [ _ C15 ]",
    kRom09, kRom10, kRom11, kRom12, kRom13,
    "W13", "W14", "W1",
    "W3 [ _ K ] _ W15 _ W4 [ _ P ] _ W5",
    "W3 [ _ K ]",
    "W8", "W3", "W9",
};

}  // namespace

void xp_FormatLightNumber(double d, char* pcText) {
    pcText[0] = 0;
    const double whole = trunc(d);
    if (d - whole == 0 && whole >= -2147483648.0 && whole <= 2147483647.0) {
        ut_itoa((S32)whole, pcText, 10);
        return;
    }
    if (ut_sprintf(pcText, "% 3.1f", d) == 0) pcText[0] = 0;
}

#define XP_SLOT(lng, tmpl, k, n) \
    void lng##k(const XP_OBJ_DESCR* pDescr, char* pcText) { vConstruct(pDescr, pcText, n, tmpl[n]); }
#define XP_LANGUAGE(lng, tmpl, Table)                                                                 \
    XP_SLOT(lng, tmpl, 00, 0) XP_SLOT(lng, tmpl, 01, 1) XP_SLOT(lng, tmpl, 02, 2)                    \
    XP_SLOT(lng, tmpl, 03, 3) XP_SLOT(lng, tmpl, 04, 4) XP_SLOT(lng, tmpl, 05, 5)                    \
    XP_SLOT(lng, tmpl, 06, 6) XP_SLOT(lng, tmpl, 07, 7) XP_SLOT(lng, tmpl, 08, 8)                    \
    XP_SLOT(lng, tmpl, 09, 9) XP_SLOT(lng, tmpl, 10, 10) XP_SLOT(lng, tmpl, 11, 11)                  \
    XP_SLOT(lng, tmpl, 12, 12) XP_SLOT(lng, tmpl, 13, 13) XP_SLOT(lng, tmpl, 14, 14)                 \
    XP_SLOT(lng, tmpl, 15, 15) XP_SLOT(lng, tmpl, 16, 16) XP_SLOT(lng, tmpl, 17, 17)                 \
    XP_SLOT(lng, tmpl, 18, 18) XP_SLOT(lng, tmpl, 19, 19) XP_SLOT(lng, tmpl, 20, 20)                 \
    XP_SLOT(lng, tmpl, 21, 21)                                                                        \
    const XP_PHRASE_CONSTR Table[XP_PHRASE_SLOTS] = {                                                 \
        lng##00, lng##01, lng##02, lng##03, lng##04, lng##05, lng##06, lng##07, lng##08, lng##09, lng##10, \
        lng##11, lng##12, lng##13, lng##14, lng##15, lng##16, lng##17, lng##18, lng##19, lng##20, lng##21};

XP_LANGUAGE(eng, kEng, Eng_PhraseConstr)
XP_LANGUAGE(fre, kFre, Fre_PhraseConstr)
XP_LANGUAGE(spa, kSpa, Spa_PhraseConstr)
XP_LANGUAGE(ger, kGer, Ger_PhraseConstr)
XP_LANGUAGE(ita, kIta, Ita_PhraseConstr)

const XP_PHRASE_CONSTR* pfPhraseConstr = Eng_PhraseConstr;

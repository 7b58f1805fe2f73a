// Sentences of stored descriptions, byte for byte: the phrase constructors of the five languages,
// the light phrases and their numbers, the rules of navigation aids and object classes, the
// language-independent phrases, master/slave sentences and the detailed lines.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "vectorkit/xp_descr.h"

namespace {

// One call of xp_store_attributes as data. The lower half of kind tells an object from an
// attribute, and the upper half carries the unit that attr() puts there.
struct Entry {
    UCHAR kind;
    UINT16 code;
    XP_OBJECT_VALUE value;
};

XP_OBJECT_VALUE vFloat(double d) {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = CH2_ATTR_FLOAT;
    v.unAttributeValue.fFloat = d;
    return v;
}
XP_OBJECT_VALUE vEnum(UCHAR e) {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = CH2_ATTR_ENUM;
    v.unAttributeValue.ucEnum = e;
    return v;
}
// A count of -1 stands for the real length. Any other count is stored as given, so a test can make
// the count disagree with the values: vList({3, 1}, 0) claims an empty list while 3 still lies in
// its first place. At most 15 values are copied, whatever the count says.
XP_OBJECT_VALUE vList(std::vector<UCHAR> l, SINT count = -1) {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = CH2_ATTR_LIST;
    v.unAttributeValue.sList.iNoInList = count >= 0 ? count : (SINT)l.size();
    for (size_t i = 0; i < l.size() && i < 15; i++) v.unAttributeValue.sList.ucAttributeListValue[i] = l[i];
    return v;
}
// The value is the number of a text, not the text itself, so one description gives its name in
// whichever language is set when the phrase is built.
XP_OBJECT_VALUE vText(UINT32 id) {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = CH2_ATTR_TEXT_ID;
    v.unAttributeValue.ulUnsignedInteger = id;
    return v;
}
// The count is the full length of s, while at most 15 characters are copied. No terminator is
// stored with them, so the count alone marks the end of a string that fills the field.
XP_OBJECT_VALUE vString(const char* s) {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = CH2_ATTR_STRING;
    v.unAttributeValue.sString.iNoOfCharsInString = (SINT)strlen(s);
    memcpy(v.unAttributeValue.sString.cString, s, strlen(s) < 15 ? strlen(s) : 15);
    return v;
}

Entry object(UINT16 code) {
    return {XP_KIND_OBJECT, code, {}};
}
// The unit goes into the upper four bits of the kind: unit 2 adds 2 << 4 = 32. The tests below
// expect lengths stored with unit 2 to read as metres.
Entry attr(UINT16 code, XP_OBJECT_VALUE v, UCHAR unit = 0) {
    return {(UCHAR)((unit << 4) | XP_KIND_ATTRIBUTE), code, v};
}

// Entries are stored in the order given, and that order matters. Attributes belong to the object
// stored before them, and the detailed lines address an entry by its index, with the first object
// at 0.
XP_OBJ_DESCR describe(std::initializer_list<Entry> entries) {
    XP_OBJ_DESCR d{};
    for (const Entry& e : entries) xp_store_attributes(&d, e.kind, e.code, &e.value);
    return d;
}

// Name id 3 reads system text 3 of the language in any context: "Unknown" in English.
constexpr UINT32 kNameId = 3;
// The text of this id is expected to read as empty, so a phrase that quotes it ends in two double
// quotes with nothing between them.
constexpr UINT32 kUnreadableName = 900;

// Reads the name in the language set at the time of the call, so xp_SetLanguage has to come first.
std::string sName() {
    return std::string("\"") + xp_ch2_GetResourceTextSystem(kNameId) + "\"";
}
// The quoted name in English.
const std::string kN = "\"Stake, pole, perch, post\"";

// The buffer starts out holding `before`, which shows whether a constructor wrote at all. Slot 9
// for a fog signal without a category hands back "kept" unchanged, whereas an empty result would
// give "".
std::string sSlot(SINT lang, SINT slot, const XP_OBJ_DESCR& d, const char* before = "") {
    xp_SetLanguage(lang);
    char text[XP_TEXT_BUFFER];
    strcpy(text, before);
    pfPhraseConstr[slot](&d, text);
    return text;
}

// The buffer is filled beforehand, so an expected "" proves that the rule wrote an empty text and
// did not just leave the buffer alone. Unless an object code is passed, the rule is chosen by the
// first stored object.
std::string sRule(SINT lang, const XP_OBJ_DESCR& d, SINT object = -1) {
    xp_SetLanguage(lang);
    char text[XP_TEXT_BUFFER] = "untouched";
    EXPECT_EQ(xp_IdentifyTextStringRule(object >= 0 ? object : d.uiObjCode[0], &d, text), XP_SUCCESS);
    return text;
}

// The 7 makes sure that the function sets the abbreviated flag itself: it has to come back as 0
// for each sentence checked here.
std::string sSentence(SINT lang, const XP_OBJ_DESCR& d) {
    xp_SetLanguage(lang);
    char text[XP_TEXT_BUFFER] = "untouched";
    ULONG abbreviated = 7;
    EXPECT_EQ(xp_GetNaturalLanguageString(&d, text, &abbreviated), XP_SUCCESS);
    EXPECT_EQ(abbreviated, 0u);
    return text;
}

// The language and the settings of xp_Init outlast a test. DetailedLines, for one, passes 2 as the
// last argument and so switches lengths to feet. Setting them again on both sides keeps one test
// from changing the texts of the next.
struct Sentences : ::testing::Test {
    void SetUp() override { xp_Init(XP_ENGLISH, nullptr, nullptr, nullptr, 1); }
    void TearDown() override { xp_Init(XP_ENGLISH, nullptr, nullptr, nullptr, 1); }
};

// Buoy 14 with colours 3 and 1, BOYSHP 2 and a name.
XP_OBJ_DESCR buoy() {
    return describe({object(14), attr(72, vList({3, 1})), attr(2, vEnum(2)), attr(109, vText(kNameId))});
}

// Light with LITCHR 2, colours 1, 3, 4, SIGPER 5 and VALNMR 10.5.
XP_OBJ_DESCR light(std::initializer_list<Entry> attributes) {
    // The object goes in first so that the attributes attach to it. light({}) is a light with no
    // attributes at all.
    XP_OBJ_DESCR d = describe({object(71)});
    for (const Entry& e : attributes) xp_store_attributes(&d, e.kind, e.code, &e.value);
    return d;
}
// In English, character 2 reads "flashing", and the colours 1, 3 and 4 read white, red and green.
const Entry kChar2 = attr(101, vEnum(2));
const Entry kWhiteRedGreen = attr(72, vList({1, 3, 4}));
const Entry kPeriod5 = attr(128, vFloat(5));
const Entry kRange105 = attr(142, vFloat(10.5));

// Calls the constructors directly, without the rules that normally choose them. This shows what a
// constructor does with values that a rule would have turned away, such as a missing category or
// an empty colour list.
TEST_F(Sentences, MarkPhrasesInTheirLanguages) {
    struct Case {
        const char* what;
        SINT lang, slot;
        XP_OBJ_DESCR d;
        std::string text;
    };
    const XP_OBJ_DESCR fog = describe({object(56), attr(26, vEnum(3))});
    const XP_OBJ_DESCR topmark = describe({object(143), attr(72, vList({3, 1})), attr(135, vEnum(5))});
    const XP_OBJ_DESCR cardinal = describe({object(11), attr(11, vEnum(2))});
    const XP_OBJ_DESCR beacon = describe({object(7), attr(72, vList({3, 1})), attr(1, vEnum(3))});
    // Accented letters are single bytes. Where the next letter is also a hex digit the literal is
    // split, as in "bou\xE9" "e", because a hex escape takes in all the hex digits that follow it.
    // Colours are written by count, held between 1 and 15: a count of 20 gives 15 words, and a
    // count of 0 still gives the first. One colour without a word drops the whole list, so {3, 14}
    // leaves just "installation buoy".
    const Case cases[] = {
        {"English buoy", XP_ENGLISH, 1, buoy(), "red-white lateral buoy (can, i.e. cylindrical shape) "},
        {"French buoy", XP_FRENCH, 1, buoy(), "bou\xE9" "e lat\xE9rale (forme: cylindrique) rouge-blanche "},
        {"German buoy", XP_GERMAN, 1, buoy(), "rote-weisse Lateralboje (Form: zylindrisch) "},
        {"English beacon", XP_ENGLISH, 2, beacon, "red-white lateral beacon (shape: tower)"},
        {"English fog signal", XP_ENGLISH, 9, fog, "a siren as fog signal"},
        {"Italian fog signal", XP_ITALIAN, 9, fog, "segnale da nebbia a sirena"},
        {"English topmark", XP_ENGLISH, 10, topmark, "red-white topmark; shape: cylinder (can)."},
        {"French topmark", XP_FRENCH, 10, topmark, "Voyant rouge-blanc; forme: cylindrique."},
        {"English cardinal buoy", XP_ENGLISH, 12, cardinal, "East cardinal buoy"},
        {"Spanish cardinal buoy", XP_SPANISH, 12, cardinal, "boya cardinal este"},
        {"English cardinal buoy without category", XP_ENGLISH, 12, describe({object(11)}), " cardinal buoy"},
        {"English slot 14", XP_ENGLISH, 14, fog, "having"},
        {"German slot 14: the word of with", XP_GERMAN, 14, fog, "mit"},
        {"Italian slot 14", XP_ITALIAN, 14, fog, "con"},
        {"German slot 15", XP_GERMAN, 15, fog, "mit"},
        {"Spanish slot 15", XP_SPANISH, 15, fog, "y"},
        {"slot 16", XP_ITALIAN, 16, fog, "."},
        {"French slot 21", XP_FRENCH, 21, fog, "un signal de brume"},
        {"slot 00", XP_GERMAN, 0, fog, "Nebelsignal"},
        {"six colours", XP_ENGLISH, 1, describe({object(12), attr(72, vList({1, 2, 3, 4, 5, 6}))}),
         "white-black-red-green-blue-yellow installation buoy"},
        {"a count above 15 writes 15", XP_ENGLISH, 1,
         describe({object(12), attr(72, vList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1, 2}, 20))}),
         "white-black-red-green-blue-yellow-grey-brown-amber-violet-orange-magenta-pink-white-black installation buoy"},
        {"a count of 0 writes the first colour", XP_ENGLISH, 1, describe({object(12), attr(72, vList({3, 1}, 0))}),
         "red installation buoy"},
        {"a colour without a word leaves the colours out", XP_ENGLISH, 1,
         describe({object(12), attr(72, vList({3, 14}))}), "installation buoy"},
        {"colour 0 has no word", XP_FRENCH, 1, describe({object(12), attr(72, vList({0}))}),
         "bou\xE9" "e d'installation"},
        {"a shape without a word", XP_ENGLISH, 1, describe({object(12), attr(72, vList({1})), attr(2, vEnum(9))}),
         "white installation buoy"},
        {"a buoy code of a beacon has no noun", XP_ENGLISH, 1, describe({object(7), attr(72, vList({1}))}), "white "},
        {"CATFOG 11 has no word", XP_ENGLISH, 9, describe({object(56), attr(26, vEnum(11))}), " fog signal"},
        {"CATCAM 5 has no word", XP_ENGLISH, 12, describe({object(11), attr(11, vEnum(5))}), " cardinal buoy"},
        {"TOPSHP 0 has no word", XP_ENGLISH, 10, describe({object(143), attr(72, vList({3})), attr(135, vEnum(0))}),
         "red topmark."},
        {"an unreadable name gives two quotes", XP_ENGLISH, 11,
         describe({object(40), attr(72, vList({2})), attr(109, vText(kUnreadableName))}), "black daymark \"\""},
    };
    for (const Case& c : cases) {
        std::string want = c.text;
        // Among the cases for slot 1, buoy() alone stores four entries (the object, colours, shape
        // and name), so iMaxLines picks it out. Its expected text in the table stops before the
        // quoted name, which depends on the language and is added here once that language is set.
        if (c.slot == 1 && c.d.iMaxLines == 4) {
            xp_SetLanguage(c.lang);
            want += sName();
        }
        EXPECT_EQ(sSlot(c.lang, c.slot, c.d), want) << c.what;
    }
}

// Slot 9 writes nothing when the category is missing, while slot 21 gives the plain words for a
// fog signal. A category that is present but has no word is different: CATFOG 11 in the table
// above gives " fog signal", with its leading blank.
TEST_F(Sentences, FogSignalWithoutCategory) {
    const XP_OBJ_DESCR d = describe({object(56)});
    for (SINT lang = 0; lang < 5; lang++) {
        EXPECT_EQ(sSlot(lang, 9, d, "kept"), "kept") << lang;
        // The two sides may be evaluated in either order. The call on the line above has already
        // set the language, so xp_GetLangString reads the right one both ways.
        EXPECT_EQ(sSlot(lang, 21, d), xp_GetLangString(9)) << lang;
    }
    EXPECT_EQ(sRule(XP_ENGLISH, d), "fog signal");
    EXPECT_EQ(sRule(XP_ENGLISH, describe({object(56), attr(26, vEnum(3))})), "a siren as fog signal");
}

// Checks each slot against lights that carry more or less than it needs. A slot fixes the wording
// by itself: slot 7 says "fixed light" even for the full light, whose character is 2, and slot 19
// says it for a light with no attributes.
TEST_F(Sentences, LightPhrases) {
    struct Case {
        SINT lang, slot;
        XP_OBJ_DESCR d;
        const char* text;
    };
    const XP_OBJ_DESCR full = light({kChar2, kWhiteRedGreen, kPeriod5, kRange105});
    const XP_OBJ_DESCR fixedRange = light({attr(101, vEnum(1)), kWhiteRedGreen, kRange105});
    const XP_OBJ_DESCR char2 = light({kChar2});
    const XP_OBJ_DESCR none = light({});
    // A missing period or range leaves out only the number, so the words around it stay: "with a
    // period of seconds". An infinite period reads the same way, while a negative range keeps its
    // sign. In German the colour endings change with the slot, "weissem" in slot 3 and "weisses"
    // in slot 7. Character 30 has no word and leaves just "light".
    const Case cases[] = {
        {XP_ENGLISH, 3, full, "white-red-green flashing light with a period of 5 seconds and a range of 10.5 miles"},
        {XP_FRENCH, 3, full,
         "un feu \xE0 \xE9" "clats blanc-rouge-vert avec une p\xE9riode de 5 secondes et une port\xE9" "e de 10.5 milles"},
        {XP_SPANISH, 3, full,
         "una luz de destellos blanca-roja-verde con periodo de 5 segundos y alcance de 10.5 millas"},
        {XP_GERMAN, 3, full, "weissem-rotem-gr\xFCnem Blitzfeuer alle 5 Sekunden sichtbar auf 10.5 Meilen"},
        {XP_ITALIAN, 3, full, "luce lampeggiante bianca-rossa-verde di periodo 5 secondi e portata 10.5 miglia"},
        {XP_ENGLISH, 7, fixedRange, "white-red-green fixed light with a range of 10.5 miles"},
        {XP_GERMAN, 7, fixedRange, "weisses-rotes-gr\xFCnes Festfeuer sichtbar auf 10.5 Meilen"},
        {XP_FRENCH, 7, fixedRange, "feu fixe blanc-rouge-vert avec une port\xE9" "e de 10.5 milles"},
        {XP_FRENCH, 4, full, "feu \xE0 \xE9" "clats blanc-rouge-vert avec une p\xE9riode de 5 secondes"},
        {XP_ENGLISH, 18, char2, "flashing light"},
        {XP_GERMAN, 18, char2, "Blitzfeuer"},
        {XP_FRENCH, 18, char2, "feu \xE0 \xE9" "clats"},
        {XP_ITALIAN, 18, char2, "luce lampeggiante"},
        {XP_FRENCH, 19, none, "un feu fixe"},
        {XP_FRENCH, 20, none, "un feu"},
        {XP_SPANISH, 19, none, "una luz fija"},
        {XP_SPANISH, 20, none, "una luz"},
        {XP_ENGLISH, 19, none, "fixed light"},
        {XP_GERMAN, 20, none, "Feuer"},
        {XP_ITALIAN, 19, none, "luce fissa"},
        {XP_ENGLISH, 17, light({attr(101, vEnum(4)), attr(128, vFloat(2.5))}),
         "quick-flashing light with a period of 2.5 seconds"},
        {XP_ENGLISH, 18, light({attr(101, vEnum(25))}), "quick-flashing plus long flashing light"},
        {XP_ENGLISH, 18, light({attr(101, vEnum(21))}), "occulting alternating light"},
        {XP_ENGLISH, 18, light({attr(101, vEnum(17))}), "occulting alternating light"},
        {XP_ENGLISH, 18, light({attr(101, vEnum(30))}), "light"},
        {XP_ENGLISH, 17, light({kChar2, attr(128, vFloat(2.25))}), "flashing light with a period of 2.3 seconds"},
        {XP_ENGLISH, 17, light({kChar2, attr(128, vFloat(0.25))}), "flashing light with a period of 0.3 seconds"},
        {XP_ENGLISH, 5, light({kChar2, kWhiteRedGreen, attr(142, vFloat(-2.5))}),
         "white-red-green flashing light with a range of -2.5 miles"},
        {XP_ENGLISH, 17, light({kChar2, attr(128, vFloat(1.0 / 0.0))}), "flashing light with a period of seconds"},
        // Slots leave out only what is missing; 17 and 18 never phrase the range, 07 never the period.
        {XP_ENGLISH, 3, light({kChar2}), "flashing light with a period of seconds and a range of miles"},
        {XP_GERMAN, 3, light({kWhiteRedGreen}), "weissem-rotem-gr\xFCnem  alle Sekunden sichtbar auf Meilen"},
        {XP_ENGLISH, 17, full, "flashing light with a period of 5 seconds"},
        {XP_ENGLISH, 7, full, "white-red-green fixed light with a range of 10.5 miles"},
        {XP_ITALIAN, 5, full, "luce lampeggiante bianca-rossa-verde di portata 10.5 miglia"},
        {XP_SPANISH, 6, full, "luz de destellos blanca-roja-verde"},
        {XP_GERMAN, 17, full, "Blitzfeuer alle 5 Sekunden"},
    };
    for (const Case& c : cases) EXPECT_EQ(sSlot(c.lang, c.slot, c.d), c.text) << c.lang << " slot " << c.slot;
}

TEST_F(Sentences, LightNumbers) {
    struct Case {
        double d;
        const char* text;
    };
    const Case cases[] = {{5, "5"},       {10.5, "10.5"},  {2.25, "2.3"},   {0.05, "0.1"},
                          {-3, "-3"},     {0.04, "0.0"},   {2.5, "2.5"},    {3e9, "3000000000.0"}, {0, "0"}};
    for (const Case& c : cases) {
        char text[XP_TEXT_BUFFER];
        xp_FormatLightNumber(c.d, text);
        EXPECT_EQ(std::string(text), c.text) << c.d;
    }
}

// Without a character the rule takes slot 20, whatever else is stored. A fixed light with colours
// takes 7 if it has a range and 8 if not, and without colours it takes 19. Other characters with
// colours take 3 for period and range, 4 for period, 5 for range and 6 for neither. Without
// colours they take 17 with a period and 18 without, so a light with just character and range does
// not state its range.
TEST_F(Sentences, LightRuleChoosesTheSlot) {
    const Entry fixed = attr(101, vEnum(1));
    struct Case {
        XP_OBJ_DESCR d;
        SINT slot;  // -1: the default rule
    };
    // An empty colour list is not the same as no colour list. Together with a character it sends
    // the light to the default rule, which gives the class text alone. Without a character it
    // makes no difference, and slot 20 is still used.
    const Case cases[] = {
        {light({kWhiteRedGreen, kPeriod5, kRange105}), 20},
        {light({attr(72, vList({1}, 0))}), 20},
        {light({fixed, kWhiteRedGreen, kRange105, kPeriod5}), 7},
        {light({fixed, kWhiteRedGreen}), 8},
        {light({fixed, kPeriod5}), 19},
        {light({kChar2, kWhiteRedGreen, kPeriod5, kRange105}), 3},
        {light({kChar2, kWhiteRedGreen, kPeriod5}), 4},
        {light({kChar2, attr(72, vList({3})), kRange105}), 5},
        {light({kChar2, kWhiteRedGreen}), 6},
        {light({kChar2, kPeriod5, kRange105}), 17},
        {light({kChar2, kRange105}), 18},
        {light({kChar2, attr(72, vList({1}, 0)), kPeriod5}), -1},
        {light({fixed, attr(72, vList({1}, 0))}), -1},
    };
    for (SINT lang = 0; lang < 5; lang++) {
        for (const Case& c : cases) {
            // The class text is read in the language set at that moment, and nothing on this path
            // sets it. It comes from the earlier cases of the same pass through sSlot and sRule,
            // so the first case of the table must be one with a slot.
            const std::string want = c.slot >= 0 ? sSlot(lang, c.slot, c.d) : std::string(xp_ch2_GetS57CodeTextShortDescription(71));
            EXPECT_EQ(sRule(lang, c.d), want) << lang << " slot " << c.slot;
        }
    }
}

// A rule uses its phrase only when the attributes it needs are there: colours for buoys, beacons
// and daymarks, the category for cardinal marks, both shape and colours for topmarks. Otherwise
// the class text with its capital letter is used, plus the quoted name if there is one, and the
// rest is dropped: the unpainted buoy loses its shape. A colour list with a count of 0 counts as
// missing here, although the slot 1 constructor would write its first colour.
TEST_F(Sentences, NavaidRulesFallBackToTheDefault) {
    struct Case {
        const char* what;
        XP_OBJ_DESCR d;
        std::string text;
    };
    const Case cases[] = {
        {"buoy without colour, named", describe({object(14), attr(2, vEnum(2)), attr(109, vText(kNameId))}),
         "Lateral buoy " + kN},
        {"beacon with an empty colour list", describe({object(7), attr(72, vList({3}, 0))}), "Lateral beacon"},
        {"daymark with colour", describe({object(40), attr(72, vList({3}))}), "red daymark"},
        {"daymark without colour", describe({object(40)}), "Daymark"},
        {"cardinal beacon", describe({object(5), attr(11, vEnum(1))}), "North cardinal beacon"},
        {"cardinal beacon without category", describe({object(5)}), "Cardinal beacon"},
        {"topmark without shape", describe({object(143), attr(72, vList({3}))}), "Topmark"},
        {"topmark without colour", describe({object(143), attr(135, vEnum(5))}), "Topmark"},
    };
    for (const Case& c : cases) EXPECT_EQ(sRule(XP_ENGLISH, c.d), c.text) << c.what;
}

// A sentence is the text of the rule with its first letter raised and a full stop added. The stop
// is added even to an empty text, which is why object 83 gives just ".". The light float follows
// the default rule although it has a colour, so its colour is not mentioned.
TEST_F(Sentences, SingleObjectSentences) {
    struct Case {
        const char* what;
        XP_OBJ_DESCR d;
        std::string text;
    };
    const Case cases[] = {
        {"lateral buoy", describe({object(14), attr(72, vList({3, 1}))}), "Red-white lateral buoy."},
        {"data quality object", describe({object(83), attr(72, vList({3, 1}))}), "."},
        {"panoramic photo: the default rule", describe({object(215)}), "Panoramic Photo."},
        {"light float with a name, whatever it has",
         describe({object(72), attr(72, vList({3})), attr(109, vText(kNameId))}), "Light float " + kN + "."},
        {"a light with an empty colour list", describe({object(71), kChar2, attr(72, vList({}, 0))}), "Light."},
    };
    for (const Case& c : cases) EXPECT_EQ(sSentence(XP_ENGLISH, c.d), c.text) << c.what;
}

TEST_F(Sentences, ObjectClassRules) {
    // The language has to be set before the table is built, because the expected texts are looked
    // up while its rows are initialised.
    xp_SetLanguage(XP_ENGLISH);
    // Asks the library for the words of a value, so the table checks the order, brackets and
    // separators of a rule and does not depend on the wording. The buffer starts empty, so a value
    // for which nothing is written reads as "".
    auto value = [](SINT object, SINT attribute, const XP_OBJECT_VALUE& v) {
        char text[XP_TEXT_BUFFER] = {};
        xp_getstring_from_attrib_value(object, attribute, &v, text);
        return std::string(text);
    };
    struct Case {
        const char* what;
        XP_OBJ_DESCR d;
        std::string text;
    };
    // The rule sets the order, not the storage: the restricted area stores attribute 52 first but
    // prints 120 first. Some rules hang on one leading attribute, and without it the whole bracket
    // goes: a wreck without category loses its sounding, and a bridge without 146 loses its other
    // clearance. Lengths print whole or with two decimals, 20 as "20" and 12.5 as "12.50". In
    // "5-10 metres m" the word comes from attribute 84 and the "m" from the unit.
    const Case cases[] = {
        {"restricted area: restriction first", describe({object(120), attr(52, vEnum(9)), attr(120, vEnum(7))}),
         "Restricted area (" + value(120, 120, vEnum(7)) + ", " + value(120, 52, vEnum(9)) + ")"},
        {"anchorage area with its category only", describe({object(1), attr(7, vEnum(2)), attr(109, vText(kNameId))}),
         "Anchorage area " + kN + " (" + value(1, 7, vEnum(2)) + ")"},
        {"anchorage area with neither", describe({object(1)}), "Anchorage area"},
        {"depth area without DRVAL1", describe({object(41), attr(83, vFloat(10), 2)}), "Depth area"},
        {"depth area", describe({object(41), attr(82, vFloat(5), 2), attr(83, vFloat(10), 2), attr(84, vEnum(1))}),
         "Depth area (5-10 metres m)"},
        {"landmark with its category", describe({object(76), attr(36, vEnum(3)), attr(109, vText(kNameId))}),
         value(76, 36, vEnum(3)) + " " + kN},
        {"landmark with its function only", describe({object(76), attr(89, vEnum(2))}),
         "Landmark (" + value(76, 89, vEnum(2)) + ")"},
        {"wreck", describe({object(159), attr(70, vEnum(2)), attr(143, vFloat(12.5), 2), attr(109, vText(kNameId))}),
         "Wreck " + kN + " (" + value(159, 70, vEnum(2)) + ", " + xp_GetExtendS57AttributeEncodingText(143) +
             ":12.50 m)"},
        {"wreck without category", describe({object(159), attr(143, vFloat(12.5), 2)}), "Wreck"},
        {"obstruction with water level",
         describe({object(96), attr(42, vEnum(1)), attr(143, vFloat(3), 2), attr(151, vEnum(3))}),
         "Obstruction (" + value(96, 42, vEnum(1)) + ", " + xp_GetExtendS57AttributeEncodingText(143) + ":3 m, " +
             value(96, 151, vEnum(3)) + ")"},
        {"pile with category", describe({object(101), attr(47, vEnum(2))}), "Pile (" + value(101, 47, vEnum(2)) + ")"},
        {"bridge with both clearances",
         describe({object(17), attr(146, vFloat(20), 2), attr(92, vFloat(30.5), 2)}),
         std::string("Bridge (") + xp_GetExtendS57AttributeEncodingText(146) + ":20 m, " +
             xp_GetExtendS57AttributeEncodingText(92) + ":30.50 m)"},
        {"bridge without VERCLR", describe({object(17), attr(92, vFloat(30), 2)}), "Bridge"},
        {"overhead cable", describe({object(25), attr(146, vFloat(12), 2)}),
         std::string("Overhead cable (") + xp_GetExtendS57AttributeEncodingText(146) + ":12 m)"},
        {"mooring with category", describe({object(94), attr(39, vEnum(3)), attr(109, vText(kNameId))}),
         value(94, 39, vEnum(3)) + " " + kN},
        {"airport (rule 31)", describe({object(4), attr(8, vEnum(1))}), value(4, 8, vEnum(1))},
        {"canal (rule 32)", describe({object(22), attr(12, vEnum(2))}), "Canal (" + value(22, 12, vEnum(2)) + ")"},
        {"depth contour", describe({object(42), attr(138, vFloat(20), 2), attr(84, vEnum(1))}),
         "Depth contour (20 " + value(42, 84, vEnum(1)) + " m)"},
        {"land elevation without units", describe({object(75), attr(85, vFloat(12), 2)}), "Land elevation (12 m)"},
        {"rock awash", describe({object(154), attr(151, vEnum(4))}), "Rocks (" + value(154, 151, vEnum(4)) + ")"},
        {"rock always dry", describe({object(154), attr(151, vEnum(2))}), "Rocks"},
        {"data quality", describe({object(85)}), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(sRule(XP_ENGLISH, c.d), c.text) << c.what;
}

TEST_F(Sentences, PortServiceGuideAddress) {
    struct Case {
        XP_OBJ_DESCR d;
        std::string text;
    };
    // The name appears without quotes, and the parts follow the order of the rule: in the second
    // case 202 is stored first but printed last. The " - " stands between 221 and 202; after 106
    // there is just a blank. With no parts the address is empty.
    const Case cases[] = {
        {describe({object(214), attr(109, vText(kNameId)), attr(221, vString("555 0101")), attr(202, vString("00100"))}),
         "Stake, pole, perch, post 555 0101 - 00100"},
        {describe({object(214), attr(202, vString("Z1")), attr(224, vText(5)), attr(106, vString("FI"))}),
         std::string(xp_ch2_GetResourceTextSystem(5)) + " FI Z1"},
        {describe({object(214)}), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(sRule(XP_ENGLISH, c.d), c.text);
    // The address keeps the case of its first letter, and the detailed lines have no label.
    char line[XP_TEXT_BUFFER];
    // Entry 1 of this case is the first attribute after the object, 202 with "Z1". The single
    // leading blank is all that comes before the text.
    xp_GetDetailedLanguageStrings(&cases[1].d, 1, 0, line);
    EXPECT_EQ(std::string(line), " Z1");
}

// Calls the phrase functions with hand-made arguments, apart from the rules that normally fill
// them. The class name comes from the object argument and not from the description, so phrase 09
// can write "Lateral buoy" although d holds object 41.
TEST_F(Sentences, LanguageIndependentPhrases) {
    xp_SetLanguage(XP_ENGLISH);
    const XP_OBJ_DESCR d = describe({object(41), attr(82, vFloat(5), 2), attr(151, vEnum(4)), attr(36, vEnum(1))});
    const XP_OBJECT_VALUE two = vEnum(2);
    // The first member says whether a value is present and the second is the attribute code. The
    // value is held by pointer, so `two` has to live as long as the phrases that use it.
    const XP_PHRASE_ATTRIB cat{1, 47, &two, 0};
    const XP_PHRASE_ATTRIB absent{0, 47, nullptr, 0};
    // Phrase 09 stops the text at 1020 characters. "Lateral buoy" has 12 characters, and 14 with
    // the blank and opening quote, so 1020 - 14 = 1006 characters of the name fit before the
    // closing quote. A name that begins with a quote gets no blank and no added quotes, which
    // leaves it 1020 - 12 = 1008 characters.
    const std::string big(2000, 'x');
    const std::string quoted = "\"" + big;
    struct Case {
        const char* what;
        XP_LANG_PHRASE phrase;
        SINT object;
        const char* name;
        const XP_PHRASE_ATTRIB *a, *b, *c;
        std::string text;
    };
    char meaning[XP_TEXT_BUFFER] = {};
    xp_getstring_from_attrib_value(101, 47, &two, meaning);
    // Phrase 05 drops its bracket when the value is absent, but phrase 06 writes "Pile ()" when
    // both are, so its caller has to check that one of them is there. Phrase 04 without a value
    // keeps the blank before the name. Phrase 11 looks for attribute 151 under the object it is
    // asked about: d has it under 41, so asking for 154 gives plain "Rocks".
    const Case cases[] = {
        {"09 named", xp_lang_idependent_phrase09, 14, "Alpha", nullptr, nullptr, nullptr, "Lateral buoy \"Alpha\""},
        {"09 quoted name", xp_lang_idependent_phrase09, 14, "\"Alpha\"", nullptr, nullptr, nullptr,
         "Lateral buoy\"Alpha\""},
        {"09 empty name", xp_lang_idependent_phrase09, 14, "", nullptr, nullptr, nullptr, "Lateral buoy \"\""},
        {"09 name of 2000", xp_lang_idependent_phrase09, 14, big.c_str(), nullptr, nullptr, nullptr,
         "Lateral buoy \"" + big.substr(0, 1020 - 14) + "\""},
        {"09 quoted name of 2001", xp_lang_idependent_phrase09, 14, quoted.c_str(), nullptr, nullptr, nullptr,
         "Lateral buoy" + quoted.substr(0, 1020 - 12)},
        {"05 pile", xp_lang_idependent_phrase05, 101, nullptr, &cat, nullptr, nullptr,
         std::string("Pile (") + meaning + ")"},
        {"05 without value", xp_lang_idependent_phrase05, 101, nullptr, &absent, nullptr, nullptr, "Pile"},
        {"06 second only", xp_lang_idependent_phrase06, 101, nullptr, &absent, &cat, nullptr,
         std::string("Pile (") + meaning + ")"},
        {"06 neither", xp_lang_idependent_phrase06, 101, nullptr, &absent, &absent, nullptr, "Pile ()"},
        {"04 name only", xp_lang_idependent_phrase04, 101, "A", &absent, nullptr, nullptr, " \"A\""},
        {"10 all", xp_lang_idependent_phrase10, 101, "A", &cat, &cat, nullptr,
         std::string(meaning) + " \"A\" (" + meaning + ")"},
        {"12 value", xp_lang_idependent_phrase12, 101, nullptr, &cat, nullptr, nullptr, meaning},
        {"12 nothing", xp_lang_idependent_phrase12, 101, nullptr, &absent, nullptr, nullptr, ""},
        {"08", xp_lang_idependent_phrase08, 101, "A", &cat, nullptr, nullptr, ""},
        {"11 rocks of a code without WATLEV", xp_lang_idependent_phrase11, 154, nullptr, nullptr, nullptr, nullptr,
         "Rocks"},
    };
    for (const Case& c : cases) {
        char text[XP_TEXT_BUFFER];
        // The buffer has no terminator and no empty start. A phrase therefore has to write from
        // the front and end the text itself, also where the expected result is empty.
        memset(text, '#', sizeof text);
        EXPECT_EQ(c.phrase(c.object, &d, c.name, c.a, c.b, c.c, text), XP_SUCCESS) << c.what;
        EXPECT_EQ(std::string(text), c.text) << c.what;
    }
    // Rocks in every language.
    const char* rocks[] = {"Rocks", "Rochers", "Rocas", "Steine", "Scogli"};
    // The language number is the index into the words: 0 English, 1 French, 2 Spanish, 3 German, 4
    // Italian.
    for (SINT lang = 0; lang < 5; lang++) {
        xp_SetLanguage(lang);
        char text[XP_TEXT_BUFFER];
        xp_lang_idependent_phrase11(154, &d, nullptr, nullptr, nullptr, nullptr, text);
        EXPECT_EQ(std::string(text), rocks[lang]);
    }
}

// Buoy red-white with a red flashing light (period and range), a siren and a topmark.
XP_OBJ_DESCR group(bool light, bool fog, bool topmark, UINT16 master = 14) {
    XP_OBJ_DESCR d = describe({object(master), attr(72, vList({3, 1}))});
    // Each call starts with an object, so the attributes behind it belong to that slave. This
    // keeps the red of the light apart from the red-white of the buoy.
    auto add = [&](std::initializer_list<Entry> l) {
        for (const Entry& e : l) xp_store_attributes(&d, e.kind, e.code, &e.value);
    };
    // The flags and the count are set by hand, and the sentence rule looks at both. The count is
    // the sum of the three flags, 3 for a full group. Tests change it afterwards to describe a
    // slave that has no flag.
    XP_MASTER_RELATION_INFO& r = d.sMasterRelationInfo;
    r.isMaster = 1;
    if (light) add({object(71), kChar2, attr(72, vList({3})), kPeriod5, kRange105});
    if (fog) add({object(56), attr(26, vEnum(3))});
    if (topmark) add({object(143), attr(72, vList({3, 1})), attr(135, vEnum(5))});
    r.isLightPresent = light;
    r.isFogSignalPresent = fog;
    r.isTopMarkPresent = topmark;
    r.ucNoofSlaves = (UCHAR)(light + fog + topmark);
    return d;
}

TEST_F(Sentences, MasterSlaveSentences) {
    XP_OBJ_DESCR wreck = group(false, false, false);
    const XP_OBJECT_VALUE none{};
    // The wreck point has no flag of its own. It shows as an object with code 213 together with a
    // slave count of 1 while the three flags are clear.
    xp_store_attributes(&wreck, XP_KIND_OBJECT, 213, &none);
    wreck.sMasterRelationInfo.ucNoofSlaves = 1;
    XP_OBJ_DESCR daymark = group(false, false, true, 40);
    const std::string light = "red flashing light with a period of 5 seconds and a range of 10.5 miles";
    struct Case {
        const char* what;
        SINT lang;
        XP_OBJ_DESCR d;
        std::string text;
    };
    // Light and fog signal join the sentence of the master through the connecting word, "having"
    // in English and "mit" in German, with "and" between them when both are there. The topmark
    // follows as a sentence of its own; its phrase already ends in a full stop, so no second one
    // is added. The wreck point text comes after the full stop of the master and gets none itself.
    const Case cases[] = {
        {"full group", XP_ENGLISH, group(true, true, true),
         "Red-white lateral buoy having " + light +
             " and a siren as fog signal. Red-white topmark; shape: cylinder (can)."},
        {"light and topmark", XP_ENGLISH, group(true, false, true),
         "Red-white lateral buoy having " + light + ". Red-white topmark; shape: cylinder (can)."},
        {"fog signal and topmark", XP_ENGLISH, group(false, true, true),
         "Red-white lateral buoy having a siren as fog signal. Red-white topmark; shape: cylinder (can)."},
        {"light and fog signal", XP_ENGLISH, group(true, true, false),
         "Red-white lateral buoy having " + light + " and a siren as fog signal."},
        {"light", XP_ENGLISH, group(true, false, false), "Red-white lateral buoy having " + light + "."},
        {"fog signal", XP_ENGLISH, group(false, true, false), "Red-white lateral buoy having a siren as fog signal."},
        {"no slaves", XP_ENGLISH, group(false, false, false), "Red-white lateral buoy."},
        {"daymark with a topmark", XP_ENGLISH, daymark, "Red-white daymark. Red-white topmark; shape: cylinder (can)."},
        {"wreck point", XP_ENGLISH, wreck, std::string("Red-white lateral buoy. ") + xp_ch2_GetS57CodeTextShortDescription(213)},
        {"German connective", XP_GERMAN, group(false, true, false),
         "Rote-weisse Lateralboje mit einer Sirene als Nebelsignal."},
    };
    for (const Case& c : cases) EXPECT_EQ(sSentence(c.lang, c.d), c.text) << c.what;

    // A light and a wreck point, or two lights: no rule, the buffer keeps its text.
    XP_OBJ_DESCR noRule = group(true, false, false);
    // One flag with a count of 2 says that there is a second slave of another kind or a second
    // light, and no sentence form covers that.
    noRule.sMasterRelationInfo.ucNoofSlaves = 2;
    char text[XP_TEXT_BUFFER] = "kept";
    ULONG abbreviated = 7;
    EXPECT_EQ(xp_GetNaturalLanguageString_MasterSlaveObject(&noRule, text), XP_SUCCESS);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(xp_GetNaturalLanguageString(&noRule, text, &abbreviated), XP_SUCCESS);
    // The outer function still raises the first letter of whatever the buffer holds, but adds no
    // full stop. It reports success as well, so a caller cannot tell this case by the result and
    // should pass in a buffer that already holds a valid string.
    EXPECT_STREQ(text, "Kept");
}

TEST_F(Sentences, LongNamesCutTheSentence) {
    // A name of 1023 characters in every member: every text ends within its buffer.
    std::string longName(1023, 'n');
    // The group carries no name, so this part checks only that the longest kind of sentence stays
    // under 1024 characters. The long name goes to phrase 01 below.
    XP_OBJ_DESCR d = group(true, true, true);
    char text[XP_TEXT_BUFFER];
    ULONG abbreviated;
    EXPECT_EQ(xp_GetNaturalLanguageString(&d, text, &abbreviated), XP_SUCCESS);
    EXPECT_LT(strlen(text), 1024u);
    char phrase[XP_TEXT_BUFFER];
    EXPECT_EQ(xp_lang_idependent_phrase01(159, &d, longName.c_str(), nullptr, nullptr, nullptr, phrase), XP_SUCCESS);
    // The phrase fills up to 1023 characters. The opening "Wreck \"" takes 7 of them, leaving 1016
    // for a name of 1023, so the text has to be cut.
    EXPECT_EQ(strlen(phrase), 1023u);
    EXPECT_EQ(std::string(phrase).substr(0, 7), "Wreck \"");
}

TEST_F(Sentences, DetailedLines) {
    // With 2 as the last argument lengths are given in feet: 12.5 m × 3.2808 = 41.01 ft. The other
    // tests pass 1 and get "12.50 m" for the same value.
    xp_Init(XP_ENGLISH, nullptr, nullptr, nullptr, 2);
    // The order fixes the entry numbers used below: 0 the object, 1 the sounding, 2 the colours, 3
    // the category, 4 and 5 the two entries without a value, 6 the name. Entries 4 and 5 are
    // written out because attr() sets the attribute kind; their text ids do not show in the lines.
    const XP_OBJ_DESCR wreck =
        describe({object(159), attr(143, vFloat(12.5), 2), attr(72, vList({3, 1})), attr(70, vEnum(2)),
                  {XP_KIND_NOT_AVAILABLE, 36, vText(1)}, {XP_KIND_UNKNOWN, 36, vText(2)}, attr(109, vText(kNameId))});
    const std::string valsou = xp_GetExtendS57AttributeEncodingText(143);
    const std::string colour = xp_GetExtendS57AttributeEncodingText(72);
    struct Case {
        SINT entry, position;
        std::string text;
    };
    // The position picks one value from a list, so the colours take one line each. A position past
    // the end or below zero gives "Data not available", the same words as for an entry of the
    // not-available kind. The object line has neither label nor indent, and the name appears
    // without the quotes it has in sentences.
    const Case cases[] = {
        {0, 0, "Wreck"},
        {1, 0, "  " + valsou + ": 41.01 ft"},
        {2, 0, "  " + colour + ": Red"},
        {2, 1, "  " + colour + ": White"},
        {2, 2, "  " + colour + ": Data not available"},
        {2, -99, "  " + colour + ": Data not available"},
        {4, 0, std::string("  ") + xp_GetExtendS57AttributeEncodingText(36) + ": Data not available"},
        {5, 0, std::string("  ") + xp_GetExtendS57AttributeEncodingText(36) + ": Unknown"},
        {6, 0, std::string("  ") + xp_GetExtendS57AttributeEncodingText(109) + ": Stake, pole, perch, post"},
    };
    for (const Case& c : cases) {
        char line[XP_TEXT_BUFFER];
        EXPECT_EQ(xp_GetDetailedLanguageStrings(&wreck, c.entry, c.position, line), XP_SUCCESS);
        EXPECT_EQ(std::string(line), c.text) << c.entry << " at " << c.position;
    }
}

TEST_F(Sentences, LineLayout) {
    struct Case {
        const char* label;
        size_t length;
        SINT indent, size;
        std::string line;
    };
    const std::string t1019(1019, 't');
    // Without a label the line gets as many blanks as the indent. With one it gets one more, and a
    // negative indent counts as 0. A text of 1019 characters still fits, but 1020 empties the line
    // altogether instead of being cut. In the buffer of 12, the 3 blanks, "Colour" and ": " make 3
    // + 6 + 2 = 11 characters, so with the terminator nothing is left for the text.
    const Case cases[] = {
        {nullptr, 1019, 1, 1024, " " + t1019},
        {nullptr, 1020, 1, 1024, ""},
        {"Colour", 3, 1, 1024, "  Colour: ttt"},
        {"Colour", 3, 0, 1024, " Colour: ttt"},
        {"Colour", 3, -4, 1024, " Colour: ttt"},
        {"Colour", 5, 2, 12, "   Colour: "},  // the line is cut to its buffer
        {nullptr, 0, 0, 1024, ""},
    };
    for (const Case& c : cases) {
        char line[XP_TEXT_BUFFER];
        // Filling the buffer first shows that even the empty lines are written and terminated by
        // the function.
        memset(line, '#', sizeof line);
        const std::string text(c.length, 't');
        EXPECT_EQ(xp_FormatLineString(c.label, text.c_str(), c.indent, line, c.size), XP_SUCCESS);
        EXPECT_EQ(std::string(line), c.line) << c.length << " indent " << c.indent;
    }
}

}  // namespace

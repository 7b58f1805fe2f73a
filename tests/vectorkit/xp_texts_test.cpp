// The descriptions' texts in five languages: look-ups by identifier, object and attribute code, the
// word tables, the tables' own soundness, and the English value meanings against gdal-data's S-57
// catalogue.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "vectorkit/gp2chart_tables.h"
#include "vectorkit/xp_descr.h"

namespace {

// The code also serves as index into the five expected texts of a case, so those stand in the
// order English, French, Spanish, German, Italian.
struct Language {
    SINT code;
    const char* name;
    const char* const* words;
    const char* const* names;
    const char* const* texts;
};
// English has to stay first, because the table check takes its reference from element 0.
const Language kLanguages[] = {
    {XP_ENGLISH, "English", xp_EnglishTable, xp_EnglishAttributeTable, xp_EnglishSystemTextResourcesTable},
    {XP_FRENCH, "French", xp_FrenchTable, xp_FrenchAttributeTable, xp_FrenchSystemTextResourcesTable},
    {XP_SPANISH, "Spanish", xp_SpanishTable, xp_SpanishAttributeTable, xp_SpanishSystemTextResourcesTable},
    {XP_GERMAN, "German", xp_GermanTable, xp_GermanAttributeTable, xp_GermanSystemTextResourcesTable},
    {XP_ITALIAN, "Italian", xp_ItalianTable, xp_ItalianAttributeTable, xp_ItalianSystemTextResourcesTable},
};

// The chosen language is shared state that outlives a test. The fixture therefore starts from
// English and returns to it, even when a test has switched language or single tables.
struct English : ::testing::Test {
    void SetUp() override { xp_Init(XP_ENGLISH, nullptr, nullptr, nullptr, 1); }
    void TearDown() override { xp_SetLanguage(XP_ENGLISH); }
};

std::string str(const char* p) {
    return p ? std::string(p) : std::string("(null)");
}

TEST(XpTexts, TellingRowsInEveryLanguage) {
    struct Case {
        const char* what;
        // The look-up is kept as a function because it has to run again after each change of
        // language; a stored pointer would keep showing the text of the first one.
        std::function<const char*()> get;
        const char* texts[5];
    };
    // The texts are Latin-1 bytes. A literal is split after an escape such as \xC7 when the next
    // letter is a hex digit, since the escape would otherwise swallow it. Sums such as 117 + 13
    // give a word's number as the start of a group plus a position.
    const Case cases[] = {
        {"entry 1", [] { return xp_ch2_GetResourceTextSystem(0); },
         {"ERROR TEXT (ENGLISH)", "ERREUR DANS LE TEXTE (FRAN\xC7" "AIS)", "ERROR TEXTO (ESPA\xD1OL)",
          "Fehlerbeschreibung (Deutsch)", "ERRORE NEL TESTO (ITALIANO)"}},
        {"not available", [] { return xp_ch2_GetAttributeEnumText(1, 254); },
         {"Data not available", "Donn\xE9" "e non disponible", "Datos no disponibles", "Keine Daten verf\xFCgbar",
          "Nessun dato disponibile"}},
        {"unknown", [] { return xp_ch2_GetAttributeEnumText(1, 255); },
         {"Unknown", "Inconnu", "Desconocido", "Unbekannt", "Sconosciuto"}},
        {"light", [] { return xp_ch2_GetS57CodeTextShortDescription(71); },
         {"Light", "Feu", "Luz", "Leuchtfeuer", "Fanale"}},
        {"invalid feature", [] { return xp_ch2_GetS57CodeTextShortDescription(0); },
         {"Invalid feature", "Objet non valable", "Objeto no v\xE1lido", "ung\xFCltiges Kennzeichen",
          "Oggetto non valido"}},
        {"port service guide", [] { return xp_ch2_GetS57CodeTextShortDescription(214); },
         {"Port Service Guide", "Port Service Guide", "Port Service Guide", "Port Service Guide",
          "Port Service Guide"}},
        {"panoramic photo", [] { return xp_ch2_GetS57CodeTextShortDescription(215); },
         {"Panoramic Photo", "Panoramic Photo", "Panoramic Photo", "Panoramic Photo", "Panoramic Photo"}},
        {"rocks", [] { return xp_GetLangSystemTextResourcesString(1408); },
         {"Rocks", "Rochers", "Rocas", "Steine", "Scogli"}},
        {"word 12", [] { return xp_GetLangString(12); }, {"having", "ayant", "habiente", "-", "-"}},
        {"word 13", [] { return xp_GetLangString(13); }, {"with", "avec", "con", "mit", "con"}},
        {"word 14", [] { return xp_GetLangString(14); }, {"and", "et", "y", "-", "e"}},
        {"word 15", [] { return xp_GetLangString(15); }, {"-", "un", "una", "-", "di"}},
        {"buoy 13", [] { return xp_GetLangString(117 + 13); },
         {"caution buoy", "bou\xE9" "e de prudence", "boya de precauci\xF3n", "Warnungsboje", "boa di precauzione"}},
        {"super-buoy", [] { return xp_GetLangString(149 + 7); },
         {"(super-buoy)", "(g\xE9" "ante)", "(superboya)", "(Grossform)", "(super boa)"}},
        {"west", [] { return xp_GetLangString(138 + 4); }, {"West", "Ouest", "oeste", "West", "ovest"}},
        {"topmark cone", [] { return xp_GetLangString(165); },
         {"; shape: cone, point up", "; forme: c\xF4ne, pointe en haut", "; forma: cono con punta hacia arriba",
          ";Spitzform: Spitze nach oben", "; forma: cono con punta verso l'alto"}},
    };
    for (const Language& l : kLanguages) {
        xp_SetLanguage(l.code);
        for (const Case& c : cases) EXPECT_EQ(str(c.get()), c.texts[l.code]) << l.name << ": " << c.what;
    }
    // This test does not use the fixture, so it has to set English back itself for the tests after
    // it.
    xp_SetLanguage(XP_ENGLISH);
}

TEST(XpTexts, FrenchValueOfBeaconShape) {
    xp_SetLanguage(XP_FRENCH);
    // EXPECT lets the test go on to the reset below after a mismatch; an ASSERT would return and
    // leave French selected.
    EXPECT_EQ(str(xp_ch2_GetAttributeEnumText(1, 1)), "Pieu, poteau, perche");
    xp_SetLanguage(XP_ENGLISH);
}

// Null means that the attribute or value has no enumeration text, as for value 0 or code 400.
// Numbers outside a text table give an empty string instead. Values 254 and 255 have fixed
// meanings shared by the attributes.
TEST_F(English, Lookups) {
    struct Case {
        const char* what;
        const char* got;
        const char* want;
    };
    // Object codes lead to pairs of identifiers, short text first and detailed text second. Code
    // 160 shares the pair of code 200, as 1332 + 2 * 160 and 1252 + 2 * 200 are both 1652, so it
    // reads "Addresses". The last pair, for code 216, is 1684 and 1685, which makes 1686 the first
    // identifier out of range.
    const Case cases[] = {
        {"BCNSHP 1", xp_ch2_GetAttributeEnumText(1, 1), "Stake, pole, perch, post"},
        {"BCNSHP 254", xp_ch2_GetAttributeEnumText(1, 254), "Data not available"},
        {"BCNSHP 255", xp_ch2_GetAttributeEnumText(1, 255), "Unknown"},
        {"BCNSHP 0", xp_ch2_GetAttributeEnumText(1, 0), nullptr},
        {"CALSGN", xp_ch2_GetAttributeEnumText(5, 1), nullptr},
        {"CAT_TS, no values", xp_ch2_GetAttributeEnumText(6, 1), nullptr},
        {"code 0", xp_ch2_GetAttributeEnumText(0, 1), nullptr},
        {"code 400", xp_ch2_GetAttributeEnumText(400, 1), nullptr},
        {"COLOUR 3", xp_ch2_GetAttributeEnumText(72, 3), "Red"},
        {"catsub 14", xp_ch2_GetAttributeEnumText(205, 14), "*"},
        {"cloday 7", xp_ch2_GetAttributeEnumText(207, 7), "Saturday"},
        {"catser 1", xp_ch2_GetAttributeEnumText(204, 1), "Ship building & repairing"},
        {"navpur 4", xp_ch2_GetAttributeEnumText(198, 4), "Should not be used in conjuction with a cont. PS"},
        {"past the last group", xp_ch2_GetAttributeEnumText(207, 100), ""},
        {"short 214", xp_ch2_GetS57CodeTextShortDescription(214), "Port Service Guide"},
        {"short 216", xp_ch2_GetS57CodeTextShortDescription(216), "Unknown code"},
        {"short 217", xp_ch2_GetS57CodeTextShortDescription(217), "Unknown code"},
        {"short 255", xp_ch2_GetS57CodeTextShortDescription(255), "Unknown code"},
        {"short -1", xp_ch2_GetS57CodeTextShortDescription(-1), ""},
        {"short 159", xp_ch2_GetS57CodeTextShortDescription(159), "Wreck"},
        {"short 160, on the pair of 200", xp_ch2_GetS57CodeTextShortDescription(160), "Addresses"},
        {"short 204, blank-ended", xp_ch2_GetS57CodeTextShortDescription(204), "Traffic area "},
        {"detailed 71", xp_ch2_GetS57CodeTextDetailedDescription(71), ""},
        {"detailed 216", xp_ch2_GetS57CodeTextDetailedDescription(216), ""},
        {"attribute 72", xp_GetExtendS57AttributeEncodingText(72), "Colour"},
        {"attribute 1", xp_GetExtendS57AttributeEncodingText(1), "Beacon shape"},
        {"attribute 226", xp_GetExtendS57AttributeEncodingText(226), "State Name"},
        {"attribute 0", xp_GetExtendS57AttributeEncodingText(0), ""},
        {"attribute 227", xp_GetExtendS57AttributeEncodingText(227), ""},
        {"attribute 228", xp_GetExtendS57AttributeEncodingText(228), ""},
        {"attribute 999", xp_GetExtendS57AttributeEncodingText(999), ""},
        {"id -1", xp_ch2_GetResourceTextSystem(-1), ""},
        {"id 1686", xp_ch2_GetResourceTextSystem(1686), ""},
        {"layer name 1377", xp_GetLangSystemTextResourcesString(1377), "ILLEGAL"},
        {"layer name 1422", xp_GetLangSystemTextResourcesString(1422), "Swept Area"},
        {"asterisks", xp_GetLangSystemTextResourcesString(1494), "*****"},
        {"Sunday", xp_GetLangSystemTextResourcesString(1504), "Sunday"},
        {"word 0", xp_GetLangString(0), ""},
        {"word 199", xp_GetLangString(199), ""},
        {"name 229", xp_GetLangAttributeString(229), ""},
        {"text 1513", xp_GetLangSystemTextResourcesString(1513), ""},
        {"text 0", xp_GetLangSystemTextResourcesTerminatedString(0), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(str(c.got), str(c.want)) << c.what;
}

// A language number outside the five is accepted with success and selects English.
TEST_F(English, LanguageSelection) {
    for (SINT language : {7, -1, 5}) {
        // German is set before each try, so an English answer can only come from the call under
        // test and not from the state before it.
        xp_SetLanguage(XP_GERMAN);
        EXPECT_EQ(xp_SetLanguage(language), XP_SUCCESS);
        EXPECT_EQ(str(xp_GetLangString(3)), "light") << language;
        EXPECT_EQ(str(xp_GetExtendS57AttributeEncodingText(72)), "Colour") << language;
    }
    // Words, system texts and attribute names sit in three tables that can be exchanged one by
    // one. Each step changes one of them and checks that another keeps its language.
    xp_SetLngTable(xp_ItalianTable);
    EXPECT_EQ(str(xp_GetLangString(3)), "luce");
    EXPECT_EQ(str(xp_ch2_GetS57CodeTextShortDescription(71)), "Light");
    xp_SetLngSystemTextResourcesTable(xp_GermanSystemTextResourcesTable);
    EXPECT_EQ(str(xp_ch2_GetS57CodeTextShortDescription(71)), "Leuchtfeuer");
    xp_SetLngAttributeTable(xp_FrenchAttributeTable);
    EXPECT_EQ(str(xp_GetExtendS57AttributeEncodingText(72)), "Couleur");
    EXPECT_EQ(str(xp_GetLangString(3)), "luce");
}

// On entry the length is the number of characters wanted without the terminator, on return the
// number copied. "Unknown" with length 3 gives "Unk" and 3, with length 100 the whole text and 7.
// The return value is the same for a cut text and a whole one.
TEST_F(English, SystemResourceTexts) {
    struct Case {
        UINT32 id;
        UINT16 length;
        const char* text;
        UINT16 lengthOut;
    };
    const Case cases[] = {
        {2, 3, "Unk", 3},
        {2, 7, "Unknown", 7},
        {2, 100, "Unknown", 7},
        {1, 1023, "Data not available", 18},
        {0, 5, "ERROR", 5},
        {3, 50, "Stake, pole, perch, post", 24},
    };
    for (const Case& c : cases) {
        // One byte more than the largest length asked for, 1023, leaves room for the terminator.
        char buffer[1024];
        // The filling holds no zero, so the string comparison below depends on the terminator that
        // the call writes.
        memset(buffer, 0x7F, sizeof buffer);
        UINT16 length = c.length;
        EXPECT_EQ(xp_ch2_GetResourceText(c.id, nullptr, buffer, &length), 0x10008115u) << c.id;
        EXPECT_EQ(std::string(buffer), c.text) << c.id;
        EXPECT_EQ(length, c.lengthOut) << c.id;
    }
    char buffer[1024];
    UINT16 length = 20;
    EXPECT_EQ(xp_ch2_GetResourceText(9, nullptr, buffer, &length), CH2_NO_TEXT);
    // With the buffer full of x, a zero in front proves that the failed call emptied it.
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(xp_GetResourceText(71, 900, buffer), CH2_NO_TEXT);
    EXPECT_EQ(buffer[0], 0);
}

// 255 means that a code has no layer. That covers 0, negative codes, the gap from 160 to 199 and
// everything above 215, but also 200, which does have a short text.
TEST(XpTexts, LayerCodes) {
    const std::pair<SINT, int> cases[] = {{0, 255}, {1, 12}, {71, 88}, {159, 176}, {160, 255}, {200, 255},
                                          {201, 16}, {215, 184}, {216, 255}, {-3, 255}, {300, 255}};
    for (auto& c : cases) EXPECT_EQ(xp_GetLayerCodeFromS57Code(c.first), c.second) << c.first;
}

// The map turns an identifier, counted from 0, into a text entry, counted from 1. Identifiers 0 to
// 2 are the error text and the two shared answers, 3 to 1331 belong to attribute values, and the
// object pairs follow from 1332.
TEST(XpTexts, IdentifierMap) {
    EXPECT_EQ(xp_SystemTextResourcesLL[0], 1u);
    EXPECT_EQ(xp_SystemTextResourcesLL[1], 2u);
    EXPECT_EQ(xp_SystemTextResourcesLL[2], 3u);
    EXPECT_EQ(xp_SystemTextResourcesLL[3], 4u);
    std::map<UINT32, int> uses;
    for (SINT id = 3; id <= 1331; id++) {
        const UINT32 e = xp_SystemTextResourcesLL[id];
        // Entry 1376 is the empty text and may be shared by many identifiers. Entries 1201 to 1422
        // hold object and layer names, so no value identifier may lead there.
        EXPECT_TRUE(e == 1376 || (e >= 4 && e <= 1200) || (e >= 1423 && e <= 1510)) << id << " " << e;
        if (e != 1376) uses[e]++;
    }
    for (auto& u : uses) EXPECT_EQ(u.second, 1) << "entry " << u.first << " reached twice";
    // Together with the check before it, this makes each of these entries reached exactly once.
    // Entries 4 to 1200 only have to be reached no more than once.
    for (UINT32 e = 1423; e <= 1510; e++) EXPECT_EQ(uses.count(e), 1u) << e;
    for (SINT c = 0; c <= 216; c++) {
        // Codes 160 to 199 have no pair of their own; the first formula would put them on the
        // pairs of 200 and above.
        if (c >= 160 && c < 200) continue;
        // The pairs run on without a gap: code 159 ends at 1651 and code 200 starts at 1652.
        const SINT pair = c <= 199 ? 1332 + 2 * c : 1252 + 2 * c;
        // Code 71 leads to entry 1272 and code 213 to 1374. Codes 214 and 215 have their texts at
        // the end of the table, and 216 gets the one for an unknown code.
        const UINT32 want = c < 200 ? 1201 + c : c < 214 ? 1361 + c - 200 : c == 214 ? 1511 : c == 215 ? 1512 : 1375;
        EXPECT_EQ(xp_SystemTextResourcesLL[pair], want) << c;
        EXPECT_EQ(xp_SystemTextResourcesLL[pair + 1], 1376u) << c;
    }
    // The base identifiers of the value groups do not overlap.
    SINT end = 3;
    // Only the types E and L use the field as a text identifier, and a zero there is passed over.
    // As the attribute code rises, the base may not fall, and the first may not lie below 3, where
    // the shared texts are.
    for (SINT code = 1; code < XP_ENCODING_RECORDS; code++) {
        const XP_ATTRIBUTEENCODING& e = xp_sglAttributeEncodingTable[code];
        if ((e.cStorageType != 'E' && e.cStorageType != 'L') || e.sTextIndexOrDivisor == 0) continue;
        EXPECT_GE(e.sTextIndexOrDivisor, end) << code;
        end = e.sTextIndexOrDivisor;
    }
    // Attribute 226 is the last one in use; the records behind it must stay empty.
    for (SINT code = 227; code < XP_ENCODING_RECORDS; code++) EXPECT_EQ(xp_sglAttributeEncodingTable[code].usCode, 0);
}

// Looks for a UTF-8 lead byte followed by a continuation byte, such as C3 A9. The Latin-1 byte E9
// before a plain letter is not reported, but an accented letter directly before a sign from 80 to
// BF would be.
bool bUtf8Sequence(const std::string& s) {
    // Comparing i + 1 with the size keeps an empty string out of the loop; size() - 1 would wrap
    // around to a huge number.
    for (size_t i = 0; i + 1 < s.size(); i++) {
        // char may be signed, and bytes above 7F would then be negative and fail the range checks.
        const unsigned char a = (unsigned char)s[i], b = (unsigned char)s[i + 1];
        if (a >= 0xC2 && a <= 0xF4 && b >= 0x80 && b <= 0xBF) return true;
    }
    return false;
}

TEST(XpTexts, TablesAreWholeAndLatin1) {
    // The lambdas capture nothing, so they convert to the plain function pointers of the struct.
    const struct {
        const char* what;
        int count;
        const char* const* (*table)(const Language&);
    } tables[] = {
        {"word", XP_WORDS, [](const Language& l) { return l.words; }},
        {"attribute name", XP_ATTRIBUTE_NAMES, [](const Language& l) { return l.names; }},
        {"system text", XP_SYSTEM_TEXTS, [](const Language& l) { return l.texts; }},
    };
    for (auto& t : tables) {
        const char* const* english = t.table(kLanguages[0]);
        for (const Language& l : kLanguages) {
            const char* const* table = t.table(l);
            for (int i = 0; i < t.count; i++) {
                // A null entry has to stop the test here, because the next line builds a string
                // from it. Messages give i + 1, the number by which the look-ups count.
                ASSERT_NE(table[i], nullptr) << l.name << " " << t.what << " " << i + 1;
                const std::string s = table[i];
                EXPECT_FALSE(bUtf8Sequence(s)) << l.name << " " << t.what << " " << i + 1 << ": " << s;
                // Besides the ASCII control characters this bars 80 to 9F, which are control codes
                // in Latin-1 too. A text saved in a Windows code page would show up here by its
                // curly quotes or dashes.
                for (unsigned char ch : s) EXPECT_FALSE(ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) << l.name << " " << i + 1;
                // An empty text is allowed only where the English table is empty as well, so a
                // forgotten translation fails while an unused entry passes.
                EXPECT_FALSE(s.empty() && english[i][0] != 0) << l.name << " " << t.what << " " << i + 1;
                EXPECT_LE(s.size(), t.count == XP_WORDS ? 49u : 200u) << l.name << " " << t.what << " " << i + 1;
            }
        }
    }
}

// A language's text equals the English one only where the word is the same (names of datums and
// radio systems, "Radar", "Gong", the guide's own names): far fewer than a table left untranslated.
TEST(XpTexts, TranslationsAreNoEnglishCopies) {
    for (const Language& l : kLanguages) {
        if (l.code == XP_ENGLISH) continue;
        int same = 0, texts = 0;
        for (int i = 0; i < XP_SYSTEM_TEXTS; i++) {
            // Entries empty in English are left out of both counts, as they would match without
            // saying anything about the translation.
            if (!xp_EnglishSystemTextResourcesTable[i][0]) continue;
            texts++;
            same += std::string(l.texts[i]) == xp_EnglishSystemTextResourcesTable[i];
        }
        // Fewer than one text in ten may be the same. Multiplying instead of dividing keeps the
        // test exact in integers: with 1000 texts, 99 pass and 100 fail.
        EXPECT_LT(same * 10, texts) << l.name << ": " << same << " of " << texts << " texts as in English";
        int sameNames = 0;
        for (int i = 0; i < XP_ATTRIBUTE_NAMES; i++)
            sameNames += xp_EnglishAttributeTable[i][0] && std::string(l.names[i]) == xp_EnglishAttributeTable[i];
        EXPECT_LT(sameNames, 10) << l.name;
    }
}

// gdal-data's S-57 expected-input table: {attribute code of the catalogue: {value: meaning}}, and the
// catalogue's attribute codes by acronym.
std::map<std::string, std::map<int, std::string>> catalogue() {
    // A file that cannot be opened gives no rows and no error, so the caller has to check for an
    // empty result.
    auto rows = [](const char* name) {
        std::vector<std::vector<std::string>> out;
        std::ifstream f(std::string("/usr/share/gdal/") + name);
        std::string line;
        // The first line holds the column titles and is thrown away.
        std::getline(f, line);
        while (std::getline(f, line)) {
            std::vector<std::string> cells;
            std::string cell;
            // The quote state starts anew with each line, so a quoted cell cannot run over a line
            // end.
            bool quoted = false;
            for (size_t i = 0; i < line.size(); i++) {
                const char ch = line[i];
                if (ch == '\\' && i + 1 < line.size()) cell += line[++i];  // \" inside a quoted meaning
                else if (ch == '"') quoted = !quoted;
                else if (ch == ',' && !quoted) cells.push_back(cell), cell.clear();
                else if (ch != '\r') cell += ch;
            }
            // The last cell has no comma behind it and is added here. An empty line becomes a row
            // with one cell, which the size checks below drop.
            cells.push_back(cell);
            out.push_back(cells);
        }
        return out;
    };
    // The meanings refer to attributes by the catalogue's own codes, while the test looks them up
    // by acronym. This map joins the two files and must be filled first.
    std::map<std::string, std::string> acronyms;  // catalogue code -> acronym
    for (auto& r : rows("s57attributes.csv"))
        if (r.size() >= 3) acronyms[r[0]] = r[2];
    std::map<std::string, std::map<int, std::string>> out;
    for (auto& r : rows("s57expectedinput.csv")) {
        if (r.size() < 3) continue;
        std::string meaning = r[2];
        while (!meaning.empty() && meaning.back() == ' ') meaning.pop_back();
        // A repeated value keeps its last meaning. std::stoi throws if the value column does not
        // start with a number, which would fail the test.
        out[acronyms[r[0]]][std::stoi(r[1])] = meaning;
    }
    return out;
}

// The catalogue is the reference: each value it lists must have the same meaning in the English
// table. Values that only the table knows are not noticed.
TEST_F(English, ValueMeaningsMatchTheS57Catalogue) {
    const auto cat = catalogue();
    ASSERT_FALSE(cat.empty()) << "gdal-data is not installed";
    int compared = 0;
    for (SINT code = 1; code <= 151; code++) {
        const XP_ATTRIBUTEENCODING& e = xp_sglAttributeEncodingTable[code];
        if (e.cStorageType != 'E' && e.cStorageType != 'L') continue;
        const auto it = cat.find(e.cAcronym);
        if (it == cat.end()) {
            // An enumerated attribute that the catalogue does not list may not have a text for
            // value 1 either.
            EXPECT_EQ(xp_ch2_GetAttributeEnumText(code, 1), nullptr) << e.cAcronym;
            continue;
        }
        for (auto& v : it->second) {
            std::string want = v.second;
            // The replacement has to come before the capital letter is set, as it compares with
            // the lower-case spelling.
            if (want == "whity") want = "withy";  // the catalogue's misspelling of BCNSHP 2
            // The table's meanings begin with a capital, so only the first letter is adapted and
            // other differences in case still fail.
            want[0] = (char)toupper((unsigned char)want[0]);
            EXPECT_EQ(str(xp_ch2_GetAttributeEnumText(code, v.first)), want) << e.cAcronym << " " << v.first;
            compared++;
        }
    }
    // If acronyms or types no longer matched, the loop would skip nearly everything and pass. The
    // minimum count rules that out.
    EXPECT_GT(compared, 900);
}

}  // namespace

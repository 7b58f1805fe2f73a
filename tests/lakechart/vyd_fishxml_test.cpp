// The species file "fish.xml" read into the engine's species table.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/vyd_fishsearch.h"

using tessix_test::TempDir;

namespace vyd_fishxml_test {

// This and the builders below paste names and text in unescaped, so a case can pass entities,
// CDATA or whole child elements through them.
std::string tod(const std::string& name, const std::string& body) {
    return "<time_of_day name=\"" + name + "\">" + body + "</time_of_day>";
}
std::string season(const std::string& name, const std::string& body) {
    return "<season name=\"" + name + "\">" + body + "</season>";
}
std::string species(const std::string& name, const std::string& body) {
    return "<species name=\"" + name + "\">" + body + "</species>";
}
// The default name "c" has no meaning of its own: only message and, in an adjustment,
// changeInDepth are treated apart.
std::string entry(const std::string& text, const std::string& name = "c") {
    return "<str name=\"" + name + "\">" + text + "</str>";
}
// A condition called none carries the regular search entries; under another name, as from adjust,
// it becomes a named change in depth.
std::string none(const std::string& body) {
    return "<condition name=\"none\">" + body + "</condition>";
}
std::string adjust(const std::string& name, const std::string& body) {
    return "<condition name=\"" + name + "\">" + body + "</condition>";
}
// One species, season and time of day around a condition list.
std::string one(const std::string& conditions) {
    // The whole chain is needed: a species is stored only if one of its seasons has a named time
    // of day.
    return "<fish>" + species("Pike", season("Spring", tod("Dawn", conditions))) + "</fish>";
}
// Twelve numbers are the fewest that make an entry. The first lands in m_minDepth, which the
// checks use to tell entries apart.
const char* const kEntry = "1,2,3,4,5,6,7,8,9,10,11,12";

// The name also becomes part of the test's name, so it has to stay unique once its spaces and
// punctuation turn into underscores.
struct Case {
    const char* name;
    std::string xml;
    std::function<void(const VYD_FISH_SEARCH_INFO&)> check;
};

// Takes slot 0 at each level without looking at the counts, so reading through it does not show
// that a species was stored.
const FISH_INFO_TIME_OF_DAY& first(const VYD_FISH_SEARCH_INFO& t) {
    return t.sFishInfo[0].sFishSeason[0].sFishTimeofDay[0];
}
const FISH_INFO_SPECIES_SEARCH_INFO& regular(const VYD_FISH_SEARCH_INFO& t) {
    return first(t).sSpeciesCondition.sFishSpeciesSearchInfo;
}

std::string many(int n, const std::function<std::string(int)>& item) {
    std::string out;
    for (int i = 0; i < n; i++) out += item(i);
    return out;
}

// The engine is one shared instance, so a case starts with whatever the one before left in the
// table; the read itself has to reset it.
class FishXml : public ::testing::TestWithParam<Case> {
protected:
    TempDir dir;
    CFishSearch* engine = CFishSearch::instance();
};

TEST_P(FishXml, Table) {
    const std::string path = dir.path() + "/fish.xml";
    ASSERT_TRUE(tessix_test::writeFile(path, GetParam().xml));
    // Leftovers of an earlier read must not survive.
    memset(&engine->m_sFishSearchInfo, 0x5A, sizeof engine->m_sFishSearchInfo);
    // True comes back even for the malformed document and the wrong root, so the return value says
    // nothing about the content; the checks go by the counts.
    EXPECT_TRUE(engine->bParseXmlFile(path.c_str()));
    GetParam().check(*engine->pGetSearchCondition());
}

const Case kCases[] = {
    {"whole",
     one(none(entry("message text", "message") + entry(" 5, 25,0,15,0,15,1,15,2,3,0,-15")) +
         adjust("Cold front", entry("-4", "changeInDepth") + entry("x", "other"))),
     [](const VYD_FISH_SEARCH_INFO& t) {
         // The twelve numbers fill the entry in order: the 1st is m_minDepth 5, the 9th
         // m_minProximityType 2, the 10th m_maxProximityValue 3 and the 12th m_maxRegion -15.
         // Blanks before a number are allowed.
         ASSERT_EQ(t.s32MaxFishInfo, 1);
         EXPECT_STREQ(t.sFishInfo[0].cFishSpeciesName, "Pike");
         EXPECT_STREQ(t.sFishInfo[0].sFishSeason[0].cFishInfoSeasonName, "Spring");
         EXPECT_STREQ(first(t).cFishInfoTimeofDay, "Dawn");
         ASSERT_EQ(regular(t).s32SearchInfo, 1);
         const FISH_INFO_SPECIES_SINGLE_SEARCH_INFO& e = regular(t).sSearchInfo[0];
         EXPECT_EQ(e.m_minDepth, 5);
         EXPECT_EQ(e.m_maxDepth, 25);
         EXPECT_EQ(e.m_minProximityType, 2);
         EXPECT_EQ(e.m_maxProximityValue, 3);
         EXPECT_EQ(e.m_maxRegion, -15);
         // The file did hold a message text; it is passed over and not stored.
         EXPECT_EQ(regular(t).cMsg, nullptr);
         ASSERT_EQ(first(t).sSpeciesCondition.s32SearchInfoOthers, 1);
         EXPECT_STREQ(first(t).sSpeciesCondition.sOtherInfo[0].cSearchInfoName, "Cold front");
         EXPECT_EQ(first(t).sSpeciesCondition.sOtherInfo[0].s32ChangeInDepth, -4);
         // Nothing beyond the counts.
         EXPECT_EQ(t.sFishInfo[1].cFishSpeciesName[0], 0);
         EXPECT_EQ(regular(t).sSearchInfo[1].m_maxDepth, 0);
     }},
    {"walleye3 in any case is dropped after its seasons",
     "<fish>" + species("wALLeye3", season("Spring", tod("Dawn", none(entry(kEntry))))) +
         species("Walleye16", season("Spring", tod("Dawn", ""))) + "</fish>",
     [](const VYD_FISH_SEARCH_INFO& t) {
         // The dropped species had already been read with its seasons, so its slot has to be used
         // again: Walleye16 lands in slot 0 and slot 1 is blank.
         ASSERT_EQ(t.s32MaxFishInfo, 1);
         EXPECT_STREQ(t.sFishInfo[0].cFishSpeciesName, "Walleye16");
         EXPECT_EQ(t.sFishInfo[1].cFishSpeciesName[0], 0);
     }},
    {"seasons without times of day drop the species",
     "<fish>" + species("Pike", season("Spring", "") + season("Fall", "<time_of_day>x</time_of_day>")) +
         "</fish>",
     [](const VYD_FISH_SEARCH_INFO& t) { EXPECT_EQ(t.s32MaxFishInfo, 0); }},
    {"a time of day without conditions stays",
     "<fish>" + species("Pike", season("Spring", tod("Dawn", ""))) + "</fish>",
     [](const VYD_FISH_SEARCH_INFO& t) {
         // A season without times does not count, but a time without conditions does: the time of
         // day is the lowest level a species needs.
         ASSERT_EQ(t.s32MaxFishInfo, 1);
         EXPECT_EQ(t.sFishInfo[0].sFishSeason[0].s32FishTimeofDay, 1);
     }},
    {"nine entries keep the first eight",
     one(none(many(9, [](int i) { return entry(std::to_string(i) + ",2,3,4,5,6,7,8,9,10,11,12"); }))),
     [](const VYD_FISH_SEARCH_INFO& t) {
         // The entries begin with 0 to 8, so the 7 in the last slot shows that the ninth did not
         // replace the eighth.
         ASSERT_EQ(regular(t).s32SearchInfo, 8);
         EXPECT_EQ(regular(t).sSearchInfo[7].m_minDepth, 7);
     }},
    {"message makes no entry, any other or no name does",
     one(none(entry(kEntry, "message") + entry(kEntry, "anything") + "<str>" + kEntry + "</str>")),
     [](const VYD_FISH_SEARCH_INFO& t) { EXPECT_EQ(regular(t).s32SearchInfo, 2); }},
    {"fewer than twelve numbers make no entry",
     one(none(entry(kEntry) + entry("9,9,9") + entry("1,2,3,4,5,6,7,8,9,10,11,x"))),
     [](const VYD_FISH_SEARCH_INFO& t) {
         // 9,9,9 is too short and the third text has x in twelfth place. Slot 1 still reads 0, so
         // no half-read numbers stay behind.
         ASSERT_EQ(regular(t).s32SearchInfo, 1);
         EXPECT_EQ(regular(t).sSearchInfo[1].m_minDepth, 0);
     }},
    {"adjustments: without changeInDepth none, text without a number 0, last one wins",
     one(adjust("Calm", entry("5", "other")) + adjust("Rain", entry("lots", "changeInDepth")) +
         adjust("Wind", entry("3", "changeInDepth") + entry("-7", "changeInDepth")) + "<condition>" +
         entry("3", "changeInDepth") + "</condition>"),
     [](const VYD_FISH_SEARCH_INFO& t) {
         const FISH_INFO_SPECIES_CONDITION& c = first(t).sSpeciesCondition;
         // Calm has no changeInDepth and the last condition has no name, so both are left out.
         // Rain counts with 0, and Wind takes -7, the later of its two.
         ASSERT_EQ(c.s32SearchInfoOthers, 2);
         EXPECT_STREQ(c.sOtherInfo[0].cSearchInfoName, "Rain");
         EXPECT_EQ(c.sOtherInfo[0].s32ChangeInDepth, 0);
         EXPECT_EQ(c.sOtherInfo[1].s32ChangeInDepth, -7);
     }},
    {"adjustment names of 40 characters stay whole, 41 are refused",
     one(adjust(std::string(40, 'a'), entry("-4", "changeInDepth")) +
         adjust(std::string(41, 'b'), entry("2", "changeInDepth"))),
     [](const VYD_FISH_SEARCH_INFO& t) {
         const FISH_INFO_SPECIES_CONDITION& c = first(t).sSpeciesCondition;
         // A name that is too long drops the whole adjustment; it is not cut to fit.
         ASSERT_EQ(c.s32SearchInfoOthers, 1);
         EXPECT_EQ(std::string(c.sOtherInfo[0].cSearchInfoName), std::string(40, 'a'));
         EXPECT_EQ(c.sOtherInfo[0].s32ChangeInDepth, -4);
     }},
    {"the sixteenth species is not stored, nor are its seasons",
     "<fish>" +
         many(16, [](int i) { return species("S" + std::to_string(i), season("Spring", tod("Dawn", ""))); }) +
         "</fish>",
     [](const VYD_FISH_SEARCH_INFO& t) {
         // The species are S0 to S15. S15 finds the 15 slots full, and its season must not be
         // added to slot 14, whose count therefore stays 1.
         ASSERT_EQ(t.s32MaxFishInfo, 15);
         EXPECT_STREQ(t.sFishInfo[14].cFishSpeciesName, "S14");
         EXPECT_EQ(t.sFishInfo[14].s32FishSeason, 1);
     }},
    {"name limits: species 50, seasons and times 30",
     "<fish>" + species(std::string(51, 'x'), season("Spring", tod("Dawn", ""))) +
         species(std::string(50, 'y'), season(std::string(31, 's'), tod("Dawn", "")) +
                                           season(std::string(30, 't'), tod(std::string(31, 'd'), "") +
                                                                            tod(std::string(30, 'e'), ""))) +
         "</fish>",
     [](const VYD_FISH_SEARCH_INFO& t) {
         // The 51-character species goes. Of the other's seasons the 31-character one goes, and in
         // the one that stays the 31-character time goes, so one of each is left, exactly at its
         // limit.
         ASSERT_EQ(t.s32MaxFishInfo, 1);
         EXPECT_EQ(std::string(t.sFishInfo[0].cFishSpeciesName), std::string(50, 'y'));
         ASSERT_EQ(t.sFishInfo[0].s32FishSeason, 1);
         EXPECT_EQ(t.sFishInfo[0].sFishSeason[0].s32FishTimeofDay, 1);
     }},
    {"seasons past 20 and times past 23",
     "<fish>" +
         species("Pike", many(21,
                              [](int i) {
                                  return season("s" + std::to_string(i), many(24, [](int j) {
                                                    return tod("t" + std::to_string(j), "");
                                                }));
                              })) +
         "</fish>",
     [](const VYD_FISH_SEARCH_INFO& t) {
         // 21 seasons of 24 times each pass both limits by one; the surplus is dropped and the
         // species stays.
         ASSERT_EQ(t.sFishInfo[0].s32FishSeason, 20);
         EXPECT_EQ(t.sFishInfo[0].sFishSeason[19].s32FishTimeofDay, 23);
     }},
    {"root Fish", "<Fish>" + species("Pike", season("Spring", tod("Dawn", ""))) + "</Fish>",
     [](const VYD_FISH_SEARCH_INFO& t) { EXPECT_EQ(t.s32MaxFishInfo, 0); }},
    {"not well-formed", "<fish>" + species("Pike", season("Spring", tod("Dawn", ""))),
     [](const VYD_FISH_SEARCH_INFO& t) { EXPECT_EQ(t.s32MaxFishInfo, 0); }},
    {"other elements are skipped at every level, names are case-sensitive",
     "<fish><x/><Species name=\"A\"/><group>" + species("Inner", "") + "</group>" +
         species("Pike",
                 "<Season name=\"S\"/>" + season("Spring", "<TIME_OF_DAY name=\"x\"/>" + tod("Dawn", ""))) +
         "</fish>",
     [](const VYD_FISH_SEARCH_INFO& t) {
         // Only direct children count, so Inner, inside a group, is not found. Species, Season and
         // TIME_OF_DAY carry names, so it is the spelling of the tag that rules them out.
         ASSERT_EQ(t.s32MaxFishInfo, 1);
         EXPECT_STREQ(t.sFishInfo[0].cFishSpeciesName, "Pike");
         EXPECT_EQ(t.sFishInfo[0].s32FishSeason, 1);
     }},
    {"entities are not expanded",
     "<!DOCTYPE fish [<!ENTITY e \"1,2,3,4,5,6,7,8,9,10,11,12\"><!ENTITY n \"Pike\">]><fish>" +
         species("&n;", season("Spring", tod("Dawn", ""))) +
         species("Bass",
                 season("Spring", tod("Dawn", none(entry("&e;") + entry("&amp;" + std::string(kEntry)))))) +
         "</fish>",
     [](const VYD_FISH_SEARCH_INFO& t) {
         // Expanded, the entities would give a valid name and a valid entry. As it is, the first
         // species has no usable name and goes, and neither text of Bass begins with a number, so
         // it has no entry.
         ASSERT_EQ(t.s32MaxFishInfo, 1);
         EXPECT_STREQ(t.sFishInfo[0].cFishSpeciesName, "Bass");
         EXPECT_EQ(regular(t).s32SearchInfo, 0);
     }},
    {"character references and CDATA are text",
     one(none("<str>&#49;,2,3,4,5,6,7,8,9,10,11,12</str>" + entry("<![CDATA[2,2,3,4,5,6,7,8,9,10,11,12]]>"))),
     [](const VYD_FISH_SEARCH_INFO& t) {
         // &#49; is the digit 1, so the first text reads 1,2,3 and so on, a full entry.
         ASSERT_EQ(regular(t).s32SearchInfo, 2);
         EXPECT_EQ(regular(t).sSearchInfo[0].m_minDepth, 1);
         EXPECT_EQ(regular(t).sSearchInfo[1].m_minDepth, 2);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, FishXml, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             std::string n;
                             // GoogleTest wants only letters, digits and underscores here: "root
                             // Fish" becomes root_Fish. The cast is needed because isalnum is
                             // undefined for negative char values.
                             for (const char* p = i.param.name; *p; p++)
                                 n += isalnum((unsigned char)*p) ? *p : '_';
                             return n;
                         });

TEST(FishXmlFile, MissingAndOversizedFilesLeaveTheTableEmpty) {
    TempDir dir;
    CFishSearch* engine = CFishSearch::instance();
    // kEntry stands directly in the condition, not in a str, so it makes no entry; the species
    // still counts, and the count is all this test looks at.
    const std::string good = one(none(kEntry));
    const std::string path = dir.path() + "/fish.xml";
    // Skipped elements fill the document to the size of the buffer; one byte more refuses it.
    std::string big = good.substr(0, good.size() - 7);
    // The closing </fish>, 7 characters, was cut off above and goes back on at the end. Each
    // filler is 4 + 996 = 1000 bytes and the loop keeps room for those 7, so the gap left is under
    // 1000 bytes and the subtraction below cannot wrap round.
    const std::string filler = "<x/>" + std::string(996, ' ');
    while (big.size() + filler.size() + 7 <= VYD_RESULT_BYTES) big += filler;
    big += std::string(VYD_RESULT_BYTES - 7 - big.size(), ' ') + "</fish>";
    ASSERT_EQ(big.size(), VYD_RESULT_BYTES);
    ASSERT_TRUE(tessix_test::writeFile(path, big));
    engine->bParseXmlFile(path.c_str());
    EXPECT_EQ(engine->pGetSearchCondition()->s32MaxFishInfo, 1);
    // A trailing newline keeps the document well-formed, so its size alone is the reason for the
    // refusal.
    ASSERT_TRUE(tessix_test::writeFile(path, big + "\n"));
    engine->bParseXmlFile(path.c_str());
    EXPECT_EQ(engine->pGetSearchCondition()->s32MaxFishInfo, 0);
    // A count of 3 is planted so that the 0 afterwards proves the reset. Even a missing file
    // returns true.
    engine->m_sFishSearchInfo.s32MaxFishInfo = 3;
    EXPECT_TRUE(engine->bParseXmlFile((dir.path() + "/none.xml").c_str()));
    EXPECT_EQ(engine->pGetSearchCondition()->s32MaxFishInfo, 0);
}

TEST(FishXmlFile, GeneratorsFileIsWellFormedAndPrintsAsWritten) {
    if (!tessix_test::haveProgram("/usr/bin/xmllint") || !tessix_test::haveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "xmllint or python3 missing";
    TempDir dir;
    std::string out;
    // Python imports the generator from the source tree and writes out its FISH_XML, so the test
    // reads the generator's own text and not a copy kept here.
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3", "-c",
                                       "import sys; sys.path.insert(0, '" + std::string(TESSIX_SOURCE_DIR) +
                                           "/tools/fishspot_gen'); import fishspot_gen; "
                                           "open(sys.argv[1], 'w').write(fishspot_gen.FISH_XML)",
                                       dir.path() + "/fish.xml"},
                                      "", &out),
              0)
        << out;
    // --noout leaves only complaints in the output and --nonet keeps the parser off the network; a
    // document that is not well-formed gives a non-zero exit.
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/xmllint", "--noout", "--nonet", dir.path() + "/fish.xml"},
                                      "", &out),
              0)
        << out;
    CFishSearch* engine = CFishSearch::instance();
    engine->bParseXmlFile((dir.path() + "/fish.xml").c_str());
    const VYD_FISH_SEARCH_INFO& t = *engine->pGetSearchCondition();
    // The values below repeat what FISH_XML holds, so a change to the generator's species has to
    // be followed here.
    ASSERT_EQ(t.s32MaxFishInfo, 2);
    EXPECT_STREQ(t.sFishInfo[1].cFishSpeciesName, "Bass");
    const FISH_INFO_SEASON& spring = t.sFishInfo[0].sFishSeason[0];
    ASSERT_EQ(spring.s32FishTimeofDay, 2);
    EXPECT_EQ(spring.sFishTimeofDay[1].sSpeciesCondition.sFishSpeciesSearchInfo.s32SearchInfo, 2);
    EXPECT_EQ(spring.sFishTimeofDay[1].sSpeciesCondition.sOtherInfo[0].s32ChangeInDepth, -4);
}

}  // namespace vyd_fishxml_test

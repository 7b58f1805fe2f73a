// The tutorial script language: the line reader, every command, chapters and errors, and the
// limits a card script must not get past.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "chartsource/u_chart_generic.h"
#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "view/t_keyboard_pos.h"

namespace {

using tessix_test::TempDir;

// One call of the key hook, kept with both arguments so that a test can check the key bit and the
// cursor direction apart.
struct Pressed {
    U32 key;
    CURSOR_POSITION cursor;
};

// The hooks are plain functions with no context argument, so what they record has to lie in
// globals. These outlive a test, which is why SetUp empties both.
std::vector<Pressed> g_pressed;
std::vector<std::string> g_photos;

// Compares exactly, in upper case, yet the scripts below write "2D view" and "sonar" and are
// expected to match: the name must arrive here in upper case, without its remark or the blanks
// before it. "Radar" matches neither name, and the UNKNOWN_VIEW returned for it is what ends that
// case in ERR_BAD_VIEW.
LAYER_ID findView(char* name) {
    const std::string n = name;
    if (n == "2D VIEW") return CHART_PLUS_2D_VIEW_PRIORITY;
    if (n == "SONAR") return SONAR_VIEW_PRIORITY;
    return UNKNOWN_VIEW;
}

void pressKey(U32 key, CURSOR_POSITION cursor) {
    g_pressed.push_back({key, cursor});
}

BITMAP g_photoPage;

// Succeeds for whatever path it is given and opens no file. A photo case that ends in ERR_NO_PHOTO
// with nothing recorded here was therefore refused before the loader was asked.
BOOLEAN loadPhoto(BITMAP** ppPage, char* path) {
    g_photos.push_back(path);
    *ppPage = &g_photoPage;
    return TRUE;
}

// Has nothing to release, because the loader lends out the static g_photoPage.
void freePhoto(BITMAP*) {}

// The script code is given a pointer to this table, so it has static storage rather than living in
// SetUp.
const POS_SCRIPT_HOOKS kHooks = {findView, pressKey, loadPhoto, freePhoto};

// The marker 0xDEAD comes back when the fetch writes nothing, so a test can tell a missing key
// from one that holds 0. The key must have at least four characters.
U32 fetch(const char* key) {
    U32 v = 0xDEAD;
    H_DATABASE_bFetchU32(MAKE_FOURCHARID(key[0], key[1], key[2], key[3]), &v);
    return v;
}

void put(const char* key, U32 v) {
    H_DATABASE_bUpdateEverythingU32(MAKE_FOURCHARID(key[0], key[1], key[2], key[3]), v, P_NORMAL, D_UNKNOWN,
                                    nullptr, DB_NO_TIMEOUT);
}

// Installs the hooks and a known database for each test, then feeds a script step by step. The
// state behind st() belongs to the script code and not to the fixture, so whatever a test depends
// on has to be reset here.
class Script : public ::testing::Test {
protected:
    void SetUp() override {
        // Both directories are named before the runtime starts, so that nothing started below can
        // see the values of an earlier test.
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_cwd.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        // With SDBV at 0 a balloon is read but not shown, and with PPOS at 1 no line is performed,
        // so both are set for a normal run.
        put("SDBV", 1);
        put("PPOS", 0);
        put("CCST", STATE_POINT_OF_SALE);  // the script's lake-chart demo flag is kept only there
        T_KEYBOARD_vSetPOSScriptHooks(&kHooks);
        g_pressed.clear();
        g_photos.clear();
        // A count left above zero would put preamble steps, 10000 each, in front of the first line
        // of the next script.
        st().u32PreambleCount = 0;
        st().pPhotoImage = nullptr;
        st().bShowImage = FALSE;
    }
    void TearDown() override {
        // The script code holds a pointer into m_script, which dies with the fixture, so the
        // script is withdrawn while the text still exists.
        T_KEYBOARD_vSetPOSScript(nullptr, 0);
        T_KEYBOARD_vSetPOSScriptHooks(nullptr);
    }
    static POS_SCRIPT_STATE& st() { return *T_KEYBOARD_psPOSScriptState(); }
    // Takes the script and performs steps, returning each step's delay.
    std::vector<S32> run(const std::string& script, int steps) {
        // The text is passed as pointer and length and is read again by later steps, so it is kept
        // in the fixture; a temporary string passed by the caller would be gone by the time more()
        // runs.
        m_script = script;
        T_KEYBOARD_vSetPOSScript(reinterpret_cast<const U8*>(m_script.data()), (U32)m_script.size());
        return more(steps);
    }
    // Goes on from where the last step stopped, without installing the script again.
    std::vector<S32> more(int steps) {
        std::vector<S32> out;
        for (int i = 0; i < steps; i++) out.push_back(T_KEYBOARD_s32ProcessPOSScript());
        return out;
    }
    void writeCardFile(const std::string& slot, const std::string& name) {
        // The path lies under the test root, while the script is expected to ask the loader for
        // "/mnt/..." without that root.
        const std::string dir = m_root.path() + "/mnt/" + slot;
        system(("mkdir -p '" + dir + "'").c_str());
        // The content is no image; the file only has to exist under its name, since loadPhoto
        // never opens it.
        std::ofstream(dir + "/" + name) << "x";
    }

    TempDir m_root, m_cwd;
    std::string m_script;
};

// One script with what it must return and leave behind. The length of delays is also the number of
// steps performed, so a case that needs one more step gets one more entry. A WAIT returns its time
// in milliseconds, and -1 is what a step returns once the script has stopped on an error. A null
// check means that delays and error say it all.
struct Case {
    const char* name;
    const char* script;
    std::vector<S32> delays;
    ERROR_CODE error;
    std::function<void()> check;
};

// Found by GoogleTest through the type's namespace; it makes a failure show the case's name
// instead of the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Commands : public Script, public ::testing::WithParamInterface<Case> {};

TEST_P(Commands, PerformOneLinePerStep) {
    const Case& c = GetParam();
    // Performs exactly as many steps as there are delays, so an error raised in the last step is
    // still seen although the -1 that would follow is not in the list.
    const std::vector<S32> delays = run(c.script, (int)c.delays.size());
    EXPECT_EQ(delays, c.delays);
    EXPECT_EQ(st().scriptError, c.error) << errorMessages[st().scriptError];
    if (c.check) c.check();
}

// The first line is 7 + 150 = 157 characters. Its step returns 100 and not 1000, so the cut line
// is not performed as a WAIT. Case stores only a char pointer, which is why this string and the
// next are objects with static storage.
const std::string kLongLine = "WAIT 1 " + std::string(150, 'x') + "\nWAIT 2\n";
// "VIEW sonar" takes 10 characters and the blanks 76, so the remark starts at offset 86.
const std::string kLongRemark = "VIEW sonar" + std::string(76, ' ') + "// sonar\nWAIT 1";  // "//" past 80

INSTANTIATE_TEST_SUITE_P(
    Script, Commands,
    ::testing::Values(
        Case{"WaitTruncatesToTenths", "WAIT 2.55\nWAIT 0\nwait 12", {2500, 0, 12000}, NO_ERROR, nullptr},
        Case{"WaitWithoutTimeStops", "WAIT\nWAIT 1", {-1, -1}, ERR_NO_WAIT, nullptr},
        Case{"SetTakesDecimalHexAndOctal",
             "set SSPL 3 // remark\nSET SABC 0x1F\nSET SABD 010\nWAIT 1",
             {300, 300, 300, 1000},
             NO_ERROR,
             [] {
                 // The prefix chooses the base: 3 is decimal, 0x1F is 31, and 010 is octal and
                 // gives 8, where a decimal reading would give 10.
                 EXPECT_EQ(fetch("SSPL"), 3u);
                 EXPECT_EQ(fetch("SABC"), 31u);
                 EXPECT_EQ(fetch("SABD"), 8u);
             }},
        // A card's script sets settings, never the unit's serial number, its state or a mailbox.
        Case{"SetLeavesTheUnitsIdentityAndState",
             "SET SENU 0xFFFFFFFF\nSET CCST 2\nSET SMSU 1\nSET TMMC 9\nSET SSPL 4\nWAIT 1",
             {300, 300, 300, 300, 300, 1000},
             NO_ERROR,
             [] {
                 // These three keys are not set up by the fixture, so the marker proves that SET
                 // did not even create them. A refused SET still takes its step of 300 and raises
                 // no error, and the script goes on to SSPL.
                 for (const char* k : {"SENU", "SMSU", "TMMC"}) EXPECT_EQ(fetch(k), 0xDEADu) << k;
                 // CCST does exist, so here the value from SetUp has to survive the script's 2.
                 EXPECT_EQ(fetch("CCST"), (U32)STATE_POINT_OF_SALE);
                 EXPECT_EQ(fetch("SSPL"), 4u);
             }},
        Case{"SetWithoutKey", "SET SS\nWAIT 1", {300, -1}, ERR_NO_FCID, nullptr},
        Case{"SetWithoutValue", "SET SSPL\n", {300, -1}, ERR_NO_FCID_DATA, nullptr},
        Case{"ViewByNameIgnoresTheRemark",
             "VIEW 2D view  // the chart\nVIEW sonar",
             {100, 100},
             NO_ERROR,
             [] { EXPECT_EQ((S32)fetch("CVEW"), SONAR_VIEW_PRIORITY); }},
        Case{"ViewWithARemarkPastEightyCharacters",
             kLongRemark.c_str(),
             {100, 1000},
             NO_ERROR,
             [] { EXPECT_EQ((S32)fetch("CVEW"), SONAR_VIEW_PRIORITY); }},
        Case{"ViewOfNoName", "VIEW\n", {100, -1}, ERR_NO_VIEW, nullptr},
        Case{"ViewThatNoneBears",
             "VIEW sonar\nVIEW Radar\n",
             {100, 100, -1},
             ERR_BAD_VIEW,
             [] { EXPECT_EQ((S32)fetch("CVEW"), SONAR_VIEW_PRIORITY); }},
        Case{"KeysGoToTheirOwner",
             "KEY cursor_right\nKEY +\nKEY goto",
             {100, 100, 100},
             NO_ERROR,
             [] {
                 ASSERT_EQ(g_pressed.size(), 3u);
                 EXPECT_EQ(g_pressed[0].key, KEYBIT_CURSOR);
                 EXPECT_EQ(g_pressed[0].cursor, CURSOR_EAST);
                 EXPECT_EQ(g_pressed[1].key, KEYBIT_ZOOM_IN);
                 EXPECT_EQ(g_pressed[2].key, KEYBIT_GOTO);
                 // Only the cursor key has a direction; other keys are passed on with
                 // CURSOR_ILLEGAL.
                 EXPECT_EQ(g_pressed[2].cursor, CURSOR_ILLEGAL);
             }},
        Case{"KeyWithoutName", "KEY\n", {100, -1}, ERR_NO_KEY, nullptr},
        Case{"KeyAfterTwoBlanks", "KEY  VIEW\n", {100}, ERR_BAD_KEY, [] { EXPECT_TRUE(g_pressed.empty()); }},
        Case{"BalloonCollectsItsText",
             "BALLOON 10 20 300 2 \"Title here\"\nline one\n// skipped\nline two\nENDBALLOON\nWAIT 1",
             {100, 1000},
             NO_ERROR,
             [] {
                 // A check is a free lambda and not a member of the fixture, so it cannot use the
                 // protected st() and asks for the state directly.
                 const D_BALLOON& b = T_KEYBOARD_psPOSScriptState()->curBalloon;
                 EXPECT_STREQ(b.title, "Title here");
                 // Each text line is stored with a line feed, the remark line is left out, and a
                 // carriage return closes the text. A balloon with no lines therefore holds just
                 // "\r".
                 EXPECT_STREQ(b.text, "line one\nline two\n\r");
                 EXPECT_EQ(b.llAnchor.x, 10);
                 EXPECT_EQ(b.llAnchor.y, 20);
                 EXPECT_EQ(b.widthPixels, 300u);
                 EXPECT_EQ(b.heightLines, 2);
                 // Without the two optional pointer numbers both coordinates read -1. Giving only
                 // one of them is an error, as BalloonWithHalfAPointer shows.
                 EXPECT_EQ(b.pointerAnchor.x, -1);
                 EXPECT_EQ(b.pointerAnchor.y, -1);
                 EXPECT_TRUE(b.bActive);
                 EXPECT_EQ(fetch("CDSM"), 1u);
             }},
        Case{"BalloonWithPointerAndNoText",
             "BALLOON 1 2 3 0 \"\" 40 50\nENDBALLOON\nNOBALLOON",
             {100, 100},
             NO_ERROR,
             [] {
                 const D_BALLOON& b = T_KEYBOARD_psPOSScriptState()->curBalloon;
                 EXPECT_STREQ(b.text, "\r");
                 EXPECT_EQ(b.pointerAnchor.x, 40);
                 EXPECT_EQ(b.pointerAnchor.y, 50);
                 // NOBALLOON only switches the balloon off; its text and pointer can still be
                 // read.
                 EXPECT_FALSE(b.bActive);
             }},
        Case{"BalloonWithHalfAPointer",
             "BALLOON 1 2 3 1 \"t\" 40\nx\nENDBALLOON",
             {100, -1},
             ERR_BALLOON_PARAMETERS,
             nullptr},
        Case{"BalloonWithoutInfo", "BALLOON\n", {100}, ERR_NO_BALLOON, nullptr},
        Case{"BalloonTitleWithoutClosingQuote",
             "BALLOON 1 2 3 1 \"open\nENDBALLOON",
             {100},
             ERR_BALLOON_PARAMETERS,
             nullptr},
        // A search that finds nothing ends with an error instead of reading round the script.
        Case{"BalloonWithoutEnd", "BALLOON 1 2 3 1 \"t\"\ntext\nmore", {100, -1}, ERR_NO_BALLOON, nullptr},
        Case{"BalloonAsLastLine", "WAIT 1\nBALLOON 1 2 3 1 \"t\"", {1000, 100}, ERR_NO_BALLOON, nullptr},
        Case{"CommentsOnlyPerformNothing", "// one\n\n  // two", {100, 100, 100}, NO_ERROR, nullptr},
        Case{"CommentAtTheEndWithoutNewline", "// only", {100, 100}, NO_ERROR, nullptr},
        Case{"EmptyScript", "", {100, 100}, NO_ERROR, nullptr},
        Case{"ScriptWrapsToTheTop", "WAIT 1\r\nWAIT 2", {1000, 2000, 1000}, NO_ERROR, nullptr},
        Case{"MainChapterLoops",
             "WAIT 9\nCHAPTER main\nWAIT 1\nCHAPTER inner\nENDCHAPTER\nWAIT 3",
             {9000, 100, 1000, 100, 100, 1000},
             NO_ERROR,
             [] { EXPECT_STREQ(T_KEYBOARD_psPOSScriptState()->chptStack[0].chapterName, "MAIN"); }},
        Case{"ChapterWithoutName", "CHAPTER\n", {100}, ERR_NO_CHAPTER, nullptr},
        Case{"MoreInfoOutsideAChapter",
             "MOREINFO X\nENDMOREINFO\nCHAPTER X\nA\nB",
             {100},
             ERR_NO_CHAPTER,
             nullptr},
        Case{"MoreInfoOfAMissingChapter",
             "CHAPTER M\nMOREINFO NOWHERE\nENDMOREINFO\nENDCHAPTER",
             {100, 100},
             ERR_NO_CHAPTER,
             nullptr},
        Case{"MoreInfoWithoutEnd",
             "CHAPTER M\nMOREINFO X\nWAIT 1\nCHAPTER X\nA\nB",
             {100, 100},
             ERR_NO_CHAPTER,
             nullptr},
        Case{
            "SelectChapterJumpsToItsSubchapter",
            "SELECTCHAPTER default 2 ICE 3\nSUBCHAPTER 1\nWAIT 1\nSUBCHAPTER 2\nWAIT 2\nSUBCHAPTER 3\nWAIT 3",
            {100, 2000},
            NO_ERROR,
            [] {
                // The line holds pairs of a selector and a number: default gets 2 and ICE gets 3.
                // The second step returns 2000, so the jump followed the default's number, past
                // SUBCHAPTER 1 and its WAIT 1.
                EXPECT_EQ(T_KEYBOARD_psPOSScriptState()->u32ChapterAssignment[CHAPTER_DEFAULT], 2u);
                EXPECT_EQ(T_KEYBOARD_psPOSScriptState()->u32ChapterAssignment[CHAPTER_ICE], 3u);
            }},
        Case{"SelectChapterWithoutItsSubchapter",
             "SELECTCHAPTER DEFAULT 7\nSUBCHAPTER 1\nWAIT 1",
             {100},
             ERR_NO_CHAPTER,
             nullptr},
        Case{"SelectChapterOfNoneSelected",
             "SELECTCHAPTER ICE 3\nSUBCHAPTER 3",
             {100},
             ERR_NO_CHAPTER,
             nullptr},
        Case{"LongLineIsCutAndStops", kLongLine.c_str(), {100, -1}, ERR_LINE_TOO_LONG, nullptr},
        Case{"ChartModeAndSplash",
             "TARNMARKON\nSPLASH\nEXITMESSAGEBOX\nSUBCHAPTER 4\nENDBALLOON\nNONSENSE words",
             {100, 100, 100, 100, 100, 100},
             NO_ERROR,
             [] {
                 // By now six steps have run. A stray SUBCHAPTER or ENDBALLOON and a word that is
                 // no command each cost 100 and leave no error, so they cannot stop a card's
                 // script.
                 EXPECT_TRUE(U_CHART_GENERIC_bIsPOSMode());
                 EXPECT_EQ((S32)fetch("CVEW"), STARTUP_SPLASH_VIEW_PRIORITY);
                 EXPECT_GE(T_KEYBOARD_psPOSScriptState()->exitBoxAnchor.x, 0);
                 EXPECT_EQ(T_KEYBOARD_psPOSScriptState()->exitBoxAnchor.y, 0);
             }},
        Case{"ChartModeOff",
             "TARNMARKON\nTARNMARKOFF",
             {100, 100},
             NO_ERROR,
             [] { EXPECT_FALSE(U_CHART_GENERIC_bIsPOSMode()); }}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST_F(Script, ReadsLinesWithTheirOffsets) {
    const std::string text = "  // note\r\n\tWAIT 1  \r\n\r\nKEY VIEW";
    T_KEYBOARD_vSetPOSScript(reinterpret_cast<const U8*>(text.data()), (U32)text.size());
    char line[POS_LINE_SIZE];
    // Starts at a value that is no line's offset in this text, so a reader that left it unwritten
    // would show.
    U32 at = 99;
    EXPECT_EQ(T_KEYBOARD_eGetScriptLine(line, &at, nullptr), COMMENT_LINE);
    EXPECT_EQ(T_KEYBOARD_eGetScriptLine(line, &at, nullptr), VALID_LINE);
    EXPECT_STREQ(line, "WAIT 1");
    // The offset is that of the first character after the tab, not of the start of the line.
    EXPECT_EQ(at, text.find("WAIT"));
    EXPECT_EQ(T_KEYBOARD_eGetCommand(line), WAIT);
    // The empty line before KEY is passed over without a result of its own, unlike the remark line
    // above.
    EXPECT_EQ(T_KEYBOARD_eGetScriptLine(line, &at, nullptr), VALID_LINE);
    EXPECT_STREQ(line, "KEY VIEW");
    // Reading the last line, which has no newline, puts the offset back to the top; this is how a
    // script without chapters repeats.
    EXPECT_EQ(st().u32CurOffset, 0u);
    // An offset of the caller's own lets a line be read ahead from any place, and the place of the
    // line may be declined with a null pointer.
    U32 from = (U32)text.find("KEY");
    EXPECT_EQ(T_KEYBOARD_eGetScriptLine(line, nullptr, &from), VALID_LINE);
    EXPECT_STREQ(line, "KEY VIEW");
    char trimmed[] = "2D VIEW \t// remark";
    EXPECT_STREQ(T_KEYBOARD_psTrim(trimmed), "2D VIEW");
    char plain[] = "PLAIN ";
    // Only a remark causes trimming: with none, the trailing blank stays.
    EXPECT_STREQ(T_KEYBOARD_psTrim(plain), "PLAIN ");
    // Begins with a real command but runs on, so a comparison of the first letters alone would
    // wrongly accept it.
    char word[] = "ENDMOREINFOXXXXXXXXX";
    EXPECT_EQ(T_KEYBOARD_eGetCommand(word), BAD_COMMAND);
}

// More information: the offer stands from MOREINFO to ENDMOREINFO; the right key enters the
// chapter at its second line, whose end comes back after the offer.
TEST_F(Script, MoreInformationChapters) {
    // The chapter is named "extra" in one place and "EXTRA" in the other, so the match must not
    // depend on case.
    const std::string script =
        "CHAPTER MAIN\nWAIT 1\nMOREINFO extra\nWAIT 2\nENDMOREINFO\nWAIT 3\nENDCHAPTER\n"
        "CHAPTER EXTRA\nWAIT 4\nWAIT 5\nENDCHAPTER\n";
    EXPECT_EQ(run(script, 4), (std::vector<S32>{100, 1000, 100, 2000}));
    EXPECT_TRUE(st().curBalloon.bMoreInfo);
    // The offered chapter already stands on the stack above MAIN while activeChapter is still 0;
    // entering it is only a step up.
    EXPECT_EQ(st().stackTop, 1);
    EXPECT_STREQ(st().chptStack[1].chapterName, "EXTRA");
    // What the right cursor key does while the offer stands.
    st().activeChapter++;
    st().u32CurOffset = st().chptStack[st().activeChapter].chapterStart;
    // The first delay is 5000, since chapterStart is the chapter's second line and WAIT 4 is
    // passed over. ENDCHAPTER then gives 100, and the 3000 is MAIN's WAIT 3, the line after
    // ENDMOREINFO.
    EXPECT_EQ(more(3), (std::vector<S32>{5000, 100, 3000}));
    EXPECT_EQ(st().activeChapter, 0);
    EXPECT_EQ(st().scriptError, NO_ERROR);

    // Without the key the offer is withdrawn and the main chapter loops.
    EXPECT_EQ(run(script, 8), (std::vector<S32>{100, 1000, 100, 2000, 100, 3000, 100, 1000}));
    EXPECT_FALSE(st().curBalloon.bMoreInfo);
    // ENDMOREINFO has taken the offered chapter off the stack again, leaving MAIN at index 0.
    EXPECT_EQ(st().stackTop, 0);
}

TEST_F(Script, PreambleAndPauseComeBeforeTheLines) {
    // Set before run(), because installing a script leaves the count alone. Each preamble step
    // presses one key and returns 10000; with the count used up, the script's own line gives 4000.
    st().u32PreambleCount = 2;
    EXPECT_EQ(run("WAIT 4", 3), (std::vector<S32>{10000, 10000, 4000}));
    ASSERT_EQ(g_pressed.size(), 2u);
    EXPECT_EQ(g_pressed[0].key, KEYBIT_VIEW);
    // While PPOS is 1 a step returns 100 and performs nothing, so the next line is still due when
    // it goes back to 0.
    put("PPOS", 1);
    EXPECT_EQ(more(2), (std::vector<S32>{100, 100}));
    put("PPOS", 0);
    EXPECT_EQ(more(1), (std::vector<S32>{4000}));
}

TEST_F(Script, BalloonsStayHiddenWhenSwitchedOff) {
    put("SDBV", 0);
    // Given a known 0, so that the last check reads a value left alone and not a missing key.
    put("CDSM", 0);
    run("BALLOON 1 2 3 1 \"t\"\ntext\nENDBALLOON\nWAIT 1", 2);
    EXPECT_FALSE(st().curBalloon.bActive);
    EXPECT_EQ(fetch("CDSM"), 0u);
}

// One script line and its outcome. A null loaded means that the loader must not be called, which
// holds for refused names and also for PHOTO OFF, where no error is expected.
struct PhotoCase {
    const char* line;
    ERROR_CODE error;
    const char* loaded;  // tail of the path asked for, or none
};

void PrintTo(const PhotoCase& c, std::ostream* os) {
    *os << c.line;
}

class Photos : public Script, public ::testing::WithParamInterface<PhotoCase> {};

TEST_P(Photos, PlainNamesFromTheCardsOnly) {
    // One file in each slot, so the second photo is found only if the search goes on past the
    // first card.
    writeCardFile("mmc0", "BOAT.PNG");
    writeCardFile("mmc1", "FISH.JPG");
    const PhotoCase& c = GetParam();
    run(c.line, 1);
    EXPECT_EQ(st().scriptError, c.error) << errorMessages[st().scriptError];
    if (c.loaded) {
        // Exactly one request: the slot without the file must not reach the loader.
        ASSERT_EQ(g_photos.size(), 1u);
        // The unit's own path: the card task puts it under the root.
        EXPECT_EQ(g_photos[0], c.loaded);
        EXPECT_TRUE(st().bShowImage);
    } else {
        // Names with "..", a slash or a backslash, a name that is too long and a missing file all
        // have to fail before any path is handed out.
        EXPECT_TRUE(g_photos.empty());
    }
}

// The cases are named by their index, because the lines hold blanks and signs that a test name may
// not contain.
INSTANTIATE_TEST_SUITE_P(
    Script, Photos,
    ::testing::Values(PhotoCase{"PHOTO boat.png", NO_ERROR, "/mnt/mmc0/BOAT"},
                      PhotoCase{"PHOTO fish.jpg // second slot", NO_ERROR, "/mnt/mmc1/FISH"},
                      PhotoCase{"PHOTO missing.png", ERR_NO_PHOTO, nullptr},
                      PhotoCase{"PHOTO", ERR_NO_NAME, nullptr},
                      PhotoCase{"PHOTO ../mmc0/BOAT.PNG", ERR_NO_PHOTO, nullptr},
                      PhotoCase{"PHOTO ..", ERR_NO_PHOTO, nullptr},
                      PhotoCase{"PHOTO a\\b.png", ERR_NO_PHOTO, nullptr},
                      PhotoCase{"PHOTO abcdefghijklmnopqrstuvwxyz.png", ERR_NO_PHOTO, nullptr},
                      PhotoCase{"PHOTO OFF", NO_ERROR, nullptr}),
    [](const ::testing::TestParamInfo<PhotoCase>& i) { return std::to_string(i.index); });

TEST_F(Script, PhotoOffReleasesTheHeldPhoto) {
    writeCardFile("mmc0", "BOAT.PNG");
    run("PHOTO BOAT.PNG\nPHOTO off", 1);
    // The photo has to be up first, or the checks after OFF would hold without OFF doing anything.
    EXPECT_TRUE(st().bShowImage);
    more(1);
    EXPECT_FALSE(st().bShowImage);
    EXPECT_EQ(st().pPhotoImage, nullptr);
}

}  // namespace

/*
 * Holds the built-in shop tutorial as script text and hands it out by language number.
 */
#include "runtime/model.h"
#include "view/t_keyboard_pos.h"

namespace {

// Only views every unit registers are named, so that the script never stops on a missing one.
const char kEnglish[] =
    "// Built-in shop tutorial\n"
    "CHAPTER MAIN\n"
    "SET SSPL 3\n"
    "SET SMSG 1\n"
    "SPLASH\n"
    "BALLOON 180 160 430 2 \"Welcome\"\n"
    "This unit finds fish and shows charts.\n"
    "Follow the tour or press a key to try it.\n"
    "ENDBALLOON\n"
    "WAIT 6\n"
    "NOBALLOON\n"
    "VIEW Snapshot and Recording View\n"
    "BALLOON 300 200 440 3 \"Snapshots and Recordings\" 150 300\n"
    "[BU]Hold MARK to save the screen.\n"
    "[BU]Record the sonar to a card\n"
    "[HS20]and play it back on the water.\n"
    "ENDBALLOON\n"
    "WAIT 8\n"
    "NOBALLOON\n"
    "SPLASH\n"
    "BALLOON 140 160 500 1 \"Cards\"\n"
    "Put your own tour on a card as POSDemo.txt.\n"
    "ENDBALLOON\n"
    "WAIT 6\n"
    "NOBALLOON\n"
    "ENDCHAPTER\n";

// The size leaves out the string's terminator, which is not white space and would be read as one
// more line after ENDCHAPTER.
const TUTORIAL_DATA kEnglishScript = {reinterpret_cast<const U8*>(kEnglish), sizeof kEnglish - 1};

}  // namespace

// Language 0 gets the script, any other number null, so callers must check. The data is static and
// stays valid.
const TUTORIAL_DATA* T_KEYBOARD_psInternalScript(int language) {
    return language == 0 ? &kEnglishScript : nullptr;
}

/*
 * Turns database values, card and file access, key messages and a child process into test
 * verdicts. The sensor steps share one fetch, where a missing reading gives PENDING instead of
 * FAIL. The keypad step is a state machine whose position the caller keeps, while the backlight
 * step keeps its position and remaining count in variables that outlive the call. The chart check
 * records its success in the database, so later calls can skip the md5sum run.
 */
#include "storage/h_inlinetest.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "platform/dd_path.h"
#include "platform/dd_sd.h"
#include "platform/h_backlight.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "storage/t_inlinetest_internal.h"

using namespace inlinetest;

namespace {

// A float reading: false when the key is missing, or invalid where validity is needed.
bool reading(FOURCHARID key, bool needValid, float* value) {
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchFloat(key, value, &valid)) return false;
    // With needValid false the key only has to exist, and its value counts whatever the valid flag
    // says.
    return !needValid || valid;
}

// The limits are compared with the unrounded reading, so with max 20 a reading of 20.4 shows 20
// and gives FAIL. On PENDING the display value is left untouched.
TEST_RESULT judge(FOURCHARID key, bool needValid, U32* pDisplay, S32 min, S32 max) {
    float v = 0;
    if (!reading(key, needValid, &v)) return PENDING;
    *pDisplay = (U32)(v + 0.5f);
    return (float)min <= v && v <= (float)max ? PASS : FAIL;
}

constexpr const char* kCardText = "Testing SD write\n";

}  // namespace

TEST_RESULT H_INLINETEST_eTestSpeed(U32* pDisplay, S32 min, S32 max) {
    return judge(FCC("ISTW"), true, pDisplay, min, max);
}

TEST_RESULT H_INLINETEST_eTestSpeedWaterTemperatue(U32* pDisplay, S32 min, S32 max) {
    return judge(FCC("ITMS"), true, pDisplay, min, max);
}

TEST_RESULT H_INLINETEST_eTestTransducerWaterTemperatue(U32* pDisplay, S32 min, S32 max) {
    return judge(FCC("ITMT"), false, pDisplay, min, max);
}

TEST_RESULT H_INLINETEST_eBatteryVoltage(U32* pDisplay, U32 max, U32 min) {
    float v = 0;
    if (!reading(FCC("IVLT"), true, &v)) return PENDING;
    // Unlike in judge, the rounded number is what meets the limits: with max 15, 15.4 becomes 15
    // and passes, while 15.5 becomes 16 and fails.
    const U32 rounded = (U32)(v + 0.5f);
    *pDisplay = rounded;
    return min <= rounded && rounded <= max ? PASS : FAIL;
}

TEST_RESULT H_INLINETEST_eAccessoryPort(void) {
    BOOLEAN present = FALSE, valid = FALSE;
    // FAIL needs a valid reading of FALSE; a missing or invalid key stays PENDING.
    if (!H_DATABASE_bFetchBoolean(FCC("AC01"), &present, &valid) || !valid) return PENDING;
    return present ? PASS : FAIL;
}

TEST_RESULT H_INLINETEST_eTestGPS(U32* pDisplay, U32 max, U32 min, U32 satellite) {
    const U32 cno = inlinetest::u32GpsAvgCno(satellite);
    *pDisplay = cno;
    // Both limits are inclusive, and this step has no PENDING outcome.
    return cno < min || cno > max ? FAIL : PASS;
}

S32 H_INLINETEST_eTestMMC(U8 slot) {
    if (slot > 1) return 1;
    DD_SD_vUmount(slot);
    if (!DD_SD_bInitCard(slot)) return 1;
    char name[40];
    // The number runs from 0 to 999, so 7 gives test0007.txt. The longest name has 22 characters
    // and fits the buffer.
    snprintf(name, sizeof name, "/mnt/mmc%d/test%04d.txt", (int)slot, rand() % 1000);
    const std::string path = DD_PATH_sDevicePath(name);
    FILE* f = fopen(path.c_str(), "we");
    if (!f) return 3;
    // The order matters: fputs may only fill the stdio buffer, fflush hands it to the kernel, and
    // fsync asks for it to reach the card, so a late write error shows up here.
    const bool written = fputs(kCardText, f) >= 0 && fflush(f) == 0 && fsync(fileno(f)) == 0;
    // The close stands first in the condition so that it also runs after a failed write; its own
    // failure counts as a write failure too.
    if (LS_fclose(f) != 0 || !written) {
        remove(path.c_str());
        return 3;
    }
    S32 result = 2;
    char line[101] = {};
    f = fopen(path.c_str(), "re");
    // The 18 covers the 17 characters of the text, newline included, and the terminator, so the
    // line must match exactly.
    if (!f || !fgets(line, sizeof line, f) || strncmp(line, kCardText, 18) != 0) result = 4;
    if (f) fclose(f);
    remove(path.c_str());
    return result;
}

TEST_RESULT H_INLINETEST_eTestMMCCardPresent(U8 slot) {
    LS_sync();
    // There is no FAIL outcome: a card left in the slot keeps the step at PENDING.
    return DD_SD_bIsCardPresent(slot) ? PENDING : PASS;
}

TEST_RESULT H_INLINETEST_eCheckNand(const char* file1, const char* file2, BOOLEAN bRequireBoth) {
    auto opens = [](const char* name) {
        // A null or empty name counts as a file that does not open, so it fails the check when
        // both are required and otherwise leaves the verdict to the other name.
        if (!name || !*name) return false;
        FILE* f = fopen(DD_PATH_sDevicePath(name).c_str(), "re");
        if (f) fclose(f);
        return f != nullptr;
    };
    const bool a = opens(file1), b = opens(file2);
    if (bRequireBoth) return a && b ? PASS : FAIL;
    return a || b ? PASS : FAIL;
}

namespace {

// The keys of the walk in order, each pressed and released; a cursor key by its direction.
struct WALK_KEY {
    U32 mask;
    CURSOR_POSITION cursor;
};
// The order must match TESTING_KEY: each entry owns two steps, the even one for the press and the
// odd one for the release. Step 19 is 19 / 2 = 9, the release of cursor north. Thirteen entries
// cover steps 0 to 25.
const WALK_KEY kWalk[13] = {
    {KEYBIT_VIEW, CURSOR_ILLEGAL},  {KEYBIT_MENU, CURSOR_ILLEGAL},     {KEYBIT_EXIT, CURSOR_ILLEGAL},
    {KEYBIT_POWER, CURSOR_ILLEGAL}, {KEYBIT_GOTO, CURSOR_ILLEGAL},     {KEYBIT_MARK, CURSOR_ILLEGAL},
    {KEYBIT_INFO, CURSOR_ILLEGAL},  {KEYBIT_ZOOM_OUT, CURSOR_ILLEGAL}, {KEYBIT_ZOOM_IN, CURSOR_ILLEGAL},
    {KEYBIT_CURSOR, CURSOR_NORTH},  {KEYBIT_CURSOR, CURSOR_SOUTH},     {KEYBIT_CURSOR, CURSOR_EAST},
    {KEYBIT_CURSOR, CURSOR_WEST},
};

const char* keyName(const MSG_KEY_CHANGE* m) {
    switch (m->key) {
        case KEYBIT_POWER:
            return "Power Key--";
        case KEYBIT_VIEW:
            return "View Key--";
        case KEYBIT_MENU:
            return "Menu Key--";
        case KEYBIT_EXIT:
            return "Exit Key--";
        case KEYBIT_ZOOM_IN:
            return "Zoom in Key--";
        case KEYBIT_ZOOM_OUT:
            return "Zoom out Key--";
        case KEYBIT_MARK:
            return "Mark Key--";
        case KEYBIT_GOTO:
            return "Goto Key--";
        case KEYBIT_INFO:
            return "Info Key--";
        case KEYBIT_CURSOR:
            switch (m->cursor) {
                case CURSOR_NORTH:
                    return "Cursor North Key--";
                case CURSOR_EAST:
                    return "Cursor East Key--";
                case CURSOR_SOUTH:
                    return "Cursor South Key--";
                case CURSOR_WEST:
                    return "Cursor West Key--";
                default:
                    // A cursor release arrives as CURSOR_UP without a direction, so it gets this
                    // general name.
                    return "Cursor Key--";
            }
        default:
            return "";
    }
}

bool isOneOfTheTen(U32 key) {
    // key & (key - 1) clears the lowest set bit, so the result is 0 for a single key only: 0x10
    // gives 0, but 0x18 gives 0x10 and is refused.
    return key != 0 && key <= KEYBIT_INFO && (key & (key - 1)) == 0;
}

void append(char* out, const char* more) {
    const size_t n = strlen(out);
    // The buffer must hold 200 bytes; text that does not fit in the remaining 200 - n is cut and
    // still terminated.
    snprintf(out + n, 200 - n, "%s", more);
}

}  // namespace

void H_INLINETEST_vHandleKeypadTest(const MSG_KEY_CHANGE* m, TESTING_KEY* pCurrentKey, char* lastAction,
                                    char* prevAction) {
    // The finished line moves to prevAction first, and lastAction is emptied because append adds
    // to whatever is there.
    if (lastAction[0]) {
        snprintf(prevAction, 200, "%s", lastAction);
        lastAction[0] = 0;
    }
    append(lastAction, keyName(m));
    const S32 step = *pCurrentKey;
    if (step >= 0 && step <= TESTING_KEY_CURSOR_WEST_UP) {
        const WALK_KEY& want = kWalk[step / 2];
        const bool downStep = step % 2 == 0;
        const bool isCursor = want.mask == KEYBIT_CURSOR;
        const bool cursorRelease = m->key == KEYBIT_CURSOR && m->cursor == CURSOR_UP;
        // A cursor release names no direction, so it is accepted for whichever direction is
        // wanted.
        const bool sameKey = m->key == want.mask && (!isCursor || m->cursor == want.cursor || cursorRelease);
        const bool released = isCursor ? cursorRelease : m->state == KEY_UP;
        const bool pressed = m->state == KEY_DOWN && !cursorRelease;
        // An unknown key or a combination only sounds the bad tone. A wrong single key also clears
        // the low bit of the step: at step 5, waiting for the exit release, it falls back to 4 and
        // exit must be pressed again. The right key in the wrong state changes nothing.
        if (!isOneOfTheTen(m->key)) {
            vBadTone();
        } else if (!sameKey) {
            *pCurrentKey = (TESTING_KEY)(step & ~1);
            vBadTone();
        } else if (downStep && pressed) {
            *pCurrentKey = (TESTING_KEY)(step + 1);
            vGoodTone();
        } else if (!downStep && released) {
            *pCurrentKey = (TESTING_KEY)(step + 1);
        }
    } else if (!isOneOfTheTen(m->key)) {
        vBadTone();
    }
    if (m->state == KEY_DOWN) append(lastAction, "Pressed");
    if (m->state == KEY_UP) append(lastAction, "Released");
}

TEST_RESULT H_INLINETEST_eTestBackLight(void) {
    static const U32 kLevels[3] = {3, 6, 10};
    const U32 level = kLevels[s_u32Sequence % 3];
    s_u32Sequence = (s_u32Sequence + 1) % 3;
    H_DATABASE_bUpdateValueU32(FCC("SBAK"), level, 1);
    H_BACKLIGHT_vChangeIntensity(level);
    // The count drops before it is tested: starting from 3, the calls return PENDING, PENDING,
    // PASS. At zero or below the level still changes and the result is PASS.
    if (s_s32backlightLevelCount > 0) s_s32backlightLevelCount--;
    return s_s32backlightLevelCount > 0 ? PENDING : PASS;
}

BOOLEAN H_INLINETEST_bVerifyMapChecksums(const char* md5Name) {
    BOOLEAN verified = FALSE;
    if (H_DATABASE_bFetchBoolean(FCC("SNMV"), &verified) && verified) return TRUE;
    const std::string file = DD_PATH_sDevicePath(md5Name);
    // The names in the file are the charts beside it.
    std::string folder = file.substr(0, file.find_last_of('/') + 1);
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which leaves the folder
    // empty.
    if (folder.empty()) folder = ".";
    // The array borrows the text of file, so file must stay unchanged until the run ends.
    const char* argv[] = {"/usr/bin/md5sum", "-c", file.c_str(), nullptr};
    const int status = nRunProgram(argv, "/dev/null", folder.c_str());
    if (status != 0) {
        log_me("inline test: chart checksums not verified (%d)", status);
        return FALSE;
    }
    // Only success is stored, so a failed check runs again on the next call.
    H_DATABASE_bUpdateEverythingBoolean(FCC("SNMV"), TRUE, 1, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    L_SEMA_Signal(SEMA_NVRAM_UPDATE);
    return TRUE;
}

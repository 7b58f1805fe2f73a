/*
 * Performs the demonstration script step by step: T_KEYBOARD_s32ProcessPOSScript reads the next
 * line that is no comment, looks up its first word and runs the handler for it. The handlers share
 * the state s, above all u32CurOffset, the next unread byte, where 0 stands both for the top and
 * for having just passed the end. They get a pointer into s.aTextLine, and searches read into that
 * same buffer, so whatever is needed after a search must be copied out first.
 * T_KEYBOARD_vSetPOSScript must run before the first step, and a recorded error stops the script
 * at the step after it.
 */
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "platform/dd_path.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_nvram.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/model.h"
#include "view/t_keyboard.h"
#include "view/t_keyboard_pos.h"
#include "view/t_view.h"

// Indexed by ERROR_CODE, so the texts must keep the order of the enum. A code added there without
// a text here leaves a null pointer in its place.
const char* const errorMessages[ERR_CODE_COUNT] = {
    "",
    "No View name in POS script",
    "Bad view name in POS script",
    "No Chapter name in POS script",
    "No Key name in POS script",
    "Bad Key name in POS script",
    "No wait time in POS script",
    "No Balloon info in POS script",
    "Error: Not enough balloon parameters",
    "No FCID following SET cmd",
    "No FCID data to set",
    "Pointer end inside balloon",
    "Error in text annotation",
    "Error no photo name",
    "Error photo not found",
    "Line too long in POS script",
    "POS script too large",
};

namespace {

// Sizes of the argument buffers, terminator included.
constexpr size_t kCommandWord = 16;
constexpr size_t kKeyName = 16;
// Names are cut to 19 characters both when stored and when searched, so two names that differ only
// after that count as the same.
constexpr size_t kChapterName = 20;
// Five characters at most, which also bounds the result: 99999 seconds are 99,999,000 ms and still
// fit an S32.
constexpr size_t kWaitWord = 6;
// Ten characters, enough for 4294967295 or 0xFFFFFFFF.
constexpr size_t kSetValue = 11;
constexpr size_t kPhotoName = 20;
// Lines fill at most 497 bytes; the closing "\r" then lands at index 497 at the latest and the
// terminator at 498, inside the 500 bytes of D_BALLOON::text.
constexpr size_t kBalloonText = 498;

// Starts as all zeros, which would read as an open chapter in slot 0; the -1 marks for "no
// chapter" come from T_KEYBOARD_vSetPOSScript.
POS_SCRIPT_STATE s;

LAYER_ID defaultFindView(char* name) {
    return T_VIEW_GetSelectableView(name);
}

// Blocks the calling task on the semaphore once the request is accepted. TRUE says only that the
// picture was asked for, so doPhoto looks at the page pointer to learn whether one arrived.
BOOLEAN defaultLoadPhoto(BITMAP** ppPage, char* path) {
    if (!T_VIEW_bRequestSnapshotImage(ppPage, path, SEMA_SERIAL_KEYBOARD_DISABLE)) return FALSE;
    L_SEMA_Wait(SEMA_SERIAL_KEYBOARD_DISABLE);
    return TRUE;
}

void defaultFreePhoto(BITMAP* pPage) {
    T_VIEW_vFreeSnapshotImage(pPage);
}

const POS_SCRIPT_HOOKS kDefaultHooks = {defaultFindView, T_KEYBOARD_vPressKeyForOtherOwner, defaultLoadPhoto,
                                        defaultFreePhoto};
POS_SCRIPT_HOOKS s_hooks = kDefaultHooks;

bool isWhite(U8 c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

void upper(char* p) {
    for (; *p; p++) *p = (char)toupper((unsigned char)*p);
}

// The first error stands. A BALLOON line with bad parameters and no ENDBALLOON therefore reports
// ERR_BALLOON_PARAMETERS, not the ERR_NO_BALLOON that follows it.
void setError(ERROR_CODE e) {
    if (s.scriptError == NO_ERROR) s.scriptError = e;
}

// The argument of a command word of length n: right after one separator; none when the line ends.
const char* argumentOf(const char* line, size_t n) {
    // Exactly one separator is skipped: with two blanks after the command the argument starts with
    // a blank, and copyWord then yields an empty word.
    if (strlen(line) <= n) return nullptr;
    return line + n + 1;
}

// One word (up to a blank, tab or the end), cut to the buffer.
void copyWord(const char* from, char* to, size_t size) {
    size_t i = 0;
    // The bound i + 1 < size keeps one byte for the terminator, so size must be at least 1.
    while (from[i] && !isBlank(from[i]) && i + 1 < size) {
        to[i] = from[i];
        i++;
    }
    to[i] = '\0';
}

// True when the word does not fit the buffer.
bool wordTooLong(const char* from, size_t size) {
    size_t i = 0;
    while (from[i] && !isBlank(from[i])) i++;
    // Equal to size is already too long because of the terminator: 15 characters fit a buffer of
    // 16, 16 do not.
    return i >= size;
}

struct KEY_NAME {
    const char* name;
    U32 key;
    CURSOR_POSITION cursor;
};

// The names must be upper case and shorter than kKeyName, since the script's word is upper-cased
// and cut before the comparison. The four cursor directions share one key bit and differ only in
// the position.
const KEY_NAME kKeyNames[] = {
    {"POWER", KEYBIT_POWER, CURSOR_ILLEGAL},      {"VIEW", KEYBIT_VIEW, CURSOR_ILLEGAL},
    {"MENU", KEYBIT_MENU, CURSOR_ILLEGAL},        {"EXIT", KEYBIT_EXIT, CURSOR_ILLEGAL},
    {"CURSOR_RIGHT", KEYBIT_CURSOR, CURSOR_EAST}, {"CURSOR_LEFT", KEYBIT_CURSOR, CURSOR_WEST},
    {"CURSOR_DOWN", KEYBIT_CURSOR, CURSOR_SOUTH}, {"CURSOR_UP", KEYBIT_CURSOR, CURSOR_NORTH},
    {"+", KEYBIT_ZOOM_IN, CURSOR_ILLEGAL},        {"-", KEYBIT_ZOOM_OUT, CURSOR_ILLEGAL},
    {"MARK", KEYBIT_MARK, CURSOR_ILLEGAL},        {"GOTO", KEYBIT_GOTO, CURSOR_ILLEGAL},
    {"INFO", KEYBIT_INFO, CURSOR_ILLEGAL},
};

struct COMMAND_WORD {
    const char* word;
    POS_COMMAND command;
};

// Words must be upper case and shorter than kCommandWord; the longest now has 14 characters. Whole
// words are compared, so the order does not matter.
const COMMAND_WORD kCommands[] = {
    {"CHAPTER", CHAPTER},
    {"ENDCHAPTER", END_CHAPTER},
    {"VIEW", CHANGE_VIEW},
    {"KEY", CHANGE_KEY},
    {"WAIT", WAIT},
    {"BALLOON", BALLOON},
    {"ENDBALLOON", END_BALLOON},
    {"NOBALLOON", NO_BALLOON},
    {"MOREINFO", MORE_INFO},
    {"ENDMOREINFO", END_MORE_INFO},
    {"SET", SET_DB_ITEM},
    {"TARNMARKON", TARNMARKON},
    {"TARNMARKOFF", TARNMARKOFF},
    {"PHOTO", PHOTO},
    {"SPLASH", SPLASH},
    {"EXITMESSAGEBOX", EXIT_MESSAGE_BOX},
    {"SELECTCHAPTER", SELECT_CHAPTER},
    {"SUBCHAPTER", SUB_CHAPTER},
};

size_t wordLength(POS_COMMAND c) {
    for (const COMMAND_WORD& w : kCommands)
        if (w.command == c) return strlen(w.word);
    return 0;
}

// Reads the next line that is not a comment into the line buffer. False when the end of the data
// was passed before one was found, so that no search goes round the script for ever.
bool nextValidLine(U32* lineOffset) {
    for (;;) {
        const SCRIPT_LINE r = T_KEYBOARD_eGetScriptLine(s.aTextLine, lineOffset, nullptr);
        if (r == VALID_LINE) return true;
        // A comment ended the data. A valid last line returns true above although the offset is 0
        // as well, so callers that loop must test the offset themselves after using the line.
        if (s.u32CurOffset == 0) return false;
    }
}

// Reads from the top for a line of that command whose test passes; the offset after it, or false
// when the data ends first.
template <typename Test>
bool findFromTop(POS_COMMAND command, Test test, U32* pAfter) {
    U32 top = 0;
    T_KEYBOARD_eGetScriptLine(s.aTextLine, nullptr, &top);
    s.u32CurOffset = 0;
    for (;;) {
        if (!nextValidLine(nullptr)) return false;
        // The match is tested before the end of the data, so a hit on the very last line still
        // counts; *pAfter is then 0.
        if (T_KEYBOARD_eGetCommand(s.aTextLine) == command && test(s.aTextLine)) {
            *pAfter = s.u32CurOffset;
            return true;
        }
        if (s.u32CurOffset == 0) return false;
    }
}

// View names contain blanks, so the whole rest of the line is taken instead of one word: "VIEW
// Snapshot and Recording View // tour" looks for "SNAPSHOT AND RECORDING VIEW".
void doView(const char* line) {
    const char* arg = argumentOf(line, 4);
    if (!arg) {
        setError(ERR_NO_VIEW);
        return;
    }
    // Whole, so that a remark past the name's length is still cut off.
    std::string name = arg;
    upper(&name[0]);
    // The trim writes a terminator inside the string without changing its length; the resize
    // brings the two into line.
    name.resize(strlen(T_KEYBOARD_psTrim(&name[0])));
    const LAYER_ID view = s_hooks.pfnFindView(&name[0]);
    if (view == UNKNOWN_VIEW) {
        setError(ERR_BAD_VIEW);
        return;
    }
    T_VIEW_vWriteCurrentView(view);
}

// Seconds with an optional fraction, as tenths; no digits read as 0.
U32 tenthsOf(const char* word) {
    U32 tenths = 0;
    const char* p = word;
    while (isdigit((unsigned char)*p)) tenths = tenths * 10 + (U32)(*p++ - '0');
    tenths *= 10;
    if (*p == '.' && isdigit((unsigned char)p[1])) tenths += (U32)(p[1] - '0');
    return tenths;
}

S32 doWait(const char* line) {
    const char* arg = argumentOf(line, 4);
    if (!arg) {
        setError(ERR_NO_WAIT);
        return -1;
    }
    char word[kWaitWord];
    copyWord(arg, word, sizeof word);
    return (S32)(tenthsOf(word) * 100);
}

void doSet(const char* line) {
    // Columns are fixed: in "SET SSPL 3" the key is at 4 to 7 and the value starts at 9. Fewer
    // than 8 characters cannot hold a whole key.
    if (strlen(line) < 8) {
        setError(ERR_NO_FCID);
        return;
    }
    const FOURCHARID key = MAKE_FOURCHARID(line[4], line[5], line[6], line[7]);
    char word[kSetValue] = "";
    if (strlen(line) > 9) copyWord(line + 9, word, sizeof word);
    if (!word[0]) {
        setError(ERR_NO_FCID_DATA);
        return;
    }
    // A script comes from a card: the unit's identity and state are no demonstration's to set.
    if (!H_NVRAM_bOutsideMayWrite(key)) {
        log_me("pos: SET %.4s refused: not a key a script may write", line + 4);
        // No script error is set, so a refused key is only logged and the script goes on with its
        // next line.
        return;
    }
    // Base 0 lets the prefix choose: "16" and "0x10" both store 16, while "010" is octal and
    // stores 8.
    H_DATABASE_bUpdateValueU32(key, (U32)strtoul(word, nullptr, 0), P_NORMAL);
}

// Reads a decimal integer after white space; false when there is none.
bool readInt(const char** pp, long* pValue) {
    const char* p = *pp;
    while (isBlank(*p)) p++;
    char* end;
    const long v = strtol(p, &end, 10);
    // On failure *pp is left where it was; on success it moves just past the last digit, so calls
    // can be chained.
    if (end == p) return false;
    *pValue = v;
    *pp = end;
    return true;
}

// The sign is tested before the cast, because a negative value would otherwise turn into a huge
// U32. With hi = 800, -5 gives 0 and 900 gives 800.
U32 clampU32(long v, long hi) {
    return (U32)(v < 0 ? 0 : v > hi ? hi : v);
}

// Moves the script position past ENDBALLOON. Lines in between are taken as text even when they
// begin with a command word, while comments and blank lines are dropped. Without an ENDBALLOON the
// rest of the script is consumed and an error is set.
void collectBalloonText() {
    D_BALLOON& b = s.curBalloon;
    size_t used = 0;
    b.text[0] = '\0';
    bool found = false;
    // The BALLOON line was the last: nothing follows it.
    if (s.u32CurOffset != 0) {
        for (;;) {
            const bool read = nextValidLine(nullptr);
            if (read && T_KEYBOARD_eGetCommand(s.aTextLine) == END_BALLOON) {
                found = true;
                break;
            }
            if (read) {
                const size_t n = strlen(s.aTextLine);
                // A line that does not fit is left out whole, and a later, shorter one may still
                // go in: at used = 480 a line of 20 needs 501 and is dropped, one of 10 needs 491
                // and is kept.
                if (used + n + 1 <= kBalloonText - 1) {
                    memcpy(b.text + used, s.aTextLine, n);
                    used += n;
                    b.text[used++] = '\n';
                }
            }
            if (!read || s.u32CurOffset == 0) break;
        }
    }
    b.text[used++] = '\r';
    b.text[used] = '\0';
    if (!found) setError(ERR_NO_BALLOON);
}

// From BALLOON 180 160 430 2 "Welcome" come the anchor (180, 160), a width of 430, 2 lines, the
// title Welcome and, with nothing after the quote, the pointer anchor (-1, -1). Two more numbers
// there set the pointer anchor.
void doBalloon(const char* line) {
    D_BALLOON& b = s.curBalloon;
    if (strlen(line) <= 8) {
        setError(ERR_NO_BALLOON);
        return;
    }
    const char* p = line + 8;
    long x, y, w, h;
    bool ok = readInt(&p, &x) && readInt(&p, &y) && readInt(&p, &w) && readInt(&p, &h);
    const char* open = ok ? strchr(p, '"') : nullptr;
    const char* close = open ? strchr(open + 1, '"') : nullptr;
    if (close) {
        b.llAnchor = {(S32)x, (S32)y};
        b.widthPixels = clampU32(w, 800);
        b.heightLines = (U8)clampU32(h, 255);
        // The precision stops the copy at the closing quote, which is no terminator; the size cuts
        // the title to 39 characters.
        snprintf(b.title, sizeof b.title, "%.*s", (int)(close - open - 1), open + 1);
        p = close + 1;
        long px, py;
        while (isBlank(*p)) p++;
        if (!*p) {
            b.pointerAnchor = {-1, -1};
        } else if (readInt(&p, &px) && readInt(&p, &py)) {
            b.pointerAnchor = {(S32)px, (S32)py};
        } else {
            ok = false;
        }
    } else {
        ok = false;
    }
    if (!ok) setError(ERR_BALLOON_PARAMETERS);
    // Must come after the parsing, as it overwrites the buffer that line and p point into. It also
    // runs after a parameter error, so that the position still moves past the body.
    collectBalloonText();
    BOOLEAN shown = FALSE;
    // The balloon is filled in either way but stays hidden when "SDBV" is FALSE or cannot be read.
    if (!H_DATABASE_bFetchBoolean(FCC("SDBV"), &shown)) shown = FALSE;
    b.bActive = shown;
}

void doPhoto(const char* line) {
    const char* arg = argumentOf(line, 5);
    char name[kPhotoName] = "";
    if (arg) copyWord(arg, name, sizeof name);
    if (!name[0]) {
        setError(ERR_NO_NAME);
        T_KEYBOARD_vReleasePOSPhoto();
        return;
    }
    // The file is looked up by its upper-case name: "boat.png" asks for BOAT.PNG.
    upper(name);
    if (strcmp(name, "OFF") == 0) {
        T_KEYBOARD_vReleasePOSPhoto();
        return;
    }
    // Plain names only: a path would reach beyond the card's folder.
    if (wordTooLong(arg, sizeof name) || strchr(name, '/') || strchr(name, '\\') || name[0] == '.') {
        setError(ERR_NO_PHOTO);
        return;
    }
    static const char* const kFolders[] = {"/mnt/mmc0/", "/mnt/mmc1/", "/usr/tessix/posphoto/480_800/"};
    // The first folder that has the file wins, so both cards come before the unit's own pictures.
    // Opening serves only to see that the file is there; the descriptor is closed at once.
    for (const char* folder : kFolders) {
        const std::string path = DD_PATH_sDevicePath((std::string(folder) + name).c_str());
        const int fd = FS_nOpenCardFile(path.c_str(), FS_CARD_FILE_BYTES);
        if (fd < 0) continue;
        close(fd);
        // The unit's path, cut at the name's first ".": the picture is loaded with its own extension.
        std::string base = folder;
        const char* dot = strchr(name, '.');
        base.append(name, dot ? (size_t)(dot - name) : strlen(name));
        char buffer[256];
        snprintf(buffer, sizeof buffer, "%s", base.c_str());
        s_hooks.pfnLoadPhoto(&s.pPhotoImage, buffer);
        if (s.pPhotoImage) s.bShowImage = TRUE;
        // Ends the search even when no picture arrived: the other folders are not tried, no error
        // is set, and bShowImage is not switched on.
        return;
    }
    setError(ERR_NO_PHOTO);
}

void chapterNameOf(const char* arg, char* name) {
    copyWord(arg, name, kChapterName);
    upper(name);
}

void doChapter(const char* line) {
    const char* arg = argumentOf(line, 7);
    if (!arg || !*arg) {
        setError(ERR_NO_CHAPTER);
        return;
    }
    // Only the first CHAPTER line opens slot 0. Later ones, and the same one on another pass,
    // change nothing while a chapter is on the stack.
    if (s.stackTop != -1) return;
    CHAPTER_ITEM& c = s.chptStack[0];
    chapterNameOf(arg, c.chapterName);
    c.chapterStart = c.chapterResume = s.u32CurOffset;
    s.stackTop = 0;
    s.activeChapter++;
}

void doEndChapter() {
    // The lowest chapter repeats without end from the line after its CHAPTER line. A higher one
    // returns to where the chapter below it was to resume. With -1, no chapter is open and the
    // line has no effect.
    if (s.activeChapter == 0) {
        s.u32CurOffset = s.chptStack[0].chapterStart;
    } else if (s.activeChapter > 0) {
        T_KEYBOARD_vSendResetMessages();
        s.activeChapter--;
        s.u32CurOffset = s.chptStack[s.activeChapter].chapterResume;
    }
}

// Offset of the second line after the CHAPTER line of that name (compared as written); false
// when there is none.
bool T_KEYBOARD_u32FindChapter(const char* name, U32* pStart) {
    U32 after;
    const bool found = findFromTop(
        CHAPTER,
        [name](const char* line) {
            const char* arg = argumentOf(line, 7);
            if (!arg) return false;
            char written[kChapterName];
            copyWord(arg, written, sizeof written);
            // The callers' name is upper-cased but the script's is not, so a chapter meant for
            // MOREINFO must be written in upper case on its CHAPTER line.
            return strcmp(written, name) == 0;
        },
        &after);
    if (!found || after == 0) return false;
    // Reads one line and drops it just to move the position; a comment counts as that line too.
    T_KEYBOARD_eGetScriptLine(s.aTextLine, nullptr, &after);
    *pStart = s.u32CurOffset;
    return true;
}

// Offers a chapter without jumping to it. The scan for ENDMOREINFO gives the resume point, the
// search from the top gives the new chapter's start, and both go on the stack. With MAIN in slot
// 0, "MOREINFO CARDS" fills slot 1 and raises stackTop to 1 while activeChapter stays 0.
void T_KEYBOARD_vHandleMoreInfo(const char* line) {
    const char* arg = argumentOf(line, 8);
    if (!arg || !*arg) {
        setError(ERR_NO_CHAPTER);
        return;
    }
    char name[kChapterName];
    // Copied before the scan below, which overwrites the line arg points into.
    chapterNameOf(arg, name);
    // Without an open chapter there is nowhere to come back to; a full stack takes no more.
    if (s.stackTop < 0 || s.stackTop >= POS_CHAPTER_STACK - 1) {
        if (s.stackTop < 0 || strcmp(s.chptStack[s.stackTop].chapterName, name) != 0)
            setError(ERR_NO_CHAPTER);
        return;
    }
    // The chapter is already on top, so the same MOREINFO met again does not push it twice.
    if (strcmp(s.chptStack[s.stackTop].chapterName, name) == 0) return;
    const U32 p = s.u32CurOffset;
    bool found = false;
    if (p != 0) {
        for (;;) {
            const bool read = nextValidLine(nullptr);
            if (read && T_KEYBOARD_eGetCommand(s.aTextLine) == END_MORE_INFO) {
                found = true;
                break;
            }
            if (!read || s.u32CurOffset == 0) break;
        }
    }
    const U32 r = s.u32CurOffset;
    U32 start = 0;
    if (!found || !T_KEYBOARD_u32FindChapter(name, &start)) {
        setError(ERR_NO_CHAPTER);
        // Both searches moved the position; putting it back leaves the script at the line after
        // MOREINFO, as on success.
        s.u32CurOffset = p;
        return;
    }
    s.chptStack[s.stackTop].chapterResume = r;
    s.stackTop++;
    CHAPTER_ITEM& c = s.chptStack[s.stackTop];
    snprintf(c.chapterName, sizeof c.chapterName, "%s", name);
    c.chapterStart = c.chapterResume = start;
    s.curBalloon.bMoreInfo = TRUE;
    s.u32CurOffset = p;
}

void doEndMoreInfo() {
    // The two differ while an offered chapter has not been opened; the offer is then withdrawn.
    // When they are equal nothing is on offer, and the active chapter must not be popped.
    if (s.stackTop != s.activeChapter) {
        s.stackTop--;
        s.curBalloon.bMoreInfo = FALSE;
    }
}

// A decimal number of at most nine digits; 0 without digits.
U32 numberOf(const char* word) {
    U32 v = 0;
    // Nine digits reach 999,999,999, which fits a U32, so the sum cannot wrap.
    for (int i = 0; i < 9 && isdigit((unsigned char)word[i]); i++) v = v * 10 + (U32)(word[i] - '0');
    return v;
}

bool T_KEYBOARD_bFindChapterNumber(U32 number) {
    U32 after;
    const bool found = findFromTop(
        SUB_CHAPTER,
        [number](const char* line) {
            const char* arg = argumentOf(line, 10);
            return arg && numberOf(arg) == number;
        },
        &after);
    if (found) s.u32CurOffset = after;
    return found;
}

// "SELECTCHAPTER DEFAULT 1 ICE 2" stores 1 and 2 in the two slots; an ice model then continues
// after "SUBCHAPTER 2", any other after "SUBCHAPTER 1". A slot the line does not name keeps its
// earlier number, and 0 means none was assigned.
void T_KEYBOARD_vHandleSelectChapter(const char* line) {
    const char* arg = argumentOf(line, 13);
    int slot = -1;
    while (arg && *arg) {
        char word[kChapterName];
        copyWord(arg, word, sizeof word);
        // Steps over the whole word in the line, not over the copy, which may have been cut.
        arg += strcspn(arg, " \t");
        if (*arg) arg++;
        upper(word);
        if (strcmp(word, "DEFAULT") == 0) {
            slot = CHAPTER_DEFAULT;
        } else if (strcmp(word, "ICE") == 0) {
            slot = CHAPTER_ICE;
        } else {
            const U32 n = numberOf(word);
            if (slot >= 0 && n < 100) {
                s.u32ChapterAssignment[slot] = n;
                slot = -1;
            }
        }
    }
    s.u32ChapterSelection = s.u32ChapterAssignment[MODEL_bIceModel() ? CHAPTER_ICE : CHAPTER_DEFAULT];
    if (s.u32ChapterSelection == 0 || !T_KEYBOARD_bFindChapterNumber(s.u32ChapterSelection))
        setError(ERR_NO_CHAPTER);
}

}  // namespace

void T_KEYBOARD_vSetPOSScriptHooks(const POS_SCRIPT_HOOKS* pHooks) {
    // The struct is copied, so the caller's need not outlive the call. Its pointers are called
    // without a null check, so all four must be set.
    s_hooks = pHooks ? *pHooks : kDefaultHooks;
}

POS_SCRIPT_STATE* T_KEYBOARD_psPOSScriptState(void) {
    return &s;
}

void T_KEYBOARD_vSetPOSScript(const U8* pData, U32 u32Size) {
    s.pPOS_FileData = pData;
    // Null data gets size 0, so the reader never touches the pointer and delivers empty lines.
    s.POS_FileSize = pData ? u32Size : 0;
    s.u32CurOffset = 0;
    s.u32LongestLine = 1;
    s.scriptError = NO_ERROR;
    s.stackTop = -1;
    s.activeChapter = -1;
    memset(s.u32ChapterAssignment, 0, sizeof s.u32ChapterAssignment);
    s.u32ChapterSelection = 0;
    s.curBalloon.bActive = FALSE;
    s.curBalloon.bMoreInfo = FALSE;
}

void T_KEYBOARD_vReleasePOSPhoto(void) {
    if (!s.pPhotoImage) return;
    // The flag goes down before the page is freed and the pointer is cleared last, so a second
    // call finds nothing to do.
    s.bShowImage = FALSE;
    s_hooks.pfnFreePhoto(s.pPhotoImage);
    s.pPhotoImage = nullptr;
}

// Reads from *gotoOffset if given, otherwise from the current position, and leaves the position
// after the line. With "CHAPTER MAIN\nWAIT 6\n" the first read moves it to 13; the second reaches
// 20, the end, and sets it to 0. White space left at the end of the data comes back as an empty
// valid line. *lineOffset is not written for a comment.
SCRIPT_LINE T_KEYBOARD_eGetScriptLine(char* scriptLine, U32* lineOffset, U32* gotoOffset) {
    // The whole buffer, not only the longest line so far: a cut line leaves no stale tail.
    memset(scriptLine, 0, POS_LINE_SIZE);
    const U8* d = s.pPOS_FileData;
    const U32 n = s.POS_FileSize;
    U32 off = gotoOffset ? *gotoOffset : s.u32CurOffset;
    if (off > n) off = n;
    s.u32CurOffset = off;
    while (off < n && isWhite(d[off])) off++;
    if (off + 1 < n && d[off] == '/' && d[off + 1] == '/') {
        while (off < n && d[off] != '\n') off++;
        if (off < n) off++;
        if (off < n && d[off] == '\r') off++;
        s.u32CurOffset = off >= n ? 0 : off;
        return COMMENT_LINE;
    }
    const U32 start = off;
    U32 len = 0;
    bool cut = false;
    while (off < n && d[off] != '\r' && d[off] != '\n') {
        // Keeps 99 characters; the rest is still read past, so the next call starts at a new line
        // and not in the middle of this one.
        if (len < POS_LINE_SIZE - 1)
            scriptLine[len++] = (char)d[off];
        else
            cut = true;
        off++;
    }
    while (off < n && (d[off] == '\r' || d[off] == '\n')) off++;
    if (lineOffset) *lineOffset = start;
    while (len > 0 && isWhite((U8)scriptLine[len - 1])) scriptLine[--len] = '\0';
    if (cut) setError(ERR_LINE_TOO_LONG);
    // Counts the line ends passed over as well, not just the text.
    if (off - start > s.u32LongestLine) s.u32LongestLine = off - start;
    s.u32CurOffset = off >= n ? 0 : off;
    return VALID_LINE;
}

POS_COMMAND T_KEYBOARD_eGetCommand(char* scriptLine) {
    const size_t n = strcspn(scriptLine, " \t");
    // Zero length means an empty line or a leading blank; a word of 16 or more would not fit the
    // buffer.
    if (n == 0 || n >= kCommandWord) return BAD_COMMAND;
    char word[kCommandWord];
    memcpy(word, scriptLine, n);
    word[n] = '\0';
    upper(word);
    for (const COMMAND_WORD& w : kCommands)
        if (strcmp(w.word, word) == 0) return w.command;
    return BAD_COMMAND;
}

char* T_KEYBOARD_psTrim(char* psIn) {
    char* cut = strstr(psIn, "//");
    if (!cut) return psIn;
    while (cut > psIn && isWhite((U8)cut[-1])) cut--;
    *cut = '\0';
    return psIn;
}

void T_KEYBOARD_vHandlePOSKeyChange(char* scriptLine) {
    const char* arg = argumentOf(scriptLine, 3);
    if (!arg) {
        setError(ERR_NO_KEY);
        return;
    }
    char name[kKeyName];
    copyWord(arg, name, sizeof name);
    upper(name);
    // A cut word is refused outright instead of being matched by its first 15 characters.
    if (!wordTooLong(arg, sizeof name)) {
        for (const KEY_NAME& k : kKeyNames) {
            if (strcmp(k.name, name) == 0) {
                s_hooks.pfnPressKey(k.key, k.cursor);
                return;
            }
        }
    }
    setError(ERR_BAD_KEY);
}

// The order of the checks matters: the preamble comes first, then the pause, then a standing
// error, and only then is a line read. So the preamble and a pause leave the script position
// alone.
S32 T_KEYBOARD_s32ProcessPOSScript(void) {
    BOOLEAN balloons = FALSE;
    if (H_DATABASE_bFetchBoolean(FCC("SDBV"), &balloons) && balloons)
        H_DATABASE_bUpdateEverythingU32(FCC("CDSM"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    // Each preamble step presses VIEW and waits 10 seconds; a count of 2 delays the first script
    // line by 20 seconds.
    if (s.u32PreambleCount > 0) {
        s.u32PreambleCount--;
        s_hooks.pfnPressKey(KEYBIT_VIEW, CURSOR_ILLEGAL);
        return 10000;
    }
    BOOLEAN paused = FALSE;
    // While "PPOS" is set the step only polls every 100 ms. The photo is released and has to be
    // asked for again by a later PHOTO line.
    if (H_DATABASE_bFetchBoolean(FCC("PPOS"), &paused) && paused) {
        T_KEYBOARD_vReleasePOSPhoto();
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        return 100;
    }
    if (s.scriptError != NO_ERROR) return -1;
    // A script of comments only yields an empty line after one pass.
    if (!nextValidLine(nullptr)) s.aTextLine[0] = '\0';
    // A cut line is not performed; its error stops the script at the next step.
    if (s.scriptError != NO_ERROR) return 100;
    char* line = s.aTextLine;
    const POS_COMMAND command = T_KEYBOARD_eGetCommand(line);
    S32 delay = 100;
    switch (command) {
        case CHAPTER:
            doChapter(line);
            break;
        case END_CHAPTER:
            doEndChapter();
            break;
        case CHANGE_VIEW:
            doView(line);
            break;
        case CHANGE_KEY:
            T_KEYBOARD_vHandlePOSKeyChange(line);
            break;
        case WAIT:
            delay = doWait(line);
            break;
        case BALLOON:
            doBalloon(line);
            break;
        case NO_BALLOON:
            s.curBalloon.bActive = FALSE;
            L_SEMA_Signal(SEMA_VIEW_UPDATE);
            break;
        case MORE_INFO:
            T_KEYBOARD_vHandleMoreInfo(line);
            break;
        case END_MORE_INFO:
            doEndMoreInfo();
            break;
        case SET_DB_ITEM:
            doSet(line);
            delay = 300;
            break;
        case TARNMARKON:
            U_CHART_GENERIC_vSetPOSMode(TRUE);
            break;
        case TARNMARKOFF:
            U_CHART_GENERIC_vSetPOSMode(FALSE);
            break;
        case PHOTO:
            doPhoto(line);
            break;
        case SPLASH:
            T_VIEW_vWriteCurrentView(STARTUP_SPLASH_VIEW_PRIORITY);
            break;
        case EXIT_MESSAGE_BOX:
            T_KEYBOARD_vPlaceExitBox();
            break;
        case SELECT_CHAPTER:
            T_KEYBOARD_vHandleSelectChapter(line);
            break;
        // Marks for the searches, met here in the normal run, and unknown words do nothing but
        // cost one 100 ms step.
        case END_BALLOON:
        case SUB_CHAPTER:
        case BAD_COMMAND:
            break;
    }
    (void)wordLength;
    if (command == CHANGE_VIEW || command == BALLOON || command == END_MORE_INFO)
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return delay;
}

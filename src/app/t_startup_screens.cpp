// The start-up screens: splash, start menu, ice-mode note, chart disclaimer, system status page and
// the transducer notice. They run on the view task and read the start-up task's shared state.
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/t_startup.h"
#include "base/u_wstring.h"
#include "chartsource/u_chart_generic.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "graphics/g_image.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "menu/t_info.h"
#include "menu/u_dialog.h"
#include "menu/u_menu.h"
#include "platform/h_coproc.h"
#include "runtime/h_database.h"
#include "runtime/model.h"
#include "storage/u_emmc.h"
#include "texts/u_text.h"
#include "texts/u_text_startup.h"

namespace {

// --- Pictures: run-length 32-bit rows (a pixel, then a record repeating it n times) ---

constexpr U32 kSplashW = 800, kSplashH = 480;
// Deep water at the bottom rising to a pale surface, with a sandy band along the bed.
constexpr std::array<U8, kSplashH * 8> makeSplash() {
    std::array<U8, kSplashH * 8> out{};
    // Row 0 is the lowest row on the screen, so the sand covers rows 0 to 39. The colour formulas
    // must stay within a byte: the top row, 479, gives 83, 189, 229, and the brightest sand row,
    // 39, gives 189, 159, 70.
    for (U32 row = 0; row < kSplashH; row++) {
        U8* p = &out[row * 8];
        const bool sand = row < 40;
        p[0] = (U8)(sand ? 150 + row : 4 + row / 6);
        p[1] = (U8)(sand ? 120 + row : 30 + row / 3);
        p[2] = (U8)(sand ? 70 : 70 + row / 3);
        p[3] = 255;
        p[4] = 90;
        // The record counts repeats after the first pixel, hence the width less one: 799 is stored
        // low byte first as 31 and 3, and 1 + 799 fills the 800 pixels.
        p[5] = (U8)((kSplashW - 1) & 0xFF);
        p[6] = (U8)((kSplashW - 1) >> 8);
        p[7] = 0;
    }
    return out;
}
constexpr auto kSplash = makeSplash();
// The image refers to the array's bytes, so the array has to live as long as the image does; both
// are at namespace scope.
const IMAGE32 kSplashImage = {kSplash.data(), nullptr, (S32)kSplashW, (S32)kSplashH, 0};

// A plain plate, one colour per model.
constexpr U32 kBadgeW = 220, kBadgeH = 36;
// Works like the splash picture, one run to a row. Since a row has a single colour, the plate can
// have a white line at top and bottom but none at its sides.
constexpr std::array<U8, kBadgeH * 8> makeBadge(U8 r, U8 g, U8 b) {
    std::array<U8, kBadgeH * 8> out{};
    for (U32 row = 0; row < kBadgeH; row++) {
        U8* p = &out[row * 8];
        const bool edge = row == 0 || row == kBadgeH - 1;
        p[0] = edge ? 255 : r;
        p[1] = edge ? 255 : g;
        p[2] = edge ? 255 : b;
        p[3] = 255;
        p[4] = 90;
        p[5] = (U8)((kBadgeW - 1) & 0xFF);
        p[6] = (U8)((kBadgeW - 1) >> 8);
        p[7] = 0;
    }
    return out;
}
constexpr auto kBadge595 = makeBadge(200, 90, 20);
constexpr auto kBadge596 = makeBadge(20, 90, 200);
const ICON kBadge595Icon = {kBadge595.data(), nullptr, (S32)kBadgeW, (S32)kBadgeH, ICON_PNG_IMAGE32};
const ICON kBadge596Icon = {kBadge596.data(), nullptr, (S32)kBadgeW, (S32)kBadgeH, ICON_PNG_IMAGE32};

// The cursor pad: a white cross on a dark square, rows of three runs.
constexpr U32 kPadSize = 48, kPadArm = 16;
constexpr std::array<U8, kPadSize * 24> makePad() {
    std::array<U8, kPadSize * 24> out{};
    for (U32 row = 0; row < kPadSize; row++) {
        U8* p = &out[row * 24];
        // Rows 16 to 31 form the horizontal bar and are white in all three runs. In the other rows
        // only the middle run is white, which makes the upright.
        const bool bar = row >= kPadArm && row < kPadSize - kPadArm;
        const U32 seg[3] = {kPadArm, kPadSize - 2 * kPadArm, kPadArm};
        for (U32 s = 0; s < 3; s++, p += 8) {
            const bool white = bar || s == 1;
            p[0] = p[1] = p[2] = white ? 250 : 40;
            p[3] = 255;
            p[4] = 90;
            // A run of 16 pixels is stored as 15 repeats. The high count byte can stay 0 as long
            // as no run is longer than 256 pixels.
            p[5] = (U8)(seg[s] - 1);
            p[6] = 0;
            p[7] = 0;
        }
    }
    return out;
}
constexpr auto kPad = makePad();
const IMAGE32 kPadImage = {kPad.data(), nullptr, (S32)kPadSize, (S32)kPadSize, 0};

// --- Text helpers ---

COLOR colour(U32 entry) {
    // Takes a palette entry, not a colour. Values such as 0xFFFF and 0xE600 further down are
    // colours already and go to the draw calls without passing through here.
    return COLOR_colEntry(entry);
}

// Picks the bold face for the current language. A size without a case of its own silently gets the
// size 17 font, so a new size needs a new case.
const FONT_DEF* bold(U32 size) {
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    switch (size) {
        case 14:
            return wide ? wide_size14_font_def_ptr : sans_bold_size14_font_def_ptr;
        case 19:
            return wide ? wide_size19_font_def_ptr : sans_bold_size19_font_def_ptr;
        case 21:
            return wide ? wide_size21_font_def_ptr : sans_bold_size21_font_def_ptr;
        case 26:
            return wide ? wide_size26_font_def_ptr : sans_bold_size26_font_def_ptr;
        default:
            return wide ? wide_size17_font_def_ptr : sans_bold_size17_font_def_ptr;
    }
}

const FONT_DEF* regular17() {
    return U_WSTRING_bIsUnicodeLanguage() ? wide_size17_font_def_ptr : sans_size17_font_def_ptr;
}

// Texts as drawn: wide ones with their closing zero pair, 8-bit ones followed by two zero bytes, so
// that either reading stays inside the copy while the language changes under a frame.
std::string padded(const char* s, bool wide) {
    if (!wide) {
        // Copies up to the first zero byte, then adds two more, so a reader that takes bytes in
        // pairs also meets a zero pair inside the string.
        std::string r(s);
        r.append(2, '\0');
        return r;
    }
    // Wide text has to be scanned in pairs, because a plain Latin letter has a zero first byte and
    // would end an 8-bit scan at once. The count n is in bytes and the closing pair is kept.
    size_t n = 0;
    while (s[n] || s[n + 1]) n += 2;
    return std::string(s, n + 2);
}

std::string text(const char* const* t) {
    // The language is read once, so the text chosen and the way it is measured agree even if the
    // setting changes meanwhile. Languages from 22 up are stored wide.
    const int lang = nCurrentLanguage();
    return padded(t[lang], lang >= 22);
}

// 8-bit literals become wide text in the wide languages.
std::string literal(const char* s) {
    if (!U_WSTRING_bIsUnicodeLanguage()) return padded(s, false);
    std::string w;
    // Puts a zero byte before the character, high byte first: "AB" becomes 00 41 00 42, and the
    // closing pair 00 00 follows.
    for (; *s; s++) w += '\0', w += *s;
    w.append(2, '\0');
    return w;
}

// An 8-bit text to print into: the English one in the wide languages (made wide afterwards).
const char* narrow(const char* const* t) {
    // Needed wherever a text goes through snprintf, which would stop at the first zero byte of a
    // wide one.
    const int lang = nCurrentLanguage();
    return lang >= 22 ? t[0] : t[lang];
}

U32 width(const FONT_DEF* f, const std::string& s) {
    return G_STRING_u32GetWidth(f, s.c_str());
}

void put(BITMAP* b, const std::string& s, const FONT_DEF* f, S32 x, S32 y, COLOR c) {
    POINT p = {x, y};
    G_STRING_vPut(b, c, &p, f, s.c_str());
}

void putCentred(BITMAP* b, const std::string& s, const FONT_DEF* f, S32 x0, S32 x1, S32 y, COLOR c) {
    // A text wider than the span gives a negative offset, so it sticks out by about the same
    // amount on both sides.
    put(b, s, f, x0 + (x1 - x0 - (S32)width(f, s)) / 2, y, c);
}

// Breaks 8-bit text between words into lines no wider than w; wide text stays on one line.
std::vector<std::string> lines(const std::string& s, const FONT_DEF* f, U32 w) {
    if (U_WSTRING_bIsUnicodeLanguage()) return {s};
    std::vector<std::string> out;
    std::string line;
    for (const char* p = s.c_str(); *p;) {
        while (*p == ' ') p++;
        const char* e = p;
        while (*e && *e != ' ') e++;
        if (e == p) break;
        const std::string word(p, e);
        const std::string cand = line.empty() ? word : line + " " + word;
        // The line is measured with the next word already added. A word that is too wide by itself
        // is not split but gets a line of its own, and a run of spaces counts as one.
        if (!line.empty() && width(f, padded(cand.c_str(), false)) > w) {
            out.push_back(line);
            line = word;
        } else {
            line = cand;
        }
        p = e;
    }
    // The last line is still pending here. An empty text also ends up here, so the result has at
    // least one line, which the disclaimer relies on when it turns the count into a height.
    out.push_back(line);
    for (std::string& l : out) l.append(2, '\0');
    return out;
}

// A filled block of centred lines; the anchor is its bottom, top or middle edge. Returns its height.
U32 drawBlock(BITMAP* b, const std::string& s, const FONT_DEF* f, S32 x, S32 y, U32 w, COLOR bg, COLOR fg,
              JUSTIFICATION box = JUSTIFICATION_CENTER) {
    const POINT a = {x, y};
    return U_DIALOG_u32DrawMessageBlock(b, s.c_str(), f, 0, JUSTIFICATION_CENTER, box, &a, w, bg, fg);
}

void fill(BITMAP* b, U32 entry) {
    const POINT a = {0, 0};
    G_BOX_vDrawFilled(b, colour(entry), &a, (U32)b->pixels_wide, (U32)b->pixels_high);
}

void hline(BITMAP* b, COLOR c, S32 x0, S32 x1, S32 y) {
    POINT s = {x0, y}, e = {x1, y};
    G_LINE_vDraw(b, c, &s, &e);
}

bool fetch(const char (&key)[5], U32* v) {
    BOOLEAN bValid = FALSE;
    // Both answers count: the read must succeed and the value must be marked valid. The direct
    // H_DATABASE calls below that pass no flag check just the first.
    return H_DATABASE_bFetchU32(FCC(key), v, &bValid) && bValid;
}

}  // namespace

U32 T_STARTUP_u32SplitPersonalText(const char* pText, char (*pLines)[STARTUP_PERSONAL_LINE_MAX + 2]) {
    U32 n = 0;
    const char* p = pText;
    // An empty text gives 0 entries, and anything after the fourth entry is ignored. With |
    // standing for byte 3, "AB||C" gives "AB", "" and "C".
    while (*p && n < 4) {
        const char* e = p;
        while (*e && *e != 3) e++;
        // A line of 240 characters or more fills indexes 0 to 239 and its zero goes to index 240,
        // inside the 242 bytes of an entry. The rest of a cut line is skipped, as the search goes
        // on from its separator.
        const size_t len = std::min<size_t>((size_t)(e - p), STARTUP_PERSONAL_LINE_MAX);
        memcpy(pLines[n], p, len);
        pLines[n][len] = 0;
        n++;
        if (!*e) break;
        // A separator at the very end adds no entry: p then stands on the closing zero and the
        // loop stops, so "AB|" counts as 1.
        p = e + 1;
    }
    return n;
}

// Draws in stages and stops early where a stage does not apply: the picture, then the model badge,
// then the prompt and personal text if the full splash is wanted. The flag is read once, so one
// frame does not mix the two forms.
void T_STARTUP_vDisplaySplashScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    const bool full = g_sStartup.bDisplayFullSplashScreen;
    if (!full && g_sStartup.eState != STATE_POINT_OF_SALE) {
        // Menus such as the quick set-up show over it: the page keeps no older frame.
        fill(pBitmap, 34);
        return;
    }
    const POINT origin = {0, 0};
    G_IMAGE32_vPut(pBitmap, &kSplashImage, &origin);
    U32 lang = 0, model = 0;
    // Until both settings can be read, the bare picture is all that shows. The language value is
    // not used further; its read serves purely as a condition.
    if (!H_DATABASE_bFetchU32(FCC("SLNG"), &lang) || !H_DATABASE_bFetchU32(FCC("SMDL"), &model)) return;
    if (model != MODEL_DOMESTIC && model != MODEL_DEFAULT) return;
    const ICON* badge = model == MODEL_DOMESTIC ? &kBadge595Icon : &kBadge596Icon;
    // The y is the badge's lower edge: 221 - 36 = 185, so its top stays at 221 whatever the
    // badge's height. On a bitmap 800 wide, x is (800 - 220) / 2 = 290.
    const POINT at = {(pBitmap->pixels_wide - badge->nWidth) / 2, 221 - badge->nHeight};
    G_ICON_vPut(pBitmap, badge, &at);
    H_COPROC_vInitialize();
    U32 blockHeight = 0;
    if (full) {
        blockHeight = drawBlock(pBitmap, text(Press_MENU_for_Startup_Options), bold(14), 0, 30,
                                (U32)pBitmap->pixels_wide, colour(199), colour(196));
        char personal[STARTUP_PERSONAL_STRING_SIZE];
        T_STARTUP_vGetPersonalString(personal);
        char entries[4][STARTUP_PERSONAL_LINE_MAX + 2];
        const U32 n = T_STARTUP_u32SplitPersonalText(personal, entries);
        const FONT_DEF* f = bold(17);
        const S32 h = (S32)G_STRING_u32GetHeight(f);
        // Centres the group of lines around 418 - h. With h = 20 and n = 3, last is 418 - 20 - 30
        // = 368 and the entries go to 408, 388 and 368, the first one highest because y grows
        // upwards.
        const S32 last = 418 - h - ((S32)n * h) / 2;
        for (U32 i = 0; i < n; i++) {
            // A gap entry draws nothing but keeps its index, so the lines around it stay one line
            // height further apart.
            if (!entries[i][0]) continue;
            const std::string line = literal(entries[i]);
            putCentred(pBitmap, line.c_str(), f, 0, pBitmap->pixels_wide, last + h * (S32)(n - 1 - i),
                       0xE600);
        }
    }
    if (MODEL_bInternationalModel2()) {
        const std::string b = literal("B");
        const FONT_DEF* f = bold(17);
        // Right-aligned to the clip edge. The prompt's height is added to y; it is still 0 when no
        // prompt was drawn, which puts the letter at y = 1.
        put(pBitmap, b.c_str(), f, pBitmap->s32ClipRight - (S32)width(f, b.c_str()), 1 + (S32)blockHeight,
            colour(32));
    }
}

// One layer with two uses: outside burn-in it is the transducer alarm, in burn-in it shows the
// memory state and the elapsed time instead.
void T_STARTUP_vDrawTransducerNotDetected(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    if (g_sStartup.eState != STATE_BURN_IN) {
        U_DIALOG_vDrawDialogAlarm(pBitmap, text(Transducer_not_connected).c_str());
        return;
    }
    char line[112];
    const int len =
        snprintf(line, sizeof line, "Burn-In %s", U_EMMC_pcGetEmmcStateText(U_EMMC_eGetEmmcState(0)));
    // Copied once, so the test for zero and the subtraction use the same value. Zero means that no
    // start time is set, and the clock is then left out.
    const time_t start = g_sStartup.tBurnInTimerStart;
    if (start) {
        // Limited to 0 to 99:59:59, so the hours keep two digits and a clock set back shows zero
        // instead of a negative time. For example, 3725 seconds print as 01:02:05.
        const long elapsed = std::min<long>(std::max<long>(0, (long)(time(nullptr) - start)), 359999);
        snprintf(line + len, sizeof line - (size_t)len, " %02ld:%02ld:%02ld ", elapsed / 3600,
                 elapsed / 60 % 60, elapsed % 60);
    }
    // Cuts the text at 55 characters. The prefix takes 8 and the clock 10, so a state text of up
    // to 37 characters leaves the clock whole.
    line[55] = 0;
    const std::string s = literal(line);
    U_DIALOG_vDrawDialog(pBitmap, s.c_str(), bold(19), nullptr, nullptr, JUSTIFICATION_CENTER,
                         g_sStartup.bSystemStarted ? JUSTIFICATION_CENTER : JUSTIFICATION_SCREEN_CENTER);
}

void T_STARTUP_vDisplayStartupMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    fill(pBitmap, 77);
    const FONT_DEF* b17 = bold(17);
    const char* const* rows[3] = {Normal, Simulator, System_Status};
    U32 widest = 0;
    for (auto r : rows) widest = std::max(widest, width(b17, text(r)));
    // The panel follows the widest of the three row texts in the current language, so translations
    // fit: a widest text of 120 gives 180 + 72 = 252. The bitmap's width is the upper limit.
    const U32 W = std::min<U32>((U32)pBitmap->pixels_wide, widest * 3 / 2 + 72);
    const S32 bottom = psWindowSpec ? psWindowSpec->drawWindow.s32ClipBottom : 0;
    put(pBitmap, text(Press_Right_Cursor_Arrow_to_Select), bold(19), 272, bottom + 63, colour(35));
    const POINT pad = {183, 33};
    G_IMAGE32_vPut(pBitmap, &kPadImage, &pad);

    POINT title = {266, 301};
    G_BOX_vDrawFilled(pBitmap, colour(238), &title, W, 40);
    G_BOX_vDraw(pBitmap, colour(0), &title, W, 40);
    POINT inner = {267, 302};
    G_BOX_vDraw(pBitmap, colour(236), &inner, W - 2, 38);
    hline(pBitmap, colour(239), 268, 266 + (S32)W - 3, 338);
    // A quarter of the free width plus 40, not half, so the title is not centred. With W = 252 and
    // a title 100 wide, x is 267 + 38 + 40 = 345.
    put(pBitmap, text(Startup_Options), b17, 267 + ((S32)W - (S32)width(b17, text(Startup_Options))) / 4 + 40,
        314, colour(35));

    if (!g_sStartup.bTransducerConnected) {
        // Preset so that the comparison has a defined value if the read fails. The value 27
        // suppresses the notice here and is also what the disclaimer requires for its countdown.
        U32 ssts = 0;
        H_DATABASE_bFetchU32(FCC("SSTS"), &ssts);
        if (ssts != 27) put(pBitmap, text(Transducer_not_connected), bold(19), 266, 404, colour(64));
    }
    // Lower edges of the rows, first row on top. They are 54 apart, which is the row height, so
    // the rows touch, and the first ends at 301 where the title bar begins. Changing one of these
    // numbers means changing the others.
    const S32 ys[3] = {247, 193, 139};
    const FONT_DEF* r17 = regular17();
    for (S32 i = 0; i < 3; i++) {
        POINT a = {266, ys[i]};
        // The shared menu line is an index into rows, so 1 marks Simulator. Reordering rows
        // changes what the user sees for a given index.
        if (i == g_sStartup.s32MenuLine) {
            // Three nested one-pixel frames make a border 3 thick. The filling therefore starts 3
            // further in and is 6 smaller each way: 54 - 6 = 48.
            for (S32 k = 0; k < 3; k++) {
                POINT f = {266 + k, ys[i] + k};
                G_BOX_vDraw(pBitmap, colour(241), &f, W - 2 * (U32)k, 54 - 2 * (U32)k);
            }
            POINT f = {269, ys[i] + 3};
            G_BOX_vDrawFilled(pBitmap, colour(237), &f, W - 6, 48);
            POINT marker = {265, ys[i] + 1};
            U_MENU_vDrawControlAction(pBitmap, marker, 0, W);
        } else {
            G_BOX_vDrawFilled(pBitmap, colour(237), &a, W, 54);
            hline(pBitmap, colour(236), 266 + 10, 266 + (S32)W - 10, ys[i]);
        }
        put(pBitmap, text(rows[i]), r17, 266 + 10, ys[i] + 32 - 12, colour(35));
    }
}

void T_STARTUP_vDisplayIceNotification(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    fill(pBitmap, 76);
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    // Wide languages get twice the side margin; w takes off both sides, so the block stays centred
    // on the page.
    const S32 x = wide ? 40 : 20;
    const U32 w = (U32)pBitmap->pixels_wide - (wide ? 80 : 40);
    drawBlock(pBitmap, text(Quirra_Manual_Retract_3), bold(26), x, 394, w, colour(76), colour(78));
    const S32 W = pBitmap->pixels_wide;
    // Read once, so the heading and both paragraphs describe the same mode even if the setting
    // changes during the draw.
    const bool ice = g_sStartup.bIceMode;
    putCentred(pBitmap, text(Ice_Mode_Note_Paragraph1), bold(17), 0, W, 288, 0xFFFF);
    putCentred(pBitmap, text(ice ? Ice_Mode : Open_Water), bold(21), 0, W, 230, 0xFFFF);
    putCentred(pBitmap, text(ice ? Ice_Mode_Note_Paragraph2 : Open_Water_Note_Paragraph2), bold(17), 0, W,
               185, 0xFFFF);
    putCentred(pBitmap, text(ice ? Ice_Mode_Note_Paragraph3 : Open_Water_Note_Paragraph3), bold(17), 0, W,
               157, 0xFFFF);
    drawBlock(pBitmap, text(Press_EXIT_to_continue), bold(19), 0, 30, (U32)W, colour(199), colour(196));
}

void T_STARTUP_vDisplayDisclaimer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    fill(pBitmap, 76);
    // Once the disclaimer is finished the page stays plain, without frame or text, for as long as
    // the layer is still drawn.
    if (g_sStartup.eDisclaimerState == DISCLAIMER_FINISHED) return;
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    const S32 W = pBitmap->pixels_wide, H = pBitmap->pixels_high;
    const S32 in = wide ? 20 : 10;
    const POINT outer = {0, 0};
    G_BOX_vDrawRounded(pBitmap, colour(199), &outer, (U32)W, (U32)H, 3);
    const POINT inner = {in, in};
    G_BOX_vDrawRounded(pBitmap, colour(199), &inner, (U32)(W - 2 * in), (U32)(H - 2 * in), 2);
    const S32 x = wide ? 40 : 20;
    drawBlock(pBitmap, text(WARNING), bold(26), x, 394, (U32)(W - (wide ? 80 : 40)), colour(76), colour(78));
    drawBlock(pBitmap, text(Disclaimer_Paragraph_5), regular17(), x, 271, (U32)(W - (wide ? 120 : 60)),
              colour(76), colour(35));
    // Language 22 takes this paragraph from a separate table; the others use the common one.
    const std::string p2 =
        nCurrentLanguage() == 22 ? padded(Japanese_Warning_2[22], true) : text(Disclaimer_Paragraph_2);
    const U32 n = (U32)lines(p2, regular17(), (U32)(W - (wide ? 80 : 40))).size();
    // The block is anchored by its bottom edge, so its y depends on the line count: from 198 it
    // moves down one font height per line. With 3 lines of height 20, y is 138.
    const S32 y = 198 - (S32)n * (S32)G_STRING_u32GetHeight(regular17());
    drawBlock(pBitmap, p2, regular17(), x, y, (U32)(W - (wide ? 120 : 60)), colour(76), colour(35),
              JUSTIFICATION_BOTTOM);
    drawBlock(pBitmap, text(Press_EXIT_to_continue), bold(19), x, 30, (U32)(W - (wide ? 80 : 40)),
              colour(199), colour(196));
    U32 ssts = 0;
    H_DATABASE_bFetchU32(FCC("SSTS"), &ssts);
    if (ssts == 27 && g_sStartup.eState == STATE_PRE_POINT_OF_SALE) {
        std::string t = literal(Demo_Mode[0]);
        char num[8];
        // Padded to two characters to replace "##" one for one, so the text keeps its length: 5
        // becomes " 5" and 30 stays "30". A translation without "##" is shown unchanged.
        snprintf(num, sizeof num, "%2d", (int)g_sStartup.nDemoModeCounter);
        if (!wide) {
            t = (text(Demo_Mode));
            const size_t at = t.find("##");
            if (at != std::string::npos) t.replace(at, 2, num);
        }
        // Anchored by its top edge, 5 below the top of the page, so a taller block grows
        // downwards.
        drawBlock(pBitmap, t.c_str(), bold(19), 0, H - 5, (U32)W, colour(199), colour(196),
                  JUSTIFICATION_TOP);
    }
}

void T_STARTUP_vDrawSelfTestView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    fill(pBitmap, 238);
    // The page starts where the info area lets it and runs to a fixed 800 by 480, unlike the other
    // screens, which take their size from the bitmap.
    const S32 x0 = (S32)T_INFO_u32XOrigin();
    POINT frame = {x0, 0};
    G_BOX_vDraw(pBitmap, colour(32), &frame, (U32)(800 - x0), 480);
    POINT bar = {x0 + 1, 480 - 38};
    G_BOX_vDrawFilled(pBitmap, colour(236), &bar, (U32)(798 - x0), 37);
    hline(pBitmap, colour(239), x0 + 1, 798, 480 - 39);
    putCentred(pBitmap, text(System_Status), bold(19), x0 + 1, 800, 452, colour(35));

    // Dashes are preset and overwritten when a read succeeds, so a value that cannot be read still
    // has something to show in its row.
    char total[32] = "-----", volt[32] = "-----", model[64] = "-----", serial[32] = "-----";
    U32 v = 0;
    // The stored time is in seconds and is cut to whole hours: 7199 shows as 1.
    if (fetch("SAGE", &v)) snprintf(total, sizeof total, "%u %s", v / 3600, narrow(hrs));
    float volts = 0;
    if (H_DATABASE_bFetchFloat(FCC("IVLT"), &volts))
        snprintf(volt, sizeof volt, "%0.1f %s", volts, narrow(V));
    if (H_DATABASE_bFetchU32(FCC("SMDL"), &v)) snprintf(model, sizeof model, "%s", MODEL_pcFetchModelText(v));
    // A part never set (all ones) leaves the placeholder.
    U32 edu = 0, eiu = 0, enu = 0;
    // All three parts are needed, since a partial number would be misleading. They are zero-filled
    // to 5, 2 and 4 digits, so 12, 3 and 45 give 00012030045.
    if (H_DATABASE_bFetchU32(FCC("SEDU"), &edu) && H_DATABASE_bFetchU32(FCC("SEIU"), &eiu) &&
        H_DATABASE_bFetchU32(FCC("SENU"), &enu) && edu != 0xFFFFFFFF && eiu != 0xFFFFFFFF &&
        enu != 0xFFFFFFFF)
        snprintf(serial, sizeof serial, "%05d%02d%04d", (int)edu, (int)eiu, (int)enu);
    char version[48];
    U_WSTRING_vUnicode2Ascii(version, VERSION_pversion_infoGetCurrentVersion()->version, sizeof version - 1,
                             TRUE);
    const char* baseMap = U_CHART_GENERIC_pcGetVossartDataCurrentSoftwareNumber();
    std::string baseMapLabel = (text(Tarnmark));
    const U32 baseVersion = U_CHART_GENERIC_u32GetVossartDataCurrentVersionNumber();
    // From version 2 on, the number is added to the label; 0 and 1 leave the plain name.
    if (baseVersion >= 2) {
        char label[64];
        U_WSTRING_vUnicode2Ascii(label, narrow(Tarnmark), 40, FALSE);
        // Appends at the current end and passes just the space that is left, so a long name
        // shortens the number instead of overrunning the buffer.
        snprintf(label + strlen(label), sizeof label - strlen(label), " %u ", baseVersion);
        baseMapLabel = literal(label);
    }
    struct Row {
        std::string label, value;
    };
    // Listed from the bottom up, because y grows upwards: the first entry is drawn at y = 27 and
    // the ninth at 27 + 45 * 8 = 387. The loop's bound must match the array's size.
    const Row rows[9] = {
        {literal("MAC Address"), literal("-----")},
        {literal("IP Address"), literal("-----")},
        {(text(Total_Time_LC)), literal(total)},
        {(text(Voltage)), literal(volt)},
        {baseMapLabel, literal(*baseMap ? baseMap : "----")},
        {(text(Software_Version_LC)), literal(version)},
        {(text(Model_lc)), literal(model)},
        {(text(Mid_Serial_Number)), literal(serial)},
        {(text(Self_Test_LC)), (text(Passed_LC))},
    };
    const FONT_DEF* r17 = regular17();
    const FONT_DEF* b17 = bold(17);
    for (S32 i = 0; i < 9; i++) {
        const S32 y = 27 + 45 * i;
        const Row& r = rows[i];
        const S32 lw = (S32)width(r17, r.label.c_str()), vw = (S32)width(b17, r.value.c_str());
        put(pBitmap, r.label.c_str(), r17, x0 + 21, y, colour(35));
        // A leader line joins label and value with a gap of 10 at both ends: the label ends at x0
        // + 21 + lw, and the value begins at 779 - vw, which keeps the values right-aligned.
        hline(pBitmap, colour(236), x0 + 31 + lw, 769 - vw, y);
        put(pBitmap, r.value.c_str(), b17, 779 - vw, y, colour(241));
    }
}

void T_STARTUP_vRegisterSplashScreen(void) {
    U_VIEW_bRegisterLayer(T_STARTUP_vDisplaySplashScreen, STARTUP_SPLASH_VIEW_PRIORITY, USED_BY_NONE, 0, 0,
                          TRUE, nullptr, nullptr, nullptr);
}

void T_STARTUP_vUnRegisterSplashScreen(void) {
    // Cleared before the layer goes, so if the splash is registered again it draws the plain page,
    // or in the point-of-sale state the picture without prompt and personal text. The priority is
    // the layer's key and must match the one used to register it.
    g_sStartup.bDisplayFullSplashScreen = FALSE;
    U_VIEW_bUnRegisterLayer(STARTUP_SPLASH_VIEW_PRIORITY);
}

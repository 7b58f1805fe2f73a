// Dialog drawing and word wrap.

#include "menu/u_dialog.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "menu/t_info.h"
#include "menu/u_dialog_icons.h"
#include "runtime/l_log.h"
#include "runtime/model.h"
#include "texts/u_text_info.h"
#include "view/t_nav_view.h"

namespace {

// Text is drawn with this direct pixel value, or with colour(32) in the alarm strip; frames and
// fills name a palette entry by number, which colour() turns into a COLOR.
constexpr COLOR kWhite = 0xFFFF;
// Longest line record: the byte count is a U8 and wide text needs whole characters.
constexpr U32 kMaxLineBytes = 254;

// Work buffers, one per drawer family; the view task alone draws dialogs.
char s_acGenericLine[204];
// Holds 100 bytes of text and two closing zero bytes. A pane line longer than that is cut by
// copyLine(), which for wide text means after 50 characters.
char s_acPaneLine[102];
char s_acBannerLine[102];
char s_acBlockLine[240];

// True just while U_DIALOG_vDrawTextMsgPopup() runs the generic drawer. The drawer then notes the
// box's anchor and height below, because it works them out itself and does not return them.
bool s_bIsPopupBox = false;
POINT s_ptPopupBox = {0, 0};
U32 s_u32PopupBoxHeight = 0;

COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

// Asked afresh at each call, not cached. Byte counts in line records depend on the answer, so a
// text has to be wrapped and drawn under the same language.
bool wide() {
    return U_WSTRING_bIsUnicodeLanguage() != FALSE;
}

// A negative number, or one not below NUMBER_OF_LANGUAGES, becomes 0, so the result can index
// tables that hold one entry per language.
U32 lang() {
    const int l = nCurrentLanguage();
    return l >= 0 && (U32)l < NUMBER_OF_LANGUAGES ? (U32)l : 0;
}

const FONT_DEF* titleFont() {
    return wide() ? wide_size19_font_def_ptr : sans_bold_size19_font_def_ptr;
}
const FONT_DEF* labelFont() {
    return wide() ? wide_size17_font_def_ptr : sans_bold_size17_font_def_ptr;
}
const FONT_DEF* smallFont() {
    return wide() ? wide_size14_font_def_ptr : sans_size14_font_def_ptr;
}

// Null and zero length count the same. The length function is asked instead of testing the first
// byte, because a wide text ends with two zero bytes and one zero byte may be half of a character.
bool isEmpty(const char* text) {
    return !text || U_WSTRING_u32w_strlen(text, FALSE) == 0;
}

U32 textWidth(const FONT_DEF* font, const char* text) {
    return text ? G_STRING_u32GetWidth(font, text) : 0;
}

// Copies a line into a work buffer: at most limit bytes and the buffer's room, whole
// characters only, always ended with two zero bytes.
const char* copyLine(char* buffer, U32 size, const LINEOFTEXT& line, U32 limit) {
    // Despite its name the field counts bytes: a wide line of 20 characters has 40 here.
    U32 n = line.u8NumberOfCharsInLine;
    if (n > limit) n = limit;
    // The size must be at least 2, as the subtraction is unsigned. With a 102 byte buffer a record
    // of 254 bytes shrinks to 100.
    if (n > size - 2) n = size - 2;
    // An odd limit would split a wide character; 151 becomes 150.
    if (wide()) n &= ~1u;
    memcpy(buffer, line.pcStartOfText, n);
    // Both zeros are written for 8-bit text too, so one buffer serves either kind.
    buffer[n] = buffer[n + 1] = 0;
    return buffer;
}

void putText(BITMAP* b, COLOR c, S32 x, S32 y, const FONT_DEF* font, const char* text) {
    POINT at = {x, y};
    G_STRING_vPut(b, c, &at, font, text);
}

// x, y is the lower-left end, since y grows upwards on these bitmaps. Heights of zero or less are
// dropped before the cast to U32, where -1 would turn into a huge height.
void column(BITMAP* b, U32 entry, S32 x, S32 y, S32 h) {
    if (h <= 0) return;
    const POINT at = {x, y};
    G_BOX_vDrawFilled(b, colour(entry), &at, 1, (U32)h);
}

// The same guard as in column(): a box too small for its inner rings gives zero or negative sizes
// here, and those draw nothing.
void row(BITMAP* b, U32 entry, S32 x, S32 y, S32 w, S32 h = 1) {
    if (w <= 0 || h <= 0) return;
    const POINT at = {x, y};
    G_BOX_vDrawFilled(b, colour(entry), &at, (U32)w, (U32)h);
}

void outline(BITMAP* b, U32 entry, S32 x, S32 y, S32 w, S32 h) {
    if (w <= 0 || h <= 0) return;
    const POINT at = {x, y};
    G_BOX_vDraw(b, colour(entry), &at, (U32)w, (U32)h);
}

void fill(BITMAP* b, U32 entry, S32 x, S32 y, S32 w, S32 h) {
    row(b, entry, x, y, w, h);
}

void line(BITMAP* b, U32 entry, S32 x0, S32 y0, S32 x1, S32 y1) {
    POINT a = {x0, y0}, e = {x1, y1};
    G_LINE_vDraw(b, colour(entry), &a, &e);
}

// A null icon is skipped, so callers pass optional icons on without a test of their own.
void icon(BITMAP* b, const ICON* i, S32 x, S32 y) {
    if (!i) return;
    const POINT at = {x, y};
    G_ICON_vPut(b, i, &at);
}

// Word wrap over 8-bit bytes. The records point into target, where each byte of text stands for
// scale bytes; a line's width is its sum less trim.
U16 wrapWords(const char* text, const char* target, U32 scale, U32 trim, LINEOFTEXT* lines, U32 capacity,
              const FONT_DEF* font, U32 W, BOOLEAN indent) {
    // A capacity of 0 has to leave here, because endLine writes its record before it looks at the
    // capacity.
    if (!text || !*text || capacity == 0) return 0;
    // Keeps bytes * scale within the U8 of the record: with scale 2 a line takes at most 127
    // characters, which makes 254 bytes.
    const U32 maxBytes = kMaxLineBytes / scale;
    // Without the BYTE cast, characters above 127 could reach the font as negative numbers.
    auto cw = [font](char c) { return G_FONTS_u32GetWidth(font, (BYTE)c); };
    // pos is the first byte not yet taken, start is where the current line begins, and bytes and
    // sum are the length and pixel width it holds so far. n counts finished lines.
    U32 n = 0, pos = 0, start = 0, bytes = 0, sum = 0;
    BOOLEAN bIndent = FALSE;
    // Ends the current line; true when the wrap is over.
    auto endLine = [&](U32 next) {
        // With scale 2 and trim 2, a line that starts at byte 5, holds 7 bytes and measures 60
        // becomes a record at target + 10 with 14 bytes and width 58. The first line has bIndent
        // FALSE; later ones take the caller's value.
        lines[n] = {target + start * scale, (U8)(bytes * scale), (U16)(sum > trim ? sum - trim : 0), bIndent};
        n++;
        // Text beyond the last free record is dropped without notice. Stopping when nothing
        // follows prevents an empty record at the end.
        if (n >= capacity || text[next] == 0) return true;
        start = next;
        bytes = sum = 0;
        bIndent = indent;
        return false;
    };
    for (;;) {
        // The line held here has at least one byte, because an earlier endLine() that met the end
        // of the text has already left the loop.
        if (text[pos] == 0) {
            endLine(pos);
            break;
        }
        // The next word: its leading spaces and the bytes up to the next space.
        U32 q = pos, w = 0;
        bool cut = false;
        // inWord turns true at the first non-space, so leading spaces are measured with the word
        // and a space ends the scan only behind a letter. Trailing spaces of the text form a last
        // word of their own.
        for (bool inWord = false;; q++) {
            const char c = text[q];
            if (c == 0 || (inWord && c == ' ')) break;
            if (c != ' ') inWord = true;
            const U32 width = cw(c);
            // Tested before the byte is added, so q stays on the first byte that does not fit and
            // w never exceeds W.
            if (w + width > W || q - pos >= maxBytes) {
                cut = true;
                break;
            }
            w += width;
        }
        const U32 wordBytes = q - pos;
        // A word that does not fit behind what the line holds starts the next line.
        if (bytes > 0 && (cut || sum + w > W || bytes + wordBytes > maxBytes)) {
            // The spaces before the moved word are dropped. With W 100, a line at 70 and " word"
            // 40 wide, 110 is too much: the line ends at 70 and the next starts at "w". The word
            // is then measured again without its space.
            U32 next = pos;
            while (text[next] == ' ') next++;
            if (endLine(next)) break;
            pos = next;
            continue;
        }
        // The line is empty at this point, since one with content was ended above and the word
        // tried again. With W 50 and bytes 10 wide, "abcdef" overflows at "f", five bytes are
        // measured and four taken, so the next line starts at "e".
        if (cut) {
            // Cut one byte before the byte that overflowed; at least one byte, so the text moves on.
            const U32 take = wordBytes > 1 ? wordBytes - 1 : 1;
            bytes += take;
            // A cut line is recorded as full, W less trim, whatever the taken bytes measure.
            sum += W;
            pos += take;
            if (endLine(pos)) break;
            continue;
        }
        bytes += wordBytes;
        pos = q;
        // A word exactly W wide fills the line, so the line ends at once. pos stays on the space
        // behind the word, and that space leads the next line, unlike in the branch above that
        // skips spaces.
        if (w == W) {
            sum += W;
            if (endLine(pos)) break;
            continue;
        }
        sum += w;
        // A backslash followed by the letter n, both as plain characters at the end of a word,
        // forces a line break and is taken out of the line. The test on bytes keeps pos - 2 inside
        // the current line. A line made of the mark alone becomes a record of zero bytes, which
        // still takes up a row.
        if (bytes >= 2 && text[pos - 2] == '\\' && text[pos - 1] == 'n') {
            bytes -= 2;
            sum -= cw('\\') + cw('n');
            if (endLine(pos)) break;
        }
    }
    return (U16)n;
}

// Wide Asian text: lines break between any two characters.
U16 wrapCharacters(const char* text, LINEOFTEXT* lines, U32 capacity, const FONT_DEF* font, U32 W,
                   BOOLEAN indent) {
    // The end is two zero bytes at an even offset; a single zero may be part of a character.
    // Spaces and the backslash-n mark get no special treatment in this wrap.
    if (!text || capacity == 0 || (text[0] == 0 && text[1] == 0)) return 0;
    U32 n = 0, pos = 0, start = 0, bytes = 0, sum = 0;
    BOOLEAN bIndent = FALSE;
    for (;;) {
        const bool end = text[pos] == 0 && text[pos + 1] == 0;
        U32 width = 0;
        if (!end) {
            // One character with its own two-byte ending, as the width function takes a string.
            const char one[4] = {text[pos], text[pos + 1], 0, 0};
            width = G_TRUETYPE_M_u32GetWidth(one, font);
        }
        // The first character of a line is taken even if it is wider than W, otherwise the loop
        // would not move on. With W 100 and characters 24 wide, four fit (96) and the fifth would
        // make 120, so the record has 8 bytes and width 94.
        if (!end && (bytes == 0 || (sum + width <= W && bytes + 2 <= kMaxLineBytes))) {
            bytes += 2;
            sum += width;
            pos += 2;
            continue;
        }
        lines[n++] = {text + start, (U8)bytes, (U16)(sum > 2 ? sum - 2 : 0), bIndent};
        if (end || n >= capacity) break;
        start = pos;
        bytes = sum = 0;
        bIndent = indent;
    }
    return (U16)n;
}

// Chooses the wrap by the kind of text. In each case the records point into the caller's text, not
// into a copy, so that text must stay in place until the lines are drawn.
U16 wrapInto(const char* text, LINEOFTEXT* lines, U32 capacity, const FONT_DEF* font, U32 W, BOOLEAN indent) {
    if (!text || !lines) return 0;
    if (!wide()) return wrapWords(text, text, 1, 1, lines, capacity, font, W, indent);
    if (lang() != LANGUAGE_ENGLISH_UNICODE) return wrapCharacters(text, lines, capacity, font, W, indent);
    // English held as wide text breaks between words like the 8-bit languages.
    char narrow[512];
    // The wrap measures this copy but points its records into the wide original, so the copy may
    // vanish on return. That rests on one narrow byte standing for one two-byte character, hence
    // scale 2.
    U_WSTRING_vUnicode2Ascii(narrow, text, sizeof narrow, TRUE);
    return wrapWords(narrow, text, 2, 2, lines, capacity, font, W, indent);
}

// MH is the height of the message area; TB is the drop from its top to the first line. With MH 112
// and TB 21, lines are put at 112 - 21 - 15 = 76 and, 34 lower, at 42.
struct Heights {
    S32 MH, TB;
};

// A line takes 34 pixels. With choices, three lines give 34 * 3 + 40 = 142; without, 34 * 3 + 49 =
// 151. The override counts just for dialogs with choices.
Heights genericHeights(bool choice, U32 N, U32 heightOverride) {
    const S32 n = (S32)N;
    if (choice) {
        if (heightOverride) {
            // Height beyond what the lines need is split, so the text moves down by half of it:
            // override 200 with three lines leaves 58, and TB becomes 29 + 14 = 43. An override
            // that is too small keeps TB at 14.
            const S32 diff = (S32)heightOverride - (34 * n + 40);
            return {(S32)heightOverride, (diff > 0 ? diff / 2 : 0) + 14};
        }
        return {std::max(34 * n + 40, 80), N <= 1 ? 22 : 14};
    }
    if (N == 0) return {80, 30};
    if (N == 1) return {112, 40};
    if (N == 2) return {112, 21};
    return {34 * n + 49, 30};
}

// The 16 are the 8 frame pixels at top and bottom; title bar and trailer take 39 rows each.
// U_DIALOG_vDrawBorderAndTitle() relies on the same sums. The title test is on the pointer, so an
// empty title still gets its bar.
S32 boxHeight(S32 MH, const char* title, BOOLEAN bTrailer) {
    return MH + 16 + (title ? 39 : 0) + (bTrailer ? 39 : 0);
}

// Lower-left corner of a box on the view area (the whole bitmap for JUSTIFICATION_SCREEN_CENTER).
POINT placeBox(const BITMAP* b, JUSTIFICATION just, S32 BW, S32 BH) {
    S32 x0 = (S32)T_INFO_u32XOrigin();
    S32 y;
    switch (just) {
        case JUSTIFICATION_TOP:
            y = b->pixels_high - BH;
            break;
        case JUSTIFICATION_BOTTOM:
            y = 0;
            break;
        case JUSTIFICATION_SCREEN_CENTER:
            // Centring on the whole bitmap also needs the view origin removed from x.
            y = (b->pixels_high - BH) / 2;
            x0 = 0;
            break;
        case JUSTIFICATION_BT_SCAN_SPECIAL:
            y = b->pixels_high - BH - 40;
            break;
        default:
            y = (b->pixels_high - BH) / 2;
            break;
    }
    // With a bitmap 800 wide, an origin of 200 and a box of 420 this gives 200 + 180 / 2 = 290. A
    // box wider than the view area starts left of its origin.
    return {x0 + (b->pixels_wide - x0 - BW) / 2, y};
}

// Text keeps 47 pixels to either side of the message width M. For M 420 and a line of 200,
// centring gives x + 47 + 126 / 2 = x + 110, which leaves 110 on the right as well. The extra
// margin moves left-justified text and nothing else.
S32 lineX(JUSTIFICATION just, S32 x, S32 M, S32 width, S32 margin) {
    S32 lx;
    if (just == JUSTIFICATION_RIGHT)
        lx = x + (M - 47) - width;
    else if (just == JUSTIFICATION_CENTER)
        lx = x + 47 + ((M - 47) - width - 47) / 2;
    else
        lx = x + 47 + margin;
    return lx < 0 ? 0 : lx;
}

// The two options decide what appears: a label whose option is off is not drawn, while an option
// without a label still shows its arrow. Labels stand 42 pixels in from their side, clear of the
// arrow at 10.
void drawChoices(BITMAP* b, S32 x, S32 y, S32 M, const char* left, const char* right, BOOLEAN NoOption,
                 BOOLEAN YesOption) {
    if (NoOption) {
        icon(b, &Zvl_Zorvu_Action_Arrow_Left, x + 10, y + 7);
        if (left) putText(b, kWhite, x + 42, y + 15, labelFont(), left);
    }
    if (YesOption) {
        // Measured back from M, the message width, and not from an overridden frame width.
        icon(b, &Zvl_Zorvu_Action_Arrow, x + M - (S32)G_ICON_u32GetWidth(&Zvl_Zorvu_Action_Arrow) - 10,
             y + 7);
        if (right)
            putText(b, kWhite, x + M - (S32)textWidth(labelFont(), right) - 42, y + 15, labelFont(), right);
    }
}

// The text width of a whole text on one line.
U32 fullWidth(const char* text, const FONT_DEF* font) {
    return isEmpty(text) ? 0 : G_STRING_u32GetWidth(font, text);
}

}  // namespace

// pLines has no size of its own here, so it must have room for U_DIALOG_MAX_LINES records. The
// result is the number filled, 0 for empty text.
U16 U_DIALOG_u16ExtractTextIntoLines(const char* pText, LINEOFTEXT* pLines, const FONT_DEF* pFont,
                                     U16 u16Width, BOOLEAN bLeftJustifyIndent) {
    return wrapInto(pText, pLines, U_DIALOG_MAX_LINES, pFont, u16Width, bLeftJustifyIndent);
}

// The result is a pixel width, not a count of letters: for words 30, 55 and 20 wide it is 55.
// Words are split at spaces alone.
U32 U_DIALOG_u32GetMaxWordLength(const char* pText, const FONT_DEF* pFont) {
    if (isEmpty(pText)) return 0;
    char narrow[512];
    const char* text = pText;
    if (wide()) {
        U_WSTRING_vUnicode2Ascii(narrow, pText, sizeof narrow, TRUE);
        text = narrow;
    }
    U32 widest = 0, current = 0;
    for (const char* p = text;; p++) {
        // The end of the text is handled like a space first, so that the last word is counted
        // before the loop stops.
        if (*p == 0 || *p == ' ') {
            widest = std::max(widest, current);
            current = 0;
            if (*p == 0) break;
            continue;
        }
        current += G_FONTS_u32GetWidth(pFont, (BYTE)*p);
    }
    return widest;
}

// Paints the frame from the edge inwards, then the title bar, message area and trailer. The height
// must agree with boxHeight(): for a message height of 112 and a title it is 167, with message
// rows 8 to 119 and title rows 120 to 158. A different sum leaves rows unpainted or covers the
// title.
void U_DIALOG_vDrawBorderAndTitle(BITMAP* b, const POINT* pAnchor, const char* pTitle,
                                  JUSTIFICATION TitleJustification, U32 u32Width, U32 u32Height,
                                  U32 u32MessageHeight, BOOLEAN bTrailer) {
    if (!b || !pAnchor) return;
    const S32 x = pAnchor->x, y = pAnchor->y, W = (S32)u32Width, H = (S32)u32Height,
              MH = (S32)u32MessageHeight;
    // Eight nested rings, each one pixel wide, take up the 8 pixels that the fills below start
    // from.
    outline(b, 32, x, y, W, H);
    // Left and top edges use one entry, bottom and right another. The lengths differ by a pixel so
    // that the edges meet in the corners.
    column(b, 240, x + 1, y + 1, H - 2);
    row(b, 240, x + 1, y + H - 2, W - 2);
    row(b, 242, x + 2, y + 1, W - 3);
    column(b, 242, x + W - 2, y + 1, H - 3);
    outline(b, 241, x + 2, y + 2, W - 4, H - 4);
    outline(b, 241, x + 3, y + 3, W - 6, H - 6);
    outline(b, 241, x + 4, y + 4, W - 8, H - 8);
    // The inner bevel has the two entries of the outer one swapped.
    column(b, 242, x + 5, y + 5, H - 10);
    row(b, 242, x + 5, y + H - 6, W - 10);
    row(b, 240, x + 6, y + 5, W - 11);
    column(b, 240, x + W - 6, y + 5, H - 11);
    outline(b, 32, x + 6, y + 6, W - 12, H - 12);
    column(b, 236, x + 7, y + 7, H - 14);
    row(b, 236, x + 7, y + H - 8, W - 14);
    row(b, 239, x + 8, y + 7, W - 15);
    column(b, 239, x + W - 8, y + 7, H - 15);
    if (pTitle) {
        // The bar's 36 rows and the three lines below it make up the 39 rows that boxHeight() adds
        // for a title.
        fill(b, 238, x + 8, y + H - 44, W - 16, 36);
        row(b, 239, x + 8, y + H - 45, W - 16);
        row(b, 32, x + 7, y + H - 46, W - 14);
        row(b, 236, x + 7, y + H - 47, W - 14);
        const S32 tw = (S32)textWidth(titleFont(), pTitle);
        // Any justification other than left or right centres the title: for W 420 and a title of
        // 100 it starts at x + 160.
        const S32 tx = TitleJustification == JUSTIFICATION_LEFT    ? x + 18
                       : TitleJustification == JUSTIFICATION_RIGHT ? x + W - tw - 18
                                                                   : x + (W - tw) / 2;
        putText(b, kWhite, tx, y + H - 34, titleFont(), pTitle);
    }
    if (!bTrailer) {
        fill(b, 237, x + 8, y + 8, W - 16, MH);
        return;
    }
    // The message area moves up behind the 36 rows of the trailer and its separator. The 3 extra
    // rows close the gap between the trailer's top and the message height.
    fill(b, 237, x + 8, y + 44, W - 16, MH + 3);
    fill(b, 238, x + 7, y + 8, W - 15, 36);
    // Drawn after the fill, because these lines lie on its two top rows and would be painted over
    // otherwise.
    line(b, 32, x + 7, y + 43, x + W - 9, y + 43);
    line(b, 236, x + 7, y + 42, x + W - 9, y + 42);
    line(b, 236, x + 7, y + 42, x + 7, y + 7);
    line(b, 239, x + 7, y + 7, x + W - 9, y + 7);
    line(b, 239, x + W - 9, y + 7, x + W - 9, y + 42);
}

// Takes lines that are already wrapped, derives the box height from their count, places the box
// and draws frame, text and choices in that order, since the frame's fills would cover the rest.
// u32MessageWidth should be the wrap width plus 94, for the two margins of 47.
void U_DIALOG_vDrawGenericDialog(BITMAP* b, const char* pTitle, const LINEOFTEXT* pLines, U32 u32MessageWidth,
                                 const FONT_DEF* pFont, const char* pLeftLabel, const char* pRightLabel,
                                 JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification,
                                 BOOLEAN NoOption, BOOLEAN YesOption, U32 u32LineCount, BOOLEAN bTrailer,
                                 U32 u32WidthOverride, U32 u32ExtraLeftMargin, U32 u32HeightOverride) {
    if (!b) return;
    const U32 N = std::min(u32LineCount, U_DIALOG_MAX_LINES);
    const Heights h = genericHeights(NoOption || YesOption, N, u32HeightOverride);
    const S32 BH = boxHeight(h.MH, pTitle, bTrailer);
    const S32 M = (S32)u32MessageWidth;
    // The override changes the frame and its placing; text and choices are still laid out within
    // M.
    const S32 BW = u32WidthOverride ? (S32)u32WidthOverride : M;
    const POINT at = placeBox(b, BoxJustification, BW, BH);
    U_DIALOG_vDrawBorderAndTitle(b, &at, pTitle, JUSTIFICATION_CENTER, (U32)BW, (U32)BH, (U32)h.MH, bTrailer);
    if (s_bIsPopupBox) {
        s_ptPopupBox = at;
        s_u32PopupBoxHeight = (U32)BH;
    }
    for (U32 i = 0; pLines && i < N; i++) {
        const LINEOFTEXT& l = pLines[i];
        // A skipped record keeps its row, because the row follows from i. Callers use an empty
        // record as a blank line.
        if (!l.pcStartOfText || l.u8NumberOfCharsInLine == 0 || l.u16WidthOfLine == 0) continue;
        const S32 lx = lineX(TextJustification, at.x, M, l.u16WidthOfLine, (S32)u32ExtraLeftMargin);
        // A single line without choices lands at 112 - 40 - 15 = 57 above the box's lower edge.
        // The copy is limited to M bytes and to the 202 that the buffer has room for.
        putText(b, kWhite, lx, at.y + h.MH - h.TB - 15 - 34 * (S32)i, pFont,
                copyLine(s_acGenericLine, sizeof s_acGenericLine, l, (U32)std::max(M, 0)));
    }
    drawChoices(b, at.x, at.y, M, pLeftLabel, pRightLabel, NoOption, YesOption);
}

// Lays out text at the top of the message area and the icon below it. With the larger line size
// and no icon the heights match those of the generic dialog.
void U_DIALOG_vDrawGenericDialogWithImage(BITMAP* b, const char* pTitle, const LINEOFTEXT* pLines,
                                          U32 u32MessageWidth, const FONT_DEF* pFont, const char* pLeftLabel,
                                          const char* pRightLabel, JUSTIFICATION TextJustification,
                                          JUSTIFICATION BoxJustification, BOOLEAN NoOption, BOOLEAN YesOption,
                                          U32 u32LineCount, BOOLEAN bTrailer, U32 u32WidthOverride,
                                          const ICON* pIcon) {
    if (!b) return;
    const S32 N = (S32)std::min(u32LineCount, U_DIALOG_MAX_LINES);
    const bool small = pFont && pFont->u32Height == 14;
    // Line height plus gap is the row distance: 27 for the font of height 14 and 34 for others.
    const S32 lh = small ? 19 : 23, gap = small ? 8 : 11;
    // Gaps lie between lines, so there is one fewer than lines: three lines of 23 with gaps of 11
    // make 91, and 151 with the 60 added below.
    const S32 c = N > 0 ? (N - 1) * gap + N * lh : 0;
    const bool choice = NoOption || YesOption;
    S32 MH, TB;
    if (choice) {
        MH = std::max(c + 51, 80);
        TB = N > 1 ? 14 : small ? 16 : 22;
    } else if (N == 1) {
        MH = 112;
        TB = small ? 44 : 40;
    } else if (N == 2) {
        MH = 112;
        TB = small ? 32 : 21;
    } else if (N == 0) {
        MH = 80;
        TB = 30;
    } else {
        MH = std::max(c + 60, 112);
        TB = 30;
    }
    S32 BH = boxHeight(MH, pTitle, bTrailer);
    // Box and message area must grow by the same amount, or frame and fill no longer agree. TB is
    // measured from the top, so the added room appears below the text.
    if (pIcon) {
        const S32 grow = (S32)G_ICON_u32GetHeight(pIcon) + 37;
        BH += grow;
        MH += grow;
    }
    const S32 M = (S32)u32MessageWidth;
    const S32 BW = u32WidthOverride ? (S32)u32WidthOverride : M;
    POINT at = placeBox(b, BoxJustification, BW, BH);
    const S32 area = BoxJustification == JUSTIFICATION_SCREEN_CENTER
                         ? b->pixels_wide
                         : b->pixels_wide - (S32)T_INFO_u32XOrigin();
    // A box too wide for the view area is centred on the whole bitmap instead: with 800 pixels, an
    // origin of 400 and a box of 420, x becomes 190.
    if (area < BW) at.x = (b->pixels_wide - BW) / 2;
    U_DIALOG_vDrawBorderAndTitle(b, &at, pTitle, JUSTIFICATION_CENTER, (U32)BW, (U32)BH, (U32)MH, bTrailer);
    if (s_bIsPopupBox) {
        s_ptPopupBox = at;
        s_u32PopupBoxHeight = (U32)BH;
    }
    for (S32 i = 0; pLines && i < N; i++) {
        const LINEOFTEXT& l = pLines[i];
        if (!l.pcStartOfText || l.u8NumberOfCharsInLine == 0 || l.u16WidthOfLine == 0) continue;
        const S32 lx = lineX(TextJustification, at.x, M, l.u16WidthOfLine, 0);
        // For one line in the larger size this is 112 - 40 - 23 + 8 = 57, the same place as in the
        // generic dialog.
        const S32 ly = at.y + MH - TB - i * gap - (i + 1) * lh + 8;
        char* buffer = s_acGenericLine;
        U32 used = 0;
        if (l.bIndent) {
            // Three spaces in front of an indented line.
            char spaces[8];
            U_WSTRING_vAscii2Unicode(spaces, "   ", sizeof spaces, FALSE);
            // The length leaves out the closing zeros, so the line's text overwrites them. Three
            // wide spaces and their ending just fill the 8 bytes.
            used = U_WSTRING_u32w_strlen(spaces, FALSE);
            memcpy(buffer, spaces, used);
        }
        copyLine(buffer + used, sizeof s_acGenericLine - used, l, (U32)std::max(M, 0));
        putText(b, kWhite, lx, ly, pFont, buffer);
    }
    // With choices the icon sits 15 pixels higher, to clear the arrows and labels at the bottom.
    if (pIcon) icon(b, pIcon, at.x + (M - (S32)G_ICON_u32GetWidth(pIcon)) / 2, at.y + (choice ? 59 : 44));
    drawChoices(b, at.x, at.y, M, pLeftLabel, pRightLabel, NoOption, YesOption);
}

// Finds the box width from the text, wraps to match and leaves the drawing to the generic dialog.
// Each message width is the wrap width plus 94.
void U_DIALOG_vDrawDialogWithConfirm(BITMAP* b, const char* pTitle, const char* pText, const FONT_DEF* pFont,
                                     const char* pLeftLabel, const char* pRightLabel,
                                     JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification,
                                     BOOLEAN NoOption, BOOLEAN YesOption, BOOLEAN bTrailer,
                                     U32 u32WidthOverride) {
    LINEOFTEXT lines[U_DIALOG_MAX_LINES];
    U32 M = 94, N = 0;
    const U32 w = fullWidth(pText, pFont);
    // A title forces the 420 box even for a short text, so the bar has room. Without one, a text
    // up to 481 wide gets a box of its own size: 200 gives 294.
    if (pTitle || w > 481) {
        M = 420;
        N = U_DIALOG_u16ExtractTextIntoLines(pText, lines, pFont, 326, FALSE);
        // More than 11 lines would be too tall, so the text is wrapped again over the same records
        // in a wider box: 576 + 94 = 670.
        if (N > 11) {
            N = U_DIALOG_u16ExtractTextIntoLines(pText, lines, pFont, 576, FALSE);
            M = 670;
        }
    } else if (w > 0) {
        M = w + 94;
        N = U_DIALOG_u16ExtractTextIntoLines(pText, lines, pFont, (U16)w, FALSE);
        if (N > 11) {
            N = U_DIALOG_u16ExtractTextIntoLines(pText, lines, pFont, (U16)(w + 250), FALSE);
            // The wider wrap w + 250 plus the margins of 94.
            M = w + 344;
        }
    }
    U_DIALOG_vDrawGenericDialog(b, pTitle, lines, M, pFont, pLeftLabel, pRightLabel, TextJustification,
                                BoxJustification, NoOption, YesOption, N, bTrailer, u32WidthOverride, 0, 0);
}

void U_DIALOG_vDrawDialog(BITMAP* b, const char* pString, const FONT_DEF* pFont, const ICON*, const ICON*,
                          JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification) {
    LINEOFTEXT lines[U_DIALOG_MAX_LINES];
    U32 M = 94, N = 0;
    const U32 w = fullWidth(pString, pFont);
    // The limit falls between 481, which gives a box of 575, and 482, which is wrapped into one of
    // 420.
    if (w > 0 && w < 482) {
        M = w + 94;
        N = U_DIALOG_u16ExtractTextIntoLines(pString, lines, pFont, (U16)w, FALSE);
        if (N >= 12) {
            N = U_DIALOG_u16ExtractTextIntoLines(pString, lines, pFont, (U16)(w + 250), FALSE);
            M = w + 344;
        }
    } else if (w > 0) {
        M = 420;
        N = U_DIALOG_u16ExtractTextIntoLines(pString, lines, pFont, 326, FALSE);
        if (N >= 12) {
            N = U_DIALOG_u16ExtractTextIntoLines(pString, lines, pFont, 576, FALSE);
            M = 670;
        }
    }
    U_DIALOG_vDrawGenericDialog(b, nullptr, lines, M, pFont, nullptr, nullptr, TextJustification,
                                BoxJustification, FALSE, FALSE, N, FALSE, 0, 0, 0);
}

void U_DIALOG_vDraw2SentenceDialogWithConfirm(BITMAP* b, const char* pTitle, const char* pText1,
                                              const char* pText2, const FONT_DEF* pFont,
                                              const char* pLeftLabel, const char* pRightLabel,
                                              JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification,
                                              BOOLEAN NoOption, BOOLEAN YesOption) {
    LINEOFTEXT lines[U_DIALOG_MAX_LINES];
    U32 N = wrapInto(pText1, lines, U_DIALOG_MAX_LINES, pFont, 326, FALSE);
    // The second text starts a new line behind the first. If the first has used up all records,
    // the capacity is 0 and nothing is added.
    N += wrapInto(pText2, lines + N, U_DIALOG_MAX_LINES - N, pFont, 326, FALSE);
    U_DIALOG_vDrawGenericDialog(b, pTitle, lines, 420, pFont, pLeftLabel, pRightLabel, TextJustification,
                                BoxJustification, NoOption, YesOption, N, FALSE, 0, 0, 0);
}

void U_DIALOG_vDrawTwoInstructionDialogWithIconAndConfirm(
    BITMAP* b, const char* pTitle, const ICON* pIcon, const char* pText1, const char* pText2,
    const FONT_DEF* pFont, const char* pLeftLabel, const char* pRightLabel, JUSTIFICATION TextJustification,
    JUSTIFICATION BoxJustification, BOOLEAN NoOption, BOOLEAN YesOption, U32 u32Width, U32 u32Height) {
    if (!b) return;
    LINEOFTEXT lines[U_DIALOG_MAX_LINES];
    const U32 iconWidth = G_ICON_u32GetWidth(pIcon);
    // Signed, because icon and margins may exceed the width. With 500 and an icon of 100, 306 is
    // left for text; a result of zero or less becomes 1.
    const S32 wrap = (S32)u32Width - (S32)iconWidth - 94;
    const U32 W = wrap > 0 ? (U32)wrap : 1;
    // One record is held back for the blank line between the two texts.
    U32 N = wrapInto(pText1, lines, U_DIALOG_MAX_LINES - 1, pFont, W, FALSE);
    // Counted like a line, so the box grows by a row, but skipped by the drawer.
    lines[N++] = {nullptr, 0, 0, FALSE};
    N += wrapInto(pText2, lines + N, U_DIALOG_MAX_LINES - N, pFont, W, FALSE);
    // The icon's width goes in as the extra left margin, which clears the icon for left-justified
    // text.
    U_DIALOG_vDrawGenericDialog(b, pTitle, lines, u32Width, pFont, pLeftLabel, pRightLabel, TextJustification,
                                BoxJustification, NoOption, YesOption, N, FALSE, 0, iconWidth, u32Height);
    // Drawn last, as the dialog's fill would cover it. The place is worked out from the middle of
    // the bitmap, not from the box anchor, so it suits a box centred on the whole screen.
    icon(b, pIcon, (b->pixels_wide - (S32)u32Width) / 2 + 8,
         (b->pixels_high - (S32)G_ICON_u32GetHeight(pIcon)) / 2);
}

void U_DIALOG_vDrawDialogWithFixedImage(BITMAP* b, const char* pTitle, const char* const* ppTexts,
                                        U32 u32TextCount, const FONT_DEF* pFont, const char* pLeftLabel,
                                        const char* pRightLabel, JUSTIFICATION TextJustification,
                                        JUSTIFICATION BoxJustification, BOOLEAN NoOption, BOOLEAN YesOption,
                                        BOOLEAN bTrailer, U32 u32WidthOverride, const ICON* pIcon) {
    U32 M = pIcon ? std::max(G_ICON_u32GetWidth(pIcon) + 94, 420u) : 420;
    const char* brand = ZAVN_360_Software[lang()];
    const U32 brandBytes = U_WSTRING_u32w_strlen(brand, FALSE);
    // The length is compared first, so memcmp() does not read past a shorter title. A title that
    // begins with this text takes its box width from another text instead of from the icon.
    if (pTitle && brandBytes && U_WSTRING_u32w_strlen(pTitle, FALSE) >= brandBytes &&
        memcmp(pTitle, brand, brandBytes) == 0)
        M = G_STRING_u32GetWidth(pFont, Restart_Install[lang()]) + 94;
    // Left-justified texts mark their continuation lines, which the image drawer then sets in by
    // three spaces.
    const BOOLEAN indent = TextJustification == JUSTIFICATION_LEFT ? TRUE : FALSE;
    LINEOFTEXT lines[U_DIALOG_MAX_LINES];
    // Wraps all texts into one run of records, each text on a new line. It starts again from
    // record 0 when called a second time.
    auto wrapAll = [&](U32 W, const FONT_DEF* font) {
        U32 n = 0;
        for (U32 i = 0; ppTexts && i < u32TextCount && n < U_DIALOG_MAX_LINES; i++)
            n += wrapInto(ppTexts[i], lines + n, U_DIALOG_MAX_LINES - n, font, W, indent);
        return n;
    };
    U32 N = wrapAll(M > 94 ? M - 94 : 1, pFont);
    if (N >= 3) {
        // M + 106 is the wrap width of the box after it grows by 200 on the next line: 420 becomes
        // 620, and 620 - 94 = 526.
        N = wrapAll(M + 106, pFont);
        M += 200;
    }
    // Changes the drawing font but does not wrap again; breaks and recorded widths remain those of
    // the caller's font.
    if (N >= 4) pFont = smallFont();
    U_DIALOG_vDrawGenericDialogWithImage(b, pTitle, lines, M, pFont, pLeftLabel, pRightLabel,
                                         TextJustification, BoxJustification, NoOption, YesOption, N,
                                         bTrailer, u32WidthOverride, pIcon);
}

// Draws the message through the generic dialog, then adds icon, separator and scroll arrow at
// places taken from the box that drawer noted. The left choice is shown in every case, the right
// one when more messages wait.
void U_DIALOG_vDrawTextMsgPopup(BITMAP* b, const char* pTitle, const LINEOFTEXT* pLines, U32 u32LineCount,
                                const FONT_DEF* pFont, U32 u32ArrowKind, U32 u32MessageCount,
                                BOOLEAN bAttachment) {
    if (!b) return;
    static char s_acMore[96];
    const bool more = u32MessageCount >= 2;
    if (more) {
        char count[16];
        // The message on show is left out of the number: five messages give "(4) " in front of the
        // text.
        snprintf(count, sizeof count, "(%u) ", u32MessageCount - 1);
        U_WSTRING_vAscii2Unicode(s_acMore, count, sizeof s_acMore - 2, FALSE);
        U_WSTRING_vw_strncat(s_acMore, More[lang()],
                             sizeof s_acMore - 2 - U_WSTRING_u32w_strlen(s_acMore, FALSE), FALSE);
    }
    // Six lines are copied at most and the seventh record stays empty. For seven or more lines
    // that blank row lies at 278 - 14 - 15 - 34 * 6 = 45 above the box's lower edge, just where
    // the arrow is drawn.
    LINEOFTEXT work[7] = {};
    for (U32 i = 0; pLines && i < 6 && i < u32LineCount; i++) work[i] = pLines[i];
    static char s_acTitle[64];
    const char* title = pTitle;
    if (pTitle && G_STRING_u32GetWidth(titleFont(), pTitle) > 210) {
        // A number of bytes: 8 wide characters or 17 narrow ones are kept before the dots.
        const U32 keep = wide() ? 16 : 17;
        const U32 len = std::min(U_WSTRING_u32w_strlen(pTitle, FALSE), keep);
        memcpy(s_acTitle, pTitle, len);
        s_acTitle[len] = s_acTitle[len + 1] = 0;
        char dots[8];
        U_WSTRING_vAscii2Unicode(dots, "...", sizeof dots, FALSE);
        U_WSTRING_vw_strncat(s_acTitle, dots, sizeof s_acTitle - 2 - len, FALSE);
        title = s_acTitle;
    }
    // Must enclose this one call; left on, the next generic dialog would overwrite the popup's
    // noted box.
    s_bIsPopupBox = true;
    U_DIALOG_vDrawGenericDialog(b, title, work, 420, pFont, Close[lang()], more ? s_acMore : nullptr,
                                JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE, more ? TRUE : FALSE,
                                std::min(u32LineCount, 7u), FALSE, 0, 0, 0);
    s_bIsPopupBox = false;
    const S32 bx = s_ptPopupBox.x, by = s_ptPopupBox.y, bh = (S32)s_u32PopupBoxHeight;
    icon(b, bAttachment ? &U_DIALOG_AttachmentIcon : &U_DIALOG_MessageIcon, bx + 17, by + bh - 37);
    if (u32ArrowKind == 0) return;
    // Runs from 16 to 404, the same distance from both sides of the 420 box. A kind other than 1
    // to 3 gets this line without an arrow.
    line(b, 35, bx + 16, by + 69, bx + 404, by + 69);
    const ICON* arrow = u32ArrowKind == 1   ? &Zvl_Zorvu_Footer_Up
                        : u32ArrowKind == 2 ? &Zvl_Zorvu_Footer_Down
                        : u32ArrowKind == 3 ? &Zvl_Zorvu_Footer_Both
                                            : nullptr;
    if (arrow) icon(b, arrow, bx + (420 - (S32)G_ICON_u32GetWidth(arrow)) / 2, by + 45);
}

namespace {

// The heights of a dialog in a pane.
Heights localHeights(bool choice, S32 N, bool bothIcons) {
    // Equal to the generic 34 * N + 40, plus a row when both choice icons are given: three lines
    // need 142, or 176 with icons.
    if (choice) return {std::max(34 * (N - 1) + 74 + (bothIcons ? 34 : 0), 80), N < 2 ? 22 : 14};
    if (N == 0) return {80, 30};
    const S32 TB = N == 1 ? 40 : N == 2 ? 21 : 30;
    return {std::max((N >= 3 ? 34 * N + 49 : 0) + (bothIcons ? 34 : 0), 112), TB};
}

// T is the box width less the right margin of 47. In a box of 320, T is 273 and a centred line of
// 100 starts at x + 110. Rows follow the generic dialog's spacing.
void drawPaneLines(BITMAP* b, const LINEOFTEXT* lines, S32 N, JUSTIFICATION just, S32 x, S32 y, S32 BW, S32 T,
                   const Heights& h, const FONT_DEF* font) {
    for (S32 i = 0; i < N; i++) {
        const LINEOFTEXT& l = lines[i];
        if (!l.pcStartOfText || l.u8NumberOfCharsInLine == 0 || l.u16WidthOfLine == 0) continue;
        const S32 w = l.u16WidthOfLine;
        S32 lx = just == JUSTIFICATION_RIGHT    ? x + T - w
                 : just == JUSTIFICATION_CENTER ? x + 47 + (T - w - 47) / 2
                                                : x + 47;
        if (lx < 0) lx = 0;
        putText(b, kWhite, lx, y + h.MH - h.TB - 15 - 34 * i, font,
                copyLine(s_acPaneLine, sizeof s_acPaneLine, l, (U32)std::max(BW, 0)));
    }
}

}  // namespace

// Works out the width from title and text first, then the line count, then the height and lastly
// the place, since each step needs the one before. Text wins over the statement icon when both are
// given.
void U_DIALOG_vDrawLocalDialogWithConfirm(BITMAP* b, const char* pTitle, const char* pText,
                                          const FONT_DEF* pFont, const char* pLeftLabel,
                                          const char* pRightLabel, JUSTIFICATION TextJustification,
                                          JUSTIFICATION BoxJustification, BOOLEAN NoOption, BOOLEAN YesOption,
                                          BOOLEAN bTrailer, U32 u32WidthOverride, S32 s32PaneLeft,
                                          S32 s32PaneRight, const ICON* pStatementIcon, const ICON* pLeftIcon,
                                          const ICON* pRightIcon) {
    if (!b) return;
    LINEOFTEXT lines[U_DIALOG_MAX_LINES];
    S32 BW, N = 0;
    const U32 w = fullWidth(pText, pFont);
    bool wrapped = false;
    if (pTitle) {
        BW = 320;
    } else if (isEmpty(pText)) {
        BW = 94;
    } else if (w > 381) {
        BW = 320;
        N = U_DIALOG_u16ExtractTextIntoLines(pText, lines, pFont, 226, FALSE);
        wrapped = true;
    } else {
        BW = (S32)w + 94;
    }
    const S32 T = BW - 47;
    // The titled and the short case are wrapped here, once the width is known: a box of 320 leaves
    // 226. The floor of 1 covers a text that measures zero.
    if (!isEmpty(pText) && !wrapped)
        N = U_DIALOG_u16ExtractTextIntoLines(pText, lines, pFont, (U16)std::max(BW - 94, 1), FALSE);
    // An icon in place of text reserves the height of two lines.
    if (isEmpty(pText)) N = pStatementIcon ? 2 : 0;
    const bool bothIcons = pLeftIcon && pRightIcon;
    const Heights h = localHeights(NoOption || YesOption, N, bothIcons);
    const S32 BH = boxHeight(h.MH, pTitle, bTrailer);
    const S32 bw = b->pixels_wide, bh = b->pixels_high;
    S32 L = s32PaneLeft, y;
    switch (BoxJustification) {
        case JUSTIFICATION_TOP:
            y = bh - BH;
            break;
        case JUSTIFICATION_BOTTOM:
            y = 0;
            break;
        case JUSTIFICATION_TOP_CENTER:
            // The middle of the upper half: on a bitmap 480 high, a box of 100 starts at 240 + 70
            // = 310, and in the lower half at 70.
            y = bh / 2 + (bh / 2 - BH) / 2;
            break;
        case JUSTIFICATION_BOTTOM_CENTER:
            y = (bh / 2 - BH) / 2;
            break;
        case JUSTIFICATION_SCREEN_CENTER:
            y = (bh - BH) / 2;
            L = 0;
            break;
        default:
            y = (bh - BH) / 2;
            break;
    }
    S32 x, frameWidth;
    if (u32WidthOverride) {
        const S32 O = (S32)u32WidthOverride;
        x = L + (bw - L - O) / 2;
        // A frame wider than the room right of L is not centred but starts just inside the pane.
        if (x < L) x = L + 4;
        frameWidth = O;
    } else {
        // The pane's right edge counts when it is below 800; otherwise the bitmap's edge closes
        // the span.
        const S32 span = s32PaneRight < 800 ? s32PaneRight - L : bw - L;
        x = L + (span - BW) / 2;
        // Beside another pane the box is kept off the right edge: a width of 320 gives x 444 at
        // most, as the fraction is cut off. With no pane offset the left edge is held at 35
        // instead.
        if (s32PaneLeft > 0 && x + BW > 764.84375) x = (S32)(764.84375 - BW);
        if (s32PaneLeft <= 0 && x < 35.15625) x = 35;
        frameWidth = BW;
    }
    const POINT at = {x, y};
    U_DIALOG_vDrawBorderAndTitle(b, &at, pTitle, JUSTIFICATION_CENTER, (U32)frameWidth, (U32)BH, (U32)h.MH,
                                 bTrailer);
    if (!isEmpty(pText)) {
        drawPaneLines(b, lines, N, TextJustification, x, y, BW, T, h, pFont);
    } else if (pStatementIcon) {
        icon(b, pStatementIcon, x + 47 + (T - (S32)G_ICON_u32GetWidth(pStatementIcon) - 47) / 2,
             y + h.MH - h.TB - (S32)G_ICON_u32GetHeight(pStatementIcon) + 8);
    }
    if (NoOption) {
        icon(b, &Zvl_Zorvu_Action_Arrow_Left, x + 10, y + 7);
        icon(b, pLeftIcon, x + 42, y + 13);
        if (pLeftLabel)
            putText(b, kWhite, x + 42 + (S32)G_ICON_u32GetWidth(pLeftIcon), y + 15, labelFont(), pLeftLabel);
    }
    if (YesOption) {
        const S32 aw = (S32)G_ICON_u32GetWidth(&Zvl_Zorvu_Action_Arrow);
        icon(b, &Zvl_Zorvu_Action_Arrow, x + BW - aw - 10, y + 7);
        const S32 iw = (S32)G_ICON_u32GetWidth(pRightIcon);
        // From the right edge inwards come 10 pixels, the arrow, 5 pixels and the icon. The label
        // below moves left by the icon's width and the same 5.
        if (pRightIcon) icon(b, pRightIcon, x + BW - aw - iw - 15, y + 13);
        if (pRightLabel)
            putText(b, kWhite,
                    x + BW - (S32)textWidth(labelFont(), pRightLabel) - 42 - (pRightIcon ? iw + 5 : 0),
                    y + 15, labelFont(), pRightLabel);
    }
}

// The first text alone sets the box width, and both texts are wrapped to it. The box is then
// placed like the single-text version, with the half-screen justifications falling to the centre.
void U_DIALOG_vDraw2SentenceLocalDialogWithConfirm(BITMAP* b, const char* pTitle, const char* pText1,
                                                   const char* pText2, const FONT_DEF* pFont,
                                                   const char* pLeftLabel, const char* pRightLabel,
                                                   JUSTIFICATION TextJustification,
                                                   JUSTIFICATION BoxJustification, BOOLEAN NoOption,
                                                   BOOLEAN YesOption, BOOLEAN bTrailer, U32 u32WidthOverride,
                                                   S32 s32PaneLeft) {
    if (!b) return;
    LINEOFTEXT lines[U_DIALOG_MAX_LINES];
    S32 BW, N = 0;
    const U32 w = fullWidth(pText1, pFont);
    bool wrapped = false;
    if (pTitle) {
        BW = 320;
    } else if (isEmpty(pText1)) {
        BW = 94;
    } else if (w > 381) {
        BW = 320;
        N = wrapInto(pText1, lines, U_DIALOG_MAX_LINES, pFont, 226, FALSE);
        wrapped = true;
    } else {
        BW = (S32)w + 94;
    }
    const S32 T = BW - 47;
    if (!isEmpty(pText1) && !wrapped)
        N = wrapInto(pText1, lines, U_DIALOG_MAX_LINES, pFont, std::max(BW - 94, 1), FALSE);
    // T - 47 equals BW - 94, so the second text gets the same width as the first.
    N += wrapInto(pText2, lines + N, U_DIALOG_MAX_LINES - (U32)N, pFont, (U32)std::max(T - 47, 1), FALSE);
    const Heights h = NoOption || YesOption ? Heights{N < 2 ? 80 : 34 * N + 40, N < 2 ? 22 : 14}
                                            : genericHeights(false, (U32)N, 0);
    const S32 BH = boxHeight(h.MH, pTitle, bTrailer);
    const S32 bw = b->pixels_wide, bh = b->pixels_high;
    S32 L = s32PaneLeft, y;
    switch (BoxJustification) {
        case JUSTIFICATION_TOP:
            y = bh - BH;
            break;
        case JUSTIFICATION_BOTTOM:
            y = 0;
            break;
        case JUSTIFICATION_SCREEN_CENTER:
            y = (bh - BH) / 2;
            L = 0;
            break;
        default:
            y = (bh - BH) / 2;
            break;
    }
    S32 x, frameWidth;
    if (u32WidthOverride) {
        const S32 O = (S32)u32WidthOverride;
        x = L + (bw - L - O) / 2;
        if (x < L) x = L + 4;
        frameWidth = O;
    } else {
        x = L + (bw - L - BW) / 2;
        if (s32PaneLeft > 0 && x + BW > 764.84375) x = (S32)(764.84375 - BW);
        if (s32PaneLeft <= 0 && x < 35.15625) x = 35;
        frameWidth = BW;
    }
    const POINT at = {x, y};
    U_DIALOG_vDrawBorderAndTitle(b, &at, pTitle, JUSTIFICATION_CENTER, (U32)frameWidth, (U32)BH, (U32)h.MH,
                                 bTrailer);
    drawPaneLines(b, lines, N, TextJustification, x, y, BW, T, h, pFont);
    drawChoices(b, x, y, BW, pLeftLabel, pRightLabel, NoOption, YesOption);
}

namespace {

// Lines of a banner wrapped at W - 30 in the bold 17 font.
U32 bannerLines(const char* text, LINEOFTEXT* lines, S32 W) {
    return wrapInto(text, lines, U_DIALOG_MAX_LINES, labelFont(), (U32)std::max(W - 30, 1), FALSE);
}

}  // namespace

void U_DIALOG_vDrawDialogGenericNotification(BITMAP* b, const char* pString) {
    if (!b || isEmpty(pString)) return;
    const S32 X0 = (S32)T_INFO_u32XOrigin(), W = b->pixels_wide - X0;
    if (W <= 30) return;
    LINEOFTEXT lines[U_DIALOG_MAX_LINES];
    const S32 N = (S32)bannerLines(pString, lines, W);
    const S32 inner = N == 1 ? 30 : 34 * N + 8, height = N == 1 ? 34 : 34 * N + 12;
    const S32 bw = b->pixels_wide;
    fill(b, 236, X0, 0, 2, height);
    row(b, 236, X0, inner + 2, W, 2);
    row(b, 32, X0, height, W);
    fill(b, 237, X0 + 2, 2, W - 4, inner);
    row(b, 238, X0 + 1, 0, W - 2);
    row(b, 238, X0 + 2, 1, W - 2);
    column(b, 238, bw - 2, 0, inner + 2);
    column(b, 238, bw - 1, 0, inner + 3);
    for (S32 i = 0; i < N; i++) {
        const S32 x = X0 + (W - lines[i].u16WidthOfLine) / 2;
        // One line is put at 30 + 2 - 1 - 23 = 8; two lines at 45 and 11, counted from the bottom
        // of the bitmap.
        putText(b, kWhite, x, inner + 2 + (N == 1 ? -1 : -10) - 23 - 34 * i, labelFont(),
                copyLine(s_acBannerLine, sizeof s_acBannerLine, lines[i], sizeof s_acBannerLine));
    }
}

void U_DIALOG_vDrawDialogGenericNotificationWithIcon(BITMAP* b, const char* pString, INFO_ICON_TYPE eIcon) {
    if (eIcon == INFO_ICON_NONE) {
        U_DIALOG_vDrawDialogGenericNotification(b, pString);
        return;
    }
    if (!b || isEmpty(pString)) return;
    const S32 X0 = (S32)T_INFO_u32XOrigin(), W = b->pixels_wide - X0;
    // The 51 pixels cover the icon and margins; with no room left over nothing is drawn, and W -
    // 51 stays positive for the casts below.
    if (W <= 51) return;
    const FONT_DEF* font = labelFont();
    const bool w2 = wide();
    const U32 step = w2 ? 2 : 1;
    const U32 total = U_WSTRING_u32w_strlen(pString, FALSE);
    // The drawn line, in the banner work buffer.
    char* text = s_acBannerLine;
    const U32 room = sizeof s_acBannerLine - 2;
    U32 bytes;
    bool whole;
    if (G_STRING_u32GetWidth(font, pString) <= (U32)(W - 51)) {
        LINEOFTEXT lines[U_DIALOG_MAX_LINES];
        const U32 n = bannerLines(pString, lines, W);
        // One row is shown, so the rest of a wrapped text is dropped. The record exists because
        // empty text has returned above.
        copyLine(text, sizeof s_acBannerLine, lines[0], room);
        bytes = U_WSTRING_u32w_strlen(text, FALSE);
        whole = n == 1 && bytes == total;
    } else {
        // Grow or shrink a beginning of 50 characters until it just fits.
        bytes = std::min(total, std::min(50 * step, room - room % step));
        // Besides measuring, this leaves the first n bytes, closed by zeros, in the banner buffer.
        // n must not exceed room.
        auto widthOf = [&](U32 n) {
            memcpy(text, pString, n);
            text[n] = text[n + 1] = 0;
            return G_STRING_u32GetWidth(font, text);
        };
        if (widthOf(bytes) < (U32)(W - 51)) {
            // Whole characters are added, two bytes at a time for wide text, up to the text's end
            // or the buffer's room.
            while (bytes + step <= std::min(total, room) && widthOf(bytes + step) < (U32)(W - 51))
                bytes += step;
        } else {
            while (bytes > step && widthOf(bytes) > (U32)(W - 51)) bytes -= step;
        }
        // The last trial of the growing loop may have left one character too many in the buffer;
        // this writes the chosen length back.
        widthOf(bytes);
        whole = bytes >= total;
    }
    // The dots replace the last three characters instead of following them, so the buffer's limit
    // holds.
    if (!whole && bytes >= 3 * step) {
        char dots[8];
        U_WSTRING_vAscii2Unicode(dots, "...", sizeof dots, FALSE);
        memcpy(text + bytes - 3 * step, dots, 3 * step);
    }
    // One line: inner 30, 34 high.
    const S32 inner = 30, height = 34, bw = b->pixels_wide;
    fill(b, 236, X0, 0, 2, height);
    row(b, 236, X0, inner + 2, W, 2);
    row(b, 32, X0, height, W);
    fill(b, 237, X0 + 2, 2, W - 4, inner);
    row(b, 238, X0 + 1, 0, W - 2);
    row(b, 238, X0 + 2, 1, W - 2);
    column(b, 238, bw - 2, 0, inner + 2);
    column(b, 238, bw - 1, 0, inner + 3);
    const ICON* i = eIcon == INFO_ICON_INCOMING_CALL        ? &U_DIALOG_IncomingCallIcon
                    : eIcon == INFO_ICON_MISSED_CALL        ? &U_DIALOG_MissedCallIcon
                    : eIcon == INFO_ICON_MESSAGE_ATTACHMENT ? &U_DIALOG_AttachmentIcon
                                                            : &U_DIALOG_MessageIcon;
    const S32 tw = (S32)G_STRING_u32GetWidth(font, text);
    if (eIcon == INFO_ICON_INCOMING_CALL || eIcon == INFO_ICON_MISSED_CALL) {
        // Call banners centre the text and put the icon right in front of it; message banners keep
        // both at fixed places on the left.
        const S32 tx = X0 + (W - tw) / 2 + 5;
        // Subtracting the height lines up the icons' upper edges: one 20 high starts at 7.
        icon(b, i, tx - 5 - (S32)G_ICON_u32GetWidth(i), 27 - (S32)G_ICON_u32GetHeight(i));
        putText(b, kWhite, tx, 8, font, text);
    } else {
        icon(b, i, X0 + 9, 27 - (S32)G_ICON_u32GetHeight(i));
        putText(b, kWhite, X0 + 36, 8, font, text);
    }
}

void U_DIALOG_vDrawDialogAlarm(BITMAP* b, const char* pString) {
    if (!b || isEmpty(pString)) return;
    const S32 X0 = (S32)T_INFO_u32XOrigin(), W = b->pixels_wide - X0;
    if (W <= 30) return;
    const bool cursor = T_INFO_bFCIDNonZero(FCC("ICAC"));
    const bool sky = T_NAV_bIsMySkyViewCursorView(-3, -3);
    // C is the number of rows left free above the strip. The instrument view replaces the value
    // found here rather than adding to it.
    S32 C = cursor && !sky ? 56 : 0;
    if (T_NAV_bIsMyInstrumentView(UNKNOWN_VIEW)) C = !cursor ? 85 : sky ? 87 : 143;
    LINEOFTEXT lines[U_DIALOG_MAX_LINES];
    const S32 N = (S32)bannerLines(pString, lines, W);
    const S32 inner = N == 1 ? 30 : 34 * N + 8, height = N == 1 ? 34 : 34 * N + 12;
    // With a bitmap 480 high, C 56 and one line, y is 389 and the strip's top row is 423, which
    // leaves 56 rows above.
    const S32 y = b->pixels_high - C - height - 1;
    row(b, 32, X0, y, W);
    fill(b, 241, X0 + 2, y + 3, W - 4, inner);
    fill(b, 240, X0, y + 1, 2, height);
    row(b, 240, X0, y + inner + 3, W, 2);
    row(b, 242, X0 + 1, y + 1, W);
    row(b, 242, X0 + 2, y + 2, W - 1);
    column(b, 242, X0 + W - 2, y + 2, height - 3);
    column(b, 242, X0 + W - 1, y + 2, height - 2);
    for (S32 i = 0; i < N; i++) {
        const S32 x = X0 + (W - lines[i].u16WidthOfLine) / 2;
        putText(b, colour(32), x, y + inner + (N == 1 ? -1 : -10) - 18 - 34 * i, labelFont(),
                copyLine(s_acBannerLine, sizeof s_acBannerLine, lines[i], sizeof s_acBannerLine));
    }
}

// Draws a filled block of wrapped text at the anchor and returns the block's height, which the
// outlined version needs for its border. It returns 0 when bitmap or anchor is null.
U32 U_DIALOG_u32DrawMessageBlock(BITMAP* b, const char* pText, const FONT_DEF* pFont, U32 u32Gap,
                                 JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification,
                                 const POINT* pAnchor, U32 u32BoxWidth, COLOR colorBackground,
                                 COLOR colorText) {
    if (!b || !pAnchor) return 0;
    LINEOFTEXT lines[U_DIALOG_MAX_LINES];
    const S32 N = U_DIALOG_u16ExtractTextIntoLines(pText, lines, pFont, (U16)u32BoxWidth, FALSE);
    const S32 S = (S32)(u32Gap + G_FONTS_u32GetHeight(pFont));
    // Font height 14, gap 4 and three lines give 18 * 3 + 2 = 56. Empty text still makes a block 2
    // pixels high.
    const S32 BH = S * N + 2, BW = (S32)u32BoxWidth;
    S32 y;
    switch (BoxJustification) {
        case JUSTIFICATION_TOP:
            // The anchor is the block's top row here, hence the + 1.
            y = pAnchor->y - BH + 1;
            break;
        case JUSTIFICATION_BOTTOM:
            y = pAnchor->y;
            break;
        case JUSTIFICATION_CENTER:
            y = pAnchor->y - BH / 2;
            break;
        default:
            // A caller's slip is no reason to stop the unit: draw at the anchor, text at the left.
            log_me("[%d]%s: Invalid box justification %u", __LINE__, "U_DIALOG_u32DrawMessageBlock",
                   (U32)BoxJustification);
            y = pAnchor->y;
            TextJustification = JUSTIFICATION_LEFT;
            break;
    }
    const POINT box = {pAnchor->x, y};
    if (BW > 0 && BH > 0) G_BOX_vDrawFilled(b, colorBackground, &box, (U32)BW, (U32)BH);
    for (S32 i = 0; i < N; i++) {
        const S32 w = lines[i].u16WidthOfLine;
        S32 x = pAnchor->x;
        if (TextJustification == JUSTIFICATION_RIGHT)
            x = pAnchor->x + BW - w;
        else if (TextJustification == JUSTIFICATION_CENTER && w <= BW)
            x = pAnchor->x + (BW - w) / 2;
        // The last line stands 7 above the block's bottom and earlier ones are stacked on it: 43,
        // 25 and 7 for three lines at a distance of 18.
        putText(b, colorText, x, y + S * (N - 1 - i) + 7, pFont,
                copyLine(s_acBlockLine, sizeof s_acBlockLine, lines[i], sizeof s_acBlockLine));
    }
    return (U32)BH;
}

void U_DIALOG_vDrawMessageBlockOutlined(BITMAP* b, const char* pText, const FONT_DEF* pFont, U32 u32Gap,
                                        JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification,
                                        const POINT* pAnchor, U32 u32BoxWidth, COLOR colorBackground,
                                        COLOR colorText, COLOR colorOutline) {
    if (!b || !pAnchor) return;
    // The block goes first, because its height is known only after wrapping.
    const S32 BH =
        (S32)U_DIALOG_u32DrawMessageBlock(b, pText, pFont, u32Gap, TextJustification, BoxJustification,
                                          pAnchor, u32BoxWidth, colorBackground, colorText);
    const S32 oh = BH + 4, ow = (S32)u32BoxWidth + 4;
    // Each case ends 2 pixels below the block's own y, so the outline leaves an even margin: for
    // the top case, -(BH + 4) + 3 is the block's -BH + 1 less 2.
    S32 oy = BoxJustification == JUSTIFICATION_TOP      ? pAnchor->y - oh + 3
             : BoxJustification == JUSTIFICATION_CENTER ? pAnchor->y - oh / 2
                                                        : pAnchor->y - 2;
    S32 ox = pAnchor->x - 2;
    ox = std::max(ox, b->s32ClipLeft);
    oy = std::max(oy, b->s32ClipBottom);
    const U32 w = (U32)std::min(ow, b->pixels_wide), h = (U32)std::min(oh, b->pixels_high);
    const POINT outer = {ox, oy}, inner = {ox + 1, oy + 1};
    G_BOX_vDrawRounded(b, colorOutline, &outer, w, h, 5);
    // The test keeps the unsigned w - 2 and h - 2 from reaching zero or wrapping round.
    if (w > 2 && h > 2) G_BOX_vDrawRounded(b, colorOutline, &inner, w - 2, h - 2, 3);
}

// Gives the box of the last text message popup, or zeros before the first one. Either pointer may
// be null.
void U_DIALOG_vGetPopupBox(POINT* pAnchor, U32* pu32Height) {
    if (pAnchor) *pAnchor = s_ptPopupBox;
    if (pu32Height) *pu32Height = s_u32PopupBoxHeight;
}

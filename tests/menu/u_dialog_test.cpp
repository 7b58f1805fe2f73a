// Word wrap by the fonts' real metrics and the geometry of dialogs and banners.

#include "menu/u_dialog.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "base/u_wstring.h"
#include "fixtures/test_runtime.h"
#include "graphics/canvas.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "graphics/text_reference.h"
#include "runtime/h_database.h"
#include "view/u_view.h"

namespace {

using tessix_test::Canvas;
using tessix_test::SetLanguage;

constexpr COLOR kBackground = 0x1234;

// Expected widths are worked out from the font in use and not written down as numbers, so the
// cases hit the exact pixel at which a line breaks.
class Dialogs : public tessix_test::TextTest {
protected:
    // The language outlives a test, so it is put back to 0 for the next one.
    void TearDown() override { SetLanguage(0); }
    // The choice follows the language at the moment of the call. A test that switches language
    // must measure again afterwards, since widths taken before belong to the other font.
    const FONT_DEF* font() const {
        return U_WSTRING_bIsUnicodeLanguage() ? wide_size17_font_def_ptr : sans_bold_size17_font_def_ptr;
    }
    // Sum of the one-byte widths of a narrow text, as the wrapper measures.
    U32 bytesWidth(const char* text) const {
        // The cast to BYTE keeps characters above 0x7F from being passed as negative numbers.
        U32 w = 0;
        for (const char* p = text; *p; p++) w += G_FONTS_u32GetWidth(font(), (BYTE)*p);
        return w;
    }
    // The wrapped lines as narrow strings.
    std::vector<std::string> wrap(const char* text, U32 width, std::vector<LINEOFTEXT>* records = nullptr) {
        // One record more than the limit is provided and filled with 0xAB. If the wrapper wrote a
        // 21st line, the pattern in the last record would be gone.
        LINEOFTEXT lines[U_DIALOG_MAX_LINES + 1];
        memset(lines, 0xAB, sizeof lines);
        const U16 n = U_DIALOG_u16ExtractTextIntoLines(text, lines, font(), (U16)width, FALSE);
        EXPECT_LE(n, U_DIALOG_MAX_LINES);
        EXPECT_EQ(lines[U_DIALOG_MAX_LINES].u8NumberOfCharsInLine, 0xAB) << "no 21st record";
        std::vector<std::string> out;
        for (U16 i = 0; i < n; i++) {
            // A record points into the source text and has no terminator of its own, so its length
            // decides where the line ends.
            std::string s(lines[i].pcStartOfText, lines[i].u8NumberOfCharsInLine);
            // Wide text has two bytes to a character, high byte first. Taking the odd positions
            // keeps the low bytes, which is enough for the Latin letters used here.
            if (U_WSTRING_bIsUnicodeLanguage()) {
                std::string narrow;
                for (size_t k = 1; k < s.size(); k += 2) narrow += s[k];
                s = narrow;
            }
            out.push_back(s);
            // Records are appended and not replaced, so a caller that reuses its vector must clear
            // it. They still point into the text passed in, which has to outlive them.
            if (records) records->push_back(lines[i]);
        }
        return out;
    }
    // The smallest rectangle holding every changed pixel: x, y, width, height.
    static std::vector<int> bounds(const Canvas& c) {
        // An untouched canvas gives four zeros. Otherwise both end pixels count, hence the plus
        // one: columns 250 to 549 are 300 wide. Rows count upwards, so y is the lower edge.
        const auto changed = c.Changed();
        if (changed.empty()) return {0, 0, 0, 0};
        int x0 = 100000, y0 = 100000, x1 = -1, y1 = -1;
        for (const auto& p : changed) {
            x0 = std::min(x0, p.first), x1 = std::max(x1, p.first);
            y0 = std::min(y0, p.second), y1 = std::max(y1, p.second);
        }
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    // The literal needs its length given, because "\0" alone would make an empty string. "ab"
    // becomes 0, a, 0, b and then two zero bytes as the terminator.
    std::string wide(const char* narrow) {
        std::string w;
        for (const char* p = narrow; *p; p++) w += std::string("\0", 1) + *p;
        return w + std::string("\0\0", 2);
    }
};

TEST_F(Dialogs, WordsBreakAtExactWidths) {
    const U32 ab = bytesWidth("ab"), space = bytesWidth(" "), cd = bytesWidth("cd"),
              abcd = bytesWidth("abcd");
    // The backslash-n of these texts is two characters, a backslash and the letter n, and not a
    // newline.
    struct Case {
        const char* text;
        U32 width;
        std::vector<std::string> lines;
    } kCases[] = {
        // The line holds exactly "ab cd".
        {"ab cd", ab + space + cd, {"ab cd"}},
        // One pixel less: the space before "cd" is dropped at the break.
        {"ab cd", ab + space + cd - 1, {"ab", "cd"}},
        // A word exactly as wide as the line ends it; the next line keeps its leading space.
        {"abcd ab", abcd, {"abcd", " ab"}},
        // A backslash-n between spaces ends the line; the space after it starts the next one.
        {"one \\n two", 1000, {"one ", " two"}},
        // Inside a word it is an ordinary character.
        {"a\\nb c", 1000, {"a\\nb c"}},
        {"", 100, {}},
    };
    for (const Case& c : kCases) EXPECT_EQ(wrap(c.text, c.width), c.lines) << c.text << " at " << c.width;
}

TEST_F(Dialogs, LineWidthsAreTheSumLessOne) {
    std::vector<LINEOFTEXT> r;
    wrap("ab cd", bytesWidth("ab cd"), &r);
    ASSERT_EQ(r.size(), 1u);
    // The stored width is one pixel less than the sum of the character widths. Code that places a
    // line by this number has to reckon with that.
    EXPECT_EQ(r[0].u16WidthOfLine, bytesWidth("ab cd") - 1);
    EXPECT_FALSE(r[0].bIndent);
}

TEST_F(Dialogs, AWordWiderThanTheLineIsCutOneByteBeforeTheOverflow) {
    const U32 W = bytesWidth("abcd");
    std::vector<LINEOFTEXT> r;
    // The limit is exactly the width of "abcd", yet the first line holds only "abc". Its stored
    // width is still that of all four letters less one, so here it does not match the text of the
    // line.
    const auto lines = wrap("abcdefgh", W, &r);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "abc");
    EXPECT_EQ(r[0].u16WidthOfLine, W - 1);
    // The letter at the cut is not lost but begins the next line.
    EXPECT_EQ(lines[1][0], 'd');
    // Behind other words the long word starts a line of its own and never overflows it.
    const auto after = wrap("xy abcdefgh", W);
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0], "xy");
    EXPECT_EQ(after[1], "abc");
}

TEST_F(Dialogs, NoMoreThanTwentyLines) {
    std::string text;
    // The width takes one word with its leading space, so each of the 25 words needs its own line.
    // Wrapping stops after twenty, and word number 19, counted from 0, ends in the digit 9. The
    // other five are left out.
    for (int i = 0; i < 25; i++) text += "word" + std::to_string(i % 10) + " ";
    const auto lines = wrap(text.c_str(), bytesWidth(" word0"));
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[19], "word9");
}

TEST_F(Dialogs, WideTextBreaksBetweenCharactersExceptInEnglish) {
    SetLanguage(LANGUAGE_JAPANESE);
    const std::string text = wide("abc def");
    const char one[4] = {0, 'a', 0, 0};
    // Each letter is measured as a wide string of its own, high byte first and ended by two zero
    // bytes, and the sum is the width of exactly three characters.
    U32 three = 0;
    for (char c : std::string("abc")) {
        const char ch[4] = {0, c, 0, 0};
        three += G_TRUETYPE_M_u32GetWidth(ch, font());
    }
    (void)one;
    std::vector<LINEOFTEXT> r;
    // Unlike the narrow wrap, this one keeps the space at the break, as the first character of the
    // second line.
    EXPECT_EQ(wrap(text.c_str(), three, &r), (std::vector<std::string>{"abc", " de", "f"}));
    // The length field counts bytes: three characters make 6. The second line therefore starts 6
    // bytes into the text, at the space.
    EXPECT_EQ(r[0].u8NumberOfCharsInLine, 6);
    // Wide lines store the sum less two, where narrow ones store it less one.
    EXPECT_EQ(r[0].u16WidthOfLine, three - 2);
    EXPECT_EQ(r[1].pcStartOfText, text.c_str() + 6);

    // This language uses wide text too but breaks at words like the narrow kind. The widths are
    // measured again after the switch, as the font may have changed with it.
    SetLanguage(LANGUAGE_ENGLISH_UNICODE);
    const U32 ab = bytesWidth("ab"), space = bytesWidth(" "), cd = bytesWidth("cd");
    r.clear();
    const std::string words = wide("ab cd");
    EXPECT_EQ(wrap(words.c_str(), ab + space + cd - 1, &r), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(r[0].u8NumberOfCharsInLine, 4);
    // "ab" fills 4 bytes and the dropped space 2, so "cd" starts at byte 6.
    EXPECT_EQ(r[1].pcStartOfText, words.c_str() + 6);
    EXPECT_EQ(r[0].u16WidthOfLine, ab - 2);
    const std::string breaks = wide("one \\n two");
    EXPECT_EQ(wrap(breaks.c_str(), 1000), (std::vector<std::string>{"one ", " two"}));
}

TEST_F(Dialogs, WidestWord) {
    EXPECT_EQ(U_DIALOG_u32GetMaxWordLength("a bbb cc", font()), bytesWidth("bbb"));
    EXPECT_EQ(U_DIALOG_u32GetMaxWordLength("", font()), 0u);
}

struct SizeCase {
    const char* title;
    U32 lines;  // words of the text
    BOOLEAN choice;
    int height;
};

// A title adds 39 pixels: 128 becomes 167 and 96 becomes 135. One and two lines without choices
// share the height of 128. Three lines give 102 for the text plus 65, or plus 56 with choices,
// that is 167 and 158.
TEST_F(Dialogs, GenericDialogHeightsByLinesChoicesAndTitle) {
    const SizeCase kCases[] = {
        {nullptr, 1, FALSE, 128},
        {"Title", 1, FALSE, 167},
        {nullptr, 1, TRUE, 96},
        {"Title", 1, TRUE, 135},
        {nullptr, 2, FALSE, 128},
        {nullptr, 3, FALSE, 34 * 3 + 49 + 16},
        {nullptr, 3, TRUE, 34 * 3 + 40 + 16},
    };
    for (const SizeCase& c : kCases) {
        Canvas canvas(800, 480, kBackground);
        LINEOFTEXT lines[U_DIALOG_MAX_LINES];
        const char* text = "word word word";
        // The width takes one word with its leading space, so there are three records in every
        // case. How many of them count is set by the number of lines passed to the drawer.
        const U16 n = U_DIALOG_u16ExtractTextIntoLines(text, lines, font(), (U16)bytesWidth(" word"), FALSE);
        ASSERT_EQ(n, 3);
        U_DIALOG_vDrawGenericDialog(canvas.bitmap(), c.title, lines, 300, font(), "No", "Yes",
                                    JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, c.choice, c.choice, c.lines,
                                    FALSE, 0, 0, 0);
        const auto b = bounds(canvas);
        EXPECT_EQ(b[2], 300) << c.lines << " " << (c.title ? "title" : "");
        EXPECT_EQ(b[3], c.height) << c.lines << " " << (c.title ? "title" : "") << " choice "
                                  << (int)c.choice;
        // The box is centred both ways with the half pixel dropped: at height 167 the lower edge
        // is 313 / 2 = 156.
        EXPECT_EQ(b[0], (800 - 300) / 2);
        EXPECT_EQ(b[1], (480 - c.height) / 2);
        // The frame: black outline, then the light bevel, the amber ring.
        EXPECT_EQ(canvas.At(b[0], b[1] + 40), gCOLOR_pcolColorTable[32]);
        EXPECT_EQ(canvas.At(b[0] + 1, b[1] + 40), gCOLOR_pcolColorTable[240]);
        EXPECT_EQ(canvas.At(b[0] + 3, b[1] + 40), gCOLOR_pcolColorTable[241]);
        // Six pixels in, the amber ring is over and the black of the outline comes again.
        EXPECT_EQ(canvas.At(b[0] + 6, b[1] + 40), gCOLOR_pcolColorTable[32]);
    }
}

TEST_F(Dialogs, ConfirmDialogSizesItsBoxToTheText) {
    struct Case {
        U32 textWidth;
        int box;
    };
    // A text of roughly the given width: repeated words.
    auto textOf = [&](U32 width) {
        // Adds letters in groups of five with a space between, so that the text can wrap. The test
        // string is two characters longer than what is kept, which stops the text a little short
        // of the width asked for.
        std::string t;
        while (G_STRING_u32GetWidth(font(), (t + "ab").c_str()) <= width) t += t.size() % 6 == 5 ? " " : "a";
        return t;
    };
    const std::string short_ = textOf(300), long_ = textOf(560);
    const U32 w = G_STRING_u32GetWidth(font(), short_.c_str());
    // The short text fits on one line and the box is its width plus 94. The long one would need
    // about 650 pixels; it is wrapped instead and gets 420, which is 326 for the text plus the
    // same 94.
    for (const auto& c : {Case{w, (int)w + 94}, Case{G_STRING_u32GetWidth(font(), long_.c_str()), 420}}) {
        Canvas canvas(800, 480, kBackground);
        const std::string& text = c.box == 420 ? long_ : short_;
        U_DIALOG_vDrawDialogWithConfirm(canvas.bitmap(), nullptr, text.c_str(), font(), nullptr, nullptr,
                                        JUSTIFICATION_LEFT, JUSTIFICATION_CENTER, FALSE, FALSE, FALSE, 0);
        EXPECT_EQ(bounds(canvas)[2], c.box) << c.textWidth;
    }
    // Twelve lines or more at 326 pixels: the wide box.
    std::string many;
    for (int i = 0; i < 60; i++) many += "wrapping words ";
    Canvas canvas(800, 480, kBackground);
    U_DIALOG_vDrawDialogWithConfirm(canvas.bitmap(), nullptr, many.c_str(), font(), nullptr, nullptr,
                                    JUSTIFICATION_LEFT, JUSTIFICATION_CENTER, FALSE, FALSE, FALSE, 0);
    // The wide box keeps the margin of 94 too, which leaves 576 pixels for the text.
    EXPECT_EQ(bounds(canvas)[2], 670);
}

TEST_F(Dialogs, ScreenCentreIgnoresTheDataBoxColumn) {
    // These settings bring up the data box column, 160 pixels at the left edge. They stay the same
    // for both passes, so only the justification moves the box.
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), SONAR_VIEW_PRIORITY, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SDBO"), 2, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("IDEP"), 1, P_NORMAL);
    H_DATABASE_bUpdateEverythingU32(FCC("SIS1"), FCC("IDEP"), P_NORMAL, D_FCID, nullptr, DB_NO_TIMEOUT);
    for (const auto just : {JUSTIFICATION_CENTER, JUSTIFICATION_SCREEN_CENTER}) {
        Canvas canvas(800, 480, kBackground);
        U_DIALOG_vDrawDialog(canvas.bitmap(), nullptr, font(), nullptr, nullptr, JUSTIFICATION_LEFT, just);
        // A dialog without text is just its margin, 94 wide. Centred in the 640 pixels beside the
        // column it starts at 160 + 273 = 433, centred on the whole screen at 353.
        EXPECT_EQ(bounds(canvas)[0], just == JUSTIFICATION_CENTER ? 160 + (640 - 94) / 2 : (800 - 94) / 2);
    }
}

TEST_F(Dialogs, OverlongLinesStayInTheWorkBuffer) {
    // A line record longer than every work buffer: the drawer copies what fits and ends it.
    std::string text(250, 'i');
    // The record is built by hand, since the length and width come straight from it: 250 is close
    // to the 255 that a one-byte count can hold.
    const LINEOFTEXT line = {text.c_str(), 250, 700, FALSE};
    Canvas canvas(800, 480, kBackground);
    U_DIALOG_vDrawGenericDialog(canvas.bitmap(), nullptr, &line, 780, sans_size12_font_def_ptr, nullptr,
                                nullptr, JUSTIFICATION_LEFT, JUSTIFICATION_CENTER, FALSE, FALSE, 1, FALSE, 0,
                                0, 0);
    U_DIALOG_vDrawLocalDialogWithConfirm(canvas.bitmap(), nullptr, text.c_str(), sans_size12_font_def_ptr,
                                         nullptr, nullptr, JUSTIFICATION_LEFT, JUSTIFICATION_CENTER, FALSE,
                                         FALSE, FALSE, 0, 0, 800, nullptr, nullptr, nullptr);
    EXPECT_FALSE(canvas.Changed().empty());
}

TEST_F(Dialogs, NotificationBannerHeightsAndCentredLines) {
    struct Case {
        const char* text;
        int lines;
    } kCases[] = {{"Press and hold to power unit Off", 1},
                  {"A notice long enough to take two lines of the banner when the banner is narrow", 2}};
    for (const Case& c : kCases) {
        Canvas canvas(500, 480, kBackground);
        U_DIALOG_vDrawDialogGenericNotification(canvas.bitmap(), c.text);
        const auto b = bounds(canvas);
        LINEOFTEXT l[U_DIALOG_MAX_LINES];
        // The banner wraps its text 30 pixels narrower than the canvas. The same wrap here gives
        // the number of lines from which the expected height follows.
        const int n = U_DIALOG_u16ExtractTextIntoLines(c.text, l, font(), 500 - 30, FALSE);
        ASSERT_EQ(n > 1, c.lines > 1);
        // One line takes 34 pixels and two take 34 * 2 + 12 = 80. The black line along the upper
        // edge lies on top of that, at row 80, so 81 rows are touched.
        const int height = n == 1 ? 34 : 34 * n + 12;
        EXPECT_EQ(b[0], 0);
        EXPECT_EQ(b[1], 0);
        EXPECT_EQ(b[2], 500);
        EXPECT_EQ(b[3], height + 1) << c.text;
        EXPECT_EQ(canvas.At(250, height), gCOLOR_pcolColorTable[32]);
        EXPECT_EQ(canvas.At(0, 5), gCOLOR_pcolColorTable[236]);
    }
}

TEST_F(Dialogs, NotificationWithIconKeepsToOneLineAndEndsCutTextInDots) {
    std::string text;
    // 160 characters, far more than one line of the banner can show.
    for (int i = 0; i < 20; i++) text += "message ";
    Canvas canvas(800, 480, kBackground);
    U_DIALOG_vDrawDialogGenericNotificationWithIcon(canvas.bitmap(), text.c_str(), INFO_ICON_MESSAGE);
    EXPECT_EQ(bounds(canvas)[3], 35);
    // The drawn text: the pixels right of the icon column match a text ending in "...".
    Canvas expected(800, 480, kBackground);
    U_DIALOG_vDrawDialogGenericNotificationWithIcon(expected.bitmap(), "x", INFO_ICON_MESSAGE);
    POINT at = {36, 8};
    // The drawn beginning: from 50 characters, grown while narrower than W - 51, shrunk while wider.
    auto widthOf = [&](size_t n) { return G_STRING_u32GetWidth(font(), text.substr(0, n).c_str()); };
    // The search for the cut starts at 50 characters. It grows while one more stays below 749
    // pixels, or shrinks while the text is above that; a width of exactly 749 at the start is
    // kept.
    const U32 limit = 800 - 51;
    size_t n = 50;
    if (widthOf(n) < limit)
        while (n + 1 <= text.size() && widthOf(n + 1) < limit) n++;
    else
        while (n > 1 && widthOf(n) > limit) n--;
    std::string shown = text.substr(0, n);
    // The dots take the place of the last three characters and are not added behind them, so the
    // number of characters stays n.
    shown.replace(shown.size() - 3, 3, "...");
    Canvas reference(800, 480, kBackground);
    // An empty banner without an icon supplies the background, and the shortened text is then put
    // on it at the pen position 36, 8.
    U_DIALOG_vDrawDialogGenericNotificationWithIcon(reference.bitmap(), "", INFO_ICON_NONE);
    G_STRING_vPut(reference.bitmap(), 0xFFFF, &at, sans_bold_size17_font_def_ptr, shown.c_str());
    // Only the white pixels of the reference are looked up in the banner. The rows from 3 to 27
    // leave out both edges of the banner, and the columns start right of the icon.
    for (PIXEL x = 36; x < 780; x++)
        for (PIXEL y = 3; y < 28; y++)
            if (reference.At(x, y) == 0xFFFF) {
                ASSERT_EQ(canvas.At(x, y), 0xFFFF) << x << "," << y;
            }
}

TEST_F(Dialogs, MessageBlockHeightAndPlacement) {
    const FONT_DEF* f = font();
    const POINT anchor = {100, 300};
    struct Case {
        JUSTIFICATION box;
        int bottom;
    };
    const U32 S = 4 + G_FONTS_u32GetHeight(f);
    // Two lines, each the font height plus the spacing of 4, and two pixels more for the block.
    const int BH = (int)(2 * S + 2);
    // The anchor row is the highest row of the block for top, the lowest for bottom and the middle
    // for centre. For top this gives 300 - BH + 1, because the anchor row itself belongs to the
    // block.
    for (const Case& c : {Case{JUSTIFICATION_TOP, 300 - BH + 1}, Case{JUSTIFICATION_BOTTOM, 300},
                          Case{JUSTIFICATION_CENTER, 300 - BH / 2},
                          Case{JUSTIFICATION_LEFT, 300}}) {  // a slip: logged, drawn at the anchor
        Canvas canvas(800, 480, kBackground);
        // The width is that of "words" alone, so "two words" has to wrap to two lines. The
        // returned height is checked against the pixels really drawn.
        const U32 h = U_DIALOG_u32DrawMessageBlock(canvas.bitmap(), "two words", f, 4, JUSTIFICATION_CENTER,
                                                   c.box, &anchor, bytesWidth("words"), 0x07E0, 0xFFFF);
        EXPECT_EQ((int)h, BH);
        const auto b = bounds(canvas);
        EXPECT_EQ(b[1], c.bottom) << c.box;
        EXPECT_EQ(b[3], BH);
        EXPECT_EQ(canvas.At(100, c.bottom), 0x07E0);
    }
}

TEST_F(Dialogs, PaneDialogsStayInsideTheirLimits) {
    // Both panes are 200 pixels wide and the box is 320, so it cannot fit in either. It is pushed
    // towards the middle of the screen and keeps 35 pixels from the edge: its right end is at most
    // 765, and in the left pane it starts at 35.
    Canvas right(800, 480, kBackground), left(800, 480, kBackground);
    U_DIALOG_vDrawLocalDialogWithConfirm(right.bitmap(), "Title", "Some text", font(), nullptr, nullptr,
                                         JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, FALSE, FALSE, FALSE, 0,
                                         600, 800, nullptr, nullptr, nullptr);
    auto b = bounds(right);
    EXPECT_EQ(b[2], 320);
    EXPECT_LE(b[0] + b[2], 765);
    U_DIALOG_vDrawLocalDialogWithConfirm(left.bitmap(), "Title", "Some text", font(), nullptr, nullptr,
                                         JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, FALSE, FALSE, FALSE, 0,
                                         0, 200, nullptr, nullptr, nullptr);
    EXPECT_EQ(bounds(left)[0], 35);
}

TEST_F(Dialogs, TextMessagePopupRecordsItsBox) {
    LINEOFTEXT lines[U_DIALOG_MAX_LINES];
    const U16 n = U_DIALOG_u16ExtractTextIntoLines("Hello there", lines, font(), 326, FALSE);
    Canvas canvas(800, 480, kBackground);
    U_DIALOG_vDrawTextMsgPopup(canvas.bitmap(), "A sender with a very long name indeed", lines, n, font(), 2,
                               3, FALSE);
    // The box is asked for after drawing, since drawing the popup is what records it. Position and
    // height have to match the pixels, with y as the lower edge.
    POINT at;
    U32 h = 0;
    U_DIALOG_vGetPopupBox(&at, &h);
    const auto b = bounds(canvas);
    EXPECT_EQ(at.x, b[0]);
    EXPECT_EQ(at.y, b[1]);
    EXPECT_EQ((int)h, b[3]);
    EXPECT_EQ(b[2], 420);
    // The separator line above the footer arrow.
    EXPECT_EQ(canvas.At(at.x + 200, at.y + 69), gCOLOR_pcolColorTable[35]);
}

}  // namespace

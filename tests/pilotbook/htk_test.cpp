// The page toolkit: layout, paths, links, comments, search and drawing into a raster context.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "page_fixture.h"
#include "runtime/h_memory.h"

using pb_test::Page;

namespace {

// Default margins: left 20, right 5; cells 9 x 15. 40 cells fit in 385 pixels.
constexpr SINT kWidth40 = 20 + 40 * 9 + 5;
// The tests append markup to this and leave the body open, so the parser has to finish the page
// without the end tags.
const std::string kPageBody = "<html><body>";

// A flat copy of one display element. The text is an owned string, so it survives the next layout
// of the same page. It is empty for an image and for an element whose text pointer is null.
struct Piece {
    SINT x, y, w;
    std::string text;
};
// Copies the current layout in display order. Text is taken by its stored length, not up to a
// terminator. Call it again after each layout, since the copy does not follow the page.
std::vector<Piece> pieces(Page& page) {
    std::vector<Piece> out;
    for (int i = 0; i < page.di().num_display_elements; i++) {
        const DISPLAY_ELEMENT& e = page.di().display_elements[i];
        out.push_back({e.origin.px, e.origin.py, e.dimension.pw,
                       ht_isImageElement(e.dformat) || !e.limits.text
                           ? std::string()
                           : std::string(e.limits.text, e.limits.len)});
    }
    return out;
}

TEST(Layout, LongWordIsCutBeforeTheEdge) {
    Page page;
    // A word of 100 letters does not fit the 40 cells of a line and is cut into 39 + 39 + 22. The
    // cut leaves one cell free, although a word of exactly 40 letters is placed whole, as the next
    // test shows.
    EXPECT_EQ(page.layout(kPageBody + std::string(100, 'w'), kWidth40), HTK_SUCCESS);
    const auto p = pieces(page);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].text.size(), 39u);
    EXPECT_EQ(p[1].text.size(), 39u);
    EXPECT_EQ(p[2].text.size(), 22u);
    EXPECT_EQ(p[0].x, 20);
    EXPECT_EQ(p[1].x, 20);
    // Lines of 15 rows with 3 between them.
    EXPECT_EQ(p[0].y, 5 + 15);
    // origin.py is the bottom of a line, not its top: 5 + 15 = 20 for the first line and 20 + 3 +
    // 15 = 38 for the second.
    EXPECT_EQ(p[1].y, p[0].y + 3 + 15);
}

TEST(Layout, WrapsAtSpacesAndKeepsTheEdge) {
    Page page;
    page.layout(kPageBody + std::string(40, 'e'), kWidth40);
    ASSERT_EQ(pieces(page).size(), 1u);  // ends exactly at the right edge
    // 14 characters, a space and 30 letters need 45 cells, five too many, so the line breaks at
    // the last space. That space belongs to neither piece.
    page.layout(kPageBody + "aaaa bbbb cccc " + std::string(30, 'd'), kWidth40);
    const auto p = pieces(page);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].text, "aaaa bbbb cccc");
    EXPECT_EQ(p[1].text, std::string(30, 'd'));
    EXPECT_EQ(p[1].x, 20);
}

TEST(Layout, Alignment) {
    Page page;
    page.layout(kPageBody + "<center>abc</center>", kWidth40);
    auto p = pieces(page);
    ASSERT_EQ(p.size(), 1u);
    // Three cells take 27 of the 360 usable pixels. Half of the remaining 333 is 166 in integer
    // division, so the text starts at 186. The breaks around the centred text make no display
    // element of their own, hence the count of 1.
    EXPECT_EQ(p[0].x, 20 + (360 - 27) / 2);
    page.layout(kPageBody + "<center>" + std::string(40, 'c') + "</center>", kWidth40);
    // A full line leaves no slack, so centring has to give the left margin itself.
    EXPECT_EQ(pieces(page)[0].x, 20);
    page.layout(kPageBody + "<p align=right>ab</p>", kWidth40);
    // Two cells start at 362 and end at 380, where the right margin begins.
    EXPECT_EQ(pieces(page)[0].x, 20 + 360 - 18);
}

TEST(Layout, EmptyPage) {
    Page page;
    EXPECT_EQ(page.layout("", kWidth40), HTK_SUCCESS);
    EXPECT_EQ(page.di().num_display_elements, 0);
    // A page without elements still has a height of 13 rows, not 0.
    EXPECT_EQ(page.di().page_details.max_height, 5 + 5 + 3);
}

TEST(Layout, ImageSizes) {
    // An image without a size takes 32 x 32, a single dimension serves for both sides, and two
    // dimensions are taken as given.
    const struct {
        const char* img;
        SINT w, h;
    } cases[] = {{"<img src=a.png>", 32, 32}, {"<img width=50>", 50, 50}, {"<img width=10 height=7>", 10, 7}};
    Page page;
    for (const auto& c : cases) {
        page.layout(kPageBody + c.img, kWidth40);
        ASSERT_EQ(page.di().num_display_elements, 1) << c.img;
        const DISPLAY_ELEMENT& e = page.di().display_elements[0];
        EXPECT_EQ(e.dimension.pw, c.w) << c.img;
        EXPECT_EQ(e.dimension.ph, c.h) << c.img;
        // Layout reserves the room from the size alone; the element is placed while its image is
        // still marked as not available.
        EXPECT_FALSE(e.image->available);
    }
    // Placeholder: a thick diagonal cross of 1 on 255.
    const UCHAR* no = htk_getNoImage();
    // The placeholder is read row by row, 32 bytes to a row: 0 and 31 are the ends of the top row,
    // 5 lies off both diagonals, and 16 * 32 + 16 = 528 is near the middle.
    EXPECT_EQ(no[0], 1);
    EXPECT_EQ(no[31], 1);
    EXPECT_EQ(no[5], 255);
    EXPECT_EQ(no[16 * 32 + 16], 1);
}

TEST(Layout, LimitsOfLinksCommentsAndImages) {
    Page page;
    std::string links = kPageBody;
    for (int i = 0; i < 601; i++) links += "<a href=a>x</a> ";
    // One link over the limit: the return code reports it, yet the first 600 links stay in the
    // page.
    EXPECT_EQ(page.layout(links, kWidth40), HTK_TOO_MANY_LINKS);
    EXPECT_EQ(page.di().num_hyper_links, 600);
    std::string comments = kPageBody;
    for (int i = 0; i < 101; i++) comments += "<!--c" + std::to_string(i) + "-->";
    EXPECT_EQ(page.layout(comments, kWidth40), HTK_TOO_MANY_COMMENTS);
    EXPECT_EQ(page.di().num_comments, 100);
    std::string images = kPageBody;
    for (int i = 0; i < 150; i++) images += "<img width=1>";
    // Unlike links and comments, images are held to their limit without an error code. The display
    // elements stop at the same number, so no empty box is left for an image that was not taken.
    EXPECT_EQ(page.layout(images, kWidth40), HTK_SUCCESS);
    EXPECT_EQ(page.di().num_image_elements, HTK_MAX_IMAGES);
    EXPECT_EQ(page.di().num_display_elements, HTK_MAX_IMAGES);
}

// More pieces than the page has places for: those that fit are placed, then the note on a line of
// its own says the rest is left out.
TEST(Layout, DisplayElementsAreBounded) {
    Page page;
    // Many short words in a window one cell wide split into one piece per character.
    std::string text = kPageBody;
    // 100 runs of 199 letters ask for 19,900 pieces. A line one cell wide must still take one
    // character, or the layout would never get past the word.
    for (int i = 0; i < 100; i++) text += "<b>" + std::string(199, 'z') + "</b>";
    for (int i = 0; i < 100; i++) text += "<img width=1>";
    page.layout(text, 20 + 9 + 5);
    HTML_DISPLAY_INFO& di = page.di();
    // The count includes the note and stops one short of the array size, so the note sits at index
    // HTK_MAX_DISPLAY_ELEMENTS - 2 and the last place stays unused.
    ASSERT_EQ(di.num_display_elements, HTK_MAX_DISPLAY_ELEMENTS - 1);
    const DISPLAY_ELEMENT& note = di.display_elements[di.num_display_elements - 1];
    EXPECT_EQ(std::string(note.limits.text, note.limits.len), HT_PAGE_TOO_LONG);
    const DISPLAY_ELEMENT& before = di.display_elements[di.num_display_elements - 2];
    EXPECT_EQ(std::string(before.limits.text, before.limits.len), "z");
    EXPECT_GT(note.origin.py, before.origin.py) << "a line of its own";
    // The images come after the text that used up the places, so none of them may be counted.
    EXPECT_EQ(di.num_image_elements, 0);
}

TEST(Layout, RefusedArguments) {
    Page page;
    // A single negative dimension is enough for a refusal; the height here is valid.
    const PIXELDIM bad = {-1, 10};
    EXPECT_EQ(htk_layoutPage(&bad, page.info.get()), HTK_OUT_OF_RANGE);
    EXPECT_EQ(htk_layoutPage(nullptr, page.info.get()), HTK_MISSING_ARG);
    EXPECT_EQ(htk_initToolKit(2), HTK_OUT_OF_RANGE);
    EXPECT_EQ(htk_AddFontInfo(2, 6, 0), HTK_OUT_OF_RANGE);
    EXPECT_EQ(htk_setFgColor(nullptr, 1), HTK_MISSING_ARG);
    page.parse(kPageBody + "<title>Pilot</title>");
    // The title needs a parsed page but no layout. It comes back as a block that the caller owns
    // and must release with H_MEMORY_vFree.
    char* title = htk_getTitle(page.info.get());
    EXPECT_STREQ(title, "Pilot");
    H_MEMORY_vFree(title);
}

TEST(Paths, ProtocolsAndNames) {
    char out[512];
    const struct {
        UINT32 (*fn)(const char*, char*);
        const char* in;
        const char* out;
    } cases[] = {
        {htk_addProtocol, "/mnt/mmc0/devediro/charts/pb/index.pbp",
         "FILE:////mnt/mmc0/devediro/charts/pb/index.pbp"},
        {htk_addProtocol, "file:///x.pbp", "file:///x.pbp"},
        {htk_addProtocol, "FiLe:x", "FiLe:x"},
        {htk_removeProtocol, "file:///mnt/mmc0/a.pbp", "mnt/mmc0/a.pbp"},
        {htk_removeProtocol, "abc", ""},
        {htk_convertToWindows, "file:///a/b/c", "a\\b\\c"},
        {htk_convertToLibWWW, "a\\b\\c.pbp", "FILE:///a/b/c.pbp"},
        {htk_getFileName, "/a/b\\c.pbp", "c.pbp"},
        {htk_getFileName, "plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.fn(c.in, out), HTK_SUCCESS) << c.in;
        // The buffer is reused, so it still holds the previous answer when a function starts. The
        // case that expects an empty string passes only if the function writes that empty string.
        EXPECT_STREQ(out, c.out) << c.in;
    }
    EXPECT_EQ(htk_addProtocol(nullptr, out), HTK_MISSING_ARG);
    // A path longer than the buffer is cut, not written past it.
    const std::string longPath(2000, 'p');
    EXPECT_EQ(htk_addProtocol(longPath.c_str(), out), HTK_SUCCESS);
    // The functions are given no buffer size and count on room for 512 bytes: 511 characters and
    // the terminator. A caller with a smaller buffer would be overrun.
    EXPECT_EQ(strlen(out), 511u);
}

TEST(Links, Steps) {
    Page page;
    page.layout(kPageBody + "<a href=one.pbp>one</a> text <a href=two.pbp>two</a>", kWidth40);
    HYPER_LINK_INFO info = {};
    // With no link active yet, a step down goes to the first link.
    EXPECT_EQ(htk_activateHyperLink(page.info.get(), HTML_DOWN, &info), HTK_SUCCESS);
    EXPECT_STREQ(info.hyper_link, "one.pbp");
    // The position lies 3 pixels left of the link's text and at the top of its line: bottom 20
    // less 15 rows gives 5.
    EXPECT_EQ(info.pos.px, 20 - 3);
    EXPECT_EQ(info.pos.py, 5);
    // A refused step keeps the active link. The step down that follows goes from the first link to
    // the second, not back to the first.
    EXPECT_EQ(htk_activateHyperLink(page.info.get(), HTML_UP, &info), HTK_NO_LINK_ABOVE);
    EXPECT_EQ(htk_activateHyperLink(page.info.get(), HTML_DOWN, &info), HTK_SUCCESS);
    EXPECT_STREQ(info.hyper_link, "two.pbp");
    EXPECT_EQ(htk_activateHyperLink(page.info.get(), HTML_DOWN, &info), HTK_NO_LINK_BELOW);
    EXPECT_EQ(htk_activateHyperLink(page.info.get(), HTML_START, &info), HTK_SUCCESS);
    EXPECT_STREQ(info.hyper_link, "one.pbp");
    EXPECT_EQ(htk_activateHyperLink(page.info.get(), 4, &info), HTK_OUT_OF_RANGE);
    htk_deactivateHyperLink(page.info.get());
    // -1 stands for no active link.
    EXPECT_EQ(page.info->current_info.active_hlink_index, -1);
    page.layout(kPageBody + "no links", kWidth40);
    // On a page without links a step returns HTK_SUCCESS but activates nothing, so a caller must
    // look at the index and not at the return code alone.
    EXPECT_EQ(htk_activateHyperLink(page.info.get(), HTML_DOWN, &info), HTK_SUCCESS);
    EXPECT_EQ(page.info->current_info.active_hlink_index, -1);
}

TEST(Links, SecondLineOfAWrappedLink) {
    Page page;
    // 30 letters and a space leave 9 cells. "alpha" fits in them, "alpha beta" needs 10, so the
    // link breaks into "alpha" and "beta gamma": one link with two display elements in a row.
    page.layout(kPageBody + std::string(30, 'x') + " <a href=wrap.pbp>alpha beta gamma</a>", kWidth40);
    ASSERT_EQ(page.di().num_hyper_links, 1);
    EXPECT_EQ(page.di().hyper_links[0].no_diselem, 2);
    const DISPLAY_ELEMENT& second =
        page.di().display_elements[page.di().hyper_links[0].display_element_index + 1];
    // With the page scrolled to its start, page rows and window rows counted from the top are the
    // same, which the conversion below relies on.
    page.di().page_details.display_origin = {0, 0};
    const SINT winH = page.di().page_details.winDim.ph;
    // A window point on the second line (y counted from the window's bottom row).
    const PIXELPOS at = {second.origin.px + 4, winH - (second.origin.py - 5)};
    char out[512] = {};
    EXPECT_EQ(htk_getHyperLinkAtPos(page.info.get(), &at, out), HTK_SUCCESS);
    EXPECT_STREQ(out, "wrap.pbp");
    // Column 2 lies in the left margin, where no link can be.
    const PIXELPOS away = {2, 2};
    EXPECT_EQ(htk_getHyperLinkAtPos(page.info.get(), &away, out), HTK_NO_LINK_AT_POS);
    const PIXELPOS negative = {-1, 2};
    EXPECT_EQ(htk_getHyperLinkAtPos(page.info.get(), &negative, out), HTK_OUT_OF_RANGE);
}

TEST(Comments, HarbourEntrance) {
    Page page;
    page.layout(kPageBody + "top<br><!--  Harbour Entrance  -->Entry text<br><!--Fuel-->fuel", kWidth40);
    PIXELPOS pos;
    const struct {
        const char* text;
        UINT32 rc;
    } cases[] = {{"harbour", HTK_SUCCESS},
                 {"HARBOUR ENTRANCE", HTK_SUCCESS},
                 {"Harbour Entrance Light", HTK_COMMENT_NOT_FOUND},
                 {"fuel", HTK_SUCCESS},
                 {"nothing", HTK_COMMENT_NOT_FOUND}};
    // Mode 0 does not depend on the hit before it. Case is ignored, the blanks around the comment
    // do not matter, and a part of the comment is enough, but a text longer than the comment is
    // not found.
    for (const auto& c : cases)
        EXPECT_EQ(htk_getCommentPos(page.info.get(), 0, c.text, &pos), c.rc) << c.text;
    EXPECT_EQ(htk_getCommentPos(page.info.get(), 0, "harbour", &pos), HTK_SUCCESS);
    EXPECT_EQ(pos.px, 20);
    EXPECT_EQ(pos.py, 5 + 15 + 3);  // top of the second line
    // Mode 2 goes on after the last hit and mode 1 goes back before it. A failed search keeps the
    // last hit, which is why "harbour" can be found backward right after the second "fuel" has
    // failed.
    EXPECT_EQ(htk_getCommentPos(page.info.get(), 2, "fuel", &pos), HTK_SUCCESS);
    EXPECT_EQ(htk_getCommentPos(page.info.get(), 2, "fuel", &pos), HTK_NO_COMMENT_AFTER);
    EXPECT_EQ(htk_getCommentPos(page.info.get(), 1, "harbour", &pos), HTK_SUCCESS);
    EXPECT_EQ(htk_getCommentPos(page.info.get(), 1, "harbour", &pos), HTK_NO_COMMENT_BEFORE);
    EXPECT_EQ(htk_getCommentPos(page.info.get(), 3, "x", &pos), HTK_OUT_OF_RANGE);
}

TEST(Search, BothWays) {
    Page page;
    page.layout(kPageBody + "find me here and <b>fi</b>nd again; Find", kWidth40);
    PIXELPOS pos;
    HTML_PAGE_INFO* info = page.info.get();
    // num_fill is the number of highlighted stretches, one for each display element that the hit
    // touches.
    EXPECT_EQ(htk_searchString(info, 0, "find", &pos), HTK_SUCCESS);
    EXPECT_EQ(pos.px, 20);
    EXPECT_EQ(info->current_info.num_fill, 1);
    // The next occurrence runs over two elements.
    EXPECT_EQ(htk_searchString(info, 2, "find", &pos), HTK_SUCCESS);
    EXPECT_EQ(info->current_info.num_fill, 2);
    // The hit is split as "fi" in the bold element and "nd" in the one after it, so each stretch
    // counts 2 characters.
    EXPECT_EQ(info->current_info.hdetail[0].num_chars, 2);
    EXPECT_EQ(info->current_info.hdetail[1].num_chars, 2);
    EXPECT_EQ(htk_searchString(info, 2, "find", &pos), HTK_STRING_NOT_FOUND);  // case counts
    // A search without a result clears the highlight, so no old hit stays marked.
    EXPECT_EQ(info->current_info.num_fill, 0);
    // This puts the current hit on the last word of the page, so that both earlier ones lie before
    // it.
    EXPECT_EQ(htk_searchString(info, 0, "Find", &pos), HTK_SUCCESS);
    // Backward from there finds the earlier ones, the last first.
    EXPECT_EQ(htk_searchString(info, 1, "find", &pos), HTK_SUCCESS);
    EXPECT_EQ(info->current_info.num_fill, 2);
    EXPECT_EQ(htk_searchString(info, 1, "find", &pos), HTK_SUCCESS);
    EXPECT_EQ(info->current_info.num_fill, 1);
    EXPECT_EQ(htk_searchString(info, 1, "find", &pos), HTK_STRING_NOT_FOUND);
    EXPECT_EQ(htk_searchString(info, 3, "find", &pos), HTK_OUT_OF_RANGE);
}

// A context over pixels that the test reads back; y counts up from the bottom row.
struct Pane {
    SINT w, h;
    std::vector<UINT32> words;
    GR_CONTEXT gc;
    // Two 16-bit pixels share a 32-bit word, and an odd width is rounded up: 385 pixels take 193
    // words a row. words is declared before gc and is filled by the time the context is given its
    // address.
    Pane(SINT width, SINT height) : w(width), h(height), words((size_t)((width + 1) / 2) * height) {
        gr_InitGC(&gc, {width, height}, words.data());
    }
    UINT16 at(SINT x, SINT y) const {
        // The top row comes first in memory, so y is turned over. The step from row to row is the
        // padded width, 386 for a pane of 385; using w itself would slant the picture.
        return reinterpret_cast<const UINT16*>(words.data())[(size_t)(h - 1 - y) * ((w + 1) / 2 * 2) + x];
    }
    // Counts pixels of one colour in rows y0 to y1, both included. A negative y1 means up to the
    // top row.
    int count(UINT16 colour, SINT y0 = 0, SINT y1 = -1) const {
        int n = 0;
        for (SINT y = y0; y <= (y1 < 0 ? h - 1 : y1); y++)
            for (SINT x = 0; x < w; x++) n += at(x, y) == colour;
        return n;
    }
};

// Five different values, none of them 0, so every pixel shows which colour drew it or that nothing
// did.
constexpr UINT16 kFg = 0x001F, kBg = 0x3A08, kLink = 0x07E0, kHiFg = 0x0821, kHiBg = 0xF800;

// Called before the layout in these tests, so the colours have to outlast the parsing and laying
// out of a page.
void colours(Page& page) {
    HTML_PAGE_INFO* info = page.info.get();
    htk_setFgColor(info, GL_DIRECT_COLOUR | kFg);
    htk_setBgColor(info, GL_DIRECT_COLOUR | kBg);
    htk_setHyperLinkColor(info, GL_DIRECT_COLOUR | kLink);
    htk_setHighlightFgColor(info, GL_DIRECT_COLOUR | kHiFg);
    htk_setHighlightBgColor(info, GL_DIRECT_COLOUR | kHiBg);
}

TEST(Drawing, RefusesBadStartsAndFillsTheBackground) {
    Page page;
    colours(page);
    page.layout(kPageBody + "text", kWidth40, 100);
    Pane pane(kWidth40 + 1, 100);
    const PIXELPOS bad = {0, -1};
    EXPECT_EQ(htk_drawPage(page.info.get(), &pane.gc, &bad, nullptr, 0), HTK_OUT_OF_RANGE);
    // A refused call must leave the pane alone: each pixel still has its initial 0.
    EXPECT_EQ(pane.count(0), pane.w * pane.h);  // nothing drawn
    EXPECT_EQ(htk_drawPage(page.info.get(), &pane.gc, nullptr, nullptr, 0), HTK_MISSING_ARG);
    const PIXELPOS start = {0, 0};
    EXPECT_EQ(htk_drawPage(page.info.get(), &pane.gc, &start, nullptr, 0), HTK_SUCCESS);
    EXPECT_GT(pane.count(kFg), 20);
    // Text and background together account for the whole pane, so glyph edges are not blended and
    // the fill reaches the one column beyond the page's width.
    EXPECT_EQ(pane.count(kFg) + pane.count(kBg), pane.w * pane.h);
    // The text lies in rows 5 to 19 of the page: the top 5 rows are background.
    EXPECT_EQ(pane.count(kFg, 95, 99), 0);
}

TEST(Drawing, ElementsAtTheTopEdge) {
    Page page;
    colours(page);
    page.layout(kPageBody + "one<br>two<br>three", kWidth40, 40);
    // Line bottoms at 20, 38 and 56. A context taller than the window shows what lies above it.
    Pane pane(kWidth40 + 1, 40 + 20);
    const PIXELPOS at20 = {0, 20};  // the first line's bottom is the window's top edge: drawn
    htk_drawPage(page.info.get(), &pane.gc, &at20, nullptr, 0);
    EXPECT_GT(pane.count(kFg, 40, 59), 0);
    const PIXELPOS at21 = {0, 21};  // above it: skipped
    htk_drawPage(page.info.get(), &pane.gc, &at21, nullptr, 0);
    // The pane still holds the first drawing, so this also needs the background fill to reach the
    // rows above the window.
    EXPECT_EQ(pane.count(kFg, 41, 59), 0);
}

TEST(Drawing, LinksAndHighlights) {
    Page page;
    colours(page);
    page.layout(kPageBody + "<a href=x.pbp>link</a> plain", kWidth40, 60);
    Pane pane(kWidth40 + 1, 60);
    const PIXELPOS start = {0, 0};
    htk_drawPage(page.info.get(), &pane.gc, &start, nullptr, 0);
    EXPECT_GT(pane.count(kLink), 36);  // glyphs and the underline in the link colour
    EXPECT_EQ(pane.count(kHiBg), 0);
    // Underline: 2 rows below the pen line, across the element's 36 columns.
    const SINT penY = 60 - 20;
    for (SINT x = 20; x < 56; x++) EXPECT_EQ(pane.at(x, penY - 2), kLink) << x;
    HYPER_LINK_INFO info;
    htk_activateHyperLink(page.info.get(), HTML_START, &info);
    htk_drawPage(page.info.get(), &pane.gc, &start, nullptr, 1);
    // A link's highlight is larger than its text: even without the glyph pixels it covers more
    // than the 36 x 15 cells.
    EXPECT_GT(pane.count(kHiBg), 36 * 15);
    EXPECT_GT(pane.count(kHiFg), 0);
    EXPECT_EQ(pane.count(kLink), 0);
    // A search hit inside the plain text is highlighted while the flag is on.
    PIXELPOS pos;
    // The active link would be highlighted as well and spoil the exact count below.
    htk_deactivateHyperLink(page.info.get());
    ASSERT_EQ(htk_searchString(page.info.get(), 0, "lai", &pos), HTK_SUCCESS);
    htk_drawPage(page.info.get(), &pane.gc, &start, nullptr, 1);
    // A search hit fills exactly its three cells, 3 * 9 * 15 = 405 pixels, shared between glyphs
    // and ground. It has no extra border as the link has.
    EXPECT_EQ(pane.count(kHiBg), 3 * 9 * 15 - pane.count(kHiFg));
}

TEST(Drawing, ElementWithoutTextAndPlaceholderColours) {
    Page page;
    colours(page);
    std::string text = kPageBody;
    for (int i = 0; i < 30; i++) text += "<b>" + std::string(450, 'w') + "</b>";
    // A width of 32 also gives a height of 32, so the placeholder is drawn at its own size and its
    // pixels can be checked one for one.
    text += "<img width=32>";
    page.layout(text, 800, 40);
    Pane pane(800, 40);
    const PIXELPOS start = {0, 0};
    EXPECT_EQ(htk_drawPage(page.info.get(), &pane.gc, &start, nullptr, 0), HTK_SUCCESS);
    // The image: cross pixels in the text colour, ground in the background.
    const DISPLAY_ELEMENT& img = page.di().display_elements[page.di().num_display_elements - 1];
    ASSERT_TRUE(ht_isImageElement(img.dformat));
    // Scrolls so that the image's bottom falls on the bottom of the 40-row window.
    const PIXELPOS imgStart = {0, img.origin.py - 40};
    Pane box(800, 40);
    htk_drawPage(page.info.get(), &box.gc, &imgStart, nullptr, 0);
    const SINT top = 31;  // the box is 32 rows high and ends on the window's bottom row
    EXPECT_EQ(box.at(img.origin.px, top), kFg);
    EXPECT_EQ(box.at(img.origin.px + 10, top), kBg);
}

TEST(Drawing, TextPiecesAreCutToTheWorkBuffer) {
    Page page;
    colours(page);
    page.layout(kPageBody + "text", kWidth40, 40);
    ASSERT_EQ(page.di().num_display_elements, 1);
    // Layout never makes a piece this long; a piece that is must still be drawn only up to the buffer.
    std::string longText(600, 'w');
    DISPLAY_ELEMENT& e = page.di().display_elements[0];
    e.limits.text = &longText[0];
    e.limits.len = (long)longText.size();
    const SINT x0 = e.origin.px, kept = 503 * 9;
    // Wide enough for all 600 characters, so that only the cut, and not the pane's edge, can end
    // the text.
    Pane pane(x0 + 600 * 9 + 20, 40);
    // A single element is drawn here without the page's background, so the pane gets its ground
    // first.
    gr_SetColor(&pane.gc, GL_DIRECT_COLOUR | kBg);
    gr_DrawRectangle(&pane.gc, 0, 0, pane.w, pane.h);
    CURRENT_WORKING_INFO& ci = page.info->current_info;
    // A highlight made by hand for element 0. It asks for characters 490 to 539, but the text ends
    // after 503, so 13 cells may be lit.
    ci.hdetail[0].index = 0;
    ci.hdetail[0].start_pos = 490;
    ci.hdetail[0].num_chars = 50;  // runs past the cut: highlighted only to it
    ci.num_fill = 1;
    ASSERT_EQ(htk_drawTextOnGc(page.info.get(), 0, &pane.gc, 1), HTK_SUCCESS);
    SINT lastInk = -1, lastHighlight = -1;
    for (SINT x = 0; x < pane.w; x++)
        for (SINT y = 0; y < pane.h; y++) {
            if (pane.at(x, y) != kBg) lastInk = x;
            if (pane.at(x, y) == kHiBg) lastHighlight = x;
        }
    // The last ink must fall inside the last kept cell, number 502. Cutting one character earlier
    // or later fails one of these two checks.
    EXPECT_GT(lastInk, x0 + kept - 9);
    EXPECT_LT(lastInk, x0 + kept);
    EXPECT_EQ(lastHighlight, x0 + kept - 1);
}

}  // namespace

// The element list: what the parser's callbacks make of pages, the format stack, the buffers'
// bounds, and a comparison with python3's html.parser on generated pages.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "page_fixture.h"

using pb_test::dump;
using pb_test::joined;
using pb_test::Page;

namespace {

// Ends with the body open, so a case can hold just the markup that matters.
const char* kListBody = "<html><head></head><body>";

// expected is the list as one line. Text carries its format word after a slash, and text in the
// plain format carries none. The lowest digit is the font level: 3 is the default, <big> gives 4,
// <h1> gives 6. The upper digits hold the styles and the alignment.
struct ListCase {
    const char* name;
    const char* html;  // inside the body
    const char* expected;
};

TEST(ElementList, Pages) {
    // A paragraph tops up the breaks before it to two: after "a<br>" it adds one, after
    // "a<br><br>" none. At the start of the page it adds both. Centred text counts on the same
    // way: its end gives one break and the right-aligned paragraph after it adds the second.
    const ListCase cases[] = {
        {"link without target value", "<a href>go</a> x", "A[FILE-NOT-FOUND.htm] T[go]/82000003 T[ x]"},
        {"link and bookmark", "<a href=\"p/2.pbp\">two</a><a name=\"here\">h</a>",
         "A[p/2.pbp] T[two]/82000003 NAME[here] T[h]/81000003"},
        {"paragraph after one break adds one", "a<br><p>b", "T[a] BR BR T[b] BR BR"},
        {"paragraph after two breaks adds none", "a<br><br><p>b", "T[a] BR BR T[b] BR BR"},
        {"paragraph at the start adds two", "<p>b", "BR BR T[b] BR BR"},
        {"font size 9 is level 6 and falls back", "<font size=9>big</font>after", "T[big]/80000006 T[after]"},
        {"font size not a number keeps the level", "<font size=x>a</font>b", "T[ab]"},
        {"heading", "x<h1>Head</h1>y", "T[x] BR T[Head]/80000006 BR T[y]"},
        {"nested font in heading", "<h2><font size=1>s</font>t</h2>u",
         "BR T[s]/80000001 T[t]/80000005 BR T[u]"},
        {"two titles", "<title>First</title><title>Second</title>x", "TITLE[First] T[x]"},
        {"pre keeps every line", "<pre>a\nb</pre>", "PRE[a] BR PRE[b]"},
        {"a pre line goes on after an element inside it", "<pre>a<b>b</b>c\nd</pre>", "PRE[abc] BR PRE[d]"},
        {"pre newline at the start gives a break", "<pre>\nline\n</pre>", "BR PRE[line] BR"},
        {"unknown entity keeps its ampersand", "x &zzq; y", "T[x &zzq; y]"},
        {"styles", "<b>b</b><i>i</i><u>u</u><strike>s</strike><big>B</big><small>S</small>",
         "T[b]/A0000003 T[i]/90000003 T[u]/88000003 T[s]/80080003 T[B]/80000004 T[S]/80000002"},
        {"center and right paragraph", "<center>c</center><p align=RIGHT>r</p>z",
         "BR T[c]/C0000003 BR BR T[r]/40000003 BR BR T[z]"},
        {"control characters become one space", "a\r\n\tb", "T[a b]"},
        {"comment", "<!--  Harbour Entrance  -->x", "C[  Harbour Entrance  ] T[x]"},
        {"image", "<img src=\"a.png\" alt=\"pic\" width=50>", "IMG"},
        {"unknown elements pass their text", "<table><tr><td>cell</td></tr></table>", "T[cell]"},
    };
    Page page;
    for (const ListCase& c : cases) {
        // The same Page serves all cases, so each parse has to start from an empty list; leftovers
        // would show up in the next case.
        page.parse(std::string(kListBody) + c.html + "</body></html>");
        EXPECT_EQ(joined(dump(page.ctx())), c.expected) << c.name;
    }
}

TEST(ElementList, LongCommentIsCutTo256) {
    Page page;
    page.parse(std::string(kListBody) + "<!--" + std::string(300, 'c') + "-->");
    // The comment is shortened, not dropped, and it is the only entry, so the 44 characters cut
    // off do not turn up as text.
    ASSERT_EQ(page.ctx()->tag_list.last_tag, 1);
    EXPECT_EQ(page.ctx()->tag_list.tag_data[0].tag_value.text_data.len, 256);
}

TEST(ElementList, CommentShorterThanItsMarkersIsDropped) {
    Page page;
    // An empty page provides a context with an empty list, so the callback can be called directly
    // with texts the parser might not pass on.
    page.parse("");
    HT_CONTEXT* ctx = page.ctx();
    // The opening and closing markers need 3 characters each, 6 in all. The first text has 3 and
    // the second 5, so a length worked out by subtracting 6 would be negative. The third has 6 but
    // does not begin with both dashes.
    ht_unparsedBeginElement(ctx, "!--", 3);
    ht_unparsedBeginElement(ctx, "!--->", 5);
    ht_unparsedBeginElement(ctx, "!-x-->", 6);
    // While a list is being built, current_tag tells how many entries it has; the rejected texts
    // must not use one up.
    EXPECT_EQ(ctx->tag_list.current_tag, 0);
    ht_unparsedBeginElement(ctx, "!--ok-->", 8);
    EXPECT_EQ(ctx->tag_list.current_tag, 1);
}

TEST(ElementList, ImageAttributesAndDimensions) {
    // -1 means that no size was given; the default of 32 comes later, in the layout. An empty
    // value counts as not given, so the height then serves for both sides.
    struct {
        const char* img;
        int w, h;
        const char* src;
    } cases[] = {
        {"<img src=\"a.png\">", -1, -1, "a.png"},
        {"<img width=50>", 50, 50, nullptr},
        {"<img height=\"20\" width=\"\">", 20, 20, nullptr},
        {"<img width=10 height=12 src=x>", 10, 12, "x"},
    };
    Page page;
    for (const auto& c : cases) {
        page.parse(std::string(kListBody) + c.img);
        HT_CONTEXT* ctx = page.ctx();
        ht_gotoFirstElement(ctx);
        ASSERT_TRUE(ht_isImageElement(ht_getCurrentElement(ctx))) << c.img;
        int w = 0, h = 0;
        ht_getCurrentImageDim(ctx, &w, &h);
        EXPECT_EQ(w, c.w) << c.img;
        EXPECT_EQ(h, c.h) << c.img;
        // The source is text with a length. A length of -1 says that there is no src at all, which
        // differs from an empty one.
        if (c.src)
            EXPECT_EQ(std::string(ht_getCurrentImageSrcTxt(ctx), ht_getCurrentImageSrcTxtLen(ctx)), c.src);
        else
            EXPECT_EQ(ht_getCurrentImageSrcTxtLen(ctx), -1);
    }
}

TEST(ElementList, LongDimensionIsReadFromABoundedCopy) {
    Page page;
    page.parse(std::string(kListBody) + "<img width=\"" + std::string(200, '7') + "\">");
    HT_CONTEXT* ctx = page.ctx();
    ht_gotoFirstElement(ctx);
    int w = 0, h = 0;
    ht_getCurrentImageDim(ctx, &w, &h);  // ASan checks the copy stays inside its 52 bytes
    // The digits do not fit a number, so no particular value is expected, only that the height
    // follows the width.
    EXPECT_EQ(w, h);
}

// A page the list cannot hold whole shows everything up to where it ran out, then the note on a
// line of its own; nothing of it is shown with a gap, and nothing is written past a buffer (ASan).
TEST(ElementList, PageTooLongEndsWithTheNote) {
    struct Case {
        const char* what;
        std::string body;
    };
    std::string breaks, text, comments, images;
    // Each body overflows a different store, so that every limit is reached by a page of its own.
    for (int i = 0; i < 20000; i++) breaks += "<br>";
    // Each run has the letter after its neighbour's, so a run left out in the middle would show
    // when the text is compared. The 300 runs make 150,000 characters with their spaces.
    for (int i = 0; i < 300; i++) text += "<b>" + std::string(499, (char)('a' + i % 26)) + "</b> ";
    // 250 characters stay under the cut of 256, so each comment takes its full length from the
    // buffer.
    for (int i = 0; i < 300; i++) comments += "<!--" + std::string(250, 'c') + "-->";
    for (int i = 0; i < 1500; i++) images += "<img src=a width=1>";
    const Case cases[] = {{"more elements than the list holds", breaks},
                          {"more text than the buffer holds", text},
                          {"more comments than their buffer holds", comments},
                          {"more images than a page may hold", images}};
    Page page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // "after" stands behind the overflow. If it appeared, the page would have a gap that the
        // reader could not see.
        page.parse(std::string(kListBody) + c.body + "<p>after</p></body></html>");
        HT_CONTEXT* ctx = page.ctx();
        const int n = ctx->tag_list.last_tag;
        ASSERT_GE(n, 2);
        ASSERT_LE(n, HT_MAX_TAGS);
        // The break and the note are the last two entries, even when the list itself is what ran
        // out, so room for both has to be kept back.
        EXPECT_EQ(ctx->tag_list.tag_data[n - 2].tag_num, HT_LINE_BREAK);
        const HT_VALUE& note = ctx->tag_list.tag_data[n - 1].tag_value.text_data;
        ASSERT_NE(note.value, nullptr);
        EXPECT_EQ(std::string(note.value, note.len), HT_PAGE_TOO_LONG);
        std::string shown;
        for (int i = 0; i < n - 1; i++) {
            const HT_TAGDATA& t = ctx->tag_list.tag_data[i];
            // Line breaks are not displayable, and images hold attributes in place of text, so
            // reading text_data is meant for the remaining entries alone.
            if (!ht_isDisplayableElement(t.tag_num) || ht_isImageElement(t.tag_num)) continue;
            ASSERT_NE(t.tag_value.text_data.value, nullptr) << "no run without its text";
            shown += std::string(t.tag_value.text_data.value, t.tag_value.text_data.len);
        }
        EXPECT_EQ(shown.find("after"), std::string::npos);
        if (c.body == text) {
            // The text shown is the page's from its start, as far as it fits.
            std::string page_text;
            for (int i = 0; i < 300; i++) page_text += std::string(499, (char)('a' + i % 26)) + " ";
            // Guards the next check, which an empty or very short text would pass too.
            EXPECT_GT(shown.size(), 100000u);
            EXPECT_EQ(shown, page_text.substr(0, shown.size()));
        }
    }
    // A page that fits has no note.
    page.parse(std::string(kListBody) + "<p>short</p></body></html>");
    const int n = page.ctx()->tag_list.last_tag;
    const HT_VALUE& last = page.ctx()->tag_list.tag_data[n - 1].tag_value.text_data;
    // This page ends with the breaks of its paragraph, and a break need not have text, so the
    // pointer is checked before a string is made from it.
    EXPECT_FALSE(last.value && std::string(last.value, last.len) == HT_PAGE_TOO_LONG);
}

TEST(ElementList, FormatStack) {
    // Entries pair a font level with the element that set it, so an end tag can remove its own
    // entry even when tags are not closed in order.
    FORMAT_STACK s;
    ht_initFormatStack(&s);
    unsigned level = 0;
    // A new stack already holds one entry, the default level 3. That is why top is 2 further down,
    // after two pushes and one pop.
    ht_formatStackPEEK(&s, &level);
    EXPECT_EQ(level, 3u);
    EXPECT_EQ(ht_formatStackPUSH(&s, 5, HTML_FONT), 1);
    EXPECT_EQ(ht_formatStackPUSH(&s, 6, HTML_H1), 1);
    // A FONT end takes the topmost FONT entry out from under the heading.
    EXPECT_EQ(ht_formatStackPOP(&s, &level, HTML_FONT), 1);
    // The pop hands back the level that applies afterwards. The heading is still open, so that is
    // 6, not the 5 that was removed.
    EXPECT_EQ(level, 6u);
    ht_formatStackPEEK(&s, &level);
    EXPECT_EQ(level, 6u);
    EXPECT_EQ(s.top, 2);
    for (int i = s.top; i < HT_STACK_SIZE; i++) EXPECT_EQ(ht_formatStackPUSH(&s, 1, HTML_FONT), 1);
    // A full stack refuses the push with 0 and writes nothing, so a deeply nested page loses a
    // level change but no memory.
    EXPECT_EQ(ht_formatStackPUSH(&s, 1, HTML_FONT), 0);
    // Normal use leaves the default entry in place, so the empty stack is set up by hand. A pop
    // then fails, and a peek falls back to level 3.
    s.top = 0;
    EXPECT_EQ(ht_formatStackPOP(&s, &level, HTML_FONT), 0);
    ht_formatStackPEEK(&s, &level);
    EXPECT_EQ(level, 3u);
}

TEST(ElementList, IteratorAndPredicates) {
    Page page;
    page.parse(std::string(kListBody) + "a<br>b");
    HT_CONTEXT* ctx = page.ctx();
    EXPECT_EQ(ht_gotoLastElement(ctx), 1);
    EXPECT_EQ(ht_getCurrentElementIndex(ctx), 2);
    // A step past the end returns 0 and leaves no current element, index -1. A step back from
    // there enters the list again.
    EXPECT_EQ(ht_gotoNextElement(ctx), 0);
    EXPECT_EQ(ht_getCurrentElementIndex(ctx), -1);
    EXPECT_EQ(ht_gotoPrevElement(ctx), 1);
    ht_gotoFirstElement(ctx);
    EXPECT_EQ(ht_gotoPrevElement(ctx), 0);
    EXPECT_EQ(ht_gotoFirstElement(nullptr), 0);
    // The level is held to 1 to 6: a stored 0 reads as 1 and a stored 9 as 6.
    EXPECT_EQ(ht_getFontLevel(0x80000000), 1);
    EXPECT_EQ(ht_getFontLevel(0x80000009), 6);
    EXPECT_EQ(ht_isDisplayableElement(0), 0);
    EXPECT_EQ(ht_isDisplayableElement(HT_LINE_BREAK), 0);
    EXPECT_EQ(ht_getFontAlignment(0xC0000003), HT_ALIGN_CENTRE);
}

// Generated pages through our list and through python3's html.parser (one run for all pages): the
// same texts, link targets and comments in the same order.
TEST(ElementList, MatchesPythonHtmlParser) {
    // Prints three lines for each page: the text with its whitespace reduced, the link targets,
    // and the comments. The title counts as text, and a link without a target gets the same
    // substitute name that the parser uses, since the results are compared as they are.
    const char* script =
        "import sys, re, html.parser\n"
        "class P(html.parser.HTMLParser):\n"
        "    def __init__(s):\n"
        "        super().__init__(convert_charrefs=True); s.t=[]; s.l=[]; s.c=[]\n"
        "    def handle_data(s,d): s.t.append(d)\n"
        "    def handle_comment(s,d): s.c.append(d)\n"
        "    def handle_starttag(s,tag,a):\n"
        "        if tag=='a':\n"
        "            d=dict(a)\n"
        "            if 'href' in d: s.l.append(d['href'] or 'FILE-NOT-FOUND.htm')\n"
        "for f in sys.argv[1:]:\n"
        "    p=P(); p.feed(open(f,encoding='latin-1').read()); p.close()\n"
        "    t=re.sub(r'[\\x00-\\x20]+',' ',''.join(p.t)).strip()\n"
        "    print(t); print('|'.join(p.l)); print('|'.join(p.c))\n";
    const tessix_test::TempDir temp;
    const std::string dir = temp.path();
    ASSERT_TRUE(tessix_test::writeFile(dir + "/pb_compare.py", script));
    // A fixed seed gives the same pages in each run, so a failure can be repeated. Plain
    // remainders are used because the results of the standard distributions differ between
    // libraries.
    std::mt19937 rng(127);
    const char* words[] = {"harbour", "entrance", "depth", "buoy", "north", "pier", "fuel", "anchorage"};
    std::vector<std::string> pages;
    std::string cmd = "python3 " + dir + "/pb_compare.py";
    for (int round = 0; round < 20; round++) {
        std::string html = "<html><head><title>T</title></head><body>";
        const int n = 5 + (int)(rng() % 30);
        for (int i = 0; i < n; i++) {
            const std::string w = words[rng() % 8];
            switch (rng() % 8) {
                case 0:
                    // The number makes nearly every target different, so a lost or swapped link
                    // cannot hide behind an equal word.
                    html += "<a href=\"" + w + std::to_string(i) + ".pbp\">" + w + "</a> ";
                    break;
                case 1:
                    html += "<!-- " + w + " " + std::to_string(i) + " -->";
                    break;
                case 2:
                    html += "<b>" + w + "</b> ";
                    break;
                case 3:
                    html += "<p>" + w + " " + w + "</p>";
                    break;
                case 4:
                    html += "<br>" + w + "\n";
                    break;
                case 5:
                    html += "<h2>" + w + "</h2>";
                    break;
                case 6:
                    html += "<font size=2>" + w + "</font> ";
                    break;
                default:
                    html += w + " &amp; " + w + " ";
                    break;
            }
        }
        html += "</body></html>";
        const std::string file = dir + "/pb_page" + std::to_string(round) + ".html";
        ASSERT_TRUE(tessix_test::writeFile(file, html));
        // All files go to a single python3 run, in the order of the pages, which the comparison at
        // the end depends on.
        cmd += " " + file;
        pages.push_back(html);
    }
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string py;
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) py.append(buf, got);
    // The output is read to its end first; closing earlier could stop the script in the middle of
    // writing. A status other than 0 means that python3 or the script failed.
    ASSERT_EQ(pclose(pipe), 0);

    Page page;
    std::string ours;
    for (const std::string& html : pages) {
        page.parse(html);
        std::string text, links, comments;
        HT_CONTEXT* ctx = page.ctx();
        for (int i = 0; i < ctx->tag_list.last_tag; i++) {
            const HT_TAGDATA& t = ctx->tag_list.tag_data[i];
            // tag_num decides which member of tag_value is valid, so each kind of entry is read
            // through its own member.
            if (t.tag_num == HT_TITLE) {
                text += std::string(t.tag_value.title->value, t.tag_value.title->len);
            } else if (t.tag_num == HT_COMMENT) {
                comments += (comments.empty() ? "" : "|") +
                            std::string(t.tag_value.text_data.value, t.tag_value.text_data.len);
            } else if ((t.tag_num & HT_FMT_NODISPLAY) && (t.tag_num & HT_FMT_HLINK)) {
                // A link entry is marked by both bits, the one for links and the one for entries
                // not displayed. Its first attribute value is the target.
                const HT_VALUE* v = t.tag_value.attrib_data.attrib_values;
                links += (links.empty() ? "" : "|") + std::string(v->value, v->len);
            } else if (ht_isDisplayableElement(t.tag_num) && !ht_isImageElement(t.tag_num)) {
                text += std::string(t.tag_value.text_data.value, t.tag_value.text_data.len);
            }
        }
        // Whitespace runs as one space, as the script prints them.
        std::string norm;
        // Does what the script's re.sub and strip do: leading blanks are skipped, runs become one
        // space, and the last one is removed below. Breaks add no space on either side, so the
        // words around a break are joined in both.
        for (char c : text) {
            const bool space = (unsigned char)c <= 0x20;
            if (space && (norm.empty() || norm.back() == ' ')) continue;
            norm += space ? ' ' : c;
        }
        while (!norm.empty() && norm.back() == ' ') norm.pop_back();
        ours += norm + "\n" + links + "\n" + comments + "\n";
    }
    // One comparison for all 20 pages; a difference in a line points to the page by its position,
    // three lines to each.
    EXPECT_EQ(ours, py);
}

// The text of pages as libxml2's HTML parser keeps it (xmllint, on the same bytes) against what the
// list and the laid-out page show: long pages, lines of pre-formatted text crossing the parser's
// 512-byte blocks, pages of thousands of elements. Whitespace is compared apart: the page keeps every
// other character, in order, and every pre-formatted line whole.
TEST(ElementList, KeepsWhatLibxml2Keeps) {
    // A missing tool fails the test and does not skip it, so the comparison cannot drop out
    // unnoticed.
    ASSERT_EQ(system("xmllint --version > /dev/null 2>&1"), 0) << "libxml2-utils is missing";
    const tessix_test::TempDir temp;
    std::mt19937 rng(2024);
    const char* words[] = {"harbour", "entrance",  "depth", "buoy",   "north", "pier",
                           "fuel",    "anchorage", "shoal", "beacon", "x",     "channelmarkerwithalongname"};
    auto word = [&] { return std::string(words[rng() % 12]); };
    struct Case {
        const char* what;
        std::string body;
    };
    std::vector<Case> cases;
    {
        std::string b;
        for (int i = 0; i < 3000; i++) {
            // Every 17th word ends in a newline, which the list must treat as a space outside
            // pre-formatted text.
            b += word() + (i % 17 == 16 ? "\n" : " ");
            if (i % 250 == 249) b += "<p>";
        }
        cases.push_back({"3,000 words", b});
    }
    {
        std::string b = "<pre>";
        for (int i = 0; i < 400; i++) {
            std::string line;
            const int n = (int)(rng() % 9);
            for (int k = 0; k < n; k++) line += (k ? "  " : "") + word();
            if (i % 37 == 5) line += "<b>" + word() + "</b> " + word();
            b += line + "\n";
        }
        b += "</pre>after";
        cases.push_back({"pre-formatted lines across the blocks", b});
    }
    {
        std::string b;
        for (int i = 0; i < 3000; i++) {
            // Every fifth element is a link, 600 in all, which is just as many as a page may have.
            // More rounds would make the layout below leave some out.
            switch (i % 5) {
                case 0:
                    b += "<b>" + word() + "</b> ";
                    break;
                case 1:
                    b += "<a href=\"" + word() + ".pbp\">" + word() + "</a> ";
                    break;
                case 2:
                    b += "<i>" + word() + "</i><br>";
                    break;
                case 3:
                    b += "<font size=2>" + word() + "</font> &amp; ";
                    break;
                default:
                    b += "<u>" + word() + "</u>";
                    break;
            }
        }
        cases.push_back({"3,000 elements", b});
    }
    // Removes blanks and control characters, because wrapping and breaks change those but nothing
    // else.
    auto solid = [](const std::string& t) {
        std::string out;
        for (char c : t)
            if ((unsigned char)c > 0x20) out += c;
        return out;
    };
    Page page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The title is not part of the body that xmllint prints, so it must not appear among the
        // displayable entries either.
        const std::string html = "<html><head><title>T</title></head><body>" + c.body + "</body></html>";
        const std::string file = temp.path() + "/page.html";
        ASSERT_TRUE(tessix_test::writeFile(file, html));
        // Runs one XPath query on the page file. The query is put in single quotes, so it cannot
        // contain any itself. xmllint ends its output with a newline, and exactly one is removed,
        // so that newlines belonging to the page stay.
        auto xmllint = [&](const char* xpath) {
            const std::string cmd =
                "xmllint --html --xpath '" + std::string(xpath) + "' " + file + " 2>/dev/null";
            FILE* pipe = popen(cmd.c_str(), "r");
            std::string out;
            char buf[4096];
            size_t got;
            while (pipe && (got = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, got);
            if (pipe) pclose(pipe);
            if (!out.empty() && out.back() == '\n') out.pop_back();
            return out;
        };
        const std::string body = xmllint("string(//body)");
        // The exit status is not looked at; a failed run gives little or no output and stops here,
        // before two empty texts could compare equal.
        ASSERT_GT(body.size(), 1000u);
        page.parse(html);
        HT_CONTEXT* ctx = page.ctx();
        std::string listed;
        // The last string is the line being filled, so there is one from the start.
        std::vector<std::string> preLines(1);
        for (int i = 0; i < ctx->tag_list.last_tag; i++) {
            const HT_TAGDATA& t = ctx->tag_list.tag_data[i];
            // A break opens a new line only when the current one has text. Empty lines therefore
            // disappear, as they do in the list made from xmllint's output.
            if (t.tag_num == HT_LINE_BREAK && !preLines.back().empty()) preLines.emplace_back();
            if (!ht_isDisplayableElement(t.tag_num) || ht_isImageElement(t.tag_num) ||
                ht_isLineBreak(t.tag_num))
                continue;
            const std::string piece(t.tag_value.text_data.value, t.tag_value.text_data.len);
            listed += piece;
            // Pieces between two breaks are joined, so a line that the parser delivered in several
            // parts still counts as one.
            if (t.tag_num == HT_PRE_LINE) preLines.back() += piece;
        }
        EXPECT_EQ(solid(listed), solid(body));
        if (html.find("<pre>") != std::string::npos) {
            std::vector<std::string> want;
            std::string pre = xmllint("string(//pre)"), line;
            // The added newline closes a last line that has none of its own; otherwise it would be
            // left in line and lost.
            for (char ch : pre + "\n") {
                if (ch != '\n') {
                    line += ch;
                } else if (!line.empty()) {
                    want.push_back(line);
                    line.clear();
                }
            }
            while (!preLines.empty() && preLines.back().empty()) preLines.pop_back();
            // "after" follows the block on its last line break.
            ASSERT_FALSE(want.empty());
            // Compared with their blanks, unlike the text above: a pre-formatted line has to keep
            // its double spaces.
            EXPECT_EQ(preLines, want);
        }
        // The laid-out page shows the same characters.
        page.layout(html, 20 + 40 * 9 + 5);
        std::string shown;
        const HTML_DISPLAY_INFO& di = page.di();
        for (int i = 0; i < di.num_display_elements; i++) {
            const DISPLAY_ELEMENT& e = di.display_elements[i];
            if (ht_isImageElement(e.dformat) || !e.limits.text) continue;
            shown += std::string(e.limits.text, e.limits.len);
        }
        // This also shows that the page was not cut: the note about a page too long would add
        // characters that the body does not have. Larger cases must therefore stay within the
        // layout's limits.
        EXPECT_EQ(solid(shown), solid(body));
    }
}

}  // namespace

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

const char* kListBody = "<html><head></head><body>";

struct ListCase {
    const char* name;
    const char* html;  // inside the body
    const char* expected;
};

TEST(ElementList, Pages) {
    const ListCase cases[] = {
        {"link without target value", "<a href>go</a> x", "A[FILE-NOT-FOUND.htm] T[go]/82000003 T[ x]"},
        {"link and bookmark", "<a href=\"p/2.pbp\">two</a><a name=\"here\">h</a>",
         "A[p/2.pbp] T[two]/82000003 NAME[here] T[h]/81000003"},
        {"paragraph after one break adds one", "a<br><p>b", "T[a] BR BR T[b] BR BR"},
        {"paragraph after two breaks adds none", "a<br><br><p>b", "T[a] BR BR T[b] BR BR"},
        {"paragraph at the start adds two", "<p>b", "BR BR T[b] BR BR"},
        {"font size 9 is level 6 and falls back", "<font size=9>big</font>after", "T[big]/80000006 T[after]"},
        {"font size not a number keeps the level", "<font size=x>a</font>b", "T[a] T[b]"},
        {"heading", "x<h1>Head</h1>y", "T[x] BR T[Head]/80000006 BR T[y]"},
        {"nested font in heading", "<h2><font size=1>s</font>t</h2>u",
         "BR T[s]/80000001 T[t]/80000005 BR T[u]"},
        {"two titles", "<title>First</title><title>Second</title>x", "TITLE[First] T[x]"},
        {"pre keeps lines up to the last newline", "<pre>a\nb</pre>", "PRE[a] BR"},
        {"pre newline at the start gives a break", "<pre>\nline\n</pre>", "BR PRE[line] BR"},
        {"unknown entity keeps its ampersand", "x &zzq; y", "T[x ] T[&zzq] T[; y]"},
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
        page.parse(std::string(kListBody) + c.html + "</body></html>");
        EXPECT_EQ(joined(dump(page.ctx())), c.expected) << c.name;
    }
}

TEST(ElementList, LongCommentIsCutTo256) {
    Page page;
    page.parse(std::string(kListBody) + "<!--" + std::string(300, 'c') + "-->");
    ASSERT_EQ(page.ctx()->tag_list.last_tag, 1);
    EXPECT_EQ(page.ctx()->tag_list.tag_data[0].tag_value.text_data.len, 256);
}

TEST(ElementList, CommentShorterThanItsMarkersIsDropped) {
    Page page;
    page.parse("");
    HT_CONTEXT* ctx = page.ctx();
    ht_unparsedBeginElement(ctx, "!--", 3);
    ht_unparsedBeginElement(ctx, "!--->", 5);
    ht_unparsedBeginElement(ctx, "!-x-->", 6);
    EXPECT_EQ(ctx->tag_list.current_tag, 0);
    ht_unparsedBeginElement(ctx, "!--ok-->", 8);
    EXPECT_EQ(ctx->tag_list.current_tag, 1);
}

TEST(ElementList, ImageAttributesAndDimensions) {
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
    EXPECT_EQ(w, h);
}

TEST(ElementList, BoundsOfListAndBuffers) {
    Page page;
    // More elements than the list holds: the surplus is dropped.
    std::string many = kListBody;
    for (int i = 0; i < 2500; i++) many += "<br>";
    page.parse(many);
    EXPECT_EQ(page.ctx()->tag_list.last_tag, HT_MAX_TAGS);
    // Text beyond the text buffer yields runs without text but with their length.
    std::string text = kListBody;
    for (int i = 0; i < 30; i++) text += "<b>" + std::string(500, 'w') + "</b>";
    page.parse(text);
    HT_CONTEXT* ctx = page.ctx();
    ASSERT_EQ(ctx->tag_list.last_tag, 30);
    EXPECT_LE(ctx->text_data.current_pos, HT_TEXT_BUFF - 1);
    EXPECT_EQ(ctx->tag_list.tag_data[29].tag_value.text_data.value, nullptr);
    EXPECT_EQ(ctx->tag_list.tag_data[29].tag_value.text_data.len, 500);
    // Comments beyond the attribute buffer are dropped.
    std::string comments = kListBody;
    for (int i = 0; i < 20; i++) comments += "<!--" + std::string(250, 'c') + "-->";
    page.parse(comments);
    EXPECT_EQ(page.ctx()->tag_list.last_tag, 11);
    // More images than there are elements: nothing written past the list (ASan).
    std::string images = kListBody;
    for (int i = 0; i < 2100; i++) images += "<img src=a width=1>";
    page.parse(images);
    EXPECT_EQ(page.ctx()->tag_list.last_tag, HT_MAX_TAGS);
}

TEST(ElementList, FormatStack) {
    FORMAT_STACK s;
    ht_initFormatStack(&s);
    unsigned level = 0;
    ht_formatStackPEEK(&s, &level);
    EXPECT_EQ(level, 3u);
    EXPECT_EQ(ht_formatStackPUSH(&s, 5, HTML_FONT), 1);
    EXPECT_EQ(ht_formatStackPUSH(&s, 6, HTML_H1), 1);
    // A FONT end takes the topmost FONT entry out from under the heading.
    EXPECT_EQ(ht_formatStackPOP(&s, &level, HTML_FONT), 1);
    EXPECT_EQ(level, 6u);
    ht_formatStackPEEK(&s, &level);
    EXPECT_EQ(level, 6u);
    EXPECT_EQ(s.top, 2);
    for (int i = s.top; i < HT_STACK_SIZE; i++) EXPECT_EQ(ht_formatStackPUSH(&s, 1, HTML_FONT), 1);
    EXPECT_EQ(ht_formatStackPUSH(&s, 1, HTML_FONT), 0);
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
    EXPECT_EQ(ht_gotoNextElement(ctx), 0);
    EXPECT_EQ(ht_getCurrentElementIndex(ctx), -1);
    EXPECT_EQ(ht_gotoPrevElement(ctx), 1);
    ht_gotoFirstElement(ctx);
    EXPECT_EQ(ht_gotoPrevElement(ctx), 0);
    EXPECT_EQ(ht_gotoFirstElement(nullptr), 0);
    EXPECT_EQ(ht_getFontLevel(0x80000000), 1);
    EXPECT_EQ(ht_getFontLevel(0x80000009), 6);
    EXPECT_EQ(ht_isDisplayableElement(0), 0);
    EXPECT_EQ(ht_isDisplayableElement(HT_LINE_BREAK), 0);
    EXPECT_EQ(ht_getFontAlignment(0xC0000003), HT_ALIGN_CENTRE);
}

// Generated pages through our list and through python3's html.parser (one run for all pages): the
// same texts, link targets and comments in the same order.
TEST(ElementList, MatchesPythonHtmlParser) {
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
        cmd += " " + file;
        pages.push_back(html);
    }
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string py;
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) py.append(buf, got);
    ASSERT_EQ(pclose(pipe), 0);

    Page page;
    std::string ours;
    for (const std::string& html : pages) {
        page.parse(html);
        std::string text, links, comments;
        HT_CONTEXT* ctx = page.ctx();
        for (int i = 0; i < ctx->tag_list.last_tag; i++) {
            const HT_TAGDATA& t = ctx->tag_list.tag_data[i];
            if (t.tag_num == HT_TITLE) {
                text += std::string(t.tag_value.title->value, t.tag_value.title->len);
            } else if (t.tag_num == HT_COMMENT) {
                comments += (comments.empty() ? "" : "|") +
                            std::string(t.tag_value.text_data.value, t.tag_value.text_data.len);
            } else if ((t.tag_num & HT_FMT_NODISPLAY) && (t.tag_num & HT_FMT_HLINK)) {
                const HT_VALUE* v = t.tag_value.attrib_data.attrib_values;
                links += (links.empty() ? "" : "|") + std::string(v->value, v->len);
            } else if (ht_isDisplayableElement(t.tag_num) && !ht_isImageElement(t.tag_num)) {
                text += std::string(t.tag_value.text_data.value, t.tag_value.text_data.len);
            }
        }
        // Whitespace runs as one space, as the script prints them.
        std::string norm;
        for (char c : text) {
            const bool space = (unsigned char)c <= 0x20;
            if (space && (norm.empty() || norm.back() == ' ')) continue;
            norm += space ? ' ' : c;
        }
        while (!norm.empty() && norm.back() == ' ') norm.pop_back();
        ours += norm + "\n" + links + "\n" + comments + "\n";
    }
    EXPECT_EQ(ours, py);
}

}  // namespace

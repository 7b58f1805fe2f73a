/*
 * Turns HTML text into an element list, lays it out, and renders the list as short tokens that
 * tests can compare as strings. The constructor brings up the runtime, fonts and toolkit before it
 * prepares the page record, and parsing and layout then work on that one record. Layout goes
 * through a parse first, and the dump reads the list that the parse leaves in the context.
 */
#include "page_fixture.h"

#include <stdio.h>
#include <string.h>

#include "fixtures/test_runtime.h"
#include "graphics/raster/gl_standard_fonts.h"

namespace pb_test {

Page::Page() {
    tessix_test::vInitRuntime();
    gr_AddStandardFonts();
    htk_initToolKit(STANDARD_WRAP);
    htk_initHtml_Page_Info(info.get());
}

Page::~Page() {
    ht_resetHTContext(ctx());
}

void Page::parse(const std::string& html) {
    htk_initHtml_Page_Info(info.get());
    ht_parseBytes(html.data(), (int)html.size(), ctx());
}

UINT32 Page::layout(const std::string& html, SINT width, SINT height) {
    parse(html);
    const PIXELDIM dim = {width, height};
    return htk_layoutPage(&dim, info.get());
}

std::vector<std::string> dump(HT_CONTEXT* ctx) {
    std::vector<std::string> out;
    // Used as an exclusive bound: a value of 3 reads entries 0 to 2, and 0 gives an empty vector.
    const int n = ctx->tag_list.last_tag;
    for (int i = 0; i < n; i++) {
        const HT_TAGDATA& t = ctx->tag_list.tag_data[i];
        const DISPLAY_FORMAT f = t.tag_num;
        auto text = [](const char* p, long len) {
            return p ? std::string(p, (size_t)len) : std::string("<none>");
        };
        // Exact formats are compared before single bits are tested, and the image bit comes before
        // the hidden link and bookmark pairs, so an element with several bits gets one token.
        if (f == HT_LINE_BREAK) {
            out.push_back("BR");
        } else if (f == HT_PRE_LINE) {
            out.push_back("PRE[" + text(t.tag_value.text_data.value, t.tag_value.text_data.len) + "]");
        } else if (f == HT_COMMENT) {
            out.push_back("C[" + text(t.tag_value.text_data.value, t.tag_value.text_data.len) + "]");
        } else if (f == HT_TITLE) {
            out.push_back("TITLE[" + text(t.tag_value.title->value, t.tag_value.title->len) + "]");
        } else if (f & HT_FMT_IMAGE) {
            out.push_back("IMG");
        } else if ((f & HT_FMT_NODISPLAY) && (f & HT_FMT_HLINK)) {
            const HT_VALUE* v = t.tag_value.attrib_data.attrib_values;
            out.push_back("A[" + text(v->value, v->len) + "]");
        } else if ((f & HT_FMT_NODISPLAY) && (f & HT_FMT_BOOKMARK)) {
            const HT_VALUE* v = t.tag_value.attrib_data.attrib_values;
            out.push_back("NAME[" + text(v->value, v->len) + "]");
        } else {
            std::string s = "T[" + text(t.tag_value.text_data.value, t.tag_value.text_data.len) + "]";
            // A run whose format is 0x1A, if that is not the start format, ends in "/1A".
            if (f != HT_START_FORMAT) {
                char hex[16];
                snprintf(hex, sizeof hex, "/%X", f);
                s += hex;
            }
            out.push_back(s);
        }
    }
    return out;
}

std::string joined(const std::vector<std::string>& tokens) {
    std::string s;
    for (const std::string& t : tokens) s += (s.empty() ? "" : " ") + t;
    return s;
}

}  // namespace pb_test

// Pilot-book page bytes from a card: parsing into the element list, layout for a window whose
// width the input picks, links, comments, search and drawing of the window.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <initializer_list>
#include <vector>

#include "fuzz_input.h"
#include "graphics/raster/gl_standard_fonts.h"
#include "pilotbook/htk_defs.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"

namespace {

// One page object serves the whole run: init allocates it once, and each input passes it through
// htk_initHtml_Page_Info before parsing.
HTML_PAGE_INFO* s_page;

bool init() {
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    gr_AddStandardFonts();
    htk_initToolKit(STANDARD_WRAP);
    s_page = new HTML_PAGE_INFO();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    // The first byte gives widths from 20 to 785 in steps of 3, so a byte of 100 lays the page out
    // at 320.
    const SINT width = 20 + take<uint8_t>(data, size) * 3;
    const uint8_t wrap = take<uint8_t>(data, size);
    // Set on each run, so the wrap mode chosen by one input does not carry over to the next.
    htk_initToolKit(wrap & 1);
    HTML_PAGE_INFO* page = s_page;
    htk_initHtml_Page_Info(page);
    htk_setFgColor(page, 15);
    htk_setBgColor(page, 0x80003A08);
    htk_setHyperLinkColor(page, 29);
    htk_setHighlightFgColor(page, 0x80000821);
    htk_setHighlightBgColor(page, 30);
    ht_parseBytes(reinterpret_cast<const char*>(data), (int)size, &page->htcontext);
    const PIXELDIM dim = {width, 369};
    const UINT32 rc = htk_layoutPage(&dim, page);
    // A page with too many links or comments is an accepted result, and the steps below still run
    // on it.
    if (rc != HTK_SUCCESS && rc != HTK_TOO_MANY_LINKS && rc != HTK_TOO_MANY_COMMENTS && rc != HTK_MISSING_ARG)
        __builtin_trap();
    const HTML_DISPLAY_INFO& di = page->displayinfo;
    // The element count must stay below its maximum, while links, comments and images may reach
    // theirs exactly.
    if (di.num_display_elements >= HTK_MAX_DISPLAY_ELEMENTS || di.num_hyper_links > HTK_MAX_HYPER_LINKS ||
        di.num_comments > HTK_MAX_COMMENTS || di.num_image_elements > HTK_MAX_IMAGES)
        __builtin_trap();

    HYPER_LINK_INFO info;
    for (int d : {HTML_DOWN, HTML_DOWN, HTML_END, HTML_UP}) htk_activateHyperLink(page, d, &info);
    PIXELPOS pos;
    char out[512];
    if (di.num_comments > 0 && di.comments[0].comment) {
        char text[8] = {};
        // At most 7 bytes are copied, so the last byte of text stays zero and ends the string.
        memcpy(text, di.comments[0].comment, di.comments[0].len < 7 ? (size_t)di.comments[0].len : 7);
        for (int d : {0, 2, 2, 1}) htk_getCommentPos(page, d, text, &pos);
    }
    for (int d : {0, 2, 1}) htk_searchString(page, d, "a b", &pos);
    const PIXELPOS at = {5, 300};
    htk_getHyperLinkAtPos(page, &at, out);
    char* title = htk_getTitle(page);
    if (title) H_MEMORY_vFree(title);

    static std::vector<UINT32> buffer;
    // Two pixels share one 32-bit word, so an odd width is rounded up: 785 becomes 786, or 393
    // words a row.
    const SINT even = (width + 1) / 2 * 2;
    buffer.assign((size_t)(even / 2) * 369, 0);
    GR_CONTEXT gc;
    gr_InitGC(&gc, {even, 369}, buffer.data());
    const SINT maxStart = page->displayinfo.page_details.max_height;
    for (SINT y : {0, maxStart / 2, maxStart}) {
        // A negative start is raised to 0.
        const PIXELPOS start = {0, y < 0 ? 0 : y};
        htk_drawPage(page, &gc, &start, nullptr, 1);
        htk_drawPage(page, &gc, &start, nullptr, 0);
    }
    return 0;
}

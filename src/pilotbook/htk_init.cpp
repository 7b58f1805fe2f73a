// The page record and the layout: character-cell text wrapped at spaces into lines aligned left,
// right or centre, images as boxes, links and comments noted on the way.
#include <string.h>

#include "pilotbook/htk_defs.h"
#include "runtime/h_memory.h"

// Turns the element list of a parsed page into positioned display elements. htk_loadPage parses a
// file and then calls htk_layoutPage, which walks the list and keeps its pen position, open line
// and limits in one LAYOUT record passed to the helpers. Pieces get their horizontal place at
// once, but their vertical place and alignment when the line closes, because its height and width
// are known then. The toolkit has to be set up before the first load, and htk_initHtml_Page_Info
// has to run on the record before each load, since parsing does not rewind the record's buffers.
void htk_vFillFontTable(void);

namespace {
// With STANDARD_WRAP, pre-formatted lines keep their length even past the window edge; with the
// other type they wrap like ordinary text.
int s_wrapType = STANDARD_WRAP;
constexpr int MAX_PLACED = HTK_MAX_DISPLAY_ELEMENTS - 1;
// The places kept for the note of a page whose pieces do not all fit.
constexpr int kNotePlaces = 1;
}  // namespace

UINT32 htk_initToolKit(int type) {
    if (type < 0 || type > 1) return HTK_OUT_OF_RANGE;
    ht_initHTML();
    htk_vFillFontTable();
    s_wrapType = type;
    return HTK_SUCCESS;
}

UINT32 htk_shutdownToolKit(void) {
    ht_shutdownHTML();
    return HTK_SUCCESS;
}

UINT32 htk_garbageCollect(void) {
    ht_garbageCollect();
    return HTK_SUCCESS;
}

UINT32 htk_initHighlightSearchDetails(HTML_PAGE_INFO* page) {
    if (!page) return HTK_MISSING_ARG;
    memset(page->current_info.hdetail, 0, sizeof page->current_info.hdetail);
    page->current_info.num_fill = 0;
    return HTK_SUCCESS;
}

UINT32 htk_initCurrentSearchPosDetail(HTML_PAGE_INFO* page) {
    if (!page) return HTK_MISSING_ARG;
    page->current_info.cur_pos = {0, -1, 0, 0};
    return HTK_SUCCESS;
}

// The initialized mark decides between freeing and starting fresh: a marked record may hold value
// arrays to give back, an unmarked one may hold garbage pointers that must not be freed. Colours
// and window size are not set here.
UINT32 htk_initHtml_Page_Info(HTML_PAGE_INFO* page) {
    if (!page) return HTK_MISSING_ARG;
    if (page->initialized == HTK_INITIALIZED) {
        ht_resetHTContext(&page->htcontext);
    } else {
        ht_initHTContext(&page->htcontext);
        page->initialized = HTK_INITIALIZED;
    }
    PAGE_DETAILS& d = page->displayinfo.page_details;
    d.left_margin = 20;
    d.top_margin = 5;
    d.right_margin = 5;
    d.bottom_margin = 5;
    d.linespace = 3;
    d.display_origin = {0, 0};
    htk_initHighlightSearchDetails(page);
    htk_initCurrentSearchPosDetail(page);
    return HTK_SUCCESS;
}

// The setters store the value and nothing more; margins and line space take effect at the next
// htk_layoutPage.
#define HTK_SETTER(name, field, type)             \
    UINT32 name(HTML_PAGE_INFO* page, type v) {   \
        if (!page) return HTK_MISSING_ARG;        \
        page->displayinfo.page_details.field = v; \
        return HTK_SUCCESS;                       \
    }
HTK_SETTER(htk_setLMargin, left_margin, SINT)
HTK_SETTER(htk_setRMargin, right_margin, SINT)
HTK_SETTER(htk_setTMargin, top_margin, SINT)
HTK_SETTER(htk_setBMargin, bottom_margin, SINT)
HTK_SETTER(htk_setLineSpace, linespace, SINT)
HTK_SETTER(htk_setFgColor, fgColor, UINT32)
HTK_SETTER(htk_setBgColor, bgColor, UINT32)
HTK_SETTER(htk_setHyperLinkColor, hlink_dis_Color, UINT32)
HTK_SETTER(htk_setHighlightFgColor, highlight_fgColor, UINT32)
HTK_SETTER(htk_setHighlightBgColor, highlight_bgColor, UINT32)
#undef HTK_SETTER

UINT32 htk_getCurrentPos(HTML_PAGE_INFO* page, PIXELPOS* pos) {
    if (!page || !pos) return HTK_MISSING_ARG;
    *pos = page->displayinfo.page_details.display_origin;
    return HTK_SUCCESS;
}

UINT32 htk_getDimension(HTML_PAGE_INFO* page, PIXELDIM* dim) {
    if (!page || !dim) return HTK_MISSING_ARG;
    *dim = page->displayinfo.page_details.winDim;
    return HTK_SUCCESS;
}

// Returns a terminated copy in pool memory that the caller frees. The stored title has a length
// and no terminator, hence the extra byte. Null means no title, a title whose text was not stored,
// or no memory.
char* htk_getTitle(HTML_PAGE_INFO* page) {
    if (!page) return nullptr;
    HT_TAGLIST& list = page->htcontext.tag_list;
    for (int i = 0; i < list.last_tag && i < HT_MAX_TAGS; i++) {
        if (list.tag_data[i].tag_num != HT_TITLE) continue;
        HT_VALUE* v = list.tag_data[i].tag_value.title;
        if (!v || !v->value) return nullptr;
        auto* out = static_cast<char*>(H_MEMORY_pvMalloc((U32)v->len + 1));
        if (!out) return nullptr;
        memcpy(out, v->value, (size_t)v->len);
        out[v->len] = 0;
        return out;
    }
    return nullptr;
}

namespace {

// State of one layout pass. y is the top of the open line and lineStart the index of its first
// element; lineStart equal to the element count means the line is still empty. linkOpen says
// whether new link text belongs to the last recorded link.
struct LAYOUT {
    HTML_PAGE_INFO* page;
    PAGE_DETAILS* d;
    HTML_DISPLAY_INFO* di;
    SINT x, y, lineHeight, lastTextHeight;
    int lineStart;
    bool linkOpen;
    UINT32 result;
    SINT widest;
    bool full;  // the page's pieces reached the places there are: the rest is left out
};

SINT sRightLimit(const LAYOUT& l) {
    return l.d->winDim.pw - l.d->right_margin;
}

// Closes the open line: its elements get the line's bottom as origin.py, so tall and short pieces
// stand on one base. The first element's alignment rules the whole line. With a 300 wide window
// and margins 20 and 5, a is 275; a 75 wide line shifts by 100 when centred and by 200 when
// aligned right.
void vEndLine(LAYOUT& l) {
    HTML_DISPLAY_INFO* di = l.di;
    const int n = di->num_display_elements;
    for (int i = l.lineStart; i < n; i++) di->display_elements[i].origin.py = l.y + l.lineHeight;
    l.y += l.lineHeight;
    if (n > l.lineStart) {
        const DISPLAY_ELEMENT& first = di->display_elements[l.lineStart];
        const DISPLAY_ELEMENT& last = di->display_elements[n - 1];
        const DISPLAY_FORMAT align = ht_getFontAlignment(first.dformat);
        const SINT w = last.origin.px + last.dimension.pw - first.origin.px;
        const SINT a = l.d->winDim.pw - l.d->left_margin - l.d->right_margin;
        if (align != HT_ALIGN_LEFT && w < a) {
            const SINT shift = align == HT_ALIGN_CENTRE ? (a - w) / 2 : a - w;
            for (int i = l.lineStart; i < n; i++) di->display_elements[i].origin.px += shift;
        }
    }
    l.lineStart = n;
}

// An empty line still advances by lineHeight, which is why the caller passes the height to assume:
// with height 15 and line space 3, a further break moves y by 18.
void vNewLine(LAYOUT& l, SINT nextHeight) {
    vEndLine(l);
    l.y += l.d->linespace;
    l.lineHeight = nextHeight;
    l.x = l.d->left_margin;
}

// False once the page is full.
bool bPlace(LAYOUT& l, DISPLAY_FORMAT f, SINT w, SINT h, char* text, long len, IMAGE_ELEMENT* image,
            bool note = false) {
    HTML_DISPLAY_INFO* di = l.di;
    if (l.full && !note) return false;
    // Ordinary pieces stop one place short of MAX_PLACED so that the note still finds room; full
    // then stays set for the rest of the pass.
    if (di->num_display_elements >= MAX_PLACED - (note ? 0 : kNotePlaces)) {
        l.full = true;
        return false;
    }
    DISPLAY_ELEMENT& e = di->display_elements[di->num_display_elements++];
    e.dformat = f;
    e.dimension = {w, h};
    // The y part is filled in by vEndLine.
    e.origin = {l.x, 0};
    if (image)
        e.image = image;
    else
        e.limits = {text, len};
    // Counts the piece to its link, so a link wrapped over three lines covers three consecutive
    // elements. linkOpen keeps the text of a link that was not recorded from being counted to the
    // one before.
    if (ht_isHyperLink(f) && l.linkOpen && di->num_hyper_links > 0)
        di->hyper_links[di->num_hyper_links - 1].no_diselem++;
    return true;
}

void vRaiseWidest(LAYOUT& l) {
    if (l.x + l.d->right_margin > l.widest) l.widest = l.x + l.d->right_margin;
}

UINT32 u32Image(LAYOUT& l, DISPLAY_FORMAT f, bool wrap) {
    HTML_DISPLAY_INFO* di = l.di;
    // The image table has 100 places; further images are left out.
    if (di->num_image_elements >= HTK_MAX_IMAGES) return HTK_SUCCESS;
    int w = -1, h = -1;
    ht_getCurrentImageDim(&l.page->htcontext, &w, &h);
    IMAGE_ELEMENT* image = &di->image_elements[di->num_image_elements];
    const UINT32 rc = htk_loadImage(l.page, image);
    if (rc != HTK_SUCCESS) return rc;
    di->num_image_elements++;
    // ht_getCurrentImageDim fills a missing side from the other, so -1 twice means that neither
    // side is known.
    if (w == -1 && h == -1) {
        w = image->image_dimension.pw;
        h = image->image_dimension.ph;
    }
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    if (wrap && l.x + w > sRightLimit(l)) vNewLine(l, l.lastTextHeight);
    if (h > l.lineHeight) l.lineHeight = h;
    bPlace(l, f, w, h, nullptr, 0, image);
    l.x += w;
    vRaiseWidest(l);
    return HTK_SUCCESS;
}

void vSplit(LAYOUT& l, DISPLAY_FORMAT f, char* text, long len, SINT width, SINT height) {
    if (!text || len <= 0) return;
    const SINT c = (SINT)(width / len);
    if (c <= 0) return;
    // full is what a whole line takes, fit what is left of the open one. Window 120, margins 20
    // and 5, cell 9: full is 10. For "hello big world" from the left margin the search finds the
    // space at 9, places "hello big", starts a new line, skips the space and places "world".
    const SINT full = (sRightLimit(l) - l.d->left_margin) / c;
    long at = 0;
    while (at < len) {
        const long rest = len - at;
        const SINT fit = (sRightLimit(l) - l.x) / c;
        // In a line narrower than one character nothing can be cut to fit, so the rest is placed
        // as it is and the loop ends.
        if (rest <= fit || full < 1) {
            if (!bPlace(l, f, c * (SINT)rest, height, text + at, rest, nullptr)) return;
            l.x += c * (SINT)rest;
            return;
        }
        long k = -1;
        for (long i = fit - 1; i >= 1; i--)
            if (text[at + i] == ' ') {
                k = i;
                break;
            }
        // Zero means the next word moves whole to a new line, where fit equals full; from there a
        // round places at least one character, so the loop ends.
        long placed = 0;
        if (k > 0)
            placed = k;
        else if (fit >= full)
            placed = fit - 1 > 0 ? fit - 1 : 1;  // a word longer than a line is cut before the edge
        if (placed > 0 && !bPlace(l, f, c * (SINT)placed, height, text + at, placed, nullptr)) return;
        vNewLine(l, height);
        at += placed;
        if (at < len && text[at] == ' ')
            while (at < len && text[at] == ' ') at++;
    }
}

void vText(LAYOUT& l, DISPLAY_FORMAT f) {
    HT_CONTEXT* ctx = &l.page->htcontext;
    char* text = ht_getCurrentElementText(ctx);
    const long len = ht_getCurrentElementTextLen(ctx);
    SINT c = 0, h = 0;
    htk_getFontWidth(f, &c, &h);
    const SINT width = (SINT)len * c;
    l.lastTextHeight = h;
    if (h > l.lineHeight) l.lineHeight = h;
    if (l.x > sRightLimit(l)) vNewLine(l, l.lastTextHeight);
    if (l.x + width <= sRightLimit(l)) {
        if (bPlace(l, f, width, h, text, len, nullptr)) l.x += width;
        return;
    }
    vSplit(l, f, text, len, width, h);
}

}  // namespace

UINT32 htk_layoutPage(const PIXELDIM* dim, HTML_PAGE_INFO* page) {
    if (!page || !dim) return HTK_MISSING_ARG;
    if (dim->pw < 0 || dim->ph < 0) return HTK_OUT_OF_RANGE;
    HTML_DISPLAY_INFO* di = &page->displayinfo;
    PAGE_DETAILS* d = &di->page_details;
    d->winDim = *dim;
    d->max_width = dim->pw;
    d->max_height = dim->ph;
    page->current_info.active_comment_index = -1;
    page->current_info.active_hlink_index = -1;
    d->display_origin = {0, 0};
    di->num_image_elements = di->num_hyper_links = di->num_book_marks = di->num_comments = 0;
    di->num_display_elements = 0;
    // widest starts at the window width, so the page is not reported narrower than the window.
    LAYOUT l = {page, d, di, d->left_margin, d->top_margin, 0, 0, 0, false, HTK_SUCCESS, d->max_width, false};
    HT_CONTEXT* ctx = &page->htcontext;
    int comments = 0;
    // ht_gotoFirstElement succeeds on an empty list too, so the count is tested here.
    if (ctx->tag_list.last_tag > 0) {
        ht_gotoFirstElement(ctx);
        do {
            const DISPLAY_FORMAT f = ht_getCurrentElement(ctx);
            if (ht_isLineBreak(f)) {
                vNewLine(l, l.lastTextHeight);
            } else if (f == HT_COMMENT) {
                comments++;
                // Excess comments and links are reported in the result, yet the layout goes on
                // without them.
                if (comments > HTK_MAX_COMMENTS) {
                    l.result = HTK_TOO_MANY_COMMENTS;
                    // In a do-while, continue goes to the condition, so the walk still advances to
                    // the next element.
                    continue;
                }
                char* text = ht_getCurrentElementText(ctx);
                if (!text) {
                    l.result = HTK_MISSING_ARG;
                    continue;
                }
                // The comment is tied to the first element of the open line, or to the next one
                // placed if that line is empty; the index can therefore equal the final element
                // count.
                di->comments[di->num_comments++] = {text, ht_getCurrentElementTextLen(ctx), l.lineStart};
            } else if (!ht_isDisplayableElement(f)) {
                if (!ht_isHyperLink(f) || f == HT_TITLE) continue;
                char* target = ht_getCurrentElementHLink(ctx);
                if (!target) {
                    l.result = HTK_MISSING_ARG;
                    l.linkOpen = false;
                    continue;
                }
                if (di->num_hyper_links >= HTK_MAX_HYPER_LINKS) {
                    l.result = HTK_TOO_MANY_LINKS;
                    l.linkOpen = false;
                    continue;
                }
                di->hyper_links[di->num_hyper_links++] = {di->num_display_elements, target,
                                                          ht_getCurrentElementHLinkLen(ctx), 0};
                l.linkOpen = true;
            } else if (ht_isImageElement(f)) {
                const UINT32 rc = u32Image(l, f, !(ht_isPreFormattedText(f) && s_wrapType == STANDARD_WRAP));
                if (rc != HTK_SUCCESS) return rc;
            } else if (ht_isPreFormattedText(f) && s_wrapType == STANDARD_WRAP) {
                SINT c = 0, h = 0;
                htk_getFontWidth(f, &c, &h);
                const long len = ht_getCurrentElementTextLen(ctx);
                if (h > l.lineHeight) l.lineHeight = h;
                l.lastTextHeight = h;
                if (bPlace(l, f, (SINT)len * c, h, ht_getCurrentElementText(ctx), len, nullptr))
                    l.x += (SINT)len * c;
                vRaiseWidest(l);
            } else {
                vText(l, f);
            }
        } while (!l.full && ht_gotoNextElement(ctx));
    }
    if (l.full) {
        // What could not be placed is said on a line of its own, not left out in silence.
        SINT c = 0, h = 0;
        const DISPLAY_FORMAT f = HT_START_FORMAT | HT_FMT_BOLD;
        htk_getFontWidth(f, &c, &h);
        vNewLine(l, h);
        const long n = (long)strlen(HT_PAGE_TOO_LONG);
        if (h > l.lineHeight) l.lineHeight = h;
        if (bPlace(l, f, c * (SINT)n, h, const_cast<char*>(HT_PAGE_TOO_LONG), n, nullptr, true))
            l.x += c * (SINT)n;
    }
    vEndLine(l);
    d->max_width = l.widest;
    d->max_height = d->bottom_margin + d->linespace + l.lineHeight + l.y;
    return l.result;
}

UINT32 htk_loadPage(const PIXELDIM* dim, const char* filename, HTML_PAGE_INFO* page) {
    if (!page || !dim || !filename) return HTK_MISSING_ARG;
    if (dim->pw < 0 || dim->ph < 0) return HTK_OUT_OF_RANGE;
    char url[512];
    const UINT32 rc = htk_convertToLibWWW(filename, url);
    if (rc != HTK_SUCCESS) return rc;
    ht_parseFile(url, &page->htcontext);
    return htk_layoutPage(dim, page);
}

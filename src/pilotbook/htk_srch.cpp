// Links, comments and text search on a laid-out page.
#include <string.h>

#include "pilotbook/htk_defs.h"
#include "vectorkit/ut_string.h"

namespace {

// Answers questions about a page that htk_layoutPage has placed: which link is active or under a
// point, where a comment sits, where a text occurs. The queries read the display elements, whose
// origin.py is the bottom edge, so a top is found by subtracting the height. What lasts between
// calls lives in the page's current_info: the active link, the active comment and the two ends of
// the last match. These are indices into the current layout, and htk_layoutPage resets the first
// two but not the search place.
SINT sTop(const DISPLAY_ELEMENT& e) {
    return e.origin.py - e.dimension.ph;
}

// Link targets are stored with a length and no terminator, so the copy adds one and cuts at size -
// 1; missing text gives an empty string.
void vCopyTarget(char* out, size_t size, const char* text, long len) {
    const size_t n = text && len > 0 ? ((size_t)len < size - 1 ? (size_t)len : size - 1) : 0;
    if (n) memcpy(out, text, n);
    out[n] = 0;
}

}  // namespace

UINT32 htk_activateHyperLink(HTML_PAGE_INFO* page, int direction, HYPER_LINK_INFO* info) {
    if (!page || !info) return HTK_MISSING_ARG;
    if (direction < HTML_START || direction > HTML_END) return HTK_OUT_OF_RANGE;
    HTML_DISPLAY_INFO& di = page->displayinfo;
    int& a = page->current_info.active_hlink_index;
    if (di.num_hyper_links <= 0) {
        a = -1;
        return HTK_SUCCESS;
    }
    const int last = di.num_hyper_links - 1;
    switch (direction) {
        case HTML_START:
            a = 0;
            break;
        case HTML_END:
            a = last;
            break;
        case HTML_DOWN:
            // From -1, no active link, the first step down lands on link 0. At either end the
            // index stays as it is and a code is returned.
            if (a >= last) return HTK_NO_LINK_BELOW;
            a = a < -1 ? 0 : a + 1;
            break;
        default:
            if (a <= 0) return HTK_NO_LINK_ABOVE;
            a = a > last ? last : a - 1;
            break;
    }
    const HYPER_LINK& link = di.hyper_links[a];
    vCopyTarget(info->hyper_link, sizeof info->hyper_link, link.link, link.len);
    // The zero position remains when the link's index names no placed element.
    info->pos = {0, 0};
    if (link.display_element_index >= 0 && link.display_element_index < di.num_display_elements) {
        const DISPLAY_ELEMENT& e = di.display_elements[link.display_element_index];
        info->pos = {e.origin.px - 3, sTop(e)};
    }
    return HTK_SUCCESS;
}

UINT32 htk_deactivateHyperLink(HTML_PAGE_INFO* page) {
    if (!page) return HTK_MISSING_ARG;
    page->current_info.active_hlink_index = -1;
    return HTK_SUCCESS;
}

UINT32 htk_getHyperLinkAtPos(HTML_PAGE_INFO* page, const PIXELPOS* pos, char* out) {
    if (!page || !pos || !out) return HTK_MISSING_ARG;
    if (pos->px < 0 || pos->py < 0) return HTK_OUT_OF_RANGE;
    HTML_DISPLAY_INFO& di = page->displayinfo;
    const PAGE_DETAILS& d = di.page_details;
    const SINT x = pos->px + d.display_origin.px;
    // pos->py counts up from the window's bottom while elements count down from the page's top. In
    // an unscrolled window 200 high, 50 becomes 150.
    const SINT y = d.display_origin.py + d.winDim.ph - pos->py;
    for (int i = 0; i < di.num_hyper_links; i++) {
        const HYPER_LINK& link = di.hyper_links[i];
        // A link broken over lines is several elements in a row; the edges count as hits, and the
        // first link that contains the point wins.
        for (int k = 0; k < link.no_diselem; k++) {
            const int index = link.display_element_index + k;
            if (index < 0 || index >= di.num_display_elements) break;
            const DISPLAY_ELEMENT& e = di.display_elements[index];
            if (e.origin.px <= x && x <= e.origin.px + e.dimension.pw && sTop(e) <= y && y <= e.origin.py) {
                vCopyTarget(out, 512, link.link, link.len);
                return HTK_SUCCESS;
            }
        }
    }
    return HTK_NO_LINK_AT_POS;
}

namespace {

// The search text is a prefix of the comment without its surrounding spaces, letter case aside.
bool bCommentMatches(const HTK_COMMENT& c, const char* text) {
    if (!c.comment || c.len <= 0) return false;
    long from = 0, to = c.len;
    while (from < to && c.comment[from] == ' ') from++;
    while (to > from && c.comment[to - 1] == ' ') to--;
    const size_t want = strlen(text);
    if ((size_t)(to - from) < want) return false;
    // The comment has no terminator and ut_stricmp takes no length, so the part to compare is
    // copied out.
    char work[1024];
    if (want >= sizeof work) return false;
    memcpy(work, c.comment + from, want);
    work[want] = 0;
    return ut_stricmp(work, text) == 0;
}

bool bCommentElement(HTML_PAGE_INFO* page, int comment, const DISPLAY_ELEMENT** e) {
    HTML_DISPLAY_INFO& di = page->displayinfo;
    // A comment after the last placed element has an index equal to the count, hence no element;
    // the search then still succeeds, with position 0,0.
    const int index = di.comments[comment].display_element_index;
    *e = index >= 0 && index < di.num_display_elements ? &di.display_elements[index] : nullptr;
    return *e != nullptr;
}

}  // namespace

// Direction 0 starts at the first comment, 2 goes on after the active one, 1 goes back before it.
// After a layout active is -1, so on a page with comments 2 begins at comment 0 and 1 reports that
// none lies before. Going back yields the element's bottom edge, the other directions its top.
UINT32 htk_getCommentPos(HTML_PAGE_INFO* page, int direction, const char* text, PIXELPOS* pos) {
    if (!page || !text || !pos) return HTK_MISSING_ARG;
    if (direction < 0 || direction > 2) return HTK_OUT_OF_RANGE;
    *pos = {0, 0};
    HTML_DISPLAY_INFO& di = page->displayinfo;
    int& active = page->current_info.active_comment_index;
    const int n = di.num_comments;
    const DISPLAY_ELEMENT* e = nullptr;
    if (direction == 1) {
        if (n <= 0) return HTK_COMMENT_NOT_FOUND;
        if (active <= 0) return HTK_NO_COMMENT_BEFORE;
        active = active > n ? n - 1 : active - 1;
        for (int i = active; i >= 0; i--)
            if (bCommentMatches(di.comments[i], text)) {
                active = i;
                if (bCommentElement(page, i, &e)) *pos = {e->origin.px, e->origin.py};
                return HTK_SUCCESS;
            }
        return HTK_COMMENT_NOT_FOUND;
    }
    int from = 0;
    if (direction == 0) {
        active = 0;
    } else {
        if (n <= 0) return HTK_COMMENT_NOT_FOUND;
        if (active >= n - 1) return HTK_NO_COMMENT_AFTER;
        active = active < 0 ? 0 : active + 1;
        from = active;
    }
    for (int i = from; i < n; i++)
        if (bCommentMatches(di.comments[i], text)) {
            active = i;
            if (bCommentElement(page, i, &e)) *pos = {e->origin.px, sTop(*e)};
            return HTK_SUCCESS;
        }
    return HTK_COMMENT_NOT_FOUND;
}

namespace {

bool bTextElement(const HTML_DISPLAY_INFO& di, int i) {
    return i >= 0 && i < di.num_display_elements && !ht_isImageElement(di.display_elements[i].dformat);
}

char cAt(const DISPLAY_ELEMENT& e, long p) {
    return e.limits.text ? e.limits.text[p] : ' ';
}

// Matches text from character p of element i on, running over into following text elements;
// fills the details and the end position on success.
bool bMatchFrom(HTML_PAGE_INFO* page, int i, long p, const char* text, int* endIndex, long* endPos) {
    HTML_DISPLAY_INFO& di = page->displayinfo;
    CURRENT_WORKING_INFO& ci = page->current_info;
    const size_t n = strlen(text);
    // Kept local until the whole text has matched, so a failed attempt does not disturb the page's
    // highlights.
    HIGHLIGHT_DETAIL details[HTK_MAX_HIGHLIGHTS];
    int used = 0;
    size_t k = 0;
    while (k < n) {
        while (i < di.num_display_elements && ht_isImageElement(di.display_elements[i].dformat)) {
            i++;
            p = 0;
        }
        if (!bTextElement(di, i)) return false;
        const DISPLAY_ELEMENT& e = di.display_elements[i];
        if (p >= e.limits.len) {
            i++;
            p = 0;
            continue;
        }
        const long first = p;
        // Searching "lowo" in the elements "hello" and "world" takes "lo" from character 3, then
        // "wo" from character 0 of the next, giving two details of length 2.
        while (k < n && p < e.limits.len && cAt(e, p) == text[k]) {
            p++;
            k++;
        }
        if (k < n && p < e.limits.len) return false;
        if (used < HTK_MAX_HIGHLIGHTS) details[used++] = {i, (int)first, (int)(p - first)};
        *endIndex = i;
        *endPos = p - 1;
        if (k < n) {
            i++;
            p = 0;
        }
    }
    memcpy(ci.hdetail, details, sizeof(HIGHLIGHT_DETAIL) * used);
    ci.num_fill = used;
    return true;
}

}  // namespace

// Direction 0 restarts, 2 goes on below the last match, 1 goes back above it; letter case counts.
// A new layout needs a restart, because the remembered indices refer to the old elements.
UINT32 htk_searchString(HTML_PAGE_INFO* page, int direction, const char* text, PIXELPOS* pos) {
    if (!page || !text || !pos) return HTK_MISSING_ARG;
    if (direction < 0 || direction > 2) return HTK_OUT_OF_RANGE;
    if (direction == 0) htk_initCurrentSearchPosDetail(page);
    // Cleared before the search, so a miss leaves nothing highlighted.
    htk_initHighlightSearchDetails(page);
    if (!*text) return HTK_STRING_NOT_FOUND;
    HTML_DISPLAY_INFO& di = page->displayinfo;
    CURRENT_POS& cp = page->current_info.cur_pos;
    const int total = di.num_display_elements;
    int endIndex = 0;
    long endPos = 0;
    auto found = [&](int i, long p) {
        const DISPLAY_ELEMENT& e = di.display_elements[i];
        SINT c = 0, h = 0;
        htk_getFontWidth(e.dformat, &c, &h);
        *pos = {e.origin.px, e.origin.py - h};
        // Stores the places just outside the match: for characters 10 to 14 of one element, up_pos
        // is 9 and down_pos 15, so a further search in either direction does not stop at the same
        // place again.
        cp.up_index = i;
        cp.up_pos = (int)p - 1;
        cp.down_index = endIndex;
        cp.down_pos = (int)endPos + 1;
        return HTK_SUCCESS;
    };
    if (direction != 1) {
        for (int i = cp.down_index < 0 ? 0 : cp.down_index; i < total; i++) {
            if (!bTextElement(di, i)) continue;
            long p = i == cp.down_index ? cp.down_pos : 0;
            for (; p < di.display_elements[i].limits.len; p++)
                if (bMatchFrom(page, i, p, text, &endIndex, &endPos)) return found(i, p);
        }
        return HTK_STRING_NOT_FOUND;
    }
    // Backward: candidate starts from the remembered place towards the top of the page.
    const int from = cp.up_index < 0 || cp.up_index >= total ? total - 1 : cp.up_index;
    for (int i = from; i >= 0; i--) {
        if (!bTextElement(di, i)) continue;
        // An up_pos of -1 skips the element, since nothing lies before the match there.
        long p = i == cp.up_index ? cp.up_pos : di.display_elements[i].limits.len - 1;
        for (; p >= 0; p--)
            if (bMatchFrom(page, i, p, text, &endIndex, &endPos)) return found(i, p);
    }
    return HTK_STRING_NOT_FOUND;
}

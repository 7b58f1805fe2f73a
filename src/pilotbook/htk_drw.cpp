// Drawing the visible window of a laid-out page into a raster graphics context (y up from its
// bottom row): page y becomes origin y + window height - y.
#include <string.h>

#include <initializer_list>

#include "pilotbook/htk_defs.h"

namespace {

// Pen (bottom-left) of an element in the context.
PIXELPOS sPen(const PAGE_DETAILS& d, const DISPLAY_ELEMENT& e) {
    // Flips the y axis. With the display origin at y 100 and a window 400 high, an element whose
    // bottom is at page y 130 gets pen y 370, and one at 500 gets 0, the bottom row.
    return {e.origin.px - d.display_origin.px, d.display_origin.py + d.winDim.ph - e.origin.py};
}

bool bError(UINT32 rc) {
    return GL_bIsError(rc);
}

// The placeholder's one-byte pixels: 1 is drawn in the text colour, 255 in the page background.
UINT32 u32DrawImage(HTML_PAGE_INFO* page, const DISPLAY_ELEMENT& e, GRCONTEXTPTR gc) {
    const PAGE_DETAILS& d = page->displayinfo.page_details;
    const IMAGE_ELEMENT* image = e.image;
    if (!image || !image->image) return HTK_SUCCESS;
    const PIXELPOS pen = sPen(d, e);
    // The image is not scaled: the smaller of the laid-out and the stored size is drawn, in each
    // direction.
    const SINT w = e.dimension.pw < image->image_dimension.pw ? e.dimension.pw : image->image_dimension.pw;
    const SINT h = e.dimension.ph < image->image_dimension.ph ? e.dimension.ph : image->image_dimension.ph;
    // Image rows run downwards while context y runs upwards, so row 0 goes to the highest line.
    // With pen y 10 and height 20 it lands on 29, and row 19 on 10.
    const SINT top = pen.py + e.dimension.ph - 1;
    // One pass per colour, so the colour is set at most twice and not for each pixel.
    for (const UINT32 colour : {d.fgColor, d.bgColor}) {
        const UCHAR value = colour == d.fgColor ? 1 : 255;
        gr_SetColor(gc, colour);
        for (SINT r = 0; r < h; r++) {
            const SINT y = top - r;
            // Elements may hang over the window's edge, so rows and columns outside the context
            // are left out one by one.
            if (y < 0 || y >= gc->pixdim.ph) continue;
            const UCHAR* row = image->image + (size_t)r * (size_t)image->image_dimension.pw;
            for (SINT c = 0; c < w; c++) {
                const SINT x = pen.px + c;
                if (x < 0 || x >= gc->pixdim.pw) continue;
                const UCHAR v = row[c] == 1 ? 1 : 255;
                if (v == value) gr_SetPixel(gc, x, y);
            }
        }
        // With equal colours the second pass would select value 1 again. The pixels left undrawn
        // have the colour htk_drawPage already filled the context with.
        if (d.fgColor == d.bgColor) break;
    }
    return HTK_SUCCESS;
}

// Each step runs only if the one before succeeded, and the first error is returned. The
// transparency attribute stays on afterwards; htk_drawTextOnGc switches it off once the element is
// finished.
UINT32 u32Print(GRCONTEXTPTR gc, UINT32 colour, SINT x, SINT y, const char* text, UINT32 bg) {
    UINT32 rc = gr_SetColor(gc, colour);
    if (!bError(rc)) rc = gr_SetTranspAttr(gc, 1, bg);
    if (!bError(rc)) rc = gr_SetAbsPenPos(gc, x, y);
    if (!bError(rc)) rc = gr_PrintString(gc, text);
    return rc;
}

UINT32 u32Box(GRCONTEXTPTR gc, UINT32 colour, SINT x, SINT y, SINT w, SINT h) {
    UINT32 rc = gr_SetColor(gc, colour);
    if (!bError(rc)) rc = gr_DrawRectangle(gc, x, y, w, h);
    return rc;
}

}  // namespace

UINT32 htk_drawTextOnGc(HTML_PAGE_INFO* page, int index, GRCONTEXTPTR gc, int highlight) {
    if (!page || !gc) return HTK_MISSING_ARG;
    HTML_DISPLAY_INFO& di = page->displayinfo;
    if (index < 0 || index >= di.num_display_elements) return HTK_OUT_OF_RANGE;
    const PAGE_DETAILS& d = di.page_details;
    const DISPLAY_ELEMENT& e = di.display_elements[index];
    const DISPLAY_FORMAT f = e.dformat;
    FONT_DETAILS font = {};
    htk_getFont(&font, ht_getFontLevel(f) - 1, htk_getStyle(f));
    // Pieces longer than the work buffer are cut.
    char work[HTK_TEXT_PIECE];
    if (e.limits.text && e.limits.len > 0) {
        const S32 n = e.limits.len < HTK_TEXT_PIECE - 1 ? (S32)e.limits.len : HTK_TEXT_PIECE - 1;
        memcpy(work, e.limits.text, (size_t)n);
        work[n] = 0;
    } else {
        // An element without text is drawn as one blank, so the code below always has a string to
        // print.
        strcpy(work, " ");
    }
    const PIXELPOS pen = sPen(d, e);
    const UINT32 normal = ht_isHyperLink(f) ? d.hlink_dis_Color : d.fgColor;
    UINT32 rc = gr_SetGMode(gc, GL_MODE_REPLACE);
    if (!bError(rc)) rc = gr_SetFontZoom(gc, font.zx ? font.zx : 1, font.zy ? font.zy : 1);
    if (!bError(rc)) rc = gr_SetFontType(gc, font.font);
    if (bError(rc)) return rc;
    const SINT c = font.width;
    const CURRENT_WORKING_INFO& ci = page->current_info;
    const HIGHLIGHT_DETAIL* hit = nullptr;
    bool activeLink = false;
    if (highlight) {
        // There is no early exit, so the last entry for this element wins if several name it. A
        // search hit also takes precedence over the active link, which is looked up only without
        // one.
        for (int i = 0; i < ci.num_fill && i < HTK_MAX_HIGHLIGHTS; i++)
            if (ci.hdetail[i].index == index) hit = &ci.hdetail[i];
        const int a = ci.active_hlink_index;
        if (!hit && a >= 0 && a < di.num_hyper_links) {
            const HYPER_LINK& link = di.hyper_links[a];
            activeLink =
                index >= link.display_element_index && index < link.display_element_index + link.no_diselem;
        }
    }
    // Measured on the copy, so that the highlight is clamped to what is really printed, also when
    // the text was cut.
    const SINT len = (SINT)strlen(work);
    if (hit) {
        // Clamps the hit to the text. For "harbour" with start_pos 3 and num_chars 10, start is 3
        // and count 4: "har" is printed normally and "bour" highlighted. With cells 8 wide the box
        // begins 24 pixels after the pen and is 32 wide.
        const SINT start = hit->start_pos < 0 ? 0 : hit->start_pos > len ? len : hit->start_pos;
        const SINT count = hit->num_chars < 0             ? 0
                           : hit->num_chars > len - start ? len - start
                                                          : hit->num_chars;
        // Printing needs a closing zero, so the first two parts are copied here in turn. The tail
        // needs no copy because it ends with work itself.
        char piece[HTK_TEXT_PIECE];
        memcpy(piece, work, (size_t)start);
        piece[start] = 0;
        if (start > 0) rc = u32Print(gc, normal, pen.px, pen.py, piece, d.bgColor);
        // The box must come before its text, or it would cover the characters.
        if (!bError(rc))
            rc = u32Box(gc, d.highlight_bgColor, pen.px + start * c, pen.py, count * c, e.dimension.ph);
        memcpy(piece, work + start, (size_t)count);
        piece[count] = 0;
        if (!bError(rc) && count > 0)
            rc = u32Print(gc, d.highlight_fgColor, pen.px + start * c, pen.py, piece, d.bgColor);
        if (!bError(rc) && start + count < len)
            rc = u32Print(gc, normal, pen.px + (start + count) * c, pen.py, work + start + count, d.bgColor);
    } else if (activeLink) {
        // The box reaches 4 pixels below the pen to take in the underline at 2 below, and one
        // pixel beyond the text on the other sides. With pen y 100 and height 16 it covers 96 to
        // 115 plus the row at 116.
        rc = u32Box(gc, d.highlight_bgColor, pen.px - 1, pen.py - 4, e.dimension.pw + 2, e.dimension.ph + 5);
        if (!bError(rc)) rc = u32Print(gc, d.highlight_fgColor, pen.px, pen.py, work, d.bgColor);
    } else {
        rc = u32Print(gc, normal, pen.px, pen.py, work, d.bgColor);
    }
    if (bError(rc)) return rc;
    // The lines follow the text colour. After a search hit they keep the normal colour along the
    // whole element, also under the highlighted part.
    const UINT32 lineColour = activeLink ? d.highlight_fgColor : normal;
    // Links are underlined even when their format has no underline bit.
    if (ht_isUnderLine(f) || ht_isHyperLink(f)) {
        gr_SetColor(gc, lineColour);
        rc = gr_SmartDrawLine(gc, 1, pen.px, pen.py - 2, pen.px + e.dimension.pw, pen.py - 2);
        if (bError(rc)) return rc;
    }
    if (ht_isStrikeThrough(f)) {
        gr_SetColor(gc, lineColour);
        const SINT y = pen.py + e.dimension.ph / 2;
        rc = gr_SmartDrawLine(gc, 1, pen.px, y, pen.px + e.dimension.pw, y);
        if (bError(rc)) return rc;
    }
    gr_SetTranspAttr(gc, 0, d.bgColor);
    return HTK_SUCCESS;
}

UINT32 htk_drawPage(HTML_PAGE_INFO* page, GRCONTEXTPTR gc, const PIXELPOS* start, const PIXELPOS* end,
                    int highlight) {
    if (!page || !gc || !start) return HTK_MISSING_ARG;
    if (start->px < 0 || start->py < 0) return HTK_OUT_OF_RANGE;
    HTML_DISPLAY_INFO& di = page->displayinfo;
    PAGE_DETAILS& d = di.page_details;
    // Must be set before any element is drawn, since sPen reads it. The end argument only selects
    // elements and does not move them.
    d.display_origin = *start;
    gr_SetColor(gc, d.bgColor);
    gr_DrawRectangle(gc, 0, 0, gc->pixdim.pw, gc->pixdim.ph);
    const SINT x0 = start->px, y0 = start->py;
    const SINT x1 = end ? end->px : start->px + d.winDim.pw;
    const SINT y1 = end ? end->py : start->py + d.winDim.ph;
    for (int i = 0; i < di.num_display_elements; i++) {
        const DISPLAY_ELEMENT& e = di.display_elements[i];
        // Keeps whatever touches the window, edges included. For y from 200 to 600, an element 16
        // high with its bottom at 610 has its top at 594 and is drawn in part, while one at 617
        // has its top at 601 and is skipped.
        if (e.origin.px > x1 || e.origin.py - e.dimension.ph > y1 || e.origin.px + e.dimension.pw < x0 ||
            e.origin.py < y0)
            continue;
        if (ht_isImageElement(e.dformat)) {
            u32DrawImage(page, e, gc);
            continue;
        }
        const UINT32 rc = htk_drawTextOnGc(page, i, gc, highlight);
        // The first text element that fails ends the drawing, and the elements after it are left
        // out.
        if (rc != HTK_SUCCESS) return rc;
    }
    return HTK_SUCCESS;
}

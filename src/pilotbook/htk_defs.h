/*
 * Defines the page record, HTML_PAGE_INFO, that the toolkit's functions pass along: the parsed
 * element list in htcontext, the layout in displayinfo, and the active link and highlights in
 * current_info. Control runs from htk_loadPage, or from a parse followed by htk_layoutPage, to
 * htk_drawPage, which walks the display elements and draws those that touch the window. Links and
 * highlights name display elements by index, so they fit only the layout they were made for.
 * Drawing also writes to the record, because it stores the window's start in
 * page_details.display_origin.
 */
#pragma once
// The page toolkit: lays a parsed page out for a fixed-width window with character cells, keeps its
// links and comments, finds and searches in it, and draws its visible window into a raster graphics
// context. Operations return the vendor kit status word. Single-threaded (the HTML task).

#include "graphics/raster/gp_gl.h"
#include "pilotbook/gp3_html.h"

// Success is not zero: it is the top bit alone, which the other codes here leave clear. Compare a
// result with HTK_SUCCESS and do not test it for zero or non-zero.
constexpr UINT32 HTK_SUCCESS = 0x80000000u;
constexpr UINT32 HTK_OUT_OF_RANGE = 0x400001u;
constexpr UINT32 HTK_MISSING_ARG = 0x400002u;
constexpr UINT32 HTK_NO_LINK_ABOVE = 0x10400001u;
constexpr UINT32 HTK_NO_LINK_BELOW = 0x10400002u;
constexpr UINT32 HTK_NO_COMMENT_BEFORE = 0x10400003u;
constexpr UINT32 HTK_NO_COMMENT_AFTER = 0x10400004u;
constexpr UINT32 HTK_COMMENT_NOT_FOUND = 0x10400005u;
constexpr UINT32 HTK_STRING_NOT_FOUND = 0x10400006u;
constexpr UINT32 HTK_NO_LINK_AT_POS = 0x10400007u;
constexpr UINT32 HTK_TOO_MANY_COMMENTS = 0x10400008u;
constexpr UINT32 HTK_TOO_MANY_LINKS = 0x10400009u;

constexpr int HTK_MAX_IMAGES = 100;
constexpr int HTK_MAX_DISPLAY_ELEMENTS = 16384;
constexpr int HTK_MAX_HYPER_LINKS = 600;
constexpr int HTK_MAX_BOOK_MARKS = 50;
constexpr int HTK_MAX_COMMENTS = 100;
constexpr int HTK_MAX_HIGHLIGHTS = 20;
constexpr UINT32 HTK_INITIALIZED = 123456;
// Counts the closing zero, so one drawn element shows at most 503 characters.
constexpr int HTK_TEXT_PIECE = 504;  // work buffer of one drawn piece of text

enum { STANDARD_WRAP = 0, STRICT_WRAP = 1 };
enum { HTML_START = 0, HTML_UP = 1, HTML_DOWN = 2, HTML_END = 3 };

// The length goes with the pointer and a closing zero is not relied on: drawing copies len bytes
// and adds its own.
struct HTK_TEXT {
    char* text;
    long len;
};
struct IMAGE_ELEMENT {
    PIXELDIM image_dimension;
    HTK_TEXT src;
    HTK_TEXT alt;
    BOOL available;
    // A pixel of 1 takes the text colour and any other value the page background. Row 0 is the top
    // row, and a null pointer makes drawing skip the image.
    const UCHAR* image;  // one byte per pixel, rows of image_dimension.pw
};
struct DISPLAY_ELEMENT {
    DISPLAY_FORMAT dformat;
    PIXELDIM dimension;
    // Page y grows downwards, so the element covers the rows from origin.py - dimension.ph to
    // origin.py.
    PIXELPOS origin;  // left edge, bottom of its line
    // dformat tells which member is valid: image when ht_isImageElement accepts it, limits
    // otherwise. Reading the wrong one would treat a text pointer as an image record.
    union {
        HTK_TEXT limits;
        IMAGE_ELEMENT* image;
    };
};
// A link may be split over several display elements. They must be consecutive: with
// display_element_index 40 and no_diselem 3 the link covers elements 40, 41 and 42, and all three
// are highlighted together.
struct HYPER_LINK {
    int display_element_index;
    char* link;
    long len;
    int no_diselem;
};
struct HTK_COMMENT {
    char* comment;
    long len;
    int display_element_index;
};
struct BOOK_MARK {
    PIXELPOS pos;
    char* mark;
    long len;
};
struct PAGE_DETAILS {
    SINT left_margin, top_margin, right_margin, bottom_margin, linespace;
    // Page position shown at the window's top left corner. htk_drawPage sets it on each accepted
    // call, and the element positions in the context are derived from it.
    PIXELPOS display_origin;
    PIXELDIM winDim;
    SINT max_width, max_height;
    UINT32 fgColor, bgColor, hlink_dis_Color, highlight_fgColor, highlight_bgColor;
};
struct HTML_DISPLAY_INFO {
    S32 num_image_elements;
    IMAGE_ELEMENT image_elements[HTK_MAX_IMAGES];
    S32 num_display_elements;
    DISPLAY_ELEMENT display_elements[HTK_MAX_DISPLAY_ELEMENTS];
    S32 num_hyper_links;
    HYPER_LINK hyper_links[HTK_MAX_HYPER_LINKS];
    S32 num_book_marks;
    BOOK_MARK book_marks[HTK_MAX_BOOK_MARKS];
    S32 num_comments;
    HTK_COMMENT comments[HTK_MAX_COMMENTS];
    PAGE_DETAILS page_details;
};
struct HIGHLIGHT_DETAIL {
    // index is a display element; start_pos and num_chars count characters within its text.
    // Drawing clamps both to the text, so a range that runs past the end is shortened.
    int index, start_pos, num_chars;
};
struct CURRENT_POS {
    int up_pos, up_index, down_pos, down_index;
};
struct CURRENT_WORKING_INFO {
    // Index into hyper_links. Drawing takes a negative value, or one not below num_hyper_links, as
    // no active link.
    int active_hlink_index;
    int active_comment_index;
    HIGHLIGHT_DETAIL hdetail[HTK_MAX_HIGHLIGHTS];
    // Number of entries of hdetail in use, counted from the first.
    int num_fill;
    CURRENT_POS cur_pos;
};
// Holds all its arrays by value; the text and attribute buffers alone take 192 KB, so it does not
// belong on a small task stack.
struct HTML_PAGE_INFO {
    HT_CONTEXT htcontext;
    HTML_DISPLAY_INFO displayinfo;
    CURRENT_WORKING_INFO current_info;
    UINT32 initialized;
};
struct HYPER_LINK_INFO {
    char hyper_link[512];
    PIXELPOS pos;
};
struct FONT_DETAILS {
    FONTINDEX font;
    // Drawing replaces a zoom of 0 by 1.
    ZOOMFACTOR zx, zy;
    // Width is the advance of one character cell. Highlight positions are computed as character
    // count times width, which holds only for fixed-width fonts.
    SINT width, height;
};

// ---- page record, fonts, images, layout
UINT32 htk_initToolKit(int type);
UINT32 htk_shutdownToolKit(void);
UINT32 htk_garbageCollect(void);
UINT32 htk_initHtml_Page_Info(HTML_PAGE_INFO* page);
UINT32 htk_initHighlightSearchDetails(HTML_PAGE_INFO* page);
UINT32 htk_initCurrentSearchPosDetail(HTML_PAGE_INFO* page);
UINT32 htk_setLMargin(HTML_PAGE_INFO* page, SINT v);
UINT32 htk_setRMargin(HTML_PAGE_INFO* page, SINT v);
UINT32 htk_setTMargin(HTML_PAGE_INFO* page, SINT v);
UINT32 htk_setBMargin(HTML_PAGE_INFO* page, SINT v);
UINT32 htk_setLineSpace(HTML_PAGE_INFO* page, SINT v);
UINT32 htk_setFgColor(HTML_PAGE_INFO* page, UINT32 c);
UINT32 htk_setBgColor(HTML_PAGE_INFO* page, UINT32 c);
UINT32 htk_setHyperLinkColor(HTML_PAGE_INFO* page, UINT32 c);
UINT32 htk_setHighlightFgColor(HTML_PAGE_INFO* page, UINT32 c);
UINT32 htk_setHighlightBgColor(HTML_PAGE_INFO* page, UINT32 c);
UINT32 htk_getCurrentPos(HTML_PAGE_INFO* page, PIXELPOS* pos);
UINT32 htk_getDimension(HTML_PAGE_INFO* page, PIXELDIM* dim);
UINT32 htk_AddFontInfo(FONTINDEX font, int level, int style);
// Level counts from 0 here: drawing passes one less than ht_getFontLevel returns, with the style
// from htk_getStyle.
UINT32 htk_getFont(FONT_DETAILS* font, int level, int style);
UINT32 htk_getFontWidth(DISPLAY_FORMAT format, SINT* width, SINT* height);
UINT32 htk_getNormalTextDim(DISPLAY_FORMAT format, HTML_PAGE_INFO* page, PIXELDIM* dim);
UINT32 htk_loadImage(HTML_PAGE_INFO* page, IMAGE_ELEMENT* image);
const UCHAR* htk_getNoImage(void);
UCHAR* htk_getImageMemory(SINT width, SINT height);
void htk_resetImageBuffer(void);
// Pool copy of the title, freed with H_MEMORY_vFree; none without a title.
char* htk_getTitle(HTML_PAGE_INFO* page);
UINT32 htk_loadPage(const PIXELDIM* dim, const char* filename, HTML_PAGE_INFO* page);
// Lays out a page already parsed into page->htcontext (what htk_loadPage does after parsing).
UINT32 htk_layoutPage(const PIXELDIM* dim, HTML_PAGE_INFO* page);
// The style of a format: 3 bold italic, 1 bold, 2 italic, 0 normal.
int htk_getStyle(DISPLAY_FORMAT format);

// ---- paths, links, comments, search
UINT32 htk_removeProtocol(const char* url, char* out);
UINT32 htk_convertToWindows(const char* url, char* out);
UINT32 htk_addProtocol(const char* path, char* out);
UINT32 htk_convertToLibWWW(const char* path, char* out);
UINT32 htk_getFileName(const char* path, char* out);
UINT32 htk_activateHyperLink(HTML_PAGE_INFO* page, int direction, HYPER_LINK_INFO* info);
UINT32 htk_deactivateHyperLink(HTML_PAGE_INFO* page);
UINT32 htk_getHyperLinkAtPos(HTML_PAGE_INFO* page, const PIXELPOS* pos, char* out);
UINT32 htk_getCommentPos(HTML_PAGE_INFO* page, int direction, const char* text, PIXELPOS* pos);
UINT32 htk_searchString(HTML_PAGE_INFO* page, int direction, const char* text, PIXELPOS* pos);

// ---- drawing
UINT32 htk_drawPage(HTML_PAGE_INFO* page, GRCONTEXTPTR gc, const PIXELPOS* start, const PIXELPOS* end,
                    int highlight);
UINT32 htk_drawTextOnGc(HTML_PAGE_INFO* page, int index, GRCONTEXTPTR gc, int highlight);

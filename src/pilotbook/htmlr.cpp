// The element list: libxml2's HTML push parser reports elements, text and comments; the callbacks
// keep a running format word and append elements to the page's fixed buffers.
#include <libxml/HTMLparser.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "pilotbook/gp3_html.h"
#include "runtime/h_memory.h"

// Builds a page's flat element list from HTML and lets the layout walk it. Parser callbacks pass
// through a small table to ht_beginElement, ht_addText and ht_endElement, which change the running
// format and append elements; text goes to one fixed buffer, attribute values to another. During a
// parse current_tag counts the appended elements; afterwards it is copied to last_tag and becomes
// the reading cursor. When something of the page does not fit, a flag stops further appending and
// a note ends the list. A context starts with ht_initHTContext and is emptied between pages by
// ht_resetHTContext, which frees the value arrays.
const char HT_PAGE_TOO_LONG[] = "page too long";

namespace {

// The room kept at the ends of the list and the text buffer for the note of a page too long.
constexpr int kNoteTags = 2;
constexpr long kNoteText = 64;
constexpr long TEXT_LIMIT = HT_TEXT_BUFF - 1 - kNoteText;
constexpr long ATTRIB_LIMIT = HT_ATTRIB_BUFF - 1;
// One of the flags in tag_bits: 1 inside a title, 2 title text already taken, 4 inside
// pre-formatted text, 8 page too long.
constexpr unsigned long kTooLong = 8;
const char kNoTarget[] = "FILE-NOT-FOUND.htm";

// Gates ht_parseFile: set by ht_initHTML, cleared by ht_shutdownHTML. While it is false no local
// name is looked up and a file adds no elements; ht_parseBytes does not ask.
bool s_bProfile = false;

// ---- our DTD table: element names and the attribute names each handled element numbers.
struct ATTRIB_NAME {
    const char* name;
    // Index into the present and value arrays and, as 1 << number, the bit in an element's
    // attributes: href is 5 and so 0x20, name is 8 and so 0x100. The getters rely on these
    // numbers.
    int number;
};
struct ELEMENT_NAME {
    const char* name;
    int number;
    // Null when the element's attributes are not looked at; otherwise the list ends at a null
    // name.
    const ATTRIB_NAME* attributes;
};
const ATTRIB_NAME kAAttr[] = {
    {"accesskey", 0}, {"charset", 1},   {"class", 2},   {"coords", 3}, {"dir", 4},   {"href", 5},
    {"hreflang", 6},  {"id", 7},        {"name", 8},    {"rel", 9},    {"rev", 10},  {"shape", 11},
    {"style", 12},    {"tabindex", 13}, {"target", 14}, {"title", 15}, {"type", 16}, {nullptr, 0}};
const ATTRIB_NAME kFontAttr[] = {{"class", 0}, {"color", 1}, {"dir", 2},   {"face", 3},  {"id", 4},
                                 {"lang", 5},  {"size", 6},  {"style", 7}, {"title", 8}, {nullptr, 0}};
const ATTRIB_NAME kPAttr[] = {{"align", 0}, {"class", 1}, {"dir", 2},   {"id", 3},
                              {"lang", 4},  {"style", 5}, {"title", 6}, {nullptr, 0}};
const ATTRIB_NAME kImgAttr[] = {{"align", 0},     {"alt", 1},    {"border", 2}, {"class", 3},  {"dir", 4},
                                {"height", 5},    {"hspace", 6}, {"id", 7},     {"ismap", 8},  {"lang", 9},
                                {"longdesc", 10}, {"src", 11},   {"style", 12}, {"title", 13}, {"usemap", 14},
                                {"vspace", 15},   {"width", 16}, {nullptr, 0}};
const ELEMENT_NAME kElements[] = {
    {"a", HTML_A, kAAttr},
    {"b", HTML_B, nullptr},
    {"big", HTML_BIG, nullptr},
    {"br", HTML_BR, nullptr},
    {"center", HTML_CENTER, nullptr},
    {"font", HTML_FONT, kFontAttr},
    {"h1", 34, nullptr},
    {"h2", 35, nullptr},
    {"h3", 36, nullptr},
    {"h4", 37, nullptr},
    {"h5", 38, nullptr},
    {"h6", 39, nullptr},
    {"i", HTML_I, nullptr},
    {"img", HTML_IMG, kImgAttr},
    {"p", HTML_P, kPAttr},
    {"pre", HTML_PRE, nullptr},
    {"small", HTML_SMALL, nullptr},
    {"strike", HTML_STRIKE, nullptr},
    {"title", HTML_TITLE, nullptr},
    {"u", HTML_U, nullptr},
};

// Elements that are not listed give null and the callbacks pass over them; text inside them comes
// through saxCharacters all the same.
const ELEMENT_NAME* psElement(const char* name) {
    for (const ELEMENT_NAME& e : kElements)
        if (strcasecmp(e.name, name) == 0) return &e;
    return nullptr;
}

// ---- storing text

// Stores text in buff at *pos as the list keeps it: control-character runs become one space, or
// are dropped in pre-formatted text. None when it does not fit below limit.
char* pcStore(char* buff, long* pos, long limit, const char* text, long len, bool pre, long* stored) {
    *stored = 0;
    if (!text || len <= 0) return nullptr;
    // Counting comes first, so text that does not fit leaves the buffer and *pos unchanged. A
    // control character counts when it opens a run: "a\r\n\tb" is stored as the three characters
    // "a b".
    long n = 0;
    for (long i = 0; i < len; i++) {
        // Compared as unsigned, because 8-bit letters can be negative as plain char and would pass
        // for control characters.
        const bool ctrl = (unsigned char)text[i] < 0x20;
        if (!ctrl)
            n++;
        else if (!pre && (i == 0 || (unsigned char)text[i - 1] >= 0x20))
            n++;
    }
    if (n == 0 || *pos < 0 || *pos + n > limit) return nullptr;
    char* out = buff + *pos;
    long k = 0;
    for (long i = 0; i < len; i++) {
        const bool ctrl = (unsigned char)text[i] < 0x20;
        if (!ctrl)
            out[k++] = text[i];
        else if (!pre && (i == 0 || (unsigned char)text[i - 1] >= 0x20))
            out[k++] = ' ';
    }
    *pos += n;
    *stored = n;
    return out;
}

bool bTooLong(const HT_CONTEXT* ctx) {
    return (ctx->current_info.tag_bits & kTooLong) != 0;
}

// Once something of the page does not fit, the rest of it is left out rather than shown with gaps;
// the list then ends with the note.
void vTooLong(HT_CONTEXT* ctx) {
    ctx->current_info.tag_bits |= kTooLong;
}

// The next free element, none once the page is too long (its room for the note is kept).
HT_TAGDATA* psAppend(HT_CONTEXT* ctx, DISPLAY_FORMAT format) {
    HT_TAGLIST& list = ctx->tag_list;
    if (bTooLong(ctx) || list.current_tag < 0) return nullptr;
    if (list.current_tag >= HT_MAX_TAGS - kNoteTags) {
        vTooLong(ctx);
        return nullptr;
    }
    HT_TAGDATA* tag = &list.tag_data[list.current_tag++];
    // Clears the slot whole, since the reset blanks just the format and one pointer.
    memset(tag, 0, sizeof *tag);
    tag->tag_num = format;
    return tag;
}

// A text element whose text follows on in the buffer from the element before of the same format
// grows that element: text the parser hands over in pieces (its blocks, entities) stays one run, so
// that a word is never broken between two.
bool bGrowLast(HT_CONTEXT* ctx, DISPLAY_FORMAT format, const char* stored, long n) {
    const int last = ctx->tag_list.current_tag - 1;
    if (last < 0) return false;
    HT_TAGDATA& t = ctx->tag_list.tag_data[last];
    // The pointer test shows that the new text follows directly on the old. "fo" and then "o"
    // gives one element of length 3; with a line break in between the last element has another
    // format, so a new one starts.
    if (t.tag_num != format || !t.tag_value.text_data.value ||
        t.tag_value.text_data.value + t.tag_value.text_data.len != stored)
        return false;
    t.tag_value.text_data.len += n;
    return true;
}

void vAppendText(HT_CONTEXT* ctx, DISPLAY_FORMAT format, const char* text, long len, bool pre) {
    if (bTooLong(ctx)) return;
    long stored = 0;
    char* p = pcStore(ctx->text_data.buff, &ctx->text_data.current_pos, TEXT_LIMIT, text, len, pre, &stored);
    // pcStore gives null for both reasons, so the room is tested again here with len, the most the
    // text could take.
    if (!p) {
        // Nothing to show (only control characters dropped), or no room left.
        if (stored == 0 && len > 0 && ctx->text_data.current_pos + len > TEXT_LIMIT) vTooLong(ctx);
        return;
    }
    if (bGrowLast(ctx, format, p, stored)) return;
    HT_TAGDATA* tag = psAppend(ctx, format);
    if (!tag) {
        // Gives the text room back, so that the buffer holds no text without an element.
        ctx->text_data.current_pos -= stored;
        return;
    }
    tag->tag_value.text_data.value = p;
    tag->tag_value.text_data.len = stored;
}

void vLineBreak(HT_CONTEXT* ctx) {
    psAppend(ctx, HT_LINE_BREAK);
}

bool bIsBreakAt(HT_CONTEXT* ctx, int index) {
    return index >= 0 && ht_isLineBreak(ctx->tag_list.tag_data[index].tag_num);
}

// Leaves two breaks at the end of the list, one to end the line and one for a blank line: none is
// added after two, one after one, two after text. A paragraph's end and the next one's start thus
// leave a single gap.
void vParagraphBreak(HT_CONTEXT* ctx) {
    const int n = ctx->tag_list.current_tag;
    if (bIsBreakAt(ctx, n - 1) && bIsBreakAt(ctx, n - 2)) return;
    if (!bIsBreakAt(ctx, n - 1)) vLineBreak(ctx);
    vLineBreak(ctx);
}

unsigned u32Level(HT_CONTEXT* ctx) {
    return ctx->current_info.current_format & HT_FMT_LEVEL;
}
void vSetLevel(HT_CONTEXT* ctx, unsigned level) {
    // The old level bits are cleared first; or-ing 4 onto 3 would give 7.
    ctx->current_info.current_format = (ctx->current_info.current_format & ~HT_FMT_LEVEL) | (level & 0xFF);
}
void vSetAlign(HT_CONTEXT* ctx, DISPLAY_FORMAT align) {
    ctx->current_info.current_format = (ctx->current_info.current_format & ~HT_FMT_ALIGN) | align;
}

// An element carrying one attribute value (link target or bookmark name).
// Whether an element can still be appended; a full list makes the page too long.
bool bRoom(HT_CONTEXT* ctx) {
    if (bTooLong(ctx)) return false;
    // Asked before memory is taken, because callers use psAppend's result without testing it; the
    // two must refuse at the same count.
    if (ctx->tag_list.current_tag < HT_MAX_TAGS - kNoteTags) return true;
    vTooLong(ctx);
    return false;
}

// Pool memory for an element's values, never waited for: none (the page then too long) once the
// page has taken its share or the pool has no block free.
void* pvOwnerMemory(HT_CONTEXT* ctx, U32 size) {
    void* p = ctx->current_info.owners < HT_MAX_OWNERS ? H_MEMORY_pvMallocNoWait(size) : nullptr;
    if (!p) {
        vTooLong(ctx);
        return nullptr;
    }
    ctx->current_info.owners++;
    return p;
}

// Appends a link or bookmark whose value array has a single entry; bit tells the getters which
// attribute it is.
void vAppendAnchor(HT_CONTEXT* ctx, DISPLAY_FORMAT format, unsigned long bit, const char* value) {
    if (!bRoom(ctx)) return;
    auto* values = static_cast<HT_VALUE*>(pvOwnerMemory(ctx, sizeof(HT_VALUE)));
    if (!values) return;
    // An empty target gets a fixed name, so that the link still has a value to store.
    const char* text = value && *value ? value : kNoTarget;
    values->len = (long)strlen(text);
    values->value = ht_addHTAData(&ctx->attrib_data, text, &values->len);
    // The array belongs to no element yet, so the reset would not find it and it is freed here.
    if (!values->value) {
        // A link without its target cannot be followed, nor laid out: the page ends here.
        H_MEMORY_vFree(values);
        vTooLong(ctx);
        return;
    }
    HT_TAGDATA* tag = psAppend(ctx, format);
    tag->tag_value.attrib_data.attrib_values = values;
    tag->tag_value.attrib_data.attributes = bit;
}

void vAppendImage(HT_CONTEXT* ctx, const BOOLEAN* present, const char* const* value) {
    if (!bRoom(ctx)) return;
    unsigned long bits = 0;
    int count = 0;
    for (int i = 0; i < HT_MAX_ATTRIBUTES; i++)
        if (present && present[i]) {
            bits |= 1ul << i;
            count++;
        }
    // Values are packed in attribute order without gaps: alt (1), src (11) and width (16) take
    // entries 0, 1 and 2. psAttribute finds an entry again by counting the lower bits.
    HT_VALUE* values = nullptr;
    if (count > 0) {
        values = static_cast<HT_VALUE*>(pvOwnerMemory(ctx, (U32)(sizeof(HT_VALUE) * count)));
        if (!values) return;
        int k = 0;
        for (int i = 0; i < HT_MAX_ATTRIBUTES; i++) {
            if (!present[i]) continue;
            const char* v = value ? value[i] : nullptr;
            values[k].len = v ? (long)strlen(v) : 0;
            values[k].value = v ? ht_addHTAData(&ctx->attrib_data, v, &values[k].len) : nullptr;
            // An image value that does not fit is kept as null with length 0 instead of ending the
            // page.
            if (!values[k].value) values[k].len = 0;
            k++;
        }
    }
    HT_TAGDATA* tag = psAppend(ctx, ctx->current_info.current_format | HT_FMT_IMAGE);
    tag->tag_value.attrib_data.attrib_values = values;
    tag->tag_value.attrib_data.attributes = bits;
}

// The value of attribute number n of an element's attribute data; none when absent.
HT_VALUE* psAttribute(HT_TAGDATA* tag, int n) {
    const unsigned long bits = tag->tag_value.attrib_data.attributes;
    if (!(bits & (1ul << n)) || !tag->tag_value.attrib_data.attrib_values) return nullptr;
    // For width in an image with alt, src and width, bits 1 and 11 lie below 16, so the entry is
    // 2.
    int index = 0;
    for (int i = 0; i < n; i++)
        if (bits & (1ul << i)) index++;
    return &tag->tag_value.attrib_data.attrib_values[index];
}

// Null while the cursor is outside the finished list, which covers the end position left by
// ht_gotoNextElement and the -1 that ht_gotoLastElement sets on an empty list. The getters for the
// current element rest on this.
HT_TAGDATA* psCurrent(HT_CONTEXT* ctx) {
    if (!ctx || ctx->tag_list.current_tag < 0 || ctx->tag_list.current_tag >= ctx->tag_list.last_tag)
        return nullptr;
    return &ctx->tag_list.tag_data[ctx->tag_list.current_tag];
}

// Links, bookmarks and images own their value arrays (the title is handled apart).
bool bOwnsAttributes(DISPLAY_FORMAT f) {
    // Must agree with what vAppendAnchor and vAppendImage allocate: a format missed here would not
    // be freed by the reset, and one too many would have a buffer pointer freed.
    if (f & HT_FMT_IMAGE) return true;
    return (f & HT_FMT_NODISPLAY) && (f & (HT_FMT_HLINK | HT_FMT_BOOKMARK));
}

// ---- the SAX glue

struct PARSE {
    HT_CONTEXT* ctx;
    bool ampersand;  // an "&" waiting for the name that may follow it
};

// Text from libxml2 (UTF-8) back in the page's 8-bit characters, handed on in pieces of the work
// buffer's size (pieces of one run join again in the list).
void vText(PARSE* p, const xmlChar* text, int len, bool entity) {
    // Static, so one parse at a time may use it.
    static char s_buff[1024];
    int k = 0;
    if (entity) s_buff[k++] = '&';
    for (int i = 0; i < len;) {
        unsigned c = text[i];
        int n = 1;
        if (c >= 0xC0 && c < 0xE0 && i + 1 < len) {
            // Two bytes carry 11 bits: C3 A9 gives 3 << 6 | 29 hex, which is E9. Longer forms lie
            // outside the 8-bit range and become one question mark.
            c = ((c & 0x1F) << 6) | (text[i + 1] & 0x3F);
            n = 2;
        } else if (c >= 0xE0) {
            n = c >= 0xF0 ? 4 : 3;
            c = '?';
        }
        s_buff[k++] = (char)(c > 0xFF ? '?' : c);
        i += n;
        // An entity's own text goes as far as an entity takes it; the rest of the piece is text.
        if (k == (entity ? HT_MAX_ATTRIB_LEN : (int)sizeof s_buff) || i >= len) {
            // k counts the "&" but the pointer starts behind it, so the length is one more than
            // the characters there; ht_unparsedEntity takes that one off as the terminator's
            // place. For "copy" k is 5 and "&copy" is stored.
            if (entity)
                ht_unparsedEntity(p->ctx, s_buff + 1, k);
            else
                ht_addText(p->ctx, s_buff, k);
            // The rest of an entity's text is plain text after its "&".
            entity = false;
            k = 0;
        }
    }
    // Reached with k above 0 when an "&" was followed by empty text, since the loop sends its last
    // piece itself.
    if (k > 0 || (entity && len <= 0)) {
        if (entity)
            ht_unparsedEntity(p->ctx, s_buff + 1, k);
        else
            ht_addText(p->ctx, s_buff, k);
    }
}

// Called first by the element and comment callbacks, so a waiting "&" lands before whatever they
// append.
void vFlushAmpersand(PARSE* p) {
    if (!p->ampersand) return;
    p->ampersand = false;
    ht_addText(p->ctx, "&", 1);
}

void saxCharacters(void* user, const xmlChar* text, int len) {
    auto* p = static_cast<PARSE*>(user);
    // A lone "&" is held back so that the text reported next can join it as an entity's name; in
    // pre-formatted text it goes straight on.
    if (len == 1 && text[0] == '&' && !(p->ctx->current_info.tag_bits & 4)) {
        vFlushAmpersand(p);
        p->ampersand = true;
        return;
    }
    if (p->ampersand) {
        p->ampersand = false;
        // Give the entity text a terminator place, as the library hands it over.
        vText(p, text, len, true);
        return;
    }
    vText(p, text, len, false);
}

void saxStart(void* user, const xmlChar* name, const xmlChar** attrs) {
    auto* p = static_cast<PARSE*>(user);
    vFlushAmpersand(p);
    const ELEMENT_NAME* e = psElement((const char*)name);
    if (!e) return;
    BOOLEAN present[HT_MAX_ATTRIBUTES] = {};
    const char* value[HT_MAX_ATTRIBUTES] = {};
    // attrs is a null-ended run of name and value pairs; a value may be null for an attribute
    // written without one. The pointers belong to the parser, so what the list keeps is copied on
    // the way in.
    if (e->attributes && attrs)
        for (const xmlChar** a = attrs; a[0]; a += 2)
            for (const ATTRIB_NAME* n = e->attributes; n->name; n++)
                if (strcasecmp(n->name, (const char*)a[0]) == 0) {
                    present[n->number] = TRUE;
                    value[n->number] = (const char*)a[1];
                }
    ht_beginElement(p->ctx, e->number, present, value);
}

void saxEnd(void* user, const xmlChar* name) {
    auto* p = static_cast<PARSE*>(user);
    vFlushAmpersand(p);
    const ELEMENT_NAME* e = psElement((const char*)name);
    // Empty elements have no end in the page; the parser reports one anyway.
    if (!e || e->number == HTML_BR || e->number == HTML_IMG) return;
    ht_endElement(p->ctx, e->number);
}

void saxComment(void* user, const xmlChar* text) {
    auto* p = static_cast<PARSE*>(user);
    vFlushAmpersand(p);
    // As the library hands an unparsed element over: "!--", the text, "-->"; longer text would be
    // cut to 256 characters anyway.
    char raw[3 + HT_MAX_ATTRIB_LEN + 3 + 1];
    size_t n = text ? strlen((const char*)text) : 0;
    // Cut to what ht_unparsedBeginElement can keep; raw has room for this plus both marks.
    if (n > HT_MAX_ATTRIB_LEN) n = HT_MAX_ATTRIB_LEN;
    memcpy(raw, "!--", 3);
    if (n) memcpy(raw + 3, text, n);
    memcpy(raw + 3 + n, "-->", 3);
    ht_unparsedBeginElement(p->ctx, raw, (int)(n + 6));
}

void saxSilent(void*, const char*, ...) {}

int nPutBlock(HTStream* me, const char* b, int l) {
    auto* parser = static_cast<htmlParserCtxtPtr>(me->target);
    // A block may end anywhere, even inside a tag; the push parser holds the remainder for the
    // next one.
    htmlParseChunk(parser, b, l, 0);
    return HT_OK;
}

htmlParserCtxtPtr psNewParser(PARSE* p, const char* url) {
    static htmlSAXHandler s_sax;
    memset(&s_sax, 0, sizeof s_sax);
    s_sax.startElement = saxStart;
    s_sax.endElement = saxEnd;
    s_sax.characters = saxCharacters;
    // Space between elements counts as text as well; ht_addText decides what to drop.
    s_sax.ignorableWhitespace = saxCharacters;
    s_sax.comment = saxComment;
    s_sax.warning = saxSilent;
    s_sax.error = saxSilent;
    // The bytes are declared as ISO 8859-1 and come back from libxml2 as UTF-8, which vText turns
    // into 8-bit characters again.
    htmlParserCtxtPtr parser = htmlCreatePushParserCtxt(&s_sax, p, nullptr, 0, url, XML_CHAR_ENCODING_8859_1);
    if (parser) htmlCtxtUseOptions(parser, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    return parser;
}

void vEndParser(PARSE* p, htmlParserCtxtPtr parser) {
    // The closing chunk makes the parser report what it still holds, so callbacks run here and p
    // must still be alive; the flush comes after it for an "&" at the very end. The document is
    // freed separately because htmlFreeParserCtxt leaves it.
    htmlParseChunk(parser, nullptr, 0, 1);
    vFlushAmpersand(p);
    if (parser->myDoc) xmlFreeDoc(parser->myDoc);
    htmlFreeParserCtxt(parser);
}

// A page that did not fit ends with the note, on a line of its own, in the room kept for it.
void vEndPage(HT_CONTEXT* ctx) {
    if (!bTooLong(ctx)) return;
    HT_TAGLIST& list = ctx->tag_list;
    const long n = (long)strlen(HT_PAGE_TOO_LONG);
    // The note is written to the list directly, since psAppend refuses once the page is too long.
    // Page content stops at HT_MAX_TAGS - kNoteTags elements and TEXT_LIMIT characters, so both
    // parts find room.
    if (list.current_tag < 0 || list.current_tag + kNoteTags > HT_MAX_TAGS ||
        ctx->text_data.current_pos < 0 || ctx->text_data.current_pos + n > HT_TEXT_BUFF - 1)
        return;
    HT_TAGDATA* br = &list.tag_data[list.current_tag++];
    memset(br, 0, sizeof *br);
    br->tag_num = HT_LINE_BREAK;
    char* text = ctx->text_data.buff + ctx->text_data.current_pos;
    memcpy(text, HT_PAGE_TOO_LONG, (size_t)n);
    ctx->text_data.current_pos += n;
    HT_TAGDATA* note = &list.tag_data[list.current_tag++];
    memset(note, 0, sizeof *note);
    note->tag_num = HT_START_FORMAT | HT_FMT_BOLD;
    note->tag_value.text_data.value = text;
    note->tag_value.text_data.len = n;
}

// Resets the parse state but not the list or the buffers, which ht_initHTContext or
// ht_resetHTContext must have rewound before.
void vStartPage(HT_CONTEXT* ctx) {
    ctx->current_info.current_format = HT_START_FORMAT;
    ctx->current_info.tag_bits = 0;
    ctx->current_info.owners = 0;
    ht_initFormatStack(&ctx->format_stack);
}

}  // namespace

int ht_initHTML(void) {
    xmlInitParser();
    HTConverterInit();
    HTPresenterInit();
    HTTransportInit();
    HTProtocolInit();
    HTFileInit();
    s_bProfile = true;
    return 1;
}

void ht_shutdownHTML(void) {
    s_bProfile = false;
}

void ht_garbageCollect(void) {}

// For a record whose contents are unset: pointers are overwritten without being freed, so a used
// context goes through ht_resetHTContext instead.
void ht_initHTContext(HT_CONTEXT* ctx) {
    if (!ctx) return;
    ctx->text_data.current_pos = 0;
    ctx->attrib_data.current_pos = 0;
    for (HT_TAGDATA& t : ctx->tag_list.tag_data) {
        t.tag_num = 0;
        t.tag_value.text_data.value = nullptr;
    }
    ctx->tag_list.last_tag = ctx->tag_list.current_tag = 0;
    ctx->url[0] = 0;
    vStartPage(ctx);
}

void ht_resetHTContext(HT_CONTEXT* ctx) {
    if (!ctx) return;
    const int n = ctx->tag_list.last_tag < HT_MAX_TAGS ? ctx->tag_list.last_tag : HT_MAX_TAGS;
    for (int i = 0; i < n; i++) {
        HT_TAGDATA& t = ctx->tag_list.tag_data[i];
        // A title owns one HT_VALUE, and links, bookmarks and images own an array; text and
        // comments point into the buffers and are not freed.
        if (t.tag_num == HT_TITLE) {
            if (t.tag_value.title) H_MEMORY_vFree(t.tag_value.title);
        } else if (bOwnsAttributes(t.tag_num) && t.tag_value.attrib_data.attrib_values) {
            H_MEMORY_vFree(t.tag_value.attrib_data.attrib_values);
        }
        t.tag_num = 0;
        // Blanked so that a later reset does not free the same block twice.
        t.tag_value.text_data.value = nullptr;
    }
    ctx->text_data.current_pos = 0;
    ctx->attrib_data.current_pos = 0;
    ctx->tag_list.last_tag = ctx->tag_list.current_tag = 0;
}

void ht_parseBytes(const char* bytes, int len, HT_CONTEXT* ctx) {
    if (!ctx) return;
    vStartPage(ctx);
    PARSE p = {ctx, false};
    htmlParserCtxtPtr parser = psNewParser(&p, ctx->url);
    if (parser) {
        // Fed in blocks, so a word may arrive in two pieces; bGrowLast joins them.
        for (int at = 0; at < len; at += HT_ANSI_BLOCK)
            htmlParseChunk(parser, bytes + at, len - at < HT_ANSI_BLOCK ? len - at : HT_ANSI_BLOCK, 0);
        vEndParser(&p, parser);
    }
    vEndPage(ctx);
    // Publishes the list: until now last_tag was as it stood before the parse. The order matters,
    // since current_tag still holds the count.
    ctx->tag_list.last_tag = ctx->tag_list.current_tag;
    ctx->tag_list.current_tag = 0;
}

// Returns 0 when the URL cannot be resolved, and 1 from then on even if the file is missing or not
// HTML; the list then has no new elements.
int ht_parseFile(const char* url, HT_CONTEXT* ctx) {
    if (!ctx) return 0;
    char* absolute = HTParse(url, nullptr, PARSE_ALL);
    vStartPage(ctx);
    if (!absolute) return 0;
    strncpy(ctx->url, url, sizeof ctx->url - 1);
    ctx->url[sizeof ctx->url - 1] = 0;
    HTRequest request = {ctx, 0, 0, {0}};
    char* local = s_bProfile && HTProtocol_isRegistered("file") ? HTWWWToLocal(absolute, nullptr) : nullptr;
    HT_FILE* file = nullptr;
    if (local && strcmp(HTBind_getFormat(local), "text/html") == 0 &&
        HTFileOpen(&request, local, &file) == 0) {
        PARSE p = {ctx, false};
        htmlParserCtxtPtr parser = psNewParser(&p, ctx->url);
        HTStream stream = {nPutBlock, parser};
        HTInputStream* reader = parser ? HTANSIReader_new(file, &stream) : nullptr;
        if (reader) {
            HTANSIReader_read(reader);
            HTANSIReader_free(reader);
        }
        // Runs even when no reader could be made, because the parser must be freed. Pending text
        // is delivered here, so vEndPage has to come later for the note to stand last.
        if (parser) vEndParser(&p, parser);
        HTFileClose(file);
    }
    if (local) H_MEMORY_vFree(local);
    vEndPage(ctx);
    ctx->tag_list.last_tag = ctx->tag_list.current_tag;
    ctx->tag_list.current_tag = 0;
    H_MEMORY_vFree(absolute);
    return 1;
}

// ---- callbacks

void ht_beginElement(HT_CONTEXT* ctx, int element, const BOOLEAN* present, const char* const* value) {
    if (!ctx) return;
    auto has = [&](int n) { return present && present[n]; };
    auto val = [&](int n) { return value ? value[n] : nullptr; };
    DISPLAY_FORMAT& f = ctx->current_info.current_format;
    switch (element) {
        case HTML_A:
            // With both href and name the anchor is a link and the name is not kept. The format
            // bit stays set until the end tag, so ordinary text and images in between carry it.
            if (has(HTML_A_HREF)) {
                f |= HT_FMT_HLINK;
                vAppendAnchor(ctx, f | HT_FMT_NODISPLAY, 0x20, val(HTML_A_HREF));
            } else if (has(HTML_A_NAME)) {
                f |= HT_FMT_BOOKMARK;
                vAppendAnchor(ctx, f | HT_FMT_NODISPLAY, 0x100, val(HTML_A_NAME));
            }
            break;
        case HTML_B:
            f |= HT_FMT_BOLD;
            break;
        case HTML_I:
            f |= HT_FMT_ITALIC;
            break;
        case HTML_U:
            f |= HT_FMT_UNDERLINE;
            break;
        case HTML_STRIKE:
            f |= HT_FMT_STRIKE;
            break;
        case HTML_BIG:
            if (u32Level(ctx) <= 5) vSetLevel(ctx, u32Level(ctx) + 1);
            break;
        case HTML_SMALL:
            if (u32Level(ctx) > 1) vSetLevel(ctx, u32Level(ctx) - 1);
            break;
        case HTML_BR:
            vLineBreak(ctx);
            break;
        case HTML_CENTER:
            vLineBreak(ctx);
            vSetAlign(ctx, HT_ALIGN_CENTRE);
            break;
        case HTML_FONT:
            if (has(HTML_FONT_SIZE)) {
                const char* s = val(HTML_FONT_SIZE);
                char* end = nullptr;
                const long n = s ? strtol(s, &end, 10) : 0;
                // Held to 1 to 6, so "9" gives 6; a value that is no number leaves the level as it
                // is. The push happens in both cases, to pair with the pop at the end tag.
                if (s && end != s) vSetLevel(ctx, (unsigned)(n < 1 ? 1 : n > 6 ? 6 : n));
                ht_formatStackPUSH(&ctx->format_stack, u32Level(ctx), HTML_FONT);
            }
            break;
        case HTML_P:
            if (has(HTML_P_ALIGN) && val(HTML_P_ALIGN)) {
                const char* a = val(HTML_P_ALIGN);
                if (strcasecmp(a, "CENTER") == 0)
                    vSetAlign(ctx, HT_ALIGN_CENTRE);
                else if (strcasecmp(a, "LEFT") == 0 || strcasecmp(a, "JUSTIFY") == 0)
                    vSetAlign(ctx, HT_ALIGN_LEFT);
                else if (strcasecmp(a, "RIGHT") == 0)
                    vSetAlign(ctx, HT_ALIGN_RIGHT);
            }
            vParagraphBreak(ctx);
            break;
        case HTML_PRE:
            // Two marks: the bit makes ht_addText split the text at newlines, the format flag
            // reaches images through the running format.
            ctx->current_info.tag_bits |= 4;
            f |= HT_FMT_PRE;
            break;
        case HTML_TITLE:
            ctx->current_info.tag_bits |= 1;
            break;
        case HTML_IMG:
            vAppendImage(ctx, present, value);
            break;
        default:
            if (element >= HTML_H1 && element <= HTML_H6) {
                vLineBreak(ctx);
                // Headings run against the levels: h1 gives 6, h2 gives 5, h6 gives 1.
                vSetLevel(ctx, (unsigned)(6 - (element - HTML_H1)));
                ht_formatStackPUSH(&ctx->format_stack, u32Level(ctx), element);
            }
            break;
    }
}

void ht_endElement(HT_CONTEXT* ctx, int element) {
    if (!ctx) return;
    DISPLAY_FORMAT& f = ctx->current_info.current_format;
    // The level to fall back on when no font entry can be popped.
    unsigned level = 3;
    switch (element) {
        case HTML_A:
            f &= ~(HT_FMT_HLINK | HT_FMT_BOOKMARK);
            break;
        case HTML_B:
            f &= ~HT_FMT_BOLD;
            break;
        case HTML_I:
            f &= ~HT_FMT_ITALIC;
            break;
        case HTML_U:
            f &= ~HT_FMT_UNDERLINE;
            break;
        case HTML_STRIKE:
            f &= ~HT_FMT_STRIKE;
            break;
        case HTML_BIG:
            if (u32Level(ctx) > 0) vSetLevel(ctx, u32Level(ctx) - 1);
            break;
        case HTML_SMALL:
            if (u32Level(ctx) < 255) vSetLevel(ctx, u32Level(ctx) + 1);
            break;
        case HTML_BR:
            vLineBreak(ctx);
            break;
        case HTML_CENTER:
            vLineBreak(ctx);
            vSetAlign(ctx, HT_ALIGN_LEFT);
            break;
        case HTML_P:
            vSetAlign(ctx, HT_ALIGN_LEFT);
            vParagraphBreak(ctx);
            break;
        case HTML_FONT:
            if (ht_formatStackPOP(&ctx->format_stack, &level, HTML_FONT))
                ht_formatStackPEEK(&ctx->format_stack, &level);
            else
                level = 3;
            vSetLevel(ctx, level);
            break;
        case HTML_PRE:
            ctx->current_info.tag_bits &= ~4ul;
            f &= ~HT_FMT_PRE;
            break;
        case HTML_TITLE:
            ctx->current_info.tag_bits &= ~1ul;
            break;
        default:
            if (element >= HTML_H1 && element <= HTML_H6) {
                vLineBreak(ctx);
                ht_formatStackPOP(&ctx->format_stack, &level, element);
                // The pop removes the heading's own entry; the level to return to is the one on
                // top afterwards.
                ht_formatStackPEEK(&ctx->format_stack, &level);
                vSetLevel(ctx, level);
            }
            break;
    }
}

void ht_addText(HT_CONTEXT* ctx, const char* text, int len) {
    if (!ctx || bTooLong(ctx)) return;
    CURRENT_INFO& info = ctx->current_info;
    if (info.tag_bits & 1) {
        // The first piece of title text is the title; later pieces are dropped.
        if (info.tag_bits & 2 || !text || len <= 0) return;
        info.tag_bits |= 2;
        if (!bRoom(ctx)) return;
        auto* value = static_cast<HT_VALUE*>(pvOwnerMemory(ctx, sizeof(HT_VALUE)));
        if (!value) return;
        value->len = len;
        value->value = ht_addHTAData(&ctx->attrib_data, text, &value->len);
        if (!value->value) value->len = 0;
        psAppend(ctx, HT_TITLE)->tag_value.title = value;
        return;
    }
    if (info.tag_bits & 4) {
        // Every line whole: a line's text may come in several pieces (the parser's blocks, an
        // element inside the block), which join on the line; each newline ends one.
        if (!text) return;
        int from = 0;
        // Runs one past the end so that text after the last newline is stored as well: "ab\ncd"
        // gives "ab", a break and "cd". An empty line gives a break alone.
        for (int i = 0; i <= len; i++) {
            if (i < len && text[i] != '\n') continue;
            if (i > from) vAppendText(ctx, HT_PRE_LINE, text + from, i - from, true);
            if (i < len) vLineBreak(ctx);
            from = i + 1;
        }
        return;
    }
    if (!text || len <= 0) return;
    // A lone newline between two tags adds nothing; a longer run, such as a newline and spaces, is
    // kept with the newline as a space.
    if (len == 1 && (unsigned char)text[0] < 0x20) return;
    vAppendText(ctx, info.current_format, text, len, false);
}

void ht_unparsedBeginElement(HT_CONTEXT* ctx, const char* text, int len) {
    // Six is the length of the two marks, "!--" and "-->"; an empty comment stores nothing and is
    // dropped without ending the page.
    if (!ctx || !text || len < 6 || strncmp(text, "!--", 3) != 0) return;
    if (!bRoom(ctx)) return;
    long n = len - 6;
    const long want = n;
    char* p = ht_addHTAData(&ctx->attrib_data, text + 3, &n);
    if (!p) {
        // A comment the buffer has no room for: later ones could not be found either.
        if (want > 0) vTooLong(ctx);
        return;
    }
    HT_TAGDATA* tag = psAppend(ctx, HT_COMMENT);
    tag->tag_value.text_data.value = p;
    tag->tag_value.text_data.len = n;
}

void ht_unparsedEntity(HT_CONTEXT* ctx, const char* text, int len) {
    if (!ctx || !text || len < 1) return;
    char buff[HT_MAX_ATTRIB_LEN + 1];
    const int n = len - 1 < HT_MAX_ATTRIB_LEN ? len - 1 : HT_MAX_ATTRIB_LEN;
    buff[0] = '&';
    memcpy(buff + 1, text, (size_t)n);
    vAppendText(ctx, ctx->current_info.current_format, buff, n + 1, false);
}

// *len goes in as the offered length and comes back as the stored one, 0 on failure. The result is
// not terminated, is cut at HT_MAX_ATTRIB_LEN and holds until the context is reset.
char* ht_addHTAData(HT_ADATA* adata, const char* text, long* len) {
    if (!adata || !text || !len) return nullptr;
    long n = *len < 0 ? 0 : *len;
    if (n > HT_MAX_ATTRIB_LEN) n = HT_MAX_ATTRIB_LEN;
    long stored = 0;
    char* p = pcStore(adata->buff, &adata->current_pos, ATTRIB_LIMIT, text, n, false, &stored);
    *len = p ? stored : 0;
    return p;
}

// ---- iterator, predicates and getters

int ht_gotoFirstElement(HT_CONTEXT* ctx) {
    if (!ctx) return 0;
    ctx->tag_list.current_tag = 0;
    return 1;
}
int ht_gotoNextElement(HT_CONTEXT* ctx) {
    if (!ctx) return 0;
    if (ctx->tag_list.current_tag + 1 < ctx->tag_list.last_tag) {
        ctx->tag_list.current_tag++;
        return 1;
    }
    // Past the end the cursor rests at last_tag, where psCurrent gives null and from where
    // ht_gotoPrevElement returns to the last element.
    ctx->tag_list.current_tag = ctx->tag_list.last_tag;
    return 0;
}
int ht_gotoPrevElement(HT_CONTEXT* ctx) {
    if (!ctx || ctx->tag_list.current_tag <= 0) return 0;
    ctx->tag_list.current_tag--;
    return 1;
}
int ht_gotoLastElement(HT_CONTEXT* ctx) {
    if (!ctx) return 0;
    ctx->tag_list.current_tag = ctx->tag_list.last_tag - 1;
    return 1;
}
int ht_getCurrentElementIndex(HT_CONTEXT* ctx) {
    if (!ctx) return 0;
    return psCurrent(ctx) ? ctx->tag_list.current_tag : -1;
}
DISPLAY_FORMAT ht_getCurrentElement(HT_CONTEXT* ctx) {
    HT_TAGDATA* t = psCurrent(ctx);
    return t ? t->tag_num : 0;
}

// Format 0 is a cleared slot or no current element.
int ht_isDisplayableElement(DISPLAY_FORMAT f) {
    return f != 0 && !(f & HT_FMT_NODISPLAY);
}
int ht_isPreFormattedText(DISPLAY_FORMAT f) {
    return (f & HT_FMT_PRE) != 0;
}
int ht_isImageElement(DISPLAY_FORMAT f) {
    return (f & HT_FMT_IMAGE) != 0;
}
int ht_isLineBreak(DISPLAY_FORMAT f) {
    return (f & HT_FMT_BREAK) != 0;
}
int ht_isFontBold(DISPLAY_FORMAT f) {
    return (f & HT_FMT_BOLD) != 0;
}
int ht_isFontItalic(DISPLAY_FORMAT f) {
    return (f & HT_FMT_ITALIC) != 0;
}
DISPLAY_FORMAT ht_getFontAlignment(DISPLAY_FORMAT f) {
    return f & HT_FMT_ALIGN;
}
int ht_getFontLevel(DISPLAY_FORMAT f) {
    const int level = (int)(f & HT_FMT_LEVEL);
    // Keeps the font table's row, level - 1, within 0 to 5: level 0 gives 1 and 9 gives 6.
    return level == 0 ? 1 : level > 6 ? 6 : level;
}
int ht_isUnderLine(DISPLAY_FORMAT f) {
    return (f & HT_FMT_UNDERLINE) != 0;
}
int ht_isStrikeThrough(DISPLAY_FORMAT f) {
    return (f & HT_FMT_STRIKE) != 0;
}
int ht_isHyperLink(DISPLAY_FORMAT f) {
    return (f & HT_FMT_HLINK) != 0;
}
int ht_isComment(DISPLAY_FORMAT f) {
    return (f & HT_FMT_COMMENT) != 0;
}

// Meant for text and comment elements; the characters are not terminated, so use them with the
// length.
char* ht_getCurrentElementText(HT_CONTEXT* ctx) {
    HT_TAGDATA* t = psCurrent(ctx);
    return t ? t->tag_value.text_data.value : nullptr;
}
long ht_getCurrentElementTextLen(HT_CONTEXT* ctx) {
    HT_TAGDATA* t = psCurrent(ctx);
    return t ? t->tag_value.text_data.len : 0;
}

namespace {
HT_VALUE* psFirstValue(HT_CONTEXT* ctx, unsigned long bit) {
    HT_TAGDATA* t = psCurrent(ctx);
    // Images are left out because the same bit means something else there: 0x20 is href for an
    // anchor but height for an image.
    if (!t || !(t->tag_num & HT_FMT_NODISPLAY) || (t->tag_num & HT_FMT_IMAGE) || t->tag_num == HT_TITLE ||
        !(t->tag_value.attrib_data.attributes & bit))
        return nullptr;
    return t->tag_value.attrib_data.attrib_values;
}
HT_VALUE* psImageValue(HT_CONTEXT* ctx, int n) {
    HT_TAGDATA* t = psCurrent(ctx);
    if (!t || !(t->tag_num & HT_FMT_IMAGE)) return nullptr;
    return psAttribute(t, n);
}
}  // namespace

char* ht_getCurrentElementHLink(HT_CONTEXT* ctx) {
    HT_VALUE* v = psFirstValue(ctx, 0x20);
    return v ? v->value : nullptr;
}
long ht_getCurrentElementHLinkLen(HT_CONTEXT* ctx) {
    HT_VALUE* v = psFirstValue(ctx, 0x20);
    return v ? v->len : 0;
}
char* ht_getCurrentElementBMark(HT_CONTEXT* ctx) {
    HT_VALUE* v = psFirstValue(ctx, 0x100);
    return v ? v->value : nullptr;
}
long ht_getCurrentElementBmarkLen(HT_CONTEXT* ctx) {
    HT_VALUE* v = psFirstValue(ctx, 0x100);
    return v ? v->len : 0;
}
char* ht_getCurrentImageSrcTxt(HT_CONTEXT* ctx) {
    HT_VALUE* v = psImageValue(ctx, HTML_IMG_SRC);
    return v ? v->value : nullptr;
}
long ht_getCurrentImageSrcTxtLen(HT_CONTEXT* ctx) {
    HT_VALUE* v = psImageValue(ctx, HTML_IMG_SRC);
    // -1 tells an absent attribute from an empty one, which gives 0.
    return v ? v->len : -1;
}
char* ht_getCurrentImageAltTxt(HT_CONTEXT* ctx) {
    HT_VALUE* v = psImageValue(ctx, HTML_IMG_ALT);
    return v ? v->value : nullptr;
}
long ht_getCurrentImageAltTxtLen(HT_CONTEXT* ctx) {
    HT_VALUE* v = psImageValue(ctx, HTML_IMG_ALT);
    return v ? v->len : -1;
}

void ht_getCurrentImageDim(HT_CONTEXT* ctx, int* width, int* height) {
    auto read = [&](int n) {
        HT_VALUE* v = psImageValue(ctx, n);
        if (!v || !v->value || v->len <= 0) return -1;
        // The value is not terminated in the buffer: read it from a bounded copy.
        char copy[52];
        const long k = v->len < (long)sizeof copy - 1 ? v->len : (long)sizeof copy - 1;
        memcpy(copy, v->value, (size_t)k);
        copy[k] = 0;
        return atoi(copy);
    };
    int w = read(HTML_IMG_WIDTH), h = read(HTML_IMG_HEIGHT);
    // One given side serves for both, so width 40 alone gives 40 by 40; -1 for both is left when
    // neither has a value.
    if (w == -1 && h != -1) w = h;
    if (h == -1 && w != -1) h = w;
    if (width) *width = w;
    if (height) *height = h;
}

char* ht_getCurrentURL(HT_CONTEXT* ctx) {
    return ctx ? ctx->url : nullptr;
}

#pragma once
// The pilot-book page parser: the page file layer, the parser library's set-up (suffix bindings,
// the "file" access, the local reader of 512-byte blocks), the URL helpers and the flat element list
// that the page toolkit lays out. libxml2's HTML push parser does the parsing; its SAX callbacks fill
// the list. Single-threaded: only the HTML task parses and reads lists.

#include <stdio.h>

#include "runtime/types.h"

// ---------------------------------------------------------------------------------------------
// Page file layer

struct HT_FILE {
    FILE* fileid;
    U32 start;   // 1 while the position is the start of the file
    U32 end;     // 1 once the stream reported its end
    U32 offset;  // position of the next read
};

// 0, or -1 with everything cleared.
int pb_fileopen(const char* filename, HT_FILE* fp);
int pb_fileclose(HT_FILE* fp);
int pb_readbyte(HT_FILE* fp);
U32 pb_readlong(HT_FILE* fp);
// 1 when either byte is non-zero.
int pb_readword(HT_FILE* fp);
// Reads at most *size bytes, stores the count in *size; returns fp->end.
int pb_readblock(void* buffer, U32* size, HT_FILE* fp);

// ---------------------------------------------------------------------------------------------
// Library status values and the local transport

constexpr int HT_OK = 0;
constexpr int HT_ERROR = -1;
constexpr int HT_LOADED = 200;
constexpr int HT_WOULD_BLOCK = -901;
constexpr int HT_PAUSE = -903;
constexpr int HT_IGNORE = 900;

// A load: the text object the callbacks fill and the errors the load reports.
struct HTRequest {
    void* context;
    int nErrors;
    int errorNumber;     // errno of the last system error
    char errorText[32];  // text of the last system error, e.g. "fopen"
};

// Where the reader's blocks go (the parser); returns a library status.
struct HTStream {
    int (*put_block)(HTStream* me, const char* b, int l);
    void* target;
};

constexpr int HT_ANSI_BLOCK = 512;

// The input stream of the "local" transport.
struct HTInputStream {
    const char* isa;   // "ANSIReader"
    HT_FILE* ch;       // the open file
    HTStream* target;  // the read stream of the current load
    char* read;
    char* write;
    int b_read;
    char data[HT_ANSI_BLOCK];
};

// 0 with *out open; -1 with the system error "fopen" added to the request.
int HTFileOpen(HTRequest* request, const char* filename, HT_FILE** out);
// 0 when the file closed; -1 without a file or when the close failed. Releases the record.
int HTFileClose(HT_FILE* file);
// A zeroed reader over the file; none for a missing argument.
HTInputStream* HTANSIReader_new(HT_FILE* file, HTStream* target);
void HTANSIReader_free(HTInputStream* me);
// Feeds the file to the target in blocks of at most 512 bytes until its end (HT_LOADED) or until
// the target refuses a block (its status). A read of nothing before the end (a card read error)
// ends the load with HT_ERROR.
int HTANSIReader_read(HTInputStream* me);

// ---------------------------------------------------------------------------------------------
// Set-up

// Registers the suffix bindings (HTFileInit), the "local" transport and the "file" access.
void HTFileInit(void);
void HTConverterInit(void);
// Registers no presenters: the unit starts no outside viewers.
void HTPresenterInit(void);
void HTTransportInit(void);
void HTProtocolInit(void);
// Representation bound to the file name's suffix ("text/html", "www/unknown", ...).
const char* HTBind_getFormat(const char* filename);
// Number of presenters registered (always 0).
int HTPresentation_count(void);
// True when the access ("file") has a protocol.
BOOLEAN HTProtocol_isRegistered(const char* access);

// ---------------------------------------------------------------------------------------------
// URLs. Returned strings are pool blocks, freed with H_MEMORY_vFree.

constexpr int PARSE_ALL = 31;
// name resolved against related (may be null); none when it has no absolute form.
char* HTParse(const char* name, const char* related, int wanted);
// The local file name of a "file:" URL, resolved against base (may be null); none for any other
// access or a URL that cannot be read.
char* HTWWWToLocal(const char* url, const char* base);
// "file:" URL of a local absolute path.
char* HTLocalToWWW(const char* local, const char* access);
BOOLEAN HTURL_isAbsolute(const char* url);

// ---------------------------------------------------------------------------------------------
// Element list

typedef U32 DISPLAY_FORMAT;

constexpr DISPLAY_FORMAT HT_FMT_LEVEL = 0xFF;
constexpr DISPLAY_FORMAT HT_FMT_COMMENT = 0x40000;
constexpr DISPLAY_FORMAT HT_FMT_STRIKE = 0x80000;
constexpr DISPLAY_FORMAT HT_FMT_PRE = 0x100000;
constexpr DISPLAY_FORMAT HT_FMT_NODISPLAY = 0x200000;
constexpr DISPLAY_FORMAT HT_FMT_BREAK = 0x400000;
constexpr DISPLAY_FORMAT HT_FMT_IMAGE = 0x800000;
constexpr DISPLAY_FORMAT HT_FMT_BOOKMARK = 0x1000000;
constexpr DISPLAY_FORMAT HT_FMT_HLINK = 0x2000000;
constexpr DISPLAY_FORMAT HT_FMT_TITLEBIT = 0x4000000;
constexpr DISPLAY_FORMAT HT_FMT_UNDERLINE = 0x8000000;
constexpr DISPLAY_FORMAT HT_FMT_ITALIC = 0x10000000;
constexpr DISPLAY_FORMAT HT_FMT_BOLD = 0x20000000;
constexpr DISPLAY_FORMAT HT_FMT_ALIGN = 0xC0000000;
constexpr DISPLAY_FORMAT HT_ALIGN_LEFT = 0x80000000;
constexpr DISPLAY_FORMAT HT_ALIGN_RIGHT = 0x40000000;
constexpr DISPLAY_FORMAT HT_ALIGN_CENTRE = 0xC0000000;

constexpr DISPLAY_FORMAT HT_LINE_BREAK = 0x600000;
constexpr DISPLAY_FORMAT HT_PRE_LINE = 0x5D;
constexpr DISPLAY_FORMAT HT_COMMENT = 0x240000;
constexpr DISPLAY_FORMAT HT_TITLE = 0x4200000;
constexpr DISPLAY_FORMAT HT_START_FORMAT = 0x80000003;

// Element numbers of our DTD table.
enum {
    HTML_A = 0,
    HTML_B = 6,
    HTML_BIG = 10,
    HTML_BR = 13,
    HTML_CENTER = 16,
    HTML_FONT = 30,
    HTML_H1 = 34,
    HTML_H6 = 39,
    HTML_I = 43,
    HTML_IMG = 45,
    HTML_P = 64,
    HTML_PRE = 66,
    HTML_SMALL = 72,
    HTML_STRIKE = 74,
    HTML_TITLE = 86,
    HTML_U = 89,
    HTML_UNKNOWN = -1
};
// Attribute numbers.
enum {
    HTML_A_HREF = 5,
    HTML_A_NAME = 8,
    HTML_FONT_SIZE = 6,
    HTML_P_ALIGN = 0,
    HTML_IMG_ALT = 1,
    HTML_IMG_HEIGHT = 5,
    HTML_IMG_SRC = 11,
    HTML_IMG_WIDTH = 16
};
constexpr int HT_MAX_ATTRIBUTES = 32;

// Room for long pages; a page that passes one of these ends with HT_PAGE_TOO_LONG in its list.
constexpr int HT_TEXT_BUFF = 131072;
constexpr int HT_MAX_TAGS = 16384;
constexpr int HT_ATTRIB_BUFF = 65536;
constexpr int HT_STACK_SIZE = 75;
constexpr int HT_MAX_ATTRIB_LEN = 256;

struct HT_VALUE {
    char* value;
    long len;
};
struct HT_ATTRIB_DATA {
    HT_VALUE* attrib_values;
    unsigned long attributes;
};
union HT_TAGVALUE {
    HT_VALUE text_data;
    HT_ATTRIB_DATA attrib_data;
    HT_VALUE* title;  // the title element's allocated value
};
struct HT_TAGDATA {
    DISPLAY_FORMAT tag_num;
    HT_TAGVALUE tag_value;
};
struct HT_TDATA {
    char buff[HT_TEXT_BUFF];
    long current_pos;
};
struct HT_TAGLIST {
    HT_TAGDATA tag_data[HT_MAX_TAGS];
    int last_tag;
    int current_tag;
};
struct HT_ADATA {
    char buff[HT_ATTRIB_BUFF];
    long current_pos;
};
struct FORMAT_STACK {
    unsigned stack[HT_STACK_SIZE];
    int top;
    int size;
};
struct CURRENT_INFO {
    DISPLAY_FORMAT current_format;
    // 1 inside TITLE, 2 title taken, 4 inside PRE, 8 the page did not fit: the rest is left out
    unsigned long tag_bits;
    // Elements that hold pool memory (links, bookmarks, images, the title): the pool is shared with
    // every task, so a page takes at most HT_MAX_OWNERS of them.
    int owners;
};
constexpr int HT_MAX_OWNERS = 1000;
// The note that ends a page whose rest did not fit, on a line of its own.
extern const char HT_PAGE_TOO_LONG[];
struct HT_CONTEXT {
    char url[256];
    HT_TDATA text_data;
    HT_TAGLIST tag_list;
    HT_ADATA attrib_data;
    FORMAT_STACK format_stack;
    CURRENT_INFO current_info;
};

// Profile: 1 once made.
int ht_initHTML(void);
void ht_shutdownHTML(void);
void ht_garbageCollect(void);

void ht_initHTContext(HT_CONTEXT* ctx);
// Releases what the elements own; the context is then empty.
void ht_resetHTContext(HT_CONTEXT* ctx);
// 1 when parsing ran, 0 when the URL has no absolute form.
int ht_parseFile(const char* url, HT_CONTEXT* ctx);
// Parses bytes in memory as one page (what ht_parseFile does with a file's blocks).
void ht_parseBytes(const char* bytes, int len, HT_CONTEXT* ctx);

// The callbacks, as the parser drives them (element and attribute numbers of our table; value[i]
// is null for an attribute without value).
void ht_beginElement(HT_CONTEXT* ctx, int element, const BOOLEAN* present, const char* const* value);
void ht_endElement(HT_CONTEXT* ctx, int element);
void ht_addText(HT_CONTEXT* ctx, const char* text, int len);
// text is "!--", the comment, "--" and ">" as the library hands unparsed elements over.
void ht_unparsedBeginElement(HT_CONTEXT* ctx, const char* text, int len);
void ht_unparsedEntity(HT_CONTEXT* ctx, const char* text, int len);

int ht_gotoFirstElement(HT_CONTEXT* ctx);
int ht_gotoNextElement(HT_CONTEXT* ctx);
int ht_gotoPrevElement(HT_CONTEXT* ctx);
int ht_gotoLastElement(HT_CONTEXT* ctx);
int ht_getCurrentElementIndex(HT_CONTEXT* ctx);
DISPLAY_FORMAT ht_getCurrentElement(HT_CONTEXT* ctx);

int ht_isDisplayableElement(DISPLAY_FORMAT f);
int ht_isPreFormattedText(DISPLAY_FORMAT f);
int ht_isImageElement(DISPLAY_FORMAT f);
int ht_isLineBreak(DISPLAY_FORMAT f);
int ht_isFontBold(DISPLAY_FORMAT f);
int ht_isFontItalic(DISPLAY_FORMAT f);
DISPLAY_FORMAT ht_getFontAlignment(DISPLAY_FORMAT f);
int ht_getFontLevel(DISPLAY_FORMAT f);
int ht_isUnderLine(DISPLAY_FORMAT f);
int ht_isStrikeThrough(DISPLAY_FORMAT f);
int ht_isHyperLink(DISPLAY_FORMAT f);
int ht_isComment(DISPLAY_FORMAT f);

char* ht_getCurrentElementText(HT_CONTEXT* ctx);
long ht_getCurrentElementTextLen(HT_CONTEXT* ctx);
char* ht_getCurrentElementHLink(HT_CONTEXT* ctx);
long ht_getCurrentElementHLinkLen(HT_CONTEXT* ctx);
char* ht_getCurrentElementBMark(HT_CONTEXT* ctx);
long ht_getCurrentElementBmarkLen(HT_CONTEXT* ctx);
char* ht_getCurrentImageSrcTxt(HT_CONTEXT* ctx);
long ht_getCurrentImageSrcTxtLen(HT_CONTEXT* ctx);
char* ht_getCurrentImageAltTxt(HT_CONTEXT* ctx);
long ht_getCurrentImageAltTxtLen(HT_CONTEXT* ctx);
void ht_getCurrentImageDim(HT_CONTEXT* ctx, int* width, int* height);
char* ht_getCurrentURL(HT_CONTEXT* ctx);

// Appends at most 256 characters; *len becomes the stored length. None when nothing was stored.
char* ht_addHTAData(HT_ADATA* adata, const char* text, long* len);

void ht_initFormatStack(FORMAT_STACK* stack);
int ht_formatStackPUSH(FORMAT_STACK* stack, unsigned level, int element);
int ht_formatStackPOP(FORMAT_STACK* stack, unsigned* level, int element);
void ht_formatStackPEEK(FORMAT_STACK* stack, unsigned* level);

/*
 * Draws and measures text with FreeType, using font faces linked into the program and FreeType's
 * own caches. Set-up fills one record per face and size and lets each FONT_DEF point at its
 * record; later calls recover face and size from that pointer. A walker turns the characters into
 * glyph bitmaps and pen positions, which the callers measure, blend into the RGB565 bitmap or
 * paint into a temporary RGBA picture that is then rotated. The caches, the anchor flag and the
 * digit widths are shared, so they are used under one text lock, which the helpers named Locked
 * expect to be held already. Until set-up has run, fonts have no record and text calls do nothing.
 */
#include "graphics/g_truetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_GLYPH_H
#include FT_MODULE_H

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>

#include "base/u_unicode.h"
#include "base/u_wstring.h"
#include "graphics/g_image.h"
#include "graphics/g_pixel.h"
#include "graphics/g_string.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/model.h"

// The face files, built in by g_fontdata.S.
extern "C" const U8 tessix_font_bold[], tessix_font_bold_end[];
extern "C" const U8 tessix_font_regular[], tessix_font_regular_end[];
extern "C" const U8 tessix_font_wide[], tessix_font_wide_end[];

FT_Error G_TRUETYPE_FaceRequester(FTC_FaceID face_id, FT_Library library, FT_Pointer request_data,
                                  FT_Face* aface);

// Indexed by size number. Row 0 of sans_fonts is the bold face and row 1 the regular one.
FONT_DEF sans_fonts[2][TTF_SIZE_COUNT];
FONT_DEF wide_fonts[1][TTF_SIZE_COUNT];

namespace {

// Indexes both the descriptors and the size records. The wide face comes last so that set-up can
// leave it out by stopping after two.
enum { FACE_BOLD = 0, FACE_REGULAR = 1, FACE_WIDE = 2, FACE_COUNT = 3 };

// The address of a descriptor is the face ID given to FreeType's cache, so descriptors must stay
// where they are. face is null until the cache first asks for it.
struct FontFaceDescriptor {
    const U8* pData;
    S32 nSize;
    FT_Face face;
};

// The same face and pixel size in the two forms the caches take: scaler for size metrics,
// imageType for glyphs. A record's position in s_FontInfo tells its face and size.
struct FontInfo {
    FTC_ScalerRec scaler;
    FTC_ImageTypeRec imageType;
};

FontFaceDescriptor s_FontFaceDesciptor[FACE_COUNT];
FontInfo s_FontInfo[FACE_COUNT][TTF_SIZE_COUNT];
S32 s_s32Heights[TTF_SIZE_COUNT];
// Measured on first use (under the text lock): measuring all at start-up ran the hinting
// programs of some 480 sizes, most of which no screen shows.
S32 s_s32FixedWidths[3][256];
// A separate flag, so that a measured width of 0 is remembered as well.
bool s_bFixedWidthKnown[3][256];
bool s_bFixedWide = false;      // the language at set-up decides the digits' face
bool s_bFixedDomestic = false;  // domestic models have no third set

// This and s_bASCII are atomic because their setters do not take the text lock.
std::atomic<int> s_nCharmap{0};
std::atomic<BOOLEAN> s_bASCII{FALSE};
// Whether putLocked writes the final pen position back to the anchor. Whoever clears it must set
// it again before releasing the lock.
bool s_bMove = true;  // under the text lock

FT_Library s_FontLibrary = nullptr;
FTC_Manager s_ftc_Manager = nullptr;
FTC_SBitCache s_sbits_cache = nullptr;
FTC_CMapCache s_cmap_cache = nullptr;
// Glyphs too large for the small-bitmap records (over 255 pixels, or bearings and advances over
// 127) come from here instead.
FTC_ImageCache s_image_cache = nullptr;
// Set on the first attempt, whether or not it succeeds; later calls just get the stored result.
bool s_bInitDone = false;
BOOLEAN s_bInitResult = FALSE;
// One frame draws in half a dozen sizes of two or three faces: each keeps its sized face, whose
// hinting set-up is made once, and its glyphs (the large depth digits alone take some 100 KB).
// A cache of one size re-ran the font's hinting program at every change of size.
constexpr FT_UInt kCachedSizes = 24;
constexpr FT_ULong kCachedBytes = 2u << 20;

// FreeType's memory comes back zero-filled whatever the heap held before: the cache manager
// leaves its running weight as it finds it, and with a stale weight the cache throws away
// every glyph it has just rasterised.
std::atomic<U32> s_u32FreeTypeBlocks{0};

// The counter goes up with each allocation or resize request and is not lowered by ftFree, so it
// measures allocation activity, not live blocks.
void* ftAlloc(FT_Memory, long size) {
    s_u32FreeTypeBlocks.fetch_add(1, std::memory_order_relaxed);
    return size > 0 ? calloc(1, (size_t)size) : nullptr;
}

void ftFree(FT_Memory, void* block) {
    free(block);
}

// Only the added tail is cleared: growing from 100 to 160 bytes zeroes the last 60. If realloc
// fails, the old block stays valid and null is returned.
void* ftRealloc(FT_Memory, long curSize, long newSize, void* block) {
    s_u32FreeTypeBlocks.fetch_add(1, std::memory_order_relaxed);
    void* p = realloc(block, (size_t)newSize);
    if (p && newSize > curSize) memset(static_cast<char*>(p) + curSize, 0, (size_t)(newSize - curSize));
    return p;
}

FT_MemoryRec_ s_ftMemory = {nullptr, ftAlloc, ftFree, ftRealloc};

// FT_New_Library accepts the memory record above but, unlike FT_Init_FreeType, registers no
// modules. Without the second call no font format or rasteriser would be available.
bool newLibrary(FT_Library* pLibrary) {
    if (FT_New_Library(&s_ftMemory, pLibrary) != 0) return false;
    FT_Add_Default_Modules(*pLibrary);
    FT_Set_Default_Properties(*pLibrary);
    return true;
}

FT_Long lengthOf(const U8* begin, const U8* end) {
    return (FT_Long)(end - begin);
}

// Holds the text lock for a scope. The lock has to be recursive: the fixed-width layout and the
// rotated background run under it and call public functions that take it again.
class TextLock {
public:
    TextLock() { L_MUTEX_LockWait(RES_TRUETYPE_FONT); }
    ~TextLock() { L_MUTEX_Unlock(RES_TRUETYPE_FONT); }
    TextLock(const TextLock&) = delete;
    TextLock& operator=(const TextLock&) = delete;
};

// The size record of a font, with its face and size number; false for a font without one.
bool fontInfoOf(const FONT_DEF* pFont, int* pFace, int* pSize) {
    if (!pFont || !pFont->pu8TTFdata) return false;
    const auto* fi = static_cast<const FontInfo*>(pFont->pu8TTFdata);
    for (int f = 0; f < FACE_COUNT; f++) {
        // Finds the row whose range contains the pointer: &s_FontInfo[1][20] gives face 1 and size
        // 20.
        if (fi >= s_FontInfo[f] && fi < s_FontInfo[f] + TTF_SIZE_COUNT) {
            *pFace = f;
            *pSize = (int)(fi - s_FontInfo[f]);
            return true;
        }
    }
    return false;
}

// Loads the face on first use. The result is borrowed from the cache and must not be released by
// the caller.
FT_Face faceOf(int f) {
    FT_Face face = nullptr;
    if (!s_ftc_Manager || FTC_Manager_LookupFace(s_ftc_Manager, &s_FontFaceDesciptor[f], &face) != 0)
        return nullptr;
    return face;
}

// A borrowed view of a cached coverage bitmap, one byte per pixel. A later cache lookup may evict
// the glyph, so it must be used up before the next one. top is the height of the first row above
// the baseline.
struct GlyphBits {
    const U8* buffer;
    int width;
    int rows;
    int pitch;
    int top;
};

// Tries the compact small-bitmap cache first and falls back to the full image cache for glyphs
// that do not fit there. Returns false if neither can supply the glyph.
bool glyphBits(int face, int size, FT_UInt index, GlyphBits* out) {
    FTC_ImageType type = &s_FontInfo[face][size].imageType;
    FTC_SBit sbit = nullptr;
    if (FTC_SBitCache_Lookup(s_sbits_cache, type, index, &sbit, nullptr) != 0 || !sbit) return false;
    // The cache marks a glyph it cannot hold by width 255, height 0 and no pixels.
    if (sbit->buffer || sbit->width != 255 || sbit->height != 0) {
        *out = {sbit->buffer, sbit->width, sbit->height, sbit->pitch, sbit->top};
        return true;
    }
    FT_Glyph glyph = nullptr;
    if (FTC_ImageCache_Lookup(s_image_cache, type, index, &glyph, nullptr) != 0 || !glyph ||
        glyph->format != FT_GLYPH_FORMAT_BITMAP)
        return false;
    // The cast is valid only because the format was checked just above.
    const auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    *out = {bg->bitmap.buffer, (int)bg->bitmap.width, (int)bg->bitmap.rows, bg->bitmap.pitch, bg->top};
    return true;
}

// Walks a text in one font as measuring and drawing see it.
class Walker {
public:
    // bEightBit forces one byte per character with the selected map (rotated text).
    Walker(int face, int size, U32 u32Height, bool bEightBit, bool bAscii)
        : m_face(face), m_size(size), m_spacing((S32)(u32Height / 64 + 1)), m_space((S32)(u32Height / 2)) {
        // Two bytes per character only in a wide language and only if the caller did not force
        // single bytes; ASCII mode has no effect on wide text.
        m_wide = !bEightBit && U_WSTRING_bIsUnicodeLanguage();
        m_ascii = !m_wide && bAscii;
        m_charmap = s_nCharmap.load(std::memory_order_relaxed);
        FT_Size ftSize = nullptr;
        if (!s_ftc_Manager ||
            FTC_Manager_LookupSize(s_ftc_Manager, &s_FontInfo[face][size].scaler, &ftSize) != 0)
            return;
        // Copied now because all sizes of a face share one FT_Face, and another lookup may change
        // its active size.
        m_xScale = ftSize->metrics.x_scale;
        m_ftFace = ftSize->face;
        // The character map cache wants an index, not a pointer; -1 marks a face without an active
        // map.
        m_cmapIndex = m_ftFace->charmap ? FT_Get_Charmap_Index(m_ftFace->charmap) : -1;
        m_ok = true;
    }

    bool ok() const { return m_ok; }

    // Calls onGlyph(x, bits) for each glyph with its left edge x; onGlyph returns false to stop.
    // Returns the pen position after the text (or where it stopped).
    template <typename F>
    S32 walk(const char* pText, S32 x, F&& onGlyph) {
        // After a failed size lookup the pen simply stays at its start.
        if (!m_ok || !pText) return x;
        const U32 len = m_wide ? U_WSTRING_u32w_strlen(pText, TRUE) : (U32)strlen(pText);
        const U32 step = m_wide ? 2 : 1;
        FT_UInt prev = 0;
        int prevFace = m_face;
        for (U32 i = 0; i < len; i += step) {
            // Wide characters are stored high byte first: the bytes 4E 2D make 0x4E2D.
            U32 code = m_wide ? ((U32)(U8)pText[i] << 8 | (U8)pText[i + 1]) : (U8)pText[i];
            // Both the normal and the ideographic space advance by half the font height without a
            // glyph, and no kerning is applied across them.
            if (code == 0x20 || (m_wide && code == 0x3000)) {
                x += m_space;
                prev = 0;
                continue;
            }
            int face = m_face;
            const FT_UInt g = lookup(code, &face);
            // A character missing from the face takes no room and breaks the kerning pair.
            if (g == 0) {
                prev = 0;
                continue;
            }
            // Glyph indexes mean something only within their own face, so a pair that includes a
            // glyph borrowed from the regular face is not kerned.
            if (prev && face == m_face && prevFace == m_face && FT_HAS_KERNING(m_ftFace)) {
                // Unfitted kerning of the font's size, scaled here so that it never depends on
                // which size the cache left active on the face.
                FT_Vector k;
                // The product is in 1/64 pixel, and the shift rounds down: -40/64 of a pixel
                // becomes -1.
                if (FT_Get_Kerning(m_ftFace, prev, g, FT_KERNING_UNSCALED, &k) == 0)
                    x += (S32)(FT_MulFix(k.x, m_xScale) >> 6);
            }
            prev = g;
            prevFace = face;
            GlyphBits bits;
            if (!glyphBits(face, m_size, g, &bits)) continue;
            // Stopping leaves the pen at the left edge of the refused glyph.
            if (!onGlyph(x, bits)) return x;
            // The advance is the bitmap's width plus a fixed gap, not the font's own advance. At
            // height 130 the gap is 130 / 64 + 1 = 3, so a glyph 20 pixels wide moves the pen by
            // 23.
            x += bits.width + m_spacing;
        }
        return x;
    }

private:
    // Returns the glyph index of a character, or 0 if there is none. *pFace changes only when the
    // regular face supplies the glyph for a wide text.
    FT_UInt lookup(U32 code, int* pFace) {
        if (m_wide) {
            FT_UInt g = FT_Get_Char_Index(m_ftFace, code);
            if (g == 0 && m_face == FACE_WIDE) {
                // The Unicode face has no Latin letters; the regular face of the size supplies them.
                if (FT_Face latin = faceOf(FACE_REGULAR);
                    latin && s_FontInfo[FACE_REGULAR][m_size].scaler.face_id) {
                    g = FT_Get_Char_Index(latin, code);
                    *pFace = FACE_REGULAR;
                }
            }
            return g;
        }
        if (m_ascii) {
            FT_Face bold = faceOf(FACE_BOLD);
            return bold ? FT_Get_Char_Index(bold, code) : 0;
        }
        // Map 2 takes the byte itself as the Unicode value; the other maps go through the
        // conversion table, where 0 means no such character.
        const U32 uni = m_charmap == 2 ? code : U_UNICODE_u16CodeToUnicode((U8)code, (U32)m_charmap);
        if (uni == 0 || m_cmapIndex < 0) return 0;
        return FTC_CMapCache_Lookup(s_cmap_cache, &s_FontFaceDesciptor[m_face], m_cmapIndex, uni);
    }

    int m_face, m_size;
    S32 m_spacing, m_space;
    // m_ok becomes true only at the end of a successful constructor; the FreeType members must not
    // be used before that.
    bool m_wide = false, m_ascii = false, m_ok = false;
    int m_charmap = 0;
    FT_Face m_ftFace = nullptr;
    FT_Fixed m_xScale = 0;
    FT_Int m_cmapIndex = -1;
};

// Runs the same walk as drawing but starts at 0, so the result is the distance the pen would move,
// including the gap after the last glyph. Null text or a font without a record gives 0, as does a
// negative pen.
U32 widthLocked(const char* pText, const FONT_DEF* pFont) {
    int face, size;
    if (!pText || !fontInfoOf(pFont, &face, &size)) return 0;
    Walker w(face, size, pFont->u32Height, false, s_bASCII.load(std::memory_order_relaxed));
    const S32 x = w.walk(pText, 0, [](S32, const GlyphBits&) { return true; });
    return x > 0 ? (U32)x : 0;
}

// a is the weight of the text, the reverse of the alpha in G_PIXEL_colorBlend: 255 gives pure text
// colour. Red 31 over 0 at a = 128 gives 3968 / 255 = 15.
COLOR blend(COLOR text, COLOR bg, U32 a) {
    const U32 na = 255 - a;
    const U32 r = (a * G_COLOR_u32Red(text) + na * G_COLOR_u32Red(bg)) / 255;
    const U32 g = (a * G_COLOR_u32Green(text) + na * G_COLOR_u32Green(bg)) / 255;
    const U32 b = (a * G_COLOR_u32Blue(text) + na * G_COLOR_u32Blue(bg)) / 255;
    return G_COLOR_colorFromChannels(r, g, b);
}

// blend() without branches, so that the edges of large glyphs cost no mispredictions: coverage 0
// keeps the background and 255 gives the text colour exactly, as x / 255 is exact here (x is at
// most 255 * 63). Every intermediate fits 16 bits (255 * 63 + 1 + 62), so the row runs in 16-bit
// lanes, eight or more pixels to a vector instruction; in 32-bit lanes it cost 4 to 5 ns a pixel.
__attribute__((optimize("tree-vectorize"))) void blendRow(U16* __restrict dst, const U8* __restrict src, int n,
                                                          U16 tr, U16 tg, U16 tb) {
    // n is zero or negative for a glyph wholly beside the bitmap, and then nothing is written.
    for (int c = 0; c < n; c++) {
        const U16 a = src[c], na = (U16)(255 - a), bg = dst[c];
        U16 r = (U16)(a * tr + na * (U16)(bg >> 11));
        U16 g = (U16)(a * tg + na * (U16)((bg >> 5) & 0x3F));
        U16 b = (U16)(a * tb + na * (U16)(bg & 0x1F));
        // Divides by 255 with shifts only: 3968 + 1 + 15 = 3984, and 3984 >> 8 is 15, the same as
        // 3968 / 255.
        r = (U16)((U16)(r + 1 + (r >> 8)) >> 8);
        g = (U16)((U16)(g + 1 + (g >> 8)) >> 8);
        b = (U16)((U16)(b + 1 + (b >> 8)) >> 8);
        dst[c] = (U16)(r << 11 | g << 5 | b);
    }
}

void putLocked(BITMAP* pBmp, const char* pText, POINT* pAnchor, COLOR colorText, const FONT_DEF* pFont) {
    if (!pBmp || !pAnchor || !pText) return;
    // Only the anchor's x is compared with the clip rectangle, and an anchor outside it draws
    // nothing and stays where it is. The glyphs themselves are cut at the sides of the bitmap.
    if (pAnchor->x < pBmp->s32ClipLeft || pAnchor->x > pBmp->s32ClipRight) return;
    int face, size;
    if (!fontInfoOf(pFont, &face, &size)) return;
    Walker w(face, size, pFont->u32Height, false, s_bASCII.load(std::memory_order_relaxed));
    if (!w.ok()) return;
    // Measuring walks the whole text again, and only an anchor left of the bitmap needs it.
    if (pAnchor->x >= pBmp->pixels_wide) return;
    if (pAnchor->x <= 0 && (S64)pAnchor->x + widthLocked(pText, pFont) == 0) return;
    const S32 baseline = pAnchor->y;
    const U16 tr = (U16)G_COLOR_u32Red(colorText), tg = (U16)G_COLOR_u32Green(colorText),
              tb = (U16)G_COLOR_u32Blue(colorText);
    const S32 x = w.walk(pText, pAnchor->x, [&](S32 gx, const GlyphBits& g) {
        // Logical y grows upwards. With the baseline at 100, top 20 and 25 rows, the glyph covers
        // rows 95 to 119, five of them below the baseline.
        const S32 y0 = baseline + g.top - g.rows;
        // Glyphs are not cut vertically: the first one that does not fit between bottom and top
        // ends the text.
        if (y0 < 0 || y0 + g.rows >= pBmp->pixels_high) return false;
        // The columns inside the bitmap, once per glyph rather than per pixel.
        const int c0 = gx < 0 ? -gx : 0;
        // A glyph 20 wide at x = 790 in a bitmap of 800 keeps its first 10 columns. The 64-bit
        // subtraction cannot overflow for a far negative gx.
        const int c1 = std::min<S64>(g.width, (S64)pBmp->pixels_wide - gx);
        for (int r = 0; r < g.rows; r++) {
            // Bitmap rows run top first; the screen row y0 takes the glyph's bottom row.
            const U8* src = g.buffer + (ptrdiff_t)(g.rows - 1 - r) * g.pitch;
            U16* dst = G_PIXEL_pu16Logical(pBmp, gx, y0 + r);
            blendRow(dst + c0, src + c0, c1 - c0, tr, tg, tb);
        }
        return true;
    });
    // After an early stop this is the position of the glyph that did not fit.
    if (s_bMove) pAnchor->x = x;
}

// Style 1 is regular and any other value bold; wide languages have one face and ignore the style.
// A size out of range gives null, which the drawing and measuring helpers treat as a font without
// a record.
const FONT_DEF* selectFont(U32 u32Size, U32 u32FontStyle) {
    if (u32Size < 1 || u32Size > TTF_SIZE_161) return nullptr;
    if (U_WSTRING_bIsUnicodeLanguage()) return &wide_fonts[0][u32Size];
    return &sans_fonts[u32FontStyle == 1 ? 1 : 0][u32Size];
}

// In a wide language 150 becomes 130; the other languages keep their size.
U32 clampWideSize(U32 u32Size) {
    return U_WSTRING_bIsUnicodeLanguage() && u32Size > 130 ? 130 : u32Size;
}

// An RGBA picture the rotated texts are drawn into; the baseline lies on row 32.
struct TextImage {
    U8* data = nullptr;
    S32 width = 0, height = 0;

    TextImage(S32 w, S32 h) : width(w), height(h) {
        // Computed in 64 bits so that the limit is tested before the size is narrowed to U32. On
        // refusal data stays null, and since at() does not test for that, callers must check data
        // before painting.
        const U64 bytes = (U64)w * (U64)h * 4;
        if (w <= 0 || h <= 0 || bytes > H_MEMORY_MAX_REQUEST) return;
        data = static_cast<U8*>(H_MEMORY_pvMalloc((U32)bytes));
        if (data) memset(data, 0, (size_t)bytes);
    }
    ~TextImage() {
        if (data) H_MEMORY_vFree(data);
    }
    TextImage(const TextImage&) = delete;
    TextImage& operator=(const TextImage&) = delete;

    // Returns null outside the picture, which lets put() drop such pixels silently.
    U8* at(S32 x, S32 y) {
        return x >= 0 && x < width && y >= 0 && y < height ? data + ((size_t)y * width + x) * 4 : nullptr;
    }

    void put(S32 x, S32 y, COLOR c, U8 alpha) {
        if (U8* p = at(x, y)) {
            // Channels are only shifted up to 8 bits, so a full red of 31 is stored as 248.
            p[0] = (U8)(G_COLOR_u32Red(c) * 8);
            p[1] = (U8)(G_COLOR_u32Green(c) * 4);
            p[2] = (U8)(G_COLOR_u32Blue(c) * 8);
            p[3] = alpha;
        }
    }

    void draw(BITMAP* pBmp, const POINT* pptAnchor, const POINT* pptRotateCenter, double dRotateAngle) {
        IMAGE32 img = {data, nullptr, width, height, 0};
        // Callers give the centre relative to the baseline row, which lies 32 rows up in the
        // picture. The picture's pixels are lent to the call, not handed over.
        const POINT center = {pptRotateCenter->x, pptRotateCenter->y + 32};
        G_IMAGE32_vPutRotated(pBmp, &img, pptAnchor, &center, dRotateAngle);
    }
};

// Width of the picture of a rotated text: the text in the bold (or Unicode) font of the size + 32.
S32 rotatedImageWidth(const char* pText, const FONT_DEF* pFont) {
    // A height outside the font tables gets just the margin, since there is no entry to measure
    // with.
    if (pFont->u32Height < 1 || pFont->u32Height > TTF_SIZE_161) return 32;
    const FONT_DEF* measure =
        U_WSTRING_bIsUnicodeLanguage() ? &wide_fonts[0][pFont->u32Height] : &sans_fonts[0][pFont->u32Height];
    return (S32)widthLocked(pText, measure) + 32;
}

// The defaults suit plain rotated text. The outlined variants move the pen to 2 and the baseline
// to 34, which leaves a margin to the background that starts at column 0, row 32.
struct RotateStyle {
    S32 penX = 0;
    S32 baseline = 32;
    bool ascii = false;
    bool outline = false;
    COLOR outlineColor = 0;
};

// Draws the glyphs of one font into the picture; returns the pen after them.
S32 paintGlyphs(TextImage& img, const BITMAP* pBmp, const char* pText, const FONT_DEF* pFont, COLOR colorText,
                S32 penX, S32 baseline, const RotateStyle& st) {
    int face, size;
    if (!fontInfoOf(pFont, &face, &size)) return penX;
    // Rotated text is read one byte per character even in a wide language.
    Walker w(face, size, pFont->u32Height, true, st.ascii);
    return w.walk(pText, penX, [&](S32 gx, const GlyphBits& g) {
        if (g.top >= pBmp->pixels_high) return false;
        // Pass 0 lays the outline and pass 1 the glyph over it; without an outline only pass 1
        // runs. Both passes finish for one glyph before the next begins.
        for (int pass = st.outline ? 0 : 1; pass < 2; pass++) {
            for (int r = 0; r < g.rows; r++) {
                const U8* src = g.buffer + (ptrdiff_t)r * g.pitch;
                // The picture's rows count upwards while the bitmap's run down, so the first
                // bitmap row lands on baseline + top - 1.
                const S32 y = baseline + g.top - 1 - r;
                for (int c = 0; c < g.width; c++) {
                    const U32 a = src[c];
                    if (a == 0) continue;
                    const S32 x = gx + c;
                    if (pass == 0) {
                        // Any coverage above 0, however faint, sets four opaque diagonal
                        // neighbours. The glyph's own pixels are painted later, so the outline
                        // remains visible only around them.
                        img.put(x - 1, y - 1, st.outlineColor, 255);
                        img.put(x + 1, y - 1, st.outlineColor, 255);
                        img.put(x - 1, y + 1, st.outlineColor, 255);
                        img.put(x + 1, y + 1, st.outlineColor, 255);
                        continue;
                    }
                    U8* p = img.at(x, y);
                    if (!p) continue;
                    if (st.outline && p[3]) {
                        // Over the outline or background: blend, keep it opaque.
                        const COLOR under = G_COLOR_colorFromRGB888(p[0], p[1], p[2]);
                        // Alpha never drops here: coverage 100 over an opaque outline pixel mixes
                        // the colours but keeps 255.
                        img.put(x, y, blend(colorText, under, a), p[3] > a ? p[3] : (U8)a);
                    } else {
                        // The coverage is stored as the pixel's alpha, so soft edges are kept in
                        // the picture.
                        img.put(x, y, colorText, (U8)a);
                    }
                }
            }
        }
        return true;
    });
}

// Paints background, then glyphs, into a temporary picture and finally rotates that into the
// bitmap. A null pDecimalFont means ordinary text; any other value selects the depth layout. The
// anchor is not moved.
void rotatedLocked(BITMAP* pBmp, const char* pText, POINT* pptAnchor, COLOR colorText, const FONT_DEF* pFont,
                   const FONT_DEF* pDecimalFont, const POINT* pptRotateCenter, double dRotateAngle,
                   const RotateStyle& st, bool bBackground, COLOR cBackground) {
    int face, size;
    if (!pBmp || !pText || !pptAnchor || !pptRotateCenter || !fontInfoOf(pFont, &face, &size)) return;
    FT_Size ftSize = nullptr;
    // The size itself is not used further on; a font that cannot be opened is found here, before
    // the picture is allocated.
    if (!s_ftc_Manager || FTC_Manager_LookupSize(s_ftc_Manager, &s_FontInfo[face][size].scaler, &ftSize) != 0)
        return;
    // Size 40 gives 74 rows: 32 below the baseline for descenders, the rest for the glyphs and a
    // small margin.
    TextImage img(rotatedImageWidth(pText, pFont), (S32)pFont->u32Height + 34);
    if (!img.data) return;
    if (bBackground) {
        const S32 w = (S32)G_STRING_u32GetWidth(pFont, pText) + 4;
        // The last row filled, u32Height + 33, is the top row of the picture.
        for (S32 y = 32; y <= (S32)pFont->u32Height + 33; y++)
            for (S32 x = 0; x < w; x++) img.put(x, y, cBackground, 255);
    }
    if (!pDecimalFont) {
        paintGlyphs(img, pBmp, pText, pFont, colorText, st.penX, st.baseline, st);
    } else {
        // A depth: the digits after the point in the decimal font, 6 pixels lower.
        const char* dot = strchr(pText, '.');
        const size_t whole = dot ? (size_t)(dot - pText) : strlen(pText);
        char head[256];
        // The whole part is cut to 255 characters to leave room for the terminator. For "12.7"
        // head holds "12", the point is not drawn, and "7" follows at the pen where "12" ended.
        const size_t n = whole < sizeof head - 1 ? whole : sizeof head - 1;
        memcpy(head, pText, n);
        head[n] = 0;
        const S32 x = paintGlyphs(img, pBmp, head, pFont, colorText, st.penX, st.baseline, st);
        if (dot) paintGlyphs(img, pBmp, dot + 1, pDecimalFont, colorText, x, st.baseline - 6, st);
    }
    img.draw(pBmp, pptAnchor, pptRotateCenter, dRotateAngle);
}

// The cells of the fixed-width digit layout; calls put(pen, one-character text, font) when drawing.
template <typename F>
U32 fixedLayout(const char* pText, U32 u32Height, U32 u32FontStyle, bool bDrawing, F&& put) {
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    // Set numbers as G_TRUETYPE_s32FixedDigitWidth expects them: 0 bold, 1 regular, 2 wide.
    const U32 set = wide ? 2 : u32FontStyle == 1 ? 1 : 0;
    const U32 startSize = u32Height;
    U32 curSize = startSize;
    const U32 len = U_WSTRING_u32w_strlen(pText, FALSE);
    const U32 step = wide ? 2 : 1;
    S32 pen = 0;
    bool ordinarySeen = false;
    for (U32 i = 0; i < len; i += step) {
        char one[4] = {0, 0, 0, 0};
        // The zeros left behind the character end the text for two-byte characters too.
        memcpy(one, pText + i, step);
        // A wide character counts as a digit or sign only if its high byte is 0; otherwise c is 0
        // and it takes the last branch.
        const U8 c = (U8)(wide ? (pText[i] == 0 ? pText[i + 1] : 0) : pText[i]);
        // These characters share one cell width, so the columns stay put while a value changes.
        if ((c >= '0' && c <= '9') || c == '/' || c == '-') {
            put(pen, one, selectFont(curSize, u32FontStyle));
            pen += G_TRUETYPE_s32FixedDigitWidth(set, curSize);
        } else if (c == '.' && (bDrawing || !ordinarySeen)) {
            // Taken from startSize, so a second point does not shrink the text again: 60 gives 42
            // both times. The smaller size stays in force for the digits that follow. A start size
            // of 1 gives 0, for which selectFont returns null and nothing is drawn.
            curSize = startSize * 70 / 100;
            put(pen, one, selectFont(curSize, u32FontStyle));
            pen += G_TRUETYPE_s32FixedDigitWidth(set, curSize) / 2;
        } else {
            ordinarySeen = true;
            put(pen, one, selectFont(curSize, u32FontStyle));
            pen += (S32)widthLocked(one, selectFont(startSize, u32FontStyle));
        }
    }
    return pen > 0 ? (U32)pen : 0;
}

}  // namespace

// Called by the cache manager whenever it needs a face it does not hold. The font data is used in
// place, not copied, so it must outlive the face; the built-in arrays do.
FT_Error G_TRUETYPE_FaceRequester(FTC_FaceID face_id, FT_Library library, FT_Pointer, FT_Face* aface) {
    FontFaceDescriptor* d = nullptr;
    for (auto& desc : s_FontFaceDesciptor) {
        if (face_id == &desc) d = &desc;
    }
    if (!d) {
        log_me("Unknown face id: %p", face_id);
        return 1;
    }
    if (!d->face) {
        FT_Error e = FT_New_Memory_Face(library, d->pData, d->nSize, 0, &d->face);
        if (e) {
            d->face = nullptr;
            return e;
        }
    }
    // The cache releases what it is given; the descriptor keeps a reference, so faces stay loaded.
    FT_Reference_Face(d->face);
    *aface = d->face;
    if (d == &s_FontFaceDesciptor[FACE_WIDE]) return FT_Select_Charmap(d->face, FT_ENCODING_UNICODE);
    return 0;
}

BOOLEAN G_TRUETYPE_bInit(void) {
    TextLock lock;
    if (s_bInitDone) return s_bInitResult;
    s_bInitDone = true;
    const bool domestic = MODEL_bDomesticModel();
    // Domestic models go without the wide face; its fonts then keep a null record and are neither
    // drawn nor measured.
    const int faces = domestic ? 2 : 3;
    s_FontFaceDesciptor[FACE_BOLD] = {tessix_font_bold, (S32)lengthOf(tessix_font_bold, tessix_font_bold_end),
                                      nullptr};
    s_FontFaceDesciptor[FACE_REGULAR] = {
        tessix_font_regular, (S32)lengthOf(tessix_font_regular, tessix_font_regular_end), nullptr};
    s_FontFaceDesciptor[FACE_WIDE] = {tessix_font_wide, (S32)lengthOf(tessix_font_wide, tessix_font_wide_end),
                                      nullptr};
    FONT_DEF* rows[FACE_COUNT] = {sans_fonts[0], sans_fonts[1], wide_fonts[0]};
    // Pixel size for each size number: 44 gives 60 and 100 gives 136.
    for (U32 i = 0; i < TTF_SIZE_COUNT; i++) s_s32Heights[i] = (S32)(i * 60 / 44);
    for (int f = 0; f < faces; f++) {
        for (U32 i = 0; i < TTF_SIZE_COUNT; i++) {
            FontInfo& fi = s_FontInfo[f][i];
            fi.scaler.face_id = &s_FontFaceDesciptor[f];
            fi.scaler.width = fi.scaler.height = (FT_UInt)s_s32Heights[i];
            // Makes width and height count whole pixels, so the resolutions are not used.
            fi.scaler.pixel = 1;
            fi.scaler.x_res = fi.scaler.y_res = 0;
            fi.imageType.face_id = &s_FontFaceDesciptor[f];
            fi.imageType.width = fi.imageType.height = (FT_UInt)s_s32Heights[i];
            // Makes the caches keep rendered coverage bitmaps instead of outlines; glyphBits
            // accepts nothing else.
            fi.imageType.flags = FT_LOAD_RENDER;
            rows[f][i] = FONT_DEF{};
            rows[f][i].pu8TTFdata = &fi;
            // The size number, not the pixel size: font 44 has u32Height 44 but is rendered at 60
            // pixels. Spacing and the rotated picture are calculated from it.
            rows[f][i].u32Height = i;
        }
    }
    // Each step needs the one before it, and the chain stops at the first failure.
    const bool ok = newLibrary(&s_FontLibrary) &&
                    FTC_Manager_New(s_FontLibrary, faces, kCachedSizes, kCachedBytes,
                                    G_TRUETYPE_FaceRequester, nullptr, &s_ftc_Manager) == 0 &&
                    FTC_SBitCache_New(s_ftc_Manager, &s_sbits_cache) == 0 &&
                    FTC_CMapCache_New(s_ftc_Manager, &s_cmap_cache) == 0 &&
                    FTC_ImageCache_New(s_ftc_Manager, &s_image_cache) == 0;
    if (!ok) {
        // The helpers test this pointer, so clearing it turns later text calls into no-ops.
        s_ftc_Manager = nullptr;
        return s_bInitResult = FALSE;
    }
    for (int f = 0; f < faces; f++) {
        for (U32 i = 0; i < TTF_SIZE_COUNT; i++) {
            FT_Size size = nullptr;
            // A size that cannot be opened, such as 0, keeps its metrics at zero.
            if (FTC_Manager_LookupSize(s_ftc_Manager, &s_FontInfo[f][i].scaler, &size) != 0) continue;
            // FreeType's metrics are in 1/64 pixel. u32Ascender receives the full line height, and
            // the descender, negative in FreeType, is stored as a positive number: -640 becomes
            // 10.
            rows[f][i].u32Ascender = (U32)(size->metrics.height / 64);
            rows[f][i].u32Descender = (U32)(-(size->metrics.descender / 64));
            rows[f][i].u32MaxWidth = (U32)(size->metrics.max_advance / 64);
        }
    }
    s_bFixedWide = U_WSTRING_bIsUnicodeLanguage();
    s_bFixedDomestic = domestic;
    return s_bInitResult = TRUE;
}

U32 G_TRUETYPE_u32FreeTypeBlocks(void) {
    return s_u32FreeTypeBlocks.load(std::memory_order_relaxed);
}

// Drops the cached sizes and glyphs, which are rebuilt on next use. The faces stay open through
// the reference held by their descriptors.
void G_TRUETYPE_vFlushCaches(void) {
    TextLock lock;
    if (s_ftc_Manager) FTC_Manager_Reset(s_ftc_Manager);
}

U32 G_TRUETYPE_M_u32GetWidth(const char* pText, const FONT_DEF* pFontPtr) {
    TextLock lock;
    return widthLocked(pText, pFontPtr);
}

void G_TRUETYPE_M_vPut(BITMAP* pBmp, const char* pText, POINT* pAnchor, COLOR colorText,
                       const FONT_DEF* pFontPtr) {
    TextLock lock;
    putLocked(pBmp, pText, pAnchor, colorText, pFontPtr);
}

void G_TRUETYPE_M_vPutRotated(BITMAP* pBmp, const char* pText, POINT* pptAnchor, COLOR colorText,
                              const FONT_DEF* pFontPtr, const POINT* pptRotateCenter, double dRotateAngle) {
    TextLock lock;
    rotatedLocked(pBmp, pText, pptAnchor, colorText, pFontPtr, nullptr, pptRotateCenter, dRotateAngle,
                  RotateStyle(), false, 0);
}

// Any value other than 1 or 2 selects map 0. A walker reads the map once when it is created, so a
// change never takes effect in the middle of a text.
void G_TRUETYPE_vSelectFontSet(int nSelectSet) {
    s_nCharmap = (nSelectSet == 1 || nSelectSet == 2) ? nSelectSet : 0;
}

void G_TRUETYPE_vSetASCIIMode(BOOLEAN bASCII) {
    s_bASCII = bASCII;
}

U32 G_TRUETYPE_u32GetWidth(const char* pText, U32 u32Size, U32 u32FontStyle) {
    TextLock lock;
    return widthLocked(pText, selectFont(u32Size, u32FontStyle));
}

// Unlike G_TRUETYPE_M_vPut this leaves the anchor where it was. The flag is changed only while the
// lock is held, so no other thread's text sees it cleared.
void G_TRUETYPE_vPut(BITMAP* pBmp, const char* pText, POINT* pAnchor, COLOR colorText, U32 u32Height,
                     U32 u32FontStyle) {
    TextLock lock;
    const FONT_DEF* font = selectFont(clampWideSize(u32Height), u32FontStyle);
    s_bMove = false;
    putLocked(pBmp, pText, pAnchor, colorText, font);
    s_bMove = true;
}

void G_TRUETYPE_vPutRotated(BITMAP* pBmp, const char* pText, const POINT* pptAnchor,
                            const POINT* pptRotateCenter, double dRotateAngle, COLOR colorText, U32 u32Height,
                            U32 u32FontStyle) {
    TextLock lock;
    // A local copy keeps the caller's anchor const; a null anchor is passed on as null and draws
    // nothing.
    POINT anchor = pptAnchor ? *pptAnchor : POINT{0, 0};
    rotatedLocked(pBmp, pText, pptAnchor ? &anchor : nullptr, colorText, selectFont(u32Height, u32FontStyle),
                  nullptr, pptRotateCenter, dRotateAngle, RotateStyle(), false, 0);
}

void G_TRUETYPE_vPutNumWidthFixed(BITMAP* pBmp, const char* pText, POINT* pAnchor, COLOR colorText,
                                  U32 u32Height, U32 u32FontStyle) {
    if (!pText || !pAnchor) return;
    TextLock lock;
    const U32 size = clampWideSize(u32Height);
    s_bMove = false;
    fixedLayout(pText, size, u32FontStyle, true, [&](S32 pen, const char* one, const FONT_DEF* font) {
        // Each character has its own anchor, so one that starts outside the clip rectangle's sides
        // is left out while the others are still placed in their cells.
        POINT at = {pAnchor->x + pen, pAnchor->y};
        putLocked(pBmp, one, &at, colorText, font);
    });
    s_bMove = true;
}

U32 G_TRUETYPE_u32GetWidthNumWidthFixed(const char* pText, U32 u32Height, U32 u32FontStyle) {
    if (!pText) return 0;
    TextLock lock;
    // The empty callback leaves only the pen arithmetic.
    return fixedLayout(pText, u32Height, u32FontStyle, false, [](S32, const char*, const FONT_DEF*) {});
}

// Width of the cell for a digit, taken from the character 0 and measured once per set and size.
S32 G_TRUETYPE_s32FixedDigitWidth(U32 u32Set, U32 u32Size) {
    if (u32Set > 2 || u32Size < 1 || u32Size > TTF_SIZE_161) return 0;
    TextLock lock;
    // Returns before the flag is set, so a call made ahead of set-up does not fix the width at 0
    // for good.
    if (!s_bInitDone || !s_bInitResult || (u32Set == 2 && s_bFixedDomestic)) return 0;
    if (!s_bFixedWidthKnown[u32Set][u32Size]) {
        const FONT_DEF* src = s_bFixedWide ? wide_fonts[0] : u32Set == 1 ? sans_fonts[1] : sans_fonts[0];
        s_s32FixedWidths[u32Set][u32Size] = (S32)widthLocked("0", &src[u32Size]);
        s_bFixedWidthKnown[u32Set][u32Size] = true;
    }
    return s_s32FixedWidths[u32Set][u32Size];
}

void vDrawRotateText(BITMAP* pBmp, const char* pText, POINT* pptAnchor, COLOR colorText,
                     const FONT_DEF* pFontPtr, const POINT* pptRotateCenter, double dRotateAngle,
                     S32 s32OutLineThickness, COLOR cOutLineColor, BOOLEAN bHasBackGround,
                     COLOR cBackGroundColor) {
    TextLock lock;
    RotateStyle st;
    st.penX = 2;
    st.baseline = 34;
    st.ascii = s_bASCII.load(std::memory_order_relaxed);
    // Only the sign of the thickness counts; the outline is one pixel wide whatever the value.
    st.outline = s32OutLineThickness > 0;
    st.outlineColor = cOutLineColor;
    rotatedLocked(pBmp, pText, pptAnchor, colorText, pFontPtr, nullptr, pptRotateCenter, dRotateAngle, st,
                  bHasBackGround, cBackGroundColor);
}

void vDrawRotateDepth(BITMAP* pBmp, const char* pText, POINT* pptAnchor, COLOR colorText,
                      const FONT_DEF* pFontPtr, const FONT_DEF* pDecimalFontPtr, const POINT* pptRotateCenter,
                      double dRotateAngle, S32 s32OutLineThickness, COLOR cOutLineColor,
                      BOOLEAN bHasBackGround, COLOR cBackGroundColor) {
    TextLock lock;
    RotateStyle st;
    st.penX = 2;
    st.baseline = 34;
    st.ascii = s_bASCII.load(std::memory_order_relaxed);
    st.outline = s32OutLineThickness > 0;
    st.outlineColor = cOutLineColor;
    // Falling back to the main font keeps the argument non-null, so the depth layout with its
    // lowered decimals is still used.
    rotatedLocked(pBmp, pText, pptAnchor, colorText, pFontPtr, pDecimalFontPtr ? pDecimalFontPtr : pFontPtr,
                  pptRotateCenter, dRotateAngle, st, bHasBackGround, cBackGroundColor);
}

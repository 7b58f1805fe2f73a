/*
 * Loads bitmap fonts from a folder and paints text with them into a paletted bitmap.
 * TextImagesInit reads the list of sizes and file names, then TextChangeFontSize loads the glyph
 * directory and pixels for one size. TextRender measures the text, adds its colours to the palette
 * and hands placement to DrawText, which paints the glyphs pixel by pixel. The TextImages
 * structure owns both the font list and the glyph pixels until TextImagesDestroy. A null
 * pGlyphData means that no font is loaded, and drawing then does nothing.
 */
#include "lakechart/text_images.h"

#include <stdio.h>
#include <string.h>

#include "lakechart/cl_byteorder.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_coords.h"

namespace {

constexpr int kDirectoryEntryBytes = 16;

// Codes 32 to 127 map to slots 1 to 96, so 'A' (65) lands in slot 34. Every other code shares slot
// 0.
int slotOf(unsigned char code) {
    return code >= 32 && code <= 127 ? code - 31 : 0;
}

// The glyph table itself is not cleared, so it may be read only while pGlyphData is set.
void freeGlyphs(TextImages* images) {
    if (images->pGlyphData) cl_free(images->pGlyphData);
    images->pGlyphData = nullptr;
    images->u8CurrentSize = 0;
}

// Counting '\r' as blank keeps it out of the name when the list has CRLF line ends.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// "%ld ,%s": the size, blanks, a comma, blanks and the name up to the next blank. False when the
// line does not give both; a name of 128 bytes or more is stored empty.
bool parseLine(const char* line, FontSizeEntry* entry) {
    long size = 0;
    // %n is not counted in sscanf's result, so a missing comma shows only by at keeping its -1.
    int at = -1;
    if (sscanf(line, "%ld ,%n", &size, &at) < 1 || at < 0) return false;
    const char* name = line + at;
    while (*name && isBlank(*name)) name++;
    size_t n = 0;
    while (name[n] && !isBlank(name[n])) n++;
    if (n == 0) return false;
    entry->size = (int)size;
    // Such a line still passes, so one long name does not reject the whole list; choosing that
    // size later gives clError_FontFileMissing.
    if (n >= sizeof entry->name) {
        entry->name[0] = '\0';
    } else {
        memcpy(entry->name, name, n);
        entry->name[n] = '\0';
    }
    return true;
}

// The whole file into a new NUL-terminated block.
ClError readText(FILE* f, char** text) {
    if (db_fseek(f, 0, SEEK_END) != 0) return clError_FontFileIo;
    const long size = db_ftell(f);
    if (size < 0) return clError_FontFileIo;
    if (size == 0) return clError_FontFileEmpty;
    if (db_fseek(f, 0, SEEK_SET) != 0) return clError_FontFileIo;
    char* buffer = static_cast<char*>(cl_malloc((size_t)size + 1));
    if (!buffer) return clError_TextMemAlloc;
    if (db_fread(buffer, 0, (int)size, f) != size) {
        cl_free(buffer);
        return clError_FontFileIo;
    }
    buffer[size] = '\0';
    // A leading NUL counts as empty too, which guarantees readFontList at least one line. On
    // success the caller owns the block.
    if (buffer[0] == '\0') {
        cl_free(buffer);
        return clError_FontFileEmpty;
    }
    *text = buffer;
    return clError_Success;
}

// The first pass counts lines and turns each newline into a NUL, and the second walks the
// resulting strings. A final newline adds no line, but a blank line in between fails parseLine and
// rejects the list. The images structure is written only on success.
ClError readFontList(TextImages* images, char* text) {
    int lines = 0;
    for (char* p = text; *p;) {
        char* end = strchr(p, '\n');
        lines++;
        if (!end) break;
        *end = '\0';
        p = end + 1;
    }
    FontSizeEntry* table = static_cast<FontSizeEntry*>(cl_malloc((size_t)lines * sizeof(FontSizeEntry)));
    if (!table) return clError_MemAlloc;
    memset(table, 0, (size_t)lines * sizeof(FontSizeEntry));
    const char* line = text;
    for (int i = 0; i < lines; i++, line += strlen(line) + 1) {
        if (!parseLine(line, &table[i])) {
            cl_free(table);
            return clError_FontFileInvalid;
        }
    }
    images->pFonts = table;
    images->nFonts = lines;
    return clError_Success;
}

// The font file's directory and glyph data: 0, or the error with nothing allocated.
ClError readFontFile(FILE* f, TextImages* images) {
    if (db_fseek(f, 0, SEEK_END) != 0) return clError_FontFileIo;
    const long fileSize = db_ftell(f);
    if (fileSize < 8 || db_fseek(f, 0, SEEK_SET) != 0) return clError_FontFileIo;
    const S32 length = cl_freadS32(f);
    const S32 n = cl_freadS32(f);
    // The length field counts everything after itself: the count, the directory and the pixels.
    // Two glyphs with 100 pixel bytes give 4 + 32 + 100 = 136, so the file must hold at least 140
    // bytes.
    if ((long)length > fileSize - 4) return clError_FontFileIo;
    if (length < 4 || n < 0 || (long long)n * kDirectoryEntryBytes > (long long)length - 4) return clError_FontFileInvalid;
    const int directoryBytes = n * kDirectoryEntryBytes;
    const int dataBytes = length - 4 - directoryBytes;
    U8* image = static_cast<U8*>(cl_malloc((size_t)length));
    if (!image) return clError_TextMemAlloc;
    ClError result = clError_Success;
    if ((directoryBytes > 0 && db_fread(image, 0, directoryBytes, f) != directoryBytes) ||
        (dataBytes > 0 && db_fread(image + directoryBytes, 0, dataBytes, f) != dataBytes))
        result = clError_FontFileIo;
    TextGlyph glyphs[97];
    memset(glyphs, 0, sizeof glyphs);
    // Directory offsets count from the start of the file. With two entries the pixels begin at 8 +
    // 32 = 40, so a stored offset of 40 becomes 0.
    const long long dataStart = 8 + (long long)directoryBytes;
    for (int i = 0; result == clError_Success && i < n; i++) {
        S32 entry[4];
        for (int k = 0; k < 4; k++) {
            const U8* p = image + i * kDirectoryEntryBytes + 4 * k;
            // Assembled byte by byte as little-endian, so neither the host's byte order nor
            // alignment matters.
            entry[k] = (S32)((U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24);
        }
        const long long offset = entry[1] - dataStart, width = entry[2], height = entry[3];
        // The operands are 64-bit, so the product of two large S32 sizes cannot overflow and slip
        // past the limit.
        if (offset < 0 || width < 0 || height < 0 || offset + width * height > dataBytes) {
            result = clError_FontFileInvalid;
            break;
        }
        const int slot = entry[0] >= 32 && entry[0] <= 127 ? entry[0] - 31 : 0;
        // A later entry for the same slot replaces the earlier one. Code 0 marks a slot as absent
        // when drawing.
        glyphs[slot] = {entry[0], (int)offset, (int)width, (int)height};
    }
    U8* data = nullptr;
    if (result == clError_Success) {
        // At least one byte is allocated, because a font without pixels must still have a non-null
        // pGlyphData to count as loaded.
        data = static_cast<U8*>(cl_malloc(dataBytes > 0 ? (size_t)dataBytes : 1));
        if (!data) result = clError_TextMemAlloc;
    }
    if (data) {
        if (dataBytes > 0) memcpy(data, image + directoryBytes, (size_t)dataBytes);
        memcpy(images->glyphs, glyphs, sizeof glyphs);
        images->pGlyphData = data;
    }
    cl_free(image);
    return result;
}

struct Ink {
    ClPaletteBitmap* bitmap;
    U8 index;
    // Clips to the bitmap, so callers may pass any coordinates. The 64-bit parameters keep far-off
    // positions from wrapping back into range.
    void set(long long x, long long y) const {
        if (x >= 0 && y >= 0 && x < bitmap->width && y < bitmap->height)
            bitmap->pixels[y * bitmap->width + x] = index;
    }
};

}  // namespace

// The structure is overwritten without being freed, so it must not own blocks from an earlier
// load. The folder is joined as it stands and has to end with its separator. On failure everything
// loaded so far is released.
ClError TextImagesInit(TextImages* images, const char* folder, int size) {
    memset(images, 0, sizeof *images);
    char path[128];
    const int n = snprintf(path, sizeof path, "%sfonts.txt", folder);
    if (n < 0 || n >= (int)sizeof path) return clError_FontFileMissing;
    FILE* f = db_fopen(path, "rb");
    if (!f) return clError_FontFileIo;
    char* text = nullptr;
    ClError result = readText(f, &text);
    db_fclose(f);
    if (result == clError_Success) {
        result = readFontList(images, text);
        cl_free(text);
    }
    if (result == clError_Success) result = TextChangeFontSize(images, folder, size);
    if (result != clError_Success) TextImagesDestroy(images);
    return result;
}

// The old glyphs go before the new ones are looked up, so a failure leaves no font loaded, though
// the list remains for another try. If a size is listed twice, the first entry is used.
ClError TextChangeFontSize(TextImages* images, const char* folder, int size) {
    if (images->pGlyphData && size == images->u8CurrentSize) return clError_Success;
    freeGlyphs(images);
    const FontSizeEntry* entry = nullptr;
    for (int i = 0; i < images->nFonts && !entry; i++)
        if (images->pFonts[i].size == size) entry = &images->pFonts[i];
    if (!entry || !entry->name[0]) return clError_FontFileMissing;
    char path[128];
    const int n = snprintf(path, sizeof path, "%s%s", folder, entry->name);
    if (n < 0 || n >= (int)sizeof path) return clError_FontFileMissing;
    FILE* f = db_fopen(path, "rb");
    if (!f) return clError_FontFileIo;
    const ClError result = readFontFile(f, images);
    db_fclose(f);
    if (result == clError_Success) images->u8CurrentSize = (U8)size;
    return result;
}

bool TextImagesAreValid(const TextImages* images) {
    return images && images->pGlyphData;
}

// Pointers are nulled after freeing, so a second call does nothing. The structure must have been
// initialised first.
void TextImagesDestroy(TextImages* images) {
    freeGlyphs(images);
    if (images->pFonts) cl_free(images->pFonts);
    images->pFonts = nullptr;
    images->nFonts = 0;
}

void DrawText(const TextImages* images, int anchorX, int anchorY, ClPaletteBitmap* bitmap, int x, int y,
              int angle, const char* text, int length, int colourIndex) {
    if (!TextImagesAreValid(images) || !bitmap->pixels) return;
    const Ink ink{bitmap, (U8)colourIndex};
    const int a = FxAngleFromDegrees(angle);
    const long long c = FxCos(a), s = FxSin(a);
    long long top = y;
    for (int start = 0; start < length;) {
        int end = start;
        int lineHeight = 0;
        for (; end < length && text[end] != '\n'; end++) {
            const TextGlyph& g = images->glyphs[slotOf((unsigned char)text[end])];
            if (g.code && g.height > lineHeight) lineHeight = g.height;
        }
        top -= lineHeight;
        long long pen = x;
        for (int i = start; i < end; i++) {
            const TextGlyph& g = images->glyphs[slotOf((unsigned char)text[i])];
            if (!g.code) continue;
            // The pen advances before the empty-image test, so a glyph with width but no height
            // still leaves its gap.
            pen += g.width;
            // An empty image has no pixels to walk, however tall or wide the directory says it is.
            if (g.width == 0 || g.height == 0) continue;
            const long long left = pen - g.width;
            const U8* pixels = images->pGlyphData + g.offset;
            for (int row = 0; row < g.height; row++) {
                for (int col = 0; col < g.width; col++) {
                    // Zero bytes are ink; all others are transparent.
                    if (pixels[row * g.width + col] != 0) continue;
                    const long long px = left + col, py = top + row;
                    if (angle == 0) {
                        ink.set(px, py);
                        continue;
                    }
                    const long long dx = px - anchorX, dy = py - anchorY;
                    // Rotation about the anchor in 1/256 pixel, with 128 added to round. With
                    // anchorX 10, dx 3, dy 0 and c 181, X is 2560 + 128 + 543 = 3231: column 12,
                    // remainder 159. As that is at least 128, column 13 is painted too, which
                    // helps close gaps between rotated pixels.
                    const long long X = (long long)anchorX * 256 + 128 + dx * c - dy * s;
                    const long long Y = (long long)anchorY * 256 + 128 + dx * s + dy * c;
                    const bool right = (X & 255) >= 128, up = (Y & 255) >= 128;
                    ink.set(X >> 8, Y >> 8);
                    if (right) ink.set((X >> 8) + 1, Y >> 8);
                    if (up) ink.set(X >> 8, (Y >> 8) + 1);
                    if (right && up) ink.set((X >> 8) + 1, (Y >> 8) + 1);
                }
            }
        }
        start = end + 1;
    }
}

void TextRender(TextImages* images, ClPaletteBitmap* bitmap, const char* text, int length, int centred, int x,
                int y, int angle, int, int colour, int halo) {
    if (!TextImagesAreValid(images) || !bitmap || !text) return;
    int colourIndex;
    PaletteColorAdd(&bitmap->palette, colour & 0xFFFFFF, &colourIndex);
    // Measures by the same rules as DrawText, so the block size matches what is painted. The last
    // line has no newline to add its height, so that is added below.
    long long total = 0, lineHeight = 0, lineWidth = 0, width = 0;
    for (int i = 0; i < length; i++) {
        if (text[i] == '\n') {
            total += lineHeight;
            if (lineWidth > width) width = lineWidth;
            lineHeight = lineWidth = 0;
            continue;
        }
        const TextGlyph& g = images->glyphs[slotOf((unsigned char)text[i])];
        if (!g.code) continue;
        if (g.height > lineHeight) lineHeight = g.height;
        lineWidth += g.width;
    }
    if (lineWidth > width) width = lineWidth;
    const long long half = (total + lineHeight) >> 1;
    // Flips y to upward rows and centres the block on it. With height 200, y 50 and two lines of
    // 12, base is 150 and top 162, so the text fills rows 138 to 161.
    const int base = bitmap->height - y;
    const int top = (int)(base + half);
    // The block is centred by its widest line; shorter lines still start at the same left edge.
    const int startX = centred ? (int)(x - (width >> 1)) : x;
    // Zero means no halo, yet the mask drops the high bits, so 0x1000000 gives a black one.
    if (halo) {
        int haloIndex;
        PaletteColorAdd(&bitmap->palette, halo & 0xFFFFFF, &haloIndex);
        // Four copies, each one pixel off, are painted before the text so that it covers their
        // middle. The anchor stays put, so the shifts rotate with the text.
        const int shifts[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : shifts)
            DrawText(images, x, base, bitmap, startX + d[0], top + d[1], angle, text, length, haloIndex);
    }
    DrawText(images, x, base, bitmap, startX, top, angle, text, length, colourIndex);
}

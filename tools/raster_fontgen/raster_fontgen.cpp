// Rasterises the raster graphics library's six bitmap fonts from a TrueType face (DejaVu Sans
// Mono) into the library's glyph table format and writes them as a C++ source file.
//
//   raster_fontgen FACE.ttf OUTPUT.cpp [--dump]
//
// Table: 257 little-endian 32-bit offsets (codes 0..255, then 0xFFFFFFFF), then the glyphs:
// one width byte and PixHeight rows of (PixWidth + 7) / 8 bytes, bottom row first, bit 0 of a
// row's first byte its leftmost pixel. Codes without a glyph share the first, blank glyph.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct FontSpec {
    const char* symbol;
    int width;
    int height;
    int descender;
    bool sounding;  // digits and signs only
};

const FontSpec kFonts[] = {
    {"fnt_aucZadavezor06x09", 6, 9, 2, true},          {"fnt_aucZadavezor06x11", 6, 11, 2, false},
    {"fnt_aucZadavezor09x15", 9, 15, 3, false},        {"fnt_aucZadavezor12x17_OldEy", 12, 17, 4, true},
    {"fnt_aucZadavezor12x21_OldEy", 12, 21, 4, false}, {"fnt_aucZadavezor18x29_OldEy", 18, 29, 6, false},
};

std::vector<int> drawnCodes(bool sounding) {
    std::vector<int> codes;
    if (sounding) {
        for (int c = '0'; c <= '9'; ++c) codes.push_back(c);
        for (int c : {(int)'+', (int)'-', (int)'.', (int)':', 127}) codes.push_back(c);
        std::sort(codes.begin(), codes.end());
        return codes;
    }
    codes = {24, 25};
    for (int c = 33; c <= 127; ++c) codes.push_back(c);
    for (int c : {130, 138, 140, 154, 156}) codes.push_back(c);
    for (int c = 161; c <= 165; ++c) codes.push_back(c);
    for (int c : {167, 169, 176, 177, 181, 182}) codes.push_back(c);
    for (int c = 191; c <= 255; ++c) codes.push_back(c);
    return codes;
}

// The 8-bit code set: Latin-1 above 159, a few Windows-1252 letters below, arrows at 24 and 25
// and a degree sign at 127.
unsigned long unicodeOf(int code) {
    switch (code) {
        case 24:
            return 0x2191;
        case 25:
            return 0x2193;
        case 127:
            return 0x00B0;
        case 130:
            return 0x201A;
        case 138:
            return 0x0160;
        case 140:
            return 0x0152;
        case 154:
            return 0x0161;
        case 156:
            return 0x0153;
        default:
            return (unsigned long)code;
    }
}

struct Cell {
    int width, height, descender, rowsize;
    std::vector<uint8_t> bytes;  // width byte + rows
};

bool renderAt(FT_Face face, unsigned long uc, int sx, int sy) {
    if (FT_Set_Pixel_Sizes(face, sx, sy)) return false;
    return FT_Load_Char(face, uc, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0;
}

// Whether the rendered glyph fits the cell (ascent rows above the baseline, descender below).
bool fits(FT_Face face, const Cell& cell, bool checkWidth) {
    const FT_GlyphSlot g = face->glyph;
    const int ascent = cell.height - cell.descender;
    const int top = g->bitmap_top, bottom = g->bitmap_top - (int)g->bitmap.rows;
    if (g->bitmap.rows > 0 && (top > ascent || bottom < -cell.descender)) return false;
    if (checkWidth && (int)g->bitmap.width > cell.width) return false;
    return true;
}

std::vector<uint8_t> blit(FT_Face face, const Cell& cell) {
    std::vector<uint8_t> out(1 + cell.height * cell.rowsize, 0);
    out[0] = (uint8_t)cell.width;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    int left = g->bitmap_left;
    if (left + (int)bm.width > cell.width) left = cell.width - (int)bm.width;
    if (left < 0) left = 0;
    for (unsigned br = 0; br < bm.rows; ++br) {
        const int i = cell.descender + g->bitmap_top - 1 - (int)br;
        if (i < 0 || i >= cell.height) continue;
        for (unsigned bc = 0; bc < bm.width; ++bc) {
            const uint8_t* src = bm.buffer + (ptrdiff_t)br * bm.pitch;
            if (!(src[bc / 8] & (0x80 >> (bc % 8)))) continue;
            const int j = left + (int)bc;
            if (j < 0 || j >= cell.width) continue;
            out[1 + i * cell.rowsize + j / 8] |= (uint8_t)(1 << (j % 8));
        }
    }
    return out;
}

// The largest size at which the reference glyphs fit the cell.
int baseSize(FT_Face face, const Cell& cell, bool sounding) {
    const char* refs = sounding ? "0123456789+-:" : "0HMWdgjpy";
    for (int px = cell.height * 2; px >= 4; --px) {
        bool ok = true;
        for (const char* p = refs; *p && ok; ++p) {
            if (!renderAt(face, (unsigned char)*p, px, px)) return -1;
            ok = fits(face, cell, true) && (face->glyph->advance.x >> 6) <= cell.width;
        }
        if (ok) return px;
    }
    return -1;
}

void dumpGlyph(const Cell& cell, const std::vector<uint8_t>& g, int code) {
    std::printf("code %d\n", code);
    for (int i = cell.height - 1; i >= 0; --i) {
        for (int j = 0; j < cell.width; ++j)
            std::putchar((g[1 + i * cell.rowsize + j / 8] >> (j % 8)) & 1 ? '#' : '.');
        std::putchar('\n');
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FACE.ttf OUTPUT.cpp [--dump]\n", argv[0]);
        return 2;
    }
    const bool dump = argc > 3 && std::strcmp(argv[3], "--dump") == 0;
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, argv[1], 0, &face)) {
        std::fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
        return 1;
    }
    std::string text =
        "// Generated at build time by tools/raster_fontgen from DejaVu Sans Mono; do not edit.\n"
        "#include \"graphics/raster/fonts/fnt_tables.h\"\n";
    int status = 0;
    for (const FontSpec& spec : kFonts) {
        Cell cell{spec.width, spec.height, spec.descender, (spec.width + 7) / 8, {}};
        const int px = baseSize(face, cell, spec.sounding);
        if (px < 0) {
            std::fprintf(stderr, "%s: no size fits %s\n", argv[0], spec.symbol);
            status = 1;
            break;
        }
        std::vector<uint8_t> table(4 * 257, 0);
        std::vector<uint32_t> offsets(256, 4 * 257);
        std::vector<uint8_t> blank(1 + cell.height * cell.rowsize, 0);
        blank[0] = (uint8_t)cell.width;
        table.insert(table.end(), blank.begin(), blank.end());
        for (int code : drawnCodes(spec.sounding)) {
            const unsigned long uc = unicodeOf(code);
            if (FT_Get_Char_Index(face, uc) == 0) {
                std::fprintf(stderr, "%s: U+%04lX missing for code %d\n", argv[0], uc, code);
                status = 1;
                break;
            }
            // Glyphs taller or wider than the cell (accented capitals) are scaled down on that
            // axis only, so the accent stays.
            int sx = px, sy = px;
            while (renderAt(face, uc, sx, sy) && !fits(face, cell, true) && sx > 3 && sy > 3) {
                if (!fits(face, cell, false)) --sy;
                if ((int)face->glyph->bitmap.width > cell.width) --sx;
            }
            const std::vector<uint8_t> g = blit(face, cell);
            if (dump) dumpGlyph(cell, g, code);
            offsets[code] = (uint32_t)table.size();
            table.insert(table.end(), g.begin(), g.end());
        }
        if (status) break;
        for (int i = 0; i < 256; ++i)
            for (int b = 0; b < 4; ++b) table[4 * i + b] = (uint8_t)(offsets[i] >> (8 * b));
        for (int b = 0; b < 4; ++b) table[4 * 256 + b] = 0xFF;
        char line[64];
        std::snprintf(line, sizeof line, "\n// %d x %d cell, rendered at %d pixels\n", spec.width,
                      spec.height, px);
        text += line;
        text += "extern const UCHAR " + std::string(spec.symbol) + "[] = {";
        for (size_t i = 0; i < table.size(); ++i) {
            std::snprintf(line, sizeof line, "%s0x%02X,", i % 20 == 0 ? "\n    " : " ", table[i]);
            text += line;
        }
        text += "\n};\n";
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    if (status) return status;
    FILE* f = std::fopen(argv[2], "w");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}

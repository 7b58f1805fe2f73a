#pragma once
// Text test set-up and an independent FreeType rendering of the built-in faces, glyph by glyph,
// to check what the text code measures and draws.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <vector>

#include "base/u_wstring.h"
#include "fixtures/test_runtime.h"
#include "graphics/g_truetype.h"
#include "runtime/h_database.h"

extern "C" const U8 tessix_font_bold[], tessix_font_bold_end[];
extern "C" const U8 tessix_font_regular[], tessix_font_regular_end[];
extern "C" const U8 tessix_font_wide[], tessix_font_wide_end[];

namespace tessix_test {

enum class Face { Bold, Regular, Wide };

inline void SetLanguage(U32 lang) {
    H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), lang, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    U_WSTRING_vUpdateCurrentLanguage();
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        vInitRuntime();
        H_DATABASE_vInit();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        // Tests of one program share the process-wide text modes.
        SetLanguage(0);
        G_TRUETYPE_vSelectFontSet(0);
        G_TRUETYPE_vSetASCIIMode(FALSE);
    }
    // A test that changed the language or the coding leaves the defaults behind for the next.
    void TearDown() override {
        SetLanguage(0);
        G_TRUETYPE_vSelectFontSet(0);
        G_TRUETYPE_vSetASCIIMode(FALSE);
    }
};

struct RefGlyph {
    int width = 0, rows = 0, top = 0;
    std::vector<U8> coverage;  // rows top first
    U8 At(int x, int r) const { return coverage[(size_t)r * width + x]; }
};

// The face at a nominal size, loaded straight from the built-in data.
class RefFace {
public:
    RefFace(Face f, U32 size) : m_size(size) {
        const U8* b = f == Face::Bold      ? tessix_font_bold
                      : f == Face::Regular ? tessix_font_regular
                                           : tessix_font_wide;
        const U8* e = f == Face::Bold      ? tessix_font_bold_end
                      : f == Face::Regular ? tessix_font_regular_end
                                           : tessix_font_wide_end;
        FT_Init_FreeType(&m_lib);
        FT_New_Memory_Face(m_lib, b, (FT_Long)(e - b), 0, &m_face);
        FT_Set_Pixel_Sizes(m_face, size * 60 / 44, size * 60 / 44);
    }
    ~RefFace() {
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_lib);
    }
    RefFace(const RefFace&) = delete;
    RefFace& operator=(const RefFace&) = delete;

    FT_Face face() const { return m_face; }
    bool Has(U32 code) const { return FT_Get_Char_Index(m_face, code) != 0; }
    RefGlyph Glyph(U32 code) const {
        RefGlyph g;
        if (FT_Load_Char(m_face, code, FT_LOAD_RENDER) != 0) return g;
        const FT_Bitmap& bm = m_face->glyph->bitmap;
        g.width = (int)bm.width;
        g.rows = (int)bm.rows;
        g.top = m_face->glyph->bitmap_top;
        for (unsigned r = 0; r < bm.rows; r++)
            for (unsigned c = 0; c < bm.width; c++) g.coverage.push_back(bm.buffer[r * bm.pitch + c]);
        return g;
    }
    // The advance the text code gives a glyph: bitmap width + size / 64 + 1.
    S32 Advance(U32 code) const { return Has(code) ? Glyph(code).width + (S32)(m_size / 64 + 1) : 0; }
    S32 Kerning(U32 left, U32 right) const {
        FT_Vector k;
        FT_Get_Kerning(m_face, FT_Get_Char_Index(m_face, left), FT_Get_Char_Index(m_face, right),
                       FT_KERNING_UNFITTED, &k);
        return (S32)(k.x >> 6);
    }

private:
    U32 m_size;
    FT_Library m_lib = nullptr;
    FT_Face m_face = nullptr;
};

// A wide text from 16-bit characters.
inline std::vector<char> Wide(std::initializer_list<U16> chars) {
    std::vector<char> out;
    for (U16 c : chars) {
        out.push_back((char)(c >> 8));
        out.push_back((char)(c & 0xFF));
    }
    out.insert(out.end(), {0, 0});
    return out;
}

}  // namespace tessix_test

#pragma once
// Helpers of the software 3D renderer's tests: matrices from lists, the floating-point reference
// (tools/ts_reference.py), a test texture and a combined matrix that maps vertex arrays straight
// onto screen pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "charttask/ts_display.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"

namespace tsfix {

inline tsMatrix matrixFrom(std::initializer_list<i64> values) {
    tsMatrix m;
    std::memset(&m, 0, sizeof(m));
    int k = 0;
    for (i64 v : values) m.m[k / 4][k % 4] = v, ++k;
    return m;
}

// " e0 e1 ... e15"
inline std::string words(const tsMatrix& m) {
    std::string s;
    for (int k = 0; k < 16; ++k) s += " " + std::to_string(m.m[k / 4][k % 4]);
    return s;
}

inline const std::string& referenceScript() {
    static const std::string path =
        std::string(tessix_test::kSourceDir) + "/tests/charttask/tools/ts_reference.py";
    return path;
}

// Cases for the floating-point reference; it answers a line per disagreement and "done N".
class Reference {
public:
    void add(const std::string& line) { m_input += line + "\n", ++m_count; }
    void expectAgreement() {
        std::string out;
        ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3", referenceScript()}, m_input, &out), 0) << out;
        EXPECT_EQ(out, "done " + std::to_string(m_count) + "\n");
    }

private:
    std::string m_input;
    int m_count = 0;
};

// Texel (row r, column c) of the test texture: cells of 8 x 8 texels, never black (the same formula
// as the reference's).
inline u16 texel(i32 r, i32 c) {
    const u32 cell = (static_cast<u32>((r >> 3) * 37 + (c >> 3) * 101)) & 0xFFFF;
    return static_cast<u16>(((cell * 40503u) & 0xFFFF) | 0x0821);
}

// The test texture in the renderer's block layout.
inline std::vector<u16> blockTexture() {
    std::vector<u16> t(512 * 512);
    for (i32 r = 0; r < 512; ++r)
        for (i32 c = 0; c < 512; ++c) t[tsDisplay_TexelIndex(r, c)] = texel(r, c);
    return t;
}

// A texture whose texels name their own column (bits 0..8) and the low six bits of their row (bits
// 9..14); bit 15 keeps them apart from a black background.
inline std::vector<u16> addressTexture() {
    std::vector<u16> t(512 * 512);
    for (i32 r = 0; r < 512; ++r)
        for (i32 c = 0; c < 512; ++c)
            t[tsDisplay_TexelIndex(r, c)] = static_cast<u16>(0x8000 | (r & 63) << 9 | c);
    return t;
}
inline i32 texelColumn(u16 p) {
    return p & 511;
}
inline i32 texelRow(u16 p) {
    return (p >> 9) & 63;
}

// For a 512 x 256 output: vertex (x, y) of an array lands on screen column x, row y (16.16 exact);
// w is 1.0, z 0, heights do not count.
inline tsMatrix screenCombine() {
    return matrixFrom({8 * 0x10000, 0, 0, 0,   //
                       0, 0, 0, 0,             //
                       0, 16 * 0x10000, 0, 0,  //
                       -65536, -65536, 0, 0x10000});
}

// The 3D chart view's camera for an 800 x 480 window: eye metres behind the origin and eye / 2 up,
// looking along the heading, 23 degrees down; units of 1/256 metre.
inline void viewCamera(tsDisplay* d, double headingDeg, i32 eye, i32 width = 800, i32 height = 480) {
    tsDisplay_MatrixMode(d, TS_PROJECTION);
    tsDisplay_LoadIdentity(d);
    tsDisplay_Translatex(d, 0, 0, 0);
    tsDisplay_Perspective(d, 35.0f, static_cast<float>(width) / static_cast<float>(height), 0.1f, 10000.0f);
    tsDisplay_MatrixMode(d, TS_MODELVIEW);
    tsDisplay_LoadIdentity(d);
    const double h = headingDeg * 3.14159265358979323846 / 180.0;
    const i32 t[3] = {static_cast<i32>(std::sin(h) * eye * 256), (eye / 2) * 256,
                      static_cast<i32>(std::cos(h) * eye * 256)};
    tsMatrix m;
    tsMatrix_Set(&m, static_cast<i32>(headingDeg * 728.1778 + 0.5), 0x3BE94, 0, t);
    tsDisplay_LoadMatrixx(d, &m);
    tsDisplay_CombineMatrices(d);
}

}  // namespace tsfix

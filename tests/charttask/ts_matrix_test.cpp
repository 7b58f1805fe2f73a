// The renderer's fixed-point matrices and matrix stacks: the sine table and its quadrants, products,
// the view and field-of-view matrices, and the stacks' limits.

#include "charttask/ts_matrix.h"

#include <gtest/gtest.h>

#include "charttask/ts_display.h"
#include "ts_fixtures.h"

namespace ts_matrix_test {

using tsfix::matrixFrom;

TEST(TsMatrix, SineTableRows) {
    const struct {
        int index;
        i16 value;
    } rows[] = {{0, 0},       {1, 25},      {128, 3199},  {256, 6275},  {341, 8192},   {384, 9110},
                {512, 11594}, {640, 13631}, {768, 15144}, {896, 16073}, {1023, 16384}, {1024, 16384}};
    for (const auto& r : rows) EXPECT_EQ(SinTab[r.index], r.value) << r.index;
    for (int i = 1; i < 1025; ++i) EXPECT_LE(SinTab[i - 1], SinTab[i]) << i;
}

TEST(TsMatrix, TrigQuadrants) {
    const i32 one = 0x40000000, s45 = 11594 * 65536;
    const struct {
        i32 angle, sine, cosine;
    } cases[] = {
        {0, 0, one},
        {0x8000, s45, s45},
        {0x10000, one, 0},
        {0x20000, 0, -one},
        {0x30000, -one, 0},
        {0x38000, -s45, s45},
        {0x40000, 0, one},                         // a whole turn
        {0x40000 + 0x8000, s45, s45},              // only the low 18 bits count
        {-0x10000, -one, 0},                       // a quarter turn back
        {0x40, SinTab[1] * 65536, 16384 * 65536},  // no interpolation: entry 1 and entry 1023
        {0x3F, 0, 16384 * 65536},
    };
    for (const auto& c : cases) {
        i32 sc[2];
        tsMatrix_Trig(c.angle, sc);
        EXPECT_EQ(sc[0], c.sine) << std::hex << c.angle;
        EXPECT_EQ(sc[1], c.cosine) << std::hex << c.angle;
    }
}

TEST(TsMatrix, ProductsApplyTheSecondMatrixFirst) {
    tsMatrix id, a, out;
    tsMatrix_Identity(&id);
    // a: scale x by 2, translate x by 5 units.
    a = matrixFrom({0x20000, 0, 0, 0, 0, 0x10000, 0, 0, 0, 0, 0x10000, 0, 5, 7, 0, 0x10000});
    tsMatrix_Multiply(&out, &a, &id);
    EXPECT_EQ(0, std::memcmp(&out, &a, sizeof(a)));
    tsMatrix_Multiply(&out, &id, &a);
    EXPECT_EQ(0, std::memcmp(&out, &a, sizeof(a)));

    // b: translate x by 3 units. out = b x a: translate by 3, then scale and translate by 5.
    tsMatrix b = id;
    b.m[3][0] = 3 * 65536;  // row 3 of a product carries 16.16 like every other row
    tsMatrix_Multiply(&out, &a, &b);
    EXPECT_EQ(out.m[3][0], (i64{3} * 65536 * 0x20000 + 0x10000 * i64{5}) >> 16);
    EXPECT_EQ(out.m[0][0], 0x20000);
    // The other order scales the translation of a not at all: a x b.
    tsMatrix_Multiply(&out, &b, &a);
    EXPECT_EQ(out.m[3][0], (i64{5} * 0x10000 + 0x10000 * i64{3} * 65536) >> 16);

    // Products and sums wrap modulo 2^64 before the arithmetic shift.
    tsMatrix big = id, other = id;
    big.m[0][0] = (i64{1} << 40) + 1;
    other.m[0][0] = -(i64{1} << 30);
    tsMatrix_Multiply(&out, &big, &other);
    EXPECT_EQ(out.m[0][0], -(i64{1} << 14));  // -(2^70 + 2^30) modulo 2^64, >> 16
}

TEST(TsMatrix, ViewMatrix) {
    tsMatrix m;
    const i32 centre[3] = {1000, -500, 2000};
    tsMatrix_Set(&m, 0, 0, 0x1234, centre);  // roll is not used
    tsMatrix expect =
        matrixFrom({0x10000, 0, 0, 0, 0, 0x10000, 0, 0, 0, 0, 0x10000, 0, 1000, -500, 2000, 0x10000});
    EXPECT_EQ(0, std::memcmp(&m, &expect, sizeof(m)));

    // A quarter turn of yaw: east becomes the third axis, north the negative first.
    tsMatrix_Set(&m, 0x10000, 0, 0, centre);
    expect = matrixFrom({0, 0, 0x10000, 0, 0, 0x10000, 0, 0, -0x10000, 0, 0, 0, -2000, -500, 1000, 0x10000});
    EXPECT_EQ(0, std::memcmp(&m, &expect, sizeof(m)));

    // The 3D view's pitch: 23 degrees down (sine and cosine of 337 degrees from the table).
    tsMatrix_Set(&m, 0, 0x3BE94, 0, centre);
    i32 sc[2];
    tsMatrix_Trig(0x3BE94, sc);
    const i64 sp = sc[0] >> 14, cp = sc[1] >> 14;
    EXPECT_EQ(m.m[1][1], cp);
    EXPECT_EQ(m.m[1][2], -sp);
    EXPECT_EQ(m.m[2][1], sp);
    EXPECT_EQ(m.m[3][1], (-500 * cp + ((2000 * i64{65536}) >> 16) * sp) >> 16);
    EXPECT_EQ(m.m[3][2], (2000 * cp + 500 * sp) >> 16);
}

TEST(TsMatrix, FieldOfViewTruncates) {
    tsMatrix m;
    tsMatrix_SetFOV(&m, 35.0f, 1.6666666f, 0.1f, 10000.0f);
    const tsMatrix expect =
        matrixFrom({124712, 0, 0, 0, 0, 207853, 0, 0, 0, 0, 65536, 0x10000, 0, 0, -6553, 0});
    EXPECT_EQ(0, std::memcmp(&m, &expect, sizeof(m)));
    // A narrower window keeps the vertical scale and widens the horizontal one.
    tsMatrix_SetFOV(&m, 35.0f, 398.0f / 480.0f, 0.1f, 10000.0f);
    EXPECT_EQ(m.m[1][1], 207853);
    EXPECT_GT(m.m[0][0], 207853);
}

TEST(TsMatrix, TranslateAndConversions) {
    tsMatrix m;
    tsMatrix_Identity(&m);
    tsMatrix_Translatex(&m, -3, 0x7FFFFFFF, 65536);
    EXPECT_EQ(m.m[3][0], -3);
    EXPECT_EQ(m.m[3][1], 0x7FFFFFFF);
    EXPECT_EQ(m.m[3][2], 65536);
    m.m[0][1] = (i64{1} << 32) + 0x18000;  // beyond 32 bits: ToFix keeps the low half
    float f[16];
    i32 x[16];
    tsMatrix_ToFloat(f, &m);
    tsMatrix_ToFix(x, &m);
    EXPECT_FLOAT_EQ(f[0], 1.0f);
    EXPECT_FLOAT_EQ(f[12], -3.0f / 65536);
    EXPECT_FLOAT_EQ(f[1], 65536.0f + 1.5f);
    EXPECT_EQ(x[1], 0x18000);
    EXPECT_EQ(x[13], 0x7FFFFFFF);
}

class TsStacks : public ::testing::Test {
protected:
    void SetUp() override { tsDisplay_Init(&m_d, 16, 16, nullptr, nullptr); }
    tsDisplay m_d;
};

TEST_F(TsStacks, FifteenthPushOverflows) {
    for (i32 mode : {TS_MODELVIEW, TS_PROJECTION}) {
        SCOPED_TRACE(mode);
        tsDisplay_Init(&m_d, 16, 16, nullptr, nullptr);
        tsDisplay_MatrixMode(&m_d, mode);
        tsDisplay_LoadIdentity(&m_d);
        tsDisplay_Translatex(&m_d, 0x10000, 0, 0);
        i32* ptr = mode == TS_MODELVIEW ? &m_d.MVStackPtr : &m_d.ProjStackPtr;
        tsMatrix* stack = mode == TS_MODELVIEW ? m_d.ModelView : m_d.Projection;
        for (int i = 0; i < 14; ++i) tsDisplay_PushMatrix(&m_d);
        EXPECT_EQ(*ptr, 14);
        EXPECT_EQ(m_d.Error, TS_OK);
        EXPECT_EQ(stack[14].m[3][0], 0x10000);  // copies of the top all the way up
        tsDisplay_PushMatrix(&m_d);
        EXPECT_EQ(*ptr, 14);
        EXPECT_EQ(m_d.Error, mode == TS_MODELVIEW ? TS_ERR_MVStackOverflow : TS_ERR_ProjStackOverflow);
        EXPECT_EQ(stack[15].m[3][0], 0);
        for (int i = 0; i < 14; ++i) tsDisplay_PopMatrix(&m_d);
        EXPECT_EQ(*ptr, 0);
        // The error stays until something else writes it.
        EXPECT_EQ(m_d.Error, mode == TS_MODELVIEW ? TS_ERR_MVStackOverflow : TS_ERR_ProjStackOverflow);
        tsDisplay_PopMatrix(&m_d);
        EXPECT_EQ(*ptr, 0);
        EXPECT_EQ(m_d.Error, mode == TS_MODELVIEW ? TS_ERR_MVStackUnderflow : TS_ERR_ProjStackUnderflow);
    }
}

TEST_F(TsStacks, TextureModeTouchesNoStack) {
    tsDisplay_MatrixMode(&m_d, TS_MODELVIEW);
    tsDisplay_LoadIdentity(&m_d);
    tsDisplay_MatrixMode(&m_d, TS_PROJECTION);
    tsDisplay_LoadIdentity(&m_d);
    const tsDisplay before = m_d;
    tsMatrix other = matrixFrom({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    for (i32 mode : {TS_TEXTURE, 7}) {
        tsDisplay_MatrixMode(&m_d, mode);
        tsDisplay_LoadIdentity(&m_d);
        tsDisplay_LoadMatrixx(&m_d, &other);
        tsDisplay_PushMatrix(&m_d);
        tsDisplay_Translatex(&m_d, 5, 5, 5);
        tsDisplay_Perspective(&m_d, 35.0f, 1.0f, 0.1f, 100.0f);
        tsDisplay_PopMatrix(&m_d);
        tsDisplay_Rotatex(&m_d, 0x1000, 0, 1, 0);
        EXPECT_EQ(0, std::memcmp(m_d.ModelView, before.ModelView, sizeof(before.ModelView)));
        EXPECT_EQ(0, std::memcmp(m_d.Projection, before.Projection, sizeof(before.Projection)));
        EXPECT_EQ(m_d.MVStackPtr, 0);
        EXPECT_EQ(m_d.ProjStackPtr, 0);
        EXPECT_EQ(m_d.Error, TS_OK);
    }
}

TEST_F(TsStacks, CameraOfTheView) {
    // Projection = F x T: the field of view first, then the vanishing point moved in clip space.
    tsDisplay_MatrixMode(&m_d, TS_PROJECTION);
    tsDisplay_LoadIdentity(&m_d);
    const i32 shift = ((2 * 300 - 800) * 65536) / 800;
    tsDisplay_Translatex(&m_d, shift, 0, 0);
    tsDisplay_Perspective(&m_d, 35.0f, 1.6666666f, 0.1f, 10000.0f);
    tsMatrix f, t, expect;
    tsMatrix_SetFOV(&f, 35.0f, 1.6666666f, 0.1f, 10000.0f);
    tsMatrix_Identity(&t);
    t.m[3][0] = shift;
    tsMatrix_Multiply(&expect, &t, &f);
    EXPECT_EQ(0, std::memcmp(&m_d.Projection[0], &expect, sizeof(expect)));
    EXPECT_EQ(expect.m[2][0], (0x10000 * i64{shift}) >> 16);  // x + shift x w

    // Combine = model-view x projection.
    tsDisplay_MatrixMode(&m_d, TS_MODELVIEW);
    const i32 centre[3] = {-256000, 128000, 50000};
    tsMatrix view;
    tsMatrix_Set(&view, 0x2000, 0x3BE94, 0, centre);
    tsDisplay_LoadMatrixx(&m_d, &view);
    tsDisplay_PushMatrix(&m_d);
    tsDisplay_LoadIdentity(&m_d);
    tsDisplay_PopMatrix(&m_d);
    tsDisplay_CombineMatrices(&m_d);
    tsMatrix_Multiply(&expect, &m_d.Projection[0], &view);
    EXPECT_EQ(0, std::memcmp(&m_d.Combine, &expect, sizeof(expect)));
}

// numpy recomputes the matrices in floating point: each element within one unit of the last place
// (the view matrix's translation, floored twice, within two below).
TEST(TsMatrixReference, AgreesWithFloatingPoint) {
    tsfix::Reference ref;
    std::string line = "sintab";
    for (i16 v : SinTab) line += " " + std::to_string(v);
    ref.add(line);
    u32 seed = 12345;
    const auto next = [&seed]() { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 60; ++i) {
        tsMatrix m;
        const i32 yaw = static_cast<i32>(next() & 0x3FFFF), pitch = static_cast<i32>(next() & 0x3FFFF);
        const i32 centre[3] = {static_cast<i32>(next() % 2000000) - 1000000,
                               static_cast<i32>(next() % 200000),
                               static_cast<i32>(next() % 2000000) - 1000000};
        tsMatrix_Set(&m, yaw, pitch, 0, centre);
        ref.add("set " + std::to_string(yaw) + " " + std::to_string(pitch) + " " + std::to_string(centre[0]) +
                " " + std::to_string(centre[1]) + " " + std::to_string(centre[2]) + tsfix::words(m));
        tsMatrix a, b, o;
        for (int k = 0; k < 16; ++k) {
            a.m[k / 4][k % 4] = static_cast<i32>(next()) >> 8;
            b.m[k / 4][k % 4] = static_cast<i32>(next()) >> 8;
        }
        tsMatrix_Multiply(&o, &a, &b);
        ref.add("mul" + tsfix::words(a) + tsfix::words(b) + tsfix::words(o));
    }
    const struct {
        float fov, ratio, zNear, zFar;
    } fovs[] = {{35.0f, 1.6666666f, 0.1f, 10000.0f},
                {35.0f, 398.0f / 480.0f, 0.1f, 10000.0f},
                {60.0f, 1.0f, 1.0f, 100.0f},
                {90.0f, 2.0f, 0.5f, 50000.0f}};
    for (const auto& f : fovs) {
        tsMatrix m;
        tsMatrix_SetFOV(&m, f.fov, f.ratio, f.zNear, f.zFar);
        ref.add("fov " + std::to_string(std::llround(f.fov * 1e6)) + " " +
                std::to_string(std::llround(f.ratio * 1e7)) + " " +
                std::to_string(std::llround(f.zNear * 1e6)) + " " +
                std::to_string(std::llround(f.zFar * 1e3)) + tsfix::words(m));
    }
    ref.expectAgreement();
}

}  // namespace ts_matrix_test

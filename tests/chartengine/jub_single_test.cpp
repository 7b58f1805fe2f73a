// Single-precision rounding that survives optimisation: a program built at -O2, with the
// vectoriser that drops a float cast between doubles, rounds the points of a vertex decoding loop
// through JubSinglePoint as a float variable would.
#include "chartengine/files/jub_single.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "chart_test_util.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

using chart_test::run;

namespace {

// This text is a complete program that the test writes to a temporary directory, builds with g++
// and runs; it prints how many points differ from the expected rounding, and the test wants 0. Its
// reference values go through volatile floats, which forces a real rounding to single precision.
// As 7919 is odd, the products modulo 65536 take every 16-bit value, each twice over the array.
// Building separately fixes the optimisation level, whatever flags the test itself was built with.
const char* const kProgram = R"(
#include <cstdio>
#include <vector>
#include "chartengine/files/jub_single.h"

// The shape of the 16-bit vertex decoding: two scaled coordinates into a point of doubles.
__attribute__((noinline)) void decode(const unsigned short* p, int count, std::vector<QPointF>& points) {
    const double f = 256.0 / 65535.0;
    for (int i = 0; i < count; i++, p += 2) points[i] = JubLib::JubSinglePoint(p[0] * f, p[1] * f);
}

int main() {
    std::vector<unsigned short> v(2 * 65536);
    for (int i = 0; i < 2 * 65536; i++) v[i] = (unsigned short)(i * 7919);
    std::vector<QPointF> points(65536);
    decode(v.data(), 65536, points);
    int differ = 0;
    for (int i = 0; i < 65536; i++) {
        volatile float x = (float)(v[2 * i] * (256.0 / 65535.0)), y = (float)(v[2 * i + 1] * (256.0 / 65535.0));
        differ += points[i].x() != (double)x || points[i].y() != (double)y;
    }
    std::printf("%d\n", differ);
}
)";

// Splits at any white space, so the newline ending pkg-config's output does not stick to the last
// flag. Quotes are not interpreted.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(JubSingle, RoundsInAnOptimisedBuild) {
    if (!tessix_test::haveProgram("/usr/bin/g++") || !tessix_test::haveProgram("/usr/bin/pkg-config"))
        GTEST_SKIP() << "no compiler";
    tessix_test::TempDir dir;
    ASSERT_TRUE(tessix_test::writeFile(dir.file("single.cpp"), kProgram));
    const chart_test::ToolRun cflags = run({"/usr/bin/pkg-config", "--cflags", "--libs", "Qt6Core"});
    ASSERT_EQ(cflags.status, 0) << cflags.out;
    // The flags from pkg-config are appended after the source file, because a linker may drop
    // libraries named before the code that uses them. Qt builds can refuse code compiled without
    // -fPIC.
    std::vector<std::string> build = {"/usr/bin/g++",
                                      "-std=c++17",
                                      "-O2",
                                      "-fPIC",
                                      "-I" + std::string(tessix_test::kSourceDir) + "/src",
                                      dir.file("single.cpp"),
                                      "-o",
                                      dir.file("single")};
    for (const std::string& w : words(cflags.out)) build.push_back(w);
    const chart_test::ToolRun built = run(build);
    ASSERT_EQ(built.status, 0) << built.out;
    const chart_test::ToolRun r = run({dir.file("single")});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0\n");
    // The rounding itself, here.
    EXPECT_EQ(JubLib::JubSingle(0.1), (double)0.1f);
    // Neither third is exact in binary, so a skipped rounding shows. QPointF compares with a
    // tolerance of about 1e-12, far finer than the error of about 1e-8 that float rounding makes
    // here.
    EXPECT_EQ(JubLib::JubSinglePoint(1.0 / 3, 2.0 / 3), QPointF((double)(1.0f / 3), (double)(2.0f / 3)));
}

}  // namespace

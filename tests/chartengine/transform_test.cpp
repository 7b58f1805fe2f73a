// Tie-point transforms: the one-point form with rotation and scale, the three-point form against
// numpy's linalg.solve, the root transform and the texts.
#include "chartengine/tiles/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "chartengine/tiles/web_mercator.h"
#include "fixtures/run_program.h"

using namespace JubLib;

namespace {

const char* const kPython = "/usr/bin/python3";

// The default tolerance leaves room for rounding in sines and cosines: cos(π/2) computes to about
// 6e-17, not 0.
void expectPoint(KPoint p, double x, double y, double tolerance = 1e-12) {
    EXPECT_NEAR(p.X, x, tolerance);
    EXPECT_NEAR(p.Y, y, tolerance);
}

// A point's offset from the tie point's source is scaled, rotated and added to the destination. In
// the fourth case (12, 20) lies (2, 0) from (10, 20); half of that is (1, 0), a half turn makes it
// (-1, 0), and adding (-3, 4) gives (-4, 4). The second case fixes the sense of rotation: a
// positive angle takes +x to +y.
TEST(Transform, OneTiePointWithRotationAndScale) {
    const struct {
        double sx, sy, dx, dy, angle, scale;
        double px, py, qx, qy;
    } cases[] = {
        {5, 5, 100, 100, 0, 2, 6, 5, 102, 100},
        {0, 0, 0, 0, M_PI / 2, 1, 1, 0, 0, 1},
        {0, 0, 0, 0, -M_PI / 2, 1, 1, 0, 0, -1},
        {10, 20, -3, 4, M_PI, 0.5, 12, 20, -4, 4},
        {1, 1, 1, 1, M_PI / 6, 3, 1, 2, 1 - 1.5, 1 + 3 * std::cos(M_PI / 6)},
    };
    for (const auto& c : cases) {
        const Transform t(TiePoint(c.sx, c.sy, c.dx, c.dy), c.angle, c.scale);
        expectPoint(t.ToDest(c.px, c.py), c.qx, c.qy);
        // The same pair is used backwards, so the inverse is checked against worked numbers and
        // not just against ToDest.
        expectPoint(t.ToSource(KPoint::New(c.qx, c.qy)), c.px, c.py);
        // The tie point's source lands on its destination, and back.
        expectPoint(t.ToDest(KPoint::New(c.sx, c.sy)), c.dx, c.dy);
        expectPoint(t.ToSource(KPoint::New(c.dx, c.dy)), c.sx, c.sy);
    }
}

TEST(Transform, RandomOneTiePointTransformsInvert) {
    // The fixed seed repeats the same draws on each run, so a failure can be reproduced.
    std::mt19937_64 rng(51);
    std::uniform_real_distribution<double> coord(-1e6, 1e6), angle(-10, 10), scale(1e-9, 1e3);
    for (int i = 0; i < 500; i++) {
        const Transform t(TiePoint(coord(rng), coord(rng), coord(rng), coord(rng)), angle(rng), scale(rng));
        const KPoint p = KPoint::New(coord(rng), coord(rng));
        const KPoint back = t.ToSource(t.ToDest(p));
        // The bound is relative for large coordinates and absolute near 0, where a purely relative
        // one would shrink to nothing.
        EXPECT_NEAR(back.X, p.X, 1e-6 * (1 + std::fabs(p.X)));
        EXPECT_NEAR(back.Y, p.Y, 1e-6 * (1 + std::fabs(p.Y)));
    }
}

// The pairs describe X = 2x + 1 and Y = 3y + 1, so A, B and C are the factors of x and y and the
// constant. The point (0.5, 0.5) therefore goes to (2, 2.5).
TEST(Transform, ThreeTiePoints) {
    const KPoint s[3] = {KPoint::New(0, 0), KPoint::New(1, 0), KPoint::New(0, 1)};
    const KPoint d[3] = {KPoint::New(1, 1), KPoint::New(3, 1), KPoint::New(1, 4)};
    // Every order of the three pairs, so that the first and third share x or y in some.
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& o : orders) {
        const Transform t(s[o[0]], s[o[1]], s[o[2]], d[o[0]], d[o[1]], d[o[2]]);
        EXPECT_NEAR(t.forwardParams.X.A, 2, 1e-15);
        EXPECT_NEAR(t.forwardParams.X.B, 0, 1e-15);
        EXPECT_NEAR(t.forwardParams.X.C, 1, 1e-15);
        EXPECT_NEAR(t.forwardParams.Y.A, 0, 1e-15);
        EXPECT_NEAR(t.forwardParams.Y.B, 3, 1e-15);
        EXPECT_NEAR(t.forwardParams.Y.C, 1, 1e-15);
        expectPoint(t.ToSource(KPoint::New(3, 1)), 1, 0);
        expectPoint(t.ToDest(KPoint::New(0.5, 0.5)), 2, 2.5);
    }
    // Sources on one line give no finite map.
    const Transform flat(KPoint::New(0, 0), KPoint::New(1, 1), KPoint::New(2, 2), d[0], d[1], d[2]);
    // The sources all lie on y = x but the destinations are not on a line, so no affine map fits.
    // The test asks only that the two coordinates are not both finite.
    const KPoint q = flat.ToDest(5, 7);
    EXPECT_FALSE(std::isfinite(q.X) && std::isfinite(q.Y));
}

TEST(Transform, ThreeTiePointsMatchNumpy) {
    ASSERT_TRUE(tessix_test::haveProgram(kPython));
    std::mt19937_64 rng(1215);
    std::uniform_real_distribution<double> coord(-1000, 1000);
    const int n = 200;
    std::vector<Transform> ours;
    std::ostringstream in;
    // Seventeen significant digits carry a double through text unchanged, so numpy solves for
    // exactly the points given to Transform.
    in.precision(17);
    for (int i = 0; i < n; i++) {
        KPoint s[3], d[3];
        for (int k = 0; k < 3; k++) {
            s[k] = KPoint::New(coord(rng), coord(rng));
            d[k] = KPoint::New(coord(rng), coord(rng));
        }
        // Some sets share an x or a y between the first and third source.
        if (i % 5 == 1) s[2].X = s[0].X;
        // Sharing is set before the transform is built and the line is written, so both sides see
        // the altered source. Of the 200 sets, 40 share x and another 40 share y.
        if (i % 5 == 2) s[2].Y = s[0].Y;
        ours.emplace_back(s[0], s[1], s[2], d[0], d[1], d[2]);
        for (int k = 0; k < 3; k++) in << s[k].X << " " << s[k].Y << " " << d[k].X << " " << d[k].Y << " ";
        in << "\n";
    }
    // Each input line holds three groups of source x, source y, destination x, destination y. The
    // script solves the rows [x, y, 1] once for destination x and once for destination y, and
    // prints six numbers in the order A, B, C of X, then of Y.
    const char* script =
        "import sys, numpy\n"
        "for line in sys.stdin:\n"
        "    v = [float(t) for t in line.split()]\n"
        "    m = numpy.array([[v[4*k], v[4*k+1], 1.0] for k in range(3)])\n"
        "    for c in (2, 3):\n"
        "        r = numpy.linalg.solve(m, numpy.array([v[4*k+c] for k in range(3)]))\n"
        "        print(' '.join(repr(float(x)) for x in r), end=' ')\n"
        "    print()\n";
    std::string out;
    ASSERT_EQ(tessix_test::runProgram({kPython, "-c", script}, in.str(), &out), 0);
    std::istringstream lines(out);
    int i = 0;
    for (std::string line; std::getline(lines, line); i++) {
        // Stops before ours[i] would be read past its end if the script prints extra lines.
        ASSERT_LT(i, n);
        std::istringstream f(line);
        double xa, xb, xc, ya, yb, yc;
        f >> xa >> xb >> xc >> ya >> yb >> yc;
        const TransformParameters& p = ours[i].forwardParams;
        const double tol = 1e-9;
        // Nearly collinear sources give large coefficients, hence a tolerance that grows with the
        // expected value.
        EXPECT_NEAR(p.X.A, xa, tol * (1 + std::fabs(xa))) << i;
        EXPECT_NEAR(p.X.B, xb, tol * (1 + std::fabs(xb))) << i;
        EXPECT_NEAR(p.X.C, xc, tol * (1 + std::fabs(xc))) << i;
        EXPECT_NEAR(p.Y.A, ya, tol * (1 + std::fabs(ya))) << i;
        EXPECT_NEAR(p.Y.B, yb, tol * (1 + std::fabs(yb))) << i;
        EXPECT_NEAR(p.Y.C, yc, tol * (1 + std::fabs(yc))) << i;
    }
    // Catches output that ends early, which the loop alone would accept.
    EXPECT_EQ(i, n);
}

TEST(Transform, RootTransform) {
    // At ec / 1024 metres per pixel, one pixel is 1/1024 of the root square. The view's centre,
    // pixel (128, 128), sits on 0.5, and the corner 128 pixels away is 0.125 off.
    const Transform t = Transform::RootTransform(256, 256, 0, 0, 0, WebMercator::ec / 1024);
    expectPoint(t.ToDest(128, 128), 0.5, 0.5);
    expectPoint(t.ToDest(0, 0), 0.375, 0.375);
    // Pixels grow with root x and, in this form, with root y as well.
    expectPoint(t.ToDest(256, 256), 0.625, 0.625);
    // The centre is given in Mercator metres: half the circumference east is root x 1, and a
    // quarter of halfEC's full span south is root y 0.75.
    const Transform east =
        Transform::RootTransform(100, 50, WebMercator::halfEC, -WebMercator::halfEC / 2, 0, 1);
    expectPoint(east.ToDest(50, 25), 1, 0.75);
    // The pixel is 50 to the right of the centre, 50 / 400 = 0.125 of the root; the quarter turn
    // moves that offset from x to y.
    const Transform turned = Transform::RootTransform(100, 100, 0, 0, M_PI / 2, WebMercator::ec / 400);
    expectPoint(turned.ToDest(100, 50), 0.5, 0.625);
}

TEST(Transform, Texts) {
    EXPECT_EQ(TiePoint(0, 0, 10, 20).ToString(), "[(0, 0), (10, 20)]");
    EXPECT_EQ(KPoint::New(1.5, 2).ToString(), "(1.5, 2)");
    // Numbers are printed with six significant digits, and switch to exponent form when large.
    EXPECT_EQ(KPoint::New(1234567.0, -0.000123456789).ToString(), "(1.23457e+06, -0.000123457)");
    EXPECT_EQ(KPoint(3, -4).ToString(), "(3, -4)");
    EXPECT_EQ(KPoint::New(2.5, 3).ToQPointF(), QPointF(2.5, 3));
    EXPECT_EQ(KPoint::New(2.5, 3).ToJubVertex().y(), 3);
    // A·x + B·y + C: 2·10 + 3·100 + 4 = 324.
    EXPECT_EQ(TransformCoefficients(2, 3, 4).Calculate(KPoint::New(10, 100)), 324);
}

}  // namespace

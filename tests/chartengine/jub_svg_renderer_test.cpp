// The SVG renderer: trimming, sections, sizes and PNG output, with rsvg-convert and python3's
// cairosvg as outside readers of the same symbols, and pngcheck and PIL reading our PNG bytes.
#include "chartengine/render/jub_svg_renderer.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <sstream>

#include "fixtures/chart_presentation_samples.h"
#include "fixtures/run_program.h"
#include "render_test_util.h"

using namespace JubLib;

namespace {

const QRectF kWhole(0, 0, 1, 1), kNoShift(0, 0, 0, 0);

int run(const std::vector<std::string>& argv) {
    std::string output;
    return tessix_test::runProgram(argv, "", &output);
}

QByteArray doc(int w, int h, const std::string& body) {
    return QByteArray::fromStdString("<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) +
                                     "' height='" + std::to_string(h) + "' viewBox='0 0 " +
                                     std::to_string(w) + " " + std::to_string(h) + "'>" + body + "</svg>");
}

QByteArray square(int x, int y, int w, int h) {
    return doc(100, 100,
               "<rect x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' width='" +
                   std::to_string(w) + "' height='" + std::to_string(h) + "' fill='black'/>");
}

std::vector<QByteArray> symbols() {
    std::vector<QByteArray> out;
    for (const std::string& svg : tessix_test::sampleSymbolSvgs()) out.push_back(QByteArray::fromStdString(svg));
    return out;
}

TEST(JubSvgRenderer, TrimmingAndSections) {
    const struct {
        const char* name;
        QByteArray svg;
        float scale;
        bool trimmed, offset;
        QRectF section;
        QSize size;
    } cases[] = {
        {"whole document", square(40, 40, 20, 20), 1.5f, false, false, kWhole, {150, 150}},
        {"trimmed to the content", square(40, 40, 20, 20), 2, true, false, kWhole, {44, 44}},
        {"trimmed evenly", square(40, 40, 20, 20), 1, true, true, kWhole, {22, 22}},
        {"trimmed by the tighter margin", square(10, 40, 20, 20), 1, true, true, kWhole, {82, 22}},
        {"margin of 2 keeps the document's box", square(2, 40, 20, 20), 1, true, true, kWhole, {100, 100}},
        {"right half",
         doc(20, 20, "<rect width='20' height='20'/>"),
         1,
         false,
         false,
         QRectF(0.5, 0, 0.5, 1),
         {10, 20}},
        {"section of no width",
         doc(20, 20, "<rect width='20' height='20'/>"),
         1.5f,
         false,
         false,
         QRectF(0, 0, 0, 1),
         {1, 30}},
        {"too large", square(0, 0, 10, 10), 41, false, false, kWhole, {0, 0}},
        {"too small", square(0, 0, 10, 10), 0.001f, false, false, kWhole, {0, 0}},
    };
    for (const auto& c : cases) {
        const JubQImagePtr image =
            JubSvgRenderer::RenderSvg(c.svg, c.scale, c.trimmed, c.offset, c.section, kNoShift);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->size(), c.size) << c.name;
        if (!image->isNull()) {
            EXPECT_EQ(image->format(), QImage::Format_ARGB32) << c.name;
        }
    }
    EXPECT_EQ(JubSvgRenderer::ViewBox(square(10, 40, 20, 20), true, true), QRectF(9, 39, 82, 22));
    EXPECT_EQ(JubSvgRenderer::ViewBox(square(10, 40, 20, 20), false, true), QRectF(0, 0, 100, 100));
    EXPECT_TRUE(JubSvgRenderer::ViewBox("<svg", true, true).isNull());
    // The trimmed square fills its image but for a one-unit margin.
    const JubQImagePtr trimmed =
        JubSvgRenderer::RenderSvg(square(40, 40, 20, 20), 2, true, false, kWhole, kNoShift);
    EXPECT_EQ(chart_test::inkBox(*trimmed), QRect(2, 2, 40, 40));
    // A shift moves and widens the section.
    const JubQImagePtr shifted =
        JubSvgRenderer::RenderSvg(square(0, 0, 10, 10), 1, false, false, kWhole, QRectF(-5, -5, 10, 10));
    EXPECT_EQ(shifted->size(), QSize(105, 105));
    EXPECT_EQ(chart_test::inkBox(*shifted), QRect(5, 5, 10, 10));
}

TEST(JubSvgRenderer, DocumentsThatAreRefused) {
    const QByteArray outside[] = {
        doc(20, 20, "<image href='/etc/hosts' width='20' height='20'/>"),
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' viewBox='0 0 9 "
        "9'>"
        "<image xlink:href='file:///tmp/x.png' width='9' height='9'/></svg>",
        "<!DOCTYPE svg [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><svg xmlns='http://www.w3.org/2000/svg' "
        "viewBox='0 0 9 9'><text>&e;</text></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 9 9'><a href='#x'><rect",
        QByteArray("\x1f\x8b\x08\x00", 4) + doc(9, 9, "<rect width='9' height='9'/>"),
    };
    for (const QByteArray& svg : outside) {
        EXPECT_FALSE(JubSvgRenderer::IsSelfContained(svg)) << svg.constData();
        EXPECT_FALSE(JubSvgRenderer::RenderSvg(svg, 1, false, false, kWhole, kNoShift));
        EXPECT_FALSE(JubSvgRenderer::RenderSvg(svg, QTransform(), true, false));
        EXPECT_FALSE(JubSvgRenderer::BrushFromSvg(svg));
        const JubQImagePtr sized = JubSvgRenderer::RenderSvg(svg, 8, 6, QTransform());
        EXPECT_EQ(sized->size(), QSize(8, 6));
        EXPECT_TRUE(chart_test::inkBox(*sized).isNull());
    }
    // Documents Qt does not accept render nothing.
    for (const QByteArray& svg : {QByteArray("not svg at all"), QByteArray("<svg")}) {
        EXPECT_FALSE(JubSvgRenderer::RenderSvg(svg, 1, false, false, kWhole, kNoShift)) << svg.constData();
        EXPECT_FALSE(JubSvgRenderer::BrushFromSvg(svg));
    }
    // References inside the document are kept.
    const QByteArray inside = doc(20, 20,
                                  "<defs><rect id='r' width='5' height='5'/></defs><use href='#r'/>"
                                  "<image href='data:image/png;base64,' width='1' height='1'/>");
    EXPECT_TRUE(JubSvgRenderer::IsSelfContained(inside));
    const QBrushPtr brush = JubSvgRenderer::BrushFromSvg(QString("<svg"), 4, 4);
    ASSERT_TRUE(brush);
    EXPECT_TRUE(chart_test::inkBox(brush->textureImage()).isNull());
    EXPECT_EQ(brush->textureImage().size(), QSize(4, 4));
}

TEST(JubSvgRenderer, TransformedAndSizedForms) {
    const QByteArray svg = square(40, 40, 20, 20);
    const JubQImagePtr natural = JubSvgRenderer::RenderSvg(svg, QTransform(), false, false);
    EXPECT_EQ(natural->size(), QSize(100, 100));
    EXPECT_EQ(chart_test::inkBox(*natural), QRect(40, 40, 20, 20));
    // Trimmed, the view box's own coordinates stay where the transform puts them.
    const JubQImagePtr trimmed =
        JubSvgRenderer::RenderSvg(svg, QTransform::fromTranslate(-39, -39), true, false);
    EXPECT_EQ(trimmed->size(), QSize(22, 22));
    EXPECT_EQ(chart_test::inkBox(*trimmed), QRect(1, 1, 20, 20));
    const JubQImagePtr sized = JubSvgRenderer::RenderSvg(QString::fromLatin1(svg), 50, 25, QTransform());
    EXPECT_EQ(chart_test::inkBox(*sized), QRect(20, 10, 10, 5));
    EXPECT_TRUE(JubSvgRenderer::RenderSvg(svg, 5000, 10, QTransform())->isNull());
    EXPECT_TRUE(JubSvgRenderer::RenderSvg(svg, 0, 10, QTransform())->isNull());
    const QBrushPtr brush = JubSvgRenderer::BrushFromSvg(svg);
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->textureImage().size(), QSize(100, 100));
}

TEST(JubSvgRenderer, PngForms) {
    const QString svg = QString::fromLatin1(symbols()[0]);
    const QByteArray bytes = JubSvgRenderer::RenderSvgToArray(svg, 40, 30, 1, 0, 0, 0, 1, 0, 0, 0, 1);
    ASSERT_GT(bytes.size(), 8);
    EXPECT_EQ(bytes.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QByteArray array;
    JubSvgRenderer::RenderSvgToArray(array, svg, 40, 30, 1, 0, 0, 0, 1, 0, 0, 0, 1);
    EXPECT_EQ(array, bytes);
    std::vector<byte> buffer(4096, 0xAA);
    EXPECT_EQ(JubSvgRenderer::RenderSvgToArray(buffer.data(), (int)buffer.size(), svg, 40, 30, 1, 0, 0, 0, 1,
                                               0, 0, 0, 1),
              bytes.size());
    EXPECT_EQ(memcmp(buffer.data(), bytes.constData(), (size_t)bytes.size()), 0);
    // A buffer too small for the PNG is left alone.
    std::vector<byte> small(16, 0xAA);
    EXPECT_EQ(JubSvgRenderer::RenderSvgToArray(small.data(), 16, svg, 40, 30, 1, 0, 0, 0, 1, 0, 0, 0, 1), -1);
    EXPECT_EQ(small, std::vector<byte>(16, 0xAA));
    const int natural =
        JubSvgRenderer::RenderSvgToArray(buffer.data(), (int)buffer.size(), svg, 2, 0, 0, 0, 2, 0, 0, 0, 1);
    EXPECT_GT(natural, 8);
    EXPECT_EQ(JubSvgRenderer::RenderSvgToArray(buffer.data(), (int)buffer.size(), "<svg", 1, 0, 0, 0, 1, 0, 0,
                                               0, 1),
              -1);

    if (!tessix_test::haveProgram("/usr/bin/pngcheck") || !tessix_test::haveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "pngcheck or python3 missing";
    tessix_test::TempDir dir;
    const std::string sized = dir.file("sized.png"), whole = dir.file("natural.png");
    ASSERT_TRUE(tessix_test::writeFile(sized, bytes.toStdString()));
    ASSERT_TRUE(tessix_test::writeFile(whole, std::string((const char*)buffer.data(), (size_t)natural)));
    std::string out;
    EXPECT_EQ(tessix_test::runProgram({"/usr/bin/pngcheck", "-q", sized, whole}, "", &out), 0) << out;
    EXPECT_EQ(tessix_test::runProgram({"/usr/bin/python3", "-c",
                                       "import sys\nfrom PIL import Image\nfor p in sys.argv[1:]:\n"
                                       "    i = Image.open(p); i.load(); print(i.size[0], i.size[1], i.mode)",
                                       sized, whole},
                                      "", &out),
              0);
    EXPECT_EQ(out, "40 30 RGBA\n25 25 RGBA\n");
}

// rsvg-convert and cairosvg draw the same symbols at the same sizes: the pictures agree but for
// the edges, and the trimmed boxes sit on the ink they show.
TEST(JubSvgRenderer, SymbolsAgreeWithOutsideRenderers) {
    const bool rsvg = tessix_test::haveProgram("/usr/bin/rsvg-convert");
    const bool cairo = tessix_test::haveProgram("/usr/bin/python3") &&
                       run({"/usr/bin/python3", "-c", "import cairosvg"}) == 0;
    if (!rsvg || !cairo) GTEST_SKIP() << "rsvg-convert or python3-cairosvg missing";
    tessix_test::TempDir dir;
    const std::vector<QByteArray> svgs = symbols();
    for (size_t n = 0; n < svgs.size(); n++) {
        const std::string svgFile = dir.file("s" + std::to_string(n) + ".svg");
        ASSERT_TRUE(tessix_test::writeFile(svgFile, svgs[n].toStdString()));
        for (float scale : {1.0f, 1.35f, 2.0f}) {
            const JubQImagePtr ours =
                JubSvgRenderer::RenderSvg(svgs[n], scale, false, false, kWhole, kNoShift);
            ASSERT_TRUE(ours && !ours->isNull());
            const std::string w = std::to_string(ours->width()), h = std::to_string(ours->height());
            const std::string rsvgPng = dir.file("r.png"), cairoPng = dir.file("c.png");
            ASSERT_EQ(run({"/usr/bin/rsvg-convert", "-w", w, "-h", h, "-o", rsvgPng, svgFile}), 0);
            ASSERT_EQ(run({"/usr/bin/python3", "-c",
                           "import sys, cairosvg\ncairosvg.svg2png(url=sys.argv[1], "
                           "write_to=sys.argv[2], output_width=int(sys.argv[3]), "
                           "output_height=int(sys.argv[4]))",
                           svgFile, cairoPng, w, h}),
                      0);
            for (const std::string& png : {rsvgPng, cairoPng}) {
                const QImage theirs(QString::fromStdString(png));
                ASSERT_EQ(theirs.size(), ours->size()) << png;
                EXPECT_LT(chart_test::alphaDifference(*ours, theirs), 0.03)
                    << png << " symbol " << n << " at " << scale;
                // The trimmed box is the content with one unit of margin: each edge of the ink the
                // outside renderer shows lies within a unit of it (and half a pixel, the ink box's
                // own precision).
                const QRectF box = JubSvgRenderer::ViewBox(svgs[n], true, false).adjusted(1, 1, -1, -1);
                const QRect ink = chart_test::inkBox(theirs, 128);
                const double slack = 1.0 + 0.5 / scale;
                EXPECT_NEAR(ink.left() / scale, box.left(), slack)
                    << png << " symbol " << n << " at " << scale;
                EXPECT_NEAR((ink.right() + 1) / scale, box.right(), slack)
                    << png << " symbol " << n << " at " << scale;
                EXPECT_NEAR(ink.top() / scale, box.top(), slack) << png << " symbol " << n << " at " << scale;
                EXPECT_NEAR((ink.bottom() + 1) / scale, box.bottom(), slack)
                    << png << " symbol " << n << " at " << scale;
                const JubQImagePtr trimmed =
                    JubSvgRenderer::RenderSvg(svgs[n], scale, true, false, kWhole, kNoShift);
                EXPECT_EQ(trimmed->size(),
                          QSize((int)(scale * (box.width() + 2)), (int)(scale * (box.height() + 2))));
            }
        }
    }
}

}  // namespace

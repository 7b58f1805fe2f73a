// Small images blended straight into a 16-bit frame give Qt's own picture, pixel for pixel, and
// the painters the blend cannot stand in for are left to Qt.
#include "chartengine/render/jub_image_blend.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <functional>
#include <vector>

using namespace JubLib;

namespace {

quint32 s_seed = 2024;
quint32 next() {
    s_seed = s_seed * 1664525u + 1013904223u;
    return s_seed;
}

// Clear, opaque and partly covered pixels in runs and alone, as a label's glyphs and outline are;
// with a long run, also in stretches wider than sixteen pixels, as an icon's body is. Without
// partial cover, only clear and opaque pixels, as most icons have.
QImage sprite(QImage::Format format, int w, int h, quint32 run = 3, bool partial = true) {
    QImage image(w, h, format);
    for (int y = 0; y < h; y++) {
        quint32 a = 0;
        for (int x = 0; x < w; x++) {
            if (next() % run == 0) a = next() % 4 == 0 ? 0 : next() % 2 || !partial ? 255 : next() >> 24;
            const quint32 rgb = next() >> 8 & 0xFFFFFF;
            quint32 pixel = a << 24 | rgb;
            if (format == QImage::Format_ARGB32_Premultiplied) pixel = qPremultiply(pixel);
            reinterpret_cast<quint32*>(image.scanLine(y))[x] = pixel;
        }
    }
    return image;
}

QImage noise(int w, int h) {
    QImage frame(w, h, QImage::Format_RGB16);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            reinterpret_cast<quint16*>(frame.scanLine(y))[x] = (quint16)(next() >> 16);
    return frame;
}

int differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); y++)
        for (int x = 0; x < a.width(); x++)
            n += reinterpret_cast<const quint16*>(a.constScanLine(y))[x] !=
                 reinterpret_cast<const quint16*>(b.constScanLine(y))[x];
    return n;
}

}  // namespace

// Both source formats, short and long runs, with and without partly covered pixels, at whole and
// half-way places (Qt rounds halves away from zero), wholly inside and cut by each edge of the
// frame, and drawn twice so that the kept runs are used; a pixel at a time and sixteen or eight at
// a time where the processor can (an image of clear and opaque pixels only: sixteen words at a
// time, or eight where fewer than sixteen columns show, in windows that overlap at a row's end, or
// word by word where fewer than eight show).
TEST(JubBlendImage, GivesQtsPictureWhereverTheImageLands) {
    for (const bool wide : {true, false})
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32})
    for (const int width : {23, 7, 37, 16, 8})
    for (const quint32 run : {3u, 40u})
    for (const bool partial : {true, false}) {
        JubBlendSetWideRegisters(wide);
        const QImage image = sprite(format, width, run == 3 ? 9 : 40, run, partial);
        const struct {
            double x, y;
        } places[] = {{5, 4},     {5.5, 4.5}, {-0.5, -0.5}, {-2.5, 3.25}, {-7.75, -3.5}, {30.5, 20.49},
                      {35, 25.5}, {-23, 4},   {12, -9},     {40, 29},     {-30, -30},    {1e12, 0}};
        for (const auto& at : places) {
            const QImage start = noise(41, 30);
            QImage qt = start, ours = start;
            {
                QPainter p(&qt);
                p.translate(0.25, -1);
                p.drawImage(QPointF(at.x, at.y), image);
                p.drawImage(QPointF(at.x + 3, at.y + 1), image);
            }
            {
                QPainter p(&ours);
                p.translate(0.25, -1);
                EXPECT_TRUE(JubBlendImage(p, QPointF(at.x, at.y), image));
                EXPECT_TRUE(JubBlendImage(p, QPointF(at.x + 3, at.y + 1), image));
            }
            EXPECT_EQ(differing(qt, ours), 0) << "format " << format << " width " << width << " run " << run
                                              << " at " << at.x << "," << at.y << (wide ? " wide" : "")
                                              << (partial ? "" : " clear or opaque");
        }
    }
    JubBlendSetWideRegisters(true);
}

// Moved by a shift the painter does not take, an image lands where the painter translated by that
// shift puts it, pixel for pixel: at whole, half-way and fractional shifts whose sum with the place
// rounds as Qt's does, partly off each edge and just past the last pixel's edge (where Qt leaves a
// premultiplied image out); the painter stays as it was. A painter that moves, turns or clips what
// it draws itself is refused, nothing drawn.
TEST(JubBlendImage, AMovedImageLandsWhereTheMovedPainterPutsIt) {
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32}) {
        const QImage image = sprite(format, 19, 7);
        const struct {
            double x, y, dx, dy;
        } cases[] = {{0, 0, 5, 4},           {-3, -2, 8.5, 6.5}, {0.1, 0.2, 3.2, 7.1},
                     {-9.5, 2, 0.25, -0.75}, {-0.3, 3, 40.3, 2}, {0.7, -0.1, 39.300000000000004, 29.1},
                     {5, 5, -20.5, -9.5},    {-1e-9, 0, 40, 29}, {2, 2, 1e12, 0}};
        for (const auto& c : cases) {
            const QImage start = noise(41, 30);
            QImage translated = start, moved = start;
            {
                QPainter p(&translated);
                p.translate(c.dx, c.dy);
                EXPECT_TRUE(JubBlendImage(p, QPointF(c.x, c.y), image));
            }
            {
                QPainter p(&moved);
                EXPECT_TRUE(JubBlendImageMoved(p, QPointF(c.x, c.y), QPointF(c.dx, c.dy), image));
                EXPECT_TRUE(p.deviceTransform().isIdentity());
            }
            EXPECT_EQ(differing(translated, moved), 0)
                << "format " << format << " at " << c.x << "," << c.y << " moved " << c.dx << "," << c.dy;
        }
    }
    const QImage image = sprite(QImage::Format_ARGB32_Premultiplied, 8, 8);
    for (const std::function<void(QPainter&)>& set : std::vector<std::function<void(QPainter&)>>{
             [](QPainter& p) { p.translate(1, 0); }, [](QPainter& p) { p.rotate(10); },
             [](QPainter& p) { p.setClipRect(0, 0, 4, 4); }}) {
        QImage frame = noise(16, 16);
        const QImage before = frame;
        QPainter p(&frame);
        set(p);
        EXPECT_FALSE(JubBlendImageMoved(p, QPointF(2, 2), QPointF(3, 3), image));
        p.end();
        EXPECT_EQ(frame, before);
    }
}

// An image's pixels kept with it by a first blend give the picture of the plain moved blend on every
// later one: premultiplied and not, a label's partly covered pixels and
// an icon's clear and opaque ones, spans of every width the blend takes apart, a first place off
// the frame (where nothing is kept yet) and places cut by the frame's edges.
TEST(JubBlendImage, PixelsKeptWithAnImageBlendAsTheImageDoes) {
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32})
        for (const int width : {5, 12, 37})
            for (const bool partial : {true, false}) {
                const QImage image = sprite(format, width, 9, 3, partial);
                JubBlendPixelsPtr kept;
                const struct {
                    double x, y;
                } places[] = {{60, 0}, {2.5, 3}, {-4, 1.5}, {30.25, 25}, {0, -6}, {2.5, 3}};
                for (const auto& at : places) {
                    const QImage start = noise(41, 30);
                    QImage plain = start, ours = start;
                    {
                        QPainter p(&plain);
                        EXPECT_TRUE(JubBlendImageMoved(p, QPointF(at.x, at.y), QPointF(0.5, -0.25), image));
                    }
                    {
                        QPainter p(&ours);
                        EXPECT_TRUE(
                            JubBlendImageMoved(p, QPointF(at.x, at.y), QPointF(0.5, -0.25), image, kept));
                    }
                    EXPECT_EQ(differing(plain, ours), 0)
                        << "format " << format << " width " << width << " at " << at.x << "," << at.y
                        << (partial ? "" : " clear or opaque");
                }
                EXPECT_TRUE(kept);
            }
}

// Every coverage from clear to opaque over every kind of frame pixel, sixteen or eight pixels at a
// time (where the processor can) and one by one, as Qt blends them.
TEST(JubBlendImage, EveryCoverageBlendsAsQtBlendsIt) {
    for (const bool wide : {true, false})
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32}) {
        JubBlendSetWideRegisters(wide);
        QImage image(259, 64, format);
        for (int y = 0; y < image.height(); y++)
            for (int x = 0; x < image.width(); x++) {
                const quint32 pixel = (quint32)std::min(x, 255) << 24 | (next() >> 8 & 0xFFFFFF);
                reinterpret_cast<quint32*>(image.scanLine(y))[x] =
                    format == QImage::Format_ARGB32_Premultiplied ? qPremultiply(pixel) : pixel;
            }
        const QImage start = noise(image.width(), image.height());
        QImage qt = start, ours = start;
        {
            QPainter p(&qt);
            p.drawImage(QPointF(0, 0), image);
        }
        {
            QPainter p(&ours);
            EXPECT_TRUE(JubBlendImage(p, QPointF(0, 0), image));
        }
        EXPECT_EQ(differing(qt, ours), 0) << "format " << format << (wide ? " wide" : "");
    }
    JubBlendSetWideRegisters(true);
}

// A premultiplied image's blend in 16-bit lanes rounds each field as Qt's 32-bit sums do: every
// coverage over every 5-6-5 frame word (each column one coverage, 256 frames of 256 rows giving the
// words), the source's fields at their largest for the coverage and at random below it.
TEST(JubBlendImage, EveryCoverageOverEveryFrameWordBlendsAsQtBlendsIt) {
    for (const bool wide : {true, false}) {
        JubBlendSetWideRegisters(wide);
        for (const bool brightest : {true, false}) {
            QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < image.height(); y++)
                for (int x = 0; x < image.width(); x++) {
                    const quint32 pixel = (quint32)x << 24 | (brightest ? 0xFFFFFFu : next() >> 8);
                    reinterpret_cast<quint32*>(image.scanLine(y))[x] = qPremultiply(pixel);
                }
            int wrong = 0;
            for (int block = 0; block < 256; block++) {
                QImage start(image.width(), image.height(), QImage::Format_RGB16);
                for (int y = 0; y < start.height(); y++)
                    for (int x = 0; x < start.width(); x++)
                        reinterpret_cast<quint16*>(start.scanLine(y))[x] = (quint16)(block << 8 | y);
                QImage qt = start, ours = start;
                {
                    QPainter p(&qt);
                    p.drawImage(QPointF(0, 0), image);
                }
                {
                    QPainter p(&ours);
                    EXPECT_TRUE(JubBlendImage(p, QPointF(0, 0), image));
                }
                wrong += differing(qt, ours);
            }
            EXPECT_EQ(wrong, 0) << (brightest ? "brightest" : "random") << (wide ? " wide" : "");
        }
    }
    JubBlendSetWideRegisters(true);
}

// A turned, clipped, faded, smoothing or other-mode painter, another frame format and another
// image format: nothing is drawn and the caller's drawImage does it.
TEST(JubBlendImage, LeavesToQtWhatItCannotStandInFor) {
    const QImage image = sprite(QImage::Format_ARGB32_Premultiplied, 8, 8);
    const auto refused = [&](const std::function<void(QPainter&)>& set, QImage frame) {
        const QImage before = frame;
        QPainter p(&frame);
        set(p);
        const bool drawn = JubBlendImage(p, QPointF(2, 2), image);
        p.end();
        return !drawn && frame == before;
    };
    const QImage frame = noise(16, 16);
    EXPECT_TRUE(refused([](QPainter& p) { p.rotate(10); }, frame));
    EXPECT_TRUE(refused([](QPainter& p) { p.scale(2, 2); }, frame));
    EXPECT_TRUE(refused([](QPainter& p) { p.setClipRect(0, 0, 4, 4); }, frame));
    EXPECT_TRUE(refused([](QPainter& p) { p.setOpacity(0.5); }, frame));
    EXPECT_TRUE(refused([](QPainter& p) { p.setRenderHint(QPainter::SmoothPixmapTransform); }, frame));
    EXPECT_TRUE(refused([](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Source); }, frame));
    EXPECT_TRUE(refused([](QPainter&) {}, frame.convertToFormat(QImage::Format_RGB32)));
    QImage frame2 = noise(16, 16);
    QPainter p(&frame2);
    EXPECT_FALSE(JubBlendImage(p, QPointF(0, 0), image.convertToFormat(QImage::Format_RGB16)));
    p.end();
    QPainter idle;
    EXPECT_FALSE(JubBlendImage(idle, QPointF(0, 0), image));
}

// An image changed in place after it was drawn is drawn as it is now, not as it was.
TEST(JubBlendImage, AnImageChangedInPlaceIsDrawnAsItIsNow) {
    QImage image = sprite(QImage::Format_ARGB32_Premultiplied, 6, 5);
    const QImage first = image.copy();
    QImage ours = noise(10, 10), qt = ours;
    {
        QPainter p(&ours);
        ASSERT_TRUE(JubBlendImage(p, QPointF(1, 1), image));
    }
    image.fill(qPremultiply(qRgba(200, 40, 90, 128)));
    {
        QPainter p(&ours), q(&qt);
        ASSERT_TRUE(JubBlendImage(p, QPointF(1, 1), image));
        q.drawImage(QPointF(1, 1), first);
        q.drawImage(QPointF(1, 1), image);
    }
    EXPECT_EQ(differing(qt, ours), 0);
}

#include "chartengine/render/jub_image_blend.h"

#include <QtCore/QHash>
#include <QtCore/QVector>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

namespace JubLib {

namespace {

inline quint16 to565(quint32 p) {
    return (quint16)(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
}

// Source over a 5-6-5 pixel with Qt's own rounding, so that both paths give the same picture.
inline quint16 over565(quint32 s, quint16 d) {
    const quint32 keep = 255 - (s >> 24);
    const quint32 r = (d & 0xF800u) * keep, g = (d & 0x07E0u) * keep, b = (d & 0x001Fu) * keep;
    const quint32 rr = ((s >> 8) & 0xF800) + ((r + (r >> 8) + (0x80 << 8)) >> 8);
    const quint32 rg = ((s >> 5) & 0x07E0) + ((g + (g >> 8) + (0x80 << 3)) >> 8);
    const quint32 rb = ((s >> 3) & 0x001F) + ((b + (b >> 8) + (0x80 >> 3)) >> 8);
    return (quint16)((rr & 0xF800) | (rg & 0x07E0) | rb);
}

// Qt blends an image that is not premultiplied through 32 bits: the frame's pixel widened, the
// premultiplied source over it, the sum cut back to 5-6-5.
inline quint32 widen565(quint16 c) {
    const quint32 r = c >> 11 & 31, g = c >> 5 & 63, b = c & 31;
    return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

inline quint32 byteMul(quint32 x, quint32 a) {
    quint32 t = (x & 0xFF00FFu) * a;
    t = ((t + ((t >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
    x = ((x >> 8) & 0xFF00FFu) * a;
    x = (x + ((x >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
    return x | t;
}

inline quint16 over565Wide(quint32 s, quint16 d) {
    return to565(s + byteMul(widen565(d), 255 - (s >> 24)));
}

// An image as runs of its pixels along each row, the transparent ones left out: a label is mostly
// clear space around glyphs, and its opaque runs are copied as 5-6-5 words made once.
struct Runs {
    struct Run {
        int y, x, n;
        bool opaque;
        int at;  // opaque: first word in words; else first pixel in pixels
    };
    QVector<Run> runs;
    bool wide = false;  // from an image that is not premultiplied: over565Wide
    QVector<quint16> words;
    QVector<quint32> pixels;
};

Runs makeRuns(const QImage& source) {
    Runs r;
    r.wide = source.format() != QImage::Format_ARGB32_Premultiplied;
    const QImage image = r.wide ? source.convertToFormat(QImage::Format_ARGB32_Premultiplied) : source;
    for (int y = 0; y < image.height(); y++) {
        const quint32* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            const quint32 a = row[x] >> 24;
            if (a == 0) {
                x++;
                continue;
            }
            const bool opaque = a == 255;
            int end = x + 1;
            while (end < image.width() && (row[end] >> 24) != 0 && ((row[end] >> 24) == 255) == opaque) end++;
            if (opaque) {
                r.runs.push_back({y, x, end - x, true, (int)r.words.size()});
                for (int k = x; k < end; k++) r.words.push_back(to565(row[k]));
            } else {
                r.runs.push_back({y, x, end - x, false, (int)r.pixels.size()});
                for (int k = x; k < end; k++) r.pixels.push_back(row[k]);
            }
            x = end;
        }
    }
    return r;
}

// Runs of the images drawn lately, by their cache keys (which change with every change of pixels).
const Runs& runsOf(const QImage& image) {
    thread_local QHash<qint64, Runs> kept;
    const qint64 key = image.cacheKey();
    if (const auto it = kept.constFind(key); it != kept.constEnd()) return *it;
    // Some thousand labels and icons, then the cache starts again.
    if (kept.size() >= 4096) kept.clear();
    return *kept.insert(key, makeRuns(image));
}

}  // namespace

bool JubBlendImage(QPainter& painter, const QPointF& topLeft, const QImage& image) {
    if ((image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32) ||
        !painter.isActive())
        return false;
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image) return false;
    QImage& frame = *static_cast<QImage*>(device);
    const QTransform& t = painter.deviceTransform();
    if (frame.format() != QImage::Format_RGB16 || t.type() > QTransform::TxTranslate ||
        painter.hasClipping() || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.testRenderHint(QPainter::SmoothPixmapTransform))
        return false;
    const double fx = topLeft.x() + t.dx(), fy = topLeft.y() + t.dy();
    // Far off the frame (or not a number): nothing of it shows.
    if (!(std::fabs(fx) < 1e9 && std::fabs(fy) < 1e9)) return true;
    const int x0 = qRound(fx), y0 = qRound(fy);
    const int left = std::max(0, -x0), top = std::max(0, -y0);
    const int right = std::min(image.width(), frame.width() - x0);
    const int bottom = std::min(image.height(), frame.height() - y0);
    if (left >= right || top >= bottom) return true;
    const Runs& runs = runsOf(image);
    // The painter draws straight into the same pixels: no copy of the frame is made here.
    uchar* const bits = const_cast<uchar*>(frame.constBits());
    const qsizetype stride = frame.bytesPerLine();
    for (const Runs::Run& run : runs.runs) {
        if (run.y < top) continue;
        if (run.y >= bottom) break;
        const int from = std::max(run.x, left), to = std::min(run.x + run.n, right);
        if (from >= to) continue;
        quint16* dst = reinterpret_cast<quint16*>(bits + (y0 + run.y) * stride) + x0;
        const int skip = from - run.x;
        if (run.opaque) {
            std::copy_n(runs.words.constData() + run.at + skip, to - from, dst + from);
        } else {
            const quint32* src = runs.pixels.constData() + run.at + skip;
            if (runs.wide)
                for (int x = from; x < to; x++) dst[x] = over565Wide(*src++, dst[x]);
            else
                for (int x = from; x < to; x++) dst[x] = over565(*src++, dst[x]);
        }
    }
    return true;
}

void JubDrawImage(QPainter& painter, const QPointF& topLeft, const QImage& image) {
    if (!JubBlendImage(painter, topLeft, image)) painter.drawImage(topLeft, image);
}

}  // namespace JubLib

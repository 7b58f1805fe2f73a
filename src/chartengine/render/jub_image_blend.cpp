#include "chartengine/render/jub_image_blend.h"

#include <QtCore/QHash>
#include <QtCore/QVector>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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
    // Each row from its first pixel that is not clear to its last, for the wide registers: the
    // clear ones between are masked out there.
    struct Span {
        int y, x, n, at;  // at: first pixel in spanPixels
    };
    QVector<Span> spans;
    QVector<quint32> spanPixels;
    // The same spans of a premultiplied image for blends in 16-bit lanes, in one stream in row
    // order: each span's y, x and n and a word unused, its pixels' 5-6-5 words, then the weights
    // 255 - alpha the frame keeps (0xFFFF for a clear pixel, which keeps the frame). A label drawn
    // again on a later frame comes from memory in one sweep rather than from three arrays. Empty
    // for an image too large for a word to place.
    QVector<quint16> stream;
    // An image whose pixels are all clear or opaque (most icons) needs no arithmetic: each row's
    // 5-6-5 words and a mask of the opaque ones, across the whole width, so that eight at a time
    // can be laid over the frame wherever they start. Rows from their first pixel not clear to
    // their last; such an image has no spans.
    bool binary = false;
    int width = 0;
    QVector<quint16> binaryWords, binaryMasks;
    struct Row {
        int y, first, last;
    };
    QVector<Row> binaryRows;
};

Runs makeRuns(const QImage& source) {
    Runs r;
    r.wide = source.format() != QImage::Format_ARGB32_Premultiplied;
    const QImage image = r.wide ? source.convertToFormat(QImage::Format_ARGB32_Premultiplied) : source;
    r.binary = image.width() > 0;
    for (int y = 0; y < image.height() && r.binary; y++) {
        const quint32* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x++)
            if (const quint32 a = row[x] >> 24; a != 0 && a != 255) {
                r.binary = false;
                break;
            }
    }
    const bool streams = image.width() <= 0xFFFF && image.height() <= 0xFFFF;
    if (r.binary) {
        r.width = image.width();
        r.binaryWords.resize((qsizetype)image.width() * image.height());
        r.binaryMasks.resize(r.binaryWords.size());
    }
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
        int first = 0, last = image.width() - 1;
        while (first <= last && (row[first] >> 24) == 0) first++;
        while (last >= first && (row[last] >> 24) == 0) last--;
        if (first > last) continue;
        if (r.binary) {
            quint16* words = r.binaryWords.data() + (qsizetype)y * r.width;
            quint16* masks = r.binaryMasks.data() + (qsizetype)y * r.width;
            for (int k = 0; k < image.width(); k++) {
                const bool shown = (row[k] >> 24) != 0;
                words[k] = shown ? to565(row[k]) : 0;
                masks[k] = shown ? 0xFFFF : 0;
            }
            r.binaryRows.push_back({y, first, last});
            continue;
        }
        r.spans.push_back({y, first, last - first + 1, (int)r.spanPixels.size()});
        for (int k = first; k <= last; k++) r.spanPixels.push_back(row[k]);
        if (r.wide || !streams) continue;
        r.stream.append({(quint16)y, (quint16)first, (quint16)(last - first + 1), 0});
        for (int k = first; k <= last; k++) r.stream.push_back(to565(row[k]));
        for (int k = first; k <= last; k++) {
            const quint32 a = row[k] >> 24;
            r.stream.push_back(a == 0 ? 0xFFFF : (quint16)(255 - a));
        }
    }
    return r;
}

}  // namespace

// An image's runs with what the blend reads of the image itself.
struct JubBlendPixels {
    Runs runs;
    int width = 0, height = 0;
    QImage::Format format = QImage::Format_Invalid;
};

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define JUB_BLEND_AVX512 1
#define JUB_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))

// One field of over565: the source's, plus the frame's weighed by keep.
template <int SourceShift, quint32 Mask, quint32 Half>
JUB_AVX512 inline __m512i field565x16(__m512i s, __m512i d, __m512i keep) {
    const __m512i m = _mm512_set1_epi32((int)Mask);
    const __m512i x = _mm512_mullo_epi32(_mm512_and_si512(d, m), keep);
    const __m512i mixed = _mm512_srli_epi32(
        _mm512_add_epi32(_mm512_add_epi32(x, _mm512_srli_epi32(x, 8)), _mm512_set1_epi32((int)Half)), 8);
    return _mm512_add_epi32(_mm512_and_si512(_mm512_srli_epi32(s, SourceShift), m), mixed);
}

JUB_AVX512 inline __m512i over565x16(__m512i s, __m512i d) {
    const __m512i keep = _mm512_sub_epi32(_mm512_set1_epi32(255), _mm512_srli_epi32(s, 24));
    const __m512i r = field565x16<8, 0xF800, (0x80 << 8)>(s, d, keep);
    const __m512i g = field565x16<5, 0x07E0, (0x80 << 3)>(s, d, keep);
    const __m512i b = field565x16<3, 0x1F, (0x80 >> 3)>(s, d, keep);
    return _mm512_or_si512(_mm512_or_si512(_mm512_and_si512(r, _mm512_set1_epi32(0xF800)),
                                           _mm512_and_si512(g, _mm512_set1_epi32(0x07E0))),
                           b);
}

JUB_AVX512 inline __m512i to565x16(__m512i s) {
    return _mm512_or_si512(
        _mm512_or_si512(_mm512_and_si512(_mm512_srli_epi32(s, 8), _mm512_set1_epi32(0xF800)),
                        _mm512_and_si512(_mm512_srli_epi32(s, 5), _mm512_set1_epi32(0x07E0))),
        _mm512_and_si512(_mm512_srli_epi32(s, 3), _mm512_set1_epi32(0x1F)));
}

JUB_AVX512 inline __m512i over565Widex16(__m512i s, __m512i d) {
    const __m512i five = _mm512_set1_epi32(31), six = _mm512_set1_epi32(63);
    const __m512i r = _mm512_and_si512(_mm512_srli_epi32(d, 11), five);
    const __m512i g = _mm512_and_si512(_mm512_srli_epi32(d, 5), six), b = _mm512_and_si512(d, five);
    const __m512i wide = _mm512_or_si512(
        _mm512_or_si512(
            _mm512_set1_epi32((int)0xFF000000u),
            _mm512_slli_epi32(_mm512_or_si512(_mm512_slli_epi32(r, 3), _mm512_srli_epi32(r, 2)), 16)),
        _mm512_or_si512(
            _mm512_slli_epi32(_mm512_or_si512(_mm512_slli_epi32(g, 2), _mm512_srli_epi32(g, 4)), 8),
            _mm512_or_si512(_mm512_slli_epi32(b, 3), _mm512_srli_epi32(b, 2))));
    const __m512i a = _mm512_sub_epi32(_mm512_set1_epi32(255), _mm512_srli_epi32(s, 24));
    const __m512i pairs = _mm512_set1_epi32(0xFF00FF), round = _mm512_set1_epi32(0x800080);
    __m512i t = _mm512_mullo_epi32(_mm512_and_si512(wide, pairs), a);
    t = _mm512_and_si512(
        _mm512_srli_epi32(
            _mm512_add_epi32(_mm512_add_epi32(t, _mm512_and_si512(_mm512_srli_epi32(t, 8), pairs)), round),
            8),
        pairs);
    __m512i x = _mm512_mullo_epi32(_mm512_and_si512(_mm512_srli_epi32(wide, 8), pairs), a);
    x = _mm512_and_si512(
        _mm512_add_epi32(_mm512_add_epi32(x, _mm512_and_si512(_mm512_srli_epi32(x, 8), pairs)), round),
        _mm512_set1_epi32((int)0xFF00FF00u));
    return to565x16(_mm512_add_epi32(s, _mm512_or_si512(x, t)));
}

// The spans' pixels within left to right and top to bottom onto the frame at x0, y0, sixteen at
// a time; clear pixels leave the frame as it was, as the runs do.
JUB_AVX512 void blendSpans(const Runs& runs, uchar* bits, qsizetype stride, int x0, int y0, int left, int top,
                           int right, int bottom) {
    const __m512i zero = _mm512_setzero_si512(), opaque = _mm512_set1_epi32(255);
    for (const Runs::Span& span : runs.spans) {
        if (span.y < top) continue;
        if (span.y >= bottom) break;
        const int from = std::max(span.x, left), to = std::min(span.x + span.n, right);
        if (from >= to) continue;
        quint16* dst = reinterpret_cast<quint16*>(bits + (y0 + span.y) * stride) + x0 + from;
        const quint32* src = runs.spanPixels.constData() + span.at + (from - span.x);
        for (int k = 0, n = to - from; k < n; k += 16) {
            const __mmask16 m = n - k >= 16 ? (__mmask16)0xFFFF : (__mmask16)((1u << (n - k)) - 1);
            const __m512i s = _mm512_maskz_loadu_epi32(m, src + k);
            const __m512i alpha = _mm512_srli_epi32(s, 24);
            const __mmask16 shown = _mm512_mask_cmpneq_epi32_mask(m, alpha, zero);
            // Glyphs leave gaps, and icons are mostly opaque: an opaque source over anything is
            // its own 5-6-5 value in both blends.
            if (!shown) continue;
            __m512i out;
            if (_mm512_mask_cmpeq_epi32_mask(m, alpha, opaque) == m) {
                out = to565x16(s);
            } else {
                const __m512i d = _mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(m, dst + k));
                out = runs.wide ? over565Widex16(s, d) : over565x16(s, d);
            }
            _mm256_mask_storeu_epi16(dst + k, shown, _mm512_cvtepi32_epi16(out));
        }
    }
}

#define JUB_AVX2 __attribute__((target("avx2")))

// The eight-lane forms of the above, for processors without the sixteen-lane registers.
template <int SourceShift, quint32 Mask, quint32 Half>
JUB_AVX2 inline __m256i field565x8(__m256i s, __m256i d, __m256i keep) {
    const __m256i m = _mm256_set1_epi32((int)Mask);
    const __m256i x = _mm256_mullo_epi32(_mm256_and_si256(d, m), keep);
    const __m256i mixed = _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 8)), _mm256_set1_epi32((int)Half)), 8);
    return _mm256_add_epi32(_mm256_and_si256(_mm256_srli_epi32(s, SourceShift), m), mixed);
}

JUB_AVX2 inline __m256i over565x8(__m256i s, __m256i d) {
    const __m256i keep = _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(s, 24));
    const __m256i r = field565x8<8, 0xF800, (0x80 << 8)>(s, d, keep);
    const __m256i g = field565x8<5, 0x07E0, (0x80 << 3)>(s, d, keep);
    const __m256i b = field565x8<3, 0x1F, (0x80 >> 3)>(s, d, keep);
    return _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(r, _mm256_set1_epi32(0xF800)),
                                           _mm256_and_si256(g, _mm256_set1_epi32(0x07E0))),
                           b);
}

JUB_AVX2 inline __m256i to565x8(__m256i s) {
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(s, 8), _mm256_set1_epi32(0xF800)),
                        _mm256_and_si256(_mm256_srli_epi32(s, 5), _mm256_set1_epi32(0x07E0))),
        _mm256_and_si256(_mm256_srli_epi32(s, 3), _mm256_set1_epi32(0x1F)));
}

JUB_AVX2 inline __m256i over565Widex8(__m256i s, __m256i d) {
    const __m256i five = _mm256_set1_epi32(31), six = _mm256_set1_epi32(63);
    const __m256i r = _mm256_and_si256(_mm256_srli_epi32(d, 11), five);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(d, 5), six), b = _mm256_and_si256(d, five);
    const __m256i wide = _mm256_or_si256(
        _mm256_or_si256(
            _mm256_set1_epi32((int)0xFF000000u),
            _mm256_slli_epi32(_mm256_or_si256(_mm256_slli_epi32(r, 3), _mm256_srli_epi32(r, 2)), 16)),
        _mm256_or_si256(
            _mm256_slli_epi32(_mm256_or_si256(_mm256_slli_epi32(g, 2), _mm256_srli_epi32(g, 4)), 8),
            _mm256_or_si256(_mm256_slli_epi32(b, 3), _mm256_srli_epi32(b, 2))));
    const __m256i a = _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(s, 24));
    const __m256i pairs = _mm256_set1_epi32(0xFF00FF), round = _mm256_set1_epi32(0x800080);
    __m256i t = _mm256_mullo_epi32(_mm256_and_si256(wide, pairs), a);
    t = _mm256_and_si256(
        _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_add_epi32(t, _mm256_and_si256(_mm256_srli_epi32(t, 8), pairs)), round),
            8),
        pairs);
    __m256i x = _mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(wide, 8), pairs), a);
    x = _mm256_and_si256(
        _mm256_add_epi32(_mm256_add_epi32(x, _mm256_and_si256(_mm256_srli_epi32(x, 8), pairs)), round),
        _mm256_set1_epi32((int)0xFF00FF00u));
    return to565x8(_mm256_add_epi32(s, _mm256_or_si256(x, t)));
}

// Eight 32-bit lanes cut to the eight 16-bit words of a register's lower half, in order.
JUB_AVX2 inline __m128i words8(__m256i v) {
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi32(v, v), 0x08));
}

// blendSpans eight pixels at a time; a span's last few pixels one by one, since these registers
// cannot store part of a row of 16-bit words.
JUB_AVX2 void blendSpans8(const Runs& runs, uchar* bits, qsizetype stride, int x0, int y0, int left, int top,
                          int right, int bottom) {
    const __m256i zero = _mm256_setzero_si256(), opaque = _mm256_set1_epi32(255);
    for (const Runs::Span& span : runs.spans) {
        if (span.y < top) continue;
        if (span.y >= bottom) break;
        const int from = std::max(span.x, left), to = std::min(span.x + span.n, right);
        if (from >= to) continue;
        quint16* dst = reinterpret_cast<quint16*>(bits + (y0 + span.y) * stride) + x0 + from;
        const quint32* src = runs.spanPixels.constData() + span.at + (from - span.x);
        const int n = to - from;
        int k = 0;
        for (; k + 8 <= n; k += 8) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + k));
            const __m256i alpha = _mm256_srli_epi32(s, 24);
            const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
            if (_mm256_movemask_epi8(clear) == -1) continue;
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + k));
            __m256i out;
            if (_mm256_movemask_epi8(_mm256_or_si256(clear, _mm256_cmpeq_epi32(alpha, opaque))) == -1)
                out = to565x8(s);
            else
                out = runs.wide ? over565Widex8(s, _mm256_cvtepu16_epi32(before))
                                : over565x8(s, _mm256_cvtepu16_epi32(before));
            // Clear pixels keep the frame's.
            const __m128i keep = words8(_mm256_srli_epi32(clear, 16));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), _mm_blendv_epi8(words8(out), before, keep));
        }
        for (; k < n; k++) {
            const quint32 p = src[k];
            if ((p >> 24) == 0) continue;
            dst[k] = (p >> 24) == 255 ? to565(p) : runs.wide ? over565Wide(p, dst[k]) : over565(p, dst[k]);
        }
    }
}

JUB_AVX2 inline __m256i loadWords(const quint16* p, __m256i) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
JUB_AVX2 inline __m128i loadWords(const quint16* p, __m128i) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
JUB_AVX2 inline __m256i pickWords(__m256i frame, __m256i image, __m256i mask) {
    return _mm256_blendv_epi8(frame, image, mask);
}
JUB_AVX2 inline __m128i pickWords(__m128i frame, __m128i image, __m128i mask) {
    return _mm_blendv_epi8(frame, image, mask);
}
JUB_AVX2 inline void storeWords(quint16* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
JUB_AVX2 inline void storeWords(quint16* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// over565 in sixteen 16-bit lanes (or eight), from the image's 5-6-5 words and weights. Each field
// of over565 is its source field plus (field * keep) rounded as Qt rounds it, and those products
// fit 16 bits: for R, ((d & 0xF800) * keep + that >> 8 + 0x8000) >> 8 >> 11 is (257P + 4096) >> 16
// with P = R * keep, which is (P + ((P + 4096) >> 8)) >> 8; for G, with P = G * keep, it is
// (32P + P / 8 + 1024) >> 13, which is (P + ((P / 8 + 1024) >> 5)) >> 8; for B it is
// (P + (P >> 8) + 16) >> 8 as over565 has it. Over every product a field and a weight make, these
// are the high words of (P + 16) * 257 for R and B and of (P + 32) * 257 for G: one multiplication
// each in place of the shifts and sums. The fields' sums wrap and carry into their neighbours
// exactly as over565's masks and or let them.
JUB_AVX2 inline __m256i set16(__m256i, int v) {
    return _mm256_set1_epi16((short)v);
}
JUB_AVX2 inline __m128i set16(__m128i, int v) {
    return _mm_set1_epi16((short)v);
}
JUB_AVX2 inline __m256i add16(__m256i a, __m256i b) {
    return _mm256_add_epi16(a, b);
}
JUB_AVX2 inline __m128i add16(__m128i a, __m128i b) {
    return _mm_add_epi16(a, b);
}
JUB_AVX2 inline __m256i mul16(__m256i a, __m256i b) {
    return _mm256_mullo_epi16(a, b);
}
JUB_AVX2 inline __m128i mul16(__m128i a, __m128i b) {
    return _mm_mullo_epi16(a, b);
}
JUB_AVX2 inline __m256i and16(__m256i a, __m256i b) {
    return _mm256_and_si256(a, b);
}
JUB_AVX2 inline __m128i and16(__m128i a, __m128i b) {
    return _mm_and_si128(a, b);
}
JUB_AVX2 inline __m256i or16(__m256i a, __m256i b) {
    return _mm256_or_si256(a, b);
}
JUB_AVX2 inline __m128i or16(__m128i a, __m128i b) {
    return _mm_or_si128(a, b);
}
JUB_AVX2 inline __m256i mulhi16(__m256i a, __m256i b) {
    return _mm256_mulhi_epu16(a, b);
}
JUB_AVX2 inline __m128i mulhi16(__m128i a, __m128i b) {
    return _mm_mulhi_epu16(a, b);
}
template <int N>
JUB_AVX2 inline __m256i shr16(__m256i a) {
    return _mm256_srli_epi16(a, N);
}
template <int N>
JUB_AVX2 inline __m128i shr16(__m128i a) {
    return _mm_srli_epi16(a, N);
}
template <int N>
JUB_AVX2 inline __m256i sar16(__m256i a) {
    return _mm256_srai_epi16(a, N);
}
template <int N>
JUB_AVX2 inline __m128i sar16(__m128i a) {
    return _mm_srai_epi16(a, N);
}
template <int N>
JUB_AVX2 inline __m256i shl16(__m256i a) {
    return _mm256_slli_epi16(a, N);
}
template <int N>
JUB_AVX2 inline __m128i shl16(__m128i a) {
    return _mm_slli_epi16(a, N);
}
JUB_AVX2 inline int shownBytes(__m256i clear) {
    return ~_mm256_movemask_epi8(clear);
}
JUB_AVX2 inline int shownBytes(__m128i clear) {
    return ~_mm_movemask_epi8(clear) & 0xFFFF;
}

template <typename Vec>
JUB_AVX2 inline Vec over565Words(Vec d, Vec src, Vec keep) {
    const Vec pr = mul16(shr16<11>(d), keep);
    const Vec pg = mul16(and16(shr16<5>(d), set16(Vec(), 63)), keep);
    const Vec pb = mul16(and16(d, set16(Vec(), 31)), keep);
    const Vec m257 = set16(Vec(), 257);
    const Vec mr = mulhi16(add16(pr, set16(Vec(), 16)), m257);
    const Vec mg = mulhi16(add16(pg, set16(Vec(), 32)), m257);
    const Vec mb = mulhi16(add16(pb, set16(Vec(), 16)), m257);
    const Vec r = add16(and16(src, set16(Vec(), 0xF800)), shl16<11>(mr));
    const Vec g = and16(add16(and16(src, set16(Vec(), 0x07E0)), shl16<5>(mg)), set16(Vec(), 0x07E0));
    const Vec b = add16(and16(src, set16(Vec(), 0x1F)), mb);
    return or16(or16(r, g), b);
}

// A span's pixels from..to (the image's column k at line[x0 + k], its words and weights at
// words[k], keeps[k]) blended by windows of as many words as Vec holds. The last window moves back
// to end at to and blends again what the one before blended: each window is read before the one
// before it is stored, so both blend the frame's own pixels and agree where they overlap.
template <typename Vec>
JUB_AVX2 inline void blendWindows(quint16* line, const quint16* words, const quint16* keeps, int from,
                                  int to) {
    constexpr int lanes = (int)(sizeof(Vec) / sizeof(quint16));
    Vec pending{};
    quint16* pendingAt = nullptr;
    for (int k = from; k < to;) {
        const int at = std::min(k, to - lanes);
        k = at + lanes;
        const Vec keep = loadWords(keeps + at, Vec());
        // A clear weight is all ones: its sign marks the words that keep the frame's.
        const Vec clear = sar16<15>(keep);
        if (!shownBytes(clear)) continue;
        quint16* dst = line + at;
        const Vec before = loadWords(dst, Vec());
        const Vec out = pickWords(over565Words(before, loadWords(words + at, Vec()), keep), before, clear);
        if (pendingAt) storeWords(pendingAt, pending);
        pending = out;
        pendingAt = dst;
    }
    if (pendingAt) storeWords(pendingAt, pending);
}

// blendSpans in 16-bit lanes for a premultiplied image: sixteen pixels at a time, eight where a
// span shows fewer, the last few of a span shorter than eight one by one.
JUB_AVX2 void blendSpans16(const Runs& runs, uchar* bits, qsizetype stride, int x0, int y0, int left, int top,
                           int right, int bottom) {
    const quint16* next = runs.stream.constData();
    const quint16* const end = next + runs.stream.size();
    while (next < end) {
        const int y = next[0], x = next[1], width = next[2];
        const quint16* words = next + 4;
        const quint16* keeps = words + width;
        next = keeps + width;
        if (y < top) continue;
        if (y >= bottom) break;
        const int from = std::max(x, left), to = std::min(x + width, right);
        if (from >= to) continue;
        quint16* line = reinterpret_cast<quint16*>(bits + (y0 + y) * stride) + x0 + from;
        words += from - x;
        keeps += from - x;
        const int n = to - from;
        if (n >= 16) {
            blendWindows<__m256i>(line, words, keeps, 0, n);
        } else if (n >= 8) {
            blendWindows<__m128i>(line, words, keeps, 0, n);
        } else {
            // over565 reads of its source only the weight and the 5-6-5 fields.
            for (int k = 0; k < n; k++)
                if (keeps[k] != 0xFFFF)
                    line[k] =
                        keeps[k] == 0
                            ? words[k]
                            : over565((quint32)(255 - keeps[k]) << 24 | (quint32)(words[k] & 0xF800) << 8 |
                                          (quint32)(words[k] & 0x07E0) << 5 | (quint32)(words[k] & 0x1F) << 3,
                                      line[k]);
        }
    }
}

// A row's columns from..to laid over the frame's line (the image's column k at line[x0 + k]) by
// windows of as many words as Vec holds, each word the frame's or the image's by the mask. The last
// window moves back to end at right and covers what the one before laid: laying the same words
// twice leaves the same frame. Each window is read before the one before it is stored, so that no
// read waits on a store it partly overlaps.
template <typename Vec>
JUB_AVX2 inline void layWindows(quint16* line, int x0, const quint16* words, const quint16* masks, int from,
                                int to, int right) {
    constexpr int lanes = (int)(sizeof(Vec) / sizeof(quint16));
    Vec pending{};
    quint16* pendingAt = nullptr;
    for (int k = from; k < to;) {
        const int at = std::min(k, right - lanes);
        quint16* dst = line + (x0 + at);
        const Vec out =
            pickWords(loadWords(dst, Vec()), loadWords(words + at, Vec()), loadWords(masks + at, Vec()));
        if (pendingAt) storeWords(pendingAt, pending);
        pending = out;
        pendingAt = dst;
        k = at + lanes;
    }
    if (pendingAt) storeWords(pendingAt, pending);
}

// A clear-or-opaque image's rows within left to right and top to bottom onto the frame at x0, y0,
// sixteen or eight words at a time by the mask; windows stay within the image and the frame, and a
// part too narrow for eight is laid word by word.
JUB_AVX2 void blendBinary(const Runs& runs, uchar* bits, qsizetype stride, int x0, int y0, int left, int top,
                          int right, int bottom) {
    for (const Runs::Row& row : runs.binaryRows) {
        if (row.y < top) continue;
        if (row.y >= bottom) break;
        const int from = std::max(row.first, left), to = std::min(row.last + 1, right);
        if (from >= to) continue;
        // The frame's line from its first pixel: the image may start left of it.
        quint16* line = reinterpret_cast<quint16*>(bits + (y0 + row.y) * stride);
        const quint16* words = runs.binaryWords.constData() + (qsizetype)row.y * runs.width;
        const quint16* masks = runs.binaryMasks.constData() + (qsizetype)row.y * runs.width;
        if (right - left >= 16) {
            layWindows<__m256i>(line, x0, words, masks, from, to, right);
        } else if (right - left >= 8) {
            layWindows<__m128i>(line, x0, words, masks, from, to, right);
        } else {
            for (int k = from; k < to; k++)
                if (masks[k]) line[x0 + k] = words[k];
        }
    }
}

std::atomic<bool> s_wideRegisters{true};

bool haveAvx512() {
    static const bool yes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vl");
    return yes && s_wideRegisters.load(std::memory_order_relaxed);
}

bool haveAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes && s_wideRegisters.load(std::memory_order_relaxed);
}
#endif

// Runs of the images drawn lately, by their cache keys (which change with every change of pixels).
// The last few found are looked at first: a frame's icons are a handful of images drawn
// thousands of times over. They point at what the hash holds, so emptying it forgets them.
const JubBlendPixelsPtr& pixelsOf(const QImage& image) {
    struct Recent {
        qint64 key = 0;
        const JubBlendPixelsPtr* pixels = nullptr;
    };
    thread_local QHash<qint64, JubBlendPixelsPtr> kept;
    thread_local std::array<Recent, 4> recent;
    thread_local unsigned next = 0;
    const qint64 key = image.cacheKey();
    for (const Recent& r : recent)
        if (r.pixels && r.key == key) return *r.pixels;
    auto it = kept.constFind(key);
    if (it == kept.constEnd()) {
        recent.fill(Recent());
        // Some thousand labels and icons, then the cache starts again.
        if (kept.size() >= 4096) kept.clear();
        it = kept.insert(key, std::make_shared<const JubBlendPixels>(JubBlendPixels{
                                  makeRuns(image), image.width(), image.height(), image.format()}));
    }
    recent[next++ % recent.size()] = {key, &*it};
    return *it;
}

}  // namespace

namespace {

// JubBlendImage with the device transform's shift given: moved, the painter's own must be the
// identity.
// With kept, the image's pixels are taken from there (found and kept there when it holds none).
bool blendImage(QPainter& painter, const QPointF& topLeft, const QImage& image, bool moved,
                const QPointF& shift, JubBlendPixelsPtr* kept = nullptr) {
    const JubBlendPixels* ready = kept ? kept->get() : nullptr;
    const QImage::Format format = ready ? ready->format : image.format();
    if ((format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32) ||
        !painter.isActive())
        return false;
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image) return false;
    QImage& frame = *static_cast<QImage*>(device);
    const QTransform& t = painter.deviceTransform();
    if (frame.format() != QImage::Format_RGB16 ||
        t.type() > (moved ? QTransform::TxNone : QTransform::TxTranslate) || painter.hasClipping() ||
        painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.testRenderHint(QPainter::SmoothPixmapTransform))
        return false;
    const double fx = topLeft.x() + (moved ? shift.x() : t.dx()),
                 fy = topLeft.y() + (moved ? shift.y() : t.dy());
    // Far off the frame (or not a number): nothing of it shows.
    if (!(std::fabs(fx) < 1e9 && std::fabs(fy) < 1e9)) return true;
    // Qt leaves out a premultiplied image placed beyond the last pixel's left or top edge, even
    // where rounding would show its first column or row.
    if (format == QImage::Format_ARGB32_Premultiplied && (fx > frame.width() - 1 || fy > frame.height() - 1))
        return true;
    const int x0 = qRound(fx), y0 = qRound(fy);
    const int left = std::max(0, -x0), top = std::max(0, -y0);
    const int right = std::min(ready ? ready->width : image.width(), frame.width() - x0);
    const int bottom = std::min(ready ? ready->height : image.height(), frame.height() - y0);
    if (left >= right || top >= bottom) return true;
    if (kept && !ready) *kept = pixelsOf(image);
    const Runs& runs = (kept ? **kept : *pixelsOf(image)).runs;
    // The painter draws straight into the same pixels: no copy of the frame is made here.
    uchar* const bits = const_cast<uchar*>(frame.constBits());
    const qsizetype stride = frame.bytesPerLine();
#if defined(JUB_BLEND_AVX512)
    // A clear-or-opaque image has no spans: without AVX2 it goes by its runs.
    if (runs.binary) {
        if (haveAvx2()) {
            blendBinary(runs, bits, stride, x0, y0, left, top, right, bottom);
            return true;
        }
    } else if (haveAvx512()) {
        blendSpans(runs, bits, stride, x0, y0, left, top, right, bottom);
        return true;
    } else if (haveAvx2()) {
        if (runs.wide || runs.stream.isEmpty())
            blendSpans8(runs, bits, stride, x0, y0, left, top, right, bottom);
        else
            blendSpans16(runs, bits, stride, x0, y0, left, top, right, bottom);
        return true;
    }
#endif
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

}  // namespace

bool JubBlendImage(QPainter& painter, const QPointF& topLeft, const QImage& image) {
    return blendImage(painter, topLeft, image, false, QPointF());
}

bool JubBlendImage(QPainter& painter, const QPointF& topLeft, const QImage& image,
                   JubBlendPixelsPtr& pixels) {
    return blendImage(painter, topLeft, image, false, QPointF(), &pixels);
}

bool JubBlendImageMoved(QPainter& painter, const QPointF& topLeft, const QPointF& shift,
                        const QImage& image) {
    return blendImage(painter, topLeft, image, true, shift);
}

bool JubBlendImageMoved(QPainter& painter, const QPointF& topLeft, const QPointF& shift, const QImage& image,
                        JubBlendPixelsPtr& pixels) {
    return blendImage(painter, topLeft, image, true, shift, &pixels);
}

void JubDrawImage(QPainter& painter, const QPointF& topLeft, const QImage& image) {
    if (!JubBlendImage(painter, topLeft, image)) painter.drawImage(topLeft, image);
}

void JubBlendSetWideRegisters(bool use) {
#if defined(JUB_BLEND_AVX512)
    s_wideRegisters = use;
#else
    (void)use;
#endif
}

}  // namespace JubLib

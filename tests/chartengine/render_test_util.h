#pragma once
// What the text, symbol and contour tests share: a headless Qt application for fonts, blocks and
// dictionaries made from bytes, and images compared pixel by pixel.

#include <QtCore/QBuffer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include "chart_test_util.h"
#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_dictionary.h"
#include "fixtures/chart_records.h"

namespace chart_test {

// Fonts need the application; it runs on the offscreen platform and lives until the process ends.
inline void guiApp() {
    static QGuiApplication* app = nullptr;
    if (app || QGuiApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "chartengine_tests";
    static char* argv[] = {name, nullptr};
    app = new QGuiApplication(argc, argv);
}

inline JubLib::JubBlockPtr block(JubLib::JubBlockId id, const std::vector<uint8_t>& payload) {
    return JubLib::JubBlockPtr(new JubLib::JubBlock(qbytes(payload), id, JubLib::JubBlockFlags_None, 0));
}

inline JubLib::JubDictionaryPtr dictionary(const std::vector<std::string>& entries) {
    QSharedPointer<QBuffer> b(new QBuffer);
    b->setData(qbytes(tessix_test::dictionaryPayload(1, entries)));
    b->open(QIODevice::ReadOnly);
    return JubLib::JubDictionaryPtr(new JubLib::JubDictionaryReader(b, 0));
}

// The share of pixels whose alpha differs by more than tolerance (0 to 1); 1 for sizes that differ.
inline double alphaDifference(const QImage& a, const QImage& b, int tolerance = 64) {
    if (a.size() != b.size() || a.isNull()) return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 differ = 0;
    for (int row = 0; row < x.height(); row++)
        for (int col = 0; col < x.width(); col++)
            if (std::abs(qAlpha(x.pixel(col, row)) - qAlpha(y.pixel(col, row))) > tolerance) differ++;
    return (double)differ / ((double)x.width() * x.height());
}

// The smallest rectangle holding every pixel with alpha above threshold; null when none.
inline QRect inkBox(const QImage& image, int threshold = 32) {
    QRect box;
    const QImage x = image.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); row++)
        for (int col = 0; col < x.width(); col++)
            if (qAlpha(x.pixel(col, row)) > threshold) box |= QRect(col, row, 1, 1);
    return box;
}

}  // namespace chart_test

#pragma once
// What the chart fuzz targets share: a folder of their own for the chart files they write, a
// small name dictionary, and Qt's warnings kept quiet.

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <QtCore/QBuffer>
#include <QtCore/QtGlobal>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "chartengine/files/jub_dictionary.h"
#include "fixtures/chart_records.h"
#include "fixtures/chart_writer.h"
#include "fixtures/test_util.h"

namespace chart_fuzz {

// Three symbol names that presentation records can point at.
inline JubLib::JubDictionaryPtr names() {
    static const JubLib::JubDictionaryPtr dictionary = [] {
        QSharedPointer<QBuffer> b(new QBuffer);
        const std::vector<uint8_t> payload =
            tessix_test::dictionaryPayload(1, {"BOYCAN01", "LIGHTS11", "DASH01"});
        b->setData(QByteArray((const char*)payload.data(), (qsizetype)payload.size()));
        b->open(QIODevice::ReadOnly);
        return JubLib::JubDictionaryPtr(new JubLib::JubDictionaryReader(b, 0));
    }();
    return dictionary;
}

// A folder under TMPDIR (or /tmp), removed when the process ends (the name outlives every
// static, so that the removal at exit can still read it).
inline const std::string& folder() {
    static const std::string& path = *new std::string([] {
        const char* tmp = getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/chart-fuzz-XXXXXX";
        if (!mkdtemp(templ.data())) abort();
        atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder(), ec);
        });
        return templ;
    }());
    return path;
}

// Writes a fuzz input as a chart's logical address space: the image gets a readable header (the
// magic, versions the source takes) with the segment size it gives, bounded so that it makes at
// most 64 files, and is cut into the chart file `chart` and its segment files, which `files` lists
// (the files of the last input are removed first). False when it is too short for a source header.
inline bool writeChartImage(std::vector<uint8_t>& image, const std::string& chart,
                            std::vector<std::string>& files) {
    for (const std::string& f : files) unlink(f.c_str());
    files.clear();
    if (image.size() < 72) return false;
    const uint8_t magic[8] = {0x74, 0x72, 0x61, 0x73, 0x73, 0x6F, 0x56, 0x00};
    memcpy(image.data(), magic, 8);
    int64_t segment = 0, version = 12, minimum = 5;
    memcpy(&segment, image.data() + 24, 8);
    if (segment < 128 || segment > (1 << 20)) segment = 1 << 20;
    segment = std::max<int64_t>(segment, ((int64_t)image.size() + 63) / 64);
    memcpy(image.data() + 24, &segment, 8);
    memcpy(image.data() + 56, &version, 8);
    memcpy(image.data() + 64, &minimum, 8);
    for (int64_t i = 0; i * segment < (int64_t)image.size(); i++) {
        const std::string name = tessix_test::segmentFileName(chart, (int)i);
        const size_t from = (size_t)(i * segment);
        const size_t to = std::min(image.size(), (size_t)(from + segment));
        tessix_test::writeBytes(name, std::vector<U8>(image.begin() + from, image.begin() + to));
        files.push_back(name);
    }
    return true;
}

inline void quietQt() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

}  // namespace chart_fuzz

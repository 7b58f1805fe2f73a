#pragma once
// What the chart file tests share: byte arrays made from patterns, paths, the text of the
// exception a call throws, tools run, and seams looked for on their frames.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <functional>
#include <string>
#include <vector>

#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_source.h"
#include "fixtures/chart_probe.h"
#include "fixtures/chart_writer.h"
#include "fixtures/run_program.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

namespace chart_test {

// n bytes counting up from seed.
inline std::vector<uint8_t> pattern(size_t n, uint8_t seed = 1) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++) v[i] = (uint8_t)(seed + i * 7);
    return v;
}

inline QByteArray qbytes(const std::vector<uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), (qsizetype)v.size());
}

inline QString qpath(const std::string& path) {
    return QString::fromStdString(path);
}

// The text of the JubException that fn throws; "" when it throws nothing, "other" for any
// other exception.
inline std::string thrownText(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const JubLib::JubException& e) {
        return e.what();
    } catch (...) {
        return "other";
    }
    return "";
}

// A tool run as a user would: its exit status and what it wrote to standard output.
struct ToolRun {
    int status;
    std::string out;
};

inline ToolRun run(const std::vector<std::string>& args) {
    ToolRun r;
    r.status = tessix_test::runProgram(args, "", &r.out);
    return r;
}

// The columns (or rows) of a frame along which a seam runs: a pixel unlike the two equal ones
// either side of it in more than `along` places of the column (row). A line drawn where tiles meet
// is one; the outlines of what the chart holds cross a column in a few places only.
inline std::vector<int> seams(const QImage& image, bool columns, int along) {
    std::vector<int> found;
    const int w = image.width(), h = image.height();
    for (int a = 1; a + 1 < (columns ? w : h); a++) {
        int n = 0;
        for (int b = 0; b < (columns ? h : w); b++) {
            const auto at = [&](int d) { return columns ? image.pixel(a + d, b) : image.pixel(b, a + d); };
            n += at(-1) == at(1) && at(0) != at(-1);
        }
        if (n > along) found.push_back(a);
    }
    return found;
}

}  // namespace chart_test

#pragma once
// What the chart file tests share: byte arrays made from patterns, paths, and the text of the
// exception a call throws.

#include <gtest/gtest.h>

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

}  // namespace chart_test

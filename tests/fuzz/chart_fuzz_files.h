#pragma once
// What the chart fuzz targets share: a folder of their own for the chart files they write, and
// Qt's warnings kept quiet.

#include <stdlib.h>
#include <unistd.h>

#include <QtCore/QtGlobal>
#include <filesystem>
#include <string>

namespace chart_fuzz {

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

inline void quietQt() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

}  // namespace chart_fuzz

#pragma once
// The themed chart of the presentation tests, written once per process and opened afresh.

#include <string.h>

#include <stdexcept>

#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/render/jub_presentation.h"
#include "fixtures/chart_themes.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "render_test_util.h"

namespace presentation_test {

using namespace JubLib;
using chart_test::qpath;

inline const std::string kFixtures = std::string(TESSIX_SOURCE_DIR) + "/tests/fixtures";

// Block UUIDs are stored as the engine's UUID structure is laid out in memory.
inline QUuid uuidOf(const std::array<uint8_t, 16>& bytes) {
    QUuid u;
    memcpy(&u, bytes.data(), sizeof u);
    return u;
}

inline QColor argb(uint32_t c) {
    return QColor::fromRgba(c);
}

// The themed chart written once per process; each test opens it afresh.
struct Themed {
    tessix_test::TempDir dir;
    tessix_test::ThemedChart chart = tessix_test::sampleThemes(kFixtures);
    std::string path = dir.file("themes.jub");
    Themed() { chart.writer.write(path); }
};

inline Themed& themed() {
    static Themed t;
    return t;
}

struct Opened {
    JubFileSourcePtr source;
    JubFilePtr file;
    JubPresentationPtr p;
};

inline Opened open(const std::string& path) {
    chart_test::guiApp();
    Opened o;
    o.source = JubFileSourceFile::Create(qpath(path));
    o.file = JubFile::Create(o.source);
    o.p = o.file->GetPresentation();
    return o;
}

inline const tessix_test::ThemeSample& theme(const std::string& name) {
    for (const auto& t : themed().chart.themes)
        if (t.name == name) return t;
    throw std::runtime_error(name);
}
}  // namespace presentation_test

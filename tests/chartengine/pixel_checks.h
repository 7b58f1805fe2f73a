#pragma once
// Images a test draws, saved as PNG with a list of what their pixels must show, read back by
// python3-pil (tools/pixel_check.py) as an outside reader of what was drawn.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <cstdio>
#include <sstream>
#include <string>

#include "chart_test_util.h"
#include "fixtures/test_paths.h"

namespace chart_test {

class PixelChecks {
public:
    // Saves the image under name (a file name without spaces).
    void save(const QImage& image, const std::string& name) {
        EXPECT_TRUE(image.save(QString::fromStdString(m_dir.file(name)), "PNG")) << name;
    }
    void at(const std::string& name, int x, int y, QRgb colour, const std::string& what) {
        char hex[8];
        snprintf(hex, sizeof hex, "%06x", colour & 0xffffffu);
        m_list << "at " << name << ' ' << x << ' ' << y << ' ' << hex << ' ' << what << '\n';
    }
    void size(const std::string& name, int width, int height, const std::string& what) {
        m_list << "size " << name << ' ' << width << ' ' << height << ' ' << what << '\n';
    }
    // The rectangle [x0, x1) x [y0, y1) of name repeats pattern, shifted by (dx, dy).
    void tiled(const std::string& name, const std::string& pattern, int dx, int dy, int x0, int y0, int x1,
               int y1, const std::string& what) {
        m_list << "tiled " << name << ' ' << pattern << ' ' << dx << ' ' << dy << ' ' << x0 << ' ' << y0
               << ' ' << x1 << ' ' << y1 << ' ' << what << '\n';
    }
    void like(const std::string& name, const std::string& other, const std::string& what) {
        m_list << "like " << name << ' ' << other << ' ' << what << '\n';
    }
    std::string file(const std::string& name) const { return m_dir.file(name); }

    // Runs the reader over everything listed; a failure names each line that did not hold.
    void verify() {
        if (!tessix_test::haveProgram("/usr/bin/python3")) GTEST_SKIP() << "no python3";
        ASSERT_TRUE(tessix_test::writeFile(m_dir.file("checks.txt"), m_list.str()));
        const ToolRun r =
            run({"/usr/bin/python3",
                 std::string(tessix_test::kSourceDir) + "/tests/chartengine/tools/pixel_check.py",
                 m_dir.file("checks.txt")});
        EXPECT_EQ(r.status, 0) << r.out;
    }

private:
    tessix_test::TempDir m_dir;
    std::ostringstream m_list;
};

}  // namespace chart_test

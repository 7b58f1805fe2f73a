#pragma once
// What the tile index and raster tile tests share: an area filter in root coordinates and a chart
// written to a temporary folder and opened.

#include "chart_test_util.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/tiles/jub_quad_tree.h"
#include "fixtures/chart_tiles.h"

namespace chart_test {

// Tiles that overlap the open rectangle, down to a level (the root at least); the date-line
// flags follow from the rectangle.
class AreaFilter : public JubLib::JubTileFilterInterface {
public:
    AreaFilter(double left, double top, double right, double bottom, int level,
               QPointF centre = QPointF(0.5, 0.5))
        : m_left(left), m_top(top), m_right(right), m_bottom(bottom), m_level(level), m_centre(centre) {}

    bool Includes(JubLib::JubTileId id) override {
        return id.GetLevel() <= std::max(m_level, 0) && id.Right() > m_left && id.Left() < m_right &&
               id.Bottom() > m_top && id.Top() < m_bottom;
    }
    int MinRootX() override { return int(std::floor(m_left)); }
    bool DateLineCrossEtoW() const override { return m_left < 0; }
    int MaxRootX() override { return int(std::floor(m_right)); }
    bool DateLineCrossWtoE() const override { return m_right > 1; }
    int MaxLevel() override { return m_level; }
    QPointF CenterRoot() override { return m_centre; }

private:
    double m_left, m_top, m_right, m_bottom;
    int m_level;
    QPointF m_centre;
};

inline JubLib::JubTileFilterPtr area(double left, double top, double right, double bottom, int level,
                                     QPointF centre = QPointF(0.5, 0.5)) {
    return JubLib::JubTileFilterPtr(new AreaFilter(left, top, right, bottom, level, centre));
}
inline JubLib::JubTileFilterPtr world(int level) {
    return area(0, 0, 1, 1, level);
}

// A chart written and opened; the file stays open while the object lives.
struct OpenChart {
    tessix_test::TempDir dir;
    JubLib::JubFileSourceFilePtr source;
    QSharedPointer<JubLib::JubFile> file;

    void open(tessix_test::ChartWriter& w, const std::string& name = "c.jub") {
        ASSERT_TRUE(w.write(dir.file(name)));
        source = JubLib::JubFileSourceFile::Create(qpath(dir.file(name)));
        file.reset(new JubLib::JubFile(source));
    }
    JubLib::JubQuadTreePtr tree() { return file->GetQuadTree(file.toWeakRef()); }
};

}  // namespace chart_test

/*
 * A QPainter opened on RecordingDevice sends its state changes and drawing calls to the device's
 * RecordingEngine. The engine keeps the latest transform, pen, brush and brush origin, and stamps
 * them on what it appends to three lists. Each list keeps its own drawing order, but the order
 * between an image and a stroke is not recorded. Nothing empties the lists, so a second painter on
 * the same device adds to them.
 */
#pragma once
// A paint device that records what a painter draws, in device coordinates: image pieces with
// the part of the image they show, lines and polylines with the pen they were drawn with, and
// filled paths with their brush and pen.

#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainterPath>
#include <vector>

namespace chart_test {

struct RecordedImage {
    // A rotated target is kept as the upright box around it, so its angle is lost.
    QRectF target;  // bounding box of the target in device coordinates
    QRectF source;
};
struct RecordedStroke {
    QPolygonF points;  // device coordinates
    QPen pen;
};
struct RecordedFill {
    QRectF bounds;  // device coordinates
    QBrush brush;
    QPen pen;
    QPointF brushOrigin;
};

class RecordingEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating any, so shapes arrive untransformed and
    // the engine has to map them itself.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override {
        // Only the parts flagged dirty are read; the others keep their value from an earlier
        // update.
        if (state.state() & DirtyTransform) m_transform = state.transform();
        if (state.state() & DirtyPen) m_pen = state.pen();
        if (state.state() & DirtyBrush) m_brush = state.brush();
        if (state.state() & DirtyBrushOrigin) m_brushOrigin = state.brushOrigin();
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF& sr) override {
        images.push_back({m_transform.mapRect(r), sr});
    }
    void drawImage(const QRectF& r, const QImage&, const QRectF& sr, Qt::ImageConversionFlags) override {
        images.push_back({m_transform.mapRect(r), sr});
    }
    void drawLines(const QLineF* lines, int count) override {
        // Each line becomes a two-point stroke of its own, even when several come in one call.
        for (int i = 0; i < count; i++)
            strokes.push_back({m_transform.map(QPolygonF({lines[i].p1(), lines[i].p2()})), m_pen});
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        QPolygonF polygon;
        for (int i = 0; i < count; i++) polygon.append(points[i]);
        // Only an open polyline counts as a stroke; the other modes are closed shapes and go to
        // fills.
        if (mode == PolylineMode)
            strokes.push_back({m_transform.map(polygon), m_pen});
        else
            fills.push_back({m_transform.map(polygon).boundingRect(), m_brush, m_pen, m_brushOrigin});
    }
    void drawPath(const QPainterPath& path) override {
        // A path is filed as a fill even if it is merely stroked, so check the brush to tell.
        fills.push_back({m_transform.map(path).boundingRect(), m_brush, m_pen, m_brushOrigin});
    }

    std::vector<RecordedImage> images;
    std::vector<RecordedStroke> strokes;
    std::vector<RecordedFill> fills;

private:
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QPointF m_brushOrigin;
};

class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const but must hand out a pointer through which the engine
    // can be changed.
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
            case PdmHeight:
                return 256;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // Qt reads this metric as a fixed-point number, so a ratio of 1 has to be
                // multiplied by Qt's scale.
                return 1 * QPaintDevice::devicePixelRatioFScale();
            default:
                return 1;
        }
    }
};

}  // namespace chart_test

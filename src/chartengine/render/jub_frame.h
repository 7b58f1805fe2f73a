#pragma once
// Stand-in until frame rendering is built: the text overlap checker a vector tile hands its
// contour labels, over a rectangle, checking nothing yet.

#include <QtCore/QRectF>
#include <QtCore/QSharedPointer>

namespace JubLib {

class JubTextPlotInterface {
public:
    virtual ~JubTextPlotInterface() = default;
};
typedef QSharedPointer<JubTextPlotInterface> JubTextPlotPtr;

class JubFrame {
public:
    class RotatedRectangleOverlapChecker : public JubTextPlotInterface {
    public:
        explicit RotatedRectangleOverlapChecker(QRectF rect) : m_rect(rect) {}
        QRectF rect() const { return m_rect; }

    private:
        QRectF m_rect;
    };
};

}  // namespace JubLib

#pragma once
// Stand-in until frame rendering is built: the text overlap checker a vector tile hands its
// contour labels, over a rectangle, accepting every label yet.

#include <QtCore/QRectF>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace JubLib {

class JubTextPlotInterface {
public:
    virtual void Clear() {}
    virtual bool Check(const QString&, QRectF) { return true; }
    virtual bool CheckAndAdd(const QString& text, QRectF occupies) {
        const bool free = Check(text, occupies);
        if (free) Add(text, occupies);
        return free;
    }
    virtual void Add(const QString&, QRectF) {}
    virtual ~JubTextPlotInterface() = default;
};
typedef QSharedPointer<JubTextPlotInterface> JubTextPlotPtr;
typedef QSharedPointer<JubTextPlotInterface> JubOverlapCheckCallbackPtr;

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

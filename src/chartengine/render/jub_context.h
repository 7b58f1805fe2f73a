#pragma once
// What drawing code needs to know about the rendering in progress: the presentation, the view
// options, the engine settings, the zoom level and the safety contour of the tile being drawn.

#include <QtCore/QSharedPointer>
#include <functional>
#include <optional>

#include "chartengine/features/jub_depth.h"

namespace JubLib {

class JubPresentation;
class JubSettings;
class JubViewOptions;

class JubContext {
public:
    // Throws "presentation cannot be null", "viewoptions cannot be null" or "settings cannot be
    // null", checked in that order.
    JubContext(QSharedPointer<JubPresentation> presentation, QSharedPointer<JubViewOptions> viewOptions,
               QSharedPointer<JubSettings> settings, int level);
    ~JubContext();

    QSharedPointer<JubPresentation> presentation() const { return m_presentation; }
    QSharedPointer<JubViewOptions> viewOptions() const { return m_viewOptions; }
    QSharedPointer<JubSettings> settings() const { return m_settings; }
    int level() const { return m_level; }
    void setLevel(int level) { m_level = level; }

    QSharedPointer<JubPresentation> m_presentation;
    QSharedPointer<JubViewOptions> m_viewOptions;
    QSharedPointer<JubSettings> m_settings;
    int m_level = 0;

    // The depth of the contour drawn as the safety contour in the tile being drawn; invalid for
    // none. The tile hands the way to find it, which runs at the first ask: finding it walks the
    // tile's every object, and most tiles draw no depth contour.
    JubDepth safetyContour() const;
    void setSafetyContour(std::function<JubDepth()> find);

private:
    std::function<JubDepth()> m_findSafetyContour;
    mutable std::optional<JubDepth> m_safetyContour;
};
typedef QSharedPointer<JubContext> JubContextPtr;

// For drawing code that goes on without a context (its features then draw nothing) when the
// chart has no presentation or the view no settings.
JubContextPtr JubContextIfComplete(QSharedPointer<JubPresentation> presentation,
                                   QSharedPointer<JubViewOptions> viewOptions,
                                   QSharedPointer<JubSettings> settings, int level);

}  // namespace JubLib

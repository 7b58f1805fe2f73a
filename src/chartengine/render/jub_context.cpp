/*
 * Guards the three objects a drawing context needs and answers for the safety contour from a
 * cache. setSafetyContour stores a finder, and safetyContour runs it at the first ask and keeps
 * what it returns.
 */
#include "chartengine/render/jub_context.h"

#include "chartengine/files/jub_exception.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_presentation.h"

namespace JubLib {

JubContext::JubContext(QSharedPointer<JubPresentation> presentation,
                       QSharedPointer<JubViewOptions> viewOptions, QSharedPointer<JubSettings> settings,
                       int level)
    : m_presentation(presentation), m_viewOptions(viewOptions), m_settings(settings), m_level(level) {
    if (!m_presentation) throw JubException("presentation cannot be null");
    if (!m_viewOptions) throw JubException("viewoptions cannot be null");
    if (!m_settings) throw JubException("settings cannot be null");
}

JubContext::~JubContext() = default;

JubDepth JubContext::safetyContour() const {
    // The optional tells "not asked yet" from "asked and none found", so a tile without a safety
    // contour is searched only once.
    if (!m_safetyContour) m_safetyContour = m_findSafetyContour ? m_findSafetyContour() : JubDepth();
    return *m_safetyContour;
}

void JubContext::setSafetyContour(std::function<JubDepth()> find) {
    m_findSafetyContour = std::move(find);
    // The kept answer belongs to the old finder; without the reset the next tile would be drawn
    // with it.
    m_safetyContour.reset();
}

JubContextPtr JubContextIfComplete(QSharedPointer<JubPresentation> presentation,
                                   QSharedPointer<JubViewOptions> viewOptions,
                                   QSharedPointer<JubSettings> settings, int level) {
    // The constructor's three tests come first here, so a missing object gives a null context and
    // no exception.
    if (!presentation || !viewOptions || !settings) return JubContextPtr();
    return JubContextPtr(new JubContext(presentation, viewOptions, settings, level));
}

}  // namespace JubLib

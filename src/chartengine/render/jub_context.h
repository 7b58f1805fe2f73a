#pragma once
// Stand-in until frame rendering is built: the drawing context of features at a zoom level, its
// four fields as the renderer fills them.

#include <QtCore/QSharedPointer>

namespace JubLib {

class JubPresentation;
class JubSettings;
class JubViewOptions;

class JubContext {
public:
    JubContext(QSharedPointer<JubPresentation> presentation, QSharedPointer<JubViewOptions> viewOptions,
               QSharedPointer<JubSettings> settings, int level)
        : m_presentation(presentation), m_viewOptions(viewOptions), m_settings(settings), m_level(level) {}

    QSharedPointer<JubPresentation> m_presentation;
    QSharedPointer<JubViewOptions> m_viewOptions;
    QSharedPointer<JubSettings> m_settings;
    int m_level = 0;
};
typedef QSharedPointer<JubContext> JubContextPtr;

}  // namespace JubLib

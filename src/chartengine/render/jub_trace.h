#pragma once
// The engine's debug lines that a render writes per tile or more often: kept for tracing, silent
// unless switched on with QT_LOGGING_RULES="tessix.chartengine.trace.debug=true".

#include <QtCore/QLoggingCategory>

namespace JubLib {

Q_DECLARE_LOGGING_CATEGORY(jubTrace)

}  // namespace JubLib

/*
 * Defines the logging category once, enabled from info level upwards by default.
 */
#include "chartengine/render/jub_trace.h"

namespace JubLib {

Q_LOGGING_CATEGORY(jubTrace, "tessix.chartengine.trace", QtInfoMsg)

}  // namespace JubLib

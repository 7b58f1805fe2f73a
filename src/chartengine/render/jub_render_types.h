#pragma once
// Shared pointers of the Qt drawing objects the engine hands out.

#include <QtCore/QSharedPointer>
#include <QtGui/QBrush>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPen>

#include "chartengine/features/jub_depth_shading.h"

namespace JubLib {

typedef QSharedPointer<QFont> QFontPtr;
typedef QSharedPointer<QPen> QPenPtr;
typedef QSharedPointer<QBrush> QBrushPtr;
typedef QSharedPointer<QFontMetrics> QFontMetricsPtr;
typedef QSharedPointer<QImage> JubQImagePtr;

}  // namespace JubLib

/*
 * Builds the UTC date from the millisecond count; the text form reuses it, dropping the
 * milliseconds.
 */
#include "chartengine/query/jub_datetime.h"

#include <QtCore/QTimeZone>

namespace JubLib {

QDateTime JubDateTime::toQDateTime() const {
    return QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc()).addMSecs(m_msecSinceEpoch);
}

QString JubDateTime::toString() const {
    return toQDateTime().toString("yyyy-MM-dd hh:mm:ss");
}

}  // namespace JubLib

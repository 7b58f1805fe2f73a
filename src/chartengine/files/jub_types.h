#pragma once
// The integer types of the stored chart records and the shared pointers to Qt's devices that the
// chart engine hands around.

#include <stdint.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QRecursiveMutex>
#include <QtCore/QSharedPointer>
#include <QtCore/QtEndian>

// Records are read straight into structures of the stored layout, which is little-endian.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "chart records are read in place: little-endian hosts only");

namespace JubLib {

typedef uint8_t byte;
typedef int8_t sbyte;
typedef int16_t Int16;
typedef uint16_t UInt16;
typedef int32_t Int32;
typedef uint32_t UInt32;
typedef int64_t Int64;
typedef uint64_t UInt64;

typedef QSharedPointer<QFile> JubQFilePtr;
typedef QSharedPointer<QBuffer> JubQBufferPtr;
// Qt 4's recursive QMutex is Qt 6's QRecursiveMutex.
typedef QSharedPointer<QRecursiveMutex> JubQMutexPtr;

}  // namespace JubLib

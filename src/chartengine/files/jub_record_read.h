#pragma once
// The read forms the records inside the blocks share, besides the tolerant ReadStruct: a record
// of fixed size, one whose first field holds its stored size and is read first (size-first), and
// the reading constructors' "read or throw".

#include <string.h>

#include <QtCore/QIODevice>
#include <QtCore/QSharedPointer>
#include <type_traits>

#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_structs.h"

namespace JubLib {

typedef QSharedPointer<QIODevice> JubQDevicePtr;

// The lowest JubDepthStruct value marks an invalid depth.
constexpr Int32 JubDepthInvalid = -2147483647 - 1;

// All sizeof(T) bytes from the device's position; false for a null or closed device or a short
// read (the record then holds what arrived over its previous contents).
template <typename T>
bool ReadFixed(T& object, const JubQDevicePtr& device) {
    static_assert(std::is_trivially_copyable<T>::value, "records are read in place");
    if (!device || !device->isOpen()) return false;
    return device->read(reinterpret_cast<char*>(&object), sizeof object) == (qint64)sizeof object;
}

// A record whose first field (a SizeT) is its stored size n, read as it comes: the record is
// cleared, the size field read, then up to sizeof(T) bytes more; a longer stored record's excess
// is skipped and a failed skip fails the read. A stored size smaller than the size field itself
// fails rather than read a negative length.
template <typename T, typename SizeT>
bool ReadSizeFirst(T& object, const JubQDevicePtr& device) {
    static_assert(std::is_trivially_copyable<T>::value, "records are read in place");
    static_assert(std::is_unsigned<SizeT>::value && sizeof(SizeT) < sizeof(T), "a leading size field");
    memset(static_cast<void*>(&object), 0, sizeof object);
    if (!device || !device->isOpen()) return false;
    char* into = reinterpret_cast<char*>(&object);
    if (device->read(into, sizeof(SizeT)) != (qint64)sizeof(SizeT)) return false;
    SizeT stored;
    memcpy(&stored, into, sizeof stored);
    const qint64 n = stored, own = sizeof object, field = sizeof(SizeT);
    if (n < field) return false;
    if (n <= own) return device->read(into + field, n - field) == n - field;
    if (device->read(into + field, own - field) != own - field) return false;
    return device->seek(device->pos() + (n - own));
}

// The reading constructors: read, or throw the record's text by value.
inline void ReadOrThrow(bool read, const char* text) {
    if (!read) throw JubException(text);
}

}  // namespace JubLib

/*
 * Fetches numbered entries from a dictionary laid out as a header, a table of little-endian 32-bit
 * offsets and a text area. Opening checks that header and table fit in the data and fixes where
 * each part starts. Lookup and GetBytes take the mutex, try their caches and then call readEntry,
 * which reads the offsets and the bytes through readThroughWindow and readAt. The mutex covers the
 * caches, the windows and the device position, so the reading helpers rely on their caller holding
 * it.
 */
#include "chartengine/files/jub_dictionary.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <QtCore/QFileDevice>
#include <QtCore/QMutexLocker>
#include <QtCore/QtEndian>
#include <algorithm>

#include "chartengine/files/jub_exception.h"

namespace JubLib {

JubDictionaryReader::JubDictionaryReader(QSharedPointer<QIODevice> device, Int64 offset)
    : m_devicePtr(device) {
    open(offset, -1);
}

JubDictionaryReader::JubDictionaryReader(QSharedPointer<QIODevice> device, Int64 offset, Int64 size)
    : m_devicePtr(device) {
    // A negative size becomes 0, which the header check refuses; passed on as it is, it would mean
    // "up to the device's end".
    open(offset, std::max<Int64>(size, 0));
}

JubDictionaryReader::~JubDictionaryReader() = default;

void JubDictionaryReader::open(Int64 offset, Int64 size) {
    if (!m_devicePtr || !m_devicePtr->isOpen()) throw JubException("File access error");
    m_stringCache.setMaxCost(CacheCapacity);
    m_bytesCache.setMaxCost(CacheCapacity);
    // A negative offset skips the seek and starts at the device's current position.
    if (offset >= 0 && !m_devicePtr->seek(offset)) throw JubException("Error reading Dictionary.");
    const Int64 start = m_devicePtr->pos();
    const Int64 deviceEnd = m_devicePtr->size();
    m_end = size < 0 ? deviceEnd : std::min(deviceEnd, start + size);
    if (m_end - start < (Int64)sizeof m_header) throw JubException("Error reading Dictionary.");
    m_header = DictionaryHeaderStruct(m_devicePtr, (Int64)sizeof m_header);
    m_indexOffset = m_devicePtr->pos();
    // Count + 1 values, in 64 bits: the table of a negative or huge count cannot lie in the data.
    if (m_header.Count < 0) throw JubException("Error reading Dictionary.");
    // One value more than there are entries, as an entry ends where the next begins. A Count of 3
    // gives 4 values, so the text starts 16 bytes after the table.
    m_textOffset = m_indexOffset + 4 * ((Int64)m_header.Count + 1);
    if (m_textOffset > m_end) throw JubException("Error reading Dictionary.");
    // An unbuffered file holds nothing read ahead that its descriptor would not show.
    const QFileDevice* file = qobject_cast<const QFileDevice*>(m_devicePtr.data());
    // Text mode is excluded because it translates line ends, which reads through the descriptor
    // would not do.
    if (file && (file->openMode() & QIODevice::Unbuffered) && !file->isTextModeEnabled())
        m_handle = file->handle();
}

bool JubDictionaryReader::readAt(Int64 position, char* into, Int64 size) {
    if (m_handle < 0) return m_devicePtr->seek(position) && m_devicePtr->read(into, size) == size;
    Int64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_handle, into + done, (size_t)(size - done), (off_t)(position + done));
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the file: a range that is only partly there counts as failed.
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

bool JubDictionaryReader::readThroughWindow(Int64 position, char* into, Int64 size) {
    if (size > WindowSize / 2) return readAt(position, into, size);
    // Table and text have a window each, so a lookup that reads one and then the other does not
    // throw away what it just loaded.
    Window& w = m_windows[position >= m_textOffset ? 1 : 0];
    const auto holds = [&] { return position >= w.start && position + size <= w.start + w.bytes.size(); };
    if (!holds()) {
        // Never past the dictionary's data, nor from the table into the text area: each window
        // stays inside its own part, so a damaged range reads what a direct read would.
        const Int64 partEnd = &w == &m_windows[0] ? m_textOffset : m_end;
        const Int64 length = std::min<Int64>(WindowSize, partEnd - position);
        if (length < size) return readAt(position, into, size);
        w.bytes.resize((qsizetype)length);
        w.start = position;
        if (!readAt(position, w.bytes.data(), length)) {
            // The window already claims the new start and length, so it must be emptied or holds()
            // would later accept bytes that were never read. The shorter direct read may still
            // succeed.
            w.bytes.clear();
            return readAt(position, into, size);
        }
    }
    memcpy(into, w.bytes.constData() + (position - w.start), (size_t)size);
    return true;
}

QByteArray JubDictionaryReader::readEntry(Int32 index) {
    if (!m_devicePtr) throw JubException("DictionaryReader error. Device is null.");
    char range[8];
    // Reads this entry's offset and the next one together. Offsets 0, 5, 5, 9 give entry 0 five
    // bytes, entry 1 none and entry 2 four.
    if (!readThroughWindow(m_indexOffset + 4 * (Int64)index, range, 8)) return QByteArray();
    const Int64 start = qFromLittleEndian<qint32>(range);
    const Int64 end = qFromLittleEndian<qint32>(range + 4);
    if (start < 0 || end < start || end > m_end - m_textOffset) return QByteArray();
    QByteArray bytes(end - start, Qt::Uninitialized);
    // Empty but not null: the callers take a null array as a failed read.
    if (bytes.isEmpty()) return QByteArray("");
    if (!readThroughWindow(m_textOffset + start, bytes.data(), bytes.size())) return QByteArray();
    return bytes;
}

QString JubDictionaryReader::Lookup(Int32 index) {
    if (index < 0) return QString();
    QMutexLocker lock(&m_dictionaryMutex);
    if (index >= m_header.Count) return QString();
    // Each index has one fixed slot, so indexes that differ by a multiple of RecentSize replace
    // each other.
    Recent& recent = m_recent[(UInt32)index % RecentSize];
    if (recent.index == index) return recent.text;
    if (const QString* cached = m_stringCache.object(index)) {
        if (cached->size() <= RecentTextSize) recent = Recent{index, *cached};
        return *cached;
    }
    const QByteArray bytes = readEntry(index);
    if (bytes.isNull()) return QString();
    // Text stops at the first zero byte, while GetBytes returns the whole entry: the five bytes
    // "ab", zero, "cd" read as "ab" here.
    const qsizetype nul = bytes.indexOf('\0');
    QString text = QString::fromUtf8(bytes.constData(), nul < 0 ? bytes.size() : nul);
    if (text.isNull()) text = QString("");
    // An entry the cache cannot hold is handed over without it: QCache would delete it at once.
    if (text.size() <= CacheCapacity) m_stringCache.insert(index, new QString(text), text.size());
    if (text.size() <= RecentTextSize) recent = Recent{index, text};
    return text;
}

QByteArray JubDictionaryReader::GetBytes(Int32 index) {
    if (index < 0) return QByteArray();
    QMutexLocker lock(&m_dictionaryMutex);
    if (index >= m_header.Count) return QByteArray();
    if (const QByteArray* cached = m_bytesCache.object(index)) return *cached;
    const QByteArray bytes = readEntry(index);
    // Failures are not cached, so the next call for this index tries the device again.
    if (bytes.isNull()) return QByteArray();
    if (bytes.size() <= CacheCapacity) m_bytesCache.insert(index, new QByteArray(bytes), bytes.size());
    return bytes;
}

}  // namespace JubLib

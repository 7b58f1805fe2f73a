#pragma once
// Dictionaries: the texts and binary resources of a chart, answered by a 32-bit index.
//
// Stored layout from the dictionary's first byte: the 32-byte DictionaryHeaderStruct, an offset
// table of Count + 1 signed 32-bit values (value i starts entry i, value i + 1 ends it), then the
// text area that the values count from. Entries used as text hold UTF-8.

#include <QtCore/QByteArray>
#include <QtCore/QCache>
#include <QtCore/QMutex>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include "chartengine/files/jub_file_structs.h"

namespace JubLib {

enum DictionaryLanguage : UInt16 {
    DictionaryLanguage_Unknown = 0,
    DictionaryLanguage_English = 1,
    DictionaryLanguage_Any = 0xFFFF,
};

// Stored index fields hold it (as 0xFFFFFFFF) where they refer to no entry.
constexpr Int32 Dictionary_InvalidIndex = -1;

class JubDictionaryInterface {
public:
    // The text of an entry: UTF-8 up to its first NUL byte. Null for a negative index (unsigned
    // indexes of 0x80000000 and up are negative) and for an index at or above Count().
    virtual QString Lookup(Int32 index) = 0;
    virtual Int32 Count() = 0;
    virtual DictionaryLanguage Language() = 0;
    virtual QString GetText(Int32 index) = 0;
    virtual QString GetText(UInt32 index) = 0;
    // The entry's bytes as stored, NUL bytes included; null where Lookup is.
    virtual QByteArray GetBytes(Int32 index) = 0;
    virtual QByteArray GetBytes(UInt32 index) = 0;
    virtual ~JubDictionaryInterface() = default;
};

typedef QSharedPointer<JubDictionaryInterface> JubDictionaryPtr;

// Reads one dictionary lazily from a device of its own: a miss reads the entry's 8 bytes of the
// offset table and then the entry; texts and bytes are kept in two caches bounded by their total
// length (UTF-16 units and bytes), least recently used dropped first. Any thread may call it: one
// mutex covers the device and both caches.
//
// A chart's labels name entries near each other (a tile's objects were written together), so
// each miss would cost two system calls for a few bytes: the table and the text area are each
// read through a window of WindowSize bytes that the next miss nearby is answered from. Longer
// reads go to the device directly.
//
// The dictionary's data must lie inside its block's payload: an entry whose range is reversed or
// leaves the text area reads as null, and an offset table that leaves the payload fails the
// construction.
class JubDictionaryReader : public JubDictionaryInterface {
public:
    static constexpr int CacheCapacity = 524288;
    static constexpr Int64 WindowSize = 16384;
    // Texts of at most RecentTextSize units answered last are kept by index modulo RecentSize.
    static constexpr UInt32 RecentSize = 512;
    static constexpr qsizetype RecentTextSize = 64;

    // The dictionary at device position offset (a negative offset: at the device's current
    // position), bounded by the end of the device. Throws JubException "File access error" for a
    // null or closed device and "Error reading Dictionary." when the header cannot be read or the
    // offset table leaves the data.
    JubDictionaryReader(QSharedPointer<QIODevice> device, Int64 offset);
    // The same with the dictionary's data ending `size` bytes after offset (its block's payload).
    JubDictionaryReader(QSharedPointer<QIODevice> device, Int64 offset, Int64 size);
    ~JubDictionaryReader() override;

    QString Lookup(Int32 index) override;
    Int32 Count() override { return m_header.Count; }
    DictionaryLanguage Language() override { return (DictionaryLanguage)m_header.Language; }
    QString GetText(Int32 index) override { return Lookup(index); }
    QString GetText(UInt32 index) override { return Lookup((Int32)index); }
    QByteArray GetBytes(Int32 index) override;
    QByteArray GetBytes(UInt32 index) override { return GetBytes((Int32)index); }

    const DictionaryHeaderStruct& header() const { return m_header; }

private:
    void open(Int64 offset, Int64 size);
    // The entry's bytes from the device, or a null array when its range is not in the text area
    // or the device reads short. Under the mutex.
    QByteArray readEntry(Int32 index);
    // size bytes at a device position; true when all arrive. Files are read with pread, one
    // system call, where a seek and a read would take two.
    bool readAt(Int64 position, char* into, Int64 size);
    // The same through the window of the table (positions before the text area) or of the text.
    bool readThroughWindow(Int64 position, char* into, Int64 size);

    struct Window {
        Int64 start = 0;  // device position of its first byte
        QByteArray bytes;  // empty until the first read
    };
    Window m_windows[2];
    QSharedPointer<QIODevice> m_devicePtr;
    Int64 m_indexOffset = 0;
    Int64 m_textOffset = 0;
    Int64 m_end = 0;    // device position just after the dictionary's data
    int m_handle = -1;  // the file's descriptor when the device is an unbuffered file
    DictionaryHeaderStruct m_header;
    QMutex m_dictionaryMutex;
    QCache<Int32, QString> m_stringCache;
    // The short texts last answered, by index modulo RecentSize, in front of the cache: a frame's
    // labels ask the same few dozen names thousands of times, and a hit in the cache's table
    // reaches through several blocks of memory where this reaches through one. The cache's order
    // does not see these hits; the texts are short, so that they hold little beside it.
    struct Recent {
        Int32 index = -1;
        QString text;
    };
    Recent m_recent[RecentSize];
    QCache<Int32, QByteArray> m_bytesCache;
};

}  // namespace JubLib

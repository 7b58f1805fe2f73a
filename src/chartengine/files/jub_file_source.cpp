/*
 * Maps the single offset space of a chart onto its segment files and reads linked chains of blocks
 * from them. An offset divided by the segment size gives the file, the remainder the position in
 * it; locate does this, opens the file on first use and remembers it with its size. Chain searches
 * go through readHeaderAt, which keeps headers it has read, and payloads through readBlockAt,
 * which checks sizes and inflates. An offset of 0 or below ends a chain. Open files and kept
 * headers are shared state under one recursive mutex; locate, readHeaderAt and readBlockAt take no
 * lock themselves.
 */
#include "chartengine/files/jub_file_source.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>
#include <algorithm>
#include <array>
#include <unordered_set>

#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

constexpr Int64 kMaxSegmentSize = Int64(1) << 32;
// Block reads go through pread on the descriptor and pass by QFile's own buffer, so buffering
// would only add read-ahead that they never use.
constexpr QIODevice::OpenMode kSegmentMode = QIODevice::ReadOnly | QIODevice::Unbuffered;
// Bytes after a block's start worth asking the kernel for when its header is read.
constexpr off_t kPayloadReadAhead = (64 << 10) + 32;

// The identifier of the 2010 base map as stored, {e45028c9-7c9d-43bf-bf32-5ac41374c192}.
const Guid basemapV2010Uuid = {
    {0xC9, 0x28, 0x50, 0xE4, 0x9D, 0x7C, 0xBF, 0x43, 0xBF, 0x32, 0x5A, 0xC4, 0x13, 0x74, 0xC1, 0x92}};

// Reads at a position without moving the file: one system call where a seek and a read would
// take two or three. Returns the bytes read; short at the end of the file.
qint64 readAt(QFile* file, char* into, qint64 size, qint64 position) {
    // pread may deliver less than asked, so the loop goes on until size is reached. An interrupted
    // call is repeated; end of file or another error ends the loop with the bytes so far, which
    // callers must compare with what they need.
    qint64 done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(file->handle(), into + done, (size_t)(size - done), (off_t)(position + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

}  // namespace

// The offsets a chain walk has visited: a chain that leads back to one of them, or runs on for
// more than MaxChainBlocks blocks, is corrupt. Short chains are checked without allocating.
class JubFileSourceFile::ChainWalk {
public:
    // The first 32 offsets are kept in m_few and searched linearly; the 33rd moves them all into
    // m_many, which serves alone from then on. A chain 100, 200, 100 throws on its third visit.
    // One walk object belongs to one chain, and visit must run before the block's header is read,
    // or a loop would not end.
    void visit(Int64 offset) {
        if (++m_count > MaxChainBlocks) throw JubException("Error reading block header");
        if (m_many.empty()) {
            if (std::find(m_few.begin(), m_few.begin() + m_fewCount, offset) != m_few.begin() + m_fewCount)
                throw JubException("Error reading block header");
            if (m_fewCount < m_few.size()) {
                m_few[m_fewCount++] = offset;
                return;
            }
            m_many.insert(m_few.begin(), m_few.end());
        }
        if (!m_many.insert(offset).second) throw JubException("Error reading block header");
    }

private:
    int m_count = 0;
    std::array<Int64, 32> m_few;
    size_t m_fewCount = 0;
    std::unordered_set<Int64> m_many;
};

// The weak self reference can only be set once a shared pointer exists, hence after the
// constructor. GetBlocks turns it into the strong reference that it hands to the block processor.
JubFileSourceFilePtr JubFileSourceFile::Create(const QString& fileName) {
    JubFileSourceFilePtr source(new JubFileSourceFile(fileName));
    source->SetSelf(source.toWeakRef());
    return source;
}

// Opens the same file name anew: the copy has its own file handles, mutex, settings and kept
// headers, so the two sources do not move each other's file positions.
JubFileSourceFilePtr JubFileSourceFile::Create(const JubFileSourceFile& file) {
    JubFileSourceFilePtr source(new JubFileSourceFile(file));
    source->SetSelf(source.toWeakRef());
    return source;
}

bool JubFileSourceFile::IsValid(const QString& fileName) {
    // Folders, devices and pipes are refused before anything is opened.
    if (!QFileInfo(fileName).isFile()) return false;
    JubQFilePtr file(new QFile(fileName));
    if (!file->open(QIODevice::ReadOnly)) return false;
    JubFileSourceHeaderStruct header;
    const bool read = header.Read(file);
    file->close();
    if (!read || header.FormatId != JubFileFormatId) return false;
    // A segment size of 0 or below cannot divide offsets; 4 GiB or more breaks 32-bit positions.
    if (header.FileSegmentSize <= 0 || header.FileSegmentSize >= kMaxSegmentSize) return false;
    // A file is accepted by the oldest reader it allows as well as by its own version: Version 20
    // with MinimumVersion 12 passes, MinimumVersion 13 or Version 4 does not.
    return header.MinimumVersion < 13 && header.Version >= 5;
}

JubFileSourceFile::JubFileSourceFile(const QString& fileName)
    : KEY_PREFIX_K("k"),
      KEY_PREFIX_KX("kx"),
      FIRST_SEGMENT_KEY("k00"),
      m_fileMutex(new QRecursiveMutex),
      m_jubSettings(new JubSettings) {
    if (!IsValid(fileName)) throw JubException("File/Version error.");
    open(fileName);
}

JubFileSourceFile::JubFileSourceFile(const JubFileSourceFile& file)
    : JubFileSource(),
      KEY_PREFIX_K("k"),
      KEY_PREFIX_KX("kx"),
      FIRST_SEGMENT_KEY("k00"),
      m_fileMutex(new QRecursiveMutex),
      m_jubSettings(new JubSettings) {
    open(file.m_fileName);
}

// Closes the source's own files even where a caller still holds a pointer obtained from seek.
// Files from createSegmentFile and getBlockQFilePtr are separate and stay open.
JubFileSourceFile::~JubFileSourceFile() {
    for (const JubQFilePtr& file : std::as_const(m_segments)) {
        if (file) file->close();
    }
}

// The order matters: the source header supplies the segment size that locate divides by, and the
// first segment must be in m_segments before GetFileHeader looks it up there.
void JubFileSourceFile::open(const QString& fileName) {
    m_fileName = fileName;
    m_headerSize = (int)JubFileSourceHeaderSize;
    if (!QFileInfo(m_fileName).isFile()) throw JubException("can't open jub file");
    JubQFilePtr file(new QFile(m_fileName));
    auto header = JubFileSourceHeaderPtr::create();
    if (!file->open(kSegmentMode) || file->read(reinterpret_cast<char*>(&header->FormatId), 8) != 8 ||
        header->FormatId != JubFileFormatId)
        throw JubException("can't open jub file");
    // A short rest leaves its fields at zero.
    file->read(reinterpret_cast<char*>(header.data()) + 8, JubFileSourceHeaderSize - 8);
    m_psourceHeader = header;
    m_segments.insert(FIRST_SEGMENT_KEY, file);
    GetFileHeader(&m_fileHeader, (int)JubFileHeaderSize);
    m_jubSettings->load(m_fileName);
}

// Checks the stored header again on each call; with a null header that check is all it does.
// Otherwise the caller's struct is filled from the start of the file.
void JubFileSourceFile::GetFileHeader(JubFileHeaderStruct* header, int headerSize) {
    QMutexLocker lock(m_fileMutex.data());
    JubQFilePtr file = m_segments.value(FIRST_SEGMENT_KEY);
    if (!file) {
        file = JubQFilePtr(new QFile(m_fileName));
        m_segments.insert(FIRST_SEGMENT_KEY, file);
        // Drops the remembered entry, so that locate picks up the new file object rather than an
        // earlier one.
        m_open[0] = OpenSegment();
    }
    if (!file->isOpen() && !file->open(kSegmentMode)) throw JubException("Error opening file");
    JubFileSourceHeaderStruct source;
    file->seek(0);
    file->read(reinterpret_cast<char*>(&source), std::min<qint64>(m_headerSize, sizeof source));
    // A stored header shorter than the source header would leave the chain fields undefined.
    if (source.FormatId != JubFileFormatId || source.HeaderSize < JubFileSourceHeaderSize)
        throw JubException("Error retrieving header");
    if (!header) return;
    file->seek(0);
    // The smallest of the stored size, the caller's size and the struct's own size wins, so a
    // longer stored header cannot write past the struct. Fields beyond count keep the values they
    // had.
    const qint64 count =
        std::clamp<qint64>(std::min<qint64>(source.HeaderSize, headerSize), 0, sizeof *header);
    file->read(reinterpret_cast<char*>(header), count);
    file->seek(source.HeaderSize);
    if (header->Uuid == basemapV2010Uuid) header->ProductFamily = JubProductFamily_InternalBaseMap;
}

QString JubFileSourceFile::PartNumber() {
    // The major number is padded on the left with spaces to six characters: 123 and 4 give "
    // 123-4".
    return QString("%1-%2").arg(PartNumberMajor(), 6).arg(PartNumberMinor());
}

// Adds up the file sizes on disk at the time of the call. A segment file that is absent counts as
// nothing, and the stored segment count is clamped so that a wild value cannot prolong the loop.
Int64 JubFileSourceFile::ChartDataSize() {
    const Int64 count = std::clamp<Int64>(m_fileHeader.FileSegmentCount, 0, MaxSegments);
    Int64 total = 0;
    for (Int64 i = 0; i < count; i++) {
        const QString key = segmentKey(i);
        const QFileInfo info(key == FIRST_SEGMENT_KEY ? m_fileName : segmentFileName(key));
        if (info.isFile()) total += info.size();
    }
    return total;
}

Int64 JubFileSourceFile::segmentSize() const {
    return m_psourceHeader ? m_psourceHeader->FileSegmentSize : 0;
}

// Two hex digits after "k" for the first 256 segments, then "kx" with one or two digits: 0 gives
// "k00", 255 "kff", 256 "kx0", 271 "kxf", 272 "kx10". The index must lie in 0 to 511; the zeroed
// array ends the shorter names.
QString JubFileSourceFile::segmentKey(Int64 index) {
    static const char digits[] = "0123456789abcdef";
    char key[5] = {'k', 0, 0, 0, 0};
    if (index < 256) {
        key[1] = digits[index / 16];
        key[2] = digits[index % 16];
    } else {
        const Int64 m = index - 256;
        key[1] = 'x';
        if (m < 16) {
            key[2] = digits[m];
        } else {
            key[2] = digits[m / 16];
            key[3] = digits[m % 16];
        }
    }
    return QString::fromLatin1(key);
}

// The key takes the place of the extension: "chart.jub" with "k01" gives "chart.k01", and "chart"
// without a dot gives the same.
QString JubFileSourceFile::segmentFileName(const QString& key) const {
    const qsizetype dot = m_fileName.lastIndexOf('.');
    if (dot < 0) return m_fileName + "." + key;
    return m_fileName.left(dot + 1) + key;
}

// With a segment size of 1000, offset 2500 lies in segment 2, "k02", at position 500. Offset 0 is
// accepted here, while locate refuses it.
QString JubFileSourceFile::offsetToSegmentKey(Int64 offset) {
    const Int64 size = segmentSize();
    if (offset < 0 || size <= 0 || size >= kMaxSegmentSize || offset >= MaxSegments * size)
        throw JubException("Invalid offset");
    return segmentKey(offset / size);
}

QString JubFileSourceFile::offsetToSegmentFileName(Int64 offset) {
    const QString key = offsetToSegmentKey(offset);
    // The first segment is the chart file itself, under whatever extension it has.
    if (key == FIRST_SEGMENT_KEY) return m_fileName;
    return segmentFileName(key);
}

// Gives 0 for an unusable offset instead of throwing; createSegmentFile has such offsets refused
// by offsetToSegmentFileName first.
UInt32 JubFileSourceFile::segmentPosition(Int64 offset) {
    const Int64 size = segmentSize();
    if (offset < 0 || size <= 0) return 0;
    return (UInt32)(offset % size);
}

// The position returned is not checked against the segment's length; each caller limits its read
// by segment.bytes. That length is taken when the segment is first located and not refreshed
// afterwards.
JubFileSourceFile::Location JubFileSourceFile::locate(Int64 offset) {
    if (offset <= 0) throw JubException("Invalid offset");
    const Int64 size = segmentSize();
    if (size <= 0 || size >= kMaxSegmentSize || offset >= MaxSegments * size)
        throw JubException("Invalid offset");
    OpenSegment& segment = m_open[offset / size];
    if (!segment.file) {
        const QString key = segmentKey(offset / size);
        JubQFilePtr file = m_segments.value(key);
        if (!file) {
            const QString name = offsetToSegmentFileName(offset);
            if (!QFileInfo::exists(name)) throw JubException(QString("can't open ") + name);
            file = JubQFilePtr(new QFile(name));
            m_segments.insert(key, file);
        }
        if (!file->isOpen()) {
            // Opening a pipe or a device would block or read the wrong thing.
            if (!QFileInfo(file->fileName()).isFile() || !file->open(kSegmentMode))
                throw JubException("seek() failed");
        }
        // Set only after the open has succeeded. A failed open leaves the entry without a file, so
        // the next call for this segment tries again.
        segment.bytes = file->size();
        segment.file = file;
    }
    return Location{&segment, offset % size};
}

// Hands out the source's own file object, so its position is shared with other callers of seek.
// Reads through readAt neither use nor change that position.
JubQFilePtr JubFileSourceFile::seek(Int64 offset) {
    const Location at = locate(offset);
    at.segment->file->seek(at.position);
    return at.segment->file;
}

// A missing, unopenable or too short segment gives null, but an offset outside the chart throws. A
// position exactly at the end of the file is accepted and leaves nothing to read.
JubQFilePtr JubFileSourceFile::createSegmentFile(Int64 offset) {
    const QString name = offsetToSegmentFileName(offset);
    if (!QFileInfo(name).isFile()) return JubQFilePtr();
    JubQFilePtr file(new QFile(name));
    if (!file->open(QIODevice::ReadOnly)) return JubQFilePtr();
    const UInt32 position = segmentPosition(offset);
    if (file->size() < (qint64)position) return JubQFilePtr();
    file->seek(position);
    return file;
}

JubBlockHeaderStruct JubFileSourceFile::readHeaderAt(Int64 offset) {
    const auto cached = m_headers.constFind(offset);
    if (cached != m_headers.constEnd()) return *cached;
    const Location at = locate(offset);
    char stored[32];
    // Near the end of a segment fewer than 32 bytes may remain: 1000 bytes and position 990 leave
    // 10. FromStored is told how many it got and decides whether they make a header.
    const qint64 available = std::clamp<qint64>(at.segment->bytes - at.position, 0, sizeof stored);
    JubBlockHeaderStruct header;
    const qint64 got = readAt(at.segment->file.data(), stored, available, at.position);
    if (header.FromStored(stored, got) == 0) throw JubException("Error reading block header");
    // The whole cache is emptied when full, which bounds its memory without tracking use. Headers
    // are returned by value, so callers are not affected.
    if (m_headers.size() >= HeaderCacheSize) m_headers.clear();
    m_headers.insert(offset, header);
    return header;
}

// Only the latest advised range is remembered, which is what advised is asked about in
// readBlockAt. The call is a hint, so its result is not needed.
void JubFileSourceFile::OpenSegment::advise(qint64 position) {
    posix_fadvise(file->handle(), (off_t)position, kPayloadReadAhead, POSIX_FADV_WILLNEED);
    advisedFrom = position;
    advisedTo = position + kPayloadReadAhead;
}

// A caller that has just walked to the block passes its header as known, which saves the lookup.
// Without one, the kept header is used or the stored one read.
JubBlockPtr JubFileSourceFile::readBlockAt(Int64 offset, const JubBlockHeaderStruct* known) {
    const Location at = locate(offset);
    QFile* file = at.segment->file.data();
    JubBlockHeaderStruct header;
    const auto cached = known ? m_headers.constEnd() : m_headers.constFind(offset);
    // Whether the header was read here, and whether without an advice of its own.
    bool readHere = false, earlierAdvice = false;
    if (known) {
        header = *known;
    } else if (cached != m_headers.constEnd()) {
        header = *cached;
    } else {
        // The payload is read next: one request to the card for both, where the header's read
        // alone would wait for a page and the payload's for the rest. A header that an earlier
        // advice covers was asked for with it, and its payload too when that advice reaches on.
        readHere = true;
        earlierAdvice = at.segment->advised(at.position, at.position + 32);
        if (!earlierAdvice) at.segment->advise(at.position);
        char stored[32];
        const qint64 available = std::clamp<qint64>(at.segment->bytes - at.position, 0, sizeof stored);
        if (header.FromStored(stored, readAt(file, stored, available, at.position)) == 0)
            throw JubException("Error reading block");
        if (m_headers.size() >= HeaderCacheSize) m_headers.clear();
        m_headers.insert(offset, header);
    }
    // The size is checked against the file before anything is allocated.
    const qint64 payload = at.position + header.StoredSize();
    const Int32 size = header.CompactBlockHeader.DataSize;
    // The whole payload must lie in the header's segment. If the header already reaches past the
    // end, the difference is negative and even a size of 0 is refused.
    if (size < 0 || size > at.segment->bytes - payload) throw JubException("Error reading block");
    // The header was covered by an earlier advice but the payload runs beyond it. With advice for
    // 0 to 65568, a header at 65000 is covered, yet 2000 bytes of payload are not, so a new range
    // is asked for from 65000.
    if (readHere && earlierAdvice && !at.segment->advised(at.position, payload + size))
        at.segment->advise(at.position);
    QByteArray data(size, Qt::Uninitialized);
    if (readAt(file, data.data(), size, payload) != size) throw JubException("Error reading block");
    // DataSize counts the bytes as stored, so inflating comes after the full read. The header
    // passed on still has the compressed flag and the stored size.
    if (header.CompactBlockHeader.Flags & JubBlockFlags_Compressed) {
        QByteArray inflated;
        if (!JubBlock::Inflate(data, inflated)) throw JubException("Error reading block");
        data = inflated;
    }
    return JubBlockPtr::create(header, data);
}

// With JubBlockId_ANY the block at offset itself is read and no chain is followed. Otherwise the
// first block of that kind is returned, or null when the chain ends without one.
JubBlockPtr JubFileSourceFile::GetBlock(Int64 offset, JubBlockId blockId) {
    QMutexLocker lock(m_fileMutex.data());
    JubBlockHeaderStruct found;
    if (blockId != JubBlockId_ANY) {
        ChainWalk walk;
        while (offset > 0) {
            walk.visit(offset);
            found = readHeaderAt(offset);
            if (found.CompactBlockHeader.BlockId == blockId) break;
            offset = found.NextBlockOffset;
        }
    }
    if (offset <= 0) return JubBlockPtr();
    return readBlockAt(offset, blockId == JubBlockId_ANY ? nullptr : &found);
}

// Blocks the processor declines cost only a header read; a false from ProcessBlock ends the walk.
// The mutex stays held during ProcessBlock, and being recursive it lets the processor call this
// source again on the same thread.
void JubFileSourceFile::GetBlocks(Int64 offset, JubBlockProcessorPtr blockProcessor) {
    if (!blockProcessor) return;
    QMutexLocker lock(m_fileMutex.data());
    ChainWalk walk;
    while (offset > 0) {
        walk.visit(offset);
        const JubBlockHeaderStruct header = readHeaderAt(offset);
        if (!blockProcessor->CheckBlockId((JubBlockId)header.CompactBlockHeader.BlockId)) {
            offset = header.NextBlockOffset;
            continue;
        }
        JubBlockPtr block = readBlockAt(offset, &header);
        if (!blockProcessor->ProcessBlock(block, offset, m_self.toStrongRef())) break;
        offset = block->NextBlockOffset();
    }
}

JubBlockHeaderStruct JubFileSourceFile::GetBlockHeader(Int64 offset, JubBlockId blockId) {
    QMutexLocker lock(m_fileMutex.data());
    JubBlockHeaderStruct header;
    findBlockHeader(&header, offset, blockId);
    return header;
}

JubQFilePtr JubFileSourceFile::findBlockHeader(JubBlockHeaderStruct* pheader, Int64 offset,
                                               JubBlockId blockId) {
    if (offset <= 0) return JubQFilePtr();
    ChainWalk walk;
    for (;;) {
        walk.visit(offset);
        *pheader = readHeaderAt(offset);
        if (blockId == JubBlockId_ANY || pheader->CompactBlockHeader.BlockId == blockId) break;
        offset = pheader->NextBlockOffset;
        if (offset <= 0) return JubQFilePtr();
    }
    // The payload is read from the block's own segment file, also when the header ends exactly
    // at the segment's end.
    const Location at = locate(offset);
    // Reading headers did not move the file, so it is placed here at the payload's first byte for
    // the caller.
    at.segment->file->seek(at.position + pheader->StoredSize());
    return at.segment->file;
}

// JubBlockId_ANY returns the offset as given, even 0 or below, without reading anything. For a
// given kind, -1 means that the chain holds no such block.
Int64 JubFileSourceFile::getOffset(Int64 offset, JubBlockId blockId) {
    if (blockId == JubBlockId_ANY) return offset;
    ChainWalk walk;
    while (offset > 0) {
        walk.visit(offset);
        const JubBlockHeaderStruct header = readHeaderAt(offset);
        if (header.CompactBlockHeader.BlockId == blockId) return offset;
        offset = header.NextBlockOffset;
    }
    return -1;
}

Int64 JubFileSourceFile::getOffset(Int64 offset, JubBlockId blockId, Int32& dataSize) {
    Int32 headerSize = 0;
    return getOffset(offset, blockId, dataSize, headerSize);
}

// Here JubBlockId_ANY does read the header at offset, since the sizes come from it. The payload
// starts blockHeaderSize bytes after the returned offset. On -1 both outputs keep their former
// values.
Int64 JubFileSourceFile::getOffset(Int64 offset, JubBlockId blockId, Int32& dataSize,
                                   Int32& blockHeaderSize) {
    QMutexLocker lock(m_fileMutex.data());
    ChainWalk walk;
    while (offset > 0) {
        walk.visit(offset);
        const JubBlockHeaderStruct header = readHeaderAt(offset);
        if (blockId == JubBlockId_ANY || header.CompactBlockHeader.BlockId == blockId) {
            dataSize = header.CompactBlockHeader.DataSize;
            blockHeaderSize = header.StoredSize();
            return offset;
        }
        offset = header.NextBlockOffset;
    }
    return -1;
}

// Returns bytes as they are stored, without skipping a header or inflating. The read does not
// continue into the next segment: with 1000 bytes in the file, position 900 and max 500 give 100
// bytes. At or past the end the result is empty.
QByteArray JubFileSourceFile::GetBlockData(Int64 offset, int max, int start) {
    QMutexLocker lock(m_fileMutex.data());
    Int64 position = 0;
    if (__builtin_add_overflow(offset, (Int64)start, &position)) throw JubException("Invalid offset");
    const Location at = locate(position);
    // Never more than the segment file holds, whatever max asks for.
    const qint64 count = std::min<qint64>(max, at.segment->bytes - at.position);
    if (count <= 0) return QByteArray();
    QByteArray bytes(count, Qt::Uninitialized);
    // Cuts the array to what was really read, so uninitialized bytes do not reach the caller.
    bytes.resize(readAt(at.segment->file.data(), bytes.data(), count, at.position));
    return bytes;
}

// Opens a second handle on the segment, with a position and lifetime independent of the source. An
// offset of 0 or below gives null; one outside the chart throws.
JubQFilePtr JubFileSourceFile::getBlockQFilePtr(Int64 offset) {
    QMutexLocker lock(m_fileMutex.data());
    if (offset <= 0) return JubQFilePtr();
    const Location at = locate(offset);
    JubQFilePtr file(new QFile(at.segment->file->fileName()));
    if (!file->open(QIODevice::ReadOnly)) throw JubException("Cannot open segment");
    file->seek(at.position);
    return file;
}

}  // namespace JubLib

#pragma once
// The container records of a chart file (source header, file header with its chain table, block
// headers, dictionary header and index) and the tolerant reader that the records inside the
// blocks share. Records have the stored layout in memory and are read into place.

#include <stddef.h>
#include <string.h>

#include <QtCore/QDataStream>
#include <QtCore/QIODevice>
#include <QtCore/QUuid>
#include <limits>
#include <type_traits>

#include "chartengine/files/jub_block_id.h"
#include "chartengine/files/jub_types.h"

namespace JubLib {

// Sixteen bytes kept as stored, only ever compared.
struct Guid {
    byte data[16] = {};
    bool operator==(const Guid& other) const { return memcmp(data, other.data, sizeof data) == 0; }
    bool operator!=(const Guid& other) const { return !(*this == other); }
};

struct JubDateTimeStruct {
    Int64 MSecsSinceEpoch = 0;
};
// Units of 0.1 mm; JubDepthStruct's lowest value marks an invalid depth.
struct JubHeightStruct {
    Int32 Value = 0;
};
struct JubDepthStruct {
    Int32 Value = 0;
};
struct JubTimeSpanStruct {
    Int64 Milliseconds = 0;
};

// "trassoV" and a zero byte, as the little-endian FormatId.
constexpr Int64 JubFileFormatId = 0x00566F7373617274LL;
constexpr Int64 JubFileSourceHeaderSize = 72;
constexpr Int64 JubFileHeaderSize = 272;

enum JubProductFamily : UInt32 {
    JubProductFamily_InternalBaseMap = 0,
    JubProductFamily_Test = 0x10001,
};

// The first 72 bytes of every chart file; all zero by default.
struct JubFileSourceHeaderStruct {
    Int64 FormatId = 0;
    Int64 HeaderSize = 0;
    Int64 BlockHeaderSize = 0;
    Int64 FileSegmentSize = 0;
    Int64 FileSegmentCount = 0;
    Guid Uuid;
    Int64 Version = 0;
    Int64 MinimumVersion = 0;

    JubFileSourceHeaderStruct() = default;
    // Throws JubException "Unable to read JubFileSourceHeaderStruct" unless all 72 bytes arrive.
    explicit JubFileSourceHeaderStruct(JubQFilePtr file);
    // False for a null or closed file or a short read.
    bool Read(JubQFilePtr file);
};

// The whole file header; its first 72 bytes repeat the source header. Read only as far as the
// stored HeaderSize reaches, so fields an older header lacks keep these defaults.
struct JubFileHeaderStruct {
    Int64 FormatId = JubFileFormatId;
    Int64 HeaderSize = JubFileHeaderSize;
    Int64 BlockHeaderSize = 0;
    Int64 FileSegmentSize = 0;
    Int64 FileSegmentCount = 0;
    Guid Uuid;
    Int64 Version = 0;
    Int64 MinimumVersion = 0;
    Int64 Flags = 0;
    Int64 TileSize = 0;
    Int64 TileOffset = 0;
    Int64 PresentationOffset = 0;
    Int64 FeatureOffset = 0;
    Int64 DictionaryOffset = 0;
    Int64 InfoOffset = 0;
    Int32 SoftwareVersionMajor = 0;
    Int32 SoftwareVersionMinor = 0;
    Int32 SoftwareVersionBuild = 0;
    Int32 SoftwareVersionRevision = 0;
    UInt32 BuildNumberIndex = 0;
    UInt32 EngineeringRevIndex = 0;
    UInt32 PartNumberTextIndex = 0xFFFFFFFF;
    UInt32 BuildNumber = 0;
    UInt32 PartNumberMinor = 0;
    UInt32 PartNumberMajor = 0;
    byte Reserved168[8] = {};
    byte Reserved176[16] = {};
    Int64 DownloadStateOffset = 0;
    Int64 EmbeddedFilesOffset = 0;
    Int64 ReservedSegmentsOffset = 0;
    Int64 TidesAndCurrentsOffset = 0;
    Int64 BuildInfoOffset = 0;
    Int64 MetadataOffset = 0;
    UInt32 ProductFamily = 0;
    UInt32 Reserved = 0;
    JubDateTimeStruct CreationTime;
    JubDateTimeStruct ModificationTime;
    UInt32 ChartNameIndex = 0xFFFFFFFF;
    UInt32 PartNameIndex = 0xFFFFFFFF;

    // The first offset of the chain that holds blocks of this id. Throws JubException
    // "Unrecognized block ID" for ids without a chain (the tile blocks among them).
    Int64 getChainOffset(UInt16 blockId) const;
};

// The 8 bytes every block header starts with; all zero by default.
struct JubBlockCompactHeaderStruct {
    UInt16 BlockId = 0;
    byte Flags = 0;
    byte Revision = 0;
    Int32 DataSize = 0;

    // False for a null or closed device or fewer than 8 bytes.
    bool Read(JubQFilePtr file);
    bool Read(JubQBufferPtr buffer);
};

// A block header in memory; as stored it is 8, 16, 24 or 32 bytes by its flags, and fields that
// are not stored read as zero.
struct JubBlockHeaderStruct {
    JubBlockCompactHeaderStruct CompactBlockHeader;
    Int64 NextBlockOffset = 0;
    QUuid Uuid;

    JubBlockHeaderStruct() = default;
    // Throws JubException "Error reading block header" when Read fails.
    explicit JubBlockHeaderStruct(JubQFilePtr file);
    // Reads the stored form the flags give from a stream that stands at the block; the stream is
    // left at the payload. A short read shows in the stream's status.
    JubBlockHeaderStruct(QDataStream& stream, Int64 offset);

    // False for a null or closed device or when the compact part is short; a header cut short
    // after it keeps zero in the fields that did not arrive whole.
    bool Read(JubQFilePtr file);
    bool Read(JubQBufferPtr buffer);

    // The bytes the header takes in the file: 8, 16, 24 or 32.
    int StoredSize() const;
    static int StoredSizeOf(byte flags);
    // Fills the header from the first `available` bytes of its stored form, as Read does from a
    // device; returns the stored size, or 0 when the compact part is short.
    int FromStored(const char* stored, qint64 available);
};

// The first 32 bytes of a dictionary; all zero by default.
struct DictionaryHeaderStruct {
    Guid Uuid;
    Int32 Count = 0;
    UInt16 Flags = 0;     // DictionaryFlags
    UInt16 Language = 0;  // DictionaryLanguage
    UInt64 Reserved = 0;

    DictionaryHeaderStruct() = default;
    explicit DictionaryHeaderStruct(Guid uuid) : Uuid(uuid) {}
    // Throws JubException "Error reading dictionary header" unless all 32 bytes arrive.
    explicit DictionaryHeaderStruct(JubQFilePtr file);
    // A tolerant read of headerSize stored bytes; throws JubException "Error reading Dictionary.".
    DictionaryHeaderStruct(QSharedPointer<QIODevice> device, Int64 headerSize);
    bool Read(JubQFilePtr file);
};

// One entry's range in a dictionary's offset table, from the start of the text area.
struct DictionaryIndexStruct {
    UInt32 startOffset;
    UInt32 endOffset;

    DictionaryIndexStruct() = default;
    // Throws JubException "Error reading dictionary index" when the read fails.
    explicit DictionaryIndexStruct(QSharedPointer<QIODevice> device);
    bool Read(QSharedPointer<QIODevice> device);
};

static_assert(sizeof(Guid) == 16);
static_assert(sizeof(JubDateTimeStruct) == 8 && sizeof(JubTimeSpanStruct) == 8);
static_assert(sizeof(JubHeightStruct) == 4 && sizeof(JubDepthStruct) == 4);
static_assert(sizeof(JubFileSourceHeaderStruct) == JubFileSourceHeaderSize);
static_assert(offsetof(JubFileSourceHeaderStruct, Uuid) == 40 &&
              offsetof(JubFileSourceHeaderStruct, Version) == 56);
static_assert(sizeof(JubFileHeaderStruct) == JubFileHeaderSize);
static_assert(offsetof(JubFileHeaderStruct, Flags) == 72 && offsetof(JubFileHeaderStruct, InfoOffset) == 120);
static_assert(offsetof(JubFileHeaderStruct, SoftwareVersionMajor) == 128);
static_assert(offsetof(JubFileHeaderStruct, PartNumberMajor) == 164);
static_assert(offsetof(JubFileHeaderStruct, Reserved176) == 176);
static_assert(offsetof(JubFileHeaderStruct, DownloadStateOffset) == 192);
static_assert(offsetof(JubFileHeaderStruct, MetadataOffset) == 232);
static_assert(offsetof(JubFileHeaderStruct, ProductFamily) == 240);
static_assert(offsetof(JubFileHeaderStruct, CreationTime) == 248);
static_assert(offsetof(JubFileHeaderStruct, PartNameIndex) == 268);
static_assert(sizeof(JubBlockCompactHeaderStruct) == 8 &&
              offsetof(JubBlockCompactHeaderStruct, DataSize) == 4);
static_assert(sizeof(QUuid) == 16 && std::is_trivially_copyable<QUuid>::value);
static_assert(sizeof(JubBlockHeaderStruct) == 32 && offsetof(JubBlockHeaderStruct, NextBlockOffset) == 8 &&
              offsetof(JubBlockHeaderStruct, Uuid) == 16);
static_assert(sizeof(DictionaryHeaderStruct) == 32 && offsetof(DictionaryHeaderStruct, Language) == 22);
static_assert(sizeof(DictionaryIndexStruct) == 8);

// Reads one record whose stored size is structSize: a shorter stored record fills only its first
// structSize bytes (the rest keep what the caller set), a longer one is read up to sizeof(T) and
// the excess is skipped (the skip is not checked). False for a null or closed device, a negative
// size or a short read; the record is never written beyond sizeof(T).
template <typename T, typename SizeT>
bool ReadStruct(T& object, SizeT& structSize, const QSharedPointer<QIODevice>& device) {
    static_assert(std::is_trivially_copyable<T>::value, "records are read in place");
    static_assert(std::is_integral<SizeT>::value && sizeof(SizeT) <= 8, "sizes are integers");
    if (!device || !device->isOpen()) return false;
    if constexpr (std::is_signed<SizeT>::value) {
        if (structSize < 0) return false;
    }
    const qint64 stored = (qint64)structSize;
    if (stored < 0) return false;  // an unsigned 64-bit size beyond any device
    const qint64 own = (qint64)sizeof(T);
    char* into = reinterpret_cast<char*>(&object);
    if (stored <= own) return device->read(into, stored) == stored;
    if (device->read(into, own) != own) return false;
    const qint64 skip = stored - own;
    const qint64 pos = device->pos();
    device->seek(skip > std::numeric_limits<qint64>::max() - pos ? std::numeric_limits<qint64>::max()
                                                                 : pos + skip);
    return true;
}

// The same for a record whose own first field (a SizeT) is its stored size: that field is looked
// at first and then read again as part of the record. A stored size smaller than the size field
// itself fails, so that the device always moves on.
template <typename T, typename SizeT>
bool ReadStructPeeked(T& object, const QSharedPointer<QIODevice>& device) {
    static_assert(std::is_integral<SizeT>::value && sizeof(SizeT) <= 4, "size fields are 1, 2 or 4 bytes");
    if (!device || !device->isOpen()) return false;
    const qint64 start = device->pos();
    SizeT stored = 0;
    if (device->read(reinterpret_cast<char*>(&stored), sizeof stored) != (qint64)sizeof stored) return false;
    if (!device->seek(start)) return false;
    if ((qint64)stored < (qint64)sizeof(SizeT)) return false;
    return ReadStruct(object, stored, device);
}

}  // namespace JubLib

/*
 * Fills the stored structures of a chart from files, buffers, streams or raw bytes, and picks the
 * chain in which a block id is looked up. Fixed-size structures are copied byte for byte, so their
 * memory layout must equal the stored one. Block headers vary in length: the flags in their first
 * 8 bytes tell which fields follow. Reading starts at the device's current position, which the
 * caller sets. The Read functions report failure as false and the constructors turn it into a
 * JubException, except the stream constructor, which marks the stream instead.
 */
#include "chartengine/files/jub_file_structs.h"

#include <algorithm>

#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

bool readable(const QIODevice* device) {
    return device && device->isOpen();
}

// A short read returns false but may already have overwritten the start of the target, so its
// contents must not be used then.
bool readExactly(QIODevice* device, void* into, qint64 size) {
    return readable(device) && device->read(static_cast<char*>(into), size) == size;
}

// The compact part, then the next offset and the identifier when the flags store them, in one
// read: a field that does not arrive whole stays zero.
bool readBlockHeader(QIODevice* device, JubBlockHeaderStruct& header) {
    if (!readable(device)) return false;
    char stored[32];
    if (device->read(stored, 8) != 8) return false;
    // Byte 2 holds the flags. A compact header with an identifier takes 24 bytes, so 16 remain to
    // be read; the longest header takes 32 and just fills the buffer.
    const qint64 rest = JubBlockHeaderStruct::StoredSizeOf((byte)stored[2]) - 8;
    const qint64 got = rest > 0 ? device->read(stored + 8, rest) : 0;
    // A failed second read gives -1, counted as no bytes. The result is still true, because only a
    // missing compact part makes the header unreadable.
    return header.FromStored(stored, 8 + std::max<qint64>(got, 0)) > 0;
}

}  // namespace

JubFileSourceHeaderStruct::JubFileSourceHeaderStruct(JubQFilePtr file) {
    if (!Read(file)) throw JubException("Unable to read JubFileSourceHeaderStruct");
}

bool JubFileSourceHeaderStruct::Read(JubQFilePtr file) {
    return readExactly(file.data(), this, sizeof *this);
}

// Several ids share one chain, so the result is where to start looking, not the block itself. Id
// 514 gives FeatureOffset, for example, while 516 lies in none of the ranges below. The offset is
// returned as stored, and zero or below means there is no chain.
Int64 JubFileHeaderStruct::getChainOffset(UInt16 blockId) const {
    switch (blockId) {
        case JubBlockId_Dictionary:
        case JubBlockId_EncDictionary:
            return DictionaryOffset;
        case JubBlockId_TileIndex:
        case JubBlockId_QuadTree:
            return TileOffset;
        case JubBlockId_DownloadState:
            return DownloadStateOffset;
        case JubBlockId_EncPicrepFiles:
        case JubBlockId_EmbeddedFileTestBlock:
            return EmbeddedFilesOffset;
        case JubBlockId_Metadata:
            return MetadataOffset;
        case JubBlockId_ReservedSegments:
            return ReservedSegmentsOffset;
        case JubBlockId_JubProject:
            return InfoOffset;
        default:
            break;
    }
    if ((blockId >= 512 && blockId <= 515) || blockId == 517 || blockId == 518 ||
        (blockId >= 528 && blockId <= 530) || (blockId >= 752 && blockId <= 754))
        return FeatureOffset;
    if ((blockId >= 768 && blockId <= 781) || (blockId >= 784 && blockId <= 793) || blockId == 800)
        return PresentationOffset;
    if (blockId >= 1024 && blockId <= 1031) return InfoOffset;
    if (blockId >= 2304 && blockId <= 2307) return TidesAndCurrentsOffset;
    // Thrown by value, so that JubException handlers see it.
    throw JubException("Unrecognized block ID");
}

bool JubBlockCompactHeaderStruct::Read(JubQFilePtr file) {
    return readExactly(file.data(), this, sizeof *this);
}

bool JubBlockCompactHeaderStruct::Read(JubQBufferPtr buffer) {
    return readExactly(buffer.data(), this, sizeof *this);
}

JubBlockHeaderStruct::JubBlockHeaderStruct(JubQFilePtr file) {
    if (!Read(file)) throw JubException("Error reading block header");
}

// Does not throw on a short read: the caller has to check the stream's status.
JubBlockHeaderStruct::JubBlockHeaderStruct(QDataStream& stream, Int64 offset) {
    Q_UNUSED(offset);
    if (stream.readRawData(reinterpret_cast<char*>(&CompactBlockHeader), sizeof CompactBlockHeader) !=
        (int)sizeof CompactBlockHeader) {
        // Drops the bytes of a partly read compact header, so that its flags are not acted on
        // later.
        CompactBlockHeader = JubBlockCompactHeaderStruct();
        stream.setStatus(QDataStream::ReadPastEnd);
        return;
    }
    if (!(CompactBlockHeader.Flags & JubBlockFlags_CompactHeader)) {
        // Read into a local first, so that a short read leaves NextBlockOffset untouched.
        Int64 next = 0;
        if (stream.readRawData(reinterpret_cast<char*>(&next), sizeof next) == (int)sizeof next)
            NextBlockOffset = next;
        else
            stream.setStatus(QDataStream::ReadPastEnd);
    }
    if (CompactBlockHeader.Flags & JubBlockFlags_IncludesUuid) {
        char bytes[16];
        if (stream.readRawData(bytes, sizeof bytes) == (int)sizeof bytes)
            memcpy(static_cast<void*>(&Uuid), bytes, sizeof bytes);
        else
            stream.setStatus(QDataStream::ReadPastEnd);
    }
}

bool JubBlockHeaderStruct::Read(JubQFilePtr file) {
    return readBlockHeader(file.data(), *this);
}

bool JubBlockHeaderStruct::Read(JubQBufferPtr buffer) {
    return readBlockHeader(buffer.data(), *this);
}

// The compact flag means that no next offset is stored: 8 bytes with that flag alone, 16 with
// neither flag, 32 with only the identifier flag.
int JubBlockHeaderStruct::StoredSizeOf(byte flags) {
    return 8 + ((flags & JubBlockFlags_CompactHeader) ? 0 : 8) +
           ((flags & JubBlockFlags_IncludesUuid) ? 16 : 0);
}

int JubBlockHeaderStruct::StoredSize() const {
    return StoredSizeOf(CompactBlockHeader.Flags);
}

// Returns the full size the flags call for, even when fewer bytes were available, and 0 only below
// 8 bytes. With neither flag set and 12 bytes available, the next offset is skipped and 16
// returned. Fields not copied keep their earlier values, so start from a fresh header.
int JubBlockHeaderStruct::FromStored(const char* stored, qint64 available) {
    if (available < 8) return 0;
    memcpy(&CompactBlockHeader, stored, 8);
    const byte flags = CompactBlockHeader.Flags;
    qint64 at = 8;
    if (!(flags & JubBlockFlags_CompactHeader)) {
        if (available >= at + 8) memcpy(&NextBlockOffset, stored + at, 8);
        // Advances even when the offset was cut off, so that the identifier is never taken from
        // the wrong place.
        at += 8;
    }
    if (flags & JubBlockFlags_IncludesUuid) {
        if (available >= at + 16) memcpy(static_cast<void*>(&Uuid), stored + at, 16);
        at += 16;
    }
    return (int)at;
}

DictionaryHeaderStruct::DictionaryHeaderStruct(JubQFilePtr file) {
    if (!Read(file)) throw JubException("Error reading dictionary header");
}

DictionaryHeaderStruct::DictionaryHeaderStruct(QSharedPointer<QIODevice> device, Int64 headerSize) {
    // Here the caller gives the stored header size, whereas Read always asks for the whole
    // structure.
    if (!ReadStruct(*this, headerSize, device)) throw JubException("Error reading Dictionary.");
}

bool DictionaryHeaderStruct::Read(JubQFilePtr file) {
    return readExactly(file.data(), this, sizeof *this);
}

DictionaryIndexStruct::DictionaryIndexStruct(QSharedPointer<QIODevice> device) {
    if (!Read(device)) throw JubException("Error reading dictionary index");
}

bool DictionaryIndexStruct::Read(QSharedPointer<QIODevice> device) {
    return readExactly(device.data(), this, sizeof *this);
}

}  // namespace JubLib

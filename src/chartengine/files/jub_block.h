#pragma once
// One block of a chart file in memory (header and payload, inflated when it was stored
// compressed) and the interface through which tables consume the blocks of a chain.

#include <QtCore/QByteArray>
#include <QtCore/QSharedPointer>

#include "chartengine/files/jub_block_id.h"
#include "chartengine/files/jub_file_structs.h"

namespace JubLib {

class JubFileSource;

// Inflated payloads beyond this are refused as corrupt, whatever their stored length says.
constexpr qsizetype JubBlockMaxInflatedSize = 64 << 20;

class JubBlock {
public:
    JubBlock() = default;
    JubBlock(const JubBlock& block) = default;
    // Header and payload as given: nothing is inflated.
    JubBlock(const JubBlockHeaderStruct& header, const QByteArray& data);
    // Reads header and payload at the file's position; throws JubException "Error reading block"
    // when Read fails.
    explicit JubBlock(JubQFilePtr file);
    // The block that starts at offset within bytes; throws JubException "Error reading block"
    // when it does not lie whole inside the array or does not inflate.
    JubBlock(const QByteArray& bytes, Int64 offset);
    JubBlock(JubBlockId blockId, JubBlockFlags flags, Int64 nextBlockOffset);
    // The payload is shared as given; DataSize stays 0.
    JubBlock(const QByteArray& data, JubBlockId blockId, JubBlockFlags flags, Int64 nextBlockOffset);
    ~JubBlock();

    // Reads header and payload at the file's position and inflates a compressed payload. False
    // when the header is short, DataSize is negative or reaches past the end of the file, or
    // the payload does not inflate (corrupt, or larger than JubBlockMaxInflatedSize); the size
    // is checked before anything is allocated.
    bool Read(JubQFilePtr file);

    // A new read-only buffer over the payload, sharing it without a copy.
    JubQBufferPtr Buffer() const;

    JubBlockId blockId() const { return (JubBlockId)m_header.CompactBlockHeader.BlockId; }
    JubBlockHeaderStruct header() const { return m_header; }
    // Inflated when the block was stored compressed; the header's DataSize keeps the stored size.
    const QByteArray& data() const { return m_data; }
    Int64 NextBlockOffset() const { return m_header.NextBlockOffset; }
    QUuid getUuid() const { return m_header.Uuid; }
    bool Compressed() const { return m_header.CompactBlockHeader.Flags & JubBlockFlags_Compressed; }
    bool IncludesUuid() const { return m_header.CompactBlockHeader.Flags & JubBlockFlags_IncludesUuid; }
    bool Opaque() const { return m_header.CompactBlockHeader.Flags & JubBlockFlags_Opaque; }
    bool IncludesFooter() const { return m_header.CompactBlockHeader.Flags & JubBlockFlags_Footer; }

    // The qCompress form (4-byte big-endian inflated length, then a zlib stream) inflated; false
    // when it is corrupt or would grow beyond JubBlockMaxInflatedSize. Qt's qUncompress
    // would grow without bound on a payload that inflates past its stated length.
    static bool Inflate(const QByteArray& stored, QByteArray& inflated);

private:
    QByteArray m_data;
    JubBlockHeaderStruct m_header;
};

typedef QSharedPointer<JubBlock> JubBlockPtr;

class JubBlockProcessorInterface {
public:
    // Whether the processor wants blocks of this id; others are skipped by their headers.
    virtual bool CheckBlockId(JubBlockId blockId) = 0;
    // One block read at offset of source (null when the source was not made by Create); true
    // asks for the rest of the chain. Runs under the source's lock, which is recursive.
    virtual bool ProcessBlock(JubBlockPtr block, Int64 offset, QSharedPointer<JubFileSource> source) = 0;
    virtual ~JubBlockProcessorInterface() = default;
};

typedef QSharedPointer<JubBlockProcessorInterface> JubBlockProcessorPtr;

}  // namespace JubLib

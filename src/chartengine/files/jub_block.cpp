/*
 * Builds a block from a header and payload, from an open file or from a byte array. The reading
 * paths follow one order: header first, then a check of its DataSize against the bytes that
 * remain, then the payload, which goes through Inflate when the header's flag says it is
 * compressed. The rest of the program therefore sees plain payload bytes, while the header goes on
 * describing the stored form.
 */
#include "chartengine/files/jub_block.h"

#include <zlib.h>

#include <QtCore/QBuffer>
#include <QtCore/QDataStream>
#include <algorithm>

#include "chartengine/files/jub_exception.h"

namespace JubLib {

JubBlock::JubBlock(const JubBlockHeaderStruct& header, const QByteArray& data)
    : m_data(data), m_header(header) {}

JubBlock::JubBlock(JubQFilePtr file) {
    if (!Read(file)) throw JubException("Error reading block");
}

JubBlock::JubBlock(const QByteArray& bytes, Int64 offset) {
    if (offset < 0 || offset > bytes.size()) throw JubException("Error reading block");
    QDataStream stream(bytes);
    stream.device()->seek(offset);
    const JubBlockHeaderStruct header(stream, offset);
    if (stream.status() != QDataStream::Ok) throw JubException("Error reading block");
    const Int64 payload = offset + header.StoredSize();
    const Int32 size = header.CompactBlockHeader.DataSize;
    // Comparing with what is left also covers a payload start beyond the array, where the
    // difference is negative. With 100 bytes and a payload at 96, a size of 4 passes and 5 throws.
    if (size < 0 || size > bytes.size() - payload) throw JubException("Error reading block");
    m_header = header;
    m_data = bytes.mid(payload, size);
    if (Compressed()) {
        QByteArray inflated;
        if (!Inflate(m_data, inflated)) throw JubException("Error reading block");
        m_data = inflated;
    }
}

JubBlock::JubBlock(JubBlockId blockId, JubBlockFlags flags, Int64 nextBlockOffset) {
    m_header.CompactBlockHeader.BlockId = blockId;
    m_header.CompactBlockHeader.Flags = flags;
    m_header.NextBlockOffset = nextBlockOffset;
}

JubBlock::JubBlock(const QByteArray& data, JubBlockId blockId, JubBlockFlags flags, Int64 nextBlockOffset)
    : JubBlock(blockId, flags, nextBlockOffset) {
    m_data = data;
}

JubBlock::~JubBlock() = default;

bool JubBlock::Read(JubQFilePtr file) {
    JubBlockHeaderStruct header;
    if (!header.Read(file)) return false;
    const Int32 size = header.CompactBlockHeader.DataSize;
    if (size < 0 || size > file->size() - file->pos()) return false;
    QByteArray payload(size, Qt::Uninitialized);
    if (file->read(payload.data(), size) != size) return false;
    if (header.CompactBlockHeader.Flags & JubBlockFlags_Compressed) {
        QByteArray inflated;
        if (!Inflate(payload, inflated)) return false;
        payload = inflated;
    }
    // Assigned only after every check has passed, so a failed Read leaves the block's previous
    // header and payload in place.
    m_header = header;
    m_data = payload;
    return true;
}

JubQBufferPtr JubBlock::Buffer() const {
    JubQBufferPtr buffer(new QBuffer);
    // The data must be set before the buffer is opened: QBuffer ignores setData while open.
    buffer->setData(m_data);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

bool JubBlock::Inflate(const QByteArray& stored, QByteArray& inflated) {
    if (stored.size() < 4) return false;
    const uchar* bytes = reinterpret_cast<const uchar*>(stored.constData());
    const qsizetype stated = (qsizetype)qFromBigEndian<quint32>(bytes);
    if (stated > JubBlockMaxInflatedSize) return false;
    // qCompress writes an empty array as its length alone.
    if (stored.size() == 4) {
        inflated = QByteArray();
        return stated == 0;
    }
    // At least one byte, because the growth below doubles the size and zero would stay zero.
    QByteArray out(std::max<qsizetype>(stated, 1), Qt::Uninitialized);
    z_stream z = {};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(bytes + 4);
    z.avail_in = (uInt)(stored.size() - 4);
    int status = Z_OK;
    for (;;) {
        // Worked out anew on each pass, since resize may move the array. A stated length of 10 for
        // 35 real bytes grows 10, 20, 40.
        z.next_out = reinterpret_cast<Bytef*>(out.data()) + z.total_out;
        z.avail_out = (uInt)(out.size() - (qsizetype)z.total_out);
        status = inflate(&z, Z_FINISH);
        if (status == Z_STREAM_END) break;
        // Out of room: a payload that inflates past its stated length grows, as qUncompress
        // lets it, but only up to the bound.
        const bool full = z.avail_out == 0;
        // Room left without the stream's end means cut or damaged input, which more space would
        // not cure.
        if (!full || (status != Z_BUF_ERROR && status != Z_OK) || out.size() >= JubBlockMaxInflatedSize) {
            inflateEnd(&z);
            return false;
        }
        out.resize(std::min<qsizetype>(out.size() * 2, JubBlockMaxInflatedSize));
    }
    const qsizetype total = (qsizetype)z.total_out;
    inflateEnd(&z);
    // Trims to what was really produced, so the 40 bytes above end as 35, and an overstated length
    // shrinks too.
    out.resize(total);
    inflated = out;
    return true;
}

}  // namespace JubLib

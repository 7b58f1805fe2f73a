// A chart file's headers as a card may hold them: the input is the start of a chart file, checked
// and opened by the file source, and read by the container record readers from a buffer.

#include <stdint.h>

#include <QtCore/QBuffer>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_source.h"
#include "fixtures/test_util.h"

using namespace JubLib;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

namespace {

QSharedPointer<QIODevice> buffer(const QByteArray& bytes, qint64 at) {
    QSharedPointer<QBuffer> b(new QBuffer);
    b->setData(bytes);
    b->open(QIODevice::ReadOnly);
    b->seek(std::min<qint64>(at, bytes.size()));
    return b;
}

void readRecords(const QByteArray& bytes) {
    // Consecutive block headers, each form its flags give.
    QSharedPointer<QBuffer> b(new QBuffer);
    b->setData(bytes);
    b->open(QIODevice::ReadOnly);
    for (JubBlockHeaderStruct h; h.Read(b) && b->pos() < bytes.size();) h = JubBlockHeaderStruct();
    QDataStream stream(bytes);
    while (stream.status() == QDataStream::Ok && !stream.atEnd()) JubBlockHeaderStruct(stream, 0);

    // Tolerant reads with stored sizes taken from the input.
    const uchar* u = reinterpret_cast<const uchar*>(bytes.constData());
    if (bytes.size() >= 8) {
        Int64 size64 = (Int64)qFromLittleEndian<qint64>(u) % 4096;
        Int32 size32 = qFromLittleEndian<qint32>(u);
        UInt16 size16 = qFromLittleEndian<quint16>(u);
        DictionaryHeaderStruct d;
        ReadStruct(d, size64, buffer(bytes, 8));
        ReadStruct(d, size32, buffer(bytes, 8));
        ReadStruct(d, size16, buffer(bytes, 2));
        ReadStructPeeked<DictionaryHeaderStruct, UInt16>(d, buffer(bytes, 0));
        ReadStructPeeked<DictionaryHeaderStruct, byte>(d, buffer(bytes, 1));
        try {
            DictionaryHeaderStruct(buffer(bytes, 8), size64);
        } catch (const JubException&) {
        }
        try {
            JubFileHeaderStruct().getChainOffset(qFromLittleEndian<quint16>(u));
        } catch (const JubException&) {
        }
    }
    DictionaryIndexStruct index;
    index.Read(buffer(bytes, 4));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), (qsizetype)size);
    readRecords(bytes);

    const std::string path = chart_fuzz::folder() + "/header.jub";
    tessix_test::writeFile(path, bytes.toStdString());
    const QString name = QString::fromStdString(path);
    const bool valid = JubFileSourceFile::IsValid(name);
    try {
        JubFileSourceFilePtr s = JubFileSourceFile::Create(name);
        if (!valid) abort();  // Create must refuse what IsValid refuses
        JubFileHeaderStruct h;
        s->GetFileHeader(&h, size > 0 ? data[0] * 2 : 272);
        s->PartNumber();
        s->ChartDataSize();
        s->ProductFamily();
        s->ChartName();
        JubFileSourceFile::Create(*s)->PartNumber();
    } catch (const JubException&) {
    }
    return 0;
}

// A dictionary as a chart holds it: the input is a dictionary block's payload, read by a reader
// bounded by the payload and by one bounded by the device, and looked up at indexes taken from
// the input's last bytes (around Count, negative, unsigned) as text and as bytes, twice each so
// that the caches answer the second time.

#include <stdint.h>
#include <stdlib.h>

#include <QtCore/QBuffer>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_dictionary.h"
#include "chartengine/files/jub_exception.h"

using namespace JubLib;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

namespace {

void lookups(JubDictionaryReader& d, const uint8_t* data, size_t size) {
    const Int32 count = d.Count();
    // Eight indexes from the input's end, the first few near Count.
    for (size_t k = 0; k < 8 && 4 * (k + 1) <= size; k++) {
        Int32 raw;
        memcpy(&raw, data + size - 4 * (k + 1), 4);
        const Int32 index = k < 3 ? count - 1 + (Int32)k : raw;
        for (int twice = 0; twice < 2; twice++) {
            const QString text = d.Lookup(index);
            const QByteArray bytes = d.GetBytes((UInt32)index);
            if ((index < 0 || index >= count) && (!text.isNull() || !bytes.isNull())) abort();
            // A text is never longer than its bytes.
            if (!text.isNull() && !bytes.isNull() && text.size() > bytes.size()) abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), (qsizetype)size);
    QSharedPointer<QBuffer> buffer(new QBuffer);
    buffer->setData(QByteArray(8, 'x') + bytes);
    buffer->open(QIODevice::ReadOnly);
    try {
        JubDictionaryReader d(buffer, 8, (Int64)size);
        lookups(d, data, size);
    } catch (const JubException&) {
    }
    try {
        buffer->seek(8);
        JubDictionaryReader d(buffer, -1);
        lookups(d, data, size);
    } catch (const JubException&) {
    }
    return 0;
}

// The enumeration block of a chart: the input is the block's payload, loaded as an enumeration
// collection with a small dictionary, and every enumeration held is asked for the text of each
// value, of values around its ends and of its name and description.

#include <stdint.h>
#include <stdlib.h>

#include <QtCore/QBuffer>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_enum_collection.h"
#include "chartengine/files/jub_exception.h"
#include "fixtures/chart_records.h"

using namespace JubLib;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QByteArray words = [] {
        const std::vector<uint8_t> d =
            tessix_test::dictionaryPayload(1, {"one", "", "three", std::string("a\0b", 3)});
        return QByteArray(reinterpret_cast<const char*>(d.data()), (qsizetype)d.size());
    }();
    QSharedPointer<QBuffer> device(new QBuffer);
    device->setData(words);
    device->open(QIODevice::ReadOnly);
    JubDictionaryPtr dictionary(new JubDictionaryReader(device, 0));

    JubBlockPtr block(new JubBlock(QByteArray(reinterpret_cast<const char*>(data), (qsizetype)size),
                                   JubBlockId_EncAttributeEnums, JubBlockFlags_None, 0));
    try {
        JubEnumCollection c(block, dictionary);
        for (int key : c.Keys()) {
            if (!c.EnumExists(key)) abort();
            const JubEnum e = c.GetEnum(key);
            e.Name();
            e.Description();
            for (int v = -1; v <= e.Count() && v < 4096; v++) e.GetText(v);
        }
        c.GetEnum(-1);
        if (!c.EnumExists(-1)) abort();
    } catch (const JubException&) {
    }
    return 0;
}

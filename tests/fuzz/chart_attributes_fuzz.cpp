// Attribute streams: the input's first byte gives a number of schema records (up to 16), the next
// 8 bytes each are the records, the rest is the value stream they are decoded from one after
// another, as a feature's attributes are; every accessor is then asked. The stream never moves
// past its end or backwards.

#include <stdint.h>
#include <stdlib.h>

#include "chart_fuzz_files.h"
#include "chartengine/feature_test_util.h"
#include "chartengine/features/jub_attribute.h"

using namespace JubLib;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t count = std::min<size_t>(data[0] & 15, (size - 1) / 8);
    auto dict = QSharedPointer<chart_test::TextDictionary>::create(
        std::map<int, std::string>{{0, "0"}, {1, "1,7"}, {2, "12.5"}, {3, "x,,3"}, {75, "COLOUR"}});
    const QByteArray values(reinterpret_cast<const char*>(data + 1 + 8 * count),
                            (qsizetype)(size - 1 - 8 * count));
    QDataStream stream(values);
    for (size_t i = 0; i < count; i++) {
        JubAttributeStruct r;
        memcpy(&r, data + 1 + 8 * i, 8);
        r.NameIndex &= 0x1FF;  // mostly names the dictionary holds, COLOUR, CATREA and RESTRN among them
        const qint64 before = stream.device()->pos();
        JubAttributePtr a;
        try {
            a = JubAttributeFactory::Create(r, stream, dict, dict);
        } catch (const JubException&) {
            return 0;
        }
        const qint64 after = stream.device()->pos();
        if (after < before || after > values.size()) abort();
        a->name();
        a->name(dict);
        a->toString();
        a->toString(JubEnumCollectionPtr());
        a->toInt();
        a->toInt64();
        a->toDouble();
        a->isNaN();
        a->toQSet(a->toString());
        a->toIntQSet();
        a->includes((byte)(r.ValueSize));
        a->contains((byte)(r.ProcessingFlags));
        try {
            a->toJubDepth();
        } catch (const JubException&) {
        }
        a->toJubHeight();
        std::vector<unsigned char> bytes;
        try {
            a->toBytes(bytes);
            a->attributeAcronym();
        } catch (const JubNotImplementedException&) {
        }
        if (a->isEnc() != !!(r.Flags & 0x8000)) abort();
    }
    return 0;
}

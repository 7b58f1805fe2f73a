// The records inside chart blocks: the input is a block payload, and every record reader reads
// records one after another from it (the reading constructors and Read), with the stored sizes the
// given forms need taken from the input's first bytes; the array forms read the input itself.
// A read must never leave the payload or move backwards.

#include <stdint.h>
#include <stdlib.h>

#include <QtCore/QBuffer>
#include <functional>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_feature_structs.h"
#include "chartengine/files/jub_info_structs.h"
#include "chartengine/files/jub_presentation_structs.h"
#include "chartengine/files/jub_symbol_structs.h"
#include "chartengine/files/jub_tile_structs.h"

using namespace JubLib;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

namespace {

typedef std::function<void(const JubQBufferPtr&, Int32)> ReadOne;

// Reads records with `read` until one throws or the payload ends; each must move forward within
// the payload.
void readAll(const QByteArray& bytes, Int32 size, const ReadOne& read) {
    JubQBufferPtr b(new QBuffer);
    b->setData(bytes);
    b->open(QIODevice::ReadOnly);
    for (int i = 0; i < 64 && !b->atEnd(); i++) {
        const qint64 before = b->pos();
        try {
            read(b, size);
        } catch (const JubException&) {
            return;
        }
        if (b->pos() > b->size() || b->pos() < before) abort();
        if (b->pos() == before) return;
    }
}

template <typename T>
ReadOne fixed() {
    return [](const JubQBufferPtr& b, Int32) { T r(b); };
}
template <typename T>
ReadOne given() {
    return [](const JubQBufferPtr& b, Int32 size) { T r(b, size); };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), (qsizetype)size);
    Int32 stored = 0;
    if (size >= 4) memcpy(&stored, data, 4);
    // Mostly sizes around the records', sometimes anything.
    const Int32 sizes[] = {stored, (Int32)(stored & 0x7F), (Int32)((stored >> 8) & 0x3F) - 4};
    const ReadOne readers[] = {
        fixed<TilePointerStruct>(),
        given<JubQuadTreeNodeHeader>(),
        fixed<JubQuadTreeTileKey>(),
        [](const JubQBufferPtr& b, Int32) {
            VectorTileHeaderStruct h;
            h.Read(b);
        },
        fixed<VectorObjectStruct>(),
        fixed<TextHintStruct>(),
        fixed<Sounding8>(),
        fixed<Sounding16>(),
        fixed<Sounding32>(),
        fixed<JubFeatureStruct>(),
        fixed<JubAttributeStruct>(),
        fixed<JubFeatureDefinitionHeaderStruct>(),
        given<JubVectorSourceHeaderStruct>(),
        given<JubPointDefinitionBlockHeaderStruct>(),
        given<JubLineDefinitionBlockHeaderStruct>(),
        given<JubAreaDefinitionBlockHeaderStruct>(),
        given<VectorOptionsBlockHeaderStruct>(),
        given<JubTextDefinitionBlockHeaderStruct>(),
        [](const JubQBufferPtr& b, Int32) { JubTextDefinitionBlockHeaderStruct h(b); },
        given<JubTextDefinitionStruct>(),
        given<JubPointDefinitionStruct>(),
        given<JubLineDefinitionStruct>(),
        given<JubAreaDefinitionStruct>(),
        given<JubLinePatternDefinitionHeaderStruct>(),
        fixed<JubLinePatternDefinitionStruct>(),
        given<TextureMapHeaderStruct>(),
        fixed<TextureInfoStruct>(),
        given<JubVectorOptionsStruct>(),
        fixed<JubVectorSymbolTableHeaderStruct>(),
        given<JubVectorSymbolRecordStruct>(),
        fixed<EncSvgSymbolTableStruct>(),
        fixed<EncSvgSymbolStruct>(),
        fixed<EncMarinerSettingsStruct>(),
        fixed<JubS52SymbologyStruct>(),
        fixed<JubLayerInfoHeader>(),
        fixed<JubLayerZOrderHeaderStruct>(),
        fixed<JubEmbeddedFilesHeaderStruct>(),
        fixed<JubEnumCollectionHeaderStruct>(),
        given<JubEnumHeaderStruct>(),
        fixed<JubContourIntervalSetCollectionHeaderStruct>(),
        given<JubContourIntervalSetHeaderStruct>(),
        given<JubContourIntervalStruct>(),
    };
    for (const ReadOne& read : readers)
        for (Int32 s : sizes) readAll(bytes, s, read);
    for (Int32 s : sizes) {
        try {
            JubTextDefinitionBlockHeaderStruct(bytes, s);
        } catch (const JubException&) {
        }
        try {
            TextureMapHeaderStruct(bytes, s);
        } catch (const JubException&) {
        }
    }
    return 0;
}

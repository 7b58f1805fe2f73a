// Fuzzes the layer information of a chart: the layer records (1027) with their coverage maps and
// the z-order table (1030), read through a chart file source as a chart file object reads them,
// then asked every layer question. The input's first two bytes give the length of the records'
// payload; the rest after it is the z-order table's payload.

#include <stdint.h>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/files/jub_layer_info.h"
#include "fixtures/chart_layers.h"
#include "fixtures/chart_records.h"

using namespace JubLib;

namespace {

void askLayers(const JubFileLayers& stored) {
    JubTileLayers layers(stored);
    layers.MinimumZOrder();
    layers.ToString();
    layers.zOrderSorted();
    for (const QString& name : layers.names()) {
        layers.setEnabled(name, !layers.enabled(name));
        layers.setZOrder(layers.index(name), layers.zOrder(name) + 1);
    }
    const JubLayerZOrders& table = stored.layerZOrders();
    for (int i = 0; i < table.count(); i++) {
        table.name(i);
        table.description(i);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t split = std::min(size - 2, size_t(data[0] | data[1] << 8));
    const std::vector<uint8_t> records(data + 2, data + 2 + split), zOrders(data + 2 + split, data + size);

    // The z-order table alone, as a block of its own.
    try {
        const JubBlockPtr block(
            new JubBlock(QByteArray(reinterpret_cast<const char*>(zOrders.data()), (qsizetype)zOrders.size()),
                         JubBlockId_LayerZOrders, JubBlockFlags_None, 0));
        JubLayerZOrders table(block, JubDictionaryPtr());
        for (int i = 0; i < table.count(); i++) table.entry(i).zOrderId();
    } catch (const JubException&) {
    }

    tessix_test::ChartWriter w;
    tessix_test::addChartDictionary(w);
    tessix_test::DictionaryTexts texts;
    for (const char* t : {"BASE_LAYER", "Depth", "Photo", "1.0", "under"}) texts.add(t);
    w.setChain(tessix_test::ChainField::Info,
               w.chain({tessix_test::dataBlock(1028, tessix_test::dictionaryPayload(1, texts.entries())),
                        tessix_test::dataBlock(1027, records), tessix_test::dataBlock(1030, zOrders)}));
    const std::string chart = chart_fuzz::folder() + "/layers.jub";
    if (!w.write(chart)) return 0;
    try {
        const JubFileSourceFilePtr source = JubFileSourceFile::Create(QString::fromStdString(chart));
        JubFileHeaderStruct header;
        source->GetFileHeader(&header, sizeof header);
        askLayers(JubFileLayers(header.InfoOffset, source));
    } catch (const JubException&) {
    }
    return 0;
}

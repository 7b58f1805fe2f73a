// Feature tables over chart file images: the input is a chart's logical address space (see
// writeChartImage); its feature chain gives the chart and ENC tables, whose features are all
// asked for by number and prefetched as a tile would, and both category tables are read.

#include <stdint.h>
#include <stdlib.h>

#include "chart_fuzz_files.h"
#include "chartengine/features/jub_feature_table.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/query/jub_view_options.h"

using namespace JubLib;

// Opens the image as a chart, selects its English dictionary, puts the chart and ENC feature
// tables through askTable and then reads the categories through a JubFile on the same source. The
// nested handlers let a refused ENC dictionary or chart table leave the later steps running.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

namespace {

void askTable(const JubFeatureTablePtr& table, const uint8_t* data, size_t size) {
    if (!table) return;
    const int count = std::min(table->count(), 64);
    // Runs from one before the first number to the capped count inclusive: a table of 3 is asked
    // for -1 to 3.
    for (int n = -1; n <= count; n++) {
        try {
            const JubFeaturePtr f = table->getFeature(n, false);
            // A number must either throw or give a feature, and asking again with the other flag
            // must return the same object.
            if (!f || table->getFeature(n, true) != f) abort();
            f->jubDepth();
            f->jubShallowDepth();
            f->hasJubDepth();
            for (int i = 0; i < f->attributeCount(); i++) f->attribute(i)->toString();
        } catch (const JubException&) {
        }
    }
    // Dividing by 4 keeps the id copies inside the input: 10 bytes make 2 objects, and 128 or more
    // make 32.
    std::vector<VectorObjectStruct> objects(std::min<size_t>(size / 4, 32)), kept;
    for (size_t i = 0; i < objects.size(); i++) memcpy(&objects[i].FeatureId, data + 4 * i, 4);
    JubViewOptions options;
    options.disableSpotSoundings();
    try {
        table->loadFeatureCache(objects.data(), (int)objects.size(), kept, &options);
    } catch (const JubException&) {
    }
    // Loading may drop objects but not add any; this is checked after an exception too, when kept
    // may be partly filled.
    if (kept.size() > objects.size()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<std::string> files;
    std::vector<uint8_t> image(data, data + size);
    const std::string chart = chart_fuzz::folder() + "/f.jub";
    if (!chart_fuzz::writeChartImage(image, chart, files)) return 0;
    try {
        JubFileSourceFilePtr source = JubFileSourceFile::Create(QString::fromStdString(chart));
        JubFileHeaderStruct header;
        source->GetFileHeader(&header, (int)JubFileHeaderSize);
        source->SetLanguage(header.DictionaryOffset, DictionaryLanguage_English);
        JubDictionaryPtr enc;
        try {
            enc = source->GetDictionary(header.DictionaryOffset, JubBlockId_EncDictionary,
                                        DictionaryLanguage_English);
        } catch (const JubException&) {
        }
        try {
            askTable(source->GetFeatureTable(header.FeatureOffset, enc), data, size);
        } catch (const JubException&) {
        }
        // There is no handler of its own here, so an exception that leaves this call also skips
        // the category reads below.
        if (enc) askTable(source->GetEncFeatureTable(header.FeatureOffset, enc), data, size);
        const JubFilePtr file = JubFile::Create(source);
        file->GetFeatureCategoryMaskByCategories(0xFFFF);
        file->GetFindNearestCategories()->Count();
    } catch (const JubException&) {
    }
    return 0;
}

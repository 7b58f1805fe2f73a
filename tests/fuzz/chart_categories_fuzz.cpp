// Category blocks: the input is a category block's payload, read into a table whose dictionary
// names the display categories at some indexes; every display category is translated and each
// result is a mask of the chart's listed bits.

#include <stdint.h>
#include <stdlib.h>

#include "chart_fuzz_files.h"
#include "chartengine/feature_test_util.h"
#include "chartengine/features/jub_feature_categories.h"

using namespace JubLib;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<int, std::string> names;
    for (int i = 0; i < 16; i++) names[i] = JubMivrenFeatureCategoryNames[i];
    names[16] = "ports";
    names[17] = "";
    auto dict = QSharedPointer<chart_test::TextDictionary>::create(names);
    const QByteArray payload(reinterpret_cast<const char*>(data), (qsizetype)size);
    JubFeatureCategories t(JubBlockId_FeatureCategories, dict);
    t.ProcessBlock(JubBlockPtr(new JubBlock(payload, JubBlockId_FeatureCategories, JubBlockFlags_None, 0)), 0,
                   {});
    if (t.Count() != (int)(size / 4)) abort();
    UInt32 listed = 0;
    for (int i = 0; i < t.Count(); i++) listed |= t.mask(t.at(i));
    for (UInt32 b = 0; b < 17; b++) {
        const UInt32 mask = t.maskByCategories(b < 16 ? 1u << b : 0xFFFFFFFFu);
        if (mask & ~listed) abort();
    }
    return 0;
}

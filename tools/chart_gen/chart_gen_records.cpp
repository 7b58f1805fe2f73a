// The sample charts of dictionaries and stored records:
//   chart_gen dicts DIR     dicts.jub: dictionaries of four languages (one in k01) and an ENC
//                           dictionary, with empty entries, NUL bytes inside entries and long texts
//   chart_gen records DIR   records.jub: every presentation, symbol, enumeration, contour, layer,
//                           z-order and embedded-file record at shorter, equal and longer stored
//                           sizes (enumerations from gdal-data's S-57 tables)
//   chart_gen features DIR  features.jub: chart feature definitions (short and long headers, every
//                           value and list kind), feature table and values, both category blocks,
//                           ENC definitions with S-52 records, ENC features and the S-57
//                           enumerations (codes from gdal-data's S-57 tables)
//   chart_gen image DIR     also writes them as single logical images (dicts without long texts)

#include "chart_gen_records.h"

#include "fixtures/chart_features.h"
#include "fixtures/chart_record_samples.h"

using namespace tessix_test;

int chartGenRecords(const std::string& what, const std::string& dir, const ChartGenWrite& chart,
                    const ChartGenWrite& image) {
    if (what == "dicts") return chart(sampleDictionaries(), dir + "/dicts.jub") ? 0 : 1;
    if (what == "records") return chart(sampleRecords(), dir + "/records.jub") ? 0 : 1;
    if (what == "features") return chart(sampleFeatures().writer, dir + "/features.jub") ? 0 : 1;
    if (what == "image")
        return image(sampleDictionaries(false, 1024), dir + "/dicts.img") &&
                       image(sampleRecords(), dir + "/records.img") &&
                       image(sampleFeatures().writer, dir + "/features.img")
                   ? 0
                   : 1;
    return -1;
}

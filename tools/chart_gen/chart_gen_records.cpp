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
//   chart_gen seeds DIR     the seeds of the chart fuzz targets, one folder each: chart_dict_select
//                           (both images), chart_dictionary (every dictionary payload), chart_enums
//                           (the S-57 enumeration payload), chart_records (every other payload)

#include "chart_gen_records.h"

#include <stdio.h>

#include <filesystem>
#include <map>

#include "fixtures/chart_features.h"
#include "fixtures/chart_record_samples.h"

using namespace tessix_test;

namespace {

bool writeFile(const std::string& path, const std::vector<uint8_t>& data) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    if (fclose(f) != 0 || !ok) return false;
    printf("%s: %zu bytes\n", path.c_str(), data.size());
    return true;
}

bool isDictionary(uint16_t id) {
    return id == 3 || id == 2048 || id == 1028;
}

// Block payloads as the readers see them (before any compression), named after the chart, or the
// block id and its count.
bool writeSeeds(const std::string& dir) {
    for (const char* target : {"chart_dict_select", "chart_dictionary", "chart_enums", "chart_records"}) {
        std::error_code ec;
        std::filesystem::create_directories(dir + "/" + target, ec);
        if (ec) return false;
    }
    bool ok = true;
    ChartWriter dicts = sampleDictionaries(false, 1024);
    for (int i = 0; i < dicts.blockCount(); i++)
        ok = ok &&
             writeFile(dir + "/chart_dictionary/dicts_" + std::to_string(i) + ".bin", dicts.block(i).data);
    ChartWriter records = sampleRecords();
    std::map<uint16_t, int> counts;
    for (int i = 0; i < records.blockCount(); i++) {
        const ChartBlock& b = records.block(i);
        const std::string id = std::to_string(b.id);
        if (isDictionary(b.id)) {
            ok = ok && writeFile(dir + "/chart_dictionary/records_" + id + ".bin", b.data);
        } else if (b.id == 800) {
            ok = ok && writeFile(dir + "/chart_enums/s57_enums.bin", b.data);
        } else {
            ok = ok && writeFile(dir + "/chart_records/" + id + "_" + std::to_string(counts[b.id]++) + ".bin",
                                 b.data);
        }
    }
    return ok;
}

}  // namespace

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
    if (what == "seeds")
        return writeSeeds(dir) &&
                       image(sampleDictionaries(false, 1024), dir + "/chart_dict_select/dicts.img") &&
                       image(sampleRecords(), dir + "/chart_dict_select/records.img")
                   ? 0
                   : 1;
    return -1;
}

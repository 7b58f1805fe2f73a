// chart_gen's chart folders:
//   chart_gen sets DIR    DIR/internal/basemap.jub (product family 0) and DIR/card/ with two charts
//                         with layers, z-order tables, coverage maps and icon tables ("harbour.jub",
//                         with tide tables, and "COAST.JUB"), a "jub.ini" (disabled_layers, default_theme), a
//                         junk "junk.jub" and a chart in the sub-folder "sub"
//   chart_gen seeds DIR   the seeds of chart_layers: the length of the layer records, the records,
//                         then the z-order table

#include "chart_gen_sets.h"

#include <stdio.h>

#include <filesystem>
#include <fstream>

#include "fixtures/chart_layers.h"
#include "fixtures/chart_records.h"

using namespace tessix_test;

namespace {

using Bytes = std::vector<uint8_t>;

bool writeSeed(const std::string& path, const Bytes& records, const Bytes& zOrders) {
    Bytes seed = {uint8_t(records.size()), uint8_t(records.size() >> 8)};
    seed.insert(seed.end(), records.begin(), records.end());
    seed.insert(seed.end(), zOrders.begin(), zOrders.end());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.data()), (std::streamsize)seed.size());
    return bool(out);
}

bool writeLayerSeeds(const std::string& dir) {
    const std::string to = dir + "/chart_layers";
    std::error_code ec;
    std::filesystem::create_directories(to, ec);
    if (ec) return false;
    LayerRecord depth, photo, base, shortHeader;
    depth.idIndex = 1, depth.nameIndex = 1, depth.zOrder = 10.5f, depth.coverage = coverageMap();
    photo.type = 2, photo.idIndex = 2, photo.nameIndex = 2, photo.zOrder = 5.5f;
    base.idIndex = 0, base.nameIndex = 0, base.descriptionIndex = 0xFFFFFFFF;
    shortHeader.headerSize = 24;
    Bytes records = layerRecord(depth);
    for (const Bytes& r : {layerRecord(photo), layerRecord(base)})
        records.insert(records.end(), r.begin(), r.end());
    const Bytes entry = Bytes{4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0x80, 0xBF, 1, 0, 0, 0};
    const Bytes table = zOrderPayload({entry, entry});
    Bytes longEntries = {8, 0, 20, 0, 2, 0, 0, 0};
    for (int i = 0; i < 2; i++) {
        longEntries.insert(longEntries.end(), entry.begin(), entry.end());
        longEntries.resize(longEntries.size() + 4, 9);
    }
    return writeSeed(to + "/three_layers", records, table) &&
           writeSeed(to + "/short_header", layerRecord(shortHeader), {}) &&
           writeSeed(to + "/table_too_short", layerRecord(depth), Bytes(table.begin(), table.end() - 4)) &&
           writeSeed(to + "/long_entries", layerRecord(photo), longEntries) &&
           writeSeed(to + "/short_entries", layerRecord(base),
                     Bytes{8, 0, 6, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 3, 0, 0, 0, 4, 0});
}

}  // namespace

int chartGenSets(const std::string& what, const std::string& dir) {
    if (what == "sets") {
        const std::vector<std::string> written = writeChartFolders(dir);
        for (const std::string& path : written) printf("%s\n", path.c_str());
        return written.size() == 6 ? 0 : 1;
    }
    if (what == "seeds") return writeLayerSeeds(dir) ? 0 : 1;
    return -1;
}

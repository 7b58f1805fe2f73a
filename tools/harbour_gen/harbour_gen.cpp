// Writes the sample harbour, the Espoo and Helsinki archipelago made from Debian's GSHHG
// shorelines (through GMT), into a unit's file tree ROOT (a TESSIX_ROOT):
//   ROOT/usr/tessix/Vossart/unified-basemap-r1.jub (and segments)   the built-in engine base map:
//                                    the world's land, the Gulf of Finland's in detail
//   ROOT/usr/tessix/Vossart/helsinki-harbour.jub   the built-in detailed chart of the harbour: ENC
//                                    objects the engine draws with its S-52 symbology
//   ROOT/sim/harbour.txt             the simulated GPS receiver's route and the depths under it
//   ROOT/cards/helsinki/             a vector chart card of the harbour, ready to be put in a slot
//                                    (a card folder: its name file and DEVEDIRO/CHARTS/HELSINKI.ZV1)
//   ROOT/cards/lohja/                a lake card of Lohjanjarvi, the lake west of Espoo (Tkmark/)
//
//   harbour_gen ROOT
// Fails (status 1) when GMT or the shorelines (gmt, gmt-gshhg-low, gmt-gshhg-high) are missing.
// The cards are not put in a slot: the automatic map source takes a card's charts over the built-in
// ones, and the first start shows the built-in detailed chart.

#include <ft2build.h>
#include <stdio.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "fixtures/harbour_lake.h"
#include "fixtures/harbour_maps.h"
#include "fixtures/harbour_vector.h"

using namespace tessix_test;

namespace {

bool writeText(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "w");
    if (!f) return false;
    const bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    return fclose(f) == 0 && ok;
}

// The lake card's glyphs of a size: DejaVu Sans rasterised by FreeType, a byte a pixel (0 ink, 255
// background), bottom row first, as wide as the character's advance and as high as the font's line;
// the card's slot for other codes holds the a with diaeresis of the lake's name.
std::vector<LakeGlyph> lakeGlyphs(int size) {
    std::vector<LakeGlyph> out;
    FT_Library library;
    if (FT_Init_FreeType(&library)) return out;
    FT_Face face;
    if (FT_New_Face(library, TESSIX_DEJAVU_SANS, 0, &face) == 0 &&
        FT_Set_Pixel_Sizes(face, 0, (FT_UInt)size) == 0) {
        const int ascent = (int)(face->size->metrics.ascender >> 6),
                  descent = (int)(-face->size->metrics.descender >> 6);
        const int height = ascent + descent;
        std::vector<int> codes;
        for (int c = 32; c <= 126; c++) codes.push_back(c);
        codes.push_back(0xE4);
        for (int code : codes) {
            if (FT_Load_Char(face, (FT_ULong)code, FT_LOAD_RENDER)) continue;
            const FT_GlyphSlot g = face->glyph;
            const int width = std::max(1, (int)((g->advance.x + 32) >> 6));
            std::vector<U8> pixels((size_t)width * height, 255);
            for (unsigned row = 0; row < g->bitmap.rows; row++)
                for (unsigned col = 0; col < g->bitmap.width; col++) {
                    const int x = g->bitmap_left + (int)col,
                              y = ascent - g->bitmap_top + (int)row;  // from the top
                    if (x < 0 || y < 0 || x >= width || y >= height) continue;
                    if (g->bitmap.buffer[row * g->bitmap.pitch + col] >= 128)
                        pixels[(size_t)(height - 1 - y) * width + x] = 0;
                }
            out.push_back({code, width, height, pixels});
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: harbour_gen ROOT\n");
        return 1;
    }
    const std::string root = argv[1];
    std::error_code ec;
    for (const char* d : {"/usr/tessix/Vossart", "/sim"}) std::filesystem::create_directories(root + d, ec);
    // GMT reads the base map's shorelines while the harbour's own are worked on.
    std::future<GeoGrid> world = std::async(std::launch::async, harbourWorldLand);
    std::future<GeoGrid> gulf = std::async(std::launch::async, harbourGulfLand);
    // The lake card has nothing of the harbour's: written beside it.
    const std::string lakeCard = root + "/cards/lohja";
    std::future<bool> lake = std::async(std::launch::async, [&lakeCard] {
        const GeoGrid land = lakeLand();
        return !land.v.empty() && writeLakeHarbourCard(lakeCard, land, lakeGlyphs);
    });
    const GeoGrid land = harbourLand();
    if (land.v.empty()) return 1;
    const GeoGrid shore = shoreDistance(land);
    const std::vector<LonLat> route = harbourRoute(land, shore);
    if (route.empty()) return 1;
    const GeoGrid depths = harbourDepths(land, shore);
    const std::string sim = root + "/sim/harbour.txt";
    if (!writeText(sim, harbourSimFile(depths, route))) {
        fprintf(stderr, "harbour_gen: cannot write %s\n", sim.c_str());
        return 1;
    }
    printf("%s: a route of %zu turns and the depths\n", sim.c_str(), route.size());
    ChartWriter base = harbourBaseMap(world.get(), gulf.get());
    const std::string map = root + "/usr/tessix/Vossart/unified-basemap-r1.jub";
    std::vector<std::string> files;
    if (!base.write(map, &files)) {
        fprintf(stderr, "harbour_gen: cannot write %s\n", map.c_str());
        return 1;
    }
    printf("%s: %lld bytes in %zu files\n", map.c_str(), (long long)base.imageSize(), files.size());
    EncTileChart detail = harbourDetailChart(land, depths, route, TESSIX_FIXTURE_DIR);
    detail.writer.header.partNumberMajor = kHarbourDetailPart;
    detail.writer.header.partNumberMinor = 1;
    detail.writer.header.productFamily = 1;
    const std::string chart = root + "/usr/tessix/Vossart/helsinki-harbour.jub";
    if (!detail.writer.write(chart)) {
        fprintf(stderr, "harbour_gen: cannot write %s\n", chart.c_str());
        return 1;
    }
    printf("%s: %lld bytes, %zu tiles\n", chart.c_str(), (long long)detail.writer.imageSize(),
           detail.tileBlocks.size());
    const std::string vector = root + "/cards/helsinki";
    if (!writeHarbourVectorCard(vector, land, depths, route)) {
        fprintf(stderr, "harbour_gen: cannot write %s\n", vector.c_str());
        return 1;
    }
    printf("%s: the vector chart card %s\n", vector.c_str(), kHarbourVectorCard);
    if (!lake.get()) {
        fprintf(stderr, "harbour_gen: cannot write %s\n", lakeCard.c_str());
        return 1;
    }
    printf("%s: the lake card %s\n", lakeCard.c_str(), kLakeCardName);
    return 0;
}

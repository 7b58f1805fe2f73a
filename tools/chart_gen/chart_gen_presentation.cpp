// The presentation tables and the engine settings file:
//   chart_gen presentation DIR  presentation.jub: text definitions, vector symbol tables and
//                               contour intervals at shorter, equal and longer stored sizes
//   chart_gen themes DIR        themes.jub: a presentation chain of five themes with every
//                               accepted block, icon sheets drawn by python3-pil and the S-52
//                               symbols, line styles and patterns of tests/fixtures/s52
//   chart_gen settings DIR      a chart folder's settings: jub.ini with every key, lake.jub with
//                               lake.ini, odd.jub with odd.ini holding values that are refused
//   chart_gen seeds DIR         the seeds of jub_settings (the settings files),
//                               chart_presentation_tables (each block's selector byte and payload)
//                               and svg_render (chart symbols behind their option bytes),
//                               chart_presentation_chain (the themed chart's and the ENC tiles' blocks
//                               behind their selectors) and chart_presentation_blocks (each reader's
//                               blocks)

#include "chart_gen_presentation.h"

#include <stdio.h>

#include <filesystem>

#include "fixtures/chart_enc_tiles.h"
#include "fixtures/chart_presentation_samples.h"
#include "fixtures/chart_themes.h"

using namespace tessix_test;

namespace {

bool writeFile(const std::string& path, const std::string& data) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    if (fclose(f) != 0 || !ok) return false;
    printf("%s: %zu bytes\n", path.c_str(), data.size());
    return true;
}

bool settings(const std::string& dir) {
    for (const auto& [name, text] : sampleSettingsFiles())
        if (!writeFile(dir + "/" + name, text)) return false;
    return true;
}

// The presentation fuzz targets' inputs, cut from the themed chart.
bool themeSeeds(const std::string& dir) {
    static const uint16_t chainIds[] = {768, 769, 771, 772, 773, 774, 776, 777, 778, 779, 780,
                                        781, 784, 785, 786, 787, 788, 789, 790, 791, 792, 800};
    static const uint16_t readerIds[] = {768, 773, 772, 771, 777, 785, 792, 774, 769};
    ThemedChart themes = sampleThemes(TESSIX_FIXTURE_DIR);
    ChartWriter& w = themes.writer;
    auto record = [](std::string& out, uint8_t selector, const std::vector<uint8_t>& payload) {
        out.push_back((char)selector);
        out.push_back((char)(payload.size() & 0xFF));
        out.push_back((char)(payload.size() >> 8));
        out.append(payload.begin(), payload.end());
    };
    // Whole chains (with three selections picked by the trailing bytes), and one without sheets.
    std::string whole(1, '\x03'), small(1, '\x02');
    int n = 0;
    bool ok = true;
    for (int h = 0; h < w.blockCount(); h++) {
        const ChartBlock& b = w.block(h);
        if (b.id == 3) {
            record(whole, 255, b.data);
            record(small, 255, b.data);
            continue;
        }
        for (uint8_t k = 0; k < sizeof chainIds / sizeof chainIds[0]; k++)
            if (chainIds[k] == b.id) {
                record(whole, k, b.data);
                if (b.id != 769) record(small, k, b.data);
            }
        for (uint8_t k = 0; k < sizeof readerIds / sizeof readerIds[0]; k++)
            if (readerIds[k] == b.id && n < 40) {
                std::string seed(1, (char)k);
                seed.append(b.data.begin(), b.data.end());
                ok = ok && writeFile(dir + "/chart_presentation_blocks/" + std::to_string(b.id) + "_" +
                                         std::to_string(n++) + ".bin",
                                     seed);
            }
    }
    whole += std::string("\x00\x83\x04", 3);
    small += std::string("\x01\x05", 2);
    // The ENC tiles' chain: day, dusk and night themes with symbol blocks of each palette.
    std::string palettes(1, '\x03');
    EncTileChart enc = encTileChart(TESSIX_FIXTURE_DIR);
    for (int h = 0; h < enc.writer.blockCount(); h++) {
        const ChartBlock& b = enc.writer.block(h);
        if (b.id == 3) record(palettes, 255, b.data);
        // The S-57 acronyms add nothing to the themes.
        for (uint8_t k = 0; k < sizeof chainIds / sizeof chainIds[0]; k++)
            if (chainIds[k] == b.id && b.id != 789 && b.id != 791) record(palettes, k, b.data);
    }
    palettes += std::string("\x01\x07\x00", 3);  // night, dusk, day
    return ok && writeFile(dir + "/chart_presentation_chain/themes.bin", whole) &&
           writeFile(dir + "/chart_presentation_chain/themes_no_icons.bin", small) &&
           writeFile(dir + "/chart_presentation_chain/enc_palettes.bin", palettes);
}

bool seeds(const std::string& dir) {
    for (const char* target : {"jub_settings", "chart_presentation_tables", "svg_render",
                               "chart_presentation_chain", "chart_presentation_blocks"}) {
        std::error_code ec;
        std::filesystem::create_directories(dir + "/" + target, ec);
        if (ec) return false;
    }
    bool ok = true;
    for (const auto& [name, text] : sampleSettingsFiles())
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ini") == 0)
            ok = ok && writeFile(dir + "/jub_settings/" + name, text);
    int n = 0;
    for (const auto& [id, payload] : samplePresentationPayloads()) {
        std::string seed(1, (char)(id == 776 ? 0 : id == 779 ? 1 : 2));
        seed.append(payload.begin(), payload.end());
        // Contour seeds end with a user interval of 2 m and the deepest contour of 36000 ft.
        if (id == 781) seed += std::string("\x20\x4E\x00\x00\x00\x3B\x8A\x06", 8);
        ok = ok && writeFile(dir + "/chart_presentation_tables/" + std::to_string(id) + "_" +
                                 std::to_string(n++) + ".bin",
                             seed);
    }
    const std::string options[] = {std::string("\x00\x00\x10\x10", 4), std::string("\x09\x01\x20\x08", 4),
                                   std::string("\x1A\x02\x00\x00", 4), std::string("\x02\x03\x40\x40", 4)};
    const std::vector<std::string> svgs = sampleSymbolSvgs();
    for (size_t i = 0; i < svgs.size(); i++)
        ok = ok && writeFile(dir + "/svg_render/symbol" + std::to_string(i) + ".bin", options[i] + svgs[i]);
    return ok && themeSeeds(dir);
}

}  // namespace

int chartGenPresentation(const std::string& what, const std::string& dir, const ChartGenWrite& chart) {
    if (what == "presentation") return chart(samplePresentation(), dir + "/presentation.jub") ? 0 : 1;
    if (what == "themes") {
        const ThemedChart themes = sampleThemes(TESSIX_FIXTURE_DIR);
        if (!themes.sheetsDrawn) fprintf(stderr, "chart_gen: python3-pil did not draw the icon sheets\n");
        return themes.sheetsDrawn && chart(themes.writer, dir + "/themes.jub") ? 0 : 1;
    }
    if (what == "settings") return settings(dir) ? 0 : 1;
    if (what == "seeds") return seeds(dir) ? 0 : 1;
    return -1;
}

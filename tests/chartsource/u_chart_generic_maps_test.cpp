// The lake-chart render driver against a double of the lake library (its RGB565 picture checked
// against Pillow), and the engine maps: detection, versions and the map data update.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/gp_navig.h"
#include "chart_calls_fake.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_priv.h"
#include "fixtures/chart_samples.h"
#include "fixtures/livemap_cards.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "nav/t_nav_overlay.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/model.h"
#include "runtime/u_convert.h"

// Checks the render driver by what it hands to a double of the lake library and by the pixels it
// writes, and the engine maps by the files that detection and update find and leave. Both work
// below a temporary root that the double shares. The lake fixture lists two layers, opens the
// second and prepares bitmap, view, palette and picture; a test then changes database keys or the
// double and renders. The engine fixture writes chart files into the unit's folders, after which
// detection has to run before the map's numbers are read or its files copied.
extern U32 g_u32ChartPaletteLookups;

namespace {

using namespace chart_fake::keys;
using chart_fake::calls;
using chart_fake::named;

TESSIX_PROCESS_PER_TEST(LakeDriver);
TESSIX_PROCESS_PER_TEST(EngineMaps);


class Rooted : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        // The double gets the same root as the code under test, so a path either of them opens
        // leads to the same temporary folder.
        chart_fake::root = m_root.path();
    }
    void TearDown() override {
        unsetenv("TESSIX_ROOT");
        chart_fake::root.clear();
    }
    std::string real(const std::string& unit) const { return m_root.path() + unit; }
    // Creates a folder for each prefix that ends at a "/" and for the whole path; counting from 1
    // skips the leading "/". For "/mnt/mmc1/" the last step repeats "/mnt/mmc1", and that failure
    // is ignored like any folder that already exists.
    void mkdirs(const std::string& unit) {
        for (size_t i = 1; i <= unit.size(); i++)
            if (i == unit.size() || unit[i] == '/') mkdir(real(unit.substr(0, i)).c_str(), 0755);
    }
    tessix_test::TempDir m_root;
    chart_fake::Use m_fake;
};

class LakeDriver : public Rooted {
protected:
    static constexpr int W = 40, H = 30;
    void SetUp() override {
        Rooted::SetUp();
        U_CONVERT_vInitialiseConversionUtility();
        U_CHART_GENERIC_vResetLayerLists();
        // Two layers, so that an overlay key can name the open layer, another existing one, or
        // none. Each gets its "tkmark" folder before the open.
        for (U32 i = 0; i < 2; i++) {
            LAYERITEM* r = U_CHART_GENERIC_pAppendLayerRecord();
            const std::string path = "/mnt/mmc0/lake" + std::to_string(i) + "/";
            U_CHART_GENERIC_bSetRecordPath(r, path.c_str());
            mkdirs(path + "tkmark");
            U_CHART_GENERIC_vSetCacheID(i, 0);
        }
        U_CHART_GENERIC_vSetLayerListLoaded(1);
        // Opens index 1 with the bitmap's size; a later window larger than this is refused.
        U_CHART_GENERIC_vChartCardOpen(1, W, H);
        ASSERT_TRUE(U_CHART_GENERIC_bIsChartTarnmark());
        // Two 16-bit pixels share a word: 40 x 30 pixels take 600 words, plus 8 spare. The filling
        // makes untouched pixels recognisable.
        m_pixels.assign((size_t)W * H / 2 + 8, 0xDEADBEEF);
        m_bm = BITMAP{};
        m_bm.pBuffer = m_pixels.data();
        m_bm.pixels_wide = m_bm.pixels_wide_full_screen = W;
        m_bm.pixels_high = m_bm.pixels_high_full_screen = H;
        m_bm.__u32PixelWidthOfBuffer = W;
        m_bm.__u32PixelHeightOfBuffer = H;
        m_nvi = NAV_VIEW_INFO{};
        m_nvi.pBitmap = &m_bm;
        m_nvi.nPixelsPerMMM = 1 << 12;
        // A palette of every kind of entry: greys, pure colours, several that convert to black.
        for (int i = 0; i < 256; i++)
            chart_fake::palette.colors[i] = ClColor{(unsigned char)(i * 7), (unsigned char)(255 - i), (unsigned char)(i * 13)};
        chart_fake::palette.colors[0] = ClColor{0, 0, 0};
        chart_fake::palette.colors[5] = ClColor{7, 3, 7};  // black in RGB565 too
        chart_fake::palette.nColorCount = 256;
        chart_fake::image.resize((size_t)W * H);
        // The first ten columns alternate between indexes 0 and 5, which both turn black in
        // RGB565. The rest follow x * 3 + y * 11, so neighbouring rows differ and a picture that
        // is not flipped cannot match.
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                chart_fake::image[(size_t)y * W + x] = (U8)(x < 10 ? (y % 2 ? 5 : 0) : (x * 3 + y * 11) % 256);
    }
    U32 render(bool right = false) {
        // The record of calls is emptied first, so a test sees the library calls of this render
        // only.
        calls.clear();
        return U_CHART_GENERIC_vRenderChart_Tarnmark(&m_nvi, right ? TRUE : FALSE);
    }
    // Views the 32-bit words as 16-bit pixels. The row counts from the start of the buffer, which
    // is the bottom of the lake picture.
    U16 pixel(int x, int row) const { return reinterpret_cast<const U16*>(m_pixels.data())[(size_t)row * W + x]; }
    std::vector<U32> m_pixels;
    BITMAP m_bm;
    NAV_VIEW_INFO m_nvi;
};

TEST_F(LakeDriver, OverlayLayerChoosesTheKeys) {
    // Three pairs of keys with different values, so the numbers passed on show which pair was
    // read: 2 for the base chart, 6 for an overlay on the left, 7 for one on the right.
    putS32("SCDC", 2);
    putS32("SCOC", 6);
    putS32("SCRC", 7);
    putBool("SCCL", true);
    putBool("SCOL", false);
    putBool("SCRL", true);
    struct {
        S32 clmo;
        bool right;
        U32 status;
        int colours, contours;
    } cases[] = {{-1, false, 0x80000000u, 2, 1}, {1, false, 0x80000000u, 6, 0}, {1, true, 0x80000000u, 7, 1},
                 {0, false, 0x80000000u, 2, 1},  // another layer than the open one
                 {3, false, 0x8100u, 0, 0}};
    // The open layer is index 1. With CLMO at 1 the overlay keys apply, and the right side has its
    // own pair. With -1, or with 0 for a layer that is not open, the base keys apply. 3 lies
    // beyond the two records and the render is refused.
    for (const auto& c : cases) {
        putS32("CLMO", c.clmo);
        EXPECT_EQ(render(c.right), c.status) << c.clmo;
        // A refused render makes no library call, so lastParams would still hold the values of the
        // case before.
        if (c.status != 0x80000000u) {
            EXPECT_TRUE(named("ClRenderChart").empty());
            continue;
        }
        EXPECT_EQ(chart_fake::lastParams.iWantDepthColors, c.colours) << c.clmo << c.right;
        EXPECT_EQ(chart_fake::lastParams.iWantContourLines, c.contours) << c.clmo << c.right;
    }
}

TEST_F(LakeDriver, MissingKeysAndDepthsInChartUnits) {
    H_DATABASE_bUpdateValueU32(FCC("SMDL"), MODEL_DEFAULT, P_NORMAL);
    ASSERT_FALSE(MODEL_bDomesticModel());
    ASSERT_EQ(render(), 0x80000000u);
    // Nothing has been stored for these settings yet: depth colours fall back to 4, contour lines
    // to on and the highlight to none.
    EXPECT_EQ(chart_fake::lastParams.iWantDepthColors, 4);
    EXPECT_EQ(chart_fake::lastParams.iWantContourLines, 1);
    EXPECT_EQ(chart_fake::lastParams.iHighlightDepth, 0);
    EXPECT_TRUE(chart_fake::lastParams.bIsNorthUp);
    putBool("SH10", true);
    // The two limits of the highlighted range, 2 m and 4 m, are passed on as a centre of 3 m and a
    // half width of 1 m.
    putFloat("SM10", 2);
    putFloat("SX10", 4);
    putBool("SHP0", true);
    putFloat("SWH0", 0);
    putFloat("SCLO", 1.5f);
    struct {
        int metric;
        int centre, half, level;
    } cases[] = {{1, 12, 4, 6}, {0, 10, 3, 5}};
    // A metric chart counts four units to the metre: 3 m is 12, 1 m is 4 and the level of 1.5 m is
    // 6. The other kind counts feet, rounded to the nearest: 9.84 gives 10, 3.28 gives 3 and 4.92
    // gives 5.
    for (const auto& c : cases) {
        chart_fake::metric = c.metric;
        ASSERT_EQ(render(), 0x80000000u);
        EXPECT_EQ(chart_fake::lastParams.iHighlightDepth, c.centre) << c.metric;
        EXPECT_EQ(chart_fake::lastParams.iHighlightDepthRange, c.half) << c.metric;
        EXPECT_EQ(chart_fake::lastParams.iLakeLevelOffset, c.level) << c.metric;
        // The safety depth is switched on by SHP0, but its depth is 0, so none is passed on or
        // shown.
        EXPECT_EQ(chart_fake::lastParams.iSafetyDepth, 0);
        EXPECT_FALSE(chart_fake::lastParams.bShowSafetyDepths);
    }
    // The second chart's own keys.
    putBool("SCHD", true);
    putFloat("SCRD", 10);
    putFloat("SCRQ", 20);
    chart_fake::metric = 1;
    ASSERT_EQ(render(true), 0x80000000u);
    // The limits 10 m and 20 m have their centre at 15 m, which is 60 quarter metres. The first
    // chart's 2 m and 4 m are still stored and would give 12.
    EXPECT_EQ(chart_fake::lastParams.iHighlightDepth, 60);
    m_nvi.nChartRotation = 45;
    ASSERT_EQ(render(), 0x80000000u);
    // An unrotated view counted as north up before; any turn clears that flag and the angle is
    // passed along.
    EXPECT_FALSE(chart_fake::lastParams.bIsNorthUp);
    EXPECT_EQ(chart_fake::lastParams.iHeadingRotation, 45);
}

TEST_F(LakeDriver, PictureMatchesPillowWithRowsFlipped) {
    // The counter runs on across renders, so it is set to 0 right before the one that is measured.
    g_u32ChartPaletteLookups = 0;
    ASSERT_EQ(render(), 0x80000000u);
    // One palette computation per index met, the black ones included.
    std::vector<bool> seen(256);
    U32 distinct = 0;
    for (U8 i : chart_fake::image)
        if (!seen[i]) {
            seen[i] = true;
            distinct++;
        }
    // Indexes 0 and 5 cover 300 pixels and convert to 0. A table that took 0 to mean "not computed
    // yet" would look them up again for each of those pixels, and the count would exceed the
    // number of distinct indexes.
    EXPECT_EQ(g_u32ChartPaletteLookups, distinct);
    tessix_test::TempDir dir;
    const std::string image = dir.path() + "/image", pal = dir.path() + "/palette", out = dir.path() + "/out";
    ASSERT_TRUE(tessix_test::writeBytes(image, chart_fake::image));
    std::vector<U8> palette;
    // Flattened to red, green, blue triples, the form in which the script gets the palette file.
    for (const ClColor& c : chart_fake::palette.colors) palette.insert(palette.end(), {c.ucRed, c.ucGreen, c.ucBlue});
    ASSERT_TRUE(tessix_test::writeBytes(pal, palette));
    std::string log;
    // The script converts the same picture and palette without any code of the driver, so an error
    // shared by both sides is unlikely. Its output is shown when it fails.
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3",
                                       std::string(TESSIX_SOURCE_DIR) + "/tests/chartsource/tools/lake_rgb565.py",
                                       std::to_string(W), std::to_string(H), image, pal, out},
                                      "", &log),
              0)
        << log;
    const std::vector<U8> expected = tessix_test::readBytes(out);
    // 2400 bytes for 40 x 30 pixels. This has to hold before the memcmp, which takes its length
    // from the script's file.
    ASSERT_EQ(expected.size(), (size_t)W * H * 2);
    EXPECT_EQ(memcmp(expected.data(), m_pixels.data(), expected.size()), 0);
    // Lake row 0 is the last row of the buffer.
    const ClColor& c = chart_fake::palette.colors[chart_fake::image[10]];
    // Index 30 is the colour 210, 225, 134. Red keeps five bits as 0xD000, green six as 0x0700 and
    // blue five as 0x0010, together 0xD710.
    EXPECT_EQ(pixel(10, H - 1), (U16)(((c.ucRed & 0xF8) << 8) + ((c.ucGreen & 0xFC) << 3) + (c.ucBlue >> 3)));
}

TEST_F(LakeDriver, FailuresLeaveTheBitmapAlone) {
    struct {
        ClError rc;
    } cases[] = {{clError_ChartRenderAbort}, {clError_ChartDbAccess}};
    for (const auto& c : cases) {
        chart_fake::renderResult = c.rc;
        EXPECT_EQ(render(), 0x8100u);
        // The first word still carries its filling, so nothing was written there before the error
        // was known.
        EXPECT_EQ(m_pixels[0], 0xDEADBEEFu);
    }
    // The library would succeed again from here on, so the refusal below comes from the window's
    // size alone.
    chart_fake::renderResult = clError_Success;
    // A window larger than the bitmap carved at the open is refused.
    m_bm.pixels_wide = m_bm.pixels_wide_full_screen = W * 2;
    EXPECT_EQ(render(), 0x8100u);
    // The size is checked before the library is called, not after a picture has been made.
    EXPECT_TRUE(named("ClRenderChart").empty());
}

// A card without a usable font list (a blank live-map card carries none) still has its picture:
// it is shown, without texts, and the list named once; a chart that is not drawn would take the
// live map over it away too.
TEST_F(LakeDriver, AFontErrorStillShowsThePicture) {
    ASSERT_EQ(render(), 0x80000000u);
    // Reference picture from a render without an error; each font error has to give exactly the
    // same pixels.
    const std::vector<U32> drawn = m_pixels;
    // The double's instance carries no path of its own, and the message is expected to name the
    // font list inside this folder.
    snprintf(chart_fake::instance.szChartPath, sizeof chart_fake::instance.szChartPath, "%s",
             real("/mnt/mmc0/lake1/Tkmark/").c_str());
    const struct {
        ClError rc;
        const char* reason;
    } cases[] = {
        {clError_FontFileIo, "missing or unreadable"},
        {clError_FontFileMissing, "it lists no font of the chart's text size"},
        {clError_FontFileEmpty, "empty"},
        {clError_FontFileInvalid, "not a font list"},
    };
    const std::string list = real("/mnt/mmc0/lake1/Tkmark/fonts.txt");
    for (const auto& c : cases) {
        // A refused file is reported once and then remembered. Without forgetting it here, the
        // second case would print nothing for the same list.
        FS_vForgetCardRefusals(real("/mnt/mmc0").c_str());
        chart_fake::renderResult = c.rc;
        // Wipes the picture of the case before, which would otherwise pass for a new one.
        std::fill(m_pixels.begin(), m_pixels.end(), 0xDEADBEEF);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(render(), 0x80000000u) << c.rc;
        // A second render with the same error: it has to draw again but must not repeat the
        // message.
        EXPECT_EQ(render(), 0x80000000u) << c.rc;
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(m_pixels, drawn) << c.rc;
        const std::string line = "card file " + list + " refused: " + c.reason;
        EXPECT_NE(log.find(line), std::string::npos) << log;
        // Searches behind the first message, so a second refusal of any file in the captured
        // output would be found.
        EXPECT_EQ(log.find("refused", log.find(line) + line.size()), std::string::npos) << log;
    }
    // The double's state is shared, so result and path go back to their defaults.
    chart_fake::renderResult = clError_Success;
    chart_fake::instance.szChartPath[0] = 0;
}

// The whole way with the lake library: a blank live-map card (its "Tkmark" holds a live-map grid and
// no fonts) in slot 0 is the card's "2D" record, whose folder "/mnt/mmc0//tkmark" finds "Tkmark" as
// the card's FAT would; it opens as the chart and draws a picture to put the live map on.
TEST_F(Rooted, ABlankLiveMapCardIsDrawnAsTheChart) {
    tessix_test::BlankCardSpec blank;
    blank.prefix[0] = 'q', blank.prefix[1] = 'z';
    blank.grids[12] = tessix_test::BlankGrid{537000, 5260200, 200, 200, 6, 6};
    ASSERT_TRUE(tessix_test::writeBlankCard(real("/mnt/mmc0/"), blank));
    U_CONVERT_vInitialiseConversionUtility();
    U_CHART_GENERIC_vResetLayerLists();
    U_CHART_GENERIC_bSetRecordPath(U_CHART_GENERIC_pAppendLayerRecord(), "/mnt/mmc0/");
    U_CHART_GENERIC_vSetCacheID(0, 0);
    U_CHART_GENERIC_vSetLayerListLoaded(1);
    // Gives up the double that the fixture installed, so the open below reaches the real library.
    // It has to come before the open.
    U_CHART_GENERIC_vUseLakeCalls(nullptr);
    constexpr int W = 320, H = 240;
    U_CHART_GENERIC_vChartCardOpen(0, W, H);
    ASSERT_TRUE(U_CHART_GENERIC_bIsChartTarnmark());
    // One word for two pixels again, 38400 for 320 x 240, each filled with the mark that the count
    // below looks for.
    std::vector<U32> pixels((size_t)W * H / 2, 0xDEADBEEF);
    BITMAP bm{};
    bm.pBuffer = pixels.data();
    bm.pixels_wide = bm.pixels_wide_full_screen = W;
    bm.pixels_high = bm.pixels_high_full_screen = H;
    bm.__u32PixelWidthOfBuffer = W;
    bm.__u32PixelHeightOfBuffer = H;
    NAV_VIEW_INFO nvi{};
    nvi.pBitmap = &bm;
    const POSITION lake{47.5, 9.5};
    // The view takes projected metres, so the position in degrees is converted first; centre and
    // offset centre are the same point because the view is not shifted.
    ASSERT_EQ(nv_DegrToMeter(&lake, &nvi.ptOffsetCenterMM), NV_SUCCESS);
    nvi.ptCenterMM = nvi.ptOffsetCenterMM;
    nvi.nPixelsPerMMM = 1 << 29;  // some 1.4 m a pixel, near the card's grid of 0.78 m
    ::testing::internal::CaptureStdout();
    const U32 status = U_CHART_GENERIC_vRenderChart_Tarnmark(&nvi, FALSE);
    const std::string log = ::testing::internal::GetCapturedStdout();
    // Closed before the results are checked, so the chart does not stay open when an expectation
    // fails.
    U_CHART_GENERIC_vChartCardClose();
    EXPECT_EQ(status, 0x80000000u) << log;
    // No word kept its filling, so the whole window was painted and not just the part the grid
    // covers.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xDEADBEEFu), 0);
    EXPECT_NE(log.find("card file " + real("/mnt/mmc0/Tkmark/fonts.txt") + " refused: missing"),
              std::string::npos)
        << log;
}

TEST_F(LakeDriver, ScaleAdjustment) {
    const double s = U_CHART_GENERIC_dMetresPerPixel(0, 1 << 12);
    // The adjustment is the metres of one pixel at the equator divided by 4. A null view gives the
    // same value while the chart is open.
    EXPECT_DOUBLE_EQ(U_CHART_GENERIC_fScaleAdjustment(&m_nvi), s / 4.0);
    EXPECT_DOUBLE_EQ(U_CHART_GENERIC_fScaleAdjustment(nullptr), s / 4.0);
    U_CHART_GENERIC_vChartCardClose();
    EXPECT_DOUBLE_EQ(U_CHART_GENERIC_fScaleAdjustment(nullptr), 1.0);
    U_CHART_GENERIC_vSetChartSourceMode(CSM_TARNMARK);
    // Selecting the lake mode again does not bring the chart back: without an open one the factor
    // stays 1.
    EXPECT_DOUBLE_EQ(U_CHART_GENERIC_fScaleAdjustment(nullptr), 1.0);
}

class EngineMaps : public Rooted {
protected:
    // An engine chart file (with segments) of a part number in a folder of the unit.
    std::vector<std::string> chart(const std::string& folder, const std::string& stem, uint32_t part,
                                   int segments = 1, uint32_t minor = 3) {
        // Writes the main file first and the segments behind it, and returns their full paths in
        // that order. Part number and minor version go into the header, which is where detection
        // reads them; the minor number is the version the queries report.
        mkdirs(folder);
        tessix_test::ChartWriter w = tessix_test::sampleForms();
        w.header.partNumberMajor = part;
        w.header.partNumberMinor = minor;
        w.header.buildNumber = 2500;
        std::vector<std::string> written;
        EXPECT_TRUE(w.write(real(folder) + stem + ".jub", &written));
        // Segment files as a map carries them (what they hold is not the detection's concern).
        for (int n = 1; n < segments; n++) {
            // Segment numbers are two hexadecimal digits, so segment 10 is ".k0a" and not ".k10".
            char key[16];
            snprintf(key, sizeof key, ".k%02x", n);
            written.push_back(real(folder) + stem + key);
            // Length and letter both depend on the number, so two segments that were swapped or
            // mixed up in a copy do not compare equal.
            EXPECT_TRUE(tessix_test::writeFile(written.back(), std::string(200 + n, (char)('a' + n))));
        }
        // Holds only if the writer put the chart itself into a single file; otherwise its own
        // segments would add to the count.
        EXPECT_EQ((int)written.size(), segments);
        return written;
    }
    std::vector<std::string> files(const std::string& folder) {
        std::vector<std::string> out;
        if (DIR* d = opendir(real(folder).c_str())) {
            while (const dirent* e = readdir(d))
                if (e->d_name[0] != '.') out.push_back(e->d_name);
            closedir(d);
        }
        // Sorted because readdir gives no fixed order. A folder that cannot be opened gives an
        // empty list.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(EngineMaps, BaseMapDetection) {
    // Name and part number both have to fit: the right name with another part fails, as does the
    // right part under the name "world". "unifiedX" shows that only the start of the name counts.
    struct {
        const char* stem;
        uint32_t part;
        bool found;
    } cases[] = {{"unified-basemap-r3", 590843, true},
                 {"unified-basemap-r3", 590702, false},
                 {"unifiedX", 590843, true},
                 {"world", 590843, false}};
    for (const auto& c : cases) {
        // Clears the cards between cases, so a map of the case before cannot be the one that is
        // found.
        system(("rm -rf '" + real("/mnt") + "'").c_str());
        chart("/mnt/mmc1/", c.stem, c.part);
        EXPECT_EQ(U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath("/mnt/mmc1/") != FALSE, c.found) << c.stem;
        EXPECT_EQ(U_CHART_GENERIC_bHasVossartBasemap("/mnt/mmc1/") != FALSE, c.found);
        EXPECT_EQ(U_CHART_GENERIC_u32GetVossartDataBasemapPartNumber("/mnt/mmc1/"), c.found ? 590843u : 0u);
        EXPECT_EQ(U_CHART_GENERIC_u32GetVossartDataBasemapVersionNumber("/mnt/mmc1/"), c.found ? 3u : 0u);
        // The number queries need the trailing "/" and give 0 without it, even in the cases where
        // the map was just found.
        EXPECT_EQ(U_CHART_GENERIC_u32GetVossartDataBasemapPartNumber("/mnt/mmc1"), 0u);
    }
    system(("rm -rf '" + real("/mnt") + "'").c_str());
    chart("/mnt/mmc1/", "unified-basemap-r3", 590843);
    // The map lies in slot 1; a search of another slot must not fall back on it.
    EXPECT_FALSE(U_CHART_GENERIC_bHasVossartMap("/mnt/mmc2/"));
    // Without the trailing "/" the folder's files are still found.
    EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath("/mnt/mmc1"));
    // A folder that cannot be opened, and a file that is no chart.
    EXPECT_FALSE(U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath("/mnt/none/"));
    mkdirs("/mnt/mmc0/");
    // The name fits a base map but the content is no chart, so the header has to be read before
    // the name is believed.
    ASSERT_TRUE(tessix_test::writeFile(real("/mnt/mmc0/unified-basemap-r1.jub"), "not a chart"));
    EXPECT_FALSE(U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath("/mnt/mmc0/"));
    // Detail maps: any valid part but the base maps'.
    chart("/mnt/mmc0/", "lakes", 590999);
    EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardValid_KsChartDataInPath("/mnt/mmc0/"));
    EXPECT_TRUE(U_CHART_GENERIC_bHasVossartMap("/mnt/mmc0/"));
}

TEST_F(EngineMaps, RedetectionFindsTheInternalBaseMap) {
    // Nothing is installed yet. The failed detection must not be remembered, as the same call has
    // to find the map after it is written.
    EXPECT_FALSE(U_CHART_GENERIC_bIsChartCardValid_VossartChartData(0));
    EXPECT_FALSE(U_CHART_GENERIC_bHasVossartData());
    EXPECT_STREQ(U_CHART_GENERIC_pcGetVossartDataCurrentSoftwareNumber(), "");
    chart("/usr/tessix/Vossart/", "unified-basemap-r2", 590843, 1, 9);
    putS32("CSL0", 4);
    EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardValid_VossartChartData(0));
    EXPECT_TRUE(U_CHART_GENERIC_bHasVossartData());
    EXPECT_EQ(U_CHART_GENERIC_u32GetVossartDataCurrentPartNumber(), 590843u);
    // 9 is the minor number in the header; the "r2" in the file name plays no part.
    EXPECT_EQ(U_CHART_GENERIC_u32GetVossartDataCurrentVersionNumber(), 9u);
    EXPECT_EQ(named("vInitQt").size(), 2u);
}

TEST_F(EngineMaps, UpdateCopiesWholeFilesThenReplacesTheOldMap) {
    // The old map, in two files, and a newer one on the update card in three.
    const std::vector<std::string> old = chart("/usr/tessix/Vossart/", "unified-basemap-r1", 590843, 2, 1);
    chart("/mnt/mmc_ext4/", "unified-basemap-r2", 590843, 3, 2);
    // The progress is printed, so the output is captured to check its steps as well as the final
    // percentage.
    testing::internal::CaptureStdout();
    const U32 rc = U_CHART_GENERIC_u32UpdateVossartEmbeddedData("/mnt/mmc_ext4/");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0u);
    const size_t a = out.find("map data update 33%"), b = out.find("map data update 66%"),
                 c = out.find("map data update 100%");
    // One step for each of the three files, rounded down: 33, 66 and 100, in this order.
    EXPECT_TRUE(a != std::string::npos && b != std::string::npos && c != std::string::npos && a < b && b < c) << out;
    EXPECT_EQ(U_CHART_GENERIC_u32GetUpdateMapdataPercent(), 100u);
    // Old and new map have different names, so the copy does not overwrite the old one. Both old
    // files have to be deleted, its segment included.
    EXPECT_EQ(files("/usr/tessix/Vossart/"),
              (std::vector<std::string>{"unified-basemap-r2.jub", "unified-basemap-r2.k01", "unified-basemap-r2.k02"}));
    for (const char* name : {"unified-basemap-r2.jub", "unified-basemap-r2.k01", "unified-basemap-r2.k02"})
        EXPECT_EQ(tessix_test::readBytes(real("/usr/tessix/Vossart/") + name),
                  tessix_test::readBytes(real("/mnt/mmc_ext4/") + name));
    // The current numbers come from detection, so it runs again before the version is asked for.
    EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardValid_VossartChartData(0));
    EXPECT_EQ(U_CHART_GENERIC_u32GetVossartDataCurrentVersionNumber(), 2u);
    // The updating flag has to be down again, or whoever waits for it would go on waiting.
    EXPECT_FALSE(bUpdatingData.load());
}

TEST_F(EngineMaps, FailedUpdateKeepsTheOldMap) {
    chart("/usr/tessix/Vossart/", "unified-basemap-r1", 590843, 2, 1);
    // Names and main file are noted before the attempt, so both a lost file and a leftover of the
    // new map would show.
    const std::vector<std::string> before = files("/usr/tessix/Vossart/");
    const std::vector<U8> chartBytes = tessix_test::readBytes(real("/usr/tessix/Vossart/unified-basemap-r1.jub"));
    chart("/mnt/mmc_ext4/", "unified-basemap-r2", 590843, 3, 2);
    // A segment that cannot be read (a folder in its place): the copy fails half-way.
    ASSERT_EQ(unlink(real("/mnt/mmc_ext4/unified-basemap-r2.k02").c_str()), 0);
    mkdirs("/mnt/mmc_ext4/unified-basemap-r2.k02");
    EXPECT_NE(U_CHART_GENERIC_u32UpdateVossartEmbeddedData("/mnt/mmc_ext4/"), 0u);
    // Old files are removed only after a complete copy, and what was already copied of the new map
    // is taken away again.
    EXPECT_EQ(files("/usr/tessix/Vossart/"), before);
    EXPECT_EQ(tessix_test::readBytes(real("/usr/tessix/Vossart/unified-basemap-r1.jub")), chartBytes);
    EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardValid_VossartChartData(0));
    // Still version 1: the old map is not just present but detected and usable.
    EXPECT_EQ(U_CHART_GENERIC_u32GetVossartDataCurrentVersionNumber(), 1u);
}

TEST_F(EngineMaps, SegmentsCountedToTheEndButCopiedToTheFirstGap) {
    mkdirs("/mnt/mmc_ext4/");
    chart("/mnt/mmc_ext4/", "unified-basemap-r5", 590843, 3, 5);
    // Segment 3 is absent, so segment 4 stands behind a gap. It is not copied, and its presence
    // does not make the copy fail.
    ASSERT_TRUE(tessix_test::writeFile(real("/mnt/mmc_ext4/unified-basemap-r5.k04"), "stray"));
    // The copy works on the map that detection found, so this call has to come first.
    ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath("/mnt/mmc_ext4/"));
    EXPECT_EQ(U_CHART_GENERIC_CopyAllChartFile("/mnt/mmc_ext4/"), 0u);
    EXPECT_EQ(files("/usr/tessix/Vossart/"),
              (std::vector<std::string>{"unified-basemap-r5.jub", "unified-basemap-r5.k01", "unified-basemap-r5.k02"}));
    // Only the update card's folder is copied from.
    EXPECT_NE(U_CHART_GENERIC_CopyAllChartFile("/mnt/mmc0/"), 0u);
    U_CHART_GENERIC_u32InitUpdateMapdata();
    // The init sets the progress back to 0. After it the copy that worked above returns an error,
    // although the files are still on the card.
    EXPECT_EQ(U_CHART_GENERIC_u32GetUpdateMapdataPercent(), 0u);
    EXPECT_NE(U_CHART_GENERIC_CopyAllChartFile("/mnt/mmc_ext4/"), 0u);
}

TEST_F(EngineMaps, TenOrMoreSegmentsUseTheEngineKeys) {
    chart("/mnt/mmc_ext4/", "unified-basemap-r6", 590843, 1, 6);
    // Segments 1 to 11 are written here by hand. Written in decimal the last two would be ".k10"
    // and ".k11", which the engine reads as 16 and 17.
    for (int n = 1; n <= 11; n++) {
        char name[64];
        snprintf(name, sizeof name, "/mnt/mmc_ext4/unified-basemap-r6.k%02x", n);
        ASSERT_TRUE(tessix_test::writeFile(real(name), std::string(100 + n, 's')));
    }
    ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath("/mnt/mmc_ext4/"));
    EXPECT_EQ(U_CHART_GENERIC_CopyAllChartFile("/mnt/mmc_ext4/"), 0u);
    const std::vector<std::string> got = files("/usr/tessix/Vossart/");
    // The main file and eleven segments; a copy that counted in decimal would stop after the
    // ninth.
    EXPECT_EQ(got.size(), 12u);
    EXPECT_NE(std::find(got.begin(), got.end(), "unified-basemap-r6.k0b"), got.end());
    EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardValid_VossartChartData(0));
    // The delete leaves no chart file nor segment behind.
    U_CHART_GENERIC_DeleteAllChartFile();
    EXPECT_TRUE(files("/usr/tessix/Vossart/").empty());
}

TEST_F(EngineMaps, LongCardPathsAreRefused) {
    // 101 characters before the file name is added. Name and part number are those of a valid base
    // map, so the length alone is the cause of the refusal.
    const std::string folder = "/mnt/mmc1/" + std::string(90, 'f') + "/";
    chart(folder, "unified-basemap-r1", 590843);
    EXPECT_FALSE(U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath(folder.c_str()));
    // The refused path leaves no map recorded as found.
    EXPECT_FALSE(U_CHART_GENERIC_bHasVossartData());
}

}  // namespace

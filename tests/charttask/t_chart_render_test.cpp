// Detailed renders and what surrounds them: the plotter's drawing settings, the photo opacity, the
// checkpoint's mail and pause, the composite blend, the grid's spacing and colours, map outlines,
// the photo styles' background, and the background render's refusals and centres.

#include "charttask/t_chart_render.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <sstream>
#include <thread>

#include "chart_maps.h"
#include "chartsource/chart_calls_fake.h"
#include "chartsource/u_chart_generic_priv.h"
#include "charttask/t_chart_3d.h"
#include "charttask/t_chart_grid.h"
#include "charttask/t_chart_placement.h"
#include "charttask/t_chart_task.h"
#include "fixtures/run_program.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_paths.h"
#include "fixtures/vkit_plot_db.h"
#include "graphics/g_color.h"
#include "nav/t_nav.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/u_convert.h"
#include "runtime/u_mail.h"
#include "vectorkit/pl_priv.h"
#include "view/u_view.h"

namespace {

using chart_maps::ChartMaps;
using tessix_test::TestClock;

void setU32(const char (&key)[5], U32 v) {
    H_DATABASE_bUpdateEverythingU32(FCC(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}
void setBool(const char (&key)[5], BOOLEAN v) {
    H_DATABASE_bUpdateEverythingBoolean(FCC(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}
void setFloat(const char (&key)[5], float v) {
    H_DATABASE_bUpdateEverythingFloat(FCC(key), v, P_NORMAL, D_DEPTH, nullptr, DB_NO_TIMEOUT);
}
void drop(const char (&key)[5]) {
    H_DATABASE_vDeleteEntry(FCC(key));
}

// A settings notice in the chart task's mailbox.
void postNotice(const char* key, U32 value) {
    auto* m = U_MAIL_pNew<MESSAGE_NEW_DATA>(CMD_ID_NEW_DATA);
    m->FourCharId = MAKE_FOURCHARID(key[0], key[1], key[2], key[3]);
    m->dbValue.u32Val = value;
    m->bValid = TRUE;
    U_MAIL_bPost(M_CHART, m, MSG_PRIORITY_NORMAL);
}

class Render : public ChartMaps {};

TEST_F(Render, DrawingSettingsFollowTheKeys) {
    U_CONVERT_vInitialiseConversionUtility();
    struct Case {
        const char* name;
        U32 unit;         // "SUDP"
        double safetyFt;  // "SCSD" in feet; negative: absent
        int detail;       // "SCDL"; negative: absent
        PL_DEPTHUNIT wantUnit;
        UCHAR wantSafety;
        PL_CHARTDETAIL wantDetail;
    };
    const Case cases[] = {
        {"feet, 400 ft", U_FEET, 400, -1, PL_FEET, 255, PL_DETAILED},
        {"feet, 15.5 ft", U_FEET, 15.5, 3, PL_FEET, 15, PL_DETAILED},
        {"metres, 30 ft", U_METRES, 30, 4, PL_METERS, 9, PL_USER},
        {"fathoms, absent", U_FATHOMS, -1, 1, PL_FATHOMS, 0, PL_USER},
    };
    for (const Case& c : cases) {
        setU32("SUDP", c.unit);
        if (c.safetyFt < 0)
            drop("SCSD");
        else
            setFloat("SCSD", (float)dConvertToInternal(c.safetyFt, D_DEPTH, U_FEET));
        if (c.detail < 0)
            drop("SCDL");
        else
            setU32("SCDL", (U32)c.detail);
        NAV_VIEW_INFO nvi{};
        nvi.bOldEyes = TRUE;
        const PLT_CONSTDBASE k = T_CHART_sDrawingSettings(&nvi, nullptr);
        EXPECT_EQ(k.DepthUnit, c.wantUnit) << c.name;
        EXPECT_EQ(k.ucSafetyContour, c.wantSafety) << c.name;
        EXPECT_EQ(k.ChartDetail, c.wantDetail) << c.name;
        EXPECT_EQ(k.ucDepthContour, 255) << c.name;
        EXPECT_EQ(k.OldEyesOn, PL_TOGGLE_ON) << c.name;
        EXPECT_EQ(k.PresentationType, PL_TOGGLE_US) << c.name;
        EXPECT_EQ(k.APViewType, AP_NONE) << c.name;
    }
    drop("SCDL");
    EXPECT_EQ(T_CHART_u32DetailLevel(), 3u);
    EXPECT_EQ(T_CHART_eLayerToken(1), GRP_NAVIGATION);
    EXPECT_EQ(T_CHART_eLayerToken(2), GRP_UNDERWATER);
    EXPECT_EQ(T_CHART_eLayerToken(7), GRP_BASIC);
}

TEST_F(Render, PhotoOpacity) {
    struct Case {
        const char* name;
        bool photos;
        bool lake;
        int spot;  // negative: absent
        S32 want;
    };
    const Case cases[] = {
        {"no photos", false, false, 20, 100},  {"photos, SPOT absent", true, false, -1, 60},
        {"photos, SPOT 0", true, false, 0, 0}, {"photos, SPOT beyond 100", true, false, 250, 100},
        {"lake library", true, true, 20, 100},
    };
    for (const Case& c : cases) {
        setBool("IPEN", c.photos ? TRUE : FALSE);
        if (c.spot < 0)
            drop("SPOT");
        else
            setU32("SPOT", (U32)c.spot);
        if (c.lake)
            U_CHART_GENERIC_vSetChartSourceMode(CSM_TARNMARK);
        else
            U_CHART_GENERIC_vSetChartSourceZadavezor();
        EXPECT_EQ(T_CHART_s32OverlayOpacity(), c.want) << c.name;
    }
}

TEST_F(Render, CheckpointHandlesMailAndThePause) {
    TestClock clock;
    L_MBOX_DefineSema(M_CHART, SEMA_MBOX_CHART);
    struct Case {
        const char* name;
        const char* key;  // a settings notice in the mailbox, or none
        bool pause, release;
        bool abandon;
    };
    const Case cases[] = {
        {"nothing pending", nullptr, false, false, false},
        {"a zoom change aborts", "SNCS", false, false, true},
        {"a data-box option does not", "SDBO", false, false, false},
        {"a pause released", nullptr, true, true, false},
        {"a pause never released", nullptr, true, false, true},
    };
    for (const Case& c : cases) {
        if (c.key) postNotice(c.key, 14);
        if (c.pause) T_CHART_vPauseDetailedRender();
        if (c.release) T_CHART_vResumeDetailedRender();
        const U64 before = TestClock::nowMs();
        BOOLEAN abandon = FALSE;
        tessix_test::vRunAsTask(CHARTTASK, [&] { abandon = T_CHART_bCheckpointDetailed(); });
        EXPECT_EQ(abandon != FALSE, c.abandon) << c.name;
        if (c.pause && !c.release) {
            EXPECT_GE(TestClock::nowMs() - before, (U64)T_CHART_PAUSE_MS) << c.name;
        }
        EXPECT_EQ(L_MBOX_Receive(M_CHART), nullptr) << c.name << ": the mail was handled";
        EXPECT_FALSE(T_CHART_bTakeAbortRequest()) << c.name;
    }
}

TEST(CompositeBlend, TransparentMagentaFullOpacityAndRowFlip) {
    std::vector<U16> over(1024 * 768), base(1024 * 768), out(1024 * 768);
    std::mt19937 rng(7);
    for (size_t i = 0; i < over.size(); i++) {
        over[i] = (U16)rng();
        base[i] = (U16)rng();
    }
    over[5] = 0xF81F;
    for (U32 a : {0u, 1u, 128u, 255u}) {
        T_CHART_vBlendComposite(over.data(), base.data(), out.data(), a);
        for (size_t y : {0u, 1u, 767u})
            for (size_t x : {0u, 5u, 1023u}) {
                const U16 o = over[y * 1024 + x], b = base[y * 1024 + x];
                const U16 got = out[(767 - y) * 1024 + x];
                if (o == 0xF81F) {
                    EXPECT_EQ(got, b);
                    continue;
                }
                auto ch = [a](U32 bv, U32 ov) { return ((256 - a) * bv + a * ov) >> 8; };
                const U16 want = (U16)((ch(b >> 11, o >> 11) << 11) |
                                       (ch((b >> 5) & 63, (o >> 5) & 63) << 5) | ch(b & 31, o & 31));
                EXPECT_EQ(got, want) << a << " " << x << "," << y;
            }
    }
}

TEST_F(Render, PhotoWeightAndBlend) {
    struct Case {
        int spot;  // negative: absent
        U32 alpha;
    };
    const Case cases[] = {{-1, 153}, {0, 0}, {100, 255}, {250, 255}, {50, 127}};
    const U16 photo[] = {0xF800, 0x07E0, 0x001F, 0x1234}, chart[] = {0x001F, 0xF800, 0x07E0, 0xFFFF};
    for (const Case& c : cases) {
        if (c.spot < 0)
            drop("SPOT");
        else
            setU32("SPOT", (U32)c.spot);
        EXPECT_EQ(T_CHART_u32PhotoAlpha(), c.alpha) << c.spot;
        U16 out[4];
        memcpy(out, chart, sizeof out);
        T_CHART_vBlendPhoto(photo, out, 4, c.alpha);
        for (int i = 0; i < 4; i++) {
            const U32 a = c.alpha;
            auto ch = [a](U32 p, U32 q) { return ((256 - a) * p + a * q) >> 8; };
            const U16 want = (U16)((ch(photo[i] >> 11, chart[i] >> 11) << 11) |
                                   (ch((photo[i] >> 5) & 63, (chart[i] >> 5) & 63) << 5) |
                                   ch(photo[i] & 31, chart[i] & 31));
            EXPECT_EQ(out[i], want) << c.spot << " " << i;
            if (c.alpha == 0) {
                EXPECT_EQ(out[i], photo[i]) << "the photo replaces the chart";
            }
        }
    }
}

// numpy recomputes both blends of random RGB565 pictures from their rules alone.
TEST(Blends, AgreeWithNumpyBitForBit) {
    const size_t n = 1024 * 768;
    std::vector<U16> over(n), base(n), photo(n), chart(n), composite(n);
    std::mt19937 rng(11);
    for (size_t i = 0; i < n; i++) {
        over[i] = (i % 7 == 0) ? 0xF81F : (U16)rng();
        base[i] = (U16)rng();
        photo[i] = (U16)rng();
        chart[i] = (U16)rng();
    }
    tessix_test::TempDir dir;
    auto write = [&](const char* name, const std::vector<U16>& v) {
        std::vector<U8> b(v.size() * 2);
        memcpy(b.data(), v.data(), b.size());
        ASSERT_TRUE(tessix_test::writeBytes(dir.file(name), b));
    };
    write("over", over);
    write("base", base);
    write("photo", photo);
    write("chart", chart);
    const char* script =
        "import numpy as np, sys\n"
        "d = sys.argv[1]\n"
        "rd = lambda n: np.fromfile(d + '/' + n, dtype='<u2').astype(np.uint32).reshape(768, 1024)\n"
        "o, b, p, c = rd('over'), rd('base'), rd('photo'), rd('chart')\n"
        "def mix(x, y, wx, wy):\n"
        "  ch = lambda s, m: (wx * ((x >> s) & m) + wy * ((y >> s) & m)) >> 8\n"
        "  return (ch(11, 31) << 11) | (ch(5, 63) << 5) | ch(0, 31)\n"
        "for a in (0, 77, 255):\n"
        "  out = np.where(o == 0xF81F, b, mix(b, o, 256 - a, a))[::-1]\n"
        "  out.astype('<u2').tofile(d + '/composite%d' % a)\n"
        "  mix(p, c, 256 - a, a).astype('<u2').tofile(d + '/photo%d' % a)\n";
    ASSERT_TRUE(tessix_test::writeFile(dir.file("blend.py"), script));
    std::string out;
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3", dir.file("blend.py"), dir.path()}, "", &out), 0)
        << out;
    for (U32 a : {0u, 77u, 255u}) {
        T_CHART_vBlendComposite(over.data(), base.data(), composite.data(), a);
        std::vector<U8> theirs = tessix_test::readBytes(dir.file("composite" + std::to_string(a)));
        ASSERT_EQ(theirs.size(), n * 2);
        EXPECT_EQ(memcmp(theirs.data(), composite.data(), n * 2), 0) << "composite at " << a;
        std::vector<U16> blended = chart;
        T_CHART_vBlendPhoto(photo.data(), blended.data(), (U32)n, a);
        theirs = tessix_test::readBytes(dir.file("photo" + std::to_string(a)));
        ASSERT_EQ(theirs.size(), n * 2);
        EXPECT_EQ(memcmp(theirs.data(), blended.data(), n * 2), 0) << "photo at " << a;
    }
}

TEST(Grid, SpacingAndColours) {
    struct Colour {
        double value;
        U32 want;
    };
    const Colour colours[] = {{45.5, 17},        {45.5 + 15.0 / 3600, 18}, {46.0, 16},  {-46.0, 16},
                              {45.0 + 1e-5, 16}, {45.0 + 59.0 / 60, 17},   {-45.5, 17}, {12.34, 18}};
    for (const Colour& c : colours) EXPECT_EQ(T_CHART_u32GridColour(c.value), c.want) << c.value;
    EXPECT_DOUBLE_EQ(T_CHART_dGridSpacing(25, TRUE), 30.0);
    EXPECT_DOUBLE_EQ(T_CHART_dGridSpacing(25, FALSE), 10.0);
    EXPECT_DOUBLE_EQ(T_CHART_dGridSpacing(8, TRUE), 1.0 / 3600);
    EXPECT_DOUBLE_EQ(T_CHART_dGridSpacing(8, FALSE), 0.5 / 3600);
    EXPECT_DOUBLE_EQ(T_CHART_dGridSpacing(14, TRUE), 1.0 / 60);
    EXPECT_EQ(T_CHART_dGridSpacing(7, TRUE), 0.0);
    EXPECT_EQ(T_CHART_dGridSpacing(26, FALSE), 0.0);
}

// A view of 1024 x 768 over the given picture at scale s around a centre (Mercator metres). Raster
// palette index i draws 0x100 + i; the chart background, colour-table entry 100, draws kBackground.
struct View {
    static constexpr U16 kBackground = 0x0A64;
    std::vector<UINT32> words = std::vector<UINT32>(512 * 768, 0xFFFFFFFFu);
    NAV_VIEW_INFO nvi{};
    U16 palette[256];
    COLOR entry100 = 0;
    View(S32 scale, POINT centre) {
        for (int i = 0; i < 256; i++) palette[i] = (U16)(0x100 + i);
        gr_SetColorPalette(palette);
        COLOR_vFetchColorTableSection(T_CHART_BACKGROUND_ENTRY, 1, &entry100);
        COLOR_vSetColorTableSection(T_CHART_BACKGROUND_ENTRY, 1, &kBackground);
        T_NAV_vRegisterNavBitmaps();
        gr_InitGC(&nvi.GrContext, PIXELDIM{1024, 768}, words.data());
        gr_SetBitmapZoom(&nvi.GrContext, 1, 1);
        gr_ResetRotationContext(&nvi.RotContext);
        nvi.CenterOffset = {512, 384};
        nvi.nChartScale = scale;
        nvi.nPixelsPerMMM = (S32)(1LL << (32 - scale));
        nvi.ptCenterMM = nvi.ptOffsetCenterMM = centre;
    }
    // The palette lives here: the renders of later tests must not draw with it.
    ~View() {
        gr_SetColorPalette(nullptr);
        COLOR_vSetColorTableSection(T_CHART_BACKGROUND_ENTRY, 1, &entry100);
    }
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    int count(U16 v) const {
        int n = 0;
        for (UINT32 w : words) n += ((U16)w == v) + ((U16)(w >> 16) == v);
        return n;
    }
};

// The detailed render of the loaded chart's map for the view, in the chart task.
ERRORCODE renderDetailed(View* v, S32* pPercentage) {
    ERRORCODE rc = 0;
    tessix_test::vRunAsTask(CHARTTASK, [&] {
        MAPCONTEXT2 map;
        T_CHART_vInitializeMapContext(&map, 1024, 768);
        rc = T_CHART_eChooseView(CHART_FILETYPE_ZV1, v->nvi.nChartScale, &v->nvi.ptOffsetCenterMM, &map,
                                 &v->nvi.ptCenterRel, 6, nullptr, nullptr, TRUE, FALSE);
        if (rc != CH2_SUCCESS) return;
        RESOURCECONTEXT2* res = nullptr;
        T_CHART_bGetResourceContext(&res, map.sMapHeader.iChartDeviceId);
        rc = T_CHART_eRenderDetailedMap(&map, res, &v->nvi, pPercentage, TRUE, CHART_TYPE_MAIN);
    });
    return rc;
}

// The photo styles as the chart task takes them: a settings notice in its mailbox.
void setOverlayStyle(U32 style) {
    L_MBOX_DefineSema(M_CHART, SEMA_MBOX_CHART);
    postNotice("SPCO", style);
    tessix_test::vRunAsTask(CHARTTASK, [] { T_CHART_vHandleMail(FALSE); });
}

// Photos over land leave the picture to them: no background first, and what no land area filled
// takes the unfilled colour; with the photos fully transparent the chart draws as without them.
TEST_F(Render, LandStylePhotosAndTheBackground) {
    put(tessix_test::vectorChart({{1, 2000000, 8000000, 3000000, 9000000, 8192, 8192, 0}}));
    load();
    const S32 b = best().at(0);
    const U16 unfilled = 0x100 + T_CHART_UNFILLED_COLOUR, background = View::kBackground;
    struct Case {
        const char* name;
        U32 style;
        int spot;  // negative: absent
        bool unfilled;
    };
    const Case cases[] = {
        {"land, SPOT absent", PREMIUM_OVERLAY_LAND, -1, true},
        {"land, SPOT 100", PREMIUM_OVERLAY_LAND, 100, false},
        {"land and water, SPOT absent", PREMIUM_OVERLAY_LAND_AND_WATER, -1, false},
        {"hidden, SPOT absent", PREMIUM_OVERLAY_HIDDEN, -1, false},
    };
    setBool("IPEN", TRUE);
    for (const Case& c : cases) {
        if (c.spot < 0)
            drop("SPOT");
        else
            setU32("SPOT", (U32)c.spot);
        setOverlayStyle(c.style);
        View v(b, {2500000, 8500000});
        S32 percentage = 0;
        const ERRORCODE rc = renderDetailed(&v, &percentage);
        EXPECT_EQ(rc, CH2_SUCCESS) << c.name;
        EXPECT_EQ(percentage, 100) << c.name;
        EXPECT_GT(v.count(c.unfilled ? unfilled : background), 1024 * 768 / 2) << c.name;
        EXPECT_EQ(v.count(c.unfilled ? background : unfilled), 0) << c.name;
    }
    setOverlayStyle(PREMIUM_OVERLAY_HIDDEN);
    T_CHART_bTakeAbortRequest();
}

// Mail that aborts the render, waiting at its first checkpoint (after the second layer), stops it
// there: the layers after it stay undrawn; other mail is handled and the render goes on.
TEST_F(Render, AbortMailStopsTheLayers) {
    using namespace tessix_test::vkit;
    auto zigzag = [](int y) {
        Ring r;
        for (int x = 8; x < 1016; x++) r.push_back({x, y + (x % 2) * 6});
        return r;
    };
    // Contours 100 chart pixels above the middle, a coastline through it, roads 100 below.
    Lay contours{37, {}}, coast{61, {}}, roads{121, {}};
    contours.feats.push_back(Feat{OBJ_DEPCNT, {attLong(ATT_VALDCO, 100)}, {zigzag(612)}});
    coast.feats.push_back(Feat{29, {}, {zigzag(512)}});
    roads.feats.push_back(Feat{OBJ_ROAEDG, {attEnum(ATT_CATROA, 1)}, {zigzag(412)}});
    put(plotChart({contours, coast, roads}));
    load();
    const S32 b = best().at(0);
    L_MBOX_DefineSema(M_CHART, SEMA_MBOX_CHART);
    struct Case {
        const char* name;
        const char* key;  // a settings notice waiting, or none
        ERRORCODE want;
        int bands;  // of the three layers' rows, those drawn
    };
    const Case cases[] = {
        {"no mail", nullptr, CH2_SUCCESS, 3},
        {"a data-box option", "SDBO", CH2_SUCCESS, 3},
        {"a zoom change", "SNCS", T_CHART_ABANDONED, 2},
    };
    for (const Case& c : cases) {
        if (c.key) postNotice(c.key, 14);
        View v(b, {500000, 500000});
        S32 percentage = 0;
        const ERRORCODE rc = renderDetailed(&v, &percentage);
        EXPECT_EQ(rc, c.want) << c.name;
        // Window rows (y up) of each layer's zigzag, the middle row 384 being chart row 512.
        int bands = 0;
        for (int low : {384 + 100, 384, 384 - 100}) {
            int drawn = 0;
            for (int y = low - 2; y <= low + 8; y++)
                for (int x = 0; x < 1024; x++) {
                    const UINT32 w = v.words[(size_t)(767 - y) * 512 + (size_t)x / 2];
                    drawn += (U16)(x % 2 ? w >> 16 : w) != View::kBackground;
                }
            bands += drawn > 500;
        }
        EXPECT_EQ(bands, c.bands) << c.name;
        EXPECT_EQ(L_MBOX_Receive(M_CHART), nullptr) << c.name << ": the mail was handled";
        T_CHART_bTakeAbortRequest();
    }
}

TEST_F(Render, MapOutlinesByCardAndSetting) {
    struct Case {
        const char* name;
        bool internal;
        U32 scmb;
        bool drawn;
    };
    const Case cases[] = {
        {"card, removable only", false, 1, true}, {"built-in, removable only", true, 1, false},
        {"built-in, all", true, 2, true},         {"card, none", false, 0, false},
        {"card, unknown value", false, 3, false},
    };
    // A map of 1 km around the centre: 125 pixels a side at scale 15.
    const tessix_test::VectorMap map = {1, 2499500, 8499500, 2500500, 8500500, 1024, 1024, 0};
    for (const Case& c : cases) {
        std::filesystem::remove_all(m_root.path() + "/mnt");
        std::filesystem::remove_all(m_data.path() + "/DEVEDIRO");
        put(tessix_test::vectorChart({map}), c.internal);
        load();
        setU32("SCMB", c.scmb);
        View v(15, {2500000, 8500000});
        T_CHART_vRenderMapBorders(&v.nvi);
        EXPECT_EQ(v.count(0x100 + T_CHART_BORDER_COLOUR) > 100, c.drawn) << c.name;
    }
}

TEST_F(Render, GridLinesAtTheirSpacing) {
    // Scale 20 over charts: lines a degree apart, a window of 2^22 m: several lines each way.
    POSITION p = {45.25, 10.25};
    POINT centre{};
    nv_DegrToMeter(&p, &centre);
    View v(20, centre);
    T_CHART_vRenderLatLonLines(&v.nvi, TRUE);
    EXPECT_GT(v.count(0x100 + T_CHART_GRID_DEGREE), 1024);
    EXPECT_EQ(v.count(0x100 + T_CHART_GRID_MINUTE), 0);
    View blank(20, centre);
    T_CHART_vRenderLatLonLines(&blank.nvi, FALSE);
    EXPECT_GT(blank.count(0x100 + T_CHART_GRID_MINUTE), 0) << "15 minutes apart on a blank pane";
    View none(26, centre);
    T_CHART_vRenderLatLonLines(&none.nvi, TRUE);
    EXPECT_EQ(none.count(0xFFFF), 1024 * 768);
}

// PROJ's spherical Mercator on the kit's sphere places the whole-degree latitude lines where they
// are drawn, within a pixel.
TEST_F(Render, GridLatitudesAgreeWithProj) {
    POSITION p = {45.25, 10.25};
    POINT centre{};
    nv_DegrToMeter(&p, &centre);
    View v(20, centre);  // 256 m a pixel
    T_CHART_vRenderLatLonLines(&v.nvi, TRUE);
    std::vector<int> drawn;  // rows (y up) that are degree lines across the picture
    for (int y = 0; y < 768; y++) {
        int n = 0;
        for (int x = 0; x < 1024; x++) {
            const UINT32 w = v.words[(size_t)(767 - y) * 512 + (size_t)x / 2];
            n += (U16)(x % 2 ? w >> 16 : w) == 0x100 + T_CHART_GRID_DEGREE;
        }
        if (n > 900) drawn.push_back(y);
    }
    const char* script =
        "from pyproj import Transformer\n"
        "t = Transformer.from_crs('+proj=longlat +R=6378388 +no_defs', '+proj=merc +R=6378388 +no_defs',\n"
        "                         always_xy=True)\n"
        "cy = t.transform(10.25, 45.25)[1]\n"
        "for lat in range(43, 48):\n"
        "  row = 384 + (t.transform(10.25, lat)[1] - cy) / 256.0\n"
        "  if 0 <= row < 768: print('%.2f' % row)\n";
    tessix_test::TempDir dir;
    ASSERT_TRUE(tessix_test::writeFile(dir.file("rows.py"), script));
    std::string out;
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3", dir.file("rows.py")}, "", &out), 0) << out;
    std::istringstream rows(out);
    int lines = 0;
    for (double row; rows >> row; lines++) {
        bool near = false;
        for (int y : drawn) near = near || std::fabs(y - row) <= 1.0;
        EXPECT_TRUE(near) << "no degree line near row " << row;
    }
    EXPECT_GE(lines, 1);
}

TEST_F(Render, PortSymbolsByScale) {
    std::string ports;
    {
        tessix_test::TempDir dir;
        ASSERT_EQ(
            tessix_test::runProgram({"/usr/bin/python3", std::string(TESSIX_SOURCE_DIR) + "/tools/vkit_gen",
                                     "--ports", "--kind", "2", dir.file("PORTS.ZV1")},
                                    "", &ports),
            0)
            << ports;
        std::vector<U8> bytes = tessix_test::readBytes(dir.file("PORTS.ZV1"));
        ASSERT_TRUE(tessix_test::writeCardChart(m_root.path(), 0, "PORTS.ZV1", bytes));
    }
    load();
    T_CHART_vRegisterPortBitmaps();
    struct Case {
        S32 scale;
        bool port;  // the port at the centre drawn
    };
    // The port of Porto Azzurro; the nearest tide station lies 15 km away.
    const Case cases[] = {{14, true}, {15, true}, {16, false}, {18, false}, {19, false}};
    for (const Case& c : cases) {
        View v(c.scale, {1157768, 5247591});
        ERRORCODE rc = 0;
        tessix_test::vRunAsTask(CHARTTASK, [&] { rc = T_CHART_eRenderPortPageInfo(&v.nvi); });
        EXPECT_EQ(rc, CH2_SUCCESS) << c.scale;
        int near = 0;
        for (int y = 384 - 13; y < 384 + 13; y++)
            for (int x = 512 - 13; x < 512 + 13; x++) {
                const UINT32 w = v.words[(size_t)(767 - y) * 512 + (size_t)x / 2];
                near += (U16)(x % 2 ? w >> 16 : w) != 0xFFFF;
            }
        EXPECT_EQ(near > 100, c.port) << c.scale;
    }
}

TEST_F(Render, BackgroundRenderRefusesWhatItCannotRender) {
    put(tessix_test::vectorChart({{1, 2000000, 8000000, 3000000, 9000000, 8192, 8192, 0}}));
    load();
    BOOLEAN r7 = TRUE, weather = TRUE;
    tessix_test::vRunAsTask(CHARTTASK, [&] {
        r7 = T_CHART_bBackgroundRender(7, CHART_TYPE_MAIN, TRUE);
        weather = T_CHART_bBackgroundRender(14, CHART_TYPE_WEATHER, TRUE);
    });
    EXPECT_FALSE(r7);
    EXPECT_FALSE(weather);
    EXPECT_EQ(T_CHART_pNewestChartImage(), nullptr) << "no record taken";
}

// The images in the cache, newest first.
std::vector<CHART_IMAGE*> cached() {
    std::vector<CHART_IMAGE*> v;
    for (CHART_IMAGE* p = T_CHART_pNewestChartImage(); p; p = p->pOlder) v.push_back(p);
    return v;
}

// The chart view with the boat at a Mercator position, heading north on a north-up chart.
void setBoat(S32 x, S32 y) {
    H_DATABASE_bUpdateEverythingS32(FCC("CVEW"), CHART_VIEW_PRIORITY, P_NORMAL, D_UNKNOWN, nullptr,
                                    DB_NO_TIMEOUT);
    setU32("SCOR", 0);
    H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), y, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("ILON"), x, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 0.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

// The main window's background render at a scale, in the chart task.
bool renderMain(S32 scale) {
    BOOLEAN r = FALSE;
    tessix_test::vRunAsTask(CHARTTASK,
                            [&] { r = T_CHART_bBackgroundRender((U32)scale, CHART_TYPE_MAIN, TRUE); });
    return r != FALSE;
}

TEST_F(Render, BackgroundRenderRendersServesAndFlushesOnAViewChange) {
    TestClock clock;
    put(tessix_test::vectorChart({{1, 2000000, 8000000, 3000000, 9000000, 8192, 8192, 0}}));
    tessix_test::vRunAsTask(CHARTTASK, [] { T_CHART_vReloadCharts(0); });
    const S32 b = best().at(0);
    // An 800 x 480 pane around its centre.
    T_CHART_vSetBorderPixels(400, 400, 240, 240);
    auto s32 = [](const char(&k)[5], S32 v) {
        H_DATABASE_bUpdateEverythingS32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    };
    setBoat(2500000, 8500000);
    auto render = renderMain;
    ASSERT_TRUE(render(b));
    std::vector<CHART_IMAGE*> images = cached();
    ASSERT_EQ(images.size(), 1u);
    CHART_IMAGE* first = images[0];
    EXPECT_EQ(first->nChartScale, b) << "published at its first visible layer or the end";
    EXPECT_TRUE(first->bRenderComplete);
    EXPECT_EQ(first->s32RenderingPercentage, 100);
    EXPECT_EQ(first->Chart_Type, CHART_TYPE_MAIN);
    EXPECT_FALSE(T_CHART_bRendering());
    EXPECT_TRUE(T_CHART_bTakeBitmapUpdate(FALSE));
    // The same view again: the image serves, the record taken goes back.
    ASSERT_TRUE(render(b));
    EXPECT_EQ(cached(), images);
    // Heading up 5 degrees off the image still serves; 6 degrees does not.
    setU32("SCOR", 1);
    H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 5.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    ASSERT_TRUE(render(b));
    EXPECT_EQ(cached(), images);
    H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 6.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    ASSERT_TRUE(render(b));
    ASSERT_EQ(cached().size(), 2u);
    EXPECT_EQ(cached()[0]->nChartRotation + cached()[1]->nChartRotation, 6) << "one at 0, the new one at 6";
    setU32("SCOR", 0);
    T_CHART_vInvalidateChartImages();
    ASSERT_TRUE(render(b));
    images = cached();
    // Another scale adds an image; a change into the chart-plus-chart view discards both first.
    ASSERT_TRUE(render(b + 1));
    EXPECT_EQ(cached().size(), 2u);
    s32("CVEW", CHART_PLUS_CHART_VIEW_PRIORITY);
    ASSERT_TRUE(render(b + 1));
    EXPECT_EQ(cached().size(), 1u);
    EXPECT_EQ(cached()[0]->nChartScale, b + 1);
}

// The percentage of the image being rendered when the engine or the lake library is asked to draw:
// the newest image but the abandoned one, which the lookup made the newest.
S32 s_s32StartPercentage = -1;
const CHART_IMAGE* s_pAbandoned = nullptr;
void vNoteStart() {
    CHART_IMAGE* p = T_CHART_pNewestChartImage();
    if (p == s_pAbandoned) p = p->pOlder;
    s_s32StartPercentage = p ? p->s32RenderingPercentage : -1;
}
int iEngineRender(int w, int h, unsigned char* b, int v) {
    vNoteStart();
    return chart_fake::e::vRenderJubChart(w, h, b, v);
}
ClError eLakeRender(ClInstanceHandle i, ClRenderChartParams* p, ClBitmap* b, ClAbortCallback a, void* d) {
    vNoteStart();
    return chart_fake::l::ClRenderChart(i, p, b, a, d);
}

// An image abandoned at 40 % is rendered again from 40 % at the same pixels per metre (the engine
// then skips its fast pass), from 0 at any other; either way the abandoned image is found no more.
TEST_F(Render, BackgroundRenderResumesAnAbandonedImage) {
    TestClock clock;
    put(tessix_test::vectorChart({{1, 2000000, 8000000, 3000000, 9000000, 8192, 8192, 0}}));
    tessix_test::vRunAsTask(CHARTTASK, [] { T_CHART_vReloadCharts(0); });
    const S32 b = best().at(0);
    setBoat(2500000, 8500000);
    // The engine's and the lake library's doubles, noting where each render starts.
    U_CHART_GENERIC_ENGINE_CALLS engine = chart_fake::kEngine;
    engine.vRenderJubChart = iEngineRender;
    U_CHART_GENERIC_LAKE_CALLS lake = chart_fake::kLake;
    lake.ClRenderChart = eLakeRender;
    chart_fake::Use fakes;
    U_CHART_GENERIC_vUseEngineCalls(&engine);
    U_CHART_GENERIC_vUseLakeCalls(&lake);
    chart_fake::percentage = 100;
    // A lake card in slot 0 beside the vector charts.
    LAYERITEM* record = U_CHART_GENERIC_pAppendLayerRecord();
    ASSERT_TRUE(U_CHART_GENERIC_bSetRecordPath(record, "/mnt/mmc0/lake0/"));
    std::filesystem::create_directories(m_root.path() + "/mnt/mmc0/lake0/tkmark");
    U_CHART_GENERIC_vSetCacheID(0, 0);
    U_CHART_GENERIC_vSetLayerListLoaded(1);
    struct Case {
        const char* name;
        bool lakeCard;
        bool samePixels;
        S32 wantStart;
    };
    const Case cases[] = {
        {"engine, same pixels per metre", false, true, 40},
        {"engine, other pixels per metre", false, false, 0},
        {"lake card, same pixels per metre", true, true, 40},
        {"lake card, other pixels per metre", true, false, 0},
    };
    auto render = [b] { return renderMain(b); };
    for (const Case& c : cases) {
        if (c.lakeCard) {
            U_CHART_GENERIC_vChartCardOpen(0, T_CHART_IMAGE_WIDTH, T_CHART_IMAGE_HEIGHT);
            ASSERT_TRUE(U_CHART_GENERIC_bIsChartTarnmark()) << c.name;
        } else {
            U_CHART_GENERIC_vChartCardClose();
            s_bHasInternalBasemap = true;
            U_CHART_GENERIC_vSetChartSourceMode(CSM_VOSSARTBASEMAP);
        }
        T_CHART_vInitChartImages();
        ASSERT_TRUE(render()) << c.name;
        ASSERT_EQ(cached().size(), 1u) << c.name;
        CHART_IMAGE* abandoned = cached()[0];
        s_pAbandoned = abandoned;
        EXPECT_EQ(abandoned->s32RenderingPercentage, 100) << c.name;
        // As an abandoned render leaves it: finished, short of 100 %.
        L_MUTEX_LockWait(RES_CHART_IMAGES);
        abandoned->s32RenderingPercentage = 40;
        if (!c.samePixels) abandoned->nPixelsPerMMM += 1;
        L_MUTEX_Unlock(RES_CHART_IMAGES);
        chart_fake::calls.clear();
        s_s32StartPercentage = -1;
        ASSERT_TRUE(render()) << c.name;
        EXPECT_EQ(s_s32StartPercentage, c.wantStart) << c.name;
        if (!c.lakeCard) {
            EXPECT_EQ(chart_fake::named("SetFastRendering"),
                      std::vector<std::string>{c.wantStart ? "SetFastRendering(0)" : "SetFastRendering(1)"})
                << c.name;
        }
        const std::vector<CHART_IMAGE*> images = cached();
        ASSERT_EQ(images.size(), 2u) << c.name;
        const CHART_IMAGE* resumed = images[0] == abandoned ? images[1] : images[0];
        EXPECT_EQ(resumed->s32RenderingPercentage, 100) << c.name;
        EXPECT_TRUE(resumed->bRenderComplete) << c.name;
        EXPECT_EQ(resumed->nChartScale, b) << c.name;
        EXPECT_EQ(abandoned->nChartScale, -1) << c.name << ": found no more";
        EXPECT_FALSE(abandoned->bRenderComplete) << c.name;
    }
    s_pAbandoned = nullptr;
    U_CHART_GENERIC_vChartCardClose();
    U_CHART_GENERIC_vSetChartSourceZadavezor();
    s_bHasInternalBasemap = false;
}

// The view is told of a render only once its image is handed over: told before, it found the image
// being drawn skipped and the one it replaces still current, showed that one and, the news taken,
// kept it. Each round resumes an image left short of 100 %, as the engine's fast pass leaves it; the
// view, taking each announcement at once, must find the finished image, never the one it replaces.
// In a process of its own: a chart task an earlier test left running would render and announce
// beside the rounds.
class RenderAnnouncement : public ChartMaps {};
TESSIX_PROCESS_PER_TEST(RenderAnnouncement);

TEST_F(RenderAnnouncement, TheViewToldOfARenderFindsItsFinishedImage) {
    put(tessix_test::vectorChart({{1, 2000000, 8000000, 3000000, 9000000, 8192, 8192, 0}}));
    tessix_test::vRunAsTask(CHARTTASK, [] { T_CHART_vReloadCharts(0); });
    const S32 b = best().at(0);
    setBoat(2500000, 8500000);
    T_CHART_vSetBorderPixels(400, 400, 240, 240);
    T_CHART_vInitChartImages();
    (void)T_CHART_bTakeBitmapUpdate(FALSE);
    std::atomic<bool> done{false}, lastFinished{false};
    std::atomic<int> told{0}, idle{0};
    tessix_test::TaskRunner view(VIEWTASK, [&] {
        // The view takes the news as it draws and shows what it then finds.
        while (!done) {
            if (!T_CHART_bTakeBitmapUpdate(FALSE)) {
                idle++;
                std::this_thread::yield();
                continue;
            }
            char path[16] = {0};
            U8 transparency = 0;
            T_CHART_vChartPathIdentity(FALSE, path, &transparency);
            POINT centre = {2500000, 8500000};
            BOOLEAN covered = FALSE;
            L_MUTEX_LockWait(RES_CHART_IMAGES);
            const CHART_IMAGE* img = T_CHART_pGetChartImage(&centre, 0, b, nullptr, &covered, TRUE, FALSE,
                                                            path, transparency, CHART_TYPE_MAIN, FALSE);
            lastFinished = img && img->s32RenderingPercentage == 100 && img->bRenderComplete;
            L_MUTEX_Unlock(RES_CHART_IMAGES);
            told++;
        }
    });
    constexpr int kRounds = 40;
    int stale = 0;
    tessix_test::vRunAsTask(CHARTTASK, [&] {
        for (int i = 0; i < kRounds; i++) {
            if (CHART_IMAGE* newest = T_CHART_pNewestChartImage()) {
                // As the engine's fast pass leaves it: handed over, short of 100 %.
                L_MUTEX_LockWait(RES_CHART_IMAGES);
                newest->s32RenderingPercentage = 90;
                L_MUTEX_Unlock(RES_CHART_IMAGES);
            }
            const int before = told;
            T_CHART_bBackgroundRender((U32)b, CHART_TYPE_MAIN, TRUE);
            // Until the view has taken all the news: told at least once, then found none twice. The
            // minute is only there so that a lost announcement fails the test instead of hanging it.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (told == before && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
            const int polled = idle;
            while (idle < polled + 2 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
            stale += told == before || !lastFinished;
        }
    });
    done = true;
    view.Join();
    EXPECT_EQ(stale, 0) << "rounds of " << kRounds << " that left the view on the image replaced";
}

// The lake library draws at its nearest scale to the chosen map's: a fresh render has no scale of
// its own yet, and taking the factor from it asked the library for 0 metres a pixel, which it
// refuses, so a lake card never showed.
TEST_F(Render, BackgroundRenderAsksTheLakeLibraryForItsNearestScale) {
    TestClock clock;
    put(tessix_test::vectorChart({{1, 2000000, 8000000, 3000000, 9000000, 8192, 8192, 0}}));
    tessix_test::vRunAsTask(CHARTTASK, [] { T_CHART_vReloadCharts(0); });
    const S32 b = best().at(0);
    setBoat(2500000, 8500000);
    chart_fake::Use fakes;
    U_CHART_GENERIC_vUseEngineCalls(&chart_fake::kEngine);
    U_CHART_GENERIC_vUseLakeCalls(&chart_fake::kLake);
    LAYERITEM* record = U_CHART_GENERIC_pAppendLayerRecord();
    ASSERT_TRUE(U_CHART_GENERIC_bSetRecordPath(record, "/mnt/mmc0/lake0/"));
    std::filesystem::create_directories(m_root.path() + "/mnt/mmc0/lake0/tkmark");
    U_CHART_GENERIC_vSetCacheID(0, 0);
    U_CHART_GENERIC_vSetLayerListLoaded(1);
    U_CHART_GENERIC_vChartCardOpen(0, T_CHART_IMAGE_WIDTH, T_CHART_IMAGE_HEIGHT);
    ASSERT_TRUE(U_CHART_GENERIC_bIsChartTarnmark());
    // The fake's nearest scales are 2 and 4 metres a pixel: one scale below the map's, one above.
    for (const S32 scale : {b - 1, b + 2}) {
        T_CHART_vInitChartImages();
        chart_fake::lastParams = ClRenderChartParams{};
        ASSERT_TRUE(renderMain(scale)) << scale;
        ASSERT_EQ(cached().size(), 1u) << scale;
        const CHART_IMAGE* image = cached()[0];
        EXPECT_TRUE(image->bRenderComplete) << scale;
        const double asked = chart_fake::lastParams.dblScale;
        EXPECT_TRUE(std::fabs(asked - 2.0) < 0.01 || std::fabs(asked - 4.0) < 0.01) << scale << ": " << asked;
        EXPECT_NEAR(U_CHART_GENERIC_dMetresPerPixel(8500000, image->nPixelsPerMMM), asked, 1e-9)
            << scale << ": the image keeps the scale it was drawn at";
    }
    U_CHART_GENERIC_vChartCardClose();
    U_CHART_GENERIC_vSetChartSourceZadavezor();
}

// The photos of a card chosen by zoom level: none suit the view's zoom level but some suit half of
// it (or twice it, or an eighth), and the later attempts draw them; too far off, none are drawn.
TEST_F(Render, PhotosOfOtherZoomLevels) {
    TestClock clock;
    POSITION p = {60.1, 24.9};
    POINT centre{};
    nv_DegrToMeter(&p, &centre);
    const std::vector<U8> chart = tessix_test::vectorChart(
        {{1, centre.x - 500000, centre.y - 500000, centre.x + 500000, centre.y + 500000, 8192, 8192, 0}});
    put(chart);
    auto reload = [] { tessix_test::vRunAsTask(CHARTTASK, [] { T_CHART_vReloadCharts(0); }); };
    reload();
    const S32 b = best().at(0);
    setBoat(centre.x, centre.y);
    auto render = [&] {
        T_CHART_vInitChartImages();
        const bool r = renderMain(b);
        const std::vector<CHART_IMAGE*> images = cached();
        return r && images.size() == 1 ? images[0] : nullptr;
    };
    // The zoom level the photo index is searched with first, and the window's area.
    const CHART_IMAGE* plain = render();
    ASSERT_NE(plain, nullptr);
    const MAPVIEW2& mv = plain->MapContext.sMapView;
    const int level = (int)std::floor(std::log2((double)mv.fRange) + 3.5);
    const POINT lb = mv.sLeftBottomInMM, rt = mv.sRightTopInMM;
    // One photo over the whole window, a red picture of its 1024 x 768 pixels, and the photo index
    // written with vkit_gen's own records.
    tessix_test::TempDir dir;
    const std::string charts = m_root.path() + "/mnt/mmc0/DEVEDIRO/CHARTS";
    std::filesystem::create_directories(charts + "/TOPDOWN");
    const char* script =
        "import sys, importlib.machinery, importlib.util\n"
        "from PIL import Image\n"
        "loader = importlib.machinery.SourceFileLoader('vkit_gen', sys.argv[1])\n"
        "g = importlib.util.module_from_spec(importlib.util.spec_from_loader('vkit_gen', loader))\n"
        "loader.exec_module(g)\n"
        "l, b, r, t, level = map(int, sys.argv[4:9])\n"
        "db = g.Db()\n"
        "db.record(16, g.u32(g.PHOTO_PRESENCE) + bytes(range(4, 130)), 1)\n"
        "directory = db.record(4, g.u32(0), 0)\n"
        "db.set32(db.body(directory), db.at())\n"
        "db.record(17, g.photo_record(l, b, r, t, level, level, 'RED.JPG'), 1)\n"
        "db.link(0xFFFFFFFF)\n"
        "open(sys.argv[2], 'wb').write(bytes(db.b))\n"
        "Image.new('RGB', (1024, 768), (255, 0, 0)).save(sys.argv[3], quality=95)\n";
    ASSERT_TRUE(tessix_test::writeFile(dir.file("photos.py"), script));
    struct Case {
        int offset;  // of the photo's zoom level from the view's
        bool drawn;
    };
    const Case cases[] = {{0, true}, {-1, true}, {1, true}, {-3, true}, {-5, false}};
    T_CHART_3D_vInitImageToolkit();
    setBool("IPEN", TRUE);
    setU32("SPOT", 0);  // the photo replaces the chart
    setOverlayStyle(PREMIUM_OVERLAY_LAND_AND_WATER);
    for (const Case& c : cases) {
        std::string out;
        ASSERT_EQ(
            tessix_test::runProgram(
                {"/usr/bin/python3", dir.file("photos.py"),
                 std::string(TESSIX_SOURCE_DIR) + "/tools/vkit_gen", charts + "/EU001.AP",
                 charts + "/TOPDOWN/RED.JPG", std::to_string(lb.x - 1000), std::to_string(lb.y - 1000),
                 std::to_string(rt.x + 1000), std::to_string(rt.y + 1000), std::to_string(level + c.offset)},
                "", &out),
            0)
            << out;
        reload();
        const CHART_IMAGE* img = render();
        ASSERT_NE(img, nullptr) << c.offset;
        int red = 0;
        const U16* px = reinterpret_cast<const U16*>(img->pBitmap->pBuffer);
        for (size_t i = 0; i < (size_t)T_CHART_IMAGE_WIDTH * T_CHART_IMAGE_HEIGHT; i++)
            red += (px[i] >> 11) >= 28 && ((px[i] >> 5) & 0x3F) < 8 && (px[i] & 0x1F) < 4;
        EXPECT_EQ(red > T_CHART_IMAGE_WIDTH * T_CHART_IMAGE_HEIGHT / 2, c.drawn)
            << "photo at level " << level + c.offset << ", the view's " << level << ": " << red
            << " red pixels";
    }
    setOverlayStyle(PREMIUM_OVERLAY_HIDDEN);
    drop("SPOT");
    T_CHART_bTakeAbortRequest();
}

// Where the background render centres its window: the boat, the cursor with its heading only,
// and the chart offset carried across longitude 180.
TEST_F(Render, BackgroundRenderCentres) {
    TestClock clock;
    // A map of 1000 km just east of longitude 180.
    const S32 left = -(S32)T_CHART_HALF_EARTH_MM, right = left + 1000000;
    put(tessix_test::vectorChart({{1, left, 8000000, right, 9000000, 8192, 8192, 0}}));
    tessix_test::vRunAsTask(CHARTTASK, [] { T_CHART_vReloadCharts(0); });
    const S32 b = best().at(0);
    auto s32 = [](const char(&k)[5], S32 v) {
        H_DATABASE_bUpdateEverythingS32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    };
    auto heading = [](const char(&k)[5], float v) {
        H_DATABASE_bUpdateEverythingFloat(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    };
    s32("CVEW", CHART_VIEW_PRIORITY);
    setU32("SCOR", 0);
    s32("ILAT", 8500000);
    heading("IHDG", 0.0f);
    s32("SCOT", 0);
    struct Case {
        const char* name;
        S32 boatX;
        S32 offsetX;   // "SCON"
        bool cursor;   // active, far off the map
        bool heading;  // "ICHH" with the cursor
        bool image;
        S32 wantX;  // inside the image's map view
    };
    const S32 mid = left + 500000;
    const Case cases[] = {
        {"the boat on the map", mid, 0, false, false, true, mid},
        {"the offset carried past 180", (S32)T_CHART_HALF_EARTH_MM - 100000, 400000, false, false, true,
         left + 300000},
        {"the cursor off the map", mid, 0, true, true, false, 0},
        {"a cursor without heading: the boat", mid, 0, true, false, true, mid},
    };
    for (const Case& c : cases) {
        T_CHART_vInitChartImages();
        s32("ILON", c.boatX);
        s32("SCON", c.offsetX);
        setBool("ICAC", c.cursor ? TRUE : FALSE);
        s32("ICLT", 0);
        s32("ICLN", 0);
        if (c.heading)
            heading("ICHH", 0.0f);
        else
            drop("ICHH");
        BOOLEAN rendered = FALSE;
        tessix_test::vRunAsTask(CHARTTASK,
                                [&] { rendered = T_CHART_bBackgroundRender((U32)b, CHART_TYPE_MAIN, TRUE); });
        EXPECT_TRUE(rendered) << c.name;
        const std::vector<CHART_IMAGE*> images = cached();
        ASSERT_EQ(images.size(), c.image ? 1u : 0u) << c.name;
        if (!c.image) continue;
        const MAPVIEW2& mv = images[0]->MapContext.sMapView;
        EXPECT_LE(mv.sLeftBottomInMM.x, c.wantX) << c.name;
        EXPECT_GE(mv.sRightTopInMM.x, c.wantX) << c.name;
    }
}

}  // namespace

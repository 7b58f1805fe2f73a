// The HTML task: URLs it is mailed, the home-page search, loads with their buttons, fallbacks and
// confinement to the card's pilot book, keys, selection, and the pane it draws.
#include "pilotbook/t_html.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>

#include "fixtures/hostile_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_truetype.h"
#include "graphics/raster/gl_standard_fonts.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"

TESSIX_LEND_UNIT_TASK(HTMLTASK);

namespace {

using tessix_test::TempDir;

const char kPb[] = "devediro/charts/pb/";

class HtmlTask : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        gr_AddStandardFonts();
        G_TRUETYPE_bInit();
        run([] {
            htk_initToolKit(STANDARD_WRAP);
            static U32 buffers[2][800 * 480 / 2];
            T_HTML_vInitBrowser(0, CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SZCH"),
                                RES_HTML, buffers[0], buffers[1]);
            H_DATABASE_bUpdateValueU32(FCC("SZCH"), 50, P_NORMAL);
            T_HTML_vUpdateBrowserGraphicsContext(0);
            HTML_BROWSER_INFO* b = T_HTML_psBrowser();
            b->cURL[0] = 0;
            b->eDevice = HTML_DEVICE_UNDEF;
            b->eLinkState = LINK_STATE_INACTIVE;
        });
        showPane(true);
    }
    void TearDown() override {
        drain();
        unsetenv("TESSIX_ROOT");
    }
    static void run(std::function<void()> fn) { tessix_test::vRunAsTask(HTMLTASK, fn); }
    void showPane(bool shown) {
        H_DATABASE_bUpdateValueS32(
            FCC("CVEW"), shown ? CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY : CHART_VIEW_PRIORITY, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("CVAS"), SPLIT_RIGHT_WINDOW, P_NORMAL);
    }
    std::string card(int slot) const { return m_root.path() + "/mnt/mmc" + std::to_string(slot) + "/"; }
    void page(int slot, const std::string& rel, const std::string& html) {
        const std::string path = card(slot) + kPb + rel;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(tessix_test::writeFile(path, html));
    }
    static std::string url(int slot, const std::string& rel) {
        return "file:///mnt/mmc" + std::to_string(slot) + "/" + kPb + rel;
    }
    // The next load command of the task's mailbox, taken out; its URL ("" for none) and flags.
    struct Load {
        bool present = false;
        std::string url, comment;
        HTML_DEVICE device = HTML_DEVICE_UNDEF;
        bool relative = false;
    };
    Load next() {
        Load l;
        while (MsgHeader* m = L_MBOX_Receive(M_HTML)) {
            auto* g = reinterpret_cast<GENERIC_MESSAGE*>(m);
            if (g->Cmd != CMD_ID_HTML_LOAD_URL) {
                H_MEMORY_vDumpMail(m);
                continue;
            }
            auto* msg = reinterpret_cast<MSG_HTML_LOAD_URL*>(m);
            l = {true, msg->pURL ? msg->pURL : "", msg->pSearchComment ? msg->pSearchComment : "",
                 msg->eDevice, msg->bRelative != 0};
            if (msg->pURL) H_MEMORY_vFree(msg->pURL);
            if (msg->pSearchComment) H_MEMORY_vFree(msg->pSearchComment);
            H_MEMORY_vDumpMail(m);
            break;
        }
        return l;
    }
    void drain() {
        while (next().present) {
        }
    }
    bool load(const std::string& u, HTML_DEVICE d = HTML_DEVICE_MMC0, const char* comment = nullptr,
              bool relative = false) {
        BOOLEAN ok = FALSE;
        run([&] {
            ok = T_HTML_bLoadPage(0, u.empty() ? nullptr : u.c_str(), d, comment, relative ? TRUE : FALSE);
        });
        return ok != 0;
    }
    void key(U32 bit, CURSOR_POSITION cursor = CURSOR_UP, KEY_STATE state = KEY_DOWN, U32 count = 1) {
        MSG_KEY_CHANGE k = {};
        k.key = bit;
        k.state = state;
        k.cursor = cursor;
        k.count = count;
        run([&] { T_HTML_vHandleKey(&k); });
    }
    static bool clicked(SEMA s) { return L_SEMA_WaitTicks(s, 0) == 0; }
    HTML_BROWSER_INFO& b() { return *T_HTML_psBrowser(); }

    TempDir m_root;
};

TEST_F(HtmlTask, UrlsAreMailedLowerCaseWithTheirExtension) {
    T_HTML_vLoadURL(0, "FILE:///MNT/MMC0/DEVEDIRO/CHARTS/PB/Harbour.HTML#Entrance", HTML_DEVICE_MMC0,
                    "Entrance", FALSE);
    Load l = next();
    EXPECT_EQ(l.url, "file:///mnt/mmc0/devediro/charts/pb/harbour.pbp");
    EXPECT_EQ(l.comment, "Entrance");
    EXPECT_EQ(l.device, HTML_DEVICE_MMC0);
    T_HTML_vRefreshPage(0);
    l = next();
    EXPECT_TRUE(l.present);
    EXPECT_EQ(l.url, "");
    char* made = T_HTML_psMakeURL("file", nullptr, HTML_DEVICE_MMC1, "devediro/charts/pb/index.pbp");
    EXPECT_STREQ(made, "file:///mnt/mmc1/devediro/charts/pb/index.pbp");
    H_MEMORY_vFree(made);
}

TEST_F(HtmlTask, HomePageOfEitherSlot) {
    page(0, "index.pbp", "<html><body>zero</body></html>");
    page(1, "index.pbp", "<html><body>one</body></html>");
    auto home = [&](BOOLEAN c0, BOOLEAN c1) {
        H_DATABASE_bUpdateValueBoolean(FCC("CSD0"), c0, P_NORMAL);
        H_DATABASE_bUpdateValueBoolean(FCC("CSD1"), c1, P_NORMAL);
        run([] { T_HTML_vLoadHomepage(); });
        BOOLEAN ippb = 2;
        H_DATABASE_bFetchBoolean(FCC("IPPB"), &ippb);
        return ippb;
    };
    EXPECT_EQ(home(TRUE, TRUE), TRUE);
    Load l = next();
    EXPECT_EQ(l.url, url(0, "index.pbp"));
    EXPECT_EQ(l.device, HTML_DEVICE_MMC0);
    EXPECT_EQ(home(FALSE, TRUE), TRUE);
    EXPECT_EQ(next().device, HTML_DEVICE_MMC1);
    EXPECT_EQ(home(FALSE, FALSE), FALSE);
    EXPECT_FALSE(next().present);
}

TEST_F(HtmlTask, ButtonsOfTheIndexAndOfNumberedPages) {
    page(0, "index.pbp", "<html><body><a href=12.pbp>twelve</a></body></html>");
    page(0, "11.pbp", "<html><body>eleven</body></html>");
    page(0, "12.pbp", "<html><body>twelve</body></html>");
    page(0, "sub/index.pbp", "<html><body>sub</body></html>");
    ASSERT_TRUE(load(url(0, "index.pbp")));
    EXPECT_FALSE(b().bHomeEnable);
    EXPECT_FALSE(b().bPrevEnable);
    ASSERT_TRUE(load(url(0, "12.pbp")));
    EXPECT_TRUE(b().bPrevEnable);
    EXPECT_FALSE(b().bNextEnable);
    EXPECT_TRUE(b().bHomeEnable);
    // GOTO on previous loads page 11 of the same folder.
    b().eLinkState = LINK_STATE_PREVIOUS;
    key(KEYBIT_GOTO);
    Load l = next();
    EXPECT_EQ(l.url, "./11.pbp");
    EXPECT_TRUE(l.relative);
    EXPECT_TRUE(clicked(SEMA_KEYCLICK_GOOD));
    // Home from a numbered page, and from the index of a sub-folder.
    b().eLinkState = LINK_STATE_HOME;
    key(KEYBIT_GOTO);
    EXPECT_EQ(next().url, "./index.pbp");
    ASSERT_TRUE(load(url(0, "sub/index.pbp")));
    EXPECT_TRUE(b().bHomeEnable);
    b().eLinkState = LINK_STATE_HOME;
    key(KEYBIT_GOTO);
    l = next();
    EXPECT_EQ(l.url, "../index.pbp");
    ASSERT_TRUE(load(l.url, HTML_DEVICE_MMC0, nullptr, true));
    EXPECT_STREQ(b().cURL, url(0, "index.pbp").c_str());
    // A selected link is followed relative to the page.
    b().eLinkState = LINK_STATE_INACTIVE;
    key(KEYBIT_CURSOR, CURSOR_EAST);
    EXPECT_EQ(b().eLinkState, LINK_STATE_HYPERLINK);
    key(KEYBIT_GOTO);
    l = next();
    EXPECT_EQ(l.url, "12.pbp");
    EXPECT_TRUE(l.relative);
}

TEST_F(HtmlTask, EmptyPageFallsBackToTheIndexOnce) {
    page(0, "sub/empty.pbp", "<html><body><!-- nothing --></body></html>");
    page(0, "sub/index.pbp", "<html><body></body></html>");
    EXPECT_FALSE(load(url(0, "sub/empty.pbp")));
    Load l = next();
    EXPECT_EQ(l.url, "../index.pbp");
    EXPECT_TRUE(l.relative);
    // The fallback itself, from the sub-folder's empty index: no further load.
    BOOLEAN ok = TRUE;
    run([&] {
        ok = T_HTML_bLoadPage(0, url(0, "sub/index.pbp").c_str(), HTML_DEVICE_MMC0, nullptr, FALSE, TRUE);
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(next().present);
}

TEST_F(HtmlTask, LoadsStayInsideThePilotBook) {
    page(0, "index.pbp", "<html><body>index</body></html>");
    ASSERT_TRUE(tessix_test::writeFile(card(0) + "secret.pbp", "<html><body>not a page</body></html>"));
    page(1, "index.pbp", "<html><body>other card</body></html>");
    ASSERT_TRUE(load(url(0, "index.pbp")));
    const struct {
        std::string u;
        HTML_DEVICE d;
        bool relative;
    } refused[] = {
        {"file:///mnt/mmc0/secret.pbp", HTML_DEVICE_MMC0, false},
        {"../../../secret.pbp", HTML_DEVICE_MMC0, true},
        {url(1, "index.pbp"), HTML_DEVICE_MMC0, false},  // another card's page under this card's name
        {url(0, "index.pbp"), HTML_DEVICE_NAND, false},
        {"http://host/index.pbp", HTML_DEVICE_MMC0, false},
    };
    for (const auto& r : refused) EXPECT_FALSE(load(r.u, r.d, nullptr, r.relative)) << r.u;
    EXPECT_STREQ(b().cURL, url(0, "index.pbp").c_str());
}

// The pilot book is found in any letter case, as a FAT card has it; an index that is a FIFO, a link
// (to the unit's data folder, out of the card, to /dev/zero) or a sparse file of 8 GiB is refused at
// once and named in the log, never waited on or read whole.
TEST_F(HtmlTask, HomePageFoundInAnyCaseAndOnlyAsACardsFile) {
    const std::string upper = card(0) + "DEVEDIRO/CHARTS/pb/";
    std::filesystem::create_directories(upper);
    ASSERT_TRUE(tessix_test::writeFile(upper + "index.pbp",
                                       "<html><body>upper <a href=\"1.pbp\">one</a></body></html>"));
    ASSERT_TRUE(tessix_test::writeFile(upper + "1.pbp", "<html><body>page one</body></html>"));
    H_DATABASE_bUpdateValueBoolean(FCC("CSD0"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("CSD1"), FALSE, P_NORMAL);
    run([] { T_HTML_vLoadHomepage(); });
    BOOLEAN ippb = FALSE;
    ASSERT_TRUE(H_DATABASE_bFetchBoolean(FCC("IPPB"), &ippb));
    EXPECT_TRUE(ippb);
    const Load l = next();
    ASSERT_TRUE(l.present);
    EXPECT_TRUE(load(l.url));
    EXPECT_TRUE(load("1.pbp", HTML_DEVICE_MMC0, nullptr, true));

    tessix_test::TempDir data;
    ASSERT_TRUE(tessix_test::writeFile(data.file("index.pbp"), "<html><body>the unit's file</body></html>"));
    for (tessix_test::Hostile k : tessix_test::allHostile()) {
        SCOPED_TRACE(tessix_test::hostileName(k));
        std::filesystem::remove_all(card(0));
        std::filesystem::create_directories(card(0) + kPb);
        const std::string index = card(0) + kPb + "index.pbp";
        const std::string target =
            k == tessix_test::Hostile::kLinkToOutside ? data.file("index.pbp") : data.path();
        ASSERT_TRUE(tessix_test::makeHostile(index, k, target, data.file("index.pbp")));
        // Another card in the slot: its files are named afresh.
        FS_vForgetCardRefusals(m_root.path().c_str());
        ::testing::internal::CaptureStdout();
        run([] { T_HTML_vLoadHomepage(); });
        while (true) {
            const Load m = next();
            if (!m.present) break;
            EXPECT_FALSE(load(m.url));
        }
        EXPECT_FALSE(load(url(0, "index.pbp")));
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("index.pbp refused"), std::string::npos) << log;
    }
}

TEST_F(HtmlTask, ScrollingAndReload) {
    std::string longPage = "<html><body>";
    for (int i = 0; i < 60; i++) {
        if (i == 20) longPage += "<!-- Harbour Entrance -->";
        longPage += "line " + std::to_string(i) + "<br>";
    }
    longPage += "</body></html>";
    page(0, "1.pbp", longPage);
    ASSERT_TRUE(load(url(0, "1.pbp"), HTML_DEVICE_MMC0, "harbour"));
    EXPECT_GT(b().StartPos.py, 0);  // the comment's line
    key(KEYBIT_CURSOR, CURSOR_NORTH);
    const S32 y = b().StartPos.py;
    key(KEYBIT_CURSOR, CURSOR_SOUTH);
    EXPECT_EQ(b().StartPos.py, y + 19);
    EXPECT_EQ(b().eScrollState, SCROLL_STATE_DOWN);
    key(KEYBIT_ZOOM_OUT, CURSOR_UP, KEY_DOWN);
    const S32 H = b().PageInfo.displayinfo.page_details.winDim.ph,
              M = b().PageInfo.displayinfo.page_details.max_height;
    EXPECT_LE(b().StartPos.py, M - H);
    // A reload starts at the top again.
    ASSERT_TRUE(load(""));
    EXPECT_EQ(b().StartPos.py, 0);
    // At the top, up gives the bad click.
    clicked(SEMA_KEYCLICK_BAD);
    key(KEYBIT_CURSOR, CURSOR_NORTH);
    EXPECT_TRUE(clicked(SEMA_KEYCLICK_BAD));
    EXPECT_EQ(b().StartPos.py, 0);
}

TEST_F(HtmlTask, ShortPageAndSelectionWithoutLinks) {
    page(0, "index.pbp", "<html><body>short</body></html>");
    ASSERT_TRUE(load(url(0, "index.pbp")));
    clicked(SEMA_KEYCLICK_BAD);
    key(KEYBIT_CURSOR, CURSOR_SOUTH);
    EXPECT_TRUE(clicked(SEMA_KEYCLICK_BAD));
    EXPECT_EQ(b().StartPos.py, 0);
    // No links and every button disabled: four steps end inactive.
    key(KEYBIT_CURSOR, CURSOR_EAST);
    EXPECT_EQ(b().eLinkState, LINK_STATE_INACTIVE);
    key(KEYBIT_CURSOR, CURSOR_WEST);
    EXPECT_EQ(b().eLinkState, LINK_STATE_INACTIVE);
    // Keys do nothing while the pane is not shown.
    showPane(false);
    b().StartPos.py = 0;
    key(KEYBIT_CURSOR, CURSOR_SOUTH);
    EXPECT_FALSE(clicked(SEMA_KEYCLICK_BAD));
}

TEST_F(HtmlTask, SelectionMovesOverLinksAndButtons) {
    page(0, "10.pbp", "<html><body><a href=a.pbp>a</a> <a href=b.pbp>b</a></body></html>");
    page(0, "9.pbp", "<html><body>nine</body></html>");
    ASSERT_TRUE(load(url(0, "10.pbp")));
    ASSERT_TRUE(b().bPrevEnable);
    ASSERT_FALSE(b().bNextEnable);
    const LINK_STATE forward[] = {LINK_STATE_HYPERLINK, LINK_STATE_HYPERLINK, LINK_STATE_PREVIOUS,
                                  LINK_STATE_HOME, LINK_STATE_HYPERLINK};
    for (LINK_STATE s : forward) {
        key(KEYBIT_CURSOR, CURSOR_EAST);
        EXPECT_EQ(b().eLinkState, s);
    }
    EXPECT_STREQ(b().LinkInfo.hyper_link, "a.pbp");
    key(KEYBIT_CURSOR, CURSOR_WEST);  // up from the first link: next is disabled, so home
    EXPECT_EQ(b().eLinkState, LINK_STATE_HOME);
    key(KEYBIT_CURSOR, CURSOR_WEST);
    EXPECT_EQ(b().eLinkState, LINK_STATE_PREVIOUS);
    key(KEYBIT_CURSOR, CURSOR_WEST);
    EXPECT_EQ(b().eLinkState, LINK_STATE_HYPERLINK);
    EXPECT_STREQ(b().LinkInfo.hyper_link, "b.pbp");
}

TEST_F(HtmlTask, PanePixels) {
    std::string longPage = "<html><body>";
    for (int i = 0; i < 80; i++) longPage += "row " + std::to_string(i) + "<br>";
    page(0, "index.pbp", longPage + "</body></html>");
    ASSERT_TRUE(load(url(0, "index.pbp")));
    run([] { T_HTML_vDrawPage(); });
    ASSERT_TRUE(b().bActiveBitmapValid);
    BITMAP* bmp = &b().HtmlActiveBitmap;
    const S32 D = b().s32DrawBitmapWidth;
    EXPECT_EQ(D, b().s32ScreenBitmapWidth + b().s32ScreenBitmapWidth % 2);
    auto px = [&](S32 x, S32 y) {
        return reinterpret_cast<const U16*>(
            bmp->pBuffer)[(size_t)(479 - y) * bmp->__u32PixelWidthOfBuffer + x];
    };
    // Page background inside the page area, the pane colour outside it.
    EXPECT_EQ(px(D / 2, 60 + 2), 0x3A08);
    EXPECT_EQ(px(D - 2, 5), COLOR_colEntry(238));
    // Title and bottom bar lines, the track of the scroll bar and its thumb at the top.
    EXPECT_EQ(px(10, 434), COLOR_colEntry(236));
    EXPECT_EQ(px(10, 37), COLOR_colEntry(236));
    const S32 E = b().s32LeftBitmapMargin;
    EXPECT_EQ(px(E + (D - E) / 3, 20), COLOR_colEntry(236));
    const S32 M = b().PageInfo.displayinfo.page_details.max_height, H = 369;
    const S32 T = 389 * (H * 100 / M);
    const S32 h = T > 1099 ? T / 100 : 10, y = T > 1099 ? (389 - T / 100) + 42 : 379 + 42;
    EXPECT_EQ(px(D - 6 + 2, y + h / 2), COLOR_colEntry(241));
    EXPECT_EQ(px(D - 6 + 3, 42), h < 389 ? COLOR_colEntry(239) : COLOR_colEntry(241));
    // The view task's copy lands at the window's left column.
    BITMAP* screen = G_BUFFERS_pCreateBitmap(800, 480, nullptr, nullptr);
    WINDOW_SPECIFICATION spec = {};
    spec.drawWindow = {400, 479, 799, 0};
    T_HTML_vDrawHtmlView(screen, &spec);
    const U16* s = reinterpret_cast<const U16*>(screen->pBuffer);
    EXPECT_EQ(s[(size_t)(479 - 434) * screen->__u32PixelWidthOfBuffer + 410], COLOR_colEntry(236));
    EXPECT_EQ(s[(size_t)(479 - 62) * screen->__u32PixelWidthOfBuffer + 400 + D / 2], 0x3A08);
    G_BUFFERS_vFreeBitmap(screen);
}

// A split change that comes before the task has set the browser up (the first settings mail of a
// start can) builds nothing: no context over a null buffer, no buffer of its own that the set-up
// would then lose. The set-up builds the context on the buffers it is given.
TEST_F(HtmlTask, SplitChangeBeforeTheSetUpBuildsNothing) {
    // The browser's record is the task's own global: put back as it was, whatever the test finds.
    struct Kept {
        HTML_BROWSER_INFO was;
        ~Kept() { *T_HTML_psBrowser() = was; }
    } kept{b()};
    b() = HTML_BROWSER_INFO{};
    H_DATABASE_bUpdateValueU32(FCC("SZCH"), 40, P_NORMAL);
    run([] { T_HTML_vUpdateBrowserGraphicsContext(0); });
    EXPECT_EQ(b().HtmlInactiveBitmap.pBuffer, nullptr);
    EXPECT_EQ(b().HtmlActiveBitmap.pBuffer, nullptr);
    EXPECT_EQ(b().pActiveHtmlBuffer, nullptr);
    static U32 buffers[2][800 * 480 / 2];
    run([] {
        T_HTML_vInitBrowser(0, CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SZCH"), RES_HTML,
                            buffers[0], buffers[1]);
        T_HTML_vUpdateBrowserGraphicsContext(0);
    });
    EXPECT_EQ(b().HtmlInactiveBitmap.pBuffer, buffers[0]);
    EXPECT_EQ(b().pActiveHtmlBuffer,
              buffers[1] + b().HtmlActiveBitmap.__u32PixelWidthOfBuffer / 2 * HTML_PAGE_TOP);
}

}  // namespace

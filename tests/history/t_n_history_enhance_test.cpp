/*
 * Drives the image enhancement dialog and the zoom inset through their public calls and checks
 * what they leave behind. Key presses go straight to the dialog's handler, and their effect is
 * read back from the database, from the two key-click semaphores and from the active line. Opening
 * and closing the dialog is checked by the messages it mails, and drawing by reading single pixels
 * of a canvas. The selected line and the zoom state live outside the fixtures and outlast a test,
 * so each test first puts them where it needs them.
 */
#include "history/t_n_history_enhance.h"

#include <algorithm>
#include <vector>

#include "app/app_main.h"
#include "history/imaging_fixture.h"
#include "menu/t_info.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"

namespace {

using history_test::ImagingTest;
using tessix_test::Canvas;

struct CLICKS {
    bool good, bad;
};

// Waiting on a semaphore also takes the click, so a call both reports and clears what was pending.
// Both waits always run, because skipping the second after a hit would leave a click over for the
// next check.
CLICKS clicks() {
    const bool good = L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 1) == lsSUCCESS;
    const bool bad = L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 1) == lsSUCCESS;
    return {good, bad};
}

class Enhance : public ImagingTest {
protected:
    // Puts the three settings at values inside their ranges, then drops clicks left by an earlier
    // test. SDSS is written as a signed value since its range goes below zero.
    void SetUp() override {
        ImagingTest::SetUp();
        H_DATABASE_bUpdateValueS32(FCC("SDSS"), 10, P_NORMAL);
        setU32("SDSN", 10);
        setU32("SDSL", 0);
        clicks();
    }
    // Hands the handler one complete key-down message with a count of 1, so a call stands for one
    // press and has taken effect on return.
    static void pad(CURSOR_POSITION direction) {
        MSG_KEY_CHANGE k{};
        k.Header.Cmd = CMD_ID_KEY_CHANGE;
        k.key = KEYBIT_CURSOR;
        k.state = KEY_DOWN;
        k.count = 1;
        k.cursor = direction;
        T_N_HISTORY_vHandleKeyWkEnhanceDialog(&k);
    }
    // Moves to a line of the dialog and forgets the clicks on the way.
    static void select(S32 item) {
        for (int i = 0; i < 3; i++) pad(CURSOR_NORTH);
        for (S32 i = 1; i < item; i++) pad(CURSOR_SOUTH);
        clicks();
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(T_N_HISTORY_s32WkActiveDialogItem(), item);
    }
    static S32 fetch(FOURCHARID key) {
        // No expected setting equals -999, so a fetch that writes nothing shows up as a mismatch.
        S32 v = -999;
        H_DATABASE_bFetchS32(key, &v);
        return v;
    }
};

// A step of one line: its setting before, the direction, its setting after, the click.
struct STEP {
    S32 item;
    const char* key;
    // Written straight to the database before the press, so it may lie outside the range that the
    // pad allows.
    S32 before;
    CURSOR_POSITION direction;
    S32 after;
    // False means that the bad click must sound instead; exactly one of the two is expected for a
    // step.
    bool good;
};

TEST_F(Enhance, PadStepsTheSelectedSettingWithinItsRange) {
    // Both ends of each range are tried from one step inside and from the end itself: -10 to 20
    // for SDSS, 1 to 20 for SDSN, 0 to 3 for SDSL. In the last row the stored 0 is below 1, so the
    // step starts from the default 10 and gives 11.
    const STEP steps[] = {
        {1, "SDSS", 19, CURSOR_EAST, 20, true},
        {1, "SDSS", 20, CURSOR_EAST, 20, false},
        {1, "SDSS", -9, CURSOR_WEST, -10, true},
        {1, "SDSS", -10, CURSOR_WEST, -10, false},
        {2, "SDSN", 19, CURSOR_EAST, 20, true},
        {2, "SDSN", 20, CURSOR_EAST, 20, false},
        {2, "SDSN", 2, CURSOR_WEST, 1, true},
        {2, "SDSN", 1, CURSOR_WEST, 1, false},
        {3, "SDSL", 2, CURSOR_EAST, 3, true},
        {3, "SDSL", 3, CURSOR_EAST, 3, false},
        {3, "SDSL", 1, CURSOR_WEST, 0, true},
        {3, "SDSL", 0, CURSOR_WEST, 0, false},
        // A stored value outside the range counts as the default (0 for sharpness).
        {3, "SDSL", 9, CURSOR_EAST, 1, true},
        {2, "SDSN", 0, CURSOR_EAST, 11, true},
    };
    for (const STEP& s : steps) {
        // Selecting comes first because it presses keys itself and then clears their clicks; the
        // clicks read below belong to the one step under test.
        select(s.item);
        H_DATABASE_bUpdateValueS32(history_test::fourcc(s.key), s.before, P_NORMAL);
        pad(s.direction);
        const CLICKS c = clicks();
        EXPECT_EQ(fetch(history_test::fourcc(s.key)), s.after) << s.key << " from " << s.before;
        EXPECT_EQ(c.good, s.good) << s.key << " from " << s.before;
        EXPECT_EQ(c.bad, !s.good) << s.key << " from " << s.before;
    }
}

TEST_F(Enhance, NorthAndSouthStopAtTheEndLines) {
    select(1);
    pad(CURSOR_NORTH);
    EXPECT_TRUE(clicks().bad);
    EXPECT_EQ(T_N_HISTORY_s32WkActiveDialogItem(), 1);
    pad(CURSOR_SOUTH);
    EXPECT_TRUE(clicks().good);
    pad(CURSOR_SOUTH);
    pad(CURSOR_SOUTH);
    const CLICKS c = clicks();
    EXPECT_TRUE(c.good && c.bad);
    EXPECT_EQ(T_N_HISTORY_s32WkActiveDialogItem(), 3);
    // Diagonals do nothing and make no sound.
    pad(CURSOR_NORTH_EAST);
    const CLICKS none = clicks();
    EXPECT_FALSE(none.good || none.bad);
    EXPECT_EQ(T_N_HISTORY_s32WkActiveDialogItem(), 3);
    EXPECT_EQ(fetch(FCC("SDSL")), 0);
}

TEST_F(Enhance, OpeningTakesTheKeysAndTheLayerClosingGivesThemBack) {
    MAIN_vBindMailboxes();
    // Enters the two mailboxes under the keys TKBD and TVUE, so that the test itself can receive
    // what the dialog sends to the keyboard and view tasks.
    for (auto [key, mbox] : {std::pair{FCC("TKBD"), M_KEYB}, std::pair{FCC("TVUE"), M_VIEW}})
        H_DATABASE_bUpdateEverythingU32(key, (U32)mbox, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    // Empties a mailbox into byte copies and gives each mail back. The pointers cast from these
    // copies below stay valid as long as the returned vectors do.
    auto drain = [](MBOX m) {
        std::vector<std::vector<U8>> out;
        while (MsgHeader* h = L_MBOX_Receive(m)) {
            const U8* p = reinterpret_cast<const U8*>(h);
            // Message types differ in length, so the command decides how much is copied. For a
            // command not listed, only the generic part is kept and nothing beyond it may be read.
            size_t size = sizeof(GENERIC_MESSAGE);
            switch (reinterpret_cast<const GENERIC_MESSAGE*>(h)->Cmd) {
                case CMD_ID_REGISTER_FOR_KEYS:
                    size = sizeof(MSG_REGISTER_FOR_KEYS);
                    break;
                case CMD_ID_UNREGISTER_FOR_KEYS:
                    size = sizeof(MSG_UNREGISTER_FOR_KEYS);
                    break;
                case CMD_ID_REGISTER_LAYER:
                    size = sizeof(MSG_REGISTER_LAYER);
                    break;
                case CMD_ID_UNREGISTER_LAYER:
                    size = sizeof(MSG_UNREGISTER_LAYER);
                    break;
                default:
                    break;
            }
            out.emplace_back(p, p + size);
            H_MEMORY_vDumpMail(h);
        }
        return out;
    };
    select(2);
    T_N_HISTORY_vCreateWkEnhanceDialog();
    EXPECT_TRUE(T_N_HISTORY_bWkEnhanceDialogActive());
    EXPECT_TRUE(clicks().good);
    EXPECT_EQ(T_N_HISTORY_s32WkActiveDialogItem(), 2) << "the dialog opens on the line last used";
    const auto keys = drain(M_KEYB);
    ASSERT_EQ(keys.size(), 2u);
    const auto* all = reinterpret_cast<const MSG_REGISTER_FOR_KEYS*>(keys[0].data());
    // This local name hides the fixture's pad(), so no key can be pressed through it further down
    // in this test.
    const auto* pad = reinterpret_cast<const MSG_REGISTER_FOR_KEYS*>(keys[1].data());
    EXPECT_EQ(all->Header.Cmd, CMD_ID_REGISTER_FOR_KEYS);
    // 131055 is 131071 - 16: the lowest 17 bits without the bit of value 16. The second
    // registration asks for just that bit, so the two masks do not overlap and the cursor pad can
    // have its own mode and repeat.
    EXPECT_EQ(all->keys, 131055u);
    EXPECT_EQ(all->mailbox, M_HISTORY);
    EXPECT_EQ(all->usage, REGISTER_DIALOG_BOX);
    EXPECT_EQ(all->cursor_mode, NOT_CURSOR_KEY);
    EXPECT_FALSE(all->repeat);
    EXPECT_EQ(pad->keys, 16u);
    EXPECT_EQ(pad->cursor_mode, CURSOR_4);
    EXPECT_TRUE(pad->repeat && pad->accelerate);
    // Closing the menus mails the view task too; one message is the dialog's layer.
    const MSG_REGISTER_LAYER* layer = nullptr;
    const auto layers = drain(M_VIEW);
    for (const auto& m : layers) {
        const auto* r = reinterpret_cast<const MSG_REGISTER_LAYER*>(m.data());
        // The command is tested first because a copy of another message may be too short to hold a
        // layer field.
        if (r->header.Cmd == CMD_ID_REGISTER_LAYER && r->layer == WK_ENHANCE_LAYER) {
            EXPECT_EQ(layer, nullptr) << "registered twice";
            layer = r;
        }
    }
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->where_used, USED_BY_ALL);
    EXPECT_EQ(layer->pDrawFunction, &T_N_HISTORY_vRenderWkEnhance);

    T_N_HISTORY_vDestroyWkEnhanceDialog();
    EXPECT_FALSE(T_N_HISTORY_bWkEnhanceDialogActive());
    const auto off = drain(M_KEYB);
    ASSERT_EQ(off.size(), 2u);
    std::vector<U32> masks;
    for (const auto& m : off) {
        const auto* u = reinterpret_cast<const MSG_UNREGISTER_FOR_KEYS*>(m.data());
        EXPECT_EQ(u->Header.Cmd, CMD_ID_UNREGISTER_FOR_KEYS);
        masks.push_back(u->keys);
    }
    // The keys must be given back with the same two masks they were taken with, in the same order.
    EXPECT_EQ(masks, (std::vector<U32>{131055u, 16u}));
    const auto gone = drain(M_VIEW);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(reinterpret_cast<const MSG_UNREGISTER_LAYER*>(gone[0].data())->header.Cmd,
              CMD_ID_UNREGISTER_LAYER);
    EXPECT_EQ(reinterpret_cast<const MSG_UNREGISTER_LAYER*>(gone[0].data())->layer, WK_ENHANCE_LAYER);
    // Removes the entries made above, so that later tests do not find these mailboxes under the
    // two keys.
    for (FOURCHARID key : {FCC("TKBD"), FCC("TVUE")}) H_DATABASE_vDeleteEntry(key);
}

class EnhanceDialog : public Enhance {
protected:
    // Clears the page first, so that the pixels read afterwards come from this drawing alone.
    void render() {
        m_page.Clear();
        WINDOW_SPECIFICATION s = spec(NADRELIMAGING_VIEW_PRIORITY, SPLIT_FULL_WINDOW, kFullScreen);
        T_N_HISTORY_vRenderWkEnhance(m_page.bitmap(), &s);
    }
    // Left edge of the dialog, halfway between the information area's origin and column 534. An
    // origin of 100 would give 100 + 434 / 2 = 317.
    static S32 x0() {
        const S32 o = (S32)T_INFO_u32XOrigin();
        return o + (534 - o) / 2;
    }
    // Pixels of the rectangle that differ from the dialog's fill.
    S32 marked(S32 left, S32 bottom, S32 right, S32 top) const {
        S32 n = 0;
        for (S32 y = bottom; y <= top; y++)
            for (S32 x = left; x <= right; x++) n += m_page.At(x, y) != gCOLOR_pcolColorTable[237];
        return n;
    }
};

TEST_F(EnhanceDialog, FocusFrameMarksTheSelectedLine) {
    const S32 rowBottom[4] = {0, 108, 54, 0};
    for (S32 item = 1; item <= 3; item++) {
        select(item);
        render();
        // Checks all three lines for each selection, so a frame left on a second line fails as
        // well.
        for (S32 k = 1; k <= 3; k++)
            EXPECT_EQ(m_page.At(x0() + 1, rowBottom[k] + 20) == gCOLOR_pcolColorTable[241], k == item)
                << "selected " << item << ", line " << k;
    }
}

TEST_F(EnhanceDialog, ValuesFollowTheirKeys) {
    select(1);
    setU32("SDSN", 5);
    render();
    std::vector<COLOR> before(m_page.Raw(), m_page.Raw() + 800 * 480);
    setU32("SDSN", 6);
    render();
    // Only the contrast number, right-aligned on its line, changes.
    S32 left = 800, right = -1, bottom = 480, top = -1;
    // Raw() starts with the top row while At() counts rows from the bottom. Row 0 is therefore
    // found at (479 - 0) * 800 = 383200.
    for (S32 y = 0; y < 480; y++)
        for (S32 x = 0; x < 800; x++)
            if (m_page.At(x, y) != before[(size_t)(479 - y) * 800 + (size_t)x]) {
                // Grows a box around the changed pixels. It starts inside out, with left 800 and
                // right -1, so a drawing without changes is caught by the ASSERT below.
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
    ASSERT_GE(right, left) << "the new contrast is not shown";
    EXPECT_GE(left, x0() + 200);
    EXPECT_LE(right, x0() + 254);
    EXPECT_GT(bottom, 54);
    EXPECT_LT(top, 108);
}

TEST_F(EnhanceDialog, SharpnessArrowsPointOnlyWhereItCanGo) {
    struct CASE {
        U32 sharpness;
        bool left, right;
    };
    select(3);
    // The two ends of the range and a value between them: at 0 there is nothing to the left, at 3
    // nothing to the right.
    for (const CASE& c : {CASE{0, false, true}, CASE{1, true, true}, CASE{3, true, false}}) {
        setU32("SDSL", c.sharpness);
        render();
        // The two areas are 90 columns wide each, and the columns from 101 to 165 between them are
        // left out.
        EXPECT_EQ(marked(x0() + 11, 4, x0() + 100, 20) > 0, c.left) << c.sharpness;
        EXPECT_EQ(marked(x0() + 166, 4, x0() + 255, 20) > 0, c.right) << c.sharpness;
    }
}

TEST_F(EnhanceDialog, NegativeSensitivityShowsAnEmptyBar) {
    select(1);
    std::vector<COLOR> bars[2];
    for (S32 i = 0; i < 2; i++) {
        H_DATABASE_bUpdateValueS32(FCC("SDSS"), i == 0 ? 0 : -7, P_NORMAL);
        render();
        for (S32 y = 108; y < 140; y++)
            for (S32 x = x0() + 67; x < x0() + 67 + 132; x++) bars[i].push_back(m_page.At(x, y));
    }
    EXPECT_EQ(bars[0], bars[1]);
}

// The zoom inset: a pane from (200, 50) to (700, 400), an inset of 100 x 60 pixels.
class ZoomInset : public Enhance {
protected:
    static constexpr S32 kW = 100, kH = 60;
    void SetUp() override {
        Enhance::SetUp();
        for (S32 r = 0; r < kH; r++)
            for (S32 c = 0; c < kW; c++) m_inset.Set(c, r, insetColour(c, r));
        // The drawing code reads this global state, not the fixture, so tests change the inset by
        // writing here before draw().
        VK_ZOOM_WINDOW_TYPE& z = g_sHistory.WkZoomWin;
        z.bActive = TRUE;
        z.s32LeftEdge = 200;
        z.s32RightEdge = 700;
        z.s32BottomEdge = 50;
        z.s32TopEdge = 400;
        z.s32ZoomWidth = kW;
        z.s32ZoomHeight = kH;
        z.s32ZoomFactor = 4;
        z.s32TopOffset = 7;
        z.ptWindow = {400, 200};
        z.ptCursor = {450, 230};
        // Points into a member of the fixture, so the bitmap is valid only while the fixture
        // exists.
        z.pBitmap = m_inset.bitmap();
        setView(NADRELIMAGING_VIEW_PRIORITY);
    }
    // Gives each inset pixel its own colour: rows stay below 64, so they never run into the column
    // part. The largest value is 16384 + 99 * 64 + 59 = 22779.
    static COLOR insetColour(S32 c, S32 r) { return (COLOR)(0x4000 + c * 64 + r); }
    BOOLEAN draw(LAYER_ID view, S32* factor = nullptr, S32* offset = nullptr) {
        WINDOW_SPECIFICATION s = spec(view, SPLIT_FULL_WINDOW, kFullScreen);
        return T_N_HISTORY_bDrawWkZoomWindow(m_page.bitmap(), &s, factor, offset);
    }
    Canvas m_inset{kW, kH};
};

TEST_F(ZoomInset, InsetStaysInsideItsPaneWhereverItSits) {
    // The first five places are inside the pane with room for the frame of four pixels. At x = 204
    // the frame starts at column 200, the pane's edge; at 596 it ends at 596 + 100 + 3 = 699.
    const POINT places[] = {{400, 200},
                            {204, 200},
                            {596, 200},
                            {400, 54},
                            {400, 336},
                            // partly outside the pane
                            {650, 200},
                            {150, 200},
                            {400, 380},
                            {400, 10},
                            {680, 390}};
    for (const POINT& p : places) {
        m_page.Clear();
        g_sHistory.WkZoomWin.ptWindow = p;
        // The cursor moves along with the inset and can leave the pane too: the last place puts it
        // at (710, 410), beyond 700 and 400.
        g_sHistory.WkZoomWin.ptCursor = {p.x + 30, p.y + 20};
        ASSERT_TRUE(draw(NADRELIMAGING_VIEW_PRIORITY));
        for (const auto& px : m_page.Changed())
            ASSERT_TRUE(px.first >= 200 && px.first <= 700 && px.second >= 50 && px.second <= 400)
                << "inset at " << p.x << "," << p.y << " drew " << px.first << "," << px.second;
        // The picture stands upright: its row r is screen row y + r (ticks at a pane edge may
        // cover its first columns or rows there).
        for (S32 r : {0, kH / 2, kH - 1})
            for (S32 c : {0, kW / 2, kW - 1}) {
                const S32 x = p.x + c, y = p.y + r;
                // Skips points outside the pane or within four pixels of its edges. With the inset
                // at x = 150, columns 0 and 50 fall on 150 and 200 and are skipped, while column
                // 99 is checked at 249.
                if (x < 204 || x > 696 || y < 54 || y > 396) continue;
                EXPECT_EQ(m_page.At(x, y), insetColour(c, r)) << "inset at " << p.x << "," << p.y;
            }
    }
}

TEST_F(ZoomInset, TicksFollowTheCursorAndStopAtThePaneEdges) {
    struct CASE {
        POINT cursor;
        S32 column, row;  // where the ticks' black middles are
    };
    // Away from the edges the black middle is one less than the cursor: 450 gives 449. At an edge
    // it is held inside the pane, 700 giving 697 and 200 giving 201, which leaves room for the
    // white pixel beside it.
    const CASE cases[] = {
        {{450, 230}, 449, 229}, {{700, 230}, 697, 229},  // at the right edge
        {{450, 50}, 449, 52},                            // at the bottom edge
        {{450, 400}, 449, 397},                          // at the top edge
        {{200, 230}, 201, 229},                          // at the left edge
    };
    const S32 x = 400, y = 200;
    for (const CASE& c : cases) {
        m_page.Clear();
        g_sHistory.WkZoomWin.ptCursor = c.cursor;
        ASSERT_TRUE(draw(NADRELIMAGING_VIEW_PRIORITY));
        // Column ticks below and above the inset, row ticks left and right of it.
        for (S32 ty : {y - 20, y + kH + 20}) {
            // The probes are 20 pixels away from the inset, beyond its frame, so they can only
            // meet the ticks.
            EXPECT_EQ(m_page.At(c.column, ty), kBlack32) << c.cursor.x;
            EXPECT_EQ(m_page.At(c.column - 1, ty), kWhite) << c.cursor.x;
        }
        for (S32 tx : {x - 20, x + kW + 20}) {
            EXPECT_EQ(m_page.At(tx, c.row), kBlack32) << c.cursor.y;
            EXPECT_EQ(m_page.At(tx, c.row - 1), kWhite) << c.cursor.y;
        }
    }
}

TEST_F(ZoomInset, FrameAndOutValues) {
    S32 factor = -1, offset = -1;
    ASSERT_TRUE(draw(NADRELIMAGING_VIEW_PRIORITY, &factor, &offset));
    EXPECT_EQ(factor, 4);
    EXPECT_EQ(offset, 7);
    // Goes inwards through the four rings of the frame at the lower left corner: white, black,
    // black, white. The picture ends at column 499, so the outermost ring on the other side is at
    // 503.
    EXPECT_EQ(m_page.At(396, 196), kWhite);
    EXPECT_EQ(m_page.At(397, 197), kBlack32);
    EXPECT_EQ(m_page.At(398, 198), kBlack32);
    EXPECT_EQ(m_page.At(399, 199), kWhite);
    EXPECT_EQ(m_page.At(400 + kW + 3, 200 + kH + 3), kWhite);
}

TEST_F(ZoomInset, NothingOutsideDownLookingPanesOrWhileInactive) {
    // Starting from -1 shows that a refused drawing still writes both values, as 0.
    S32 factor = -1, offset = -1;
    setView(SONAR_VIEW_PRIORITY);
    EXPECT_FALSE(draw(SONAR_VIEW_PRIORITY, &factor, &offset));
    EXPECT_EQ(factor, 0);
    EXPECT_EQ(offset, 0);
    g_sHistory.WkZoomWin.bActive = FALSE;
    setView(NADRELIMAGING_VIEW_PRIORITY);
    EXPECT_FALSE(draw(NADRELIMAGING_VIEW_PRIORITY));
    // The page has not been cleared in between, so this covers both refused drawings.
    EXPECT_TRUE(m_page.Changed().empty());
}

TEST_F(ZoomInset, CursorSymbolOnlyInTheRightPaneOfTheChartTwoDimensionalAndDownLookingView) {
    // With the inset off, draw() returns FALSE in every case; the symbol is told only by the
    // changed pixels.
    g_sHistory.WkZoomWin.bActive = FALSE;
    H_DATABASE_bUpdateValueS32(FCC("ICPX"), 500, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ICPY"), 400, P_NORMAL);
    struct CASE {
        LAYER_ID view;
        SPLIT_WINDOW_TYPE split;
        bool symbol;
    };
    const CASE cases[] = {{CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, true},
                          {CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, false},
                          {NADRELIMAGING_VIEW_PRIORITY, SPLIT_FULL_WINDOW, false}};
    for (const CASE& c : cases) {
        m_page.Clear();
        // The pane under test is chosen here, since draw() passes the full window each time.
        setView(c.view, c.split);
        EXPECT_FALSE(draw(c.view));
        const auto changed = m_page.Changed();
        EXPECT_EQ(!changed.empty(), c.symbol) << c.view << " " << c.split;
        // Centred on the cursor, 240 rows lower: over the down-looking half.
        for (const auto& px : changed) {
            EXPECT_NEAR(px.first, 500, 12);
            // The cursor's 400 less 240 rows gives 160.
            EXPECT_NEAR(px.second, 160, 12);
        }
    }
}

}  // namespace

#pragma once
// The view task running over the headless display stand-in, with layers whose draw calls are
// logged, and access to the presented page.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_box.h"
#include "platform/dd_display_pc.h"
#include "platform/h_display.h"
#include "runtime/h_database.h"
#include "view/t_view.h"

namespace tessix_test {

// One call of a draw function.
struct DrawCall {
    LAYER_ID layer;  // from the user word
    SPLIT_WINDOW_TYPE drawWindowType;
    WINDOW_LOCATION window;
    LAYER_ID currentLayer;
    SPLIT_WINDOW_TYPE activeWindow;
    BOOLEAN bExpedited;
};

class DrawLog {
public:
    // Never destroyed: the view task is never stopped and may still draw while the process ends.
    static DrawLog& get() {
        static DrawLog* log = new DrawLog();
        return *log;
    }
    void add(const DrawCall& c) {
        std::lock_guard<std::mutex> g(m_lock);
        m_calls.push_back(c);
    }
    std::vector<DrawCall> calls() {
        std::lock_guard<std::mutex> g(m_lock);
        return m_calls;
    }
    void clear() {
        std::lock_guard<std::mutex> g(m_lock);
        m_calls.clear();
    }

private:
    std::mutex m_lock;
    std::vector<DrawCall> m_calls;
};

// User word of the logging layers: the layer in the low bits, and whether to fill the window.
constexpr U32 kFill = 0x10000;

inline COLOR layerColour(LAYER_ID layer) {
    return (COLOR)(0x0841 * (U32)(layer % 29 + 1));
}

// Logs the call and, for a filling layer, paints its window in the layer's colour.
inline void logDraw(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER w) {
    const LAYER_ID layer = (LAYER_ID)(S32)(w->u32User & 0xFFFF);
    DrawLog::get().add(
        {layer, w->drawWindowType, w->drawWindow, w->currentLayer, w->activeWindow, w->bExpedited});
    if (w->u32User & kFill) {
        POINT a = {w->drawWindow.s32ClipLeft, w->drawWindow.s32ClipBottom};
        G_BOX_vDrawFilled(pBitmap, layerColour(layer), &a,
                          (U32)(w->drawWindow.s32ClipRight - w->drawWindow.s32ClipLeft + 1),
                          (U32)(w->drawWindow.s32ClipTop - w->drawWindow.s32ClipBottom + 1));
    }
}

// Ends every frame, so that a frame's calls can be told apart.
constexpr LAYER_ID kMarker = VIRTUAL_DISPLAY_VIEW_LAYER;

class ViewTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::make_unique<TempDir>();
        m_data = std::make_unique<TempDir>();
        setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
        setenv("TESSIX_CWD", m_data->path().c_str(), 1);
        setenv("TESSIX_DISPLAY", "none", 1);
        unsetenv("TESSIX_SCREENSHOT");
        vInitRuntime();
        H_DATABASE_vInit();
        L_MBOX_DefineSema(M_VIEW, SEMA_MBOX_VIEW);
        startDisplay();
        ASSERT_EQ(L_TASK_Start(VIEWTASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TVUE"), nullptr); }));
        DrawLog::get().clear();
    }

    // The display task sets the pages up when it runs; without it the test does.
    virtual void startDisplay() { H_DISPLAY_vInitScreen(M_DISPLAY); }

    // Registers and returns the view task's outcome.
    static bool reg(LAYER_ID layer, LAYER_ID whereUsed, U32 user,
                    SPLIT_WINDOW_TYPE location = SPLIT_FULL_WINDOW, FOURCHARID splitKey = 0,
                    bool horizontal = false, FOURCHARID displayKey = 0, bool bDefault = true,
                    DRAW_FUNCTION* fn = logDraw) {
        auto* m = static_cast<MSG_REGISTER_LAYER*>(H_MEMORY_pvCalloc(1, sizeof(MSG_REGISTER_LAYER)));
        m->header.Cmd = CMD_ID_REGISTER_LAYER;
        m->layer = layer;
        m->where_used = whereUsed;
        m->pDrawFunction = fn;
        m->fcidDisplayFlag = displayKey;
        m->bDisplay = bDefault;
        m->user = user;
        m->eLocation = location;
        m->fcidSplitControl = splitKey;
        m->bHorizontalSplit = horizontal;
        L_MBOX_SendWait(M_VIEW, &m->header.msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        const bool inserted = m->flag;
        H_MEMORY_vFree(m);
        return inserted;
    }
    // A background view that fills its panes.
    static bool regView(LAYER_ID view, SPLIT_WINDOW_TYPE location = SPLIT_FULL_WINDOW,
                        FOURCHARID splitKey = 0, bool horizontal = false, FOURCHARID displayKey = 0) {
        return reg(view, USED_BY_NONE, (U32)view | kFill, location, splitKey, horizontal, displayKey);
    }
    static bool regOverlay(LAYER_ID layer, LAYER_ID whereUsed) { return reg(layer, whereUsed, (U32)layer); }
    static void regMarker() { ASSERT_TRUE(regOverlay(kMarker, USED_BY_ALL)); }

    static bool unreg(LAYER_ID layer, SPLIT_WINDOW_TYPE location = SPLIT_FULL_WINDOW) {
        auto* m = static_cast<MSG_UNREGISTER_LAYER*>(H_MEMORY_pvCalloc(1, sizeof(MSG_UNREGISTER_LAYER)));
        m->header.Cmd = CMD_ID_UNREGISTER_LAYER;
        m->layer = layer;
        m->eLocation = location;
        L_MBOX_SendWait(M_VIEW, &m->header.msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        const bool removed = m->flag;
        H_MEMORY_vFree(m);
        return removed;
    }

    // Waits until the view task has handled everything sent to it so far.
    static void sync() {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(M_VIEW, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }

    static S32 markers(const std::vector<DrawCall>& calls) {
        S32 n = 0;
        for (const DrawCall& c : calls) n += c.layer == kMarker;
        return n;
    }

    // The calls of one whole frame drawn after this call (the marker layer must be registered).
    static std::vector<DrawCall> frame() {
        DrawLog::get().clear();
        T_VIEW_vRequestExpeditedViewUpdate();
        if (!eventually([] { return markers(DrawLog::get().calls()) >= 1; })) return {};
        T_VIEW_vRequestExpeditedViewUpdate();
        if (!eventually([] { return markers(DrawLog::get().calls()) >= 2; })) return {};
        std::vector<DrawCall> all = DrawLog::get().calls(), out;
        size_t i = 0;
        while (all[i].layer != kMarker) i++;
        for (i++; all[i].layer != kMarker; i++) out.push_back(all[i]);
        return out;
    }

    static std::vector<LAYER_ID> layersOf(const std::vector<DrawCall>& calls) {
        std::vector<LAYER_ID> out;
        for (const DrawCall& c : calls) out.push_back(c.layer);
        return out;
    }

    static S32 currentView() {
        S32 v = 0;
        H_DATABASE_bFetchS32(FCC("CVEW"), &v);
        return v;
    }

    // Pixel (x, y up from the bottom) of the page on display, copied under the driver's lock: a
    // page read in place may be leased and redrawn meanwhile.
    static COLOR shownPixel(PIXEL x, PIXEL y) {
        if (!H_DISPLAY_psbGetFrameBufferPointer()) return 0xDEAD;
        return shownPage()[(size_t)(479 - y) * 800 + (size_t)x];
    }
    // The whole page on display, row 0 at the top (all 0xDEAD without a display).
    static std::vector<U16> shownPage() {
        std::vector<U16> screen(800 * 480, 0xDEAD);
        if (H_DISPLAY_psbGetFrameBufferPointer())
            H_DISPLAY_vScreenDump(reinterpret_cast<SCREEN_BUFFER*>(screen.data()));
        return screen;
    }

    std::unique_ptr<TempDir> m_root, m_data;
};

}  // namespace tessix_test

// Pilot-book pages: a 100 KB page parsed, laid out and its first window drawn, against counting the
// words of the same bytes (one pass that looks at every byte); and the view task's copy of a finished
// pane into the screen, against memcpy of the same rows. Counters vs_* are the reference's time over
// ours (1 = as fast).

#include <benchmark/benchmark.h>
#include <string.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "graphics/g_buffers.h"
#include "graphics/raster/gl_standard_fonts.h"
#include "pilotbook/t_html.h"
#include "runtime/lsvc_objects.h"

namespace {

using Clock = std::chrono::steady_clock;

// The text depends only on the counter i, so each run measures the same page. The size is tested
// before a round is added, so the body ends just past 102,400 bytes. Round 0 meets all three
// conditions and gives a heading with its comment, a link, "harbour" and a line break.
std::string page100k() {
    const char* words[] = {"harbour", "entrance", "keep",      "the",   "green",
                           "buoy",    "to",       "starboard", "depth", "4.5m"};
    std::string html = "<html><head><title>Pilot</title></head><body>";
    for (int i = 0; html.size() < 100 * 1024; i++) {
        if (i % 40 == 0)
            html += "<h2>Section " + std::to_string(i / 40) + "</h2><!-- entry " + std::to_string(i) + " -->";
        if (i % 17 == 0)
            html += "<a href=\"" + std::to_string(i) + ".pbp\">see " + std::to_string(i) + "</a> ";
        html += words[i % 10];
        html += i % 9 == 0 ? "<br>" : " ";
    }
    return html + "</body></html>";
}

// Counts the starts of runs: a byte adds one only if it belongs to a word and the byte before it
// did not. Angle brackets separate like blanks, so markup counts too: "<h2>Section 0</h2>" gives
// h2, Section, 0 and /h2, four words.
size_t countWords(const std::string& s) {
    size_t n = 0;
    bool in = false;
    for (unsigned char c : s) {
        const bool word = c > ' ' && c != '<' && c != '>';
        n += word && !in;
        in = word;
    }
    return n;
}

void BM_PilotBookPage(benchmark::State& state) {
    gr_AddStandardFonts();
    htk_initToolKit(STANDARD_WRAP);
    auto page = std::make_unique<HTML_PAGE_INFO>();
    const std::string html = page100k();
    // Two 16-bit pixels share a UINT32, so 400 x 369 pixels take 73,800 elements.
    std::vector<UINT32> pane(400 / 2 * 369);
    GR_CONTEXT gc;
    gr_InitGC(&gc, {400, 369}, pane.data());
    const PIXELDIM dim = {400, 369};
    const PIXELPOS start = {0, 0};
    double ours = 0, ref = 0;
    size_t words = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        htk_initHtml_Page_Info(page.get());
        ht_parseBytes(html.data(), (int)html.size(), &page->htcontext);
        htk_layoutPage(&dim, page.get());
        htk_drawPage(page.get(), &gc, &start, nullptr, 0);
        auto t1 = Clock::now();
        words += countWords(html);
        auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        ours += a;
        ref += std::chrono::duration<double>(t2 - t1).count();
        // Only the page work is reported; the word count runs in the same iteration but goes into
        // ref alone.
        state.SetIterationTime(a);
    }
    // Without a use of the sum the compiler could drop the counting, and ref would shrink towards
    // nothing.
    benchmark::DoNotOptimize(words);
    ht_resetHTContext(&page->htcontext);
    state.counters["page_bytes"] = (double)html.size();
    // Both sums cover the same iterations, so their count cancels out: 4 ms of ours against 1 ms
    // of counting gives 0.25.
    state.counters["vs_word_count"] = ours > 0 ? ref / ours : 0;
}
BENCHMARK(BM_PilotBookPage)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PilotBookPaneCopy(benchmark::State& state) {
    // Static because the browser is given these addresses and later calls draw through them; each
    // buffer is 768,000 bytes, a lot for a stack.
    static U32 buffers[2][800 * 480 / 2];
    T_HTML_vInitBrowser(0, CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SZCH"), RES_HTML,
                        buffers[0], buffers[1]);
    T_HTML_vUpdateBrowserGraphicsContext(0);
    T_HTML_vDrawPage();
    BITMAP* screen = G_BUFFERS_pCreateBitmap(800, 480, nullptr, nullptr);
    WINDOW_SPECIFICATION spec = {};
    // The right half of the screen: columns 400 to 799 and rows 0 to 479, both ends included.
    spec.drawWindow = {400, 479, 799, 0};
    // One untimed draw comes first, so first-use work stays out of the measured passes.
    T_HTML_vDrawHtmlView(screen, &spec);
    const HTML_BROWSER_INFO* b = T_HTML_psBrowser();
    const size_t rowBytes = (size_t)b->s32ScreenBitmapWidth * 2;
    std::vector<U8> src(rowBytes * 480, 1), dst(rowBytes * 480, 2);
    double ours = 0, ref = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        T_HTML_vDrawHtmlView(screen, &spec);
        auto t1 = Clock::now();
        for (int r = 0; r < 480; r++) memcpy(&dst[r * rowBytes], &src[r * rowBytes], rowBytes);
        // dst is never read, so this keeps the compiler from removing the copies.
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        ours += a;
        ref += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
    }
    G_BUFFERS_vFreeBitmap(screen);
    state.counters["vs_memcpy"] = ours > 0 ? ref / ours : 0;
}
BENCHMARK(BM_PilotBookPaneCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

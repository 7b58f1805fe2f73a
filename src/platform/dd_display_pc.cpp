/*
 * Acts as a frame-buffer device whose pages lie in ordinary memory. The table at the end hands out
 * the open, ioctl, map and refresh functions; a pan checks the requested offset, records the page
 * and passes a copy to the presenter. The presenter's own thread draws the newest copy in an SDL
 * window, writes it as a screenshot, or both. Mapping must come before the first pan, since it
 * creates the memory and starts the presenter. Memory, state and thread last until the process
 * ends.
 */
#include "platform/dd_display_pc.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <errno.h>
#include <linux/omapfb.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "graphics/g_png.h"
#include "runtime/l_log.h"

namespace {

constexpr U32 kWidth = 800, kHeight = 480, kLineLength = kWidth * 2;
// 800 pixels of two bytes make a line of 1600 bytes, and 480 lines make a page of 768000.
constexpr U32 kPageBytes = kLineLength * kHeight;
// Stands for a descriptor; every request on it goes to the functions below.
constexpr int kFd = 0x5E5E;

// Shows presented frames and writes screenshots on a thread of its own, so that a present
// costs the caller one page copy at most.
struct Presenter {
    // Guards frame, seq and screenshot; window is set before the thread starts and stays as it is.
    std::mutex lock;
    std::condition_variable wake;
    std::vector<U16> frame = std::vector<U16>(kWidth * kHeight);
    // Counts the frames offered. The thread compares it with the last number it handled, so frames
    // that arrive faster than it draws collapse into the newest.
    U64 seq = 0;
    bool window = false;
    std::string screenshot;  // empty: none; follows the environment at each open
};

struct State {
    struct fb_var_screeninfo var;
    U8* memory = nullptr;
    size_t size = 0;
    // The page number and the counters are atomic because their getters take no lock.
    std::atomic<S32> visible{-1};
    std::atomic<U32> pans{0};
    std::atomic<U32> vsyncs{0};
    std::atomic<Presenter*> presenter{nullptr};  // none when headless without screenshots
};

// Never destroyed: the presenter thread may still run while the process ends.
State* s_state = new State();
// The window's thread loads this for each key event, so the hook may be set or cleared while the
// window is open.
std::atomic<DD_DISPLAY_PC_KEY_HOOK> s_keyHook{nullptr};

bool envSet(const char* name) {
    const char* v = getenv(name);
    // A variable that is set but empty counts as not set.
    return v && *v;
}

void writeScreenshot(const std::string& path, const std::vector<U16>& frame) {
    // Written beside the target and renamed, so that a reader never sees half a file.
    const std::string tmp = path + ".tmp";
    if (G_PNG_bWriteRGB565(tmp.c_str(), frame.data(), kWidth, kHeight, kWidth))
        rename(tmp.c_str(), path.c_str());
    else
        unlink(tmp.c_str());
}

// SDL and the many libraries behind it are loaded only when a window is opened: a headless run
// (the unit's own case) does not pay for them at start-up.
struct Sdl {
    decltype(&SDL_Init) Init = nullptr;
    decltype(&SDL_GetError) GetError = nullptr;
    decltype(&SDL_CreateWindow) CreateWindow = nullptr;
    decltype(&SDL_CreateRenderer) CreateRenderer = nullptr;
    decltype(&SDL_CreateTexture) CreateTexture = nullptr;
    decltype(&SDL_UpdateTexture) UpdateTexture = nullptr;
    decltype(&SDL_RenderClear) RenderClear = nullptr;
    decltype(&SDL_RenderCopy) RenderCopy = nullptr;
    decltype(&SDL_RenderPresent) RenderPresent = nullptr;
    decltype(&SDL_PollEvent) PollEvent = nullptr;

    // The library is never unloaded, so the pointers stay valid for the rest of the run. A single
    // missing function makes the load fail, which spares the callers a null test on each one.
    bool load() {
        void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            log_me("display window unavailable: %s", dlerror());
            return false;
        }
        bool ok = true;
        auto get = [&](auto& fn, const char* name) {
            // The field's own type, taken from SDL's declaration, supplies the cast, so only the
            // name must match the field.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            ok = ok && fn;
        };
        get(Init, "SDL_Init");
        get(GetError, "SDL_GetError");
        get(CreateWindow, "SDL_CreateWindow");
        get(CreateRenderer, "SDL_CreateRenderer");
        get(CreateTexture, "SDL_CreateTexture");
        get(UpdateTexture, "SDL_UpdateTexture");
        get(RenderClear, "SDL_RenderClear");
        get(RenderCopy, "SDL_RenderCopy");
        get(RenderPresent, "SDL_RenderPresent");
        get(PollEvent, "SDL_PollEvent");
        if (!ok) log_me("display window unavailable: SDL lacks a function");
        return ok;
    }
};

struct Window {
    Sdl sdl;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;

    // On failure the presenter carries on without a window and can still write screenshots.
    bool open() {
        if (!sdl.load()) return false;
        if (sdl.Init(SDL_INIT_VIDEO) != 0) {
            log_me("display window unavailable: %s", sdl.GetError());
            return false;
        }
        window =
            sdl.CreateWindow("tessix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
        // Each step runs only if the one before it gave an object, so the test of texture below
        // covers window, renderer and texture together.
        if (window) renderer = sdl.CreateRenderer(window, -1, 0);
        if (renderer)
            texture = sdl.CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, kWidth,
                                        kHeight);
        if (!texture) {
            log_me("display window unavailable: %s", sdl.GetError());
            return false;
        }
        return true;
    }

    void show(const std::vector<U16>& frame) {
        // The pitch is in bytes, not pixels, hence kLineLength.
        sdl.UpdateTexture(texture, nullptr, frame.data(), kLineLength);
        sdl.RenderClear(renderer);
        sdl.RenderCopy(renderer, texture, nullptr, nullptr);
        sdl.RenderPresent(renderer);
    }

    void pumpEvents() {
        SDL_Event e;
        while (sdl.PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                // Closing the window ends the run as a termination signal does.
                kill(getpid(), SIGTERM);
            } else if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && !e.key.repeat) {
                // Autorepeat is dropped by the condition above, so a held key gives one press and
                // one release. The hook is loaded once, so clearing it meanwhile cannot turn the
                // call into one through a null pointer.
                if (DD_DISPLAY_PC_KEY_HOOK hook = s_keyHook.load())
                    hook((S32)e.key.keysym.sym, e.type == SDL_KEYDOWN ? TRUE : FALSE);
            }
        }
    }
};

// The window is created, drawn and polled on this one thread, as SDL expects events to be handled
// where video was initialised.
void presenterLoop(Presenter* p) {
    using Clock = std::chrono::steady_clock;
    Window win;
    const bool haveWindow = p->window && win.open();
    std::vector<U16> frame(kWidth * kHeight);
    // The numbers of the last frame handled and the last one saved. They start at 0 like seq, so
    // nothing is drawn or written before the first offer.
    U64 shown = 0, written = 0;
    // Set two seconds back so that the first frame can be saved without a delay.
    Clock::time_point lastWrite = Clock::now() - std::chrono::seconds(2);
    std::string screenshot;
    for (;;) {
        U64 seq;
        {
            std::unique_lock<std::mutex> g(p->lock);
            // Wake for a new frame, for a screenshot that waits for its second, or to pump events.
            const auto tick = haveWindow ? std::chrono::milliseconds(10) : std::chrono::milliseconds(1000);
            p->wake.wait_for(g, tick, [&] { return p->seq != shown; });
            seq = p->seq;
            // Copying under the lock lets the drawing and the PNG encoding below run without
            // holding up offer.
            if (seq != shown || seq != written) frame = p->frame;
            screenshot = p->screenshot;
        }
        if (haveWindow) {
            if (seq != shown) win.show(frame);
            win.pumpEvents();
        }
        // This advances without a window too; otherwise the wait's condition would stay true and
        // the loop would spin.
        shown = seq;
        // With frames at 0.0, 0.3 and 0.6 s and a window open, the first is saved at once and the
        // third at about 1.0 s; the second is skipped. Without a window the longer tick can delay
        // the third further.
        if (!screenshot.empty() && seq != written && Clock::now() - lastWrite >= std::chrono::seconds(1)) {
            writeScreenshot(screenshot, frame);
            written = seq;
            lastWrite = Clock::now();
        }
    }
}

// Each open follows the environment: a later open may ask for screenshots, or for none. A window,
// once open, stays.
void startPresenter() {
    const char* mode = getenv("TESSIX_DISPLAY");
    const bool headless = mode && strcmp(mode, "none") == 0;
    const bool window = !headless && (envSet("DISPLAY") || envSet("WAYLAND_DISPLAY"));
    const char* shot = getenv("TESSIX_SCREENSHOT");
    const std::string screenshot = shot ? shot : "";
    // A presenter that already runs only gets the new screenshot path; whether it has a window was
    // settled when it started.
    if (Presenter* p = s_state->presenter.load()) {
        std::lock_guard<std::mutex> g(p->lock);
        p->screenshot = screenshot;
        return;
    }
    // No thread is started when there is nothing to show or write, and offer then returns at once.
    if (!window && screenshot.empty()) return;
    Presenter* p = new Presenter();
    p->window = window;
    p->screenshot = screenshot;
    // The pointer is published after the fields are filled, because offer may use the presenter as
    // soon as it sees it.
    s_state->presenter = p;
    std::thread(presenterLoop, p).detach();
}

void offer(const U8* page) {
    Presenter* p = s_state->presenter.load();
    if (!p) return;
    {
        std::lock_guard<std::mutex> g(p->lock);
        // The presenter works from this copy, so the caller may draw on the page again as soon as
        // offer returns.
        memcpy(p->frame.data(), page, kPageBytes);
        p->seq++;
    }
    // Notifying after the lock is released lets the woken thread take it straight away.
    p->wake.notify_one();
}

int pcOpen(const char*) {
    struct fb_var_screeninfo& v = s_state->var;
    memset(&v, 0, sizeof v);
    v.xres = v.xres_virtual = kWidth;
    v.yres = v.yres_virtual = kHeight;
    v.bits_per_pixel = 16;
    // Each triple is bit offset, length and bit order: red lies in bits 11 to 15, so 0xF800 is
    // pure red. This must agree with the RGB565 format of the window's texture and of the PNG
    // writer.
    v.red = {11, 5, 0};
    v.green = {5, 6, 0};
    v.blue = {0, 5, 0};
    // The counts describe this opening of the device.
    s_state->visible = -1;
    s_state->pans = 0;
    s_state->vsyncs = 0;
    return kFd;
}

int pcIoctl(int fd, unsigned long request, void* arg) {
    if (fd != kFd) {
        errno = EBADF;
        return -1;
    }
    State& s = *s_state;
    switch (request) {
        case FBIOGET_FSCREENINFO: {
            auto* fix = static_cast<struct fb_fix_screeninfo*>(arg);
            memset(fix, 0, sizeof *fix);
            // The structure was cleared just before, so stopping one byte short keeps the name
            // terminated.
            strncpy(fix->id, "tessix memory", sizeof fix->id - 1);
            fix->smem_len = kLineLength * kHeight * OMAPFB_PAGES;
            fix->type = FB_TYPE_PACKED_PIXELS;
            fix->visual = FB_VISUAL_TRUECOLOR;
            fix->line_length = kLineLength;
            return 0;
        }
        case FBIOGET_VSCREENINFO:
            memcpy(arg, &s.var, sizeof s.var);
            return 0;
        case FBIOPUT_VSCREENINFO: {
            const auto* v = static_cast<const struct fb_var_screeninfo*>(arg);
            // The resolution is fixed; a caller may change only how many lines, up to the mapped
            // pages, it can pan over.
            if (v->xres != kWidth || v->yres != kHeight || v->yres_virtual > kHeight * OMAPFB_PAGES) {
                errno = EINVAL;
                return -1;
            }
            s.var = *v;
            return 0;
        }
        case FBIOPAN_DISPLAY: {
            const auto* v = static_cast<const struct fb_var_screeninfo*>(arg);
            if (v->yoffset + kHeight > s.var.yres_virtual || v->yoffset % kHeight != 0 || !s.memory) {
                errno = EINVAL;
                return -1;
            }
            s.var.xoffset = v->xoffset;
            s.var.yoffset = v->yoffset;
            const S32 page = (S32)(v->yoffset / kHeight);
            s.visible = page;
            s.pans++;
            offer(s.memory + (size_t)page * kPageBytes);
            return 0;
        }
        case FBIO_WAITFORVSYNC:
            s.vsyncs++;
            return 0;
        case OMAPFB_GET_COLOR_KEY:
            memset(arg, 0, sizeof(struct omapfb_color_key));
            return 0;
        case OMAPFB_SET_COLOR_KEY:
            return 0;
        default:
            // The answer a kernel driver gives to a request it does not know.
            errno = ENOTTY;
            return -1;
    }
}

void* pcMap(size_t length, int fd) {
    if (fd != kFd || length > (size_t)kLineLength * kHeight * OMAPFB_PAGES) return nullptr;
    // The full set of pages is mapped whatever length asks for, and later calls return the same
    // address with the last pictures still in it.
    if (!s_state->memory) {
        // Fresh anonymous pages read as zero and cost nothing until drawn on: clearing four
        // pages up front faulted all of them in before the first picture.
        void* m = mmap(nullptr, (size_t)kLineLength * kHeight * OMAPFB_PAGES, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) return nullptr;
        s_state->memory = static_cast<U8*>(m);
    }
    // Runs at each map, which is how a later opening picks up a changed environment.
    startPresenter();
    s_state->size = length;
    return s_state->memory;
}

// The pages stay: nothing may scan out freed memory.
int pcUnmap(void*, size_t) {
    return 0;
}
// Pages and presenter outlive the close; the next open resets the screen settings and the
// counters.
int pcClose(int) {
    return 0;
}

void pcRefresh(const U8* page, U32) {
    // Offers the page again without touching the visible page or the pan count.
    if (s_state->memory) offer(page);
}

const OMAPFB_DEVICE kStandIn = {pcOpen, pcIoctl, pcMap, pcUnmap, pcClose, pcRefresh, 0};

}  // namespace

const OMAPFB_DEVICE* DD_DISPLAY_PC_pDevice(void) {
    return &kStandIn;
}

void DD_DISPLAY_PC_vSetKeyHook(DD_DISPLAY_PC_KEY_HOOK pfnHook) {
    s_keyHook = pfnHook;
}

S32 DD_DISPLAY_PC_s32VisiblePage(void) {
    return s_state->visible;
}
U32 DD_DISPLAY_PC_u32PanCount(void) {
    return s_state->pans;
}
U32 DD_DISPLAY_PC_u32VsyncCount(void) {
    return s_state->vsyncs;
}

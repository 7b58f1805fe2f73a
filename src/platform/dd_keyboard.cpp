#include "platform/dd_keyboard.h"

#include <SDL2/SDL_keycode.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <pthread.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "platform/dd_display_pc.h"
#include "platform/dd_path.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_utils.h"

static_assert(DKEY_NUM_KEYS <= 32, "one bit per key");

const U8 dev_key_codes[DKEY_NUM_KEYS] = {46, 50, 30, 28, 106, 103, 36, 18, 24, 105, 108, 23, 49};

namespace {

// One bit per raw key, written by the reader thread and the display window, read by the keyboard
// task in one load so that a scan never sees half of a chord.
std::atomic<U32> s_keys{0};
std::atomic<bool> s_bReading{false};  // the reader thread runs
std::atomic<SEMA> s_wakeSema{0};      // signalled when a key changes
const char devname[] = "/dev/input/event6";

// The "fake_key" switch: released 250 ms, pressed 100 ms, over and over.
const U32 fk_timeouts[2] = {250, 100};
U64 fk_lasttime = 200;
BOOLEAN fk_currstate = 0;

// The window's keys: letters for the named keys, arrows for the cursor pad.
struct PcKey {
    S32 sdl;
    U32 raw;
};
const PcKey kPcKeys[] = {
    {SDLK_p, DKEY_POWER},
    {SDLK_m, DKEY_MENU},
    {SDLK_ESCAPE, DKEY_EXIT},
    {SDLK_BACKSPACE, DKEY_EXIT},
    {SDLK_v, DKEY_VIEW},
    {SDLK_PLUS, DKEY_ZOOM_IN},
    {SDLK_EQUALS, DKEY_ZOOM_IN},
    {SDLK_KP_PLUS, DKEY_ZOOM_IN},
    {SDLK_PAGEUP, DKEY_ZOOM_IN},
    {SDLK_MINUS, DKEY_ZOOM_OUT},
    {SDLK_KP_MINUS, DKEY_ZOOM_OUT},
    {SDLK_PAGEDOWN, DKEY_ZOOM_OUT},
    {SDLK_k, DKEY_MARK},
    {SDLK_g, DKEY_GOTO},
    {SDLK_i, DKEY_INFO},
    {SDLK_UP, DKEY_CURSOR_UP},
    {SDLK_DOWN, DKEY_CURSOR_DOWN},
    {SDLK_LEFT, DKEY_CURSOR_LEFT},
    {SDLK_RIGHT, DKEY_CURSOR_RIGHT},
};

// Sets the keys of mask to the state of the same bits in value; wakes the task on a change.
void setKeys(U32 mask, U32 value) {
    U32 old = s_keys.load();
    while (!s_keys.compare_exchange_weak(old, (old & ~mask) | (value & mask))) {
    }
    if ((old & mask) == (value & mask)) return;
    if (const SEMA s = s_wakeSema.load()) L_SEMA_Signal(s);
}

void setKey(U32 raw, BOOLEAN pressed) {
    setKeys(1u << raw, pressed ? 1u << raw : 0u);
}

// True when another record can be read without waiting.
bool moreToRead(int fd) {
    struct pollfd p = {fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

// Reads one whole record; false at end of file or on an error other than an interruption.
bool readRecord(int fd, struct input_event* ev) {
    size_t got = 0;
    auto* p = reinterpret_cast<char*>(ev);
    while (got < sizeof *ev) {
        const ssize_t n = read(fd, p + got, sizeof *ev - got);
        if (n > 0) {
            got += (size_t)n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

void* DD_KEYBOARD_vThread(void*) {
    L_UTILS_vSetRealtime("key thread", 98);
    pthread_detach(pthread_self());
    show_linux_priority("key thread");
    const std::string path = DD_PATH_sDevicePath(devname);
    for (;;) {
        int fd;
        do {
            fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            log_me("%s: %s", path.c_str(), strerror(errno));
            s_bReading = false;
            return nullptr;
        }
        struct stat st;
        const bool fifo = fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
        // A packet's key changes (up to its SYN_REPORT) are applied together; a writer that sends
        // no SYN_REPORT has its records applied once nothing more is waiting.
        struct input_event ev;
        U32 mask = 0, value = 0;
        while (readRecord(fd, &ev)) {
            if (ev.type == EV_KEY && (ev.value == 0 || ev.value == 1)) {
                for (U32 i = 0; i < DKEY_NUM_KEYS; i++) {
                    if (dev_key_codes[i] != ev.code) continue;
                    mask |= 1u << i;
                    value = ev.value ? value | 1u << i : value & ~(1u << i);
                }
            }
            const bool report = ev.type == EV_SYN && ev.code == SYN_REPORT;
            if (mask != 0 && (report || !moreToRead(fd))) {
                setKeys(mask, value);
                mask = value = 0;
            }
        }
        if (mask != 0) setKeys(mask, value);
        log_me("%s closed", path.c_str());
        close(fd);
        if (!fifo) break;
        // The PC's key device is a FIFO whose writer went away: what it held is let go, and the
        // next writer is read (the open waits for it).
        setKeys(~0u, 0);
    }
    // Gone before the device is let go: a later start opens it again.
    s_bReading = false;
    return nullptr;
}

void pcHook(S32 s32KeyCode, BOOLEAN bPressed) {
    DD_KEYBOARD_vPcKey(s32KeyCode, bPressed);
}

}  // namespace

void DD_KEYBOARD_vInit(void) {
    bool idle = false;
    if (!s_bReading.compare_exchange_strong(idle, true)) return;
    s_keys = 0;
    DD_DISPLAY_PC_vSetKeyHook(pcHook);
    if (!L_UTILS_threadCreateSimpleThread("keyboard", DD_KEYBOARD_vThread, nullptr)) s_bReading = false;
}

void DD_KEYBOARD_vGetState(BOOLEAN* pbList) {
    if (opt_fakekey < DKEY_NUM_KEYS) {
        const U64 now = L_CLOCK_qwGetTimeInMillis();
        if (now > fk_lasttime) {
            fk_currstate = !fk_currstate;
            // Polled, so no wake.
            if (fk_currstate) {
                s_keys.fetch_or(1u << opt_fakekey);
            } else {
                s_keys.fetch_and(~(1u << opt_fakekey));
            }
            fk_lasttime = now + fk_timeouts[fk_currstate];
        }
    }
    const U32 keys = s_keys.load();
    for (U32 i = 0; i < DKEY_NUM_KEYS; i++) pbList[i] = (keys >> i) & 1u;
}

void DD_KEYBOARD_vPhasedScan(void) {}

void DD_KEYBOARD_vSetWakeSema(SEMA sema) {
    s_wakeSema = sema;
}

BOOLEAN DD_KEYBOARD_bNeedsPolling(void) {
    return opt_fakekey < DKEY_NUM_KEYS;
}

void DD_KEYBOARD_vPcKey(S32 s32KeyCode, BOOLEAN bPressed) {
    for (const PcKey& k : kPcKeys) {
        if (k.sdl == s32KeyCode) setKey(k.raw, bPressed ? 1 : 0);
    }
}

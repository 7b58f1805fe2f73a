#include "platform/h_tone.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "platform/dd_path.h"
#include "runtime/h_tick.h"
#include "runtime/l_log.h"

namespace {
int s_nHandle = -1;
S32 s_s32Hertz = 0;         // the tone sounding, for the log
U32 s_u32StartMs = 0;       // when it started
BOOLEAN s_bLogged = FALSE;  // the buzzer is a plain file: log each tone
std::atomic<H_TONE_HOOK*> s_pHook{nullptr};
}  // namespace

void H_TONE_vInit(void) {}

void H_TONE_vSetHook(H_TONE_HOOK* pHook) {
    s_pHook = pHook;
}

void H_TONE_vStartTone(float frequency) {
    if (!opt_notone) {
        if (H_TONE_HOOK* hook = s_pHook) hook(frequency);
        if (s_nHandle < 0) {
            s_nHandle = open(DD_PATH_sDevicePath("/dev/buzzer0").c_str(), O_WRONLY | O_CLOEXEC);
            if (s_nHandle <= 0) {
                if (s_nHandle == 0) close(s_nHandle);
                s_nHandle = open(DD_PATH_sDevicePath("/dev/buzzer").c_str(), O_WRONLY | O_CLOEXEC);
            }
        }
    }
    if (s_nHandle < 0) return;
    const S32 hertz = (S32)frequency;
    struct stat st;
    // A plain file stands for the buzzer on a PC: it keeps the last tone, and the log tells it.
    s_bLogged = fstat(s_nHandle, &st) == 0 && S_ISREG(st.st_mode);
    if (s_bLogged) lseek(s_nHandle, 0, SEEK_SET);
    s_s32Hertz = hertz;
    s_u32StartMs = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (write(s_nHandle, &hertz, sizeof hertz) < 0) {
        // A buzzer that refuses stays silent.
    }
}

void H_TONE_vStopTone(void) {
    if (!opt_notone)
        if (H_TONE_HOOK* hook = s_pHook) hook(0.0f);
    if (s_nHandle < 0) return;
    close(s_nHandle);
    s_nHandle = -1;
    if (s_bLogged)
        log_me("buzzer: %d Hz for %u ms", (int)s_s32Hertz,
               (unsigned)(H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - s_u32StartMs));
}

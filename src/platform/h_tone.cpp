#include "platform/h_tone.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dd_path.h"
#include "runtime/l_log.h"

namespace {
int s_nHandle = -1;
}  // namespace

void H_TONE_vInit(void) {}

void H_TONE_vStartTone(float frequency) {
    if (!opt_notone && s_nHandle < 0) {
        s_nHandle = open(DD_PATH_sDevicePath("/dev/buzzer0").c_str(), O_WRONLY | O_CLOEXEC);
        if (s_nHandle <= 0) {
            if (s_nHandle == 0) close(s_nHandle);
            s_nHandle = open(DD_PATH_sDevicePath("/dev/buzzer").c_str(), O_WRONLY | O_CLOEXEC);
        }
    }
    if (s_nHandle < 0) return;
    const S32 hertz = (S32)frequency;
    struct stat st;
    // A plain file stands for the buzzer on a PC: it keeps the last tone, and the log tells it.
    if (fstat(s_nHandle, &st) == 0 && S_ISREG(st.st_mode)) {
        lseek(s_nHandle, 0, SEEK_SET);
        log_me("buzzer: %d Hz", (int)hertz);
    }
    if (write(s_nHandle, &hertz, sizeof hertz) < 0) {
        // A buzzer that refuses stays silent.
    }
}

void H_TONE_vStopTone(void) {
    if (s_nHandle < 0) return;
    close(s_nHandle);
    s_nHandle = -1;
}

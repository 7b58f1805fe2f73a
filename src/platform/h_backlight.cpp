/*
 * Turns a brightness level from 0 to 10 into a sysfs write and keeps the chosen level in the
 * setting "SBAK". Set-up registers the display task's mailbox for that setting and writes the
 * first brightness itself. After that, stepping and restoring change only the setting; the screen
 * follows when H_BACKLIGHT_vChangeIntensity is called with the new level.
 */
#include "platform/h_backlight.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>

#include "platform/dd_path.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "texts/u_text_view.h"

namespace {

struct BACKLIGHT_LEVELS {
    int analog;
    int digital;
};

// Indexed by level, so it needs an entry for each level up to DISPLAY_BACKLIGHT_MAX. Only the
// digital column is written: level 6 gives 75, and level 0 still gives 1.
const BACKLIGHT_LEVELS s_nBacklightLevels[DISPLAY_BACKLIGHT_MAX + 1] = {
    {1, 1},   {2, 2},     {4, 4},     {10, 10},   {25, 25},   {50, 50},
    {75, 75}, {113, 113}, {150, 150}, {200, 200}, {250, 250},
};

constexpr const char* BRIGHTNESS_DIGITAL = "/sys/class/backlight/pwm-backlight/brightness";
constexpr const char* BACKLIGHT_PWM_RUN = "/sys/class/pwm/ehrpwm.2:0/run";
constexpr const char* REVISION_BITS = "/sys/module/board_quenlor/parameters/system_id";
constexpr U32 kLowestRestoredLevel = 5;
constexpr U32 kIceLevel = 7;

int s_nRevisionBits = 0;
// Starts at full brightness, so a restore with no earlier save writes 10.
std::atomic<U32> s_BacklightLevelSaved{DISPLAY_BACKLIGHT_MAX};

// A missing sysfs file is skipped.
void writeFile(const char* path, const char* text, size_t length) {
    // Without O_CREAT a missing file is not created.
    const int fd = open(DD_PATH_sDevicePath(path).c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return;
    if (write(fd, text, length) < 0) {
        // Nothing to do: the brightness stays as it was.
    }
    close(fd);
}

int readRevisionBits() {
    const int fd = open(DD_PATH_sDevicePath(REVISION_BITS).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    // One byte more than is read, so the text stays zero-terminated for atoi.
    char text[5] = {};
    const ssize_t n = read(fd, text, 4);
    close(fd);
    return n > 0 ? atoi(text) : 0;
}

BOOLEAN iceModel() {
    BOOLEAN bIce = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SICE"), &bIce);
    return bIce;
}

}  // namespace

void H_BACKLIGHT_vSetup(MBOX mailbox) {
    s_nRevisionBits = readRevisionBits();
    log_me("pmp %s:%d Revision bits = 0x%08x", "h_backlight", __LINE__, (unsigned)s_nRevisionBits);
    const U32 initial = iceModel() ? kIceLevel : DISPLAY_BACKLIGHT_MAX;
    H_DATABASE_bUpdateEverythingU32(FCC("SBAK"), initial, P_DEFAULT_SETTING, D_UNKNOWN, Light, DB_NO_TIMEOUT);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SBAK"), mailbox, TRUE, FALSE, FALSE);
    U32 level = 0;
    BOOLEAN bValid = FALSE;
    if (H_DATABASE_bFetchU32(FCC("SBAK"), &level, &bValid) && bValid) {
        // A dark screen at power-up would look like a dead unit.
        if (level <= DISPLAY_BACKLIGHT_4) level = kLowestRestoredLevel;
        H_BACKLIGHT_vChangeIntensity(level);
        // The raised level goes back into the setting so that later steps count from what is
        // shown: a stored 2 becomes 5, brightness 50, and one step up gives 6.
        H_DATABASE_bUpdateValueU32(FCC("SBAK"), level, P_NORMAL);
    } else {
        H_BACKLIGHT_vChangeIntensity(initial);
    }
}

void H_BACKLIGHT_vChangeIntensity(U32 level) {
    if (level > DISPLAY_BACKLIGHT_MAX) return;
    char text[16];
    const int n = snprintf(text, sizeof text, "%d", s_nBacklightLevels[level].digital);
    writeFile(BRIGHTNESS_DIGITAL, text, (size_t)n);
}

void H_BACKLIGHT_vEnableDisableBacklight(BOOLEAN bOn) {
    // Only the value 1 switches on; any other writes "0".
    writeFile(BACKLIGHT_PWM_RUN, bOn == 1 ? "1" : "0", 1);
}

// The sum is clamped to the range: level 9 with amount 3 gives 10. A step outwards from either end
// writes nothing and returns FALSE.
BOOLEAN H_BACKLIGHT_bChange(S32 amount) {
    U32 level = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("SBAK"), &level, &bValid) || !bValid || amount == 0) return FALSE;
    S32 next;
    if (amount < 0) {
        if (level == 0) return FALSE;
        next = (S32)level + amount < 0 ? 0 : (S32)level + amount;
    } else {
        if (level >= DISPLAY_BACKLIGHT_MAX) return FALSE;
        next = (S32)level + amount > (S32)DISPLAY_BACKLIGHT_MAX ? (S32)DISPLAY_BACKLIGHT_MAX
                                                                : (S32)level + amount;
    }
    H_DATABASE_bUpdateValueU32(FCC("SBAK"), (U32)next, P_NORMAL);
    return TRUE;
}

void H_BACKLIGHT_vSave(void) {
    U32 level = 0;
    BOOLEAN bValid = FALSE;
    if (H_DATABASE_bFetchU32(FCC("SBAK"), &level, &bValid) && bValid) s_BacklightLevelSaved = level;
}

void H_BACKLIGHT_vRestore(void) {
    H_DATABASE_bUpdateValueU32(FCC("SBAK"), s_BacklightLevelSaved.load(), P_NORMAL);
}

void H_BACKLIGHT_vProcessRevisionBits(U32) {}

/*
 * Runs the one-time platform set-up: it hands palettes to the icon and raster layers, starts the
 * card slots, adds the fonts and calls the chart steps held in s_steps. H_PLATFORM_vSetChartSteps
 * must fill that record before H_PLATFORM_vSetup reads it. With TESSIX_ROOT set off the unit, the
 * set-up first writes small files in place of the devices.
 */
#include "platform/h_platform.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/raster/gl_standard_fonts.h"
#include "graphics/raster/gp_gl.h"
#include "platform/dd_path.h"
#include "platform/dd_sd.h"
#include "runtime/l_log.h"

namespace {

H_PLATFORM_CHART_STEPS s_steps = {};

// Plausible readings: 12.8 V on the supply, about 17 ºC at both temperature inputs.
constexpr U16 kBatteryReading = 2130;
constexpr U16 kTemperatureReading = 2407;

void standIn(const char* path, const std::string& content) {
    const std::string file = DD_PATH_sDevicePath(path);
    std::error_code ec;
    // symlink_status looks at the entry itself, so even a dangling link counts as existing and is
    // not written through. A path whose state cannot be read is left alone too.
    if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found) return;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    std::ofstream(file, std::ios::binary) << content;
}

// Lowest byte first: 2130 is 0x0852, so two bytes give 0x52, then 0x08.
std::string le(U32 value, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; i++) s += (char)(value >> (8 * i));
    return s;
}

void createStandIns() {
    const char* root = getenv("TESSIX_ROOT");
    if (!root || !*root || DD_PATH_bOnDevice()) return;
    standIn("/dev/ainput0", le(kBatteryReading, 2));
    standIn("/dev/ainput1", le(kTemperatureReading, 2));
    standIn("/dev/ainput2", le(kTemperatureReading, 2));
    standIn("/dev/paddlewheel", le(0, 4));
    standIn("/dev/buzzer0", "");
    standIn("/sys/class/backlight/pwm-backlight/brightness", "250");
    standIn("/sys/class/pwm/ehrpwm.2:0/run", "1");
    standIn("/sys/module/board_quenlor/parameters/system_id", "0");
}

}  // namespace

void H_PLATFORM_vSetChartSteps(const H_PLATFORM_CHART_STEPS* pSteps) {
    // The record is copied, so the caller's need not outlive the call; null clears all three
    // steps.
    s_steps = pSteps ? *pSteps : H_PLATFORM_CHART_STEPS{};
}

void H_PLATFORM_vSetup(void) {
    createStandIns();
    G_ICON_vSetIconPalette(gCOLOR_pcolColorTable + COLOR_ICON_PALETTE_INDEX);
    DD_SD_vInit();
    if (s_steps.pfnInitChartCache) s_steps.pfnInitChartCache();
    gr_SetColorPalette(gCOLOR_pcolColorTable + COLOR_RASTER_PALETTE_INDEX);
    gr_AddStandardFonts();
    if (s_steps.pfnInstallPatternsAndBitmaps) s_steps.pfnInstallPatternsAndBitmaps();
    if (s_steps.pfnInitImageToolkit) s_steps.pfnInitImageToolkit();
    if (!s_steps.pfnInitChartCache || !s_steps.pfnInstallPatternsAndBitmaps || !s_steps.pfnInitImageToolkit)
        log_me("platform: chart set-up steps missing");
}

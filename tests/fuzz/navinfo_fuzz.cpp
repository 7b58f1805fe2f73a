// The chart object info window's line store and names from outside: narrow and two-byte texts of
// any bytes appended (wrapped), looked up and replaced, AIS target records of any content listed as
// vessel lines, photo folders and numbers and pilot-book page names as a card gives them, with the
// list drawn after each step. The input: byte 0 bit 0 selects a two-byte language; then steps
// (value % 7: append with a label, append without, exists, replace, vessel, photo, pilot page),
// each followed by its lengths and bytes. The store must stay within 286 lines of 90-byte texts.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/u_wstring.h"
#include "fixtures/test_runtime.h"
#include "fuzz_input.h"
#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "navscreens/t_nav_info_priv.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "sensors/u_ais.h"

namespace {

struct Setting {
    std::vector<U32> pixels;
    BITMAP bitmap;
    std::string root;
    Setting() : pixels(400 * 480) {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        G_TRUETYPE_bInit();
        G_BUFFERS_pCreateBitmap(800, 480, &bitmap, pixels.data());
        char dir[] = "/tmp/navinfo_fuzz_XXXXXX";
        root = mkdtemp(dir) ? dir : "/nonexistent";
        setenv("TESSIX_ROOT", root.c_str(), 1);
        // A card with a photo folder whose one file is no picture.
        std::filesystem::create_directories(root + "/mnt/mmc0/p");
        std::ofstream(root + "/mnt/mmc0/p/12.jpg") << "not a picture";
        H_DATABASE_bUpdateValueBoolean(FCC("CSD0"), TRUE, P_NORMAL);
        H_DATABASE_bUpdateValueBoolean(FCC("CSD1"), TRUE, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SITF"), 3, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SIDF"), 1, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("SLTZ"), 0, P_NORMAL);
        H_DATABASE_bUpdateValueBoolean(FCC("SDST"), FALSE, P_NORMAL);
    }
    ~Setting() {
        std::error_code e;
        if (root.rfind("/tmp/navinfo_fuzz_", 0) == 0) std::filesystem::remove_all(root, e);
    }
};

// A text of the next n bytes, ended for either width (and for an odd count).
std::vector<char> text(const uint8_t*& data, size_t& size) {
    const size_t n = std::min<size_t>(take<U8>(data, size), size);
    std::vector<char> t(n + 4, 0);
    memcpy(t.data(), data, n);
    data += n, size -= n;
    return t;
}

void check() {
    if (s_Info.nCount > NAV_INFO_MAX_LINES) abort();
    for (U32 i = 0; i < s_Info.nCount; i++) {
        for (const char* s : {s_Info.sLine[i], s_Info.sLineLeft[i]}) {
            // Every stored text ends within its copy.
            if (s && (s[NAV_INFO_LINE_BYTES - 1] != 0 || s[NAV_INFO_LINE_BYTES - 2] != 0)) abort();
        }
    }
}

void language(bool wide) {
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), wide ? 22 : 0, P_NORMAL);
    U_WSTRING_vUpdateCurrentLanguage();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    language(take<U8>(data, size) & 1);
    T_NAV_INFO_vSetup(FALSE, TRUE);
    for (int step = 0; size > 0 && step < 64; step++) {
        const U8 op = take<U8>(data, size) % 7;
        switch (op) {
            case 0:
            case 1: {
                const U32 indent = take<U8>(data, size) % 4;
                std::vector<char> label = text(data, size), value = text(data, size);
                T_NAV_INFO_bAddChartInfoLine(op == 0 ? label.data() : nullptr, value.data(), FALSE, indent);
                break;
            }
            case 2: {
                std::vector<char> t = text(data, size);
                T_NAV_INFO_bLineExists(t.data());
                break;
            }
            case 3: {
                std::vector<char> a = text(data, size), b = text(data, size);
                T_NAV_INFO_bReplaceLine(a.data(), b.data(), FALSE);
                break;
            }
            case 4: {
                ais_DeviceInfo d;
                memset(&d, 0, sizeof d);
                const size_t m = std::min(size, sizeof d);
                memcpy(&d, data, m);
                data += m, size -= m;
                d.aisInfo.NavStatus = (enNavStatus)(d.aisInfo.NavStatus % 16);
                d.aisInfo.PosAccuracy = (enPosAccuracy)(d.aisInfo.PosAccuracy & 1);
                T_NAV_INFO_vFillVessel(&d);
                break;
            }
            case 5: {
                std::vector<char> folder = text(data, size), prefix = text(data, size);
                T_NAV_INFO_vReset(P_NORMAL);
                T_NAV_INFO_vSetup(TRUE, TRUE);
                T_NAV_INFO_bLoadPhoto(folder.data(), prefix.data());
                T_NAV_INFO_vReset(P_NORMAL);
                T_NAV_INFO_vSetup(FALSE, TRUE);
                break;
            }
            default: {
                std::vector<char> name = text(data, size);
                char path[127];
                if (T_NAV_INFO_bPilotBookPath(name.data(), path, sizeof path) &&
                    (strstr(path, "/../") || strlen(path) >= sizeof path))
                    abort();
                break;
            }
        }
        check();
        T_NAV_INFO_vRender(&s.bitmap, nullptr);
    }
    T_NAV_INFO_vReset(P_NORMAL);
    return 0;
}

// A pilot book of a card whose entries the input makes: pages, FIFOs, links to a folder outside the
// card and to /dev/zero, sparse 8 GiB files and folders, under the pilot-book folder in any letter
// case; then the home-page search, the loads it asks for and loads of URLs from the input, as the
// HTML task runs them. Nothing may hang on a FIFO or a device, and no page outside the card's pilot
// book may be shown: the one outside holds a word no page of the card has.
#include <fcntl.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fuzz_task.h"
#include "graphics/raster/gl_standard_fonts.h"
#include "pilotbook/t_html.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"

TESSIX_LEND_UNIT_TASK(HTMLTASK);

namespace {

namespace fs = std::filesystem;

const char* const kFolders[] = {"devediro/charts/pb", "DEVEDIRO/CHARTS/pb", "DeveDiro/Charts/PB"};
const char* const kNames[] = {"index.pbp", "1.pbp", "2.pbp", "sub", "sub/index.pbp", "0.pbp", "SUB/1.pbp"};
const char* const kUrls[] = {
    "1.pbp",          "./2.pbp",        "../pb/index.pbp",  "sub/index.pbp",
    "../../../x.pbp", "../outside.pbp", "/etc/passwd",      "file:///mnt/mmc0/o/secret.pbp",
    "0.pbp",          "SUB/1.pbp",      "index.pbp#anchor", "../../charts/pb/1.pbp"};

struct Unit {
    tessix_test::TempDir root, outside;
    std::string card;
    Unit() {
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        card = root.file("mnt/mmc0/");
        fs::create_directories(card);
        tessix_test::writeFile(outside.file("secret.pbp"), "<html><body>OUTSIDEWORD</body></html>");
        // A page outside the pilot book, on the card itself.
        fs::create_directories(card + "o");
        tessix_test::writeFile(card + "o/secret.pbp", "<html><body>OUTSIDEWORD</body></html>");
    }
    // Makes one entry of the input's kind at rel under the pilot-book folder.
    void entry(const std::string& folder, U8 kind, const std::string& rel, const std::string& content) {
        const std::string at = card + folder + "/" + rel;
        std::error_code ec;
        fs::create_directories(fs::path(at).parent_path(), ec);
        // Entries go on the card only: not through a link the input put there before.
        if (fs::is_symlink(fs::path(at).parent_path(), ec)) return;
        if (fs::symlink_status(at, ec).type() != fs::file_type::not_found) return;
        switch (kind % 6) {
            case 0:
                tessix_test::writeFile(at, content);
                break;
            case 1:
                mkfifo(at.c_str(), 0644);
                break;
            case 2:
                symlink((kind & 0x80) ? outside.path().c_str() : outside.file("secret.pbp").c_str(),
                        at.c_str());
                break;
            case 3:
                symlink("/dev/zero", at.c_str());
                break;
            case 4: {
                const int fd = open(at.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (fd >= 0) {
                    (void)!ftruncate(fd, 8ll << 30);
                    close(fd);
                }
                break;
            }
            default:
                fs::create_directories(at, ec);
                break;
        }
    }
};

void loadPage(const char* url, bool relative) {
    T_HTML_bLoadPage(0, url, HTML_DEVICE_MMC0, nullptr, relative ? TRUE : FALSE, FALSE);
    HTML_BROWSER_INFO* b = T_HTML_psBrowser();
    PIXELPOS pos;
    if (htk_searchString(&b->PageInfo, 0, "OUTSIDEWORD", &pos) == HTK_SUCCESS) __builtin_trap();
}

void run(const uint8_t* data, size_t size) {
    static Unit* unit = new Unit;
    static bool ready = false;
    if (!ready) {
        gr_AddStandardFonts();
        htk_initToolKit(STANDARD_WRAP);
        static U32 buffers[2][800 * 480 / 2];
        T_HTML_vInitBrowser(0, CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SZCH"), RES_HTML,
                            buffers[0], buffers[1]);
        H_DATABASE_bUpdateValueU32(FCC("SZCH"), 50, P_NORMAL);
        T_HTML_vUpdateBrowserGraphicsContext(0);
        ready = true;
    }
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(unit->card, ec))
        if (e.path().filename() != "o") fs::remove_all(e.path(), ec);
    size_t at = 0;
    auto next = [&]() -> U8 { return at < size ? data[at++] : 0; };
    const std::string folder = kFolders[next() % 3];
    fs::create_directories(unit->card + folder, ec);
    const U8 entries = next() % 8;
    for (U8 i = 0; i < entries && at < size; i++) {
        const U8 kind = next();
        const char* name = kNames[next() % (sizeof kNames / sizeof kNames[0])];
        const size_t len = next();
        const std::string content(reinterpret_cast<const char*>(data) + at,
                                  len < size - at ? len : size - at);
        at += content.size();
        unit->entry(folder, kind, name, content);
    }
    HTML_BROWSER_INFO* b = T_HTML_psBrowser();
    b->cURL[0] = 0;
    b->eDevice = HTML_DEVICE_UNDEF;
    H_DATABASE_bUpdateValueBoolean(FCC("CSD0"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("CSD1"), FALSE, P_NORMAL);
    T_HTML_vLoadHomepage();
    // The loads the task mailed itself (the home page, an empty page's index), a few at most.
    for (int n = 0; n < 4; n++) {
        MsgHeader* m = L_MBOX_Receive(M_HTML);
        if (!m) break;
        auto* msg = reinterpret_cast<MSG_HTML_LOAD_URL*>(m);
        if (reinterpret_cast<GENERIC_MESSAGE*>(m)->Cmd == CMD_ID_HTML_LOAD_URL) {
            loadPage(msg->pURL, msg->bRelative != 0);
            if (msg->pURL) H_MEMORY_vFree(msg->pURL);
            if (msg->pSearchComment) H_MEMORY_vFree(msg->pSearchComment);
        }
        H_MEMORY_vDumpMail(m);
    }
    while (at < size) loadPage(kUrls[next() % (sizeof kUrls / sizeof kUrls[0])], true);
    while (MsgHeader* m = L_MBOX_Receive(M_HTML)) {
        auto* msg = reinterpret_cast<MSG_HTML_LOAD_URL*>(m);
        if (reinterpret_cast<GENERIC_MESSAGE*>(m)->Cmd == CMD_ID_HTML_LOAD_URL) {
            if (msg->pURL) H_MEMORY_vFree(msg->pURL);
            if (msg->pSearchComment) H_MEMORY_vFree(msg->pSearchComment);
        }
        H_MEMORY_vDumpMail(m);
    }
}

// One HTML task for the whole run, as in the unit: the page loads need the task's recovery point.
tessix_fuzz::TaskWorker& worker() {
    static tessix_fuzz::TaskWorker* w = [] {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        return new tessix_fuzz::TaskWorker(HTMLTASK);
    }();
    return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    worker().Run([&] { run(data, size); });
    return 0;
}

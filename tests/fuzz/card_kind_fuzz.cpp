// The chart task's classification of the card in slot 0 over card folders of any make-up: the
// names it looks for in any case, files where folders are expected and folders where files are,
// FIFOs and links, set-up files of any length and prefix, map information texts of any lines.
// The input is a list of entries:
//   name (1 byte: an index into kNames; 255 takes the next two bytes as a map prefix and names
//   "Tkmark/<prefix>minfo.txt"), kind (1 byte: regular file, folder, FIFO, link to /dev/zero,
//   link to itself), content length (2 bytes, little-endian) and content (fewer at the end).
// Whatever the card holds, the classification ends (nothing blocks), gives one of the slot kinds,
// the same one again for the same card, and leaves no file open.

#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "charttask/t_chart_slots.h"
#include "fixtures/test_runtime.h"
#include "runtime/l_log.h"

namespace {

const char* const kNames[] = {
    "devediro/charts",    "DEVEDIRO/CHARTS",     "Devediro",           "devediro",          "Tkmark/setup.bin",
    "TKMARK/SETUP.BIN",   "tkmark/Setup.bin",    "Tkmark",             "TKMARK",            "Tkmark/QMminfo.txt",
    "Tkmark/qmminfo.txt", "TKMARK/QMMINFO.TXT",  "lakes/lakelist.txt", "LAKES/LAKELIST.TXT", "lakes/vorqex.bin",
    "Lakes/Vorqex.bin",   "lakes",               "Tkmark/qzgrddef.bin", "TKMARK/QZGRDDEF.BIN", "aer/Tkmark",
    "AER/TKMARK",         "aer",                 "Aer/tkmark/setup.bin",
};

struct Unit {
    tessix_test::TempDir root;
    std::string card;
    Unit() {
        opt_nolog = TRUE;
        card = root.path() + "/mnt/mmc0";
    }
};

void vWrite(const std::string& path, const uint8_t* p, size_t n) {
    if (FILE* f = fopen(path.c_str(), "wb")) {
        if (n) fwrite(p, 1, n, f);
        fclose(f);
    }
}

int nOpenFiles() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) n++;
        closedir(d);
    }
    return n;
}

void vMakeCard(const std::string& card, const uint8_t* data, size_t size) {
    std::error_code ec;
    std::filesystem::remove_all(card, ec);
    std::filesystem::create_directories(card, ec);
    size_t at = 0;
    while (at + 4 <= size) {
        const uint8_t which = data[at], kind = data[at + 1] % 5;
        at += 2;
        std::string name;
        if (which == 255) {
            const char p1 = (char)data[at], p2 = (char)data[at + 1];
            at += 2;
            // A prefix that cannot be part of a name makes no file.
            if (p1 == 0 || p1 == '/' || p2 == 0 || p2 == '/') continue;
            name = std::string("Tkmark/") + p1 + p2 + "minfo.txt";
        } else {
            name = kNames[which % (sizeof kNames / sizeof kNames[0])];
        }
        if (size - at < 2) break;
        size_t length = (size_t)data[at] | (size_t)data[at + 1] << 8;
        at += 2;
        if (length > size - at) length = size - at;
        const uint8_t* content = data + at;
        at += length;
        const std::string path = card + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        std::filesystem::remove_all(path, ec);
        switch (kind) {
            case 0:
                vWrite(path, content, length);
                break;
            case 1:
                std::filesystem::create_directories(path, ec);
                break;
            case 2:
                mkfifo(path.c_str(), 0644);
                break;
            case 3:
                symlink("/dev/zero", path.c_str());
                break;
            default:
                symlink(path.c_str(), path.c_str());
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Unit unit;
    vMakeCard(unit.card, data, size);
    const int files = nOpenFiles();
    const LK_MAP_CARD_TYPE kind = T_CHART_eClassifyCardFolder(unit.card.c_str());
    if (nOpenFiles() != files) abort();
    switch (kind) {
        case UNKNOWN:
        case ZADAVEZOR:
        case ORBILAY:
        case FLATRULES:
        case TARNMARK:
        case LURECAST:
        case TARNMARK_PLUS:
            break;
        default:
            abort();
    }
    if (T_CHART_eClassifyCardFolder(unit.card.c_str()) != kind) abort();
    return 0;
}

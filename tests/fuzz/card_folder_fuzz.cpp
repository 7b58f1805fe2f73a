// The card import over a card folder "TESSIX" of any make-up: files of any size and content under
// the names the import looks for, and in their place FIFOs, folders and links (within the card,
// off the card, to a device). The input:
//   byte 0, bit 0: the folder itself is a link to a folder off the card holding the entries;
//   then entries: kind (1 byte: regular file, a file of a whole track's size, FIFO, folder, link to
//   the first entry, link off the card to a file of the content, link to /dev/zero), name (1 byte:
//   0-49 NNN.ZJ, 50 DATA.QNV, 51 data.qnv, 52 OLD.QNV, 53 notes.txt, others nnn.zj), for the
//   track-sized kind a signed change of that size (1 byte), content length (2 bytes,
//   little-endian) and content (fewer at the end of the input). A track-sized file is the content
//   padded with zeros to the 131,080 bytes of a track file.
// Whatever the card holds, the import ends (nothing blocks), leaves a sound store and tree and no
// file open, and what lies off the card is never changed.

#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "nav_fuzz_unit.h"
#include "navstore/t_nav_data.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"

namespace {

constexpr size_t kTrackFile = 131080;

void noWait(U32) {}

struct Unit : navfuzz::Unit {
    std::string card, outside;
    Unit() {
        T_NAV_DATA_vSetImportWait(noWait);
        card = root.path() + "/mnt/mmc0";
        outside = data.path() + "/outside";
    }
};

void vWrite(const std::string& path, const uint8_t* p, size_t n) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return;
    if (n) fwrite(p, 1, n, f);
    fclose(f);
}

std::string sName(uint8_t b) {
    char name[16];
    if (b < 50)
        snprintf(name, sizeof name, "%03u.ZJ", (unsigned)b);
    else if (b == 50)
        snprintf(name, sizeof name, "DATA.QNV");
    else if (b == 51)
        snprintf(name, sizeof name, "data.qnv");
    else if (b == 52)
        snprintf(name, sizeof name, "OLD.QNV");
    else if (b == 53)
        snprintf(name, sizeof name, "notes.txt");
    else
        snprintf(name, sizeof name, "%03u.zj", (unsigned)(b % 50));
    return name;
}

int nOpenFiles() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) n++;
        closedir(d);
    }
    return n;
}

// Every file off the card and its size, as one text.
std::string sOutside(const std::string& dir) {
    std::string out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        struct stat st;
        if (lstat(e.path().c_str(), &st) != 0) continue;
        out += e.path().filename().string() + ":" + std::to_string((long long)st.st_size) + ";";
    }
    return out;
}

void vMakeCard(const Unit& u, const uint8_t* data, size_t size) {
    // Whatever the machine refuses (a full disk) only makes another card.
    std::error_code ec;
    std::filesystem::remove_all(u.card, ec);
    std::filesystem::remove_all(u.outside, ec);
    std::filesystem::create_directories(u.card, ec);
    std::filesystem::create_directories(u.outside + "/files", ec);
    const bool linked = size > 0 && (data[0] & 1);
    std::string folder = u.card + "/TESSIX";
    if (linked) {
        folder = u.outside + "/folder";
        std::filesystem::create_directories(folder, ec);
        symlink(folder.c_str(), (u.card + "/TESSIX").c_str());
    } else {
        std::filesystem::create_directories(folder, ec);
    }
    std::string first;
    size_t at = 1;
    for (int n = 0; at + 4 <= size; n++) {
        const unsigned kind = data[at] % 7;
        const std::string name = sName(data[at + 1]);
        at += 2;
        int change = 0;
        if (kind == 1) change = (int8_t)data[at++];
        if (size - at < 2) break;
        size_t length = (size_t)data[at] | (size_t)data[at + 1] << 8;
        at += 2;
        if (length > size - at) length = size - at;
        const uint8_t* content = data + at;
        at += length;
        const std::string path = folder + "/" + name;
        std::filesystem::remove_all(path, ec);
        if (first.empty()) first = name;
        switch (kind) {
            case 0:
                vWrite(path, content, length);
                break;
            case 1: {
                std::string whole((const char*)content, length);
                whole.resize((size_t)((long)kTrackFile + change), '\0');
                vWrite(path, (const uint8_t*)whole.data(), whole.size());
                break;
            }
            case 2:
                mkfifo(path.c_str(), 0644);
                break;
            case 3:
                mkdir(path.c_str(), 0755);
                break;
            case 4:
                symlink(first.c_str(), path.c_str());
                break;
            case 5: {
                const std::string target = u.outside + "/files/" + std::to_string(n);
                vWrite(target, content, length);
                symlink(target.c_str(), path.c_str());
                break;
            }
            default:
                symlink("/dev/zero", path.c_str());
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Unit unit;
    vMakeCard(unit, data, size);
    const std::string outsideBefore = sOutside(unit.outside + "/files") + sOutside(unit.outside + "/folder");
    T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
    const int files = nOpenFiles();
    T_NAV_DATA_vDoImportFromMMC();
    if (nOpenFiles() != files) abort();
    if (sOutside(unit.outside + "/files") + sOutside(unit.outside + "/folder") != outsideBefore) abort();
    for (U16 r = 0; r < MAX_ROUTES; r++) {
        const ROUTE* route = T_NAV_pGetRoute(r);
        if (route->nCount > MAX_ROUTE_POINTS) abort();
        for (U32 i = 0; i < route->nCount; i++)
            if (route->anWaypoint[i] >= MAX_WAYPOINTS) abort();
    }
    for (U16 t = 0; t < MAX_TRACKS; t++)
        if (T_NAV_pGetTrackHeader(t)->u16Count > MAX_TRACK_DELTAS + 1) abort();
    if (!T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, T_NAV_GROUP_DATA_nGetRootGroup())) abort();
    return 0;
}

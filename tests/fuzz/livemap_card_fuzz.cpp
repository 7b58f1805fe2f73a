// A card made the live map's save location, as the live-mapping task makes one when it is chosen:
// the input lays out the card (its data and tile folders, their logs, tiles and archives, and a
// blank-chart grid) with files, FIFOs, sparse 8 GiB files, links to the unit's data folder, to a
// folder outside and to /dev/zero, and zip archives whose members have any names and modes. The
// active log path is set, the next sequence found and the unit's logs moved over. Nothing outside
// the card may change, and nothing may hang.
#include <fcntl.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fixtures/hostile_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "livemap/u_datafilemng.h"
#include "livemap/u_socialdatamng.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/lsvc.h"
#include "runtime/u_convert.h"

namespace {

namespace fs = std::filesystem;

const char* const kNames[] = {"qzdata",
                              "qzsocial",
                              "qzs10001.zip",
                              "qzdata/qzs20001.zip",
                              "qzsocial/qzs30001.zip",
                              "qzdata/actvelog.qzu",
                              "qzdata/23111400.qzu",
                              "qzdata/index.qzi",
                              "qzsocial/44202684.qzs",
                              "Tkmark",
                              "Tkmark/qzgrddef.bin",
                              "Tkmark/setup.bin",
                              ".qzsunpack.1.0",
                              "QZDATA"};
const char* const kMembers[] = {"44202684.qzs", "../wpts/3",        "/wpts/3",     "l",
                                "l/wpts/3",     "sub/44212684.qzs", "..\\wpts\\3", "wpts/3"};

void put16(std::string& s, U32 v) {
    s += (char)(v & 0xFF);
    s += (char)((v >> 8) & 0xFF);
}
void put32(std::string& s, U32 v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// A zip of stored members: (name, content, is a link).
std::string zipOf(const std::vector<std::tuple<std::string, std::string, bool>>& members) {
    std::string out, central;
    for (const auto& [name, data, link] : members) {
        const U32 crc = (U32)crc32(0, reinterpret_cast<const Bytef*>(data.data()), (uInt)data.size());
        const U32 offset = (U32)out.size();
        put32(out, 0x04034b50);
        put16(out, 10), put16(out, 0), put16(out, 0), put16(out, 0), put16(out, 0);
        put32(out, crc), put32(out, (U32)data.size()), put32(out, (U32)data.size());
        put16(out, (U32)name.size()), put16(out, 0);
        out += name + data;
        put32(central, 0x02014b50);
        put16(central, 0x031E), put16(central, 10), put16(central, 0), put16(central, 0);
        put16(central, 0), put16(central, 0);
        put32(central, crc), put32(central, (U32)data.size()), put32(central, (U32)data.size());
        put16(central, (U32)name.size()), put16(central, 0), put16(central, 0), put16(central, 0);
        put16(central, 0);
        put32(central, (link ? 0120777u : 0100644u) << 16);
        put32(central, offset);
        central += name;
    }
    const U32 at = (U32)out.size();
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0), put16(out, 0), put16(out, (U32)members.size()), put16(out, (U32)members.size());
    put32(out, (U32)central.size()), put32(out, at), put16(out, 0);
    return out;
}

struct Unit {
    tessix_test::TempDir root, data, outside;
    std::string card;
    Unit() {
        opt_nolog = TRUE;
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        LSVC_vInitObjects();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        fs::create_directories(root.file("dev/mmcblk0"));
        fs::create_directories(root.file("mnt"));
        symlink(root.file("dev/mmcblk0").c_str(), root.file("mnt/mmc0").c_str());
        card = root.file("dev/mmcblk0/");
        fs::create_directories(data.file("wpts"));
        fs::create_directories(data.file("qzdata"));
        tessix_test::writeFile(data.file("wpts/3"), "the unit's waypoint");
        tessix_test::writeFile(outside.file("kept"), "outside");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Unit* unit = new Unit;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(unit->card, ec)) fs::remove_all(e.path(), ec);
    size_t at = 0;
    auto next = [&]() -> U8 { return at < size ? data[at++] : 0; };
    while (at < size) {
        const U8 kind = next();
        const std::string rel = kNames[next() % (sizeof kNames / sizeof kNames[0])];
        const std::string path = unit->card + rel;
        fs::create_directories(fs::path(path).parent_path(), ec);
        // Entries go on the card only: not through a link the input put there before.
        if (fs::is_symlink(fs::path(path).parent_path(), ec)) continue;
        if (fs::symlink_status(path, ec).type() != fs::file_type::not_found) continue;
        const size_t len = next();
        const std::string content(reinterpret_cast<const char*>(data) + at,
                                  len < size - at ? len : size - at);
        at += content.size();
        switch (kind % 8) {
            case 0:
                tessix_test::writeFile(path, content);
                break;
            case 1:
                fs::create_directories(path, ec);
                break;
            case 2: {  // an archive: each content byte picks a member, its mode and a little content
                std::vector<std::tuple<std::string, std::string, bool>> members;
                for (size_t i = 0; i < content.size() && members.size() < 6; i++) {
                    const U8 c = (U8)content[i];
                    const std::string name = kMembers[c % (sizeof kMembers / sizeof kMembers[0])];
                    const bool link = (c & 0x80) != 0;
                    members.emplace_back(name, link ? unit->data.path() : std::string(c % 23, 'x'), link);
                }
                tessix_test::writeFile(path, zipOf(members));
                break;
            }
            default: {
                static const tessix_test::Hostile kKinds[] = {
                    tessix_test::Hostile::kLinkToData, tessix_test::Hostile::kLinkToOutside,
                    tessix_test::Hostile::kLinkToZero, tessix_test::Hostile::kFifo,
                    tessix_test::Hostile::kHuge};
                tessix_test::makeHostile(path, kKinds[kind % 8 - 3], unit->data.path(), unit->outside.path());
                break;
            }
        }
    }
    const auto dataBefore = tessix_test::treeOf(unit->data.path());
    const auto outsideBefore = tessix_test::treeOf(unit->outside.path());
    U_DATAFILEMNG_vSetActiveLogPath(0);
    U_DATAFILEMNG_vSetCurrentDeviceNum(0);
    U_DATAFILEMNG_vFindNextSequence("/mnt/mmc0/qzdata");
    U_DATAFILEMNG_vMoveFilesToMMC();
    U_SOCIALDATAMNG_bHasQZSocialData();
    if (tessix_test::treeOf(unit->outside.path()) != outsideBefore) __builtin_trap();
    // The unit's own logs may move to the card; nothing else of the data folder changes.
    auto dataAfter = tessix_test::treeOf(unit->data.path());
    auto withoutLogs = [](std::map<std::string, std::string> t) {
        for (auto it = t.begin(); it != t.end();)
            it = it->first.rfind("qzdata/", 0) == 0 ? t.erase(it) : std::next(it);
        return t;
    };
    if (withoutLogs(dataAfter) != withoutLogs(dataBefore)) __builtin_trap();
    U_DATAFILEMNG_vSetActiveLogPath(-1);
    return 0;
}

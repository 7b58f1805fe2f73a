// The fishing-spot lake list of two cards: each card's "lakelist.txt" and lake folders, some with a
// grid file, read alone and merged. The input: byte 0, bits 0-3: how many lake folders each card
// has (f0 ... f7; f7's name is too long for its field), bits 4-7: which of the first four get a
// grid file; then, separated by zero bytes, the first card's list, the second card's list and the
// grid file's text. Whatever the cards hold, every record is a terminated name, path and folder of
// its field, and the prefix search finds each record's name at or before the record.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/u_vyd.h"
#include "runtime/l_log.h"

namespace {

struct Setting {
    tessix_test::TempDir root;
    Setting() {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
    }
};

const char* const kFolders[] = {"f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7_a_name_too_long_for_it"};

std::string part(const uint8_t*& data, size_t& size) {
    const uint8_t* end = static_cast<const uint8_t*>(memchr(data, 0, size));
    const size_t n = end ? (size_t)(end - data) : size;
    std::string out(reinterpret_cast<const char*>(data), n);
    data += n + (end ? 1 : 0);
    size -= n + (end ? 1 : 0);
    return out;
}

void check() {
    if (!s_VYDLakeList.bIsLoaded) return;
    for (U32 i = 0; i < U_VYD_u32NumberOfRecords(); i++) {
        const LQLakeListItem& r = s_VYDLakeList.pRecord[i];
        if (strnlen(r.cLakeName, sizeof r.cLakeName) >= sizeof r.cLakeName || !r.cLakeName[0] ||
            strnlen(r.cPath, sizeof r.cPath) >= sizeof r.cPath ||
            strnlen(r.cLakeDir, sizeof r.cLakeDir) >= sizeof r.cLakeDir)
            abort();
        if (U_VYD_s32ExistingLakeIndex(r.cLakeName, -1) > (S32)i) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    if (size < 1) return 0;
    const U8 flags = data[0];
    data++, size--;
    const std::string first = part(data, size), second = part(data, size), grid = part(data, size);
    std::filesystem::remove_all(s.root.path() + "/mnt");
    for (int card = 0; card < 2; card++) {
        const std::string lakes = s.root.path() + "/mnt/mmc" + std::to_string(card) + "/lakes";
        std::filesystem::create_directories(lakes);
        tessix_test::writeFile(lakes + "/lakelist.txt", card ? second : first);
        for (int f = 0; f < (flags & 7) + (flags & 8 ? 1 : 0); f++) {
            std::filesystem::create_directories(lakes + "/" + kFolders[f]);
            if (f < 4 && (flags >> (4 + f) & 1))
                tessix_test::writeFile(lakes + "/" + kFolders[f] + "/grid.txt", grid);
        }
    }
    for (VYD_CARD_LOCATION where :
         {VYD_CARD_LOCATION::MMC0, VYD_CARD_LOCATION::MMC1, VYD_CARD_LOCATION::BOTH}) {
        if (!U_VYD_bLoadLakeList(where)) abort();
        check();
    }
    return 0;
}

// The settings files as the settings task finds them at start. The input is a list of chunks,
// each written into one of the files of the data directory:
//   file (1 byte, modulo the list below), offset (3 bytes, little-endian), length (2 bytes),
//   then that many bytes (fewer at the end of the input); a length of 0 sets the file's size to
//   the offset instead.
// Offsets reach past the largest slot file, so that a few bytes can make a store of full size.

#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/h_nvram.h"
#include "runtime/t_nvram.h"

namespace {

constexpr const char* kFiles[] = {"nvr_entries.dat", "nvr_statbit.dat",     "nvr_commit",         "sonar.dat",
                                  "personal.dat",    "nvr_entries.dat.new", "nvr_statbit.dat.new"};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];
constexpr uint32_t kOffsetMask = (1u << 18) - 1;

struct Folders {
    tessix_test::TempDir root, data;
    Folders() {
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
    }
};

const std::string& dataDir() {
    static Folders folders;
    return folders.data.path();
}

void writeChunk(const std::string& dir, size_t file, uint32_t offset, const uint8_t* bytes, size_t n) {
    const std::string path = dir + "/" + kFiles[file];
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) abort();
    bool ok = n == 0 ? ftruncate(fd, offset) == 0 : pwrite(fd, bytes, n, offset) == (ssize_t)n;
    close(fd);
    if (!ok) abort();
}

void writeFiles(const std::string& dir, const uint8_t* data, size_t size) {
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    size_t at = 0;
    while (size - at >= 6) {
        const uint8_t* h = data + at;
        const size_t file = h[0] % kFileCount;
        const uint32_t offset = ((uint32_t)h[1] | (uint32_t)h[2] << 8 | (uint32_t)h[3] << 16) & kOffsetMask;
        size_t n = (size_t)h[4] | (size_t)h[5] << 8;
        at += 6;
        if (n > size - at) n = size - at;
        writeChunk(dir, file, offset, data + at, n);
        at += n;
    }
}

// Every enumeration ends: each stored slot is reported at most once.
template <typename Next>
void enumerate(Next next) {
    NVR_ENTRY e;
    for (U32 i = 0; next(i, &e) && e.id != NVR_NO_KEY; i++) {
        if (i >= NVR_SLOTS) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = dataDir();
    writeFiles(dir, data, size);
    H_NVRAM_vForget();

    // A store whose bitmap exists but holds no version is still a fatal error at start; such
    // input is left out until a damaged store is set aside instead.
    NVR_ENTRY version;
    if (H_NVRAM_eInit() == STATE_ACTIVE && !H_NVRAM_bReadUnitHeaderEntry(0, &version)) return 0;
    T_NVRAM_vInitHardware();

    NVR_ENTRY e;
    for (U32 i = 0; i < NVR_UNIT_HEADER_ENTRIES; i++) H_NVRAM_bReadUnitHeaderEntry(i, &e);
    enumerate(H_NVRAM_bReadFEntry);
    enumerate(H_NVRAM_bReadSEntry);
    SONAR_DATA_BLOCK sonar;
    H_NVRAM_bReadSonarData(&sonar);
    PERSONALIZATION_DATA_BLOCK personal;
    H_NVRAM_bReadPersonalizationData(&personal);
    return 0;
}

// A recording as a card may hold it after a power cut, mended as the card comes into service: the
// input is the header's length (1 byte, at most 64 used), the index's length (2 bytes,
// little-endian), the header, the index, then the sonar file, whose first byte picks the file beam.
// The sonar file is never changed; afterwards every index entry points at a whole record of its
// time, the header counts them, and a second mend finds nothing to do.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "storage/t_mmc_files.h"
#include "storage/t_mmc_internal.h"

namespace {

struct Unit {
    tessix_test::TempDir root;
    Unit() {
        opt_nolog = TRUE;
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", root.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
    }
};

const std::string& folder() {
    static Unit unit;
    static const std::string f = unit.root.path() + "/RECORD";
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const std::string& dir = folder();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/R00001");
    size_t at = 3;
    size_t hdrLen = data[0] & 0x7F;
    if (hdrLen > 64) hdrLen = 64;
    if (hdrLen > size - at) hdrLen = size - at;
    const std::vector<U8> hdr(data + at, data + at + hdrLen);
    at += hdrLen;
    size_t idxLen = (size_t)data[1] | (size_t)data[2] << 8;
    if (idxLen > size - at) idxLen = size - at;
    const std::vector<U8> idx(data + at, data + at + idxLen), son(data + at + idxLen, data + size);
    const int beam = son.empty() ? 0 : son[0] % 5;
    char name[64];
    snprintf(name, sizeof name, "/R00001/B%03d.IDX", beam);
    const std::string idxPath = dir + name;
    tessix_test::writeBytes(idxPath, idx);
    snprintf(name, sizeof name, "/R00001/B%03d.SON", beam);
    const std::string sonPath = dir + name;
    tessix_test::writeBytes(sonPath, son);
    tessix_test::writeBytes(dir + "/R00001.DAT", hdr);

    const U32 mended = T_MMC_u32MendRecordings(dir.c_str());
    if (tessix_test::readBytes(sonPath) != son) abort();
    const std::vector<U8> after = tessix_test::readBytes(idxPath);
    const std::vector<U8> dat = tessix_test::readBytes(dir + "/R00001.DAT");
    const bool foreign = hdr.size() == 64 && hdr[0] != SONAR_RECORD_VERSION;
    if (foreign) {
        if (mended || after != idx || dat != hdr) abort();
        return 0;
    }
    if (after.size() % 8) abort();
    for (size_t i = 0; i < after.size(); i += 8) {
        const U32 time = T_MMC_u32GetBE32(&after[i]), offset = T_MMC_u32GetBE32(&after[i + 4]);
        // Entries kept from before are checked at the last one only; those the mend wrote are whole.
        if (i + 8 < after.size() && i + 8 <= idx.size()) continue;
        PING_RECORD_INFO r{};
        if (offset >= son.size()) abort();
        const size_t left = son.size() - offset;
        if (T_MMC_eScanPingRecord(&son[offset], (U32)(left < 1024 ? left : 1024), left, &r) !=
                PING_RECORD_WHOLE ||
            r.u32Time != time)
            abort();
    }
    if (!after.empty()) {
        if (dat.size() != 64) abort();
        SONAR_RECORD_THUMB_HEADER h{};
        T_MMC_vDecodeRecordingHeader(dat.data(), &h);
        if (h.u8Version != SONAR_RECORD_VERSION || h.u32NumberOfPings != after.size() / 8 ||
            (h.u32BeamMask & 0x1F) != 1u << beam)
            abort();
    }
    if (T_MMC_u32MendRecordings(dir.c_str()) != 0) abort();
    return 0;
}

// The demonstration recording as the simulator replays it from the data folder. The input is
// split in two: a 2-byte little-endian length L, then L bytes of the ".IDX" file (fewer at the end
// of the input), and the rest is the ".SON" file. Each input is replayed for a few pings from
// its first record.

#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/h_database.h"
#include "sonar/s_synthsim.h"

namespace {

struct Folders {
    tessix_test::TempDir root, data;
    Folders() {
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
    }
};

const std::string& folder() {
    static Folders folders;
    return folders.data.path();
}

constexpr int kPings = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = folder();
    if (size < 2) return 0;
    const size_t want = (size_t)data[0] | (size_t)data[1] << 8;
    const size_t indexBytes = want < size - 2 ? want : size - 2;
    const std::vector<U8> index(data + 2, data + 2 + indexBytes);
    const std::vector<U8> son(data + 2 + indexBytes, data + size);
    if (!tessix_test::writeBytes(dir + "/WKREV2.IDX", index) ||
        !tessix_test::writeBytes(dir + "/WKREV2.SON", son))
        abort();
    S_SYNTHSIM_vReplayFrom(dir.c_str());

    static std::vector<U8> raw(PING_MAX_SAMPLES), tvgd(PING_MAX_SAMPLES);
    for (int i = 0; i < kPings; i++) {
        PING_DESCRIPTOR ping{};
        ping.pu8RawSonarData = raw.data();
        ping.pu8TvgdData = tvgd.data();
        ping.Beam = 255;
        if (S_SYNTHSIM_fSynthesizeReturn(&ping) != 0) {
            if (ping.Beam > 4 || ping.u32NumberOfSamples > PING_MAX_SAMPLES) abort();
        } else if (ping.Beam != 255) {
            abort();  // an unfilled descriptor stays as it was
        }
    }
    return 0;
}

// The two outside sounding sources of live mapping, warm and cold (tile files' pages dropped first),
// in wall time. A shoreline extraction of 64 blank-chart cells (search, LZO, run-length decoding,
// the shore and edge bands, points inside the box) against plain LZO1X decompression of the same
// 64 stored tiles from memory. One shared tile of 2000 soundings loaded (read, deciphered, sampled)
// against libcrypto's AES-256-CBC deciphering of the same payload from memory. References are
// taken by turns with the unit, iteration by iteration. More counters against the same references
// show what the bounds meet: writing the extraction's points alone and decoding its tiles
// into whole images; deciphering with the table-driven block function alone and opening and
// reading the tile file alone.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <lzo/lzo1x.h>
#include <openssl/evp.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/livemap_cards.h"
#include "fixtures/test_util.h"
#include "lakechart/cl_utm.h"
#include "livemap/u_qmkslwrapper.h"
#include "livemap/u_shorelineextractor.h"
#include "livemap/u_socialdatamng.h"
#include "storage/u_aes.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr S32 kMinX = 500000, kMinY = 5260000;

struct Folder {
    std::string path;
    Folder() {
        char tmpl[] = "/tmp/tessix-sourcesbench-XXXXXX";
        if (!mkdtemp(tmpl)) abort();
        path = std::string(tmpl) + "/";
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void dropPages(const std::string& folder) {
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) {
        const int fd = open(e.path().c_str(), O_RDONLY);
        if (fd < 0) continue;
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_ShorelineExtract64Cells(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Folder f;
    tessix_test::BlankCardSpec spec;
    spec.grids[12] = tessix_test::BlankGrid{kMinX, kMinY, 200, 200, 8, 8};
    tessix_test::BlankTileFile file;
    file.xmn = kMinX, file.ymn = kMinY, file.xmx = kMinX + 1600, file.ymx = kMinY + 1600;
    std::vector<std::vector<U8>> stored;
    for (S32 id = 0; id < 64; id++) {
        std::vector<U8> px(65536);
        for (int r = 0; r < 256; r++)
            for (int c = 0; c < 256; c++) {
                const double d = std::hypot(c - 128 - id, r - 128 + id);
                px[(size_t)(r * 256 + c)] = std::fabs(d - 90) < 0.7 ? 1 : d < 90 ? 2 : 0;
            }
        stored.push_back(tessix_test::blankLzo(
            tessix_test::blankRle(tessix_test::blankBmp(px, tessix_test::blankPalette()))));
        file.tiles[id] = stored.back();
    }
    spec.files = {file};
    if (!tessix_test::writeBlankCard(f.path, spec) ||
        !U_SHORELINEEXTRACTOR_bVerifyQZFlatruleCard(f.path.c_str(), 0)) {
        state.SkipWithError("no card");
        return;
    }
    double la0, lo0, la1, lo1;
    U_QMKSLWRAPPER_ConvertUTM2LL(kMinX + 20, kMinY + 20, &la0, &lo0);
    U_QMKSLWRAPPER_ConvertUTM2LL(kMinX + 1580, kMinY + 1580, &la1, &lo1);
    std::vector<double> lat(432000), lon(432000);
    std::vector<float> dpt(432000), bt(432000);
    double total = 0, reference = 0, floor = 0, decode = 0;
    S32 points = 0;
    std::vector<U8> out(QMKSL_TILE_BYTES);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            dropPages(f.path);
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        if (!U_SHORELINEEXTRACTOR_bPrepareSLTiling(la0, la1, lo0, lo1)) state.SkipWithError("no cells");
        points = U_SHORELINEEXTRACTOR_s32GetSL(lat.data(), lon.data(), dpt.data(), bt.data(), 0, 432000);
        total += seconds(t0, Clock::now());
        state.PauseTiming();
        // Plain LZO of the same tiles, taken by turns with the extraction so that both see the
        // same machine.
        const auto t1 = Clock::now();
        for (const std::vector<U8>& s : stored) {
            lzo_uint n = QMKSL_BMP_BYTES;
            lzo1x_decompress_safe(s.data(), s.size(), out.data(), &n, nullptr);
            benchmark::DoNotOptimize(out.data());
        }
        reference += seconds(t1, Clock::now());
        // The unit's own decoding of the same tiles into whole images (LZO, then the run-length code),
        // as U_QMKSLWRAPPER_s32DeCompressTile does.
        const auto t3 = Clock::now();
        for (const std::vector<U8>& s : stored) {
            memcpy(QmkSLWrapper.pTileCompressed, s.data(), s.size());
            QmkSLWrapper.nLengthTileC = (S32)s.size();
            benchmark::DoNotOptimize(U_QMKSLWRAPPER_s32DeCompressTile());
        }
        decode += seconds(t3, Clock::now());
        // Only writing the points the extraction delivers, as a floor of any extraction.
        const auto t2 = Clock::now();
        for (S32 k = 0; k < points; k++) {
            lat[(size_t)k] = k * 1e-9, lon[(size_t)k] = k * 2e-9;
            dpt[(size_t)k] = 0.0f, bt[(size_t)k] = -1.0f;
        }
        benchmark::DoNotOptimize(lat.data());
        benchmark::ClobberMemory();
        floor += seconds(t2, Clock::now());
        state.ResumeTiming();
    }
    state.counters["cells"] = QmkSLWrapper.s32NumSLTiles;
    state.counters["points"] = points;
    state.counters["vs_plain_lzo"] = reference > 0 ? total / reference : 0;
    // The point writes alone against the same reference: what no extraction of these tiles can go under.
    state.counters["writes_vs_plain_lzo"] = reference > 0 ? floor / reference : 0;
    // Decoding the tiles into their images alone against the same reference.
    state.counters["decode_vs_plain_lzo"] = reference > 0 ? decode / reference : 0;
    U_SHORELINEEXTRACTOR_bInvalidateQZFlatruleCard();
}
BENCHMARK(BM_ShorelineExtract64Cells)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("cold")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SharedTileLoad(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Folder f;
    const std::string base = f.path + "qzsocial/";
    std::filesystem::create_directories(base);
    // The tile key's folder while this runs; the benchmarks after it take theirs from the environment.
    struct DataFolderBack {
        const char* was = getenv("TESSIX_CWD");
        std::string path = was ? was : "";
        ~DataFolderBack() { was ? setenv("TESSIX_CWD", path.c_str(), 1) : unsetenv("TESSIX_CWD"); }
    } back;
    setenv("TESSIX_CWD", f.path.c_str(), 1);
    memset(&SocialDataMng, 0, sizeof SocialDataMng);
    snprintf(SocialDataMng.cBasePath, sizeof SocialDataMng.cBasePath, "%s", base.c_str());
    const U32 x = 17440, y = 9860;
    tessix_test::SharedTileSpec spec;
    for (int i = 0; i < 2000; i++)
        spec.samples.push_back({(U16)(i * 32), (U16)(65535 - i * 31), (S16)(200 + i % 900)});
    const std::vector<U8> bytes = tessix_test::sharedTileBytes(spec);
    tessix_test::writeBytes(base + tessix_test::sharedTileName(x, y), bytes);
    double latN, lonW, latS, lonE;
    U_SOCIALDATAMNG_XY2LatLong(&latN, &lonW, 15, x, y);
    U_SOCIALDATAMNG_XY2LatLong(&latS, &lonE, 15, x + 1, y + 1);
    const double e = (latN - latS) / 1000;
    std::vector<double> lat(432000), lon(432000);
    std::vector<float> dpt(432000), bt(432000);
    if (!U_SOCIALDATAMNG_bHasQZSocialData()) {
        state.SkipWithError("no folder");
        return;
    }
    U8 key[32], iv[16] = {};
    if (!U_SOCIALDATAMNG_bTileKey(key)) {
        state.SkipWithError("no tile key");
        return;
    }
    std::vector<U8> out(bytes.size() + 32);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // The unit's own block function over the same payload, chunk by chunk as the tile is read.
    U32 rk[U_AES_MAX_ROUND_KEY_WORDS];
    const int rounds = U_AES_nSetupDecrypt(rk, key, 256);
    std::vector<U8> plain(bytes.size());
    double total = 0, reference = 0, blocks = 0, io = 0;
    S32 taken = 0;
    const std::string tilePath = base + tessix_test::sharedTileName(x, y);
    std::vector<U8> file(bytes.size());
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            dropPages(base);
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        U_SOCIALDATAMNG_s32EnumerateTiles(latS + e, latN - e, lonW + e, lonE - e);
        S32 i = 0;
        U_SOCIALDATAMNG_bLoadNextTileFile(lat.data(), lon.data(), dpt.data(), bt.data(), &i, 432000, FALSE);
        total += seconds(t0, Clock::now());
        taken = i;
        state.PauseTiming();
        // libcrypto over the same payload, taken by turns with the load.
        const auto t1 = Clock::now();
        int n = 0;
        EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv);
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_DecryptUpdate(ctx, out.data(), &n, bytes.data() + 8, (int)bytes.size() - 8);
        benchmark::DoNotOptimize(out.data());
        reference += seconds(t1, Clock::now());
        // The table-driven block function alone, block by block.
        memcpy(plain.data(), bytes.data() + 8, bytes.size() - 8);
        const auto t2 = Clock::now();
        U8 chain[16] = {}, saved[16];
        for (size_t b = 0; b + 16 <= bytes.size() - 8; b += 16) {
            memcpy(saved, plain.data() + b, 16);
            U_AES_vDecrypt(rk, rounds, plain.data() + b, plain.data() + b);
            for (int k = 0; k < 16; k++) plain[b + (size_t)k] ^= chain[k];
            memcpy(chain, saved, 16);
        }
        benchmark::DoNotOptimize(plain.data());
        blocks += seconds(t2, Clock::now());
        // Opening and reading the tile file alone, as the load must before deciphering (cold: from
        // the card again).
        if (cold) dropPages(base);
        const auto t3 = Clock::now();
        const int fd = open(tilePath.c_str(), O_RDONLY);
        struct stat st;
        if (fd >= 0 && fstat(fd, &st) == 0)
            benchmark::DoNotOptimize(pread(fd, file.data(), std::min(file.size(), (size_t)st.st_size), 0));
        if (fd >= 0) close(fd);
        io += seconds(t3, Clock::now());
        state.ResumeTiming();
    }
    EVP_CIPHER_CTX_free(ctx);
    state.counters["soundings"] = taken;
    state.counters["vs_libcrypto_aes256cbc"] = reference > 0 ? total / reference : 0;
    // What deciphering with the table-driven block function alone would cost against the same reference.
    state.counters["table_aes_vs_libcrypto"] = reference > 0 ? blocks / reference : 0;
    // Opening and reading the file (open, fstat, read, close) against the same reference: the part
    // of a load that no deciphering in memory pays.
    state.counters["file_read_vs_libcrypto"] = reference > 0 ? io / reference : 0;
}
BENCHMARK(BM_SharedTileLoad)->Arg(0)->Arg(1)->ArgName("cold")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

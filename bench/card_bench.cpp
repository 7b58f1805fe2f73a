// Card files: a snapshot picture (an 800 x 480 PNG as the unit saves it) drawn into a bitmap,
// against a plain read of the same file and zlib's uncompress of its image data into one buffer
// (the inflation alone, without the row filters and pixel conversion ours adds); and small
// buffered reads through a 1 MiB file in pieces of 4, 16 and 256 bytes, against fread of the same
// pieces through a stdio buffer of the same 4096 bytes; a ping of 89,000 samples appended to a
// sonar recording against an fwrite of the record's bytes to a plain file; a snapshot of an
// 800 x 480 page saved as PNG with its thumbnail against zlib's compress2 at level 1 of the same
// page's filtered RGB rows in memory (the deflate alone, without pixel conversion, CRCs, thumbnail
// or file writes). Counters vs_* are the reference's time over ours (1 = as fast); the files are
// warm in the page cache.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame_timing.h"
#include "graphics/g_png.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "storage/t_mmc.h"
#include "storage/t_mmc_files.h"
#include "storage/t_mmc_review.h"
#include "storage/u_mmc.h"

namespace {

constexpr U32 kW = 800, kH = 480;

// A folder of this program's own under the device root (when one is set), so that the picture
// loader, which takes device paths, finds its files.
struct CardFolder {
    std::string path;    // as the file system has it
    std::string device;  // as the card task is given it
    CardFolder() {
        const char* root = getenv("TESSIX_ROOT");
        std::string tmpl = std::string(root && *root ? root : "/tmp") + "/tessix-cardbench-XXXXXX";
        if (!mkdtemp(&tmpl[0])) abort();
        path = tmpl;
        device = root && *root ? path.substr(strlen(root)) : path;
    }
    ~CardFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
CardFolder& folder() {
    static CardFolder f;
    return f;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

U32 be32(const U8* p) {
    return (U32)p[0] << 24 | (U32)p[1] << 16 | (U32)p[2] << 8 | p[3];
}

// A screen of a chart-like picture: areas of plain colour, lines, soundings-like noise.
const std::string& picturePath() {
    static std::string path;
    if (!path.empty()) return path;
    std::vector<U16> px(kW * kH);
    U32 seed = 12345;
    for (U32 y = 0; y < kH; y++)
        for (U32 x = 0; x < kW; x++) {
            U16 c = (x / 160 + y / 120) % 2 ? 0x7BEF : 0x001F;
            if (x % 40 == 0 || y % 40 == 0) c = 0xFFFF;
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 24) < 8) c = (U16)(seed >> 8);
            px[y * kW + x] = c;
        }
    path = folder().path + "/S00001.PNG";
    if (!G_PNG_bWriteRGB565(path.c_str(), px.data(), kW, kH, kW)) abort();
    return path;
}

struct Screen {
    std::vector<U32> pixels = std::vector<U32>(kW * kH / 2);
    BITMAP b = {};
    Screen() {
        b.pBuffer = pixels.data();
        b.pixels_wide = b.pixels_wide_full_screen = kW;
        b.pixels_high = b.pixels_high_full_screen = kH;
        b.s32ClipRight = b.s32ClipRight_full_screen = kW - 1;
        b.s32ClipTop = b.s32ClipTop_full_screen = kH - 1;
        b.__u32PixelWidthOfBuffer = kW;
        b.__u32PixelHeightOfBuffer = kH;
    }
};

void BM_PictureLoad(benchmark::State& state) {
    const std::string path = picturePath();
    const std::string device = folder().device + "/S00001.PNG";
    // The IDAT chunks' places, found once: the reference does no chunk parsing of its own.
    const std::string file = readAll(path);
    std::vector<std::pair<size_t, size_t>> idat;
    for (size_t at = 8; at + 12 <= file.size();) {
        const U32 len = be32((const U8*)file.data() + at);
        if (memcmp(file.data() + at + 4, "IDAT", 4) == 0) idat.push_back({at + 8, len});
        at += 12 + (size_t)len;
    }
    Screen s;
    std::string in(file.size(), '\0'), data;
    std::vector<Bytef> out(kH * (1 + kW * 3));
    bool ok = true;
    tessix_bench::againstReference(
        state, "vs_read_uncompress", [](int) {},
        [&](int) {
            const size_t n = device.size() + 1;
            char* name = (char*)H_MEMORY_pvMalloc((U32)n);
            memcpy(name, device.c_str(), n);
            T_MMC_vReadBMP16(name, &s.b, 1, nullptr);
            ok = ok && T_MMC_eSaveStatus() == SUCCESS;
        },
        [&](int) {
            const int fd = open(path.c_str(), O_RDONLY);
            const ssize_t got = read(fd, &in[0], in.size());
            close(fd);
            data.clear();
            for (const auto& c : idat) data.append(in, c.first, c.second);
            uLongf size = (uLongf)out.size();
            ok = ok && got == (ssize_t)in.size() &&
                 uncompress(out.data(), &size, (const Bytef*)data.data(), (uLong)data.size()) == Z_OK;
            benchmark::DoNotOptimize(out.data());
        });
    if (!ok) state.SkipWithError("a load failed");
    state.counters["file_bytes"] = (double)file.size();
}
BENCHMARK(BM_PictureLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr size_t kFileBytes = 1 << 20;

const std::string& dataPath() {
    static std::string path;
    if (!path.empty()) return path;
    path = folder().path + "/DATA.BIN";
    std::string bytes(kFileBytes, '\0');
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (char)(i * 131 + (i >> 9));
    std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
    return path;
}

void BM_SmallBufferedReads(benchmark::State& state) {
    const S32 piece = (S32)state.range(0);
    const std::string& path = dataPath();
    std::vector<U8> buf((size_t)piece);
    U32 sum = 0;
    bool ok = true;
    tessix_bench::againstReference(
        state, "vs_fread", [](int) {},
        [&](int) {
            BUFFERED_IO_CONTROL* f = U_MMC_psBufferedOpen(path.c_str(), "rb", nullptr, 4096);
            size_t total = 0;
            for (S32 n; f && (n = U_MMC_nBufferedRead(buf.data(), piece, f)) > 0;) {
                total += (size_t)n;
                sum += buf[0];
            }
            if (f) U_MMC_nBufferedClose(f);
            ok = ok && total == kFileBytes;
        },
        [&](int) {
            FILE* f = fopen(path.c_str(), "rb");
            setvbuf(f, nullptr, _IOFBF, 4096);
            size_t total = 0;
            for (size_t n; (n = fread(buf.data(), 1, (size_t)piece, f)) > 0;) {
                total += n;
                sum += buf[0];
            }
            fclose(f);
            ok = ok && total == kFileBytes;
        });
    benchmark::DoNotOptimize(sum);
    if (!ok) state.SkipWithError("a read fell short");
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kFileBytes);
}
BENCHMARK(BM_SmallBufferedReads)->ArgName("piece")->Arg(4)->Arg(16)->Arg(256)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The card of slot 0 under the device root, writable: the recording writer's folder choice finds it.
void vRecordingCard() {
    static bool s_done = false;
    if (s_done) return;
    s_done = true;
    if (!getenv("TESSIX_ROOT")) setenv("TESSIX_ROOT", folder().path.c_str(), 1);
    std::filesystem::create_directories(std::string(getenv("TESSIX_ROOT")) + "/mnt/mmc0");
    CARD_FLAGS f = {};
    f.bCardPresent = 1;
    f.bWriteEnabled = 1;
    T_MMC_vSetCardFlags(0, f);
}

void BM_RecordPing(benchmark::State& state) {
    vRecordingCard();
    constexpr U32 kSamples = 89000;
    constexpr int kPerFile = 64;  // files start again so that the benchmark fills no disk
    std::vector<U8> samples(kSamples);
    for (U32 i = 0; i < kSamples; i++) samples[i] = (U8)(i * 13 + (i >> 7));
    PING_DESCRIPTOR d = {};
    d.Beam = 0;
    d.u8Transducer = 1;
    d.u32NumberOfSamples = kSamples;
    d.pu8RawSonarData = samples.data();
    std::vector<U8> record(SONAR_RECORD_HEAD_SIZE + kSamples);
    const U32 size = T_MMC_u32BuildPingRecord(record.data(), &d, 0, 0, 0);
    const std::string plain = folder().path + "/PLAIN.SON";
    FILE* ref = nullptr;
    bool ok = true;
    tessix_bench::againstReference(
        state, "vs_fwrite",
        [&](int i) {
            if (i % kPerFile) return;
            T_MMC_vCloseSonarMMCFiles(TRUE);
            ok = ok && T_MMC_bOpenSonarMMCFiles();
            if (ref) fclose(ref);
            ref = fopen(plain.c_str(), "wb");
            setvbuf(ref, nullptr, _IONBF, 0);
        },
        [&](int i) {
            d.u32TimeStampMilliSeconds = (U32)i * 100;
            T_MMC_vSaveRawDataToMMC(&d);
        },
        [&](int) { ok = ok && fwrite(record.data(), 1, size, ref) == size; });
    T_MMC_vCloseSonarMMCFiles(TRUE);
    if (ref) fclose(ref);
    if (!ok) state.SkipWithError("a write failed");
    state.SetBytesProcessed((int64_t)state.iterations() * size);
}
BENCHMARK(BM_RecordPing)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Snapshot(benchmark::State& state) {
    vRecordingCard();
    // No waypoint is marked for the snapshot: the navigation store is not what this measures.
    H_DATABASE_bUpdateValueBoolean(FCC("SCSC"), FALSE, P_NORMAL);
    Screen page;
    U16* px = reinterpret_cast<U16*>(page.pixels.data());
    U32 seed = 777;
    for (U32 y = 0; y < kH; y++)
        for (U32 x = 0; x < kW; x++) {
            U16 c = (x / 100 + y / 60) % 3 ? 0x03E0 : 0x8410;
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 24) < 16) c = (U16)(seed >> 8);
            px[y * kW + x] = c;
        }
    // The rows as the PNG holds them: filter byte 0, then 8-bit RGB.
    std::vector<Bytef> rows(kH * (1 + kW * 3));
    for (U32 y = 0; y < kH; y++) {
        Bytef* r = &rows[y * (1 + kW * 3)];
        r[0] = 0;
        for (U32 x = 0; x < kW; x++) {
            const U16 c = px[y * kW + x];
            r[1 + 3 * x] = (Bytef)((c >> 11) << 3);
            r[2 + 3 * x] = (Bytef)(((c >> 5) & 0x3F) << 2);
            r[3 + 3 * x] = (Bytef)((c & 0x1F) << 3);
        }
    }
    std::vector<Bytef> packed(compressBound((uLong)rows.size()));
    const std::string snapshots = std::string(getenv("TESSIX_ROOT")) + "/mnt/mmc0/SNAPSHOT";
    bool ok = true;
    tessix_bench::againstReference(
        state, "vs_compress2",
        [&](int) {
            std::error_code ec;
            std::filesystem::remove_all(snapshots, ec);
        },
        [&](int) {
            MSG_GET_SCREEN_DUMP m = {};
            m.header.Cmd = CMD_ID_SCREEN_DUMP;
            m.pBitmap = &page.b;
            T_MMC_bHandleReviewMail(&m.header);
            ok = ok && T_MMC_eSaveStatus() == SUCCESS;
        },
        [&](int) {
            uLongf n = (uLongf)packed.size();
            ok = ok && compress2(packed.data(), &n, rows.data(), (uLong)rows.size(), 1) == Z_OK;
        });
    if (!ok) state.SkipWithError("a snapshot failed");
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)rows.size());
}
BENCHMARK(BM_Snapshot)->UseManualTime()->Unit(benchmark::kMillisecond);

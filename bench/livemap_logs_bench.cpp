// The sounding store's two hot paths. One sounding appended to the active log (arrays, a 32-byte
// write and a flush) against a plain 32-byte fwrite and fflush to a file, in thread CPU time. A load
// gathering 432,000 soundings from 12 full logs (36,000 soundings each, all inside the load area,
// in 2000-byte blocks through the spacing filter) against reading the same files' bytes plainly
// (open, 64 KiB reads, close), warm and with the files' pages dropped first (cold), in wall time.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "livemap/u_datafilemng.h"
#include "livemap/u_datafilemng_format.h"
#include "livemap_folder.h"
#include "runtime/h_database.h"
#include "thread_clock.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kLat = 57.8, kLon = 11.6;

void BM_LiveMapAppend(benchmark::State& state) {
    tessix_bench::LiveMapFolder folder;
    if (!U_DATAFILEMNG_bStartNewLog()) {
        state.SkipWithError("no active log");
        return;
    }
    S64 n = 0;
    const double t0 = tessix_bench::threadSeconds();
    for (auto _ : state) {
        if (DataFileMng.s32ActiveLogIndex >= DATAFILEMNG_ACTIVE_LOG_SIZE - 1) {
            // The arrays start again; the file keeps growing as the plain one does.
            state.PauseTiming();
            DataFileMng.s32ActiveLogIndex = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(U_DATAFILEMNG_bAddPointToActiveLog(kLat + n * 1e-6, kLon, 5.0f, 1.0f, 0.5f));
        n++;
    }
    const double each = (tessix_bench::threadSeconds() - t0) / (double)state.iterations();

    FILE* plain = fopen((folder.logs() + "plain").c_str(), "wb");
    U8 sample[32] = {};
    const double t1 = tessix_bench::threadSeconds();
    for (S64 i = 0; i < n; i++) {
        QZLOG_vPut(sample, kLat + i * 1e-6);
        benchmark::DoNotOptimize(fwrite(sample, 1, sizeof sample, plain));
        fflush(plain);
    }
    const double reference = (tessix_bench::threadSeconds() - t1) / (double)n;
    fclose(plain);
    state.counters["vs_fwrite_fflush"] = each / reference;
}
BENCHMARK(BM_LiveMapAppend)->Unit(benchmark::kMicrosecond);

// Twelve full logs written through the store itself, every sounding inside the load area and more
// than half a metre from the one before.
std::vector<std::string> writeLogs() {
    const double half = 0.004830115164603643, width = half / std::cos(kLat * 0.017453292519943295);
    for (int f = 0; f < 12; f++) {
        if (!U_DATAFILEMNG_bStartNewLog()) return {};
        for (int i = 0; i < DATAFILEMNG_ACTIVE_LOG_SIZE; i++) {
            const int row = f * 36 + i / 1000, col = i % 1000;
            U_DATAFILEMNG_bAddPointToActiveLog(kLat - half * 0.9 + row * 0.4 * half / 470,
                                               kLon - width * 0.9 + col * 1.8 * width / 1000, 5.0f + col % 7,
                                               1.0f, 0.5f);
        }
        if (!U_DATAFILEMNG_bCheckTransferLog()) return {};
    }
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(DataFileMng.cBasePath))
        if (QZLOG_bIsLogFileName(e.path().filename().c_str())) files.push_back(e.path());
    return files;
}

void dropPages(const std::vector<std::string>& files) {
    for (const std::string& f : files) {
        const int fd = open(f.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

void plainRead(const std::vector<std::string>& files) {
    static char buf[65536];
    for (const std::string& f : files) {
        const int fd = open(f.c_str(), O_RDONLY | O_CLOEXEC);
        while (read(fd, buf, sizeof buf) > 0) benchmark::ClobberMemory();
        close(fd);
    }
}

void BM_LiveMapGather(benchmark::State& state) {
    tessix_bench::LiveMapFolder folder;
    const std::vector<std::string> files = writeLogs();
    if (files.size() != 12) {
        state.SkipWithError("the logs could not be written");
        return;
    }
    const bool cold = state.range(0) != 0;
    double storeSeconds = 0, plainSeconds = 0;
    S32 loaded = 0;
    for (auto _ : state) {
        if (cold) dropPages(files);
        const auto t0 = Clock::now();
        if (U_DATAFILEMNG_bLoadAddData_Setup(kLat, kLon))
            while (!U_DATAFILEMNG_bLoadAddData_GetFiles(80)) {
            }
        U_DATAFILEMNG_bLoadAddData_Finalize();
        const auto t1 = Clock::now();
        loaded = DataFileMng.s32AddIndex;
        if (cold) dropPages(files);
        const auto t2 = Clock::now();
        plainRead(files);
        const auto t3 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        storeSeconds += each;
        plainSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(each);
    }
    state.counters["soundings"] = loaded;
    state.counters["vs_plain_read"] = storeSeconds / plainSeconds;
}
BENCHMARK(BM_LiveMapGather)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

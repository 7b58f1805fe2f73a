/*
 * Plays pings from a list in memory. A caller installs the list and a start position; each read
 * then returns the entry at that position and moves one step forward or back, as the playback mode
 * says. The list, the position and the counters share one mutex, taken by every function that uses
 * them. The check for a playback file is separate and looks at files below the device path.
 */
#include "storage/standin_hplay.h"
#include "storage/t_mmc_internal.h"
#include "storage/t_mmc_review.h"
#include "platform/dd_path.h"
#include <stdio.h>
#include <unistd.h>
#include <string>

#include <string.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Entry {
    STANDIN_RECORDED_PING ping;
    std::vector<U8> samples;
};

std::mutex s_lock;
std::vector<Entry> s_recording;
long s_position = 0;  // the next entry: -1 before the start, the size past the end
U32 s_u32Reads = 0;
U32 s_u32Seeks = 0;

bool forwardMode(U32 m) {
    return m >= 7 && m <= 10;
}
bool reverseMode(U32 m) {
    return (m >= 2 && m <= 5) || m == 12;
}

}  // namespace

U32 T_MMC_u32ReadPingFromMMC(PING_DESCRIPTOR* pPing, U32* pu32DelayMs, U32 u32PlaybackMode,
                             BOOLEAN* pbNeedSeek) {
    std::lock_guard<std::mutex> lock(s_lock);
    s_u32Reads++;
    if (pu32DelayMs) *pu32DelayMs = 0;
    // A seek is only counted and its request cleared; the position does not move.
    if (pbNeedSeek && *pbNeedSeek) {
        s_u32Seeks++;
        *pbNeedSeek = FALSE;
    }
    // Signed, so that it compares correctly with a position of -1.
    const long size = (long)s_recording.size();
    // A change of direction at either end picks up the nearest entry again: with three entries,
    // position 3 becomes 2 for a reverse read. An empty list gives -1 there and returns 0 below.
    if (forwardMode(u32PlaybackMode) && s_position < 0) s_position = 0;
    if (reverseMode(u32PlaybackMode) && s_position >= size) s_position = size - 1;
    if (!pPing || s_position < 0 || s_position >= size) return 0;
    const Entry& e = s_recording[(size_t)s_position];
    // A mode in neither group leaves the position alone, so the next read returns the same entry.
    if (forwardMode(u32PlaybackMode))
        s_position++;
    else if (reverseMode(u32PlaybackMode))
        s_position--;
    pPing->Beam = e.ping.Beam;
    if (pu32DelayMs) *pu32DelayMs = e.ping.u32DelayMs;
    // With another result only the beam and the delay are delivered, and the rest of the
    // descriptor stays as it was.
    if (e.ping.u32Result == 1) {
        const U32 n = (U32)std::min<size_t>(e.samples.size(), PING_MAX_SAMPLES);
        if (pPing->pu8RawSonarData) memcpy(pPing->pu8RawSonarData, e.samples.data(), n);
        if (pPing->pu8TvgdData) memcpy(pPing->pu8TvgdData, e.samples.data(), n);
        pPing->u32NumberOfSamples = n;
        pPing->u32SamplePeriodMicroSeconds = 26;
        pPing->u8TransmitCycles = 8;  // what a recorded 2D ping carries
        pPing->u8TransmitPower = 1;
        pPing->u8Transducer = 1;
        pPing->u32TimeStampMilliSeconds = e.ping.u32TimeStampMs;
        pPing->u32PingIndex = e.ping.u32PingIndex;
        pPing->fDepthMetres = e.ping.fDepthMetres;
        pPing->u32TransmitFrequencyHertz = e.ping.Beam == 0 ? 83000 : 200000;
        pPing->bReversePing = reverseMode(u32PlaybackMode);
    }
    return e.ping.u32Result;
}

void T_MMC_vStandinSetRecording(const STANDIN_RECORDED_PING* pPings, U32 u32Count, U32 u32Position) {
    std::lock_guard<std::mutex> lock(s_lock);
    s_recording.clear();
    // A null list leaves the recording empty.
    for (U32 i = 0; pPings && i < u32Count; i++) {
        Entry e{pPings[i], {}};
        if (pPings[i].pu8Samples)
            e.samples.assign(pPings[i].pu8Samples, pPings[i].pu8Samples + pPings[i].u32Samples);
        // The entry owns a copy of the samples, so the caller's pointer is dropped rather than
        // kept beyond the call.
        e.ping.pu8Samples = nullptr;
        s_recording.push_back(std::move(e));
    }
    s_position = (long)u32Position;
    s_u32Reads = 0;
}

U32 T_MMC_u32StandinReads(void) {
    std::lock_guard<std::mutex> lock(s_lock);
    return s_u32Reads;
}

U32 T_MMC_u32StandinReaderSeeks(void) {
    std::lock_guard<std::mutex> lock(s_lock);
    return s_u32Seeks;
}

void T_MMC_vPlaybackPosition(U32* pu32Time, U32* pu32Bytes, BOOLEAN) {
    *pu32Time = 0;
    *pu32Bytes = 0;
}

BOOLEAN T_MMC_bOpenPlaybackFile(BOOLEAN bOpenFile, char* pFilename) {
    if (!bOpenFile) return TRUE;
    if (!pFilename) return FALSE;
    std::string folder = pFilename;
    const size_t dot = folder.find('.');
    // "/mnt/mmc0/R1.DAT" becomes "/mnt/mmc0/R1", the folder that holds the beam files.
    if (dot != std::string::npos) folder.resize(dot);
    int beams = 0;
    for (int n = 0; n <= 4; n++) {
        char son[512], idx[512];
        snprintf(son, sizeof son, "%s/B%03d.SON", folder.c_str(), n);
        snprintf(idx, sizeof idx, "%s/B%03d.IDX", folder.c_str(), n);
        // A beam counts only when both its files are readable, and one such pair is enough to
        // succeed.
        if (access(DD_PATH_sDevicePath(son).c_str(), R_OK) == 0 &&
            access(DD_PATH_sDevicePath(idx).c_str(), R_OK) == 0)
            beams++;
    }
    return beams > 0;
}

// The sonar recording writer (process task) and the recording statistics.

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "base/u_file.h"
#include "platform/dd_path.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"
#include "storage/t_mmc.h"
#include "storage/t_mmc_files.h"
#include "storage/t_mmc_internal.h"
#include "view/t_view.h"
#include "view/u_keyboard.h"

namespace {

// The least free space, in KB, that a recording needs. T_MMC_bOpenSonarMMCFiles refuses a card at
// or below it, and checkFull reacts when the estimate for a running recording comes down to the
// same level.
constexpr U32 kFullKB = 200;
// Stands for no beam. It lies outside the file beam indices, so it can share a variable with them,
// as in lowestActive and the result of T_MMC_u32LowBeamPinging.
constexpr U8 kNoBeam = 255;

// State of the single recording that open, save and close work on. A non-empty folder is what
// marks it as open; the beam files are added later, when a beam delivers its first ping.
struct WRITER {
    std::string folder;  // the recording folder; empty while none is open
    std::string header;  // its .DAT
    std::string name;    // Rnnnnn
    // Null until the beam's first ping, and null again after closeBeams.
    FILE* son[kFileBeams];
    // Every entry is handed to the file system as its ping is, so that a recording cut off at any
    // moment still finds its pings.
    FILE* idx[kFileBeams];
    int headerFd = -1;  // none while -1
    // Filled by fillHeader at the opening; writeHeader refreshes the counts, times and beam mask
    // in it before writing it out.
    SONAR_RECORD_THUMB_HEADER head;
    // Counts the pings of all beams together. Its value before a ping becomes that ping's number
    // in the record, so numbering starts at 0.
    U32 pings;
    // Time stamp of the first ping, from which the times in records and index entries are
    // measured.
    U32 firstTick;
    U32 lastTime;
    // Milliseconds between the first and the second ping, whichever beams they came from.
    U32 firstPeriod;
    U32 lastSize;
    // Bytes of ping records written so far; index entries and the header are not counted.
    U64 recorded;
    // Measured once, at the opening. checkFull subtracts the recorded bytes from it instead of
    // asking the card again on each ping.
    VOL_INFO vol;
    BOOLEAN volMeasured;
    // Set to 8 by a beam's own ping and lowered by one on each ping after that. Non-zero means the
    // beam was heard within the last eight pings.
    U8 countdown[kFileBeams];
    // The lowest beam whose countdown was still running when the latest ping arrived, or kNoBeam.
    // The statistics use it to pick out one ping per round of beams.
    U8 lowestActive;
    // Set at closing when the final header was written and its file closed without error; only
    // then is the recording announced as saved.
    BOOLEAN complete;
    U32 lastSyncTime;
};

WRITER s_w;
// Holds one whole record, head and samples, so that it can go out in a single write. The size
// matches the clamp to PING_MAX_SAMPLES in T_MMC_u32BuildPingRecord.
U8 s_au8Record[SONAR_RECORD_HEAD_SIZE + PING_MAX_SAMPLES];
U64 s_u64Limit = SONAR_FILE_LIMIT;
// The slot whose card holds the open recording, -1 while none is open: the card task's mending
// leaves that card alone.
std::atomic<int> s_nRecordingSlot{-1};
// Recorded time between requests to bring the card's files to storage.
constexpr U32 kSyncEveryMs = 2000;

// The position published last and the running sum behind the average period. While reset is true
// the next call to publishStatistics only takes a new starting point.
struct STATS {
    bool reset = true;
    U32 time = 0;
    U32 bytes = 0;
    U32 count = 0;
    // 64 bits wide because it adds up 32-bit periods for as long as the statistics run.
    U64 sum = 0;
};
std::mutex s_statsLock;
STATS s_stats;

// Writes a tag byte and four big-endian value bytes and returns the position behind them, so that
// calls can be chained. Tag 0x80 with value 1 gives 80 00 00 00 01.
U8* field32(U8* p, U8 tag, U32 v) {
    *p++ = tag;
    T_MMC_vPutBE32(p, v);
    return p + 4;
}

// The short form of field32: a tag and one value byte, two bytes in all.
U8* field8(U8* p, U8 tag, U8 v) {
    *p++ = tag;
    *p++ = v;
    return p + 0;
}

// A float key x 10 as an unsigned integer; invalid leaves it 0 and reports false.
bool tenths(FOURCHARID key, U32* out, bool needValid) {
    // Without needValid a reading marked invalid is still used, as long as the key can be fetched.
    float f = 0;
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchFloat(key, &f, &valid)) return false;
    if (needValid && !valid) return false;
    // Converting a float outside the range of U32 is undefined in C++, so NaN, infinity, negative
    // and too large readings are refused first. The caller's value is then left as it was.
    // Fractions beyond the tenth are cut off: 12.39 gives 123.
    if (!isfinite(f) || f < 0 || f * 10.0f >= 4294967295.0f) return false;
    *out = (U32)(f * 10.0f);
    return true;
}

// Tenths in the low 16 bits, with bit 16 set to show that there is a reading: 90.5 gives 905,
// stored as 0x10389. A heading of zero is therefore 0x10000, while 0 means none. If IHDC is
// present but out of range the field is 0, even when IHDG was good.
U32 headingField() {
    U32 v = 0;
    bool ok = tenths(FCC("IHDG"), &v, true);
    float f = 0;
    // The compass value wins whenever it is there at all.
    if (H_DATABASE_bFetchFloat(FCC("IHDC"), &f)) ok = tenths(FCC("IHDC"), &v, false);
    return ok ? ((v & 0xFFFF) | 0x10000) : 0;
}

// Packed like the heading, with bit 16 telling a speed of zero from no speed.
U32 speedField() {
    U32 v = 0;
    return tenths(FCC("ISPD"), &v, true) ? ((v & 0xFFFF) | 0x10000) : 0;
}

// Plain tenths without a flag bit, so 0 stands both for a depth of zero and for no valid depth.
U32 depthField() {
    U32 v = 0;
    return tenths(FCC("IDEP"), &v, true) ? v : 0;
}

// The selector holds the key of another entry, and that entry holds the frequency. If either fetch
// fails hz stays 0 and the last line gives the default code, 3 for side beams in chirp and 2
// otherwise.
U32 frequencyCode(FOURCHARID selector, bool chirp, bool side) {
    U32 key = 0, hz = 0;
    if (H_DATABASE_bFetchU32(selector, &key)) H_DATABASE_bFetchU32(key, &hz);
    if (hz == 262) return 1;
    if (hz == 812) return 3;
    if (hz == 1210) return chirp && side ? 5 : 4;
    return chirp && side ? 3 : 2;
}

// A switch that is missing from the database counts as off.
bool setting(const char (&key)[5]) {
    BOOLEAN b = FALSE;
    return H_DATABASE_bFetchBoolean(FCC(key), &b) && b;
}

// Builds bits 16 to 31 of the beam mask from the present settings. Bits 16 to 23 hold the band
// plus 16, or 0 with SCFE off; bits 24 to 27 the down code, plus 8 for chirp; bits 28 to 31 the
// side code. Band 10, both frequencies 812 and chirp on only for down give 0x3B1A0000.
U32 beamMaskHigh() {
    U32 mask = 0;
    if (setting("SCFE")) {
        U32 band = 10;
        if (!H_DATABASE_bFetchU32(FCC("SCFT"), &band)) band = 10;
        mask |= ((band + 16) & 0xFF) << 16;
    }
    const bool downChirp = setting("SCIE");
    mask |= ((frequencyCode(FCC("SDIF"), downChirp, false) + (downChirp ? 8 : 0)) & 0xF) << 24;
    mask |= (frequencyCode(FCC("SSIF"), setting("SCJE"), true) & 0xF) << 28;
    return mask;
}

// Stores the fields byte by byte at fixed offsets, so the file does not depend on the padding or
// byte order of the struct. readWaypoint has to use the same offsets.
void writeWaypoint(U8* p, const WAYPOINT_V2& w) {
    p[0] = w.u8Status;
    p[1] = w.u8Icon;
    p[2] = (U8)(w.u16Depth >> 8);
    p[3] = (U8)w.u16Depth;
    T_MMC_vPutBE32(p + 4, w.u32DateTime);
    T_MMC_vPutBE32(p + 8, (U32)w.pt.x);
    T_MMC_vPutBE32(p + 12, (U32)w.pt.y);
    memcpy(p + 16, w.sName, sizeof w.sName);
}

// The inverse of writeWaypoint, except that only the low six bits of the status byte are taken
// over.
void readWaypoint(const U8* p, WAYPOINT_V2* w) {
    w->u8Status = p[0] & 63;
    w->u8Icon = p[1];
    w->u16Depth = (U16)(p[2] << 8 | p[3]);
    w->u32DateTime = T_MMC_u32GetBE32(p + 4);
    w->pt.x = (S32)T_MMC_u32GetBE32(p + 8);
    w->pt.y = (S32)T_MMC_u32GetBE32(p + 12);
    memcpy(w->sName, p + 16, sizeof w->sName);
}

}  // namespace

// Fixed layout of the .DAT file. A changed offset must also be changed in
// T_MMC_vDecodeRecordingHeader and in scanFolder, which reads the validity byte at 3 and the
// waypoint at 16 without decoding the rest.
void T_MMC_vEncodeRecordingHeader(const SONAR_RECORD_THUMB_HEADER* h, U8* b) {
    memset(b, 0, RECORDING_SUMMARY_SIZE);
    b[0] = h->u8Version;
    b[1] = h->u8WaterType;
    b[2] = h->u8BatteryVoltage;
    b[3] = h->bWaypointValid;
    T_MMC_vPutBE32(b + 4, h->u32ModelNumber);
    T_MMC_vPutBE32(b + 8, h->u32Temperature);
    T_MMC_vPutBE32(b + 12, h->u32Pressure);
    writeWaypoint(b + 16, h->RecordingStartWaypoint);
    T_MMC_vPutBE32(b + 44, h->u32NumberOfPings);
    T_MMC_vPutBE32(b + 48, h->u32TotalTimeMs);
    T_MMC_vPutBE32(b + 52, h->u32PingSizeBytes);
    T_MMC_vPutBE32(b + 56, h->u32FirstPingPeriodMs);
    T_MMC_vPutBE32(b + 60, h->u32BeamMask);
}

// Expects a full summary buffer and checks nothing in it, the version included. Callers pass a
// zeroed buffer, so fields beyond the end of a short file come out as 0.
void T_MMC_vDecodeRecordingHeader(const U8* b, SONAR_RECORD_THUMB_HEADER* r) {
    r->u8Version = b[0];
    r->u8WaterType = b[1];
    r->u8BatteryVoltage = b[2];
    r->bWaypointValid = b[3];
    r->u32ModelNumber = T_MMC_u32GetBE32(b + 4);
    r->u32Temperature = T_MMC_u32GetBE32(b + 8);
    r->u32Pressure = T_MMC_u32GetBE32(b + 12);
    readWaypoint(b + 16, &r->RecordingStartWaypoint);
    r->u32NumberOfPings = T_MMC_u32GetBE32(b + 44);
    r->u32TotalTimeMs = T_MMC_u32GetBE32(b + 48);
    r->u32PingSizeBytes = T_MMC_u32GetBE32(b + 52);
    r->u32FirstPingPeriodMs = T_MMC_u32GetBE32(b + 56);
    r->u32BeamMask = T_MMC_u32GetBE32(b + 60);
}

U32 T_MMC_u32RecordingBeamMaskHigh(void) {
    return beamMaskHigh();
}

int T_MMC_nRecordingSlot(void) {
    return s_nRecordingSlot;
}

namespace {

// Takes the values that describe the start of the recording. Ping count, times and beam mask stay
// 0 here until writeHeader fills them in.
void fillHeader(const std::string& name) {
    SONAR_RECORD_THUMB_HEADER& h = s_w.head;
    memset(&h, 0, sizeof h);
    h.u8Version = SONAR_RECORD_VERSION;
    U32 water = 0;
    BOOLEAN valid = FALSE;
    // 255 is stored when there is no valid water type.
    h.u8WaterType = H_DATABASE_bFetchU32(FCC("SSWA"), &water, &valid) && valid ? (U8)water : 255;
    float f = 0;
    // The upper limit keeps the rounded tenths within one byte: 12.6 becomes 126, and a value just
    // under 25.5 becomes 255.
    if (H_DATABASE_bFetchFloat(FCC("IVLT"), &f, &valid) && valid && isfinite(f) && f >= 0 && f < 25.5f)
        h.u8BatteryVoltage = (U8)lroundf(f * 10.0f);
    H_DATABASE_bFetchU32(FCC("SMDL"), &h.u32ModelNumber);
    // The limits keep the conversion to S32 in range. A negative reading is kept as its two's
    // complement bits in the unsigned field.
    if (H_DATABASE_bFetchFloat(FCC("ITMP"), &f, &valid) && valid && isfinite(f) && f > -1e9f && f < 1e9f)
        h.u32Temperature = (U32)(S32)(f + 0.5f);
    if (H_DATABASE_bFetchFloat(FCC("IBAR"), &f, &valid) && valid && isfinite(f) && f > -1e9f && f < 1e9f)
        h.u32Pressure = (U32)(S32)(f + 0.5f);
    WAYPOINT_V2& w = h.RecordingStartWaypoint;
    U32 when = 0;
    if (H_DATABASE_bFetchU32(FCC("IDTM"), &when, &valid) && valid) w.u32DateTime = when;
    S32 x = 0, y = 0;
    BOOLEAN vx = FALSE, vy = FALSE;
    // The position counts only when both coordinates are present and valid. scanFolder later reads
    // bWaypointValid as the validity of the start time as well.
    if (H_DATABASE_bFetchS32(FCC("ILON"), &x, &vx) && H_DATABASE_bFetchS32(FCC("ILAT"), &y, &vy) && vx &&
        vy) {
        h.bWaypointValid = TRUE;
        w.pt.x = x;
        w.pt.y = y;
    }
    snprintf(w.sName, sizeof w.sName, "%s.SON", name.c_str());
}

// The header as the recording stands, in place of the one before: a recording cut off keeps a
// header that tells what its files hold. Bits 16 to 31 of the beam mask from the settings now.
bool writeHeader() {
    SONAR_RECORD_THUMB_HEADER& h = s_w.head;
    h.u32NumberOfPings = s_w.pings;
    h.u32TotalTimeMs = s_w.lastTime;
    h.u32PingSizeBytes = s_w.lastSize;
    h.u32FirstPingPeriodMs = s_w.firstPeriod;
    // Bits 0 to 4 name the beams that have data and are kept; the upper half is dropped and built
    // anew, because OR-ing new settings onto old ones would mix the two.
    h.u32BeamMask = (h.u32BeamMask & 0x1F) | beamMaskHigh();
    U8 b[RECORDING_SUMMARY_SIZE];
    T_MMC_vEncodeRecordingHeader(&h, b);
    ssize_t n;
    do n = pwrite(s_w.headerFd, b, sizeof b, 0);
    while (n < 0 && errno == EINTR);
    // A short write counts as a failure too.
    return n == (ssize_t)sizeof b;
}

// Clears the pointers as well, so that a second call does nothing and the next recording opens its
// own files.
void closeBeams() {
    for (U32 b = 0; b < kFileBeams; b++) {
        if (s_w.son[b]) fclose(s_w.son[b]);
        s_w.son[b] = nullptr;
        if (s_w.idx[b]) fclose(s_w.idx[b]);
        s_w.idx[b] = nullptr;
    }
}

}  // namespace

// Entries are removed as links themselves, never what they point to; a link in the folder's
// place is removed, not followed.
void T_MMC_vRemoveRecordingFolder(const std::string& folder) {
    struct stat st;
    // lstat looks at the entry itself, where stat would report the folder behind a link.
    if (lstat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        FS_nRemoveAt(AT_FDCWD, folder.c_str());
        return;
    }
    const int dirFd = FS_nOpenFolderAt(AT_FDCWD, folder.c_str());
    if (dirFd >= 0) {
        // From here the DIR owns the descriptor and closedir closes it; only when fdopendir fails
        // is it closed by hand.
        if (DIR* d = fdopendir(dirFd)) {
            while (dirent* de = readdir(d))
                if (de->d_name[0] != '.') unlinkat(dirFd, de->d_name, 0);
            closedir(d);
        } else {
            close(dirFd);
        }
    }
    // Succeeds only on an empty folder. Names beginning with a dot were skipped and subfolders are
    // not unlinked, so a folder that holds either stays in place.
    rmdir(folder.c_str());
}

namespace {

// Ends the recording after a failure: the message stays up, the switch goes off.
void fail(SAVE_STATUS e) {
    T_MMC_vShowMessage(e);
    // FALSE keeps what was recorded so far. The folder name is empty afterwards, so pings that
    // still arrive are ignored.
    T_MMC_vCloseSonarMMCFiles(FALSE);
    H_DATABASE_bUpdateValueU32(FCC("CSRE"), 0, P_NORMAL);
}

int slotOf(const std::string& path) {
    for (int s = 0; s < 2; s++) {
        const std::string root = T_MMC_sCardRoot(s);
        // An empty root is skipped because it would match every path. A path under neither root
        // falls through to slot 0.
        if (!root.empty() && path.compare(0, root.size(), root) == 0) return s;
    }
    return 0;
}

// Lowers the calling task's priority number for an append and gives it back on every way out.
class PriorityBoost {
public:
    // Works by scope, so the early returns in T_MMC_vSaveRawDataToMMC give the priority back too.
    PriorityBoost() : task_(L_TASK_GetID(pthread_self())) {
        if (task_ > 0) {
            old_ = L_TASK_GetPriority(task_);
            // Only numbers from 10 up are changed, which keeps the result from going below 0: 25
            // becomes 15, while 7 stays 7.
            if (old_ >= 10) L_TASK_SetPriority(task_, (PRIORITY)(old_ - 10));
        }
    }
    ~PriorityBoost() {
        if (task_ > 0 && old_ >= 10) L_TASK_SetPriority(task_, (PRIORITY)old_);
    }

private:
    TASK task_;
    S32 old_ = -1;
};

}  // namespace

// The types of T_MMC_bSideImagingTransducer are all in this list as well, so a type that has down
// imaging only is found by asking both functions.
BOOLEAN T_MMC_bDownImagingTransducer(U8 t) {
    switch (t) {
        case 15:
        case 17:
        case 18:
        case 26:
        case 28:
        case 30:
        case 31:
        case 33:
        case 35:
        case 36:
        case 37:
            return TRUE;
        default:
            return FALSE;
    }
}

BOOLEAN T_MMC_bSideImagingTransducer(U8 t) {
    return t == 26 || t == 31 || t == 36 || t == 37;
}

// Chooses the beam file a ping goes to. Type 17 moves beam 4 to file 3, type 26 leaves it at 4,
// and type 15 also moves beam 0 to file 2. The result is not checked against kFileBeams; the
// caller does that.
U32 T_MMC_u32FileBeam(U32 u32Beam, U8 u8Transducer) {
    if (u32Beam == 4 && T_MMC_bDownImagingTransducer(u8Transducer) &&
        !T_MMC_bSideImagingTransducer(u8Transducer))
        return 3;
    if (u32Beam == 0 && u8Transducer == 15) return 2;
    return u32Beam;
}

// Fills out and returns the record's length. The head is 4 marker bytes, ten fields of 5 bytes,
// six of 2 and the closing 0x21, 67 bytes together. The length is taken from
// SONAR_RECORD_HEAD_SIZE, so a field added here must be counted there too.
U32 T_MMC_u32BuildPingRecord(U8* out, const PING_DESCRIPTOR* p, U32 u32PingNumber, U32 u32TimeMs,
                             U32 u32FileBeam) {
    const U32 n = p->u32NumberOfSamples > PING_MAX_SAMPLES ? PING_MAX_SAMPLES : p->u32NumberOfSamples;
    // The last byte of the marker tells simulated pings (0x20) from live ones (0x21).
    T_MMC_vPutBE32(out, p->bSimulated ? 0xC0DEAB20u : 0xC0DEAB21u);
    U8* q = out + 4;
    q = field32(q, 0x80, u32PingNumber);
    q = field32(q, 0x81, u32TimeMs);
    q = field32(q, 0x82, (U32)p->Location.s32LongitudeMM);
    q = field32(q, 0x83, (U32)p->Location.s32LatitudeMM);
    // Heading, speed and depth are read from the database while the record is built; they are not
    // part of the ping.
    q = field32(q, 0x84, headingField());
    q = field32(q, 0x85, speedField());
    q = field32(q, 0x87, depthField());
    q = field8(q, 0x50, (U8)u32FileBeam);
    q = field8(q, 0x51, p->u8Transducer);
    q = field32(q, 0x92, p->u32TransmitFrequencyHertz);
    q = field8(q, 0x53, p->u8TransmitCycles);
    q = field8(q, 0x54, p->u8TransmitPower);
    q = field32(q, 0x95, p->u32SamplePeriodMicroSeconds);
    q = field8(q, 0x56, p->u8NoiseLevel);
    q = field8(q, 0x57, p->u8PeakNoiseLevel);
    q = field32(q, 0xA0, n);
    *q++ = 0x21;
    // Without sample data zeros are written, so that the record still has the length its count
    // field promises.
    if (n && p->pu8RawSonarData)
        memcpy(q, p->pu8RawSonarData, n);
    else if (n)
        memset(q, 0, n);
    return SONAR_RECORD_HEAD_SIZE + n;
}

void T_MMC_vSetSonarFileLimit(U64 u64Limit) {
    s_u64Limit = u64Limit ? u64Limit : SONAR_FILE_LIMIT;
}

BOOLEAN T_MMC_bOpenSonarMMCFiles(void) {
    // A recording still open is finished and kept before its state is overwritten.
    if (!s_w.folder.empty()) T_MMC_vCloseSonarMMCFiles(FALSE);
    s_w.pings = 0;
    s_w.recorded = 0;
    memset(s_w.countdown, 0, sizeof s_w.countdown);
    s_w.lowestActive = kNoBeam;
    s_w.firstPeriod = s_w.lastTime = s_w.lastSize = 0;
    s_w.complete = FALSE;
    s_w.lastSyncTime = 0;
    T_MMC_vResetViewParameters();

    static const char* const kRecord[] = {"RECORD", nullptr};
    char* folder = T_MMC_pcDeviceMakeDirectory(kRecord, nullptr);
    if (!folder) return FALSE;
    const std::string base = folder;
    H_MEMORY_vFree(folder);

    S32 last = 0;
    // The number after the last one used, from 1 to 99999. A missing, negative or used-up counter
    // starts again at 1.
    const S32 first = H_DATABASE_bFetchS32(FCC("SFSR"), &last) && last >= 0 && last < 99999 ? last + 1 : 1;
    S32 used = 0;
    for (S32 n = first; n <= first + 20; n++) {
        char name[16];
        snprintf(name, sizeof name, "R%05d", (int)n);
        // mkdir fails when the name exists, so making the folder is also the test for a free
        // number, and an older recording is not written into.
        if (mkdir((base + "/" + name).c_str(), 0777) == 0) {
            used = n;
            s_w.name = name;
            break;
        }
    }
    // With no free number the first one tried is stored, so the next attempt moves on by one:
    // after 13 to 33 have failed it starts at 14.
    H_DATABASE_bUpdateValueS32(FCC("SFSR"), used ? used : first, P_NORMAL);
    if (!used) {
        log_me("recording not started: no free number from R%05d", (int)first);
        return FALSE;
    }
    s_w.folder = base + "/" + s_w.name;
    // The .DAT lies beside the folder, not in it. That is where scanFolder finds it, and why
    // removing a recording takes two steps.
    s_w.header = s_w.folder + ".DAT";
    s_w.headerFd = FS_nCreateRegularAt(AT_FDCWD, s_w.header.c_str());
    if (s_w.headerFd < 0) {
        // TRUE takes the folder just made away again.
        T_MMC_vCloseSonarMMCFiles(TRUE);
        return FALSE;
    }
    const int slot = slotOf(s_w.folder);
    s_nRecordingSlot = slot;
    s_w.volMeasured = T_MMC_bGetVolumeInfoFromDeviceName(T_MMC_sCardRoot(slot).c_str(), &s_w.vol);
    // If the card could not be measured, this check and the one in checkFull are both left out.
    if (s_w.volMeasured && s_w.vol.u32FreeKB <= kFullKB) {
        T_MMC_vCloseSonarMMCFiles(TRUE);
        return FALSE;
    }
    // Only the copy in memory is filled here. The .DAT stays empty until the first ping has been
    // written.
    fillHeader(s_w.name);
    if (const MBOX view = U_MAIL_mbxTaskMailbox(FCC("TVUE"))) {
        auto* m = U_MAIL_pNew<MSG_PING_VIEW_START>(CMD_ID_PING_START);
        m->u32StartDateTime = s_w.head.RecordingStartWaypoint.u32DateTime;
        m->u32CardAvailableKB = s_w.vol.u32FreeKB;
        m->u32CardSizeKB = s_w.vol.u32TotalKB;
        m->u8DeviceNumber = (U8)slot;
        snprintf(m->sFileName, sizeof m->sFileName, "%s", s_w.name.c_str());
        U_MAIL_bPost(view, m, 3);
    }
    char mark[12];
    T_MMC_vHandleWaypointLanguage(mark, s_w.name.c_str());
    POINT pt{};
    BOOLEAN marked = FALSE;
    // Neither the position nor the flag is used afterwards, so a recording starts whether or not
    // the mark could be set.
    T_MMC_vNavNamedMark(mark, 28, &pt, &marked);
    return TRUE;
}

void T_MMC_vSaveRawDataToMMC(const PING_DESCRIPTOR* p) {
    if (s_w.folder.empty() || !p) return;
    const U32 beam = T_MMC_u32FileBeam(p->Beam, p->u8Transducer);
    if (beam >= kFileBeams) {
        fail(MMC_WRITE_ERROR);
        return;
    }
    // Files are made on a beam's first ping, so a beam that never pings leaves none behind.
    if (!s_w.son[beam]) {
        char son[512], idx[512];
        snprintf(son, sizeof son, "%s/B%03d.%s", s_w.folder.c_str(), (int)beam, "SON");
        snprintf(idx, sizeof idx, "%s/B%03d.%s", s_w.folder.c_str(), (int)beam, "IDX");
        const int sfd = FS_nCreateRegularAt(AT_FDCWD, son);
        s_w.son[beam] = sfd >= 0 ? fdopen(sfd, "wb") : nullptr;
        // A failed fdopen does not take over the descriptor, so it has to be closed here.
        if (!s_w.son[beam] && sfd >= 0) close(sfd);
        const int ifd = s_w.son[beam] ? FS_nCreateRegularAt(AT_FDCWD, idx) : -1;
        FILE* ifile = ifd >= 0 ? fdopen(ifd, "wb") : nullptr;
        if (!ifile && ifd >= 0) close(ifd);
        if (!s_w.son[beam] || !ifile) {
            if (ifile) fclose(ifile);
            fail(MMC_WRITE_ERROR);
            return;
        }
        // The record and its index entry go in one write each.
        setvbuf(s_w.son[beam], nullptr, _IONBF, 0);
        setvbuf(ifile, nullptr, _IONBF, 0);
        s_w.idx[beam] = ifile;
    }
    PriorityBoost boost;
    // Read before the write, since this is where the record will begin and what its index entry
    // points to.
    const off_t at = ftello(s_w.son[beam]);
    const U32 n = p->u32NumberOfSamples > PING_MAX_SAMPLES ? PING_MAX_SAMPLES : p->u32NumberOfSamples;
    // Checked before anything is written, so the file ends with a whole record. The sum is formed
    // in 64 bits to avoid wrapping, with the sample count clamped as in T_MMC_u32BuildPingRecord.
    if (at < 0 || (U64)at + SONAR_RECORD_HEAD_SIZE + n > s_u64Limit) {
        log_me("ECT ECT - errno=%d %s Beam=%d s_u32PingSizeBytes=%x u32CurrentFilePosition=%x\n", errno,
               strerror(errno), (int)beam, (unsigned)s_w.lastSize,
               (unsigned)(at < 0 ? 0xFFFFFFFFu : (U32)at));
        fail(MMC_FILE_TOO_BIG);
        U_KEYBOARD_bRegisterKeys(M_MMC, 8, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
        L_SEMA_Signal(SEMA_KEYCLICK_BAD);
        return;
    }
    U32 time = 0;
    if (s_w.pings == 0) {
        s_w.firstTick = p->u32TimeStampMilliSeconds;
    } else {
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        time = p->u32TimeStampMilliSeconds - s_w.firstTick;
        if (s_w.pings == 1) s_w.firstPeriod = time;
    }
    const U32 size = T_MMC_u32BuildPingRecord(s_au8Record, p, s_w.pings++, time, beam);
    bool ok = fwrite(s_au8Record, 1, size, s_w.son[beam]) == size;
    s_w.lastTime = time;
    s_w.lastSize = size;
    // The record goes first, then its index entry, then the header, so that an entry is written
    // only for a record that is already there.
    if (ok) {
        s_w.recorded += size;
        s_w.head.u32BeamMask |= 1u << beam;
        // Time and file offset, both big-endian. A record at 500 ms and offset 1091 gives 00 00 01
        // F4 00 00 04 43.
        U8 entry[8];
        T_MMC_vPutBE32(entry, time);
        T_MMC_vPutBE32(entry + 4, (U32)at);
        ok = fwrite(entry, 1, sizeof entry, s_w.idx[beam]) == sizeof entry;
        ok = ok && writeHeader();
    }
    // Found before this ping restarts its own beam's countdown, so it reflects earlier pings only.
    // On the first ping of a recording it is kNoBeam.
    U8 lowest = kNoBeam;
    for (U32 b = 0; b < kFileBeams; b++)
        if (s_w.countdown[b] && lowest == kNoBeam) lowest = (U8)b;
    for (U32 b = 0; b < kFileBeams; b++)
        if (s_w.countdown[b]) s_w.countdown[b]--;
    s_w.countdown[beam] = 8;
    s_w.lowestActive = lowest;
    if (!ok) {
        fail(MMC_WRITE_ERROR);
        return;
    }
    // What the file system holds goes to the card in the background now and then, so that a
    // power cut loses seconds, not the recording.
    if (time - s_w.lastSyncTime >= kSyncEveryMs) {
        s_w.lastSyncTime = time;
        LS_sync();
    }
    // Comes last because the statistics read the time, size and lowest beam set above.
    T_MMC_vUpdateViewParameters(p, PLAYBACK_MODE_RECORD);
}

// Can be called with nothing open. TRUE deletes the recording; FALSE keeps it and reports it once
// if its header was completed.
void T_MMC_vCloseSonarMMCFiles(BOOLEAN bRemove) {
    // Copies, because the folder name is cleared before the removal that needs it.
    const std::string folder = s_w.folder, header = s_w.header;
    closeBeams();
    s_w.folder.clear();
    if (s_w.headerFd >= 0) {
        // Without pings no header is written and complete stays FALSE, so an empty recording is
        // not announced.
        if (s_w.pings) s_w.complete = writeHeader();
        if (close(s_w.headerFd) != 0) s_w.complete = FALSE;
        s_w.headerFd = -1;
    }
    s_nRecordingSlot = -1;
    if (bRemove) {
        // The .DAT goes first: the thumbnail list is made from these files, so an interrupted
        // removal no longer shows an entry.
        if (!header.empty()) FS_nRemoveAt(AT_FDCWD, header.c_str());
        if (!folder.empty()) T_MMC_vRemoveRecordingFolder(folder);
        s_w.complete = FALSE;
    } else if (s_w.complete) {
        s_w.complete = FALSE;
        T_MMC_vInvalidateThumbNailList();
        T_VIEW_vRecordingSaveComplete();
    }
    s_w.header.clear();
    LS_sync();
}

// The lowest set bit of CSBP that is a file beam: 0x14 gives 2. A missing or invalid mask, or one
// without such a bit, gives kNoBeam.
U32 T_MMC_u32LowBeamPinging(void) {
    U32 mask = 0;
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("CSBP"), &mask, &valid) || !valid) return kNoBeam;
    for (U32 b = 0; b < kFileBeams; b++)
        if (mask & (1u << b)) return b;
    return kNoBeam;
}

void T_MMC_vResetViewParameters(void) {
    std::lock_guard<std::mutex> lock(s_statsLock);
    s_stats = STATS{};
}

// A card that fills during a recording ends it before a write fails. Checked on every ping: a
// recording of one beam never takes the path of the other beams' pings.
static void checkFull() {
    // Estimates the space left from the first measurement: with 10200 KB free at the start, the
    // limit is reached after 10000 KB of records. The difference is signed so that it can go below
    // zero without wrapping.
    if (s_w.volMeasured && s_w.vol.u32BytesPerBlock &&
        (S64)s_w.vol.u32FreeKB - (S64)(s_w.recorded / 1024) <= (S64)kFullKB) {
        T_MMC_vShowMessage(MMC_FULL);
        T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
    }
}

// Publishes time, size and ping period for recording and playback alike. A recording takes its
// position from s_w, playback from T_MMC_vPlaybackPosition.
static void publishStatistics(const PING_DESCRIPTOR* pPing, U32 mode) {
    const bool recording = mode == PLAYBACK_MODE_RECORD;
    // The range tests depend on the order of the playback mode values.
    const bool backward = (mode >= PLAYBACK_MODE_4XREVERSE && mode <= PLAYBACK_MODE_REVERSE_SLOW) ||
                          mode == PLAYBACK_MODE_END_FILL;
    const bool forward = mode >= PLAYBACK_MODE_FORWARD_SLOW && mode <= PLAYBACK_MODE_4XFORWARD;
    U32 lowest, time, bytes, lastSize;
    if (recording) {
        lowest = s_w.lowestActive;
        time = s_w.lastTime;
        bytes = (U32)s_w.recorded;
        lastSize = s_w.lastSize;
    } else {
        lowest = T_MMC_u32LowBeamPinging();
        T_MMC_vPlaybackPosition(&time, &bytes, backward || mode == PLAYBACK_MODE_END_FILL);
        lastSize = 0;
    }
    {
        std::lock_guard<std::mutex> lock(s_statsLock);
        STATS& s = s_stats;
        // After a reset there is nothing to measure a period from, so this call only publishes the
        // starting point and remembers it.
        if (s.reset) {
            s = STATS{};
            s.reset = false;
            H_DATABASE_bUpdateValueU32(FCC("CRCP"), 0, P_NORMAL);
            H_DATABASE_bUpdateValueU32(FCC("CRAV"), 0, P_NORMAL);
            H_DATABASE_bUpdateValueU32(FCC("CRTS"), time, P_NORMAL);
            H_DATABASE_bUpdateValueU32(FCC("CRPB"), lastSize, P_NORMAL);
            H_DATABASE_bUpdateValueU32(FCC("CRBS"), bytes, P_NORMAL);
            s.time = time;
            s.bytes = bytes;
            return;
        }
        // Counting only the lowest beam makes the period that of a full round: two beams
        // alternating every 50 ms give 100. The bytes since the last such ping then cover both
        // beams.
        if (pPing && pPing->Beam == lowest) {
            // The absolute difference, because time runs down in reverse playback.
            const U32 period = time > s.time ? time - s.time : s.time - time;
            s.count++;
            s.sum += period;
            H_DATABASE_bUpdateValueU32(FCC("CRCP"), period, P_NORMAL);
            // The count was raised just above, so it is at least 1 here. Periods of 100, 110 and
            // 120 average to 110.
            H_DATABASE_bUpdateValueU32(FCC("CRAV"), (U32)(s.sum / s.count), P_NORMAL);
            H_DATABASE_bUpdateValueU32(FCC("CRTS"), time, P_NORMAL);
            H_DATABASE_bUpdateValueU32(FCC("CRPB"), bytes - s.bytes, P_NORMAL);
            H_DATABASE_bUpdateValueU32(FCC("CRBS"), bytes, P_NORMAL);
            s.time = time;
            s.bytes = bytes;
            return;
        }
        // Playback that moves without delivering a ping still advances the time, but only in the
        // direction of play.
        if (!recording && !pPing && ((backward && time < s.time) || (forward && time > s.time))) {
            H_DATABASE_bUpdateValueU32(FCC("CRTS"), time, P_NORMAL);
            s.time = time;
        }
        H_DATABASE_bUpdateValueU32(FCC("CRBS"), bytes, P_NORMAL);
    }
}

void T_MMC_vUpdateViewParameters(const PING_DESCRIPTOR* pPing, U32 mode) {
    publishStatistics(pPing, mode);
    if (mode == PLAYBACK_MODE_RECORD) checkFull();
}

// Takes over pcFileName, which must come from H_MEMORY, and frees it on every path, even when
// nothing is loaded.
void T_MMC_vLoadRecordingHeader(char* pcFileName, THUMBNAIL_HEADER_TYPE* d) {
    if (d && d->recording && pcFileName) {
        U8 b[RECORDING_SUMMARY_SIZE] = {};
        const int fd = FS_nOpenRegularAt(AT_FDCWD, DD_PATH_sDevicePath(pcFileName).c_str());
        if (fd >= 0) {
            size_t got = 0;
            // read may return less than asked for or be interrupted, so it is repeated until the
            // buffer is full, the file ends or an error occurs.
            while (got < sizeof b) {
                const ssize_t n = read(fd, b + got, sizeof b - got);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                got += (size_t)n;
            }
            close(fd);
            T_MMC_vDecodeRecordingHeader(b, d->recording);
        }
        char card[U_FILE_NAME_BLOCK];
        snprintf(card, sizeof card, "%s", pcFileName);
        U_FILE_vMarkDeviceName(card);
        VOL_INFO v;
        if (T_MMC_bGetVolumeInfoFromDeviceName(DD_PATH_sDevicePath(card).c_str(), &v)) {
            d->u32CardSizeKB = v.u32TotalKB;
            d->u32CardAvailableKB = v.u32FreeKB;
        } else {
            // 0 tells the reader that the card could not be measured.
            d->u32CardSizeKB = d->u32CardAvailableKB = 0;
        }
    }
    if (pcFileName) H_MEMORY_vFree(pcFileName);
}

// Current-track log: the points of the track being recorded, appended to two rotating files on the
// flash so that the track survives a power cut.

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "navstore/t_nav_nvram.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_utils.h"
#include "runtime/system_state.h"

namespace {

constexpr U32 kPathSize = 256;
constexpr U32 kRing = MAX_TRACK_DELTAS;
constexpr U32 kBase = 10;
constexpr U32 kRecord = 6;
// Far above anything the log writes (a rotated file stays near 131,040 bytes): a bigger file is
// not a log.
constexpr U32 kMaxLogBytes = 1u << 20;

S32 s_currentTrackOffset = 0;

struct Record {
    S16 x, y;
    U16 u16Depth;
};

void vLogPath(const char* pcName, char* pcPath) {
    snprintf(pcPath, kPathSize, "%s/cr_track/%s", L_UTILS_cpGetPathnamePtr(), pcName);
}

bool bNormalRun() {
    U32 state = 0;
    return H_DATABASE_bFetchU32(FCC("CCST"), &state) && state == STATE_NORMAL_RUN;
}

S32 s32WrapX(S64 x) {
    if (x > NV_MAX_X) x -= NV_FULL_CIRCLE_X;
    if (x < -NV_MAX_X) x += NV_FULL_CIRCLE_X;
    return (S32)x;
}

S32 s32ClampY(S64 y) {
    if (y > NV_MAX_Y_INVERSE) return NV_MAX_Y_INVERSE;
    if (y < -NV_MAX_Y_INVERSE) return -NV_MAX_Y_INVERSE;
    return (S32)y;
}

bool bStart(S16 x, S16 y) {
    return x == 0x7FFF && y == 0x7FFF;
}

bool bEnd(S16 x, S16 y) {
    return x == (S16)0x8000 && y == (S16)0x8000;
}

U8* pu8Put16(U8* p, U16 v) {
    p[0] = (U8)v;
    p[1] = (U8)(v >> 8);
    return p + 2;
}

U8* pu8Put32(U8* p, U32 v) {
    p = pu8Put16(p, (U16)v);
    return pu8Put16(p, (U16)(v >> 16));
}

U8* pu8PutRecord(U8* p, S16 x, S16 y, U16 u16Depth) {
    return pu8Put16(pu8Put16(pu8Put16(p, (U16)x), (U16)y), u16Depth);
}

U16 u16Get16(const U8* p) {
    return (U16)(p[0] | p[1] << 8);
}

Record recordAt(const U8* p) {
    return Record{(S16)u16Get16(p), (S16)u16Get16(p + 2), u16Get16(p + 4)};
}

// The point of ring entry u32Point: the newest point less every later offset up to u32Last,
// stepping over gap marker pairs.
POINT ptOfEntry(const TRACK* pTrack, U32 u32Point, U32 u32Last) {
    POINT pt = pTrack->sHeader.ptLast;
    U32 count = (u32Last + kRing - u32Point) % kRing;
    U32 k = (u32Point + 1) % kRing;
    while (count > 0) {
        const TRACK_DELTA_DEPTH_TRIPLE& d = pTrack->aDelta[k];
        const TRACK_DELTA_DEPTH_TRIPLE& e = pTrack->aDelta[(k + 1) % kRing];
        if (count >= 3 && bStart(d.x, d.y) && bEnd(e.x, e.y)) {
            k = (k + 2) % kRing;
            count -= 2;
            continue;
        }
        pt = POINT{s32WrapX((S64)pt.x - d.x), s32ClampY((S64)pt.y - d.y)};
        k = (k + 1) % kRing;
        count--;
    }
    return pt;
}

}  // namespace

void T_NAV_NVRAM_vAddCurrentTrackPoint(TRACK* pTrack, U16 nDeltaIndex, U16 nLastDeltaIndex,
                                       BOOLEAN bGapPoint) {
    // While the ring holds only its first point the entry index names nothing.
    if (!pTrack || (nDeltaIndex >= kRing && nLastDeltaIndex != NAV_NO_INDEX)) return;
    char path1[kPathSize], path2[kPathSize];
    vLogPath("track.1", path1);
    vLogPath("track.2", path2);
    if (nLastDeltaIndex == NAV_NO_INDEX && s_currentTrackOffset != 0) {
        // A ring of one point is a new track: what the log holds belongs to another.
        remove(path1);
        remove(path2);
        s_currentTrackOffset = 0;
    }
    if (s_currentTrackOffset > NAV_CURRENT_TRACK_ROTATE) {
        // Renamed over the old half in one step: a power cut leaves either the old pair or the new.
        if (rename(path2, path1) != 0) log_me("NAV - cannot rotate %s (%s)", path2, strerror(errno));
        s_currentTrackOffset = 0;
    }
    FILE* f = fopen(path2, "ab");
    if (!f) {
        log_me("NAV - cannot append to %s (%s); the point is not logged", path2, strerror(errno));
        return;
    }
    U8 buf[kBase + 3 * kRecord];
    U8* p = buf;
    if (s_currentTrackOffset != 0) {
        for (U32 k = 0; k < (bGapPoint ? 3u : 1u); k++) {
            const TRACK_DELTA_DEPTH_TRIPLE& d = pTrack->aDelta[((U32)nDeltaIndex + k) % kRing];
            p = pu8PutRecord(p, d.x, d.y, d.u16Depth);
        }
        fwrite(buf, (size_t)(p - buf), 1, f);
        s_currentTrackOffset += (S32)(p - buf);
    } else {
        // The base point is the point the entry stands for, so that the records after it, which
        // continue with the next entry, rebuild the ring exactly.
        const U32 point = bGapPoint ? (nDeltaIndex + 2u) % kRing : nDeltaIndex % kRing;
        POINT base = pTrack->sHeader.ptLast;
        U16 depth = 0;  // the ring keeps no depth for its first point
        if (nLastDeltaIndex < kRing) {
            base = ptOfEntry(pTrack, point, nLastDeltaIndex);
            depth = pTrack->aDelta[point].u16Depth;
        }
        p = pu8Put16(pu8Put32(pu8Put32(p, (U32)base.x), (U32)base.y), depth);
        fwrite(buf, (size_t)(p - buf), 1, f);
        fflush(f);
        fsync(fileno(f));
        s_currentTrackOffset += (S32)kBase;
        if (bGapPoint) {
            p = buf;
            p = pu8PutRecord(p, 0x7FFF, 0x7FFF, depth);
            p = pu8PutRecord(p, (S16)0x8000, (S16)0x8000, depth);
            p = pu8PutRecord(p, 1, 1, depth);
            fwrite(buf, (size_t)(p - buf), 1, f);
            s_currentTrackOffset += (S32)(3 * kRecord);
        }
    }
    LS_fclose(f);
}

U32 T_NAV_NVRAM_u32ReplayCurrentTrack(TRACK* pTrack, const U8* pu8Log, U32 u32Size, BOOLEAN* pbReject) {
    *pbReject = FALSE;
    if (u32Size == 0) return 0;
    if (u32Size < kBase) {
        *pbReject = TRUE;
        return 0;
    }
    const S32 x = (S32)(u16Get16(pu8Log) | (U32)u16Get16(pu8Log + 2) << 16);
    const S32 y = (S32)(u16Get16(pu8Log + 4) | (U32)u16Get16(pu8Log + 6) << 16);
    const U16 baseDepth = u16Get16(pu8Log + 8);
    // Also rejects a gap marker in the base point's place: 0x7FFF7FFF is far off the plane.
    if (x < -NV_MAX_X || x > NV_MAX_X || y < -NV_MAX_Y_INVERSE || y > NV_MAX_Y_INVERSE) {
        *pbReject = TRUE;
        return 0;
    }
    POINT cur = {x, y};
    bool pending = true;
    auto addBase = [&](BOOLEAN bGap) {
        U_NAV_vAddTrackPoint(pTrack, cur, baseDepth, bGap);
        pending = false;
    };
    auto addDelta = [&](const Record& r, U16 u16Depth, BOOLEAN bGap) {
        if (pending) addBase(FALSE);
        cur = POINT{s32WrapX((S64)cur.x + r.x), s32ClampY((S64)cur.y + r.y)};
        U_NAV_vAddTrackPoint(pTrack, cur, u16Depth, bGap);
    };
    U32 pos = kBase;
    // Only whole records count: one cut by a power loss is dropped, and so is a gap marker
    // without the point it announces.
    while (u32Size - pos >= kRecord) {
        Record r = recordAt(pu8Log + pos);
        bool gap = false;
        if (bStart(r.x, r.y)) {
            if (u32Size - pos < 2 * kRecord) break;
            const Record r2 = recordAt(pu8Log + pos + kRecord);
            if (!bEnd(r2.x, r2.y)) {
                addDelta(r, 0, FALSE);
                addDelta(r2, r2.u16Depth, FALSE);
                pos += 2 * kRecord;
                continue;
            }
            if (u32Size - pos < 3 * kRecord) break;
            r = recordAt(pu8Log + pos + 2 * kRecord);
            pos += 2 * kRecord;
            gap = true;
        }
        pos += kRecord;
        if (gap && pending) {
            if (r.x == 1 && r.y == 1) {
                addBase(TRUE);
                continue;
            }
            addBase(FALSE);
        }
        addDelta(r, r.u16Depth, gap);
    }
    // The newest point of the log may be a base point alone (the first point, or the one that
    // rotated the log): it is kept too.
    if (pending) addBase(FALSE);
    return pos;
}

U32 T_NAV_NVRAM_vScanCurrentTrackFile(TRACK* pTrack, const char* pcPath) {
    const int fd = open(pcPath, O_RDWR);
    if (fd < 0) return 0;
    struct stat st;
    U32 consumed = 0;
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        BOOLEAN reject = TRUE;
        std::vector<U8> bytes;
        if ((U64)st.st_size <= kMaxLogBytes) {
            bytes.resize((size_t)st.st_size);
            if (pread(fd, bytes.data(), bytes.size(), 0) == (ssize_t)bytes.size())
                consumed =
                    T_NAV_NVRAM_u32ReplayCurrentTrack(pTrack, bytes.data(), (U32)bytes.size(), &reject);
        }
        if (reject) {
            log_me("NAV - %s is no track log; deleted", pcPath);
            close(fd);
            remove(pcPath);
            return 0;
        }
        // What follows the last whole record would misalign every later append.
        if (consumed < bytes.size() && ftruncate(fd, (off_t)consumed) != 0)
            log_me("NAV - cannot cut %s (%s)", pcPath, strerror(errno));
    }
    close(fd);
    return consumed;
}

void T_NAV_NVRAM_vScanCurrentTrack(TRACK* pTrack) {
    if (!pTrack || !bNormalRun()) return;
    char path[kPathSize];
    U_NAV_vClearTrack(&pTrack->sHeader);
    vLogPath("track.1", path);
    T_NAV_NVRAM_vScanCurrentTrackFile(pTrack, path);
    vLogPath("track.2", path);
    s_currentTrackOffset = (S32)T_NAV_NVRAM_vScanCurrentTrackFile(pTrack, path);
}

void T_NAV_NVRAM_vEraseCurrentTrack(void) {
    if (!bNormalRun()) return;
    char path[kPathSize];
    vLogPath("track.1", path);
    remove(path);
    vLogPath("track.2", path);
    remove(path);
    s_currentTrackOffset = 0;
}

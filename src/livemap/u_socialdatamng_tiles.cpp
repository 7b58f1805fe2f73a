// Shared tile files: the enciphered payload of soundings and its loading into the sounding store.
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

#if defined(__x86_64__) && defined(__GNUC__)
#define TESSIX_SOCIAL_AESNI 1
#include <immintrin.h>
#else
#define TESSIX_SOCIAL_AESNI 0
#endif

#include "livemap/u_socialdatamng.h"
#include "runtime/fs.h"
#include "runtime/l_log.h"
#include "storage/u_aes.h"
#include "storage/u_hex.h"

namespace {

constexpr U32 kSocialVersion = 20;
constexpr size_t kSocialChunk = 1200, kSocialPayloadHead = 24;
// The deepest depth the store keeps (S16 in 1/80 m).
constexpr float kSocialMaxDepth = 409.0f;

U32 s_au32SocialDataDecryptRkey[U_AES_MAX_ROUND_KEY_WORDS];
int s_nRounds = 0;

S32 s32SocialLe(const U8* p) {
    return (S32)((U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24);
}

#if TESSIX_SOCIAL_AESNI
bool bSocialAesNi() {
    static const bool has = __builtin_cpu_supports("aes") && __builtin_cpu_supports("ssse3");
    return has;
}

// The same inverse cipher as U_AES_vDecrypt with the processor's AES instructions: its decryption
// round keys are what AESDEC takes, once their big-endian words are turned into bytes. CBC
// deciphering does not chain through the cipher, so eight blocks are in flight at once.
__attribute__((target("aes,ssse3"))) void vSocialDecipherCbcNi(const U32* rk, int nRounds, U8* buf, size_t n,
                                                               U8 au8Chain[16]) {
    const __m128i swap = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
    __m128i k[15];
    for (int r = 0; r <= nRounds; r++)
        k[r] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rk + 4 * r)), swap);
    __m128i chain = _mm_loadu_si128(reinterpret_cast<const __m128i*>(au8Chain));
    size_t b = 0;
    for (; b + 128 <= n; b += 128) {
        __m128i c[8], s[8];
#pragma GCC unroll 8
        for (int q = 0; q < 8; q++) {
            c[q] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + b + 16 * q));
            s[q] = _mm_xor_si128(c[q], k[0]);
        }
        for (int r = 1; r < nRounds; r++)
#pragma GCC unroll 8
            for (int q = 0; q < 8; q++) s[q] = _mm_aesdec_si128(s[q], k[r]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(buf + b),
                         _mm_xor_si128(_mm_aesdeclast_si128(s[0], k[nRounds]), chain));
#pragma GCC unroll 8
        for (int q = 1; q < 8; q++)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(buf + b + 16 * q),
                             _mm_xor_si128(_mm_aesdeclast_si128(s[q], k[nRounds]), c[q - 1]));
        chain = c[7];
    }
    for (; b < n; b += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + b));
        __m128i s = _mm_xor_si128(c, k[0]);
        for (int r = 1; r < nRounds; r++) s = _mm_aesdec_si128(s, k[r]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(buf + b),
                         _mm_xor_si128(_mm_aesdeclast_si128(s, k[nRounds]), chain));
        chain = c;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(au8Chain), chain);
}
#endif

// The stored positions v (0 to 65535) whose coordinate base + step * v lies from lo to hi. With a
// positive step the coordinate grows with v, rounding included, so they are one range, found by
// halving; false (test each sample) for any other step.
bool bSocialInside(double base, double step, double lo, double hi, S32* pFirst, S32* pLast) {
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(base)) return false;
    const auto coord = [&](S32 v) { return base + step * v; };
    S32 a = 0, b = 65536;  // first v with lo <= coord(v)
    while (a < b) {
        const S32 mid = (a + b) / 2;
        if (lo <= coord(mid)) b = mid;
        else a = mid + 1;
    }
    S32 c = 0, d = 65536;  // first v with coord(v) > hi (not <= hi)
    while (c < d) {
        const S32 mid = (c + d) / 2;
        if (!(coord(mid) <= hi)) d = mid;
        else c = mid + 1;
    }
    // An empty range (a box between two stored positions) holds no v at all.
    *pFirst = a;
    *pLast = c - 1;
    return true;
}

}  // namespace

BOOLEAN U_SOCIALDATAMNG_bTileKey(U8 au8Key[32]) {
    const char* folder = getenv("TESSIX_CWD");
    if (!folder || !*folder) {
        log_me("[%d]%s: no data folder, no tile key\n", __LINE__, __func__);
        return FALSE;
    }
    const std::string path = std::string(folder) + "/" U_SOCIALDATAMNG_KEY_FILE;
    if (!U_HEX_bReadKeyFile(path.c_str(), au8Key, 32)) {
        log_me("[%d]%s: no tile key in %s\n", __LINE__, __func__, path.c_str());
        return FALSE;
    }
    return TRUE;
}

void U_SOCIALDATAMNG_vDecipherCBC(const U32* rk, int nRounds, U8* pu8Buf, size_t n, U8 au8Chain[16],
                                  U8 au8Saved[16]) {
#if TESSIX_SOCIAL_AESNI
    if (n >= 16 && nRounds > 0 && nRounds <= 14 && bSocialAesNi()) {
        vSocialDecipherCbcNi(rk, nRounds, pu8Buf, n & ~(size_t)15, au8Chain);
        memcpy(au8Saved, au8Chain, 16);
        return;
    }
#endif
    for (size_t b = 0; b + 16 <= n; b += 16) {
        memcpy(au8Saved, pu8Buf + b, 16);
        U_AES_vDecrypt(rk, nRounds, pu8Buf + b, pu8Buf + b);
        for (int k = 0; k < 16; k++) pu8Buf[b + k] ^= au8Chain[k];
        memcpy(au8Chain, au8Saved, 16);
    }
}

BOOLEAN U_SOCIALDATAMNG_bHasQZSocialData(void) {
    // The card's own tile folder: a link in its place is no shared data.
    const int d = SocialDataMng.cBasePath[0] ? FS_nOpenFolderAt(AT_FDCWD, SocialDataMng.cBasePath) : -1;
    if (d < 0) {
        log_me("[%d]%s: no social data\n", __LINE__, __func__);
        return FALSE;
    }
    log_me("[%d]%s: has social data\n", __LINE__, __func__);
    close(d);
    U8 key[32];
    // Without the key no tile can be read: as good as no shared data.
    if (!U_SOCIALDATAMNG_bTileKey(key)) return FALSE;
    s_nRounds = U_AES_nSetupDecrypt(s_au32SocialDataDecryptRkey, key, 256);
    memset(key, 0, sizeof key);
    return TRUE;
}

BOOLEAN U_SOCIALDATAMNG_bLoadNextTileFile(double* pdAddLat, double* pdAddLong, float* pfAddDpt,
                                          float* pfAddBT, S32* ps32AddIndex, S32 s32AddBufferSize,
                                          BOOLEAN bGetSL) {
    SocialDataMng_Struct& m = SocialDataMng;
    if (m.s32NextTile >= m.s32TilesThisArea || m.s32SplitX <= 0) return FALSE;
    S32 i = *ps32AddIndex;
    const S32 t = m.s32NextTile;
    const S32 x = m.s32TileX_UL + t % m.s32SplitX, y = m.s32TileY_UL + t / m.s32SplitX;
    const int len = snprintf(m.cLoadTilePath, sizeof m.cLoadTilePath, "%s%04X%04X.qzs", m.cBasePath,
                             (unsigned)x, (unsigned)y);
    // A name that does not fit names no file.
    if (len <= 0 || (size_t)len >= sizeof m.cLoadTilePath) m.cLoadTilePath[0] = 0;
    log_me(bGetSL ? "[%d]%s: SL cLoadTilePath %s, %d, %d\n" : "[%d]%s: DD cLoadTilePath %s, %d, %d\n",
           __LINE__, __func__, m.cLoadTilePath, (int)x, (int)y);
    if (m.fpLoadTileFile) fclose(m.fpLoadTileFile);
    m.fpLoadTileFile = m.cLoadTilePath[0] ? FS_pOpenCardFile(m.cLoadTilePath, FS_CARD_LIST_BYTES) : nullptr;
    FILE* f = m.fpLoadTileFile;
    // The file is read by position in windows of whole chunks: a tile of up to 54 chunks costs one
    // read, without a second one to find its end (its size is known).
    static U8 s_au8TileWindow[54 * kSocialChunk];
    S64 winAt = 0, winLen = 0, size = 0;
    const auto window = [&](S64 at) {
        winAt = at;
        winLen = 0;
        while (winLen < (S64)sizeof s_au8TileWindow && at + winLen < size) {
            const ssize_t got = pread(fileno(f), s_au8TileWindow + winLen,
                                      (size_t)std::min<S64>((S64)sizeof s_au8TileWindow - winLen, size - at - winLen),
                                      (off_t)(at + winLen));
            if (got <= 0) break;
            winLen += got;
        }
    };
    struct stat st;
    if (f && fstat(fileno(f), &st) == 0) {
        size = (S64)st.st_size;
        window(0);
    }
    if (!f) {
        log_me("[%d]%s: file does not exist\n", __LINE__, __func__);
    } else if (winLen < 4) {
        log_me("[%d]%s: file opened, got no data\n", __LINE__, __func__);
    } else if (log_me("[%d]%s: ...read version\n", __LINE__, __func__),
               (U32)s32SocialLe(s_au8TileWindow) != kSocialVersion) {
    } else if (size < (S64)(8 + kSocialPayloadHead) || (size - 8) % 16 != 0) {
        // Bytes that are not whole cipher blocks, or no room for the sample count: not a tile.
        log_me("[%d]%s: ...payload of %lld bytes passed over\n", __LINE__, __func__, (long long)size - 8);
    } else if (log_me("[%d]%s: ...version 20 ok\n", __LINE__, __func__), winLen >= 8) {
        double latN, longW0, latS0, longE;
        U_SOCIALDATAMNG_XY2LatLong(&latN, &longW0, 15, (double)x, (double)y);
        U_SOCIALDATAMNG_XY2LatLong(&latS0, &longE, 15, (double)x + 1, (double)y + 1);
        const double latS = latS0, longW = longW0;
        const double stepLat = (latN - latS) * (1.0 / 65535), stepLong = (longE - longW) * (1.0 / 65535);
        log_me("[%d]%s: ...read header( %d)\n", __LINE__, __func__, (int)s32SocialLe(s_au8TileWindow + 4));
        memset(m.u8IVBufferA, 0, sizeof m.u8IVBufferA);
        S32 remaining = 0, chunks = 0;
        // The box in locals: the writes to the arrays could otherwise be the record's fields.
        const double latMin = m.dLoadLatMin, latMax = m.dLoadLatMax, longMin = m.dLoadLongMin,
                     longMax = m.dLoadLongMax;
        // The positions inside the box as ranges of the stored north and east values.
        S32 north0 = 0, north1 = -1, east0 = 0, east1 = -1;
        const bool ranges = bSocialInside(latS, stepLat, latMin, latMax, &north0, &north1) &&
                            bSocialInside(longW, stepLong, longMin, longMax, &east0, &east1);
        S32 slFound = 0;
        const S32 first = i;
        float depth = 0;
        S32 lastNorth = -1, lastEast = -1;
        float scale = 0;
        for (S64 at = 8;; at += kSocialChunk) {
            if (at + (S64)kSocialChunk > winAt + winLen && at < size) window(at);
            const S64 avail = winAt + winLen - at;
            if (avail <= 0) break;
            const size_t n = (size_t)std::min<S64>(avail, (S64)kSocialChunk);
            U8* buf = s_au8TileWindow + (at - winAt);
            if (chunks == 0)
                log_me("[%d]%s: ...aes blocks: %d, rounds: %d, %d, %d\n", __LINE__, __func__, (int)(n / 16),
                       s_nRounds, m.u8IVBufferA[0], m.u8IVBufferA[1]);
            U_SOCIALDATAMNG_vDecipherCBC(s_au32SocialDataDecryptRkey, s_nRounds, buf, n, m.u8IVBufferA,
                                         m.u8IVBufferB);
            S32 slots = (S32)(n / 6), slot = 0;
            if (chunks == 0) {
                remaining = s32SocialLe(buf + 16);
                float stored;
                memcpy(&stored, buf + 20, 4);
                scale = stored;
                log_me("[%d]%s: ...read sub header( %d, %d) +scale (%f)\n", __LINE__, __func__,
                       (int)remaining, (int)s32SocialLe(buf + 16), scale);
                log_me("[%d]%s: ...buf first 4B: %d, %d, %d, %d\n", __LINE__, __func__, buf[0], buf[1],
                       buf[2], buf[3]);
                if (remaining < 0) remaining = 0;
                slots -= 4;
                slot = 4;
            }
            chunks++;
            const S32 take = slots < remaining ? slots : remaining;
            remaining -= take;
            for (S32 s = slot; s < slot + take; s++) {
                if (i >= s32AddBufferSize) {
                    log_me("[%d]%s: loading social data, buffer ran out of space, addindex = %d\n\n",
                           __LINE__, __func__, (int)i);
                    break;
                }
                const U8* p = buf + 6 * s;
                const U16 north = (U16)(p[0] | p[1] << 8), east = (U16)(p[2] | p[3] << 8);
                lastNorth = north;
                lastEast = east;
                double lat, lon;
                if (ranges) {
                    if (north < north0 || north > north1 || east < east0 || east > east1) continue;
                    lat = latS + stepLat * north;
                    lon = longW + stepLong * east;
                } else {
                    lat = latS + stepLat * north;
                    lon = longW + stepLong * east;
                    if (!(latMin <= lat && lat <= latMax && longMin <= lon && lon <= longMax)) continue;
                }
                const S16 raw = (S16)(U16)(p[4] | p[5] << 8);
                depth = scale * (float)raw;
                if (!std::isfinite(depth) || depth > kSocialMaxDepth) continue;
                if (!bGetSL) {
                    if (!((double)depth > 0.1)) continue;
                } else {
                    if (!(depth > -1.0f && (double)depth < 0.1)) continue;
                    slFound++;
                }
                pdAddLat[i] = lat;
                pdAddLong[i] = lon;
                pfAddDpt[i] = depth;
                pfAddBT[i] = -1.0f;
                i++;
            }
        }
        m.nSLcnt += slFound;
        const double lat = lastNorth < 0 ? 0 : latS + stepLat * lastNorth,
                     lon = lastEast < 0 ? 0 : longW + stepLong * lastEast;
        log_me("[%d]%s: ...read payload, %d / %d, %d\n", __LINE__, __func__, (int)(i - first), (int)remaining,
               (int)chunks);
        log_me("[%d]%s: bbox, %f, %f, %f, %f, %f, %f, %f\n", __LINE__, __func__, depth, lat, lon,
               m.dLoadLatMin, m.dLoadLatMax, m.dLoadLongMin, m.dLoadLongMax);
    }
    if (m.fpLoadTileFile) fclose(m.fpLoadTileFile);
    m.fpLoadTileFile = nullptr;
    *ps32AddIndex = i;
    m.s32NextTile++;
    return m.s32NextTile < m.s32TilesThisArea ? TRUE : FALSE;
}

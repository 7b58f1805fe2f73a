// Snapshot pictures (PNG, or the older BMP) and the built-in brand picture drawn into a bitmap.

#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "graphics/g_bmp.h"
#include "graphics/g_color.h"
#include "graphics/g_pixel.h"
#include "platform/dd_path.h"
#include "runtime/fs.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "storage/t_mmc_internal.h"
#include "storage/t_mmc_review.h"
#include "storage/u_mmc.h"

namespace {

// An unpacked PNG row is one filter byte and 800 RGB triples, 2401 bytes; kInput is the most
// compressed data fetched at once.
constexpr U32 kWidth = 800, kHeight = 480, kRow = 1 + kWidth * 3, kInput = 16384;

// Keeps the top 5, 6 and 5 bits of the channels: (255, 128, 8) gives 0xF800 | 0x0400 | 0x0001 =
// 0xFC01.
COLOR rgb565(U8 r, U8 g, U8 b) {
    return (COLOR)((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
}

U32 be32(const U8* p) {
    return (U32)p[0] << 24 | (U32)p[1] << 16 | (U32)p[2] << 8 | p[3];
}

// Where the PNG bytes come from.
struct Source {
    virtual ~Source() = default;
    virtual S32 read(void* p, S32 n) = 0;
    // A short read counts as failure, so the callers need not tell the end of the data from an
    // error.
    bool exact(void* p, S32 n) { return read(p, n) == n; }
    // The sources can only read forward, so skipped bytes are read and dropped: 600 bytes go as
    // 512 and then 88.
    bool skip(U32 n) {
        U8 scratch[512];
        while (n > 0) {
            const S32 step = n < sizeof scratch ? (S32)n : (S32)sizeof scratch;
            if (!exact(scratch, step)) return false;
            n -= (U32)step;
        }
        return true;
    }
};

// Borrows the open file; loadPng opens it and closes it.
struct FileSource : Source {
    BUFFERED_IO_CONTROL* f;
    S32 read(void* p, S32 n) override { return U_MMC_nBufferedRead(p, n, f); }
};

struct BrandSource : Source {
    S32 pos = 0;
    S32 read(void* p, S32 n) override { return U_MMC_nTarnmarkImageRead(p, n, &pos); }
};

// PNG's predictor from left (a), above (b) and above left (c). Ties must go to a, then b, or the
// pixels differ from the encoder's. With a = 10, b = 20, c = 15, p is 15 and the distances are 5,
// 5 and 0, so c is taken.
U8 paeth(U8 a, U8 b, U8 c) {
    const int p = a + b - c, pa = abs(p - a), pb = abs(p - b), pc = abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes a row's filter against the previous row (zeros before the first); false for an unknown
// filter type.
bool unfilter(U8* row, const U8* prior) {
    U8* x = row + 1;
    const U8* up = prior + 1;
    const U32 n = kRow - 1;
    switch (row[0]) {
        case 0:
            return true;
        case 1:
            // Works in place from left to right, because each byte needs the finished byte of the
            // same channel one pixel earlier. The first pixel has no left neighbour and stays as
            // it is.
            for (U32 i = 3; i < n; i++) x[i] = (U8)(x[i] + x[i - 3]);
            return true;
        case 2:
            for (U32 i = 0; i < n; i++) x[i] = (U8)(x[i] + up[i]);
            return true;
        case 3:
            // The neighbours are summed as int before halving, so 200 and 100 average to 150
            // instead of wrapping at 8 bits.
            for (U32 i = 0; i < n; i++) x[i] = (U8)(x[i] + ((i >= 3 ? x[i - 3] : 0) + up[i]) / 2);
            return true;
        case 4:
            for (U32 i = 0; i < n; i++)
                x[i] = (U8)(x[i] + paeth(i >= 3 ? x[i - 3] : 0, up[i], i >= 3 ? up[i - 3] : 0));
            return true;
        default:
            return false;
    }
}

// Decodes an 800 x 480 RGB PNG row by row; draw(row, pixels) for each. False on anything else.
template <typename Draw>
bool decodePng(Source& src, Draw draw) {
    static const U8 kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    U8 head[8 + 8 + 13 + 4];
    if (!src.exact(head, sizeof head) || memcmp(head, kSignature, 8) != 0) return false;
    // Past the signature (8), the chunk length (4) and the chunk type (4). The checks below want 8
    // bits per channel and colour type 2, plain RGB without alpha or palette.
    const U8* ihdr = head + 16;
    // Interlaced rows or another compression would be drawn wrong: refused.
    if (be32(head + 8) != 13 || memcmp(head + 12, "IHDR", 4) != 0 || be32(ihdr) != kWidth ||
        be32(ihdr + 4) != kHeight || ihdr[8] != 8 || ihdr[9] != 2 || ihdr[10] != 0 || ihdr[11] != 0 ||
        ihdr[12] != 0)
        return false;
    z_stream z;
    // Zeroed allocator fields select zlib's own allocation, and avail_in of 0 makes the first row
    // start with a refill.
    memset(&z, 0, sizeof z);
    if (inflateInit2(&z, 15) != Z_OK) return false;
    std::vector<U8> input(kInput), row(kRow), prior(kRow, 0);
    U32 idatLeft = 0;
    bool ended = false, ok = true;
    // The next input: more of this IDAT, or the next IDAT after skipping other chunks.
    auto refill = [&]() -> bool {
        while (idatLeft == 0) {
            if (ended) return false;
            U8 ch[8];
            if (!src.exact(ch, 8)) return false;
            const U32 len = be32(ch);
            if (len > 0x7FFFFFFFu) return false;
            if (memcmp(ch + 4, "IDAT", 4) == 0) {
                idatLeft = len;
                // Even an empty IDAT carries a 4-byte CRC, which must be passed to reach the next
                // chunk header.
                if (len == 0 && !src.skip(4)) return false;
            } else if (memcmp(ch + 4, "IEND", 4) == 0) {
                ended = true;
                return false;
            } else if (!src.skip(len + 4ull > 0xFFFFFFFFull ? 0xFFFFFFFFu : len + 4)) {
                return false;
            }
        }
        // Takes a large chunk in pieces: 20000 bytes come as 16384 and then 3616, and only after
        // the last piece is the CRC skipped.
        const S32 step = idatLeft < kInput ? (S32)idatLeft : (S32)kInput;
        if (!src.exact(input.data(), step)) return false;
        idatLeft -= (U32)step;
        if (idatLeft == 0 && !src.skip(4)) return false;
        // Refills happen only once avail_in is 0, so no unread input is overwritten.
        z.next_in = input.data();
        z.avail_in = (uInt)step;
        return true;
    };
    for (U32 r = 0; r < kHeight && ok; r++) {
        // Set anew for each row, as the swap below exchanges the buffers behind row and prior.
        z.next_out = row.data();
        z.avail_out = kRow;
        while (z.avail_out > 0) {
            // A failed refill is an error unless it met IEND; then inflate gets one more call to
            // finish with what it already holds.
            if (z.avail_in == 0 && !ended && !refill() && !ended) {
                ok = false;
                break;
            }
            const int rc = inflate(&z, ended ? Z_FINISH : Z_NO_FLUSH);
            if (rc == Z_STREAM_END) {
                ok = z.avail_out == 0;  // the stream may not end inside a row
                break;
            }
            if (rc == Z_BUF_ERROR && !ended) continue;  // more input wanted
            if (rc != Z_OK) {
                ok = false;
                break;
            }
        }
        // Leaves by break rather than return, so that inflateEnd below still frees zlib's state.
        if (!ok || !unfilter(row.data(), prior.data())) {
            ok = false;
            break;
        }
        // Rows are drawn as they are decoded, so a picture that fails midway leaves its earlier
        // rows in the bitmap.
        draw(r, row.data() + 1);
        row.swap(prior);
    }
    inflateEnd(&z);
    return ok;
}

// True means the file could be opened, not that it decoded; the outcome is in the save status.
// Only false sends the caller on to the BMP.
bool loadPng(const std::string& path, BITMAP* b) {
    BUFFERED_IO_CONTROL* f = U_MMC_psBufferedOpen(path.c_str(), "rb", nullptr, 4096);
    if (!f) return false;
    FileSource src;
    src.f = f;
    const bool ok = decodePng(src, [&](U32 r, const U8* px) {
        for (U32 x = 0; x < kWidth; x++)
            G_PIXEL_vPut(b, (PIXEL)x, (PIXEL)(kHeight - 1 - r),
                         rgb565(px[3 * x], px[3 * x + 1], px[3 * x + 2]));
    });
    U_MMC_nBufferedClose(f);
    T_MMC_vSetSaveStatus(ok ? SUCCESS : FAILURE);
    return true;
}

// The name cut at the first "." of its last component, with the extension BMP.
std::string bmpName(const std::string& path) {
    const size_t slash = path.rfind('/');
    // Searching behind the last slash keeps a dot in a folder name from cutting the path:
    // "/a.b/S1.PNG" becomes "/a.b/S1.BMP".
    const size_t dot = path.find('.', slash == std::string::npos ? 0 : slash + 1);
    return (dot == std::string::npos ? path : path.substr(0, dot)) + ".BMP";
}

void loadBmp(const std::string& path, BITMAP* b) {
    // Set first, so that each early return below reports failure.
    T_MMC_vSetSaveStatus(FAILURE);
    const S32 w = b->pixels_wide_full_screen, h = b->pixels_high_full_screen;
    if (w <= 0 || h <= 0) return;
    // BMP rows are padded to a multiple of 4 bytes: 801 pixels take 2403 bytes, stored as 2404.
    const U32 rowBytes = ((U32)w * 3 + 3) / 4 * 4;
    BUFFERED_IO_CONTROL* f = U_MMC_psBufferedOpen(bmpName(path).c_str(), "rb", nullptr, 4096);
    if (!f) return;
    U8 header[54];
    // The size must match the bitmap's full-screen dimensions exactly, 1,152,054 bytes for 800 x
    // 480. Reading the header also moves the file on to the pixels.
    if (FS_GetFileSize(f->pFile) != 54 + (U64)h * rowBytes || U_MMC_nBufferedRead(header, 54, f) != 54) {
        U_MMC_nBufferedClose(f);
        return;
    }
    std::vector<U8> row(rowBytes);
    bool ok = true;
    // The first stored row goes to the highest row number, h - 1.
    for (S32 r = h - 1; r >= 0 && ok; r--) {
        if (U_MMC_nBufferedRead(row.data(), (S32)rowBytes, f) != (S32)rowBytes) {
            ok = false;
            break;
        }
        // Skipped only after its read, so the file position stays in step with r.
        if ((U32)r >= b->__u32PixelHeightOfBuffer) continue;
        // Clipped to the buffer's width; the file stores blue, green, red.
        for (S32 x = 0; x < w && (U32)x < b->__u32PixelWidthOfBuffer; x++)
            *G_PIXEL_pu16Physical(b, x, r) = rgb565(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
    U_MMC_nBufferedClose(f);
    if (ok) T_MMC_vSetSaveStatus(SUCCESS);
}

// A load runs under this lock, and a page's cancellation takes it, so that a page given back is
// never written afterwards: requests for it up to the noted number are dropped.
std::mutex s_loadLock;
std::map<const BITMAP*, U32> s_cancelledUpTo;

}  // namespace

// Takes over pcFileName and frees it on every path. A request that is outdated or cancelled draws
// nothing and reports SUCCESS.
void T_MMC_vReadBMP16(char* pcFileName, BITMAP* pBitmap, U32 u32RequestID,
                      const std::atomic<U32>* pu32LatestRequestID) {
    T_MMC_vSetSaveStatus(BUSY);
    {
        // Held through the whole decode, which makes a cancellation wait for a running load to
        // end.
        std::lock_guard<std::mutex> lock(s_loadLock);
        const auto cancelled = s_cancelledUpTo.find(pBitmap);
        // With 7 noted for this bitmap, requests up to 7 are dropped and 8 is loaded.
        const bool gone = cancelled != s_cancelledUpTo.end() && u32RequestID <= cancelled->second;
        if ((pu32LatestRequestID && pu32LatestRequestID->load() != u32RequestID) || gone) {
            T_MMC_vSetSaveStatus(SUCCESS);
        } else if (!pBitmap || !pcFileName) {
            T_MMC_vSetSaveStatus(FAILURE);
        } else {
            G_BMP_vSet(pBitmap, COLOR_colEntry(34));
            const std::string path = DD_PATH_sDevicePath(pcFileName);
            if (!loadPng(path, pBitmap)) loadBmp(path, pBitmap);
        }
    }
    if (pcFileName) H_MEMORY_vFree(pcFileName);
}

void T_MMC_vCancelImageLoads(const BITMAP* pBitmap, U32 u32UpToRequestID) {
    std::lock_guard<std::mutex> lock(s_loadLock);
    s_cancelledUpTo[pBitmap] = u32UpToRequestID;
}

void T_MMC_vReadTarnmarkBMP(BITMAP* pBitmap) {
    T_MMC_vSetSaveStatus(BUSY);
    if (!pBitmap) return;
    G_BMP_vSet(pBitmap, COLOR_colEntry(34));
    if (U_MMC_nTarnmarkImageSize() == 0) return;
    const S32 W = pBitmap->pixels_wide, H = pBitmap->pixels_high;
    // Both forms meet at 624 (624 - 480 = 144). A height of 600 gives 120; taller bitmaps stay at
    // 144.
    const S32 dy = H >= 624 ? 144 : H - 480;
    // Likewise 0 at a width of 800, growing to 35 at 835 and fixed from there on.
    const S32 dx = W < 835 ? W - 800 : 35;
    BrandSource src;
    const bool ok = decodePng(src, [&](U32 r, const U8* px) {
        for (U32 x = 0; x < kWidth; x++)
            G_PIXEL_vPut(pBitmap, (PIXEL)(dx + (S32)x), (PIXEL)(dy + (S32)(kHeight - 1 - r)),
                         rgb565(px[3 * x], px[3 * x + 1], px[3 * x + 2]));
    });
    T_MMC_vSetSaveStatus(ok ? SUCCESS : FAILURE);
}

void T_MMC_vHandleLoadBitmap(GENERIC_MESSAGE* pMsg) {
    auto* l = reinterpret_cast<MSG_LOAD_BITMAP*>(pMsg);
    char* file = l->pFileName;
    // The name now belongs to T_MMC_vReadBMP16, which frees it; the message must not keep the
    // pointer.
    l->pFileName = nullptr;
    T_MMC_vReadBMP16(file, l->pBitmap, l->u32RequestID, l->pu32LatestRequestID);
    // Signalled whatever the outcome, so a waiting sender is released after failed and dropped
    // loads too. The message is not touched after the signal.
    if (l->ackSema) {
        const SEMA s = l->ackSema;
        l->ackSema = 0;
        L_SEMA_Signal(s);
    }
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

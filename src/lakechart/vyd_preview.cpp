// The lake's preview picture: a plain Windows BMP of 4, 8 or 24 bits into 32-bit RGBA.

#include <cstring>

#include "lakechart/vyd_fishsearch.h"
#include "runtime/fs.h"
#include "runtime/l_log.h"

namespace {

U8 s_au8Raw[VYD_PREVIEW_RAW_BYTES];

U32 u32BmpLe(const U8* p) {
    return (U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24;
}

U16 u16BmpLe(const U8* p) {
    return (U16)(p[0] | p[1] << 8);
}

}  // namespace

BOOLEAN CFishSearch::bLoadBmpFile(const char* pBitmapFile) {
    FILE* file = FS_pOpenCardFile(pBitmapFile, FS_CARD_LIST_BYTES);
    if (!file) return FALSE;
    U8 head[14], info[40];
    if (fread(head, 1, sizeof head, file) != sizeof head || u16BmpLe(head) != 0x4D42 ||
        fread(info, 1, sizeof info, file) != sizeof info) {
        FS_vCardFileRefused(pBitmapFile, "not a BMP picture");
        fclose(file);
        return FALSE;
    }
    BITMAPFILEHEADER fh;
    fh.bfType = u16BmpLe(head);
    fh.bfSize = u32BmpLe(head + 2);
    fh.bfReserved1 = u16BmpLe(head + 6);
    fh.bfReserved2 = u16BmpLe(head + 8);
    fh.bfOffBits = u32BmpLe(head + 10);
    BITMAPINFOHEADER ih;
    ih.biSize = u32BmpLe(info);
    ih.biWidth = (S32)u32BmpLe(info + 4);
    ih.biHeight = (S32)u32BmpLe(info + 8);
    ih.biPlanes = u16BmpLe(info + 12);
    ih.biBitCount = u16BmpLe(info + 14);
    ih.biCompression = u32BmpLe(info + 16);
    ih.biSizeImage = u32BmpLe(info + 20);
    ih.biXPelsPerMeter = (S32)u32BmpLe(info + 24);
    ih.biYPelsPerMeter = (S32)u32BmpLe(info + 28);
    ih.biClrUsed = u32BmpLe(info + 32);
    ih.biClrImportant = u32BmpLe(info + 36);

    const U32 bits = ih.biBitCount;
    const bool known = bits == 4 || bits == 8 || bits == 24;
    // Top-down rows, pictures beyond the buffers, compressed pixels and oversized palettes are refused.
    if (ih.biSize < 40 || ih.biWidth < 1 || ih.biHeight < 1 || ih.biWidth > (S32)VYD_PREVIEW_PIXELS ||
        ih.biHeight > (S32)VYD_PREVIEW_PIXELS || (known && ih.biCompression != 0) || ih.biClrUsed > 256) {
        log_me("preview %s refused: %d x %d, %u bits\n", pBitmapFile, (int)ih.biWidth, (int)ih.biHeight,
               (unsigned)bits);
        fclose(file);
        return FALSE;
    }
    const U32 stride = ((U32)ih.biWidth + 3) & ~3u;
    const unsigned long long size = (unsigned long long)stride * (U32)ih.biHeight;
    if (size > VYD_PREVIEW_PIXELS) {
        log_me("preview %s refused: %llu pixels\n", pBitmapFile, size);
        fclose(file);
        return FALSE;
    }
    ih.biSizeImage = (U32)size;
    log_me("byte per pixel 123 %d, size %d, color used %d, important %d, offset %d\n", (int)(bits / 8),
           (int)size, (int)ih.biClrUsed, (int)ih.biClrImportant, (int)fh.bfOffBits);

    // The palette follows the info header and holds biClrUsed entries, all 2^bits when that is 0.
    U8 palette[256][4] = {};
    if (bits == 4 || bits == 8) {
        const U32 count = ih.biClrUsed ? ih.biClrUsed : 1u << bits;
        if (count > (1u << bits) || fseek(file, 14 + (long)ih.biSize, SEEK_SET) != 0 ||
            fread(palette, 4, count, file) != count) {
            log_me(" Error reading bmp file\n");
            fclose(file);
            return FALSE;
        }
        if (bits == 4)
            for (U32 i = 0; i < 16; i++)
                log_me("color %d, %d, %d, %d\n", palette[i][0], palette[i][1], palette[i][2], palette[i][3]);
    }
    // Rows are padded to 4 bytes.
    const U32 rowBytes = known ? ((bits * (U32)ih.biWidth + 31) / 32) * 4 : 0;
    if (known) {
        const size_t want = (size_t)rowBytes * (U32)ih.biHeight;
        if (want > sizeof s_au8Raw || fseek(file, (long)fh.bfOffBits, SEEK_SET) != 0 ||
            fread(s_au8Raw, 1, want, file) != want) {
            log_me(" Error reading bmp file\n");
            fclose(file);
            return FALSE;
        }
    }
    fclose(file);

    memcpy(m_cPalette, palette, sizeof m_cPalette);
    memset(m_pData, 0, VYD_PREVIEW_PIXELS * 4);
    for (U32 y = 0; known && y < (U32)ih.biHeight; y++) {
        const U8* row = s_au8Raw + (size_t)y * rowBytes;
        U8* out = m_pData + (size_t)y * stride * 4;
        for (U32 x = 0; x < stride; x++, out += 4) {
            const U8* rgb = nullptr;
            if (bits == 24) {
                if (x >= (U32)ih.biWidth) continue;
                const U8* p = row + x * 3;
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
                out[3] = 255;
                continue;
            }
            if (bits == 8) {
                if (x >= rowBytes) continue;
                rgb = m_cPalette[row[x]];
            } else {
                if (x / 2 >= rowBytes) continue;
                const U8 index = x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4;
                if (index == 0) continue;
                rgb = m_cPalette[index];
            }
            out[0] = rgb[2];
            out[1] = rgb[1];
            out[2] = rgb[0];
            out[3] = 255;
        }
    }
    m_bmpFileHeader = fh;
    ih.biBitCount = 32;
    m_bmpFileInfo.bmiHeader = ih;
    m_bitmapWidth = (int)stride;
    m_bitmapHeight = ih.biHeight;
    return TRUE;
}

BOOLEAN CFishSearch::bGetPreViewIcon(int* s32Width, int* s32Height, unsigned char** pData) {
    *s32Width = m_bitmapWidth;
    *s32Height = m_bitmapHeight;
    *pData = m_pData;
    return TRUE;
}

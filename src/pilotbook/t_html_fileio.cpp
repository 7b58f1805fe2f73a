// The page file layer: every read positions the stream at the record's offset first, so that two
// readers of one file keep their own places.
#include <string.h>

#include "pilotbook/gp3_html.h"
#include "platform/dd_path.h"
#include "runtime/fs.h"

namespace {

constexpr U64 kPageBytes = FS_CARD_LIST_BYTES;

void vAfterRead(HT_FILE* fp) {
    const long pos = ftell(fp->fileid);
    fp->offset = pos < 0 ? fp->offset : (U32)pos;
    fp->start = fp->offset == 0 ? 1 : 0;
    fp->end = LS_feof(fp->fileid) ? 1 : 0;
}

bool bSeek(HT_FILE* fp) {
    return fp && fp->fileid && fseek(fp->fileid, (long)fp->offset, SEEK_SET) == 0;
}

}  // namespace

int pb_fileopen(const char* filename, HT_FILE* fp) {
    if (!fp) return -1;
    char path[600];
    const char* unitPath = filename ? DD_PATH_cpDevicePath(filename, path, sizeof path) : nullptr;
    // Without waiting on a FIFO or a device, through no link of the card, and no page larger than
    // a page can be; a refusal is named in the log.
    fp->fileid = unitPath ? FS_pOpenCardFile(unitPath, kPageBytes) : nullptr;
    if (!fp->fileid) {
        fp->offset = fp->start = fp->end = 0;
        return -1;
    }
    fp->offset = 0;
    vAfterRead(fp);
    return 0;
}

int pb_fileclose(HT_FILE* fp) {
    if (!fp || !fp->fileid) return -1;
    const int rc = LS_fclose(fp->fileid);
    fp->fileid = nullptr;
    return rc == 0 ? 0 : -1;
}

int pb_readbyte(HT_FILE* fp) {
    if (!bSeek(fp)) return 0;
    const int c = fgetc(fp->fileid);
    vAfterRead(fp);
    return c == EOF ? 0 : c;
}

U32 pb_readlong(HT_FILE* fp) {
    U8 b[4] = {0, 0, 0, 0};
    if (!bSeek(fp)) return 0;
    (void)!fread(b, 1, 4, fp->fileid);
    vAfterRead(fp);
    return (U32)b[0] | ((U32)b[1] << 8) | ((U32)b[2] << 16) | ((U32)b[3] << 24);
}

int pb_readword(HT_FILE* fp) {
    U8 b[2] = {0, 0};
    if (!bSeek(fp)) return 0;
    (void)!fread(b, 1, 2, fp->fileid);
    vAfterRead(fp);
    return (b[0] || b[1]) ? 1 : 0;
}

int pb_readblock(void* buffer, U32* size, HT_FILE* fp) {
    if (!size) return 1;
    if (!buffer || !bSeek(fp)) {
        *size = 0;
        return fp ? (int)fp->end : 1;
    }
    *size = (U32)fread(buffer, 1, *size, fp->fileid);
    vAfterRead(fp);
    return (int)fp->end;
}

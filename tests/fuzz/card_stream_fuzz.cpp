// Call sequences on the block-buffered card stream, checked against stdio on the same file. The
// input: file length (2 bytes, little-endian, below 20,000), a content seed, a setup byte (bits
// 0-2 pick the buffer size 0, 1, 7, 512, 4096, 100, 4097, 3; bit 3 lends the buffer; bits 4-5 the
// mode: reading, writing, appending for 2 and 3), then operations of 3 bytes each: kind, and a
// 16-bit argument.
// Reading: read n, seek (argument signed, origin from the kind's upper bits), tell. Writing:
// write n, tell, flush. Reads and tells agree with stdio; a seek is refused exactly when its
// target lies outside the file or the origin is unknown, and lands where stdio does otherwise;
// written files hold what was written, after what was there when appending.

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "storage/u_mmc.h"

namespace {

const S32 kSizes[] = {0, 1, 7, 512, 4096, 100, 4097, 3};

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = (tessix_test::vInitRuntime(), true);
    (void)once;
    if (size < 4) return 0;
    const size_t length = (data[0] | data[1] << 8) % 20000;
    std::vector<U8> content(length);
    for (size_t i = 0; i < length; i++) content[i] = (U8)(i * 31 + data[2]);
    const U8 setup = data[3];
    const S32 bufferSize = kSizes[setup & 7];
    const int mode = (setup >> 4) & 3;
    static std::vector<U8> lent(8192);
    tessix_test::TempDir dir;
    const std::string path = dir.file("f");
    tessix_test::writeBytes(path, content);
    const char* modeText = mode == 0 ? "rb" : mode == 1 ? "wb" : "ab";
    BUFFERED_IO_CONTROL* p =
        U_MMC_psBufferedOpen(path.c_str(), modeText, (setup & 8) ? lent.data() : nullptr, bufferSize);
    check(p != nullptr);
    if (mode == 0) {
        FILE* ref = fopen(path.c_str(), "rb");
        std::vector<U8> a(9000), b(9000);
        for (size_t at = 4; at + 3 <= size; at += 3) {
            const U8 kind = data[at];
            const U16 arg = (U16)(data[at + 1] | data[at + 2] << 8);
            switch (kind % 3) {
                case 0: {
                    const S32 n = arg % 9000;
                    const S32 got = U_MMC_nBufferedRead(a.data(), n, p);
                    const size_t want = fread(b.data(), 1, (size_t)n, ref);
                    check(got == (S32)want && memcmp(a.data(), b.data(), want) == 0);
                    break;
                }
                case 1: {
                    const S32 offset = (S16)arg;
                    const S32 origin = (kind / 3) % 4;
                    const long now = ftell(ref);
                    const long target = origin == 0 ? offset : origin == 1 ? now + offset : (long)length + offset;
                    const S32 rc = U_MMC_nBufferedSeek(p, offset, origin);
                    if (origin > 2 || target < 0 || target > (long)length) {
                        check(rc == -1);
                        check(U_MMC_nBufferedTell(p) == (S32)now);
                    } else {
                        check(rc == 0);
                        fseek(ref, target, SEEK_SET);
                    }
                    break;
                }
                default:
                    check(U_MMC_nBufferedTell(p) == (S32)ftell(ref));
            }
        }
        fclose(ref);
        check(U_MMC_nBufferedClose(p) == 0);
        return 0;
    }
    std::vector<U8> want = mode >= 2 ? content : std::vector<U8>();
    for (size_t at = 4; at + 3 <= size; at += 3) {
        const U8 kind = data[at];
        const S32 n = (data[at + 1] | data[at + 2] << 8) % 9000;
        switch (kind % 3) {
            case 0: {
                std::vector<U8> bytes((size_t)n);
                for (S32 i = 0; i < n; i++) bytes[(size_t)i] = (U8)(kind + i);
                check(U_MMC_nBufferedWrite(bytes.data(), n, p) == n);
                want.insert(want.end(), bytes.begin(), bytes.end());
                break;
            }
            case 1:
                check(U_MMC_nBufferedTell(p) == (S32)want.size());
                break;
            default:
                check(U_MMC_nBufferedFlush(p) == 0);
        }
    }
    check(U_MMC_nBufferedClose(p) == 0);
    check(tessix_test::readBytes(path) == want);
    return 0;
}

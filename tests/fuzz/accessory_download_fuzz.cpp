// A code download whose answers the input decides: communication errors, exception answers and
// whatever bytes the accessory sends back, until the download ends; the pauses pass on the test
// clock. Every request must stay a well-formed register request inside its buffer.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "accessory/u_accessory.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc.h"

namespace {

constexpr MBOX kHost = M_DUMMY;

bool init() {
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    H_DATABASE_vInit();
    H_DATABASE_bUpdateValueU32(FCC("TACC"), (U32)M_ACC_COMM, P_NORMAL);
    L_CLOCK_vStartTestClock();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    if (size < 3) return 0;
    const U32 imageSize = 60 + (U32)data[0] * 3 + data[1] % 3;
    const DESTINATION_ENDIAN_MODE endian = data[2] & 1 ? DESTINATION_LITTLE_ENDIAN : DESTINATION_BIG_ENDIAN;
    data += 3;
    size -= 3;
    std::vector<U8> image(imageSize);
    for (U32 i = 0; i < imageSize; i++) image[i] = (U8)(i * 7);
    void* control =
        U_ACCESSORY_pvStartCodeDownload(5, image.data(), imageSize, kHost, 0x01020304, 77, endian);
    if (!control) __builtin_trap();
    size_t at = 0;
    for (int step = 0; step < 1000; step++) {
        auto* msg = (MSG_SEND_2_ACCESSORY*)L_MBOX_Receive(M_ACC_COMM);
        if (!msg) __builtin_trap();  // the download always has one request in flight
        const U8* b = msg->pu8Transmit;
        if (msg->u32TxCount < 7 || b[1] != 16 || msg->u32TxCount != (U32)b[6] + 7 ||
            (U32)(b[4] << 8 | b[5]) * 2 != b[6])
            __builtin_trap();
        // The answer: an error code, then the bytes the accessory sends in place of the request.
        const U8 error = at < size ? data[at++] : 9;
        msg->error = (ACC_COMM_ERROR)(error % 11);
        const U32 n = at < size ? data[at++] % (msg->u32RxCount + 1) : 0;
        for (U32 i = 0; i < n && at < size; i++) msg->pu8Receive[i] = data[at++];
        const E_STATUS s = U_ACCESSORY_eProcessProgramming(control, msg);
        if (s == DOWNLOAD_SUCCESS || s == DOWNLOAD_FAIL) break;
        if (s != DOWNLOAD_RUNNING) __builtin_trap();
    }
    // A download that did not end leaves its request and block behind: the next input starts clean.
    while (MsgHeader* m = L_MBOX_Receive(M_ACC_COMM)) {
        H_MEMORY_vFree(((MSG_SEND_2_ACCESSORY*)m)->pu8Transmit);
        H_MEMORY_vDumpMail(m);
    }
    return 0;
}

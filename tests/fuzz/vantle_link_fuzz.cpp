// Bytes from an older anchor's link: framing, reading and dispatch of the frames they hold, with
// commands of every callback kind pending so that answers find their entries, the ticks that time
// them out, and every message read written back and read again to the same record.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "accessory/u_bluetooth_vantle.h"
#include "fixtures/anchor_loopback.h"
#include "runtime/l_log.h"
#include "runtime/lsvc.h"

namespace {

int onResult(vantleAddress*, U32, vantleMsgType, vantleMethod, vantleResultCode, void*) {
    return 0;
}
int onDevice(vantleAddress*, U32, vantleMsgType, vantleMethod, vantleResultCode, BD_ADDR_t*, vantlePeerType,
             char* name, char* serial, int, int, BOOLEAN, vantleDesignationType, void*) {
    if (strlen(name) >= VANTLE_DEVICE_NAME_SIZE || strlen(serial) >= VANTLE_SERIAL_NUMBER_SIZE)
        __builtin_trap();
    return 0;
}
int onState(vantleAddress*, U32, vantleMsgType, vantleMethod, vantleResultCode, vantleStateType,
            vantleStateType, void*) {
    return 0;
}
int onUpdate(vantleAddress*, U32, vantleMsgType, vantleMethod, vantleResultCode, int, void*) {
    return 0;
}

bool init() {
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    static tessix_test::AnchorLoopback link(tessix_test::kAnchorV1);
    const vantleAddress peer = tessix_test::anchorPeer(1);
    vantleAddress dest = peer;
    // Entries under the ids 1 to 4, which the seed inputs answer.
    U_BLUETOOTH_VANTLE_nAddCallback(&dest, 1, vantleMethodSetVantleMode, vantleCallbackTypeResult,
                                    (void*)onResult, nullptr, TRUE);
    U_BLUETOOTH_VANTLE_nAddCallback(&dest, 2, vantleMethodGetDeviceInfo, vantleCallbackTypeDeviceInfo,
                                    (void*)onDevice, nullptr, FALSE);
    U_BLUETOOTH_VANTLE_nAddCallback(&dest, 3, vantleMethodNotifyVantleState, vantleCallbackTypeState,
                                    (void*)onState, nullptr, FALSE);
    U_BLUETOOTH_VANTLE_nAddCallback(&dest, 4, vantleMethodStartSwUpdate, vantleCallbackTypeSwUpdate,
                                    (void*)onUpdate, nullptr, FALSE);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Every frame read is written back and read again to the same text.
    int start = 0, length = 0;
    std::string rest = bytes;
    while (U_BLUETOOTH_VANTLE_bCompleteVantleMessage((const U8*)rest.data(), (int)rest.size(), &start,
                                                     &length)) {
        const std::string frame = rest.substr((size_t)start, (size_t)length);
        rest.erase(0, (size_t)(start + length));
        vantleAddress src = peer;
        vantleMessage m;
        if (U_BLUETOOTH_VANTLE_nParseVantleMessage(&src, (const U8*)frame.c_str(), (int)frame.size(), &m) !=
            0)
            continue;
        const std::string text = tessix_test::composeAnchorMessage(m, tessix_test::kAnchorV1);
        vantleMessage again;
        if (U_BLUETOOTH_VANTLE_nParseVantleMessage(&src, (const U8*)text.c_str(), (int)text.size(), &again) !=
                0 ||
            tessix_test::composeAnchorMessage(again, tessix_test::kAnchorV1) != text)
            __builtin_trap();
    }
    // Fed in two parts, as a link may deliver them.
    link.receive(peer, bytes.substr(0, size / 2));
    link.receive(peer, bytes.substr(size / 2));
    link.receive(peer, "}}}}");
    for (U32 i = 0; i < 2 * VANTLE_V1_TIMEOUT_TICKS; i++) U_BLUETOOTH_VANTLE_vTimerTick();
    U_BLUETOOTH_VANTLE_nClearAllCallbacks(&dest);
    link.sent.clear();
    return 0;
}

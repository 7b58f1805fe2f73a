// Bytes from an anchor's link: framing, reading and dispatch of whatever frames they hold, with
// requests of every kind pending so that answers find their slots, and the ticks that end them.
#include <stddef.h>
#include <stdint.h>

#include <string.h>

#include <string>

#include "accessory/u_bluetooth_anchor.h"
#include "fixtures/anchor_loopback.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"

namespace {

// Registers a callback under each of five ids, feeds the input to a loopback link as received
// bytes, then runs the timer and clears what is left. An input fails if the count of outstanding
// transfer packets has changed or a callback slot is still in use. The callbacks also test what
// the dispatch hands them. The link lives on between inputs, so each run has to tidy up after
// itself.
int onResult(vantleAddress*, U32, vantleMsgType, vantleMethod, vantleResultCode, void*) {
    return 0;
}
// A length equal to the buffer size already fails, as it leaves no room for the terminator.
int onDevice(vantleAddress*, U32, vantleMsgType, vantleMethod, vantleResultCode, BD_ADDR_t*, vantlePeerType,
             char* name, char* serial, int, int, BOOLEAN, vantleDesignationType, void*) {
    if (strlen(name) >= VANTLE_DEVICE_NAME_SIZE || strlen(serial) >= VANTLE_SERIAL_NUMBER_SIZE) __builtin_trap();
    return 0;
}
// Reads every byte, so that a size larger than the data shows up under a sanitizer; volatile keeps
// the loop from being optimised away.
int onLog(vantleAddress*, U32, vantleMsgType, vantleMethod, vantleResultCode, BD_ADDR_t*, U8* data, int size, void*) {
    volatile U8 sum = 0;
    for (int i = 0; i < size; i++) sum += data[i];
    return 0;
}
int onFcid(vantleAddress*, U32, vantleMsgType, vantleMethod, vantleResultCode, FOURCHARID, U32, void*) {
    return 0;
}
int onInt(vantleAddress*, U32, vantleMsgType, vantleMethod, vantleResultCode, int, void*) {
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
    // Built on the first call only, after init has set up the objects.
    static tessix_test::AnchorLoopback link;
    const vantleAddress peer = tessix_test::anchorPeer(1);
    vantleAddress dest = peer;
    const int before = U_BLUETOOTH_ANCHOR_nOutstandingTransferPackets();
    // Pending requests under the ids 1 to 5, which the seed inputs answer.
    U_BLUETOOTH_ANCHOR_nAddCallback(&dest, 1, vantleMethodSetVantleMode, vantleCallbackTypeResult, (void*)onResult,
                                    nullptr, 0, TRUE);
    // The callback goes in as void*, so the compiler can't check that its signature fits the
    // callback type; the two must be kept in step by hand.
    U_BLUETOOTH_ANCHOR_nAddCallback(&dest, 2, vantleMethodGetDeviceInfo, vantleCallbackTypeDeviceInfo,
                                    (void*)onDevice, nullptr, 0, FALSE);
    U_BLUETOOTH_ANCHOR_nAddCallback(&dest, 3, vantleMethodReadLog, vantleCallbackTypeReadLog, (void*)onLog, nullptr,
                                    0, FALSE);
    U_BLUETOOTH_ANCHOR_nAddCallback(&dest, 4, vantleMethodNotifyDatabaseItem, vantleCallbackTypeFcid, (void*)onFcid,
                                    nullptr, FCC("TMMC"), FALSE);
    U_BLUETOOTH_ANCHOR_nAddCallback(&dest, 5, vantleMethodNotifyMediumSpeed, vantleCallbackTypeMediumSpeed,
                                    (void*)onInt, nullptr, 0, FALSE);
    U_BLUETOOTH_ANCHOR_nGetVantleLeds(&dest, nullptr, nullptr);
    // Fed in two parts, as a link may deliver them.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The cut may fall inside a frame; with one byte the first part is empty.
    link.receive(peer, bytes.substr(0, size / 2));
    link.receive(peer, bytes.substr(size / 2));
    link.receive(peer, "}}}}");
    for (int i = 0; i < 60; i++) U_BLUETOOTH_ANCHOR_vTimerTick();
    U_BLUETOOTH_ANCHOR_nClearAllCallbacks(&dest);
    if (U_BLUETOOTH_ANCHOR_nOutstandingTransferPackets() != before) __builtin_trap();
    // Channel 0 marks a free slot, and all must be free whether or not the input answered their
    // requests.
    for (int i = 0; i < VANTLE_CALLBACK_SLOTS; i++) {
        const vantleCallbackEntry e = U_BLUETOOTH_ANCHOR_sGetCallbackSlot(i);
        if (e.sVantleAddress.nChannel != 0) __builtin_trap();
    }
    // Otherwise the sent data would pile up from input to input.
    link.sent.clear();
    return 0;
}

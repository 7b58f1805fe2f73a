// Bytes from a downrigger master on an authorised control-head link: framing, reading, NAKs,
// dispatch to every handler, callbacks of the requests and subscriptions the unit keeps pending,
// the settings keys the notified items write, and the ticks that end the requests.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "accessory/u_plendor_control_profile.h"
#include "fixtures/downrigger_master.h"
#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"

namespace {

PlendorEvent s_queue[64];
int s_queued = 0;

void onEvent(PlendorEvent e, PlendorEventParams*) {
    if (s_queued < 64) s_queue[s_queued++] = e;
}

// The host: every raised event goes back to the state machine.
void pump() {
    for (int i = 0; i < s_queued; i++) U_PLENDOR_CONTROL_PROFILE_vHandleEvent(s_queue[i], nullptr);
    s_queued = 0;
}

size_t s_sentBytes = 0;
void onLink(const BD_ADDR_t*, const U8* text, int size) {
    // Every text handed to the link is whole and ends where its length says.
    if (size < 1 || size >= PLENDOR_BUFFER_SIZE || text[size] != 0 || strlen((const char*)text) != (size_t)size)
        __builtin_trap();
    s_sentBytes += (size_t)size;
}

void data(const U8* bytes, size_t size) {
    PlendorEventDataParams d = {bytes, (int)size};
    PlendorEventParams p;
    p.pDataParams = &d;
    U_PLENDOR_CONTROL_PROFILE_vHandleEvent(PlendorEventData, &p);
    pump();
}

bool init() {
    opt_nolog = TRUE;
    // The protocol's diagnostic lines go to standard output; the fuzzer reports on standard error.
    if (!freopen("/dev/null", "w", stdout)) return false;
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    U_PLENDOR_CONTROL_PROFILE_vSetLinkTransmitCallback(onLink);
    // The subscriptions take the ids 1001 (data items) and 1002 (device information).
    const bool authorised = tessix_test::authoriseProfile(onEvent);
    s_queued = 0;  // the raised events were handled already
    return authorised;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    static const bool ready = init();
    if (!ready) __builtin_trap();
    // Requests of every answer kind pending under the next ids.
    if (U_PLENDOR_CONTROL_PROFILE_bAuthorized()) {
        U_PLENDOR_CONTROL_PROFILE_nManualUpCommand(jsonDeviceIdDownrigger1, TRUE);
        U_PLENDOR_CONTROL_PROFILE_nCycleModeCommand(jsonDeviceIdDownrigger2, TRUE);
        U_PLENDOR_CONTROL_PROFILE_nAutoUpCommand(jsonDeviceIdDownriggerAll);
    }
    pump();
    const std::string bytes(reinterpret_cast<const char*>(input), size);
    data((const U8*)bytes.data(), size / 2);
    data((const U8*)bytes.data() + size / 2, size - size / 2);
    data((const U8*)"}}}}", 4);
    for (int i = 0; i < 13; i++) {
        U_PLENDOR_CONTROL_PROFILE_vHandleTimer();
        pump();
    }
    U_PLENDOR_CONTROL_PROFILE_vStopManualUpDown();
    pump();
    // The labels stay device ids, whatever was notified.
    for (int l = PlendorDeviceLabel_1; l <= PlendorDeviceLabel_4; l++) {
        const jsonDeviceId id = U_PLENDOR_CONTROL_PROFILE_eGetDeviceIdFromLabel((PlendorDeviceLabel)l);
        if (id < jsonDeviceIdDownriggerAll || id > jsonDeviceIdDownrigger4) __builtin_trap();
    }
    // Change notices to the link task's mailbox, which nothing reads here.
    while (MsgHeader* m = L_MBOX_Receive(M_BTNC)) H_MEMORY_vFree(m);
    return 0;
}

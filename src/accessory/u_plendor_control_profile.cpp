/*
 * Drives the control head's link to a downrigger master as an event-fed state machine. Requests
 * check the current state and raise an event through the host's callback, but the state moves only
 * in vHandleEvent, so the host has to pass raised events back in there. Received bytes gather in
 * one buffer, are cut into JSON messages and executed; outgoing messages are composed into another
 * buffer and handed to the link callback. Commands take that link or, in client state, the
 * networking callback. The master address, the state word and the per-downrigger mode and held-key
 * tables are shared across these paths.
 */
#include "accessory/u_plendor_control_profile.h"

#include <stdint.h>
#include <string.h>

#include <atomic>

#include "accessory/u_plendor_control_profile_private.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

namespace {

// Length of the per-downrigger tables, which are indexed by device id minus one. held() names the
// four entries by hand, so a change here needs one there too.
constexpr int kDownriggers = 4;

// The state word is read by other tasks (the sonar history).
std::atomic<int> s_ePlendorControlState{PlendorControlStateUninitialized};
// Null until nInit sets it. vRaise drops events while it is null.
PlendorEventCallback s_pfPlendorEventCallback = nullptr;
PlendorNetworkingCommandCallback s_pfPlendorNetworkingCommandCallback = nullptr;
PlendorNetworkingDeviceInfoCallback s_pfPlendorNetworkingDeviceInfoCallback = nullptr;
PlendorLinkTransmitCallback s_pfPlendorLinkTransmitCallback = nullptr;
// All zero means no master is known. Commands pass this variable by pointer to the JSON layer, so
// it has to hold the master before one is sent.
BD_ADDR_t s_bdPlendorAddress = {0, 0, 0, 0, 0, 0};
U8 s_PlendorRxBuffer[PLENDOR_BUFFER_SIZE];
// Count of buffered bytes, 0 to 4095. The byte at this offset is kept zero after each append and
// each removal.
int s_iRxBufferOffset = 0;
U8 s_PlendorTempBuffer[PLENDOR_BUFFER_SIZE];
U8 s_PlendorTxBuffer[PLENDOR_BUFFER_SIZE];
U8 s_PlendorSwUpdateBuffer[PLENDOR_SW_UPDATE_BUFFER_SIZE];
// Last mode given to vSetOpMode for each downrigger, starting as None. Entries keep their value
// across a disconnect, so readers have to check the link state first, as modeIn does.
PlendorOpMode s_ePlendorOpMode[kDownriggers];
// True from an accepted press until an accepted release or a reported mode other than ManualUp.
// While it is true, timer ticks repeat the press over the link.
BOOLEAN s_bPlendorManualUpPressed[kDownriggers];
BOOLEAN s_bPlendorManualDownPressed[kDownriggers];

// Callers that make several tests load the state once into a local, so that the tests agree on one
// value.
int state() {
    return s_ePlendorControlState.load();
}

// Guards the id - 1 indexing: ids 1 to 4 map to entries 0 to 3, and the "all" id has no entry of
// its own.
bool downrigger(int id) {
    return id >= jsonDeviceIdDownrigger1 && id <= jsonDeviceIdDownrigger4;
}

bool anyAddress(const BD_ADDR_t& a) {
    return a.BD_ADDR0 || a.BD_ADDR1 || a.BD_ADDR2 || a.BD_ADDR3 || a.BD_ADDR4 || a.BD_ADDR5;
}

void writePairing(U32 sbo1, U32 sbo2) {
    H_DATABASE_bUpdateValueU32(FCC("SBO1"), sbo1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SBO2"), sbo2, P_NORMAL);
}

void storeMasterAddress(int line) {
    log_me("%s [%d]", "U_PLENDOR_CONTROL_PROFILE_vUpdateMacAddress", line);
    const BD_ADDR_t& a = s_bdPlendorAddress;
    // The six bytes are split over two 32-bit items, the upper two in SBO1 and the lower four in
    // SBO2. With BD_ADDR0 to BD_ADDR5 being 01 02 03 04 05 06, SBO1 becomes 0x0605 and SBO2
    // 0x04030201. nInit unpacks the same layout, so the two must change together.
    writePairing((U32)a.BD_ADDR4 | (U32)a.BD_ADDR5 << 8,
                 (U32)a.BD_ADDR0 | (U32)a.BD_ADDR1 << 8 | (U32)a.BD_ADDR2 << 16 | (U32)a.BD_ADDR3 << 24);
}

// Both the copy in memory and the stored one are zeroed. The zeros still count as valid stored
// values, and it is the all-zero address that makes the next nInit report the unit as unpaired.
void forgetMaster() {
    memset(&s_bdPlendorAddress, 0, sizeof s_bdPlendorAddress);
    writePairing(0, 0);
}

// Keeps the master's address, in memory and in the database, so that the link can be set up again
// without pairing.
void disconnectMaster() {
    U_BLUETOOTH_JSON_vDisconnect(&s_bdPlendorAddress);
    U_BLUETOOTH_JSON_nClearOtherDeviceInfo();
}

// Appends one chunk to the stream and runs each complete message in it. A chunk may end in the
// middle of a message; the unfinished part stays buffered until later bytes complete it.
void receive(const PlendorEventParams* params) {
    const PlendorEventDataParams* d = params ? params->pDataParams : nullptr;
    if (!d || !d->pcData || d->nSize < 0) return;
    // One byte is held back for the terminating zero, which leaves room for 4095 bytes of text.
    const int limit = PLENDOR_BUFFER_SIZE - 1;
    if (s_iRxBufferOffset + d->nSize <= limit) {
        memcpy(s_PlendorRxBuffer + s_iRxBufferOffset, d->pcData, (size_t)d->nSize);
        s_iRxBufferOffset += d->nSize;
    } else if (d->nSize <= limit) {
        // When the chunk does not fit behind the old bytes, those are dropped and the chunk starts
        // a fresh buffer. With 4000 bytes held and 200 arriving, 4200 exceeds 4095, so the 200 go
        // to offset 0.
        memcpy(s_PlendorRxBuffer, d->pcData, (size_t)d->nSize);
        s_iRxBufferOffset = d->nSize;
    } else {
        // A chunk that could not fit even in an empty buffer is dropped together with what was
        // held.
        s_iRxBufferOffset = 0;
    }
    s_PlendorRxBuffer[s_iRxBufferOffset] = 0;
    int start = 0, size = 0;
    while (U_BLUETOOTH_JSON_bCompleteMessage(s_PlendorRxBuffer, s_iRxBufferOffset, &start, &size)) {
        const int end = start + size;
        // The message is terminated in place for the parser. The overwritten byte may be the first
        // of the next message, so it is put back before the remainder is moved.
        const U8 saved = s_PlendorRxBuffer[end];
        s_PlendorRxBuffer[end] = 0;
        jsonMessage message;
        const int parsed =
            U_BLUETOOTH_JSON_nParseMessage(&s_bdPlendorAddress, s_PlendorRxBuffer + start, size, &message);
        s_PlendorRxBuffer[end] = saved;
        // A refused message has had its NAK; its half-filled record is not acted on.
        if (parsed == 0) U_BLUETOOTH_JSON_nExecuteMessage(&message);
        const int rest = s_iRxBufferOffset - end;
        // Source and destination can overlap, which memcpy does not allow, hence the detour
        // through the second buffer. With 300 bytes held and a message of 200 starting at 10, end
        // is 210 and the last 90 bytes move to the front; the 10 bytes before the message go as
        // well.
        memcpy(s_PlendorTempBuffer, s_PlendorRxBuffer + end, (size_t)rest);
        memcpy(s_PlendorRxBuffer, s_PlendorTempBuffer, (size_t)rest);
        s_iRxBufferOffset = rest;
        s_PlendorRxBuffer[s_iRxBufferOffset] = 0;
    }
}

void badEvent(int line, int st, PlendorEvent e) {
    log_me("[%d]%s: state = %d, event = %d\n", line, "U_PLENDOR_CONTROL_PROFILE_vBadEventInState", st, (int)e);
}

// Carries an event number through the callback's context pointer; nResultCallback turns it back.
// Event 0 would become a null pointer, which stands for "no event" there, so only events with a
// nonzero number can travel this way.
void* eventParam(PlendorEvent e) {
    return (void*)(intptr_t)e;
}

// The common precondition of the commands: over the link from Authorized on, through the
// networking callback as a client, refused otherwise.
template <typename Send>
int command(jsonMethod method, jsonDeviceId id, jsonDepthPreset preset, BOOLEAN flag, Send send) {
    // The send functor runs only on the direct link. In client state just the four plain arguments
    // are forwarded, so anything the functor looks up or checks does not happen there.
    const int st = state();
    if (st > PlendorControlStateConnected) return send();
    if (st == PlendorControlStateClient)
        return s_pfPlendorNetworkingCommandCallback ? s_pfPlendorNetworkingCommandCallback(method, id, preset, flag)
                                                    : -1;
    return -1;
}

bool allOrDownrigger(int id) {
    return id >= jsonDeviceIdDownriggerAll && id <= jsonDeviceIdDownrigger4;
}

// Tests whether the last reported mode lies between lo and hi, both included. This relies on
// related modes having neighbouring numbers in PlendorOpMode.
BOOLEAN modeIn(jsonDeviceId id, int lo, int hi) {
    // Without a usable link the stored mode may be out of date, so the answer is FALSE whatever
    // the table holds.
    if (!U_PLENDOR_CONTROL_PROFILE_bReadyForCommand() || !downrigger(id)) return FALSE;
    const int m = s_ePlendorOpMode[id - 1];
    return m >= lo && m <= hi;
}

}  // namespace

BD_ADDR_t* U_PLENDOR_CONTROL_PROFILE_pMasterAddress(void) {
    return &s_bdPlendorAddress;
}

// Only notifies the host, with null parameters; the state is left alone. Events that need data,
// such as ScanFound or Data, therefore have to reach vHandleEvent by another route.
void U_PLENDOR_CONTROL_PROFILE_vRaise(PlendorEvent eEvent) {
    if (s_pfPlendorEventCallback) s_pfPlendorEventCallback(eEvent, nullptr);
}

// Records a reported mode and lets it overrule the held keys. If downrigger 2 is held up and
// reports ShortStop, its flag is cleared and the next timer tick no longer repeats the press; a
// report of ManualUp leaves the hold in place.
void U_PLENDOR_CONTROL_PROFILE_vSetOpMode(int nDevice, U32 u32Mode) {
    if (!downrigger(nDevice)) return;
    s_ePlendorOpMode[nDevice - 1] = (PlendorOpMode)u32Mode;
    log_me("Downrigger #%d: mode = %d", nDevice, (int)u32Mode);
    if (s_bPlendorManualUpPressed[nDevice - 1] && u32Mode != PlendorOpModeManualUp) {
        s_bPlendorManualUpPressed[nDevice - 1] = FALSE;
        log_me("Manual Up Stopped");
    }
    if (s_bPlendorManualDownPressed[nDevice - 1] && u32Mode != PlendorOpModeManualDown) {
        s_bPlendorManualDownPressed[nDevice - 1] = FALSE;
        log_me("Manual Down Stopped");
    }
    // Raised last, so that a host which queries the mode or the held keys from its callback sees
    // the new values.
    U_PLENDOR_CONTROL_PROFILE_vRaise(PlendorEventOpMode);
}

int U_PLENDOR_CONTROL_PROFILE_nInit(BD_ADDR_t* pBdAddress, const char* pcDeviceName, const char* pcSerialNumber,
                                    int nSoftwareVersion, PlendorEventCallback pfCallback) {
    // The state leaves Uninitialized when vHandleEvent gets one of the two Init events, not when
    // this function returns. From then on a second call is refused.
    if (state() != PlendorControlStateUninitialized) return -1;
    memset(&s_bdPlendorAddress, 0, sizeof s_bdPlendorAddress);
    s_pfPlendorEventCallback = pfCallback;
    U_BLUETOOTH_JSON_nSetTxMessageCallback(U_PLENDOR_CONTROL_PROFILE_nTxMessageCallback, nullptr);
    U_BLUETOOTH_JSON_nSetDeviceInfo(pBdAddress, jsonDeviceIdControlHead, pcDeviceName, pcSerialNumber,
                                    nSoftwareVersion, TRUE, jsonDeviceIdControlHead, jsonDeviceIdControlHead);
    U32 sbo1 = 0, sbo2 = 0;
    BOOLEAN valid1 = FALSE, valid2 = FALSE;
    // SBO2 is fetched only if SBO1 is valid, and the address is filled only if both are. Half a
    // stored pairing thus leaves the address zero and counts as unpaired.
    if (H_DATABASE_bFetchU32(FCC("SBO1"), &sbo1, &valid1) && valid1 && H_DATABASE_bFetchU32(FCC("SBO2"), &sbo2, &valid2) &&
        valid2) {
        BD_ADDR_t& a = s_bdPlendorAddress;
        // Reverses the packing of storeMasterAddress: 0x0605 in SBO1 gives 05 for BD_ADDR4 and 06
        // for BD_ADDR5.
        a.BD_ADDR4 = (U8)sbo1;
        a.BD_ADDR5 = (U8)(sbo1 >> 8);
        a.BD_ADDR0 = (U8)sbo2;
        a.BD_ADDR1 = (U8)(sbo2 >> 8);
        a.BD_ADDR2 = (U8)(sbo2 >> 16);
        a.BD_ADDR3 = (U8)(sbo2 >> 24);
    }
    // Done before the Init event goes out, because the host may act on that event at once.
    U_PLENDOR_CONTROL_PROFILE_vInitDatabaseItems();
    if (s_pfPlendorEventCallback)
        U_PLENDOR_CONTROL_PROFILE_vRaise(anyAddress(s_bdPlendorAddress) ? PlendorEventInitPaired
                                                                        : PlendorEventInitUnpaired);
    return 0;
}

// Either callback may be null. Commands in client state then return -1, and device records are not
// passed on.
void U_PLENDOR_CONTROL_PROFILE_vSetNetworkingCallbacks(PlendorNetworkingCommandCallback pfCommandCallback,
                                                       PlendorNetworkingDeviceInfoCallback pfDeviceInfoCallback) {
    s_pfPlendorNetworkingCommandCallback = pfCommandCallback;
    s_pfPlendorNetworkingDeviceInfoCallback = pfDeviceInfoCallback;
}

void U_PLENDOR_CONTROL_PROFILE_vSetLinkTransmitCallback(PlendorLinkTransmitCallback pfCallback) {
    s_pfPlendorLinkTransmitCallback = pfCallback;
}

// Returns -1 for a null record; otherwise the JSON layer's own result is handed back.
int U_PLENDOR_CONTROL_PROFILE_nSetDeviceInfo(jsonDeviceInfo* pDeviceInfo) {
    if (!pDeviceInfo) return -1;
    return U_BLUETOOTH_JSON_nSetDeviceInfo(&pDeviceInfo->bdAddress, pDeviceInfo->eDeviceId, pDeviceInfo->cName,
                                           pDeviceInfo->cSerial, pDeviceInfo->nVersion, pDeviceInfo->bConnected,
                                           jsonDeviceIdDownrigger1, jsonDeviceIdControlHead);
}

int U_PLENDOR_CONTROL_PROFILE_nGetDeviceInfoArray(jsonDeviceInfoArray* pArray) {
    return U_BLUETOOTH_JSON_nGetDeviceInfoArray(pArray);
}

// A request in the wrong state is answered with an error event instead of a return value, so the
// caller learns the outcome through the event callback in both cases.
void U_PLENDOR_CONTROL_PROFILE_vScan(void) {
    U_PLENDOR_CONTROL_PROFILE_vRaise(state() == PlendorControlStateUnpaired ? PlendorEventStartScan
                                                                            : PlendorEventScanError);
}

// Two states may start a connection: PairingFound for a master just discovered, and
// PairedDisconnected for one already stored. vHandleEvent sends them on to different connecting
// states.
void U_PLENDOR_CONTROL_PROFILE_vConnect(void) {
    const int st = state();
    U_PLENDOR_CONTROL_PROFILE_vRaise(st == PlendorControlStatePairingFound || st == PlendorControlStatePairedDisconnected
                                         ? PlendorEventConnectToMaster
                                         : PlendorEventConnectionFailed);
}

void U_PLENDOR_CONTROL_PROFILE_vConnectNetworkClient(void) {
    U_PLENDOR_CONTROL_PROFILE_vRaise(state() == PlendorControlStateUnpaired ? PlendorEventConnectAsClient
                                                                            : PlendorEventConnectAsClientFailed);
}

void U_PLENDOR_CONTROL_PROFILE_vDisconnectNetworkClient(void) {
    U_PLENDOR_CONTROL_PROFILE_vRaise(state() == PlendorControlStateClient ? PlendorEventDisconnectAsClient
                                                                          : PlendorEventDisconnectAsClientFailed);
}

// In other states the request is ignored without an event. With a live link the pairing therefore
// cannot be dropped from here; the link has to go down first.
void U_PLENDOR_CONTROL_PROFILE_vForgetMaster(void) {
    const int st = state();
    if (st == PlendorControlStatePairedDisconnected || st == PlendorControlStateConnecting)
        U_PLENDOR_CONTROL_PROFILE_vRaise(PlendorEventForgotten);
}

void U_PLENDOR_CONTROL_PROFILE_vDisconnect(void) {}

void U_PLENDOR_CONTROL_PROFILE_vRegisterForNotifications(void) {
    // Both subscriptions go straight to the master, so a client, or a link that is not yet
    // authorized, asks for nothing.
    if (state() <= PlendorControlStateConnected) return;
    U_BLUETOOTH_JSON_nNotifyDbItemsCommand(&s_bdPlendorAddress, TRUE, U_PLENDOR_CONTROL_PROFILE_nDbItemsCallback,
                                           nullptr);
    U_BLUETOOTH_JSON_nNotifyDeviceInfoCommand(&s_bdPlendorAddress, TRUE, U_PLENDOR_CONTROL_PROFILE_nDeviceInfoCallback,
                                              nullptr);
}

// Applies one event to the current state. Each branch either picks the next state or leaves next
// at -1; whatever is still at -1 after the shared handling of linked states is logged and changes
// nothing.
void U_PLENDOR_CONTROL_PROFILE_vHandleEvent(PlendorEvent eEvent, PlendorEventParams* pParams) {
    const int st = state();
    if (st > PlendorControlStateSoftwareUpdateFailure) return;
    // States are numbered from 0, so -1 cannot be mistaken for one.
    int next = -1;
    switch (st) {
        case PlendorControlStateUninitialized:
            if (eEvent == PlendorEventInitUnpaired) next = PlendorControlStateUnpaired;
            if (eEvent == PlendorEventInitPaired) next = PlendorControlStatePairedDisconnected;
            break;
        case PlendorControlStateUnpaired:
            if (eEvent == PlendorEventConnectAsClient) next = PlendorControlStateClient;
            if (eEvent == PlendorEventStartScan) next = PlendorControlStatePairingScanning;
            break;
        case PlendorControlStateClient:
            if (eEvent == PlendorEventDisconnectAsClient) {
                U_BLUETOOTH_JSON_nClearOtherDeviceInfo();
                next = PlendorControlStateUnpaired;
            }
            // Choosing the current state again marks the event as accepted; without it the event
            // would be logged as a bad one.
            if (eEvent == PlendorEventOpMode || eEvent == PlendorEventLabelChanged) next = st;
            break;
        case PlendorControlStatePairingScanning:
            if (eEvent == PlendorEventScanError || eEvent == PlendorEventScanStopped) next = PlendorControlStateUnpaired;
            if (eEvent == PlendorEventScanFound) {
                // The address is held only in memory at this stage. It reaches the database once
                // the connection succeeds, so a failed attempt leaves the stored pairing
                // untouched.
                if (pParams && pParams->pScanFoundParams) s_bdPlendorAddress = pParams->pScanFoundParams->bdAddress;
                next = PlendorControlStatePairingFound;
            }
            break;
        case PlendorControlStatePairingFound:
            if (eEvent == PlendorEventConnectToMaster) next = PlendorControlStatePairingConnecting;
            break;
        case PlendorControlStatePairingConnecting:
            if (eEvent == PlendorEventConnectionFailed) next = PlendorControlStateUnpaired;
            if (eEvent == PlendorEventConnected) {
                // First successful connection to a newly found master: this is the point where the
                // pairing becomes permanent and survives a restart.
                storeMasterAddress(__LINE__);
                next = PlendorControlStateConnected;
            }
            break;
        case PlendorControlStatePairedDisconnected:
            if (eEvent == PlendorEventConnectToMaster) next = PlendorControlStateConnecting;
            if (eEvent == PlendorEventForgotten) {
                forgetMaster();
                next = PlendorControlStateUnpaired;
            }
            break;
        case PlendorControlStateConnecting:
            if (eEvent == PlendorEventConnected) {
                U_BLUETOOTH_JSON_vConnect(&s_bdPlendorAddress);
                next = PlendorControlStateConnected;
            }
            // Falls back to PairedDisconnected and not to Unpaired, since the stored master is
            // still valid and vConnect can try again.
            if (eEvent == PlendorEventConnectionFailed) next = PlendorControlStatePairedDisconnected;
            if (eEvent == PlendorEventForgotten) {
                forgetMaster();
                next = PlendorControlStateUnpaired;
            }
            break;
        case PlendorControlStateConnected:
            // Connected alone does not open the command path. The event comes from
            // nTxMessageCallback, after the unit has answered the master's challenge.
            if (eEvent == PlendorEventAuthorized) next = PlendorControlStateAuthorized;
            break;
        case PlendorControlStateAuthorized:
            switch (eEvent) {
                case PlendorEventManualUpDown:
                case PlendorEventCycleMode:
                case PlendorEventBottomTracking:
                case PlendorEventOpMode:
                case PlendorEventDeviceInfo:
                case PlendorEventLabelChanged: next = st; break;
                case PlendorEventSoftwareUpdate: next = PlendorControlStateSoftwareUpdate; break;
                default: break;
            }
            break;
        // The two outcome states have no case of their own: there Data is still processed, and
        // Disconnected is the event that leads out, to PairedDisconnected.
        case PlendorControlStateSoftwareUpdate:
            if (eEvent == PlendorEventSoftwareUpdateSuccess) next = PlendorControlStateSoftwareUpdateSuccess;
            if (eEvent == PlendorEventSoftwareUpdateFailure) next = PlendorControlStateSoftwareUpdateFailure;
            break;
        default: break;
    }
    // Every linked state takes the master's bytes and loses the link alike.
    if (next < 0 && st >= PlendorControlStateConnected) {
        if (eEvent == PlendorEventData) {
            receive(pParams);
            // Executing a message can itself raise events, and a host that feeds them straight
            // back moves the state meanwhile, for example from Connected to Authorized. Storing
            // the old st here would undo that move, so the state is read afresh.
            next = state();
        } else if (eEvent == PlendorEventDisconnected) {
            // The address must still be intact here, because the JSON layer is told which peer has
            // gone.
            disconnectMaster();
            next = PlendorControlStatePairedDisconnected;
        }
    }
    if (next < 0) {
        badEvent(__LINE__, st, eEvent);
        return;
    }
    s_ePlendorControlState.store(next);
}

// Turns a held key into a stream of repeated presses, one per downrigger and tick. It calls the
// JSON layer directly with a null context, so the replies raise no ManualUpDown event, unlike the
// reply to the first press.
void U_PLENDOR_CONTROL_PROFILE_vHandleTimer(void) {
    // Client state fails this test, so holds made through the networking callback are not repeated
    // from here.
    if (state() > PlendorControlStateConnected) {
        for (int id = 1; id <= kDownriggers; id++) {
            if (s_bPlendorManualUpPressed[id - 1])
                U_BLUETOOTH_JSON_nManualUpCommand(&s_bdPlendorAddress, (jsonDeviceId)id, TRUE,
                                                  U_PLENDOR_CONTROL_PROFILE_nResultCallback, nullptr);
            else if (s_bPlendorManualDownPressed[id - 1])
                U_BLUETOOTH_JSON_nManualDownCommand(&s_bdPlendorAddress, (jsonDeviceId)id, TRUE,
                                                    U_PLENDOR_CONTROL_PROFILE_nResultCallback, nullptr);
        }
    }
    // Runs in every state, whether or not a key is held.
    U_BLUETOOTH_JSON_vTimerTick();
}

// Releases through the ordinary commands, so a flag is cleared only if its release is accepted. A
// refused release leaves the key held.
void U_PLENDOR_CONTROL_PROFILE_vStopManualUpDown(void) {
    for (int id = 1; id <= kDownriggers; id++) {
        if (s_bPlendorManualUpPressed[id - 1])
            U_PLENDOR_CONTROL_PROFILE_nManualUpCommand((jsonDeviceId)id, FALSE);
        else if (s_bPlendorManualDownPressed[id - 1])
            U_PLENDOR_CONTROL_PROFILE_nManualDownCommand((jsonDeviceId)id, FALSE);
    }
}

PlendorControlState U_PLENDOR_CONTROL_PROFILE_eGetControlState(void) {
    return (PlendorControlState)state();
}

// Generates one query for each test. The state is loaded once into s, so a range such as s >= 3 &&
// s <= 5 cannot mix two different states.
#define PLENDOR_PREDICATE(Name, test)                      \
    BOOLEAN U_PLENDOR_CONTROL_PROFILE_b##Name(void) {      \
        const int s = state();                             \
        return (test) ? TRUE : FALSE;                      \
    }
// The numbers are PlendorControlState values, and several tests rely on their order: Paired is
// everything above 5, Connected everything above 7. Renumbering or inserting a state means going
// through this list again.
PLENDOR_PREDICATE(Uninitialized, s == 0)
PLENDOR_PREDICATE(Unpaired, s == 1)
PLENDOR_PREDICATE(ClientMode, s == 2)
PLENDOR_PREDICATE(PairingScanning, s == 3)
PLENDOR_PREDICATE(PairingFound, s == 4)
PLENDOR_PREDICATE(PairingConnecting, s == 5)
PLENDOR_PREDICATE(Pairing, s >= 3 && s <= 5)
PLENDOR_PREDICATE(Paired, s > 5)
PLENDOR_PREDICATE(Connecting, s == 7)
PLENDOR_PREDICATE(Connected, s > 7)
PLENDOR_PREDICATE(Authorized, s > 8)
PLENDOR_PREDICATE(ReadyForCommand, s > 8 || s == 2)
PLENDOR_PREDICATE(UpdatingSoftware, s == 10)
PLENDOR_PREDICATE(SoftwareUpdateSuccess, s == 11)
PLENDOR_PREDICATE(SoftwareUpdateFailure, s == 12)
PLENDOR_PREDICATE(SoftwareUpdateComplete, s == 11 || s == 12)
#undef PLENDOR_PREDICATE

BOOLEAN U_PLENDOR_CONTROL_PROFILE_bManualUp(jsonDeviceId eDeviceId) {
    return modeIn(eDeviceId, PlendorOpModeManualUp, PlendorOpModeManualUp);
}
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bManualDown(jsonDeviceId eDeviceId) {
    return modeIn(eDeviceId, PlendorOpModeManualDown, PlendorOpModeManualDown);
}
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bActive(jsonDeviceId eDeviceId) {
    // Modes 4 to 14, which leaves out None, Home, Deployed and ShortStop. Pauses in cycling and
    // the "stay" phase of bottom tracking count as active too.
    return modeIn(eDeviceId, PlendorOpModeManualUp, PlendorOpModePresetDepthDown);
}
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bCycleMode(jsonDeviceId eDeviceId) {
    // Modes 7 to 9, so a downrigger pausing between strokes is still in cycle mode.
    return modeIn(eDeviceId, PlendorOpModeCycleUp, PlendorOpModeCycleDown);
}
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bBottomTracking(jsonDeviceId eDeviceId) {
    // Modes 10 to 12: up, down and stay.
    return modeIn(eDeviceId, PlendorOpModeBottomTrackingUp, PlendorOpModeBottomTrackingStay);
}

namespace {
BOOLEAN held(const BOOLEAN (&flags)[kDownriggers], jsonDeviceId id) {
    if (downrigger(id)) return flags[id - 1];
    // For the "all" id one held key among the four is enough.
    if (id == jsonDeviceIdDownriggerAll) return flags[0] || flags[1] || flags[2] || flags[3];
    return FALSE;
}
}  // namespace

BOOLEAN U_PLENDOR_CONTROL_PROFILE_bManualUpHeld(jsonDeviceId eDeviceId) {
    return held(s_bPlendorManualUpPressed, eDeviceId);
}
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bManualDownHeld(jsonDeviceId eDeviceId) {
    return held(s_bPlendorManualDownPressed, eDeviceId);
}

BOOLEAN U_PLENDOR_CONTROL_PROFILE_bDeviceConnected(jsonDeviceId eDeviceId) {
    if (!U_PLENDOR_CONTROL_PROFILE_bReadyForCommand() || !downrigger(eDeviceId)) return FALSE;
    jsonDeviceInfo info;
    // The record is filled only on result 0, so the result has to be checked before info is read.
    if (U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(eDeviceId, &info) != 0) return FALSE;
    return info.bConnected ? TRUE : FALSE;
}

// Takes the version from the record of downrigger 1. Zero means that it is not known: no usable
// link, no such record, or a record marked as not connected.
U32 U_PLENDOR_CONTROL_PROFILE_u32GetControllerVersion(void) {
    if (!U_PLENDOR_CONTROL_PROFILE_bReadyForCommand()) return 0;
    jsonDeviceInfo info;
    if (U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(jsonDeviceIdDownrigger1, &info) != 0 || !info.bConnected) return 0;
    return (U32)info.nVersion;
}

int U_PLENDOR_CONTROL_PROFILE_nGetBdAddress(BD_ADDR_t* pBdAddress) {
    // Succeeds without a pairing as well; the caller then receives an all-zero address.
    if (!pBdAddress) return -1;
    *pBdAddress = s_bdPlendorAddress;
    return 0;
}

U64 U_PLENDOR_CONTROL_PROFILE_u64GetAdress(void) {
    const BD_ADDR_t& a = s_bdPlendorAddress;
    // BD_ADDR0 ends up in the lowest byte: 01 02 03 04 05 06 gives 0x060504030201. Each byte is
    // widened before the shift, since shifting by 32 or 40 would overflow an int.
    return (U64)a.BD_ADDR0 | (U64)a.BD_ADDR1 << 8 | (U64)a.BD_ADDR2 << 16 | (U64)a.BD_ADDR3 << 24 |
           (U64)a.BD_ADDR4 << 32 | (U64)a.BD_ADDR5 << 40;
}

// Generates the commands that need nothing but a device id. The preset and the flag are fillers
// for the networking callback's fixed argument list, and the null context means that the reply
// raises no event.
#define PLENDOR_DEVICE_COMMAND(Op, method, accepted)                                                          \
    int U_PLENDOR_CONTROL_PROFILE_n##Op##Command(jsonDeviceId eDeviceId) {                                     \
        if (!(accepted)) return -1;                                                                            \
        return command(method, eDeviceId, jsonDepthPresetRecall, FALSE, [&] {                                 \
            return U_BLUETOOTH_JSON_n##Op##Command(&s_bdPlendorAddress, eDeviceId,                             \
                                                  U_PLENDOR_CONTROL_PROFILE_nResultCallback, nullptr);          \
        });                                                                                                    \
    }
// These accept the "all" id besides the single downriggers, whereas the manual, cycle, tracking
// and preset commands refuse it.
PLENDOR_DEVICE_COMMAND(SetWaterZero, jsonMethodSetWaterZero, allOrDownrigger(eDeviceId))
PLENDOR_DEVICE_COMMAND(AutoUp, jsonMethodAutoUp, allOrDownrigger(eDeviceId))
PLENDOR_DEVICE_COMMAND(PowerOff, jsonMethodPowerOff, allOrDownrigger(eDeviceId))
PLENDOR_DEVICE_COMMAND(RestoreDefaults, jsonMethodRestoreDefaults, allOrDownrigger(eDeviceId))
PLENDOR_DEVICE_COMMAND(IdentifyDownrigger, jsonMethodIdentifyDownrigger, allOrDownrigger(eDeviceId))
#undef PLENDOR_DEVICE_COMMAND

int U_PLENDOR_CONTROL_PROFILE_nManualUpCommand(jsonDeviceId eDeviceId, BOOLEAN bPress) {
    if (!downrigger(eDeviceId)) return -1;
    // A release without a recorded press is refused. A repeated press is let through, as only
    // releases are checked.
    if (!bPress && !U_PLENDOR_CONTROL_PROFILE_bManualUpHeld(eDeviceId)) return -1;
    const int rc = command(jsonMethodManualUp, eDeviceId, jsonDepthPresetRecall, bPress, [&] {
        return U_BLUETOOTH_JSON_nManualUpCommand(&s_bdPlendorAddress, eDeviceId, bPress,
                                                 U_PLENDOR_CONTROL_PROFILE_nResultCallback,
                                                 eventParam(PlendorEventManualUpDown));
    });
    // The flag follows the command's result. A refused press does not start the timer's repeats,
    // and a refused release does not end them.
    if (rc == 0) s_bPlendorManualUpPressed[eDeviceId - 1] = bPress ? TRUE : FALSE;
    return rc;
}

// Mirror image of the up command with its own flag; the two flags are not checked against each
// other here.
int U_PLENDOR_CONTROL_PROFILE_nManualDownCommand(jsonDeviceId eDeviceId, BOOLEAN bPress) {
    if (!downrigger(eDeviceId)) return -1;
    if (!bPress && !U_PLENDOR_CONTROL_PROFILE_bManualDownHeld(eDeviceId)) return -1;
    const int rc = command(jsonMethodManualDown, eDeviceId, jsonDepthPresetRecall, bPress, [&] {
        return U_BLUETOOTH_JSON_nManualDownCommand(&s_bdPlendorAddress, eDeviceId, bPress,
                                                   U_PLENDOR_CONTROL_PROFILE_nResultCallback,
                                                   eventParam(PlendorEventManualUpDown));
    });
    if (rc == 0) s_bPlendorManualDownPressed[eDeviceId - 1] = bPress ? TRUE : FALSE;
    return rc;
}

int U_PLENDOR_CONTROL_PROFILE_nCycleModeCommand(jsonDeviceId eDeviceId, BOOLEAN bEnable) {
    if (!downrigger(eDeviceId)) return -1;
    // Refuses a request that would change nothing. Both sides are reduced to true or false first,
    // so an enable value of 2 equals TRUE. Enabling during CyclePause gives true on both sides and
    // returns -1.
    if ((bEnable != 0) == (U_PLENDOR_CONTROL_PROFILE_bCycleMode(eDeviceId) != 0)) return -1;
    return command(jsonMethodCycleMode, eDeviceId, jsonDepthPresetRecall, bEnable, [&] {
        return U_BLUETOOTH_JSON_nCycleModeCommand(&s_bdPlendorAddress, eDeviceId, bEnable,
                                                  U_PLENDOR_CONTROL_PROFILE_nResultCallback,
                                                  eventParam(PlendorEventCycleMode));
    });
}

int U_PLENDOR_CONTROL_PROFILE_nBottomTrackingCommand(jsonDeviceId eDeviceId, BOOLEAN bEnable) {
    if (!downrigger(eDeviceId)) return -1;
    // Compares with the last reported mode, not the last request: until the downrigger reports a
    // tracking mode, a second enable is sent again and a disable is refused.
    if ((bEnable != 0) == (U_PLENDOR_CONTROL_PROFILE_bBottomTracking(eDeviceId) != 0)) return -1;
    return command(jsonMethodBottomTracking, eDeviceId, jsonDepthPresetRecall, bEnable, [&] {
        return U_BLUETOOTH_JSON_nBottomTrackingCommand(&s_bdPlendorAddress, eDeviceId, bEnable,
                                                       U_PLENDOR_CONTROL_PROFILE_nResultCallback,
                                                       eventParam(PlendorEventBottomTracking));
    });
}

int U_PLENDOR_CONTROL_PROFILE_nForgetPairingCommand(jsonDeviceId eDeviceId) {
    // The range is wider than for the other commands and runs on to the Android id, so peers that
    // are not downriggers can be unpaired too.
    if (eDeviceId < jsonDeviceIdDownriggerAll || eDeviceId > jsonDeviceIdAndroid) return -1;
    return command(jsonMethodForgetPairing, eDeviceId, jsonDepthPresetRecall, FALSE, [&] {
        jsonDeviceInfo info;
        // The message names the peer by address, so its id must be known in the device list. In
        // client state this look-up is skipped and the id alone is forwarded.
        if (U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(eDeviceId, &info) != 0) return -1;
        return U_BLUETOOTH_JSON_nForgetPairingCommand(&s_bdPlendorAddress, &info.bdAddress,
                                                      U_PLENDOR_CONTROL_PROFILE_nResultCallback, nullptr);
    });
}

int U_PLENDOR_CONTROL_PROFILE_nGoToDepthPresetCommand(jsonDeviceId eDeviceId, jsonDepthPreset eDepthPreset) {
    if (!downrigger(eDeviceId)) return -1;
    return command(jsonMethodGoToDepthPreset, eDeviceId, eDepthPreset, FALSE, [&] {
        return U_BLUETOOTH_JSON_nGoToDepthPresetCommand(&s_bdPlendorAddress, eDeviceId, eDepthPreset,
                                                        U_PLENDOR_CONTROL_PROFILE_nResultCallback, nullptr);
    });
}

int U_PLENDOR_CONTROL_PROFILE_nSoftwareUpdateCommand(int nVersion, int nNumBytes,
                                                     PlendorSoftwareUpdateCallback pfCallback) {
    // Does not use command(), so a client is refused instead of being forwarded: the networking
    // callback has no arguments for a version or a size.
    if (state() <= PlendorControlStateConnected) return -1;
    // The host's function travels as the context pointer and is cast back to the same type in
    // nSoftwareUpdateCallback.
    const int rc = U_BLUETOOTH_JSON_nSoftwareUpdateCommand(&s_bdPlendorAddress, nVersion, nNumBytes,
                                                           U_PLENDOR_CONTROL_PROFILE_nSoftwareUpdateCallback,
                                                           (void*)pfCallback);
    // Raised only once the request has been accepted, so a refused update leaves the state at
    // Authorized.
    if (rc == 0) U_PLENDOR_CONTROL_PROFILE_vRaise(PlendorEventSoftwareUpdate);
    return rc;
}

// Composes each outgoing message and passes the text to the link. A message that cannot be
// composed returns early, so it is neither sent nor able to authorise the unit. The result is 0 in
// either case.
int U_PLENDOR_CONTROL_PROFILE_nTxMessageCallback(jsonMessage* pMessage, void*) {
    const int len = U_BLUETOOTH_JSON_nComposeMessage(pMessage, s_PlendorTxBuffer, PLENDOR_BUFFER_SIZE);
    if (len < 1) {
        log_me("Failed to compose JSON message.\r\n");
        return 0;
    }
    s_PlendorTxBuffer[len] = 0;
    if (s_pfPlendorLinkTransmitCallback)
        s_pfPlendorLinkTransmitCallback(&pMessage->bdAddress, s_PlendorTxBuffer, len);
    // Answering the master's challenge is what authorises the unit; a refused challenge does not.
    if (pMessage->eMsgType == jsonMsgResponse && pMessage->eMethod == jsonMethodAuthChallenge &&
        pMessage->eResult == jsonResultOk && state() == PlendorControlStateConnected)
        U_PLENDOR_CONTROL_PROFILE_vRaise(PlendorEventAuthorized);
    return 0;
}

S32 U_PLENDOR_CONTROL_PROFILE_nResultCallback(BD_ADDR_t*, U32, jsonMsgType, jsonMethod, jsonResultCode,
                                              void* pParam) {
    // A null context marks a command whose reply nobody waits for. Otherwise the pointer is the
    // event number itself: 18 raises PlendorEventCycleMode.
    if (pParam) U_PLENDOR_CONTROL_PROFILE_vRaise((PlendorEvent)(intptr_t)pParam);
    return 0;
}

S32 U_PLENDOR_CONTROL_PROFILE_nSoftwareUpdateCallback(BD_ADDR_t*, U32, jsonMsgType, jsonMethod,
                                                      jsonResultCode eResult, S32 nNumBytes, void* pParam) {
    PlendorSoftwareUpdateCallback host = (PlendorSoftwareUpdateCallback)pParam;
    // The host's function runs before the state event is raised, so it has seen the final result
    // by the time the host hears of success or failure.
    if (host) host(s_PlendorSwUpdateBuffer, PLENDOR_SW_UPDATE_BUFFER_SIZE, (U32)nNumBytes, eResult);
    // Three outcomes: Complete ends the update well, Ok means that it is still running and raises
    // nothing, and any other result ends it as failed.
    if (eResult == jsonResultComplete)
        U_PLENDOR_CONTROL_PROFILE_vRaise(PlendorEventSoftwareUpdateSuccess);
    else if (eResult != jsonResultOk)
        U_PLENDOR_CONTROL_PROFILE_vRaise(PlendorEventSoftwareUpdateFailure);
    return 0;
}

S32 U_PLENDOR_CONTROL_PROFILE_nDeviceInfoCallback(BD_ADDR_t*, U32, jsonMsgType, jsonMethod, jsonResultCode,
                                                  jsonDeviceInfo* pDeviceInfo, void*) {
    // A call without a record does no more than write the closing log line.
    if (pDeviceInfo) {
        const jsonDeviceInfo& d = *pDeviceInfo;
        const BD_ADDR_t& a = d.bdAddress;
        log_me("%d, %16s, %16s, %02X:%02X:%02X:%02X:%02X:%02X, %d, %u", (int)d.eDeviceId, d.cName, d.cSerial,
               a.BD_ADDR5, a.BD_ADDR4, a.BD_ADDR3, a.BD_ADDR2, a.BD_ADDR1, a.BD_ADDR0, (int)d.nVersion,
               (unsigned)d.bConnected);
        // The event carries no data, so the record itself reaches the networking side through the
        // separate callback, after the event.
        U_PLENDOR_CONTROL_PROFILE_vRaise(PlendorEventDeviceInfo);
        if (s_pfPlendorNetworkingDeviceInfoCallback) s_pfPlendorNetworkingDeviceInfoCallback(pDeviceInfo);
    }
    log_me("device info callback");
    return 0;
}

#pragma once
// State of the NMEA task shared by its modules. Touched only on the task's own thread, except
// where a comment says otherwise.

#include "menu/t_info_layers.h"
#include "sensors/t_btremote_msg.h"
#include "sensors/t_nmea.h"
#include "sensors/t_nmea_ais.h"
#include "sensors/t_nmea_diag.h"
#include "sensors/t_nmea_gps.h"
#include "sensors/t_nmea_setup.h"
#include "view/u_view.h"

extern NMEA_PORT_INFO* s_NMEAPortInfo[NMEA_PORT_SLOTS];
extern PORT_SCAN_STATUS s_aPortStatusArray[4];
extern U32 s_u32SystemState;
extern BOOLEAN s_bIgnoreInput;
extern BOOLEAN s_bEchoReceivedData;
extern BOOLEAN s_bcompassIdentified;
extern BOOLEAN s_bCompassMenusOn;
extern BOOLEAN s_balready_disconnected;
extern char s_cEfuseOtpString[412];
extern char s_cEfuseLlcString[100];
extern AISPOOL s_aAisDB;
extern U32 s_u32SGPP;  // the receiver override last applied
extern const char* const s_aNmeaTalkerId[2];
extern NMEA_TALKER_ID_TYPE s_eNmeaTalkerId;
extern U32 s_U32UbloxGPSFreq;
// Timer periods left of the start-up acquisition; negative once it is over.
extern S8 s_s8AcquisitionPeriod;
// Deviation and its letter ('E' or 'W'; 0 until a heading sensor sent one) of the last HDG.
extern float s_fMagDeviation;
extern char s_cMagDevDirection;
// The auto acquisition mode has switched to high sensitivity (or a cold start was sent).
extern BOOLEAN s_bStartupAutoModeFix;

namespace nmea {

// The largest horizontal position error taken from a receiver, metres. Receivers without a fix
// report their largest number (u-blox hAcc near 0xFFFFFFFF mm), which is no estimate.
constexpr float kMaxPositionError = 1e5;

// Frames the bytes of a receive queue element by element; the unit of the receive machine.
// Returns false when the per-call frame limit is reached (the element was consumed).
struct RxCall {
    NMEA_PORT_INFO* pPort;
    S32 nFrames;
};
bool bReceiveElement(RxCall& call, U16 u16Element);
// Received elements of the port not framed yet, queued or already taken from the queue.
BOOLEAN bReceivePending(const NMEA_PORT_INFO* pPort);

// Sentences of heading, receiver identification, compass and remote. Each returns after writing
// what it could.
void vParseHDG(char* p, NMEA_PORT_INFO* pPort);
void vParseHDT(char* p, NMEA_PORT_INFO* pPort);
void vParseHDM(char* p, NMEA_PORT_INFO* pPort);
void vParseROT(char* p, NMEA_PORT_INFO* pPort);
void vParseReceiverIdent(const char* pType, char* p, NMEA_PORT_INFO* pPort);
// True when the sentence was a compass reply (PZRK 151 or 160).
bool bParseQwexProprietary(const char* pType, char* p, NMEA_PORT_INFO* pPort);
// True when the sentence is a remote frame; such frames are then consumed here.
bool bHandleBluetoothRemote(const char* pSentence, NMEA_PORT_INFO* pPort);

// Test access to state that has no key.
U32 u32LastClockTime();
BOOLEAN bRemoteDongleIdentified();
void vResetDispatchForTest();
void vResetSentencesForTest();

}  // namespace nmea

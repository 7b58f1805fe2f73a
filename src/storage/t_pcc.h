#pragma once
// The PC link task ("TPCC", mailbox 21) on serial channel 2: woken by "#" at a line start on the
// free channel, it enters PC connect mode (full-screen "PC Connect", keys taken) and answers
// "#<letter>[payload]" lines ended by CR or LF. Acknowledgements end in LF CR ("#ACK\n\r"), data
// replies in CR LF. XMODEM carries the navigation store and new software.

#include "graphics/g_types.h"
#include "runtime/types.h"
#include "view/u_view.h"

typedef BOOLEAN (*PC_FUNCTION)(U8* pu8Data);

enum RX_STATE { RX_WAIT_PREFIX = 1, RX_WAIT_COMMAND = 2, RX_WAIT_DATA = 3, RX_WAIT_CR = 4 };
enum PCC_UPDATE { PCC_UPDATE_NONE = 1, PCC_UPDATE_DOWNLOAD = 2, PCC_UPDATE_REFLASH = 3 };

constexpr U32 PCC_PAYLOAD_BYTES = 512;  // 511 characters and the terminator
constexpr const char* PCC_UPDATE_FILE = "/tmp/tessix_update.bin";
constexpr const char* PCC_UPDATE_NAME_FILE = "/tmp/up_fname.txt";
constexpr int PCC_UPDATE_EXIT_STATUS = 30;

// Task entry; never returns.
void T_PCC_vMain(void);
void T_PCC_vSetPCConnectMode(void);
// Leaves PC connect mode: state, screen, keys and channel back.
BOOLEAN T_PCC_bExitPCConnectMode(void);
// The layer PC_CONNECT_VIEW (view task).
void T_PCC_vDrawScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// Factory reset: "SDBV" set and CMD_ID_RESET_POS to every task but the keyboard task.
void T_PCC_vRestoreFactoryDefaults(void);
// One received character through the request state machine; the continue flag as it stands after
// it (FALSE only right after a command without payload answered FALSE).
BOOLEAN T_PCC_bHandleRX(U8 u8Char);

// Software download: "B" and "d".
BOOLEAN T_PCC_bStartReFlash(U8* pu8NotUsed);
// The download's block callback; pParam is the open update file (FILE*).
void T_PCC_vSaveXmodemBlock(U32 u32Count, U8* pu8Buffer, void* pParam);

// For tests: the screen state and the composed reflash message.
PCC_UPDATE T_PCC_eUpdateState(void);
void T_PCC_vSetUpdateState(PCC_UPDATE eState, U32 u32NewVersion);
BOOLEAN T_PCC_bWarningShown(void);
const char* T_PCC_pcComposeReflashMessage(void);
// For tests: the state as at process start (mode off, receive state idle).
void T_PCC_vResetForTest(void);

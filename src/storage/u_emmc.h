#pragma once
// The unit's internal storage: its chart image state, read once from the signature file
// "emmc.sig", and the service operation a card's instruction file "emmc.inf" asks for (copy a
// chart image or folder to internal storage, compare the two, or image internal storage back to
// the card).

#include "graphics/g_types.h"
#include "runtime/types.h"

struct WINDOW_SPECIFICATION;
typedef WINDOW_SPECIFICATION* WINDOW_SPECIFICATION_POINTER;

enum EMMC_STATE : U32 {
    EMMC_STATE_BLANK = 1,
    EMMC_STATE_INCOMPLETE = 2,
    EMMC_STATE_ARDENTIS = 3,
    EMMC_STATE_ZEZ = 4,
    EMMC_STATE_LINEVEX = 5,
};

enum EMMC_METHOD : U32 {
    EMMC_METHOD_UNDEFINED = 0,
    EMMC_METHOD_COPY = 1,
    EMMC_METHOD_COMPARE = 2,
    EMMC_METHOD_IMAGE = 3,
};

struct EMMC_INF_DATA {
    char* pFileName;   // pool text, the caller frees it
    char* pSignature;  // pool text, the caller frees it
    EMMC_METHOD eMethod;
};

// Read once ("emmc.sig" of internal storage unit 0); later calls return the first answer.
// The scratch memory the copy and compare use: the chart task's bitmap buffer, lent once the chart task
// has ended (T_CHART_vpAlloc, handed down by T_CHART_vRegisterHooks before any task starts). Unset, a
// compare fails.
void U_EMMC_vSetScratchMemory(void* (*pfnScratch)(void));
EMMC_STATE U_EMMC_eGetEmmcState(U32 u32DeviceId);
// A constant text for every state.
const char* U_EMMC_pcGetEmmcStateText(EMMC_STATE eState);
// Carries out the instruction file of card slot numID: false when there is none, it does not parse
// or does not apply. Once it runs it does not return: a copy resets the unit, a compare or an
// imaging stays on its result screen.
BOOLEAN U_EMMC_bUpdateeMMC(U32 numID);
// Reads the instruction file (its first 512 bytes, at most 10 lines). False, with nothing stored,
// when it cannot be opened or is empty, lacks a key, names another method, or names a FILE that is
// absolute or holds a ".." component (it must stay on the card).
BOOLEAN U_EMMC_bParseEmmcInf(const char* pEmmcInf, EMMC_INF_DATA* pInfData);
// The value of pKey on one line ("name = value"), a new pool text; none when the line does not
// assign it.
char* U_EMMC_psParseEmmcInfLine(const char* pLine, const char* pKey);
// Compares two folder trees file by file (regular files and folders, never through a link).
BOOLEAN U_EMMC_bCompareDirectory(const char* pDirName1, const char* pDirName2);
void U_EMMC_vDrawProgressScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindow);

// The steps between taking the system over and the final screen: whether the instruction applies
// to internal storage now, and carrying out its method on the source path (card root + FILE).
// The method leaves "DONE: ..." or "ERROR: ..." as the progress text.
BOOLEAN U_EMMC_bApplies(const EMMC_INF_DATA* pInfData);
BOOLEAN U_EMMC_bRunMethod(const EMMC_INF_DATA* pInfData, const char* pcSource);
// The progress view's text and the detail of the last step (copies, at most 99 characters).
void U_EMMC_vMessages(char* pcMessage, char* pcDetail);
// Forgets the cached state (tests).
void U_EMMC_vForgetState(void);

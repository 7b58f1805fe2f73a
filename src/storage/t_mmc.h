#pragma once
// The SD card task (mailbox 29, "TMMC") and the card services that run in any task: bringing the
// cards of the two slots into service, the folder a card job writes to, volume sizes, the remount
// jobs, the card job's message layer, pictures and the owner profile file "profile.txt".
//
// Card paths are the device paths of U_FILE_psCreateDeviceName("mmc", slot) ("/mnt/mmc0/" on the
// unit, under TESSIX_ROOT on a PC); path texts made for a caller are pool blocks the caller frees.

#include <atomic>

#include "graphics/g_types.h"
#include "runtime/message.h"
#include "runtime/model.h"
#include "runtime/types.h"

struct WINDOW_SPECIFICATION;
typedef WINDOW_SPECIFICATION* WINDOW_SPECIFICATION_POINTER;

// The per-slot flag byte; shared by the card task, the recording code and the folder choice, so
// it is read and changed as one atomic byte.
struct CARD_FLAGS {
    U8 bWriteEnabled : 1;    // the card may be written
    U8 bHardwareWP : 1;      // its lock switch forbids writing
    U8 bZadavezorWP : 1;     // a vendor chart card not released for writing
    U8 bQuestionAsked : 1;   // that release has been settled
    U8 bCardPresent : 1;     // mounted and in service
    U8 bCardZadavezor : 1;   // holds the folder "DEVEDIRO" at its root
    U8 bWriteCandidate : 1;  // working bit of the folder choice
    U8 bUnused : 1;
};
static_assert(sizeof(CARD_FLAGS) == 1, "one byte per slot");

enum SAVE_STATUS : U32 {
    SUCCESS = 1,
    FAILURE = 2,
    BUSY = 3,
    NO_MMC = 4,
    DELETING = 5,
    DELETED = 6,
    ZADAVEZOR_WRITE_DISABLE = 7,
    BUSY_ENDFILL = 8,
    BUSY_ENDFILL_DONE = 9,
    MMC_FULL = 10,
    MMC_CREATE_ERROR = 11,
    MMC_WRITE_ERROR = 12,
    MMC_FILE_TOO_BIG = 13,
};

struct VOL_INFO {
    U32 u32BytesPerBlock;
    U32 u32TotalKB;
    U32 u32FreeKB;
};

// ---- The task -------------------------------------------------------------------------------

void T_MMC_vMain(void);
// Hands down what lower folders ask of the card task (the waypoint export's folder). Main calls it
// before any task starts.
void T_MMC_vRegisterHooks(void);

// What the card task asks of the tasks above it, handed down before any task starts (unset: nothing
// happens; a named mark reports no position). Live mapping's open log is closed before the cards are
// unmounted at shutdown (U_LIVEMAPPER_bCloseLog, from T_QUARVIS_LIVE_vRegisterHooks).
void T_MMC_vSetCloseLogHook(BOOLEAN (*pfnCloseLog)(void));
// The navigation task's mark actions, which recordings and snapshots mark their place with, and its
// note line, which the update's notes go to (from T_NAV_vRegisterHooks).
struct MMC_NAV_HOOKS {
    void (*pfnMark)(void);  // T_NAV_vHandleMark
    void (*pfnNamedMark)(const char* pcName, U8 u8Icon, POINT* pPos, BOOLEAN* pbValid);
    void (*pfnNote)(const char* pcNote);  // T_NAV_ALARM_vSetNavUIRawNote
};
void T_MMC_vSetNavHooks(const MMC_NAV_HOOKS* pHooks);
// Calls through the navigation hooks; any task.
void T_MMC_vNavMark(void);
void T_MMC_vNavNamedMark(const char* pcName, U8 u8Icon, POINT* pPos, BOOLEAN* pbValid);
void T_MMC_vNavNote(const char* pcNote);

// Card flags of a slot (0 or 1); out of range reads as all clear.
CARD_FLAGS T_MMC_sCardFlags(int nSlot);
// Replaces a slot's flags: the card check and remount jobs; tests set up cards with it.
void T_MMC_vSetCardFlags(int nSlot, CARD_FLAGS sFlags);
// The current card job's state, and the name its message shows.
SAVE_STATUS T_MMC_eSaveStatus(void);
void T_MMC_vSetSaveStatus(SAVE_STATUS eStatus);
void T_MMC_vSetMessageName(const char* pcName);
// A recording could not be started: shows MMC_CREATE_ERROR unless a message is up.
void T_MMC_vDrawErrorMessage(void);
// Layer draw functions (view task).
void T_MMC_vDrawMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindow);
void T_MMC_vDrawImportMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindow);
void T_MMC_vDrawCardWarningMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindow);
// Lines of a snapshot written so far, for the BUSY message's percentage.
void T_MMC_vSetSavedLines(U32 u32Lines);
// The text the message layer shows now (English, or wide text in a wide-text language), and its
// font size; an empty text while nothing is shown.
void T_MMC_vMessageText(char* pcText, U32 u32Size, U32* pu32FontSize);
// Whether the message layer is registered.
BOOLEAN T_MMC_bMessageShown(void);
// Whether the import refusal is up (it goes 10 s after it was put up).
BOOLEAN T_MMC_bImportRefusalShown(void);

// One card check, as on each signal of semaphore 72 (card task).
void T_MMC_vCheckCards(void);
// A card just brought into service: the navigation data import offer of its folder "TESSIX"
// (refused with a message while navigating).
void T_MMC_vOfferNavImport(int nSlot);

// ---- Software update ------------------------------------------------------------------------
//
// An update file ("*.BIN" in a card root or the download folder) of S bytes: the signed part
// (bytes 0 to S - 129, whose last 512 bytes hold the trailer), then a 128-byte RSA signature with
// SHA-1 of it. The trailer is a run of NUL-terminated "key=value" strings ended by an empty one,
// read from the tail (the file's last 640 bytes).

constexpr U32 UPDATE_TAIL_BYTES = 640;
constexpr U32 UPDATE_SIGNATURE_BYTES = 128;
// Source numbers: card slots 0 and 1, and the download folder.
constexpr int UPDATE_SOURCE_DOWNLOAD = 10;

// Checks the source's update files, one after another; an update the user accepts is handed over
// (hand-over file, exit status 20 + source) and this does not return. Card task.
void T_MMC_vUpdateFlash(int nSource);
// Whether the tail's trailer names this unit's model (or "all").
BOOLEAN T_MMC_bVerifyNewCodeModel(const char* pcTail);
// The trailer's version x 1000; 0 when it has none.
U32 T_MMC_u32FetchNewCodeVersion(const char* pcTail);
// The value of "key=" in the trailer read from byte u32Start of the tail (at most 63 characters);
// false when no string of the trailer has it.
BOOLEAN T_MMC_bTrailerValue(const char* pcTail, U32 u32Start, const char* pcKey, char pcValue[64]);
// Whether the signature (the file's last 128 bytes) of the open update file of u64Size bytes
// verifies with the unit's public key.
BOOLEAN T_MMC_bVerifyUpdateSignature(int fd, U64 u64Size);
// Writes the hand-over file naming the update for the installer, whole or not at all; FALSE
// (reported) when it could not be.
BOOLEAN T_MMC_bWriteHandOverFile(const char* pcUpdatePath);
// The model name that update files carry for a model; none outside the model table.
const char* T_MMC_pcUpdateModelName(MODEL_TYPE eModel);
// Serves the card task's mailbox once while an update question is up.
void T_MMC_vReflashWait(void);
// The question layer and the progress screen (view task).
void T_MMC_vDrawConfirmMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindow);
void T_MMC_vDrawReflashProgressScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindow);
// Whether an update question has been shown since the card task started; a change of "DLUA" is
// not acted on then.
BOOLEAN T_MMC_bUpdateQueried(void);
// The state of the questions and hand-over: 1 first question up, 2 second question up, 3 refused,
// 4 confirmed, 5 handing over; 0 before the first question.
U32 T_MMC_u32ReflashState(void);
// The text of the question or progress screen now (English, or wide text in a wide-text language).
void T_MMC_vReflashText(char* pcText, U32 u32Size);

// ---- Slots, folders, volumes and remounts -----------------------------------------------------

// The folder a card job writes to: the first of the zero-terminated list found or created on the
// slot the choice picks, given the free space the zero-terminated size list (or none) needs. A
// new pool block, or none. Sets the job state SUCCESS.
char* T_MMC_pcDeviceMakeDirectory(const char* const* ppcFolders, const U32* pu32Sizes);
BOOLEAN T_MMC_bDeviceSpaceCheck(int nSlot, const U32* pu32Sizes);
BOOLEAN T_MMC_bGetVolumeInfoFromDeviceIndex(int nSlot, VOL_INFO* pInfo);
BOOLEAN T_MMC_bGetVolumeInfoFromDeviceName(const char* pcPath, VOL_INFO* pInfo);
BOOLEAN T_MMC_bGetRawVolumeInfoFromDeviceIndex(int nSlot, VOL_INFO* pInfo);
BOOLEAN T_MMC_bGetRawVolumeInfoFromDeviceName(const char* pcPath, VOL_INFO* pInfo);
BOOLEAN T_MMC_bIsCardWriteable(S32 nSlot);
U32 T_MMC_eReadMMCCardType(int nSlot);
int T_MMC_vFindMMCSlot(int nDeviceIndex);
S32 T_MMC_vTressetDevice(void);
void T_MMC_vEnableMMCWrite(void);
// The slot whose card got a custom chart over the phone link (tests).
void T_MMC_vSetTressetDevice(S32 nSlot);
// Takes the slot's card out of service and mounts it on "/mnt/mmc_ext4"; false (slot handed back)
// when the mount cannot be run.
BOOLEAN T_MMC_bMountVFAT(int nSlot, BOOLEAN bSoftwareUpdate);
// Unmounts "/mnt/mmc_ext4" (retrying while busy) and hands the slot back to the card check.
void T_MMC_vUnmountVFAT(int nSlot);
BOOLEAN T_MMC_bRemountForMapUpdate(S32 nSlot);
void T_MMC_vRemountForBT(const char* pcSourceFolder, const char* pcFilePath, S32 nSlot,
                         BOOLEAN bSoftwareUpdate);
// Whether a slot is with a remount job.
BOOLEAN T_MMC_bCardUnmounted(int nSlot);

// How the remount jobs reach the system: tests put their own in. Each returns the program's (or
// the update's) status, or -1 when it could not be run.
struct MMC_REMOUNT_OPS {
    int (*pfnRun)(const char* const* argv);            // a program, by execve
    int (*pfnRunUpdate)(int (*fn)(void*), void* arg);  // the map data update; the job waits for it
    int (*pfnUnmount)(const char* pcTarget);           // 0 or -1 with errno
    void (*pfnSleep)(U32 u32Ms);
};
void T_MMC_vSetRemountOps(const MMC_REMOUNT_OPS* pOps);  // none restores the system's
// The volume reader of the size checks (statvfs; tests give their own, none restores it).
struct statvfs;
void T_MMC_vSetVolumeReader(int (*pfn)(const char*, struct statvfs*));

// ---- Pictures and the owner profile -----------------------------------------------------------

// Loads a snapshot picture (PNG, else the BMP of the same stem) into the bitmap; frees the name.
// Nothing is drawn when the request is no longer the latest or was cancelled.
void T_MMC_vReadBMP16(char* pcFileName, BITMAP* pBitmap, U32 u32RequestID,
                      const std::atomic<U32>* pu32LatestRequestID);
// Drops every picture load into pBitmap numbered up to u32UpToRequestID, waiting for one under
// way: afterwards the card task no longer writes the page, and it may be given back. Any task.
void T_MMC_vCancelImageLoads(const BITMAP* pBitmap, U32 u32UpToRequestID);
// Draws the built-in brand picture.
void T_MMC_vReadTarnmarkBMP(BITMAP* pBitmap);

struct VERSION_TEXTS {
    char version[40];
    char date[40];
    char speed[20];
    char rev[20];
};

constexpr int MMC_PROFILE_IDS = 14;
struct MMC_PROFILE_DATA {
    int numVerNumX1000;
    VERSION_TEXTS sVersionInfo;  // plain characters
    U32 u32IdVals[MMC_PROFILE_IDS];
    char PersonalizationData[4][21];
};

void T_MMC_bFillProfileStruct(void);
BOOLEAN T_MMC_bWriteProfileFile(int nSlot);
void T_MMC_vCopyPersonalizationData(const char lines[4][21]);
BOOLEAN T_MMC_bComparePersonalizationData(const char lines[4][21]);
void T_MMC_vUpdatePersonalizationData(const char lines[4][21]);
// The unit's profile as last filled.
const MMC_PROFILE_DATA* T_MMC_psUnitProfile(void);
// Parses a profile file's text; false when it does not have the profile's form.
BOOLEAN T_MMC_bParseProfile(const char* pcText, U32 u32Length, MMC_PROFILE_DATA* pOut);
// The file's text for a profile, in at most 511 bytes; its length.
U32 T_MMC_u32FormatProfile(const MMC_PROFILE_DATA* pProfile, char* pcOut, U32 u32Size);
// The exchange with a card that is not a vendor card, as it comes into service.
void T_MMC_vProfileExchange(int nSlot);
// A file stem as a 12-byte waypoint name in the current language.
void T_MMC_vHandleWaypointLanguage(char* pDest, const char* pSource);

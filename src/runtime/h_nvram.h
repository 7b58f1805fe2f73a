#pragma once
// The persistent part of the settings database, kept in four files of the data directory:
// one 32-bit slot per persistent key in "nvr_entries.dat", the bitmap of written slots in
// "nvr_statbit.dat", and the two records "sonar.dat" and "personal.dat".
//
// Saves replace the files as a whole: slot writes go to working copies, and
// H_NVRAM_vFlashWriteBack commits both slot files together, so that a crash leaves either the
// old or the new store on disk.

#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/types.h"

enum NVRAM_FILENAMES_ED : U32 {
    nfSONAR_DATA = 0,
    nfPERSONAL_DATA = 1,
    nfFCID_STATBIT = 2,
    nfFCID_ENTRIES = 3,
    nfCOUNT = 4
};

extern const char* const tessix_filenames[nfCOUNT];

struct NVR_ENTRY {
    FOURCHARID id;
    DB_DATA_TYPE data;
};

struct SONAR_DATA_BLOCK {
    U16 data[254];
};
static_assert(sizeof(SONAR_DATA_BLOCK) == 508, "in-line test record");

struct PERSONALIZATION_DATA_BLOCK {
    U16 data[126];
};
static_assert(sizeof(PERSONALIZATION_DATA_BLOCK) == 252, "personalisation record");

enum NVR_STATE : U32 { STATE_ACTIVE = 1, STATE_HARDWARE_FAILURE = 2, STATE_VIRGIN = 3 };

// Slots: "S" and three base-36 digits give 0 to 46655; then the special keys.
constexpr U32 NVR_S_SLOTS = 46656;
constexpr U32 NVR_SLOTS = NVR_S_SLOTS + 3;
constexpr U32 NVR_STATBIT_WORDS = 1459;
constexpr FOURCHARID NVR_NO_KEY = 0xFFFFFFFF;

// The unit-header keys, written at once when they change; the list ends with end markers.
constexpr U32 NVR_UNIT_HEADER_ENTRIES = 20;
constexpr FOURCHARID NVR_HEADER_END = 0xFFFFFFF0;
extern const FOURCHARID H_NVRAM_UnitHeaderKeys[NVR_UNIT_HEADER_ENTRIES];

// Suffix of the names of damaged store files kept for a look.
constexpr const char* NVR_DAMAGED_SUFFIX = FS_DAMAGED_SUFFIX;

// The version of the store format of this system.
constexpr U32 NVR_VERSION = 0xFFFFFFF8;

// Guard words every caller of the wipe passes.
constexpr U32 NVR_SCRATCH_GUARD1 = 0x5C4A7C11;
constexpr U32 NVR_SCRATCH_GUARD2 = 0xA3B5E0F2;

NVR_STATE H_NVRAM_eInit(void);
BOOLEAN H_NVRAM_bScratchNVR(U32 u32Guard1, U32 u32Guard2);
// The unit's identity and make-up, the unit-header keys (serial number, model, configuration):
// written by the factory's programming step alone, never by a command of a service link.
BOOLEAN H_NVRAM_bIsFactoryKey(FOURCHARID id);
// Whether a value from outside the unit (a service link, a card's script) may go into this key:
// never into a factory key, the system state "CCST" (the burn-in state opens the factory port),
// super-user mode "SMSU" (it lifts the update signature check) or a task's mailbox ("T" keys).
BOOLEAN H_NVRAM_bOutsideMayWrite(FOURCHARID id);
// The wipe that service links and the factory station ask for: as H_NVRAM_bScratchNVR, but the
// factory keys the store holds are written back and committed, so the unit stays the one the
// factory made. False when the guard words are wrong or the kept keys could not be written back.
BOOLEAN H_NVRAM_bScratchKeepingFactoryKeys(U32 u32Guard1, U32 u32Guard2);
// Commits the slot writes made since the last call. False, logged, when they could not all be put
// in place: the files keep the store of the last commit and the next call tries again.
BOOLEAN H_NVRAM_vFlashWriteBack(void);
// True for a key that has a slot of its own.
BOOLEAN H_NVRAM_bHasSlot(FOURCHARID FourCharId);
// Renames the slot files, their working copies and the commit marker to NVR_DAMAGED_SUFFIX names
// (".damaged", then ".damaged.2" to ".damaged.9") and empties the store like a wipe; the record
// files stay. False, logged, when one of them cannot be renamed.
BOOLEAN H_NVRAM_bSetAsideStore(void);
// False for a key that has no slot of its own, or when the write fails.
BOOLEAN H_NVRAM_bWriteFCID(const NVR_ENTRY* pEntry);
BOOLEAN H_NVRAM_bGetItemByID(NVR_ENTRY* pEntry);
BOOLEAN H_NVRAM_bReadUnitHeaderEntry(U32 index, NVR_ENTRY* pEntry);
BOOLEAN H_NVRAM_bGetItemByNumber(U32 slot, NVR_ENTRY* pEntry);
// Stored "S" slots in ascending order; index 0 restarts.
BOOLEAN H_NVRAM_bReadSEntry(U32 index, NVR_ENTRY* pEntry);
// Stored special keys "NVER", "CREV", "FFST"; index 0 restarts.
BOOLEAN H_NVRAM_bReadFEntry(U32 index, NVR_ENTRY* pEntry);
BOOLEAN H_NVRAM_bReadSonarData(SONAR_DATA_BLOCK* pData);
BOOLEAN H_NVRAM_bWriteSonarData(const SONAR_DATA_BLOCK* pData);
BOOLEAN H_NVRAM_bReadPersonalizationData(PERSONALIZATION_DATA_BLOCK* pData);
BOOLEAN H_NVRAM_bWritePersonalizationData(const PERSONALIZATION_DATA_BLOCK* pData);
BOOLEAN H_NVRAM_bReadBlock(NVRAM_FILENAMES_ED file, void* pBuffer, U32 u32Count);
BOOLEAN H_NVRAM_bWriteBlock(NVRAM_FILENAMES_ED file, const void* pBuffer, U32 u32Count);
// Copies a stored value into the settings database at P_NORMAL, when it fits its key; false when
// nothing was copied (none stored, or refused and logged).
BOOLEAN H_NVRAM_bVersionChangeFindAndSave(FOURCHARID FourCharId);
// Whether a value read back from the files can be the key's: the keys whose range the store knows
// (the model, one of the model table's; the language, one of the 27) are checked, every other key
// fits. *ppcWhy (may be null) says why not.
BOOLEAN H_NVRAM_bStoredValueFits(FOURCHARID id, U32 value, const char** ppcWhy);
// More stored "S" keys than this are no store of this system (it persists some 700 keys): a file
// overwritten with other bytes sets every slot.
constexpr U32 NVR_MOST_STORED_KEYS = 2048;
// Forgets what is held in memory (the images of the slot files and an open batch) without
// touching the files, so that the next call reads the data directory again as a new process does.
void H_NVRAM_vForget(void);

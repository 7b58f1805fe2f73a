#pragma once
// The settings-NVRAM task: loads the persistent settings at start and saves them every
// 10 minutes, on request, at shutdown and, for the unit-header keys, at once.

#include "runtime/h_database.h"
#include "runtime/h_nvram.h"
#include "runtime/message.h"

struct MSG_NVRAM_WRITE_TO_HEADER {
    GENERIC_MESSAGE Header;
    FOURCHARID id;
};

struct MSG_NVRAM_WRITE_TO_NVR {
    GENERIC_MESSAGE Header;
    FOURCHARID id;
};

// Senders wait on the acknowledgement semaphore and then read bSuccess.
struct MSG_READ_SONAR_DATA {
    GENERIC_MESSAGE Header;
    SONAR_DATA_BLOCK* pSonarData;
    BOOLEAN bSuccess;
};
typedef MSG_READ_SONAR_DATA MSG_WRITE_SONAR_DATA;

struct MSG_READ_PERSONALIZED {
    GENERIC_MESSAGE Header;
    PERSONALIZATION_DATA_BLOCK* pPersonData;
    BOOLEAN bSuccess;
};
typedef MSG_READ_PERSONALIZED MSG_WRITE_PERSONALIZED;

struct UNIT_HEADER_CONTROL {
    FOURCHARID id;
    BOOLEAN bRegistered;
};

// Period of the save timer.
constexpr U32 NVR_SAVE_PERIOD_MS = 600000;

void T_NVRAM_vMain(void);
// Checks the store and its version; also used after a wipe.
void T_NVRAM_vInitHardware(void);
// The save pass. False, logged, when a value could not be written or committed: the files keep
// the last committed store and the next pass writes the values that still differ.
BOOLEAN T_NVRAM_vHandleDataSave(void);
// Index of the key in the unit-header list; 0xFFFFFFFF when not there.
U32 T_NVRAM_u32FetchItemNumber(FOURCHARID FourCharId);

#pragma once
// The sounding store of live mapping: the active log in memory and on storage, the closed dated logs
// of the save folder with their index, the soundings loaded back around a map centre, the simulated
// track and the deletion of soundings in a circle. Every call runs in its caller's thread and takes
// no lock; only bLoaderCancelFlag (and bHasIndex) may be touched from another thread.

#include <stdio.h>

#include <atomic>

#include "runtime/fs.h"
#include "runtime/types.h"

constexpr S32 DATAFILEMNG_ACTIVE_LOG_SIZE = 36000;
constexpr S32 DATAFILEMNG_ADD_SIZE = 432000;
constexpr S32 DATAFILEMNG_INDEX_SIZE = 5000;

enum QUARVIS_DATA_USE_MODE {
    QUARVIS_DATA_USE_MODE_LOCAL = 1,
    QUARVIS_DATA_USE_MODE_SOCIAL = 2,
    QUARVIS_DATA_USE_MODE_SOCIAL_LOCAL = 3,
    QUARVIS_DATA_USE_MODE_SOCIAL_1W_LOCAL = 4,
    QUARVIS_DATA_USE_MODE_SOCIAL_2W_LOCAL = 5,
};

struct DataFileMng_Struct {
    double dActiveLogLat[DATAFILEMNG_ACTIVE_LOG_SIZE], dActiveLogLong[DATAFILEMNG_ACTIVE_LOG_SIZE];
    double dSimLogLat[DATAFILEMNG_ACTIVE_LOG_SIZE], dSimLogLong[DATAFILEMNG_ACTIVE_LOG_SIZE];
    // Loaded soundings: shared tiles [0, s32AddDataPointsFromSocial), log files up to
    // s32AddDataPointsFromFileBeforeSD, shoreline points up to s32AddIndex.
    double dAddLat[DATAFILEMNG_ADD_SIZE], dAddLong[DATAFILEMNG_ADD_SIZE];
    double dLoadLatMax, dLoadLatMin, dLoadLongMax, dLoadLongMin;
    double dLatCursor, dLongCursor;
    double dSquareRadius, dRadius;
    double ddLat2m, ddLong2m;
    double dLatLastAddLoad, dLongLastAddLoad;
    float fActiveLogDpt[DATAFILEMNG_ACTIVE_LOG_SIZE], fActiveLogHardness[DATAFILEMNG_ACTIVE_LOG_SIZE],
        fActiveLogWeed[DATAFILEMNG_ACTIVE_LOG_SIZE];
    float* pfActiveLogBT;
    U32 u32ActiveLogTimeStampms[DATAFILEMNG_ACTIVE_LOG_SIZE];
    float fSimLogDpt[DATAFILEMNG_ACTIVE_LOG_SIZE];
    // -1: none.
    float fAddDpt[DATAFILEMNG_ADD_SIZE], fAddBT[DATAFILEMNG_ADD_SIZE];
    S32 s32ActiveLogIndex;
    S32 s32SimLogIndex, s32SimLogMax;
    S32 s32AddIndex;
    S32 s32AddDataSize;
    S32 s32AddDataPointsFromFileBeforeSD;
    S32 s32AddDataPointsFromSocial;
    S32 s32FilesRead;
    S32 s32ReqestedDataMode, s32InUseDataMode;
    U32 u32ConditionalLoadTs;
    U8 u8HeaderBuffer8[56];
    U8 u8SampleBuffer8[52];
    U8 u8MultiSampleBuffer8[2000];
    U8 u8SubHeaderBuffer8_V1[8];
    BOOLEAN bHasNewData, bActiveLogRestarted;
    S32 s32UseShoreLine, s32UseFlatrule, s32UsePellisk, s32UseQzpc;
    char cBasePath[256], cActiveLogPath[256], cLoadLogPath[256];
    FILE* fpActiveLogFile;
    FILE* fpLoadLogFile;
    BOOLEAN bGetSLFromLocal;
    S32 nSLcnt;
    FS_DIR* dp;
    TESSIX_DIRENT* dirp;
    // Written by the view task's thread.
    std::atomic<BOOLEAN> bLoaderCancelFlag;
    U32 u32LoadStartTime, u32LoadEndTime;
    S32 s32BTDataSelector;
    float fBTGain;
};
extern DataFileMng_Struct DataFileMng;

struct DataFileMng_IndexStruct {
    U8 u8SyncIndexTable[DATAFILEMNG_INDEX_SIZE];
    U64 u64HashIndexTable[DATAFILEMNG_INDEX_SIZE];
    // Per entry: latitude minimum, latitude maximum, longitude minimum, longitude maximum.
    double dBBIndexTable[4 * DATAFILEMNG_INDEX_SIZE];
    S32 s32IndexSize;
    S32 s32LastLookupIndex;
    std::atomic<BOOLEAN> bHasIndex;
    BOOLEAN bIndexSyncRequired;
    BOOLEAN bIndexOverrun;
};
extern DataFileMng_IndexStruct DataFileMng_Index;

// Log files.
void U_DATAFILEMNG_vInit(void);
// -1 internal storage, 0 or 1 a card; transfers an active log left in the new folder.
void U_DATAFILEMNG_vSetActiveLogPath(S32 s32DeviceNum);
S32 U_DATAFILEMNG_s32GetCurrentDeviceNum(void);
void U_DATAFILEMNG_vSetCurrentDeviceNum(S32 s32DeviceNum);
// cPath without its trailing "/"; creates the folder when missing.
void U_DATAFILEMNG_vFindNextSequence(const char* cPath);
// cDate: six digits, year, month, day.
void U_DATAFILEMNG_vVerifyNextSequence(const char* cPath, const char* cDate);
// FALSE when the active log file cannot be created, or when the last one could not be transferred
// and is kept for the next attempt.
BOOLEAN U_DATAFILEMNG_bStartNewLog(void);
// FALSE when the sample did not reach the file completely (it stays in memory).
BOOLEAN U_DATAFILEMNG_bAddPointToActiveLog(double dLat, double dLong, float fDpt, float fHardness,
                                           float fWeed);
// TRUE when a dated log was written (always while simulating). On a failed copy the active log
// file stays for the next transfer.
BOOLEAN U_DATAFILEMNG_bCheckTransferLog(void);
void U_DATAFILEMNG_vExit(void);
void U_DATAFILEMNG_vMoveFilesToMMC(void);
void U_DATAFILEMNG_vRemoveAllInternalFiles(void);
S32 U_DATAFILEMNG_s32GetSavedDataInSec(void);
void U_DATAFILEMNG_vSetBTDataType(U32 u32Value);
void U_DATAFILEMNG_vSetBTGain(S32 s32Value);
void U_DATAFILEMNG_vSetUseShoreline(S32 s32Value);
void U_DATAFILEMNG_vSetUseFlatruleCard(S32 s32Value);
void U_DATAFILEMNG_vSetUsePelliskData(S32 s32Value);
void U_DATAFILEMNG_vSetUseQzpcData(S32 s32Value);

// Index and loading.
BOOLEAN U_DATAFILEMNG_bLoadAddData_Setup(double dLat, double dLong);
// FALSE: the budget ran out, call again; TRUE: the gathering is over.
BOOLEAN U_DATAFILEMNG_bLoadAddData_GetFiles(U32 u32TimeBudgetMs);
BOOLEAN U_DATAFILEMNG_bLoadAddData_Finalize(void);
BOOLEAN U_DATAFILEMNG_bLoadAddDataFromFile(const char* cName);
BOOLEAN U_DATAFILEMNG_bLoadBBoxFromFile(const char* cName, S32 s32Entry);
void U_DATAFILEMNG_vSyncIndex(void);
BOOLEAN U_DATAFILEMNG_bSaveIndex(void);
void U_DATAFILEMNG_vClearAllData(void);
BOOLEAN U_DATAFILEMNG_bLoadAddData(double dLat, double dLong);
// For tools and tests: the mode the next setups request in place of the one "SACC" gives (0 gives
// back "SACC").
void U_DATAFILEMNG_vSetRequestedDataMode(S32 s32Mode);

// Deletion: soundings removed from memory; samples removed from the file.
S32 U_DATAFILEMNG_s32DeleteData(double dLat, double dLong, double dDiameter);
S32 U_DATAFILEMNG_s32DeleteDataFromFile(const char* cName);

// Simulation.
void U_DATAFILEMNG_vInitSimulation(void);
BOOLEAN U_DATAFILEMNG_bGetSimulationMode(void);
void U_DATAFILEMNG_vSetSimulationMode(BOOLEAN bSimulation);
void U_DATAFILEMNG_vSetSimulationPosition(double dLat, double dLong);
void U_DATAFILEMNG_vGetSimulationPosition(double* pdLat, double* pdLong);
// FALSE while the simulated log is empty.
BOOLEAN U_DATAFILEMNG_bGetNextSimulationData(double* pdLat, double* pdLong, float* pfDepth);

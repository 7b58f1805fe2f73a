#pragma once
// Stand-in until the lake charts and fishing-spot search are built: no card holds a fishing-spot
// set, so no lake list ever loads, no lake data is loaded and no lake name is found.

#include "runtime/types.h"

// Card selection: 0 the first card, 1 the second, 2 both. TRUE when a list was loaded.
BOOLEAN U_VYD_bLoadLakeList(U32 u32Cards);
// The next lake-list record after s32Start whose name starts with pcName, -1 when none.
S32 U_VYD_s32ExistingLakeIndex(const char* pcName, S32 s32Start);
BOOLEAN Vyd_IsLakeLoaded(void);
// The loaded lake's name (empty when none) and the load progress in percent.
void vGetVydStatus(char* pcName, U32 u32Size, U32* pu32Progress);
// Whether a card slot holds a fishing-spot set: none does unless a test says so.
BOOLEAN U_VYD_bIsLurecastCard(U32 u32Slot);
void U_VYD_vSetLurecastCard(U32 u32Slot, BOOLEAN bSet);
// Opens the fishing-spot search menu of a lake-list record.
void T_LURE_CAST_vSetupLurecastMenu(S32 s32Lake);

// Resets the fishing-spot menu state: there is none yet.
void T_LURE_CAST_vResetLurecastMenuStatus(BOOLEAN bState);

// The loaded fishing-spot lake list: count, index check and lake name (0, FALSE, null while none
// is loaded; a test may give the stand-in names).
U32 U_VYD_u32NumberOfRecords(void);
BOOLEAN U_VYD_bIsRecordValid(U32 u32Index);
const char* U_VYD_pGetLakeName(U32 u32Index);
void U_VYD_vSetLakeNames(const char* const* ppcNames, U32 u32Count);

// What the stand-in was last asked, for tests.
S32 U_VYD_s32LastLoadSelection(void);
S32 T_LURE_CAST_s32LastMenuLake(void);

#include "lakechart/standin_lakelist.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/l_log.h"

namespace {
std::atomic<S32> s_s32LoadSelection{-1};
std::atomic<S32> s_s32MenuLake{-1};
std::atomic<BOOLEAN> s_abLurecastCard[2] = {{FALSE}, {FALSE}};
std::mutex s_namesLock;
std::vector<std::string> s_names;
}  // namespace

U32 U_VYD_u32NumberOfRecords(void) {
    std::lock_guard<std::mutex> lock(s_namesLock);
    return (U32)s_names.size();
}

BOOLEAN U_VYD_bIsRecordValid(U32 u32Index) {
    return u32Index < U_VYD_u32NumberOfRecords() ? TRUE : FALSE;
}

const char* U_VYD_pGetLakeName(U32 u32Index) {
    std::lock_guard<std::mutex> lock(s_namesLock);
    return u32Index < s_names.size() ? s_names[u32Index].c_str() : nullptr;
}

void U_VYD_vSetLakeNames(const char* const* ppcNames, U32 u32Count) {
    std::lock_guard<std::mutex> lock(s_namesLock);
    s_names.assign(ppcNames, ppcNames + u32Count);
}

BOOLEAN U_VYD_bIsLurecastCard(U32 u32Slot) {
    return u32Slot < 2 ? s_abLurecastCard[u32Slot].load() : FALSE;
}

void U_VYD_vSetLurecastCard(U32 u32Slot, BOOLEAN bSet) {
    if (u32Slot < 2) s_abLurecastCard[u32Slot] = bSet;
}

BOOLEAN U_VYD_bLoadLakeList(U32 u32Cards) {
    s_s32LoadSelection = (S32)u32Cards;
    return FALSE;
}

S32 U_VYD_s32ExistingLakeIndex(const char*, S32) {
    return -1;
}

BOOLEAN Vyd_IsLakeLoaded(void) {
    return FALSE;
}

void vGetVydStatus(char* pcName, U32 u32Size, U32* pu32Progress) {
    if (pcName && u32Size) pcName[0] = '\0';
    if (pu32Progress) *pu32Progress = 0;
}

void T_LURE_CAST_vSetupLurecastMenu(S32 s32Lake) {
    s_s32MenuLake = s32Lake;
    log_me("fishing-spot search of lake %d is not available\n", (int)s32Lake);
}

S32 U_VYD_s32LastLoadSelection(void) {
    return s_s32LoadSelection;
}

S32 T_LURE_CAST_s32LastMenuLake(void) {
    return s_s32MenuLake;
}

void T_LURE_CAST_vResetLurecastMenuStatus(BOOLEAN) {}

/*
 * Keeps the lake index of the last menu request in an atomic, -1 before any, and logs it instead
 * of opening a menu.
 */
#include "lakechart/standin_lakelist.h"

#include <atomic>
#include <cstdio>

#include "runtime/l_log.h"

namespace {
std::atomic<S32> s_s32MenuLake{-1};
}  // namespace

void T_LURE_CAST_vSetupLurecastMenu(S32 s32Lake) {
    s_s32MenuLake = s32Lake;
    log_me("fishing-spot search of lake %d is not available\n", (int)s32Lake);
}

S32 T_LURE_CAST_s32LastMenuLake(void) {
    return s_s32MenuLake;
}

void T_LURE_CAST_vResetLurecastMenuStatus(BOOLEAN) {}

/*
 * Builds one constant table of real function addresses per library and keeps an atomic pointer to
 * the table in use, which callers read through and tests may exchange.
 */
#include "chartsource/u_chart_generic_calls.h"

#include <atomic>

#include "lakechart/qmk_setup.h"

namespace {

#define U_CHART_GENERIC_CALL_INIT1(name, type) &::name,
#define U_CHART_GENERIC_CALL_INIT(name) &::name,
const U_CHART_GENERIC_ENGINE_CALLS kRealEngine = {
    U_CHART_GENERIC_ENGINE_SETTERS(U_CHART_GENERIC_CALL_INIT1) U_CHART_GENERIC_ENGINE_OTHERS(U_CHART_GENERIC_CALL_INIT)};
const U_CHART_GENERIC_LAKE_CALLS kRealLake = {U_CHART_GENERIC_LAKE_CALLS_LIST(U_CHART_GENERIC_CALL_INIT)};

// Both pointers are set by constant initialisation, before other static constructors run. They are
// read without a null check, which holds because the setters below turn null into the real table.
std::atomic<const U_CHART_GENERIC_ENGINE_CALLS*> s_pEngine{&kRealEngine};
std::atomic<const U_CHART_GENERIC_LAKE_CALLS*> s_pLake{&kRealLake};

}  // namespace

const U_CHART_GENERIC_ENGINE_CALLS& U_CHART_GENERIC_rEngine(void) {
    return *s_pEngine.load();
}

const U_CHART_GENERIC_LAKE_CALLS& U_CHART_GENERIC_rLake(void) {
    return *s_pLake.load();
}

const U_CHART_GENERIC_ENGINE_CALLS& U_CHART_GENERIC_rRealEngine(void) {
    return kRealEngine;
}

const U_CHART_GENERIC_LAKE_CALLS& U_CHART_GENERIC_rRealLake(void) {
    return kRealLake;
}

void U_CHART_GENERIC_vUseEngineCalls(const U_CHART_GENERIC_ENGINE_CALLS* pCalls) {
    s_pEngine = pCalls ? pCalls : &kRealEngine;
}

void U_CHART_GENERIC_vUseLakeCalls(const U_CHART_GENERIC_LAKE_CALLS* pCalls) {
    s_pLake = pCalls ? pCalls : &kRealLake;
}

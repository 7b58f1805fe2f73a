#pragma once
// A runtime with a settings database, the history records at their start values and the colour
// table restored after each test.

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/test_runtime.h"
#include "graphics/g_color.h"
#include "history/t_n_history_state.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "runtime/message.h"
#include "runtime/u_convert.h"

namespace history_test {

// The key of a four-character string known only at run time, as FCC builds it.
inline FOURCHARID fourcc(const char* s) {
    return (FOURCHARID)(U8)s[0] | (FOURCHARID)(U8)s[1] << 8 | (FOURCHARID)(U8)s[2] << 16 |
           (FOURCHARID)(U8)s[3] << 24;
}

// Every column of beam b's store holds `samples` bytes of value(column, sample), kept in data;
// the store is full and its next free column is `next`.
template <typename F>
void vFillStore(std::vector<U8>& data, BEAM b, U32 next, U32 samples, F value) {
    FULL_SCREEN_TSU& s = g_sHistory.TSUStore[b];
    data.assign((size_t)TSU_STORE_COLUMNS * samples, 0);
    for (U32 k = 0; k < TSU_STORE_COLUMNS; k++) {
        TSU_STORE_COLUMN& c = s.aTsuStore[k];
        c = {};
        c.au8Data = &data[(size_t)k * samples];
        c.u32SamplesInStore = samples;
        c.u32TSUDataLength = samples;
        c.u8SampleFactor = 1;
        for (U32 i = 0; i < samples; i++) c.au8Data[i] = value(k, i);
    }
    s.u32NextFreeColumn = next;
    s.u32ColumnsInUse = TSU_STORE_COLUMNS;
}

// Returns once the running history task has handled its mail. Its handlers write keys it listens
// to itself, and those notices queue behind a single probe; each round drains one generation.
inline void vSettleHistoryTask() {
    for (int round = 0; round < 5; round++) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(M_HISTORY, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }
}

class HistoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static bool s_bDone = false;
        if (s_bDone) return;
        s_bDone = true;
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
    }
    void SetUp() override {
        COLOR_vFetchColorTableSection(0, 256, m_savedColours);
        T_N_HISTORY_vResetState();
        setU32("CCST", 1);
    }
    void TearDown() override {
        COLOR_vSetColorTableSection(0, 256, m_savedColours);
        T_N_HISTORY_vResetState();
    }
    static void setU32(const char (&key)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(key), v, P_NORMAL); }
    static void setFloat(const char (&key)[5], float v) {
        H_DATABASE_bUpdateValueFloat(FCC(key), v, P_NORMAL);
    }
    static U32 getU32(const char (&key)[5]) {
        U32 v = 0xDEADBEEF;
        H_DATABASE_bFetchU32(FCC(key), &v);
        return v;
    }
    static float getFloat(const char (&key)[5]) {
        float v = -1;
        H_DATABASE_bFetchFloat(FCC(key), &v);
        return v;
    }
    static void setView(LAYER_ID view, SPLIT_WINDOW_TYPE split = SPLIT_FULL_WINDOW) {
        setU32("CVEW", (U32)view);
        setU32("CVAS", (U32)split);
        g_sHistory.CurrentView = view;
        g_sHistory.CurrentSplit = split;
    }
    static void setUnits(UNIT_TYPE u) {
        s_unitsDepth = u;
        g_sHistory.SonarViewInfo.unitsDepth = u;
    }
    static SONAR_WINDOW& win(U32 i) { return g_sHistory.SonarViewInfo.Window[i]; }

    COLOR m_savedColours[256];
};

}  // namespace history_test

// How many history columns each ping is worth at the chart speed, and the columns given to beams
// that pinged in only one of two consecutive cycles so that all windows scroll together.
#include "history/t_n_history_intake.h"
#include "runtime/system_state.h"
#include "sonar/t_n_process_internal.h"

// Turns pings into history columns, beam by beam. vAddNewColumns counts a beam's pings, adds the
// columns now due and passes the count to vDuplicatePingSequence, which records the beams seen in
// two consecutive cycles and gives columns to those seen in just one. T_N_PROCESS_vInitColumns has
// to run first: 255 marks a beam not yet seen, and zeroed arrays would read as seen.
static U32 su32PingCnt[PROCESS_BEAMS];
static U32 su32ColumnCnt[PROCESS_BEAMS];
static U32 s_u32ChartSpeed;
static U16 bBeamSeq1[PROCESS_BEAMS];
static U16 bBeamSeq2[PROCESS_BEAMS];
static U8 u8SequenceCnt;
static U8 u8SeqStartBeam;
static BOOLEAN bFirst;

void T_N_PROCESS_vInitColumns(void) {
    for (U32 b = 0; b < PROCESS_BEAMS; b++) {
        su32PingCnt[b] = su32ColumnCnt[b] = 0;
        bBeamSeq1[b] = bBeamSeq2[b] = 255;
    }
    s_u32ChartSpeed = 0;
    u8SequenceCnt = 0;
    u8SeqStartBeam = 0;
    bFirst = TRUE;
}

BOOLEAN bCheckAddColumns(BEAM Beam, U8 u8TransmitCycles) {
    return Beam <= 4 && u8TransmitCycles != 0;
}

void vAddNewColumns(BEAM beam, U8 transducer) {
    if (beam >= PROCESS_BEAMS) return;
    const PROCESS_STATE& st = g_sProcess;
    U32 s = 0;
    H_DATABASE_bFetchU32(FCC("SSSP"), &s);
    if (st.s_u32SystemState == STATE_PLAYBACK) {
        // 2x and 4x, forwards or backwards.
        if (st.s_u32PlaybackMode == 2 || st.s_u32PlaybackMode == 10)
            s *= 4;
        else if (st.s_u32PlaybackMode == 3 || st.s_u32PlaybackMode == 9)
            s *= 2;
    }
    if (s != s_u32ChartSpeed) {
        // All beams restart together, since counts gathered at the old speed would make the number
        // of due columns wrong.
        for (U32 b = 0; b < PROCESS_BEAMS; b++) su32PingCnt[b] = su32ColumnCnt[b] = 0;
        s_u32ChartSpeed = s;
    }
    const U32 p = ++su32PingCnt[beam];
    double D = 1.0;
    U32 K = 5;
    if (s == 1 && st.s_bIceModeOn) {
        D = 2.0;
        K = 10;
    }
    // At speed 2, five pings are worth 0.4, 0.8, 1.2, 1.6 and 2.0 columns in total, so pings 3 and
    // 5 add one each. At p * s = 10 no fraction is left and both counters restart.
    const S32 n = (S32)(float)((double)(float)(p * s) * 0.2 / D - su32ColumnCnt[beam]);
    if (n > 0) {
        if ((p * s) % K == 0)
            su32PingCnt[beam] = su32ColumnCnt[beam] = 0;
        else
            su32ColumnCnt[beam] += (U32)n;
        T_N_HISTORY_vAddColumns((U32)n, beam, transducer);
    }
    // Called even when n is 0, so that the cycle tracking sees this ping too.
    if (!st.s_bJiggingModeOn) vDuplicatePingSequence(beam, n, transducer);
}

void vDuplicatePingSequence(BEAM beam, S32 n, U8 transducer) {
    if (beam >= PROCESS_BEAMS) return;
    if (bFirst) {
        u8SeqStartBeam = beam;
    } else if (beam == u8SeqStartBeam) {
        u8SequenceCnt++;
    } else if (u8SequenceCnt == 0) {
        if (bBeamSeq1[beam] != 255) {
            u8SequenceCnt = 1;
            bBeamSeq2[beam] = beam;
            bFirst = FALSE;
            return;
        }
        bBeamSeq1[beam] = beam;
        bFirst = FALSE;
        return;
    } else if (bBeamSeq2[beam] != 255) {
        u8SequenceCnt++;
    }

    if (u8SequenceCnt == 2) {
        // With pings of beams 0, 1, 0, 0 the last one ends the second cycle; beam 1 was in the
        // first only and gets n columns. The current ping then opens the next cycle.
        for (U32 b = 0; b < PROCESS_BEAMS; b++)
            if (bBeamSeq1[b] != bBeamSeq2[b] && n > 0) T_N_HISTORY_vAddColumns((U32)n, (BEAM)b, transducer);
        for (U32 b = 0; b < PROCESS_BEAMS; b++) bBeamSeq1[b] = bBeamSeq2[b] = 255;
        u8SequenceCnt = 0;
        bBeamSeq1[beam] = beam;
    } else if (u8SequenceCnt == 0) {
        bBeamSeq1[beam] = beam;
    } else if (u8SequenceCnt == 1) {
        bBeamSeq2[beam] = beam;
    }
    bFirst = FALSE;
}

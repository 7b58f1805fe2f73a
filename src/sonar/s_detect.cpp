/*
 * Decides at start-up whether a transducer is attached, from quick checks first and from the
 * echoes of test pings last. Each ping is built in the shared coprocessor block, sent from it and
 * then overwritten there by the reply, so a reply has to be evaluated before the next ping goes
 * out. S_DETECT_bEvaluateTestPing turns a reply into noise, energy and a scaled difference, and
 * S_DETECT_bTransducerConnected counts the replies that reach the threshold.
 */
#include "sonar/s_detect.h"

#include <string.h>

#include "platform/h_coproc.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "sonar/s_coproc.h"
#include "sonar/s_demultiplex.h"
#include "sonar/s_transducer.h"

namespace {

// These two limits shape the ping request and also size the stack buffers of the evaluation, so
// larger echoed counts are cut down to them before extraction.
constexpr U32 kMaxNoise = 256;
constexpr U32 kMaxSamples = 32;
constexpr U32 kAttempts = 10;
constexpr U32 kEnoughSuccesses = 6;
constexpr U32 kDefaultThreshold = 32;
constexpr U32 kPriority = 2;
const FOURCHARID kDetKeys[5] = {FCC("DET1"), FCC("DET2"), FCC("DET3"), FCC("DET4"), FCC("DET5")};
// The thermistor reading of a connected transducer stays below the open-input value.
constexpr U32 kThermistorMax = 64767;

// The test ping: 10 cycles at 200 kHz on channel 0, 32 samples after 256 noise samples.
void buildTestPing(MULTI_TX* pTx) {
    // Unwritten fields would otherwise hold the previous reply's bytes.
    memset(pTx, 0, sizeof *pTx);
    TX_SEQUENCE* pSeq = &pTx->MultiSonar[0];
    pSeq->TxPulse.u8ChannelId = 0;
    pSeq->TxPulse.u16TxFreq = 200;
    pSeq->TxPulse.u16EndFreq = 200;
    pSeq->TxPulse.u16TxCycles = 10;
    pSeq->TxPulse.eTxMode = TXMODE_DMA;
    pSeq->TxPulse.u8TxOutput = 1;
    pSeq->TxPulse.u8DutyCycle = 50;
    pSeq->eTxPower0 = TXPOWER_LOW;
    pSeq->eTxPower1 = TXPOWER_LOW;
    pSeq->u8PingRate = 0;
    pSeq->u32Samples = kMaxSamples;
    pSeq->u16NoiseSamples = kMaxNoise;
    pSeq->bRxFrequency = 252;
    pSeq->bBandwidth = 1;
    pSeq->bRxEnable = 245;
    pSeq->u8NumberOfBursts = 1;
    pTx->u8NumberOfSequences = 1;
}

// Every ping starts with its transmit block, the test pings as well.
S32 testPing(U8* pu8Block) {
    // The previous reply may have overwritten the block, so the request is written afresh for each
    // ping.
    buildTestPing(reinterpret_cast<MULTI_TX*>(pu8Block));
    H_COPROC_s32Transfer(pu8Block, sizeof(MULTI_TX), SEND_TO_COPROC);
    return H_COPROC_s32Transfer(pu8Block, COPROC_DATA_BLOCK_SIZE, RECEIVE_FROM_COPROC);
}

S32 mean(const U8* p, U32 n) {
    if (n == 0) return 0;
    U32 sum = 0;
    for (U32 i = 0; i < n; i++) sum += p[i];
    return (S32)(sum / n);
}

}  // namespace

BOOLEAN S_DETECT_bEvaluateTestPing(const U8* pau8Reply, S32 s32Received, S32 s32Threshold, S32* ps32Energy,
                                   S32* ps32Noise, S32* ps32Value) {
    *ps32Energy = *ps32Noise = *ps32Value = 0;
    TX_SEQUENCE echo;
    const U8* pau8Data = nullptr;
    // A negative count made unsigned directly would become a huge length.
    const U32 u32Received = s32Received > 0 ? (U32)s32Received : 0;
    if (!S_DEMULTIPLEX_bExtractTxSequence(pau8Reply, u32Received, &echo, &pau8Data)) return FALSE;
    TX_SEQUENCE seq;
    S_COPROC_vCopyAndConvertEndianTxSequence(&echo, &seq);
    // Means over what arrived: a short reply must not read as silence.
    const U32 u32DataBytes = u32Received - RX_BLOCK_DATA_OFFSET;
    const U32 u32EchoNoise = seq.u16NoiseSamples, u32EchoSamples = seq.u32Samples;
    // Noise takes its share of the data first and the samples get what is left: 270 data bytes
    // with echoed counts of 256 and 32 leave 14 samples.
    U32 u32Noise = u32EchoNoise < kMaxNoise ? u32EchoNoise : kMaxNoise;
    if (u32Noise > u32DataBytes) u32Noise = u32DataBytes;
    U32 u32Samples = u32EchoSamples < kMaxSamples ? u32EchoSamples : kMaxSamples;
    if (u32Samples > u32DataBytes - u32Noise) u32Samples = u32DataBytes - u32Noise;
    U8 au8Noise[kMaxNoise];
    U8 au8Samples[kMaxSamples];
    S_DEMULTIPLEX_vGetExtractRxData(pau8Data, u32DataBytes, 0, (U16)u32Noise, u32Samples, au8Noise,
                                    au8Samples);
    *ps32Noise = mean(au8Noise, u32Noise);
    *ps32Energy = mean(au8Samples, u32Samples);
    const S32 s32Diff = *ps32Energy - *ps32Noise;
    *ps32Value = (s32Diff * 90) / 256;
    return s32Diff >= s32Threshold;
}

BOOLEAN S_DETECT_bTransducerConnected(void) {
    H_COPROC_vInitialize();
    if (opt_fake_transducer) return FALSE;
    if (!H_COPROC_bCoprocessorReady()) {
        // Nothing to ping: a unit without a coprocessor has no transducer either.
        log_me("[%d]%s: no coprocessor, no transducer\n", __LINE__, __func__);
        return FALSE;
    }
    if (!S_TRANSDUCER_bIsDefaultTransducer()) {
        log_me("[%d]%s: transducer detected (not default)\n", 641, __func__);
        return TRUE;
    }
    // A run that ends early then leaves 0 in the keys it did not reach, not the values of an
    // earlier run.
    for (FOURCHARID key : kDetKeys) H_DATABASE_bUpdateValueU32(key, 0, kPriority);
    U32 u32Setting = 0;
    // A setting whose low byte is 0 counts as unset; the default is written back, so later readers
    // see the value in use.
    if (!H_DATABASE_bFetchU32(FCC("SDET"), &u32Setting) || (u32Setting & 0xFF) == 0) {
        u32Setting = kDefaultThreshold;
        H_DATABASE_bUpdateValueU32(FCC("SDET"), u32Setting, kPriority);
    }
    // Inverse of the scaling in the evaluation: the default 32 gives 8192 / 90 = 91. A difference
    // of exactly 91 passes, although its reported value is 8190 / 256 = 31.
    const S32 s32Threshold = (S32)(((U64)u32Setting * 256) / 90);

    U8* pu8Block = gpu8NonCachedDataBlock;
    // The reply to this ping is neither evaluated nor counted.
    testPing(pu8Block);
    U32 u32Successes = 0;
    for (U32 attempt = 0; attempt < kAttempts && u32Successes < kEnoughSuccesses; attempt++) {
        const S32 s32Received = testPing(pu8Block);
        U32 u32Thermistor = 0;
        // Checked after every ping, and one reading within range decides at once, whatever the
        // echoes have shown so far.
        if (H_DATABASE_bFetchU32(FCC("AD02"), &u32Thermistor) && u32Thermistor <= kThermistorMax) {
            log_me("[%d]%s: transducer detected (thermister)\n", 592, __func__);
            return TRUE;
        }
        S32 s32Energy, s32Noise, s32Value;
        const BOOLEAN bSuccess =
            S_DETECT_bEvaluateTestPing(pu8Block, s32Received, s32Threshold, &s32Energy, &s32Noise, &s32Value);
        // There are keys for the first five attempts only; a negative value is stored as its
        // unsigned bit pattern.
        if (attempt < 5) H_DATABASE_bUpdateValueU32(kDetKeys[attempt], (U32)s32Value, kPriority);
        log_me("attempt #%d ping_energy %d noise measure %d calc value %d", (int)attempt, (int)s32Energy,
               (int)s32Noise, (int)s32Value);
        if (bSuccess) u32Successes++;
    }
    return u32Successes > 5;
}

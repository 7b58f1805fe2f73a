#pragma once
// The transmit block written to the sonar coprocessor before every ping, and its builders. The
// coprocessor echoes one TX_SEQUENCE at the head of every received block (see s_demultiplex.h).
// The layouts are a wire format: packed, little-endian, exact sizes.

#include "platform/h_xmitpower.h"
#include "runtime/types.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the transmit block is laid out in the host's byte order, which must be little-endian");

enum TXMODE : U8 { TXMODE_TIMER = 1, TXMODE_DMA = 2, TXMODE_NONE = 3 };
enum RXFREQ : U32 {
    RXFREQ_UNUSED = 0,
    RXFREQ_50KHZ = 1,
    RXFREQ_83KHZ = 2,
    RXFREQ_200KHZ = 3,
    RXFREQ_260KHZ = 4,
    RXFREQ_455KHZ = 5,
    RXFREQ_800KHZ = 6
};
enum SIDECHANNELS : U32 { BOTH = 1, LEFT_SIDE = 2, RIGHT_SIDE = 3 };

// Channel of a disabled pulse.
constexpr U8 TX_CHANNEL_DISABLED = 255;

#pragma pack(push, 1)
struct TX_PULSE {
    U8 u8ChannelId;  // 0 the 2D element, 1 side left, 2 side right, 3 down-looking
    U16 u16TxFreq;   // kHz
    U16 u16EndFreq;  // kHz; equal to the start for a plain tone
    U16 u16TxCycles;
    U8 eTxMode;  // TXMODE
    U8 u8TxOutput;
    U8 u8DutyCycle;  // percent
    U8 u8Delay;
};

struct TX_SEQUENCE {
    TX_PULSE TxPulse;
    U32 eTxPower0;  // TXPOWER
    U32 eTxPower1;  // TXPOWER
    U8 u8Tx0Level;
    U8 u8Tx1Level;
    U8 u8PingRate;
    U8 u8SampleRate;  // sample period in microseconds
    U32 u32Samples;
    U16 u16NoiseSamples;
    U8 bRxFrequency;
    U8 bBandwidth;
    U8 bRxEnable;
    U8 u8NumberOfBursts;
    U8 bTxFail;  // set by the coprocessor in the echoed copy
};

struct MULTI_TX {
    TX_SEQUENCE MultiSonar[4];
    U32 u32SetDepth;  // displayed lower range in whole feet
    U8 u8NumberOfSequences;
    U8 u8Dummy;
};
#pragma pack(pop)

static_assert(sizeof(TX_PULSE) == 11, "a transmit pulse is 11 bytes");
static_assert(sizeof(TX_SEQUENCE) == 34, "a transmit sequence is 34 bytes");
static_assert(sizeof(MULTI_TX) == 142, "the transmit block is 142 bytes");

// Fills one pulse; a zero start or end frequency disables it (channel 255), otherwise the
// channel is left as the caller set it.
void vSetTxPulse(TX_PULSE* pTxPulseLE, U16 u16FrequencykHz, U8 u8TxCycles, TXMODE eTxMode, U8 u8TxOutput,
                 BOOLEAN bFiftyPercentDutyCycle, U16 u16EndFrequencykHz);

// The block of every data ping: one sequence per taking-part group (sample count non-zero), in
// the order 200 kHz, low frequency, side left, side right, down-looking, from slot 0 without
// gaps. At most four sequences are filled; a fifth group is logged and left out.
void S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(
    MULTI_TX* pMultiTxLE, U8 u8TxCycles200kHz, U32 u32NumberOfSamples200kHz, U16 u16Frequency200kHz,
    U16 u16TransmitFrequencyEnd200kHz, TXPOWER TxPower200KHz, U8 u8TxCyclesLF, U32 u32NumberOfSamplesLF,
    U16 u16FrequencyLFkHz, U16 u16TransmitFrequencyEndLFkHz, TXPOWER TxPowerLF, U8 u8VKCycles,
    U32 u32NumberOfSamplesVK, U16 u16FrequencyVKkHz, U16 u16EndVKkHz, TXPOWER TxPowerVK, U8 u8TxCyclesWK,
    U32 u32NumberOfSamplesWK, U16 u16FrequencyWKkHz, U16 u16EndWKkHz, TXPOWER TxPowerWK,
    SIDECHANNELS whichBeam, U32 u32Transducer, U8 u8IceMode, U8 u8NoiseFilter);

// The parallel scheme: the imaging pulses fire together with each 2D pulse. A sequence holds
// one pulse on the wire, so pulses that would share a sequence are pinged in turn instead, one
// sequence each with its own sample count, in the order 200 kHz, LF, side left, side right,
// down-looking; the LF group is left out (and logged) when that would take five sequences. The
// receiver bytes are the parallel scheme's (byte 30 the imaging mode, byte 31 the noise byte).
// With every sample count 0 only the set depth changes.
void S_COPROC_vBuildTxSequenceForAllBeams(
    MULTI_TX* pMultiTxLE, U8 u8TxCycles200kHz, U32 u32NumberOfSamples200kHz, U16 u16Frequency200kHz,
    U16 u16TransmitFrequencyEnd200kHz, TXPOWER TxPower200KHz, U8 u8TxCyclesLF, U32 u32NumberOfSamplesLF,
    U16 u16FrequencyLFkHz, U16 u16TransmitFrequencyEndLFkHz, TXPOWER TxPowerLF, U8 u8VKCycles,
    U32 u32NumberOfSamplesVK, U16 u16FrequencyVKkHz, U16 u16EndVKkHz, TXPOWER TxPowerVK, U8 u8TxCyclesWK,
    U32 u32NumberOfSamplesWK, U16 u16FrequencyWKkHz, U16 u16EndWKkHz, TXPOWER TxPowerWK,
    SIDECHANNELS whichBeam, U32 u32Tranducer, U32 u32MaxWKMode, U8 u8NoiseFilter);

// The older fixed-combination builders: one fixed set of frequencies each, every pulse in a
// sequence of its own (Alt) or several pulses fired together in one sequence (Par). All set the
// set depth; bNoTransmit makes every pulse listen only. Bandwidths are 2-bit receiver settings.
// A sequence carries one pulse on the wire, so the Par builders build no block: they log and
// leave u8NumberOfSequences 0, which S_COPROC_bSendTxBlock refuses.
void S_COPROC_vBuildTxSequenceForSingleDown(MULTI_TX* pMultiTxLE, U16 u16FrequencykHz, U8 u8TxCycles,
                                            U32 u32NumberOfSamples, TXPOWER TxPower, U8 u8Bandwidth,
                                            BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzAltLF(MULTI_TX* pMultiTxLE, U8 u8TxCycles200kHz,
                                          U32 u32NumberOfSamples200kHz, TXPOWER TxPower200kHz,
                                          U8 u8Bandwidth200kHz, U16 u16FrequencyLFkHz, U8 u8TxCyclesLF,
                                          U32 u32NumberOfSamplesLF, TXPOWER TxPowerLF, U8 u8BandwidthLF,
                                          BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequenceForWKSonarTest(MULTI_TX* pMultiTxLE, U16 u16FrequencykHz, U8 u8TxCycles,
                                             U32 u32NumberOfSamples, TXPOWER TxPower, U8 u8TxOutput,
                                             U8 u8Bandwidth, BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzAltDownLookingPing(MULTI_TX* pMultiTxLE, U8 u8TxCycles200kHz,
                                                       U32 u32NumberOfSamples200kHz, TXPOWER TxPower200kHz,
                                                       U8 u8Bandwidth200kHz, U8 u8TxCycles455kHz,
                                                       U32 u32NumberOfSamples455kHz, TXPOWER TxPower455kHz,
                                                       U8 u8Bandwidth455kHz, BOOLEAN bNoTransmit);
// Only the low 16 bits of the sample count are used.
void S_COPROC_vBuildSingleBeamWKPing(MULTI_TX* pMultiTxLE, U16 u16FrequencykHz, U8 u8TxCycles,
                                     U32 u32NumberOfSamples, TXPOWER TxPower, U8 u8Bandwidth,
                                     BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHz(MULTI_TX* pMultiTxLE, U8 u8TxCycles, U32 u32NumberOfSamples,
                                     TXPOWER TxPower, U8 u8Bandwidth, BOOLEAN bNoTransmit);
// u8Beam: 2 and 3 the side-looking beams.
void S_COPROC_vBuildSingleBeamMSSPing455kHzLR(MULTI_TX* pMultiTxLE, U8 u8Beam, U16 u16FrequencykHz,
                                              U8 u8TxCycles, U32 u32NumberOfSamples, TXPOWER TxPower,
                                              U8 u8Bandwidth, BOOLEAN bNoTransmit);
void S_COPROC_vBuildSingleBeamSSPing455kHzLR(MULTI_TX* pMultiTxLE, U8 u8Beam, U16 u16FrequencykHz,
                                             U8 u8TxCycles, U32 u32NumberOfSamples, TXPOWER TxPower,
                                             U8 u8Bandwidth, BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzParLF(MULTI_TX* pMultiTxLE, U8 u8TxCycles200kHz,
                                          U32 u32NumberOfSamples200kHz, TXPOWER TxPower200kHz,
                                          U8 u8Bandwidth200kHz, U16 u16FrequencyLFkHz, U8 u8TxCyclesLF,
                                          U32 u32NumberOfSamplesLF, TXPOWER TxPowerLF, U8 u8BandwidthLF,
                                          BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzParWKFrequency(MULTI_TX* pMultiTxLE, U8 u8TxCycles200kHz,
                                                   U32 u32NumberOfSamples200kHz, TXPOWER TxPower200kHz,
                                                   U8 u8Bandwidth200kHz, U16 u16FrequencyWKkHz,
                                                   U8 u8TxCyclesWK, U32 u32NumberOfSamplesWK,
                                                   TXPOWER TxPowerWK, U8 u8BandwidthWK, BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzAlt455kHzParWKFrequency(
    MULTI_TX* pMultiTxLE, U8 u8TxCycles200kHz, U32 u32NumberOfSamples200kHz, TXPOWER TxPower200kHz,
    U8 u8Bandwidth200kHz, U16 u16FrequencyWKkHz, U8 u8TxCyclesWK, U32 u32NumberOfSamplesWK, TXPOWER TxPowerWK,
    U8 u8BandwidthWK, U8 u8TxCycles455kHz, U32 u32NumberOfSamples455kHz, TXPOWER TxPower455kHz,
    U8 u8Bandwidth455kHz, BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzAlt83And50kHzParWKFrequency(
    MULTI_TX* pMultiTxLE, U8 u8TxCycles200kHz, U32 u32NumberOfSamples200kHz, TXPOWER TxPower200kHz,
    U8 u8Bandwidth200kHz, U16 u16FrequencyWKkHz, U8 u8TxCyclesWK, U32 u32NumberOfSamplesWK, TXPOWER TxPowerWK,
    U8 u8BandwidthWK, U16 u16FrequencyLFkHz, U8 u8TxCyclesLF, U32 u32NumberOfSamplesLF, TXPOWER TxPowerLF,
    U8 u8BandwidthLF, BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzParHighFrequency(MULTI_TX* pMultiTxLE, U8 u8TxCycles200kHz,
                                                     U32 u32NumberOfSamples200kHz, TXPOWER TxPower200kHz,
                                                     U8 u8Bandwidth200kHz, U16 u16FrequencyHFkHz,
                                                     U8 u8TxCyclesHF, U32 u32NumberOfSamplesHF,
                                                     TXPOWER TxPowerHF, U8 u8BandwidthHF,
                                                     BOOLEAN bNoTransmit);
void S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequency(
    MULTI_TX* pMultiTxLE, U8 u8TxCycles200kHz, U32 u32NumberOfSamples200kHz, TXPOWER TxPower200kHz,
    U8 u8Bandwidth200kHz, U16 u16FrequencyLFkHz, U8 u8TxCyclesLF, U32 u32NumberOfSamplesLF, TXPOWER TxPowerLF,
    U8 u8BandwidthLF, U16 u16FrequencyHFkHz, U8 u8TxCyclesHF, U32 u32NumberOfSamplesHF, TXPOWER TxPowerHF,
    U8 u8BandwidthHF, BOOLEAN bNoTransmit);

// The receive-frequency code of three receivers (third, second, first).
U8 S_COPROC_u8SetRxFrequencies(RXFREQ eR3Freq, RXFREQ eR2Freq, RXFREQ eR1Freq);
// The low byte of "SSCG" when it is present and valid, else 0; the arguments do not matter.
U8 S_COPROC_u8GetPingDelay(U16 u16TransmitFreq, BOOLEAN bBothDownActive, BOOLEAN b3dPing);
// Copies one sequence unchanged (host and coprocessor share the byte order); nothing when the
// two are the same record.
void S_COPROC_vCopyAndConvertEndianTxSequence(const TX_SEQUENCE* pSrc, TX_SEQUENCE* pDest);
// The set depth of the last block built, 0 before the first.
U32 S_COPROC_u32GetLastSetDepth(void);

// Writes the 142 bytes to the coprocessor when the block holds 1 to 4 sequences; otherwise logs
// and sends nothing (a refused build or no beam asked for). TRUE when written.
BOOLEAN S_COPROC_bSendTxBlock(MULTI_TX* pMultiTxLE);

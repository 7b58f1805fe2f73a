/*
 * Builds MULTI_TX blocks, lists of up to four sequences that tell the coprocessor what to fire and
 * how long to listen, and sends them. The two all-beams builders gather their arguments in Group
 * records and give each group they use a sequence of its own; the fixed builders describe their
 * pulses as FixedPulse records for fixedBlock. Both ways write the pulse through vSetTxPulse. Each
 * builder stores the set depth before anything else. A sequence count of 0 marks a block that
 * S_COPROC_bSendTxBlock will not send.
 */
#include "sonar/s_coproc.h"

#include <string.h>

#include <atomic>
#include <initializer_list>

#include "history/t_n_history.h"
#include "platform/h_coproc.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

namespace {

constexpr U8 kSamplePeriodUs = 26;
constexpr U16 kNoiseSamples = 50;
// The slots of MultiSonar that may be filled; S_COPROC_bSendTxBlock refuses a higher count.
constexpr U32 kMaxSequences = 4;
// An LF end frequency below this is the 50 kHz element, whose receiver takes no noise filter.
constexpr U16 kFiftyKHzBelow = 75;

// Written by the ping task, read by whoever asks.
std::atomic<U32> s_u32LastSetDepth{0};

// One candidate pulse of the all-beams builders with its listening length. The records are filled
// by position, so the order of the members must match the lists in both builders. The name is used
// only in log messages.
struct Group {
    const char* name;
    U8 u8Channel;
    U8 u8Cycles;
    U32 u32Samples;
    U16 u16Freq;
    U16 u16End;
    TXPOWER Power;
    // In the single-pulse builder this holds only the choice of side, and the sample count is
    // tested apart; S_COPROC_vBuildTxSequenceForAllBeams folds the sample test into it.
    bool bChosen;
};

// The same reading goes into the block and into the copy that S_COPROC_u32GetLastSetDepth returns,
// so the two agree for the latest block.
void setDepth(MULTI_TX* p) {
    const U32 depth = T_N_HISTORY_u32GetDisplayedLowerRangeInFeet();
    p->u32SetDepth = depth;
    s_u32LastSetDepth = depth;
}

// The filter becomes 0 only when the LF group has samples and a nonzero end frequency below 75: an
// end of 50 gives 0, an end of 83 keeps the filter. With LF off the filter passes unchanged. The
// result goes into every sequence of the block, not only the LF one.
U8 noiseByte(U32 u32SamplesLF, U16 u16EndLF, U8 u8NoiseFilter) {
    return (u32SamplesLF != 0 && u16EndLF != 0 && u16EndLF < kFiftyKHzBelow) ? 0 : u8NoiseFilter;
}

// BOTH counts for either side; a value other than BOTH, LEFT_SIDE and RIGHT_SIDE picks neither
// here or in rightChosen.
bool leftChosen(SIDECHANNELS whichBeam) {
    return whichBeam == BOTH || whichBeam == LEFT_SIDE;
}
bool rightChosen(SIDECHANNELS whichBeam) {
    return whichBeam == BOTH || whichBeam == RIGHT_SIDE;
}

// The down-looking element sits on channel and output 3 on these transducers, on 2 elsewhere.
U8 downLookingChannel(U32 u32Transducer) {
    switch (u32Transducer) {
        case 26:
        case 28:
        case 30:
        case 31:
        case 35:
        case 36:
        case 37:
            return 3;
        default:
            return 2;
    }
}

// The channel is stored first because vSetTxPulse replaces it with TX_CHANNEL_DISABLED for a zero
// frequency; in the other order a disabled pulse would get its channel back. The output is 0, and
// a caller that needs another one sets it afterwards.
void setTimerPulse(TX_PULSE* pPulse, U8 u8Channel, const Group& g) {
    pPulse->u8ChannelId = u8Channel;
    vSetTxPulse(pPulse, g.u16Freq, g.u8Cycles, TXMODE_TIMER, 0, TRUE, g.u16End);
}

}  // namespace

// Leaves the channel to the caller, who sets it before the call, unless the start or the end
// frequency is 0: then the channel is overwritten to turn the pulse off. The other fields are
// written in either case.
void vSetTxPulse(TX_PULSE* pTxPulseLE, U16 u16FrequencykHz, U8 u8TxCycles, TXMODE eTxMode, U8 u8TxOutput,
                 BOOLEAN bFiftyPercentDutyCycle, U16 u16EndFrequencykHz) {
    pTxPulseLE->eTxMode = eTxMode;
    pTxPulseLE->u16TxFreq = u16FrequencykHz;
    pTxPulseLE->u16TxCycles = u8TxCycles;
    pTxPulseLE->u8TxOutput = u8TxOutput;
    pTxPulseLE->u8Delay = 0;
    pTxPulseLE->u8DutyCycle = bFiftyPercentDutyCycle ? 50 : 65;
    pTxPulseLE->u16EndFreq = u16EndFrequencykHz;
    if (u16FrequencykHz == 0 || u16EndFrequencykHz == 0) pTxPulseLE->u8ChannelId = TX_CHANNEL_DISABLED;
}

// Gives each group with samples a sequence of its own in the order of the table. Groups left out
// make no gap: with LF and the right side off, 200 kHz, left and down take slots 0, 1 and 2. When
// all five are wanted, the first four fill the block and the down group is dropped. With none
// wanted the count ends at 0.
void S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(
    MULTI_TX* pMultiTxLE, U8 u8TxCycles200kHz, U32 u32NumberOfSamples200kHz, U16 u16Frequency200kHz,
    U16 u16TransmitFrequencyEnd200kHz, TXPOWER TxPower200KHz, U8 u8TxCyclesLF, U32 u32NumberOfSamplesLF,
    U16 u16FrequencyLFkHz, U16 u16TransmitFrequencyEndLFkHz, TXPOWER TxPowerLF, U8 u8VKCycles,
    U32 u32NumberOfSamplesVK, U16 u16FrequencyVKkHz, U16 u16EndVKkHz, TXPOWER TxPowerVK, U8 u8TxCyclesWK,
    U32 u32NumberOfSamplesWK, U16 u16FrequencyWKkHz, U16 u16EndWKkHz, TXPOWER TxPowerWK,
    SIDECHANNELS whichBeam, U32 u32Transducer, U8 u8IceMode, U8 u8NoiseFilter) {
    setDepth(pMultiTxLE);
    const U8 u8Noise = noiseByte(u32NumberOfSamplesLF, u16TransmitFrequencyEndLFkHz, u8NoiseFilter);
    const Group groups[] = {
        {"200 kHz", 0, u8TxCycles200kHz, u32NumberOfSamples200kHz, u16Frequency200kHz,
         u16TransmitFrequencyEnd200kHz, TxPower200KHz, true},
        {"LF", 0, u8TxCyclesLF, u32NumberOfSamplesLF, u16FrequencyLFkHz, u16TransmitFrequencyEndLFkHz,
         TxPowerLF, true},
        {"side left", 1, u8VKCycles, u32NumberOfSamplesVK, u16FrequencyVKkHz, u16EndVKkHz, TxPowerVK,
         leftChosen(whichBeam)},
        {"side right", 2, u8VKCycles, u32NumberOfSamplesVK, u16FrequencyVKkHz, u16EndVKkHz, TxPowerVK,
         rightChosen(whichBeam)},
        {"down", 3, u8TxCyclesWK, u32NumberOfSamplesWK, u16FrequencyWKkHz, u16EndWKkHz, TxPowerWK, true},
    };
    U32 slot = 0;
    for (const Group& g : groups) {
        if (!g.bChosen || g.u32Samples == 0) {
            // Marks the first empty slot; a full block has none.
            if (slot < kMaxSequences) pMultiTxLE->MultiSonar[slot].u8NumberOfBursts = 0;
            // The slot number has not moved, so a later group that fires takes this same slot and
            // sets its burst count to 1.
            continue;
        }
        if (slot == kMaxSequences) {
            // A fifth sequence would run into the set depth and the sequence count.
            log_me("S_COPROC: no room for the %s sequence, left out", g.name);
            continue;
        }
        TX_SEQUENCE* pSeq = &pMultiTxLE->MultiSonar[slot];
        setTimerPulse(&pSeq->TxPulse, g.u8Channel, g);
        pSeq->eTxPower0 = g.Power;
        pSeq->u8PingRate = 0;
        pSeq->u8SampleRate = kSamplePeriodUs;
        pSeq->u32Samples = g.u32Samples;
        pSeq->u16NoiseSamples = kNoiseSamples;
        // These three fields carry the transducer number, the noise filter and the ice mode here,
        // whatever their names suggest. The other all-beams builder puts the WK mode in bBandwidth
        // and the noise filter in bRxEnable, so the two must not be mixed up.
        pSeq->bRxFrequency = (U8)u32Transducer;
        pSeq->bBandwidth = u8Noise;
        pSeq->bRxEnable = u8IceMode;
        pSeq->u8NumberOfBursts = 1;
        slot++;
    }
    pMultiTxLE->u8NumberOfSequences = (U8)slot;
}

// Picks one of three layouts by the number of pulses that would fire at once. With more than one,
// each chosen group gets its own sequence; a single imaging pulse goes alone into sequence 0;
// otherwise 200 kHz and LF, or the one of them that is on, get sequences without an imaging pulse.
void S_COPROC_vBuildTxSequenceForAllBeams(
    MULTI_TX* pMultiTxLE, U8 u8TxCycles200kHz, U32 u32NumberOfSamples200kHz, U16 u16Frequency200kHz,
    U16 u16TransmitFrequencyEnd200kHz, TXPOWER TxPower200KHz, U8 u8TxCyclesLF, U32 u32NumberOfSamplesLF,
    U16 u16FrequencyLFkHz, U16 u16TransmitFrequencyEndLFkHz, TXPOWER TxPowerLF, U8 u8VKCycles,
    U32 u32NumberOfSamplesVK, U16 u16FrequencyVKkHz, U16 u16EndVKkHz, TXPOWER TxPowerVK, U8 u8TxCyclesWK,
    U32 u32NumberOfSamplesWK, U16 u16FrequencyWKkHz, U16 u16EndWKkHz, TXPOWER TxPowerWK,
    SIDECHANNELS whichBeam, U32 u32Tranducer, U32 u32MaxWKMode, U8 u8NoiseFilter) {
    setDepth(pMultiTxLE);
    const U8 u8Noise = noiseByte(u32NumberOfSamplesLF, u16TransmitFrequencyEndLFkHz, u8NoiseFilter);
    const bool b200 = u32NumberOfSamples200kHz != 0;
    const bool bLF = u32NumberOfSamplesLF != 0;
    // With no samples asked for, only the set depth has been written; the sequences and their
    // count stay as the caller had them.
    if (!b200 && !bLF && u32NumberOfSamplesVK == 0 && u32NumberOfSamplesWK == 0) return;

    const U8 u8Down = downLookingChannel(u32Tranducer);
    // Every group with its channel, which is also its transmitter output.
    const Group g200 = {"200 kHz",          0,
                        u8TxCycles200kHz,   u32NumberOfSamples200kHz,
                        u16Frequency200kHz, u16TransmitFrequencyEnd200kHz,
                        TxPower200KHz,      b200};
    const Group gLF = {
        "LF",      0,  u8TxCyclesLF, u32NumberOfSamplesLF, u16FrequencyLFkHz, u16TransmitFrequencyEndLFkHz,
        TxPowerLF, bLF};
    const Group gLeft = {
        "side left",       1,           u8VKCycles, u32NumberOfSamplesVK,
        u16FrequencyVKkHz, u16EndVKkHz, TxPowerVK,  u32NumberOfSamplesVK != 0 && leftChosen(whichBeam)};
    const Group gRight = {
        "side right",      2,           u8VKCycles, u32NumberOfSamplesVK,
        u16FrequencyVKkHz, u16EndVKkHz, TxPowerVK,  u32NumberOfSamplesVK != 0 && rightChosen(whichBeam)};
    const Group gDown = {"down",
                         u8Down,
                         u8TxCyclesWK,
                         u32NumberOfSamplesWK,
                         u16FrequencyWKkHz,
                         u16EndWKkHz,
                         TxPowerWK,
                         u32NumberOfSamplesWK != 0};
    const U32 nImaging = (gDown.bChosen ? 1 : 0) + (gLeft.bChosen ? 1 : 0) + (gRight.bChosen ? 1 : 0);
    // 200 kHz and LF count as one pulse because they take turns instead of firing together. The
    // two alone give 1; with the down pulse added the sum is 2, and all three get sequences of
    // their own.
    const U32 nPulsesPerSequence = ((b200 || bLF) ? 1 : 0) + nImaging;
    if (nPulsesPerSequence == 0) {
        // Side-looking samples asked for with no side chosen: nothing to fire.
        pMultiTxLE->u8NumberOfSequences = 0;
        return;
    }

    // The receiver settings all three layouts share. Only the listening length differs from call
    // to call.
    auto fillReceiver = [&](TX_SEQUENCE* pSeq, U32 u32Samples) {
        pSeq->u8PingRate = 0;
        pSeq->u8SampleRate = kSamplePeriodUs;
        pSeq->u32Samples = u32Samples;
        pSeq->u16NoiseSamples = kNoiseSamples;
        pSeq->bRxFrequency = (U8)u32Tranducer;
        pSeq->bBandwidth = (U8)u32MaxWKMode;
        pSeq->bRxEnable = u8Noise;
        pSeq->u8NumberOfBursts = 1;
    };

    // Turns off pulses that an earlier block left in slots 1 to 3; a slot used below gets its
    // channel again from setTimerPulse. Slot 0 is filled on every path from here on.
    for (U32 i = 1; i < kMaxSequences; i++)
        pMultiTxLE->MultiSonar[i].TxPulse.u8ChannelId = TX_CHANNEL_DISABLED;

    if (nPulsesPerSequence > 1) {
        // Pulses that would fire together cannot share a sequence on the wire (the second would
        // land on the first one's power, rate and sample fields), so each gets a sequence of its
        // own and the coprocessor pings them in turn, every one listening for its own range. The
        // LF group gives way when the set would need more than four.
        const Group* turn[5];
        U32 n = 0;
        for (const Group* g : {&g200, &gLF, &gLeft, &gRight, &gDown})
            if (g->bChosen) turn[n++] = g;
        if (n > kMaxSequences) {
            log_me("S_COPROC: %s left out of a set of %u pulses", gLF.name, (unsigned)n);
            // Only all five groups together exceed the limit, so LF is sure to be at index 1. 200
            // kHz, LF, left, right, down becomes 200 kHz, left, right, down.
            for (U32 i = 1; i + 1 < n; i++) turn[i] = turn[i + 1];
            n = kMaxSequences;
        }
        for (U32 i = 0; i < n; i++) {
            const Group& g = *turn[i];
            TX_SEQUENCE* pSeq = &pMultiTxLE->MultiSonar[i];
            setTimerPulse(&pSeq->TxPulse, g.u8Channel, g);
            // setTimerPulse left the output at 0. With transducer 26 the down pulse gets channel
            // and output 3, with one not listed in downLookingChannel it gets 2.
            pSeq->TxPulse.u8TxOutput = g.u8Channel;
            pSeq->eTxPower0 = g.Power;
            fillReceiver(pSeq, g.u32Samples);
        }
        // Marks the slot behind the last sequence as empty; a set of four leaves no slot to mark.
        if (n < kMaxSequences) pMultiTxLE->MultiSonar[n].u8NumberOfBursts = 0;
        pMultiTxLE->u8NumberOfSequences = (U8)n;
        return;
    }

    // The two layouts below use one listening length, the longest asked for: 200 kHz with 1000
    // samples and LF with 1500 both listen for 1500. The VK count takes part even when no side is
    // chosen.
    U32 u32MaxSamples = u32NumberOfSamples200kHz;
    for (U32 n : {u32NumberOfSamplesLF, u32NumberOfSamplesVK, u32NumberOfSamplesWK})
        if (n > u32MaxSamples) u32MaxSamples = n;

    if (nImaging == 1) {
        // No 2D group: the one imaging pulse goes into sequence 0.
        TX_SEQUENCE* pSeq = &pMultiTxLE->MultiSonar[0];
        // Exactly one of the three is chosen here, so the order of the tests does not matter.
        const Group& g = gDown.bChosen ? gDown : (gLeft.bChosen ? gLeft : gRight);
        setTimerPulse(&pSeq->TxPulse, g.u8Channel, g);
        pSeq->TxPulse.u8TxOutput = g.u8Channel;
        pSeq->eTxPower1 = g.Power;
        fillReceiver(pSeq, u32MaxSamples);
        pMultiTxLE->u8NumberOfSequences = 1;
        return;
    }

    if (!(b200 && bLF)) pMultiTxLE->MultiSonar[0].TxPulse.u8ChannelId = TX_CHANNEL_DISABLED;
    U32 slot = 0;
    // 200 kHz takes slot 0 and LF slot 1 when both are on; LF alone takes slot 0. Both use channel
    // 0 and output 0.
    for (const Group* g : {&g200, &gLF}) {
        if (!g->bChosen) continue;
        TX_SEQUENCE* pSeq = &pMultiTxLE->MultiSonar[slot++];
        setTimerPulse(&pSeq->TxPulse, 0, *g);
        pSeq->eTxPower0 = g->Power;
        fillReceiver(pSeq, u32MaxSamples);
    }
    pMultiTxLE->u8NumberOfSequences = (U8)slot;
}
// Packs the receiver choice into one byte, R1 in bits 0 and 1, R2 in bits 2 and 3. 83 kHz on R1
// with 800 kHz on R2 gives 0x02 | 0x0C = 0x0E; 260 kHz on R3 clears bits 2 and 3 again and leaves
// 0x02. R3 has no effect unless R2 is 800 kHz.
U8 S_COPROC_u8SetRxFrequencies(RXFREQ eR3Freq, RXFREQ eR2Freq, RXFREQ eR1Freq) {
    U8 u8Code;
    switch (eR1Freq) {
        case RXFREQ_83KHZ:
            u8Code = 0x02;
            break;
        case RXFREQ_200KHZ:
            u8Code = 0x03;
            break;
        default:
            u8Code = 0x00;
            break;
    }
    if (eR2Freq == RXFREQ_800KHZ) {
        u8Code |= 0x0C;
        if (eR3Freq == RXFREQ_260KHZ) u8Code &= 0xF3;
    }
    return u8Code;
}

// The answer is the "SSCG" value of the database, whatever the arguments are, and 0 when it cannot
// be fetched or is not valid. Only the low byte is kept: 300 comes out as 44.
U8 S_COPROC_u8GetPingDelay(U16, BOOLEAN, BOOLEAN) {
    U32 u32Value = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("SSCG"), &u32Value, &bValid) || !bValid) return 0;
    return (U8)u32Value;
}

// Changes no byte order in spite of its name: the bytes are copied as they stand. memmove also
// allows the two sequences to overlap in part.
void S_COPROC_vCopyAndConvertEndianTxSequence(const TX_SEQUENCE* pSrc, TX_SEQUENCE* pDest) {
    if (pSrc == pDest) return;
    memmove(pDest, pSrc, sizeof *pDest);
}

// The set depth of the latest block built, whether or not it was sent or even refused by its
// builder; 0 before the first.
U32 S_COPROC_u32GetLastSetDepth(void) {
    return s_u32LastSetDepth;
}

// A count of 0 is how the builders mark a block with nothing to fire. The whole MULTI_TX is
// transferred whatever the count, so unused slots travel too. TRUE means that the count was in
// range and the transfer was called; it does not report how the transfer ended.
BOOLEAN S_COPROC_bSendTxBlock(MULTI_TX* pMultiTxLE) {
    const U8 n = pMultiTxLE->u8NumberOfSequences;
    if (n == 0 || n > kMaxSequences) {
        log_me("S_COPROC: transmit block with %u sequences not sent", (unsigned)n);
        return FALSE;
    }
    H_COPROC_s32Transfer(reinterpret_cast<U8*>(pMultiTxLE), sizeof *pMultiTxLE, SEND_TO_COPROC);
    return TRUE;
}

namespace {

// One pulse of an older builder, in a sequence of its own.
struct FixedPulse {
    // The builders below fill this record by position, so a member added or moved here means
    // changing each of their lists.
    U8 u8Channel;
    U16 u16Freq;
    U16 u16End;
    U8 u8Cycles;
    TXMODE eMode;
    U8 u8Output;
    BOOLEAN bFifty;
    TXPOWER Power;
    U32 u32Samples;
    // This code and the two bytes after it are copied unchanged into the receiver fields of the
    // sequence.
    U8 u8RxFrequency;
    U8 u8Bandwidth;
    U8 u8RxEnable;
};

// Receiver code of a 2D frequency: 200 kHz above 150 kHz, 83 kHz from 60 kHz, else 50 kHz.
U8 rxCode(U16 u16FreqkHz) {
    // So 200 gives 3, 83 gives 2 and 50 gives 0; exactly 150 still gives 2.
    if (u16FreqkHz > 150) return 3;
    if (u16FreqkHz >= 60) return 2;
    return 0;
}

// bNoTransmit changes nothing but the pulse mode. Samples, receiver code and burst count are
// filled as usual, so the sequence still listens.
void fixedSequence(TX_SEQUENCE* pSeq, const FixedPulse& p, BOOLEAN bNoTransmit) {
    // The empty pulses behind the first would only be overwritten by the fields that follow it.
    pSeq->TxPulse.u8ChannelId = p.u8Channel;
    vSetTxPulse(&pSeq->TxPulse, p.u16Freq, p.u8Cycles, bNoTransmit ? TXMODE_NONE : p.eMode, p.u8Output,
                p.bFifty, p.u16End);
    pSeq->eTxPower0 = p.Power;
    pSeq->eTxPower1 = TXPOWER_AUTO;  // no second pulse
    // Read from the database for every sequence, so a changed setting takes effect with the next
    // block built.
    pSeq->u8PingRate = S_COPROC_u8GetPingDelay(p.u16Freq, FALSE, FALSE);
    pSeq->u8SampleRate = kSamplePeriodUs;
    pSeq->u32Samples = p.u32Samples;
    pSeq->u16NoiseSamples = kNoiseSamples;
    pSeq->bRxFrequency = p.u8RxFrequency;
    pSeq->bBandwidth = p.u8Bandwidth;
    pSeq->bRxEnable = p.u8RxEnable;
    pSeq->u8NumberOfBursts = 1;
}

// Fills the slots from 0 in the order of the list, which may hold four pulses at most; the
// builders below pass one or two. Slots behind the last one keep their old content, and only the
// sequence count tells how many are in use.
void fixedBlock(MULTI_TX* pTx, std::initializer_list<FixedPulse> sequences, BOOLEAN bNoTransmit) {
    setDepth(pTx);
    U32 slot = 0;
    for (const FixedPulse& p : sequences) fixedSequence(&pTx->MultiSonar[slot++], p, bNoTransmit);
    pTx->u8NumberOfSequences = (U8)slot;
}

// Pulses fired together would share one sequence's bytes with its power, rate and sample fields.
void refuseTogether(MULTI_TX* pTx, const char* pcBuilder) {
    // A refused block still gets its set depth, and so does the copy kept for
    // S_COPROC_u32GetLastSetDepth.
    setDepth(pTx);
    log_me("S_COPROC: %s puts several pulses in one sequence, block not built", pcBuilder);
    // The 0 keeps S_COPROC_bSendTxBlock from sending sequences that an earlier builder left in the
    // block.
    pTx->u8NumberOfSequences = 0;
}

// Two bits for each receiver, placed by its number: bandwidth 2 gives 0x02 for receiver 0, 0x08
// for receiver 1 and 0x20 for receiver 2. Higher bits are cut off, so 5 counts as 1.
U8 bandwidthBits(U8 u8Bandwidth, U32 u32Receiver) {
    return (U8)((u8Bandwidth & 3) << (2 * u32Receiver));
}

constexpr U16 k200kHz = 200;
constexpr U16 k455kHz = 455;

}  // namespace

// One sequence on channel 0 with the receiver code taken from the frequency. Start and end are the
// same value, so a frequency of 0 disables the pulse.
void S_COPROC_vBuildTxSequenceForSingleDown(MULTI_TX* pMultiTxLE, U16 u16FrequencykHz, U8 u8TxCycles,
                                            U32 u32NumberOfSamples, TXPOWER TxPower, U8 u8Bandwidth,
                                            BOOLEAN bNoTransmit) {
    fixedBlock(pMultiTxLE,
               {{0, u16FrequencykHz, u16FrequencykHz, u8TxCycles, TXMODE_TIMER, 0, TRUE, TxPower,
                 u32NumberOfSamples, rxCode(u16FrequencykHz), bandwidthBits(u8Bandwidth, 0), 253}},
               bNoTransmit);
}

// LF takes the first sequence and 200 kHz the second. The LF receiver code is 0 below 60 kHz and 2
// from there on; unlike rxCode it never becomes 3, however high the frequency.
void S_COPROC_vBuildTxSequence200kHzAltLF(MULTI_TX* pMultiTxLE, U8 u8TxCycles200kHz,
                                          U32 u32NumberOfSamples200kHz, TXPOWER TxPower200kHz,
                                          U8 u8Bandwidth200kHz, U16 u16FrequencyLFkHz, U8 u8TxCyclesLF,
                                          U32 u32NumberOfSamplesLF, TXPOWER TxPowerLF, U8 u8BandwidthLF,
                                          BOOLEAN bNoTransmit) {
    fixedBlock(
        pMultiTxLE,
        {{0, u16FrequencyLFkHz, u16FrequencyLFkHz, u8TxCyclesLF, TXMODE_TIMER, 0, TRUE, TxPowerLF,
          u32NumberOfSamplesLF, (U8)(u16FrequencyLFkHz < 60 ? 0 : 2), bandwidthBits(u8BandwidthLF, 0), 253},
         {0, k200kHz, k200kHz, u8TxCycles200kHz, TXMODE_TIMER, 0, TRUE, TxPower200kHz,
          u32NumberOfSamples200kHz, 3, bandwidthBits(u8Bandwidth200kHz, 0), 253}},
        bNoTransmit);
}

// The channel is fixed at 3 while the caller picks the output. The duty cycle is 65, not 50, and
// the bandwidth goes into bits 4 and 5.
void S_COPROC_vBuildTxSequenceForWKSonarTest(MULTI_TX* pMultiTxLE, U16 u16FrequencykHz, U8 u8TxCycles,
                                             U32 u32NumberOfSamples, TXPOWER TxPower, U8 u8TxOutput,
                                             U8 u8Bandwidth, BOOLEAN bNoTransmit) {
    fixedBlock(pMultiTxLE,
               {{3, u16FrequencykHz, u16FrequencykHz, u8TxCycles, TXMODE_DMA, u8TxOutput, FALSE, TxPower,
                 u32NumberOfSamples, 0, bandwidthBits(u8Bandwidth, 2), 237}},
               bNoTransmit);
}

// 200 kHz takes the first sequence, 455 kHz the second on channel 3. S_COPROC_u8SetRxFrequencies
// gives 0x03 for it: 200 kHz on R1 sets both low bits and 455 kHz on R2 adds none. The 455 kHz
// bandwidth goes into bits 2 and 3.
void S_COPROC_vBuildTxSequence200kHzAltDownLookingPing(MULTI_TX* pMultiTxLE, U8 u8TxCycles200kHz,
                                                       U32 u32NumberOfSamples200kHz, TXPOWER TxPower200kHz,
                                                       U8 u8Bandwidth200kHz, U8 u8TxCycles455kHz,
                                                       U32 u32NumberOfSamples455kHz, TXPOWER TxPower455kHz,
                                                       U8 u8Bandwidth455kHz, BOOLEAN bNoTransmit) {
    fixedBlock(
        pMultiTxLE,
        {{0, k200kHz, k200kHz, u8TxCycles200kHz, TXMODE_TIMER, 0, TRUE, TxPower200kHz,
          u32NumberOfSamples200kHz, 3, bandwidthBits(u8Bandwidth200kHz, 0), 253},
         {3, k455kHz, k455kHz, u8TxCycles455kHz, TXMODE_DMA, 0, TRUE, TxPower455kHz, u32NumberOfSamples455kHz,
          S_COPROC_u8SetRxFrequencies(RXFREQ_UNUSED, RXFREQ_455KHZ, RXFREQ_200KHZ),
          bandwidthBits(u8Bandwidth455kHz, 1), 245}},
        bNoTransmit);
}

// Like the WK test builder, but with the output fixed at 3 and another receiver enable byte. The
// sample count is cut to its low 16 bits, so 70000 becomes 4464; it wraps and does not stop at
// 65535.
void S_COPROC_vBuildSingleBeamWKPing(MULTI_TX* pMultiTxLE, U16 u16FrequencykHz, U8 u8TxCycles,
                                     U32 u32NumberOfSamples, TXPOWER TxPower, U8 u8Bandwidth,
                                     BOOLEAN bNoTransmit) {
    fixedBlock(pMultiTxLE,
               {{3, u16FrequencykHz, u16FrequencykHz, u8TxCycles, TXMODE_DMA, 3, FALSE, TxPower,
                 u32NumberOfSamples & 0xFFFF, 0, bandwidthBits(u8Bandwidth, 2), 239}},
               bNoTransmit);
}

// Gives the same sequence as S_COPROC_vBuildTxSequenceForSingleDown at 200 kHz, except that the
// pulse uses output 1 instead of 0.
void S_COPROC_vBuildTxSequence200kHz(MULTI_TX* pMultiTxLE, U8 u8TxCycles, U32 u32NumberOfSamples,
                                     TXPOWER TxPower, U8 u8Bandwidth, BOOLEAN bNoTransmit) {
    fixedBlock(pMultiTxLE,
               {{0, k200kHz, k200kHz, u8TxCycles, TXMODE_TIMER, 1, TRUE, TxPower, u32NumberOfSamples, 3,
                 bandwidthBits(u8Bandwidth, 0), 253}},
               bNoTransmit);
}

// Since the pulse is disabled, TX_CHANNEL_DISABLED replaces the channel picked from u8Beam. The
// output still follows the beam, 2 for beam 2 and 4 for the others, and cycles and power are
// written as well.
void S_COPROC_vBuildSingleBeamMSSPing455kHzLR(MULTI_TX* pMultiTxLE, U8 u8Beam, U16 u16FrequencykHz,
                                              U8 u8TxCycles, U32 u32NumberOfSamples, TXPOWER TxPower,
                                              U8 u8Bandwidth, BOOLEAN bNoTransmit) {
    // The end frequency 0 disables the pulse: the beam only listens.
    fixedBlock(
        pMultiTxLE,
        {{(U8)(u8Beam == 3 ? 2 : 1), u16FrequencykHz, 0, u8TxCycles, TXMODE_DMA, (U8)(u8Beam == 2 ? 2 : 4),
          TRUE, TxPower, u32NumberOfSamples, 0, bandwidthBits(u8Bandwidth, 2), 235}},
        bNoTransmit);
}

// The channel and the receiver enable byte split the beams differently: beam 3 gets channel 2 and
// 239, beam 2 channel 1 and 251, beam 0 the same as beam 2, beam 1 channel 1 and 239. Unlike the
// MSS builder it passes the start frequency as the end too, so the pulse is not disabled.
void S_COPROC_vBuildSingleBeamSSPing455kHzLR(MULTI_TX* pMultiTxLE, U8 u8Beam, U16 u16FrequencykHz,
                                             U8 u8TxCycles, U32 u32NumberOfSamples, TXPOWER TxPower,
                                             U8 u8Bandwidth, BOOLEAN bNoTransmit) {
    fixedBlock(pMultiTxLE,
               {{(U8)(u8Beam == 3 ? 2 : 1), u16FrequencykHz, u16FrequencykHz, u8TxCycles, TXMODE_DMA, 1,
                 FALSE, TxPower, u32NumberOfSamples, 0, bandwidthBits(u8Bandwidth, 2),
                 (U8)(u8Beam == 0 || u8Beam == 2 ? 251 : 239)}},
               bNoTransmit);
}

// Like the five builders after it, it reads none of its pulse arguments. The caller gets a block
// with a set depth and no sequences, and a log line that names the builder.
void S_COPROC_vBuildTxSequence200kHzParLF(MULTI_TX* pMultiTxLE, U8, U32, TXPOWER, U8, U16, U8, U32, TXPOWER,
                                          U8, BOOLEAN) {
    refuseTogether(pMultiTxLE, "S_COPROC_vBuildTxSequence200kHzParLF");
}

void S_COPROC_vBuildTxSequence200kHzParWKFrequency(MULTI_TX* pMultiTxLE, U8, U32, TXPOWER, U8, U16, U8, U32,
                                                   TXPOWER, U8, BOOLEAN) {
    refuseTogether(pMultiTxLE, "S_COPROC_vBuildTxSequence200kHzParWKFrequency");
}

// The refusal covers the whole block: the 200 kHz pulse, which would take its turn alone, is not
// built either.
void S_COPROC_vBuildTxSequence200kHzAlt455kHzParWKFrequency(MULTI_TX* pMultiTxLE, U8, U32, TXPOWER, U8, U16,
                                                            U8, U32, TXPOWER, U8, U8, U32, TXPOWER, U8,
                                                            BOOLEAN) {
    refuseTogether(pMultiTxLE, "S_COPROC_vBuildTxSequence200kHzAlt455kHzParWKFrequency");
}

void S_COPROC_vBuildTxSequence200kHzAlt83And50kHzParWKFrequency(MULTI_TX* pMultiTxLE, U8, U32, TXPOWER, U8,
                                                                U16, U8, U32, TXPOWER, U8, U16, U8, U32,
                                                                TXPOWER, U8, BOOLEAN) {
    refuseTogether(pMultiTxLE, "S_COPROC_vBuildTxSequence200kHzAlt83And50kHzParWKFrequency");
}

void S_COPROC_vBuildTxSequence200kHzParHighFrequency(MULTI_TX* pMultiTxLE, U8, U32, TXPOWER, U8, U16, U8, U32,
                                                     TXPOWER, U8, BOOLEAN) {
    refuseTogether(pMultiTxLE, "S_COPROC_vBuildTxSequence200kHzParHighFrequency");
}

// The alternating LF pulse is dropped with the rest. A caller that wants it with 200 kHz alone can
// use S_COPROC_vBuildTxSequence200kHzAltLF, which gives each pulse its own sequence.
void S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequency(MULTI_TX* pMultiTxLE, U8, U32, TXPOWER, U8, U16, U8,
                                                          U32, TXPOWER, U8, U16, U8, U32, TXPOWER, U8,
                                                          BOOLEAN) {
    refuseTogether(pMultiTxLE, "S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequency");
}

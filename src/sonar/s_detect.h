#pragma once
// Transducer detection at start-up: a few test pings on the coprocessor, counted as successes when
// the echo stands far enough above the noise.

#include "runtime/types.h"

// Whether a transducer is attached. FALSE with the fake-transducer switch and when the
// coprocessor's data device is missing; TRUE at once for a transducer other than the default
// one. Otherwise pings up to ten times (more than five must succeed), writing "DET1" to "DET5".
// Uses gpu8NonCachedDataBlock: call it only while no other task talks to the coprocessor.
BOOLEAN S_DETECT_bTransducerConnected(void);

// One test ping's reply of s32Received bytes (negative: nothing received): noise N and energy E
// are the integer means of channel 0's noise samples (at most 256) and receive samples (at most
// 32), over the bytes received; *ps32Value = ((E - N) * 90) / 256. TRUE when E - N reaches
// s32Threshold. FALSE, with value 0, for a reply too short to hold the echoed sequence.
BOOLEAN S_DETECT_bEvaluateTestPing(const U8* pau8Reply, S32 s32Received, S32 s32Threshold, S32* ps32Energy,
                                   S32* ps32Noise, S32* ps32Value);

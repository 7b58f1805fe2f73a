#pragma once
// Transducer detection (stand-in until the sonar is built: no test transmissions yet).

#include "runtime/types.h"

// Whether a transducer is attached: never with the fake-transducer switch; otherwise only when
// the simulated coprocessor is asked for (TESSIX_SONAR=sim), which answers as one would.
BOOLEAN S_DETECT_bTransducerConnected(void);

#include "sonar/s_detect.h"

#include <stdlib.h>
#include <string.h>

#include "runtime/l_log.h"

BOOLEAN S_DETECT_bTransducerConnected(void) {
    if (opt_fake_transducer) return FALSE;
    const char* sonar = getenv("TESSIX_SONAR");
    return sonar && !strcmp(sonar, "sim");
}

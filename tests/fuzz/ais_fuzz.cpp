// AIS sentences from the air: the decoder's sentence checks, fragment assembly, bit fields and
// pool, then the closest-approach values and the collision rule over whatever it kept.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea_ais.h"

namespace {

bool init() {
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), 7000000, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), 1100000, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("ISOG"), 5.0f, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 33.0f, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("SCPA"), 1.0f, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("STCP"), 600, P_NORMAL);
    return true;
}

void check(const AISPOOL& pool) {
    if (pool.NumOfTargets > AIS_MAX_TARGETS) abort();
    for (U32 i = 0; i < AIS_MAX_TARGETS; i++) {
        const aisTargetINFO& t = pool.TargetStruct[i].aisInfo;
        if ((i < pool.NumOfTargets) != (t.validTarget != 0)) abort();
        if (!memchr(t.Name, 0, sizeof t.Name) || !memchr(t.CallSign, 0, sizeof t.CallSign) ||
            !memchr(t.Destination, 0, sizeof t.Destination))
            abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    memset(&s_aAisDB, 0, sizeof s_aAisDB);
    ais_InitStruct(&s_aAisDB);
    // The whole input as one armoured payload, its first byte choosing the fill bits.
    if (size > 0) {
        AIS_MESSAGE m;
        U_AIS_u32DecodePayload(reinterpret_cast<const char*>(data) + 1, (U32)(size - 1), data[0] % 8, &m);
    }
    // Then line by line as sentences, one second apart.
    const std::string text(reinterpret_cast<const char*>(data), size);
    U32 time = 1000;
    size_t start = 0;
    L_MUTEX_LockWait(RES_AIS_DATA);
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        U32 number = 0, count = 0;
        if (ais_DecodeVDM(&s_aAisDB, &number, &count, line.c_str(), &time) == AIS_STATUS_OK)
            T_NMEA_vAisCalculateCollisionValue();
        check(s_aAisDB);
        time++;
        start = end + 1;
    }
    ais_DeviceInfo* p = nullptr;
    for (U32 i = 0; T_NMEA_bScanAisPoints(i, &p); i++) T_NMEA_bAisHasAlarm(p);
    if (s_aAisDB.NumOfTargets > 0) ais_RemoveTarget(&s_aAisDB, data[0] % s_aAisDB.NumOfTargets);
    check(s_aAisDB);
    L_MUTEX_Unlock(RES_AIS_DATA);
    return 0;
}

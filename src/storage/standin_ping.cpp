#include "storage/standin_ping.h"

#include "runtime/h_database.h"

BOOLEAN T_MMC_bOpenPlaybackFile(const char*, const char*) {
    return TRUE;
}

void T_MMC_vCleanupDatabaseAfterPlayback(void) {
    static const FOURCHARID kKeys[] = {FCC("ILAT"), FCC("ILON"), FCC("ILTD"), FCC("ILND"),
                                       FCC("IHDG"), FCC("IDTM"), FCC("ISOG"), FCC("ISPD")};
    for (FOURCHARID k : kKeys) H_DATABASE_vDeleteEntry(k);
}

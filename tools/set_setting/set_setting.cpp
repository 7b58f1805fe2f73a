// Stores persistent settings in the data directory ($TESSIX_CWD) as the settings task would, for a
// unit that is not running: set_setting KEY VALUE [KEY VALUE ...]. Values are decimal or 0x-hex.
// A PC run gets a serial number this way ("SENU"), and with it the shop demonstration.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/h_database.h"
#include "runtime/h_nvram.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0 || !getenv("TESSIX_CWD")) {
        fprintf(stderr, "usage: TESSIX_CWD=<data folder> set_setting KEY VALUE [KEY VALUE ...]\n");
        return 1;
    }
    if (H_NVRAM_eInit() == STATE_HARDWARE_FAILURE) {
        fprintf(stderr, "the data folder cannot be used\n");
        return 1;
    }
    NVR_ENTRY version;
    if (!H_NVRAM_bReadUnitHeaderEntry(0, &version) || version.data.u32Val != NVR_VERSION) {
        const NVR_ENTRY e = {FCC("NVER"), DB_dbFromU32(NVR_VERSION)};
        H_NVRAM_bWriteFCID(&e);
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* k = argv[i];
        char* end;
        const unsigned long v = strtoul(argv[i + 1], &end, 0);
        if (strlen(k) != 4 || *end) {
            fprintf(stderr, "bad pair %s %s\n", k, argv[i + 1]);
            return 1;
        }
        const NVR_ENTRY e = {MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), DB_dbFromU32((U32)v)};
        if (!H_NVRAM_bWriteFCID(&e)) {
            fprintf(stderr, "%s is not a persistent setting\n", k);
            return 1;
        }
    }
    return H_NVRAM_vFlashWriteBack() ? 0 : 1;
}

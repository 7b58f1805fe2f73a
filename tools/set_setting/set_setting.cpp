// Stores persistent settings in the data directory ($TESSIX_CWD) as the settings task would, for a
// unit that is not running: set_setting KEY [VALUE] [KEY [VALUE] ...]. Values are decimal (a
// negative one in two's complement), 0x-hex, or with a decimal point a float's bits (the settings
// that hold a measure); a key without a value prints the stored 32 bits in decimal ("SENU 12345",
// or "SENU not stored" and status 1). A PC run gets its serial number this way ("SENU").

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/h_database.h"
#include "runtime/h_nvram.h"

namespace {

bool isValue(const char* s) {
    if (*s == '-' || *s == '+') s++;
    if (*s == '.') s++;
    return isdigit((unsigned char)*s);
}

// The 32 bits a value stands for; false when it is not a number.
bool parseValue(const char* s, U32* pBits) {
    char* end;
    if (strchr(s, '.')) {
        const float f = strtof(s, &end);
        memcpy(pBits, &f, sizeof f);
    } else if (*s == '-') {
        *pBits = (U32)(S32)strtol(s, &end, 0);
    } else {
        *pBits = (U32)strtoul(s, &end, 0);
    }
    return end != s && !*end;
}

bool isHeaderKey(FOURCHARID k) {
    for (FOURCHARID h : H_NVRAM_UnitHeaderKeys)
        if (h == k) return true;
    return false;
}

FOURCHARID keyOf(const char* k) {
    return MAKE_FOURCHARID(k[0], k[1], k[2], k[3]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !getenv("TESSIX_CWD")) {
        fprintf(stderr, "usage: TESSIX_CWD=<data folder> set_setting KEY [VALUE] [KEY [VALUE] ...]\n");
        return 1;
    }
    if (H_NVRAM_eInit() == STATE_HARDWARE_FAILURE) {
        fprintf(stderr, "the data folder cannot be used\n");
        return 1;
    }
    NVR_ENTRY version;
    const bool bVersioned = H_NVRAM_bReadUnitHeaderEntry(0, &version) && version.data.u32Val == NVR_VERSION;
    // The unit's first start writes the factory defaults over everything but the unit header; the
    // start-up marks that start done with "SQCD".
    NVR_ENTRY started = {FCC("SQCD"), DB_dbFromU32(0)};
    const bool bStartedBefore = H_NVRAM_bGetItemByID(&started);
    int status = 0;
    bool bWarned = false;
    for (int i = 1; i < argc; i++) {
        const char* k = argv[i];
        if (strlen(k) != 4) {
            fprintf(stderr, "bad key %s\n", k);
            return 1;
        }
        if (i + 1 >= argc || !isValue(argv[i + 1])) {
            NVR_ENTRY e = {keyOf(k), DB_dbFromU32(0)};
            if (H_NVRAM_bGetItemByID(&e)) {
                printf("%s %lu\n", k, (unsigned long)e.data.u32Val);
            } else {
                printf("%s not stored\n", k);
                status = 1;
            }
            continue;
        }
        const char* value = argv[++i];
        U32 v;
        if (!parseValue(value, &v)) {
            fprintf(stderr, "bad value %s for %s\n", value, k);
            return 1;
        }
        if (!bVersioned) {
            const NVR_ENTRY nver = {FCC("NVER"), DB_dbFromU32(NVR_VERSION)};
            H_NVRAM_bWriteFCID(&nver);
        }
        const NVR_ENTRY e = {keyOf(k), DB_dbFromU32(v)};
        if (!H_NVRAM_bWriteFCID(&e)) {
            fprintf(stderr, "%s is not a persistent setting\n", k);
            return 1;
        }
        if (!bStartedBefore && !isHeaderKey(e.id) && !bWarned) {
            fprintf(stderr,
                    "note: this data folder has not had its first start yet, which sets every setting "
                    "but the unit header (serial number, model, ...) to its factory default\n");
            bWarned = true;
        }
    }
    return H_NVRAM_vFlashWriteBack() ? status : 1;
}

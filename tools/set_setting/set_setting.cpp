// Stores persistent settings in the data directory ($TESSIX_CWD) as the settings task would, for a
// unit that is not running: set_setting KEY [VALUE] [KEY [VALUE] ...]. Values are decimal (a
// negative one in two's complement), 0x-hex, or with a decimal point a float's bits (the settings
// that hold a measure); a key without a value prints the stored 32 bits in decimal ("SENU 12345",
// or "SENU not stored" and status 1). A PC run gets its serial number this way ("SENU").
//
// While the next start would restore the factory defaults, a setting is not stored: the tool says
// so and ends with status 2, after storing the rest. The unit header (serial number, model, ...),
// which a restore keeps, is always stored. Which settings a restore changes is up to each task, so
// every one outside the header counts as lost.

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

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

bool stored(const char* k, U32* pValue = nullptr) {
    NVR_ENTRY e = {keyOf(k), DB_dbFromU32(0)};
    if (!H_NVRAM_bGetItemByID(&e)) return false;
    if (pValue) *pValue = e.data.u32Val;
    return true;
}

// Why the next start restores the factory defaults over the stored settings, or nullptr. The
// start-up restores them when the store holds no "SQCD" (no run of this folder has saved its
// settings yet: at power-off by POWER held, or by the save every 10 minutes) and when a restore is
// pending ("SSRD", set by a language mode change or the PC link's wipe).
const char* nextStartRestores() {
    U32 pending = 0;
    if (!stored("SQCD"))
        return "as no run of it has saved its settings yet (a run saves them when POWER is held to switch "
               "it off, and every 10 minutes)";
    if (stored("SSRD", &pending) && pending) return "as a restore of the factory defaults is pending";
    return nullptr;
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
    const char* overwrite = nextStartRestores();
    int status = 0;
    std::string lost;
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
        const NVR_ENTRY e = {keyOf(k), DB_dbFromU32(v)};
        if (!H_NVRAM_bHasSlot(e.id)) {
            fprintf(stderr, "%s is not a persistent setting\n", k);
            return 1;
        }
        if (overwrite && !isHeaderKey(e.id)) {
            lost += lost.empty() ? k : std::string(" ") + k;
            continue;
        }
        if (!bVersioned) {
            const NVR_ENTRY nver = {FCC("NVER"), DB_dbFromU32(NVR_VERSION)};
            H_NVRAM_bWriteFCID(&nver);
        }
        if (!H_NVRAM_bWriteFCID(&e)) {
            fprintf(stderr, "%s cannot be stored\n", k);
            return 1;
        }
    }
    if (!H_NVRAM_vFlashWriteBack()) return 1;
    if (!lost.empty()) {
        fprintf(
            stderr,
            "set_setting: %s not stored: the next start of this data folder restores the factory defaults "
            "over its settings (the unit header, serial number, model, ..., stays), %s\n",
            lost.c_str(), overwrite);
        return 2;
    }
    return status;
}

// Device folders and file-name helpers.

#include "base/u_file.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dd_path.h"
#include "runtime/h_memory.h"
#include "runtime/l_utils.h"

namespace {

// A new block with the formatted text, or none when it would be cut short.
__attribute__((format(printf, 1, 2))) char* psFormatBlock(const char* format, ...) {
    // The block passes to the caller on success; on the failure path it is freed here, so a null
    // result leaves nothing to release.
    char* block = static_cast<char*>(H_MEMORY_pvMalloc(U_FILE_NAME_BLOCK));
    va_list args;
    va_start(args, format);
    int n = vsnprintf(block, U_FILE_NAME_BLOCK, format, args);
    va_end(args);
    // vsnprintf returns the length it wanted without the terminator, so 126 characters is the
    // longest text that fits the 127-byte block.
    if (n < 0 || (U32)n >= U_FILE_NAME_BLOCK) {
        H_MEMORY_vFree(block);
        return nullptr;
    }
    return block;
}

// The folder the unit's tree is placed under on a PC; empty on the unit.
const char* pcRootPrefix() {
    const char* root = getenv("TESSIX_ROOT");
    return root ? root : "";
}

}  // namespace

char* U_FILE_psCreateDeviceName(const char* psDevice, int numUnit) {
    // Yields one character, so numUnit has to be 0 to 9 to give a digit.
    char c = (char)('0' + numUnit);
    if (strcmp(psDevice, "mmc") == 0) {
        char mount[16];
        snprintf(mount, sizeof mount, "/mnt/mmc%1c/", c);
        // The text is copied into the block within this statement, so nothing holds on to the
        // c_str() pointer afterwards.
        return psFormatBlock("%s", DD_PATH_sDevicePath(mount).c_str());
    }
    const char* data = L_UTILS_cpGetPathnamePtr();
    if (strcmp(psDevice, "mvn") == 0) {
        if (numUnit == 0) return psFormatBlock("%s/", data);
        return psFormatBlock("%s/data%1c/", data, c);
    }
    return psFormatBlock("%s/%s%1c/", data, psDevice, c);
}

char* U_FILE_psComposeFileName(const char* psDevice, const char* psFileName) {
    return psFormatBlock("%s%s", psDevice, psFileName);
}

BOOLEAN U_FILE_bCheckExtension(const char* pcFileName, const char* pcExtension) {
    size_t nameLen = strlen(pcFileName);
    size_t extLen = strlen(pcExtension);
    // A name longer than the extension guarantees that tail[-1] lies inside the string. ".gpx"
    // passes for "gpx" (4 > 3), a bare "gpx" does not.
    if (extLen == 0 || nameLen <= extLen) return FALSE;
    const char* tail = pcFileName + nameLen - extLen;
    return tail[-1] == '.' && strcasecmp(tail, pcExtension) == 0;
}

void U_FILE_vAddExtension(char* pcFileName, const char* pcExtension, U32 u32BufferSize) {
    size_t nameLen = strlen(pcFileName);
    size_t extLen = strlen(pcExtension);
    // Counts the dot and the terminator: "track" with "gpx" needs 5 + 1 + 3 + 1 = 10 bytes.
    if (nameLen + 1 + extLen + 1 > u32BufferSize) return;
    pcFileName[nameLen] = '.';
    memcpy(pcFileName + nameLen + 1, pcExtension, extLen + 1);
}

void U_FILE_vIsolateFileName(const char* pcFullName, char* pShortName) {
    const char* slash = strrchr(pcFullName, '/');
    // memmove permits pShortName to be the same buffer as pcFullName. A path ending in "/" gives
    // an empty name.
    memmove(pShortName, slash ? slash + 1 : pcFullName, strlen(slash ? slash + 1 : pcFullName) + 1);
}

void U_FILE_vMarkDeviceName(char* pFileName) {
    // Under TESSIX_ROOT the unit's path follows the prefix, which stays.
    const char* root = pcRootPrefix();
    size_t rootLen = strlen(root);
    char* path = pFileName;
    // The "/" test keeps a prefix "/a/b" from matching "/a/bc/x".
    if (rootLen && strncmp(pFileName, root, rootLen) == 0 && pFileName[rootLen] == '/') path += rootLen;

    if (path[0] != '/') return;
    if (strncmp(path + 1, "mnt", 3) != 0) {
        path[1] = '\0';
        return;
    }
    for (char* p = path + 1; *p; p++) {
        // The first digit after the leading slash ends the path; a "/mnt" path without one stays
        // whole.
        if (isdigit((unsigned char)*p)) {
            p[1] = '\0';
            return;
        }
    }
}

BOOLEAN QZLOG_bRealPath(const char* pcUnitPath, char* pcOut, U32 u32Size) {
    static const char kData[] = "/usr/tessix";
    const size_t n = sizeof kData - 1;
    // The character after the prefix must be "/" or the end, so "/usr/tessix2" is not taken for
    // the data folder.
    if (strncmp(pcUnitPath, kData, n) == 0 && (pcUnitPath[n] == '/' || pcUnitPath[n] == 0)) {
        const int w = snprintf(pcOut, u32Size, "%s%s", L_UTILS_cpGetPathnamePtr(), pcUnitPath + n);
        return w >= 0 && (U32)w < u32Size ? TRUE : FALSE;
    }
    return DD_PATH_cpDevicePath(pcUnitPath, pcOut, u32Size) ? TRUE : FALSE;
}

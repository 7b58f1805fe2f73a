// Local paths and the parser's "FILE:" URLs. Output buffers hold 512 bytes; longer results are cut.
#include <string.h>
#include <strings.h>

#include <initializer_list>

#include "pilotbook/htk_defs.h"

namespace {
// Converts between local paths and protocol URLs by copying into the caller's buffer and then
// swapping separators in place. The output must not be the input buffer, because a prefix written
// first would overwrite the path.
constexpr size_t OUT_SIZE = 512;

void vCopy(char* out, const char* prefix, const char* text) {
    size_t n = 0;
    for (const char* s : {prefix, text})
        for (; s && *s && n < OUT_SIZE - 1; s++) out[n++] = *s;
    out[n] = 0;
}

void vReplace(char* s, char from, char to) {
    for (; *s; s++)
        if (*s == from) *s = to;
}
}  // namespace

UINT32 htk_removeProtocol(const char* url, char* out) {
    if (!url || !out) return HTK_MISSING_ARG;
    const char* s = url;
    for (int i = 0; i < 5 && *s; i++) s++;
    while (*s == '/') s++;
    vCopy(out, nullptr, s);
    return HTK_SUCCESS;
}

UINT32 htk_convertToWindows(const char* url, char* out) {
    const UINT32 rc = htk_removeProtocol(url, out);
    if (rc == HTK_SUCCESS) vReplace(out, '/', '\\');
    return rc;
}

UINT32 htk_addProtocol(const char* path, char* out) {
    if (!path || !out) return HTK_MISSING_ARG;
    vCopy(out, strncasecmp(path, "FILE:", 5) == 0 ? nullptr : "FILE:///", path);
    return HTK_SUCCESS;
}

UINT32 htk_convertToLibWWW(const char* path, char* out) {
    const UINT32 rc = htk_addProtocol(path, out);
    if (rc == HTK_SUCCESS) vReplace(out, '\\', '/');
    return rc;
}

UINT32 htk_getFileName(const char* path, char* out) {
    if (!path || !out) return HTK_MISSING_ARG;
    // A path ending in a separator gives an empty name.
    const char* name = path;
    for (const char* s = path; *s; s++)
        if (*s == '/' || *s == '\\') name = s + 1;
    vCopy(out, nullptr, name);
    return HTK_SUCCESS;
}

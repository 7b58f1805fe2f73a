// URLs and paths from pilot-book pages and chart objects: resolving against a base, local names,
// the toolkit's protocol and file-name helpers.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <initializer_list>
#include <string>

#include "pilotbook/htk_defs.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"

namespace {
bool init() {
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    // Two texts: the URL, then (after the first zero byte) the base.
    const std::string all(reinterpret_cast<const char*>(data), size);
    const size_t zero = all.find('\0');
    const std::string url = all.substr(0, zero);
    const std::string base = zero == std::string::npos ? std::string() : all.substr(zero + 1).c_str();

    for (const char* b : {base.c_str(), static_cast<const char*>(nullptr)}) {
        char* local = HTWWWToLocal(url.c_str(), b);
        if (local) {
            char* back = HTLocalToWWW(local, "file");
            if (!back) __builtin_trap();
            H_MEMORY_vFree(back);
            H_MEMORY_vFree(local);
        }
        char* parsed = HTParse(url.c_str(), b, PARSE_ALL);
        if (parsed) {
            if (!HTURL_isAbsolute(parsed)) __builtin_trap();
            H_MEMORY_vFree(parsed);
        }
    }
    HTBind_getFormat(url.c_str());
    char out[512];
    for (UINT32 (*fn)(const char*, char*) :
         {htk_removeProtocol, htk_convertToWindows, htk_addProtocol, htk_convertToLibWWW, htk_getFileName}) {
        if (fn(url.c_str(), out) != HTK_SUCCESS) __builtin_trap();
        if (strlen(out) >= sizeof out) __builtin_trap();
    }
    return 0;
}

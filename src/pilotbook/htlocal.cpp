// URL helpers over libxml2's URI calls: resolving, and turning "file:" URLs into local names and
// back.
#include <libxml/uri.h>
#include <string.h>
#include <strings.h>

#include "pilotbook/gp3_html.h"
#include "runtime/h_memory.h"

namespace {

// Wraps libxml2's URI calls for the page parser. Names are resolved against an optional base first
// and then tested or taken apart, and results come back as pool copies. libxml2's own strings and
// records are released here before returning, so callers deal with one allocator and free results
// with H_MEMORY_vFree.
char* pcPoolCopy(const char* s) {
    const size_t n = strlen(s);
    auto* p = static_cast<char*>(H_MEMORY_pvMalloc((U32)n + 1));
    if (p) memcpy(p, s, n + 1);
    return p;
}

// The URL resolved; xmlFree'd by the caller. None when it cannot be read.
xmlChar* pxResolve(const char* name, const char* related) {
    if (!name) return nullptr;
    const xmlChar* base = related && *related ? BAD_CAST related : nullptr;
    return base ? xmlBuildURI(BAD_CAST name, base) : xmlStrdup(BAD_CAST name);
}

}  // namespace

BOOLEAN HTURL_isAbsolute(const char* url) {
    if (!url) return FALSE;
    xmlURIPtr uri = xmlParseURI(url);
    // A URL counts as absolute once it has a scheme, whatever follows it.
    const bool abs = uri && uri->scheme && *uri->scheme;
    xmlFreeURI(uri);
    return abs ? TRUE : FALSE;
}

// Null also when the resolved name has no scheme, so a bare "page.htm" without a base is refused.
char* HTParse(const char* name, const char* related, int) {
    xmlChar* full = pxResolve(name, related);
    if (!full) return nullptr;
    char* out = HTURL_isAbsolute((const char*)full) ? pcPoolCopy((const char*)full) : nullptr;
    xmlFree(full);
    return out;
}

char* HTWWWToLocal(const char* url, const char* base) {
    xmlChar* full = pxResolve(url, base);
    if (!full) return nullptr;
    xmlURIPtr uri = xmlParseURI((const char*)full);
    xmlFree(full);
    char* out = nullptr;
    if (uri && uri->scheme && strcasecmp(uri->scheme, "file") == 0 && uri->path &&
        (!uri->server || !*uri->server || strcasecmp(uri->server, "localhost") == 0)) {
        char* path = xmlURIUnescapeString(uri->path, 0, nullptr);
        if (path) out = pcPoolCopy(path);
        xmlFree(path);
    }
    xmlFreeURI(uri);
    return out;
}

char* HTLocalToWWW(const char* local, const char* access) {
    if (!local) return nullptr;
    // A null or empty access means the file scheme.
    const char* acc = access && *access ? access : "file";
    const size_t n = strlen(acc) + 3 + strlen(local) + 1;
    auto* out = static_cast<char*>(H_MEMORY_pvMalloc((U32)n));
    if (!out) return nullptr;
    strcpy(out, acc);
    strcat(out, ":");
    strcat(out, local[0] == '/' ? "//" : "///");
    strcat(out, local);
    return out;
}

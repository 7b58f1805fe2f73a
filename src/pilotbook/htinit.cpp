// The parser library's set-up: suffix bindings, the "local" transport and the "file" access. No
// converters and no presenters: pages are only parsed, never handed to outside viewers.
#include <string.h>
#include <strings.h>

#include "pilotbook/gp3_html.h"

namespace {

struct BINDING {
    const char* suffix;
    const char* representation;
    const char* transfer;
    double quality;
};

// HTBind_getFormat picks the last two rows by position, 7 for an unlisted suffix and 8 for a name
// without one. A new suffix row must go above them, and both indexes must then move along.
const BINDING kBindings[] = {
    {"pbp", "text/html", "8bit", 1.0},     {"htm", "text/html", "8bit", 1.0},
    {"html", "text/html", "8bit", 1.0},    {"jpe", "image/jpeg", "binary", 1.0},
    {"jpeg", "image/jpeg", "binary", 1.0}, {"jpg", "image/jpeg", "binary", 1.0},
    {"txt", "text/plain", "7bit", 0.5},    {"*.*", "www/unknown", "binary", 0.1},
    {"*", "www/unknown", "7bit", 0.5},
};

bool s_bBindings = false;
bool s_bTransport = false;
bool s_bFileProtocol = false;

}  // namespace

void HTFileInit(void) {
    s_bBindings = true;
}
void HTConverterInit(void) {}
void HTPresenterInit(void) {}
void HTTransportInit(void) {
    s_bTransport = true;
}
void HTProtocolInit(void) {
    s_bFileProtocol = true;
}

int HTPresentation_count(void) {
    return 0;
}

BOOLEAN HTProtocol_isRegistered(const char* access) {
    // Both the transport and the protocol must be set up first, in either order. The access name
    // is compared without regard to case.
    return s_bTransport && s_bFileProtocol && access && strcasecmp(access, "file") == 0;
}

const char* HTBind_getFormat(const char* filename) {
    if (!s_bBindings || !filename) return "www/unknown";
    // The directory part is cut off first so that a dot in it is not taken for a suffix:
    // "a.b/readme" has none and gets row 8, while "a.b/page.HTM" matches "htm" and gives
    // "text/html".
    const char* slash = strrchr(filename, '/');
    const char* name = slash ? slash + 1 : filename;
    const char* dot = strrchr(name, '.');
    if (!dot) return kBindings[8].representation;
    for (const BINDING& b : kBindings)
        if (b.suffix[0] != '*' && strcasecmp(dot + 1, b.suffix) == 0) return b.representation;
    return kBindings[7].representation;
}

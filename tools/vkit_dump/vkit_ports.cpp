// The port walk of tools/vkit_dump (see the header). Everything between a recovery point and the
// reads is plain data: no object with a destructor lives there.
#include "vkit_ports.h"

#include <stdarg.h>
#include <string.h>

#include <initializer_list>
#include <memory>

#include "base/gp_navig.h"
#include "chartsource/u_chart_cache.h"
#include "vectorkit/gp2chart.h"
#include "vectorkit/gp_portp.h"

namespace {

// Walks ports-and-services databases and prints what the reader returns for each query, mostly
// with its status. VKIT_bWalkPorts first finds the databases, then for each one opens the table,
// visits its sites, lists the services and runs the queries. Each step is a callback under its own
// recovery call, and one failed read ends the whole walk. Everything shared is in PORTWALK: the
// opened table keeps language, filters and paging positions between calls, so opening must come
// first and the order of queries matters.
constexpr int kMaxDatabases = 8;
// Serves twice: as the length of the service tree's node array and as the deepest nesting vTree
// follows.
constexpr SINT kTreeNodes = 100;
// Ends the paging loops even if a database never reports its last page.
constexpr int kMaxPages = 64;

// One allocation for the whole walk, reused for every database and site. The buffers hold only the
// latest result, so each has to be printed or used before the next call that fills it.
struct PORTWALK {
    S32 slot;
    VKIT_PORTS_OPTIONS o;
    FILE* out;
    UCHAR kinds[kMaxDatabases];
    UINT32 addresses[kMaxDatabases];
    int databases;
    int database;  // the one being walked
    SINT site;     // the site being walked
    BPTABLE t;
    // The site count taken in vOpen with the filters wide open; vQueries uses it as the upper end
    // of the main port codes.
    SINT sites;
    // The result list nearly every query writes into. A loop that still reads it needs a separate
    // buffer for any query it makes.
    BUFFER list;
    PORTSERV tree[kTreeNodes];
    EXTERNALFILENAME_INFO files;
    SERVICEDATA_INFO xf2;
    OTHERDATA_INFO other;
    UC_BUFFER bytes;
    UCHAR text[256];
    UCHAR icon[512];
};

void say(PORTWALK* w, const char* format, ...) {
    if (!w->out) return;
    va_list a;
    va_start(a, format);
    vfprintf(w->out, format, a);
    va_end(a);
}

// Prints at most max bytes and stops at a zero, so a fixed-size field without a terminator can be
// passed. Quotes, backslashes and bytes outside printable ASCII become escapes: E9 prints as \xe9
// and a quote as \x22, which keeps the output plain text.
void sayText(PORTWALK* w, const UCHAR* s, size_t max) {
    say(w, "\"");
    for (size_t i = 0; i < max && s[i]; i++) {
        const UCHAR c = s[i];
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
            say(w, "%c", c);
        else
            say(w, "\\x%02x", c);
    }
    say(w, "\"");
}

// Prints a result list, with the count first brought into the range 0 to BP_BUFFER_VALUES. With
// pairs, Count is the number of pairs and each is a kind and a code: Count 2 with values 1, 12, 0,
// 3 prints " i12 g3". The index test keeps the second value of a pair inside the buffer.
void sayList(PORTWALK* w, const BUFFER& b, bool pairs) {
    const SINT n = b.Count < 0 ? 0 : b.Count > BP_BUFFER_VALUES ? BP_BUFFER_VALUES : b.Count;
    for (SINT i = 0; i < n; i++) {
        if (pairs && 2 * i + 1 < BP_BUFFER_VALUES)
            say(w, " %c%d", b.Buff[2 * i] == 1 ? 'i' : 'g', (int)b.Buff[2 * i + 1]);
        else if (!pairs)
            say(w, " %d", (int)b.Buff[i]);
    }
}

// The databases of the file: those the port-pages directory lists, else the file itself.
void vFind(void* p) {
    PORTWALK* w = static_cast<PORTWALK*>(p);
    PORTPAGESCONTEXT2 pages;
    w->databases = 0;
    if (ch2_LoadPortPagesDirectory(w->slot, &pages) == CH2_SUCCESS) {
        UINT32 a;
        // The room left is tested before the next address is fetched, so at most eight databases
        // are kept. The first call passes 1, later ones 0.
        for (SINT first = 1; w->databases < kMaxDatabases && ch2_GetPortPagesAddress(&pages, &a, first) == CH2_SUCCESS;
             first = 0) {
            w->kinds[w->databases] = 2;
            w->addresses[w->databases++] = a;
        }
    }
    // Covers both a file without a port-pages directory and one whose directory yields no address.
    // The file is then walked as a single database at address 0, with kind 3 instead of 2.
    if (w->databases == 0) {
        w->kinds[0] = 3;
        w->addresses[0] = 0;
        w->databases = 1;
    }
}

// Opens the current database and leaves the table ready for the site, service and query steps.
// Statuses are printed, not acted on, so the output also shows how the later calls answer when the
// directory did not load.
void vOpen(void* p) {
    PORTWALK* w = static_cast<PORTWALK*>(p);
    BPTABLE* t = &w->t;
    bp_ResetBPTable(t);
    // The table has to be reset and told the kind and address before its directory is read.
    bp_SetPortPagesStatus(t, w->kinds[w->database], w->addresses[w->database]);
    const ERRORCODE dir = bp_ReadBPTableAddr(t, w->slot);
    say(w, "ports kind %d address 0x%X directory 0x%X\n", w->kinds[w->database], (unsigned)w->addresses[w->database],
        (unsigned)dir);
    ERRORCODE s = bp_GetSupportedLanguage(t, &w->list, 16);
    say(w, "languages 0x%X:", (unsigned)s);
    // Codes, each followed by its name's characters and a 0.
    for (SINT i = 0, n = 0; n < w->list.Count && i < BP_BUFFER_VALUES; n++) {
        say(w, " %d ", (int)w->list.Buff[i++]);
        UCHAR name[64];
        size_t k = 0;
        while (i < BP_BUFFER_VALUES && w->list.Buff[i] != 0) {
            // A name longer than 63 characters is cut, but i still runs on to its 0, so the next
            // code is read from the right place.
            if (k < sizeof name - 1) name[k++] = (UCHAR)w->list.Buff[i];
            i++;
        }
        i++;
        name[k] = 0;
        sayText(w, name, sizeof name);
    }
    say(w, "\n");
    s = bp_GetSupportedGrphMode(t, &w->list, 16);
    say(w, "graphic modes 0x%X:", (unsigned)s);
    sayList(w, w->list, false);
    say(w, "\n");
    // Takes the first graphic mode offered. With no table or an empty list there is no value to
    // use, and the mode is left as it was.
    if (s != BP_NO_TABLE && w->list.Count > 0) bp_SetGrphMode(t, w->list.Buff[0]);
    s = bp_SetLanguage(t, w->o.iLanguage);
    say(w, "language %d 0x%X\n", w->o.iLanguage, (unsigned)s);
    // The line above reports the language asked for; if the database lacks it, the walk goes on in
    // language 1.
    if (s == BP_NO_LANGUAGE) bp_SetLanguage(t, 1);
    bp_SetSiteFilters(t, GENERIC_SITE, ALL_SITES, nullptr);
    w->sites = 0;
    s = bp_GetPortsNumber(t, &w->sites);
    // Starting at 0 gives defined output if the range calls, whose statuses are not checked, store
    // nothing.
    DOUBLE all = 0, icons = 0;
    bp_GetMaxSiteRange(t, &all, 1);
    bp_GetMaxIconsRange(t, &icons);
    say(w, "sites %d 0x%X ranges %.6f %.6f\n", (int)w->sites, (unsigned)s, all, icons);
}

// Prints a node and its brothers in a loop and recurses only into children, in brackets. Group 3
// holding items 12 and 14 prints " g3 ( i12 i14 )".
void vTree(PORTWALK* w, const PORTSERV* n, int depth) {
    for (; n && depth < kTreeNodes; n = n->Brothers) {
        say(w, " %c%d", n->ServType == 1 ? 'i' : 'g', (int)n->ServCode);
        if (n->Children) {
            say(w, " (");
            vTree(w, n->Children, depth + 1);
            say(w, " )");
        }
    }
}

// The type tag decides which member of the value is read, and ids are read as unsigned numbers.
// Any type not named here is taken as text.
void vOtherValue(PORTWALK* w, const OTHERDATA& o) {
    switch (o.AttributeType) {
        case ATTRIB_FLOAT: say(w, "float %.6f", o.AttribValue.Float); break;
        case ATTRIB_INTEGER: say(w, "integer %d", (int)o.AttribValue.SignedInteger); break;
        case ATTRIB_UNSIGNED: say(w, "unsigned %u", (unsigned)o.AttribValue.UnSignedInteger); break;
        case ATTRIB_IDNUMBER: say(w, "id %u", (unsigned)o.AttribValue.UnSignedInteger); break;
        default:
            say(w, "string ");
            sayText(w, o.AttribValue.String, sizeof o.AttribValue.String);
    }
}

// Prints one site: a heading line with its basic data, then service tree, files, XF2 entities,
// other data and station data. A value that cannot be had is mostly left out of the heading
// instead of ending the visit.
void vSite(void* p) {
    PORTWALK* w = static_cast<PORTWALK*>(p);
    BPTABLE* t = &w->t;
    const SINT k = w->site;
    SITE_QUALIFIER q = VOID_QUALIFIER;
    const ERRORCODE qs = bp_GetSiteQualifier(t, k, &q);
    // Cleared so that a failed name call prints an empty text and its status.
    UCHAR name[64] = {0};
    const ERRORCODE ns = bp_GetPortName(t, k, name, sizeof name);
    say(w, "site %d qualifier %d 0x%X name ", (int)k, (int)q, (unsigned)qs);
    sayText(w, name, sizeof name);
    say(w, " 0x%X", (unsigned)ns);
    SLONG xy[2] = {0, 0}, icon[2] = {0, 0};
    if (!BP_bIsError(bp_GetPortCoord(t, k, xy))) {
        POINT m = {xy[0], xy[1]};
        POSITION d = {0, 0};
        nv_MeterToDegr(&m, &d);
        say(w, " at %d %d lat %.6f lon %.6f", (int)xy[0], (int)xy[1], d.lat, d.lon);
    }
    if (!BP_bIsError(bp_GetPortIconCoord(t, k, icon))) say(w, " icon %d %d", (int)icon[0], (int)icon[1]);
    SINT main = 0;
    const ERRORCODE ms = bp_GetMainPort(t, k, &main);
    if (ms == BP_SUCCESS) say(w, " main %d", (int)main);
    UINT header = 0;
    if (!BP_bIsError(bp_GetPortFlag(t, k, &header))) say(w, " header 0x%X", header);
    SINT services = 0;
    if (!BP_bIsError(bp_GetPortNumItems(t, k, &services))) say(w, " services %d", (int)services);
    say(w, "\n");
    // The heading line is complete by now. A site whose qualifier cannot be read gets no details.
    if (BP_bIsError(qs)) return;
    ERRORCODE s = bp_GetPortBPServices(t, k, w->tree, kTreeNodes);
    if (!BP_bIsError(s) && s != BP_NO_SERVICES) {
        say(w, " tree 0x%X:", (unsigned)s);
        // Starts at the children of the first node, so that root node is not printed itself.
        vTree(w, w->tree[0].Children, 0);
        say(w, "\n");
        if (bp_GetPortPrincipalServices(w->tree, &w->list, 50) != BP_NO_SUBENTRIES) {
            for (SINT i = 0; i < w->list.Count && i < 50; i++) {
                // The subservices go into a local buffer because the loop is still reading the
                // principal services from w->list.
                BUFFER sub;
                const SINT kind = w->list.Buff[2 * i], code = w->list.Buff[2 * i + 1];
                if (bp_GetPortSubServices(w->tree, kind, code, &sub, 50) == BP_SUCCESS) {
                    say(w, " under %c%d:", kind == 1 ? 'i' : 'g', (int)code);
                    sayList(w, sub, true);
                    say(w, "\n");
                }
            }
        }
    }
    // The first call passes 1, the following ones 0. BP_MORE means this entry is valid and another
    // follows, BP_SUCCESS that it is the last, so the entry is printed before the status decides
    // whether to go on.
    s = bp_GetExternFileName(t, k, 1, &w->files);
    for (int n = 0; n < w->o.iMaxEntries && (s == BP_MORE || s == BP_SUCCESS); n++) {
        say(w, " file ");
        sayText(w, w->files.ExtFileName, sizeof w->files.ExtFileName);
        say(w, "\n");
        if (s != BP_MORE) break;
        s = bp_GetExternFileName(t, k, 0, &w->files);
    }
    // s still holds the status that ended the loop, so an error from the first call or from a
    // later one is reported here.
    if (BP_bIsError(s)) say(w, " file 0x%X\n", (unsigned)s);
    s = bp_GetXF2ServiceData(t, k, 0, 1, &w->xf2);
    for (int n = 0; n < w->o.iMaxEntries && (s == BP_MORE || s == BP_SUCCESS); n++) {
        const SERVICE_DATA& d = w->xf2.ServiceData;
        // One answer can carry several entities; their number comes from the data and is held to
        // the array's BP_XF2_ENTITIES.
        for (UINT32 i = 0; i < d.uNoOfEntites && i < (UINT32)BP_XF2_ENTITIES; i++) {
            say(w, " xf2 %u %u ", (unsigned)d.XF2Data[i].S57Code, (unsigned)d.XF2Data[i].UniqueID);
            sayText(w, d.XF2Data[i].FileName, sizeof d.XF2Data[i].FileName);
            say(w, "\n");
        }
        if (s != BP_MORE) break;
        s = bp_GetXF2ServiceData(t, k, 0, 0, &w->xf2);
    }
    if (BP_bIsError(s)) say(w, " xf2 0x%X\n", (unsigned)s);
    // The photo search's object code.
    if (bp_GetXF2ServiceData(t, k, 215, 1, &w->xf2) == BP_SUCCESS && w->xf2.ServiceData.uNoOfEntites > 0)
        say(w, " photo %u\n", (unsigned)w->xf2.ServiceData.XF2Data[0].UniqueID);
    // The structure is reused from site to site; clearing it keeps the previous site's name and
    // field cursor out of this search.
    memset(&w->other, 0, sizeof w->other);
    s = bp_GetOtherData(t, k, 1, &w->other);
    for (int n = 0; n < w->o.iMaxEntries && s != BP_NO_MORE && s != BP_NO_DATA && !BP_bIsError(s); n++) {
        // Skips just one case: a later call that succeeded with no field under the cursor and no
        // name stored, that is, one that brought nothing new.
        if (w->other.FieldCursor != BP_NO_FIELD || s != BP_SUCCESS || n == 0 || w->other.OtherData.AttributeName[0]) {
            say(w, " other ");
            sayText(w, w->other.OtherData.AttributeName, sizeof w->other.OtherData.AttributeName);
            say(w, " 0x%X ", (unsigned)s);
            vOtherValue(w, w->other.OtherData);
            say(w, "\n");
        }
        // Erased before the next call, so that an empty name afterwards shows that the call stored
        // none. Without this the test above would see the old name.
        w->other.OtherData.AttributeName[0] = 0;
        s = bp_GetOtherData(t, k, 0, &w->other);
    }
    if (BP_bIsError(s)) say(w, " other 0x%X\n", (unsigned)s);
    OTHERDATA tel;
    if (bp_GetOtherDataByName(t, k, (UCHAR*)"Tel.", &tel) == BP_SUCCESS) {
        say(w, " tel ");
        sayText(w, tel.AttribValue.String, sizeof tel.AttribValue.String);
        say(w, "\n");
    }
    SINT item = 0;
    UINT32 d = 0;
    for (const SINT table : {BP_TAB_TIDE_STATIONS, BP_TAB_CURRENT_STATIONS}) {
        // Three steps have to succeed for station data: the table's item id, the site's entry for
        // that item, and a non-zero reference in d. Otherwise the site has nothing to print for
        // this table.
        if (bp_GetItemId(t, table, &item) != BP_SUCCESS || bp_CheckPortDataService(t, k, item, &d) != BP_SUCCESS || !d)
            continue;
        SINT length = 0;
        s = bp_GetPortServiceData(t, item, d, &length, &w->bytes, 64);
        say(w, " station %d 0x%X length %d\n", (int)table, (unsigned)s, (int)length);
    }
}

// Prints the services of the whole database: the principal ones, then every group (kind 0) and
// item (kind 1) with token, text and icon, then the common data.
void vServices(void* p) {
    PORTWALK* w = static_cast<PORTWALK*>(p);
    BPTABLE* t = &w->t;
    ERRORCODE s = bp_GetAllPrincipalServices(t, &w->list, 256);
    say(w, "principal services 0x%X:", (unsigned)s);
    sayList(w, w->list, true);
    say(w, "\n");
    for (const SINT kind : {0, 1}) {
        for (SINT j = 1; j <= w->o.iMaxEntries; j++) {
            SINT token = 0, icon = 0;
            // Codes are tried upwards from 1, and the first without a token ends the kind.
            // iMaxEntries limits the loop if that never happens.
            if (bp_GetTokenCode(t, kind, j, &token) != BP_SUCCESS) break;
            bp_GetIconCode(t, kind, j, &icon);
            s = bp_GetToken(t, kind, j, w->text, sizeof w->text);
            say(w, "%s %d token %d icon %d 0x%X ", kind ? "item" : "group", (int)j, (int)token, (int)icon, (unsigned)s);
            sayText(w, w->text, sizeof w->text);
            // Lends the shared icon buffer and its length to the call. Only the id and size are
            // printed, not the icon's bytes.
            BP_ICON ic = {0, 0, w->icon, (SINT)sizeof w->icon};
            s = bp_GetIcon(t, kind, j, &ic);
            say(w, " icon 0x%X id %d size %d", (unsigned)s, (int)ic.IconId, (int)ic.IconSize);
            // Only groups have subservices to list.
            if (kind == 0) {
                BUFFER sub;
                s = bp_GetAllSubServices(t, 0, j, &sub, 256);
                say(w, " sub 0x%X:", (unsigned)s);
                sayList(w, sub, true);
            }
            say(w, "\n");
        }
    }
    for (const SINT id : {1, 2, 3}) {
        s = bp_GetCommonData(t, id, &w->bytes, 16);
        // The three ids are simply tried; one that is absent prints nothing.
        if (s == BP_SUCCESS) say(w, "common %d bytes %d\n", (int)id, (int)w->bytes.Count);
    }
}

// The name-index pages forward to the wrap and backward, and the queries asked for.
void vQueries(void* p) {
    PORTWALK* w = static_cast<PORTWALK*>(p);
    BPTABLE* t = &w->t;
    const SINT max = w->o.iMaxEntries;
    // Filters stay in the table until they are set again, so the walk by name starts by opening
    // them to all sites.
    bp_SetSiteFilters(t, GENERIC_SITE, ALL_SITES, nullptr);
    // The third-last kind of argument here is the move: 0 takes the first page, 2 the next, 1 the
    // last and 3 the one before.
    ERRORCODE s = bp_GetSiteCodesByNameIdx(t, 0, &w->list, max);
    say(w, "by name 0x%X:", (unsigned)s);
    for (int n = 0; n < kMaxPages && !BP_bIsError(s) && w->list.Count > 0; n++) {
        sayList(w, w->list, false);
        // The index wraps round. When the next page would start where the first one did, all pages
        // have been seen.
        if (t->WalkNameInd.NextIdx == t->WalkNameInd.FirstIdx) break;
        s = bp_GetSiteCodesByNameIdx(t, 2, &w->list, max);
    }
    say(w, "\n");
    s = bp_GetSiteCodesByNameIdx(t, 1, &w->list, max);
    say(w, "last page 0x%X:", (unsigned)s);
    sayList(w, w->list, false);
    say(w, "\n");
    // Moving back is relative to the page just read, so it is tried only if the last page could be
    // read.
    if (!BP_bIsError(s)) {
        s = bp_GetSiteCodesByNameIdx(t, 3, &w->list, max);
        say(w, "page before 0x%X:", (unsigned)s);
        sayList(w, w->list, false);
        say(w, "\n");
    }
    for (const SITE_QUALIFIER q : {PORT, TOWN, TIDE_STATION}) {
        for (const SITE_TYPE type : {PRIMARY_SITES, SECONDARY_SITES}) {
            SINT n = 0;
            bp_SetSiteFilters(t, q, type, nullptr);
            s = bp_GetPortsNumber(t, &n);
            say(w, "count %d %d 0x%X %d\n", (int)q, (int)type, (unsigned)s, (int)n);
        }
    }
    // The counting loop leaves the filter on secondary tide stations. It has to be opened again,
    // or the queries below would see only those sites.
    bp_SetSiteFilters(t, GENERIC_SITE, ALL_SITES, nullptr);
    for (SINT main = 1; main <= w->sites && main <= max; main++) {
        UINT32 range[2];
        // Only the first page is asked for, so BP_MORE is printed as a status and not followed up.
        s = bp_GetSecondaryPortCodesByMainPortCode(t, main, range, 1, &w->list, max);
        if (s == BP_SUCCESS || s == BP_MORE) {
            say(w, "secondary of %d 0x%X:", (int)main, (unsigned)s);
            sayList(w, w->list, false);
            say(w, "\n");
        }
    }
    if (w->o.pcName) {
        UINT32 range[2];
        // The first call passes 1 and sets up range; the later calls pass 0 with the same range to
        // continue from there.
        s = bp_GetPortCodesByName(t, (UCHAR*)w->o.pcName, 0, range, 1, &w->list, max);
        say(w, "name ");
        sayText(w, (const UCHAR*)w->o.pcName, 64);
        say(w, " 0x%X:", (unsigned)s);
        for (int n = 0; n < kMaxPages && (s == BP_SUCCESS || s == BP_MORE); n++) {
            sayList(w, w->list, false);
            if (s != BP_MORE) break;
            s = bp_GetPortCodesByName(t, (UCHAR*)w->o.pcName, 0, range, 0, &w->list, max);
        }
        say(w, "\n");
        WALKINFOTABLE walk = {};
        // This walk by name keeps its position in its own zeroed structure, which is tied to the
        // filters before the first page is asked for.
        bp_SetSiteFilters(t, GENERIC_SITE, ALL_SITES, &walk);
        // Asks for the first, next, last and previous page in that order, printing each status
        // without stopping at an error.
        for (const SINT direction : {0, 2, 1, 3}) {
            s = bp_GetSiteCodesByName(t, (UCHAR*)w->o.pcName, 0, &walk, direction, &w->list, max);
            say(w, "name page %d 0x%X:", (int)direction, (unsigned)s);
            sayList(w, w->list, false);
            say(w, "\n");
        }
    }
    // The service queries further down measure from this position too, whether or not --near was
    // given.
    const SLONG here[2] = {w->o.s32NearX, w->o.s32NearY};
    if (w->o.bNear) {
        s = bp_GetClosestPortCodes(t, here[0], here[1], &w->list, 10);
        say(w, "nearest 0x%X:", (unsigned)s);
        for (SINT i = 0; !BP_bIsError(s) && i < w->list.Count && i < 10; i++) {
            SLONG at[2];
            DOUBLE nm = 0;
            // The distance is worked out here from the site's own coordinates; it stays 0 when
            // they cannot be read.
            if (!BP_bIsError(bp_GetPortCoord(t, w->list.Buff[i], at))) bp_LinearDistance(here, at, &nm);
            say(w, " %d %.3f", (int)w->list.Buff[i], nm);
        }
        say(w, "\n");
        s = bp_SmartGetClosestPortCodes(t, here[0], here[1], &w->list, 10);
        say(w, "nearest planar 0x%X:", (unsigned)s);
        sayList(w, w->list, false);
        say(w, "\n");
    }
    if (w->o.bArea) {
        BP_AREA area = {w->o.s32West, w->o.s32South, w->o.s32East, w->o.s32North};
        UINT32 range[2] = {0, 0};
        s = bp_GetPortCodesByArea(t, &area, 1, range, &w->list, max);
        say(w, "area 0x%X:", (unsigned)s);
        for (int n = 0; n < kMaxPages && (s == BP_SUCCESS || s == BP_MORE); n++) {
            sayList(w, w->list, false);
            if (s != BP_MORE) break;
            // The same range array goes back in with the first-call flag at 0, so the search
            // continues instead of starting over.
            s = bp_GetPortCodesByArea(t, &area, 0, range, &w->list, max);
        }
        say(w, "\n");
    }
    // A negative number means no service was asked for.
    if (w->o.iService >= 0) {
        // The item itself is queried first, then the group that holds it.
        for (const SINT kind : {1, 0}) {
            SINT code = w->o.iService;
            if (kind == 0) {
                // The item's parent group.
                BUFFER groups;
                groups.Count = 0;
                // -1 stands for no group found yet. The groups are searched from 1 upwards until
                // one lists the item: if item 12 is in group 3, code becomes 3 and the outer loop
                // ends.
                code = -1;
                for (SINT g = 1; g <= max && code < 0; g++) {
                    if (bp_GetItemsDown(t, g, &groups, 256) == BP_NO_TABLE) break;
                    for (SINT i = 0; i < groups.Count; i++)
                        if (groups.Buff[2 * i + 1] == w->o.iService) code = g;
                    // Emptied between calls so that a call that fills in nothing does not leave
                    // the previous group's items to be matched again.
                    groups.Count = 0;
                }
                // An item that belongs to no group has no group queries to run.
                if (code < 0) continue;
            }
            s = bp_CheckSitesForService(t, kind, code);
            say(w, "service %c%d 0x%X", kind ? 'i' : 'g', (int)code, (unsigned)s);
            s = bp_GetPortCodesByService(t, here[0], here[1], kind, code, &w->list, 10);
            say(w, " nearest 0x%X:", (unsigned)s);
            sayList(w, w->list, false);
            s = bp_SmartGetPortCodesByService(t, here[0], here[1], kind, code, &w->list, 10);
            say(w, " planar 0x%X:", (unsigned)s);
            sayList(w, w->list, false);
            // The second argument picks the end of the name order: 0 for the first page and,
            // below, 1 for the last.
            s = bp_GetAllPortCodesByService(t, 0, kind, code, &w->list, max);
            say(w, " by name 0x%X:", (unsigned)s);
            sayList(w, w->list, false);
            s = bp_GetAllPortCodesByService(t, 1, kind, code, &w->list, max);
            say(w, " last 0x%X:", (unsigned)s);
            sayList(w, w->list, false);
            say(w, "\n");
        }
    }
}

}  // namespace

bool VKIT_bWalkPorts(S32 s32Slot, const VKIT_PORTS_OPTIONS& options, FILE* out) {
    std::unique_ptr<PORTWALK> w(new PORTWALK());
    w->slot = s32Slot;
    w->o = options;
    w->out = out;
    bool whole = U_CHART_CACHE_bRunWithRecovery(vFind, w.get()) != FALSE;
    for (int i = 0; whole && i < w->databases; i++) {
        w->database = i;
        whole = U_CHART_CACHE_bRunWithRecovery(vOpen, w.get()) != FALSE;
        // The number of records comes from the table vOpen has just read, and iMaxSites limits it.
        // Sites are numbered from 1.
        for (SINT k = 1; whole && k <= w->t.SiteDataTab.nrecords && k <= w->o.iMaxSites; k++) {
            w->site = k;
            whole = U_CHART_CACHE_bRunWithRecovery(vSite, w.get()) != FALSE;
        }
        // Services and queries run only after the sites were read without failure, and a failure
        // in either also stops the loop over the databases.
        if (whole) whole = U_CHART_CACHE_bRunWithRecovery(vServices, w.get()) != FALSE;
        if (whole) whole = U_CHART_CACHE_bRunWithRecovery(vQueries, w.get()) != FALSE;
    }
    if (!whole && out) fprintf(out, "read failed: walk abandoned\n");
    return whole;
}

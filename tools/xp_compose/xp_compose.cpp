// The object descriptions' sentences for a reference of their own:
//
//     xp_compose tables    the texts a composer needs, as JSON (ISO 8859-1 bytes as \u00XX)
//     xp_compose render    descriptions from stdin, one a line, to their sentences and detailed lines
//
// A description line: LANG DEPTH MASTER SLAVES LIGHT FOG TOPMARK then its entries, each
// KIND:CODE:TYPE:VALUE with VALUE an integer (enumeration, number, text identifier), a double
// (floating point, %a), a list "count/c1/c2/..." or a string in hexadecimal. For each line render
// prints "S<tab>sentence", a "D<tab>line" per entry (list attributes: per stored code), then "E".

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "vectorkit/gp2chart.h"
#include "vectorkit/xp_descr.h"

namespace {

void vJsonText(const char* s) {
    putchar('"');
    for (const unsigned char* p = (const unsigned char*)s; *p; p++) {
        if (*p == '"' || *p == '\\')
            printf("\\%c", *p);
        else if (*p < 0x20 || *p >= 0x7F)
            printf("\\u%04x", *p);
        else
            putchar(*p);
    }
    putchar('"');
}

// The text getters take no language argument, so xp_SetLanguage has to come before them in each
// pass. Storage types and unit labels are printed once, after the last pass.
void vTables() {
    printf("{\"languages\": [");
    for (int lang = 0; lang < 5; lang++) {
        xp_SetLanguage(lang);
        printf(lang ? ",\n{" : "\n{");
        printf("\"words\": [");
        // Word numbers start at 1, so element 0 of the JSON array is word 1; the arrays below
        // start at 0 and their index is the code itself.
        for (int n = 1; n <= XP_WORDS; n++) {
            if (n > 1) putchar(',');
            vJsonText(xp_GetLangString(n));
        }
        printf("],\n\"short\": [");
        for (int c = 0; c < 256; c++) {
            if (c) putchar(',');
            vJsonText(xp_ch2_GetS57CodeTextShortDescription(c));
        }
        printf("],\n\"attribute_names\": [");
        for (int c = 0; c < 256; c++) {
            if (c) putchar(',');
            vJsonText(xp_GetExtendS57AttributeEncodingText(c));
        }
        printf("],\n\"system_ids\": [");
        for (int id = 0; id <= 8; id++) {
            if (id) putchar(',');
            vJsonText(xp_ch2_GetResourceTextSystem(id));
        }
        printf("],\n\"entries\": {\"2\": ");
        vJsonText(xp_GetLangSystemTextResourcesString(2));
        printf(", \"3\": ");
        vJsonText(xp_GetLangSystemTextResourcesString(3));
        printf(", \"1408\": ");
        vJsonText(xp_GetLangSystemTextResourcesString(1408));
        printf("},\n\"enums\": {");
        // Pairs without a text are skipped, so the loop counters cannot tell whether a comma is
        // due; this flag can.
        bool first = true;
        for (int a = 0; a < 300; a++) {
            for (int v = 0; v < 256; v++) {
                const char* t = xp_ch2_GetAttributeEnumText(a, v);
                if (!t) continue;
                printf(first ? "\"%d/%d\": " : ", \"%d/%d\": ", a, v);
                vJsonText(t);
                first = false;
            }
        }
        printf("}}");
    }
    printf("],\n\"storage\": {");
    for (int c = 0; c < 300; c++) {
        const char s = ch2_GetAttributeStorageType(c);
        // A zero storage type prints as '?', since %c would put a NUL byte into the JSON.
        printf(c ? ", \"%d\": \"%c\"" : "\"%d\": \"%c\"", c, s ? s : '?');
    }
    printf("},\n\"unit_labels\": [");
    for (int u = 0; u < XP_UNIT_LABELS; u++) {
        if (u) putchar(',');
        vJsonText(xp_GetsPlUnitLabel(u));
    }
    printf("]}\n");
}

// One entry KIND:CODE:TYPE:VALUE; false when malformed.
bool bEntry(const char* s, XP_OBJ_DESCR* d) {
    unsigned kind, code, type;
    int used = 0;
    // %n is not counted in sscanf's result, hence 3. For "1:75:2:4" used becomes 7 and value
    // points at "4". The room in d is tested before anything is stored.
    if (sscanf(s, "%u:%u:%u:%n", &kind, &code, &type, &used) != 3 || d->iMaxLines >= XP_MAX_ENTRIES) return false;
    const char* value = s + used;
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = (UCHAR)type;
    XP_ATTRIB_VALUE& u = v.unAttributeValue;
    switch (type) {
        case CH2_ATTR_FLOAT: u.fFloat = strtod(value, nullptr); break;
        case CH2_ATTR_LIST: {
            char* end;
            u.sList.iNoInList = (SINT)strtol(value, &end, 10);
            // Each strtol leaves end on the next slash: "3/10/11/12" gives count 3, then codes 10,
            // 11 and 12. The count is taken from the text, not from the codes read.
            for (int i = 0; *end == '/' && i < XP_MAX_VALUES; i++) u.sList.ucAttributeListValue[i] = (UCHAR)strtol(end + 1, &end, 10);
            break;
        }
        case CH2_ATTR_STRING: {
            // Two digits make a byte, so "4142" has length 2 and becomes "AB".
            const size_t n = strlen(value) / 2;
            u.sString.iNoOfCharsInString = (SINT)n;
            for (size_t i = 0; i < n && i < XP_MAX_VALUES; i++) {
                unsigned b;
                sscanf(value + 2 * i, "%2x", &b);
                u.sString.cString[i] = (char)b;
            }
            break;
        }
        case CH2_ATTR_ENUM: u.ucEnum = (UCHAR)strtol(value, nullptr, 10); break;
        default: u.slSignedInteger = (SLONG)strtoll(value, nullptr, 10); break;
    }
    xp_store_attributes(d, (UCHAR)kind, (UINT16)code, &v);
    return true;
}

// Returns 2 at the first malformed line, blank ones included; the output of earlier lines has been
// printed by then.
int iRender() {
    static char line[1 << 16];
    static XP_OBJ_DESCR d;
    char text[XP_TEXT_BUFFER];
    while (fgets(line, sizeof line, stdin)) {
        // The entries of one description must not carry over into the next.
        memset(&d, 0, sizeof d);
        int lang, depth, master, slaves, light, fog, topmark, used = 0;
        if (sscanf(line, "%d %d %d %d %d %d %d%n", &lang, &depth, &master, &slaves, &light, &fog, &topmark, &used) != 7)
            return 2;
        XP_MASTER_RELATION_INFO& r = d.sMasterRelationInfo;
        r = {(UCHAR)master, (UCHAR)slaves, (UCHAR)light, (UCHAR)fog, (UCHAR)topmark};
        // strtok cuts the line in place, starting after the seven header numbers. A space ends an
        // entry, so values cannot contain one.
        for (char* p = strtok(line + used, " \n"); p; p = strtok(nullptr, " \n"))
            if (!bEntry(p, &d)) return 2;
        // Language and depth belong to the line, so they are set again before its texts are
        // composed.
        xp_Init(lang, nullptr, nullptr, nullptr, depth);
        ULONG abbreviated;
        text[0] = 0;
        xp_GetNaturalLanguageString(&d, text, &abbreviated);
        printf("S\t%s\n", text);
        for (int i = 0; i < d.iMaxLines; i++) {
            const XP_OBJECT_VALUE& v = d.unObjValue[i];
            // The kind is in the low four bits. A list of 3 codes gets three D lines, k from 0 to
            // 2; an empty list still gets one.
            int n = (d.ucObjType[i] & 0x0F) == XP_KIND_ATTRIBUTE && v.ucAttributeType == CH2_ATTR_LIST
                        ? v.unAttributeValue.sList.iNoInList
                        : 1;
            if (n > XP_MAX_VALUES) n = XP_MAX_VALUES;
            for (int k = 0; k < (n < 1 ? 1 : n); k++) {
                xp_GetDetailedLanguageStrings(&d, i, k, text);
                printf("D\t%s\n", text);
            }
        }
        printf("E\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && strcmp(argv[1], "tables") == 0) {
        vTables();
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "render") == 0) return iRender();
    fprintf(stderr, "usage: xp_compose tables | render < DESCRIPTIONS\n");
    return 2;
}

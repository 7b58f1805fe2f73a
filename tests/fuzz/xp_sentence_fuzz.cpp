// Random stored descriptions (any object and attribute codes, kinds, value types and values, lists
// and strings of any count, master/slave flags that do not match the entries) through the sentence,
// every phrase constructor slot, the language-independent phrases with names up to 2000 characters
// and the detailed lines, in every language and depth unit. Every text ends within its 1024 bytes.

#include <string.h>

#include "fuzz_input.h"
#include "vectorkit/xp_descr.h"

namespace {

// Kept in every build type, unlike assert.
void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Mostly the codes the rules know, some others.
const uint16_t kObjects[] = {14, 12, 7, 5, 11, 40, 71, 56, 143, 213, 214, 215, 76, 19, 17, 94, 72, 96, 159,
                             25, 26, 41, 4, 22, 1, 120, 42, 75, 141, 83, 154, 101};
const uint16_t kAttributes[] = {72, 101, 128, 142, 109, 2, 1, 26, 11, 135, 143, 151, 82, 83, 84, 85, 138,
                                146, 92, 120, 36, 89, 70, 42, 47, 7, 221, 202, 224, 106};

void vCheck(const char* text) {
    check(memchr(text, 0, XP_TEXT_BUFFER) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static XP_OBJ_DESCR d;
    static char name[2001];
    static char text[XP_TEXT_BUFFER];
    const uint8_t setup = take<uint8_t>(data, size);
    xp_Init(setup % 6, nullptr, nullptr, nullptr, (setup >> 3) % 5);
    memset(&d, 0, sizeof d);
    const uint8_t flags = take<uint8_t>(data, size);
    XP_MASTER_RELATION_INFO& r = d.sMasterRelationInfo;
    r.isMaster = flags & 1;
    r.isLightPresent = (flags >> 1) & 1;
    r.isFogSignalPresent = (flags >> 2) & 1;
    r.isTopMarkPresent = (flags >> 3) & 1;
    r.ucNoofSlaves = (flags >> 4) & 3;
    const size_t nameLength = take<uint16_t>(data, size) % sizeof name;
    memset(name, flags & 0x40 ? '"' : 'n', nameLength);
    name[nameLength] = 0;
    while (size > 0 && d.iMaxLines < XP_MAX_ENTRIES) {
        const uint8_t head = take<uint8_t>(data, size);
        const int n = d.iMaxLines;
        XP_OBJECT_VALUE& v = d.unObjValue[n];
        if (head & 0x80) {
            d.ucObjType[n] = XP_KIND_OBJECT;
            d.uiObjCode[n] = head & 0x40 ? take<uint16_t>(data, size) : kObjects[head % (sizeof kObjects / 2)];
        } else {
            d.ucObjType[n] = head & 0x40 ? take<uint8_t>(data, size) : (uint8_t)((head & 0x30) | 1);
            d.uiObjCode[n] = head & 0x08 ? take<uint16_t>(data, size) : kAttributes[head % (sizeof kAttributes / 2)];
            v.ucAttributeType = take<uint8_t>(data, size) % 10;
            if (v.ucAttributeType == CH2_ATTR_FLOAT)
                v.unAttributeValue.fFloat = take<double>(data, size);
            else
                for (size_t k = 0; k < sizeof v.unAttributeValue; k++)
                    ((uint8_t*)&v.unAttributeValue)[k] = take<uint8_t>(data, size);
        }
        d.iMaxLines++;
    }
    ULONG abbreviated;
    text[0] = 0;
    xp_GetNaturalLanguageString(&d, text, &abbreviated);
    vCheck(text);
    for (int k = 0; k < XP_PHRASE_SLOTS; k++) {
        text[0] = 0;
        pfPhraseConstr[k](&d, text);
        vCheck(text);
    }
    static const XP_LANG_PHRASE kPhrases[] = {
        xp_lang_idependent_phrase01, xp_lang_idependent_phrase02, xp_lang_idependent_phrase03,
        xp_lang_idependent_phrase04, xp_lang_idependent_phrase05, xp_lang_idependent_phrase06,
        xp_lang_idependent_phrase07, xp_lang_idependent_phrase08, xp_lang_idependent_phrase09,
        xp_lang_idependent_phrase10, xp_lang_idependent_phrase11, xp_lang_idependent_phrase12};
    const SINT last = d.iMaxLines > 0 ? d.iMaxLines - 1 : 0;
    const XP_PHRASE_ATTRIB a{1, d.uiObjCode[last], &d.unObjValue[last], last};
    for (XP_LANG_PHRASE phrase : kPhrases) {
        phrase(d.uiObjCode[0], &d, name, &a, &a, &a, text);
        vCheck(text);
    }
    for (int i = 0; i < d.iMaxLines; i++) {
        for (int position = -1; position <= XP_MAX_VALUES; position++) {
            xp_GetDetailedLanguageStrings(&d, i, position == -1 ? -99 : position, text);
            vCheck(text);
        }
    }
    return 0;
}

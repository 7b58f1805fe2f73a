/*
 * Keeps a string that owns its heap text, where null means no text. One of the two constructors
 * must run first, because replacing the text frees the old pointer; the destructor leaves null, so
 * the string can be used again. Character positions count from 1, and 0 stands for not found.
 */
#include "terrain/dam_lstring.h"

#include <string.h>
#include <strings.h>

#include "runtime/h_memory.h"

static char* lstringCopy(const char* text, size_t n) {
    char* p = (char*)H_MEMORY_pvMalloc((U32)n + 1);
    memcpy(p, text, n);
    p[n] = 0;
    return p;
}

void LString_LString(LString* s) { s->text = nullptr; }

void LString_LString2(LString* s, const char* text) {
    s->text = text ? lstringCopy(text, strlen(text)) : nullptr;
}

void LString_Destructor(LString* s) {
    if (s->text) H_MEMORY_vFree(s->text);
    s->text = nullptr;
}

// Copies before freeing, so text may point into the string's own buffer.
void LString_Set(LString* s, const char* text) {
    char* copy = text ? lstringCopy(text, strlen(text)) : nullptr;
    LString_Destructor(s);
    s->text = copy;
}

void LString_SetNullStr(LString* s) {
    if (s->text) s->text[0] = 0;
}

S32 LString_Length(const LString* s) { return s->text ? (S32)strlen(s->text) : 0; }

const char* LString_StrPtr(const LString* s) { return s->text; }

S32 LString_IsEqualString(const LString* s, const char* text) {
    return s->text && text && strcasecmp(s->text, text) == 0 ? 1 : 0;
}

S32 LString_OffsetCharEnd(const LString* s, char c) {
    if (!s->text) return 0;
    const char* p = strrchr(s->text, c);
    // The test of c matters because strrchr finds the terminator for a zero character. For '/' in
    // "a/b/c" the result is 4.
    return p && c ? (S32)(p - s->text) + 1 : 0;
}

// Both ends are inclusive and clamped to the text: 2 to 4 of "terrain" gives "err". An empty
// source leaves dest as it was.
void LString_CopyChars(const LString* s, S32 first, S32 last, LString* dest) {
    S32 length = LString_Length(s);
    if (length == 0) return;
    if (first < 1) first = 1;
    S32 end = last < length ? last : length;
    S32 start = first < end ? first : end;
    if (end < 1) end = start = 1;
    size_t n = (size_t)(end - start + 1);
    // The source may be dest itself: copy before freeing.
    char* copy = lstringCopy(s->text + start - 1, n);
    LString_Destructor(dest);
    dest->text = copy;
}

void LString_SplitFilePath(const LString* path, LString* dir, LString* name) {
    S32 p = LString_OffsetCharEnd(path, '/');
    if (p > 0) {
        // name first: dir may be the path itself.
        LString whole;
        // Working from a private copy lets either output be the path itself. "a/b.txt" splits into
        // "a/" and "b.txt".
        LString_LString2(&whole, path->text);
        if (name) LString_CopyChars(&whole, p + 1, LString_Length(&whole), name);
        if (dir) LString_CopyChars(&whole, 1, p, dir);
        LString_Destructor(&whole);
        return;
    }
    if (name && LString_Length(path) > 0 && name != path) LString_Set(name, path->text);
    // Without a slash, dir becomes an empty string, not null.
    if (dir && dir != path) {
        LString_Destructor(dir);
        dir->text = lstringCopy("", 0);
    }
}

void LString_GetExtension(const LString* s, LString* ext) {
    S32 length = LString_Length(s);
    S32 p = LString_OffsetCharEnd(s, '.');
    if (p > 0 && p < length) {
        LString_CopyChars(s, p + 1, length, ext);
    } else {
        // Empties ext in place; a null ext stays null.
        LString_SetNullStr(ext);
    }
}

#pragma once
// The dataset library's small heap string: one copy of a text from the memory pools, or none.
// Positions are 1-based.

#include "runtime/types.h"

struct LString {
    char* text;
};

void LString_LString(LString* s);
void LString_LString2(LString* s, const char* text);
void LString_Destructor(LString* s);
void LString_Set(LString* s, const char* text);
void LString_SetNullStr(LString* s);
S32 LString_Length(const LString* s);
const char* LString_StrPtr(const LString* s);
S32 LString_IsEqualString(const LString* s, const char* text);
// Position of the last c; 0 when there is none.
S32 LString_OffsetCharEnd(const LString* s, char c);
// Characters first … last (clipped to the text; a start past the end gives the last character) into
// dest; nothing for a text that is none or empty. A first below 1 counts as 1.
void LString_CopyChars(const LString* s, S32 first, S32 last, LString* dest);
// dir gets the folder with its trailing "/", name the rest; either may be null.
void LString_SplitFilePath(const LString* path, LString* dir, LString* name);
void LString_GetExtension(const LString* s, LString* ext);

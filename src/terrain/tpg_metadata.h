#pragma once
// The metadata section of a tiled image file: version "0100", a key count, 16-byte directory
// entries (id, element size, value offset from the section's start, element count) and the values.
// Sections live in caller memory; keys and values larger than 4 bytes come from the system pools.
// Codes as the decoder's (tpg_decoder.h). No locks: callers serialise.

#include <stdio.h>

#include "runtime/types.h"

constexpr U32 TPG_MAX_KEYS = 256;

struct TpgKey {
    U32 keyId;
    U32 elementSize;
    U32 count;
    union {
        U8 bytes[4];  // values of at most 4 bytes
        U8* buffer;
    } value;
    bool hasValue;
};

struct TpgMetadataSection {
    U32 keyCount;
    TpgKey* keys[TPG_MAX_KEYS];
};

enum { TPG_KEY_FREE_VALUE = 1, TPG_KEY_FREE_RECORD = 2 };

void TpgMetadata_InitMetadataSection(TpgMetadataSection* section);
void TpgMetadata_ReleaseMetadataSection(TpgMetadataSection* section);
void TpgMetadata_RemoveAllValues(TpgMetadataSection* section);
int TpgMetadata_AddValue(TpgMetadataSection* section, U32 keyId, U32 elementSize, U32 count, const void* value);
int TpgMetadata_RemoveValue(TpgMetadataSection* section, U32 keyId);
U32 TpgMetadata_GetKeyCount(const TpgMetadataSection* section);
int TpgMetadata_GetKeyInfo(const TpgMetadataSection* section, U32 keyId, U32* elementSize, U32* count);
// -14 also when firstElement + count pass the key's elements.
int TpgMetadata_GetValue(const TpgMetadataSection* section, U32 keyId, U32 firstElement, U32 count,
                         void* destination);
// -9 for more than 256 stored keys or a value past the end of the file.
int TpgMetadata_Read(FILE* file, TpgMetadataSection* section);
// A section larger than the one stored is appended at the end of the file and the header pointed
// at it, so that nothing behind the old one is overwritten.
int TpgMetadata_Write(FILE* file, TpgMetadataSection* section);

// Fill key, or a new record from the pools when key is none; none when memory cannot be had.
TpgKey* TpgKey_New(U32 keyId, U32 elementSize, U32 count, const void* value, TpgKey* key);
TpgKey* TpgKey_Load(U32 keyId, U32 elementSize, U32 count, FILE* file, TpgKey* key);
void TpgKey_Release(TpgKey* key, int flags);

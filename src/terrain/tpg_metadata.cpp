#include "terrain/tpg_metadata.h"

#include <limits.h>
#include <string.h>

#include "runtime/h_memory.h"
#include "terrain/tpg_decoder.h"

namespace {

bool metaSeek(FILE* f, U64 at) {
    return at <= (U64)LONG_MAX && fseek(f, (long)at, SEEK_SET) == 0;
}

// Element size x count, or none past the pools' largest request.
bool valueBytes(U32 elementSize, U32 count, U32* bytes) {
    const U64 n = (U64)elementSize * count;
    if (n > H_MEMORY_MAX_REQUEST) return false;
    *bytes = (U32)n;
    return true;
}

const U8* valueOf(const TpgKey* key, U32 bytes) {
    if (!key->hasValue) return nullptr;
    return bytes <= 4 ? key->value.bytes : key->value.buffer;
}

void putLong(U8* p, U32 v) {
    p[0] = (U8)v;
    p[1] = (U8)(v >> 8);
    p[2] = (U8)(v >> 16);
    p[3] = (U8)(v >> 24);
}

const TpgKey* find(const TpgMetadataSection* section, U32 keyId) {
    for (U32 i = 0; section && i < section->keyCount; i++)
        if (section->keys[i]->keyId == keyId) return section->keys[i];
    return nullptr;
}

// Fills a key with bytes from fill (a copy or a read); frees a record it created when that fails.
template <typename Fill>
TpgKey* makeKey(U32 keyId, U32 elementSize, U32 count, TpgKey* key, bool haveValue, Fill fill) {
    U32 bytes = 0;
    if (!valueBytes(elementSize, count, &bytes)) return nullptr;
    const bool created = key == nullptr;
    if (created) key = (TpgKey*)H_MEMORY_pvMallocNoWait(sizeof(TpgKey));
    if (!key) return nullptr;
    memset(key, 0, sizeof *key);
    key->keyId = keyId;
    key->elementSize = elementSize;
    key->count = count;
    if (!haveValue) return key;
    U8* to = key->value.bytes;
    if (bytes > 4) to = key->value.buffer = (U8*)H_MEMORY_pvMallocNoWait(bytes);
    key->hasValue = to != nullptr;
    if (!to || !fill(to, bytes)) {
        TpgKey_Release(key, TPG_KEY_FREE_VALUE | (created ? TPG_KEY_FREE_RECORD : 0));
        return nullptr;
    }
    return key;
}

}  // namespace

TpgKey* TpgKey_New(U32 keyId, U32 elementSize, U32 count, const void* value, TpgKey* key) {
    return makeKey(keyId, elementSize, count, key, value != nullptr, [value](U8* to, U32 bytes) {
        if (bytes) memcpy(to, value, bytes);
        return true;
    });
}

TpgKey* TpgKey_Load(U32 keyId, U32 elementSize, U32 count, FILE* file, TpgKey* key) {
    return makeKey(keyId, elementSize, count, key, true,
                   [file](U8* to, U32 bytes) { return bytes == 0 || fread(to, 1, bytes, file) == bytes; });
}

void TpgKey_Release(TpgKey* key, int flags) {
    if (!key) return;
    const U64 bytes = (U64)key->elementSize * key->count;
    if ((flags & TPG_KEY_FREE_VALUE) && key->hasValue && bytes > 4 && key->value.buffer)
        H_MEMORY_vFree(key->value.buffer);
    memset(&key->value, 0, sizeof key->value);
    key->hasValue = false;
    if (flags & TPG_KEY_FREE_RECORD) H_MEMORY_vFree(key);
}

void TpgMetadata_InitMetadataSection(TpgMetadataSection* section) {
    memset(section, 0, sizeof *section);
}

void TpgMetadata_RemoveAllValues(TpgMetadataSection* section) {
    for (U32 i = 0; i < section->keyCount; i++) TpgKey_Release(section->keys[i], TPG_KEY_FREE_VALUE | TPG_KEY_FREE_RECORD);
    memset(section, 0, sizeof *section);
}

void TpgMetadata_ReleaseMetadataSection(TpgMetadataSection* section) {
    TpgMetadata_RemoveAllValues(section);
}

int TpgMetadata_AddValue(TpgMetadataSection* section, U32 keyId, U32 elementSize, U32 count, const void* value) {
    if (section->keyCount >= TPG_MAX_KEYS) return TPG_NO_KEY;
    TpgKey* key = TpgKey_New(keyId, elementSize, count, value, nullptr);
    if (!key) return TPG_NO_MEMORY;
    section->keys[section->keyCount++] = key;
    return 0;
}

int TpgMetadata_RemoveValue(TpgMetadataSection* section, U32 keyId) {
    for (U32 i = 0; i < section->keyCount; i++) {
        if (section->keys[i]->keyId != keyId) continue;
        TpgKey_Release(section->keys[i], TPG_KEY_FREE_VALUE | TPG_KEY_FREE_RECORD);
        memmove(&section->keys[i], &section->keys[i + 1], (section->keyCount - i - 1) * sizeof(TpgKey*));
        section->keys[--section->keyCount] = nullptr;
        return 0;
    }
    return TPG_NO_KEY;
}

U32 TpgMetadata_GetKeyCount(const TpgMetadataSection* section) {
    return section->keyCount;
}

int TpgMetadata_GetKeyInfo(const TpgMetadataSection* section, U32 keyId, U32* elementSize, U32* count) {
    const TpgKey* key = find(section, keyId);
    if (!key) return TPG_NO_KEY;
    *elementSize = key->elementSize;
    *count = key->count;
    return 0;
}

int TpgMetadata_GetValue(const TpgMetadataSection* section, U32 keyId, U32 firstElement, U32 count,
                         void* destination) {
    const TpgKey* key = find(section, keyId);
    if (!key || (U64)firstElement + count > key->count) return TPG_NO_KEY;
    const U32 bytes = key->elementSize * key->count;
    const U8* value = valueOf(key, bytes);
    const size_t n = (size_t)count * key->elementSize;
    if (n == 0) return 0;
    if (!value) return TPG_NO_KEY;
    memcpy(destination, value + (size_t)firstElement * key->elementSize, n);
    return 0;
}

int TpgMetadata_Read(FILE* file, TpgMetadataSection* section) {
    TpgMetadata_RemoveAllValues(section);
    U8 header[TPG_HEADER_SIZE];
    if (!metaSeek(file, 0) || fread(header, 1, sizeof header, file) != sizeof header) return TPG_READ_FAILED;
    const U8* c = header + TPG_AT_METADATA;
    const U32 at = iitReadLong(&c);
    if (at == 0) return 0;
    if (fseek(file, 0, SEEK_END) != 0) return TPG_READ_FAILED;
    const long end = ftell(file);
    if (end < 0 || (U64)end < at) return TPG_SHORT_FILE;
    U8 head[8];
    if (!metaSeek(file, at) || fread(head, 1, sizeof head, file) != sizeof head) return TPG_READ_FAILED;
    if (memcmp(head, "0100", 4) < 0) return TPG_BAD_FORMAT;
    c = head + 4;
    const U32 n = iitReadLong(&c);
    if (n == 0) return 0;
    if (n > TPG_MAX_KEYS) return TPG_BAD_FORMAT;
    U8 directory[TPG_MAX_KEYS * 16];
    if (fread(directory, 1, (size_t)n * 16, file) != (size_t)n * 16) return TPG_READ_FAILED;
    int result = 0;
    c = directory;
    for (U32 i = 0; i < n && result == 0; i++) {
        const U32 id = iitReadLong(&c), size = iitReadLong(&c), offset = iitReadLong(&c), count = iitReadLong(&c);
        U32 bytes = 0;
        if (!valueBytes(size, count, &bytes) || (U64)at + offset + bytes > (U64)end) {
            result = TPG_BAD_FORMAT;
        } else if (!metaSeek(file, (U64)at + offset)) {
            result = TPG_READ_FAILED;
        } else {
            TpgKey* key = TpgKey_Load(id, size, count, file, nullptr);
            if (!key) result = TPG_NO_MEMORY;
            else section->keys[section->keyCount++] = key;
        }
    }
    if (result != 0) TpgMetadata_RemoveAllValues(section);
    return result;
}

namespace {

// The bytes the stored section spans: its directory and the furthest value.
U64 storedExtent(FILE* file, U32 at) {
    U8 head[8];
    if (!metaSeek(file, at) || fread(head, 1, sizeof head, file) != sizeof head) return 0;
    const U8* c = head + 4;
    const U32 n = iitReadLong(&c);
    if (n > TPG_MAX_KEYS) return 0;
    U64 extent = 8 + (U64)n * 16;
    U8 entry[16];
    for (U32 i = 0; i < n; i++) {
        if (fread(entry, 1, sizeof entry, file) != sizeof entry) return 0;
        c = entry + 4;
        const U32 size = iitReadLong(&c), offset = iitReadLong(&c), count = iitReadLong(&c);
        const U64 end = (U64)offset + (U64)size * count;
        if (end > extent) extent = end;
    }
    return extent;
}

}  // namespace

int TpgMetadata_Write(FILE* file, TpgMetadataSection* section) {
    U8 header[TPG_HEADER_SIZE];
    if (!metaSeek(file, 0) || fread(header, 1, sizeof header, file) != sizeof header) return TPG_READ_FAILED;
    const U8* c = header + TPG_AT_METADATA;
    U32 at = iitReadLong(&c);
    const U32 n = section->keyCount;
    U64 needed = 8 + (U64)n * 16;
    for (U32 i = 0; i < n; i++) needed += (U64)section->keys[i]->elementSize * section->keys[i]->count;
    // A larger section in place would overwrite whatever follows the stored one.
    bool updateHeader = at == 0 || needed > storedExtent(file, at);
    if (updateHeader) {
        if (fseek(file, 0, SEEK_END) != 0) return TPG_READ_FAILED;
        const long end = ftell(file);
        if (end < 0 || (U64)end + needed > 0xFFFFFFFFull) return TPG_READ_FAILED;
        at = (U32)end;
    } else if (!metaSeek(file, at)) {
        return TPG_READ_FAILED;
    }
    U8 head[8];
    memcpy(head, "0100", 4);
    putLong(head + 4, n);
    if (fwrite(head, 1, sizeof head, file) != sizeof head) return TPG_READ_FAILED;
    U8* directory = n ? (U8*)H_MEMORY_pvMallocNoWait(n * 16) : nullptr;
    if (n && !directory) return TPG_NO_MEMORY;
    const long directoryAt = ftell(file);
    memset(directory ? directory : head, 0, n * 16);
    int result = n && fwrite(directory, 1, n * 16, file) != n * 16 ? TPG_READ_FAILED : 0;
    static const U8 zeros[256] = {};
    for (U32 i = 0; i < n && result == 0; i++) {
        const TpgKey* key = section->keys[i];
        const U32 bytes = key->elementSize * key->count;
        const long pos = ftell(file);
        U8* e = directory + i * 16;
        putLong(e, key->keyId);
        putLong(e + 4, key->elementSize);
        putLong(e + 8, (U32)(pos - (long)at));
        putLong(e + 12, key->count);
        const U8* value = valueOf(key, bytes);
        if (value) {
            if (fwrite(value, 1, bytes, file) != bytes) result = TPG_READ_FAILED;
        } else {
            // A key made without a value is written as zeros of its size.
            for (U32 left = bytes; left && result == 0;) {
                const U32 part = left < sizeof zeros ? left : (U32)sizeof zeros;
                if (fwrite(zeros, 1, part, file) != part) result = TPG_READ_FAILED;
                left -= part;
            }
        }
    }
    if (result == 0 && n && (fseek(file, directoryAt, SEEK_SET) != 0 || fwrite(directory, 1, n * 16, file) != n * 16))
        result = TPG_READ_FAILED;
    if (directory) H_MEMORY_vFree(directory);
    if (result == 0 && updateHeader) {
        putLong(header + TPG_AT_METADATA, at);
        if (!metaSeek(file, 0) || fwrite(header, 1, sizeof header, file) != sizeof header) result = TPG_READ_FAILED;
    }
    if (fflush(file) != 0) result = TPG_READ_FAILED;
    return result;
}

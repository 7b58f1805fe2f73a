// Remote link records under random keys: the reader on random records (sizes, length fields,
// wrong keys), and random payloads sealed and read back to the same bytes.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "accessory/u_tvcrypt.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/lsvc.h"

namespace {

int length(void* s, const G_DATA_TYPE*) {
    return (int)static_cast<std::string*>(s)->size();
}
int serialize(void* s, void** at, int* remaining, int* size, const G_DATA_TYPE*) {
    const std::string& b = *static_cast<std::string*>(s);
    if ((int)b.size() > *remaining) __builtin_trap();
    memcpy(*at, b.data(), b.size());
    *size += (int)b.size();
    return (int)b.size();
}
int deserialize(void** s, void* data, int* remaining, int* size, const G_DATA_TYPE*) {
    static_cast<std::string*>(*s)->assign((const char*)data, (size_t)*remaining);
    *size = *remaining;
    return 0;
}
const G_DATA_TYPE kPayload = {"bytes", length, serialize, deserialize, nullptr, nullptr};
const G_DATA_TYPE* const kParts[] = {&kPayload};
const G_DATA_TYPE kSealed = {"sealed", nullptr, nullptr, nullptr, nullptr, kParts};

bool init() {
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    if (size < 33) return 0;
    U8 key[16], iv[16];
    memcpy(key, data, 16);
    memcpy(iv, data + 16, 16);
    const U8 mode = data[32];
    data += 33;
    size -= 33;
    U_TVCRYPT_vSetDataKey(key);
    U_TVCRYPT_vSetIVector(iv);
    std::string got;
    void* into = &got;
    int remaining = (int)size, produced = 0;
    if (mode & 1) {
        // A record of the peer's: its size as given, the bytes in a buffer of exactly that size.
        U8* record = (U8*)H_MEMORY_pvMalloc((U32)size + 1);
        memcpy(record, data, size);
        const int r = U_TVCRYPT_nGmsgDeserializer(&into, record, &remaining, &produced, &kSealed);
        if (r == 0 && (got.size() + 18 > size || remaining != (int)got.size())) __builtin_trap();
        H_MEMORY_vFree(record);
        return 0;
    }
    // A payload of ours, sealed and read back.
    std::string payload((const char*)data, size);
    void* out = nullptr;
    int n = U_TVCRYPT_nGmsgSerializer(&payload, &out, &remaining, &produced, &kSealed);
    if (n < 0) return 0;
    if (n % 16 != 0 || n < 32 || n < (int)size + 18 || n > (int)size + 33) __builtin_trap();
    remaining = n;
    if (U_TVCRYPT_nGmsgDeserializer(&into, out, &remaining, &produced, &kSealed) != 0 || got != payload)
        __builtin_trap();
    H_MEMORY_vFree(out);
    return 0;
}

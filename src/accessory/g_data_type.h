#pragma once
// What the remote link's record hooks use of the generic message framework's type descriptors.
// The framework itself (registration, message routing, its other descriptor fields) lies outside
// the system; the hooks are handed descriptors of this shape.

#include "runtime/types.h"

struct G_DATA_TYPE;

// Negative results are errors.
typedef int (*G_DATA_LENGTH_FN)(void* pvStruct, const G_DATA_TYPE* pDataType);
// Writes at *ppvSerialized (advancing it), at most *pnRemaining bytes (counted down), adds them to
// *pnSize; returns the bytes written.
typedef int (*G_DATA_SERIALIZE_FN)(void* pvStruct, void** ppvSerialized, int* pnRemaining, int* pnSize,
                                   const G_DATA_TYPE* pDataType);
// Reads *pnRemaining bytes at pvSerialized into *ppvStruct (allocated when null).
typedef int (*G_DATA_DESERIALIZE_FN)(void** ppvStruct, void* pvSerialized, int* pnRemaining, int* pnSize,
                                     const G_DATA_TYPE* pDataType);
typedef int (*G_DATA_DEALLOCATE_FN)(void* pvStruct, BOOLEAN bTypeAllocated, const G_DATA_TYPE* pDataType);

struct G_DATA_TYPE {
    const char* pcName;
    G_DATA_LENGTH_FN pfLength;
    G_DATA_SERIALIZE_FN pfSerialize;
    G_DATA_DESERIALIZE_FN pfDeserialize;
    G_DATA_DEALLOCATE_FN pfDeallocate;
    // The descriptors of the parts; the first describes a wrapped payload.
    const G_DATA_TYPE* const* DataTypes;
};

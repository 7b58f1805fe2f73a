#pragma once
// Stand-in until the live-map manager is built: the lake-level offset of its state, which
// follow-the-contour adds to the depths it bands. Nothing sets it yet but tests and tools.

#include "runtime/types.h"

struct LiveMapper_Struct {
    BOOLEAN bUseDptOffset;
    float fDptOffset;  // metres
};
extern LiveMapper_Struct LiveMapper;

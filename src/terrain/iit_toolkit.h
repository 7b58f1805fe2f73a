#pragma once
// Module state of the image toolkit that its readers share.

#include "runtime/types.h"

// The caller's load buffer: decoders write pixels from its start; a JPEG 2000 file read into
// memory occupies its last bytes.
extern U8* gIITLoadBuffer;
extern U32 gIITLoadBufferSize;

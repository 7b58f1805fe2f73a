#include "terrain/iit_toolkit.h"

U8* gIITLoadBuffer = nullptr;
U32 gIITLoadBufferSize = 0;

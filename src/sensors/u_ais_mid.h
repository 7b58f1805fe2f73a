#pragma once
// The flag state of an MMSI: the country of its maritime identification digits (the first three
// decimal digits of a ship station's nine-digit MMSI, ITU-R M.585), as the AIS decoder kit gives it.

#include "runtime/types.h"

// The country's name, or "Unknown" for digits that are not allocated (or an MMSI that does not
// start with them). Never none.
const char* GetRegInfoFromMMSI(U32 u32MMSI);

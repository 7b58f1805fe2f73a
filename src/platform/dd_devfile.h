#pragma once
// Readings of devices that a PC replaces by plain files (analogue inputs, paddle wheel). Such a
// file holds the device's little-endian binary word, or the value as a line of decimal text, as
// `echo 2130 > dev/ainput0` writes it, so that it can be edited while the unit runs.

#include <stddef.h>

#include "runtime/types.h"

// The value of a file's content: a line of decimal text (blanks around the digits allowed, ended
// by a newline), else the first nBinaryBytes bytes (1 to 4) little-endian. False for a text value
// too big for nBinaryBytes bytes and for content shorter than the binary word.
BOOLEAN DD_DEVFILE_bParseReading(const U8* pu8Data, size_t size, U32 nBinaryBytes, U32* pValue);
// Reads a device or stand-in file from its start: a device gives its binary word, a plain file is
// parsed as above. False when nothing usable was read.
BOOLEAN DD_DEVFILE_bRead(int fd, U32 nBinaryBytes, U32* pValue);

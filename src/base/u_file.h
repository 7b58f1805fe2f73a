#pragma once
// Device folders and file-name helpers. Folder names come in 127-byte pool blocks that the caller
// frees with H_MEMORY_vFree.

#include "runtime/types.h"

constexpr U32 U_FILE_NAME_BLOCK = 127;

// "mmc": the mount point of card slot numUnit ("/mnt/mmc1/"); "mvn": the data folder for unit 0,
// its subfolder "data<n>/" otherwise; any other device: "<data folder>/<device><n>/". Card paths
// lie under TESSIX_ROOT and the data folder is TESSIX_CWD when those are set. None when the name
// does not fit the block.
char* U_FILE_psCreateDeviceName(const char* psDevice, int numUnit);
// The folder followed by the file name in a new block; none when the two do not fit.
char* U_FILE_psComposeFileName(const char* psDevice, const char* psFileName);
// True when the name ends in "." and the extension, letters compared without regard to case.
BOOLEAN U_FILE_bCheckExtension(const char* pcFileName, const char* pcExtension);
// Appends "." and the extension within a buffer of u32BufferSize bytes; a name that would not fit
// is left as it is.
void U_FILE_vAddExtension(char* pcFileName, const char* pcExtension, U32 u32BufferSize);
// Copies the part after the last "/" (all of it when there is none).
void U_FILE_vIsolateFileName(const char* pcFullName, char* pShortName);
// Cuts a path in place down to its device folder: a card path ends after its slot digit
// ("/mnt/mmc1"), any other absolute path becomes "/".
void U_FILE_vMarkDeviceName(char* pFileName);
// A path of the unit ("/usr/tessix/..." in the data directory, "/mnt/..." under TESSIX_ROOT) as
// it is reached here; FALSE when it does not fit into u32Size bytes.
BOOLEAN QZLOG_bRealPath(const char* pcUnitPath, char* pcOut, U32 u32Size);

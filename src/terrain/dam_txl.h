#pragma once
// The texture-link file beside a dataset (extension "D2T"): per photo resolution a table with one
// entry per tile naming the aerial photo that covers the tile and the tile's rectangle in it.

#include <stdio.h>

#include "runtime/types.h"

constexpr int DAM_TXL_MAX_RESOLUTIONS = 5;
constexpr int DAM_TXL_HEADER_SIZE = 28;
constexpr int DAM_TXL_ENTRY_SIZE = 32;

struct DamTxlEntry {
    char name[16];  // unterminated when 16 characters long; all zero: no link
    S32 left, top, width, height;
};
static_assert(sizeof(DamTxlEntry) == DAM_TXL_ENTRY_SIZE, "entries are read whole");

struct DamTxlMgr {
    S32 resolutionCount;
    S32 tileCount;
    S32 tableOffset[DAM_TXL_MAX_RESOLUTIONS];
    FILE* file;
};

extern DamTxlMgr gTxtLinkMgr;

S32 DamTxl_CreateIndexFile(const char* path, S32 resolutionCount, S32 tileCount);
S32 DamTxl_ResizeResolutionCount(const char* path, S32 newCount);
// mode 0 read-only, 1 read and write. A header whose counts the tables cannot have is refused.
S32 DamTxl_OpenTxlMgr(DamTxlMgr* mgr, const char* path, S32 mode);
void DamTxl_CloseTxlMgr(DamTxlMgr* mgr);
// resolution counts from 1; 1 when a whole entry of a tile of the file was read.
S32 DamTxl_GetEntry(DamTxlMgr* mgr, S32 resolution, S32 tile, DamTxlEntry* out);
S32 DamTxl_UpdateEntry(DamTxlMgr* mgr, S32 resolution, S32 tile, const DamTxlEntry* entry);

S32 OpenTextureLinkFile(const char* path);
void CloseTextureLinkFile();
// name: 17 bytes, the entry's 16 characters and a terminating NUL.
S32 GetTextureLink(S32 tile, S32 resolution, char* name, S32* left, S32* top, S32* width, S32* height);

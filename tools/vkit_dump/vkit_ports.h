#pragma once
// Walks a ports-and-services database through the port database (vectorkit/gp_portp.h), as
// `vkit_dump FILE ports` prints it: the directory, languages and graphic modes, every site with its
// name, position, icon, main port, service tree, file names, XF2 entities and other data, the lists
// of all services, and the queries asked for (nearest, by name, by area, by service). Shared by
// tools/vkit_dump and the port database fuzz target.

#include <stdio.h>

#include "runtime/types.h"

struct VKIT_PORTS_OPTIONS {
    int iLanguage = 1;  // language code of the texts
    bool bNear = false;  // the nearest sites to a position (Mercator metres)
    S32 s32NearX = 0, s32NearY = 0;
    const char* pcName = nullptr;  // sites whose names begin with the text
    bool bArea = false;            // sites inside an area (Mercator metres)
    S32 s32West = 0, s32South = 0, s32East = 0, s32North = 0;
    int iService = -1;  // the sites offering an item (and its parent group)
    // Bounds of one walk, so that a damaged database costs a bounded time.
    int iMaxSites = 100000, iMaxEntries = 64;
};

// Walks every port database of the block cache's slot: those the chart's port-pages directory
// lists (kind 2), or the file itself as a card database (kind 3). Runs on a chart-reading task
// under recovery points of its own: false when a read of the file failed and the walk was abandoned.
bool VKIT_bWalkPorts(S32 s32Slot, const VKIT_PORTS_OPTIONS& options, FILE* out);

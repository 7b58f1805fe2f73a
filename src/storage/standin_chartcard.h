#pragma once
// Stand-in until the card task's chart duties are built: the lake-chart demonstration image of the
// point-of-sale demo, and the map data update from a mounted update card.

#include "graphics/g_types.h"

// Paints the demonstration picture (a plain lake in bands of depth) into the bitmap.
void T_MMC_vLoadTarnmarkImage(BITMAP* pBitmap);
// When the update card's folder "/mnt/mmc_ext4/" holds an engine base map not installed yet,
// runs the map data update once for it.
void T_MMC_vFollowMapUpdate(void);

#pragma once
// Stand-in until an update card is mounted for a map update: the map data update from the update
// card's folder as a PC finds it.

// When the update card's folder "/mnt/mmc_ext4/" holds an engine base map not installed yet,
// runs the map data update once for it.
void T_MMC_vFollowMapUpdate(void);

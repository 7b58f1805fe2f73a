#pragma once
// Walks a loaded tile's triangle trees in pre-order through the tree's node slots, bringing blocks
// into the cache as the links need them; shared by terrain_dump and the tile fuzz target.

#include <functional>

#include "terrain/dam_tile.h"

// Calls visit for every node that has a record, root first, child 0 before child 1. A child whose
// block cannot be loaded, or whose offset lies past its block's loaded bytes, is absent. Returns the
// number of nodes visited.
long TERRAIN_lWalkTree(DamTile* tile, int treeIndex, const std::function<void(const DamNode&)>& visit);

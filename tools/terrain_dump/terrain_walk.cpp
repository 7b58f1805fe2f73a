/*
 * Fetches records from blocks loaded on demand, and runs the header's template walk for
 * std::function visitors.
 */
#include "terrain_walk.h"

bool terrain_walk::recordAt(DamTile* tile, S32 block, S32 offset, const U8** data, const U8** end) {
    DamTile_LoadBlock(tile, block);
    DamBlockRecord* r = DamTile_LoadedRecord(tile, block);
    // An offset equal to length fails too, so *data always lies below *end.
    if (!r || offset < 0 || offset >= r->length) return false;
    *data = r->data + offset;
    *end = r->data + r->length;
    return true;
}

long TERRAIN_lWalkTree(DamTile* tile, int treeIndex, const std::function<void(const DamNode&)>& visit) {
    return TERRAIN_lWalkTreeWith(tile, treeIndex, visit);
}

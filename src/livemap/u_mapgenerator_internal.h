#pragma once
// Between the gridder and the shared grid.

// Both depth buffers empty, no surface yet.
void MAPGENERATOR_vInitShmGrid(void);
// No depth or bottom surface until the next sub-tile of a new map.
void MAPGENERATOR_vInvalidateShmGrid(void);

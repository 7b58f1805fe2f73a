#pragma once
// terrain_dump's commands that go through the dataset library's interface: textures, validity
// maps, texture links, profiles, heights, and the 3D chart task's sequence over a dataset.

// argv as terrain_dump's: FILE.DDS COMMAND ...; the exit status.
int TERRAIN_iLibraryCommand(int argc, char** argv);
bool TERRAIN_bLibraryCommand(const char* command);

/*
 * Defines the shared speed of sound, in metres per second.
 */
#include "sonar/standin_bottom.h"

U32 g_u32SpeedOfSoundInWater = 1463;

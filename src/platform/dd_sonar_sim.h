#pragma once
// An in-process stand-in for the sonar coprocessor, chosen with TESSIX_SONAR=sim: it takes the
// program download and each transmit block, and answers the block's sequences in turn, one reply
// per read, as the coprocessor does: 4 header bytes, the echoed sequence, the noise samples, then
// the echo samples, one byte each.
//
// The replies are a scene of fresh water (sound at 1463 m/s) under a drifting boat: a bottom whose
// depth and hardness change, its second return at twice the depth, fish that cross the cone at
// random depths and times and draw arches, speckle from the water column, surface clutter near the
// transducer and the side-looking beams' textured bottom. A return is stronger the nearer it is,
// as the unit's gain curves expect, so the picture after the gain shows the scene's levels. The
// scene runs on its own clock from the device's opening and is the same for the same seed. While
// the simulated GPS receiver (dd_gps_sim) runs over a harbour with depths, the bottom is the
// harbour's depth under its boat.

#include "runtime/types.h"

// True when the environment asks for the simulated coprocessor.
BOOLEAN DD_SONAR_SIM_bSelected(void);
// Takes a program download; returns the bytes accepted (all of them).
S32 DD_SONAR_SIM_s32LoadProgram(const U8* pu8Image, U32 u32Size);
// Forgets the transmit set and the sizes seen so far, as a fresh device, and starts the scene
// afresh (same seed, scene time 0).
void DD_SONAR_SIM_vOpen(void);
// Takes a 142-byte transmit block; its sequences are answered in turn from the next read on.
// Returns the bytes taken, -1 for a block of another size.
S32 DD_SONAR_SIM_s32Write(const U8* pu8Block, U32 u32Size);
// Copies at most u32Size bytes of the reply to the next sequence of the set, made at the scene's
// time of the read; after the last sequence the set starts again, as the coprocessor repeats it.
// 0 before the first block or for a block without sequences. The reply is as long as the host
// asks for (the block's largest sample count, 38 bytes and the largest noise count seen). Waits as
// long as sound needs to travel the sampled range (at most 250 ms), unless a clock is set.
S32 DD_SONAR_SIM_s32Read(U8* pu8Buffer, U32 u32Size);

// The scene, by scene time in milliseconds.
// Bottom depth in metres.
float DD_SONAR_SIM_fBottomDepth(U64 u64SceneMs);
// Bottom hardness, 0 (soft mud) to 255 (rock).
U8 DD_SONAR_SIM_u8BottomHardness(U64 u64SceneMs);
// The scene time now.
U64 DD_SONAR_SIM_u64SceneMillis(void);

// One fish crossing under the boat: straight under it at u64PassMs, at fDepth metres, moving so
// that it crosses the 200 kHz beam's 40-degree cone in u32CrossingMs (2 to 4 s); its slant range
// at scene time t is sqrt(depth^2 + (fSpeed × (t - pass))^2).
struct DD_SONAR_SIM_FISH {
    U64 u64PassMs;
    U32 u32CrossingMs;
    float fDepth;  // metres
    float fSpeed;  // metres a second across the cone
    U8 u8Size;     // 0 small, 1 medium, 2 large
};
// Writes at most u32Max fish that pass under the boat in [u64FromMs, u64ToMs) of scene time, in
// passing order; returns how many were written.
U32 DD_SONAR_SIM_u32Fish(U64 u64FromMs, U64 u64ToMs, DD_SONAR_SIM_FISH* pFish, U32 u32Max);

// For tests and tools: restarts the scene with another seed (scene time 0 from now).
void DD_SONAR_SIM_vSetSeed(U32 u32Seed);
// For tests and benchmarks: the scene runs on this millisecond clock (none: the runtime's) and
// replies come without waiting. Restarts the scene time at 0.
void DD_SONAR_SIM_vSetClock(U64 (*pfnMillis)(void));
// For tests: the bottom lies at this depth under the swell, as over a flat stretch of the
// harbour; 0 gives the scene's own bottom back.
void DD_SONAR_SIM_vSetFlatBottom(float fMetres);

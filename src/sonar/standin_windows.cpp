/*
 * Picks one of two depths; 0 means neither was found.
 */
#include "sonar/standin_windows.h"

U32 T_N_PROCESS_u32SelectBestDepthInSamples(U32 u32DepthSamples200, U32 u32DepthSamplesLF) {
    return u32DepthSamples200 ? u32DepthSamples200 : u32DepthSamplesLF;
}
